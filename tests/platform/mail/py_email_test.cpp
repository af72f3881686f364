// The mail component against a real SMTP server on loopback (aiosmtpd) with a test authority.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QTcpServer>
#include <QTemporaryDir>

#include "platform/mail/mail_message.h"
#include "platform/mail/py_email.h"
#include "platform/runtime/settings.h"
#include "support/loopback_server_test.h"
#include "support/loopback_smtp_server.h"
#include "support/qstring_printer.h"
#include "support/test_support.h"

using namespace mail;

namespace {

using testing_support::WriteFile;

// `Connect` is static yet reads `server_`, so the loopback server is a static member of the
// fixture that its tests share.
class PyEmailTest : public LoopbackServerTest<LoopbackSmtpServer> {
protected:
    void SetUp() override
    {
        LoopbackServerTest::SetUp();
        // When the base fixture failed to start the server, the server calls below are skipped.
        if (HasFatalFailure()) return;
        // Cleared again in `TearDown`, so a setting one test overrides never reaches the next.
        platform::ClearSettingOverrides();
        server_->UseForMail();
    }
    void TearDown() override { platform::ClearSettingOverrides(); }

    // The default password is the one the loopback server accepts; tests pass another to see a
    // refused log-in.
    static bool Connect(PyEmail& m, int port,
                        const QString& password = QString::fromLatin1(LoopbackSmtpServer::kPassword))
    {
        return m.Conectar(server_->host(), QString::fromLatin1(LoopbackSmtpServer::kUser), password, port);
    }

    QTemporaryDir dir_;
};

TEST_F(PyEmailTest, LetterWithPdfArrivesWithHeadersBodiesAndAttachment)
{
    // The attachment is compared by SHA-256 on the server side, so any change to its bytes in
    // transit fails the test.
    const QByteArray pdf = "%PDF-1.4\n" + QByteArray(20000, 'x') + "\n%%EOF\n";
    // The non-ASCII file name must arrive unchanged as the attachment's `filename`.
    const QString pdfPath = WriteFile(dir_.filePath(QStringLiteral("Resumen de cuenta ñandú.pdf")), pdf);
    // The same letter goes through the implicit-TLS listener and the STARTTLS one. `before` makes
    // each pass look at exactly one new message.
    for (int port : {server_->implicitTlsPort(), server_->startTlsPort()}) {
        const qsizetype before = server_->messages().size();
        PyEmail m;
        ASSERT_TRUE(Connect(m, port)) << m.Err().Description.toStdString() << m.UltimoDetalle().toStdString();
        ASSERT_TRUE(m.Crear());
        m.Remitente(QString::fromLatin1(LoopbackSmtpServer::kUser));
        m.ResponderA(QStringLiteral("cobranzas@empresa.test"));
        ASSERT_TRUE(m.AgregarDestinatario(QStringLiteral("cliente@ejemplo.test")));
        // The en dash and the accented letters must survive header encoding; the server reports
        // the decoded subject.
        m.Motivo(QStringLiteral("Saldo pendiente de la cuenta 1024 – Señor Núñez"));
        m.MensajeTexto(QStringLiteral("Estimado cliente:\r\nSu saldo es $ 1.234,56.\r\n.\r\nSaludos"));
        m.MensajeHTML(QStringLiteral("<HTML><BODY>Estimado cliente:<BR>\r\nSu saldo & más</BODY></HTML>"));
        ASSERT_TRUE(m.Adjuntar(pdfPath));
        ASSERT_TRUE(m.Enviar()) << m.UltimoDetalle().toStdString();

        const QList<QJsonObject> all = server_->messages();
        ASSERT_EQ(all.size(), before + 1);
        const QJsonObject got = all.last();
        EXPECT_EQ(got[QStringLiteral("listener")].toString(), port == server_->implicitTlsPort()
                                                                  ? QStringLiteral("implicit")
                                                                  : QStringLiteral("starttls"));
        EXPECT_EQ(got[QStringLiteral("mail_from")].toString(),
                  QString::fromLatin1(LoopbackSmtpServer::kUser));
        EXPECT_EQ(got[QStringLiteral("rcpt_tos")].toArray().first().toString(),
                  QStringLiteral("cliente@ejemplo.test"));
        EXPECT_EQ(got[QStringLiteral("subject")].toString(),
                  QStringLiteral("Saldo pendiente de la cuenta 1024 – Señor Núñez"));
        EXPECT_EQ(got[QStringLiteral("reply_to")].toString(), QStringLiteral("cobranzas@empresa.test"));
        EXPECT_EQ(got[QStringLiteral("to")].toString(), QStringLiteral("cliente@ejemplo.test"));
        // `multipart/mixed` because the letter has an attachment; compare `multipart/alternative`
        // below, with only text and HTML bodies.
        EXPECT_EQ(got[QStringLiteral("content_type")].toString(), QStringLiteral("multipart/mixed"));
        // Lines travel ended by CR LF; the lone "." line must survive the end-of-data marker.
        EXPECT_EQ(got[QStringLiteral("text")].toString(),
                  QStringLiteral("Estimado cliente:\r\nSu saldo es $ 1.234,56.\r\n.\r\nSaludos"));
        EXPECT_EQ(got[QStringLiteral("html")].toString(),
                  QStringLiteral("<HTML><BODY>Estimado cliente:<BR>\r\nSu saldo & más</BODY></HTML>"));
        const QJsonArray atts = got[QStringLiteral("attachments")].toArray();
        ASSERT_EQ(atts.size(), 1);
        const QJsonObject a = atts.first().toObject();
        EXPECT_EQ(a[QStringLiteral("filename")].toString(), QStringLiteral("Resumen de cuenta ñandú.pdf"));
        EXPECT_EQ(a[QStringLiteral("content_type")].toString(), QStringLiteral("application/pdf"));
        EXPECT_EQ(a[QStringLiteral("sha256")].toString(),
                  QString::fromLatin1(QCryptographicHash::hash(pdf, QCryptographicHash::Sha256).toHex()));
    }
}

// The loopback server refuses the addresses beginning with "rechazado" that this file uses.
TEST_F(PyEmailTest, OneRefusedRecipientAmongSeveralDoesNotStopTheOthers)
{
    PyEmail m;
    ASSERT_TRUE(Connect(m, server_->startTlsPort()));
    m.Crear();
    m.Remitente(QString::fromLatin1(LoopbackSmtpServer::kUser));
    ASSERT_TRUE(m.AgregarDestinatario(QStringLiteral("rechazado@ejemplo.test")));
    ASSERT_TRUE(m.AgregarDestinatario(QStringLiteral("Cliente Uno <uno@ejemplo.test>")));
    m.Motivo(QStringLiteral("Aviso"));
    m.MensajeTexto(QStringLiteral("x"));
    m.MensajeHTML(QStringLiteral("<p>x</p>"));
    // A send with at least one accepted recipient reports success. The refused addresses are kept
    // in `Rechazados`.
    ASSERT_TRUE(m.Enviar()) << m.UltimoDetalle().toStdString();
    EXPECT_EQ(m.Rechazados(), QStringList{QStringLiteral("rechazado@ejemplo.test")});
    const QJsonObject got = server_->messages().last();
    // The envelope holds only the accepted address, without its display name.
    EXPECT_EQ(got[QStringLiteral("rcpt_tos")].toArray(), QJsonArray{QStringLiteral("uno@ejemplo.test")});
    EXPECT_EQ(got[QStringLiteral("content_type")].toString(), QStringLiteral("multipart/alternative"));

    // Refused alone, nothing is sent and nothing is raised: the caller's failure routine reports it.
    m.Crear();
    m.Remitente(QString::fromLatin1(LoopbackSmtpServer::kUser));
    m.AgregarDestinatario(QStringLiteral("rechazado2@ejemplo.test"));
    EXPECT_FALSE(m.Enviar());
    EXPECT_FALSE(m.Err().isError());
    // The server's reply code reaches `UltimoDetalle`, even though `Err` stays clear.
    EXPECT_TRUE(m.UltimoDetalle().contains(QStringLiteral("550"))) << m.UltimoDetalle().toStdString();
}

TEST_F(PyEmailTest, WrongPasswordIsARefusedLogInWithoutError)
{
    PyEmail m;
    // A refused log-in returns false but is not an error of the component.
    EXPECT_FALSE(Connect(m, server_->startTlsPort(), QStringLiteral("otra clave")));
    EXPECT_FALSE(m.Err().isError()) << m.Err().Description.toStdString();
    // The password the server refused must not appear in the detail text.
    EXPECT_FALSE(m.UltimoDetalle().contains(QStringLiteral("otra clave")));
    // The same component, after a refused log-in, tries the implicit-TLS port and is refused the
    // same way.
    EXPECT_FALSE(Connect(m, server_->implicitTlsPort(), QStringLiteral("otra clave")));
    EXPECT_FALSE(m.Err().isError());
}

TEST_F(PyEmailTest, UnsafeOrUnreachableServersRaiseTheirErrors)
{
    // A port that was just free: nobody listens there.
    QTcpServer probe;
    // Binding and then closing gives a port that was free a moment ago, for the "server down"
    // case.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const int closedPort = probe.serverPort();
    probe.close();

    // Each case pairs a target with the error number `Conectar` must set. A certificate for
    // another host, and a server that offers no STARTTLS, both give `kConexionInsegura`, so there
    // is no fallback to plain text. An empty host, or one holding a path, gives `kFaltanDatos`.
    const struct {
        const char* name;
        QString host;
        int port;
        qint64 number;
    } cases[] = {
        {"certificate for another host", server_->host(), server_->wrongHostPort(),
         PyEmail::kConexionInsegura},
        {"no STARTTLS offered", server_->host(), server_->plainPort(), PyEmail::kConexionInsegura},
        {"server down", server_->host(), closedPort, PyEmail::kSinConexion},
        {"no server", QString(), 25, PyEmail::kFaltanDatos},
        {"server text with a path", QStringLiteral("localhost/x"), 25, PyEmail::kFaltanDatos},
    };
    for (const auto& c : cases) {
        PyEmail m;
        EXPECT_FALSE(m.Conectar(c.host, QString::fromLatin1(LoopbackSmtpServer::kUser),
                                QString::fromLatin1(LoopbackSmtpServer::kPassword), c.port))
            << c.name;
        EXPECT_EQ(m.Err().Number, c.number) << c.name << ": " << m.Err().Description.toStdString();
        EXPECT_FALSE(m.Err().Description.isEmpty()) << c.name;
        // Without a connection there is nothing to send on.
        m.Crear();
        m.AgregarDestinatario(QStringLiteral("a@b.test"));
        EXPECT_FALSE(m.Enviar()) << c.name;
    }
    // The password never went over a link without encryption.
    for (const QString& line : server_->authLog())
        EXPECT_TRUE(line.contains(QStringLiteral("tls=1"))) << line.toStdString();
    // `authLog` holds every log-in the shared server has seen, so the check covers the insecure
    // cases above as well.
    for (const QString& line : server_->authLog()) EXPECT_FALSE(line.startsWith(QStringLiteral("plain")));
}

TEST_F(PyEmailTest, AnAuthorityOutsideTheTrustedOnesIsRefused)
{
    // An empty CA file leaves the test authority untrusted, so verifying the server's certificate
    // fails.
    platform::SetSettingOverride(QStringLiteral("Mail/CaFile"), QString());
    PyEmail m;
    EXPECT_FALSE(Connect(m, server_->implicitTlsPort()));
    EXPECT_EQ(m.Err().Number, PyEmail::kConexionInsegura);
}

TEST_F(PyEmailTest, AServerThatNeverAnswersTimesOut)
{
    QTcpServer silent;  // the kernel completes the connection; nobody ever greets
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    // Both limits are set to 1 s so the test ends quickly: the connect step succeeds and the wait
    // for the greeting runs out.
    platform::SetSettingOverride(QStringLiteral("Mail/ConnectTimeoutSeconds"), QStringLiteral("1"));
    platform::SetSettingOverride(QStringLiteral("Mail/TimeoutSeconds"), QStringLiteral("1"));
    PyEmail m;
    EXPECT_FALSE(m.Conectar(QStringLiteral("127.0.0.1"), QStringLiteral("u"), QStringLiteral("p"),
                            silent.serverPort()));
    EXPECT_EQ(m.Err().Number, PyEmail::kSinConexion) << m.Err().Description.toStdString();
}

// A letter run sends every message through one component: one log-in for all of them, each
// message a transaction of its own; a failed message drops the link and the next one logs in anew.
TEST_F(PyEmailTest, MessagesOfOneComponentShareItsSession)
{
    for (int port : {server_->startTlsPort(), server_->implicitTlsPort()}) {
        const qsizetype loginsBefore = server_->authLog().size();
        const qsizetype before = server_->messages().size();
        PyEmail m;
        // Each message calls `Connect` again. While the session is alive that call reuses it,
        // which is what the log-in count checks.
        const auto send = [&](const QString& to) {
            EXPECT_TRUE(Connect(m, port)) << m.Err().Description.toStdString();
            m.Crear();
            m.Remitente(QString::fromLatin1(LoopbackSmtpServer::kUser));
            m.AgregarDestinatario(to);
            m.Motivo(QStringLiteral("Saldo"));
            m.MensajeTexto(to);
            return m.Enviar();
        };
        EXPECT_TRUE(send(QStringLiteral("uno@ejemplo.test")));
        EXPECT_TRUE(send(QStringLiteral("dos@ejemplo.test")));
        EXPECT_TRUE(send(QStringLiteral("tres@ejemplo.test")));
        // Three messages, one log-in.
        EXPECT_EQ(server_->authLog().size(), loginsBefore + 1);
        // The loopback server drops the link after the body for this recipient, so this send
        // fails.
        EXPECT_FALSE(send(QStringLiteral("cortar@ejemplo.test")));
        EXPECT_TRUE(send(QStringLiteral("cuatro@ejemplo.test")));
        // The send after the dropped link logged in again: two log-ins in all.
        EXPECT_EQ(server_->authLog().size(), loginsBefore + 2);
        // `mid(before)` keeps this pass's messages only. The dropped message was never stored, so
        // there are four.
        const QList<QJsonObject> got = server_->messages().mid(before);
        ASSERT_EQ(got.size(), 4);
        QStringList texts;
        for (const QJsonObject& o : got) texts << o[QStringLiteral("text")].toString();
        EXPECT_EQ(texts,
                  (QStringList{QStringLiteral("uno@ejemplo.test"), QStringLiteral("dos@ejemplo.test"),
                               QStringLiteral("tres@ejemplo.test"), QStringLiteral("cuatro@ejemplo.test")}));
    }
}

// A server that takes the message and never answers costs the message's limit once, not once for
// the answer and again for the closing QUIT; the log-in time counts within that limit.
TEST_F(PyEmailTest, AStalledServerCostsTheLimitOnce)
{
    const int limit = 3;
    platform::SetSettingOverride(QStringLiteral("Mail/TimeoutSeconds"), QString::number(limit));
    PyEmail m;
    QElapsedTimer clock;
    clock.start();
    // The clock starts before the log-in, so log-in time counts toward the measured total.
    ASSERT_TRUE(Connect(m, server_->startTlsPort()));
    m.Crear();
    m.Remitente(QString::fromLatin1(LoopbackSmtpServer::kUser));
    // The loopback server stalls after the body for this recipient.
    m.AgregarDestinatario(QStringLiteral("demorar@ejemplo.test"));
    m.Motivo(QStringLiteral("Saldo"));
    m.MensajeTexto(QStringLiteral("x"));
    EXPECT_FALSE(m.Enviar());
    const qint64 ms = clock.elapsed();
    EXPECT_FALSE(m.Err().isError());  // a mail that did not go, for the caller's failure routine
    // With `limit` 3 the wait must be at least 2000 ms and, below, under 6000 ms. The lower bound
    // leaves a second of slack.
    EXPECT_GE(ms, (limit - 1) * 1000);
    // Paying the limit a second time (for the QUIT) would take at least twice the limit; a slow
    // loaded machine adds to the one wait but cannot make it look like two.
    EXPECT_LT(ms, 2 * limit * 1000) << "the stalled server cost " << ms << " ms";
    // The next message of the component is not held up by the stalled one.
    platform::SetSettingOverride(QStringLiteral("Mail/TimeoutSeconds"), QStringLiteral("60"));
    ASSERT_TRUE(Connect(m, server_->startTlsPort()));
    m.Crear();
    m.Remitente(QString::fromLatin1(LoopbackSmtpServer::kUser));
    m.AgregarDestinatario(QStringLiteral("despues@ejemplo.test"));
    m.MensajeTexto(QStringLiteral("y"));
    EXPECT_TRUE(m.Enviar()) << m.UltimoDetalle().toStdString();
}

// What the server told about a mail that did not go, in words: the cause the send log and the
// error log carry after the system's own text.
TEST_F(PyEmailTest, FailuresSayTheirCause)
{
    // 2 s, so the stall case ends soon and its detail reads "en 2 s".
    platform::SetSettingOverride(QStringLiteral("Mail/TimeoutSeconds"), QStringLiteral("2"));
    const struct {
        const char* caso;
        QStringList para;
        bool enviado;
        // Compared whole with `EXPECT_EQ`, so the whole text must match.
        QString detalle;  // what UltimoDetalle() starts with
        QStringList rechazados;
    } casos[] = {
        {"link dropped after the body",
         {QStringLiteral("cortar@ejemplo.test")},
         false,
         QStringLiteral("el servidor cerr\u00F3 la conexi\u00F3n"),
         {}},
        {"server stalls on the body",
         {QStringLiteral("demorar@ejemplo.test")},
         false,
         QStringLiteral("el servidor no respondi\u00F3 en 2 s"),
         {}},
        {"every recipient refused",
         {QStringLiteral("rechazado1@ejemplo.test"), QStringLiteral("rechazado2@ejemplo.test")},
         false,
         QStringLiteral("el servidor rechaz\u00F3 a rechazado1@ejemplo.test (550 5.1.1 Destinatario "
                        "desconocido), rechazado2@ejemplo.test (550 5.1.1 Destinatario desconocido)"),
         {QStringLiteral("rechazado1@ejemplo.test"), QStringLiteral("rechazado2@ejemplo.test")}},
        {"one of two refused",
         {QStringLiteral("uno@ejemplo.test"), QStringLiteral("rechazado@ejemplo.test")},
         true,
         QString(),
         {QStringLiteral("rechazado@ejemplo.test")}},
    };
    for (const auto& c : casos) {
        PyEmail m;
        ASSERT_TRUE(Connect(m, server_->startTlsPort())) << c.caso;
        m.Crear();
        m.Remitente(QString::fromLatin1(LoopbackSmtpServer::kUser));
        for (const QString& p : c.para) ASSERT_TRUE(m.AgregarDestinatario(p)) << c.caso;
        m.MensajeTexto(QStringLiteral("x"));
        EXPECT_EQ(m.Enviar(), c.enviado) << c.caso;
        EXPECT_FALSE(m.Err().isError()) << c.caso;
        EXPECT_EQ(m.UltimoDetalle(), c.detalle) << c.caso;
        EXPECT_EQ(m.Rechazados(), c.rechazados) << c.caso;
    }
    PyEmail m;
    ASSERT_TRUE(Connect(m, server_->startTlsPort()));
    m.Crear();
    m.Remitente(QString::fromLatin1(LoopbackSmtpServer::kUser));
    m.AgregarDestinatario(QStringLiteral("uno@ejemplo.test"));
    m.AgregarDestinatario(QStringLiteral("rechazado@ejemplo.test"));
    ASSERT_TRUE(m.Enviar());
    EXPECT_EQ(m.DetalleRechazos(),
              QStringLiteral("rechazado@ejemplo.test (550 5.1.1 Destinatario desconocido)"));

    // A server nobody answers on: the time it was given.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    platform::SetSettingOverride(QStringLiteral("Mail/ConnectTimeoutSeconds"), QStringLiteral("1"));
    platform::SetSettingOverride(QStringLiteral("Mail/TimeoutSeconds"), QStringLiteral("1"));
    // A fresh component after the 1 s overrides: its detail names the limit it was given.
    PyEmail mudo;
    EXPECT_FALSE(mudo.Conectar(QStringLiteral("127.0.0.1"), QStringLiteral("u"), QStringLiteral("p"),
                               silent.serverPort()));
    EXPECT_EQ(mudo.UltimoDetalle(), QStringLiteral("el servidor no respondi\u00F3 en 1 s"));
}

// One reading of an address gives the envelope and the To header: the header never names an
// address the mail does not go to, and a text that would make them differ is no address.
TEST_F(PyEmailTest, ToHeaderNamesExactlyTheEnvelopesRecipients)
{
    const struct {
        const char* texto;
        bool aceptada;
    } casos[] = {
        {"evil@evil.test, <ok@ejemplo.test>", false},
        {"evil@evil.test <ok@ejemplo.test>", false},
        {"\"evil@evil.test\" <ok@ejemplo.test>", false},
        {"ok@ejemplo.test, evil@evil.test", false},
        {"ok@ejemplo.test;evil@evil.test", false},
        {"a,b@ejemplo.test", false},
        {"<ok@ejemplo.test> evil@evil.test", false},
        {"ok@ejemplo.test\r\nevil@evil.test", false},
        {"Cliente <a@ejemplo.test", false},
        {"ok@ejemplo.test", true},
        {"<ok@ejemplo.test>", true},
        {"Cliente Uno <uno@ejemplo.test>", true},
        {"\"P\u00E9rez, Juan\" <jp@ejemplo.test>", true},
        {"O'Brien (cobranzas) <ob@ejemplo.test>", true},
        {"\"Comillas \\\" y barra \\\\\" <cb@ejemplo.test>", true},
    };
    for (const auto& c : casos) {
        const QString texto = QString::fromUtf8(c.texto);
        PyEmail m;
        ASSERT_TRUE(Connect(m, server_->startTlsPort()));
        m.Crear();
        m.Remitente(QString::fromLatin1(LoopbackSmtpServer::kUser));
        EXPECT_EQ(m.AgregarDestinatario(texto), c.aceptada) << c.texto;
        if (!c.aceptada) continue;
        // A second recipient checks that the To header and the envelope both list two addresses in
        // the same order.
        m.AgregarDestinatario(QStringLiteral("otro@ejemplo.test"));
        m.MensajeTexto(QStringLiteral("x"));
        const qsizetype antes = server_->messages().size();
        ASSERT_TRUE(m.Enviar()) << c.texto << m.UltimoDetalle().toStdString();
        ASSERT_EQ(server_->messages().size(), antes + 1);
        const QJsonObject got = server_->messages().last();
        // `to_addresses` is the server's own parse of the To header.
        EXPECT_EQ(got[QStringLiteral("to_addresses")].toArray(), got[QStringLiteral("rcpt_tos")].toArray())
            << c.texto << " To: " << got[QStringLiteral("to")].toString().toStdString();
        EXPECT_EQ(got[QStringLiteral("rcpt_tos")].toArray().size(), 2) << c.texto;
    }
}

// No control character reaches a header: the subject, the sender's and reply names, the file
// names. Line breaks and tabs become blanks; NUL and the others go.
TEST_F(PyEmailTest, HeadersCarryNoControlCharacters)
{
    QTemporaryDir dir;
    const QString archivo = WriteFile(dir.filePath(QStringLiteral("carta.pdf")), "%PDF-1.4 x");
    // Holds NUL, U+0001, CR LF followed by a fake Bcc line, a tab and DEL. The expected subject
    // shows NUL, U+0001 and DEL dropped, the CR LF pair ending as one blank, and the tab as a
    // blank.
    const QString asunto =
        QStringLiteral("Saldo") + QChar(0) + QStringLiteral(" de\x01 cuenta\r\nBcc: espia@x.test\tfin\x7f");
    PyEmail m;
    ASSERT_TRUE(Connect(m, server_->startTlsPort()));
    m.Crear();
    m.Remitente(QString::fromLatin1(LoopbackSmtpServer::kUser));
    m.ResponderA(QStringLiteral("Cobranzas <cobranzas@empresa.test>"));
    ASSERT_TRUE(m.AgregarDestinatario(QStringLiteral("cliente@ejemplo.test")));
    m.Motivo(asunto);
    m.MensajeTexto(QStringLiteral("x"));
    ASSERT_TRUE(m.Adjuntar(archivo));
    ASSERT_TRUE(m.Enviar()) << m.UltimoDetalle().toStdString();
    const QJsonObject got = server_->messages().last();
    EXPECT_EQ(got[QStringLiteral("subject")].toString(),
              QStringLiteral("Saldo de cuenta Bcc: espia@x.test fin"));
    // The "Bcc:" text in the subject added no recipient.
    EXPECT_EQ(got[QStringLiteral("rcpt_tos")].toArray(), QJsonArray{QStringLiteral("cliente@ejemplo.test")});
    const QString cabeceras = got[QStringLiteral("raw_headers")].toString();
    for (const QChar c : cabeceras)
        EXPECT_TRUE(c.unicode() >= 0x20 || c == u'\r' || c == u'\n') << int(c.unicode());
    EXPECT_FALSE(cabeceras.contains(QStringLiteral("\nBcc"), Qt::CaseInsensitive));

    // Each header value on its own: the encoded words decode to no control character either.
    const QString ctrl = QStringLiteral("Se\u00F1or") + QChar(0) + QStringLiteral("\x01\x1f\u2028x");
    for (const QByteArray& h : {EncodeHeaderText(ctrl), EncodeHeaderText(QStringLiteral("a\x02") + QChar(0)),
                                FormatAddress({ctrl, QStringLiteral("a@b.test"), true})}) {
        for (const char b : h) EXPECT_TRUE(uchar(b) >= 0x20 || b == '\r' || b == '\n') << h.constData();
        // Decodes the base64 payload after "?B?" up to the next '?', so a NUL hidden inside an
        // encoded word is caught too.
        EXPECT_FALSE(QByteArray::fromBase64(h.mid(h.indexOf("?B?") + 3).split('?').first()).contains('\0'))
            << h.constData();
    }
    EXPECT_EQ(HeaderSafeText(ctrl), QStringLiteral("Se\u00F1or x"));
}

// A sender or reply-to address with a control character is not cleaned into something else (a line
// break would make "a@x Bcc: b@y" two addresses to a mail reader): nothing is sent, and the
// detail names the address, with its characters shown, and what they are.
TEST_F(PyEmailTest, AnAddressWithAControlCharacterSendsNothingAndSaysWhy)
{
    const struct {
        QString remitente, responderA, detalle;
    } casos[] = {
        {QString::fromLatin1(LoopbackSmtpServer::kUser), QStringLiteral("a@x.test\r\nBcc: espia@otro.test"),
         QStringLiteral(
             "la direcci\u00F3n de respuesta (Responder a) \"a@x.test<CR><LF>Bcc: espia@otro.test\" "
             "tiene caracteres de control (CR, LF)")},
        {QString::fromLatin1(LoopbackSmtpServer::kUser),
         QStringLiteral("Cobranzas") + QChar(0) + QStringLiteral("\x1b <cobranzas@empresa.test>"),
         QStringLiteral("la direcci\u00F3n de respuesta (Responder a) \"Cobranzas<U+0000><U+001B> "
                        "<cobranzas@empresa.test>\" tiene caracteres de control (U+0000, U+001B)")},
        {QString::fromLatin1(LoopbackSmtpServer::kUser) + QStringLiteral("\n"), QStringLiteral("a@x.test"),
         QStringLiteral("la direcci\u00F3n del remitente \"") +
             QString::fromLatin1(LoopbackSmtpServer::kUser) +
             QStringLiteral("<LF>\" tiene caracteres de control (LF)")},
    };
    // One connected component serves every case, so a refused message must not spoil the session.
    PyEmail m;
    ASSERT_TRUE(Connect(m, server_->startTlsPort()));
    const qsizetype antes = server_->messages().size();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.detalle.toStdString());
        m.Crear();
        m.Remitente(c.remitente);
        m.ResponderA(c.responderA);
        ASSERT_TRUE(m.AgregarDestinatario(QStringLiteral("cliente@ejemplo.test")));
        m.Motivo(QStringLiteral("Saldo"));
        m.MensajeTexto(QStringLiteral("x"));
        EXPECT_FALSE(m.Enviar());
        EXPECT_FALSE(m.Err().isError());
        EXPECT_EQ(m.UltimoDetalle(), c.detalle);
    }
    // No case reached the server.
    EXPECT_EQ(server_->messages().size(), antes);
    // The same component still sends a message whose addresses are clean.
    m.Crear();
    m.Remitente(QString::fromLatin1(LoopbackSmtpServer::kUser));
    m.ResponderA(QStringLiteral("a@x.test"));
    ASSERT_TRUE(m.AgregarDestinatario(QStringLiteral("cliente@ejemplo.test")));
    m.Motivo(QStringLiteral("Saldo"));
    m.MensajeTexto(QStringLiteral("x"));
    EXPECT_TRUE(m.Enviar()) << m.UltimoDetalle().toStdString();
    EXPECT_EQ(server_->messages().size(), antes + 1);
}

TEST(PyEmailLocal, ALibraryThatCannotBeLoadedGivesNoComponent)
{
    // A loader that fails makes `CrearPyEmail` give no component. The empty function set
    // afterwards makes `CrearPyEmail` give one again.
    SetCargadorBiblioteca([] { return false; });
    EXPECT_FALSE(CrearPyEmail());
    SetCargadorBiblioteca({});
    EXPECT_TRUE(CrearPyEmail());
}

TEST(PyEmailLocal, RecipientAndAttachmentChecks)
{
    // Never connected: these address and file checks need no server.
    PyEmail m;
    m.Crear();
    const struct {
        const char* address;
        bool accepted;
    } cases[] = {
        {"", false},
        {"   ", false},
        {"sin-arroba.test", false},
        {"dos@@b.test", false},
        {"con blanco@b.test", false},
        {"a@b.test\r\nRCPT TO:<otro@c.test>", false},
        {"cliente@ejemplo.test", true},
        {" cliente@ejemplo.test ", true},
        {"Cliente <cliente@ejemplo.test>", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m.AgregarDestinatario(QString::fromUtf8(c.address)), c.accepted) << c.address;
    QTemporaryDir dir;
    EXPECT_FALSE(m.Adjuntar(dir.filePath(QStringLiteral("no_existe.pdf"))));
    // A directory and an empty path are refused like a missing file.
    EXPECT_FALSE(m.Adjuntar(dir.path()));
    EXPECT_FALSE(m.Adjuntar(QString()));
    EXPECT_TRUE(m.Adjuntar(WriteFile(dir.filePath(QStringLiteral("a.pdf")), "x")));
}

TEST(MailMessage, HeaderValuesCannotStartHeadersOfTheirOwn)
{
    for (const QString& s : {QStringLiteral("Saldo\r\nBcc: espia@x.test"),
                             QStringLiteral("Señor\nBcc: espia@x.test"), QString(300, QChar(0x00F1))}) {
        const QByteArray encoded = mail::EncodeHeaderText(s);
        // Only folding (CR LF followed by a blank) may appear.
        EXPECT_FALSE(encoded.contains("\r\nB")) << encoded.constData();
        // Each LF belongs to a CR LF + blank fold, so no line break can start a header of its own.
        EXPECT_EQ(encoded.count('\n'), encoded.count("\r\n "));
        // Every line stays within 78 characters.
        for (const QByteArray& line : encoded.split('\n')) EXPECT_LE(line.size(), 78) << line.constData();
    }
    // Plain ASCII text passes through unencoded.
    EXPECT_EQ(mail::EncodeHeaderText(QStringLiteral("Aviso de saldo")), QByteArray("Aviso de saldo"));
}

}  // namespace
