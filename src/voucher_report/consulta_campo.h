#pragma once
// The lookup of a voucher report filter field (the right mouse button, F5 or the command bar's
// Consultar item), chosen by the field's tag: the date picker, the customers (every account in
// the payment-order mode), technicians, sale reasons, business units, sellers, the chosen
// accounts' branch offices, or the table's own lookup for any other tag.

#include <optional>

#include <QString>

namespace voucher_report {

struct PedidoConsultaCampo {
    QString tag;
    QString texto;         // the field's text
    QString tcoReporte;    // the window's mode
    QString clienteDesde;  // the account fields, for the branch-office lookup
    QString clienteHasta;
};

// The text the field takes, or nothing when the field stays as it is (no lookup for the tag,
// a cancelled date or customer lookup). A cancelled lookup of the other lists gives "", which
// empties the field.
std::optional<QString> ConsultarCampoPorTag(const PedidoConsultaCampo& pedido);

}  // namespace voucher_report
