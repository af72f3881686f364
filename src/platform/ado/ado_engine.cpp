/*
 * Runs SQL either on a raw SQLite handle or on a QSqlDatabase and turns each result into an
 * Outcome holding a RowSet of columns typed with ADO type codes. RunSqlite prepares and steps each
 * statement of a multi-statement text in turn, handing out bind values in order across all of
 * them. RunQt executes through QSqlQuery and walks every result it returns. Column types come from
 * SQLite's declared type, from the ODBC field type, or, for columns without a declared type, from
 * the fetched values. Finish then converts cells to fit, turning date texts into dates and
 * integers into Booleans. RowSetFromProcedure feeds procedure results through the same step, and
 * ParseIsoDateTime is the date reader they share.
 */
#include "platform/ado/ado_engine.h"

#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <sqlite3.h>

#include "platform/ado/ado_errors.h"

namespace ado {

// Maps a declared column type to an ADO type and writes its defined size when definedSize is not
// null. "NVARCHAR(50)" gives adVarWChar with 50, "varchar(max)" gives adLongVarChar with
// 2147483647, and a name nothing matches gives adVariant with 0.
int AdoTypeFromDeclared(const QString& declaredType, int* definedSize)
{
    QString decl = declaredType.trimmed().toLower();
    QString args;
    // "decimal(19, 4)" splits into the name "decimal" and the arguments "19, 4", whose first part
    // is "19".
    const int paren = int(decl.indexOf(QLatin1Char('(')));
    if (paren >= 0) {
        args = decl.mid(paren + 1);
        args.truncate(int(args.indexOf(QLatin1Char(')'))));
        decl = decl.left(paren).trimmed();
    }
    // Brackets are removed after the split, so "[int]" or "[nvarchar](20)" still matches the
    // tables.
    decl.remove(QLatin1Char('['));
    decl.remove(QLatin1Char(']'));
    const QString first = args.section(QLatin1Char(','), 0, 0).trimmed();
    const bool isMax = first == QLatin1String("max");
    // toInt yields 0 for "max", for non-numbers and when there are no arguments, so n <= 0 means
    // no usable width.
    const int n = first.toInt();

    struct Fixed {
        const char* name;
        int type;
        int size;
    };
    // These types ignore any width: "decimal(10,2)" still gets size 19.
    static const Fixed kFixed[] = {
        {"int", adInteger, 4},
        {"integer", adInteger, 4},
        {"smallint", adSmallInt, 2},
        {"tinyint", adUnsignedTinyInt, 1},
        {"bigint", adBigInt, 8},
        {"bit", adBoolean, 2},
        {"boolean", adBoolean, 2},
        {"bool", adBoolean, 2},
        {"money", adCurrency, 8},
        {"smallmoney", adCurrency, 8},
        {"currency", adCurrency, 8},
        {"decimal", adNumeric, 19},
        {"numeric", adNumeric, 19},
        {"float", adDouble, 8},
        {"double", adDouble, 8},
        {"double precision", adDouble, 8},
        {"real", adSingle, 4},
        {"datetime", adDBTimeStamp, 16},
        {"smalldatetime", adDBTimeStamp, 16},
        {"datetime2", adDBTimeStamp, 16},
        {"timestamp", adDBTimeStamp, 16},
        {"date", adDBDate, 6},
        {"time", adDBTime, 6},
        {"text", adLongVarChar, 2147483647},
        {"clob", adLongVarChar, 2147483647},
        {"ntext", adLongVarWChar, 1073741823},
        {"image", adLongVarBinary, 2147483647},
        {"blob", adLongVarBinary, 2147483647},
        {"uniqueidentifier", adGUID, 16},
    };
    // Texts and binaries: the declared width; "(max)" is the long form; a fixed width defaults
    // to 1 as on SQL Server, a variable one read without width to 255 (varbinary: any size).
    struct Sized {
        const char* name;
        int type;
        int longType;
        int longSize;
        int noWidth;
    };
    static const Sized kSized[] = {
        {"char", adChar, adChar, 1, 1},
        {"character", adChar, adChar, 1, 1},
        {"nchar", adWChar, adWChar, 1, 1},
        {"binary", adBinary, adBinary, 1, 1},
        {"varchar", adVarChar, adLongVarChar, 2147483647, 255},
        {"character varying", adVarChar, adLongVarChar, 2147483647, 255},
        {"nvarchar", adVarWChar, adLongVarWChar, 1073741823, 255},
        {"varbinary", adVarBinary, adLongVarBinary, 2147483647, -1},
    };

    // adVariant with size 0 stays the result only when neither table nor the spelling rules below
    // match.
    int type = adVariant;
    int size = 0;
    bool found = false;
    for (const Fixed& f : kFixed) {
        if (decl == QLatin1String(f.name)) {
            type = f.type;
            size = f.size;
            found = true;
            break;
        }
    }
    for (const Sized& t : kSized) {
        // Once a match is found the remaining entries are skipped, so a kFixed match always wins
        // and only one kSized entry applies.
        if (found || decl != QLatin1String(t.name)) continue;
        found = true;
        // The long form is used for "(max)" or, for varbinary alone (noWidth -1), when no width is
        // given. "varbinary" gives adLongVarBinary, while "varchar" without a width gives
        // adVarChar with 255.
        if (isMax || (n <= 0 && t.noWidth < 0)) {
            type = t.longType;
            size = t.longSize;
        } else {
            type = t.type;
            size = n > 0 ? n : t.noWidth;
        }
    }
    // SQLite's affinity rules for other spellings ("INT IDENTITY", "nvarchar2" ...).
    if (!found && decl.contains(QLatin1String("int"))) {
        type = adInteger;
        size = 4;
    } else if (!found && (decl.contains(QLatin1String("char")) || decl.contains(QLatin1String("text")))) {
        type = adVarChar;
        size = n > 0 ? n : 255;
    }
    if (definedSize) *definedSize = size;
    return type;
}

namespace detail {

namespace {

bool IsDateType(int type)
{
    return type == adDate || type == adDBDate || type == adDBTimeStamp || type == adDBTime;
}

// Cells of a declared date column come back as dates; bits as Booleans; everything else as the
// engine stored it.
QVariant Converted(const QVariant& raw, int type)
{
    // An invalid (Null) cell stays Null whatever the column type.
    if (!raw.isValid()) return raw;
    // Only text cells of date columns are parsed. A text that does not parse is left as text
    // rather than made Null.
    if (IsDateType(type) && raw.typeId() == QMetaType::QString) {
        const QDateTime dt = ParseIsoDateTime(raw.toString());
        // An adDBDate column gets a QDate, while time and timestamp columns keep the full
        // QDateTime.
        if (dt.isValid()) return type == adDBDate ? QVariant(dt.date()) : QVariant(dt);
        return raw;
    }
    // Integer cells of a Boolean column become Booleans, so 2 reads as true. Other kinds of cells
    // are left alone.
    if (type == adBoolean && (raw.typeId() == QMetaType::LongLong || raw.typeId() == QMetaType::Int))
        return QVariant(raw.toLongLong() != 0);
    return raw;
}

// A column without a declared type (an expression) takes its type from its values: whole
// numbers, reals, texts, or dates when every value is a text in the engine's date form (so that
// MAX(FECHA) and getdate() read as dates).
void InferColumn(Column& c, const std::vector<QVariantList>& rows, int index)
{
    // Each all* flag starts true and is narrowed by every non-Null cell. Null cells are skipped,
    // so they never change the inferred type.
    bool any = false, allInt = true, allNumber = true, allDate = true, allText = true, allBlob = true;
    int longest = 0;
    for (const auto& row : rows) {
        const QVariant& v = row.at(index);
        if (!v.isValid()) continue;
        any = true;
        const int t = v.typeId();
        const bool isInt = t == QMetaType::LongLong || t == QMetaType::Int;
        const bool isReal = t == QMetaType::Double;
        const bool isText = t == QMetaType::QString;
        allInt = allInt && isInt;
        allNumber = allNumber && (isInt || isReal);
        allText = allText && isText;
        allBlob = allBlob && t == QMetaType::QByteArray;
        // A date column needs every value to be a text that ParseIsoDateTime accepts.
        allDate = allDate && isText && ParseIsoDateTime(v.toString()).isValid() && v.toString().size() >= 10;
        if (isText) longest = std::max(longest, int(v.toString().size()));
    }
    // The branch order sets priority. A column of only Nulls becomes varchar 255, and a mix of
    // integers and reals becomes adDouble. Dates are tested before plain texts, so {"abc", "de"}
    // gives adVarChar with 3.
    if (!any) {
        c.type = adVarChar, c.definedSize = 255;
    } else if (allInt) {
        c.type = adInteger, c.definedSize = 4;
    } else if (allNumber) {
        c.type = adDouble, c.definedSize = 8;
    } else if (allDate) {
        c.type = adDBTimeStamp, c.definedSize = 16;
    } else if (allText) {
        // The size is at least 1, so a column of only empty texts still gets width 1.
        c.type = adVarChar, c.definedSize = std::max(longest, 1);
    } else if (allBlob) {
        c.type = adLongVarBinary, c.definedSize = 2147483647;
    } else {
        c.type = adVariant, c.definedSize = 16;
    }
}

void Finish(RowSet& rs, const std::vector<bool>& declared)
{
    for (int i = 0; i < int(rs.columns.size()); ++i) {
        Column& c = rs.columns[std::size_t(i)];
        if (!declared[std::size_t(i)]) InferColumn(c, rs.rows, i);
        // An inferred adVariant column holds mixed values, so its cells are left as fetched.
        if (c.type == adVariant && !declared[std::size_t(i)]) continue;
        // Indexing by column assumes every row holds one cell per column, as all three callers
        // build them.
        for (auto& row : rs.rows) row[i] = Converted(row.at(i), c.type);
    }
}

void BindSqlite(sqlite3_stmt* stmt, int index, const QVariant& v)
{
    // Both invalid and null variants bind SQL NULL.
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::UChar:
            // Booleans and every integer kind bind as 64-bit integers, so true is stored as 1.
            sqlite3_bind_int64(stmt, index, v.toLongLong());
            return;
        case QMetaType::Double:
        case QMetaType::Float:
            sqlite3_bind_double(stmt, index, v.toDouble());
            return;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because b is freed on
            // return.
            sqlite3_bind_blob64(stmt, index, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
            return;
        }
        case QMetaType::QDateTime:
            // The text form is one ParseIsoDateTime reads back. Milliseconds are dropped by this
            // format.
            sqlite3_bind_text(
                stmt, index,
                v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8().constData(), -1,
                SQLITE_TRANSIENT);
            return;
        case QMetaType::QDate:
            // A date is stored with a midnight time, so it reads back as a timestamp text.
            sqlite3_bind_text(stmt, index,
                              v.toDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toUtf8().constData(),
                              -1, SQLITE_TRANSIENT);
            return;
        default: {
            // Any other type is bound as its UTF-8 text form.
            const QByteArray u = v.toString().toUtf8();
            sqlite3_bind_text64(stmt, index, u.constData(), sqlite3_uint64(u.size()), SQLITE_TRANSIENT,
                                SQLITE_UTF8);
            return;
        }
    }
}

QVariant SqliteCell(sqlite3_stmt* stmt, int i)
{
    // Mapping follows the cell's storage class, not the column's declared type, so a text stored
    // in an INTEGER column comes back as text.
    switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_NULL:
            return QVariant();
        case SQLITE_INTEGER:
            return QVariant(qlonglong(sqlite3_column_int64(stmt, i)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(stmt, i));
        case SQLITE_BLOB: {
            const void* p = sqlite3_column_blob(stmt, i);
            // The length is read after the blob pointer, the call order SQLite requires for a
            // valid length.
            const int n = sqlite3_column_bytes(stmt, i);
            return QVariant(QByteArray(static_cast<const char*>(p), n));
        }
        default: {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
            const int n = sqlite3_column_bytes(stmt, i);
            QString s = QString::fromUtf8(p, n);
            if (s.isNull()) s = QLatin1String("");  // an empty text is a value, not Null
            return QVariant(s);
        }
    }
}

// ODBC SQL type codes.
int AdoTypeFromOdbc(const QSqlField& f, int* size)
{
    const int len = f.length();
    switch (f.typeID()) {
        case 1:
            *size = len;
            return adChar;  // SQL_CHAR
        case 12:
            *size = len;
            return adVarChar;  // SQL_VARCHAR
        case -1:
            *size = 2147483647;
            return adLongVarChar;  // SQL_LONGVARCHAR
        case -8:
            *size = len;
            return adWChar;  // SQL_WCHAR
        case -9:
            *size = len;
            return adVarWChar;  // SQL_WVARCHAR
        case -10:
            *size = 1073741823;
            return adLongVarWChar;
        case 2:  // SQL_NUMERIC
        case 3:  // SQL_DECIMAL: money is decimal(19,4)
            *size = 19;
            // A decimal with 4 digits of scale and length 19 or 10 is read as money or smallmoney
            // and becomes adCurrency with size 8. Any other decimal is adNumeric with 19.
            if (f.precision() == 4 && (len == 19 || len == 10)) {
                *size = 8;
                return adCurrency;
            }
            return adNumeric;
        case 4:
            *size = 4;
            return adInteger;
        case 5:
            *size = 2;
            return adSmallInt;
        case -6:
            *size = 1;
            return adUnsignedTinyInt;
        case -5:
            *size = 8;
            return adBigInt;
        case -7:
            *size = 2;
            return adBoolean;
        case 6:
        case 8:
            *size = 8;
            return adDouble;
        case 7:
            *size = 4;
            return adSingle;
        case 9:
        case 91:
            *size = 6;
            return adDBDate;
        case 10:
        case 92:
            *size = 6;
            return adDBTime;
        case 11:
        case 93:
            *size = 16;
            return adDBTimeStamp;
        case -2:
            *size = len;
            return adBinary;
        case -3:
            *size = len;
            return adVarBinary;
        case -4:
            *size = 2147483647;
            return adLongVarBinary;
        case -11:
            *size = 16;
            return adGUID;
        default:
            break;
    }
    // An unknown type code falls back to the Qt value type the driver reports. Anything still
    // unknown becomes varchar, with 255 when the length is unknown.
    switch (f.metaType().id()) {
        case QMetaType::Int:
            *size = 4;
            return adInteger;
        case QMetaType::LongLong:
            *size = 8;
            return adBigInt;
        case QMetaType::Double:
            *size = 8;
            return adDouble;
        case QMetaType::Bool:
            *size = 2;
            return adBoolean;
        case QMetaType::QDateTime:
            *size = 16;
            return adDBTimeStamp;
        case QMetaType::QDate:
            *size = 6;
            return adDBDate;
        case QMetaType::QByteArray:
            *size = len > 0 ? len : 2147483647;
            return adVarBinary;
        default:
            *size = len > 0 ? len : 255;
            return adVarChar;
    }
}

}  // namespace

// The engine's date text: yyyy-mm-dd, then optionally " hh:mm" (or "Thh:mm"), ":ss" and ".f" with
// one to three digits of milliseconds (further digits ignored); blanks around it are allowed.
// Read by hand: every text value of a column without a declared type goes through here.
QDateTime ParseIsoDateTime(const QString& text)
{
    // Blanks around the text are trimmed first. The number helper needs exactly `count` digits
    // inside the text, so "2-1" fails where two digits are expected.
    const QString s = text.trimmed();
    const auto number = [&s](qsizetype from, qsizetype count, int& value) {
        if (from + count > s.size()) return false;
        value = 0;
        for (qsizetype i = from; i < from + count; ++i) {
            const char16_t c = s.at(i).unicode();
            if (c < u'0' || c > u'9') return false;
            value = value * 10 + (c - u'0');
        }
        return true;
    };
    const auto at = [&s](qsizetype i, char16_t c) { return i < s.size() && s.at(i).unicode() == c; };
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
    // The first ten characters must be "dddd-dd-dd". Anything shorter or different gives an
    // invalid QDateTime.
    if (!number(0, 4, year) || !at(4, u'-') || !number(5, 2, month) || !at(7, u'-') || !number(8, 2, day))
        return QDateTime();
    qsizetype i = 10;
    // A time needs " " or "T" followed by "hh:mm". Text after the date that does not fit rejects
    // the whole value.
    if (i < s.size()) {
        if (!(at(i, u' ') || at(i, u'T')) || !number(i + 1, 2, hour) || !at(i + 3, u':') ||
            !number(i + 4, 2, minute))
            return QDateTime();
        i += 6;
    }
    if (i < s.size()) {
        if (!at(i, u':') || !number(i + 1, 2, second)) return QDateTime();
        i += 3;
    }
    if (i < s.size()) {
        // ".5" gives 500 ms and ".1234" gives 123 ms. A trailing zone such as "Z" is not a ".", so
        // it makes the value invalid.
        if (!at(i, u'.')) return QDateTime();
        int digits = 0;
        for (++i; i < s.size() && s.at(i).unicode() >= u'0' && s.at(i).unicode() <= u'9'; ++i) {
            if (digits < 3) ms = ms * 10 + (s.at(i).unicode() - u'0');
            ++digits;
        }
        if (digits == 0 || i != s.size()) return QDateTime();
        for (; digits < 3; ++digits) ms *= 10;
    }
    const QDate d(year, month, day);
    const QTime t(hour, minute, second, ms);
    // QDate and QTime reject out-of-range parts such as month 13 or hour 24, which the digit
    // checks alone let through.
    if (!d.isValid() || !t.isValid()) return QDateTime();
    return QDateTime(d, t);
}

Outcome RunSqlite(sqlite3* db, const QString& sql, const QVariantList& binds)
{
    Outcome out;
    if (!db) {
        out.ok = false;
        out.error = LostLinkError(QStringLiteral("the database is not open"));
        return out;
    }
    // utf8 must outlive the loop because tail, next and end all point into its buffer.
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = utf8.constData();
    const char* end = tail + utf8.size();
    int bound = 0;
    while (tail < end) {
        sqlite3_stmt* stmt = nullptr;
        const char* next = nullptr;
        // Only one statement is prepared at a time, and next marks where the following one starts,
        // so "INSERT ...; SELECT ..." runs both in order.
        int rc = sqlite3_prepare_v2(db, tail, int(end - tail), &stmt, &next);
        if (rc != SQLITE_OK) {
            out.ok = false;
            out.error = SqliteError(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)));
            sqlite3_finalize(stmt);
            return out;
        }
        tail = next;
        // The rest of the text held no statement, but tail has already moved past it.
        if (!stmt)  // blanks or a comment
            continue;
        const int params = sqlite3_bind_parameter_count(stmt);
        for (int p = 1; p <= params; ++p)
            BindSqlite(stmt, p, bound < binds.size() ? binds.at(bound++) : QVariant());
        const int ncols = sqlite3_column_count(stmt);
        RowSet rs;
        std::vector<bool> declared;
        for (int i = 0; i < ncols; ++i) {
            Column c;
            c.name = QString::fromUtf8(sqlite3_column_name(stmt, i));
            const char* decl = sqlite3_column_decltype(stmt, i);
            if (decl && *decl) {
                c.declared = QString::fromUtf8(decl);
                // Expressions have no declared type, so their columns stay undeclared and are
                // inferred from their values later.
                c.type = AdoTypeFromDeclared(c.declared, &c.definedSize);
            }
            declared.push_back(decl && *decl);
            rs.columns.push_back(std::move(c));
        }
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            QVariantList row;
            row.reserve(ncols);
            for (int i = 0; i < ncols; ++i) row.append(SqliteCell(stmt, i));
            rs.rows.push_back(std::move(row));
        }
        // A step error stops the loop. Statements before it have already run, and their effects
        // stay in the database.
        if (rc != SQLITE_DONE) {
            out.ok = false;
            out.error = SqliteError(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)));
            sqlite3_finalize(stmt);
            return out;
        }
        // Each row-returning statement replaces out.rows, so the last one is what the caller sees.
        if (ncols > 0) {
            Finish(rs, declared);
            out.rows = std::move(rs);
        } else if (!sqlite3_stmt_readonly(stmt)) {
            // Changes are summed over the writing statements, with a negative starting count
            // treated as zero. Read-only statements without columns leave the count and last id
            // alone.
            out.affected = std::max<qint64>(out.affected, 0) + sqlite3_changes64(db);
            out.lastInsertId = sqlite3_last_insert_rowid(db);
        }
        sqlite3_finalize(stmt);
    }
    return out;
}

Outcome RunQt(QSqlDatabase& db, const QString& sql, const QVariantList& binds, Provider provider)
{
    Outcome out;
    if (!db.isOpen()) {
        out.ok = false;
        out.error = LostLinkError(QStringLiteral("the database is not open"));
        return out;
    }
    QSqlQuery q(db);
    // Forward-only lets the driver stream rows, which is enough because every row is copied out in
    // a single pass.
    q.setForwardOnly(true);
    bool ok;
    // Without binds the text runs directly. With binds it is prepared and the values are added by
    // position.
    if (binds.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        if (ok) {
            for (const QVariant& v : binds) q.addBindValue(v);
            ok = q.exec();
        }
    }
    if (!ok) {
        out.ok = false;
        out.error = QtSqlError(q.lastError(), provider);
        return out;
    }
    // The do-while visits every result the driver returns, so a batch that mixes updates and
    // selects is read completely.
    do {
        if (q.isSelect()) {
            const QSqlRecord rec = q.record();
            RowSet rs;
            std::vector<bool> declared;
            for (int i = 0; i < rec.count(); ++i) {
                Column c;
                c.name = rec.fieldName(i);
                c.type = AdoTypeFromOdbc(rec.field(i), &c.definedSize);
                rs.columns.push_back(std::move(c));
                // Every column counts as declared, so no types are inferred from values. Finish
                // only converts cells to the ODBC-derived type.
                declared.push_back(true);
            }
            while (q.next()) {
                QVariantList row;
                row.reserve(rec.count());
                for (int i = 0; i < rec.count(); ++i) {
                    if (q.isNull(i)) {
                        row.append(QVariant());
                    } else {
                        QVariant v = q.value(i);
                        // A non-null cell holding a null QString becomes an empty text, keeping
                        // empty text apart from Null as SqliteCell does.
                        if (v.typeId() == QMetaType::QString && v.toString().isNull())
                            v = QVariant(QString(QLatin1String("")));
                        row.append(v);
                    }
                }
                rs.rows.push_back(std::move(row));
            }
            // Errors raised while fetching show up only after next() returns false, so they are
            // checked here.
            if (q.lastError().isValid()) {
                out.ok = false;
                out.error = QtSqlError(q.lastError(), provider);
                return out;
            }
            Finish(rs, declared);
            out.rows = std::move(rs);
        } else {
            const int n = q.numRowsAffected();
            // A negative count means the driver does not know it, and such a count is not added.
            if (n >= 0) out.affected = std::max<qint64>(out.affected, 0) + n;
            // Qt's ODBC driver knows how to ask SQL Server alone (and complains for the others).
            if (provider == Provider::SqlServer && db.driver()->hasFeature(QSqlDriver::LastInsertId)) {
                const QVariant id = q.lastInsertId();
                if (id.isValid()) out.lastInsertId = id.toLongLong();
            }
        }
    } while (q.nextResult());
    return out;
}

RowSet RowSetFromProcedure(const sqlite_ext::ProcedureResult& result)
{
    RowSet rs;
    std::vector<bool> declared;
    for (const QString& name : result.columns) {
        Column c;
        c.name = name;
        rs.columns.push_back(c);
        declared.push_back(false);
    }
    for (const QVariantList& row : result.rows) {
        QVariantList r;
        for (int i = 0; i < int(rs.columns.size()); ++i) {
            // Short rows are padded with Null and extra cells are dropped, so each row matches the
            // column count that Finish relies on.
            QVariant v = i < row.size() ? row.at(i) : QVariant();
            if (v.isValid() && v.isNull()) v = QVariant();
            // Int is widened to LongLong, the form SqliteCell gives, and InferColumn treats both
            // as integers.
            if (v.typeId() == QMetaType::Int) v = QVariant(v.toLongLong());
            r.append(v);
        }
        rs.rows.push_back(std::move(r));
    }
    // Procedures may give dates as QDateTime already; the inference then sees a non-text value.
    for (int i = 0; i < int(rs.columns.size()); ++i) {
        bool allDates = true, any = false;
        for (const auto& row : rs.rows) {
            const QVariant& v = row.at(i);
            if (!v.isValid()) continue;
            any = true;
            allDates = allDates && (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate);
        }
        // A column whose non-Null values are all QDateTime or QDate is typed adDBTimeStamp and
        // marked declared, so Finish skips inference. Converted then leaves those cells as they
        // are, because they are not texts.
        if (any && allDates) {
            rs.columns[std::size_t(i)].type = adDBTimeStamp;
            rs.columns[std::size_t(i)].definedSize = 16;
            declared[std::size_t(i)] = true;
        }
    }
    Finish(rs, declared);
    return rs;
}

}  // namespace detail
}  // namespace ado
