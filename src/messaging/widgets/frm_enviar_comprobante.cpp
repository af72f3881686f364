// The message form's voucher mailing and its mail of an HTML file to an account: the work is the
// messaging library's; the form fills its boxes, previews and shows.

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include <QUrl>

#include "forms/control_types.h"
#include "messaging/e_mail_aux.h"
#include "messaging/envio_comprobante.h"
#include "messaging/widgets/frm_enviar.h"
#include "messaging/widgets/frm_enviar_controles.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/info_equipo.h"
#include "platform/suite/utilidades_suite.h"

namespace messaging {

namespace {

// Form width in twips. The preview spans it less 260 twips, so 12000 - 260 = 11740 twips,
// converted to pixels by vb::TwipsToPixels and placed 10 twips from the left.
constexpr int kAnchoForm = 12000;  // twips
// Height in twips the message box takes when the web preview is hidden and its room goes to the
// body.
constexpr int kAltoMensajeSinVista = 5460;

}  // namespace

// Runs the full routine with screen mode and forcing off and no fixed address. What that routine
// writes back into these copies is dropped.
void FrmEnviar::VerificaeMail(QString Cuenta_, QString TC_, QVariant IdComprobante_)
{
    bool porPantalla = false, forzar = false;
    QString fijo;
    VerificaeMail(Cuenta_, TC_, IdComprobante_, porPantalla, forzar, fijo);
}

// Builds the request from the arguments and hands it to the library with three callbacks: preview,
// send unseen, and show modally. Afterwards it copies back the account and screen mode the library
// may have changed. The Automatic box can turn forcing on but never off.
void FrmEnviar::VerificaeMail(QString& Cuenta_, QString& TC_, QVariant& IdComprobante_, bool& PorPantalla,
                              bool& ForzarEnvio, QString& eMailFijo)
{
    // Touching the check box loads the form, hidden.
    if (Cargar().ChkAutomatico->isChecked()) ForzarEnvio = true;
    PedidoComprobante p;
    p.Cuenta = Cuenta_;
    p.TC = TC_;
    p.IdComprobante = vb::CStr(IdComprobante_);
    p.PorPantalla = PorPantalla;
    p.ForzarEnvio = ForzarEnvio;
    p.eMailFijo = eMailFijo;
    // The four boxes as they stand before the library composes, so it sees what a caller already
    // filled in.
    const CamposMensaje actuales{Texto(0), Texto(1), Texto(2), Texto(3)};

    VentanaComprobante v;
    // The preview keeps the browser's top and height, stretches it across the form and loads the
    // local file it is given.
    v.vistaPrevia = [this](const QString& pie) {
        FrmEnviarControles& c = Cargar();
        c.WebBrowser1->setVisible(true);
        c.WebBrowser1->setGeometry(vb::TwipsToPixels(10), c.WebBrowser1->y(),
                                   vb::TwipsToPixels(kAnchoForm - 260), c.WebBrowser1->height());
        c.WebBrowser1->setSource(QUrl::fromLocalFile(pie));
        c.ventana->update();
    };
    // The composed message in the boxes, as the form is then sent or shown.
    auto llenar = [this, &p](const MensajeComprobante& m) {
        FrmEnviarControles& c = Cargar();
        ArchivoWeb = m.ArchivoWeb;
        MostrarAntes = !m.sinConfirmacion;
        TC = p.TC;
        IdComprobante = p.IdComprobante;
        Cuenta = p.Cuenta;
        PonerAdjuntos(m.Adjuntos);
        // The WhatsApp number and its label are filled only when the account is not blank.
        if (!vb::Trim(p.Cuenta).isEmpty()) {
            forms::SetTextLikeVb(c.txtParaWhatsapp, m.ParaWhatsapp);
            c.LblMailWSapp->setText(m.ParaWhatsapp);
        }
        setTexto(0, m.campos.De);
        setTexto(1, m.campos.Para);
        setTexto(2, m.campos.Asunto);
        setTexto(3, m.campos.Mensaje);
        // With the preview hidden, the message box grows to the height it has without a preview.
        c.WebBrowser1->setVisible(false);
        c.txtMensaje->resize(c.txtMensaje->width(), vb::TwipsToPixels(kAltoMensajeSinVista));
        MostrarAntes = false;
    };
    // Sends as a click on Send would, then reads the outcome before Unload closes this load of the
    // window.
    v.enviar = [this, llenar](const MensajeComprobante& m) {
        llenar(m);
        cmdSend_Click();
        const std::optional<ResultadoEnvio> r = ultimoEnvio_;
        Unload();
        return r;
    };
    // pSalir is cleared and MostrarAntes is set after filling, so the user sends. The modal
    // Mostrar returns only when the form closes.
    v.mostrar = [this, llenar](const MensajeComprobante& m) {
        llenar(m);
        pSalir = false;
        MostrarAntes = true;
        Mostrar(true);
    };

    const ResultadoComprobante r = messaging::VerificaeMail(p, actuales, v, linkPresupuestoCfg_);
    // Write-back to the caller's references, which the library may have changed in the request.
    Cuenta_ = p.Cuenta;
    PorPantalla = p.PorPantalla;
    // Ended in screen mode or from the error box: the form stays loaded and hidden.
    if (r.fin == ResultadoComprobante::Fin::Pantalla || r.fin == ResultadoComprobante::Fin::Abandonado)
        return;
    // Any other ending closes the form, so the next call loads a fresh window.
    Unload();
}

void FrmEnviar::EnviarMail_Especial(QString& Cuenta_, QString& Arch)
{
    // Temporary folder with a trailing separator, where the library prepares the mail's files.
    const QString carpeta = platform::gUtilidades->AgregarBarra(platform::gInfoEquipo->CarpetaTemporal());
    MostrarAntes = true;
    ArchivoWeb = Arch;
    const eMailAux::MailEspecial m = eMailAux::PrepararMailEspecial(Cuenta_, Arch, carpeta);
    if (m.De) setTexto(ClsID(QStringLiteral("De")), *m.De);
    // With no file, only the sender has been set and the form stays unshown.
    if (!m.conArchivo) return;
    forms::SetTextLikeVb(txtAttach(), m.Adjuntos);
    setTexto(ClsID(QStringLiteral("Mensaje")), m.Mensaje);
    setTexto(ClsID(QStringLiteral("Para")), m.Para);
    // Modeless: returns at once and leaves the form open.
    Mostrar(false);
}

}  // namespace messaging
