#include "platform/runtime/app_info.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

namespace platform {
namespace {
QString& folderOverride()
{
    static QString folder;
    return folder;
}
QString& commandLine()
{
    static QString text;
    return text;
}
}  // namespace

QString ProgramFolder()
{
    if (!folderOverride().isEmpty()) return folderOverride();
    const QString fromEnv = qEnvironmentVariable("SALDOS_PROGRAM_DIR");
    if (!fromEnv.isEmpty()) return QDir::cleanPath(fromEnv);
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

void SetProgramFolder(const QString& folder)
{
    folderOverride() = QDir::cleanPath(folder);
    if (folder.isEmpty()) folderOverride().clear();
}

QString ExeName()
{
    if (QCoreApplication::instance())
        return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return QStringLiteral("saldos_clientes");
}

QString AppTitle()
{
    return QStringLiteral("Saldos de Clientes");
}
int AppMajor()
{
    return 1;
}
int AppMinor()
{
    return 0;
}
int AppRevision()
{
    return 25;
}

QString CommandLineText()
{
    return commandLine();
}
void SetCommandLineText(const QString& text)
{
    commandLine() = text;
}

namespace {

// A folder's entries, read again only when the folder changed: the voucher printing looks for
// several report names in the program folder for every voucher. A folder changed within the last
// two seconds is always read: its time stamp may not yet tell a further change.
QStringList Entries(const QString& folder)
{
    struct Listing {
        QDateTime modified;
        QStringList entries;
    };
    static QMutex mutex;
    static QHash<QString, Listing> cache;
    const QDateTime modified = QFileInfo(folder).lastModified();
    const QMutexLocker lock(&mutex);
    auto it = cache.find(folder);
    if (it != cache.end() && modified.isValid() && it->modified == modified) return it->entries;
    Listing l{modified, QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)};
    if (cache.size() > 64) cache.clear();
    if (modified.isValid() && modified.msecsTo(QDateTime::currentDateTime()) > 2000)
        cache.insert(folder, l);
    else
        cache.remove(folder);
    return l.entries;
}

}  // namespace

QString FindFileIgnoringCase(const QString& folder, const QString& name)
{
    QString current = folder;
    const QStringList parts = QString(name)
                                  .replace(QLatin1Char('\\'), QLatin1Char('/'))
                                  .split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        QString match;
        if (QFileInfo::exists(current + QLatin1Char('/') + part)) {
            match = part;
        } else {
            for (const QString& entry : Entries(current)) {
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    match = entry;
                    break;
                }
            }
        }
        if (match.isEmpty()) {
            // Nothing exists under this name: the rest of the path is kept as given.
            return current + QLatin1Char('/') + parts.mid(i).join(QLatin1Char('/'));
        }
        current += QLatin1Char('/') + match;
    }
    return current;
}

QString ProgramFile(const QString& name)
{
    return FindFileIgnoringCase(ProgramFolder(), name);
}

}  // namespace platform
