// The connection's schema catalogue (ADO's OpenSchema): the tables and views of the database,
// and the columns of one table or of all, with their ADO type codes and widths.

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>

#include "platform/ado/ado.h"
#include "platform/ado/ado_errors.h"
#include "platform/ado/ado_recordset_impl.h"

namespace ado {

namespace {

// True for the seven ADO text type codes; only columns of these types get a
// CHARACTER_MAXIMUM_LENGTH, and every other column gets a null there.
bool IsText(int type)
{
    return type == adChar || type == adVarChar || type == adLongVarChar || type == adWChar ||
           type == adVarWChar || type == adLongVarWChar || type == adBSTR;
}

// Describes a result column as wide variable text of the given width, which is 128 unless given.
detail::Column TextColumn(const char* name, int size = 128)
{
    detail::Column c;
    c.name = QString::fromLatin1(name);
    c.type = adVarWChar;
    c.definedSize = size;
    return c;
}

// Width is 2 for adUnsignedSmallInt and 4 for every other code passed here, adBoolean included.
detail::Column NumberColumn(const char* name, int type)
{
    detail::Column c;
    c.name = QString::fromLatin1(name);
    c.type = type;
    c.definedSize = type == adUnsignedSmallInt ? 2 : 4;
    return c;
}

// Entry i of the criteria as trimmed text, or an empty string when it is absent, invalid or null,
// which callers read as no restriction: with {Empty, Empty, " Clientes "}, entry 2 gives
// "Clientes" and entry 3 gives "".
QString Criterion(const QVariantList& criteria, int i)
{
    if (i >= criteria.size()) return QString();
    const QVariant& v = criteria.at(i);
    return v.isValid() && !v.isNull() ? v.toString().trimmed() : QString();
}

}  // namespace

std::unique_ptr<Recordset> Connection::OpenSchema(int schema, const QVariantList& criteria)
{
    // Clearing first means a call that returns rows carries no error left over from an earlier
    // call.
    LastError = vb::VbError();
    Errors.Clear();
    if (!detail::Runner::Usable(*this, kErrObjectClosed, QStringLiteral("ADODB.Connection"))) return nullptr;
    // Only the tables and columns schemas are answered; any other gives kErrNotAllowedInState and
    // nullptr before anything runs.
    if (schema != adSchemaTables && schema != adSchemaColumns) {
        LastError = detail::AdoError(kErrNotAllowedInState, QStringLiteral("ADODB.Connection"));
        return nullptr;
    }

    // Tables and views, with their kind.
    std::vector<std::pair<QString, QString>> tables;
    // SQLite lists tables and views itself, ordered by name, with the kind in upper case; the
    // escaped underscore is literal, so only names starting with "sqlite_" are left out.
    if (provider_ == Provider::Sqlite) {
        const auto b = detail::Runner::RunNative(
            *this,
            QStringLiteral("SELECT name, upper(type) FROM sqlite_master WHERE type IN ('table','view') "
                           "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
        if (!b.ok()) {
            detail::Runner::Fail(*this, b.errors);
            return nullptr;
        }
        for (const auto& row : b.rows->rows)
            tables.emplace_back(row.value(0).toString(), row.value(1).toString());
    } else {
        // Other drivers give two lists, tables first and then views, each kind taken from the list
        // it came from.
        for (const QString& t : db_.tables(QSql::Tables)) tables.emplace_back(t, QStringLiteral("TABLE"));
        for (const QString& t : db_.tables(QSql::Views)) tables.emplace_back(t, QStringLiteral("VIEW"));
    }

    // Criteria follow the restriction order: 0 catalogue, 2 table name, 3 table type or column
    // name; entry 1 is not read.
    const QString catalog = Criterion(criteria, 0);
    const QString tableWanted = Criterion(criteria, 2);
    detail::RowSet rs;
    // The catalogue criterion is not applied to the tables schema, and TABLE_SCHEMA is always
    // "dbo".
    if (schema == adSchemaTables) {
        rs.columns = {TextColumn("TABLE_CATALOG"), TextColumn("TABLE_SCHEMA"), TextColumn("TABLE_NAME"),
                      TextColumn("TABLE_TYPE", 32)};
        const QString typeWanted = Criterion(criteria, 3);
        for (const auto& [name, type] : tables) {
            // Both filters are whole, case-insensitive matches: criteria (Empty, Empty, Empty,
            // "view") keep only rows whose kind is VIEW.
            if (!tableWanted.isEmpty() && name.compare(tableWanted, Qt::CaseInsensitive) != 0) continue;
            if (!typeWanted.isEmpty() && type.compare(typeWanted, Qt::CaseInsensitive) != 0) continue;
            rs.rows.push_back(
                {QVariant(database_), QVariant(QStringLiteral("dbo")), QVariant(name), QVariant(type)});
        }
    } else {
        rs.columns = {TextColumn("TABLE_CATALOG"),
                      TextColumn("TABLE_SCHEMA"),
                      TextColumn("TABLE_NAME"),
                      TextColumn("COLUMN_NAME"),
                      NumberColumn("ORDINAL_POSITION", adUnsignedInt),
                      NumberColumn("IS_NULLABLE", adBoolean),
                      NumberColumn("DATA_TYPE", adUnsignedSmallInt),
                      NumberColumn("CHARACTER_MAXIMUM_LENGTH", adUnsignedInt)};
        const QString columnWanted = Criterion(criteria, 3);
        // A catalogue other than the connection's database holds nothing visible here.
        // (An ODBC text may name the database by its file: its base name is its name too.)
        const bool otherCatalog =
            !catalog.isEmpty() && !database_.isEmpty() &&
            catalog.compare(database_, Qt::CaseInsensitive) != 0 &&
            catalog.compare(QFileInfo(database_).completeBaseName(), Qt::CaseInsensitive) != 0;
        for (const auto& entry : tables) {
            const QString& name = entry.first;
            // A foreign catalogue yields a recordset with the columns but no rows, not an error:
            // with database_ "/data/saldos.db", catalogue "saldos" matches the base name, while
            // "otra" gives nothing.
            if (otherCatalog) break;
            if (!tableWanted.isEmpty() && name.compare(tableWanted, Qt::CaseInsensitive) != 0) continue;
            struct Col {
                QString name;
                int type;
                int size;
                bool nullable;
            };
            std::vector<Col> cols;
            if (provider_ == Provider::Sqlite) {
                const auto b = detail::Runner::RunNative(
                    *this,
                    QStringLiteral("SELECT name, type, \"notnull\" FROM pragma_table_info(?) ORDER BY cid"),
                    {name});
                if (!b.ok()) {
                    detail::Runner::Fail(*this, b.errors);
                    return nullptr;
                }
                for (const auto& row : b.rows->rows) {
                    int size = 0;
                    const int type = AdoTypeFromDeclared(row.value(1).toString(), &size);
                    cols.push_back({row.value(0).toString(), type, size, row.value(2).toLongLong() == 0});
                }
            } else {
                const QSqlRecord rec = db_.record(name);
                // The type codes come the same way as for the rows of a query: one empty query
                // of the table answers for all its columns.
                const auto b = detail::Runner::RunNative(*this, QLatin1String("SELECT * FROM ") +
                                                                    detail::Runner::QuoteName(*this, name) +
                                                                    QLatin1String(" WHERE 1 = 0"));
                // A field not found among the query's columns, or any field when that query
                // failed, stays adVariant with width 0 instead of failing the whole call.
                for (int i = 0; i < rec.count(); ++i) {
                    int type = adVariant, size = 0;
                    if (b.ok() && b.rows) {
                        for (const detail::Column& column : b.rows->columns) {
                            if (column.name.compare(rec.fieldName(i), Qt::CaseInsensitive) != 0) continue;
                            type = column.type;
                            size = column.definedSize;
                            break;
                        }
                    }
                    cols.push_back(
                        {rec.fieldName(i), type, size, rec.field(i).requiredStatus() != QSqlField::Required});
                }
            }
            // The ordinal is counted before the column filter, so a filtered column keeps its
            // place in the table: asking for the third column gives ORDINAL_POSITION 3.
            int ordinal = 0;
            for (const Col& c : cols) {
                ++ordinal;
                if (!columnWanted.isEmpty() && c.name.compare(columnWanted, Qt::CaseInsensitive) != 0)
                    continue;
                rs.rows.push_back({QVariant(database_), QVariant(QStringLiteral("dbo")), QVariant(name),
                                   QVariant(c.name), QVariant(qlonglong(ordinal)), QVariant(c.nullable),
                                   QVariant(qlonglong(c.type)),
                                   IsText(c.type) ? QVariant(qlonglong(c.size)) : QVariant()});
            }
        }
    }
    // The connection is set before Load, which takes the row set by move.
    auto result = std::make_unique<Recordset>();
    result->connection_ = this;
    result->d_->Load(result.get(), std::move(rs));
    return result;
}

}  // namespace ado
