#pragma once
// Rt_ImgThumbs: the pictures the message form sends by WhatsApp, kept under the program folder.
// A picture is copied into the image folder and a bitmap thumbnail of it, scaled down to fit a
// largest size, is written into the folder "thumbs5" inside it. Also the proportional fit used
// to paint pictures and the absolute form of a path relative to the program folder.

#include <QImage>
#include <QString>

namespace messaging {

namespace Rt_ImgThumbs {

// Copies `origen` into the image folder `carpeta` (relative to the program folder, ending in
// a separator, e.g. "IMAGENES\") as the trimmed `nombre`, "_" and `indice` when it is not 0,
// and the source's extension; `rutaCopia` gets that path relative to the program folder. The
// thumbnail "<carpeta>thumbs5/<nombre as passed>.bmp" holds the whole picture fitted into
// `anchoMax` x `altoMax`. False only when the copy could not be made (after a box); a source
// that is no picture gives no thumbnail and still True.
bool GenerarThumbnail(const QString& carpeta, const QString& origen, const QString& nombre, qint16 indice,
                      QString& rutaCopia, qint16 anchoMax, qint16 altoMax);

// Fits W x H into MaxW x MaxH keeping the proportions, one side per pass, in single precision;
// a size that fits is never enlarged.
void AjustarProporcion(float W, float H, float MaxW, float MaxH, float& AnchoFinal, float& AltoFinal);
// Takes `amount` off `lado`; `otro` follows in proportion.
void ReducirLado(float& lado, float& otro, float amount);

// "" for a path of two characters or fewer. A path starting with "\\" or "/", or with ":" as
// its second character, is absolute; any other is taken inside the program folder. A name with
// no "." after its first character is a folder and comes back ending in a separator; a file
// path comes back as built (an absolute one unchanged).
QString RutaAbsoluta(const QString& ruta);

bool ExisteCarpeta(const QString& ruta);
// Creates the folder (and the missing ones above it); true when it exists afterwards.
bool CrearCarpeta(const QString& ruta);

// The picture that owns the bitmap, in the screen's pixel format; a null bitmap gives none.
QImage BitmapAPicture(const QImage& bitmap);

}  // namespace Rt_ImgThumbs

}  // namespace messaging
