// The mail auxiliaries: HTML body, colours, style sheet, footer file, a voucher's recipients;
// and the attachment list.

#include "messaging/adjuntos.h"
#include "messaging/e_mail_aux.h"
#include "messaging/envio_mensaje.h"
#include "messaging_test_support.h"
#include "platform/runtime/text_codec.h"

using namespace messaging;

using messaging_test::DemoDbTest;
using messaging_test::MensajeriaDbTest;

TEST(TextoAHtml, CarriageReturnsBecomeBreaksAndTheArgumentChangesToo)
{
    QString texto = QStringLiteral("uno\r\ndos");
    // Each CRLF becomes <BR> followed by a newline. The argument, taken by reference, is left
    // holding the converted text without the HTML and BODY wrapper.
    EXPECT_EQ(messaging::eMailAux::TextoAHtml(texto),
              QStringLiteral("<HTML><BODY>uno<BR>\ndos</BODY></HTML>"));
    EXPECT_EQ(texto, QStringLiteral("uno<BR>\ndos"));
    QString vacio;
    // Empty text still gets the full wrapper.
    EXPECT_EQ(messaging::eMailAux::TextoAHtml(vacio), QStringLiteral("<HTML><BODY></BODY></HTML>"));
}

// The HTML text of a composed body the user changed: the values still in it are escaped in one
// pass (the longest first, an escaped value never escaped again), the user's own text stays.
TEST(EscaparValoresHtml, ValuesBecomeTextTheRestStaysAsWritten)
{
    const struct {
        const char* texto;
        QStringList valores;
        const char* html;
    } casos[] = {
        {"<b>Sr. <i>A & B</i></b>",
         {QStringLiteral("<i>A & B</i>")},
         "<b>Sr. &lt;i&gt;A &amp; B&lt;/i&gt;</b>"},
        {"A & B y A & B", {QStringLiteral("A & B")}, "A &amp; B y A &amp; B"},
        // "&" alone is also a value: the longer one goes first and is not escaped twice.
        {"<x> & <x>&", {QStringLiteral("&"), QStringLiteral("<x>&")}, "<x> &amp; &lt;x&gt;&amp;"},
        {"<b>Hola</b>", {QStringLiteral("Hola"), QString()}, "<b>Hola</b>"},  // nothing to escape
        {"<b>Hola</b>", {}, "<b>Hola</b>"},
    };
    for (const auto& c : casos) {
        // The trace names the input of a failing case, since the loop runs every case under one
        // test.
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(EscaparValoresHtml(QString::fromUtf8(c.texto), c.valores), QString::fromUtf8(c.html));
    }
}

TEST(ColorAHtml, RedLowestByteBecomesRRGGBB)
{
    // The colour number holds red in its lowest byte. For example, 12345678 is 0xBC614E, so the
    // bytes are red 4E, green 61 and blue BC, giving #4E61BC. The value -1 has every bit set and
    // gives #FFFFFF.
    const struct {
        const char* numero;
        const char* html;
    } casos[] = {{"255", "#FF0000"},       {"16711680", "#0000FF"}, {"0", "#000000"}, {"65280", "#00FF00"},
                 {" 8421504 ", "#808080"}, {"12345678", "#4E61BC"}, {"-1", "#FFFFFF"}};
    for (const auto& c : casos)
        EXPECT_EQ(messaging::eMailAux::ColorAHtml(QLatin1String(c.numero)).value_or(QStringLiteral("?")),
                  QLatin1String(c.html))
            << c.numero;
    // Text that is not a number, and empty text, give an empty optional.
    EXPECT_FALSE(messaging::eMailAux::ColorAHtml(QStringLiteral("rojo")));
    EXPECT_FALSE(messaging::eMailAux::ColorAHtml(QString()));
}

TEST_F(MensajeriaDbTest, StyleSheetByteForByte)
{
    // Only A (255, red) and C (65280, green) carry usable colours. The NULL of ' B ' and the empty
    // string of D produce no row.
    exec(QStringLiteral(
        "INSERT INTO TA_CLASIFICACIONES (Codigo, Descripcion, Color) VALUES ('A', 'Buena', 255), "
        "(' B ', 'Media', NULL), ('C', 'Mala', 65280), ('D', 'Vacia', '')"));
    QTemporaryDir carpeta;
    messaging::eMailAux::GenerarHojaEstilo(carpeta.path());
    QStringList lineas = messaging::eMailAux::LineasHojaEstiloInicio();
    const QString resto = QStringLiteral("; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}");
    lineas << QStringLiteral(".TableRowClasificacionA{ background: #FF0000") + resto
           << QStringLiteral(".TableRowClasificacionC{ background: #00FF00") + resto;
    lineas << messaging::eMailAux::LineasHojaEstiloFin();
    const QByteArray bytes =
        testing_support::ReadFile(carpeta.filePath(QStringLiteral("Style_DaduRADU.css")));
    // The expected file is the start lines, the two class rows and the end lines, joined with CRLF
    // and converted to the single-byte encoding.
    EXPECT_EQ(bytes, platform::ToAnsi(lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    // The accented letters are one Windows-1252 byte each.
    EXPECT_TRUE(bytes.contains("/* Background de p\xE1gina */\r\n"));
    EXPECT_TRUE(bytes.endsWith(".BotonDisabled {background-color:#CCCCFF; color:#000000;}\r\n"));
    // The count is 22 start lines, 2 class rows and 11 end lines.
    EXPECT_EQ(lineas.size(), 22 + 2 + 11);
}

TEST_F(MensajeriaDbTest, StyleSheetStopsAtAColourThatIsNotANumber)
{
    exec(QStringLiteral("INSERT INTO TA_CLASIFICACIONES (Codigo, Color) VALUES ('A', 255), ('B', 'verde')"));
    QTemporaryDir carpeta;
    // The folder is given here with a trailing slash, and the file name is still joined onto it
    // once.
    messaging::eMailAux::GenerarHojaEstilo(carpeta.path() + QStringLiteral("/"));
    const QByteArray bytes =
        testing_support::ReadFile(carpeta.filePath(QStringLiteral("Style_DaduRADU.css")));
    EXPECT_TRUE(bytes.contains(".TableRowClasificacionA{"));
    // After the row for A the non-numeric colour "verde" stops the output, so .TableRowAbierto is
    // never written. No message box is shown either.
    EXPECT_FALSE(bytes.contains(".TableRowAbierto"));
    EXPECT_TRUE(boxes_->asked().empty());
}

TEST_F(MensajeriaDbTest, FooterFileByteForByteInTheTemporaryFolder)
{
    setConfig(QStringLiteral("NOMBRE"), QStringLiteral("Compa\u00F1\u00EDa Demo"));
    QTemporaryDir temporal;
    // TEMP and TMP are saved, pointed at a private folder for the one call, and restored at once
    // so later tests see the original values.
    const QByteArray temp = qgetenv("TEMP"), tmp = qgetenv("TMP");
    qputenv("TEMP", temporal.path().toLocal8Bit());
    qputenv("TMP", temporal.path().toLocal8Bit());
    QString ruta;
    // The path argument is filled with the PiePag.htm file in that temporary folder.
    messaging::ModGlobal::GeneraArchivoPie(ruta);
    qputenv("TEMP", temp);
    qputenv("TMP", tmp);
    EXPECT_EQ(QDir::cleanPath(ruta), QDir::cleanPath(temporal.filePath(QStringLiteral("PiePag.htm"))));
    // The company name is written in bold between breaks, with ñ and í as the single bytes 0xF1
    // and 0xED.
    EXPECT_EQ(testing_support::ReadFile(ruta),
              QByteArray("<HTML>\r\n<HEAD>\r\n</HEAD>\r\n<BODY>\r\n<BR>\r\n<B>Compa\xF1\xED"
                         "a Demo</B><BR>\r\n<BR>\r\n"
                         "<BR>\r\n</BODY>\r\n</HTML>\r\n"));

    // The name is text on the page, never markup.
    exec(QStringLiteral(
        "UPDATE TA_CONFIGURACION SET VALOR = '<script>x()</script> & \"Hnos\"' WHERE CLAVE = 'NOMBRE'"));
    // The same redirect is needed again for the second call.
    qputenv("TEMP", temporal.path().toLocal8Bit());
    qputenv("TMP", temporal.path().toLocal8Bit());
    messaging::ModGlobal::GeneraArchivoPie(ruta);
    qputenv("TEMP", temp);
    qputenv("TMP", tmp);
    // <, >, & and the double quote are escaped, so the stored name shows as text.
    EXPECT_TRUE(testing_support::ReadFile(ruta).contains(
        "<B>&lt;script&gt;x()&lt;/script&gt; &amp; &quot;Hnos&quot;</B><BR>"))
        << testing_support::ReadFile(ruta).toStdString();
}

TEST_F(MensajeriaDbTest, RecipientsOfAVoucherByType)
{
    exec(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('000123', 'Cliente')"));
    exec(
        QStringLiteral("INSERT INTO MA_CUENTASADIC (CODIGO, mail) VALUES ('000123', ' propia@x.example; ')"));
    // The flags per contact are a mailPGCB, MAILOT and MAILOC. The row with an empty email and the
    // row of account 000999 must never appear in the lists.
    exec(
        QStringLiteral("INSERT INTO MA_CONTACTOS (email, CuentaRel, mailPGCB, MAILOT, MAILOC) VALUES "
                       "('a@x.example', '000123', 1, 1, 0), ('b@x.example', '000123', 1, 0, 1), "
                       "('c@x.example', '000123', 1, 0, 0), ('d@x.example', '000123', 0, 1, 1), "
                       "('', '000123', 1, 1, 1), ('e@x.example', '000999', 1, 1, 1)"));
    const struct {
        const char* tipo;
        const char* lista;
    } casos[] = {{"FC", "a@x.example;b@x.example;c@x.example"},
                 {"PG", "a@x.example;b@x.example;c@x.example"},
                 {"cbct", "a@x.example;b@x.example;c@x.example"},
                 {"ot", "a@x.example"},
                 {"OC", "b@x.example"}};
    for (const auto& c : casos)
        EXPECT_EQ(messaging::ModGlobal::DireccionesMailCpte(QLatin1String(c.tipo), QStringLiteral("000123")),
                  QLatin1String(c.lista))
            << c.tipo;
    exec(QStringLiteral("UPDATE MA_CONTACTOS SET MAILOT = 0"));
    // No contact takes it: the account's own address, without its final ";".
    EXPECT_EQ(messaging::ModGlobal::DireccionesMailCpte(QStringLiteral("OT"), QStringLiteral("000123")),
              QStringLiteral("propia@x.example"));
    // A code containing quotes matches no account and gives an empty list.
    EXPECT_EQ(messaging::ModGlobal::DireccionesMailCpte(QStringLiteral("FC"), QStringLiteral("x' or ''='")),
              QString());
}

// ---- attachments ----

TEST(AgregarAdjuntos, OneOrSeveralFilesAppendedAfterASemicolon)
{
    const QChar nul(0);
    // With an empty list the path is returned alone, and a repeated path is appended again rather
    // than skipped.
    EXPECT_EQ(AgregarAdjuntos(QString(), QStringLiteral("/d/a.pdf")), QStringLiteral("/d/a.pdf"));
    EXPECT_EQ(AgregarAdjuntos(QStringLiteral("/d/a.pdf"), QStringLiteral("/d/a.pdf")),
              QStringLiteral("/d/a.pdf;/d/a.pdf"));
    // A multiple selection arrives as the folder followed by NUL-separated names, and each name is
    // joined to that folder.
    EXPECT_EQ(AgregarAdjuntos(QStringLiteral("/x/y.txt"),
                              QStringLiteral("/d") + nul + QStringLiteral("1.pdf") + nul +
                                  QStringLiteral("2.pdf") + nul + QStringLiteral("3.pdf")),
              QStringLiteral("/x/y.txt;/d/1.pdf;/d/2.pdf;/d/3.pdf"));
    // With the root as the folder no double slash appears.
    EXPECT_EQ(AgregarAdjuntos(QString(),
                              QStringLiteral("/") + nul + QStringLiteral("a") + nul + QStringLiteral("b")),
              QStringLiteral("/a;/b"));
    // EleccionDeArchivos builds the same NUL-separated form from full paths that share a folder.
    EXPECT_EQ(EleccionDeArchivos({QStringLiteral("/d/1.pdf"), QStringLiteral("/d/2.pdf")}),
              QStringLiteral("/d") + nul + QStringLiteral("1.pdf") + nul + QStringLiteral("2.pdf"));
}

TEST(GetStringFile, DecodesEscapes)
{
    QString valor = QStringLiteral("Informe%20de+pago%2Fmayo.pdf");
    // %XX escapes and + decode to the argument in place. The returned name also turns spaces into
    // _ and the slash into a backslash.
    EXPECT_EQ(GetStringFile(valor).value_or(QString()), QStringLiteral("Informe_de_pago\\mayo.pdf"));
    EXPECT_EQ(valor, QStringLiteral("Informe de pago\\mayo.pdf"));
    valor = QStringLiteral("Informe%20de+pago.pdf");
    // With the second argument false, + stays a plus sign.
    EXPECT_EQ(GetStringFile(valor, false).value_or(QString()), QStringLiteral("Informe_de+pago.pdf"));
    valor = QStringLiteral("100%25.pdf");
    EXPECT_EQ(GetStringFile(valor).value_or(QString()), QStringLiteral("100%.pdf"));
    valor = QStringLiteral("caf%E9.txt");
    // %E9 decodes as a single byte to é.
    EXPECT_EQ(GetStringFile(valor).value_or(QString()), QStringLiteral("caf\u00E9.txt"));
    for (const char* malo : {"fin%", "a%zz.pdf", "a%4"}) {
        valor = QLatin1String(malo);
        // A truncated or non-hex escape gives an empty optional and leaves the argument as it was.
        EXPECT_FALSE(GetStringFile(valor)) << malo;
        EXPECT_EQ(valor, QLatin1String(malo));
    }
    // The name after the last slash is decoded and made into a file name.
    EXPECT_EQ(NombreArchivoDeUrl(QStringLiteral("https://s.example/Clientes/Informe%20mayo.pdf"))
                  .value_or(QString()),
              QStringLiteral("Informe_mayo.pdf"));
    // Text with no slash gives no name.
    EXPECT_FALSE(NombreArchivoDeUrl(QStringLiteral("sin-barra.pdf")));
}
