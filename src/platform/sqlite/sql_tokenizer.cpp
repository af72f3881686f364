/*
 * Splits SQL text into tokens and gives the helpers the rewrites use to read and rebuild them.
 * Tokenize does not copy: each token's text is a fromRawData view into the source string, so that
 * string must outlive the tokens unless Own gives them copies. Tokens also carry their kind, a
 * national flag for N'..' texts and, for short ASCII words, a case-folded key used for fast
 * keyword tests. Join writes a range back into one new string, restoring each N prefix and the
 * collation marker of collated tokens.
 */
#include "platform/sqlite/sql_tokenizer.h"

#include <array>

namespace sqlite_dialect::detail {

// A word over eight characters or with a non-ASCII character gives 0, meaning no key; otherwise
// its uppercased letters go to the char overload.
quint64 WordKey(const QString& word)
{
    const qsizetype n = word.size();
    if (n > 8) return 0;
    char upper[8];
    for (qsizetype i = 0; i < n; ++i) {
        char16_t c = word.at(i).unicode();
        if (c >= 0x80) return 0;
        if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
        upper[i] = static_cast<char>(c);
    }
    return WordKey(upper, n);
}

// Folds only a-z of the text, so upperWord must be uppercase; lengths must match too, so COUNT
// does not equal COUNTER.
bool EqualsUpper(QStringView text, const char* upperWord)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char16_t c = text[i].unicode();
        if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
        if (upperWord[i] == 0 || c != static_cast<unsigned char>(upperWord[i])) return false;
    }
    return upperWord[n] == 0;
}

bool IsAnyOf(QStringView text, std::initializer_list<const char*> upperWords)
{
    for (const char* w : upperWords)
        if (EqualsUpper(text, w)) return true;
    return false;
}

// Only whitespace tokens qualify; a line comment stops before its line break, which then lies in
// the next whitespace token.
bool Token::hasLineBreak() const
{
    if (kind != TokenKind::Space) return false;
    for (const QChar c : text)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) return true;
    return false;
}

namespace {

bool isWordCharSlow(QChar c)
{
    return c.isLetterOrNumber();
}

// @ and # are word characters, so @p parameters and #temp tables read as single words.
constexpr std::array<bool, 128> kAsciiWordChars = [] {
    std::array<bool, 128> w{};
    for (int c = 0; c < 128; ++c)
        w[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '@' || c == '#' || c == '$';
    return w;
}();

// Names and keywords: letters, digits, _ @ # $ (a table for ASCII, which is nearly every text).
inline bool isWordChar(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x80 ? kAsciiWordChars[u] : isWordCharSlow(c);
}

// Length of a #dd/mm/yyyy# form starting at i, or 0.
qsizetype hashDateLength(const QString& s, qsizetype i)
{
    // Needs a digit right after #, at most 23 characters of digits, / - : or space, a closing #,
    // and more than four characters between the marks; otherwise 0, and #12# or #tmp become words.
    qsizetype j = i + 1;
    while (j < s.size() && j - i < 24 &&
           (s[j].isDigit() || s[j] == QLatin1Char('/') || s[j] == QLatin1Char('-') ||
            s[j] == QLatin1Char(':') || s[j] == QLatin1Char(' ')))
        ++j;
    if (j < s.size() && s[j] == QLatin1Char('#') && j > i + 5 && s[i + 1].isDigit()) return j - i + 1;
    return 0;
}

}  // namespace

Tokens Tokenize(const QString& s)
{
    Tokens out;
    const qsizetype n = s.size();
    out.reserve(static_cast<size_t>(n / 3 + 4));
    qsizetype i = 0;
    // Word keys pack up to eight uppercased ASCII characters; a non-ASCII one sets all bits, reset
    // to 0, so that word gets no key.
    auto push = [&](TokenKind k, qsizetype from, qsizetype to, bool national = false) {
        quint64 key = 0;
        if (k == TokenKind::Word && to - from <= 8) {
            for (qsizetype j = from; j < to && key != ~quint64(0); ++j) {
                char16_t c = s[j].unicode();
                if (c >= 0x80)
                    key = ~quint64(0);
                else
                    key = key << 8 | (c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c);
            }
            if (key == ~quint64(0)) key = 0;
        }
        out.emplace_back(k, QString::fromRawData(s.constData() + from, to - from), national, key);
    };
    while (i < n) {
        const QChar c = s[i];
        const qsizetype start = i;
        if (c.isSpace()) {
            while (i < n && s[i].isSpace()) ++i;
            push(TokenKind::Space, start, i);
        } else if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
            while (i < n && s[i] != QLatin1Char('\n') && s[i] != QLatin1Char('\r')) ++i;
            push(TokenKind::Comment, start, i);
        } else if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
            const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            push(TokenKind::Comment, start, i);
        } else if (c == QLatin1Char('\'') ||
                   ((c == QLatin1Char('N') || c == QLatin1Char('n')) && i + 1 < n &&
                    s[i + 1] == QLatin1Char('\'') && (i == 0 || !isWordChar(s[i - 1])))) {
            const bool national = c != QLatin1Char('\'');
            i += national ? 2 : 1;
            while (i < n) {
                if (s[i] == QLatin1Char('\'')) {
                    if (i + 1 < n && s[i + 1] == QLatin1Char('\'')) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            // A doubled quote stays inside; an unclosed text runs to the end. For N'..' the token
            // starts at the quote with national set, and Join writes the N back.
            push(TokenKind::Text, national ? start + 1 : start, i, national);
        } else if (c == QLatin1Char('[')) {
            while (i < n && s[i] != QLatin1Char(']')) ++i;
            // A bracketed name ends at the first ]; an unclosed one runs to the end.
            i = i < n ? i + 1 : n;
            push(TokenKind::Bracketed, start, i);
        } else if (c == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (s[i] == QLatin1Char('"')) {
                    if (i + 1 < n && s[i + 1] == QLatin1Char('"')) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            push(TokenKind::DoubleQuoted, start, i);
        } else if (c == QLatin1Char('#') && hashDateLength(s, i) > 0) {
            i += hashDateLength(s, i);
            push(TokenKind::HashDate, start, i);
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s[i + 1].isDigit())) {
            while (i < n && (s[i].isDigit() || s[i] == QLatin1Char('.'))) ++i;
            // An exponent is taken only when a digit, or a sign then a digit, follows the e; 1.2.3
            // is one number.
            if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E')) && i + 1 < n &&
                (s[i + 1].isDigit() || ((s[i + 1] == QLatin1Char('+') || s[i + 1] == QLatin1Char('-')) &&
                                        i + 2 < n && s[i + 2].isDigit()))) {
                i += 2;
                while (i < n && s[i].isDigit()) ++i;
            }
            // A number glued to letters (e.g. 1st, 0x1F) is one word.
            if (i < n && isWordChar(s[i])) {
                while (i < n && isWordChar(s[i])) ++i;
                push(TokenKind::Word, start, i);
            } else {
                push(TokenKind::Number, start, i);
            }
        } else if (isWordChar(c)) {
            while (i < n && isWordChar(s[i])) ++i;
            push(TokenKind::Word, start, i);
        } else {
            // Two-character operators are tried first, so <> and || are single tokens; any other
            // character is a token alone.
            static const char* const twoChar[] = {"<>", "<=", ">=", "!=", "||", "!<", "!>"};
            bool two = false;
            if (i + 1 < n) {
                for (const char* op : twoChar)
                    if (s[i] == QLatin1Char(op[0]) && s[i + 1] == QLatin1Char(op[1])) two = true;
            }
            i += two ? 2 : 1;
            push(TokenKind::Punct, start, i);
        }
    }
    return out;
}

// Deep-copies each token's text so the tokens outlive the string Tokenize read.
void Own(Tokens& tokens)
{
    for (Token& t : tokens)
        if (!t.text.isEmpty()) t.text = QString(t.text.constData(), t.text.size());
}

// Sizes the result first, counting the N of national texts and the marker of collated tokens, then
// copies into one buffer; the result owns its characters though tokens are views.
QString Join(const Tokens& tokens, size_t from, size_t to)
{
    to = std::min(to, tokens.size());
    static const QString collation = QStringLiteral(" COLLATE SQLSERVER");
    qsizetype size = 0;
    for (size_t i = from; i < to; ++i)
        size += tokens[i].text.size() + (tokens[i].kind == TokenKind::Text && tokens[i].national ? 1 : 0) +
                (tokens[i].collated ? collation.size() : 0);
    // Written in place: a text of its own, whatever characters the tokens point at.
    QString out(size, Qt::Uninitialized);
    QChar* p = out.data();
    for (size_t i = from; i < to; ++i) {
        if (tokens[i].kind == TokenKind::Text && tokens[i].national) *p++ = QLatin1Char('N');
        const QString& t = tokens[i].text;
        std::copy(t.constData(), t.constData() + t.size(), p);
        p += t.size();
        if (tokens[i].collated) {
            std::copy(collation.constData(), collation.constData() + collation.size(), p);
            p += collation.size();
        }
    }
    return out;
}

// Strips the quotes, or only a leading one of an unclosed literal, and turns '' into ': 'it''s'
// gives it's; Quote does the reverse.
QString Unquote(const Token& t)
{
    QString s = t.text;
    if (s.size() >= 2 && s.front() == QLatin1Char('\'') && s.back() == QLatin1Char('\''))
        s = s.mid(1, s.size() - 2);
    else if (s.size() >= 1 && s.front() == QLatin1Char('\''))
        s = s.mid(1);
    if (s.indexOf(QLatin1Char('\'')) >= 0) s.replace(QLatin1String("''"), QLatin1String("'"));
    return s;
}

QString Quote(const QString& value)
{
    QString v = value;
    v.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

// Skips tokens isSpace reports; a negative from starts at 0, and -1 means none is left.
int NextSignificant(const Tokens& t, int from)
{
    const int n = static_cast<int>(t.size());
    for (int i = std::max(from, 0); i < n; ++i)
        if (!t[i].isSpace()) return i;
    return -1;
}

int PrevSignificant(const Tokens& t, int from)
{
    for (int i = std::min(from, static_cast<int>(t.size()) - 1); i >= 0; --i)
        if (!t[i].isSpace()) return i;
    return -1;
}

// open should hold a "("; gives the ")" that brings the depth back to zero, or -1 if the tokens
// end first. Parentheses inside texts, brackets and comments are within single tokens and never
// count.
int MatchingParen(const Tokens& t, int open)
{
    int depth = 0;
    for (int i = open; i < static_cast<int>(t.size()); ++i) {
        if (t[i].isPunct("("))
            ++depth;
        else if (t[i].isPunct(")") && --depth == 0)
            return i;
    }
    return -1;
}

}  // namespace sqlite_dialect::detail
