// The balance letter printed through the print component to every file type, checked by what a
// reader of each file sees.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>

#include "platform/report/exportar_reporte.h"
#include "platform/report/impresion_qt.h"
#include "platform/report/report_document.h"
#include "platform/report/report_output.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/text_codec.h"
#include "report_fixture.h"
#include "support/test_support.h"

using namespace platform;
using namespace report;
using namespace report_testing;

namespace {

// The header holds a quote, a brace field name and a quoted word, so the tests can check that it
// reaches every output exactly as typed. It must not be read as a field or cut at a quote.
const QString kHeader = QStringLiteral(
    "Nos dirigimos a usted para informarle el estado de su cuenta corriente. "
    "Consultas: O'Brien {AUX_MAYORES.USUARIO} 'fin'");
// The accented letter checks that the footer passes through each output's text encoding.
const QString kFooter = QStringLiteral("Si ya realizó el pago, por favor desestime esta carta.");

// Fixture for printing the balance letter. One database serves the suite. Each test gets a fresh
// program folder with its own copy of RP_CartaCtaCte.RPT, an ImpresionQt pointed at that folder,
// and a connection provider returning the shared database's connection. Each test writes the
// ledger it needs before printing.
class Letter : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db = new ReportDatabase();
        // If the open fails, the setup stops here and every test of the suite fails on the
        // database.
        ASSERT_TRUE(db->ok());
    }
    static void TearDownTestSuite()
    {
        delete db;
        db = nullptr;
    }
    // Runs before each test. The provider must be set before any print, since the print reads its
    // rows through it. Resetting the folder scope replaces the previous test's folder.
    void SetUp() override
    {
        SetConnectionProvider([] { return &db->cnn(); });
        program.reset(new testing_support::ProgramFolderScope());
        QFile::copy(RepoReport(QStringLiteral("RP_CartaCtaCte.RPT")),
                    program->file(QStringLiteral("RP_CartaCtaCte.RPT")));
        // The trailing slash matters because Print appends the report's file name directly to this
        // path.
        imp.pPathSistema = program->path() + u'/';
    }
    // Clears the provider so nothing outside these tests reaches the suite's database after the
    // test.
    void TearDown() override { SetConnectionProvider({}); }

    // Builds count vouchers starting on 2026-01-02, two days apart, each due 30 days later. Every
    // fourth one (i % 4 == 3) is a receipt with its amount as credit and a partial balance of 0;
    // the others are invoices with it as debit. Numbers are zero-padded to 8 digits from 1000. For
    // example, i = 3 gives 2026-01-08, RC, 00001003, credit 1000 + 37.5 * 3 = 1112.50, due
    // 2026-02-07.
    static std::vector<Voucher> Vouchers(int count)
    {
        std::vector<Voucher> v;
        QDate d(2026, 1, 2);
        for (int i = 0; i < count; ++i) {
            const bool receipt = i % 4 == 3;
            const double amount = 1000 + 37.5 * i;
            v.push_back({db->cliente(), d.toString(Qt::ISODate), receipt ? "RC" : "FA",
                         QStringLiteral("%1").arg(1000 + i, 8, 10, QLatin1Char('0')),
                         d.addDays(30).toString(Qt::ISODate), receipt ? 0 : amount, receipt ? amount : 0,
                         receipt ? 0 : amount});
            d = d.addDays(2);
        }
        return v;
    }

    // Prints the letter to a file of the given type. It sets the destination, file name and file
    // type, then passes the header and footer as assignment formulas. CompletarImpresion runs
    // after the print, and the result is that of ImprimirReporte alone.
    bool Print(int type, const QString& file, const QString& selection = QString())
    {
        imp.Destino = ImpresionReportes::DestinoArchivo;
        imp.AsignarPropiedad(QStringLiteral("PrintFileName"), file);
        imp.AsignarPropiedad(QStringLiteral("PrintFileType"), type);
        // isNull tells an omitted selection from one passed in. Only the omitted one becomes the
        // letter's workstation formula; an empty but non-null text is passed through as it is.
        const QString sel = selection.isNull() ? QStringLiteral("{AUX_MAYORES.USUARIO} = '") +
                                                     QLatin1String(kPuesto) + QStringLiteral("' ")
                                               : selection;
        const bool ok = imp.ImprimirReporte(
            imp.pPathSistema + QStringLiteral("RP_CartaCtaCte.RPT"), {}, sel,
            QStringLiteral("DSN=x; UID=y; PWD=z"), QStringLiteral("Encabezado = '") + kHeader + u'\'',
            QStringLiteral("PieDePagina = '") + kFooter + u'\'', {}, {}, {}, {}, {}, {});
        imp.CompletarImpresion(20);
        return ok;
    }

    static ReportDatabase* db;
    std::unique_ptr<testing_support::ProgramFolderScope> program;
    ImpresionQt imp;
};

ReportDatabase* Letter::db = nullptr;

// Collapses runs of blanks and tabs to one space, so phrases match whatever spacing the layout
// produced. Line breaks and form feeds are kept, so page counts by '\f' still work.
QString Simplified(const QString& s)
{
    return QString(s).replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
}

// Eight vouchers, a balance of 7612.50 and 1234.56 in checks. The expected rows are those Vouchers
// builds for i = 0, 3 and 7, shown as dd/MM/yyyy with es-AR amounts.
TEST_F(Letter, PdfHoldsTheCustomerEveryVoucherTheBalanceHeaderAndFooter)
{
    db->WriteLedger(QLatin1String(kPuesto), db->cliente(), Vouchers(8), 7612.5, 1234.56);
    const QString pdf = program->file(QStringLiteral("carta.pdf"));
    ASSERT_TRUE(Print(kTipoPdf, pdf)) << imp.UltimoError.Description.toStdString();
    const QString text = Simplified(PdfText(pdf));
    EXPECT_TRUE(text.contains(QStringLiteral("DISTRIBUIDORA DEMO S.A."))) << text.toStdString();
    EXPECT_TRUE(text.contains(db->razonSocial()));
    EXPECT_TRUE(text.contains(QStringLiteral("Cliente N° ") + db->cliente()));
    // Every voucher row: date, voucher, due date, amounts in es-AR form.
    EXPECT_TRUE(
        text.contains(QStringLiteral("02/01/2026 FA A 0001-00001000 01/02/2026 1.000,00 0,00 1.000,00")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("08/01/2026 RC A 0001-00001003 07/02/2026 0,00 1.112,50 0,00")));
    EXPECT_TRUE(text.contains(QStringLiteral("16/01/2026 RC A 0001-00001007 15/02/2026 0,00 1.262,50 0,00")));
    // Each voucher is printed with the prefix "A 0001-" before its 8-digit number. Numbers 1000 to
    // 1007 all start with "0000", so this marker counts voucher rows.
    EXPECT_EQ(text.count(QStringLiteral(" A 0001-0000")), 8);
    EXPECT_TRUE(text.contains(QStringLiteral("Saldo actual 7.612,50")));
    EXPECT_TRUE(text.contains(QStringLiteral("Cheques en cartera 1.234,56")));
    // The header keeps its quotes and braces as typed; nothing in it was read as a field.
    EXPECT_TRUE(text.contains(QStringLiteral("Consultas: O'Brien")));
    EXPECT_TRUE(text.contains(QStringLiteral("{AUX_MAYORES.USUARIO} '")));
    EXPECT_TRUE(text.contains(QStringLiteral("desestime esta carta.")));
    EXPECT_TRUE(text.contains(QStringLiteral("Página 1 de 1")));
    // The extracted text has one form feed per page, so exactly one here means a single page.
    EXPECT_EQ(text.count(u'\f'), 1);
}

// With 75 vouchers the letter spans several pages. Each page must carry the company, its own
// "Página i de n" and, when it holds rows, the column titles. The rows across all pages must add
// up to 75, so none is lost or doubled at a break.
TEST_F(Letter, OverSixtyRowsBreaksPagesWithTheHeadersRepeated)
{
    db->WriteLedger(QLatin1String(kPuesto), db->cliente(), Vouchers(75), 1, 0);
    const QString pdf = program->file(QStringLiteral("larga.pdf"));
    ASSERT_TRUE(Print(kTipoPdf, pdf)) << imp.UltimoError.Description.toStdString();
    const QStringList pages = PdfText(pdf).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 2);
    int rows = 0;
    for (int i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const QString page = Simplified(pages[i]);
        // A page holding only blanks is skipped by the checks but still counts in n, since
        // pages.size() includes it.
        if (page.trimmed().isEmpty()) continue;
        EXPECT_TRUE(page.contains(QStringLiteral("DISTRIBUIDORA DEMO S.A.")));
        EXPECT_TRUE(page.contains(QStringLiteral("Página %1 de %2").arg(i + 1).arg(pages.size())));
        const int here = int(page.count(QStringLiteral(" A 0001-0000")));
        if (here > 0) {
            EXPECT_TRUE(
                page.contains(QStringLiteral("Fecha Comprobante Vencimiento Debe Haber Saldo parcial")));
        }
        rows += here;
    }
    EXPECT_EQ(rows, 75);
    // The addressee only on the first page.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Señores")));
    EXPECT_FALSE(pages[1].contains(QStringLiteral("Señores")));
}

// The same five-voucher letter written as HTML, RTF and a workbook. Each file is read the way its
// own reader would read it. The current balance of 4150 must appear in each.
TEST_F(Letter, HtmlRtfAndWorkbookHoldTheSameLetter)
{
    db->WriteLedger(QLatin1String(kPuesto), db->cliente(), Vouchers(5), 4150, 0);
    const QString html = program->file(QStringLiteral("carta.htm"));
    const QString rtf = program->file(QStringLiteral("carta.rtf"));
    const QString xlsx = program->file(QStringLiteral("carta.xls"));
    ASSERT_TRUE(Print(kTipoHtml, html)) << imp.UltimoError.Description.toStdString();
    ASSERT_TRUE(Print(kTipoRtf, rtf)) << imp.UltimoError.Description.toStdString();
    ASSERT_TRUE(Print(kTipoExcel, xlsx)) << imp.UltimoError.Description.toStdString();

    const QString h = QString::fromUtf8(testing_support::ReadFile(html));
    EXPECT_TRUE(h.startsWith(QStringLiteral("<!DOCTYPE html>")));
    EXPECT_TRUE(h.contains(db->razonSocial().toHtmlEscaped()));
    EXPECT_TRUE(h.contains(QStringLiteral(">02/01/2026<")));
    EXPECT_TRUE(h.contains(QStringLiteral(">4.150,00<")));
    // Markup typed in the header is shown, not run.
    EXPECT_TRUE(h.contains(QStringLiteral("O&#x27;Brien")) || h.contains(QStringLiteral("O'Brien")));

    const QByteArray r = testing_support::ReadFile(rtf);
    EXPECT_TRUE(r.startsWith("{\\rtf1\\ansi"));
    EXPECT_TRUE(r.endsWith("}\n"));
    EXPECT_EQ(r.count('{'), r.count('}') + 0) << "braces typed by the user are escaped";
    EXPECT_TRUE(r.contains("\\{AUX_MAYORES.USUARIO\\}"));
    EXPECT_TRUE(r.contains("P\\'e1gina 1 de 1"));
    EXPECT_TRUE(r.contains("4.150,00"));

    // An RTF reader finds the letter's text, accents included.
    QProcess unrtf;
    unrtf.start(QStringLiteral("unrtf"), {QStringLiteral("--text"), rtf});
    ASSERT_TRUE(unrtf.waitForFinished(30000));
    // unrtf writes the text in the document's code page.
    const QString read = Simplified(platform::FromAnsi(unrtf.readAllStandardOutput()));
    EXPECT_TRUE(read.contains(db->razonSocial())) << read.toStdString();
    EXPECT_TRUE(read.contains(QStringLiteral("Página 1 de 1"))) << read.toStdString();
    EXPECT_TRUE(read.contains(QStringLiteral("{AUX_MAYORES.USUARIO}")));
    EXPECT_TRUE(read.contains(QStringLiteral("4.150,00")));

    // The workbook is a zip archive despite its .xls name. The sheet and its shared strings are
    // read as separate entries.
    const QString sheet = ZipEntry(xlsx, QStringLiteral("xl/worksheets/sheet1.xml"));
    const QString strings = ZipEntry(xlsx, QStringLiteral("xl/sharedStrings.xml"));
    EXPECT_TRUE(strings.contains(db->razonSocial().toHtmlEscaped())) << strings.toStdString();
    EXPECT_TRUE(strings.contains(QStringLiteral("Saldo actual")));
    // Amounts are numbers in the workbook, not texts.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>4150</v>"))) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>1037.5</v>")));
}

// The letter is saved as a document file, the connection is then removed and message boxes are
// scripted. Exporting the saved file to PDF must work from the file alone and ask the user
// nothing.
TEST_F(Letter, SavedDocumentExportsToPdfWithoutTheDatabase)
{
    db->WriteLedger(QLatin1String(kPuesto), db->cliente(), Vouchers(3), 2075, 0);
    const QString saved = program->file(QStringLiteral("120000.RPT"));
    ASSERT_TRUE(Print(kTipoDocumento, saved));
    SetConnectionProvider({});
    auto boxes = testing_support::ScriptBoxes();
    const QString pdf = program->file(QStringLiteral("0001231.PDF"));
    EXPECT_TRUE(ExportarArchivo(saved, pdf, kTipoPdf));
    EXPECT_TRUE(boxes->asked().empty());
    const QString text = Simplified(PdfText(pdf));
    EXPECT_TRUE(text.contains(db->razonSocial()));
    EXPECT_TRUE(text.contains(QStringLiteral("Saldo actual 2.075,00")));
    // And to the other formats.
    for (int type : {kTipoHtml, kTipoRtf, kTipoExcel, kTipoDocumento}) {
        const QString out = program->file(QStringLiteral("copia.%1").arg(type));
        EXPECT_TRUE(ExportarReporte(saved, out, type)) << type;
        // A size above 100 bytes only checks that each export wrote something beyond an empty
        // shell.
        EXPECT_GT(QFileInfo(out).size(), 100) << type;
    }
}

// Selection and minimum balance decide which voucher rows print. With four vouchers the receipt (i
// = 3) has a partial balance of 0, so "<> 0" leaves 3 rows. The workstation's balance is 3112.5,
// so ">= 5000" leaves none. The other workstation's two vouchers print only under its own key.
TEST_F(Letter, SelectionAndMinimumBalanceDecideTheRowsPrinted)
{
    db->WriteLedger(QLatin1String(kPuesto), db->cliente(), Vouchers(4), 3112.5, 0);
    db->WriteLedger(QLatin1String(kOtroPuesto), db->cliente(), Vouchers(2), 2037.5, 0);
    const QString base =
        QStringLiteral("{AUX_MAYORES.USUARIO} = '") + QLatin1String(kPuesto) + QStringLiteral("' ");
    struct Case {
        QString selection;
        int rows;
    };
    const std::vector<Case> cases = {
        {base, 4},
        {base + QStringLiteral(" AND ({Aux_Mayores.SALDO_PARCIAL} ) <> 0"), 3},
        {base + QStringLiteral(" AND {@SALDO_ACTUAL} >= 5000"), 0},
        {QStringLiteral("{AUX_MAYORES.USUARIO} = 'PC-CAJA|CAJERO' "), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection.toStdString());
        const QString html = program->file(QStringLiteral("sel.htm"));
        ASSERT_TRUE(Print(kTipoHtml, html, c.selection)) << imp.UltimoError.Description.toStdString();
        EXPECT_EQ(QString::fromUtf8(testing_support::ReadFile(html)).count(QStringLiteral(" A 0001-0000")),
                  c.rows);
    }
}

// Each failure must reach UltimoError with its number and leave no output file. The cases are: 5
// for a formula that cannot be read, 75 for a missing folder with any file type, failure for the
// unknown type 99, 53 for a missing report, and failure with no connection.
TEST_F(Letter, ErrorsReachTheCallerAndLeaveNoFile)
{
    db->WriteLedger(QLatin1String(kPuesto), db->cliente(), Vouchers(2), 2037.5, 0);
    const QString pdf = program->file(QStringLiteral("mal.pdf"));
    // A formula that cannot be read prints nothing at all.
    EXPECT_FALSE(Print(kTipoPdf, pdf, QStringLiteral("{AUX_MAYORES.USUARIO} = 'PC")));
    EXPECT_EQ(imp.UltimoError.Number, 5);
    EXPECT_TRUE(imp.UltimoError.Description.contains(QStringLiteral("formula de seleccion")))
        << imp.UltimoError.Description.toStdString();
    EXPECT_FALSE(QFileInfo::exists(pdf));
    // A folder that is gone, and an unknown file type.
    const QString gone = program->file(QStringLiteral("no-existe/carta.pdf"));
    for (int type : {kTipoPdf, kTipoHtml, kTipoRtf, kTipoExcel, kTipoDocumento}) {
        EXPECT_FALSE(Print(type, gone)) << type;
        EXPECT_EQ(imp.UltimoError.Number, 75);
    }
    // The missing folder must not be created by the attempt either.
    EXPECT_FALSE(QFileInfo::exists(program->file(QStringLiteral("no-existe"))));
    EXPECT_FALSE(Print(99, pdf));
    EXPECT_FALSE(QFileInfo::exists(pdf));
    // A missing report.
    imp.Destino = ImpresionReportes::DestinoArchivo;
    EXPECT_FALSE(imp.ImprimirReporte(QStringLiteral("NO_EXISTE.RPT"), {}, {}, {}));
    EXPECT_EQ(imp.UltimoError.Number, 53);
    // No connection.
    SetConnectionProvider({});
    EXPECT_FALSE(Print(kTipoPdf, pdf));
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

// Mounts an 8 KB tmpfs so that writing 60 rows runs out of space. Without permission to mount, the
// test is skipped. For each type the earlier file must keep its content "anterior" and stay the
// only file in the folder, hidden files included, so no partial or temporary file is left behind.
TEST_F(Letter, AFullDiskLeavesNoHalfWrittenFile)
{
    db->WriteLedger(QLatin1String(kPuesto), db->cliente(), Vouchers(60), 1, 0);
    const QString small = program->file(QStringLiteral("lleno"));
    QDir().mkpath(small);
    if (QProcess::execute(QStringLiteral("mount"),
                          {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                           QStringLiteral("size=8k"), QStringLiteral("tmpfs"), small}) != 0)
        GTEST_SKIP() << "a small file system cannot be mounted here";
    const QString old = small + QStringLiteral("/carta.htm");
    testing_support::WriteFile(old, "anterior");
    for (int type : {kTipoPdf, kTipoHtml, kTipoRtf, kTipoExcel}) {
        EXPECT_FALSE(Print(type, old)) << type;
        // The system's reason and the file, never "Unknown error".
        if (type != kTipoExcel) {
            // The message must carry the system's reason and the file's path. The workbook's
            // message is not checked.
            EXPECT_TRUE(imp.UltimoError.Description.contains(QStringLiteral("No space left on device")) &&
                        imp.UltimoError.Description.contains(old))
                << type << ": " << imp.UltimoError.Description.toStdString();
        }
        EXPECT_EQ(testing_support::ReadFile(old), QByteArray("anterior"));
        EXPECT_EQ(QDir(small).entryList(QDir::Files | QDir::Hidden).join(u','), QStringLiteral("carta.htm"));
    }
    // Unmounts the small file system so the program folder can be removed afterwards.
    QProcess::execute(QStringLiteral("umount"), {small});
}

// With the window destination, an interactive run hands the document to the preview hook once and
// writes no file, though a PDF file name is set. The lower-case report name must still be found.
TEST_F(Letter, WindowDestinationShowsOnlyInteractiveRunsAndWritesNothing)
{
    db->WriteLedger(QLatin1String(kPuesto), db->cliente(), Vouchers(2), 2037.5, 0);
    int shown = 0;
    SetPreviewHook([&](std::shared_ptr<const Document> doc) {
        ++shown;
        EXPECT_EQ(doc->pages.size(), 1u);
    });
    const QStringList before = QDir(program->path()).entryList(QDir::Files);
    imp.Destino = ImpresionReportes::DestinoPantalla;
    imp.AsignarPropiedad(QStringLiteral("PrintFileName"), program->file(QStringLiteral("no.pdf")));
    imp.AsignarPropiedad(QStringLiteral("PrintFileType"), kTipoPdf);
    {
        auto boxes = testing_support::ScriptBoxes();
        EXPECT_TRUE(imp.ImprimirReporte(QStringLiteral("rp_cartactacte.rpt"), {}, {}, {}));
        EXPECT_EQ(shown, 1);
    }
    // An unattended run shows nothing, and does not report it as printed.
    platform::SetMessageBoxAnswerer(std::make_shared<platform::UnattendedAnswerer>());
    EXPECT_FALSE(imp.ImprimirReporte(QStringLiteral("RP_CartaCtaCte.RPT"), {}, {}, {}));
    EXPECT_EQ(shown, 1);
    platform::SetMessageBoxAnswerer(nullptr);
    SetPreviewHook({});
    // The folder's file list must be the same as before both runs.
    EXPECT_EQ(QDir(program->path()).entryList(QDir::Files), before);
}

// Prints to the window between the opening and the closing call of a joint preview show nothing
// on their own: the closing call shows them all in one document, page after page (nothing when
// none was printed, and nothing in an unattended run).
TEST_F(Letter, JointPreviewShowsEveryPrintOnceInOneDocument)
{
    // Seventy vouchers make a letter of at least two pages, so the order of pages in the joint
    // document can be checked.
    db->WriteLedger(QLatin1String(kPuesto), db->cliente(), Vouchers(70), 1, 0);
    std::vector<std::shared_ptr<const Document>> shown;
    SetPreviewHook([&](std::shared_ptr<const Document> doc) { shown.push_back(doc); });
    auto boxes = testing_support::ScriptBoxes();
    imp.Destino = ImpresionReportes::DestinoPantalla;
    auto print = [&] {
        EXPECT_TRUE(imp.ImprimirReporte(QStringLiteral("RP_CartaCtaCte.RPT"), {}, {}, {}));
        imp.CompletarImpresion(20);
    };
    print();
    ASSERT_EQ(shown.size(), 1u);
    // The page count of a single letter, used below to check the joint document.
    const std::size_t pagesOfOne = shown[0]->pages.size();
    ASSERT_GE(pagesOfOne, 2u);  // a letter of two pages, so that the pages' order shows
    shown.clear();

    imp.IniciarVistaPreviaConjunta();
    for (int i = 0; i < 3; ++i) print();
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(imp.CerrarVistaPreviaConjunta());
    ASSERT_EQ(shown.size(), 1u);
    // Three letters in one preview give three times a single letter's pages.
    ASSERT_EQ(shown[0]->pages.size(), 3 * pagesOfOne);
    // Each letter's pages follow the previous letter's whole.
    for (std::size_t p = 0; p < shown[0]->pages.size(); ++p)
        EXPECT_EQ(shown[0]->pages[p].elements.size(), shown[0]->pages[p % pagesOfOne].elements.size()) << p;
    // After it, prints show one by one again; a joint preview with no print shows nothing.
    print();
    EXPECT_EQ(shown.size(), 2u);
    imp.IniciarVistaPreviaConjunta();
    // A joint preview that received no print shows nothing and returns false.
    EXPECT_FALSE(imp.CerrarVistaPreviaConjunta());
    EXPECT_EQ(shown.size(), 2u);
    // Nobody looks at an unattended run's window: its print is not reported as printed.
    platform::SetMessageBoxAnswerer(std::make_shared<platform::UnattendedAnswerer>());
    // An unattended run inside a joint preview neither reports its print as done nor shows the
    // joint document.
    imp.IniciarVistaPreviaConjunta();
    EXPECT_FALSE(imp.ImprimirReporte(QStringLiteral("RP_CartaCtaCte.RPT"), {}, {}, {}));
    imp.CompletarImpresion(20);
    EXPECT_FALSE(imp.CerrarVistaPreviaConjunta());
    EXPECT_EQ(shown.size(), 2u);
    platform::SetMessageBoxAnswerer(nullptr);
    SetPreviewHook({});
}

// With no printer to print on, the print fails with error 482 and tells the user why in words: no
// printer set up on this machine, or not the one asked for.
TEST_F(Letter, NoPrinterSaysSoInWords)
{
    db->WriteLedger(QLatin1String(kPuesto), db->cliente(), Vouchers(2), 2037.5, 0);
    imp.Destino = ImpresionReportes::DestinoImpresora;
    imp.NombreImpresora = QStringLiteral("NoExisteEnEsteEquipo");
    EXPECT_FALSE(imp.ImprimirReporte(QStringLiteral("RP_CartaCtaCte.RPT"), {}, {}, {}));
    EXPECT_EQ(imp.UltimoError.Number, 482);
    EXPECT_EQ(imp.UltimoError.Description, MotivoSinImpresora(imp.NombreImpresora));
    // The wording depends on the machine: with no printers at all, the message says none is set up
    // and, when no name is given, mentions CUPS; otherwise it names the printer that was asked
    // for.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        EXPECT_TRUE(imp.UltimoError.Description.startsWith(
            QStringLiteral("No hay ninguna impresora configurada en este equipo.")))
            << imp.UltimoError.Description.toStdString();
        imp.NombreImpresora.clear();
        EXPECT_FALSE(imp.ImprimirReporte(QStringLiteral("RP_CartaCtaCte.RPT"), {}, {}, {}));
        EXPECT_EQ(imp.UltimoError.Number, 482);
        EXPECT_TRUE(imp.UltimoError.Description.contains(QStringLiteral("(CUPS)")));
    } else {
        EXPECT_TRUE(imp.UltimoError.Description.contains(QStringLiteral("NoExisteEnEsteEquipo")));
    }
    imp.NombreImpresora.clear();
}

// Prints a report written in the text template format: a logo, one group per account, each group
// ending on its own page, sums per group and overall. A detail condition excludes rows with no TC,
// and {{literal}} prints as {literal}. Group A1 adds 100 + 250.5 = 350.50, and the overall total
// is 350.50 + 1000 = 1350.50. The report is asked for as MICARTA.RPT, while the file on disk is
// MiCarta.rpt.
TEST_F(Letter, CustomReportWithLogoGroupsAndTotals)
{
    // An office user's report: a logo, one group per account on its own page, sums per group.
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    // The logo exists, but the second image file named in the header does not. The HTML check
    // expects only the existing logo to be embedded, once per page.
    ASSERT_TRUE(logo.save(program->file(QStringLiteral("logo.png"))));
    testing_support::WriteFile(program->file(QStringLiteral("MiCarta.rpt")), R"([Reporte]
Titulo=Por cuenta
Origen=AUX_MAYORES
Orden=Numero
Grupo=Cuenta
[Encabezado de pagina]
Alto=20
Imagen=0,0,30,15 | | logo.png
Imagen=40,0,30,15 | | no-esta.png
[Encabezado de grupo]
Alto=6
Texto=0,0,100,6 | negrita | Cuenta {AUX_MAYORES.Cuenta}
[Detalle]
Alto=5
Condicion=NOT IsNull({AUX_MAYORES.TC})
Texto=0,0,60,5 | | {AUX_MAYORES.Numero} {{literal}}
Texto=60,0,30,5 | derecha | {AUX_MAYORES.IMPORTE-DEBE}
[Pie de grupo]
Alto=6
Nueva pagina=Si
Texto=0,0,60,6 | | Total {AUX_MAYORES.Cuenta}
Texto=60,0,30,6 | derecha | {Suma(AUX_MAYORES.IMPORTE-DEBE)}
[Pie de reporte]
Alto=6
Texto=0,0,60,6 | | General
Texto=60,0,30,6 | derecha | {Suma(AUX_MAYORES.IMPORTE-DEBE)}
[Fin]
)");
    std::vector<Voucher> v = {{QStringLiteral("A1"), "2026-01-01", "FA", "1", "2026-01-01", 100, 0, 100},
                              {QStringLiteral("A1"), "2026-01-02", "FA", "2", "2026-01-02", 250.5, 0, 250.5},
                              {QStringLiteral("B2"), "2026-01-03", "FA", "3", "2026-01-03", 1000, 0, 1000}};
    db->WriteLedger(QLatin1String(kPuesto), QStringLiteral("B2"), v, 0, 0);
    imp.Destino = ImpresionReportes::DestinoArchivo;
    const QString sel = QStringLiteral("{AUX_MAYORES.USUARIO} = '") + QLatin1String(kPuesto) + u'\'';
    const QString pdf = program->file(QStringLiteral("grupos.pdf"));
    imp.AsignarPropiedad(QStringLiteral("PrintFileName"), pdf);
    imp.AsignarPropiedad(QStringLiteral("PrintFileType"), kTipoPdf);
    ASSERT_TRUE(imp.ImprimirReporte(QStringLiteral("MICARTA.RPT"), {}, sel, {}))
        << imp.UltimoError.Description.toStdString();
    const QStringList pages = PdfText(pdf).split(u'\f', Qt::SkipEmptyParts);
    // The group footer's page break gives exactly two pages, with B2 only on the second.
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(Simplified(pages[0]).contains(QStringLiteral("Total A1 350,50")));
    EXPECT_TRUE(Simplified(pages[0]).contains(QStringLiteral("2 {literal}")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("B2")));
    EXPECT_TRUE(Simplified(pages[1]).contains(QStringLiteral("Total B2 1.000,00")));
    EXPECT_TRUE(Simplified(pages[1]).contains(QStringLiteral("General 1.350,50")));
    const QString html = program->file(QStringLiteral("grupos.htm"));
    imp.AsignarPropiedad(QStringLiteral("PrintFileName"), html);
    imp.AsignarPropiedad(QStringLiteral("PrintFileType"), kTipoHtml);
    ASSERT_TRUE(imp.ImprimirReporte(QStringLiteral("MiCarta.rpt"), {}, sel, {}));
    EXPECT_EQ(testing_support::ReadFile(html).count("src=\"data:image/png;base64,"),
              2);  // the logo on both pages
}

// Writes a sample letter only when SALDOS_REPORT_SAMPLE names an output path.
// SALDOS_REPORT_SAMPLE_ROWS sets the number of vouchers, with 14 when it is unset or not positive.
TEST_F(Letter, SampleForTheEye)
{
    // With SALDOS_REPORT_SAMPLE set, the first letter is also left there as a PDF to look at.
    const QString where = qEnvironmentVariable("SALDOS_REPORT_SAMPLE");
    if (where.isEmpty()) GTEST_SKIP();
    const int rows = qEnvironmentVariableIntValue("SALDOS_REPORT_SAMPLE_ROWS");
    db->WriteLedger(QLatin1String(kPuesto), db->cliente(), Vouchers(rows > 0 ? rows : 14), 9875.25, 3500);
    ASSERT_TRUE(Print(kTipoPdf, where)) << imp.UltimoError.Description.toStdString();
}

}  // namespace
