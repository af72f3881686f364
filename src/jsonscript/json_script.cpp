/*
 * Runs a script given as JSON and returns the text it produces. Eval parses the script, shows any
 * parser fault in a dialog, and walks the top-level list, sending objects to ExecCommand.
 * ExecCommand turns plain values into text and hands each dictionary to runCommands. runCommands
 * matches each key, ignoring case, to alert, input, switch, set, get, if or return, and reads
 * their fields through ExecCommand again, so a field may hold nested commands; any other key
 * becomes a "<%NAME(args)%>" placeholder. The variables and the nesting counter belong to the
 * instance and last across calls.
 */
#include "jsonscript/json_script.h"

#include "jsonscript/json.h"
#include "jsonscript/script_error.h"
#include "jsonscript/string_builder.h"
#include "platform/runtime/message_box.h"

namespace jsonscript {

using jsonscript::Dictionary;
using jsonscript::Raise;
using jsonscript::Value;

namespace {

// Restores the counter on every way out of a call, errors included, so that an instance never
// stays "Nesting level exceeded" after a run that raised.
class NestingGuard {
public:
    explicit NestingGuard(qint32& level) : level_(level) { ++level_; }
    ~NestingGuard() { --level_; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

private:
    qint32& level_;
};

// A field of a command object. A dictionary keeps a field it is asked for and lacks (with the
// empty value); a list has no named fields.
Value Field(const Value& command, const QString& name)
{
    if (command.isDictionary()) return command.dictionary()->Item(name);
    return Value();
}

// The text of a value taken directly, not run: numbers in their one text form; null and objects,
// which have no text here, as an empty text.
QString TextOf(const Value& v)
{
    switch (v.kind()) {
        case Value::Kind::Text:
            return v.text();
        case Value::Kind::Number:
            return v.number().toString();
        case Value::Kind::Boolean:
            return v.boolean() ? QStringLiteral("True") : QStringLiteral("False");
        default:
            return QString();
    }
}

// Used by "if" on the run texts of value1 and value2. Only "eq" ignores case, and an unknown type
// gives false, so "if" then runs its "false" field. Example: for "B" and "a", eq is false and lt
// is true, since 'B' (0x42) comes before 'a' (0x61).
bool Compare(const QString& type, const QString& a, const QString& b)
{
    if (type == u"eq") return a.toLower() == b.toLower();
    // Texts by character codes, so "10" is less than "9".
    const int c = QString::compare(a, b, Qt::CaseSensitive);
    if (type == u"gt") return c > 0;
    if (type == u"lt") return c < 0;
    if (type == u"gte") return c >= 0;
    if (type == u"lte") return c <= 0;
    return false;
}

}  // namespace

// A null dialogs object falls back to the platform dialogs, so dialogs_ is never null.
cJSONScript::cJSONScript(std::shared_ptr<jsonscript::ScriptDialogs> dialogs)
    : dialogs_(dialogs ? std::move(dialogs) : std::make_shared<jsonscript::PlatformScriptDialogs>())
{
}

// Created on first use. It keeps the values of set across Eval calls on the same instance.
Dictionary& cJSONScript::variables()
{
    if (!variables_) variables_ = std::make_unique<Dictionary>();
    return *variables_;
}

QString cJSONScript::Eval(const QString& sJSON)
{
    const Value script = JSON::ParseJson(sJSON);
    const QString errors = JSON::ParserErrorText();
    // Any fault line stops the run, even when a value was read. An empty value means the text
    // started with neither '{' nor '['.
    if (!errors.isEmpty() || script.isEmpty()) {
        dialogs_->MessageBox(errors, vb::vbOKOnly | vb::vbExclamation, QStringLiteral("Parser Error"));
        return QString();
    }
    // A dictionary holds no items by position, so a top-level object runs nothing.
    if (!script.isList()) return QString();

    cStringBuilder out;
    const jsonscript::List& items = *script.list();
    const qsizetype count = items.Count();
    // Items are counted from 1 to Count here.
    for (qsizetype i = 1; i <= count; ++i) {
        const Value& item = items.Item(i);
        if (item.isNull()) {
            out.Append(QStringLiteral("null"));
        } else if (item.isText()) {
            out.Append(item.text());
        } else if (item.isNumber() || item.isBoolean()) {
            // A bare number or truth value at the top raises Object required, while the same
            // values inside commands are turned into text by ExecCommand.
            Raise(jsonscript::kErrObjectRequired);
        } else {
            // Objects, lists and the empty value all run as commands.
            out.Append(ExecCommand(item));
        }
    }
    return out.toString();
}

QString cJSONScript::ExecCommand(const Value& obj)
{
    // Checked before the guard, so a refused call leaves the counter unchanged. The error text
    // then becomes part of the output instead of a raise.
    if (nesting_ >= kMaxNesting) return kNestingError;
    const NestingGuard guard(nesting_);

    switch (obj.kind()) {
        case Value::Kind::Null:
            return QStringLiteral("null");
        case Value::Kind::Text:
            return obj.text();
        case Value::Kind::Boolean:
            return obj.boolean() ? QStringLiteral("true") : QStringLiteral("false");
        case Value::Kind::Number:
            return obj.number().toString();
        case Value::Kind::Empty:
            return QString();
        case Value::Kind::Dictionary:
            return runCommands(obj.dictionary());
        case Value::Kind::List: {
            cStringBuilder out;
            // Elements run in order; the list may not change meanwhile, but hold it all the same.
            const std::shared_ptr<jsonscript::List> list = obj.list();
            for (const Value& item : list->items()) out.Append(ExecCommand(item));
            return out.toString();
        }
    }
    return QString();
}

// Runs the keys in the dictionary's order and joins their output; alert and set add nothing. A
// value that is neither text nor an object raises Object required, and every command except return
// also needs an object.
QString cJSONScript::runCommands(const std::shared_ptr<Dictionary>& commands)
{
    cStringBuilder out;
    const qsizetype count = commands->Count();
    for (qsizetype i = 0; i < count; ++i) {
        const QString key = commands->KeyAt(i);
        const Value value = commands->ValueAt(i);
        if (!value.isText() && !value.isObject()) Raise(jsonscript::kErrObjectRequired);
        const QString name = key.toLower();
        const auto needObject = [&value] {
            if (!value.isObject()) Raise(jsonscript::kErrObjectRequired);
        };
        // A field is run, not just read: a text stays itself, and a nested command object produces
        // its output.
        const auto run = [&](const QString& field) { return ExecCommand(Field(value, field)); };

        if (name == u"alert") {
            needObject();
            const QString message = run(QStringLiteral("message"));
            const QString title = run(QStringLiteral("title"));
            dialogs_->MessageBox(message, vb::vbOKOnly | vb::vbInformation, title);
        } else if (name == u"input") {
            needObject();
            const QString prompt = run(QStringLiteral("prompt"));
            const QString title = run(QStringLiteral("title"));
            const QString def = run(QStringLiteral("default"));
            out.Append(dialogs_->InputBox(prompt, title, def));
        } else if (name == u"switch") {
            needObject();
            // The default is run first, before any entry is checked, so its dialogs or sets take
            // effect even when a case matches.
            QString result = run(QStringLiteral("default"));
            const QString wanted = run(QStringLiteral("case")).toLower();
            const Value entries = Field(value, QStringLiteral("items"));
            if (!entries.isList()) Raise(jsonscript::kErrObjectRequired);
            for (const Value& entry : entries.list()->items()) {
                if (!entry.isDictionary()) continue;
                const Value entryCase = Field(entry, QStringLiteral("case"));
                // Entry cases are taken as text without being run, then compared, ignoring case,
                // with the run case. Example: a case of true gives "True", lowered to "true",
                // which matches a run case of true; 2.50 and 2.5 both give "2.5".
                if (!entryCase.isNull() && TextOf(entryCase).toLower() == wanted) {
                    result = ExecCommand(Field(entry, QStringLiteral("return")));
                    break;
                }
            }
            out.Append(result);
        } else if (name == u"set") {
            needObject();
            const QString variable = TextOf(Field(value, QStringLiteral("name")));
            // The name is taken as text, not run. The value is stored as its run text, so the
            // variable holds text.
            variables().Set(variable, run(QStringLiteral("value")));
        } else if (name == u"get") {
            needObject();
            const QString variable = TextOf(Field(value, QStringLiteral("name")));
            QString v = ExecCommand(variables().Item(variable));
            // A variable that was never set and one set to an empty text both fall back to the
            // default, which is run only in that case.
            if (v.isEmpty()) v = run(QStringLiteral("default"));
            out.Append(v);
        } else if (name == u"if") {
            needObject();
            const QString a = run(QStringLiteral("value1"));
            const QString b = run(QStringLiteral("value2"));
            const QString type = TextOf(Field(value, QStringLiteral("type"))).toLower();
            // Only the chosen branch runs; the commands in the other field have no effect.
            out.Append(run(Compare(type, a, b) ? QStringLiteral("true") : QStringLiteral("false")));
        } else if (name == u"return") {
            // The object's output is the returned text alone, whatever its other keys hold.
            if (!value.isText()) Raise(jsonscript::kErrTypeMismatch);
            // Leaves at once. Output from earlier keys is dropped, though their dialogs and sets
            // have already happened, and later keys never run.
            return value.text();
        } else {
            // Builds the placeholder for an unknown command: the upper-cased name and the field
            // texts joined by commas, with nested objects giving empty texts. Example:
            // {"now":{"a":1,"b":"x"}} gives "<%NOW(1,x)%>".
            QString arguments;
            if (value.isDictionary()) {
                const Dictionary& fields = *value.dictionary();
                for (qsizetype k = 0; k < fields.Count(); ++k) {
                    if (k > 0) arguments.append(u',');
                    arguments.append(TextOf(fields.ValueAt(k)));
                }
            } else if (value.isText()) {
                arguments = value.text();
            }
            out.Append(QStringLiteral("<%") + name.toUpper() + u'(' + arguments + QStringLiteral(")%>"));
        }
    }
    return out.toString();
}

}  // namespace jsonscript
