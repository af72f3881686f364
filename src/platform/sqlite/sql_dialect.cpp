#include "platform/sqlite/sql_dialect.h"

#include "platform/sqlite/sql_dates.h"
#include "platform/sqlite/sql_rewrites.h"
#include "platform/sqlite/sql_tokenizer.h"

namespace sqlite_dialect {

using namespace detail;

namespace {

int count(const Tokens& t)
{
    return static_cast<int>(t.size());
}

bool isTableHint(const Token& t)
{
    return t.kind == TokenKind::Word &&
           IsAnyOf(t.text, {"NOLOCK", "READUNCOMMITTED", "ROWLOCK", "UPDLOCK", "HOLDLOCK", "READPAST",
                            "TABLOCK", "PAGLOCK", "XLOCK"});
}

// "(nolock)" or "(nolock, rowlock)" at `open`: index of its closing parenthesis, or -1.
int tableHintEnd(const Tokens& t, int open)
{
    int i = NextSignificant(t, open + 1);
    while (i >= 0 && isTableHint(t[i])) {
        const int next = NextSignificant(t, i + 1);
        if (next < 0) return -1;
        if (t[next].isPunct(")")) return next;
        if (!t[next].isPunct(",")) return -1;
        i = NextSignificant(t, next + 1);
    }
    return -1;
}

bool isComparison(const Token& t)
{
    if (t.kind != TokenKind::Punct) return false;
    const char16_t a = t.text.at(0).unicode();
    if (t.text.size() == 1) return a == '=' || a == '<' || a == '>';
    const char16_t b = t.text.at(1).unicode();
    return (a == '<' && (b == '=' || b == '>')) || (a == '>' && b == '=') ||
           (a == '!' && (b == '=' || b == '<' || b == '>'));
}

// Whether the "=" at `eq` assigns (UPDATE .. SET a = .., b = ..) rather than compares.
bool isAssignment(const Tokens& t, int eq)
{
    if (!t[eq].isPunct("=")) return false;
    int k = PrevSignificant(t, eq - 1);
    if (k < 0 || (t[k].kind != TokenKind::Word && t[k].kind != TokenKind::Bracketed)) return false;
    while (k >= 2 && t[k - 1].isPunct(".") &&
           (t[k - 2].kind == TokenKind::Word || t[k - 2].kind == TokenKind::Bracketed))
        k -= 2;
    const int before = PrevSignificant(t, k - 1);
    return before >= 0 && (t[before].isWord("SET") || t[before].isPunct(","));
}

bool looksLikeDateColumn(const Token& t)
{
    if (t.kind != TokenKind::Word && t.kind != TokenKind::Bracketed) return false;
    for (const char* part : {"FECH", "VENC", "DATE", "HORA"})
        if (t.text.contains(QLatin1String(part), Qt::CaseInsensitive)) return true;
    return false;
}

int matchingOpenParen(const Tokens& t, int close)
{
    int depth = 0;
    for (int k = close; k >= 0; --k) {
        if (t[k].isPunct(")"))
            ++depth;
        else if (t[k].isPunct("(") && --depth == 0)
            return k;
    }
    return -1;
}

// The first token of the operand that ends at `last` (a dotted name, a literal, a parenthesised
// expression or a function call), or -1.
int operandStart(const Tokens& t, int last)
{
    if (last < 0) return -1;
    if (t[last].kind == TokenKind::Text || t[last].kind == TokenKind::Number) return last;
    if (t[last].isPunct(")")) {
        const int open = matchingOpenParen(t, last);
        const int name = open > 0 ? PrevSignificant(t, open - 1) : -1;
        return name >= 0 && t[name].kind == TokenKind::Word && !IsClauseKeyword(t[name]) ? name : open;
    }
    if (t[last].kind != TokenKind::Word && t[last].kind != TokenKind::Bracketed &&
        t[last].kind != TokenKind::DoubleQuoted)
        return -1;
    int k = last;
    while (k >= 2 && t[k - 1].isPunct(".") &&
           (t[k - 2].kind == TokenKind::Word || t[k - 2].kind == TokenKind::Bracketed ||
            t[k - 2].kind == TokenKind::DoubleQuoted))
        k -= 2;
    return k;
}

// The first token of the operand a literal at `at` is compared with ("FECHA >= 'x'",
// "'x' <= T.FECHA", "FN(x) BETWEEN 'x' AND 'y'"), or -1.
int comparedOperand(const Tokens& t, int at)
{
    const int prev = PrevSignificant(t, at - 1);
    if (prev >= 0 && isComparison(t[prev])) return operandStart(t, PrevSignificant(t, prev - 1));
    if (prev >= 0 && t[prev].isWord("BETWEEN")) return operandStart(t, PrevSignificant(t, prev - 1));
    if (prev >= 0 && t[prev].isWord("AND")) {
        const int lower = PrevSignificant(t, prev - 1);
        const int between = lower >= 0 ? PrevSignificant(t, lower - 1) : -1;
        if (between >= 0 && t[between].isWord("BETWEEN"))
            return operandStart(t, PrevSignificant(t, between - 1));
    }
    const int next = NextSignificant(t, at + 1);
    if (next >= 0 && isComparison(t[next])) return NextSignificant(t, next + 1);
    return -1;
}

bool isNameToken(const Token& t)
{
    return t.kind == TokenKind::Word || t.kind == TokenKind::Bracketed || t.kind == TokenKind::DoubleQuoted;
}

enum class Operand {
    DateColumn,  // a column whose name says date
    DateValue,   // an expression that gives a date (DATEADD(..), getdate(), CONVERT(datetime, ..))
    Other        // anything else: a text function's result, a literal, a number, another column
};

Operand operandKind(const Tokens& t, int start, int depth = 0);

// Whether the call of `name` whose argument list opens at `open` gives a date. A function whose
// name says date gives one, except those that give a number or a name of a date's part.
bool isDateFunction(const Tokens& t, int name, int open, int depth)
{
    const QString& f = t[name].text;
    const int first = NextSignificant(t, open + 1);
    if (IsAnyOf(f, {"CONVERT", "CAST"})) {
        // CONVERT(type, ..) (its type already quoted when the call came before the literal) or
        // CAST(.. AS type).
        int type = first;
        if (f.compare(QLatin1String("CAST"), Qt::CaseInsensitive) == 0) {
            type = -1;
            const int close = MatchingParen(t, open);
            int level = 0;
            for (int k = open + 1; k < close; ++k) {
                if (t[k].isPunct("("))
                    ++level;
                else if (t[k].isPunct(")"))
                    --level;
                else if (level == 0 && t[k].isWord("AS"))
                    type = NextSignificant(t, k + 1);
            }
        }
        return type >= 0 && (t[type].kind == TokenKind::Word || t[type].kind == TokenKind::Text) &&
               t[type].text.contains(QLatin1String("DATE"), Qt::CaseInsensitive);
    }
    if (IsAnyOf(f, {"MAX", "MIN", "ISNULL", "IFNULL", "COALESCE"}))
        return first >= 0 && operandKind(t, first, depth + 1) != Operand::Other;
    if (IsAnyOf(f, {"DATEDIFF", "DATEDIFF_BIG", "DATEPART", "DATENAME", "ISDATE"})) return false;
    if (IsAnyOf(f, {"GETDATE", "GETUTCDATE", "SYSDATETIME", "EOMONTH"})) return true;
    for (const char* part : {"FECH", "VENC", "DATE", "HORA"})
        if (f.contains(QLatin1String(part), Qt::CaseInsensitive)) return true;
    return false;
}

// What the operand that starts at `start` gives: a date column (a dotted name's last part names
// it), a date value (a date function's result, a subquery or parenthesised expression of one)
// or anything else.
Operand operandKind(const Tokens& t, int start, int depth)
{
    if (start < 0 || depth > 16) return Operand::Other;
    if (t[start].isPunct("(")) {
        int inner = NextSignificant(t, start + 1);
        if (inner >= 0 && t[inner].isWord("SELECT")) {
            inner = NextSignificant(t, inner + 1);
            if (inner >= 0 && (t[inner].isWord("DISTINCT") || t[inner].isWord("ALL")))
                inner = NextSignificant(t, inner + 1);
            if (inner >= 0 && t[inner].isWord("TOP")) {
                inner = NextSignificant(t, inner + 1);
                if (inner >= 0 && t[inner].isPunct("(")) inner = MatchingParen(t, inner);
                if (inner >= 0) inner = NextSignificant(t, inner + 1);
            }
        }
        return operandKind(t, inner, depth + 1) == Operand::Other ? Operand::Other : Operand::DateValue;
    }
    if (!isNameToken(t[start])) return Operand::Other;
    int last = start;
    while (last + 2 < count(t) && t[last + 1].isPunct(".") && isNameToken(t[last + 2])) last += 2;
    const int next = NextSignificant(t, last + 1);
    if (next >= 0 && t[next].isPunct("(")) {
        return t[last].kind == TokenKind::Word && isDateFunction(t, last, next, depth) ? Operand::DateValue
                                                                                       : Operand::Other;
    }
    if (t[last].isWord("CURRENT_TIMESTAMP")) return Operand::DateValue;
    return looksLikeDateColumn(t[last]) ? Operand::DateColumn : Operand::Other;
}

// What the last date literal of a statement found, so that the next one in the same list, or in
// the next row of the same VALUES, does not walk back over everything before it again (a long
// multi-row INSERT would cost the square of its rows). The rewrites change tokens only at and
// after the literal being read, so the indices kept here stay good.
struct ListMemo {
    int at = -1;  // the last literal read, its enclosing parenthesis and its place there
    int open = -1;
    int position = 0;
    int rowOpen = -1;  // the last row of a VALUES list resolved, and its VALUES word
    int values = -1;
};

// The parenthesis that directly encloses the token at `at` and the token's place among the
// comma-separated items inside it; -1 when the token stands outside parentheses.
int enclosingParen(const Tokens& t, int at, int* position, ListMemo& memo)
{
    int depth = 0;
    *position = 0;
    int open = -1;
    for (int k = at - 1; k >= 0; --k) {
        if (k == memo.at && depth == 0) {  // inside the same parenthesis as the last literal
            open = memo.open;
            *position += memo.position;
            break;
        }
        if (t[k].isPunct(")"))
            ++depth;
        else if (t[k].isPunct("(")) {
            if (depth == 0) {
                open = k;
                break;
            }
            --depth;
        } else if (depth == 0 && t[k].isPunct(","))
            ++*position;
    }
    memo.at = at;
    memo.open = open;
    memo.position = *position;
    return open;
}

// The name at `position` of the column list "(a, T.b, [c])" that closes at `listClose`, or -1.
int columnListItem(const Tokens& t, int listClose, int position)
{
    if (listClose < 0 || !t[listClose].isPunct(")")) return -1;
    const int listOpen = matchingOpenParen(t, listClose);
    if (listOpen < 0) return -1;
    int column = -1;
    int index = 0;
    for (int c = listOpen + 1; c < listClose; ++c) {
        if (t[c].isPunct(","))
            ++index;
        else if (index == position && (t[c].kind == TokenKind::Word || t[c].kind == TokenKind::Bracketed))
            column = c;  // the last name of "T.col" is the column
    }
    return column;
}

// The column a literal at `at` fills in "INSERT INTO T (a, b) VALUES (x, 'lit')" (also in the
// later rows of a multi-row VALUES), or the first token of the operand it is listed for in
// "a [NOT] IN (x, 'lit')"; -1 when it stands elsewhere or the column list is missing.
int listedColumn(const Tokens& t, int at, ListMemo& memo)
{
    int position = 0;
    const int open = enclosingParen(t, at, &position, memo);
    if (open < 0) return -1;
    int k = PrevSignificant(t, open - 1);
    if (k >= 0 && t[k].isWord("IN")) {
        int column = PrevSignificant(t, k - 1);
        if (column >= 0 && t[column].isWord("NOT")) column = PrevSignificant(t, column - 1);
        return operandStart(t, column);
    }
    // Back over earlier rows "(..), (..)," to VALUES.
    while (k >= 0 && t[k].isPunct(",")) {
        const int close = PrevSignificant(t, k - 1);
        if (close < 0 || !t[close].isPunct(")")) return -1;
        const int rowOpen = matchingOpenParen(t, close);
        if (rowOpen < 0) return -1;
        if (rowOpen == memo.rowOpen) {
            k = memo.values;
            break;
        }
        k = PrevSignificant(t, rowOpen - 1);
    }
    if (k < 0 || !t[k].isWord("VALUES")) return -1;
    memo.rowOpen = open;
    memo.values = k;
    return columnListItem(t, PrevSignificant(t, k - 1), position);
}

// The column a literal at `at` fills in "INSERT INTO T (a, b) SELECT x, 'lit' FROM ..", where it
// stands alone as an item of the select list; -1 otherwise.
int selectedColumn(const Tokens& t, int at)
{
    const int prev = PrevSignificant(t, at - 1);
    const int next = NextSignificant(t, at + 1);
    if (prev < 0 || !(t[prev].isWord("SELECT") || t[prev].isPunct(","))) return -1;
    if (next >= 0 && !(t[next].isPunct(",") || t[next].isPunct(";") || t[next].isWord("FROM"))) return -1;
    int depth = 0;
    int position = 0;
    for (int k = at - 1; k >= 0; --k) {
        if (t[k].isPunct(")"))
            ++depth;
        else if (t[k].isPunct("(")) {
            if (--depth < 0) return -1;
        } else if (depth == 0 && t[k].isPunct(",")) {
            ++position;
        } else if (depth == 0 && t[k].isWord("SELECT")) {
            return columnListItem(t, PrevSignificant(t, k - 1), position);
        } else if (depth == 0 && (t[k].isWord("FROM") || t[k].isWord("WHERE") || t[k].isWord("SET") ||
                                  t[k].isWord("VALUES"))) {
            return -1;
        }
    }
    return -1;
}

// The date literals of the dialect, as the ISO text the embedded database stores in its date
// columns. A quoted text that merely looks like a date may be plain data (a configuration VALOR
// "01/02/2024", a description), so it becomes ISO only where it meets a date: compared with or
// written into a column whose name says date (FECH, VENC, DATE, HORA; every date column of the
// schema is so named; through VALUES or a select list), listed for one in "IN (..)", or compared
// with an expression that gives a date (FN_SOLO_FECHA(..), DATEADD(..), getdate(),
// CONVERT(datetime, ..), MAX(FECHA)). Compared with anything else (another column, a literal,
// the text of CONVERT(VARCHAR, FECHA, 103), RTRIM(..), LOWER(..)), or standing elsewhere
// (function arguments, a select list that is not inserted, INSERT without a column list), it
// stays as written, as SQL Server compares texts there: the registered date functions read
// dd/mm/yyyy too. A quoted yyyymmdd (which may be a code) only ever becomes a date next to a date
// column.
void rewriteDateLiteral(Tokens& t, int i, ListMemo& memo)
{
    Token& tok = t[i];
    if (tok.kind == TokenKind::HashDate) {
        const QDateTime dt = ParseDateText(tok.text.mid(1, tok.text.size() - 2), DateForms::Unambiguous);
        if (dt.isValid()) tok = Token{TokenKind::Text, Quote(IsoDateText(dt))};
        return;
    }
    if (tok.kind != TokenKind::Text) return;
    // Only digits and the date and time separators can make a date: most literals stop here.
    const QString& raw = tok.text;
    if (raw.size() < 10 || raw.size() > 31 || !raw.at(1).isDigit()) return;
    for (qsizetype k = 1; k + 1 < raw.size(); ++k) {
        const char16_t c = raw.at(k).unicode();
        if (!((c >= '0' && c <= '9') || c == '-' || c == '/' || c == ':' || c == ' ' || c == '.' || c == 'T'))
            return;
    }
    const QString value = Unquote(tok);
    if (value.size() < 8 || value.size() > 27 || !value.front().isDigit()) return;
    int other = comparedOperand(t, i);
    if (other < 0) other = listedColumn(t, i, memo);
    if (other < 0) other = selectedColumn(t, i);
    if (other < 0) return;
    QDateTime dt;
    switch (operandKind(t, other)) {
        case Operand::DateColumn:
            dt = ParseDateText(value, DateForms::WithCompact);
            break;
        case Operand::DateValue:
            dt = ParseDateText(value, DateForms::Unambiguous);
            break;
        case Operand::Other:
            return;
    }
    if (dt.isValid()) tok.setText(Quote(IsoDateText(dt)));
}

// {d 'yyyy-mm-dd'}, {ts 'yyyy-mm-dd hh:mm:ss'} and {t 'hh:mm:ss'} at `open`: replaced by a literal.
bool rewriteOdbcEscape(Tokens& t, int open)
{
    const int kind = NextSignificant(t, open + 1);
    const int lit = kind >= 0 ? NextSignificant(t, kind + 1) : -1;
    const int close = lit >= 0 ? NextSignificant(t, lit + 1) : -1;
    if (close < 0 || t[kind].kind != TokenKind::Word || t[lit].kind != TokenKind::Text ||
        !t[close].isPunct("}"))
        return false;
    const QString k = t[kind].text.toLower();
    QString value = Unquote(t[lit]);
    if (k == QLatin1String("d") || k == QLatin1String("ts")) {
        const QDateTime dt = ParseDateText(value, DateForms::Unambiguous);
        if (!dt.isValid()) return false;
        value = IsoDateText(dt);
    } else if (k != QLatin1String("t")) {
        return false;
    }
    t.erase(t.begin() + open + 1, t.begin() + close + 1);
    t[open] = Token{TokenKind::Text, Quote(value)};
    return true;
}

bool nextIsOpenParen(const Tokens& t, int i)
{
    const int n = NextSignificant(t, i + 1);
    return n >= 0 && t[n].isPunct("(");
}

// The registered collation an explicit COLLATE name asks for: SQLSERVER for the default one (case
// ignored, accents kept), which every text column already compares with, else a variant. A
// binary collation tells apart what the case-sensitive one does.
QString collationFor(const QString& name)
{
    const bool cases = name.contains(QLatin1String("_CS"), Qt::CaseInsensitive) ||
                       name.contains(QLatin1String("_BIN"), Qt::CaseInsensitive);
    const bool noAccents = name.contains(QLatin1String("_AI"), Qt::CaseInsensitive);
    if (cases) return noAccents ? QStringLiteral("SQLSERVER_CS_AI") : QStringLiteral("SQLSERVER_CS");
    return noAccents ? QStringLiteral("SQLSERVER_AI") : QStringLiteral("SQLSERVER");
}

// One past the end of the expression that starts at `from`: the next comparison, AND/OR/ESCAPE
// or other clause word, comma or closing parenthesis at its own depth.
int expressionEnd(const Tokens& t, int from)
{
    int depth = 0;
    int cases = 0;  // CASE .. END holds clause words of its own
    for (int k = from; k < count(t); ++k) {
        if (t[k].isPunct("("))
            ++depth;
        else if (t[k].isPunct(")")) {
            if (--depth < 0) return k;
        } else if (depth == 0 && t[k].isWord("CASE")) {
            ++cases;
        } else if (depth == 0 && cases > 0) {
            if (t[k].isWord("END")) --cases;
        } else if (depth == 0 && (t[k].isPunct(",") || t[k].isPunct(";") || isComparison(t[k]) ||
                                  (k > from && IsClauseKeyword(t[k]))))
            return k;
    }
    return count(t);
}

// Whether the operand after the comparison at `op` carries its own COLLATE.
bool collatedOperandAfter(const Tokens& t, int op)
{
    int k = NextSignificant(t, op + 1);
    if (k < 0) return false;
    if (t[k].kind == TokenKind::Word && nextIsOpenParen(t, k)) k = NextSignificant(t, k + 1);
    if (t[k].isPunct("(")) {
        k = MatchingParen(t, k);
    } else {
        while (k + 2 < count(t) && t[k + 1].isPunct(".")) k += 2;
    }
    const int next = k >= 0 ? NextSignificant(t, k + 1) : -1;
    return next >= 0 && t[next].isWord("COLLATE");
}

// "x COLLATE <collation> [NOT] LIKE p [ESCAPE e]" at the collation's name `name`: the engine's LIKE
// cannot see the collation, so it becomes "[NOT] mssql_like_<variant>(p, x[, e])". Returns the
// index to go on from, or -1 when the shape is not there.
int rewriteCollatedLike(Tokens& t, int collate, int name, const QString& collation)
{
    int like = NextSignificant(t, name + 1);
    const int notAt = like >= 0 && t[like].isWord("NOT") ? like : -1;
    if (notAt >= 0) like = NextSignificant(t, like + 1);
    if (like < 0 || !t[like].isWord("LIKE")) return -1;
    const int xStart = operandStart(t, PrevSignificant(t, collate - 1));
    const int pStart = NextSignificant(t, like + 1);
    if (xStart < 0 || pStart < 0) return -1;
    const int pEnd = expressionEnd(t, pStart);
    int end = pEnd;
    Tokens escape;
    if (pEnd < count(t) && t[pEnd].isWord("ESCAPE")) {
        const int eStart = NextSignificant(t, pEnd + 1);
        if (eStart < 0) return -1;
        end = expressionEnd(t, eStart);
        escape.assign(t.begin() + eStart, t.begin() + PrevSignificant(t, end - 1) + 1);
    }
    const int xEnd = PrevSignificant(t, collate - 1) + 1;
    const int pLast = PrevSignificant(t, pEnd - 1) + 1;
    Tokens call;
    if (notAt >= 0)
        call.insert(call.end(), {Token{TokenKind::Word, QStringLiteral("NOT")},
                                 Token{TokenKind::Space, QStringLiteral(" ")}});
    call.push_back(Token{TokenKind::Word, QStringLiteral("mssql_like") + collation.mid(9).toLower()});
    call.push_back(Token{TokenKind::Punct, QStringLiteral("(")});
    call.insert(call.end(), t.begin() + pStart, t.begin() + pLast);
    call.push_back(Token{TokenKind::Punct, QStringLiteral(",")});
    call.push_back(Token{TokenKind::Space, QStringLiteral(" ")});
    call.insert(call.end(), t.begin() + xStart, t.begin() + xEnd);
    if (!escape.empty()) {
        call.push_back(Token{TokenKind::Punct, QStringLiteral(",")});
        call.push_back(Token{TokenKind::Space, QStringLiteral(" ")});
        call.insert(call.end(), escape.begin(), escape.end());
    }
    call.push_back(Token{TokenKind::Punct, QStringLiteral(")")});
    call.push_back(Token{TokenKind::Space, QStringLiteral(" ")});
    t.erase(t.begin() + xStart, t.begin() + end);
    t.insert(t.begin() + xStart, call.begin(), call.end());
    return xStart;
}

// The rewrites that touch one token or a short run of tokens.
void rewriteTokens(Tokens& t)
{
    ListMemo memo;
    for (int i = 0; i < count(t); ++i) {
        Token& tok = t[i];
        if (tok.kind == TokenKind::Text) {
            tok.national = false;  // N'..': SQLite texts are Unicode already
            rewriteDateLiteral(t, i, memo);
            // A text compared with "=", "<>", "<" ... takes SQL Server's comparison even where
            // the other side has no declared collation (view expressions, concatenations).
            const int prev = PrevSignificant(t, i - 1);
            const int next = NextSignificant(t, i + 1);
            // Not where the other side names its own collation: SQLite takes the left one's.
            if (((prev >= 0 && isComparison(t[prev]) && !isAssignment(t, prev)) ||
                 (next >= 0 && isComparison(t[next]) && !collatedOperandAfter(t, next)))) {
                t[i].collated = true;
            }
            continue;
        }
        if (tok.kind == TokenKind::HashDate) {
            rewriteDateLiteral(t, i, memo);
            continue;
        }
        if (tok.isPunct("{")) {
            rewriteOdbcEscape(t, i);
            continue;
        }
        if (tok.isPunct("(")) {
            // Table hints: "with(nolock)", "WITH (NOLOCK)", "(nolock)".
            const int close = tableHintEnd(t, i);
            if (close >= 0) {
                int from = i;
                const int prev = PrevSignificant(t, i - 1);
                if (prev >= 0 && t[prev].isWord("WITH")) from = prev;
                t.erase(t.begin() + from + 1, t.begin() + close + 1);
                t[from] = Token{TokenKind::Space, QStringLiteral(" ")};
                memo = ListMemo();  // tokens before this one moved
                i = from;
            }
            continue;
        }
        if (tok.kind != TokenKind::Word && tok.kind != TokenKind::Bracketed) continue;
        // Owner prefix: dbo.T, [dbo].[T].
        if ((tok.isWord("DBO") || (tok.kind == TokenKind::Bracketed && tok.text.size() == 5 &&
                                   tok.text.compare(QLatin1String("[dbo]"), Qt::CaseInsensitive) == 0)) &&
            i + 1 < count(t) && t[i + 1].isPunct(".") && (i == 0 || !t[i - 1].isPunct("."))) {
            t.erase(t.begin() + i, t.begin() + i + 2);
            --i;
            continue;
        }
        if (tok.kind != TokenKind::Word) continue;
        if (tok.isWord("COLLATE")) {
            // An explicit collation keeps its meaning, also where the operand is an expression
            // with no declared collation; LIKE under a variant calls that variant's LIKE.
            const int name = NextSignificant(t, i + 1);
            if (name >= 0 && t[name].kind == TokenKind::Word) {
                const QString collation = collationFor(t[name].text);
                if (collation != QLatin1String("SQLSERVER")) {
                    const int call = rewriteCollatedLike(t, i, name, collation);
                    if (call >= 0) {
                        memo = ListMemo();  // tokens before this one moved
                        i = call - 1;
                        continue;
                    }
                }
                t[name].setText(collation);
                i = name;
            }
            continue;
        }
        if (tok.isWord("@@IDENTITY")) {
            tok.setText(QStringLiteral("last_insert_rowid()"));
            continue;
        }
        if (!nextIsOpenParen(t, i)) continue;
        if (tok.isWord("ISNULL")) {
            tok.setText(QStringLiteral("IFNULL"));
        } else if (tok.isWord("SCOPE_IDENTITY") || tok.isWord("IDENT_CURRENT")) {
            const int open = NextSignificant(t, i + 1);
            const int close = MatchingParen(t, open);
            if (close > 0) {
                t.erase(t.begin() + i + 1, t.begin() + close + 1);
                t[i].setText(QStringLiteral("last_insert_rowid()"));
            }
        } else if (tok.isWord("LEFT") || tok.isWord("RIGHT")) {
            // SQLite reads LEFT/RIGHT as join words; the registered functions carry another name.
            tok.setText(tok.isWord("LEFT") ? QStringLiteral("mssql_left") : QStringLiteral("mssql_right"));
        } else if (tok.isWord("DATEDIFF") || tok.isWord("DATEADD") || tok.isWord("DATEPART") ||
                   tok.isWord("DATENAME")) {
            // The unit is a bare word in SQL Server; the registered functions take it as text.
            const int open = NextSignificant(t, i + 1);
            const int unit = NextSignificant(t, open + 1);
            if (unit >= 0 && t[unit].kind == TokenKind::Word)
                t[unit] = Token{TokenKind::Text, Quote(t[unit].text.toLower())};
        } else if (tok.isWord("CONVERT")) {
            // CONVERT(type[(n)], value[, style]) -> convert('type(n)', value[, style]).
            const int open = NextSignificant(t, i + 1);
            const int type = NextSignificant(t, open + 1);
            if (type < 0 || t[type].kind != TokenKind::Word) continue;
            int typeEnd = type;
            const int paren = NextSignificant(t, type + 1);
            if (paren >= 0 && t[paren].isPunct("(")) {
                const int close = MatchingParen(t, paren);
                if (close > 0) typeEnd = close;
            }
            QString typeText;
            typeText.reserve(16);  // a text of its own, not one of the tokens' characters
            for (int k = type; k <= typeEnd; ++k)
                if (!t[k].isSpace()) typeText += t[k].text;
            t.erase(t.begin() + type + 1, t.begin() + typeEnd + 1);
            t[type] = Token{TokenKind::Text, Quote(typeText.toUpper())};
        }
    }
}

}  // namespace

namespace detail {

QString TranslateTokens(Tokens& t)
{
    rewriteTokens(t);
    RewriteIfExists(t);
    RewriteDelete(t);
    RewriteUpdate(t);
    RewriteTop(t);
    RewriteConcat(t);
    return Join(t).trimmed();
}

}  // namespace detail

QString TranslateStatement(const QString& sqlServerStatement)
{
    Tokens t = Tokenize(sqlServerStatement);
    return TranslateTokens(t);
}

}  // namespace sqlite_dialect
