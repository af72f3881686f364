// Absolute picture paths.

#include "forms/rt_img_thumbs.h"

#include "platform/app_info.h"
#include "platform/utilidades_suite.h"
#include "platform/vb_runtime.h"

namespace Rt_ImgThumbs {

QString RutaAbsoluta(const QString& ruta)
{
    if (ruta.size() <= 2) return QString();
    const bool absoluta = ruta.startsWith(QLatin1String("\\\\")) || ruta.startsWith(QLatin1Char('/')) ||
                          ruta.at(1) == QLatin1Char(':');
    // A "." as the first character (".\fotos\a.jpg", ".oculta") does not make a file name.
    const bool esArchivo = vb::InStr(2, ruta, QStringLiteral(".")) > 0;
    if (absoluta) return esArchivo ? ruta : gUtilidades->AgregarBarra(ruta);
    // Relative paths are the suite's Windows form ("IMAGENES\foto.jpg"): the program folder's
    // entries are found without regard to case.
    QString relativa = ruta;
    relativa.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (relativa.endsWith(QLatin1Char('/'))) relativa.chop(1);
    const QString completa = platform::ProgramFile(relativa);
    return esArchivo ? completa : gUtilidades->AgregarBarra(completa);
}

}  // namespace Rt_ImgThumbs
