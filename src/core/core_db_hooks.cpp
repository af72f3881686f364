/*
 * Answers the database layer's questions from the core's globals and configuration store at each
 * call, so it sees current values rather than ones captured at installation.
 */
#include "core/core_db_hooks.h"

#include "core/cargar_configuracion.h"
#include "core/command_line.h"
#include "core/config_store.h"

namespace core {

bool CoreDbHooks::confidencialidad()
{
    return gConfidencialidad;
}

bool CoreDbHooks::utilizarFechaDia()
{
    return gUtilizarFechaDia;
}

QString CoreDbHooks::cfg(const QString& clave, const QString& grupo)
{
    QString auxiliar;
    // The auxiliary value is dropped; only VALOR, with Cfg's blank and empty-string rules, reaches
    // the database layer.
    return Cfg(clave, auxiliar, grupo);
}

QString CoreDbHooks::usuarioLogeado()
{
    return gUsuarioLogeado;
}

QString CoreDbHooks::passwordUsuario()
{
    return gPasswordUsuario;
}

std::pair<QString, QString> CoreDbHooks::credencialesBase(const QString& dbName)
{
    ValoresConexion valores;
    valores.database = dbName;
    // Only the database name is set; the rest of ValoresConexion stays default-constructed for the
    // login rule.
    const DatosConexionDB datos = ReglaBaseDeDatos(valores);
    return {datos.gUsuario, datos.gUserPassWord};
}

void InstalarEnlacesBaseDeDatos()
{
    db::SetDbHooks(std::make_shared<CoreDbHooks>());
}

}  // namespace core
