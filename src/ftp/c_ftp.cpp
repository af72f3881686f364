/*
 * Implements cFTP on libcurl's easy interface through a Session that holds the easy handle, the
 * base URL and the server replies of the last request. Each public call first passes MayStart,
 * which refuses it during a transfer or without a connection, and CheckName. It then builds FTP
 * commands on absolute paths made from cwd_ and runs them through RunCommands, ListFolder or the
 * Session's Upload and Download. A libcurl failure goes through CodeFor to a code that RecordError
 * turns into lastError_. Transfers hold busy_ through a BusyGuard for their whole run, and block
 * transfers move 255 bytes per step, yield to the event loop and report progress. cwd_ is kept
 * locally from PWD replies (code 257) and is not asked of the server on each call.
 */
#include "ftp/c_ftp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QUrl>

#include "ftp/c_ftp_session_impl.h"
#include "ftp/ftp_errors.h"
#include "ftp/listing_parser.h"
#include "ftp/transfer_display.h"
#include "platform/curl/curl_api.h"
#include "platform/runtime/file_open.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/vb_format.h"
#include "platform/runtime/vb_runtime.h"

namespace ftp {

namespace {

// Progress step of the block transfers: a 1000-byte file goes as 3 whole blocks (765 bytes) plus a
// 235-byte remainder.
constexpr qint64 kBlock = 255;

// 257 "/some ""quoted"" folder" is the current directory
QString FolderFromPwdReply(const QString& line)
{
    // The name starts after the first quote; a doubled quote stands for one quote character, and a
    // single quote ends the name, so `257 "/a ""b"" c" is current` gives `/a "b" c`.
    const int open = line.indexOf(QLatin1Char('"'));
    if (open < 0) return QString();
    QString out;
    for (int i = open + 1; i < line.size(); ++i) {
        if (line.at(i) == QLatin1Char('"')) {
            if (i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                out += QLatin1Char('"');
                ++i;
                continue;
            }
            return out;
        }
        out += line.at(i);
    }
    // A reply with no closing quote gives "", which the callers treat as a reply that names no
    // folder.
    return QString();
}

// Sorts out why an open failed: a path that does not exist gives kFileNotFound, a read error
// reported by QFile gives kReadFault, and anything else gives kAccessDenied.
quint32 LocalFileCode(const QFile& file)
{
    if (!QFileInfo::exists(file.fileName())) return kFileNotFound;
    if (file.error() == QFileDevice::ReadError) return kReadFault;
    return kAccessDenied;
}

// Each listing line is decoded on its own; a line that is not valid UTF-8 is read as Latin-1, one
// character per byte, so names in an older encoding still come through.
QString Decode(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) return QString::fromLatin1(bytes);
    return text;
}

}  // namespace

namespace {

// Frees every appended command when the guard leaves scope, so RunCommands releases the list on
// each of its return paths, after curl_easy_perform has used it.
struct SlistGuard {
    curl_slist* list = nullptr;
    ~SlistGuard() { curl_slist_free_all(list); }
    void append(const QString& s) { list = curl_slist_append(list, s.toUtf8().constData()); }
};

// Keeps busy_ set for the guard's lifetime and clears it on every return; MayStart reads it to
// refuse calls made from events that vb::DoEvents runs during a transfer.
struct BusyGuard {
    bool& flag;
    explicit BusyGuard(bool& f) : flag(f) { flag = true; }
    ~BusyGuard() { flag = false; }
};

// libcurl write callback: returning the full byte count tells libcurl that the whole chunk was
// taken.
size_t CollectBytes(char* data, size_t size, size_t count, void* target)
{
    static_cast<QByteArray*>(target)->append(data, static_cast<qsizetype>(size * count));
    return size * count;
}

// A short write returns 0, which makes libcurl stop with CURLE_WRITE_ERROR; SimpleFTPGetFile
// reports that as access denied.
size_t WriteToFile(char* data, size_t size, size_t count, void* target)
{
    const auto n = static_cast<qint64>(size * count);
    return static_cast<QSaveFile*>(target)->write(data, n) == n ? size * count : 0;
}

}  // namespace

cFTP::cFTP(QObject* parent) : QObject(parent)
{
    // The function-local static runs curl_global_init once per process; every later cFTP reuses
    // the first result.
    static const CURLcode init = curl_global_init(CURL_GLOBAL_DEFAULT);
    rootOpen_ = init == CURLE_OK;
    if (!rootOpen_) RecordError(kInternalError, QStringLiteral("InternetOpen"));
}

cFTP::~cFTP() = default;

bool cFTP::Connected() const
{
    // A session exists only after a successful login request; a failed OpenConnection and
    // CloseConnection both drop it.
    return session_ != nullptr;
}

void cFTP::RecordError(quint32 code, const QString& label)
{
    // For kExtendedError the message is the server's own last reply, its lines joined by newlines,
    // and it is shown in the progress window unless OcultarMsg is set.
    if (code == kExtendedError) {
        const Session::Reply* reply = session_ ? session_->LastReply() : nullptr;
        lastError_ = reply ? reply->lines.join(QLatin1Char('\n')) : QString();
        if (!OcultarMsg) CurrentTransferDisplay().SetServerResponse(lastError_);
        return;
    }
    // Any other code gives "<label> error code: <n> Message: <text>".
    lastError_ = label + QStringLiteral(" error code: ") + QString::number(code) +
                 QStringLiteral(" Message: ") + MessageText(code);
}

quint32 cFTP::CodeFor(int curlCode) const
{
    // Resolution, connection, timeout, URL and TLS failures are mapped first, whatever the server
    // said.
    switch (curlCode) {
        case CURLE_OK:
            return 0;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return kNameNotResolved;
        case CURLE_COULDNT_CONNECT:
            return kCannotConnect;
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_FTP_ACCEPT_TIMEOUT:
            return kTimeout;
        case CURLE_URL_MALFORMAT:
            return kInvalidUrl;
        case CURLE_USE_SSL_FAILED:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_SHUTDOWN_FAILED:
            return kSecureChannelError;
        default:
            break;
    }
    const Session::Reply* reply = session_ ? session_->LastReply() : nullptr;
    // Otherwise a server reply of 400 or above wins, so its text is what the caller sees:
    // CURLE_LOGIN_DENIED after a 530 reply gives kExtendedError, not kLoginFailure.
    if (reply && reply->code >= 400) return kExtendedError;
    switch (curlCode) {
        case CURLE_LOGIN_DENIED:
            return kLoginFailure;
        case CURLE_PARTIAL_FILE:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_FTP_WEIRD_SERVER_REPLY:
            return kConnectionAborted;
        default:
            return kInternalError;
    }
}

bool cFTP::MayStart(const QString& label)
{
    // The busy check comes first, so a call made during a transfer reports the transfer even when
    // the connection is gone.
    if (busy_) {
        RecordError(kTransferInProgress, label);
        return false;
    }
    if (!session_) {
        RecordError(kInvalidHandle, label);
        return false;
    }
    return true;
}

bool cFTP::CheckName(const QString& name, const QString& label)
{
    // A line break would end the command and start another one on the control connection.
    if (name.contains(QLatin1Char('\r')) || name.contains(QLatin1Char('\n')) || name.contains(QChar(0))) {
        RecordError(kInvalidParameter, label);
        return false;
    }
    return true;
}

QString cFTP::AbsolutePath(const QString& name) const
{
    // "/x" stays as it is; with cwd_ "/pub", "a.txt" gives "/pub/a.txt", and with cwd_ "/" it
    // gives "/a.txt". "." and ".." are not resolved here.
    if (name.startsWith(QLatin1Char('/'))) return name;
    if (cwd_.endsWith(QLatin1Char('/'))) return cwd_ + name;
    return cwd_ + QLatin1Char('/') + name;
}

void cFTP::ShowBar(qint64 maximum, qint64 value)
{
    CurrentTransferDisplay().SetBar(OcultarMsg, maximum, value);
}

void cFTP::ShowBarValue(qint64 value)
{
    CurrentTransferDisplay().SetBarValue(OcultarMsg, value);
}

bool cFTP::RunCommands(const QStringList& commands, const QString& label, bool record)
{
    // The commands go as CURLOPT_QUOTE on a request without a body, so libcurl sends them in order
    // after the login.
    SlistGuard quote;
    for (const QString& c : commands) quote.append(c);
    session_->Prepare(timeoutSeconds_);
    curl_easy_setopt(session_->easy, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(session_->easy, CURLOPT_QUOTE, quote.list);
    const CURLcode rc = curl_easy_perform(session_->easy);
    if (rc != CURLE_OK) {
        // With record false a caller can probe the server, as FtpCreaArbolDirectorios and
        // DropPartialUpload do, without overwriting lastError_.
        if (record) RecordError(CodeFor(rc), label);
        return false;
    }
    return true;
}

void cFTP::CloseConnection()
{
    // Refused during a transfer, because resetting the session would free the handle that the
    // transfer is using.
    if (busy_) {
        RecordError(kTransferInProgress, QStringLiteral("InternetCloseHandle"));
        return;
    }
    session_.reset();
}

bool cFTP::OpenConnection(const QString& sServer, const QString& sUser, const QString& sPassword,
                          const QVariant& sPort)
{
    if (busy_) {
        RecordError(kTransferInProgress, QStringLiteral("InternetConnect"));
        return false;
    }
    // The old session is dropped before any check, so a failed open leaves no connection behind.
    session_.reset();
    const QString label = QStringLiteral("InternetConnect");
    // Any TCP port: the suite's 16-bit conversion failed on ports above 32767.
    int port = 21;
    // A missing or blank port means 21; "2121" gives 2121, and "abc" becomes 0, which the range
    // check then rejects as an invalid parameter.
    if (sPort.isValid() && !sPort.toString().trimmed().isEmpty()) {
        bool ok = false;
        port = sPort.toString().trimmed().toInt(&ok);
        if (!ok) port = 0;
    }
    if (port < 1 || port > 65535) {
        RecordError(kInvalidParameter, label);
        return false;
    }
    QString host = sServer.trimmed();
    // Whitespace, '/', '@', '?', '#', '\\', '%' and brackets are rejected because they would
    // change how the URL built below is split into user, host and path.
    static const QRegularExpression kBadHost(QStringLiteral("[\\s/@?#\\\\%\\[\\]]"));
    if (host.isEmpty() || host.contains(kBadHost)) {
        RecordError(kInvalidUrl, label);
        return false;
    }
    // A colon means an IPv6 literal, which a URL needs in brackets: "::1" becomes "[::1]".
    if (host.contains(QLatin1Char(':'))) host = QLatin1Char('[') + host + QLatin1Char(']');
    auto session = std::make_unique<Session>();
    session->easy = curl_easy_init();
    if (!session->easy) {
        RecordError(kInternalError, label);
        return false;
    }
    // Bracketed literals are passed as they are; names go through ASCII-compatible encoding, and
    // an empty result means the name could not be converted.
    const QByteArray hostBytes = host.startsWith(QLatin1Char('[')) ? host.toLatin1() : QUrl::toAce(host);
    if (hostBytes.isEmpty()) {
        RecordError(kInvalidUrl, label);
        return false;
    }
    session->baseUrl = "ftp://" + hostBytes + ':' + QByteArray::number(port) + '/';
    // An empty user logs in as "anonymous".
    session->user = sUser.isEmpty() ? QByteArrayLiteral("anonymous") : sUser.toUtf8();
    session->password = sPassword.toUtf8();
    session->passive = passive_;
    session->tls = explicitTls_;
    session->proxy = pProxyName.toString().toUtf8();
    session->noProxy = pProxyName.toString().isEmpty() ? QByteArray() : pProxyPass.toString().toUtf8();
    // The session is installed before the login request so that CodeFor and RecordError can read
    // its replies if the request fails; it is dropped again afterwards.
    session_ = std::move(session);
    session_->Prepare(timeoutSeconds_);
    curl_easy_setopt(session_->easy, CURLOPT_NOBODY, 1L);
    const CURLcode rc = curl_easy_perform(session_->easy);
    if (rc != CURLE_OK) {
        RecordError(CodeFor(rc), label);
        session_.reset();
        return false;
    }
    // cwd_ starts at "/" and takes the folder of any 257 reply seen during login; the last one
    // that names a folder wins.
    cwd_ = QStringLiteral("/");
    for (const Session::Reply& r : session_->replies)
        if (r.code == 257 && !FolderFromPwdReply(r.lines.last()).isEmpty())
            cwd_ = FolderFromPwdReply(r.lines.last());
    return true;
}

QString cFTP::GetFTPDirectory()
{
    if (!MayStart(QStringLiteral("FtpGetCurrentDirectory"))) return QString();
    // Returns the cached folder without contacting the server.
    return cwd_;
}

bool cFTP::SetFTPDirectory(const QString& sDir)
{
    const QString label = QStringLiteral("FtpSetCurrentDirectory");
    if (!MayStart(label) || !CheckName(sDir, label)) return false;
    const QString target = AbsolutePath(sDir);
    // PWD follows CWD to read the server's own form of the folder; without a usable 257 reply the
    // cleaned target is kept, so "/pub/../x" gives "/x".
    if (!RunCommands({QStringLiteral("CWD ") + target, QStringLiteral("PWD")}, label)) return false;
    QString folder;
    for (const Session::Reply& r : session_->replies)
        if (r.code == 257) folder = FolderFromPwdReply(r.lines.last());
    cwd_ = folder.isEmpty() ? QDir::cleanPath(target) : folder;
    return true;
}

bool cFTP::RenameFTPFile(const QString& sExisting, const QString& sNewName)
{
    const QString label = QStringLiteral("RenameFTPFile");
    if (!MayStart(label) || !CheckName(sExisting, label) || !CheckName(sNewName, label)) return false;
    // RNFR and RNTO go in one request, so they run one after the other on the same control
    // connection.
    return RunCommands(
        {QStringLiteral("RNFR ") + AbsolutePath(sExisting), QStringLiteral("RNTO ") + AbsolutePath(sNewName)},
        label);
}

bool cFTP::CreateFTPDirectory(const QString& sDirectory)
{
    const QString label = QStringLiteral("CreateFTPDirectory");
    if (!MayStart(label) || !CheckName(sDirectory, label)) return false;
    return RunCommands({QStringLiteral("MKD ") + AbsolutePath(sDirectory)}, label);
}

bool cFTP::RemoveFTPDirectory(const QString& sDirectory)
{
    const QString label = QStringLiteral("RemoveFTPDirectory");
    if (!MayStart(label) || !CheckName(sDirectory, label)) return false;
    return RunCommands({QStringLiteral("RMD ") + AbsolutePath(sDirectory)}, label);
}

bool cFTP::DeleteFTPFile(const QString& sRemote)
{
    const QString label = QStringLiteral("DeleteFTPFile");
    if (!MayStart(label) || !CheckName(sRemote, label)) return false;
    return RunCommands({QStringLiteral("DELE ") + AbsolutePath(sRemote)}, label);
}

void cFTP::FtpCreaArbolDirectorios(const QString& sDir)
{
    if (!MayStart(QStringLiteral("FtpSetCurrentDirectory")) ||
        !CheckName(sDir, QStringLiteral("FtpSetCurrentDirectory")))
        return;
    // An unrecorded CWD probe on the whole path decides between only walking the levels and
    // creating the missing ones.
    const bool exists = RunCommands({QStringLiteral("CWD ") + AbsolutePath(sDir)}, QString(), false);
    QString path;
    const QStringList parts = sDir.split(QLatin1Char('/'));
    for (const QString& raw : parts) {
        const QString part = vb::Trim(raw);
        if (part.isEmpty()) continue;
        // The levels are built from the root: "a/b" walks "/a" and then "/a/b", and blank parts
        // such as "a//b" are skipped.
        path += QLatin1Char('/') + part;
        if (exists) {
            SetFTPDirectory(path);
        } else {
            // Change, create, change: a level that already exists makes MKD fail, and that error
            // stays in lastError_, since nothing is returned; cwd_ ends at the deepest level
            // reached.
            SetFTPDirectory(path);
            CreateFTPDirectory(path);
            SetFTPDirectory(path);
        }
    }
}

bool cFTP::ListFolder(const QString& folder, std::vector<FtpFindData>& out, const QString& label,
                      bool& partial)
{
    partial = false;
    QByteArray data;
    CURLcode rc = CURLE_OK;
    // At most two attempts: MLSD first, unless this session has already been refused it, in which
    // case LIST at once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const bool mlsd = !session_->mlsdRefused;
        data.clear();
        session_->Prepare(timeoutSeconds_);
        const QByteArray command =
            (mlsd ? QStringLiteral("MLSD ") : QStringLiteral("LIST ")).toUtf8() + folder.toUtf8();
        curl_easy_setopt(session_->easy, CURLOPT_CUSTOMREQUEST, command.constData());
        curl_easy_setopt(session_->easy, CURLOPT_WRITEFUNCTION, &CollectBytes);
        curl_easy_setopt(session_->easy, CURLOPT_WRITEDATA, &data);
        rc = curl_easy_perform(session_->easy);
        const Session::Reply* reply = session_->LastReply();
        // Servers that do not know MLSD answer 500 or 502; they get the "ls -l" listing.
        if (rc != CURLE_OK && mlsd && reply && (reply->code == 500 || reply->code == 502)) {
            // The refusal is remembered on the session, so its later listings go straight to LIST.
            session_->mlsdRefused = true;
            continue;
        }
        break;
    }
    // One timestamp for the whole listing, so every line is parsed against the same current time.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QList<QByteArray> lines = data.split('\n');
    for (const QByteArray& line : lines) {
        const ParsedLine parsed = ParseLine(Decode(line), now);
        // Lines that ParseLine does not mark as entries are skipped.
        if (parsed.kind == LineKind::Entry) out.push_back(parsed.data);
    }
    if (rc != CURLE_OK) {
        // Entries that arrived before a failure are kept in out, and partial tells the caller that
        // there are some.
        partial = !out.empty();
        RecordError(CodeFor(rc), label);
        return false;
    }
    return true;
}

const cDirList* cFTP::GetDirectoryListing(const QString& sFilter)
{
    const QString label = QStringLiteral("FtpFindFirstFile");
    // A refused call leaves the listing that the running transfer's caller may be reading.
    if (busy_) {
        RecordError(kTransferInProgress, label);
        return nullptr;
    }
    // Cleared only after the busy check, so a refused call leaves the listing that the running
    // transfer's caller may still be reading.
    directory_.Clear();
    if (!MayStart(label)) return nullptr;
    std::vector<FtpFindData> entries;
    bool partial = false;
    const bool ok = ListFolder(cwd_, entries, label, partial);
    // A failure after some entries arrived is recorded again under the find-next label, replacing
    // the error ListFolder recorded.
    if (!ok && partial) RecordError(CodeFor(CURLE_RECV_ERROR), QStringLiteral("InternetFindNextFile"));
    if (!ok && !partial) return nullptr;
    for (const FtpFindData& e : entries) {
        if (!MatchesFilter(e.name, sFilter)) continue;
        directory_.Add(e.attributes, modFTP::FechaDesdeFileTime(e.creationTime),
                       modFTP::FechaDesdeFileTime(e.lastAccessTime),
                       modFTP::FechaDesdeFileTime(e.lastWriteTime), e.size, e.name);
    }
    // After a partial failure the matching entries are still stored and readable through
    // Directory(), but nullptr is returned; an empty result after the filter also gives nullptr.
    if (!ok || directory_.Count() == 0) return nullptr;
    return &directory_;
}

qint64 cFTP::FileSize(const QString& sFile)
{
    const QString label = QStringLiteral("FtpFindFirstFile");
    const QString path = AbsolutePath(sFile);
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    // "/pub/a.txt" lists "/pub" and looks for "a.txt"; "/a.txt" has its slash at index 0 and lists
    // "/".
    const QString folder = slash <= 0 ? QStringLiteral("/") : path.left(slash);
    const QString name = path.mid(slash + 1);
    std::vector<FtpFindData> entries;
    bool partial = false;
    // Has no MayStart of its own, since its callers check first and hold busy_; the name
    // comparison is exact, case included.
    if (!ListFolder(folder, entries, label, partial)) return -2;
    for (const FtpFindData& e : entries)
        if (e.name == name) return e.size;
    return -1;
}

qint64 cFTP::GetFTPFileSize(const QString& sFile)
{
    const QString label = QStringLiteral("FtpFindFirstFile");
    if (!MayStart(label) || !CheckName(sFile, label)) return -2;
    BusyGuard busy(busy_);
    return FileSize(sFile);
}

QString cFTP::MuestraMB(qint64 sum, qint64 size)
{
    const QString pattern = QStringLiteral("###,###,###,###.#0");
    // Bytes are divided by 1048576: 1572864 and 3145728 are formatted as 1.5 and 3.0 megabytes.
    return vb::Format(static_cast<double>(sum) / 1024.0 / 1024.0, pattern) + QStringLiteral(" de ") +
           vb::Format(static_cast<double>(size) / 1024.0 / 1024.0, pattern) + QStringLiteral(" MB");
}

namespace {

// The state of a block upload, shared with libcurl's read callback.
struct UploadState {
    QFile* file = nullptr;
    qint64 size = 0;
    // Number of full 255-byte blocks; the remainder is size % 255.
    qint64 wholeBlocks = 0;
    qint64 blocksSent = 0;
    // Bytes handed to libcurl so far, the remainder included.
    qint64 counter = 0;
    bool started = false;
    bool remainderSent = false;
    bool readFailed = false;
    std::function<void(qint64, qint64)> progress;
};

// Hands libcurl at most one block per call: a full block while any remain, then the remainder
// once, then 0 to end the upload. A 600-byte file goes as 255, 255, 90 and then 0; when the size
// is a multiple of 255 the remainder is 0 and the upload ends at once.
size_t UploadBlock(char* buffer, size_t size, size_t count, void* target)
{
    auto* st = static_cast<UploadState*>(target);
    st->started = true;
    qint64 n = 0;
    if (st->blocksSent < st->wholeBlocks)
        n = kBlock;
    else if (!st->remainderSent) {
        n = st->size % kBlock;
        st->remainderSent = true;
    }
    if (n == 0) return 0;
    // A buffer smaller than the block ends the upload instead of splitting the block.
    if (static_cast<qint64>(size * count) < n) return CURL_READFUNC_ABORT;
    if (st->file->read(buffer, n) != n) {
        st->readFailed = true;
        return CURL_READFUNC_ABORT;
    }
    // Only full blocks yield to the event loop and report progress; the remainder only adds to
    // counter, and the caller reports the final total.
    if (n == kBlock && st->blocksSent < st->wholeBlocks) {
        ++st->blocksSent;
        vb::DoEvents();
        st->counter += kBlock;
        st->progress(st->counter, st->size);
    } else {
        st->counter += n;
    }
    return static_cast<size_t>(n);
}

}  // namespace

bool cFTP::OpenLocalToSend(QFile& file, const QString& path, const QString& label)
{
    // A folder is refused as access denied before any open is tried.
    if (QFileInfo(path).isDir()) {
        RecordError(kAccessDenied, label);
        return false;
    }
    if (file.open(QIODevice::ReadOnly)) return true;
    RecordError(LocalFileCode(file), label);
    return false;
}

void cFTP::DropPartialUpload(const QString& remotePath, const QString& label)
{
    // Nothing of a file that could not be read stays on the server.
    RecordError(kReadFault, label);
    const QString kept = lastError_;
    // The DELE is not recorded and lastError_ is restored afterwards, so the read fault stays the
    // error even if the delete fails.
    RunCommands({QStringLiteral("DELE ") + remotePath}, QString(), false);
    lastError_ = kept;
}

bool cFTP::FTPUploadFile(const QString& sLocalIn, const QString& sRemoteIn)
{
    const QString sLocal = vb::Trim(sLocalIn);
    const QString sRemote = vb::Trim(sRemoteIn);
    // Blank names return false without recording any error.
    if (sLocal.isEmpty() || sRemote.isEmpty()) return false;
    const QString openLabel = QStringLiteral("FtpOpenFile:PutFile");
    if (!MayStart(openLabel) || !CheckName(sRemote, openLabel)) return false;
    BusyGuard busy(busy_);
    // The local file is opened before the remote one, so a file that cannot be read leaves the
    // server's file as it was.
    QFile file(sLocal);
    if (!OpenLocalToSend(file, sLocal, QStringLiteral("ReadLocalFile"))) return false;
    UploadState st;
    st.file = &file;
    st.size = file.size();
    st.wholeBlocks = st.size / kBlock;
    // Each full block moves the bar, puts the megabyte text in the notification window when
    // OcultarMsg is set, and emits the signal.
    st.progress = [this](qint64 counter, qint64 size) {
        ShowBarValue(counter);
        if (OcultarMsg) CurrentTransferDisplay().SetProgressText(MuestraMB(counter, size));
        Q_EMIT FileTransferProgress(counter, size);
    };
    ShowBar(st.size, 0);
    const QString remotePath = AbsolutePath(sRemote);
    // transferType_ 1 is ASCII (SetTransferASCII), 2 is binary.
    const CURLcode rc = session_->Upload(timeoutSeconds_, session_->FileUrl(remotePath), transferType_ == 1,
                                         st.size, &UploadBlock, &st);
    // Closed before DropPartialUpload runs its own request.
    file.close();
    if (st.readFailed) {
        DropPartialUpload(remotePath, QStringLiteral("ReadLocalFile"));
        return false;
    }
    if (rc != CURLE_OK) {
        // The label tells the phase: never started gives the open label, stopped before the last
        // data gives InternetWriteFile, and stopped after all data gives InternetWriteFile2.
        const QString label = !st.started ? openLabel
                              : st.blocksSent < st.wholeBlocks || !st.remainderSent
                                  ? QStringLiteral("InternetWriteFile")
                                  : QStringLiteral("InternetWriteFile2");
        RecordError(CodeFor(rc), label);
        return false;
    }
    // The total becomes the bytes actually sent, and the final signal and text use that count for
    // both values, so the bar ends full.
    st.size = st.counter;
    Q_EMIT FileTransferProgress(st.counter, st.counter);
    CurrentTransferDisplay().SetProgressText(MuestraMB(st.counter, st.counter));
    return true;
}

namespace {

// The state of a block download, shared with libcurl's write callback.
struct DownloadState {
    qint64 size = 0;
    qint64 wholeBlocks = 0;
    qint64 blocksDone = 0;
    qint64 counter = 0;
    bool started = false;
    bool aborted = false;
    // Bytes received but not written yet: a partial block, or bytes past the expected whole
    // blocks.
    QByteArray pending;
    std::function<bool(const char*, qint64)> write;  // false: end the download
    std::function<void(qint64, qint64)> progress;
};

// Appends each chunk and writes full blocks while any are still expected; the tail waits in
// pending until the end. With an expected size of 600 and one 1000-byte chunk, two blocks of 255
// are written and 490 bytes stay pending. Returning 0 when the write is declined makes libcurl
// stop.
size_t DownloadBlock(char* data, size_t size, size_t count, void* target)
{
    auto* st = static_cast<DownloadState*>(target);
    st->started = true;
    st->pending.append(data, static_cast<qsizetype>(size * count));
    while (st->blocksDone < st->wholeBlocks && st->pending.size() >= kBlock) {
        if (!st->write(st->pending.constData(), kBlock)) {
            st->aborted = true;
            return 0;
        }
        st->pending.remove(0, kBlock);
        ++st->blocksDone;
        vb::DoEvents();
        st->counter += kBlock;
        st->progress(st->counter, st->size);
    }
    return size * count;
}

}  // namespace

bool cFTP::FTPDownloadFile(const QString& sLocalIn, const QString& sRemoteIn)
{
    const QString sLocal = vb::Trim(sLocalIn);
    const QString sRemote = vb::Trim(sRemoteIn);
    if (sLocal.isEmpty() || sRemote.isEmpty()) return false;
    const QString openLabel = QStringLiteral("FtpOpenFile:GetFile");
    // The busy and connection check uses the find label because the first step is the size
    // listing.
    if (!MayStart(QStringLiteral("FtpFindFirstFile")) || !CheckName(sRemote, openLabel)) return false;
    BusyGuard busy(busy_);
    const qint64 size = FileSize(sRemote);
    // -1 (no such file), -2 (listing failed) and 0 (empty file) all end here; an empty remote file
    // is never downloaded.
    if (size < 1) return false;
    ShowBar(size, 0);

    // Errors of the local file go to the common error dialog: Retry repeats the step, Ignore
    // goes on, anything else ends the download.
    // The runtime's text names the file, and the system's reason follows it ("No space left on
    // device"), as the program's other file errors say it.
    auto ask = [this, &sLocal](const QString& reason) {
        const vb::VbError error =
            vb::RuntimeError(vb::kErrPathFileAccess, QStringLiteral("cFTP"),
                             reason.isEmpty() ? sLocal : sLocal + QStringLiteral(": ") + reason);
        // Without an ErrorDialog the answer is abort, so the first local error ends the download.
        return ErrorDialog ? ErrorDialog(error, QStringLiteral("ftpdownloadfile")) : vb::vbAbort;
    };
    // The data goes to a temporary file beside the target that replaces it only when complete,
    // so a longer old file keeps no tail and a failed download leaves the old file as it was.
    QSaveFile file(sLocal);
    while (!file.open(QIODevice::WriteOnly)) {
        const int answer = ask(file.errorString());
        // Ignore leaves the file unopened; every block write then fails the isOpen check below and
        // asks again.
        if (answer == vb::vbIgnore) break;
        if (answer != vb::vbRetry) return false;
    }
    DownloadState st;
    st.size = size;
    st.wholeBlocks = size / kBlock;
    // Loops until the block is written, ignored or refused; an ignored block still counts toward
    // the progress.
    st.write = [&file, &ask](const char* bytes, qint64 n) {
        for (;;) {
            // Straight to the file: a full disk says so at the block that meets it.
            QString reason = file.errorString();
            if (file.isOpen() && platform::WriteAll(file, bytes, n, &reason)) return true;
            const int answer = ask(reason);
            if (answer == vb::vbIgnore) return true;
            if (answer != vb::vbRetry) return false;
        }
    };
    st.progress = [this](qint64 counter, qint64 total) {
        Q_EMIT FileTransferProgress(counter, total);
        ShowBarValue(counter);
    };
    const CURLcode rc = session_->Download(timeoutSeconds_, session_->FileUrl(AbsolutePath(sRemote)),
                                           transferType_ == 1, &DownloadBlock, &st);
    // Chosen before the checks below: stopping before all whole blocks arrived gives
    // InternetReadFile, otherwise InternetReadFile2.
    const QString readLabel = st.blocksDone < st.wholeBlocks ? QStringLiteral("InternetReadFile")
                                                             : QStringLiteral("InternetReadFile2");
    // The dialog's answer ended the download; no error is recorded and the temporary file is
    // discarded.
    if (st.aborted) {
        file.cancelWriting();
        return false;
    }
    if (rc != CURLE_OK) {
        file.cancelWriting();
        RecordError(CodeFor(rc), st.started ? readLabel : openLabel);
        return false;
    }
    // A binary file must arrive whole; an ASCII transfer may change the line ends and the size.
    if (transferType_ == 2 && st.counter + st.pending.size() < size) {
        file.cancelWriting();
        RecordError(kFtpDropped, readLabel);
        return false;
    }
    // The tail is written last: 90 bytes for a 600-byte file.
    if (!st.pending.isEmpty()) {
        if (!st.write(st.pending.constData(), st.pending.size())) {
            file.cancelWriting();
            return false;
        }
        st.counter += st.pending.size();
    }
    // commit replaces the target with the temporary file; only Retry tries again, and any other
    // answer, Ignore included, returns false.
    while (!file.commit()) {
        const int answer = ask(file.errorString());
        if (answer != vb::vbRetry) return false;
    }
    Q_EMIT FileTransferProgress(st.counter, st.counter);
    return true;
}

// Same block callback as FTPUploadFile but with no progress, and every error goes under one label.
bool cFTP::SimpleFTPPutFile(const QString& sLocal, const QString& sRemote)
{
    const QString label = QStringLiteral("SimpleFtpPutFile");
    if (!MayStart(label) || !CheckName(sRemote, label)) return false;
    BusyGuard busy(busy_);
    QFile file(sLocal);
    if (!OpenLocalToSend(file, sLocal, label)) return false;
    UploadState st;
    st.file = &file;
    st.size = file.size();
    st.wholeBlocks = st.size / kBlock;
    st.progress = [](qint64, qint64) {};
    const CURLcode rc = session_->Upload(timeoutSeconds_, session_->FileUrl(AbsolutePath(sRemote)),
                                         transferType_ == 1, st.size, &UploadBlock, &st);
    if (st.readFailed) {
        DropPartialUpload(AbsolutePath(sRemote), label);
        return false;
    }
    if (rc != CURLE_OK) {
        RecordError(CodeFor(rc), label);
        return false;
    }
    return true;
}

// Writes straight through WriteToFile without blocks or progress; any failure discards the
// temporary file and leaves the target as it was.
bool cFTP::SimpleFTPGetFile(const QString& sLocal, const QString& sRemote)
{
    const QString label = QStringLiteral("SimpleFtpGetFile");
    if (!MayStart(label) || !CheckName(sRemote, label)) return false;
    BusyGuard busy(busy_);
    QSaveFile file(sLocal);
    if (!file.open(QIODevice::WriteOnly)) {
        RecordError(kAccessDenied, label);
        return false;
    }
    const CURLcode rc = session_->Download(timeoutSeconds_, session_->FileUrl(AbsolutePath(sRemote)),
                                           transferType_ == 1, &WriteToFile, &file);
    // A local write failure is reported as access denied, not through CodeFor.
    if (rc == CURLE_WRITE_ERROR) {
        file.cancelWriting();
        RecordError(kAccessDenied, label);
        return false;
    }
    if (rc != CURLE_OK) {
        file.cancelWriting();
        RecordError(CodeFor(rc), label);
        return false;
    }
    if (!file.commit()) {
        RecordError(kAccessDenied, label);
        return false;
    }
    return true;
}

}  // namespace ftp
