/*
 * Lays out a report template into a Document of positioned elements in millimetres. RenderReport
 * builds one Layout, which merges the template's formulas with the request's, runs the report
 * query, fixes the columns of the group levels that print, resolves lookup tables and preloads the
 * configuration values and sum columns the bands name. build then walks the rows once: group
 * headers open outermost first, detail bands print for each row, and footers close innermost
 * first, while running sums are kept for the report and for each open group. placeFilled puts
 * bands on pages and starts a new page when one does not fit. A subreport is a nested Layout that
 * collects its filled bands in a strip instead of pages, and the band holding it places them after
 * itself. The page count goes into the text only once the last page exists.
 */
#include "platform/report/report_layout.h"

#include <algorithm>
#include <set>

#include <QBuffer>
#include <QDate>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "platform/report/report_groups.h"
#include "platform/report/report_query.h"
#include "platform/report/report_values.h"
#include "platform/report/rtf_text.h"
#include "platform/runtime/currency.h"
#include "platform/runtime/program_locale.h"
#include "platform/runtime/vb_runtime.h"

namespace report {

namespace {

// Text is measured on an image of this resolution, so pixel heights convert back to millimetres
// through 300 / 25.4.
constexpr double kDpi = 300.0;
// The main report is depth 0; a subreport at depth 4 or deeper is refused.
constexpr int kMaxSubreportDepth = 4;
const QChar kTotalPages(0xE000);  // stands for the page count until the last page is known

// Table and column names are wrapped in brackets before they go into SQL text.
QString Quote(const QString& name)
{
    return u'[' + name + u']';
}

// Subreport names match without regard to case or outer blanks.
bool SameName(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// One Layout renders one template once. It keeps references to the template, database, request and
// pictures, so all must outlive it.
class Layout {
public:
    struct Filled;
    // A subreport's bands, laid out from a point of the band that holds it.
    struct Sub {
        // The subreport's top-left corner within the band that holds it, in millimetres.
        QPointF offset;
        std::vector<Filled> strip;
    };
    struct Filled {
        std::vector<Element> elements;
        // Starts at the band's height and grows when an item that grows needs more room.
        double height = 0;
        std::vector<Sub> subs;
    };

    Layout(const Template& t, QSqlDatabase& db, const RenderRequest& request, Pictures& pictures, int depth)
        : t_(t),
          db_(db),
          request_(request),
          pictures_(pictures),
          doc_(*pictures.doc),
          depth_(depth),
          metricsImage_(1, 1, QImage::Format_RGB32)
    {
        // Dots per metre for 300 dpi (300 / 0.0254, about 11811), so font metrics on this image
        // come in 300 dpi pixels.
        metricsImage_.setDotsPerMeterX(int(kDpi / 0.0254));
        metricsImage_.setDotsPerMeterY(int(kDpi / 0.0254));
    }

    // The main report: every band on pages.
    bool run(QString* error)
    {
        if (!prepareRun(error)) return false;
        // rows is the query's row count, counted whether or not a detail band prints the row.
        doc_.rows = qint64(query_.rows().size());
        doc_.title = t_.title;
        doc_.paper = t_.paper;
        build();
        if (!error_.isEmpty()) return fail(error, error_);
        // The placeholder becomes the final count in every text. Example: in a 3-page document
        // each "{paginas}" reads "3".
        const QString pages = QString::number(doc_.pages.size());
        for (Page& p : doc_.pages)
            for (Element& e : p.elements) e.text.replace(kTotalPages, pages);
        return true;
    }

    // A subreport: its bands one after the other, for the page layout of the report holding it.
    bool runStrip(std::vector<Filled>* strip, QString* error)
    {
        // strip_ is set before prepareRun, so the subreport queries with its link as the selection
        // and takes no sort order from the request.
        strip_ = strip;
        if (!prepareRun(error)) return false;
        build();
        if (!error_.isEmpty()) return fail(error, error_);
        return true;
    }

    // Set by the holding layout so a subreport can read the fields of the row that holds it; it
    // stays empty for the main report.
    std::function<bool(const QString& table, const QString& field, QVariant* value)> outer;

private:
    struct Lookup {
        const LookupDef* def = nullptr;
        QString table;
        QString key;
        QHash<QString, QSqlRecord> rows;
    };
    struct Ctx {
        // Null before the first row, as for an empty report; fields then read as empty.
        const std::vector<QVariant>* row = nullptr;
        // Points either at the report's sums or at one group's sums, indexed like the query's
        // columns followed by the summed formulas.
        const std::vector<vb::Currency>* sums = nullptr;  // sums of the printed rows, exact as money
    };
    // A level of groups that prints.
    struct Level {
        const GroupDef* def = nullptr;
        OrderDef field;
        int column = -1;
        Ctx start;  // the first row of its open group, for a header repeated on a new page
    };

    static bool fail(QString* error, const QString& m)
    {
        if (error) *error = m;
        return false;
    }

    bool prepareRun(QString* error)
    {
        // The template's formulas come first, and request assignments replace them by lower-case
        // name; the first assignment that does not parse fails the whole run.
        formulas_ = t_.formulas;
        for (const QString& text : request_.formulas) {
            if (text.trimmed().isEmpty()) continue;
            FormulaAssignment a = ParseAssignment(text);
            if (!a.error.isEmpty()) return fail(error, a.error);
            formulas_[a.name.toLower()] = a.expr;
        }
        QueryRequest q;
        q.formulas = formulas_;
        q.outer = outer;
        // Group fields are worked out before the query so that the query can carry their columns.
        if (!groupFields(&q.groups, error)) return false;
        // A subreport selects by its link, already parsed; the main report parses the request's
        // selection and applies its sort fields.
        if (strip_) {
            q.selection = selection_;
        } else {
            FormulaResult sel = ParseFormula(request_.selection);
            if (!sel.ok()) return fail(error, QStringLiteral("formula de seleccion: ") + sel.error);
            q.selection = sel.expr;
            q.order = request_.order;
        }
        QString why;
        if (!query_.run(t_, db_, q, &why)) return fail(error, why);
        // Group columns are known only after the query, which is why they come in a second step.
        if (!groupColumns(q.groups, error)) return false;
        // The kind field's column decides which kind detail bands a row uses; a named field the
        // query lacks fails the run.
        if (!t_.kindField.field.isEmpty()) {
            kindColumn_ = query_.column(t_.kindField);
            if (kindColumn_ < 0)
                return fail(error,
                            QStringLiteral("Secciones: no existe el campo %1").arg(t_.kindField.field));
        }
        for (const LookupDef& l : t_.lookups) {
            Lookup lk;
            lk.def = &l;
            std::map<QString, QString> cols;
            // The real table name and key column are resolved without regard to case through
            // TableColumns, so the lookup query later uses the database's own spelling.
            if (!TableColumns(db_, l.table, &lk.table, &cols))
                return fail(
                    error, QStringLiteral("[Tabla %1]: no existe la tabla o vista %2").arg(l.alias, l.table));
            auto it = cols.find(l.key.toLower());
            if (it == cols.end())
                return fail(
                    error,
                    QStringLiteral("[Tabla %1]: %2 no tiene el campo %3").arg(l.alias, l.table, l.key));
            lk.key = it->second;
            lookups_[l.alias.toLower()] = lk;
        }
        // This must follow the query, since sumIndex resolves Suma references against the query's
        // columns.
        preloadConfiguration();
        return true;
    }

    // ---- groups ----

    // The field of each level that has one (report_groups.h), and then the column of each level
    // in the rows and the levels that print.
    bool groupFields(std::vector<OrderDef>* fields, QString* error)
    {
        levels_.clear();
        for (const GroupDef& g : t_.groups) {
            if (!g.used()) continue;
            OrderDef f;
            if (!GroupField(g, formulas_, &f, error)) return false;
            // A level whose field came out empty is skipped; its group definition is then not
            // used.
            if (f.field.isEmpty()) continue;
            levels_.push_back(Level{&g, f, -1, Ctx{}});
            fields->push_back(f);
        }
        return true;
    }

    bool groupColumns(const std::vector<OrderDef>& fields, QString* error)
    {
        std::vector<const GroupDef*> defs;
        std::vector<int> columns;
        for (std::size_t i = 0; i < levels_.size(); ++i) {
            // fields[i] matches levels_[i], because groupFields pushed both together.
            levels_[i].column = query_.column(fields[i]);
            if (levels_[i].column < 0)
                return fail(error, QStringLiteral("Grupo: no existe el campo %1").arg(fields[i].field));
            defs.push_back(levels_[i].def);
            columns.push_back(levels_[i].column);
        }
        std::vector<Level> kept;
        // Only the levels PrintingLevels keeps remain, outermost first; KeepGroupsTogether then
        // re-sorts the query's rows in place by their columns.
        for (std::size_t i : PrintingLevels(defs, columns)) kept.push_back(levels_[i]);
        levels_ = std::move(kept);
        columns.clear();
        for (const Level& l : levels_) columns.push_back(l.column);
        KeepGroupsTogether(query_.rows(), columns);
        return true;
    }

    // ---- values ----

    QVariant field(const Ctx& c, const QString& table, const QString& name, bool* known)
    {
        *known = false;
        // A name is resolved in order: a query column, a source table lacking the field (unknown),
        // Configuracion, a lookup alias, and finally the holding row of a subreport.
        if (const int i = query_.column(table, name); i >= 0) {
            *known = true;
            // With no row the field is known but gives an empty value typed as a string.
            if (!c.row) return QVariant(QMetaType(QMetaType::QString));
            return (*c.row)[std::size_t(i)];
        }
        // A table that is a source of the query is not looked up anywhere else, so a field missing
        // from it stays unknown.
        if (query_.isSource(table)) return {};
        if (table.compare(QLatin1String("Configuracion"), Qt::CaseInsensitive) == 0) {
            *known = true;
            return configuration(name);
        }
        auto lk = lookups_.find(table.toLower());
        if (lk == lookups_.end()) {
            // A subreport shows the values of the row that holds it.
            QVariant v;
            if (outer && outer(table, name, &v)) {
                *known = true;
                return v;
            }
            return {};
        }
        const QSqlRecord rec = lookupRow(lk->second, c);
        const int i = rec.indexOf(name);
        // A record with no columns (the lookup failed) makes any name known with a null value. A
        // matched or unmatched record with columns leaves an unknown column unknown.
        if (i < 0 && !rec.isEmpty()) return {};
        *known = true;
        return i < 0 ? QVariant() : rec.value(i);
    }

    QSqlRecord lookupRow(Lookup& lk, const Ctx& c)
    {
        QString err;
        // The key is evaluated per row, and rows are cached by the key's text, so each distinct
        // key costs one query.
        const QVariant key = Evaluate(*lk.def->value, evalContext(c), &err);
        if (!err.isEmpty()) {
            setError(QStringLiteral("[Tabla %1]: %2").arg(lk.def->alias, err));
            return {};
        }
        const QString k = key.toString();
        auto it = lk.rows.find(k);
        if (it != lk.rows.end()) return *it;
        QSqlQuery q(db_);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT * FROM ") + Quote(lk.table) + QStringLiteral(" WHERE ") +
                  Quote(lk.key) + QStringLiteral(" = ?"));
        q.addBindValue(key);
        QSqlRecord rec;
        if (!q.exec()) {
            setError(q.lastError().text());
        } else {
            rec = q.record();
            if (q.next()) {
                for (int i = 0; i < rec.count(); ++i) rec.setValue(i, q.value(i));
            } else {
                // A key with no row keeps the columns with cleared values, so its fields read as
                // null rather than unknown.
                rec.clearValues();
            }
        }
        // Failed lookups are cached too, so the same key is not queried again.
        lk.rows.insert(k, rec);
        return rec;
    }

    std::vector<const BandDef*> allBands() const
    {
        std::vector<const BandDef*> bands = {&t_.pageHeader, &t_.reportHeader, &t_.detail, &t_.reportFooter,
                                             &t_.pageFooter};
        for (const GroupDef& g : t_.groups) {
            bands.push_back(&g.header);
            bands.push_back(&g.footer);
        }
        for (const KindBand& k : t_.kindDetails) bands.push_back(&k.band);
        return bands;
    }

    // The configuration values the bands name, read in one statement rather than one per field;
    // and the columns the bands add up.
    void preloadConfiguration()
    {
        static const QRegularExpression rx(QStringLiteral("\\{\\s*Configuracion\\.([A-Za-z0-9_]+)\\s*\\}"),
                                           QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression sumRx(QStringLiteral("\\{\\s*Suma\\(([^)]*)\\)\\s*\\}"),
                                              QRegularExpression::CaseInsensitiveOption);
        QStringList keys;
        // Every band is scanned, including group and kind bands, whether or not it will print.
        for (const BandDef* band : allBands())
            for (const ItemDef& item : band->items) {
                for (auto it = rx.globalMatch(item.content); it.hasNext();) {
                    const QString key = it.next().captured(1).toLower();
                    if (!keys.contains(key)) keys << key;
                }
                for (auto it = sumRx.globalMatch(item.content); it.hasNext();) {
                    // Formula sums get indexes at or past columnCount, so only query columns enter
                    // sumColumns_; formula sums are registered in sumFormulas_ by sumIndex with
                    // add set.
                    const int col = sumIndex(it.next().captured(1), true);
                    if (col >= 0 && col < query_.columnCount()) sumColumns_.insert(col);
                }
            }
        if (keys.isEmpty()) return;
        QSqlQuery q(db_);
        q.setForwardOnly(true);
        QStringList marks;
        for (int i = 0; i < keys.size(); ++i) marks << QStringLiteral("?");
        q.prepare(
            QStringLiteral("SELECT CLAVE, VALOR FROM TA_CONFIGURACION WHERE GRUPO = 'DATOS' AND CLAVE IN (") +
            marks.join(u',') + u')');
        for (const QString& k : keys) q.addBindValue(k);
        if (!q.exec()) return;  // each value is then looked up on its own
        // Each requested key is first entered empty, so a key with no row is cached as empty and
        // configuration() does not query it again.
        for (const QString& k : keys) config_.insert(k, QString());
        while (q.next())
            config_.insert(q.value(0).toString().trimmed().toLower(), q.value(1).toString().trimmed());
    }

    // Where the sums of a Suma(...) are kept: a column of the query, or after the columns, a
    // formula ({@Nombre}) added up row by row; -1 when it names neither.
    int sumIndex(QString ref, bool add = false)
    {
        // Example: "{@Total}" becomes "@Total" and then "total"; if it is the third formula added
        // up, its index is columnCount + 2. "{T.F}" gives the query column of T.F, and a reference
        // without a table before the dot gives -1.
        ref = ref.trimmed();
        if (ref.startsWith(u'{') && ref.endsWith(u'}')) ref = ref.mid(1, ref.size() - 2).trimmed();
        if (ref.startsWith(u'@')) {
            const QString name = ref.mid(1).trimmed().toLower();
            if (formulas_.find(name) == formulas_.end()) return -1;
            auto it = std::find(sumFormulas_.begin(), sumFormulas_.end(), name);
            if (it == sumFormulas_.end()) {
                // While filling, add is false, so a formula that preloadConfiguration did not
                // register is not summed.
                if (!add) return -1;
                it = sumFormulas_.insert(sumFormulas_.end(), name);
            }
            return query_.columnCount() + int(it - sumFormulas_.begin());
        }
        const int dot = int(ref.indexOf(u'.'));
        return dot > 0 ? query_.column(ref.left(dot), ref.mid(dot + 1)) : -1;
    }

    QVariant configuration(const QString& key)
    {
        auto it = config_.find(key.toLower());
        if (it != config_.end()) return *it;
        QSqlQuery q(db_);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = ? AND GRUPO = 'DATOS'"));
        q.addBindValue(key);
        // A key with no row, or a failed query, gives an empty text, and that too is cached.
        QVariant v = QString();
        if (q.exec() && q.next()) v = q.value(0).toString().trimmed();
        config_.insert(key.toLower(), v);
        return v;
    }

    EvalContext evalContext(const Ctx& c)
    {
        EvalContext e;
        // The context is captured by value, so the callbacks keep the row and sums they were made
        // for.
        e.field = [this, c](const QString& table, const QString& name, bool* known) {
            return field(c, table, name, known);
        };
        e.formula = [this, c](const QString& name, bool* known) -> QVariant {
            auto it = formulas_.find(name.toLower());
            *known = it != formulas_.end() && it->second;
            if (!*known) return {};
            // Formulas naming each other nest Evaluate calls; past 32 levels the formula gives
            // null and the run records an error.
            if (++depth_formulas_ > 32) {
                --depth_formulas_;
                setError(QStringLiteral("formulas que se nombran a si mismas"));
                return {};
            }
            QString err;
            QVariant v = Evaluate(*it->second, evalContext(c), &err);
            --depth_formulas_;
            if (!err.isEmpty()) setError(QStringLiteral("{@%1}: %2").arg(name, err));
            return v;
        };
        return e;
    }

    void setError(const QString& m)
    {
        // Only the first error is kept; the rest of the layout goes on, and run or runStrip then
        // fails with it.
        if (error_.isEmpty()) error_ = m;
    }

    // The item's text with its fields filled in. The values are inserted as they are and never
    // read again, so braces or quotes inside them stay data.
    QString fill(const ItemDef& item, const Ctx& c, bool* numeric, double* number)
    {
        const QString& s = item.content;
        QString out;
        int fields = 0;
        bool lastNumeric = false;
        double lastNumber = 0;
        QString lastText;
        for (int i = 0; i < s.size();) {
            // "{{" and "}}" give literal braces. An opening brace with no closing one copies the
            // rest of the text as it stands.
            if (s[i] == u'{' && i + 1 < s.size() && s[i + 1] == u'{') {
                out += u'{';
                i += 2;
                continue;
            }
            if (s[i] == u'}' && i + 1 < s.size() && s[i + 1] == u'}') {
                out += u'}';
                i += 2;
                continue;
            }
            if (s[i] != u'{') {
                out += s[i++];
                continue;
            }
            const int close = int(s.indexOf(u'}', i));
            if (close < 0) {
                out += s.mid(i);
                break;
            }
            const QString inner = s.mid(i + 1, close - i - 1).trimmed();
            i = close + 1;
            ++fields;
            lastNumeric = false;
            const QString word = inner.toLower();
            if (word == u"pagina") {
                // The number of pages so far, which is the current page's number, since startPage
                // creates a page before anything is placed on it.
                out += QString::number(doc_.pages.size());
                continue;
            }
            if (word == u"paginas") {
                out += kTotalPages;
                continue;
            }
            if (word == u"fechahoy") {
                out += QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
                continue;
            }
            QVariant v;
            // Suma(...) reads the running sums of the context (the group's in a group footer, the
            // report's elsewhere); with no sums it gives 0.
            if (word.startsWith(QLatin1String("suma(")) && word.endsWith(u')')) {
                const QString ref = inner.mid(5, inner.size() - 6).trimmed();
                const int col = sumIndex(ref);
                if (col < 0) {
                    setError(QStringLiteral("Suma de un campo desconocido: %1").arg(ref));
                    continue;
                }
                v = c.sums ? (*c.sums)[std::size_t(col)].toDouble() : 0.0;
                // With the automatic format a sum is shown as an amount and kept numeric.
                if (item.format == ItemDef::Format::Auto) {
                    lastText = FormatValue(v, ItemDef::Format::Amount);
                    out += lastText;
                    lastNumeric = true;
                    lastNumber = v.toDouble();
                    continue;
                }
            } else {
                // Each distinct field text is parsed once and reused for every row.
                auto parsed = parsed_.find(inner);
                if (parsed == parsed_.end()) {
                    FormulaResult r = ParseFormula(u'{' + inner + u'}');
                    if (!r.ok() || !r.expr) {
                        setError(QStringLiteral("{%1}: %2").arg(inner, r.error));
                        continue;
                    }
                    parsed = parsed_.insert(inner, r.expr);
                }
                QString err;
                v = Evaluate(**parsed, evalContext(c), &err);
                if (!err.isEmpty()) {
                    setError(err);
                    continue;
                }
            }
            lastText = FormatValue(v, item.format);
            if (vb::IsNumberType(v)) {
                lastNumeric = true;
                lastNumber = v.toDouble();
            }
            out += lastText;
        }
        // A text that is exactly one number stays a number in a workbook.
        *numeric = fields == 1 && lastNumeric && out.trimmed() == lastText.trimmed();
        *number = lastNumber;
        return out;
    }

    QFont fontOf(const ItemDef& item) const
    {
        QFont f(item.font.isEmpty() ? t_.font : item.font);
        f.setPointSizeF(item.size > 0 ? item.size : t_.size);
        f.setBold(item.bold);
        f.setItalic(item.italic);
        f.setHintingPreference(QFont::PreferNoHinting);
        return f;
    }

    double textHeight(const ItemDef& item, const QString& text)
    {
        // The width in millimetres becomes pixels at 300 dpi (about 11.81 per mm), the text is
        // measured wrapped, and the height is converted back. Example: 50 mm is about 590.6 px.
        const QFontMetricsF fm(fontOf(item), &metricsImage_);
        const double px = kDpi / 25.4;
        const QRectF r = fm.boundingRect(QRectF(0, 0, item.rect.width() * px, 1e6),
                                         int(Qt::TextWordWrap) | item.align, text);
        return r.height() / px;
    }

    int imageOf(const ItemDef& item, const Ctx& c)
    {
        if (!item.imageField) {
            QString path = item.content;
            // A fixed picture path that is relative is read from the template's folder.
            if (QFileInfo(path).isRelative()) path = t_.folder + u'/' + item.content;
            return pictures_.file(path);
        }
        QString err;
        const QVariant v = Evaluate(*item.imageField, evalContext(c), &err);
        if (!err.isEmpty()) {
            setError(err);
            return -1;
        }
        // A null field leaves no picture, and prepare then drops the element.
        return v.isNull() ? -1 : pictures_.blob(v.toByteArray());
    }

    // ---- subreports ----

    bool wanted(const QString& name) const
    {
        // Only the subreports the request names print; the others are skipped silently.
        for (const QString& s : request_.subreports)
            if (SameName(s, name)) return true;
        return false;
    }

    void subreport(const ItemDef& item, const Ctx& c, Filled& f)
    {
        if (!wanted(item.content)) return;
        if (depth_ >= kMaxSubreportDepth) {
            setError(QStringLiteral("subreportes anidados en demasiados niveles"));
            return;
        }
        // Subreport templates are cached by lower-case name, so a subreport repeated for each row
        // is read once per run.
        auto cached = subTemplates_.find(item.content.toLower());
        if (cached == subTemplates_.end()) {
            Template sub;
            QString why;
            if (!request_.loadSubreport || !request_.loadSubreport(item.content, &sub, &why)) {
                setError(QStringLiteral("subreporte %1: %2").arg(item.content, why));
                return;
            }
            cached = subTemplates_.emplace(item.content.toLower(), std::move(sub)).first;
        }
        // The nested layout shares the database, the request and the pictures, so its pictures go
        // into the same document and its indexes stay valid.
        Layout inner(cached->second, db_, request_, pictures_, depth_ + 1);
        inner.selection_ = item.link;
        // The holding row's context is captured by value, so fields the subreport does not have
        // are read from that row.
        inner.outer = [this, c](const QString& table, const QString& name, QVariant* value) {
            bool known = false;
            *value = field(c, table, name, &known);
            return known;
        };
        Sub s;
        s.offset = item.rect.topLeft();
        QString why;
        if (!inner.runStrip(&s.strip, &why)) {
            setError(QStringLiteral("subreporte %1: %2").arg(item.content, why));
            return;
        }
        // A subreport with no row to show prints nothing, not even its headings.
        if (inner.shownRows_ > 0) f.subs.push_back(std::move(s));
    }

    // ---- bands ----

    Filled prepare(const BandDef& band, const Ctx& c)
    {
        Filled f;
        // The band keeps its designed height unless an item that grows needs more.
        f.height = band.height;
        for (const ItemDef& item : band.items) {
            if (item.kind == ItemDef::Kind::Subreport) {
                subreport(item, c, f);
                continue;
            }
            Element e;
            e.type = item.type;
            e.rect = item.rect;
            e.font = item.font.isEmpty() ? t_.font : item.font;
            e.size = item.size > 0 ? item.size : t_.size;
            e.bold = item.bold;
            e.italic = item.italic;
            e.align = item.align;
            e.color = item.color;
            e.fill = item.fill;
            e.pen = item.pen;
            if (item.type == Element::Type::Image) {
                e.image = imageOf(item, c);
                if (e.image < 0) continue;  // a missing picture leaves its place empty
            } else if (item.type == Element::Type::Text) {
                e.text = fill(item, c, &e.numeric, &e.number);
                // RTF is converted after the fields are filled, so inserted values pass through
                // the conversion too.
                if (item.rtf) e.text = RtfToText(e.text);
                if (item.grows) {
                    e.wrap = true;
                    const double h = std::max(item.rect.height(), textHeight(item, e.text));
                    e.rect.setHeight(h);
                    // The band grows to the grown item's bottom, measured from the band's top.
                    f.height = std::max(f.height, item.rect.y() + h);
                }
            }
            f.elements.push_back(e);
        }
        return f;
    }

    void put(const std::vector<Element>& elements, double dx, double y)
    {
        Page& p = doc_.pages.back();
        for (Element e : elements) {
            // Elements move by the left margin plus any subreport offset; y is the band's absolute
            // top on the page.
            e.rect.translate(t_.margins.left() + dx, y);
            p.elements.push_back(e);
        }
    }

    double contentBottom() const
    {
        // The last y a band may reach: paper height less the bottom margin and, when present, the
        // page footer.
        return t_.paper.height() - t_.margins.bottom() - (t_.pageFooter.present ? t_.pageFooter.height : 0);
    }

    void startPage(const Ctx& c, bool repeatGroupHeader)
    {
        doc_.pages.emplace_back();
        y_ = t_.margins.top();
        if (t_.pageHeader.present) {
            const Filled f = prepare(t_.pageHeader, c);
            put(f.elements, 0, y_);
            y_ += f.height;
        }
        // Only the headers of open levels that repeat are drawn again, each filled from the first
        // row of its open group.
        for (int l = 0; repeatGroupHeader && l < open_; ++l) {
            const BandDef& header = levels_[std::size_t(l)].def->header;
            if (!header.present || !header.repeat) continue;
            const Filled f = prepare(header, levels_[std::size_t(l)].start);
            put(f.elements, 0, y_);
            y_ += f.height;
        }
        // The body's top is remembered so a band already at the top never forces another page,
        // even if it is taller than the page.
        bodyTop_ = y_;
    }

    void finishPage(const Ctx& c)
    {
        if (!t_.pageFooter.present) return;
        const Filled f = prepare(t_.pageFooter, c);
        put(f.elements, 0, t_.paper.height() - t_.margins.bottom() - t_.pageFooter.height);
    }

    void newPage(const Ctx& c, bool inGroup)
    {
        finishPage(c);
        startPage(c, inGroup);
    }

    // Puts a filled band on the page, and the subreports it holds after it, starting a new page
    // where one does not fit.
    void placeFilled(const Filled& f, double dx, const Ctx& c, bool inGroup, bool atBottom)
    {
        // A 0.01 mm tolerance absorbs rounding. Example: y 270 and a 15 mm band with the body
        // ending at 277 start a new page, unless y is still at the body's top.
        const bool overflows = y_ + f.height > contentBottom() + 0.01 && y_ > bodyTop_ + 0.01;
        if (overflows) newPage(c, inGroup);
        // A band marked to sit at the bottom is pushed down to end on the content bottom.
        if (atBottom) y_ = std::max(y_, contentBottom() - f.height);
        const double top = y_;
        const std::size_t page = doc_.pages.size();
        put(f.elements, dx, top);
        y_ = top + f.height;
        bool first = true;
        for (const Sub& s : f.subs) {
            // While still on the band's page, the first subreport starts at its offset in the band
            // and later ones never above where the earlier ones ended. After a page break they
            // continue from the current y.
            if (doc_.pages.size() == page) y_ = first ? top + s.offset.y() : std::max(y_, top + s.offset.y());
            first = false;
            for (const Filled& g : s.strip) placeFilled(g, dx + s.offset.x(), c, inGroup, false);
        }
        // The band's own height is still taken up when its subreports were shorter than it.
        if (doc_.pages.size() == page) y_ = std::max(y_, top + f.height);
    }

    void place(const BandDef& band, const Ctx& c, bool inGroup, const std::vector<Element>& under = {})
    {
        if (!band.present) return;
        Filled f = prepare(band, c);
        // The shading is inserted first so that it is drawn under the band's own elements.
        if (!under.empty()) f.elements.insert(f.elements.begin(), under.begin(), under.end());
        // A subreport only collects its bands; the holding layout places them.
        if (strip_)
            strip_->push_back(std::move(f));
        else
            placeFilled(f, 0, c, inGroup, band.atBottom);
    }

    // The detail bands of a row: those of its kind, else the plain [Detalle].
    std::vector<const BandDef*> detailsOf(const std::vector<QVariant>& row) const
    {
        std::vector<const BandDef*> bands;
        if (kindColumn_ >= 0) {
            // Kinds match without regard to case, and a row may print several kind bands; the
            // plain detail is used only when none matches.
            const QString kind = row[std::size_t(kindColumn_)].toString().trimmed();
            for (const KindBand& k : t_.kindDetails)
                if (k.kind.compare(kind, Qt::CaseInsensitive) == 0) bands.push_back(&k.band);
        }
        if (bands.empty() && t_.detail.present) bands.push_back(&t_.detail);
        return bands;
    }

    bool holds(const BandDef& band, const Ctx& rc)
    {
        // A band without a condition always holds; an evaluation error is recorded and the value
        // is used as it is.
        if (!band.condition) return true;
        QString err;
        const bool ok = IsTrue(Evaluate(*band.condition, evalContext(rc), &err));
        if (!err.isEmpty()) setError(QStringLiteral("[Detalle] Condicion: ") + err);
        return ok;
    }

    // Adds the row's values to the report's sums and to those of every open group.
    void count(const std::vector<QVariant>& row, const Ctx& rc,
               const std::vector<std::vector<vb::Currency>*>& sums)
    {
        for (int k : sumColumns_) {
            const QVariant& v = row[std::size_t(k)];
            bool ok = false;
            const double d = v.toDouble(&ok);
            // Query columns add only values of a number type, kept as Currency so money sums stay
            // exact.
            if (ok && vb::IsNumberType(v))
                for (auto* s : sums) (*s)[std::size_t(k)] += vb::Currency::fromDouble(d);
        }
        for (std::size_t k = 0; k < sumFormulas_.size(); ++k) {
            QString err;
            const QVariant v = Evaluate(*formulas_[sumFormulas_[k]], evalContext(rc), &err);
            if (!err.isEmpty()) setError(QStringLiteral("Suma({@%1}): %2").arg(sumFormulas_[k], err));
            const std::size_t at = std::size_t(query_.columnCount()) + k;
            bool ok = false;
            const double d = v.toDouble(&ok);
            // A formula sum skips null results and results that do not convert to a number.
            if (!ok || v.isNull()) continue;
            for (auto* s : sums) (*s)[at] += vb::Currency::fromDouble(d);
        }
    }

    // The outermost level whose group changes between two rows; the number of levels when none.
    int firstChange(const std::vector<QVariant>* a, const std::vector<QVariant>& b) const
    {
        // With no previous row every level changes, so the first row opens all groups.
        for (std::size_t l = 0; l < levels_.size(); ++l)
            if (!a || CompareGroupValues((*a)[std::size_t(levels_[l].column)],
                                         b[std::size_t(levels_[l].column)]) != 0)
                return int(l);
        return int(levels_.size());
    }

    void build()
    {
        auto& rows = query_.rows();
        // Sums are indexed by the query's columns, followed by one slot for each summed formula.
        const std::size_t ncol = std::size_t(query_.columnCount()) + sumFormulas_.size();
        std::vector<vb::Currency> reportSums(ncol);
        std::vector<std::vector<vb::Currency>> groupSums(levels_.size(), std::vector<vb::Currency>(ncol));
        // The report header and the first page header are filled from the first row.
        const std::vector<QVariant>* first = rows.empty() ? nullptr : &rows.front();
        Ctx c{first, &reportSums};
        open_ = 0;
        if (!strip_) startPage(c, false);
        place(t_.reportHeader, c, false);
        const int levels = int(levels_.size());
        std::vector<std::vector<vb::Currency>*> allSums{&reportSums};
        for (auto& g : groupSums) allSums.push_back(&g);
        shownRows_ = 0;
        for (std::size_t i = 0; i < rows.size() && error_.isEmpty(); ++i) {
            const auto& row = rows[i];
            // The groups that start here, outermost first; those outside them stay open.
            for (int l = firstChange(i == 0 ? nullptr : &rows[i - 1], row); l < levels; ++l) {
                auto& sums = groupSums[std::size_t(l)];
                std::fill(sums.begin(), sums.end(), vb::Currency());
                levels_[std::size_t(l)].start = Ctx{&row, &sums};
                // open_ is set before each header is placed, so a page break inside it repeats
                // only the headers of the levels outside it.
                open_ = l;
                place(levels_[std::size_t(l)].def->header, levels_[std::size_t(l)].start, true);
            }
            open_ = levels;
            Ctx rc{&row, &reportSums};
            bool counted = false;
            for (const BandDef* band : detailsOf(row)) {
                if (!holds(*band, rc)) continue;
                // A row is counted once even when several of its detail bands hold. A row no band
                // holds is neither summed nor counted as shown.
                if (!counted) {
                    count(row, rc, allSums);
                    counted = true;
                }
                std::vector<Element> under;
                // Shading falls on odd counts of shown rows, that is on the second, fourth and so
                // on.
                if (band->zebra.isValid() && (shownRows_ % 2) == 1) {
                    Element shade;
                    shade.type = Element::Type::Box;
                    shade.fill = band->zebra;
                    shade.pen = 0;
                    shade.rect =
                        QRectF(0, 0, t_.paper.width() - t_.margins.left() - t_.margins.right(), band->height);
                    under.push_back(shade);
                }
                place(*band, rc, true, under);
            }
            if (counted) ++shownRows_;
            // The groups that end here, innermost first.
            const bool last = i + 1 == rows.size();
            // The last row closes every level; otherwise the levels from the first change onwards
            // close.
            const int closes = last ? 0 : firstChange(&row, rows[i + 1]);
            bool pageBreak = false;
            for (int l = levels - 1; l >= closes; --l) {
                open_ = l;
                const BandDef& footer = levels_[std::size_t(l)].def->footer;
                // Each footer sees its own group's sums and the last row of its group.
                place(footer, Ctx{&row, &groupSums[std::size_t(l)]}, true);
                pageBreak = pageBreak || (footer.present && footer.newPage);
            }
            // A footer asking for a new page breaks only in the main report and never after the
            // last row. Levels outside the closed ones stay open, so their repeating headers print
            // on the new page, which is filled from the next row.
            if (!strip_ && pageBreak && !last) {
                open_ = closes;
                finishPage(rc);
                startPage(Ctx{&rows[i + 1], &reportSums}, true);
            }
        }
        open_ = 0;
        const std::vector<QVariant>* lastRow = rows.empty() ? nullptr : &rows.back();
        // The report footer and the last page footer are filled from the last row and the report's
        // sums.
        Ctx end{lastRow, &reportSums};
        place(t_.reportFooter, end, false);
        if (!strip_) finishPage(end);
    }

    const Template& t_;
    QSqlDatabase& db_;
    const RenderRequest& request_;
    Pictures& pictures_;
    Document& doc_;
    const int depth_;
    QImage metricsImage_;
    ReportQuery query_;
    ExprPtr selection_;                     // a subreport's link
    std::vector<Filled>* strip_ = nullptr;  // a subreport collects its bands here
    std::map<QString, ExprPtr> formulas_;
    std::map<QString, Lookup> lookups_;
    std::map<QString, Template> subTemplates_;
    QHash<QString, QVariant> config_;
    QHash<QString, ExprPtr> parsed_;
    std::set<int> sumColumns_;
    std::vector<QString> sumFormulas_;  // lower-case names of the formulas added up
    std::vector<Level> levels_;         // the levels of groups that print, outermost first
    int open_ = 0;                      // how many of them have a group open (their headers repeat)
    int shownRows_ = 0;                 // rows a detail band printed
    int kindColumn_ = -1;
    double y_ = 0;
    double bodyTop_ = 0;
    int depth_formulas_ = 0;
    QString error_;
};

}  // namespace

bool RenderReport(const Template& t, QSqlDatabase& db, const RenderRequest& request, Document* out,
                  QString* error)
{
    // A closed database fails before any layout work.
    if (!db.isOpen()) {
        if (error) *error = QStringLiteral("no hay una conexion abierta con la base de datos");
        return false;
    }
    Document doc;
    Pictures pictures;
    // Pictures point at the local document, so subreports add their pictures to it; `out` is
    // assigned only when the whole layout succeeds.
    pictures.doc = &doc;
    Layout layout(t, db, request, pictures, 0);
    if (!layout.run(error)) return false;
    *out = std::move(doc);
    return true;
}

}  // namespace report
