#pragma once
// The code search box's catalogue of searchable names. For the name that a host field's tag
// holds it decides whether the box searches at all, which table or view is read, which columns
// hold the code and the description, the condition every search of the table carries, and
// whether rows may be added to the table from the box (with the task that grants it and the
// width of a new code). Plain data in, plain data out: the box applies the result.

#include <optional>

#include <QString>

namespace codesearch {

// What the catalogue leaves in the box; the search and the direct add read nothing else.
struct EstadoCatalogo {
    QString Tabla;
    QString CampoCodigo;
    QString CampoDescripcion;  // for one table a comma-separated list of columns
    QString FiltroAdicional;   // empty, or a condition beginning with "and"
    qint16 LargoCodigo = 0;
};

struct ResultadoCatalogo {
    bool disponible = false;
    bool fecha = false;                // "FECHA": the box turns into the month calendar
    bool articulosApagados = false;    // articles while their search is switched off: ends early
    bool restriccionVendedor = false;  // customers and suppliers: the salesperson restriction applies
};

// The two stages for the name TB, as passed (untrimmed), over the box's current state: Tabla
// and FiltroAdicional are rewritten, the columns only when a rule names them, so a name that no
// rule covers keeps the columns of the previous one.
ResultadoCatalogo ResolverNombre(const QString& TB, EstadoCatalogo& estado, bool deshabilitarArticulos);

// The task that grants adding rows to `tabla` from the box, and the width of a new code; none
// for a table that admits no adding.
struct TareaAlta {
    QString tarea;
    qint16 largo = 4;
};
std::optional<TareaAlta> TareaDeAlta(const QString& tabla);

// A table or column name as it may stand in a statement: letters, digits and "_", optionally
// in brackets, optionally after one schema part ("dbo."). Tags are design data, but they reach
// the statements as names, so anything else is refused.
bool NombreValido(const QString& nombre);
// Every name of the state (each column of a description list) is valid.
bool NombresValidos(const EstadoCatalogo& estado);

// The table's name in the add question: every "v_ta_", "v_ma_", "ta_" and "ma_" removed, in
// that order, without regard to case.
QString NombreCorto(const QString& tabla);

}  // namespace codesearch
