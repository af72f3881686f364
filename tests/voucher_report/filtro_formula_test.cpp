// The filter-row builder as tables of rows -> formula text or refusal: text, LIKE, date and
// number rows, the joining words, the first bad row ending the call, and every typed value
// reaching the formula as data (quotes doubled, dates and numbers read before they are written).

#include <gtest/gtest.h>

#include <vector>

#include <QChar>

#include "platform/report/formula.h"
#include "voucher_report/filtro_formula.h"

using namespace voucher_report;

namespace {

// Runs the filter-row builder against a table of cases and checks each one's formula or refusal
// message. Fila fills one FiltroFormula, Caso pairs rows with the expected outcome, and the
// parameterized test calls FormulaSeleccionFiltros with both outputs preset to marker text. The
// marker left in place shows which output the builder did not touch. Every successful formula is
// then parsed by report::ParseFormula, so the builder's text must also be valid for the report
// engine. Two separate tests cover a call without a message holder and check the parse tree for a
// bound that contains typed quotes.
const QString kCuenta = QStringLiteral("{V_MV_CPTE.Cuenta}");
// Date rows are read day first and written as Date(year,month,day) with two-digit month and day.
// So "5/3/2024" and "05/03/2024" both become Date(2024,03,05), and being equal they pass the order
// check.
const QString kFecha = QStringLiteral("{V_MV_CPTE.Fecha}");
// Number rows use this field, and the expected text depends on the row's Tipo. With Tipo 5 the
// field is wrapped in tonumber(). With Tipo 2, 4, 6 and 20 it is compared bare. Numbers are
// written as read: "1,5" becomes 1.5, "007" becomes 7 and "-0" becomes 0.
const QString kSucursal = QStringLiteral("{V_MV_CPTE.SUCURSALCUENTA}");

// Builds one row with the two bounds as typed. With sinRecorte left true the field is written
// bare. Passing false wraps it in TrimLeft(TrimRight(...)), as TextTrimmed expects. An empty
// operador leaves the cases joining counted rows with AND.
FiltroFormula Fila(const QString& campo, const QString& desde, const QString& hasta, qint16 tipo,
                   bool sinRecorte = true, const QString& operador = QString())
{
    FiltroFormula f;
    f.Campo = campo;
    f.Desde = desde;
    f.Hasta = hasta;
    f.Tipo = tipo;
    f.SinRecorte = sinRecorte;
    f.Operador = operador;
    return f;
}

// One table entry. nombre becomes the gtest test name through the lambda at the end of the
// instantiation, so each must be unique and made of identifier characters.
struct Caso {
    const char* nombre;
    std::vector<FiltroFormula> filas;
    QString formula;  // expected on success
    QString mensaje;  // expected refusal; empty on success
};

// Holds no state of its own; each test reads everything it needs from its Caso.
class FormulaSeleccionFiltrosTest : public ::testing::TestWithParam<Caso> {};

TEST_P(FormulaSeleccionFiltrosTest, BuildsOrRefuses)
{
    // Refers to the parameter owned by the gtest framework, which stays valid for the whole test
    // body.
    const Caso& c = GetParam();
    // Marker that no builder output matches, so a refusal can be shown to leave the caller's
    // formula exactly as it was.
    QString formula = QStringLiteral("anterior");
    // Marker for the message. A success must leave it unchanged, which means the builder writes
    // the message only when it refuses.
    QString mensaje = QStringLiteral("sin tocar");
    // Passes the message holder by pointer. The standalone test further down leaves it out to
    // cover the no-holder path.
    voucher_report::ModGlobal::FormulaSeleccionFiltros(c.filas, formula, &mensaje);
    // An empty expected message selects the success branch. NoRowWithABound takes it with an empty
    // expected formula: a set of rows with no bounds must overwrite "anterior" with empty text and
    // not refuse. That case also needs ParseFormula to accept the empty formula.
    if (c.mensaje.isEmpty()) {
        // QString comparison is by content, so a QString() expectation matches an empty result.
        EXPECT_EQ(formula, c.formula);
        // Checks that success does not write the message holder at all, not even to clear it.
        EXPECT_EQ(mensaje, QStringLiteral("sin tocar"));
        // What the builder writes is what the report engine reads.
        EXPECT_TRUE(report::ParseFormula(formula).ok()) << report::ParseFormula(formula).error.toStdString();
    } else {
        // Only the first bad row's message is expected. StopsAtTheFirstBadRow shows that a later
        // row with "x" as a date is never reached.
        EXPECT_EQ(mensaje, c.mensaje);
        // A refusal writes no partial formula. The text built from earlier good rows is discarded
        // and the caller keeps its old value.
        EXPECT_EQ(formula, QStringLiteral("anterior"));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Filas, FormulaSeleccionFiltrosTest,
    ::testing::Values(
        Caso{"NoRowWithABound", {Fila(kCuenta, {}, {}, 129), Fila(kFecha, QStringLiteral("  "), {}, 7)}, QString(), {}},
        Caso{"TextTrimmed", {Fila(kCuenta, QStringLiteral("A"), QStringLiteral("M"), 129, false)},
             QStringLiteral("TrimLeft(TrimRight({V_MV_CPTE.Cuenta})) >= 'A'  AND TrimLeft(TrimRight({V_MV_CPTE.Cuenta})) <= 'M' "), {}},
        Caso{"TextBare", {Fila(kCuenta, QStringLiteral("A"), QStringLiteral("M"), 129)},
             QStringLiteral("{V_MV_CPTE.Cuenta} >= 'A'  AND {V_MV_CPTE.Cuenta} <= 'M' "), {}},
        Caso{"LowerPattern", {Fila(kCuenta, QStringLiteral("AB*"), {}, 129)},
             QStringLiteral(" ({V_MV_CPTE.Cuenta} LIKE 'AB*' )"), {}},
        Caso{"TwoPatterns", {Fila(kCuenta, QStringLiteral("A*"), QStringLiteral("B*"), 129)},
             QStringLiteral(" ({V_MV_CPTE.Cuenta} LIKE 'A*'  OR {V_MV_CPTE.Cuenta} LIKE 'B*' )"), {}},
        Caso{"BoundThenPattern", {Fila(kCuenta, QStringLiteral("A"), QStringLiteral("M*"), 129)},
             QStringLiteral("{V_MV_CPTE.Cuenta} >= 'A'  AND {V_MV_CPTE.Cuenta} LIKE 'M*' "), {}},
        Caso{"UpperPatternAlone", {Fila(kCuenta, {}, QStringLiteral("M*"), 129)},
             QStringLiteral("{V_MV_CPTE.Cuenta} LIKE 'M*' "), {}},
        Caso{"Double", {Fila(kSucursal, QStringLiteral("10"), QStringLiteral("20"), 5)},
             QStringLiteral("tonumber({V_MV_CPTE.SUCURSALCUENTA}) >= 10  AND tonumber({V_MV_CPTE.SUCURSALCUENTA}) <= 20 "), {}},
        Caso{"DoubleWithDecimalComma", {Fila(kSucursal, QStringLiteral("1,5"), {}, 5)},
             QStringLiteral("tonumber({V_MV_CPTE.SUCURSALCUENTA}) >= 1.5 "), {}},
        Caso{"SmallIntLowerAlone", {Fila(kSucursal, QStringLiteral("5"), {}, 2)},
             QStringLiteral("{V_MV_CPTE.SUCURSALCUENTA} >= 5 "), {}},
        Caso{"IntegerPatternIsQuoted", {Fila(kSucursal, QStringLiteral("1*"), {}, 20)},
             QStringLiteral(" ({V_MV_CPTE.SUCURSALCUENTA} LIKE '1*' )"), {}},
        Caso{"Dates", {Fila(kFecha, QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"), 7)},
             QStringLiteral("{V_MV_CPTE.Fecha} >= Date(2024,01,01)  AND {V_MV_CPTE.Fecha} <= Date(2024,12,31) "), {}},
        Caso{"EqualDatesPass", {Fila(kFecha, QStringLiteral("05/03/2024"), QStringLiteral("5/3/2024"), 7)},
             QStringLiteral("{V_MV_CPTE.Fecha} >= Date(2024,03,05)  AND {V_MV_CPTE.Fecha} <= Date(2024,03,05) "), {}},
        Caso{"DateWithNulsAndBlanks", {Fila(kFecha, QStringLiteral(" 01/02/2024") + QChar(0), {}, 7)},
             QStringLiteral("{V_MV_CPTE.Fecha} >= Date(2024,02,01) "), {}},
        Caso{"SecondRowJoinedByItsOwnWord",
             {Fila(kCuenta, QStringLiteral("A"), {}, 129), Fila(kSucursal, QStringLiteral("3"), {}, 2, true, QStringLiteral(" or "))},
             QStringLiteral("{V_MV_CPTE.Cuenta} >= 'A'  or {V_MV_CPTE.SUCURSALCUENTA} >= 3 "), {}},
        Caso{"FirstCountedRowsWordIsNotUsed",
             {Fila(kCuenta, {}, {}, 129, true, QStringLiteral("OR")), Fila(kCuenta, QStringLiteral("A"), {}, 129, true, QStringLiteral("Or")),
              Fila(kSucursal, QStringLiteral("3"), {}, 2)},
             QStringLiteral("{V_MV_CPTE.Cuenta} >= 'A'  AND {V_MV_CPTE.SUCURSALCUENTA} >= 3 "), {}},
        Caso{"TextEqualWithoutCase", {Fila(kCuenta, QStringLiteral("a"), QStringLiteral("A"), 129)},
             QStringLiteral("{V_MV_CPTE.Cuenta} >= 'a'  AND {V_MV_CPTE.Cuenta} <= 'A' "), {}},
        // Refusals.
        Caso{"WrongWordEvenOnAnEmptyRow",
             {Fila(kCuenta, QStringLiteral("A"), {}, 129), Fila(kCuenta, {}, {}, 129, true, QStringLiteral("XOR"))},
             {}, QStringLiteral("Operador logico incorrecto")},
        Caso{"TextOutOfOrder", {Fila(kCuenta, QStringLiteral("M"), QStringLiteral("A"), 129)},
             {}, QStringLiteral("Desde Mayor que Hasta, Campo : {V_MV_CPTE.Cuenta}")},
        Caso{"DatesOutOfOrder", {Fila(kFecha, QStringLiteral("31/12/2024"), QStringLiteral("01/01/2024"), 7)},
             {}, QStringLiteral("Fecha Desde Mayor que Hasta , Campo : {V_MV_CPTE.Fecha}")},
        Caso{"UpperNotADate", {Fila(kFecha, QStringLiteral("01/01/2024"), QStringLiteral("99/99/9999"), 7)},
             {}, QStringLiteral("Fecha Desde Incorrecta , Campo : {V_MV_CPTE.Fecha}")},
        Caso{"UpperAloneNotADate", {Fila(kFecha, {}, QStringLiteral("32/01/2024"), 7)},
             {}, QStringLiteral("Fecha Desde Incorrecta , Campo : {V_MV_CPTE.Fecha}")},
        Caso{"NumbersOutOfOrder", {Fila(kSucursal, QStringLiteral("20"), QStringLiteral("10"), 6)},
             {}, QStringLiteral("Desde Mayor que Hasta, Campo : {V_MV_CPTE.SUCURSALCUENTA}")},
        Caso{"DoublesOutOfOrder", {Fila(kSucursal, QStringLiteral("2,5"), QStringLiteral("2.4"), 5)},
             {}, QStringLiteral("Desde Mayor que Hasta, Campo : {V_MV_CPTE.SUCURSALCUENTA}")},
        Caso{"StopsAtTheFirstBadRow",
             {Fila(kCuenta, QStringLiteral("M"), QStringLiteral("A"), 129), Fila(kFecha, QStringLiteral("x"), {}, 7)},
             {}, QStringLiteral("Desde Mayor que Hasta, Campo : {V_MV_CPTE.Cuenta}")},
        // Mended: what is not a date or a number never reaches the formula as formula text.
        Caso{"LowerAloneNotADate", {Fila(kFecha, QStringLiteral("99/99/9999"), {}, 7)},
             {}, QStringLiteral("Fecha Desde Incorrecta , Campo : {V_MV_CPTE.Fecha}")},
        Caso{"FormulaTextAsADate", {Fila(kFecha, QStringLiteral("01/01/2024) OR TRUE OR (1"), {}, 7)},
             {}, QStringLiteral("Fecha Desde Incorrecta , Campo : {V_MV_CPTE.Fecha}")},
        Caso{"FormulaTextAsANumber", {Fila(kSucursal, QStringLiteral("1 OR TRUE"), {}, 6)},
             {}, QStringLiteral("Valor Numerico Incorrecto , Campo : {V_MV_CPTE.SUCURSALCUENTA}")},
        Caso{"LetterAsADouble", {Fila(kSucursal, {}, QStringLiteral("AB"), 5)},
             {}, QStringLiteral("Valor Numerico Incorrecto , Campo : {V_MV_CPTE.SUCURSALCUENTA}")},
        Caso{"PatternInADouble", {Fila(kSucursal, QStringLiteral("1*"), {}, 5)},
             {}, QStringLiteral("Valor Numerico Incorrecto , Campo : {V_MV_CPTE.SUCURSALCUENTA}")},
        Caso{"DecimalInASmallInt", {Fila(kSucursal, QStringLiteral("1,5"), {}, 2)},
             {}, QStringLiteral("Valor Numerico Incorrecto , Campo : {V_MV_CPTE.SUCURSALCUENTA}")},
        Caso{"SmallIntOutOfRange", {Fila(kSucursal, QStringLiteral("1"), QStringLiteral("40000"), 2)},
             {}, QStringLiteral("Valor Numerico Incorrecto , Campo : {V_MV_CPTE.SUCURSALCUENTA}")},
        Caso{"BigIntInRange", {Fila(kSucursal, QStringLiteral("-40000"), QStringLiteral("40000"), 20)},
             QStringLiteral("{V_MV_CPTE.SUCURSALCUENTA} >= -40000  AND {V_MV_CPTE.SUCURSALCUENTA} <= 40000 "), {}},
        // Mended: a number row writes the number it read, as the engine reads numbers ("+1" in a
        // branch-office row stopped the print with "se esperaba un valor").
        Caso{"SignedCurrency", {Fila(kSucursal, QStringLiteral("+1"), QStringLiteral(" +1 "), 6)},
             QStringLiteral("{V_MV_CPTE.SUCURSALCUENTA} >= 1  AND {V_MV_CPTE.SUCURSALCUENTA} <= 1 "), {}},
        Caso{"LeadingZerosSmallInt", {Fila(kSucursal, QStringLiteral("007"), QStringLiteral("+010"), 2)},
             QStringLiteral("{V_MV_CPTE.SUCURSALCUENTA} >= 7  AND {V_MV_CPTE.SUCURSALCUENTA} <= 10 "), {}},
        Caso{"MinusZeroBigInt", {Fila(kSucursal, QStringLiteral("-0"), QStringLiteral("+40000"), 20)},
             QStringLiteral("{V_MV_CPTE.SUCURSALCUENTA} >= 0  AND {V_MV_CPTE.SUCURSALCUENTA} <= 40000 "), {}},
        Caso{"SingleWithDecimals", {Fila(kSucursal, QStringLiteral("+1,50"), QStringLiteral("2."), 4)},
             QStringLiteral("{V_MV_CPTE.SUCURSALCUENTA} >= 1.5  AND {V_MV_CPTE.SUCURSALCUENTA} <= 2 "), {}},
        Caso{"DoubleWholeAndNegative", {Fila(kSucursal, QStringLiteral("-,5"), QStringLiteral("+3,0"), 5)},
             QStringLiteral("tonumber({V_MV_CPTE.SUCURSALCUENTA}) >= -0.5  AND tonumber({V_MV_CPTE.SUCURSALCUENTA}) <= 3 "), {}},
        Caso{"SignedLowerAlone", {Fila(kSucursal, QStringLiteral("+1"), {}, 6)},
             QStringLiteral("{V_MV_CPTE.SUCURSALCUENTA} >= 1 "), {}},
        Caso{"TwoSigns", {Fila(kSucursal, QStringLiteral("+-1"), {}, 6)},
             {}, QStringLiteral("Valor Numerico Incorrecto , Campo : {V_MV_CPTE.SUCURSALCUENTA}")},
        Caso{"SignAlone", {Fila(kSucursal, {}, QStringLiteral("+"), 2)},
             {}, QStringLiteral("Valor Numerico Incorrecto , Campo : {V_MV_CPTE.SUCURSALCUENTA}")},
        Caso{"SignedOutOfRange", {Fila(kSucursal, QStringLiteral("+32768"), {}, 6)},
             {}, QStringLiteral("Valor Numerico Incorrecto , Campo : {V_MV_CPTE.SUCURSALCUENTA}")},
        // Mended: quotes typed into a text row are data inside its literal.
        Caso{"QuoteInABound", {Fila(kCuenta, QStringLiteral("O'Brien"), QStringLiteral("Z' OR 'A'='A"), 129)},
             QStringLiteral("{V_MV_CPTE.Cuenta} >= 'O''Brien'  AND {V_MV_CPTE.Cuenta} <= 'Z'' OR ''A''=''A' "), {}},
        Caso{"QuoteInAPattern", {Fila(kCuenta, QStringLiteral("D'A*"), {}, 129)},
             QStringLiteral(" ({V_MV_CPTE.Cuenta} LIKE 'D''A*' )"), {}}),
    [](const ::testing::TestParamInfo<Caso>& caso) { return std::string(caso.param.nombre); });
// clang-format on

TEST(FormulaSeleccionFiltros, WithoutAMessageHolderTheFormulaStaysAsItWas)
{
    // Preset text that a refusal must leave in place.
    QString formula = QStringLiteral("antes");
    // The same out-of-order text bounds as TextOutOfOrder, "M" above "A", so the builder refuses.
    const std::vector<FiltroFormula> filas = {Fila(kCuenta, QStringLiteral("M"), QStringLiteral("A"), 129)};
    // Called without a message pointer. The refusal then still leaves the formula unchanged, and
    // the call must not fail for lack of a holder.
    voucher_report::ModGlobal::FormulaSeleccionFiltros(filas, formula);
    // The caller can tell the refusal only from the formula still holding its old value.
    EXPECT_EQ(formula, QStringLiteral("antes"));
}

// The engine reads a typed quote back as the text that was typed, not as formula syntax.
TEST(FormulaSeleccionFiltros, ATypedQuoteStaysOneTextForTheEngine)
{
    // Starts empty, so a parse failure points at the builder's text and not at leftover content.
    QString formula;
    // Both bounds hold the same quote-laden text. Equal bounds pass the order check, and Tipo 129
    // sends the row down the text path that doubles each quote.
    const std::vector<FiltroFormula> filas = {
        Fila(kCuenta, QStringLiteral("Z' OR 'A'='A"), QStringLiteral("Z' OR 'A'='A"), 129)};
    voucher_report::ModGlobal::FormulaSeleccionFiltros(filas, formula);
    // Parses what the builder wrote, the same call the table test uses.
    const report::FormulaResult r = report::ParseFormula(formula);
    // ASSERT stops the test here on failure, so r.expr is only read after a successful parse.
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    // The two bound comparisons must form one And at the top. If the typed OR had become syntax,
    // the tree would not reduce to this single And of comparisons.
    ASSERT_EQ(r.expr->kind, report::Expr::Kind::And);
    // Walks both comparisons, the lower bound first and then the upper.
    for (const auto& comparacion : r.expr->args) {
        // Each child must be a bare comparison, with no OR nested inside the literal's position.
        ASSERT_EQ(comparacion->kind, report::Expr::Kind::Compare);
        // args[1] holds the comparison's right-hand side. Its value must be the typed text with
        // single quotes restored, which shows that the doubled quotes were read back as data.
        EXPECT_EQ(comparacion->args[1]->value.toString(), QStringLiteral("Z' OR 'A'='A"));
    }
}

}  // namespace
