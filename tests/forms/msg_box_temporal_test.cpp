// The timed notice on the offscreen platform: it closes by itself after its seconds (a Qt
// timer, whatever the length of the wait), returns at once when the user closes it, waits for its
// button at 0, and shows one picture.

#include <functional>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include "forms/frm_msg_box.h"
#include "forms/msg_box_temporal.h"
#include "forms_test_support.h"

using namespace forms;

namespace {

// What the box showed while it was up, seen from inside its modal wait.
struct Seen {
    bool visible = false;
    QString title, message;
    std::vector<bool> pictures;
};

Seen LookAtBox()
{
    Seen s;
    if (!gFrmMsgBox.exists()) return s;
    FrmMsgBox& box = gFrmMsgBox.get();
    s.visible = box.isVisible();
    s.title = box.windowTitle();
    s.message = box.lblMensaje()->text();
    for (int i = 0; i < 5; ++i) s.pictures.push_back(box.Image1(i)->isVisibleTo(&box));
    return s;
}

TEST(MensajeTemporalTest, ClosesByItselfAfterItsSeconds)
{
    Seen seen;
    QTimer::singleShot(300, [&] { seen = LookAtBox(); });
    QElapsedTimer clock;
    clock.start();
    MensajeTemporal(QStringLiteral("Tarea registrada"), QStringLiteral("Aviso"), 1);
    EXPECT_GE(clock.elapsed(), 950);
    EXPECT_TRUE(seen.visible);
    EXPECT_EQ(seen.title, QStringLiteral("Aviso"));
    EXPECT_EQ(seen.message, QStringLiteral("Tarea registrada"));
    EXPECT_EQ(seen.pictures, (std::vector<bool>{false, false, false, false, true}));
    EXPECT_FALSE(gFrmMsgBox.exists());  // released after the notice
}

// Runs `accion` on the box once it is on the screen, from inside the notice's modal wait.
void AlMostrarse(std::function<void(FrmMsgBox&)> accion)
{
    auto* espera = new QTimer;
    espera->setInterval(10);
    QObject::connect(espera, &QTimer::timeout, [espera, accion] {
        if (!gFrmMsgBox.exists() || !gFrmMsgBox->isVisible() || !gFrmMsgBox->windowHandle() ||
            !gFrmMsgBox->windowHandle()->isExposed())
            return;
        espera->stop();
        espera->deleteLater();
        accion(*gFrmMsgBox);
    });
    espera->start();
}

// A timed notice closed by the user gives the caller back at once, whichever way it is closed:
// the caller's own timer of the box's length, started before the notice, has not run out when the
// notice returns (had the notice waited for its time, that timer would have gone off first).
TEST(MensajeTemporalTest, ClosedByTheUserItReturnsBeforeItsTime)
{
    const struct {
        const char* como;
        std::function<void(FrmMsgBox&)> cerrar;
    } casos[] = {
        {"button", [](FrmMsgBox& b) { QTest::mouseClick(b.CmdAceptar(), Qt::LeftButton); }},
        {"Esc",
         [](FrmMsgBox& b) {
             // The key goes where the user's keys go: the focus in the active window.
             ASSERT_TRUE(QTest::qWaitForWindowActive(&b));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
         }},
        {"close box", [](FrmMsgBox& b) { b.close(); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.como);
        bool escondida = false;
        AlMostrarse([&](FrmMsgBox& b) {
            c.cerrar(b);
            escondida = !b.isVisible();
        });
        QTimer tiempoDeLaCaja;
        tiempoDeLaCaja.setSingleShot(true);
        tiempoDeLaCaja.start(30000);
        MensajeTemporal(QStringLiteral("PROCESO EJECUTADO"), QStringLiteral("ATENCION"), 30);
        EXPECT_TRUE(escondida);
        EXPECT_TRUE(tiempoDeLaCaja.isActive());
        EXPECT_FALSE(gFrmMsgBox.exists());
    }
}

TEST(MensajeTemporalTest, WithoutSecondsWaitsForTheButton)
{
    Seen seen;
    QTimer::singleShot(200, [&] {
        seen = LookAtBox();
        gFrmMsgBox->CmdAceptar()->click();
    });
    MensajeTemporalIcono(QStringLiteral("Falta el programa"), 48, QStringLiteral("Correo"), 0);
    EXPECT_TRUE(seen.visible);
    EXPECT_EQ(seen.pictures, (std::vector<bool>{false, false, false, true, false}));
}

TEST(MensajeTemporalTest, LongWaitsAreArmedOnATimer)
{
    // 33 seconds and more close as well: the box arms its timer for the whole wait.
    FrmMsgBox box;
    box.Espera = 33;
    box.show();
    const QTimer* timer = box.findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 33000);
    box.hide();
}

TEST(MensajeTemporalTest, PictureForStyle)
{
    const struct {
        qint16 style;
        int picture;
    } cases[] = {{16, 0}, {64, 1}, {32, 2}, {48, 3}, {0, 4}, {17, 4}};
    for (const auto& c : cases) EXPECT_EQ(ImagenParaEstilo(c.style), c.picture) << c.style;
}

TEST(MensajeTemporalTest, ButtonClearsTheTextAndTwoNoticesStartFresh)
{
    Seen first, second;
    QTimer::singleShot(100, [&] {
        first = LookAtBox();
        gFrmMsgBox->CmdAceptar()->click();
        EXPECT_EQ(gFrmMsgBox->windowTitle(), QStringLiteral("ATENCION"));
        EXPECT_EQ(gFrmMsgBox->lblMensaje()->text(), QString());
    });
    MensajeTemporal(QStringLiteral("uno"), QStringLiteral("T1"), 0);
    QTimer::singleShot(100, [&] {
        second = LookAtBox();
        gFrmMsgBox->CmdAceptar()->click();
    });
    MensajeTemporalIcono(QStringLiteral("dos"), 16, QStringLiteral("T2"), 0);
    EXPECT_EQ(first.title, QStringLiteral("T1"));
    EXPECT_EQ(second.title, QStringLiteral("T2"));
    EXPECT_EQ(second.message, QStringLiteral("dos"));
    EXPECT_EQ(second.pictures, (std::vector<bool>{true, false, false, false, false}));
}

}  // namespace
