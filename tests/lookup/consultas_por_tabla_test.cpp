// The per-table lookups by a typed text and the lookup definition by table name on the demo
// company: the statement each rule hands to the driver (as its exact text), what it gives back
// once the statement has run on the demo database and a row was picked, and the messages of the
// lookups that open nothing.

#include <QFile>

#include "lookup/def_qconsulta.h"
#include "lookup/sub_consulta_like.h"
#include "lookup_test_db.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/vb_runtime.h"

using namespace db;
using namespace lookup;

namespace {

using lookup_test::DemoLookupTest;

// The driver's list window stood in by a recorder: it runs the statement on the demo database
// and picks row `fila` (a negative row cancels), handing back what the window would.
class VentanasGrabadas : public VentanasConsulta {
public:
    // One call to MostrarLista: the request as received, and what the recorder answered.
    struct Pedido {
        PedidoConsulta pedido;
        // False when the statement could not be opened on the demo database, for example because
        // it is malformed.
        bool abrio = false;
        // RecordCount of the opened statement, recorded even when no row is picked.
        long filas = 0;
        QString devuelto;  // what the pick handed back
        // Values from the request's CmpsDevueltos, in that order.
        QStringList valores;
    };
    // One entry is appended per window request, so a test counts requests by the vector's size.
    std::vector<Pedido> pedidos;
    // Zero-based row to pick. A negative value, or one at or past RecordCount, answers with no
    // values, as a cancel would.
    int fila = 0;

    // Opens p.sql on gDB, moves to row fila, and answers with CampoDevuelto's value and the
    // CmpsDevueltos values read from that row. Cantidades is always set to an empty list, so
    // callers see an answer even without a pick.
    RespuestaConsulta MostrarLista(const PedidoConsulta& p) override
    {
        Pedido registro;
        registro.pedido = p;
        RespuestaConsulta r;
        r.Cantidades = QVariantList();
        ado::Recordset rs;
        gDB->AbrirRecordset(p.sql, rs);
        // A statement that fails to open is still recorded, and the answer carries no values.
        registro.abrio = rs.State() == ado::adStateOpen;
        if (registro.abrio) {
            registro.filas = rs.RecordCount();
            // With fila 1 and a single-row result, no row is picked and both values stay unset.
            if (fila >= 0 && fila < registro.filas) {
                // Each MoveNext advances one row, so fila calls land on the zero-based row fila.
                for (int i = 0; i < fila; ++i) rs.MoveNext();
                r.Valores = QStringList();
                // Without CmpsDevueltos, Valores is an empty list rather than unset.
                if (p.CmpsDevueltos)
                    for (const QString& n : *p.CmpsDevueltos) r.Valores->append(vb::CStr(rs.Value(n)));
                // An empty CampoDevuelto yields an empty string, not a read of a column with no
                // name.
                r.ValorDevuelto = p.CampoDevuelto.isEmpty() ? QString() : vb::CStr(rs.Value(p.CampoDevuelto));
            }
            gDB->CierraRecordset(rs);
        }
        // Kept as text, so tests can compare it with the string the caller ended up with.
        registro.devuelto = vb::CStr(r.ValorDevuelto);
        if (r.Valores) registro.valores = *r.Valores;
        pedidos.push_back(registro);
        return r;
    }
};

class ConsultasPorTablaTest : public DemoLookupTest {
protected:
    void SetUp() override
    {
        DemoLookupTest::SetUp();
        // Each test installs its own recorder, so no real window opens and requests from earlier
        // tests are never seen.
        ventanas_ = std::make_shared<VentanasGrabadas>();
        SetVentanasConsulta(ventanas_);
        // Title accounts, stock columns and the key requirement start off. Tests that need them
        // switch them on.
        gConsultas->gTituloClientes.clear();
        gConsultas->gTituloProveedores.clear();
        gConsultas->gMostrarStockEnConsultas = false;
        gConsultas->gExigeClaveConsultaLike = false;
    }
    // A definition file holding only the given records.
    void Definiciones(const std::vector<MascaraConsulta>& mascaras)
    {
        // The file is removed first, so only the records given here are present afterwards.
        QFile::remove(gConsultas->gRutaMascaraConsultas);
        ASSERT_TRUE(AgregarMascaras(gConsultas->gRutaMascaraConsultas, mascaras));
    }
    std::shared_ptr<VentanasGrabadas> ventanas_;
};

struct CasoLike {
    const char* nombre;
    // Passed by reference; every case expects it to come back unchanged.
    const char* tabla;
    // The typed text. It ends up in a LIKE pattern, with single quotes doubled.
    QString texto;
    // The caller's condition. Depending on the table it is joined to the default filter with
    // "and", replaces it, or is dropped.
    QString condicion;
    // True searches the code column with a prefix pattern instead of the description.
    bool buscarCodigo;
    QString sentencia;  // "" when no lookup opens
    QString valor;      // what the caller gets back after the first row was picked ("*": the row's value)
};

TEST_F(ConsultasPorTablaTest, EachTableRuleBuildsItsStatementAndItRunsOnTheDemo)
{
    // Statements are compared verbatim, doubled blanks included, so any change in spacing in the
    // builder shows up here. Customers join the caller's condition ahead of Dada_De_Baja = 0,
    // while suppliers keep the caller's condition alone. Articles by code drop "IDRUBRO IS NULL"
    // in favour of SUSPENDIDO = 0. In the apostrophe case every quote is doubled, so the typed
    // text stays inside one literal.
    const std::vector<CasoLike> casos = {
        {"customers with a text", "VT_CLIENTES", QStringLiteral("ab"), QString(), false,
         QStringLiteral("SELECT top 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES with(nolock)  WHERE "
                        "(RAZON_SOCIAL LIKE '%ab%' OR NUMERO_DOCUMENTO LIKE '%ab%')  AND Dada_De_Baja = 0"),
         rows(QStringLiteral("SELECT CODIGO FROM VT_CLIENTES WHERE (RAZON_SOCIAL LIKE '%ab%' OR "
                             "NUMERO_DOCUMENTO LIKE '%ab%') AND Dada_De_Baja = 0 LIMIT 1"))},
        {"customers with the caller's condition", "vt_clientes", QString(), QStringLiteral("zona <> 'X'"),
         false,
         QStringLiteral("SELECT top 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM vt_clientes with(nolock)   WHERE "
                        "zona <> 'X' and Dada_De_Baja = 0"),
         rows(QStringLiteral(
             "SELECT CODIGO FROM VT_CLIENTES WHERE zona <> 'X' and Dada_De_Baja = 0 LIMIT 1"))},
        {"suppliers get the default condition", "VT_PROVEEDORES", QStringLiteral("a"), QString(), false,
         QStringLiteral("SELECT top 1000 RAZON_SOCIAL,CODIGO FROM VT_PROVEEDORES  with(nolock) WHERE "
                        "RAZON_SOCIAL LIKE '%a%' AND Dada_De_Baja = 0"),
         rows(QStringLiteral("SELECT CODIGO FROM VT_PROVEEDORES WHERE RAZON_SOCIAL LIKE '%a%' AND "
                             "Dada_De_Baja = 0 LIMIT 1"))},
        {"suppliers keep the caller's condition alone", "VT_PROVEEDORES", QString(),
         QStringLiteral("CODIGO <> ''"), false,
         QStringLiteral(
             "SELECT top 1000 RAZON_SOCIAL,CODIGO FROM VT_PROVEEDORES  with(nolock)  WHERE CODIGO <> ''"),
         rows(QStringLiteral("SELECT CODIGO FROM VT_PROVEEDORES WHERE CODIGO <> '' LIMIT 1"))},
        {"contacts", "MA_CONTACTOS", QStringLiteral("a"), QString(), false,
         QStringLiteral("SELECT top 1000 Nombre_y_Apellido,Domicilio,Localidad,Telefono FROM MA_CONTACTOS  "
                        "with(nolock) WHERE Nombre_y_Apellido LIKE '%a%'"),
         QString()},
        {"accounts", "MA_CUENTAS", QStringLiteral("caja"), QString(), false,
         QStringLiteral(
             "SELECT top 1000 DESCRIPCION,CODIGO FROM MA_CUENTAS  with(nolock)   WHERE DESCRIPCION "
             "LIKE '%caja%'"),
         rows(QStringLiteral("SELECT CODIGO FROM MA_CUENTAS WHERE DESCRIPCION LIKE '%caja%' LIMIT 1"))},
        {"streets without a definition", "VT_MAPINFO_CALLES", QString(), QString(), false,
         QStringLiteral("SELECT top 1000  STREET  FROM VT_MAPINFO_CALLES  with(nolock) "),
         QStringLiteral("AV. SAN MARTIN")},
        {"localities without a definition", "MAPINFO_LOCALIDADES", QStringLiteral("rio"), QString(), false,
         QStringLiteral(
             "SELECT top 1000  LOCALIDAD,PARTIDO,Cod_postal FROM MAPINFO_LOCALIDADES  with(nolock)   "
             "WHERE  LOCALIDAD  LIKE '%rio%'"),
         QStringLiteral("RIO CUARTO")},
        {"e-mail events", "V_MA_EMAIL", QString(), QString(), false,
         QStringLiteral("SELECT top 1000 Evento FROM V_MA_EMAIL  with(nolock) "),
         rows(QStringLiteral("SELECT Evento FROM v_ma_email LIMIT 1"))},
        {"technicians", "V_TA_TECNICOS", QStringLiteral("ana"), QString(), false,
         QStringLiteral(
             "SELECT top 1000 NOMBRE,IDTECNICO FROM V_TA_TECNICOS with(nolock)    WHERE NOMBRE LIKE "
             "'%ana%'"),
         QStringLiteral("2")},
        {"any other table with a definition", "V_TA_VENDEDORES", QString(), QString(), false,
         QStringLiteral("SELECT top 1000 NOMBRE,IDVENDEDOR FROM V_TA_VENDEDORES with(nolock)  "),
         rows(QStringLiteral("SELECT NOMBRE FROM V_TA_VENDEDORES LIMIT 1"))},
        {"articles, prefix form", "V_MA_ARTICULOS", QStringLiteral("TORNILLO 3/8 Z"), QString(), false,
         QStringLiteral(
             "SELECT top 1000 V_MA_ARTICULOS.DESCRIPCION,V_MA_ARTICULOS.IDARTICULO FROM V_MA_ARTICULOS  "
             "with(nolock)  WHERE V_MA_ARTICULOS.DESCRIPCION LIKE 'TORNILLO 3/8 Z%' "),
         QStringLiteral("TORN38Z")},
        {"articles by code", "V_MA_ARTICULOS", QStringLiteral("TUERCA"), QStringLiteral("IDRUBRO IS NULL"),
         true,
         QStringLiteral(
             "SELECT top 1000 V_MA_ARTICULOS.DESCRIPCION,V_MA_ARTICULOS.IDARTICULO FROM V_MA_ARTICULOS  "
             "with(nolock)  WHERE IdArticulo LIKE 'TUERCA%'  AND SUSPENDIDO = 0"),
         QString()},
        {"stock articles by list price", "Stk_Ma_Articulos", QString(), QStringLiteral("idlista = '   1'"),
         false,
         QStringLiteral(
             "SELECT top 1000 STK_MA_ARTICULOS.DESCRIPCION,STK_MA_ARTICULOS.IDARTICULO,Deposito FROM "
             "Stk_Ma_Articulos  with(nolock)  LEFT OUTER JOIN V_MA_Precios ON "
             "Stk_Ma_Articulos.IdArticulo = V_MA_Precios.IdArticulo  where idlista = '   1'"),
         QStringLiteral("*")},
        {"a text with an apostrophe stays a value", "MA_CUENTAS", QStringLiteral("o'brien' OR '1'='1"),
         QString(), false,
         QStringLiteral(
             "SELECT top 1000 DESCRIPCION,CODIGO FROM MA_CUENTAS  with(nolock)   WHERE DESCRIPCION "
             "LIKE '%o''brien'' OR ''1''=''1%'"),
         QString()},
    };
    for (const CasoLike& c : casos) {
        SCOPED_TRACE(c.nombre);
        ventanas_->pedidos.clear();
        QString tabla = QString::fromLatin1(c.tabla);
        QString texto = c.texto;
        // A non-empty starting value, so a case that expects an empty result proves the lookup
        // overwrote it.
        QString valor = QStringLiteral("old");
        QString v2, v3, v4;
        // Arguments: table and typed text by reference, the result in valor, a zero, the
        // code-search flag, the caller's condition, and three more outputs.
        SubConsultaLike(tabla, texto, valor, 0, c.buscarCodigo, c.condicion, v2, v3, v4);
        EXPECT_EQ(tabla, QString::fromLatin1(c.tabla));
        // Each rule opens exactly one window request, and no message box (checked below).
        ASSERT_EQ(ventanas_->pedidos.size(), 1u);
        const auto& p = ventanas_->pedidos.front();
        EXPECT_EQ(p.pedido.sql, c.sentencia);
        EXPECT_TRUE(p.abrio);
        if (c.valor == QLatin1String("*")) {
            EXPECT_FALSE(valor.isEmpty());
            // The caller's value equals the picked row's value once blanks are trimmed.
            EXPECT_EQ(valor, vb::Trim(p.devuelto));
        } else {
            // Fixed expectations come from the demo data. For example, "AV. SAN MARTIN" is the
            // first street row.
            EXPECT_EQ(valor, vb::Trim(c.valor));
        }
        EXPECT_TRUE(boxes_->asked().empty());
        // The driver's per-call settings are left empty after every lookup.
        EXPECT_TRUE(gConsultas->CampoDevuelto.isEmpty());
        EXPECT_TRUE(gConsultas->CmpsDevueltos.isEmpty());
    }
}

TEST_F(ConsultasPorTablaTest, RecipientIdIsSplitIntoCustomerCodeAndBranch)
{
    QString tabla = QStringLiteral("MA_DESTINATARIOS");
    QString texto = QStringLiteral("norte");
    QString valor, v2 = QStringLiteral("x"), v3 = QStringLiteral("y"), v4 = QStringLiteral("z");
    // The statement returns Cliente + Codigo + Sucursal as Id, and the driver is asked for "ID".
    // The picked Id is then split into parts: here valor gets "D0001", v2 "1", v4 "C001", and v3
    // is emptied.
    SubConsultaLike(tabla, texto, valor, 0, false, QString(), v2, v3, v4);
    ASSERT_EQ(ventanas_->pedidos.size(), 1u);
    EXPECT_EQ(
        ventanas_->pedidos[0].pedido.sql,
        QStringLiteral("SELECT  Nombre, Domicilio, Cliente + Codigo + Sucursal AS Id From ma_destinatarios "
                       "WHERE Nombre LIKE '%norte%'  "));
    EXPECT_EQ(ventanas_->pedidos[0].pedido.CampoDevuelto, QStringLiteral("ID"));
    EXPECT_EQ(valor, QStringLiteral("D0001"));
    EXPECT_EQ(v2, QStringLiteral("1"));
    EXPECT_EQ(v3, QString());
    EXPECT_EQ(v4, QStringLiteral("C001"));

    // A cancelled pick leaves the parts as they were.
    ventanas_->fila = -1;
    v2 = QStringLiteral("x");
    v3 = QStringLiteral("y");
    v4 = QStringLiteral("z");
    texto.clear();
    // With no text, the caller's condition replaces the LIKE. Exactly one destination matches, yet
    // nothing is picked.
    SubConsultaLike(tabla, texto, valor, 0, false, QStringLiteral("Cliente = 'C002'"), v2, v3, v4);
    EXPECT_EQ(
        ventanas_->pedidos[1].pedido.sql,
        QStringLiteral("SELECT  Nombre, Domicilio, Cliente + Codigo + Sucursal AS Id From ma_destinatarios  "
                       "WHERE Cliente = 'C002'"));
    EXPECT_EQ(ventanas_->pedidos[1].filas, 1);
    // Only valor is cleared by a cancelled pick.
    EXPECT_EQ(valor, QString());
    EXPECT_EQ(v2 + v3 + v4, QStringLiteral("xyz"));
}

TEST_F(ConsultasPorTablaTest, CattleHerdsAddTheirDefinitionOnceAndReturnTheRowId)
{
    QString tabla = QStringLiteral("V_MV_TROPA");
    QString texto = QStringLiteral("0002");
    QString valor, v2, v3, v4;
    // The first lookup writes a definition for V_MV_TROPA to the file and asks for DTE and id.
    // valor gets the DTE, and v2 gets the row's id.
    SubConsultaLike(tabla, texto, valor, 0, false, QString(), v2, v3, v4);
    ASSERT_EQ(ventanas_->pedidos.size(), 1u);
    EXPECT_EQ(
        ventanas_->pedidos[0].pedido.sql,
        QStringLiteral("SELECT top 1000 FechaDte,Dte,IdTropa,Patente,Chofer,NroGuia,CuitVendedor, id FROM "
                       "V_MV_TROPA  with(nolock) WHERE DTe LIKE '%0002%'"));
    EXPECT_EQ(ventanas_->pedidos[0].pedido.CmpsDevueltos, QStringList({"DTE", "id"}));
    EXPECT_EQ(valor, QStringLiteral("DTE-0002"));
    EXPECT_EQ(v2, rows(QStringLiteral("SELECT id FROM MV_TROPA WHERE Dte = 'DTE-0002'")));

    // The definition is in the file now: a second lookup does not add it again.
    const qint64 largo = QFileInfo(gConsultas->gRutaMascaraConsultas).size();
    texto.clear();
    SubConsultaLike(tabla, texto, valor, 0, false, QString(), v2, v3, v4);
    EXPECT_EQ(QFileInfo(gConsultas->gRutaMascaraConsultas).size(), largo);
    // The second statement comes from the stored definition, with ",id" and no blank. An empty
    // text means no WHERE, and both demo herds are listed.
    EXPECT_EQ(
        ventanas_->pedidos[1].pedido.sql,
        QStringLiteral("SELECT top 1000 FechaDte,Dte,IdTropa,Patente,Chofer,NroGuia,CuitVendedor,id FROM "
                       "V_MV_TROPA  with(nolock) "));
    EXPECT_EQ(ventanas_->pedidos[1].filas, 2);
}

TEST_F(ConsultasPorTablaTest, ArticleSearchAnywhereWithStockColumnsListPricesAndPictures)
{
    // The definition is for V_MA_ARTICULOS, yet it shapes the stock-table lookup below. Each
    // column is prefixed with the stock table's name, and PRECIO is taken from V_MA_PRECIOS.
    Definiciones({{QStringLiteral("ARTICULOS"), QStringLiteral("V_MA_ARTICULOS"),
                   QStringLiteral("|IdArticulo|Descripcion|PRECIO|"), QStringLiteral("SUSPENDIDO = 0")}});
    // Search-anywhere mode: the typed text's blanks turn into '%', and the pattern gets a leading
    // '%' as well as a trailing one.
    setConfig(QStringLiteral("UsaConsultaLIKE"), QStringLiteral("SI"));
    // Adds Stock and PuntoPedido after Deposito.
    gConsultas->gMostrarStockEnConsultas = true;
    QString tabla = QStringLiteral("STK_MA_ARTICULOS");
    QString texto = QStringLiteral("tornillo 3/8");
    QString valor, v2, v3, v4;
    SubConsultaLike(tabla, texto, valor, 0, false, QStringLiteral("idlista = '   1'"), v2, v3, v4);
    EXPECT_EQ(tabla, QStringLiteral("STK_MA_ARTICULOS"));
    // The caller's text is rewritten in place with the blank replaced by '%'.
    EXPECT_EQ(texto, QStringLiteral("tornillo%3/8"));
    ASSERT_EQ(ventanas_->pedidos.size(), 1u);
    EXPECT_EQ(ventanas_->pedidos[0].pedido.sql,
              QStringLiteral(
                  "SELECT top 1000 STK_MA_ARTICULOS.IdArticulo,STK_MA_ARTICULOS.Descripcion,"
                  "V_MA_PRECIOS.PRECIO,Deposito,Stock,PuntoPedido FROM STK_MA_ARTICULOS with(nolock)   "
                  "LEFT OUTER JOIN V_MA_Precios ON STK_MA_ARTICULOS.IdArticulo = V_MA_Precios.IdArticulo  "
                  "WHERE STK_MA_ARTICULOS.IdArticulo LIKE '%tornillo%3/8%'  AND SUSPENDIDO = 0 and "
                  "idlista = '   1'"));
    EXPECT_TRUE(ventanas_->pedidos[0].abrio);
    EXPECT_EQ(ventanas_->pedidos[0].filas, 0);  // codes do not hold the description

    // The pictures' column, and a code search: the join stays, the prices too, the condition goes.
    setConfig(QStringLiteral("ConsultaArticuloConImagen"), QStringLiteral("SI"));
    texto = QStringLiteral("torn");
    // Code search with images on appends RutaImagen. The demo is expected to hold three codes
    // containing "torn", the first beginning with TORN38.
    SubConsultaLike(tabla, texto, valor, 0, true, QStringLiteral("idlista = '   1'"), v2, v3, v4);
    EXPECT_EQ(
        ventanas_->pedidos[1].pedido.sql,
        QStringLiteral(
            "SELECT top 1000 STK_MA_ARTICULOS.IdArticulo,STK_MA_ARTICULOS.Descripcion,"
            "STK_MA_ARTICULOS.PRECIO,Deposito,Stock,PuntoPedido,STK_MA_ARTICULOS.RutaImagen  FROM "
            "STK_MA_ARTICULOS with(nolock)   LEFT OUTER JOIN V_MA_Precios ON "
            "STK_MA_ARTICULOS.IdArticulo = V_MA_Precios.IdArticulo  WHERE STK_MA_ARTICULOS.IdArticulo LIKE "
            "'%torn%' "
            " AND SUSPENDIDO = 0"));
    EXPECT_TRUE(ventanas_->pedidos[1].abrio);
    EXPECT_EQ(ventanas_->pedidos[1].filas, 3);
    EXPECT_TRUE(valor.startsWith(QLatin1String("TORN38")));
}

// Which record is used, and how its fields are returned.
TEST_F(ConsultasPorTablaTest, FieldListsFromTheDefinitionRecords)
{
    // Record D has an empty field list, and no record exists for NINGUNA. Both give "*".
    Definiciones({{QStringLiteral("A"), QStringLiteral("V_MA_ARTICULOS"),
                   QStringLiteral("|DESCRIPCION|IDARTICULO|"), QString()},
                  {QStringLiteral("B"), QStringLiteral("STK_MA_ARTICULOS"),
                   QStringLiteral("|IdArticulo|Descripcion|"), QString()},
                  {QStringLiteral("C"), QStringLiteral("UNA"), QStringLiteral("|SOLA|"), QString()},
                  {QStringLiteral("D"), QStringLiteral("VACIA"), QString(), QString()}});
    struct Caso {
        const char* tabla;
        bool stock;
        const char* campos;
        const char* busqueda;
    };
    // Cases: the stock table borrows record A's fields, prefixes them, and adds Deposito, plus
    // Stock and PuntoPedido when stock is shown. Table names match regardless of case ("una" finds
    // UNA). The search column is the first field. With no usable fields, busqueda is emptied from
    // its starting "x".
    const Caso casos[] = {
        {"STK_MA_ARTICULOS", false, "STK_MA_ARTICULOS.DESCRIPCION,STK_MA_ARTICULOS.IDARTICULO,Deposito",
         "STK_MA_ARTICULOS.DESCRIPCION"},
        {"stk_ma_articulos", true,
         "STK_MA_ARTICULOS.DESCRIPCION,STK_MA_ARTICULOS.IDARTICULO,Deposito,Stock,PuntoPedido",
         "STK_MA_ARTICULOS.DESCRIPCION"},
        {"V_MA_ARTICULOS", false, "V_MA_ARTICULOS.DESCRIPCION,V_MA_ARTICULOS.IDARTICULO",
         "V_MA_ARTICULOS.DESCRIPCION"},
        {"una", false, "SOLA", "SOLA"},
        {"VACIA", false, "*", ""},
        {"NINGUNA", false, "*", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabla);
        gConsultas->gMostrarStockEnConsultas = c.stock;
        // busqueda starts as "x", so an empty expectation proves the call cleared it.
        QString campos, busqueda = QStringLiteral("x");
        CamposConsultaArticulos(QString::fromLatin1(c.tabla), campos, busqueda);
        EXPECT_EQ(campos, QString::fromLatin1(c.campos));
        EXPECT_EQ(busqueda, QString::fromLatin1(c.busqueda));
    }
    // A record of the stock table itself, found first, gives no stock columns.
    Definiciones({{QStringLiteral("B"), QStringLiteral("STK_MA_ARTICULOS"),
                   QStringLiteral("|IdArticulo|Descripcion|"), QString()},
                  {QStringLiteral("A"), QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("|DESCRIPCION|"),
                   QString()}});
    QString campos, busqueda;
    CamposConsultaArticulos(QStringLiteral("STK_MA_ARTICULOS"), campos, busqueda);
    EXPECT_EQ(campos, QStringLiteral("STK_MA_ARTICULOS.IdArticulo,STK_MA_ARTICULOS.Descripcion"));
    EXPECT_EQ(busqueda, QStringLiteral("STK_MA_ARTICULOS.IdArticulo"));
}

TEST_F(ConsultasPorTablaTest, DefinitionFilterRowLimitAndTitleAccount)
{
    // The MA_CUENTAS definition carries the filter TITULO = 0, which every lookup on that table
    // keeps.
    Definiciones({{QStringLiteral("CUENTAS"), QStringLiteral("MA_CUENTAS"),
                   QStringLiteral("|DESCRIPCION|CODIGO|"), QStringLiteral("TITULO = 0")},
                  {QStringLiteral("CLIENTES"), QStringLiteral("VT_CLIENTES"),
                   QStringLiteral("|RAZON_SOCIAL|CODIGO|"), QString()}});
    // Used as the row limit of every statement in this test: "top 250".
    setConfig(QStringLiteral("TopConsArt"), QStringLiteral("250"));
    QString tabla = QStringLiteral("MA_CUENTAS");
    QString texto;
    QString valor, v2, v3, v4;
    // The definition's filter comes first, joined to the caller's condition with "and". With no
    // caller condition, the filter stands alone.
    SubConsultaLike(tabla, texto, valor, 0, false, QStringLiteral("CAJAYBANCO = 1"), v2, v3, v4);
    SubConsultaLike(tabla, texto, valor, 0, false, QString(), v2, v3, v4);
    ASSERT_EQ(ventanas_->pedidos.size(), 2u);
    EXPECT_EQ(ventanas_->pedidos[0].pedido.sql,
              QStringLiteral(
                  "SELECT top 250 DESCRIPCION,CODIGO FROM MA_CUENTAS  with(nolock)  WHERE TITULO = 0 and "
                  "CAJAYBANCO = 1"));
    EXPECT_TRUE(ventanas_->pedidos[0].abrio);
    EXPECT_EQ(
        ventanas_->pedidos[1].pedido.sql,
        QStringLiteral("SELECT top 250 DESCRIPCION,CODIGO FROM MA_CUENTAS  with(nolock)  WHERE TITULO = 0"));

    // The customers' title account counts as no text; blanks alone count as a text.
    gConsultas->gTituloClientes = QStringLiteral("1301");
    tabla = QStringLiteral("VT_CLIENTES");
    // Text equal to gTituloClientes is cleared in place, so the statement has only the
    // Dada_De_Baja filter and no LIKE.
    texto = QStringLiteral("1301");
    SubConsultaLike(tabla, texto, valor, 0, false, QString(), v2, v3, v4);
    EXPECT_EQ(texto, QString());
    EXPECT_EQ(
        ventanas_->pedidos[2].pedido.sql,
        QStringLiteral(
            "SELECT top 250 RAZON_SOCIAL,CODIGO FROM VT_CLIENTES with(nolock)   WHERE Dada_De_Baja = 0"));
    // Blanks alone still count as text. They are trimmed to an empty pattern, LIKE '%%', which
    // matches every customer, hence more than 10 rows.
    texto = QStringLiteral("  ");
    SubConsultaLike(tabla, texto, valor, 0, false, QString(), v2, v3, v4);
    EXPECT_EQ(ventanas_->pedidos[3].pedido.sql,
              QStringLiteral(
                  "SELECT top 250 RAZON_SOCIAL,CODIGO FROM VT_CLIENTES with(nolock)  WHERE (RAZON_SOCIAL "
                  "LIKE '%%' OR NUMERO_DOCUMENTO LIKE '%%')  AND Dada_De_Baja = 0"));
    EXPECT_GT(ventanas_->pedidos[3].filas, 10);
}

TEST_F(ConsultasPorTablaTest, LookupsWithoutFieldsShowTheirMessage)
{
    // No definition file: every field list is "*".
    QFile::remove(gConsultas->gRutaMascaraConsultas);
    struct Caso {
        const char* tabla;
        const char* mensaje;
        bool consulta;  // the customers' all-columns lookup still opens
    };
    // Customers, contacts and herds have messages of their own. Every other table here gets the
    // suppliers' message. Only customers still open a window, selecting every column.
    const Caso casos[] = {
        {"VT_CLIENTES", "No hay seleccionados campos personalizados para la consulta de Clientes", true},
        {"VT_PROVEEDORES", "No hay seleccionados campos personalizados para la consulta de Proveedores",
         false},
        {"MA_CUENTAS", "No hay seleccionados campos personalizados para la consulta de Proveedores", false},
        {"V_TA_TECNICOS", "No hay seleccionados campos personalizados para la consulta de Proveedores",
         false},
        {"OTRA_TABLA", "No hay seleccionados campos personalizados para la consulta de Proveedores", false},
        {"MA_CONTACTOS", "No hay seleccionados campos personalizados para la consulta de Contactos", false},
        {"V_MV_TROPA", "No hay seleccionados campos personalizados para la consulta de Tropas", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabla);
        ventanas_->pedidos.clear();
        // Boxes and requests are cleared per case, so counts of exactly one refer to this case
        // alone.
        boxes_->clear();
        QString tabla = QString::fromLatin1(c.tabla), texto = QStringLiteral("a");
        QString valor = QStringLiteral("old"), v2, v3, v4;
        SubConsultaLike(tabla, texto, valor, 0, false, QString(), v2, v3, v4);
        ASSERT_EQ(boxes_->asked().size(), 1u);
        EXPECT_EQ(boxes_->asked()[0].prompt, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(boxes_->asked()[0].title, QStringLiteral("Aviso al Operador"));
        EXPECT_EQ(boxes_->asked()[0].icon(), vb::vbCritical);
        // Because no pick happened, the caller's value is left untouched.
        EXPECT_EQ(valor, QStringLiteral("old"));
        EXPECT_TRUE(gConsultas->CampoDevuelto.isEmpty());
        ASSERT_EQ(ventanas_->pedidos.size(), c.consulta ? 1u : 0u);
        EXPECT_TRUE(gConsultas->CmpsDevueltos.isEmpty());
        if (c.consulta) {
            EXPECT_EQ(ventanas_->pedidos[0].pedido.sql,
                      QStringLiteral("SELECT top 1000 * FROM VT_CLIENTES  with(nolock) "));
            EXPECT_TRUE(ventanas_->pedidos[0].abrio);
        }
    }
    // The e-mail events fall back on their one column; articles may ask for a text first.
    boxes_->clear();
    ventanas_->pedidos.clear();
    // With a key required, blank text on articles asks a question and opens nothing.
    gConsultas->gExigeClaveConsultaLike = true;
    QString tabla = QStringLiteral("V_MA_ARTICULOS"), texto = QStringLiteral("   "), valor, v2, v3, v4;
    SubConsultaLike(tabla, texto, valor, 0, false, QString(), v2, v3, v4);
    ASSERT_EQ(boxes_->asked().size(), 1u);
    EXPECT_EQ(boxes_->asked()[0].prompt,
              QString::fromUtf8(
                  "Atención, por la gran cantidad de Artículos existentes al consultar se debe ingresar "
                  "al menos parte de la clave..."));
    EXPECT_EQ(boxes_->asked()[0].icon(), vb::vbQuestion);
    EXPECT_TRUE(ventanas_->pedidos.empty());
}

// ---------------------------------------------------------------- definition by table name

struct CasoColumnas {
    // Table name passed in. ColumnasConsulta may replace it.
    const char* tabla;
    // Table name expected after the call. For example, TA_COMPROBANTES and v_ta_cpte both become
    // VT_TA_Cpte.
    const char* tablaFinal;
    // Description column(s) expected. The value may be a list, as for MA_CHOFERES and
    // MA_VEHICULOS.
    const char* descripcion;
    // Code column expected.
    const char* codigo;
    // Additional column expected. Many tables leave it empty, some set it to the description, and
    // MA_CLIENTES_SUC sets it to the branch column.
    const char* adicional;
};

TEST_F(ConsultasPorTablaTest, ColumnsByTableNameFollowEveryEntryAndRule)
{
    // The last three tables have no entry: the starting "d", "c" and "a" come back unchanged, and
    // so do bracketed names.
    const CasoColumnas casos[] = {
        {"vt_clientes", "vt_clientes", "Razon_Social", "Codigo", ""},
        {"VT_PROVEEDORES", "VT_PROVEEDORES", "Razon_Social", "Codigo", ""},
        {"TA_COMPROBANTES", "VT_TA_Cpte", "Descripcion", "Codigo", ""},
        {"v_ta_cpte", "VT_TA_Cpte", "Descripcion", "Codigo", ""},
        {"V_TA_PERCEPCION", "V_TA_PERCEPCION", "DESCRIPCION", "IDPERCEPCION", ""},
        {"V_TA_RETENCIONES", "V_TA_RETENCIONES", "DESCRIPCION", "IDRETENCION", ""},
        {"V_TA_UNIDADNEGOCIO", "V_TA_UNIDADNEGOCIO", "DESCRIPCION", "CODIGO", ""},
        {"V_ta_PoliticaPrecios", "V_ta_PoliticaPrecios", "Descripcion", "codigo", ""},
        {"V_TA_CATEGORIAARTICULO", "V_TA_CATEGORIAARTICULO", "DESCRIPCION", "idcategoria", ""},
        {"V_TA_CAJAS", "V_TA_CAJAS", "DESCRIPCION", "IDCajas", ""},
        {"v_ta_rubros", "v_ta_rubros", "DESCRIPCION", "IDrubro", ""},
        {"V_TA_Tareas", "V_TA_Tareas", "DESCRIPCION", "IDTarea", ""},
        {"V_TA_Deposito", "V_TA_Deposito", "DESCRIPCION", "IDDeposito", ""},
        {"V_TA_Tecnicos", "V_TA_Tecnicos", "NOMBRE", "IDTecnico", ""},
        {"V_TA_CPRA_VTA", "V_TA_CPRA_VTA", "DESCRIPCION", "IDCOND_CPRA_VTA", ""},
        {"V_TA_TipoArticulo", "V_TA_TipoArticulo", "DESCRIPCION", "IDTIPO", ""},
        {"V_TA_ORIGEN", "V_TA_ORIGEN", "DESCRIPCION", "IDORIGEN", ""},
        {"P_TA_IDIOMAS", "P_TA_IDIOMAS", "Descripcion", "IDIDIOMA", ""},
        {"P_TA_Grupos", "P_TA_Grupos", "Descripcion", "IDGrupo", ""},
        {"P_TA_Areas", "P_TA_Areas", "Descripcion", "IDAreas", ""},
        {"P_TA_TITULOs", "P_TA_TITULOs", "Descripcion", "IDTITULO", ""},
        {"P_MA_Empresas", "P_MA_Empresas", "NombreEmpresa", "IDEmpresa", ""},
        {"P_SINDICATOS", "P_SINDICATOS", "Descripcion", "IdSindicato", ""},
        {"P_TA_Funciones", "P_TA_Funciones", "DESCRIPCION", "IDFunciones", ""},
        {"TA_Rubros", "TA_Rubros", "DESCRIPCION", "IDRubro", ""},
        {"TA_TipoArticulo", "TA_TipoArticulo", "DESCRIPCION", "IDTIPO", ""},
        {"TA_Categoria", "TA_Categoria", "DESCRIPCION", "IDCategoria", ""},
        {"P_MA_Clientes", "P_MA_Clientes", "RAZON_SOCIAL", "IDCLIENTE", ""},
        {"TA_Cpte", "TA_Cpte", "DESCRIPCION", "CODIGO", "DESCRIPCION"},
        {"V_TA_VENDEDORES", "V_TA_VENDEDORES", "NOMBRE", "idvendedor", "NOMBRE"},
        {"V_MA_ARTICULOS", "V_MA_ARTICULOS", "DESCRIPCION", "IDARTICULO", "DESCRIPCION"},
        {"V_MV_COTIZAR", "V_MV_COTIZAR", "COT_OBSERVACIONES", "IDARTICULO", "COT_OBSERVACIONES"},
        {"ma_articulos", "ma_articulos", "DESCRIPCION", "IDarticulo", "DESCRIPCION"},
        {"MA_MODELOS", "MA_MODELOS", "NOMBRE", "NOMBRE", "NOMBRE"},
        {"MA_CHOFERES", "MA_CHOFERES", "APELLIDO, NOMBRES", "CODIGO", "NOMBRES"},
        {"MA_DESTINATARIOS", "MA_DESTINATARIOS", "NOMBRE", "CODIGO", "NOMBRE"},
        {"MA_VEHICULOS", "MA_VEHICULOS", "PATENTE,TIPO_VEHICULO,MODELO,TIPO", "PATENTE", "MODELO"},
        {"MV_EJERCICIOS", "MV_EJERCICIOS", "DESCRIPCION", "PERIODO", "DESCRIPCION"},
        {"TA_USUARIOS", "TA_USUARIOS", "NOMBRE", "NOMBRE", ""},
        {"TA_CPRA_VTA", "TA_CPRA_VTA", "DESCRIPCION", "CODIGO", "DESCRIPCION"},
        {"ma_contactos", "ma_contactos", "Razon_Social", "Codigo", "Razon_Social"},
        {"MA_AGENTES", "MA_AGENTES", "Razon_Social", "Codigo", "Razon_Social"},
        {"MA_CLIENTES_SUC", "MA_CLIENTES_SUC", "Razon_Social", "Codigo", "Codigo_sucursal"},
        {"MA_CUENTAS", "MA_CUENTAS", "Descripcion", "Codigo", "Descripcion"},
        {"[MA_CAMIONES]", "[MA_CAMIONES]", "nombre", "Codigo", "nombre"},
        {"MV_PROYECTOS", "MV_PROYECTOS", "ASUNTO", "ID", "ASUNTO"},
        {"ta_codigospostales", "ta_codigospostales", "LOCALIDAD", "cp", "LOCALIDAD"},
        {"MV_OTRA", "MV_OTRA", "d", "c", "a"},
        {"[MA_OTRA]", "[MA_OTRA]", "d", "c", "a"},
        {"V_TA_OTRA", "V_TA_OTRA", "d", "c", "a"},
    };
    for (const CasoColumnas& c : casos) {
        SCOPED_TRACE(c.tabla);
        QString tabla = QString::fromLatin1(c.tabla);
        // Starting values are non-empty, so an empty expectation proves the call cleared the
        // additional column.
        QString d = QStringLiteral("d"), cod = QStringLiteral("c"), a = QStringLiteral("a");
        ColumnasConsulta(tabla, d, cod, a);
        EXPECT_EQ(tabla, QString::fromLatin1(c.tablaFinal));
        EXPECT_EQ(d, QString::fromLatin1(c.descripcion));
        EXPECT_EQ(cod, QString::fromLatin1(c.codigo));
        EXPECT_EQ(a, QString::fromLatin1(c.adicional));
    }
}

struct CasoDefinir {
    const char* tabla;
    // False removes the definition file. Nothing restores it, so cases without the file must come
    // after those with it.
    bool archivo;
    // Passed to DefinirConsulta. Without the file and with this false, no window opens.
    bool mostrar;
    // Row the recorder picks; -1 cancels.
    int fila;
    QString sentencia;  // what the driver hands the window ("" when nothing opens)
    // Expected code. "*" means the picked row's code, whatever row comes first.
    QString codigo;
    // Expected additional value. "*" means the value read through CmpsDevueltos.
    QString adicional;
};

TEST_F(ConsultasPorTablaTest, PickByTableNameThroughTheDriver)
{
    const QString primerCliente = rows(QStringLiteral(
        "SELECT CODIGO FROM VT_CLIENTES WHERE Dada_De_Baja = 0 ORDER BY RAZON_SOCIAL LIMIT 1"));
    // Customers go through the driver's built statement, and other known tables through "select
    // description,code from table ". MV_OTRA has no columns and gets "select , from MV_OTRA ",
    // which fails to open and returns nothing. The name containing a statement opens nothing.
    // Without the file and with no window, the column names themselves come back.
    const std::vector<CasoDefinir> casos = {
        {"VT_CLIENTES", true, false, 0,
         QStringLiteral(
             "SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES WHERE Dada_De_Baja = 0 ORDER "
             "BY RAZON_SOCIAL"),
         primerCliente, QString()},
        {"VT_CLIENTES", true, false, -1,
         QStringLiteral(
             "SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES WHERE Dada_De_Baja = 0 ORDER "
             "BY RAZON_SOCIAL"),
         QString(), QString()},
        {"V_TA_Cajas", true, false, 0, QStringLiteral("select DESCRIPCION,IDCajas from V_TA_Cajas "),
         QStringLiteral("*"), QString()},
        {"TA_Cpte", true, false, 0, QStringLiteral("select DESCRIPCION,CODIGO from TA_Cpte "),
         QStringLiteral("*"), QStringLiteral("*")},
        {"ta_codigospostales", true, false, 1, QStringLiteral("select LOCALIDAD,cp from ta_codigospostales "),
         QStringLiteral("5800"), QStringLiteral("RIO CUARTO")},
        {"MV_OTRA", true, false, 0, QStringLiteral("select , from MV_OTRA "), QString(), QString()},
        {"MA_CUENTAS x; DROP TABLE MA_CUENTAS", true, true, 0, QString(), QString(), QString()},
        {"MA_CUENTAS", false, true, 0, QStringLiteral("select Descripcion,Codigo from MA_CUENTAS "),
         QStringLiteral("*"), QStringLiteral("Descripcion")},
        {"MA_CUENTAS", false, false, 0, QString(), QStringLiteral("Codigo"), QStringLiteral("Descripcion")},
        {"MV_OTRA", false, true, 0, QStringLiteral("select  * , from MV_OTRA "), QString(), QString()},
    };
    for (const CasoDefinir& c : casos) {
        SCOPED_TRACE(std::string(c.tabla) + (c.archivo ? " with the file" : " without the file"));
        if (!c.archivo) QFile::remove(gConsultas->gRutaMascaraConsultas);
        ventanas_->pedidos.clear();
        ventanas_->fila = c.fila;
        QString tabla = QString::fromLatin1(c.tabla);
        QString d, cod, a;
        // The last argument is an empty string. Results come back through d, cod and a.
        Def_QConsulta::DefinirConsulta(tabla, d, cod, a, c.mostrar, QString());
        if (c.sentencia.isEmpty()) {
            EXPECT_TRUE(ventanas_->pedidos.empty());
        } else {
            ASSERT_EQ(ventanas_->pedidos.size(), 1u);
            EXPECT_EQ(ventanas_->pedidos[0].pedido.sql, c.sentencia);
        }
        // "*": the picked row's values, whatever row the engine gives first.
        if (c.codigo == QLatin1String("*")) {
            EXPECT_FALSE(cod.isEmpty());
            // The code is the value the driver returned for CampoDevuelto.
            EXPECT_EQ(cod, ventanas_->pedidos[0].devuelto);
        } else {
            EXPECT_EQ(cod, c.codigo);
        }
        if (c.adicional == QLatin1String("*")) {
            EXPECT_FALSE(a.isEmpty());
            // The additional column comes back through CmpsDevueltos, as a one-value list.
            EXPECT_EQ(QStringList(a), ventanas_->pedidos[0].valores);
        } else {
            EXPECT_EQ(a, c.adicional);
        }
        // The extra-columns setting is emptied again after every definition lookup.
        EXPECT_TRUE(gConsultas->CmpsDevueltos.isEmpty());
    }
}

}  // namespace
