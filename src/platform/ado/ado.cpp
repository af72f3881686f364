#include "platform/ado/ado.h"

#include <atomic>

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

#include "platform/ado/ado_connection_text.h"
#include "platform/ado/ado_errors.h"
#include "platform/ado/ado_recordset_impl.h"
#include "platform/sqlite/sql_dialect.h"
#include "platform/sqlite/sqlite_extensions.h"

namespace ado {

using detail::Outcome;
using detail::RunSqlite;

namespace {

const QString kConnectionSource = QStringLiteral("ADODB.Connection");

// The engine counts the memory it allocates under one lock for the whole process, which
// connections reading on several threads would queue on; nothing here reads the count. The
// setting takes only before the engine's first use, so it is made before the first connection.
void SetUpEngineOnce()
{
    // A function-local static is initialised once, even with concurrent callers, so the lambda and
    // its config call run only on the first call in the process; only SQLite opens call this
    // function.
    static const bool done = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    Q_UNUSED(done);
}

QString NextQtName()
{
    // Prefix increment, so names run "ado-connection-1", "ado-connection-2", ...; each Connection
    // gets its own Qt name, and removing one never drops another's.
    static std::atomic<int> counter{0};
    return QStringLiteral("ado-connection-%1").arg(++counter);
}

// Builds the provider error of a failed open; callers reporting a missing database pass 4060 and
// state 42000 instead of the defaults.
Error OpenFailure(const QString& description, qint64 native = 0,
                  const QString& state = QStringLiteral("08001"))
{
    Error e;
    e.Number = kErrUnspecified;
    e.NativeError = native;
    e.SQLState = state;
    e.Description = description;
    e.Source = QStringLiteral("Microsoft OLE DB Provider for SQL Server");
    return e;
}

// Errors that end only the statement on SQL Server; the rest of the batch still runs.
bool EndsOnlyTheStatement(const Error& e)
{
    return e.Number == detail::kHrIntegrityViolation || e.Number == detail::kHrDataOverflow;
}

// Any other level gives an empty text; Usable then sends nothing but still records the level as
// applied.
QString IsolationStatement(int level)
{
    switch (level) {
        case adXactReadUncommitted:
            return QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED");
        case adXactSerializable:
            return QStringLiteral("SET TRANSACTION ISOLATION LEVEL SERIALIZABLE");
        case adXactReadCommitted:
            return QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ COMMITTED");
        default:
            return QString();
    }
}

}  // namespace

namespace detail {

// Without a driver, embedded double quotes are doubled: a"b becomes "a""b".
QString Runner::QuoteName(Connection& c, const QString& name)
{
    if (c.db_.isValid() && c.db_.driver())
        return c.db_.driver()->escapeIdentifier(name, QSqlDriver::FieldName);
    return QLatin1Char('"') + QString(name).replace(QLatin1String("\""), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

// Every error goes to Errors, but only the first becomes LastError (and *alsoInto); an empty list
// changes nothing.
void Runner::Fail(Connection& c, const std::vector<Error>& errors, vb::VbError* alsoInto)
{
    for (const Error& e : errors) c.Errors.Add(e);
    if (!errors.empty()) {
        c.LastError = errors.front();
        if (alsoInto) *alsoInto = c.LastError;
    }
}

// recordsAffected is written even when the batch failed; on success the recordset is bound to c
// and loaded only if some statement gave rows.
std::unique_ptr<Recordset> Runner::Result(Connection& c, Batch& b, qint64* recordsAffected)
{
    if (recordsAffected) *recordsAffected = b.affected;
    if (!b.ok()) {
        Fail(c, b.errors);
        return nullptr;
    }
    auto rs = std::make_unique<Recordset>();
    rs->connection_ = &c;
    if (b.rows) rs->d_->Load(rs.get(), std::move(*b.rows));
    return rs;
}

// A closed connection sets only LastError (ADO's own error, no Errors entry), while a lost link
// goes through Fail into both.
bool Runner::Usable(Connection& c, qint64 closedNumber, const QString& source)
{
    if (!c.open_) {
        c.LastError = AdoError(closedNumber, source);
        return false;
    }
    if (!c.db_.isValid() || !c.db_.isOpen()) {
        Fail(c, {LostLinkError(QStringLiteral("the database is not open"))});
        return false;
    }
    // Settings assigned since the last statement reach the server before the next one.
    if (c.provider_ == Provider::Sqlite) {
        // Sent on every call so a changed CommandTimeout takes effect: 30 becomes 30000 ms, and a
        // negative value becomes 0.
        if (sqlite3* h = sqlite_ext::NativeHandle(c.db_))
            sqlite3_busy_timeout(h, std::max(0, c.CommandTimeout) * 1000);
    } else if (c.provider_ == Provider::SqlServer) {
        // appliedIsolation_ is updated only after the statement succeeded, so a refused SET is
        // retried on the next call.
        if (c.appliedIsolation_ != c.IsolationLevel) {
            const QString sql = IsolationStatement(c.IsolationLevel);
            if (!sql.isEmpty()) {
                const Outcome o = RunQt(c.db_, sql, {}, c.provider_);
                if (!o.ok) {
                    Fail(c, {o.error});
                    return false;
                }
            }
            c.appliedIsolation_ = c.IsolationLevel;
        }
        // An empty DefaultDatabase never sends USE; the comparison ignores case, so "Ventas" after
        // "VENTAS" sends nothing.
        if (!c.DefaultDatabase.isEmpty() &&
            c.DefaultDatabase.compare(c.appliedDatabase_, Qt::CaseInsensitive) != 0) {
            QString name = c.DefaultDatabase;
            // Closing brackets are doubled inside the bracketed name: a]b gives "USE [a]]b]".
            name.replace(QLatin1String("]"), QLatin1String("]]"));
            const Outcome o = RunQt(c.db_, QLatin1String("USE [") + name + QLatin1Char(']'), {}, c.provider_);
            if (!o.ok) {
                Fail(c, {o.error});
                return false;
            }
            c.appliedDatabase_ = c.DefaultDatabase;
        }
    }
    return true;
}

// One statement with bound values and no dialect translation: the embedded engine through its
// native handle, the others through Qt.
Runner::Batch Runner::RunNative(Connection& c, const QString& sql, const QVariantList& binds)
{
    Batch b;
    const Outcome o = c.provider_ == Provider::Sqlite ? RunSqlite(sqlite_ext::NativeHandle(c.db_), sql, binds)
                                                      : RunQt(c.db_, sql, binds, c.provider_);
    if (!o.ok) b.errors.push_back(o.error);
    b.rows = o.rows;
    b.affected = o.affected;
    b.lastInsertId = o.lastInsertId;
    return b;
}

Runner::Batch Runner::RunText(Connection& c, const QString& sql)
{
    if (c.provider_ != Provider::Sqlite) return RunNative(c, sql);

    Batch b;
    sqlite3* h = sqlite_ext::NativeHandle(c.db_);
    // A negative running total counts as 0 once a real count arrives, and negative counts are
    // skipped: statements changing 2 and 3 rows give 5.
    auto addAffected = [&b](qint64 n) {
        if (n >= 0) b.affected = std::max<qint64>(b.affected, 0) + n;
    };
    auto control = [&](const char* statement) {
        const Outcome o = RunSqlite(h, QString::fromLatin1(statement));
        if (!o.ok) b.errors.push_back(o.error);
        return o.ok;
    };
    // SQL Server counts nested BEGIN TRANSACTIONs; the embedded engine has one level.
    if (h && sqlite3_get_autocommit(h)) c.transactionDepth_ = 0;
    for (const sqlite_dialect::Statement& s : sqlite_dialect::Translate(sql)) {
        // The error count before the statement tells whether this statement, rather than an
        // earlier constraint error, failed.
        const std::size_t before = b.errors.size();
        switch (s.transaction) {
            case sqlite_dialect::TransactionAction::Begin:
                // Only the outermost BEGIN reaches the engine. BEGIN, BEGIN, COMMIT, COMMIT gives
                // depths 1, 2, 1, 0, and the engine commits at the last COMMIT. A refused BEGIN
                // leaves the depth as it was.
                if (c.transactionDepth_ == 0 && !control("BEGIN")) break;
                ++c.transactionDepth_;
                break;
            case sqlite_dialect::TransactionAction::Commit:
                if (c.transactionDepth_ <= 0) {
                    b.errors.push_back(ProcedureError(QStringLiteral(
                        "The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION.")));
                    b.errors.back().NativeError = 3902;
                    break;
                }
                // A refused COMMIT leaves the engine inside the transaction: the level stays.
                if (c.transactionDepth_ == 1 && !control("COMMIT")) break;
                --c.transactionDepth_;
                break;
            case sqlite_dialect::TransactionAction::Rollback:
                if (c.transactionDepth_ <= 0) {
                    b.errors.push_back(ProcedureError(QStringLiteral(
                        "The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION.")));
                    b.errors.back().NativeError = 3903;
                    break;
                }
                // A rollback ends all levels, so the depth becomes 0 even when the engine refuses;
                // the check after the loop then resyncs it with the engine.
                control("ROLLBACK");
                c.transactionDepth_ = 0;
                break;
            case sqlite_dialect::TransactionAction::None:
                break;
        }
        // A procedure runs only if the statement's transaction part added no error; its rows
        // replace earlier ones, so the last statement giving rows wins.
        if (b.errors.size() == before && !s.procedure.isEmpty()) {
            const sqlite_ext::Procedure* proc = sqlite_ext::FindProcedure(s.procedure);
            if (!proc) {
                Error e = ProcedureError(QLatin1String("Could not find stored procedure '") + s.procedure +
                                         QLatin1String("'."));
                e.NativeError = 2812;
                b.errors.push_back(e);
            } else {
                const sqlite_ext::ProcedureResult r = (*proc)(c.db_, s.arguments);
                if (!r.ok) {
                    b.errors.push_back(ProcedureError(r.error));
                } else {
                    if (!r.columns.isEmpty()) b.rows = RowSetFromProcedure(r);
                    addAffected(r.recordsAffected);
                }
            }
        } else if (b.errors.size() == before && s.transaction == sqlite_dialect::TransactionAction::None &&
                   !s.sql.trimmed().isEmpty()) {
            const Outcome o = RunSqlite(h, s.sql);
            if (!o.ok) {
                b.errors.push_back(o.error);
            } else {
                if (o.rows) b.rows = o.rows;
                addAffected(o.affected);
                // The insert id is taken only from statements that report a count, so a later
                // SELECT does not overwrite it.
                if (o.affected >= 0) b.lastInsertId = o.lastInsertId;
            }
        }
        // A constraint error lets the batch go on: a duplicate key on the second of three INSERTs
        // still runs the third. Any other error stops it.
        if (b.errors.size() > before && !EndsOnlyTheStatement(b.errors.back())) break;
    }
    // The engine's own state decides: a transaction it still holds is at least one level deep.
    if (h) c.transactionDepth_ = sqlite3_get_autocommit(h) ? 0 : std::max(c.transactionDepth_, 1);
    return b;
}

}  // namespace detail

using detail::Runner;

Connection::Connection() = default;

// The handle is dropped before removeDatabase, since Qt expects no live copy of a connection it
// removes.
Connection::~Connection()
{
    if (open_ || db_.isValid()) {
        if (db_.isOpen()) db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(qtName_);
    }
}

bool Connection::Open(const QString& connectionString, const QString& user, const QString& password,
                      int options)
{
    // options is not used; LastError is cleared first, but Errors only after the already-open
    // check, so a 3705 leaves the earlier Errors in place.
    Q_UNUSED(options);
    LastError = vb::VbError();
    if (open_) {
        LastError = detail::AdoError(kErrObjectOpen, kConnectionSource);
        return false;
    }
    Errors.Clear();
    // A blank argument keeps the ConnectionString set earlier.
    if (!connectionString.trimmed().isEmpty()) ConnectionString = connectionString;
    const ConnectionTarget target = ResolveConnectionText(ConnectionString, user, password);
    if (target.provider == Provider::None) {
        LastError = detail::AdoError(kErrProviderNotFound, kConnectionSource);
        return false;
    }
    if (!target.error.isEmpty()) {
        Runner::Fail(*this, {OpenFailure(target.error, 4060, QStringLiteral("42000"))});
        return false;
    }
    // A connect time-out given in the connection text overrides ConnectionTimeout whenever it is
    // zero or more.
    const int loginTimeout = target.connectTimeout >= 0 ? target.connectTimeout : ConnectionTimeout;

    if (target.provider == Provider::Sqlite) SetUpEngineOnce();
    qtName_ = NextQtName();
    db_ = QSqlDatabase::addDatabase(target.qtDriver, qtName_);
    // Undoes the Qt registration on every failure that comes before open_ is set.
    auto discard = [this] {
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(qtName_);
    };
    if (target.provider == Provider::Sqlite) {
        // Like a server, the embedded engine opens only a database that exists.
        if (!QFileInfo(target.databaseName).isFile()) {
            discard();
            Runner::Fail(*this,
                         {OpenFailure(QLatin1String("Cannot open database \"") + target.database +
                                          QLatin1String("\" requested by the login. The login failed."),
                                      4060, QStringLiteral("42000"))});
            return false;
        }
        db_.setDatabaseName(target.databaseName);
        db_.setConnectOptions(
            QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(std::max(0, CommandTimeout) * 1000));
    } else {
        db_.setDatabaseName(target.databaseName);
        QString opts = QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(std::max(0, loginTimeout));
        // The ODBC connection time-out bounds every request on the connection: the command
        // time-out's nearest equivalent that the Qt driver offers.
        if (CommandTimeout > 0) opts += QStringLiteral(";SQL_ATTR_CONNECTION_TIMEOUT=%1").arg(CommandTimeout);
        db_.setConnectOptions(opts);
    }
    if (!db_.open()) {
        const QSqlError err = db_.lastError();
        discard();
        bool ok = false;
        // The native number is kept only if the driver's code parses as an integer, otherwise 0;
        // the database's own text is preferred over Qt's.
        const qint64 native = err.nativeErrorCode().toLongLong(&ok);
        QString text = err.databaseText().isEmpty() ? err.text() : err.databaseText();
        Runner::Fail(*this, {OpenFailure(text, ok ? native : 0)});
        return false;
    }
    // The state is set before the probe so that Close can tear the connection down if the probe
    // fails.
    provider_ = target.provider;
    database_ = target.database;
    DefaultDatabase = target.database;
    appliedDatabase_ = target.database;
    // -1 on SQL Server forces Usable to send the isolation level at the first call; the other
    // providers count it as already applied.
    appliedIsolation_ = provider_ == Provider::SqlServer ? -1 : IsolationLevel;
    transactionDepth_ = 0;
    open_ = true;
    if (provider_ == Provider::Sqlite) {
        sqlite3* h = sqlite_ext::NativeHandle(db_);
        // The engine reads the file only at the first statement: a file that is no database
        // "opens" and fails later, and a reconnect loop would take every such open for success.
        // One real read makes the open answer for the file.
        const Outcome probe = RunSqlite(h, QStringLiteral("SELECT count(*) FROM sqlite_master"));
        if (!probe.ok) {
            // The engine's own words ("file is not a database"): the file, not the link, failed.
            Runner::Fail(*this,
                         {OpenFailure(h ? QString::fromUtf8(sqlite3_errmsg(h)) : probe.error.Description)});
            // Close clears LastError, so the probe's error is saved and restored around it.
            const vb::VbError kept = LastError;
            Close();
            LastError = kept;
            return false;
        }
        sqlite3_exec(h, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
        // Write-ahead logging: a committed write costs one sync instead of several, and readers
        // do not wait for a writer. A file that cannot switch (a read-only folder) keeps its mode.
        sqlite3_exec(h, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
        sqlite_ext::Register(db_);
    }
    // On SQL Server the isolation level and database are sent at once, so a server that refuses
    // them fails the open rather than the first statement.
    if (provider_ == Provider::SqlServer && !Runner::Usable(*this, kErrObjectClosed, kConnectionSource)) {
        const vb::VbError kept = LastError;
        Close();
        LastError = kept;
        return false;
    }
    return true;
}

void Connection::Close()
{
    LastError = vb::VbError();
    // Closing a closed connection is ADO's 3704, in LastError only.
    if (!open_) {
        LastError = detail::AdoError(kErrObjectClosed, kConnectionSource);
        return;
    }
    if (db_.isOpen()) {
        if (provider_ == Provider::Sqlite) {
            sqlite3* h = sqlite_ext::NativeHandle(db_);
            // A transaction still open on the engine is rolled back explicitly before the handle
            // closes.
            if (h && !sqlite3_get_autocommit(h)) sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        db_.close();
    }
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(qtName_);
    open_ = false;
    provider_ = Provider::None;
    transactionDepth_ = 0;
}

// Returns the stored connection text itself, only while the embedded engine is open outside a
// transaction on a database that has a file name.
QString Connection::ReaderConnectionText() const
{
    if (!open_ || provider_ != Provider::Sqlite) return QString();
    sqlite3* h = sqlite_ext::NativeHandle(db_);
    if (!h || !sqlite3_get_autocommit(h)) return QString();
    const char* file = sqlite3_db_filename(h, "main");
    if (!file || !*file) return QString();  // a database in memory has no second connection
    return ConnectionString;
}

int Connection::State() const
{
    return open_ ? adStateOpen : adStateClosed;
}

void Connection::setIsolationLevel(int level)
{
    IsolationLevel = level;
    // On an open SQL Server connection the level is sent at once, and a refusal lands only in
    // Errors and LastError; elsewhere the value is just stored.
    if (open_ && provider_ == Provider::SqlServer) {
        LastError = vb::VbError();
        Runner::Usable(*this, kErrObjectClosed, kConnectionSource);
    }
}

std::unique_ptr<Recordset> Connection::Execute(const QString& sql, qint64* recordsAffected, int options)
{
    Q_UNUSED(options);
    LastError = vb::VbError();
    Errors.Clear();
    // Zeroed first, so a call refused on a closed connection still reports 0.
    if (recordsAffected) *recordsAffected = 0;
    if (!Runner::Usable(*this, kErrObjectClosed, kConnectionSource)) return nullptr;
    Runner::Batch b = Runner::RunText(*this, sql);
    return Runner::Result(*this, b, recordsAffected);
}

std::unique_ptr<Recordset> Connection::ExecuteProcedure(const QString& name, const QVariantList& parameters,
                                                        qint64* recordsAffected)
{
    LastError = vb::VbError();
    Errors.Clear();
    if (recordsAffected) *recordsAffected = 0;
    // One name or two joined by a dot, each starting with a letter, _, @, # or $: "dbo.p_Alta"
    // passes, "p Alta" and "p(1)" are refused. The name is later pasted unquoted into a CALL text.
    static const QRegularExpression plain(
        QStringLiteral("^[A-Za-z_@#$][\\w@#$]*(\\.[A-Za-z_@#$][\\w@#$]*)?$"));
    if (!plain.match(name).hasMatch()) {
        LastError = detail::AdoError(kErrNotAllowedInState, kConnectionSource);
        return nullptr;
    }
    if (!Runner::Usable(*this, kErrObjectClosed, kConnectionSource)) return nullptr;
    Runner::Batch b;
    if (provider_ == Provider::Sqlite) {
        QString procName = name;
        // The "dbo." prefix, in any case, is dropped only for the lookup; the error message keeps
        // the name as given.
        if (procName.startsWith(QLatin1String("dbo."), Qt::CaseInsensitive)) procName = procName.mid(4);
        const sqlite_ext::Procedure* proc = sqlite_ext::FindProcedure(procName);
        if (!proc) {
            Error e = detail::ProcedureError(QLatin1String("Could not find stored procedure '") + name +
                                             QLatin1String("'."));
            e.NativeError = 2812;
            b.errors.push_back(e);
        } else {
            QStringList args;
            // An invalid QVariant is passed as an empty text, every other value as its toString.
            for (const QVariant& v : parameters) args << (v.isValid() ? v.toString() : QString());
            const sqlite_ext::ProcedureResult r = (*proc)(db_, args);
            if (!r.ok) {
                b.errors.push_back(detail::ProcedureError(r.error));
            } else {
                if (!r.columns.isEmpty()) b.rows = detail::RowSetFromProcedure(r);
                b.affected = r.recordsAffected;
            }
        }
    } else {
        QStringList marks;
        // One ODBC placeholder per parameter: two parameters give "{CALL name(?,?)}", bound in
        // order.
        for (int i = 0; i < parameters.size(); ++i) marks << QStringLiteral("?");
        b = Runner::RunNative(*this,
                              QLatin1String("{CALL ") + name + QLatin1Char('(') +
                                  marks.join(QLatin1Char(',')) + QLatin1String(")}"),
                              parameters);
    }
    return Runner::Result(*this, b, recordsAffected);
}

// The three transaction calls differ only in the statement the embedded engine runs (its batch
// runner keeps SQL Server's nesting) and in the Qt call and depth change of the ODBC engines.
bool Connection::runTransactionCall(const QString& sqliteText, bool (QSqlDatabase::*qtCall)(),
                                    int depthChange)
{
    LastError = vb::VbError();
    Errors.Clear();
    if (!Runner::Usable(*this, kErrObjectClosed, kConnectionSource)) return false;
    // The embedded engine goes through RunText, so these calls share the batches' nesting count.
    if (provider_ == Provider::Sqlite) {
        const Runner::Batch b = Runner::RunText(*this, sqliteText);
        if (!b.ok()) {
            Runner::Fail(*this, b.errors);
            return false;
        }
        return true;
    }
    if (!(db_.*qtCall)()) {
        Runner::Fail(*this, {detail::QtSqlError(db_.lastError(), provider_)});
        return false;
    }
    // depthChange 0 is a rollback and clears every level; a commit at depth 0 stays at 0.
    transactionDepth_ = depthChange == 0 ? 0 : std::max(0, transactionDepth_ + depthChange);
    return true;
}

bool Connection::BeginTrans()
{
    return runTransactionCall(QStringLiteral("BEGIN TRANSACTION"), &QSqlDatabase::transaction, 1);
}

bool Connection::CommitTrans()
{
    return runTransactionCall(QStringLiteral("COMMIT TRANSACTION"), &QSqlDatabase::commit, -1);
}

// A rollback ends every nested level, as on SQL Server.
bool Connection::RollbackTrans()
{
    return runTransactionCall(QStringLiteral("ROLLBACK TRANSACTION"), &QSqlDatabase::rollback, 0);
}

vb::VbError ExecuteError(const Connection& cnn)
{
    // LastError first, then the first provider error, then ADO's generic error, so a failed call
    // always yields some error.
    if (cnn.LastError.isError()) return cnn.LastError;
    if (cnn.Errors.Count() > 0) return cnn.Errors[0];
    return detail::AdoError(kErrUnspecified, QStringLiteral("ADODB.Connection"));
}

}  // namespace ado
