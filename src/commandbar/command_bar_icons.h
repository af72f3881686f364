#pragma once
// The command bar's image folder: PNG files named after the item keys in capitals ("KEY.png",
// "KEY_over.png", "KEY_dis.png"), found without regard to the case of their names.

#include <QImage>
#include <QString>

namespace commandbar {

// The text trimmed, with a separator added unless it is blank or already ends in one; blank stays
// blank (the module's AgregarBarraFinal, under the image folder's name).
QString FolderWithBackslash(const QString& text);
bool FolderExists(const QString& path);
// folder & key & ".png" when that ordinary file exists (any case), else "".
QString ImageFilePath(const QString& folder, const QString& key);
// folder & key & "_" & state & ".png" (state in small letters) when it exists, else "".
QString StateImageFilePath(const QString& folder, const QString& key, const QString& state);
// The folder of the program module that owns the bar, ending in a separator.
QString ControlModuleFolder();
// The image folder actually used: the preferred folder when it exists, else the program folder's
// img_menu, else the one shipped beside the program (never blank).
QString ResolveImageFolderFor(const QString& preferred);
// Any picture file the platform reads, by its content, with the PNG loader as last resort; a null
// image when neither reads it.
QImage LoadPictureFile(const QString& path);
// A file whose name ends in ".png" (any case) read as PNG; a null image for any other name or a
// file that is no PNG.
QImage LoadPngPicture(const QString& path);

}  // namespace commandbar
