// The voucher report window's command bar as its user sees it: the report set, every item with
// its picture and its whole caption, and a screenshot of the bar.

#include <QTest>

#include "commandbar/tbar_rep.h"
#include "core/command_line.h"
#include "support/command_bar_checks.h"
#include "support/demo_db_test.h"
#include "support/test_support.h"
#include "voucher_report/widgets/rp_presupuestos.h"

using namespace core;
using namespace voucher_report;

namespace {

class BarraTest : public testing_support::SmallDemoDbTest {
protected:
    void TearDown() override
    {
        gParametroAdicional.clear();
        SmallDemoDbTest::TearDown();
    }
};

TEST_F(BarraTest, EveryItemShowsItsPictureAndItsWholeCaption)
{
    gParametroAdicional = QStringLiteral("OT");
    Rp_Presupuestos v;
    v.Form_Load();
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    EXPECT_EQ(testing_support::ShownKeys(*v.TBarRep1),
              (QStringList{"PANTALLA", "IMPRESORA", "CONSULTAR", "COMPARTIR", "CERRAR"}));
    EXPECT_EQ(testing_support::BarFaults(*v.TBarRep1), QStringList());
    EXPECT_FALSE(
        testing_support::SaveScreenshot(*v.TBarRep1, QStringLiteral("rp_presupuestos_bar")).isEmpty());
}

}  // namespace
