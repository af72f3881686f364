#pragma once
// Files the program writes in folders others may write to (the program folder's "KQERR.LOG",
// "BASES.TXT", "consultas.qvt", the temporary folder's error log) are opened without following
// a symbolic link at the last step of the path: a planted link must not make the program write,
// create or truncate a file elsewhere. Such a link makes the open fail, like a file that cannot
// be written.

#include <QFile>
#include <QFileDevice>

namespace platform {

// QFile::open for the file's name with O_NOFOLLOW; write modes create the file when missing.
// On failure `error` (when given) gets the system's reason ("Too many levels of symbolic links"
// for a link).
bool OpenWithoutFollowingLinks(QFile& file, QIODevice::OpenMode mode, QString* error = nullptr);

// Creates the file's name as a new private file (read and write for its owner only) and opens it
// for writing. Fails when any entry of that name exists, a link included: nothing is replaced.
bool CreatePrivateFile(QFile& file, QString* error = nullptr);

// Writes every byte to the open file's descriptor, past the device's buffer (nothing may be
// pending in it): a short write (a full disk) then gives the system's reason ("No space left on
// device"), where the buffered device would say "Unknown error". On failure `error` (when given)
// gets that reason.
bool WriteAll(QFileDevice& file, const char* bytes, qint64 size, QString* error = nullptr);

}  // namespace platform
