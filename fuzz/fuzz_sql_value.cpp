// The SQL literal builder and the plain-name check, on an in-memory database with the program's
// own engine extensions.
//  - A text's literal, selected on its own and stored through the translated INSERT, gives the
//    text back exactly, and the row is found by a comparison with the same literal.
//  - A numeric literal ("@") of any text is a number to the database (never anything else), and
//    of a whole number within the currency range is that number.
//  - A name the plain-name check accepts is nothing but names, brackets and dots to the
//    statements: no line break, no date, no quote that the Oracle brackets would turn into one.

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "db/db_dll.h"
#include "fuzz_support.h"
#include "platform/sqlite/sql_dialect.h"
#include "platform/sqlite/sql_tokenizer.h"
#include "platform/sqlite/sqlite_extensions.h"

using namespace db;

namespace {

QSqlDatabase& Database()
{
    static QSqlDatabase db = [] {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fuzz"));
        d.setDatabaseName(QStringLiteral(":memory:"));
        fuzz::Check(d.open() && sqlite_ext::Register(d), "the in-memory database opens");
        QSqlQuery q(d);
        fuzz::Check(
            q.exec(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, A TEXT COLLATE SQLSERVER)")),
            "the table is created");
        return d;
    }();
    return db;
}

// The single value of a query, or an invalid variant when it fails.
QVariant Scalar(const QString& sql, QString* error = nullptr)
{
    QSqlQuery q(Database());
    if (!q.exec(sql) || !q.next()) {
        if (error) *error = q.lastError().text();
        return QVariant();
    }
    return q.value(0);
}

void CheckText(const QString& x)
{
    using fuzz::Check;
    const QString lit = DB_Dll::SQLValue(x);
    QString error;
    const QVariant selected = Scalar(QStringLiteral("SELECT ") + lit, &error);
    Check(selected.isValid() && selected.toString() == x, "SELECT of the literal gives the text", [&] {
        return fuzz::Visible(x) + QStringLiteral(" -> ") + fuzz::Visible(lit) + QStringLiteral(" : ") + error;
    });

    QSqlQuery q(Database());
    q.exec(QStringLiteral("DELETE FROM T"));
    const QString insert = sqlite_dialect::TranslateStatement(
        QStringLiteral("INSERT INTO T (ID, A) VALUES (1, ") + lit + QLatin1Char(')'));
    Check(q.exec(insert), "the translated INSERT runs",
          [&] { return fuzz::Visible(insert) + QStringLiteral(" : ") + q.lastError().text(); });
    Check(Scalar(QStringLiteral("SELECT A FROM T WHERE ID = 1")).toString() == x,
          "the stored value is the text",
          [&] { return fuzz::Visible(x) + QStringLiteral(" via ") + fuzz::Visible(insert); });
    const QString count =
        sqlite_dialect::TranslateStatement(QStringLiteral("SELECT COUNT(*) FROM T WHERE A = ") + lit);
    Check(Scalar(count, &error).toInt() == 1, "the row is found by its own literal",
          [&] { return fuzz::Visible(count) + QStringLiteral(" : ") + error; });
}

// A pattern that matches exactly the text: "%", "_" and "[" each inside a class of their own.
QString LikeEscaped(const QString& x)
{
    QString out;
    for (QChar c : x) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('['))
            out += QLatin1Char('[') + c + QLatin1Char(']');
        else
            out += c;
    }
    return out;
}

// A condition of SQL Server on the embedded engine, through the translation: 1, 0, or -1 when it fails.
int Condition(const QString& condition, QString* shown)
{
    const QString sql = sqlite_dialect::TranslateStatement(QStringLiteral("SELECT CASE WHEN ") + condition +
                                                           QStringLiteral(" THEN 1 ELSE 0 END"));
    QString error;
    const QVariant v = Scalar(sql, &error);
    *shown = fuzz::Visible(sql) + QStringLiteral(" : ") + error;
    return v.isValid() ? v.toInt() : -1;
}

void CheckComparisons(const QString& x)
{
    const QString lit = DB_Dll::SQLValue(x);
    const QString pattern = DB_Dll::SQLValue(LikeEscaped(x));
    QString shown;
    fuzz::Check(Condition(lit + QStringLiteral(" = ") + lit, &shown) == 1, "a text equals itself", shown);
    // SQL Server compares texts ignoring trailing blanks, so a text equals its RTRIM; the literal on
    // the right is text compared with text, whatever it looks like.
    fuzz::Check(Condition(QStringLiteral("RTRIM(") + lit + QStringLiteral(") = ") + lit, &shown) == 1,
                "a text function compared with a literal compares texts", shown);
    fuzz::Check(Condition(lit + QStringLiteral(" LIKE ") + pattern, &shown) == 1,
                "a text is LIKE itself with its wildcards in classes", shown);
    fuzz::Check(Condition(lit + QStringLiteral(" LIKE '%'"), &shown) == 1, "every text is LIKE '%'", shown);
    bool ascii = true;
    for (QChar c : x) ascii = ascii && c.unicode() < 0x80;
    if (ascii) {
        // The collation ignores case.
        fuzz::Check(
            Condition(QStringLiteral("UPPER(") + lit + QStringLiteral(") LIKE ") + pattern, &shown) == 1,
            "LIKE ignores the case of plain letters", shown);
        fuzz::Check(Condition(QStringLiteral("LOWER(") + lit + QStringLiteral(") = ") + lit, &shown) == 1,
                    "= ignores the case of plain letters", shown);
    }
}

void CheckNumber(const QString& text, qint64 whole)
{
    using fuzz::Check;
    const QString lit = DB_Dll::SQLValue(text, QStringLiteral("@"));
    const QString type = Scalar(QStringLiteral("SELECT typeof(") + lit + QLatin1Char(')')).toString();
    Check(type == QLatin1String("integer") || type == QLatin1String("real"), "a numeric literal is a number",
          [&] { return fuzz::Visible(text) + QStringLiteral(" -> ") + fuzz::Visible(lit); });

    // Within the currency range (what the builder carries numbers in).
    whole %= 900000000000000LL;
    const QString exact = DB_Dll::SQLValue(QVariant(whole), QStringLiteral("@"));
    Check(Scalar(QStringLiteral("SELECT ") + exact).toLongLong() == whole,
          "a whole number comes back exactly",
          [&] { return QString::number(whole) + QStringLiteral(" -> ") + exact; });
}

void CheckName(const QString& name)
{
    if (!DB_Dll::IsPlainSqlName(name)) return;
    namespace detail = sqlite_dialect::detail;
    const QString what = fuzz::Visible(name);
    for (QChar c : name)
        fuzz::Check(c.unicode() >= 0x20 && c != QLatin1Char('\'') && c != QLatin1Char('"'),
                    "a plain name has no control character or quote", what);
    const QString trimmed = name.trimmed();
    for (const detail::Token& t : detail::Tokenize(trimmed)) {
        const bool ok =
            t.kind == detail::TokenKind::Word || t.kind == detail::TokenKind::Bracketed || t.isPunct(".");
        fuzz::Check(ok, "a plain name is only names, brackets and dots to the statements",
                    [&] { return what + QStringLiteral(" token ") + fuzz::Visible(t.text); });
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::InitEnvironment(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    const bool wholeInput = in.pick(2);
    QString x = wholeInput ? QString::fromUtf8(reinterpret_cast<const char*>(data) + 1,
                                               qsizetype(size ? size - 1 : 0))
                           : in.ansiText(64);
    x.remove(QChar(0));  // a text of the program never holds NUL; SQLite would end the statement there
    CheckText(x);
    CheckComparisons(x);
    CheckName(x);
    qint64 whole = 0;
    for (int i = 0; i < 8; ++i) whole = (whole << 8) | in.byte();
    CheckNumber(x, whole);
    (void)DB_Dll::SQLValue(x, QStringLiteral("#"));
    (void)DB_Dll::SQLValue(QVariant(), QStringLiteral("@"));
    return 0;
}
