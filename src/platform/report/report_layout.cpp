#include "platform/report/report_layout.h"

#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "platform/runtime/currency.h"
#include "platform/runtime/program_locale.h"
#include "platform/runtime/vb_runtime.h"

namespace report {

namespace {

constexpr double kDpi = 300.0;
const QChar kTotalPages(0xE000);  // stands for the page count until the last page is known

// Names of the tables and columns of one database, read once: the checks run for every letter.
struct Catalogue {
    std::map<QString, QString> tables;                      // lower -> as stored
    std::map<QString, std::map<QString, QString>> columns;  // lower table -> lower col -> col
};

Catalogue& CatalogueOf(QSqlDatabase& db)
{
    static QHash<QString, Catalogue> cache;
    const QString key = db.connectionName() + u'\n' + db.databaseName();
    auto it = cache.find(key);
    if (it == cache.end()) {
        Catalogue c;
        for (const QString& name : db.tables(QSql::AllTables)) c.tables[name.toLower()] = name;
        it = cache.insert(key, c);
    }
    return *it;
}

// The table's name as the database has it and its columns; false when there is no such table.
bool TableColumns(QSqlDatabase& db, const QString& table, QString* actual, std::map<QString, QString>* cols)
{
    Catalogue& c = CatalogueOf(db);
    auto t = c.tables.find(table.trimmed().toLower());
    if (t == c.tables.end()) {
        // A table made after the first look: read the list again once.
        c.tables.clear();
        for (const QString& name : db.tables(QSql::AllTables)) c.tables[name.toLower()] = name;
        t = c.tables.find(table.trimmed().toLower());
        if (t == c.tables.end()) return false;
    }
    *actual = t->second;
    auto& known = c.columns[t->first];
    if (known.empty()) {
        const QSqlRecord rec = db.record(t->second);
        for (int i = 0; i < rec.count(); ++i) known[rec.fieldName(i).toLower()] = rec.fieldName(i);
    }
    *cols = known;
    return !known.empty();
}

QString Quote(const QString& name)
{
    return u'[' + name + u']';
}

QDate IsoDate(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    if (v.typeId() != QMetaType::QString) return {};
    static const QRegularExpression rx(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})([ T]\\d{2}:\\d{2}(:\\d{2}(\\.\\d+)?)?)?$"));
    const auto m = rx.match(v.toString().trimmed());
    if (!m.hasMatch()) return {};
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

QString FormatValue(const QVariant& v, ItemDef::Format format)
{
    if (v.isNull() || !v.isValid()) return {};
    const QLocale locale = platform::ProgramLocale();
    switch (format) {
        case ItemDef::Format::Plain:
            return v.toString();
        case ItemDef::Format::Amount: {
            bool ok = false;
            const double d = v.toDouble(&ok);
            return ok ? locale.toString(d, 'f', 2) : v.toString();
        }
        case ItemDef::Format::Date: {
            const QDate d = IsoDate(v);
            return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : v.toString();
        }
        case ItemDef::Format::Auto:
            break;
    }
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return locale.toString(v.toDouble(), 'f', 2);
    if (const QDate d = IsoDate(v); d.isValid()) return d.toString(QStringLiteral("dd/MM/yyyy"));
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("Si") : QStringLiteral("No");
    return v.toString();
}

class Layout {
public:
    Layout(const Template& t, QSqlDatabase& db) : t_(t), db_(db), metricsImage_(1, 1, QImage::Format_RGB32)
    {
        metricsImage_.setDotsPerMeterX(int(kDpi / 0.0254));
        metricsImage_.setDotsPerMeterY(int(kDpi / 0.0254));
    }

    bool run(const RenderRequest& request, Document* out, QString* error)
    {
        if (!TableColumns(db_, t_.source, &source_, &columns_))
            return fail(error, QStringLiteral("no existe la tabla o vista %1").arg(t_.source));
        formulas_ = t_.formulas;
        for (const QString& text : request.formulas) {
            if (text.trimmed().isEmpty()) continue;
            FormulaAssignment a = ParseAssignment(text);
            if (!a.error.isEmpty()) return fail(error, a.error);
            formulas_[a.name.toLower()] = a.expr;
        }
        FormulaResult sel = ParseFormula(request.selection);
        if (!sel.ok()) return fail(error, QStringLiteral("formula de seleccion: ") + sel.error);
        SqlContext sc;
        sc.table = source_;
        sc.columns = columns_;
        sc.formulas = formulas_;
        sc.sqliteDates = db_.driverName() == u"QSQLITE";
        SqlFilter filter = ToSql(sel.expr, sc);
        if (!filter.ok()) return fail(error, QStringLiteral("formula de seleccion: ") + filter.error);

        QString sql = QStringLiteral("SELECT * FROM ") + Quote(source_);
        if (!filter.where.isEmpty()) sql += QStringLiteral(" WHERE ") + filter.where;
        QStringList order;
        for (const QString& f : t_.order) {
            auto it = columns_.find(f.toLower());
            if (it == columns_.end())
                return fail(error, QStringLiteral("Orden: %1 no tiene el campo %2").arg(source_, f));
            order << Quote(it->second);
        }
        if (!t_.group.isEmpty()) {
            auto it = columns_.find(t_.group.toLower());
            if (it == columns_.end())
                return fail(error, QStringLiteral("Grupo: %1 no tiene el campo %2").arg(source_, t_.group));
            groupColumn_ = -2;  // resolved from the result's record
            order.prepend(Quote(it->second));
        }
        if (!order.isEmpty()) sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
        QSqlQuery q(db_);
        q.setForwardOnly(true);
        if (!q.prepare(sql)) return fail(error, q.lastError().text());
        for (const QVariant& v : filter.values) q.addBindValue(v);
        if (!q.exec()) return fail(error, q.lastError().text());
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i) index_[rec.fieldName(i).toLower()] = i;
        if (groupColumn_ == -2) groupColumn_ = index_.value(t_.group.toLower(), -1);
        while (q.next()) {
            std::vector<QVariant> row(std::size_t(rec.count()));
            for (int i = 0; i < rec.count(); ++i) row[std::size_t(i)] = q.value(i);
            rows_.push_back(std::move(row));
        }
        for (const LookupDef& l : t_.lookups) {
            Lookup lk;
            lk.def = &l;
            std::map<QString, QString> cols;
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

        preloadConfiguration();
        doc_.title = t_.title;
        doc_.paper = t_.paper;
        build();
        if (!error_.isEmpty()) return fail(error, error_);
        const QString pages = QString::number(doc_.pages.size());
        for (Page& p : doc_.pages)
            for (Element& e : p.elements) e.text.replace(kTotalPages, pages);
        *out = std::move(doc_);
        return true;
    }

private:
    struct Lookup {
        const LookupDef* def = nullptr;
        QString table;
        QString key;
        QHash<QString, QSqlRecord> rows;
    };
    struct Ctx {
        const std::vector<QVariant>* row = nullptr;
        const std::vector<Currency>* sums = nullptr;  // sums of the printed rows, exact as money
    };

    static bool fail(QString* error, const QString& m)
    {
        if (error) *error = m;
        return false;
    }

    // ---- values ----

    QVariant field(const Ctx& c, const QString& table, const QString& name, bool* known)
    {
        *known = false;
        if (table.compare(source_, Qt::CaseInsensitive) == 0 ||
            table.compare(t_.source, Qt::CaseInsensitive) == 0) {
            auto it = index_.find(name.toLower());
            if (it == index_.end()) return {};
            *known = true;
            if (!c.row) return QVariant(QMetaType(QMetaType::QString));
            return (*c.row)[std::size_t(*it)];
        }
        if (table.compare(QLatin1String("Configuracion"), Qt::CaseInsensitive) == 0) {
            *known = true;
            return configuration(name);
        }
        auto lk = lookups_.find(table.toLower());
        if (lk == lookups_.end()) return {};
        const QSqlRecord rec = lookupRow(lk->second, c);
        const int i = rec.indexOf(name);
        if (i < 0 && !rec.isEmpty()) return {};
        *known = true;
        return i < 0 ? QVariant() : rec.value(i);
    }

    QSqlRecord lookupRow(Lookup& lk, const Ctx& c)
    {
        QString err;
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
                rec.clearValues();
            }
        }
        lk.rows.insert(k, rec);
        return rec;
    }

    // The configuration values the bands name, read in one statement rather than one per field.
    void preloadConfiguration()
    {
        static const QRegularExpression rx(QStringLiteral("\\{\\s*Configuracion\\.([A-Za-z0-9_]+)\\s*\\}"),
                                           QRegularExpression::CaseInsensitiveOption);
        QStringList keys;
        for (const BandDef* band : {&t_.pageHeader, &t_.reportHeader, &t_.groupHeader, &t_.detail,
                                    &t_.groupFooter, &t_.reportFooter, &t_.pageFooter})
            for (const ItemDef& item : band->items)
                for (auto it = rx.globalMatch(item.content); it.hasNext();) {
                    const QString key = it.next().captured(1).toLower();
                    if (!keys.contains(key)) keys << key;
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
        for (const QString& k : keys) config_.insert(k, QString());
        while (q.next())
            config_.insert(q.value(0).toString().trimmed().toLower(), q.value(1).toString().trimmed());
    }

    QVariant configuration(const QString& key)
    {
        auto it = config_.find(key.toLower());
        if (it != config_.end()) return *it;
        QSqlQuery q(db_);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = ? AND GRUPO = 'DATOS'"));
        q.addBindValue(key);
        QVariant v = QString();
        if (q.exec() && q.next()) v = q.value(0).toString().trimmed();
        config_.insert(key.toLower(), v);
        return v;
    }

    EvalContext evalContext(const Ctx& c)
    {
        EvalContext e;
        e.field = [this, c](const QString& table, const QString& name, bool* known) {
            return field(c, table, name, known);
        };
        e.formula = [this, c](const QString& name, bool* known) -> QVariant {
            auto it = formulas_.find(name.toLower());
            *known = it != formulas_.end() && it->second;
            if (!*known) return {};
            if (++depth_ > 32) {
                --depth_;
                setError(QStringLiteral("formulas que se nombran a si mismas"));
                return {};
            }
            QString err;
            QVariant v = Evaluate(*it->second, evalContext(c), &err);
            --depth_;
            if (!err.isEmpty()) setError(QStringLiteral("{@%1}: %2").arg(name, err));
            return v;
        };
        return e;
    }

    void setError(const QString& m)
    {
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
            if (word.startsWith(QLatin1String("suma(")) && word.endsWith(u')')) {
                const QString ref = inner.mid(5, inner.size() - 6).trimmed();
                const int dot = int(ref.indexOf(u'.'));
                auto it = index_.find(ref.mid(dot + 1).toLower());
                if (dot <= 0 || it == index_.end() ||
                    ref.left(dot).compare(source_, Qt::CaseInsensitive) != 0) {
                    setError(QStringLiteral("Suma de un campo desconocido: %1").arg(ref));
                    continue;
                }
                v = c.sums ? (*c.sums)[std::size_t(*it)].toDouble() : 0.0;
                if (item.format == ItemDef::Format::Auto) {
                    lastText = FormatValue(v, ItemDef::Format::Amount);
                    out += lastText;
                    lastNumeric = true;
                    lastNumber = v.toDouble();
                    continue;
                }
            } else {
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
        const QFontMetricsF fm(fontOf(item), &metricsImage_);
        const double px = kDpi / 25.4;
        const QRectF r = fm.boundingRect(QRectF(0, 0, item.rect.width() * px, 1e6),
                                         int(Qt::TextWordWrap) | item.align, text);
        return r.height() / px;
    }

    int imageIndex(const QString& file)
    {
        auto it = images_.find(file);
        if (it != images_.end()) return *it;
        int index = -1;
        QString path = file;
        if (QFileInfo(path).isRelative()) path = t_.folder + u'/' + file;
        QImage img(path);
        if (!img.isNull()) {
            QByteArray png;
            QBuffer buf(&png);
            buf.open(QIODevice::WriteOnly);
            img.save(&buf, "PNG");
            doc_.images.push_back(png);
            index = int(doc_.images.size()) - 1;
        }
        images_.insert(file, index);
        return index;
    }

    // ---- bands ----

    struct Filled {
        std::vector<Element> elements;
        double height = 0;
    };

    Filled prepare(const BandDef& band, const Ctx& c)
    {
        Filled f;
        f.height = band.height;
        for (const ItemDef& item : band.items) {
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
                e.image = imageIndex(item.content);
                if (e.image < 0) continue;  // a missing logo leaves its place empty
            } else if (item.type == Element::Type::Text) {
                e.text = fill(item, c, &e.numeric, &e.number);
                if (item.grows) {
                    e.wrap = true;
                    const double h = std::max(item.rect.height(), textHeight(item, e.text));
                    e.rect.setHeight(h);
                    f.height = std::max(f.height, item.rect.y() + h);
                }
            }
            f.elements.push_back(e);
        }
        return f;
    }

    void put(const Filled& f, double y)
    {
        Page& p = doc_.pages.back();
        for (Element e : f.elements) {
            e.rect.translate(t_.margins.left(), y);
            p.elements.push_back(e);
        }
    }

    double contentBottom() const
    {
        return t_.paper.height() - t_.margins.bottom() - (t_.pageFooter.present ? t_.pageFooter.height : 0);
    }

    void startPage(const Ctx& c, bool repeatGroupHeader)
    {
        doc_.pages.emplace_back();
        y_ = t_.margins.top();
        if (t_.pageHeader.present) {
            const Filled f = prepare(t_.pageHeader, c);
            put(f, y_);
            y_ += f.height;
        }
        if (repeatGroupHeader && t_.groupHeader.present && t_.groupHeader.repeat) {
            const Filled f = prepare(t_.groupHeader, groupStart_);
            put(f, y_);
            y_ += f.height;
        }
        bodyTop_ = y_;
    }

    void finishPage(const Ctx& c)
    {
        if (!t_.pageFooter.present) return;
        const Filled f = prepare(t_.pageFooter, c);
        put(f, t_.paper.height() - t_.margins.bottom() - t_.pageFooter.height);
    }

    void place(const BandDef& band, const Ctx& c, bool inGroup, const std::vector<Element>& under = {})
    {
        if (!band.present) return;
        Filled f = prepare(band, c);
        if (y_ + f.height > contentBottom() + 0.01 && y_ > bodyTop_ + 0.01) {
            finishPage(c);
            startPage(c, inGroup);
        }
        if (!under.empty()) f.elements.insert(f.elements.begin(), under.begin(), under.end());
        put(f, y_);
        y_ += f.height;
    }

    void build()
    {
        const std::size_t ncol = index_.size();
        std::vector<Currency> reportSums(ncol), groupSums(ncol);
        const std::vector<QVariant>* first = rows_.empty() ? nullptr : &rows_.front();
        Ctx c{first, &reportSums};
        startPage(c, false);
        place(t_.reportHeader, c, false);
        const bool grouped = groupColumn_ >= 0 && (t_.groupHeader.present || t_.groupFooter.present);
        int shown = 0;
        for (std::size_t i = 0; i < rows_.size() && error_.isEmpty(); ++i) {
            const auto& row = rows_[i];
            const bool opens = grouped && (i == 0 || CompareKey(rows_[i - 1], row) != 0);
            if (opens) {
                std::fill(groupSums.begin(), groupSums.end(), Currency());
                groupStart_ = Ctx{&row, &groupSums};
                place(t_.groupHeader, groupStart_, false);
            }
            Ctx rc{&row, &reportSums};
            bool print = true;
            if (t_.detail.condition) {
                QString err;
                print = IsTrue(Evaluate(*t_.detail.condition, evalContext(rc), &err));
                if (!err.isEmpty()) setError(QStringLiteral("[Detalle] Condicion: ") + err);
            }
            if (print) {
                for (std::size_t k = 0; k < ncol; ++k) {
                    bool ok = false;
                    const double d = row[k].toDouble(&ok);
                    if (ok && vb::IsNumberType(row[k])) {
                        reportSums[k] += Currency::fromDouble(d);
                        groupSums[k] += Currency::fromDouble(d);
                    }
                }
                std::vector<Element> under;
                if (t_.detail.zebra.isValid() && (shown % 2) == 1) {
                    Element band;
                    band.type = Element::Type::Box;
                    band.fill = t_.detail.zebra;
                    band.pen = 0;
                    band.rect = QRectF(0, 0, t_.paper.width() - t_.margins.left() - t_.margins.right(),
                                       t_.detail.height);
                    under.push_back(band);
                }
                place(t_.detail, rc, grouped, under);
                ++shown;
            }
            const bool closes = grouped && (i + 1 == rows_.size() || CompareKey(row, rows_[i + 1]) != 0);
            if (closes) {
                place(t_.groupFooter, Ctx{&row, &groupSums}, false);
                if (t_.groupFooter.newPage && i + 1 < rows_.size()) {
                    finishPage(rc);
                    startPage(Ctx{&rows_[i + 1], &reportSums}, false);
                }
            }
        }
        const std::vector<QVariant>* last = rows_.empty() ? nullptr : &rows_.back();
        Ctx end{last, &reportSums};
        place(t_.reportFooter, end, false);
        finishPage(end);
    }

    int CompareKey(const std::vector<QVariant>& a, const std::vector<QVariant>& b) const
    {
        const std::size_t g = std::size_t(groupColumn_);
        return a[g].toString().trimmed().compare(b[g].toString().trimmed(), Qt::CaseInsensitive);
    }

    const Template& t_;
    QSqlDatabase& db_;
    QImage metricsImage_;
    QString source_;
    std::map<QString, QString> columns_;
    std::map<QString, ExprPtr> formulas_;
    QHash<QString, int> index_;
    std::vector<std::vector<QVariant>> rows_;
    std::map<QString, Lookup> lookups_;
    QHash<QString, QVariant> config_;
    QHash<QString, int> images_;
    QHash<QString, ExprPtr> parsed_;
    int groupColumn_ = -1;
    Ctx groupStart_;
    Document doc_;
    double y_ = 0;
    double bodyTop_ = 0;
    int depth_ = 0;
    QString error_;
};

}  // namespace

bool RenderReport(const Template& t, QSqlDatabase& db, const RenderRequest& request, Document* out,
                  QString* error)
{
    if (!db.isOpen()) {
        if (error) *error = QStringLiteral("no hay una conexion abierta con la base de datos");
        return false;
    }
    Layout layout(t, db);
    return layout.run(request, out, error);
}

}  // namespace report
