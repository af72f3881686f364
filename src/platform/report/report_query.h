#pragma once
// The one query a report reads: its source table with the tables it joins, restricted by the
// selection formula and sorted by the caller's and the report's sort fields. Every table and
// column a report names is checked against the database before it reaches SQL, and every
// constant of a formula is bound.

#include <functional>
#include <map>
#include <set>
#include <vector>

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include "platform/report/formula.h"
#include "platform/report/report_template.h"

namespace report {

// The table's name as the database has it and its columns (lower-case name -> name), and, when
// asked, the lower-case names of the columns that hold numbers; false when there is no such
// table. The names are read once per database.
bool TableColumns(QSqlDatabase& db, const QString& table, QString* actual, std::map<QString, QString>* cols,
                  std::set<QString>* numeric = nullptr);

struct QueryRequest {
    ExprPtr selection;
    std::vector<OrderDef> groups;  // the fields of the report's groups, sorted on first
    std::vector<OrderDef> order;   // the caller's sort fields, before the report's own
    std::map<QString, ExprPtr> formulas;
    // A subreport's link: fields of the main report's row answered as values.
    std::function<bool(const QString& table, const QString& field, QVariant* value)> outer;
};

class ReportQuery {
public:
    // Runs the report's query; false with *error when a name is unknown or the database refuses.
    bool run(const Template& t, QSqlDatabase& db, const QueryRequest& request, QString* error);

    // Column of {table.field} in the rows, -1 when the query has no such column. The source
    // answers to its name as the report writes it and as the database has it.
    int column(const QString& table, const QString& field) const;
    // Column of a sort, group or kind field (its table empty: the source).
    int column(const OrderDef& f) const { return column(f.table.isEmpty() ? source_ : f.table, f.field); }
    int columnCount() const { return int(names_.size()); }
    bool isSource(const QString& table) const;

    QString source() const { return source_; }
    std::vector<std::vector<QVariant>>& rows() { return rows_; }

private:
    bool resolve(const QString& table, const QString& field, QString* sql, QString* error) const;

    QString source_;  // as the database has it
    QString sourceAsWritten_;
    std::vector<SqlTable> tables_;  // the source first, then the joins
    std::vector<QString> names_;    // "table\nfield" in lower case, per column of the rows
    QHash<QString, int> index_;
    std::vector<std::vector<QVariant>> rows_;
};

}  // namespace report
