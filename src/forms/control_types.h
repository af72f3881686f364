#pragma once
// How the form services see a window's controls: by the type names the suite's forms used
// ("TextBox", "CommandButton", "ComboBox", ...), in the form's control order, and the VB
// properties that Qt widgets have no field for (Tag, DataField, MaxLength with 0 = no limit,
// Index of a control array), kept as dynamic properties of the widget.

#include <QList>
#include <QString>

#include "platform/widgets/text_box.h"

class QColor;
class QLineEdit;
class QObject;
class QWidget;

namespace forms {

// The VB type name of a control: the dynamic property "vbType" when set (the suite's own
// controls, such as "KQDBGRID"); else by Qt class: QLineEdit/QTextEdit/QPlainTextEdit
// "TextBox", QPushButton "CommandButton", QLabel "Label", QCheckBox "CheckBox", QRadioButton
// "OptionButton", QComboBox "ComboBox", QListWidget "ListBox", QTabWidget "SSTab", QTreeWidget
// "ListView", QTableWidget "MSFlexGrid", QStatusBar "StatusBar"; any other its class name
// ("UtilNet", "TBarRep").
QString VbTypeName(const QObject* control);

// The form's controls in its control order (depth first, creation order): every descendant
// widget with an object name, except Qt's own inner widgets (names starting with "qt_").
QList<QWidget*> FormControls(const QWidget* form);

// VB properties kept on the widget.
QString Tag(const QObject* control);
void SetTag(QObject* control, const QString& tag);
QString DataField(const QObject* control);
void SetDataField(QObject* control, const QString& field);
// The index within its control array (the "vbIndex" property); -1 outside an array.
int ArrayIndex(const QObject* control);
void SetArrayIndex(QObject* control, int index);

// A text box's MaxLength as VB has it: 0 is no limit (Qt's default limit reads as 0).
int MaxLength(const QLineEdit* box);
void SetMaxLength(QLineEdit* box, int maxLength);
// MaxLength that limits typing only: a key or a paste that would make the text longer than the
// limit is refused, but a text the program sets (QLineEdit::setText) stays whole, and a longer
// text can still be shortened. Qt's own limit would cut what the program sets.
void SetTypingLimit(QLineEdit* box, int maxLength);

// Sets the text as VB's Text property does: the caret goes to the start of the box.
using platform::SetTextLikeVb;
// An input box's BackColor and ForeColor as VB sets them: kept in its palette and drawn over any
// style sheet of its form (a flat skin draws the boxes white).
void SetColoresLikeVb(QWidget* box, const QColor& fondo, const QColor& letra);
// VB's SelStart: where the selection begins, or the caret's place when nothing is selected (Qt
// keeps its caret at the far end of a selection).
int SelStart(const QLineEdit* box);

}  // namespace forms
