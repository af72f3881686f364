// The JSON reader and the script evaluator on any text. Properties: reading never crashes and its
// error text has the documented shape; a text read without faults, written back and read again,
// gives an equal value, and writing that value gives the same text; a script and its written-back
// form produce the same output (or the same error); the nesting counter is back at 0 after every
// run, whether it ended normally or raised.

#include <memory>

#include "fuzz_support.h"
#include "jsonscript/json.h"
#include "jsonscript/json_script.h"
#include "jsonscript/script_error.h"

using namespace jsonscript;

namespace {

// Answers every box with OK and every input box with its default text, never waiting.
class QuietDialogs : public jsonscript::ScriptDialogs {
public:
    int MessageBox(const QString&, int, const QString&) override { return 1; }
    QString InputBox(const QString&, const QString&, const QString& defaultText) override
    {
        return defaultText;
    }
};

// Output, or "#<error number>" when the run raised.
QString Run(const QString& text)
{
    cJSONScript script(std::make_shared<QuietDialogs>());
    QString out;
    try {
        out = script.Eval(text);
    } catch (const jsonscript::ScriptError& e) {
        out = QStringLiteral("#") + QString::number(e.number());
    }
    fuzz::Check(script.NestingLevel() == 0, "nesting counter restored", fuzz::Visible(text.left(200)));
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::InitEnvironment(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const jsonscript::ParseResult first = jsonscript::Parse(text);

    using Kind = jsonscript::Value::Kind;
    if (first.value.kind() == Kind::Empty) {
        fuzz::Check(first.errors == QStringLiteral("Invalid JSON"), "nothing read means Invalid JSON",
                    fuzz::Visible(first.errors.left(200)));
    } else {
        fuzz::Check(first.value.kind() == Kind::List || first.value.kind() == Kind::Dictionary,
                    "the top value is a dictionary or a list");
        fuzz::Check(first.errors.isEmpty() || first.errors.endsWith(QStringLiteral("\r\n")),
                    "every fault line ends in CR LF", fuzz::Visible(first.errors.right(200)));
    }

    const QString output = Run(text);
    if (!first.errors.isEmpty()) return 0;

    const QString written = jsonscript::WriteJson(first.value);
    const jsonscript::ParseResult second = jsonscript::Parse(written);
    fuzz::Check(
        second.errors.isEmpty(), "written text reads without faults",
        fuzz::Visible(written.left(200)) + QStringLiteral("\n") + fuzz::Visible(second.errors.left(200)));
    fuzz::Check(jsonscript::DeepEqual(first.value, second.value), "written text reads the same value",
                fuzz::Visible(text.left(200)) + QStringLiteral("\n") + fuzz::Visible(written.left(200)));
    fuzz::Check(jsonscript::WriteJson(second.value) == written, "writing is stable",
                fuzz::Visible(written.left(200)));
    fuzz::Check(Run(written) == output, "written script gives the same output",
                fuzz::Visible(text.left(200)) + QStringLiteral("\n") + fuzz::Visible(written.left(200)));
    return 0;
}
