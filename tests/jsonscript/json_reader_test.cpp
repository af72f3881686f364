/*
 * Drives the JSON reader through whole texts and through its single-step readers, checking both
 * the value built and the fault lines recorded. Values are compared by writing them back with
 * WriteJson. A missing value shows as kNothing, and an element read as the empty value shows as
 * null. ParserErrorText is read right after each ParseJson call, while Parse returns the value and
 * its errors together. The cases pin down lenient reading: optional commas, bare keys, parentheses
 * taken as blanks, and where reading resumes after a bad literal.
 */
#include <gtest/gtest.h>

#include "jsonscript/json.h"
#include "jsonscript/script_error.h"
#include "support/qstring_printer.h"

using jsonscript::Value;

namespace {

constexpr const char* kNothing = "<nothing>";

struct ReadCase {
    const char* name;
    const char* text;
    const char* value;   // the value written back as JSON, or kNothing
    const char* errors;  // the error text, lines ending in CR LF
};

// An empty Value has no JSON form of its own, so it is shown as kNothing. Inside a container
// WriteJson writes it as null, as in NumberAtEndIsEmpty.
QString Written(const Value& v)
{
    return v.isEmpty() ? QString::fromUtf8(kNothing) : jsonscript::WriteJson(v);
}

class JsonRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(JsonRead, GivesTheValueAndTheFaultLines)
{
    const ReadCase& c = GetParam();
    const Value v = jsonscript::JSON::ParseJson(QString::fromUtf8(c.text));
    EXPECT_EQ(Written(v), QString::fromUtf8(c.value));
    EXPECT_EQ(jsonscript::JSON::ParserErrorText(), QString::fromUtf8(c.errors));
}

// The text recorded for a repeated key, followed by ": " and the key. The first value for that key
// is kept and the later one is dropped.
const char* const kDup = "Esta clave ya está asociada a un elemento de esta colección";

// Fault positions are 1-based, and the quoted tail starts at the offending character: in "[1, tru,
// 2]" the "t" is the fifth character. A bad literal inside a list ends that list. Inside an
// object, reading resumes at the literal, so "tx, b" up to the next colon becomes a key with its
// blanks dropped. Blanks inside quoted keys are dropped too, turning " c d" into "cd".
INSTANTIATE_TEST_SUITE_P(
    Texts, JsonRead,
    ::testing::Values(
        // Start of the text.
        ReadCase{"EmptyText", "", kNothing, "Invalid JSON"},
        ReadCase{"StartsWithNumber", "12", kNothing, "Invalid JSON"},
        ReadCase{"StartsWithText", "'abc'", kNothing, "Invalid JSON"},
        ReadCase{"CommentsBeforeArray", " \t// line\r\n/* block */ [1]", "[1]", ""},
        ReadCase{"TextAfterValueIgnored", "[1] trailing } garbage", "[1]", ""},
        ReadCase{"ObjectAtTop", "{\"a\": 1}", "{\"a\":1}", ""},
        // Blanks, comments and parentheses.
        ReadCase{"CommentsBetweenElements", "[1 /* x */ , 2 // y\n ]", "[1,2]", ""},
        ReadCase{"ParenthesesAreBlanks", "([1 (2)])", "[1,2]", ""},
        ReadCase{"LoneSlashAndStarSkipped", "[1 / 2 * 3]", "[1,2,3]", ""},
        ReadCase{"StarInsideBlockNeverCloses", "/* a * b */ [1]", kNothing, "Invalid JSON"},
        ReadCase{"BlockCommentOverLines", "[/* a\nb */ 7]", "[7]", ""},
        // Lists.
        ReadCase{"MixedList", "[1, 'two', null, true, false]", "[1,\"two\",null,true,false]", ""},
        ReadCase{"CommasOptional", "[1 2 'x']", "[1,2,\"x\"]", ""}, ReadCase{"EmptyList", "[]", "[]", ""},
        ReadCase{"NestedLists", "[[1,[2]],[]]", "[[1,[2]],[]]", ""},
        ReadCase{"UnclosedList", "[1, 2, 3, 4, 5, 6, 7, 8, 9", "[1,2,3,4,5,6,7,8,null]",
                 "Missing ']':  3, 4, 5, 6, 7, 8, 9\r\n"},
        ReadCase{"UnclosedString", "['abc", "[\"abc\"]", "Missing ']': ['abc\r\n"},
        // Objects and keys.
        ReadCase{"BareAndQuotedKeys", "{ab: 1, \" c d\": 2, 'e': 3}", "{\"ab\":1,\"cd\":2,\"e\":3}", ""},
        ReadCase{"KeyCaseKept", "{Key: 1, key: 2}", "{\"Key\":1,\"key\":2}", ""},
        ReadCase{"ColonInsideQuotedKey", "{\"a:b\": 1}", "{\"a:b\":1}", ""},
        ReadCase{"BackslashInKeyMeansNothing", "{\"a\\b\": 1}", "{\"a\\b\":1}", ""},
        ReadCase{"MembersWithoutCommas", "{a:1 b:'x'}", "{\"a\":1,\"b\":\"x\"}", ""},
        ReadCase{"DuplicateKey", "{a: 1, b: 2, a: 3, c: 4}", "{\"a\":1,\"b\":2}",
                 "Esta clave ya está asociada a un elemento de esta colección: a\r\n"},
        ReadCase{"InvalidKey", "{\"a\" 1}", "{\"a\":1}", "Invalid Key at position 6 : a\r\n"},
        // A number that runs to the end of the text reads as the empty value.
        ReadCase{"UnclosedObject", "{a: 1", "{\"a\":null}", "Missing '}': {a: 1\r\n"},
        ReadCase{"CloseAfterCommaIsAKey", "{a:1,}", "{\"a\":1,\"}\":null}", "Missing '}': {a:1,}\r\n"},
        // Strings.
        ReadCase{"Escapes", "[\"\\\"\\\\\\/\\'\\b\\f\\n\\r\\t\"]", "[\"\\\"\\\\/'\\u0008\\u000c\\n\\r\\t\"]",
                 ""},
        ReadCase{"UnicodeEscape", "['caf\\u00e9', '\\u00E9t\\u00e9']", "[\"café\",\"été\"]", ""},
        ReadCase{"UnknownEscapeDropsBackslash", "['\\x\\q']", "[\"xq\"]", ""},
        ReadCase{"ShortUnicodeEscape", "['\\u4zzzA']", "[\"\\u0004A\"]", ""},
        ReadCase{"NonAsciiAsIs", "['ñandú €']", "[\"ñandú €\"]", ""},
        ReadCase{"OtherQuoteInside", "[\"it's\", 'say \"hi\"']", "[\"it's\",\"say \\\"hi\\\"\"]", ""},
        // Numbers.
        ReadCase{"Exponent", "[1e3, 2.5E-1, -4]", "[1000,0.25,-4]", ""},
        ReadCase{"DecimalPointWhateverTheLocale", "[1.5]", "[1.5]", ""},
        ReadCase{"TwoSignsInList", "[1-2, 3]", "[]", "No coinciden los tipos: , 3]\r\n"},
        ReadCase{"TwoSignsInObject", "{a: 1, b: 1-2, c: 3}", "{\"a\":1}", "No coinciden los tipos: b\r\n"},
        ReadCase{"OutOfRange", "[1, 1e40]", "[1]", "Desbordamiento: ]\r\n"},
        ReadCase{"EmptyRunAfterComma", "[1,]", "[1]", "No coinciden los tipos: ]\r\n"},
        ReadCase{"NumberAtEndIsEmpty", "[1, 2", "[1,null]", "Missing ']': [1, 2\r\n"},
        // Bad literals: recorded, and a list ends at one instead of reading it forever.
        ReadCase{"BadBooleanInList", "[1, tru, 2]", "[1,false]",
                 "Invalid Boolean at position 5 : tru, 2]\r\n"},
        ReadCase{"BadNullInList", "[nul]", "[null]", "Invalid null value at position 2 : nul]\r\n"},
        // The holding list meets the same literal and ends at it too.
        ReadCase{
            "BadLiteralInNestedList", "[[fals], 9]", "[[false],false]",
            "Invalid Boolean at position 3 : fals], 9]\r\nInvalid Boolean at position 3 : fals], 9]\r\n"},
        ReadCase{"BadBooleanInObject", "{a: tx, b: 1}", "{\"a\":false,\"tx,b\":1}",
                 "Invalid Boolean at position 5 : tx, b: 1}\r\n"},
        ReadCase{"LiteralsAreCaseSensitive", "[True]", "[]", "No coinciden los tipos: True]\r\n"},
        ReadCase{"BadLiteralEndsListNotObject", "{a: [tru], b: 1}", "{\"a\":[false],\"tru],b\":1}",
                 "Invalid Boolean at position 6 : tru], b: 1}\r\n"}),
    [](const auto& p) { return std::string(p.param.name); });

// No duplicate-key line appears here because "tx, a" is read as the single key "tx,a" after the
// bad literal, so the second "a" never stands alone. The clean second parse leaves the text empty,
// so faults are not carried from one ParseJson call to the next.
TEST(JsonRead, FaultsAddUpInOrderAndTheNextReadStartsAfresh)
{
    jsonscript::JSON::ParseJson(QStringLiteral("{a: nul, b: tx, a: 1}"));
    EXPECT_EQ(jsonscript::JSON::ParserErrorText(),
              QStringLiteral("Invalid null value at position 5 : nul, b: tx, a: 1}\r\n"
                             "Invalid Boolean at position 13 : tx, a: 1}\r\n"));
    jsonscript::JSON::ParseJson(QStringLiteral("[]"));
    EXPECT_EQ(jsonscript::JSON::ParserErrorText(), QString());
}

// List items count from 1: the eight elements are Item(1) to Item(8), and Item(0) raises error
// number 9. A number keeps the scale it was written with, so 2.50 has scale 2.
TEST(JsonRead, ValuesHaveTheirKinds)
{
    const Value v = jsonscript::JSON::ParseJson(QStringLiteral("[1, 'x', null, true, {}, [], 2.50, nul]"));
    ASSERT_TRUE(v.isList());
    const auto& list = *v.list();
    ASSERT_EQ(list.Count(), 8);
    EXPECT_TRUE(list.Item(1).isNumber());
    EXPECT_TRUE(list.Item(2).isText());
    EXPECT_TRUE(list.Item(3).isNull());
    EXPECT_TRUE(list.Item(4).isBoolean());
    EXPECT_TRUE(list.Item(5).isDictionary());
    EXPECT_TRUE(list.Item(6).isList());
    EXPECT_EQ(list.Item(7).number().scale(), 2);
    EXPECT_TRUE(list.Item(8).isEmpty()) << "a bad null reads as the empty value";
    try {
        list.Item(0);
        FAIL() << "lists are numbered from 1";
    } catch (const jsonscript::ScriptError& e) {
        EXPECT_EQ(e.number(), 9);
    }
}

// KeyAt counts from 0. Asking Item for an absent key adds that key with the empty value at the
// end, which moves Count from 3 to 4. Exists matches case exactly and adds nothing, and Add
// returns false for a key already present.
TEST(JsonRead, DictionaryKeepsOrderAndAKeyItIsAskedFor)
{
    const Value v = jsonscript::JSON::ParseJson(QStringLiteral("{z: 1, a: 2, m: 3}"));
    auto& d = *v.dictionary();
    EXPECT_EQ(d.KeyAt(0), QStringLiteral("z"));
    EXPECT_EQ(d.KeyAt(2), QStringLiteral("m"));
    EXPECT_FALSE(d.Exists(QStringLiteral("Z")));
    EXPECT_TRUE(d.Item(QStringLiteral("missing")).isEmpty());
    EXPECT_EQ(d.Count(), 4);
    EXPECT_EQ(d.KeyAt(3), QStringLiteral("missing"));
    EXPECT_FALSE(d.Add(QStringLiteral("a"), Value(true)));
}

// 500 distinct keys plus a repeated k7 give 500 members and exactly one duplicate-key line. Find
// must still reach the last key added.
TEST(JsonRead, LargeDictionaryFindsEveryKey)
{
    QString text = QStringLiteral("{");
    for (int i = 0; i < 500; ++i) text += QStringLiteral("k%1: %1, ").arg(i);
    text += QStringLiteral("k7: 0}");
    const Value v = jsonscript::JSON::ParseJson(text);
    EXPECT_EQ(v.dictionary()->Count(), 500);
    EXPECT_EQ(jsonscript::JSON::ParserErrorText(), QStringLiteral("%1: k7\r\n").arg(QString::fromUtf8(kDup)));
    EXPECT_EQ(v.dictionary()->Find(QStringLiteral("k499"))->number().toString(), QStringLiteral("499"));
}

TEST(JsonRead, NestingUpToTheLimitReads)
{
    const int n = jsonscript::JSON::kMaxDepth;
    const Value v = jsonscript::JSON::ParseJson(QString(n, u'[') + QString(n, u']'));
    EXPECT_EQ(jsonscript::JSON::ParserErrorText(), QString());
    EXPECT_TRUE(v.isList());
}

// Each run opens 200,000 containers and closes none. Reading stops at the depth limit with one
// fault line, and the top value keeps its kind. In the last check the quoted tail is 20 brackets
// starting at position 513, which holds only when kMaxDepth is 512. So the reported position is
// the first bracket past the limit.
TEST(JsonRead, NestingPastTheLimitIsOneFaultNotACrash)
{
    for (const char16_t open : {u'[', u'{'}) {
        QString text;
        for (int i = 0; i < 200000; ++i) text += open == u'[' ? QStringLiteral("[") : QStringLiteral("{a:");
        const Value v = jsonscript::JSON::ParseJson(text);
        const QString errors = jsonscript::JSON::ParserErrorText();
        EXPECT_TRUE(errors.startsWith(QStringLiteral("Nesting too deep at position ")))
            << errors.left(80).toStdString();
        EXPECT_EQ(errors.count(QStringLiteral("\r\n")), 1);
        EXPECT_EQ(v.kind(), open == u'[' ? Value::Kind::List : Value::Kind::Dictionary);
    }
    jsonscript::JSON::ParseJson(QString(jsonscript::JSON::kMaxDepth + 20, u'['));
    EXPECT_EQ(jsonscript::JSON::ParserErrorText(), QStringLiteral("Nesting too deep at position 513 : ") +
                                                       QString(20, u'[') + QStringLiteral("\r\n"));
}

TEST(JsonRead, ManyFaultsQuotingTheRestOfALongTextStayBounded)
{
    // Every bad truth value quotes the rest of the text; recorded in full, 100,000 of them would
    // need tens of gigabytes.
    QString text = QStringLiteral("{");
    for (int i = 0; i < 100000; ++i) text += QStringLiteral("k%1: t, ").arg(i);
    text += u'}';
    // The bounds checked let the recorded text pass kMaxErrorText by no more than one line quoting
    // the whole text plus 100 characters. Position 6 is the first "t", just after "{k0: ".
    const jsonscript::ParseResult r = jsonscript::Parse(text);
    // The last bad value leaves "t, }" to be read as one more key.
    EXPECT_EQ(r.value.dictionary()->Count(), 100001) << "reading goes on after the last recorded line";
    EXPECT_TRUE(r.errors.startsWith(QStringLiteral("Invalid Boolean at position 6 : t, k1: t, ")));
    EXPECT_GE(r.errors.size(), jsonscript::JSON::kMaxErrorText);
    EXPECT_LE(r.errors.size(), jsonscript::JSON::kMaxErrorText + text.size() + 100);
    EXPECT_TRUE(r.errors.endsWith(QStringLiteral("\r\n")));
}

TEST(JsonRead, ReadersMoveTheOneBasedPosition)
{
    // Positions are 1-based, and each reader leaves pos on the first character it did not use.
    // SkipBlanks passes two blanks and the comment, stopping at 11, the opening quote. ReadString
    // reads through the closing quote at 18, turns the \n escape into a line break and leaves 19.
    // ReadBoolean, starting at the "t" at 22, ends at 26, one past the text.
    int pos = 1;
    const QString text = QStringLiteral("  /* c */ 'ab\\ncd' , true");
    jsonscript::JSON::SkipBlanks(text, pos);
    EXPECT_EQ(pos, 11);
    EXPECT_EQ(jsonscript::JSON::ReadString(text, pos), QStringLiteral("ab\ncd"));
    EXPECT_EQ(pos, 19);
    pos = 22;
    EXPECT_TRUE(jsonscript::JSON::ReadBoolean(text, pos));
    EXPECT_EQ(pos, 26);

    pos = 1;
    // "12" with nothing after it reads as the empty value, with pos at 3. With a comma after it,
    // the same digits give the number 12.
    EXPECT_TRUE(jsonscript::JSON::ReadNumber(QStringLiteral("12"), pos).isEmpty())
        << "a number at the very end";
    EXPECT_EQ(pos, 3);
    pos = 1;
    EXPECT_EQ(jsonscript::JSON::ReadNumber(QStringLiteral("12,"), pos).number().toString(),
              QStringLiteral("12"));
    pos = 1;
    // ReadKey drops the blank inside the quotes and stops at 9, just past the colon.
    EXPECT_EQ(jsonscript::JSON::ReadKey(QStringLiteral(" 'k y' : 1"), pos), QStringLiteral("ky"));
    EXPECT_EQ(pos, 9);
}

TEST(JsonRead, WrittenBackReadsTheSame)
{
    // Each text is parsed, written back and parsed again, with no faults from either parse and
    // DeepEqual holding between them. The texts cover control and surrogate escapes, escaped
    // backslashes, quotes, comment-like and parenthesis text inside strings, a colon in a key and
    // the empty key.
    const char* const texts[] = {
        "{a: [1, 2.50, -0.001, 79228162514264337593543950335], 'b c': {d: null, e: true, f: false}}",
        "['\\u0001\\u001f\\ud83d\\ude00 \\\\ \\' \" /* not a comment */ ()', {}]",
        "[{\"k:1\": '', \"x\\\\y\": [[], {}]}]",
        "{'': 1}",
    };
    for (const char* t : texts) {
        const jsonscript::ParseResult first = jsonscript::Parse(QString::fromUtf8(t));
        ASSERT_EQ(first.errors, QString()) << t;
        const QString written = jsonscript::WriteJson(first.value);
        const jsonscript::ParseResult second = jsonscript::Parse(written);
        EXPECT_EQ(second.errors, QString()) << written.toStdString();
        EXPECT_TRUE(jsonscript::DeepEqual(first.value, second.value)) << written.toStdString();
    }
}

}  // namespace
