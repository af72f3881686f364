// Type names and VB properties of the form services' controls.

#include "forms/control_types.h"

#include <limits>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QValidator>

#include "platform/runtime/vb_runtime.h"

namespace forms {

namespace {

// MaxLength reads a Qt limit at or above this as VB's 0, and SetMaxLength writes this back for 0
// or less, so a 0 survives the round trip.
constexpr int kQtNoLimit = 32767;  // QLineEdit's default limit

// Refuses a user's edit that makes the text longer than the limit and longer than it was. A text
// the program sets is validated too, before the box counts as modified: that one is always taken.
// The length before an edit is followed through textChanged, which comes after the validation.
class LimiteTecleo : public QValidator {
public:
    // The validator is parented to the box, so it is destroyed with it. previo_ starts from the
    // text already there, so the first edit is measured against that text.
    LimiteTecleo(QLineEdit* box, int limite)
        : QValidator(box), box_(box), limite_(limite), previo_(box->text().size())
    {
        // This runs after every accepted change, whether the user or the program made it, so
        // validate always compares with the length before the pending edit.
        connect(box, &QLineEdit::textChanged, this, [this](const QString& t) { previo_ = t.size(); });
    }
    State validate(QString& input, int&) const override
    {
        if (!box_->isModified()) return Acceptable;
        // Example: with a limit of 5 and an 8-character text set by the program, deleting a
        // character gives 7, which is not above 8, so it is taken. Typing a character gives 9,
        // above both, so it is refused.
        return input.size() <= limite_ || input.size() <= previo_ ? Acceptable : Invalid;
    }

private:
    const QLineEdit* box_;
    int limite_;
    qsizetype previo_;
};

}  // namespace

// The checks run top to bottom and the first match wins. A vbType that is unset or empty falls
// through to the Qt classes.
QString VbTypeName(const QObject* control)
{
    if (!control) return QString();
    const QVariant own = control->property("vbType");
    if (own.isValid() && !own.toString().isEmpty()) return own.toString();
    if (qobject_cast<const QLineEdit*>(control) || qobject_cast<const QTextEdit*>(control) ||
        qobject_cast<const QPlainTextEdit*>(control))
        return QStringLiteral("TextBox");
    if (qobject_cast<const QPushButton*>(control)) return QStringLiteral("CommandButton");
    if (qobject_cast<const QCheckBox*>(control)) return QStringLiteral("CheckBox");
    if (qobject_cast<const QRadioButton*>(control)) return QStringLiteral("OptionButton");
    if (qobject_cast<const QLabel*>(control)) return QStringLiteral("Label");
    if (qobject_cast<const QComboBox*>(control)) return QStringLiteral("ComboBox");
    if (qobject_cast<const QListWidget*>(control)) return QStringLiteral("ListBox");
    if (qobject_cast<const QTabWidget*>(control)) return QStringLiteral("SSTab");
    if (qobject_cast<const QTreeWidget*>(control)) return QStringLiteral("ListView");
    if (qobject_cast<const QTableWidget*>(control)) return QStringLiteral("MSFlexGrid");
    if (qobject_cast<const QStatusBar*>(control)) return QStringLiteral("StatusBar");
    return vb::TypeName(control);
}

QList<QWidget*> FormControls(const QWidget* form)
{
    QList<QWidget*> out;
    if (!form) return out;
    // findChildren searches at every depth, so controls inside frames and tab pages are included.
    const QList<QWidget*> all = form->findChildren<QWidget*>();
    for (QWidget* w : all) {
        const QString name = w->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_"))) continue;
        out.append(w);
    }
    return out;
}

QString Tag(const QObject* control)
{
    return control ? control->property("Tag").toString() : QString();
}
void SetTag(QObject* control, const QString& tag)
{
    if (control) control->setProperty("Tag", tag);
}
QString DataField(const QObject* control)
{
    return control ? control->property("DataField").toString() : QString();
}
void SetDataField(QObject* control, const QString& field)
{
    if (control) control->setProperty("DataField", field);
}

int ArrayIndex(const QObject* control)
{
    if (!control) return -1;
    const QVariant v = control->property("vbIndex");
    // A vbIndex that is set but is not a number reads as 0 through toInt.
    return v.isValid() ? v.toInt() : -1;
}
void SetArrayIndex(QObject* control, int index)
{
    if (control) control->setProperty("vbIndex", index);
}

int MaxLength(const QLineEdit* box)
{
    if (!box) return 0;
    const QVariant own = box->property("MaxLength");
    // The stored property outranks Qt's own limit. This way a limit set by SetTypingLimit, where
    // Qt's limit is lifted, still reads back.
    if (own.isValid()) return own.toInt();
    return box->maxLength() >= kQtNoLimit ? 0 : box->maxLength();
}
void SetMaxLength(QLineEdit* box, int maxLength)
{
    if (!box) return;
    // Negative limits are kept as 0. Qt gets 32767 for 0 or less, so the box reads back as having
    // no limit.
    box->setProperty("MaxLength", maxLength < 0 ? 0 : maxLength);
    box->setMaxLength(maxLength <= 0 ? kQtNoLimit : maxLength);
}

void SetTypingLimit(QLineEdit* box, int maxLength)
{
    if (!box) return;
    box->setProperty("MaxLength", maxLength < 0 ? 0 : maxLength);
    // Qt's own limit is lifted so that a long text set by the program is not cut, and only the
    // validator limits typing. For 0 or less no validator is installed, so the box stays
    // unlimited.
    box->setMaxLength(std::numeric_limits<int>::max());
    if (maxLength > 0) box->setValidator(new LimiteTecleo(box, maxLength));
}

void SetColoresLikeVb(QWidget* box, const QColor& fondo, const QColor& letra)
{
    if (!box) return;
    QPalette p = box->palette();
    p.setColor(QPalette::Base, fondo);
    p.setColor(QPalette::Text, letra);
    box->setPalette(p);
    // The box's own rule outranks the form's, which would draw its background white.
    box->setStyleSheet(QStringLiteral("%1 { background-color: %2; color: %3; }")
                           .arg(QLatin1String(box->metaObject()->className()), fondo.name(), letra.name()));
}

int SelStart(const QLineEdit* box)
{
    if (!box) return 0;
    // Example: after "abc" is selected forward from 1, the caret sits at 4, yet this returns 1.
    return box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
}

}  // namespace forms
