// The translation of SQL Server statements to the embedded engine's dialect.
//  - Any text: the lexer gives the text back when its tokens are joined; the translation of a
//    batch and of a single statement ends without a fault.
//  - A batch built from known statements (the input picks them, their names, literals and
//    the separators between them): every statement comes out, in order, as one translated
//    statement, none empty; each quoted literal is in its statement's translation unchanged; a
//    procedure call keeps its name and arguments; a transaction statement is a transaction action.

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "fuzz_support.h"
#include "platform/sqlite/sql_dialect.h"
#include "platform/sqlite/sql_tokenizer.h"
#include "platform/sqlite/sqlite_extensions.h"

namespace {

using sqlite_dialect::TransactionAction;
namespace detail = sqlite_dialect::detail;

struct Expected {
    QString text;                // the statement as written into the batch
    QStringList literals;        // quoted, as the translation must still hold them
    bool sessionOption = false;  // SET NOCOUNT ON and the like: nothing to run
    QString procedure;           // a procedure call: its name ..
    QStringList arguments;       // .. and its arguments
    TransactionAction transaction = TransactionAction::None;
    bool newLineStarts = true;  // may follow the previous statement after a line break only
    QStringList tables;         // "name (columns)" of the tables the statement reads or writes
    QString stored;             // a text the statement stores in column `column` of table `table`
    QString table, column;
};

// Words of either language, which a name never is.
const QStringList& Reserved()
{
    static const QStringList words =
        QStringLiteral(
            "ABORT ACTION ADD AFTER ALL ALTER ALWAYS ANALYZE AND ANY AS ASC ATTACH AUTOINCREMENT BEFORE "
            "BEGIN "
            "BETWEEN BY CASCADE CASE CAST CHECK COLLATE COLUMN COMMIT CONFLICT CONSTRAINT CONVERT CREATE "
            "CROSS "
            "CURRENT CURRENT_DATE CURRENT_TIME CURRENT_TIMESTAMP DATABASE DATEADD DATEDIFF DATENAME DATEPART "
            "DBO DECLARE DEFAULT DEFERRABLE DEFERRED DELETE DESC DETACH DISTINCT DO DROP EACH ELSE END "
            "ESCAPE "
            "EXCEPT EXCLUDE EXCLUSIVE EXEC EXECUTE EXISTS EXPLAIN FAIL FILTER FIRST FOLLOWING FOR FOREIGN "
            "FROM "
            "FULL GENERATED GLOB GO GRANT GROUP GROUPS HAVING IF IGNORE IMMEDIATE IN INDEX INDEXED INITIALLY "
            "INNER INSERT INSTEAD INTERSECT INTO IS ISNULL JOIN KEY LAST LEFT LIKE LIMIT MATCH MATERIALIZED "
            "MERGE NATURAL NO NOLOCK NOT NOTHING NOTNULL NULL NULLS OF OFFSET ON OR ORDER OTHERS OUTER OVER "
            "PARTITION PLAN PRAGMA PRECEDING PRIMARY PRINT QUERY RAISE RANGE RECURSIVE REFERENCES REGEXP "
            "REINDEX RELEASE RENAME REPLACE RESTRICT RETURN RETURNING RIGHT ROLLBACK ROW ROWS SAVE SAVEPOINT "
            "SELECT SET TABLE TEMP TEMPORARY THEN TIES TO TOP TRAN TRANSACTION TRIGGER TRUNCATE UNBOUNDED "
            "UNION "
            "UNIQUE UPDATE USE USING VACUUM VALUES VIEW VIRTUAL WHEN WHERE WHILE WINDOW WITH WITHOUT WORK")
            .split(QLatin1Char(' '));
    return words;
}

// A column or table name: letters, digits and "_", never a word of the language.
QString Name(fuzz::Input& in)
{
    static const QString first = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_");
    static const QString rest = first + QStringLiteral("0123456789");
    QString name = first[in.pick(int(first.size()))] + in.textFrom(rest, 10);
    if (Reserved().contains(name, Qt::CaseInsensitive) ||
        name.startsWith(QLatin1String("SP_"), Qt::CaseInsensitive))
        name.prepend(QLatin1String("C_"));
    return name;
}

// A literal's content: any character of the code page (quotes, line breaks, "--", "GO", ";" ...).
// A content that begins with a digit may legitimately become a date next to a date column.
QString Content(fuzz::Input& in)
{
    QString text = in.ansiText(24);
    text.remove(QChar(0));  // the engine ends a statement at NUL
    if (!text.isEmpty() && text.front().isDigit()) text.prepend(QLatin1Char('x'));
    return text;
}

QString Number(fuzz::Input& in)
{
    return QString::number(in.byte() * 37 + in.byte());
}

Expected Statement(fuzz::Input& in, int index)
{
    Expected e;
    // Each statement has tables of its own, so that each can be created with its columns.
    const QString t = Name(in) + QStringLiteral("_%1").arg(index), a = Name(in);
    QString b = Name(in);
    if (b.compare(a, Qt::CaseInsensitive) == 0) b += QLatin1Char('2');
    const QString columns =
        QStringLiteral(" (%1 TEXT COLLATE SQLSERVER, %2 TEXT COLLATE SQLSERVER)").arg(a, b);
    e.tables = {t + columns};
    const QString lit = detail::Quote(Content(in));
    const QString lit2 = detail::Quote(Content(in));
    const QString n = Number(in);
    switch (in.pick(16)) {
        case 0:
            e.text = QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (%4, %5)").arg(t, a, b, lit, n);
            e.literals = {lit};
            e.stored = detail::Unquote(detail::Token{detail::TokenKind::Text, lit});
            e.table = t;
            e.column = a;
            break;
        case 1:
            e.text = QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4 = %5").arg(t, a, lit, b, n);
            e.literals = {lit};
            break;
        case 2:
            e.text = QStringLiteral("DELETE FROM %1 WHERE %2 = %3 OR %4 <> N%5").arg(t, a, lit, b, lit2);
            e.literals = {lit, lit2};
            break;
        case 3: {
            static const char* const options[] = {"SET NOCOUNT ON", "SET XACT_ABORT ON",
                                                  "SET QUOTED_IDENTIFIER ON", "SET NOCOUNT OFF",
                                                  "SET DATEFORMAT dmy"};
            e.text = QLatin1String(options[in.pick(5)]);
            e.sessionOption = true;
            break;
        }
        case 4: {
            const QString content = Content(in);
            e.procedure = QStringLiteral("sp_") + t;
            e.text = QStringLiteral("EXEC %1 %2, %3").arg(e.procedure, detail::Quote(content), n);
            e.arguments = {content, n};
            break;
        }
        case 5: {
            static const char* const begin[] = {"BEGIN TRANSACTION", "BEGIN TRAN"};
            static const char* const commit[] = {"COMMIT TRANSACTION", "COMMIT TRAN", "COMMIT"};
            static const char* const rollback[] = {"ROLLBACK TRANSACTION", "ROLLBACK TRAN", "ROLLBACK"};
            switch (in.pick(3)) {
                case 0:
                    e.text = QLatin1String(begin[in.pick(2)]);
                    e.transaction = TransactionAction::Begin;
                    break;
                case 1:
                    e.text = QLatin1String(commit[in.pick(3)]);
                    e.transaction = TransactionAction::Commit;
                    break;
                default:
                    e.text = QLatin1String(rollback[in.pick(3)]);
                    e.transaction = TransactionAction::Rollback;
                    break;
            }
            break;
        }
        case 6:
            e.text = QStringLiteral(
                         "IF NOT EXISTS (SELECT 1 FROM %1 WHERE %2 = %3) INSERT INTO %1 (%2) VALUES (%4)")
                         .arg(t, a, lit, lit2);
            e.literals = {lit, lit2};
            break;
        case 7:
            e.text = QStringLiteral("SELECT TOP %1 %2 FROM %3 WITH (NOLOCK) WHERE %4 <> %5 ORDER BY %2")
                         .arg(n, a, t, b, lit);
            e.literals = {lit};
            e.newLineStarts = false;
            break;
        case 8:
            e.text = QStringLiteral("SELECT ISNULL(%1, %2) + %3 FROM dbo.%4").arg(a, lit, lit2, t);
            e.literals = {lit, lit2};
            e.newLineStarts = false;
            break;
        case 9:
            e.text =
                QStringLiteral("UPDATE %1 SET %2 = %2 + %3 WHERE %4 IN (%5, %6)").arg(t, a, lit, b, lit2, n);
            e.literals = {lit, lit2};
            break;
        case 10:
            e.text = QStringLiteral(
                         "SELECT LEFT(T1.%1, %2) AS %3 FROM %4 T1 INNER JOIN %5 T2 ON T1.%1 = T2.%1 WHERE "
                         "T2.%3 = %6")
                         .arg(a, n, b, t, t + QStringLiteral("_J"), lit);
            e.tables << t + QStringLiteral("_J") + columns;
            e.literals = {lit};
            e.newLineStarts = false;
            break;
        case 11:
            e.text = QStringLiteral("INSERT INTO %1 (%2, %3) SELECT %4, %5 FROM %6")
                         .arg(t, a, b, lit, n, t + QStringLiteral("_S"));
            e.tables << t + QStringLiteral("_S (X)");
            e.literals = {lit};
            break;
        case 13:
            e.text = QStringLiteral(
                         "SELECT CONVERT(VARCHAR(10), %1, 103), DATEDIFF(day, %1, GETDATE()) FROM %2 "
                         "WHERE %3 LIKE %4")
                         .arg(a, t, b, lit);
            e.literals = {lit};
            e.newLineStarts = false;
            break;
        case 14:
            e.text = QStringLiteral(
                         "UPDATE %1 SET %2 = %2 + 1 WHERE %3 COLLATE Latin1_General_CS_AS = %4 OR %3 "
                         "COLLATE Latin1_General_CI_AI <> %5")
                         .arg(t, b, a, lit, lit2);
            e.literals = {lit, lit2};
            break;
        case 15:
            e.text = QStringLiteral(
                         "SELECT COUNT(*), MAX(LEN(%1)) FROM %2 WHERE ISNULL(%3, %4) = %5 GROUP BY %1 "
                         "HAVING COUNT(*) > %6")
                         .arg(a, t, b, lit, lit2, n);
            e.literals = {lit, lit2};
            e.newLineStarts = false;
            break;
        default:
            e.text = QStringLiteral("DELETE %1 WHERE %2 = %3 AND %4 = %5").arg(t, a, lit, b, n);
            e.literals = {lit};
            break;
    }
    return e;
}

QString Separator(fuzz::Input& in, const Expected& next)
{
    static const char* const always[] = {";", ";\r\n", "\r\nGO\r\n", " ; ", ";\n\n", "\r\ngo\r\n"};
    static const char* const beforeStatementWord[] = {"\r\n", " ", "\n", "\r\n\t"};
    const int k = in.pick(10);
    if (k < 6 || !next.newLineStarts) return QLatin1String(always[k % 6]);
    return QLatin1String(beforeStatementWord[k - 6]);
}

QString Report(const QString& batch, const std::vector<sqlite_dialect::Statement>& out)
{
    QString r = QStringLiteral("batch: ") + fuzz::Visible(batch) + QStringLiteral("\nout:");
    for (const auto& s : out)
        r += QStringLiteral("\n  [tx %1] ").arg(int(s.transaction)) + fuzz::Visible(s.sql) +
             (s.procedure.isEmpty() ? QString() : QStringLiteral(" proc ") + s.procedure);
    return r;
}

// An empty in-memory database with the program's engine extensions.
QSqlDatabase FreshDatabase()
{
    static QSqlDatabase db = [] {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fuzz"));
        d.setDatabaseName(QStringLiteral(":memory:"));
        return d;
    }();
    db.close();
    fuzz::Check(db.open() && sqlite_ext::Register(db), "the in-memory database opens");
    return db;
}

// The joined tokens give the text back; only the prefix of a national literal is written N.
bool JoinsBack(const QString& text, const QString& joined)
{
    if (joined.size() != text.size()) return false;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (joined[i] != text[i] && !(text[i] == QLatin1Char('n') && joined[i] == QLatin1Char('N')))
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::InitEnvironment(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using fuzz::Check;
    // Any text.
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    Check(JoinsBack(text, detail::Join(detail::Tokenize(text))), "the tokens join to the text",
          fuzz::Visible(text));
    (void)sqlite_dialect::Translate(text);
    (void)sqlite_dialect::TranslateStatement(text);

    // A batch of known statements.
    fuzz::Input in(data, size);
    std::vector<Expected> expected;
    const int count = 1 + in.pick(6);
    QString batch;
    for (int i = 0; i < count; ++i) {
        expected.push_back(Statement(in, i));
        if (i > 0) batch += Separator(in, expected.back());
        batch += expected.back().text;
    }
    if (in.pick(2)) batch += QLatin1Char(';');
    const std::vector<sqlite_dialect::Statement> out = sqlite_dialect::Translate(batch);
    Check(out.size() == expected.size(), "every statement of the batch is kept",
          [&] { return Report(batch, out); });
    QSqlDatabase db = FreshDatabase();
    for (std::size_t i = 0; i < out.size(); ++i) {
        const Expected& e = expected[i];
        const sqlite_dialect::Statement& s = out[i];
        const auto where = [&] { return QStringLiteral("statement %1\n").arg(i) + Report(batch, out); };
        Check(s.transaction == e.transaction, "a transaction statement is a transaction action", where);
        if (e.transaction != TransactionAction::None || e.sessionOption) continue;
        Check(!s.sql.trimmed().isEmpty(), "a statement never translates to nothing", where);
        if (!e.procedure.isEmpty()) {
            Check(s.procedure == e.procedure && s.arguments == e.arguments,
                  "a procedure call keeps its name and arguments", [&] {
                      return where() + QStringLiteral("\nargs: ") +
                             fuzz::Visible(s.arguments.join(QLatin1Char('|')));
                  });
            continue;
        }
        Check(s.procedure.isEmpty(), "a statement is no procedure call", where);
        for (const QString& lit : e.literals)
            Check(s.sql.contains(lit), "a quoted literal survives the translation",
                  [&] { return where() + QStringLiteral("\nliteral: ") + fuzz::Visible(lit); });

        // The translation runs on the embedded engine and stores the literal's text.
        QSqlQuery q(db);
        for (const QString& table : e.tables)
            Check(q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS ") + table), "the table is created",
                  [&] { return table + QStringLiteral(" : ") + q.lastError().text(); });
        Check(q.exec(s.sql), "the translated statement runs",
              [&] { return where() + QStringLiteral("\nerror: ") + q.lastError().text(); });
        if (!e.table.isEmpty()) {
            Check(q.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(e.table, e.column)),
                  "the check prepares", [&] { return q.lastError().text(); });
            q.addBindValue(e.stored);
            Check(q.exec() && q.next() && q.value(0).toInt() == 1, "the stored value is the literal's text",
                  [&] { return where() + QStringLiteral("\nvalue: ") + fuzz::Visible(e.stored); });
        }
    }
    return 0;
}
