// The second stage of the voucher report's print as a table: what the window shows -> the
// finished selection formula, the report and how it prints, the formula entries and the report
// control's switches. The first stage runs for real in front of it.

#include <gtest/gtest.h>

#include <functional>

#include "platform/report/formula.h"
#include "voucher_report/eleccion_reporte.h"
#include "voucher_report/modos_reporte.h"

using namespace voucher_report;

namespace {

// Runs the first stage for a mode, kind and sort option, with a fixed company, street and number.
// This makes the company and address entries known: they come out as kEmpresa and kDireccion, with
// street and number joined by a space.
SeleccionReporte Etapa1(const QString& modo, int tipo, int orden)
{
    ValoresVentana v;
    v.tcoReporte = modo;
    v.tipo = tipo;
    v.orden = orden;
    v.nombreEmpresa = QStringLiteral("ACME");
    v.calle = QStringLiteral("Mitre");
    v.numero = QStringLiteral("12");
    return ImprimirSeleccionEtapa1(v);
}

const QString kEmpresa = QStringLiteral("Nombreempresa = 'ACME'");
const QString kDireccion = QStringLiteral("Direccion = 'Mitre 12'");
// The sort entry as the first stage writes it for these window values; every plan that prints,
// other than the gap control, carries it as its last entry.
const QString kOrdenado = QStringLiteral("ORDENADO = '   '");
const QString kMoneda1 = QStringLiteral("ENQUEMONEDA = '1'");
// Clauses the stage appends. Annulled vouchers are left out unless that box is ticked, and
// delivery notes on loan are left out unless a loan box is ticked.
const QString kNoAnuladas = QStringLiteral(" AND {V_MV_CPTE.Anulada} = FALSE");
const QString kSinComodato = QStringLiteral(" AND {V_MV_CPTE.EnComodato}= False ");
// Three subreport names, and two with an empty third, in the order the plan lists its subreports.
const QStringList kTres = {QStringLiteral("Rp_CpteIns"), QStringLiteral("Rp_CpteSer"),
                           QStringLiteral("Rp_CpteObs")};
const QStringList kDos = {QStringLiteral("Rp_CpteIns"), QStringLiteral("Rp_CpteSer"), QString()};
// The states formula handed in by the window; order notes pass it on as their third additional
// formula.
const QString kEstadosNP = QStringLiteral("ESTADOS = 'Pendiente'");

using Ajustes = std::vector<std::pair<int, bool>>;
// Switch number and value pairs that every plan sets, in this order. Mas116 adds switch 116 last
// with the value given, and order counts because vectors compare element by element.
const Ajustes kFijos = {{124, true}, {115, false}, {125, true}};
Ajustes Mas116(bool valor)
{
    Ajustes a = kFijos;
    a.emplace_back(116, valor);
    return a;
}

// One row of the table: the mode and kind, how the window is set, and the whole plan expected. The
// defaults are those most cases share: the report printed directly, currency 1, no additional
// formulas or subreports, the fixed switches and sort option 0.
struct Caso {
    const char* nombre;
    QString modo;
    int tipo;
    std::function<void(EstadoImpresion&)> ventana;
    // Expected:
    QString reporte;
    ViaImpresion via = ViaImpresion::Reporte;
    QString agregado;  // what the stage appends to the first stage's formula
    QString titulo;
    QString moneda = kMoneda1;
    std::array<QString, 3> adicionales = {};
    bool otras = false;
    Ajustes ajustes = kFijos;
    QStringList subreportes = {QString(), QString(), QString()};
    bool metodo88 = false;
    int orden = 0;  // the sort option chosen (0 "&Fecha")
};

void Nada(EstadoImpresion&) {}
// Sets the three state boxes in the order pending, finished, annulled; 1 means ticked and 0 means
// clear.
auto Casillas(int pendientes, int finalizados, int anulados)
{
    return [=](EstadoImpresion& e) { e.casillas = {pendientes, finalizados, anulados}; };
}

class Etapa2 : public ::testing::TestWithParam<Caso> {};

TEST_P(Etapa2, WindowStateToPrint)
{
    const Caso& c = GetParam();
    EstadoImpresion e;
    e.tcoReporte = c.modo;
    e.tipo = c.tipo;
    // Every case gets the same states formula and workstation, so only what ventana sets differs
    // between cases.
    e.formulaEstados = kEstadosNP;
    e.puesto = QStringLiteral("PC1|OPERADOR");
    c.ventana(e);
    // Stage one runs for real with the same mode and kind, and its result is stage two's input.
    const SeleccionReporte s1 = Etapa1(c.modo, c.tipo, c.orden);
    const PlanImpresion p = ImprimirSeleccionEtapa2(s1, e);

    EXPECT_EQ(p.reporte, c.reporte);
    EXPECT_EQ(p.via, c.via);
    // The gap control's formula is only this stage's clause; any other kind keeps stage one's
    // formula and appends to it.
    EXPECT_EQ(p.Formula, c.tipo == kControlHuecos ? c.agregado : s1.Formula + c.agregado);
    EXPECT_EQ(p.FormulaTitulo, c.titulo);
    EXPECT_EQ(p.FormulaMoneda, c.moneda);
    EXPECT_EQ(p.FormulasAdicionales, c.adicionales);
    EXPECT_EQ(p.otrasFormulas, c.otras);
    EXPECT_EQ(p.ajustes, c.ajustes);
    EXPECT_EQ(QStringList(p.subreportes.begin(), p.subreportes.end()), c.subreportes);
    EXPECT_EQ(p.metodo88, c.metodo88);
    // The gap control flag is set exactly for that kind.
    EXPECT_EQ(p.controlHuecos, c.tipo == kControlHuecos);
    // Entry lists differ by kind. The gap control has company, title, currency and two empty
    // entries; other plans have company, title, address, currency and sort. A plan that prints
    // nothing is not checked here.
    if (c.tipo == kControlHuecos) {
        EXPECT_EQ(p.formulas, QStringList({kEmpresa, c.titulo, c.moneda, QString(), QString()}));
    } else if (c.via != ViaImpresion::Ninguna) {
        EXPECT_EQ(p.formulas, QStringList({kEmpresa, c.titulo, kDireccion, c.moneda, kOrdenado}));
    }
}

// Titles of the six modes the table uses; a mode outside them gets an empty title. PR plans also
// get ANTICIPO = 0 in their clause, and PRC plans get ANTICIPO = 1.
const QString kTituloPR = QStringLiteral("TituloParametro = 'Presupuestos'");
const QString kTituloOT = QStringLiteral("TituloParametro = 'Ordenes de Trabajo'");
const QString kTituloRM = QStringLiteral("TituloParametro = 'Remitos'");
const QString kTituloNP = QStringLiteral("TituloParametro = 'Notas de Pedidos'");
const QString kTituloOPG = QStringLiteral("TituloParametro = 'Ordenes de Pago'");
const QString kTituloPRC = QStringLiteral("TituloParametro = 'Presupuestos por Costos'");

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    FinishAndTitles, Etapa2,
    ::testing::Values(
        Caso{.nombre = "QuotesPendingSummary", .modo = "PR", .tipo = kResumido, .ventana = Casillas(1, 0, 0),
             .reporte = "mv_pr",
             .agregado = " AND {V_MV_CPTE.Aprobado}= FALSE " + kNoAnuladas + " AND  {V_MV_CPTE.ANTICIPO}= 0 ",
             .titulo = kTituloPR},
        Caso{.nombre = "QuotesByCostPendingSummary", .modo = "PRC", .tipo = kResumido, .ventana = Casillas(1, 0, 0),
             .reporte = "mv_prCosto",
             .agregado = " AND {V_MV_CPTE.Aprobado}= FALSE " + kNoAnuladas + " AND {V_MV_CPTE.ANTICIPO}= 1 ",
             .titulo = kTituloPRC},
        Caso{.nombre = "WorkOrdersFinishedAlone", .modo = "ot", .tipo = kEstadistico, .ventana = Casillas(0, 1, 0),
             .reporte = "mv_pr3",
             .agregado = " and ( {V_MV_CPTE.FINALIZADA} = TRUE OR NOT ISNULL({V_MV_Cpte.FECHAFINALIZACION})  )" + kNoAnuladas,
             .titulo = kTituloOT},
        Caso{.nombre = "WorkOrdersPendingAlone", .modo = "OT", .tipo = kEstadistico, .ventana = Casillas(1, 0, 1),
             .reporte = "mv_pr3",
             .agregado = " and ( {V_MV_CPTE.FINALIZADA} = FALSE OR ISNULL({V_MV_Cpte.FECHAFINALIZACION}) ) AND {V_MV_CPTE.Anulada} = TRUE",
             .titulo = kTituloOT},
        Caso{.nombre = "BothBoxesNoFinishClause", .modo = "OPG", .tipo = kEstadistico, .ventana = Casillas(1, 1, 0),
             .reporte = "mv_pr3", .agregado = kNoAnuladas, .titulo = kTituloOPG},
        Caso{.nombre = "NeitherBoxNoFinishClause", .modo = "OT", .tipo = kEstadistico, .ventana = Nada,
             .reporte = "mv_pr3", .agregado = kNoAnuladas, .titulo = kTituloOT},
        Caso{.nombre = "PaymentOrdersSummaryThroughTheComponent", .modo = "OPG", .tipo = kResumido, .ventana = Casillas(0, 1, 0),
             .reporte = "mv_OPG", .via = ViaImpresion::Componente,
             .agregado = " and {V_MV_CPTE.FINALIZADA} = TRUE " + kNoAnuladas, .titulo = kTituloOPG},
        Caso{.nombre = "ModeOutsideTheSixHasNoTitle", .modo = "XX", .tipo = kResumido, .ventana = Casillas(1, 0, 0),
             .reporte = "mv_pr", .agregado = kNoAnuladas, .titulo = ""}),
    [](const ::testing::TestParamInfo<Caso>& caso) { return std::string(caso.param.nombre); });

// For delivery notes the loan boxes choose the clause. Neither box keeps loans out, on loan alone
// asks for unfinished loans, returned alone asks for finished ones, and both ask for any loan. The
// weights report mv_prTte needs both weights and sorting by locality; weights alone print the
// plain summary.
INSTANTIATE_TEST_SUITE_P(
    DeliveryNotesOnLoan, Etapa2,
    ::testing::Values(
        Caso{.nombre = "NeitherLoanBox", .modo = "RM", .tipo = kResumido, .ventana = Nada,
             .reporte = "mv_pr", .agregado = kSinComodato + kNoAnuladas, .titulo = kTituloRM},
        Caso{.nombre = "OnLoan", .modo = "RM", .tipo = kResumido, .ventana = [](EstadoImpresion& e) { e.enComodato = true; },
             .reporte = "mv_pr", .agregado = " AND {V_MV_CPTE.EnComodato}= TRUE AND {V_MV_CPTE.Finalizada}=FALSE " + kNoAnuladas,
             .titulo = kTituloRM},
        Caso{.nombre = "LoanReturned", .modo = "RM", .tipo = kResumido, .ventana = [](EstadoImpresion& e) { e.devComodato = true; },
             .reporte = "mv_pr", .agregado = " AND {V_MV_CPTE.EnComodato}= TRUE AND {V_MV_CPTE.Finalizada}=TRUE " + kNoAnuladas,
             .titulo = kTituloRM},
        Caso{.nombre = "BothLoanBoxes", .modo = "RM", .tipo = kResumido,
             .ventana = [](EstadoImpresion& e) { e.enComodato = e.devComodato = true; },
             .reporte = "mv_pr", .agregado = " AND {V_MV_CPTE.EnComodato}= TRUE " + kNoAnuladas, .titulo = kTituloRM},
        Caso{.nombre = "WeightsSortedByLocality", .modo = "RM", .tipo = kResumido,
             .ventana = [](EstadoImpresion& e) { e.muestraKg = e.ordenLocalidad = true; },
             .reporte = "mv_prTte", .agregado = kSinComodato + kNoAnuladas, .titulo = kTituloRM},
        Caso{.nombre = "WeightsWithoutTheirSortIsThePlainSummary", .modo = "RM", .tipo = kResumido,
             .ventana = [](EstadoImpresion& e) { e.muestraKg = true; },
             .reporte = "mv_pr", .agregado = kSinComodato + kNoAnuladas, .titulo = kTituloRM}),
    [](const ::testing::TestParamInfo<Caso>& caso) { return std::string(caso.param.nombre); });

// Order notes add no clause at all, whatever the boxes: their states reach the report as the third
// additional formula instead. The report name follows kind, relation to receipts and amounts. Only
// the statistics leave the other formulas unset. The follow-up summary sets switch 116 on, while
// the consolidated kinds set it off.
INSTANTIATE_TEST_SUITE_P(
    OrderNotes, Etapa2,
    ::testing::Values(
        Caso{.nombre = "Summary", .modo = "NP", .tipo = kResumido, .ventana = Casillas(1, 0, 1),
             .reporte = "mv_prNP", .agregado = "", .titulo = kTituloNP, .adicionales = {"", "", kEstadosNP}, .otras = true},
        Caso{.nombre = "SummaryRelatedToReceipts", .modo = "NP", .tipo = kResumido,
             .ventana = [](EstadoImpresion& e) { e.relacionaCBaNP = true; },
             .reporte = "mv_prNPCB", .agregado = "", .titulo = kTituloNP, .adicionales = {"", "", kEstadosNP}, .otras = true},
        Caso{.nombre = "SummaryWithoutAmounts", .modo = "NP", .tipo = kResumido,
             .ventana = [](EstadoImpresion& e) { e.relacionaCBaNP = e.sinValor = true; },
             .reporte = "mv_prNPSinValor", .agregado = "", .titulo = kTituloNP, .adicionales = {"", "", kEstadosNP}, .otras = true},
        Caso{.nombre = "DetailWithItsSubreports", .modo = "NP", .tipo = kDetallado, .ventana = Casillas(1, 1, 0),
             .reporte = "MV_PR2NP", .agregado = "", .titulo = kTituloNP,
             .adicionales = {"", "Grupo={V_MV_Cpte.Fecha}", kEstadosNP}, .otras = true, .subreportes = kTres},
        Caso{.nombre = "DetailWithoutAmounts", .modo = "NP", .tipo = kDetallado, .ventana = [](EstadoImpresion& e) { e.sinValor = true; },
             .reporte = "MV_PR2NPSinValor", .agregado = "", .titulo = kTituloNP,
             .adicionales = {"", "Grupo={V_MV_Cpte.Fecha}", kEstadosNP}, .otras = true, .subreportes = kTres},
        Caso{.nombre = "GroupedBySeller", .modo = "NP", .tipo = kAgrupadoVendedor, .ventana = Nada,
             .reporte = "mv_prNPxVdor", .agregado = "", .titulo = kTituloNP, .adicionales = {"", "", kEstadosNP}, .otras = true},
        Caso{.nombre = "Statistics", .modo = "NP", .tipo = kEstadistico, .ventana = Nada,
             .reporte = "mv_pr3NP", .agregado = "", .titulo = kTituloNP, .adicionales = {"", "", kEstadosNP}},
        Caso{.nombre = "FollowUp", .modo = "NP", .tipo = kSeguimiento, .ventana = Nada,
             .reporte = "MV_PR2SNP", .agregado = "", .titulo = kTituloNP, .adicionales = {"", "", kEstadosNP}, .otras = true,
             .subreportes = kTres},
        Caso{.nombre = "FollowUpSummary", .modo = "NP", .tipo = kSeguimientoResumido, .ventana = Nada,
             .reporte = "MV_PR2ScNP", .agregado = "", .titulo = kTituloNP, .adicionales = {"", "", kEstadosNP}, .otras = true,
             .ajustes = Mas116(true), .subreportes = kDos},
        Caso{.nombre = "ArticlesConsolidated", .modo = "NP", .tipo = kConsolidadoArticulos, .ventana = Casillas(1, 0, 0),
             .reporte = "MV_PRConsNP", .agregado = "", .titulo = kTituloNP, .adicionales = {"", "", kEstadosNP}, .otras = true,
             .ajustes = Mas116(false)},
        Caso{.nombre = "AccountArticlesConsolidated", .modo = "NP", .tipo = kConsolidadoCuentaArticulo, .ventana = Nada,
             .reporte = "MV_PRConsNP", .agregado = "", .titulo = kTituloNP, .adicionales = {"", "", kEstadosNP}, .otras = true,
             .ajustes = Mas116(false)}),
    [](const ::testing::TestParamInfo<Caso>& caso) { return std::string(caso.param.nombre); });

// Work order detail prints by method 88. Its first additional formula names the ticked states in
// words, and its second groups by the sort option: 1 by voucher number, 0 by date, -1 by nothing.
// Without amounts the detail takes three subreports; the other detail cases here take none. A kind
// of -1 chooses no report and no way to print, yet the formula still gets its clause.
INSTANTIATE_TEST_SUITE_P(
    KindsOfReport, Etapa2,
    ::testing::Values(
        Caso{.nombre = "WorkOrderDetailBothBoxesByNumber", .modo = "OT", .tipo = kDetallado, .ventana = Casillas(1, 1, 0),
             .reporte = "MV_PR2", .agregado = kNoAnuladas, .titulo = kTituloOT,
             .adicionales = {"Parametros='Pendientes y Finalizadas'", "Grupo={V_MV_Cpte.IdComprobante}", ""}, .otras = true,
             .metodo88 = true, .orden = 1},
        Caso{.nombre = "WorkOrderDetailNoSort", .modo = "OT", .tipo = kDetallado, .ventana = Casillas(1, 0, 0),
             .reporte = "MV_PR2",
             .agregado = " and ( {V_MV_CPTE.FINALIZADA} = FALSE OR ISNULL({V_MV_Cpte.FECHAFINALIZACION}) )" + kNoAnuladas,
             .titulo = kTituloOT, .adicionales = {"Parametros='Pendientes'", "Grupo=", ""}, .otras = true, .metodo88 = true,
             .orden = -1},
        Caso{.nombre = "WorkOrderDetailWithoutAmounts", .modo = "OT", .tipo = kDetallado,
             .ventana = [](EstadoImpresion& e) { e.sinValor = true; e.casillas = {0, 1, 0}; },
             .reporte = "MV_PR2SinValor",
             .agregado = " and ( {V_MV_CPTE.FINALIZADA} = TRUE OR NOT ISNULL({V_MV_Cpte.FECHAFINALIZACION})  )" + kNoAnuladas,
             .titulo = kTituloOT, .adicionales = {"Parametros='Finalizadas'", "Grupo={V_MV_Cpte.Fecha}", ""}, .otras = true,
             .subreportes = kTres, .metodo88 = true},
        Caso{.nombre = "DeliveryNoteDetail", .modo = "RM", .tipo = kDetallado, .ventana = Nada,
             .reporte = "MV_PR2", .agregado = kSinComodato + kNoAnuladas, .titulo = kTituloRM,
             .adicionales = {"", "Grupo={V_MV_Cpte.Fecha}", ""}, .otras = true},
        Caso{.nombre = "FollowUpWithNoBoxWritesThreeEmptyEntries", .modo = "PR", .tipo = kSeguimiento, .ventana = Nada,
             .reporte = "MV_PR2S", .agregado = kNoAnuladas + " AND  {V_MV_CPTE.ANTICIPO}= 0 ", .titulo = kTituloPR,
             .otras = true, .subreportes = kTres},
        Caso{.nombre = "FollowUpSummarySetsSwitch116", .modo = "RM", .tipo = kSeguimientoResumido, .ventana = Casillas(1, 0, 0),
             .reporte = "MV_PR2Sc", .agregado = " and {V_MV_CPTE.FINALIZADA} = FALSE " + kSinComodato + kNoAnuladas,
             .titulo = kTituloRM, .adicionales = {"Parametros='Pendientes'", "", ""}, .otras = true,
             .ajustes = Mas116(true), .subreportes = kDos},
        Caso{.nombre = "WorkOrdersSummaryWithoutAmounts", .modo = "OT", .tipo = kResumido,
             .ventana = [](EstadoImpresion& e) { e.sinValor = true; },
             .reporte = "mv_prSinValor", .agregado = kNoAnuladas, .titulo = kTituloOT},
        Caso{.nombre = "GroupedSummaryHeadsBySortField", .modo = "OT", .tipo = kResumido,
             .ventana = [](EstadoImpresion& e) { e.agrupar = true; },
             .reporte = "mv_pr", .agregado = kNoAnuladas, .titulo = kTituloOT, .moneda = "Encabezado = {V_MV_Cpte.Fecha}"},
        Caso{.nombre = "GroupingOnlyInTheSummary", .modo = "OT", .tipo = kEstadistico,
             .ventana = [](EstadoImpresion& e) { e.agrupar = true; },
             .reporte = "mv_pr3", .agregado = kNoAnuladas, .titulo = kTituloOT},
        Caso{.nombre = "WorkOrderAnalysis", .modo = "OT", .tipo = kAnalisisOrdenes, .ventana = Nada,
             .reporte = "mv_otAnalisis", .agregado = kNoAnuladas, .titulo = kTituloOT},
        Caso{.nombre = "Maintenance", .modo = "OT", .tipo = kMantenimientos, .ventana = Nada,
             .reporte = "MV_PRMANT", .agregado = kNoAnuladas, .titulo = kTituloOT, .ajustes = Mas116(false)},
        Caso{.nombre = "BalancesByReason", .modo = "PR", .tipo = kSaldosMotivo, .ventana = Nada,
             .reporte = "MV_PRSaldosMtvo", .agregado = kNoAnuladas + " AND  {V_MV_CPTE.ANTICIPO}= 0 ", .titulo = kTituloPR},
        Caso{.nombre = "BalancesBySeller", .modo = "PR", .tipo = kSaldosVendedor, .ventana = Nada,
             .reporte = "MV_PRSaldosVdor", .agregado = kNoAnuladas + " AND  {V_MV_CPTE.ANTICIPO}= 0 ", .titulo = kTituloPR},
        Caso{.nombre = "TaskDetailOpenTasks", .modo = "OT", .tipo = kDetalleTareas, .ventana = Casillas(1, 0, 0),
             .reporte = "RP_MV_Tareas",
             .agregado = " and ( {V_MV_CPTE.FINALIZADA} = FALSE OR ISNULL({V_MV_Cpte.FECHAFINALIZACION}) )" + kNoAnuladas +
                         " and isnull({V_MV_CpteTareas.FechaRealFin})",
             .titulo = kTituloOT},
        Caso{.nombre = "TaskDetailFinishedTasks", .modo = "OT", .tipo = kDetalleTareas, .ventana = Casillas(0, 1, 0),
             .reporte = "RP_MV_Tareas",
             .agregado = " and ( {V_MV_CPTE.FINALIZADA} = TRUE OR NOT ISNULL({V_MV_Cpte.FECHAFINALIZACION})  )" + kNoAnuladas +
                         " and not isnull({V_MV_CpteTareas.FechaRealFin})",
             .titulo = kTituloOT},
        Caso{.nombre = "TaskDetailEveryTask", .modo = "OT", .tipo = kDetalleTareas, .ventana = Casillas(1, 1, 0),
             .reporte = "RP_MV_Tareas", .agregado = kNoAnuladas, .titulo = kTituloOT},
        Caso{.nombre = "NoKindPrintsNothing", .modo = "OT", .tipo = -1, .ventana = Nada,
             .reporte = "", .via = ViaImpresion::Ninguna, .agregado = kNoAnuladas, .titulo = kTituloOT}),
    [](const ::testing::TestParamInfo<Caso>& caso) { return std::string(caso.param.nombre); });

// Consolidated delivery notes pick the report by the boxes: pending alone gives MV_PRConsPen,
// finished alone MV_PRConsFac, and both MV_PRCons. Ticking annulled with pending also leads to
// MV_PRCons. By account, no box gives MV_PRConsCta and pending alone again gives MV_PRConsPen.
// Every case sets switch 116 off.
INSTANTIATE_TEST_SUITE_P(
    Consolidated, Etapa2,
    ::testing::Values(
        Caso{.nombre = "PendingOnly", .modo = "RM", .tipo = kConsolidadoArticulos, .ventana = Casillas(1, 0, 0),
             .reporte = "MV_PRConsPen", .agregado = " and {V_MV_CPTE.FINALIZADA} = FALSE " + kSinComodato + kNoAnuladas,
             .titulo = kTituloRM, .ajustes = Mas116(false)},
        Caso{.nombre = "FinishedOnly", .modo = "RM", .tipo = kConsolidadoArticulos, .ventana = Casillas(0, 1, 0),
             .reporte = "MV_PRConsFac", .agregado = " and {V_MV_CPTE.FINALIZADA} = TRUE " + kSinComodato + kNoAnuladas,
             .titulo = kTituloRM, .ajustes = Mas116(false)},
        Caso{.nombre = "BothBoxes", .modo = "RM", .tipo = kConsolidadoArticulos, .ventana = Casillas(1, 1, 0),
             .reporte = "MV_PRCons", .agregado = kSinComodato + kNoAnuladas, .titulo = kTituloRM, .ajustes = Mas116(false)},
        Caso{.nombre = "PendingAndAnnulled", .modo = "RM", .tipo = kConsolidadoArticulos, .ventana = Casillas(1, 0, 1),
             .reporte = "MV_PRCons",
             .agregado = " and {V_MV_CPTE.FINALIZADA} = FALSE " + kSinComodato + " AND {V_MV_CPTE.Anulada} = TRUE",
             .titulo = kTituloRM, .ajustes = Mas116(false)},
        Caso{.nombre = "ByAccountEveryState", .modo = "RM", .tipo = kConsolidadoCuentaArticulo, .ventana = Nada,
             .reporte = "MV_PRConsCta", .agregado = kSinComodato + kNoAnuladas, .titulo = kTituloRM, .ajustes = Mas116(false)},
        Caso{.nombre = "ByAccountPendingOnly", .modo = "RM", .tipo = kConsolidadoCuentaArticulo, .ventana = Casillas(1, 0, 0),
             .reporte = "MV_PRConsPen", .agregado = " and {V_MV_CPTE.FINALIZADA} = FALSE " + kSinComodato + kNoAnuladas,
             .titulo = kTituloRM, .ajustes = Mas116(false)}),
    [](const ::testing::TestParamInfo<Caso>& caso) { return std::string(caso.param.nombre); });

// List entries are read up to their separator. Each visible unit adds its code to one OR group in
// parentheses, and a hidden list adds nothing even when it holds entries.
INSTANTIATE_TEST_SUITE_P(
    ListsAndCurrency, Etapa2,
    ::testing::Values(
        Caso{.nombre = "TwoOriginUnits", .modo = "OT", .tipo = kEstadistico,
             .ventana = [](EstadoImpresion& e) {
                 e.unidadesVisibles = true;
                 // Two entries give '0001' and '0003' joined by OR.
                 e.unidades = {"0001    -    CENTRO", "0003    -    SUR"};
             },
             .reporte = "mv_pr3",
             .agregado = kNoAnuladas + " AND ({V_MV_CPTE.UNEGOCIO} = '0001'  OR {V_MV_CPTE.UNEGOCIO} = '0003' ) ",
             .titulo = kTituloOT},
        Caso{.nombre = "UnitsOfAHiddenListAddNothing", .modo = "OT", .tipo = kEstadistico,
             .ventana = [](EstadoImpresion& e) { e.unidades = {"0001    -    CENTRO"}; },
             .reporte = "mv_pr3", .agregado = kNoAnuladas, .titulo = kTituloOT},
        Caso{.nombre = "VoucherStatesOfTheAnalysis", .modo = "OT", .tipo = kAnalisisOrdenes,
             .ventana = [](EstadoImpresion& e) {
                 e.estadosVisibles = true;
                 // The state's code keeps its leading spaces, '   2', in the clause on the last
                 // state view.
                 e.estados = {"   2    -    EN PROCESO"};
             },
             .reporte = "mv_otAnalisis",
             .agregado = kNoAnuladas + " AND ({vt_ultimo_estado_ot.idestado} = '   2' ) ", .titulo = kTituloOT},
        Caso{.nombre = "DestinationUnitFitted", .modo = "OT", .tipo = kEstadistico,
             .ventana = [](EstadoImpresion& e) {
                 e.destinoVisible = true;
                 // The destination is trimmed and right-aligned to four characters: " 2 " becomes
                 // '   2'.
                 e.unidadDestino = " 2 ";
             },
             .reporte = "mv_pr3", .agregado = kNoAnuladas + " AND {V_MV_CPTE.UNEGOCIO_DESTINO}='   2'", .titulo = kTituloOT},
        Caso{.nombre = "DestinationUnitQuotedAsData", .modo = "OT", .tipo = kEstadistico,
             .ventana = [](EstadoImpresion& e) {
                 e.destinoVisible = true;
                 // Quotes typed into the destination are doubled, so the whole text stays one
                 // quoted value.
                 e.unidadDestino = "1' OR '1'='1";
             },
             .reporte = "mv_pr3", .agregado = kNoAnuladas + " AND {V_MV_CPTE.UNEGOCIO_DESTINO}='1'' OR ''1''=''1'",
             .titulo = kTituloOT},
        Caso{.nombre = "BlankDestinationAddsNothing", .modo = "OT", .tipo = kEstadistico,
             .ventana = [](EstadoImpresion& e) {
                 e.destinoVisible = true;
                 // Only spaces: after trimming nothing is left, and no clause is added.
                 e.unidadDestino = "  ";
             },
             .reporte = "mv_pr3", .agregado = kNoAnuladas, .titulo = kTituloOT},
        Caso{.nombre = "SecondCurrency", .modo = "PR", .tipo = kEstadistico,
             .ventana = [](EstadoImpresion& e) {
                 // The currency entry is the list index plus one, so index 1 gives '2' and an
                 // index left unset gives '0'. With one currency the entry stays '1' whatever the
                 // index.
                 e.usaMultiplesMonedas = true;
                 e.indiceMoneda = 1;
             },
             .reporte = "mv_pr3", .agregado = kNoAnuladas + " AND  {V_MV_CPTE.ANTICIPO}= 0 ", .titulo = kTituloPR,
             .moneda = "ENQUEMONEDA = '2'"},
        Caso{.nombre = "CurrencyListNotFilled", .modo = "OT", .tipo = kEstadistico,
             .ventana = [](EstadoImpresion& e) { e.usaMultiplesMonedas = true; },
             .reporte = "mv_pr3", .agregado = kNoAnuladas, .titulo = kTituloOT, .moneda = "ENQUEMONEDA = '0'"},
        Caso{.nombre = "OneCurrencyIgnoresTheList", .modo = "OT", .tipo = kEstadistico,
             .ventana = [](EstadoImpresion& e) { e.indiceMoneda = 3; },
             .reporte = "mv_pr3", .agregado = kNoAnuladas, .titulo = kTituloOT}),
    [](const ::testing::TestParamInfo<Caso>& caso) { return std::string(caso.param.nombre); });

// The gap report replaces every clause with this workstation's rows of the work table, and sorts
// by the lines' text.
INSTANTIATE_TEST_SUITE_P(
    GapControl, Etapa2,
    ::testing::Values(
        Caso{.nombre = "OnlyThisWorkstationsRows", .modo = "RM", .tipo = kControlHuecos, .ventana = Casillas(1, 0, 0),
             .reporte = "mv_pr4", .via = ViaImpresion::Componente, .agregado = "{AUX_MAYORES.Usuario} = 'PC1|OPERADOR'",
             .titulo = kTituloRM},
        Caso{.nombre = "GroupingLeavesTheCurrency", .modo = "RM", .tipo = kControlHuecos,
             .ventana = [](EstadoImpresion& e) { e.agrupar = true; },
             .reporte = "mv_pr4", .via = ViaImpresion::Componente, .agregado = "{AUX_MAYORES.Usuario} = 'PC1|OPERADOR'",
             .titulo = kTituloRM}),
    [](const ::testing::TestParamInfo<Caso>& caso) { return std::string(caso.param.nombre); });
// clang-format on

TEST(Etapa2Huecos, SortsByTheLineTextAndKeepsTheWorkstationQuoted)
{
    EstadoImpresion e;
    e.tcoReporte = QStringLiteral("RM");
    e.tipo = kControlHuecos;
    // A quote in the workstation is doubled in the clause, giving 'PC''1|X'.
    e.puesto = QStringLiteral("PC'1|X");
    // Stage one is given sort option 2, yet the gap plan sorts only by the line text, ascending,
    // with no second sort.
    const PlanImpresion p = ImprimirSeleccionEtapa2(Etapa1(QStringLiteral("RM"), kControlHuecos, 2), e);
    EXPECT_EQ(p.Orden[0], QStringLiteral("+{AUX_MAYORES.NroComprobanteBancario}"));
    EXPECT_TRUE(p.Orden[1].isEmpty());
    EXPECT_EQ(p.Formula, QStringLiteral("{AUX_MAYORES.Usuario} = 'PC''1|X'"));
}

// Whatever the window shows, the report engine reads the selection and every formula the stage
// hands it.
TEST(Etapa2Motor, EveryPlanParses)
{
    // Covers every mode of the table, every kind from -1 (none) to the last, and each of the eight
    // combinations of three bits.
    for (const char* modo : {"OT", "RM", "NP", "OPG", "PR", "PRC"}) {
        for (int tipo = -1; tipo < kTiposReporte; ++tipo) {
            for (int casillas = 0; casillas < 8; ++casillas) {
                SCOPED_TRACE(std::string(modo) + " " + std::to_string(tipo) + " " + std::to_string(casillas));
                EstadoImpresion e;
                e.tcoReporte = QLatin1String(modo);
                e.tipo = tipo;
                // The three bits set the boxes and three switches at once. For example, 5 (binary
                // 101) ticks pending and annulled, sets on loan and grouping, and leaves returned
                // off.
                e.casillas = {casillas & 1, (casillas >> 1) & 1, (casillas >> 2) & 1};
                e.enComodato = casillas & 1;
                e.devComodato = casillas & 2;
                e.agrupar = casillas & 4;
                e.usaMultiplesMonedas = true;
                // The currency index runs from -1 to 6, past the ends of any list, and the sort
                // option runs from 0 to 4.
                e.indiceMoneda = casillas - 1;
                e.unidadesVisibles = e.estadosVisibles = e.destinoVisible = true;
                e.unidades = {QStringLiteral("   1    -    CENTRO"), QStringLiteral("   2    -    NORTE")};
                e.estados = {QStringLiteral("   3    -    TERMINADA")};
                e.unidadDestino = QStringLiteral("2");
                e.formulaEstados = QStringLiteral("ESTADOS = 'Pendiente,Anulada'");
                e.puesto = QStringLiteral("PC1|OPERADOR");
                const PlanImpresion p =
                    ImprimirSeleccionEtapa2(Etapa1(QLatin1String(modo), tipo, casillas % 5), e);
                // The selection must parse as a formula; a failure prints the formula and the
                // parser's error.
                const report::FormulaResult f = report::ParseFormula(p.Formula);
                EXPECT_TRUE(f.ok()) << p.Formula.toStdString() << ": " << f.error.toStdString();
                // Entries and additional formulas are checked together, and empty ones are skipped
                // because unused slots hold empty strings.
                QStringList formulas = p.formulas;
                formulas << QStringList(p.FormulasAdicionales.begin(), p.FormulasAdicionales.end());
                for (const QString& texto : formulas) {
                    if (texto.isEmpty()) continue;
                    // Each non-empty entry must parse as an assignment of a value to a name, as in
                    // Nombreempresa = 'ACME'.
                    const report::FormulaAssignment a = report::ParseAssignment(texto);
                    EXPECT_TRUE(a.error.isEmpty()) << texto.toStdString() << ": " << a.error.toStdString();
                }
            }
        }
    }
}

}  // namespace
