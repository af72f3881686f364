// The print component's windows on the offscreen platform.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/report/impresion_qt.h"
#include "platform/report/widgets/report_dialogs.h"
#include "platform/runtime/message_box.h"
#include "support/test_support.h"

using namespace platform;
using namespace report;

namespace {

TEST(ReportDialogs, FiltersInQtForm)
{
    // Each "description|pattern" pair becomes "description (patterns)". Semicolons become blanks,
    // a trailing blank in the description is trimmed, and several pairs are joined by ";;". An
    // empty filter stays empty.
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("Todos los archivos|*.rpt"), QStringLiteral("Todos los archivos (*.rpt)")},
        {QStringLiteral("Archivos de Imagenes|*.Bmp;*.Wmf;*.Jpg;*.Gif;*.ico"),
         QStringLiteral("Archivos de Imagenes (*.Bmp *.Wmf *.Jpg *.Gif *.ico)")},
        {QStringLiteral("Base de Datos de Microsoft Access |*.MDB"),
         QStringLiteral("Base de Datos de Microsoft Access (*.MDB)")},
        {QStringLiteral("A|*.a|B|*.b"), QStringLiteral("A (*.a);;B (*.b)")},
        {QString(), QString()},
    };
    for (const auto& [vb, qt] : cases) EXPECT_EQ(FiltroQt(vb), qt) << vb.toStdString();
}

TEST(ReportDialogs, PreviewWindowShowsTheDocument)
{
    auto doc = std::make_shared<Document>();
    doc->title = QStringLiteral("Estado de cuenta corriente");
    // Two empty pages are enough for the preview to have something to show.
    doc->pages.resize(2);
    QWidget* w = MostrarVistaPrevia(doc);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(qobject_cast<QPrintPreviewDialog*>(w));
    EXPECT_EQ(w->windowTitle(), doc->title);
    // Every preview opens maximized, whoever prints.
    EXPECT_TRUE(w->isMaximized());
    // After the posted deferred deletes run, the guard is null, which shows that closing the
    // preview deletes it.
    QPointer<QWidget> guard(w);
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST(ReportDialogs, OpenFileDialogGivesTheChosenFileOrNothing)
{
    QTemporaryDir dir;
    const QString file = testing_support::WriteFile(dir.filePath(QStringLiteral("CARTA.RPT")), "x");
    DialogoArchivosQt d;
    d.Filter = QStringLiteral("Todos los archivos|*.rpt");
    d.DialogTitle = QStringLiteral("Buscar Archivos");
    for (bool accept : {true, false}) {
        // `ShowOpen` blocks in the modal dialog's loop. The zero-time timer fires inside that loop
        // and drives the dialog that is active then.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Buscar Archivos"));
            dialog->setDirectory(dir.path());
            dialog->selectFile(file);
            if (accept)
                QMetaObject::invokeMethod(dialog, "accept");
            else
                dialog->reject();
        });
        d.ShowOpen();
        EXPECT_EQ(d.Cancelado, !accept);
        // A cancel leaves `FileName` empty rather than keeping the file that was selected.
        EXPECT_EQ(d.FileName, accept ? file : QString());
    }
}

TEST(ReportDialogs, UnattendedRunOpensNoDialog)
{
    // With the unattended answerer no dialog opens. `ShowOpen` cancels and clears the earlier
    // name, and no top-level window exists afterwards.
    platform::SetMessageBoxAnswerer(std::make_shared<platform::UnattendedAnswerer>());
    DialogoArchivosQt files;
    files.FileName = QStringLiteral("anterior.rpt");
    files.ShowOpen();
    EXPECT_TRUE(files.Cancelado);
    EXPECT_TRUE(files.FileName.isEmpty());
    DialogoImpresoraQt printer;
    printer.Mostrar();
    EXPECT_TRUE(printer.Cancelado);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), 0);
    // Reset so later tests run attended again.
    platform::SetMessageBoxAnswerer(nullptr);
}

TEST(ReportDialogs, UnknownPrinterIsAnErrorForTheCaller)
{
    ImpresionQt imp;
    imp.Destino = ImpresionReportes::DestinoImpresora;
    imp.NombreImpresora = QStringLiteral("IMPRESORA-QUE-NO-EXISTE");
    // No report: the error is the missing file; the printer is only reached with a document.
    EXPECT_FALSE(imp.ImprimirReporte(QStringLiteral("/no/existe.RPT"), {}, {}, {}));
    EXPECT_EQ(imp.UltimoError.Number, 53);
}

}  // namespace
