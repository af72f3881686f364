// The main window's command bar as its user sees it: the report set, every item with its picture
// and its whole caption, and a screenshot of the bar.

#include <QTest>

#include "balances/widgets/rp_saldos_clientes.h"
#include "balances_test_db.h"
#include "commandbar/tbar_rep.h"
#include "core/command_line.h"
#include "support/command_bar_checks.h"
#include "support/test_support.h"

using namespace balances;
using namespace core;

namespace {

class BarraVentanaTest : public balances_test::DemoDbTest {
protected:
    void TearDown() override
    {
        gParametroAdicional.clear();
        DemoDbTest::TearDown();
    }
};

TEST_F(BarraVentanaTest, EveryItemShowsItsPictureAndItsWholeCaption)
{
    RP_SaldosClientes v;
    ASSERT_TRUE(v.Form_Load());
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    EXPECT_EQ(testing_support::ShownKeys(*v.TBarRep1),
              (QStringList{"PANTALLA", "IMPRESORA", "CONSULTAR", "COMPARTIR", "CERRAR"}));
    EXPECT_EQ(testing_support::BarFaults(*v.TBarRep1), QStringList());
    EXPECT_FALSE(
        testing_support::SaveScreenshot(*v.TBarRep1, QStringLiteral("rp_saldos_clientes_bar")).isEmpty());
    v.Form_Unload();
}

}  // namespace
