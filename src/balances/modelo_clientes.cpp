/*
 * Keeps the customer rows in a vector, plus a hash from each row's upper-cased key to its
 * position. Agregar therefore replaces a row whose key is already present instead of adding a
 * second one, and BuscarClave and setColumna find rows by key in any case. The hash positions stay
 * valid because rows are only appended or all cleared together by Limpiar. Each row's marcada
 * field holds its check mark: setData, Marcar and setMarcada change it and emit dataChanged for
 * the check-state role, and FilasMarcadas reads it back. OrdenClientes compares source rows by
 * ValorDeOrden for the columns OrdenPorValor selects.
 */
#include "balances/modelo_clientes.h"

namespace balances {

ModeloClientes::ModeloClientes(QObject* parent) : QAbstractTableModel(parent) {}

int ModeloClientes::rowCount(const QModelIndex& parent) const
{
    // A flat table: any valid parent is a cell, and cells have no child rows.
    return parent.isValid() ? 0 : int(filas_.size());
}

int ModeloClientes::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnas;
}

QVariant ModeloClientes::data(const QModelIndex& index, int role) const
{
    // Guards the vector and column indexing below against indexes from a stale view.
    if (!index.isValid() || index.row() >= int(filas_.size()) || index.column() >= kColumnas)
        return QVariant();
    const FilaCliente& f = filas_[size_t(index.row())];
    switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            // The tooltip repeats the cell text, so a narrow column can still be read in full.
            return f.columnas[size_t(index.column())];
        case Qt::CheckStateRole:
            // Only the account column answers the check-state role; a null value for the others
            // keeps the view from drawing a box there.
            if (index.column() == kColCuenta) return f.marcada ? Qt::Checked : Qt::Unchecked;
            return QVariant();
        case Qt::DecorationRole:
            return index.column() == kColCuenta ? icono_ : QVariant();
        case Qt::TextAlignmentRole:
            // Alignment comes from the same header table headerData uses, so each cell lines up
            // with its header.
            return Encabezados()[size_t(index.column())].derecha ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                                 : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        default:
            return QVariant();
    }
}

bool ModeloClientes::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only check-state changes on the account column are accepted; any text edit returns false,
    // and the row texts stay as they were.
    if (!index.isValid() || role != Qt::CheckStateRole || index.column() != kColCuenta) return false;
    // Anything other than Qt::Checked, including partially checked, unchecks the row.
    setMarcada(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags ModeloClientes::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The code is the row's label: a label edit may start on it (the window cancels it).
    if (index.column() == kColCuenta) f |= Qt::ItemIsUserCheckable | Qt::ItemIsEditable;
    return f;
}

QVariant ModeloClientes::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumnas) return QVariant();
    const EncabezadoColumna& e = Encabezados()[size_t(section)];
    if (role == Qt::DisplayRole) return QString::fromUtf16(e.titulo);
    if (role == Qt::TextAlignmentRole)
        return e.derecha ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                         : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    return QVariant();
}

void ModeloClientes::Limpiar()
{
    beginResetModel();
    filas_.clear();
    porClave_.clear();
    endResetModel();
}

void ModeloClientes::Agregar(FilaCliente fila)
{
    // Upper-casing makes "c001" and "C001" the same row.
    const QString clave = fila.clave().toUpper();
    const auto it = porClave_.constFind(clave);
    if (it != porClave_.constEnd()) {
        // The replaced row keeps its position, so the hash entry stays correct and the whole row
        // is repainted in place.
        filas_[size_t(*it)] = std::move(fila);
        Q_EMIT dataChanged(index(*it, 0), index(*it, kColumnas - 1));
        return;
    }
    // The new row's position is the current size: with 3 rows it becomes row 3, and the hash
    // records 3.
    const int n = int(filas_.size());
    beginInsertRows(QModelIndex(), n, n);
    filas_.push_back(std::move(fila));
    porClave_.insert(clave, n);
    endInsertRows();
}

void ModeloClientes::Marcar(bool marca)
{
    if (filas_.empty()) return;
    // With marca false every row is unchecked; with true only rows that pass TieneMail are
    // checked.
    for (FilaCliente& f : filas_) f.marcada = marca && TieneMail(f);
    // One signal spans the whole check column instead of one signal per row.
    Q_EMIT dataChanged(index(0, kColCuenta), index(int(filas_.size()) - 1, kColCuenta), {Qt::CheckStateRole});
}

void ModeloClientes::setMarcada(int fila, bool marcada)
{
    if (fila < 0 || fila >= int(filas_.size())) return;
    filas_[size_t(fila)].marcada = marcada;
    Q_EMIT dataChanged(index(fila, kColCuenta), index(fila, kColCuenta), {Qt::CheckStateRole});
}

bool ModeloClientes::setColumna(const QString& clave, int columna, const QString& texto)
{
    const int fila = BuscarClave(clave);
    if (fila < 0 || columna < 0 || columna >= kColumnas) return false;
    filas_[size_t(fila)].columnas[size_t(columna)] = texto;
    Q_EMIT dataChanged(index(fila, columna), index(fila, columna));
    return true;
}

int ModeloClientes::BuscarClave(const QString& clave) const
{
    // The lookup is upper-cased like the stored keys; a key not found gives -1.
    return porClave_.value(clave.toUpper(), -1);
}

std::vector<int> ModeloClientes::FilasMarcadas() const
{
    std::vector<int> out;
    for (size_t i = 0; i < filas_.size(); ++i)
        if (filas_[i].marcada) out.push_back(int(i));
    return out;
}

TotalesLista ModeloClientes::Totales() const
{
    TotalesLista t;
    // Counts every row, checked or not.
    t.clientes = qint64(filas_.size());
    for (const FilaCliente& f : filas_) {
        t.comprobantes += f.cantidad;
        t.saldo += f.saldo;
    }
    return t;
}

bool OrdenClientes::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const auto* modelo = qobject_cast<const ModeloClientes*>(sourceModel());
    // Falls back to the base text comparison when the source model is not a ModeloClientes or the
    // column sorts by its text.
    if (!modelo || !OrdenPorValor(left.column())) return QSortFilterProxyModel::lessThan(left, right);
    // lessThan receives source-model indexes, so their rows index the model's own vector directly.
    return ValorDeOrden(modelo->Fila(left.row()), left.column()) <
           ValorDeOrden(modelo->Fila(right.row()), right.column());
}

}  // namespace balances
