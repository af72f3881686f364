#pragma once
// The plain text of a text written in RTF, as a report prints a field that holds one (a task's
// additional description). A text that is not RTF comes back unchanged.

#include <QString>

namespace report {

QString RtfToText(const QString& text);

}  // namespace report
