// Amounts as text under the es-AR locale the test main pins: FmtMoneda's decimals codes, widths
// and half-to-even rounding, and the amount in words.

#include <gtest/gtest.h>

#include "core/amount_text.h"
#include "core/cargar_configuracion.h"

using namespace core;
using namespace vb;

namespace {

TEST(NumeroEnLetras, Words)
{
    // The cases cover the short forms un and veintiun, cien against ciento, and mil without un
    // next to un millón. They also cover un mil inside a larger number, and input that is no
    // number, or is empty, reading as cero.
    const std::pair<const char*, const char*> cases[] = {
        {"0", "cero"},
        {"1", "un"},
        {"16", "dieciseis"},
        {"21", "veintiun"},
        {"22", "veintidos"},
        {"31", "treinta y un"},
        {"100", "cien"},
        {"101", "ciento un"},
        {"115", "ciento quince"},
        {"1000", "mil"},
        {"1500", "mil quinientos"},
        {"21000", "veintiun mil"},
        {"100000", "cien mil"},
        {"1000000", "un millón"},
        {"1500000", "un millón quinientos mil"},
        {"2001001", "dos millones un mil un"},
        {"1000000000", "mil millones"},
        {"1001000000", "mil un millones"},
        {"999999999999",
         "novecientos noventa y nueve mil novecientos noventa y nueve millones novecientos "
         "noventa y nueve mil novecientos noventa y nueve"},
        {"1000000000016", "dieciseis"},  // only the last twelve digits count
        {"-5", "menos cinco"},
        {"-0", "cero"},
        {"abc", "cero"},
        {"", "cero"},
    };
    for (const auto& [number, words] : cases)
        EXPECT_EQ(NumeroEnLetras(QString::fromUtf8(number)), QString::fromUtf8(words)) << number;
}

TEST(NumeroEnLetras, LoadingTheTablesAgainChangesNothing)
{
    // Loading the word tables twice more leaves the words unchanged.
    const QString before = NumeroEnLetras(QStringLiteral("2001001"));
    CargarTablasLetras();
    CargarTablasLetras();
    EXPECT_EQ(NumeroEnLetras(QStringLiteral("2001001")), before);
}

struct LetraCase {
    const char* amount;
    // An unset width leaves the text at its natural length.
    std::optional<int> width;
    const char* currency;  // nullptr: no currency word
    const char* expected;
};

TEST(NroALetra, AmountsInWords)
{
    // The fraction keeps two digits and drops the rest, so 1500,125 gives 12/100, not rounded. A
    // fraction written as ,00 drops the con part, while a whole number still gets con 00/100. The
    // currency word is trimmed, and spaces between digits are ignored.
    const LetraCase cases[] = {
        {"1", std::nullopt, "Pesos", "un Pesos con 00/100"},
        {"16", std::nullopt, "Pesos", "dieciseis Pesos con 00/100"},
        {"21", std::nullopt, nullptr, "veintiun con 00/100"},
        {"100", std::nullopt, "Pesos", "cien Pesos con 00/100"},
        {"101", std::nullopt, nullptr, "ciento un con 00/100"},
        {"1500", std::nullopt, "Pesos", "mil quinientos Pesos con 00/100"},
        {"1500,5", std::nullopt, "Pesos", "mil quinientos Pesos con 50/100"},
        {"1500,00", std::nullopt, "Pesos", "mil quinientos Pesos"},
        {"1500,125", std::nullopt, "Pesos", "mil quinientos Pesos con 12/100"},
        {"0,50", std::nullopt, "Pesos", "cero Pesos con 50/100"},
        {"21000", std::nullopt, " Dolares ", "veintiun mil Dolares con 00/100"},
        {"1 000 000", std::nullopt, "Pesos", "un millón Pesos con 00/100"},
        {"2001001,01", std::nullopt, nullptr, "dos millones un mil un con 01/100"},
        {"1000000000", std::nullopt, "Pesos", "mil millones Pesos con 00/100"},
        {"-5", std::nullopt, "Pesos", "menos cinco Pesos con 00/100"},
        {"-5", std::nullopt, nullptr, "menos cinco con 00/100"},
        // A width cuts the text with its fraction, or pads the words before " con 00/100".
        {"15,25", 20, "Pesos", "quince Pesos con 25/"},
        {"15", 20, "Pesos", "quince Pesos         con 00/100"},
        {"1500,00", 25, "Pesos", "mil quinientos Pesos     "},
        {"100", 3, nullptr, "cie con 00/100"},
    };
    // At width 20, quince Pesos con 25/ is exactly 20 characters, cut there. For 15 the words are
    // padded to 20 and con 00/100 follows. At width 3, cien becomes cie.
    for (const LetraCase& c : cases) {
        const std::optional<QString> currency =
            c.currency ? std::optional<QString>(QString::fromUtf8(c.currency)) : std::nullopt;
        EXPECT_EQ(NroALetra(QString::fromUtf8(c.amount), c.width, currency, QStringLiteral("Centavos")),
                  QString::fromUtf8(c.expected))
            << c.amount << " width " << c.width.value_or(-1);
    }
}

// width is passed by reference; widthAfter is what FmtMoneda leaves in it.
struct MonedaCase {
    const char* amount;
    int decimals;
    bool thousands;
    int width;
    const char* expected;
    int widthAfter;
};

class FmtMonedaTest : public ::testing::Test {
protected:
    // These tests set gCantidadDecimales, so the configuration is reset after each one.
    void TearDown() override { ResetConfiguracionForTests(); }
};

TEST_F(FmtMonedaTest, DecimalsCodesRoundingAndWidths)
{
    // Code -1 takes this configured count, so 1234,5 becomes 1.234,500. Code 0 takes the locale's
    // two, and -2 takes none.
    gCantidadDecimales = QStringLiteral("3");
    // Halves round to even as exact decimals: at two decimals 1,005 gives 1,00 and 1,015 gives
    // 1,02, and 2,5 gives 2 while 3,5 gives 4.
    const MonedaCase cases[] = {
        {"1234,5", 2, true, 0, "1.234,50", 0},
        {"1234,5", 2, false, 0, "1234,50", 0},
        {"1234567,891", 2, true, 0, "1.234.567,89", 0},
        {"-1234,5", 2, true, 0, "-1.234,50", 0},
        {"1234,5", 0, true, 0, "1.234,50", 0},  // the locale's two currency decimals
        {"1234,5", -2, true, 0, "1.234", 0},    // no decimals and no trailing separator
        {"1234,5", -1, true, 0, "1.234,500", 0},
        {"2,5", -2, false, 0, "2", 0},  // halves go to the even neighbour
        {"3,5", -2, false, 0, "4", 0},
        {"-2,5", -2, false, 0, "-2", 0},
        {"1,005", 2, false, 0, "1,00", 0},
        {"1,015", 2, false, 0, "1,02", 0},
        {"0,12344", 4, false, 0, "0,1234", 0},  // four decimals is all an amount keeps
        {"7", 6, false, 0, "7,000000", 0},
        {"1234,5", 2, true, 12, "    1.234,50", 12},
        {"1234,5", 2, true, 40, "                 1.234,50", 25},
        {" 12,5 ", -3, true, 40, " 12,5 ", 40},  // untouched, width too
        {"0", 2, true, 0, "0,00", 0},
    };
    // A width of 12 pads on the left to 12 characters. A width of 40 gives 25 characters (8 digits
    // and 17 spaces), and width is set to 25.
    for (const MonedaCase& c : cases) {
        int width = c.width;
        EXPECT_EQ(FmtMoneda(QString::fromUtf8(c.amount), c.decimals, c.thousands, width),
                  QString::fromUtf8(c.expected))
            << c.amount << " decimals " << c.decimals;
        EXPECT_EQ(width, c.widthAfter) << c.amount;
    }
}

TEST_F(FmtMonedaTest, ConfiguredDecimalsFollowTheCodes)
{
    // A single space is what an empty configuration table loads. -2 gives no decimals, and 1 gives
    // one decimal, where 10,25 is a half and rounds to the even 10,2.
    gCantidadDecimales = QStringLiteral(" ");  // a missing key: the locale's count
    EXPECT_EQ(FmtMoneda(QStringLiteral("10"), -1, true), QStringLiteral("10,00"));
    gCantidadDecimales = QStringLiteral("-2");
    EXPECT_EQ(FmtMoneda(QStringLiteral("10,5"), -1, true), QStringLiteral("10"));
    gCantidadDecimales = QStringLiteral("1");
    EXPECT_EQ(FmtMoneda(QStringLiteral("10,25"), -1, true), QStringLiteral("10,2"));
}

TEST_F(FmtMonedaTest, NegativeDecimalsCountIsAnInvalidCall)
{
    // A code of -5, or a configured -4 reached through -1, returns an empty string with error 5.
    // The locale's count stays 2.
    int width = 0;
    VbError error;
    EXPECT_EQ(FmtMoneda(QStringLiteral("10"), -5, true, width, &error), QString());
    EXPECT_EQ(error.Number, 5);
    gCantidadDecimales = QStringLiteral("-4");
    error = VbError{};
    EXPECT_EQ(FmtMoneda(QStringLiteral("10"), -1, true, width, &error), QString());
    EXPECT_EQ(error.Number, 5);
    EXPECT_EQ(DecimalesMonedaLocale(), 2);
}

}  // namespace
