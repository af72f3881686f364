#pragma once
// The report formulas of a voucher print: the company data of the voucher's business unit, the
// list every print of one call carries (company header, tax texts, the caller's formulas and,
// for cash invoices, the payment footer), and the three sets of five that single prints carry
// (the copy caption, the electronic voucher's set and the company set of the types "T3" and
// "LQ"). The texts are the ones the voucher reports read, blanks included.

#include <array>

#include <QString>
#include <QStringList>

#include "platform/runtime/currency.h"
#include "platform/runtime/vb_error.h"

namespace printing {

namespace ModGlobal {

// The company as a voucher prints it (its business unit's data, else the company-wide values).
struct DatosEmpresa {
    QString RazonSocial;
    QString Cuit;
    QString InicioActividades;
    QString IngresosBrutos;
    QString CondicionIva;
    QString Domicilio;  // CALLE NUMERO (CPOSTAL) Localidad - PROVINCIA Tel:TELEFONO
};

// The five formula positions of one print; an empty text is an absent position.
using FormulasImpresion = std::array<QString, 5>;

// The company data of the voucher: the business unit of its row of v_mv_cpte for the types that
// have one, else the company-wide values. False with *error when the unit's data cannot be read.
bool DatosEmpresaComprobante(const QString& TC, const QString& IdComprobante, DatosEmpresa& Datos,
                             vb::VbError* error);
// The address line of the configuration values.
QString LineaDomicilio();

// A formula into the list: written into its last entry, then a new empty entry, so the list
// always ends with one empty entry.
void AgregarFormula(QStringList& Lista, const QString& Formula);
// The list every print of a call carries: header and tax formulas (as the type and the caller's
// report name ask for) and the caller's own formulas.
QStringList ListaFormulas(const QString& TC, const QString& Reporte, const QStringList& Formulas,
                          bool EsStock, const DatosEmpresa& Datos);

// "ORIGINAL", "DUPLICADO" and "TRIPLICADO" for the third and later copies.
QString LeyendaCopia(int Copia);
// The copy caption as the fourth formula.
FormulasImpresion FormulasCopia(const QString& Leyenda);
// The electronic voucher's five formulas; `EnCopia`: the copy loop's caption (with a blank after
// its quote), else the single report's empty caption.
FormulasImpresion FormulasElectronico(const DatosEmpresa& Datos, const QString& Leyenda, bool EnCopia);
// The company set of "T3" and "LQ": positions 2 to 5 as prepared for the call (empty for a stock
// type), the company name read now.
FormulasImpresion FormulasEmpresa(const FormulasImpresion& Preparadas);
FormulasImpresion PrepararFormulasEmpresa(bool EsStock);

// ---- cash-payment footer ----

// The receipt applied to an invoice of type FC (receipts "CBCT") or FP ("CBFP") summed by means
// of payment: cash, card, cheque and the others, each with the account's name (or the generic
// word when the means used several accounts and the last differs from the first). Zeros and
// empty texts when no receipt is applied.
void DetallePagoContado(const QString& TC, const QString& IdComprobante, vb::Currency& Efectivo,
                        vb::Currency& Tarjeta, QString& DescEfectivo, QString& DescTarjeta,
                        QString& DescOtros, vb::Currency& Otros, QString& DescCheque, vb::Currency& Cheque);
// "PieDePagina = '...'": how the invoice was paid, then the company's legend for vouchers.
QString FormulaPieDePagina(const QString& TC, const QString& IdComprobante);

}  // namespace ModGlobal

}  // namespace printing
