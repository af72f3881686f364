#include "platform/runtime/settings.h"

#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QStandardPaths>

namespace platform {
namespace {
QHash<QString, QString>& overrides()
{
    static QHash<QString, QString> values;
    return values;
}
}  // namespace

QString SettingEnvironmentName(const QString& key)
{
    QString name = QStringLiteral("SALDOS_");
    for (QChar c : key.toUpper()) name += (c.isLetterOrNumber() && c.unicode() < 128) ? c : QChar('_');
    return name;
}

QString SettingsFilePath()
{
    const QString fromEnv = qEnvironmentVariable("SALDOS_SETTINGS_FILE");
    if (!fromEnv.isEmpty()) return fromEnv;
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/saldos_clientes/saldos_clientes.conf");
}

QString Setting(const QString& key, const QString& defaultValue)
{
    if (auto it = overrides().constFind(key); it != overrides().constEnd()) return *it;
    const QByteArray env = qgetenv(SettingEnvironmentName(key).toLatin1().constData());
    if (!env.isNull()) return QString::fromUtf8(env);
    const QString path = SettingsFilePath();
    if (QFileInfo::exists(path)) {
        QSettings file(path, QSettings::IniFormat);
        if (file.contains(key)) return file.value(key).toString();
    }
    return defaultValue;
}

void WriteSetting(const QString& key, const QString& value)
{
    const QString path = SettingsFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The file may hold secrets: it is created readable by its owner only, with no moment in
    // which others could read it (QSettings writes through a new file and a rename).
    const mode_t previous = ::umask(077);
    {
        QSettings file(path, QSettings::IniFormat);
        file.setValue(key, value);
        file.sync();
    }
    ::umask(previous);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void SetSettingOverride(const QString& key, const QString& value)
{
    overrides().insert(key, value);
}
void ClearSettingOverrides()
{
    overrides().clear();
}

}  // namespace platform
