/*
 * Converts between QString and Windows-1252 bytes one character at a time, and reads, writes or
 * appends whole files in that encoding. ToAnsi and FromAnsi share one 32-entry table for the bytes
 * 0x80..0x9F, so text read by FromAnsi goes back to the same bytes through ToAnsi. Both writers
 * open the file through OpenWithoutFollowingLinks and report any failure as false; the reader
 * reports a failed open as an empty optional.
 */
#include "platform/runtime/text_codec.h"

#include <QFile>

#include "platform/runtime/file_open.h"

namespace platform {
namespace {
// Windows-1252 differs from Latin-1 only in 0x80..0x9F; 0 marks the five unused bytes.
constexpr char16_t kHighHalf[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
}  // namespace

QByteArray ToAnsi(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // These code points equal their Windows-1252 byte, so U+00E9 becomes byte 0xE9 with no
        // table lookup.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(static_cast<char>(u));
            continue;
        }
        // An unused byte was read as the control character of its value: it goes back as itself.
        char mapped = u >= 0x80 && u <= 0x9F && kHighHalf[u - 0x80] == 0 ? static_cast<char>(u) : '?';
        // Otherwise the table is searched for the character; when nothing matches, '?' stays, so
        // any character above U+00FF that has no table entry is written as 0x3F.
        for (int i = 0; mapped == '?' && i < 32; ++i) {
            if (kHighHalf[i] != 0 && kHighHalf[i] == u) {
                mapped = static_cast<char>(0x80 + i);
                break;
            }
        }
        out.append(mapped);
    }
    return out;
}

QString FromAnsi(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        // A byte with no table entry comes back as the control character of the same value, which
        // ToAnsi then writes back unchanged.
        if (b >= 0x80 && b <= 0x9F)
            out.append(QChar(kHighHalf[b - 0x80] ? kHighHalf[b - 0x80] : char16_t(b)));
        else
            out.append(QChar(char16_t(b)));
    }
    return out;
}

bool AppendAnsiLine(const QString& path, const QString& line)
{
    QFile file(path);
    if (!OpenWithoutFollowingLinks(file, QIODevice::WriteOnly | QIODevice::Append)) return false;
    // The CR LF is added here, so callers pass the line without a line end.
    const QByteArray bytes = ToAnsi(line) + QByteArrayLiteral("\r\n");
    // The bytes are buffered: only the flush tells whether the file took them.
    return file.write(bytes) == bytes.size() && file.flush();
}

bool WriteAnsiFile(const QString& path, const QString& text)
{
    QFile file(path);
    if (!OpenWithoutFollowingLinks(file, QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const QByteArray bytes = ToAnsi(text);
    // Truncate empties an existing file first; nothing is added at the end.
    return file.write(bytes) == bytes.size() && file.flush();
}

std::optional<QString> ReadAnsiFile(const QString& path)
{
    QFile file(path);
    // An open that fails gives nullopt, while an empty file gives an empty string; the whole file
    // is read into memory at once.
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return FromAnsi(file.readAll());
}

}  // namespace platform
