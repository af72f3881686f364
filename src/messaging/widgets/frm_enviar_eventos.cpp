// The message form's commands, keys, command bar, contact panel and send outcome.

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>

#include "commandbar/util_net.h"
#include "core/command_line.h"
#include "db/db_dll.h"
#include "forms/control_types.h"
#include "forms/msg_box_temporal.h"
#include "messaging/adjunto_web.h"
#include "messaging/adjuntos.h"
#include "messaging/contactos.h"
#include "messaging/envio_globals.h"
#include "messaging/registro_envio.h"
#include "messaging/widgets/frm_enviar.h"
#include "messaging/widgets/frm_enviar_controles.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/info_equipo.h"

namespace messaging {

namespace {

// VB's colour values of the panel's two states: window text (system colour 8) and grey text
// (system colour 17).
constexpr qint64 kColorTextoVentana = -2147483640;
constexpr qint64 kColorTextoGris = -2147483631;

// Compares case-insensitively, so a command-bar tag such as "CERRAR" matches "Cerrar" or "cerrar"
// too.
bool Igual(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// The filters of the attachment chooser in Qt's form ("Images (*.bmp *.jpg *.gif)").
QStringList FiltrosQt(const QString& filtroVb)
{
    const QStringList partes = filtroVb.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < partes.size(); i += 2) {
        QString descripcion = partes.at(i);
        const int par = descripcion.indexOf(QLatin1Char('('));
        if (par > 0) descripcion = descripcion.left(par).trimmed();
        QString patrones = partes.at(i + 1);
        patrones.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Becomes "*" so that names without a dot match as well.
        if (patrones == QLatin1String("*.*")) patrones = QStringLiteral("*");
        out << descripcion + QStringLiteral(" (") + patrones + QStringLiteral(")");
    }
    return out;
}

}  // namespace

// ---- keys, command bar and method ----

bool FrmEnviar::ModoEmail()
{
    // Option 0 is e-mail and option 1 is WhatsApp; Cargar() makes sure the controls exist before
    // they are read.
    return Cargar().optMetodoEnvio[0]->isChecked();
}

void FrmEnviar::Form_KeyDown(int keyCode)
{
    // In e-mail mode F2 sends, F5 looks up addresses and Escape closes through cmdExit_Click. In
    // WhatsApp mode only F2 and F5 act, on the WhatsApp commands, and Escape is ignored.
    if (ModoEmail()) {
        switch (keyCode) {
            case Qt::Key_F2:
                cmdSend_Click();
                break;
            case Qt::Key_F5:
                CmdConsultar_Click();
                break;
            case Qt::Key_Escape:
                cmdExit_Click();
                break;
            default:
                break;
        }
        return;
    }
    switch (keyCode) {
        case Qt::Key_F2:
            cmdEnviarWhatsapp_Click();
            break;
        case Qt::Key_F5:
            cmdConsultarContacto_Click();
            break;
        default:
            break;
    }
}

void FrmEnviar::UtilNet1_ItemClick(const QString& BTag)
{
    // A null c_ means the form is not loaded, so a late click from the bar does nothing.
    if (!c_) return;
    // The visible panel chooses the command set, not the option buttons, so WhatsApp's close goes
    // through cmdSalir_Click.
    if (!c_->frameWhatsapp->isHidden()) {
        DespacharItemWhatsapp(BTag);
    } else if (Igual(BTag, "Enviar")) {
        cmdSend_Click();
    } else if (Igual(BTag, "Consultar")) {
        CmdConsultar_Click();
    } else if (Igual(BTag, "CERRAR")) {
        cmdExit_Click();
    }
    // After "Cerrar" the form is gone; the method words below never follow it.
    if (!c_) return;
    // Switching method unchecks the other bar item first; Image2_Click then selects e-mail and
    // Image1_Click selects WhatsApp.
    if (Igual(BTag, "EMAIL")) {
        c_->UtilNet1->SetItemChecked(QStringLiteral("Whatsapp"), false);
        Image2_Click();
    } else if (Igual(BTag, "Whatsapp")) {
        c_->UtilNet1->SetItemChecked(QStringLiteral("Email"), false);
        Image1_Click();
    }
}

void FrmEnviar::DespacharItemWhatsapp(const QString& BTag)
{
    if (Igual(BTag, "Enviar"))
        cmdEnviarWhatsapp_Click();
    else if (Igual(BTag, "Consultar"))
        cmdConsultarContacto_Click();
    else if (Igual(BTag, "CERRAR"))
        cmdSalir_Click();
}

void FrmEnviar::Image1_Click()
{
    Cargar().optMetodoEnvio[1]->setChecked(true);
    optMetodoEnvio_Click(1);
}

void FrmEnviar::Image2_Click()
{
    Cargar().optMetodoEnvio[0]->setChecked(true);
    optMetodoEnvio_Click(0);
}

// Any index other than 1 means e-mail. The option is checked again here, so calls from the
// pictures and from the option itself leave the same state.
void FrmEnviar::optMetodoEnvio_Click(int Index)
{
    FrmEnviarControles& c = Cargar();
    const bool whatsapp = Index == 1;
    c.optMetodoEnvio[whatsapp ? 1 : 0]->setChecked(true);
    c.areaEmail->setVisible(!whatsapp);
    c.frameWhatsapp->setVisible(whatsapp);
    // The preview never shows over the WhatsApp panel; in e-mail mode it is placed again.
    if (whatsapp)
        c.WebBrowser1->setVisible(false);
    else
        UbicarVistaPrevia();
    c.ventana->setWindowTitle(whatsapp ? QStringLiteral("Formulario Envio de Whatsapp")
                                       : QStringLiteral("Formulario Envio de eMail"));
    // Runs last, once the WhatsApp panel is already visible.
    if (whatsapp) PrepararWhatsapp();
}

// ---- closing ----

void FrmEnviar::cmdExit_Click()
{
    // 2 marks a close, where cmdSend_Click sets 0 or 1; cmdSalir_Click leaves gModoEnvio as it is
    // and sets salidaWhatsapp_ instead.
    gModoEnvio = 2;
    EnvioManual = false;
    pSalir = true;
    Unload();
}

void FrmEnviar::cmdSalir_Click()
{
    pSalir = true;
    salidaWhatsapp_ = true;
    EnvioManual = false;
    Unload();
}

// ---- e-mail commands ----

void FrmEnviar::cmdSend_Click()
{
    FrmEnviarControles& c = Cargar();
    // Before any check: a refused send still changes the send mode.
    gModoEnvio = c.ChkAutomatico->isChecked() ? 1 : 0;
    EnviarPyMail();
}

void FrmEnviar::CmdConsultar_Click()
{
    Cargar();  // an event of the loaded form
    // With no lookup routine set, the command does nothing.
    const Consulta& consulta = ConsultaDeMensajeria();
    if (!consulta) return;
    const std::optional<QStringList> elegidos = consulta(
        QStringLiteral("Select * from vt_e_mail order by razonsocial"), {QStringLiteral("email")}, true);
    // No value means the lookup was left. c_ is checked again because the modal lookup runs while
    // the form may unload.
    if (!elegidos || !c_) return;
    // A blank entry goes first, so the picked values start at index 1. Picking "a@x" and "b@y"
    // gives ["", "a@x", "b@y"] and the address "a@x;b@y". An empty pick keeps the earlier list but
    // clears the address.
    if (!elegidos->isEmpty()) gValoresConsulta = QStringList{QString()} + *elegidos;
    // Several picked rows: the message goes to every picked address.
    setTexto(1, elegidos->join(QLatin1Char(';')));
}

void FrmEnviar::cmdBrowse_Click()
{
    FrmEnviarControles& c = Cargar();
    QFileDialog dialogo(c.ventana, kTituloElegirAdjuntos);
    dialogo.setObjectName(QStringLiteral("CommonDialog1"));
    dialogo.setOption(QFileDialog::DontUseNativeDialog, true);
    dialogo.setFileMode(QFileDialog::ExistingFiles);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    const QStringList filtros = FiltrosQt(kFiltroAdjuntos);
    dialogo.setNameFilters(filtros);
    dialogo.selectNameFilter(filtros.first());
    // The chosen files are read after exec(), and the result is used only once c_ is known to
    // still exist.
    const bool aceptado = dialogo.exec() == QDialog::Accepted;
    const QStringList rutas = dialogo.selectedFiles();
    if (!c_) return;
    if (!aceptado || rutas.isEmpty()) {
        // The chooser's cancel reaches the routine's error trap, which shows it.
        if (!pSilencioso)
            platform::MsgBox(QStringLiteral("Se ha seleccionado Cancelar."), vb::vbCritical,
                             QStringLiteral("Error"));
        return;
    }
    // New files are added to the attachments already listed, not put in their place.
    forms::SetTextLikeVb(c_->txtAttach, AgregarAdjuntos(c_->txtAttach->text(), EleccionDeArchivos(rutas)));
}

// ---- WhatsApp commands ----

void FrmEnviar::cmdConsultarContacto_Click()
{
    Cargar();  // an event of the loaded form
    const Consulta& consulta = ConsultaDeMensajeria();
    if (!consulta) return;
    const std::optional<QStringList> valores =
        consulta(QStringLiteral(
                     "select nombre_y_apellido,celular,telefono From vt_ma_cuentas_contactos where cuenta=") +
                     db::DB_Dll::SQLValue(Cuenta) + QStringLiteral(" order by nombre_y_apellido "),
                 {QStringLiteral("celular"), QStringLiteral("telefono")}, false);
    if (!c_) return;
    // A lookup left without a choice empties the number.
    if (!valores || valores->isEmpty()) {
        c_->txtParaWhatsapp->clear();
        return;
    }
    // The mobile number is preferred. When it is blank after trimming, the phone number in the
    // second column is used; value() gives an empty string if that column is missing.
    const QString celular = valores->value(0);
    forms::SetTextLikeVb(c_->txtParaWhatsapp, !vb::Trim(celular).isEmpty() ? celular : valores->value(1));
}

// ---- send log and outcome ----

void FrmEnviar::RegistrarEnvio(bool HayError, const QString& TextoError, const QString& CodigoActivador,
                               const QVariant& esWhatsapp)
{
    // The data comes from the message as the form shows it now, so the log matches what was sent.
    messaging::RegistrarEnvio(DatosDeEnvio(MensajeDelFormulario()), HayError, TextoError, CodigoActivador,
                              esWhatsapp);
}

void FrmEnviar::EnvioCorrecto()
{
    RegistrarEnvio(false);
    AvisoEnvioCorrecto();
}

void FrmEnviar::AvisoEnvioCorrecto()
{
    FrmEnviarControles& c = Cargar();
    // A send started for an event hides the window with no notice.
    if (!IdEvento.isEmpty()) {
        c.lblProgress->clear();
        c.ventana->hide();
        return;
    }
    // size() - 1 is the number of picked addresses. With ["", "a", "b"] that is 2, so no notice is
    // shown for a send to several addresses. An empty list gives -1 and goes on to the notice.
    if (gValoresConsulta.size() - 1 >= 2) {
        c.lblProgress->clear();
        return;
    }
    // Nobody waits for the notice in a silent or unattended run.
    if (!pSilencioso && !EnvioDesatendido())
        forms::MensajeTemporal(QStringLiteral("Mensaje Enviado correctamente"),
                               QStringLiteral("Aviso del mail"), 2);
    // c_ is checked again after the timed notice instead of using c.
    if (c_) c_->lblProgress->clear();
}

void FrmEnviar::EnvioFallido()
{
    MostrarFalloEnvio(kMotivoFalloCuenta);
}

void FrmEnviar::MostrarFalloEnvio(const QString& Explicacion)
{
    // The failure is shown only when MostrarAntes is set and the run is not silent; the log entry
    // below is written either way.
    if (MostrarAntes && !pSilencioso) platform::MsgBox(TextoFalloEnvio(Explicacion), vb::vbOKOnly);
    FrmEnviarControles& c = Cargar();
    c.lblProgress->clear();
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    // Allows the user to try the send again.
    c.cmdSend->setEnabled(true);
    RegistrarEnvio(true, Explicacion);
}

void FrmEnviar::MostrarProgreso(qint32 Porcentaje)
{
    // For example, 45 shows as "45%".
    Cargar().lblProgress->setText(QString::number(Porcentaje) + QStringLiteral("%"));
}

void FrmEnviar::AgregarEstado(const QString& Estado)
{
    QListWidget* lista = Cargar().lstStatus;
    lista->addItem(Estado);
    // The last row is selected only so it can be scrolled into view, then deselected so no row
    // stays highlighted.
    lista->setCurrentRow(lista->count() - 1);
    lista->scrollToItem(lista->currentItem());
    lista->setCurrentRow(-1);
}

// ---- contacts ----

void FrmEnviar::PonerCue(QLineEdit* box, const QString& cue)
{
    forms::SetTextLikeVb(box, cue);
    QPalette p = box->palette();
    // The cue takes the box's disabled text colour, and ForeColor keeps the VB colour for code
    // that reads it; PonerValor puts both back.
    p.setColor(QPalette::Text, box->palette().color(QPalette::Disabled, QPalette::Text));
    box->setPalette(p);
    box->setProperty("ForeColor", kColorTextoGris);
}

void FrmEnviar::PonerValor(QLineEdit* box, const QString& valor)
{
    forms::SetTextLikeVb(box, valor);
    box->setPalette(QPalette());
    box->setProperty("ForeColor", kColorTextoVentana);
}

QString FrmEnviar::ValorPanel(QLineEdit* box, const QString& cue)
{
    // A box that still shows its cue counts as empty, in any letter case.
    return box->text().compare(cue, Qt::CaseInsensitive) == 0 ? QString() : box->text();
}

void FrmEnviar::VerificarContacto()
{
    FrmEnviarControles& c = Cargar();
    const QString para = Texto(1);
    ContactoMostrado contacto;
    // With an empty address no lookup is made, and the contact keeps its default state.
    if (!para.isEmpty()) contacto = BuscarContacto(para);
    const auto mostrar = [this](QLineEdit* box, const QString& valor, const QString& cue) {
        if (valor.isEmpty())
            PonerCue(box, cue);
        else
            PonerValor(box, valor);
    };
    switch (contacto.estado) {
        case ContactoMostrado::Estado::Encontrado:
            mostrar(c.TxtNombre, contacto.Nombre, kCueNombre);
            mostrar(c.TxtCargo, contacto.Cargo, kCueCargo);
            mostrar(c.TxtTelefono, contacto.Telefono, kCueTelefono);
            break;
        // An unknown address empties the name in normal colour so it can be typed. Focus moves
        // there only while the window is visible.
        case ContactoMostrado::Estado::NoEncontrado:
            PonerValor(c.TxtNombre, QString());
            PonerCue(c.TxtCargo, kCueCargo);
            PonerCue(c.TxtTelefono, kCueTelefono);
            if (c.ventana->isVisible()) c.TxtNombre->setFocus();
            break;
        case ContactoMostrado::Estado::Error:
            PonerCue(c.TxtNombre, kCueNombre);
            PonerCue(c.TxtCargo, kCueCargo);
            PonerCue(c.TxtTelefono, kCueTelefono);
            break;
    }
    // A test run fills the subject and the body with test text, whatever the contact lookup gave.
    if (vb::Trim(core::gParametroAdicional).compare(kParametroPrueba, Qt::CaseInsensitive) == 0) {
        setTexto(2, kAsuntoPrueba);
        setTexto(3, MensajePrueba());
    }
}

void FrmEnviar::GrabarContacto(QString& EMail, QString& CuentaContacto, QString& NombreCuenta)
{
    FrmEnviarControles& c = Cargar();
    DatosPanelContacto panel;
    // Boxes still showing their cues are saved as empty.
    panel.Nombre = ValorPanel(c.TxtNombre, kCueNombre);
    panel.Cargo = ValorPanel(c.TxtCargo, kCueCargo);
    panel.Celular = ValorPanel(c.TxtTelefono, kCueTelefono);
    messaging::GrabarContacto(Texto(1), panel, EMail, CuentaContacto, NombreCuenta);
}

void FrmEnviar::GrabarContacto()
{
    // The values that the other overload hands back are discarded.
    QString email, cuenta, nombre;
    GrabarContacto(email, cuenta, nombre);
}

qint32 FrmEnviar::ObtenerIdContacto(const QVariant& EMail)
{
    return messaging::ObtenerIdContacto(Texto(1), EMail.toString());
}

void FrmEnviar::ActualizaContestado(QString& Usuario, QString& UIDL, QString& CuentaEmail)
{
    messaging::ActualizaContestado(Usuario, UIDL, CuentaEmail);
}

void FrmEnviar::ObtenerLink(bool CambiarLink)
{
    if (!CambiarLink) return;
    const qint32 idContacto = ObtenerIdContacto(Texto(1));
    const QString mensaje = Texto(3);
    const QString nuevo = CambiarLinkPresupuesto(mensaje, TC, linkPresupuestoCfg_, Cuenta, idContacto);
    // The message is rewritten only when the link changed it.
    if (nuevo != mensaje) setTexto(3, nuevo);
}

// ---- events of the window ----

bool FrmEnviar::eventFilter(QObject* watched, QEvent* event)
{
    // Before the controls exist, or while unloading, events go straight to the base filter.
    if (!c_ || descargando_) return QObject::eventFilter(watched, event);
    FrmEnviarControles& c = *c_;
    switch (event->type()) {
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(event);
            const int key = k->key();
            // These keys are consumed in any watched control, so the box with focus never receives
            // them.
            if (key == Qt::Key_F2 || key == Qt::Key_F5 || key == Qt::Key_Escape) {
                Form_KeyDown(key);
                return true;
            }
            // Up moves back through the contact panel, from Cargo to Nombre and from Telefono to
            // Cargo.
            if (key == Qt::Key_Up && watched == c.TxtCargo) {
                c.TxtNombre->setFocus();
                return true;
            }
            if (key == Qt::Key_Up && watched == c.TxtTelefono) {
                c.TxtCargo->setFocus();
                return true;
            }
            break;
        }
        case QEvent::MouseButtonRelease:
            // A release on a picture acts as its click and is not consumed.
            if (watched == c.Image1)
                Image1_Click();
            else if (watched == c.Image2)
                Image2_Click();
            break;
        case QEvent::FocusIn: {
            const struct {
                QLineEdit* box;
                const QString& cue;
            } panel[] = {{c.TxtNombre, kCueNombre}, {c.TxtCargo, kCueCargo}, {c.TxtTelefono, kCueTelefono}};
            // Entering a box that shows its cue clears the cue for typing.
            for (const auto& p : panel)
                if (watched == p.box && p.box->text().compare(p.cue, Qt::CaseInsensitive) == 0)
                    PonerValor(p.box, QString());
            break;
        }
        case QEvent::FocusOut: {
            const struct {
                QLineEdit* box;
                const QString& cue;
            } panel[] = {{c.TxtNombre, kCueNombre}, {c.TxtCargo, kCueCargo}, {c.TxtTelefono, kCueTelefono}};
            // Leaving a box empty puts its cue back.
            for (const auto& p : panel)
                if (watched == p.box && p.box->text().isEmpty()) PonerCue(p.box, p.cue);
            // Leaving the address field looks up its contact and then recomputes the budget link.
            if (watched == c.txtfields[1]) {
                VerificarContacto();
                ObtenerLink(true);
            }
            break;
        }
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace messaging
