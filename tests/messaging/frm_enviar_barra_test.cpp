// The message form's command bar as its user sees it: every item with its picture and its whole
// caption, whichever method is chosen, and a screenshot of the bar.

#include <QDialog>
#include <QTest>

#include "commandbar/util_net.h"
#include "messaging/widgets/frm_enviar.h"
#include "messaging_test_support.h"
#include "support/command_bar_checks.h"
#include "support/test_support.h"

using namespace commandbar;
using namespace messaging;

namespace {

class FrmEnviarBarraTest : public messaging_test::MensajeriaDbTest {
protected:
    void SetUp() override
    {
        MensajeriaDbTest::SetUp();
        gFrmEnviar.Release();
    }
    void TearDown() override
    {
        gFrmEnviar.Release();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MensajeriaDbTest::TearDown();
    }
};

TEST_F(FrmEnviarBarraTest, EveryItemShowsItsPictureAndItsWholeCaption)
{
    FrmEnviar& f = gFrmEnviar.get();
    f.Mostrar(false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.Ventana()));
    UtilNet* bar = f.UtilNet1();
    EXPECT_EQ(testing_support::ShownKeys(*bar),
              (QStringList{"ENVIAR", "CONSULTAR_50", "SALIR_50", "Email", "Whatsapp"}));
    EXPECT_EQ(testing_support::BarFaults(*bar), QStringList());
    EXPECT_FALSE(testing_support::SaveScreenshot(*bar, QStringLiteral("frm_enviar_bar")).isEmpty());

    // The WhatsApp method ticks the other item; the bar shows the same items, whole.
    bar->ClickItem(bar->FindItem(QStringLiteral("Whatsapp")));
    EXPECT_TRUE(bar->ItemChecked(QStringLiteral("Whatsapp")));
    EXPECT_FALSE(bar->ItemChecked(QStringLiteral("Email")));
    EXPECT_EQ(testing_support::BarFaults(*bar), QStringList());
}

}  // namespace
