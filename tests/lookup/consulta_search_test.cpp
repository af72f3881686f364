// The lookup driver on the demo company: for each caller of the program, the statement the
// window loads, its columns and rows, and what comes back after a pick, a multiple pick and a
// cancel; the resets after every call; the statements built from a table name.

#include <QPushButton>
#include <QTreeWidget>

#include "lookup/consulta_sql.h"
#include "lookup_test_db.h"
#include "platform/runtime/message_box.h"

using namespace db;
using namespace lookup;

namespace {

using lookup_test::Conductor;
using lookup_test::DemoLookupTest;
using lookup_test::Filas;
using lookup_test::Titulos;

// Empty subclass of DemoLookupTest, so these tests run under their own suite name with the demo
// company already set up.
class ConsultaSearchTest : public DemoLookupTest {};

// What a pick, a multiple pick and a cancel hand back for each caller of the program.
struct Caso {
    // Label passed to SCOPED_TRACE, so a failing assertion names the caller it came from.
    const char* nombre;
    // What ConsultaSearch receives. It is either a bare table name, for which the statement is
    // built from the definitions, or a full statement that is loaded as written.
    QString sql;
    // Copied into gConsultas->Checks before the call. When true the window works as a multiple
    // pick, and the expected answer arrives in Valores while ValorDevuelto stays empty.
    bool checks;
    // Column read from the current row for ValorDevuelto. With checks on, it is the column read
    // from every checked row instead.
    QString campoDevuelto;
    // Extra columns, passed to ConsultaSearch by pointer. Their values from the picked row come
    // back in Valores in this order.
    QStringList cmpsDevueltos;
    QString sentencia;  // what the window loads (with the blank the load appends)
    // Window's column titles joined with '|'. An empty value skips this comparison.
    QString columnas;
    // An empty value skips the row comparison.
    QString filas;  // the rows expected, as the server gives them (for the same order)
};

TEST_F(ConsultaSearchTest, EachCallerGetsItsStatementColumnsRowsAndValues)
{
    // Picks a real account that has a mobile number, so the contact phone case is sure to have a
    // row. ORDER BY and LIMIT make the choice the same on every run.
    const QString cuenta = rows(QStringLiteral(
        "SELECT cuenta FROM vt_ma_cuentas_contactos WHERE ifnull(celular,'') <> '' ORDER BY cuenta LIMIT 1"));
    ASSERT_FALSE(cuenta.isEmpty());
    // The account is passed through SQLValue, so the statement holds a literal of whatever type
    // the account has.
    const QString telefonos =
        QStringLiteral(
            "select nombre_y_apellido,celular,telefono From vt_ma_cuentas_contactos where cuenta=") +
        DB_Dll::SQLValue(cuenta) + QStringLiteral(" order by nombre_y_apellido ");
    // Only the bare table name "VT_CLIENTES" is turned into a built statement, with TOP 1000 and
    // the Dada_De_Baja filter. Every full statement loads unchanged, plus one trailing blank. The
    // first case's expected rows use ifnull so a NULL contact compares as empty text.
    const std::vector<Caso> casos = {
        {"customer code",
         QStringLiteral("VT_CLIENTES"),
         false,
         QStringLiteral("CODIGO"),
         {},
         QStringLiteral("SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES WHERE Dada_De_Baja = "
                        "0 ORDER BY RAZON_SOCIAL "),
         QStringLiteral("RAZON_SOCIAL|CODIGO|CONTACTO"),
         rows(QStringLiteral("SELECT RAZON_SOCIAL, CODIGO, ifnull(CONTACTO,'') FROM VT_CLIENTES WHERE "
                             "Dada_De_Baja = 0 ORDER BY RAZON_SOCIAL"))},
        {"seller",
         QStringLiteral("SELECT IDVENDEDOR,NOMBRE FROM V_TA_VENDEDORES ORDER BY IDVENDEDOR"),
         false,
         QStringLiteral("IDVENDEDOR"),
         {},
         QStringLiteral("SELECT IDVENDEDOR,NOMBRE FROM V_TA_VENDEDORES ORDER BY IDVENDEDOR "),
         QStringLiteral("IDVENDEDOR|NOMBRE"),
         rows(QStringLiteral("SELECT trim(IDVENDEDOR), NOMBRE FROM V_TA_VENDEDORES ORDER BY IDVENDEDOR"))},
        {"customer list",
         QStringLiteral("Select * from VT_CLIENTES "),
         true,
         QStringLiteral("Codigo"),
         {},
         QStringLiteral("Select * from VT_CLIENTES  "),
         QString(),
         QString()},
        {"accounts",
         QStringLiteral("Select * from ma_cuentas "),
         true,
         QStringLiteral("Codigo"),
         {},
         QStringLiteral("Select * from ma_cuentas  "),
         QString(),
         QString()},
        {"sellers list",
         QStringLiteral("Select * from v_ta_vendedores "),
         true,
         QStringLiteral("IDVENDEDOR"),
         {},
         QStringLiteral("Select * from v_ta_vendedores  "),
         QStringLiteral("IDVENDEDOR|NOMBRE|EMAIL"),
         QString()},
        {"recipients",
         QStringLiteral("Select * from vt_e_mail order by razonsocial"),
         true,
         QStringLiteral("email"),
         {},
         QStringLiteral("Select * from vt_e_mail order by razonsocial "),
         QStringLiteral("IdContacto|Contacto|Cargo|Telefono|email|razonsocial|cuenta"),
         QString()},
        {"contact phone",
         telefonos,
         false,
         QStringLiteral("celular"),
         {QStringLiteral("celular"), QStringLiteral("telefono")},
         telefonos + QLatin1Char(' '),
         QStringLiteral("nombre_y_apellido|celular|telefono"),
         QString()},
    };

    // Each caller runs twice: once accepting a pick and once cancelling. Each run gets a fresh
    // Conductor and fresh captured values.
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        for (const char* modo : {"pick", "cancel"}) {
            SCOPED_TRACE(modo);
            // A plain bool taken from the mode label, so the lambda and the checks below branch on
            // it.
            const bool cancelar = QLatin1String(modo) == QLatin1String("cancel");
            // Settings are written again on every run because the call itself clears them, as the
            // end of the loop asserts.
            gConsultas->Checks = caso.checks;
            gConsultas->CampoDevuelto = caso.campoDevuelto;
            // A copy, because ConsultaSearch empties the list it is given, and the cancel run
            // still needs the case's original list.
            QStringList nombres = caso.cmpsDevueltos;
            QString sentencia, columnas, filas, esperadoValor;
            QStringList esperadoValores;
            // Conductor runs accion on the lookup window when one is shown. Afterwards c.vista
            // tells the test whether any window appeared.
            Conductor c;
            c.accion = [&](Lib_FrmCons3& v) {
                sentencia = v.sql;
                columnas = Titulos(v).join(QLatin1Char('|'));
                filas = Filas(v);
                // Multiple-pick cases need at least three rows, since rows 2 and 0 get checked. A
                // single pick needs one row.
                ASSERT_GE(v.ListView1->topLevelItemCount(), caso.checks ? 3 : 1);
                if (cancelar) {
                    v.cmdCancelar->click();
                    return;
                }
                if (caso.checks) {
                    // IndiceColumna counts from one, and QTreeWidgetItem::text counts from zero,
                    // hence the 1 subtracted.
                    const int p = v.IndiceColumna(caso.campoDevuelto) - 1;
                    // Row 2 is checked before row 0, so the expected order below proves the result
                    // follows the list and not the click order.
                    for (int r : {2, 0}) {
                        v.ListView1->topLevelItem(r)->setCheckState(0, Qt::Checked);
                    }
                    // Returned in the order the list shows, not the order of checking.
                    esperadoValores = {v.ListView1->topLevelItem(0)->text(p),
                                       v.ListView1->topLevelItem(2)->text(p)};
                } else {
                    // The current item is what a single pick returns.
                    v.ListView1->setCurrentItem(v.ListView1->topLevelItem(0));
                    esperadoValor =
                        v.ListView1->topLevelItem(0)->text(v.IndiceColumna(caso.campoDevuelto) - 1);
                    for (const QString& n : caso.cmpsDevueltos)
                        esperadoValores << v.ListView1->topLevelItem(0)->text(v.IndiceColumna(n) - 1);
                }
                // Accepting closes the window, and only then does ConsultaSearch fill
                // ValorDevuelto, Valores and Cantidades.
                v.CmdAceptar->click();
            };
            c.Esperar();
            gConsultas->ConsultaSearch(caso.sql, &nombres);
            // Without a window the captured strings would still be empty, and the comparisons
            // below would only say that.
            ASSERT_TRUE(c.vista);
            EXPECT_EQ(sentencia, caso.sentencia);
            if (!caso.columnas.isEmpty()) {
                EXPECT_EQ(columnas, caso.columnas);
            }
            if (!caso.filas.isEmpty()) {
                EXPECT_EQ(filas, caso.filas);
            }
            // A cancel leaves Valores unset, not merely empty. A single pick sets Valores even
            // when no extra columns were asked for, which gives an empty list.
            if (cancelar) {
                EXPECT_EQ(gConsultas->ValorDevuelto.toString(), QString());
                EXPECT_FALSE(gConsultas->Valores.has_value());
            } else if (caso.checks) {
                EXPECT_EQ(gConsultas->ValorDevuelto.toString(), QString());
                ASSERT_TRUE(gConsultas->Valores.has_value());
                EXPECT_EQ(*gConsultas->Valores, esperadoValores);
                // Guards against both sides being empty strings and the comparison passing for
                // nothing.
                EXPECT_FALSE(esperadoValores.first().isEmpty());
            } else {
                EXPECT_EQ(gConsultas->ValorDevuelto.toString(), esperadoValor);
                EXPECT_FALSE(esperadoValor.isEmpty());
                ASSERT_TRUE(gConsultas->Valores.has_value());
                EXPECT_EQ(*gConsultas->Valores, esperadoValores);
            }
            // Every accepted pick sets Cantidades. Only a cancel may leave it unset.
            ASSERT_TRUE(gConsultas->Cantidades.has_value() || cancelar);
            // The caller's settings are consumed by the call.
            EXPECT_FALSE(gConsultas->Checks);
            EXPECT_TRUE(gConsultas->CampoDevuelto.isEmpty());
            EXPECT_TRUE(nombres.isEmpty());
        }
    }
}

// In checks mode the customer list sorts in the window itself (OrdenarPorLwv). The "all" button
// then checks every row, including rows that the Dada_De_Baja filter would drop from the built
// statement.
TEST_F(ConsultaSearchTest, CustomerListSortsOnTheClientAndPicksAcrossTheWholeList)
{
    gConsultas->Checks = true;
    gConsultas->CampoDevuelto = QStringLiteral("Codigo");
    QString primeros;
    Conductor c;
    c.accion = [&](Lib_FrmCons3& v) {
        EXPECT_TRUE(v.OrdenarPorLwv);
        primeros = Filas(v, 2);
        v.CmdTodos->click();  // every row checked
        v.CmdAceptar->click();
    };
    c.Esperar();
    gConsultas->ConsultaSearch(QStringLiteral("Select * from VT_CLIENTES "));
    ASSERT_TRUE(c.vista);
    ASSERT_TRUE(gConsultas->Valores.has_value());
    // Expected: every code in the table, ordered case-insensitively. This shows both that the
    // window sorts by code and that every row is returned.
    const QString todos =
        rows(QStringLiteral("SELECT CODIGO FROM VT_CLIENTES ORDER BY CODIGO COLLATE NOCASE"));
    // Joined with ';' so the list compares against the single string that rows() gives back.
    EXPECT_EQ(gConsultas->Valores->join(QLatin1Char(';')), todos);
}

TEST_F(ConsultaSearchTest, EveryPathClearsTheEarlierResult)
{
    // A first lookup leaves a value...
    gConsultas->CampoDevuelto = QStringLiteral("CODIGO");
    Conductor c;
    // The lambda only picks the first row. The value it leaves must be non-empty for the clearing
    // below to prove anything.
    c.accion = [](Lib_FrmCons3& v) {
        v.ListView1->setCurrentItem(v.ListView1->topLevelItem(0));
        v.CmdAceptar->click();
    };
    c.Esperar();
    gConsultas->ConsultaSearch(QStringLiteral("VT_CLIENTES"));
    ASSERT_FALSE(gConsultas->ValorDevuelto.toString().isEmpty());

    // ...that a definition without a search column does not hand back again.
    MascaraConsulta una{QStringLiteral("UNA"), QStringLiteral("V_TA_UNA"), QStringLiteral("|CODIGO|"), {}};
    // A definition for V_TA_UNA whose field list holds only CODIGO and whose fourth field is
    // empty.
    ASSERT_TRUE(AgregarMascaras(gConsultas->gRutaMascaraConsultas, {una}));
    gConsultas->CampoDevuelto = QStringLiteral("CODIGO");
    gConsultas->Checks = true;
    // The lowercase name still reaches the uppercase definition. The lookup is expected to warn,
    // open no window, and clear both the earlier value and the caller's settings.
    gConsultas->ConsultaSearch(QStringLiteral("v_ta_una"));
    EXPECT_EQ(core_test::Prompts(*boxes_),
              QStringList{QStringLiteral("Debe configurar la consulta para esta tabla")});
    EXPECT_EQ(boxes_->asked().front().title, QStringLiteral("Aviso al operador"));
    EXPECT_EQ(gConsultas->ValorDevuelto.toString(), QString());
    EXPECT_FALSE(gConsultas->Valores.has_value());
    EXPECT_FALSE(gConsultas->Checks);
    EXPECT_TRUE(gConsultas->CampoDevuelto.isEmpty());

    // The same definition with a search column from the caller: no message, ordered by it.
    boxes_->clear();
    // Passed by reference as the search column. Because it is non-empty, the builder uses it for
    // ORDER BY instead of warning.
    QString busqueda = QStringLiteral("CODIGO");
    QString sentencia;
    // Called directly, with an empty where and optional text, mascaras on, and a limit of 1000.
    EXPECT_EQ(ArmarSentenciaConsulta(QStringLiteral("V_TA_UNA"), busqueda, {}, {}, true,
                                     gConsultas->gRutaMascaraConsultas, 1000),
              QStringLiteral("SELECT TOP 1000 CODIGO FROM V_TA_UNA ORDER BY CODIGO"));
    EXPECT_TRUE(boxes_->asked().empty());
}

TEST_F(ConsultaSearchTest, UnattendedRunNeverShowsAWindow)
{
    // With no window provider installed, ConsultaSearch must return without showing anything and
    // without a result.
    SetVentanasConsulta(nullptr);
    gConsultas->CampoDevuelto = QStringLiteral("CODIGO");
    Conductor c;
    c.accion = [](Lib_FrmCons3& v) { v.CmdAceptar->click(); };
    c.Esperar(5);
    gConsultas->ConsultaSearch(QStringLiteral("VT_CLIENTES"));
    // Lets any queued window appear before c.vista is checked, so a late window would still fail
    // the test.
    QCoreApplication::processEvents();
    EXPECT_FALSE(c.vista);
    EXPECT_EQ(gConsultas->ValorDevuelto.toString(), QString());
    EXPECT_FALSE(gConsultas->Valores.has_value());
}

// Text worth less than one row, or not a number, gives 1000. Otherwise the number is rounded:
// "49.6" gives 50, and "2.5" gives 2 (half to even). Leading digits are read from "50abc". "1e12"
// is clamped to 2147483647.
TEST(LimiteConsulta, BelowOneRowMeansTheDefault)
{
    const std::vector<std::pair<const char*, qint64>> casos = {
        {"", 1000}, {" ", 1000},   {"abc", 1000}, {"0", 1000}, {"0.3", 1000},        {"-5", 1000},
        {"50", 50}, {"50abc", 50}, {"49.6", 50},  {"2.5", 2},  {"1e12", 2147483647},
    };
    for (const auto& [texto, limite] : casos)
        EXPECT_EQ(LimiteConsulta(QString::fromLatin1(texto)), limite) << texto;
}

TEST_F(ConsultaSearchTest, StatementsFromATableName)
{
    // T_PRUEBA has no definition record. Its expected field list is the non-ID columns in reverse
    // order, and DESCRIPCION replaces the caller's "X" as the search column.
    exec(QStringLiteral(
        "CREATE TABLE T_PRUEBA (ID INTEGER, CODIGO VARCHAR(10), DESCRIPCION VARCHAR(50), PRECIO MONEY)"));
    // A table with only an ID and a datetime column falls back to "*", and the caller's search
    // column "X" is kept.
    exec(QStringLiteral("CREATE TABLE T_FECHAS_SOLO (ID INTEGER, FECHAHORA_GRABACION DATETIME)"));
    const QString ruta = gConsultas->gRutaMascaraConsultas;
    // One call of ArmarSentenciaConsulta: its inputs, the statement expected, and busqueda after
    // the call.
    struct Fila {
        const char* sql;
        const char* busquedaAntes;
        const char* where;
        const char* opcional;
        bool mascaras;
        const char* sentencia;  // nothing: no window
        const char* busquedaDespues;
    };
    // Cases: a name is trimmed and matched to its definition regardless of case. A caller's where
    // replaces the definition's filter. With mascaras off, the optional statement is used as
    // written. A full SELECT passes through, leaving busqueda empty.
    const Fila casos[] = {
        {" vt_clientes  ", "", "", "", true,
         "SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES WHERE Dada_De_Baja = 0 ORDER BY "
         "RAZON_SOCIAL",
         "RAZON_SOCIAL"},
        {"VT_PROVEEDORES", "", "LOCALIDAD = 'Rosario'", "", true,
         "SELECT TOP 1000 RAZON_SOCIAL,CODIGO FROM VT_PROVEEDORES WHERE LOCALIDAD = 'Rosario' ORDER BY "
         "RAZON_SOCIAL",
         "RAZON_SOCIAL"},
        {"V_MA_ARTICULOS", "IDARTICULO", "", "", true,
         "SELECT TOP 1000 DESCRIPCION,IDARTICULO FROM V_MA_ARTICULOS WHERE SUSPENDIDO = 0 ORDER BY "
         "IDARTICULO",
         "IDARTICULO"},
        {"v_ta_tareas", "", "", "", true,
         "SELECT TOP 1000 Descripcion,IdTarea FROM V_TA_Tareas ORDER BY Descripcion", "Descripcion"},
        {"T_PRUEBA", "X", "", "", true,
         "SELECT TOP 1000 PRECIO,DESCRIPCION,CODIGO FROM T_PRUEBA ORDER BY DESCRIPCION", "DESCRIPCION"},
        {"T_FECHAS_SOLO", "X", "", "", true, "SELECT TOP 1000  *  FROM T_FECHAS_SOLO ORDER BY X", "X"},
        {"VT_CLIENTES", "", "", "SELECT CODIGO FROM VT_CLIENTES", false, "SELECT CODIGO FROM VT_CLIENTES",
         ""},
        {"select codigo from V_TA_UnidadNegocio order by codigo", "", "", "", true,
         "select codigo from V_TA_UnidadNegocio order by codigo", ""},
        // Names that are not plain names never reach a statement.
        {"VT_CLIENTES; DROP TABLE MA_CUENTAS", "", "", "", true, nullptr, ""},
        {"MA_CUENTAS --", "", "", "", false, nullptr, ""},
    };
    for (const Fila& f : casos) {
        SCOPED_TRACE(f.sql);
        // busqueda is in-out: the builder may fill or replace it from the definition.
        QString busqueda = QString::fromLatin1(f.busquedaAntes);
        const auto s =
            ArmarSentenciaConsulta(QString::fromLatin1(f.sql), busqueda, QString::fromLatin1(f.where),
                                   QString::fromLatin1(f.opcional), f.mascaras, ruta, 1000);
        if (f.sentencia) {
            ASSERT_TRUE(s.has_value());
            EXPECT_EQ(*s, QString::fromLatin1(f.sentencia));
        } else {
            EXPECT_FALSE(s.has_value());
        }
        EXPECT_EQ(busqueda, QString::fromLatin1(f.busquedaDespues));
    }
    // A definition record with a name that is not a plain name opens nothing either.
    MascaraConsulta mala{
        QStringLiteral("MALA"), QStringLiteral("T_X WHERE 1=1;"), QStringLiteral("|A|B|"), {}};
    ASSERT_TRUE(AgregarMascaras(ruta, {mala}));
    QString busqueda;
    EXPECT_FALSE(
        ArmarSentenciaConsulta(QStringLiteral("T_X WHERE 1=1;"), busqueda, {}, {}, true, ruta, 1000));
}

TEST_F(ConsultaSearchTest, RowLimitComesFromTheConfiguration)
{
    // Row limit for the built statement. The window is then expected to show exactly 50 rows.
    setConfig(QStringLiteral("TopConsArt"), QStringLiteral("50"));
    {
        Conductor c;
        c.accion = [](Lib_FrmCons3& v) {
            EXPECT_TRUE(v.sql.startsWith(QStringLiteral("SELECT TOP 50 DESCRIPCION,CODIGO FROM MA_CUENTAS")));
            EXPECT_EQ(v.ListView1->topLevelItemCount(), 50);
            v.cmdCancelar->click();
        };
        c.Esperar();
        gConsultas->ConsultaSearch(QStringLiteral("MA_CUENTAS"));
        EXPECT_TRUE(c.vista);
    }
    // The same key that setConfig wrote, changed in place to a value below one row. LimiteConsulta
    // turns it into the 1000 default.
    exec(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '0.3' WHERE CLAVE = 'TopConsArt'"));
    QString sentencia;
    Conductor c;
    c.accion = [&](Lib_FrmCons3& v) {
        sentencia = v.sql;
        v.cmdCancelar->click();
    };
    c.Esperar();
    gConsultas->ConsultaSearch(QStringLiteral("MA_CUENTAS"));
    EXPECT_TRUE(sentencia.startsWith(QStringLiteral("SELECT TOP 1000 DESCRIPCION,CODIGO FROM MA_CUENTAS")))
        << sentencia.toStdString();
}

}  // namespace

namespace {

// TablaDeConsulta takes the word after FROM, whatever the keyword's case. It keeps the word's own
// case, with or without text after it.
TEST(TablaDeConsulta, TheNameAfterFrom)
{
    const std::vector<std::pair<const char*, const char*>> casos = {
        {"SELECT IDVENDEDOR,NOMBRE FROM V_TA_VENDEDORES ORDER BY IDVENDEDOR ", "V_TA_VENDEDORES"},
        {"Select * from vt_e_mail order by razonsocial ", "vt_e_mail"},
        {"Select * from VT_CLIENTES ", "VT_CLIENTES"},
        {"Select * from VT_CLIENTES", "VT_CLIENTES"},
        {"select nombre_y_apellido,celular From vt_ma_cuentas_contactos where cuenta='1' ",
         "vt_ma_cuentas_contactos"},
    };
    for (const auto& [sql, tabla] : casos)
        EXPECT_EQ(TablaDeConsulta(QString::fromLatin1(sql)), QString::fromLatin1(tabla)) << sql;
}

}  // namespace
