// A whole number in Spanish words, as printed vouchers and receipts write amounts. The words
// follow the suite's forms exactly ("veintiun mil", "dos millones un mil un"): documents already
// printed and compared by customers use them.

#include <array>

#include <QRegularExpression>

#include "core/amount_text.h"
#include "platform/runtime/currency.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"

namespace core {

namespace {

// Word tables filled by CargarTablasLetras. Index 0 of unidades, decenas, prefijosDecenas and
// centenas is empty, so a zero digit adds no word, only blanks that NumeroEnLetras collapses at
// the end.
struct TablasLetras {
    bool cargadas = false;
    std::array<QString, 10> unidades;
    std::array<QString, 10> decenas;
    std::array<QString, 10> prefijosDecenas;
    // Eleven entries: 0 to 9 by the hundreds digit, and 10 holding "cien" for a group that is
    // exactly 100.
    std::array<QString, 11> centenas;
    // Indexed directly by the two-digit value, so only 11 to 15 are filled and the rest stay
    // empty.
    std::array<QString, 16> especiales;
};

// One table set for the process, created on first use; NumeroEnLetras loads it while cargadas is
// false.
TablasLetras& Tablas()
{
    static TablasLetras tablas;
    return tablas;
}

// Four groups of three digits, up to thousands of millions.
constexpr int kDigitos = 12;

// The number's digits (no sign) and whether it is negative. Plain digit texts are taken as they
// stand, whatever their length; anything else goes through the utilities' number reading.
QString DigitosDe(const QString& text, bool& negative)
{
    QString t = text.trimmed();
    negative = false;
    static const QRegularExpression plain(QStringLiteral("^[+-]?[0-9]+$"));
    // "-007" takes this path: negative is set, the sign goes and leading zeros are dropped down to
    // one digit, giving "7"; "0000" gives "0".
    if (plain.match(t).hasMatch()) {
        negative = t.startsWith(QLatin1Char('-'));
        if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) t.remove(0, 1);
        while (t.size() > 1 && t.startsWith(QLatin1Char('0'))) t.remove(0, 1);
        return t;
    }
    // Any other text is read by TextoANumero and rounded to a whole number; dividing the raw value
    // by kScale leaves the whole part, and the sign is dropped after negative has recorded it.
    const vb::Currency value = platform::gUtilidades->TextoANumero(text).roundedTo(0);
    negative = value.raw() < 0;
    const qint64 whole = value.raw() / vb::Currency::kScale;
    return QString::number(whole < 0 ? -whole : whole);
}

// Words for one three-digit group with a blank on each side. For "021": h 0, tu 21, "veinti" plus
// "un" behind the empty hundreds word gives " veintiun "; "000" gives only two blanks.
QString PiezaDeGrupo(const QString& grupo)
{
    const TablasLetras& t = Tablas();
    const int h = grupo.at(0).digitValue();
    const int tu = grupo.mid(1).toInt();
    QString decenasUnidades;
    // Tens ending in zero come whole from decenas (10 "diez", 0 nothing); 11 to 15 come from
    // especiales; the rest join a prefix and a unit, so 17 gives "diecisiete" and 7 gives "siete".
    if (tu % 10 == 0)
        decenasUnidades = t.decenas[std::size_t(tu / 10)];
    else if (tu >= 11 && tu <= 15)
        decenasUnidades = t.especiales[std::size_t(tu)];
    else
        decenasUnidades = t.prefijosDecenas[std::size_t(tu / 10)] + t.unidades[std::size_t(tu % 10)];
    // Only the exact group "100" reads "cien"; 101 to 199 use "ciento", as in "ciento un".
    const QString cientos = grupo == QLatin1String("100") ? t.centenas[10] : t.centenas[std::size_t(h)];
    return cientos + QLatin1Char(' ') + decenasUnidades + QLatin1Char(' ');
}

}  // namespace

void CargarTablasLetras()
{
    TablasLetras& t = Tablas();
    t.unidades = {QString(),
                  QStringLiteral("un"),
                  QStringLiteral("dos"),
                  QStringLiteral("tres"),
                  QStringLiteral("cuatro"),
                  QStringLiteral("cinco"),
                  QStringLiteral("seis"),
                  QStringLiteral("siete"),
                  QStringLiteral("ocho"),
                  QStringLiteral("nueve")};
    t.decenas = {QString(),
                 QStringLiteral("diez"),
                 QStringLiteral("veinte"),
                 QStringLiteral("treinta"),
                 QStringLiteral("cuarenta"),
                 QStringLiteral("cincuenta"),
                 QStringLiteral("sesenta"),
                 QStringLiteral("setenta"),
                 QStringLiteral("ochenta"),
                 QStringLiteral("noventa")};
    t.prefijosDecenas = {QString(),
                         QStringLiteral("dieci"),
                         QStringLiteral("veinti"),
                         QStringLiteral("treinta y "),
                         QStringLiteral("cuarenta y "),
                         QStringLiteral("cincuenta y "),
                         QStringLiteral("sesenta y "),
                         QStringLiteral("setenta y "),
                         QStringLiteral("ochenta y "),
                         QStringLiteral("noventa y ")};
    t.centenas = {QString(),
                  QStringLiteral("ciento"),
                  QStringLiteral("doscientos"),
                  QStringLiteral("trescientos"),
                  QStringLiteral("cuatrocientos"),
                  QStringLiteral("quinientos"),
                  QStringLiteral("seiscientos"),
                  QStringLiteral("setecientos"),
                  QStringLiteral("ochocientos"),
                  QStringLiteral("novecientos"),
                  QStringLiteral("cien")};
    // Clears all sixteen entries first, so every index outside 11 to 15 is empty.
    t.especiales = {};
    t.especiales[11] = QStringLiteral("once");
    t.especiales[12] = QStringLiteral("doce");
    t.especiales[13] = QStringLiteral("trece");
    t.especiales[14] = QStringLiteral("catorce");
    t.especiales[15] = QStringLiteral("quince");
    t.cargadas = true;
}

QString NumeroEnLetras(const QString& number)
{
    if (!Tablas().cargadas) CargarTablasLetras();

    bool negative = false;
    QString digits = DigitosDe(number, negative);
    // Zero reads "cero" with no sign: "-0" gives "cero", not "menos cero".
    if (digits.isEmpty() || digits == QLatin1String("0")) return QStringLiteral("cero");
    // Longer numbers keep only their last twelve digits: "1000000000000" becomes twelve zeros and,
    // by the check below, "cero".
    if (digits.size() > kDigitos) digits = digits.right(kDigitos);
    digits = digits.rightJustified(kDigitos, QLatin1Char('0'));
    const qint64 n = digits.toLongLong();
    if (n < 1) return QStringLiteral("cero");

    // Groups of three digits numbered from the right: 1 units, 2 thousands, 3 millions,
    // 4 thousands of millions.
    auto grupo = [&digits](int g) { return digits.mid((4 - g) * 3, 3); };
    const QString ceros = QStringLiteral("000");
    // ultimo is the highest group that is not zero; groups above it add nothing. For 21000 the
    // padded digits are "000000021000" and ultimo is 2.
    int ultimo = 1;
    for (int g = 4; g >= 1; --g) {
        if (grupo(g) != ceros) {
            ultimo = g;
            break;
        }
    }

    QString text;
    // Each group's words are prepended, so the text grows from the units leftward. For 21000:
    // group 1 adds blanks, then " mil " since group 2 is not zero; group 2 prepends " veintiun ",
    // trimmed to "veintiun mil".
    for (int g = 1; g <= ultimo; ++g) {
        // From 1000000 to 1999999 the millions group "001" adds no words; "un millón " added at
        // group 2 stands for it.
        const bool unMillon = g == 3 && n >= 1000000 && n <= 1999999;
        // "mil", never "un mil", when a thousand leads the number.
        const bool milInicial = g == ultimo && (g == 2 || g == 4) && grupo(g) == QLatin1String("001");
        if (!unMillon && !milInicial) text = PiezaDeGrupo(grupo(g)) + text;
        // " mil " goes before a lower group whenever the group above it is not zero, so 2001001
        // reads "dos millones un mil un".
        if (g == 1 && grupo(2) != ceros) text = QStringLiteral(" mil ") + text;
        if (g == 3 && grupo(4) != ceros) text = QStringLiteral(" mil ") + text;
        // Added after group 2's words and before group 3's, the millions word lands between the
        // millions digits and the thousands; 1000000 gives "un millón".
        if (g == 2 && n > 999999)
            text = (n > 1999999 ? QStringLiteral(" millones ") : QStringLiteral("un millón ")) + text;
    }

    static const QRegularExpression blanks(QStringLiteral(" {2,}"));
    // Empty groups leave runs of blanks; trimming and collapsing them yields single spaces.
    text = vb::Trim(text).replace(blanks, QStringLiteral(" "));
    if (negative) text = QStringLiteral("menos ") + text;
    return vb::Trim(text);
}

}  // namespace core
