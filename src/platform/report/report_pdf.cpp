/*
 * Renders a Document to PDF bytes without a printer: DocumentToPdf runs PaintPage on a PdfDevice
 * whose engine, PdfEngine, turns each QPainter call into PDF content operators in 300-per-inch
 * device pixels. Text is shaped again with QTextLayout to learn glyph ids and positions. Those
 * glyphs are written in embedded TrueType subsets with a ToUnicode map, or as filled outlines when
 * a face may not be embedded. Pictures are stored once per image key, deflated, with a soft mask
 * for alpha. The engine needs begin, then NewPage between pages, then the painter's end, before
 * Finish assembles every object through PdfFile, which keeps the offsets for the cross-reference
 * table.
 */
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
#include "platform/report/report_pdf_font.h"

namespace report {

using pdf_font::FaceKey;
using pdf_font::FontCache;
using pdf_font::Fonts;
using pdf_font::Put16;
using pdf_font::TrueTypeFont;

namespace {

// Device resolution for layout and drawing. One device pixel is 72/300 = 0.24 PDF point, the
// factor FinishPage applies.
constexpr double kDpi = 300.0;

// ---- PDF ----

QByteArray Num(double v)
{
    // Shortest fixed-point text with up to four decimals: 0.24 prints as "0.24" and 12.0 as "12".
    // Anything smaller than 0.00005 prints as "0", so no "-0" appears.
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
    // A PDF text string in UTF-16 with its byte-order mark, one four-digit hex group per UTF-16
    // unit: "Añ" gives <FEFF004100F1>.
    QByteArray out = "<FEFF";
    for (QChar c : s) out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return out + '>';
}

// One embedded font as used by the whole document. id numbers its /F resource, glyphs is the
// subset to embed and the widths to list, and unicode feeds the ToUnicode map.
struct UsedFont {
    TrueTypeFont* font = nullptr;
    int id = 0;  // /F<id>
    std::set<quint16> glyphs;
    std::map<quint16, QString> unicode;  // the text each glyph stands for
};

class PdfEngine;

// Paint device that reports the paper at kDpi, so QPainter and text layout work in 300-per-inch
// pixels: 210 mm wide gives 2480 pixels. It hands back the engine it was given and does not delete
// it.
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
    // Claiming every feature keeps QPainter from emulating any of them, so each call reaches the
    // methods below.
    PdfEngine() : QPaintEngine(AllFeatures) {}

    bool begin(QPaintDevice* device) override
    {
        // The device must be a PdfDevice; the first page opens here.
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

    // Only pen, brush and transform are kept; other state changes are dropped.
    void updateState(const QPaintEngineState& changed) override
    {
        if (changed.state() & DirtyPen) pen_ = changed.pen();
        if (changed.state() & DirtyBrush) brush_ = changed.brush();
        if (changed.state() & DirtyTransform) transform_ = changed.transform();
    }

    void drawPath(const QPainterPath& path) override
    {
        // A fully transparent pen or brush counts as absent, and a path with neither draws
        // nothing.
        const bool fill = brush_.style() != Qt::NoBrush && brush_.color().alpha() > 0;
        const bool stroke = pen_.style() != Qt::NoPen && pen_.color().alpha() > 0;
        if (!fill && !stroke) return;
        Begin();
        if (fill) page_ += Color(brush_.color()) + " rg\n";
        if (stroke) StrokeState();
        // Coordinates stay in device pixels; FinishPage's base matrix maps them onto the page.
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
        // The operator follows what is painted: B or B* for fill and stroke, f or f* for fill
        // only, S for stroke. The star forms are for the odd-even rule.
        page_ += fill && stroke ? (evenOdd ? "B*\n" : "B\n") : fill ? (evenOdd ? "f*\n" : "f\n") : "S\n";
        End();
    }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        if (count < 2) return;
        QPainterPath path(points[0]);
        for (int i = 1; i < count; ++i) path.lineTo(points[i]);
        // A polyline is stroked only: the brush is cleared for the call and put back afterwards.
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
        // Only the source part is embedded; the whole image is used as is when the source rect
        // covers it.
        const QImage part = sr.toRect() == image.rect() ? image : image.copy(sr.toRect());
        const int id = ImageObject(part);
        Begin();
        // The matrix maps the image's unit square onto r upside down, because image space has y
        // up. For r at (100, 200) sized 50 by 40 it is "50 0 0 -40 100 240 cm".
        page_ += Num(r.width()) + " 0 0 " + Num(-r.height()) + ' ' + Num(r.left()) + ' ' + Num(r.bottom()) +
                 " cm /Im" + QByteArray::number(id) + " Do\n";
        End();
        // The image id is recorded for this page's /XObject resources.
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
        // Closes the current page if one is open, and clears the per-page buffer and resource
        // sets. Fonts and pictures persist across pages and are written once in Finish.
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
        // q saves the graphics state, so End's Q undoes this transform and any colour set in
        // between.
        page_ += "q\n";
        // QTransform's m11, m12, m21, m22, dx, dy are in the order cm takes its six operands.
        if (!transform_.isIdentity())
            page_ += Num(transform_.m11()) + ' ' + Num(transform_.m12()) + ' ' + Num(transform_.m21()) + ' ' +
                     Num(transform_.m22()) + ' ' + Num(transform_.dx()) + ' ' + Num(transform_.dy()) +
                     " cm\n";
    }
    void End() { page_ += "Q\n"; }

    static QByteArray Color(const QColor& c)
    {
        // Alpha is dropped, so colours are opaque.
        return Num(c.redF()) + ' ' + Num(c.greenF()) + ' ' + Num(c.blueF());
    }

    void StrokeState()
    {
        // A zero-width pen is drawn one device pixel wide, 0.24 pt.
        const double width = pen_.widthF() > 0 ? pen_.widthF() : 1.0;
        page_ += Color(pen_.color()) + " RG " + Num(width) + " w ";
        // Flat, round and other caps map to PDF caps 0, 1 and 2; miter, round and other joins map
        // to joins 0, 1 and 2.
        page_ += pen_.capStyle() == Qt::FlatCap ? "0 J " : pen_.capStyle() == Qt::RoundCap ? "1 J " : "2 J ";
        page_ += pen_.joinStyle() == Qt::MiterJoin   ? "0 j\n"
                 : pen_.joinStyle() == Qt::RoundJoin ? "1 j\n"
                                                     : "2 j\n";
        if (pen_.style() != Qt::SolidLine) {
            page_ += '[';
            // Qt dash lengths are in pen widths and PDF's are in user units, so each is scaled:
            // DashLine's 4, 2 at width 2 gives [8 4] 0 d.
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
        // Per-thread cache keyed by font, hinting preference and text; past 4000 entries it is
        // emptied whole. The returned reference must be used before the next call, which may clear
        // the cache.
        thread_local QHash<QString, Shaped> shapes;
        const QString key = font.key() + QLatin1Char('|') + QString::number(int(font.hintingPreference())) +
                            QLatin1Char('|') + text;
        auto it = shapes.constFind(key);
        if (it != shapes.constEnd()) return *it;
        if (shapes.size() > 4000) shapes.clear();
        Shaped shaped;
        // Laid out on the PDF device so metrics match the painter's 300-per-inch pixels; NoWrap
        // keeps the text to a single line.
        QTextLayout layout(text, font, device_);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        if (line.isValid()) {
            shaped.baseline = line.ascent();
            // at walks the text across runs, so each run's glyphs are matched to the characters
            // after the previous run's.
            qsizetype at = 0;
            for (const QGlyphRun& glyphRun : layout.glyphRuns()) {
                const QRawFont raw = glyphRun.rawFont();
                Shaped::Run run;
                run.font = Font(raw);
                // A face that may not be embedded keeps no font, and its glyphs are captured as
                // outlines now.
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
            // Each outline is moved by the origin plus its glyph position, less the baseline,
            // since positions count from the line's top.
            for (size_t i = 0; i < run.outlines.size(); ++i)
                drawPath(run.outlines[i].translated(origin.x() + positions[qsizetype(i)].x(),
                                                    origin.y() + positions[qsizetype(i)].y() - baseline));
            brush_ = kept;
            pen_ = keptPen;
            return;
        }
        UsedFont& used = Used(font);
        // The first text seen for a glyph is kept: emplace leaves an existing entry alone.
        for (const auto& [g, shown] : run.texts) used.unicode.emplace(g, shown);
        const double size = run.size;
        Begin();
        // Font size is in device pixels, because user space here is device pixels.
        page_ += "BT\n" + Color(color) + " rg\n/F" + QByteArray::number(used.id) + ' ' + Num(size) + " Tf\n";
        // The Tm matrix flips y back so glyphs stand upright under the page's flipped base matrix,
        // and starts at the first glyph on the baseline.
        page_ += "1 0 0 -1 " + Num(origin.x() + positions[0].x()) + ' ' +
                 Num(origin.y() + positions[0].y() - baseline) + " Tm\n[<";
        double x = positions[0].x();
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            const quint16 g = quint16(glyphs[i]);
            used.glyphs.insert(g);
            if (i > 0) {
                // The shaper's position against where the previous glyph's width left the pen.
                const double gap = positions[i].x() - x;
                // TJ subtracts its numbers in thousandths of the size. A gap of 0.5 px at size 50
                // is written as -10, which moves the next glyph 0.5 px right.
                if (std::abs(gap) > 0.001) page_ += "> " + Num(-gap * 1000.0 / size) + " <";
                x = positions[i].x();
            }
            static const char kHex[] = "0123456789ABCDEF";
            // Glyph ids go as four hex digits each, since Identity-H reads two bytes per glyph.
            page_.append(kHex[g >> 12])
                .append(kHex[(g >> 8) & 15])
                .append(kHex[(g >> 4) & 15])
                .append(kHex[g & 15]);
            // The pen advances by the same advance that feeds /W in Finish, so the gaps above
            // match what a viewer computes. 1139 units at 2048 per em and size 50 give 27.81 px.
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
        // The font's glyph for one character taken alone, cached per call; 0 when the character
        // maps to none or to several.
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
            // "fin" shaped as a ligature and "n": "f" alone is not the ligature, so end runs past
            // "i" up to "n", whose glyph is the next one, and the ligature gets "fi". For a run's
            // last glyph, a mismatch takes all the text left.
            if (glyphOf(c) != glyphs[gi]) {
                while (end < text.size() &&
                       (gi + 1 >= glyphs.size() || glyphOf(character(end)) != glyphs[gi + 1]))
                    end += character(end).size();
            }
            // Glyph 0 gets no text but still consumes its characters.
            if (glyphs[gi] != 0) out.emplace_back(quint16(glyphs[gi]), text.mid(at, end - at));
            at = end;
        }
        return out;
    }

    TrueTypeFont* Font(const QRawFont& raw)
    {
        FontCache& cache = Fonts();
        // The cache from Fonts() is locked by its mutex while it is searched and filled. Each face
        // is loaded once, and a face that failed to load gives nullptr.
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
            // Ids start at 1 in order of first use in this document. Each call also marks the font
            // as used on the current page.
            u.id = int(fonts_.size()) + 1;
            it = fonts_.emplace(font, u).first;
        }
        pageFonts_.insert(it->second.id);
        return it->second;
    }

    int ImageObject(const QImage& image)
    {
        // Keyed by QImage::cacheKey, so the same image drawn again, or a copy still sharing its
        // data, becomes one object.
        const qint64 key = image.cacheKey();
        auto it = imageIds_.find(key);
        if (it != imageIds_.end()) return it->second;
        // A picture without colour (the tax agency's QR code, a scanned signature) goes as one grey
        // byte per pixel: a third of the data to write and compress.
        Picture pic;
        pic.gris = !image.hasAlphaChannel() && image.isGrayscale();
        const QImage rgb =
            image.convertToFormat(pic.gris ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
        // Rows are copied without the scanline padding Qt adds for 4-byte alignment: an RGB row
        // 101 pixels wide takes 303 bytes of a 304-byte scanline.
        const qsizetype fila = qsizetype(rgb.width()) * (pic.gris ? 1 : 3);
        QByteArray pixels;
        pixels.reserve(fila * rgb.height());
        for (int y = 0; y < rgb.height(); ++y)
            pixels.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), fila);
        pic.width = rgb.width();
        pic.height = rgb.height();
        pic.data = Deflate(pixels);
        // Alpha goes into a separate one-byte-per-pixel mask, written in Finish as the picture's
        // /SMask.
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
        // Picture ids are one more than the index in pictures_; Finish relies on that numbering.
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
        // A4's 297 mm is 841.89 pt, so device (0, 0) lands at the top-left corner (0, 841.89).
        const QByteArray base = Num(72.0 / kDpi) + " 0 0 " + Num(-72.0 / kDpi) + " 0 " + Num(hPt) + " cm\n";
        // The base matrix goes in front of the page's operators. The stream is stored compressed,
        // together with the page's font and image ids for its /Resources.
        pages_.push_back({Deflate(base + page_), pageFonts_, pageImages_});
    }

    struct Picture {
        int width = 0, height = 0;
        bool gris = false;  // DeviceGray, one byte per pixel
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
    // Numbers are handed out before bodies are written, so objects can refer to ones written
    // later.
    int Reserve() { return int(++count_); }
    void Write(int id, const QByteArray& body)
    {
        // Offsets are indexed by id, so objects may be written in any order.
        if (offsets_.size() < size_t(id)) offsets_.resize(size_t(id), 0);
        offsets_[size_t(id) - 1] = out_.size();
        out_ += QByteArray::number(id) + " 0 obj\n" + body + "\nendobj\n";
    }
    void Stream(int id, const QByteArray& dict, const QByteArray& data)
    {
        Write(id, "<< " + dict + " /Length " + QByteArray::number(data.size()) + " >>\nstream\n" + data +
                      "\nendstream");
    }
    // Each cross-reference entry is a 10-digit offset, a generation and a flag, and entry 0 heads
    // the free list. Every reserved number needs a Write before Close, since the table lists
    // count_ objects from offsets_.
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
    // A CMap whose codes are two-byte glyph ids, matching Identity-H.
    QByteArray m =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    std::vector<std::pair<quint16, QString>> all(unicode.begin(), unicode.end());
    // Entries go in blocks of at most 100 per beginbfchar, so 250 glyphs give blocks of 100, 100
    // and 50.
    for (size_t i = 0; i < all.size(); i += 100) {
        const size_t n = std::min<size_t>(100, all.size() - i);
        m += QByteArray::number(qulonglong(n)) + " beginbfchar\n";
        for (size_t k = i; k < i + n; ++k) {
            m += '<' + QByteArray::number(all[k].first, 16).rightJustified(4, '0') + "> <";
            // The target is the glyph's text as UTF-16 hex; a ligature maps to several characters.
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
    // The tag depends only on the glyph set, so the same subset gets the same name. A hash byte of
    // 79 gives 79 % 26 = 1, the letter B.
    for (int i = 0; i < 6; ++i) tag += char('A' + uchar(hash[i]) % 26);
    return tag + '+' + font.psName().toLatin1();
}

QByteArray PdfEngine::Finish(const QString& title)
{
    // Closes the last page if it is still open; after the painter's end this does nothing.
    FinishPage();
    PdfFile f;
    // Numbers are reserved first, so pages can name fonts and pictures before those are written.
    // With one font, one picture and two pages: catalog 1, page tree 2, info 3, font 4, picture 5,
    // pages 6 and 7, contents 8 and 9, font parts 10 to 13, and a mask, if any, at 14.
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
        // Each page lists only the fonts and pictures its own content uses.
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
        // Every page gets the same MediaBox, the paper size in points.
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
        // Each font is a Type0 font over a CIDFontType2 descendant, with its subset program,
        // descriptor and ToUnicode map as separate objects.
        const int file = f.Reserve(), descriptor = f.Reserve(), cid = f.Reserve(), toUnicode = f.Reserve();
        // /Length1 is the program's size before compression.
        f.Stream(file, "/Filter /FlateDecode /Length1 " + QByteArray::number(program.size()),
                 Deflate(program));
        f.Write(descriptor, font->Descriptor(file, name).toLatin1());
        QByteArray widths = "[";
        // Widths per glyph id in thousandths of the size, with /DW 0 for any glyph not listed.
        // /CIDToGIDMap /Identity makes the codes drawn in DrawRun glyph ids directly.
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
        // Grey pictures use DeviceGray and others DeviceRGB, at 8 bits per component as
        // ImageObject wrote them.
        QByteArray dict = "/Type /XObject /Subtype /Image /Width " + QByteArray::number(pic.width) +
                          " /Height " + QByteArray::number(pic.height) +
                          (pic.gris ? " /ColorSpace /DeviceGray" : " /ColorSpace /DeviceRGB") +
                          " /BitsPerComponent 8 /Filter /FlateDecode";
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
    // The creation date is in local time, without a zone.
    f.Write(info,
            "<< /Title " + Utf16Hex(title) + " /Creator " + Utf16Hex(QStringLiteral("Saldos de clientes")) +
                " /Producer " + Utf16Hex(QStringLiteral("Saldos de clientes")) + " /CreationDate (D:" +
                QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + ") >>");
    return f.Close(catalog, info);
}

}  // namespace

// Paints every page through PaintPage onto a fresh engine and returns the file, or an empty array
// if the painter cannot begin or end. A document with no pages still yields one blank page, since
// begin opens a page and end closes it.
QByteArray DocumentToPdf(const Document& doc)
{
    PdfEngine engine;
    PdfDevice device(doc.paper, &engine);
    QPainter painter;
    if (!painter.begin(&device)) return {};
    // 300/25.4, about 11.81 device pixels per millimetre.
    const double px = kDpi / 25.4;
    for (int i = 0; i < int(doc.pages.size()); ++i) {
        if (i > 0) engine.NewPage();
        PaintPage(painter, doc, i, px);
    }
    if (!painter.end()) return {};
    return engine.Finish(doc.title);
}

}  // namespace report
