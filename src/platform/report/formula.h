#pragma once
// The formula language of our report files: the selection formulas the system builds
// ("{AUX_MAYORES.USUARIO} = 'x' AND {@SALDO_ACTUAL} >= 1500"), the named formulas of a template
// and the values callers assign to them ("Encabezado = 'texto'"). A formula is parsed once into
// a tree; a selection becomes a WHERE text with bound values, a named formula is evaluated per
// row. Anything the parser cannot read is an error for the caller, never "every row".

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include <QString>
#include <QVariant>

namespace report {

struct Expr;
using ExprPtr = std::shared_ptr<const Expr>;

struct Expr {
    enum class Kind {
        Field,
        Formula,
        Text,
        Number,
        Date,
        Bool,
        Compare,
        And,
        Or,
        Not,
        IsNull,
        Like,
        Arith,
        Call
    };
    Kind kind = Kind::Text;
    QString table;   // Field: the table as written
    QString name;    // Field: the column; Formula: the formula's name; Compare/Arith: the operator;
                     // Call: the function in lower case
    QVariant value;  // Text, Number, Date (QDateTime), Bool
    std::vector<ExprPtr> args;
};

struct FormulaResult {
    ExprPtr expr;   // null for an empty formula (no condition)
    QString error;  // empty when the text was read whole
    bool ok() const { return error.isEmpty(); }
};

// Parses a formula; an empty or blank text gives no tree and no error.
FormulaResult ParseFormula(const QString& text);

// "Nombre = valor" as callers assign named formulas. The name may hold blanks ("Condicion IVA").
// A value written between single quotes is taken as the text between the first and the last
// quote, whatever it holds (a quote or a brace typed by the user stays data); any other value is
// parsed as a formula.
struct FormulaAssignment {
    QString name;
    ExprPtr expr;
    QString error;
};
FormulaAssignment ParseAssignment(const QString& text);

// A table of the query besides the source: a joined table, known by the name formulas use.
struct SqlTable {
    QString name;                        // as formulas write it ({NAME.FIELD}), any case
    QString alias;                       // how the statement qualifies its columns
    std::map<QString, QString> columns;  // lower-case name -> name as the database has it
    std::set<QString> numeric;           // lower-case names of the columns that hold numbers
};

// What the WHERE builder needs to know of the data source.
struct SqlContext {
    QString table;                        // the report's source table or view
    QString alias;                        // qualifies the source's columns; empty: unqualified
    std::map<QString, QString> columns;   // lower-case name -> name as the database has it
    std::set<QString> numeric;            // lower-case names of the source's number columns
    std::vector<SqlTable> joins;          // the tables joined to the source
    std::map<QString, ExprPtr> formulas;  // lower-case name -> the template's formula
    bool sqliteDates = true;              // dates bound as ISO text (embedded engine)
    // A field of no table of the query: the value it has outside (a subreport's link reads the
    // main report's row); false when the field is not known there either.
    std::function<bool(const QString& table, const QString& field, QVariant* value)> outer;
};

struct SqlFilter {
    QString where;  // empty: no condition
    QVariantList values;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// The selection as a WHERE text over `context.table` and its joins with every constant bound (a
// field answered by `outer` is bound as a constant too). Fields of other tables, unknown columns
// or formulas, and comparisons that hold no field at all are errors. A whole number is bound as
// an integer, never as "1.0"; a column that is not a number column compared with a number is
// taken as a number, as the suite's database converts a text compared with a number
// ({T.SUCURSAL} >= 1 holds for "1", "01" and " 1").
SqlFilter ToSql(const ExprPtr& selection, const SqlContext& context);

// Calls `visit` for every {TABLE.FIELD} of the formula (formulas it names are not followed).
void ForEachField(const Expr& expr,
                  const std::function<void(const QString& table, const QString& field)>& visit);

// Evaluation of a formula for one row. `field` answers a {TABLE.FIELD} (invalid QVariant when
// the name is unknown, a null one for Null); `formula` answers {@NAME}.
struct EvalContext {
    std::function<QVariant(const QString& table, const QString& field, bool* known)> field;
    std::function<QVariant(const QString& name, bool* known)> formula;
};
QVariant Evaluate(const Expr& expr, const EvalContext& context, QString* error = nullptr);
bool IsTrue(const QVariant& value);

}  // namespace report
