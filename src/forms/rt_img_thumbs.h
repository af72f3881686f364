#pragma once
// Paths of the message-sending subsystem's pictures: a picture path relative to the program
// folder made absolute. (The rest of the image-thumbnail module lives with the message form.)

#include <QString>

namespace Rt_ImgThumbs {

// "" for a path of two characters or fewer. A path starting with "\\" or "/", or with ":" as
// its second character, is absolute; any other is taken inside the program folder. A name with
// no "." after its first character is a folder and comes back ending in a separator; a file
// path comes back as built (an absolute one unchanged).
QString RutaAbsoluta(const QString& ruta);

}  // namespace Rt_ImgThumbs
