// The upload of one file against a real HTTPS page on loopback with a test authority.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "loopback_https_server.h"
#include "messaging/subir_archivo_https.h"
#include "platform/runtime/settings.h"
#include "support/loopback_server_test.h"
#include "support/qstring_printer.h"
#include "support/test_support.h"

using namespace messaging;

namespace {

// A loopback port that nobody listens on: bound once to get a free number, then closed.
int PuertoCerrado()
{
    // sin_port is left zero by the value-initialisation, so bind lets the system choose a free
    // loopback port, and getsockname reads the port back. The result is 0 when bind or getsockname
    // fails, which the caller asserts against.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    int puerto = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
        puerto = ntohs(a.sin_port);
    ::close(s);
    return puerto;
}

// The base fixture runs a loopback HTTPS server. SetUp points the upload settings at the server's
// test authority, sets short timeouts, and records how many requests the server has already seen,
// so that nuevas() returns only this test's requests.
class SubirArchivoTest : public LoopbackServerTest<LoopbackHttpsServer> {
protected:
    void SetUp() override
    {
        LoopbackServerTest::SetUp();
        // If the base SetUp failed fatally, server_ is not usable, so setup stops here.
        if (HasFatalFailure()) return;
        platform::ClearSettingOverrides();
        platform::SetSettingOverride(QStringLiteral("Upload/CaFile"), server_->caFile());
        platform::SetSettingOverride(QStringLiteral("Upload/ConnectTimeoutSeconds"), QStringLiteral("5"));
        platform::SetSettingOverride(QStringLiteral("Upload/TimeoutSeconds"), QStringLiteral("20"));
        boxes_ = testing_support::ScriptBoxes();
        antes_ = server_->peticiones().size();
    }
    // The overrides are cleared so the CA file and timeouts don't reach later tests.
    void TearDown() override { platform::ClearSettingOverrides(); }

    QString archivo(const QString& nombre, const QByteArray& datos)
    {
        return testing_support::WriteFile(dir_.filePath(nombre), datos);
    }
    QList<LoopbackHttpsServer::Peticion> nuevas() const { return server_->peticiones().mid(antes_); }
    QString url(const QString& ruta = QStringLiteral("/uploadvb6.aspx")) const
    {
        return QStringLiteral("https://") + server_->host() + ruta;
    }

    QTemporaryDir dir_;
    std::shared_ptr<platform::ScriptedAnswerer> boxes_;
    qsizetype antes_ = 0;
};

// Letters, digits and "-_.!" stay as they are, a space becomes '+', and every other character
// becomes an uppercase %XX escape. That includes '~', the quote, the parentheses, '*' and '+'. The
// accented letters pass through unchanged, while the euro and degree signs and a tab each become a
// single escaped byte. So the text is encoded one byte per character, not as UTF-8.
TEST(URLEncodeTest, Table)
{
    const struct {
        const char16_t* in;
        const char16_t* out;
    } casos[] = {
        {u"/Clientes/C0042/202403/DOCUMENTO_TMP_2024315930.pdf",
         u"%2FClientes%2FC0042%2F202403%2FDOCUMENTO_TMP_2024315930.pdf"},
        {u"mi archivo.pdf", u"mi+archivo.pdf"},
        {u"a:b&c=d?e#f%g", u"a%3Ab%26c%3Dd%3Fe%23f%25g"},
        {u"-_.!~'()*+", u"-_.!%7E%27%28%29%2A%2B"},
        {u"Ni\u00F1o_\u00C1rbol", u"Ni\u00F1o_\u00C1rbol"},
        {u"\u20AC\u00B0\t", u"%80%B0%09"},
        {u"", u""},
    };
    for (const auto& c : casos) EXPECT_EQ(URLEncode(QString::fromUtf16(c.in)), QString::fromUtf16(c.out));
}

// The result is 27 dashes followed by the value in uppercase hex without leading zeros. 15 gives
// "F".
TEST(LimiteTest, TwentySevenDashesAndUpperHex)
{
    EXPECT_EQ(Limite(0x1A2B3C), QString(27, QLatin1Char('-')) + QStringLiteral("1A2B3C"));
    EXPECT_EQ(Limite(15), QString(27, QLatin1Char('-')) + QStringLiteral("F"));
}

TEST_F(SubirArchivoTest, RequestUrlHeadersAndBodyByteForByte)
{
    // The explicit length of 24 keeps the embedded zero byte, along with the literal's terminating
    // one, inside the data.
    QByteArray datos("%PDF-1.4\r\n\x00\x01\x02\xFF binario\n", 24);
    datos += QByteArray(70000, 'x');  // more than one write, no "Expect" round
    const QString ruta = archivo(QStringLiteral("DOCUMENTO_TMP_2024315930.pdf"), datos);
    ASSERT_TRUE(SubirArchivoHTTPS(url(), ruta,
                                  QStringLiteral("/Clientes/C0042/202403/DOCUMENTO_TMP_2024315930.pdf")));
    EXPECT_TRUE(boxes_->asked().empty());

    const auto p = nuevas();
    ASSERT_EQ(p.size(), 1);
    // The destination path travels URL-encoded in the ruta_destino query parameter of the given
    // page.
    EXPECT_EQ(
        p[0].ruta,
        QStringLiteral(
            "/uploadvb6.aspx?ruta_destino=%2FClientes%2FC0042%2F202403%2FDOCUMENTO_TMP_2024315930.pdf"));
    EXPECT_EQ(p[0].cabeceras.value(QStringLiteral("cache-control")).toString(), QStringLiteral("no-cache"));
    const QString tipo = p[0].cabeceras.value(QStringLiteral("content-type")).toString();
    // The boundary in the header is 27 dashes plus uppercase hex, the same form Limite builds.
    const QRegularExpression forma(QStringLiteral("^multipart/form-data; boundary=(-{27}[0-9A-F]+)$"));
    const auto m = forma.match(tipo);
    ASSERT_TRUE(m.hasMatch()) << tipo.toStdString();
    const QByteArray limite = m.captured(1).toLatin1();
    // The body has exactly one part named "archivo". Its filename is the local file's name, not
    // the destination. The part is followed by the closing boundary with its trailing "--" and
    // CRLF.
    const QByteArray esperado = "--" + limite + "\r\n" +
                                "Content-Disposition: form-data; name=\"archivo\"; "
                                "filename=\"DOCUMENTO_TMP_2024315930.pdf\"\r\n"
                                "Content-Type: application/octet-stream\r\n\r\n" +
                                datos + "\r\n--" + limite + "--\r\n";
    EXPECT_EQ(p[0].cuerpo.size(), esperado.size());
    EXPECT_TRUE(p[0].cuerpo == esperado);
    // The boundary is the time of day in milliseconds.
    bool ok = false;
    // The hex after the 27 dashes must parse and be at most 86,400,000, which is 24*3600*1000
    // milliseconds.
    const qint64 ms = m.captured(1).mid(27).toLongLong(&ok, 16);
    EXPECT_TRUE(ok);
    EXPECT_LE(ms, 86400000);
}

// The quotes in the file name are not escaped in the part head, and the ñ is sent as the single
// byte 0xF1. In the destination, the space becomes '+'.
TEST_F(SubirArchivoTest, FileNameWithQuoteAndAnsiTextGoesIntoTheHeadUnchanged)
{
    const QString ruta = archivo(QStringLiteral("foto \"a\u00F1o\".bmp"), QByteArrayLiteral("BM"));
    ASSERT_TRUE(SubirArchivoHTTPS(url(), ruta, QStringLiteral("/Clientes/X 1/foto.bmp")));
    const auto p = nuevas();
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p[0].ruta, QStringLiteral("/uploadvb6.aspx?ruta_destino=%2FClientes%2FX+1%2Ffoto.bmp"));
    EXPECT_TRUE(p[0].cuerpo.contains(QByteArray("filename=\"foto \"a\xF1o\".bmp\"\r\n")))
        << p[0].cuerpo.left(200).toStdString();
}

// Every case must return false and show exactly one critical box titled "Error" with the case's
// prompt prefix. llega says whether a request reached the server, and only the status 500 case
// does. The unknown authority case targets the server's port whose certificate the test authority
// doesn't vouch for, and plain http is refused before any request is sent.
TEST_F(SubirArchivoTest, FailuresAreBoxesAndFalse)
{
    const QString ruta = archivo(QStringLiteral("a.pdf"), QByteArrayLiteral("contenido"));
    const QString vacio = archivo(QStringLiteral("vacio.pdf"), QByteArray());
    const int puerto = PuertoCerrado();
    ASSERT_GT(puerto, 0);
    const QString caido =
        QStringLiteral("https://localhost:") + QString::number(puerto) + QStringLiteral("/uploadvb6.aspx");
    const QString ajeno = QStringLiteral("https://localhost:") + QString::number(server_->unknownPort()) +
                          QStringLiteral("/uploadvb6.aspx");

    const struct {
        const char* caso;
        QString url, archivo;
        QString prefijo;
        bool llega;
    } casos[] = {
        {"status 500", url(QStringLiteral("/falla500/uploadvb6.aspx")), ruta,
         QStringLiteral("Error en la subida: 500 - Error interno del servidor"), true},
        {"server down", caido, ruta, QStringLiteral("Se produjo un error: "), false},
        {"unknown authority", ajeno, ruta, QStringLiteral("Se produjo un error: "), false},
        {"missing file", url(), dir_.filePath(QStringLiteral("no.pdf")),
         QStringLiteral("Error: El archivo especificado no existe: ") +
             dir_.filePath(QStringLiteral("no.pdf")),
         false},
        {"empty file", url(), vacio, QStringLiteral("Se produjo un error: "), false},
        {"plain http refused",
         QStringLiteral("http://localhost:") + QString::number(server_->trustedPort()) +
             QStringLiteral("/uploadvb6.aspx"),
         ruta, QStringLiteral("Se produjo un error: "), false},
    };
    for (const auto& c : casos) {
        // The boxes and the request count are reset per case, so each case is judged on its own
        // prompt and requests.
        boxes_->clear();
        const qsizetype antes = server_->peticiones().size();
        EXPECT_FALSE(SubirArchivoHTTPS(c.url, c.archivo, QStringLiteral("/Clientes/C/a.pdf"))) << c.caso;
        ASSERT_EQ(boxes_->asked().size(), 1u) << c.caso;
        EXPECT_TRUE(boxes_->asked()[0].prompt.startsWith(c.prefijo))
            << c.caso << ": " << boxes_->asked()[0].prompt.toStdString();
        EXPECT_EQ(boxes_->asked()[0].title, QStringLiteral("Error")) << c.caso;
        EXPECT_EQ(boxes_->asked()[0].icon(), vb::vbCritical) << c.caso;
        EXPECT_EQ(server_->peticiones().size() - antes, c.llega ? 1 : 0) << c.caso;
    }
}

// With no CA file set, the loopback server's certificate isn't accepted, so the upload fails
// before any request reaches the server.
TEST_F(SubirArchivoTest, WithoutTheTestAuthorityTheServerIsNotTrusted)
{
    platform::SetSettingOverride(QStringLiteral("Upload/CaFile"), QString());
    const QString ruta = archivo(QStringLiteral("a.pdf"), QByteArrayLiteral("contenido"));
    EXPECT_FALSE(SubirArchivoHTTPS(url(), ruta, QStringLiteral("/Clientes/C/a.pdf")));
    ASSERT_EQ(boxes_->asked().size(), 1u);
    EXPECT_TRUE(boxes_->asked()[0].prompt.startsWith(QStringLiteral("Se produjo un error: ")));
    EXPECT_TRUE(nuevas().isEmpty());
}

}  // namespace
