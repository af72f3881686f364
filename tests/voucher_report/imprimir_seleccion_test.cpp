// The print command carried out on the demo company with the report files of the program
// folder: every report the second stage can choose prints, the gap report prints only this
// workstation's rows, and "MENSAJE" hands the printed file to the message step.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/command_line.h"
#include "core/iniciar_aplicacion.h"
#include "platform/report/impresion_qt.h"
#include "platform/runtime/program_locale.h"
#include "platform/suite/impresion.h"
#include "support/demo_db_test.h"
#include "support/test_support.h"
#include "voucher_report/destino_impresion.h"
#include "voucher_report/imprimir_seleccion.h"
#include "voucher_report/modos_reporte.h"
#include "voucher_report/rutinas_reporte.h"

using namespace core;
using namespace db;
using namespace platform;
using namespace voucher_report;

using namespace voucher_report;

namespace {

// Collects the trimmed, non-blank text elements of every page, in page and element order. The
// tests read a printed document only through these strings, so whitespace-only text never counts
// and neighbouring entries can be paired, such as a heading and its amount.
QStringList Textos(const report::Document& doc)
{
    QStringList textos;
    for (const report::Page& p : doc.pages)
        for (const report::Element& e : p.elements)
            if (e.type == report::Element::Type::Text && !e.text.trimmed().isEmpty())
                textos << e.text.trimmed();
    return textos;
}

// Shares one demo database across the tests. Each print is caught as a preview document or as a
// message call, so no window opens.
class ImprimirTest : public testing_support::SharedDemoDbTest {
protected:
    // Runs before the database opens. It fills the folder that SetUp later names in pPathSistema,
    // so the report files are in place before any print asks for them.
    void BeforeOpen() override
    {
        // The program folder holds the report files, as the build puts them beside the program.
        testing_support::CopyShippedReports(carpeta_.path());
    }
    void SetUp() override
    {
        SharedDemoDbTest::SetUp();
        // A fatal failure in the base set-up leaves no database, so the globals below are not
        // touched.
        if (HasFatalFailure()) return;
        // The workstation key; Pedido copies it into estado.puesto, and the gap report test
        // expects rows of any other key to stay out of the print.
        gPuesto = QStringLiteral("PC1|OPERADOR");
        gCadenaODBC = QStringLiteral("DSN=DEMO; UID=ADMIN; PWD=secreto");
        // The provider is a lambda, so the print reads the shared connection each time it asks,
        // not once here.
        report::InstalarImpresion([] { return gDB->gCnn.get(); });
        gImpresion->pPathSistema = carpeta_.path() + u'/';
        // Each preview is recorded instead of shown. A screen print must add exactly one document
        // here, which is how the tests count prints.
        report::SetPreviewHook(
            [this](std::shared_ptr<const report::Document> doc) { vistas_.push_back(doc); });
    }
    void TearDown() override
    {
        // The hook captures this fixture, so it is cleared first; a print after teardown must not
        // push into a destroyed vector.
        report::SetPreviewHook({});
        gImpresion.Release();
        // The message test reads this path; clearing it keeps a later test from seeing a stale
        // file.
        gArchivoAdjunto.clear();
        core_test::ResetCoreGlobals();
    }
    // Builds a request whose value part and window state carry the same mode and kind, sorted by
    // number (orden 1). Fields come from campos_, and the message step only records its arguments.
    PedidoImpresion Pedido(const QString& modo, int tipo)
    {
        PedidoImpresion p;
        p.valores.tcoReporte = modo;
        p.valores.tipo = tipo;
        p.valores.orden = 1;
        // The name is lower-cased before the lookup, so tests key campos_ in lower case.
        // QHash::value gives an empty QString for a field never set.
        p.valores.campo = [this](const QString& nombre) { return campos_.value(nombre.toLower()); };
        p.valores.nombreEmpresa = QStringLiteral("DISTRIBUIDORA DEMO S.A.");
        p.estado.tcoReporte = modo;
        p.estado.tipo = tipo;
        p.estado.formulaEstados = QStringLiteral("ESTADOS = 'Pendiente'");
        p.estado.puesto = gPuesto;
        p.asunto = QStringLiteral("Reporte de prueba");
        p.enviarMensaje = [this](const QString& adjunto, const QString& asunto) {
            mensajes_.push_back({adjunto, asunto});
        };
        return p;
    }

    testing_support::ProgramFolderScope carpeta_;
    QHash<QString, QString> campos_;  // by lower-case data field
    RutinasReporte rutinas_;
    // Shared pointers keep each previewed document alive after the print returns, so tests can
    // inspect it later.
    std::vector<std::shared_ptr<const report::Document>> vistas_;
    std::vector<std::pair<QString, QString>> mensajes_;
};

TEST_F(ImprimirTest, EveryReportOfTheChoicePrintsOnTheDemo)
{
    // One report the second stage can choose. ventana changes the state the way the window's
    // options would; by default it changes nothing.
    struct Caso {
        const char* modo;
        int tipo;
        std::function<void(EstadoImpresion&)> ventana = [](EstadoImpresion&) {};
    };
    // There are 31 cases but only 30 distinct report names are expected at the end, so exactly one
    // pair of cases must resolve to the same report file while every other case picks its own.
    const std::vector<Caso> casos = {
        {"OT", kResumido},
        {"OT", kResumido, [](EstadoImpresion& e) { e.sinValor = true; }},
        {"PR", kResumido},
        {"PRC", kResumido},
        {"RM", kResumido, [](EstadoImpresion& e) { e.muestraKg = e.ordenLocalidad = true; }},
        {"NP", kResumido},
        {"NP", kResumido, [](EstadoImpresion& e) { e.relacionaCBaNP = true; }},
        {"NP", kResumido, [](EstadoImpresion& e) { e.sinValor = true; }},
        {"OPG", kResumido},
        {"OT", kAnalisisOrdenes},
        {"NP", kAgrupadoVendedor},
        {"OT", kDetallado},
        {"OT", kDetallado, [](EstadoImpresion& e) { e.sinValor = true; }},
        {"NP", kDetallado},
        {"NP", kDetallado, [](EstadoImpresion& e) { e.sinValor = true; }},
        {"PR", kEstadistico},
        {"NP", kEstadistico},
        {"RM", kSeguimiento},
        {"NP", kSeguimiento},
        {"PR", kSeguimientoResumido},
        {"NP", kSeguimientoResumido},
        {"RM", kConsolidadoArticulos},
        {"NP", kConsolidadoArticulos},
        {"RM", kConsolidadoArticulos,
         [](EstadoImpresion& e) {
             e.casillas = {1, 0, 0};
         }},
        {"RM", kConsolidadoCuentaArticulo,
         [](EstadoImpresion& e) {
             e.casillas = {0, 1, 0};
         }},
        {"RM", kConsolidadoCuentaArticulo},
        {"OT", kMantenimientos},
        {"PR", kSaldosMotivo},
        {"PR", kSaldosVendedor},
        {"OT", kDetalleTareas},
        {"RM", kControlHuecos},
    };
    QStringList impresos;
    for (const Caso& c : casos) {
        PedidoImpresion p = Pedido(QLatin1String(c.modo), c.tipo);
        // Applied after Pedido sets its defaults, so the case's options override them.
        c.ventana(p.estado);
        SCOPED_TRACE(std::string(c.modo) + " " + std::to_string(c.tipo));
        // Counting from here makes each case prove that it added one preview of its own.
        const size_t antes = vistas_.size();
        const ResultadoImpresion r = ImprimirSeleccion(p, rutinas_);
        EXPECT_TRUE(r.impreso) << r.plan.reporte.toStdString();
        EXPECT_TRUE(r.terminado);
        // Any message box during a print is a failure, and its prompt is shown. The list is
        // cleared so the next case starts empty.
        for (const auto& box : boxes_->asked()) ADD_FAILURE() << box.prompt.toStdString();
        boxes_->clear();
        // An assert, because vistas_.back() below would otherwise read an earlier case's document.
        ASSERT_EQ(vistas_.size(), antes + 1) << r.plan.reporte.toStdString();
        EXPECT_FALSE(vistas_.back()->pages.empty());
        impresos << r.plan.reporte;
    }
    // Report names repeat across option variants of one report, so only distinct names are
    // counted.
    impresos.removeDuplicates();
    EXPECT_EQ(impresos.size(), 30) << impresos.join(u' ').toStdString();
}

TEST_F(ImprimirTest, SummaryListsTheChosenVouchersOnce)
{
    // Two lines of one article in a work order: the order prints once when that article is asked.
    exec(QStringLiteral(
        "INSERT INTO MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDARTICULO, DESCRIPCION, CANTIDAD, TOTAL) "
        "SELECT TC, IDCOMPROBANTE, IDARTICULO, DESCRIPCION, 1, 10 FROM MV_CPTEINSUMOS "
        "WHERE TC = 'OT' AND IDCOMPROBANTE = '000100000001X'"));
    // The work order whose lines were just doubled. Its article becomes the filter; it is trimmed
    // below because rows returns the text as read.
    const QString articulo =
        rows(QStringLiteral("SELECT IDARTICULO FROM MV_CPTEINSUMOS WHERE TC = 'OT' AND IDCOMPROBANTE = "
                            "'000100000001X' LIMIT 1"));
    campos_[QStringLiteral("articulo")] = articulo.trimmed();
    // The number "000100000001X" prints as its first 4 characters, a dash, the next 8 and then the
    // letter: "0001-00000001 X". A count of 1 shows the duplicated line did not repeat the order.
    const ResultadoImpresion r = ImprimirSeleccion(Pedido(QStringLiteral("OT"), kResumido), rutinas_);
    ASSERT_EQ(vistas_.size(), 1u);
    const QStringList textos = Textos(*vistas_[0]);
    EXPECT_EQ(textos.count(QStringLiteral("0001-00000001 X")), 1) << textos.join(u'|').toStdString();
    // Every order that holds the article, and no other.
    const QString esperadas =
        rows(QStringLiteral("SELECT COUNT(DISTINCT IDCOMPROBANTE) FROM MV_CPTEINSUMOS WHERE TC = 'OT' AND "
                            "IDARTICULO = '") +
             articulo +
             QStringLiteral("' AND IDCOMPROBANTE IN (SELECT IDCOMPROBANTE FROM MV_CPTE WHERE TC = 'OT' "
                            "AND Anulada = 0)"));
    EXPECT_TRUE(textos.contains(QStringLiteral("Comprobantes: ") + esperadas))
        << textos.join(u'|').toStdString();
    // The filter is written on the lines view's article field, which is why an order with two
    // matching lines could repeat without the count check above.
    EXPECT_TRUE(r.plan.Formula.contains(QStringLiteral("{v_mv_cpteinsumos.idarticulo}")));
}

// The branch office of the account is a text column filtered by number: "1" to "1" lists the
// work orders of branch office 1 ("Comprobantes: 0" before), in every report that prints it.
TEST_F(ImprimirTest, BranchOfficeFilterListsTheVouchersOfTheBranch)
{
    // desde and hasta are typed as text; condicion is the same range written as SQL on the branch
    // office cast to an integer. An empty side leaves that end open, and "+1" and "01" both read
    // as 1.
    const struct {
        const char *desde, *hasta;
        int tipo;
        bool sinValor;
        const char* condicion;  // of the expected vouchers, on the branch office as a number
    } casos[] = {
        {"1", "1", kResumido, false, "= 1"},
        {"1", "", kResumido, false, ">= 1"},
        {"", "1", kResumido, false, "<= 1"},
        {"+1", "01", kResumido, false, "= 1"},
        {"2", "5", kResumido, false, "BETWEEN 2 AND 5"},
        {"1", "1", kResumido, true, "= 1"},
        {"1", "1", kDetallado, true, "= 1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.desde) + " - " + c.hasta + " kind " + std::to_string(c.tipo));
        campos_[QStringLiteral("suc_desde")] = QLatin1String(c.desde);
        campos_[QStringLiteral("suc_hasta")] = QLatin1String(c.hasta);
        PedidoImpresion p = Pedido(QStringLiteral("OT"), c.tipo);
        p.estado.sinValor = c.sinValor;
        const size_t antes = vistas_.size();
        const ResultadoImpresion r = ImprimirSeleccion(p, rutinas_);
        // An assert with the print's message, since a failed print leaves no preview to read.
        ASSERT_TRUE(r.impreso) << r.mensaje.toStdString();
        ASSERT_EQ(vistas_.size(), antes + 1);
        // The expected footer count: non-annulled work orders of the view with a branch office
        // that satisfies the case's condition.
        const QString esperadas =
            rows(QStringLiteral(
                     "SELECT COUNT(*) FROM V_MV_CPTE WHERE TC = 'OT' AND Anulada = 0 AND SUCURSALCUENTA IS "
                     "NOT NULL AND CAST(SUCURSALCUENTA AS INTEGER) ") +
                 QLatin1String(c.condicion));
        // Pins the demo data to 4 orders of branch office 1, so a print that lists nothing cannot
        // pass with "Comprobantes: 0".
        if (QLatin1String(c.condicion) == QLatin1String("= 1")) {
            EXPECT_EQ(esperadas, QStringLiteral("4"));
        }
        const QStringList textos = Textos(*vistas_.back());
        EXPECT_TRUE(textos.contains(QStringLiteral("Comprobantes: ") + esperadas))
            << r.plan.reporte.toStdString() << ": "
            << textos.filter(QStringLiteral("Comprobantes")).join(u'|').toStdString();
    }
}

// The sort field the user chose groups the detail ("Grupo") and, with "Agrupar", the summary
// ("Encabezado"): a heading and the subtotals for each value, the values in order.
TEST_F(ImprimirTest, GroupedByTheChosenSortField)
{
    // Totals print in the program locale with 2 decimals, so expected amounts are formatted the
    // same way.
    const QLocale locale = platform::ProgramLocale();
    const QString ordenes = QStringLiteral("FROM MV_CPTE c WHERE c.TC = 'OT' AND c.Anulada = 0");

    // The detail by date: each day of the orders once, with the total of its orders' articles.
    PedidoImpresion detalle = Pedido(QStringLiteral("OT"), kDetallado);
    // Sort 0 is by date, so the detail gets a heading per day.
    detalle.valores.orden = 0;
    ImprimirSeleccion(detalle, rutinas_);
    ASSERT_EQ(vistas_.size(), 1u);
    QStringList textos = Textos(*vistas_.back());
    // Ordered by date() and not by the formatted text, because dd/mm/yyyy text does not sort by
    // date. rows joins result rows with ';'.
    const QStringList dias = rows(QStringLiteral("SELECT DISTINCT strftime('%d/%m/%Y', c.FECHA) ") + ordenes +
                                  QStringLiteral(" ORDER BY date(c.FECHA)"))
                                 .split(u';', Qt::SkipEmptyParts);
    // With one day the grouping check would be trivial.
    ASSERT_GT(dias.size(), 1);
    QStringList totales;
    for (const QString& t : textos)
        if (t.startsWith(QStringLiteral("Total de los artículos de "))) totales << t.mid(26);
    EXPECT_EQ(totales, dias) << textos.join(u'|').toStdString();
    for (const QString& dia : dias) {
        const QString total = rows(QStringLiteral("SELECT SUM(i.TOTAL) FROM MV_CPTE c JOIN MV_CPTEINSUMOS i "
                                                  "ON i.TC = c.TC AND i.IDCOMPROBANTE = "
                                                  "c.IDCOMPROBANTE AND i.IDCOMPLEMENTO = c.IDCOMPLEMENTO "
                                                  "WHERE c.TC = 'OT' AND c.Anulada = 0 AND "
                                                  "strftime('%d/%m/%Y', c.FECHA) = '") +
                                   dia + u'\'');
        SCOPED_TRACE(dia.toStdString());
        // The group's amount is the text element right after its heading.
        const int at = int(textos.indexOf(QStringLiteral("Total de los artículos de ") + dia));
        ASSERT_GE(at, 0);
        EXPECT_EQ(textos.value(at + 1), locale.toString(total.toDouble(), 'f', 2));
    }
    // By number each order is its own group: no heading of the sort field.
    detalle.valores.orden = 1;
    ImprimirSeleccion(detalle, rutinas_);
    ASSERT_EQ(vistas_.size(), 2u);
    EXPECT_FALSE(Textos(*vistas_.back()).join(u'|').contains(QStringLiteral("Total de los artículos")));
    // The order notes' detail (one line per note) likewise: a count per day, none by number.
    for (int orden : {0, 1}) {
        PedidoImpresion notas = Pedido(QStringLiteral("NP"), kDetallado);
        notas.valores.orden = orden;
        ImprimirSeleccion(notas, rutinas_);
        const qsizetype cuentas = Textos(*vistas_.back()).filter(QStringLiteral("Comprobantes: ")).size();
        if (orden == 0)
            EXPECT_GT(cuentas, 2);
        else
            EXPECT_EQ(cuentas, 1);  // the list's own
    }

    // The summary by account with "Agrupar": each account's heading above its orders, and its count
    // and total; without it, one list. Two orders of one account make one group.
    exec(QStringLiteral(
        "UPDATE MV_CPTE SET CUENTA = '130100001' WHERE TC = 'OT' AND IDCOMPROBANTE = '000100000002X'"));
    PedidoImpresion resumen = Pedido(QStringLiteral("OT"), kResumido);
    resumen.valores.orden = 2;
    resumen.estado.agrupar = true;
    ImprimirSeleccion(resumen, rutinas_);
    // Five previews by now: two work-order details, two order-note details and this summary.
    ASSERT_EQ(vistas_.size(), 5u);
    textos = Textos(*vistas_.back());
    // One entry per account in account order, in the form "count total" with a dot and 2 decimals.
    const QStringList esperados =
        rows(QStringLiteral("SELECT COUNT(*) || ' ' || printf('%.2f', SUM(c.IMPORTE)) ") + ordenes +
             QStringLiteral(" GROUP BY c.CUENTA ORDER BY c.CUENTA"))
            .split(u';', Qt::SkipEmptyParts);
    ASSERT_GT(esperados.size(), 1);
    // The account changed above must sum its two orders to 2125.00.
    EXPECT_TRUE(esperados.contains(QStringLiteral("2 2125.00")));
    QStringList pies;
    for (int i = 0; i < textos.size(); ++i)
        if (textos[i].startsWith(QStringLiteral("Comprobantes: ")))
            pies << textos[i].mid(14) + u' ' + QString::number(locale.toDouble(textos.value(i + 1)), 'f', 2);
    ASSERT_FALSE(pies.isEmpty());
    pies.removeLast();  // the list's own footer
    EXPECT_EQ(pies, esperados) << textos.join(u'|').toStdString();
    const QString todo = textos.join(u'|');
    for (const QString& cuenta : rows(QStringLiteral("SELECT DISTINCT c.CUENTA ") + ordenes +
                                      QStringLiteral(" AND c.CUENTA IS NOT NULL"))
                                     .split(u';', Qt::SkipEmptyParts))
        EXPECT_TRUE(todo.contains(u'|' + cuenta + QStringLiteral("|0001-"))) << cuenta.toStdString();
    resumen.estado.agrupar = false;
    ImprimirSeleccion(resumen, rutinas_);
    // Without "Agrupar" the summary has only the list's own footer.
    EXPECT_EQ(Textos(*vistas_.back()).filter(QStringLiteral("Comprobantes: ")).size(), 1);
}

TEST_F(ImprimirTest, GapReportPrintsOnlyThisWorkstationsRows)
{
    // A row of another workstation in the shared work table. It must neither print nor be deleted
    // by this print.
    exec(QStringLiteral(
        "INSERT INTO AUX_MAYORES (USUARIO, Cuenta, NroComprobanteBancario, AP_SUCURSAL) VALUES "
        "('PC2|OTRO', 'C1', 'AJENO-DE-OTRO-PUESTO', '0003')"));
    const ResultadoImpresion r = ImprimirSeleccion(Pedido(QStringLiteral("RM"), kControlHuecos), rutinas_);
    ASSERT_TRUE(r.impreso);
    ASSERT_EQ(vistas_.size(), 1u);
    const QStringList textos = Textos(*vistas_[0]);
    EXPECT_FALSE(textos.join(u'|').contains(QStringLiteral("AJENO")));
    // The demo's delivery notes of branch 0003 miss the numbers 5, 6, 14 and 15.
    EXPECT_TRUE(textos.contains(QStringLiteral("000300000005R-000300000006R ***")))
        << textos.join(u'|').toStdString();
    EXPECT_TRUE(textos.contains(QStringLiteral("000300000014R-000300000015R ***")));
    // The other workstation's row is still there after the print.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM AUX_MAYORES WHERE USUARIO = 'PC2|OTRO'")),
              QStringLiteral("1"));
}

TEST_F(ImprimirTest, MessageGetsTheFileThePrintWrote)
{
    // -1 is no kind chosen at all; the message step must still run, with an empty file.
    for (int tipo : {kResumido, kControlHuecos, -1}) {
        SCOPED_TRACE(tipo);
        mensajes_.clear();
        // Sets the destination to the message step, so this print writes to gArchivoAdjunto
        // instead of previewing.
        ASSERT_TRUE(PrepararDestinoImpresion(QStringLiteral("MENSAJE")));
        const ResultadoImpresion r = ImprimirSeleccion(Pedido(QStringLiteral("RM"), tipo), rutinas_);
        EXPECT_TRUE(r.terminado);
        ASSERT_EQ(mensajes_.size(), 1u);
        EXPECT_EQ(mensajes_[0].first, gArchivoAdjunto);
        EXPECT_EQ(mensajes_[0].second, QStringLiteral("Reporte de prueba"));
        // No kind chosen prints nothing into the file; the message step still runs.
        EXPECT_EQ(QFileInfo(gArchivoAdjunto).size() > 0, tipo >= 0);
        // With no kind there is no document to parse.
        if (tipo < 0) continue;
        report::Document doc;
        QString error;
        // The written file must read back as a report document with pages.
        ASSERT_TRUE(report::Document::fromBytes(testing_support::ReadFile(gArchivoAdjunto), &doc, &error))
            << error.toStdString();
        EXPECT_FALSE(doc.pages.empty());
    }
    // A message print never opens a preview.
    EXPECT_TRUE(vistas_.empty());
}

}  // namespace
