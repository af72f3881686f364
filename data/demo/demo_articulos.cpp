// Articles with their stock, prices, brands and equivalences, a few more article families, and
// the small catalogues of the per-table lookups (technicians, streets, localities, postal codes,
// delivery recipients, cattle herds, positions and cost centres).

#include "demo_internal.h"
#include "demo_writer.h"

namespace demo {

namespace {

// Article codes as the suite stores them: right-aligned, blank-filled to 25 characters.
QString Articulo(const char* codigo)
{
    // Qt's rightJustified pads on the left and does not cut longer text, so "TORN38" (6
    // characters) gets 19 leading blanks to reach 25, and a code over 25 characters would be
    // stored whole.
    return QString::fromLatin1(codigo).rightJustified(25, QLatin1Char(' '));
}

// Converts a Latin-1 literal. Every table name, column name and text value in this file passes
// through here.
QString S(const char* texto)
{
    return QString::fromLatin1(texto);
}

}  // namespace

// Every row in this function goes through the one RowSink, so the function's result is whatever
// sink.Done reports once all tables are written. GenerateDemo calls it inside the main database's
// transaction, after WriteRecibos.
bool WriteArticulos(QSqlDatabase& db, QString* error)
{
    RowSink sink;
    {
        // These two type codes are the values that Fila::tipo refers to below, written as Code4(1)
        // and Code4(2).
        RowWriter tipos(db, S("TA_TIPOARTICULO"), {S("IDTIPO"), S("DESCRIPCION")});
        sink.Put(tipos, {Code4(1), S("ACME")});
        sink.Put(tipos, {Code4(2), S("FIXA")});
    }
    // One article's data. It fans out into three tables in the loop below: MA_ARTICULOS,
    // MA_ARTICULOS_ADIC and MA_PRECIOS.
    struct Fila {
        const char* codigo;
        const char* descripcion;
        const char* abreviada;
        const char* proveedor;
        int tipo;
        double precio;
        bool suspendido;
    };
    // Only TUERCA38 is suspended. Every type value is 1 or 2, matching the two TA_TIPOARTICULO
    // rows.
    const Fila filas[] = {
        {"TORN38", "TORNILLO 3/8 X 2", "TORN 3/8", "PRV-100", 1, 150.0, false},
        {"TORN38G", "TORNILLO 3/8 GALVANIZADO", "TORN 3/8 G", "PRV-101", 2, 180.5, false},
        {"TORN38Z", "TORNILLO 3/8 ZINCADO", "TORN 3/8 Z", "PRV-102", 1, 170.0, false},
        {"ARAND38", "ARANDELA 3/8", "ARAND 3/8", "PRV-200", 2, 20.0, false},
        {"CLAVO2", "CLAVO 2 PULGADAS", "CLAVO 2", "PRV-300", 1, 5.25, false},
        {"TUERCA38", "TUERCA 3/8", "TUERCA 3/8", "PRV-400", 2, 35.0, true},
    };
    {
        RowWriter articulos(
            db, S("MA_ARTICULOS"),
            {S("IDARTICULO"), S("DESCRIPCION"), S("DescripAbrev"), S("CodigoArtProveedor"), S("SUSPENDIDO")});
        // PRECIO1 holds the base price exactly as listed in the table.
        RowWriter adic(db, S("MA_ARTICULOS_ADIC"), {S("IDARTICULO"), S("IDTIPO"), S("PRECIO1")});
        // Price list 1 gets the base price times 1.1 in double arithmetic, with no rounding here:
        // TORN38 at 150.0 becomes about 165.0, and CLAVO2 at 5.25 becomes about 5.775.
        RowWriter precios(db, S("MA_PRECIOS"), {S("IdArticulo"), S("idlista"), S("PRECIO")});
        for (const Fila& f : filas) {
            sink.Put(articulos, {Articulo(f.codigo), S(f.descripcion), S(f.abreviada), S(f.proveedor),
                                 f.suspendido ? 1 : 0});
            sink.Put(adic, {Articulo(f.codigo), Code4(f.tipo), f.precio});
            sink.Put(precios, {Articulo(f.codigo), Code4(1), f.precio * 1.1});
        }
    }
    {
        // TORN38Z has no stock row: its stock reads as 0.
        RowWriter stock(db, S("Stk_Stock_UDKG"),
                        {S("IDArticulo"), S("IdDeposito"), S("CantidadUD"), S("PuntoPedido")});
        // All stock sits in deposit 1. The columns are quantity, then order point: TORN38 holds
        // 120 with an order point of 50.
        sink.Put(stock, {Articulo("TORN38"), Code4(1), 120, 50});
        // A fractional quantity (12.5) below its order point of 20.
        sink.Put(stock, {Articulo("TORN38G"), Code4(1), 12.5, 20});
        // Zero stock with an order point of 10.
        sink.Put(stock, {Articulo("ARAND38"), Code4(1), 0, 10});
        // An order point of 0.
        sink.Put(stock, {Articulo("CLAVO2"), Code4(1), 300, 0});
    }
    {
        // TORN38 has two equivalents (in either place of a pair); CLAVO2 only itself; ARAND38 none.
        RowWriter pares(db, S("b_articulos_equivalencias"), {S("IdArticulo1"), S("IdArticulo2")});
        sink.Put(pares, {Articulo("TORN38"), Articulo("TORN38G")});
        sink.Put(pares, {Articulo("TORN38Z"), Articulo("TORN38")});
        // A pair whose two members are the same article.
        sink.Put(pares, {Articulo("CLAVO2"), Articulo("CLAVO2")});
    }
    {
        // Together with the families WriteCatalogs writes (01, 0101, 02), each code here extends
        // one of those by two characters. For example, 010101 under 0101 under 01.
        RowWriter familias(db, S("TA_FAMILIAS"), {S("IDFAMILIA"), S("DESCRIPCION")});
        sink.Put(familias, {S("010101"), S("ARVEJAS EN LATA")});
        sink.Put(familias, {S("0102"), S("ACEITES")});
        sink.Put(familias, {S("0201"), S("LAVANDINAS")});
    }
    {
        // P0101 extends P01 by two characters.
        RowWriter posiciones(db, S("MA_POSICIONES"), {S("IDPOSICION"), S("DESCRIPCION")});
        sink.Put(posiciones, {S("P01"), S("DEPOSITO CENTRAL")});
        sink.Put(posiciones, {S("P0101"), S("ESTANTERIA A")});
        RowWriter ccosto(db, S("TA_CCOSTO"), {S("CODIGO"), S("DESCRIPCION")});
        sink.Put(ccosto, {S("100"), S("ADMINISTRACION")});
        sink.Put(ccosto, {S("200"), S("VENTAS")});
    }
    {
        RowWriter tecnicos(db, S("TA_TECNICOS"), {S("IDTECNICO"), S("NOMBRE")});
        sink.Put(tecnicos, {Code4(1), S("JUAN PEREZ")});
        sink.Put(tecnicos, {Code4(2), S("ANA GOMEZ")});
        // Each street's locality is one of the two rows written to MAPINFO_LOCALIDADES just after.
        RowWriter calles(db, S("MAPINFO_CALLES"), {S("STREET"), S("LOCALIDAD")});
        sink.Put(calles, {S("AV. SAN MARTIN"), S("CORDOBA")});
        sink.Put(calles, {S("BELGRANO"), S("RIO CUARTO")});
        // The postal codes here, 5000 and 5800, are the same two that TA_CODIGOSPOSTALES maps back
        // to each locality.
        RowWriter localidades(db, S("MAPINFO_LOCALIDADES"), {S("LOCALIDAD"), S("PARTIDO"), S("Cod_postal")});
        sink.Put(localidades, {S("CORDOBA"), S("CAPITAL"), S("5000")});
        sink.Put(localidades, {S("RIO CUARTO"), S("RIO CUARTO"), S("5800")});
        RowWriter postales(db, S("TA_CODIGOSPOSTALES"), {S("cp"), S("LOCALIDAD")});
        sink.Put(postales, {S("5000"), S("CORDOBA")});
        sink.Put(postales, {S("5800"), S("RIO CUARTO")});
    }
    {
        RowWriter destinatarios(db, S("MA_DESTINATARIOS"),
                                {S("Cliente"), S("Codigo"), S("Sucursal"), S("Nombre"), S("Domicilio")});
        // Codigo is left-padded to 16 characters, so "D0001" gets 11 blanks. Sucursal is
        // left-padded to 6, so "1" gets 5.
        sink.Put(destinatarios,
                 {S("C001"), S("D0001").rightJustified(16, QLatin1Char(' ')),
                  S("1").rightJustified(6, QLatin1Char(' ')), S("DEPOSITO NORTE"), S("RUTA 9 KM 5")});
        sink.Put(destinatarios,
                 {S("C002"), S("D0002").rightJustified(16, QLatin1Char(' ')),
                  S("2").rightJustified(6, QLatin1Char(' ')), S("SUCURSAL SUR"), S("SAN JUAN 120")});
        RowWriter tropas(db, S("MV_TROPA"),
                         {S("FechaDte"), S("Dte"), S("IdTropa"), S("Patente"), S("Chofer"), S("NroGuia"),
                          S("CuitVendedor")});
        // The date is written as text in yyyy-MM-dd HH:mm:ss form and is fixed. It does not follow
        // the options' base date. The troop number is an integer.
        sink.Put(tropas, {S("2025-06-02 00:00:00"), S("DTE-0001"), 101, S("AB123CD"), S("LUIS DIAZ"),
                          S("G-77"), S("20123456789")});
        sink.Put(tropas, {S("2025-06-09 00:00:00"), S("DTE-0002"), 102, S("AC456EF"), S("RAUL SOSA"),
                          S("G-78"), S("20987654321")});
    }
    // Any failed row in any of the tables above makes this return false.
    return sink.Done(error);
}

}  // namespace demo
