#pragma once
// What the parts of the voucher printing share: one print through gImpresion with the voucher
// printing's error trap, and the field and text helpers of their lookups.

#include <array>

#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"

#include "printing/voucher_print/formulas_comprobante.h"

namespace printing {

namespace ModGlobal::detail {

enum class Resultado { Impreso, Fallido, Abandonado };

// Voucher types, settings and destinations compare without regard to case.
inline bool Igual(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Prints `reporte` with the sort fields, selection, five formula positions and three subreport
// names. A print the component cannot make goes to MostrarError ("ImprimirComprobante"): Retry
// prints again, Ignore goes on (Fallido), any other answer leaves the call (Abandonado).
Resultado Imprimir(const QString& reporte, const QStringList& orden, const QString& seleccion,
                   const FormulasImpresion& formulas, const std::array<QString, 3>& subreportes);

}  // namespace ModGlobal::detail

}  // namespace printing
