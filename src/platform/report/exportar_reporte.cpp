/*
 * Exports a report file to a disk file in three steps: open, check the options, write. The steps
 * run in a loop, and each failing step is passed to a callback that says whether to go on, repeat
 * the step or give up. The open step takes an already saved document when there is one. Otherwise
 * it reads the file, loading it directly when its first bytes look like a document, or reading it
 * as a template and rendering it. ExportarReporte skips every failure silently, while
 * ExportarArchivo asks the operator with an Abort/Retry/Ignore box.
 */
#include "platform/report/exportar_reporte.h"

#include <functional>

#include <QFile>
#include <QFileInfo>

#include "platform/report/impresion_qt.h"
#include "platform/report/report_output.h"
#include "platform/runtime/message_box.h"

namespace report {

namespace {

// One step's outcome: number 0 means the step succeeded, otherwise it is the error code this file
// assigns (75, 5 or 91) with its message.
struct Step {
    qint64 number = 0;
    QString description;
};

void NotFound(const QString& reporte)
{
    platform::MsgBox(QStringLiteral("No se encontró el Reporte: ") + QStringLiteral("\r\n") + reporte,
                     vb::vbInformation, QStringLiteral("Aviso al Operador!!!"));
}

// The export's steps, each answering its error; `ask` decides what follows a failure:
// 0 go on, 1 repeat the step, 2 give up.
bool Export(QString reporte, QString destino, qint32 formato, const std::function<int(const Step&)>& ask,
            QString* motivo = nullptr)
{
    // The system writes its paths with "\\"; here that is the folder separator too.
    const QString asGiven = reporte;
    // Backslashes become slashes so QFileInfo and QFile accept paths written with either
    // separator; asGiven keeps the caller's text for the message.
    reporte.replace(u'\\', u'/');
    destino.replace(u'\\', u'/');
    // A missing file is reported before any step runs, with a box even in the silent
    // ExportarReporte, and the callback is never asked.
    if (!QFileInfo(reporte).isFile()) {
        NotFound(asGiven);
        if (motivo) *motivo = QStringLiteral("No se encontr\u00F3 el Reporte: ") + asGiven;
        return false;
    }
    report::Document doc;
    bool opened = false;
    bool exported = false;
    bool fallo = false;
    // The order of the enumerators is the order of the steps: ++step moves to the next one, and
    // reaching Done ends the loop.
    enum { Open, Options, Write, Done };
    int step = Open;
    while (step != Done) {
        Step err;
        switch (step) {
            case Open: {
                // A document already held under this path is used as it is, without reading the
                // file.
                if (const auto saved = report::SavedDocument(reporte)) {
                    doc = *saved;
                    opened = true;
                    break;
                }
                QFile f(reporte);
                if (!f.open(QIODevice::ReadOnly)) {
                    err = {75, QStringLiteral("No se puede abrir el reporte: ") + f.errorString()};
                    break;
                }
                const QByteArray bytes = f.readAll();
                QString why;
                // Only the first 256 bytes decide whether the file is a printed document or a
                // template.
                if (report::Document::looksLikeDocument(bytes.left(256))) {
                    opened = report::Document::fromBytes(bytes, &doc, &why);
                } else {
                    report::Template t;
                    // For a template, opened is true only when both reading the template and
                    // rendering it into doc succeed.
                    opened = report::TemplateFromBytes(bytes, reporte, &t, &why) &&
                             report::RenderFile(reporte, QString(), {}, &doc, &why, &t);
                }
                if (!opened) err = {5, why};
                break;
            }
            // An unknown format or a blank destination fails with 5; if that failure is skipped,
            // Write still runs with these values.
            case Options:
                if (formato != report::kTipoDocumento && formato != report::kTipoPdf &&
                    formato != report::kTipoExcel && formato != report::kTipoRtf &&
                    formato != report::kTipoHtml)
                    err = {5, QStringLiteral("Formato de exportación no válido: %1").arg(formato)};
                else if (destino.trimmed().isEmpty())
                    err = {5, QStringLiteral("Falta el archivo de destino")};
                break;
            case Write: {
                // Reached when Open failed and was skipped: Write then fails with 91 instead of
                // writing an empty document.
                if (!opened) {
                    err = {91, QStringLiteral("No hay un reporte abierto")};
                    break;
                }
                QString why;
                exported = report::WriteReportFile(doc, destino, formato, &why);
                if (!exported) err = {75, why};
                break;
            }
        }
        // A clean step advances. After a failure the callback answers 2 to return false, 0 to skip
        // to the next step, and 1 to leave step unchanged so the same step runs again.
        if (err.number == 0) {
            ++step;
            continue;
        }
        // The first failure is the cause: a step after it often fails only because of it.
        if (motivo && !fallo) *motivo = err.description;
        fallo = true;
        const int next = ask(err);
        if (next == 2) return false;
        if (next == 0) ++step;
    }
    // True only when Write succeeded, whatever earlier failures were skipped.
    return exported;
}

}  // namespace

bool ExportarReporte(const QString& reporte, const QString& destino, qint32 formato)
{
    // Always answering 0 skips every failing step, and no reason is returned to the caller.
    return Export(reporte, destino, formato, [](const Step&) { return 0; });
}

bool ExportarArchivo(const QString& reporte, const QString& destino, qint32 formato, QString* motivo)
{
    return Export(
        reporte, destino, formato,
        [](const Step& err) {
            // The box shows the step's error number and message; Retry maps to 1 and Ignore to 0.
            const int answer = platform::MsgBox(
                QStringLiteral("Ha ocurrido el siguiente error al intentar exportar el Archivo ") +
                    QString::number(err.number) + u' ' + err.description,
                vb::vbAbortRetryIgnore | vb::vbQuestion, QStringLiteral("ExportarArchivo"));
            if (answer == vb::vbRetry) return 1;
            if (answer == vb::vbIgnore) return 0;
            // Abort, or any other answer, gives up the export.
            return 2;
        },
        motivo);
}

}  // namespace report
