#pragma once
// Lib_FrmCons3, "Consulta...": the rows of one query in a list with one column per field and a
// search box above each column. Typing in a box selects the first row whose column begins with
// the text; F5 narrows the query on the server; a header click sorts (date columns are ordered
// by the server); Enter or a double click picks, Esc cancels. The lookup driver is its only
// user: it sets the public members, runs Form_Load, shows it modally and reads the results.

#include <memory>
#include <optional>
#include <vector>

#include <QDialog>
#include <QHash>
#include <QIcon>
#include <QStringList>
#include <QVariant>

#include "lookup/lib_cls_cons3.h"
#include "lookup/widgets/miembros_consulta.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QScrollBar;
class QShortcut;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
namespace ado {
class Recordset;
}

namespace lookup {

class Lib_FrmCons3 : public QDialog, public MiembrosConsulta, public MenuEmergenteConsulta {
    Q_OBJECT

public:
    explicit Lib_FrmCons3(QWidget* parent = nullptr);
    ~Lib_FrmCons3() override;

    // ---- public members, in the window's order ----
    QVariant StkNivel1, StkNivel2, StkNivel3, StkNivel4;  // colour numbers of the stock levels
    QString MuestraStock;                                 // "SI": article rows coloured by stock
    // sql ... UsaCantidades: MiembrosConsulta
    QString ValoresDefault;
    bool CfgUsaConsultaLIKE = false;
    bool GrabarCfg = false;
    bool UsarUDBC = false;

    // ---- operations ----
    void Form_Load();
    void Form_Unload();
    // Position (from 1) of the first row, in the order shown, whose column `Clave` begins with
    // `QueValor` (both trimmed, case ignored); 0 when none.
    long Busqueda(long Clave, const QString& QueValor) const;
    // Position (from 1) of the first column whose header equals `Columna` (trimmed, case ignored).
    int IndiceColumna(const QString& Columna) const;
    void OrdenarPorFecha(const QString& Cual);
    // Article lookups (lib_frm_cons3_similares.cpp): the similar-articles grid of the selected
    // row, shown over the list or hidden; its filling; its emptying.
    QVariant TieneSimilares();
    void CargaArticulosSimilares(const QString& IdArticulo);
    void InicializaGridSimilares();
    // True when ImageArticulos holds a picture under `Key`, compared without regard to case.
    bool existeEnImage(const QString& Key) const;

    // ---- controls ----
    QLabel* Label1 = nullptr;
    QPushButton* CmdNuevo = nullptr;
    QPushButton* CmdTodos = nullptr;
    QPushButton* CmdConfigurar = nullptr;
    QWidget* picFields = nullptr;
    std::vector<QComboBox*> CmbSearch;
    QTreeWidget* ListView1 = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QFrame* Frame1 = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;
    QPushButton* CmdNueva = nullptr;
    QTableWidget* MSFlexGrid1 = nullptr;  // similar articles
    QLabel* lblFieldName = nullptr;       // of the design; the window's code does not use it
    QHash<QString, QIcon> imgTouch;       // of the design; the window's code does not use it

    // State the buttons and tests read.
    const QString& tablaConsulta() const { return TablaConsulta; }
    const QString& sqlActual() const { return SqlActual; }
    const QString& sqlInicial() const { return SqlInicial; }
    int indiceBusqueda() const { return IndiceBusqueda; }

    // The accept button, Enter or a double click; the cancel button or Esc.
    void Aceptar();
    void Cancelar();
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The columns and the search boxes from RsConsulta's fields.
    void Encolumnar();
    // Every record of RsConsulta from its current position on, after the list's rows (the two
    // values set no start and no limit).
    void Leer(qint32 Cdesde, qint16 Cuantas = 0);
    void LeerAnchosColumnas();
    void GrabarAnchosColumnas();
    void CalcularAncho();
    // The sideways bar takes the list's range and steps, and shows only while there is something
    // to scroll to; a move puts each search box back over its column.
    void HScroll1_Rango();
    void HScroll1_Change();
    void Form_Resize();
    void AplicarEstadoVentana();
    QComboBox* CajaBusqueda(int i);
    void BuscarEnLista(int i);
    void NuevaBusqueda(int i);
    void TeclaLista(QKeyEvent* event, bool* consumida);
    void ColumnaClic(int columna);
    void CmdNueva_Click();
    void CmdTodos_Click();
    void CmdConfigurar_Click();
    void CmdNuevo_Click();
    void MNU_Llena_Click();
    void Cantidad(int paso, bool preguntar);
    QString Celda(QTreeWidgetItem* item, int columna) const;
    bool Marcada(QTreeWidgetItem* item) const;
    void Marcar(QTreeWidgetItem* item, bool marcada);
    bool ModoArticulosConImagen() const { return ConImagen && EsConsultaArticulos; }
    bool ProgramaDeArticulos() const;
    // Similar articles and missing stock (lib_frm_cons3_similares.cpp).
    void CrearGridSimilares();
    void FaltanteDeStock();
    void ElegirSimilar();
    QString ValorDeFila(QTreeWidgetItem* item, const QString& columna) const;
    QShortcut* teclaF12_ = nullptr;

    bool EsConsultaArticulos = false;
    QTreeWidgetItem* ItemActual = nullptr;
    QString SqlActual;
    QString SqlInicial;
    QString TablaConsulta;
    bool ConImagen = false;
    QString SufijoMiniaturas;
    int IndiceBusqueda = 0;
    QString SqlOrden;
    std::vector<QString> camposCaja_;      // the field name each search box holds
    std::vector<int> tipos_;               // ADO type of each column's field
    QHash<QString, QIcon> ImageArticulos;  // thumbnails by upper-case key "ART_<id>"
    bool ordenAscendente_ = true;          // the list's sort direction
    bool ordenado_ = false;                // the list keeps its rows sorted
    int columnaOrden_ = 0;
    bool ajustando_ = false;  // layout in progress (resizes of our own)
    // The recordset of the load: opened by each load, read by Encolumnar and Leer, then closed.
    std::unique_ptr<ado::Recordset> RsConsulta;
};

// The driver's windows over Lib_FrmCons3; installed from main for interactive runs.
class VentanasConsultaQt : public VentanasConsulta {
public:
    RespuestaConsulta MostrarLista(const PedidoConsulta& pedido) override;
    // Lib_FrmCons3Tree (lib_frm_cons3_tree.cpp).
    QVariant MostrarArbol(const QString& sql, const QString& campoDevuelto) override;
};

void InstalarVentanasConsulta();

}  // namespace lookup
