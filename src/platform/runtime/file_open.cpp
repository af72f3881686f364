/*
 * Opens and writes files through raw descriptors, so that the open flags (O_NOFOLLOW, O_EXCL,
 * close-on-exec) are the system's own. Each descriptor is then handed to a QFile that closes it.
 * WriteAll writes to such a file's descriptor directly, bypassing the QFile buffer.
 */
#include "platform/runtime/file_open.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool OpenWithoutFollowingLinks(QFile& file, QIODevice::OpenMode mode, QString* error)
{
    // O_CLOEXEC keeps the descriptor out of the programs the process starts.
    int flags = O_CLOEXEC | O_NOFOLLOW;
    const bool lee = mode.testFlag(QIODevice::ReadOnly);
    const bool escribe = mode.testFlag(QIODevice::WriteOnly) || mode.testFlag(QIODevice::Append);
    if (lee && escribe)
        flags |= O_RDWR;
    else if (escribe)
        flags |= O_WRONLY;
    else
        flags |= O_RDONLY;
    if (escribe) flags |= O_CREAT;
    if (mode.testFlag(QIODevice::Append)) flags |= O_APPEND;
    if (mode.testFlag(QIODevice::Truncate)) flags |= O_TRUNC;
    if (mode.testFlag(QIODevice::NewOnly)) flags |= O_EXCL;
    // The 0666 mode only applies when the file is created, and the umask narrows it.
    const int fd = ::open(QFile::encodeName(file.fileName()).constData(), flags, 0666);
    if (fd < 0) {
        if (error) *error = qt_error_string(errno);
        return false;
    }
    // The flags already carry append, truncate and exclusive creation, so QFile only gets a plain
    // write mode for the open descriptor. This way Append alone still opens the file writable.
    if (mode.testFlag(QIODevice::Append)) mode |= QIODevice::WriteOnly;
    mode &= ~(QIODevice::Truncate | QIODevice::NewOnly | QIODevice::ExistingOnly);
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        if (error) *error = file.errorString();
        ::close(fd);
        return false;
    }
    return true;
}

bool WriteAll(QFileDevice& file, const char* bytes, qint64 size, QString* error)
{
    while (size > 0) {
        const ssize_t n = ::write(file.handle(), bytes, static_cast<size_t>(size));
        // A write interrupted by a signal is retried. A write of zero bytes sets no errno, so it
        // is reported as EIO.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (error) *error = qt_error_string(n < 0 ? errno : EIO);
            return false;
        }
        bytes += n;
        size -= n;
    }
    return true;
}

bool CreatePrivateFile(QFile& file, QString* error)
{
    const int fd = ::open(QFile::encodeName(file.fileName()).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (error) *error = qt_error_string(errno);
        return false;
    }
    // The mode at creation is narrowed by the umask; the file is the owner's whatever it is.
    if (::fchmod(fd, 0600) != 0 || !file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        if (error)
            *error = file.error() != QFileDevice::NoError ? file.errorString() : qt_error_string(errno);
        ::close(fd);
        return false;
    }
    return true;
}

}  // namespace platform
