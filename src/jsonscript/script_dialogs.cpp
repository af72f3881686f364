/*
 * Sends message boxes to the program's message-box function and input boxes to the stored handler,
 * answering with the default text when there is no handler.
 */
#include "jsonscript/script_dialogs.h"

#include "platform/runtime/message_box.h"

namespace jsonscript {

int PlatformScriptDialogs::MessageBox(const QString& prompt, int style, const QString& title)
{
    return platform::MsgBox(prompt, style, title);
}

QString PlatformScriptDialogs::InputBox(const QString& prompt, const QString& title,
                                        const QString& defaultText)
{
    return input_ ? input_(prompt, title, defaultText) : defaultText;
}

}  // namespace jsonscript
