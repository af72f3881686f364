#pragma once
// Export of a report file to a disk file in one of the print component's formats (7 report
// document, 31 PDF, 25 Excel, 15 RTF, 22 HTML). The source is a document printed to a file
// (type 7) or a report template, which is then filled from the open connection.

#include <QString>

namespace report {

// Silent: a failing step is skipped; only a missing report shows a box. True when the file
// was written.
bool ExportarReporte(const QString& reporte, const QString& destino, qint32 formato);
// The same, asking Abort, Retry or Ignore about each failing step. When the file was not
// written, `motivo` (when given) receives why, as the last failing step said it.
bool ExportarArchivo(const QString& reporte, const QString& destino, qint32 formato,
                     QString* motivo = nullptr);

}  // namespace report
