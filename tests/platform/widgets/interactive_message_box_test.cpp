#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/widgets/interactive_message_box.h"
#include "support/case_names.h"
#include "support/qstring_printer.h"

namespace {

struct BoxCase {
    int style;
    const char* captions;  // the buttons in VB's order, joined by "|"
    int defaultIndex;      // the button that has the focus when the box opens
    int click;             // the button the user presses
    int expected;          // the VB answer
};

class InteractiveBox : public ::testing::TestWithParam<BoxCase> {};

// The real box on the offscreen platform: VB's buttons with the suite's captions,
// the default button taken from the style, and the pressed button's VB answer returned.
TEST_P(InteractiveBox, OffersVbButtonsAndAnswersThePressedOne)
{
    const BoxCase c = GetParam();
    const QStringList expected = QString::fromUtf8(c.captions).split(QLatin1Char('|'));
    QStringList shown;
    QString defaultCaption;
    QString title;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        // Qt lays the buttons out by role; they are found by caption.
        QAbstractButton* toClick = nullptr;
        for (QAbstractButton* b : box->buttons()) {
            shown << b->text();
            if (b->text() == expected.value(c.click)) toClick = b;
        }
        if (box->defaultButton()) defaultCaption = box->defaultButton()->text();
        ASSERT_NE(toClick, nullptr);
        toClick->click();
    });
    platform::InteractiveAnswerer answerer;
    const int answer = answerer.answer({QStringLiteral("¿Continuar?"), c.style, QStringLiteral("Saldos")});
    EXPECT_EQ(answer, c.expected);
    shown.sort();
    QStringList sortedExpected = expected;
    sortedExpected.sort();
    EXPECT_EQ(shown, sortedExpected);
    EXPECT_EQ(defaultCaption, expected.value(c.defaultIndex));
    EXPECT_EQ(title, QStringLiteral("Saldos"));
}

INSTANTIATE_TEST_SUITE_P(
    Styles, InteractiveBox,
    ::testing::Values(
        BoxCase{vb::vbOKOnly, "Aceptar", 0, 0, vb::vbOK},
        BoxCase{vb::vbOKCancel | vb::vbDefaultButton2, "Aceptar|Cancelar", 1, 1, vb::vbCancel},
        BoxCase{vb::vbAbortRetryIgnore | vb::vbCritical, "Anular|Reintentar|Omitir", 0, 1, vb::vbRetry},
        BoxCase{vb::vbAbortRetryIgnore | vb::vbDefaultButton3, "Anular|Reintentar|Omitir", 2, 2,
                vb::vbIgnore},
        BoxCase{vb::vbYesNoCancel | vb::vbQuestion, "Sí|No|Cancelar", 0, 0, vb::vbYes},
        BoxCase{vb::vbYesNo | vb::vbDefaultButton2, "Sí|No", 1, 1, vb::vbNo},
        BoxCase{vb::vbRetryCancel | vb::vbExclamation, "Reintentar|Cancelar", 0, 0, vb::vbRetry}),
    testing_support::CaseNames([](const BoxCase& c) { return testing_support::CaseText(c.captions); }));

struct WayOutCase {
    int style;
    const char* captions;  // the buttons in VB's order, joined by "|"
    int wayOut;            // the answer of Esc and of the close box; 0: they do nothing
};

class EscAndCloseBox : public ::testing::TestWithParam<WayOutCase> {};

// Esc typed as a user types it (to the button that has the focus, which passes it on to the box),
// and the window manager's close box: they answer the box's way out, or leave the box up until a
// button is pressed.
TEST_P(EscAndCloseBox, AnswerTheWayOutOrLeaveTheBoxUp)
{
    const WayOutCase c = GetParam();
    const QStringList captions = QString::fromUtf8(c.captions).split(QLatin1Char('|'));
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Esc");
        bool stayedUp = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            if (closeBox) {
                box->close();
            } else {
                QWidget* focus = QApplication::focusWidget();
                QTest::keyClick(focus && box->isAncestorOf(focus) ? focus : box, Qt::Key_Escape);
            }
            QApplication::processEvents();
            if (!box->isVisible()) return;
            stayedUp = true;
            // Still asking: the last button ends it.
            for (QAbstractButton* b : box->buttons())
                if (b->text() == captions.back()) b->click();
        });
        platform::InteractiveAnswerer answerer;
        const int answer =
            answerer.answer({QStringLiteral("¿Continuar?"), c.style, QStringLiteral("Saldos")});
        if (c.wayOut == 0) {
            EXPECT_TRUE(stayedUp);
            EXPECT_EQ(answer, platform::OfferedAnswers(c.style).back());
        } else {
            EXPECT_FALSE(stayedUp);
            EXPECT_EQ(answer, c.wayOut);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Styles, EscAndCloseBox,
    ::testing::Values(WayOutCase{vb::vbOKOnly | vb::vbCritical, "Aceptar", vb::vbOK},
                      WayOutCase{vb::vbOKCancel, "Aceptar|Cancelar", vb::vbCancel},
                      WayOutCase{vb::vbYesNoCancel | vb::vbQuestion, "Sí|No|Cancelar", vb::vbCancel},
                      WayOutCase{vb::vbRetryCancel, "Reintentar|Cancelar", vb::vbCancel},
                      WayOutCase{vb::vbYesNo | vb::vbQuestion, "Sí|No", 0},
                      WayOutCase{vb::vbYesNo | vb::vbDefaultButton2, "Sí|No", 0},
                      WayOutCase{vb::vbAbortRetryIgnore | vb::vbCritical, "Anular|Reintentar|Omitir", 0}),
    testing_support::CaseNames([](const WayOutCase& c) { return testing_support::CaseText(c.captions); }));

}  // namespace

namespace {

// A box with a short text is as wide as its title needs: a window manager cuts a title wider than
// the box ("Aviso... erador" for the FTP window's "No se pudo conectar").
TEST(InteractiveBoxWidth, LeavesRoomForTheWholeTitle)
{
    struct Caso {
        const char* prompt;
        const char* title;
    };
    for (const Caso c : {Caso{"No se pudo conectar", "Aviso al Operador"},
                         Caso{"Ok", "Saldos de Clientes - VerificaeMail Aviso al operador!!! - 2 "}}) {
        SCOPED_TRACE(c.title);
        int width = -1;
        int titleWidth = 0;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            QFont bold = box->font();
            bold.setBold(true);
            titleWidth = QFontMetrics(bold).horizontalAdvance(box->windowTitle());
            width = box->width();
            box->buttons().first()->click();
        });
        platform::InteractiveAnswerer answerer;
        answerer.answer({QString::fromUtf8(c.prompt), vb::vbCritical, QString::fromUtf8(c.title)});
        // Besides the text, a title bar holds the window's icon and three buttons.
        EXPECT_GE(width, titleWidth + 4 * 24);
    }
}

}  // namespace
