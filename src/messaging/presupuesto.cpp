/*
 * Prints a budget voucher twice into a dated send folder: once as the HTML file the form shows,
 * then as the attachment in the configured format. The print component's file name and type
 * properties are set before each Imprimir call. When the format asks for it, the attachment is
 * then exported to PDF.
 */
#include "messaging/presupuesto.h"

#include <QDateTime>

#include "core/config_store.h"
#include "core/error_reporter.h"
#include "messaging/carpeta_envios.h"
#include "platform/report/exportar_reporte.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/impresion.h"
#include "printing/voucher_data/voucher_data.h"
#include "printing/voucher_print/imprimir_comprobante.h"

namespace messaging {

namespace {

// File-type codes handed to the print component for the HTML rendering and to the export for the
// PDF.
constexpr int kTipoHtml = 22;
constexpr int kTipoPdf = 31;

// One print of the budget into the file the print component names, to destination `destino`.
bool Imprimir(const QString& TC, const QString& IdComprobante, qint16 destino)
{
    // Each list holds one empty entry; the print routine takes these by reference.
    QStringList orden{QString()}, formulas{QString()};
    QString seleccion;
    bool esAsiento = false;
    return printing::ModGlobal::ImprimirComprobante(TC, IdComprobante, QStringLiteral("0"), vb::Trim(TC),
                                                    orden, seleccion, formulas, destino, false, QString(),
                                                    QString(), esAsiento, true);
}

}  // namespace

bool ImprimirPresupuesto(const QString& TC, const QString& IdComprobante, const QString& Cuenta,
                         const QString& Suc, const QString& Nro, const QString& Letra, QString& Archivo,
                         QString& ArchivoAdjunto)
{
    QString error;
    // The folder is made under the error-log folder and stamped with the current time. When it
    // cannot be made, `error` carries the reason shown in the box.
    const QString carpeta =
        CrearCarpetaEnvios(core::CarpetaLogErrores(), QDateTime::currentDateTime(), &error);
    if (carpeta.isEmpty()) {
        platform::MsgBox(error, vb::vbCritical, QStringLiteral("Aviso"));
        return false;
    }
    // The account names files of the folder, never another folder.
    const QString cuenta = ParteNombreArchivo(Cuenta);
    platform::ImpresionReportes& imp = *platform::gImpresion;
    Archivo = carpeta + QLatin1Char('/') + cuenta + QStringLiteral(".htm");
    imp.AsignarPropiedad(QStringLiteral("PrintFileName"), Archivo);
    imp.AsignarPropiedad(QStringLiteral("PrintFileType"), QString::number(kTipoHtml));
    imp.Destino = platform::ImpresionReportes::DestinoArchivo;
    // A copy, since the helper takes the voucher type by non-const reference.
    QString tipo = TC;
    printing::ModGlobal::GeneraAuxiliarComprobantes(tipo, Suc, Nro, Letra, QStringLiteral("0"), 3, QString(),
                                                    QString(), QString(), QString(), QString(), QString(),
                                                    QString(), false);
    // A budget that did not print (one that is not there prints nothing) has been told: no
    // attachment is made of it.
    if (!Imprimir(TC, IdComprobante, platform::ImpresionReportes::DestinoArchivo)) return false;

    // Read with a default of 0 when the setting is missing. The second print reuses the
    // destination held by the print component.
    const FormatoAdjunto formato = FormatoAdjuntoDe(core::Cfg(QStringLiteral("eMail_formatoadjunto")), 0);
    ArchivoAdjunto = NombreAdjunto(carpeta, cuenta, formato.extension);
    imp.AsignarPropiedad(QStringLiteral("PrintFileName"), ArchivoAdjunto);
    imp.AsignarPropiedad(QStringLiteral("PrintFileType"), formato.tipo);
    if (!Imprimir(TC, IdComprobante, qint16(imp.Destino))) return false;
    // When the format asks for PDF, the printed file is exported. ArchivoAdjunto is switched to
    // the PDF path even when the export fails, and the result is the export's.
    if (!formato.exportarPdf) return true;
    const QString pdf = NombreAdjunto(carpeta, cuenta, formato.extensionPdf);
    const bool ok = report::ExportarArchivo(ArchivoAdjunto, pdf, kTipoPdf);
    ArchivoAdjunto = pdf;
    return ok;
}

}  // namespace messaging
