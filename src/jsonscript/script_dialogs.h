#pragma once
// What a script asks of the user: message boxes (its "alert" command and the parser-fault box)
// and input boxes (its "input" command). The program's dialogs implement this; tests script it.

#include <functional>
#include <memory>

#include <QString>

namespace jsonscript {

class ScriptDialogs {
public:
    virtual ~ScriptDialogs() = default;
    // A modal box with VB's style bits (platform/message_box.h); returns the answer code.
    virtual int MessageBox(const QString& prompt, int style, const QString& title) = 0;
    // A modal input box; the text entered, or an empty text when cancelled.
    virtual QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) = 0;
};

// Boxes go through the program's one message-box function, so whoever answers there (the Qt
// box, a test script, the unattended answerer) answers the script too. Input boxes go to the
// handler given, and without one they are answered at once with their default text, as the
// unattended run must never wait for a user.
class PlatformScriptDialogs : public ScriptDialogs {
public:
    using InputHandler =
        std::function<QString(const QString& prompt, const QString& title, const QString& def)>;
    PlatformScriptDialogs() = default;
    explicit PlatformScriptDialogs(InputHandler input) : input_(std::move(input)) {}

    int MessageBox(const QString& prompt, int style, const QString& title) override;
    QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) override;

private:
    InputHandler input_;
};

}  // namespace jsonscript
