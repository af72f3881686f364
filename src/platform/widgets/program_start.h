#pragma once
// The start and the end every program of the suite shares: the application object (the widgets'
// one, or the plain GUI one for a run that shows no window), the program locale (and Qt's own
// texts and the file dialog's dates and sizes in its language where windows show), the command line
// as the suite hands it, the answerer of the message boxes, and SIGTERM and SIGINT ending the
// program in order (see end_on_signals.h).

#include <memory>

#include <QString>

class QGuiApplication;
class QLocale;

namespace platform {

class UnattendedAnswerer;

// The session the suite hands on the command line: the arguments joined by blanks.
QString JoinedArguments(int argc, char** argv);

// Qt's own texts (the standard buttons and dialogs, "Cancelar", "Guardar como", the print
// preview's tool tips, the file dialog's "Carpeta") in the language of `locale`, from Qt's
// installed translations ("qtbase", Debian's qt6-translations-l10n). False when there are none
// for that language: the texts are then Qt's English ones. A later call replaces the translation
// of an earlier one.
bool InstallQtTranslations(const QLocale& locale);

// A settings file that is there but cannot be read leaves every key at its default: a window says
// so once, in a box naming the file and the reason (`problem`, as SettingsFileProblem gives it), and
// goes on. False when there was nothing to say. (The unattended run refuses to send instead.)
bool WarnOfUnreadableSettings(const QString& problem);

class ProgramStart {
public:
    // `unattended`: the run never waits for a user and constructs no window, so it runs without
    // the widgets' application object (a widget would end it at once); its boxes go to the error
    // log and are answered by their default.
    ProgramStart(int& argc, char** argv, bool unattended = false);
    ~ProgramStart();
    ProgramStart(const ProgramStart&) = delete;
    ProgramStart& operator=(const ProgramStart&) = delete;

    // The boxes the unattended run had to answer (none with windows).
    int unattendedFailures() const;
    // Why the settings file could not be read, as the start found it before reading any setting
    // (SettingsFileProblem); empty when it could. A window has said it in a box by then.
    const QString& settingsProblem() const { return settingsProblem_; }

private:
    QString settingsProblem_;
    std::unique_ptr<QGuiApplication> app_;
    std::shared_ptr<UnattendedAnswerer> unattended_;
};

}  // namespace platform
