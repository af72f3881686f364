// The selection formulas of the letter and the formula language, checked by the rows they select
// on a real database.

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlRecord>

#include "platform/report/formula.h"
#include "platform/report/report_template.h"
#include "report_fixture.h"

using namespace report;
using namespace report_testing;

namespace {

// Fixture shared by the selection tests. It opens one ReportDatabase for the whole suite and
// writes the ledger once. Each test then parses a formula, turns it into SQL against AUX_MAYORES,
// and compares the ids that SQL selects with the expected list.
class SelectionFormula : public ::testing::Test {
protected:
    // Runs once before the suite's tests. The order of the three WriteLedger calls fixes the row
    // ids, and every expected id list below depends on that order.
    static void SetUpTestSuite()
    {
        db = new ReportDatabase();
        // ASSERT in a static void only returns from the setup, so a failed open leaves the ledger
        // unwritten and every later case fails on its ids.
        ASSERT_TRUE(db->ok());
        const QString c = db->cliente();
        // Ids 1-4: this workstation (the receipt and the zero row have a partial balance of 0).
        db->WriteLedger(QLatin1String(kPuesto), c,
                        {{c, "2026-01-15", "FA", "00000101", "2026-02-14", 1000, 0, 1000},
                         {c, "2026-02-01", "RC", "00000033", "2026-02-01", 0, 1000, 0},
                         {c, "2026-03-10", "FA", "00000102", "2026-04-09", 500, 0, 500}},
                        1500, 250);
        // Ids 5-6: another workstation; 7-8: a workstation key holding a quote.
        db->WriteLedger(QLatin1String(kOtroPuesto), c,
                        {{c, "2026-01-20", "FA", "00000900", "2026-02-19", 200, 0, 200}}, 200, 0);
        // A key holding a quote is the data for the quoting cases: 'O''BRIEN|X' and the
        // double-quoted "O'BRIEN|X" must both find ids 7 and 8.
        db->WriteLedger(QStringLiteral("O'BRIEN|X"), c,
                        {{c, "2026-01-21", "ND", "00000901", "2026-02-20", 50, 0, 50}}, 50, 0);
    }
    static void TearDownTestSuite()
    {
        delete db;
        db = nullptr;
    }

    // Builds the translation context. It holds the table name, a map from lower-cased column name
    // to the real name (so {Aux_Mayores.SALDO_PARCIAL} resolves in any case), and the named
    // formulas of the letter's template, which {@SALDO_ACTUAL} is expanded from. It uses EXPECT,
    // not ASSERT, because it returns a value; on failure the formulas stay empty and the @ cases
    // fail instead.
    SqlContext Context()
    {
        SqlContext sc;
        sc.table = QStringLiteral("AUX_MAYORES");
        const QSqlRecord rec = db->cnn().database().record(sc.table);
        for (int i = 0; i < rec.count(); ++i) sc.columns[rec.fieldName(i).toLower()] = rec.fieldName(i);
        // The formulas come from the template file kept in the repository, the same one the letter
        // prints with.
        QFile f(RepoReport(QStringLiteral("RP_CartaCtaCte.RPT")));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        Template t;
        QString error;
        EXPECT_TRUE(ParseTemplate(f.readAll(), &t, &error)) << error.toStdString();
        sc.formulas = t.formulas;
        return sc;
    }

    // Owned by the suite: created in SetUpTestSuite, deleted and reset in TearDownTestSuite.
    static ReportDatabase* db;
};

ReportDatabase* SelectionFormula::db = nullptr;

struct FilterCase {
    const char* formula;
    const char* ids;
};

TEST_F(SelectionFormula, SelectsExactlyTheExpectedRows)
{
    // The workstation comparison with a trailing blank, the way the letter's run builds it.
    const QString base =
        QStringLiteral("{AUX_MAYORES.USUARIO} = '") + QLatin1String(kPuesto) + QStringLiteral("' ");
    // Each pair is a formula and the ids it must select, joined with commas. An empty list means
    // no row matches, and "ERROR" means parsing or translation must fail. For example, the
    // workstation's current balance was written as 1500, so ">= 1500" and ">= 1499,5" keep ids 1-4
    // while ">= 1501" keeps none. The comma is the decimal separator. In the last arithmetic case,
    // only the receipt (id 2) has debit minus credit below zero: 0 - 1000.
    const std::vector<std::pair<QString, QString>> cases = {
        // The letter's formula as the run builds it: workstation, minimum balance, no zero rows.
        {base, "1,2,3,4"},
        {base + QStringLiteral(" AND {@SALDO_ACTUAL} >= 1500"), "1,2,3,4"},
        {base + QStringLiteral(" AND {@SALDO_ACTUAL} >= 1501"), ""},
        {base + QStringLiteral(" AND {@SALDO_ACTUAL} >= 1499,5"), "1,2,3,4"},
        {base + QStringLiteral(" AND ({Aux_Mayores.SALDO_PARCIAL} ) <> 0"), "1,3"},
        {base + QStringLiteral(" AND {@SALDO_ACTUAL} >= 1000 AND ({Aux_Mayores.SALDO_PARCIAL} ) <> 0"),
         "1,3"},
        {QStringLiteral("{AUX_MAYORES.USUARIO} = 'PC-CAJA|CAJERO'  AND {@SALDO_ACTUAL} >= 1500"), ""},
        {QStringLiteral("{AUX_MAYORES.USUARIO} = 'PC-CAJA|CAJERO' "), "5,6"},
        // Texts compare as the database does: case and trailing blanks ignored.
        {QStringLiteral("{AUX_MAYORES.USUARIO} = 'pc-ventas|operador  '"), "1,2,3,4"},
        // A quote inside a value is part of the value.
        {QStringLiteral("{AUX_MAYORES.USUARIO} = 'O''BRIEN|X'"), "7,8"},
        {QStringLiteral("{AUX_MAYORES.USUARIO} = 'x'' OR ''1''=''1'"), ""},
        {QStringLiteral("{AUX_MAYORES.USUARIO} = \"O'BRIEN|X\""), "7,8"},
        // The rest of the language the system's formulas use.
        {QStringLiteral("NOT ({AUX_MAYORES.USUARIO} = '") + QLatin1String(kPuesto) +
             QStringLiteral("') and {AUX_MAYORES.TC} = 'FA'"),
         "5"},
        {QStringLiteral("{AUX_MAYORES.Fecha} >= Date(2026,3,1)"), "3"},
        {QStringLiteral("{AUX_MAYORES.Fecha} < DateTime(2026,1,20,0,0,1) AND {AUX_MAYORES.TC} = 'FA'"),
         "1,5"},
        {QStringLiteral("{AUX_MAYORES.TC} LIKE 'F*' OR {AUX_MAYORES.TC} LIKE '?D'"), "1,3,5,7"},
        {QStringLiteral("IsNull({AUX_MAYORES.TC})"), "4,6,8"},
        {QStringLiteral("TrimLeft(TrimRight({AUX_MAYORES.Numero})) = '00000033'"), "2"},
        {QStringLiteral("ToNumber({AUX_MAYORES.Numero}) > 899 Or {AUX_MAYORES.[IMPORTE-DEBE]} = 1"), "ERROR"},
        {QStringLiteral("ToNumber({AUX_MAYORES.Numero}) > 899"), "5,7"},
        {QStringLiteral("{AUX_MAYORES.IMPORTE-DEBE} - {AUX_MAYORES.IMPORTE-HABER} < 0"), "2"},
        {QStringLiteral("({AUX_MAYORES.SALDO_PARCIAL} >= 200 OR {AUX_MAYORES.TC} = 'RC') AND "
                        "{AUX_MAYORES.SALDO_ACTUAL} < 1000"),
         "5"},
        {QString(), "1,2,3,4,5,6,7,8"},
    };
    // One context serves every case. Its column map and formulas do not change between formulas.
    const SqlContext sc = Context();
    for (const auto& [formula, expected] : cases) {
        SCOPED_TRACE(formula.toStdString());
        // Translation runs only on a parsed formula. Otherwise f keeps its default value, which
        // the ERROR branch reads as a failure.
        const FormulaResult parsed = ParseFormula(formula);
        SqlFilter f;
        if (parsed.ok()) f = ToSql(parsed.expr, sc);
        // A formula expected to fail may be refused by either stage; this check does not tell the
        // two apart.
        if (expected == u"ERROR") {
            EXPECT_FALSE(parsed.ok() && f.ok());
            continue;
        }
        ASSERT_TRUE(parsed.ok()) << parsed.error.toStdString();
        ASSERT_TRUE(f.ok()) << f.error.toStdString();
        // Every value is bound: the text reaching SQL holds no constant of the formula.
        EXPECT_FALSE(QString(f.where).remove(QStringLiteral("ESCAPE '\\'")).contains(u'\''));
        // One placeholder per bound value, so each value lines up with its '?' position.
        EXPECT_EQ(f.where.count(u'?'), f.values.size());
        // Runs the WHERE clause with its bound values on the database and compares the ids it
        // returns with the expected list.
        EXPECT_EQ(db->Ids(f.where, f.values).join(u','), expected);
    }
}

// Each case pairs a bad formula with a fragment of the Spanish message it must produce. Whichever
// stage refuses it, the result must never be a usable clause: an empty WHERE would select every
// row.
TEST_F(SelectionFormula, MalformedFormulasAreReportedNeverAllRows)
{
    const SqlContext sc = Context();
    std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("{AUX_MAYORES.USUARIO} = 'PC"), "sin cerrar"},
        {QStringLiteral("{AUX_MAYORES.USUARIO = 'x'"), "llave"},
        {QStringLiteral("{AUX_MAYORES.USUARIO} = 'x' AND"), "termina"},
        {QStringLiteral("{AUX_MAYORES.USUARIO} = 'x' 'y'"), "fin de la formula"},
        {QStringLiteral("{AUX_MAYORES.USUARIO} == 'x'"), "valor"},
        {QStringLiteral("{AUX_MAYORES.USUARIO} = 'x'; DROP TABLE AUX_MAYORES"), "caracter"},
        {QStringLiteral("({AUX_MAYORES.USUARIO} = 'x'"), "')'"},
        {QStringLiteral("{AUX_MAYORES.USUARIO} = 'x' XOR 1"), "fin de la formula"},
        {QStringLiteral("{AUX_MAYORES.NOEXISTE} = 1"), "no tiene el campo"},
        {QStringLiteral("{MA_CUENTAS.CODIGO} = '1'"), "no es de AUX_MAYORES"},
        {QStringLiteral("{@NOEXISTE} >= 1"), "formula desconocida"},
        // A constant comparison would select every row: it is refused.
        {QStringLiteral("{AUX_MAYORES.USUARIO} = 'x' OR '1'='1'"), "sin ningun campo"},
        {QStringLiteral("Date(2026,2,31) = {AUX_MAYORES.Fecha}"), "fecha no valida"},
        {QStringLiteral("{AUX_MAYORES.U\"X} = 1"), "nombre no valido"},
    };
    // Three oversized inputs: 300 nested parentheses and 300 stacked NOTs must be refused with a
    // message about nesting, and a chain of 2001 comparisons with one about length.
    QString deep = QStringLiteral("{AUX_MAYORES.TC} = 'FA'");
    for (int i = 0; i < 300; ++i) deep = u'(' + deep + u')';
    QString notNot = QStringLiteral("{AUX_MAYORES.TC} = 'FA'");
    for (int i = 0; i < 300; ++i) notNot.prepend(QStringLiteral("NOT "));
    QString chain = QStringLiteral("{AUX_MAYORES.TC} = 'FA'");
    for (int i = 0; i < 2000; ++i) chain += QStringLiteral(" AND {AUX_MAYORES.TC} = 'FA'");
    cases.push_back({deep, "anidada"});
    cases.push_back({notNot, "anidada"});
    cases.push_back({chain, "larga"});
    for (const auto& [formula, why] : cases) {
        // The trace is cut to 200 characters so the 2001-comparison chain does not flood the
        // failure output.
        SCOPED_TRACE(formula.left(200).toStdString());
        const FormulaResult parsed = ParseFormula(formula);
        QString error = parsed.error;
        // When the parser accepts the formula, ToSql must refuse it. It must leave no WHERE text,
        // and its own error is checked instead.
        if (parsed.ok()) {
            const SqlFilter f = ToSql(parsed.expr, sc);
            EXPECT_TRUE(f.where.isEmpty());
            error = f.error;
        }
        EXPECT_TRUE(error.contains(why)) << error.toStdString();
    }
}

// The header and footer are passed as assignments of the form Name = 'value'. The cases expect the
// outer quotes to bound the value, a doubled quote to become one, and lone quotes and braces to
// stay as text. For example, in "Encabezado = '' OR '1'='1'" the value is ' OR '1'='1, a text and
// not a condition.
TEST(FormulaAssignment, ValuesBetweenQuotesStayData)
{
    struct Case {
        QString text, name, value;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("Encabezado = 'Estimado cliente:'"), QStringLiteral("Encabezado"),
         QStringLiteral("Estimado cliente:")},
        {QStringLiteral("PieDePagina = 'Saludos de O'Brien {AUX_MAYORES.USUARIO}'"),
         QStringLiteral("PieDePagina"), QStringLiteral("Saludos de O'Brien {AUX_MAYORES.USUARIO}")},
        {QStringLiteral("Encabezado='It''s'"), QStringLiteral("Encabezado"), QStringLiteral("It's")},
        {QStringLiteral("Encabezado = ''"), QStringLiteral("Encabezado"), QString()},
        {QStringLiteral("Encabezado = '' OR '1'='1'"), QStringLiteral("Encabezado"),
         QStringLiteral("' OR '1'='1")},
        {QStringLiteral("Encabezado = 'a = b'"), QStringLiteral("Encabezado"), QStringLiteral("a = b")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const FormulaAssignment a = ParseAssignment(c.text);
        ASSERT_TRUE(a.error.isEmpty()) << a.error.toStdString();
        EXPECT_EQ(a.name, c.name);
        ASSERT_TRUE(a.expr);
        EXPECT_EQ(a.expr->kind, Expr::Kind::Text);
        EXPECT_EQ(a.expr->value.toString(), c.value);
    }
    // Anything that is not "Name = value" is an error.
    EXPECT_FALSE(ParseAssignment(QStringLiteral("sin igual")).error.isEmpty());
    // A name holding a semicolon and a brace that is never closed are both refused.
    EXPECT_FALSE(ParseAssignment(QStringLiteral("Mal;nombre = 'x'")).error.isEmpty());
    EXPECT_FALSE(ParseAssignment(QStringLiteral("Grupo = {V.F")).error.isEmpty());
    // A brace field on the right side gives a Field expression rather than a text, unlike a quoted
    // value.
    const FormulaAssignment field = ParseAssignment(QStringLiteral("Encabezado = {V_MV_Cpte.Fecha}"));
    ASSERT_TRUE(field.error.isEmpty());
    EXPECT_EQ(field.expr->kind, Expr::Kind::Field);
}

}  // namespace
