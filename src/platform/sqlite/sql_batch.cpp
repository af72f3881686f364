// Batches: a text of several statements cut into statements, each translated on its own, with
// transaction actions, session options and procedure calls told apart.

#include "platform/sqlite/sql_dialect.h"
#include "platform/sqlite/sql_rewrites.h"
#include "platform/sqlite/sql_tokenizer.h"

namespace sqlite_dialect {

using namespace detail;

namespace {

int count(const Tokens& t)
{
    return static_cast<int>(t.size());
}

bool isStatementKeyword(const Token& t)
{
    return t.kind == TokenKind::Word &&
           IsAnyOf(t.text,
                   {"SELECT", "INSERT",  "UPDATE",    "DELETE",   "CREATE",  "DROP",    "ALTER",    "WITH",
                    "IF",     "BEGIN",   "COMMIT",    "ROLLBACK", "SET",     "DECLARE", "TRUNCATE", "GRANT",
                    "PRINT",  "USE",     "MERGE",     "REPLACE",  "PRAGMA",  "VACUUM",  "ANALYZE",  "ATTACH",
                    "DETACH", "REINDEX", "SAVEPOINT", "RELEASE",  "EXPLAIN", "VALUES",  "END",      "RETURN",
                    "WHILE",  "SAVE",    "EXEC",      "EXECUTE",  "GO"});
}

bool isSessionOption(const Token& t)
{
    return t.kind == TokenKind::Word &&
           IsAnyOf(t.text, {"NOCOUNT", "TRANSACTION", "XACT_ABORT", "DATEFORMAT", "ANSI_NULLS",
                            "ANSI_WARNINGS", "ANSI_PADDING", "QUOTED_IDENTIFIER", "LANGUAGE", "LOCK_TIMEOUT",
                            "ARITHABORT", "CONCAT_NULL_YIELDS_NULL"});
}

// The shape of a "SET <session option> .." statement: its value is its end.
enum class OptionShape {
    NotOption,   // not SET followed by a session option
    Incomplete,  // the value is still to come
    Complete,    // SET NOCOUNT ON, SET ANSI_NULLS, QUOTED_IDENTIFIER OFF, SET DATEFORMAT dmy, ..
    Malformed    // something the option does not take
};

OptionShape sessionOptionShape(const Tokens& s)
{
    const int set = NextSignificant(s, 0);
    const int option = set >= 0 ? NextSignificant(s, set + 1) : -1;
    if (option < 0 || !s[set].isWord("SET") || !isSessionOption(s[option])) return OptionShape::NotOption;
    int k = NextSignificant(s, option + 1);
    auto take = [&]() {
        const int at = k;
        k = at >= 0 ? NextSignificant(s, at + 1) : -1;
        return at;
    };
    const Token& o = s[option];
    if (o.isWord("DATEFORMAT") || o.isWord("LANGUAGE") || o.isWord("LOCK_TIMEOUT")) {
        if (k >= 0 && s[k].isPunct("-")) take();
        const int value = take();
        if (value < 0) return OptionShape::Incomplete;
        if (s[value].kind != TokenKind::Word && s[value].kind != TokenKind::Number &&
            s[value].kind != TokenKind::Text)
            return OptionShape::Malformed;
    } else if (o.isWord("TRANSACTION")) {
        // SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED | READ COMMITTED | REPEATABLE READ |
        // SNAPSHOT | SERIALIZABLE
        for (const char* w : {"ISOLATION", "LEVEL"}) {
            const int at = take();
            if (at < 0) return OptionShape::Incomplete;
            if (!s[at].isWordText(w)) return OptionShape::Malformed;
        }
        const int level = take();
        if (level < 0) return OptionShape::Incomplete;
        if (s[level].isWord("READ") || s[level].isWord("REPEATABLE")) {
            const int second = take();
            if (second < 0) return OptionShape::Incomplete;
            const bool ok = s[level].isWord("READ")
                                ? (s[second].isWord("UNCOMMITTED") || s[second].isWord("COMMITTED"))
                                : s[second].isWord("READ");
            if (!ok) return OptionShape::Malformed;
        } else if (!s[level].isWord("SNAPSHOT") && !s[level].isWord("SERIALIZABLE")) {
            return OptionShape::Malformed;
        }
    } else {
        // SET opt[, opt ..] ON | OFF
        while (k >= 0 && s[k].isPunct(",")) {
            take();
            const int next = take();
            if (next < 0) return OptionShape::Incomplete;
            if (!isSessionOption(s[next])) return OptionShape::Malformed;
        }
        const int value = take();
        if (value < 0) return OptionShape::Incomplete;
        if (!s[value].isWord("ON") && !s[value].isWord("OFF")) return OptionShape::Malformed;
    }
    return k < 0 ? OptionShape::Complete : OptionShape::Malformed;
}

bool isTransactionWord(const Token& t)
{
    return t.isWord("TRAN") || t.isWord("TRANSACTION") || t.isWord("WORK");
}

// BEGIN TRAN[SACTION] / COMMIT [TRAN[SACTION]] / ROLLBACK [TRAN[SACTION]]: the action, else None.
TransactionAction transactionOf(const Tokens& s)
{
    const int a = NextSignificant(s, 0);
    if (a < 0) return TransactionAction::None;
    const int b = NextSignificant(s, a + 1);
    const bool tranWord = b >= 0 && isTransactionWord(s[b]);
    const int rest = tranWord ? NextSignificant(s, b + 1) : b;
    const int after = rest >= 0 ? NextSignificant(s, rest + 1) : -1;
    const bool tail = rest < 0 || (after < 0 && s[rest].kind == TokenKind::Word);  // an optional name
    if (s[a].isWord("BEGIN") && tranWord && tail) return TransactionAction::Begin;
    if (s[a].isWord("COMMIT") && (tranWord ? tail : b < 0)) return TransactionAction::Commit;
    if (s[a].isWord("ROLLBACK") && (tranWord ? tail : b < 0)) return TransactionAction::Rollback;
    return TransactionAction::None;
}

// Whether the word at `i` opens a new statement of a batch whose current statement is `cur`.
bool startsStatement(const Tokens& all, int i, const Tokens& cur, bool afterLineBreak)
{
    const int first = NextSignificant(cur, 0);
    if (first < 0) return false;
    const Token& w = all[i];
    const Token& firstTok = cur[first];
    // Most words of a statement start nothing: only these can, or any word after a finished
    // transaction action or session option.
    if (!(w.isWord("INSERT") || w.isWord("UPDATE") || w.isWord("DELETE") || w.isWord("EXEC") ||
          w.isWord("EXECUTE") || w.isWord("COMMIT") || w.isWord("ROLLBACK") || w.isWord("TRUNCATE") ||
          w.isWord("DROP") || w.isWord("CREATE") || w.isWord("ALTER") || w.isWord("DECLARE") ||
          w.isWord("PRINT") || w.isWord("GRANT") || w.isWord("IF") || w.isWord("BEGIN") || w.isWord("SET") ||
          w.isWord("SELECT")) &&
        !(firstTok.isWord("BEGIN") || firstTok.isWord("COMMIT") || firstTok.isWord("ROLLBACK") ||
          firstTok.isWord("SET")))
        return false;
    const int lastIdx = PrevSignificant(cur, count(cur) - 1);
    const Token& last = cur[lastIdx];
    // A finished BEGIN/COMMIT/ROLLBACK TRANSACTION ends at the next word.
    if ((firstTok.isWord("BEGIN") || firstTok.isWord("COMMIT") || firstTok.isWord("ROLLBACK"))) {
        if (isTransactionWord(w) && lastIdx == first) return false;
        return transactionOf(cur) != TransactionAction::None;
    }
    // "IF [NOT] EXISTS (..)" takes the statement that follows.
    if (firstTok.isWord("IF") && last.isPunct(")")) {
        int depth = 0;
        for (const Token& t : cur) {
            if (t.isPunct("("))
                ++depth;
            else if (t.isPunct(")"))
                --depth;
        }
        const int open = [&] {
            for (int k = first; k < count(cur); ++k)
                if (cur[k].isPunct("(")) return k;
            return -1;
        }();
        if (depth == 0 && open >= 0 && MatchingParen(cur, open) == lastIdx) return false;
    }
    // A session option ends with its value; what follows is the next statement, on the same line
    // too, as SQL Server reads "SET NOCOUNT ON INSERT ..". The ON that closes a SET is not the ON
    // of a join condition (or of CREATE INDEX, GRANT ..), which the next line goes on with.
    const OptionShape option = firstTok.isWord("SET") ? sessionOptionShape(cur) : OptionShape::NotOption;
    if (option == OptionShape::Complete) return true;
    const bool sessionOption = option != OptionShape::NotOption;
    if (!sessionOption && ((last.isWord("ON") && !firstTok.isWord("SET")) || last.isWord("OF") ||
                           last.isWord("FOR") || last.isWord("AFTER") || last.isWord("INSTEAD") ||
                           last.isPunct(",") || last.isPunct("(") || last.isPunct("=")))
        return false;
    const int next = NextSignificant(all, i + 1);
    if (w.isWord("INSERT") || w.isWord("UPDATE") || w.isWord("DELETE") || w.isWord("EXEC") ||
        w.isWord("EXECUTE") || w.isWord("COMMIT") || w.isWord("ROLLBACK") || w.isWord("TRUNCATE") ||
        w.isWord("DROP") || w.isWord("CREATE") || w.isWord("ALTER") || w.isWord("DECLARE") ||
        w.isWord("PRINT") || w.isWord("GRANT") || w.isWord("IF"))
        return true;
    if (w.isWord("BEGIN")) return next >= 0 && isTransactionWord(all[next]);
    if (w.isWord("SET")) return next >= 0 && isSessionOption(all[next]);
    if (w.isWord("SELECT") && afterLineBreak)
        return !(firstTok.isWord("INSERT") || firstTok.isWord("CREATE") || firstTok.isWord("SELECT") ||
                 firstTok.isWord("WITH") || last.isWord("UNION") || last.isWord("ALL") ||
                 last.isWord("EXCEPT") || last.isWord("INTERSECT") || last.isWord("AS") ||
                 last.isWord("IN") || last.isWord("EXISTS") || last.isWord("THEN") || last.isWord("ELSE"));
    return false;
}

// The tokens of `all` are moved into the statements (only the ones still ahead are looked at).
std::vector<Tokens> splitBatch(Tokens all)
{
    std::vector<Tokens> out;
    Tokens cur;
    cur.reserve(all.size());
    int depth = 0;
    bool lineBreak = true;
    auto flush = [&] {
        if (NextSignificant(cur, 0) >= 0) out.push_back(std::move(cur));
        cur = Tokens();
    };
    for (int i = 0; i < count(all); ++i) {
        const Token& t = all[i];
        if (t.isPunct("("))
            ++depth;
        else if (t.isPunct(")"))
            depth = std::max(0, depth - 1);
        if (depth == 0 && t.isPunct(";")) {
            flush();
            continue;
        }
        if (t.kind == TokenKind::Word && depth == 0) {
            // GO alone on its line (optionally with a count) separates batches.
            if (t.isWord("GO") && lineBreak) {
                int k = i + 1;
                if (k < count(all) && all[k].kind == TokenKind::Space && !all[k].hasLineBreak()) ++k;
                if (k < count(all) && all[k].kind == TokenKind::Number) ++k;
                if (k >= count(all) || all[k].hasLineBreak() || all[k].kind == TokenKind::Comment) {
                    flush();
                    i = k - 1;
                    continue;
                }
            }
            if (startsStatement(all, i, cur, lineBreak)) flush();
        }
        if (t.hasLineBreak())
            lineBreak = true;
        else if (!t.isSpace())
            lineBreak = false;
        cur.push_back(std::move(all[i]));
    }
    flush();
    return out;
}

// Procedure arguments: 'text', "..." (whose content may itself be a 'quoted' text), numbers,
// NULL, and the @name = value form.
QString procedureArgument(const Tokens& arg)
{
    Tokens t;
    for (const Token& k : arg)
        if (!k.isSpace()) t.push_back(k);
    if (t.size() >= 3 && t[0].kind == TokenKind::Word && t[0].text.startsWith(QLatin1Char('@')) &&
        t[1].isPunct("="))
        t.erase(t.begin(), t.begin() + 2);
    if (t.empty()) return QString();
    if (t.size() == 1) {
        const Token& k = t[0];
        if (k.kind == TokenKind::Text) return Unquote(k);
        if (k.kind == TokenKind::DoubleQuoted) {
            QString inner = k.text.mid(1, k.text.size() - 2);
            inner.replace(QLatin1String("\"\""), QLatin1String("\""));
            if (inner.size() >= 2 && inner.front() == QLatin1Char('\'') && inner.back() == QLatin1Char('\''))
                return Unquote(Token{TokenKind::Text, inner});
            return inner;
        }
        if (k.isWord("NULL")) return QString();
    }
    return Join(t);
}

bool procedureCall(const Tokens& s, Statement* st)
{
    int i = NextSignificant(s, 0);
    if (i < 0) return false;
    if (s[i].isWord("EXEC") || s[i].isWord("EXECUTE")) {
        i = NextSignificant(s, i + 1);
        // EXEC @result = name ..
        if (i >= 0 && s[i].kind == TokenKind::Word && s[i].text.startsWith(QLatin1Char('@'))) {
            const int eq = NextSignificant(s, i + 1);
            if (eq >= 0 && s[eq].isPunct("=")) i = NextSignificant(s, eq + 1);
        }
    } else if (s[i].kind != TokenKind::Word || isStatementKeyword(s[i])) {
        return false;
    }
    if (i < 0 || (s[i].kind != TokenKind::Word && s[i].kind != TokenKind::Bracketed)) return false;
    QString name;
    name.reserve(64);  // a text of its own: the statement's characters go when Translate returns
    int k = i;
    while (k < count(s) &&
           (s[k].kind == TokenKind::Word || s[k].kind == TokenKind::Bracketed || s[k].isPunct("."))) {
        name += s[k].kind == TokenKind::Bracketed ? s[k].text.mid(1, s[k].text.size() - 2) : s[k].text;
        ++k;
    }
    // A bare word followed by something other than arguments is not a call.
    const int argStart = NextSignificant(s, k);
    if (argStart >= 0 &&
        !(s[argStart].kind == TokenKind::Text || s[argStart].kind == TokenKind::DoubleQuoted ||
          s[argStart].kind == TokenKind::Number || s[argStart].kind == TokenKind::Word ||
          s[argStart].isPunct("-")))
        return false;
    st->procedure = name;
    st->sql = Join(s).trimmed();
    if (argStart < 0) return true;
    Tokens arg;
    int depth = 0;
    for (int j = argStart; j < count(s); ++j) {
        if (s[j].isPunct("("))
            ++depth;
        else if (s[j].isPunct(")"))
            --depth;
        if (depth == 0 && s[j].isPunct(",")) {
            st->arguments << procedureArgument(arg);
            arg.clear();
            continue;
        }
        arg.push_back(s[j]);
    }
    st->arguments << procedureArgument(arg);
    return true;
}

}  // namespace

std::vector<Statement> Translate(const QString& sqlServerText)
{
    std::vector<Statement> out;
    std::vector<Tokens> statements = splitBatch(Tokenize(sqlServerText));
    out.reserve(statements.size());
    for (Tokens& s : statements) {
        Statement st;
        st.transaction = transactionOf(s);
        if (st.transaction != TransactionAction::None) {
            out.push_back(st);
            continue;
        }
        // Every statement of a batch runs or the batch fails: one that cannot be translated goes
        // to the engine as written, which refuses it, rather than being dropped.
        const OptionShape option = sessionOptionShape(s);
        if (option == OptionShape::Complete) {
            out.push_back(st);  // SQL Server session options: nothing to do here
            continue;
        }
        if (option != OptionShape::NotOption) {
            st.sql = Join(s).trimmed();
            out.push_back(st);
            continue;
        }
        if (procedureCall(s, &st)) {
            out.push_back(st);
            continue;
        }
        // Only a statement that does not open with a name can lose every token ("(nolock)").
        const Token& first = s[NextSignificant(s, 0)];
        const QString original =
            first.kind == TokenKind::Word && !first.isWord("DBO") && !first.isWord("COLLATE")
                ? QString()
                : Join(s).trimmed();
        st.sql = TranslateTokens(s);
        if (st.sql.isEmpty()) st.sql = original;
        out.push_back(std::move(st));
    }
    return out;
}

}  // namespace sqlite_dialect
