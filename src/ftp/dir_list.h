#pragma once
// A folder listing of the FTP class: the entries the server listed, in the server's order, and
// the conversion of the listing's file times into the suite's date values.

#include <vector>

#include <QDateTime>
#include <QString>

namespace ftp {

// The Windows file-attribute bits that a listing entry keeps.
constexpr quint32 ReadOnly = 0x1;
constexpr quint32 Hidden = 0x2;
constexpr quint32 System = 0x4;
constexpr quint32 Directory = 0x10;
constexpr quint32 Archive = 0x20;
constexpr quint32 Normal = 0x80;
constexpr quint32 Temporary = 0x100;
constexpr quint32 Compressed = 0x800;
constexpr quint32 Offline = 0x1000;

// One file or folder of a listing. Times are the suite's date values (days since 1899-12-30,
// the fraction being the time of day, local time). Sizes are 64-bit: servers hold files over
// 2 GiB.
class cDirItem {
public:
    bool ReadOnly = false;
    bool Hidden = false;
    bool System = false;
    bool Directory = false;
    bool Archive = false;
    bool Normal = false;
    bool Temporary = false;
    bool Compressed = false;
    bool Offline = false;
    double CreationTime = 0;
    double LastAccessTime = 0;
    double LastWriteTime = 0;
    qint64 FileSize = 0;
    QString Filename;
};

// The entries of one listing, in the order of addition, looked up by position (from 1) or by
// name. Unix servers list names that differ only in case: every entry is kept, and a lookup by
// name takes the exact name first and then the first entry that matches without regard to case.
class cDirList {
public:
    void Add(quint32 lAttrib, double dtCreationTime, double dtLastAccessTime, double dtLastWriteTime,
             qint64 lFileSize, const QString& sFilename);
    void Clear() { items_.clear(); }
    // nullptr for a position outside 1..Count or a name that no entry has.
    const cDirItem* Item(int index) const;
    const cDirItem* Item(const QString& name) const;
    int Count() const { return static_cast<int>(items_.size()); }

    std::vector<cDirItem>::const_iterator begin() const { return items_.begin(); }
    std::vector<cDirItem>::const_iterator end() const { return items_.end(); }

private:
    std::vector<cDirItem> items_;
};

namespace modFTP {

// A file time (100-nanosecond ticks since 1601-01-01 00:00 UTC) as a local date value. A time
// the system cannot convert gives 0 (1899-12-30 00:00) and a line in the error log; a data
// routine shows no box.
double FechaDesdeFileTime(qint64 fileTime);

}  // namespace modFTP

// UTC date-time <-> file time ticks.
qint64 FileTimeFromUtc(const QDateTime& utc);
// A suite date value (local) as a QDateTime in local time, and back.
QDateTime FromDateValue(double value);
double ToDateValue(const QDateTime& local);

}  // namespace ftp
