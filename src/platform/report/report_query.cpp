#include "platform/report/report_query.h"

#include <set>

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace report {

namespace {

// Names of the tables and columns of one database, read once: the checks run for every print.
struct Catalogue {
    std::map<QString, QString> tables;                      // lower -> as stored
    std::map<QString, std::map<QString, QString>> columns;  // lower table -> lower col -> col
    std::map<QString, std::set<QString>> numeric;           // lower table -> lower number cols
};

// Whether a column declared so holds numbers. SQLite keeps what its declared type's affinity
// says (INTEGER, REAL, NUMERIC: "INT", "BIT", "MONEY", "DECIMAL"...); a text or an undeclared
// column (a view's computed column) may hold texts.
bool SqliteNumberType(const QString& declared)
{
    const QString t = declared.toUpper();
    if (t.isEmpty() || t.contains(u"CHAR") || t.contains(u"CLOB") || t.contains(u"TEXT") ||
        t.contains(u"BLOB"))
        return false;
    return true;
}

bool NumberType(QMetaType type)
{
    switch (type.id()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Float:
        case QMetaType::Double:
            return true;
        default:
            return false;
    }
}

// The number columns of a table the catalogue knows (its name as the database has it).
std::set<QString> NumberColumns(QSqlDatabase& db, const QString& table, const QSqlRecord& rec)
{
    std::set<QString> numeric;
    if (db.driverName() == u"QSQLITE") {
        // Qt reads few declared types as numbers ("BIT", "MONEY" and "DATETIME" come as texts).
        QSqlQuery q(db);
        QString name = table;
        if (q.exec(QStringLiteral("PRAGMA table_info(\"") + name.replace(u'"', QStringLiteral("\"\"")) +
                   QStringLiteral("\")"))) {
            while (q.next())
                if (SqliteNumberType(q.value(2).toString())) numeric.insert(q.value(1).toString().toLower());
            return numeric;
        }
    }
    for (int i = 0; i < rec.count(); ++i)
        if (NumberType(rec.field(i).metaType())) numeric.insert(rec.fieldName(i).toLower());
    return numeric;
}

Catalogue& CatalogueOf(QSqlDatabase& db)
{
    static QHash<QString, Catalogue> cache;
    const QString key = db.connectionName() + u'\n' + db.databaseName();
    auto it = cache.find(key);
    if (it == cache.end()) {
        Catalogue c;
        for (const QString& name : db.tables(QSql::AllTables)) c.tables[name.toLower()] = name;
        it = cache.insert(key, c);
    }
    return *it;
}

QString Quote(const QString& name)
{
    return u'[' + name + u']';
}

QString Key(const QString& table, const QString& field)
{
    return table.trimmed().toLower() + u'\n' + field.trimmed().toLower();
}

}  // namespace

bool TableColumns(QSqlDatabase& db, const QString& table, QString* actual, std::map<QString, QString>* cols,
                  std::set<QString>* numeric)
{
    Catalogue& c = CatalogueOf(db);
    auto t = c.tables.find(table.trimmed().toLower());
    if (t == c.tables.end()) {
        // A table made after the first look: read the list again once.
        c.tables.clear();
        for (const QString& name : db.tables(QSql::AllTables)) c.tables[name.toLower()] = name;
        t = c.tables.find(table.trimmed().toLower());
        if (t == c.tables.end()) return false;
    }
    *actual = t->second;
    auto& known = c.columns[t->first];
    if (known.empty()) {
        const QSqlRecord rec = db.record(t->second);
        for (int i = 0; i < rec.count(); ++i) known[rec.fieldName(i).toLower()] = rec.fieldName(i);
        c.numeric[t->first] = NumberColumns(db, t->second, rec);
    }
    *cols = known;
    if (numeric) *numeric = c.numeric[t->first];
    return !known.empty();
}

bool ReportQuery::isSource(const QString& table) const
{
    return table.compare(source_, Qt::CaseInsensitive) == 0 ||
           table.compare(sourceAsWritten_, Qt::CaseInsensitive) == 0;
}

int ReportQuery::column(const QString& table, const QString& field) const
{
    return index_.value(Key(isSource(table) ? source_ : table, field), -1);
}

bool ReportQuery::resolve(const QString& table, const QString& field, QString* sql, QString* error) const
{
    const SqlTable* t = nullptr;
    for (const SqlTable& candidate : tables_)
        if (candidate.name.compare(isSource(table) ? source_ : table, Qt::CaseInsensitive) == 0)
            t = &candidate;
    if (!t) {
        *error = QStringLiteral("no hay una tabla %1 en el reporte").arg(table);
        return false;
    }
    auto it = t->columns.find(field.trimmed().toLower());
    if (it == t->columns.end()) {
        *error = QStringLiteral("%1 no tiene el campo %2").arg(t->name, field);
        return false;
    }
    *sql = t->alias + u'.' + Quote(it->second);
    return true;
}

bool ReportQuery::run(const Template& t, QSqlDatabase& db, const QueryRequest& request, QString* error)
{
    std::map<QString, QString> sourceColumns;
    std::set<QString> sourceNumeric;
    if (!TableColumns(db, t.source, &source_, &sourceColumns, &sourceNumeric)) {
        *error = QStringLiteral("no existe la tabla o vista %1").arg(t.source);
        return false;
    }
    sourceAsWritten_ = t.source.trimmed();
    tables_.clear();
    tables_.push_back(SqlTable{source_, QStringLiteral("t0"), sourceColumns, sourceNumeric});

    SqlContext sc;
    sc.table = source_;
    sc.alias = QStringLiteral("t0");
    sc.columns = sourceColumns;
    sc.numeric = sourceNumeric;
    sc.formulas = request.formulas;
    sc.sqliteDates = db.driverName() == u"QSQLITE";
    sc.outer = request.outer;

    // Each join sees the source and the joins before it; its constants are bound before the
    // selection's, in the order of the statement.
    QString from = Quote(source_) + QStringLiteral(" t0");
    QVariantList values;
    // The tables only the selection reads: joined in a subquery of their own (below).
    QString existe;
    QVariantList valoresExiste;
    for (std::size_t i = 0; i < t.joins.size(); ++i) {
        const JoinDef& j = t.joins[i];
        SqlTable table;
        table.name = j.alias;
        table.alias = QStringLiteral("t%1").arg(i + 1);
        QString actual;
        if (!TableColumns(db, j.table, &actual, &table.columns, &table.numeric)) {
            *error = QStringLiteral("[Union %1]: no existe la tabla o vista %2").arg(j.alias, j.table);
            return false;
        }
        sc.joins.push_back(table);
        const SqlFilter on = ToSql(j.link, sc);
        if (!on.ok() || on.where.isEmpty()) {
            *error = QStringLiteral("[Union %1]: %2")
                         .arg(j.alias, on.ok() ? QStringLiteral("falta el enlace") : on.error);
            return false;
        }
        const QString union_ = Quote(actual) + u' ' + table.alias + QStringLiteral(" ON ") + on.where;
        if (j.existe) {
            existe += QStringLiteral(" LEFT JOIN ") + union_;
            valoresExiste += on.values;
            continue;
        }
        from += (j.inner ? QStringLiteral(" INNER JOIN ") : QStringLiteral(" LEFT JOIN ")) + union_;
        values += on.values;
        tables_.push_back(table);
    }

    SqlFilter filter = ToSql(request.selection, sc);
    if (!filter.ok()) {
        *error = QStringLiteral("formula de seleccion: ") + filter.error;
        return false;
    }
    // A row of the source is chosen when some row of those tables (or none, when they have no
    // row for it) makes the selection hold: the selection moves into that subquery.
    if (!existe.isEmpty() && !filter.where.isEmpty()) {
        filter.where = QStringLiteral("EXISTS (SELECT 1 FROM (SELECT 1) tx") + existe +
                       QStringLiteral(" WHERE ") + filter.where + u')';
        values += valoresExiste;
    }
    values += filter.values;

    QStringList select;
    names_.clear();
    index_.clear();
    for (const SqlTable& table : tables_) {
        for (const auto& [lower, name] : table.columns) {
            index_.insert(Key(table.name, lower), int(names_.size()));
            names_.push_back(Key(table.name, lower));
            select << table.alias + u'.' + Quote(name);
        }
    }

    QStringList order;
    std::vector<OrderDef> sorts = request.groups;
    sorts.insert(sorts.end(), request.order.begin(), request.order.end());
    sorts.insert(sorts.end(), t.order.begin(), t.order.end());
    for (std::size_t i = 0; i < sorts.size(); ++i) {
        const OrderDef& o = sorts[i];
        QString sql;
        if (!resolve(o.table.isEmpty() ? source_ : o.table, o.field, &sql, error)) {
            *error =
                (i < request.groups.size() ? QStringLiteral("Grupo: ") : QStringLiteral("Orden: ")) + *error;
            return false;
        }
        order << sql + (o.descending ? QStringLiteral(" DESC") : QString());
    }

    QString statement = QStringLiteral("SELECT ") + select.join(u',') + QStringLiteral(" FROM ") + from;
    if (!filter.where.isEmpty()) statement += QStringLiteral(" WHERE ") + filter.where;
    if (!order.isEmpty()) statement += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(statement)) {
        *error = q.lastError().text();
        return false;
    }
    for (const QVariant& v : values) q.addBindValue(v);
    if (!q.exec()) {
        *error = q.lastError().text();
        return false;
    }
    const int n = int(names_.size());
    rows_.clear();
    while (q.next()) {
        std::vector<QVariant> row(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) row[std::size_t(i)] = q.value(i);
        rows_.push_back(std::move(row));
    }
    return true;
}

}  // namespace report
