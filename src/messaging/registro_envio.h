#pragma once
// The send log v_ma_emailmov: one row per attempt to send a message, by e-mail or WhatsApp,
// failed attempts included. RegistrarEnvio is its only writer.

#include <QString>
#include <QVariant>

namespace messaging {

// What the message form holds of the message being logged.
struct DatosEnvio {
    QString De, Para, Asunto, Mensaje, Adjunto;  // the e-mail fields and the attachment list
    QString ParaWhatsapp, MensajeWhatsapp;       // the WhatsApp number and text
    QString TC, IdComprobante, Cuenta;           // the form's voucher and account
    QString UsuarioMail;                         // the sending mail account
};

// The status written for an attempt.
QString EstadoEnvio(bool hayError, const QString& textoError, const QString& codigoActivador,
                    bool esWhatsapp);
// The WhatsApp number as logged: without blanks, "-" and "/", through the text clean-up.
QString NumeroWhatsappLimpio(const QString& numero);
// A true esWhatsapp makes a WhatsApp row; Null (or no value) counts as false.
bool EsFilaWhatsapp(const QVariant& esWhatsapp);

// Adds one row to the send log. Errors go to MostrarError ("RegistrarEnvio"): Retry repeats the
// failed step, Ignore goes on, any other answer leaves without saving. True when saved; when not,
// `motivo` receives the database's reason.
bool RegistrarEnvio(const DatosEnvio& datos, bool HayError, const QString& TextoError = QString(),
                    const QString& CodigoActivador = QString(), const QVariant& esWhatsapp = 0,
                    QString* motivo = nullptr);

}  // namespace messaging
