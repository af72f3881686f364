/*
 * Checks detail::QtSqlError and detail::SqliteError, which turn a driver's QSqlError or an SQLite
 * result code and message into an Error carrying SQL Server's native number and an ADO Number, and
 * RecordsetError, which builds ADO's own recordset errors. The parameterised cases fix the native
 * number each driver text or code yields, and the table test also fixes the wording of file and
 * disk failures.
 */
#include <gtest/gtest.h>

#include <QSqlError>

#include <sqlite3.h>

#include "platform/ado/ado_errors.h"
#include "support/case_names.h"

// The mapping of the drivers' errors to SQL Server's numbers, for the engines the tests cannot
// reach (SQL Server through FreeTDS) and for codes the embedded engine rarely gives.
using namespace ado;

namespace {

// One driver error as Qt delivers it and the numbers it must map to.
struct QtCase {
    const char* name;
    Provider provider;
    // The driver's text, which the mapping may read when the code alone does not decide.
    const char* databaseText;
    // Qt's native error code, passed as a string as QSqlError keeps it.
    const char* nativeCode;
    qint64 native;
    qint64 number;
};

class AdoQtErrorMapping : public ::testing::TestWithParam<QtCase> {};

TEST_P(AdoQtErrorMapping, GivesTheServerNumbers)
{
    const QtCase& c = GetParam();
    // Driver text, database text, error type and native code, in QSqlError's argument order.
    const QSqlError error(QStringLiteral("QODBC: Unable to execute statement"),
                          QString::fromUtf8(c.databaseText), QSqlError::StatementError,
                          QString::fromLatin1(c.nativeCode));
    const Error e = detail::QtSqlError(error, c.provider);
    EXPECT_EQ(e.NativeError, c.native) << c.name;
    EXPECT_EQ(e.Number, c.number) << c.name;
    EXPECT_FALSE(e.Description.isEmpty()) << c.name;
}

// For SQL Server the native code passes through or maps to a known number; FreeTDS read and write
// failures become the lost-link number; the ODBC case has code "0" and is caught by 08S01 in its
// text; SQLite through ODBC always gives 19, so its message text chooses between duplicate key,
// foreign key and truncation.
INSTANTIATE_TEST_SUITE_P(
    Drivers, AdoQtErrorMapping,
    ::testing::Values(
        QtCase{"sql server duplicate key", Provider::SqlServer,
               "[FreeTDS][SQL Server]Violation of PRIMARY KEY constraint 'PK_T'.", "2627",
               kNativeDuplicateKey, detail::kHrIntegrityViolation},
        QtCase{"sql server foreign key", Provider::SqlServer,
               "[FreeTDS][SQL Server]The INSERT statement conflicted", "547", kNativeForeignKey,
               detail::kHrIntegrityViolation},
        QtCase{"sql server truncation", Provider::SqlServer,
               "[FreeTDS][SQL Server]String or binary data would be truncated.", "8152", kNativeTruncation,
               detail::kHrDataOverflow},
        QtCase{"sql server syntax", Provider::SqlServer, "[FreeTDS][SQL Server]Incorrect syntax near 'x'.",
               "102", 102, kErrCommandFailed},
        QtCase{"sql server invalid object", Provider::SqlServer,
               "[FreeTDS][SQL Server]Invalid object name 'X'.", "208", 208, detail::kHrNoSuchTable},
        QtCase{"freetds write failed", Provider::SqlServer, "[FreeTDS][SQL Server]Write to the server failed",
               "20006", kNativeLostLink, kErrUnspecified},
        QtCase{"freetds read failed", Provider::SqlServer, "[FreeTDS][SQL Server]Read from the server failed",
               "20004", kNativeLostLink, kErrUnspecified},
        QtCase{"odbc state 08S01 in the text", Provider::Odbc, "[unixODBC]08S01 Communication link failure",
               "0", kNativeLostLink, kErrUnspecified},
        QtCase{"sqlite odbc unique", Provider::Odbc, "UNIQUE constraint failed: T.ID (19)", "19",
               kNativeDuplicateKey, detail::kHrIntegrityViolation},
        QtCase{"sqlite odbc foreign key", Provider::Odbc, "FOREIGN KEY constraint failed (19)", "19",
               kNativeForeignKey, detail::kHrIntegrityViolation},
        QtCase{"sqlite odbc length check", Provider::Odbc,
               "CHECK constraint failed: length(NOMBRE) <= 50 (19)", "19", kNativeTruncation,
               detail::kHrDataOverflow}),
    testing_support::CaseNames([](const QtCase& c) { return testing_support::CaseText(c.name); }));

// One SQLite result code with its message and the expected native number.
struct SqliteCase {
    const char* name;
    int code;
    const char* message;
    qint64 native;
};

class AdoSqliteErrorMapping : public ::testing::TestWithParam<SqliteCase> {};

TEST_P(AdoSqliteErrorMapping, GivesTheServerNumbers)
{
    // Only NativeError is checked here; Number and Description are checked in other tests.
    const Error e = detail::SqliteError(GetParam().code, QString::fromUtf8(GetParam().message));
    EXPECT_EQ(e.NativeError, GetParam().native) << GetParam().name;
}

// Some codes need the message too: a CHECK on length(...) gives a different number from any other
// CHECK, and a plain SQLITE_ERROR splits into syntax, missing table and missing column by its
// text.
INSTANTIATE_TEST_SUITE_P(
    Codes, AdoSqliteErrorMapping,
    ::testing::Values(
        SqliteCase{"primary key", SQLITE_CONSTRAINT_PRIMARYKEY, "UNIQUE constraint failed: T.A", 2627},
        SqliteCase{"unique index", SQLITE_CONSTRAINT_UNIQUE, "UNIQUE constraint failed: T.B", 2627},
        SqliteCase{"foreign key", SQLITE_CONSTRAINT_FOREIGNKEY, "FOREIGN KEY constraint failed", 547},
        SqliteCase{"length check", SQLITE_CONSTRAINT_CHECK, "CHECK constraint failed: length(X) <= 4", 8152},
        SqliteCase{"other check", SQLITE_CONSTRAINT_CHECK, "CHECK constraint failed: X > 0", 547},
        SqliteCase{"not null", SQLITE_CONSTRAINT_NOTNULL, "NOT NULL constraint failed: T.A", 515},
        SqliteCase{"busy", SQLITE_BUSY, "database is locked", 1222},
        SqliteCase{"disk gone", SQLITE_IOERR_READ, "disk I/O error", kNativeLostLink},
        SqliteCase{"syntax", SQLITE_ERROR, "near \"SELEC\": syntax error", 102},
        SqliteCase{"no table", SQLITE_ERROR, "no such table: X", 208},
        SqliteCase{"no column", SQLITE_ERROR, "no such column: X", 207}),
    testing_support::CaseNames([](const SqliteCase& c) { return testing_support::CaseText(c.name); }));

// A write the disk or the database file refuses (a file made read-only under the open
// connection, a full disk) names the disk or the database, never the network; the lost-link
// number stays where the recovery looks for it.
TEST(AdoSqliteErrorMapping, FileAndDiskFailuresNameTheDiskOrTheDatabase)
{
    // words is the phrase the Description must contain for that failure.
    const struct {
        int code;
        const char* message;
        qint64 native;
        const char* words;
    } cases[] = {
        {SQLITE_IOERR_WRITE, "disk I/O error", kNativeLostLink, "database file"},
        {SQLITE_IOERR_FSYNC, "disk I/O error", kNativeLostLink, "database file"},
        {SQLITE_CANTOPEN, "unable to open database file", kNativeLostLink, "database file"},
        {SQLITE_READONLY, "attempt to write a readonly database", 3906, "database is read-only"},
        {SQLITE_FULL, "database or disk is full", 1105, "disk is full"},
    };
    // Each description must name the file or disk, keep SQLite's own message and never mention the
    // network, while I/O and open failures still carry the lost-link native.
    for (const auto& c : cases) {
        const Error e = detail::SqliteError(c.code, QString::fromUtf8(c.message));
        EXPECT_EQ(e.NativeError, c.native) << c.message;
        EXPECT_TRUE(e.Description.contains(QString::fromUtf8(c.words))) << e.Description.toStdString();
        EXPECT_TRUE(e.Description.contains(QString::fromUtf8(c.message))) << e.Description.toStdString();
        EXPECT_FALSE(e.Description.contains(QStringLiteral("network"), Qt::CaseInsensitive))
            << e.Description.toStdString();
    }
}

}  // namespace

namespace {

// What a caller raises for a recordset that an open left closed or that lacks a field: ADO's
// own number, description and source, as the error box shows them.
TEST(AdoRecordsetError, CarriesAdosNumberDescriptionAndSource)
{
    // RecordsetError fills Number, a Spanish description and the source ADODB.Recordset from an
    // ADO error code, with no driver involved.
    const Error closed = RecordsetError(kErrObjectClosed);
    EXPECT_EQ(closed.Number, 3704);
    EXPECT_EQ(closed.Description,
              QStringLiteral("No se permite realizar esta operación si el objeto está cerrado."));
    EXPECT_EQ(closed.Source, QStringLiteral("ADODB.Recordset"));
    const Error missing = RecordsetError(kErrItemNotFound);
    EXPECT_EQ(missing.Number, 3265);
    EXPECT_EQ(
        missing.Description,
        QStringLiteral(
            "No se encontró el elemento en la colección que corresponde al nombre o al ordinal solicitado."));
}

}  // namespace
