/*
 * Turns the bytes of a report file into a Template. The text is decoded as UTF-8, or with the
 * Windows code page when UTF-8 fails, and must end in a [Fin] line. Reader then goes through the
 * lines, keeping the current section and a pointer to the band, lookup or join being filled, and
 * entry() hands each Key=value line to that section's handler. A Base= key is read first by a
 * nested Reader over the same Template, so this file's sections replace the base's. ParseTemplate
 * runs the whole read on a fresh Template and checks [Reporte], its Origen, and each lookup and
 * join before giving the Template to the caller.
 */
#include "platform/report/report_template.h"

#include <set>

#include <QPageSize>
#include <QRegularExpression>

#include "platform/runtime/text_codec.h"

namespace report {

namespace {

// Section and key names are matched without regard to case or accents, so "Página" and
// "PAGINA" are the same word to an office user.
QString Plain(QString s)
{
    // Form D splits an accented letter into the letter plus a non-spacing mark, which the loop
    // drops; simplified() then trims and collapses spaces, so "  Pie  de   Página " becomes "pie
    // de pagina".
    s = s.normalized(QString::NormalizationForm_D);
    QString out;
    for (QChar c : s)
        if (c.category() != QChar::Mark_NonSpacing) out += c.toLower();
    return out.simplified();
}

// Reads exactly `count` comma-separated numbers into out; false when the count differs or a part
// is not a number, as with "10,20,30" for count 4. On failure out may already hold the parts read
// before the bad one.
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

// Reads one item of a band: the key gives the element type (Texto and Campo both give Text) or
// marks a subreport, and the value holds position, options and content. It stops at the first
// problem, with its message in *error.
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
    else if (k == u"subreporte")
        item->kind = ItemDef::Kind::Subreport;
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
        // With one bar only, everything after it is options and the content stays empty.
        content = second < 0 ? QString() : value.mid(second + 1).trimmed();
    }
    double n[4];
    if (!Numbers(pos, 4, n)) {
        *error =
            QStringLiteral("se esperaban cuatro numeros (x, y, ancho, alto) en \"%1\"").arg(pos.trimmed());
        return false;
    }
    item->rect = QRectF(n[0], n[1], n[2], n[3]);
    // For a line the four numbers are two end points, not x, y, width, height: "0,10,100,10" runs
    // from (0,10) to (100,10), so the rect has height 0 instead of 10.
    if (item->type == Element::Type::Line) item->rect = QRectF(QPointF(n[0], n[1]), QPointF(n[2], n[3]));
    item->content = content;
    for (const QString& raw : options.split(u',', Qt::SkipEmptyParts)) {
        const QString opt = raw.trimmed();
        // A part made only of spaces, as in "negrita, ,cursiva", is skipped here.
        if (opt.isEmpty()) continue;
        const int eq = int(opt.indexOf(u'='));
        // Option names go through Plain, so "Tamaño=9" matches "tamano"; an unknown name fails the
        // line instead of being ignored.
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
        else if (name == u"rtf")
            item->rtf = true;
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
    // A subreport returns from this branch, so the image checks below never apply to it.
    if (item->kind == ItemDef::Kind::Subreport) {
        // "name | link": the link names fields of the subreport and of the row being printed.
        const int bar = int(item->content.indexOf(u'|'));
        const QString link = bar < 0 ? QString() : item->content.mid(bar + 1).trimmed();
        item->content = (bar < 0 ? item->content : item->content.left(bar)).trimmed();
        if (item->content.isEmpty()) {
            *error = QStringLiteral("falta el nombre del subreporte");
            return false;
        }
        FormulaResult r = ParseFormula(link);
        if (!r.ok()) {
            *error = QStringLiteral("vinculo del subreporte: ") + r.error;
            return false;
        }
        item->link = r.expr;
        return true;
    }
    if (item->type == Element::Type::Image && item->content.isEmpty()) {
        *error = QStringLiteral("falta el archivo de la imagen");
        return false;
    }
    // Content that starts with "{" must parse to a single field reference; a brace followed by
    // anything else fails here instead of being taken as a file name.
    if (item->type == Element::Type::Image && item->content.startsWith(u'{')) {
        // A picture kept in a field: "{AUX_MV_CPTEQR.QR_AFIP}".
        FormulaResult r = ParseFormula(item->content);
        if (!r.ok() || !r.expr || r.expr->kind != Expr::Kind::Field) {
            *error = QStringLiteral("se esperaba un archivo o un {TABLA.CAMPO} en la imagen");
            return false;
        }
        item->imageField = r.expr;
    }
    return true;
}

// Any other value reads as false, including "no" and an empty value; Plain lets "Sí" and "SI"
// count as yes.
bool YesNo(const QString& v)
{
    return Plain(v) == u"si" || Plain(v) == u"1" || Plain(v) == u"verdadero";
}

// A kind of row as a section name writes it: IN, 'IN', '' (the rows of no kind).
QString KindName(QString text)
{
    // Quotes are stripped only when the same quote opens and closes and there are at least two
    // characters: "''" gives the empty kind, while "'IN" stays as written.
    text = text.trimmed();
    if (text.size() >= 2 &&
        ((text.startsWith(u'\'') && text.endsWith(u'\'')) || (text.startsWith(u'"') && text.endsWith(u'"'))))
        text = text.mid(1, text.size() - 2);
    return text.trimmed();
}

// Depth limit for Base= chains: the top file is depth 0 and each base adds one, so reading fails
// once depth reaches 8. A file that names itself as its base also ends there.
constexpr int kMaxBases = 8;

// The last line of every report file: a file without it was cut short.
const QString kEndLine = QStringLiteral("[Fin]");

// Matches "[Fin]" in any case or accent, with spaces allowed inside the brackets, as in "[ FIN ]".
bool EndLine(const QString& line)
{
    const QString t = line.trimmed();
    return t.startsWith(u'[') && t.endsWith(u']') && Plain(t.mid(1, t.size() - 2)) == u"fin";
}

// Reads one file over what `t` holds already (its base's sections): a section this file writes
// replaces the base's section of that name; [Reporte] keys and formulas replace one by one.
class Reader {
public:
    // t_ and loadBase_ are references, so the Template and the loader must outlive the Reader; the
    // nested readers for base files write into the same Template.
    Reader(Template& t, const BaseLoader& loadBase, int depth) : t_(t), loadBase_(loadBase), depth_(depth) {}

    bool read(const QByteArray& bytes, QString* error)
    {
        // UTF-8 as documented; a file saved by an editor in the Windows code page is read as that.
        QString text = QString::fromUtf8(bytes);
        // Replacement characters after the UTF-8 decode are taken as a sign of another encoding,
        // and the whole byte array is decoded again.
        if (text.contains(QChar::ReplacementCharacter)) text = platform::FromAnsi(bytes);
        // The byte order mark is dropped so that a first line holding a section header starts with
        // '['.
        if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
        const QStringList lines = text.split(u'\n');
        // A file cut short (a copy or a save that stopped halfway) reads as whole lines as often
        // as not, its cut line looking complete ("Texto=... | Compro") or the cut falling on a
        // line's end, and the bands after it are simply missing: only the end line tells, so
        // every report file ends with [Fin], and nothing but blank lines follows it.
        qsizetype last = lines.size() - 1;
        while (last >= 0 && lines[last].trimmed().isEmpty()) --last;
        // Trailing blank lines are skipped first: for text ending in "[Fin]\n\n", last points at
        // the [Fin] line. The message gives last + 1 as a one-based line number.
        if (last < 0 || !EndLine(lines[last])) {
            *error = last < 0 ? QStringLiteral("el archivo esta vacio; el archivo parece cortado")
                              : QStringLiteral(
                                    "linea %1: falta la linea %2 con que termina todo reporte; el "
                                    "archivo parece cortado")
                                    .arg(last + 1)
                                    .arg(kEndLine);
            return false;
        }
        // The base is read before any line of this file, so this file's sections overwrite what
        // the base put in t_.
        if (!readBase(lines, error)) return false;
        // The loop stops before `last`, the [Fin] line itself; an earlier [Fin] line is an error,
        // not an early end. Lines starting with ';' or '#' are comments.
        for (qsizetype ln = 0; ln < last; ++ln) {
            const QString line = lines[ln].trimmed();
            if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) continue;
            QString why;
            bool ok = false;
            if (EndLine(line))
                why = QStringLiteral("%1 termina el reporte y le siguen otras lineas").arg(kEndLine);
            else
                ok = line.startsWith(u'[') ? section(line, &why) : entry(line, &why);
            if (!ok) {
                *error = QStringLiteral("linea %1: %2").arg(ln + 1).arg(why);
                return false;
            }
        }
        return true;
    }
    bool sawReport() const { return sawReport_; }

private:
    // "Base=" of the [Reporte] section: the base is read first, this file over it.
    bool readBase(const QStringList& lines, QString* error)
    {
        // Tracks the section the way section() does, but only to find a Base= under [Reporte]; it
        // returns at the first one, so a later Base= line is never read.
        QString current;
        for (int ln = 0; ln < lines.size(); ++ln) {
            const QString line = lines[ln].trimmed();
            if (line.startsWith(u'[') && line.endsWith(u']')) {
                current = Plain(line.mid(1, line.size() - 2));
                continue;
            }
            const int eq = int(line.indexOf(u'='));
            // eq <= 0 skips both lines with no '=' and lines that start with '='.
            if (current != u"reporte" || eq <= 0 || Plain(line.left(eq)) != u"base") continue;
            const QString name = line.mid(eq + 1).trimmed();
            QByteArray bytes;
            QString why;
            if (depth_ >= kMaxBases)
                why = QStringLiteral("demasiados reportes base encadenados");
            else if (!loadBase_)
                why = QStringLiteral("no se puede leer el reporte base %1").arg(name);
            else if (loadBase_(name, &bytes, &why)) {
                // The nested reader has its own section, pointers and ownership sets but writes
                // into the same Template, so the base's content is in place before this file's
                // lines replace parts of it.
                Reader base(t_, loadBase_, depth_ + 1);
                if (base.read(bytes, &why)) {
                    sawReport_ = base.sawReport();
                    return true;
                }
                why = QStringLiteral("reporte base %1: %2").arg(name, why);
            }
            *error = QStringLiteral("linea %1: %2").arg(ln + 1).arg(why);
            return false;
        }
        return true;
    }

    bool section(const QString& line, QString* why)
    {
        if (!line.endsWith(u']')) return fail(why, QStringLiteral("falta ']'"));
        const QString name = line.mid(1, line.size() - 2).trimmed();
        section_ = Plain(name);
        // Each header clears all three pointers, so the entries after it go only to the new
        // section; [Reporte] and [Formulas] leave all of them null.
        band_ = nullptr;
        lookup_ = nullptr;
        join_ = nullptr;
        // Member pointers into Template, so one map lookup picks which band of t_ a header fills.
        static const std::map<QString, BandDef Template::*> bands = {
            {QStringLiteral("encabezado de reporte"), &Template::reportHeader},
            {QStringLiteral("encabezado de pagina"), &Template::pageHeader},
            {QStringLiteral("detalle"), &Template::detail},
            {QStringLiteral("pie de reporte"), &Template::reportFooter},
            {QStringLiteral("pie de pagina"), &Template::pageFooter}};
        // "[Encabezado de grupo]" is the first level's, "[Pie de grupo 2]" the second's footer.
        static const QRegularExpression groupRx(QStringLiteral("^(encabezado|pie) de grupo(?: ([1-9]))?$"));
        const auto group = groupRx.match(section_);
        if (auto it = bands.find(section_); it != bands.end() || group.hasMatch()) {
            // key names the band in ownBands_; a second section with the same name in this file
            // adds items to the band instead of clearing it.
            QString key = section_;
            if (group.hasMatch()) {
                // "encabezado de grupo" has no number and is level 1; "pie de grupo 3" is level 3
                // and grows groups to three entries, with any level not yet named left at its
                // default.
                const int level = group.captured(2).isEmpty() ? 1 : group.captured(2).toInt();
                if (int(t_.groups.size()) < level) t_.groups.resize(std::size_t(level));
                GroupDef& g = t_.groups[std::size_t(level - 1)];
                band_ = group.captured(1) == u"pie" ? &g.footer : &g.header;
                // The key is built from the level, so "[Pie de grupo]" and "[Pie de grupo 1]"
                // count as the same band.
                key = group.captured(1) + QStringLiteral(" de grupo ") + QString::number(level);
            } else {
                band_ = &(t_.*(it->second));
            }
            // The first time this file names the band it replaces the base's.
            if (ownBands_.insert(key).second) *band_ = BandDef{};
            band_->present = true;
        } else if (section_.startsWith(QLatin1String("detalle "))) {
            // The kind is the text after the first space of the name as written, so case and
            // quotes reach KindName: "[Detalle 'IN']" gives kind IN.
            const QString kind = KindName(name.mid(name.indexOf(u' ') + 1));
            // The first band of a kind in this file replaces the base's bands of that kind.
            if (ownKinds_.insert(kind.toLower()).second)
                std::erase_if(t_.kindDetails, [&](const KindBand& k) {
                    return k.kind.compare(kind, Qt::CaseInsensitive) == 0;
                });
            t_.kindDetails.push_back(KindBand{kind, BandDef{}});
            // band_ points into kindDetails and would dangle if the vector grew. It only grows at
            // a header, and the header clears band_ first; lookup_ and join_ follow the same rule.
            band_ = &t_.kindDetails.back().band;
            band_->present = true;
        } else if (section_.startsWith(QLatin1String("tabla "))) {
            const QString alias = name.mid(6).trimmed();
            // A lookup with the same alias, from the base or from earlier in this file, is
            // replaced whole; aliases are compared through Plain.
            std::erase_if(t_.lookups, [&](const LookupDef& l) { return Plain(l.alias) == Plain(alias); });
            t_.lookups.push_back(LookupDef{});
            lookup_ = &t_.lookups.back();
            lookup_->alias = alias;
        } else if (section_.startsWith(QLatin1String("union "))) {
            const QString alias = name.mid(6).trimmed();
            std::erase_if(t_.joins, [&](const JoinDef& j) { return Plain(j.alias) == Plain(alias); });
            t_.joins.push_back(JoinDef{});
            join_ = &t_.joins.back();
            join_->alias = alias;
            // The table defaults to the alias, so Origen is needed only when the table's name
            // differs from the alias.
            join_->table = alias;
        } else if (section_ == u"reporte") {
            sawReport_ = true;
        } else if (section_ != u"formulas") {
            return fail(why, QStringLiteral("seccion desconocida [%1]").arg(name));
        }
        return true;
    }

    bool entry(const QString& line, QString* why)
    {
        // eq <= 0 rejects lines with no '=' as well as lines whose key is empty.
        const int eq = int(line.indexOf(u'='));
        if (eq <= 0) return fail(why, QStringLiteral("se esperaba Clave=valor"));
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        const QString k = Plain(key);
        if (section_ == u"reporte") return reportKey(key, k, value, why);
        if (section_ == u"formulas") {
            // A formula line is parsed whole by ParseAssignment, not through the key and value
            // split above. Names are stored in lower case, so "Total" and "TOTAL" are one formula
            // and the later one wins.
            FormulaAssignment a = ParseAssignment(line);
            if (!a.error.isEmpty()) return fail(why, a.error);
            t_.formulas[a.name.toLower()] = a.expr;
            return true;
        }
        // Lookup, then join, then band: after a header at most one of the three pointers is set.
        if (lookup_) {
            if (k == u"origen") {
                lookup_->table = value;
            } else if (k == u"clave") {
                lookup_->key = value;
            } else if (k == u"valor") {
                FormulaResult r = ParseFormula(value);
                if (!r.ok() || !r.expr) return fail(why, r.ok() ? QStringLiteral("falta el valor") : r.error);
                lookup_->value = r.expr;
            } else {
                return fail(why, QStringLiteral("clave desconocida \"%1\"").arg(key));
            }
            return true;
        }
        if (join_) {
            if (k == u"origen") {
                join_->table = value;
            } else if (k == u"enlace") {
                FormulaResult r = ParseFormula(value);
                if (!r.ok() || !r.expr)
                    return fail(why, r.ok() ? QStringLiteral("falta el enlace") : r.error);
                join_->link = r.expr;
            } else if (k == u"tipo") {
                const QString v = Plain(value);
                if (v != u"interna" && v != u"izquierda" && v != u"existe")
                    return fail(why, QStringLiteral("Tipo es Interna, Izquierda o Existe"));
                // Interna sets inner, Existe sets existe, and Izquierda clears both.
                join_->inner = v == u"interna";
                join_->existe = v == u"existe";
            } else {
                return fail(why, QStringLiteral("clave desconocida \"%1\"").arg(key));
            }
            return true;
        }
        if (band_) return bandKey(key, k, value, why);
        return fail(why, QStringLiteral("linea fuera de toda seccion"));
    }

    bool reportKey(const QString& key, const QString& k, const QString& value, QString* why)
    {
        // Skipped here because readBase has already read the base.
        if (k == u"base") return true;  // read before the rest
        if (k == u"titulo") {
            t_.title = value;
        } else if (k == u"papel") {
            const QString p = Plain(value);
            QPageSize::PageSizeId id = QPageSize::A4;
            if (p == u"carta" || p == u"letter")
                id = QPageSize::Letter;
            else if (p == u"oficio" || p == u"legal")
                id = QPageSize::Legal;
            else if (p == u"80mm")
                id = QPageSize::Custom;
            else if (p != u"a4")
                return fail(why, QStringLiteral("papel desconocido \"%1\"").arg(value));
            // Orientation is kept across a change of paper: with A4 in landscape (297 x 210),
            // Papel=Carta gives Letter, also in landscape.
            const bool landscape = t_.paper.width() > t_.paper.height();
            // A ticket printer's roll: 80 mm wide, as long as a page needs to be.
            t_.paper = id == QPageSize::Custom ? QSizeF(80, 297) : QPageSize(id).size(QPageSize::Millimeter);
            if (landscape) t_.paper.transpose();
        } else if (k == u"orientacion") {
            const bool landscape = Plain(value) == u"horizontal";
            // Transposes only when the requested orientation differs from the current one, so
            // repeating Orientacion=Horizontal changes nothing; any value other than horizontal
            // means portrait.
            if (landscape != (t_.paper.width() > t_.paper.height())) t_.paper.transpose();
        } else if (k == u"margenes") {
            double m[4];
            if (!Numbers(value, 4, m)) return fail(why, QStringLiteral("Margenes lleva cuatro numeros"));
            // Margins are written top, right, bottom, left and reordered for QMarginsF's left,
            // top, right, bottom: "10,5,15,20" gives left 20, top 10, right 5, bottom 15.
            t_.margins = QMarginsF(m[3], m[0], m[1], m[2]);
        } else if (k == u"fuente") {
            t_.font = value;
        } else if (k == u"tamano" || k == u"tam") {
            bool ok = false;
            t_.size = value.toDouble(&ok);
            if (!ok || t_.size <= 0) return fail(why, QStringLiteral("tamano no valido"));
        } else if (k == u"origen") {
            t_.source = value;
        } else if (k == u"orden") {
            // Orden replaces the whole list; a bad field fails the line and leaves the fields read
            // before it in t_.order.
            t_.order.clear();
            for (const QString& f : value.split(u',', Qt::SkipEmptyParts)) {
                OrderDef o;
                if (!ParseOrder(f, &o))
                    return fail(why, QStringLiteral("campo de orden no valido \"%1\"").arg(f));
                t_.order.push_back(o);
            }
        } else if (k == u"grupo") {
            return groupKey(value, why);
        } else if (k == u"secciones") {
            OrderDef o;
            // An empty Secciones resets kindField to a default OrderDef; a descending field is
            // rejected.
            if (!value.isEmpty() && (!ParseOrder(value, &o) || o.descending))
                return fail(why, QStringLiteral("campo no valido \"%1\"").arg(value));
            t_.kindField = o;
        } else {
            return fail(why, QStringLiteral("clave desconocida \"%1\"").arg(key));
        }
        return true;
    }

    // "Grupo=Cuenta", "Grupo=@Grupo, IDCOMPROBANTE": the fields of the levels, outermost first; a
    // formula's name (@Nombre) takes the field the program names in that formula when it prints.
    bool groupKey(const QString& value, QString* why)
    {
        static const QRegularExpression formulaRx(QStringLiteral("^@\\s*([A-Za-z_][A-Za-z0-9_ ]*)$"));
        const QStringList parts = value.split(u',', Qt::SkipEmptyParts);
        if (parts.size() > 9) return fail(why, QStringLiteral("Grupo admite hasta 9 niveles"));
        // Groups only grow here: if band sections made three levels and Grupo names two, the third
        // keeps its bands, but the loop clears its field and formula.
        if (t_.groups.size() < std::size_t(parts.size())) t_.groups.resize(std::size_t(parts.size()));
        for (std::size_t i = 0; i < t_.groups.size(); ++i) {
            GroupDef& g = t_.groups[i];
            g.field = OrderDef{};
            g.formula.clear();
            if (i >= std::size_t(parts.size())) continue;
            const QString part = parts[qsizetype(i)].trimmed();
            QString bare = part;
            // Braces are stripped only to test for a formula name; the field branch passes the
            // part with its braces to ParseOrder, which strips them itself.
            if (bare.startsWith(u'{') && bare.endsWith(u'}')) bare = bare.mid(1, bare.size() - 2).trimmed();
            if (const auto m = formulaRx.match(bare); m.hasMatch()) {
                // "{@ Grupo }" gives formula "grupo", the same lower-case form that [Formulas]
                // names are stored in.
                g.formula = m.captured(1).trimmed().toLower();
            } else if (!ParseOrder(part, &g.field) || g.field.descending) {
                return fail(why, QStringLiteral("campo de grupo no valido \"%1\"").arg(part));
            }
        }
        return true;
    }

    bool bandKey(const QString& key, const QString& k, const QString& value, QString* why)
    {
        // Any key that is not a band property is read as an item, so a misspelled property such as
        // "Altura" fails as an unknown item key.
        if (k == u"alto") {
            bool ok = false;
            band_->height = value.toDouble(&ok);
            // Height zero is accepted; a negative height or a non-number fails.
            if (!ok || band_->height < 0) return fail(why, QStringLiteral("alto no valido"));
        } else if (k == u"condicion") {
            FormulaResult r = ParseFormula(value);
            if (!r.ok()) return fail(why, r.error);
            band_->condition = r.expr;
        } else if (k == u"repetir") {
            band_->repeat = YesNo(value);
        } else if (k == u"nueva pagina") {
            band_->newPage = YesNo(value);
        } else if (k == u"al pie") {
            band_->atBottom = YesNo(value);
        } else if (k == u"cebra") {
            band_->zebra = QColor(value);
            if (!band_->zebra.isValid()) return fail(why, QStringLiteral("color no valido"));
        } else {
            ItemDef item;
            QString itemError;
            if (!ParseItem(key, value, &item, &itemError)) return fail(why, itemError);
            band_->items.push_back(item);
        }
        return true;
    }

    // Sets the message and returns false, so each caller can fail in a single return statement.
    static bool fail(QString* why, const QString& m)
    {
        *why = m;
        return false;
    }

    Template& t_;
    const BaseLoader& loadBase_;
    const int depth_;
    // Plain name of the current section; entry() checks it before the pointers.
    QString section_;
    BandDef* band_ = nullptr;
    LookupDef* lookup_ = nullptr;
    JoinDef* join_ = nullptr;
    // Lower-case kinds and normalized band keys this file has already replaced, so only their
    // first section clears what the base left.
    std::set<QString> ownKinds_;
    std::set<QString> ownBands_;
    bool sawReport_ = false;
};

}  // namespace

// Reads an optional + or - sign, optional braces and an optional "table." prefix:
// "-{Clientes.Nombre}" gives table Clientes, field Nombre, descending. *out is written only on
// success.
bool ParseOrder(const QString& text, OrderDef* out)
{
    QString t = text.trimmed();
    OrderDef o;
    if (t.startsWith(u'+') || t.startsWith(u'-')) {
        o.descending = t.startsWith(u'-');
        t = t.mid(1).trimmed();
    }
    if (t.startsWith(u'{') && t.endsWith(u'}')) t = t.mid(1, t.size() - 2).trimmed();
    // Only the first dot splits, so "a.b.c" leaves the field "b.c", which the name pattern then
    // rejects.
    const int dot = int(t.indexOf(u'.'));
    if (dot >= 0) {
        o.table = t.left(dot).trimmed();
        t = t.mid(dot + 1).trimmed();
        if (o.table.isEmpty()) return false;
    }
    // The pattern lets a field name contain spaces, $, # and -, but it must start with a letter or
    // an underscore.
    static const QRegularExpression nameRx(QStringLiteral("^[A-Za-z_][A-Za-z0-9_ $#-]*$"));
    if (!nameRx.match(t).hasMatch()) return false;
    o.field = t;
    *out = o;
    return true;
}

// Reads into a local Template, so *out is untouched on any error; the reader's messages already
// carry their line numbers.
bool ParseTemplate(const QByteArray& bytes, Template* out, QString* error, const BaseLoader& loadBase)
{
    Template t;
    Reader reader(t, loadBase, 0);
    if (!reader.read(bytes, error)) return false;
    // Checked after the whole base chain, so Origen may come from a base file.
    if (!reader.sawReport() || t.source.isEmpty()) {
        *error = QStringLiteral("falta la seccion [Reporte] con su Origen");
        return false;
    }
    // Lookups and joins are checked only after reading, because their keys may come in any order
    // within their sections and may come from a base.
    for (const LookupDef& l : t.lookups) {
        if (l.table.isEmpty() || l.key.isEmpty() || !l.value) {
            *error = QStringLiteral("la seccion [Tabla %1] necesita Origen, Clave y Valor").arg(l.alias);
            return false;
        }
    }
    for (const JoinDef& j : t.joins) {
        if (j.table.isEmpty() || !j.link) {
            *error = QStringLiteral("la seccion [Union %1] necesita su Enlace").arg(j.alias);
            return false;
        }
    }
    *out = std::move(t);
    return true;
}

}  // namespace report
