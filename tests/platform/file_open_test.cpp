/*
 * Checks that `platform::CreatePrivateFile` gives a file that only its owner can read and write
 * under any umask, and that it never opens a path that already exists, whether a file or a planted
 * symbolic link. `ModeOf` reads the permission bits that land on disk. `UmaskScope` sets the
 * process umask for one loop pass and puts the old one back when it goes out of scope.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/runtime/file_open.h"
#include "support/qstring_printer.h"

namespace {

// Uses `lstat`, so a symbolic link reports its own mode rather than its target's. The `0777` mask
// drops the file-type bits and the setuid, setgid and sticky bits. A failed call returns 0, which
// never equals `0600`, so a missing file fails the check.
mode_t ModeOf(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return 0;
    return st.st_mode & 0777;
}

// The umask of the test, put back whatever the test does.
class UmaskScope {
public:
    // `::umask` returns the previous mask, which the destructor restores.
    explicit UmaskScope(mode_t mask) : old_(::umask(mask)) {}
    ~UmaskScope() { ::umask(old_); }

private:
    mode_t old_;
};

TEST(PrivateFile, IsTheOwnersOnlyWhateverTheUmask)
{
    QTemporaryDir dir;
    // With mask `0277` a plain create with mode `0600` would end as `0600 & ~0277 = 0400`.
    // Expecting `0600` even then shows the mode is set whatever the umask.
    for (const mode_t mask : {mode_t(0), mode_t(022), mode_t(0277)}) {
        SCOPED_TRACE(mask);
        UmaskScope scope(mask);
        // `arg` writes the mask in decimal (0, 18, 191), so each pass gets a fresh name; a reused
        // name would be refused as existing.
        const QString path = dir.filePath(QStringLiteral("secreto_%1").arg(mask));
        QFile file(path);
        QString error;
        ASSERT_TRUE(platform::CreatePrivateFile(file, &error)) << error.toStdString();
        EXPECT_EQ(file.write("abc"), 3);
        file.close();
        EXPECT_EQ(ModeOf(path), mode_t(0600));
        EXPECT_EQ(QFileInfo(path).size(), 3);
    }
}

TEST(PrivateFile, ReplacesNothingThatIsThere)
{
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("existente"));
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("guardado");
    }
    QFile again(existing);
    QString error;
    EXPECT_FALSE(platform::CreatePrivateFile(again, &error));
    EXPECT_FALSE(error.isEmpty());
    // Still the 8 bytes of "guardado": the refused call did not truncate the file.
    EXPECT_EQ(QFileInfo(existing).size(), 8);

    // A planted link to a file that does not exist yet: neither the link is followed nor the
    // target made.
    const QString target = dir.filePath(QStringLiteral("destino"));
    const QString link = dir.filePath(QStringLiteral("enlace"));
    // The link dangles, because its target has not been created.
    ASSERT_TRUE(QFile::link(target, link));
    QFile viaLink(link);
    // Called without the error argument, so that argument may be left out.
    EXPECT_FALSE(platform::CreatePrivateFile(viaLink));
    EXPECT_FALSE(QFileInfo::exists(target));
}

}  // namespace
