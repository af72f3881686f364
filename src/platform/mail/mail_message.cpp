#include "platform/mail/mail_message.h"

#include <QLocale>
#include <QMimeDatabase>
#include <QRandomGenerator>

namespace mail {
namespace {

QString WithoutLineBreaks(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

bool PlainAscii(const QByteArray& bytes)
{
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u > 0x7e) return false;
    }
    return true;
}

// Base64 in lines of 76 characters, as MIME wants for bodies and files.
QByteArray Base64Lines(const QByteArray& data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray out;
    out.reserve(encoded.size() + encoded.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < encoded.size(); i += 76) {
        out += encoded.mid(i, 76);
        out += "\r\n";
    }
    return out;
}

// Body text with every line ended by CR LF, whatever the writer used.
QByteArray CrLfText(const QString& text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return t.toUtf8();
}

QByteArray Boundary(const char* kind)
{
    return QByteArray("=_saldos_") + kind + '_' +
           QByteArray::number(QRandomGenerator::global()->generate64(), 36);
}

QByteArray TextPart(const char* subtype, const QString& text)
{
    return QByteArray("Content-Type: text/") + subtype +
           "; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" + Base64Lines(CrLfText(text));
}

// A file name parameter: quoted ASCII as it is, anything else in the RFC 2231 form, which
// mail readers turn back into the accented name.
QByteArray FileNameParameter(const char* name, const QString& fileName)
{
    const QByteArray utf8 = WithoutLineBreaks(fileName).toUtf8();
    if (PlainAscii(utf8) && !utf8.contains('"') && !utf8.contains('\\'))
        return QByteArray(name) + "=\"" + utf8 + '"';
    return QByteArray(name) + "*=UTF-8''" + utf8.toPercentEncoding();
}

}  // namespace

QByteArray EncodeHeaderText(const QString& text)
{
    const QString clean = WithoutLineBreaks(text);
    const QByteArray utf8 = clean.toUtf8();
    if (PlainAscii(utf8) && utf8.size() <= 900) return utf8;
    // Encoded words of at most 45 bytes of text (60 in base64), never cutting a character.
    QList<QByteArray> words;
    QByteArray chunk;
    for (qsizetype i = 0; i < clean.size(); ++i) {
        qsizetype len = clean.at(i).isHighSurrogate() && i + 1 < clean.size() ? 2 : 1;
        const QByteArray ch = clean.mid(i, len).toUtf8();
        i += len - 1;
        if (chunk.size() + ch.size() > 45) {
            words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
            chunk.clear();
        }
        chunk += ch;
    }
    if (!chunk.isEmpty() || words.isEmpty()) words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
    return words.join("\r\n ");
}

QByteArray ContentTypeFor(const QString& fileName)
{
    static const QMimeDatabase db;
    const QMimeType type = db.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault()) return QByteArrayLiteral("application/octet-stream");
    return type.name().toLatin1();
}

QByteArray BuildMessage(const MailMessage& message)
{
    QByteArray out;
    const QDateTime when = message.date.isValid() ? message.date : QDateTime::currentDateTime();
    out += "Date: " + when.toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    out += "From: " + EncodeHeaderText(message.from) + "\r\n";
    if (!message.replyTo.trimmed().isEmpty())
        out += "Reply-To: " + EncodeHeaderText(message.replyTo) + "\r\n";
    QStringList to;
    for (const QString& a : message.to) to << WithoutLineBreaks(a).trimmed();
    if (!to.isEmpty()) out += "To: " + to.join(QStringLiteral(",\r\n ")).toUtf8() + "\r\n";
    out += "Subject: " + EncodeHeaderText(message.subject) + "\r\n";
    if (!message.messageId.isEmpty()) out += "Message-ID: <" + message.messageId + ">\r\n";
    out += "MIME-Version: 1.0\r\n";

    const QByteArray alternative = Boundary("alt");
    QByteArray bodies = "Content-Type: multipart/alternative; boundary=\"" + alternative + "\"\r\n\r\n";
    bodies += "--" + alternative + "\r\n" + TextPart("plain", message.textBody);
    bodies += "--" + alternative + "\r\n" + TextPart("html", message.htmlBody);
    bodies += "--" + alternative + "--\r\n";

    if (message.attachments.isEmpty()) {
        out += bodies;
        return out;
    }
    const QByteArray mixed = Boundary("mix");
    out += "Content-Type: multipart/mixed; boundary=\"" + mixed + "\"\r\n\r\n";
    out += "--" + mixed + "\r\n" + bodies;
    for (const MailAttachment& a : message.attachments) {
        out += "--" + mixed + "\r\n";
        out += "Content-Type: " +
               (a.contentType.isEmpty() ? QByteArray("application/octet-stream") : a.contentType) + "; " +
               FileNameParameter("name", a.fileName) + "\r\n";
        out += "Content-Transfer-Encoding: base64\r\n";
        out += "Content-Disposition: attachment; " + FileNameParameter("filename", a.fileName) + "\r\n\r\n";
        out += Base64Lines(a.data);
    }
    out += "--" + mixed + "--\r\n";
    return out;
}

}  // namespace mail
