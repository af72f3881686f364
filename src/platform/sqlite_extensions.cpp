/*
 * Gives a Qt SQLite connection SQL Server behaviour: four collations that compare letters first,
 * then accents, then optionally case, with Ñ after N and trailing blanks ignored; LIKE functions
 * that match under the same weights; the SQL Server scalar functions; and a name-keyed registry of
 * stored procedures. Register takes the native handle from an open QSqlDatabase and installs the
 * collations, the LIKE variants and the functions on it. It returns false when there is no handle
 * or when any registration is refused. Collation and LIKE share one way of weighing characters
 * (weightOf, nextWeight), so a LIKE class range follows the same order as ORDER BY.
 */
#include "platform/sqlite_extensions.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include <QDateTime>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

#include "platform/sql_dates.h"

using sqlite_dialect::detail::DateForms;
using sqlite_dialect::detail::IsoDateText;
using sqlite_dialect::detail::ParseDateText;

namespace sqlite_ext {

namespace {

// ---- the collation ---------------------------------------------------------------------------
// Case ignored, accents kept as a second level (as SQL Server's CI_AS collations do: "José" <>
// "Jose", and "camión" < "camiona" because the letters decide before the accents), Ñ its own
// letter between N and O as the Spanish order has it, trailing blanks ignored (SQL Server pads
// the shorter text with blanks). SQLSERVER_AI, for an explicit accent-insensitive COLLATE,
// drops the second level; SQLSERVER_CS and SQLSERVER_CS_AI, for an explicit case-sensitive one,
// add case as the last level (lower case first, as the Windows collations order it).

struct Weight {
    // The base letter, uppercased, times two. The odd values in between are left free, so Ñ can
    // sort between N and O.
    int letter = 0;      // case and accents removed
    // The code of the combining mark minus 0x2FF, so U+0300 is 1 and U+0301 (acute) is 2; a
    // one-character decomposition gives 1.
    int accent = 0;      // 0 for none
    bool upper = false;  // the case, for the case-sensitive variants
};

struct Sensitivity {
    bool accents = true;
    bool cases = false;
};

// The four modes behind SQLSERVER, SQLSERVER_AI, SQLSERVER_CS and SQLSERVER_CS_AI, in {accents,
// cases} order.
constexpr Sensitivity kCiAs{true, false};
constexpr Sensitivity kCiAi{false, false};
constexpr Sensitivity kCsAs{true, true};
constexpr Sensitivity kCsAi{false, true};

Weight weightOfChar(QChar ch)
{
    const char16_t u = ch.unicode();
    // Ñ and ñ get 'N'*2+1, which is after every N (N*2) and before O (N*2+2). Only Ñ is marked
    // upper case.
    if (u == 0xD1 || u == 0xF1) return {'N' * 2 + 1, 0, u == 0xD1};
    // Case is taken from the original character, before it is decomposed, so É still counts as
    // upper case.
    const bool upper = ch.isUpper();
    int accent = 0;
    const QString d = ch.decomposition();
    // Only letters whose decomposition starts below U+0250 (Latin letters) are split into base
    // letter and accent; other characters keep their own code.
    if (!d.isEmpty() && ch.isLetter() && d.at(0).unicode() < 0x250) {
        accent = d.size() > 1 ? d.at(1).unicode() - 0x2FF : 1;
        ch = d.at(0);
    }
    // é becomes letter 'E'*2 with accent 2, so it weighs the same as E and e at the first level.
    return {ch.toUpper().unicode() * 2, accent, upper};
}

// Plain ASCII needs no decoding and no Unicode tables: its weights are a table of their own.
constexpr std::array<Weight, 128> kAsciiWeights = [] {
    // a and A both get letter 'A'*2 = 130 and differ only in upper; ASCII characters never have an
    // accent.
    std::array<Weight, 128> w{};
    for (int c = 0; c < 128; ++c) {
        const bool lower = c >= 'a' && c <= 'z';
        w[c] = {(lower ? c - 'a' + 'A' : c) * 2, 0, c >= 'A' && c <= 'Z'};
    }
    return w;
}();

Weight weightOf(char32_t cp)
{
    // The Latin-1 weights are computed once, on the first call; C++ makes this static
    // initialisation thread-safe.
    static const std::array<Weight, 256> latin = [] {
        std::array<Weight, 256> w{};
        for (int c = 0; c < 256; ++c) w[c] = weightOfChar(QChar(static_cast<char16_t>(c)));
        return w;
    }();
    if (cp < 128) return kAsciiWeights[cp];
    if (cp < 256) return latin[cp];
    // Characters outside the BMP are weighed by their own code point, with no case folding and no
    // accent.
    if (cp > 0xFFFF) return {static_cast<int>(cp) * 2, 0, false};
    // Other BMP characters are weighed on every call, without a table.
    return weightOfChar(QChar(static_cast<char16_t>(cp)));
}

// Next code point of a UTF-8 text (malformed bytes read as themselves).
char32_t nextCodePoint(const unsigned char*& p, const unsigned char* end)
{
    const unsigned char c = *p++;
    if (c < 0x80) return c;
    // The number of continuation bytes follows from the lead byte's high bits.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = extra == 3 ? (c & 0x07) : extra == 2 ? (c & 0x0F) : (c & 0x1F);
    // A stray continuation byte (0x80-0xBF) is returned as itself, as one character.
    if (extra == 0) return c;
    while (extra-- > 0 && p < end && (*p & 0xC0) == 0x80) cp = (cp << 6) | (*p++ & 0x3F);
    // Decoding stops at the end or at a byte that is not a continuation, so a truncated sequence
    // yields the bits read so far and the next byte starts a new character.
    return cp;
}

// The weight of the next character of a UTF-8 text.
Weight nextWeight(const unsigned char*& p, const unsigned char* end)
{
    // ASCII is weighed from the table without decoding; other bytes are decoded first.
    if (*p < 0x80) return kAsciiWeights[*p++];
    return weightOf(nextCodePoint(p, end));
}

int compareTexts(int lenA, const void* a, int lenB, const void* b, Sensitivity mode)
{
    auto pa = static_cast<const unsigned char*>(a);
    auto pb = static_cast<const unsigned char*>(b);
    while (lenA > 0 && pa[lenA - 1] == ' ') --lenA;
    while (lenB > 0 && pb[lenB - 1] == ' ') --lenB;
    // The trailing blanks have already been trimmed at this point, so 'ab  ' and 'ab' compare
    // equal.
    const unsigned char* ea = pa + lenA;
    const unsigned char* eb = pb + lenB;
    int accentOrder = 0;  // the first accent difference, used only when the letters are equal
    int caseOrder = 0;    // the first case difference, used only when letters and accents are equal
    while (pa < ea && pb < eb) {
        // The same ASCII byte on both sides weighs the same: no table needed.
        if (*pa == *pb && *pa < 0x80) {
            ++pa;
            ++pb;
            continue;
        }
        const Weight wa = nextWeight(pa, ea);
        const Weight wb = nextWeight(pb, eb);
        // A letter difference decides at once, even after an earlier accent or case difference:
        // 'éb' < 'ec'.
        if (wa.letter != wb.letter) return wa.letter < wb.letter ? -1 : 1;
        if (accentOrder == 0 && wa.accent != wb.accent) accentOrder = wa.accent < wb.accent ? -1 : 1;
        // True upper case sorts after lower case, so under a case-sensitive mode 'a' < 'A'.
        if (caseOrder == 0 && wa.upper != wb.upper) caseOrder = wa.upper ? 1 : -1;
    }
    // The longer text wins before accents are looked at: 'camión' < 'camiona', because 'camion'
    // runs out first.
    if (pa < ea) return 1;
    if (pb < eb) return -1;
    // 'José' against 'Jose': the letters are equal and é's accent 2 is greater than 0, so 'José' >
    // 'Jose'. Under the AI modes this step is skipped and the two are equal.
    if (mode.accents && accentOrder != 0) return accentOrder;
    return mode.cases ? caseOrder : 0;
}

// The mode is a template argument bound to one of the constexpr objects, so each collation gets
// its own plain function pointer for the engine.
template <const Sensitivity& mode>
int compareCollation(void*, int lenA, const void* a, int lenB, const void* b)
{
    return compareTexts(lenA, a, lenB, b, mode);
}

// ---- LIKE ------------------------------------------------------------------------------------
// SQL Server's LIKE under the collation: % any run, _ any one character, [abc], [a-c] and [^..]
// classes (ranges by the collation's order), an ESCAPE character that makes the next one
// literal; letters compared as the collation compares them; trailing blanks of the text ignored.

struct PatternItem {
    // AnyRun is %, AnyOne is _, Char is one literal character and Class is a bracket expression.
    enum Kind { AnyRun, AnyOne, Char, Class } kind = Char;
    Weight weight;                                  // Char
    bool ascii = false;                             // Char: a plain ASCII character
    // Each range is inclusive at both ends; a single character x is stored as the range {x, x}.
    std::vector<std::pair<Weight, Weight>> ranges;  // Class: single characters are ranges of one
    bool negated = false;                           // Class
};

struct Pattern {
    std::vector<PatternItem> items;
    bool valid = true;  // false for an escape character that escapes nothing: matches nothing
    // Kept with the compiled pattern so fnLike can tell whether a cached pattern was built with
    // the same ESCAPE.
    std::optional<char32_t> escape;
};

// Uses the same levels as compareTexts, but each level decides at once, since a pattern item is
// compared against one character at a time.
int compareWeights(const Weight& a, const Weight& b, Sensitivity mode)
{
    if (a.letter != b.letter) return a.letter < b.letter ? -1 : 1;
    if (mode.accents && a.accent != b.accent) return a.accent < b.accent ? -1 : 1;
    if (mode.cases && a.upper != b.upper) return a.upper ? 1 : -1;
    return 0;
}

Pattern compilePattern(const unsigned char* p, const unsigned char* end, std::optional<char32_t> escape)
{
    Pattern out;
    out.escape = escape;
    while (p < end) {
        const char32_t cp = nextCodePoint(p, end);
        PatternItem item;
        // The character after the escape becomes a literal Char. ascii stays false, so matching
        // weighs it in full even when it is ASCII.
        if (escape && cp == *escape) {
            if (p >= end) {
                // An escape as the last character makes the whole pattern match nothing.
                out.valid = false;
                break;
            }
            item.weight = weightOf(nextCodePoint(p, end));
        } else if (cp == '%') {
            // Runs such as %%% collapse into one AnyRun, so matching keeps a single back-track
            // point per run.
            if (!out.items.empty() && out.items.back().kind == PatternItem::AnyRun) continue;
            item.kind = PatternItem::AnyRun;
        } else if (cp == '_') {
            item.kind = PatternItem::AnyOne;
        } else if (cp == '[') {
            // The search for the closing byte ']' starts right after '['; inside the brackets
            // every character up to it is read as written.
            const unsigned char* close = p;
            while (close < end && *close != ']') ++close;
            if (close >= end) {  // no closing bracket: the bracket itself
                item.weight = weightOf(cp);
            } else {
                item.kind = PatternItem::Class;
                const unsigned char* q = p;
                // A leading ^ negates the class; '[^]' is an empty, negated class.
                if (q < close && *q == '^') {
                    item.negated = true;
                    ++q;
                }
                while (q < close) {
                    const Weight lo = weightOf(nextCodePoint(q, close));
                    // A dash forms a range only when a character follows it before ']': '[a-c]' is
                    // a range, while '[a-]' holds 'a' and '-'. '[]' has no ranges and matches no
                    // character.
                    if (q + 1 < close && *q == '-') {
                        ++q;
                        item.ranges.push_back({lo, weightOf(nextCodePoint(q, close))});
                    } else {
                        item.ranges.push_back({lo, lo});
                    }
                }
                // Parsing resumes after the ']'.
                p = close + 1;
            }
        } else {
            item.weight = weightOf(cp);
            // Marks plain ASCII literals for the table-only fast path in matchText.
            item.ascii = cp < 0x80;
        }
        out.items.push_back(std::move(item));
    }
    return out;
}

bool itemMatches(const PatternItem& item, const Weight& w, Sensitivity mode)
{
    switch (item.kind) {
        case PatternItem::AnyOne:
            return true;
        case PatternItem::Char:
            return compareWeights(item.weight, w, mode) == 0;
        case PatternItem::Class: {
            bool in = false;
            // Inclusive bounds under the mode: under CI_AS, '[a-c]' matches 'B' and also 'á',
            // since á's letter is A and its accent only orders it after a.
            for (const auto& [lo, hi] : item.ranges)
                in = in || (compareWeights(lo, w, mode) <= 0 && compareWeights(w, hi, mode) <= 0);
            // Negation flips membership: '[^0-9]' matches any character outside the digits.
            return in != item.negated;
        }
        case PatternItem::AnyRun:
            break;
    }
    // AnyRun is never matched here; matchText handles it before calling this.
    return false;
}

// One pass over the text's bytes with a single back-track point per %, as every other item takes
// exactly one character; plain ASCII is weighed from its table, without decoding.
bool matchText(const Pattern& pattern, const unsigned char* text, const unsigned char* end, Sensitivity mode)
{
    // An invalid pattern (one ending in a lone escape) matches no text at all.
    if (!pattern.valid) return false;
    const auto& items = pattern.items;
    const size_t n = items.size();
    size_t pi = 0;
    // SIZE_MAX means no % has been seen yet, so a mismatch fails outright.
    size_t starItem = SIZE_MAX;
    const unsigned char* starText = nullptr;
    const unsigned char* ti = text;
    while (ti < end) {
        if (pi < n && items[pi].kind == PatternItem::AnyRun) {
            // Records the % as the back-track point. The run starts empty, and the loop then tries
            // the next item at the same text position.
            starItem = pi++;
            starText = ti;
            continue;
        }
        if (pi < n) {
            const PatternItem& item = items[pi];
            // Applies only right after a %, and only when the next item is a plain ASCII literal.
            if (starItem != SIZE_MAX && pi == starItem + 1 && item.ascii) {
                // Right after a %: the run takes every ASCII character that cannot start the rest.
                while (ti < end && *ti < 0x80 && kAsciiWeights[*ti].letter != item.weight.letter) ++ti;
                // Only the letter is compared, so characters that differ in case are kept and the
                // check that follows settles them under the mode. Skipped characters are absorbed
                // by the run for good, which is why starText moves up.
                starText = ti;
                // No candidate was left for the literal, so the rest cannot match; after the loop,
                // pi still points at the literal and the result is false.
                if (ti == end) break;
            }
            // Both sides are ASCII: there is no accent, so letter plus (when case counts) case
            // decides.
            if (item.ascii && *ti < 0x80) {
                // Both plain ASCII: no accents, one table look-up.
                const Weight& w = kAsciiWeights[*ti];
                if (w.letter == item.weight.letter && (!mode.cases || w.upper == item.weight.upper)) {
                    ++pi;
                    ++ti;
                    continue;
                }
            } else {
                // General path: one character is decoded from a copy of the position, which is
                // committed only on a match.
                const unsigned char* next = ti;
                if (itemMatches(item, nextWeight(next, end), mode)) {
                    ++pi;
                    ti = next;
                    continue;
                }
            }
        }
        // A mismatch with no earlier % means the text cannot match.
        if (starItem == SIZE_MAX) return false;
        // Back-tracks: the last % takes one more character (one byte or one decoded character),
        // and matching resumes with the item after it.
        pi = starItem + 1;
        if (*starText < 0x80)  // the run takes one more character
            ++starText;
        else
            nextWeight(starText, end);
        ti = starText;
    }
    while (pi < n && items[pi].kind == PatternItem::AnyRun) ++pi;
    // A match requires every item to be consumed; trailing % items have already been skipped,
    // since they match the empty rest. An empty text matches '' and '%' but not '_'.
    return pi == n;
}

void fnLike(sqlite3_context* ctx, int argc, sqlite3_value** v)
{
    // The mode comes from the user data given at registration, one per LIKE variant.
    const Sensitivity mode = *static_cast<const Sensitivity*>(sqlite3_user_data(ctx));
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(v[i]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    std::optional<char32_t> escape;
    // The third argument is the ESCAPE text; it must decode to exactly one character, so '' and
    // 'ab' both raise the error.
    if (argc > 2) {
        auto e = static_cast<const unsigned char*>(sqlite3_value_text(v[2]));
        const unsigned char* eEnd = e + sqlite3_value_bytes(v[2]);
        if (e < eEnd) escape = nextCodePoint(e, eEnd);
        if (!escape || e != eEnd)
            return sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
    }
    // The pattern is usually the same for every row: compiled once per statement.
    auto* pattern = static_cast<Pattern*>(sqlite3_get_auxdata(ctx, 0));
    // SQLite drops auxiliary data tied to argument 0 when that argument changes, so a cached
    // Pattern was built from the current pattern text and only the escape needs checking. The
    // length check uses the connection's own LIKE pattern limit.
    if (!pattern || pattern->escape != escape) {
        // The engine's own limit on a pattern's length holds for ours too.
        if (sqlite3_value_bytes(v[0]) >
            sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1))
            return sqlite3_result_error(ctx, "LIKE or GLOB pattern too complex", -1);
        auto p = static_cast<const unsigned char*>(sqlite3_value_text(v[0]));
        // The engine owns the Pattern from here and calls the deleter when it drops it.
        sqlite3_set_auxdata(ctx, 0, new Pattern(compilePattern(p, p + sqlite3_value_bytes(v[0]), escape)),
                            [](void* d) { delete static_cast<Pattern*>(d); });
        // It is fetched again because the engine may already have destroyed the data instead of
        // keeping it; no data is reported as out of memory.
        pattern = static_cast<Pattern*>(sqlite3_get_auxdata(ctx, 0));
        if (!pattern) return sqlite3_result_error_nomem(ctx);
    }
    auto t = static_cast<const unsigned char*>(sqlite3_value_text(v[1]));
    const unsigned char* tEnd = t + sqlite3_value_bytes(v[1]);
    bool match = matchText(*pattern, t, tEnd, mode);
    // Trailing blanks of the text do not count (those of the pattern do).
    if (!match && tEnd > t && tEnd[-1] == ' ') {
        while (tEnd > t && tEnd[-1] == ' ') --tEnd;
        // This second try runs only after a miss on text that ends in blanks, so blanks in the
        // pattern still count: 'ab ' LIKE 'ab' is true, and 'ab' LIKE 'ab ' is false.
        match = matchText(*pattern, t, tEnd, mode);
    }
    sqlite3_result_int(ctx, match ? 1 : 0);
}

// ---- helpers for the functions ---------------------------------------------------------------

QString text(sqlite3_value* v)
{
    // Reads the UTF-8 text with its byte count; a NULL value gives an empty string.
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

bool isNull(sqlite3_value* v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray b = s.toUtf8();
    // The engine copies the bytes, because b ends with this call.
    sqlite3_result_text(ctx, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
}

QDateTime dateArg(sqlite3_value* v)
{
    // Unreadable date text gives an invalid QDateTime, which the callers turn into NULL.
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

// Unit names are trimmed and lower-cased; unknown names give Bad, which every date function here
// answers with NULL.
Unit unitOf(const QString& name)
{
    const QString u = name.trimmed().toLower();
    if (u == QLatin1String("year") || u == QLatin1String("yy") || u == QLatin1String("yyyy"))
        return Unit::Year;
    if (u == QLatin1String("quarter") || u == QLatin1String("qq") || u == QLatin1String("q"))
        return Unit::Quarter;
    if (u == QLatin1String("month") || u == QLatin1String("mm") || u == QLatin1String("m"))
        return Unit::Month;
    // 'y' alone is day of year; only 'yy' and 'yyyy' mean year.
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
    // Subtracting two Julian days gives the calendar days between the dates.
    return d.date().toJulianDay();
}

// ---- the functions ---------------------------------------------------------------------------

void fnGetdate(sqlite3_context* ctx, int, sqlite3_value**)
{
    // Local current time as ISO text, read afresh on every call.
    resultText(ctx, IsoDateText(QDateTime::currentDateTime()));
}

void fnLen(sqlite3_context* ctx, int, sqlite3_value** v)
{
    if (isNull(v[0])) return sqlite3_result_null(ctx);
    QString s = text(v[0]);
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' ')) --n;
    sqlite3_result_int64(ctx, n);
}

void fnCharindex(sqlite3_context* ctx, int argc, sqlite3_value** v)
{
    if (isNull(v[0]) || isNull(v[1])) return sqlite3_result_null(ctx);
    // 1-based start position; 0 and negative values search from the beginning.
    qsizetype from = argc > 2 && !isNull(v[2]) ? std::max<qint64>(sqlite3_value_int64(v[2]) - 1, 0) : 0;
    const QString find = text(v[0]);
    if (find.isEmpty()) return sqlite3_result_int64(ctx, 0);
    // Not found gives -1+1 = 0; the search ignores case.
    sqlite3_result_int64(ctx, text(v[1]).indexOf(find, from, Qt::CaseInsensitive) + 1);
}

void fnLeftRight(sqlite3_context* ctx, int, sqlite3_value** v, bool left)
{
    if (isNull(v[0]) || isNull(v[1])) return sqlite3_result_null(ctx);
    const qint64 n = sqlite3_value_int64(v[1]);
    // A negative count gives NULL; a count larger than the text returns the whole text.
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
    // The parsed value is discarded; only whether the trimmed, non-empty text parses as a double
    // matters.
    return ok && !t.isEmpty();
}

void fnIsnumeric(sqlite3_context* ctx, int, sqlite3_value** v)
{
    const int type = sqlite3_value_type(v[0]);
    // Integers and reals give 1, NULL gives 0, and text is parsed as a number.
    sqlite3_result_int(ctx, type == SQLITE_INTEGER || type == SQLITE_FLOAT ? 1
                            : type == SQLITE_NULL                          ? 0
                                                                           : numericText(text(v[0])));
}

void fnSoloFecha(sqlite3_context* ctx, int, sqlite3_value** v)
{
    if (isNull(v[0])) return sqlite3_result_null(ctx);
    const QDateTime d = dateArg(v[0]);
    if (!d.isValid()) return sqlite3_result_null(ctx);
    // Drops the time of day and keeps the date at 00:00:00.
    resultText(ctx, IsoDateText(QDateTime(d.date(), QTime(0, 0))));
}

qint64 datePart(Unit u, const QDateTime& d)
{
    switch (u) {
        case Unit::Year:
            return d.date().year();
        case Unit::Quarter:
            return (d.date().month() - 1) / 3 + 1;
        case Unit::Month:
            return d.date().month();
        case Unit::DayOfYear:
            return d.date().dayOfYear();
        case Unit::Day:
            return d.date().day();
        case Unit::Week:
            // Sunday-based weeks with week 1 holding 1 January: if 1 January is a Sunday, the 8th,
            // also a Sunday, gives 7/7+1 = 2.
            return (d.date().dayOfYear() + QDate(d.date().year(), 1, 1).dayOfWeek() % 7 - 1) / 7 + 1;
        case Unit::WeekDay:
            // Qt's Sunday is 7, so 7%7+1 = 1, and Saturday's 6 gives 7.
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
    if (isNull(v[1]) || u == Unit::Bad) return sqlite3_result_null(ctx);
    const QDateTime d = dateArg(v[1]);
    if (!d.isValid()) return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, datePart(u, d));
}

void fnYear(sqlite3_context* ctx, int, sqlite3_value** v, Unit u)
{
    // NULL and unreadable dates both end up as NULL through the invalid QDateTime.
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
    // Calendar days between the dates, whatever their times.
    const qint64 days = dayNumber(b) - dayNumber(a);
    const qint64 secsA = a.time().msecsSinceStartOfDay() / 1000;
    const qint64 secsB = b.time().msecsSinceStartOfDay() / 1000;
    qint64 r = 0;
    switch (u) {
        case Unit::Year:
            // Year boundaries only: 31 December to 1 January is 1.
            r = b.date().year() - a.date().year();
            break;
        case Unit::Quarter:
            r = (b.date().year() * 4 + (b.date().month() - 1) / 3) -
                (a.date().year() * 4 + (a.date().month() - 1) / 3);
            break;
        case Unit::Month:
            // Running month indexes: 2023-12-31 to 2024-01-01 gives (2024*12+1)-(2023*12+12) = 1.
            r = (b.date().year() * 12 + b.date().month()) - (a.date().year() * 12 + a.date().month());
            break;
        case Unit::DayOfYear:
        case Unit::Day:
        case Unit::WeekDay:
            r = days;
            break;
        case Unit::Week: {
            // Weeks start on Sunday; 2000-01-02 was one.
            const qint64 sunday = QDate(2000, 1, 2).toJulianDay();
            // Weeks are counted from the Sunday 2000-01-02: Saturday 2000-01-08 is in week 0 and
            // Sunday 2000-01-09 in week 1, so between them one boundary is crossed.
            auto week = [&](qint64 jd) { return static_cast<qint64>(std::floor((jd - sunday) / 7.0)); };
            r = week(dayNumber(b)) - week(dayNumber(a));
            break;
        }
        case Unit::Hour:
            // Hour fields only: 10:59 to 11:00 on the same day gives 1.
            r = days * 24 + b.time().hour() - a.time().hour();
            break;
        case Unit::Minute:
            r = days * 1440 + (secsB / 60) - (secsA / 60);
            break;
        case Unit::Second:
            r = days * 86400 + secsB - secsA;
            break;
        case Unit::Millisecond:
            // Exact elapsed milliseconds, not boundaries crossed.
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
    const qint64 n = sqlite3_value_int64(v[1]);
    QDateTime d = dateArg(v[2]);
    if (!d.isValid()) return sqlite3_result_null(ctx);
    switch (u) {
        case Unit::Year:
            // Year, quarter and month counts are narrowed to int; a day that does not exist is
            // moved to the month's last day: 2024-01-31 plus one month is 2024-02-29.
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
            d = d.addDays(n);
            break;
        case Unit::Week:
            // A week adds seven days; the hour, minute and second cases below add seconds.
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
    resultText(ctx, IsoDateText(d));
}

// convert('TYPE[(n)]', value[, style]): what the translation writes for CONVERT. Character
// types format dates by style (103 dd/mm/yyyy, 3 dd/mm/yy, 112 yyyymmdd, 108 hh:mm:ss, 120/121
// ISO, 101 mm/dd/yyyy) and cut to the length; integer and decimal types give numbers; date types
// give the ISO text the database stores.
void fnConvert(sqlite3_context* ctx, int argc, sqlite3_value** v)
{
    if (isNull(v[1])) return sqlite3_result_null(ctx);
    QString type = text(v[0]).toUpper();
    int length = -1;
    if (const qsizetype p = type.indexOf(QLatin1Char('(')); p >= 0) {
        // 'CHAR(5)' gives length 5 and type CHAR; '(MAX)' means no limit (-1).
        const QString inner = type.mid(p + 1, type.indexOf(QLatin1Char(')')) - p - 1);
        length = inner.compare(QLatin1String("MAX"), Qt::CaseInsensitive) == 0 ? -1 : inner.toInt();
        type = type.left(p);
    }
    const int style = argc > 2 && !isNull(v[2]) ? sqlite3_value_int(v[2]) : 0;
    if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("TEXT"))) {
        QString out;
        const int vt = sqlite3_value_type(v[1]);
        if (vt == SQLITE_TEXT) {
            out = text(v[1]);
            const QDateTime d = ParseDateText(out, DateForms::Unambiguous);
            // Only text that reads as an unambiguous date is reformatted, and only for a listed
            // style; any other text keeps its value.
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
            out = QString::number(sqlite3_value_double(v[1]), 'g', 15);
        } else {
            out = text(v[1]);
        }
        // Character types without a length are cut to 30 characters; TEXT types are never cut.
        if (length < 0 && !type.contains(QLatin1String("TEXT")))
            length = 30;  // SQL Server's length when none is given
        resultText(ctx, length >= 0 ? out.left(length) : out);
        return;
    }
    if (type.contains(QLatin1String("INT")) || type == QLatin1String("BIT")) {
        if (sqlite3_value_type(v[1]) == SQLITE_TEXT) {
            bool ok = false;
            // Integer types accept only whole-number text: '7' gives 7, while 'abc' raises the
            // conversion error.
            const qint64 n = text(v[1]).trimmed().toLongLong(&ok);
            if (!ok)
                return sqlite3_result_error(ctx, "Conversion failed when converting the value to int.", -1);
            return sqlite3_result_int64(ctx, n);
        }
        // Non-text values are truncated toward zero through a double: 2.7 gives 2.
        return sqlite3_result_int64(ctx, static_cast<qint64>(std::trunc(sqlite3_value_double(v[1]))));
    }
    if (type.contains(QLatin1String("DATE")) || type.contains(QLatin1String("TIME"))) {
        const QDateTime d = dateArg(v[1]);
        if (!d.isValid())
            return sqlite3_result_error(
                ctx, "Conversion failed when converting date and/or time from character string.", -1);
        // Date and time types store the ISO text whatever form the input came in.
        return resultText(ctx, IsoDateText(d));
    }
    // DECIMAL, NUMERIC, MONEY, FLOAT, REAL
    if (sqlite3_value_type(v[1]) == SQLITE_TEXT && !numericText(text(v[1])))
        return sqlite3_result_error(ctx, "Error converting data type varchar to numeric.", -1);
    sqlite3_result_double(ctx, sqlite3_value_double(v[1]));
}

// One registration row: SQL name, argument count and whether the function is deterministic.
struct FunctionDef {
    const char* name;
    int args;
    bool deterministic;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
};

// ---- the procedure registry ------------------------------------------------------------------

QString procedureKey(const QString& name)
{
    // Brackets and any owner prefix are dropped and the name is uppercased: '[dbo].[sp1_getCfg]'
    // and 'SP1_GETCFG' give the same key.
    QString n = name.trimmed();
    n.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    if (const qsizetype dot = n.lastIndexOf(QLatin1Char('.')); dot >= 0)
        n = n.mid(dot + 1);  // owner ("dbo.") ignored
    return n.toUpper();
}

// sp1_getCfg @Campo: the configuration row of a key, as the code search box reads it.
ProcedureResult sp1GetCfg(QSqlDatabase& db, const QStringList& arguments)
{
    // Result columns are Valor and ValorAux, in that order, one row per matching configuration
    // entry.
    ProcedureResult r;
    r.columns = {QStringLiteral("Valor"), QStringLiteral("ValorAux")};
    QSqlQuery q(db);
    // The key is compared under the SQLSERVER collation, so case and trailing blanks do not
    // matter; rows of group DATOS come first.
    q.prepare(
        QStringLiteral("SELECT VALOR, VALORAUX FROM TA_CONFIGURACION WHERE CLAVE = ? COLLATE SQLSERVER "
                       "ORDER BY CASE WHEN GRUPO = 'DATOS' COLLATE SQLSERVER THEN 0 ELSE 1 END"));
    // The first argument is the key; with no arguments, QStringList::value gives an empty string.
    q.addBindValue(arguments.value(0));
    if (!q.exec()) {
        // On failure the result carries the driver's error text and no rows.
        r.ok = false;
        r.error = q.lastError().text();
        return r;
    }
    while (q.next()) r.rows.push_back({q.value(0), q.value(1)});
    return r;
}

QHash<QString, Procedure>& procedures()
{
    // Built once, on first use, holding only sp1_getCfg; RegisterProcedure adds to it for the rest
    // of the process.
    static QHash<QString, Procedure> p{{procedureKey(QStringLiteral("sp1_getCfg")), sp1GetCfg}};
    return p;
}

}  // namespace

sqlite3* NativeHandle(const QSqlDatabase& db)
{
    // A closed or invalid connection has no handle to take.
    if (!db.isValid() || !db.isOpen() || !db.driver()) return nullptr;
    const QVariant v = db.driver()->handle();
    // The QSQLITE driver's handle is a QVariant holding a sqlite3*; any other driver's handle is
    // rejected by this type name.
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

bool Register(QSqlDatabase& db)
{
    // Without a native SQLite handle nothing is registered and false is returned.
    sqlite3* h = NativeHandle(db);
    if (!h) return false;
    bool ok = true;
    static const struct {
        const char* name;
        int (*compare)(void*, int, const void*, int, const void*);
    } collations[] = {{"SQLSERVER", compareCollation<kCiAs>},
                      {"SQLSERVER_AI", compareCollation<kCiAi>},
                      {"SQLSERVER_CS", compareCollation<kCsAs>},
                      {"SQLSERVER_CS_AI", compareCollation<kCsAi>}};
    // Each collation is tried even after an earlier one is refused; ok only remembers the refusal.
    for (const auto& c : collations)
        ok = sqlite3_create_collation_v2(h, c.name, SQLITE_UTF8, nullptr, c.compare, nullptr) == SQLITE_OK &&
             ok;
    // LIKE under the default collation replaces the engine's own (which folds only A-Z); an
    // explicit COLLATE before LIKE is translated to the variant of that collation.
    static const struct {
        const char* name;
        const Sensitivity* mode;
    } likes[] = {
        {"like", &kCiAs}, {"mssql_like_ai", &kCiAi}, {"mssql_like_cs", &kCsAs}, {"mssql_like_cs_ai", &kCsAi}};
    // Each of the four LIKE names is registered with two and three arguments; the third is the
    // ESCAPE text. The mode pointer refers to a constexpr object, and fnLike only reads through
    // it.
    for (const auto& l : likes)
        for (int args : {2, 3})
            ok = sqlite3_create_function_v2(h, l.name, args, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                            const_cast<Sensitivity*>(l.mode), fnLike, nullptr, nullptr,
                                            nullptr) == SQLITE_OK &&
                 ok;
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
    // Same table and flags as the collations above: every entry is attempted, and the result is
    // false if any is refused.
    for (const FunctionDef& f : functions) {
        const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        ok = sqlite3_create_function_v2(h, f.name, f.args, flags, nullptr, f.fn, nullptr, nullptr, nullptr) ==
                 SQLITE_OK &&
             ok;
    }
    return ok;
}

void RegisterProcedure(const QString& name, Procedure procedure)
{
    // A name already present is replaced, since the key is normalised and QHash::insert
    // overwrites.
    procedures().insert(procedureKey(name), std::move(procedure));
}

const Procedure* FindProcedure(const QString& name)
{
    auto it = procedures().constFind(procedureKey(name));
    // The pointer refers into the registry's hash, so it stays valid only until the registry is
    // next changed.
    return it == procedures().constEnd() ? nullptr : &*it;
}

}  // namespace sqlite_ext
