/*
 * Reads date texts into QDateTime and writes them back as ISO text. ParseDateText tries ISO
 * yyyy-mm-dd, then dd/mm/yyyy, then, only with DateForms::WithCompact, yyyymmdd; each may carry a
 * time with an optional fraction. The first pattern that matches decides the result.
 */
#include "platform/sql_dates.h"

#include <QRegularExpression>

namespace sqlite_dialect::detail {

namespace {

QDateTime make(int y, int mo, int d, int h, int mi, int s, int ms)
{
    const QDate date(y, mo, d);
    const QTime time(h, mi, s, ms);
    // An impossible date or time such as 31/02/2024 gives an invalid QDateTime rather than a
    // rolled-over one.
    if (!date.isValid() || !time.isValid()) return {};
    return QDateTime(date, time);
}

int num(const QRegularExpressionMatch& m, int group)
{
    // An absent optional group counts as 0, so a date without a time falls at midnight.
    return m.captured(group).isEmpty() ? 0 : m.captured(group).toInt();
}

int millis(const QString& fraction)
{
    if (fraction.isEmpty()) return 0;
    // The fraction is padded, then cut to milliseconds: ".5" gives 500, ".1234567" gives 123.
    return QString(fraction + QLatin1String("00")).left(3).toInt();
}

}  // namespace

QDateTime ParseDateText(const QString& text, DateForms forms)
{
    const QString s = text.trimmed();
    static const QRegularExpression iso(QStringLiteral(
        R"(^(\d{4})-(\d{1,2})-(\d{1,2})(?:[ T](\d{1,2}):(\d{2})(?::(\d{2})(?:\.(\d{1,7}))?)?)?$)"));
    static const QRegularExpression dmy(QStringLiteral(
        R"(^(\d{1,2})/(\d{1,2})/(\d{4})(?: +(\d{1,2}):(\d{2})(?::(\d{2})(?:\.(\d{1,7}))?)?)?$)"));
    static const QRegularExpression compact(
        QStringLiteral(R"(^(\d{4})(\d{2})(\d{2})(?: +(\d{1,2}):(\d{2})(?::(\d{2})(?:\.(\d{1,7}))?)?)?$)"));
    QRegularExpressionMatch m = iso.match(s);
    if (m.hasMatch())
        return make(num(m, 1), num(m, 2), num(m, 3), num(m, 4), num(m, 5), num(m, 6), millis(m.captured(7)));
    m = dmy.match(s);
    if (m.hasMatch())
        return make(num(m, 3), num(m, 2), num(m, 1), num(m, 4), num(m, 5), num(m, 6), millis(m.captured(7)));
    if (forms == DateForms::WithCompact) {
        m = compact.match(s);
        if (m.hasMatch())
            return make(num(m, 1), num(m, 2), num(m, 3), num(m, 4), num(m, 5), num(m, 6),
                        millis(m.captured(7)));
    }
    return {};
}

QString IsoDateText(const QDateTime& dt)
{
    // Milliseconds are not written.
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}  // namespace sqlite_dialect::detail
