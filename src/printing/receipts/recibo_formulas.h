#pragma once
// The totals of one receipt or payment-order print, the report formulas made from them, and the
// number texts the print rows and formulas are written with.

#include <QString>
#include <QStringList>

#include "platform/runtime/currency.h"

namespace printing {

namespace IMP_Recibos {

// The working totals of one print; all start at 0 and the concept empty.
struct TotalesRecibo {
    vb::Currency comprobantes;  // total amounts of the applied vouchers
    vb::Currency aplicado;      // amounts applied by this print
    vb::Currency saldo;         // open balances of the applied vouchers
    vb::Currency mediosPago;    // cash, cheques, cards, transfers and other documents
    vb::Currency retIVA;
    vb::Currency retOtras;  // other retentions, printed with the IVA ones
    vb::Currency retGanancias;
    vb::Currency retIIBB;
    vb::Currency retSUSS;
    vb::Currency descuentos;
    QString concepto;  // first non-blank detail of the payment lines
};

// Writes the twelve formula texts at indexes 1 to 12 of `Formulas`, which ends with exactly
// those and the caller's index 0. Quoted values have their apostrophes doubled, so that a
// concept such as "pago 'a cuenta'" stays one literal for the report.
void ArmarFormulasRecibo(const TotalesRecibo& totales, const QString& TC, QStringList& Formulas);

// The amount as the system writes a Currency as text: the locale's decimal separator, no
// grouping, only the decimals needed ("1234,5").
QString TextoMoneda(vb::Currency valor);
// "########0.00": two decimals rounded half away from zero, the locale's separator, a leading
// minus when negative ("1500,00", "-0,50").
QString ImporteDosDecimales(vb::Currency valor);
// dividendo / divisor as the system writes the quotient of two numbers: up to 15 significant
// digits, no trailing zeros, the locale's separator. The divisor must not be 0.
QString CocienteTexto(vb::Currency dividendo, vb::Currency divisor);
// Every word with its first letter capital and the others small.
QString NombrePropio(const QString& texto);

}  // namespace IMP_Recibos

}  // namespace printing
