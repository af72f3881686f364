// The main of every test program: Qt on the offscreen platform, the es-AR locale pinned (the file
// dialog's dates and sizes too, as the programs start), the settings file, program folder and
// system temporary folder pointed at a private folder, and message boxes answered by a scripted
// answerer so that no test can block on a box; a quit that a test leaves pending is dropped.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/runtime/app_info.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/program_locale.h"
#include "platform/runtime/settings.h"

namespace {
// A window that ends the session asks the application to quit. With no application loop running,
// Qt keeps that request, and every later event loop of the process (a dialog's exec, a wait)
// returns at once. A program ends there; a test program goes on with the next test, so the
// request is dropped after each test by one pass of the application loop, which clears it.
class PendingQuitDropper : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        QEventLoop probe;
        QTimer::singleShot(0, &probe, [&probe] { probe.exit(0); });
        if (probe.exec() != -1) return;
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
};
}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SALDOS_LOCALE", "es_AR");
    QTemporaryDir home;
    qputenv("SALDOS_SETTINGS_FILE", (home.path() + QStringLiteral("/settings.conf")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    const QString runtime = home.path() + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    // The system's temporary folder too: send folders are named by the second, and test programs
    // running side by side must never find each other's files there.
    const QString temporal = home.path() + QStringLiteral("/tmp");
    QDir().mkpath(temporal);
    qputenv("TMPDIR", temporal.toUtf8());
    platform::SystemFormatsInProgramLocale();
    QApplication app(argc, argv);
    platform::ApplyProgramLocale();
    platform::SetProgramFolder(home.path());
    platform::SetMessageBoxAnswerer(std::make_shared<platform::ScriptedAnswerer>());
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new PendingQuitDropper);
    return RUN_ALL_TESTS();
}
