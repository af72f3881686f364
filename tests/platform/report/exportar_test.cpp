// Export of report files: the messages of ExportarArchivo and ExportarReporte and what each
// answer does.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "platform/report/exportar_reporte.h"
#include "platform/report/report_document.h"
#include "platform/report/report_output.h"
#include "platform/runtime/message_box.h"
#include "support/test_support.h"

using namespace report;

namespace {

// Before each test, the fixture writes a one-page saved document into a temporary folder, so every
// test exports a real report and its output lands in a folder that is removed afterwards.
class Export : public ::testing::Test {
protected:
    void SetUp() override
    {
        Document d;
        d.title = QStringLiteral("Prueba");
        Page p;
        Element e;
        e.rect = QRectF(20, 20, 100, 6);
        // The text has non-ASCII letters, so the HTML check in RetryRepeatsOnlyTheFailedStep shows
        // they survive export unchanged.
        e.text = QStringLiteral("Texto de prueba ñandú");
        e.font = QStringLiteral("DejaVu Sans");
        p.elements.push_back(e);
        d.pages.push_back(p);
        // saved holds the full path of this document and is the source for the exports below.
        saved = dir.filePath(QStringLiteral("doc.RPT"));
        testing_support::WriteFile(saved, d.toBytes());
    }
    QTemporaryDir dir;
    QString saved;
};

TEST_F(Export, MissingReportShowsOnlyTheNotFoundBoxAndWritesNothing)
{
    const QString out = dir.filePath(QStringLiteral("x.pdf"));
    // Each pass runs the same checks through one of the two entry points, so even the silent
    // ExportarReporte must show the not-found information box.
    for (bool asking : {true, false}) {
        auto boxes = testing_support::ScriptBoxes();
        const QString missing = dir.filePath(QStringLiteral("NO_EXISTE.RPT"));
        EXPECT_FALSE(asking ? ExportarArchivo(missing, out, kTipoPdf)
                            : ExportarReporte(missing, out, kTipoPdf));
        // Exactly one box: a missing report shows only the notice, with no Abort/Retry/Ignore
        // question after it.
        ASSERT_EQ(boxes->asked().size(), 1u);
        EXPECT_EQ(boxes->asked()[0].prompt, QStringLiteral("No se encontró el Reporte: \r\n") + missing);
        EXPECT_EQ(boxes->asked()[0].title, QStringLiteral("Aviso al Operador!!!"));
        EXPECT_EQ(boxes->asked()[0].icon(), vb::vbInformation);
        EXPECT_FALSE(QFileInfo::exists(out));
    }
}

TEST_F(Export, EachFailingStepAsksAbortRetryIgnore)
{
    const QString out = dir.filePath(QStringLiteral("x.pdf"));
    // An unknown format: Retry asks again, Abort gives up without a file.
    auto boxes = testing_support::ScriptBoxes({vb::vbRetry, vb::vbAbort});
    // 99 matches none of the kTipo constants, so the format step fails.
    EXPECT_FALSE(ExportarArchivo(saved, out, 99));
    ASSERT_EQ(boxes->asked().size(), 2u);
    // The test fixes the exact style value the box receives and the function name as its title.
    EXPECT_EQ(boxes->asked()[0].style, 34);
    EXPECT_EQ(boxes->asked()[0].title, QStringLiteral("ExportarArchivo"));
    EXPECT_TRUE(boxes->asked()[0].prompt.startsWith(
        QStringLiteral("Ha ocurrido el siguiente error al intentar exportar el Archivo 5 ")));
    EXPECT_FALSE(QFileInfo::exists(out));

    // A folder that is gone: Ignore goes on past the export, nothing is written.
    boxes = testing_support::ScriptBoxes({vb::vbIgnore});
    // The folder "no" is never created, so writing the output fails.
    const QString gone = dir.filePath(QStringLiteral("no/x.pdf"));
    EXPECT_FALSE(ExportarArchivo(saved, gone, kTipoPdf));
    ASSERT_EQ(boxes->asked().size(), 1u);
    // The number in the prompt is what tells this failure apart from the unknown format, which
    // gave 5.
    EXPECT_TRUE(boxes->asked()[0].prompt.contains(QStringLiteral("Archivo 75 ")));

    // A file that is neither a document nor a report: the open fails, Ignore reaches the export,
    // which has nothing to write and asks again.
    const QString junk =
        testing_support::WriteFile(dir.filePath(QStringLiteral("basura.RPT")), "{no es nada");
    boxes = testing_support::ScriptBoxes({vb::vbIgnore, vb::vbIgnore});
    // The first Ignore answers the failed open and the second answers the export that follows it
    // with nothing loaded.
    EXPECT_FALSE(ExportarArchivo(junk, out, kTipoPdf));
    EXPECT_EQ(boxes->asked().size(), 2u);
    EXPECT_FALSE(QFileInfo::exists(out));

    // The silent export asks nothing.
    boxes = testing_support::ScriptBoxes();
    // These are the same failures as above, but ExportarReporte returns false without asking
    // anything.
    EXPECT_FALSE(ExportarReporte(saved, out, 99));
    EXPECT_FALSE(ExportarReporte(saved, gone, kTipoPdf));
    EXPECT_TRUE(boxes->asked().empty());
}

TEST_F(Export, RetryRepeatsOnlyTheFailedStep)
{
    // The folder appears between the first try and the retry.
    const QString later = dir.filePath(QStringLiteral("luego"));
    // This answerer creates the missing folder each time it is asked and answers Retry, so the
    // repeated write finds the folder.
    struct MakeFolder : platform::MessageBoxAnswerer {
        QString folder;
        int asked = 0;
        int answer(const platform::MessageBoxRequest&) override
        {
            ++asked;
            QDir().mkpath(folder);
            return vb::vbRetry;
        }
    };
    auto answerer = std::make_shared<MakeFolder>();
    answerer->folder = later;
    // The answerer replaces scripted answers for every box; it is reset to nullptr right after, so
    // later tests do not inherit it.
    platform::SetMessageBoxAnswerer(answerer);
    EXPECT_TRUE(ExportarArchivo(saved, later + QStringLiteral("/x.htm"), kTipoHtml));
    platform::SetMessageBoxAnswerer(nullptr);
    // One question means the first retry succeeded; the HTML is then checked for the document's
    // text.
    EXPECT_EQ(answerer->asked, 1);
    EXPECT_TRUE(
        testing_support::ReadFile(later + QStringLiteral("/x.htm")).contains("Texto de prueba ñandú"));
}

TEST_F(Export, PathsWrittenWithBackslashes)
{
    QDir().mkpath(dir.filePath(QStringLiteral("ENVIOS")));
    // A copy is needed because QString::replace changes the string in place and saved must stay
    // unchanged.
    QString windowsStyle = saved;
    // Source and target are both given with backslashes, yet the file must appear at the
    // forward-slash path, so the export has to accept either separator.
    EXPECT_TRUE(ExportarReporte(windowsStyle.replace(u'/', u'\\'),
                                dir.path().replace(u'/', u'\\') + QStringLiteral("\\ENVIOS\\0001231.htm"),
                                kTipoHtml));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("ENVIOS/0001231.htm"))));
}

// A round trip through toBytes and fromBytes must keep every field set here, and fromBytes must
// refuse bytes that are not a saved document.
TEST(SavedDocument, RoundTripsAndRefusesOtherFiles)
{
    Document d;
    d.title = QStringLiteral("T");
    d.paper = QSizeF(216, 279);
    d.images.push_back(QByteArray("\x89PNG", 4));
    Page p;
    Element e;
    e.type = Element::Type::Text;
    e.rect = QRectF(1, 2, 3, 4);
    // Quotes and braces in the text check that serialization escapes them and reads them back
    // unchanged.
    e.text = QStringLiteral("a'b{c}\"d");
    e.bold = true;
    e.align = Qt::AlignRight;
    e.numeric = true;
    e.number = 1234.5;
    e.fill = QColor(QStringLiteral("#eef2f8"));
    p.elements.push_back(e);
    d.pages.push_back(p);
    Document back;
    QString error;
    ASSERT_TRUE(Document::fromBytes(d.toBytes(), &back, &error)) << error.toStdString();
    ASSERT_EQ(back.pages.size(), 1u);
    const Element& b = back.pages[0].elements[0];
    EXPECT_EQ(b.text, e.text);
    EXPECT_EQ(b.rect, e.rect);
    EXPECT_TRUE(b.bold);
    EXPECT_EQ(b.align, int(Qt::AlignRight));
    EXPECT_TRUE(b.numeric);
    EXPECT_DOUBLE_EQ(b.number, 1234.5);
    EXPECT_EQ(b.fill, e.fill);
    EXPECT_EQ(back.paper, d.paper);
    EXPECT_EQ(back.images, d.images);
    // A section-and-key report text is not a saved document, so it is refused.
    EXPECT_FALSE(Document::fromBytes("[Reporte]\nOrigen=AUX_MAYORES\n", &back, &error));
    // This is valid JSON, but with formato set to "otro" it is refused too.
    EXPECT_FALSE(Document::fromBytes("{\"formato\":\"otro\"}", &back, &error));
}

}  // namespace
