// The FTP class against a real server on loopback, in passive and in active mode.

#include <gtest/gtest.h>

#include <deque>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "ftp/c_ftp.h"
#include "ftp/transfer_display.h"
#include "ftp_server.h"
#include "platform/runtime/message_box.h"
#include "support/qstring_printer.h"
#include "support/test_support.h"

using namespace ftp;
using namespace vb;

using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

using Event = std::pair<qint64, qint64>;

// Turns each recorded emission into a (current, total) pair by reading its first two arguments as
// 64-bit integers. A whole progress sequence can then be compared in one equality check. A spy
// that saw nothing gives an empty vector.
std::vector<Event> Events(const QSignalSpy& spy)
{
    std::vector<Event> out;
    for (const QList<QVariant>& args : spy)
        out.emplace_back(args.at(0).toLongLong(), args.at(1).toLongLong());
    return out;
}

// Builds n bytes that cycle through 23 consecutive characters starting at seed, so a block written
// twice or out of place changes the content. For example, Bytes(25) is 'a' through 'w', then 'a',
// 'b'. An n of zero or less gives an empty array.
QByteArray Bytes(int n, char seed = 'a')
{
    QByteArray b;
    for (int i = 0; i < n; ++i) b.append(static_cast<char>(seed + i % 23));
    return b;
}

// The parameter picks the data-connection mode: true runs each test passive, false runs it active.
// The members are built in declaration order (server, local folder, client) and destroyed in
// reverse, so the client goes before the server it talks to.
class FtpSession : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp ends the test before its body runs. The server's own error text shows
        // why it could not start.
        ASSERT_TRUE(server.started()) << server.errorText().toStdString();
        // Ten seconds bounds every wait, so a stalled transfer fails the test instead of hanging
        // it.
        ftp.SetTimeoutSeconds(10);
        // The mode must be set before Connect, because a change only takes effect at the next
        // connection (see ModeAndTlsTakeEffectAtTheNextConnection).
        if (GetParam())
            ftp.SetModePassive();
        else
            ftp.SetModeActive();
        // Binary transfers keep bytes unchanged, which the byte-for-byte comparisons below depend
        // on.
        ftp.SetTransferBinary();
    }
    // Logs in with the server's fixed user and password on the port it listens on. It returns
    // OpenConnection's result, so callers can ASSERT on it.
    bool Connect()
    {
        return ftp.OpenConnection(server.host(), QString::fromLatin1(LoopbackFtpServer::kUser),
                                  QString::fromLatin1(LoopbackFtpServer::kPassword), server.port());
    }
    // Returns the file names of a "*.*" listing, or an empty list when the listing returns null,
    // as it does for an empty folder or a failure.
    QStringList Names()
    {
        QStringList names;
        if (ftp.GetDirectoryListing(QStringLiteral("*.*")))
            for (const cDirItem& item : ftp.Directory()) names << item.Filename;
        return names;
    }

    // The tests create and inspect the server's files directly through server.file(), bypassing
    // FTP, to see the true effect of each command.
    LoopbackFtpServer server;
    // Holds the local side of transfers and is removed with everything in it when the fixture
    // ends.
    QTemporaryDir local;
    cFTP ftp;
};

// A wrong password fails with the server's own 530 reply and leaves no connection. The right one
// then connects, and the server's folder starts at "/".
TEST_P(FtpSession, LogInRefusesAWrongPasswordAndAcceptsTheRightOne)
{
    EXPECT_FALSE(ftp.OpenConnection(server.host(), QString::fromLatin1(LoopbackFtpServer::kUser),
                                    QStringLiteral("mala"), server.port()));
    EXPECT_EQ(ftp.GetLastErrorMessage(), QStringLiteral("530 Authentication failed."));
    EXPECT_FALSE(ftp.Connected());
    // Without a connection, GetFTPDirectory returns an empty string and records an error in the
    // client's "routine error code: N Message: text" form, here with an empty text.
    EXPECT_EQ(ftp.GetFTPDirectory(), QString());
    EXPECT_EQ(ftp.GetLastErrorMessage(), QStringLiteral("FtpGetCurrentDirectory error code: 6 Message: "));

    // Streaming the last error into the assertion shows why a log-in failed.
    ASSERT_TRUE(Connect()) << ftp.GetLastErrorMessage().toStdString();
    EXPECT_EQ(ftp.GetFTPDirectory(), QStringLiteral("/"));
    // A later success leaves the last error text alone.
    EXPECT_EQ(ftp.GetLastErrorMessage(), QStringLiteral("FtpGetCurrentDirectory error code: 6 Message: "));
}

// Drives the folder and file commands through a name with blanks, checking each effect on the
// server's disk. It also checks that each failing repeat returns false.
TEST_P(FtpSession, FolderAndFileCommandsChangeTheServerFolder)
{
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(ftp.CreateFTPDirectory(QStringLiteral("carpeta con blancos")));
    EXPECT_TRUE(QFileInfo(server.file(QStringLiteral("carpeta con blancos"))).isDir());
    // Creating the same folder twice fails, and the reason is the server's reply (code 550), not a
    // local error.
    EXPECT_FALSE(ftp.CreateFTPDirectory(QStringLiteral("carpeta con blancos")));
    EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith(QStringLiteral("550 ")))
        << ftp.GetLastErrorMessage().toStdString();

    ASSERT_TRUE(ftp.SetFTPDirectory(QStringLiteral("carpeta con blancos")));
    EXPECT_EQ(ftp.GetFTPDirectory(), QStringLiteral("/carpeta con blancos"));
    // A failed change of folder leaves the current folder as it was, as the next line checks.
    EXPECT_FALSE(ftp.SetFTPDirectory(QStringLiteral("no existe")));
    EXPECT_EQ(ftp.GetFTPDirectory(), QStringLiteral("/carpeta con blancos"));

    // The file is written straight into the server's folder, so the rename acts on a file the
    // client did not upload.
    WriteFile(server.file(QStringLiteral("carpeta con blancos/viejo.txt")), "contenido");
    ASSERT_TRUE(ftp.RenameFTPFile(QStringLiteral("viejo.txt"), QStringLiteral("nuevo nombre.txt")));
    EXPECT_EQ(ReadFile(server.file(QStringLiteral("carpeta con blancos/nuevo nombre.txt"))),
              QByteArray("contenido"));
    // The old name no longer exists after the rename, so a second rename is refused by the server.
    EXPECT_FALSE(ftp.RenameFTPFile(QStringLiteral("viejo.txt"), QStringLiteral("otro.txt")));
    EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith(QStringLiteral("550 ")));

    ASSERT_TRUE(ftp.DeleteFTPFile(QStringLiteral("nuevo nombre.txt")));
    EXPECT_FALSE(QFile::exists(server.file(QStringLiteral("carpeta con blancos/nuevo nombre.txt"))));
    // A second delete of the same name fails because the file is already gone.
    EXPECT_FALSE(ftp.DeleteFTPFile(QStringLiteral("nuevo nombre.txt")));

    ASSERT_TRUE(ftp.SetFTPDirectory(QStringLiteral("..")));
    EXPECT_EQ(ftp.GetFTPDirectory(), QStringLiteral("/"));
    // The folder can be removed only after leaving it, and it is empty by now because its one file
    // was deleted above.
    ASSERT_TRUE(ftp.RemoveFTPDirectory(QStringLiteral("carpeta con blancos")));
    EXPECT_FALSE(QFileInfo::exists(server.file(QStringLiteral("carpeta con blancos"))));

    // A line break in a name would smuggle a second command onto the control connection.
    EXPECT_FALSE(ftp.DeleteFTPFile(QStringLiteral("a\r\nRMD /x")));
    // The refusal is recorded in the client's own routine-and-code form rather than as a server
    // reply.
    EXPECT_EQ(ftp.GetLastErrorMessage(),
              QStringLiteral("DeleteFTPFile error code: 87 Message: El parámetro no es correcto."));
}

// 510 bytes is exactly two 255-byte blocks. Each block emits the running total, (255, 510) then
// (510, 510), and one more (510, 510) follows at the end, in both directions.
TEST_P(FtpSession, BlockTransfersOf510BytesRaiseTheSpecifiedEvents)
{
    ASSERT_TRUE(Connect());
    const QByteArray data = Bytes(510);
    const QString source = WriteFile(local.filePath(QStringLiteral("origen.bin")), data);
    // The spy is connected before the upload starts, so it sees every emission.
    QSignalSpy up(&ftp, &cFTP::FileTransferProgress);
    ASSERT_TRUE(ftp.FTPUploadFile(source, QStringLiteral("subido.bin")))
        << ftp.GetLastErrorMessage().toStdString();
    EXPECT_EQ(Events(up), (std::vector<Event>{{255, 510}, {510, 510}, {510, 510}}));
    EXPECT_EQ(ReadFile(server.file(QStringLiteral("subido.bin"))), data);

    // The target exists and is longer: nothing of its old tail may remain.
    const QString target = WriteFile(local.filePath(QStringLiteral("destino.bin")), Bytes(4000, 'A'));
    // A second spy counts only the download's emissions; the first still holds the upload's.
    QSignalSpy down(&ftp, &cFTP::FileTransferProgress);
    ASSERT_TRUE(ftp.FTPDownloadFile(target, QStringLiteral("subido.bin")))
        << ftp.GetLastErrorMessage().toStdString();
    EXPECT_EQ(Events(down), (std::vector<Event>{{255, 510}, {510, 510}, {510, 510}}));
    EXPECT_EQ(ReadFile(target), data);
}

// A 100-byte file fits in one block, so only a single (100, 100) event is emitted, with no extra
// closing event as the 510-byte case has. An empty upload still creates a zero-length file on the
// server.
TEST_P(FtpSession, SmallAndEmptyFiles)
{
    ASSERT_TRUE(Connect());
    const QString small = WriteFile(local.filePath(QStringLiteral("cien.bin")), Bytes(100));
    QSignalSpy spy(&ftp, &cFTP::FileTransferProgress);
    ASSERT_TRUE(ftp.FTPUploadFile(small, QStringLiteral("cien.bin")));
    EXPECT_EQ(Events(spy), (std::vector<Event>{{100, 100}}));
    // Cleared so the download's events are compared on their own.
    spy.clear();
    ASSERT_TRUE(
        ftp.FTPDownloadFile(local.filePath(QStringLiteral("cien.copia")), QStringLiteral("cien.bin")));
    EXPECT_EQ(Events(spy), (std::vector<Event>{{100, 100}}));
    EXPECT_EQ(ReadFile(local.filePath(QStringLiteral("cien.copia"))), Bytes(100));

    const QString empty = WriteFile(local.filePath(QStringLiteral("vacio.bin")), QByteArray());
    ASSERT_TRUE(ftp.FTPUploadFile(empty, QStringLiteral("vacio.bin")));
    EXPECT_TRUE(QFileInfo::exists(server.file(QStringLiteral("vacio.bin"))));
    EXPECT_EQ(QFileInfo(server.file(QStringLiteral("vacio.bin"))).size(), 0);

    // An empty or missing remote file is not downloaded, and the last error text stays.
    ftp.DeleteFTPFile(QStringLiteral("no-hay"));
    const QString before = ftp.GetLastErrorMessage();
    EXPECT_FALSE(ftp.FTPDownloadFile(local.filePath(QStringLiteral("x")), QStringLiteral("vacio.bin")));
    EXPECT_FALSE(ftp.FTPDownloadFile(local.filePath(QStringLiteral("x")), QStringLiteral("no-hay")));
    EXPECT_EQ(ftp.GetLastErrorMessage(), before);
    // Neither refused download creates the local file "x".
    EXPECT_FALSE(QFileInfo::exists(local.filePath(QStringLiteral("x"))));
    // A missing remote file reports size -1, while an existing one reports its byte count.
    EXPECT_EQ(ftp.GetFTPFileSize(QStringLiteral("no-hay")), -1);
    EXPECT_EQ(ftp.GetFTPFileSize(QStringLiteral("cien.bin")), 100);
}

// The one-call put and get move 70,000 bytes. The get overwrites a longer 90,000-byte target
// completely, and a get of a missing file fails without touching the target.
TEST_P(FtpSession, SimpleTransfersInOneCall)
{
    ASSERT_TRUE(Connect());
    const QByteArray data = Bytes(70000);
    ASSERT_TRUE(ftp.SimpleFTPPutFile(WriteFile(local.filePath(QStringLiteral("g.bin")), data),
                                     QStringLiteral("g.bin")));
    EXPECT_EQ(ReadFile(server.file(QStringLiteral("g.bin"))), data);
    const QString target = WriteFile(local.filePath(QStringLiteral("g.copia")), Bytes(90000));
    ASSERT_TRUE(ftp.SimpleFTPGetFile(target, QStringLiteral("g.bin")));
    EXPECT_EQ(ReadFile(target), data);
    EXPECT_FALSE(ftp.SimpleFTPGetFile(target, QStringLiteral("falta.bin")));
    EXPECT_EQ(ReadFile(target), data);
}

// Runs every FtpSession test twice. The name generator turns true into a "Passive" suffix and
// false into "Active", for example Modes/FtpSession.SmallAndEmptyFiles/Passive.
INSTANTIATE_TEST_SUITE_P(Modes, FtpSession, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return p.param ? "Passive" : "Active";
                         });

// Same setup as FtpSession, but fixed to passive mode for cases that need it only once.
class FtpServerCases : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.started()) << server.errorText().toStdString();
        ftp.SetTimeoutSeconds(10);
        ftp.SetTransferBinary();
        ftp.SetModePassive();
    }
    bool Connect()
    {
        return ftp.OpenConnection(server.host(), QString::fromLatin1(LoopbackFtpServer::kUser),
                                  QString::fromLatin1(LoopbackFtpServer::kPassword), server.port());
    }
    LoopbackFtpServer server;
    QTemporaryDir local;
    cFTP ftp;
};

// 3 GiB is 3,221,225,472 bytes, above the largest signed 32-bit value (2,147,483,647). Both the
// size command and the listing must carry the size in 64 bits to keep it.
TEST_F(FtpServerCases, AThreeGigabyteFileKeepsItsSize)
{
    QFile big(server.file(QStringLiteral("grande.iso")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    const qint64 size = 3LL * 1024 * 1024 * 1024;
    // The server reports the size without the file's content ever being read.
    ASSERT_TRUE(big.resize(size));  // sparse: no 3 GB of disk
    big.close();
    ASSERT_TRUE(Connect());
    EXPECT_EQ(ftp.GetFTPFileSize(QStringLiteral("grande.iso")), size);
    ASSERT_NE(ftp.GetDirectoryListing(QStringLiteral("*.*")), nullptr);
    const cDirItem* item = ftp.Directory().Item(QStringLiteral("grande.iso"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->FileSize, size);
    // Worked example: size/2 is 1,610,612,736 bytes, or 1536 MB at 1,048,576 bytes per MB, and
    // size is 3072 MB. Both are printed with a dot as thousands separator, a comma as decimal
    // separator and two decimals.
    EXPECT_EQ(cFTP::MuestraMB(size / 2, size), QStringLiteral("1.536,00 de 3.072,00 MB"));
}

// Names that differ only in case stay separate entries, double blanks inside a name survive, and
// "." and ".." are left out. That gives four entries: three files and one folder.
TEST_F(FtpServerCases, ListingKeepsNamesThatDifferInCaseAndLeavesOutDots)
{
    WriteFile(server.file(QStringLiteral("Datos.txt")), "1");
    WriteFile(server.file(QStringLiteral("DATOS.TXT")), "22");
    WriteFile(server.file(QStringLiteral("nombre con  blancos.txt")), "333");
    QDir(server.root()).mkdir(QStringLiteral("sub"));
    ASSERT_TRUE(Connect());
    ASSERT_NE(ftp.GetDirectoryListing(QStringLiteral("*.*")), nullptr);
    QStringList names;
    for (const cDirItem& item : ftp.Directory()) names << item.Filename;
    // Sorted so the check does not depend on the order the server lists in.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("DATOS.TXT"), QStringLiteral("Datos.txt"),
                                  QStringLiteral("nombre con  blancos.txt"), QStringLiteral("sub")}));
    EXPECT_EQ(ftp.Directory().Item(QStringLiteral("DATOS.TXT"))->FileSize, 2);
    EXPECT_EQ(ftp.Directory().Item(QStringLiteral("Datos.txt"))->FileSize, 1);
    EXPECT_TRUE(ftp.Directory().Item(QStringLiteral("sub"))->Directory);
    EXPECT_TRUE(ftp.Directory().Item(QStringLiteral("Datos.txt"))->Normal);

    ASSERT_NE(ftp.GetDirectoryListing(QStringLiteral("*.TXT")), nullptr);
    // "*.TXT" matches all three text files whatever the case of their extension, and leaves out
    // the folder "sub", so the pattern is matched without regard to case.
    EXPECT_EQ(ftp.Directory().Count(), 3);

    // An empty folder: no listing, nothing recorded.
    ASSERT_TRUE(ftp.SetFTPDirectory(QStringLiteral("sub")));
    // In an empty folder the listing returns null and clears the previous entries, and the last
    // error text stays the same.
    const QString before = ftp.GetLastErrorMessage();
    EXPECT_EQ(ftp.GetDirectoryListing(QStringLiteral("*.*")), nullptr);
    EXPECT_EQ(ftp.Directory().Count(), 0);
    EXPECT_EQ(ftp.GetLastErrorMessage(), before);
}

// Everything called from inside a progress event, while the upload is still running, is refused.
// That covers changing folder, listing, another download, size and closing. The upload still
// finishes, and the session stays usable.
TEST_F(FtpServerCases, ASecondOperationDuringATransferIsRefused)
{
    ASSERT_TRUE(Connect());
    // 255 × 8 = 2040 bytes, or eight blocks, so the handler runs after the first block with seven
    // still to send.
    const QString source = WriteFile(local.filePath(QStringLiteral("largo.bin")), Bytes(255 * 8));
    WriteFile(server.file(QStringLiteral("ya.txt")), "1");
    // This listing holds exactly one entry (ya.txt). listedDuring == 1 then shows that the refused
    // listing left it in place.
    ASSERT_NE(ftp.GetDirectoryListing(QStringLiteral("*.*")), nullptr);
    int listedDuring = -1;
    std::vector<bool> answers;
    QString refusal;
    QObject::connect(&ftp, &cFTP::FileTransferProgress, [&](qint64 current, qint64) {
        // Only the first block's event has current == 255; later ones are larger, so the nested
        // calls run once.
        if (current != 255) return;
        answers.push_back(ftp.SetFTPDirectory(QStringLiteral("/")));
        answers.push_back(ftp.GetDirectoryListing(QStringLiteral("*.*")) != nullptr);
        listedDuring = ftp.Directory().Count();
        answers.push_back(
            ftp.FTPDownloadFile(local.filePath(QStringLiteral("otra")), QStringLiteral("largo.bin")));
        answers.push_back(ftp.GetFTPFileSize(QStringLiteral("largo.bin")) >= 0);
        // Closing is refused too, so the connection is still open after the upload, as checked
        // below.
        ftp.CloseConnection();
        refusal = ftp.GetLastErrorMessage();
    });
    ASSERT_TRUE(ftp.FTPUploadFile(source, QStringLiteral("largo.bin")));
    EXPECT_EQ(answers, (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(listedDuring, 1);
    EXPECT_EQ(refusal,
              QStringLiteral("InternetCloseHandle error code: 12110 Message: Ya hay una solicitud FTP en "
                             "curso en esta sesión"));
    EXPECT_TRUE(ftp.Connected());
    EXPECT_EQ(ReadFile(server.file(QStringLiteral("largo.bin"))), Bytes(255 * 8));
    // Once the transfer is over, the same session accepts commands again.
    EXPECT_TRUE(ftp.SetFTPDirectory(QStringLiteral("/")));
}

TEST_F(FtpServerCases, ADroppedLinkFailsTheDownloadAndKeepsTheOldFile)
{
    // A download of this file is expected to fail in the read loop, which is the error prefix
    // checked below.
    WriteFile(server.file(QStringLiteral("cortar.bin")), Bytes(2000));
    ASSERT_TRUE(Connect());
    const QString target = WriteFile(local.filePath(QStringLiteral("previo.bin")), "anterior");
    EXPECT_FALSE(ftp.FTPDownloadFile(target, QStringLiteral("cortar.bin")));
    EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith(QStringLiteral("InternetReadFile error code: ")))
        << ftp.GetLastErrorMessage().toStdString();
    // The failed download leaves the existing target's content untouched and no other file in the
    // local folder.
    EXPECT_EQ(ReadFile(target), QByteArray("anterior"));
    EXPECT_EQ(QDir(local.path()).entryList(QDir::Files), QStringList{QStringLiteral("previo.bin")});
    // The session reconnects for the next command.
    WriteFile(server.file(QStringLiteral("bien.bin")), Bytes(600));
    // The same object succeeds on the next download without a new OpenConnection.
    EXPECT_TRUE(ftp.FTPDownloadFile(local.filePath(QStringLiteral("bien.bin")), QStringLiteral("bien.bin")))
        << ftp.GetLastErrorMessage().toStdString();
}

// Local file errors of a download go to the ErrorDialog hook, with the routine name
// "ftpdownloadfile" and the path-or-file-access number. Each call consumes the next scripted
// answer.
TEST_F(FtpServerCases, LocalFileErrorsOfADownloadGoToTheErrorDialog)
{
    WriteFile(server.file(QStringLiteral("d.bin")), Bytes(600));
    ASSERT_TRUE(Connect());
    const QString folder = local.filePath(QStringLiteral("todavia-no"));
    const QString target = folder + QStringLiteral("/d.bin");
    QStringList routines, descriptions;
    // Answers are handed out in order: Retry for the first download, Abort for the second.
    std::deque<int> answers{vb::vbRetry, vb::vbAbort};
    ftp.ErrorDialog = [&](const VbError& error, const QString& routine) {
        routines << routine;
        descriptions << error.Description;
        EXPECT_EQ(error.Number, vb::kErrPathFileAccess);
        const int answer = answers.front();
        answers.pop_front();
        // The folder is created before answering Retry, so the retried open succeeds and the first
        // download calls the dialog only once.
        if (answer == vb::vbRetry) QDir().mkpath(folder);  // the user fixes the cause, then retries
        return answer;
    };
    ASSERT_TRUE(ftp.FTPDownloadFile(target, QStringLiteral("d.bin")));
    EXPECT_EQ(routines, QStringList{QStringLiteral("ftpdownloadfile")});
    EXPECT_EQ(ReadFile(target), Bytes(600));

    // Abort ends the download with False and no file.
    const QString other = local.filePath(QStringLiteral("otra/d.bin"));
    // The second download gets Abort and returns false. It creates neither the file nor the
    // missing "otra" folder.
    EXPECT_FALSE(ftp.FTPDownloadFile(other, QStringLiteral("d.bin")));
    EXPECT_EQ(routines.size(), 2);
    EXPECT_FALSE(QFileInfo::exists(local.filePath(QStringLiteral("otra"))));
    // Each box: the runtime's text and the file, then the system's reason.
    const QString text = QStringLiteral("Error de acceso a la ruta o el archivo: ");
    // Each description is the runtime's text, then the local path, then ": " and the system's
    // reason.
    EXPECT_EQ(descriptions, (QStringList{text + target + QStringLiteral(": No such file or directory"),
                                         text + other + QStringLiteral(": No such file or directory")}));
}

// A local disk that fills up during a download: the error dialog says so with the system's
// reason after the runtime's text and the file, and the old file stays as it was.
TEST_F(FtpServerCases, AFullLocalDiskGivesTheSystemsReason)
{
    // An 8 KiB tmpfs is mounted here so the 64 KiB download cannot fit. Mounting needs the right
    // privileges; without them the command fails and the test is skipped.
    const QString small = local.filePath(QStringLiteral("lleno"));
    QDir().mkpath(small);
    if (QProcess::execute(QStringLiteral("mount"),
                          {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                           QStringLiteral("size=8k"), QStringLiteral("tmpfs"), small}) != 0)
        GTEST_SKIP() << "a small file system cannot be mounted here";
    WriteFile(server.file(QStringLiteral("grande.bin")), Bytes(64 * 1024));
    // The 8-byte old content fits on the small file system before the download starts.
    const QString target = WriteFile(small + QStringLiteral("/grande.bin"), "anterior");
    QStringList descriptions;
    // Every dialog call is answered with Abort, so the download ends at the first write error.
    ftp.ErrorDialog = [&](const VbError& error, const QString&) {
        descriptions << error.Description;
        return vb::vbAbort;
    };
    // If Connect fails, the download is not attempted and ok is false.
    const bool ok = Connect() && ftp.FTPDownloadFile(target, QStringLiteral("grande.bin"));
    // Read before unmounting, because the tmpfs content disappears with the mount.
    const QByteArray old = ReadFile(target);
    // Hidden files are listed too, so any extra file left on the small disk would show up.
    const QStringList left = QDir(small).entryList(QDir::Files | QDir::Hidden);
    // Unmounted before the checks, so an early failure does not leave the temporary folder
    // mounted.
    QProcess::execute(QStringLiteral("umount"), {small});
    EXPECT_FALSE(ok);
    EXPECT_EQ(descriptions, QStringList{QStringLiteral("Error de acceso a la ruta o el archivo: ") + target +
                                        QStringLiteral(": No space left on device")});
    EXPECT_EQ(old, QByteArray("anterior"));
    EXPECT_EQ(left, QStringList{QStringLiteral("grande.bin")});
}

// A missing local file fails with a ReadLocalFile error carrying the system's code and text. Using
// a folder as the source fails for both upload calls. The server's file keeps its content
// throughout.
TEST_F(FtpServerCases, AnUnreadableLocalFileUploadsNothing)
{
    WriteFile(server.file(QStringLiteral("remoto.txt")), "sigue igual");
    ASSERT_TRUE(Connect());
    EXPECT_FALSE(
        ftp.FTPUploadFile(local.filePath(QStringLiteral("no-existe.txt")), QStringLiteral("remoto.txt")));
    EXPECT_EQ(
        ftp.GetLastErrorMessage(),
        QStringLiteral(
            "ReadLocalFile error code: 2 Message: El sistema no puede encontrar el archivo especificado."));
    EXPECT_FALSE(ftp.FTPUploadFile(local.path(), QStringLiteral("remoto.txt")));
    EXPECT_FALSE(ftp.SimpleFTPPutFile(local.path(), QStringLiteral("remoto.txt")));
    EXPECT_EQ(ReadFile(server.file(QStringLiteral("remoto.txt"))), QByteArray("sigue igual"));
    // Blank names transfer nothing and record nothing.
    const QString before = ftp.GetLastErrorMessage();
    EXPECT_FALSE(ftp.FTPUploadFile(QStringLiteral("  "), QStringLiteral("x")));
    EXPECT_EQ(ftp.GetLastErrorMessage(), before);
}

// Creates each missing level and ends inside the deepest one. Blanks around a level are trimmed
// and the empty level from "//" is skipped, so "/uno// dos /tres" becomes /uno/dos/tres. A
// relative walk over levels that already exist just enters them.
TEST_F(FtpServerCases, TreeWalkCreatesTheMissingLevels)
{
    ASSERT_TRUE(Connect());
    ftp.FtpCreaArbolDirectorios(QStringLiteral("/uno// dos /tres"));
    EXPECT_EQ(ftp.GetFTPDirectory(), QStringLiteral("/uno/dos/tres"));
    EXPECT_TRUE(QFileInfo(server.file(QStringLiteral("uno/dos/tres"))).isDir());
    ASSERT_TRUE(ftp.SetFTPDirectory(QStringLiteral("/")));
    ftp.FtpCreaArbolDirectorios(QStringLiteral("uno/dos"));
    EXPECT_EQ(ftp.GetFTPDirectory(), QStringLiteral("/uno/dos"));
}

// With explicit TLS asked for, the log-in to a plain-FTP server fails with some error text.
// Without TLS it succeeds.
TEST_F(FtpServerCases, ModeAndTlsTakeEffectAtTheNextConnection)
{
    ftp.SetExplicitTLS(true);
    // The loopback server speaks plain FTP only: the log-in must not go ahead in the clear.
    EXPECT_FALSE(Connect());
    EXPECT_FALSE(ftp.GetLastErrorMessage().isEmpty());
    ftp.SetExplicitTLS(false);
    ASSERT_TRUE(Connect());
    // The size query that follows still works on the connection opened in passive mode.
    ftp.SetModeActive();  // the open connection stays passive until it is opened again
    WriteFile(server.file(QStringLiteral("m.txt")), "m");
    EXPECT_EQ(ftp.GetFTPFileSize(QStringLiteral("m.txt")), 1);
    // 70,000 is above the largest TCP port (65,535), so OpenConnection refuses it with an error in
    // its own routine form.
    EXPECT_FALSE(ftp.OpenConnection(server.host(), QStringLiteral("u"), QStringLiteral("p"), 70000));
    EXPECT_EQ(ftp.GetLastErrorMessage(),
              QStringLiteral("InternetConnect error code: 87 Message: El parámetro no es correcto."));
    // The refused open leaves no connection, although one was open before the call.
    EXPECT_FALSE(ftp.Connected());
}

// Records what the class shows on the progress windows.
class RecordingDisplay : public TransferDisplay {
public:
    // Sets up a bar; the first argument says whether the notification window is meant.
    void SetBar(bool notification, qint64 maximum, qint64 value) override
    {
        calls << QStringLiteral("bar %1 %2 %3").arg(notification).arg(maximum).arg(value);
    }
    void SetBarValue(bool notification, qint64 value) override
    {
        calls << QStringLiteral("value %1 %2").arg(notification).arg(value);
    }
    void SetProgressText(const QString& text) override { calls << QStringLiteral("text ") + text; }
    void SetServerResponse(const QString& text) override { calls << QStringLiteral("response ") + text; }
    QStringList calls;
};

// With OcultarMsg true, progress goes to the notification window: a bar, values, and an "MB" text
// after each value, and server replies are not shown. With it false, only bar values are sent, and
// a failing command sends the server's reply.
TEST_F(FtpServerCases, HiddenMessagesDriveTheNotificationWindow)
{
    auto display = std::make_shared<RecordingDisplay>();
    // The display is process-wide, so it is reset at the end of this test.
    SetTransferDisplay(display);
    ASSERT_TRUE(Connect());
    ftp.OcultarMsg = true;
    ASSERT_TRUE(ftp.FTPUploadFile(WriteFile(local.filePath(QStringLiteral("n.bin")), Bytes(510)),
                                  QStringLiteral("n.bin")));
    // There are three texts for the three progress events of 510 bytes. ",00 de ,00 MB" is how 255
    // and 510 bytes print, both well under one hundredth of an MB.
    EXPECT_EQ(display->calls,
              (QStringList{QStringLiteral("bar 1 510 0"), QStringLiteral("value 1 255"),
                           QStringLiteral("text ,00 de ,00 MB"), QStringLiteral("value 1 510"),
                           QStringLiteral("text ,00 de ,00 MB"), QStringLiteral("text ,00 de ,00 MB")}));
    display->calls.clear();
    EXPECT_FALSE(ftp.DeleteFTPFile(QStringLiteral("falta.bin")));
    EXPECT_TRUE(display->calls.isEmpty());

    ftp.OcultarMsg = false;
    ASSERT_TRUE(ftp.FTPDownloadFile(local.filePath(QStringLiteral("n.copia")), QStringLiteral("n.bin")));
    EXPECT_EQ(display->calls, (QStringList{QStringLiteral("bar 0 510 0"), QStringLiteral("value 0 255"),
                                           QStringLiteral("value 0 510")}));
    display->calls.clear();
    EXPECT_FALSE(ftp.DeleteFTPFile(QStringLiteral("falta.bin")));
    ASSERT_EQ(display->calls.size(), 1);
    EXPECT_TRUE(display->calls[0].startsWith(QStringLiteral("response 550 ")));
    // Removes the recording display so later tests do not write into it.
    SetTransferDisplay(nullptr);
}

// Port 1 on loopback has no listener, so the connection is refused and reported with the system's
// code and text.
TEST(FtpNoServer, ARefusedConnectionIsReportedWithItsCode)
{
    cFTP ftp;
    ftp.SetTimeoutSeconds(5);
    // Port 1 on loopback has no listener.
    EXPECT_FALSE(
        ftp.OpenConnection(QStringLiteral("127.0.0.1"), QStringLiteral("u"), QStringLiteral("p"), 1));
    EXPECT_EQ(
        ftp.GetLastErrorMessage(),
        QStringLiteral("InternetConnect error code: 12029 Message: No se pudo establecer una conexión con "
                       "el servidor"));
    // A host name containing "/" is refused.
    EXPECT_FALSE(ftp.OpenConnection(QStringLiteral("host/../x"), QStringLiteral("u"), QStringLiteral("p")));
    EXPECT_FALSE(ftp.DeleteFTPFile(QStringLiteral("x")));
    // With no connection, a command fails with code 6 and an empty text.
    EXPECT_EQ(ftp.GetLastErrorMessage(), QStringLiteral("DeleteFTPFile error code: 6 Message: "));
}

}  // namespace

namespace {

// The server built with false is the variant the test name describes: one that refuses MLSD. The
// client then parses LS-style lines, keeping a name with a blank, the size, the folder flag and
// the write time.
TEST(FtpOlderServer, ListsWithLsLinesWhenMlsdIsRefused)
{
    LoopbackFtpServer server(false);
    ASSERT_TRUE(server.started()) << server.errorText().toStdString();
    WriteFile(server.file(QStringLiteral("con blancos.txt")), QByteArray(510, 'z'));
    QDir(server.root()).mkdir(QStringLiteral("Sub"));
    cFTP ftp;
    ftp.SetTimeoutSeconds(10);
    ftp.SetModePassive();
    ftp.SetTransferBinary();
    ASSERT_TRUE(ftp.OpenConnection(server.host(), QString::fromLatin1(LoopbackFtpServer::kUser),
                                   QString::fromLatin1(LoopbackFtpServer::kPassword), server.port()));
    ASSERT_NE(ftp.GetDirectoryListing(QStringLiteral("*.*")), nullptr)
        << ftp.GetLastErrorMessage().toStdString();
    // Two entries: the file and the folder, with "." and ".." left out.
    ASSERT_EQ(ftp.Directory().Count(), 2);
    const cDirItem* file = ftp.Directory().Item(QStringLiteral("con blancos.txt"));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->FileSize, 510);
    EXPECT_TRUE(ftp.Directory().Item(QStringLiteral("Sub"))->Directory);
    // The listing's minute, shown in local time, is the file's own.
    const QDateTime written = QFileInfo(server.file(QStringLiteral("con blancos.txt"))).lastModified();
    // LS lines give the time only to the minute, so up to 60 seconds of difference is allowed.
    // FromDateValue turns the stored date value back into a QDateTime.
    EXPECT_LE(qAbs(FromDateValue(file->LastWriteTime).secsTo(written)), 60);
    EXPECT_TRUE(ftp.FTPDownloadFile(QDir::temp().filePath(QStringLiteral("ftp_ls_copy.bin")),
                                    QStringLiteral("con blancos.txt")));
    // The copy lives in the system temporary folder, outside any QTemporaryDir, so it is removed
    // by hand.
    QFile::remove(QDir::temp().filePath(QStringLiteral("ftp_ls_copy.bin")));
}

}  // namespace
