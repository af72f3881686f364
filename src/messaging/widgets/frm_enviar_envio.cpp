// The message form's sends, handed to the sender with the form's boxes (the e-mail and the
// WhatsApp hand-over), the method switch's WhatsApp text and the copy of that text to the
// clipboard.

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include "core/config_store.h"
#include "forms/control_types.h"
#include "forms/msg_box_temporal.h"
#include "messaging/adjunto_web.h"
#include "messaging/adjuntos.h"
#include "messaging/subir_archivo_https.h"
#include "messaging/whatsapp.h"
#include "messaging/widgets/frm_enviar.h"
#include "messaging/widgets/frm_enviar_controles.h"
#include "platform/mail/py_email.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/vb_runtime.h"

namespace messaging {

namespace {

// Qt stacks override cursors, so every one pushed (the busy callback pushes one per send) is
// popped until none remain.
void CursorNormal()
{
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

}  // namespace

MensajeEnvio FrmEnviar::MensajeDelFormulario()
{
    FrmEnviarControles& c = Cargar();
    MensajeEnvio m;
    m.cuenta = cuenta_;
    m.De = Texto(0);
    m.Para = Texto(1);
    m.Asunto = Texto(2);
    m.Mensaje = Texto(3);
    // Without a composed body the HTML body is left as MensajeEnvio starts it. The comparison goes
    // through TextoDeCuerpo on both sides, so forms that TextoDeCuerpo maps to the same text count
    // as unchanged.
    if (cuerpoCompuesto) {
        if (TextoDeCuerpo(m.Mensaje) == TextoDeCuerpo(cuerpoCompuesto->texto)) {
            m.MensajeHtml = TextoDeCuerpo(cuerpoCompuesto->html);
        } else {
            // The user edited the body, so the caller's values are normalised the same way and
            // escaped where they appear in the new text.
            QStringList valores;
            for (const QString& v : cuerpoCompuesto->valores) valores << TextoDeCuerpo(v);
            m.MensajeHtml = EscaparValoresHtml(TextoDeCuerpo(m.Mensaje), valores);
        }
    }
    // Goes through AdjuntosDe, so a handed list whose folders contain ";" reaches the sender
    // unsplit.
    m.Adjuntos = AdjuntosDe(c.txtAttach->text());
    m.ParaWhatsapp = c.txtParaWhatsapp->text();
    m.MensajeWhatsapp = c.txtMensajeWhatsapp->toPlainText();
    m.Cuenta = Cuenta;
    m.TC = TC;
    m.IdComprobante = IdComprobante;
    // Contact boxes are read through ValorPanel with each box's own cue text.
    m.contacto.Nombre = ValorPanel(c.TxtNombre, kCueNombre);
    m.contacto.Cargo = ValorPanel(c.TxtCargo, kCueCargo);
    m.contacto.Celular = ValorPanel(c.TxtTelefono, kCueTelefono);
    m.MostrarAntes = MostrarAntes;
    m.Silencioso = pSilencioso;
    // isHidden is true only for an explicitly hidden box, so the body counts as visible even while
    // the window itself is not shown.
    m.MensajeVisible = !c.txtMensaje->isHidden();
    return m;
}

bool FrmEnviar::EnviarPyMail()
{
    const MensajeEnvio m = MensajeDelFormulario();
    // The SMTP port is read from configuration again at every send.
    cuenta_.PuertoSmtp = vb::Trim(core::Cfg(QStringLiteral("email_puerto")));
    EnviadorMensajes enviador;
    enviador.crearComponente = [this] { return getPyMail(); };
    enviador.enviarDesdeOutlook = [this](const Mensaje& mensaje, const Acciones& acciones) {
        return EnviarDesdeOutLook(mensaje, acciones);
    };
    enviador.avisoTemporal = [](const QString& texto, int estilo, const QString& titulo, int segundos) {
        forms::MensajeTemporalIcono(texto, estilo, titulo, segundos);
    };
    // Guarded by c_ because the window may already be closed. Its wait cursor is popped later by
    // CursorNormal.
    enviador.ocupado = [this] {
        if (!c_) return;
        c_->cmdSend->setEnabled(false);
        c_->lstStatus->clear();
        QApplication::setOverrideCursor(Qt::WaitCursor);
    };
    const ResultadoEnvio r = enviador.Enviar(m);
    ultimoEnvio_ = r;
    CuerpoHtml = r.CuerpoHtml;
    // A sent message gets the notice and closes the form. Failed and partial sends re-enable Send
    // and also close it. A stopped send leaves the form open for a correction.
    switch (r.fin) {
        case ResultadoEnvio::Fin::Enviado:
            AvisoEnvioCorrecto();
            CerrarEnvio();
            return true;
        case ResultadoEnvio::Fin::Fallido:
        case ResultadoEnvio::Fin::Parcial:
            if (c_) {
                c_->lblProgress->clear();
                c_->cmdSend->setEnabled(true);
            }
            CursorNormal();
            CerrarEnvio();
            return false;
        case ResultadoEnvio::Fin::Detenido:
            FinTemprano();
            // The field the sender rejected gets the focus so the user can correct it.
            if (c_ && r.corregir == ResultadoEnvio::Campo::Asunto) c_->txtfields[2]->setFocus();
            if (c_ && r.corregir == ResultadoEnvio::Campo::De) c_->txtfields[0]->setFocus();
            return false;
    }
    return false;
}

std::unique_ptr<mail::PyEmail> FrmEnviar::getPyMail()
{
    return mail::CrearPyEmail();
}

// ---- the Outlook send and its files ----

vb::VbError FrmEnviar::EnviarDesdeOutLook(const Mensaje& mensaje, const Acciones& acciones)
{
    return messaging::EnviarDesdeOutLook(mensaje, acciones);
}

QString FrmEnviar::GetWindowsTempFolder()
{
    return messaging::GetWindowsTempFolder();
}

bool FrmEnviar::SubirArchivoHTTPS(const QString& sURL, const QString& sRutaArchivo,
                                  const QString& sRutaDestino)
{
    return messaging::SubirArchivoHTTPS(sURL, sRutaArchivo, sRutaDestino);
}

QString FrmEnviar::URLEncode(const QString& str)
{
    return messaging::URLEncode(str);
}

std::optional<QString> FrmEnviar::GetStringFile(QString& Value, bool Force)
{
    return messaging::GetStringFile(Value, Force);
}

QString FrmEnviar::EntreComillas(const QString& texto)
{
    return messaging::EntreComillas(texto);
}

std::optional<QString> FrmEnviar::NombreArchivoDeUrl(const QString& Url)
{
    return messaging::NombreArchivoDeUrl(Url);
}

QString FrmEnviar::TempFilePath(const QString& prefix, const QString& Ext)
{
    return messaging::TempFilePath(prefix, Ext);
}

bool FrmEnviar::SaveUtf8(const QString& FilePath, const QString& TXT)
{
    return messaging::SaveUtf8(FilePath, TXT);
}

void FrmEnviar::AppendLogFile(const QString& logPath, const QString& s)
{
    messaging::AppendLogFile(logPath, s);
}

// Only the address of the process is compared. A different QProcess resets the pending partial
// lines, and once the process has stopped the reader also takes the unterminated rest.
void FrmEnviar::LeerSalidaProceso(QProcess& proceso, QString& StdOut, QString& StdErr)
{
    // Another program's output starts afresh.
    if (procesoLeido_ != &proceso) {
        lectorSalida_ = LectorSalida();
        procesoLeido_ = &proceso;
    }
    lectorSalida_.LeerSalidaProceso(proceso, StdOut, StdErr, proceso.state() == QProcess::NotRunning);
}

void FrmEnviar::PonerAdjuntos(const QStringList& lista)
{
    FrmEnviarControles& c = Cargar();
    archAdjunto = TextoDeAdjuntos(lista);
    forms::SetTextLikeVb(c.txtAttach, archAdjunto);
    c.adjuntosDados = lista;
}

QStringList FrmEnviar::AdjuntosDe(const QString& texto)
{
    // The files a caller handed as a list, while the text still shows them; else the text split
    // once, here.
    const FrmEnviarControles& c = Cargar();
    // A handed list such as one file under a folder "a;b" gives the box a text that would split
    // into two wrong paths. While the text is unchanged, the list itself is returned instead.
    if (!c.adjuntosDados.isEmpty() && texto == TextoDeAdjuntos(c.adjuntosDados)) return c.adjuntosDados;
    return ListaDeAdjuntos(texto);
}

// Every completed or failed send passes here, sets pSalir and unloads the window.
void FrmEnviar::CerrarEnvio()
{
    EnvioManual = false;
    if (c_) c_->cmdSend->setEnabled(true);
    pSalir = true;
    CursorNormal();
    Unload();
}

// Unlike CerrarEnvio, this keeps the form loaded so the user can fix the field.
void FrmEnviar::FinTemprano()
{
    if (c_) c_->cmdSend->setEnabled(true);
    CursorNormal();
}

// ---- WhatsApp ----

void FrmEnviar::cmdEnviarWhatsapp_Click()
{
    // Loads the form first so the snapshot reads real boxes.
    Cargar();
    EnviadorMensajes enviador;
    const ResultadoEnvio r = enviador.EnviarWhatsapp(MensajeDelFormulario());
    ultimoEnvio_ = r;
    // A stopped hand-over keeps the form as it is. Any other ending sets pSalir but does not
    // unload.
    if (r.fin == ResultadoEnvio::Fin::Detenido) {
        if (c_ && r.corregir == ResultadoEnvio::Campo::NumeroWhatsapp) c_->txtParaWhatsapp->setFocus();
        return;
    }
    pSalir = true;
}

QString FrmEnviar::uploadAdjuntoWeb(const QString& archivoOriginal, const QString& nombreArchivo,
                                    const QString& Ext, bool MantenerNombre, bool EsContrato,
                                    bool EsPresupuesto)
{
    return messaging::uploadAdjuntoWeb(archivoOriginal, linkAdjunto_, pSilencioso, nombreArchivo, Ext,
                                       MantenerNombre, EsContrato, EsPresupuesto);
}

QVariant FrmEnviar::crearArchivo(const QString& ruta, const QString& Dato, bool NoAgrega)
{
    return messaging::crearArchivo(ruta, Dato, NoAgrega);
}

void FrmEnviar::PrepararWhatsapp()
{
    // The link is cleared so that a previous message's link never reaches this text. The wait
    // frame shows during the uploads.
    FrmEnviarControles& c = Cargar();
    linkAdjunto_.clear();
    c.frmEspera->setVisible(true);
    if (archAdjunto.isEmpty()) archAdjunto = c.txtAttach->text();
    if (!vb::Trim(archAdjunto).isEmpty()) {
        const QString fecha = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        const QStringList partes = AdjuntosDe(archAdjunto);
        if (partes.size() == 1) {
            const QString& unico = partes.first();
            // A single file with a voucher type is named type plus id, "FA" and "123" giving
            // "FA123". Otherwise it is named by the date, uploaded as PDF when its name contains
            // ".pdf", else as HTML.
            if (!TC.isEmpty())
                uploadAdjuntoWeb(unico, TC + IdComprobante, QStringLiteral("PDF"));
            else if (vb::Trim(unico).contains(QLatin1String(".pdf"), Qt::CaseInsensitive))
                uploadAdjuntoWeb(unico, fecha, QStringLiteral("PDF"));
            else
                uploadAdjuntoWeb(unico, fecha, QStringLiteral("HTML"));
        } else if (partes.size() > 1) {
            // Every part is uploaded, also after one that left no link; a failed upload's error
            // text stands as its link, a style sheet's link is left out; the newest comes first.
            // A part the upload refused leaves an empty line, so the text still announces the
            // documents the message was meant to carry, even when none could be published.
            QString lista;
            // Each part is named "yyyyMMdd_" plus its index. Prepending each link means parts a
            // and b give "linkB CR LF linkA CR LF", which is then wrapped in CR LF on both sides.
            for (int i = 0; i < partes.size(); ++i) {
                linkAdjunto_.clear();
                uploadAdjuntoWeb(partes.at(i), fecha + QStringLiteral("_") + QString::number(i),
                                 QStringLiteral("PDF"));
                if (!linkAdjunto_.contains(QLatin1String(".css"), Qt::CaseInsensitive))
                    lista = linkAdjunto_ + QStringLiteral("\r\n") + lista;
            }
            linkAdjunto_ = QStringLiteral("\r\n") + lista + QStringLiteral("\r\n");
        }
    }
    // The uploads may have let the window close, so c_ is checked before touching it again.
    if (!c_) return;
    c_->frmEspera->setVisible(false);
    // The WhatsApp text is composed from the body's lines, the subject and the links. CR LF
    // becomes LF for the plain text box.
    QString texto = TextoDesdeCorreo(LineasCrLf(Texto(QStringLiteral("mensaje"))),
                                     Texto(QStringLiteral("Asunto")), linkAdjunto_);
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    c_->txtMensajeWhatsapp->setPlainText(texto);
}

void FrmEnviar::CmdCopiar_Click()
{
    FrmEnviarControles& c = Cargar();
    QClipboard* portapapeles = QGuiApplication::clipboard();
    if (!portapapeles) return;
    portapapeles->clear();
    portapapeles->setText(c.txtMensajeWhatsapp->toPlainText());
    c.lblAviso->setVisible(true);
    // A local event loop waits one second with the window still responsive. The window may close
    // meanwhile, so c_ is checked again before hiding the notice.
    QEventLoop espera;
    QTimer::singleShot(1000, &espera, &QEventLoop::quit);
    espera.exec();
    if (c_) c_->lblAviso->setVisible(false);
}

}  // namespace messaging
