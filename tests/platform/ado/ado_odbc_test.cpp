/*
 * Runs the ado Connection and Recordset through Qt's QODBC driver against a SQLite file reached by
 * an ODBC connection string, so the ODBC branch of the access layer runs without any server. The
 * AdoOdbc fixture builds the sample schema in a temporary folder, opens the connection in SetUp
 * and hands it to each test. The parameterised AdoOdbcErrors suite reuses that fixture to check
 * that failing statements put the expected native numbers into the Errors collection. A last test
 * without a fixture opens provider texts that cannot connect, and checks that the connection stays
 * closed with its errors filled.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QSqlDatabase>

#include "ado_test_support.h"
#include "platform/ado/ado.h"
#include "support/case_names.h"

// The same objects through QODBC, on Debian's SQLite ODBC driver, so that the ODBC code path (the
// one SQL Server and Oracle take) runs in every build. A machine without the drivers (see
// tools/install-deps.sh) fails these tests: a path that cannot be tested must not pass unseen.
using namespace ado;

namespace {

// Each test gets a fresh database file and an open connection; a failed ASSERT in SetUp stops the
// test before its body runs, so the bodies can take cn as open.
class AdoOdbc : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Checked before the open so that a missing Qt plugin is reported as such, not as a failed
        // connection.
        ASSERT_TRUE(QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
            << "Qt's ODBC driver is not installed (libqt6sql6-odbc)";
        file = folder.Create(QStringLiteral("empresa.db"), ado_testing::kSampleSchema);
        // FKSupport=1 asks the SQLite ODBC driver to enforce foreign keys; the foreign key case in
        // AdoOdbcErrors expects an error and so depends on it.
        text = QLatin1String("Driver={SQLite3};Database=") + file + QLatin1String(";FKSupport=1;");
        ASSERT_TRUE(cn.Open(text)) << "the SQLite3 ODBC driver is not registered (libsqliteodbc): "
                                   << cn.LastError.Description.toStdString();
    }
    // folder owns the temporary directory, so the database file lives as long as the fixture; text
    // keeps the connection string so a test can try to open again with it.
    ado_testing::DatabaseFolder folder;
    QString file;
    QString text;
    Connection cn;
};

TEST_F(AdoOdbc, OpenStateAndTheOdbcProvider)
{
    EXPECT_EQ(cn.State(), adStateOpen);
    EXPECT_EQ(cn.provider(), Provider::Odbc);
    EXPECT_EQ(cn.database().driverName(), QStringLiteral("QODBC"));
    // A second Open on an open connection is refused with kErrObjectOpen.
    EXPECT_FALSE(cn.Open(text));
    EXPECT_EQ(cn.LastError.Number, kErrObjectOpen);
    cn.Close();
    EXPECT_EQ(cn.State(), adStateClosed);
    // After Close, Execute returns a null recordset and reports kErrObjectClosed instead of
    // reopening.
    EXPECT_EQ(cn.Execute(QStringLiteral("SELECT 1")), nullptr);
    EXPECT_EQ(cn.LastError.Number, kErrObjectClosed);
}

TEST_F(AdoOdbc, RowsCountNullsAndTypes)
{
    Recordset rs;
    // The ORDER BY fixes the row order the checks rely on: '001' first, whose NOTAS holds an empty
    // text, then '002', whose NOTAS is Null.
    ASSERT_TRUE(rs.Open(QStringLiteral("SELECT * FROM MA_CUENTAS ORDER BY CODIGO"), &cn));
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(rs.Value(QStringLiteral("codigo")).toString(), QStringLiteral("001"));
    // Lookup ignores case and takes the hyphenated column name as written.
    EXPECT_DOUBLE_EQ(rs.Value(QStringLiteral("importe-debe")).toDouble(), 10.5);
    EXPECT_FALSE(rs.Fields(QStringLiteral("NOTAS")).isNull());
    // Type and DefinedSize come from the column's declared varchar(10).
    EXPECT_EQ(rs.Fields(QStringLiteral("CODIGO")).Type, adVarChar);
    EXPECT_EQ(rs.Fields(QStringLiteral("CODIGO")).DefinedSize, 10);
    EXPECT_EQ(rs.Fields(QStringLiteral("ALTA")).Type, adDBTimeStamp);
    EXPECT_EQ(rs.Value(QStringLiteral("ALTA")).toDateTime(), QDateTime(QDate(2026, 3, 1), QTime(10, 20, 30)));
    rs.MoveNext();
    EXPECT_TRUE(rs.Fields(QStringLiteral("NOTAS")).isNull());
    // Two more moves go past the third and last row, so Eof is true and a further MoveNext fails
    // with kErrNoCurrentRecord.
    rs.MoveNext();
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_FALSE(rs.MoveNext());
    EXPECT_EQ(rs.LastError.Number, kErrNoCurrentRecord);
    // An unknown name sets kErrItemNotFound; the returned field is ignored and only the error is
    // checked.
    rs.Fields(QStringLiteral("NO_HAY"));
    EXPECT_EQ(rs.LastError.Number, kErrItemNotFound);
}

TEST_F(AdoOdbc, ExecuteAndRecordsAffected)
{
    qint64 affected = 0;
    // The sample data has two MV_CPTE rows for account '001', so the pointer must receive 2 for
    // this statement, which returns no rows.
    ASSERT_TRUE(cn.Execute(QStringLiteral("UPDATE MV_CPTE SET IMPORTE = 1 WHERE CUENTA = '001'"), &affected));
    EXPECT_EQ(affected, 2);
}

// One failing statement and the native number the first Errors entry must carry; name labels the
// case in messages and in the generated test names.
struct OdbcErrorCase {
    const char* name;
    const char* sql;
    qint64 native;
};

// Inherits AdoOdbc's SetUp, so each parameter runs on a freshly built database.
class AdoOdbcErrors : public AdoOdbc, public ::testing::WithParamInterface<OdbcErrorCase> {};

TEST_P(AdoOdbcErrors, MapToTheServerNumbers)
{
    // A failing Execute returns null; the detail goes to Errors, and LastError must also carry a
    // nonzero Number.
    EXPECT_EQ(cn.Execute(QString::fromUtf8(GetParam().sql)), nullptr);
    ASSERT_GE(cn.Errors.Count(), 1) << GetParam().name;
    EXPECT_EQ(cn.Errors[0].NativeError, GetParam().native)
        << GetParam().name << ": " << cn.Errors[0].Description.toStdString();
    EXPECT_NE(cn.LastError.Number, 0);
}

// The duplicate inserts the existing key '001', the foreign key case refers to account '999',
// which does not exist, and the long text has 51 characters against NOMBRE's CHECK of length at
// most 50.
INSTANTIATE_TEST_SUITE_P(
    Statements, AdoOdbcErrors,
    ::testing::Values(
        OdbcErrorCase{"duplicate key", "INSERT INTO MA_CUENTAS (CODIGO) VALUES ('001')", kNativeDuplicateKey},
        OdbcErrorCase{"foreign key", "INSERT INTO MV_CPTE (CUENTA) VALUES ('999')", kNativeForeignKey},
        OdbcErrorCase{"text too long",
                      "UPDATE MA_CUENTAS SET NOMBRE = "
                      "'123456789012345678901234567890123456789012345678901' WHERE CODIGO = '002'",
                      kNativeTruncation}),
    testing_support::CaseNames([](const OdbcErrorCase& c) { return testing_support::CaseText(c.name); }));

TEST_F(AdoOdbc, SyntaxErrorFillsErrors)
{
    // The misspelt keyword makes the statement fail; only a nonempty description is required, not
    // a particular native number.
    EXPECT_EQ(cn.Execute(QStringLiteral("SELEC * FROM MA_CUENTAS")), nullptr);
    EXPECT_GE(cn.Errors.Count(), 1);
    EXPECT_FALSE(cn.Errors[0].Description.isEmpty());
}

TEST_F(AdoOdbc, LostLinkIsNative11)
{
    // Closing the underlying QSqlDatabase behind the Connection's back stands for a dropped link;
    // it must come back as exactly one error carrying kNativeLostLink.
    cn.database().close();
    EXPECT_EQ(cn.Execute(QStringLiteral("SELECT 1")), nullptr);
    ASSERT_EQ(cn.Errors.Count(), 1);
    EXPECT_EQ(cn.Errors[0].NativeError, kNativeLostLink);
}

TEST_F(AdoOdbc, UpdatableRecordset)
{
    {
        // Scoped so that the recordset is destroyed before the read-back query below.
        Recordset rs;
        ASSERT_TRUE(rs.Open(QStringLiteral("SELECT * FROM MA_CUENTAS WHERE CODIGO = '002'"), &cn,
                            adOpenDynamic, adLockOptimistic));
        // Assigning a field on the current row starts an edit, and Update writes it.
        rs.Fields(QStringLiteral("NOMBRE")).setValue(QStringLiteral("Gomez Hnos"));
        ASSERT_TRUE(rs.Update()) << rs.LastError.Description.toStdString();
        ASSERT_TRUE(rs.AddNew());
        rs.Fields(QStringLiteral("CODIGO")).setValue(QStringLiteral("005"));
        rs.Fields(QStringLiteral("NOMBRE")).setValue(QStringLiteral("Nuevo"));
        ASSERT_TRUE(rs.Update()) << rs.LastError.Description.toStdString();
        // Update leaves the new '005' row current and RecordCount goes from 1 to 2; Delete then
        // removes '005', so the table ends with its three original codes.
        EXPECT_EQ(rs.RecordCount(), 2);
        ASSERT_TRUE(rs.Delete());
    }
    auto rs = cn.Execute(QStringLiteral("SELECT NOMBRE FROM MA_CUENTAS ORDER BY CODIGO"));
    ASSERT_TRUE(rs);
    QStringList names;
    for (; !rs->Eof(); rs->MoveNext()) names << rs->Value(QStringLiteral("NOMBRE")).toString();
    EXPECT_EQ(names,
              QStringList({QStringLiteral("Perez"), QStringLiteral("Gomez Hnos"), QStringLiteral("Diaz")}));
}

TEST_F(AdoOdbc, SchemaCatalogue)
{
    // OpenSchema returns the catalogue as a recordset; the loop only checks that MA_CUENTAS is
    // among the table names.
    auto tables = cn.OpenSchema(adSchemaTables);
    ASSERT_TRUE(tables);
    bool found = false;
    for (; !tables->Eof(); tables->MoveNext())
        found =
            found || tables->Value(QStringLiteral("TABLE_NAME")).toString() == QStringLiteral("MA_CUENTAS");
    EXPECT_TRUE(found);
    // The restrictions go by position: the third entry restricts the table and the fourth the
    // column, while the null QVariants in front leave the first two open.
    auto cols = cn.OpenSchema(
        adSchemaColumns, {QVariant(), QVariant(), QStringLiteral("MA_CUENTAS"), QStringLiteral("CODIGO")});
    ASSERT_TRUE(cols);
    ASSERT_EQ(cols->RecordCount(), 1);
    EXPECT_EQ(cols->Value(QStringLiteral("DATA_TYPE")).toInt(), adVarChar);
    EXPECT_EQ(cols->Value(QStringLiteral("CHARACTER_MAXIMUM_LENGTH")).toInt(), 10);
}

// Every column of a table gets its own type and size, as a query's fields have them.
TEST_F(AdoOdbc, SchemaColumnsOfAWholeTable)
{
    Recordset rs;
    // WHERE 1 = 0 opens the table's fields without rows, which supplies the types and sizes to
    // compare against.
    ASSERT_TRUE(rs.Open(QStringLiteral("SELECT * FROM MA_CUENTAS WHERE 1 = 0"), &cn));
    auto cols = cn.OpenSchema(adSchemaColumns, {QVariant(), QVariant(), QStringLiteral("MA_CUENTAS")});
    ASSERT_TRUE(cols);
    // MA_CUENTAS has six columns in the sample schema.
    ASSERT_EQ(cols->RecordCount(), 6);
    // i counts from 1 in step with the moves, because ORDINAL_POSITION is one-based.
    for (int i = 1; !cols->Eof(); cols->MoveNext(), ++i) {
        const QString name = cols->Value(QStringLiteral("COLUMN_NAME")).toString();
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(cols->Value(QStringLiteral("ORDINAL_POSITION")).toInt(), i);
        EXPECT_EQ(cols->Value(QStringLiteral("DATA_TYPE")).toInt(), rs.Fields(name).Type);
        // Sizes are compared only for varchar columns.
        if (rs.Fields(name).Type == adVarChar) {
            EXPECT_EQ(cols->Value(QStringLiteral("CHARACTER_MAXIMUM_LENGTH")).toInt(),
                      rs.Fields(name).DefinedSize);
        }
    }
}

}  // namespace

namespace {

// The SQL Server and Oracle texts go through QODBC with their configured drivers; with no server
// (or no driver) the open fails cleanly, filling the Errors collection as ADO's provider would.
TEST(AdoOdbcOpenFailures, ServerThatDoesNotAnswerAndMissingDriver)
{
    // This test has no fixture, so it checks for QODBC itself.
    ASSERT_TRUE(QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
        << "Qt's ODBC driver is not installed (libqt6sql6-odbc)";
    Connection sql;
    // The server text names port 1 on the local machine, where nothing is expected to answer, and
    // the two-second timeout keeps the failure quick.
    EXPECT_FALSE(sql.Open(
        QStringLiteral("PROVIDER=SQLOLEDB;Server=127.0.0.1,1;Database =db;UId=u;Pwd=p;Connect Timeout=2;")));
    EXPECT_EQ(sql.State(), adStateClosed);
    ASSERT_GE(sql.Errors.Count(), 1);
    // The failed open is reported as kErrUnspecified, both in the first Errors entry and in
    // LastError.
    EXPECT_EQ(sql.Errors[0].Number, kErrUnspecified);
    EXPECT_FALSE(sql.Errors[0].Description.isEmpty());
    EXPECT_EQ(sql.LastError.Number, kErrUnspecified);

    Connection ora;
    EXPECT_FALSE(
        ora.Open(QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=ORCL;User Id=u;Password=p;")));
    EXPECT_EQ(ora.State(), adStateClosed);
    EXPECT_GE(ora.Errors.Count(), 1);
    // A failed open leaves provider() at Provider::None.
    EXPECT_EQ(ora.provider(), Provider::None);
}

}  // namespace
