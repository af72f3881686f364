// The Windows-1252 codec of the suite's text files: every byte sequence decodes to one character
// a byte and encodes back to the same bytes; any text encodes to one byte a character, the
// characters of the code page come back unchanged and the others as "?"; a file written and read
// back gives the same text.

#include <QFile>

#include "fuzz_support.h"
#include "platform/runtime/text_codec.h"

namespace {

// The code page written out once more, independently of the codec: 0x80..0x9F, with the five
// unused bytes read as the control character of their own value.
constexpr char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t Decoded(unsigned char b)
{
    return b >= 0x80 && b <= 0x9F ? kCp1252High[b - 0x80] : char16_t(b);
}

// The byte of a character of the code page, or -1.
int Encoded(char16_t c)
{
    for (int b = 0; b < 256; ++b)
        if (Decoded(static_cast<unsigned char>(b)) == c) return b;
    return -1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::InitEnvironment(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using fuzz::Check;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    // Bytes -> text -> bytes.
    const QString text = platform::FromAnsi(bytes);
    Check(text.size() == bytes.size(), "one character a byte");
    for (qsizetype i = 0; i < bytes.size(); ++i)
        Check(text[i].unicode() == Decoded(static_cast<unsigned char>(bytes[i])),
              "each byte decodes as the code page says", [&] {
                  return QStringLiteral("byte 0x%1")
                      .arg(static_cast<unsigned char>(bytes[i]), 2, 16, QLatin1Char('0'));
              });
    Check(platform::ToAnsi(text) == bytes, "every byte round-trips", [&] { return fuzz::Visible(text); });

    // Any UTF-16 text (the input read as code units) -> bytes -> text.
    QString wide;
    for (size_t i = 0; i + 1 < size; i += 2) wide += QChar(char16_t(data[i] | (data[i + 1] << 8)));
    const QByteArray narrow = platform::ToAnsi(wide);
    Check(narrow.size() == wide.size(), "one byte a character");
    const QString back = platform::FromAnsi(narrow);
    for (qsizetype i = 0; i < wide.size(); ++i) {
        const int b = Encoded(wide[i].unicode());
        const auto where = [&] {
            return QStringLiteral("U+%1").arg(wide[i].unicode(), 4, 16, QLatin1Char('0'));
        };
        if (b >= 0)
            Check(static_cast<unsigned char>(narrow[i]) == b && back[i] == wide[i],
                  "a code-page character round-trips", where);
        else
            Check(narrow[i] == '?', "a character outside the code page becomes ?", where);
    }

    // A file written and read back.
    if (size <= 4096) {
        const QString path = fuzz::WorkFolder() + QStringLiteral("/codec.txt");
        Check(platform::WriteAnsiFile(path, text), "the file is written");
        const std::optional<QString> read = platform::ReadAnsiFile(path);
        Check(read && *read == text, "the file reads back as written");
        Check(platform::AppendAnsiLine(path, text), "a line is appended");
        const std::optional<QString> appended = platform::ReadAnsiFile(path);
        Check(appended && *appended == text + text + QStringLiteral("\r\n"),
              "the appended line ends in CR LF");
        QFile::remove(path);
    }
    return 0;
}
