// Attachment upload and document links.

#include "messaging/adjunto_web.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include "core/config_store.h"
#include "core/file_helpers.h"
#include "db/db_dll.h"
#include "messaging/subir_archivo_https.h"
#include "platform/runtime/app_info.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/text_codec.h"
#include "platform/runtime/vb_runtime.h"

namespace messaging {

QString HostSubida()
{
    // The configured upload host with surrounding blanks removed; uploadAdjuntoWeb treats an empty
    // result as "not configured" and stops before making any file.
    return vb::Trim(platform::Setting(QStringLiteral("Upload/Host")));
}

QString HostDocumentos()
{
    return vb::Trim(platform::Setting(QStringLiteral("Upload/WebDocumentHost")));
}

QString ProgramaClienteFtp()
{
    return vb::Trim(
        platform::Setting(QStringLiteral("Upload/FtpClientProgram"), QStringLiteral("dazad.exe")));
}

QString NombreSeguro(const QString& nombre)
{
    QString r;
    r.reserve(nombre.size());
    // Each character is checked on its own: "/", "\" and control characters become "_", so the
    // name cannot reach another folder inside destino; "a/..\b" first gives "a_.._b".
    for (const QChar c : nombre)
        r += (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
                 ? QLatin1Char('_')
                 : c;
    while (r.contains(QLatin1String(".."))) r.replace(QLatin1String(".."), QLatin1String("_"));
    // After the ".." pass that example ends as "a___b"; a name that comes out empty becomes "_",
    // so destino never ends in a bare folder.
    return r.isEmpty() ? QStringLiteral("_") : r;
}

QString LinkPublicable(const QString& linkAdjunto)
{
    // A blank or whitespace-only link, or one starting with the failure marker that
    // uploadAdjuntoWeb writes, gives ""; any other text is passed through as it is, untrimmed.
    if (vb::Trim(linkAdjunto).isEmpty() || linkAdjunto.startsWith(kPrefijoErrorSubida)) return QString();
    return linkAdjunto;
}

Plan PlanSubida(const QString& codigoCuenta, const QString& host, const QString& archivoOriginal,
                QString& nombreArchivo, QString& Ext, bool& MantenerNombre, bool EsContrato,
                bool EsPresupuesto, const QDateTime& horaServidor, const QDate& fechaLocal)
{
    // A contract always keeps its name, and the caller's flag is rewritten too because it is
    // passed by reference.
    if (EsContrato) MantenerNombre = true;
    if (nombreArchivo.isEmpty()) nombreArchivo = QStringLiteral("DOCUMENTO_TMP");
    // Every dot is removed, not only a leading one, so ".pdf" becomes "pdf"; the separator dot is
    // added back below.
    Ext.remove(QLatin1Char('.'));
    QString nombre;
    if (MantenerNombre) {
        nombre = nombreArchivo + QLatin1Char('.') + Ext;
    } else {
        // The stamp comes from the server's clock, while the month folder further down comes from
        // the local date.
        const QDate d = horaServidor.date();
        const QTime t = horaServidor.time();
        nombre = nombreArchivo + QLatin1Char('_') + QString::number(d.year()) + QString::number(d.month()) +
                 QString::number(d.day()) + QString::number(t.hour()) + QString::number(t.minute()) +
                 QString::number(t.second()) + QLatin1Char('.') + Ext;
    }
    // The test finds ".html" or ".css" anywhere in the original path, in any case. Such a file
    // drops the name built above, stamp included, and takes its own last path part:
    // "C:\web\index.HTML" gives "index.HTML" and Ext "HTML".
    if (archivoOriginal.contains(QLatin1String(".html"), Qt::CaseInsensitive) ||
        archivoOriginal.contains(QLatin1String(".css"), Qt::CaseInsensitive)) {
        QString r = archivoOriginal;
        r.replace(QLatin1Char('\\'), QLatin1Char('/'));
        nombre = r.mid(r.lastIndexOf(QLatin1Char('/')) + 1);
        const int punto = nombre.lastIndexOf(QLatin1Char('.'));
        Ext = punto >= 0 ? nombre.mid(punto + 1) : QString();
    }

    Plan p;
    p.nombreSubida = NombreSeguro(nombre);
    const QString h = vb::Trim(host);
    // Contracts win over budgets when both flags are set; this branch trims the account code,
    // while the month branch uses it as given.
    if (EsContrato || EsPresupuesto) {
        const QString carpeta = EsContrato ? QStringLiteral("/CONTRATOS/") : QStringLiteral("/PRESUPUESTOS/");
        p.destino = QStringLiteral("/Clientes/") + vb::Trim(codigoCuenta) + carpeta + p.nombreSubida;
    } else {
        p.destino = QStringLiteral("/Clientes/") + codigoCuenta + QLatin1Char('/') +
                    fechaLocal.toString(QStringLiteral("yyyyMM")) + QLatin1Char('/') + p.nombreSubida;
    }
    // The link repeats destino under the trimmed host, so it names exactly the place the file is
    // sent to.
    p.link = QStringLiteral("https://") + h + p.destino;
    return p;
}

QString uploadAdjuntoWeb(const QString& archivoOriginal, QString& LinkAdjunto, bool pSilencioso,
                         QString nombreArchivo, QString Ext, bool MantenerNombre, bool EsContrato,
                         bool EsPresupuesto)
{
    QString aux;
    QString codigo;
    // Without the statistics database there is no customer code to read.
    if (db::gDBEstadisticas->gOpenFlag) {
        codigo = core::CfgKQ(QStringLiteral("FTP_CODIGOCTA"), aux);
        if (codigo.isEmpty()) codigo = core::CfgKQ(QStringLiteral("FTP_CODIGOCTA"), aux);
    }
    // The checks run in order (customer code, host, program), and each returns before any file is
    // written, so LinkAdjunto keeps whatever the caller had.
    if (vb::Trim(codigo).isEmpty()) {
        if (!pSilencioso)
            platform::MsgBox(
                QStringLiteral("Debe configurar el codigo de cliente!\r\nComuniquese con Zelt Net Plus."),
                vb::vbInformation, QStringLiteral("Aviso"));
        return QString();
    }
    const QString host = HostSubida();
    if (host.isEmpty()) {
        if (!pSilencioso) platform::MsgBox(kNoConfigurado, vb::vbInformation, QStringLiteral("Aviso"));
        return QString();
    }
    const QString programa = ProgramaClienteFtp();
    if (programa.isEmpty() || !core::ArchivoExiste(platform::ProgramFile(programa))) {
        if (!pSilencioso)
            platform::MsgBox(
                QStringLiteral(
                    "No se encuentra el cliente FTP DaZAD, comuniquelo a su proveedor de sistemas."),
                vb::vbInformation, QStringLiteral("Aviso"));
        return QString();
    }

    // nombreArchivo, Ext and MantenerNombre are this function's own copies, so PlanSubida's
    // rewrites of them go no further than this call.
    const Plan plan = PlanSubida(codigo, host, archivoOriginal, nombreArchivo, Ext, MantenerNombre,
                                 EsContrato, EsPresupuesto, db::FechaServidor(), QDate::currentDate());

    // The FTP client's command file names the last upload.
    vb::DoEvents();
    const QString comandos = platform::ProgramFile(QStringLiteral("ComandosI.txt"));
    // The command file is deleted and then appended to, so it holds just this upload's name as one
    // line.
    QFile::remove(comandos);
    vb::DoEvents();
    crearArchivo(comandos, plan.nombreSubida);

    // The file travels as a copy under its upload name in the private temporary folder, so a
    // caller's name never decides where anything is written.
    const QString carpeta = core::CarpetaTemporalPrivada();
    // Without a private temporary folder no copy is made, and the original path is uploaded as it
    // is.
    const QString copia = carpeta.isEmpty() ? QString() : carpeta + QLatin1Char('/') + plan.nombreSubida;
    const bool copiada = !copia.isEmpty() && core::ExisteArchivo(archivoOriginal) &&
                         core::CopiarArchivo(QString(archivoOriginal).remove(QLatin1Char('"')), copia);

    // The link is set before the upload, so a success needs no further step; only a failure
    // overwrites it below.
    LinkAdjunto = plan.link;
    const bool subido =
        SubirArchivoHTTPS(QStringLiteral("https://") + host + QStringLiteral("/uploadvb6.aspx"),
                          copiada ? copia : archivoOriginal, plan.destino);
    vb::DoEvents();
    // The reason was shown by the upload; the error text stands where the link would (the
    // WhatsApp text shows it to the user), and LinkPublicable keeps it out of every message.
    if (!subido) LinkAdjunto = kPrefijoErrorSubida + plan.nombreSubida;
    vb::DoEvents();
    // The copy is removed whether or not the upload worked.
    if (!copia.isEmpty()) QFile::remove(copia);
    return QString();
}

QVariant crearArchivo(const QString& ruta, const QString& Dato, bool NoAgrega)
{
    // With NoAgrega the file is deleted first, so the written line becomes its only content;
    // otherwise the line is added at its end.
    if (NoAgrega) QFile::remove(ruta);
    platform::AppendAnsiLine(ruta, Dato);
    return QVariant();
}

namespace modHelpDeskWeb {

QString MezclarIdDocumento(const QString& id)
{
    QString r;
    r.reserve(id.size() * 3);
    QRandomGenerator* g = QRandomGenerator::global();
    for (qsizetype i = 0; i < id.size(); ++i) {
        // Both padding digits are drawn from 1 to 9, never 0, and drawn fresh for every character,
        // so the same id gives a different text on each call.
        const QChar d1 = QChar(u'0' + g->bounded(1, 10));
        const QChar d2 = QChar(u'0' + g->bounded(1, 10));
        // The place of the id character cycles with its index: "123" gives "1ab", then "c2d", then
        // "ef3", where the letters are random digits. The result is always three times as long as
        // the id.
        switch (i % 3) {
            case 0:
                r += id.at(i) + QString(d1) + d2;
                break;
            case 1:
                r += d1 + QString(id.at(i)) + d2;
                break;
            default:
                r += d1 + QString(d2) + id.at(i);
                break;
        }
    }
    return r;
}

QString LinkDocumentoWeb(const QString& id, const QString& idc, const QVariant& ignorado)
{
    Q_UNUSED(ignorado);
    QString base = vb::Trim(core::Cfg(QStringLiteral("DATABASE_ID_WEB")));
    // A blank setting falls back to the fixed value; the id goes in mixed but untrimmed, while idc
    // is trimmed.
    if (base.isEmpty()) base = QStringLiteral("106");
    return QStringLiteral("https://") + HostDocumentos() + QStringLiteral("/ac/budget_file?id=") +
           MezclarIdDocumento(id) + QStringLiteral("&ib=") + base + QStringLiteral("&idc=") + vb::Trim(idc);
}

}  // namespace modHelpDeskWeb

QString CambiarLinkPresupuesto(const QString& mensaje, const QString& TC, const QString& linkPresupuestoCfg,
                               const QString& cuenta, qint32 idContacto)
{
    const bool presupuesto = TC.compare(QLatin1String("PR"), Qt::CaseInsensitive) == 0 &&
                             linkPresupuestoCfg.compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
    // Without the web document service a link would lead nowhere: the message stays.
    if (!presupuesto || HostDocumentos().isEmpty()) return mensaje;
    QString texto = mensaje;
    const QString fin = QStringLiteral("' </a>.");
    // Both positions are 1-based, with 0 meaning not found. Only the first opening marker and the
    // first closing marker count, and the old link is cut only when the closing one comes after
    // the opening one.
    const int h = vb::InStr(texto, QStringLiteral("<a href='"), true);
    const int l = vb::InStr(texto, fin, true);
    // The first h - 1 characters keep everything before "<a href='", and mid skips the whole
    // closing marker. For "Hi <a href='x'> 'L' </a>. Bye", h is 4 and the text becomes "Hi " + CR
    // LF + " Bye".
    if (h > 0 && l > h) texto = texto.left(h - 1) + QStringLiteral("\r\n") + texto.mid(l - 1 + fin.size());
    // The new link takes the account as the document id and the contact number as idc, in the same
    // form MensajeLinkPresupuesto writes, so a later call finds and replaces it.
    return texto + QStringLiteral("\r\n<a href='") +
           modHelpDeskWeb::LinkDocumentoWeb(cuenta, QString::number(idContacto)) + QStringLiteral("'> '") +
           kLeyendaPresupuesto + fin;
}

void RegistrarArchivoPresupuesto(const QString& cuenta, const QString& idComprobante, int esPresupuesto)
{
    const QString c = vb::Trim(cuenta);
    const QString id = vb::Trim(idComprobante);
    ado::Recordset rs;
    // Looking for an existing row for this account and budget number before inserting keeps one
    // row per pair.
    db::gDB->AbrirRecordset(QStringLiteral("Select * from MA_CUENTAS_ARCHIVOS_RELACIONADOS where CUENTA = ") +
                                db::DB_Dll::SQLValue(c) + QStringLiteral(" AND NroPresupuesto = ") +
                                db::DB_Dll::SQLValue(id) + QStringLiteral(" "),
                            rs);
    // A row is inserted only when the recordset opened and is empty, so a failed query writes
    // nothing.
    if (rs.State() == ado::adStateOpen && rs.Eof()) {
        // The same quoted "<id>.PDF" text fills both RUTA_ARCHIVO and OBSERVACIONES, and the flag
        // goes in as the text of the number.
        const QString archivo = db::DB_Dll::SQLValue(QString(id + QStringLiteral(".PDF")));
        db::gDB->Cnn().Execute(
            QStringLiteral("INSERT INTO MA_CUENTAS_ARCHIVOS_RELACIONADOS (CUENTA,RUTA_ARCHIVO,"
                           "OBSERVACIONES, EsPresupuesto,NroPresupuesto) VALUES (") +
            db::DB_Dll::SQLValue(c) + QLatin1Char(',') + archivo + QLatin1Char(',') + archivo +
            QLatin1Char(',') + db::DB_Dll::SQLValue(QString::number(esPresupuesto)) + QStringLiteral(", ") +
            db::DB_Dll::SQLValue(id) + QStringLiteral(")"));
    }
    // The recordset is closed on every path, whether or not a row was inserted.
    db::gDB->CierraRecordset(rs);
}

QString MensajeLinkPresupuesto(const QString& link, const QString& leyenda)
{
    return QStringLiteral("<a href='") + link + QStringLiteral("'> '") + leyenda + QStringLiteral("' </a>.");
}

}  // namespace messaging
