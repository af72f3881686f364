#pragma once
// The voucher report window's lists, read once when it loads: the voucher states, the origin
// business units, the deposits and the currencies (this last only when the configuration allows
// several), with the destination unit that a company of one unit fills in by itself; and the
// states formula the order-note reports receive.

#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

namespace voucher_report {

// "<code fitted to 4>    -    <description>" per state, by code (V_TA_STATUS). A failed query
// gives an empty list.
QStringList LeerEstados();
// The same for the business units (V_TA_UNIDADNEGOCIO).
QStringList LeerUnidadesNegocio();
// The trimmed deposit codes (v_ta_deposito).
QStringList LeerDepositos();
// The currencies' descriptions, trimmed, in capitals, by code (TA_MONEDAS).
QStringList LeerMonedas();
// The one code of V_TA_UnidadNegocio when it holds exactly one row.
std::optional<QString> UnidadNegocioUnica();

// "ESTADOS = '<names of the ticked states, comma-separated>'", or every state, "Bloqueada"
// included, when none is ticked. `marcados` in box order; `estados` the boxes' state names.
QString FormulaEstados(const std::vector<bool>& marcados, const QStringList& estados);

}  // namespace voucher_report
