// The runs of the main window: the command bar's items, and the balance-letter run and the free
// notification handed to the balances library with the boxes' values (balances/corrida_envio.h).
// The window draws the progress, answers Cancel, shows the message form where the user previews
// a message, and shows each row's new last mail.

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeView>

#include "balances/corrida_cartas.h"
#include "balances/corrida_envio.h"
#include "balances/modelo_clientes.h"
#include "balances/modo_envio.h"
#include "balances/widgets/cuadro_progreso.h"
#include "balances/widgets/rp_saldos_clientes.h"
#include "core/cargar_configuracion.h"
#include "core/file_helpers.h"
#include "db/db_dll.h"
#include "forms/control_types.h"
#include "forms/msg_box_temporal.h"
#include "messaging/e_mail_aux.h"
#include "messaging/widgets/frm_enviar.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/impresion.h"
#include "platform/suite/utilidades_suite.h"

namespace balances {

namespace {

// The colour handed to DibujarProgreso for the progress bars of both runs, the letter run and the
// free notification alike.
constexpr qint32 kAzul = 0xFF0000;  // VB's &HFF0000
// The height set on the message form's body box, turned into pixels with vb::TwipsToPixels; the
// box keeps its width.
constexpr int kAltoCuerpoTwips = 5460;

// A check box's value as the system reads it: 1 checked, 2 greyed.
int ValorVb(const QCheckBox* caja)
{
    // Any other state (unchecked) gives 0. The three values keep the greyed state apart, while
    // Aceptar reads the other option boxes as plain booleans, where greyed counts as checked.
    switch (caja->checkState()) {
        case Qt::Checked:
            return 1;
        case Qt::PartiallyChecked:
            return 2;
        default:
            return 0;
    }
}

}  // namespace

std::vector<int> RP_SaldosClientes::FilasEnOrden() const
{
    std::vector<int> filas;
    const int n = orden->rowCount();
    filas.reserve(size_t(n));
    // Each proxy row is mapped back through column 0 to its model row, so the runs take the
    // customers in the order the list shows. If the list is sorted so that model row 5 is shown
    // first, the vector begins with 5.
    for (int r = 0; r < n; ++r) filas.push_back(orden->mapToSource(orden->index(r, 0)).row());
    return filas;
}

void RP_SaldosClientes::TBarRep1_ItemClick(QString& BTag)
{
    // The templates and options on screen are saved before any item runs. EnvioPorMail is cleared
    // so that only "MENSAJE" turns it on.
    GrabarConfig();
    EnvioPorMail = false;
    // The item word is compared in upper case, so "mensaje" and "Mensaje" both match. An unknown
    // word only saves and clears the mail flag.
    const QString t = BTag.toUpper();
    if (t == QLatin1String("MENSAJE")) {
        // For a message, the report goes to a new temporary ".RPT" file, which the run then
        // attaches to the message.
        platform::gImpresion->Destino = platform::ImpresionReportes::DestinoArchivo;
        QString extension = QStringLiteral(".RPT");
        platform::gImpresion->AsignarPropiedad(QStringLiteral("PrintFileName"),
                                               core::ArchivoTemporal(QString(), extension));
        platform::gImpresion->AsignarPropiedad(QStringLiteral("PrintFileType"), 7);
        EnvioPorMail = true;
        // From the third tab, "Notificaciones Varias", the message item sends the free
        // notification. From any other tab it sends the balance letters.
        if (SSTab1->currentIndex() == 2)
            CmdMensaje_Click();
        else
            Aceptar();
    } else if (t == QLatin1String("PANTALLA")) {
        platform::gImpresion->Destino = platform::ImpresionReportes::DestinoPantalla;
        Aceptar();
    } else if (t == QLatin1String("IMPRESORA")) {
        platform::gImpresion->Destino = platform::ImpresionReportes::DestinoImpresora;
        Aceptar();
    } else if (t == QLatin1String("CONSULTAR")) {
        CmdConsultar();
    } else if (t == QLatin1String("CERRAR")) {
        close();
    }
}

balances::EventosCorrida RP_SaldosClientes::EventosDeCorrida(int progreso)
{
    balances::EventosCorrida ev;
    ev.ceder = [] { QCoreApplication::processEvents(); };
    // Each step redraws the bar and then processes events. A Cancel click handled there sets
    // Cancelar, which is returned so the library can stop at that step.
    ev.avance = [this, progreso](double porcentaje) {
        DibujarProgreso(picProgress[progreso], porcentaje, kAzul, QString());
        QCoreApplication::processEvents();
        return Cancelar;
    };
    ev.mostrar = [this](const balances::MensajeCarta& m) { return MostrarMensajeCliente(m); };
    // After a send, the row's last-mail column is read again for the key without its first
    // character, trimmed. The viewport is then repainted so the new value shows at once.
    ev.enviado = [this](const balances::FilaCliente& fila) {
        modelo->setColumna(
            fila.clave(), balances::kColUltimoEnvio,
            messaging::eMailAux::UltimoMailEnviado(QString(), QString(), vb::Trim(fila.clave().mid(1))));
        ListView1->viewport()->update();
    };
    ev.soloMensaje = [this](bool solo) { ChkSoloMensaje->setChecked(solo); };
    // A timed notice; nobody reads one in an unattended run, where it goes to the error log at once.
    if (!Desatendido)
        ev.aviso = [](const QString& texto) {
            forms::MensajeTemporal(texto, QStringLiteral("ATENCION"), 10);
        };
    return ev;
}

void RP_SaldosClientes::AceptarPorMail()
{
    EnvioPorMail = true;
    Aceptar();
}

void RP_SaldosClientes::Aceptar()
{
    // Cancelar is cleared so that a Cancel from an earlier run does not stop this one at its first
    // step.
    Cancelar = false;
    picProgress[0]->Cls();
    balances::OpcionesCorrida o;
    // Sending as a message wins over the destination. Otherwise only the printer destination gives
    // Impresora, and any other destination, the file one included, gives Pantalla.
    o.destino = EnvioPorMail ? balances::DestinoCarta::Mensaje
                : platform::gImpresion->Destino == platform::ImpresionReportes::DestinoImpresora
                    ? balances::DestinoCarta::Impresora
                    : balances::DestinoCarta::Pantalla;
    o.desatendido = Desatendido;
    o.mensajes = OpcionesEnPantalla();
    o.fechaDesde = Campo(QStringLiteral("Fecha_Desde"));
    o.fechaHasta = Campo(QStringLiteral("Fecha_Hasta"));
    o.fechaDesdeInicial = FechaDesdeInicial;
    o.saldoMayorA = Campo(QStringLiteral("SaldoMayorA"));
    // This option keeps the box's 0/1/2 value. The three below only ask whether their box is
    // unchecked.
    o.noMostrarAnuladas = ValorVb(ChkNoMostrarAnuladas);
    o.remitosPendientes = ChkRemitosPendientes->checkState() != Qt::Unchecked;
    o.detalle = ChkDetalle->checkState() != Qt::Unchecked;
    o.imputacion = ChkImputacion->checkState() != Qt::Unchecked;
    const balances::ResultadoCorrida r =
        balances::EjecutarCorridaCartas(o, {modelo, FilasEnOrden()}, EventosDeCorrida(0));
    // Failures add up across every run of the session and are not reset here. The unattended run's
    // end status reads this total.
    EnviosFallidos += r.fallidos;
}

void RP_SaldosClientes::CmdMensaje_Click()
{
    Cancelar = false;
    // The notification uses the second progress box, matching EventosDeCorrida(1) below.
    picProgress[1]->Cls();
    balances::OpcionesNotificacion o;
    o.desatendido = Desatendido;
    o.mensajes = OpcionesEnPantalla();
    const balances::ResultadoCorrida r =
        balances::EnviarNotificacion(o, {modelo, FilasEnOrden()}, EventosDeCorrida(1));
    EnviosFallidos += r.fallidos;
}

std::optional<messaging::ResultadoEnvio> RP_SaldosClientes::MostrarMensajeCliente(
    const balances::MensajeCarta& m)
{
    messaging::FrmEnviar& f = *messaging::gFrmEnviar;
    // The public values go before the first access to a control, which loads the form.
    f.MostrarAntes = true;
    if (m.archivoWeb) f.ArchivoWeb = *m.archivoWeb;
    // The form is shared between messages, so the voucher fields and any earlier HTML body are
    // cleared. Nothing from the previous customer stays.
    f.TC.clear();
    f.IdComprobante.clear();
    f.Cuenta = m.codigo;
    f.setTexto(3, m.cuerpo);
    f.cuerpoCompuesto.reset();
    // A composed body is set only when the letter has an HTML version. Otherwise the form sends
    // the plain text set just above.
    if (m.cuerpoHtml)
        f.cuerpoCompuesto = messaging::FrmEnviar::CuerpoCompuesto{m.cuerpo, *m.cuerpoHtml, m.valores};
    f.setTexto(QStringLiteral("De"), balances::RemitenteDeCorrida());
    f.setTexto(QStringLiteral("Para"), m.fila.columnas[balances::kColMail]);
    f.VerificarContacto();
    f.setTexto(QStringLiteral("Asunto"), m.asunto);
    f.PonerAdjuntos(balances::AdjuntosDeCarta(m));
    f.WebBrowser1()->setVisible(false);
    f.Ventana()->setWindowTitle(m.fila.columnas[balances::kColRazonSocial]);
    if (QWidget* cuerpoBox = f.txtfields(3))
        cuerpoBox->resize(cuerpoBox->width(), vb::TwipsToPixels(kAltoCuerpoTwips));
    // The customer's "fax" field is looked up only when the message has a code. It fills the
    // WhatsApp box and its label.
    if (!m.codigo.isEmpty()) {
        const QVariant fax =
            db::gDB->DatosTabla(QStringLiteral("vt_clientes"), m.codigo, QStringLiteral("fax"),
                                QStringLiteral("Codigo"), 8, QString(), true, false);
        forms::SetTextLikeVb(f.txtParaWhatsapp(), vb::CStr(platform::gUtilidades->ValorCampo(fax)));
        f.LblMailWSapp()->setText(f.txtParaWhatsapp()->text());
    }
    f.ChkAutomatico()->setChecked(false);
    f.MostrarAntes = true;
    f.Mostrar(true);
    // The outcome is taken before the form is unloaded, and is empty when the user closed it
    // unsent.
    const std::optional<messaging::ResultadoEnvio> salida = f.UltimoEnvio();
    f.Unload();
    // The form's window goes now, not when the run's handler returns to the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return salida;
}

QString RP_SaldosClientes::UltimoEvento()
{
    return balances::UltimoEvento(core::gUnidadNegocio);
}

void RP_SaldosClientes::AgendaCliente(const QString& clave)
{
    // A key that is not in the list does nothing.
    const int f = modelo->BuscarClave(clave);
    if (f < 0) return;
    balances::AgendaNotificacion(modelo->Fila(f).codigo());
}

}  // namespace balances
