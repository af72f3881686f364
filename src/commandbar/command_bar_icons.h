#pragma once
// The command bar's image folder: PNG files named after the item keys in capitals ("KEY.png",
// "KEY_over.png", "KEY_dis.png"), found without regard to the case of their names.

#include <QString>

namespace commandbar {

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

}  // namespace commandbar
