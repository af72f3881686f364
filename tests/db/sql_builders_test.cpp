// The shared field list and the INSERT/UPDATE builders, and the TOP rewrite for Oracle.

#include <gtest/gtest.h>

#include "db/db_dll.h"

using namespace db;

namespace {

// Fixture that empties the shared field list and releases the global database after every test, so
// no test starts with entries or connection text left by another.
class BuildersTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // gCamposSQL is one list shared by every builder; without clearing it, the size checks
        // below would count entries from earlier tests.
        gCamposSQL.clear();
        gDB.Release();
    }
};

TEST_F(BuildersTest, AgregarCampoValorKeepsApostrophesEscaped)
{
    QString nombre = QStringLiteral("O'Brien");
    // The true start flag opens a new list whose index 0 is an empty entry, so the field lands at
    // index 1 and the size is 2. The apostrophe delimiter wraps the value and doubles any inner
    // apostrophe: O'Brien becomes 'O''Brien'.
    AgregarCampoValor(QStringLiteral("Nombre"), nombre, QStringLiteral("'"), true);
    ASSERT_EQ(gCamposSQL.size(), 2u);
    EXPECT_TRUE(gCamposSQL[0].Campo.isEmpty());
    EXPECT_EQ(gCamposSQL[1].Campo, QStringLiteral("Nombre"));
    EXPECT_EQ(gCamposSQL[1].Valor, QStringLiteral("'O''Brien'"));
    EXPECT_EQ(nombre, QStringLiteral("O'Brien"));  // the caller's value is not cut

    // Null in any case, also between apostrophes, is the word Null.
    for (const char* nulo : {"null", "NULL", "'Null'", "'nULL"}) {
        QString v = QString::fromUtf8(nulo);
        // Each spelling appends one entry, so after the four the list holds 2 + 4 = 6.
        AgregarCampoValor(QStringLiteral("X"), v, QStringLiteral("'"), false);
        EXPECT_EQ(gCamposSQL.back().Valor, QStringLiteral("Null")) << nulo;
    }
    QString importe = QStringLiteral("1.234,5");
    // With the @ delimiter the value is treated as a number: the thousands dot is dropped and the
    // decimal comma becomes a dot, so 1.234,5 becomes 1234.5 and the list reaches 7 entries.
    AgregarCampoValor(QStringLiteral("Importe"), importe, QStringLiteral("@"), false);
    EXPECT_EQ(gCamposSQL.back().Valor, QStringLiteral("1234.5"));
    EXPECT_EQ(gCamposSQL.size(), 7u);

    // The start flag begins a fresh list.
    QString a = QStringLiteral("a");
    // The seven earlier entries are dropped, leaving the empty entry plus A.
    AgregarCampoValor(QStringLiteral("A"), a, QStringLiteral("'"), true);
    EXPECT_EQ(gCamposSQL.size(), 2u);
}

TEST_F(BuildersTest, ArmarInsertUpdate)
{
    QString a = QStringLiteral("x");
    QString b = QStringLiteral("1");
    AgregarCampoValor(QStringLiteral("a"), a, QStringLiteral("'"), true);
    AgregarCampoValor(QStringLiteral("b"), b, QStringLiteral("@"), false);
    // The call appends its statement and then an empty string, so a list that starts with one
    // empty entry ends with three.
    QStringList sentencias{QString()};
    QString condicion;
    // false selects INSERT. Entry 0 is skipped, so the columns are a and b in the order added. The
    // last argument true leaves the field list as it was.
    ArmarInsertUpdate(gCamposSQL, sentencias, QStringLiteral("T"), false, condicion, true);
    EXPECT_EQ(sentencias,
              (QStringList{QString(), QStringLiteral("INSERT INTO T (a,b) VALUES ('x',1)"), QString()}));
    EXPECT_EQ(gCamposSQL.size(), 3u);  // kept

    struct Case {
        QString condicion;
        QString condicionDespues;
        QString sentencia;
    };
    // Each case gives the condition passed in, the text the call leaves in it, and the expected
    // UPDATE. A condition without WHERE gets " WHERE " put in front and is written back. One that
    // already has WHERE, in any case and with or without a leading blank, is kept. A blank follows
    // the SET list, so " WHERE ID = 5" yields two blanks.
    const std::vector<Case> casos{
        {QStringLiteral("ID = 5"), QStringLiteral(" WHERE ID = 5"),
         QStringLiteral("UPDATE T SET a = 'x',b = 1  WHERE ID = 5")},
        {QStringLiteral("where IDCONTACTO = 3"), QStringLiteral("where IDCONTACTO = 3"),
         QStringLiteral("UPDATE T SET a = 'x',b = 1 where IDCONTACTO = 3")},
        {QStringLiteral(" WHERE A=1"), QStringLiteral(" WHERE A=1"),
         QStringLiteral("UPDATE T SET a = 'x',b = 1  WHERE A=1")},
    };
    for (const Case& c : casos) {
        QStringList lista;
        QString cond = c.condicion;
        // A fresh, empty list, so the result is only the statement and its trailing empty string.
        ArmarInsertUpdate(gCamposSQL, lista, QStringLiteral("T"), true, cond, true);
        EXPECT_EQ(lista, (QStringList{c.sentencia, QString()}));
        EXPECT_EQ(cond, c.condicionDespues);
    }

    QStringList ultima;
    // The last argument false resets the field list after building, leaving the one empty entry
    // that a start flag would create.
    ArmarInsertUpdate(gCamposSQL, ultima, QStringLiteral("T"), false, condicion, false);
    ASSERT_EQ(gCamposSQL.size(), 1u);  // one empty entry
    EXPECT_TRUE(gCamposSQL[0].Campo.isEmpty() && gCamposSQL[0].Valor.isEmpty());
}

TEST_F(BuildersTest, ArmarCamposValores)
{
    // The list is built by hand: entry 0 stays empty and entries 1 and 2 hold values already
    // written as SQL literals.
    gCamposSQL.assign(3, CampoValor{});
    gCamposSQL[1] = {QStringLiteral("TC"), QStringLiteral("'FA'")};
    // SQLValue quotes the text and doubles its apostrophe, giving 'd''a' as the expected statement
    // shows.
    gCamposSQL[2] = {QStringLiteral("Usuario"), DB_Dll::SQLValue(QStringLiteral("d'a"))};
    QString sentencia = QStringLiteral(" INSERT INTO V_MV_CPTEACCIONES ");
    // Appends the column list and VALUES to the text already there and keeps its leading and
    // trailing blanks. Entry 0 is skipped, and false leaves the list as it is.
    ArmarCamposValores(sentencia, gCamposSQL, false);
    EXPECT_EQ(sentencia, QStringLiteral(" INSERT INTO V_MV_CPTEACCIONES (TC,Usuario) VALUES ('FA','d''a')"));
    EXPECT_EQ(gCamposSQL.size(), 3u);
    QString otra;
    // true empties the list completely. ArmarInsertUpdate, by contrast, left one empty entry.
    ArmarCamposValores(otra, gCamposSQL, true);
    EXPECT_TRUE(gCamposSQL.empty());
    // A list erased this way starts again with its empty entry.
    QString v = QStringLiteral("1");
    // No start flag, but the list is empty, so the empty entry is added first and the value lands
    // at index 1.
    AgregarCampoValor(QStringLiteral("A"), v, QStringLiteral("@"), false);
    ASSERT_EQ(gCamposSQL.size(), 2u);
    EXPECT_EQ(gCamposSQL[1].Valor, QStringLiteral("1"));
}

TEST_F(BuildersTest, AdaptarTopOracle)
{
    // A SQL Server connection string: both TOP and len pass through untouched.
    gDB->gConnString = QStringLiteral("PROVIDER=SQLOLEDB;Server=S;Database =D;");
    EXPECT_EQ(AdaptarTopOracle(QStringLiteral("SELECT TOP 10 * FROM X")),
              QStringLiteral("SELECT TOP 10 * FROM X"));
    EXPECT_EQ(AdaptarTopOracle(QStringLiteral("len")), QStringLiteral("len"));

    // An Oracle provider in the connection string turns on both rewrites.
    gDB->gConnString = QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=XE;User Id=u;Password=p;");
    // Only a string that is exactly len, in any case, becomes LENGTH; the padded " len " on the
    // next check is left alone.
    EXPECT_EQ(AdaptarTopOracle(QStringLiteral("len")), QStringLiteral("LENGTH"));
    EXPECT_EQ(AdaptarTopOracle(QStringLiteral("Len")), QStringLiteral("LENGTH"));
    EXPECT_EQ(AdaptarTopOracle(QStringLiteral(" len ")), QStringLiteral(" len "));
    EXPECT_EQ(AdaptarTopOracle(QStringLiteral("SELECT * FROM X")), QStringLiteral("SELECT * FROM X"));
    // TOP n is taken out and " WHERE ROWNUM <=  n " is appended at the very end. Blanks remain
    // around the star where TOP stood.
    EXPECT_EQ(AdaptarTopOracle(QStringLiteral("SELECT TOP 10 * FROM X")),
              QStringLiteral("SELECT  *  FROM X WHERE ROWNUM <=  10 "));
    // The keywords are matched whatever their case, and trailing text such as the table hint stays
    // before the appended limit.
    EXPECT_EQ(AdaptarTopOracle(QStringLiteral("Select TOP 5 * from MA_CUENTAS  with(nolock) ")),
              QStringLiteral("Select  *  from MA_CUENTAS  with(nolock)  WHERE ROWNUM <=  5 "));
}

}  // namespace
