// The main of every test program: Qt on the offscreen platform, the es-AR locale pinned, the
// settings file and program folder pointed at a private temporary folder, and message boxes
// answered by a scripted answerer so that no test can block on a box.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/runtime/app_info.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/program_locale.h"
#include "platform/runtime/settings.h"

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
    QApplication app(argc, argv);
    platform::ApplyProgramLocale();
    platform::SetProgramFolder(home.path());
    platform::SetMessageBoxAnswerer(std::make_shared<platform::ScriptedAnswerer>());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
