#pragma once
// The SQL Server functions the statements call, for the embedded engine: getdate(), len(x),
// charindex(f, s[, start]), mssql_left(s, n), mssql_right(s, n), isnumeric(x), FN_SOLO_FECHA(d),
// year(d), month(d), day(d), datediff('unit', a, b), dateadd('unit', n, d), datepart('unit', d),
// convert('type', x[, style]). Dates in and out are the ISO text 'YYYY-MM-DD HH:MM:SS';
// dd/mm/yyyy is read too.

struct sqlite3;

namespace sqlite_ext::detail {

// Registers the functions on a connection; false when one is refused.
bool RegisterFunctions(sqlite3* h);

}  // namespace sqlite_ext::detail
