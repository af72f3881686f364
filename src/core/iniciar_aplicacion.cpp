// The program's start-up sequence and the statistics connection.

#include "core/iniciar_aplicacion.h"

#include <exception>
#include <utility>

#include <QDateTime>

#include "core/cargar_configuracion.h"
#include "core/command_line.h"
#include "core/config_store.h"
#include "core/enlace_formularios.h"
#include "core/error_reporter.h"
#include "core/tarea_secreto.h"
#include "core/validar_usuario.h"
#include "db/db_dll.h"
#include "platform/runtime/app_info.h"
#include "platform/runtime/error_log.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/terminator.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/impresion.h"
#include "platform/suite/utilidades_suite.h"

namespace core {

// Set by PrepararSesion only when a database name is known, and cleared by ResetInicioForTests.
QString gCadenaODBC;
// Zero until ConectarEstadisticas runs, which always leaves it at a value other than 0.
qint16 gTimeOut = 0;
QString gArchivoAyuda;

namespace {

// The same text is the fallback for the statistics database name, login and password settings.
const QString kBaseEstadisticasPorDefecto = QStringLiteral("JGP_CPTCHQFTSMH");
// When gPasswordUsuario equals this exact text, LeerPasswordGuardada may replace it with the
// password stored for the user.
const QString kPasswordGuardada = QStringLiteral("* *");
const QString kCrLf = QStringLiteral("\r\n");

// Installed by SetEnlaceConsultas. Either member may be empty, and PrepararSesion tests each one
// before calling it.
EnlaceConsultas gEnlaceConsultas;

void CartelInicio(const QString& titulo)
{
    CurrentEnlaceFormularios().cartelInicio(titulo, 0);
}

void CartelMostrar(const QString& l1, const QString& l2, const QString& l3)
{
    CurrentEnlaceFormularios().cartelMostrar(l1, l2, l3);
}

void CartelCerrar()
{
    CurrentEnlaceFormularios().cartelCerrar();
}

// Ends the program at once; the banner goes first, as the start-up's trap closes it. The reason
// stays in the error log: a scheduled run that ends here has no one watching its windows.
[[noreturn]] void Terminar(platform::ExitStatus estado, const QString& motivo)
{
    CartelCerrar();
    platform::ReportErrorLine(platform::FormatErrorLogLine(QDateTime::currentDateTime(),
                                                           QStringLiteral("IniciarAplicacion"), motivo, 0) +
                              QStringLiteral(" (salida ") + QString::number(platform::ExitCode(estado)) +
                              QLatin1Char(')'));
    // Callers put code after Terminar on the understanding that it never returns; Conectar, for
    // example, falls through to a second Terminar.
    platform::TerminateProgram(estado);
}

// Step 8: the database rule and the main connection; the program ends without one.
void Conectar(const ValoresConexion& valores, const QString& conexion, qint32 cursor)
{
    // Turns the command-line values into user, database, password, server, and whether the log-in
    // should be asked for.
    const DatosConexionDB datos = ReglaBaseDeDatos(valores);
    db::gDB->gUsuario = datos.gUsuario;
    db::gDB->gDBName = datos.gDBName;
    db::gDB->gUserPassWord = datos.gUserPassWord;
    db::gDB->gServidor = datos.gServidor;
    // Oracle servers carry a leading "#", so "srv" becomes "#srv", as in the registrations file.
    if (valores.oracle) db::gDB->gServidor = QStringLiteral("#") + db::gDB->gServidor;
    // Reset before the open so that AccesoCancelado below refers to this attempt alone.
    db::OlvidarAccesoCancelado();
    db::gDB->OpenServerADODB(datos.preguntar, cursor, conexion, true, true);
    if (db::gDB->gOpenFlag) return;
    // A log-in that did not happen (cancelled, or no user to ask in the unattended run) is not
    // a server that cannot be reached.
    if (db::AccesoCancelado())
        Terminar(platform::ExitStatus::LoginCancelled,
                 QStringLiteral("Inicio de sesion cancelado: no se dio usuario para la base de datos ") +
                     db::gDB->gDBName);
    Terminar(platform::ExitStatus::NoConnection, QStringLiteral("No se pudo conectar a la base de datos ") +
                                                     db::gDB->gDBName + QStringLiteral(" del servidor ") +
                                                     db::gDB->gServidor);
}

// Step 10: report connection text, print component, lookup driver, configuration (the lookup
// driver gets the configuration values it reads once they are loaded, through its link).
void PrepararSesion(const QString& carpeta)
{
    // With no database name, nothing below runs: no report connection text, no lookup hooks and no
    // configuration.
    if (db::gDB->gDBName.isEmpty()) return;
    // For example: "DSN=base; UID=usr; PWD=clave".
    gCadenaODBC = QStringLiteral("DSN=") + db::gDB->gDBName + QStringLiteral("; UID=") + db::gDB->gUsuario +
                  QStringLiteral("; PWD=") + db::gDB->gUserPassWord;
    platform::gImpresion->pPathSistema = carpeta;
    db::gDB->Cnn().DefaultDatabase = db::gDB->gDBName;
    QString error;
    // An unset `conectada` counts as success. It must run before CargarConfiguracion, and
    // `configurada` after it.
    if (gEnlaceConsultas.conectada && !gEnlaceConsultas.conectada(&error))
        Terminar(platform::ExitStatus::StartupError, error);
    CargarConfiguracion(carpeta);
    if (gEnlaceConsultas.configurada) gEnlaceConsultas.configurada();
}

// Step 11: the stored password, read back only for the verified unattended start.
void LeerPasswordGuardada(bool tareaVerificada)
{
    // The stored password is read only when both hold: the password is the marker and the task was
    // verified. Any other password is used exactly as given.
    if (gPasswordUsuario != kPasswordGuardada || !tareaVerificada) return;
    const QString sql = QStringLiteral("Select * from ta_usuarios  with(nolock)  where Nombre = ") +
                        db::DB_Dll::SQLValue(gUsuarioLogeado);
    ado::Recordset rs;
    db::gDB->AbrirRecordset(sql, rs);
    // With no open recordset or no row, the marker stays in place and Validar checks it unchanged.
    if (rs.State() == ado::adStateOpen && !rs.Eof())
        gPasswordUsuario = platform::gUtilidades->RevertirClave(
            platform::gUtilidades->ValorCampo(rs.Value(QStringLiteral("PassWord"))).toString());
    // Closed on every path, whether a row was found or not.
    db::gDB->CierraRecordset(rs);
}

// A failure to read the user ends the program with StartupError; a wrong user or password only
// returns false, which leads to IntentosDeAcceso.
bool Validar(const QString& usuario, const QString& password, bool tareaVerificada)
{
    bool errorLectura = false;
    const bool ok = ValidarUsuario(usuario, password, tareaVerificada, &errorLectura);
    if (errorLectura)
        Terminar(platform::ExitStatus::StartupError, QStringLiteral("No se pudo leer el usuario ") + usuario +
                                                         QStringLiteral(" de la base de datos"));
    return ok;
}

enum class ResultadoIntentos { Valido, OtraBase };

// Step 13: up to three tries in the log-in dialog. OtraBase: the user passed on another server or
// database, whose values are left in `valores`.
ResultadoIntentos IntentosDeAcceso(ValoresConexion& valores)
{
    // Shown once before the dialog, because this runs only after the automatic check has failed.
    platform::MsgBox(QStringLiteral("El usuario o clave en la base de datos es incorrecto!") + kCrLf +
                         QStringLiteral("Intentelo nuevamente"),
                     vb::vbCritical, QStringLiteral("Atencion!"));
    // Each failed round shows a message and writes an audit row. After the third, the program ends
    // with LoginDenied.
    for (int intento = 1; intento <= 3; ++intento) {
        db::DatosAcceso entrada;
        // The dialog opens prefilled with the current server, database, user and password.
        entrada.TxtDbName = db::gDB->gDBName;
        entrada.TxtServidor = db::gDB->gServidor;
        entrada.TxtUserId = gUsuarioLogeado;
        entrada.TxtUserPassword = gPasswordUsuario;
        entrada.CboPlataformaDB = 0;
        const db::DatosAcceso salida = db::PedirDatosAcceso(entrada);
        if (!salida.Aceptar)
            Terminar(platform::ExitStatus::LoginCancelled,
                     QStringLiteral("Inicio de sesion cancelado para el usuario ") + gUsuarioLogeado);
        gUsuarioLogeado = salida.TxtUserId;
        gPasswordUsuario = salida.TxtUserPassword;

        // Typed credentials are an ordinary log-in: no unattended shortcut here.
        if (Validar(gUsuarioLogeado, gPasswordUsuario, false)) {
            const QString base = salida.TxtDbName;
            const QString servidor = salida.TxtServidor;
            // The comparison ignores case: "VENTAS" on "srv" counts as the same database as
            // "ventas" on "SRV".
            if (base.compare(db::gDB->gDBName, Qt::CaseInsensitive) == 0 &&
                servidor.compare(db::gDB->gServidor, Qt::CaseInsensitive) == 0)
                return ResultadoIntentos::Valido;
            valores.server = servidor;
            valores.database = base;
            // A server typed here is treated as not Oracle, so Conectar adds no "#".
            valores.oracle = false;
            return ResultadoIntentos::OtraBase;
        }
        platform::MsgBox(QStringLiteral("Usuario o Clave incorrecta"), vb::vbInformation,
                         QStringLiteral("Atencion"));
        QString complemento = QStringLiteral("0");
        AuditarAccion(QString(), QString(), complemento, true, false, false,
                      QStringLiteral("Intento de inicio de sesion fallido"), QString(), false);
    }
    platform::MsgBox(QStringLiteral("Demasiados intentos para iniciar sesión!") + kCrLf +
                         QStringLiteral("Comuniquese con el administrador de sistemas"),
                     vb::vbCritical, QStringLiteral("Atencion!"));
    // Terminar does not return, so no value follows the loop.
    Terminar(platform::ExitStatus::LoginDenied,
             QStringLiteral("Demasiados intentos para iniciar sesion del usuario ") + gUsuarioLogeado);
}

}  // namespace

QString BaseEstadisticas()
{
    return platform::Setting(QStringLiteral("Estadisticas/Base"), kBaseEstadisticasPorDefecto);
}
QString UsuarioEstadisticas()
{
    return platform::Setting(QStringLiteral("Estadisticas/Usuario"), kBaseEstadisticasPorDefecto);
}
QString ClaveEstadisticas()
{
    return platform::Setting(QStringLiteral("Estadisticas/Clave"), kBaseEstadisticasPorDefecto);
}

void ConectarEstadisticas()
{
    // Set first so that a connection that does not open, or a stored value that is not a number,
    // leaves 45.
    gTimeOut = 45;
    db::DB_Dll& estadisticas = *db::gDBEstadisticas;
    // Closed before reopening, because IniciarAplicacion calls this again after a switch to
    // another server.
    if (estadisticas.gOpenFlag) estadisticas.Cnn().Close();
    const QString base = BaseEstadisticas();
    estadisticas.gProveedor = db::DB_Dll::pSQLOLEDB();
    // Uses the main connection's server, so Conectar must run first, as it does in
    // IniciarAplicacion.
    estadisticas.gServidor = db::gDB->gServidor;
    estadisticas.gDBName = base;
    estadisticas.gUsuario = UsuarioEstadisticas();
    estadisticas.gUserPassWord = ClaveEstadisticas();
    estadisticas.OpenServerADODB(false, ado::adUseClient, QString(), true, false);
    if (estadisticas.gOpenFlag) {
        estadisticas.Cnn().DefaultDatabase = base;
        QString auxiliar;
        const QString guardado = CfgKQ(QStringLiteral("TimeOut"), auxiliar);
        int valor = 0;
        if (vb::TryCInt(QVariant(vb::Val(guardado)), valor)) {
            gTimeOut = qint16(valor);
            // Only a key that is missing (or blank) is written: a "0" already there waits for the
            // administrator, and writing it again at every start costs a write transaction.
            if (gTimeOut == 0 && vb::Trim(guardado).isEmpty())
                GrabaCfgKQ(QStringLiteral("TimeOut"), QString::number(gTimeOut), QString(), false,
                           QStringLiteral("BaseDeDatos"), true);
        }
    }
    // A stored "0" gives 0 above, and it falls back to 45 here.
    if (gTimeOut == 0) gTimeOut = 45;
}

void SetEnlaceConsultas(EnlaceConsultas enlace)
{
    // Replaces any link installed earlier.
    gEnlaceConsultas = std::move(enlace);
}

void IniciarAplicacion(bool permitirIni, const QString& lineaComandos, QString& conexion, qint32 cursor)
{
    // A std::exception from any step ends the program with StartupError and its text. The other
    // ways out go through Terminar.
    try {
        CartelInicio(QStringLiteral("Conectando Base de Datos"));
        CartelMostrar(QStringLiteral("Iniciando Aplicacion"), platform::ExeName(),
                      QStringLiteral("Espere por favor"));
        // Names are appended straight onto this folder text, as in the help file path below.
        const QString carpeta = platform::gUtilidades->AgregarBarra(platform::ProgramFolder());
        gArchivoAyuda = carpeta + QStringLiteral("htmlhelp/vuviroruvov.chm");
        gColorLetra = 0;
        gColorFondo = ColorRGB(255, 255, 255);

        const QString linea = ObtenerLineaComandos(permitirIni, lineaComandos);

        // When gDB is already open, the first round skips the command line and the connection. The
        // session is still prepared and the user is still checked.
        bool conectar = !db::gDB->gOpenFlag;
        ValoresConexion valores;
        if (conectar) valores = AplicarLineaComandos(linea, conexion);
        for (;;) {
            if (conectar) {
                Conectar(valores, conexion, cursor);
                ConectarEstadisticas();
                // Depends on ConectarEstadisticas having set gTimeOut just before.
                db::gDB->Cnn().CommandTimeout = gTimeOut;
                // Reads without waiting for locks, which matches the "with(nolock)" queries.
                db::gDB->Cnn().setIsolationLevel(ado::adXactReadUncommitted);
            }
            PrepararSesion(carpeta);
            const bool tareaVerificada = VerificarSecretoTarea();
            LeerPasswordGuardada(tareaVerificada);
            // The loop ends when the automatic check passes, or when the dialog log-in passes on
            // the same server and database.
            if (Validar(gUsuarioLogeado, gPasswordUsuario, tareaVerificada)) break;
            if (IntentosDeAcceso(valores) == ResultadoIntentos::Valido) break;
            // Another server or database was typed: connect there and check again.
            conectar = true;
            // Cleared so that Conectar does not reuse the previous server's connection text.
            conexion.clear();
        }
        NombreTarea(QString());
        CartelCerrar();
    } catch (const std::exception& e) {
        Terminar(platform::ExitStatus::StartupError,
                 QStringLiteral("Error al iniciar la aplicacion: ") + QString::fromLocal8Bit(e.what()));
    }
}

// Resets only these three values; the installed link is kept.
void ResetInicioForTests()
{
    gCadenaODBC.clear();
    gTimeOut = 0;
    gArchivoAyuda.clear();
}

}  // namespace core
