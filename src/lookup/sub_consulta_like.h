#pragma once
// Lookups by a typed text over the suite's usual tables (customers, suppliers, articles,
// contacts, accounts, streets, localities, recipients, e-mail events, cattle herds,
// technicians and any table with a definition in "consultas.qvt"): the statement is built per
// table, the lookup driver gConsultas shows it, and the picked value comes back.
//
// The typed text reaches the statement only as a quoted literal; table names are those of the
// rules or of the definition file, and a name that is not a plain name opens nothing.

#include <QString>

namespace lookup {

// The field list of a table's definition record as the statements carry it ("A,B"), and its
// first field, the one searched. "STK_MA_ARTICULOS" also takes the record of
// "V_MA_ARTICULOS" (with the stock columns added) and qualifies every field with its table, as
// does "V_MA_ARTICULOS". "*" when there is no file, no record or an empty list.
void CamposConsultaArticulos(const QString& Tabla, QString& Campos, QString& CampoBusqueda);

// One lookup by `Texto` over `Tabla`. `Valor` gets the picked value (trimmed); recipient lookups
// split the picked Id into `Valor4` (customer), `Valor` (code) and `Valor2` (branch) and empty
// `Valor3`; cattle-herd lookups give the picked row's id in `Valor2`. `Texto` may come back
// changed (a title account is emptied; for article searches anywhere in the text its blanks
// become "%"). `SinUso` is not read. `Condicion` is the caller's SQL condition (without WHERE).
void SubConsultaLike(QString& Tabla, QString& Texto, QString& Valor, qint16 SinUso, bool BuscarCodigo,
                     const QString& Condicion, QString& Valor2, QString& Valor3, QString& Valor4);

}  // namespace lookup
