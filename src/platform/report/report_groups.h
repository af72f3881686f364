#pragma once
// The groups of a report's rows: the field each level groups by (its own, or the field a formula
// the program passes names), the levels that print, and how two values of a group field compare.

#include <cstddef>
#include <map>
#include <vector>

#include <QString>
#include <QVariant>

#include "platform/report/formula.h"
#include "platform/report/report_template.h"

namespace report {

// The field of a level. A level on a formula takes the field the formula holds, which must be
// exactly one {TABLA.CAMPO}: it is read as a reference, never evaluated, and the query checks it
// against the report's tables. A missing formula or an empty text leaves *field empty (the level
// is left out); anything else is false with *error.
bool GroupField(const GroupDef& level, const std::map<QString, ExprPtr>& formulas, OrderDef* field,
                QString* error);

// How two values of a group field order: dates by their day, numbers as numbers, anything else by
// its text without regard to case or outer blanks; a null first.
int CompareGroupValues(const QVariant& a, const QVariant& b);

// The levels that print, as indexes into `levels` (each with its column in the rows): those with a
// band, less a level whose column a level inside it groups by too (the inner level is the group,
// printed with its own bands or none).
std::vector<std::size_t> PrintingLevels(const std::vector<const GroupDef*>& levels,
                                        const std::vector<int>& columns);

// The query sorts a date with its time of day; a group holds the whole day. When a group column
// holds times of day, the rows are sorted again by the groups' values, keeping the query's order
// within a group, so the rows of one day keep together whatever their hour.
void KeepGroupsTogether(std::vector<std::vector<QVariant>>& rows, const std::vector<int>& columns);

}  // namespace report
