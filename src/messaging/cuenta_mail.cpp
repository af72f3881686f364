/*
 * Builds the sender's mail account in two layers. The logged-in user's row in ta_usuarios is read
 * first, then the configuration fills each field still blank. The port comes from the server type
 * only when that row exists. The file also builds the configuration key of the last message, the
 * body the form starts with, and the command bar's style read from the INI file. All of these
 * depend on core::gUsuarioLogeado, or on the workstation identity, as read when they are called.
 */
#include "messaging/cuenta_mail.h"

#include "core/command_line.h"
#include "core/config_store.h"
#include "db/db_dll.h"
#include "platform/runtime/app_info.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/info_equipo.h"
#include "platform/suite/lector_ini.h"
#include "platform/suite/utilidades_suite.h"

namespace messaging {

namespace {

// Text made only of spaces counts as blank, so a row value of spaces still lets the configuration
// fill the field.
bool Blanco(const QString& s)
{
    return vb::Trim(s).isEmpty();
}

bool Igual(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

}  // namespace

bool CuentaMail::Configurada() const
{
    return !Blanco(UsuarioMail);
}

void CargarCuentaMail(CuentaMail& c)
{
    // These six fields are cleared so that a missing user row leaves them blank for the
    // configuration pass below.
    c.TipoServidor.clear();
    c.UsuarioMail.clear();
    c.ClaveMail.clear();
    c.NombreRemitente.clear();
    c.ServidorSmtp.clear();
    c.DireccionRemitente.clear();

    ado::Recordset rs;
    if (db::gDB->ExisteEnTabla(QStringLiteral("ta_usuarios"), core::gUsuarioLogeado, QStringLiteral("nombre"),
                               &rs)) {
        const auto valor = [&rs](const char* campo) {
            return platform::TextoCampo(rs.Value(QLatin1String(campo)));
        };
        c.TipoServidor = valor("eMail_Server");
        c.UsuarioMail = valor("email_usuario");
        c.ClaveMail = valor("email_Password");
        c.NombreRemitente = valor("Email_Nombre");
        c.ServidorSmtp = valor("email_ServerOtro");
        c.DireccionRemitente = valor("email_de");
        // Server types are compared ignoring case: "OTRO" and "Hotmail" give 25, "Gmail" gives
        // 465. Any other type leaves PuertoSmtp as it was, so "email_puerto" can fill it only if
        // it is still blank.
        if (Igual(c.TipoServidor, "OTRO"))
            c.PuertoSmtp = QStringLiteral("25");
        else if (Igual(c.TipoServidor, "Gmail"))
            c.PuertoSmtp = QStringLiteral("465");
        else if (Igual(vb::Trim(c.TipoServidor), "Hotmail"))
            c.PuertoSmtp = QStringLiteral("25");
    }
    // The recordset is closed whether or not the row was found.
    db::gDB->CierraRecordset(rs);

    // Only blank fields are written, so the user's row always wins. With recortar false, the
    // authentication value is kept exactly as stored, spaces included.
    const auto desdeConfig = [](QString& campo, const char* clave, bool recortar = true) {
        if (!Blanco(campo)) return;
        const QString v = core::Cfg(QLatin1String(clave));
        campo = recortar ? vb::Trim(v) : v;
    };
    desdeConfig(c.TipoServidor, "email_server");
    desdeConfig(c.UsuarioMail, "email_usuario");
    desdeConfig(c.ClaveMail, "email_password");
    desdeConfig(c.AutenticacionMail, "email_autenticacion", false);
    desdeConfig(c.NombreRemitente, "email_nombre");
    desdeConfig(c.ServidorSmtp, "eMail_OtroServer");
    desdeConfig(c.PuertoSmtp, "email_puerto");
    // No built-in sender account: without a user the account stays unconfigured and the send
    // reports it.
    desdeConfig(c.DireccionRemitente, "eMail_De");
}

QString ClaveUltimoMensaje()
{
    // For example, a user " USR " running "Ventas" gives "UM_USRVentas".
    return QStringLiteral("UM_") + vb::Trim(core::gUsuarioLogeado) + vb::Trim(platform::ExeName());
}

QString MensajeInicial(const QString& actual)
{
    QString cuerpo = actual;
    if (Blanco(cuerpo)) {
        // The e-mail send stores the body as the key's auxiliary value (the value itself empty),
        // so the auxiliary value is the last message; a value written by hand is read too.
        QString auxiliar;
        // Cfg also returns the key's auxiliary value, through its second argument.
        QString texto = core::Cfg(ClaveUltimoMensaje(), auxiliar);
        if (Blanco(texto)) texto = auxiliar;
        if (vb::InStr(texto, QStringLiteral("http:"), true) > 0) texto.clear();
        cuerpo = texto;
    }
    if (Blanco(platform::gUtilidades->NormalizarTexto(cuerpo)))
        cuerpo = QStringLiteral("\r\n\r\n") + vb::Trim(core::Cfg(QStringLiteral("Nombre")));
    return cuerpo;
}

int EstiloBarraMensaje(const QString& nombreBase)
{
    const QString seccion = platform::gInfoEquipo->Identidad().toUpper() + QStringLiteral("_") +
                            nombreBase.toUpper() + QStringLiteral("Styles");
    const QString valor = platform::gLectorIni->Leer(QStringLiteral("qv215tz.ini"), seccion,
                                                     QStringLiteral("Styles"), QStringLiteral("4"));
    // A value Val cannot read gives 0 and so the style 1. The default "4" gives 5, and a section
    // looks like "PC1_DBStyles" for workstation "pc1" and database "db".
    return static_cast<int>(vb::Val(valor)) + 1;
}

}  // namespace messaging
