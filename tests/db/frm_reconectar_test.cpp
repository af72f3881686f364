// The reconnect window on the offscreen platform, alone and driven by the reconnect cycles.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "reconnect_test_support.h"
#include "support/test_support.h"

using namespace db;
using namespace reconnect_testing;

namespace {

TEST(FrmReconectar, TextsButtonsAndPlace)
{
    // Built directly, outside any reconnect cycle, so these are the window's own starting values:
    // neither button flag is set and the window is not modal.
    frmReconectar f;
    // The window starts with the single ellipsis character. The message checked after a cycle uses
    // three dots plus the operation name, so a cycle replaces this label text.
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Intentando reconectar con el servidor\u2026"));
    EXPECT_EQ(f.lblMensaje->text(), QStringLiteral("Intentando reconectar con el servidor\u2026"));
    EXPECT_EQ(f.lblMensaje->objectName(), QStringLiteral("lblMensaje"));
    EXPECT_EQ(f.prgIntentos->minimum(), 0);
    EXPECT_EQ(f.prgIntentos->maximum(), 100);
    EXPECT_EQ(f.prgIntentos->value(), 0);
    EXPECT_EQ(f.CmdReintentar->text(), QStringLiteral("Reintentar"));
    EXPECT_EQ(f.cmdCancelar->text(), QStringLiteral("Cerrar Sistema"));
    EXPECT_FALSE(f.Cancelar);
    EXPECT_FALSE(f.Reintentar);
    EXPECT_FALSE(f.isModal());

    f.show();
    // The test waits for exposure before reading the position, because the position is only
    // checked once the window is shown. Integer division is used, so a screen 800 wide and a
    // window 300 wide give x = 0 + 250.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    const QRect screen = f.screen()->geometry();
    EXPECT_EQ(f.x(), screen.left() + (screen.width() - f.width()) / 2);
    EXPECT_EQ(f.y(), screen.top() + (screen.height() - f.height()) / 2);

    // A click on Reintentar sets only its own flag. The two flags are independent, and the later
    // click on cmdCancelar sets Cancelar while Reintentar stays set.
    QTest::mouseClick(f.CmdReintentar, Qt::LeftButton);
    EXPECT_TRUE(f.Reintentar);
    EXPECT_FALSE(f.Cancelar);
    QTest::mouseClick(f.cmdCancelar, Qt::LeftButton);
    EXPECT_TRUE(f.Cancelar);
}

// One snapshot of the window, taken as each reconnect attempt asks for the connection.
struct Seen {
    int progress;
    bool reintentarEnabled;
};

class ReconnectCycles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A 1 ms pause between attempts keeps cycles of ten or more attempts fast.
        recovery.SetPausaEntreIntentos(std::chrono::milliseconds(1));
        // With the file moved away, every attempt fails until a test calls ServerUp.
        target.ServerDown();
        // Each attempt records what the window shows at that moment and may press a button.
        target.onAttempt = [this](int attempt) {
            // An ASSERT inside the lambda returns only from the lambda. A missing window is
            // reported for that attempt, and no snapshot is recorded for it.
            frmReconectar* w = VisibleReconnectWindow();
            ASSERT_NE(w, nullptr) << "attempt " << attempt;
            seen.push_back({w->prgIntentos->value(), w->CmdReintentar->isEnabled()});
            message = w->lblMensaje->text();
            // The per-test hook runs after the snapshot, so a click made here shows up only in the
            // next attempt's snapshot.
            if (onAttempt) onAttempt(attempt, *w);
        };
    }

    FileTarget target;
    ConnectionRecovery recovery{target};
    std::vector<Seen> seen;
    QString message;
    std::function<void(int, frmReconectar&)> onAttempt;
};

TEST_F(ReconnectCycles, ReintentarIsOfferedOnTheLastAttemptAndStartsAFreshCycle)
{
    onAttempt = [](int attempt, frmReconectar& w) {
        if (attempt == 10) QTest::mouseClick(w.CmdReintentar, Qt::LeftButton);
        if (attempt == 12) QTest::mouseClick(w.cmdCancelar, Qt::LeftButton);
    };
    EXPECT_FALSE(recovery.CicloReconexion(10, QStringLiteral("AbrirRecordset")));
    ASSERT_EQ(seen.size(), 12u);
    for (int i = 0; i < 10; ++i) {
        // In a cycle of ten, progress is attempt × 10, so attempt 4 shows 40. Reintentar is
        // enabled only on attempt 10, the last one.
        EXPECT_EQ(seen[i].progress, (i + 1) * 10) << "attempt " << i + 1;
        EXPECT_EQ(seen[i].reintentarEnabled, i == 9) << "attempt " << i + 1;
    }
    // seen[10] is attempt 11, the first of the fresh cycle started by the click: progress restarts
    // at 10 and Reintentar is disabled again.
    EXPECT_EQ(seen[10].progress, 10);
    EXPECT_FALSE(seen[10].reintentarEnabled);
    EXPECT_EQ(message, QStringLiteral("Intentando reconectar con el servidor...\r\nAbrirRecordset"));
    EXPECT_EQ(VisibleReconnectWindow(), nullptr);
}

TEST_F(ReconnectCycles, ShortFirstCycleThenCyclesOfTen)
{
    onAttempt = [](int attempt, frmReconectar& w) {
        if (attempt == 5) QTest::mouseClick(w.cmdCancelar, Qt::LeftButton);
    };
    // In a first cycle of 3, progress rounds 100/3 to 33 and 200/3 to 67. Attempt 4 shows 10 with
    // no click, so later cycles have ten attempts.
    EXPECT_FALSE(recovery.CicloReconexion(3, QStringLiteral("AsegurarConexion")));
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].progress, 33);
    EXPECT_EQ(seen[1].progress, 67);
    EXPECT_EQ(seen[2].progress, 100);
    EXPECT_TRUE(seen[2].reintentarEnabled);
    EXPECT_EQ(seen[3].progress, 10);
    EXPECT_FALSE(seen[3].reintentarEnabled);
    EXPECT_EQ(seen[4].progress, 20);
}

TEST_F(ReconnectCycles, EndWhenTheServerComesBack)
{
    onAttempt = [this](int attempt, frmReconectar&) {
        // The hook runs inside ExistingConnection, before attempt 12 reconnects. That attempt
        // succeeds, and no thirteenth snapshot is taken.
        if (attempt == 12) target.ServerUp();
    };
    EXPECT_TRUE(recovery.CicloReconexion(10, QStringLiteral("AbrirRecordset")));
    EXPECT_EQ(seen.size(), 12u);
    EXPECT_TRUE(target.openFlag);
    EXPECT_EQ(target.Connection().State(), ado::adStateOpen);
    EXPECT_EQ(VisibleReconnectWindow(), nullptr);
}

TEST_F(ReconnectCycles, CerrarSistemaThroughTheDispatcherEndsTheProgram)
{
    auto boxes = testing_support::ScriptBoxes({vb::vbYes});
    // The program's end is recorded in codes instead of stopping the test binary.
    TerminatorScope terminator;
    onAttempt = [](int attempt, frmReconectar& w) {
        if (attempt == 2) QTest::mouseClick(w.cmdCancelar, Qt::LeftButton);
    };
    int counter = 2;
    const long answer =
        recovery.TratarPerdidaConexion(ado::kErrUnspecified, counter, QStringLiteral("AbrirRecordset"));
    // Closing the system on attempt 2 makes the dispatcher answer kAbandonar after two snapshots.
    EXPECT_EQ(answer, ConnectionRecovery::kAbandonar);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(message, QStringLiteral("Intentando reconectar con el servidor...\r\nAbrirRecordset"));
    // The caller ends the program on that answer.
    EXPECT_THROW(TerminarPorConexionPerdida(), platform::ProgramTerminated);
    // Exactly one end is recorded, with the lost-connection exit code.
    EXPECT_EQ(terminator.codes, std::vector<int>{platform::ExitCode(platform::ExitStatus::ConnectionLost)});
}

}  // namespace
