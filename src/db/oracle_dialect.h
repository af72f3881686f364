#pragma once
// The Oracle dialect of the database object: the system writes its SQL for SQL Server, and on an
// Oracle connection these functions turn that text into something Oracle accepts. The
// translation is purely textual (no parsing, no schema); it acts only when the connection text
// names Oracle, so callers may hand every statement to it.
//
// The database object calls these with its own connection text (gConnString) and lends its
// connection to the script runner through OracleScriptExecutor.

#include <QString>

#include "platform/ado/ado.h"
#include "platform/runtime/vb_error.h"

namespace db {

// VB's "Invalid procedure call or argument", raised by the row-limit rewrites on a text they
// cannot cut.
constexpr qint64 kErrInvalidArgument = 5;

// True when the connection text names Oracle ("ORACLE" anywhere, in any case).
bool IsOracleConnection(const QString& connectionText);

// One statement in the Oracle dialect: row limit (TOP n) as a ROWNUM condition, LEN, brackets,
// dd/mm/yyyy literals as TO_DATE, Charindex, CONVERT, comparisons with '' as IS NULL, style 103,
// SUBSTRING and ISNULL. Unchanged when the connection is not an Oracle one. A row limit whose
// number ends the text cannot be cut: `error` gets error 5 and the text comes back unchanged.
QString ORACLE_Dicc(const QString& Valor, const QString& connectionText, vb::VbError* error = nullptr);

// The statement, or "" (and the argument emptied) when it has no Oracle meaning: it holds
// "SET NOCOUNT" or "IF NOT EXIST" outside its quoted literals.
QString FiltrarSentencia(QString& sentencia);

// What the script runner needs of the database object's connection.
class OracleScriptExecutor {
public:
    virtual ~OracleScriptExecutor() = default;
    virtual bool BeginTrans() = 0;
    virtual bool CommitTrans() = 0;
    virtual bool RollbackTrans() = 0;
    // Runs one statement (options -1); recordsAffected gets the rows it changed. False when the
    // statement failed; the error is then in Errors() and LastError().
    virtual bool Execute(const QString& sql, qint64& recordsAffected) = 0;
    virtual ado::Errors& Errors() = 0;
    virtual vb::VbError LastError() const = 0;
};

// The executor over an ADO connection (the database object's gCnn).
class ConnectionScriptExecutor : public OracleScriptExecutor {
public:
    explicit ConnectionScriptExecutor(ado::Connection& connection) : connection_(connection) {}
    bool BeginTrans() override;
    bool CommitTrans() override;
    bool RollbackTrans() override;
    bool Execute(const QString& sql, qint64& recordsAffected) override;
    ado::Errors& Errors() override { return connection_.Errors; }
    vb::VbError LastError() const override { return connection_.LastError; }

private:
    ado::Connection& connection_;
};

// Runs a SQL Server script (several statements, GO separators, BEGIN/COMMIT/ROLLBACK
// TRANSACTION) statement by statement: cut at the leading statement words, each translated
// with ORACLE_Dicc and filtered with FiltrarSentencia. The script variable is consumed and is
// empty after a complete run; registrosAfectados grows by each statement's count.
// False when a statement (or its translation) failed: the statements before it stay done (a
// begun transaction stays open), the rest is not run, and `error` receives the error.
// A statement word inside a quoted literal or inside a longer name (a column COMMITTED) is not a
// cut point: cutting there would break the statement apart.
bool EjecutarScriptOracle(QString& script, qint64& registrosAfectados, OracleScriptExecutor& executor,
                          const QString& connectionText, vb::VbError* error = nullptr);

// The smaller rewrite that callers writing a TOP query for both servers use: on an Oracle
// connection "SELECT TOP n * FROM ..." becomes "SELECT  *  FROM ... WHERE ROWNUM <= n" (the
// condition always at the very end) and the single word LEN becomes LENGTH. A "top " without a
// "*" after it cannot be cut: `error` gets error 5 and the text comes back unchanged.
QString AdaptarTopOracle(const QString& texto, const QString& connectionText, vb::VbError* error = nullptr);

}  // namespace db
