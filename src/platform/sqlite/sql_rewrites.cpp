/*
 * Rewrites the tokens of one statement from SQL Server shapes to SQLite ones: IF EXISTS guards,
 * DELETE and UPDATE naming a target or a join, TOP, and + concatenation. Each rewrite looks for
 * its form and otherwise leaves the tokens as they are. Rewrites that rebuild a statement join
 * token ranges into a local text, tokenize it again and call Own, since tokens are views into the
 * text they came from. Splicing rewrites keep viewing the caller's text and add only tokens that
 * own theirs.
 */
#include "platform/sqlite/sql_rewrites.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace sqlite_dialect::detail {

namespace {

int size(const Tokens& t)
{
    return static_cast<int>(t.size());
}

// These tokens own their text, so they can be spliced among views of the statement.
Token word(const char* w)
{
    return Token{TokenKind::Word, QString::fromLatin1(w)};
}
Token space()
{
    return Token{TokenKind::Space, QStringLiteral(" ")};
}

// First token at parenthesis depth 0 in [from, to) that is the keyword `kw`, or -1.
int findTopLevel(const Tokens& t, int from, int to, const char* kw)
{
    // Literals and brackets are single tokens, so only real parentheses change the depth.
    int depth = 0;
    for (int i = std::max(from, 0); i < std::min(to, size(t)); ++i) {
        if (t[i].isPunct("("))
            ++depth;
        else if (t[i].isPunct(")"))
            --depth;
        else if (depth == 0 && t[i].isWordText(kw))
            return i;
    }
    return -1;
}

bool isNamePart(const Token& t)
{
    // Clause keywords are no name parts, so a name or alias stops before WHERE, JOIN, SET and the
    // like.
    return (t.kind == TokenKind::Word && !IsClauseKeyword(t)) || t.kind == TokenKind::Bracketed ||
           t.kind == TokenKind::DoubleQuoted;
}

QString bare(const Token& t)
{
    if (t.kind == TokenKind::Bracketed || t.kind == TokenKind::DoubleQuoted)
        return t.text.mid(1, t.text.size() - 2);
    return t.text;
}

// A (possibly dotted) name starting at `at`: returns one past its last token and its last part.
int readName(const Tokens& t, int at, QString* lastPart)
{
    // Gives -1 when no name starts at `at`; dbo.[T] gives the index after [T] and T as lastPart.
    if (at < 0 || at >= size(t) || !isNamePart(t[at])) return -1;
    int i = at;
    *lastPart = bare(t[i]);
    ++i;
    while (i + 1 < size(t) && t[i].isPunct(".") && isNamePart(t[i + 1])) {
        *lastPart = bare(t[i + 1]);
        i += 2;
    }
    return i;
}

Tokens slice(const Tokens& t, int from, int to)
{
    from = std::clamp(from, 0, size(t));
    to = std::clamp(to, from, size(t));
    return Tokens(t.begin() + from, t.begin() + to);
}

void append(Tokens& out, const Tokens& more)
{
    out.insert(out.end(), more.begin(), more.end());
}

}  // namespace

bool IsClauseKeyword(const Token& t)
{
    // Keys of the words, sorted for a binary search (this runs for nearly every token).
    static constexpr auto keys = [] {
        constexpr std::string_view words[] = {
            "AND",    "AS",     "BETWEEN", "BY",    "CASE",  "CROSS",  "DELETE", "DISTINCT", "ELSE",
            "END",    "ESCAPE", "EXISTS",  "FROM",  "FULL",  "GROUP",  "HAVING", "IN",       "INNER",
            "INSERT", "INTO",   "IS",      "JOIN",  "LEFT",  "LIKE",   "LIMIT",  "NOT",      "NULL",
            "ON",     "OR",     "ORDER",   "OUTER", "RIGHT", "SELECT", "SET",    "THEN",     "TOP",
            "UNION",  "UPDATE", "VALUES",  "WHEN",  "WHERE"};
        std::array<quint64, std::size(words)> k{};
        for (size_t i = 0; i < k.size(); ++i)
            k[i] = WordKey(words[i].data(), static_cast<qsizetype>(words[i].size()));
        std::sort(k.begin(), k.end());
        return k;
    }();
    // Key 0 means no key (a word over eight characters or not ASCII), so such a word is never a
    // clause keyword; each listed word has at most eight characters.
    return t.kind == TokenKind::Word && t.key != 0 && std::binary_search(keys.begin(), keys.end(), t.key);
}

// IF NOT EXISTS (SELECT 1 FROM T WHERE K = 1) INSERT INTO T (K) VALUES (1) becomes INSERT INTO T
// (K) SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM T WHERE K = 1).
void RewriteIfExists(Tokens& t)
{
    const int ifAt = NextSignificant(t, 0);
    if (ifAt < 0 || !t[ifAt].isWord("IF")) return;
    int k = NextSignificant(t, ifAt + 1);
    const bool negated = k >= 0 && t[k].isWord("NOT");
    if (negated) k = NextSignificant(t, k + 1);
    if (k < 0 || !t[k].isWord("EXISTS")) return;
    const int open = NextSignificant(t, k + 1);
    if (open < 0 || !t[open].isPunct("(")) return;
    const int close = MatchingParen(t, open);
    const int body = close < 0 ? -1 : NextSignificant(t, close + 1);
    if (body < 0) return;
    QString condition =
        (negated ? QStringLiteral("NOT EXISTS ") : QStringLiteral("EXISTS ")) + Join(t, open, close + 1);
    const int end = size(t);
    QString out;
    if (t[body].isWord("INSERT")) {
        const int values = findTopLevel(t, body, end, "VALUES");
        const int select = findTopLevel(t, body, end, "SELECT");
        if (values >= 0) {
            const int vOpen = NextSignificant(t, values + 1);
            const int vClose = vOpen >= 0 && t[vOpen].isPunct("(") ? MatchingParen(t, vOpen) : -1;
            if (vClose < 0) return;
            out = Join(t, body, values) + QStringLiteral("SELECT ") + Join(t, vOpen + 1, vClose) +
                  QStringLiteral(" WHERE ") + condition + Join(t, vClose + 1, end);
        } else if (select >= 0) {
            // The SELECT becomes a subquery so its own WHERE or ORDER BY stays intact and the
            // condition filters its rows.
            out = Join(t, body, select) + QStringLiteral("SELECT * FROM (") + Join(t, select, end).trimmed() +
                  QStringLiteral(") WHERE ") + condition;
        } else {
            return;
        }
    } else if (t[body].isWord("UPDATE") || t[body].isWord("DELETE")) {
        const int where = findTopLevel(t, body, end, "WHERE");
        // The old WHERE is parenthesized so an OR in it cannot escape the added AND.
        if (where >= 0)
            out = Join(t, body, where) + QStringLiteral("WHERE (") + Join(t, where + 1, end).trimmed() +
                  QStringLiteral(") AND ") + condition;
        else
            out = Join(t, body, end).trimmed() + QStringLiteral(" WHERE ") + condition;
    } else {
        return;
    }
    // `out` is local and the new tokens view it, so Own copies their texts before it goes away.
    t = Tokenize(out);
    Own(t);
}

void RewriteDelete(Tokens& t)
{
    const int del = NextSignificant(t, 0);
    if (del < 0 || !t[del].isWord("DELETE")) return;
    const int target = NextSignificant(t, del + 1);
    // DELETE FROM .. and DELETE TOP .. stay as written.
    if (target < 0 || t[target].isWord("FROM") || t[target].isWord("TOP")) return;
    QString name;
    const int afterName = readName(t, target, &name);
    if (afterName < 0) return;
    const int next = NextSignificant(t, afterName);
    Tokens out = slice(t, 0, target);
    // DELETE T WHERE A = 1 only gains FROM: DELETE FROM T WHERE A = 1.
    if (next < 0 || !t[next].isWord("FROM")) {
        // DELETE T WHERE ..
        out.push_back(word("FROM"));
        out.push_back(space());
        append(out, slice(t, target, size(t)));
        t = std::move(out);
        return;
    }
    // DELETE name FROM table [alias] [joins] [WHERE ..]
    const int table = NextSignificant(t, next + 1);
    QString tableName;
    const int afterTable = readName(t, table, &tableName);
    if (afterTable < 0) return;
    const int following = NextSignificant(t, afterTable);
    // DELETE T FROM T [WHERE ..] drops the leading name: DELETE FROM T WHERE ..
    if (tableName.compare(name, Qt::CaseInsensitive) == 0 &&
        (following < 0 || t[following].isWord("WHERE"))) {
        out.push_back(word("FROM"));
        out.push_back(space());
        append(out, slice(t, table, size(t)));
        t = std::move(out);
        return;
    }
    // Otherwise rows go through the join: DELETE A FROM T A JOIN U ON U.ID = A.ID becomes DELETE
    // FROM T WHERE rowid IN (SELECT A.rowid FROM T A JOIN U ON U.ID = A.ID).
    const QString text = Join(t, 0, target) + QStringLiteral("FROM ") + Join(t, table, afterTable) +
                         QStringLiteral(" WHERE rowid IN (SELECT ") + Join(t, target, afterName) +
                         QStringLiteral(".rowid FROM ") + Join(t, table, size(t)).trimmed() +
                         QLatin1Char(')');
    t = Tokenize(text);
    Own(t);
}

void RewriteUpdate(Tokens& t)
{
    const int upd = NextSignificant(t, 0);
    if (upd < 0 || !t[upd].isWord("UPDATE")) return;
    int set = findTopLevel(t, upd, size(t), "SET");
    if (set < 0) return;
    QString target;
    if (readName(t, NextSignificant(t, upd + 1), &target) < 0) return;
    // SQLite names the SET columns bare: drop "T." at the start of every assignment.
    {
        int depth = 0;
        bool assignmentStart = true;
        // The assignment list ends at a depth-0 FROM or WHERE; a depth-0 comma starts the next
        // assignment.
        for (int i = set + 1; i < size(t); ++i) {
            if (t[i].isPunct("("))
                ++depth;
            else if (t[i].isPunct(")"))
                --depth;
            if (depth == 0 && (t[i].isWord("FROM") || t[i].isWord("WHERE"))) break;
            if (t[i].isSpace()) continue;
            if (depth == 0 && t[i].isPunct(",")) {
                assignmentStart = true;
                continue;
            }
            // A two-part name before = at the start of an assignment loses its first part and dot,
            // whatever that part names: SET A.C = 1, B.D = 2 gives SET C = 1, D = 2. A three-part
            // name stays, as = does not follow its second part.
            if (assignmentStart && isNamePart(t[i]) && i + 2 < size(t) && t[i + 1].isPunct(".") &&
                isNamePart(t[i + 2])) {
                const int eq = NextSignificant(t, i + 3);
                if (eq >= 0 && t[eq].isPunct("=")) {
                    t.erase(t.begin() + i, t.begin() + i + 2);
                }
            }
            assignmentStart = false;
        }
    }
    // Searched after the erasing, so this and later indices fit the shortened tokens.
    const int from = findTopLevel(t, set, size(t), "FROM");
    // Here and at the returns below, the qualifiers dropped above stay dropped.
    if (from < 0) return;
    const int first = NextSignificant(t, from + 1);
    QString firstName;
    const int afterFirst = readName(t, first, &firstName);
    if (afterFirst < 0 || firstName.compare(target, Qt::CaseInsensitive) != 0)
        return;  // UPDATE T SET .. FROM X WHERE ..: SQLite takes it as written.
    // The target repeated in FROM: SQLite must not see it there (it would be a second instance).
    int k = NextSignificant(t, afterFirst);
    QString alias;
    // The alias may follow AS or not; a clause keyword such as WHERE or INNER is no alias.
    if (k >= 0 && t[k].isWord("AS")) k = NextSignificant(t, k + 1);
    if (k >= 0 && isNamePart(t[k])) {
        alias = Join(t, k, k + 1);
        k = NextSignificant(t, k + 1);
    }
    const int end = size(t);
    const int where = findTopLevel(t, from, end, "WHERE");
    QString head = Join(t, 0, from);
    if (!alias.isEmpty()) {
        const int setAt = findTopLevel(t, upd, end, "SET");
        // The alias moves onto the target, UPDATE T AS A SET .., so references to A in SET and
        // WHERE still resolve.
        head = Join(t, 0, setAt).trimmed() + QStringLiteral(" AS ") + alias + QLatin1Char(' ') +
               Join(t, setAt, from);
    }
    QString text;
    if (k < 0 || k == where) {
        // FROM T WHERE ..: nothing else joined.
        text = head + (where >= 0 ? Join(t, where, end) : QString());
    } else if (t[k].isPunct(",")) {
        text = head + QStringLiteral("FROM ") + Join(t, k + 1, end).trimmed();
    } else {
        int j = k;
        // Only a first JOIN or INNER JOIN is rewritten.
        if (t[j].isWord("INNER")) j = NextSignificant(t, j + 1);
        if (j < 0 || !t[j].isWord("JOIN")) return;
        const int on = findTopLevel(t, j, where >= 0 ? where : end, "ON");
        if (on < 0) return;
        // The ON condition of this join runs to the next join or to WHERE.
        int condEnd = where >= 0 ? where : end;
        int depth = 0;
        // The ON condition ends at the first depth-0 join word, so later joins keep their own ON.
        for (int i = on + 1; i < condEnd; ++i) {
            if (t[i].isPunct("("))
                ++depth;
            else if (t[i].isPunct(")"))
                --depth;
            else if (depth == 0 && (t[i].isWord("INNER") || t[i].isWord("LEFT") || t[i].isWord("RIGHT") ||
                                    t[i].isWord("JOIN") || t[i].isWord("CROSS") || t[i].isWord("FULL"))) {
                condEnd = i;
                break;
            }
        }
        // UPDATE T SET C = X.V FROM T JOIN X ON X.ID = T.ID WHERE T.K = 1 becomes UPDATE T SET C =
        // X.V FROM X WHERE (X.ID = T.ID) AND (T.K = 1); later joins follow X.
        text = head + QStringLiteral("FROM ") + Join(t, j + 1, on).trimmed() + QLatin1Char(' ') +
               Join(t, condEnd, where >= 0 ? where : end).trimmed() + QStringLiteral(" WHERE (") +
               Join(t, on + 1, condEnd).trimmed() + QLatin1Char(')');
        if (where >= 0)
            text += QStringLiteral(" AND (") + Join(t, where + 1, end).trimmed() + QLatin1Char(')');
    }
    t = Tokenize(text);
    Own(t);
}

void RewriteTop(Tokens& t)
{
    // Every SELECT is checked, subqueries included; edits happen only after index i, so the scan
    // stays valid.
    for (int i = 0; i < size(t); ++i) {
        if (!t[i].isWord("SELECT")) continue;
        int j = NextSignificant(t, i + 1);
        if (j >= 0 && (t[j].isWord("DISTINCT") || t[j].isWord("ALL"))) j = NextSignificant(t, j + 1);
        if (j < 0 || !t[j].isWord("TOP")) continue;
        int k = NextSignificant(t, j + 1);
        int last = -1;
        QString count;
        // The count must be a number literal, bare or alone in parentheses; TOP (@n) leaves that
        // SELECT unchanged.
        if (k >= 0 && t[k].kind == TokenKind::Number) {
            count = t[k].text;
            last = k;
        } else if (k >= 0 && t[k].isPunct("(")) {
            const int n = NextSignificant(t, k + 1);
            const int close = n >= 0 ? NextSignificant(t, n + 1) : -1;
            if (n < 0 || t[n].kind != TokenKind::Number || close < 0 || !t[close].isPunct(")")) continue;
            count = t[n].text;
            last = close;
        } else {
            continue;
        }
        const int p = NextSignificant(t, last + 1);
        const bool percent = p >= 0 && t[p].isWord("PERCENT");
        if (percent) last = p;
        // The end of this SELECT: the parenthesis that closes it, or the end of the statement.
        int end = size(t);
        int depth = 0;
        for (int q = last + 1; q < size(t); ++q) {
            if (t[q].isPunct("("))
                ++depth;
            else if (t[q].isPunct(")") && depth-- == 0) {
                end = q;
                break;
            } else if (depth == 0 && t[q].isPunct(";")) {
                end = q;
                break;
            }
        }
        // LIMIT goes before trailing spaces: (SELECT TOP 1 X FROM T ORDER BY Y) gives (SELECT X
        // FROM T ORDER BY Y LIMIT 1).
        int at = end;
        while (at - 1 > last && t[at - 1].isSpace()) --at;
        // A percentage cannot be known before the rows are counted; TOP 100 PERCENT is all rows.
        if (!percent) {
            const Tokens limit{space(), word("LIMIT"), space(), Token{TokenKind::Number, count}};
            // Inserting past `last` before erasing keeps j and eraseEnd pointing at the same
            // tokens.
            t.insert(t.begin() + at, limit.begin(), limit.end());
        }
        int eraseEnd = last + 1;
        // One space after the count goes too: SELECT TOP 5 A gives SELECT A.
        if (eraseEnd < size(t) && t[eraseEnd].kind == TokenKind::Space) ++eraseEnd;
        t.erase(t.begin() + j, t.begin() + eraseEnd);
    }
}

// Concatenation: SQL Server joins texts with "+", SQLite with "||" (its "+" is always numeric).
// The types are not known here, so a chain a + b + c (the operands between ",", comparisons,
// AND/OR, clause words and parentheses) becomes a || b || c when one of its operands is
// surely a text: a quoted literal; a call of a text function (LTRIM, RTRIM, LEFT, RIGHT,
// SUBSTRING, UPPER, LOWER, REPLACE, CHAR, SPACE, REPLICATE, STR, CONVERT/CAST to a character type,
// ISNULL/IFNULL/COALESCE with a quoted literal); or a column that the suite keeps as text
// (voucher keys and codes: TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE and their _ORIGEN forms,
// TCO_ORIGEN, CODIGO, CLIENTE, CUENTA, USUARIO, NOMBRE, DESCRIPCION). Other chains, and every
// chain with a number literal or arithmetic among its operands, stay numeric.
namespace {

// Judges the operand in [from, to) by its first significant token: a text literal; a listed text
// function call; CONVERT or CAST with a word or text containing CHAR in its parentheses; ISNULL,
// IFNULL or COALESCE with a text literal inside; or a listed column name alone, bare or dotted, in
// any case.
bool isTextOperand(const Tokens& t, int from, int to)
{
    const int a = NextSignificant(t, from);
    if (a < 0 || a >= to) return false;
    if (t[a].kind == TokenKind::Text) return true;
    const int b = NextSignificant(t, a + 1);
    if (t[a].kind == TokenKind::Word && b >= 0 && b < to && t[b].isPunct("(")) {
        const QString& f = t[a].text;
        if (IsAnyOf(f, {"LTRIM", "RTRIM", "TRIM", "LEFT", "RIGHT", "MSSQL_LEFT", "MSSQL_RIGHT", "SUBSTRING",
                        "SUBSTR", "UPPER", "LOWER", "REPLACE", "CHAR", "NCHAR", "SPACE", "REPLICATE", "STR"}))
            return true;
        const int close = MatchingParen(t, b);
        if (IsAnyOf(f, {"CONVERT", "CAST"})) {
            for (int i = b; i <= close && i >= 0; ++i)
                if ((t[i].kind == TokenKind::Word || t[i].kind == TokenKind::Text) &&
                    t[i].text.contains(QLatin1String("CHAR"), Qt::CaseInsensitive))
                    return true;
        }
        if (IsAnyOf(f, {"ISNULL", "IFNULL", "COALESCE"})) {
            for (int i = b; i <= close && i >= 0; ++i)
                if (t[i].kind == TokenKind::Text) return true;
        }
        return false;
    }
    QString last;
    const int after = readName(t, a, &last);
    if (after < 0) return false;
    const int next = NextSignificant(t, after);
    return (next < 0 || next >= to) &&
           IsAnyOf(last, {"TC", "SUCURSAL", "NUMERO", "LETRA", "IDCOMPROBANTE", "TCO_ORIGEN",
                          "IDCOMPROBANTE_ORIGEN", "SUCURSAL_ORIGEN", "NUMERO_ORIGEN", "LETRA_ORIGEN",
                          "CODIGO", "CLIENTE", "CUENTA", "USUARIO", "NOMBRE", "DESCRIPCION"});
}

// A number literal ("1", "-2.5") or arithmetic ("SALDO - 1", "IMPORTE * 2"): SQL Server converts
// the texts of its chain to numbers, as numbers outrank texts ('4463' + 1 is 4464), so such a
// chain stays numeric.
bool isNumericOperand(const Tokens& t, int from, int to)
{
    // Only depth 0 counts: 'A' + LEFT(C, 3) stays text, while in 'A' + 1 or SALDO - 1 + 'B' the
    // number or minus makes the whole chain numeric.
    int depth = 0;
    for (int i = std::max(from, 0); i < to; ++i) {
        if (t[i].isPunct("("))
            ++depth;
        else if (t[i].isPunct(")"))
            --depth;
        else if (depth == 0 && (t[i].kind == TokenKind::Number || t[i].isPunct("-") || t[i].isPunct("*") ||
                                t[i].isPunct("/") || t[i].isPunct("%")))
            return true;
    }
    return false;
}

bool isBoundary(const Token& t)
{
    // Comma, =, multi-character operators such as <> and clause keywords such as THEN end an
    // operand; + . - * / % and parentheses do not.
    if (t.kind == TokenKind::Punct) {
        if (t.text.size() != 1) return true;
        switch (t.text.at(0).unicode()) {
            case '+':
            case '.':
            case '-':
            case '*':
            case '/':
            case '%':
            case '(':
            case ')':
                return false;
            default:
                return true;
        }
    }
    return IsClauseKeyword(t);
}

}  // namespace

void RewriteConcat(Tokens& t)
{
    // Walk every expression; an expression ends at a boundary at its own depth.
    struct Level {
        // Positions of the chain's binary + tokens at this depth.
        std::vector<int> plus;
        // Operand ranges [start, end) read so far.
        std::vector<std::pair<int, int>> ops;
        int start = 0;
    };
    std::vector<Level> stack(1);
    stack.reserve(8);
    // Adds the last operand and turns every + of the chain into || when an operand is text and
    // none is numeric: NUMERO + '-' + LETRA gives NUMERO || '-' || LETRA, while SALDO + 1 stays.
    // The chain is emptied either way.
    auto closeChain = [&](Level& lv, int end) {
        if (!lv.plus.empty()) {
            lv.ops.push_back({lv.start, end});
            bool text = false;
            bool number = false;
            for (const auto& [a, b] : lv.ops) {
                number = number || isNumericOperand(t, a, b);
                text = text || isTextOperand(t, a, b);
            }
            text = text && !number;
            if (text)
                for (int p : lv.plus) t[p].setText(QStringLiteral("||"));
        }
        lv.plus.clear();
        lv.ops.clear();
    };
    for (int i = 0; i < size(t); ++i) {
        Level& lv = stack.back();
        if (t[i].isPunct("(")) {
            // A parenthesis starts its own chain, while the outer operand runs on past it: 'A' +
            // (B + C) judges B + C alone, then the outer chain.
            stack.push_back(Level{{}, {}, i + 1});
        } else if (t[i].isPunct(")")) {
            closeChain(stack.back(), i);
            if (stack.size() > 1) stack.pop_back();
        } else if (t[i].isPunct("+")) {
            const int prev = PrevSignificant(t, i - 1);
            // Binary only after an operand: not first, not after a boundary, not after an operator
            // other than ")", so = +1 and (+1) stay.
            const bool binary = prev >= 0 && !isBoundary(t[prev]) &&
                                !(t[prev].kind == TokenKind::Punct && !t[prev].isPunct(")"));
            if (binary) {
                lv.ops.push_back({lv.start, i});
                lv.plus.push_back(i);
                lv.start = i + 1;
            }
        } else if (isBoundary(t[i])) {
            closeChain(lv, i);
            lv.start = i + 1;
        }
    }
    // Chains still open, also inside unclosed parentheses, end with the statement.
    while (!stack.empty()) {
        closeChain(stack.back(), size(t));
        stack.pop_back();
    }
}

}  // namespace sqlite_dialect::detail
