/*
 * Holds the rules for grouping a report's rows: which field a level groups by, how two group
 * values compare, which levels print, and re-sorting rows whose group column carries a time of
 * day. DateLike and HasTime recognise dates held as date values or as ISO-style strings.
 * CompareGroupValues uses them to compare dates by day only, so one group holds a whole day. The
 * layout calls GroupField before its query, then PrintingLevels and KeepGroupsTogether on the
 * query's rows.
 */
#include "platform/report/report_groups.h"

#include <algorithm>

#include <QDate>
#include <QDateTime>

#include "platform/report/report_values.h"
#include "platform/runtime/vb_runtime.h"

namespace report {

namespace {

bool DateLike(const QVariant& v)
{
    // A string counts as a date only when it is at least ten characters long, has dashes at
    // positions 4 and 7, and IsoDate reads a valid date from it.
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) return true;
    if (v.typeId() != QMetaType::QString) return false;
    const QString t = v.toString().trimmed();
    return t.size() >= 10 && t[4] == u'-' && t[7] == u'-' && IsoDate(v).isValid();
}

// A date with a time of day other than midnight.
bool HasTime(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().time() != QTime(0, 0);
    if (v.typeId() != QMetaType::QString || !DateLike(v)) return false;
    // Everything from position 11 on is the time. Any nonzero digit there means a time other than
    // midnight, so "12:30" counts and "00:00:00.000" does not.
    const QString hora = v.toString().trimmed().mid(11);  // "hh:mm[:ss[.fff]]"
    return std::any_of(hora.begin(), hora.end(), [](QChar c) { return c.isDigit() && c != u'0'; });
}

}  // namespace

bool GroupField(const GroupDef& level, const std::map<QString, ExprPtr>& formulas, OrderDef* field,
                QString* error)
{
    *field = level.field;
    // A level with no formula keeps its own field unchanged.
    if (level.formula.isEmpty()) return true;
    *field = OrderDef{};
    const auto it = formulas.find(level.formula);
    const ExprPtr e = it == formulas.end() ? nullptr : it->second;
    // A formula the program did not pass, or one holding only blank text, empties the field, and
    // the caller leaves that level out.
    if (!e || (e->kind == Expr::Kind::Text && e->value.toString().trimmed().isEmpty())) return true;
    if (e->kind != Expr::Kind::Field || e->table.trimmed().isEmpty()) {
        *error =
            QStringLiteral("Grupo: la formula @%1 debe nombrar un campo {TABLA.CAMPO}").arg(level.formula);
        return false;
    }
    *field = OrderDef{e->table.trimmed(), e->name.trimmed(), false};
    return true;
}

int CompareGroupValues(const QVariant& a, const QVariant& b)
{
    // Nulls sort first: null against a value gives -1, a value against null gives 1, and two nulls
    // give 0.
    if (a.isNull() || b.isNull()) return int(b.isNull()) - int(a.isNull());
    if (DateLike(a) && DateLike(b)) {
        const QDate da = IsoDate(a), db = IsoDate(b);
        return da < db ? -1 : (db < da ? 1 : 0);
    }
    if (vb::IsNumberType(a) && vb::IsNumberType(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    return a.toString().trimmed().compare(b.toString().trimmed(), Qt::CaseInsensitive);
}

std::vector<std::size_t> PrintingLevels(const std::vector<const GroupDef*>& levels,
                                        const std::vector<int>& columns)
{
    std::vector<std::size_t> kept;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        bool inner = false;
        // A level is dropped when any later (inner) level shares its column. Example: with columns
        // {2, 2}, level 0 is never kept and level 1 is kept if it has a band.
        for (std::size_t j = i + 1; j < levels.size(); ++j) inner = inner || columns[j] == columns[i];
        if ((levels[i]->header.present || levels[i]->footer.present) && !inner) kept.push_back(i);
    }
    return kept;
}

void KeepGroupsTogether(std::vector<std::vector<QVariant>>& rows, const std::vector<int>& columns)
{
    const bool times = std::any_of(columns.begin(), columns.end(), [&rows](int column) {
        return std::any_of(rows.begin(), rows.end(),
                           [column](const auto& row) { return HasTime(row[std::size_t(column)]); });
    });
    // Without times of day the query's order already keeps each group together; stable_sort keeps
    // that order within a group.
    if (!times) return;
    std::stable_sort(rows.begin(), rows.end(), [&columns](const auto& a, const auto& b) {
        for (int column : columns)
            if (const int c = CompareGroupValues(a[std::size_t(column)], b[std::size_t(column)]); c != 0)
                return c < 0;
        return false;
    });
}

}  // namespace report
