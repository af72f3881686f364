// LIKE and the collation variants on the embedded engine, as SQL Server reads them: letters
// folded as the column's collation folds them, accents significant unless the collation ignores
// them, wildcards, classes and ESCAPE.

#include <gtest/gtest.h>

#include "platform/sqlite/sql_dialect.h"
#include "sql_test_db.h"
#include "support/case_names.h"

using sql_test::TestDb;

namespace {

// ---- LIKE under the default collation (case ignored, accents kept) ----------------------------

struct LikeCase {
    const char* text;
    const char* pattern;
    const char* escape;  // "" for none
    bool matches;
};

class SqlServerLike : public ::testing::TestWithParam<LikeCase> {};

TEST_P(SqlServerLike, MatchesAsSqlServer)
{
    const LikeCase& c = GetParam();
    TestDb d;
    ASSERT_TRUE(d.ok());
    QSqlQuery q(d.db());
    ASSERT_TRUE(q.prepare(*c.escape ? QStringLiteral("SELECT ? LIKE ? ESCAPE ?")
                                    : QStringLiteral("SELECT ? LIKE ?")));
    q.addBindValue(QString::fromUtf8(c.text));
    q.addBindValue(QString::fromUtf8(c.pattern));
    if (*c.escape) q.addBindValue(QString::fromUtf8(c.escape));
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt() == 1, c.matches) << c.text << " LIKE " << c.pattern;
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, SqlServerLike,
    ::testing::Values(
        // Accented capitals and Ñ fold like the collation folds them.
        LikeCase{"CAÑADA DE GOMEZ", "cañada%", "", true}, LikeCase{"CANADA DE GOMEZ", "cañada%", "", false},
        LikeCase{"PANADERÍA", "%ería", "", true}, LikeCase{"PANADERIA", "%ería", "", false},
        LikeCase{"José", "JOSÉ%", "", true}, LikeCase{"Jose", "JOSÉ%", "", false},
        LikeCase{"ÁRBOL Ü", "árbol ü", "", true}, LikeCase{"Ñandú", "ñANDÚ", "", true},
        // _ is one character, also one written in two bytes; % any run, also none.
        LikeCase{"abc", "a_c", "", true}, LikeCase{"abbc", "a_c", "", false},
        LikeCase{"añc", "A_C", "", true}, LikeCase{"", "%", "", true}, LikeCase{"", "_", "", false},
        LikeCase{"aXbXc", "%x%X%", "", true}, LikeCase{"aaa", "%a%a%a%", "", true},
        LikeCase{"aa", "%a%a%a%", "", false}, LikeCase{"abcabd", "%abd", "", true},
        LikeCase{"camión rojo", "%ROJO", "", true}, LikeCase{"ÁÁÁb", "%b", "", true},
        LikeCase{"cañaña", "%aña", "", true}, LikeCase{"cañana", "%aña", "", false},
        // Classes: ranges by the collation's order, negation, a bracket as a literal.
        LikeCase{"B12", "[a-c]%", "", true}, LikeCase{"d12", "[a-c]%", "", false},
        LikeCase{"x", "[^a]", "", true}, LikeCase{"A", "[^a]", "", false}, LikeCase{"ñ", "[^n]", "", true},
        LikeCase{"7", "[0-9]", "", true}, LikeCase{"E", "[aeiou]", "", true},
        LikeCase{"[x]", "[[]x]", "", true}, LikeCase{"50%", "50[%]", "", true},
        LikeCase{"500", "50[%]", "", false},
        // ESCAPE makes the next character literal.
        LikeCase{"50%", "50!%", "!", true}, LikeCase{"500", "50!%", "!", false},
        LikeCase{"a_b", "a!_b", "!", true}, LikeCase{"axb", "a!_b", "!", false},
        LikeCase{"a[b", "a![b", "!", true}, LikeCase{"ab", "ab!", "!", false},
        // Trailing blanks of the text do not count; those of the pattern do.
        LikeCase{"abc   ", "abc", "", true}, LikeCase{"abc", "abc ", "", false},
        LikeCase{"abc ", "abc ", "", true}, LikeCase{" abc", "abc", "", false}),
    testing_support::CaseNames([](const LikeCase& c) {
        return testing_support::CaseText(c.text, c.pattern);
    }));

TEST(SqlServerLikeEdges, NullsAndABadEscape)
{
    TestDb d;
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d.Rows(QStringLiteral("SELECT NULL LIKE 'a', 'a' LIKE NULL, 'a' LIKE 'a' ESCAPE NULL")),
              QStringLiteral("NULL|NULL|NULL"));
    EXPECT_TRUE(d.Rows(QStringLiteral("SELECT 'a' LIKE 'a' ESCAPE '!!'")).startsWith(QLatin1String("ERROR")));
    // A pattern longer than the engine allows is refused, as the engine's own LIKE refuses it.
    QSqlQuery q(d.db());
    ASSERT_TRUE(q.prepare(QStringLiteral("SELECT 'a' LIKE ?")));
    q.addBindValue(QString(60000, QLatin1Char('%')));
    EXPECT_FALSE(q.exec());
    // Numbers are matched by their text.
    EXPECT_EQ(d.Rows(QStringLiteral("SELECT 4463 LIKE '44%'")), QStringLiteral("1"));
}

// ---- statements as the system writes them, on a column of the schema's collation ----------------

class LikeStatements : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(d.ok());
        d.Exec(QStringLiteral("CREATE TABLE CLIENTES (ID INTEGER, NOMBRE TEXT COLLATE SQLSERVER)"));
        d.Exec(QStringLiteral(
            "INSERT INTO CLIENTES VALUES (1, 'CAÑADA DE GOMEZ'), (2, 'PANADERÍA'), (3, 'José'), (4, 'JOSE'), "
            "(5, 'JOSÉ'), (6, 'jose'), (7, '50% OFF'), (8, 'Canada')"));
    }
    QString ids(const char* sqlServer) { return d.Run(QString::fromUtf8(sqlServer)); }
    TestDb d;
};

TEST_F(LikeStatements, FollowTheCollationOfTheColumnOrTheOneNamed)
{
    struct Case {
        const char* where;
        const char* ids;
    };
    const Case cases[] = {
        {"NOMBRE LIKE 'cañada%'", "1"},
        {"NOMBRE LIKE N'%ería'", "2"},
        {"NOMBRE LIKE 'JOSÉ%'", "3;5"},
        {"NOMBRE NOT LIKE '%[aeé]%'", "7"},
        {"NOMBRE LIKE '50!%%' ESCAPE '!'", "7"},
        {"NOMBRE LIKE '%' + 'ería'", "2"},
        // Accents ignored only where the statement names an accent-insensitive collation.
        {"NOMBRE COLLATE Latin1_General_CI_AI LIKE 'jose'", "3;4;5;6"},
        {"NOMBRE COLLATE Latin1_General_CI_AI LIKE 'CANADA%'", "8"},  // Ñ is a letter of its own
        // Case counts where the statement names a case-sensitive collation.
        {"NOMBRE COLLATE Latin1_General_CS_AS LIKE 'Jos%'", "3"},
        {"NOMBRE COLLATE Latin1_General_CS_AS NOT LIKE 'J%'", "1;2;6;7;8"},
        {"NOMBRE COLLATE Latin1_General_CS_AI LIKE 'JOS_'", "4;5"},
        {"NOMBRE COLLATE SQL_Latin1_General_CP1_CS_AS LIKE '50!%%' ESCAPE '!' OR ID = 1", "1;7"},
        {"(NOMBRE COLLATE Latin1_General_CS_AS LIKE 'jose') AND ID > 0", "6"},
        {"NOMBRE COLLATE Latin1_General_CS_AS LIKE CASE WHEN ID > 5 THEN 'j%' ELSE 'J%' END AND ID >= 3",
         "3;4;5;6"},
        {"NOMBRE COLLATE Latin1_General_CS_AS = 'JOSE'", "4"},
        {"'JOSÉ' = NOMBRE COLLATE Latin1_General_CS_AS", "5"},
        {"NOMBRE COLLATE Latin1_General_CS_AI = 'JOSE'", "4;5"},
        {"NOMBRE COLLATE Latin1_General_CI_AI = 'jose'", "3;4;5;6"},
        {"NOMBRE COLLATE Latin1_General_BIN = 'jose'", "6"},
        {"NOMBRE COLLATE Latin1_General_CI_AS = 'JOSE'", "4;6"},
        {"NOMBRE COLLATE Modern_Spanish_CI_AS LIKE 'josé'", "3;5"},
    };
    for (const Case& c : cases) {
        const QString sql = QStringLiteral("SELECT ID FROM CLIENTES WHERE ") + QString::fromUtf8(c.where) +
                            QStringLiteral(" ORDER BY ID");
        EXPECT_EQ(d.Run(sql), QString::fromUtf8(c.ids))
            << c.where << "\nSQLite: " << sqlite_dialect::TranslateStatement(sql).toStdString();
    }
}

TEST_F(LikeStatements, CaseSensitiveOrderPutsLowerCaseFirst)
{
    EXPECT_EQ(d.Run(QStringLiteral("SELECT ID FROM CLIENTES WHERE ID IN (3, 4, 5, 6) ORDER BY NOMBRE COLLATE "
                                   "Latin1_General_CS_AS, ID")),
              QStringLiteral("6;4;3;5"));
    // An expression has no declared collation: the one named still decides.
    EXPECT_EQ(d.Run(QStringLiteral("SELECT ID FROM CLIENTES WHERE ID IN (2, 6) ORDER BY '' + NOMBRE COLLATE "
                                   "Latin1_General_CI_AS")),
              QStringLiteral("6;2"));
    // The default order: case ignored, then accents.
    EXPECT_EQ(d.Run(QStringLiteral("SELECT ID FROM CLIENTES WHERE ID IN (3, 4, 5, 6) ORDER BY NOMBRE, ID")),
              QStringLiteral("4;6;3;5"));
}

// ---- the collation variants ---------------------------------------------------------------------

struct VariantCase {
    const char* collation;
    const char* a;
    const char* b;
    int expected;  // -1 a < b, 0 equal, 1 a > b
};

class CollationVariants : public ::testing::TestWithParam<VariantCase> {};

TEST_P(CollationVariants, Compare)
{
    const VariantCase& c = GetParam();
    TestDb d;
    ASSERT_TRUE(d.ok());
    QSqlQuery q(d.db());
    const QString collation = QString::fromUtf8(c.collation);
    ASSERT_TRUE(q.prepare(QStringLiteral("SELECT ? = ? COLLATE %1, ? < ? COLLATE %1").arg(collation)));
    for (int i = 0; i < 2; ++i) {
        q.addBindValue(QString::fromUtf8(c.a));
        q.addBindValue(QString::fromUtf8(c.b));
    }
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    ASSERT_TRUE(q.next());
    const int got = q.value(0).toInt() == 1 ? 0 : q.value(1).toInt() == 1 ? -1 : 1;
    EXPECT_EQ(got, c.expected) << c.a << " vs " << c.b << " under " << c.collation;
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, CollationVariants,
    ::testing::Values(
        VariantCase{"SQLSERVER_CS", "abc", "ABC", -1}, VariantCase{"SQLSERVER_CS", "ABC", "abc", 1},
        VariantCase{"SQLSERVER_CS", "abc", "abc  ", 0}, VariantCase{"SQLSERVER_CS", "José", "JOSÉ", -1},
        VariantCase{"SQLSERVER_CS", "José", "Jose", 1}, VariantCase{"SQLSERVER_CS", "Abd", "abc", 1},
        VariantCase{"SQLSERVER_CS", "ñ", "Ñ", -1}, VariantCase{"SQLSERVER_CS_AI", "José", "Jose", 0},
        VariantCase{"SQLSERVER_CS_AI", "José", "JOSE", -1}, VariantCase{"SQLSERVER_AI", "José", "JOSE", 0},
        VariantCase{"SQLSERVER_AI", "ñ", "n", 1}, VariantCase{"SQLSERVER", "José", "JOSÉ", 0},
        // Plain ASCII and accented texts side by side, the ASCII part decided without decoding.
        VariantCase{"SQLSERVER", "FERRETERIA 12", "ferreteria 12", 0},
        VariantCase{"SQLSERVER", "ferreteria a", "FERRETERÍA", 1},
        VariantCase{"SQLSERVER", "PANADERIA", "panadería", -1}, VariantCase{"SQLSERVER", "Z", "á", 1},
        // Long shared prefixes (voucher ids), skipped in blocks: what follows them still decides.
        VariantCase{"SQLSERVER", "0001000012340A", "0001000012340B", -1},
        VariantCase{"SQLSERVER", "0001000012340b", "0001000012340A", 1},
        VariantCase{"SQLSERVER", "0001000012340a", "0001000012340A   ", 0},
        VariantCase{"SQLSERVER", "000100001234", "0001000012340", -1},
        VariantCase{"SQLSERVER", "CAMION DE REPARTO", "CAMIÓN DE REPARTO", -1},
        VariantCase{"SQLSERVER", "CAMIONES DE A", "CAMIÓN DE REPARTO", 1},
        VariantCase{"SQLSERVER", "ABCDEFGHñ", "abcdefghÑ", 0},
        VariantCase{"SQLSERVER_CS", "ABCDEFGHIJ", "ABCDEFGHiJ", 1},
        VariantCase{"SQLSERVER_CS", "abcdefgh", "ABCDEFGH", -1}),
    testing_support::CaseNames([](const VariantCase& c) {
        return testing_support::CaseText(c.collation, c.a, c.b);
    }));

}  // namespace
