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

// SinFilas: the print component printed nothing because the selection picked no row (the
// voucher printing asks it to, ImpresionReportes::SoloConFilas); nothing has been told yet.
enum class Resultado { Impreso, Fallido, Abandonado, SinFilas };

// Voucher types, settings and destinations compare without regard to case.
inline bool Igual(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Prints `reporte` with the sort fields, selection, five formula positions and three subreport
// names. A print the component cannot make goes to MostrarError ("ImprimirComprobante"): Retry
// prints again, Ignore goes on (Fallido), any other answer leaves the call (Abandonado). A print
// whose selection picked no row comes back as SinFilas, untold: the caller knows what is missing.
Resultado Imprimir(const QString& reporte, const QStringList& orden, const QString& seleccion,
                   const FormulasImpresion& formulas, const std::array<QString, 3>& subreportes);

}  // namespace ModGlobal::detail

}  // namespace printing
