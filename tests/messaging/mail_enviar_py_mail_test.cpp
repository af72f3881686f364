// The message form's e-mail send end to end: the form's fields through the mail component to a
// real SMTP server on loopback, the boxes and the send-log rows of each outcome.

#include <QApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLineEdit>

#include "db/db_dll.h"
#include "loopback_https_server.h"
#include "messaging/widgets/frm_enviar.h"
#include "messaging_test_support.h"
#include "platform/mail/py_email.h"
#include "platform/runtime/settings.h"
#include "support/loopback_server_test.h"
#include "support/loopback_smtp_server.h"
#include "support/qstring_printer.h"

using namespace db;
using namespace messaging;

using messaging_test::MensajeriaDbTest;

namespace {

// Each test gets a real loopback SMTP server from LoopbackServerTest and the messaging database
// from MensajeriaDbTest. SetUp then points the mail account configuration at that server.
class MailEnviarTest : public LoopbackServerTest<LoopbackSmtpServer, MensajeriaDbTest> {
protected:
    void SetUp() override
    {
        LoopbackServerTest::SetUp();
        // A fatal failure in the base SetUp means server_ cannot be used, so the mail
        // configuration below is skipped.
        if (HasFatalFailure()) return;
        // Release drops any form left by a previous test, so form() builds a new one.
        gFrmEnviar.Release();
        platform::ClearSettingOverrides();
        server_->UseForMail();
        // Server type "Otro" takes its host from eMail_OtroServer. The port starts at STARTTLS,
        // and individual tests change it through config().
        setConfig(QStringLiteral("email_server"), QStringLiteral("Otro"));
        setConfig(QStringLiteral("eMail_OtroServer"), server_->host());
        setConfig(QStringLiteral("email_usuario"), QString::fromLatin1(LoopbackSmtpServer::kUser));
        setConfig(QStringLiteral("email_password"), QString::fromLatin1(LoopbackSmtpServer::kPassword));
        setConfig(QStringLiteral("email_puerto"), QString::number(server_->startTlsPort()));
        setConfig(QStringLiteral("Nombre"), QStringLiteral("Empresa Demo SA"));
    }
    void TearDown() override
    {
        gFrmEnviar.Release();
        // Objects scheduled with deleteLater are destroyed now, so the released form is gone
        // before the database fixture is torn down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::ClearSettingOverrides();
        // An empty loader restores the default library loading after a test that replaced it.
        mail::SetCargadorBiblioteca({});
        MensajeriaDbTest::TearDown();
    }
    FrmEnviar& form() { return gFrmEnviar.get(); }
    // A configuration value set again (setConfig only adds a key).
    void config(const QString& clave, const QString& valor)
    {
        // The old row is deleted first. Otherwise setConfig would add a second row for the same
        // key.
        exec(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = ") + DB_Dll::SQLValue(clave));
        setConfig(clave, valor);
    }
    QStringList prompts() { return core_test::Prompts(*boxes_); }
    // One message of a letter run, filled as the main window fills it, then sent.
    void enviar(const QString& para, const QString& asunto, const QString& adjunto = QString())
    {
        // Field 0 ends up as the Reply-To, field 1 as the recipients, field 2 as the subject and
        // field 3 as the body, as the checks below show. Mostrar(false) then shows the form before
        // the click sends it.
        form().MostrarAntes = true;
        form().Cuenta = QStringLiteral("000123");
        form().setTexto(0, QStringLiteral("cobranzas@empresa.test"));
        form().setTexto(1, para);
        form().setTexto(2, asunto);
        form().setTexto(
            3, QStringLiteral("Estimado Se\u00F1or P\u00C9rez:\nSu saldo es de $ 1.500,00.\nSaludos"));
        form().txtAttach()->setText(adjunto);
        form().Mostrar(false);
        form().cmdSend_Click();
    }

    QTemporaryDir dir_;
};

TEST_F(MailEnviarTest, LetterWithPdfArrivesAndIsLoggedOk)
{
    // The content looks like a PDF and is about 5 KB. The SHA-256 comparison below proves the
    // bytes arrived intact.
    const QByteArray pdf = "%PDF-1.4\n" + QByteArray(5000, 'p') + "\n%%EOF\n";
    const QString ruta = testing_support::WriteFile(dir_.filePath(QStringLiteral("Saldo 000123.pdf")), pdf);
    // The same letter goes once over STARTTLS and once over implicit TLS, so the log must end with
    // two identical OK rows.
    for (int puerto : {server_->startTlsPort(), server_->implicitTlsPort()}) {
        config(QStringLiteral("email_puerto"), QString::number(puerto));
        const qsizetype antes = server_->messages().size();
        enviar(QStringLiteral("cliente@ejemplo.test"), QStringLiteral("SALDO DE CUENTA CORRIENTE"), ruta);
        ASSERT_EQ(server_->messages().size(), antes + 1) << prompts().join('|').toStdString();
        const QJsonObject m = server_->messages().last();
        // The subject typed as "SALDO DE CUENTA CORRIENTE" arrives as "Saldo de cuenta corriente",
        // while the log row below keeps the upper case as typed.
        EXPECT_EQ(m[QStringLiteral("subject")].toString(), QStringLiteral("Saldo de cuenta corriente"));
        // The SMTP sender is the account user. The typed sender address travels only as Reply-To.
        EXPECT_EQ(m[QStringLiteral("from")].toString(), QString::fromLatin1(LoopbackSmtpServer::kUser));
        EXPECT_EQ(m[QStringLiteral("reply_to")].toString(), QStringLiteral("cobranzas@empresa.test"));
        EXPECT_EQ(m[QStringLiteral("to")].toString(), QStringLiteral("cliente@ejemplo.test"));
        // The plain body as typed; the HTML body with its accented vowels made plain.
        EXPECT_EQ(m[QStringLiteral("text")].toString(),
                  QStringLiteral("Estimado Se\u00F1or P\u00C9rez:\r\nSu saldo es de $ 1.500,00.\r\nSaludos"));
        EXPECT_EQ(m[QStringLiteral("html")].toString(),
                  QStringLiteral("<HTML><BODY>Estimado Se\u00F1or Perez:<BR>\r\nSu saldo es de $ "
                                 "1.500,00.<BR>\r\nSaludos</BODY></HTML>"));
        const QJsonArray adjuntos = m[QStringLiteral("attachments")].toArray();
        ASSERT_EQ(adjuntos.size(), 1);
        EXPECT_EQ(adjuntos[0].toObject()[QStringLiteral("filename")].toString(),
                  QStringLiteral("Saldo 000123.pdf"));
        EXPECT_EQ(adjuntos[0].toObject()[QStringLiteral("sha256")].toString(),
                  QString::fromLatin1(QCryptographicHash::hash(pdf, QCryptographicHash::Sha256).toHex()));
        EXPECT_FALSE(form().Cargado());  // a completed send closes the form
        EXPECT_TRUE(form().pSalir);
    }
    // In the returned text, rows are joined with ";" and columns with "|", so this is two rows,
    // one for each port.
    EXPECT_EQ(log(QStringLiteral("Para, Asunto, Adjunto, Status, Cuenta, CuentaEmail")),
              QStringLiteral("cliente@ejemplo.test|SALDO DE CUENTA CORRIENTE|") + ruta +
                  QStringLiteral("|OK|000123|") + QString::fromLatin1(LoopbackSmtpServer::kUser) +
                  QStringLiteral(";cliente@ejemplo.test|SALDO DE ") + QStringLiteral("CUENTA CORRIENTE|") +
                  ruta + QStringLiteral("|OK|000123|") + QString::fromLatin1(LoopbackSmtpServer::kUser));
    // The body was kept as the user's last message.
    EXPECT_EQ(
        rows(QStringLiteral("select VALORAUX from TA_CONFIGURACION where CLAVE like 'UM\\_%' escape '\\'")),
        QStringLiteral("Estimado Se\u00F1or P\u00C9rez:\nSu saldo es de $ 1.500,00.\nSaludos"));
}

TEST_F(MailEnviarTest, WrongPasswordShowsTheLogInBoxAndLogsTheFailure)
{
    config(QStringLiteral("email_password"), QStringLiteral("otra"));
    enviar(QStringLiteral("cliente@ejemplo.test"), QStringLiteral("Saldo"));
    ASSERT_FALSE(prompts().isEmpty());
    // The box text starts with the system's message followed by CRLF, and the server's 535 answer
    // goes after it.
    EXPECT_TRUE(prompts().last().startsWith(
        QStringLiteral("No se ha podido autenticar en el server SMTP con los parametros indicados\r\n")));
    // The server's answer follows the system's text.
    EXPECT_EQ(log(QStringLiteral("Status")),
              QStringLiteral(
                  "ERROR AL ENVIAR: No se ha podido autenticar en el server SMTP con los parametros "
                  "indicados (el servidor respondi\u00F3 535 5.7.8 Authentication credentials invalid)"));
    EXPECT_TRUE(form().Cargado());  // left open for the user to correct the account
}

TEST_F(MailEnviarTest, ServerDownOrUnsafeShowsItsBoxAndLogsTheFailure)
{
    // Port 1 on loopback is assumed to be closed, which gives the no-connection path.
    const int cerrado = 1;  // nothing listens on loopback there
    const struct {
        int puerto;
        const char* titulo;
        const char* texto;
    } casos[] = {
        {cerrado, "Error al enviar correo", " No hay conexi\u00F3n a internet. Proceso cancelado."},
        {server_->plainPort(), " No se envi\u00F3 el correo. ", nullptr},
        {server_->wrongHostPort(), " No se envi\u00F3 el correo. ", nullptr},
    };
    // Each case must add exactly one ERROR row, so the expected count goes 1, 2, 3.
    int filas = 0;
    for (const auto& c : casos) {
        config(QStringLiteral("email_puerto"), QString::number(c.puerto));
        enviar(QStringLiteral("cliente@ejemplo.test"), QStringLiteral("Saldo"));
        ASSERT_FALSE(boxes_->asked().empty());
        // A null text means only the title is checked. The two TLS cases share the "No se envió el
        // correo" title.
        EXPECT_EQ(boxes_->asked().back().title, QString::fromUtf8(c.titulo));
        if (c.texto) {
            EXPECT_TRUE(prompts().last().startsWith(QString::fromUtf8(c.texto)))
                << prompts().last().toStdString();
        }
        EXPECT_TRUE(form().Cargado());
        EXPECT_EQ(
            rows(QStringLiteral("select count(*) from MA_EMAILMOV where Status like 'ERROR AL ENVIAR: %'")),
            QString::number(++filas));
        // These failures leave the form open, so it is released to give the next case a fresh one.
        gFrmEnviar.Release();
    }
    // This check runs after all three cases, so the auth log of every port is covered.
    for (const QString& l : server_->authLog())
        EXPECT_FALSE(l.startsWith(QStringLiteral("plain"))) << l.toStdString();
}

TEST_F(MailEnviarTest, AFailedCustomerIsOneRowAndTheNextGoesOnAFreshConnection)
{
    const qsizetype antes = server_->messages().size();
    // Refused by the server: the failure routine, one row, the form closes and the run goes on.
    enviar(QStringLiteral("rechazado@ejemplo.test"), QStringLiteral("Saldo"));
    EXPECT_FALSE(form().Cargado());
    // In a list where one address is refused, the message still reaches the other address. The
    // trailing ";" adds nobody.
    enviar(QStringLiteral("otro@ejemplo.test;rechazado@ejemplo.test;"), QStringLiteral("Saldo"));
    EXPECT_FALSE(form().Cargado());
    ASSERT_EQ(server_->messages().size(), antes + 1);
    EXPECT_EQ(server_->messages().last()[QStringLiteral("rcpt_tos")].toArray(),
              QJsonArray{QStringLiteral("otro@ejemplo.test")});

    // A server that drops the link in the middle of a mail fails that customer only.
    enviar(QStringLiteral("cortar@ejemplo.test"), QStringLiteral("Saldo"));
    EXPECT_FALSE(form().Cargado());
    enviar(QStringLiteral("siguiente@ejemplo.test"), QStringLiteral("Saldo"));
    EXPECT_FALSE(form().Cargado());
    // The four sends above write four rows, so "id > 3" picks the row of the fourth send. That row
    // must be OK, so a fresh connection worked.
    EXPECT_EQ(rows(QStringLiteral("select Para, Status from MA_EMAILMOV where id > 3 order by id")),
              QStringLiteral("siguiente@ejemplo.test|OK"));
    // Two messages arrived in total, one to "otro" and one to "siguiente".
    EXPECT_EQ(server_->messages().size(), antes + 2);
}

// Every way a mail fails keeps the system's text and adds its cause, in the row and in the box
// (which an unattended run writes to its error log); a list the server or the component refused
// in part reaches the others and says whom it missed.
TEST_F(MailEnviarTest, EachFailureKeepsTheSystemsTextAndAddsItsCause)
{
    config(QStringLiteral("email_puerto"), QString::number(server_->startTlsPort()));
    // With a 2 s timeout the "demorar" case ends quickly, and its status reads "en 2 s".
    platform::SetSettingOverride(QStringLiteral("Mail/TimeoutSeconds"), QStringLiteral("2"));
    const QString cuenta = QStringLiteral(
        "ERROR AL ENVIAR: No se pudo enviar el correo, verifique la configuracion de la cuenta (");
    const QString parcial = QStringLiteral(
        "ERROR AL ENVIAR: El correo no llego a todos los destinatarios (no se entreg\u00F3 a ");
    // This is the server's 550 answer, which is appended after each refused address.
    const QString desconocido = QStringLiteral(" (550 5.1.1 Destinatario desconocido)");
    const struct {
        const char* caso;
        QString para;
        QString estado;
        ResultadoEnvio::Fin fin;
        QStringList rechazados;
        // The number of messages that should reach the server in the case.
        int enviados;
    } casos[] = {
        {"one of two refused by the server",
         QStringLiteral("otro@ejemplo.test;rechazado@ejemplo.test"),
         parcial + QStringLiteral("rechazado@ejemplo.test") + desconocido + u')',
         ResultadoEnvio::Fin::Parcial,
         {QStringLiteral("rechazado@ejemplo.test")},
         1},
        {"one of two no address",
         QStringLiteral("otro@ejemplo.test; no es una direccion"),
         parcial + QStringLiteral("no es una direccion (direcci\u00F3n no v\u00E1lida))"),
         ResultadoEnvio::Fin::Parcial,
         {QStringLiteral("no es una direccion")},
         1},
        {"one of two with a line break",
         QStringLiteral("otro@ejemplo.test;cliente@ejemplo.test\r\nBcc: espia@otro.test"),
         parcial + QStringLiteral("la direcci\u00F3n del destinatario \"cliente@ejemplo.test<CR><LF>Bcc: "
                                  "espia@otro.test\" tiene caracteres de control (CR, LF))"),
         ResultadoEnvio::Fin::Parcial,
         {QStringLiteral("cliente@ejemplo.test\r\nBcc: espia@otro.test")},
         1},
        {"a header trick in a list",
         QStringLiteral("evil@evil.test, <ok@ejemplo.test>;otro@ejemplo.test"),
         parcial + QStringLiteral("evil@evil.test, <ok@ejemplo.test> (direcci\u00F3n no v\u00E1lida))"),
         ResultadoEnvio::Fin::Parcial,
         {QStringLiteral("evil@evil.test, <ok@ejemplo.test>")},
         1},
        {"every address refused",
         QStringLiteral("rechazado@ejemplo.test;rechazado2@ejemplo.test"),
         cuenta + QStringLiteral("el servidor rechaz\u00F3 a rechazado@ejemplo.test") + desconocido +
             QStringLiteral(", rechazado2@ejemplo.test") + desconocido + u')',
         ResultadoEnvio::Fin::Fallido,
         {QStringLiteral("rechazado@ejemplo.test"), QStringLiteral("rechazado2@ejemplo.test")},
         0},
        {"the only address refused",
         QStringLiteral("rechazado@ejemplo.test"),
         cuenta + QStringLiteral("el servidor rechaz\u00F3 a rechazado@ejemplo.test") + desconocido + u')',
         ResultadoEnvio::Fin::Fallido,
         {QStringLiteral("rechazado@ejemplo.test")},
         0},
        {"link dropped",
         QStringLiteral("cortar@ejemplo.test"),
         cuenta + QStringLiteral("el servidor cerr\u00F3 la conexi\u00F3n)"),
         ResultadoEnvio::Fin::Fallido,
         {},
         0},
        {"server stalls",
         QStringLiteral("demorar@ejemplo.test"),
         cuenta + QStringLiteral("el servidor no respondi\u00F3 en 2 s)"),
         ResultadoEnvio::Fin::Fallido,
         {},
         0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The boxes are cleared so that prompts().last() belongs to this case alone.
        boxes_->clear();
        const qsizetype antes = server_->messages().size();
        enviar(c.para, QStringLiteral("Saldo"));
        ASSERT_TRUE(form().UltimoEnvio().has_value());
        EXPECT_EQ(form().UltimoEnvio()->fin, c.fin);
        EXPECT_EQ(form().UltimoEnvio()->rechazados, c.rechazados);
        EXPECT_EQ(rows(QStringLiteral("select Para, Status from MA_EMAILMOV order by id desc limit 1")),
                  c.para + u'|' + c.estado);
        // The box the user sees (and an unattended run logs) carries the same reason.
        ASSERT_FALSE(prompts().isEmpty());
        // The box equals TextoFalloEnvio applied to the status without its "ERROR AL ENVIAR: "
        // prefix, so the row and the box give the same reason.
        EXPECT_EQ(prompts().last(),
                  TextoFalloEnvio(c.estado.mid(QStringLiteral("ERROR AL ENVIAR: ").size())));
        EXPECT_EQ(server_->messages().size(), antes + c.enviados);
        // Every failure in this table closes the form, unlike the early ends that keep it open.
        EXPECT_FALSE(form().Cargado());
    }

    // A server nobody listens on: the system's box and row with the connection's cause.
    boxes_->clear();
    config(QStringLiteral("email_puerto"), QStringLiteral("1"));
    enviar(QStringLiteral("cliente@ejemplo.test"), QStringLiteral("Saldo"));
    const QString sinConexion = QStringLiteral(
        "No hay conexi\u00F3n a internet. Proceso cancelado. (no se pudo conectar con localhost:1 (");
    // The box text begins with a space that the row's status does not have. The cause names
    // localhost:1, and the rest of the socket error is left unchecked.
    EXPECT_TRUE(prompts().last().startsWith(u' ' + sinConexion)) << prompts().last().toStdString();
    EXPECT_TRUE(rows(QStringLiteral("select Status from MA_EMAILMOV order by id desc limit 1"))
                    .startsWith(QStringLiteral("ERROR AL ENVIAR: ") + sinConexion));
}

// A message carries every file it names or does not go: a path is never split again once the
// form's text became a list (a folder may hold ";"), and a file that is not there, or that its
// maker could not write, ends the attempt with its row and its cause. The row names only files
// the mail could carry.
TEST_F(MailEnviarTest, AttachmentsGoWholeOrTheMailDoesNotGo)
{
    // The folder name holds ";" so that any re-splitting of a path list at ";" would break each
    // path.
    const QString carpeta = dir_.filePath(QStringLiteral("tmp;b"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const QString carta =
        testing_support::WriteFile(carpeta + QStringLiteral("/0001231.PDF"), "%PDF-1.4 carta");
    const QString anexo =
        testing_support::WriteFile(carpeta + QStringLiteral("/anexo;1.PDF"), "%PDF-1.4 anexo");
    const QString falta = carpeta + QStringLiteral("/no_existe.PDF");
    const QString noAdjuntar = QStringLiteral(
        "No se ha podido Adjuntar al correo con los parametros indicados, verifiquelo y vuelva a intentarlo");
    // The account is loaded from the same configuration the form uses, so the direct sends use the
    // same server.
    CuentaMail cuentaMail;
    CargarCuentaMail(cuentaMail);
    // This builds a message and sends it straight through EnviadorMensajes, skipping the form.
    // ErrorAdjuntos carries a failure reported by whatever made the attachment.
    const auto sinFormulario = [&](const QStringList& adjuntos, const QString& error) {
        MensajeEnvio m;
        m.cuenta = cuentaMail;
        m.De = QStringLiteral("cobranzas@empresa.test");
        m.Para = QStringLiteral("cliente@ejemplo.test");
        m.Asunto = QStringLiteral("Saldo");
        m.Mensaje = QStringLiteral("Su saldo");
        m.Adjuntos = adjuntos;
        m.ErrorAdjuntos = error;
        m.Cuenta = QStringLiteral("000123");
        EnviadorMensajes enviador;
        return enviador.Enviar(m);
    };
    const struct {
        const char* caso;
        std::function<ResultadoEnvio()> enviarlo;
        QStringList llegan;  // the file names the mail carries; empty: no mail
        QString estado;
        QString adjunto;  // the row's Adjunto
    } casos[] = {
        {"one path with a semicolon, without the form",
         [&] { return sinFormulario({carta}, QString()); },
         {QStringLiteral("0001231.PDF")},
         QStringLiteral("OK"),
         carta},
        {"two paths with semicolons, without the form",
         [&] {
             return sinFormulario({carta, anexo}, QString());
         },
         {QStringLiteral("0001231.PDF"), QStringLiteral("anexo;1.PDF")},
         QStringLiteral("OK"),
         carta + u';' + anexo},
        {"one path with a semicolon, typed in the form",
         [&] {
             enviar(QStringLiteral("cliente@ejemplo.test"), QStringLiteral("Saldo"), carta);
             return *form().UltimoEnvio();
         },
         {QStringLiteral("0001231.PDF")},
         QStringLiteral("OK"),
         carta},
        {"two paths handed to the form as a list",
         [&] {
             // PonerAdjuntos fills the attachment box from a list. Its text is then passed back
             // through enviar, so both paths must survive that round trip intact.
             form().PonerAdjuntos({carta, anexo});
             enviar(QStringLiteral("cliente@ejemplo.test"), QStringLiteral("Saldo"),
                    form().txtAttach()->text());
             return *form().UltimoEnvio();
         },
         {QStringLiteral("0001231.PDF"), QStringLiteral("anexo;1.PDF")},
         QStringLiteral("OK"),
         carta + u';' + anexo},
        {"a file that is not there",
         [&] {
             return sinFormulario({carta, falta}, QString());
         },
         {},
         QStringLiteral("ERROR AL ENVIAR: ") + noAdjuntar + QStringLiteral(" (no existe el archivo ") +
             falta + u')',
         carta},
        {"a file its maker could not write",
         [&] {
             // When the attachment's maker reports an error, the row's Adjunto is empty and the
             // reason follows the system's text.
             return sinFormulario({carta}, QStringLiteral("no se puede escribir x: No space left on device"));
         },
         {},
         QStringLiteral("ERROR AL ENVIAR: ") + noAdjuntar +
             QStringLiteral(" (no se puede escribir x: No space left on device)"),
         QString()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        boxes_->clear();
        const qsizetype antes = server_->messages().size();
        const ResultadoEnvio r = c.enviarlo();
        // enviado() is true exactly when files are expected to arrive.
        EXPECT_EQ(r.enviado(), !c.llegan.isEmpty());
        EXPECT_EQ(rows(QStringLiteral("select Status, Adjunto from MA_EMAILMOV order by id desc limit 1")),
                  c.estado + u'|' + c.adjunto);
        if (c.llegan.isEmpty()) {
            EXPECT_EQ(server_->messages().size(), antes);
            ASSERT_FALSE(boxes_->asked().empty());
            // The box shows the status without its prefix, with the critical icon.
            EXPECT_EQ(boxes_->asked().back().prompt,
                      c.estado.mid(QStringLiteral("ERROR AL ENVIAR: ").size()));
            EXPECT_EQ(boxes_->asked().back().icon(), vb::vbCritical);
            continue;
        }
        ASSERT_EQ(server_->messages().size(), antes + 1);
        QStringList llegan;
        // The file names are collected in arrival order. This checks both which files arrived and
        // their order.
        for (const QJsonValue& a : server_->messages().last()[QStringLiteral("attachments")].toArray())
            llegan << a.toObject()[QStringLiteral("filename")].toString();
        EXPECT_EQ(llegan, c.llegan);
    }
}

// The mail component that cannot be created (its library cannot be loaded): the form says so
// and stays open, the attempt has its row; the send without the form gives the same reason.
TEST_F(MailEnviarTest, AMailLibraryThatCannotBeLoadedStopsTheSendWithItsBox)
{
    const qsizetype antes = server_->messages().size();
    // A loader that returns false stands for a mail library that cannot be loaded.
    mail::SetCargadorBiblioteca([] { return false; });
    EXPECT_FALSE(form().getPyMail());
    enviar(QStringLiteral("cliente@ejemplo.test"), QStringLiteral("Saldo"));
    ASSERT_FALSE(boxes_->asked().empty());
    EXPECT_EQ(boxes_->asked().back().prompt, kSinBibliotecaMail);
    EXPECT_EQ(boxes_->asked().back().title, QStringLiteral("Aviso al operador"));
    EXPECT_EQ(boxes_->asked().back().icon(), vb::vbCritical);
    EXPECT_TRUE(form().Cargado());
    // Detenido is the result that keeps the form open for another try.
    EXPECT_EQ(form().UltimoEnvio()->fin, ResultadoEnvio::Fin::Detenido);
    // Silent: no box, the row all the same.
    boxes_->clear();
    // In silent mode no box appears, but the row is still written.
    form().pSilencioso = true;
    form().cmdSend_Click();
    EXPECT_TRUE(boxes_->asked().empty());
    form().pSilencioso = false;
    // Without the form.
    MensajeEnvio m = form().MensajeDelFormulario();
    EnviadorMensajes enviador;
    const ResultadoEnvio r = enviador.Enviar(m);
    EXPECT_EQ(r.fin, ResultadoEnvio::Fin::Detenido);
    EXPECT_EQ(r.motivo, kSinBibliotecaMail);
    // The three attempts (shown, silent and direct) write three identical rows.
    EXPECT_EQ(log(QStringLiteral("Status")),
              QStringList(3, QStringLiteral("ERROR AL ENVIAR: ") + kSinBibliotecaMail).join(u';'));
    EXPECT_EQ(server_->messages().size(), antes);

    // With the default loader back, the form that was left open sends on the next click.
    mail::SetCargadorBiblioteca({});
    form().cmdSend_Click();
    EXPECT_EQ(server_->messages().size(), antes + 1);
}

TEST_F(MailEnviarTest, EarlyEndsKeepTheFormOpen)
{
    // The lambda loads a fresh form with no body and no configured reply-to, then clicks send.
    auto cargar = [this](const QString& de, const QString& para) {
        gFrmEnviar.Release();
        form().MostrarAntes = true;
        form().setTexto(0, de);
        form().setTexto(1, para);
        form().setTexto(2, QStringLiteral("Saldo"));
        form().Mostrar(false);
        form().cmdSend_Click();
    };
    // No sender address anywhere: the user is asked for it.
    cargar(QStringLiteral("sin arroba"), QStringLiteral("cliente@ejemplo.test"));
    EXPECT_EQ(prompts().last(), QStringLiteral("Por favor escriba el Email De, y vuelva a intentar"));
    EXPECT_TRUE(form().Cargado());
    EXPECT_EQ(log(QStringLiteral("count(*)")), QStringLiteral("0"));
    // A single address the component refuses (a blank, a line break in it): the attempt has its
    // row, so a letter run shows the customer whose mail did not go.
    config(QStringLiteral("email_de"), QStringLiteral("cobranzas@empresa.test"));
    for (const QString& para : {QStringLiteral("no es una direccion"),
                                QStringLiteral("cliente@ejemplo.test\r\nRCPT TO:<x@y.test>")}) {
        cargar(QStringLiteral("sin arroba"), para);
        EXPECT_TRUE(prompts().last().startsWith(QStringLiteral("No se ha podido agregar los destinatarios")));
        EXPECT_TRUE(form().Cargado());
        ASSERT_TRUE(form().UltimoEnvio().has_value());
        EXPECT_EQ(form().UltimoEnvio()->fin, ResultadoEnvio::Fin::Detenido);
    }
    // The line break is named, and found before any connection.
    EXPECT_EQ(
        log(QStringLiteral("Status")),
        QStringLiteral("ERROR AL ENVIAR: No se ha podido agregar los destinatarios el correo con los "
                       "parametros indicados, verifiquelo y vuelva a intentarlo;ERROR AL ENVIAR: No se ha "
                       "podido agregar los destinatarios el correo con los parametros indicados, "
                       "verifiquelo y vuelva a intentarlo (la direcci\u00F3n del destinatario "
                       "\"cliente@ejemplo.test<CR><LF>RCPT TO:<x@y.test>\" tiene caracteres de control (CR, "
                       "LF))"));
}

// An address with a control character in it (the account's sender, the reply-to address, the
// only recipient), or recipients none of which the component takes (a customer's only contact
// with a line break inside, which the list gives as "address;"), are refused before anything is
// reached: no connection, no log-in (which a server may count against the account), and the row
// names the address and its characters. The same account then sends a clean message at once, and
// a recipient's blanks, tabs and line breaks at its ends are only trimmed off.
TEST_F(MailEnviarTest, AnAddressWithAControlCharacterReachesNoServer)
{
    const QString usuario = QString::fromLatin1(LoopbackSmtpServer::kUser);
    const QString cuenta = QStringLiteral(
        "ERROR AL ENVIAR: No se pudo enviar el correo, verifique la configuracion de la cuenta (");
    const QString destinatarios = QStringLiteral(
        "ERROR AL ENVIAR: No se ha podido agregar los destinatarios el correo con los parametros indicados, "
        "verifiquelo y vuelva a intentarlo (");
    const struct {
        const char* caso;
        // usuario and emailDe go to the configuration, while de and para are typed into the form.
        QString usuario, emailDe, de, para;
        QString estado;
        ResultadoEnvio::Fin fin;
    } casos[] = {
        {"the account's sender", usuario + QStringLiteral("\r\n"), QString(),
         QStringLiteral("cobranzas@empresa.test"), QStringLiteral("cliente@ejemplo.test"),
         cuenta + QStringLiteral("la direcci\u00F3n del remitente \"") + usuario +
             QStringLiteral("<CR><LF>\" tiene caracteres de control (CR, LF))"),
         ResultadoEnvio::Fin::Fallido},
        {"the configured reply-to", usuario, QStringLiteral("cobranzas@empresa.test\r\nBcc: espia@otro.test"),
         QStringLiteral("sin arroba"), QStringLiteral("cliente@ejemplo.test"),
         cuenta + QStringLiteral(
                      "la direcci\u00F3n de respuesta (Responder a) \"cobranzas@empresa.test<CR><LF>Bcc: "
                      "espia@otro.test\" tiene caracteres de control (CR, LF))"),
         ResultadoEnvio::Fin::Fallido},
        {"a recipient", usuario, QString(), QStringLiteral("cobranzas@empresa.test"),
         QStringLiteral("cliente@ejemplo.test\nBcc: espia@otro.test"),
         destinatarios + QStringLiteral("la direcci\u00F3n del destinatario \"cliente@ejemplo.test<LF>Bcc: "
                                        "espia@otro.test\" tiene caracteres de control (LF))"),
         ResultadoEnvio::Fin::Detenido},
        {"the only contact of a customer", usuario, QString(), QStringLiteral("cobranzas@empresa.test"),
         QStringLiteral("cliente@ejemplo.test\nBcc: espia@otro.test;"),
         cuenta + QStringLiteral("ninguna direcci\u00F3n v\u00E1lida: la direcci\u00F3n del destinatario "
                                 "\"cliente@ejemplo.test<LF>Bcc: espia@otro.test\" tiene caracteres de "
                                 "control (LF))"),
         ResultadoEnvio::Fin::Fallido},
        {"a list without an address", usuario, QString(), QStringLiteral("cobranzas@empresa.test"),
         QStringLiteral("no es una direccion;otro@ejemplo.test\r\nRCPT TO:<x@y.test>;"),
         cuenta + QStringLiteral("ninguna direcci\u00F3n v\u00E1lida: no es una direccion (direcci\u00F3n "
                                 "no v\u00E1lida), la direcci\u00F3n del destinatario "
                                 "\"otro@ejemplo.test<CR><LF>RCPT TO:<x@y.test>\" tiene caracteres de "
                                 "control (CR, LF))"),
         ResultadoEnvio::Fin::Fallido},
        {"a single text that is no address", usuario, QString(), QStringLiteral("cobranzas@empresa.test"),
         QStringLiteral("no es una direccion"),
         QStringLiteral("ERROR AL ENVIAR: No se ha podido agregar los destinatarios el correo con los "
                        "parametros indicados, verifiquelo y vuelva a intentarlo"),
         ResultadoEnvio::Fin::Detenido},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        config(QStringLiteral("email_usuario"), c.usuario);
        config(QStringLiteral("email_de"), c.emailDe);
        // Counts are taken before the click. Afterwards they must not change, which proves that no
        // connection, log-in or message took place.
        const qsizetype conexiones = server_->connectionLog().size();
        const qsizetype logins = server_->authLog().size();
        const qsizetype mensajes = server_->messages().size();
        gFrmEnviar.Release();
        form().MostrarAntes = true;
        form().setTexto(0, c.de);
        form().setTexto(1, c.para);
        form().setTexto(2, QStringLiteral("Saldo"));
        form().Mostrar(false);
        form().cmdSend_Click();
        ASSERT_TRUE(form().UltimoEnvio().has_value());
        EXPECT_EQ(form().UltimoEnvio()->fin, c.fin);
        EXPECT_EQ(rows(QStringLiteral("select Status from MA_EMAILMOV order by id desc limit 1")), c.estado);
        EXPECT_EQ(server_->connectionLog().size(), conexiones);
        EXPECT_EQ(server_->authLog().size(), logins);
        EXPECT_EQ(server_->messages().size(), mensajes);
    }
    // With a clean account the next send costs exactly one connection and one log-in.
    config(QStringLiteral("email_usuario"), usuario);
    config(QStringLiteral("email_de"), QString());
    const qsizetype conexiones = server_->connectionLog().size();
    const qsizetype logins = server_->authLog().size();
    enviar(QStringLiteral("cliente@ejemplo.test"), QStringLiteral("Saldo"));
    EXPECT_EQ(rows(QStringLiteral("select Status from MA_EMAILMOV order by id desc limit 1")),
              QStringLiteral("OK"));
    EXPECT_EQ(server_->connectionLog().size(), conexiones + 1);
    EXPECT_EQ(server_->authLog().size(), logins + 1);

    const struct {
        QString para;
        QStringList recibidos;
    } extremos[] = {
        {QStringLiteral("cliente@ejemplo.test\t"), {QStringLiteral("cliente@ejemplo.test")}},
        {QStringLiteral("\r\ncliente@ejemplo.test ;\totro@ejemplo.test\r\n;"),
         {QStringLiteral("cliente@ejemplo.test"), QStringLiteral("otro@ejemplo.test")}},
    };
    for (const auto& c : extremos) {
        SCOPED_TRACE(c.para.toStdString());
        const qsizetype antes = server_->messages().size();
        enviar(c.para, QStringLiteral("Saldo"));
        EXPECT_EQ(rows(QStringLiteral("select Status from MA_EMAILMOV order by id desc limit 1")),
                  QStringLiteral("OK"));
        ASSERT_EQ(server_->messages().size(), antes + 1);
        QStringList recibidos;
        for (const QJsonValue& v : server_->messages().last()[QStringLiteral("rcpt_tos")].toArray())
            recibidos << v.toString();
        EXPECT_EQ(recibidos, c.recibidos);
    }
}

// A recipient list longer than the box's typing limit reaches the server and the send log whole.
TEST_F(MailEnviarTest, LongRecipientListsArriveWhole)
{
    QStringList cinco, largos;
    for (int i = 1; i <= 5; ++i) cinco << QStringLiteral("r%1@many.test").arg(i, 5, 10, QLatin1Char('0'));
    // Each long address has 64 characters, or 65 with its ";". Joined text of 65n - 1 characters
    // first reaches 10000 at n = 154, which gives 10009 characters.
    while (largos.join(QLatin1Char(';')).size() < 10000)
        largos << QStringLiteral("destinatario.numero.%1.de.la.lista.larga@clientes.ejemplo.test")
                      .arg(largos.size(), 4, 10, QLatin1Char('0'));
    for (const QStringList& lista : {cinco, largos}) {
        const QString para = lista.join(QLatin1Char(';'));
        SCOPED_TRACE(para.size());
        const qsizetype antes = server_->messages().size();
        enviar(para, QStringLiteral("Saldo"));
        ASSERT_EQ(server_->messages().size(), antes + 1);
        QStringList recibidos;
        for (const QJsonValue& v : server_->messages().last()[QStringLiteral("rcpt_tos")].toArray())
            recibidos << v.toString();
        EXPECT_EQ(recibidos, lista);
        // The Para column keeps the whole list, so it is not cut to the box's typing limit.
        EXPECT_EQ(rows(QStringLiteral("select Para from MA_EMAILMOV order by id desc limit 1")), para);
    }
}

TEST_F(MailEnviarTest, OutlookProgramSendsWhenConfigured)
{
    // With eMail_Outlook set to SI, an external program sends the mail instead of the mail
    // component.
    config(QStringLiteral("eMail_Outlook"), QStringLiteral("SI"));
    const QString programa = programa_.file(QStringLiteral("enviar_pdf_outlook.exe"));
    for (const char* salida : {"0", "3"}) {
        // The script writes its arguments one per line to args.txt and exits with the code of the
        // round: first 0, then 3.
        testing_support::WriteFile(
            programa, QByteArray("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args.txt\"\n"
                                 "exit ") +
                          salida + "\n");
        QFile::setPermissions(programa, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        boxes_ = testing_support::ScriptBoxes({1, 3});  // the failure box, then Abort in the error dialog
        const qsizetype antes = server_->messages().size();
        enviar(QStringLiteral("cliente@ejemplo.test"), QStringLiteral("SALDO"));
        EXPECT_EQ(server_->messages().size(), antes);  // the mail component was not used
        // The form closes whether the program succeeds or fails.
        EXPECT_FALSE(form().Cargado());
        const QStringList args =
            QString::fromUtf8(testing_support::ReadFile(programa_.file(QStringLiteral("args.txt"))))
                .split('\n');
        // The subject reaches the program as "Saldo" though it was typed as "SALDO".
        EXPECT_EQ(args.mid(0, 4), (QStringList{QStringLiteral("--to"), QStringLiteral("cliente@ejemplo.test"),
                                               QStringLiteral("--subject"), QStringLiteral("Saldo")}));
    }
    // Exit code 0 logs OK, and exit code 3 logs the account-configuration failure.
    EXPECT_EQ(
        log(QStringLiteral("Status")),
        QStringLiteral(
            "OK;ERROR AL ENVIAR: No se pudo enviar el correo, verifique la configuracion de la cuenta"));
    // The two sends leave a single UM_ row.
    EXPECT_EQ(
        rows(QStringLiteral("select count(*) from TA_CONFIGURACION where CLAVE like 'UM\\_%' escape '\\'")),
        QStringLiteral("1"));
}

}  // namespace

// A caller that hides the body box: the body goes as typed, or, from a server of type "Otro",
// as the link of the attachments published on the upload server (they are attached as well).
TEST_F(MailEnviarTest, HiddenBodyGoesAsTypedOrAsTheLinkOfTheUploadedAttachments)
{
    LoopbackHttpsServer subida;
    ASSERT_TRUE(subida.started()) << subida.errorText().toStdString();
    openStatistics();
    // The client code C0042 from the statistics database appears in the published link's path.
    exec(
        QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'FTP_CODIGOCTA', "
                       "'C0042')"),
        *gDBEstadisticas);
    platform::SetSettingOverride(QStringLiteral("Upload/Host"), subida.host());
    platform::SetSettingOverride(QStringLiteral("Upload/CaFile"), subida.caFile());
    testing_support::WriteFile(programa_.file(QStringLiteral("dazad.exe")), QByteArray("cliente"));
    const QString factura =
        testing_support::WriteFile(dir_.filePath(QStringLiteral("factura.pdf")), QByteArray("%PDF-1.4 f"));
    const QString anexo =
        testing_support::WriteFile(dir_.filePath(QStringLiteral("anexo.datos.xml")), QByteArray("<x/>"));
    const QString cuerpo = QStringLiteral("Cuerpo escrito\r\ncon dos l\u00EDneas");
    // The form is shown without MostrarAntes and the body box is hidden, which is what makes the
    // body depend on the server type.
    auto enviarOculto = [&](const QString& adjuntos) {
        gFrmEnviar.Release();
        form().MostrarAntes = false;
        form().setTexto(0, QStringLiteral("cobranzas@empresa.test"));
        form().setTexto(1, QStringLiteral("cliente@ejemplo.test"));
        form().setTexto(2, QStringLiteral("Documento"));
        form().setTexto(3, cuerpo);
        form().txtfields(3)->setVisible(false);
        form().txtAttach()->setText(adjuntos);
        form().cmdSend_Click();
        return server_->messages().last();
    };

    // Two attachments from "Otro": the second keeps its name, the first goes under the date.
    const qsizetype peticiones = subida.peticiones().size();
    QJsonObject m = enviarOculto(factura + u';' + anexo);
    const auto nuevas = subida.peticiones().mid(peticiones);
    // Two attachments lead to two upload requests.
    ASSERT_EQ(nuevas.size(), 2) << prompts().join('|').toStdString();
    const QString mes = QDate::currentDate().toString(QStringLiteral("yyyyMM"));
    // The first request carries the second file, "anexo.datos.xml", published as "anexo.xml" under
    // a month folder, with its slashes URL-encoded as %2F.
    EXPECT_TRUE(nuevas[0].ruta.endsWith(QStringLiteral("%2F") + mes + QStringLiteral("%2Fanexo.xml")))
        << nuevas[0].ruta.toStdString();
    const QString link = m[QStringLiteral("text")].toString();
    EXPECT_TRUE(link.startsWith(QStringLiteral("Adjunto link con la informacion: https://") + subida.host() +
                                QStringLiteral("/Clientes/C0042/") + mes + u'/' +
                                QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))))
        << link.toStdString();
    EXPECT_TRUE(link.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) << link.toStdString();
    EXPECT_EQ(m[QStringLiteral("html")].toString(), link);
    // The published files are still attached to the mail as well.
    EXPECT_EQ(m[QStringLiteral("attachments")].toArray().size(), 2);

    // A single attachment publishes nothing: the body goes as the visible box sends it.
    m = enviarOculto(factura);
    // A single attachment adds no upload request, and the body goes as typed.
    EXPECT_EQ(subida.peticiones().size(), peticiones + 2);
    EXPECT_EQ(m[QStringLiteral("text")].toString(), QStringLiteral("Cuerpo escrito\r\ncon dos l\u00EDneas"));

    // Another server type: both bodies are the text as typed, and nothing is published.
    config(QStringLiteral("email_server"), QStringLiteral("Propio"));
    m = enviarOculto(factura + u';' + anexo);
    EXPECT_EQ(subida.peticiones().size(), peticiones + 2);
    EXPECT_EQ(m[QStringLiteral("text")].toString(), QStringLiteral("Cuerpo escrito\r\ncon dos l\u00EDneas"));
    EXPECT_EQ(m[QStringLiteral("html")].toString(), QStringLiteral("Cuerpo escrito\r\ncon dos l\u00EDneas"));
    // The three hidden-body sends each log OK.
    EXPECT_EQ(log(QStringLiteral("Status")), QStringLiteral("OK;OK;OK"));
}
