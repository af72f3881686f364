/*
 * Checks platform::Build, which creates a widget of the requested Qt type under a parent and
 * applies a spec given with designated initialisers. name goes to objectName, text to the member
 * that shows it, place to geometry, and tip, checked, wordWrap and plainText to their own members.
 * Fields the spec leaves out keep the widget's Qt defaults.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "platform/widgets/widget_builder.h"
#include "support/qstring_printer.h"

namespace {

using platform::Build;

TEST(WidgetBuilder, SetsWhatTheSpecNamesOnTheRightMember)
{
    QWidget parent;
    auto* group =
        Build<QGroupBox>(&parent, {.name = "fraDatos", .text = "Datos", .place = QRect(1, 2, 30, 40)});
    EXPECT_EQ(group->parentWidget(), &parent);
    EXPECT_EQ(group->objectName(), QStringLiteral("fraDatos"));
    EXPECT_EQ(group->title(), QStringLiteral("Datos"));  // a group box's caption is its title
    EXPECT_EQ(group->geometry(), QRect(1, 2, 30, 40));

    auto* button = Build<QPushButton>(group, {.name = "cmdOk", .text = "&Aceptar", .tip = "Graba"});
    EXPECT_EQ(button->parentWidget(), group);
    EXPECT_EQ(button->text(), QStringLiteral("&Aceptar"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Graba"));

    auto* check = Build<QCheckBox>(&parent, {.text = "Incluir", .checked = true});
    EXPECT_TRUE(check->isChecked());
    // The text holds markup characters, and plainText forces Qt::PlainText, so the tags are shown
    // as written.
    auto* label = Build<QLabel>(&parent, {.text = "<b>1 < 2</b>", .wordWrap = true, .plainText = true});
    EXPECT_TRUE(label->wordWrap());
    EXPECT_EQ(label->textFormat(), Qt::PlainText);  // a text from data never turns into markup
}

TEST(WidgetBuilder, LeavesAloneWhatTheSpecLeavesEmpty)
{
    QWidget parent;
    // Build with no spec gives a bare widget with only its parent set.
    auto* box = Build<QLineEdit>(&parent);
    EXPECT_TRUE(box->objectName().isEmpty());
    EXPECT_TRUE(box->text().isEmpty());
    EXPECT_TRUE(box->toolTip().isEmpty());
    // An empty text with no flags leaves wrapping off and the format at Qt::AutoText.
    auto* label = Build<QLabel>(&parent, {.text = ""});
    EXPECT_FALSE(label->wordWrap());
    EXPECT_EQ(label->textFormat(), Qt::AutoText);
    auto* check = Build<QCheckBox>(&parent);
    EXPECT_FALSE(check->isChecked());
}

}  // namespace
