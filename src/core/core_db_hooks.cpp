#include "core/core_db_hooks.h"

#include "core/cargar_configuracion.h"
#include "core/command_line.h"
#include "core/config_store.h"
#include "db/db_dll.h"

void InstalarEnlacesBaseDeDatos()
{
    gDbHooks.confidencialidad = [] { return gConfidencialidad; };
    gDbHooks.utilizarFechaDia = [] { return gUtilizarFechaDia; };
    gDbHooks.cfg = [](const QString& clave, const QString& grupo) {
        QString auxiliar;
        return Cfg(clave, auxiliar, grupo);
    };
    gDbHooks.usuarioLogeado = [] { return gUsuarioLogeado; };
    gDbHooks.passwordUsuario = [] { return gPasswordUsuario; };
    gDbHooks.credencialesBase = [](const QString& dbName) {
        ValoresConexion valores;
        valores.database = dbName;
        const DatosConexionDB datos = ReglaBaseDeDatos(valores);
        return std::make_pair(datos.gUsuario, datos.gUserPassWord);
    };
}
