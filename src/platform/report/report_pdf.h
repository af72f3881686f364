#pragma once
// The PDF of a rendered report, written by the report's own PDF paint engine: the pages are
// painted with QPainter (PaintPage) onto an engine that writes PDF operators. A font's tables are
// read once per process; each file embeds a subset of the glyphs it uses (their hinting left
// out, as print needs none), so a letter run does not build the same font again for every file.

#include <QByteArray>

#include "platform/report/report_document.h"

namespace report {

// The whole file; empty when it could not be made.
QByteArray DocumentToPdf(const Document& doc);

}  // namespace report
