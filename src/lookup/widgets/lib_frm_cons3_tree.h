#pragma once
// Lib_FrmCons3Tree, "Consulta...": the rows of one query as a tree under the root "Consulta...".
// Article families (a query over V_TA_FAMILIAS) hang under the family their query names as
// their relative; any other query's rows hang under the row whose code is the longest start of
// theirs. Typing selects the first node whose code or description begins with the text, F5
// narrows the query on the server by description, a check spreads down to the node's
// descendants, and the accept confirms the picked code in the table of the returned column.

#include <optional>
#include <vector>

#include <QDialog>
#include <QHash>
#include <QStringList>
#include <QVariant>

#include "lookup/widgets/miembros_consulta.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace lookup {

// Its public members (MiembrosConsulta) are the list window's; only sql and CampoDevuelto are set
// by the driver.
class Lib_FrmCons3Tree : public QDialog, public MiembrosConsulta, public MenuEmergenteConsulta {
    Q_OBJECT

public:
    explicit Lib_FrmCons3Tree(QWidget* parent = nullptr);
    ~Lib_FrmCons3Tree() override;

    void Form_Load();
    void Form_Unload();
    void ArmarTreeVFamilias();

    // The accept (Enter, the button, a double click on the tree) and the cancel (Esc, the button).
    void Aceptar();
    void Cancelar();
    void reject() override;

    // ---- controls ----
    QTreeWidget* TreeV = nullptr;
    std::vector<QComboBox*> CmbSearch;
    QPushButton* CmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;
    QPushButton* CmdNueva = nullptr;
    QFrame* Frame1 = nullptr;
    QWidget* picFields = nullptr;
    QLabel* lblFieldName = nullptr;

    // The nodes in the order they were added (the root first), and a node by its key.
    const std::vector<QTreeWidgetItem*>& Nodos() const { return nodos_; }
    QTreeWidgetItem* Nodo(const QString& clave) const;
    static QString Clave(const QTreeWidgetItem* nodo);
    const QString& sqlActual() const { return SqlActual; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ArmarTreeVAutomatico();
    void IniciarArbol();
    // Adds one node under `padre`; false (after the builder's error box) when it cannot be added.
    // `seguir` is false when the user left the builder.
    bool AgregarNodo(QTreeWidgetItem* padre, const QString& clave, const QString& texto,
                     const QString& rutina, bool& seguir);
    std::optional<std::vector<QStringList>> LeerFilas(const QString& rutina);
    void BuscarNodo();
    void NuevaBusqueda();
    void CmdNueva_Click();
    void Marcado(QTreeWidgetItem* nodo);

    QString SqlActual;
    QString SqlOrden;
    std::vector<QTreeWidgetItem*> nodos_;
    QHash<QString, QTreeWidgetItem*> claves_;  // by key in capitals
    bool propagando_ = false;
};

}  // namespace lookup
