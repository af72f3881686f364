#include "platform/runtime/app_info.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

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
            const QStringList entries =
                QDir(current).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            for (const QString& entry : entries) {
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
