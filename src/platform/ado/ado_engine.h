#pragma once
// The statement runners under the database access objects: the embedded engine through its own
// handle (exact result codes, declared column types, statements with bound values) and every
// ODBC engine through Qt SQL. Both give the same materialised rows.

#include <optional>
#include <vector>

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include "platform/ado/ado.h"
#include "platform/sqlite/sqlite_extensions.h"

struct sqlite3;

namespace ado::detail {

struct Column {
    QString name;
    QString declared;  // declared type ("varchar(50)"), empty for an expression
    int type = adVariant;
    int definedSize = 0;
};

struct RowSet {
    std::vector<Column> columns;
    std::vector<QVariantList> rows;  // a Null cell is an invalid QVariant
};

struct Outcome {
    bool ok = true;
    Error error;
    std::optional<RowSet> rows;  // rows of the last statement that gave rows
    qint64 affected = -1;        // rows changed by the action statements; -1 when none ran
    qint64 lastInsertId = 0;
};

// The embedded engine's handle behind an open QSQLITE connection (nullptr otherwise).

// Runs `sql` (one statement, or several separated by ";") with `binds` bound to its "?" marks.
Outcome RunSqlite(sqlite3* db, const QString& sql, const QVariantList& binds = {});
// Runs `sql` through Qt SQL; every result of a batch is read, the last one with rows is kept.
Outcome RunQt(QSqlDatabase& db, const QString& sql, const QVariantList& binds, Provider provider);
// The rows a stored procedure of the embedded engine gave.
RowSet RowSetFromProcedure(const sqlite_ext::ProcedureResult& result);

// A text in the embedded engine's date form ('YYYY-MM-DD HH:MM:SS', also with 'T' or
// milliseconds, or a bare date) as a date and time; an invalid QDateTime otherwise.
QDateTime ParseIsoDateTime(const QString& text);

}  // namespace ado::detail
