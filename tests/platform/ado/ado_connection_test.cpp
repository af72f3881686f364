/*
 * Exercises ado::Connection against an embedded SQLite file that the fixture writes anew for every
 * test, reached through an SQL Server style connection text whose Server names a sqlite: folder.
 * The tests cover the open and close cycle, one Qt connection per object, the reader text offered
 * to other threads, Execute with affected counts and batches, transactions, the filling of Errors
 * and LastError, lost links, schema catalogues, statement translation and lock time-outs. Each
 * test builds its own Connection objects, so the only thing they share is the sample file.
 */
#include <gtest/gtest.h>

#include <thread>

#include <QFile>
#include <QSqlDatabase>

#include "ado_test_support.h"
#include "platform/ado/ado.h"
#include "support/case_names.h"

using namespace ado;

namespace {

// Fixture shared by every connection test: each test gets its own DatabaseFolder and a fresh
// empresa.db built from the sample schema before the test body runs.
class AdoConnection : public ::testing::Test {
protected:
    // Runs before each test, so rows deleted or changed by one test never reach the next; file
    // keeps the path that Create returns.
    void SetUp() override { file = folder.Create(QStringLiteral("empresa.db"), ado_testing::kSampleSchema); }
    // Builds the connection text the tests open: a Server starting with sqlite: selects the
    // embedded engine with the folder as server, and the blank before '=' in "Database =" checks
    // that keys are trimmed.
    QString Text() const
    {
        return QLatin1String("PROVIDER=SQLOLEDB;Server=sqlite:") + folder.path() +
               QLatin1String(";Database =empresa;UId=u;Pwd=p;Connect Timeout=5;");
    }
    ado_testing::DatabaseFolder folder;
    QString file;
};

TEST_F(AdoConnection, OpenCloseAndState)
{
    Connection c;
    EXPECT_EQ(c.State(), adStateClosed);
    // Empty user and password leave the text's own UId and Pwd in force; the streamed description
    // shows the cause if the open fails.
    ASSERT_TRUE(c.Open(Text(), QString(), QString(), -1)) << c.LastError.Description.toStdString();
    EXPECT_EQ(c.State(), adStateOpen);
    // The text names SQLOLEDB, yet the sqlite: server makes the provider Sqlite.
    EXPECT_EQ(c.provider(), Provider::Sqlite);
    // ConnectionString keeps the text exactly as given, not a rebuilt form.
    EXPECT_EQ(c.ConnectionString, Text());
    // DefaultDatabase is the trimmed Database value, "empresa".
    EXPECT_EQ(c.DefaultDatabase, QStringLiteral("empresa"));
    EXPECT_EQ(c.Errors.Count(), 0);

    // Opening an open connection is refused with 3705 and leaves it open.
    EXPECT_FALSE(c.Open(Text()));
    // A refused second open sets LastError without touching the open link.
    EXPECT_EQ(c.LastError.Number, kErrObjectOpen);
    EXPECT_EQ(c.State(), adStateOpen);

    // The Qt connection name is read before Close, because Close removes it from Qt's registry, as
    // the check two lines below shows.
    const QString qtName = c.database().connectionName();
    EXPECT_TRUE(QSqlDatabase::contains(qtName));
    c.Close();
    EXPECT_EQ(c.State(), adStateClosed);
    EXPECT_EQ(c.LastError.Number, 0);
    EXPECT_FALSE(QSqlDatabase::contains(qtName));
    // Closing twice is not silent: the second Close reports kErrObjectClosed.
    c.Close();
    EXPECT_EQ(c.LastError.Number, kErrObjectClosed);

    // It opens again from its ConnectionString.
    EXPECT_TRUE(c.Open());
    // Open with no arguments reuses the stored ConnectionString.
    EXPECT_EQ(c.State(), adStateOpen);
}

TEST_F(AdoConnection, TwoConnectionsOnOneFileAreIndependent)
{
    // Two objects opened with the same text must register separate Qt connection names, so closing
    // one cannot remove the other's.
    Connection a, b;
    ASSERT_TRUE(a.Open(Text()));
    ASSERT_TRUE(b.Open(Text()));
    EXPECT_NE(a.database().connectionName(), b.database().connectionName());
    a.Close();
    // b still reads after a is closed, which proves a's Close touched only its own Qt connection.
    auto rs = b.Execute(QStringLiteral("SELECT COUNT(*) AS N FROM MA_CUENTAS"));
    ASSERT_TRUE(rs);
    // Field lookup ignores case: "n" finds the column aliased N; the sample holds 3 accounts.
    EXPECT_EQ(rs->Value(QStringLiteral("n")).toInt(), 3);
}

// The text for a reader on another thread: the file's, while no transaction is open here.
TEST_F(AdoConnection, AReaderOnAnotherThreadOpensWhileNoTransactionIsOpen)
{
    Connection c;
    // A closed connection offers no text for readers.
    EXPECT_TRUE(c.ReaderConnectionText().isEmpty());
    ASSERT_TRUE(c.Open(Text()));
    const QString texto = c.ReaderConnectionText();
    ASSERT_EQ(texto, Text());
    // The delete runs outside any transaction, so it is committed and a second connection must see
    // 2 of the sample's 3 rows.
    ASSERT_TRUE(c.Execute(QStringLiteral("DELETE FROM MV_CPTE WHERE CUENTA = '003'")));
    // -1 stays if the reader fails to open or execute, making the check below fail instead of
    // passing by chance.
    int leidas = -1;
    // The reader opens its own Connection on its own thread from the offered text; join() finishes
    // it before leidas is read.
    std::thread([&] {
        Connection lector;
        if (!lector.Open(texto)) return;
        auto rs = lector.Execute(QStringLiteral("SELECT COUNT(*) AS N FROM MV_CPTE"));
        if (rs) leidas = rs->Value(QStringLiteral("n")).toInt();
    }).join();
    EXPECT_EQ(leidas, 2);

    ASSERT_TRUE(c.BeginTrans());
    // While a transaction is open the text is empty, so no reader is started that would miss the
    // uncommitted changes.
    EXPECT_TRUE(c.ReaderConnectionText().isEmpty());
    ASSERT_TRUE(c.CommitTrans());
    EXPECT_EQ(c.ReaderConnectionText(), Text());
    // A transaction opened by a batch counts too.
    ASSERT_TRUE(c.Execute(QStringLiteral("BEGIN TRANSACTION; DELETE FROM MV_CPTE")));
    // BEGIN TRANSACTION sent as SQL is tracked as well, not only BeginTrans.
    EXPECT_TRUE(c.ReaderConnectionText().isEmpty());
    ASSERT_TRUE(c.Execute(QStringLiteral("ROLLBACK TRANSACTION")));
    c.Close();
    EXPECT_TRUE(c.ReaderConnectionText().isEmpty());
}

// Open failures land in two places: a server-side failure adds an Errors entry with a native
// number, while a text the object cannot resolve sets only LastError.
TEST_F(AdoConnection, OpenFailuresFillErrorsOrLastError)
{
    Connection c;
    // A database that does not exist on the server.
    EXPECT_FALSE(c.Open(QLatin1String("PROVIDER=SQLOLEDB;Server=sqlite:") + folder.path() +
                        QLatin1String(";Database =nada;UId=u;Pwd=p;")));
    EXPECT_EQ(c.State(), adStateClosed);
    ASSERT_EQ(c.Errors.Count(), 1);
    // 4060 is the native number the system expects when the named database does not exist;
    // LastError carries the generic kErrUnspecified.
    EXPECT_EQ(c.Errors[0].NativeError, 4060);
    EXPECT_EQ(c.LastError.Number, kErrUnspecified);

    // A text that names no provider.
    Connection d;
    EXPECT_FALSE(d.Open(QStringLiteral("Server=x;Database=y")));
    // With no provider nothing is reached, so the failure is reported through LastError alone.
    EXPECT_EQ(d.LastError.Number, kErrProviderNotFound);

    // A file that is no database (or an empty one that cannot be read as one): the open itself
    // fails, every time it is tried, so that a reconnect cannot take it for a database.
    for (const QByteArray& content :
         {QByteArray("esto no es una base de datos, sino texto\n"), QByteArray(4096, '\xff')}) {
        // Each content overwrites basura.db in turn: plain text first, then 4096 filler bytes.
        QFile basura(folder.file(QStringLiteral("basura.db")));
        ASSERT_TRUE(basura.open(QIODevice::WriteOnly | QIODevice::Truncate));
        basura.write(content);
        basura.close();
        Connection e;
        const QString text = QLatin1String("PROVIDER=SQLOLEDB;Server=sqlite:") + folder.path() +
                             QLatin1String(";Database =basura;UId=u;Pwd=p;");
        // Two attempts on the same object: a failed open must leave nothing behind that lets the
        // retry succeed or change the error.
        for (int intento = 0; intento < 2; ++intento) {
            EXPECT_FALSE(e.Open(text));
            EXPECT_EQ(e.State(), adStateClosed);
            ASSERT_EQ(e.Errors.Count(), 1);
            EXPECT_EQ(e.LastError.Number, kErrUnspecified);
            // The file failed, not the link: no lost-link number that would send callers reconnecting.
            EXPECT_NE(e.Errors[0].NativeError, kNativeLostLink);
            EXPECT_TRUE(e.Errors[0].Description.contains(QLatin1String("not a database")))
                << e.Errors[0].Description.toStdString();
        }
        // After the failed opens the object is still closed, so Execute gives no recordset and
        // reports kErrObjectClosed.
        EXPECT_EQ(e.Execute(QStringLiteral("SELECT 1")), nullptr);
        EXPECT_EQ(e.LastError.Number, kErrObjectClosed);
    }
}

// The embedded databases are opened in write-ahead mode: a commit costs one sync.
TEST_F(AdoConnection, EmbeddedDatabaseOpensInWriteAheadMode)
{
    Connection c;
    ASSERT_TRUE(c.Open(Text()));
    auto rs = c.Execute(QStringLiteral("PRAGMA journal_mode"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->Fields(0).Value().toString(), QStringLiteral("wal"));
}

TEST_F(AdoConnection, ExecuteGivesRowsAndRecordsAffected)
{
    Connection c;
    ASSERT_TRUE(c.Open(Text()));
    // -5 is a sentinel: each Execute must overwrite it, with the count for actions and -1 for
    // queries.
    qint64 affected = -5;
    auto rs = c.Execute(QStringLiteral("UPDATE MV_CPTE SET IMPORTE = IMPORTE + 1 WHERE CUENTA = '001'"),
                        &affected, -1);
    ASSERT_TRUE(rs);
    // Two MV_CPTE rows have CUENTA '001', so the update touches 2.
    EXPECT_EQ(affected, 2);
    EXPECT_EQ(rs->State(), adStateClosed);  // an action statement gives a closed recordset

    // Passing no third argument here still gives the affected count.
    rs = c.Execute(QStringLiteral("SELECT IMPORTE FROM MV_CPTE WHERE CUENTA = '001' ORDER BY ID"), &affected);
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->State(), adStateOpen);
    // A query reports -1 rows affected, not its row count.
    EXPECT_EQ(affected, -1);
    EXPECT_EQ(rs->RecordCount(), 2);
    // The first '001' row by ID, after the +1 applied above.
    EXPECT_DOUBLE_EQ(rs->Value(QStringLiteral("importe")).toDouble(), 101.0);

    // Several statements: the changes are added up and the last rows are kept.
    rs = c.Execute(QStringLiteral("DELETE FROM MV_CPTE WHERE CUENTA = '003'; "
                                  "UPDATE MA_CUENTAS SET NOTAS = 'n'; SELECT COUNT(*) AS N FROM MV_CPTE"),
                   &affected);
    ASSERT_TRUE(rs);
    // 4 is 1 MV_CPTE row deleted plus all 3 MA_CUENTAS rows updated; the final SELECT adds
    // nothing.
    EXPECT_EQ(affected, 4);
    // 2 of the 3 movements remain after the delete in the same batch.
    EXPECT_EQ(rs->Value(QStringLiteral("N")).toInt(), 2);
}

TEST_F(AdoConnection, TransactionsCommitAndRollBack)
{
    Connection c;
    ASSERT_TRUE(c.Open(Text()));
    ASSERT_TRUE(c.BeginTrans());
    ASSERT_TRUE(c.Execute(QStringLiteral("DELETE FROM MV_CPTE")));
    ASSERT_TRUE(c.RollbackTrans());
    // The rollback restores all 3 rows deleted inside the transaction.
    EXPECT_EQ(c.Execute(QStringLiteral("SELECT * FROM MV_CPTE"))->RecordCount(), 3);

    ASSERT_TRUE(c.BeginTrans());
    ASSERT_TRUE(c.Execute(QStringLiteral("DELETE FROM MV_CPTE WHERE CUENTA = '003'")));
    ASSERT_TRUE(c.CommitTrans());
    EXPECT_EQ(c.Execute(QStringLiteral("SELECT * FROM MV_CPTE"))->RecordCount(), 2);

    // A batch that opens its own transaction and rolls it back.
    ASSERT_TRUE(c.Execute(QStringLiteral("BEGIN TRANSACTION; DELETE FROM MV_CPTE; ROLLBACK TRANSACTION")));
    // The batch's own ROLLBACK undoes its delete, so the count stays at 2.
    EXPECT_EQ(c.Execute(QStringLiteral("SELECT * FROM MV_CPTE"))->RecordCount(), 2);

    // A rollback with no transaction open is the server's error, not a crash.
    EXPECT_FALSE(c.RollbackTrans());
    // The engine's complaint is copied into Errors instead of being ignored.
    EXPECT_GT(c.Errors.Count(), 0);
}

// Options the system sets before and after opening, including isolation level by both setter and
// field, must all be accepted without adding any Errors entry.
TEST_F(AdoConnection, SettingsTheSystemAssignsAreAcceptedOnTheEmbeddedEngine)
{
    Connection c;
    c.ConnectionTimeout = 3;
    c.CursorLocation = adUseClient;
    ASSERT_TRUE(c.Open(Text()));
    c.CommandTimeout = 45;
    c.setIsolationLevel(adXactReadUncommitted);
    c.IsolationLevel = adXactReadUncommitted;
    c.DefaultDatabase = QStringLiteral("empresa");
    EXPECT_TRUE(c.Execute(QStringLiteral("SELECT 1")));
    EXPECT_EQ(c.Errors.Count(), 0);
}

// The error mapping: each failing statement leaves one entry with the numbers the system tests,
// returns no recordset and throws nothing.
struct ErrorCase {
    // Label used in failure messages and in the generated case name.
    const char* name;
    const char* sql;
    // Expected NativeError, in SQL Server's numbering.
    qint64 native;
    // Expected ADO Number, also copied into LastError.
    qint64 number;
};

// Reuses the fixture, so every case runs on its own fresh copy of the sample file.
class AdoErrorMapping : public AdoConnection, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(AdoErrorMapping, FailingStatementFillsErrors)
{
    const ErrorCase& e = GetParam();
    Connection c;
    ASSERT_TRUE(c.Open(Text()));
    qint64 affected = -5;
    // A failed statement returns nullptr and leaves affected as it cannot be trusted; no exception
    // escapes.
    EXPECT_EQ(c.Execute(QString::fromUtf8(e.sql), &affected), nullptr) << e.name;
    ASSERT_EQ(c.Errors.Count(), 1) << e.name;
    EXPECT_EQ(c.Errors[0].NativeError, e.native) << e.name << ": " << c.Errors[0].Description.toStdString();
    EXPECT_EQ(c.Errors[0].Number, e.number) << e.name;
    EXPECT_FALSE(c.Errors[0].Description.isEmpty());
    EXPECT_EQ(c.LastError.Number, e.number);
    EXPECT_EQ(c.LastError.NativeError, e.native);
    // The next good statement starts with an empty collection.
    EXPECT_TRUE(c.Execute(QStringLiteral("SELECT 1")));
    // Errors is cleared at the start of each statement, so a success leaves it empty.
    EXPECT_EQ(c.Errors.Count(), 0);
}

// Each case meets one engine rule on the sample schema: the 51-character NOMBRE exceeds its
// declared length, deleting account '001' breaks the movements that refer to it, and the
// constraint cases share one Number while differing in NativeError.
INSTANTIATE_TEST_SUITE_P(
    Statements, AdoErrorMapping,
    ::testing::Values(
        ErrorCase{"syntax error", "SELEC * FROM MA_CUENTAS", 102, kErrCommandFailed},
        ErrorCase{"missing table", "SELECT * FROM NO_EXISTE", 208, -2147217865},
        ErrorCase{"duplicate primary key", "INSERT INTO MA_CUENTAS (CODIGO) VALUES ('001')",
                  kNativeDuplicateKey, -2147217873},
        ErrorCase{"foreign key", "INSERT INTO MV_CPTE (CUENTA) VALUES ('999')", kNativeForeignKey,
                  -2147217873},
        ErrorCase{"row still referred to", "DELETE FROM MA_CUENTAS WHERE CODIGO = '001'", kNativeForeignKey,
                  -2147217873},
        ErrorCase{"text longer than its column",
                  "UPDATE MA_CUENTAS SET NOMBRE = '123456789012345678901234567890123456789012345678901' "
                  "WHERE CODIGO = '002'",
                  kNativeTruncation, -2147217833},
        ErrorCase{"null in a required column", "INSERT INTO MV_CPTE (CUENTA) VALUES (NULL)", 515,
                  -2147217873}),
    testing_support::CaseNames([](const ErrorCase& c) { return testing_support::CaseText(c.name); }));

// Distinguishes a connection never opened, which fails through LastError alone, from an open one
// whose link has gone, which fills Errors with the lost-link entry.
TEST_F(AdoConnection, ClosedConnectionAndLostLink)
{
    Connection c;
    EXPECT_EQ(c.Execute(QStringLiteral("SELECT 1")), nullptr);
    EXPECT_EQ(c.LastError.Number, kErrObjectClosed);
    EXPECT_EQ(c.Errors.Count(), 0);

    Recordset rs;
    // A Recordset opened on a closed or null connection reports kErrInvalidConnection on its own
    // LastError.
    EXPECT_FALSE(rs.Open(QStringLiteral("SELECT 1"), &c));
    EXPECT_EQ(rs.LastError.Number, kErrInvalidConnection);
    EXPECT_FALSE(rs.Open(QStringLiteral("SELECT 1"), nullptr));
    EXPECT_EQ(rs.LastError.Number, kErrInvalidConnection);

    // The link under an open connection goes away: the provider's lost-link error, native 11.
    ASSERT_TRUE(c.Open(Text()));
    // Closing the Qt database underneath leaves the object's State open, as a dropped link would.
    c.database().close();
    EXPECT_EQ(c.State(), adStateOpen);
    EXPECT_EQ(c.Execute(QStringLiteral("SELECT 1")), nullptr);
    ASSERT_EQ(c.Errors.Count(), 1);
    EXPECT_EQ(c.Errors[0].NativeError, kNativeLostLink);
    EXPECT_EQ(c.Errors[0].Number, kErrUnspecified);
    // 08S01 is the SQLState callers test for a broken link.
    EXPECT_EQ(c.Errors[0].SQLState, QStringLiteral("08S01"));
    EXPECT_EQ(c.LastError.Number, kErrUnspecified);
    // A recordset open through the broken connection also fails, and the connection's Errors still
    // holds the lost-link entry.
    EXPECT_FALSE(rs.Open(QStringLiteral("SELECT 1"), &c));
    EXPECT_EQ(c.Errors[0].NativeError, kNativeLostLink);

    // Closing and opening again restores it, as the reconnect does.
    c.Close();
    // Open with no arguments rebuilds the Qt connection from ConnectionString, which is the
    // reconnect path.
    ASSERT_TRUE(c.Open());
    EXPECT_TRUE(c.Execute(QStringLiteral("SELECT 1")));
}

TEST_F(AdoConnection, SchemaCatalogueOfTablesAndColumns)
{
    Connection c;
    ASSERT_TRUE(c.Open(Text()));
    auto tables = c.OpenSchema(adSchemaTables);
    ASSERT_TRUE(tables);
    QMap<QString, QString> kinds;
    // Walks the catalogue with Eof and MoveNext, mapping each name to its type.
    for (; !tables->Eof(); tables->MoveNext())
        kinds.insert(tables->Value(QStringLiteral("TABLE_NAME")).toString(),
                     tables->Value(QStringLiteral("TABLE_TYPE")).toString());
    EXPECT_EQ(kinds.value(QStringLiteral("MA_CUENTAS")), QStringLiteral("TABLE"));
    EXPECT_EQ(kinds.value(QStringLiteral("V_CUENTAS")), QStringLiteral("VIEW"));
    // SQLite's internal sqlite_sequence table is kept out of the catalogue.
    EXPECT_FALSE(kinds.contains(QStringLiteral("sqlite_sequence")));

    // Restrictions are catalogue, schema, table and column; a null QVariant means no restriction,
    // and "ma_cuentas" in lower case still matches MA_CUENTAS.
    auto cols = c.OpenSchema(
        adSchemaColumns, {QStringLiteral("empresa"), QVariant(), QStringLiteral("ma_cuentas"), QVariant()});
    ASSERT_TRUE(cols);
    // MA_CUENTAS has 6 columns in the sample schema.
    EXPECT_EQ(cols->RecordCount(), 6);
    QMap<QString, std::pair<int, QVariant>> byName;
    for (; !cols->Eof(); cols->MoveNext())
        byName.insert(cols->Value(QStringLiteral("COLUMN_NAME")).toString(),
                      {cols->Value(QStringLiteral("DATA_TYPE")).toInt(),
                       cols->Value(QStringLiteral("CHARACTER_MAXIMUM_LENGTH"))});
    EXPECT_EQ(byName.value(QStringLiteral("CODIGO")).first, adVarChar);
    EXPECT_EQ(byName.value(QStringLiteral("CODIGO")).second.toInt(), 10);
    EXPECT_EQ(byName.value(QStringLiteral("IMPORTE-DEBE")).first, adCurrency);
    // A currency column has no character length, so that field is a null QVariant.
    EXPECT_FALSE(byName.value(QStringLiteral("IMPORTE-DEBE")).second.isValid());
    EXPECT_EQ(byName.value(QStringLiteral("ALTA")).first, adDBTimeStamp);
    EXPECT_EQ(byName.value(QStringLiteral("ACTIVA")).first, adBoolean);

    // One column by name; another catalogue holds nothing here.
    cols = c.OpenSchema(adSchemaColumns,
                        {QVariant(), QVariant(), QStringLiteral("MA_CUENTAS"), QStringLiteral("nombre")});
    ASSERT_TRUE(cols);
    EXPECT_EQ(cols->RecordCount(), 1);
    // A catalogue other than the open database still gives an open recordset, empty and at Eof at
    // once.
    cols = c.OpenSchema(adSchemaColumns,
                        {QStringLiteral("otra"), QVariant(), QStringLiteral("MA_CUENTAS"), QVariant()});
    ASSERT_TRUE(cols);
    EXPECT_EQ(cols->RecordCount(), 0);
    EXPECT_TRUE(cols->Eof());
}

}  // namespace

namespace {

// Dialect features are rewritten before they reach SQLite: getDate() must give a timestamp close
// to now, and TOP with a with(nolock) hint must run.
TEST_F(AdoConnection, StatementsAreTranslatedAndTheEngineExtensionsRegistered)
{
    Connection c;
    ASSERT_TRUE(c.Open(Text()));
    auto rs = c.Execute(QStringLiteral("select  getDate() as fecha"));
    ASSERT_TRUE(rs) << c.LastError.Description.toStdString();
    // The column's type is reported as a timestamp, not as text.
    EXPECT_EQ(rs->Fields(QStringLiteral("FECHA")).Type, adDBTimeStamp);
    const QDateTime now = rs->Value(QStringLiteral("fecha")).toDateTime();
    EXPECT_TRUE(now.isValid());
    // Within 120 seconds of the local clock in either direction.
    EXPECT_LT(std::abs(now.secsTo(QDateTime::currentDateTime())), 120);

    rs = c.Execute(QStringLiteral("SELECT TOP 1 * FROM MA_CUENTAS with(nolock)  WHERE CODIGO = '001'"));
    ASSERT_TRUE(rs) << c.LastError.Description.toStdString();
    EXPECT_EQ(rs->RecordCount(), 1);
}

// Statements are split on carriage returns, so repeated \r separators give empty lines that must
// be skipped.
TEST_F(AdoConnection, ScriptBatchGoesOnAfterAConstraintErrorAndTheCallerDecides)
{
    // The statement batch of the system: statements one per line inside a transaction; a
    // duplicate key ends only its statement, and the caller commits or rolls back.
    Connection c;
    ASSERT_TRUE(c.Open(Text()));
    const QString batch = QStringLiteral(
        "BEGIN TRANSACTION \r\r\rINSERT INTO MA_CUENTAS (CODIGO, NOMBRE) VALUES ('001', 'dup')"
        "\rINSERT INTO MA_CUENTAS (CODIGO, NOMBRE) VALUES ('009', 'nuevo')\r");
    // The duplicate makes Execute return nullptr, but the transaction stays open and the '009'
    // insert still runs.
    EXPECT_EQ(c.Execute(batch), nullptr);
    ASSERT_GE(c.Errors.Count(), 1);
    EXPECT_EQ(c.Errors[0].NativeError, kNativeDuplicateKey);
    // The caller's COMMIT keeps the row that succeeded.
    ASSERT_TRUE(c.Execute(QStringLiteral("COMMIT TRANSACTION"))) << c.LastError.Description.toStdString();
    auto rs = c.Execute(QStringLiteral("SELECT COUNT(*) AS N FROM MA_CUENTAS WHERE CODIGO = '009'"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->Value(QStringLiteral("N")).toInt(), 1);

    // The same shape, but the caller rolls back, so '010' must be gone.
    EXPECT_EQ(c.Execute(QStringLiteral("BEGIN TRANSACTION \rINSERT INTO MA_CUENTAS (CODIGO) VALUES ('010')\r"
                                       "INSERT INTO MA_CUENTAS (CODIGO) VALUES ('001')\r")),
              nullptr);
    ASSERT_TRUE(c.Execute(QStringLiteral("ROLLBACK TRANSACTION")));
    rs = c.Execute(QStringLiteral("SELECT COUNT(*) AS N FROM MA_CUENTAS WHERE CODIGO = '010'"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->Value(QStringLiteral("N")).toInt(), 0);
}

}  // namespace

namespace {

// A writer that meets a held lock gives up after CommandTimeout and reports the lock time-out
// numbers instead of hanging.
TEST_F(AdoConnection, WriterWaitingPastTheCommandTimeOutGetsTheLockTimeOut)
{
    Connection holder, waiter;
    ASSERT_TRUE(holder.Open(Text()));
    ASSERT_TRUE(waiter.Open(Text()));
    waiter.CommandTimeout = 0;  // give up at once instead of waiting for the lock
    ASSERT_TRUE(holder.BeginTrans());
    ASSERT_TRUE(holder.Execute(QStringLiteral("UPDATE MA_CUENTAS SET NOTAS = 'h'")));
    EXPECT_EQ(waiter.Execute(QStringLiteral("UPDATE MA_CUENTAS SET NOTAS = 'w'")), nullptr);
    ASSERT_EQ(waiter.Errors.Count(), 1);
    // 1222 with SQLState HYT00 is the pair callers treat as a lock time-out.
    EXPECT_EQ(waiter.Errors[0].NativeError, 1222);
    EXPECT_EQ(waiter.Errors[0].SQLState, QStringLiteral("HYT00"));
    ASSERT_TRUE(holder.CommitTrans());
    // Once the holder commits, the lock is free and the same update succeeds.
    EXPECT_TRUE(waiter.Execute(QStringLiteral("UPDATE MA_CUENTAS SET NOTAS = 'w'")));
}

}  // namespace
