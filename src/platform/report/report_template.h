#pragma once
// Our report file (".RPT"): a text file of [sections] and Key=value lines that an office user
// can edit (reports/README.md describes it). This reads it into a template; nothing here
// touches the database.

#include <functional>
#include <map>
#include <vector>

#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include "platform/report/formula.h"
#include "platform/report/report_document.h"

namespace report {

struct ItemDef {
    enum class Kind { Element, Subreport };
    Kind kind = Kind::Element;
    Element::Type type = Element::Type::Text;
    QRectF rect;      // mm, relative to the band's top left (lines: x1, y1, x2, y2)
    QString font;     // empty: the report's font
    double size = 0;  // 0: the report's size
    bool bold = false;
    bool italic = false;
    int align = 0;
    bool grows = false;  // the text wraps and the band grows to hold it
    bool rtf = false;    // a text written in RTF prints as its plain text
    QColor color = Qt::black;
    QColor fill;
    double pen = 0.2;
    enum class Format { Auto, Amount, Date, Plain };
    Format format = Format::Auto;
    QString content;     // text with {TABLE.FIELD}, {@FORMULA}, {Pagina}, ... ; image: file name;
                         // subreport: its name
    ExprPtr imageField;  // image: the field holding the picture's bytes instead of a file
    ExprPtr link;        // subreport: which of its rows belong to the row being printed
};

struct BandDef {
    bool present = false;
    double height = 0;
    std::vector<ItemDef> items;
    ExprPtr condition;      // detail: a row is printed when it holds
    bool repeat = false;    // group header: again at the top of every page of the group
    bool newPage = false;   // group footer: the next group starts on a new page
    bool atBottom = false;  // group or report footer: printed at the foot of the page's body
    QColor zebra;           // detail: background of every other row
};

// A detail band of the rows of one kind (the value of the report's `Secciones` field).
struct KindBand {
    QString kind;  // compared trimmed and without regard to case
    BandDef band;
};

struct LookupDef {
    QString alias;  // the name used in {ALIAS.FIELD}
    QString table;
    QString key;    // column of `table`
    ExprPtr value;  // the key's value, from the row being printed
};

// A table joined to the source in the report's one query; formulas and selections name its
// fields {ALIAS.FIELD}.
struct JoinDef {
    QString alias;
    QString table;
    ExprPtr link;  // the join condition, fields of the source (or earlier joins) and of this table
    bool inner = false;
    // Read only by the selection, to choose the rows of the source that have a matching row in
    // the table; its rows are not read, so each row of the source prints once.
    bool existe = false;
};

// A sort field: a column of the source ("ID") or of a joined table ("V_MV_CPTE.FECHA").
struct OrderDef {
    QString table;  // empty: the source
    QString field;
    bool descending = false;
};

// A level of grouping: the field whose value changes start a new group, with the bands printed
// when a group of this level starts and ends.
struct GroupDef {
    OrderDef field;   // empty: the field the formula below names
    QString formula;  // lower-case name of a formula the program passes as "Nombre = {TABLA.CAMPO}"
    BandDef header, footer;
    bool used() const { return !field.field.isEmpty() || !formula.isEmpty(); }
};

struct Template {
    QString title;
    QSizeF paper{210, 297};
    QMarginsF margins{15, 15, 15, 15};  // left, top, right, bottom (mm)
    QString font = QStringLiteral("DejaVu Sans");
    double size = 9;
    QString source;
    std::vector<OrderDef> order;
    // Outermost first; a level with no field (and no formula) is left out, its bands with it.
    std::vector<GroupDef> groups;
    OrderDef kindField;  // field empty: every row prints the [Detalle] band
    std::vector<JoinDef> joins;
    std::vector<LookupDef> lookups;
    std::map<QString, ExprPtr> formulas;  // lower-case name -> formula
    BandDef reportHeader, pageHeader, detail, reportFooter, pageFooter;
    std::vector<KindBand> kindDetails;
    QString folder;  // where the file lies (images and subreports are found beside it)
};

// Reads a report file another one names as its base ("Base=FC.RPT"); false when it cannot.
using BaseLoader = std::function<bool(const QString& name, QByteArray* bytes, QString* error)>;

// False with *error (section and line) when the text is not a report file we can read. A file
// with a base is read over its base, its own sections replacing the base's; without `loadBase`
// a base is an error.
bool ParseTemplate(const QByteArray& bytes, Template* out, QString* error, const BaseLoader& loadBase = {});

// "+{TABLA.CAMPO}", "-TABLA.CAMPO", "CAMPO": false when the text is not a sort field.
bool ParseOrder(const QString& text, OrderDef* out);

}  // namespace report
