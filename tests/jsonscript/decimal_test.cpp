/*
 * Checks that Decimal::parse keeps values exactly along with their scale, rounds excess digits
 * half to even, and raises a ScriptError for malformed or out-of-range text. Parsed cases check
 * both toString, which drops trailing zeros, and scale(), which keeps them. Failing cases check
 * only the error number.
 */
#include <gtest/gtest.h>

#include "jsonscript/decimal.h"
#include "jsonscript/script_error.h"
#include "support/case_names.h"
#include "support/qstring_printer.h"

using jsonscript::Decimal;

namespace {

// scale can exceed the decimals shown in canonical: "0.000" keeps scale 3 but prints "0".
struct ParseCase {
    const char* text;
    const char* canonical;  // toString()
    int scale;
};

class DecimalParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(DecimalParse, KeepsTheValueExactly)
{
    const Decimal d = Decimal::parse(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(d.toString(), QString::fromUtf8(GetParam().canonical)) << GetParam().text;
    EXPECT_EQ(d.scale(), GetParam().scale) << GetParam().text;
}

// A positive exponent lowers the scale but never below 0, so "1e3" has scale 0. Take
// "1.23456789012345678901234567895": it has 29 decimals, so at scale 28 the dropped 5 is an exact
// half and the kept 9 is odd, and it rounds up to ...6790, printed without the trailing zero.
// Twenty-eight nines after "9." exceed the 96-bit range at scale 28, so the scale falls to 27 and
// rounding carries the value to 10.
INSTANTIATE_TEST_SUITE_P(
    Numbers, DecimalParse,
    ::testing::Values(ParseCase{"0", "0", 0}, ParseCase{"-0", "0", 0}, ParseCase{"0.000", "0", 3},
                      ParseCase{"007", "7", 0}, ParseCase{"2.50", "2.5", 2}, ParseCase{"-12.5", "-12.5", 1},
                      ParseCase{"+3", "3", 0}, ParseCase{".5", "0.5", 1}, ParseCase{"5.", "5", 0},
                      ParseCase{"1e3", "1000", 0}, ParseCase{"1E+3", "1000", 0}, ParseCase{"2.5e1", "25", 0},
                      ParseCase{"1.5e-2", "0.015", 3}, ParseCase{"-1.25E-1", "-0.125", 3},
                      ParseCase{"0e99", "0", 0},
                      // The whole 96-bit range and the smallest step of scale 28.
                      ParseCase{"79228162514264337593543950335", "79228162514264337593543950335", 0},
                      ParseCase{"-79228162514264337593543950335", "-79228162514264337593543950335", 0},
                      ParseCase{"7.9228162514264337593543950335", "7.9228162514264337593543950335", 28},
                      ParseCase{"0.0000000000000000000000000001", "0.0000000000000000000000000001", 28},
                      ParseCase{"1e-28", "0.0000000000000000000000000001", 28},
                      ParseCase{"1e28", "10000000000000000000000000000", 0},
                      // More digits than the type holds are rounded half to even.
                      ParseCase{"0.00000000000000000000000000001", "0", 28},
                      ParseCase{"0.00000000000000000000000000005", "0", 28},
                      ParseCase{"0.00000000000000000000000000015", "0.0000000000000000000000000002", 28},
                      ParseCase{"0.000000000000000000000000000051", "0.0000000000000000000000000001", 28},
                      ParseCase{"9.9999999999999999999999999999", "10", 27},
                      ParseCase{"1.23456789012345678901234567895", "1.234567890123456789012345679", 28},
                      ParseCase{"1e-999999999999", "0", 28}),
    testing_support::CaseNames([](const ParseCase& c) { return testing_support::CaseText(c.text); }));

struct BadCase {
    const char* text;
    int error;
};

class DecimalParseFails : public ::testing::TestWithParam<BadCase> {};

// Reaching FAIL means parse returned normally. Any exception other than ScriptError escapes the
// catch and gtest reports it.
TEST_P(DecimalParseFails, RaisesTheConversionError)
{
    try {
        Decimal::parse(QString::fromUtf8(GetParam().text));
        FAIL() << "no error for " << GetParam().text;
    } catch (const jsonscript::ScriptError& e) {
        EXPECT_EQ(e.number(), GetParam().error) << GetParam().text;
    }
}

// Error 13 comes for text that is not a number, including a trailing blank. Error 6 comes for a
// value past the 96-bit range, whether written out in full or reached through an exponent.
INSTANTIATE_TEST_SUITE_P(
    Numbers, DecimalParseFails,
    ::testing::Values(BadCase{"", 13}, BadCase{"+", 13}, BadCase{"-", 13}, BadCase{".", 13},
                      BadCase{"1-2", 13}, BadCase{"--1", 13}, BadCase{"+-1", 13}, BadCase{"1e", 13},
                      BadCase{"e5", 13}, BadCase{"1e+", 13}, BadCase{"1.2.3", 13}, BadCase{"1e2.5", 13},
                      BadCase{"1 ", 13}, BadCase{"79228162514264337593543950336", 6}, BadCase{"1e29", 6},
                      BadCase{"-1e40", 6}, BadCase{"1e999999999999", 6}),
    testing_support::CaseNames([](const BadCase& c) { return testing_support::CaseText(c.text); }));

// "-0.000" equals "0", and "0.1" is below a value that differs only in the 26th decimal.
// Comparison goes by the whole value, not by the digits shown or the scale.
TEST(Decimal, ComparesByValueWhateverTheScale)
{
    const auto d = [](const char* t) { return Decimal::parse(QString::fromLatin1(t)); };
    EXPECT_EQ(d("2.5"), d("2.50"));
    EXPECT_EQ(d("0"), d("-0.000"));
    EXPECT_LT(d("-1"), d("0"));
    EXPECT_LT(d("-2"), d("-1.5"));
    EXPECT_LT(d("0.1"), d("0.10000000000000000000000001"));
    EXPECT_GT(d("79228162514264337593543950335"), d("7.9228162514264337593543950335"));
    // toStringWithScale pads with zeros up to the parsed scale, unlike toString.
    EXPECT_EQ(d("2.50").toStringWithScale(), QStringLiteral("2.50"));
    EXPECT_EQ(d("-0.05").toStringWithScale(), QStringLiteral("-0.05"));
}

}  // namespace
