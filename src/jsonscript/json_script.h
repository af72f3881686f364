#pragma once
// cJSONScript: runs small command scripts written in JSON and returns the text they produce. A
// script is a list: its texts are copied to the output and its objects are commands (alert,
// input, switch, set, get, if, return); any other command name becomes a placeholder
// "<%NAME(arguments)%>" in the output. Placeholders are only text: nothing here runs them, and a
// consumer of the output must not hand them to a shell either.
//
// Errors that end a run (a command whose value is no object, a "return" of an object, ...) are
// raised as jsonscript::ScriptError to the caller of Eval; the output gathered so far is lost.

#include <memory>

#include <QString>

#include "jsonscript/json_value.h"
#include "jsonscript/script_dialogs.h"

namespace jsonscript {

class cJSONScript {
public:
    // Calls of ExecCommand that may be in progress; one more answers kNestingError.
    static constexpr qint32 kMaxNesting = 41;
    static inline const QString kNestingError = QStringLiteral("ERROR: Nesting level exceeded.");

    // Without dialogs the script's boxes go through the program's message-box function.
    explicit cJSONScript(std::shared_ptr<jsonscript::ScriptDialogs> dialogs = nullptr);

    // Reads and runs a script. A script with reading faults runs nothing: the box "Parser Error"
    // shows the faults and the output is empty.
    QString Eval(const QString& sJSON);
    // Runs one value and returns its output.
    QString ExecCommand(const jsonscript::Value& obj);

    // Calls of ExecCommand in progress (0 between runs, also after a run that raised).
    qint32 NestingLevel() const { return nesting_; }

private:
    QString runCommands(const std::shared_ptr<jsonscript::Dictionary>& commands);
    jsonscript::Dictionary& variables();

    std::shared_ptr<jsonscript::ScriptDialogs> dialogs_;
    // Created by the first "set" or "get"; kept for the life of the instance.
    std::unique_ptr<jsonscript::Dictionary> variables_;
    qint32 nesting_ = 0;
};

}  // namespace jsonscript
