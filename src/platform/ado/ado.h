#pragma once
// The database access objects the system uses (ADO's Connection, Recordset, Field, Errors and the
// schema catalogue), over Qt SQL. Statements never throw: a failing call returns false (or an
// empty result), fills the connection's Errors collection as the provider would, and keeps in
// LastError what VB's Err would hold after the call raised.
//
// Providers (chosen from the ADO connection text, which is kept as given in ConnectionString):
//   PROVIDER=SQLOLEDB;Server=..;Database=..;UId=..;Pwd=..   SQL Server through QODBC; the ODBC
//       driver is the setting "Odbc/SqlServerDriver" (default "FreeTDS").
//   Provider=OraOLEDB.Oracle.1;Data Source=..;User Id=..;Password=..   Oracle through QODBC; the
//       driver is the setting "Odbc/OracleDriver".
//   Server=sqlite:<path>   the embedded engine (QSQLITE). <path> is a folder, whose databases are
//       the files "<Database>.db", or a file, which is the database named by its base name (or
//       any database when Database is empty); another Database on the same server opens the
//       sibling file "<Database>.db". Every statement is translated from the SQL Server dialect.
//   Driver={...};... or DSN=...   any other text is handed to QODBC as an ODBC connection text
//       (the tests reach the SQLite ODBC driver this way); no translation.
// The embedded engine opens only a database file that exists (as a server has only the
// databases created on it); every SQLite connection enforces foreign keys.
//
// Every call starts with an empty Errors collection and an empty LastError, so that after a call
// they hold that call's errors only ("Errors.Count > 0" is the system's test of a failed
// statement). Provider errors (the engine refused a statement) go to Errors and LastError; ADO's
// own errors (3704, 3705, 3709, 3219, 3021, 3265, 3706) only to LastError, as ADO raises them
// without a provider entry. The embedded engine's and ODBC drivers' errors are given SQL
// Server's numbers: duplicate key 2627, foreign key or CHECK 547, text too long for its column
// (a CHECK on the length) 8152, NULL in a required column 515, unknown table 208, syntax 102,
// a lock still held after CommandTimeout 1222, the link lost under an open connection 11
// (state 08S01, number 0x80004005).

#include <memory>
#include <optional>
#include <vector>

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/runtime/vb_error.h"

namespace ado {

enum ObjectState { adStateClosed = 0, adStateOpen = 1 };
enum CursorTypeEnum { adOpenForwardOnly = 0, adOpenKeyset = 1, adOpenDynamic = 2, adOpenStatic = 3 };
enum LockTypeEnum {
    adLockReadOnly = 1,
    adLockPessimistic = 2,
    adLockOptimistic = 3,
    adLockBatchOptimistic = 4
};
enum CursorLocationEnum { adUseServer = 2, adUseClient = 3 };
enum IsolationLevelEnum {
    adXactReadUncommitted = 256,
    adXactReadCommitted = 4096,
    adXactSerializable = 1048576
};
enum SchemaEnum { adSchemaColumns = 4, adSchemaTables = 20 };
enum DataTypeEnum {
    adEmpty = 0,
    adSmallInt = 2,
    adInteger = 3,
    adSingle = 4,
    adDouble = 5,
    adCurrency = 6,
    adDate = 7,
    adBSTR = 8,
    adBoolean = 11,
    adVariant = 12,
    adDecimal = 14,
    adTinyInt = 16,
    adUnsignedTinyInt = 17,
    adUnsignedSmallInt = 18,
    adUnsignedInt = 19,
    adBigInt = 20,
    adUnsignedBigInt = 21,
    adGUID = 72,
    adBinary = 128,
    adChar = 129,
    adWChar = 130,
    adNumeric = 131,
    adDBDate = 133,
    adDBTime = 134,
    adDBTimeStamp = 135,
    adVarChar = 200,
    adLongVarChar = 201,
    adVarWChar = 202,
    adLongVarWChar = 203,
    adVarBinary = 204,
    adLongVarBinary = 205
};

// Error numbers the system tests (VB's Err.Number; ADO's HRESULTs as VB shows them).
constexpr qint64 kErrObjectClosed = 3704;          // operation not allowed when the object is closed
constexpr qint64 kErrObjectOpen = 3705;            // operation not allowed when the object is open
constexpr qint64 kErrInvalidConnection = 3709;     // the connection cannot be used
constexpr qint64 kErrNotAllowedInState = 3219;     // operation not allowed in this context
constexpr qint64 kErrNoCurrentRecord = 3021;       // BOF or EOF is true
constexpr qint64 kErrItemNotFound = 3265;          // no field of that name
constexpr qint64 kErrProviderNotFound = 3706;      // the connection text names no known provider
constexpr qint64 kErrUnspecified = -2147467259;    // 0x80004005
constexpr qint64 kErrCommandFailed = -2147217900;  // 0x80040E14, a statement the provider refused
// Native errors (SQL Server numbers; other engines' errors are mapped to these).
constexpr qint64 kNativeLostLink = 11;
constexpr qint64 kNativeTruncation = 8152;
constexpr qint64 kNativeDuplicateKey = 2627;
constexpr qint64 kNativeForeignKey = 547;

// An entry of the connection's Errors collection holds what VB's Err receives when it is raised.
using Error = vb::VbError;
// ADO's own error of a recordset (kErrObjectClosed, kErrItemNotFound, ...) with ADO's
// description and the source "ADODB.Recordset", as a caller raises it for a recordset that an
// open left closed or that lacks a field.
Error RecordsetError(qint64 number);

class Errors {
public:
    int Count() const { return int(items_.size()); }
    const Error& Item(int index) const { return items_.at(std::size_t(index)); }
    const Error& operator[](int index) const { return Item(index); }
    void Clear() { items_.clear(); }
    void Add(Error e) { items_.push_back(std::move(e)); }

private:
    std::vector<Error> items_;
};

enum class Provider { None, SqlServer, Oracle, Sqlite, Odbc };

class Recordset;
namespace detail {
struct Runner;
}

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    QString ConnectionString;
    int ConnectionTimeout = 15;  // seconds
    int CommandTimeout = 30;     // seconds
    int CursorLocation = adUseServer;
    int IsolationLevel = adXactReadCommitted;  // applied at Open and when set with setIsolationLevel
    QString DefaultDatabase;
    ado::Errors Errors;
    vb::VbError LastError;  // what VB's Err holds after the last failing call

    // Opens with `connectionString` (or ConnectionString when empty). False on failure, with
    // Errors and LastError filled; 3705 when already open.
    bool Open(const QString& connectionString = QString(), const QString& user = QString(),
              const QString& password = QString(), int options = -1);
    void Close();
    int State() const;
    void setIsolationLevel(int level);

    // Runs one statement or a batch (several statements, BEGIN/COMMIT/ROLLBACK TRANSACTION).
    // Returns the rows of the last statement that gives rows (or an empty closed recordset);
    // nullptr on failure. recordsAffected gets the rows changed by the batch's statements (-1
    // when none changes rows). As on SQL Server, a constraint error ends only its statement and
    // the batch goes on (the transaction stays open for the caller to commit or roll back); any
    // other error ends the batch. 3704 when the connection is closed.
    std::unique_ptr<Recordset> Execute(const QString& sql, qint64* recordsAffected = nullptr,
                                       int options = -1);
    // ADO's Command of type stored procedure with input parameters: runs procedure `name`
    // with `parameters` bound in order (on the embedded engine, the registered procedure gets
    // them as texts). Rows and failures as Execute. A name that is not a plain identifier
    // (letters, digits, "_", "." and "@#$") is refused with 3219.
    std::unique_ptr<Recordset> ExecuteProcedure(const QString& name, const QVariantList& parameters,
                                                qint64* recordsAffected = nullptr);
    bool BeginTrans();
    bool CommitTrans();
    bool RollbackTrans();
    // adSchemaTables: rows with TABLE_NAME, TABLE_TYPE ("TABLE" or "VIEW").
    // adSchemaColumns, criteria {catalog, schema, table, column}: rows with TABLE_NAME,
    // COLUMN_NAME, DATA_TYPE (the ADO type code), CHARACTER_MAXIMUM_LENGTH, ORDINAL_POSITION.
    std::unique_ptr<Recordset> OpenSchema(int schema, const QVariantList& criteria = {});

    Provider provider() const { return provider_; }
    // The text that opens a second connection to this one's database, to read beside it on
    // another thread (a connection serves only the thread that opened it): the embedded engine's
    // database file while no transaction is open here, as a second connection would not see the
    // transaction's rows. Empty otherwise.
    QString ReaderConnectionText() const;
    QSqlDatabase& database() { return db_; }

private:
    friend class Recordset;
    friend struct detail::Runner;
    bool runTransactionCall(const QString& sqliteText, bool (QSqlDatabase::*qtCall)(), int depthChange);
    QSqlDatabase db_;
    QString qtName_;
    Provider provider_ = Provider::None;
    int transactionDepth_ = 0;
    bool open_ = false;
    QString database_;           // the database the connection reached
    int appliedIsolation_ = -1;  // IsolationLevel and DefaultDatabase as last sent to the server
    QString appliedDatabase_;
};

class Field {
public:
    QString Name;
    int Type = adEmpty;                // ADO type code
    int DefinedSize = 0;               // characters for texts, bytes otherwise
    QVariant Value() const;            // a null QVariant for Null
    void setValue(const QVariant& v);  // field assignment on an updatable recordset
    bool isNull() const;

private:
    friend class Recordset;
    Recordset* owner_ = nullptr;
    int index_ = -1;
};

class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    int CursorType = adOpenForwardOnly;
    int LockType = adLockReadOnly;
    vb::VbError LastError;

    // Opens the rows of `source` (a SELECT, or a table name) on `connection`. Every row is read
    // at open, so RecordCount is known before the walk. False on failure, with the connection's
    // Errors and LastError filled; 3709 when the connection is closed or missing, 3705 when this
    // recordset is open. A source that gives no rows (an action statement) leaves it closed.
    // Moves past either end, and MoveFirst/MoveLast on no rows, are 3021. Close over a pending
    // AddNew or field change is refused with 3219 (CancelUpdate first); moving saves it.
    bool Open(const QString& source, Connection* connection, int cursorType = adOpenForwardOnly,
              int lockType = adLockReadOnly, int options = -1);
    void Close();
    int State() const;
    bool Bof() const;  // VB's BOF
    bool Eof() const;  // VB's EOF
    long RecordCount() const;
    long AbsolutePosition() const;  // 1-based, 0 outside the rows
    bool MoveFirst();
    bool MoveNext();
    bool MovePrevious();
    bool MoveLast();

    int FieldCount() const;
    // Fields by name without regard to case ("IMPORTE-DEBE" included) or by position. A missing
    // name sets LastError 3265 and gives an empty Field whose Value is Null.
    Field& Fields(const QString& name);
    Field& Fields(int index);
    bool HasField(const QString& name) const;
    // Value of the current row's field; Null at BOF/EOF (LastError 3021).
    QVariant Value(const QString& name) const;

    // Updatable recordsets: a lock type other than read-only over "SELECT [TOP n] columns FROM
    // table [WHERE ..] [ORDER BY ..]" or a table name (no joins, groups or computed columns);
    // otherwise 3219. Rows are written with bound values and found again by the table's primary
    // key, or by all their original values when it has none. A failed Update keeps the edit.
    bool AddNew();
    bool Update();
    bool Delete();
    void CancelUpdate();
    int EditMode() const;  // 0 none, 1 in progress, 2 adding

private:
    friend class Field;
    friend class Connection;
    friend struct detail::Runner;
    bool startCall();
    void setError(qint64 number);
    bool moveBy(int step);
    struct Impl;
    std::unique_ptr<Impl> d_;
    Connection* connection_ = nullptr;
};

// What VB's Err holds after the connection's own Execute failed: its LastError, else the first
// of its Errors, else ADO's "Unspecified error".
vb::VbError ExecuteError(const Connection& cnn);

// ADO type code for a declared column type ("varchar(50)", "datetime", "money", "int", ...).
int AdoTypeFromDeclared(const QString& declaredType, int* definedSize = nullptr);

}  // namespace ado
