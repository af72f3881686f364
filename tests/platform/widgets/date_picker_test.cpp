/*
 * Checks that after InstallDatePicker, gUtilidades->ElegirFecha opens a modal DatePickerDialog. It
 * returns the chosen date as day/month/year text, or an empty string when the dialog is cancelled.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QTimer>

#include "platform/suite/utilidades_suite.h"
#include "platform/widgets/date_picker.h"
#include "support/qstring_printer.h"

using namespace platform;

namespace {

// Closes the modal dialog once it is up, choosing a date or cancelling.
void AnswerDialog(bool accept)
{
    // The zero-delay timer fires inside the dialog's modal event loop, which is why it is queued
    // before ElegirFecha blocks.
    QTimer::singleShot(0, [accept] {
        auto* dialog = qobject_cast<platform::DatePickerDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->calendar()->setSelectedDate(QDate(2024, 3, 5));
        accept ? dialog->accept() : dialog->reject();
    });
}

TEST(DatePicker, ElegirFechaShowsTheCalendarOnceInstalled)
{
    platform::InstallDatePicker();
    AnswerDialog(true);
    EXPECT_EQ(gUtilidades->ElegirFecha(), QStringLiteral("05/03/2024"));
    AnswerDialog(false);
    EXPECT_EQ(gUtilidades->ElegirFecha(), QString());
    // Removes the installed picker so later tests start with none.
    SetDatePicker(nullptr);
}

}  // namespace
