// The message form's WhatsApp side: the text the method switch composes, the hand-over to
// WhatsApp Web with its send-log row, a refused number, a failed opening and the copy.

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "messaging/whatsapp.h"
#include "messaging/widgets/frm_enviar.h"
#include "messaging_test_support.h"
#include "support/qstring_printer.h"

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

TEST_F(WhatsappFormTest, AttachmentsWithoutAnUploadServerGiveNoLink)
{
    aWhatsapp(QString(), QStringLiteral("/tmp/a.pdf;/tmp/b.pdf"));
    EXPECT_EQ(prompts(), QStringList{QStringLiteral(
                             "Debe configurar el codigo de cliente!\r\nComuniquese con Zelt Net Plus.")});
    EXPECT_EQ(form().txtMensajeWhatsapp()->toPlainText(), QStringLiteral("\nSaldo de cuenta\n"));
    EXPECT_EQ(form().archAdjunto, QStringLiteral("/tmp/a.pdf;/tmp/b.pdf"));
    EXPECT_TRUE(form().frmEspera()->isHidden());
    // Back to e-mail: nothing is uploaded and the WhatsApp text stays.
    form().Image2_Click();
    EXPECT_EQ(prompts().size(), 1);
    EXPECT_EQ(form().txtMensajeWhatsapp()->toPlainText(), QStringLiteral("\nSaldo de cuenta\n"));
}

TEST_F(WhatsappFormTest, CopyPutsTheTextOnTheClipboard)
{
    aWhatsapp(QStringLiteral("Saldo pendiente"));
    form().CmdCopiar_Click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), form().txtMensajeWhatsapp()->toPlainText());
}

}  // namespace
