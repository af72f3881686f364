/*
 * Drives the interactive input box through a real QInputDialog. A zero-delay timer runs once Eval
 * has opened the modal dialog; it records the dialog's title, label, text and button labels,
 * optionally types over the text, and clicks a button by its label. Accept returns the typed text
 * or, untouched, the default; Cancel returns empty text; alerts still reach the program's
 * message-box function.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "jsonscript/json_script.h"
#include "jsonscript/widgets/input_box.h"
#include "support/qstring_printer.h"
#include "support/test_support.h"

using namespace jsonscript;

namespace {

// Filled by the timer while Eval waits, and read after Eval returns.
struct Seen {
    QString title, label, text;
    QStringList buttons;
};

// Looks at the open input box, types `typed` over its text and presses the button `press`.
void AnswerInputBox(Seen& seen, const QString& typed, const QString& press)
{
    // The timer fires only inside the modal dialog's event loop, because Eval blocks until the
    // dialog closes. seen is captured by reference, so it must outlive that Eval call.
    QTimer::singleShot(0, [&seen, typed, press] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen.title = dialog->windowTitle();
        seen.label = dialog->labelText();
        seen.text = dialog->textValue();
        QPushButton* target = nullptr;
        for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
            seen.buttons << b->text();
            if (b->text() == press) target = b;
        }
        ASSERT_NE(target, nullptr);
        // A null typed leaves the dialog's default text in place.
        if (!typed.isNull()) dialog->findChild<QLineEdit*>()->setText(typed);
        target->click();
    });
}

TEST(InputBox, ScriptInputAsksTheUserAndCancelGivesEmptyText)
{
    auto boxes = testing_support::ScriptBoxes();
    cJSONScript script(jsonscript::InteractiveScriptDialogs());
    const QString text = QStringLiteral("[{input: {prompt: 'Cliente?', title: 'Datos', default: 'C001'}}]");

    Seen seen;
    // Must be queued before Eval, because Eval does not return until a button is clicked.
    AnswerInputBox(seen, QStringLiteral("C002"), QStringLiteral("Aceptar"));
    EXPECT_EQ(script.Eval(text), QStringLiteral("C002"));
    EXPECT_EQ(seen.title, QStringLiteral("Datos"));
    EXPECT_EQ(seen.label, QStringLiteral("Cliente?"));
    EXPECT_EQ(seen.text, QStringLiteral("C001"));
    // Sorted so that the check does not depend on the order in which findChildren returns the
    // buttons.
    seen.buttons.sort();
    EXPECT_EQ(seen.buttons, (QStringList{QStringLiteral("Aceptar"), QStringLiteral("Cancelar")}));

    Seen untouched;
    AnswerInputBox(untouched, QString(), QStringLiteral("Aceptar"));
    EXPECT_EQ(script.Eval(text), QStringLiteral("C001"));

    Seen cancelled;
    AnswerInputBox(cancelled, QStringLiteral("typed"), QStringLiteral("Cancelar"));
    EXPECT_EQ(script.Eval(text), QString());

    // Alerts still go through the program's message-box function.
    EXPECT_EQ(script.Eval(QStringLiteral("[{alert: {message: 'm'}}]")), QString());
    ASSERT_EQ(boxes->asked().size(), 1u);
    EXPECT_EQ(boxes->asked()[0].prompt, QStringLiteral("m"));
}

}  // namespace
