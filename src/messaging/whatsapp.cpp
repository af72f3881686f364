/*
 * Turns a typed phone number into the form WhatsApp takes, builds the send-page address from it
 * and a text, opens that address, and composes the message text from the e-mail fields. Opening
 * goes through a replaceable function held in a function-local static; while that function is
 * empty, the desktop's handler opens the address.
 */
#include "messaging/whatsapp.h"

#include <QUrl>

#include "platform/runtime/vb_runtime.h"
#include "platform/suite/info_equipo.h"
#include "platform/suite/utilidades_suite.h"

namespace messaging {

namespace {

std::function<bool(const QString&)>& Abridor()
{
    // Empty until SetAbridorParaPruebas fills it; AbrirDireccion checks it on each call.
    static std::function<bool(const QString&)> abridor;
    return abridor;
}

const QString kCrLf = QStringLiteral("\r\n");

// Removes every occurrence, without regard to case.
void Quitar(QString& texto, const QString& pieza)
{
    texto.replace(pieza, QString(), Qt::CaseInsensitive);
}

}  // namespace

std::optional<QString> NumeroParaEnvio(const QString& numero)
{
    QString n = numero;
    n.remove(QLatin1Char(' ')).remove(QLatin1Char('-')).remove(QLatin1Char('/')).remove(QLatin1Char('+'));
    n = platform::gUtilidades->NormalizarTexto(n);
    // Blanks are stripped again after the clean-up, so none that it leaves can fail the digit
    // check.
    n.remove(QLatin1Char(' '));
    if (n.isEmpty()) return std::nullopt;
    for (const QChar ch : n)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return std::nullopt;
    // Example: "11 5555-1234" becomes "1155551234" and then "+5491155551234"; "5491155551234"
    // already starts with "54" and only gains the "+".
    if (!n.startsWith(QLatin1String("54"))) n.prepend(QLatin1String("549"));
    return QLatin1Char('+') + n;
}

QString DireccionEnvio(const QString& numero, const QString& texto)
{
    QString t = texto;
    // Pairs go first so that CR LF gives one "\n", not two; lone CRs follow.
    t.replace(kCrLf, QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return kPaginaEnvio + QStringLiteral("?phone=") + QString::fromLatin1(QUrl::toPercentEncoding(numero)) +
           QStringLiteral("&text=") + QString::fromLatin1(QUrl::toPercentEncoding(t));
}

bool AbrirDireccion(const QString& direccion)
{
    if (Abridor()) return Abridor()(direccion);
    return platform::gInfoEquipo->AbrirArchivo(0, QStringLiteral("open"), direccion, QString(), QString(), 1);
}

void SetAbridorParaPruebas(std::function<bool(const QString&)> abridor)
{
    Abridor() = std::move(abridor);
}

QString TextoDesdeCorreo(const QString& mensaje, const QString& asunto, const QString& linkAdjunto)
{
    QString texto = vb::Trim(mensaje).isEmpty() ? QString() : mensaje + kCrLf;
    if (texto.contains(QLatin1String("SALDO CONSOLIDADO DE CAJA "), Qt::CaseInsensitive)) texto.clear();
    // "'> '" goes before "'>", which would otherwise take its start and leave a quote behind.
    Quitar(texto, QStringLiteral("<a href='"));
    Quitar(texto, QStringLiteral("'> '"));
    Quitar(texto, QStringLiteral("'>"));
    Quitar(texto, QStringLiteral("' </a>."));
    Quitar(texto, QStringLiteral("' </a>."));
    Quitar(texto, QStringLiteral("</a>."));
    const QString leyenda = QStringLiteral("LINK PARA VISUALIZAR Y FIRMAR NUESTRA PROPUESTA, AQUI");
    texto.replace(leyenda, kCrLf + leyenda, Qt::CaseInsensitive);
    // Example: body "Hola", subject "Factura" and no link give "Hola\r\n \r\n\r\nFactura\r\n".
    if (!vb::Trim(texto).isEmpty()) texto += QStringLiteral(" ") + kCrLf;
    texto += kCrLf + vb::Trim(asunto);
    if (!linkAdjunto.isEmpty())
        texto += kCrLf + kCrLf + QStringLiteral("Link del documento : ") + vb::Trim(linkAdjunto);
    texto += kCrLf;
    return texto;
}

}  // namespace messaging
