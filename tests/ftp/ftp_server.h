#pragma once
// A real FTP server on loopback for the tests: Debian's pyftpdlib, on a port chosen free at
// start, serving a temporary folder to one user. Files whose names begin with "cortar" are
// cut off after their first 300 bytes, with the connection dropped, as a server that fails
// mid-transfer. The server process is killed when the object goes.

#include <QString>
#include <QTemporaryDir>

#include "support/loopback_process.h"

class LoopbackFtpServer {
public:
    static constexpr const char* kUser = "usuario";
    static constexpr const char* kPassword = "clave secreta";

    // withMlsd false: a server that answers 500 to MLSD, as older servers do.
    explicit LoopbackFtpServer(bool withMlsd = true);
    bool started() const { return port_ > 0; }
    QString host() const { return QStringLiteral("127.0.0.1"); }
    int port() const { return port_; }
    // The folder the server serves as "/".
    QString root() const { return root_.path(); }
    QString file(const QString& relative) const { return root_.path() + QLatin1Char('/') + relative; }
    QString errorText() const { return error_; }

private:
    QTemporaryDir root_;
    QTemporaryDir scriptDir_;
    LoopbackProcess process_;
    int port_ = 0;
    QString error_;
};
