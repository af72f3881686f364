#pragma once
// Fills a template with the rows of its source table (and the tables it joins) and lays them out
// on pages. The rows come from the program's open connection (see report_query.h); bands are
// chosen by row kind, pictures may come from fields, and subreports print their own rows in the
// place the report gives them.

#include <functional>
#include <vector>

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "platform/report/report_document.h"
#include "platform/report/report_template.h"

namespace report {

struct RenderRequest {
    QString selection;            // the selection formula; empty: every row of the source
    QStringList formulas;         // "Nombre = valor" assignments that replace the template's formulas
    std::vector<OrderDef> order;  // the caller's sort fields, before the report's own
    QStringList subreports;       // the subreports the caller asks for; the others print nothing
    // Reads a subreport's template by its name (beside the report); false with *error.
    std::function<bool(const QString& name, Template* out, QString* error)> loadSubreport;
};

// False with *error when a formula cannot be read, a name is unknown or the query fails.
bool RenderReport(const Template& t, QSqlDatabase& db, const RenderRequest& request, Document* out,
                  QString* error);

}  // namespace report
