/*
 * Checks how connection texts are parsed by ConnectionText and resolved by ResolveConnectionText
 * into a ConnectionTarget: provider, Qt driver, the name handed to Qt and the logical database.
 * SQL Server and Oracle texts are rewritten into ODBC texts whose driver names come from settings,
 * ODBC and DSN texts pass through unchanged, and Server=sqlite: texts point at a .db file that
 * must stay inside the server's folder. Setting overrides outlive a test, so the tests that rely
 * on defaults clear them first and the one that sets them clears them at its end.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "ado_test_support.h"
#include "platform/ado/ado_connection_text.h"
#include "platform/runtime/settings.h"
#include "support/case_names.h"

using namespace ado;

namespace {

TEST(AdoConnectionText, KeysIgnoreCaseAndBlanksAroundKeysAndValuesAreTrimmed)
{
    // value and has take a list of key names; lookups ignore case and trimming removes the blanks
    // in "Database =" and "Pwd= p ".
    const ConnectionText ct(
        QStringLiteral("PROVIDER=SQLOLEDB;Server=s;Database =db;UId=u;Pwd= p ;Connect Timeout=5;"));
    EXPECT_EQ(ct.value({"provider"}), QStringLiteral("SQLOLEDB"));
    EXPECT_EQ(ct.value({"DATABASE"}), QStringLiteral("db"));
    EXPECT_EQ(ct.value({"uid"}), QStringLiteral("u"));
    EXPECT_EQ(ct.value({"PWD"}), QStringLiteral("p"));
    // A key with an inner blank still matches once the outer blanks are trimmed.
    EXPECT_EQ(ct.value({"connect timeout"}), QStringLiteral("5"));
    EXPECT_FALSE(ct.has({"Driver"}));
}

TEST(AdoConnectionText, BracedAndQuotedValuesMayHoldSemicolons)
{
    // A braced value keeps its braces and turns "}}" inside into one "}", so "{a;b}}c}" reads as
    // "{a;b}c}"; quotes are stripped and hide the semicolon.
    const ConnectionText ct(QStringLiteral("Driver={SQLite3};Pwd={a;b}}c};User='x;y';Database=f.db"));
    EXPECT_EQ(ct.value({"Driver"}), QStringLiteral("{SQLite3}"));
    EXPECT_EQ(ct.value({"Pwd"}), QStringLiteral("{a;b}c}"));
    EXPECT_EQ(ct.value({"User"}), QStringLiteral("x;y"));
    EXPECT_EQ(ct.value({"Database"}), QStringLiteral("f.db"));
}

// One connection text and what it must resolve to.
struct TargetCase {
    const char* name;
    const char* text;
    Provider provider;
    const char* qtDriver;
    // The text or path Qt opens, such as a built ODBC text or the .db file.
    const char* databaseName;  // expected Qt database name ("" = not checked here)
    // Logical database name, reported as DefaultDatabase.
    const char* database;
};

class AdoConnectionTargets : public ::testing::TestWithParam<TargetCase> {};

TEST_P(AdoConnectionTargets, MapProviderToQtDriver)
{
    // Overrides left by another test would change the driver names, so the defaults are restored
    // first.
    platform::ClearSettingOverrides();
    const TargetCase& c = GetParam();
    const ConnectionTarget t = ResolveConnectionText(QString::fromUtf8(c.text));
    EXPECT_EQ(t.provider, c.provider) << c.name;
    EXPECT_EQ(t.qtDriver, QString::fromLatin1(c.qtDriver)) << c.name;
    EXPECT_EQ(t.databaseName, QString::fromUtf8(c.databaseName)) << c.name;
    EXPECT_EQ(t.database, QString::fromUtf8(c.database)) << c.name;
}

// Server ports after a comma or a colon both become PORT=; a password holding ';' is braced with
// its closing brace doubled, so "{a;b}" becomes "{{a;b}}}"; a DSN text names no database, and a
// text with no provider resolves to nothing.
INSTANTIATE_TEST_SUITE_P(
    Texts, AdoConnectionTargets,
    ::testing::Values(
        TargetCase{"sql server as the system builds it",
                   "PROVIDER=SQLOLEDB;Server=s;Database =db;UId=u;Pwd=p;Connect Timeout=5;",
                   Provider::SqlServer, "QODBC", "DRIVER={FreeTDS};SERVER=s;DATABASE=db;UID=u;PWD=p;", "db"},
        TargetCase{"sql server with a port after a comma",
                   "Provider=SQLOLEDB;Server=srv,1433;Database=db;UId=u;Pwd=p;", Provider::SqlServer, "QODBC",
                   "DRIVER={FreeTDS};SERVER=srv;PORT=1433;DATABASE=db;UID=u;PWD=p;", "db"},
        TargetCase{"sql server with a port after a colon",
                   "Provider=SQLOLEDB;Server=srv:1500;Database=db;UId=u;Pwd=p;", Provider::SqlServer, "QODBC",
                   "DRIVER={FreeTDS};SERVER=srv;PORT=1500;DATABASE=db;UID=u;PWD=p;", "db"},
        TargetCase{"password with a semicolon is braced",
                   "Provider=SQLOLEDB;Server=s;Database=db;UId=u;Pwd={a;b};", Provider::SqlServer, "QODBC",
                   "DRIVER={FreeTDS};SERVER=s;DATABASE=db;UID=u;PWD={{a;b}}};", "db"},
        TargetCase{"oracle", "Provider=OraOLEDB.Oracle.1;Data Source=ORCL;User Id=u;Password=p;",
                   Provider::Oracle, "QODBC", "DRIVER={Oracle};DBQ=ORCL;UID=u;PWD=p;", "ORCL"},
        TargetCase{"odbc text handed over as given", "Driver={SQLite3};Database=/tmp/x.db;", Provider::Odbc,
                   "QODBC", "Driver={SQLite3};Database=/tmp/x.db;", "/tmp/x.db"},
        TargetCase{"dsn", "DSN=ventas;UID=u", Provider::Odbc, "QODBC", "DSN=ventas;UID=u", ""},
        TargetCase{"no provider", "Server=s;Database=db", Provider::None, "", "", ""}),
    testing_support::CaseNames([](const TargetCase& c) { return testing_support::CaseText(c.name); }));

// The driver named in each ODBC text is read from the Odbc/SqlServerDriver and Odbc/OracleDriver
// settings.
TEST(AdoConnectionTargets, DriverNamesComeFromSettings)
{
    platform::SetSettingOverride(QStringLiteral("Odbc/SqlServerDriver"),
                                 QStringLiteral("ODBC Driver 18 for SQL Server"));
    platform::SetSettingOverride(QStringLiteral("Odbc/OracleDriver"),
                                 QStringLiteral("Oracle 21 ODBC driver"));
    EXPECT_TRUE(
        ResolveConnectionText(QStringLiteral("PROVIDER=SQLOLEDB;Server=s;Database =db;UId=u;Pwd=p;"))
            .databaseName.startsWith(QStringLiteral("DRIVER={ODBC Driver 18 for SQL Server};SERVER=s;")));
    EXPECT_TRUE(ResolveConnectionText(
                    QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=X;User Id=u;Password=p;"))
                    .databaseName.startsWith(QStringLiteral("DRIVER={Oracle 21 ODBC driver};DBQ=X;")));
    // Only EXPECT checks precede this, so the overrides are cleared even when a check fails.
    platform::ClearSettingOverrides();
}

// The user and password passed to Open replace UId and Pwd from the text.
TEST(AdoConnectionTargets, UserAndPasswordGivenToOpenOverrideTheText)
{
    const ConnectionTarget t =
        ResolveConnectionText(QStringLiteral("PROVIDER=SQLOLEDB;Server=s;Database=db;UId=u;Pwd=p;"),
                              QStringLiteral("v"), QStringLiteral("q"));
    EXPECT_TRUE(t.databaseName.contains(QStringLiteral("UID=v;PWD=q;")));
}

TEST(AdoConnectionTargets, EmbeddedEngineFolderFileAndSibling)
{
    ado_testing::DatabaseFolder folder;
    const QString main = folder.Create(QStringLiteral("empresa.db"), "CREATE TABLE T (A int);");
    const QString dir = folder.path();

    // A folder: the database is "<Database>.db" inside it.
    ConnectionTarget t =
        ResolveConnectionText(QLatin1String("PROVIDER=SQLOLEDB;Server=sqlite:") + dir +
                              QLatin1String(";Database =empresa;UId=u;Pwd=p;Connect Timeout=5;"));
    EXPECT_EQ(t.provider, Provider::Sqlite);
    EXPECT_EQ(t.qtDriver, QStringLiteral("QSQLITE"));
    // cleanPath on both sides avoids differences in separators or doubled slashes.
    EXPECT_EQ(QDir::cleanPath(t.databaseName), QDir::cleanPath(main));
    EXPECT_EQ(t.database, QStringLiteral("empresa"));

    // A file named by its base name, in any case, or with no database named.
    t = ResolveConnectionText(QLatin1String("Server=sqlite:") + main + QLatin1String(";Database=EMPRESA"));
    // The file's base name matches "EMPRESA" regardless of case.
    EXPECT_EQ(t.databaseName, main);
    t = ResolveConnectionText(QLatin1String("Server=sqlite:") + main + QLatin1String(";Database="));
    EXPECT_EQ(t.databaseName, main);
    // With no Database given, the logical name comes from the file's base name.
    EXPECT_EQ(t.database, QStringLiteral("empresa"));

    // Another database on the same server: the sibling file.
    t = ResolveConnectionText(QLatin1String("PROVIDER=SQLOLEDB;Server=sqlite:") + main +
                              QLatin1String(";Database =JGP_EST;UId=u;Pwd=p;"));
    // A different name beside a file server resolves to a sibling .db in the same folder.
    EXPECT_EQ(t.databaseName, dir + QStringLiteral("/JGP_EST.db"));
    EXPECT_EQ(t.database, QStringLiteral("JGP_EST"));

    // A folder with no database named cannot be opened.
    t = ResolveConnectionText(QLatin1String("Server=sqlite:") + dir + QLatin1String(";Database="));
    // A folder alone does not say which file to open.
    EXPECT_FALSE(t.error.isEmpty());

    // A database name never leads out of the server's folder.
    for (const char* name : {"../empresa", "..\\empresa", "sub/empresa", ".."}) {
        t = ResolveConnectionText(QLatin1String("Server=sqlite:") + dir + QLatin1String(";Database=") +
                                  QLatin1String(name));
        EXPECT_FALSE(t.error.isEmpty()) << name;
        EXPECT_TRUE(t.databaseName.isEmpty()) << name;
    }
}

}  // namespace
