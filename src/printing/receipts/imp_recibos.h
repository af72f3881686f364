#pragma once
// Print data of one receipt or payment order (module IMP_Recibos): this workstation's rows of
// AUX_MV_CPTE, each pairing an applied voucher (left side) with a payment line (right side), then
// the other documents printed with it, blank rows up to the form's lines and the further copies
// of the page; and the report's formula texts (totals, amount in words, concept, total or
// advance).

#include <QString>
#include <QStringList>

namespace printing {

namespace IMP_Recibos {

inline constexpr const char* kRutinaRecibo = "GeneraAuxiliarRecibo_PagoCobranza";

// TC is the voucher type as the caller has it ("CB", "PG", ...); Sucursal, Numero and Letra the
// parts of its 13-character id. A Cuenta that is not blank restricts the lookups of the applied
// vouchers and the other documents to that account. Formulas receives the formula texts at
// indexes 1 to 12 (index 0 is the caller's). CopiasPorPagina of 2 or more repeats the page with
// Tipo "2".."n"; Items -1 adds no blank rows. With no applied voucher and no payment line only
// the workstation's earlier rows are removed and Formulas is not touched.
//
// Errors 401 and 0x80040E14 (a statement the database refused) are written to the error log and
// the work goes on; any other error goes to MostrarError, where Retry repeats the step, Ignore
// goes on with the next one and any other answer ends the call, keeping the rows saved so far.
void GeneraAuxiliarRecibo_PagoCobranza(const QString& TC, const QString& Sucursal, const QString& Numero,
                                       const QString& Letra, const QString& Cuenta, QStringList& Formulas,
                                       qint32 CopiasPorPagina, qint32 Items);

}  // namespace IMP_Recibos

}  // namespace printing
