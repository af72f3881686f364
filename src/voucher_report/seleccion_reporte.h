#pragma once
// The first stage of the voucher report's print command: the window's filter fields, report
// kind, sort option, checked deposits and currency become the report's record-selection
// formula (the voucher type first, then the filter rows, deposits and article), the sort
// field, the company formulas and the heading formula. The second stage adds the per-mode
// clauses, chooses the report and prints with these values.
//
// Everything typed reaches the formulas as data: a bound that is not a date or a number of its
// row's type refuses the print with the row builder's message (Mensaje) instead of widening it.

#include <array>
#include <functional>

#include <QString>
#include <QStringList>

#include "voucher_report/filtro_formula.h"

namespace voucher_report {

// What the first stage reads of the window.
struct ValoresVentana {
    QString tcoReporte;                                      // the mode, as the window keeps it
    std::function<QString(const QString& dataField)> campo;  // a field's text by data field (any case)
    int tipo = -1;                                           // the chosen report kind (option index); -1 none
    int orden = -1;                                          // the first chosen sort option; -1 none
    QStringList depositos;                                   // texts of the checked deposits, in list order
    QString moneda;                                          // the currency combo's text; empty: none
    bool usaMultiplesMonedas = false;
    QString nombreEmpresa;  // configuration "NOMBRE"
    QString calle;          // configuration "Calle"
    QString numero;         // configuration "NUMERO"
};

struct SeleccionReporte {
    std::array<FiltroFormula, 13> Filtros;  // rows 1 to 13 at 0 to 12
    QString Formula;
    std::array<QString, 2> Orden;  // "+" and the sort field, and an empty second field
    QString CampoOrden;
    QString FormulaEmpresa;
    QString FormulaDireccion;
    QString FormulaOrdenado;
    // The row builder's refusal; empty when every row was read. With it the formula holds the
    // voucher-type clause without the filter rows, and the print must not go on.
    QString Mensaje;
};

// The fields the gap control empties, emptied when that kind is chosen; then the stage.
SeleccionReporte ImprimirSeleccionEtapa1(const ValoresVentana& v);

// The company's name and street from the configuration, as the stage reads them.
void LeerDatosEmpresa(ValoresVentana& v);

}  // namespace voucher_report
