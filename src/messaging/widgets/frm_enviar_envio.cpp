// The message form's sends: the e-mail through the mail component or the Outlook sending
// program, the WhatsApp hand-over to WhatsApp Web, the method switch's WhatsApp text and the copy
// of that text to the clipboard.

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "core/cargar_configuracion.h"
#include "core/config_store.h"
#include "forms/msg_box_temporal.h"
#include "messaging/adjunto_web.h"
#include "messaging/cuenta_mail.h"
#include "messaging/e_mail_aux.h"
#include "messaging/envio_correo.h"
#include "messaging/envio_globals.h"
#include "messaging/outlook_envio.h"
#include "messaging/whatsapp.h"
#include "messaging/widgets/frm_enviar.h"
#include "messaging/widgets/frm_enviar_controles.h"
#include "platform/mail/py_email.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"

namespace {

const QString kAvisoOperador = QStringLiteral("Aviso al operador");

// A text box holds its lines with line feeds; the mail bodies are built from CR LF lines, as the
// message text always had them.
QString ConCrLf(QString texto)
{
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    texto.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return texto;
}

void CursorNormal()
{
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

}  // namespace

std::unique_ptr<PyEmail> FrmEnviar::getPyMail()
{
    return std::make_unique<PyEmail>();
}

bool FrmEnviar::EnviarPyMail()
{
    FrmEnviarControles& c = Cargar();
    const QString mensaje = Texto(3);
    GrabaCfg(ClaveUltimoMensaje(), QString(), mensaje, false, QLatin1String(kGrupoDatos), true, false);
    GrabarContacto();
    if (!c_) return false;

    cuenta_.PuertoSmtp = vb::Trim(Cfg(QStringLiteral("email_puerto")));
    const envio_correo::Servidor servidor = envio_correo::ServidorYPuerto(
        cuenta_.TipoServidor, cuenta_.ServidorSmtp, cuenta_.UsuarioMail, cuenta_.PuertoSmtp);

    if (EsSIRecortado(Cfg(QStringLiteral("eMail_Outlook")))) {
        const VbError error = EnviarDesdeOutLook();
        if (error.isError()) {
            ErrorDeEnvio(error);
            return false;
        }
        CerrarEnvio();
        return true;
    }

    // The program carries no sender account of its own: without one there is nothing to log in with.
    if (!cuenta_.Configurada()) {
        if (!pSilencioso) platform::MsgBox(kCuentaNoConfigurada, vb::vbExclamation, kAvisoOperador);
        RegistrarEnvio(true, kCuentaNoConfigurada);
        return false;
    }

    std::unique_ptr<PyEmail> mail = getPyMail();
    if (!mail) {
        if (!pSilencioso)
            platform::MsgBox(
                QStringLiteral("No se encuentra la biblioteca PyEmail.DLL o la misma no esta registrada "
                               "correctamente, verifiquelo y vuelva a intentarlo"),
                vb::vbCritical, kAvisoOperador);
        return false;
    }
    if (!mail->Conectar(servidor.nombre, cuenta_.UsuarioMail, cuenta_.ClaveMail, servidor.puerto)) {
        if (mail->Err().isError()) {
            ErrorDeEnvio(mail->Err());
            return false;
        }
        const QString motivo =
            QStringLiteral("No se ha podido autenticar en el server SMTP con los parametros indicados");
        if (!pSilencioso)
            platform::MsgBox(
                motivo + QStringLiteral("\r\nVerifique los puertos habituales son: 587 465 25 verifique "
                                        "tambien usuario y contrase\u00F1a\r\ny vuelva a intentarlo"),
                vb::vbCritical, kAvisoOperador);
        // The attempt is logged: a letter run shows which customers did not get their mail.
        RegistrarEnvio(true, motivo);
        return false;
    }

    c.cmdSend->setEnabled(false);
    c.lstStatus->clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);

    if (!mail->Crear()) {
        FalloSinEnvio(
            QStringLiteral("No se ha podido crear el correo con los parametros indicados, verifiquelo y "
                           "vuelva a intentarlo"));
        return false;
    }

    const QString de = Texto(0);
    const QString emailDe = vb::Trim(Cfg(QStringLiteral("email_de")));
    if (de.contains(QLatin1Char('@'))) {
        mail->Remitente(cuenta_.UsuarioMail);
        mail->ResponderA(de);
    } else if (!emailDe.isEmpty()) {
        mail->Remitente(cuenta_.UsuarioMail);
        mail->ResponderA(emailDe);
    } else {
        if (!pSilencioso)
            platform::MsgBox(QStringLiteral("Por favor escriba el Email De, y vuelva a intentar"),
                             vb::vbInformation, kAvisoOperador);
        if (c_) c_->txtfields[0]->setFocus();
        FinTemprano();
        return false;
    }

    const QString para = Texto(1);
    if (vb::Trim(para).contains(QLatin1Char(';'))) {
        for (const QString& parte : vb::Trim(para).split(QLatin1Char(';'))) mail->AgregarDestinatario(parte);
    } else if (!mail->AgregarDestinatario(para)) {
        if (!pSilencioso)
            platform::MsgBox(
                QStringLiteral("No se ha podido agregar los destinatarios el correo con los parametros "
                               "indicados, verifiquelo y vuelva a intentarlo"),
                vb::vbCritical, kAvisoOperador);
        FinTemprano();
        return false;
    }

    mail->Motivo(envio_correo::MotivoCapitalizado(Texto(2)));
    QString texto = ConCrLf(mensaje);
    const QString textoPlano = texto;
    cuerpoHtml_ = envio_correo::SinVocalesAcentuadas(eMailAux::TextoAHtml(texto));
    mail->MensajeTexto(gUtilidades->NormalizarTexto(textoPlano));
    mail->MensajeHTML(gUtilidades->NormalizarTexto(cuerpoHtml_));

    const QString adjuntos = c.txtAttach->text();
    if (!vb::Trim(adjuntos).isEmpty()) {
        if (vb::Trim(adjuntos).contains(QLatin1Char(';'))) {
            for (const QString& parte : vb::Trim(adjuntos).split(QLatin1Char(';'))) mail->Adjuntar(parte);
        } else if (!mail->Adjuntar(adjuntos)) {
            FalloSinEnvio(
                QStringLiteral("No se ha podido Adjuntar al correo con los parametros indicados, verifiquelo "
                               "y vuelva a intentarlo"));
            return false;
        }
    }

    const bool enviado = mail->Enviar();
    if (!enviado && mail->Err().isError()) {
        ErrorDeEnvio(mail->Err());
        return false;
    }
    if (enviado)
        EnvioCorrecto();
    else
        EnvioFallido();
    CerrarEnvio();
    return enviado;
}

void FrmEnviar::FalloSinEnvio(const QString& motivo)
{
    if (!pSilencioso) platform::MsgBox(motivo, vb::vbCritical, kAvisoOperador);
    // Every attempt has its row in the send log, this one too.
    RegistrarEnvio(true, motivo);
    CerrarEnvio();
}

void FrmEnviar::CerrarEnvio()
{
    EnvioManual = false;
    if (c_) c_->cmdSend->setEnabled(true);
    pSalir = true;
    if (MostrarAntes && c_) {
        const QString de = Texto(0);
        if (!vb::Trim(de).isEmpty() && vb::Trim(Cfg(QStringLiteral("email_de"))).isEmpty())
            GrabaCfg(QStringLiteral("email_de"), de, QString(), false, QLatin1String(kGrupoDatos), true,
                     false);
    }
    CursorNormal();
    Unload();
}

void FrmEnviar::FinTemprano()
{
    if (c_) c_->cmdSend->setEnabled(true);
    CursorNormal();
}

void FrmEnviar::ErrorDeEnvio(const VbError& error)
{
    const envio_correo::Caja caja = envio_correo::CajaDeError(error);
    if (!pSilencioso) platform::MsgBox(caja.texto, vb::vbCritical, caja.titulo);
    FinTemprano();
    // One failure row for the customer whose mail did not go; the form stays open.
    if (c_) RegistrarEnvio(true, vb::Trim(caja.texto));
}

VbError FrmEnviar::EnviarDesdeOutLook()
{
    FrmEnviarControles& c = Cargar();
    outlook::Mensaje m{Texto(1), Texto(2), ConCrLf(Texto(3)), c.txtAttach->text()};
    outlook::Acciones a;
    a.EnvioCorrecto = [this] { EnvioCorrecto(); };
    a.EnvioFallido = [this] { EnvioFallido(); };
    a.RegistrarEnvio = [this](bool hayError, const QString& textoError, const QString& codigo) {
        RegistrarEnvio(hayError, textoError, codigo, false);
    };
    a.AvisoProgramaFaltante = [this](const QString& aviso) {
        if (!pSilencioso && !EnvioDesatendido())
            MensajeTemporalIcono(aviso, vb::vbCritical, QStringLiteral("AVISO AL OPERADOR"), 5);
    };
    a.DialogoError = [](const VbError& e) {
        return gUtilidades->DialogoError(e, -1, QStringLiteral("EnviarDesdeOutLook"));
    };
    return outlook::EnviarDesdeOutLook(m, a);
}

// ---- WhatsApp ----

void FrmEnviar::cmdEnviarWhatsapp_Click()
{
    FrmEnviarControles& c = Cargar();
    const QString numero = c.txtParaWhatsapp->text();
    const QString texto = c.txtMensajeWhatsapp->toPlainText();
    if (vb::Trim(numero).isEmpty()) {
        platform::MsgBox(QStringLiteral("Debe informar el n\u00FAmero de contacto"), vb::vbInformation,
                         QStringLiteral("Aviso"));
        return;
    }
    if (vb::Trim(texto).isEmpty()) {
        platform::MsgBox(QStringLiteral("Debe informar el mensaje a enviar"), vb::vbInformation,
                         QStringLiteral("Aviso"));
        return;
    }
    const std::optional<QString> destino = whatsapp::NumeroParaEnvio(numero);
    if (!destino) {
        platform::MsgBox(whatsapp::kNumeroNoValido, vb::vbInformation, QStringLiteral("Aviso"));
        if (c_) c_->txtParaWhatsapp->setFocus();
        return;
    }
    const QString direccion = whatsapp::DireccionEnvio(*destino, texto);
    if (whatsapp::AbrirDireccion(direccion)) {
        RegistrarEnvio(false, QString(), QString(), true);
    } else {
        // Logged "OK" only when the browser took the message.
        const QString motivo = QStringLiteral("No se pudo abrir WhatsApp Web");
        if (!pSilencioso) platform::MsgBox(motivo, vb::vbExclamation, QStringLiteral("Aviso"));
        RegistrarEnvio(true, QString(), motivo, true);
    }
    pSalir = true;
}

QString FrmEnviar::uploadAdjuntoWeb(const QString& archivoOriginal, const QString& nombreArchivo,
                                    const QString& Ext, bool MantenerNombre, bool EsContrato,
                                    bool EsPresupuesto)
{
    return ::uploadAdjuntoWeb(archivoOriginal, linkAdjunto_, pSilencioso, nombreArchivo, Ext, MantenerNombre,
                              EsContrato, EsPresupuesto);
}

void FrmEnviar::PrepararWhatsapp()
{
    FrmEnviarControles& c = Cargar();
    linkAdjunto_.clear();
    c.frmEspera->setVisible(true);
    if (archAdjunto.isEmpty()) archAdjunto = c.txtAttach->text();
    if (!vb::Trim(archAdjunto).isEmpty()) {
        const QString fecha = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        const QStringList partes = archAdjunto.split(QLatin1Char(';'));
        if (partes.size() == 1) {
            if (!TC.isEmpty())
                uploadAdjuntoWeb(archAdjunto, TC + IdComprobante, QStringLiteral("PDF"));
            else if (vb::Trim(archAdjunto).contains(QLatin1String(".pdf"), Qt::CaseInsensitive))
                uploadAdjuntoWeb(archAdjunto, fecha, QStringLiteral("PDF"));
            else
                uploadAdjuntoWeb(archAdjunto, fecha, QStringLiteral("HTML"));
        } else {
            QString lista;
            for (int i = 0; i < partes.size(); ++i) {
                linkAdjunto_.clear();
                uploadAdjuntoWeb(partes.at(i), fecha + QStringLiteral("_") + QString::number(i),
                                 QStringLiteral("PDF"));
                if (!linkAdjunto_.contains(QLatin1String(".css"), Qt::CaseInsensitive))
                    lista = linkAdjunto_ + QStringLiteral("\r\n") + lista;
                // Without an upload server every upload is refused alike: one notice is enough.
                if (linkAdjunto_.isEmpty()) break;
            }
            linkAdjunto_ = QStringLiteral("\r\n") + lista + QStringLiteral("\r\n");
            if (linkAdjunto_.trimmed().isEmpty()) linkAdjunto_.clear();
        }
    }
    if (!c_) return;
    c_->frmEspera->setVisible(false);
    QString texto = whatsapp::TextoDesdeCorreo(ConCrLf(Texto(QStringLiteral("mensaje"))),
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
    QEventLoop espera;
    QTimer::singleShot(1000, &espera, &QEventLoop::quit);
    espera.exec();
    if (c_) c_->lblAviso->setVisible(false);
}
