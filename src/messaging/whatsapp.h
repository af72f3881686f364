#pragma once
// The WhatsApp side of the message form without its window: the number a message goes to, the
// WhatsApp Web address that carries it, the text composed from the e-mail fields, and opening
// that address with the desktop's handler.

#include <functional>
#include <optional>

#include <QString>

namespace messaging {

// The send page of WhatsApp Web.
inline const QString kPaginaEnvio = QStringLiteral("https://web.whatsapp.com/send");
// What the user is told when the number holds more than digits and separators.
inline const QString kNumeroNoValido = QStringLiteral(
    "El n\u00FAmero de contacto s\u00F3lo puede tener d\u00EDgitos, espacios, guiones, barras y el signo +");

// The number as WhatsApp wants it: blanks, "-", "/" and "+" removed, the text clean-up, then
// "+549" in front unless it already starts with the country code ("549", or "54" alone, which
// must not get a second one). Nothing when a letter or another sign is left.
std::optional<QString> NumeroParaEnvio(const QString& numero);

// The send page with the number and the whole text percent-encoded as UTF-8, so that "&", "#"
// or "%" in the text cannot cut it or be read as part of the address; line breaks become "%0A".
QString DireccionEnvio(const QString& numero, const QString& texto);

// Opens the address with the desktop's handler; true when a handler took it.
bool AbrirDireccion(const QString& direccion);
// Tests put their own opener in place (an empty one restores the desktop's).
void SetAbridorParaPruebas(std::function<bool(const QString&)> abridor);

// The WhatsApp text built from the e-mail body, the subject and the link of the uploaded
// attachments, when the user switches the form to WhatsApp.
QString TextoDesdeCorreo(const QString& mensaje, const QString& asunto, const QString& linkAdjunto);

}  // namespace messaging
