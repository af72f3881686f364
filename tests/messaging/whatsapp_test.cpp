// The WhatsApp number, the WhatsApp Web address and the text composed from the e-mail fields.

#include <gtest/gtest.h>

#include <QUrl>
#include <QUrlQuery>

#include "messaging/whatsapp.h"
#include "support/qstring_printer.h"

using namespace messaging;

namespace {

// Spaces, dashes and slashes are dropped. "+549" is put in front unless the digits already start
// with 54, so "54 11 ..." keeps a single 54 with no 9. Letters, parentheses and blank input are
// refused.
TEST(WhatsappNumero, CleanedAndGivenTheCountryCodeOnce)
{
    const struct {
        const char* escrito;
        const char* enviado;  // nullptr: refused
    } casos[] = {
        {"11 5555-1234", "+5491155551234"},
        {"+54 9 11 5555-1234", "+5491155551234"},
        {"549/11/5555/1234", "+5491155551234"},
        {"54 11 5555 1234", "+541155551234"},  // already has the country code: not a second one
        {"3512 45-67 89", "+549351245 6789"},
        {"11 5555-12AB", nullptr},
        {"(011) 5555-1234", nullptr},
        {"  ", nullptr},
        {"", nullptr},
    };
    for (const auto& c : casos) {
        const std::optional<QString> n = NumeroParaEnvio(QString::fromUtf8(c.escrito));
        if (!c.enviado) {
            EXPECT_FALSE(n.has_value()) << c.escrito;
            continue;
        }
        ASSERT_TRUE(n.has_value()) << c.escrito;
        // The expected numbers may carry spaces for readability, and these are removed before
        // comparing.
        EXPECT_EQ(*n, QString::fromUtf8(c.enviado).remove(QLatin1Char(' '))) << c.escrito;
    }
}

// The number and the text are percent-encoded as UTF-8. '+' becomes %2B, '#' becomes %23 so
// nothing turns into a fragment, '%' becomes %25, and CRLF collapses to a single %0A.
TEST(WhatsappDireccion, WholeTextAndNumberArePercentEncoded)
{
    const QString texto =
        QStringLiteral("Saldo & pendiente #2: $ 1.500,00\r\nGracias, Se\u00F1or N\u00FA\u00F1ez 100%");
    const QString url = DireccionEnvio(QStringLiteral("+5491155551234"), texto);
    EXPECT_EQ(url, QStringLiteral(
                       "https://web.whatsapp.com/send?phone=%2B5491155551234&text=Saldo%20%26%20pendiente%20"
                       "%232%3A%20%24%201.500%2C00%0AGracias%2C%20Se%C3%B1or%20N%C3%BA%C3%B1ez%20100%25"));
    // Read back as a browser would: one number, one text, nothing cut off.
    const QUrlQuery q(QUrl(url).query());
    EXPECT_EQ(q.queryItemValue(QStringLiteral("phone"), QUrl::FullyDecoded),
              QStringLiteral("+5491155551234"));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded),
              QStringLiteral("Saldo & pendiente #2: $ 1.500,00\nGracias, Se\u00F1or N\u00FA\u00F1ez 100%"));
    EXPECT_TRUE(QUrl(url).fragment().isEmpty());
}

// With a message, the layout is the message, CRLF, a space, CRLF, CRLF, the trimmed subject, CRLF.
// A link adds CRLF, "Link del documento : ", the trimmed link and CRLF. An empty message, or one
// starting "SALDO CONSOLIDADO DE CAJA", leaves just CRLF, the subject and CRLF. An anchor becomes
// its href on the line and its quoted text on the next.
TEST(WhatsappTexto, ComposedFromTheMailFields)
{
    const QString crlf = QStringLiteral("\r\n");
    const struct {
        const char* nombre;
        QString mensaje, asunto, link, esperado;
    } casos[] = {
        {"empty message, no attachment", QString(), QStringLiteral(" Saldo "), QString(),
         crlf + QStringLiteral("Saldo") + crlf},
        {"message and link", QStringLiteral("Hola"), QStringLiteral("Saldo"),
         QStringLiteral(" https://x/a.PDF "),
         QStringLiteral("Hola") + crlf + QStringLiteral(" ") + crlf + crlf + QStringLiteral("Saldo") + crlf +
             crlf + QStringLiteral("Link del documento : https://x/a.PDF") + crlf},
        {"consolidated cash balance keeps only subject and link",
         QStringLiteral("SALDO CONSOLIDADO DE CAJA al 30/06"), QStringLiteral("Caja"), QString(),
         crlf + QStringLiteral("Caja") + crlf},
        {"budget link as plain text",
         QStringLiteral(
             "Ver <a href='https://s/p.pdf'> 'LINK PARA VISUALIZAR Y FIRMAR NUESTRA PROPUESTA, AQUI' </a>."),
         QStringLiteral("Presupuesto"), QString(),
         QStringLiteral("Ver https://s/p.pdf") + crlf +
             QStringLiteral("LINK PARA VISUALIZAR Y FIRMAR NUESTRA PROPUESTA, AQUI") + crlf +
             QStringLiteral(" ") + crlf + crlf + QStringLiteral("Presupuesto") + crlf},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TextoDesdeCorreo(c.mensaje, c.asunto, c.link), c.esperado) << c.nombre;
}

}  // namespace
