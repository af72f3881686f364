// The ticket's bytes from the voucher's data: the mode prefixes, the lines in Windows-1252, the
// item layouts, the station filters and the footer.

#include <gtest/gtest.h>

#include <QLocale>

#include "comandera_test_support.h"
#include "printing/voucher_print/mod_imprime_en_comandera.h"
#include "support/qstring_printer.h"

using namespace printing;
using namespace vb;

using namespace printing::ModImprimeEnComandera;
using comandera_test::Registro;

namespace {

// Joins the pieces in order so a whole ticket can be compared at once, while tests that count
// writes still check the vector itself.
QByteArray Unir(const std::vector<QByteArray>& piezas)
{
    QByteArray out;
    for (const QByteArray& p : piezas) out += p;
    return out;
}

// Every ticket line ends in a bare '\n' with no carriage return, so L("") stands for one blank
// line feed.
QByteArray L(const char* texto)
{
    return QByteArray(texto) + '\n';
}

// Readable failure output: the bytes with the control bytes in hex.
std::string Ver(const QByteArray& bytes)
{
    // Printable ASCII is kept as it stands; every other byte, including 0x7F and the Windows-1252
    // letters above it, is shown as "<XX>", so a newline reads "<0A>".
    std::string out;
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7f) {
            out += c;
        } else {
            // Six bytes hold the four characters of "<XX>" plus the terminating NUL.
            char buf[6];
            std::snprintf(buf, sizeof buf, "<%02X>", u);
            out += buf;
        }
    }
    return out;
}
// Comparing the rendered strings makes a failing check print readable text instead of raw bytes.
#define EXPECT_BYTES(actual, expected) EXPECT_EQ(Ver(actual), Ver(expected))

// Builds the record by parsing a test Registro's bytes, so these printing tests go through the
// same parser that reads the file.
RegistroComandera Comandera(const Registro& r)
{
    return RegistroComandera::DesdeBytes(r.bytes());
}

// Importe raw 12345000 prints as 1234,50, so raw units are ten-thousandths: 12345000 / 10000 =
// 1234.5. Momento is expected on the ticket as "05/03/25 14:07", with a two-digit year and no
// seconds.
DatosComanda Datos()
{
    DatosComanda d;
    d.TC = QStringLiteral("PE");
    d.IdComprobante = QStringLiteral("0001000000012");
    d.Mesa = QStringLiteral("5");
    d.Importe = Currency::fromRaw(12345000);  // 1234.50
    d.Momento = QDateTime(QDate(2025, 3, 5), QTime(14, 7, 59));
    return d;
}

// The price is given in cents and scaled by 100 to raw units, so 125050 becomes 1250,50. Talle
// carries the station letters; the tests below treat C as kitchen and B as bar, in either case.
ItemComanda Item(const char* descripcion, qint64 precioCentavos, double cantidad, const char* talle = "")
{
    ItemComanda i;
    i.Descripcion = QString::fromUtf8(descripcion);
    i.Precio = Currency::fromRaw(precioCentavos * 100);
    i.Cantidad = Currency::fromDouble(cantidad);
    i.Talle = QString::fromLatin1(talle);
    return i;
}

// Restores the previous default locale when it goes out of scope, so a test that switches the
// decimal separator cannot change the tests that run after it.
class LocaleScope {
public:
    explicit LocaleScope(const char* name) : previous_(QLocale())
    {
        QLocale::setDefault(QLocale(QLatin1String(name)));
    }
    ~LocaleScope() { QLocale::setDefault(previous_); }

private:
    QLocale previous_;
};

// Every flag clear, a plain ticket without items, an unknown waiter.
TEST(PiezasComanda, EveryFlagClearWithoutItems)
{
    // The two false arguments ask for the customer ticket, which carries TOTAL, rather than a
    // station ticket.
    const auto piezas = PiezasComanda(Comandera(Registro{}), Datos(), {}, false, false);
    const QByteArray esperado = kNormalDerecha + L("") + L("05/03/25 14:07") + L("MESA:5  Mozo:") + L("") +
                                L("") + kDobleDerecha + L("TOTAL $  1234,50") + L("") + L("") + L("") +
                                L("") + L("") + L("") + kCorte;
    EXPECT_BYTES(Unir(piezas), esperado);
    // Each prefix, each line and the cut is a write of its own.
    ASSERT_EQ(piezas.size(), 15u);
    EXPECT_EQ(piezas[0], kNormalDerecha);
    EXPECT_EQ(piezas[1], QByteArray("\n"));
    EXPECT_EQ(piezas.back(), kCorte);
}

TEST(PiezasComanda, DecimalSeparatorIsTheWorkstations)
{
    // With en_US as the default locale the amount shows a dot, so the separator follows QLocale's
    // default and is not fixed.
    LocaleScope punto("en_US");
    const QByteArray bytes = Unir(PiezasComanda(Comandera(Registro{}), Datos(), {}, false, false));
    EXPECT_TRUE(bytes.contains("TOTAL $  1234.50\n")) << Ver(bytes);
}

TEST(PiezasComanda, HeaderWithEveryFlagAndSeparateItemLines)
{
    Registro r;
    r.linea1 = r.linea2 = r.comprobante = r.cliente = r.pie = r.separado = QStringLiteral("S");
    // The padded footer text is expected trimmed and centred.
    r.textoPie = QStringLiteral("  ¡Gracias!  ");
    DatosComanda d = Datos();
    d.Linea1 = QStringLiteral("Café Ñandú");
    d.Linea2 = QStringLiteral("Mitre 123 - Rosario");
    d.Mozo = QStringLiteral("Pedro");
    d.Cliente = QStringLiteral("Juan Pérez");
    const std::vector<ItemComanda> items = {Item("Milanesa napolitana con papas fritas", 125050, 2),
                                            Item("Agua", 80000, 1.5)};

    // Each separate item gets its own left prefix, then a bracket line with quantity and unit
    // price, then the description cut to 24 characters beside the 9-character line total, 33 in
    // all. 2 x 1250,50 = 2501,00 and 1,5 x 800,00 = 1200,00. TOTAL shows Importe, not the sum of
    // the items.
    const QByteArray esperado =
        kDobleCentrado +
        QByteArray(
            "Caf\xe9 \xd1"
            "and\xfa\n") +
        kNormalCentrado + L("Mitre 123 - Rosario") + kNormalDerecha + L("") + L("05/03/25 14:07") +
        L("MESA:5  Mozo:Pedro") + kNormalDerecha + L("PE 0001000000012") + kNormalIzquierda +
        QByteArray("Juan P\xe9rez\n") + L("") + L("") + kNormalIzquierda + L("[2,00 X $ 1250,50]") +
        L("Milanesa napolitana con $ 2501,00") + kNormalIzquierda + L("[1,50 X $ 800,00]") +
        L("Agua                    $ 1200,00") + L("") + L("") + kDobleDerecha + L("TOTAL $  1234,50") +
        L("") + L("") + L("") + kNormalCentrado + QByteArray("\xa1Gracias!\n") + L("") + L("") + L("") +
        kCorte;
    EXPECT_BYTES(Unir(PiezasComanda(Comandera(r), d, items, false, false)), esperado);
}

TEST(PiezasComanda, CombinedItemLineKeepsTheModeLastWritten)
{
    Registro r;
    r.cliente = QStringLiteral("S");
    DatosComanda d = Datos();
    d.Cliente = QStringLiteral("Mostrador");
    // 900000 cents is 9000,00. The combined line is 19 + 5 + 9 = 33 characters: the bracket, then
    // "Pan" padded, then the total.
    const QByteArray bytes = Unir(PiezasComanda(Comandera(r), d, {Item("Pan", 900000, 1)}, false, false));
    // No prefix of its own: normal and left from the customer's line.
    const QByteArray esperado = kNormalIzquierda + L("Mostrador") + L("") + L("") +
                                L("[1,00 X $ 9000,00] Pan  $ 9000,00") + L("") + L("") + kDobleDerecha;
    EXPECT_TRUE(bytes.contains(esperado)) << Ver(bytes);
}

TEST(PiezasComanda, LineTotalRoundsHalfToEven)
{
    // The price is set raw, bypassing Item's cents scaling. The slice is the 9 bytes from the
    // first "$ " after the bracket that closes before the description "X", which is the line
    // total.
    const auto linea = [](qint64 precioRaw, double cantidad) {
        ItemComanda i = Item("X", 0, cantidad);
        i.Precio = Currency::fromRaw(precioRaw);
        const QByteArray bytes = Unir(PiezasComanda(Comandera(Registro{}), Datos(), {i}, false, false));
        const qsizetype at = bytes.indexOf("$ ", bytes.indexOf("] X"));
        return bytes.mid(at, 9);
    };
    EXPECT_EQ(linea(1250, 1), QByteArray("$    0,12"));  // 0.125 -> 0.12
    EXPECT_EQ(linea(1350, 1), QByteArray("$    0,14"));  // 0.135 -> 0.14
    EXPECT_EQ(linea(3333, 3), QByteArray("$    1,00"));  // 0.3333 x 3 = 0.9999
}

TEST(PiezasComanda, KitchenTicketListsWhatIsStillToPrepare)
{
    Registro r;
    // With the kitchen flag, Lomo (2 ordered, 2 prepared) is dropped and Papas prints 3 - 1 =
    // 2,00. Cerveza (bar only) and the item with a blank Talle are left out. The pesable item
    // prints its own 0,35. TOTAL and the footer text do not appear, only the station label.
    r.pie = QStringLiteral("S");
    r.textoPie = QStringLiteral("Gracias");
    ItemComanda hecho = Item("Lomo", 100000, 2, "C");
    hecho.Cantidadpreparada = Currency::fromInt(2);
    ItemComanda parcial = Item("Papas", 50000, 3, "c");
    parcial.Cantidadpreparada = Currency::fromInt(1);
    ItemComanda pesable = Item("Queso por kilo", 90000, 0.35, "CB");
    pesable.Pesable = true;
    const std::vector<ItemComanda> items = {hecho, Item("Cerveza", 30000, 1, "B"),
                                            Item("Sin marca", 10000, 1), parcial, pesable};

    const QByteArray esperado = kNormalDerecha + L("") + L("05/03/25 14:07") + L("MESA:5  Mozo:") +
                                L("2,00  Papas") + L("0,35  Queso por kilo") + L("") + L("") + kDobleDerecha +
                                L("") + L("") + L("** COCINA **") + L("") + L("") + L("") + L("") + L("") +
                                kCorte;
    EXPECT_BYTES(Unir(PiezasComanda(Comandera(r), Datos(), items, true, false)), esperado);
}

TEST(PiezasComanda, BarTicketUsesTheQuantityLeftToInvoice)
{
    // For the bar, Cerveza prints 4 - 1 = 3,00. Vino, with 1 - 1 = 0 left, and Lomo, which is
    // kitchen only, are dropped. The separado flag puts the left prefix before the item.
    ItemComanda cerveza = Item("Cerveza", 30000, 4, "b");
    cerveza.CantidadAFacturar = Currency::fromInt(1);
    ItemComanda facturada = Item("Vino", 30000, 1, "B");
    facturada.CantidadAFacturar = Currency::fromInt(1);
    Registro r;
    r.separado = QStringLiteral("S");
    const QByteArray bytes = Unir(
        PiezasComanda(Comandera(r), Datos(), {Item("Lomo", 1, 1, "C"), cerveza, facturada}, false, true));
    EXPECT_TRUE(bytes.contains(QByteArray(kNormalIzquierda + L("3,00  Cerveza") + L("") + L("") +
                                          kDobleDerecha + L("") + L("") + L("** BARRA **"))))
        << Ver(bytes);
    EXPECT_FALSE(bytes.contains("Lomo"));
    EXPECT_FALSE(bytes.contains("Vino"));
    EXPECT_FALSE(bytes.contains("TOTAL"));
}

TEST(PiezasComanda, BothStationsApplyBothTestsAndPrintTheBarQuantity)
{
    // With both flags, an item must pass both stations' tests, so the kitchen-only item is absent.
    // Picada prints 5 - 2 = 3, the bar quantity, not the kitchen's 5 - 1.
    ItemComanda ambos = Item("Picada", 1, 5, "Cb");
    ambos.Cantidadpreparada = Currency::fromInt(1);
    ambos.CantidadAFacturar = Currency::fromInt(2);
    const QByteArray bytes = Unir(
        PiezasComanda(Comandera(Registro{}), Datos(), {ambos, Item("Solo cocina", 1, 1, "C")}, true, true));
    EXPECT_TRUE(bytes.contains(L("3,00  Picada"))) << Ver(bytes);
    EXPECT_FALSE(bytes.contains("Solo cocina"));
    EXPECT_TRUE(bytes.contains(QByteArray(L("** COCINA **") + L("** BARRA **"))));
}

TEST(PiezasComanda, StationDescriptionsWrapAt27Characters)
{
    // Repeating 27 characters four times gives 108, cut to 100. Descriptions wrap in 27-character
    // chunks, and continuations are indented six spaces to line up after "1,00  ". At most three
    // lines, 81 characters, are printed.
    const QString cien = QString::fromLatin1("ABCDEFGHIJKLMNOPQRSTUVWXYZ0").repeated(4).left(100);
    ItemComanda largo = Item("", 1, 1, "C");
    largo.Descripcion = cien;
    ItemComanda justo = Item("", 1, 1, "C");
    justo.Descripcion = cien.left(27);
    ItemComanda veintiocho = Item("", 1, 1, "C");
    veintiocho.Descripcion = cien.left(28);
    const QByteArray bytes =
        Unir(PiezasComanda(Comandera(Registro{}), Datos(), {justo, veintiocho, largo}, true, false));
    const QByteArray c = cien.toLatin1();
    const QByteArray esperado = L("") + ("1,00  " + c.left(27) + "\n") + ("1,00  " + c.left(27) + "\n") +
                                ("      " + c.mid(27, 1) + "\n") + ("1,00  " + c.left(27) + "\n") +
                                ("      " + c.mid(27, 27) + "\n") + ("      " + c.mid(54, 27) + "\n") +
                                L("");  // the footer follows: the last 19 characters are lost
    // Dropping the leading newline checks that the first item line follows the MESA line directly.
    EXPECT_TRUE(bytes.contains(QByteArray(L("MESA:5  Mozo:") + esperado.mid(1)))) << Ver(bytes);
}

TEST(PiezasComanda, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    DatosComanda d = Datos();
    // The euro sign has a byte in the code page and is kept, while the cup has none and is
    // expected as '?'.
    d.Mesa = QStringLiteral("Terraza €5 ☕");
    const QByteArray bytes = Unir(PiezasComanda(Comandera(Registro{}), d, {}, false, false));
    EXPECT_TRUE(
        bytes.contains(QByteArray("MESA:Terraza \x80"
                                  "5 ?  Mozo:\n")))
        << Ver(bytes);
}

TEST(LineaConImporte, TextCutOrFilledAndAmountRightAligned)
{
    // At width 33 the amount takes 9 characters, so the 40-character text is cut to 24. 25000 raw
    // is 2,50, right-aligned after "$ ". "Té" is padded to 24. With width 20, "Devolución" gets 20
    // - 9 = 11 columns, and the negative sign sits inside the amount's field.
    const QString cuarenta = QStringLiteral("1234567890123456789012345678901234567890");
    EXPECT_EQ(LineaConImporte(cuarenta, Currency::fromRaw(25000), 33),
              QStringLiteral("123456789012345678901234$    2,50"));
    EXPECT_EQ(LineaConImporte(QStringLiteral("Té"), Currency::fromInt(1234), 33),
              QStringLiteral("Té                      $ 1234,00"));
    // An amount wider than its column pushes the line, it is never cut.
    EXPECT_EQ(LineaConImporte(QStringLiteral("X"), Currency::fromInt(1234567), 12),
              QStringLiteral("X  $ 1234567,00"));
    EXPECT_EQ(LineaConImporte(QStringLiteral("Devolución"), -Currency::fromInt(15), 20),
              QStringLiteral("Devolución $  -15,00"));
}

}  // namespace
