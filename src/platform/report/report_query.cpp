#include "platform/report/report_query.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace report {

namespace {

// Names of the tables and columns of one database, read once: the checks run for every print.
struct Catalogue {
    std::map<QString, QString> tables;                      // lower -> as stored
    std::map<QString, std::map<QString, QString>> columns;  // lower table -> lower col -> col
};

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

bool TableColumns(QSqlDatabase& db, const QString& table, QString* actual, std::map<QString, QString>* cols)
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
    }
    *cols = known;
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
    if (!TableColumns(db, t.source, &source_, &sourceColumns)) {
        *error = QStringLiteral("no existe la tabla o vista %1").arg(t.source);
        return false;
    }
    sourceAsWritten_ = t.source.trimmed();
    tables_.clear();
    tables_.push_back(SqlTable{source_, QStringLiteral("t0"), sourceColumns});

    SqlContext sc;
    sc.table = source_;
    sc.alias = QStringLiteral("t0");
    sc.columns = sourceColumns;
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
        if (!TableColumns(db, j.table, &actual, &table.columns)) {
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
