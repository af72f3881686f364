/*
 * Entry point of the loadable extension. It hands the loading engine's routines to the extension
 * API macros, then registers the collations and then the functions on the given connection, and
 * reports any refusal as SQLITE_ERROR with a message allocated by the engine.
 */
#include "platform/sqlite/sqlite_sqlserver.h"

#include "platform/sqlite/sqlite_api.h"
#include "platform/sqlite/sqlite_collation.h"
#include "platform/sqlite/sqlite_functions.h"

SQLITE_EXTENSION_INIT1

extern "C" __attribute__((visibility("default"))) int sqlite3_sqlserver_init(sqlite3* db, char** error,
                                                                             const sqlite3_api_routines* api)
{
    SQLITE_EXTENSION_INIT2(api);
    // Because of the &&, a refused collation skips the function registration entirely.
    if (sqlite_ext::detail::RegisterCollations(db) && sqlite_ext::detail::RegisterFunctions(db))
        return SQLITE_OK;
    if (error) *error = sqlite3_mprintf("the SQL Server collations and functions could not be registered");
    return SQLITE_ERROR;
}
