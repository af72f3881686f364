/*
 * Qt front ends for the print component. A modeless print preview is installed as the preview
 * hook, so documents sent to the window destination open in it. The system's filter strings are
 * translated into Qt's filter syntax. The open-file and printer dialogs write the user's choice
 * back into their inherited fields. Both dialogs report a cancel without showing anything when
 * Desatendido() holds.
 */
#include "platform/report/widgets/report_dialogs.h"

#include <QFileDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "platform/report/impresion_qt.h"
#include "platform/report/report_output.h"

namespace report {

QWidget* MostrarVistaPrevia(std::shared_ptr<const Document> doc)
{
    // The dialog does not own the printer; the lambda connected to destroyed deletes it once
    // WA_DeleteOnClose destroys the dialog.
    auto* printer = new QPrinter(QPrinter::HighResolution);
    printer->setFullPage(true);
    printer->setPageSize(QPageSize(doc->paper, QPageSize::Millimeter));
    printer->setDocName(doc->title);
    auto* dialog = new QPrintPreviewDialog(printer);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(doc->title.isEmpty() ? QStringLiteral("Vista previa") : doc->title);
    // The lambda holds its own shared_ptr, which keeps the document alive as long as the dialog.
    // Each repaint draws it again, and paint errors are discarded.
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog, [doc](QPrinter* p) {
        QString error;
        PaintDocument(*doc, *p, &error);
    });
    QObject::connect(dialog, &QObject::destroyed, [printer] { delete printer; });
    // Its normal size, should the user restore it.
    dialog->resize(900, 1000);
    dialog->showMaximized();
    return dialog;
}

void InstalarVistaPrevia()
{
    SetPreviewHook([](std::shared_ptr<const Document> doc) { MostrarVistaPrevia(std::move(doc)); });
}

QString FiltroQt(const QString& filtro)
{
    const QStringList parts = filtro.split(u'|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString& p : patterns) p = p.trimmed();
        out << parts[i].trimmed() + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return out.join(QStringLiteral(";;"));
}

void DialogoArchivosQt::ShowOpen()
{
    if (Desatendido()) {  // nobody is there to choose
        FileName.clear();
        Cancelado = true;
        return;
    }
    // Patterns such as "*.rpt" or "*.Bmp" match whatever the case of the file's name.
    QFileDialog dialog(nullptr, DialogTitle);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(FiltroQt(Filter));
    dialog.setOption(QFileDialog::DontUseNativeDialog, false);
    if (!FileName.isEmpty()) dialog.selectFile(FileName);
    // An accepted dialog counts as a choice only if it also returns a file.
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    Cancelado = !chosen;
    FileName = chosen ? dialog.selectedFiles().first() : QString();
}

DialogoImpresoraQt::DialogoImpresoraQt() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

DialogoImpresoraQt::~DialogoImpresoraQt() = default;

void DialogoImpresoraQt::Mostrar()
{
    if (Desatendido()) {
        Cancelado = true;
        return;
    }
    QPrintDialog dialog(printer_.get());
    dialog.setWindowTitle(QStringLiteral("Imprimir"));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    // A range is passed in only when it is valid; otherwise the printer keeps whatever range it
    // already held.
    if (DesdePagina > 0 && HastaPagina >= DesdePagina) printer_->setFromTo(DesdePagina, HastaPagina);
    // A count below 1 is shown as 1.
    printer_->setCopyCount(std::max(1, Copias));
    Cancelado = dialog.exec() != QDialog::Accepted;
    if (Cancelado) return;
    // The dialog's choices are copied back only when it was accepted, so a cancel leaves the
    // fields as they were.
    Copias = printer_->copyCount();
    Impresora = printer_->printerName();
    DesdePagina = printer_->fromPage();
    HastaPagina = printer_->toPage();
}

}  // namespace report
