#include "platform/report/report_pdf.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <unordered_map>
#include <vector>

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRawFont>
#include <QTextLayout>

#include "platform/report/report_output.h"

namespace report {

namespace {

constexpr double kDpi = 300.0;

// ---- TrueType ----

quint16 U16(const QByteArray& b, qsizetype at)
{
    return quint16((uchar(b[at]) << 8) | uchar(b[at + 1]));
}

quint32 U32(const QByteArray& b, qsizetype at)
{
    return (quint32(U16(b, at)) << 16) | U16(b, at + 2);
}

void Put16(QByteArray& b, quint32 v)
{
    b.append(char((v >> 8) & 0xff)).append(char(v & 0xff));
}

void Put32(QByteArray& b, quint32 v)
{
    Put16(b, v >> 16);
    Put16(b, v & 0xffff);
}

void Set16(QByteArray& b, qsizetype at, quint32 v)
{
    b[at] = char((v >> 8) & 0xff);
    b[at + 1] = char(v & 0xff);
}

quint32 Checksum(const QByteArray& b)
{
    quint32 sum = 0;
    for (qsizetype i = 0; i < b.size(); i += 4) {
        quint32 word = 0;
        for (int k = 0; k < 4; ++k) word = (word << 8) | (i + k < b.size() ? uchar(b[i + k]) : 0u);
        sum += word;
    }
    return sum;
}

// A font's tables as print needs them, read once per process. Glyphs are handed out without
// their hinting instructions, each glyph stripped once.
class TrueTypeFont {
public:
    explicit TrueTypeFont(const QRawFont& raw)
    {
        head_ = raw.fontTable("head");
        hhea_ = raw.fontTable("hhea");
        maxp_ = raw.fontTable("maxp");
        os2_ = raw.fontTable("OS/2");
        post_ = raw.fontTable("post");
        glyf_ = raw.fontTable("glyf");
        const QByteArray loca = raw.fontTable("loca");
        const QByteArray hmtx = raw.fontTable("hmtx");
        if (head_.size() < 54 || hhea_.size() < 36 || maxp_.size() < 6 || glyf_.isEmpty()) return;
        unitsPerEm_ = U16(head_, 18);
        numGlyphs_ = U16(maxp_, 4);
        const bool longLoca = U16(head_, 50) != 0;
        if (unitsPerEm_ == 0 || loca.size() < (numGlyphs_ + 1) * (longLoca ? 4 : 2)) return;
        loca_.resize(size_t(numGlyphs_) + 1);
        for (int i = 0; i <= numGlyphs_; ++i)
            loca_[size_t(i)] = longLoca ? U32(loca, i * 4) : quint32(U16(loca, i * 2)) * 2;
        const int metrics = U16(hhea_, 34);
        if (metrics == 0 || hmtx.size() < metrics * 4) return;
        advances_.resize(size_t(numGlyphs_));
        lsbs_.resize(size_t(numGlyphs_));
        for (int i = 0; i < numGlyphs_; ++i) {
            const int m = std::min(i, metrics - 1);
            advances_[size_t(i)] = U16(hmtx, m * 4);
            const qsizetype lsbAt = i < metrics ? i * 4 + 2 : metrics * 4 + (i - metrics) * 2;
            lsbs_[size_t(i)] = lsbAt + 2 <= hmtx.size() ? qint16(U16(hmtx, lsbAt)) : 0;
        }
        // fsType 2: the font's licence forbids embedding; its text is then drawn as outlines.
        embeddable_ = os2_.size() < 10 || (U16(os2_, 8) & 0x000f) != 0x0002;
        psName_ = raw.familyName();
        psName_.remove(QLatin1Char(' '));
        if (!raw.styleName().isEmpty() && raw.styleName() != QLatin1String("Book") &&
            raw.styleName() != QLatin1String("Regular"))
            psName_ += QLatin1Char('-') + QString(raw.styleName()).remove(QLatin1Char(' '));
        bbox_ = {qint16(U16(head_, 36)), qint16(U16(head_, 38)), qint16(U16(head_, 40)),
                 qint16(U16(head_, 42))};
        ascent_ = qint16(U16(hhea_, 4));
        descent_ = qint16(U16(hhea_, 6));
        capHeight_ = os2_.size() >= 90 ? qint16(U16(os2_, 88)) : ascent_;
        italicAngle_ = post_.size() >= 8 ? double(qint32(U32(post_, 4))) / 65536.0 : 0.0;
        fixedPitch_ = post_.size() >= 16 && U32(post_, 12) != 0;
        ok_ = true;
    }

    bool ok() const { return ok_; }
    bool embeddable() const { return embeddable_; }
    int numGlyphs() const { return numGlyphs_; }
    int unitsPerEm() const { return unitsPerEm_; }
    QString psName() const { return psName_; }
    // In thousandths of the em, as PDF widths and font descriptors take them.
    int Milli(int units) const { return int(std::lround(units * 1000.0 / unitsPerEm_)); }
    int Advance(quint32 g) const { return g < advances_.size() ? advances_[g] : 0; }

    // The glyph without instructions, and the glyphs a composite glyph is made of.
    const QByteArray& Glyph(quint32 g, std::vector<quint16>* components)
    {
        auto it = stripped_.find(g);
        if (it == stripped_.end()) {
            Entry e;
            if (g < quint32(numGlyphs_))
                e.bytes = Strip(glyf_.mid(loca_[g], loca_[g + 1] - loca_[g]), &e.parts);
            it = stripped_.emplace(g, std::move(e)).first;
        }
        if (components) *components = it->second.parts;
        return it->second.bytes;
    }

    // A TrueType font holding the glyphs (and their components, and .notdef) under their own
    // numbers; the others are empty.
    QByteArray Subset(std::set<quint16> glyphs)
    {
        glyphs.insert(0);
        std::vector<quint16> pending(glyphs.begin(), glyphs.end());
        while (!pending.empty()) {
            const quint16 g = pending.back();
            pending.pop_back();
            std::vector<quint16> parts;
            Glyph(g, &parts);
            for (quint16 p : parts)
                if (p < numGlyphs_ && glyphs.insert(p).second) pending.push_back(p);
        }
        const int n = *glyphs.rbegin() + 1;
        QByteArray glyf, loca, hmtx;
        for (int g = 0; g < n; ++g) {
            Put32(loca, quint32(glyf.size()));
            if (glyphs.count(quint16(g))) {
                glyf += Glyph(quint32(g), nullptr);
                while (glyf.size() % 4) glyf.append('\0');
            }
            Put16(hmtx, Advance(quint32(g)));
            Put16(hmtx, quint16(g < numGlyphs_ ? lsbs_[size_t(g)] : 0));
        }
        Put32(loca, quint32(glyf.size()));
        QByteArray head = head_.left(54);
        Set16(head, 50, 1);  // long offsets
        head[8] = head[9] = head[10] = head[11] = 0;
        QByteArray hhea = hhea_.left(36);
        Set16(hhea, 34, quint32(n));
        QByteArray maxp = maxp_;
        Set16(maxp, 4, quint32(n));
        if (maxp.size() >= 32) Set16(maxp, 26, 0);  // no instructions left
        QByteArray post = post_.size() >= 32 ? post_.left(32) : QByteArray(32, '\0');
        post[0] = 0, post[1] = 3, post[2] = 0, post[3] = 0;  // version 3: no glyph names
        QByteArray cmap;  // one empty format 4 subtable: glyphs are reached by number
        for (quint32 v : {0u, 1u, 3u, 1u}) Put16(cmap, v);
        Put32(cmap, 12);
        for (quint32 v : {4u, 24u, 0u, 2u, 2u, 0u, 0u, 0xFFFFu, 0u, 0xFFFFu, 1u, 0u}) Put16(cmap, v);
        QByteArray name;
        const QByteArray ps = psName_.toLatin1();
        for (quint32 v : {0u, 1u, 6u}) Put16(name, v);
        for (quint32 v : {3u, 1u, 0x409u, 6u, quint32(ps.size() * 2), 0u}) Put16(name, v);
        for (char c : ps) Put16(name, uchar(c));

        std::map<QByteArray, QByteArray> tables = {
            {"OS/2", os2_}, {"cmap", cmap}, {"glyf", glyf}, {"head", head}, {"hhea", hhea},
            {"hmtx", hmtx}, {"loca", loca}, {"maxp", maxp}, {"name", name}, {"post", post}};
        if (os2_.isEmpty()) tables.erase("OS/2");
        QByteArray out;
        const int count = int(tables.size());
        int power = 1, log = 0;
        while (power * 2 <= count) power *= 2, ++log;
        Put32(out, 0x00010000);
        Put16(out, quint32(count));
        Put16(out, quint32(power * 16));
        Put16(out, quint32(log));
        Put16(out, quint32(count * 16 - power * 16));
        quint32 offset = quint32(12 + count * 16);
        QByteArray data;
        qsizetype headAt = -1;
        for (const auto& [tag, bytes] : tables) {
            out += tag;
            Put32(out, Checksum(bytes));
            Put32(out, offset + quint32(data.size()));
            Put32(out, quint32(bytes.size()));
            if (tag == "head") headAt = data.size();
            data += bytes;
            while (data.size() % 4) data.append('\0');
        }
        out += data;
        if (headAt >= 0) {
            const quint32 adjust = 0xB1B0AFBAu - Checksum(out);
            const qsizetype at = offset + headAt + 8;
            Set16(out, at, adjust >> 16);
            Set16(out, at + 2, adjust & 0xffff);
        }
        return out;
    }

    QString Descriptor(int fontFile, const QByteArray& name) const
    {
        int flags = 32;  // non-symbolic
        if (fixedPitch_) flags |= 1;
        if (italicAngle_ != 0) flags |= 64;
        return QStringLiteral(
                   "<< /Type /FontDescriptor /FontName /%1 /Flags %2 /FontBBox [%3 %4 %5 %6] "
                   "/ItalicAngle %7 /Ascent %8 /Descent %9 /CapHeight %10 /StemV 80 "
                   "/FontFile2 %11 0 R >>")
            .arg(QString::fromLatin1(name))
            .arg(flags)
            .arg(Milli(bbox_[0]))
            .arg(Milli(bbox_[1]))
            .arg(Milli(bbox_[2]))
            .arg(Milli(bbox_[3]))
            .arg(italicAngle_)
            .arg(Milli(ascent_))
            .arg(Milli(descent_))
            .arg(Milli(capHeight_))
            .arg(fontFile);
    }

private:
    struct Entry {
        QByteArray bytes;
        std::vector<quint16> parts;
    };

    // Drops a glyph's instructions; notes a composite glyph's parts.
    static QByteArray Strip(const QByteArray& g, std::vector<quint16>* parts)
    {
        if (g.size() < 10) return g;
        const qint16 contours = qint16(U16(g, 0));
        if (contours >= 0) {
            const qsizetype at = 10 + 2 * qsizetype(contours);
            if (at + 2 > g.size()) return QByteArray();
            const qsizetype length = U16(g, at);
            if (at + 2 + length > g.size()) return QByteArray();
            QByteArray out = g.left(at);
            Put16(out, 0);
            return out + g.mid(at + 2 + length);
        }
        qsizetype at = 10;
        qsizetype lastFlags = -1;
        quint16 flags = 0;
        do {
            if (at + 4 > g.size()) return QByteArray();
            lastFlags = at;
            flags = U16(g, at);
            parts->push_back(U16(g, at + 2));
            at += 4 + ((flags & 0x0001) ? 4 : 2);
            if (flags & 0x0008)
                at += 2;
            else if (flags & 0x0040)
                at += 4;
            else if (flags & 0x0080)
                at += 8;
        } while (flags & 0x0020);
        if (at > g.size()) return QByteArray();
        QByteArray out = g.left(at);
        Set16(out, lastFlags, flags & ~0x0100u);
        return out;
    }

    bool ok_ = false;
    bool embeddable_ = true;
    QByteArray head_, hhea_, maxp_, os2_, post_, glyf_;
    std::vector<quint32> loca_;
    std::vector<quint16> advances_;
    std::vector<qint16> lsbs_;
    int unitsPerEm_ = 1000;
    int numGlyphs_ = 0;
    QString psName_;
    std::array<qint16, 4> bbox_{};
    qint16 ascent_ = 0, descent_ = 0, capHeight_ = 0;
    double italicAngle_ = 0;
    bool fixedPitch_ = false;
    std::unordered_map<quint32, Entry> stripped_;
};

// The fonts read so far, by the face they come from; kept for the process.
struct FontCache {
    std::mutex mutex;
    std::map<QString, std::unique_ptr<TrueTypeFont>> fonts;
};

FontCache& Fonts()
{
    static FontCache cache;
    return cache;
}

QString FaceKey(const QRawFont& raw)
{
    return raw.familyName() + QLatin1Char('|') + raw.styleName() + QLatin1Char('|') +
           QString::number(raw.weight()) + QLatin1Char('|') + QString::number(int(raw.style()));
}

// ---- PDF ----

QByteArray Num(double v)
{
    if (std::abs(v) < 0.00005) return "0";
    QByteArray s = QByteArray::number(v, 'f', 4);
    while (s.endsWith('0')) s.chop(1);
    if (s.endsWith('.')) s.chop(1);
    return s;
}

QByteArray Deflate(const QByteArray& data)
{
    // qCompress puts the length in front of a zlib stream, which is what /FlateDecode reads. A
    // light level: a letter gains a few hundred bytes and loses most of the compression time.
    return qCompress(data, 3).mid(4);
}

QByteArray Utf16Hex(const QString& s)
{
    QByteArray out = "<FEFF";
    for (QChar c : s) out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return out + '>';
}

struct UsedFont {
    TrueTypeFont* font = nullptr;
    int id = 0;  // /F<id>
    std::set<quint16> glyphs;
    std::map<quint16, QString> unicode;  // the text each glyph stands for
};

class PdfEngine;

class PdfDevice : public QPaintDevice {
public:
    PdfDevice(const QSizeF& mm, PdfEngine* engine) : mm_(mm), engine_(engine) {}
    QPaintEngine* paintEngine() const override;
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
            case PdmWidth:
                return int(mm_.width() * kDpi / 25.4 + 0.5);
            case PdmHeight:
                return int(mm_.height() * kDpi / 25.4 + 0.5);
            case PdmWidthMM:
                return int(mm_.width() + 0.5);
            case PdmHeightMM:
                return int(mm_.height() + 0.5);
            case PdmNumColors:
                return INT_MAX;
            case PdmDepth:
                return 32;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return int(kDpi);
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }
    QSizeF mm() const { return mm_; }

private:
    QSizeF mm_;
    PdfEngine* engine_;
};

// What PaintPage draws, as PDF operators: texts in their fonts, lines, boxes and pictures, in solid
// colours, under the painter's transform. Gradients, patterns, transparency and clipping, which no
// report page uses, are not kept (a brush is its colour).
class PdfEngine : public QPaintEngine {
public:
    PdfEngine() : QPaintEngine(AllFeatures) {}

    bool begin(QPaintDevice* device) override
    {
        device_ = static_cast<PdfDevice*>(device);
        NewPage();
        return true;
    }
    bool end() override
    {
        FinishPage();
        return true;
    }
    Type type() const override { return User; }

    void updateState(const QPaintEngineState& changed) override
    {
        if (changed.state() & DirtyPen) pen_ = changed.pen();
        if (changed.state() & DirtyBrush) brush_ = changed.brush();
        if (changed.state() & DirtyTransform) transform_ = changed.transform();
    }

    void drawPath(const QPainterPath& path) override
    {
        const bool fill = brush_.style() != Qt::NoBrush && brush_.color().alpha() > 0;
        const bool stroke = pen_.style() != Qt::NoPen && pen_.color().alpha() > 0;
        if (!fill && !stroke) return;
        Begin();
        if (fill) page_ += Color(brush_.color()) + " rg\n";
        if (stroke) StrokeState();
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            if (e.isMoveTo()) {
                page_ += Num(e.x) + ' ' + Num(e.y) + " m\n";
            } else if (e.isLineTo()) {
                page_ += Num(e.x) + ' ' + Num(e.y) + " l\n";
            } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
                const QPainterPath::Element c2 = path.elementAt(i + 1);
                const QPainterPath::Element end = path.elementAt(i + 2);
                page_ += Num(e.x) + ' ' + Num(e.y) + ' ' + Num(c2.x) + ' ' + Num(c2.y) + ' ' + Num(end.x) +
                         ' ' + Num(end.y) + " c\n";
                i += 2;
            }
        }
        const bool evenOdd = path.fillRule() == Qt::OddEvenFill;
        page_ += fill && stroke ? (evenOdd ? "B*\n" : "B\n") : fill ? (evenOdd ? "f*\n" : "f\n") : "S\n";
        End();
    }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        if (count < 2) return;
        QPainterPath path(points[0]);
        for (int i = 1; i < count; ++i) path.lineTo(points[i]);
        if (mode == PolylineMode) {
            const QBrush kept = brush_;
            brush_ = Qt::NoBrush;
            drawPath(path);
            brush_ = kept;
            return;
        }
        path.closeSubpath();
        path.setFillRule(mode == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill);
        drawPath(path);
    }

    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override
    {
        drawImage(r, pm.toImage(), sr, Qt::AutoColor);
    }

    void drawImage(const QRectF& r, const QImage& image, const QRectF& sr, Qt::ImageConversionFlags) override
    {
        if (image.isNull() || r.isEmpty()) return;
        const QImage part = sr.toRect() == image.rect() ? image : image.copy(sr.toRect());
        const int id = ImageObject(part);
        Begin();
        page_ += Num(r.width()) + " 0 0 " + Num(-r.height()) + ' ' + Num(r.left()) + ' ' + Num(r.bottom()) +
                 " cm /Im" + QByteArray::number(id) + " Do\n";
        End();
        pageImages_.insert(id);
    }

    // A run of text in one font, as the painter laid it out: shaped again here (the same font at
    // the same resolution gives the same glyphs and positions) to learn its glyphs.
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        const QString text = item.text();
        if (text.isEmpty()) return;
        const Shaped& shaped = Shape(text, item.font());
        for (const Shaped::Run& run : shaped.runs) DrawRun(p, shaped.baseline, run);
    }

    void NewPage()
    {
        FinishPage();
        page_.clear();
        pageFonts_.clear();
        pageImages_.clear();
        open_ = true;
    }

    // The whole file, once the painter has ended.
    QByteArray Finish(const QString& title);

private:
    void Begin()
    {
        page_ += "q\n";
        if (!transform_.isIdentity())
            page_ += Num(transform_.m11()) + ' ' + Num(transform_.m12()) + ' ' + Num(transform_.m21()) + ' ' +
                     Num(transform_.m22()) + ' ' + Num(transform_.dx()) + ' ' + Num(transform_.dy()) +
                     " cm\n";
    }
    void End() { page_ += "Q\n"; }

    static QByteArray Color(const QColor& c)
    {
        return Num(c.redF()) + ' ' + Num(c.greenF()) + ' ' + Num(c.blueF());
    }

    void StrokeState()
    {
        const double width = pen_.widthF() > 0 ? pen_.widthF() : 1.0;
        page_ += Color(pen_.color()) + " RG " + Num(width) + " w ";
        page_ += pen_.capStyle() == Qt::FlatCap ? "0 J " : pen_.capStyle() == Qt::RoundCap ? "1 J " : "2 J ";
        page_ += pen_.joinStyle() == Qt::MiterJoin   ? "0 j\n"
                 : pen_.joinStyle() == Qt::RoundJoin ? "1 j\n"
                                                     : "2 j\n";
        if (pen_.style() != Qt::SolidLine) {
            page_ += '[';
            for (qreal d : pen_.dashPattern()) page_ += Num(d * width) + ' ';
            page_ += "] 0 d\n";
        }
    }

    // What drawing a shaped text needs, without the font objects themselves: the cache outlives
    // the application's font database at the end of the process.
    struct Shaped {
        struct Run {
            TrueTypeFont* font = nullptr;  // none: the glyphs are drawn as outlines
            double size = 0;               // pixels
            QList<quint32> glyphs;
            QList<QPointF> positions;
            std::vector<std::pair<quint16, QString>> texts;  // what each glyph shows
            std::vector<QPainterPath> outlines;
        };
        std::vector<Run> runs;
        double baseline = 0;
    };

    // The same texts come back letter after letter (titles, labels, dates): each one is shaped
    // once per font.
    const Shaped& Shape(const QString& text, const QFont& font)
    {
        thread_local QHash<QString, Shaped> shapes;
        const QString key = font.key() + QLatin1Char('|') + QString::number(int(font.hintingPreference())) +
                            QLatin1Char('|') + text;
        auto it = shapes.constFind(key);
        if (it != shapes.constEnd()) return *it;
        if (shapes.size() > 4000) shapes.clear();
        Shaped shaped;
        QTextLayout layout(text, font, device_);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        if (line.isValid()) {
            shaped.baseline = line.ascent();
            qsizetype at = 0;
            for (const QGlyphRun& glyphRun : layout.glyphRuns()) {
                const QRawFont raw = glyphRun.rawFont();
                Shaped::Run run;
                run.font = Font(raw);
                if (run.font && !run.font->embeddable()) run.font = nullptr;
                run.size = raw.pixelSize();
                run.glyphs = glyphRun.glyphIndexes();
                run.positions = glyphRun.positions();
                run.texts = GlyphTexts(raw, run.glyphs, text, at);
                if (!run.font)
                    for (quint32 g : run.glyphs) run.outlines.push_back(raw.pathForGlyph(g));
                shaped.runs.push_back(std::move(run));
            }
        }
        return *shapes.insert(key, std::move(shaped));
    }

    void DrawRun(const QPointF& origin, double baseline, const Shaped::Run& run)
    {
        const QList<quint32>& glyphs = run.glyphs;
        const QList<QPointF>& positions = run.positions;
        if (glyphs.isEmpty()) return;
        TrueTypeFont* font = run.font;
        const QColor color = pen_.color();
        if (!font) {
            // Outlines, as for a font that may not be embedded.
            const QBrush kept = brush_;
            const QPen keptPen = pen_;
            brush_ = color;
            pen_ = Qt::NoPen;
            for (size_t i = 0; i < run.outlines.size(); ++i)
                drawPath(run.outlines[i].translated(origin.x() + positions[qsizetype(i)].x(),
                                                    origin.y() + positions[qsizetype(i)].y() - baseline));
            brush_ = kept;
            pen_ = keptPen;
            return;
        }
        UsedFont& used = Used(font);
        for (const auto& [g, shown] : run.texts) used.unicode.emplace(g, shown);
        const double size = run.size;
        Begin();
        page_ += "BT\n" + Color(color) + " rg\n/F" + QByteArray::number(used.id) + ' ' + Num(size) + " Tf\n";
        page_ += "1 0 0 -1 " + Num(origin.x() + positions[0].x()) + ' ' +
                 Num(origin.y() + positions[0].y() - baseline) + " Tm\n[<";
        double x = positions[0].x();
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            const quint16 g = quint16(glyphs[i]);
            used.glyphs.insert(g);
            if (i > 0) {
                // The shaper's position against where the previous glyph's width left the pen.
                const double gap = positions[i].x() - x;
                if (std::abs(gap) > 0.001) page_ += "> " + Num(-gap * 1000.0 / size) + " <";
                x = positions[i].x();
            }
            static const char kHex[] = "0123456789ABCDEF";
            page_.append(kHex[g >> 12])
                .append(kHex[(g >> 8) & 15])
                .append(kHex[(g >> 4) & 15])
                .append(kHex[g & 15]);
            x += font->Advance(g) * size / font->unitsPerEm();
        }
        page_ += ">] TJ\nET\n";
        End();
    }

    // The characters each glyph shows, for a reader that copies the text out of the file: the
    // character the font gives that glyph alone, or, for a ligature ("fi"), the characters up to
    // the one the next glyph shows.
    static std::vector<std::pair<quint16, QString>> GlyphTexts(const QRawFont& raw,
                                                               const QList<quint32>& glyphs,
                                                               const QString& text, qsizetype& at)
    {
        std::vector<std::pair<quint16, QString>> out;
        const auto character = [&text](qsizetype i) {
            return text.mid(i, text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1);
        };
        QHash<QString, quint32> alone;
        const auto glyphOf = [&alone, &raw](const QString& c) {
            auto it = alone.find(c);
            if (it == alone.end()) {
                const QList<quint32> g = raw.glyphIndexesForString(c);
                it = alone.insert(c, g.size() == 1 ? g[0] : 0);
            }
            return it.value();
        };
        for (qsizetype gi = 0; gi < glyphs.size() && at < text.size(); ++gi) {
            const QString c = character(at);
            qsizetype end = at + c.size();
            if (glyphOf(c) != glyphs[gi]) {
                while (end < text.size() &&
                       (gi + 1 >= glyphs.size() || glyphOf(character(end)) != glyphs[gi + 1]))
                    end += character(end).size();
            }
            if (glyphs[gi] != 0) out.emplace_back(quint16(glyphs[gi]), text.mid(at, end - at));
            at = end;
        }
        return out;
    }

    TrueTypeFont* Font(const QRawFont& raw)
    {
        FontCache& cache = Fonts();
        std::lock_guard<std::mutex> lock(cache.mutex);
        const QString key = FaceKey(raw);
        auto it = cache.fonts.find(key);
        if (it == cache.fonts.end()) it = cache.fonts.emplace(key, std::make_unique<TrueTypeFont>(raw)).first;
        return it->second->ok() ? it->second.get() : nullptr;
    }

    UsedFont& Used(TrueTypeFont* font)
    {
        auto it = fonts_.find(font);
        if (it == fonts_.end()) {
            UsedFont u;
            u.font = font;
            u.id = int(fonts_.size()) + 1;
            it = fonts_.emplace(font, u).first;
        }
        pageFonts_.insert(it->second.id);
        return it->second;
    }

    int ImageObject(const QImage& image)
    {
        const qint64 key = image.cacheKey();
        auto it = imageIds_.find(key);
        if (it != imageIds_.end()) return it->second;
        const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
        QByteArray pixels;
        pixels.reserve(qsizetype(rgb.width()) * rgb.height() * 3);
        for (int y = 0; y < rgb.height(); ++y)
            pixels.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), qsizetype(rgb.width()) * 3);
        Picture pic;
        pic.width = rgb.width();
        pic.height = rgb.height();
        pic.data = Deflate(pixels);
        if (image.hasAlphaChannel()) {
            const QImage alpha = image.convertToFormat(QImage::Format_ARGB32);
            QByteArray mask;
            mask.reserve(qsizetype(alpha.width()) * alpha.height());
            for (int y = 0; y < alpha.height(); ++y) {
                const QRgb* line = reinterpret_cast<const QRgb*>(alpha.constScanLine(y));
                for (int x = 0; x < alpha.width(); ++x) mask.append(char(qAlpha(line[x])));
            }
            pic.mask = Deflate(mask);
        }
        pictures_.push_back(std::move(pic));
        const int id = int(pictures_.size());
        imageIds_.emplace(key, id);
        return id;
    }

    void FinishPage()
    {
        if (!open_) return;
        open_ = false;
        // Device pixels (300 to the inch, y downwards) onto PDF points (y upwards).
        const double hPt = device_->mm().height() * 72.0 / 25.4;
        const QByteArray base = Num(72.0 / kDpi) + " 0 0 " + Num(-72.0 / kDpi) + " 0 " + Num(hPt) + " cm\n";
        pages_.push_back({Deflate(base + page_), pageFonts_, pageImages_});
    }

    struct Picture {
        int width = 0, height = 0;
        QByteArray data, mask;
    };
    struct PageOut {
        QByteArray content;
        std::set<int> fonts, images;
    };

    PdfDevice* device_ = nullptr;
    QPen pen_;
    QBrush brush_;
    QTransform transform_;
    QByteArray page_;
    bool open_ = false;
    std::set<int> pageFonts_, pageImages_;
    std::vector<PageOut> pages_;
    std::map<TrueTypeFont*, UsedFont> fonts_;
    std::map<qint64, int> imageIds_;
    std::vector<Picture> pictures_;
};

QPaintEngine* PdfDevice::paintEngine() const
{
    return engine_;
}

// The objects of a file, numbered from 1, with their offsets for the cross-reference table.
class PdfFile {
public:
    int Reserve() { return int(++count_); }
    void Write(int id, const QByteArray& body)
    {
        if (offsets_.size() < size_t(id)) offsets_.resize(size_t(id), 0);
        offsets_[size_t(id) - 1] = out_.size();
        out_ += QByteArray::number(id) + " 0 obj\n" + body + "\nendobj\n";
    }
    void Stream(int id, const QByteArray& dict, const QByteArray& data)
    {
        Write(id, "<< " + dict + " /Length " + QByteArray::number(data.size()) + " >>\nstream\n" + data +
                      "\nendstream");
    }
    QByteArray Close(int root, int info)
    {
        const qsizetype xref = out_.size();
        out_ += "xref\n0 " + QByteArray::number(count_ + 1) + "\n0000000000 65535 f \n";
        for (qsizetype o : offsets_) out_ += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
        out_ += "trailer\n<< /Size " + QByteArray::number(count_ + 1) + " /Root " + QByteArray::number(root) +
                " 0 R /Info " + QByteArray::number(info) + " 0 R >>\nstartxref\n" + QByteArray::number(xref) +
                "\n%%EOF\n";
        return out_;
    }
    QByteArray out_ = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";

private:
    qsizetype count_ = 0;
    std::vector<qsizetype> offsets_;
};

QByteArray ToUnicodeMap(const std::map<quint16, QString>& unicode)
{
    QByteArray m =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    std::vector<std::pair<quint16, QString>> all(unicode.begin(), unicode.end());
    for (size_t i = 0; i < all.size(); i += 100) {
        const size_t n = std::min<size_t>(100, all.size() - i);
        m += QByteArray::number(qulonglong(n)) + " beginbfchar\n";
        for (size_t k = i; k < i + n; ++k) {
            m += '<' + QByteArray::number(all[k].first, 16).rightJustified(4, '0') + "> <";
            for (QChar c : all[k].second) m += QByteArray::number(c.unicode(), 16).rightJustified(4, '0');
            m += ">\n";
        }
        m += "endbfchar\n";
    }
    return m + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

// A subset's name: six capitals from its glyphs, then the font's name.
QByteArray SubsetName(const TrueTypeFont& font, const std::set<quint16>& glyphs)
{
    QByteArray key;
    for (quint16 g : glyphs) Put16(key, g);
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha1);
    QByteArray tag;
    for (int i = 0; i < 6; ++i) tag += char('A' + uchar(hash[i]) % 26);
    return tag + '+' + font.psName().toLatin1();
}

QByteArray PdfEngine::Finish(const QString& title)
{
    FinishPage();
    PdfFile f;
    const int catalog = f.Reserve();
    const int pagesId = f.Reserve();
    const int info = f.Reserve();
    std::map<int, int> fontObject, imageObject;
    for (auto& [font, used] : fonts_) fontObject[used.id] = f.Reserve();
    for (size_t i = 0; i < pictures_.size(); ++i) imageObject[int(i) + 1] = f.Reserve();
    std::vector<int> pageIds;
    for (size_t i = 0; i < pages_.size(); ++i) pageIds.push_back(f.Reserve());

    const QSizeF mm = device_->mm();
    const double wPt = mm.width() * 72.0 / 25.4;
    const double hPt = mm.height() * 72.0 / 25.4;
    QByteArray kids;
    for (size_t i = 0; i < pages_.size(); ++i) {
        const PageOut& p = pages_[i];
        const int content = f.Reserve();
        f.Stream(content, "/Filter /FlateDecode", p.content);
        QByteArray resources = "/Resources << /ProcSet [/PDF /Text /ImageC]";
        if (!p.fonts.empty()) {
            resources += " /Font <<";
            for (int id : p.fonts)
                resources +=
                    " /F" + QByteArray::number(id) + ' ' + QByteArray::number(fontObject[id]) + " 0 R";
            resources += " >>";
        }
        if (!p.images.empty()) {
            resources += " /XObject <<";
            for (int id : p.images)
                resources +=
                    " /Im" + QByteArray::number(id) + ' ' + QByteArray::number(imageObject[id]) + " 0 R";
            resources += " >>";
        }
        resources += " >>";
        f.Write(pageIds[i], "<< /Type /Page /Parent " + QByteArray::number(pagesId) + " 0 R /MediaBox [0 0 " +
                                Num(wPt) + ' ' + Num(hPt) + "] " + resources + " /Contents " +
                                QByteArray::number(content) + " 0 R >>");
        kids += QByteArray::number(pageIds[i]) + " 0 R ";
    }
    f.Write(pagesId, "<< /Type /Pages /Kids [" + kids + "] /Count " +
                         QByteArray::number(qulonglong(pages_.size())) + " >>");
    f.Write(catalog, "<< /Type /Catalog /Pages " + QByteArray::number(pagesId) + " 0 R >>");

    for (auto& [font, used] : fonts_) {
        const QByteArray name = SubsetName(*font, used.glyphs);
        const QByteArray program = font->Subset(used.glyphs);
        const int file = f.Reserve(), descriptor = f.Reserve(), cid = f.Reserve(), toUnicode = f.Reserve();
        f.Stream(file, "/Filter /FlateDecode /Length1 " + QByteArray::number(program.size()),
                 Deflate(program));
        f.Write(descriptor, font->Descriptor(file, name).toLatin1());
        QByteArray widths = "[";
        for (quint16 g : used.glyphs)
            widths += QByteArray::number(g) + " [" + QByteArray::number(font->Milli(font->Advance(g))) + "] ";
        widths += ']';
        f.Write(cid, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
                         " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> "
                         "/FontDescriptor " +
                         QByteArray::number(descriptor) + " 0 R /CIDToGIDMap /Identity /DW 0 /W " + widths +
                         " >>");
        f.Stream(toUnicode, "/Filter /FlateDecode", Deflate(ToUnicodeMap(used.unicode)));
        f.Write(fontObject[used.id], "<< /Type /Font /Subtype /Type0 /BaseFont /" + name +
                                         " /Encoding /Identity-H /DescendantFonts [" +
                                         QByteArray::number(cid) + " 0 R] /ToUnicode " +
                                         QByteArray::number(toUnicode) + " 0 R >>");
    }
    for (size_t i = 0; i < pictures_.size(); ++i) {
        const Picture& pic = pictures_[i];
        QByteArray dict = "/Type /XObject /Subtype /Image /Width " + QByteArray::number(pic.width) +
                          " /Height " + QByteArray::number(pic.height) +
                          " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode";
        if (!pic.mask.isEmpty()) {
            const int mask = f.Reserve();
            f.Stream(mask,
                     "/Type /XObject /Subtype /Image /Width " + QByteArray::number(pic.width) + " /Height " +
                         QByteArray::number(pic.height) +
                         " /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /FlateDecode",
                     pic.mask);
            dict += " /SMask " + QByteArray::number(mask) + " 0 R";
        }
        f.Stream(imageObject[int(i) + 1], dict, pic.data);
    }
    f.Write(info,
            "<< /Title " + Utf16Hex(title) + " /Creator " + Utf16Hex(QStringLiteral("Saldos de clientes")) +
                " /Producer " + Utf16Hex(QStringLiteral("Saldos de clientes")) + " /CreationDate (D:" +
                QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + ") >>");
    return f.Close(catalog, info);
}

}  // namespace

QByteArray DocumentToPdf(const Document& doc)
{
    PdfEngine engine;
    PdfDevice device(doc.paper, &engine);
    QPainter painter;
    if (!painter.begin(&device)) return {};
    const double px = kDpi / 25.4;
    for (int i = 0; i < int(doc.pages.size()); ++i) {
        if (i > 0) engine.NewPage();
        PaintPage(painter, doc, i, px);
    }
    if (!painter.end()) return {};
    return engine.Finish(doc.title);
}

}  // namespace report
