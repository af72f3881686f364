// The timed notice on the offscreen platform: it closes by itself after its seconds (a Qt
// timer, whatever the length of the wait), waits for its button at 0, and shows one picture.

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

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

TEST(MensajeTemporalTest, ButtonDuringATimedWaitRemovesTheBoxButTheCallerWaits)
{
    bool hiddenAfterClick = false;
    QTimer::singleShot(200, [&] {
        gFrmMsgBox->CmdAceptar()->click();
        hiddenAfterClick = !gFrmMsgBox->isVisible();
    });
    QElapsedTimer clock;
    clock.start();
    MensajeTemporal(QStringLiteral("Enviado"), QStringLiteral("Aviso del mail"), 1);
    EXPECT_TRUE(hiddenAfterClick);
    EXPECT_GE(clock.elapsed(), 950);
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
