/*
 * Tests cJSONScript, which evaluates a script as one list. Its texts are joined, and each object
 * runs as a command: set and get variables, switch, if, return, alert or input. Any other key
 * becomes a <%KEY(args)%> placeholder. RecordingDialogs replaces the dialogs so that every box and
 * input request is recorded and inputs are answered from a queue, while other tests send boxes
 * through test_support's ScriptBoxes or an unattended answerer. A parse fault shows one "Parser
 * Error" box and returns null text, and a script fault throws ScriptError with a number. After
 * each run the nesting level must be back to 0, and variables last as long as their instance.
 */
#include <deque>

#include <gtest/gtest.h>

#include "jsonscript/json.h"
#include "jsonscript/json_script.h"
#include "jsonscript/script_error.h"
#include "support/qstring_printer.h"
#include "support/test_support.h"

using namespace jsonscript;

using jsonscript::Value;

namespace {

// Records every box and input request of a script and answers inputs from a queue
// (nullopt = the user cancelled).
class RecordingDialogs : public jsonscript::ScriptDialogs {
public:
    // One recorded request: style is filled only for boxes and defaultText only for inputs, so the
    // tests compare only the fields that kind sets.
    struct Call {
        QString kind;  // "box" or "input"
        QString prompt;
        QString title;
        int style = 0;
        QString defaultText;
    };

    // Records the box and answers vbOK at once, so alerts never wait for a user.
    int MessageBox(const QString& prompt, int style, const QString& title) override
    {
        calls.push_back({QStringLiteral("box"), prompt, title, style, {}});
        return vb::vbOK;
    }
    QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) override
    {
        calls.push_back({QStringLiteral("input"), prompt, title, 0, defaultText});
        // With no queued answer the input returns its default, as if the user accepted it
        // unchanged.
        if (answers.empty()) return defaultText;
        const std::optional<QString> a = answers.front();
        answers.pop_front();
        // A queued nullopt stands for Cancel and becomes a null QString, so a cancelled input adds
        // nothing to the script's output.
        return a.value_or(QString());
    }

    std::vector<Call> calls;
    // Consumed from the front, one entry per InputBox call.
    std::deque<std::optional<QString>> answers;
};

// name becomes the generated test name; output is the exact text Eval must return.
struct ScriptCase {
    const char* name;
    const char* script;
    const char* output;
};

class ScriptRun : public ::testing::TestWithParam<ScriptCase> {};

// Every case must give its output without asking any dialog and must leave the nesting level at 0.
TEST_P(ScriptRun, GivesItsOutput)
{
    auto dialogs = std::make_shared<RecordingDialogs>();
    cJSONScript script(dialogs);
    EXPECT_EQ(script.Eval(QString::fromUtf8(GetParam().script)), QString::fromUtf8(GetParam().output));
    EXPECT_TRUE(dialogs->calls.empty());
    EXPECT_EQ(script.NestingLevel(), 0);
}

// Worked cases: 2.50 prints as "2.5"; '10' gt '9' is false because texts compare by character, and
// '1' sorts before '9'. 'a' lte 'B' is false because 'a' is code 97 and 'B' is 66, so ordering
// keeps case while EQ ignores it. A placeholder upper-cases its key and joins an object's values
// with commas: 1.50 gives "1.5", a get command and null give empty text, and true gives "True". A
// list value gives empty arguments, and keys keep the order they were written in.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptRun,
    ::testing::Values(
        ScriptCase{"EmptyArray", "[]", ""}, ScriptCase{"TextsJoined", "['Hola, ', \"mundo\"]", "Hola, mundo"},
        ScriptCase{"NullItem", "['a', null, 'b']", "anullb"},
        ScriptCase{"NestedValues", "[[true, false, null, 2.50, -0.5, 'x', []]]", "truefalsenull2.5-0.5x"},
        ScriptCase{"TopObjectRunsNothing", "{alert: {message: 'x'}}", ""},
        // Variables.
        ScriptCase{"SetThenGet", "[{set: {name: 'x', value: 'Ana'}}, {get: {name: 'x', default: 'd'}}]",
                   "Ana"},
        ScriptCase{"GetUnsetGivesDefault", "[{get: {name: 'nobody', default: 'world'}}]", "world"},
        ScriptCase{"VariableNamesAreExact",
                   "[{set: {name: 'X', value: 'up'}}, {get: {name: 'x', default: 'low'}}]", "low"},
        ScriptCase{"SetReplaces",
                   "[{set: {name: 'v', value: '1'}}, {set: {name: 'v', value: '2'}}, {get: {name: 'v'}}]",
                   "2"},
        ScriptCase{
            "ValueIsRun",
            "[{set: {name: 'v', value: [{get: {name: 'w', default: 'in'}}, 'ner']}}, {get: {name: 'v'}}]",
            "inner"},
        ScriptCase{"GetWithoutDefault", "[{get: {name: 'none'}}, '.']", "."},
        // Switch.
        ScriptCase{"SwitchMatchesInLowerCase",
                   "[{switch: {default: 'none', case: 'ABC', items: [{case: 'x', return: 'no'}, {case: "
                   "'abc', return: 'found'}]}}]",
                   "found"},
        ScriptCase{"SwitchFallsToDefault",
                   "[{switch: {default: 'none', case: 'zzz', items: [{case: 'abc', return: 'found'}]}}]",
                   "none"},
        ScriptCase{
            "SwitchFirstMatchWins",
            "[{switch: {case: 'a', items: [{case: 'A', return: 'first'}, {case: 'a', return: 'second'}]}}]",
            "first"},
        ScriptCase{"SwitchCaseIsRun",
                   "[{set: {name: 'k', value: 'Two'}}, {switch: {default: '?', case: {get: {name: 'k'}}, "
                   "items: [{case: 'two', return: {get: {name: 'k'}}}]}}]",
                   "Two"},
        ScriptCase{"SwitchNumberCase", "[{switch: {case: '2.5', items: [{case: 2.50, return: 'n'}]}}]", "n"},
        // If.
        ScriptCase{"IfEqIgnoresCase",
                   "[{if: {value1: 'Yes', value2: 'yes', type: 'EQ', true: 'T', false: 'F'}}]", "T"},
        ScriptCase{"IfGtComparesTexts",
                   "[{if: {value1: '10', value2: '9', type: 'gt', true: 'T', false: 'F'}}]", "F"},
        ScriptCase{"IfLt", "[{if: {value1: '10', value2: '9', type: 'lt', true: 'T', false: 'F'}}]", "T"},
        ScriptCase{"IfGteEqual", "[{if: {value1: 'b', value2: 'b', type: 'gte', true: 'T', false: 'F'}}]",
                   "T"},
        ScriptCase{"IfLteByCodes", "[{if: {value1: 'a', value2: 'B', type: 'lte', true: 'T', false: 'F'}}]",
                   "F"},
        ScriptCase{"IfUnknownType", "[{if: {value1: 'a', value2: 'a', type: 'is', true: 'T', false: 'F'}}]",
                   "F"},
        ScriptCase{"IfMissingBranch", "[{if: {value1: 'a', value2: 'b', type: 'eq', true: 'T'}}, '.']", "."},
        // Return.
        ScriptCase{"ReturnText", "[{return: 'x', other: 'y'}]", "x"},
        ScriptCase{"ReturnAfterOtherKeys", "[{Mail: 'a', RETURN: 'x'}, '!']", "x!"},
        // Placeholders stay text: nothing runs them.
        ScriptCase{"PlaceholderFromObject", "[{Mail: {to: 'ana@example.com', subject: 'Saldo'}}]",
                   "<%MAIL(ana@example.com,Saldo)%>"},
        ScriptCase{"PlaceholderFromText", "[{Shell: 'rm -rf /'}]", "<%SHELL(rm -rf /)%>"},
        ScriptCase{"PlaceholderFromList", "[{cmd: ['a']}]", "<%CMD()%>"},
        ScriptCase{"PlaceholderArgumentsTakenDirectly",
                   "[{f: {a: 1.50, b: {get: {name: 'z'}}, c: null, d: true}}]", "<%F(1.5,,,True)%>"},
        ScriptCase{"KeysInOrder", "['<', {b: 'x', a: 'y'}, '>']", "<<%B(x)%><%A(y)%>>"}),
    [](const auto& p) { return std::string(p.param.name); });

// A parse fault returns null text and shows exactly one OK-only exclamation box, titled "Parser
// Error", that lists every recorded fault; each entry except the bare "Invalid JSON" ends in CR
// LF.
TEST(JsonScript, ParseFaultsShowTheBoxAndRunNothing)
{
    struct Case {
        const char* script;
        const char* errors;
    } cases[] = {
        {"just text", "Invalid JSON"},
        {"", "Invalid JSON"},
        {"[{alert: {message: 'x'}}, 'a'", "Missing ']': {message: 'x'}}, 'a'\r\n"},
        // The bad literal is recorded; the rest of the text then reads as one key.
        {"[{set: {name: 'v', value: tru}}]",
         "Invalid Boolean at position 27 : tru}}]\r\nMissing '}': : 'v', value: tru}}]\r\n"
         "Missing '}': : 'v', value: tru}}]\r\nMissing ']': : 'v', value: tru}}]\r\n"},
    };
    for (const Case& c : cases) {
        // A fresh instance and recorder per case, so each case is checked for exactly one box.
        auto dialogs = std::make_shared<RecordingDialogs>();
        cJSONScript script(dialogs);
        EXPECT_EQ(script.Eval(QString::fromUtf8(c.script)), QString()) << c.script;
        ASSERT_EQ(dialogs->calls.size(), 1u) << c.script;
        EXPECT_EQ(dialogs->calls[0].kind, QStringLiteral("box"));
        EXPECT_EQ(dialogs->calls[0].prompt, QString::fromUtf8(c.errors));
        EXPECT_EQ(dialogs->calls[0].title, QStringLiteral("Parser Error"));
        EXPECT_EQ(dialogs->calls[0].style, vb::vbOKOnly | vb::vbExclamation);
    }
}

TEST(JsonScript, AlertAndInputAskTheDialogs)
{
    auto dialogs = std::make_shared<RecordingDialogs>();
    // The first input receives "Ana" and the second is cancelled.
    dialogs->answers = {QStringLiteral("Ana"), std::nullopt};
    cJSONScript script(dialogs);
    const QString out = script.Eval(
        QStringLiteral("[{alert: {message: ['Hola ', {get: {name: 'n', default: 'vos'}}], title: 'Aviso'}},"
                       " {input: {prompt: 'Nombre?', title: 'Datos', default: 'Bob'}}, '|',"
                       " {input: {prompt: 'Otro?'}}, '|', {alert: {}}]"));
    // "Ana||": alerts add no text, the first input gives "Ana", and the cancelled input and the
    // empty alert add nothing.
    EXPECT_EQ(out, QStringLiteral("Ana||"));
    ASSERT_EQ(dialogs->calls.size(), 4u);
    EXPECT_EQ(dialogs->calls[0].kind, QStringLiteral("box"));
    EXPECT_EQ(dialogs->calls[0].prompt, QStringLiteral("Hola vos"));
    EXPECT_EQ(dialogs->calls[0].title, QStringLiteral("Aviso"));
    EXPECT_EQ(dialogs->calls[0].style, vb::vbOKOnly | vb::vbInformation);
    EXPECT_EQ(dialogs->calls[1].kind, QStringLiteral("input"));
    EXPECT_EQ(dialogs->calls[1].prompt, QStringLiteral("Nombre?"));
    EXPECT_EQ(dialogs->calls[1].title, QStringLiteral("Datos"));
    EXPECT_EQ(dialogs->calls[1].defaultText, QStringLiteral("Bob"));
    // An input with no default passes a null text to InputBox.
    EXPECT_EQ(dialogs->calls[2].defaultText, QString());
    // calls[3] is the box of the empty alert: it is still shown, with an empty prompt.
    EXPECT_EQ(dialogs->calls[3].prompt, QString());
}

// With no dialogs given, alerts and the parse-fault box go to the program's message-box function
// captured by ScriptBoxes, and an input returns its default without waiting.
TEST(JsonScript, WithoutDialogsBoxesGoThroughTheProgramsMessageBoxAndInputsNeverWait)
{
    auto boxes = testing_support::ScriptBoxes();
    cJSONScript script;
    EXPECT_EQ(script.Eval(QStringLiteral(
                  "[{alert: {message: 'm', title: 't'}}, {input: {prompt: 'p', default: 'd'}}]")),
              QStringLiteral("d"));
    EXPECT_EQ(script.Eval(QStringLiteral("nope")), QString());
    // Two boxes in total: the alert from the first Eval and the parse fault from "nope". The input
    // asks nothing.
    ASSERT_EQ(boxes->asked().size(), 2u);
    EXPECT_EQ(boxes->asked()[0].prompt, QStringLiteral("m"));
    EXPECT_EQ(boxes->asked()[0].title, QStringLiteral("t"));
    EXPECT_EQ(boxes->asked()[0].icon(), vb::vbInformation);
    EXPECT_EQ(boxes->asked()[1].title, QStringLiteral("Parser Error"));
    EXPECT_EQ(boxes->asked()[1].icon(), vb::vbExclamation);
}

TEST(JsonScript, UnattendedRunAnswersWithoutWaitingAndLogsTheBoxes)
{
    // Provides the folder in which the unattended run writes KQERR.LOG.
    testing_support::ProgramFolderScope folder;
    auto unattended = std::make_shared<platform::UnattendedAnswerer>();
    platform::SetMessageBoxAnswerer(unattended);
    cJSONScript script;
    EXPECT_EQ(script.Eval(QStringLiteral("[{alert: {message: 'Saldo enviado', title: 'Aviso'}}, "
                                         "{input: {prompt: 'Cuenta?', default: '0001'}}]")),
              QStringLiteral("0001"));
    EXPECT_EQ(script.Eval(QStringLiteral("[1,")), QString());
    // The alert does not count as a failure; only the "Parser Error" box from "[1," does, giving
    // the count of 1.
    EXPECT_EQ(unattended->failures(), 1) << "the parser-fault box counts as a failure of the run";
    const QString log =
        QString::fromUtf8(testing_support::ReadFile(folder.file(QStringLiteral("KQERR.LOG"))));
    EXPECT_TRUE(log.contains(QStringLiteral("Saldo enviado"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Parser Error"))) << log.toStdString();
    testing_support::ScriptBoxes();
}

// Variables belong to one instance: they survive between its Eval calls, and another instance
// starts without them.
TEST(JsonScript, VariablesLiveAsLongAsTheInstance)
{
    cJSONScript script(std::make_shared<RecordingDialogs>());
    EXPECT_EQ(script.Eval(QStringLiteral("[{set: {name: 'who', value: 'Ana'}}]")), QString());
    EXPECT_EQ(script.Eval(QStringLiteral("[{get: {name: 'who', default: '-'}}]")), QStringLiteral("Ana"));
    cJSONScript other(std::make_shared<RecordingDialogs>());
    EXPECT_EQ(other.Eval(QStringLiteral("[{get: {name: 'who', default: '-'}}]")), QStringLiteral("-"));
}

// Wraps a quoted text in the given number of lists and parses it. For example, Nested(2, "x")
// parses "[['x']]".
Value Nested(int lists, const QString& inner)
{
    QString text = QString(lists, u'[') + u'\'' + inner + u'\'' + QString(lists, u']');
    return jsonscript::JSON::ParseJson(text);
}

TEST(JsonScript, TheFortySecondNestedCallAnswersTheNestingError)
{
    cJSONScript script(std::make_shared<RecordingDialogs>());
    // The outer list is call 1; 40 more lists inside it bring the text to call 42.
    EXPECT_EQ(script.ExecCommand(Nested(41, QStringLiteral("x"))), cJSONScript::kNestingError);
    EXPECT_EQ(script.ExecCommand(Nested(40, QStringLiteral("x"))), QStringLiteral("x"));
    EXPECT_EQ(script.NestingLevel(), 0);
    // Only the value too deep is replaced; the enclosing levels go on.
    const Value v =
        jsonscript::JSON::ParseJson(QString(41, u'[') + QStringLiteral("'x'], 'y'") + QString(40, u']'));
    // 'x' sits inside 41 lists and is call 42, so it alone becomes kNestingError. 'y' is in the
    // 40th list, is call 41, and still prints.
    EXPECT_EQ(script.ExecCommand(v), cJSONScript::kNestingError + QStringLiteral("y"));
    // Through Eval, the top list is no call of its own.
    EXPECT_EQ(script.Eval(QString(42, u'[') + QStringLiteral("'x'") + QString(42, u']')),
              cJSONScript::kNestingError);
    EXPECT_EQ(script.Eval(QString(41, u'[') + QStringLiteral("'x'") + QString(41, u']')),
              QStringLiteral("x"));
}

TEST(JsonScript, NumberListElementUsesAPoint)
{
    cJSONScript script(std::make_shared<RecordingDialogs>());
    // A number list element prints with a point and no trailing zeros: 2.50 gives "2.5".
    EXPECT_EQ(script.ExecCommand(jsonscript::JSON::ParseJson(QStringLiteral("[2.50]"))),
              QStringLiteral("2.5"));
    // A default-constructed Value yields empty text rather than throwing.
    EXPECT_EQ(script.ExecCommand(Value()), QString());
}

struct FailCase {
    const char* name;
    const char* script;
    // The number the thrown ScriptError must carry.
    int error;
};

class ScriptFails : public ::testing::TestWithParam<FailCase> {};

// Each failing command is buried 30 lists deep after 'a' and thrown three times, so the nesting
// counter must reset after every throw. The final 38-deep 'ok' would fail against the 42-call
// limit if any leftover levels remained.
TEST_P(ScriptFails, RaisesToTheCallerAndTheInstanceRecovers)
{
    auto dialogs = std::make_shared<RecordingDialogs>();
    cJSONScript script(dialogs);
    // Deep enough that the error leaves many calls behind it.
    const QString deep = QString(30, u'[') + QString::fromUtf8(GetParam().script) + QString(30, u']');
    for (int i = 0; i < 3; ++i) {
        try {
            script.Eval(QStringLiteral("['a', ") + deep + QStringLiteral("]"));
            FAIL() << GetParam().script;
        } catch (const jsonscript::ScriptError& e) {
            EXPECT_EQ(e.number(), GetParam().error);
        }
        EXPECT_EQ(script.NestingLevel(), 0);
    }
    EXPECT_EQ(script.Eval(QString(38, u'[') + QStringLiteral("'ok'") + QString(38, u']')),
              QStringLiteral("ok"));
}

// 424 is raised for a command whose argument has the wrong kind: a number, true, null, or text
// where an object is needed, or items missing or not a list. 13 is raised when return is given an
// object or a list.
INSTANTIATE_TEST_SUITE_P(Scripts, ScriptFails,
                         ::testing::Values(FailCase{"CommandWithNumber", "{x: 5}", 424},
                                           FailCase{"CommandWithTrue", "{x: true}", 424},
                                           FailCase{"CommandWithNull", "{alert: null}", 424},
                                           FailCase{"AlertWithText", "{alert: 'hola'}", 424},
                                           FailCase{"SetWithText", "{set: 'x'}", 424},
                                           FailCase{"ReturnObject", "{return: {a: 'b'}}", 13},
                                           FailCase{"ReturnList", "{return: []}", 13},
                                           FailCase{"ItemsNotAList", "{switch: {case: 'a', items: 'b'}}",
                                                    424},
                                           FailCase{"ItemsMissing", "{switch: {case: 'a'}}", 424}),
                         [](const auto& p) { return std::string(p.param.name); });

// Through Eval, a number or true directly in the top list throws, while inside a nested list
// (NestedValues) the same values print.
TEST(JsonScript, TopLevelNumberOrTruthValueRaises)
{
    cJSONScript script(std::make_shared<RecordingDialogs>());
    for (const char* s : {"['a', 5]", "[true]"}) {
        EXPECT_THROW(script.Eval(QString::fromUtf8(s)), jsonscript::ScriptError) << s;
    }
}

}  // namespace
