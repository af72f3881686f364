/*
 * Tests cStringBuilder, a text buffer whose capacity grows in whole chunks, 8192 characters by
 * default. Capacity drops only through Clear, through TheString with empty text, or through
 * HeapMinimize. ErrorOf turns a thrown ScriptError into its number, or 0 when nothing is thrown,
 * so out-of-range edits can be checked together with the unchanged text and capacity. Find answers
 * 1-based positions, with 0 for not found.
 */
#include <gtest/gtest.h>

#include "jsonscript/script_error.h"
#include "jsonscript/string_builder.h"
#include "support/case_names.h"
#include "support/qstring_printer.h"

using namespace jsonscript;

namespace {

// Only ScriptError is caught; any other exception still fails the test.
int ErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const jsonscript::ScriptError& e) {
        return e.number();
    }
    return 0;
}

// Returns a builder holding text, which reserves one default chunk for short text.
cStringBuilder Holding(const QString& text)
{
    cStringBuilder sb;
    sb.Append(text);
    return sb;
}

TEST(StringBuilder, NewBuilderIsEmpty)
{
    cStringBuilder sb;
    EXPECT_EQ(sb.Length(), 0);
    EXPECT_EQ(sb.Capacity(), 0);
    EXPECT_EQ(sb.ChunkSize(), 8192);
    EXPECT_EQ(sb.toString(), QString());
}

struct GrowthCase {
    int chunk;   // 0 keeps the default
    int before;  // characters already held
    int added;
    int capacity;
};

class StringBuilderGrowth : public ::testing::TestWithParam<GrowthCase> {};

// Capacity ends as the smallest whole number of chunks that holds all the text.
TEST_P(StringBuilderGrowth, CapacityGrowsInWholeChunks)
{
    const GrowthCase c = GetParam();
    cStringBuilder sb;
    if (c.chunk) sb.ChunkSize(c.chunk);
    sb.Append(QString(c.before, u'a'));
    sb.Append(QString(c.added, u'b'));
    EXPECT_EQ(sb.Length(), c.before + c.added);
    EXPECT_EQ(sb.Capacity(), c.capacity);
    EXPECT_EQ(sb.toString(), QString(c.before, u'a') + QString(c.added, u'b'));
}

// Worked cases: 10 held plus 20000 added is 20010, which needs 3 chunks of 8192, giving 24576.
// With chunk 10, 25 characters take 30, 5 more still fit in 30, and 6 more need 40. Adding nothing
// to an empty builder reserves nothing.
INSTANTIATE_TEST_SUITE_P(Cases, StringBuilderGrowth,
                         ::testing::Values(GrowthCase{0, 0, 3, 8192}, GrowthCase{0, 0, 8192, 8192},
                                           GrowthCase{0, 0, 8193, 16384}, GrowthCase{0, 10, 20000, 24576},
                                           GrowthCase{10, 0, 25, 30}, GrowthCase{10, 25, 5, 30},
                                           GrowthCase{10, 25, 6, 40}, GrowthCase{1, 0, 7, 7},
                                           GrowthCase{0, 0, 0, 0}),
                         testing_support::CaseNames([](const GrowthCase& c) {
                             return testing_support::CaseText(c.chunk, c.before, c.added);
                         }));

TEST(StringBuilder, AppendNLAddsCarriageReturnAndLineFeed)
{
    cStringBuilder sb;
    sb.AppendNL(QStringLiteral("x"));
    // Length 3: the "x" plus CR and LF.
    EXPECT_EQ(sb.Length(), 3);
    EXPECT_EQ(sb.toString(), QStringLiteral("x\r\n"));
    sb.AppendByVal(QStringLiteral("y"));
    EXPECT_EQ(sb.toString(), QStringLiteral("x\r\ny"));
}

TEST(StringBuilder, ClearKeepsTheChunkSize)
{
    cStringBuilder sb;
    sb.ChunkSize(100);
    sb.Append(QStringLiteral("hello"));
    sb.Clear();
    EXPECT_EQ(sb.Length(), 0);
    EXPECT_EQ(sb.Capacity(), 0);
    EXPECT_EQ(sb.ChunkSize(), 100);
    EXPECT_EQ(sb.toString(), QString());
}

// Remove does not shrink the buffer. A smaller TheString keeps capacity 16384, a larger one grows
// it to 24576, and empty text drops it to 0.
TEST(StringBuilder, TheStringReplacesWithoutShrinking)
{
    cStringBuilder sb = Holding(QString(100, u'z'));
    sb.Append(QString(9000, u'z'));  // capacity 16384
    sb.Remove(100, 9000);
    ASSERT_EQ(sb.Capacity(), 16384);
    sb.TheString(QStringLiteral("ok"));
    EXPECT_EQ(sb.toString(), QStringLiteral("ok"));
    EXPECT_EQ(sb.Length(), 2);
    EXPECT_EQ(sb.Capacity(), 16384);

    sb.TheString(QString(20000, u'q'));
    EXPECT_EQ(sb.Capacity(), 24576);
    sb.TheString(QString());
    EXPECT_EQ(sb.Length(), 0);
    EXPECT_EQ(sb.Capacity(), 0);

    cStringBuilder fresh;
    fresh.TheString(QStringLiteral("abc"));
    // A fresh builder reserves one default chunk for short replacement text.
    EXPECT_EQ(fresh.Capacity(), 8192);
}

struct EditCase {
    const char* name;
    std::function<void(cStringBuilder&)> edit;
    const char* result;  // the text afterwards (unchanged after a failure)
    int error;
};

class StringBuilderEdit : public ::testing::TestWithParam<EditCase> {};

// The same check for every edit: a valid edit does not reallocate the 8192 held for "abc", and a
// failed edit leaves both the text and the capacity untouched.
TEST_P(StringBuilderEdit, InsertAndRemoveStayInsideTheText)
{
    cStringBuilder sb = Holding(QStringLiteral("abc"));
    const int capacity = sb.Capacity();
    EXPECT_EQ(ErrorOf([&] { GetParam().edit(sb); }), GetParam().error);
    EXPECT_EQ(sb.toString(), QString::fromUtf8(GetParam().result));
    EXPECT_EQ(sb.Length(), sb.toString().size());
    EXPECT_EQ(sb.Capacity(), capacity);
}

// Insert accepts indexes 0 through the length, and Remove requires the index plus the length to
// stay within the text. All others raise 9. 1 + 0x7fffffff would wrap a 32-bit sum, and it still
// raises 9.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringBuilderEdit,
    ::testing::Values(
        EditCase{"InsertInside", [](cStringBuilder& s) { s.Insert(1, QStringLiteral("XY")); }, "aXYbc", 0},
        EditCase{"InsertAtStart", [](cStringBuilder& s) { s.InsertByVal(0, QStringLiteral("XY")); }, "XYabc",
                 0},
        EditCase{"InsertAtEnd", [](cStringBuilder& s) { s.Insert(3, QStringLiteral("XY")); }, "abcXY", 0},
        EditCase{"InsertPastEnd", [](cStringBuilder& s) { s.Insert(4, QStringLiteral("XY")); }, "abc", 9},
        EditCase{"InsertNegative", [](cStringBuilder& s) { s.Insert(-1, QStringLiteral("XY")); }, "abc", 9},
        EditCase{"InsertHugeIndex", [](cStringBuilder& s) { s.Insert(0x7fffffff, QStringLiteral("X")); },
                 "abc", 9},
        EditCase{"RemoveOne", [](cStringBuilder& s) { s.Remove(1, 1); }, "ac", 0},
        EditCase{"RemoveAll", [](cStringBuilder& s) { s.Remove(0, 3); }, "", 0},
        EditCase{"RemoveNothingAtEnd", [](cStringBuilder& s) { s.Remove(3, 0); }, "abc", 0},
        EditCase{"RemovePastEnd", [](cStringBuilder& s) { s.Remove(2, 2); }, "abc", 9},
        EditCase{"RemoveNegativeIndex", [](cStringBuilder& s) { s.Remove(-1, 1); }, "abc", 9},
        EditCase{"RemoveNegativeLength", [](cStringBuilder& s) { s.Remove(1, -1); }, "abc", 9},
        EditCase{"RemoveLengthOverflow", [](cStringBuilder& s) { s.Remove(1, 0x7fffffff); }, "abc", 9}),
    [](const auto& p) { return std::string(p.param.name); });

// A start of 0 or below searches from 1, a start past the text gives 0, and a match must lie
// wholly inside the text. A third argument of 1 matches ignoring case, and 0 matches exactly.
TEST(StringBuilder, FindLooksOnlyAtTheText)
{
    cStringBuilder sb = Holding(QStringLiteral("abc"));
    EXPECT_EQ(sb.Find(QStringLiteral("c")), 3);
    EXPECT_EQ(sb.Find(QStringLiteral("C"), 1, 0), 0);
    EXPECT_EQ(sb.Find(QStringLiteral("C"), 1, 1), 3);
    EXPECT_EQ(sb.Find(QStringLiteral(" ")), 0);
    EXPECT_EQ(sb.Find(QStringLiteral("c "), 1, 0), 0);
    EXPECT_EQ(sb.Find(QStringLiteral("c"), 0), 3);
    EXPECT_EQ(sb.Find(QStringLiteral("c"), -5), 3);
    EXPECT_EQ(sb.Find(QStringLiteral("a"), 2), 0);
    EXPECT_EQ(sb.Find(QStringLiteral("b"), 99), 0);
    EXPECT_EQ(sb.Find(QStringLiteral("bc")), 2);
}

// Zero or negative chunk sizes raise 5, and 0x40000000 raises 6. Failed sets keep the old 8192,
// and 0x3fffffff is the largest value accepted.
TEST(StringBuilder, ChunkSizeRejectsValuesThatCannotGrow)
{
    cStringBuilder sb;
    EXPECT_EQ(ErrorOf([&] { sb.ChunkSize(0); }), 5);
    EXPECT_EQ(ErrorOf([&] { sb.ChunkSize(-8); }), 5);
    EXPECT_EQ(ErrorOf([&] { sb.ChunkSize(0x40000000); }), 6);
    EXPECT_EQ(sb.ChunkSize(), 8192);
    sb.ChunkSize(0x3fffffff);
    EXPECT_EQ(sb.ChunkSize(), 0x3fffffff);
}

// Even one character reserves a whole chunk of the largest size.
TEST(StringBuilder, TheLargestChunkStillFitsThirtyTwoBits)
{
    cStringBuilder sb;
    sb.ChunkSize(0x3fffffff);  // 2 GB less 2 bytes
    sb.Append(QStringLiteral("a"));
    EXPECT_EQ(sb.Capacity(), 0x3fffffff);
    EXPECT_EQ(sb.toString(), QStringLiteral("a"));
}

TEST(StringBuilder, HeapMinimizeLeavesAtMostOneChunkFree)
{
    cStringBuilder sb;
    // 32769 characters need 5 chunks, giving 40960.
    sb.Append(QString(32768 + 1, u'x'));  // capacity 40960 characters
    sb.Remove(50, 32768 + 1 - 50);
    sb.Append(QString(24576, u'y'));  // capacity still 40960
    sb.Remove(50, 24576);
    ASSERT_EQ(sb.Length(), 50);
    ASSERT_EQ(sb.Capacity(), 40960);
    sb.HeapMinimize();
    // 50 characters stay in one chunk with 8142 free, which is less than a chunk, so a second call
    // changes nothing.
    EXPECT_EQ(sb.Capacity(), 8192);
    EXPECT_EQ(sb.toString(), QString(50, u'x'));
    sb.HeapMinimize();
    EXPECT_EQ(sb.Capacity(), 8192);

    cStringBuilder exact;
    exact.Append(QString(8192, u'x'));
    exact.Append(QString(8192, u'x'));
    exact.Remove(0, 16384);
    // Even empty text keeps one chunk: 16384 free drops to 8192, not to 0.
    exact.HeapMinimize();  // free room 16384 > one chunk: one chunk goes
    EXPECT_EQ(exact.Capacity(), 8192);
}

}  // namespace
