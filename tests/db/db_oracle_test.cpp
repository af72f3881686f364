// The database object hands its statements to the Oracle dialect by its own connection text.

#include <gtest/gtest.h>

#include <QSqlDriver>

#include "db_test_support.h"
#include "reconnect_test_support.h"
#include "support/test_support.h"

using namespace db;
using namespace vb;

namespace {

const QString kOracle =
    QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=EMPRESA;User Id=u;Password=p;");

TEST(DbOracle, TranslationFollowsTheObjectsConnectionText)
{
    DB_Dll db;
    const QString sql = QStringLiteral("SELECT TOP 5 [CODIGO] FROM MA_CUENTAS WHERE ALTA > '01/02/2024'");
    db.gConnString = QStringLiteral("PROVIDER=SQLOLEDB;Server=SRV;Database =EMPRESA;UId=u;Pwd=p;");
    EXPECT_EQ(db.ORACLE_Dicc(sql), sql);
    db.gConnString = kOracle;
    EXPECT_EQ(db.ORACLE_Dicc(sql).simplified(),
              QStringLiteral(
                  "SELECT \"CODIGO\" FROM MA_CUENTAS WHERE ALTA > TO_DATE('01/02/2024','DD/MM/YYYY') AND "
                  "ROWNUM <= 5"));
    VbError error;
    db.ORACLE_Dicc(QStringLiteral("SELECT TOP 5"), &error);
    EXPECT_EQ(error.Number, 5);
}

TEST(DbOracle, AdaptarTopOracleReadsTheSharedObject)
{
    gDB.Release();
    EXPECT_EQ(AdaptarTopOracle(QStringLiteral("SELECT TOP 10 * FROM X")),
              QStringLiteral("SELECT TOP 10 * FROM X"));
    gDB->gConnString = kOracle;
    EXPECT_EQ(AdaptarTopOracle(QStringLiteral("SELECT TOP 10 * FROM X")),
              QStringLiteral("SELECT  *  FROM X WHERE ROWNUM <=  10 "));
    EXPECT_EQ(AdaptarTopOracle(QStringLiteral("len")), QStringLiteral("LENGTH"));
    gDB.Release();
}

// The shared object on an embedded database whose connection text names Oracle (the file is
// called ORACLE.db), so that its statements take the Oracle path: translated and run as scripts.
class OracleStatements : public ::testing::Test {
protected:
    void SetUp() override
    {
        gDB.Release();
        data.Create(QStringLiteral("ORACLE.db"), db_test::kFixture);
        data.Prepare(*gDB);
        gDB->gServidor = QStringLiteral("sqlite:") + data.folder() + QStringLiteral("/ORACLE.db");
        gDB->OpenServerADODB(false, ado::adUseClient, QString(), false, false);
        ASSERT_TRUE(gDB->gOpenFlag);
        ASSERT_TRUE(gDB->Cnn().ConnectionString.contains(QLatin1String("ORACLE")));
    }
    void TearDown() override
    {
        gDB.Release();
        db_test::ResetHooks();
    }
    // romper() fails as a broken link does, on this connection only: a reopened connection does
    // not know the function.
    void InstallBrokenLinkFunction()
    {
        QVariant handle = gDB->Cnn().database().driver()->handle();
        ASSERT_TRUE(handle.isValid());
        sqlite3* h = *static_cast<sqlite3* const*>(handle.data());
        ASSERT_EQ(sqlite3_create_function(
                      h, "romper", 0, SQLITE_UTF8, nullptr,
                      [](sqlite3_context* ctx, int, sqlite3_value**) {
                          sqlite3_result_error_code(ctx, SQLITE_IOERR);
                      },
                      nullptr, nullptr),
                  SQLITE_OK);
    }

    db_test::Database data;
    reconnect_testing::TerminatorScope terminator;
};

TEST_F(OracleStatements, ScriptRunsAndCountsAndConsumesTheText)
{
    auto boxes = testing_support::ScriptBoxes();
    QString sql = QStringLiteral(
        "SET NOCOUNT ON\r\nBEGIN TRANSACTION\r\nUPDATE MA_CUENTAS SET Nombre = 'Gomez' WHERE "
        "Codigo = '001'\r\nUPDATE MA_CUENTAS SET Nombre = 'Diaz' WHERE Codigo = '002'\r\nGO\r\n"
        "COMMIT TRANSACTION");
    qint64 affected = 0;
    gDB->EjecutaConsultaSQL(sql, &affected);
    EXPECT_EQ(gDB->Cnn().Errors.Count(), 0);
    EXPECT_EQ(affected, 2);
    EXPECT_TRUE(sql.isEmpty());
    EXPECT_EQ(db_test::NombreCuenta(QStringLiteral("001")), QStringLiteral("Gomez"));
    EXPECT_EQ(db_test::NombreCuenta(QStringLiteral("002")), QStringLiteral("Diaz"));
    EXPECT_TRUE(boxes->asked().empty());
}

// A statement the translation cannot cut never reaches the server; the caller must still see
// the failure in the collection, and nothing is shown.
TEST_F(OracleStatements, UntranslatableStatementIsAFailureTheCallerSees)
{
    auto boxes = testing_support::ScriptBoxes();
    gDB->EjecutaConsultaSQL(
        QStringLiteral("UPDATE MA_CUENTAS SET Nombre = 'x' WHERE Codigo IN (SELECT TOP 5)"));
    ASSERT_EQ(gDB->Cnn().Errors.Count(), 1);
    EXPECT_EQ(gDB->Cnn().Errors[0].Number, 5);
    EXPECT_TRUE(boxes->asked().empty());
    EXPECT_EQ(db_test::NombreCuenta(QStringLiteral("001")), QStringLiteral("Perez"));
}

// The second version reports a failed script in its own box.
TEST_F(OracleStatements, EjecutaConsultaRSQLShowsAFailedScript)
{
    auto boxes = testing_support::ScriptBoxes({vb::vbOK});
    gDB->EjecutaConsultaRSQL(
        QStringLiteral("UPDATE MA_CUENTAS SET Nombre = 'x' WHERE Codigo IN (SELECT TOP 5)"));
    ASSERT_EQ(boxes->asked().size(), 1u);
    EXPECT_EQ(boxes->asked()[0].title, QStringLiteral("Aviso al operador!!!"));
    EXPECT_EQ(boxes->asked()[0].prompt, QStringLiteral("Argumento o llamada a procedimiento no válida"));
}

// The link breaks after the script's begin was run: what is left of the text no longer says
// TRANS, yet the batch is not repeated on a new connection (the begun part would be lost).
TEST_F(OracleStatements, TransactionScriptIsNotRepeatedAfterItsBegin)
{
    auto boxes = testing_support::ScriptBoxes();
    InstallBrokenLinkFunction();
    gDB->EjecutaConsultaSQL(
        QStringLiteral("BEGIN TRANSACTION UPDATE MA_CUENTAS SET Nombre = 'Gomez' WHERE Codigo = '001' "
                       "UPDATE MA_CUENTAS SET Nombre = romper() WHERE Codigo = '002' "
                       "COMMIT TRANSACTION"));
    ASSERT_GT(gDB->Cnn().Errors.Count(), 0);
    // Still the broken link of the first run: no reconnect ran the rest again.
    EXPECT_EQ(gDB->Cnn().Errors[0].NativeError, ado::kNativeLostLink);
    EXPECT_TRUE(boxes->asked().empty());
    EXPECT_TRUE(terminator.codes.empty());
}

}  // namespace
