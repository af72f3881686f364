#pragma once
// The pattern engine behind vb::Format: VB's date and number patterns and named formats.

#include <QDateTime>
#include <QString>

namespace vb::detail {

// True when the pattern formats a date (date/time letters, no digit placeholders), or is a
// named date format.
bool IsDatePattern(const QString& pattern);
QString FormatDate(const QDateTime& value, const QString& pattern);
QString FormatNumber(double value, const QString& pattern);

}  // namespace vb::detail
