#pragma once
// The SQL Server collations and functions on one connection of the embedded engine
// (sqlite_collation.h, sqlite_functions.h), behind the entry point of a loadable extension.
// Every connection of the program gets them through sqlite_ext::Register; the same files built
// as the extension "sqlserver" (build/src/app/sqlserver.so) give them to the sqlite3 shell:
//   sqlite3 -cmd ".load build/src/app/sqlserver" data/demo/DEMO.db

struct sqlite3;
struct sqlite3_api_routines;

// SQLITE_OK when every collation and function was registered; otherwise SQLITE_ERROR and, when
// `error` is given, a message the engine can free. `api`: the loading engine's routines (none when
// called from inside the program).
extern "C" int sqlite3_sqlserver_init(sqlite3* db, char** error, const sqlite3_api_routines* api);
