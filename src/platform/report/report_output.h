#pragma once
// The outputs of a rendered report: painting on any Qt device (PDF, printer, preview), and the
// files of the print component's file types. Files are written under a temporary name beside
// the final one and renamed only when complete, so a failed write (disk full, folder gone)
// leaves no half-written file under the final name.

#include <memory>

#include <QByteArray>
#include <QString>

#include "platform/report/report_document.h"

class QPainter;
class QPrinter;

namespace report {

// The print component's file types.
constexpr int kTipoDocumento = 7;
constexpr int kTipoRtf = 15;
constexpr int kTipoHtml = 22;
constexpr int kTipoExcel = 25;
constexpr int kTipoPdf = 31;

// Paints one page; the painter's device is `pxPerMm` device pixels to a millimetre.
void PaintPage(QPainter& painter, const Document& doc, int page, double pxPerMm);
// Paints every page, one device page each (printer, preview).
bool PaintDocument(const Document& doc, QPrinter& printer, QString* error);

QByteArray ToHtml(const Document& doc);
QByteArray ToRtf(const Document& doc);

// Writes the document as `fileType` (7, 15, 22, 25 or 31); false with *error otherwise.
bool WriteReportFile(const Document& doc, const QString& path, int fileType, QString* error);

// The document last saved as a report document (type 7) at `path`, while the file is still the
// one written then: an export right after the print takes it without reading the file back.
std::shared_ptr<const Document> SavedDocument(const QString& path);

}  // namespace report
