/*
 * Parses report formulas into expression trees and turns a selection formula into a parameterised
 * SQL WHERE text. Tokenize splits the text into tokens, and Parser builds the tree by recursive
 * descent with this precedence, loosest first: or, and, not, comparison or like, + - &, * /, unary
 * minus, then a single value. ParseFormula joins the two and adds limits on length and nesting,
 * and ParseAssignment reads "Nombre = valor" entries. SqlBuilder walks a tree against an
 * SqlContext, which holds the main table, the joins and their columns, formulas keyed by
 * lower-case name and an optional lookup for outside values. It writes "?" for each bound value
 * and pushes the values in the same order the placeholders appear in the text.
 */
#include "platform/report/formula.h"

#include <cmath>

#include <QDateTime>
#include <QRegularExpression>

#include "platform/runtime/vb_runtime.h"

namespace report {

namespace {

// pos is the zero-based index of the token's first character, and messages add 1 to it. text holds
// the name without braces or "@", a text without its quotes, a number's digits, or an operator.
struct Token {
    enum class Type { End, Field, Formula, Text, Number, Ident, Op, LParen, RParen, Comma };
    Type type = Type::End;
    QString text;
    int pos = 0;
};

// These characters are allowed inside braces, together with '.' and a blank; a bare identifier
// outside braces takes only letters, digits and '_'.
bool IsNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'$' || c == u'#';
}

// Splits the text into tokens; false with *error at the first character it cannot read.
bool Tokenize(const QString& s, std::vector<Token>& out, QString* error)
{
    int i = 0;
    const int n = int(s.size());
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token t;
        t.pos = i;
        if (c == u'{') {
            // Braces do not nest: the first '}' closes the name, so "{T.C}" becomes a Field token
            // with text "T.C".
            const int close = int(s.indexOf(u'}', i + 1));
            if (close < 0) {
                *error = QStringLiteral("falta la llave de cierre de la posicion %1").arg(i + 1);
                return false;
            }
            QString inner = s.mid(i + 1, close - i - 1).trimmed();
            // "{@Total}" and "{ @ Total }" both give a Formula token named "Total", because the
            // inner text is trimmed before and after the '@'.
            if (inner.startsWith(u'@')) {
                t.type = Token::Type::Formula;
                inner = inner.mid(1).trimmed();
            } else {
                t.type = Token::Type::Field;
            }
            // Names may hold blanks: "{MV_ASIENTOS.NUMERO ASIENTO}", "{@Condicion IVA}".
            for (QChar ch : inner) {
                if (!IsNameChar(ch) && ch != u'.' && ch != u' ') {
                    *error = QStringLiteral("nombre no valido: {%1}").arg(s.mid(i + 1, close - i - 1));
                    return false;
                }
            }
            // This check comes after the character check, so "{}", "{ }" and "{@}" fail here.
            if (inner.isEmpty()) {
                *error = QStringLiteral("nombre vacio en la posicion %1").arg(i + 1);
                return false;
            }
            t.text = inner;
            i = close + 1;
        } else if (c == u'\'' || c == u'"') {
            // Crystal texts: the quote doubled inside stands for itself.
            QString value;
            int j = i + 1;
            bool closed = false;
            while (j < n) {
                if (s[j] == c) {
                    // A doubled quote stands for one quote: 'it''s' reads as it's. The other kind
                    // of quote inside a text is kept as it is.
                    if (j + 1 < n && s[j + 1] == c) {
                        value += c;
                        j += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                value += s[j++];
            }
            if (!closed) {
                *error = QStringLiteral("texto sin cerrar desde la posicion %1").arg(i + 1);
                return false;
            }
            t.type = Token::Type::Text;
            t.text = value;
            i = j + 1;
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
            int j = i;
            while (j < n && (s[j].isDigit() || s[j] == u'.')) ++j;
            t.type = Token::Type::Number;
            t.text = s.mid(i, j - i);
            i = j;
        } else if (c.isLetter() || c == u'_') {
            int j = i;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == u'_')) ++j;
            t.type = Token::Type::Ident;
            t.text = s.mid(i, j - i);
            i = j;
        } else if (c == u'(') {
            t.type = Token::Type::LParen;
            ++i;
        } else if (c == u')') {
            t.type = Token::Type::RParen;
            ++i;
        } else if (c == u',') {
            t.type = Token::Type::Comma;
            ++i;
        } else if (c == u'<' || c == u'>') {
            t.type = Token::Type::Op;
            // "<=", ">=" and "<>" are read as one operator, while "=<" is read as '=' followed by
            // '<'.
            if (i + 1 < n && (s[i + 1] == u'=' || (c == u'<' && s[i + 1] == u'>'))) {
                t.text = s.mid(i, 2);
                i += 2;
            } else {
                t.text = c;
                ++i;
            }
        } else if (c == u'=' || c == u'+' || c == u'-' || c == u'*' || c == u'/' || c == u'&') {
            t.type = Token::Type::Op;
            t.text = c;
            ++i;
        } else {
            *error = QStringLiteral("caracter inesperado '%1' en la posicion %2").arg(c).arg(i + 1);
            return false;
        }
        out.push_back(t);
    }
    // The End token sits at the text's length, so a message about running out of text points just
    // past the last character.
    Token end;
    end.pos = n;
    out.push_back(end);
    return true;
}

class Parser {
public:
    explicit Parser(std::vector<Token> tokens) : t_(std::move(tokens)) {}

    ExprPtr parseAll()
    {
        ExprPtr e = parseOr();
        if (e && peek().type != Token::Type::End) fail(QStringLiteral("se esperaba el fin de la formula"));
        return error_.isEmpty() ? e : nullptr;
    }
    QString error() const { return error_; }

private:
    // Lookahead is clamped to the last token, so looking past the end yields End rather than
    // reading outside the vector.
    const Token& peek(int ahead = 0) const { return t_[std::min(pos_ + ahead, t_.size() - 1)]; }
    bool isWord(const char* word, int ahead = 0) const
    {
        const Token& t = peek(ahead);
        return t.type == Token::Type::Ident && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool isOp(const char* op) const
    {
        return peek().type == Token::Type::Op && peek().text == QLatin1String(op);
    }
    // Only the first message is kept, tagged with the current token's one-based position. Callers
    // return null up the chain, and parseAll discards any tree once an error is set.
    ExprPtr fail(const QString& message)
    {
        if (error_.isEmpty()) error_ = message + QStringLiteral(" (posicion %1)").arg(peek().pos + 1);
        return nullptr;
    }
    static ExprPtr make(Expr::Kind kind, std::vector<ExprPtr> args, const QString& name = QString())
    {
        auto e = std::make_shared<Expr>();
        e->kind = kind;
        e->args = std::move(args);
        e->name = name;
        return e;
    }

    // Only parseOr and parseNot count nesting, and every parenthesis and every function argument
    // passes through parseOr, so 200 open levels are allowed.
    ExprPtr parseOr()
    {
        // Deeply nested text is refused before it can exhaust the stack.
        if (++nesting_ > kMaxNesting) return fail(QStringLiteral("formula demasiado anidada"));
        ExprPtr left = parseAnd();
        // "OR", "Or" and "or" all match. Chains build to the left: "a or b or c" becomes (a or b)
        // or c.
        while (left && isWord("or")) {
            ++pos_;
            ExprPtr right = parseAnd();
            if (!right) return nullptr;
            left = make(Expr::Kind::Or, {left, right});
        }
        --nesting_;
        return left;
    }
    ExprPtr parseAnd()
    {
        ExprPtr left = parseNot();
        while (left && isWord("and")) {
            ++pos_;
            ExprPtr right = parseNot();
            if (!right) return nullptr;
            left = make(Expr::Kind::And, {left, right});
        }
        return left;
    }
    ExprPtr parseNot()
    {
        // Not binds looser than a comparison and may repeat: "not {T.A} = 1" is not ({T.A} = 1),
        // and "not not x" is accepted.
        if (isWord("not")) {
            ++pos_;
            if (++nesting_ > kMaxNesting) return fail(QStringLiteral("formula demasiado anidada"));
            ExprPtr inner = parseNot();
            --nesting_;
            return inner ? make(Expr::Kind::Not, {inner}) : nullptr;
        }
        return parseCompare();
    }
    ExprPtr parseCompare()
    {
        // Comparisons do not chain: in "a = b = c" the trailing "= c" is left over, and parseAll
        // fails with "se esperaba el fin de la formula".
        ExprPtr left = parseSum();
        if (!left) return nullptr;
        static const QStringList ops = {QStringLiteral("="),  QStringLiteral("<>"), QStringLiteral("<"),
                                        QStringLiteral("<="), QStringLiteral(">"),  QStringLiteral(">=")};
        if (peek().type == Token::Type::Op && ops.contains(peek().text)) {
            const QString op = peek().text;
            ++pos_;
            ExprPtr right = parseSum();
            return right ? make(Expr::Kind::Compare, {left, right}, op) : nullptr;
        }
        // The parser accepts any sum on the right of like; SqlBuilder later requires a text
        // literal there.
        if (isWord("like")) {
            ++pos_;
            ExprPtr right = parseSum();
            return right ? make(Expr::Kind::Like, {left, right}) : nullptr;
        }
        return left;
    }
    ExprPtr parseSum()
    {
        ExprPtr left = parseProduct();
        // '&' has the same level as '+' and '-' and joins to the left: "a - b & c" becomes (a - b)
        // & c.
        while (left && (isOp("+") || isOp("-") || isOp("&"))) {
            const QString op = peek().text;
            ++pos_;
            ExprPtr right = parseProduct();
            if (!right) return nullptr;
            left = make(Expr::Kind::Arith, {left, right}, op);
        }
        return left;
    }
    ExprPtr parseProduct()
    {
        ExprPtr left = parseUnary();
        while (left && (isOp("*") || isOp("/"))) {
            const QString op = peek().text;
            ++pos_;
            ExprPtr right = parseUnary();
            if (!right) return nullptr;
            left = make(Expr::Kind::Arith, {left, right}, op);
        }
        return left;
    }
    ExprPtr parseUnary()
    {
        // A minus before a number is folded into a negative constant ("-5" gives -5). Any other
        // operand becomes 0 - x. A second minus, as in "--5", fails in parsePrimary.
        if (isOp("-")) {
            ++pos_;
            if (peek().type == Token::Type::Number) {
                ExprPtr n = parseNumber();
                if (!n) return nullptr;
                // The number node is copied and its value negated, so the folded constant still
                // takes part in the decimal-comma joining done by parseNumber.
                auto e = std::make_shared<Expr>(*n);
                e->value = -n->value.toDouble();
                return e;
            }
            ExprPtr inner = parsePrimary();
            if (!inner) return nullptr;
            auto zero = std::make_shared<Expr>();
            zero->kind = Expr::Kind::Number;
            zero->value = 0.0;
            return make(Expr::Kind::Arith, {zero, inner}, QStringLiteral("-"));
        }
        return parsePrimary();
    }
    ExprPtr parseNumber()
    {
        QString text = peek().text;
        ++pos_;
        // Outside a function's arguments "1500,5" is a number written with the workstation's
        // decimal comma.
        if (argDepth_ == 0 && peek().type == Token::Type::Comma && peek(1).type == Token::Type::Number &&
            !text.contains(u'.') && !peek(1).text.contains(u'.')) {
            text += u'.' + peek(1).text;
            pos_ += 2;
        }
        bool ok = false;
        const double v = text.toDouble(&ok);
        if (!ok) return fail(QStringLiteral("numero no valido '%1'").arg(text));
        auto e = std::make_shared<Expr>();
        e->kind = Expr::Kind::Number;
        e->value = v;
        return e;
    }
    std::vector<ExprPtr> parseArgs()
    {
        std::vector<ExprPtr> args;
        if (peek().type != Token::Type::LParen) {
            fail(QStringLiteral("se esperaba '('"));
            return {};
        }
        ++pos_;
        // argDepth_ stays raised only while the arguments are read, which turns off decimal-comma
        // joining inside them; it is lowered again on every exit past this point.
        ++argDepth_;
        // "f()" gives an empty list, which the arity checks in parsePrimary then reject.
        if (peek().type != Token::Type::RParen) {
            for (;;) {
                ExprPtr a = parseOr();
                if (!a) {
                    --argDepth_;
                    return {};
                }
                args.push_back(a);
                if (peek().type == Token::Type::Comma) {
                    ++pos_;
                    continue;
                }
                break;
            }
        }
        --argDepth_;
        if (peek().type != Token::Type::RParen) {
            fail(QStringLiteral("se esperaba ')'"));
            return {};
        }
        ++pos_;
        return args;
    }
    ExprPtr parsePrimary()
    {
        const Token tok = peek();
        switch (tok.type) {
            case Token::Type::LParen: {
                ++pos_;
                ExprPtr inner = parseOr();
                if (!inner) return nullptr;
                // Parentheses only group: they add no node of their own.
                if (peek().type != Token::Type::RParen) return fail(QStringLiteral("se esperaba ')'"));
                ++pos_;
                return inner;
            }
            case Token::Type::Field: {
                ++pos_;
                const int dot = int(tok.text.indexOf(u'.'));
                // A field needs exactly one dot, with text on both sides: "{T.C}" passes, while
                // "{C}", "{T.}" and "{A.B.C}" fail.
                if (dot <= 0 || dot == tok.text.size() - 1 || tok.text.indexOf(u'.', dot + 1) >= 0)
                    return fail(QStringLiteral("se esperaba {TABLA.CAMPO} en lugar de {%1}").arg(tok.text));
                auto e = std::make_shared<Expr>();
                e->kind = Expr::Kind::Field;
                e->table = tok.text.left(dot).trimmed();
                e->name = tok.text.mid(dot + 1).trimmed();
                if (e->table.isEmpty() || e->name.isEmpty())
                    return fail(QStringLiteral("se esperaba {TABLA.CAMPO} en lugar de {%1}").arg(tok.text));
                return e;
            }
            case Token::Type::Formula: {
                ++pos_;
                // A formula name may not contain a dot, so "{@T.C}" fails.
                if (tok.text.contains(u'.')) return fail(QStringLiteral("nombre de formula no valido"));
                auto e = std::make_shared<Expr>();
                e->kind = Expr::Kind::Formula;
                e->name = tok.text;
                return e;
            }
            case Token::Type::Text: {
                ++pos_;
                auto e = std::make_shared<Expr>();
                e->kind = Expr::Kind::Text;
                e->value = tok.text;
                return e;
            }
            case Token::Type::Number:
                return parseNumber();
            case Token::Type::Ident: {
                // Function names are stored in lower case in the node's name, which SqlBuilder
                // compares against lower-case literals.
                const QString word = tok.text.toLower();
                if (word == u"true" || word == u"false") {
                    ++pos_;
                    auto e = std::make_shared<Expr>();
                    e->kind = Expr::Kind::Bool;
                    e->value = (word == u"true");
                    return e;
                }
                static const QStringList functions = {
                    QStringLiteral("isnull"),   QStringLiteral("date"),      QStringLiteral("datetime"),
                    QStringLiteral("trim"),     QStringLiteral("trimleft"),  QStringLiteral("trimright"),
                    QStringLiteral("tonumber"), QStringLiteral("uppercase"), QStringLiteral("lowercase"),
                    QStringLiteral("left"),     QStringLiteral("right"),     QStringLiteral("mid"),
                    QStringLiteral("iif")};
                // Any other word fails here, including a keyword that appears where a value is
                // due: "and x" reports 'and' as unknown.
                if (!functions.contains(word))
                    return fail(QStringLiteral("palabra desconocida '%1'").arg(tok.text));
                ++pos_;
                std::vector<ExprPtr> args = parseArgs();
                // An empty argument list is also what parseArgs returns on failure, so the error
                // text is what tells the two apart.
                if (!error_.isEmpty()) return nullptr;
                if (word == u"date" || word == u"datetime") return makeDate(word, args);
                // Left(texto, n), Right(texto, n), Mid(texto, desde[, n]), IIf(condicion, si, no).
                if (word == u"left" || word == u"right") {
                    if (args.size() != 2)
                        return fail(QStringLiteral("%1 lleva dos argumentos").arg(tok.text));
                    return make(Expr::Kind::Call, args, word);
                }
                if (word == u"mid") {
                    if (args.size() != 2 && args.size() != 3)
                        return fail(QStringLiteral("Mid lleva dos o tres argumentos"));
                    return make(Expr::Kind::Call, args, word);
                }
                if (word == u"iif") {
                    if (args.size() != 3) return fail(QStringLiteral("IIf lleva tres argumentos"));
                    return make(Expr::Kind::Call, args, word);
                }
                // The remaining functions (isnull, trim, trimleft, trimright, tonumber, uppercase,
                // lowercase) take exactly one argument; isnull gets its own node kind.
                if (args.size() != 1) return fail(QStringLiteral("%1 lleva un argumento").arg(tok.text));
                if (word == u"isnull") return make(Expr::Kind::IsNull, args);
                return make(Expr::Kind::Call, args, word);
            }
            default:
                return fail(peek().type == Token::Type::End
                                ? QStringLiteral("la formula termina antes de tiempo")
                                : QStringLiteral("se esperaba un valor"));
        }
    }
    // Date(y, m, d) and DateTime(y, m, d, h, mi, s) are folded at parse time into one Date
    // constant. Every argument must be a literal number (a negative literal counts), and fractions
    // are truncated.
    ExprPtr makeDate(const QString& word, const std::vector<ExprPtr>& args)
    {
        const std::size_t want = word == u"date" ? 3 : 6;
        // DateTime with three arguments is also accepted, and its time parts stay 0, which is
        // midnight.
        if (args.size() != want && !(word == u"datetime" && args.size() == 3))
            return fail(QStringLiteral("%1 lleva %2 numeros").arg(word).arg(want));
        int parts[6] = {0, 0, 0, 0, 0, 0};
        for (std::size_t k = 0; k < args.size(); ++k) {
            if (args[k]->kind != Expr::Kind::Number) return fail(QStringLiteral("fecha no valida"));
            parts[k] = int(args[k]->value.toDouble());
        }
        // An impossible month, day or time makes the QDateTime invalid and is reported as "fecha
        // no valida".
        const QDateTime when(QDate(parts[0], parts[1], parts[2]), QTime(parts[3], parts[4], parts[5]));
        if (!when.isValid()) return fail(QStringLiteral("fecha no valida"));
        auto e = std::make_shared<Expr>();
        e->kind = Expr::Kind::Date;
        e->value = when;
        return e;
    }

    static constexpr int kMaxNesting = 200;
    std::vector<Token> t_;
    std::size_t pos_ = 0;
    int nesting_ = 0;
    int argDepth_ = 0;
    QString error_;
};

// ---- WHERE text ----

class SqlBuilder {
public:
    // The builder keeps a reference to the context, so the context must outlive it. error keeps
    // the first message only, and values grows in placeholder order.
    explicit SqlBuilder(const SqlContext& c) : c_(c) {}
    QString error;
    QVariantList values;

    QString build(const Expr& e, int depth = 0)
    {
        if (!error.isEmpty()) return {};
        // depth counts formula expansions, not tree levels, so formulas that name each other stop
        // after 32 expansions.
        if (depth > 32) return fail(QStringLiteral("formulas que se nombran a si mismas"));
        switch (e.kind) {
            case Expr::Kind::And:
            case Expr::Kind::Or: {
                // One after the other: the bound values follow the order of the text.
                const QString left = build(*e.args[0], depth);
                const QString right = build(*e.args[1], depth);
                return u'(' + left +
                       (e.kind == Expr::Kind::And ? QStringLiteral(" AND ") : QStringLiteral(" OR ")) +
                       right + u')';
            }
            case Expr::Kind::Not:
                return QStringLiteral("(NOT ") + build(*e.args[0], depth) + u')';
            case Expr::Kind::Bool:
                // A true or false literal used as a condition becomes a constant condition with no
                // bound value.
                return e.value.toBool() ? QStringLiteral("(1 = 1)") : QStringLiteral("(1 = 0)");
            case Expr::Kind::Compare:
            case Expr::Kind::Like: {
                // At least one side must hold a column of the query, directly or through formulas.
                // "1 = 1" fails, and when an outside lookup exists, a field of another table
                // counts as a constant.
                if (!holdsField(*e.args[0], depth) && !holdsField(*e.args[1], depth))
                    return fail(QStringLiteral("una comparacion sin ningun campo"));
                const QString left = value(*e.args[0], depth);
                if (e.kind == Expr::Kind::Like) {
                    if (e.args[1]->kind != Expr::Kind::Text)
                        return fail(QStringLiteral("LIKE lleva un texto"));
                    // Existing '\\', '%' and '_' are escaped first, then '*' and '?' become '%'
                    // and '_'. So "A_*" becomes "A\\_%", where the underscore matches literally
                    // and the star matches anything.
                    QString pattern = e.args[1]->value.toString();
                    pattern.replace(u'\\', QStringLiteral("\\\\"))
                        .replace(u'%', QStringLiteral("\\%"))
                        .replace(u'_', QStringLiteral("\\_"))
                        .replace(u'*', u'%')
                        .replace(u'?', u'_');
                    values.push_back(pattern);
                    // ESCAPE '\\' makes the escaped '%' and '_' match themselves.
                    return u'(' + left + QStringLiteral(" LIKE ? ESCAPE '\\')");
                }
                const QString right = value(*e.args[1], depth);
                // e.name holds the operator as parsed ("=", "<>", "<", "<=", ">", ">="), and it is
                // written into the SQL as it stands.
                return u'(' + asNumberAgainst(left, *e.args[0], *e.args[1], depth) + u' ' + e.name + u' ' +
                       asNumberAgainst(right, *e.args[1], *e.args[0], depth) + u')';
            }
            case Expr::Kind::IsNull:
                if (!holdsField(*e.args[0], depth)) return fail(QStringLiteral("IsNull lleva un campo"));
                return u'(' + value(*e.args[0], depth) + QStringLiteral(" IS NULL)");
            case Expr::Kind::Formula: {
                const ExprPtr f = formula(e.name);
                // An unknown formula has already set error inside formula(), so an empty text
                // comes back.
                return f ? build(*f, depth + 1) : QString();
            }
            default:
                // A bare value as a condition: a yes/no field or formula.
                if (!holdsField(e, depth)) return fail(QStringLiteral("una condicion sin ningun campo"));
                // "{T.ACTIVO}" alone as a condition becomes "(a.[ACTIVO] <> 0)", where "a." is the
                // table's alias.
                return u'(' + value(e, depth) + QStringLiteral(" <> 0)");
        }
    }

private:
    QString fail(const QString& m)
    {
        if (error.isEmpty()) error = m;
        return {};
    }
    ExprPtr formula(const QString& name)
    {
        // Formulas are looked up by lower-case name, so the context's keys must be lower case; a
        // null entry counts as unknown.
        auto it = c_.formulas.find(name.toLower());
        if (it == c_.formulas.end() || !it->second) {
            fail(QStringLiteral("formula desconocida {@%1}").arg(name));
            return nullptr;
        }
        return it->second;
    }
    // The field as the statement names it, or its value bound when it belongs to no table of
    // the query and the caller knows it from outside.
    QString column(const Expr& e)
    {
        const QString* alias = nullptr;
        const std::map<QString, QString>* columns = nullptr;
        QString table;
        // The main table is checked first. Once columns is set, the loop skips the rest, so the
        // first join with a matching name wins; comparison ignores case.
        if (e.table.compare(c_.table, Qt::CaseInsensitive) == 0) {
            alias = &c_.alias;
            columns = &c_.columns;
            table = c_.table;
        }
        for (const SqlTable& j : c_.joins) {
            if (columns || e.table.compare(j.name, Qt::CaseInsensitive) != 0) continue;
            alias = &j.alias;
            columns = &j.columns;
            table = j.name;
        }
        if (!columns) {
            QVariant v;
            // A field of a table outside the query is bound as a value when the outside lookup
            // knows it; otherwise it is an error.
            if (c_.outer && c_.outer(e.table, e.name, &v)) {
                values.push_back(v);
                return QStringLiteral("?");
            }
            return fail(QStringLiteral("el campo {%1.%2} no es de %3").arg(e.table, e.name, c_.table));
        }
        // Column names are looked up in lower case, and the map gives the name to write: alias "a"
        // with column "Numero" gives "a.[Numero]", and an empty alias gives "[Numero]".
        auto it = columns->find(e.name.toLower());
        if (it == columns->end()) return fail(QStringLiteral("%1 no tiene el campo %2").arg(table, e.name));
        return (alias->isEmpty() ? QString() : *alias + u'.') + u'[' + it->second + u']';
    }
    // A whole number as an integer (a text column would otherwise read it as "1.0").
    static QVariant Bound(double v)
    {
        // 9e15 is below 2^53, where doubles still hold whole numbers exactly. So 3.0 is bound as
        // qint64 3, while 3.5, NaN and infinities stay doubles.
        if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 9.0e15) return QVariant(qint64(v));
        return QVariant(v);
    }
    // What a formula name stands for, down to the expression that is not a name.
    const Expr* resolved(const Expr& e, int depth) const
    {
        const Expr* r = &e;
        // Formula names are followed through at most 32 hops; an unknown name stops the walk and
        // returns the Formula node itself.
        for (; r->kind == Expr::Kind::Formula && depth <= 32; ++depth) {
            auto it = c_.formulas.find(r->name.toLower());
            if (it == c_.formulas.end() || !it->second) return r;
            r = it->second.get();
        }
        return r;
    }
    // A column of the query that is not known to hold numbers.
    bool notNumberColumn(const Expr& e) const
    {
        // True only for a query column listed in columns but not in numeric; a field whose column
        // is unknown gives false.
        if (e.kind != Expr::Kind::Field) return false;
        if (e.table.compare(c_.table, Qt::CaseInsensitive) == 0)
            return c_.columns.count(e.name.toLower()) && !c_.numeric.count(e.name.toLower());
        for (const SqlTable& j : c_.joins)
            if (e.table.compare(j.name, Qt::CaseInsensitive) == 0)
                return j.columns.count(e.name.toLower()) && !j.numeric.count(e.name.toLower());
        return false;
    }
    // `sql`, the side `e` of a comparison, read as a number when the other side is a number and
    // `e` a column that may hold texts: the database then compares numbers, "01" equal to 1.
    QString asNumberAgainst(const QString& sql, const Expr& e, const Expr& other, int depth) const
    {
        // {T.CODIGO} = 1 with CODIGO not numeric gives "(CAST(a.[CODIGO] AS FLOAT) = ?)". An empty
        // sql, left by an earlier error, passes through unchanged.
        if (sql.isEmpty() || resolved(other, depth)->kind != Expr::Kind::Number ||
            !notNumberColumn(*resolved(e, depth)))
            return sql;
        return QStringLiteral("CAST(") + sql + QStringLiteral(" AS FLOAT)");
    }
    // Whether the field is one of the query's own (a value from outside counts as a constant).
    bool ownField(const Expr& e) const
    {
        // With no outside lookup, every field counts as the query's own, so a field of another
        // table later fails in column() instead of being taken as a constant.
        if (e.table.compare(c_.table, Qt::CaseInsensitive) == 0) return true;
        for (const SqlTable& j : c_.joins)
            if (e.table.compare(j.name, Qt::CaseInsensitive) == 0) return true;
        return !c_.outer;
    }
    bool holdsField(const Expr& e, int depth)
    {
        // Past 32 expansions the answer is false, and value() reports the loop.
        if (depth > 32) return false;
        if (e.kind == Expr::Kind::Field) return ownField(e);
        if (e.kind == Expr::Kind::Formula) {
            auto it = c_.formulas.find(e.name.toLower());
            // An unknown formula is reported where its value is asked for.
            if (it == c_.formulas.end() || !it->second) return true;
            return holdsField(*it->second, depth + 1);
        }
        // For other kinds the answer is whether any argument holds a field; literals have no
        // arguments and give false.
        for (const ExprPtr& a : e.args)
            if (holdsField(*a, depth)) return true;
        return false;
    }
    QString value(const Expr& e, int depth)
    {
        if (!error.isEmpty()) return {};
        if (depth > 32) return fail(QStringLiteral("formulas que se nombran a si mismas"));
        switch (e.kind) {
            case Expr::Kind::Field:
                return column(e);
            case Expr::Kind::Formula: {
                const ExprPtr f = formula(e.name);
                return f ? u'(' + value(*f, depth + 1) + u')' : QString();
            }
            case Expr::Kind::Text:
                values.push_back(e.value);
                return QStringLiteral("?");
            case Expr::Kind::Number:
                values.push_back(Bound(e.value.toDouble()));
                return QStringLiteral("?");
            case Expr::Kind::Bool:
                values.push_back(e.value.toBool() ? 1 : 0);
                return QStringLiteral("?");
            case Expr::Kind::Date: {
                const QDateTime when = e.value.toDateTime();
                // With sqliteDates the date is bound as "yyyy-MM-dd HH:mm:ss" text; otherwise it
                // is bound as a QDateTime.
                values.push_back(c_.sqliteDates
                                     ? QVariant(when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                                     : QVariant(when));
                return QStringLiteral("?");
            }
            case Expr::Kind::Arith: {
                QString op = e.name;
                // The same sqliteDates flag also picks the concatenation operator: "||" when it is
                // set, '+' when it is not.
                if (e.name == u"&") op = c_.sqliteDates ? QStringLiteral("||") : QStringLiteral("+");
                const QString left = value(*e.args[0], depth);
                const QString right = value(*e.args[1], depth);
                return u'(' + left + u' ' + op + u' ' + right + u')';
            }
            case Expr::Kind::Call: {
                if (e.name == u"iif") {
                    // The condition goes through build so it renders as a condition; the two
                    // branches are rendered as values.
                    const QString cond = build(*e.args[0], depth);
                    const QString yes = value(*e.args[1], depth);
                    const QString no = value(*e.args[2], depth);
                    return QStringLiteral("(CASE WHEN ") + cond + QStringLiteral(" THEN ") + yes +
                           QStringLiteral(" ELSE ") + no + QStringLiteral(" END)");
                }
                // Right has no form common to the engines; it serves the report's texts only.
                if (e.name == u"right")
                    return fail(QStringLiteral("Right no se puede usar en una seleccion"));
                const QString inner = value(*e.args[0], depth);
                if (e.name == u"left" || e.name == u"mid") {
                    // Left(x, n) becomes SUBSTRING(x,1,n). Mid(x, from) with no count uses 8000 as
                    // the length. The values are pushed as x, from, count, which matches their
                    // order in the text.
                    const QString from = e.name == u"left" ? QStringLiteral("1") : value(*e.args[1], depth);
                    const ExprPtr& count =
                        e.name == u"left" ? e.args[1] : (e.args.size() > 2 ? e.args[2] : nullptr);
                    return QStringLiteral("SUBSTRING(") + inner + u',' + from + u',' +
                           (count ? value(*count, depth) : QStringLiteral("8000")) + u')';
                }
                if (e.name == u"trim") return QStringLiteral("LTRIM(RTRIM(") + inner + QStringLiteral("))");
                if (e.name == u"trimleft") return QStringLiteral("LTRIM(") + inner + u')';
                if (e.name == u"trimright") return QStringLiteral("RTRIM(") + inner + u')';
                if (e.name == u"uppercase") return QStringLiteral("UPPER(") + inner + u')';
                if (e.name == u"lowercase") return QStringLiteral("LOWER(") + inner + u')';
                // Only tonumber gets this far, since every other function name was handled above.
                return QStringLiteral("CAST(") + inner + QStringLiteral(" AS FLOAT)");
            }
            default:
                // Conditions used as values: rarely written, kept as conditions.
                return build(e, depth);
        }
    }
    const SqlContext& c_;
};

}  // namespace

FormulaResult ParseFormula(const QString& text)
{
    FormulaResult r;
    // Blank text gives a result with neither a tree nor an error message.
    if (text.trimmed().isEmpty()) return r;
    std::vector<Token> tokens;
    if (!Tokenize(text, tokens, &r.error)) return r;
    // Trees are walked recursively: a formula of more parts than any report needs is refused.
    if (tokens.size() > 5000) {
        r.error = QStringLiteral("formula demasiado larga");
        return r;
    }
    Parser p(std::move(tokens));
    r.expr = p.parseAll();
    r.error = p.error();
    // Covers a parse that returned no tree without setting a message.
    if (!r.expr && r.error.isEmpty()) r.error = QStringLiteral("formula no valida");
    return r;
}

FormulaAssignment ParseAssignment(const QString& text)
{
    FormulaAssignment a;
    // The first '=' splits the entry, so "A = B = C" gives name A and the comparison "B = C". A
    // missing '=' or an empty name, as in "=x", fails.
    const int eq = int(text.indexOf(u'='));
    if (eq <= 0) {
        a.error = QStringLiteral("se esperaba Nombre = valor en \"%1\"").arg(text);
        return a;
    }
    a.name = text.left(eq).trimmed();
    // After trimming, the name starts with a letter or '_' and may contain blanks inside.
    static const QRegularExpression nameRx(QStringLiteral("^[A-Za-z_][A-Za-z0-9_ ]*$"));
    if (!nameRx.match(a.name).hasMatch()) {
        a.error = QStringLiteral("nombre de formula no valido \"%1\"").arg(a.name);
        return a;
    }
    const QString value = text.mid(eq + 1).trimmed();
    // A value that starts and ends with a quote is taken whole as text, without parsing, with
    // doubled quotes undone: 'a''b' gives a'b.
    if (value.size() >= 2 && value.startsWith(u'\'') && value.endsWith(u'\'')) {
        QString inner = value.mid(1, value.size() - 2);
        inner.replace(QStringLiteral("''"), QStringLiteral("'"));
        auto e = std::make_shared<Expr>();
        e->kind = Expr::Kind::Text;
        e->value = inner;
        a.expr = e;
        return a;
    }
    // An empty value is an empty text, not an error.
    if (value.isEmpty()) {
        auto e = std::make_shared<Expr>();
        e->kind = Expr::Kind::Text;
        e->value = QString();
        a.expr = e;
        return a;
    }
    // On a parse error expr may be null, and the error is prefixed with the formula's name.
    FormulaResult r = ParseFormula(value);
    a.expr = r.expr;
    if (!r.ok()) a.error = QStringLiteral("formula %1: %2").arg(a.name, r.error);
    return a;
}

SqlFilter ToSql(const ExprPtr& selection, const SqlContext& context)
{
    SqlFilter f;
    // No selection means no WHERE text, no values and no error.
    if (!selection) return f;
    SqlBuilder b(context);
    f.where = b.build(*selection);
    f.values = b.values;
    f.error = b.error;
    // On any error both the WHERE text and the values are cleared, so the caller never receives
    // half a statement.
    if (!f.ok()) {
        f.where.clear();
        f.values.clear();
    }
    return f;
}

void ForEachField(const Expr& expr, const std::function<void(const QString&, const QString&)>& visit)
{
    // Fields are visited parent first and then in argument order. Formula references are not
    // expanded, because Formula nodes carry no arguments.
    if (expr.kind == Expr::Kind::Field) visit(expr.table, expr.name);
    for (const ExprPtr& a : expr.args)
        if (a) ForEachField(*a, visit);
}

}  // namespace report
