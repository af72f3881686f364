// Picture copies, thumbnails and picture paths.

#include "messaging/rt_img_thumbs.h"

#include <cmath>

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include "core/file_helpers.h"
#include "platform/runtime/app_info.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"

namespace messaging {

namespace Rt_ImgThumbs {

QString RutaAbsoluta(const QString& ruta)
{
    if (ruta.size() <= 2) return QString();
    const bool absoluta = ruta.startsWith(QLatin1String("\\\\")) || ruta.startsWith(QLatin1Char('/')) ||
                          ruta.at(1) == QLatin1Char(':');
    // A "." as the first character (".\fotos\a.jpg", ".oculta") does not make a file name.
    const bool esArchivo = vb::InStr(2, ruta, QStringLiteral(".")) > 0;
    if (absoluta) return esArchivo ? ruta : platform::gUtilidades->AgregarBarra(ruta);
    // Relative paths are the suite's Windows form ("IMAGENES\foto.jpg"): the program folder's
    // entries are found without regard to case.
    QString relativa = ruta;
    relativa.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (relativa.endsWith(QLatin1Char('/'))) relativa.chop(1);
    const QString completa = platform::ProgramFile(relativa);
    return esArchivo ? completa : platform::gUtilidades->AgregarBarra(completa);
}

bool ExisteCarpeta(const QString& ruta)
{
    return QFileInfo(ruta).isDir();
}

bool CrearCarpeta(const QString& ruta)
{
    return QDir().mkpath(ruta);
}

QImage BitmapAPicture(const QImage& bitmap)
{
    if (bitmap.isNull()) return QImage();
    return bitmap.convertToFormat(QImage::Format_RGB32);
}

void ReducirLado(float& lado, float& otro, float amount)
{
    const float P = lado > 0 ? otro * 100.0f / lado : 0.0f;
    lado = lado - amount;
    otro = lado * P / 100.0f;
}

void AjustarProporcion(float W, float H, float MaxW, float MaxH, float& AnchoFinal, float& AltoFinal)
{
    // Each pass brings one side to its largest value; a few passes end it.
    for (int pasada = 0; pasada < 64; ++pasada) {
        if (W <= MaxW && H <= MaxH) break;
        if (W > MaxW && (H <= MaxH || W >= H))
            ReducirLado(W, H, W - MaxW);
        else
            ReducirLado(H, W, H - MaxH);
    }
    AnchoFinal = W;
    AltoFinal = H;
}

bool GenerarThumbnail(const QString& carpeta, const QString& origen, const QString& nombre, qint16 indice,
                      QString& rutaCopia, qint16 anchoMax, qint16 altoMax)
{
    QString extension = QFileInfo(QString(origen).replace(QLatin1Char('\\'), QLatin1Char('/'))).suffix();
    rutaCopia = carpeta + vb::Trim(nombre) +
                (indice != 0 ? QLatin1Char('_') + QString::number(indice) : QString()) + QLatin1Char('.') +
                extension;
    const QString copia = RutaAbsoluta(rutaCopia);
    const QString programa = platform::gUtilidades->AgregarBarra(platform::ProgramFolder());
    const bool yaEsLaCopia = origen == rutaCopia || origen == programa + rutaCopia || origen == copia;

    const QString carpetaImagenes = RutaAbsoluta(carpeta);
    const QString carpetaThumbs =
        platform::gUtilidades->AgregarBarra(carpetaImagenes + QStringLiteral("thumbs5"));
    if (!ExisteCarpeta(carpetaImagenes)) CrearCarpeta(carpetaImagenes);
    if (!ExisteCarpeta(carpetaThumbs)) CrearCarpeta(carpetaThumbs);

    if (!yaEsLaCopia && !core::CopiarArchivo(origen, copia)) {
        platform::MsgBox(
            QStringLiteral("No se pudo cargar la imagen ") + origen + QStringLiteral("\r\nen ") + rutaCopia,
            vb::vbOKOnly);
        return false;
    }

    // A file that is no picture gives no thumbnail; the caller looks for the file.
    QImageReader lector(copia);
    lector.setAutoTransform(true);
    const QImage imagen = lector.read();
    if (imagen.isNull()) return true;
    float ancho = 0, alto = 0;
    AjustarProporcion(static_cast<float>(imagen.width()), static_cast<float>(imagen.height()), anchoMax,
                      altoMax, ancho, alto);
    // Sizes become whole pixels rounding halves to the even neighbour.
    const int w = std::max(1, static_cast<int>(std::nearbyint(ancho)));
    const int h = std::max(1, static_cast<int>(std::nearbyint(alto)));
    const QImage thumb = BitmapAPicture(imagen.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    const QString archivo = carpetaThumbs + nombre + QStringLiteral(".bmp");
    QFile::remove(archivo);
    thumb.save(archivo, "BMP");
    return true;
}

}  // namespace Rt_ImgThumbs

}  // namespace messaging
