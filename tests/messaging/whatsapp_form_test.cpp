// The message form's WhatsApp side: the text the method switch composes, the hand-over to
// WhatsApp Web with its send-log row, a refused number, a failed opening and the copy.

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QUrl>

#include "db/db_dll.h"
#include "loopback_https_server.h"
#include "messaging/adjunto_web.h"
#include "messaging/whatsapp.h"
#include "messaging/widgets/frm_enviar.h"
#include "messaging_test_support.h"
#include "platform/runtime/settings.h"
#include "support/loopback_server_test.h"
#include "support/qstring_printer.h"
#include "support/test_support.h"

using namespace messaging;

using messaging_test::MensajeriaDbTest;

namespace {

class WhatsappFormTest : public MensajeriaDbTest {
protected:
    void SetUp() override
    {
        MensajeriaDbTest::SetUp();
        gFrmEnviar.Release();
        setConfig(QStringLiteral("email_usuario"), QStringLiteral("cobranzas@empresa.example"));
        SetAbridorParaPruebas([this](const QString& url) {
            abiertas_ << url;
            return abre_;
        });
    }
    void TearDown() override
    {
        SetAbridorParaPruebas({});
        gFrmEnviar.Release();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MensajeriaDbTest::TearDown();
    }
    FrmEnviar& form() { return gFrmEnviar.get(); }
    QStringList prompts() { return core_test::Prompts(*boxes_); }
    // A balance letter's fields, then the switch to WhatsApp.
    void aWhatsapp(const QString& mensaje, const QString& adjunto = QString())
    {
        form().Cuenta = QStringLiteral("000123");
        form().setTexto(2, QStringLiteral("Saldo de cuenta"));
        form().setTexto(3, mensaje);
        form().txtAttach()->setText(adjunto);
        form().Mostrar(false);
        form().Image1_Click();
    }

    QStringList abiertas_;
    bool abre_ = true;
};

TEST_F(WhatsappFormTest, TextWithSignsAccentsAndLinesReachesWhatsappWebWhole)
{
    aWhatsapp(QStringLiteral("Hola & adi\u00F3s #1\nSegunda l\u00EDnea"));
    EXPECT_FALSE(form().frameWhatsapp()->isHidden());
    EXPECT_EQ(form().txtMensajeWhatsapp()->toPlainText(),
              QStringLiteral("Hola & adi\u00F3s #1\nSegunda l\u00EDnea\n \n\nSaldo de cuenta\n"));
    form().txtParaWhatsapp()->setText(QStringLiteral("11 5555-1234"));
    form().cmdEnviarWhatsapp_Click();
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join('|').toStdString();
    ASSERT_EQ(abiertas_.size(), 1);
    EXPECT_EQ(
        abiertas_[0],
        QStringLiteral(
            "https://web.whatsapp.com/send?phone=%2B5491155551234&text=Hola%20%26%20adi%C3%B3s%20%231%0A"
            "Segunda%20l%C3%ADnea%0A%20%0A%0ASaldo%20de%20cuenta%0A"));
    EXPECT_EQ(
        log(QStringLiteral("De, Para, Asunto, Adjunto, Status, CodigoActivador, Cuenta, CuentaEmail, Tipo")),
        QStringLiteral("ADMIN|1155551234|Enviado Via Whatsapp||OK||000123|Whatsapp|E"));
    EXPECT_TRUE(form().Cargado());  // the user may send again or leave
    EXPECT_TRUE(form().pSalir);
}

TEST_F(WhatsappFormTest, FailedOpeningIsLoggedAsAFailure)
{
    abre_ = false;
    aWhatsapp(QStringLiteral("Saldo pendiente"));
    form().txtParaWhatsapp()->setText(QStringLiteral("+54 9 341 555-1234"));
    form().cmdEnviarWhatsapp_Click();
    ASSERT_EQ(abiertas_.size(), 1);
    EXPECT_TRUE(abiertas_[0].startsWith(
        QStringLiteral("https://web.whatsapp.com/send?phone=%2B5493415551234&text=")));
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("No se pudo abrir WhatsApp Web")});
    EXPECT_EQ(log(QStringLiteral("Para, Status, CodigoActivador")),
              QStringLiteral("+5493415551234|No se pudo abrir WhatsApp Web|No se pudo abrir WhatsApp Web"));
}

TEST_F(WhatsappFormTest, NumberWithLettersIsRefusedAndNothingOpens)
{
    aWhatsapp(QStringLiteral("Saldo pendiente"));
    form().txtParaWhatsapp()->setText(QStringLiteral("11 5555-CASA"));
    form().cmdEnviarWhatsapp_Click();
    EXPECT_EQ(prompts(), QStringList{kNumeroNoValido});
    EXPECT_TRUE(abiertas_.isEmpty());
    EXPECT_EQ(log(QStringLiteral("count(*)")), QStringLiteral("0"));
}

// Without an upload server every upload is refused and leaves no link. One attachment then gives
// no link line; several still keep the link line, over the empty lines their links would have
// taken.
TEST_F(WhatsappFormTest, RefusedUploadsOfSeveralAttachmentsKeepTheLinkLine)
{
    const QString refusal =
        QStringLiteral("Debe configurar el codigo de cliente!\r\nComuniquese con Zelt Net Plus.");
    const struct {
        const char* caso;
        QString adjuntos;
        QString texto;
    } casos[] = {
        {"one attachment", QStringLiteral("/tmp/a.pdf"), QStringLiteral("\nSaldo de cuenta\n")},
        {"two attachments", QStringLiteral("/tmp/a.pdf;/tmp/b.pdf"),
         QStringLiteral("\nSaldo de cuenta\n\nLink del documento : \n\n\n\n\n")},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        gFrmEnviar.Release();
        boxes_->clear();
        aWhatsapp(QString(), caso.adjuntos);
        // Each part is tried: each says why it could not go.
        const qsizetype partes = caso.adjuntos.count(u';') + 1;
        EXPECT_EQ(prompts(), QStringList(partes, refusal));
        EXPECT_EQ(form().txtMensajeWhatsapp()->toPlainText(), caso.texto);
        EXPECT_EQ(form().archAdjunto, caso.adjuntos);
        EXPECT_TRUE(form().frmEspera()->isHidden());
        // Back to e-mail: nothing is uploaded and the WhatsApp text stays.
        form().Image2_Click();
        EXPECT_EQ(prompts().size(), partes);
        EXPECT_EQ(form().txtMensajeWhatsapp()->toPlainText(), caso.texto);
    }
}

TEST_F(WhatsappFormTest, CopyPutsTheTextOnTheClipboard)
{
    aWhatsapp(QStringLiteral("Saldo pendiente"));
    form().CmdCopiar_Click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), form().txtMensajeWhatsapp()->toPlainText());
}

// The switch to WhatsApp publishes every attachment on the upload server, also after one that
// left no link: under the date name with "_0", "_1", "_2"; the newest link first, a style sheet's
// link left out, and a failed upload's error text standing as its link.
class WhatsappSubidaTest : public LoopbackServerTest<LoopbackHttpsServer, WhatsappFormTest> {
protected:
    void SetUp() override
    {
        LoopbackServerTest::SetUp();
        if (HasFatalFailure()) return;
        openStatistics();
        exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', "
                            "'FTP_CODIGOCTA', 'C0042')"),
             *db::gDBEstadisticas);
        platform::SetSettingOverride(QStringLiteral("Upload/Host"), server_->host());
        platform::SetSettingOverride(QStringLiteral("Upload/CaFile"), server_->caFile());
        testing_support::WriteFile(programa_.file(QStringLiteral("dazad.exe")), QByteArray("cliente"));
    }
    void TearDown() override
    {
        platform::ClearSettingOverrides();
        WhatsappFormTest::TearDown();
    }
    QString archivo(const QString& nombre, const QByteArray& contenido)
    {
        return testing_support::WriteFile(dir_.filePath(nombre), contenido);
    }
    QTemporaryDir dir_;
};

TEST_F(WhatsappSubidaTest, EveryAttachmentIsUploadedNewestLinkFirst)
{
    const QString fecha = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    const QString mes = QDate::currentDate().toString(QStringLiteral("yyyyMM"));
    const QString base = QStringLiteral("https://") + server_->host() + QStringLiteral("/Clientes/C0042/") +
                         mes + u'/' + fecha;
    const QString a = archivo(QStringLiteral("a.pdf"), "%PDF-1.4 a");
    const QString b = archivo(QStringLiteral("b.pdf"), "%PDF-1.4 b");
    const QString c = archivo(QStringLiteral("c.pdf"), "%PDF-1.4 c");
    const QString estilo = archivo(QStringLiteral("estilo.css"), "body {}");
    const QString falla = archivo(QStringLiteral("falla.pdf"), "FALLA500");
    const struct {
        const char* caso;
        QStringList adjuntos;
        QStringList subidos;  // the names uploaded, in order (the server's time stamp follows each)
        QStringList links;    // the text's links, newest first: a link's start, or the error text
    } casos[] = {
        {"three attachments",
         {a, b, c},
         {fecha + QStringLiteral("_0_"), fecha + QStringLiteral("_1_"), fecha + QStringLiteral("_2_")},
         {base + QStringLiteral("_2_"), base + QStringLiteral("_1_"), base + QStringLiteral("_0_")}},
        {"a failed upload, then a style sheet and a letter",
         {falla, estilo, a},
         {fecha + QStringLiteral("_0_"), QStringLiteral("estilo.css"), fecha + QStringLiteral("_2_")},
         {base + QStringLiteral("_2_"), kPrefijoErrorSubida + fecha + QStringLiteral("_0_")}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        gFrmEnviar.Release();
        boxes_->clear();
        const qsizetype antes = server_->peticiones().size();
        aWhatsapp(QString(), caso.adjuntos.join(u';'));
        const auto nuevas = server_->peticiones().mid(antes);
        ASSERT_EQ(nuevas.size(), caso.subidos.size());
        for (qsizetype i = 0; i < nuevas.size(); ++i) {
            const QString destino = QUrl::fromPercentEncoding(nuevas[i].ruta.toLatin1());
            EXPECT_TRUE(destino.contains(u'/' + caso.subidos[i])) << destino.toStdString();
        }
        // The text: the subject, then the links, newest first, one a line.
        QStringList lineas = form().txtMensajeWhatsapp()->toPlainText().split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lineas.size(), 2 + caso.links.size()) << lineas.join(u'|').toStdString();
        EXPECT_EQ(lineas.takeFirst(), QStringLiteral("Saldo de cuenta"));
        EXPECT_EQ(lineas.takeFirst(), QStringLiteral("Link del documento : "));
        for (qsizetype i = 0; i < caso.links.size(); ++i)
            EXPECT_TRUE(lineas[i].startsWith(caso.links[i])) << i << ": " << lineas[i].toStdString();
        EXPECT_FALSE(form().txtMensajeWhatsapp()->toPlainText().contains(QStringLiteral(".css")));
    }
    EXPECT_FALSE(
        testing_support::SaveScreenshot(*form().Ventana(), QStringLiteral("frm_enviar_whatsapp_links"))
            .isEmpty());
}

// One attachment is published under the voucher's name (type and number) when the message is a
// voucher's, whatever the file; otherwise under the date, as a PDF when its name says so and as
// an HTML page when not (a letter exported as ".htm").
TEST_F(WhatsappSubidaTest, OneAttachmentIsNamedByItsVoucherOrByTheDate)
{
    const QString fecha = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    const QString mes = QDate::currentDate().toString(QStringLiteral("yyyyMM"));
    const QString carpeta = QStringLiteral("/Clientes/C0042/") + mes + u'/';
    const struct {
        const char* caso;
        const char* tc;
        const char* archivo;
        QString nombre;  // the upload's name before the server's time stamp
        const char* ext;
    } casos[] = {
        {"a voucher's PDF", "FC", "0001231.PDF", QStringLiteral("FC0001000012345A"), "PDF"},
        {"a voucher's page", "FC", "0001231.htm", QStringLiteral("FC0001000012345A"), "PDF"},
        {"a letter's PDF", "", "0001231.PDF", fecha, "PDF"},
        {"a letter's page", "", "0001231.htm", fecha, "HTML"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        gFrmEnviar.Release();
        boxes_->clear();
        const QString adjunto = archivo(QString::fromLatin1(caso.archivo), "contenido");
        form().TC = QString::fromLatin1(caso.tc);
        form().IdComprobante = QStringLiteral("0001000012345A");
        const qsizetype antes = server_->peticiones().size();
        aWhatsapp(QString(), adjunto);
        EXPECT_TRUE(prompts().isEmpty()) << prompts().join(u'|').toStdString();
        const auto nuevas = server_->peticiones().mid(antes);
        ASSERT_EQ(nuevas.size(), 1);
        const QString destino = QUrl::fromPercentEncoding(nuevas[0].ruta.toLatin1());
        const QString nombre = carpeta + caso.nombre + u'_';
        const QString ext = u'.' + QString::fromLatin1(caso.ext);
        EXPECT_TRUE(destino.contains(nombre) && destino.endsWith(ext)) << destino.toStdString();
        EXPECT_TRUE(nuevas[0].cuerpo.contains("contenido"));
        // The text links the name the file was published under.
        const QStringList lineas =
            form().txtMensajeWhatsapp()->toPlainText().split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lineas.size(), 2) << lineas.join(u'|').toStdString();
        const QString link = QStringLiteral("Link del documento : https://") + server_->host() + nombre;
        EXPECT_TRUE(lineas[1].startsWith(link) && lineas[1].endsWith(ext)) << lineas[1].toStdString();
    }
}

}  // namespace
