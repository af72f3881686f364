/*
 * Routes every message box through one installed answerer; when none is set, the unattended one is
 * created on first use. MsgBox fills in the title and calls CurrentMessageBoxAnswerer. The
 * scripted and unattended answerers both fall back on UnattendedAnswer, and the unattended one
 * turns each box into an error-log line through ReportErrorLine.
 */
#include "platform/runtime/message_box.h"

#include <QDateTime>

#include "platform/runtime/app_info.h"
#include "platform/runtime/error_log.h"

namespace platform {
namespace {
std::shared_ptr<MessageBoxAnswerer>& installed()
{
    static std::shared_ptr<MessageBoxAnswerer> answerer;
    return answerer;
}
}  // namespace

std::vector<int> OfferedAnswers(int style)
{
    // The low three bits hold the buttons, and the icon, default-button and modality bits sit
    // above them, so vbYesNo + vbQuestion (36) still picks case 4. Values 0, 6 and 7 give OK
    // alone.
    switch (style & 7) {
        case vb::vbOKCancel:
            return {vb::vbOK, vb::vbCancel};
        case vb::vbAbortRetryIgnore:
            return {vb::vbAbort, vb::vbRetry, vb::vbIgnore};
        case vb::vbYesNoCancel:
            return {vb::vbYes, vb::vbNo, vb::vbCancel};
        case vb::vbYesNo:
            return {vb::vbYes, vb::vbNo};
        case vb::vbRetryCancel:
            return {vb::vbRetry, vb::vbCancel};
        default:
            return {vb::vbOK};
    }
}

int UnattendedAnswer(int style)
{
    switch (style & 7) {
        case vb::vbAbortRetryIgnore:
            return vb::vbIgnore;
        case vb::vbYesNo:
            return vb::vbNo;
        case vb::vbOKCancel:
        case vb::vbYesNoCancel:
        case vb::vbRetryCancel:
            return vb::vbCancel;
        default:
            return vb::vbOK;
    }
}

int MsgBox(const QString& prompt, int style, const QString& title)
{
    MessageBoxRequest request{prompt, style, title.isEmpty() ? AppTitle() : title};
    return CurrentMessageBoxAnswerer().answer(request);
}

void SetMessageBoxAnswerer(std::shared_ptr<MessageBoxAnswerer> answerer)
{
    installed() = std::move(answerer);
}

MessageBoxAnswerer& CurrentMessageBoxAnswerer()
{
    // This also runs after SetMessageBoxAnswerer(nullptr), which empties the slot.
    if (!installed()) installed() = std::make_shared<UnattendedAnswerer>();
    return *installed();
}

int ScriptedAnswerer::answer(const MessageBoxRequest& request)
{
    asked_.push_back(request);
    // The request is kept even when the queue is empty, so tests can check every box that was
    // asked.
    if (answers_.empty()) return UnattendedAnswer(request.style);
    const int a = answers_.front();
    answers_.pop_front();
    return a;
}

int UnattendedAnswerer::answer(const MessageBoxRequest& request)
{
    const int a = UnattendedAnswer(request.style);
    const int icon = request.icon();
    if (icon == vb::vbCritical || icon == vb::vbExclamation || request.buttons() == vb::vbAbortRetryIgnore)
        ++failures_;
    QString message = request.prompt;
    // "\r\n" is replaced first so that it becomes one space, not two, and the log line stays on
    // one line.
    message.replace(QLatin1String("\r\n"), QLatin1String(" "))
        .replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString line = FormatErrorLogLine(QDateTime::currentDateTime(), request.title, message, a);
    ReportErrorLine(line);
    return a;
}

}  // namespace platform
