/*
 * Implements the builder's editing members over a QString that holds only the used text, while
 * capacity_ tracks the reported room in bytes apart from it. Growth goes through grownCapacity, or
 * the same rounding in TheString, which checks the 32-bit byte limit before the text changes, so a
 * call that raises leaves text and capacity as they were. Clear and HeapMinimize are the only
 * members that lower the capacity.
 */
#include "jsonscript/string_builder.h"

#include <limits>

#include "jsonscript/script_error.h"
#include "platform/runtime/vb_runtime.h"

namespace jsonscript {

using jsonscript::Raise;

namespace {
constexpr qint64 kMaxBytes = std::numeric_limits<qint32>::max();

qint64 ByteLength(qsizetype characters)
{
    // Two bytes per UTF-16 code unit, computed in 64 bits so that doubling a large count cannot
    // wrap.
    return qint64(characters) * 2;
}
}  // namespace

void cStringBuilder::ChunkSize(qint32 iChunkSize)
{
    if (qint64(iChunkSize) * 2 > kMaxBytes || qint64(iChunkSize) * 2 < std::numeric_limits<qint32>::min())
        Raise(jsonscript::kErrOverflow);
    // Tested after the overflow check, so a chunk of 0 or less always ends in error 5.
    if (iChunkSize <= 0) Raise(jsonscript::kErrInvalidArgument);
    chunk_ = iChunkSize * 2;
}

qint32 cStringBuilder::grownCapacity(qint64 addBytes) const
{
    const qint64 needed = qint64(usedBytes()) + addBytes;
    if (needed > kMaxBytes) Raise(jsonscript::kErrOverflow);
    if (needed <= capacity_) return capacity_;
    // Whole chunks on top of the old capacity, as many as it takes.
    const qint64 chunks = (needed - capacity_ + chunk_ - 1) / chunk_;
    const qint64 capacity = qint64(capacity_) + chunks * chunk_;
    if (capacity > kMaxBytes) Raise(jsonscript::kErrOverflow);
    return qint32(capacity);
}

void cStringBuilder::TheString(const QString& sThis)
{
    if (sThis.isEmpty()) {
        Clear();
        return;
    }
    const qint64 bytes = ByteLength(sThis.size());
    if (bytes > kMaxBytes) Raise(jsonscript::kErrOverflow);
    qint64 capacity = capacity_;
    // Only grows: a shorter text keeps the old capacity, and a longer one adds whole chunks as
    // grownCapacity does.
    if (capacity < bytes) capacity += (bytes - capacity + chunk_ - 1) / chunk_ * chunk_;
    if (capacity > kMaxBytes) Raise(jsonscript::kErrOverflow);
    capacity_ = qint32(capacity);
    text_ = sThis;
}

void cStringBuilder::Clear()
{
    text_.clear();
    text_.squeeze();
    capacity_ = 0;
}

void cStringBuilder::AppendNL(const QString& sThis)
{
    // The 4 extra bytes are the two characters of CR LF.
    const qint32 capacity = grownCapacity(ByteLength(sThis.size()) + 4);
    capacity_ = capacity;
    text_.append(sThis).append(QLatin1String("\r\n"));
}

void cStringBuilder::Append(const QString& sThis)
{
    Append(QStringView(sThis));
}

void cStringBuilder::Append(QStringView sThis)
{
    if (sThis.isEmpty()) return;
    capacity_ = grownCapacity(ByteLength(sThis.size()));
    text_.append(sThis);
}

void cStringBuilder::Insert(qint32 iIndex, const QString& sThis)
{
    if (iIndex < 0 || iIndex > Length()) Raise(jsonscript::kErrSubscriptOutOfRange);
    if (sThis.isEmpty()) return;
    capacity_ = grownCapacity(ByteLength(sThis.size()));
    text_.insert(iIndex, sThis);
}

void cStringBuilder::Remove(qint32 iIndex, qint32 lLen)
{
    if (iIndex < 0 || lLen < 0 || qint64(iIndex) + lLen > Length())
        Raise(jsonscript::kErrSubscriptOutOfRange);
    text_.remove(iIndex, lLen);
}

qint32 cStringBuilder::Find(const QString& sToFind, qint32 lStartIndex, qint32 compare) const
{
    const qint32 start = lStartIndex < 1 ? 1 : lStartIndex;
    if (start > Length() + 1) return 0;
    const int pos = vb::InStr(start, text_, sToFind, compare != 0);
    // A match must end inside the used text; otherwise the answer is 0, the same as no match.
    if (pos <= 0 || qint64(pos) - 1 + sToFind.size() > Length()) return 0;
    return pos;
}

void cStringBuilder::HeapMinimize()
{
    if (capacity_ - usedBytes() > chunk_) {
        // With chunk 16384, capacity 65536 and 1000 bytes used, (64536 - 1) / 16384 = 3 chunks are
        // dropped. That leaves 16384, one chunk holding the used bytes.
        const qint32 chunks = (capacity_ - usedBytes() - 1) / chunk_;  // leaves at most one chunk free
        capacity_ -= chunks * chunk_;
    }
    text_.squeeze();
}

}  // namespace jsonscript
