// The budget link of the message form, in the branch that publishes the budget itself.

#include <QFile>
#include <QLineEdit>
#include <QTextBrowser>

#include "forms/control_types.h"
#include "messaging/adjunto_web.h"
#include "messaging/presupuesto.h"
#include "messaging/widgets/frm_enviar.h"
#include "messaging/widgets/frm_enviar_controles.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/vb_runtime.h"

namespace messaging {

void FrmEnviar::ObtenerLink(QString& Suc, QString& Nro, QString& Letra, bool CambiarLink, QString& Archivo,
                            QString& ArchivoAdjunto)
{
    if (CambiarLink) {
        ObtenerLink(true);
        return;
    }
    FrmEnviarControles& c = Cargar();
    const qint32 idContacto = ObtenerIdContacto(Texto(1));
    // Without a budget document of the caller's, the budget is printed here; a budget that did
    // not print has been told and is not published.
    if (Archivo.isEmpty() &&
        !ImprimirPresupuesto(TC, IdComprobante, Cuenta, Suc, Nro, Letra, Archivo, ArchivoAdjunto))
        return;
    if (HostDocumentos().isEmpty()) {
        if (!pSilencioso) platform::MsgBox(kNoConfigurado, vb::vbInformation, QStringLiteral("Aviso"));
        return;
    }
    const QString base = vb::Trim(IdComprobante);
    linkAdjunto_.clear();
    uploadAdjuntoWeb(ArchivoAdjunto, base, QStringLiteral("PDF"), true, false, true);
    // A budget that did not reach the server gets no link: the upload has told why.
    if (LinkPublicable(linkAdjunto_).isEmpty() || !c_) return;
    const bool presupuesto = TC.compare(QLatin1String("PR"), Qt::CaseInsensitive) == 0 &&
                             linkPresupuestoCfg_.compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
    const QString leyenda = presupuesto ? kLeyendaPresupuesto : QString();
    RegistrarArchivoPresupuesto(Cuenta, IdComprobante, presupuesto ? 1 : 0);
    c.WebBrowser1->setVisible(false);
    setTexto(3, MensajeLinkPresupuesto(modHelpDeskWeb::LinkDocumentoWeb(Cuenta, QString::number(idContacto)),
                                       leyenda));
    forms::SetTextLikeVb(c.txtAttach, ArchivoAdjunto);
    MostrarAntes = true;
    QFile::remove(Archivo);
}

}  // namespace messaging
