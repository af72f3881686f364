/*
 * Builds a whole mail message as bytes: the date, sender, reply-to, recipient, subject and ID
 * headers, then a multipart/alternative with a plain and an HTML body, both UTF-8 in base64,
 * wrapped in a multipart/mixed when there are attachments. Text reaches a header only through
 * HeaderSafeText and EncodeHeaderText, so no line break from the caller can start a new header,
 * and recipients are written only after ParseAddress accepts them. The Spanish-named helpers list
 * the control characters found in an address, to build a message for the user. Nothing is shared
 * between calls; only the boundaries depend on random numbers.
 */
#include "platform/mail/mail_message.h"

#include <QLocale>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace mail {
namespace {

// Control characters of category Cc, plus the Unicode line and paragraph separators.
bool IsControl(QChar c)
{
    return c.category() == QChar::Other_Control || c == QChar(QChar::LineSeparator) ||
           c == QChar(QChar::ParagraphSeparator);
}

// True only when every byte is printable ASCII (0x20 to 0x7e); an empty array gives true.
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
    // Every line, a short last one too, ends in CR LF: 100 bytes encode to 136 characters, giving
    // lines of 76 and 60; empty data gives empty output.
    for (qsizetype i = 0; i < encoded.size(); i += 76) {
        out += encoded.mid(i, 76);
        out += "\r\n";
    }
    return out;
}

// Body text with every line ended by CR LF, whatever the writer used.
QByteArray CrLfText(const QString& text)
{
    // The order matters: CR LF first becomes LF so it is not doubled, then a lone CR, and then
    // every LF becomes CR LF, so "a\r\nb\rc\n" ends as "a\r\nb\r\nc\r\n".
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return t.toUtf8();
}

// The boundary starts with "=_", which cannot occur inside base64 text, because '_' is not in its
// alphabet; the random base-36 tail keeps the two boundaries apart.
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
    // Cleaned first so a file name cannot carry a line break; the quoted form is used only for
    // printable ASCII without a quote or backslash, so "año.pdf" becomes
    // filename*=UTF-8''a%C3%B1o.pdf.
    const QByteArray utf8 = HeaderSafeText(fileName).toUtf8();
    if (PlainAscii(utf8) && !utf8.contains('"') && !utf8.contains('\\'))
        return QByteArray(name) + "=\"" + utf8 + '"';
    return QByteArray(name) + "*=UTF-8''" + utf8.toPercentEncoding();
}

}  // namespace

// Line breaks and tabs become spaces, with the CR of a CR LF pair skipped so the pair gives one
// space, and other control characters are dropped: "a\r\nb" followed by a U+0001 and then "c"
// gives "a bc".
QString HeaderSafeText(const QString& text)
{
    QString clean;
    clean.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) continue;
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t') ||
            c == QChar(QChar::LineSeparator) || c == QChar(QChar::ParagraphSeparator) || c == QChar(0x85))
            clean += QLatin1Char(' ');
        else if (!IsControl(c))
            clean += c;
    }
    return clean;
}

// Accepts "x@y", "Name <x@y>" or "\"Name\" <x@y>"; any control character, a '<' without a closing
// '>' at the end, a name holding '@', '<' or '>', or an address not matching the pattern gives an
// invalid result with empty fields.
MailAddress ParseAddress(const QString& text)
{
    MailAddress a;
    const QString t = text.trimmed();
    for (const QChar c : t)
        if (IsControl(c)) return a;
    QString name;
    QString address = t;
    const qsizetype open = t.indexOf(QLatin1Char('<'));
    if (open >= 0) {
        if (!t.endsWith(QLatin1Char('>'))) return a;
        address = t.mid(open + 1, t.size() - open - 2).trimmed();
        name = t.left(open).trimmed();
        if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
            name = name.mid(1, name.size() - 2).trimmed();
        if (name.contains(QLatin1Char('@')) || name.contains(QLatin1Char('<')) ||
            name.contains(QLatin1Char('>')))
            return a;
    }
    static const QRegularExpression re(
        QStringLiteral("^[^\\s<>@\",;()\\[\\]\\\\]+@[^\\s<>@\",;()\\[\\]\\\\]+$"));
    if (!re.match(address).hasMatch()) return a;
    a.name = name;
    a.address = address;
    a.valid = true;
    return a;
}

QByteArray FormatAddress(const MailAddress& address)
{
    const QByteArray bare = address.address.toUtf8();
    if (address.name.isEmpty()) return bare;
    const QByteArray name = address.name.toUtf8();
    // Letters, digits, blanks and the few signs a name may carry as it is; any other sign of
    // plain text goes quoted, and anything beyond plain text as encoded words.
    static const QRegularExpression atoms(QStringLiteral("^[A-Za-z0-9 !#$%&'*+/=?^_`{|}~-]+$"));
    // Plain ASCII names are written bare when made only of atom signs and blanks, and quoted
    // otherwise: "Smith, John" has a comma and becomes "\"Smith, John\" <...>".
    if (PlainAscii(name)) {
        if (atoms.match(address.name).hasMatch()) return name + " <" + bare + '>';
        QByteArray quoted = name;
        quoted.replace('\\', "\\\\").replace('"', "\\\"");
        return '"' + quoted + "\" <" + bare + '>';
    }
    return EncodeHeaderText(address.name) + " <" + bare + '>';
}

QByteArray EncodeHeaderText(const QString& text)
{
    const QString clean = HeaderSafeText(text);
    const QByteArray utf8 = clean.toUtf8();
    // Plain ASCII of up to 900 bytes stays as it is; longer or non-ASCII text becomes encoded
    // words.
    if (PlainAscii(utf8) && utf8.size() <= 900) return utf8;
    // Encoded words of at most 45 bytes of text (60 in base64), never cutting a character.
    QList<QByteArray> words;
    QByteArray chunk;
    for (qsizetype i = 0; i < clean.size(); ++i) {
        // A surrogate pair is taken whole, so a chunk never ends inside a character; 45 bytes
        // encode to exactly 60 base64 characters.
        qsizetype len = clean.at(i).isHighSurrogate() && i + 1 < clean.size() ? 2 : 1;
        const QByteArray ch = clean.mid(i, len).toUtf8();
        i += len - 1;
        if (chunk.size() + ch.size() > 45) {
            words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
            chunk.clear();
        }
        chunk += ch;
    }
    // Empty text still gives one empty encoded word; the words are folded onto continuation lines
    // by CR LF and a space.
    if (!chunk.isEmpty() || words.isEmpty()) words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
    return words.join("\r\n ");
}

// Names each distinct control character once, in the order first seen: CR, LF, TAB, or U+ and four
// upper-case hex digits, so "a\tb\r\n" gives "TAB, CR, LF".
QString CaracteresDeControl(const QString& text)
{
    QStringList nombres;
    for (const QChar c : text) {
        if (c.category() != QChar::Other_Control && c != QChar(QChar::LineSeparator) &&
            c != QChar(QChar::ParagraphSeparator))
            continue;
        const QString nombre =
            c == u'\r'   ? QStringLiteral("CR")
            : c == u'\n' ? QStringLiteral("LF")
            : c == u'\t' ? QStringLiteral("TAB")
                         : QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
        if (!nombres.contains(nombre)) nombres << nombre;
    }
    return nombres.join(QStringLiteral(", "));
}

// Each control character is shown as its name between angle brackets: "a\tb" becomes "a<TAB>b".
QString ConControlesVisibles(const QString& text)
{
    QString r;
    for (const QChar c : text) {
        const QString nombre = CaracteresDeControl(QString(c));
        r += nombre.isEmpty() ? QString(c) : QLatin1Char('<') + nombre + QLatin1Char('>');
    }
    return r;
}

// Empty when the address has no control character; otherwise a sentence for the user naming the
// address's role, the address made visible and the characters found.
QString DireccionConControles(const QString& direccion, PapelDireccion papel)
{
    const QString caracteres = CaracteresDeControl(direccion);
    if (caracteres.isEmpty()) return {};
    const QString cual = papel == PapelDireccion::Remitente    ? QStringLiteral("del remitente")
                         : papel == PapelDireccion::ResponderA ? QStringLiteral("de respuesta (Responder a)")
                                                               : QStringLiteral("del destinatario");
    return QStringLiteral("la direcci\u00F3n ") + cual + QStringLiteral(" \"") +
           ConControlesVisibles(direccion) + QStringLiteral("\" tiene caracteres de control (") + caracteres +
           QLatin1Char(')');
}

// Guessed from the extension only; an unknown or default type gives application/octet-stream.
QByteArray ContentTypeFor(const QString& fileName)
{
    static const QMimeDatabase db;
    const QMimeType type = db.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault()) return QByteArrayLiteral("application/octet-stream");
    return type.name().toLatin1();
}

namespace {

// A sender or reply-to header: the address as FormatAddress gives it, or, for a text that does not
// read as one address (a configured sender of another shape), the text itself, safe for a header.
QByteArray AddressHeader(const QString& text)
{
    const MailAddress parsed = ParseAddress(text);
    return parsed.valid ? FormatAddress(parsed) : EncodeHeaderText(text.trimmed());
}

}  // namespace

QByteArray BuildMessage(const MailMessage& message)
{
    QByteArray out;
    // Without a valid date the message is stamped with the current local time.
    const QDateTime when = message.date.isValid() ? message.date : QDateTime::currentDateTime();
    out += "Date: " + when.toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    out += "From: " + AddressHeader(message.from) + "\r\n";
    if (!message.replyTo.trimmed().isEmpty()) out += "Reply-To: " + AddressHeader(message.replyTo) + "\r\n";
    // Only addresses the envelope can name: the sender's component refuses any other.
    QList<QByteArray> to;
    // Recipients that do not parse are dropped without notice, and with none left no To header is
    // written.
    for (const QString& a : message.to)
        if (const MailAddress parsed = ParseAddress(a); parsed.valid) to << FormatAddress(parsed);
    if (!to.isEmpty()) out += "To: " + to.join(",\r\n ") + "\r\n";
    out += "Subject: " + EncodeHeaderText(message.subject) + "\r\n";
    if (!message.messageId.isEmpty()) out += "Message-ID: <" + message.messageId + ">\r\n";
    out += "MIME-Version: 1.0\r\n";

    const QByteArray alternative = Boundary("alt");
    // The plain part comes before the HTML one, and both are written even when empty.
    QByteArray bodies = "Content-Type: multipart/alternative; boundary=\"" + alternative + "\"\r\n\r\n";
    bodies += "--" + alternative + "\r\n" + TextPart("plain", message.textBody);
    bodies += "--" + alternative + "\r\n" + TextPart("html", message.htmlBody);
    bodies += "--" + alternative + "--\r\n";

    // Without attachments the alternative part is the message's top-level body.
    if (message.attachments.isEmpty()) {
        out += bodies;
        return out;
    }
    const QByteArray mixed = Boundary("mix");
    out += "Content-Type: multipart/mixed; boundary=\"" + mixed + "\"\r\n\r\n";
    out += "--" + mixed + "\r\n" + bodies;
    for (const MailAttachment& a : message.attachments) {
        out += "--" + mixed + "\r\n";
        // The attachment's own content type is used as given, and application/octet-stream only
        // when it is empty.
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
