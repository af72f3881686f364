#include "platform/report/report_template.h"

#include <QPageSize>

#include "platform/runtime/text_codec.h"

namespace report {

namespace {

// Section and key names are matched without regard to case or accents, so "Página" and
// "PAGINA" are the same word to an office user.
QString Plain(QString s)
{
    s = s.normalized(QString::NormalizationForm_D);
    QString out;
    for (QChar c : s)
        if (c.category() != QChar::Mark_NonSpacing) out += c.toLower();
    return out.simplified();
}

bool Numbers(const QString& text, int count, double* out)
{
    const QStringList parts = text.split(u',');
    if (parts.size() != count) return false;
    for (int i = 0; i < count; ++i) {
        bool ok = false;
        out[i] = parts[i].trimmed().toDouble(&ok);
        if (!ok) return false;
    }
    return true;
}

bool ParseItem(const QString& key, const QString& value, ItemDef* item, QString* error)
{
    const QString k = Plain(key);
    if (k == u"texto" || k == u"campo")
        item->type = Element::Type::Text;
    else if (k == u"linea")
        item->type = Element::Type::Line;
    else if (k == u"recuadro")
        item->type = Element::Type::Box;
    else if (k == u"imagen")
        item->type = Element::Type::Image;
    else {
        *error = QStringLiteral("clave desconocida \"%1\"").arg(key);
        return false;
    }
    // position | options | content; the content may hold "|" itself.
    const int first = int(value.indexOf(u'|'));
    const QString pos = first < 0 ? value : value.left(first);
    QString options, content;
    if (first >= 0) {
        const int second = int(value.indexOf(u'|', first + 1));
        options = second < 0 ? value.mid(first + 1) : value.mid(first + 1, second - first - 1);
        content = second < 0 ? QString() : value.mid(second + 1).trimmed();
    }
    double n[4];
    if (!Numbers(pos, 4, n)) {
        *error =
            QStringLiteral("se esperaban cuatro numeros (x, y, ancho, alto) en \"%1\"").arg(pos.trimmed());
        return false;
    }
    item->rect = QRectF(n[0], n[1], n[2], n[3]);
    if (item->type == Element::Type::Line) item->rect = QRectF(QPointF(n[0], n[1]), QPointF(n[2], n[3]));
    item->content = content;
    for (const QString& raw : options.split(u',', Qt::SkipEmptyParts)) {
        const QString opt = raw.trimmed();
        if (opt.isEmpty()) continue;
        const int eq = int(opt.indexOf(u'='));
        const QString name = Plain(eq < 0 ? opt : opt.left(eq));
        const QString arg = eq < 0 ? QString() : opt.mid(eq + 1).trimmed();
        bool ok = true;
        if (name == u"negrita")
            item->bold = true;
        else if (name == u"cursiva")
            item->italic = true;
        else if (name == u"izquierda")
            item->align = Qt::AlignLeft;
        else if (name == u"centro" || name == u"centrado")
            item->align = Qt::AlignHCenter;
        else if (name == u"derecha")
            item->align = Qt::AlignRight;
        else if (name == u"crece")
            item->grows = true;
        else if (name == u"importe")
            item->format = ItemDef::Format::Amount;
        else if (name == u"fecha")
            item->format = ItemDef::Format::Date;
        else if (name == u"tal cual")
            item->format = ItemDef::Format::Plain;
        else if (name == u"tam" || name == u"tamano")
            item->size = arg.toDouble(&ok);
        else if (name == u"grosor")
            item->pen = arg.toDouble(&ok);
        else if (name == u"fuente")
            item->font = arg;
        else if (name == u"color")
            ok = (item->color = QColor(arg)).isValid();
        else if (name == u"fondo")
            ok = (item->fill = QColor(arg)).isValid();
        else {
            *error = QStringLiteral("opcion desconocida \"%1\"").arg(opt);
            return false;
        }
        if (!ok) {
            *error = QStringLiteral("valor no valido en la opcion \"%1\"").arg(opt);
            return false;
        }
    }
    if (item->type == Element::Type::Image && item->content.isEmpty()) {
        *error = QStringLiteral("falta el archivo de la imagen");
        return false;
    }
    return true;
}

bool YesNo(const QString& v)
{
    return Plain(v) == u"si" || Plain(v) == u"1" || Plain(v) == u"verdadero";
}

}  // namespace

bool ParseTemplate(const QByteArray& bytes, Template* out, QString* error)
{
    // UTF-8 as documented; a file saved by an editor in the Windows code page is read as that.
    QString text = QString::fromUtf8(bytes);
    if (text.contains(QChar::ReplacementCharacter)) text = platform::FromAnsi(bytes);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);

    Template t;
    QString section;
    QString sectionArg;
    BandDef* band = nullptr;
    LookupDef* lookup = nullptr;
    bool sawReport = false;
    const QStringList lines = text.split(u'\n');
    for (int ln = 0; ln < lines.size(); ++ln) {
        const QString line = lines[ln].trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) continue;
        auto fail = [&](const QString& m) {
            *error = QStringLiteral("linea %1: %2").arg(ln + 1).arg(m);
            return false;
        };
        if (line.startsWith(u'[')) {
            if (!line.endsWith(u']')) return fail(QStringLiteral("falta ']'"));
            const QString name = line.mid(1, line.size() - 2).trimmed();
            section = Plain(name);
            band = nullptr;
            lookup = nullptr;
            static const std::map<QString, BandDef Template::*> bands = {
                {QStringLiteral("encabezado de reporte"), &Template::reportHeader},
                {QStringLiteral("encabezado de pagina"), &Template::pageHeader},
                {QStringLiteral("encabezado de grupo"), &Template::groupHeader},
                {QStringLiteral("detalle"), &Template::detail},
                {QStringLiteral("pie de grupo"), &Template::groupFooter},
                {QStringLiteral("pie de reporte"), &Template::reportFooter},
                {QStringLiteral("pie de pagina"), &Template::pageFooter}};
            auto it = bands.find(section);
            if (it != bands.end()) {
                band = &(t.*(it->second));
                band->present = true;
            } else if (section.startsWith(QLatin1String("tabla "))) {
                t.lookups.push_back(LookupDef{});
                lookup = &t.lookups.back();
                lookup->alias = name.mid(6).trimmed();
            } else if (section == u"reporte") {
                sawReport = true;
            } else if (section != u"formulas") {
                return fail(QStringLiteral("seccion desconocida [%1]").arg(name));
            }
            sectionArg = name;
            continue;
        }
        const int eq = int(line.indexOf(u'='));
        if (eq <= 0) return fail(QStringLiteral("se esperaba Clave=valor"));
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        const QString k = Plain(key);
        if (section == u"reporte") {
            if (k == u"titulo") {
                t.title = value;
            } else if (k == u"papel") {
                const QString p = Plain(value);
                QPageSize::PageSizeId id = QPageSize::A4;
                if (p == u"carta" || p == u"letter")
                    id = QPageSize::Letter;
                else if (p == u"oficio" || p == u"legal")
                    id = QPageSize::Legal;
                else if (p != u"a4")
                    return fail(QStringLiteral("papel desconocido \"%1\"").arg(value));
                const bool landscape = t.paper.width() > t.paper.height();
                t.paper = QPageSize(id).size(QPageSize::Millimeter);
                if (landscape) t.paper.transpose();
            } else if (k == u"orientacion") {
                const bool landscape = Plain(value) == u"horizontal";
                if (landscape != (t.paper.width() > t.paper.height())) t.paper.transpose();
            } else if (k == u"margenes") {
                double m[4];
                if (!Numbers(value, 4, m)) return fail(QStringLiteral("Margenes lleva cuatro numeros"));
                t.margins = QMarginsF(m[3], m[0], m[1], m[2]);
            } else if (k == u"fuente") {
                t.font = value;
            } else if (k == u"tamano" || k == u"tam") {
                bool ok = false;
                t.size = value.toDouble(&ok);
                if (!ok || t.size <= 0) return fail(QStringLiteral("tamano no valido"));
            } else if (k == u"origen") {
                t.source = value;
            } else if (k == u"orden") {
                for (const QString& f : value.split(u',', Qt::SkipEmptyParts)) t.order << f.trimmed();
            } else if (k == u"grupo") {
                t.group = value;
            } else {
                return fail(QStringLiteral("clave desconocida \"%1\"").arg(key));
            }
        } else if (section == u"formulas") {
            FormulaAssignment a = ParseAssignment(line);
            if (!a.error.isEmpty()) return fail(a.error);
            t.formulas[a.name.toLower()] = a.expr;
        } else if (lookup) {
            if (k == u"origen") {
                lookup->table = value;
            } else if (k == u"clave") {
                lookup->key = value;
            } else if (k == u"valor") {
                FormulaResult r = ParseFormula(value);
                if (!r.ok() || !r.expr) return fail(r.ok() ? QStringLiteral("falta el valor") : r.error);
                lookup->value = r.expr;
            } else {
                return fail(QStringLiteral("clave desconocida \"%1\"").arg(key));
            }
        } else if (band) {
            if (k == u"alto") {
                bool ok = false;
                band->height = value.toDouble(&ok);
                if (!ok || band->height < 0) return fail(QStringLiteral("alto no valido"));
            } else if (k == u"condicion") {
                FormulaResult r = ParseFormula(value);
                if (!r.ok()) return fail(r.error);
                band->condition = r.expr;
            } else if (k == u"repetir") {
                band->repeat = YesNo(value);
            } else if (k == u"nueva pagina") {
                band->newPage = YesNo(value);
            } else if (k == u"cebra") {
                band->zebra = QColor(value);
                if (!band->zebra.isValid()) return fail(QStringLiteral("color no valido"));
            } else {
                ItemDef item;
                QString itemError;
                if (!ParseItem(key, value, &item, &itemError)) return fail(itemError);
                band->items.push_back(item);
            }
        } else {
            return fail(QStringLiteral("linea fuera de toda seccion"));
        }
    }
    if (!sawReport || t.source.isEmpty()) {
        *error = QStringLiteral("falta la seccion [Reporte] con su Origen");
        return false;
    }
    for (const LookupDef& l : t.lookups) {
        if (l.table.isEmpty() || l.key.isEmpty() || !l.value) {
            *error = QStringLiteral("la seccion [Tabla %1] necesita Origen, Clave y Valor").arg(l.alias);
            return false;
        }
    }
    *out = std::move(t);
    return true;
}

}  // namespace report
