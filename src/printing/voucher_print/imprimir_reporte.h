#pragma once
// One print of the voucher printing through gImpresion, with the voucher printing's error trap.

#include <array>

#include <QString>
#include <QStringList>

#include "printing/voucher_print/formulas_comprobante.h"

namespace ModGlobal::detail {

enum class Resultado { Impreso, Fallido, Abandonado };

// Prints `reporte` with the sort fields, selection, five formula positions and three subreport
// names. A print the component cannot make goes to MostrarError ("ImprimirComprobante"): Retry
// prints again, Ignore goes on (Fallido), any other answer leaves the call (Abandonado).
Resultado Imprimir(const QString& reporte, const QStringList& orden, const QString& seleccion,
                   const FormulasImpresion& formulas, const std::array<QString, 3>& subreportes);

}  // namespace ModGlobal::detail
