/*
 * Starts the SMTP test server script in a private temporary folder and exposes what the script
 * leaves there. The constructor passes the folder, the credentials and the mode, then reads the
 * JSON line of ports. The accessors read the mail, log and count files that the script writes into
 * that folder. The log-in hold is a handshake of marker files (hold, held, release) in the same
 * folder.
 */
#include "loopback_smtp_server.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include "platform/runtime/settings.h"

namespace {

// The server's script, shared with the tools that need a mail server.
QByteArray Script()
{
    // The script is read from the source tree at run time. An unreadable file gives an empty
    // script, no ready line, and the error ends up in errorText.
    QFile f(QStringLiteral(SALDOS_SOURCE_DIR "/tests/support/loopback_smtp_server.py"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

LoopbackSmtpServer::LoopbackSmtpServer(bool parse)
{
    const QByteArray out =
        process_.start(dir_.path(), Script().constData(),
                       {dir_.path(), QString::fromLatin1(kUser), QString::fromLatin1(kPassword),
                        parse ? QStringLiteral("parse") : QStringLiteral("count")},
                       30000, dir_.path() + QStringLiteral("/server.err"));
    // An unparsable line gives an empty object, and missing keys read as 0 or empty, so every port
    // then stays 0.
    const QJsonObject ports = QJsonDocument::fromJson(out).object();
    implicit_ = ports.value(QStringLiteral("implicit")).toInt();
    starttls_ = ports.value(QStringLiteral("starttls")).toInt();
    wronghost_ = ports.value(QStringLiteral("wronghost")).toInt();
    plain_ = ports.value(QStringLiteral("plain")).toInt();
    caFile_ = ports.value(QStringLiteral("ca")).toString();
    // Only the implicit port decides success, the same test that started() makes.
    if (implicit_ <= 0) error_ = process_.failureText(out);
}

QList<QJsonObject> LoopbackSmtpServer::messages() const
{
    QList<QJsonObject> list;
    QDir d(dir_.path() + QStringLiteral("/mail"));
    // Files are taken in name order. Unreadable ones are skipped, and an unparsable one adds an
    // empty object.
    for (const QString& name : d.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile f(d.filePath(name));
        if (f.open(QIODevice::ReadOnly)) list << QJsonDocument::fromJson(f.readAll()).object();
    }
    return list;
}

namespace {

QStringList Lines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    // SkipEmptyParts drops the empty entry after the final newline; a missing file gives an empty
    // list.
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool Touch(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly);
}

}  // namespace

QStringList LoopbackSmtpServer::authLog() const
{
    return Lines(dir_.path() + QStringLiteral("/auth.log"));
}

QStringList LoopbackSmtpServer::connectionLog() const
{
    return Lines(dir_.path() + QStringLiteral("/connections.log"));
}

int LoopbackSmtpServer::receivedCount() const
{
    QFile f(dir_.path() + QStringLiteral("/count"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    // A missing count file reads as 0, and so does content that is not a number.
    return f.readAll().trimmed().toInt();
}

bool LoopbackSmtpServer::HoldNextLogIn() const
{
    // Markers left from an earlier hold are removed first, so LogInHeld and the release cannot
    // react to leftovers.
    QFile::remove(dir_.filePath(QStringLiteral("login.held")));
    QFile::remove(dir_.filePath(QStringLiteral("login.release")));
    return Touch(dir_.filePath(QStringLiteral("login.hold")));
}

bool LoopbackSmtpServer::LogInHeld() const
{
    return QFile::exists(dir_.filePath(QStringLiteral("login.held")));
}

bool LoopbackSmtpServer::ReleaseLogIn() const
{
    // The held marker is removed before the release is written, so LogInHeld turns false at once.
    QFile::remove(dir_.filePath(QStringLiteral("login.held")));
    return Touch(dir_.filePath(QStringLiteral("login.release")));
}

void LoopbackSmtpServer::UseForMail() const
{
    // Only the implicit port is set here, as a single number; the CA path comes from the server's
    // ready line.
    platform::SetSettingOverride(QStringLiteral("Mail/CaFile"), caFile_);
    platform::SetSettingOverride(QStringLiteral("Mail/ImplicitTlsPorts"), QString::number(implicit_));
}
