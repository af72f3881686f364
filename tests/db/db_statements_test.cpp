// Statements, recordsets, lookups and schema operations of the shared object on a real SQLite
// file.

#include <gtest/gtest.h>

#include "db_test_support.h"
#include "platform/runtime/terminator.h"
#include "support/test_support.h"

using namespace db;

namespace {

using db_test::SharedDb;

QString Uno(const QString& sql)
{
    ado::Recordset rs;
    if (!rs.Open(sql, gDB->gCnn.get()) || rs.Eof()) return QStringLiteral("<none>");
    const QVariant v = rs.Fields(0).Value();
    return v.isNull() ? QStringLiteral("<null>") : v.toString();
}

// ---- statements ----

TEST(EjecutaConsultaSQL, SyntaxErrorStaysInTheCollectionWithoutABox)
{
    // A SharedDb built without an argument is not an administrator.
    SharedDb shared;
    auto boxes = testing_support::ScriptBoxes();
    // The misspelled keyword fails. The error stays in the collection for the caller, and no box
    // is shown.
    gDB->EjecutaConsultaSQL(QStringLiteral("UPDATE MA_CUENTAS SETT Nombre = 1"));
    EXPECT_GT(gDB->gCnn->Errors.Count(), 0);
    EXPECT_TRUE(boxes->asked().empty());
}

TEST(EjecutaConsultaSQL, LiteralsRoundTripAndRowsAreCounted)
{
    SharedDb shared;
    // SQLValue turns "7,5" with "@" into a literal that the database reads as 7.5, which the later
    // WHERE valor = 7.5 finds. "d'a" comes back with its apostrophe intact.
    QString sql = QStringLiteral("INSERT INTO NUMEROS (valor, texto) VALUES (") +
                  DB_Dll::SQLValue(QStringLiteral("7,5"), QStringLiteral("@")) + QStringLiteral(", ") +
                  DB_Dll::SQLValue(QStringLiteral("d'a")) + QStringLiteral(")");
    // Starts at -1 so that a result of 1 proves the count was written.
    qint64 filas = -1;
    gDB->EjecutaConsultaSQL(sql, &filas);
    EXPECT_EQ(gDB->gCnn->Errors.Count(), 0);
    EXPECT_EQ(filas, 1);
    EXPECT_EQ(Uno(QStringLiteral("SELECT texto FROM NUMEROS WHERE valor = 7.5")), QStringLiteral("d'a"));
    std::unique_ptr<ado::Recordset> filasLeidas;
    // For a SELECT, the third argument receives the open recordset.
    gDB->EjecutaConsultaSQL(QStringLiteral("SELECT texto FROM NUMEROS WHERE valor = 7.5"), nullptr,
                            &filasLeidas);
    ASSERT_TRUE(filasLeidas);
    EXPECT_EQ(filasLeidas->Value(QStringLiteral("texto")).toString(), QStringLiteral("d'a"));

    // The builders' statement, with an apostrophe kept.
    QString nombre = QStringLiteral("D'Angelo");
    QString codigo = QStringLiteral("009");
    // AgregarCampoValor adds to the shared gCamposSQL list, which ArmarInsertUpdate reads to build
    // its statements. Its first statement inserts row 009, as the following SELECT confirms.
    AgregarCampoValor(QStringLiteral("Codigo"), codigo, QStringLiteral("'"), true);
    AgregarCampoValor(QStringLiteral("Nombre"), nombre, QStringLiteral("'"), false);
    QStringList sentencias;
    QString condicion;
    ArmarInsertUpdate(gCamposSQL, sentencias, QStringLiteral("MA_CUENTAS"), false, condicion, false);
    gDB->EjecutaConsultaSQL(sentencias[0]);
    EXPECT_EQ(gDB->gCnn->Errors.Count(), 0);
    EXPECT_EQ(Uno(QStringLiteral("SELECT Nombre FROM MA_CUENTAS WHERE Codigo = '009'")),
              QStringLiteral("D'Angelo"));
}

TEST(EjecutaConsultaSQL, TruncationStaysVisible)
{
    SharedDb shared;
    // Sixteen characters into Codigo. The insert fails with the truncation error, and the count
    // stays at the fixture's 3 rows.
    gDB->EjecutaConsultaSQL(QStringLiteral("INSERT INTO MA_CUENTAS (Codigo) VALUES ('ABCDEFGHIJKLMNOP')"));
    ASSERT_GT(gDB->gCnn->Errors.Count(), 0);
    EXPECT_EQ(gDB->gCnn->Errors[0].NativeError, ado::kNativeTruncation);
    EXPECT_EQ(Uno(QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS")), QStringLiteral("3"));
}

TEST(EjecutaConsultaSQL, RewritesOnlyTextsThatDropAndCreate)
{
    SharedDb shared;  // not an administrator
    // An update that neither drops nor creates is left untouched and runs against the base table.
    QString update = QStringLiteral("UPDATE MA_CUENTAS SET Nombre = 'x' WHERE Codigo = '003'");
    gDB->EjecutaConsultaSQL(update);
    EXPECT_EQ(update, QStringLiteral("UPDATE MA_CUENTAS SET Nombre = 'x' WHERE Codigo = '003'"));
    EXPECT_EQ(Uno(QStringLiteral("SELECT Nombre FROM MA_CUENTAS WHERE Codigo = '003'")), QStringLiteral("x"));

    // Creates the view first so that the DROP in the next text has something to remove.
    gDB->EjecutaConsultaSQL(QStringLiteral("CREATE VIEW V_PRUEBA AS SELECT Codigo FROM MA_CUENTAS"));
    QString vista =
        QStringLiteral("DROP VIEW V_PRUEBA\nCREATE VIEW V_PRUEBA AS SELECT Codigo FROM MA_CUENTAS WHERE 1=1");
    // A text that drops and creates is rewritten in place: MA_CUENTAS becomes SS_MA_CUENTAS, so
    // the new view counts 2 rows where the base table has 3.
    gDB->EjecutaConsultaSQL(vista);
    EXPECT_EQ(vista,
              QStringLiteral(
                  "DROP VIEW V_PRUEBA\nCREATE VIEW V_PRUEBA AS SELECT Codigo FROM SS_MA_CUENTAS WHERE 1=1"));
    EXPECT_EQ(gDB->gCnn->Errors.Count(), 0)
        << (gDB->gCnn->Errors.Count() ? gDB->gCnn->Errors[0].Description.toStdString() : "");
    EXPECT_EQ(Uno(QStringLiteral("SELECT COUNT(*) FROM V_PRUEBA")), QStringLiteral("2"));

    // A marker keeps the base table and is removed.
    QString marcada = QStringLiteral(
        "DROP VIEW V_PRUEBA\nCREATE VIEW V_PRUEBA AS SELECT Codigo FROM @Admin_MA_CUENTAS WHERE 1=1");
    // The @Admin_ marker is removed from the text and the base table kept, so the view now counts
    // all 3 rows.
    gDB->EjecutaConsultaSQL(marcada);
    EXPECT_EQ(marcada,
              QStringLiteral(
                  "DROP VIEW V_PRUEBA\nCREATE VIEW V_PRUEBA AS SELECT Codigo FROM MA_CUENTAS WHERE 1=1"));
    EXPECT_EQ(Uno(QStringLiteral("SELECT COUNT(*) FROM V_PRUEBA")), QStringLiteral("3"));
}

TEST(EjecutaConsultaRSQL, NoConnectionShowsItsBox)
{
    // After a release gDB is unopened. AsegurarConexion's box is answered Abort, and then the
    // statement's own box is answered OK, which gives two boxes in all.
    gDB.Release();
    // AsegurarConexion reports its failed open first (Abort gives up), then the statement's box.
    auto boxes = testing_support::ScriptBoxes({vb::vbAbort, vb::vbOK});
    gDB->EjecutaConsultaRSQL(QStringLiteral("UPDATE X SET A = 1"));
    ASSERT_EQ(boxes->asked().size(), 2u);
    EXPECT_EQ(boxes->asked()[1].prompt,
              QStringLiteral("No hay conexión con el servidor. Intentá de nuevo en unos segundos."));
    EXPECT_EQ(boxes->asked()[1].icon(), vb::vbExclamation);
    gDB.Release();
}

// ---- recordsets ----

TEST(AbrirRecordset, RewritesToTheViewsAndStoresTheTextBack)
{
    SharedDb shared;
    ado::Recordset rs;
    QString sql = QStringLiteral("SELECT * FROM MA_CUENTAS WHERE 1=1");
    // The text is passed by reference and gets the rewritten name back. For a non-administrator,
    // SS_MA_CUENTAS yields 2 rows instead of 3.
    gDB->AbrirRecordset(sql, rs);
    EXPECT_EQ(sql, QStringLiteral("SELECT * FROM SS_MA_CUENTAS WHERE 1=1"));
    EXPECT_EQ(rs.RecordCount(), 2);
    // The name at the very end of the text stays the base table.
    QString alFinal = QStringLiteral("SELECT * FROM MA_CUENTAS");
    // With the name as the very last word the text is not rewritten, so all 3 rows come back.
    gDB->AbrirRecordset(alFinal, rs);
    EXPECT_EQ(rs.RecordCount(), 3);
    gDB->CierraRecordset(rs);
    EXPECT_EQ(rs.State(), ado::adStateClosed);

    // As an administrator the same text keeps the base table and returns 3 rows.
    gDB->gEsAdmin = true;
    gDB->AbrirRecordset(QStringLiteral("SELECT * FROM MA_CUENTAS WHERE 1=1"), rs);
    EXPECT_EQ(rs.RecordCount(), 3);
}

TEST(AbrirRecordset, BadStatementReportsThroughTheErrorDialogOnce)
{
    SharedDb shared;
    // A missing table gives one box. Answering Abort leaves the recordset closed.
    auto boxes = testing_support::ScriptBoxes({vb::vbAbort});
    ado::Recordset rs;
    gDB->AbrirRecordset(QStringLiteral("SELECT * FROM NO_EXISTE WHERE 1=1"), rs);
    EXPECT_EQ(boxes->asked().size(), 1u);
    EXPECT_EQ(rs.State(), ado::adStateClosed);

    // Retry runs the open again; the second answer leaves.
    auto otra = testing_support::ScriptBoxes({vb::vbRetry, vb::vbCancel});
    gDB->AbrirRecordset(QStringLiteral("SELECT * FROM NO_EXISTE"), rs);
    EXPECT_EQ(otra->asked().size(), 2u);
}

TEST(CierraRecordset, NoObjectIsReported)
{
    testing_support::ProgramFolderScope folder;
    SharedDb shared;
    // A null recordset is reported in one box, answered Ignore, whose title names CierraRecordset.
    auto boxes = testing_support::ScriptBoxes({vb::vbIgnore});
    gDB->CierraRecordset(nullptr);
    ASSERT_EQ(boxes->asked().size(), 1u);
    EXPECT_TRUE(
        boxes->asked()[0].title.contains(QStringLiteral(" - CierraRecordset Aviso al operador!!! - 5 ")));
}

// ---- lookups ----

TEST(Lookups, ExisteEnTabla)
{
    // One lookup with its arguments, the administrator flag for its SharedDb, and the expected
    // answer.
    struct Case {
        const char* tabla;
        const char* valor;
        const char* campo;
        int tipo;
        const char* condicion;
        bool admin;
        bool esperado;
    };
    // Leading and trailing blanks in "  001 " still match. Row 003 is found only by an
    // administrator. With value "x", the condition alone decides. "12abc" matches the row whose
    // valor is 12. A field given as an expression is refused, and V_TA_CAJAS without the marker
    // finds nothing.
    const Case casos[] = {
        {"ma_cuentas", "  001 ", "Codigo", 8, "", false, true},
        {"ma_cuentas", "003", "Codigo", 8, "", false, false},  // hidden by the user's view
        {"ma_cuentas", "003", "Codigo", 8, "", true, true},
        {"MA_CUENTAS", "O'Brien", "Nombre", 8, "", false, true},
        {"MA_CUENTAS", "x", "Codigo", 8, "Nombre = 'O''Brien'", false, true},
        {"MA_CUENTAS", "x", "Codigo", 8, "Nombre = 'nadie'", false, false},
        {"NUMEROS", "12abc", "valor", 3, "", false, true},
        {"NUMEROS", "13", "valor", 3, "", false, false},
        {"@Admin_V_TA_CAJAS", "2", "LTRIM(IdCajas)", 0, "", false, false},  // a name from outside: refused
        {"@Admin_V_TA_CAJAS", "   2", "IdCajas", 8, "", false, true},
        {"V_TA_CAJAS", "2", "IdCajas", 8, "", false, false},
    };
    for (const Case& c : casos) {
        // A fresh SharedDb for each case, so each one's administrator flag and data start clean.
        SharedDb shared(c.admin);
        // Scripts Abort for any box a case raises, such as the refused field name.
        auto boxes = testing_support::ScriptBoxes({vb::vbAbort});
        EXPECT_EQ(
            gDB->ExisteEnTabla(QString::fromUtf8(c.tabla), QString::fromUtf8(c.valor),
                               QString::fromUtf8(c.campo), nullptr, c.tipo, QString::fromUtf8(c.condicion)),
            c.esperado)
            << c.tabla << " " << c.valor;
    }
}

TEST(Lookups, ExisteEnTablaHandsBackTheRecordset)
{
    SharedDb shared;
    ado::Recordset rs;
    // On a hit the recordset comes back open on the row.
    ASSERT_TRUE(gDB->ExisteEnTabla(QStringLiteral("MA_CUENTAS"), QStringLiteral("001"),
                                   QStringLiteral("Codigo"), &rs));
    EXPECT_EQ(rs.State(), ado::adStateOpen);
    EXPECT_EQ(rs.Value(QStringLiteral("Nombre")).toString(), QStringLiteral("Perez"));
    // On a miss the recordset is still open, positioned at Eof.
    EXPECT_FALSE(gDB->ExisteEnTabla(QStringLiteral("MA_CUENTAS"), QStringLiteral("777"),
                                    QStringLiteral("Codigo"), &rs));
    EXPECT_EQ(rs.State(), ado::adStateOpen);
    EXPECT_TRUE(rs.Eof());
}

TEST(Lookups, ExisteEnTablaSTComparesAsPassedWithoutViews)
{
    SharedDb shared;  // not an administrator: the ST form still sees the base table
    // The ST form skips the view, so row 003 is found even though this is not an administrator.
    EXPECT_TRUE(gDB->ExisteEnTablaST(QStringLiteral("MA_CUENTAS"), QStringLiteral("003")));
    // The ST form does not trim the value, so " 001 " finds nothing.
    EXPECT_FALSE(gDB->ExisteEnTablaST(QStringLiteral("MA_CUENTAS"), QStringLiteral(" 001 ")));
    EXPECT_TRUE(gDB->ExisteEnTablaST(QStringLiteral("MA_CUENTAS"), QStringLiteral("x"),
                                     QStringLiteral("Codigo"), nullptr, 8, QStringLiteral("Codigo = '002'")));
}

TEST(Lookups, RefusedNameShowsTheOperatorBoxAndRunsNothing)
{
    SharedDb shared(true);
    auto boxes = testing_support::ScriptBoxes({vb::vbAbort});
    // A table text with a second statement appended is refused before anything runs. The box has
    // style 18, and NUMEROS still exists afterwards.
    EXPECT_FALSE(gDB->ExisteEnTabla(QStringLiteral("MA_CUENTAS WHERE 1=1; DROP TABLE NUMEROS --"),
                                    QStringLiteral("1")));
    ASSERT_EQ(boxes->asked().size(), 1u);
    EXPECT_EQ(boxes->asked()[0].title, QStringLiteral("Aviso al Operador"));
    EXPECT_EQ(boxes->asked()[0].style, 18);
    EXPECT_TRUE(gDB->ExisteTablaDB(QStringLiteral("NUMEROS")));
}

TEST(Lookups, DatosTabla)
{
    SharedDb shared;
    auto boxes = testing_support::ScriptBoxes();
    // Table and field names are accepted in lower case. A missing row ("nadie") and a Null value
    // ("nulo") both give an empty-text variant.
    EXPECT_EQ(gDB->DatosTabla(QStringLiteral("ta_usuarios"), QStringLiteral("jefe"),
                              QStringLiteral("Administrador"), QStringLiteral("nombre"))
                  .toString(),
              QStringLiteral("1"));
    EXPECT_EQ(gDB->DatosTabla(QStringLiteral("ta_usuarios"), QStringLiteral("nadie"),
                              QStringLiteral("Administrador"), QStringLiteral("nombre")),
              QVariant(QString()));
    EXPECT_EQ(gDB->DatosTabla(QStringLiteral("ta_usuarios"), QStringLiteral("nulo"),
                              QStringLiteral("Administrador"), QStringLiteral("nombre")),
              QVariant(QString()));
    // The apostrophe in O'Brien survives into the lookup, which returns code 002.
    EXPECT_EQ(gDB->DatosTabla(QStringLiteral("MA_CUENTAS"), QStringLiteral("O'Brien"),
                              QStringLiteral("Codigo"), QStringLiteral("Nombre"), 8, QString(), false)
                  .toString(),
              QStringLiteral("002"));
    // The extra condition narrows the row; for "ana" the value is "0".
    EXPECT_EQ(
        gDB->DatosTabla(QStringLiteral("ta_usuarios"), QStringLiteral("ana"), QStringLiteral("Administrador"),
                        QStringLiteral("nombre"), 8, QStringLiteral("SISTEMA = 'qv215tz'"))
            .toString(),
        QStringLiteral("0"));
    // Passing 3 as the type makes "-3" find the row whose texto is "b".
    EXPECT_EQ(gDB->DatosTabla(QStringLiteral("NUMEROS"), QStringLiteral("-3"), QStringLiteral("texto"),
                              QStringLiteral("valor"), 3)
                  .toString(),
              QStringLiteral("b"));
    // A date reaches the server as a date literal it reads.
    EXPECT_EQ(gDB->DatosTabla(QStringLiteral("MA_CUENTAS"), QStringLiteral("05/03/2026"),
                              QStringLiteral("Codigo"), QStringLiteral("Alta"), 7)
                  .toString(),
              QStringLiteral("001"));
    EXPECT_TRUE(boxes->asked().empty());
}

TEST(Lookups, DatosTablaErrors)
{
    SharedDb shared;
    {
        auto boxes = testing_support::ScriptBoxes();
        // With the trailing true, true arguments a missing table gives empty text and no box.
        EXPECT_EQ(gDB->DatosTabla(QStringLiteral("NO_EXISTE"), QStringLiteral("x"), QStringLiteral("y"),
                                  QStringLiteral("Codigo"), 8, QString(), true, true),
                  QVariant(QString()));
        EXPECT_TRUE(boxes->asked().empty());
    }
    {
        // A column that the row does not have: the operator's box.
        auto boxes = testing_support::ScriptBoxes({vb::vbAbort});
        // Without them, a column missing from the row raises the operator box.
        EXPECT_EQ(
            gDB->DatosTabla(QStringLiteral("MA_CUENTAS"), QStringLiteral("001"), QStringLiteral("NoHay")),
            QVariant(QString()));
        ASSERT_EQ(boxes->asked().size(), 1u);
        EXPECT_EQ(boxes->asked()[0].title, QStringLiteral("Aviso al Operador"));
    }
}

TEST(Lookups, MaximumMinimumAndLastCode)
{
    SharedDb shared;
    // In NUMEROS the maximum is 12 and the minimum is -3. The last code matches the maximum.
    EXPECT_EQ(gDB->BuscaMaximo(QStringLiteral("NUMEROS"), QStringLiteral("valor")).toDouble(), 12);
    EXPECT_EQ(gDB->BuscaMinimo(QStringLiteral("NUMEROS"), QStringLiteral("valor")).toDouble(), -3);
    EXPECT_EQ(gDB->BuscaUltimoCodigo(QStringLiteral("NUMEROS"), QStringLiteral("valor")).toDouble(), 12);
    QString cond = QStringLiteral(" valor < 10 ");
    // The condition is passed by pointer; the articles test below shows the call can append to it.
    EXPECT_EQ(
        gDB->BuscaMaximo(QStringLiteral("NUMEROS"), QStringLiteral("valor"), QVariant(), &cond).toDouble(),
        5);
    // The only value above 0 and below 10 is 5, so both filtered lookups give 5.
    EXPECT_EQ(gDB->BuscaMinimo(QStringLiteral("NUMEROS"), QStringLiteral("valor"), QVariant(),
                               QStringLiteral("valor > 0"))
                  .toDouble(),
              5);
    EXPECT_EQ(gDB->BuscaUltimoCodigo(QStringLiteral("NUMEROS"), QStringLiteral("valor"), 8,
                                     QStringLiteral("valor < 0"))
                  .toDouble(),
              -3);
    // No rows: MAX and MIN still give one Null row.
    EXPECT_EQ(gDB->BuscaMaximo(QStringLiteral("VACIA"), QStringLiteral("valor")), QVariant(0.0));
    EXPECT_EQ(gDB->BuscaMinimo(QStringLiteral("VACIA"), QStringLiteral("valor")), QVariant(0.0));
    EXPECT_EQ(gDB->BuscaUltimoCodigo(QStringLiteral("VACIA"), QStringLiteral("valor")), QVariant(0.0));
    EXPECT_EQ(gDB->BuscaMaximo(QStringLiteral("VACIA"), QStringLiteral("valor"), 7), QVariant(QString()));
    EXPECT_EQ(gDB->BuscaMaximo(QStringLiteral("NUMEROS"), QStringLiteral("texto"), 7),
              QVariant(QStringLiteral("c")));
}

TEST(Lookups, ArticlesSkipCodesBeginningWithZeroOnce)
{
    SharedDb shared;
    // Starts empty. For V_MA_ARTICULOS the call writes its zero-skipping filter back into it, and
    // the table name is matched in either case.
    QString cond;
    EXPECT_EQ(
        gDB->BuscaMaximo(QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("idarticulo"), QVariant(), &cond)
            .toDouble(),
        450);
    EXPECT_EQ(cond, QStringLiteral(" substring(ltrim(idarticulo),1,1)<>'0'"));
    EXPECT_EQ(gDB->BuscaMaximo(QStringLiteral("v_ma_articulos"), QStringLiteral("idarticulo")).toDouble(),
              450);

    // Another column can still begin with "0" after the filter: the lookup restarts only once.
    gDB->EjecutaConsultaSQL(QStringLiteral("ALTER TABLE V_MA_ARTICULOS ADD precio varchar(10) NULL"));
    // Every precio now begins with "0".
    gDB->EjecutaConsultaSQL(QStringLiteral("UPDATE V_MA_ARTICULOS SET precio = '0' + idarticulo"));
    QString otra = QStringLiteral("1=1");
    EXPECT_EQ(gDB->BuscaMaximo(QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("precio"), 7, &otra),
              QVariant(QStringLiteral("0 450")));
    // The filter is joined to an existing condition with " and ", and the lookup is not restarted
    // a second time, so "0 450" is returned.
    EXPECT_EQ(otra, QStringLiteral("1=1 and substring(ltrim(idarticulo),1,1)<>'0'"));
}

// ---- schema ----

TEST(Schema, TablesAndColumns)
{
    SharedDb shared;
    auto boxes = testing_support::ScriptBoxes();
    // Table and column names are trimmed and matched in any case, and the SS_ view counts as a
    // table.
    EXPECT_TRUE(gDB->ExisteTablaDB(QStringLiteral(" ma_cuentas ")));
    EXPECT_TRUE(gDB->ExisteTablaDB(QStringLiteral("SS_MA_CUENTAS")));
    EXPECT_FALSE(gDB->ExisteTablaDB(QStringLiteral("NO_EXISTE")));
    EXPECT_TRUE(gDB->ExisteCampoDB(QStringLiteral("MA_CUENTAS"), QStringLiteral(" nombre ")));
    EXPECT_FALSE(gDB->ExisteCampoDB(QStringLiteral("MA_CUENTAS"), QStringLiteral("valor")));

    // Adds column NUEVO as INT, and the existing rows read 0 in it.
    EXPECT_TRUE(gDB->VerCampoDB(QStringLiteral("NUMEROS"), QStringLiteral("NUEVO"), true,
                                QStringLiteral("INT"), false, 0));
    EXPECT_EQ(gDB->gCnn->Errors.Count(), 0)
        << (gDB->gCnn->Errors.Count() ? gDB->gCnn->Errors[0].Description.toStdString() : "");
    EXPECT_TRUE(gDB->ExisteCampoDB(QStringLiteral("NUMEROS"), QStringLiteral("NUEVO")));
    EXPECT_EQ(Uno(QStringLiteral("SELECT NUEVO FROM NUMEROS WHERE valor = 5")), QStringLiteral("0"));
    // A table that does not exist gets nothing; the answer is still True.
    EXPECT_TRUE(
        gDB->VerCampoDB(QStringLiteral("NO_EXISTE"), QStringLiteral("X"), true, QStringLiteral("INT")));
    EXPECT_FALSE(gDB->ExisteTablaDB(QStringLiteral("NO_EXISTE")));
    // A name from outside that is no plain name is refused before it reaches the statement.
    gDB->AddField(QStringLiteral("NUMEROS"), QStringLiteral("X INT; DROP TABLE NUMEROS"),
                  QStringLiteral("INT"), true);
    EXPECT_GT(gDB->gCnn->Errors.Count(), 0);
    EXPECT_TRUE(gDB->ExisteTablaDB(QStringLiteral("NUMEROS")));

    // With this provider text the column check answers true even for a column that is missing.
    gDB->gProveedor = QStringLiteral("OraOLEDB.Oracle.1");
    EXPECT_TRUE(gDB->ExisteCampoDB(QStringLiteral("MA_CUENTAS"), QStringLiteral("valor")));
    EXPECT_TRUE(boxes->asked().empty());
}

}  // namespace

// ---- a lost link (native error 11 in the object's own collection) ----

namespace {

// An object of its own (as the statistics object is) loses its link; the shared object's names
// appear in the question box.
class LostLinkTest : public ::testing::Test {
protected:
    // gDB's database and server names are set because the lost-link prompt shows them. The object
    // under test is the separate db, opened and then cut.
    void SetUp() override
    {
        gDB.Release();
        gDB->gDBName = QStringLiteral("EMPRESA");
        gDB->gServidor = QStringLiteral("SRV1");
        data.Prepare(db);
        db.OpenServerADODB(false, ado::adUseClient, QString(), false, false);
        db.gCnn->database().close();  // the link breaks behind the object's back
    }
    void TearDown() override
    {
        gDB.Release();
        // Clears the terminate handler that a test may have installed.
        platform::SetTerminateHandler({});
    }
    db_test::Database data;
    DB_Dll db;
};

TEST_F(LostLinkTest, ReconnectsAndRetriesTwiceThenShowsTheOperatorBox)
{
    auto boxes = testing_support::ScriptBoxes({vb::vbAbort});
    // The reconnect succeeds but the table is still missing, so the operator box appears once and
    // db ends up open again.
    EXPECT_FALSE(db.ExisteEnTabla(QStringLiteral("NO_EXISTE"), QStringLiteral("1")));
    ASSERT_EQ(boxes->asked().size(), 1u);
    EXPECT_EQ(boxes->asked()[0].title, QStringLiteral("Aviso al Operador"));
    EXPECT_TRUE(db.gOpenFlag);
    EXPECT_EQ(db.gCnn->State(), ado::adStateOpen);
}

TEST_F(LostLinkTest, FailedReconnectAsksAndNoEndsTheProgram)
{
    // Points the connection text at a database that is not there, so every reconnect fails.
    db.gConnString = QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite:") + data.folder() +
                     QStringLiteral(";Database =NO_EXISTE;");
    // Yes retries the connection and No ends the program, giving two identical boxes with style
    // 20.
    auto boxes = testing_support::ScriptBoxes({vb::vbYes, vb::vbNo});
    std::optional<int> salida;
    // Records the exit code instead of ending the test process.
    platform::SetTerminateHandler([&](int code) { salida = code; });
    EXPECT_THROW(db.ExisteEnTabla(QStringLiteral("NO_EXISTE"), QStringLiteral("1")),
                 platform::ProgramTerminated);
    ASSERT_TRUE(salida.has_value());
    EXPECT_NE(*salida, 0);
    ASSERT_EQ(boxes->asked().size(), 2u);
    for (const platform::MessageBoxRequest& box : boxes->asked()) {
        EXPECT_EQ(box.title, QStringLiteral("AVISO AL OPERADOR"));
        EXPECT_EQ(box.style, 20);
        EXPECT_EQ(
            box.prompt,
            QStringLiteral(
                "\r\n\r\n\r\nSe perdio la conexion con la base de datos EMPRESA\r\n Servidor SRV1\r\n\r\n"
                "Elija SI para reintentar conectarse\r\nElija NO para cerrar la aplicacion\r\n\r\n\r\n"));
    }
    // After the failed reconnects the object reports that it is not open.
    EXPECT_FALSE(db.gOpenFlag);
}

}  // namespace
