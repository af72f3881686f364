#pragma once
// The input box of an interactive run: a modal Qt dialog with the prompt, the title and the
// default text, "Aceptar" and "Cancelar". The unattended run must not use it (it waits for a user).

#include <memory>

#include <QString>

#include "jsonscript/script_dialogs.h"

namespace jsonscript {

// The text entered, or an empty text when the user cancels.
QString ShowInputBox(const QString& prompt, const QString& title, const QString& defaultText);

// The dialogs of an interactive run: boxes through the program's message-box function (the Qt
// box once the interactive answerer is installed) and input boxes through ShowInputBox.
std::shared_ptr<ScriptDialogs> InteractiveScriptDialogs();

}  // namespace jsonscript
