// The texts the database object builds without a database: connection texts, the security-view
// rewrite, literals, lookup statements, schema statements, name helpers and column types.

#include <gtest/gtest.h>

#include "db/db_dll.h"
#include "db_test_support.h"
#include "support/case_names.h"

using namespace db;

namespace {

// One row of the connection-text table: the five values copied into the object's connection fields
// and the exact text BuildConnectionText must return for them, all as UTF-8 literals.
struct ConnectionCase {
    const char* servidor;
    const char* base;
    const char* usuario;
    const char* clave;
    const char* extendido;
    const char* esperado;
};

// The fixture adds nothing of its own; BuildsTheProviderText runs once for each ConnectionCase
// listed in BothProviders.
class ConnectionTextTest : public ::testing::TestWithParam<ConnectionCase> {};

TEST_P(ConnectionTextTest, BuildsTheProviderText)
{
    const ConnectionCase& c = GetParam();
    // A local object rather than the shared gDB, so the result depends only on the five fields set
    // below and nothing is opened.
    DB_Dll db;
    db.gServidor = QString::fromUtf8(c.servidor);
    db.gDBName = QString::fromUtf8(c.base);
    db.gUsuario = QString::fromUtf8(c.usuario);
    db.gUserPassWord = QString::fromUtf8(c.clave);
    db.gExtended = QString::fromUtf8(c.extendido);
    // Compared as std::string so that a failing row prints both texts whole.
    EXPECT_EQ(db.BuildConnectionText().toStdString(), c.esperado);
}

// Traced by the rows below: without "#" in the server, the SQL Server text lists server, base,
// user and password, then "Connect Timeout=5;", then gExtended. With "#", as in "ORA#2" and "XE",
// the result is "Data Source=XE" plus user and password, and gExtended is dropped even when set.
// An "sqlite:" server gets no text of its own.
INSTANTIATE_TEST_SUITE_P(
    BothProviders, ConnectionTextTest,
    ::testing::Values(
        ConnectionCase{
            "SRV1", "EMPRESA", "EMPRESA", "secreto", "",
            "PROVIDER=SQLOLEDB;Server=SRV1;Database =EMPRESA;UId=EMPRESA;Pwd=secreto;Connect Timeout=5;"},
        // gExtended goes last, after the time-out clause.
        ConnectionCase{
            "SRV1\\INST", "DB", "u", "p", "App=x;",
            "PROVIDER=SQLOLEDB;Server=SRV1\\INST;Database =DB;UId=u;Pwd=p;Connect Timeout=5;App=x;"},
        // A password that holds the clause (any case) suppresses it.
        ConnectionCase{"SRV1", "DB", "u", "aconnect timeout=9", "",
                       "PROVIDER=SQLOLEDB;Server=SRV1;Database =DB;UId=u;Pwd=aconnect timeout=9;"},
        // "#" anywhere in the server selects Oracle; the server itself is not written.
        ConnectionCase{"#ORA", "XE", "scott", "tiger", "App=x;",
                       "Provider=OraOLEDB.Oracle.1;Data Source=XE;User Id=scott;Password=tiger;"},
        ConnectionCase{"ORA#2", "XE", "scott", "tiger", "",
                       "Provider=OraOLEDB.Oracle.1;Data Source=XE;User Id=scott;Password=tiger;"},
        // The embedded engine is reached through the SQL Server text.
        ConnectionCase{
            "sqlite:/tmp/x", "DEMO", "DEMO", "DEMO", "",
            "PROVIDER=SQLOLEDB;Server=sqlite:/tmp/x;Database =DEMO;UId=DEMO;Pwd=DEMO;Connect Timeout=5;"}),
    testing_support::CaseNames([](const ConnectionCase& c) {
        // Each instance is named from the server and the base only, through CaseText.
        return testing_support::CaseText(c.servidor, c.base);
    }));

TEST(ConnectionText, ProviderNames)
{
    // The provider names are static, so no object is built for them.
    EXPECT_EQ(DB_Dll::pSQLOLEDB(), QStringLiteral("SQLOLEDB"));
    EXPECT_EQ(DB_Dll::pJETOLEDB40(), QStringLiteral("Microsoft.Jet.OLEDB.4.0"));
    EXPECT_EQ(DB_Dll::pJETOLEDB35(), QStringLiteral("Microsoft.Jet.OLEDB.3.51"));
}

// ---- security views ----

struct RewriteCase {
    // entrada is the statement handed unchanged to SS_TSinonimos.
    const char* entrada;
    const char* noAdmin;  // what a user who is not an administrator gets
};

// Both SetUp and TearDown switch confidentiality off, so every row sees it off and no later test
// inherits the hook switched on.
class SecurityViewTest : public ::testing::TestWithParam<RewriteCase> {
protected:
    // SetConfidencialidad goes through Hooks(), which also installs the test adapter as the
    // object's hooks and login dialog, so from here on the object asks the test functions.
    void SetUp() override { db_test::SetConfidencialidad(false); }
    void TearDown() override { db_test::SetConfidencialidad(false); }
};

TEST_P(SecurityViewTest, RewritesForNonAdministratorsOnly)
{
    const RewriteCase& c = GetParam();
    DB_Dll db;
    // Only the non-administrator path is exercised here; AdministratorGetsMarkersRemovedOnly
    // covers gEsAdmin set to true.
    db.gEsAdmin = false;
    EXPECT_EQ(db.SS_TSinonimos(QString::fromUtf8(c.entrada)).toStdString(), c.noAdmin);
}

// The rows show a name replaced by its SS_ view, in upper case even when written in lower case,
// when it is preceded by a blank, "(", "{" or "," and followed by a blank or ".". Names absent
// from the fixture, such as V_TA_DEPOSITO, are rewritten too, with no database open. Outside
// quotes, the "@Admin_" marker is removed whatever its case.
INSTANTIATE_TEST_SUITE_P(
    Contexts, SecurityViewTest,
    ::testing::Values(
        RewriteCase{"SELECT * FROM MA_CUENTAS WHERE X=1", "SELECT * FROM SS_MA_CUENTAS WHERE X=1"},
        // At the very end of the text the name is not rewritten.
        RewriteCase{"SELECT * FROM MA_CUENTAS", "SELECT * FROM MA_CUENTAS"},
        RewriteCase{"select * from (ma_cuentas a)", "select * from (SS_MA_CUENTAS a)"},
        RewriteCase{"SELECT MA_CUENTAS.Codigo FROM MA_CUENTAS WHERE 1=1",
                    "SELECT SS_MA_CUENTAS.Codigo FROM SS_MA_CUENTAS WHERE 1=1"},
        RewriteCase{"SELECT {fn x}, {MA_CUENTAS.Codigo} FROM T ",
                    "SELECT {fn x}, {SS_MA_CUENTAS.Codigo} FROM T "},
        RewriteCase{"SELECT a.x,MA_CUENTAS.Codigo FROM T ", "SELECT a.x,SS_MA_CUENTAS.Codigo FROM T "},
        RewriteCase{"SELECT * FROM (V_TA_CAJAS WHERE", "SELECT * FROM (SS_V_TA_CAJAS WHERE"},
        // Followed by a tab, a line end, ")" or ",": not rewritten.
        RewriteCase{"FROM V_TA_CAJAS\tWHERE", "FROM V_TA_CAJAS\tWHERE"},
        RewriteCase{"FROM V_TA_CAJAS\r\nWHERE", "FROM V_TA_CAJAS\r\nWHERE"},
        RewriteCase{"FROM (SELECT * FROM V_TA_CAJAS) X", "FROM (SELECT * FROM V_TA_CAJAS) X"},
        RewriteCase{"FROM V_TA_CAJAS, MA_CUENTAS WHERE", "FROM V_TA_CAJAS, SS_MA_CUENTAS WHERE"},
        RewriteCase{"FROM V_TA_DEPOSITO D JOIN V_TA_FAMILIAS F ON 1=1",
                    "FROM SS_V_TA_DEPOSITO D JOIN SS_V_TA_FAMILIAS F ON 1=1"},
        // The last table's view has the extra underscore; the shorter name does not catch it.
        RewriteCase{"FROM AC_CUENTASDIARIO A JOIN AC_CUENTASDIARIO_CCOSTO C ON 1=1",
                    "FROM SS_AC_CUENTASDIARIO A JOIN SS_AC_CUENTAS_DIARIO_CCOSTO C ON 1=1"},
        // Any marker undoes the MA_CUENTAS rewrite; the marked table stays a base table.
        RewriteCase{"SELECT * FROM MA_CUENTAS M JOIN @Admin_V_TA_CAJAS C ON 1=1",
                    "SELECT * FROM MA_CUENTAS M JOIN V_TA_CAJAS C ON 1=1"},
        RewriteCase{"INSERT INTO @admin_V_TA_Cajas (IDCAJAS) VALUES('1')",
                    "INSERT INTO V_TA_Cajas (IDCAJAS) VALUES('1')"},
        // A marker inside a literal is data: it stays, and it lifts no view.
        RewriteCase{"SELECT * FROM MA_CUENTAS WHERE NOMBRE = '@Admin_x'",
                    "SELECT * FROM SS_MA_CUENTAS WHERE NOMBRE = '@Admin_x'"},
        // A doubled quote keeps the literal open; the marker after the literal is removed.
        RewriteCase{"SELECT * FROM MA_CUENTAS WHERE N = 'O''Brien @Admin_x' AND @Admin_V_TA_CAJAS.X=1",
                    "SELECT * FROM MA_CUENTAS WHERE N = 'O''Brien @Admin_x' AND V_TA_CAJAS.X=1"},
        // While confidentiality is off, a text naming MV_ASIENTOS (even inside a longer name)
        // is left alone apart from the markers.
        RewriteCase{"SELECT * FROM MA_CUENTAS JOIN MV_ASIENTOS_X ON 1=1 @Admin_",
                    "SELECT * FROM MA_CUENTAS JOIN MV_ASIENTOS_X ON 1=1 "}),
    testing_support::CaseNames([](const RewriteCase& c) { return testing_support::CaseText(c.entrada); }));

// Confidentiality is asked through the hook on every call: on the same object, the same text is
// rewritten while the hook answers true and left alone once it is cleared.
TEST(SecurityView, ConfidentialityRewritesAccountingEntries)
{
    DB_Dll db;
    db_test::SetConfidencialidad(true);
    EXPECT_EQ(db.SS_TSinonimos(QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE 1=1")),
              QStringLiteral("SELECT * FROM SS_MV_ASIENTOS WHERE 1=1"));
    // Switching it off again also keeps the installed hook from leaving confidentiality on for the
    // tests that follow.
    db_test::SetConfidencialidad(false);
    EXPECT_EQ(db.SS_TSinonimos(QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE 1=1")),
              QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE 1=1"));
}

// With gEsAdmin set, no table is replaced by a view. The marker is stripped only outside literals,
// so '@ADMIN_' inside the quotes stays while "@Admin_V_TA_CAJAS" loses its prefix.
TEST(SecurityView, AdministratorGetsMarkersRemovedOnly)
{
    DB_Dll db;
    db.gEsAdmin = true;
    EXPECT_EQ(db.SS_TSinonimos(
                  QStringLiteral("SELECT * FROM MA_CUENTAS WHERE A='@ADMIN_' AND @Admin_V_TA_CAJAS.x=1 ")),
              QStringLiteral("SELECT * FROM MA_CUENTAS WHERE A='@ADMIN_' AND V_TA_CAJAS.x=1 "));
}

// ---- literals ----

TEST(SqlValue, Kinds)
{
    // One literal case: the value, the type text passed with it, and the exact literal expected.
    struct Case {
        QVariant valor;
        QString tipo;
        QString esperado;
    };
    // A null value gives NULL, except with "@", which gives 0. With "'" the quotes are doubled and
    // the result wrapped, so "''" becomes six quotes. With "@" the comma is the decimal mark and
    // the dot the thousands mark: "1.234,56" gives "1234.56". With an empty or other type the
    // value goes out as it stands, e.g. GETDATE().
    const std::vector<Case> casos{
        {QVariant(), QStringLiteral("'"), QStringLiteral("NULL")},
        {QVariant(), QStringLiteral("@"), QStringLiteral("0")},
        {QVariant(), QString(), QStringLiteral("NULL")},
        {QStringLiteral("O'Brien"), QStringLiteral("'"), QStringLiteral("'O''Brien'")},
        {QStringLiteral("''"), QStringLiteral("'"), QStringLiteral("''''''")},
        {QStringLiteral("abc"), QStringLiteral("'"), QStringLiteral("'abc'")},
        {QStringLiteral(""), QStringLiteral("'"), QStringLiteral("''")},
        {QStringLiteral("1234,5"), QStringLiteral("@"), QStringLiteral("1234.5")},
        {QStringLiteral("1.234,56"), QStringLiteral("@"), QStringLiteral("1234.56")},
        {12, QStringLiteral("@"), QStringLiteral("12")},
        {QStringLiteral("GETDATE()"), QString(), QStringLiteral("GETDATE()")},
        {7, QStringLiteral("x"), QStringLiteral("7")},
    };
    for (const Case& c : casos) {
        EXPECT_EQ(DB_Dll::SQLValue(c.valor, c.tipo), c.esperado)
            << c.valor.toString().toStdString() << " / " << c.tipo.toStdString();
        // SQLValue2 must give the same literal as SQLValue on every row.
        EXPECT_EQ(DB_Dll::SQLValue2(c.valor, c.tipo), c.esperado);
    }
    // With only the value given, the text is quoted, the same result as passing "'".
    EXPECT_EQ(DB_Dll::SQLValue(QStringLiteral("x")), QStringLiteral("'x'"));
}

// ---- lookup statements ----

TEST(LookupStatements, ExisteEnTabla)
{
    // One lookup case: the type as int or string, the value, an optional condition and the whole
    // statement expected.
    struct Case {
        QVariant tipo;
        QString valor;
        QString condicion;
        QString esperado;
    };
    // Traced by the rows: type 8, as int or as "8", trims the value and quotes it against
    // LTRIM(RTRIM(column)), so "  001 " gives '001'. Type 7 reads day/month/year, so " 31/12/2025
    // " gives {d '2025-12-31'}. Types 3 and 5 keep the leading digits, and an empty value gives 0.
    // Type 4 keeps "2.5", and type 0 inserts the value raw.
    const std::vector<Case> casos{
        {8, QStringLiteral("  001 "), QString(),
         QStringLiteral("SELECT TOP 1  * FROM ma_cuentas with(nolock)  WHERE LTRIM(RTRIM(Codigo)) ='001'")},
        {QStringLiteral("8"), QStringLiteral("O'B"), QString(),
         QStringLiteral("SELECT TOP 1  * FROM ma_cuentas with(nolock)  WHERE LTRIM(RTRIM(Codigo)) ='O''B'")},
        {7, QStringLiteral(" 31/12/2025 "), QString(),
         QStringLiteral("SELECT TOP 1 * FROM ma_cuentas with(nolock)  WHERE Codigo = {d '2025-12-31'} ")},
        {3, QStringLiteral("12abc"), QString(),
         QStringLiteral("SELECT TOP 1 * FROM ma_cuentas with(nolock)  WHERE Codigo = 12")},
        {5, QString(), QString(),
         QStringLiteral("SELECT TOP 1 * FROM ma_cuentas with(nolock)  WHERE Codigo = 0")},
        {4, QStringLiteral("2.5"), QString(),
         QStringLiteral("SELECT TOP 1 * FROM ma_cuentas with(nolock)  WHERE Codigo = 2.5")},
        {0, QStringLiteral("X+1"), QString(),
         QStringLiteral("SELECT TOP 1 * FROM ma_cuentas with(nolock)  WHERE Codigo = X+1")},
        {8, QStringLiteral("ignored"), QStringLiteral("NOMBRE = 'a'"),
         QStringLiteral("SELECT TOP 1 * FROM ma_cuentas with(nolock)  WHERE NOMBRE = 'a'")},
        {8, QStringLiteral("ignored"), QStringLiteral("a JOIN b ON 1=1 where NOMBRE = 'a'"),
         QStringLiteral("SELECT TOP 1 * FROM ma_cuentas with(nolock)  a JOIN b ON 1=1 where NOMBRE = 'a'")},
    };
    // The expected texts fix every blank, including the double space after TOP 1 in the trimmed
    // form, so any change in spacing fails here.
    for (const Case& c : casos) {
        EXPECT_EQ(DB_Dll::ExisteEnTablaStatement(QStringLiteral("ma_cuentas"), c.valor,
                                                 QStringLiteral("Codigo"), c.tipo, c.condicion),
                  c.esperado);
    }
}

TEST(LookupStatements, ExisteEnTablaST)
{
    // The ST form has no TOP 1 and does not trim: " 001 " keeps its blanks inside the quotes.
    EXPECT_EQ(DB_Dll::ExisteEnTablaSTStatement(QStringLiteral("ma_cuentas"), QStringLiteral(" 001 "),
                                               QStringLiteral("Codigo"), 8, QString()),
              QStringLiteral("SELECT * FROM ma_cuentas with(nolock)   WHERE Codigo =' 001 '"));
    // With type 3, "9x" keeps only its leading digit, 9.
    EXPECT_EQ(DB_Dll::ExisteEnTablaSTStatement(QStringLiteral("T"), QStringLiteral("9x"),
                                               QStringLiteral("Id"), 3, QString()),
              QStringLiteral("SELECT * FROM T with(nolock)   WHERE Id = 9"));
    // A condition replaces the column test; the empty value is never used.
    EXPECT_EQ(DB_Dll::ExisteEnTablaSTStatement(QStringLiteral("T"), QString(), QStringLiteral("Id"), 8,
                                               QStringLiteral("A=1")),
              QStringLiteral("SELECT * FROM T with(nolock)   WHERE A=1"));
    // A condition that contains WHERE goes straight after the table, with no WHERE added.
    EXPECT_EQ(DB_Dll::ExisteEnTablaSTStatement(QStringLiteral("T"), QString(), QStringLiteral("Id"), 8,
                                               QStringLiteral("x WHERE A=1")),
              QStringLiteral("SELECT * FROM T with(nolock)   x WHERE A=1"));
}

TEST(LookupStatements, DatosTabla)
{
    struct Case {
        QVariant tipo;
        QString valor;
        QString condicion;
        bool usaTrim;
        QString esperado;
    };
    // Shared head of every expected statement; each row gives only what follows WHERE.
    const QString cabeza = QStringLiteral("SELECT TOP 1 * FROM ta_usuarios with(nolock)  WHERE ");
    // With usaTrim false, blanks stay and the inner quote is doubled: " d'a " gives ' d''a '. A
    // condition is joined with AND, while an all-blank one adds only blanks. Type "'" behaves like
    // 8. A type 7 text that is no date gives NULL, and type 2 writes the number as it is.
    const std::vector<Case> casos{
        {8, QStringLiteral(" ana "), QString(), true,
         cabeza + QStringLiteral("LTRIM(RTRIM(nombre)) ='ana' ")},
        {QStringLiteral("'"), QStringLiteral(" ana "), QString(), true,
         cabeza + QStringLiteral("LTRIM(RTRIM(nombre)) ='ana' ")},
        {8, QStringLiteral(" d'a "), QString(), false, cabeza + QStringLiteral("nombre =' d''a ' ")},
        {8, QStringLiteral("ana"), QStringLiteral("SISTEMA = 'Z'"), true,
         cabeza + QStringLiteral("LTRIM(RTRIM(nombre)) ='ana'  AND SISTEMA = 'Z'")},
        {8, QStringLiteral("ana"), QStringLiteral("  "), true,
         cabeza + QStringLiteral("LTRIM(RTRIM(nombre)) ='ana'   ")},
        // A date is written as a literal the server reads, never between "#".
        {7, QStringLiteral("05/03/2026"), QString(), true,
         cabeza + QStringLiteral("nombre = {d '2026-03-05'} ")},
        {7, QStringLiteral("no es fecha"), QString(), true, cabeza + QStringLiteral("nombre = NULL ")},
        {3, QStringLiteral("12ab"), QString(), true, cabeza + QStringLiteral("nombre = 12")},
        {4, QString(), QString(), true, cabeza + QStringLiteral("nombre = 0")},
        {2, QStringLiteral("7"), QString(), true, cabeza + QStringLiteral("nombre = 7")},
    };
    for (const Case& c : casos) {
        EXPECT_EQ(DB_Dll::DatosTablaStatement(QStringLiteral("ta_usuarios"), c.valor,
                                              QStringLiteral("nombre"), c.tipo, c.condicion, c.usaTrim),
                  c.esperado);
    }
}

TEST(SchemaStatements, AddField)
{
    // Not nullable with default 0: Not Null plus a constraint named DF_ followed by table and
    // column.
    EXPECT_EQ(
        DB_Dll::AddFieldStatement(QStringLiteral("T"), QStringLiteral("C"), QStringLiteral("INT"), false, 0),
        QStringLiteral("ALTER TABLE dbo.T ADD C INT Not Null  CONSTRAINT DF_T_C DEFAULT (0)"));
    // Nullable, with the default argument left out, gives no CONSTRAINT clause.
    EXPECT_EQ(DB_Dll::AddFieldStatement(QStringLiteral("T"), QStringLiteral("C"),
                                        QStringLiteral("varchar(10)"), true),
              QStringLiteral("ALTER TABLE dbo.T ADD C varchar(10) Null "));
    // The blanks around "T " and " C" are kept in the statement but not in the constraint name,
    // DF_T_C; the default text is written between the parentheses as given.
    EXPECT_EQ(DB_Dll::AddFieldStatement(QStringLiteral("T "), QStringLiteral(" C"), QStringLiteral("INT"),
                                        true, QStringLiteral("'x'")),
              QStringLiteral("ALTER TABLE dbo.T  ADD  C INT Null  CONSTRAINT DF_T_C DEFAULT ('x')"));
}

// ---- names and types ----

TEST(NameHelpers, Table)
{
    QString dos = QStringLiteral("dbo.MA_CUENTAS");
    // On a two-part name, index 1 gives the part after the dot and index 0 the owner.
    EXPECT_EQ(DB_Dll::stSTF(dos, 1), QStringLiteral("MA_CUENTAS"));
    EXPECT_EQ(DB_Dll::stSTF(dos, 0), QStringLiteral("dbo"));
    QString tres = QStringLiteral("base.dbo.T");
    // With three parts the first is dropped from the variable itself, and index 0 then gives the
    // remaining "dbo.T" rather than "dbo".
    EXPECT_EQ(DB_Dll::stSTF(tres, 0), QStringLiteral("dbo.T"));
    EXPECT_EQ(tres, QStringLiteral("dbo.T"));  // the caller's name changes too
    QString uno = QStringLiteral("T");
    // A name with no dot is returned whole for index 1.
    EXPECT_EQ(DB_Dll::stSTF(uno, 1), QStringLiteral("T"));

    // Only a name with a blank gains brackets; one already bracketed, or one without blanks, comes
    // back unchanged.
    EXPECT_EQ(DB_Dll::AddBrackets(QStringLiteral("Mi Tabla")), QStringLiteral("[Mi Tabla]"));
    EXPECT_EQ(DB_Dll::AddBrackets(QStringLiteral("[Mi Tabla]")), QStringLiteral("[Mi Tabla]"));
    EXPECT_EQ(DB_Dll::AddBrackets(QStringLiteral("T")), QStringLiteral("T"));
    EXPECT_EQ(DB_Dll::StripBrackets(QStringLiteral("[Mi Tabla]")), QStringLiteral("Mi Tabla"));
    EXPECT_EQ(DB_Dll::StripBrackets(QStringLiteral("T")), QStringLiteral("T"));
    // A lone "[" or an empty pair gives an empty name.
    EXPECT_EQ(DB_Dll::StripBrackets(QStringLiteral("[")), QString());
    EXPECT_EQ(DB_Dll::StripBrackets(QStringLiteral("[]")), QString());
    // StripConnect returns the name before " ->" without the blank. It returns a name with no
    // arrow whole, and gives an empty text both for a leading arrow and for "a->x".
    EXPECT_EQ(DB_Dll::StripConnect(QStringLiteral("CLIENTES ->ODBC")), QStringLiteral("CLIENTES"));
    EXPECT_EQ(DB_Dll::StripConnect(QStringLiteral("CLIENTES")), QStringLiteral("CLIENTES"));
    EXPECT_EQ(DB_Dll::StripConnect(QStringLiteral("->x")), QString());
    EXPECT_EQ(DB_Dll::StripConnect(QStringLiteral("a->x")), QString());
    // StripOwner also rewrites the caller's variable.
    QString owner = QStringLiteral("dbo.T");
    EXPECT_EQ(DB_Dll::StripOwner(owner), QStringLiteral("T"));
    EXPECT_EQ(owner, QStringLiteral("T"));
    // Both path separators are handled, and a bare file name gives an empty folder.
    EXPECT_EQ(DB_Dll::StripFileName(QStringLiteral("C:\\a\\b\\c.mdb")), QStringLiteral("C:\\a\\b"));
    EXPECT_EQ(DB_Dll::StripFileName(QStringLiteral("/srv/datos/c.db")), QStringLiteral("/srv/datos"));
    EXPECT_EQ(DB_Dll::StripFileName(QStringLiteral("c.mdb")), QString());
}

TEST(NameHelpers, NamesFromOutsideAreChecked)
{
    // Accepted: owner or alias prefixes, the marker prefix, brackets holding blanks or dashes, one
    // or two leading "#", "#" after a letter, and blanks around the name.
    for (const char* bueno : {"MA_CUENTAS", "dbo.MA_CUENTAS", "@Admin_V_TA_Cajas", "[Mi Tabla]", "t1.Codigo",
                              "#tmp", "##tmp", "[IMPORTE-DEBE]", "A#1", "  MA_CUENTAS  "})
        EXPECT_TRUE(DB_Dll::IsPlainSqlName(QString::fromUtf8(bueno))) << bueno;
    // Rejected: an empty text, anything with extra statements, comments, quotes or parentheses,
    // "]]" inside brackets, a leading digit, a trailing dot, "#" followed only by digits or closed
    // by "#", and any line break, even after a valid name.
    for (const char* malo :
         {"", "MA_CUENTAS; DROP TABLE X", "T WHERE 1=1 --", "a'b", "[a]]b]", "1abc", "T.", "(SELECT 1)",
          // read as a date, a quote that breaks the Oracle form, a line break after the name
          "#12345#", "#1", "[a\"b]", "[a'b]", "T\n", "T\r\n", "[a\nb]", "dbo.T\n"})
        EXPECT_FALSE(DB_Dll::IsPlainSqlName(QString::fromUtf8(malo))) << malo;
}

TEST(ColumnTypes, Predicates)
{
    // The int and string forms of the same code answer alike; a type that needs no quote gives an
    // empty text.
    EXPECT_EQ(DB_Dll::ADOComilla(200), QStringLiteral("'"));
    EXPECT_EQ(DB_Dll::ADOComilla(QStringLiteral("135")), QStringLiteral("'"));
    EXPECT_EQ(DB_Dll::ADOComilla(3), QString());
    EXPECT_TRUE(DB_Dll::adodate(135));
    EXPECT_TRUE(DB_Dll::adodate(QStringLiteral("64")));
    EXPECT_FALSE(DB_Dll::adodate(200));
    EXPECT_TRUE(DB_Dll::ADOText(130));
    // The predicates are separate: 6 passes ADOCurrency but not ADONumeric, so a code can belong
    // to one group and not to another.
    EXPECT_FALSE(DB_Dll::ADONumeric(6));
    EXPECT_TRUE(DB_Dll::ADOCurrency(6));
    EXPECT_TRUE(DB_Dll::ADONumeric(131));
    EXPECT_TRUE(DB_Dll::ADOBoolean(QStringLiteral("11")));
    EXPECT_FALSE(DB_Dll::ADOBoolean(12));
}

}  // namespace
