#pragma once
// The suite's FTP client: one session with a server, its current folder kept here, folder
// listings, the file and folder commands, and transfers in one call or in 255-byte blocks with
// progress events. Every failure returns False (or -1/-2, an empty text, no listing) and keeps
// a last error text that the caller shows; nothing throws.
//
// Transfers yield to the event loop once per block, so windows repaint and their events run
// meanwhile; any operation started from such an event is refused with error 12110 instead of
// touching the session that the transfer is using.

#include <functional>
#include <memory>

#include <QObject>
#include <QString>
#include <QVariant>

#include "ftp/dir_list.h"
#include "ftp/listing_parser.h"
#include "platform/runtime/vb_error.h"

class QFile;

namespace ftp {

class cFTP : public QObject {
    Q_OBJECT

public:
    explicit cFTP(QObject* parent = nullptr);
    ~cFTP() override;

    QVariant pProxyName;  // proxy name; read when a connection is opened
    QVariant pProxyPass;  // proxy bypass list; read only together with pProxyName
    // True: block transfers drive the notification window instead of the progress window, and
    // a server response is not copied into the progress window.
    bool OcultarMsg = false;

    // The listing of the last GetDirectoryListing (empty when there is none).
    const cDirList& Directory() const { return directory_; }
    QString GetLastErrorMessage() const { return lastError_; }

    void CloseConnection();
    bool SimpleFTPPutFile(const QString& sLocal, const QString& sRemote);
    bool RenameFTPFile(const QString& sExisting, const QString& sNewName);
    bool CreateFTPDirectory(const QString& sDirectory);
    bool RemoveFTPDirectory(const QString& sDirectory);
    bool DeleteFTPFile(const QString& sRemote);
    // Connects and logs in; the previous connection is closed first.
    bool OpenConnection(const QString& sServer, const QString& sUser, const QString& sPassword,
                        const QVariant& sPort = 21);
    bool FTPUploadFile(const QString& sLocal, const QString& sRemote);
    // "<sum> de <size> MB", both in megabytes with two decimals.
    static QString MuestraMB(qint64 sum, qint64 size);
    bool FTPDownloadFile(const QString& sLocal, const QString& sRemote);
    bool SimpleFTPGetFile(const QString& sLocal, const QString& sRemote);
    QString GetFTPDirectory();
    bool SetFTPDirectory(const QString& sDir);
    // Walks to a folder path, creating the levels that are missing.
    void FtpCreaArbolDirectorios(const QString& sDir);
    // The size of a remote file; -1 when there is none, -2 on other failures.
    qint64 GetFTPFileSize(const QString& sFile);
    // Lists the current folder; nullptr when it is empty or the listing failed.
    const cDirList* GetDirectoryListing(const QString& sFilter);
    void SetTransferASCII() { transferType_ = 1; }
    void SetTransferBinary() { transferType_ = 2; }
    void SetModeActive() { passive_ = false; }
    void SetModePassive() { passive_ = true; }

    // Explicit TLS (AUTH TLS, certificates verified) for the next connection. Off by default:
    // the suite's servers speak plain FTP.
    void SetExplicitTLS(bool on) { explicitTls_ = on; }
    bool ExplicitTLS() const { return explicitTls_; }
    // How long a connection or a stalled transfer may wait for the server.
    void SetTimeoutSeconds(int seconds) { timeoutSeconds_ = seconds > 0 ? seconds : 60; }
    bool Connected() const;
    bool Busy() const { return busy_; }

    // Receives the errors of the local file during a block download, with the routine name
    // "ftpdownloadfile", and answers like the common error dialog: 4 repeats the step, 5 goes on,
    // anything else ends the download. Unset: the download ends.
    std::function<int(const vb::VbError& error, const QString& routine)> ErrorDialog;

Q_SIGNALS:
    void FileTransferProgress(qint64 lCurrentBytes, qint64 lTotalBytes);

private:
    struct Session;
    struct Request;

    void RecordError(quint32 code, const QString& label);
    // Refuses the call when a transfer runs or when there is no connection (recording `label`).
    bool MayStart(const QString& label);
    QString AbsolutePath(const QString& name) const;
    bool CheckName(const QString& name, const QString& label);
    bool RunCommands(const QStringList& commands, const QString& label, bool record = true);
    bool ListFolder(const QString& folder, std::vector<FtpFindData>& out, const QString& label, bool& empty);
    qint64 FileSize(const QString& sFile);
    // Opens a local file to send; on failure records why under `label`.
    bool OpenLocalToSend(QFile& file, const QString& path, const QString& label);
    // After a local read fault, removes what reached the server, keeping the read fault as the error.
    void DropPartialUpload(const QString& remotePath, const QString& label);
    quint32 CodeFor(int curlCode) const;
    void ShowBar(qint64 maximum, qint64 value);
    void ShowBarValue(qint64 value);

    std::unique_ptr<Session> session_;
    cDirList directory_;
    QString lastError_;
    QString cwd_ = QStringLiteral("/");
    int transferType_ = 1;
    bool passive_ = false;
    bool explicitTls_ = false;
    int timeoutSeconds_ = 60;
    bool busy_ = false;
    bool rootOpen_ = false;
};

}  // namespace ftp
