/*
 * Inserts rows through one INSERT statement per table, prepared in the constructor and rebound
 * directly with SQLite calls for each row in Insert. The first failure, whether from preparing, a
 * wrong value count or a step, is kept in error_. After that, every Insert returns false without
 * touching the database. The destructor finalizes the statement. LastId reads the connection's
 * last rowid.
 */
#include "demo_writer.h"

#include <sqlite3.h>

#include "platform/sqlite/sqlite_extensions.h"

namespace demo {

RowWriter::RowWriter(QSqlDatabase& db, const QString& table, const QStringList& columns)
    : table_(table), columnCount_(int(columns.size()))
{
    handle_ = sqlite_ext::NativeHandle(db);
    if (!handle_) {
        error_ = table + QStringLiteral(": not an open SQLite connection");
        return;
    }
    QStringList marks;
    // One placeholder per column: columns {A,B,C} of table T give "INSERT INTO T (A,B,C) VALUES
    // (?,?,?)".
    for (int i = 0; i < columnCount_; ++i) marks << QStringLiteral("?");
    const QString sql = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(',') +
                        QStringLiteral(") VALUES (") + marks.join(',') + QStringLiteral(")");
    // A length of -1 makes SQLite read up to the terminator; the UTF-8 temporary lives until the
    // end of this statement, which covers the call.
    if (sqlite3_prepare_v2(handle_, sql.toUtf8().constData(), -1, &statement_, nullptr) != SQLITE_OK)
        error_ = table + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(handle_));
}

RowWriter::~RowWriter()
{
    // Finalizing a null statement does nothing, so a failed prepare needs no special case here.
    sqlite3_finalize(statement_);
}

bool RowWriter::Insert(const QVariantList& values)
{
    if (!error_.isEmpty()) return false;
    if (values.size() != columnCount_) {
        error_ = table_ + QStringLiteral(": wrong number of values");
        return false;
    }
    // Reset lets the statement that ran in the previous call run again; every index is rebound
    // below, so no value from an earlier row remains.
    sqlite3_reset(statement_);
    for (int i = 0; i < columnCount_; ++i) {
        const QVariant& v = values.at(i);
        // SQLite numbers parameters from 1.
        const int index = i + 1;
        if (v.isNull()) {
            sqlite3_bind_null(statement_, index);
            continue;
        }
        switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::Bool:
                // Integer types and bools go in as 64-bit integers, so true is stored as 1.
                sqlite3_bind_int64(statement_, index, v.toLongLong());
                break;
            case QMetaType::Double:
                sqlite3_bind_double(statement_, index, v.toDouble());
                break;
            default: {
                // Every other type goes in as its string form. SQLITE_TRANSIENT makes SQLite copy
                // the bytes, because text is destroyed at the end of this block.
                const QByteArray text = v.toString().toUtf8();
                sqlite3_bind_text(statement_, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            }
        }
    }
    // A one-row INSERT finishes with SQLITE_DONE; a constraint failure or any other code keeps the
    // message and stops later inserts.
    if (sqlite3_step(statement_) != SQLITE_DONE) {
        error_ = table_ + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(handle_));
        return false;
    }
    return true;
}

qint64 RowWriter::LastId() const
{
    // This is the connection's last successful insert, so an insert from other code on the same
    // handle after Insert changes it; without a handle it is 0.
    return handle_ ? sqlite3_last_insert_rowid(handle_) : 0;
}

}  // namespace demo
