/*
 * Builds listing entries from an attribute word and date values, finds them by position or by
 * name, and converts between file-time ticks, QDateTime and the suite's day-count date values. Add
 * splits the attribute word into one flag per bit. FileTimeFromUtc, FromDateValue and ToDateValue
 * share the 1601 and 1899-12-30 origins. FechaDesdeFileTime combines them: it turns ticks into a
 * local date value, or it logs the input and gives 0 when the time cannot be converted.
 */
#include "ftp/dir_list.h"

#include <cmath>

#include "platform/runtime/error_log.h"
#include "platform/runtime/message_box.h"

namespace ftp {

namespace {

// Milliseconds from 1601-01-01 to 1970-01-01.
constexpr qint64 kEpochOffsetMs = 11644473600000LL;

QDate ZeroDay()
{
    // Day 0 of the date values.
    return QDate(1899, 12, 30);
}

}  // namespace

void cDirList::Add(quint32 lAttrib, double dtCreationTime, double dtLastAccessTime, double dtLastWriteTime,
                   qint64 lFileSize, const QString& sFilename)
{
    cDirItem item;
    // Any bit outside the nine constants is dropped.
    item.ReadOnly = lAttrib & ReadOnly;
    item.Hidden = lAttrib & Hidden;
    item.System = lAttrib & System;
    item.Directory = lAttrib & Directory;
    item.Archive = lAttrib & Archive;
    item.Normal = lAttrib & Normal;
    item.Temporary = lAttrib & Temporary;
    item.Compressed = lAttrib & Compressed;
    item.Offline = lAttrib & Offline;
    item.CreationTime = dtCreationTime;
    item.LastAccessTime = dtLastAccessTime;
    item.LastWriteTime = dtLastWriteTime;
    item.FileSize = lFileSize;
    item.Filename = sFilename;
    items_.push_back(std::move(item));
}

const cDirItem* cDirList::Item(int index) const
{
    // Positions start at 1: index 1 reads items_[0], and both 0 and Count()+1 give nullptr.
    if (index < 1 || index > Count()) return nullptr;
    return &items_[static_cast<size_t>(index - 1)];
}

const cDirItem* cDirList::Item(const QString& name) const
{
    // The exact pass runs first, so "Readme" and "README" each stay reachable by their own name.
    for (const cDirItem& item : items_)
        if (item.Filename == name) return &item;
    for (const cDirItem& item : items_)
        if (item.Filename.compare(name, Qt::CaseInsensitive) == 0) return &item;
    return nullptr;
}

qint64 FileTimeFromUtc(const QDateTime& utc)
{
    // Milliseconds times 10000 gives 100-ns ticks; the Unix epoch itself gives 11644473600000 *
    // 10000.
    return (utc.toMSecsSinceEpoch() + kEpochOffsetMs) * 10000;
}

QDateTime FromDateValue(double value)
{
    // floor keeps the fraction as the time of day even for negative values. 2.75 gives day 2,
    // which is 1900-01-01, plus 0.75 * 86400000 = 64800000 ms, which is 18:00.
    const double days = std::floor(value);
    const qint64 ms = std::llround((value - days) * 86400000.0);
    return QDateTime(ZeroDay().addDays(static_cast<qint64>(days)), QTime(0, 0)).addMSecs(ms);
}

double ToDateValue(const QDateTime& local)
{
    // This is the inverse of FromDateValue: 18:00 on day 2 gives 2 + 64800000 / 86400000 = 2.75.
    return static_cast<double>(ZeroDay().daysTo(local.date())) +
           local.time().msecsSinceStartOfDay() / 86400000.0;
}

namespace modFTP {

double FechaDesdeFileTime(qint64 fileTime)
{
    // Negative ticks are what the system refuses (a time past year 30828 read as unsigned).
    QDateTime local;
    // The integer division drops the ticks below one millisecond.
    if (fileTime >= 0)
        local = QDateTime::fromMSecsSinceEpoch(fileTime / 10000 - kEpochOffsetMs, Qt::UTC).toLocalTime();
    if (!local.isValid()) {
        platform::AppendErrorLog(
            platform::ProgramErrorLogPath(),
            platform::FormatErrorLogLine(QDateTime::currentDateTime(), QStringLiteral("FechaDesdeFileTime"),
                                         QString::number(fileTime), vb::vbOK));
        return 0;
    }
    return ToDateValue(local);
}

}  // namespace modFTP

}  // namespace ftp
