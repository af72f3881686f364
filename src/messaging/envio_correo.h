#pragma once
// The rules of the message form's e-mail send that need no window: which server and port the
// mail component gets, how the subject and the HTML body are put, and which box an error of the
// send shows.

#include <QString>

#include "platform/runtime/vb_error.h"

namespace messaging {

struct Servidor {
    QString nombre;
    qint32 puerto = 0;
};

// The server and port for the account's server type: "Hotmail" and "Gmail" use their services'
// outgoing servers (settings "Mail/ServidorHotmail", "Mail/ServidorGmail") with 25 and 465 when
// the configured port is 0; any other type uses its own server. A sending address listed in the
// setting "Mail/RemitentesPuerto465" (the suite's own sender addresses) always goes to 465.
// `puertoConfigurado` is the "email_puerto" text: its leading number, rounded.
Servidor ServidorYPuerto(const QString& tipoServidor, const QString& servidorSmtp, const QString& usuarioMail,
                         const QString& puertoConfigurado);

// The subject in lower case with its first character in capitals.
QString MotivoCapitalizado(const QString& asunto);
// The HTML body with "á", "é", "í", "ó", "ú" (either case) turned into the plain lower-case vowel.
QString SinVocalesAcentuadas(const QString& html);

struct ErrorBoxText {
    QString titulo;
    QString texto;
};
// The box an error of the send shows, by its number.
ErrorBoxText CajaDeError(const vb::VbError& error);

}  // namespace messaging
