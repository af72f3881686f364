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

// A header value as RFC 2047 encoded words when it holds more than printable ASCII. Control
// characters never reach a header: line breaks and tabs become blanks (so that no value can start
// a header of its own), NUL and the other control characters are dropped.
QByteArray EncodeHeaderText(const QString& text);
// The text as a header may carry it: the control characters treated as above.
QString HeaderSafeText(const QString& text);

// One address as the program reads it, for the envelope (MAIL FROM, RCPT TO) and the headers
// (From, To, Reply-To) alike, so that a header never names an address the mail does not go to:
// "Nombre <a@b.test>", "<a@b.test>" or "a@b.test". The address holds no blank, no control
// character and none of < > @ " , ; ( ) [ ] \ beyond its one "@"; the name holds no "@", "<",
// ">" or control character (a name that reads as an address would show one the mail is not sent
// to).
struct MailAddress {
    QString name;     // the display name, without its quotes; empty when there is none
    QString address;  // the bare address
    bool valid = false;
};
MailAddress ParseAddress(const QString& text);
// The header form of a valid address: the bare address alone, or the name (as it is, quoted or
// encoded, as it needs) followed by the address in angle brackets.
QByteArray FormatAddress(const MailAddress& address);
// The names of the control characters a text holds (line breaks, tabs, NUL, the line and
// paragraph separators), each once: "CR, LF"; empty when it holds none.
QString CaracteresDeControl(const QString& text);
// The text with each control character shown by its name in angle brackets ("a@x<CR><LF>Bcc:"),
// so that a message or a log line that names it stays on one line.
QString ConControlesVisibles(const QString& text);
// Which address of a mail a text is given for.
enum class PapelDireccion { Remitente, ResponderA, Destinatario };
// Why an address cannot go in a mail as it is: it holds control characters, which would give a
// header or an SMTP command a second meaning ("a@x Bcc: b@y" reads as two addresses), so it is
// refused, not cleaned: "la dirección del remitente "a@x<CR><LF>" tiene caracteres de control
// (CR, LF)". Empty when it holds none.
QString DireccionConControles(const QString& direccion, PapelDireccion papel);
// The MIME type of a file, by its extension.
QByteArray ContentTypeFor(const QString& fileName);

}  // namespace mail
