// The message form's e-mail send end to end: the form's fields through the mail component to a
// real SMTP server on loopback, the boxes and the send-log rows of each outcome.

#include <QApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QLineEdit>

#include "db/db_dll.h"
#include "loopback_https_server.h"
#include "messaging/widgets/frm_enviar.h"
#include "messaging_test_support.h"
#include "platform/runtime/settings.h"
#include "support/loopback_server_test.h"
#include "support/loopback_smtp_server.h"
#include "support/qstring_printer.h"

using namespace db;
using namespace messaging;

using messaging_test::MensajeriaDbTest;

namespace {

class MailEnviarTest : public LoopbackServerTest<LoopbackSmtpServer, MensajeriaDbTest> {
protected:
    void SetUp() override
    {
        LoopbackServerTest::SetUp();
        if (HasFatalFailure()) return;
        gFrmEnviar.Release();
        platform::ClearSettingOverrides();
        server_->UseForMail();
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
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::ClearSettingOverrides();
        MensajeriaDbTest::TearDown();
    }
    FrmEnviar& form() { return gFrmEnviar.get(); }
    // A configuration value set again (setConfig only adds a key).
    void config(const QString& clave, const QString& valor)
    {
        exec(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = ") + DB_Dll::SQLValue(clave));
        setConfig(clave, valor);
    }
    QStringList prompts() { return core_test::Prompts(*boxes_); }
    // One message of a letter run, filled as the main window fills it, then sent.
    void enviar(const QString& para, const QString& asunto, const QString& adjunto = QString())
    {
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
    const QByteArray pdf = "%PDF-1.4\n" + QByteArray(5000, 'p') + "\n%%EOF\n";
    const QString ruta = testing_support::WriteFile(dir_.filePath(QStringLiteral("Saldo 000123.pdf")), pdf);
    for (int puerto : {server_->startTlsPort(), server_->implicitTlsPort()}) {
        config(QStringLiteral("email_puerto"), QString::number(puerto));
        const qsizetype antes = server_->messages().size();
        enviar(QStringLiteral("cliente@ejemplo.test"), QStringLiteral("SALDO DE CUENTA CORRIENTE"), ruta);
        ASSERT_EQ(server_->messages().size(), antes + 1) << prompts().join('|').toStdString();
        const QJsonObject m = server_->messages().last();
        EXPECT_EQ(m[QStringLiteral("subject")].toString(), QStringLiteral("Saldo de cuenta corriente"));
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
    EXPECT_TRUE(prompts().last().startsWith(
        QStringLiteral("No se ha podido autenticar en el server SMTP con los parametros indicados\r\n")));
    EXPECT_EQ(
        log(QStringLiteral("Status")),
        QStringLiteral(
            "ERROR AL ENVIAR: No se ha podido autenticar en el server SMTP con los parametros indicados"));
    EXPECT_TRUE(form().Cargado());  // left open for the user to correct the account
}

TEST_F(MailEnviarTest, ServerDownOrUnsafeShowsItsBoxAndLogsTheFailure)
{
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
    int filas = 0;
    for (const auto& c : casos) {
        config(QStringLiteral("email_puerto"), QString::number(c.puerto));
        enviar(QStringLiteral("cliente@ejemplo.test"), QStringLiteral("Saldo"));
        ASSERT_FALSE(boxes_->asked().empty());
        EXPECT_EQ(boxes_->asked().back().title, QString::fromUtf8(c.titulo));
        if (c.texto) {
            EXPECT_EQ(prompts().last(), QString::fromUtf8(c.texto));
        }
        EXPECT_TRUE(form().Cargado());
        EXPECT_EQ(
            rows(QStringLiteral("select count(*) from MA_EMAILMOV where Status like 'ERROR AL ENVIAR: %'")),
            QString::number(++filas));
        gFrmEnviar.Release();
    }
    for (const QString& l : server_->authLog())
        EXPECT_FALSE(l.startsWith(QStringLiteral("plain"))) << l.toStdString();
}

TEST_F(MailEnviarTest, AFailedCustomerIsOneRowAndTheNextGoesOnAFreshConnection)
{
    const qsizetype antes = server_->messages().size();
    // Refused by the server: the failure routine, one row, the form closes and the run goes on.
    enviar(QStringLiteral("rechazado@ejemplo.test"), QStringLiteral("Saldo"));
    EXPECT_FALSE(form().Cargado());
    enviar(QStringLiteral("otro@ejemplo.test;rechazado@ejemplo.test;"), QStringLiteral("Saldo"));
    EXPECT_FALSE(form().Cargado());
    EXPECT_EQ(
        log(QStringLiteral("Para, Status")),
        QStringLiteral("rechazado@ejemplo.test|ERROR AL ENVIAR: No se pudo enviar el correo, verifique la "
                       "configuracion de la cuenta;otro@ejemplo.test;rechazado@ejemplo.test;|OK"));
    ASSERT_EQ(server_->messages().size(), antes + 1);
    EXPECT_EQ(server_->messages().last()[QStringLiteral("rcpt_tos")].toArray(),
              QJsonArray{QStringLiteral("otro@ejemplo.test")});

    // A server that drops the link in the middle of a mail fails that customer only.
    enviar(QStringLiteral("cortar@ejemplo.test"), QStringLiteral("Saldo"));
    EXPECT_FALSE(form().Cargado());
    enviar(QStringLiteral("siguiente@ejemplo.test"), QStringLiteral("Saldo"));
    EXPECT_FALSE(form().Cargado());
    EXPECT_EQ(rows(QStringLiteral("select Para, Status from MA_EMAILMOV where id > 2 order by id")),
              QStringLiteral("cortar@ejemplo.test|ERROR AL ENVIAR: No se pudo enviar el correo, verifique la "
                             "configuracion de la cuenta;siguiente@ejemplo.test|OK"));
    EXPECT_EQ(server_->messages().size(), antes + 2);
}

TEST_F(MailEnviarTest, EarlyEndsKeepTheFormOpen)
{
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
    EXPECT_EQ(
        log(QStringLiteral("Status")),
        QStringLiteral("ERROR AL ENVIAR: No se ha podido agregar los destinatarios el correo con los "
                       "parametros indicados, verifiquelo y vuelva a intentarlo;ERROR AL ENVIAR: No se ha "
                       "podido agregar los destinatarios el correo con los parametros indicados, "
                       "verifiquelo y vuelva a intentarlo"));
}

// A recipient list longer than the box's typing limit reaches the server and the send log whole.
TEST_F(MailEnviarTest, LongRecipientListsArriveWhole)
{
    QStringList cinco, largos;
    for (int i = 1; i <= 5; ++i) cinco << QStringLiteral("r%1@many.test").arg(i, 5, 10, QLatin1Char('0'));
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
        EXPECT_EQ(rows(QStringLiteral("select Para from MA_EMAILMOV order by id desc limit 1")), para);
    }
}

TEST_F(MailEnviarTest, OutlookProgramSendsWhenConfigured)
{
    config(QStringLiteral("eMail_Outlook"), QStringLiteral("SI"));
    const QString programa = programa_.file(QStringLiteral("enviar_pdf_outlook.exe"));
    for (const char* salida : {"0", "3"}) {
        testing_support::WriteFile(
            programa, QByteArray("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args.txt\"\n"
                                 "exit ") +
                          salida + "\n");
        QFile::setPermissions(programa, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        boxes_ = testing_support::ScriptBoxes({1, 3});  // the failure box, then Abort in the error dialog
        const qsizetype antes = server_->messages().size();
        enviar(QStringLiteral("cliente@ejemplo.test"), QStringLiteral("SALDO"));
        EXPECT_EQ(server_->messages().size(), antes);  // the mail component was not used
        EXPECT_FALSE(form().Cargado());
        const QStringList args =
            QString::fromUtf8(testing_support::ReadFile(programa_.file(QStringLiteral("args.txt"))))
                .split('\n');
        EXPECT_EQ(args.mid(0, 4), (QStringList{QStringLiteral("--to"), QStringLiteral("cliente@ejemplo.test"),
                                               QStringLiteral("--subject"), QStringLiteral("Saldo")}));
    }
    EXPECT_EQ(
        log(QStringLiteral("Status")),
        QStringLiteral(
            "OK;ERROR AL ENVIAR: No se pudo enviar el correo, verifique la configuracion de la cuenta"));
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
    ASSERT_EQ(nuevas.size(), 2) << prompts().join('|').toStdString();
    const QString mes = QDate::currentDate().toString(QStringLiteral("yyyyMM"));
    EXPECT_TRUE(nuevas[0].ruta.endsWith(QStringLiteral("%2F") + mes + QStringLiteral("%2Fanexo.xml")))
        << nuevas[0].ruta.toStdString();
    const QString link = m[QStringLiteral("text")].toString();
    EXPECT_TRUE(link.startsWith(QStringLiteral("Adjunto link con la informacion: https://") + subida.host() +
                                QStringLiteral("/Clientes/C0042/") + mes + u'/' +
                                QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))))
        << link.toStdString();
    EXPECT_TRUE(link.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) << link.toStdString();
    EXPECT_EQ(m[QStringLiteral("html")].toString(), link);
    EXPECT_EQ(m[QStringLiteral("attachments")].toArray().size(), 2);

    // A single attachment publishes nothing: the body goes as the visible box sends it.
    m = enviarOculto(factura);
    EXPECT_EQ(subida.peticiones().size(), peticiones + 2);
    EXPECT_EQ(m[QStringLiteral("text")].toString(), QStringLiteral("Cuerpo escrito\r\ncon dos l\u00EDneas"));

    // Another server type: both bodies are the text as typed, and nothing is published.
    config(QStringLiteral("email_server"), QStringLiteral("Propio"));
    m = enviarOculto(factura + u';' + anexo);
    EXPECT_EQ(subida.peticiones().size(), peticiones + 2);
    EXPECT_EQ(m[QStringLiteral("text")].toString(), QStringLiteral("Cuerpo escrito\r\ncon dos l\u00EDneas"));
    EXPECT_EQ(m[QStringLiteral("html")].toString(), QStringLiteral("Cuerpo escrito\r\ncon dos l\u00EDneas"));
    EXPECT_EQ(log(QStringLiteral("Status")), QStringLiteral("OK;OK;OK"));
}
