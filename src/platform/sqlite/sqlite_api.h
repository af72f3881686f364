#pragma once
// The engine's C interface for the files that register the SQL Server collations and functions.
// Built into the program they call the library directly; built as the loadable extension
// (SALDOS_SQLITE_EXTENSION) every call goes through the routines the loading engine hands over,
// so that the extension works in whatever engine loads it (the sqlite3 shell's own, too).

#ifndef SALDOS_SQLITE_EXTENSION
#define SQLITE_CORE 1
#endif
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT3
