#pragma once
// A date choice as the calendar dialog makes it, without its modal loop: a window of its own
// shows, takes the focus, and is gone when the date comes back, so the field's window has not got
// the focus back yet (a window system gives it back later). Install it with SetDatePicker.

#include <QDate>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

namespace testing_support {

inline QString FechaDeOtraVentana(const QDate& fecha)
{
    QDialog dialogo;
    auto* calendario = new QLineEdit(&dialogo);
    dialogo.show();
    dialogo.activateWindow();
    if (QTest::qWaitForWindowActive(&dialogo)) calendario->setFocus();
    dialogo.hide();
    return fecha.toString(QStringLiteral("dd/MM/yyyy"));
}

}  // namespace testing_support
