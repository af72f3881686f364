#pragma once
// Reads the lines of a folder listing into find data, as the internet library's folder search
// gives it: Unix "ls -l" lines, DOS/IIS lines and MLSD fact lines.

#include <optional>

#include <QDateTime>
#include <QString>

namespace ftp {

struct FtpFindData {
    quint32 attributes = 0;   // Windows file-attribute bits: 0x10 folder, 0x80 plain file
    qint64 creationTime = 0;  // file times: 100-ns ticks since 1601-01-01 UTC
    qint64 lastAccessTime = 0;
    qint64 lastWriteTime = 0;
    qint64 size = 0;
    QString name;
};

enum class LineKind {
    Entry,    // a file or folder
    Skip,     // a line that names no entry: "total 12", the folder itself, "." and ".."
    Unknown,  // a line of no known form
};

struct ParsedLine {
    LineKind kind = LineKind::Unknown;
    FtpFindData data;
};

// One line, without its line end. `now` (UTC) gives the year of Unix dates that carry a time
// instead of a year: the latest such date that is not more than a day ahead of now.
// Times: MLSD "modify" is UTC; Unix lines are taken as UTC (what the common Unix servers
// write); DOS lines are the server's local time, taken as this machine's.
ParsedLine ParseLine(const QString& line, const QDateTime& now);

// Whether a name matches a search filter of the internet library ("*.*", "*", "" match all;
// "*" and "?" are wildcards, compared without regard to case).
bool MatchesFilter(const QString& name, const QString& filter);

}  // namespace ftp
