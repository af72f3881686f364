#pragma once
// The suite's stored procedures that the ledger builder calls, implemented for the embedded
// engine and registered by name in its procedure registry:
//   KQ_RP_ANALITICOCTACTE cuentaDesde, cuentaHasta, fechaDesde, fechaHasta, vendedorDesde,
//       vendedorHasta: the vouchers of the account range (a blank upper account is "999999999999999"),
//       of the date range (an empty date is open) and of the seller range, with the open balance
//       of each; credits (receipts, credit notes) carry negative amounts.
//   KQInsertaRemitosSF fechaDesde, fechaHasta, puesto, compras: the workstation's pending
//       delivery notes of the accounts in AUX_TMP.
//   KQInsertaDetalleArticulos puesto, compras: the item lines of the workstation's voucher rows.
//   KQInsertaDetalleCobranzas puesto: what each collection of the workstation's rows paid.

#include "platform/sqlite/sqlite_extensions.h"

namespace ledger {

// Registers the four procedures once; later calls do nothing.
void RegistrarProcedimientosMayores();
// KQ_RP_ANALITICOCTACTE itself, for whoever must register it again after replacing it.
sqlite_ext::Procedure ProcedimientoAnalitico();

}  // namespace ledger
