// The application session on the database side: user check, access-log row, exit time, end.

#include "core/validar_usuario.h"

#include <QDateTime>

#include "core/command_line.h"
#include "core/enlace_formularios.h"
#include "core/error_reporter.h"
#include "core/statement_batch.h"
#include "db/db_dll.h"
#include "platform/runtime/app_info.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/impresion.h"
#include "platform/suite/info_equipo.h"
#include "platform/suite/lector_ini.h"
#include "platform/suite/utilidades_suite.h"

namespace core {

// Set by a successful ValidarUsuario together with db::gDB->gEsAdmin; a failed check leaves both
// as they were.
bool gEsAdministrador = false;
// Id of this session's Control_Acceso row, found by NombreTarea and used by RegistrarEgreso; 0
// until found.
qint32 gIdControlAcceso = 0;

namespace {

// The suite's main menu: it logs no access row of its own.
const QString kMenuSuite = QStringLiteral("QV215TZ");
// The suite's service login, whose sessions are logged under the program's own name.
const QString kLoginServicio = QStringLiteral("EDDLYOXIMY NYWDCXS ZZ");

// The administrator column as yes/no: Null or empty is False. False in `leido` when the value
// cannot be read as yes/no.
bool LeerAdministrador(const QVariant& valor, bool& leido)
{
    leido = true;
    // Null, empty and blank mean not administrator without error; any other value must convert
    // through TryCBool, or leido is set false.
    if (valor.isNull() || vb::Trim(valor.toString()).isEmpty()) return false;
    bool flag = false;
    if (vb::TryCBool(valor, flag)) return flag;
    leido = false;
    return false;
}

QString AhoraTexto()
{
    // The text written to Ingreso and EGRESO: FormatoFecha and FormatoHora joined by a blank, with
    // no seconds.
    return vb::Format(QDateTime::currentDateTime(), FormatoFecha() + QStringLiteral(" ") + FormatoHora());
}

}  // namespace

// Compares every byte up to the longer length rather than stopping at the first difference; the
// shorter text is padded with zeros, and XOR of the sizes folds in any length difference, so "ab"
// and "abc" differ though their shared bytes match.
bool MismaClave(const QString& a, const QString& b)
{
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    unsigned diferencia = unsigned(x.size() ^ y.size());
    const qsizetype n = std::max(x.size(), y.size());
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char cx = i < x.size() ? uchar(x[i]) : 0;
        const unsigned char cy = i < y.size() ? uchar(y[i]) : 0;
        diferencia |= unsigned(cx ^ cy);
    }
    return diferencia == 0;
}

// True only for a known name whose stored password matches. False with *errorLectura set when the
// query cannot be opened or the administrator value cannot be read, so callers can tell a read
// failure from a wrong password; errorLectura may be null.
bool ValidarUsuario(const QString& usuario, const QString& password, bool tareaVerificada, bool* errorLectura)
{
    if (errorLectura) *errorLectura = false;
    // The unattended run logs in as the database's name; only its verified start may do so
    // without a password. Anywhere else that name is checked like any other user.
    if (tareaVerificada && usuario.compare(db::gDB->gDBName, Qt::CaseInsensitive) == 0) {
        // This path changes neither administrator flag.
        gUsuarioLogeado = usuario;
        return true;
    }

    // Only users of the two listed systems count; the name is trimmed and passed through SQLValue.
    const QString sql = QStringLiteral("SELECT * FROM TA_USUARIOS WHERE NOMBRE = ") +
                        db::DB_Dll::SQLValue(vb::Trim(usuario)) + QStringLiteral(" AND ") +
                        QStringLiteral("(SISTEMA = 'qv215tz' OR SISTEMA = 'ZELT')");
    ado::Recordset rs;
    db::gDB->AbrirRecordset(sql, rs, &db::gDB->Cnn(), ado::adOpenForwardOnly, ado::adLockReadOnly);
    if (rs.State() != ado::adStateOpen) {
        if (errorLectura) *errorLectura = true;
        return false;
    }
    bool valido = false;
    if (!rs.Eof()) {
        // Set as soon as the name is found, before the password is compared, so it holds the name
        // even when false is returned.
        gUsuarioLogeado = usuario;
        const QString guardada = platform::gUtilidades->RevertirClave(
            platform::gUtilidades->ValorCampo(rs.Value(QStringLiteral("PassWord"))).toString());
        valido = MismaClave(guardada, password);
        if (valido) {
            bool leido = true;
            const bool admin = LeerAdministrador(rs.Value(QStringLiteral("Administrador")), leido);
            // A correct password with an unreadable administrator value still refuses the login;
            // the recordset is closed before returning.
            if (!leido) {
                if (errorLectura) *errorLectura = true;
                db::gDB->CierraRecordset(rs);
                return false;
            }
            gEsAdministrador = admin;
            db::gDB->gEsAdmin = admin;
        }
    }
    db::gDB->CierraRecordset(rs);
    return valido;
}

// Records the start of a session: looks up the program's task among the user's tasks, writes a
// Control_Acceso row through GActualizarDatoScript, then reads its id back into gIdControlAcceso.
// An empty procesoDado stands for the executable's name.
void NombreTarea(const QString& procesoDado)
{
    const QString exe = platform::ExeName();
    const QString proceso = procesoDado.isEmpty() ? exe : procesoDado;
    // Falls back to the database user when no login has set the name.
    if (gUsuarioLogeado.isEmpty()) gUsuarioLogeado = db::gDB->gUsuario;

    // Task look-up: the menu entry of this program among the user's tasks.
    QString tarea;
    {
        const QString sql =
            QStringLiteral("SELECT TA_TAREAS.USUARIO, TA_MENU.Proceso, TA_MENU.Clave , TA_MENU.Nombre ") +
            QStringLiteral(
                " FROM TA_TAREAS  with(nolock) INNER JOIN TA_MENU ON TA_TAREAS.TAREA = TA_MENU.Clave ") +
            QStringLiteral(" WHERE (TA_TAREAS.USUARIO = ") +
            db::DB_Dll::SQLValue(QString(gUsuarioLogeado + QStringLiteral(" "))) +
            QStringLiteral(") AND (TA_MENU.Proceso LIKE ") +
            db::DB_Dll::SQLValue(QString(QStringLiteral("%") + proceso + QStringLiteral("%"))) +
            QStringLiteral(")");
        ado::Recordset rs;
        db::gDB->AbrirRecordset(sql, rs, &db::gDB->Cnn(), ado::adOpenForwardOnly, ado::adLockReadOnly);
        // The first matching row names the task. With none, the main menu is named "Menu
        // Principal", a start as the database-name user or kLoginServicio is named after the
        // executable, and any other start leaves the task empty.
        if (rs.State() == ado::adStateOpen && !rs.Eof()) {
            tarea = platform::TextoCampo(rs.Value(QStringLiteral("Nombre")));
        } else if (exe.compare(kMenuSuite, Qt::CaseInsensitive) == 0) {
            tarea = QStringLiteral("Menu Principal");
        } else if (db::gDB->gUsuario.compare(db::gDB->gDBName, Qt::CaseInsensitive) == 0 ||
                   db::gDB->gUsuario.compare(kLoginServicio, Qt::CaseInsensitive) == 0) {
            tarea = exe;
        }
        db::gDB->CierraRecordset(rs);
    }
    // The main menu stops after the look-up: it writes no access row and leaves gIdControlAcceso
    // unchanged.
    if (exe.compare(kMenuSuite, Qt::CaseInsensitive) == 0) return;

    // Machine, user, process and task are trimmed and upper-cased; the same texts are used again
    // in the read-back query below, so the two must match.
    QString maquina = vb::Trim(platform::gInfoEquipo->NombreMaquina()).toUpper();
    QString usuario = vb::Trim(gUsuarioLogeado).toUpper();
    QString formulario = vb::Trim(proceso).toUpper();
    QString tareaTexto = vb::Trim(tarea).toUpper();
    QString ingreso = AhoraTexto();
    QString nombreUsuario = gUsuarioLogeado;
    const QString texto = QStringLiteral("'");
    db::AgregarCampoValor(QStringLiteral("Maquina"), maquina, texto, true);
    db::AgregarCampoValor(QStringLiteral("Usuario"), usuario, texto, false);
    db::AgregarCampoValor(QStringLiteral("Formulario"), formulario, texto, false);
    db::AgregarCampoValor(QStringLiteral("Tarea"), tareaTexto, texto, false);
    db::AgregarCampoValor(QStringLiteral("Ingreso"), ingreso, texto, false);
    db::AgregarCampoValor(QStringLiteral("NombreUsuario"), nombreUsuario, texto, false);
    QStringList sentencias{QString()};
    QString condicion;
    db::ArmarInsertUpdate(db::gCamposSQL, sentencias, QStringLiteral("Control_Acceso"), false, condicion,
                          false);

    bool hayError = false;
    qint32 errorNativo = 0;
    QString lote;
    QString textoError;
    // No error is ignored, and any error is shown to the operator.
    GActualizarDatoScript(sentencias, hayError, errorNativo, false, false, lote, textoError, true);
    // A failed insert leaves gIdControlAcceso as it was.
    if (hayError) return;

    // The row just written: the newest open row with these values.
    const QString sql = QStringLiteral("SELECT MAX(id) AS id FROM Control_Acceso WHERE Maquina = ") +
                        db::DB_Dll::SQLValue(maquina) + QStringLiteral(" AND Usuario = ") +
                        db::DB_Dll::SQLValue(usuario) + QStringLiteral(" AND Formulario = ") +
                        db::DB_Dll::SQLValue(formulario) + QStringLiteral(" AND Ingreso = ") +
                        db::DB_Dll::SQLValue(ingreso) + QStringLiteral(" AND NombreUsuario = ") +
                        db::DB_Dll::SQLValue(nombreUsuario) + QStringLiteral(" AND EGRESO IS NULL");
    ado::Recordset rs;
    db::gDB->AbrirRecordset(sql, rs, &db::gDB->Cnn(), ado::adOpenForwardOnly, ado::adLockReadOnly);
    // Ingreso has no seconds, so two sessions with equal values started in the same minute both
    // match and MAX(id) takes the newest. An id that does not convert leaves gIdControlAcceso
    // unchanged.
    if (rs.State() == ado::adStateOpen && !rs.Eof()) {
        qint32 id = 0;
        if (vb::TryCLng(rs.Value(QStringLiteral("id")), id)) gIdControlAcceso = id;
    }
    db::gDB->CierraRecordset(rs);
}

// Writes the exit time on the session's row. The EGRESO IS NULL condition makes a second call
// change nothing, and with gIdControlAcceso at 0 only a row whose ID is 0 can match.
void RegistrarEgreso()
{
    const QString sql = QStringLiteral("UPDATE CONTROL_ACCESO ") + QStringLiteral(" SET EGRESO = ") +
                        db::DB_Dll::SQLValue(AhoraTexto()) + QStringLiteral(" WHERE EGRESO IS NULL AND ") +
                        QStringLiteral(" ID = ") + QString::number(gIdControlAcceso);
    db::gDB->EjecutaConsultaSQL(sql);
}

void FinalizarAplicacion()
{
    // The exit time is written first, before db::gDB is released further down.
    RegistrarEgreso();
    platform::gLectorIni.Release();
    platform::gUtilidades.Release();
    CurrentEnlaceFormularios().liberarCartel();
    CurrentEnlaceFormularios().liberarTexto();
    db::gDB.Release();
    platform::gInfoEquipo.Release();
    platform::gImpresion.Release();
}

void ResetSesionUsuarioForTests()
{
    // Restores the two session globals to their start values; gUsuarioLogeado is left as it is.
    gEsAdministrador = false;
    gIdControlAcceso = 0;
}

}  // namespace core
