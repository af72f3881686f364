#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/runtime/settings.h"
#include "support/qstring_printer.h"
#include "support/test_support.h"

using namespace platform;

namespace {

// Points the settings file at a fresh folder for one test.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = qgetenv("SALDOS_SETTINGS_FILE");
        qputenv("SALDOS_SETTINGS_FILE", file().toUtf8());
        ClearSettingOverrides();
    }
    void TearDown() override
    {
        qputenv("SALDOS_SETTINGS_FILE", previous_);
        qunsetenv("SALDOS_PRUEBA_CLAVE");
        ClearSettingOverrides();
    }
    QString file() const { return dir_.path() + QStringLiteral("/sub/saldos.conf"); }

    QTemporaryDir dir_;
    QByteArray previous_;
};

TEST_F(SettingsTest, OverrideThenEnvironmentThenFileThenDefault)
{
    const QString key = QStringLiteral("Prueba/Clave");
    EXPECT_EQ(SettingEnvironmentName(key), QStringLiteral("SALDOS_PRUEBA_CLAVE"));
    EXPECT_EQ(Setting(key, QStringLiteral("defecto")), QStringLiteral("defecto"));
    WriteSetting(key, QStringLiteral("archivo"));
    EXPECT_EQ(Setting(key, QStringLiteral("defecto")), QStringLiteral("archivo"));
    qputenv("SALDOS_PRUEBA_CLAVE", "entorno");
    EXPECT_EQ(Setting(key, QStringLiteral("defecto")), QStringLiteral("entorno"));
    SetSettingOverride(key, QStringLiteral("prueba"));
    EXPECT_EQ(Setting(key, QStringLiteral("defecto")), QStringLiteral("prueba"));
}

TEST_F(SettingsTest, TheFileIsReadableByItsOwnerOnly)
{
    WriteSetting(QStringLiteral("Estadisticas/Clave"), QStringLiteral("secreto"));
    ASSERT_TRUE(QFile::exists(file()));
    const QFileDevice::Permissions p = QFile::permissions(file());
    EXPECT_TRUE(p.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_FALSE(p & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                      QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther));
}

// A settings file that is there but cannot be read is named with the reason, and every key keeps
// its default; a missing or readable one says nothing. A folder in its place cannot be read by
// root either.
TEST_F(SettingsTest, AnUnreadableFileIsNamedWithItsReason)
{
    const QString key = QStringLiteral("Mail/CaFile");
    EXPECT_EQ(SettingsFileProblem(), QString());  // no file yet: the defaults, silently
    WriteSetting(key, QStringLiteral("/etc/ca.pem"));
    EXPECT_EQ(SettingsFileProblem(), QString());

    const QString carpeta = dir_.path() + QStringLiteral("/carpeta.conf");
    ASSERT_TRUE(QDir().mkpath(carpeta));
    qputenv("SALDOS_SETTINGS_FILE", carpeta.toUtf8());
    EXPECT_EQ(SettingsFileProblem(), QStringLiteral("El archivo de configuraci\u00F3n ") + carpeta +
                                         QStringLiteral(" no se puede leer: es una carpeta"));
    EXPECT_EQ(Setting(key, QStringLiteral("defecto")), QStringLiteral("defecto"));
}

// A file, or its folder, closed by its mode: named with the system's reason, the keys at their
// defaults until it is opened again. Root reads them all the same, so this needs another user.
TEST_F(SettingsTest, AFileClosedByItsModeIsNamedWithItsReason)
{
    const QString key = QStringLiteral("Mail/CaFile");
    const QString sin = QStringLiteral("defecto");
    // Written as a user would, so that nothing of the program has read it yet.
    ASSERT_TRUE(QDir().mkpath(dir_.path() + QStringLiteral("/sub")));
    testing_support::WriteFile(file(), "[Mail]\nCaFile=/etc/ca.pem\n");
    ASSERT_TRUE(QFile::setPermissions(file(), QFileDevice::Permissions()));
    if (QFile f(file()); f.open(QIODevice::ReadOnly)) {
        QFile::setPermissions(file(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        GTEST_SKIP() << "this user reads a file of mode 000 (root)";
    }
    const QString motivo = QStringLiteral("El archivo de configuraci\u00F3n ") + file() +
                           QStringLiteral(" no se puede leer: Permission denied");
    EXPECT_EQ(SettingsFileProblem(), motivo);
    EXPECT_EQ(Setting(key, sin), sin);
    ASSERT_TRUE(QFile::setPermissions(file(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const QString carpeta = dir_.path() + QStringLiteral("/sub");
    ASSERT_TRUE(QFile::setPermissions(carpeta, QFileDevice::Permissions()));
    EXPECT_EQ(SettingsFileProblem(), motivo);
    EXPECT_EQ(Setting(key, sin), sin);
    QFile::setPermissions(carpeta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(SettingsFileProblem(), QString());
    EXPECT_EQ(Setting(key, sin), QStringLiteral("/etc/ca.pem"));
}

// What is in the settings file's place but no plain file (its links followed) is named with what it
// is, and never opened: a named pipe would hold whatever opened it until a writer came, a device
// would be read for ever. Every key keeps its default, and a key written is dropped, the entry left
// as it is. The null device reads as an empty file.
TEST_F(SettingsTest, WhatIsNoPlainFileIsNamedWithWhatItIsAndNeverOpened)
{
    const QString key = QStringLiteral("Mail/CaFile");
    const QString sin = QStringLiteral("defecto");
    const testing_support::NoPlainFiles entradas = testing_support::MakeNoPlainFiles(dir_.path());
    ASSERT_TRUE(entradas.made());
    const QString fifo = QStringLiteral("es una tuber\u00EDa con nombre (FIFO), no un archivo com\u00FAn");
    const struct {
        QString path;
        QString reason;  // empty: no problem
        bool read;       // whether the key is read and written (a device that never ends is only named)
    } cases[] = {
        {entradas.pipe, fifo, true},
        {entradas.linkToPipe, fifo, true},
        {entradas.socket, QStringLiteral("es un socket, no un archivo com\u00FAn"), true},
        {QStringLiteral("/dev/zero"), QStringLiteral("es un dispositivo, no un archivo com\u00FAn"), false},
        {QStringLiteral("/dev/null"), QString(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        qputenv("SALDOS_SETTINGS_FILE", c.path.toUtf8());
        if (c.reason.isEmpty())
            EXPECT_EQ(SettingsFileProblem(), QString());
        else
            EXPECT_EQ(SettingsFileProblem(),
                      QString(QStringLiteral("El archivo de configuraci\u00F3n ") + c.path +
                              QStringLiteral(" no se puede leer: ") + c.reason));
        if (!c.read) continue;
        struct stat antes {};
        ASSERT_EQ(::stat(QFile::encodeName(c.path).constData(), &antes), 0);
        // A read or a write that waits on the pipe fails the test, and is let go by writers that
        // come and leave at once.
        auto lectura = std::async(std::launch::async, [&] {
            WriteSetting(key, QStringLiteral("escrito"));
            return Setting(key, sin);
        });
        while (lectura.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
            ADD_FAILURE() << "the settings wait on " << c.path.toStdString();
            if (const int fd = ::open(QFile::encodeName(c.path).constData(), O_WRONLY | O_NONBLOCK); fd >= 0)
                ::close(fd);
        }
        EXPECT_EQ(lectura.get(), sin);
        struct stat despues {};
        ASSERT_EQ(::stat(QFile::encodeName(c.path).constData(), &despues), 0);
        EXPECT_EQ(despues.st_mode, antes.st_mode);
        EXPECT_EQ(despues.st_ino, antes.st_ino);
    }
}

}  // namespace
