/*
 * Finds the command bar's picture files and folders on disk and reads them. Names are matched
 * without regard to case through the platform's case-ignoring lookup, after trailing separators
 * are cut from the folder and backslashes become forward slashes. A match counts as a picture only
 * when it is an ordinary, non-hidden file. ResolveImageFolderFor picks the folder the bar uses: a
 * preferred folder, then img_menu subfolders under the program folder, then under the application
 * directory. Pictures are read by their content first, with a forced PNG read as a fallback.
 */
#include "commandbar/command_bar_icons.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>

#include "commandbar/mod_util_net_bar.h"
#include "platform/runtime/app_info.h"
#include "platform/runtime/vb_runtime.h"

namespace commandbar {
namespace {

// An existing entry inside `folder` whose relative path matches `name` without regard to case.
QString FindEntry(const QString& folder, const QString& name)
{
    QString base = folder;
    // Trailing separators are cut, but a single character is kept (size > 1), so a root "/" is not
    // left blank; "img/" becomes "img".
    while (base.size() > 1 && (base.endsWith(QLatin1Char('/')) || base.endsWith(QLatin1Char('\\'))))
        base.chop(1);
    // A blank folder means the current directory.
    if (base.isEmpty()) base = QStringLiteral(".");
    QString relative = name;
    // A relative name written with backslashes, such as "a\b.png", is looked up as "a/b.png".
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return platform::FindFileIgnoringCase(base, relative);
}

bool IsOrdinaryFile(const QString& path)
{
    const QFileInfo info(path);
    // A hidden file counts as missing, the same as a directory.
    return info.isFile() && !info.isHidden();
}

}  // namespace

QString FolderWithBackslash(const QString& text)
{
    return ModUtilNetBar::AgregarBarraFinal(text);
}

bool FolderExists(const QString& path)
{
    const QString folder = FolderWithBackslash(path);
    // A blank path is never a folder, so this returns before the disk is asked.
    if (folder.isEmpty()) return false;
    QString p = folder;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QFileInfo(p).isDir();
}

QString ImageFilePath(const QString& folder, const QString& key)
{
    // A blank folder or key gives no path, and nothing is looked up.
    if (vb::Trim(folder).isEmpty() || vb::Trim(key).isEmpty()) return QString();
    const QString path = FindEntry(folder, key + QStringLiteral(".png"));
    return IsOrdinaryFile(path) ? path : QString();
}

QString StateImageFilePath(const QString& folder, const QString& key, const QString& state)
{
    if (vb::Trim(folder).isEmpty() || vb::Trim(key).isEmpty() || vb::Trim(state).isEmpty()) return QString();
    // Only the state is lowered. For example, key "MENSAJE" with state "Over" is looked up as
    // "MENSAJE_over.png".
    const QString path = FindEntry(folder, key + QLatin1Char('_') + state.toLower() + QStringLiteral(".png"));
    return IsOrdinaryFile(path) ? path : QString();
}

QString ControlModuleFolder()
{
    // With no application object there is no application directory, so the result is blank.
    if (!QCoreApplication::instance()) return QString();
    return ModUtilNetBar::AgregarBarraFinal(QCoreApplication::applicationDirPath());
}

QString ResolveImageFolderFor(const QString& preferred)
{
    const QString first = FolderWithBackslash(preferred);
    if (!first.isEmpty() && FolderExists(first)) return first;
    // One rule for every bar: the program folder's pictures first (a user's own set), then the
    // ones shipped beside the program.
    const QString program = ModUtilNetBar::AgregarBarraFinal(platform::ProgramFolder());
    const QString shipped = ControlModuleFolder();
    for (const QString& base : {program, shipped}) {
        for (const char* sub : {"img_menu", "imagenes/img_menu", "images/img_menu"}) {
            const QString candidate =
                base.isEmpty() ? QString::fromLatin1(sub) : FindEntry(base, QString::fromLatin1(sub));
            if (FolderExists(candidate)) return ModUtilNetBar::AgregarBarraFinal(candidate);
        }
    }
    // No picture folder anywhere: pictures kept loose beside the program.
    if (!shipped.isEmpty() && FolderExists(shipped)) return shipped;
    // The last fallback is never blank: with a blank program folder it is just "img_menu/".
    return program + QStringLiteral("img_menu/");
}

QImage LoadPictureFile(const QString& path)
{
    QImageReader reader(path);
    QImage picture = reader.read();
    // Content-based reading failed, so retry as PNG. That only helps names ending in ".png".
    if (picture.isNull()) picture = LoadPngPicture(path);
    return picture;
}

QImage LoadPngPicture(const QString& path)
{
    if (!vb::Trim(path).toLower().endsWith(QLatin1String(".png"))) return QImage();
    QImageReader reader(path, "png");
    // Decode as PNG whatever the file's content looks like.
    reader.setDecideFormatFromContent(false);
    return reader.read();
}

}  // namespace commandbar
