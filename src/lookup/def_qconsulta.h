#pragma once
// The description, code and extra column of a table or view of the suite's database, by the
// naming habits of its schema (explicit entries, name-prefix rules and three rule groups), and
// a pick from that table through the lookup driver when the definition file is present.

#include <QString>

namespace lookup {

// The columns of step one alone (no lookup): the three column texts for `TablaConsulta`, which
// may come back renamed ("TA_COMPROBANTES" and "V_TA_Cpte" become "VT_TA_Cpte"). False, with
// the texts untouched, for a name that no entry or rule covers ("ta_codigospostales" always
// gets its own columns).
bool ColumnasConsulta(QString& TablaConsulta, QString& CampoDescripcion, QString& CampoCodigo,
                      QString& CampoAdicional);

// The columns of `TablaConsulta`; then, with "consultas.qvt" in the program folder, a pick from
// the table (listed by its definition record, or by "select <desc>,<code> from <table> <Condicion>"
// when it has none) whose code and extra value come back in `CampoCodigo` and `CampoAdicional`
// (both empty when nothing was picked); without the file and with `MostrarConsulta`, a pick over
// that statement whose code comes back in `CampoCodigo`. A table name that is not a plain name
// opens nothing (as a cancelled pick).
namespace Def_QConsulta {
void DefinirConsulta(QString& TablaConsulta, QString& CampoDescripcion, QString& CampoCodigo,
                     QString& CampoAdicional, bool MostrarConsulta, const QString& Condicion);
}  // namespace Def_QConsulta

}  // namespace lookup
