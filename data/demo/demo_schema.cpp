/*
 * Finds the schema folders under the source tree, runs every .sql script of a folder on an open
 * SQLite connection inside one transaction, and opens SQLite files through Qt's QSQLITE driver.
 * ApplySchema works on the native handle because sqlite3_exec accepts a script of many statements.
 * It registers the extensions before any script runs, so that scripts using the collation or
 * functions find them. Errors go through SetError, which writes only when the caller passed a
 * pointer.
 */
#include "demo_schema.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QSqlError>

#include "platform/sqlite/sqlite_extensions.h"

namespace demo {

QString SchemaFolder()
{
    // The macro is pasted into the literal at compile time, so the path is the build's source tree
    // and not a path relative to the running program.
    return QStringLiteral(SALDOS_SOURCE_DIR "/data/schema");
}

QString StatisticsSchemaFolder()
{
    return QStringLiteral(SALDOS_SOURCE_DIR "/data/schema/statistics");
}

namespace {

void SetError(QString* error, const QString& text)
{
    if (error) *error = text;
}

// Runs a whole script (several statements, triggers with their BEGIN ... END) as SQLite reads it.
bool RunScript(sqlite3* handle, const QByteArray& script, QString* message)
{
    char* text = nullptr;
    // sqlite3_exec runs the statements one after another and stops at the first that fails; on
    // failure text holds a message allocated by SQLite.
    const int rc = sqlite3_exec(handle, script.constData(), nullptr, nullptr, &text);
    // When SQLite gave no message, the generic text of the result code is used instead; message
    // must not be null.
    if (rc == SQLITE_OK) return true;
    *message = text ? QString::fromUtf8(text) : QString::fromUtf8(sqlite3_errstr(rc));
    // Called on both paths so the SQLite-allocated message is released after it is copied.
    sqlite3_free(text);
    return false;
}

}  // namespace

bool ApplySchema(QSqlDatabase& db, const QString& folder, QString* error)
{
    sqlite3* handle = sqlite_ext::NativeHandle(db);
    if (!handle) {
        SetError(error, QStringLiteral("not an open SQLite connection"));
        return false;
    }
    sqlite_ext::Register(db);
    // QDir::Name sorting makes the file name decide the order the scripts run, so a script may
    // rely on tables made by files that sort before it.
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        SetError(error, QStringLiteral("no schema files in ") + folder);
        return false;
    }
    QString message;
    // One transaction wraps all scripts, so a failure in a later file undoes the earlier files as
    // well.
    if (!RunScript(handle, "BEGIN", &message)) {
        SetError(error, message);
        return false;
    }
    for (const QString& name : files) {
        QFile file(QDir(folder).filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            RunScript(handle, "ROLLBACK", &message);
            SetError(error, name + QStringLiteral(": cannot be read"));
            return false;
        }
        if (!RunScript(handle, file.readAll(), &message)) {
            QString ignored;
            // The rollback's own message goes to a separate string so the failing script's message
            // survives into the error.
            RunScript(handle, "ROLLBACK", &ignored);
            SetError(error, name + QStringLiteral(": ") + message);
            return false;
        }
    }
    if (!RunScript(handle, "COMMIT", &message)) {
        SetError(error, message);
        return false;
    }
    return true;
}

QSqlDatabase OpenSqliteFile(const QString& file, const QString& connectionName, QString* error)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(file);
    if (!db.open()) {
        SetError(error, db.lastError().text());
        // The connection is returned even when it failed to open, so the caller can still remove
        // it by name.
        return db;
    }
    // A registration failure is only reported; the connection stays open and is returned.
    if (!sqlite_ext::Register(db))
        SetError(error, QStringLiteral("the SQLite extensions could not be registered"));
    return db;
}

}  // namespace demo
