#pragma once
// Date texts as the embedded database keeps them: 'YYYY-MM-DD HH:MM:SS', the time always
// present, so that text comparisons order like SQL Server's datetime comparisons.

#include <QDateTime>
#include <QString>

namespace sqlite_dialect::detail {

enum class DateForms {
    Unambiguous,  // yyyy-mm-dd[ hh:mm[:ss[.fff]]] and dd/mm/yyyy[ hh:mm[:ss]] (four-digit year)
    WithCompact   // the above plus yyyymmdd (eight digits, which may also be a code)
};

// The date a text holds in one of the forms (whole text, blanks around ignored); invalid if none.
QDateTime ParseDateText(const QString& text, DateForms forms = DateForms::WithCompact);
// 'YYYY-MM-DD HH:MM:SS' for a date.
QString IsoDateText(const QDateTime& dt);

}  // namespace sqlite_dialect::detail
