#pragma once
// The one message-box function of the program, with VB's styles and answer codes. Who answers
// is installed at start: the interactive Qt box (platform_widgets), a scripted answerer in tests,
// or the unattended answerer, which never blocks: it writes the box to the error log and to the
// error output and answers with the box's default (Ignore where offered, else OK, No or Cancel).

#include <deque>
#include <memory>
#include <vector>

#include <QString>

namespace vb {
// Buttons
constexpr int vbOKOnly = 0;
constexpr int vbOKCancel = 1;
constexpr int vbAbortRetryIgnore = 2;
constexpr int vbYesNoCancel = 3;
constexpr int vbYesNo = 4;
constexpr int vbRetryCancel = 5;
// Icons
constexpr int vbCritical = 16;
constexpr int vbQuestion = 32;
constexpr int vbExclamation = 48;
constexpr int vbInformation = 64;
// Default button and modality
constexpr int vbDefaultButton1 = 0;
constexpr int vbDefaultButton2 = 256;
constexpr int vbDefaultButton3 = 512;
constexpr int vbSystemModal = 4096;
// Answers
constexpr int vbOK = 1;
constexpr int vbCancel = 2;
constexpr int vbAbort = 3;
constexpr int vbRetry = 4;
constexpr int vbIgnore = 5;
constexpr int vbYes = 6;
constexpr int vbNo = 7;
}  // namespace vb

namespace platform {

struct MessageBoxRequest {
    QString prompt;
    int style = 0;
    QString title;

    int buttons() const { return style & 7; }
    int icon() const { return style & 0x70; }
};

// The answers a box of this style offers, in button order (vbAbortRetryIgnore -> 3, 4, 5).
std::vector<int> OfferedAnswers(int style);
// The answer an unattended run gives: Ignore where offered, else OK, No or Cancel.
int UnattendedAnswer(int style);

class MessageBoxAnswerer {
public:
    virtual ~MessageBoxAnswerer() = default;
    virtual int answer(const MessageBoxRequest& request) = 0;
};

// Shows a box through the installed answerer. An empty title shows the program's title.
int MsgBox(const QString& prompt, int style = vb::vbOKOnly, const QString& title = QString());

// Installs the answerer; nullptr restores the default (the unattended answerer).
void SetMessageBoxAnswerer(std::shared_ptr<MessageBoxAnswerer> answerer);
MessageBoxAnswerer& CurrentMessageBoxAnswerer();

// Tests: answers from a queue and keeps every request. An empty queue answers as unattended.
class ScriptedAnswerer : public MessageBoxAnswerer {
public:
    ScriptedAnswerer() = default;
    explicit ScriptedAnswerer(std::initializer_list<int> answers) : answers_(answers) {}
    void push(int answer) { answers_.push_back(answer); }
    int answer(const MessageBoxRequest& request) override;
    const std::vector<MessageBoxRequest>& asked() const { return asked_; }
    void clear()
    {
        asked_.clear();
        answers_.clear();
    }

private:
    std::deque<int> answers_;
    std::vector<MessageBoxRequest> asked_;
};

// The unattended run: never blocks. Each box becomes a line of the program folder's error log
// (routine = the box's title) and of the error output; boxes with the critical or exclamation
// icon, or with Abort/Retry/Ignore, count as failures of the run.
class UnattendedAnswerer : public MessageBoxAnswerer {
public:
    int answer(const MessageBoxRequest& request) override;
    int failures() const { return failures_; }

private:
    int failures_ = 0;
};

}  // namespace platform
