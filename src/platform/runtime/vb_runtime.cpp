/*
 * Implements VB's string, conversion, date and Format functions on QString and QVariant. Numbers
 * in text are read by TextToDouble under the default QLocale. Dates are converted to and from VB
 * serial numbers (days from the zero date, with the time as the fraction) by DateToSerial and
 * SerialToDate. The TryC* conversions build on TryCDbl, and Format sends each value, by its type,
 * to the pattern engine in vb_format. Round and the number patterns share ToDecimalText for
 * decimal rounding.
 */
#include "platform/runtime/vb_runtime.h"

#include <cmath>
#include <limits>

#include <QCoreApplication>
#include <QLocale>
#include <QObject>
#include <QRegularExpression>
#include <QTime>

#include "platform/runtime/decimal_text.h"
#include "platform/runtime/vb_format.h"

namespace vb {

using detail::DecimalText;
using detail::Rounding;
using detail::ToDecimalText;

QString Trim(const QString& s)
{
    // Only U+0020 is removed at either end; tabs and line breaks stay, unlike QString::trimmed.
    return LTrim(RTrim(s));
}

QString LTrim(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i] == QLatin1Char(' ')) ++i;
    return s.mid(i);
}

QString RTrim(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' ')) --n;
    return s.left(n);
}

// A zero or negative count gives an empty string, where Qt's left and right would return the whole
// string for a negative one.
QString Left(const QString& s, int n)
{
    return n <= 0 ? QString() : s.left(n);
}
QString Right(const QString& s, int n)
{
    return n <= 0 ? QString() : s.right(n);
}

// Positions are 1-based: Mid("abcdef", 2, 3) is "bcd". A start below 1 is taken as 1, a start past
// the end gives an empty string, and a negative length takes the rest.
QString Mid(const QString& s, int start, int length)
{
    if (start < 1) start = 1;
    if (start > s.size()) return QString();
    if (length < 0) return s.mid(start - 1);
    return s.mid(start - 1, length);
}

QString Space(int n)
{
    return n <= 0 ? QString() : QString(n, QLatin1Char(' '));
}

int InStr(const QString& text, const QString& find, bool ignoreCase)
{
    return InStr(1, text, find, ignoreCase);
}

// Returns a 1-based position, or 0 when nothing is found. An empty find returns start while start
// is at most one past the end; a start beyond that gives 0. Example: InStr(3, "abcabc", "a") is 4.
int InStr(int start, const QString& text, const QString& find, bool ignoreCase)
{
    if (start < 1) start = 1;
    if (start > text.size() + 1) return 0;
    if (find.isEmpty()) return start;
    const qsizetype at = text.indexOf(find, start - 1, ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return at < 0 ? 0 : int(at) + 1;
}

// Searches from the end; an empty find gives the text's length, which is 0 for empty text.
int InStrRev(const QString& text, const QString& find, bool ignoreCase)
{
    if (find.isEmpty()) return int(text.size());
    const qsizetype at = text.lastIndexOf(find, -1, ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return at < 0 ? 0 : int(at) + 1;
}

// Every space, tab, CR and LF is removed from the whole text first, and then the longest leading
// number is read, so "1 2 3abc" gives 123. Text that does not start with a number gives 0.
double Val(const QString& s)
{
    QString t;
    t.reserve(s.size());
    for (QChar c : s)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') &&
            c != QLatin1Char('\r'))
            t += c;
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive) ||
        t.startsWith(QLatin1String("&O"), Qt::CaseInsensitive)) {
        // t[1] exists here because the prefix is two characters long.
        const int base = t[1].toUpper() == QLatin1Char('H') ? 16 : 8;
        // Unsigned, so that sixteen hexadecimal digits fill the 64 bits without overflowing; the
        // read stops there.
        quint64 u = 0;
        // At most 16 digits after the prefix are read. A character that is not a digit of the base
        // ends the read, so "&H1G" gives 1 and "&O9" gives 0.
        for (qsizetype i = 2; i < t.size() && i < 18; ++i) {
            const int d = t[i].isDigit() ? t[i].digitValue()
                          : (t[i].toUpper() >= QLatin1Char('A') && t[i].toUpper() <= QLatin1Char('F'))
                              ? t[i].toUpper().unicode() - 'A' + 10
                              : base;
            if (d >= base) break;
            u = u * quint64(base) + quint64(d);
        }
        // VB gives these literals the smallest signed type that holds their digits: the top bit
        // of that type is the sign, so "&HFFFF" is -1 and so is "&HFFFFFFFFFFFFFFFF".
        qint64 v = qint64(u);  // two's complement: defined since C++20
        // "&H8000" reads u = 32768, which lies in 0x8000..0xFFFF and becomes -32768. "&H10000" is
        // above that range and stays 65536, while "&HFF" stays 255.
        if (u >= 0x8000 && u <= 0xFFFF)
            v = qint64(u) - 0x10000;
        else if (u >= 0x80000000ULL && u <= 0xFFFFFFFFULL)
            v = qint64(u) - 0x100000000LL;
        return double(v);
    }
    // The pattern is an optional sign, digits with an optional point (or a point followed by
    // digits), and an optional exponent that also accepts D: "1.5D2" gives 150.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eEdD][+-]?\\d+)?"));
    const QRegularExpressionMatch m = number.match(t);
    if (!m.hasMatch()) return 0.0;
    QString n = m.captured(0);
    n.replace(QLatin1Char('d'), QLatin1Char('e')).replace(QLatin1Char('D'), QLatin1Char('e'));
    bool ok = false;
    const double v = n.toDouble(&ok);
    return ok ? v : 0.0;
}

double Round(double value, int digits)
{
    if (!std::isfinite(value)) return value;
    // Rounds half to even on the decimal digits instead of scaling the double: Round(2.5, 0) is 2
    // and Round(3.5, 0) is 4.
    const DecimalText d = ToDecimalText(value, digits, Rounding::HalfEven);
    QString text = d.negative ? QStringLiteral("-") : QString();
    text += d.integerDigits.isEmpty() ? QStringLiteral("0") : d.integerDigits;
    if (!d.fractionDigits.isEmpty()) text += QLatin1Char('.') + d.fractionDigits;
    return text.toDouble();
}

namespace {

// The default QLocale is read at each call, so a QLocale::setDefault made later applies to every
// conversion after it.
QLocale Locale()
{
    return QLocale();
}

// Whole text as a number under the program's locale (grouping allowed), else as a plain number.
std::optional<double> TextToDouble(const QString& text)
{
    // QString::trimmed removes all whitespace here, unlike Trim above.
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    double v = Locale().toDouble(t, &ok);
    if (ok) return v;
    // This only applies when the locale's decimal point is not '.' and does not appear in the
    // text. With ',' as the point and '.' for grouping, "1.23.4" that the locale refuses is
    // stripped to "1234" and read as 1234.
    if (Locale().decimalPoint() != QLatin1String(".") && !t.contains(Locale().decimalPoint())) {
        // The locale rejected a misplaced grouping: VB drops the group separators and reads on.
        QString stripped = t;
        stripped.remove(Locale().groupSeparator());
        v = Locale().toDouble(stripped, &ok);
        if (ok) return v;
    }
    // Text starting with &H or &O is read by Val, which also applies its rule for the sign of each
    // width.
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive) ||
        t.startsWith(QLatin1String("&O"), Qt::CaseInsensitive))
        return Val(t);
    return std::nullopt;
}

// Whole days from 30/12/1899 plus the time of day as a fraction of 86400000 ms. Noon on the
// following day is 1.5, and noon on the day before is -1.5, not -0.5.
double DateToSerial(const QDateTime& dt)
{
    const QDateTime zero = ZeroDate();
    const qint64 days = zero.date().daysTo(dt.date());
    const double fraction = dt.time().msecsSinceStartOfDay() / 86400000.0;
    // VB keeps times of dates before the zero date as a positive fraction after a negative day.
    return days >= 0 ? days + fraction : days - fraction;
}

// The integer part picks the day and the absolute fraction the time, so -1.5 is noon on
// 29/12/1899.
QDateTime SerialToDate(double serial)
{
    const double days = std::trunc(serial);
    const double fraction = std::fabs(serial - days);
    const QDate date = ZeroDate().date().addDays(qint64(days));
    // The time is rounded to whole seconds and capped at 23:59:59, so 0.99999999 stays on the zero
    // date instead of rolling into the next day.
    const int msecs = int(std::llround(fraction * 86400000.0 / 1000.0) * 1000);
    return QDateTime(date, QTime(0, 0).addMSecs(std::min(msecs, 86399000)));
}

// A QDate counts as a date as well and is read through toDateTime.
bool IsDateType(const QVariant& v)
{
    return v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate;
}

bool IsNull(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

}  // namespace

// Bool is not in the list: callers test it on its own because VB's True is -1.
bool IsNumberType(const QVariant& v)
{
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            return true;
        default:
            return false;
    }
}

// The order of the tests matters: Bool first (True gives -1), then numbers, then dates as serial
// numbers, then a lone QTime as a fraction of a day (06:00 gives 0.25), and last anything
// convertible to text through TextToDouble. On Null or unreadable text it returns false without
// touching target.
bool TryCDbl(const QVariant& v, double& target)
{
    if (IsNull(v)) return false;
    if (v.typeId() == QMetaType::Bool) {
        target = v.toBool() ? -1.0 : 0.0;
        return true;
    }
    if (IsNumberType(v)) {
        target = v.toDouble();
        return true;
    }
    if (IsDateType(v)) {
        target = DateToSerial(v.toDateTime());
        return true;
    }
    if (v.typeId() == QMetaType::QTime) {
        target = v.toTime().msecsSinceStartOfDay() / 86400000.0;
        return true;
    }
    if (v.canConvert<QString>()) {
        const auto d = TextToDouble(v.toString());
        if (!d) return false;
        target = *d;
        return true;
    }
    return false;
}

namespace {

// Rounds half to even before the range check, so 32767.5 becomes 32768 and fails TryCInt, while
// 2.5 becomes 2. Non-finite values are refused.
template <class T>
bool TryWhole(const QVariant& v, T& target, double low, double high)
{
    double d = 0;
    if (!TryCDbl(v, d) || !std::isfinite(d)) return false;
    const double r = Round(d, 0);
    if (r < low || r > high) return false;
    target = T(r);
    return true;
}

}  // namespace

// Holds VB's Integer range in a C++ int.
bool TryCInt(const QVariant& v, int& target)
{
    return TryWhole(v, target, -32768.0, 32767.0);
}

bool TryCLng(const QVariant& v, qint32& target)
{
    return TryWhole(v, target, -2147483648.0, 2147483647.0);
}

// Strings accept the English and Spanish words for true and false in any case, with surrounding
// whitespace trimmed. Any other value goes through TryCDbl, so "0" is false and "2" is true.
bool TryCBool(const QVariant& v, bool& target)
{
    if (IsNull(v)) return false;
    if (v.typeId() == QMetaType::Bool) {
        target = v.toBool();
        return true;
    }
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
            t.compare(QLatin1String("Verdadero"), Qt::CaseInsensitive) == 0) {
            target = true;
            return true;
        }
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 ||
            t.compare(QLatin1String("Falso"), Qt::CaseInsensitive) == 0) {
            target = false;
            return true;
        }
    }
    double d = 0;
    // Dates are refused here, even though TryCDbl would read them.
    if (IsDateType(v) || !TryCDbl(v, d)) return false;
    target = d != 0.0;
    return true;
}

// Numbers are taken as serial dates, so 1.25 gives 31/12/1899 06:00. A QTime is placed on the zero
// date and a string goes through ParseDate. Bool and other types are refused.
bool TryCDate(const QVariant& v, QDateTime& target)
{
    if (IsNull(v)) return false;
    if (IsDateType(v)) {
        const QDateTime dt = v.toDateTime();
        if (!dt.isValid()) return false;
        target = dt;
        return true;
    }
    if (v.typeId() == QMetaType::QTime) {
        target = QDateTime(ZeroDate().date(), v.toTime());
        return true;
    }
    if (IsNumberType(v)) {
        target = SerialToDate(v.toDouble());
        return true;
    }
    if (v.typeId() == QMetaType::QString) {
        const auto dt = ParseDate(v.toString());
        if (!dt) return false;
        target = *dt;
        return true;
    }
    return false;
}

// Null gives an empty string, and dates at midnight drop the time. Doubles use 15 significant
// digits in the locale with no grouping. Other types use QVariant's own text.
QString CStr(const QVariant& v)
{
    if (IsNull(v)) return QString();
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (IsDateType(v)) {
        const QDateTime dt = v.toDateTime();
        if (!dt.isValid()) return QString();
        if (dt.time() == QTime(0, 0)) return dt.toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        QLocale loc = Locale();
        loc.setNumberOptions(QLocale::OmitGroupSeparator);
        // With 15 significant digits in 'g' form, 0.1 + 0.2 is written as 0.3 with the locale's
        // decimal point.
        const double d = v.toDouble();
        // VB writes no sign on a negative zero and a capital E in exponents ("1E+15").
        return loc.toString(d == 0.0 ? 0.0 : d, 'g', 15).replace(QLatin1Char('e'), QLatin1Char('E'));
    }
    if (IsNumberType(v)) return v.toString();
    return v.toString();
}

// Bool counts as numeric; dates and times do not, even though TryCDbl reads them.
bool IsNumeric(const QVariant& v)
{
    if (IsNull(v)) return false;
    if (v.typeId() == QMetaType::Bool || IsNumberType(v)) return true;
    if (v.typeId() == QMetaType::QString) return TextToDouble(v.toString()).has_value();
    return false;
}

// A QTime is not a date here, even though TryCDate accepts one.
bool IsDate(const QVariant& v)
{
    if (IsNull(v)) return false;
    if (IsDateType(v)) return v.toDateTime().isValid();
    if (v.typeId() == QMetaType::QString) return ParseDate(v.toString()).has_value();
    return false;
}

// This is day 0 of the serial numbers used by DateToSerial, SerialToDate and ParseDate.
QDateTime ZeroDate()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

// Accepts day/month/year (day first), ISO year-month-day with an optional T and fractional seconds
// (which are dropped), or a bare time placed on the zero date. Impossible days and times such as
// 31/02 or 25:00 give nullopt rather than rolling over.
std::optional<QDateTime> ParseDate(const QString& text)
{
    static const QRegularExpression dmy(QStringLiteral(
        "^(\\d{1,2})/(\\d{1,2})/(\\d{4}|\\d{2})(?:\\s+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?$"));
    static const QRegularExpression iso(QStringLiteral(
        "^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T](\\d{1,2}):(\\d{1,2})(?::(\\d{1,2})(?:\\.\\d+)?)?)?$"));
    static const QRegularExpression timeOnly(QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?$"));

    const QString t = text.trimmed();
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    QRegularExpressionMatch m = dmy.match(t);
    if (m.hasMatch()) {
        day = m.captured(1).toInt();
        month = m.captured(2).toInt();
        year = m.captured(3).toInt();
        // Two-digit years below 30 are taken as 20xx and the rest as 19xx, so 29 becomes 2029 and
        // 30 becomes 1930.
        if (m.captured(3).size() == 2) year += year < 30 ? 2000 : 1900;
        // A time part that is left out gives empty captures, which toInt reads as 0, so a plain
        // date falls at midnight.
        hour = m.captured(4).toInt();
        minute = m.captured(5).toInt();
        second = m.captured(6).toInt();
    } else if ((m = iso.match(t)).hasMatch()) {
        year = m.captured(1).toInt();
        month = m.captured(2).toInt();
        day = m.captured(3).toInt();
        hour = m.captured(4).toInt();
        minute = m.captured(5).toInt();
        second = m.captured(6).toInt();
    } else if ((m = timeOnly.match(t)).hasMatch()) {
        const QTime time(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (!time.isValid()) return std::nullopt;
        return QDateTime(ZeroDate().date(), time);
    } else {
        return std::nullopt;
    }
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    return QDateTime(date, time);
}

QString Format(const QDateTime& value, const QString& pattern)
{
    if (!value.isValid()) return QString();
    return detail::FormatDate(value, pattern);
}

// Under a date pattern the number is taken as a serial date: Format(1.5, "hh:nn") gives "12:00".
QString Format(double value, const QString& pattern)
{
    if (detail::IsDatePattern(pattern)) return detail::FormatDate(SerialToDate(value), pattern);
    return detail::FormatNumber(value, pattern);
}

// With a pattern, Bool is formatted as -1 or 0; with no pattern, numbers and Bool go through CStr.
// Text is tried in this order: as a date under a date pattern, as a number, then as a date. Text
// that none of these can read is returned unchanged.
QString Format(const QVariant& value, const QString& pattern)
{
    if (IsNull(value)) return QString();
    if (IsDateType(value)) return Format(value.toDateTime(), pattern);
    if (value.typeId() == QMetaType::Bool) {
        if (pattern.isEmpty()) return CStr(value);
        return Format(value.toBool() ? -1.0 : 0.0, pattern);
    }
    if (IsNumberType(value)) {
        if (pattern.isEmpty()) return CStr(value);
        return Format(value.toDouble(), pattern);
    }
    const QString text = value.toString();
    if (pattern.isEmpty()) return text;
    if (detail::IsDatePattern(pattern)) {
        if (const auto dt = ParseDate(text)) return detail::FormatDate(*dt, pattern);
    }
    if (const auto d = TextToDouble(text)) return detail::FormatNumber(*d, pattern);
    if (const auto dt = ParseDate(text)) return detail::FormatDate(*dt, pattern);
    return text;
}

// Processes the events pending now and returns; it does not wait for new ones.
void DoEvents()
{
    QCoreApplication::processEvents();
}

// Seconds since local midnight, with milliseconds as the fraction. It drops back to 0 at midnight,
// so a difference taken across midnight comes out negative.
double Timer()
{
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

// Returns the Qt class name without its namespace, so "app::Form" gives "Form". The object is
// dereferenced, so it must not be null.
QString TypeName(const QObject* object)
{
    const QString name = QString::fromLatin1(object->metaObject()->className());
    const qsizetype cut = name.lastIndexOf(QLatin1String("::"));
    return cut < 0 ? name : name.mid(cut + 2);
}

}  // namespace vb
