#pragma once
// The TrueType fonts the PDF writer embeds: each face's tables read once per process, glyphs
// handed out without their hinting instructions, and the subset of the glyphs a document uses.

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <unordered_map>
#include <vector>

#include <QByteArray>
#include <QRawFont>
#include <QString>

namespace report::pdf_font {

// Appends `v` as two bytes, high byte first, as font and PDF tables hold numbers.
void Put16(QByteArray& b, quint32 v);

// A font's tables as print needs them, read once per process. Glyphs are handed out without
// their hinting instructions, each glyph stripped once.
class TrueTypeFont {
public:
    explicit TrueTypeFont(const QRawFont& raw);

    bool ok() const { return ok_; }
    bool embeddable() const { return embeddable_; }
    int numGlyphs() const { return numGlyphs_; }
    int unitsPerEm() const { return unitsPerEm_; }
    QString psName() const { return psName_; }
    // In thousandths of the em, as PDF widths and font descriptors take them.
    int Milli(int units) const;
    int Advance(quint32 g) const { return g < advances_.size() ? advances_[g] : 0; }

    // The glyph without instructions, and the glyphs a composite glyph is made of.
    const QByteArray& Glyph(quint32 g, std::vector<quint16>* components);
    // A TrueType font holding the glyphs (and their components, and .notdef) under their own
    // numbers; the others are empty.
    QByteArray Subset(std::set<quint16> glyphs);
    // The PDF font descriptor, its font file being object `fontFile`.
    QString Descriptor(int fontFile, const QByteArray& name) const;

private:
    struct Entry {
        QByteArray bytes;
        std::vector<quint16> parts;
    };
    static QByteArray Strip(const QByteArray& g, std::vector<quint16>* parts);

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

FontCache& Fonts();
QString FaceKey(const QRawFont& raw);

}  // namespace report::pdf_font
