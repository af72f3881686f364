/*
 * Turns the failures of the embedded engine, of Qt SQL drivers and of the recordset layer into
 * Error values shaped like SQL Server's OLE DB provider reports, with the same number, native
 * error, SQLSTATE and source. SqliteError and QtSqlError are the entry points for engine failures;
 * both end in MakeProviderError, or in the message classifiers ConstraintFromMessage and
 * StatementFromMessage when only text is reliable. A lost link and a failing database file share
 * one shape, so code that tests for a dropped connection sees both. AdoError and ProcedureError
 * build errors the engine did not raise itself.
 */
#include "platform/ado/ado_errors.h"

#include <QRegularExpression>

#include <sqlite3.h>

namespace ado::detail {

namespace {

// Every error built by MakeProviderError carries this source, whatever engine actually failed.
const QString kSqlServerSource = QStringLiteral("Microsoft OLE DB Provider for SQL Server");

// Fills only the four provider fields plus the fixed source; callers pass the native number and
// SQLSTATE that match the HRESULT they chose.
Error MakeProviderError(qint64 number, qint64 native, const QString& state, const QString& description)
{
    Error e;
    e.Number = number;
    e.NativeError = native;
    e.SQLState = state;
    e.Description = description;
    e.Source = kSqlServerSource;
    return e;
}

// The schema guards text widths with CHECK constraints on the length of the value; their failure
// is SQL Server's truncation error.
bool IsLengthCheck(const QString& message)
{
    // Matches "len(", "length (", a "_len" or "len_" name fragment, or "truncat" anywhere; for
    // example "CHECK constraint failed: length(name) <= 50" matches through "length(".
    static const QRegularExpression re(QStringLiteral("\\blen(gth)?\\s*\\(|_len\\b|\\blen_|truncat"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(message).hasMatch();
}

// Constraint failures reported as text (the SQLite ODBC driver gives only the base code 19).
Error ConstraintFromMessage(const QString& message)
{
    // The order of the tests matters: duplicate keys are tried first, then foreign keys, NOT NULL
    // and length checks, and any other constraint text falls through to the generic CHECK error at
    // the end.
    if (message.contains(QLatin1String("UNIQUE constraint"), Qt::CaseInsensitive) ||
        message.contains(QLatin1String("PRIMARY KEY"), Qt::CaseInsensitive) ||
        message.contains(QLatin1String("not unique"), Qt::CaseInsensitive))
        return MakeProviderError(
            kHrIntegrityViolation, kNativeDuplicateKey, QStringLiteral("23000"),
            QLatin1String(
                "Violation of PRIMARY KEY or UNIQUE KEY constraint. Cannot insert duplicate key. (") +
                message + QLatin1Char(')'));
    if (message.contains(QLatin1String("FOREIGN KEY"), Qt::CaseInsensitive))
        return MakeProviderError(kHrIntegrityViolation, kNativeForeignKey, QStringLiteral("23000"),
                                 QLatin1String("The statement conflicted with a FOREIGN KEY constraint. (") +
                                     message + QLatin1Char(')'));
    // Native 515 with state 23000; the engine's own message is kept inside the parentheses so the
    // column name is not lost.
    if (message.contains(QLatin1String("NOT NULL"), Qt::CaseInsensitive))
        return MakeProviderError(
            kHrIntegrityViolation, 515, QStringLiteral("23000"),
            QLatin1String("Cannot insert the value NULL into the column. (") + message + QLatin1Char(')'));
    // Reached only when no earlier keyword matched, so a length CHECK becomes a data overflow with
    // state 22001 instead of an integrity violation.
    if (IsLengthCheck(message))
        return MakeProviderError(
            kHrDataOverflow, kNativeTruncation, QStringLiteral("22001"),
            QLatin1String("String or binary data would be truncated. (") + message + QLatin1Char(')'));
    // SQL Server reports any other CHECK conflict with the same number as a foreign key.
    return MakeProviderError(
        kHrIntegrityViolation, kNativeForeignKey, QStringLiteral("23000"),
        QLatin1String("The statement conflicted with a CHECK constraint. (") + message + QLatin1Char(')'));
}

// Classifies a non-constraint failure by keywords in the engine's message; each case keeps the
// original message in parentheses after the fixed text.
Error StatementFromMessage(const QString& message)
{
    if (message.contains(QLatin1String("no such table"), Qt::CaseInsensitive))
        return MakeProviderError(kHrNoSuchTable, 208, QStringLiteral("42S02"),
                                 QLatin1String("Invalid object name. (") + message + QLatin1Char(')'));
    if (message.contains(QLatin1String("no such column"), Qt::CaseInsensitive))
        return MakeProviderError(kErrCommandFailed, 207, QStringLiteral("42S22"),
                                 QLatin1String("Invalid column name. (") + message + QLatin1Char(')'));
    if (message.contains(QLatin1String("syntax error"), Qt::CaseInsensitive) ||
        message.contains(QLatin1String("incomplete input"), Qt::CaseInsensitive) ||
        message.contains(QLatin1String("unrecognized token"), Qt::CaseInsensitive))
        return MakeProviderError(kErrCommandFailed, 102, QStringLiteral("42000"),
                                 QLatin1String("Incorrect syntax. (") + message + QLatin1Char(')'));
    if (message.contains(QLatin1String("no such function"), Qt::CaseInsensitive))
        return MakeProviderError(
            kErrCommandFailed, 195, QStringLiteral("42000"),
            QLatin1String("Not a recognized built-in function name. (") + message + QLatin1Char(')'));
    // Unrecognised messages keep native 0 and the bare message; QtSqlError relies on that 0 to
    // substitute the driver's own native code.
    return MakeProviderError(kErrCommandFailed, 0, QStringLiteral("42000"), message);
}

}  // namespace

// Builds an error the recordset layer raises itself, with no native error or SQLSTATE; only the
// number, source and a fixed description are set.
Error AdoError(qint64 number, const QString& source)
{
    Error e;
    e.Number = number;
    e.Source = source;
    switch (number) {
        case kErrObjectClosed:
            e.Description =
                QStringLiteral("No se permite realizar esta operación si el objeto está cerrado.");
            break;
        case kErrObjectOpen:
            e.Description =
                QStringLiteral("No se permite realizar esta operación si el objeto está abierto.");
            break;
        case kErrInvalidConnection:
            e.Description = QStringLiteral(
                "La conexión no se puede usar para realizar esta operación. Está cerrada o no es válida en "
                "este contexto.");
            break;
        case kErrNotAllowedInState:
            e.Description = QStringLiteral("No se permite realizar la operación en este contexto.");
            break;
        case kErrNoCurrentRecord:
            e.Description = QStringLiteral(
                "El valor de BOF o EOF es True, o el actual registro se eliminó; la operación solicitada "
                "requiere un registro actual.");
            break;
        case kErrItemNotFound:
            e.Description = QStringLiteral(
                "No se encontró el elemento en la colección que corresponde al nombre o al ordinal "
                "solicitado.");
            break;
        case kErrProviderNotFound:
            e.Description = QStringLiteral(
                "No se encuentra el proveedor. Es posible que no esté instalado correctamente.");
            break;
        // Any number without a case still gets a description, so callers never see an empty one.
        default:
            e.Description = QStringLiteral("Error no especificado");
            break;
    }
    return e;
}

// The detail, when given, is appended in parentheses, so the fixed wording stays first and tests
// that look for it still match.
Error LostLinkError(const QString& detail)
{
    QString text = QStringLiteral(
        "[DBNETLIB][ConnectionWrite (send()).]General network error. Check your network "
        "documentation.");
    if (!detail.isEmpty()) text += QLatin1String(" (") + detail + QLatin1Char(')');
    return MakeProviderError(kErrUnspecified, kNativeLostLink, QStringLiteral("08S01"), text);
}

namespace {

// The database file failed under the open connection (gone, unreadable, no longer writable,
// damaged). The recovery takes it as a lost link, as SQL Server's would be, but the words say
// that it is the database file or its disk, not the network.
Error DatabaseFileError(const QString& message)
{
    // Starts from the lost-link error so the number, native code and SQLSTATE are the same; only
    // the description changes.
    Error e = LostLinkError();
    e.Description = QLatin1String(
                        "The database file could not be read or written: the disk or the file "
                        "failed (") +
                    message + QLatin1Char(')');
    return e;
}

}  // namespace

// Dispatches on the exact extended code first, then on the primary code in its low byte.
Error SqliteError(int extendedCode, const QString& message)
{
    // Only primary-key, unique and foreign-key violations can be told apart exactly by extended
    // code; every other constraint kind is left to the message.
    switch (extendedCode) {
        case SQLITE_CONSTRAINT_PRIMARYKEY:
        case SQLITE_CONSTRAINT_UNIQUE:
            return MakeProviderError(
                kHrIntegrityViolation, kNativeDuplicateKey, QStringLiteral("23000"),
                QLatin1String(
                    "Violation of PRIMARY KEY or UNIQUE KEY constraint. Cannot insert duplicate key. (") +
                    message + QLatin1Char(')'));
        case SQLITE_CONSTRAINT_FOREIGNKEY:
            return MakeProviderError(
                kHrIntegrityViolation, kNativeForeignKey, QStringLiteral("23000"),
                QLatin1String("The statement conflicted with a FOREIGN KEY constraint. (") + message +
                    QLatin1Char(')'));
        default:
            break;
    }
    // Masking with 0xff reduces an extended code to its primary code, so for example
    // SQLITE_IOERR_READ is handled as SQLITE_IOERR.
    switch (extendedCode & 0xff) {
        case SQLITE_CONSTRAINT:
            // Constraint codes not caught above (NOT NULL, CHECK and the rest) are classified from
            // the message text.
            return ConstraintFromMessage(message);
        case SQLITE_TOOBIG:
            return MakeProviderError(
                kHrDataOverflow, kNativeTruncation, QStringLiteral("22001"),
                QLatin1String("String or binary data would be truncated. (") + message + QLatin1Char(')'));
        // Both busy and locked become the lock timeout error with state HYT00, so callers retry or
        // report them the same way.
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return MakeProviderError(
                kHrTimeout, 1222, QStringLiteral("HYT00"),
                QLatin1String("Lock request time out period exceeded. (") + message + QLatin1Char(')'));
        // File-level failures become the lost-link shape, so the recovery that handles a dropped
        // server connection also handles a failed database file.
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return DatabaseFileError(message);
        case SQLITE_FULL:
            return MakeProviderError(
                kErrCommandFailed, 1105, QStringLiteral("42000"),
                QLatin1String("Could not allocate space in the database: the disk is full. (") + message +
                    QLatin1Char(')'));
        case SQLITE_READONLY:
            return MakeProviderError(
                kErrUnspecified, 3906, QStringLiteral("42000"),
                QLatin1String("Failed to update database because the database is read-only. (") + message +
                    QLatin1Char(')'));
        // Plain SQLITE_ERROR and any other code are classified from the message.
        default:
            return StatementFromMessage(message);
    }
}

// Routes a Qt SQL error by provider: lost-link texts first, then the embedded engine's result
// code, SQL Server's native numbers, and finally message keywords for other ODBC drivers.
Error QtSqlError(const QSqlError& error, Provider provider)
{
    // The driver's own text is preferred; Qt's combined text is used only when the driver gave
    // none.
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    const QString code = error.nativeErrorCode().trimmed();
    // The Qt driver reports a statement on a closed connection with its own text and no code.
    if (text.contains(QLatin1String("Driver not loaded"), Qt::CaseInsensitive) ||
        text.contains(QLatin1String("not open"), Qt::CaseInsensitive) ||
        text.contains(QLatin1String("08S01")) || text.contains(QLatin1String("08003")) ||
        code == QLatin1String("08S01") || code == QLatin1String("08003"))
        return LostLinkError(text);
    // For the embedded engine the native code is its result code; a missing or non-numeric code is
    // treated as SQLITE_ERROR, so the message decides.
    if (provider == Provider::Sqlite) {
        bool ok = false;
        const int rc = code.toInt(&ok);
        return SqliteError(ok ? rc : SQLITE_ERROR, text);
    }
    bool ok = false;
    const qint64 native = code.toLongLong(&ok);
    // A non-numeric native code on SQL Server skips this block and falls through to the message
    // classifiers below.
    if (provider == Provider::SqlServer && ok) {
        // SQL Server gives its own numbers; only the HRESULT is chosen here.
        qint64 number = kErrCommandFailed;
        QString state = QStringLiteral("42000");
        // Duplicate-key, foreign-key and NOT NULL natives share the integrity-violation HRESULT
        // and state 23000; any native not listed keeps kErrCommandFailed with 42000.
        if (native == kNativeDuplicateKey || native == 2601 || native == kNativeForeignKey || native == 515) {
            number = kHrIntegrityViolation;
            state = QStringLiteral("23000");
        } else if (native == kNativeTruncation) {
            number = kHrDataOverflow;
            state = QStringLiteral("22001");
        } else if (native == 208) {
            number = kHrNoSuchTable;
            state = QStringLiteral("42S02");
        } else if (native == kNativeLostLink || native == 10054 || native == 233 || native == 20004 ||
                   native == 20006 || native == 20017 || native == 20047) {
            // The link broke, as the server (11, 10054, 233) or FreeTDS (read/write failed,
            // unexpected end of data, dead connection) report it.
            return LostLinkError(text);
        }
        // The server's native number is kept as given; only the HRESULT and SQLSTATE come from the
        // table above.
        return MakeProviderError(number, native, state, text);
    }
    // The SQLite ODBC driver gives SQLite's base code as native error and SQLite's message.
    if (ok &&
        (native == SQLITE_CONSTRAINT || text.contains(QLatin1String("constraint"), Qt::CaseInsensitive)))
        return ConstraintFromMessage(text);
    // Message-based classification for other ODBC drivers.
    Error e = StatementFromMessage(text);
    // The statement classifiers leave native 0 when no keyword matched; the driver's numeric code
    // then fills it, while a recognised message keeps its own native number.
    if (ok && e.NativeError == 0) e.NativeError = native;
    return e;
}

// Describes a failure raised by an embedded-engine stored procedure as a user-raised error: native
// 50000, state 42000 and the procedure's own text.
Error ProcedureError(const QString& description)
{
    return MakeProviderError(kErrCommandFailed, 50000, QStringLiteral("42000"), description);
}

}  // namespace ado::detail
