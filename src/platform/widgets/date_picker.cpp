/*
 * Builds a modal calendar dialog that opens on today's date and returns the chosen day as
 * dd/MM/yyyy text. InstallDatePicker hands PickDate to SetDatePicker so that
 * UtilidadesSuite::ElegirFecha shows this dialog.
 */
#include "platform/widgets/date_picker.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QVBoxLayout>

#include "platform/suite/utilidades_suite.h"

namespace platform {

DatePickerDialog::DatePickerDialog(QWidget* parent) : QDialog(parent), calendar_(new QCalendarWidget(this))
{
    setWindowTitle(QStringLiteral("Fecha"));
    calendar_->setSelectedDate(QDate::currentDate());
    calendar_->setGridVisible(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(calendar_);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Activating a date in the calendar, by double-click or Enter, accepts the dialog at once,
    // just as OK does.
    connect(calendar_, &QCalendarWidget::activated, this, &QDialog::accept);
}

QString DatePickerDialog::chosenText() const
{
    return calendar_->selectedDate().toString(QStringLiteral("dd/MM/yyyy"));
}

QString PickDate()
{
    // The dialog is parented to the active window, or to none when no window is active. A
    // cancelled or closed dialog gives an empty text.
    DatePickerDialog dialog(QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted ? dialog.chosenText() : QString();
}

void InstallDatePicker()
{
    SetDatePicker(&PickDate);
}

}  // namespace platform
