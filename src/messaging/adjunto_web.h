#pragma once
// Attachments published on the suite's upload server and links to its web document service.
// Where they live is site configuration: "Upload/Host" (the upload server's host name, with a
// port when needed), "Upload/WebDocumentHost" (the web document service's host) and
// "Upload/FtpClientProgram" (the suite's FTP client program, which must be in the program
// folder, "dazad.exe" by default). An empty host means the service is not configured.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace messaging {

inline const QString kPrefijoErrorSubida = QStringLiteral("** Error al subir el archivo ");
inline const QString kNoConfigurado = QStringLiteral(
    "No esta configurado el servidor para subir archivos. Comuniquese con su proveedor de sistemas.");

QString HostSubida();
QString HostDocumentos();
QString ProgramaClienteFtp();

// Where one upload goes, worked out before it is made.
struct Plan {
    QString nombreSubida;  // the name on the server (made safe for a path)
    QString destino;       // "/Clientes/<code>/<folder>/<name>"
    QString link;          // "https://" + host + destino
};

// The upload name and place for a file. `nombreArchivo` and `Ext` are rewritten as the upload
// rewrites them (empty name: "DOCUMENTO_TMP"; no dots in the extension; an HTML or style-sheet
// file keeps its own name and extension); `MantenerNombre` drops the server time stamp
// (year, month, day, hour, minute and second as plain numbers) and is forced by `EsContrato`.
// The folder is the local year and month, "CONTRATOS" or "PRESUPUESTOS".
Plan PlanSubida(const QString& codigoCuenta, const QString& host, const QString& archivoOriginal,
                QString& nombreArchivo, QString& Ext, bool& MantenerNombre, bool EsContrato,
                bool EsPresupuesto, const QDateTime& horaServidor, const QDate& fechaLocal);

// A name safe as the last part of a path: separators, control characters and ".." become "_".
QString NombreSeguro(const QString& nombre);

// The public link a publication produced, or "" when there is none to show a customer (no
// upload made, or a failed one).
QString LinkPublicable(const QString& linkAdjunto);

// Publishes one file on the upload server. It needs the suite's customer code ("FTP_CODIGOCTA"
// of the statistics database), the configured host and the FTP client program in the program
// folder; when one is missing it says so (unless `pSilencioso`) and leaves `LinkAdjunto` as it
// was. The file travels as a copy in the private temporary folder. On success `LinkAdjunto`
// holds the file's public link; on failure the reason has been shown (or written to the error
// log when unattended) and `LinkAdjunto` holds kPrefijoErrorSubida and the upload name, which
// LinkPublicable tells from a link. The result is always empty.
QString uploadAdjuntoWeb(const QString& archivoOriginal, QString& LinkAdjunto, bool pSilencioso,
                         QString nombreArchivo = QString(), QString Ext = QStringLiteral("pdf"),
                         bool MantenerNombre = false, bool EsContrato = false, bool EsPresupuesto = false);

// Writes `Dato` as one line (ANSI, CR LF) to `ruta`: a new file with `NoAgrega`, else appended.
// Errors are passed over; the result is always empty.
QVariant crearArchivo(const QString& ruta, const QString& Dato, bool NoAgrega = false);

namespace modHelpDeskWeb {

// "https://" + web document host + "/ac/budget_file?id=" + MezclarIdDocumento(id) + "&ib=" +
// DATABASE_ID_WEB ("106" when blank) + "&idc=" + idc trimmed.
QString LinkDocumentoWeb(const QString& id, const QString& idc, const QVariant& ignorado = QVariant());
// Each character of the id between two random digits 1-9, in turn first, second and third of
// its group of three. Obfuscation for the peer service's links, not a protection.
QString MezclarIdDocumento(const QString& id);

}  // namespace modHelpDeskWeb

inline const QString kLeyendaPresupuesto =
    QStringLiteral("LINK PARA VISUALIZAR Y FIRMAR NUESTRA PROPUESTA, AQUI");

// The message body after a fresh budget link (the branch of `ObtenerLink` that replaces the
// link): for a "PR" message with `GeneralinkPrespuesto` "SI" (any case) the earlier link, from
// "<a href='" through "' </a>.", gives way to a line break and the new link is appended; any
// other message, or any message while the web document service is not configured, comes back
// unchanged.
QString CambiarLinkPresupuesto(const QString& mensaje, const QString& TC, const QString& linkPresupuestoCfg,
                               const QString& cuenta, qint32 idContacto);

// Records a budget published for an account in MA_CUENTAS_ARCHIVOS_RELACIONADOS (file name
// "<IdComprobante>.PDF", the budget flag '1' or '0'), once per account and budget number.
void RegistrarArchivoPresupuesto(const QString& cuenta, const QString& idComprobante, int esPresupuesto);

// The whole message of a budget link: "<a href='" + link + "'> '" + caption + "' </a>.".
QString MensajeLinkPresupuesto(const QString& link, const QString& leyenda);

}  // namespace messaging
