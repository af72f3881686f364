#include "platform/widgets/program_start.h"

#include <dlfcn.h>

#include <memory>

#include <QApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QStringList>
#include <QTranslator>

#include "platform/runtime/app_info.h"
#include "platform/runtime/end_on_signals.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/program_locale.h"
#include "platform/runtime/settings.h"
#include "platform/widgets/interactive_message_box.h"

namespace platform {
namespace {

// Qt's font database, going with the application object, destroys fontconfig's current
// configuration, and asking for it first loads it: every configuration file and font cache of
// the system, a good part of a run that drew no text. An empty configuration put in its place
// beforehand costs nothing to destroy. fontconfig is the one Qt loaded; from 2.14 on, setting a
// configuration takes a reference of its own, so ours can be dropped at once.
void DropFontConfiguration()
{
    using Version = int (*)();
    using Create = void* (*)();
    using SetCurrent = int (*)(void*);
    using Destroy = void (*)(void*);
    const auto version = reinterpret_cast<Version>(::dlsym(RTLD_DEFAULT, "FcGetVersion"));
    const auto create = reinterpret_cast<Create>(::dlsym(RTLD_DEFAULT, "FcConfigCreate"));
    const auto setCurrent = reinterpret_cast<SetCurrent>(::dlsym(RTLD_DEFAULT, "FcConfigSetCurrent"));
    const auto destroy = reinterpret_cast<Destroy>(::dlsym(RTLD_DEFAULT, "FcConfigDestroy"));
    if (!version || !create || !setCurrent || !destroy || version() < 21400) return;
    void* empty = create();
    if (!empty) return;
    setCurrent(empty);
    destroy(empty);
}

// The file dialog's kinds of entry ("Folder", "File", "Drive", ...) are asked for under a context
// that Qt 6 gave them after its translations were made; the file dialog's own context of those
// translations holds the same texts, and answers for it.
class FileKindTranslator : public QTranslator {
public:
    explicit FileKindTranslator(const QTranslator& qtbase) : qtbase_(qtbase) {}
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return QString();
        return qtbase_.translate("QFileDialog", sourceText, disambiguation, n);
    }

private:
    const QTranslator& qtbase_;
};

}  // namespace

bool InstallQtTranslations(const QLocale& locale)
{
    static std::unique_ptr<QTranslator> installed;
    static std::unique_ptr<QTranslator> fileKinds;
    if (fileKinds) QCoreApplication::removeTranslator(fileKinds.get());
    if (installed) QCoreApplication::removeTranslator(installed.get());
    fileKinds.reset();
    installed.reset();
    auto translator = std::make_unique<QTranslator>();
    // "qtbase_es_AR", else "qtbase_es": Qt's translations go by language.
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    fileKinds = std::make_unique<FileKindTranslator>(*translator);
    QCoreApplication::installTranslator(fileKinds.get());
    installed = std::move(translator);
    return true;
}

bool WarnOfUnreadableSettings(const QString& problem)
{
    if (problem.isEmpty()) return false;
    MsgBox(problem + QStringLiteral(".\r\nSe usan los valores por omisi\u00F3n."), vb::vbExclamation,
           QStringLiteral("Aviso al operador"));
    return true;
}

QString JoinedArguments(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    return args.join(QLatin1Char(' '));
}

ProgramStart::ProgramStart(int& argc, char** argv, bool unattended)
    // Before anything reads a setting (the locale, first of all).
    : settingsProblem_(SettingsFileProblem())
{
    const QString commandLine = JoinedArguments(argc, argv);
    // The dates and sizes of Qt's file dialog; a run without windows shows none.
    if (!unattended) SystemFormatsInProgramLocale();
    if (unattended)
        app_ = std::make_unique<QGuiApplication>(argc, argv);
    else
        app_ = std::make_unique<QApplication>(argc, argv);
    ApplyProgramLocale();
    // The standard dialogs speak the program's language; a run without windows shows none.
    if (!unattended) InstallQtTranslations(ProgramLocale());
    SetCommandLineText(commandLine);
    if (unattended) {
        unattended_ = std::make_shared<UnattendedAnswerer>();
        SetMessageBoxAnswerer(unattended_);
    } else {
        SetMessageBoxAnswerer(std::make_shared<InteractiveAnswerer>());
        WarnOfUnreadableSettings(settingsProblem_);
    }
    // SIGTERM and SIGINT (the scheduled run stopping this copy, a logout, Ctrl+C) end the program
    // along its normal ending path, as closing its window does.
    EndInOrderOnSignals();
}

ProgramStart::~ProgramStart()
{
    // A run without windows usually drew no text: its end need not load the fonts.
    if (unattended_) DropFontConfiguration();
    app_.reset();
}

int ProgramStart::unattendedFailures() const
{
    return unattended_ ? unattended_->failures() : 0;
}

}  // namespace platform
