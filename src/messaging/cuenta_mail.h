#pragma once
// The sender's mail account of the message form, its last message and the style of the form's
// command bar: what the form's load reads from the user's row, the configuration and the INI file.

#include <QString>
#include <QVariant>

namespace messaging {

// The mail account the sends and the send log read. The password is held only here, in memory:
// it is never shown, logged or put on a command line.
struct CuentaMail {
    QString TipoServidor;        // "OTRO", "Gmail", "Hotmail" or another text
    QString UsuarioMail;         // user of the account, the sending address
    QString ClaveMail;           // password of the account
    QString AutenticacionMail;   // authentication setting as text
    QString NombreRemitente;     // display name of the sender
    QString ServidorSmtp;        // outgoing server given for the server type "Otro"
    QString PuertoSmtp;          // port as text
    QString DireccionRemitente;  // "from" address, default of the "De" field

    // No account at all: the program carries no sender account of its own, so sending is
    // reported as not configured.
    bool Configurada() const;
};

// The message of a send attempted without any mail account.
inline const QString kCuentaNoConfigurada = QStringLiteral(
    "No hay una cuenta de correo configurada para enviar mensajes (usuario o configuracion eMail)");

// Fills the account: the logged-in user's row of ta_usuarios first, then each blank field from
// the configuration, then the sender address from "eMail_De". AutenticacionMail and PuertoSmtp
// are not emptied first: an earlier load's values stay unless this one gives others.
void CargarCuentaMail(CuentaMail& cuenta);

// The configuration key of the user's last message in this program: "UM_" + user + executable.
QString ClaveUltimoMensaje();
// The body the form starts with: the current one when it holds text, else the user's last
// message (never one holding "http:"); a body that is blank after the clean-up becomes two line
// breaks and the company's signature ("Nombre").
QString MensajeInicial(const QString& actual);

// The command bar's style for this workstation and database: the INI value "Styles" (default 4)
// plus one.
int EstiloBarraMensaje(const QString& nombreBase);

}  // namespace messaging
