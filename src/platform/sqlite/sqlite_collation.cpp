#include "platform/sqlite/sqlite_collation.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include <QChar>
#include <QString>

#include "platform/sqlite/sqlite_api.h"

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
    int letter = 0;      // case and accents removed
    int accent = 0;      // 0 for none
    bool upper = false;  // the case, for the case-sensitive variants
};

struct Sensitivity {
    bool accents = true;
    bool cases = false;
};

constexpr Sensitivity kCiAs{true, false};
constexpr Sensitivity kCiAi{false, false};
constexpr Sensitivity kCsAs{true, true};
constexpr Sensitivity kCsAi{false, true};

Weight weightOfChar(QChar ch)
{
    const char16_t u = ch.unicode();
    if (u == 0xD1 || u == 0xF1) return {'N' * 2 + 1, 0, u == 0xD1};
    const bool upper = ch.isUpper();
    int accent = 0;
    const QString d = ch.decomposition();
    if (!d.isEmpty() && ch.isLetter() && d.at(0).unicode() < 0x250) {
        accent = d.size() > 1 ? d.at(1).unicode() - 0x2FF : 1;
        ch = d.at(0);
    }
    return {ch.toUpper().unicode() * 2, accent, upper};
}

// Plain ASCII needs no decoding and no Unicode tables: its weights are a table of their own.
constexpr std::array<Weight, 128> kAsciiWeights = [] {
    std::array<Weight, 128> w{};
    for (int c = 0; c < 128; ++c) {
        const bool lower = c >= 'a' && c <= 'z';
        w[c] = {(lower ? c - 'a' + 'A' : c) * 2, 0, c >= 'A' && c <= 'Z'};
    }
    return w;
}();

Weight weightOf(char32_t cp)
{
    static const std::array<Weight, 256> latin = [] {
        std::array<Weight, 256> w{};
        for (int c = 0; c < 256; ++c) w[c] = weightOfChar(QChar(static_cast<char16_t>(c)));
        return w;
    }();
    if (cp < 128) return kAsciiWeights[cp];
    if (cp < 256) return latin[cp];
    if (cp > 0xFFFF) return {static_cast<int>(cp) * 2, 0, false};
    return weightOfChar(QChar(static_cast<char16_t>(cp)));
}

// Next code point of a UTF-8 text (malformed bytes read as themselves).
char32_t nextCodePoint(const unsigned char*& p, const unsigned char* end)
{
    const unsigned char c = *p++;
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = extra == 3 ? (c & 0x07) : extra == 2 ? (c & 0x0F) : (c & 0x1F);
    if (extra == 0) return c;
    while (extra-- > 0 && p < end && (*p & 0xC0) == 0x80) cp = (cp << 6) | (*p++ & 0x3F);
    return cp;
}

// The weight of the next character of a UTF-8 text.
Weight nextWeight(const unsigned char*& p, const unsigned char* end)
{
    if (*p < 0x80) return kAsciiWeights[*p++];
    return weightOf(nextCodePoint(p, end));
}

int compareTexts(int lenA, const void* a, int lenB, const void* b, Sensitivity mode)
{
    auto pa = static_cast<const unsigned char*>(a);
    auto pb = static_cast<const unsigned char*>(b);
    while (lenA > 0 && pa[lenA - 1] == ' ') --lenA;
    while (lenB > 0 && pb[lenB - 1] == ' ') --lenB;
    const unsigned char* ea = pa + lenA;
    const unsigned char* eb = pb + lenB;
    int accentOrder = 0;  // the first accent difference, used only when the letters are equal
    int caseOrder = 0;    // the first case difference, used only when letters and accents are equal
    // Keys mostly share long plain-ASCII prefixes (voucher ids, account codes): those are skipped
    // eight bytes at a time, as the loop below would skip them one by one.
    while (ea - pa >= 8 && eb - pb >= 8) {
        std::uint64_t wa = 0;
        std::uint64_t wb = 0;
        std::memcpy(&wa, pa, 8);
        std::memcpy(&wb, pb, 8);
        if (wa != wb || (wa & 0x8080808080808080ULL) != 0) break;
        pa += 8;
        pb += 8;
    }
    while (pa < ea && pb < eb) {
        // The same ASCII byte on both sides weighs the same: no table needed.
        if (*pa == *pb && *pa < 0x80) {
            ++pa;
            ++pb;
            continue;
        }
        const Weight wa = nextWeight(pa, ea);
        const Weight wb = nextWeight(pb, eb);
        if (wa.letter != wb.letter) return wa.letter < wb.letter ? -1 : 1;
        if (accentOrder == 0 && wa.accent != wb.accent) accentOrder = wa.accent < wb.accent ? -1 : 1;
        if (caseOrder == 0 && wa.upper != wb.upper) caseOrder = wa.upper ? 1 : -1;
    }
    if (pa < ea) return 1;
    if (pb < eb) return -1;
    if (mode.accents && accentOrder != 0) return accentOrder;
    return mode.cases ? caseOrder : 0;
}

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
    enum Kind { AnyRun, AnyOne, Char, Class } kind = Char;
    Weight weight;                                  // Char
    bool ascii = false;                             // Char: a plain ASCII character
    std::vector<std::pair<Weight, Weight>> ranges;  // Class: single characters are ranges of one
    bool negated = false;                           // Class
};

struct Pattern {
    std::vector<PatternItem> items;
    bool valid = true;  // false for an escape character that escapes nothing: matches nothing
    std::optional<char32_t> escape;
};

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
        if (escape && cp == *escape) {
            if (p >= end) {
                out.valid = false;
                break;
            }
            item.weight = weightOf(nextCodePoint(p, end));
        } else if (cp == '%') {
            if (!out.items.empty() && out.items.back().kind == PatternItem::AnyRun) continue;
            item.kind = PatternItem::AnyRun;
        } else if (cp == '_') {
            item.kind = PatternItem::AnyOne;
        } else if (cp == '[') {
            const unsigned char* close = p;
            while (close < end && *close != ']') ++close;
            if (close >= end) {  // no closing bracket: the bracket itself
                item.weight = weightOf(cp);
            } else {
                item.kind = PatternItem::Class;
                const unsigned char* q = p;
                if (q < close && *q == '^') {
                    item.negated = true;
                    ++q;
                }
                while (q < close) {
                    const Weight lo = weightOf(nextCodePoint(q, close));
                    if (q + 1 < close && *q == '-') {
                        ++q;
                        item.ranges.push_back({lo, weightOf(nextCodePoint(q, close))});
                    } else {
                        item.ranges.push_back({lo, lo});
                    }
                }
                p = close + 1;
            }
        } else {
            item.weight = weightOf(cp);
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
            for (const auto& [lo, hi] : item.ranges)
                in = in || (compareWeights(lo, w, mode) <= 0 && compareWeights(w, hi, mode) <= 0);
            return in != item.negated;
        }
        case PatternItem::AnyRun:
            break;
    }
    return false;
}

// One pass over the text's bytes with a single back-track point per %, as every other item takes
// exactly one character; plain ASCII is weighed from its table, without decoding.
bool matchText(const Pattern& pattern, const unsigned char* text, const unsigned char* end, Sensitivity mode)
{
    if (!pattern.valid) return false;
    const auto& items = pattern.items;
    const size_t n = items.size();
    size_t pi = 0;
    size_t starItem = SIZE_MAX;
    const unsigned char* starText = nullptr;
    const unsigned char* ti = text;
    while (ti < end) {
        if (pi < n && items[pi].kind == PatternItem::AnyRun) {
            starItem = pi++;
            starText = ti;
            continue;
        }
        if (pi < n) {
            const PatternItem& item = items[pi];
            if (starItem != SIZE_MAX && pi == starItem + 1 && item.ascii) {
                // Right after a %: the run takes every ASCII character that cannot start the rest.
                while (ti < end && *ti < 0x80 && kAsciiWeights[*ti].letter != item.weight.letter) ++ti;
                starText = ti;
                if (ti == end) break;
            }
            if (item.ascii && *ti < 0x80) {
                // Both plain ASCII: no accents, one table look-up.
                const Weight& w = kAsciiWeights[*ti];
                if (w.letter == item.weight.letter && (!mode.cases || w.upper == item.weight.upper)) {
                    ++pi;
                    ++ti;
                    continue;
                }
            } else {
                const unsigned char* next = ti;
                if (itemMatches(item, nextWeight(next, end), mode)) {
                    ++pi;
                    ti = next;
                    continue;
                }
            }
        }
        if (starItem == SIZE_MAX) return false;
        pi = starItem + 1;
        if (*starText < 0x80)  // the run takes one more character
            ++starText;
        else
            nextWeight(starText, end);
        ti = starText;
    }
    while (pi < n && items[pi].kind == PatternItem::AnyRun) ++pi;
    return pi == n;
}

void fnLike(sqlite3_context* ctx, int argc, sqlite3_value** v)
{
    const Sensitivity mode = *static_cast<const Sensitivity*>(sqlite3_user_data(ctx));
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(v[i]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    std::optional<char32_t> escape;
    if (argc > 2) {
        auto e = static_cast<const unsigned char*>(sqlite3_value_text(v[2]));
        const unsigned char* eEnd = e + sqlite3_value_bytes(v[2]);
        if (e < eEnd) escape = nextCodePoint(e, eEnd);
        if (!escape || e != eEnd)
            return sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
    }
    // The pattern is usually the same for every row: compiled once per statement.
    auto* pattern = static_cast<Pattern*>(sqlite3_get_auxdata(ctx, 0));
    if (!pattern || pattern->escape != escape) {
        // The engine's own limit on a pattern's length holds for ours too.
        if (sqlite3_value_bytes(v[0]) >
            sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1))
            return sqlite3_result_error(ctx, "LIKE or GLOB pattern too complex", -1);
        auto p = static_cast<const unsigned char*>(sqlite3_value_text(v[0]));
        sqlite3_set_auxdata(ctx, 0, new Pattern(compilePattern(p, p + sqlite3_value_bytes(v[0]), escape)),
                            [](void* d) { delete static_cast<Pattern*>(d); });
        pattern = static_cast<Pattern*>(sqlite3_get_auxdata(ctx, 0));
        if (!pattern) return sqlite3_result_error_nomem(ctx);
    }
    auto t = static_cast<const unsigned char*>(sqlite3_value_text(v[1]));
    const unsigned char* tEnd = t + sqlite3_value_bytes(v[1]);
    bool match = matchText(*pattern, t, tEnd, mode);
    // Trailing blanks of the text do not count (those of the pattern do).
    if (!match && tEnd > t && tEnd[-1] == ' ') {
        while (tEnd > t && tEnd[-1] == ' ') --tEnd;
        match = matchText(*pattern, t, tEnd, mode);
    }
    sqlite3_result_int(ctx, match ? 1 : 0);
}

}  // namespace

namespace detail {

bool RegisterCollations(sqlite3* h)
{
    bool ok = true;
    static const struct {
        const char* name;
        int (*compare)(void*, int, const void*, int, const void*);
    } collations[] = {{"SQLSERVER", compareCollation<kCiAs>},
                      {"SQLSERVER_AI", compareCollation<kCiAi>},
                      {"SQLSERVER_CS", compareCollation<kCsAs>},
                      {"SQLSERVER_CS_AI", compareCollation<kCsAi>}};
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
    for (const auto& l : likes)
        for (int args : {2, 3})
            ok = sqlite3_create_function_v2(h, l.name, args, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                            const_cast<Sensitivity*>(l.mode), fnLike, nullptr, nullptr,
                                            nullptr) == SQLITE_OK &&
                 ok;
    return ok;
}

}  // namespace detail

}  // namespace sqlite_ext
