/*
 * Serialises a rendered Document as compact JSON and reads it back. toBytes writes a format tag, a
 * version, the title, the paper size, the pictures as base64 text, and each page as an array of
 * elements under one-letter keys; text, font, flags, alignment, fill, image and number are left
 * out when unset. fromBytes accepts only JSON carrying the same tag, then rebuilds the document
 * with the Element defaults for any key that is missing, so partial input still loads.
 * looksLikeDocument is a cheap test on the start of a file, used to refuse a saved document where
 * a report is expected.
 */
#include "platform/report/report_document.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace report {

namespace {
// The same tag is written by toBytes and required by fromBytes and looksLikeDocument; changing it
// makes files saved earlier unreadable.
const QLatin1String kFormat("saldos-documento-de-reporte");

// A rectangle is stored as [x, y, width, height] in millimetres; fromBytes reads it back only when
// the array holds exactly four numbers.
QJsonArray Rect(const QRectF& r)
{
    return {r.x(), r.y(), r.width(), r.height()};
}
}  // namespace

bool Document::looksLikeDocument(const QByteArray& start)
{
    // Only a prefix test, not a parse: after outer blanks the bytes must open with a brace, and
    // the tag may appear anywhere in the bytes given.
    return start.trimmed().startsWith('{') && start.contains(kFormat.data());
}

QByteArray Document::toBytes() const
{
    QJsonObject root;
    root[QStringLiteral("formato")] = kFormat;
    // The version is written but fromBytes does not check it.
    root[QStringLiteral("version")] = 1;
    root[QStringLiteral("titulo")] = title;
    root[QStringLiteral("papel")] = QJsonArray{paper.width(), paper.height()};
    QJsonArray imgs;
    // PNG bytes go in as base64 text, since JSON holds no raw bytes.
    for (const QByteArray& png : images) imgs.append(QString::fromLatin1(png.toBase64()));
    root[QStringLiteral("imagenes")] = imgs;
    QJsonArray pagesJson;
    for (const Page& p : pages) {
        QJsonArray els;
        for (const Element& e : p.elements) {
            QJsonObject o;
            o[QStringLiteral("t")] = int(e.type);
            o[QStringLiteral("r")] = Rect(e.rect);
            if (!e.text.isEmpty()) o[QStringLiteral("x")] = e.text;
            if (!e.font.isEmpty()) o[QStringLiteral("f")] = e.font;
            o[QStringLiteral("s")] = e.size;
            if (e.bold) o[QStringLiteral("b")] = true;
            if (e.italic) o[QStringLiteral("i")] = true;
            if (e.align) o[QStringLiteral("a")] = e.align;
            if (e.wrap) o[QStringLiteral("w")] = true;
            // The text colour is always written by name. The fill is written only when valid, so
            // an absent key reads back as an invalid fill, meaning none.
            o[QStringLiteral("c")] = e.color.name();
            if (e.fill.isValid()) o[QStringLiteral("fo")] = e.fill.name();
            o[QStringLiteral("p")] = e.pen;
            if (e.image >= 0) o[QStringLiteral("im")] = e.image;
            // Only numeric elements get the key, and on reading its presence alone is what marks
            // an element numeric.
            if (e.numeric) o[QStringLiteral("n")] = e.number;
            els.append(o);
        }
        pagesJson.append(els);
    }
    root[QStringLiteral("paginas")] = pagesJson;
    // rows is not written; a document read back keeps -1.
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

bool Document::fromBytes(const QByteArray& bytes, Document* out, QString* error)
{
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &pe);
    const QJsonObject root = doc.object();
    // A parse error and a missing or different tag give the same message; `error` may be null.
    if (pe.error != QJsonParseError::NoError || root.value(QStringLiteral("formato")).toString() != kFormat) {
        if (error) *error = QStringLiteral("el archivo no es un documento de reporte");
        return false;
    }
    Document d;
    d.title = root.value(QStringLiteral("titulo")).toString();
    const QJsonArray paper = root.value(QStringLiteral("papel")).toArray();
    // A paper array of any other length, or a non-positive width or height, falls back to 210 x
    // 297 mm.
    if (paper.size() == 2) d.paper = QSizeF(paper[0].toDouble(), paper[1].toDouble());
    if (d.paper.width() <= 0 || d.paper.height() <= 0) d.paper = QSizeF(210, 297);
    for (const QJsonValue& v : root.value(QStringLiteral("imagenes")).toArray())
        d.images.push_back(QByteArray::fromBase64(v.toString().toLatin1()));
    for (const QJsonValue& pv : root.value(QStringLiteral("paginas")).toArray()) {
        Page p;
        for (const QJsonValue& ev : pv.toArray()) {
            const QJsonObject o = ev.toObject();
            Element e;
            const int type = o.value(QStringLiteral("t")).toInt();
            // Elements with an unknown type number are skipped rather than failing the read.
            if (type < 0 || type > int(Element::Type::Image)) continue;
            e.type = Element::Type(type);
            const QJsonArray r = o.value(QStringLiteral("r")).toArray();
            if (r.size() == 4)
                e.rect = QRectF(r[0].toDouble(), r[1].toDouble(), r[2].toDouble(), r[3].toDouble());
            e.text = o.value(QStringLiteral("x")).toString();
            e.font = o.value(QStringLiteral("f")).toString();
            // The defaults of 9 points, 0.2 mm pen, black and image -1 match Element's own
            // defaults.
            e.size = o.value(QStringLiteral("s")).toDouble(9);
            e.bold = o.value(QStringLiteral("b")).toBool();
            e.italic = o.value(QStringLiteral("i")).toBool();
            e.align = o.value(QStringLiteral("a")).toInt();
            e.wrap = o.value(QStringLiteral("w")).toBool();
            e.color = QColor(o.value(QStringLiteral("c")).toString(QStringLiteral("#000000")));
            if (o.contains(QStringLiteral("fo"))) e.fill = QColor(o.value(QStringLiteral("fo")).toString());
            e.pen = o.value(QStringLiteral("p")).toDouble(0.2);
            e.image = o.value(QStringLiteral("im")).toInt(-1);
            // An index past the pictures read becomes -1, so no element points outside images.
            if (e.image >= int(d.images.size())) e.image = -1;
            if (o.contains(QStringLiteral("n"))) {
                e.numeric = true;
                e.number = o.value(QStringLiteral("n")).toDouble();
            }
            p.elements.push_back(e);
        }
        d.pages.push_back(std::move(p));
    }
    *out = std::move(d);
    return true;
}

}  // namespace report
