#pragma once
// The filter-row builder of report selections: a list of rows, each naming one report field
// with an optional lower and upper bound, becomes the text of a record-selection formula in the
// report engine's language ("{V_MV_CPTE.Cuenta} >= 'A'  AND {V_MV_CPTE.Cuenta} <= 'M' ").
//
// Every bound reaches the formula as data: texts and LIKE patterns as quoted literals with
// their quotes doubled, dates as the engine's date literal, numbers only once they read as a
// number of the row's type. A row whose bounds cannot be read so is refused with its message
// and the formula keeps its value from before the call.

#include <span>

#include <QString>

namespace voucher_report {

// One filter row.
struct FiltroFormula {
    QString Desde;  // lower bound as typed; "*" makes a LIKE pattern where the type allows it
    QString Hasta;  // upper bound, likewise
    QString Campo;  // the field reference ("{V_MV_CPTE.Cuenta}"); it also names the row in messages
    // The field's type in ADO's numbering: 2 small integer, 4 single, 5 double, 6 currency,
    // 7 date, 20 big integer; any other code (129, fixed-length text) is text.
    qint16 Tipo = 0;
    bool SinRecorte = false;  // text rows: the bare field; false wraps it in TrimLeft(TrimRight(..))
    QString Operador;         // "AND" or "OR" in any case, blanks allowed; empty is "AND"
};

namespace ModGlobal {

// Joins the clauses of the rows with a bound, in order, each after its own row's joining word.
// On success `Formula` gets the text (empty when no row has a bound) and `Mensaje` is left
// alone; at the first bad row `Mensaje` (when given) gets its message and `Formula` is left as
// it was: "Operador logico incorrecto", "Fecha Desde Incorrecta , Campo : ", "Fecha Desde Mayor
// que Hasta , Campo : ", "Desde Mayor que Hasta, Campo : " or "Valor Numerico Incorrecto ,
// Campo : ", the last four followed by the row's Campo.
void FormulaSeleccionFiltros(std::span<const FiltroFormula> Filtros, QString& Formula,
                             QString* Mensaje = nullptr);

}  // namespace ModGlobal

// The quoted literal of a text in a formula: between apostrophes, each apostrophe doubled.
QString LiteralFormula(const QString& texto);

}  // namespace voucher_report
