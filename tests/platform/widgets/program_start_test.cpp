// The start of a window program: a settings file that cannot be read is said once, in a box that
// names it and the reason, and the program goes on with every key at its default.

#include <gtest/gtest.h>

#include <memory>

#include <QDir>
#include <QTemporaryDir>

#include "platform/runtime/message_box.h"
#include "platform/runtime/settings.h"
#include "platform/widgets/program_start.h"
#include "support/qstring_printer.h"

namespace {

TEST(ProgramStartTest, AnUnreadableSettingsFileIsSaidOnceInABoxAndTheDefaultsApply)
{
    QTemporaryDir dir;
    const QByteArray antes = qgetenv("SALDOS_SETTINGS_FILE");
    auto cajas = std::make_shared<platform::ScriptedAnswerer>();
    platform::SetMessageBoxAnswerer(cajas);

    // A readable file: nothing to say.
    qputenv("SALDOS_SETTINGS_FILE", dir.filePath(QStringLiteral("saldos.conf")).toUtf8());
    platform::WriteSetting(QStringLiteral("Mail/TimeoutSeconds"), QStringLiteral("5"));
    EXPECT_FALSE(platform::WarnOfUnreadableSettings());
    EXPECT_TRUE(cajas->asked().empty());

    // A folder in its place, which nobody can read as a file, root included.
    const QString carpeta = dir.filePath(QStringLiteral("carpeta.conf"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    qputenv("SALDOS_SETTINGS_FILE", carpeta.toUtf8());
    EXPECT_TRUE(platform::WarnOfUnreadableSettings());
    ASSERT_EQ(cajas->asked().size(), 1u);
    EXPECT_EQ(cajas->asked()[0].prompt, QStringLiteral("El archivo de configuraci\u00F3n ") + carpeta +
                                            QStringLiteral(" no se puede leer: es una carpeta.\r\nSe usan "
                                                           "los valores por omisi\u00F3n."));
    EXPECT_EQ(cajas->asked()[0].icon(), vb::vbExclamation);
    EXPECT_EQ(platform::Setting(QStringLiteral("Mail/TimeoutSeconds"), QStringLiteral("60")),
              QStringLiteral("60"));
    EXPECT_EQ(cajas->asked().size(), 1u);  // reading the keys says nothing more

    qputenv("SALDOS_SETTINGS_FILE", antes);
    platform::SetMessageBoxAnswerer(std::make_shared<platform::ScriptedAnswerer>());
}

}  // namespace
