#pragma once
// The lookup window's statement work, kept apart from its widgets: the table a query names, the
// narrowed query of a new server search (F5) and the query ordered by a date column.

#include <optional>

#include <QString>

namespace lookup {

// The table or view after the first "from" (any case) up to the next blank; "" when the text
// holds no such name. The window appends a blank to its query first, so that a query ending in
// its table name works.
QString TablaDeConsulta(const QString& sql);

// A column name as the statement may carry it: as it is when plain, in brackets otherwise;
// nothing when even that is not a name.
std::optional<QString> NombreColumnaSql(const QString& nombre);

// The state of a new search on the server.
struct BusquedaServidor {
    QString sql;        // the window's query; becomes the narrowed one
    QString SqlActual;  // the query of the last load
    QString SqlOrden;   // the ORDER BY or GROUP BY tail cut off
};

// F5 in the search box of column `campo` holding `texto`. Without `like`, every "*" of the
// text becomes "%" (`texto` comes back replaced, as the box then shows it) and the rows whose
// column begins with it are kept; with `like`, the rows that hold it anywhere, blanks matching
// anything. The text reaches the statement only as a quoted literal. False when `campo` is
// not a column name (nothing changes).
bool NuevaBusquedaServidor(BusquedaServidor& b, const QString& campo, QString& texto, bool like);

// The query ordered on the server by the date column `cual` (descending for "fechaDte" and
// "fechahorafinromaneo"); nothing when the query already holds "order" (any case) or `cual`
// is not a column name.
std::optional<QString> SentenciaOrdenadaPorFecha(const QString& sql, const QString& cual);

}  // namespace lookup
