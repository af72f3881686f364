#pragma once
// The FTP class's connection, shared by its source files: libcurl's handle, which keeps the
// logged-in control connection between requests, and the replies of the request that runs.

#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "ftp/c_ftp.h"
#include "platform/curl/curl_api.h"

namespace ftp {

struct cFTP::Session {
    // One reply of the server: its lines, the last being "NNN text".
    struct Reply {
        int code = 0;
        QStringList lines;
    };

    CURL* easy = nullptr;
    QByteArray baseUrl;  // ftp://host:port/
    QByteArray user;
    QByteArray password;
    QByteArray proxy;
    QByteArray noProxy;
    bool passive = true;
    bool tls = false;
    bool mlsdRefused = false;
    QStringList partial;
    std::vector<Reply> replies;

    ~Session();

    const Reply* LastReply() const { return replies.empty() ? nullptr : &replies.back(); }

    // Sets the handle up for one request to `url` (the server's root when empty): the account,
    // the time limits, the proxy, the data connection's mode and TLS; the replies start empty.
    void Prepare(int timeoutSeconds, const QByteArray& url = QByteArray());
    // Sends `size` bytes to `url`, libcurl pulling them through `read` with `data`.
    CURLcode Upload(int timeoutSeconds, const QByteArray& url, bool ascii, qint64 size,
                    curl_read_callback read, void* data);
    // Fetches `url`, libcurl handing the bytes to `write` with `data`.
    CURLcode Download(int timeoutSeconds, const QByteArray& url, bool ascii, curl_write_callback write,
                      void* data);
    // The URL of a file given by its absolute path on the server.
    QByteArray FileUrl(const QString& absolutePath) const;

private:
    // Collects the reply lines libcurl hands over, one reply per final "NNN text" line.
    static size_t OnHeader(char* data, size_t size, size_t count, void* self);
};

}  // namespace ftp
