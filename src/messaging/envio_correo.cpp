/*
 * Chooses the SMTP server and port, shapes the subject and the HTML body, and picks the error box
 * texts for the e-mail send. ServidorYPuerto reads settings that carry built-in defaults; the
 * other functions only transform their arguments.
 */
#include "messaging/envio_correo.h"

#include <cmath>

#include <QRegularExpression>

#include "platform/mail/py_email.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/vb_runtime.h"

namespace messaging {

Servidor ServidorYPuerto(const QString& tipoServidor, const QString& servidorSmtp, const QString& usuarioMail,
                         const QString& puertoConfigurado)
{
    Servidor s;
    // Val reads the leading number of the trimmed text: "587 tls" gives 587, text without a
    // leading number gives 0. A value that is not finite or does not fit 32 bits becomes 0; others
    // are rounded, so "25.6" gives 26.
    const double valor = vb::Val(vb::Trim(puertoConfigurado));
    s.puerto = std::isfinite(valor) && std::abs(valor) < 2147483647.0
                   ? static_cast<qint32>(std::nearbyint(valor))
                   : 0;
    if (tipoServidor.compare(QLatin1String("Hotmail"), Qt::CaseInsensitive) == 0) {
        s.nombre = platform::Setting(QStringLiteral("Mail/ServidorHotmail"),
                                     QStringLiteral("smtp-mail.outlook.com"));
        // Only a port that came out 0 takes the default; a configured port is kept.
        if (s.puerto == 0) s.puerto = 25;
        return s;
    }
    if (tipoServidor.compare(QLatin1String("Gmail"), Qt::CaseInsensitive) == 0) {
        s.nombre = platform::Setting(QStringLiteral("Mail/ServidorGmail"), QStringLiteral("smtp.gmail.com"));
        if (s.puerto == 0) s.puerto = 465;
        return s;
    }
    // Any other type, an empty one included, keeps the account's SMTP server and the configured
    // port.
    s.nombre = servidorSmtp;
    // Pieces may be separated by any run of semicolons, commas or blanks. Only this branch
    // consults the list, so Hotmail and Gmail accounts never get the override.
    const QStringList propias = platform::Setting(QStringLiteral("Mail/RemitentesPuerto465"))
                                    .split(QRegularExpression(QStringLiteral("[;, ]+")), Qt::SkipEmptyParts);
    for (const QString& d : propias)
        if (d.compare(vb::Trim(usuarioMail), Qt::CaseInsensitive) == 0) s.puerto = 465;
    return s;
}

QString MotivoCapitalizado(const QString& asunto)
{
    QString t = asunto.toLower();
    // "PEDIDO de Precios" becomes "Pedido de precios"; an empty subject stays empty.
    if (!t.isEmpty()) t[0] = t[0].toUpper();
    return t;
}

QString SinVocalesAcentuadas(const QString& html)
{
    QString t = html;
    const char16_t acentuadas[] = u"\u00E1\u00E9\u00ED\u00F3\u00FA";
    const char planas[] = "aeiou";
    // The case-insensitive replace also turns "Á" into "a"; other marked letters such as "ñ" or
    // "ü" stay.
    for (int i = 0; i < 5; ++i) t.replace(QChar(acentuadas[i]), QLatin1Char(planas[i]), Qt::CaseInsensitive);
    return t;
}

ErrorBoxText CajaDeError(const vb::VbError& error)
{
    const QString enviarCorreo = QStringLiteral("Error al enviar correo");
    // Known mail-component errors get fixed texts; any other number shows the error's own
    // description under a generic title.
    switch (error.Number) {
        case mail::PyEmail::kSinConexion:
            return {enviarCorreo, QStringLiteral(" No hay conexi\u00F3n a internet. Proceso cancelado.")};
        case mail::PyEmail::kFaltanDatos:
            return {enviarCorreo, QStringLiteral("Faltan Datos. Verifique su Configuracion")};
        case mail::PyEmail::kClaveIncorrecta:
            return {
                QStringLiteral(" No se envi\u00F3 el correo "),
                QStringLiteral("La direcci\u00F3n de correo y/o la contrase\u00F1a\r\nno son correctas.")};
        case 3749:
            return {QStringLiteral("Aviso al Operador"),
                    QStringLiteral(
                        "Los datos de cuenta no son correctos. Por favor verifique la configuraci\u00F3n "
                        "de su Cuenta")};
        default:
            return {QStringLiteral(" No se envi\u00F3 el correo. "), error.Description};
    }
}

}  // namespace messaging
