#pragma once
// Translation of the system's SQL Server statements to the embedded engine's (SQLite) dialect.
// A pure function of the text: no connection, no schema. Literal text inside quotes is never
// rewritten.

#include <QString>
#include <QStringList>

namespace sqlite_dialect {

enum class TransactionAction { None, Begin, Commit, Rollback };

struct Statement {
    QString sql;  // a SQLite statement ("" for a statement that needs no work, such as SET NOCOUNT,
                  // and for a transaction action, which the caller runs on the connection)
    TransactionAction transaction = TransactionAction::None;
    QString procedure;      // set when the statement calls a stored procedure by name (with or
    QStringList arguments;  // without EXEC): its name and its arguments as texts, unquoted
                            // ('x', "'x'" and @p = 'x' all give x; NULL gives a null text);
                            // sql then holds the call as written, for error reports
};

// Splits a text of one or more statements (a batch) and translates each one. Statements end at
// ";", at a GO line, and before a statement word at the start of another statement (INSERT,
// UPDATE, DELETE, EXEC, BEGIN/COMMIT/ROLLBACK TRAN[SACTION], IF, SET NOCOUNT ..., and SELECT on a
// new line after a statement that cannot go on with one), after the value of a session option
// (SET NOCOUNT ON), never inside quotes, brackets or parentheses. "IF [NOT] EXISTS (..)" keeps the
// statement that follows it. Only a complete session option gives an empty sql; a statement that
// cannot be translated keeps its text, for the engine to refuse.
std::vector<Statement> Translate(const QString& sqlServerText);
// Translates one statement (no splitting). Dates become the stored ISO text 'YYYY-MM-DD HH:MM:SS':
// {d '..'} / {ts '..'}, #dd/mm/yyyy#, and a quoted text that is wholly a date dd/mm/yyyy or
// yyyy-mm-dd (four-digit year, optional time) where it meets a date: a column whose name says
// date (FECH, VENC, DATE, HORA) or an expression giving one (DATEADD, getdate, FN_SOLO_FECHA,
// CONVERT(datetime ..)); compared with a text function's result or anything else it stays text.
// A quoted yyyymmdd becomes a date only next to a date column. LEFT(/RIGHT( become the registered
// mssql_left/mssql_right, CONVERT(type, ..) and the DATEDIFF/DATEADD/DATEPART unit get quoted
// for the registered functions. An explicit COLLATE keeps its meaning: accent-insensitive and
// case-sensitive ones name the registered variants, and "x COLLATE .. LIKE p" becomes a call of
// the LIKE of that variant. A "+" chain joins texts with "||" unless a number takes part in it.
QString TranslateStatement(const QString& sqlServerStatement);

}  // namespace sqlite_dialect
