#pragma once
// The text of one mail as it goes over SMTP: headers, the plain and HTML bodies as alternatives,
// and the attached files. Pure: the caller reads the files and gives the time.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace mail {

struct MailAttachment {
    QString fileName;  // the name the recipient sees, without folders
    QByteArray contentType;
    QByteArray data;
};

struct MailMessage {
    QString from;
    QString replyTo;
    QStringList to;
    QString subject;
    QString textBody;
    QString htmlBody;
    QList<MailAttachment> attachments;
    QDateTime date;
    QByteArray messageId;  // without the angle brackets
};

// The whole message, lines ended by CR LF, ready for DATA (dot-stuffing is the transport's).
QByteArray BuildMessage(const MailMessage& message);

// A header value as RFC 2047 encoded words when it holds more than printable ASCII; line
// breaks are removed first so that no value can start a header of its own.
QByteArray EncodeHeaderText(const QString& text);
// The MIME type of a file, by its extension.
QByteArray ContentTypeFor(const QString& fileName);

}  // namespace mail
