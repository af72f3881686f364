/*
 * Checks that the engine extensions make SQLite answer like SQL Server: a SQLSERVER collation that
 * ignores case and trailing blanks but keeps accents and Spanish letter order, SQL Server-style
 * functions, and a registry of stored procedures found by name. Each test opens its own database,
 * so the only state carried between tests is the procedure registry, which one test adds to. The
 * same function cases run twice: once through Register on a QSQLITE connection and once through
 * the loadable extension on a bare sqlite3 connection. Both paths must give identical text for
 * every expression.
 */
#include <gtest/gtest.h>

#include <string>

#include <QDate>
#include <QStringList>

#include <sqlite3.h>

#include "platform/sqlite/sql_dialect.h"
#include "platform/sqlite/sqlite_extensions.h"
#include "sql_test_db.h"
#include "support/case_names.h"

using sql_test::TestDb;

namespace {

// ---- the collation -----------------------------------------------------------------------------

struct CollationCase {
    const char* a;
    const char* b;
    // Only these three values can pass, because the result is rebuilt from the two boolean columns
    // into exactly -1, 0 or 1.
    int expected;  // -1 a < b, 0 equal, 1 a > b
};

class SqlServerCollation : public ::testing::TestWithParam<CollationCase> {};

TEST_P(SqlServerCollation, ComparesLikeSqlServer)
{
    TestDb d;
    ASSERT_TRUE(d.ok());
    QSqlQuery q(d.db());
    // The placeholders are bound in the order a, b, a, b, so the row answers a = b and then a < b,
    // both under the collation.
    ASSERT_TRUE(q.prepare(QStringLiteral("SELECT ? = ? COLLATE SQLSERVER, ? < ? COLLATE SQLSERVER")));
    const QString a = QString::fromUtf8(GetParam().a);
    const QString b = QString::fromUtf8(GetParam().b);
    q.addBindValue(a);
    q.addBindValue(b);
    q.addBindValue(a);
    q.addBindValue(b);
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    ASSERT_TRUE(q.next());
    // Equality is checked first; otherwise the less-than column chooses between -1 and 1. For
    // "José" against "JOSE" both columns are 0, so got is 1.
    const int got = q.value(0).toInt() == 1 ? 0 : q.value(1).toInt() == 1 ? -1 : 1;
    EXPECT_EQ(got, GetParam().expected) << GetParam().a << " vs " << GetParam().b;
}

// The pairs cover these rules: trailing blanks are ignored, so an empty text equals three blanks.
// Leading blanks and a tab do count, and the tab sorts below the space. Case is ignored but
// accents are not, and ñ sorts after n and before o.
INSTANTIATE_TEST_SUITE_P(
    Pairs, SqlServerCollation,
    ::testing::Values(CollationCase{"ok", "OK", 0}, CollationCase{"name ", "name", 0},
                      CollationCase{"ab   ", "AB", 0}, CollationCase{"", "   ", 0},
                      CollationCase{" name", "name", -1},  // leading blanks count
                      CollationCase{"José", "JOSÉ", 0},
                      // accent-sensitive, as SQL Server's CI_AS collations
                      CollationCase{"José", "JOSE", 1}, CollationCase{"camion", "camión", -1},
                      CollationCase{"camión", "camiona", -1}, CollationCase{"ñandú", "ÑANDÚ", 0},
                      CollationCase{"ñandu", "nandu", 1}, CollationCase{"n", "ñ", -1},
                      CollationCase{"ñ", "o", -1}, CollationCase{"abc", "abd", -1},
                      CollationCase{"ab", "abc", -1}, CollationCase{"b", "A", 1},
                      CollationCase{"a\tb", "a b", -1}),
    testing_support::CaseNames([](const CollationCase& c) { return testing_support::CaseText(c.a, c.b); }));

TEST(SqlServerCollationColumns, LiteralComparisonsAndKeysOfColumns)
{
    TestDb d;
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(
        d.Rows(QStringLiteral("SELECT 'ok' = 'OK' COLLATE SQLSERVER, 'name ' = 'name' COLLATE SQLSERVER")),
        QStringLiteral("1|1"));
    // The collation on the column also governs its UNIQUE index. That is why the later insert of
    // 'email_de ' collides with 'EMAIL_DE'.
    d.Exec(QStringLiteral("CREATE TABLE K (CLAVE TEXT COLLATE SQLSERVER UNIQUE)"));
    d.Exec(QStringLiteral("INSERT INTO K VALUES ('EMAIL_DE'), ('o'), ('Ñu'), ('nz')"));
    // A key stored upper-case is found again by its lower-case, blank-padded spelling.
    EXPECT_EQ(d.Rows(QStringLiteral("SELECT CLAVE FROM K WHERE CLAVE = 'email_de   '")),
              QStringLiteral("EMAIL_DE"));
    // Spanish order: n before ñ before o.
    EXPECT_EQ(d.Rows(QStringLiteral("SELECT CLAVE FROM K ORDER BY CLAVE")),
              QStringLiteral("EMAIL_DE;nz;Ñu;o"));
    // The unique key sees 'email_de ' as the same key, as SQL Server would (duplicate key).
    QSqlQuery q(d.db());
    // Only the failure is checked, not the engine's message.
    EXPECT_FALSE(q.exec(QStringLiteral("INSERT INTO K VALUES ('email_de ')")));
}

// ---- the functions -----------------------------------------------------------------------------

struct FunctionCase {
    const char* expression;
    const char* expected;  // NULL as "NULL"
};

class SqlServerFunctions : public ::testing::TestWithParam<FunctionCase> {};

TEST_P(SqlServerFunctions, GiveSqlServerResults)
{
    TestDb d;
    ASSERT_TRUE(d.ok());
    // The expression runs as SQLite text with no translation, so it calls the registered names
    // directly, such as mssql_left.
    EXPECT_EQ(d.Rows(QStringLiteral("SELECT ") + QString::fromUtf8(GetParam().expression)),
              QString::fromUtf8(GetParam().expected))
        << GetParam().expression;
}

// These cases are shared by the registered and the loaded variants, so a case added here is
// checked on both paths. Worked examples: charindex with start 3 skips the first b and finds the
// one at position 4, even though it searched for 'B'. Adding one month to 2024-01-31 clamps to
// 2024-02-29. A datediff of two minutes across midnight counts as 1 day, because it counts
// boundaries crossed. Dates in dd/MM/yyyy form are read as well.
const FunctionCase kFunctionCases[] = {
    FunctionCase{"len('abc  ')", "3"},
    FunctionCase{"len('  ab')", "4"},
    FunctionCase{"len('')", "0"},
    FunctionCase{"len(NULL)", "NULL"},
    FunctionCase{"len('año')", "3"},
    FunctionCase{"rtrim(ltrim('  a b  '))", "a b"},
    FunctionCase{"substring('abcdef', 2, 3)", "bcd"},
    FunctionCase{"charindex('b', 'abc')", "2"},
    FunctionCase{"charindex('X', 'abc')", "0"},
    FunctionCase{"charindex('B', 'abcb', 3)", "4"},
    FunctionCase{"charindex(NULL, 'abc')", "NULL"},
    FunctionCase{"mssql_left('abcdef', 2)", "ab"},
    FunctionCase{"mssql_right('abcdef', 2)", "ef"},
    FunctionCase{"mssql_left('ab', 5)", "ab"},
    FunctionCase{"mssql_left(NULL, 1)", "NULL"},
    FunctionCase{"isnumeric('12.5'), isnumeric(' 3 '), isnumeric('abc'), isnumeric(7)", "1|1|0|1"},
    FunctionCase{"FN_SOLO_FECHA('2024-03-15 18:30:00')", "2024-03-15 00:00:00"},
    FunctionCase{"FN_SOLO_FECHA('15/03/2024 10:00')", "2024-03-15 00:00:00"},
    FunctionCase{"FN_SOLO_FECHA(NULL)", "NULL"},
    FunctionCase{"year('2024-03-15 18:30:00'), month('2024-03-15 18:30:00'), day('2024-03-15 18:30:00')",
                 "2024|3|15"},
    FunctionCase{"datediff('day', '2024-03-15 23:59:00', '2024-03-16 00:01:00')", "1"},
    FunctionCase{"datediff('dd', '2024-03-16', '2024-03-15')", "-1"},
    FunctionCase{"datediff('month', '2024-01-31', '2024-02-01')", "1"},
    FunctionCase{"datediff('year', '2023-12-31 23:59:59', '2024-01-01')", "1"},
    FunctionCase{"datediff('hour', '2024-03-15 10:59:00', '2024-03-15 11:00:00')", "1"},
    FunctionCase{"datediff('minute', '2024-03-15 10:59:59', '2024-03-15 11:00:00')", "1"},
    FunctionCase{"datediff('week', '2024-03-16', '2024-03-17')", "1"},  // Saturday to Sunday
    FunctionCase{"datediff('day', '01/03/2024', '31/03/2024')", "30"},
    FunctionCase{"dateadd('day', 1, '2024-02-28 10:00:00')", "2024-02-29 10:00:00"},
    FunctionCase{"dateadd('month', 1, '2024-01-31')", "2024-02-29 00:00:00"},
    FunctionCase{"dateadd('yy', -1, '2024-02-29')", "2023-02-28 00:00:00"},
    FunctionCase{"datepart('dw', '2024-03-17')", "1"},
    FunctionCase{"convert('NVARCHAR', '2024-03-05 10:00:00', 103)", "05/03/2024"},
    FunctionCase{"convert('VARCHAR(8)', '2024-03-05 10:00:00', 112)", "20240305"},
    FunctionCase{"convert('VARCHAR(3)', 'abcdef')", "abc"},
    FunctionCase{"convert('INT', '12')", "12"},
    FunctionCase{"convert('NVARCHAR', 15)", "15"},
    FunctionCase{"convert('DATETIME', '05/03/2024')", "2024-03-05 00:00:00"}};

INSTANTIATE_TEST_SUITE_P(Calls, SqlServerFunctions, ::testing::ValuesIn(kFunctionCases),
                         testing_support::CaseNames([](const FunctionCase& c) {
                             return testing_support::CaseText(c.expression);
                         }));

// ---- the loadable extension --------------------------------------------------------------------

// A connection of the plain engine, as the sqlite3 shell has it, with the extension loaded.
class LoadedExtension {
public:
    LoadedExtension()
    {
        // If the open fails, loaded_ stays false and error_ stays empty, so the test fails with no
        // engine message.
        if (sqlite3_open(":memory:", &db_) != SQLITE_OK) return;
        // Extension loading must be switched on for this connection before sqlite3_load_extension
        // can succeed.
        sqlite3_enable_load_extension(db_, 1);
        char* error = nullptr;
        // A null entry point lets SQLite work out the init function's name from the library file
        // name.
        loaded_ = sqlite3_load_extension(db_, SQLSERVER_EXTENSION, nullptr, &error) == SQLITE_OK;
        // The message is copied into error_ before sqlite3_free releases the engine's buffer;
        // freeing a null pointer does nothing.
        if (error) error_ = error;
        sqlite3_free(error);
    }
    // sqlite3_close on a null handle is a no-op.
    ~LoadedExtension() { sqlite3_close(db_); }
    bool loaded() const { return loaded_; }
    std::string error() const { return error_; }
    // Rows joined by ";", columns by "|", NULL as "NULL"; the engine's message on failure.
    QString Rows(const QString& sql)
    {
        sqlite3_stmt* st = nullptr;
        // The tail pointer is discarded, so only the first statement of the text is prepared and
        // each call must carry a single statement.
        if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            return QStringLiteral("ERROR: ") + QString::fromUtf8(sqlite3_errmsg(db_));
        QStringList rows;
        int rc;
        // rc keeps the last step code. An error raised while stepping, such as a unique-key
        // violation on INSERT, is then returned as "ERROR: " with the connection's last message.
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            QStringList cols;
            // The column type is read before the column text, so a NULL comes out as "NULL" rather
            // than as an empty string.
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                cols << (sqlite3_column_type(st, i) == SQLITE_NULL
                             ? QStringLiteral("NULL")
                             : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i))));
            rows << cols.join(QLatin1Char('|'));
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) return QStringLiteral("ERROR: ") + QString::fromUtf8(sqlite3_errmsg(db_));
        return rows.join(QLatin1Char(';'));
    }

private:
    sqlite3* db_ = nullptr;
    bool loaded_ = false;
    std::string error_;
};

class ExtensionFunctions : public ::testing::TestWithParam<FunctionCase> {};

// The extension is built from the same files as the program's registration: the same answers.
TEST_P(ExtensionFunctions, GiveTheProgramsResults)
{
    // Each case gets a fresh in-memory connection, so nothing made by one expression reaches the
    // next.
    LoadedExtension e;
    ASSERT_TRUE(e.loaded()) << e.error();
    EXPECT_EQ(e.Rows(QStringLiteral("SELECT ") + QString::fromUtf8(GetParam().expression)),
              QString::fromUtf8(GetParam().expected))
        << GetParam().expression;
}

INSTANTIATE_TEST_SUITE_P(Calls, ExtensionFunctions, ::testing::ValuesIn(kFunctionCases),
                         testing_support::CaseNames([](const FunctionCase& c) {
                             return testing_support::CaseText(c.expression);
                         }));

TEST(ExtensionCollation, KeysOrderAndLikeAsInTheProgram)
{
    LoadedExtension e;
    ASSERT_TRUE(e.loaded()) << e.error();
    // The results of the setup statements are ignored; a failure here shows up in the expectations
    // that follow.
    e.Rows(QStringLiteral("CREATE TABLE K (CLAVE TEXT COLLATE SQLSERVER UNIQUE)"));
    e.Rows(QStringLiteral("INSERT INTO K VALUES ('EMAIL_DE'), ('o'), ('Ñu'), ('nz')"));
    EXPECT_EQ(e.Rows(QStringLiteral("SELECT CLAVE FROM K WHERE CLAVE = 'email_de   '")),
              QStringLiteral("EMAIL_DE"));
    EXPECT_EQ(e.Rows(QStringLiteral("SELECT CLAVE FROM K ORDER BY CLAVE")),
              QStringLiteral("EMAIL_DE;nz;Ñu;o"));
    // The duplicate is detected by the "ERROR: " prefix that Rows gives when the step fails.
    EXPECT_TRUE(
        e.Rows(QStringLiteral("INSERT INTO K VALUES ('email_de ')")).startsWith(QLatin1String("ERROR: ")));
    // LIKE follows the same rules as the collation: Ñ matches ñ regardless of case, but 'camion'
    // does not match 'camión'.
    EXPECT_EQ(e.Rows(QStringLiteral("SELECT 'ÑANDÚ' LIKE 'ñan%', 'camion' LIKE 'camión'")),
              QStringLiteral("1|0"));
    // Two more collations are checked: SQLSERVER_AI ignores accents, and SQLSERVER_CS keeps case.
    EXPECT_EQ(
        e.Rows(QStringLiteral("SELECT 'José' = 'JOSE' COLLATE SQLSERVER_AI, 'a' = 'A' COLLATE SQLSERVER_CS")),
        QStringLiteral("1|0"));
}

TEST(SqlServerFunctionsNow, GetdateIsTheLocalNowAsStored)
{
    TestDb d;
    ASSERT_TRUE(d.ok());
    const QString now = d.Rows(QStringLiteral("SELECT getdate()"));
    // Nineteen characters is the yyyy-MM-dd hh:mm:ss form. Only the date part is compared with the
    // local clock.
    EXPECT_EQ(now.size(), 19);
    EXPECT_TRUE(now.startsWith(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))))
        << now.toStdString();
    // The dialect's own spelling reaches it.
    EXPECT_EQ(d.Run(QStringLiteral("select  getDate() as fecha")).left(10), now.left(10));
}

TEST(SqlServerFunctionsRegister, RefusesAConnectionThatIsNotOpen)
{
    // The connection is added but never opened, so Register is given a handle it must refuse.
    QSqlDatabase closed = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("h3_closed"));
    EXPECT_FALSE(sqlite_ext::Register(closed));
    // The handle is released before removeDatabase, so the connection name is no longer in use
    // when it is removed.
    closed = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("h3_closed"));
}

// ---- the stored-procedure registry -------------------------------------------------------------

TEST(ProcedureRegistry, FindsByNameWithoutCaseOrOwner)
{
    // The lookup ignores case, surrounding blanks, a dbo owner and square brackets. A name with
    // extra characters, or an empty name, finds nothing.
    for (const char* name :
         {"sp1_getCfg", "SP1_GETCFG", "dbo.sp1_getcfg", "[dbo].[sp1_getCfg]", " sp1_getCfg "})
        EXPECT_NE(sqlite_ext::FindProcedure(QString::fromUtf8(name)), nullptr) << name;
    EXPECT_EQ(sqlite_ext::FindProcedure(QStringLiteral("sp1_getCfgX")), nullptr);
    EXPECT_EQ(sqlite_ext::FindProcedure(QString()), nullptr);

    // The procedure is registered under an owner-qualified, mixed-case name and found afterwards
    // by the bare lower-case one. It echoes its arguments joined by '+', which shows how the
    // translation unquoted each argument.
    sqlite_ext::RegisterProcedure(QStringLiteral("dbo.H3_Prueba"),
                                  [](QSqlDatabase&, const QStringList& args) {
                                      sqlite_ext::ProcedureResult r;
                                      r.columns = {QStringLiteral("Eco")};
                                      r.rows.push_back({args.join(QLatin1Char('+'))});
                                      return r;
                                  });
    const sqlite_ext::Procedure* p = sqlite_ext::FindProcedure(QStringLiteral("h3_prueba"));
    ASSERT_NE(p, nullptr);
    TestDb d;
    ASSERT_TRUE(d.ok());
    // A call as a batch names it: the translation gives the name and the plain arguments.
    const auto st = sqlite_dialect::Translate(QStringLiteral("H3_PRUEBA \"'a'\",'b''c',0"));
    // The batch is a single procedure call, so the translation gives one statement that carries a
    // name and arguments instead of SQL.
    ASSERT_EQ(st.size(), 1u);
    const sqlite_ext::Procedure* byCall = sqlite_ext::FindProcedure(st[0].procedure);
    ASSERT_EQ(byCall, p);
    // The procedure found for the translated name is called directly, with the arguments just as
    // the translation gave them.
    const sqlite_ext::ProcedureResult r = (*byCall)(d.db(), st[0].arguments);
    ASSERT_EQ(r.rows.size(), 1u);
    // Traced: the double-quoted "'a'" arrives as a, 'b''c' as b'c, and 0 as 0, so the echo is
    // a+b'c+0.
    EXPECT_EQ(r.rows[0].at(0).toString(), QStringLiteral("a+b'c+0"));
}

TEST(ProcedureRegistry, ConfigurationProcedureReadsTheKeysRow)
{
    TestDb d;
    ASSERT_TRUE(d.ok());
    d.Exec(QStringLiteral(
        "CREATE TABLE TA_CONFIGURACION (GRUPO TEXT COLLATE SQLSERVER, CLAVE TEXT COLLATE SQLSERVER, "
        "VALOR TEXT COLLATE SQLSERVER, VALORAUX TEXT COLLATE SQLSERVER)"));
    d.Exec(
        QStringLiteral("INSERT INTO TA_CONFIGURACION VALUES ('OTRO','DESHABILITABUSQUEDACODIGO','NO','o'), "
                       "('DATOS','DESHABILITABUSQUEDACODIGO','SI','aux'), ('DATOS','X','1','')"));
    // sp1_getCfg is found without being registered in this test.
    const sqlite_ext::Procedure* p = sqlite_ext::FindProcedure(QStringLiteral("sp1_getCfg"));
    ASSERT_NE(p, nullptr);
    // The parameter is a fixed-length text of 50: blank-padded, any case.
    const sqlite_ext::ProcedureResult r =
        (*p)(d.db(), {QStringLiteral("DeshabilitaBusquedaCodigo").leftJustified(50, QLatin1Char(' '))});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.columns, (QStringList{QStringLiteral("Valor"), QStringLiteral("ValorAux")}));
    ASSERT_FALSE(r.rows.empty());
    // Two rows share this key; the row of the DATOS group must come first.
    EXPECT_EQ(r.rows[0].at(0).toString(), QStringLiteral("SI"));  // the DATOS group's row first
    EXPECT_EQ(r.rows[0].at(1).toString(), QStringLiteral("aux"));

    // A key that matches no row is a success with no rows, not an error.
    const sqlite_ext::ProcedureResult none = (*p)(d.db(), {QStringLiteral("DeshabilitaBusquedaCodigoArt")});
    EXPECT_TRUE(none.ok);
    EXPECT_TRUE(none.rows.empty());

    TestDb empty;
    ASSERT_TRUE(empty.ok());
    // This database has no TA_CONFIGURACION table, so the query fails and the procedure reports it
    // through ok and error.
    const sqlite_ext::ProcedureResult failed = (*p)(empty.db(), {QStringLiteral("X")});
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.error.isEmpty());
}

}  // namespace
