#pragma once
// Rp_Presupuestos: the suite's voucher report window, the start window of a program of its own.
// The mode (TcoReporte, from "@ParametroAdicional": OT work orders, RM delivery notes, NP order
// notes, OPG payment orders, PR quotes, PRC quotes by cost) fixes its captions and filters.
// The user narrows the vouchers of that kind with the filter fields, state boxes and lists,
// chooses a report kind and a sort order, and prints from the command bar to the screen, the
// printer or a report file for a message. Closing the window ends the program.
//
// The window edits values: the checks, the lookups and the selection formula are the
// voucher_report library's, handed the window's values.

#include <array>
#include <map>
#include <utility>
#include <vector>

#include <QMainWindow>
#include <QRect>
#include <QSize>
#include <QString>

#include "forms/dll_texto.h"
#include "voucher_report/eleccion_reporte.h"
#include "voucher_report/filtro_formula.h"
#include "voucher_report/imprimir_seleccion.h"
#include "voucher_report/rutinas_reporte.h"
#include "voucher_report/seleccion_reporte.h"

namespace codesearch {
class BusquedaCodigo;
}
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTreeWidget;
namespace commandbar {
class TBarRep;
}

namespace voucher_report {

class Rp_Presupuestos : public QMainWindow {
    Q_OBJECT
public:
    explicit Rp_Presupuestos(QWidget* parent = nullptr);
    ~Rp_Presupuestos() override;

    // The load, once the program's start-up (IniciarAplicacion) has opened the session: status
    // bar, command bar style, skin and icon, the mode's layout and the lists.
    void Form_Load();
    // Ends the session and the program; runs once.
    void Form_Unload();

    // ---- members of the window ----
    QString TcoReporte;    // the mode, "@ParametroAdicional" trimmed
    QString TablaReporte;  // the view the formulas name
    qint16 CampoActual = 0;
    bool ErrorValidacion = false;
    QString FechaElegida;
    // The filter rows of the last print command (rows 1 to 13 at 0 to 12), re-created by each.
    std::array<voucher_report::FiltroFormula, 13> Filtros{};

    // ---- routines ----
    // Empties the fields the gap control does not use, when that kind is chosen.
    void VaciaPorGrupo();
    // The field's check on Enter or Down: sets ErrorValidacion, rewrites accounts and numbers.
    void CampoValida(int index, QLineEdit* Texto);
    void CargarStatus();
    void OptTipo_Click(int Index);
    void TBarRep1_ItemClick(const QString& BTag);
    // The window's view of a key before its controls (VB key codes); true when it took the key.
    bool Form_KeyDown(int KeyCode, int Shift);
    // The print command: the selection, the report of the mode and kind printed where the
    // command bar said, and for "MENSAJE" the message form with the printed file. Refused with
    // the row builder's message when a bound cannot be read. A click while it runs is ignored.
    void ImprimirSeleccion();
    // What the print command reads of the window: the first stage's values, the second's.
    voucher_report::ValoresVentana Valores() const;
    voucher_report::EstadoImpresion Estado() const;
    // This workstation's numbering-gap rows for the mode within the voucher dates.
    bool GeneraAuxiliarMvCpte();
    // The report routines of the window's report control.
    void Reporte(const QString& NombreRep, const QStringList& Orden, const QString& Formula,
                 const QString& gConnString,
                 const voucher_report::RutinasReporte::Titulos& TituloParametro = {},
                 const QString& SR1 = QString(), const QString& SR2 = QString(),
                 const QString& SR3 = QString());
    void OtrasFormulas(const QStringList& Formulas, qint16 PosInicial = 0);
    voucher_report::RutinasReporte& Rutinas() { return rutinas_; }
    // The window's report control (its routines run the report through it).
    report::ControlReporte& CrystalReport1() { return rutinas_.CrystalReport1; }
    QStatusBar* sbStatusBar() { return statusBar(); }
    // The outcome of the last print command.
    const voucher_report::ResultadoImpresion& UltimaImpresion() const { return ultimaImpresion_; }
    QString FormulaEstados() const;
    void MarcarUnidadesNegocio(bool Marcar);
    void MarcarDepositos(bool Marcar);

    // ---- the lists' buttons and the currency combo ----
    // "+" and "-" of the origin business units: every item marked, or none.
    void cmdTodo_Click();
    void cmdNada_Click();
    // "+" and "-" of the deposits.
    void CmdMadDep_Click();
    void CmdMenosDep_Click();
    // A character typed into the currency combo (VB's KeyAscii): none gets through (0).
    void CmbMoneda_KeyPress(qint16& KeyAscii);

    // ---- controls ----
    commandbar::TBarRep* TBarRep1 = nullptr;
    QComboBox* CmbMoneda = nullptr;
    std::array<QRadioButton*, 14> OptTipo{};
    std::array<QRadioButton*, 5> OptOrden{};
    std::array<QCheckBox*, 4> ChkEstado{};
    QCheckBox* chkEnComodato = nullptr;
    QCheckBox* chkDevComodato = nullptr;
    QCheckBox* chkSinValor = nullptr;
    QCheckBox* chkKg = nullptr;
    QCheckBox* ChkAgrupar = nullptr;
    QGroupBox* FrmFechas = nullptr;
    QGroupBox* FrmCuenta = nullptr;
    QGroupBox* FrmTipo = nullptr;  // FrmTipo(0): the voucher-number group
    QGroupBox* FrmMotivo = nullptr;
    QGroupBox* frmFiltroTecnico = nullptr;
    QGroupBox* FrmZona = nullptr;
    QGroupBox* FrmArticulo = nullptr;
    QGroupBox* FrmVendedores = nullptr;
    QGroupBox* frmRubros = nullptr;
    QGroupBox* FrmTipoReporte = nullptr;
    QGroupBox* FrmEstado = nullptr;
    QGroupBox* frmUnegocioDestino = nullptr;
    QGroupBox* frmUnidadesNegocio = nullptr;
    QGroupBox* FrmDepositos = nullptr;
    QGroupBox* FrmEstados = nullptr;
    QGroupBox* FrmOrden = nullptr;
    QListWidget* LstUNeg = nullptr;
    QListWidget* lstStatus = nullptr;
    QTreeWidget* lvwDepositos = nullptr;
    QPushButton* cmdTodo = nullptr;
    QPushButton* cmdNada = nullptr;
    QPushButton* CmdMadDep = nullptr;
    QPushButton* CmdMenosDep = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command1 = nullptr;
    codesearch::BusquedaCodigo* BusquedaCodigo1 = nullptr;

    // The element of the text-box array, or nullptr; by data field (any case).
    QLineEdit* txtfields(int index) const;
    QLineEdit* CampoPorNombre(const QString& dataField) const;
    QString Campo(const QString& dataField) const;
    void setCampo(const QString& dataField, const QString& text);
    const forms::MatrizControles& Matriz() const { return matriz_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ConstruirControles();
    void ConstruirFiltros(QWidget* central);
    void ConstruirOpciones(QWidget* central);
    void ConstruirListas(QWidget* central);
    QLineEdit* NuevoCampo(QWidget* parent, const char* dataField);
    // Each box the width of its longest value, in the font it has now.
    void AjustarAnchos();
    // The design's places scaled to the controls' font, so that every frame holds its controls.
    void EscalarLugares();
    void OrdenDeTabulacion();
    void Conectar();
    void AplicarDisenoBase();
    void AplicarModo();
    void CargarDepositos();
    void CargarUnidadesNegocio();
    void ConsultarCampo();
    void txtfields_GotFocus(int index);
    void txtfields_LostFocus(int index);
    // Key down of an element (VB key codes): true when the key was taken (Enter, Down).
    bool txtfields_KeyDown(int index, int KeyCode);
    // The typed character through the element's mask; KeyAscii 0 when the mask took it.
    void txtfields_KeyPress(int index, qint16& KeyAscii);
    void txtfields_KeyUp(int index, int KeyCode);
    // The element becomes the current one; the right button (2) looks it up. True when the
    // click was the lookup's.
    bool txtfields_MouseDown(int index, int Button, int Shift, double X, double Y);
    void BusquedaCodigo1_CodigoSeleccionado();
    void BusquedaCodigo1_LostFocus();
    void MostrarCampos(const char* desde, const char* hasta, bool mostrar);

    // The message step of "MENSAJE": the message form with the printed file.
    void EnviarMensaje(const QString& adjunto, const QString& asunto);

    voucher_report::RutinasReporte rutinas_;
    voucher_report::ResultadoImpresion ultimaImpresion_;
    bool imprimiendo_ = false;
    std::map<int, QLineEdit*> campos_;
    forms::MatrizControles matriz_;
    std::vector<std::pair<QWidget*, QRect>> lugares_;  // the design's place of each control of the window
    QSize tamanoDiseno_;
    int altoBarraDiseno_ = 0;
    bool descargado_ = false;
    int teclaTomada_ = 0;  // the Qt key whose press the window took, until its release
};

namespace ModGlobal {

// Fills the currency combo of a window: shown only when the configuration allows several
// currencies, and then holding their descriptions (TA_MONEDAS, by code) with the first shown;
// empty otherwise.
void CargarMonedas(QComboBox& Combo);

}  // namespace ModGlobal

}  // namespace voucher_report
