// The formula language's evaluation of one formula for one row (see formula.h).
#include <QDateTime>
#include <QRegularExpression>

#include "platform/report/formula.h"
#include "platform/runtime/vb_runtime.h"

namespace report {

namespace {

// ---- evaluation ----

// Booleans count as numbers here: a condition's value takes part in sums and comparisons.
bool IsNumber(const QVariant& v)
{
    return v.typeId() == QMetaType::Bool || vb::IsNumberType(v);
}

// Reads a date from a date-time, from a date (taken at midnight), or from text as "yyyy-MM-dd
// HH:mm:ss", where a 'T' may stand for the blank. Text with no readable time falls back to its
// first ten characters as a date at midnight. Anything else gives an invalid date-time.
QDateTime AsDate(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
    QString s = v.toString().trimmed();
    s.replace(u'T', u' ');
    QDateTime d = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!d.isValid()) d = QDateTime(QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    return d;
}

// A value compared with a number, as the database converts it: a text is read as a number
// (blanks around it ignored, a blank text 0); false when it does not read as one.
double AsNumber(const QVariant& v, bool* ok)
{
    // A bool reads as 1 or 0. A blank text reads as 0 with ok set, and " 12 " reads as 12. A text
    // such as "abc" leaves ok false.
    if (IsNumber(v)) return v.toDouble(ok);
    const QString s = v.toString().trimmed();
    *ok = true;
    return s.isEmpty() ? 0.0 : s.toDouble(ok);
}

// Tries the rules in order: as numbers when either side is one and both read as numbers (1 against
// "01" gives 0), then as dates when either side is a date-time, and last as texts. A text that
// does not read as a number falls through to the later rules.
int CompareValues(const QVariant& a, const QVariant& b)
{
    if (IsNumber(a) || IsNumber(b)) {
        bool okA = false, okB = false;
        const double x = AsNumber(a, &okA), y = AsNumber(b, &okB);
        if (okA && okB) return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.typeId() == QMetaType::QDateTime || b.typeId() == QMetaType::QDateTime) {
        const QDateTime x = AsDate(a), y = AsDate(b);
        if (x.isValid() && y.isValid()) return x < y ? -1 : (x > y ? 1 : 0);
    }
    // As the database compares texts: case and trailing blanks ignored.
    QString x = a.toString(), y = b.toString();
    while (x.endsWith(u' ')) x.chop(1);
    while (y.endsWith(u' ')) y.chop(1);
    return x.compare(y, Qt::CaseInsensitive);
}

}  // namespace

// Invalid and null are false, and a number is true when not zero. A text is true unless it is
// blank, "false" in any case, or "0" once trimmed; "0.0" is true.
bool IsTrue(const QVariant& value)
{
    if (!value.isValid() || value.isNull()) return false;
    if (IsNumber(value)) return value.toDouble() != 0;
    const QString s = value.toString().trimmed();
    return !s.isEmpty() && s.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0 && s != u"0";
}

QVariant Evaluate(const Expr& e, const EvalContext& c, QString* error)
{
    // Only the first error is kept. The invalid value returned goes on through the tree, so an
    // unknown field makes a condition false rather than stopping the evaluation.
    auto fail = [&](const QString& m) {
        if (error && error->isEmpty()) *error = m;
        return QVariant();
    };
    switch (e.kind) {
        case Expr::Kind::Text:
        case Expr::Kind::Number:
        case Expr::Kind::Date:
        case Expr::Kind::Bool:
            return e.value;
        case Expr::Kind::Field: {
            bool known = false;
            // With no callback set, every field is unknown.
            QVariant v = c.field ? c.field(e.table, e.name, &known) : QVariant();
            if (!known) return fail(QStringLiteral("campo desconocido {%1.%2}").arg(e.table, e.name));
            return v;
        }
        case Expr::Kind::Formula: {
            bool known = false;
            QVariant v = c.formula ? c.formula(e.name, &known) : QVariant();
            if (!known) return fail(QStringLiteral("formula desconocida {@%1}").arg(e.name));
            return v;
        }
        case Expr::Kind::And:
            // The right side is not evaluated when the left decides, so an error there is not
            // reported.
            return IsTrue(Evaluate(*e.args[0], c, error)) && IsTrue(Evaluate(*e.args[1], c, error));
        case Expr::Kind::Or:
            return IsTrue(Evaluate(*e.args[0], c, error)) || IsTrue(Evaluate(*e.args[1], c, error));
        case Expr::Kind::Not:
            return !IsTrue(Evaluate(*e.args[0], c, error));
        case Expr::Kind::IsNull: {
            const QVariant v = Evaluate(*e.args[0], c, error);
            // An unknown field, which gives an invalid value, also counts as Null.
            return v.isNull() || !v.isValid();
        }
        case Expr::Kind::Compare: {
            const QVariant a = Evaluate(*e.args[0], c, error), b = Evaluate(*e.args[1], c, error);
            // With a Null side every comparison is false, "<>" included.
            if (a.isNull() || b.isNull()) return false;
            const int r = CompareValues(a, b);
            if (e.name == u"=") return r == 0;
            if (e.name == u"<>") return r != 0;
            if (e.name == u"<") return r < 0;
            if (e.name == u"<=") return r <= 0;
            if (e.name == u">") return r > 0;
            // Any operator not matched above is taken as ">=".
            return r >= 0;
        }
        case Expr::Kind::Like: {
            const QString v = Evaluate(*e.args[0], c, error).toString();
            const QString pattern = Evaluate(*e.args[1], c, error).toString();
            // The wildcard pattern is anchored at both ends, so it must match the whole value,
            // with case ignored: "AB*" matches "abc" but not "xabc".
            const QRegularExpression rx(QRegularExpression::wildcardToRegularExpression(
                                            pattern, QRegularExpression::UnanchoredWildcardConversion)
                                            .prepend(u'^')
                                            .append(u'$'),
                                        QRegularExpression::CaseInsensitiveOption);
            return rx.match(v).hasMatch();
        }
        case Expr::Kind::Arith: {
            const QVariant a = Evaluate(*e.args[0], c, error), b = Evaluate(*e.args[1], c, error);
            // "&" always joins texts. "+" joins them only when neither side is a number, so 'a' +
            // 'b' gives "ab", while 'a' + 2 gives 2 because 'a' reads as 0.
            if (e.name == u"&" || (e.name == u"+" && !IsNumber(a) && !IsNumber(b)))
                return QString(a.toString() + b.toString());
            const double x = a.toDouble(), y = b.toDouble();
            if (e.name == u"+") return x + y;
            if (e.name == u"-") return x - y;
            if (e.name == u"*") return x * y;
            // Any other operator divides, and division by zero gives 0 rather than infinity.
            return y == 0 ? QVariant(0.0) : QVariant(x / y);
        }
        case Expr::Kind::Call: {
            // Only the chosen branch is evaluated.
            if (e.name == u"iif")
                return IsTrue(Evaluate(*e.args[0], c, error)) ? Evaluate(*e.args[1], c, error)
                                                              : Evaluate(*e.args[2], c, error);
            const QVariant a = Evaluate(*e.args[0], c, error);
            const QString s = a.toString();
            // Truncates the argument toward zero, so 2.9 becomes 2.
            auto number = [&](std::size_t i) { return int(Evaluate(*e.args[i], c, error).toDouble()); };
            if (e.name == u"left") return s.left(std::max(0, number(1)));
            if (e.name == u"right") return s.right(std::max(0, number(1)));
            if (e.name == u"mid") {
                // Positions count from 1, and a start below 1 counts as 1: mid("abcdef", 3, 2)
                // gives "cd".
                const int from = std::max(1, number(1)) - 1;
                return e.args.size() > 2 ? s.mid(from, std::max(0, number(2))) : s.mid(from);
            }
            if (e.name == u"trim") return s.trimmed();
            // Keeps the text after its leading blanks: "  ab" has length 4 and the stripped text
            // has length 2, so mid(2) gives "ab".
            if (e.name == u"trimleft")
                return s.mid(s.size() -
                             QString(s).remove(QRegularExpression(QStringLiteral("^\\s+"))).size());
            if (e.name == u"trimright") return QString(s).remove(QRegularExpression(QStringLiteral("\\s+$")));
            if (e.name == u"uppercase") return s.toUpper();
            if (e.name == u"lowercase") return s.toLower();
            // Any other function name gives the first argument read as a number once trimmed, or 0
            // when it does not read as one.
            return s.trimmed().toDouble();
        }
    }
    return {};
}

}  // namespace report
