// The SQL Server functions the statements call, on the embedded engine.

#include "platform/sqlite/sqlite_functions.h"

#include <array>
#include <cmath>

#include <QDateTime>
#include <QString>

#include "platform/sqlite/sql_dates.h"
#include "platform/sqlite/sqlite_api.h"

using sqlite_dialect::detail::DateForms;
using sqlite_dialect::detail::IsoDateText;
using sqlite_dialect::detail::ParseDateText;

namespace sqlite_ext::detail {

namespace {

// ---- helpers for the functions ---------------------------------------------------------------

QString text(sqlite3_value* v)
{
    // Reads the value's UTF-8 text together with its byte count, so a NULL value gives an empty
    // string and the text is not cut at an embedded NUL.
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

bool isNull(sqlite3_value* v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray b = s.toUtf8();
    // SQLITE_TRANSIENT makes the engine copy the bytes, because b is destroyed as soon as this
    // helper returns.
    sqlite3_result_text(ctx, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
}

QDateTime dateArg(sqlite3_value* v)
{
    // Parses with the WithCompact forms; text that cannot be read gives an invalid QDateTime,
    // which each caller turns into NULL.
    return ParseDateText(text(v), DateForms::WithCompact);
}

// Date units as SQL Server names them (long and short forms).
enum class Unit {
    Year,
    Quarter,
    Month,
    DayOfYear,
    Day,
    Week,
    WeekDay,
    Hour,
    Minute,
    Second,
    Millisecond,
    Bad
};

// The name is trimmed and lower-cased before matching, so ' YYYY ' is Year. Any name not listed
// gives Bad, and fnDatepart, fnDatediff and fnDateadd answer NULL for it.
Unit unitOf(const QString& name)
{
    const QString u = name.trimmed().toLower();
    if (u == QLatin1String("year") || u == QLatin1String("yy") || u == QLatin1String("yyyy"))
        return Unit::Year;
    if (u == QLatin1String("quarter") || u == QLatin1String("qq") || u == QLatin1String("q"))
        return Unit::Quarter;
    if (u == QLatin1String("month") || u == QLatin1String("mm") || u == QLatin1String("m"))
        return Unit::Month;
    // The single letter 'y' is day of year, not year; 'yy' and 'yyyy' are year.
    if (u == QLatin1String("dayofyear") || u == QLatin1String("dy") || u == QLatin1String("y"))
        return Unit::DayOfYear;
    if (u == QLatin1String("day") || u == QLatin1String("dd") || u == QLatin1String("d")) return Unit::Day;
    if (u == QLatin1String("week") || u == QLatin1String("wk") || u == QLatin1String("ww")) return Unit::Week;
    if (u == QLatin1String("weekday") || u == QLatin1String("dw")) return Unit::WeekDay;
    if (u == QLatin1String("hour") || u == QLatin1String("hh")) return Unit::Hour;
    if (u == QLatin1String("minute") || u == QLatin1String("mi") || u == QLatin1String("n"))
        return Unit::Minute;
    if (u == QLatin1String("second") || u == QLatin1String("ss") || u == QLatin1String("s"))
        return Unit::Second;
    if (u == QLatin1String("millisecond") || u == QLatin1String("ms")) return Unit::Millisecond;
    return Unit::Bad;
}

qint64 dayNumber(const QDateTime& d)
{
    // A Julian day is a plain count of days, so the difference of two gives the calendar days
    // between them whatever their times of day.
    return d.date().toJulianDay();
}

// ---- the functions ---------------------------------------------------------------------------

void fnGetdate(sqlite3_context* ctx, int, sqlite3_value**)
{
    // Local time, not UTC. The function is registered as non-deterministic so the engine does not
    // reuse one result for every call.
    resultText(ctx, IsoDateText(QDateTime::currentDateTime()));
}

void fnLen(sqlite3_context* ctx, int, sqlite3_value** v)
{
    if (isNull(v[0])) return sqlite3_result_null(ctx);
    QString s = text(v[0]);
    // Trailing blanks are not counted but leading ones are: 'ab  ' gives 2, '  ab' gives 4 and '
    // ' gives 0. The count is of UTF-16 units.
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' ')) --n;
    sqlite3_result_int64(ctx, n);
}

void fnCharindex(sqlite3_context* ctx, int argc, sqlite3_value** v)
{
    if (isNull(v[0]) || isNull(v[1])) return sqlite3_result_null(ctx);
    // The start argument is 1-based and values below 1 are treated as 1. For example, a start of 3
    // searches from index 2, and a start of 0 or -5 searches from index 0.
    qsizetype from = argc > 2 && !isNull(v[2]) ? std::max<qint64>(sqlite3_value_int64(v[2]) - 1, 0) : 0;
    const QString find = text(v[0]);
    // An empty search text gives 0 rather than a match position.
    if (find.isEmpty()) return sqlite3_result_int64(ctx, 0);
    // indexOf returns -1 when the text is absent, so adding 1 gives 0 for not found and 1-based
    // positions otherwise. Case is ignored: charindex('B', 'abc') is 2.
    sqlite3_result_int64(ctx, text(v[1]).indexOf(find, from, Qt::CaseInsensitive) + 1);
}

void fnLeftRight(sqlite3_context* ctx, int, sqlite3_value** v, bool left)
{
    if (isNull(v[0]) || isNull(v[1])) return sqlite3_result_null(ctx);
    const qint64 n = sqlite3_value_int64(v[1]);
    // A negative count gives NULL. A count beyond the text's length returns the whole text,
    // because QString::left and right clamp.
    if (n < 0) return sqlite3_result_null(ctx);
    const QString s = text(v[0]);
    resultText(ctx, left ? s.left(n) : s.right(n));
}

void fnLeft(sqlite3_context* ctx, int argc, sqlite3_value** v)
{
    fnLeftRight(ctx, argc, v, true);
}
void fnRight(sqlite3_context* ctx, int argc, sqlite3_value** v)
{
    fnLeftRight(ctx, argc, v, false);
}

bool numericText(const QString& s)
{
    bool ok = false;
    const QString t = s.trimmed();
    t.toDouble(&ok);
    return ok && !t.isEmpty();
}

void fnIsnumeric(sqlite3_context* ctx, int, sqlite3_value** v)
{
    const int type = sqlite3_value_type(v[0]);
    // Stored integers and reals count as numeric, NULL does not, and text or blob values are
    // decided by parsing their text as a number.
    sqlite3_result_int(ctx, type == SQLITE_INTEGER || type == SQLITE_FLOAT ? 1
                            : type == SQLITE_NULL                          ? 0
                                                                           : numericText(text(v[0])));
}

void fnSoloFecha(sqlite3_context* ctx, int, sqlite3_value** v)
{
    if (isNull(v[0])) return sqlite3_result_null(ctx);
    const QDateTime d = dateArg(v[0]);
    if (!d.isValid()) return sqlite3_result_null(ctx);
    // Keeps the date and sets the time to midnight: '2024-03-05 14:30:00' becomes '2024-03-05
    // 00:00:00'.
    resultText(ctx, IsoDateText(QDateTime(d.date(), QTime(0, 0))));
}

qint64 datePart(Unit u, const QDateTime& d)
{
    switch (u) {
        case Unit::Year:
            return d.date().year();
        case Unit::Quarter:
            // Months 1-3 give 1, 4-6 give 2, and so on; July gives (7-1)/3+1 = 3.
            return (d.date().month() - 1) / 3 + 1;
        case Unit::Month:
            return d.date().month();
        case Unit::DayOfYear:
            return d.date().dayOfYear();
        case Unit::Day:
            return d.date().day();
        case Unit::Week:
            // Weeks start on Sunday and week 1 holds 1 January. Qt numbers weekdays Monday=1 to
            // Sunday=7, so %7 gives the number of days from the Sunday before 1 January. If 1
            // January is a Saturday (offset 6), then 1 January gives (1+6-1)/7+1 = 1 and 2
            // January, a Sunday, gives 7/7+1 = 2.
            return (d.date().dayOfYear() + QDate(d.date().year(), 1, 1).dayOfWeek() % 7 - 1) / 7 + 1;
        case Unit::WeekDay:
            return d.date().dayOfWeek() % 7 + 1;  // Sunday = 1
        case Unit::Hour:
            return d.time().hour();
        case Unit::Minute:
            return d.time().minute();
        case Unit::Second:
            return d.time().second();
        case Unit::Millisecond:
            return d.time().msec();
        case Unit::Bad:
            break;
    }
    return 0;
}

void fnDatepart(sqlite3_context* ctx, int, sqlite3_value** v)
{
    const Unit u = unitOf(text(v[0]));
    // The unit is checked before the date is parsed, so a bad unit gives NULL even when the date
    // is readable.
    if (isNull(v[1]) || u == Unit::Bad) return sqlite3_result_null(ctx);
    const QDateTime d = dateArg(v[1]);
    if (!d.isValid()) return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, datePart(u, d));
}

void fnYear(sqlite3_context* ctx, int, sqlite3_value** v, Unit u)
{
    // A NULL argument becomes an invalid QDateTime, so it takes the same NULL path as unreadable
    // text.
    const QDateTime d = isNull(v[0]) ? QDateTime() : dateArg(v[0]);
    if (!d.isValid()) return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, datePart(u, d));
}
void fnYearOnly(sqlite3_context* c, int n, sqlite3_value** v)
{
    fnYear(c, n, v, Unit::Year);
}
void fnMonthOnly(sqlite3_context* c, int n, sqlite3_value** v)
{
    fnYear(c, n, v, Unit::Month);
}
void fnDayOnly(sqlite3_context* c, int n, sqlite3_value** v)
{
    fnYear(c, n, v, Unit::Day);
}

// DATEDIFF counts the unit boundaries crossed between the two dates, as SQL Server does.
void fnDatediff(sqlite3_context* ctx, int, sqlite3_value** v)
{
    const Unit u = unitOf(text(v[0]));
    if (isNull(v[1]) || isNull(v[2]) || u == Unit::Bad) return sqlite3_result_null(ctx);
    const QDateTime a = dateArg(v[1]);
    const QDateTime b = dateArg(v[2]);
    if (!a.isValid() || !b.isValid()) return sqlite3_result_null(ctx);
    // Calendar days between the two dates, ignoring the times; the minute and second units build
    // on it.
    const qint64 days = dayNumber(b) - dayNumber(a);
    // Times are cut to whole seconds, so milliseconds do not move the minute or second counts.
    const qint64 secsA = a.time().msecsSinceStartOfDay() / 1000;
    const qint64 secsB = b.time().msecsSinceStartOfDay() / 1000;
    qint64 r = 0;
    switch (u) {
        case Unit::Year:
            // Only the years are compared: 2023-12-31 to 2024-01-01 gives 1, and 2024-01-01 to
            // 2024-12-31 gives 0.
            r = b.date().year() - a.date().year();
            break;
        case Unit::Quarter:
            // Each date becomes a running quarter index (year*4 plus quarter 0-3), and the indexes
            // are subtracted. 2023-12-15 to 2024-01-02 gives 8097-8096 = 1.
            r = (b.date().year() * 4 + (b.date().month() - 1) / 3) -
                (a.date().year() * 4 + (a.date().month() - 1) / 3);
            break;
        case Unit::Month:
            r = (b.date().year() * 12 + b.date().month()) - (a.date().year() * 12 + a.date().month());
            break;
        case Unit::DayOfYear:
        case Unit::Day:
        case Unit::WeekDay:
            // Day of year, day and weekday all count calendar days crossed.
            r = days;
            break;
        case Unit::Week: {
            // Weeks start on Sunday; 2000-01-02 was one.
            const qint64 sunday = QDate(2000, 1, 2).toJulianDay();
            // floor keeps the week numbers correct before the reference Sunday: 2000-01-01 is
            // -1/7, which floors to -1, so going from it to 2000-01-02 crosses one week.
            auto week = [&](qint64 jd) { return static_cast<qint64>(std::floor((jd - sunday) / 7.0)); };
            r = week(dayNumber(b)) - week(dayNumber(a));
            break;
        }
        case Unit::Hour:
            // Only hour fields are compared: 23:59 to 00:01 on the next day gives 24 + 0 - 23 = 1.
            r = days * 24 + b.time().hour() - a.time().hour();
            break;
        case Unit::Minute:
            r = days * 1440 + (secsB / 60) - (secsA / 60);
            break;
        case Unit::Second:
            r = days * 86400 + secsB - secsA;
            break;
        case Unit::Millisecond:
            // Milliseconds are the exact time elapsed between the two dates, not a count of
            // boundaries.
            r = a.msecsTo(b);
            break;
        case Unit::Bad:
            break;
    }
    sqlite3_result_int64(ctx, r);
}

void fnDateadd(sqlite3_context* ctx, int, sqlite3_value** v)
{
    const Unit u = unitOf(text(v[0]));
    if (isNull(v[1]) || isNull(v[2]) || u == Unit::Bad) return sqlite3_result_null(ctx);
    // The engine converts a real count to an integer here. The year, quarter and month cases
    // narrow it further to int.
    const qint64 n = sqlite3_value_int64(v[1]);
    QDateTime d = dateArg(v[2]);
    if (!d.isValid()) return sqlite3_result_null(ctx);
    switch (u) {
        case Unit::Year:
            // Qt moves a day that does not exist in the target month back to the month's last day:
            // 2024-02-29 plus one year is 2025-02-28.
            d = d.addYears(static_cast<int>(n));
            break;
        case Unit::Quarter:
            d = d.addMonths(static_cast<int>(n * 3));
            break;
        case Unit::Month:
            d = d.addMonths(static_cast<int>(n));
            break;
        case Unit::DayOfYear:
        case Unit::Day:
        case Unit::WeekDay:
            // Day of year, day and weekday all add plain days.
            d = d.addDays(n);
            break;
        case Unit::Week:
            d = d.addDays(n * 7);
            break;
        case Unit::Hour:
            d = d.addSecs(n * 3600);
            break;
        case Unit::Minute:
            d = d.addSecs(n * 60);
            break;
        case Unit::Second:
            d = d.addSecs(n);
            break;
        case Unit::Millisecond:
            d = d.addMSecs(n);
            break;
        case Unit::Bad:
            break;
    }
    // A result outside Qt's range would be an invalid QDateTime; its text is whatever IsoDateText
    // gives for it.
    resultText(ctx, IsoDateText(d));
}

// convert('TYPE[(n)]', value[, style]): what the translation writes for CONVERT. Character
// types format dates by style (103 dd/mm/yyyy, 3 dd/mm/yy, 112 yyyymmdd, 108 hh:mm:ss, 120/121
// ISO, 101 mm/dd/yyyy) and cut to the length; integer and decimal types give numbers; date types
// give the ISO text the database stores.
void fnConvert(sqlite3_context* ctx, int argc, sqlite3_value** v)
{
    // Only the value is tested for NULL; a NULL type or style argument is read as empty text or as
    // style 0.
    if (isNull(v[1])) return sqlite3_result_null(ctx);
    QString type = text(v[0]).toUpper();
    int length = -1;
    // Splits the length off the type: 'VARCHAR(10)' gives type VARCHAR and length 10, and
    // 'NVARCHAR(MAX)' gives length -1, meaning no limit.
    if (const qsizetype p = type.indexOf(QLatin1Char('(')); p >= 0) {
        const QString inner = type.mid(p + 1, type.indexOf(QLatin1Char(')')) - p - 1);
        length = inner.compare(QLatin1String("MAX"), Qt::CaseInsensitive) == 0 ? -1 : inner.toInt();
        type = type.left(p);
    }
    // Without a style argument, or with a NULL one, the style is 0 and the text is not
    // reformatted.
    const int style = argc > 2 && !isNull(v[2]) ? sqlite3_value_int(v[2]) : 0;
    // CHAR covers CHAR, VARCHAR, NCHAR and NVARCHAR; TEXT covers TEXT and NTEXT.
    if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("TEXT"))) {
        QString out;
        const int vt = sqlite3_value_type(v[1]);
        if (vt == SQLITE_TEXT) {
            out = text(v[1]);
            // Text is reformatted only when a style is given and the text reads as an unambiguous
            // date; styles not listed leave the text as it came. For example, '2024-03-05
            // 14:30:00' with style 103 gives '05/03/2024'.
            const QDateTime d = ParseDateText(out, DateForms::Unambiguous);
            if (style != 0 && d.isValid()) {
                switch (style) {
                    case 103:
                        out = d.toString(QStringLiteral("dd/MM/yyyy"));
                        break;
                    case 3:
                        out = d.toString(QStringLiteral("dd/MM/yy"));
                        break;
                    case 112:
                        out = d.toString(QStringLiteral("yyyyMMdd"));
                        break;
                    case 108:
                        out = d.toString(QStringLiteral("HH:mm:ss"));
                        break;
                    case 101:
                        out = d.toString(QStringLiteral("MM/dd/yyyy"));
                        break;
                    case 120:
                        out = IsoDateText(d);
                        break;
                    case 121:
                        out = d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
                        break;
                    default:
                        break;
                }
            }
        } else if (vt == SQLITE_INTEGER) {
            out = QString::number(sqlite3_value_int64(v[1]));
        } else if (vt == SQLITE_FLOAT) {
            // 15 significant digits in the shortest form: 2.5 gives '2.5', not '2.500000'.
            out = QString::number(sqlite3_value_double(v[1]), 'g', 15);
        } else {
            out = text(v[1]);
        }
        // Character types without a length are cut to 30 characters; TEXT types are never cut.
        if (length < 0 && !type.contains(QLatin1String("TEXT")))
            length = 30;  // SQL Server's length when none is given
        // The cut counts UTF-16 units: VARCHAR(3) of 'abcdef' gives 'abc'.
        resultText(ctx, length >= 0 ? out.left(length) : out);
        return;
    }
    // INT matches INT, BIGINT, SMALLINT and TINYINT; BIT must match exactly.
    if (type.contains(QLatin1String("INT")) || type == QLatin1String("BIT")) {
        if (sqlite3_value_type(v[1]) == SQLITE_TEXT) {
            bool ok = false;
            // Text must be a whole integer once trimmed: ' 42 ' gives 42, while '12.5' and ''
            // raise the conversion error.
            const qint64 n = text(v[1]).trimmed().toLongLong(&ok);
            if (!ok)
                return sqlite3_result_error(ctx, "Conversion failed when converting the value to int.", -1);
            return sqlite3_result_int64(ctx, n);
        }
        // Numbers and blobs go through a double and are truncated toward zero: 3.9 gives 3 and
        // -3.9 gives -3.
        return sqlite3_result_int64(ctx, static_cast<qint64>(std::trunc(sqlite3_value_double(v[1]))));
    }
    if (type.contains(QLatin1String("DATE")) || type.contains(QLatin1String("TIME"))) {
        // Covers DATE, DATETIME, SMALLDATETIME and TIME; all of them return the same ISO text.
        const QDateTime d = dateArg(v[1]);
        if (!d.isValid())
            return sqlite3_result_error(
                ctx, "Conversion failed when converting date and/or time from character string.", -1);
        return resultText(ctx, IsoDateText(d));
    }
    // DECIMAL, NUMERIC, MONEY, FLOAT, REAL
    if (sqlite3_value_type(v[1]) == SQLITE_TEXT && !numericText(text(v[1])))
        return sqlite3_result_error(ctx, "Error converting data type varchar to numeric.", -1);
    // Decimal types give a double. Text reaches this point only after it has parsed as a number.
    sqlite3_result_double(ctx, sqlite3_value_double(v[1]));
}

// One row of the registration table: the SQL name, its fixed argument count and whether equal
// arguments always give equal results.
struct FunctionDef {
    const char* name;
    int args;
    bool deterministic;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
};

}  // namespace

bool RegisterFunctions(sqlite3* h)
{
    bool ok = true;
    // charindex and convert appear twice because each argument count is a separate registration in
    // the engine.
    static const FunctionDef functions[] = {
        {"getdate", 0, false, fnGetdate},    {"len", 1, true, fnLen},
        {"charindex", 2, true, fnCharindex}, {"charindex", 3, true, fnCharindex},
        {"mssql_left", 2, true, fnLeft},     {"mssql_right", 2, true, fnRight},
        {"isnumeric", 1, true, fnIsnumeric}, {"FN_SOLO_FECHA", 1, true, fnSoloFecha},
        {"year", 1, true, fnYearOnly},       {"month", 1, true, fnMonthOnly},
        {"day", 1, true, fnDayOnly},         {"datediff", 3, true, fnDatediff},
        {"dateadd", 3, true, fnDateadd},     {"datepart", 2, true, fnDatepart},
        {"convert", 2, true, fnConvert},     {"convert", 3, true, fnConvert},
    };
    for (const FunctionDef& f : functions) {
        // SQLITE_DETERMINISTIC lets the engine reuse a result for equal arguments; getdate is
        // registered without it.
        const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        // The call is placed before && ok so that every function is still attempted after one is
        // refused; ok only records that a refusal happened.
        ok = sqlite3_create_function_v2(h, f.name, f.args, flags, nullptr, f.fn, nullptr, nullptr, nullptr) ==
                 SQLITE_OK &&
             ok;
    }
    return ok;
}

}  // namespace sqlite_ext::detail
