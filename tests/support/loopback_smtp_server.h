#pragma once
// A real SMTP server on loopback for the tests: Debian's aiosmtpd, with a certificate
// authority made at start (openssl) and four listeners on ports chosen free:
// - implicit: TLS from the first byte, log-in required;
// - starttls: STARTTLS required before the log-in, log-in required;
// - wronghost: like starttls, but its certificate names another host;
// - plain: no TLS at all, yet it offers AUTH, to show that a client never logs in there.
// Recipients whose address begins with "rechazado" are refused (550); a mail to one beginning
// with "cortar" has its link cut after the body, and one to "demorar" never gets the server's
// answer to its body (a stalled server). Every accepted mail is
// written, parsed, as one JSON file in messages() (with the addresses its To header names, as a
// mail reader reads them, and its header lines as they came); every AUTH command is noted in
// authLog() with whether the link was encrypted, and every connection in connectionLog(). The
// next log-in can be held before the server answers it (HoldNextLogIn), so that a test acts while
// a client waits in it. The process is killed when the object goes.

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include "support/loopback_process.h"

class LoopbackSmtpServer {
public:
    static constexpr const char* kUser = "envios@saldos.test";
    static constexpr const char* kPassword = "clave segura";

    // parse false: mails are only counted (for the benchmark).
    explicit LoopbackSmtpServer(bool parse = true);
    bool started() const { return implicit_ > 0; }
    QString errorText() const { return error_; }
    QString host() const { return QStringLiteral("localhost"); }
    int implicitTlsPort() const { return implicit_; }
    int startTlsPort() const { return starttls_; }
    int wrongHostPort() const { return wronghost_; }
    int plainPort() const { return plain_; }
    // The test authority's certificate (for the setting "Mail/CaFile").
    QString caFile() const { return caFile_; }
    // Points the mail component at this server (setting overrides): its authority is trusted
    // and its implicit port speaks TLS from the first byte.
    void UseForMail() const;

    // The mails received so far, in order of arrival.
    QList<QJsonObject> messages() const;
    // Lines "<listener> tls=<0|1> <mechanism>" for every AUTH command received.
    QStringList authLog() const;
    // The listener of every connection made so far, in order.
    QStringList connectionLog() const;
    int receivedCount() const;

    // The next AUTH command is held, unanswered, until ReleaseLogIn (two minutes at most). False
    // when the server's folder takes no file.
    bool HoldNextLogIn() const;
    // Whether a held AUTH command waits for ReleaseLogIn.
    bool LogInHeld() const;
    // The held AUTH command gets its answer and the log-in goes on.
    bool ReleaseLogIn() const;

private:
    QTemporaryDir dir_;
    LoopbackProcess process_;
    int implicit_ = 0, starttls_ = 0, wronghost_ = 0, plain_ = 0;
    QString caFile_;
    QString error_;
};
