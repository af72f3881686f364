#pragma once
// cStringBuilder: a growable text buffer for building long texts piece by piece. Its capacity
// grows in whole chunks (8192 characters by default) and is reported as the system's callers
// expect; sizes are counted in bytes, two per UTF-16 character, in 32-bit signed arithmetic, and a
// size that leaves that range raises Overflow (6).
//
// The storage itself is a QString holding exactly the used text: the room beyond it was blanks
// that no member ever shows, so it is not kept, and nothing is ever moved outside the used part.

#include <QString>

namespace jsonscript {

class cStringBuilder {
public:
    static constexpr qint32 kDefaultChunkBytes = 16384;

    qint32 Length() const { return qint32(text_.size()); }
    qint32 Capacity() const { return capacity_ / 2; }
    qint32 ChunkSize() const { return chunk_ / 2; }
    // Raises Overflow (6) when doubling overflows and Invalid argument (5) for 0 or less, which
    // would make the buffer grow forever.
    void ChunkSize(qint32 iChunkSize);

    QString toString() const { return text_; }
    void TheString(const QString& sThis);
    void Clear();

    void AppendNL(const QString& sThis);
    void Append(const QString& sThis);
    void Append(QStringView sThis);
    void AppendByVal(QString sThis) { Append(sThis); }
    // Zero-based iIndex; Subscript out of range (9) outside 0..Length. A failed call changes nothing.
    void Insert(qint32 iIndex, const QString& sThis);
    void InsertByVal(qint32 iIndex, QString sThis) { Insert(iIndex, sThis); }
    // Removes lLen characters from zero-based iIndex; Subscript out of range (9) unless the whole
    // span lies in the used text (negative values included).
    void Remove(qint32 iIndex, qint32 lLen);
    // One-based position of sToFind from lStartIndex (below 1 = from the start), 0 when absent.
    // compare 0 matches character codes exactly, any other value ignores case.
    qint32 Find(const QString& sToFind, qint32 lStartIndex = 1, qint32 compare = 1) const;
    void HeapMinimize();

private:
    // Capacity in bytes after making room for `addBytes` more; raises Overflow.
    qint32 grownCapacity(qint64 addBytes) const;
    // The bytes in use: the text holds exactly the used part.
    qint32 usedBytes() const { return qint32(text_.size() * 2); }

    QString text_;
    qint32 chunk_ = kDefaultChunkBytes;
    qint32 capacity_ = 0;
};

}  // namespace jsonscript
