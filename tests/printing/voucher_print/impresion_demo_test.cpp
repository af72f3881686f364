// Demo vouchers printed as their callers print them (the print data of one voucher, then the
// voucher printing into a file through "PrintFileName" and "PrintFileType") with the program's
// report files and print component, and read back as a reader of the file sees them: pdftotext
// for the texts, zbarimg for the tax agency's QR code.
//
// With SALDOS_VOUCHER_SAMPLES naming a folder, every PDF is also left there to look at.

#include <QDir>
#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/report/exportar_reporte.h"
#include "platform/report/impresion_qt.h"
#include "platform/report/report_output.h"
#include "printing/receipts/imp_recibos.h"
#include "support/demo_db_test.h"
#include "voucher_print_test_support.h"

using namespace core;
using namespace db;
using namespace platform;
using namespace report;

namespace voucher_print_test {
namespace {

// Runs `program` with `args`, waits up to 60 seconds for it to end and gives only what it wrote to
// standard output, read as UTF-8; standard error is not read, and the result of the wait is not
// checked, so a program that does not end in time gives whatever output was there.
QString Ejecutar(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Texts of a PDF, pages split by form feeds, blanks of the layout reduced to one.
QStringList Pages(const QString& pdf)
{
    QStringList pages;
    // pdftotext writes to standard output ("-") and ends each page with a form feed. Skipping
    // empty parts drops the empty text after the last form feed, so one page gives one entry.
    // simplified() turns the layout's runs of blanks and line breaks into single spaces, which
    // lets the tests match a line such as "T1 Revision general 01:30 hs" across its columns.
    for (const QString& page :
         Ejecutar(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
             .split(u'\f', Qt::SkipEmptyParts))
        pages << page.simplified();
    return pages;
}

// Tests against the shared demo company. BeforeOpen fills the program folder and the globals the
// print reads. SetUp installs the print component over the database connection. TearDown takes
// them all down again.
class ImpresionDemoTest : public testing_support::SharedDemoDbTest {
protected:
    // Runs before the database is opened, so the report files and these globals are in place when
    // the company data is read.
    void BeforeOpen() override
    {
        // The program folder holds the report files as the build leaves them beside the program.
        testing_support::CopyShippedReports(programa_.path());
        // The same workstation key as the fixture's Puesto(), in the "NAME|USER" form of the
        // workstation rows.
        gPuesto = QStringLiteral("PC1|JUAN");
        gCantidadDecimales = QStringLiteral("2");
    }
    void SetUp() override
    {
        SharedDemoDbTest::SetUp();
        if (HasFatalFailure()) return;
        // The provider is a function, not a connection: the print component asks it for gDB's
        // connection each time it needs one.
        report::InstalarImpresion([] { return &gDB->Cnn(); });
        // Ends in a slash so that report file names can be appended to the path as they are.
        gImpresion->pPathSistema = programa_.path() + u'/';
        // The output folder lies inside the fixture's temporary folder dir_. Every PDF of a test
        // is written there.
        salida_ = dir_.filePath(QStringLiteral("salida"));
        QDir().mkpath(salida_);
    }
    // Undoes SetUp: the print component, its factory and the connection provider are dropped
    // before the core globals are reset.
    void TearDown() override
    {
        gImpresion.Release();
        gImpresion.setFactory({});
        report::SetConnectionProvider({});
        core_test::ResetCoreGlobals();
    }

    // The first voucher of `tc` the query's condition picks.
    QString voucher(const QString& tc, const QString& condicion = QString())
    {
        // The condition, if given, must start with "AND". LIMIT 1 keeps a single id; a type with
        // no matching voucher gives an empty string, which each caller asserts against.
        return rows(QStringLiteral("SELECT IDCOMPROBANTE FROM MV_CPTE WHERE TC = '") + tc +
                    QStringLiteral("' ") + condicion + QStringLiteral(" ORDER BY ID LIMIT 1"));
    }

    // The print data of one voucher, as a caller that prints one voucher builds it.
    void datos(const QString& tc, const QString& id)
    {
        // A modifiable copy of tc is what the call receives as the voucher type.
        QString tipo = tc;
        // The 13-character id is split into branch, number and letter: "000200000015B" gives
        // "0002", "00000015" and "B". Three copies, no task id and no accumulation. The call
        // returns the problems it found, and an empty list means the data was built.
        const QStringList problemas = printing::ModGlobal::GeneraAuxiliarComprobantes(
            tipo, id.left(4), id.mid(4, 8), id.mid(12, 1), QStringLiteral("0"), 3, QString(), QString(),
            QString(), QString(), QString(), QString(), QString(), false, Puesto());
        EXPECT_TRUE(problemas.isEmpty()) << problemas.join(u'\n').toStdString();
    }

    // The voucher printed into `nombre` (PDF), to the file destination; its pages' texts.
    QStringList imprimir(const QString& tc, const QString& id, const QString& nombre, bool unaCopia = false,
                         QStringList formulas = {}, const QString& reporte = QString(),
                         bool* impreso = nullptr)
    {
        const QString pdf = salida_ + u'/' + nombre;
        // The file name and the file type go in before the print, because the print to the file
        // destination reads them from these properties.
        gImpresion->AsignarPropiedad(QStringLiteral("PrintFileName"), pdf);
        gImpresion->AsignarPropiedad(QStringLiteral("PrintFileType"), report::kTipoPdf);
        // The order list starts with one empty entry. The other in/out values keep the state a
        // single-voucher caller gives them.
        QStringList orden{QString()};
        QString seleccion;
        qint16 destino = ImpresionReportes::DestinoArchivo;
        bool esAsiento = false;
        // With no report named, the report is looked up by the voucher type itself.
        const bool ok = printing::ModGlobal::ImprimirComprobante(
            tc, id, QStringLiteral("0"), reporte.isEmpty() ? tc : reporte, orden, seleccion, formulas,
            destino, false, QString(), QStringLiteral("Todos"), esAsiento, unaCopia, Puesto());
        // The result is handed back through `impreso` only when a caller passes somewhere to put
        // it.
        if (impreso) *impreso = ok;
        EXPECT_TRUE(ok) << gImpresion->UltimoError.Description.toStdString();
        // The PDF is kept before its pages are read, so a sample is left even when a later
        // expectation fails.
        keep(pdf);
        return Pages(pdf);
    }
    // Copies the file into the SALDOS_VOUCHER_SAMPLES folder only when that variable is set. The
    // old copy is removed first, because QFile::copy does not overwrite an existing file.
    void keep(const QString& file)
    {
        const QString where = qEnvironmentVariable("SALDOS_VOUCHER_SAMPLES");
        if (where.isEmpty()) return;
        const QString target = where + u'/' + QFileInfo(file).fileName();
        QFile::remove(target);
        QFile::copy(file, target);
    }

    testing_support::ProgramFolderScope programa_;
    QString salida_;
};

TEST_F(ImpresionDemoTest, InvoiceBInThreeCopiesWithTheirCaptions)
{
    // Not electronic (branch 0002): the type's printer row asks for three copies.
    const QString id = voucher(QStringLiteral("FC"), QStringLiteral("AND IDCOMPROBANTE LIKE '0002%B'"));
    ASSERT_FALSE(id.isEmpty());
    datos(QStringLiteral("FC"), id);
    const QStringList pages = imprimir(QStringLiteral("FC"), id, QStringLiteral("factura_b.pdf"));
    ASSERT_EQ(pages.size(), 3);
    // The number as printed: branch "0002", a dash, then the eight digits, as in "0002-00000015".
    const QString numero = id.left(4) + u'-' + id.mid(4, 8);
    const QString cliente =
        rows(QStringLiteral("SELECT NOMBRE FROM MV_CPTE WHERE TC = 'FC' AND IDCOMPROBANTE = '") + id +
             QStringLiteral("'"));
    // The voucher's item descriptions, one per row. The rows come joined by ';', so the split
    // gives one entry per item.
    const QStringList articulos =
        rows(QStringLiteral("SELECT DESCRIPCION FROM MV_CPTEINSUMOS WHERE TC = 'FC' AND IDCOMPROBANTE = '") +
             id + QStringLiteral("' ORDER BY ID"))
            .split(u';', Qt::SkipEmptyParts);
    ASSERT_FALSE(articulos.isEmpty());
    // Page i must carry the i-th caption and none of the other two.
    const char* leyendas[] = {"ORIGINAL", "DUPLICADO", "TRIPLICADO"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QString& p = pages[i];
        EXPECT_TRUE(p.contains(QLatin1String(leyendas[i]))) << p.toStdString();
        for (const char* otra : leyendas) {
            // A pointer comparison into the same array: it skips only the page's own caption.
            if (otra == leyendas[i]) continue;
            EXPECT_FALSE(p.contains(QLatin1String(otra)));
        }
        EXPECT_TRUE(p.contains(QStringLiteral("FACTURA"))) << p.toStdString();
        EXPECT_TRUE(p.contains(QStringLiteral("N° ") + numero));
        EXPECT_TRUE(p.contains(QStringLiteral("Señor(es): ") + cliente));
        EXPECT_TRUE(p.contains(QStringLiteral("DISTRIBUIDORA DEMO S.A.")));
        EXPECT_TRUE(p.contains(QStringLiteral("IVA:RESPONSABLE INSCRIPTO")));
        // The business unit of the invoice gives the tax number.
        EXPECT_TRUE(p.contains(QStringLiteral("CUIT:30712345678")));
        // Every item of the voucher must appear on every copy, not only on the first one.
        for (const QString& a : articulos) EXPECT_TRUE(p.contains(a)) << a.toStdString();
        EXPECT_TRUE(p.contains(QStringLiteral("TOTAL $")));
        EXPECT_TRUE(p.contains(QStringLiteral("Son: ")));
    }
}

TEST_F(ImpresionDemoTest, ElectronicInvoiceShowsTheQrOfItsPrintData)
{
    const QString zbar = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    // The test needs both pdftoppm, to turn the page into an image, and zbarimg, to read the code;
    // without either it is skipped rather than failed.
    if (zbar.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "zbarimg or pdftoppm is not installed";
    // Branch 0001 with letter A is the electronic invoice of the demo data. Its printer row gives
    // two copies, not three.
    const QString id = voucher(QStringLiteral("FC"), QStringLiteral("AND IDCOMPROBANTE LIKE '0001%A'"));
    ASSERT_FALSE(id.isEmpty());
    datos(QStringLiteral("FC"), id);
    // Two copies of an electronic invoice ("copias_efactura"), from the "efactura" forms.
    const QStringList pages = imprimir(QStringLiteral("FC"), id, QStringLiteral("factura_electronica.pdf"));
    ASSERT_EQ(pages.size(), 2);
    // The authorisation code stored for the voucher, which the first page must show after "CAE N°:
    // ".
    const QString cae = rows(QStringLiteral("SELECT CAE FROM MV_CPTE_ELECTRONICOS WHERE IDCOMPROBANTE = '") +
                             id + QStringLiteral("'"));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("CAE N°: ") + cae)) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("ORIGINAL")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("DUPLICADO")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Ingresos Brutos: 021-345678-9")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Inicio de Actividades: 01/03/2010")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Neto gravado")));

    // The QR code read from the printed page is the one of the print data, with its values.
    const QString png = dir_.filePath(QStringLiteral("pagina"));
    // Renders only page 1 at 150 dpi. With -singlefile, pdftoppm writes the image as the given
    // base name plus ".png", which is the file zbarimg reads below.
    Ejecutar(QStringLiteral("pdftoppm"),
             {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-f"), QStringLiteral("1"),
              QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"),
              QStringLiteral("-singlefile"), salida_ + QStringLiteral("/factura_electronica.pdf"), png});
    // --raw and -q make zbarimg print only the decoded text, with no type prefix and no summary.
    const QString leido =
        Ejecutar(zbar, {QStringLiteral("--raw"), QStringLiteral("-q"), png + QStringLiteral(".png")})
            .trimmed();
    ASSERT_FALSE(leido.isEmpty());
    // The QR image stored with the print data is fetched as hex(), so that its bytes pass through
    // the text result of rows. It is then turned back into bytes and written to a file, so both
    // images can be decoded by the same tool.
    const QString qr = testing_support::WriteFile(
        dir_.filePath(QStringLiteral("qr.png")),
        QByteArray::fromHex(
            rows(QStringLiteral("SELECT hex(QR_AFIP) FROM AUX_MV_CPTEQR WHERE IdComprobante = '") + id +
                 QStringLiteral("'"))
                .toLatin1()));
    // The printed code and the stored code must decode to the same text.
    EXPECT_EQ(leido, Ejecutar(zbar, {QStringLiteral("--raw"), QStringLiteral("-q"), qr}).trimmed());
    // The decoded text carries base64 JSON after its first '='; the part after that sign is
    // decoded and parsed. Text with no '=' gives indexOf -1, so mid(0) takes the whole text.
    const QJsonObject datosQr =
        QJsonDocument::fromJson(QByteArray::fromBase64(leido.mid(leido.indexOf(u'=') + 1).toLatin1()))
            .object();
    EXPECT_EQ(datosQr.value(QStringLiteral("ptoVta")).toInt(), id.left(4).toInt());
    EXPECT_EQ(datosQr.value(QStringLiteral("nroCmp")).toInt(), id.mid(4, 8).toInt());
    // Read through a variant and compared as text, so the check does not depend on whether the
    // JSON holds the tax number as a number or as a string.
    EXPECT_EQ(datosQr.value(QStringLiteral("cuit")).toVariant().toString(), QStringLiteral("30712345678"));
    EXPECT_EQ(datosQr.value(QStringLiteral("codAut")).toVariant().toString(), cae);
    const double importe =
        rows(QStringLiteral("SELECT IMPORTE FROM MV_CPTE WHERE TC = 'FC' AND IDCOMPROBANTE = '") + id +
             QStringLiteral("'"))
            .toDouble();
    // Within half a cent of the voucher's stored amount.
    EXPECT_NEAR(datosQr.value(QStringLiteral("importe")).toDouble(), importe, 0.005);
}

TEST_F(ImpresionDemoTest, WorkOrderWithItsTasks)
{
    // A fixed id of the demo data's work order.
    const QString id = QStringLiteral("009000000001X");
    datos(QStringLiteral("OT"), id);
    const QStringList pages = imprimir(QStringLiteral("OT"), id, QStringLiteral("orden_de_trabajo.pdf"));
    ASSERT_EQ(pages.size(), 1);
    const QString& p = pages[0];
    EXPECT_TRUE(p.contains(QStringLiteral("ORDEN DE TRABAJO"))) << p.toStdString();
    EXPECT_TRUE(p.contains(QStringLiteral("Detalles de Tareas a Realizar")));
    // Each task with its hours, rate and total; the formatted description as its text.
    EXPECT_TRUE(p.contains(QStringLiteral("T1 Revision general 01:30 hs")));
    EXPECT_TRUE(p.contains(QStringLiteral("Revisión de frenos y dirección")));
    // The task's formatted description must appear only as its text, with none of its formatting
    // markup.
    EXPECT_FALSE(p.contains(QStringLiteral("rtf")));
    EXPECT_TRUE(p.contains(QStringLiteral("T2 Limpieza 00:30 hs")));
    EXPECT_TRUE(p.contains(QStringLiteral("Conformidad del cliente")));
    EXPECT_TRUE(p.contains(QStringLiteral("TOTAL $ 1.500,00")));
}

TEST_F(ImpresionDemoTest, DeliveryNoteRWithTheOrderStillPending)
{
    // Set before datos(), so the delivery note's print data is built with this setting in place.
    exec(QStringLiteral(
        "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'RETAIL', 'SI')"));
    const QString id = QStringLiteral("009000000001R");
    datos(QStringLiteral("RM"), id);
    const QStringList pages = imprimir(QStringLiteral("RM"), id, QStringLiteral("remito_r.pdf"));
    ASSERT_EQ(pages.size(), 1);
    const QString& p = pages[0];
    EXPECT_TRUE(p.contains(QStringLiteral("REMITO"))) << p.toStdString();
    EXPECT_TRUE(p.contains(QStringLiteral("Pedido Entregado")));
    // What was delivered, and the order note's line still pending: ordered 3, delivered 0.
    EXPECT_TRUE(p.contains(QStringLiteral("A2 Articulo entregado")));
    // The pending line of the order note: 3 ordered, 0 delivered, in unit UN.
    EXPECT_TRUE(p.contains(QStringLiteral("A1 Articulo pendiente 3 0 UN"))) << p.toStdString();
    EXPECT_TRUE(p.contains(QStringLiteral("Recibí conforme")));
    // The delivery note prints no unit-price column.
    EXPECT_FALSE(p.contains(QStringLiteral("P. Unitario")));
}

// The print data and the formula texts of a receipt or payment order, as the voucher mailing
// makes them; the voucher is the one with a ledger line on `cuenta`.
struct Recibo {
    QString tc, id;
    QStringList formulas;
};

TEST_F(ImpresionDemoTest, ReceiptAndPaymentOrderWithTheirFormulaTexts)
{
    // Set before the receipt data is built, so the prints of this test run with the payments'
    // sub-report setting on.
    exec(
        QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', "
                       "'ImpresionPagosConSubReporte', 'SI')"));
    // Two cases: the voucher with a ledger line on 1105 prints as a receipt, the one on 1108 as a
    // payment order.
    for (const auto& [cuenta, archivo, titulo] : {std::tuple{"1105", "recibo.pdf", "RECIBO"},
                                                  std::tuple{"1108", "orden_de_pago.pdf", "ORDEN DE PAGO"}}) {
        SCOPED_TRACE(archivo);
        // Columns come joined by '|' and rows by ';'. Four parts means exactly one ledger row: a
        // second row would add a ';'-joined group and more parts.
        const QStringList partes =
            rows(QStringLiteral("SELECT TC, SUCURSAL, NUMERO, LETRA FROM MV_ASIENTOS WHERE "
                                "CUENTA = '") +
                 QLatin1String(cuenta) + QStringLiteral("'"))
                .split(u'|');
        ASSERT_EQ(partes.size(), 4);
        // Branch, number and letter put back together into the 13-character id.
        const QString id = partes[1] + partes[2] + partes[3];
        const bool pago = partes[0] == u"OPG";
        // Only a payment order passes its voucher's account to the builder; for a receipt the
        // third party is empty.
        const QString tercero =
            pago ? rows(QStringLiteral("SELECT CUENTA FROM MV_CPTE WHERE TC = 'OPG' AND IDCOMPROBANTE = '") +
                        id + QStringLiteral("'"))
                 : QString();
        // One empty first entry; the builder appends the formula texts after it, twelve in all for
        // the 13 asserted here.
        QStringList formulas{QString()};
        // Copies per page and items per page come from the company configuration.
        printing::IMP_Recibos::GeneraAuxiliarRecibo_PagoCobranza(
            partes[0], partes[1], partes[2], partes[3], tercero, formulas,
            Cfg(QStringLiteral("CobranzasCopiasPorPagina")).toInt(),
            Cfg(QStringLiteral("CobranzasItems")).toInt());
        ASSERT_EQ(formulas.size(), 13);
        // One copy per call; a payment order prints with the LiqOPG report, a receipt with the
        // report of its own type.
        const QStringList pages = imprimir(partes[0], id, QString::fromLatin1(archivo), true, formulas,
                                           pago ? QStringLiteral("LiqOPG") : partes[0]);
        ASSERT_FALSE(pages.isEmpty());
        // The pages are joined, so a text counts wherever the copies fall.
        const QString p = pages.join(u' ');
        EXPECT_TRUE(p.contains(QLatin1String(titulo))) << p.toStdString();
        // Both copies of the page, each with every formula text of the print.
        EXPECT_TRUE(p.contains(QStringLiteral("Copia 1")));
        EXPECT_TRUE(p.contains(QStringLiteral("Copia 2")));
        // From index 1, which skips the empty first entry.
        for (int i = 1; i < formulas.size(); ++i) {
            const QString f = formulas[i];
            // The value is the text between the first quote and the last character, with doubled
            // quotes undone. "Nombre = 'O''Hara'" gives "O'Hara".
            const QString valor =
                f.mid(f.indexOf(u'\'') + 1).chopped(1).replace(QStringLiteral("''"), QStringLiteral("'"));
            // At least twice, once for each copy on the page.
            EXPECT_GE(p.count(valor.simplified()), 2) << f.toStdString();
        }
        if (pago) {
            EXPECT_TRUE(p.contains(QStringLiteral("Anticipo $")));
            EXPECT_TRUE(p.contains(QStringLiteral("Retenciones practicadas")));
            EXPECT_TRUE(p.contains(QStringLiteral("RETENCIONES GANANCIAS")));
        } else {
            EXPECT_TRUE(p.contains(QStringLiteral("TOTAL $")));
        }
    }
}

TEST_F(ImpresionDemoTest, AccountingVoucherShowsItsEntry)
{
    std::vector<std::shared_ptr<const report::Document>> mostrados;
    // The accounting voucher goes to the preview rather than to a file, so the hook keeps each
    // document shown in order to write it out below.
    report::SetPreviewHook([&](std::shared_ptr<const report::Document> d) { mostrados.push_back(d); });
    QStringList orden, formulas;
    QString seleccion;
    qint16 destino = ImpresionReportes::DestinoArchivo;
    bool esAsiento = false;
    // A voucher of type AS is printed here without any print data built first; the call reports it
    // as an accounting entry through esAsiento.
    EXPECT_TRUE(printing::ModGlobal::ImprimirComprobante(
        QStringLiteral("AS"), QStringLiteral("000100000001X"), QStringLiteral("0"), QStringLiteral("AS"),
        orden, seleccion, formulas, destino, false, QStringLiteral("30/06/2025"), QString(), esAsiento, false,
        Puesto()));
    // The hook is removed right after the call, so no later print of the test lands in
    // `mostrados`.
    report::SetPreviewHook({});
    EXPECT_TRUE(esAsiento);
    ASSERT_EQ(mostrados.size(), 1u);
    const QString pdf = salida_ + QStringLiteral("/asiento.pdf");
    QString error;
    // The captured document is written to a PDF, so it can be read the same way as the other
    // prints.
    ASSERT_TRUE(report::WriteReportFile(*mostrados[0], pdf, report::kTipoPdf, &error)) << error.toStdString();
    keep(pdf);
    const QStringList pages = Pages(pdf);
    ASSERT_EQ(pages.size(), 1);
    const QString& p = pages[0];
    EXPECT_TRUE(p.contains(QStringLiteral("DISTRIBUIDORA DEMO S.A. ASIENTO CONTABLE"))) << p.toStdString();
    EXPECT_TRUE(p.contains(QStringLiteral("Comprobante: AS 0001-00000001 X")));
    EXPECT_TRUE(p.contains(QStringLiteral("Importes en pesos")));
    // Each line in its column: the debit line, then the credit line.
    EXPECT_TRUE(p.contains(QRegularExpression(QStringLiteral("5101 COMPRAS \\S+ de compras 1.250,75 4101"))));
    EXPECT_TRUE(
        p.contains(QRegularExpression(QStringLiteral("4101 VENTAS \\S+ de compras 1.250,75 Totales"))));
    EXPECT_TRUE(p.contains(QStringLiteral("Totales 1.250,75 1.250,75")));
}

// As the voucher mailing and the message form's budget document print a voucher: an HTML
// rendering first, then the attachment as a report file exported to PDF.
TEST_F(ImpresionDemoTest, CallersPrintTheRenderingAndTheAttachmentIntoTheirFiles)
{
    // The A invoice of branch 0002.
    const QString id = voucher(QStringLiteral("FC"), QStringLiteral("AND IDCOMPROBANTE LIKE '0002%A'"));
    ASSERT_FALSE(id.isEmpty());
    datos(QStringLiteral("FC"), id);
    ImpresionReportes& imp = *gImpresion;
    const QString html = salida_ + QStringLiteral("/C1_FC.htm");
    const QString rpt = salida_ + QStringLiteral("/C1_FC1.RPT");
    const QString pdf = salida_ + QStringLiteral("/C1_FC1.PDF");
    imp.AsignarPropiedad(QStringLiteral("PrintFileName"), html);
    imp.AsignarPropiedad(QStringLiteral("PrintFileType"), QStringLiteral("22"));
    imp.Destino = ImpresionReportes::DestinoArchivo;
    // The same voucher is printed twice: first into the HTML file, then into the report file. Each
    // time, the file type given with its name is set just before the print.
    for (const auto& [archivo, tipo] : {std::pair{html, 22}, std::pair{rpt, 7}}) {
        imp.AsignarPropiedad(QStringLiteral("PrintFileName"), archivo);
        imp.AsignarPropiedad(QStringLiteral("PrintFileType"), tipo);
        QStringList orden{QString()}, formulas{QString()};
        QString seleccion;
        // The destination is taken from the print component's own setting, as those callers do.
        qint16 destino = qint16(imp.Destino);
        bool esAsiento = false;
        EXPECT_TRUE(printing::ModGlobal::ImprimirComprobante(
            QStringLiteral("FC"), id, QStringLiteral("0"), QStringLiteral("FC"), orden, seleccion, formulas,
            destino, false, QString(), QStringLiteral("Todos"), esAsiento, true, Puesto()));
        // The call leaves the file destination as it was given.
        EXPECT_EQ(destino, ImpresionReportes::DestinoArchivo);
    }
    // The report file written by the second print is exported to the PDF that is read below.
    EXPECT_TRUE(ExportarArchivo(rpt, pdf, report::kTipoPdf));
    keep(pdf);
    const QString numero = QStringLiteral("N° ") + id.left(4) + u'-' + id.mid(4, 8);
    EXPECT_TRUE(QString::fromUtf8(testing_support::ReadFile(html)).contains(numero));
    const QStringList pages = Pages(pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(numero));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("ORIGINAL")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Neto gravado")));
}

// The error log of the print (KQERR.LOG of the temporary folder), in a folder of the test.
class RegistroErrores {
public:
    // Keeps the values of TEMP and TMP and points both variables at a temporary folder of its own,
    // so the print's error log lands there. The destructor puts both values back.
    RegistroErrores() : temp_(qgetenv("TEMP")), tmp_(qgetenv("TMP"))
    {
        qputenv("TEMP", dir_.path().toLocal8Bit());
        qputenv("TMP", dir_.path().toLocal8Bit());
    }
    ~RegistroErrores()
    {
        qputenv("TEMP", temp_);
        qputenv("TMP", tmp_);
    }
    QString Texto() const
    {
        // The suite's log is written in the Windows code page.
        return QString::fromLatin1(testing_support::ReadFile(dir_.filePath(QStringLiteral("KQERR.LOG"))));
    }

private:
    // The folder is removed with the object, after the destructor has put the variables back.
    QTemporaryDir dir_;
    QByteArray temp_, tmp_;
};

// A voucher the selection finds no row of prints nothing (no form with the company's header and
// "N° -") and is not reported as printed; the box says which voucher, once for all its copies,
// and the error log keeps it, attended or not.
TEST_F(ImpresionDemoTest, AVoucherThatIsNotThereIsNotPrinted)
{
    // The id of an existing credit note, used below as if it were an invoice's id.
    const QString nc = voucher(QStringLiteral("NC"));
    ASSERT_FALSE(nc.isEmpty());
    const struct {
        const char* caso;
        QString tc, id;
        bool desatendido;
    } casos[] = {
        {"an invoice B of no number (three copies)", QStringLiteral("FC"), QStringLiteral("000299999999B"),
         false},
        {"a credit note's id as an invoice", QStringLiteral("FC"), nc, false},
        {"a work order of no number", QStringLiteral("OT"), QStringLiteral("000199999999X"), false},
        {"a budget of no number", QStringLiteral("PR"), QStringLiteral("000199999999X"), false},
        {"an invoice of no number, unattended", QStringLiteral("FC"), QStringLiteral("000299999999B"), true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // One log per case: it is made inside the loop, so each case reads only its own lines.
        const RegistroErrores registro;
        // In the unattended case no box is shown; only the log records the missing voucher.
        if (c.desatendido) SetMessageBoxAnswerer(std::make_shared<UnattendedAnswerer>());
        datos(c.tc, c.id);
        const QString pdf = salida_ + u'/' + c.tc + c.id + QStringLiteral(".pdf");
        gImpresion->AsignarPropiedad(QStringLiteral("PrintFileName"), pdf);
        gImpresion->AsignarPropiedad(QStringLiteral("PrintFileType"), report::kTipoPdf);
        QStringList orden{QString()}, formulas{QString()};
        QString seleccion;
        qint16 destino = ImpresionReportes::DestinoArchivo;
        bool esAsiento = false;
        EXPECT_FALSE(printing::ModGlobal::ImprimirComprobante(
            c.tc, c.id, QStringLiteral("0"), c.tc, orden, seleccion, formulas, destino, false, QString(),
            QStringLiteral("Todos"), esAsiento, false, Puesto()));
        // Nothing is written to the file when no row is found.
        EXPECT_FALSE(QFile::exists(pdf));
        const QString aviso = QStringLiteral("No se encontró el comprobante ") + c.tc + u' ' + c.id;
        // Exactly once, even for the three copies of an invoice B.
        EXPECT_EQ(registro.Texto().count(aviso), 1) << registro.Texto().toStdString();
        if (c.desatendido) {
            // Scripted boxes are put back in place of the unattended answerer for the following
            // cases.
            boxes_ = testing_support::ScriptBoxes();
            continue;
        }
        // One box per voucher, not one per copy.
        ASSERT_EQ(boxes_->asked().size(), 1u);
        EXPECT_TRUE(boxes_->asked()[0].prompt.contains(aviso)) << boxes_->asked()[0].prompt.toStdString();
        // The recorded boxes are cleared, so the next case counts its own.
        boxes_->clear();
    }
    // The voucher that is there still prints.
    const QString id = voucher(QStringLiteral("FC"), QStringLiteral("AND IDCOMPROBANTE LIKE '0002%B'"));
    datos(QStringLiteral("FC"), id);
    // After the failures the existing voucher still prints its three copies, and no box is asked.
    EXPECT_EQ(imprimir(QStringLiteral("FC"), id, QStringLiteral("existe.pdf")).size(), 3);
    EXPECT_TRUE(boxes_->asked().empty());
}

// The user abandons a print at the error box of its second copy: the voucher's first copy does
// not stay in the file, nor open the next voucher printed to the same file.
TEST_F(ImpresionDemoTest, AnAbandonedPrintLeavesNoPageForTheNextVoucher)
{
    const QStringList ids =
        rows(QStringLiteral(
                 "SELECT IDCOMPROBANTE FROM MV_CPTE WHERE TC = 'FC' AND IDCOMPROBANTE LIKE '0002%B' "
                 "ORDER BY ID LIMIT 2"))
            .split(u';');
    // Two different invoices B of branch 0002, printed one after the other.
    ASSERT_EQ(ids.size(), 2);
    // The DUPLICADO's form cannot be read: its print fails and the box is answered Abort.
    testing_support::WriteFile(programa_.file(QStringLiteral("ROTO.RPT")),
                               "[Reporte]\nOrigen=NO_EXISTE\n[Fin]\n");
    // A report row for FC-B whose second file is the broken form, so only the DUPLICADO copy
    // fails.
    exec(
        QStringLiteral("INSERT INTO TA_REPORTES (NOMBRE, Archivo, Archivo2, Archivo3, Archivo4) VALUES "
                       "('FC-B', 'FC.RPT', 'ROTO.RPT', 'FC.RPT', 'FC.RPT')"));
    datos(QStringLiteral("FC"), ids[0]);
    const QString pdf = salida_ + QStringLiteral("/factura.pdf");
    gImpresion->AsignarPropiedad(QStringLiteral("PrintFileName"), pdf);
    gImpresion->AsignarPropiedad(QStringLiteral("PrintFileType"), report::kTipoPdf);
    // The answer given to the error box of the failed copy.
    boxes_->push(vb::vbAbort);
    QStringList orden{QString()}, formulas{QString()};
    QString seleccion;
    qint16 destino = ImpresionReportes::DestinoArchivo;
    bool esAsiento = false;
    EXPECT_FALSE(printing::ModGlobal::ImprimirComprobante(
        QStringLiteral("FC"), ids[0], QStringLiteral("0"), QStringLiteral("FC"), orden, seleccion, formulas,
        destino, false, QString(), QStringLiteral("Todos"), esAsiento, false, Puesto()));
    // One box only: after Abort, no further copy is tried.
    ASSERT_EQ(boxes_->asked().size(), 1u);
    // The ORIGINAL already made is not left in the file.
    EXPECT_FALSE(QFile::exists(pdf));

    // The next voucher to the same file: its three copies, nothing of the first one.
    exec(QStringLiteral("DELETE FROM TA_REPORTES WHERE NOMBRE = 'FC-B'"));
    datos(QStringLiteral("FC"), ids[1]);
    // The same file name as the abandoned print.
    const QStringList pages = imprimir(QStringLiteral("FC"), ids[1], QStringLiteral("factura.pdf"));
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("ORIGINAL")));
    for (const QString& p : pages) {
        EXPECT_TRUE(p.contains(QStringLiteral("N° ") + ids[1].left(4) + u'-' + ids[1].mid(4, 8)));
        // No page of the abandoned voucher is carried into the next print.
        EXPECT_FALSE(p.contains(QStringLiteral("N° ") + ids[0].left(4) + u'-' + ids[0].mid(4, 8)));
    }
}

// In an unattended run a print to the screen shows nothing: it is not reported as printed, and
// the error log says why.
TEST_F(ImpresionDemoTest, TheScreenInAnUnattendedRunIsNotPrinted)
{
    const QString id = voucher(QStringLiteral("FC"), QStringLiteral("AND IDCOMPROBANTE LIKE '0002%B'"));
    datos(QStringLiteral("FC"), id);
    int mostrados = 0;
    // Counts the documents sent to the screen.
    report::SetPreviewHook([&](std::shared_ptr<const report::Document>) { ++mostrados; });
    const struct {
        const char* caso;
        bool desatendido;
        bool impreso;
    } casos[] = {{"attended", false, true}, {"unattended", true, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const RegistroErrores registro;
        if (c.desatendido) SetMessageBoxAnswerer(std::make_shared<UnattendedAnswerer>());
        // The count is reset for each case.
        mostrados = 0;
        QStringList orden{QString()}, formulas{QString()};
        QString seleccion;
        // -1 lets the voucher type pick the destination; the call writes the chosen one back into
        // destino.
        qint16 destino = -1;  // the type's default: "Pantalla"
        bool esAsiento = false;
        EXPECT_EQ(printing::ModGlobal::ImprimirComprobante(QStringLiteral("FC"), id, QStringLiteral("0"),
                                                           QStringLiteral("FC"), orden, seleccion, formulas,
                                                           destino, false, QString(), QStringLiteral("Todos"),
                                                           esAsiento, false, Puesto()),
                  c.impreso);
        EXPECT_EQ(destino, ImpresionReportes::DestinoPantalla);
        // The preview is shown only in the attended run.
        EXPECT_EQ(mostrados, c.impreso ? 1 : 0);
        // The log names the missing window only when the print did not happen.
        EXPECT_EQ(registro.Texto().contains(QStringLiteral("No hay una ventana")), !c.impreso)
            << registro.Texto().toStdString();
        // Scripted boxes are put back, which undoes the unattended answerer before the next case.
        boxes_ = testing_support::ScriptBoxes();
    }
    // The hook is removed once both cases have run.
    report::SetPreviewHook({});
}

}  // namespace
}  // namespace voucher_print_test
