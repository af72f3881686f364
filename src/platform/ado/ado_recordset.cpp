/*
 * Gives a Qt-backed recordset the cursor behaviour of an ADO Recordset over fully materialised
 * rows: Open runs the source, loads every row and, when the query reads one plain table, finds its
 * key columns so edits can be written back. Navigation moves a position over the loaded rows and
 * skips rows deleted through this recordset, while a visible count and a count of visible rows
 * before the position keep RecordCount and AbsolutePosition right. Field::setValue and AddNew fill
 * an edit buffer; Update turns it into an INSERT or UPDATE, Delete into a DELETE, each with a
 * WHERE clause from RowKey. Each statement clears the connection's errors first, and every failure
 * is left in LastError.
 */
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlIndex>

#include "platform/ado/ado.h"
#include "platform/ado/ado_errors.h"
#include "platform/ado/ado_recordset_impl.h"
#include "platform/runtime/vb_runtime.h"

namespace ado {

namespace {

// Source names put on errors, so callers can tell a recordset failure from a field failure.
const QString kRecordsetSource = QStringLiteral("ADODB.Recordset");
const QString kFieldSource = QStringLiteral("ADODB.Field");

// The one table a query reads, when it reads one table plainly enough for its rows to be
// written back: "SELECT [TOP n] cols FROM table [with(nolock)] [WHERE ..] [ORDER BY ..]".
QString SingleTableOf(const QString& source)
{
    // A bare name such as "Orders" or "[dbo].[Orders]" is itself the table.
    static const QRegularExpression bare(QStringLiteral("^\\s*([\\w.\\[\\]@#$]+)\\s*$"));
    auto m = bare.match(source);
    if (m.hasMatch()) return m.captured(1);
    // Matches "SELECT [TOP n [PERCENT]] columns FROM table [WITH (NOLOCK)] [WHERE|ORDER BY ...]";
    // for "SELECT TOP 5 id, name FROM [dbo].[Orders] WHERE id > 3" the table capture is
    // "[dbo].[Orders]".
    static const QRegularExpression select(
        QStringLiteral(
            "^\\s*select\\s+(?:top\\s+\\d+\\s+(?:percent\\s+)?)?(.+?)\\s+from\\s+([\\w.\\[\\]@#$]+)"
            "\\s*(?:with\\s*\\(\\s*nolock\\s*\\))?\\s*(?:(?:where|order\\s+by)\\b.*)?;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    m = select.match(source);
    if (!m.hasMatch()) return QString();
    static const QRegularExpression computed(QStringLiteral("[()]|\\bdistinct\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression combined(QStringLiteral("\\bjoin\\b|\\bunion\\b|\\bgroup\\s+by\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    // Parentheses or DISTINCT in the column list (as in "count(*)") mean computed columns, and a
    // join, union or GROUP BY anywhere means rows not tied to one table row; either makes the
    // recordset read-only.
    if (m.captured(1).contains(computed) || source.contains(combined)) return QString();
    return m.captured(2);
}

// Strips brackets, then an "@Admin_" prefix and a "dbo." schema, so "[dbo].[Orders]" becomes
// "Orders" for the catalogue lookups.
QString PlainTableName(QString name)
{
    name.remove(QLatin1Char('['));
    name.remove(QLatin1Char(']'));
    // The owner prefix is removed before the schema, so both can be stripped from one name.
    if (name.startsWith(QLatin1String("@Admin_"), Qt::CaseInsensitive)) name = name.mid(7);
    if (name.startsWith(QLatin1String("dbo."), Qt::CaseInsensitive)) name = name.mid(4);
    return name;
}

// Columns that cannot find a row again by their value: long data, and dates and reals, whose
// stored text or binary value may not survive the round trip exactly.
bool UnfitForValueKey(int type)
{
    // Binary columns are also never used as a key in RowKey's fallback pass; the others are left
    // out only while fitter columns exist.
    return type == adLongVarBinary || type == adLongVarChar || type == adLongVarWChar ||
           type == adVarBinary || type == adBinary || type == adDate || type == adDBDate ||
           type == adDBTime || type == adDBTimeStamp || type == adDouble || type == adSingle ||
           type == adVariant;
}

// Every statement of a recordset starts the connection's errors afresh; a connection that
// cannot take it leaves its error on the recordset as well.
bool StartStatement(Connection& c, vb::VbError& recordsetError)
{
    // Cleared before the usability check, so a failure found by it is the only error left on the
    // connection.
    c.Errors.Clear();
    c.LastError = vb::VbError();
    // On failure Usable leaves its error in the connection's LastError, which is copied here so
    // the recordset reports the same error.
    if (detail::Runner::Usable(c, kErrInvalidConnection, kRecordsetSource)) return true;
    recordsetError = c.LastError;
    return false;
}

}  // namespace

// Lets code outside the class raise an ADO error that carries the recordset's source.
Error RecordsetError(qint64 number)
{
    return detail::AdoError(number, kRecordsetSource);
}

// ---- Field ----

QVariant Field::Value() const
{
    // A Field not bound to a recordset or to a column reads as Null without setting an error.
    if (!owner_ || index_ < 0) return QVariant();
    Recordset::Impl& d = *owner_->d_;
    if (!d.open) return QVariant();
    // While an edit or an addition is pending, reads come from the edit buffer, so changed but
    // unsaved values are what the caller sees.
    if (d.editMode != 0) return d.buffer.value(index_);
    // Before the first row, after the last, or on a row deleted through this recordset there is no
    // current record: 3021 is set on the recordset and Null returned.
    if (d.pos < 0 || d.pos >= long(d.rows.size()) || d.deleted[std::size_t(d.pos)]) {
        owner_->LastError = detail::AdoError(kErrNoCurrentRecord, kFieldSource);
        return QVariant();
    }
    return d.rows[std::size_t(d.pos)].value(index_);
}

bool Field::isNull() const
{
    return !Value().isValid();
}

void Field::setValue(const QVariant& v)
{
    // Closed, unknown-field, read-only and no-current-record cases are checked in that order, each
    // leaving its own error on the recordset.
    if (!owner_) return;
    Recordset& rs = *owner_;
    Recordset::Impl& d = *rs.d_;
    rs.LastError = vb::VbError();
    if (!d.open) {
        rs.LastError = detail::AdoError(kErrObjectClosed, kFieldSource);
        return;
    }
    if (index_ < 0) {
        rs.LastError = detail::AdoError(kErrItemNotFound, kFieldSource);
        return;
    }
    if (!d.updatable) {
        rs.LastError = detail::AdoError(kErrNotAllowedInState, kFieldSource);
        return;
    }
    // The first assignment on a row starts an edit by copying the current row into the buffer;
    // later assignments add to the same edit.
    if (d.editMode == 0) {
        if (rs.Bof() || rs.Eof() || d.deleted[std::size_t(d.pos)]) {
            rs.LastError = detail::AdoError(kErrNoCurrentRecord, kFieldSource);
            return;
        }
        d.editMode = 1;
        d.buffer = d.rows[std::size_t(d.pos)];
        d.touched.assign(d.fields.size(), false);
    }
    // A typed null variant is stored as an invalid QVariant, the one form of Null the row sets
    // use.
    QVariant value = (v.isValid() && v.isNull()) ? QVariant() : v;
    // A date field takes a text as the date it reads as (as the field's own type coerces it), so
    // that the engine keeps every date in one form and compares them in order.
    if (value.typeId() == QMetaType::QString &&
        (Type == adDate || Type == adDBDate || Type == adDBTimeStamp)) {
        // Text that does not parse as a date is stored unchanged; a date-only field keeps only the
        // date part of a parsed value.
        if (const auto date = vb::ParseDate(value.toString()))
            value = Type == adDBDate ? QVariant(date->date()) : QVariant(*date);
    }
    // Only touched columns are written by Update, so columns never assigned keep their stored
    // value even if the buffer differs.
    d.buffer[index_] = value;
    d.touched[std::size_t(index_)] = true;
}

// ---- Recordset ----

void Recordset::Impl::Load(Recordset* owner, detail::RowSet&& rs)
{
    // Fields take their name, type and size from the columns, and each records its index so it can
    // find its cell in a row.
    open = true;
    fields.clear();
    for (int i = 0; i < int(rs.columns.size()); ++i) {
        Field f;
        f.Name = rs.columns[std::size_t(i)].name;
        f.Type = rs.columns[std::size_t(i)].type;
        f.DefinedSize = rs.columns[std::size_t(i)].definedSize;
        f.owner_ = owner;
        f.index_ = i;
        fields.push_back(f);
    }
    rows = std::move(rs.rows);
    // No row starts deleted, and the position starts at the first row with no visible rows before
    // it.
    deleted.assign(rows.size(), false);
    pos = 0;
    visible = long(rows.size());
    before = 0;
    editMode = 0;
    missing = Field();
    missing.owner_ = owner;
}

// Moves one row and keeps before equal to the visible rows ahead of pos: from pos 0 with row 1
// deleted, stepping forward counts row 0 (before 1, pos 1), and moveBy steps again past row 1
// (before stays 1, pos 2).
void Recordset::Impl::Step(int step)
{
    if (step > 0) {
        if (Inside(pos) && !deleted[std::size_t(pos)]) ++before;
        ++pos;
    } else {
        // Backward steps decrement pos first and uncount only rows not deleted, so the same walk
        // reversed lands on pos 0 with before 0.
        --pos;
        if (Inside(pos) && !deleted[std::size_t(pos)]) --before;
    }
}

// Every call starts with a clean Err; a closed recordset refuses it with 3704.
bool Recordset::startCall()
{
    // LastError is cleared even on success, so it holds only the outcome of the latest call.
    LastError = vb::VbError();
    if (d_->open) return true;
    setError(kErrObjectClosed);
    return false;
}

void Recordset::setError(qint64 number)
{
    LastError = detail::AdoError(number, kRecordsetSource);
}

// Impl is created up front, so d_ is never null, even on a recordset never opened.
Recordset::Recordset() : d_(std::make_unique<Impl>()) {}
Recordset::~Recordset() = default;

// Options are ignored; the cursor and lock types are only recorded, except that a read-only lock
// skips the write-back setup.
bool Recordset::Open(const QString& source, Connection* connection, int cursorType, int lockType, int options)
{
    Q_UNUSED(options);
    LastError = vb::VbError();
    if (d_->open) {
        setError(kErrObjectOpen);
        return false;
    }
    // The invalid-connection error is copied to the connection too, so it shows on both objects.
    if (!connection || !connection->open_) {
        setError(kErrInvalidConnection);
        if (connection) connection->LastError = LastError;
        return false;
    }
    Connection& c = *connection;
    if (!StartStatement(c, LastError)) return false;
    // The table is taken from the source as given, before the bare name is expanded into a SELECT.
    const QString table = SingleTableOf(source);
    // A bare table name is run as "SELECT * FROM name"; any other text is run as written.
    static const QRegularExpression bare(QStringLiteral("^\\s*[\\w.\\[\\]@#$]+\\s*$"));
    const QString sql =
        bare.match(source).hasMatch() ? QLatin1String("SELECT * FROM ") + source.trimmed() : source;
    detail::Runner::Batch b = detail::Runner::RunText(c, sql);
    if (!b.ok()) {
        detail::Runner::Fail(c, b.errors, &LastError);
        return false;
    }
    connection_ = connection;
    CursorType = cursorType;
    LockType = lockType;
    if (!b.rows)  // an action statement opens no rows: the recordset stays closed, as ADO leaves it
        return true;
    d_->Load(this, std::move(*b.rows));

    // Write-back is off until a table is confirmed below.
    d_->updatable = false;
    if (lockType != adLockReadOnly && !table.isEmpty()) {
        d_->table = PlainTableName(table);
        d_->keyColumns.clear();
        d_->tableIsView = false;
        // On the embedded engine the name must exist in sqlite_master, case-blind, before the
        // recordset is made updatable; a view is remembered because Update treats it apart.
        if (c.provider_ == Provider::Sqlite) {
            const auto kind = detail::Runner::RunNative(
                c, QStringLiteral("SELECT type FROM sqlite_master WHERE name = ? COLLATE NOCASE"),
                {d_->table});
            if (kind.ok() && kind.rows && !kind.rows->rows.empty()) {
                d_->updatable = true;
                d_->tableIsView = kind.rows->rows.front().value(0).toString() == QLatin1String("view");
                // Primary key columns are read in the order of their position in the key; a table
                // with none leaves the list empty, so rows are found by value.
                const auto pk = detail::Runner::RunNative(
                    c, QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk"),
                    {d_->table});
                if (pk.ok() && pk.rows) {
                    for (const auto& row : pk.rows->rows) d_->keyColumns << row.value(0).toString();
                }
            }
        } else {
            // Other engines are taken as updatable without a lookup; an empty primary index again
            // means rows are found by value.
            d_->updatable = true;
            const QSqlIndex index = c.db_.primaryIndex(d_->table);
            for (int i = 0; i < index.count(); ++i) d_->keyColumns << index.fieldName(i);
        }
        // A key column the query did not read cannot find the row again: use the values.
        for (const QString& k : std::as_const(d_->keyColumns)) {
            if (!HasField(k)) {
                d_->keyColumns.clear();
                break;
            }
        }
    }
    return true;
}

// A pending edit blocks closing with an error; the recordset stays open.
void Recordset::Close()
{
    if (!startCall()) return;
    if (d_->editMode != 0) {
        // ADO refuses to close over a pending edit; the caller cancels it first.
        setError(kErrNotAllowedInState);
        return;
    }
    // The old state is released when the function returns, after a fresh empty Impl is already in
    // place, so d_ stays non-null.
    const auto keep = std::move(d_);
    d_ = std::make_unique<Impl>();
}

int Recordset::State() const
{
    return d_->open ? adStateOpen : adStateClosed;
}

// A closed recordset reports both Bof and Eof as true, as does an open one with no visible rows.
bool Recordset::Bof() const
{
    if (!d_->open) return true;
    return d_->VisibleCount() == 0 || d_->pos < 0;
}

bool Recordset::Eof() const
{
    if (!d_->open) return true;
    return d_->VisibleCount() == 0 || d_->pos >= long(d_->rows.size());
}

// Closed yields -1 and error 3704; the const_cast lets a const accessor still record the error.
long Recordset::RecordCount() const
{
    if (!d_->open) {
        const_cast<Recordset*>(this)->LastError = detail::AdoError(kErrObjectClosed, kRecordsetSource);
        return -1;
    }
    return d_->VisibleCount();
}

// While on a row deleted through this recordset, only the visible rows before it are counted: with
// two visible rows before the deleted one the result is 2, not 3.
long Recordset::AbsolutePosition() const
{
    if (!d_->open || Bof() || Eof()) return 0;
    return d_->before + (d_->deleted[std::size_t(d_->pos)] ? 0 : 1);
}

namespace {

// Moving with a pending edit saves it first, as ADO does.
bool SettlePendingEdit(Recordset& rs)
{
    // A pending edit is saved with Update; if that fails, the move does not happen and Update's
    // error is kept.
    return rs.EditMode() == 0 || rs.Update();
}

}  // namespace

// The count check guarantees a visible row exists, which the skip loop below relies on to stop
// inside the rows.
bool Recordset::MoveFirst()
{
    if (!startCall()) return false;
    if (!SettlePendingEdit(*this)) return false;
    if (d_->VisibleCount() == 0) {
        setError(kErrNoCurrentRecord);
        return false;
    }
    // The skip loop moves past leading deleted rows; before is 0 because no visible row precedes
    // the first visible one.
    d_->pos = 0;
    while (d_->deleted[std::size_t(d_->pos)]) ++d_->pos;
    d_->before = 0;
    return true;
}

bool Recordset::MoveLast()
{
    if (!startCall()) return false;
    if (!SettlePendingEdit(*this)) return false;
    if (d_->VisibleCount() == 0) {
        setError(kErrNoCurrentRecord);
        return false;
    }
    d_->pos = long(d_->rows.size()) - 1;
    while (d_->deleted[std::size_t(d_->pos)]) --d_->pos;
    // The last visible row has every other visible row before it, so before is visible - 1.
    d_->before = d_->visible - 1;
    return true;
}

// One row forward (+1) or back (-1), past rows deleted through this recordset; 3021 at the end
// already reached in that direction.
bool Recordset::moveBy(int step)
{
    // Moving forward at Eof or backward at Bof sets 3021 and leaves the position where it was.
    if (!startCall()) return false;
    if (!SettlePendingEdit(*this)) return false;
    if (step > 0 ? Eof() : Bof()) {
        setError(kErrNoCurrentRecord);
        return false;
    }
    // Repeats the step past rows deleted through this recordset, so the new position is always a
    // visible row or one of the two ends.
    do {
        d_->Step(step);
    } while (d_->Deleted(d_->pos));
    return true;
}

bool Recordset::MoveNext()
{
    return moveBy(1);
}

bool Recordset::MovePrevious()
{
    return moveBy(-1);
}

int Recordset::FieldCount() const
{
    return d_->open ? int(d_->fields.size()) : 0;
}

// Lookup is case-blind after trimming the requested name; the first field that matches wins.
Field& Recordset::Fields(const QString& name)
{
    const QString wanted = name.trimmed();
    // Names of another length cannot match: the case-blind comparison is left for the few that can.
    for (Field& f : d_->fields) {
        if (f.Name.size() == wanted.size() && f.Name.compare(wanted, Qt::CaseInsensitive) == 0) return f;
    }
    // On a miss the error is 3265 when open or 3704 when closed, and a placeholder Field owned by
    // this recordset is returned so a chained .Value() yields Null instead of failing.
    LastError = detail::AdoError(d_->open ? kErrItemNotFound : kErrObjectClosed, kRecordsetSource);
    // The placeholder is rebuilt on every miss, so a reference kept from an earlier miss now names
    // the latest missing field.
    d_->missing = Field();
    d_->missing.Name = name;
    d_->missing.owner_ = this;
    return d_->missing;
}

// Out-of-range indexes get the same error and placeholder as an unknown name.
Field& Recordset::Fields(int index)
{
    if (index >= 0 && index < int(d_->fields.size())) return d_->fields[std::size_t(index)];
    LastError = detail::AdoError(d_->open ? kErrItemNotFound : kErrObjectClosed, kRecordsetSource);
    d_->missing = Field();
    d_->missing.owner_ = this;
    return d_->missing;
}

bool Recordset::HasField(const QString& name) const
{
    const QString wanted = name.trimmed();
    for (const Field& f : d_->fields) {
        if (f.Name.size() == wanted.size() && f.Name.compare(wanted, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

// The const_cast is needed because Fields records a missing-field error in LastError.
QVariant Recordset::Value(const QString& name) const
{
    auto* self = const_cast<Recordset*>(this);
    return self->Fields(name).Value();
}

// ---- Updates ----

bool Recordset::AddNew()
{
    // The read-only check comes before settling any pending edit, so a refused AddNew saves
    // nothing.
    if (!startCall()) return false;
    if (!d_->updatable) {
        setError(kErrNotAllowedInState);
        return false;
    }
    if (!SettlePendingEdit(*this)) return false;
    // Edit mode 2 marks a row being added and 1 a row being changed; Update, Delete and
    // Field::Value branch on this value.
    d_->editMode = 2;
    d_->buffer = QVariantList();
    // The new row starts all Null, with no column touched, so an unchanged addition inserts the
    // table's defaults.
    for (std::size_t i = 0; i < d_->fields.size(); ++i) d_->buffer.append(QVariant());
    d_->touched.assign(d_->fields.size(), false);
    return true;
}

// The WHERE clause that finds `original` again: its primary key, or else its values. Columns
// unfit to compare by value are left out unless nothing else is left, so that a clause is never
// empty (an empty one would touch every row).
QString Recordset::Impl::RowKey(Connection& c, const QVariantList& original, QVariantList& binds) const
{
    // Pass 1 runs only when pass 0 yields no condition; with key columns known, both passes select
    // the same columns.
    const Impl& d = *this;
    QStringList where;
    for (int pass = 0; pass < 2 && where.isEmpty(); ++pass) {
        for (std::size_t i = 0; i < d.fields.size(); ++i) {
            const Field& f = d.fields[i];
            bool key;
            // For a table with only a date and a double column, pass 0 yields nothing and pass 1
            // compares both by value; only binary columns are never compared.
            if (!d.keyColumns.isEmpty())
                key = d.keyColumns.contains(f.Name, Qt::CaseInsensitive);
            else if (pass == 0)
                key = !UnfitForValueKey(f.Type);
            else
                key = f.Type != adLongVarBinary && f.Type != adVarBinary && f.Type != adBinary;
            if (!key) continue;
            const QVariant& v = original.at(int(i));
            const QString col = detail::Runner::QuoteName(c, f.Name);
            // A Null cell is matched with IS NULL and adds no bound value, since "= NULL" matches
            // no row.
            if (!v.isValid()) {
                where << col + QLatin1String(" IS NULL");
            } else {
                where << col + QLatin1String(" = ?");
                binds << v;
            }
        }
    }
    return where.join(QLatin1String(" AND "));
}

// Sends the pending edit or addition as one statement and, on success, updates the loaded rows to
// match and ends edit mode.
bool Recordset::Update()
{
    if (!startCall()) return false;
    // Without a pending edit there is nothing to save, and the call succeeds.
    if (d_->editMode == 0) return true;
    if (!connection_ || !connection_->open_) {
        setError(kErrInvalidConnection);
        return false;
    }
    Connection& c = *connection_;
    if (!StartStatement(c, LastError)) return false;
    const QString table = detail::Runner::QuoteName(c, d_->table);
    QStringList names;
    QVariantList values;
    // Only columns assigned through Field::setValue are written, in field order, which the
    // placeholders follow.
    for (std::size_t i = 0; i < d_->fields.size(); ++i) {
        if (d_->touched[i]) {
            names << detail::Runner::QuoteName(c, d_->fields[i].Name);
            values << d_->buffer.at(int(i));
        }
    }

    if (d_->editMode == 2) {
        QString sql;
        // An addition with no assigned column inserts a row of the table's defaults.
        if (names.isEmpty()) {
            sql = QLatin1String("INSERT INTO ") + table + QLatin1String(" DEFAULT VALUES");
        } else {
            QStringList marks;
            for (int i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
            sql = QLatin1String("INSERT INTO ") + table + QLatin1String(" (") + names.join(QLatin1Char(',')) +
                  QLatin1String(") VALUES (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
        }
        // Values are bound to the "?" marks, never written into the SQL text.
        const auto b = detail::Runner::RunNative(c, sql, values);
        if (!b.ok()) {
            detail::Runner::Fail(c, b.errors, &LastError);
            return false;
        }
        // By default the loaded row is the buffer as the caller filled it.
        QVariantList row = d_->buffer;
        // Read the new row back so that identity columns and defaults show, as ADO shows them.
        if (c.provider_ == Provider::Sqlite && !d_->tableIsView && b.lastInsertId != 0) {
            QStringList cols;
            for (const Field& f : d_->fields) cols << detail::Runner::QuoteName(c, f.Name);
            const auto back = detail::Runner::RunNative(
                c,
                QLatin1String("SELECT ") + cols.join(QLatin1Char(',')) + QLatin1String(" FROM ") + table +
                    QLatin1String(" WHERE rowid = ?"),
                {b.lastInsertId});
            // On the embedded engine the new row is read back by rowid, so identity and default
            // values show; if the read fails, the buffer stands.
            if (back.ok() && back.rows && !back.rows->rows.empty()) row = back.rows->rows.front();
        } else if (d_->keyColumns.size() == 1 && b.lastInsertId != 0) {
            for (std::size_t i = 0; i < d_->fields.size(); ++i) {
                if (!d_->touched[i] &&
                    d_->fields[i].Name.compare(d_->keyColumns.front(), Qt::CaseInsensitive) == 0)
                    row[int(i)] = b.lastInsertId;
            }
        }
        // The new row is appended after every loaded row and becomes current; before is the old
        // visible count, since every visible row precedes it.
        d_->rows.push_back(row);
        d_->deleted.push_back(false);
        d_->pos = long(d_->rows.size()) - 1;
        d_->before = d_->visible;
        ++d_->visible;
        d_->editMode = 0;
        return true;
    }

    // An edit that touched no column ends without any statement.
    if (names.isEmpty()) {
        d_->editMode = 0;
        return true;
    }
    QStringList sets;
    for (const QString& n : std::as_const(names)) sets << n + QLatin1String(" = ?");
    // The SET values are bound first and RowKey appends its values after them, in the order the
    // marks appear in "UPDATE ... SET ... WHERE ...".
    QVariantList binds = values;
    // The row is found by its values as loaded, not by the edited buffer, so changed key columns
    // still find the original row.
    const QString where = d_->RowKey(c, d_->rows[std::size_t(d_->pos)], binds);
    QString sql = QLatin1String("UPDATE ") + table + QLatin1String(" SET ") + sets.join(QLatin1String(", "));
    if (!where.isEmpty()) sql += QLatin1String(" WHERE ") + where;
    const auto b = detail::Runner::RunNative(c, sql, binds);
    if (!b.ok()) {
        detail::Runner::Fail(c, b.errors, &LastError);
        return false;
    }
    // No row changed means the row was changed or removed since it was read; views are exempt from
    // this check.
    if (b.affected == 0 && !d_->tableIsView) {
        Error e = detail::ProcedureError(QStringLiteral(
            "Row cannot be located for updating. Some values may have been changed since it was last read."));
        // ProcedureError's number, native error and source are replaced so the caller sees a
        // recordset error rather than a procedure one.
        e.Number = -2147217864;  // 0x80040E38
        e.NativeError = 0;
        e.Source = kRecordsetSource;
        detail::Runner::Fail(c, {e}, &LastError);
        return false;
    }
    // The loaded row takes the whole buffer, so later reads show the saved values.
    d_->rows[std::size_t(d_->pos)] = d_->buffer;
    d_->editMode = 0;
    return true;
}

// Deleting sends a DELETE for the current row and then only marks it deleted; the position stays
// on it until the next move.
bool Recordset::Delete()
{
    if (!startCall()) return false;
    if (!d_->updatable) {
        setError(kErrNotAllowedInState);
        return false;
    }
    // An addition never reached the database, so dropping the buffer is enough.
    if (d_->editMode == 2) {  // deleting a row being added just drops it
        d_->editMode = 0;
        return true;
    }
    // Any pending edit is dropped, not saved, before the current row is checked.
    d_->editMode = 0;
    if (Bof() || Eof() || d_->deleted[std::size_t(d_->pos)]) {
        setError(kErrNoCurrentRecord);
        return false;
    }
    Connection& c = *connection_;
    if (!StartStatement(c, LastError)) return false;
    QVariantList binds;
    // Without key columns, the row's own values form the condition, as RowKey builds it.
    const QString where = d_->RowKey(c, d_->rows[std::size_t(d_->pos)], binds);
    QString sql = QLatin1String("DELETE FROM ") + detail::Runner::QuoteName(c, d_->table);
    if (!where.isEmpty()) sql += QLatin1String(" WHERE ") + where;
    const auto b = detail::Runner::RunNative(c, sql, binds);
    if (!b.ok()) {
        detail::Runner::Fail(c, b.errors, &LastError);
        return false;
    }
    // The row keeps its slot; movement skips it and the visible count falls by one.
    d_->deleted[std::size_t(d_->pos)] = true;
    --d_->visible;
    return true;
}

// Works even on a closed recordset, since it checks nothing and only discards the buffer.
void Recordset::CancelUpdate()
{
    LastError = vb::VbError();
    d_->editMode = 0;
    d_->buffer.clear();
    d_->touched.clear();
}

// 0 when no edit is pending, 1 while a row is changed and 2 while one is added.
int Recordset::EditMode() const
{
    return d_->editMode;
}

}  // namespace ado
