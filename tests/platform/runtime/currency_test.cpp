/*
 * Pins the exact fixed-point behaviour of vb::Currency, which holds an amount as a 64-bit count of
 * ten-thousandths (raw 15000 is 1.5). Two parameterised suites cover conversion from double and
 * rounding to fewer decimals, both sending ties to the even neighbour. The plain tests cover
 * parsing dot-decimal text, printing it back, and sums and products that stay exact.
 */
#include <gtest/gtest.h>

#include "platform/runtime/currency.h"
#include "support/case_names.h"
#include "support/qstring_printer.h"

using namespace vb;

namespace {

// One conversion case: the double given and the raw ten-thousandths count expected back.
struct DoubleCase {
    double value;
    qint64 raw;
};

class CurrencyFromDouble : public ::testing::TestWithParam<DoubleCase> {};

TEST_P(CurrencyFromDouble, RoundsHalfToEvenAtFourDecimals)
{
    EXPECT_EQ(Currency::fromDouble(GetParam().value).raw(), GetParam().raw) << GetParam().value;
}

// Ties land on the even raw value: 0.00015 is 1.5 units and gives 2, and 0.00025 is 2.5 units and
// also gives 2. The sum 0.1 + 0.2, not exactly 0.3 as a double, still gives 3000.
INSTANTIATE_TEST_SUITE_P(
    Values, CurrencyFromDouble,
    ::testing::Values(DoubleCase{1.5, 15000}, DoubleCase{0.00005, 0}, DoubleCase{0.00015, 2},
                      DoubleCase{0.00025, 2}, DoubleCase{-0.00015, -2}, DoubleCase{0.1 + 0.2, 3000},
                      DoubleCase{1234567.89, 12345678900}, DoubleCase{0, 0}),
    testing_support::CaseNames([](const DoubleCase& c) { return testing_support::CaseText(c.value); }));

// roundedTo keeps the raw scale, so rounding to 2 decimals leaves a multiple of 100. For example
// 12250 (1.225) ties and goes to 12200, 12350 goes to 12400, and 12251 is past the tie and goes to
// 12300.
struct RoundCase {
    qint64 raw;
    int decimals;
    qint64 expected;
};

class CurrencyRoundedTo : public ::testing::TestWithParam<RoundCase> {};

TEST_P(CurrencyRoundedTo, IsBankersRounding)
{
    EXPECT_EQ(Currency::fromRaw(GetParam().raw).roundedTo(GetParam().decimals).raw(), GetParam().expected);
}

// Negative ties mirror positive ones. At 0 decimals 2.5 becomes 2 and 3.5 becomes 4, and at 4
// decimals the value is left as it is.
INSTANTIATE_TEST_SUITE_P(Values, CurrencyRoundedTo,
                         ::testing::Values(RoundCase{12250, 2, 12200}, RoundCase{12350, 2, 12400},
                                           RoundCase{12251, 2, 12300}, RoundCase{-12250, 2, -12200},
                                           RoundCase{-12350, 2, -12400}, RoundCase{25000, 0, 20000},
                                           RoundCase{35000, 0, 40000}, RoundCase{12345, 4, 12345},
                                           RoundCase{12345, 3, 12340}, RoundCase{12355, 3, 12360}),
                         testing_support::CaseNames([](const RoundCase& c) {
                             return testing_support::CaseText(c.raw, c.decimals);
                         }));

// parsePlain returns an empty optional instead of a value for text it rejects. Surrounding spaces
// are allowed and a leading dot is enough.
TEST(Currency, ParsePlainReadsDotDecimalsOnly)
{
    EXPECT_EQ(Currency::parsePlain(QStringLiteral("-1234.5"))->raw(), -12345000);
    EXPECT_EQ(Currency::parsePlain(QStringLiteral("  42 "))->raw(), 420000);
    EXPECT_EQ(Currency::parsePlain(QStringLiteral(".25"))->raw(), 2500);
    EXPECT_EQ(Currency::parsePlain(QStringLiteral("1.00005"))->raw(), 10000);  // tie to even
    EXPECT_EQ(Currency::parsePlain(QStringLiteral("1.00015"))->raw(), 10002);
    // Past the half, the fifth digit rounds up: 1.000051 gives 10001.
    EXPECT_EQ(Currency::parsePlain(QStringLiteral("1.000051"))->raw(), 10001);
    // 922337203685476 is the largest whole amount whose ten-thousandths fit in qint64 (about
    // 9.22e18). That is why 99999999999999999 below is rejected.
    EXPECT_EQ(Currency::parsePlain(QStringLiteral("922337203685476"))->raw(), 922337203685476LL * 10000);
    // Rejected: a sign or dot with no digits, a comma, a second dot, letters and exponents.
    for (const char* bad : {"", "-", ".", "1,5", "1.2.3", "abc", "1e3", "99999999999999999"})
        EXPECT_FALSE(Currency::parsePlain(QString::fromLatin1(bad)).has_value()) << bad;
}

TEST(Currency, PlainTextAndArithmeticStayExact)
{
    // A default Currency is zero, as both the sum and the comparison with -1 below rely on.
    Currency sum;
    // Each 0.1 converts to raw 1000 and the additions are integer, so ten of them give exactly 1.
    for (int i = 0; i < 10; ++i) sum += Currency::fromDouble(0.1);
    EXPECT_EQ(sum, Currency::fromInt(1));
    // Without a count, toPlainString drops trailing zeros. With a count it pads, or rounds half to
    // even: 1.2355 at 3 decimals ties and gives 1.236.
    EXPECT_EQ(Currency::fromRaw(-12345000).toPlainString(), QStringLiteral("-1234.5"));
    EXPECT_EQ(Currency::fromRaw(12345000).toPlainString(2), QStringLiteral("1234.50"));
    EXPECT_EQ(Currency::fromRaw(12345).toPlainString(2), QStringLiteral("1.23"));
    EXPECT_EQ(Currency::fromRaw(12355).toPlainString(3), QStringLiteral("1.236"));
    EXPECT_EQ(Currency::fromInt(7).toPlainString(), QStringLiteral("7"));
    EXPECT_EQ(Currency::fromRaw(-5).toPlainString(), QStringLiteral("-0.0005"));
    // Products rescale by 10000: 15000 × 15000 / 10000 = 22500, so 1.5 × 1.5 is 2.25.
    EXPECT_EQ(Currency::fromRaw(15000) * Currency::fromRaw(15000), Currency::fromRaw(22500));
    EXPECT_EQ(Currency::fromRaw(1) * Currency::fromRaw(5000), Currency::fromRaw(0));  // 0.00005 -> even
    EXPECT_EQ(Currency::fromRaw(3) * Currency::fromRaw(5000), Currency::fromRaw(2));  // 0.00015 -> even
    EXPECT_EQ(Currency::fromRaw(-3) * Currency::fromRaw(5000), Currency::fromRaw(-2));
    // Multiplying by a plain int scales without rescaling.
    EXPECT_EQ(Currency::fromInt(3) * 4, Currency::fromInt(12));
    EXPECT_LT(Currency::fromInt(-1), Currency());
}

}  // namespace
