// The first stage of the voucher report's print as tables of window values -> formula texts:
// the selection formula, the sort field, the company formulas and the heading formula.

#include <gtest/gtest.h>

#include <map>

#include "support/demo_db_test.h"
#include "voucher_report/modos_reporte.h"
#include "voucher_report/seleccion_reporte.h"

using namespace voucher_report;

namespace {

using Campos = std::map<QString, QString>;

// Tests ImprimirSeleccionEtapa1, which turns a ValoresVentana into a SeleccionReporte. The input
// holds the report mode, a field lookup by name, the report kind, the sort option, deposits,
// company data and currency; the output holds the selection formula, an error message, the sort
// field and list, the company and address formulas and the heading formula. Ventana builds the
// window values from a map. Its lookup ignores case and returns an empty text for any name the map
// lacks, so each case lists only the fields it fills. The parameterised cases check the formula
// and message together, and the other tests check the sort, heading and company outputs. The last
// test reads the company from the small demo database through LeerDatosEmpresa before the call.
ValoresVentana Ventana(const QString& modo, const Campos& campos, int tipo = kResumido, int orden = 0)
{
    ValoresVentana v;
    v.tcoReporte = modo;
    // The map is captured by value, so the lookup stays valid after the caller's map is gone.
    v.campo = [campos](const QString& nombre) {
        for (const auto& [k, valor] : campos)
            if (k.compare(nombre, Qt::CaseInsensitive) == 0) return valor;
        // An unknown name reads as an empty box, which adds no condition.
        return QString();
    };
    v.tipo = tipo;
    v.orden = orden;
    return v;
}

// nombre becomes the gtest name of the case. formula is the whole expected selection, and mensaje
// is the expected error text, empty when the values are accepted.
struct CasoFormula {
    const char* nombre;
    QString modo;
    Campos campos;
    int tipo;
    QStringList depositos;
    QString formula;
    QString mensaje;
};

// The cases show the rules. The mode is upper-cased, and "prc" selects PR. Codes are right-aligned
// to four characters, so "1" becomes "   1". Dates given as dd/mm/yyyy become Date(yyyy,mm,dd).
// The branch office is compared as an unquoted number, so "+1" and "01" both give 1. Quotes inside
// values are doubled.
class FormulaEtapa1 : public ::testing::TestWithParam<CasoFormula> {};

// Worked example of the article padding: the article is right-aligned to 25 characters before its
// quotes are doubled. "A1" gets 23 blanks; the 14-character injected text gets 11 blanks, and its
// quotes double afterwards.
TEST_P(FormulaEtapa1, SelectionFormula)
{
    const CasoFormula& c = GetParam();
    ValoresVentana v = Ventana(c.modo, c.campos, c.tipo);
    // Deposits are set separately, since Ventana does not take them.
    v.depositos = c.depositos;
    const SeleccionReporte s = ImprimirSeleccionEtapa1(v);
    // When a bound is rejected (out of order, a bad date, a non-number), the message names the
    // field, and that field's condition is left out of the formula, as the cases show.
    EXPECT_EQ(s.Formula, c.formula);
    EXPECT_EQ(s.Mensaje, c.mensaje);
}

// Every formula starts with a blank before the type condition.
const QString kOT = QStringLiteral(" {V_MV_CPTE.TC} = 'OT'");
// Bounds are trimmed, so " C0009 " gives 'C0009', and conditions are joined with two blanks
// between them. Depending on the kind, some boxes are ignored: categories count only in the
// summary, deposits and the article only for the consolidated kinds, and gap control keeps only
// the date.
const QString kCuentas =
    QStringLiteral(" AND {V_MV_CPTE.Cuenta} >= 'C0001'  AND {V_MV_CPTE.Cuenta} <= 'C0009' ");

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Ventana, FormulaEtapa1,
    ::testing::Values(
        CasoFormula{"EmptyWorkOrders", QStringLiteral("OT"), {}, kResumido, {}, kOT, {}},
        CasoFormula{"ModeInLowerCase", QStringLiteral("ot"), {}, kResumido, {}, kOT, {}},
        CasoFormula{"QuotesByCostAreQuotes", QStringLiteral("prc"), {}, kResumido, {},
                    QStringLiteral(" {V_MV_CPTE.TC} = 'PR'"), {}},
        CasoFormula{"AccountRange", QStringLiteral("OT"),
                    {{QStringLiteral("Cliente_desde"), QStringLiteral("C0001")}, {QStringLiteral("Cliente_Hasta"), QStringLiteral(" C0009 ")}},
                    kDetallado, {}, kOT + kCuentas, {}},
        CasoFormula{"ZoneOfTheSummary", QStringLiteral("RM"), {{QStringLiteral("Zona"), QStringLiteral("NORTE")}}, kResumido, {},
                    QStringLiteral(" {V_MV_CPTE.TC} = 'RM' AND {V_MV_CPTE.Localidad} >= 'NORTE'  AND {V_MV_CPTE.Localidad} <= 'NORTE' "), {}},
        CasoFormula{"ZoneOfOtherKinds", QStringLiteral("RM"), {{QStringLiteral("Zona"), QStringLiteral("NORTE")}}, kDetallado, {},
                    QStringLiteral(" {V_MV_CPTE.TC} = 'RM' AND {Ma_cuentasadic.zona} >= 'NORTE'  AND {Ma_cuentasadic.zona} <= 'NORTE' "), {}},
        CasoFormula{"VoucherNumbersJoined", QStringLiteral("NP"),
                    {{QStringLiteral("Sucursal_desde"), QStringLiteral("0001")}, {QStringLiteral("Nro_desde"), QStringLiteral("00000005")},
                     {QStringLiteral("Letra_Desde"), QStringLiteral("X")}},
                    kEstadistico, {}, QStringLiteral(" {V_MV_CPTE.TC} = 'NP' AND {V_MV_CPTE.IdComprobante} >= '000100000005X' "), {}},
        CasoFormula{"CodesFittedToFour", QStringLiteral("OT"),
                    {{QStringLiteral("Tecnico_desde"), QStringLiteral("1")}, {QStringLiteral("Vdor_hasta"), QStringLiteral("12")},
                     {QStringLiteral("Rubro_desde"), QStringLiteral("2")}},
                    kResumido, {},
                    kOT + QStringLiteral(" AND {V_MV_CPTE.IdTecnico} >= '   1'  AND {V_MV_CPTE.IDVENDEDOR} <= '  12'  AND {V_MA_ARTICULOS.IDRUBRO} >= '   2' "), {}},
        CasoFormula{"CategoriesOnlyInTheSummary", QStringLiteral("OT"), {{QStringLiteral("Rubro_desde"), QStringLiteral("2")}},
                    kDetallado, {}, kOT, {}},
        CasoFormula{"TasksOfTheTaskDetail", QStringLiteral("OT"),
                    {{QStringLiteral("Vto_desde"), QStringLiteral("01/06/2025")}, {QStringLiteral("Tecnico_hasta"), QStringLiteral("2")}},
                    kDetalleTareas, {},
                    kOT + QStringLiteral(" AND {v_mv_cptetareas.FechaEstFin} >= Date(2025,06,01)  AND {v_mv_cptetareas.IdTecnico} <= '   2' "), {}},
        CasoFormula{"DatesOfEveryRow", QStringLiteral("OT"),
                    {{QStringLiteral("Fecha_desde"), QStringLiteral("01/01/2025")}, {QStringLiteral("FhF_Hasta"), QStringLiteral("31/01/2025")},
                     {QStringLiteral("FhI_desde"), QStringLiteral("02/01/2025")}},
                    kResumido, {},
                    kOT + QStringLiteral(" AND {V_MV_CPTE.Fecha} >= Date(2025,01,01)  AND {V_MV_CPTE.FechaFinalizacion} <= Date(2025,01,31)  AND {V_MV_CPTE.FechaEstInicio} >= Date(2025,01,02) "), {}},
        CasoFormula{"TwoDepositsInListOrder", QStringLiteral("NP"), {}, kConsolidadoArticulos,
                    {QStringLiteral("0001"), QStringLiteral("0003")},
                    QStringLiteral(" {V_MV_CPTE.TC} = 'NP' and ({stk_ma_articulos.deposito}='0001' or {stk_ma_articulos.deposito}='0003')"), {}},
        CasoFormula{"OneDepositFitted", QStringLiteral("NP"), {}, kConsolidadoCuentaArticulo, {QStringLiteral("1")},
                    QStringLiteral(" {V_MV_CPTE.TC} = 'NP' and ({stk_ma_articulos.deposito}='   1')"), {}},
        CasoFormula{"DepositsOnlyForTheConsolidated", QStringLiteral("NP"), {}, kResumido, {QStringLiteral("0001")},
                    QStringLiteral(" {V_MV_CPTE.TC} = 'NP'"), {}},
        CasoFormula{"ArticleOfTheConsolidated", QStringLiteral("PR"), {{QStringLiteral("Articulo"), QStringLiteral("A1")}},
                    kConsolidadoArticulos, {},
                    QStringLiteral(" {V_MV_CPTE.TC} = 'PR' and {v_mv_cpteinsumos.idarticulo}= '") + QString(23, u' ') + QStringLiteral("A1'"), {}},
        CasoFormula{"ArticleOfTheSummary", QStringLiteral("PR"), {{QStringLiteral("Articulo"), QStringLiteral("A1")}}, kResumido, {},
                    QStringLiteral(" {V_MV_CPTE.TC} = 'PR' and {v_mv_cpteinsumos.idarticulo}= '") + QString(23, u' ') + QStringLiteral("A1'"), {}},
        CasoFormula{"ArticleIgnoredByOtherKinds", QStringLiteral("PR"), {{QStringLiteral("Articulo"), QStringLiteral("A1")}}, kDetallado, {},
                    QStringLiteral(" {V_MV_CPTE.TC} = 'PR'"), {}},
        CasoFormula{"GapControlEmptiesItsUnusedBoxes", QStringLiteral("RM"),
                    {{QStringLiteral("Cliente_desde"), QStringLiteral("C0001")}, {QStringLiteral("Nro_desde"), QStringLiteral("00000001")},
                     {QStringLiteral("Fecha_desde"), QStringLiteral("01/01/2025")}},
                    kControlHuecos, {}, QStringLiteral(" {V_MV_CPTE.TC} = 'RM' AND {V_MV_CPTE.Fecha} >= Date(2025,01,01) "), {}},
        CasoFormula{"BoundsOutOfOrderLeaveTheTypeAlone", QStringLiteral("OT"),
                    {{QStringLiteral("Cliente_desde"), QStringLiteral("C0009")}, {QStringLiteral("Cliente_Hasta"), QStringLiteral("C0001")}},
                    kResumido, {}, kOT, QStringLiteral("Desde Mayor que Hasta, Campo : {V_MV_CPTE.Cuenta}")},
        // Mended: typed text reaches the formula as data; what is not a date or number is refused.
        CasoFormula{"QuoteInAnAccount", QStringLiteral("OT"), {{QStringLiteral("Cliente_desde"), QStringLiteral("O'Brien")}}, kResumido, {},
                    kOT + QStringLiteral(" AND {V_MV_CPTE.Cuenta} >= 'O''Brien' "), {}},
        CasoFormula{"QuoteInTheArticle", QStringLiteral("PR"), {{QStringLiteral("Articulo"), QStringLiteral("X') or ('1'='1")}}, kResumido, {},
                    QStringLiteral(" {V_MV_CPTE.TC} = 'PR' and {v_mv_cpteinsumos.idarticulo}= '") + QString(11, u' ') + QStringLiteral("X'') or (''1''=''1'"), {}},
        CasoFormula{"QuoteInTheMode", QStringLiteral("X' OR 'A'='A"), {}, kResumido, {},
                    QStringLiteral(" {V_MV_CPTE.TC} = 'X'' OR ''A''=''A'"), {}},
        CasoFormula{"StartDateNotADate", QStringLiteral("OT"), {{QStringLiteral("FhI_desde"), QStringLiteral("99/99/9999")}}, kResumido, {},
                    kOT, QStringLiteral("Fecha Desde Incorrecta , Campo : {V_MV_CPTE.FechaEstInicio}")},
        CasoFormula{"BranchOfficeNotANumber", QStringLiteral("PR"), {{QStringLiteral("Suc_Hasta"), QStringLiteral("1)")}}, kResumido, {},
                    QStringLiteral(" {V_MV_CPTE.TC} = 'PR'"), QStringLiteral("Valor Numerico Incorrecto , Campo : {V_MV_CPTE.SUCURSALCUENTA}")},
        CasoFormula{"BranchOfficeRange", QStringLiteral("PR"),
                    {{QStringLiteral("Suc_Desde"), QStringLiteral("1")}, {QStringLiteral("Suc_Hasta"), QStringLiteral("3")}}, kResumido, {},
                    QStringLiteral(" {V_MV_CPTE.TC} = 'PR' AND {V_MV_CPTE.SUCURSALCUENTA} >= 1  AND {V_MV_CPTE.SUCURSALCUENTA} <= 3 "), {}},
        // Mended: a signed branch office is written as the number it is, which the engine reads.
        CasoFormula{"SignedBranchOffice", QStringLiteral("OT"),
                    {{QStringLiteral("Suc_Desde"), QStringLiteral("+1")}, {QStringLiteral("Suc_Hasta"), QStringLiteral("01")}}, kResumido, {},
                    kOT + QStringLiteral(" AND {V_MV_CPTE.SUCURSALCUENTA} >= 1  AND {V_MV_CPTE.SUCURSALCUENTA} <= 1 "), {}}),
    [](const ::testing::TestParamInfo<CasoFormula>& caso) { return std::string(caso.param.nombre); });
// clang-format on

TEST(SortAndHeadings, SortFieldOfTheFirstChosenOption)
{
    // Option -1 gives no sort field and an empty first entry. Options 0 to 4 each pick one field,
    // which goes into Orden[0] with a leading '+'. Orden[1] stays empty in every case.
    const struct {
        int orden;
        const char* campo;
    } casos[] = {{-1, ""},
                 {0, "{V_MV_Cpte.Fecha}"},
                 {1, "{V_MV_Cpte.IdComprobante}"},
                 {2, "{V_MV_Cpte.Cuenta}"},
                 {3, "{V_MV_Cpte.Fechaestinicio}"},
                 {4, "{V_MV_Cpte.Localidad}"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.orden);
        const SeleccionReporte s =
            ImprimirSeleccionEtapa1(Ventana(QStringLiteral("OT"), {}, kResumido, c.orden));
        EXPECT_EQ(s.CampoOrden, QLatin1String(c.campo));
        EXPECT_EQ(s.Orden[0], c.orden < 0 ? QString() : QLatin1Char('+') + QLatin1String(c.campo));
        EXPECT_TRUE(s.Orden[1].isEmpty());
    }
}

TEST(SortAndHeadings, HeadingShowsTheLastCriterionAndTheCurrency)
{
    // Dates and accounts are both filled, and the heading names only the accounts.
    const Campos fechasYCuentas = {{QStringLiteral("Fecha_desde"), QStringLiteral("01/01/2024")},
                                   {QStringLiteral("Fecha_Hasta"), QStringLiteral("31/12/2024")},
                                   {QStringLiteral("Cliente_desde"), QStringLiteral("C0001")},
                                   {QStringLiteral("Cliente_Hasta"), QStringLiteral("C0009")}};
    // Worked examples of the heading: only the last filled criterion shows, in the order dates,
    // accounts, reason, zone. A lone upper bound prints as "-31/12/2024". The currency follows
    // after two blanks only when several currencies are used and the combo's text is not empty.
    const struct {
        const char* nombre;
        Campos campos;
        const char* moneda;  // the combo's text with several currencies; nullptr: one currency
        QString ordenado;
    } casos[] = {
        {"nothing", {}, nullptr, QStringLiteral("ORDENADO = '   '")},
        {"dates and accounts", fechasYCuentas, nullptr,
         QStringLiteral("ORDENADO = ' Cuentas: C0001-C0009   '")},
        {"upper date alone",
         {{QStringLiteral("Fecha_Hasta"), QStringLiteral("31/12/2024")}},
         nullptr,
         QStringLiteral("ORDENADO = ' Fechas: -31/12/2024   '")},
        {"reason over accounts",
         {{QStringLiteral("Cliente_desde"), QStringLiteral("C1")},
          {QStringLiteral("Motivo_Hasta"), QStringLiteral("3")}},
         nullptr,
         QStringLiteral("ORDENADO = ' Motivo: -3   '")},
        {"zone last",
         {{QStringLiteral("Zona"), QStringLiteral("SUR")},
          {QStringLiteral("Motivo_desde"), QStringLiteral("1")}},
         nullptr,
         QStringLiteral("ORDENADO = ' Zona: SUR   '")},
        {"currency", fechasYCuentas, "PESOS",
         QStringLiteral("ORDENADO = ' Cuentas: C0001-C0009  Moneda: PESOS '")},
        // Several currencies, and a mode whose currency list stays empty: no currency is named.
        {"no currency in the mode", fechasYCuentas, "",
         QStringLiteral("ORDENADO = ' Cuentas: C0001-C0009   '")},
        {"no currency, nothing else", {}, "", QStringLiteral("ORDENADO = '   '")},
        {"quote in the zone",
         {{QStringLiteral("Zona"), QStringLiteral("D'ORSI")}},
         nullptr,
         QStringLiteral("ORDENADO = ' Zona: D''ORSI   '")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        ValoresVentana v = Ventana(QStringLiteral("PR"), c.campos);
        // A null moneda stands for a single currency and reads as an empty text.
        v.usaMultiplesMonedas = c.moneda != nullptr;
        v.moneda = QString::fromLatin1(c.moneda);
        EXPECT_EQ(ImprimirSeleccionEtapa1(v).FormulaOrdenado, c.ordenado);
    }
}

// The name is trimmed and its quote doubled. The address joins the trimmed street and number with
// one blank, so three single blanks give an empty name but an address of one blank.
TEST(SortAndHeadings, CompanyFormulasTrimAndQuoteTheirValues)
{
    ValoresVentana v = Ventana(QStringLiteral("OT"), {});
    v.nombreEmpresa = QStringLiteral(" O'HIGGINS S.A. ");
    v.calle = QStringLiteral("Mitre ");
    v.numero = QStringLiteral(" 12");
    SeleccionReporte s = ImprimirSeleccionEtapa1(v);
    EXPECT_EQ(s.FormulaEmpresa, QStringLiteral("Nombreempresa = 'O''HIGGINS S.A.'"));
    EXPECT_EQ(s.FormulaDireccion, QStringLiteral("Direccion = 'Mitre 12'"));
    // A missing key reads as one blank.
    v.nombreEmpresa = v.calle = v.numero = QStringLiteral(" ");
    s = ImprimirSeleccionEtapa1(v);
    EXPECT_EQ(s.FormulaEmpresa, QStringLiteral("Nombreempresa = ''"));
    EXPECT_EQ(s.FormulaDireccion, QStringLiteral("Direccion = ' '"));
}

// Uses the small demo database, whose configuration holds the company name and address.
class DatosEmpresaTest : public testing_support::SmallDemoDbTest {};

TEST_F(DatosEmpresaTest, CompanyFormulasFromTheConfiguration)
{
    ValoresVentana v = Ventana(QStringLiteral("OT"), {});
    // Fills the company name, street and number from the configuration; without this call the
    // company formulas would carry the empty defaults.
    LeerDatosEmpresa(v);
    const SeleccionReporte s = ImprimirSeleccionEtapa1(v);
    EXPECT_EQ(s.FormulaEmpresa, QStringLiteral("Nombreempresa = 'DISTRIBUIDORA DEMO S.A.'"));
    EXPECT_EQ(s.FormulaDireccion, QStringLiteral("Direccion = 'Av. Belgrano 1250'"));
}

}  // namespace
