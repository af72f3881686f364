#pragma once
// What every SQLite connection of the program gets on open: the collation SQLSERVER, which
// compares texts as SQL Server's default does (case ignored, trailing blanks ignored) and which
// every text column of the schema declares, with its accent-insensitive and case-sensitive
// variants (SQLSERVER_AI, SQLSERVER_CS, SQLSERVER_CS_AI) for an explicit COLLATE; LIKE as SQL
// Server reads it under that collation (like() replaced; mssql_like_ai/_cs/_cs_ai(pattern, text
// [, escape]) for the variants); the SQL Server functions the statements call
// (getdate, len, ltrim/rtrim, charindex, left/right, datediff/dateadd, isnull,
// FN_SOLO_FECHA ...); and the registry of stored procedures, implemented in C++, that the
// system calls by name.

#include <functional>
#include <memory>
#include <vector>

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

struct sqlite3;

namespace sqlite_ext {

// The engine's own handle under an open QSQLITE connection; nullptr for any other connection.
sqlite3* NativeHandle(const QSqlDatabase& db);

// Registers the collations and functions (sqlite_sqlserver.h) on the connection's sqlite3
// handle. False when the connection is not an open QSQLITE one. ltrim, rtrim and substring are
// SQLite's own; SQLite parses ISNULL as an operator, so the translation writes IFNULL.
bool Register(QSqlDatabase& db);

// A stored procedure: receives the open connection and its arguments as texts (quotes removed)
// and may return rows (column names + rows) for the caller's recordset.
struct ProcedureResult {
    bool ok = true;
    QString error;  // description when !ok
    QStringList columns;
    std::vector<QVariantList> rows;
    qint64 recordsAffected = 0;
};
using Procedure = std::function<ProcedureResult(QSqlDatabase& db, const QStringList& arguments)>;

// Procedures are found by name without regard to case (and without an owner such as "dbo.").
// Register them at start-up, before connections are used (the registry is not locked).
// sp1_getCfg is built in.
void RegisterProcedure(const QString& name, Procedure procedure);
const Procedure* FindProcedure(const QString& name);

}  // namespace sqlite_ext
