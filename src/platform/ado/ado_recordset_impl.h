#pragma once
// Private state of a Recordset, shared by the connection (which fills recordsets from its
// statements and schema catalogue) and the recordset itself.

#include <vector>

#include "platform/ado/ado.h"
#include "platform/ado/ado_engine.h"

namespace ado {

struct Recordset::Impl {
    bool open = false;
    std::vector<Field> fields;
    std::vector<QVariantList> rows;
    std::vector<bool> deleted;
    long pos = 0;  // index into rows; -1 before the first, rows.size() after the last
    // Kept by every operation that moves or changes the rows, so that EOF, BOF, RecordCount and
    // AbsolutePosition answer at once: a walk asks them at every row.
    long visible = 0;  // rows not deleted through this recordset
    long before = 0;   // rows not deleted at the indices before pos
    Field missing;

    // Updatable recordsets: the one table the rows come from and how a row is found again.
    bool updatable = false;
    QString table;
    bool tableIsView = false;
    QStringList keyColumns;  // primary key; empty: a row is found by all its original values
    int editMode = 0;        // 0 none, 1 editing the current row, 2 adding
    QVariantList buffer;
    std::vector<bool> touched;

    void Load(Recordset* owner, detail::RowSet&& rs);
    long VisibleCount() const { return visible; }
    bool Deleted(long index) const
    {
        return index >= 0 && index < long(rows.size()) && deleted[std::size_t(index)];
    }
    bool Inside(long index) const { return index >= 0 && index < long(rows.size()); }
    // One row forward (+1) or back (-1), keeping `before`.
    void Step(int step);
    QString RowKey(Connection& c, const QVariantList& original, QVariantList& binds) const;
};

namespace detail {

// The connection's statement machinery, shared by Connection and Recordset.
struct Runner {
    struct Batch {
        std::optional<RowSet> rows;
        qint64 affected = -1;
        qint64 lastInsertId = 0;
        std::vector<Error> errors;
        bool ok() const { return errors.empty(); }
    };
    // Runs a text of the system (translated on the embedded engine, procedures called).
    static Batch RunText(Connection& c, const QString& sql);
    // Runs a statement written for the engine in use, with bound values.
    static Batch RunNative(Connection& c, const QString& sql, const QVariantList& binds = {});
    // Checks that the connection can run a statement; fills Errors/LastError when not.
    static bool Usable(Connection& c, qint64 closedNumber, const QString& source);
    static void Fail(Connection& c, const std::vector<Error>& errors, vb::VbError* alsoInto = nullptr);
    // What Execute gives for a batch that ran: its rows as a recordset, or nullptr with the
    // errors filled in when it failed.
    static std::unique_ptr<Recordset> Result(Connection& c, Batch& b, qint64* recordsAffected);
    static QString QuoteName(Connection& c, const QString& name);
};

}  // namespace detail
}  // namespace ado
