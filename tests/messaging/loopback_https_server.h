#pragma once
// A real HTTPS upload page on loopback for the tests: Python's http.server behind ssl, with two
// certificate authorities made at start (openssl) and two listeners on ports chosen free:
// - trusted: its certificate for "localhost" comes from the authority of caFile();
// - unknown: its certificate for "localhost" comes from another authority nobody trusts.
// Every POST is kept (request line's path, headers, body bytes); a path beginning with
// "/falla500", or a body holding "FALLA500" (a file of that content), is answered 500 with the
// text "Error interno del servidor", any other 200 "OK".
// The process is killed when the object goes.

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include "support/loopback_process.h"

class LoopbackHttpsServer {
public:
    struct Peticion {
        QString ruta;           // the path and query exactly as sent
        QJsonObject cabeceras;  // header names in lower case
        QByteArray cuerpo;
    };

    LoopbackHttpsServer();
    bool started() const { return trusted_ > 0; }
    QString errorText() const { return error_; }
    int trustedPort() const { return trusted_; }
    int unknownPort() const { return unknown_; }
    QString caFile() const { return caFile_; }
    // "localhost:<port>" of the trusted listener.
    QString host() const { return QStringLiteral("localhost:") + QString::number(trusted_); }
    QList<Peticion> peticiones() const;

private:
    QTemporaryDir dir_;
    LoopbackProcess process_;
    int trusted_ = 0, unknown_ = 0;
    QString caFile_;
    QString error_;
};
