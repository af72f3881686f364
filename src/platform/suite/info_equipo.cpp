/*
 * Answers the workstation questions from Qt and POSIX: the host name from QSysInfo, the login from
 * the environment or the account database, and the temporary folder from QDir. AbrirArchivo sorts
 * its target three ways. URL-like text goes to the desktop URL handler, an executable file is
 * started detached with split arguments, and any other existing path opens as a local file URL.
 */
#include "platform/suite/info_equipo.h"

#include <pwd.h>
#include <unistd.h>

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QUrl>

namespace platform {

OnFirstUse<InfoEquipo> gInfoEquipo;

namespace {

bool LooksLikeUrl(const QString& text)
{
    static const char* const schemes[] = {"http://", "https://", "ftp://", "mailto:", "file://", "www."};
    for (const char* scheme : schemes)
        if (text.startsWith(QLatin1String(scheme), Qt::CaseInsensitive)) return true;
    return false;
}

}  // namespace

QString InfoEquipo::NombreMaquina() const
{
    return QSysInfo::machineHostName();
}

QString InfoEquipo::Identidad() const
{
    // The environment wins over the account database, so a USER set for the session names the
    // identity; blank values are skipped.
    for (const char* variable : {"USER", "LOGNAME"}) {
        const QString value = qEnvironmentVariable(variable).trimmed();
        if (!value.isEmpty()) return value;
    }
    if (const passwd* account = getpwuid(getuid())) return QString::fromLocal8Bit(account->pw_name);
    // Last resort when no account entry exists: the numeric user id, which still stays the same
    // across runs.
    return QString::number(getuid());
}

QString InfoEquipo::CarpetaTemporal() const
{
    QString path = QDir::tempPath();
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
    return path;
}

bool InfoEquipo::AbrirArchivo(long owner, const QString& verb, const QString& file, const QString& parameters,
                              const QString& folder, int windowStyle) const
{
    Q_UNUSED(owner);
    Q_UNUSED(verb);
    Q_UNUSED(windowStyle);
    const QString target = file.trimmed();
    if (target.isEmpty()) return false;
    if (LooksLikeUrl(target)) {
        QUrl url = QUrl::fromUserInput(target);
        return url.isValid() && QDesktopServices::openUrl(url);
    }
    QString path = QDir::fromNativeSeparators(target);
    // A relative name is taken inside folder; with no folder it stays relative to the process's
    // current directory.
    if (QFileInfo(path).isRelative() && !folder.isEmpty())
        path = QDir(QDir::fromNativeSeparators(folder)).filePath(path);
    const QFileInfo info(path);
    // A missing path fails here instead of reaching a handler.
    if (!info.exists()) return false;
    // The program runs in folder when one is given, else in the executable's own folder.
    if (info.isFile() && info.isExecutable()) {
        // The parameters become separate arguments: nothing passes through a shell.
        return QProcess::startDetached(
            info.absoluteFilePath(), QProcess::splitCommand(parameters),
            folder.isEmpty() ? info.absolutePath() : QDir::fromNativeSeparators(folder));
    }
    // Documents, directories and non-executable files open with the desktop's default handler.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

}  // namespace platform
