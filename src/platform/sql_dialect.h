#pragma once
// Translation of the system's SQL Server statements to the embedded engine's (SQLite) dialect.
// A pure function of the text: no connection, no schema. Literal text inside quotes is never
// rewritten.

#include <QString>
#include <QStringList>

namespace sqlite_dialect {

enum class TransactionAction { None, Begin, Commit, Rollback };

struct Statement {
    QString sql;  // a SQLite statement ("" for a statement that needs no work, such as SET NOCOUNT)
    TransactionAction transaction = TransactionAction::None;
    QString procedure;   // set when the statement calls a stored procedure by name (with or
    QStringList arguments;  // without EXEC): its name and its arguments as texts, unquoted
};

// Splits a text of one or more statements (a batch) and translates each one.
std::vector<Statement> Translate(const QString& sqlServerText);
// Translates one statement (no splitting).
QString TranslateStatement(const QString& sqlServerStatement);

}  // namespace sqlite_dialect
