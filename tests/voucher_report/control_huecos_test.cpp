// The numbering-gap control: the runs and gaps of one group from a table of numbers, and the
// rows it writes into AUX_MAYORES on a real demo database, with vouchers of several branches
// and letters, and vouchers outside the dates.

#include <gtest/gtest.h>

#include "core/command_line.h"
#include "db/db_dll.h"
#include "support/demo_db_test.h"
#include "voucher_report/control_huecos.h"

using namespace core;
using namespace voucher_report;

namespace {

// Builds one group's vouchers. Each identifier is the branch, the number padded to eight digits
// and the letter, so ("0001", "R", 7) gives "000100000007R". The number's own text is the second
// member, which the expected lines show as the first and last values of each run.
std::vector<ComprobanteNumerado> Grupo(const QString& sucursal, const QString& letra,
                                       std::vector<int> numeros)
{
    std::vector<ComprobanteNumerado> g;
    for (int n : numeros)
        g.push_back({sucursal + QString::number(n).rightJustified(8, u'0') + letra, QString::number(n)});
    return g;
}

// Writes each line as range|count|first|last|branch and letter, with lines joined by ';'. No lines
// at all give an empty string, and gap lines carry empty first and last values.
QString Lineas(const std::vector<LineaHuecos>& lineas)
{
    QStringList out;
    for (const LineaHuecos& l : lineas)
        out << l.NroComprobanteBancario() + u'|' + QString::number(l.cantidad) + u'|' + l.fecha.toString() +
                   u'|' + l.vencimiento.toString() + u'|' + l.sucursal + l.letra;
    return out.join(u';');
}

TEST(TramosYHuecos, RunsAndGapsOfOneGroup)
{
    // The numbers 1, 2, 3, 6, 7, 10 give the runs 1–3, 6–7 and 10, with the gaps 4–5 and 8–9
    // between them. Each gap is marked " ***" and counts its missing numbers.
    const struct {
        const char* nombre;
        std::vector<int> numeros;
        QString lineas;
    } casos[] = {
        {"the example",
         {1, 2, 3, 6, 7, 10},
         QStringLiteral("000100000001R-000100000003R|3|1|3|0001R;"
                        "000100000004R-000100000005R ***|2|||0001R;"
                        "000100000006R-000100000007R|2|6|7|0001R;"
                        "000100000008R-000100000009R ***|2|||0001R;"
                        "000100000010R-000100000010R|1|10|10|0001R")},
        {"one voucher", {7}, QStringLiteral("000100000007R-000100000007R|1|7|7|0001R")},
        {"a number held twice counts once",
         {1, 2, 2, 3},
         QStringLiteral("000100000001R-000100000003R|3|1|3|0001R")},
        {"one missing number",
         {4, 6},
         QStringLiteral("000100000004R-000100000004R|1|4|4|0001R;000100000005R-000100000005R ***|1|||0001R;"
                        "000100000006R-000100000006R|1|6|6|0001R")},
        {"no voucher", {}, QString()},
    };
    for (const auto& c : casos) {
        // Names the case in any failure, since all cases share one loop.
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(Lineas(TramosYHuecos(Grupo(QStringLiteral("0001"), QStringLiteral("R"), c.numeros))),
                  c.lineas);
    }
}

class ControlHuecosTest : public testing_support::SharedDemoDbTest {
protected:
    void SetUp() override
    {
        SharedDemoDbTest::SetUp();
        // A failed base setup leaves no database to write to, so nothing else runs.
        if (HasFatalFailure()) return;
        // The workstation that AUX_MAYORES rows are written under and that Filas reads by default.
        gPuesto = QStringLiteral("PC1|OPERADOR");
        // The demo's own RM vouchers are removed so each test sees only the numbers it inserts.
        exec(QStringLiteral("DELETE FROM MV_CPTE WHERE TC = 'RM'"));
    }
    void TearDown() override { core_test::ResetCoreGlobals(); }
    // Inserts one voucher at midnight of the given date. A second voucher with the same identifier
    // needs another complement, as 8A in the fixture shows.
    void Comprobante(const char* tc, const char* id, const char* fecha, int complemento = 0)
    {
        exec(QStringLiteral(
                 "INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA) VALUES ('%1', '%2', %3, "
                 "'%4 00:00:00')")
                 .arg(QLatin1String(tc), QLatin1String(id))
                 .arg(complemento)
                 .arg(QLatin1String(fecha)));
    }
    // Reads one workstation's rows sorted by identifier, each as
    // identifier|debit|credit|date|due|branch|letter. Midnight times are stripped so dates read as
    // 2025-03-02. The expected rows show the debit holding a run's voucher count and the credit a
    // gap's missing count.
    QString Filas(const QString& puesto = QStringLiteral("PC1|OPERADOR"))
    {
        return rows(QStringLiteral("SELECT NroComprobanteBancario, CAST([IMPORTE-DEBE] AS INTEGER), "
                                   "CAST([IMPORTE-HABER] AS INTEGER), Fecha, Vencimiento, AP_SUCURSAL, "
                                   "AP_LETRA FROM AUX_MAYORES WHERE USUARIO = '") +
                    puesto + QStringLiteral("' ORDER BY NroComprobanteBancario"))
            .replace(QStringLiteral("T00:00:00.000"), QString());
    }
    // Two branches, two letters in the first, and vouchers outside March 2025 inside the gaps.
    void FixtureDeDosSucursales()
    {
        Comprobante("RM", "000100000001R", "2025-03-02");
        Comprobante("RM", "000100000002R", "2025-03-05");
        Comprobante("RM", "000100000004R", "2025-02-20");  // before the dates
        Comprobante("RM", "000100000005R", "2025-03-10");
        Comprobante("RM", "000100000003X", "2025-03-03");  // another letter
        Comprobante("RM", "000100000007X", "2025-03-20");
        Comprobante("RM", "000200000007A", "2025-03-01");
        Comprobante("RM", "000200000008A", "2025-03-01", 1);
        Comprobante("RM", "000200000008A", "2025-03-01");  // one number, two vouchers
        Comprobante("RM", "000200000010A", "2025-04-02");  // after the dates
        Comprobante("RM", "000200000012A", "2025-03-31");
        Comprobante("OT", "000200000011A", "2025-03-15");  // another type
    }
};

// Between 1 and 31 March, 4R falls in February, so it joins the gap 3–4 between the runs 1–2 and
// 5. The two 8A vouchers count once in the run 7–8. 10A falls in April and 11A is another type, so
// 9–11 is one gap of 3. Rows sort as text, so X lines fall among the R lines.
TEST_F(ControlHuecosTest, GapsOfEachBranchAndLetterWithinTheDates)
{
    FixtureDeDosSucursales();
    // Dates are typed as day/month/year, and both ends are included: 7A of 1 March and 12A of 31
    // March are kept.
    ASSERT_TRUE(GeneraAuxiliarMvCpte(QStringLiteral("RM"), QStringLiteral("01/03/2025"),
                                     QStringLiteral("31/03/2025")));
    // Sorted as the report prints them: by the text of each line.
    EXPECT_EQ(Filas(), QStringLiteral("000100000001R-000100000002R|2|0|2025-03-02|2025-03-05|0001|R;"
                                      "000100000003R-000100000004R ***|0|2|NULL|NULL|0001|R;"
                                      "000100000003X-000100000003X|1|0|2025-03-03|2025-03-03|0001|X;"
                                      "000100000004X-000100000006X ***|0|3|NULL|NULL|0001|X;"
                                      "000100000005R-000100000005R|1|0|2025-03-10|2025-03-10|0001|R;"
                                      "000100000007X-000100000007X|1|0|2025-03-20|2025-03-20|0001|X;"
                                      "000200000007A-000200000008A|2|0|2025-03-01|2025-03-01|0002|A;"
                                      "000200000009A-000200000011A ***|0|3|NULL|NULL|0002|A;"
                                      "000200000012A-000200000012A|1|0|2025-03-31|2025-03-31|0002|A"));
}

TEST_F(ControlHuecosTest, EachDateLimitsOnItsOwn)
{
    // Each call replaces this workstation's rows from the call before, so the fixture is inserted
    // once and every case reads only its own result.
    FixtureDeDosSucursales();
    // With no dates every voucher counts: 4R joins the run 4–5, and 10A splits the gap into 9 and
    // 11.
    const struct {
        const char* desde;
        const char* hasta;
        QString filas;
    } casos[] = {
        {"", "",
         QStringLiteral("000100000001R-000100000002R|2|0|2025-03-02|2025-03-05|0001|R;"
                        "000100000003R-000100000003R ***|0|1|NULL|NULL|0001|R;"
                        "000100000003X-000100000003X|1|0|2025-03-03|2025-03-03|0001|X;"
                        "000100000004R-000100000005R|2|0|2025-02-20|2025-03-10|0001|R;"
                        "000100000004X-000100000006X ***|0|3|NULL|NULL|0001|X;"
                        "000100000007X-000100000007X|1|0|2025-03-20|2025-03-20|0001|X;"
                        "000200000007A-000200000008A|2|0|2025-03-01|2025-03-01|0002|A;"
                        "000200000009A-000200000009A ***|0|1|NULL|NULL|0002|A;"
                        "000200000010A-000200000010A|1|0|2025-04-02|2025-04-02|0002|A;"
                        "000200000011A-000200000011A ***|0|1|NULL|NULL|0002|A;"
                        "000200000012A-000200000012A|1|0|2025-03-31|2025-03-31|0002|A")},
        // An upper date alone leaves out the voucher of April: 10 becomes a missing number.
        {"", "31/03/2025",
         QStringLiteral("000100000001R-000100000002R|2|0|2025-03-02|2025-03-05|0001|R;"
                        "000100000003R-000100000003R ***|0|1|NULL|NULL|0001|R;"
                        "000100000003X-000100000003X|1|0|2025-03-03|2025-03-03|0001|X;"
                        "000100000004R-000100000005R|2|0|2025-02-20|2025-03-10|0001|R;"
                        "000100000004X-000100000006X ***|0|3|NULL|NULL|0001|X;"
                        "000100000007X-000100000007X|1|0|2025-03-20|2025-03-20|0001|X;"
                        "000200000007A-000200000008A|2|0|2025-03-01|2025-03-01|0002|A;"
                        "000200000009A-000200000011A ***|0|3|NULL|NULL|0002|A;"
                        "000200000012A-000200000012A|1|0|2025-03-31|2025-03-31|0002|A")},
        // A lower date alone leaves out the voucher of February and keeps April's.
        {"01/03/2025", "",
         QStringLiteral("000100000001R-000100000002R|2|0|2025-03-02|2025-03-05|0001|R;"
                        "000100000003R-000100000004R ***|0|2|NULL|NULL|0001|R;"
                        "000100000003X-000100000003X|1|0|2025-03-03|2025-03-03|0001|X;"
                        "000100000004X-000100000006X ***|0|3|NULL|NULL|0001|X;"
                        "000100000005R-000100000005R|1|0|2025-03-10|2025-03-10|0001|R;"
                        "000100000007X-000100000007X|1|0|2025-03-20|2025-03-20|0001|X;"
                        "000200000007A-000200000008A|2|0|2025-03-01|2025-03-01|0002|A;"
                        "000200000009A-000200000009A ***|0|1|NULL|NULL|0002|A;"
                        "000200000010A-000200000010A|1|0|2025-04-02|2025-04-02|0002|A;"
                        "000200000011A-000200000011A ***|0|1|NULL|NULL|0002|A;"
                        "000200000012A-000200000012A|1|0|2025-03-31|2025-03-31|0002|A")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.desde) + " - " + c.hasta);
        // The type is passed in lower case and still finds the RM vouchers.
        ASSERT_TRUE(
            GeneraAuxiliarMvCpte(QStringLiteral("rm"), QLatin1String(c.desde), QLatin1String(c.hasta)));
        EXPECT_EQ(Filas(), c.filas);
    }
}

// Letters that differ only in case are one group, its numbers in order, as the database compares
// letters: every run ends at or after its start, and no gap holds a number that exists.
TEST_F(ControlHuecosTest, LettersThatDifferOnlyInCaseAreOneGroup)
{
    // In the first two cases R and r merge into one run, or into two runs around 3. The line's
    // letter is written as the group's first voucher has it, so it is "r" when 1r opens the group.
    const struct {
        const char* nombre;
        std::vector<const char*> ids;
        QString filas;
    } casos[] = {
        {"1R 2R 5R 3r 4r",
         {"000100000001R", "000100000002R", "000100000005R", "000100000003r", "000100000004r"},
         QStringLiteral("000100000001R-000100000005R|5|0|2025-03-01|2025-03-05|0001|R")},
        {"1r 2R 4r 5R",
         {"000100000001r", "000100000002R", "000100000004r", "000100000005R"},
         QStringLiteral("000100000001r-000100000002R|2|0|2025-03-01|2025-03-02|0001|r;"
                        "000100000003R-000100000003R ***|0|1|NULL|NULL|0001|r;"
                        "000100000004r-000100000005R|2|0|2025-03-04|2025-03-05|0001|r")},
        {"one number in both cases",
         {"000100000002r", "000100000001R", "000100000002R", "000100000003R"},
         QStringLiteral("000100000001R-000100000003R|3|0|2025-03-01|2025-03-03|0001|R")},
        // Other letters stay groups of their own.
        {"R, r and X",
         {"000100000001R", "000100000003X", "000100000002r"},
         QStringLiteral("000100000001R-000100000002r|2|0|2025-03-01|2025-03-02|0001|R;"
                        "000100000003X-000100000003X|1|0|2025-03-03|2025-03-03|0001|X")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case starts from no RM vouchers, since every case inserts numbers of its own.
        exec(QStringLiteral("DELETE FROM MV_CPTE WHERE TC = 'RM'"));
        // Each its own complement: the database holds "2r" and "2R" as one identifier.
        int complemento = 0;
        for (const char* id : c.ids) {
            // The day is the voucher's number: "000100000005R" gives 5, so the voucher is dated
            // 2025-03-05, and each run's dates show which numbers open and close it.
            const QString dia =
                QString::number(QString::fromLatin1(id).mid(4, 8).toInt()).rightJustified(2, u'0');
            Comprobante("RM", id, qPrintable(QStringLiteral("2025-03-") + dia), complemento++);
        }
        // Null dates set no limit, so every inserted voucher counts.
        ASSERT_TRUE(GeneraAuxiliarMvCpte(QStringLiteral("RM"), QString(), QString()));
        EXPECT_EQ(Filas(), c.filas);
    }
}

TEST_F(ControlHuecosTest, ReplacesOnlyThisWorkstationsRows)
{
    // One old row for this workstation and one for another: only the first must give way to the
    // new list.
    exec(
        QStringLiteral("INSERT INTO AUX_MAYORES (USUARIO, Cuenta, NroComprobanteBancario) VALUES "
                       "('PC1|OPERADOR', 'C1', 'viejo'), ('PC2|OTRO', 'C2', 'ajeno')"));
    Comprobante("RM", "000100000003R", "2025-03-02");
    ASSERT_TRUE(GeneraAuxiliarMvCpte(QStringLiteral("RM"), QString(), QString()));
    // 'viejo' is gone and the new run replaces it, while the other workstation's row is untouched.
    EXPECT_EQ(Filas(), QStringLiteral("000100000003R-000100000003R|1|0|2025-03-02|2025-03-02|0001|R"));
    EXPECT_EQ(Filas(QStringLiteral("PC2|OTRO")), QStringLiteral("ajeno|0|0|NULL|NULL|NULL|NULL"));

    // No voucher of the type: the workstation's rows go and nothing is written.
    ASSERT_TRUE(GeneraAuxiliarMvCpte(QStringLiteral("NP"), QStringLiteral("01/01/2099"), QString()));
    EXPECT_EQ(Filas(), QString());
    EXPECT_EQ(Filas(QStringLiteral("PC2|OTRO")), QStringLiteral("ajeno|0|0|NULL|NULL|NULL|NULL"));
}

TEST_F(ControlHuecosTest, AFailedWriteKeepsTheLastListAndSaysSo)
{
    Comprobante("RM", "000100000001R", "2025-03-02");
    ASSERT_TRUE(GeneraAuxiliarMvCpte(QStringLiteral("RM"), QString(), QString()));
    // The list from the first successful run, which a failed run must leave as it was.
    const QString antes = Filas();
    // From now on any row for letter R is refused, so writing the new list fails partway.
    exec(
        QStringLiteral("CREATE TRIGGER NO_HUECOS BEFORE INSERT ON AUX_MAYORES WHEN NEW.AP_LETRA = 'R' "
                       "BEGIN SELECT RAISE(ABORT, 'sin lugar'); END"));
    Comprobante("RM", "000100000003R", "2025-03-04");
    // Queues the OK answer for the one message box the failure raises.
    boxes_->push(vb::vbOK);
    EXPECT_FALSE(GeneraAuxiliarMvCpte(QStringLiteral("RM"), QString(), QString()));
    // The failure returns false and leaves the earlier rows as they were. It asks exactly one box,
    // whose text starts with the cause's lead-in.
    EXPECT_EQ(Filas(), antes);
    ASSERT_EQ(boxes_->asked().size(), 1u);
    EXPECT_TRUE(
        boxes_->asked()[0].prompt.startsWith(QStringLiteral("No se pudo generar el control de huecos:")));
}

}  // namespace
