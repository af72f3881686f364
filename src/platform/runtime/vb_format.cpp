/*
 * Renders dates and numbers by VB Format patterns. A date pattern is cut by TokenizeDate into runs
 * of field letters and literal text, with "m" turned into minutes next to hours or seconds, and
 * FormatDate then writes each token; named date formats go to NamedDate. A number pattern is split
 * on unquoted ';' into positive, negative and zero sections. ParseNumberPattern turns a section
 * into placeholders and literals, and RenderSection fills them from the value's rounded decimal
 * digits. IsDatePattern decides which of the two engines a pattern belongs to.
 */
#include "platform/runtime/vb_format.h"

#include <cmath>
#include <vector>

#include <QLocale>

#include "platform/runtime/decimal_text.h"
#include "platform/runtime/vb_runtime.h"

namespace vb::detail {

namespace {

// Whole-string, case-insensitive comparison, so "short date" selects the same named format as
// "Short Date".
bool Is(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

const char* const kNamedDateFormats[] = {"Short Date", "Long Date", "General Date", "Medium Date",
                                         "Short Time", "Long Time", "Medium Time"};

// Checked before tokenizing, because letters of these names such as 'h', 'd' and 't' would
// otherwise become field tokens.
bool IsNamedDateFormat(const QString& pattern)
{
    for (const char* name : kNamedDateFormats)
        if (Is(pattern, name)) return true;
    return false;
}

// ---- Dates -------------------------------------------------------------------------------

struct DateToken {
    QChar field;  // 'd', 'm', 'y', 'h', 'n', 's', 'w', 'q', 'c', 't', 'a' (AM/PM), 0 = literal
    // Run length of the letter, e.g. "dddd" gives 4; it is 5 for AM/PM and 3 for A/P.
    int length = 0;
    QString text;  // literal text, or the AM/PM designator as written
};

// Splits a date pattern into literal text and runs of one field letter, matched in any case and
// stored in lower case. Adjacent literals merge into one token. Example: "dd/mm/yyyy hh:mm" gives
// d2 '/' m2 '/' y4 ' ' h2 ':' m2, and the second pass turns the last m2 into n2.
std::vector<DateToken> TokenizeDate(const QString& p)
{
    std::vector<DateToken> tokens;
    // Appends to the previous token when it is already literal, so "a-b" escapes and quotes never
    // leave two literals side by side.
    auto literal = [&](const QString& s) {
        if (!tokens.empty() && tokens.back().field.isNull())
            tokens.back().text += s;
        else
            tokens.push_back({QChar(), 0, s});
    };
    for (qsizetype i = 0; i < p.size();) {
        const QChar c = p[i];
        const QChar lower = c.toLower();
        // A quote with no closing quote makes the rest of the pattern literal.
        if (c == QLatin1Char('"')) {
            const qsizetype end = p.indexOf(QLatin1Char('"'), i + 1);
            literal(p.mid(i + 1, (end < 0 ? p.size() : end) - i - 1));
            i = end < 0 ? p.size() : end + 1;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < p.size()) literal(QString(p[i + 1]));
            i += 2;
        } else if (p.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            tokens.push_back({QLatin1Char('a'), 5, p.mid(i, 5)});
            i += 5;
        } else if (p.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0) {
            tokens.push_back({QLatin1Char('a'), 3, p.mid(i, 3)});
            i += 3;
        } else if (QStringLiteral("dmyhnswqct").contains(lower)) {
            // 't' is a field letter here, so "ttttt" forms a single token of length 5.
            qsizetype j = i;
            while (j < p.size() && p[j].toLower() == lower) ++j;
            tokens.push_back({lower, int(j - i), QString()});
            i = j;
        } else {
            literal(QString(c));
            ++i;
        }
    }
    // "m" right after an hour, or right before seconds, stands for minutes.
    for (size_t k = 0; k < tokens.size(); ++k) {
        // Only runs of one or two 'm' qualify, so "mmm" and longer always stay month names. The
        // search on each side skips literals, so the ':' in "hh:mm" does not stop it.
        if (tokens[k].field != QLatin1Char('m') || tokens[k].length > 2) continue;
        bool minutes = false;
        // Looks at the nearest field before the run: an hour makes it minutes, and any other field
        // ends the search.
        for (size_t b = k; b-- > 0;) {
            if (tokens[b].field.isNull()) continue;
            minutes = tokens[b].field == QLatin1Char('h');
            break;
        }
        for (size_t a = k + 1; !minutes && a < tokens.size(); ++a) {
            if (tokens[a].field.isNull()) continue;
            minutes = tokens[a].field == QLatin1Char('s');
            break;
        }
        if (minutes) tokens[k].field = QLatin1Char('n');
    }
    return tokens;
}

// Pads with zeros to at least two digits: 7 gives "07", while 123 keeps all three digits.
QString Two(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// A date equal to the zero date means time only and a time of midnight means date only, so 12:30
// on the zero date gives "12:30:00". When both are empty the full form is written: "30/12/1899
// 00:00:00".
QString GeneralDate(const QDateTime& v)
{
    const bool hasDate = v.date() != ZeroDate().date();
    const bool hasTime = v.time() != QTime(0, 0);
    if (hasDate && !hasTime) return v.toString(QStringLiteral("dd/MM/yyyy"));
    if (!hasDate && hasTime) return v.toString(QStringLiteral("HH:mm:ss"));
    return v.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// Short Date and both 24-hour times use fixed day-first patterns; Long Date and the month of
// Medium Date follow the default QLocale; Medium Time is the 12-hour "hh:mm AP". Any other name,
// including "General Date", goes to GeneralDate.
QString NamedDate(const QDateTime& v, const QString& name)
{
    const QLocale loc;
    if (Is(name, "Short Date")) return v.toString(QStringLiteral("dd/MM/yyyy"));
    if (Is(name, "Long Date")) return loc.toString(v.date(), QLocale::LongFormat);
    if (Is(name, "Medium Date"))
        return v.toString(QStringLiteral("dd-")) + loc.monthName(v.date().month(), QLocale::ShortFormat) +
               v.toString(QStringLiteral("-yy"));
    if (Is(name, "Short Time")) return v.toString(QStringLiteral("HH:mm"));
    if (Is(name, "Long Time")) return v.toString(QStringLiteral("HH:mm:ss"));
    if (Is(name, "Medium Time")) return v.toString(QStringLiteral("hh:mm AP"));
    return GeneralDate(v);
}

// ---- Numbers -----------------------------------------------------------------------------

QStringList SplitSections(const QString& pattern)
{
    // A ';' inside quotes or after a backslash does not split, and quotes and escapes are kept in
    // the section for ParseNumberPattern to read. Example: "0;(0);\"cero\"" gives three sections.
    QStringList sections;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('"')) quoted = !quoted;
        if (!quoted && c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            current += c;
            current += pattern[++i];
            continue;
        }
        if (!quoted && c == QLatin1Char(';')) {
            sections << current;
            current.clear();
        } else {
            current += c;
        }
    }
    // The last section is always appended, so a pattern without ';' gives one section and "0;"
    // gives "0" and an empty one.
    sections << current;
    return sections;
}

// One output piece of a section: a '0' or '#' placeholder, the decimal point, a percent sign, or
// literal text, which is only filled for Literal.
struct NumberItem {
    enum Kind { Zero, Hash, Point, Percent, Literal } kind;
    QString text;
};

// grouping is set by a ',' followed by a digit placeholder; percent counts the '%' signs, each
// multiplying by 100; thousandsScale counts the commas that end the digits, each dividing by 1000;
// hasDigits records that a placeholder has been seen so far.
struct NumberPattern {
    std::vector<NumberItem> items;
    bool grouping = false;
    int percent = 0;
    int thousandsScale = 0;
    bool hasDigits = false;
};

// Example: "#,##0.00" gives Hash Hash Hash Zero Point Zero Zero with grouping set, and "0," gives
// Zero with thousandsScale 1. A ',' before any placeholder or after the point is kept as a
// literal.
NumberPattern ParseNumberPattern(const QString& p)
{
    NumberPattern r;
    bool afterPoint = false;
    auto literal = [&](const QString& s) { r.items.push_back({NumberItem::Literal, s}); };
    // Skips further commas, so in "#,,##" the commas still group, while in "0,," both of them
    // scale and the value is divided by a million.
    auto digitAhead = [&](qsizetype from) {
        // A digit placeholder before the decimal point further on makes "," the grouping mark.
        for (qsizetype k = from; k < p.size(); ++k) {
            if (p[k] == QLatin1Char('0') || p[k] == QLatin1Char('#')) return true;
            if (p[k] != QLatin1Char(',')) return false;
        }
        return false;
    };
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == QLatin1Char('"')) {
            const qsizetype end = p.indexOf(QLatin1Char('"'), i + 1);
            literal(p.mid(i + 1, (end < 0 ? p.size() : end) - i - 1));
            // i stops on the closing quote, and the loop's ++i then steps past it.
            i = end < 0 ? p.size() : end;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < p.size()) literal(QString(p[++i]));
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            r.items.push_back({c == QLatin1Char('0') ? NumberItem::Zero : NumberItem::Hash, QString()});
            r.hasDigits = true;
        } else if (c == QLatin1Char('.') && !afterPoint) {
            r.items.push_back({NumberItem::Point, QString()});
            afterPoint = true;
        } else if (c == QLatin1Char(',') && !afterPoint && r.hasDigits) {
            if (digitAhead(i + 1))
                r.grouping = true;
            else
                ++r.thousandsScale;  // "#," divides by a thousand
        } else if (c == QLatin1Char('%')) {
            r.items.push_back({NumberItem::Percent, QString()});
            ++r.percent;
        } else {
            literal(QString(c));
        }
    }
    return r;
}

QString Group(const QString& digits, const QString& separator)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return out;
}

// Renders the value by one section. It scales the value, rounds it half away from zero to as many
// fraction digits as there are placeholders after the point, pads the integer part to the '0'
// placeholders, and then writes the items in order. writeMinus is false for the negative and zero
// sections: they receive the absolute value or zero, and any sign comes from their literals.
QString RenderSection(double value, const QString& section, bool writeMinus)
{
    const NumberPattern np = ParseNumberPattern(section);
    const QLocale loc;
    double v = value;
    // Scaling happens before rounding: "0.0%" on 0.125 rounds 12.5 to one digit and writes
    // "12.5%".
    for (int k = 0; k < np.percent; ++k) v *= 100.0;
    for (int k = 0; k < np.thousandsScale; ++k) v /= 1000.0;

    // Placeholders on each side of the point.
    std::vector<size_t> intSlots, fracSlots;
    bool afterPoint = false;
    for (size_t k = 0; k < np.items.size(); ++k) {
        const auto kind = np.items[k].kind;
        if (kind == NumberItem::Point) afterPoint = true;
        if (kind == NumberItem::Zero || kind == NumberItem::Hash)
            (afterPoint ? fracSlots : intSlots).push_back(k);
    }
    // Counts the integer placeholders from the leftmost '0' up to the point: "#0" gives 1 and
    // "0##" gives 3.
    int minInt = 0;
    for (size_t k = 0; k < intSlots.size(); ++k) {
        if (np.items[intSlots[k]].kind == NumberItem::Zero) {
            minInt = int(intSlots.size() - k);
            break;
        }
    }
    // Position of the last '0' after the point: "0.0#" keeps one trailing zero and "0.#0" keeps
    // two.
    int minFrac = 0;
    for (size_t k = 0; k < fracSlots.size(); ++k)
        if (np.items[fracSlots[k]].kind == NumberItem::Zero) minFrac = int(k + 1);

    // The fraction is rounded to the number of fraction placeholders. Trailing zeros beyond
    // minFrac are then dropped, so "0.##" writes 1.5 as 1, the locale's decimal point and 5.
    const DecimalText d = ToDecimalText(v, int(fracSlots.size()), Rounding::HalfAwayFromZero);
    QString integer = d.integerDigits;
    if (integer.size() < minInt) integer.prepend(QString(minInt - integer.size(), QLatin1Char('0')));
    QString fraction = d.fractionDigits;
    while (fraction.size() > minFrac && fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);

    // Integer digits fill the placeholders from the right; the leftmost one takes the rest.
    std::vector<QString> slotText(np.items.size());
    // With grouping, the whole grouped integer goes into the first integer placeholder and the
    // others stay empty, so "#,##0" on 1234567 writes 1,234,567 using the locale's group
    // separator.
    if (!intSlots.empty()) {
        if (np.grouping) {
            slotText[intSlots.front()] = Group(integer, loc.groupSeparator());
        } else {
            // Without grouping, each placeholder from the right takes one digit and the leftmost
            // takes what is left: "0-00" on 12345 gives "123-45".
            qsizetype pos = integer.size();
            for (size_t k = intSlots.size(); k-- > 0;) {
                if (k == 0) {
                    slotText[intSlots[k]] = integer.left(pos);
                } else if (pos > 0) {
                    slotText[intSlots[k]] = integer.mid(pos - 1, 1);
                    --pos;
                }
            }
        }
    }
    // Fraction digits fill their placeholders from the left, and placeholders past the kept digits
    // stay empty.
    for (size_t k = 0; k < fracSlots.size(); ++k)
        if (qsizetype(k) < fraction.size()) slotText[fracSlots[k]] = QString(fraction[k]);

    QString out;
    // The sign is written before any literal, so "$0" on -5 writes the locale's minus followed by
    // "$5".
    if (writeMinus && d.negative) out += loc.negativeSign();
    for (size_t k = 0; k < np.items.size(); ++k) {
        const NumberItem& item = np.items[k];
        switch (item.kind) {
            case NumberItem::Zero:
            case NumberItem::Hash:
                out += slotText[k];
                break;
            case NumberItem::Point:
                // The locale's decimal point is used, not the '.' written in the pattern.
                out += loc.decimalPoint();
                break;
            case NumberItem::Percent:
                out += QLatin1Char('%');
                break;
            case NumberItem::Literal:
                out += item.text;
                break;
        }
    }
    return out;
}

// Gives the same text as CStr of a double: up to 15 significant digits, no grouping, and a capital
// E in exponents.
QString GeneralNumber(double value)
{
    return CStr(QVariant(value));
}

}  // namespace

// Named date formats are checked first, then named number formats are ruled out. After that, any
// '0' or '#' outside quotes and escapes makes it a number pattern, and at least one of the letters
// d m y h n s w q c makes it a date pattern. So "dd/mm" is a date, "0 d" is not, "\d" alone is
// not, and 't' alone does not count.
bool IsDatePattern(const QString& pattern)
{
    if (IsNamedDateFormat(pattern)) return true;
    for (const char* name : {"General Number", "Currency", "Fixed", "Standard", "Percent", "Scientific",
                             "Yes/No", "True/False", "On/Off"})
        if (Is(pattern, name)) return false;
    bool quoted = false;
    bool letters = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            continue;
        }
        if (quoted) continue;
        if (c == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) return false;
        if (QStringLiteral("dmyhnswqc").contains(c.toLower())) letters = true;
    }
    return letters;
}

// An empty pattern gives GeneralDate, as CStr's date text does.
QString FormatDate(const QDateTime& value, const QString& pattern)
{
    if (pattern.isEmpty()) return GeneralDate(value);
    if (IsNamedDateFormat(pattern)) return NamedDate(value, pattern);
    const QLocale loc;
    const std::vector<DateToken> tokens = TokenizeDate(pattern);
    // One AM/PM or A/P token anywhere puts every hour token on the 12-hour clock.
    bool twelveHour = false;
    for (const auto& t : tokens)
        if (t.field == QLatin1Char('a')) twelveHour = true;
    const QDate date = value.date();
    const QTime time = value.time();
    QString out;
    for (const auto& t : tokens) {
        const int n = t.length;
        switch (t.field.unicode()) {
            case 0:
                out += t.text;
                break;
            // "d" and "dd" write the day number, "ddd" and "dddd" the locale's short and long day
            // names, "ddddd" the short date, and six or more the locale's long date.
            case 'd':
                if (n == 1)
                    out += QString::number(date.day());
                else if (n == 2)
                    out += Two(date.day());
                else if (n == 3)
                    out += loc.dayName(date.dayOfWeek(), QLocale::ShortFormat);
                else if (n == 4)
                    out += loc.dayName(date.dayOfWeek(), QLocale::LongFormat);
                else if (n == 5)
                    out += value.toString(QStringLiteral("dd/MM/yyyy"));
                else
                    out += loc.toString(date, QLocale::LongFormat);
                break;
            case 'm':
                if (n == 1)
                    out += QString::number(date.month());
                else if (n == 2)
                    out += Two(date.month());
                else if (n == 3)
                    out += loc.monthName(date.month(), QLocale::ShortFormat);
                else
                    out += loc.monthName(date.month(), QLocale::LongFormat);
                break;
            case 'y':
                // A single "y" writes the day of the year, and "yyy" writes the two-digit year
                // followed by it; four or more give the year padded to four digits.
                if (n == 1)
                    out += QString::number(date.dayOfYear());
                else if (n == 2)
                    out += Two(date.year() % 100);
                else if (n == 3)
                    out += Two(date.year() % 100) + QString::number(date.dayOfYear());
                else
                    out += QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
                break;
            case 'h': {
                int h = time.hour();
                // On the 12-hour clock both 0 and 12 write 12, and 13 writes 1.
                if (twelveHour) h = h % 12 == 0 ? 12 : h % 12;
                out += n == 1 ? QString::number(h) : Two(h);
                break;
            }
            case 'n':
                out += n == 1 ? QString::number(time.minute()) : Two(time.minute());
                break;
            case 's':
                out += n == 1 ? QString::number(time.second()) : Two(time.second());
                break;
            // QDate counts Monday 1 to Sunday 7, so 7 % 7 + 1 gives Sunday 1 and Monday 2. "ww"
            // writes the ISO week number.
            case 'w':
                if (n == 1)
                    out += QString::number(date.dayOfWeek() % 7 + 1);  // Sunday is 1
                else
                    out += QString::number(date.weekNumber());
                break;
            case 'q':
                // Months 1-3 give quarter 1 and months 10-12 give quarter 4.
                out += QString::number((date.month() - 1) / 3 + 1);
                break;
            case 'c':
                out += GeneralDate(value);
                break;
            // Only "ttttt" writes the time; any other run of t is written back as that many 't'
            // letters.
            case 't':
                if (n == 5)
                    out += value.toString(QStringLiteral("HH:mm:ss"));
                else
                    out += QString(n, QLatin1Char('t'));
                break;
            case 'a': {
                const bool pm = time.hour() >= 12;
                // The case of the pattern's first letter sets the case of the mark, so "am/pm"
                // writes "pm".
                const bool upper = t.text.front().isUpper();
                QString mark = t.length == 5 ? (pm ? QStringLiteral("PM") : QStringLiteral("AM"))
                                             : (pm ? QStringLiteral("P") : QStringLiteral("A"));
                out += upper ? mark : mark.toLower();
                break;
            }
            default:
                break;
        }
    }
    return out;
}

// Named number formats are handled first. Currency rounds half to even with Round and then uses
// the locale's currency text, while Fixed, Standard and Percent go through RenderSection, which
// rounds half away from zero. Yes/No, True/False and On/Off treat any nonzero value as true.
QString FormatNumber(double value, const QString& pattern)
{
    if (pattern.isEmpty() || Is(pattern, "General Number")) return GeneralNumber(value);
    if (Is(pattern, "Fixed")) return RenderSection(value, QStringLiteral("0.00"), true);
    if (Is(pattern, "Standard")) return RenderSection(value, QStringLiteral("#,##0.00"), true);
    if (Is(pattern, "Percent")) return RenderSection(value, QStringLiteral("0.00%"), true);
    if (Is(pattern, "Currency")) return QLocale().toCurrencyString(Round(value, 2));
    if (Is(pattern, "Yes/No")) return value != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
    if (Is(pattern, "True/False")) return value != 0 ? QStringLiteral("True") : QStringLiteral("False");
    if (Is(pattern, "On/Off")) return value != 0 ? QStringLiteral("On") : QStringLiteral("Off");

    // A negative value uses the second section with no minus of its own, so "0;(0)" on -5 gives
    // "(5)"; a zero value uses the third. When that section is empty or missing, the first section
    // is used, and it writes the minus itself.
    const QStringList sections = SplitSections(pattern);
    if (value < 0 && sections.size() >= 2 && !sections[1].isEmpty())
        return RenderSection(-value, sections[1], false);
    if (value == 0 && sections.size() >= 3 && !sections[2].isEmpty())
        return RenderSection(value, sections[2], false);
    return RenderSection(value, sections[0], true);
}

}  // namespace vb::detail
