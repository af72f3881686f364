#include "db/oracle_dialect.h"

#include <array>
#include <optional>
#include <vector>

#include "db/sql_text.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"

namespace db {

namespace {

constexpr Qt::CaseSensitivity kNoCase = Qt::CaseInsensitive;

vb::VbError InvalidArgument(const QString& source)
{
    return vb::RuntimeError(kErrInvalidArgument, source);
}

int CountWords(const QString& text)
{
    return platform::UtilidadesSuite().ContarPalabras(text);
}

// A literal that the platform reads as a date (dd/mm/yyyy under the program's locale, or ISO).
// A bare time also reads as a date there, on the zero day; it is no date literal here.
std::optional<QDate> DateOfLiteral(const QString& literal)
{
    if (!literal.contains(QLatin1Char('/')) && !literal.contains(QLatin1Char('-'))) return std::nullopt;
    const auto parsed = vb::ParseDate(literal);
    if (!parsed) return std::nullopt;
    return parsed->date();
}

bool IsWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('@') || c == QLatin1Char('#') ||
           c == QLatin1Char('$');
}

// ---- Row limit, LEN and the rewrites of one statement --------------------------------------

// The word ending just before `end` (blanks skipped), without regard to case, is `word`.
bool WordBefore(const QString& s, qsizetype end, QLatin1String word)
{
    while (end > 0 && s.at(end - 1).isSpace()) --end;
    const qsizetype start = end - word.size();
    return start >= 0 && QStringView(s).mid(start, word.size()).compare(word, kNoCase) == 0 &&
           (start == 0 || !IsWordChar(s.at(start - 1)));
}

// Where the row limit's TOP stands: the word TOP, followed by a blank, right after SELECT or
// DISTINCT and outside the quoted literals. -1 when the statement has none; "top " closing a
// longer word (a column DESKTOP) is no row limit.
qsizetype RowLimitPosition(const QString& s)
{
    bool quoted = false;
    for (qsizetype i = 0; i + 3 < s.size(); ++i) {
        if (s.at(i) == QLatin1Char('\'')) {
            quoted = !quoted;
            continue;
        }
        if (quoted || QStringView(s).mid(i, 3).compare(QLatin1String("top"), kNoCase) != 0) continue;
        if ((i > 0 && IsWordChar(s.at(i - 1))) || !s.at(i + 3).isSpace()) continue;
        if (WordBefore(s, i, QLatin1String("SELECT")) || WordBefore(s, i, QLatin1String("DISTINCT")))
            return i;
    }
    return -1;
}

bool RowLimit(const QString& valor, qsizetype top, QString& out)
{
    const int p = int(top);
    const QString head = valor.left(p);
    const QString rest = vb::Trim(valor.mid(p + 3));
    const int blank = int(rest.indexOf(QLatin1Char(' ')));
    if (blank < 0) return false;
    const QString number = rest.left(blank);
    QString body = rest.mid(blank + 1);

    QString groupTail;
    QString orderTail;
    const int group = int(valor.indexOf(QLatin1String(" GROUP BY "), 0, kNoCase));
    if (group >= 0) {
        groupTail = valor.mid(group);
    } else {
        const int order = int(valor.indexOf(QLatin1String("ORDER BY "), 0, kNoCase));
        if (order >= 0) orderTail = valor.mid(order);
    }
    const QString condition =
        (valor.contains(QLatin1String(" WHERE "), kNoCase) ? QStringLiteral(" AND ROWNUM <= ")
                                                           : QStringLiteral(" WHERE ROWNUM <= ")) +
        number;
    // The clause that must follow the condition is taken out of the body and put back after it.
    const QString tail = vb::Trim(groupTail.isEmpty() ? orderTail : groupTail);
    if (!tail.isEmpty()) body.replace(tail, QStringLiteral(" "), kNoCase);
    out = head + QLatin1Char(' ') + body + QLatin1Char(' ') + condition + QLatin1Char(' ') + groupTail +
          QLatin1Char(' ') + orderTail;
    return true;
}

void DateLiterals(QString& s)
{
    // The walk reads the text as it stood before the rule, so replacements do not move it.
    const QString walked = s;
    qsizetype pos = 0;
    for (;;) {
        const qsizetype open = walked.indexOf(QLatin1Char('\''), pos);
        if (open < 0) break;
        const qsizetype close = walked.indexOf(QLatin1Char('\''), open + 1);
        if (close < 0) break;  // an unclosed quote: the rest of the text is left as it is
        const QString literal = walked.mid(open + 1, close - open - 1);
        if (const auto date = DateOfLiteral(literal)) {
            s.replace(QLatin1Char('\'') + literal + QLatin1Char('\''),
                      QStringLiteral("TO_DATE('") + date->toString(QStringLiteral("dd/MM/yyyy")) +
                          QStringLiteral("','DD/MM/YYYY')"),
                      kNoCase);
        }
        pos = close + 1;
    }
    // A literal that already stood inside a TO_DATE call got wrapped a second time.
    while (s.contains(QLatin1String("TO_DATE(TO_DATE("), kNoCase)) {
        s.replace(QLatin1String("TO_DATE(TO_DATE("), QLatin1String("TO_DATE("), kNoCase);
        s.replace(QLatin1String("'DD/MM/YYYY'),'DD/MM/YYYY')"), QLatin1String("'DD/MM/YYYY')"), kNoCase);
    }
}

void EmptyStringComparisons(QString& s)
{
    const qsizetype where = s.indexOf(QLatin1String("WHERE "), 0, kNoCase);
    if (where < 0) return;
    QString tail = s.mid(where);
    tail.replace(QLatin1String("= ''"), QLatin1String(" IS NULL "), kNoCase);
    tail.replace(QLatin1String("=''"), QLatin1String(" IS NULL "), kNoCase);
    s = s.left(where) + tail;
}

void DateStyle103(QString& s)
{
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = s.indexOf(QLatin1String("103"), from);
        if (at < 0) break;
        const qsizetype paren = at > 0 ? s.lastIndexOf(QLatin1Char('('), at - 1) : -1;
        if (paren >= 7 && s.mid(paren - 7, 8).toUpper() == QLatin1String("TO_CHAR("))
            s = s.left(at) + QStringLiteral("'DD/MM/YYYY'") + s.mid(at + 3);
        from = at + 3;
    }
}

// ---- The script runner ---------------------------------------------------------------------

bool MatchesAt(const QString& s, qsizetype i, QLatin1String word)
{
    return i + word.size() <= s.size() && QStringView(s).mid(i, word.size()).compare(word, kNoCase) == 0;
}

void ReplaceOutsideLiteralsInPlace(QString& s, const QString& find, const QString& replacement)
{
    s = ReplaceOutsideLiterals(s, find, replacement);
}

struct Keyword {
    QLatin1String text;
    bool plural = false;  // "IF NOT EXIST" also stands for "IF NOT EXISTS"
};

const std::array<Keyword, 12> kKeywords = {{
    {QLatin1String("INSERT ")},
    {QLatin1String("DELETE ")},
    {QLatin1String("UPDATE ")},
    {QLatin1String("CREATE ")},
    {QLatin1String("DROP ")},
    {QLatin1String("ALTER ")},
    {QLatin1String("SET TRANSACTION")},
    {QLatin1String("COMMIT")},
    {QLatin1String("ROLLBACK")},
    {QLatin1String("IF NOT EXIST"), true},
    {QLatin1String("IF EXIST"), true},
    {QLatin1String("GRANT ")},
}};

bool KeywordAt(const QString& s, qsizetype i)
{
    if (i > 0 && IsWordChar(s.at(i - 1))) return false;
    for (const Keyword& k : kKeywords) {
        if (!MatchesAt(s, i, k.text)) continue;
        qsizetype after = i + k.text.size();
        if (k.plural && after < s.size() && s.at(after).toUpper() == QLatin1Char('S')) ++after;
        if (k.text.back() == QLatin1Char(' ') || after >= s.size() || !IsWordChar(s.at(after))) return true;
    }
    return false;
}

// The cut points, in order: statement words outside quoted literals that are not part of a
// longer word. One pass over the script, however many statements it holds.
std::vector<qsizetype> CutPoints(const QString& s)
{
    std::vector<qsizetype> cuts;
    bool quoted = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s.at(i) == QLatin1Char('\'')) {
            quoted = !quoted;
            continue;
        }
        if (!quoted && KeywordAt(s, i)) cuts.push_back(i);
    }
    return cuts;
}

void Normalise(QString& script)
{
    ReplaceOutsideLiteralsInPlace(script, QLatin1String("SET NOCOUNT ON"), QLatin1String(""));
    ReplaceOutsideLiteralsInPlace(script, QLatin1String("SET NOCOUNT OFF"), QLatin1String(""));
    ReplaceOutsideLiteralsInPlace(script, QLatin1String(" GO "), QLatin1String(" "));
    // A line break is CR LF in the suite's scripts; a bare line feed counts too.
    ReplaceOutsideLiteralsInPlace(script, QLatin1String("\r\nGO "), QLatin1String(" "));
    ReplaceOutsideLiteralsInPlace(script, QLatin1String("\nGO "), QLatin1String(" "));
    ReplaceOutsideLiteralsInPlace(script, QLatin1String("\r\nGO\r\n"), QLatin1String(" "));
    ReplaceOutsideLiteralsInPlace(script, QLatin1String("\nGO\n"), QLatin1String(" "));
    script.replace(QLatin1String("\r\n"), QLatin1String(" "));
    script.replace(QLatin1Char('\r'), QLatin1Char(' '));
    ReplaceOutsideLiteralsInPlace(script, QLatin1String("BEGIN TRANSACTION"),
                                  QLatin1String("SET TRANSACTION"));
    ReplaceOutsideLiteralsInPlace(script, QLatin1String("BEGIN TRANS"), QLatin1String("SET TRANSACTION"));
    ReplaceOutsideLiteralsInPlace(script, QLatin1String("COMMIT TRANSACTION"), QLatin1String("COMMIT"));
    ReplaceOutsideLiteralsInPlace(script, QLatin1String("COMMIT TRANS"), QLatin1String("COMMIT"));
    ReplaceOutsideLiteralsInPlace(script, QLatin1String("ROLLBACK TRANSACTION"), QLatin1String("ROLLBACK"));
    ReplaceOutsideLiteralsInPlace(script, QLatin1String("ROLLBACK TRANS"), QLatin1String("ROLLBACK"));
}

bool Is(const QString& statement, QLatin1String word)
{
    return statement.trimmed().compare(word, kNoCase) == 0;
}

}  // namespace

bool IsOracleConnection(const QString& connectionText)
{
    return connectionText.contains(QLatin1String("ORACLE"), kNoCase);
}

QString ORACLE_Dicc(const QString& Valor, const QString& connectionText, vb::VbError* error)
{
    if (!IsOracleConnection(connectionText)) return Valor;
    if (CountWords(Valor) <= 1)
        return Valor.toUpper() == QLatin1String("LEN") ? QStringLiteral("LENGTH") : Valor;

    QString s = Valor;
    const qsizetype top = RowLimitPosition(Valor);
    if (top >= 0 && !RowLimit(Valor, top, s)) {
        if (error) *error = InvalidArgument(QStringLiteral("ORACLE_Dicc"));
        return Valor;
    }
    for (const char* blanks : {"", " ", "  ", "   ", "    "})
        s.replace(QStringLiteral(" LEN") + QLatin1String(blanks) + QLatin1Char('('),
                  QStringLiteral(" LENGTH("), kNoCase);
    s.replace(QLatin1Char('['), QLatin1Char('"'));
    s.replace(QLatin1Char(']'), QLatin1Char('"'));
    DateLiterals(s);
    s.replace(QLatin1String("Charindex"), QLatin1String("InStr"), kNoCase);
    s.replace(QLatin1String("CONVERT(NVARCHAR,"), QLatin1String("TO_CHAR("), kNoCase);
    s.replace(QLatin1String("CONVERT(INT,"), QLatin1String("TO_NUMBER("), kNoCase);
    EmptyStringComparisons(s);
    DateStyle103(s);
    s.replace(QLatin1String("SUBSTRING("), QLatin1String("SUBSTR("), kNoCase);
    s.replace(QLatin1String("ISNULL("), QLatin1String("NVL("), kNoCase);
    return s;
}

QString FiltrarSentencia(QString& sentencia)
{
    // Only the statement's own words count: a literal holding these words is data to be written,
    // and dropping its statement would lose that data while the script reports success.
    if (ContainsOutsideLiterals(sentencia, u"SET NOCOUNT") ||
        ContainsOutsideLiterals(sentencia, u"IF NOT EXIST"))
        sentencia.clear();
    return sentencia;
}

bool ConnectionScriptExecutor::BeginTrans()
{
    return connection_.BeginTrans();
}
bool ConnectionScriptExecutor::CommitTrans()
{
    return connection_.CommitTrans();
}
bool ConnectionScriptExecutor::RollbackTrans()
{
    return connection_.RollbackTrans();
}

bool ConnectionScriptExecutor::Execute(const QString& sql, qint64& recordsAffected)
{
    recordsAffected = 0;
    return connection_.Execute(sql, &recordsAffected, -1) != nullptr;
}

bool EjecutarScriptOracle(QString& script, qint64& registrosAfectados, OracleScriptExecutor& executor,
                          const QString& connectionText, vb::VbError* error)
{
    Normalise(script);
    const std::vector<qsizetype> cuts = CutPoints(script);
    std::size_t current = 0;
    // What is left of the script when a statement fails: the text from that statement on (the
    // whole script when the first one fails).
    auto fail = [&](const vb::VbError& e) {
        if (error) *error = e;
        if (current > 0) script = script.mid(cuts[current]);
        return false;
    };
    for (; current < cuts.size(); ++current) {
        const qsizetype start = cuts[current];
        const qsizetype next = current + 1 < cuts.size() ? cuts[current + 1] : -1;
        const QString statement = vb::Trim(next < 0 ? script.mid(start) : script.mid(start, next - start));

        if (Is(statement, QLatin1String("SET TRANSACTION"))) {
            if (!executor.BeginTrans()) return fail(executor.LastError());
        } else if (Is(statement, QLatin1String("COMMIT"))) {
            if (!executor.CommitTrans()) return fail(executor.LastError());
        } else if (Is(statement, QLatin1String("ROLLBACK"))) {
            if (!executor.RollbackTrans()) return fail(executor.LastError());
        } else {
            vb::VbError translationError;
            QString oracle = ORACLE_Dicc(statement, connectionText, &translationError);
            if (translationError.isError()) return fail(translationError);
            FiltrarSentencia(oracle);
            if (!vb::Trim(oracle).isEmpty()) {
                qint64 affected = 0;
                if (!executor.Execute(oracle, affected)) return fail(executor.LastError());
                registrosAfectados += affected;
            }
        }
    }
    script.clear();
    // The provider leaves this informational entry behind after a complete script.
    ado::Errors& errors = executor.Errors();
    if (errors.Count() == 1 && errors[0].Number == 265929) errors.Clear();
    return true;
}

QString AdaptarTopOracle(const QString& texto, const QString& connectionText, vb::VbError* error)
{
    if (!IsOracleConnection(connectionText)) return texto;
    if (CountWords(texto) < 2)
        return texto.compare(QLatin1String("LEN"), kNoCase) == 0 ? QStringLiteral("LENGTH") : texto;
    const qsizetype top = RowLimitPosition(texto);
    if (top < 0) return texto;
    const qsizetype star = texto.indexOf(QLatin1Char('*'), top + 3);
    if (star < 0) {
        if (error) *error = InvalidArgument(QStringLiteral("AdaptarTopOracle"));
        return texto;
    }
    const QString head = texto.left(top);
    const QString number = texto.mid(top + 3, star - top - 3);
    const QString tail = texto.mid(star + 1);
    return head + QStringLiteral(" * ") + tail + QStringLiteral(" WHERE ROWNUM <= ") + number;
}

}  // namespace db
