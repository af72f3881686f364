#pragma once
// The calendar dialog behind UtilidadesSuite::ElegirFecha (F5 in a date field).

#include <QDialog>

class QCalendarWidget;

namespace platform {

class DatePickerDialog : public QDialog {
    Q_OBJECT
public:
    explicit DatePickerDialog(QWidget* parent = nullptr);
    QCalendarWidget* calendar() const { return calendar_; }
    // The chosen date as "dd/mm/yyyy".
    QString chosenText() const;

private:
    QCalendarWidget* calendar_;
};

// Shows the dialog modally: "dd/mm/yyyy", or "" when cancelled.
QString PickDate();
// Makes ElegirFecha show this dialog (called once at the start of an interactive run).
void InstallDatePicker();

}  // namespace platform
