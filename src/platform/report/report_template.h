#pragma once
// Our report file (".RPT"): a text file of [sections] and Key=value lines that an office user
// can edit (reports/README.md describes it). This reads it into a template; nothing here
// touches the database.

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
    Element::Type type = Element::Type::Text;
    QRectF rect;      // mm, relative to the band's top left (lines: x1, y1, x2, y2)
    QString font;     // empty: the report's font
    double size = 0;  // 0: the report's size
    bool bold = false;
    bool italic = false;
    int align = 0;
    bool grows = false;  // the text wraps and the band grows to hold it
    QColor color = Qt::black;
    QColor fill;
    double pen = 0.2;
    enum class Format { Auto, Amount, Date, Plain };
    Format format = Format::Auto;
    QString content;  // text with {TABLE.FIELD}, {@FORMULA}, {Pagina}, ... ; image: file name
};

struct BandDef {
    bool present = false;
    double height = 0;
    std::vector<ItemDef> items;
    ExprPtr condition;     // detail: a row is printed when it holds
    bool repeat = false;   // group header: again at the top of every page of the group
    bool newPage = false;  // group footer: the next group starts on a new page
    QColor zebra;          // detail: background of every other row
};

struct LookupDef {
    QString alias;  // the name used in {ALIAS.FIELD}
    QString table;
    QString key;    // column of `table`
    ExprPtr value;  // the key's value, from the row being printed
};

struct Template {
    QString title;
    QSizeF paper{210, 297};
    QMarginsF margins{15, 15, 15, 15};  // left, top, right, bottom (mm)
    QString font = QStringLiteral("DejaVu Sans");
    double size = 9;
    QString source;
    QStringList order;
    QString group;
    std::vector<LookupDef> lookups;
    std::map<QString, ExprPtr> formulas;  // lower-case name -> formula
    BandDef reportHeader, pageHeader, groupHeader, detail, groupFooter, reportFooter, pageFooter;
    QString folder;  // where the file lies (images are found beside it)
};

// False with *error (section and line) when the text is not a report file we can read.
bool ParseTemplate(const QByteArray& bytes, Template* out, QString* error);

}  // namespace report
