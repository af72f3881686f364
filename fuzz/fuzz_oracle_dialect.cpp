// The Oracle dialect of the database object and its script runner.
//  - Any text: the statement translation, the TOP rewrite and the script runner end without a
//    fault; on a connection that is not Oracle's the text comes back unchanged.
//  - A query built from names and literals (names may hold "top", "len" ... inside a longer
//    word): every name and literal is still in the translation; a row limit becomes a ROWNUM
//    condition with its number, and without TOP no ROWNUM appears.
//  - A script built from known statements and separators: every statement runs once, in order,
//    with its names and literals; the transaction statements reach the connection as such.

#include <QRegularExpression>

#include "db/oracle_dialect.h"
#include "fuzz_support.h"

using namespace db;
using namespace vb;

namespace {

const QString kOracle = QStringLiteral("Provider=OraOLEDB.Oracle;Data Source=VENTAS;User Id=U;Password=P");
const QString kSqlServer = QStringLiteral("Provider=SQLOLEDB;Data Source=SRV;Initial Catalog=VENTAS");

// A name: capitals, digits and "_", with the pieces that the rewrites look for inside longer words.
QString Name(fuzz::Input& in)
{
    static const char* const pieces[] = {"TOP", "DESK",  "LEN", "S",      "STOP",   "_",
                                         "GO",  "ON",    "OF",  "UPDATE", "COMMIT", "INSERT",
                                         "SET", "ORDER", "BY",  "X",      "DATE"};
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_");
    QString name = QStringLiteral("C");
    const int n = 1 + in.pick(4);
    for (int i = 0; i < n; ++i)
        name += in.pick(2) ? QLatin1String(pieces[in.pick(17)]) : in.textFrom(letters, 3);
    return name;
}

// A literal's content: small letters, digits and blanks, with statement words among them.
QString Content(fuzz::Input& in)
{
    // Left out: what the textual rewrites replace wherever it stands (" len(", brackets, "= ''",
    // "set nocount", dates ...), as the dialect is documented to do.
    static const char* const words[] = {"top ",     "insert ", "go ",       "commit",  "top",
                                        "desktop ", "update ", "rollback ", "select ", " "};
    static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789 ");
    QString text = QStringLiteral("v");
    const int n = in.pick(4);
    for (int i = 0; i < n; ++i)
        text += in.pick(2) ? QLatin1String(words[in.pick(10)]) : in.textFrom(letters, 6);
    return text;
}

bool HasWord(const QString& text, const QString& word)
{
    static const QString wordChars = QStringLiteral("_@#$");
    for (qsizetype at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1)) {
        const qsizetype end = at + word.size();
        const bool startOk =
            at == 0 || !(text[at - 1].isLetterOrNumber() || wordChars.contains(text[at - 1]));
        const bool endOk =
            end == text.size() || !(text[end].isLetterOrNumber() || wordChars.contains(text[end]));
        if (startOk && endOk) return true;
    }
    return false;
}

class RecordingExecutor : public OracleScriptExecutor {
public:
    QStringList calls;
    bool BeginTrans() override { return calls << QStringLiteral("<begin>"), true; }
    bool CommitTrans() override { return calls << QStringLiteral("<commit>"), true; }
    bool RollbackTrans() override { return calls << QStringLiteral("<rollback>"), true; }
    bool Execute(const QString& sql, qint64& recordsAffected) override
    {
        calls << sql;
        recordsAffected = 1;
        return true;
    }
    ado::Errors& Errors() override { return errors_; }
    VbError LastError() const override { return VbError(); }

private:
    ado::Errors errors_;
};

void CheckQuery(fuzz::Input& in)
{
    const QString table = Name(in), a = Name(in), b = Name(in), content = Content(in);
    const bool top = in.pick(2);
    const bool where = in.pick(2);
    const bool order = in.pick(2);
    const int limit = 1 + in.pick(200);
    QString sql = QStringLiteral("SELECT ");
    if (top) sql += QStringLiteral("TOP %1 ").arg(limit);
    sql += a + QStringLiteral(", ") + b + QStringLiteral(" FROM ") + table;
    if (where) sql += QStringLiteral(" WHERE ") + a + QStringLiteral(" = '") + content + QLatin1Char('\'');
    if (order) sql += QStringLiteral(" ORDER BY ") + b;

    VbError error;
    const QString out = ORACLE_Dicc(sql, kOracle, &error);
    const auto where_ = [&] {
        return QStringLiteral("in:  ") + fuzz::Visible(sql) + QStringLiteral("\nout: ") + fuzz::Visible(out);
    };
    fuzz::Check(!error.isError(), "a well-formed query translates", where_);
    for (const QString& name : {table, a, b})
        fuzz::Check(HasWord(out, name), "every name survives",
                    [&] { return where_() + QStringLiteral("\nname: ") + name; });
    if (where)
        fuzz::Check(out.contains(QLatin1Char('\'') + content + QLatin1Char('\'')), "the literal survives",
                    where_);
    if (top)
        fuzz::Check(out.contains(QStringLiteral("ROWNUM <= %1").arg(limit)), "TOP n becomes ROWNUM <= n",
                    where_);
    else
        fuzz::Check(!out.contains(QLatin1String("ROWNUM")), "no row limit without TOP", where_);
}

// The TOP rewrite of the callers that write one query for both servers.
void CheckTopRewrite(fuzz::Input& in)
{
    const QString table = Name(in), a = Name(in);
    const int limit = 1 + in.pick(200);
    const QString sql = QStringLiteral("SELECT TOP %1 * FROM %2 ORDER BY %3").arg(limit).arg(table, a);
    VbError error;
    const QString out = AdaptarTopOracle(sql, kOracle, &error);
    const auto report = [&] {
        return QStringLiteral("in:  ") + fuzz::Visible(sql) + QStringLiteral("\nout: ") + fuzz::Visible(out);
    };
    fuzz::Check(!error.isError(), "a TOP query with * is rewritten", report);
    fuzz::Check(HasWord(out, table) && HasWord(out, a), "every name survives the TOP rewrite", report);
    fuzz::Check(out.simplified().endsWith(QStringLiteral("WHERE ROWNUM <= %1").arg(limit)),
                "the row limit ends the rewritten query", report);
    fuzz::Check(AdaptarTopOracle(sql, kSqlServer) == sql, "not Oracle: the TOP query is unchanged");
}

struct ScriptStatement {
    QString text;
    QString call;       // "<begin>" ... for a transaction statement, else "" (a statement run)
    QStringList words;  // names and 'literals' the statement run must hold
};

void CheckScript(fuzz::Input& in)
{
    QString script;
    std::vector<ScriptStatement> expected;
    const int count = 1 + in.pick(6);
    for (int i = 0; i < count; ++i) {
        ScriptStatement st;
        const QString t = Name(in), a = Name(in);
        const QString lit = QLatin1Char('\'') + Content(in) + QLatin1Char('\'');
        switch (in.pick(7)) {
            case 0:
                st.text = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(t, a, lit);
                break;
            case 1:
                st.text = QStringLiteral("UPDATE %1 SET %2 = %3").arg(t, a, lit);
                break;
            case 2:
                st.text = QStringLiteral("DELETE FROM %1 WHERE %2 <> %3").arg(t, a, lit);
                break;
            case 3:
                st.text = QStringLiteral("BEGIN TRANSACTION");
                st.call = QStringLiteral("<begin>");
                break;
            case 4:
                st.text = in.pick(2) ? QStringLiteral("COMMIT TRANSACTION") : QStringLiteral("COMMIT");
                st.call = QStringLiteral("<commit>");
                break;
            case 5:
                st.text = in.pick(2) ? QStringLiteral("ROLLBACK TRANSACTION") : QStringLiteral("ROLLBACK");
                st.call = QStringLiteral("<rollback>");
                break;
            default:
                st.text = QStringLiteral("SET NOCOUNT ON");
                st.call = QStringLiteral("<none>");
                break;
        }
        if (st.call.isEmpty()) st.words = {t, a, lit};
        static const char* const separators[] = {" ", "\r\n", "\r\nGO\r\n", "\r\nGO ", " GO ", "  \r\n "};
        if (i > 0) script += QLatin1String(separators[in.pick(6)]);
        script += st.text;
        expected.push_back(st);
    }
    RecordingExecutor executor;
    qint64 affected = 0;
    QString consumed = script;
    VbError error;
    const bool ok = EjecutarScriptOracle(consumed, affected, executor, kOracle, &error);
    const auto report = [&] {
        QString r = QStringLiteral("script: ") + fuzz::Visible(script) + QStringLiteral("\nran:");
        for (const QString& c : executor.calls) r += QStringLiteral("\n  ") + fuzz::Visible(c);
        return r;
    };
    fuzz::Check(ok && consumed.isEmpty(), "the script runs to its end", report);
    QStringList wanted;
    for (const ScriptStatement& st : expected)
        if (st.call != QLatin1String("<none>")) wanted << st.call;
    fuzz::Check(executor.calls.size() == wanted.size(), "every statement of the script runs once", report);
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        if (!wanted[i].isEmpty()) {
            fuzz::Check(executor.calls[i] == wanted[i], "a transaction statement reaches the connection",
                        report);
            continue;
        }
    }
    qsizetype run = 0;
    for (const ScriptStatement& st : expected) {
        if (st.call == QLatin1String("<none>")) continue;
        const QString& got = executor.calls[run++];
        for (const QString& w : st.words)
            fuzz::Check(w.startsWith(QLatin1Char('\'')) ? got.contains(w) : HasWord(got, w),
                        "a statement runs with its names and literals",
                        [&] { return report() + QStringLiteral("\nmissing: ") + w; });
    }
    fuzz::Check(affected == qint64(std::count(wanted.begin(), wanted.end(), QString())), "the counts add up",
                report);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::InitEnvironment(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Any text.
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    fuzz::Check(ORACLE_Dicc(text, kSqlServer) == text, "not Oracle: unchanged");
    (void)ORACLE_Dicc(text, kOracle);
    (void)AdaptarTopOracle(text, kOracle);
    {
        RecordingExecutor executor;
        qint64 affected = 0;
        QString script = text;
        (void)EjecutarScriptOracle(script, affected, executor, kOracle);
    }
    // Built queries and scripts.
    fuzz::Input in(data, size);
    CheckQuery(in);
    CheckTopRewrite(in);
    CheckScript(in);
    return 0;
}
