#pragma once
// Fills a template with the rows of its source table and lays them out on pages. The rows come
// from the program's open connection; the selection formula becomes a WHERE text with bound
// values, and every table and column a template or formula names is checked against the
// database before it reaches SQL.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "platform/report/report_document.h"
#include "platform/report/report_template.h"

namespace report {

struct RenderRequest {
    QString selection;     // the selection formula; empty: every row of the source
    QStringList formulas;  // "Nombre = valor" assignments that replace the template's formulas
};

// False with *error when a formula cannot be read, a name is unknown or the query fails.
bool RenderReport(const Template& t, QSqlDatabase& db, const RenderRequest& request, Document* out,
                  QString* error);

}  // namespace report
