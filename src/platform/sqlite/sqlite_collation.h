#pragma once
// SQL Server's text comparison on the embedded engine: the collation SQLSERVER (case ignored,
// accents kept, Ñ a letter of its own, trailing blanks ignored), its variants SQLSERVER_AI,
// SQLSERVER_CS and SQLSERVER_CS_AI, and LIKE as SQL Server reads it under each of them (like()
// replaced for the default one; mssql_like_ai/_cs/_cs_ai(pattern, text[, escape])).

struct sqlite3;

namespace sqlite_ext::detail {

// Registers the collations and the LIKE functions on a connection; false when one is refused.
bool RegisterCollations(sqlite3* h);

}  // namespace sqlite_ext::detail
