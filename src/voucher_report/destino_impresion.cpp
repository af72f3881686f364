/*
 * Maps the command bar's item to the print component's destination. Only the MENSAJE branch
 * changes shared state: it replaces gArchivoAdjunto, and any other item leaves it alone.
 */
#include "voucher_report/destino_impresion.h"

#include "core/file_helpers.h"
#include "platform/suite/impresion.h"

namespace voucher_report {

QString gArchivoAdjunto;

bool PrepararDestinoImpresion(const QString& item)
{
    if (item == QLatin1String("PANTALLA")) {
        platform::gImpresion->Destino = platform::ImpresionReportes::DestinoPantalla;
        return true;
    }
    if (item == QLatin1String("IMPRESORA")) {
        platform::gImpresion->Destino = platform::ImpresionReportes::DestinoImpresora;
        return true;
    }
    if (item == QLatin1String("MENSAJE")) {
        platform::gImpresion->Destino = platform::ImpresionReportes::DestinoArchivo;
        QString extension = QStringLiteral(".RPT");
        // Each MENSAJE gets a fresh temporary name, overwriting the previous one, and the name
        // must exist before PrintFileName hands it to the print component.
        gArchivoAdjunto = core::ArchivoTemporal(QString(), extension);
        platform::gImpresion->AsignarPropiedad(QStringLiteral("PrintFileName"), gArchivoAdjunto);
        platform::gImpresion->AsignarPropiedad(QStringLiteral("PrintFileType"), 7);
        return true;
    }
    return false;
}

}  // namespace voucher_report
