#pragma once
// RP_SaldosClientes ("Notificación de Saldos De Clientes"): the program's main window. It lists
// the customers with pending balances (tab "Seleccion de Clientes"), keeps the message templates
// (tab "Configuracion mensaje") and the free notification (tab "Notificaciones Varias"). Its
// load handler prepares the window after the start-up and, for the unattended run
// (@ParametroAdicional=1), does the run itself without ever showing the window.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QString>

#include "balances/corrida_envio.h"
#include "balances/lista_clientes.h"
#include "balances/plantillas_mensaje.h"

namespace codesearch {
class BusquedaCodigo;
}
namespace platform {
class DialogoArchivos;
}
class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSortFilterProxyModel;
class QStatusBar;
class QTabWidget;
class QTreeView;
namespace commandbar {
class TBarRep;
}

namespace balances {

class CuadroProgreso;
class ModeloClientes;

class RP_SaldosClientes : public QMainWindow {
    Q_OBJECT
public:
    explicit RP_SaldosClientes(QWidget* parent = nullptr);
    ~RP_SaldosClientes() override;

    // The load after the start-up has opened the session. False when the unattended run has
    // done its work and ended the session: the window is not to be shown.
    bool Form_Load();
    // The unload: saves, ends the session and leaves the event loop. Runs once.
    void Form_Unload();

    // The customer list.
    void CargarClientes();
    void Encolumnar();
    void Marcar(bool& Marca);
    // Saves the templates and options on screen.
    void GrabarConfig();
    // The command bar's item words (captions or keys, any case).
    void TBarRep1_ItemClick(QString& BTag);
    // The balance-letter run over the checked customers: the ledger and the letter of each one,
    // to the window, the printer or, when sending, the customer's attachment file and message.
    void Aceptar();
    // The next agenda number of the user's business unit.
    QString UltimoEvento();
    // The notification as an agenda entry of the customer of the row (by its key).
    void AgendaCliente(const QString& clave);
    // The free notification of the tab "Notificaciones Varias" to every checked customer.
    void CmdMensaje_Click();
    // The form's view of a key before its controls (VB key codes); true when it took the key.
    bool Form_KeyDown(int KeyCode, int Shift);

    // ---- filter fields, lookups and launchers ----
    // The lookup of the active field (F5, the bar's "CONSULTAR"): the date picker, the customer
    // or the seller lookup, by the field's tag.
    void CmdConsultar();
    // Several customers picked at once into the element lIndex (kept text after a Yes).
    void ConsultarClientes(int lIndex);
    void CmdBusca_Click();
    void CmdBusca2_Click();
    void cmdAccesoCobranzas_Click();
    void CmdVerCuenta_Click();
    void CmdTarea_Click();
    void CmdExcel_Click();
    // The message fields (subjects and messages but "ASUNTOVARIOS"): keys and masks leave them alone.
    bool EsCampoMensaje(const QWidget* w) const;
    // The code search box that the form lays over its filter fields.
    codesearch::BusquedaCodigo* BusquedaCodigo1() const { return busquedaCodigo1_; }
    // Handlers of the elements' keys (VB key codes, Shift 1 / Ctrl 2 / Alt 4). Key down: the
    // box's CodigoAnt, and Enter, Up and Down move on from a filter field (true: the key was
    // taken). Key press: a filter field's mask (KeyAscii 0 when it took the character). Key up:
    // the code search box placed over the element or searching again.
    bool txtfields_KeyDown(int Index, int KeyCode, int Shift);
    void txtfields_KeyPress(int Index, qint16& KeyAscii);
    void txtfields_KeyUp(int Index, int KeyCode, int Shift);
    // The code picked in the box (empty after Esc) into the active element, and on to the next.
    void BusquedaCodigo1_CodigoSeleccionado();
    void BusquedaCodigo1_LostFocus();
    // How the file pickers' dialog is made (tests install a scripted one); empty: the Qt dialog.
    using FabricaDialogoArchivos = std::function<std::shared_ptr<platform::DialogoArchivos>()>;
    static void SetFabricaDialogoArchivos(FabricaDialogoArchivos fabrica);

    // ---- state of the form ----
    bool Desatendido = false;
    bool EnvioPorMail = false;
    bool Cancelar = false;
    qint16 IndiceActivo = 0;
    QString FechaDesdeInicial;
    QString FechaHastaInicial;
    // Customers of the runs whose letter or message did not go out (ledger that failed, send
    // that failed): the unattended run ends with a failure status when there is one.
    int EnviosFallidos = 0;

    // ---- controls ----
    commandbar::TBarRep* TBarRep1 = nullptr;
    QTabWidget* SSTab1 = nullptr;
    QTabWidget* SSTab2 = nullptr;
    QTreeView* ListView1 = nullptr;
    balances::ModeloClientes* modelo = nullptr;
    QSortFilterProxyModel* orden = nullptr;
    CuadroProgreso* picProgress[2] = {nullptr, nullptr};
    QPushButton* CmdCargar = nullptr;
    QPushButton* CmdCancel[2] = {nullptr, nullptr};
    QPushButton* CmdSeleccionar = nullptr;
    QPushButton* CmdDeSeleccionar = nullptr;
    QPushButton* CmdVerCuenta = nullptr;
    QPushButton* cmdAccesoCobranzas = nullptr;
    QPushButton* CmdExcel = nullptr;
    QPushButton* CmdBusca = nullptr;
    QPushButton* CmdBusca2 = nullptr;
    QPushButton* CmdTarea = nullptr;
    QPushButton* CmdMensaje = nullptr;
    QCheckBox* ChkCldeBja = nullptr;
    QCheckBox* ChkNoMostrarAnuladas = nullptr;
    QCheckBox* ChkRemitosPendientes = nullptr;
    QCheckBox* ChkImputacion = nullptr;
    QCheckBox* ChkDetalle = nullptr;
    QCheckBox* ChkSoloMensaje = nullptr;
    QLabel* lblCantidadClientes = nullptr;
    QLabel* lblCantidadCptes = nullptr;
    QLabel* lblTotalPendiente = nullptr;
    QLineEdit* TxtReporte = nullptr;
    QLineEdit* TxtDoc = nullptr;
    QLineEdit* txtDiasHasta = nullptr;
    QLineEdit* txtDiasHasta2 = nullptr;
    QLineEdit* txtDiasHasta3 = nullptr;
    QGroupBox* frmDetalleVariable = nullptr;
    QWidget* frmmarca = nullptr;
    QMenu* MnuOP = nullptr;
    QAction* MnuProg = nullptr;
    QAction* MnuSep = nullptr;
    QAction* MnuSalir = nullptr;
    QGroupBox* Frame1[3] = {nullptr, nullptr, nullptr};  // the customer, date and seller ranges
    QGroupBox* Frame2 = nullptr;                         // the list's totals
    QGroupBox* Frame3 = nullptr;                         // the message variables
    QStatusBar* sbStatusBar = nullptr;
    // The list's pictures: the first is every row's small icon.
    QList<QIcon> ImageList1;

    // The element of the text-box array (a line or a multi-line box), or nullptr.
    QWidget* txtfields(int index) const;
    // Text of the element bound to the data field (any case), and its writer.
    QString Campo(const QString& dataField) const;
    void setCampo(const QString& dataField, const QString& text);
    bool cargando() const { return cargando_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ConstruirControles();
    // The filter fields as wide as their longest values, in the font they have now.
    void AjustarAnchos();
    QWidget* ConstruirSeleccion();
    QWidget* ConstruirConfiguracion();
    QWidget* ConstruirNotificaciones();
    QWidget* NuevoCampo(int index, const QString& dataField, const QString& tag, int maxLength,
                        bool multilinea);
    void CargarPlantillas();
    balances::OpcionesMensaje OpcionesEnPantalla() const;
    void EjecutarDesatendido();
    // What the window does during a run: the progress in picProgress(progreso), Cancel, the
    // message form where the user previews a message, the rows' last mail.
    balances::EventosCorrida EventosDeCorrida(int progreso);
    // A message the user previews: the message form filled, shown modally and unloaded; the
    // outcome of its send, none when the user left it unsent.
    std::optional<messaging::ResultadoEnvio> MostrarMensajeCliente(const balances::MensajeCarta& m);
    // The rows of the model in the list's order (as shown, sorted or not).
    std::vector<int> FilasEnOrden() const;
    void CmdCargar_Click();
    void CmdCancel_Click(int index);
    void CmdSeleccionar_Click();
    void CmdDeSeleccionar_Click();
    // A customer's code in the list is not for editing: both ends of a label edit cancel it.
    void ListView1_BeforeLabelEdit(bool& Cancel);
    void ListView1_AfterLabelEdit(bool& Cancel, const QString& NewString);
    // The letter run with every letter sent as a message (no window of this program calls it).
    void AceptarPorMail();
    void Form_Resize();
    void ListView1_ColumnClick(int column);
    void SSTab1_Click(int previousTab);
    void SSTab2_Click(int previousTab);
    void MnuProg_Click();
    void MnuSalir_Click();
    void txtfields_GotFocus(int index);
    void txtfields_LostFocus(int index);
    void MostrarTotales();
    void AjustarColumnas();
    void PrepararFiltros();
    void CampoEnfocado(int index);
    platform::DialogoArchivos& Dialogo();
    QString TextoFilaSeleccionada() const;

    std::map<int, QWidget*> campos_;
    std::shared_ptr<platform::DialogoArchivos>
        dialogoArchivos_;  // the file pickers' dialog, made on first use
    bool cargando_ = false;
    bool descargado_ = false;
    codesearch::BusquedaCodigo* busquedaCodigo1_ = nullptr;
    int teclaTomada_ = 0;  // the Qt key whose press the form took, until its release
    int tabAnterior_ = 0;
    int tab2Anterior_ = 0;
    Qt::SortOrder ordenActual_ = Qt::DescendingOrder;
    bool ordenado_ = false;
};

}  // namespace balances
