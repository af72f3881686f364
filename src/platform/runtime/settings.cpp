#include "platform/runtime/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

#include <QDir>
#include <QFile>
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

namespace {

bool IsNullDevice(const struct stat& st)
{
    struct stat null {};
    return S_ISCHR(st.st_mode) && ::stat("/dev/null", &null) == 0 && S_ISCHR(null.st_mode) &&
           st.st_rdev == null.st_rdev;
}

// Why what the settings path leads to (after its links), being no plain file, is no file to read
// settings from: a named pipe, a socket or a device would be waited on, or read for ever, by
// whatever opened it. Empty for the null device, which reads as an empty file.
QString NotAPlainFile(const struct stat& st)
{
    if (S_ISDIR(st.st_mode)) return QStringLiteral("es una carpeta");
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("es una tuber\u00EDa con nombre (FIFO), no un archivo com\u00FAn");
    if (S_ISSOCK(st.st_mode)) return QStringLiteral("es un socket, no un archivo com\u00FAn");
    if (IsNullDevice(st)) return {};
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return QStringLiteral("es un dispositivo, no un archivo com\u00FAn");
    return QStringLiteral("no es un archivo com\u00FAn");
}

}  // namespace

QString SettingsFileProblem()
{
    const QString path = SettingsFilePath();
    const QByteArray name = QFile::encodeName(path);
    QString reason;
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        // No file: the defaults, as always. A folder on its way that cannot be searched may hide
        // one, and is said.
        if (errno == ENOENT || errno == ENOTDIR) return {};
        reason = qt_error_string(errno);
    } else if (!S_ISREG(st.st_mode)) {
        reason = NotAPlainFile(st);
    } else if (const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); fd < 0) {
        reason = qt_error_string(errno);
    } else {
        ::close(fd);
    }
    if (reason.isEmpty()) return {};
    return QStringLiteral("El archivo de configuraci\u00F3n %1 no se puede leer: %2").arg(path, reason);
}

namespace {

// The settings file's values, read again only when the file changes: a letter run asks for its
// settings (the locale of every amount, the mail limits of every message) thousands of times.
struct FileValues {
    std::mutex mutex;
    QString path;
    struct stat stamp {};
    bool loaded = false;
    QHash<QString, QString> values;
};

FileValues& fileValues()
{
    static FileValues cache;
    return cache;
}

bool SameStamp(const struct stat& a, const struct stat& b)
{
    return a.st_ino == b.st_ino && a.st_dev == b.st_dev && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

}  // namespace

QString Setting(const QString& key, const QString& defaultValue)
{
    if (auto it = overrides().constFind(key); it != overrides().constEnd()) return *it;
    const QByteArray env = qgetenv(SettingEnvironmentName(key).toLatin1().constData());
    if (!env.isNull()) return QString::fromUtf8(env);
    const QString path = SettingsFilePath();
    struct stat stamp {};
    if (::stat(QFile::encodeName(path).constData(), &stamp) != 0) return defaultValue;
    // Only a plain file is opened: anything else (SettingsFileProblem says what) leaves every key at
    // its default, the null device as an empty file would.
    if (!S_ISREG(stamp.st_mode)) return defaultValue;
    FileValues& cache = fileValues();
    std::lock_guard<std::mutex> lock(cache.mutex);
    if (!cache.loaded || cache.path != path || !SameStamp(cache.stamp, stamp)) {
        cache.values.clear();
        QSettings file(path, QSettings::IniFormat);
        for (const QString& k : file.allKeys()) cache.values.insert(k, file.value(k).toString());
        cache.path = path;
        cache.stamp = stamp;
        // A file that could not be read (SettingsFileProblem says why) is tried again at the next
        // key: made readable, it applies without a change of its own.
        cache.loaded = file.status() == QSettings::NoError;
    }
    const auto it = cache.values.constFind(key);
    return it != cache.values.constEnd() ? *it : defaultValue;
}

void WriteSetting(const QString& key, const QString& value)
{
    const QString path = SettingsFilePath();
    // What is there and is no plain file is not written either (nor read first, as writing does):
    // the null device takes nothing, as it gives nothing.
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode)) return;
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
    {
        std::lock_guard<std::mutex> lock(fileValues().mutex);
        fileValues().loaded = false;
    }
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
