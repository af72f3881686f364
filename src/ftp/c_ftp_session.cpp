// The FTP class's connection over libcurl: the handle's settings per request, the transfers, and
// the server's replies as they come.
#include "ftp/c_ftp_session_impl.h"

#include <QUrl>

namespace ftp {

namespace {

// An FTP reply ends on the line whose first three characters are digits and whose fourth is a
// blank. The lines of a multi-line reply that carry "NNN-" or no code give false, and so does any
// line shorter than four characters, such as an empty one.
bool IsFinalReplyLine(const QString& line)
{
    return line.size() >= 4 && line.at(0).isDigit() && line.at(1).isDigit() && line.at(2).isDigit() &&
           line.at(3) == QLatin1Char(' ');
}

}  // namespace

cFTP::Session::~Session()
{
    // easy is null when no handle was made; when there is one, the Session frees it here, once.
    if (easy) curl_easy_cleanup(easy);
}

size_t cFTP::Session::OnHeader(char* data, size_t size, size_t count, void* self)
{
    auto* s = static_cast<Session*>(self);
    // libcurl hands over size*count bytes that carry no terminating null, so the length is given
    // explicitly.
    QString line = QString::fromUtf8(data, static_cast<qsizetype>(size * count));
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r'))) line.chop(1);
    // Every line joins partial, whether it ends the reply or not. A final line then closes the
    // reply: "226 Transfer complete" gives code 226 and holds every line collected since the
    // previous reply.
    s->partial << line;
    if (IsFinalReplyLine(line)) {
        s->replies.push_back({line.left(3).toInt(), s->partial});
        s->partial.clear();
    }
    // Returning fewer bytes than were handed over would make libcurl abort the request.
    return size * count;
}

CURLcode cFTP::Session::Upload(int timeoutSeconds, const QByteArray& url, bool ascii, qint64 size,
                               curl_read_callback read, void* data)
{
    // Prepare resets the handle, so the upload options have to be set after it.
    Prepare(timeoutSeconds, url);
    curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
    // The size goes through curl_off_t, so files over 2 GiB keep their full length.
    curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
    // A value of 1 asks libcurl for an ASCII-type transfer; 0 asks for binary.
    curl_easy_setopt(easy, CURLOPT_TRANSFERTEXT, ascii ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_READFUNCTION, read);
    curl_easy_setopt(easy, CURLOPT_READDATA, data);
    return curl_easy_perform(easy);
}

CURLcode cFTP::Session::Download(int timeoutSeconds, const QByteArray& url, bool ascii,
                                 curl_write_callback write, void* data)
{
    Prepare(timeoutSeconds, url);
    curl_easy_setopt(easy, CURLOPT_TRANSFERTEXT, ascii ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, data);
    return curl_easy_perform(easy);
}

void cFTP::Session::Prepare(int timeoutSeconds, const QByteArray& url)
{
    // curl_easy_reset drops every option of the previous request, including the callbacks and
    // upload mode. The handle keeps its open connections, so the logged-in control connection is
    // reused.
    curl_easy_reset(easy);
    // The replies are cleared so that LastReply speaks only of this request.
    replies.clear();
    partial.clear();
    // An empty url selects baseUrl, the server's root.
    curl_easy_setopt(easy, CURLOPT_URL, (url.isEmpty() ? baseUrl : url).constData());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, tls ? "ftp,ftps" : "ftp");
    curl_easy_setopt(easy, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(easy, CURLOPT_PASSWORD, password.constData());
    // libcurl then raises no signals for its time limits.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Every command names its absolute path, so the session never depends on the folder
    // the server keeps (a reconnection starts again at the login folder).
    curl_easy_setopt(easy, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(timeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(timeoutSeconds));
    // This option is in milliseconds: 30 seconds becomes 30000.
    curl_easy_setopt(easy, CURLOPT_ACCEPTTIMEOUT_MS, static_cast<long>(timeoutSeconds) * 1000L);
    // A transfer that stays below 1 byte per second for timeoutSeconds is aborted; with 30, a
    // stalled data connection ends after 30 seconds.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(timeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Session::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    // An empty proxy string makes libcurl use no proxy at all, not even one named by environment
    // variables.
    curl_easy_setopt(easy, CURLOPT_PROXY, proxy.constData());
    if (!noProxy.isEmpty()) curl_easy_setopt(easy, CURLOPT_NOPROXY, noProxy.constData());
    // Through a proxy, the connection is tunnelled, so the FTP commands reach the server itself.
    if (!proxy.isEmpty()) curl_easy_setopt(easy, CURLOPT_HTTPPROXYTUNNEL, 1L);
    // "-" selects active mode on the address of the control connection's own interface.
    if (!passive) curl_easy_setopt(easy, CURLOPT_FTPPORT, "-");
    // With CURLUSESSL_ALL, both the control and the data connections must use TLS, or the request
    // fails.
    if (tls) curl_easy_setopt(easy, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
}

QByteArray cFTP::Session::FileUrl(const QString& absolutePath) const
{
    // "%2F" makes the path absolute; each level is percent-encoded (blanks, "#", "%", ...).
    QByteArray url = baseUrl + "%2F";
    // mid(1) drops the leading '/', so "/pub/my file.txt" gives the parts "pub" and "my file.txt"
    // and the URL baseUrl + "%2Fpub/my%20file.txt".
    const QStringList parts = absolutePath.mid(1).split(QLatin1Char('/'));
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0) url += '/';
        url += QUrl::toPercentEncoding(parts.at(i));
    }
    return url;
}

}  // namespace ftp
