#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/runtime/settings.h"
#include "support/qstring_printer.h"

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

}  // namespace
