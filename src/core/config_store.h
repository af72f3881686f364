#pragma once
// The configuration store: the suite's company-wide settings, kept as key/value rows of
// TA_CONFIGURACION in the main database (Cfg, CfgAux, GrabaCfg) and in the statistics database
// (CfgKQ, GrabaCfgKQ). A missing key reads as one blank (" "); yes/no values are "SI"/"NO".

#include <memory>
#include <vector>

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/statement_batch.h"

namespace ado {
class Recordset;
}
class QObject;

namespace core {

extern QString gTablaConfiguracion;  // main database's configuration table; "TA_CONFIGURACION" when blank

inline constexpr const char* kGrupoDatos = "DATOS";

// VALOR of the key (group "DATOS" matches the key alone, whatever the row's group); `auxiliar`
// gets VALORAUX. No row: " " and an empty `auxiliar`. No open main connection: "" and `auxiliar`
// untouched. "THEME" blank reads "1". Errors go to MostrarError ("Cfg"); any answer but Ignore
// returns "".
QString Cfg(const QString& clave, QString& auxiliar, const QString& grupo = QLatin1String(kGrupoDatos));
QString Cfg(const QString& clave);
// VALORAUX of the key, optionally only where VALOR equals `filtro`; " " when there is no row.
QString CfgAux(const QString& clave, const QString& filtro = QString());
// VALOR of the key in the statistics database (gDBEstadisticas).
QString CfgKQ(const QString& clave, QString& auxiliar);

// Writes the key (stored trimmed and in capitals) with its value; the auxiliary value only when
// not empty. With `borrar` an existing row is deleted instead. Failures are silent.
void GrabaCfg(const QString& clave, const QVariant& valor, const QString& auxiliar = QString(),
              bool politicaNegocio = false, const QString& grupo = QLatin1String(kGrupoDatos),
              bool recortar = true, bool borrar = false);
// Several GrabaCfg writes (and other statements on the main connection) as one transaction: one
// commit, so one disk sync, instead of one per row. What was written goes only with Commit();
// leaving the scope without it rolls everything back, whatever path leaves. Without an open main
// connection the writes go one by one as before and Commit() answers false.
class ConfigWriteBatch {
public:
    ConfigWriteBatch();
    bool Commit() { return guard_.Commit(); }

private:
    TransactionGuard guard_;
};

// The rows of several keys of the main configuration table as they stand, read with one
// statement, to leave out the GrabaCfg writes that would change nothing: a program that saves the
// same settings at every run writes (and syncs) nothing. A read that fails counts every write as
// needed.
class ConfigSnapshot {
public:
    explicit ConfigSnapshot(const QStringList& claves);
    // Whether GrabaCfg(clave, valor, auxiliar) (group "DATOS", trimmed, no business policy) would
    // leave the key's one row as it is; with `auxiliarVacio`, also whether its VALORAUX is
    // already empty. A key with no row, or with several, always needs the write.
    bool SinCambios(const QString& clave, const QString& valor, const QString& auxiliar = QString(),
                    bool auxiliarVacio = false) const;

private:
    struct Fila {
        QVariant clave, grupo, valor, valorAux, politicaNegocio;
    };
    QHash<QString, std::vector<Fila>> filas_;  // by key, trimmed and in capitals
    bool leida_ = false;
};

// The same on the statistics database; the row is looked up by key alone and moved to `grupo`.
void GrabaCfgKQ(const QString& clave, const QVariant& valor, const QString& auxiliar, bool politicaNegocio,
                const QString& grupo, bool recortar);

// Whether the account exists in MA_CUENTAS, by code or by optional code (each tried when the
// other fails). Found by optional code: `codigo` becomes the account's code and
// `porCodigoOpcional` true. With `rs`, the recordset is handed back open on the row found.
bool ExisteCuenta(QString& codigo, std::unique_ptr<ado::Recordset>* rs, bool soloLectura,
                  bool& porCodigoOpcional);

// Does nothing; kept because suite code calls it by name.
void ProcedimientoVacio(QObject* form, const QString& sufijo);

// Tests: gTablaConfiguracion back to its state at program start.
void ResetConfigStoreForTests();

}  // namespace core
