#pragma once
// Prepared INSERT statements for the demo: one statement per table, prepared once and run for
// every row, so that a large demo builds in seconds inside one transaction. They run on the
// connection's SQLite handle: binding through the Qt layer costs more than the inserts.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace demo {

class RowWriter {
public:
    RowWriter(QSqlDatabase& db, const QString& table, const QStringList& columns);
    ~RowWriter();
    RowWriter(const RowWriter&) = delete;
    RowWriter& operator=(const RowWriter&) = delete;

    // Inserts one row (values in the order of the columns). False, with the error kept, when
    // the statement fails.
    bool Insert(const QVariantList& values);
    // The identity the database gave the row just inserted.
    qint64 LastId() const;
    const QString& Error() const { return error_; }

private:
    sqlite3* handle_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
    QString table_;
    int columnCount_ = 0;
    QString error_;
};

// Keeps the first failure of a run of inserts; the rows after it are skipped.
class RowSink {
public:
    void Put(RowWriter& writer, const QVariantList& values)
    {
        if (!error_.isEmpty()) return;
        if (!writer.Insert(values)) error_ = writer.Error();
    }
    bool Failed() const { return !error_.isEmpty(); }
    bool Done(QString* error) const
    {
        if (error && !error_.isEmpty()) *error = error_;
        return error_.isEmpty();
    }

private:
    QString error_;
};

}  // namespace demo
