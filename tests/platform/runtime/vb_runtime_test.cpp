/*
 * Pins down, through GoogleTest expectations, how the VB-style runtime functions in namespace vb
 * behave. They cover one-based text slicing and searching, Val's reading of a leading number,
 * half-to-even Round, the Try conversions that leave their target untouched on failure, date
 * parsing, Format for numbers and dates, and twips-to-pixel arithmetic. The expected texts assume
 * a locale with comma decimals, dot grouping, day-first dates and Spanish month and weekday names.
 * Parameterised suites keep their cases in tables, and testing_support::CaseNames builds readable
 * test names from each case.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QVariant>

#include "platform/runtime/vb_runtime.h"
#include "support/case_names.h"
#include "support/qstring_printer.h"

using namespace vb;

namespace {

// Builds a local QDateTime from calendar parts. Omitted time parts give midnight, which CStr and
// the General Date pattern treat as a date without a time.
QDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

// ---- Text functions ------------------------------------------------------------------------

TEST(VbText, TrimRemovesBlanksOnlyAndPositionsAreOneBased)
{
    // Only spaces count as blanks. Trim keeps the tab and newline before the final space, and
    // LTrim leaves a string that starts with a tab unchanged.
    EXPECT_EQ(Trim(QStringLiteral("  a b \t\n ")), QStringLiteral("a b \t\n"));
    EXPECT_EQ(LTrim(QStringLiteral("\t x ")), QStringLiteral("\t x "));
    EXPECT_EQ(RTrim(QStringLiteral(" x  ")), QStringLiteral(" x"));
    // Mid counts from one, so position 2 is 'b' and three characters give bcd. With no length it
    // runs to the end, and a start past the end gives an empty string rather than failing.
    EXPECT_EQ(Mid(QStringLiteral("abcdef"), 2, 3), QStringLiteral("bcd"));
    EXPECT_EQ(Mid(QStringLiteral("abcdef"), 4), QStringLiteral("def"));
    EXPECT_EQ(Mid(QStringLiteral("abc"), 4), QString());
    // Left clamps a count larger than the string to the whole string and gives an empty string for
    // a negative count.
    EXPECT_EQ(Left(QStringLiteral("abc"), 5), QStringLiteral("abc"));
    EXPECT_EQ(Left(QStringLiteral("abc"), -1), QString());
    EXPECT_EQ(Right(QStringLiteral("abc"), 2), QStringLiteral("bc"));
    EXPECT_EQ(Space(3), QStringLiteral("   "));
}

TEST(VbText, InStrFindsOneBasedPositionsWithVbEdgeCases)
{
    // InStr returns a one-based position, or 0 when nothing is found. The optional start comes
    // first, so starting at 4 skips the 'c' at 3 and finds the one at 6.
    EXPECT_EQ(InStr(QStringLiteral("abcabc"), QStringLiteral("c")), 3);
    EXPECT_EQ(InStr(4, QStringLiteral("abcabc"), QStringLiteral("c")), 6);
    EXPECT_EQ(InStr(QStringLiteral("abc"), QStringLiteral("x")), 0);
    // Comparison is case-sensitive unless the trailing flag is true.
    EXPECT_EQ(InStr(QStringLiteral("ABC"), QStringLiteral("b")), 0);
    EXPECT_EQ(InStr(QStringLiteral("ABC"), QStringLiteral("b"), true), 2);
    // An empty search text matches at the start position while that position lies inside the
    // string (2 in abc), and gives 0 once the start is past the end (5).
    EXPECT_EQ(InStr(2, QStringLiteral("abc"), QString()), 2);
    EXPECT_EQ(InStr(5, QStringLiteral("abc"), QString()), 0);
    // InStrRev reports the last match, still counted from the left: in a\b\c the backslashes sit
    // at 2 and 4, so the result is 4.
    EXPECT_EQ(InStrRev(QStringLiteral("a\\b\\c"), QStringLiteral("\\")), 4);
    EXPECT_EQ(InStrRev(QStringLiteral("abc"), QStringLiteral("x")), 0);
}

// ---- Val -----------------------------------------------------------------------------------

struct ValCase {
    const char* text;
    double expected;
};

// Runs one Val expectation for each ValCase in the table below.
class ValCases : public ::testing::TestWithParam<ValCase> {};

TEST_P(ValCases, ReadsTheLeadingNumberWithADot)
{
    // The input is streamed on failure because several cases differ only in blanks or prefixes.
    EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(GetParam().text)), GetParam().expected) << GetParam().text;
}

// Val skips blanks anywhere inside the number, so ' 1 2 3' is 123. It stops at the first character
// that cannot continue a number: 12.5abc gives 12.5 and 1,5 gives 1. It reads an exponent, so 1e3x
// is 1000. The &H and &O prefixes read hexadecimal and octal: &H1F is 16 + 15 = 31 and &O17 is 8 +
// 7 = 15. Four hex digits fill 16 bits, so &HFFFF is -1. &H10000000000000001 keeps only 1 followed
// by fifteen zeros, which is 2^60.
INSTANTIATE_TEST_SUITE_P(
    Texts, ValCases,
    ::testing::Values(ValCase{"123", 123}, ValCase{"  12.5abc", 12.5},
                      ValCase{"1,5", 1},  // the comma is no decimal point to Val
                      ValCase{" 1 2 3", 123}, ValCase{"\t-4.25\n", -4.25}, ValCase{"abc", 0}, ValCase{"", 0},
                      ValCase{".5", 0.5}, ValCase{"1e3x", 1000}, ValCase{"&H1F", 31}, ValCase{"&O17", 15},
                      ValCase{"&HFFFF", -1}, ValCase{"+7", 7},
                      // Sixteen hexadecimal digits fill 64 bits and keep the
                      // sign bit as VB's types do; a seventeenth is not read.
                      ValCase{"&HFFFFFFFFFFFFFFFF", -1},
                      ValCase{"&H8000000000000000", -9223372036854775808.0},
                      ValCase{"&H7FFFFFFFFFFFFFFF", 9223372036854775807.0},
                      ValCase{"&H10000000000000001", 1152921504606846976.0}, ValCase{"&HFFFFFFFF", -1},
                      ValCase{"&H100000000", 4294967296.0}),
    testing_support::CaseNames([](const ValCase& c) { return testing_support::CaseText(c.text); }));

// ---- Round ---------------------------------------------------------------------------------

struct RoundCase {
    double value;
    int digits;
    double expected;
};

// Runs one Round expectation for each RoundCase.
class RoundCases : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundCases, HalfToEven)
{
    // EXPECT_DOUBLE_EQ tolerates a few units in the last place, so 0.12 and 1234.57 match the
    // nearest doubles.
    EXPECT_DOUBLE_EQ(Round(GetParam().value, GetParam().digits), GetParam().expected)
        << GetParam().value << " at " << GetParam().digits;
}

// Exact halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. At two
// digits, 0.125 gives 0.12 and 0.135 gives 0.14. 2.4999 is below the half and gives 2.
INSTANTIATE_TEST_SUITE_P(Values, RoundCases,
                         ::testing::Values(RoundCase{2.5, 0, 2}, RoundCase{3.5, 0, 4}, RoundCase{-2.5, 0, -2},
                                           RoundCase{0.125, 2, 0.12}, RoundCase{0.135, 2, 0.14},
                                           RoundCase{1.005, 2, 1.0}, RoundCase{2.4999, 0, 2},
                                           RoundCase{1234.5678, 2, 1234.57}, RoundCase{0.0, 2, 0.0}),
                         testing_support::CaseNames([](const RoundCase& c) {
                             // Names each case from its value and its digit count.
                             return testing_support::CaseText(c.value, c.digits);
                         }));

// ---- Conversions ---------------------------------------------------------------------------

TEST(VbConversions, CIntRoundsHalfToEvenAndFailsOutOfRangeLeavingTheTarget)
{
    // The target starts at 99 so that later checks can show a failed conversion left it alone.
    int target = 99;
    // 2.5 rounds half-to-even to 2. The text 3,5 is read with a comma decimal point as 3.5 and
    // then rounds to 4.
    EXPECT_TRUE(TryCInt(QVariant(2.5), target));
    EXPECT_EQ(target, 2);
    EXPECT_TRUE(TryCInt(QVariant(QStringLiteral("3,5")), target));  // es-AR text
    EXPECT_EQ(target, 4);
    // True converts to -1.
    EXPECT_TRUE(TryCInt(QVariant(true), target));
    EXPECT_EQ(target, -1);
    target = 99;
    // 32767.5 rounds to 32768 and is refused, while -32768 is accepted; this matches a signed
    // 16-bit range.
    EXPECT_FALSE(TryCInt(QVariant(32767.5), target));
    EXPECT_FALSE(TryCInt(QVariant(QStringLiteral("abc")), target));
    // Null and empty-text variants fail rather than becoming 0.
    EXPECT_FALSE(TryCInt(QVariant(), target));
    EXPECT_FALSE(TryCInt(QVariant(QString()), target));
    // After four failed calls the target still holds 99.
    EXPECT_EQ(target, 99);
    EXPECT_TRUE(TryCInt(QVariant(-32768), target));
    EXPECT_EQ(target, -32768);
}

TEST(VbConversions, CLngAndCDblReadLocaleTexts)
{
    qint32 l = 0;
    // Dots are read as thousands separators, so 1.234.567 is 1234567.
    EXPECT_TRUE(TryCLng(QVariant(QStringLiteral("1.234.567")), l));
    EXPECT_EQ(l, 1234567);
    // 3e9 is above qint32's maximum of 2147483647, so the call fails and l keeps the value from
    // the previous call.
    EXPECT_FALSE(TryCLng(QVariant(3e9), l));
    EXPECT_EQ(l, 1234567);

    double d = 0;
    // Surrounding blanks are ignored, and dot grouping with a comma decimal reads 1.234,5 as
    // 1234.5.
    EXPECT_TRUE(TryCDbl(QVariant(QStringLiteral(" 1.234,5 ")), d));
    EXPECT_DOUBLE_EQ(d, 1234.5);
    EXPECT_TRUE(TryCDbl(QVariant(QStringLiteral("-0,25")), d));
    EXPECT_DOUBLE_EQ(d, -0.25);
    // A date-time becomes days since 30 December 1899. 1 January 1900 is 2 days later and noon
    // adds 0.5, giving 2.5.
    EXPECT_TRUE(TryCDbl(QVariant(QDateTime(QDate(1900, 1, 1), QTime(12, 0))), d));
    EXPECT_DOUBLE_EQ(d, 2.5);
    d = 7;
    // Trailing text makes the whole conversion fail, where Val would read 12. An empty text fails
    // too, and d keeps 7.
    EXPECT_FALSE(TryCDbl(QVariant(QStringLiteral("12abc")), d));
    EXPECT_FALSE(TryCDbl(QVariant(QStringLiteral("")), d));
    EXPECT_EQ(d, 7);
}

TEST(VbConversions, CBoolAndCDate)
{
    bool b = false;
    // Boolean words are read in Spanish and English. For numbers and numeric text, -1 is true and
    // 0 is false.
    EXPECT_TRUE(TryCBool(QVariant(QStringLiteral("Verdadero")), b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(TryCBool(QVariant(QStringLiteral("false")), b));
    EXPECT_FALSE(b);
    EXPECT_TRUE(TryCBool(QVariant(-1), b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(TryCBool(QVariant(QStringLiteral("0")), b));
    EXPECT_FALSE(b);
    b = true;
    // An unknown word fails and b keeps its earlier true.
    EXPECT_FALSE(TryCBool(QVariant(QStringLiteral("quizás")), b));
    EXPECT_TRUE(b);

    QDateTime dt;
    // Text dates are day-first, so 31/12/2023 is 31 December.
    EXPECT_TRUE(TryCDate(QVariant(QStringLiteral("31/12/2023")), dt));
    EXPECT_EQ(dt, At(2023, 12, 31));
    // A number is read as a day count from 30 December 1899, the reverse of TryCDbl: 2.5 is noon
    // on 1 January 1900.
    EXPECT_TRUE(TryCDate(QVariant(2.5), dt));
    EXPECT_EQ(dt, At(1900, 1, 1, 12));
    const QDateTime before = dt;
    // 31 February does not exist, so the conversion fails and dt keeps its previous value.
    EXPECT_FALSE(TryCDate(QVariant(QStringLiteral("31/02/2023")), dt));
    EXPECT_EQ(dt, before);
}

TEST(VbConversions, CStrWritesUnderTheLocaleWithoutGrouping)
{
    // Numbers are written with a comma decimal and no thousands grouping, and whole values get no
    // decimal part.
    EXPECT_EQ(CStr(QVariant(1234.5)), QStringLiteral("1234,5"));
    EXPECT_EQ(CStr(QVariant(10.0 / 4)), QStringLiteral("2,5"));
    EXPECT_EQ(CStr(QVariant(1234567)), QStringLiteral("1234567"));
    // Negative zero is written as plain 0, with no sign.
    EXPECT_EQ(CStr(QVariant(-0.0)), QStringLiteral("0"));
    // At 1e15 the output switches to exponent form.
    EXPECT_EQ(CStr(QVariant(1e15)), QStringLiteral("1E+15"));
    // In binary, 0.1 + 0.2 is 0.30000000000000004. The expected 0,3 shows that CStr writes fewer
    // significant digits than an exact round trip would need.
    EXPECT_EQ(CStr(QVariant(0.1 + 0.2)), QStringLiteral("0,3"));
    // Booleans give English True, and a null variant gives an empty string.
    EXPECT_EQ(CStr(QVariant(true)), QStringLiteral("True"));
    EXPECT_EQ(CStr(QVariant()), QString());
    // A date at midnight is written without its time, while any other time is appended after a
    // blank.
    EXPECT_EQ(CStr(QVariant(At(2024, 3, 5))), QStringLiteral("05/03/2024"));
    EXPECT_EQ(CStr(QVariant(At(2024, 3, 5, 14, 7, 9))), QStringLiteral("05/03/2024 14:07:09"));
}

TEST(VbConversions, IsNumericAndIsDate)
{
    // IsNumeric accepts locale-grouped text and plain numbers. It rejects empty text, text with
    // trailing letters, and null.
    EXPECT_TRUE(IsNumeric(QVariant(QStringLiteral("1.234,56"))));
    EXPECT_TRUE(IsNumeric(QVariant(3)));
    EXPECT_FALSE(IsNumeric(QVariant(QStringLiteral(""))));
    EXPECT_FALSE(IsNumeric(QVariant(QStringLiteral("12a"))));
    EXPECT_FALSE(IsNumeric(QVariant()));
    // Short years and single-digit parts still make a date, and day 32 does not. A number variant
    // is not a date here, even though TryCDate converts numbers.
    EXPECT_TRUE(IsDate(QVariant(QStringLiteral("1/2/24"))));
    EXPECT_FALSE(IsDate(QVariant(QStringLiteral("32/01/2024"))));
    EXPECT_FALSE(IsDate(QVariant(5)));
}

// ---- ParseDate -----------------------------------------------------------------------------

struct DateCase {
    const char* text;
    QDateTime expected;  // invalid: not a date
};

// Runs one ParseDate expectation for each DateCase.
class ParseDateCases : public ::testing::TestWithParam<DateCase> {};

TEST_P(ParseDateCases, ReadsTheSuitesForms)
{
    // ParseDate returns an optional. An invalid expected QDateTime marks a case that must produce
    // no value at all.
    const auto parsed = ParseDate(QString::fromUtf8(GetParam().text));
    if (!GetParam().expected.isValid()) {
        EXPECT_FALSE(parsed.has_value()) << GetParam().text;
    } else {
        // ASSERT stops the case before an empty optional would be dereferenced.
        ASSERT_TRUE(parsed.has_value()) << GetParam().text;
        EXPECT_EQ(*parsed, GetParam().expected) << GetParam().text;
    }
}

// Two-digit years split at 30: 29 becomes 2029 and 30 becomes 1930. Surrounding blanks, a time
// with or without seconds, and ISO forms joined by a space or a T are read. A lone time falls on
// 30 December 1899, the zero day. Impossible days, months or hours, 29 February 2023, words and
// trailing characters give no value.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseDateCases,
    ::testing::Values(DateCase{"25/12/2023", At(2023, 12, 25)}, DateCase{"5/3/24", At(2024, 3, 5)},
                      DateCase{"5/3/29", At(2029, 3, 5)}, DateCase{"5/3/30", At(1930, 3, 5)},
                      DateCase{" 01/02/2024 13:45 ", At(2024, 2, 1, 13, 45)},
                      DateCase{"01/02/2024 13:45:10", At(2024, 2, 1, 13, 45, 10)},
                      DateCase{"2024-02-29", At(2024, 2, 29)},
                      DateCase{"2024-02-01 08:09:10", At(2024, 2, 1, 8, 9, 10)},
                      DateCase{"2024-02-01T08:09:10", At(2024, 2, 1, 8, 9, 10)},
                      DateCase{"10:30", At(1899, 12, 30, 10, 30)}, DateCase{"29/02/2023", QDateTime()},
                      DateCase{"13/13/2023", QDateTime()}, DateCase{"01/02/2024 25:00", QDateTime()},
                      DateCase{"", QDateTime()}, DateCase{"hoy", QDateTime()},
                      DateCase{"2024/02/01x", QDateTime()}),
    testing_support::CaseNames([](const DateCase& c) { return testing_support::CaseText(c.text); }));

// ---- Format --------------------------------------------------------------------------------

struct NumberFormatCase {
    double value;
    const char* pattern;
    const char* expected;
};

// Runs one numeric Format expectation for each NumberFormatCase.
class NumberFormats : public ::testing::TestWithParam<NumberFormatCase> {};

TEST_P(NumberFormats, WriteWithTheLocaleSeparators)
{
    const auto& c = GetParam();
    // Patterns are written with VB's , and . codes, while the expected output uses the locale's
    // dot grouping and comma decimal.
    EXPECT_EQ(Format(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected))
        << c.value << " with " << c.pattern;
}

// Format rounds half away from zero, so ±0.005 becomes ±0,01, and a negative that rounds to
// nothing loses its sign. 2.675 is stored in binary just below 2.675 yet is expected as 2,68. A
// trailing comma divides by a thousand (1234567 gives 1.235). A trailing point keeps the separator
// without decimals, and # drops a leading zero (,5). The minus goes before literal prefixes. The
// second and third sections serve negatives and zero, and named formats and an empty pattern are
// recognised.
INSTANTIATE_TEST_SUITE_P(
    Patterns, NumberFormats,
    ::testing::Values(
        NumberFormatCase{1234.5, "#,##0.00", "1.234,50"}, NumberFormatCase{0, "#,##0.00", "0,00"},
        NumberFormatCase{-1234567.891, "#,##0.00", "-1.234.567,89"},
        NumberFormatCase{0.005, "#,##0.00", "0,01"},  // half away from zero
        NumberFormatCase{-0.005, "#,##0.00", "-0,01"}, NumberFormatCase{-0.004, "#,##0.00", "0,00"},
        NumberFormatCase{2.675, "0.00", "2,68"}, NumberFormatCase{999.995, "#,##0.00", "1.000,00"},
        NumberFormatCase{1234567.5, "###,###,##0.00", "1.234.567,50"},
        NumberFormatCase{12.5, "###,###,##0.00", "12,50"}, NumberFormatCase{3.14159, "0.00", "3,14"},
        NumberFormatCase{7, "000", "007"}, NumberFormatCase{42, "0000", "0042"},
        NumberFormatCase{25.5, "#.#", "25,5"}, NumberFormatCase{1234.5, "###,##0.00", "1.234,50"},
        NumberFormatCase{1234, "000", "1234"}, NumberFormatCase{5.5, "###0.00", "5,50"},
        NumberFormatCase{12345.678, "###0.00", "12345,68"},
        NumberFormatCase{1234.56, "############0.", "1235,"}, NumberFormatCase{0.4, "############0.", "0,"},
        NumberFormatCase{0.5, "#.##", ",5"}, NumberFormatCase{5, "#.##", "5,"},
        NumberFormatCase{0.256, "0.0%", "25,6%"}, NumberFormatCase{1234567, "#,##0,", "1.235"},
        NumberFormatCase{12.5, "$ #,##0.00", "$ 12,50"}, NumberFormatCase{-12.5, "$ #,##0.00", "-$ 12,50"},
        NumberFormatCase{-5, "0.00;(0.00)", "(5,00)"}, NumberFormatCase{0, "0.00;(0.00);\"Cero\"", "Cero"},
        NumberFormatCase{1.5, "0.0#", "1,5"}, NumberFormatCase{1.256, "0.0#", "1,26"},
        NumberFormatCase{1234.5, "Standard", "1.234,50"}, NumberFormatCase{1234.5, "Fixed", "1234,50"},
        NumberFormatCase{0.5, "Percent", "50,00%"}, NumberFormatCase{1234.5, "General Number", "1234,5"},
        NumberFormatCase{1234.5, "", "1234,5"}, NumberFormatCase{1e15, "#,##0", "1.000.000.000.000.000"}),
    testing_support::CaseNames([](const NumberFormatCase& c) {
        // Names each case from its value and its pattern.
        return testing_support::CaseText(c.value, c.pattern);
    }));

struct DateFormatCase {
    QDateTime value;
    const char* pattern;
    const char* expected;
};

// Runs one date Format expectation for each DateFormatCase.
class DateFormats : public ::testing::TestWithParam<DateFormatCase> {};

TEST_P(DateFormats, WriteVbPatterns)
{
    const auto& c = GetParam();
    EXPECT_EQ(Format(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected)) << c.pattern;
}

// mm means minutes after an hour part or before seconds (hh:mm, mm:ss) and month elsewhere, while
// nn gives minutes. Codes are read in either case. AM/PM keeps the case it is written in and
// switches to a 12-hour clock, where hour 0 shows as 12. mmmm and dddd give Spanish names, quoted
// text is copied, and q is the quarter, so March gives 1. General Date drops a midnight time.
INSTANTIATE_TEST_SUITE_P(
    Patterns, DateFormats,
    ::testing::Values(DateFormatCase{At(2024, 3, 5, 14, 7, 9), "dd/mm/yyyy", "05/03/2024"},
                      DateFormatCase{At(2024, 3, 5, 14, 7, 9), "dd/mm/yy hh:mm", "05/03/24 14:07"},
                      DateFormatCase{At(2024, 3, 5, 14, 7, 9), "hh:mm", "14:07"},
                      DateFormatCase{At(2024, 3, 5, 14, 7, 9), "dd/mm/yy", "05/03/24"},
                      DateFormatCase{At(2007, 11, 25, 9, 5, 0), "dd/mm/yy hh:mm", "25/11/07 09:05"},
                      DateFormatCase{At(2024, 3, 5, 14, 7, 9), "yyyymmdd", "20240305"},
                      DateFormatCase{At(2024, 3, 5, 14, 7, 9), "yyyy-mm-dd hh:nn:ss", "2024-03-05 14:07:09"},
                      DateFormatCase{At(2024, 3, 5, 14, 7, 9), "mm-dd-yyyy", "03-05-2024"},
                      DateFormatCase{At(2024, 3, 5, 14, 7, 9), "DD/MM/YYYY", "05/03/2024"},
                      DateFormatCase{At(2024, 3, 5, 14, 7, 9), "d/m/yy", "5/3/24"},
                      DateFormatCase{At(2024, 3, 5, 14, 7, 9), "mm:ss", "07:09"},
                      DateFormatCase{At(2024, 3, 5, 14, 7, 9), "hh:mm AM/PM", "02:07 PM"},
                      DateFormatCase{At(2024, 3, 5, 0, 7, 9), "h:mm am/pm", "12:07 am"},
                      DateFormatCase{At(2024, 3, 5), "mmmm", "marzo"},
                      DateFormatCase{At(2024, 3, 5), "dddd", "martes"},
                      DateFormatCase{At(2024, 3, 5), "dd \"de\" mmmm \"de\" yyyy", "05 de marzo de 2024"},
                      DateFormatCase{At(2024, 3, 5), "Short Date", "05/03/2024"},
                      DateFormatCase{At(2024, 3, 5, 14, 7, 9), "Short Time", "14:07"},
                      DateFormatCase{At(2024, 3, 5, 14, 7, 9), "Long Time", "14:07:09"},
                      DateFormatCase{At(2024, 3, 5, 14, 7, 9), "General Date", "05/03/2024 14:07:09"},
                      DateFormatCase{At(2024, 3, 5), "General Date", "05/03/2024"},
                      DateFormatCase{At(2024, 3, 5), "q", "1"}),
    testing_support::CaseNames([](const DateFormatCase& c) { return testing_support::CaseText(c.pattern); }));

TEST(VbFormat, VariantsFollowTheirType)
{
    // A null variant formats to an empty string whatever the pattern.
    EXPECT_EQ(Format(QVariant(), QStringLiteral("#,##0.00")), QString());
    EXPECT_EQ(Format(QVariant(1234.5), QStringLiteral("#,##0.00")), QStringLiteral("1.234,50"));
    // An integer variant is padded by the zero placeholders.
    EXPECT_EQ(Format(QVariant(42), QStringLiteral("000")), QStringLiteral("042"));
    // Numeric text is parsed with the locale first: 1.234,5 becomes 1234.5 and is then written
    // with the ungrouped pattern.
    EXPECT_EQ(Format(QVariant(QStringLiteral("1.234,5")), QStringLiteral("0.00")), QStringLiteral("1234,50"));
    // Day-first date text is parsed before the date pattern is applied.
    EXPECT_EQ(Format(QVariant(QStringLiteral("05/03/2024")), QStringLiteral("yyyymmdd")),
              QStringLiteral("20240305"));
    EXPECT_EQ(Format(QVariant(At(2024, 3, 5)), QStringLiteral("dd/mm/yyyy")), QStringLiteral("05/03/2024"));
    // Text that is neither a number nor a date comes back unchanged, whatever the pattern is.
    EXPECT_EQ(Format(QVariant(QStringLiteral("texto")), QStringLiteral("0.00")), QStringLiteral("texto"));
    EXPECT_EQ(Format(QVariant(QStringLiteral("texto")), QString()), QStringLiteral("texto"));
}

TEST(VbTwips, FifteenTwipsToAPixel)
{
    // These conversions can run at compile time, at 15 twips to a pixel.
    static_assert(TwipsToPixels(1500) == 100);
    static_assert(PixelsToTwips(100) == 1500);
    // Halves go to the even pixel (the command bar's cells are laid out on it).
    EXPECT_EQ(TwipsToPixels(7.5), 0);
    // 22.5 / 15 = 1.5 goes to 2, 7.5 / 15 = 0.5 goes to 0, and -1.5 goes to -2.
    EXPECT_EQ(TwipsToPixels(22.5), 2);
    EXPECT_EQ(TwipsToPixels(-22.5), -2);
    // 480 / 15 = 32 exactly.
    EXPECT_EQ(TwipsToPixels(480), 32);
    EXPECT_EQ(TwipsToPixels(100, 0), 0);
    // Each of the four values is divided by 15: 150, 30, 300 and 15 twips give the QRect 10, 2,
    // 20, 1.
    EXPECT_EQ(TwipsToPixels(150, 30, 300, 15), QRect(10, 2, 20, 1));
    // Timer is expected to lie within the seconds of one day, from 0 to 86400.
    EXPECT_GE(Timer(), 0.0);
    EXPECT_LT(Timer(), 86400.0);
}

}  // namespace
