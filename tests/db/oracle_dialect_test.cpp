// The Oracle dialect: one statement's rewrites, the statement filter, the script runner (with a
// recording executor and against a real SQLite file) and the TOP rewrite of the SQL builders.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include <sqlite3.h>

#include "db/oracle_dialect.h"
#include "platform/ado/ado.h"
#include "support/test_support.h"

using namespace db;
using namespace vb;

namespace {

// Translation happens only with an Oracle provider. Every case run with kSqlServer comes back
// unchanged.
const QString kOracle =
    QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=EMPRESA;User Id=u;Password=p;");
const QString kSqlServer =
    QStringLiteral("PROVIDER=SQLOLEDB;Server=SRV;Database =EMPRESA;UId=u;Pwd=p;Connect Timeout=5;");

// Runs of spaces become one space and the ends are trimmed, so "T WHERE N  IS NULL " compares as
// "T WHERE N IS NULL".
QString Collapsed(const QString& s)
{
    // The pattern is static, so it is compiled once for all calls.
    static const QRegularExpression blanks(QStringLiteral(" +"));
    return QString(s).replace(blanks, QStringLiteral(" ")).trimmed();
}

struct DiccCase {
    const char* name;
    QString connection;
    QString input;
    QString expected;
    bool blanksMatter;  // false: compared apart from the number of blanks between words
};

class OracleDicc : public ::testing::TestWithParam<DiccCase> {};

TEST_P(OracleDicc, Translates)
{
    const DiccCase& c = GetParam();
    VbError error;
    // The error is checked as well as the text, because a failed translation can still return
    // text.
    const QString out = ORACLE_Dicc(c.input, c.connection, &error);
    EXPECT_FALSE(error.isError()) << error.Description.toStdString();
    if (c.blanksMatter)
        EXPECT_EQ(out, c.expected);
    else
        EXPECT_EQ(Collapsed(out), c.expected) << "exact: [" << out.toStdString() << "]";
}

const DiccCase kDiccCases[] = {
    {"RowLimitWithWhere", kOracle,
     QStringLiteral("SELECT TOP 10 CODIGO FROM MA_CUENTAS WHERE ACTIVO = 1 ORDER BY CODIGO"),
     QStringLiteral("SELECT CODIGO FROM MA_CUENTAS WHERE ACTIVO = 1 AND ROWNUM <= 10 ORDER BY CODIGO"),
     false},
    {"RowLimitWithoutWhere", kOracle, QStringLiteral("select top 5 CODIGO, NOMBRE from MA_CUENTAS"),
     QStringLiteral("select CODIGO, NOMBRE from MA_CUENTAS WHERE ROWNUM <= 5"), false},
    {"RowLimitGroupByKeepsItsTailAfterTheCondition", kOracle,
     QStringLiteral("SELECT TOP 3 TIPO, COUNT(*) FROM T GROUP BY TIPO ORDER BY TIPO"),
     QStringLiteral("SELECT TIPO, COUNT(*) FROM T WHERE ROWNUM <= 3 GROUP BY TIPO ORDER BY TIPO"), false},
    // TOP is the row limit only as a whole word right after SELECT or DISTINCT.
    {"TopClosingALongerWordIsNoRowLimit", kOracle, QStringLiteral("SELECT DESKTOP FROM T"),
     QStringLiteral("SELECT DESKTOP FROM T"), true},
    {"TopElsewhereIsNoRowLimit", kOracle, QStringLiteral("SELECT A FROM T WHERE TOP = 1"),
     QStringLiteral("SELECT A FROM T WHERE TOP = 1"), true},
    {"TopInsideALiteralIsNoRowLimit", kOracle, QStringLiteral("SELECT A FROM T WHERE B = 'SELECT top 5 x'"),
     QStringLiteral("SELECT A FROM T WHERE B = 'SELECT top 5 x'"), true},
    {"RowLimitAfterDistinct", kOracle, QStringLiteral("SELECT DISTINCT TOP 5 LAPTOP FROM T"),
     QStringLiteral("SELECT DISTINCT LAPTOP FROM T WHERE ROWNUM <= 5"), false},
    {"RowLimitAfterALongerWordWithTop", kOracle, QStringLiteral("SELECT TOP 2 DESKTOP FROM T"),
     QStringLiteral("SELECT DESKTOP FROM T WHERE ROWNUM <= 2"), false},
    {"LenWithBlanksBeforeTheParenthesis", kOracle, QStringLiteral("SELECT LEN (NOMBRE), LEN    (X) FROM T"),
     QStringLiteral("SELECT LENGTH(NOMBRE), LENGTH(X) FROM T"), true},
    {"LenAtTheVeryStartStays", kOracle, QStringLiteral("LEN(X) FROM T"), QStringLiteral("LEN(X) FROM T"),
     true},
    {"Brackets", kOracle, QStringLiteral("SELECT [CODIGO] FROM [MA_CUENTAS]"),
     QStringLiteral("SELECT \"CODIGO\" FROM \"MA_CUENTAS\""), true},
    {"DateLiteral", kOracle, QStringLiteral("SELECT * FROM T WHERE FECHA >= '01/02/2024'"),
     QStringLiteral("SELECT * FROM T WHERE FECHA >= TO_DATE('01/02/2024','DD/MM/YYYY')"), true},
    {"DateLiteralShortForm", kOracle, QStringLiteral("SELECT * FROM T WHERE FECHA < '1/2/24'"),
     QStringLiteral("SELECT * FROM T WHERE FECHA < TO_DATE('01/02/2024','DD/MM/YYYY')"), true},
    {"DateAlreadyInToDateIsNotWrappedTwice", kOracle,
     QStringLiteral("SELECT * FROM T WHERE FECHA >= TO_DATE('01/02/2024','DD/MM/YYYY')"),
     QStringLiteral("SELECT * FROM T WHERE FECHA >= TO_DATE('01/02/2024','DD/MM/YYYY')"), true},
    {"SameDateTwiceIsWrappedOnce", kOracle,
     QStringLiteral("SELECT * FROM T WHERE F BETWEEN '01/02/2024' AND '01/02/2024'"),
     QStringLiteral("SELECT * FROM T WHERE F BETWEEN TO_DATE('01/02/2024','DD/MM/YYYY') AND "
                    "TO_DATE('01/02/2024','DD/MM/YYYY')"),
     true},
    {"TextLiteralsThatAreNoDatesStay", kOracle,
     QStringLiteral("SELECT * FROM T WHERE NOMBRE = 'PEREZ' AND F = '31/02/2024' AND HORA = '10:30'"),
     QStringLiteral("SELECT * FROM T WHERE NOMBRE = 'PEREZ' AND F = '31/02/2024' AND HORA = '10:30'"), true},
    {"IsoDateAndDateWithTime", kOracle,
     QStringLiteral("SELECT * FROM T WHERE F > '2024-02-01' AND G < '05/03/2024 10:30'"),
     QStringLiteral("SELECT * FROM T WHERE F > TO_DATE('01/02/2024','DD/MM/YYYY') AND G < "
                    "TO_DATE('05/03/2024','DD/MM/YYYY')"),
     true},
    // An unclosed quote ends the date rule; the rest of the text is left as it is.
    {"UnclosedQuoteLeavesTheTextAsItIs", kOracle,
     QStringLiteral("SELECT * FROM T WHERE F = '01/02/2024' AND N = 'O"),
     QStringLiteral("SELECT * FROM T WHERE F = TO_DATE('01/02/2024','DD/MM/YYYY') AND N = 'O"), true},
    {"ConvertAndStyle103", kOracle, QStringLiteral("SELECT CONVERT(NVARCHAR, FECHA, 103) FROM T"),
     QStringLiteral("SELECT TO_CHAR( FECHA, 'DD/MM/YYYY') FROM T"), true},
    {"Style103OutsideToCharStays", kOracle,
     QStringLiteral("SELECT CONVERT(NVARCHAR, GETDATE(), 103), X FROM T WHERE C = 103"),
     QStringLiteral("SELECT TO_CHAR( GETDATE(), 103), X FROM T WHERE C = 103"), true},
    {"ConvertInt", kOracle, QStringLiteral("SELECT convert(int, CODIGO) FROM T"),
     QStringLiteral("SELECT TO_NUMBER( CODIGO) FROM T"), true},
    {"EmptyStringComparisons", kOracle, QStringLiteral("SELECT * FROM T WHERE NOMBRE = ''"),
     QStringLiteral("SELECT * FROM T WHERE NOMBRE  IS NULL "), true},
    {"EmptyStringComparisonsOnlyAfterWhere", kOracle,
     QStringLiteral("SELECT CASE WHEN A='' THEN 1 END FROM T WHERE B='' AND C = ''"),
     QStringLiteral("SELECT CASE WHEN A='' THEN 1 END FROM T WHERE B IS NULL  AND C  IS NULL "), true},
    {"FunctionNames", kOracle,
     QStringLiteral("SELECT Charindex('A', X), SUBSTRING(X,1,2), isnull(Y,0) FROM T"),
     QStringLiteral("SELECT InStr('A', X), SUBSTR(X,1,2), NVL(Y,0) FROM T"), true},
    {"SingleWordLen", kOracle, QStringLiteral("len"), QStringLiteral("LENGTH"), true},
    {"SingleWordOther", kOracle, QStringLiteral("CODIGO"), QStringLiteral("CODIGO"), true},
    {"SingleWordOnSqlServer", kSqlServer, QStringLiteral("len"), QStringLiteral("len"), true},
    {"SqlServerUnchanged", kSqlServer, QStringLiteral("SELECT TOP 10 [CODIGO] FROM T WHERE F = '01/02/2024'"),
     QStringLiteral("SELECT TOP 10 [CODIGO] FROM T WHERE F = '01/02/2024'"), true},
};

// Each case is named after its own name field, so a failure names the case.
INSTANTIATE_TEST_SUITE_P(Cases, OracleDicc, ::testing::ValuesIn(kDiccCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(OracleDiccErrors, RowLimitWithNothingAfterTheNumberRaisesInvalidArgument)
{
    VbError error;
    // When TOP has nothing after its number, the input is returned unchanged together with
    // kErrInvalidArgument.
    EXPECT_EQ(ORACLE_Dicc(QStringLiteral("SELECT TOP 5"), kOracle, &error), QStringLiteral("SELECT TOP 5"));
    EXPECT_EQ(error.Number, kErrInvalidArgument);
}

TEST(FiltrarSentenciaTest, DropsStatementsWithoutOracleMeaning)
{
    for (const QString& dropped :
         {QStringLiteral("SET NOCOUNT ON"), QStringLiteral("if not exists (SELECT 1 FROM T)")}) {
        // FiltrarSentencia takes the statement by reference. A dropped statement comes back empty
        // and also empties the caller's string.
        QString s = dropped;
        EXPECT_EQ(FiltrarSentencia(s), QString());
        EXPECT_TRUE(s.isEmpty());
    }
    // Only the statement's own words count; the same words inside a literal are data.
    for (const QString& statement :
         {QStringLiteral("INSERT INTO T VALUES (1)"),
          QStringLiteral("INSERT INTO T VALUES ('set nocount on')"),
          QStringLiteral("UPDATE T SET B = 'Ver IF NOT EXISTS' WHERE A = 'it''s SET NOCOUNT'")}) {
        QString kept = statement;
        EXPECT_EQ(FiltrarSentencia(kept), statement);
        // A kept statement is both returned and left untouched in the argument.
        EXPECT_EQ(kept, statement);
    }
    // Words after a closed literal count again, so this statement is dropped.
    QString afterLiteral = QStringLiteral("SELECT 'x' SET NOCOUNT ON");
    EXPECT_EQ(FiltrarSentencia(afterLiteral), QString());
}

// ---- The script runner ---------------------------------------------------------------------

class RecordingExecutor : public OracleScriptExecutor {
public:
    // The transaction calls go through record too, so failAt counts them along with statements.
    bool BeginTrans() override { return record(QStringLiteral("BEGIN")); }
    bool CommitTrans() override { return record(QStringLiteral("COMMIT")); }
    bool RollbackTrans() override { return record(QStringLiteral("ROLLBACK")); }
    bool Execute(const QString& sql, qint64& recordsAffected) override
    {
        recordsAffected = ++executed;  // 1, 2, 3 ...: the sum shows which statements counted
        return record(QStringLiteral("EXEC ") + sql);
    }
    ado::Errors& Errors() override { return errors; }
    VbError LastError() const override { return lastError; }

    // The call is appended first, so failAt is 1-based. Call number failAt is still recorded, then
    // reported as a failure.
    bool record(const QString& call)
    {
        calls << call;
        if (calls.size() == failAt) {
            lastError.Number = ado::kErrCommandFailed;
            lastError.Description = QStringLiteral("rejected");
            return false;
        }
        return true;
    }

    QStringList calls;
    qint64 executed = 0;
    // The size of a list is never -1, so with this default no call fails.
    qsizetype failAt = -1;
    ado::Errors errors;
    VbError lastError;
};

struct ScriptCase {
    const char* name;
    QString connection;
    QString script;
    QStringList calls;
    qint64 affected;  // added to a starting total of 100
};

class ScriptRunner : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptRunner, RunsTheStatementsInOrder)
{
    const ScriptCase& c = GetParam();
    RecordingExecutor ex;
    QString script = c.script;
    qint64 affected = 100;
    VbError error;
    EXPECT_TRUE(EjecutarScriptOracle(script, affected, ex, c.connection, &error))
        << error.Description.toStdString();
    EXPECT_EQ(ex.calls, c.calls);
    EXPECT_EQ(affected, 100 + c.affected);
    EXPECT_TRUE(script.isEmpty());
}

const ScriptCase kScriptCases[] = {
    {"TransactionWithTwoInserts",
     kOracle,
     QStringLiteral("BEGIN TRANSACTION\r\nINSERT INTO T VALUES (1)\r\nINSERT INTO T VALUES "
                    "(2)\r\nGO\r\nCOMMIT TRANSACTION"),
     {QStringLiteral("BEGIN"), QStringLiteral("EXEC INSERT INTO T VALUES (1)"),
      QStringLiteral("EXEC INSERT INTO T VALUES (2)"), QStringLiteral("COMMIT")},
     1 + 2},
    {"LineFeedsAndShortTransactionWords",
     kOracle,
     QStringLiteral("begin trans\nDELETE FROM T WHERE A = 1\nGO\nrollback trans"),
     {QStringLiteral("BEGIN"), QStringLiteral("EXEC DELETE FROM T WHERE A = 1"), QStringLiteral("ROLLBACK")},
     1},
    {"SetNocountBeforeTheFirstStatement",
     kOracle,
     QStringLiteral("SET NOCOUNT ON\r\nINSERT INTO T (A, B) VALUES (1, 2)\r\nUPDATE T SET B = 3 WHERE A = 1"),
     {QStringLiteral("EXEC INSERT INTO T (A, B) VALUES (1, 2)"),
      QStringLiteral("EXEC UPDATE T SET B = 3 WHERE A = 1")},
     1 + 2},
    {"IfNotExistsIsDroppedAndWhatFollowsRunsAlone",
     kOracle,
     QStringLiteral("IF NOT EXISTS (SELECT 1 FROM T WHERE A = 1) INSERT INTO T (A) VALUES (1)"),
     {QStringLiteral("EXEC INSERT INTO T (A) VALUES (1)")},
     1},
    {"EachStatementTranslated",
     kOracle,
     QStringLiteral("UPDATE [T] SET F = '01/02/2024' WHERE N = '' GO DROP TABLE X"),
     {QStringLiteral("EXEC UPDATE \"T\" SET F = TO_DATE('01/02/2024','DD/MM/YYYY') WHERE N  IS NULL "),
      QStringLiteral("EXEC DROP TABLE X")},
     1 + 2},
    // A statement word inside a literal or inside a longer name does not cut the statement.
    {"KeywordsInsideLiteralsAndNames",
     kOracle,
     QStringLiteral("INSERT INTO T (A, COMMITTED, FECHA_UPDATE) VALUES ('DELETE ME; COMMIT', 1, 2) "
                    "UPDATE T SET ROLLBACKS = 0, ULTIMO_UPDATE = 1"),
     {QStringLiteral("EXEC INSERT INTO T (A, COMMITTED, FECHA_UPDATE) VALUES ('DELETE ME; COMMIT', 1, 2)"),
      QStringLiteral("EXEC UPDATE T SET ROLLBACKS = 0, ULTIMO_UPDATE = 1")},
     1 + 2},
    {"LiteralTextIsNotNormalised",
     kOracle,
     QStringLiteral("INSERT INTO T (A) VALUES ('LET IT GO NOW, COMMIT TRANSACTION')"),
     {QStringLiteral("EXEC INSERT INTO T (A) VALUES ('LET IT GO NOW, COMMIT TRANSACTION')")},
     1},
    {"TextBeforeTheFirstKeywordIsSkipped",
     kOracle,
     QStringLiteral("PRINT 'x' INSERT INTO T VALUES (1)"),
     {QStringLiteral("EXEC INSERT INTO T VALUES (1)")},
     1},
    {"BareSelectRunsNothing", kOracle, QStringLiteral("SELECT * FROM T"), {}, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, ScriptRunner, ::testing::ValuesIn(kScriptCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(ScriptRunnerFailure, StopsAtTheFailingStatementAndLeavesTheTransactionOpen)
{
    RecordingExecutor ex;
    // The calls are counted as BEGIN (1), the first INSERT (2) and the second INSERT (3), which
    // fails.
    ex.failAt = 3;  // the second INSERT
    QString script = QStringLiteral(
        "BEGIN TRANSACTION INSERT INTO T VALUES (1) INSERT INTO T VALUES (2) "
        "INSERT INTO T VALUES (3) COMMIT TRANSACTION");
    qint64 affected = 0;
    VbError error;
    EXPECT_FALSE(EjecutarScriptOracle(script, affected, ex, kOracle, &error));
    EXPECT_EQ(error.Number, ado::kErrCommandFailed);
    EXPECT_EQ(ex.calls, (QStringList{QStringLiteral("BEGIN"), QStringLiteral("EXEC INSERT INTO T VALUES (1)"),
                                     QStringLiteral("EXEC INSERT INTO T VALUES (2)")}));
    // Only the first INSERT's count of 1 is added. The third INSERT and COMMIT never reach the
    // executor, and no ROLLBACK is issued.
    EXPECT_EQ(affected, 1);
    EXPECT_FALSE(script.isEmpty());
}

TEST(ScriptRunnerFailure, TranslationErrorReachesTheCaller)
{
    RecordingExecutor ex;
    // SELECT TOP 5 with nothing after raises kErrInvalidArgument in translation. The INSERT before
    // it has already run, and the DELETE never reaches Execute.
    QString script = QStringLiteral("INSERT INTO T VALUES (1) DELETE FROM T WHERE A IN (SELECT TOP 5)");
    qint64 affected = 0;
    VbError error;
    EXPECT_FALSE(EjecutarScriptOracle(script, affected, ex, kOracle, &error));
    EXPECT_EQ(error.Number, kErrInvalidArgument);
    EXPECT_EQ(ex.calls, QStringList{QStringLiteral("EXEC INSERT INTO T VALUES (1)")});
}

TEST(ScriptRunnerErrors, TheLoneInformationalEntryIsCleared)
{
    RecordingExecutor ex;
    // Error number 265929 is removed when it is the only entry.
    ex.errors.Add({265929, QStringLiteral("info"), {}, 0, {}});
    QString script = QStringLiteral("INSERT INTO T VALUES (1)");
    qint64 affected = 0;
    ASSERT_TRUE(EjecutarScriptOracle(script, affected, ex, kOracle));
    EXPECT_EQ(ex.errors.Count(), 0);

    ex.errors.Add({265929, QStringLiteral("info"), {}, 0, {}});
    // With a second entry present, both entries stay.
    ex.errors.Add({ado::kErrCommandFailed, QStringLiteral("other"), {}, 0, {}});
    script = QStringLiteral("INSERT INTO T VALUES (1)");
    ASSERT_TRUE(EjecutarScriptOracle(script, affected, ex, kOracle));
    EXPECT_EQ(ex.errors.Count(), 2);
}

// The same runner on a real embedded database through the connection's executor.
class ScriptOnSqlite : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString file = dir.filePath(QStringLiteral("prueba.db"));
        sqlite3* db = nullptr;
        // The table is created straight through sqlite, then opened through the connection. Only
        // the Open call is checked.
        sqlite3_open(file.toUtf8().constData(), &db);
        sqlite3_exec(db, "CREATE TABLE T (A int, B varchar(40));", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        ASSERT_TRUE(cnn.Open(QLatin1String("Server=sqlite:") + file + QLatin1String(";Database=;")))
            << cnn.LastError.Description.toStdString();
    }
    QString Rows()
    {
        // Fields are joined by | and rows by ; as the expectations show. An empty table gives an
        // empty string.
        return testing_support::QueryRows(cnn, QStringLiteral("SELECT A, B FROM T ORDER BY A"));
    }
    QTemporaryDir dir;
    ado::Connection cnn;
};

TEST_F(ScriptOnSqlite, TransactionWithTwoInsertsAndTheirCount)
{
    ConnectionScriptExecutor ex(cnn);
    QString script = QStringLiteral(
        "SET NOCOUNT ON\r\nBEGIN TRANSACTION\r\nINSERT INTO T (A, B) VALUES (1, 'COMMITTED')\r\n"
        "INSERT INTO T (A, B) SELECT 2, 'UPDATE ME' FROM T\r\nGO\r\nCOMMIT TRANSACTION");
    qint64 affected = 0;
    VbError error;
    ASSERT_TRUE(EjecutarScriptOracle(script, affected, ex, cnn.ConnectionString, &error))
        << error.Description.toStdString();
    EXPECT_EQ(affected, 2);
    EXPECT_EQ(Rows(), QStringLiteral("1|COMMITTED;2|UPDATE ME"));
    EXPECT_EQ(cnn.Errors.Count(), 0);
}

TEST_F(ScriptOnSqlite, StatementWordsInsideLiteralsAreStoredNotDropped)
{
    ConnectionScriptExecutor ex(cnn);
    QString script = QStringLiteral(
        "SET NOCOUNT ON\r\nINSERT INTO T (A, B) VALUES (1, 'set nocount on')\r\n"
        "INSERT INTO T (A, B) VALUES (2, 'if not exists')\r\nUPDATE T SET B = 'IF NOT EXIST' WHERE A = 2");
    qint64 affected = 0;
    VbError error;
    ASSERT_TRUE(EjecutarScriptOracle(script, affected, ex, cnn.ConnectionString, &error))
        << error.Description.toStdString();
    // Three statements change one row each. The literals holding statement words are stored as
    // data.
    EXPECT_EQ(affected, 3);
    EXPECT_EQ(Rows(), QStringLiteral("1|set nocount on;2|IF NOT EXIST"));
}

TEST_F(ScriptOnSqlite, RolledBackTransactionLeavesNothing)
{
    ConnectionScriptExecutor ex(cnn);
    QString script = QStringLiteral("BEGIN TRANS\r\nINSERT INTO T (A, B) VALUES (1, 'x')\r\nROLLBACK TRANS");
    qint64 affected = 0;
    ASSERT_TRUE(EjecutarScriptOracle(script, affected, ex, cnn.ConnectionString));
    // The insert is counted before the rollback, yet the table ends empty.
    EXPECT_EQ(affected, 1);
    EXPECT_EQ(Rows(), QString());
}

TEST_F(ScriptOnSqlite, FailingStatementStopsTheScriptWithTheEngineError)
{
    ConnectionScriptExecutor ex(cnn);
    QString script = QStringLiteral(
        "INSERT INTO T (A, B) VALUES (1, 'x') INSERT INTO NADA VALUES (2) "
        "INSERT INTO T (A, B) VALUES (3, 'z')");
    qint64 affected = 0;
    VbError error;
    EXPECT_FALSE(EjecutarScriptOracle(script, affected, ex, cnn.ConnectionString, &error));
    EXPECT_NE(error.Number, 0);
    EXPECT_GT(cnn.Errors.Count(), 0);
    EXPECT_EQ(Rows(), QStringLiteral("1|x"));
}

// ---- AdaptarTopOracle ------------------------------------------------------------------------

struct TopCase {
    const char* name;
    QString connection;
    QString input;
    QString expected;
};

class AdaptarTop : public ::testing::TestWithParam<TopCase> {};

TEST_P(AdaptarTop, Rewrites)
{
    const TopCase& c = GetParam();
    VbError error;
    EXPECT_EQ(AdaptarTopOracle(c.input, c.connection, &error), c.expected);
    EXPECT_FALSE(error.isError());
}

// Only the "TOP n *" form is rewritten. "TOP n" is removed, leaving blanks around the star, and "
// WHERE ROWNUM <=  n " is added at the very end whatever the text already holds. For example,
// "SELECT TOP 10 * FROM X" becomes "SELECT  *  FROM X WHERE ROWNUM <=  10 ".
const TopCase kTopCases[] = {
    {"SqlServerUnchanged", kSqlServer, QStringLiteral("SELECT TOP 10 * FROM X"),
     QStringLiteral("SELECT TOP 10 * FROM X")},
    {"SqlServerLenUnchanged", kSqlServer, QStringLiteral("len"), QStringLiteral("len")},
    {"Len", kOracle, QStringLiteral("len"), QStringLiteral("LENGTH")},
    {"LenMixedCase", kOracle, QStringLiteral("Len"), QStringLiteral("LENGTH")},
    {"LenBetweenBlanksStays", kOracle, QStringLiteral(" len "), QStringLiteral(" len ")},
    {"NoTopStays", kOracle, QStringLiteral("SELECT CODIGO FROM X"), QStringLiteral("SELECT CODIGO FROM X")},
    {"TopClosingALongerWordStays", kOracle, QStringLiteral("SELECT DESKTOP FROM X WHERE A = '*'"),
     QStringLiteral("SELECT DESKTOP FROM X WHERE A = '*'")},
    {"TopStar", kOracle, QStringLiteral("SELECT TOP 10 * FROM X"),
     QStringLiteral("SELECT  *  FROM X WHERE ROWNUM <=  10 ")},
    {"PiecesKeepTheirBlanks", kOracle, QStringLiteral("Select TOP 5 * from MA_CUENTAS  with(nolock) "),
     QStringLiteral("Select  *  from MA_CUENTAS  with(nolock)  WHERE ROWNUM <=  5 ")},
    {"ConditionAlwaysAtTheVeryEnd", kOracle, QStringLiteral("SELECT TOP 2 * FROM X WHERE A = 1 ORDER BY A"),
     QStringLiteral("SELECT  *  FROM X WHERE A = 1 ORDER BY A WHERE ROWNUM <=  2 ")},
};

INSTANTIATE_TEST_SUITE_P(Cases, AdaptarTop, ::testing::ValuesIn(kTopCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(AdaptarTopErrors, TopWithoutStarRaisesInvalidArgument)
{
    VbError error;
    // TOP without a star returns the input unchanged and sets kErrInvalidArgument.
    EXPECT_EQ(AdaptarTopOracle(QStringLiteral("SELECT TOP 10 CODIGO FROM X"), kOracle, &error),
              QStringLiteral("SELECT TOP 10 CODIGO FROM X"));
    EXPECT_EQ(error.Number, kErrInvalidArgument);
}

}  // namespace
