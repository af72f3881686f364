#include "voucher_report/destino_impresion.h"

#include "core/file_helpers.h"
#include "platform/suite/impresion.h"

QString gArchivoAdjunto;

namespace voucher_report {

bool PrepararDestinoImpresion(const QString& item)
{
    if (item == QLatin1String("PANTALLA")) {
        gImpresion->Destino = ImpresionReportes::DestinoPantalla;
        return true;
    }
    if (item == QLatin1String("IMPRESORA")) {
        gImpresion->Destino = ImpresionReportes::DestinoImpresora;
        return true;
    }
    if (item == QLatin1String("MENSAJE")) {
        gImpresion->Destino = ImpresionReportes::DestinoArchivo;
        QString extension = QStringLiteral(".RPT");
        gArchivoAdjunto = ArchivoTemporal(QString(), extension);
        gImpresion->AsignarPropiedad(QStringLiteral("PrintFileName"), gArchivoAdjunto);
        gImpresion->AsignarPropiedad(QStringLiteral("PrintFileType"), 7);
        return true;
    }
    return false;
}

}  // namespace voucher_report
