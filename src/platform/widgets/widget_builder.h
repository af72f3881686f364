#pragma once
// The one way the windows make their controls: a child of the parent with its object name,
// caption, tool tip and place set in one call; what a member leaves empty is left alone.
//   auto* ok = platform::Build<QPushButton>(this, {.name = "cmdOk", .text = QStringLiteral("Aceptar")});
// Members are named in the order declared below. Any other setting (echo mode, fixed size ...)
// follows on the pointer.

#include <QRect>
#include <QString>
#include <QWidget>

namespace platform {

struct ControlSpec {
    QString name{};          // object name
    QString text{};          // caption: the text, or a group box's title (null: none)
    QString tip{};           // tool tip
    QRect place{};           // geometry in pixels (null: left to a layout)
    bool checked = false;    // a check box or option button starts checked
    bool wordWrap = false;   // a label breaks its text into lines
    bool plainText = false;  // a label shows its text as it is, never as rich text
};

template <class W>
W* Build(QWidget* parent, const ControlSpec& spec = {})
{
    auto* w = new W(parent);
    if (!spec.name.isEmpty()) w->setObjectName(spec.name);
    if (!spec.text.isNull()) {
        if constexpr (requires { w->setTitle(spec.text); })
            w->setTitle(spec.text);
        else if constexpr (requires { w->setText(spec.text); })
            w->setText(spec.text);
        else
            w->setWindowTitle(spec.text);
    }
    if (!spec.tip.isEmpty()) w->setToolTip(spec.tip);
    if (!spec.place.isNull()) w->setGeometry(spec.place);
    if constexpr (requires { w->setChecked(true); })
        if (spec.checked) w->setChecked(true);
    if constexpr (requires { w->setWordWrap(true); })
        if (spec.wordWrap) w->setWordWrap(true);
    if constexpr (requires { w->setTextFormat(Qt::PlainText); })
        if (spec.plainText) w->setTextFormat(Qt::PlainText);
    return w;
}

}  // namespace platform
