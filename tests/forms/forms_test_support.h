#pragma once
// Helpers of the form services' tests: a form with a "txtfields" control array, and the shared
// database fixture of the application core's tests.

#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include "core/core_test_db.h"
#include "forms/control_types.h"
#include "forms/dll_texto.h"

namespace forms_test {

// One element of the form's "txtfields" array.
inline QLineEdit* AddTextField(QWidget* form, int index, const QString& dataField,
                               const QString& tag = QString(), int maxLength = 0)
{
    auto* box = new QLineEdit(form);
    box->setObjectName(QStringLiteral("txtfields"));
    forms::SetArrayIndex(box, index);
    forms::SetDataField(box, dataField);
    if (!tag.isEmpty()) forms::SetTag(box, tag);
    forms::SetMaxLength(box, maxLength);
    box->move(10, 10 + 30 * index);
    return box;
}

// Shows the form and waits until it is the active window (keys reach the focused box).
inline bool ShowActive(QWidget* form)
{
    form->show();
    form->activateWindow();
    return QTest::qWaitForWindowActive(form);
}

}  // namespace forms_test
