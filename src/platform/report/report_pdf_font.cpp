/*
 * Reads a TrueType face's tables through QRawFont and writes what the PDF needs: a subset font
 * file and a font descriptor. The constructor parses head, hhea, maxp, loca and hmtx, and sets ok_
 * only once every size check passes. Glyph strips hinting instructions and caches each result in
 * stripped_ by glyph number. Subset calls Glyph to pull in composite parts, then rebuilds the
 * glyf, loca and hmtx tables, the header tables, a minimal cmap and name, and the table directory
 * with checksums. Fonts holds one cache for the whole process, with a mutex for its callers, and
 * FaceKey names its entries.
 */
#include "platform/report/report_pdf_font.h"

#include <algorithm>
#include <cmath>

namespace report::pdf_font {

namespace {

// Big-endian read with no range check; callers check table sizes first.
quint16 U16(const QByteArray& b, qsizetype at)
{
    return quint16((uchar(b[at]) << 8) | uchar(b[at + 1]));
}

quint32 U32(const QByteArray& b, qsizetype at)
{
    return (quint32(U16(b, at)) << 16) | U16(b, at + 2);
}

void Put32(QByteArray& b, quint32 v)
{
    Put16(b, v >> 16);
    Put16(b, v & 0xffff);
}

// Overwrites two bytes in place, so `at + 1` must already exist.
void Set16(QByteArray& b, qsizetype at, quint32 v)
{
    b[at] = char((v >> 8) & 0xff);
    b[at + 1] = char(v & 0xff);
}

// Sums big-endian 32-bit words, wrapping on overflow, and pads a short tail with zeros: the bytes
// 01 02 03 count as 0x01020300.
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

}  // namespace

void Put16(QByteArray& b, quint32 v)
{
    b.append(char((v >> 8) & 0xff)).append(char(v & 0xff));
}

TrueTypeFont::TrueTypeFont(const QRawFont& raw)
{
    head_ = raw.fontTable("head");
    hhea_ = raw.fontTable("hhea");
    maxp_ = raw.fontTable("maxp");
    os2_ = raw.fontTable("OS/2");
    post_ = raw.fontTable("post");
    glyf_ = raw.fontTable("glyf");
    const QByteArray loca = raw.fontTable("loca");
    const QByteArray hmtx = raw.fontTable("hmtx");
    // When any check fails, ok_ stays false and the later fields keep their defaults.
    if (head_.size() < 54 || hhea_.size() < 36 || maxp_.size() < 6 || glyf_.isEmpty()) return;
    unitsPerEm_ = U16(head_, 18);
    numGlyphs_ = U16(maxp_, 4);
    // A nonzero indexToLocFormat means 32-bit offsets. Short offsets are stored halved, so an
    // entry of 0x0010 becomes offset 32.
    const bool longLoca = U16(head_, 50) != 0;
    // Glyph g spans loca[g] to loca[g+1], so numGlyphs + 1 entries are needed.
    if (unitsPerEm_ == 0 || loca.size() < (numGlyphs_ + 1) * (longLoca ? 4 : 2)) return;
    loca_.resize(size_t(numGlyphs_) + 1);
    for (int i = 0; i <= numGlyphs_; ++i)
        loca_[size_t(i)] = longLoca ? U32(loca, i * 4) : quint32(U16(loca, i * 2)) * 2;
    const int metrics = U16(hhea_, 34);
    if (metrics == 0 || hmtx.size() < metrics * 4) return;
    advances_.resize(size_t(numGlyphs_));
    lsbs_.resize(size_t(numGlyphs_));
    for (int i = 0; i < numGlyphs_; ++i) {
        // Glyphs past numberOfHMetrics reuse the last advance, and their lsbs follow as 2-byte
        // entries. With metrics 3 and i 5, the advance comes from entry 2 and the lsb from byte 12
        // + 4 = 16.
        const int m = std::min(i, metrics - 1);
        advances_[size_t(i)] = U16(hmtx, m * 4);
        const qsizetype lsbAt = i < metrics ? i * 4 + 2 : metrics * 4 + (i - metrics) * 2;
        lsbs_[size_t(i)] = lsbAt + 2 <= hmtx.size() ? qint16(U16(hmtx, lsbAt)) : 0;
    }
    // fsType 2: the font's licence forbids embedding; its text is then drawn as outlines.
    embeddable_ = os2_.size() < 10 || (U16(os2_, 8) & 0x000f) != 0x0002;
    // A family "A B" with style "Semi Bold" gives "AB-SemiBold"; Book and Regular add nothing.
    psName_ = raw.familyName();
    psName_.remove(QLatin1Char(' '));
    if (!raw.styleName().isEmpty() && raw.styleName() != QLatin1String("Book") &&
        raw.styleName() != QLatin1String("Regular"))
        psName_ += QLatin1Char('-') + QString(raw.styleName()).remove(QLatin1Char(' '));
    bbox_ = {qint16(U16(head_, 36)), qint16(U16(head_, 38)), qint16(U16(head_, 40)), qint16(U16(head_, 42))};
    ascent_ = qint16(U16(hhea_, 4));
    descent_ = qint16(U16(hhea_, 6));
    // The OS/2 cap height is at offset 88, so a shorter table falls back to the ascent.
    capHeight_ = os2_.size() >= 90 ? qint16(U16(os2_, 88)) : ascent_;
    // A 16.16 fixed-point value: 0xFFF40000 gives -12.0.
    italicAngle_ = post_.size() >= 8 ? double(qint32(U32(post_, 4))) / 65536.0 : 0.0;
    fixedPitch_ = post_.size() >= 16 && U32(post_, 12) != 0;
    ok_ = true;
}

int TrueTypeFont::Milli(int units) const
{
    // With 2048 units per em, 1024 units give 500.
    return int(std::lround(units * 1000.0 / unitsPerEm_));
}

const QByteArray& TrueTypeFont::Glyph(quint32 g, std::vector<quint16>* components)
{
    auto it = stripped_.find(g);
    if (it == stripped_.end()) {
        Entry e;
        // A number out of range caches an empty entry.
        if (g < quint32(numGlyphs_)) e.bytes = Strip(glyf_.mid(loca_[g], loca_[g + 1] - loca_[g]), &e.parts);
        it = stripped_.emplace(g, std::move(e)).first;
    }
    if (components) *components = it->second.parts;
    return it->second.bytes;
}

QByteArray TrueTypeFont::Subset(std::set<quint16> glyphs)
{
    // Glyph 0 (.notdef) is always kept.
    glyphs.insert(0);
    std::vector<quint16> pending(glyphs.begin(), glyphs.end());
    // A worklist adds composite parts transitively; insert().second stops duplicates from being
    // visited twice.
    while (!pending.empty()) {
        const quint16 g = pending.back();
        pending.pop_back();
        std::vector<quint16> parts;
        Glyph(g, &parts);
        for (quint16 p : parts)
            if (p < numGlyphs_ && glyphs.insert(p).second) pending.push_back(p);
    }
    // Glyphs keep their numbers, so unused slots up to the highest get zero-length entries: {0, 5}
    // gives n = 6, with 1 to 4 empty.
    const int n = *glyphs.rbegin() + 1;
    QByteArray glyf, loca, hmtx;
    for (int g = 0; g < n; ++g) {
        Put32(loca, quint32(glyf.size()));
        if (glyphs.count(quint16(g))) {
            glyf += Glyph(quint32(g), nullptr);
            while (glyf.size() % 4) glyf.append('\0');
        }
        // Every glyph gets a long metric, which is why numberOfHMetrics is set to n.
        Put16(hmtx, Advance(quint32(g)));
        Put16(hmtx, quint16(g < numGlyphs_ ? lsbs_[size_t(g)] : 0));
    }
    // The closing offset ends the last glyph.
    Put32(loca, quint32(glyf.size()));
    QByteArray head = head_.left(54);
    Set16(head, 50, 1);  // long offsets
    // checksumAdjustment must be zero while the file checksum is summed.
    head[8] = head[9] = head[10] = head[11] = 0;
    QByteArray hhea = hhea_.left(36);
    Set16(hhea, 34, quint32(n));
    QByteArray maxp = maxp_;
    Set16(maxp, 4, quint32(n));
    if (maxp.size() >= 32) Set16(maxp, 26, 0);  // no instructions left
    QByteArray post = post_.size() >= 32 ? post_.left(32) : QByteArray(32, '\0');
    post[0] = 0, post[1] = 3, post[2] = 0, post[3] = 0;  // version 3: no glyph names
    QByteArray cmap;  // one empty format 4 subtable: glyphs are reached by number
    // Version 0 with one subtable, platform 3 encoding 1, at offset 12.
    for (quint32 v : {0u, 1u, 3u, 1u}) Put16(cmap, v);
    Put32(cmap, 12);
    // The only segment is the required end segment 0xFFFF with delta 1, so it maps to glyph 0.
    for (quint32 v : {4u, 24u, 0u, 2u, 2u, 0u, 0u, 0xFFFFu, 0u, 0xFFFFu, 1u, 0u}) Put16(cmap, v);
    QByteArray name;
    const QByteArray ps = psName_.toLatin1();
    for (quint32 v : {0u, 1u, 6u}) Put16(name, v);
    // One record, nameID 6, for Windows US English; its length is two bytes per character, as each
    // Latin-1 byte is written as a 16-bit code.
    for (quint32 v : {3u, 1u, 0x409u, 6u, quint32(ps.size() * 2), 0u}) Put16(name, v);
    for (char c : ps) Put16(name, uchar(c));

    std::map<QByteArray, QByteArray> tables = {{"OS/2", os2_}, {"cmap", cmap}, {"glyf", glyf}, {"head", head},
                                               {"hhea", hhea}, {"hmtx", hmtx}, {"loca", loca}, {"maxp", maxp},
                                               {"name", name}, {"post", post}};
    // The OS/2 table is omitted when the source face has none.
    if (os2_.isEmpty()) tables.erase("OS/2");
    QByteArray out;
    const int count = int(tables.size());
    // power is the largest power of two not above count: 10 tables give power 8 and log 3, so
    // searchRange is 128 and rangeShift is 32.
    int power = 1, log = 0;
    while (power * 2 <= count) power *= 2, ++log;
    Put32(out, 0x00010000);
    Put16(out, quint32(count));
    Put16(out, quint32(power * 16));
    Put16(out, quint32(log));
    Put16(out, quint32(count * 16 - power * 16));
    // Data follows the 12-byte header and the 16-byte entries; std::map keeps the tags sorted.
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
        // The whole-file sum is made to equal 0xB1B0AFBA. The adjustment goes at offset 8 of head,
        // after head's own directory checksum was taken with it zero.
        const quint32 adjust = 0xB1B0AFBAu - Checksum(out);
        const qsizetype at = offset + headAt + 8;
        Set16(out, at, adjust >> 16);
        Set16(out, at + 2, adjust & 0xffff);
    }
    return out;
}

QString TrueTypeFont::Descriptor(int fontFile, const QByteArray& name) const
{
    // Descriptor flag bits: 1 for fixed pitch, 32 for nonsymbolic, 64 for italic.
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

// Drops a glyph's instructions; notes a composite glyph's parts.
QByteArray TrueTypeFont::Strip(const QByteArray& g, std::vector<quint16>* parts)
{
    // The glyph header is 10 bytes; shorter data, including an empty glyph, is returned as is.
    if (g.size() < 10) return g;
    const qint16 contours = qint16(U16(g, 0));
    // For a simple glyph, the instruction length follows the contour end points. It is rewritten
    // as 0 and the instructions are skipped; truncated data yields an empty glyph.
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
        // Each component holds flags, a glyph number and arguments of 4 or 2 bytes (0x0001), then
        // a scale of 2, 4 or 8 bytes. Bit 0x0020 says another component follows.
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
    // Clears the instructions bit (0x0100) on the last component, whose trailing instructions were
    // cut off.
    Set16(out, lastFlags, flags & ~0x0100u);
    return out;
}

FontCache& Fonts()
{
    // A function-local static, so it is initialised once, even with several threads.
    static FontCache cache;
    return cache;
}

QString FaceKey(const QRawFont& raw)
{
    // Family, style name, weight and style enum, joined by '|'.
    return raw.familyName() + QLatin1Char('|') + raw.styleName() + QLatin1Char('|') +
           QString::number(raw.weight()) + QLatin1Char('|') + QString::number(int(raw.style()));
}

}  // namespace report::pdf_font
