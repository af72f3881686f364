#pragma once
// ModeloClientes: the rows of the customer list with their check marks. The model owns the
// check state, so the letter run, the free notifications and the export read the checked rows
// from here whatever view shows them. Rows are read-only apart from the check mark (the list
// refuses editing its texts).

#include <vector>

#include <QAbstractTableModel>
#include <QHash>
#include <QSortFilterProxyModel>
#include <QVariant>

#include "balances/lista_clientes.h"

namespace balances {

class ModeloClientes : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloClientes(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void Limpiar();
    // Adds the row, or replaces the texts of the row with the same key.
    void Agregar(FilaCliente fila);
    // Checks (true) or unchecks every row; a row without an e-mail address stays unchecked.
    void Marcar(bool marca);
    void setMarcada(int fila, bool marcada);
    // Rewrites one column of the row with the key (the letter run's "Ultimo envio"); false when
    // no row has it.
    bool setColumna(const QString& clave, int columna, const QString& texto);

    const FilaCliente& Fila(int fila) const { return filas_.at(size_t(fila)); }
    const std::vector<FilaCliente>& Filas() const { return filas_; }
    int BuscarClave(const QString& clave) const;  // -1 when no row has it
    std::vector<int> FilasMarcadas() const;
    TotalesLista Totales() const;

    // The small icon of every row (a QIcon from the window's image list; empty by default).
    void setIconoFila(const QVariant& icono) { icono_ = icono; }

private:
    std::vector<FilaCliente> filas_;
    QHash<QString, int> porClave_;
    QVariant icono_;
};

// The list's order over the model: a clicked column sorts by its texts, as the list compares
// them, except the columns whose values the texts do not order (OrdenPorValor), which sort by
// their values. Rows added while sorted take their places in the order.
class OrdenClientes : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};

}  // namespace balances
