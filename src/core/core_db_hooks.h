#pragma once
// Connects the database object to the application core: the configuration values it consults
// (gConfidencialidad, gUtilizarFechaDia, Cfg for FECHAOPERHASTA), the session's user and
// password for the log-in dialog, and the database login rule for a database chosen there.

#include "db/db_hooks.h"

namespace core {

class CoreDbHooks : public db::DbHooks {
public:
    bool confidencialidad() override;
    bool utilizarFechaDia() override;
    QString cfg(const QString& clave, const QString& grupo) override;
    QString usuarioLogeado() override;
    QString passwordUsuario() override;
    std::pair<QString, QString> credencialesBase(const QString& dbName) override;
};

// Installs CoreDbHooks; main calls it once, before the first connection opens.
void InstalarEnlacesBaseDeDatos();

}  // namespace core
