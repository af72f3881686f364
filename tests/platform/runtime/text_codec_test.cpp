#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/runtime/text_codec.h"
#include "support/case_names.h"
#include "support/qstring_printer.h"
#include "support/test_support.h"

using namespace platform;

namespace {

struct CodecCase {
    char16_t unicode;
    unsigned char byte;
};

class Windows1252 : public ::testing::TestWithParam<CodecCase> {};

TEST_P(Windows1252, MapsBothWays)
{
    const QString text(QChar(GetParam().unicode));
    const QByteArray bytes(1, char(GetParam().byte));
    EXPECT_EQ(ToAnsi(text), bytes);
    EXPECT_EQ(FromAnsi(bytes), text);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, Windows1252,
    ::testing::Values(CodecCase{u'A', 0x41}, CodecCase{u'ñ', 0xF1}, CodecCase{u'Ñ', 0xD1},
                      CodecCase{u'á', 0xE1}, CodecCase{u'°', 0xB0}, CodecCase{u'€', 0x80},
                      CodecCase{u'“', 0x93}, CodecCase{u'”', 0x94}, CodecCase{u'–', 0x96},
                      CodecCase{u'…', 0x85}, CodecCase{u'Ÿ', 0x9F},
                      // The five unused bytes stand for the control
                      // characters of the same value, both ways, so a file
                      // read and written again keeps them.
                      CodecCase{0x81, 0x81}, CodecCase{0x8D, 0x8D}, CodecCase{0x8F, 0x8F},
                      CodecCase{0x90, 0x90}, CodecCase{0x9D, 0x9D}),
    testing_support::CaseNames([](const CodecCase& c) {
        return testing_support::CaseText(QString(QChar(c.unicode)), int(c.byte));
    }));

TEST(Windows1252Text, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    EXPECT_EQ(ToAnsi(QStringLiteral("a✓b")), QByteArray("a?b"));
    EXPECT_EQ(ToAnsi(QString::fromUtf8("😀")), QByteArray("??"));  // one per UTF-16 unit
    // The five unused bytes come through as the control characters of the same value.
    EXPECT_EQ(FromAnsi(QByteArray("\x81", 1)), QString(QChar(0x81)));
}

TEST(Windows1252Text, FilesAreWrittenAndReadInTheCodePage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    ASSERT_TRUE(AppendAnsiLine(path, QStringLiteral("Año €1")));
    ASSERT_TRUE(AppendAnsiLine(path, QStringLiteral("ñ")));
    EXPECT_EQ(testing_support::ReadFile(path), QByteArray("A\xF1o \x80"
                                                          "1\r\n\xF1\r\n"));
    EXPECT_EQ(ReadAnsiFile(path).value(), QStringLiteral("Año €1\r\nñ\r\n"));
    ASSERT_TRUE(WriteAnsiFile(path, QStringLiteral("único")));
    EXPECT_EQ(testing_support::ReadFile(path), QByteArray("\xFAnico"));
    EXPECT_FALSE(ReadAnsiFile(dir.filePath(QStringLiteral("missing.txt"))).has_value());
    EXPECT_FALSE(AppendAnsiLine(dir.filePath(QStringLiteral("no/such/folder.txt")), QStringLiteral("x")));
}

// A write the device refuses (a full disk) is a failure, also when it only shows as the buffered
// bytes reach the file: the error log then goes to its fallback folder.
TEST(Windows1252Text, AFullDeviceIsAFailure)
{
    if (!QFileInfo::exists(QStringLiteral("/dev/full"))) GTEST_SKIP() << "no /dev/full here";
    EXPECT_FALSE(AppendAnsiLine(QStringLiteral("/dev/full"), QStringLiteral("línea")));
    EXPECT_FALSE(WriteAnsiFile(QStringLiteral("/dev/full"), QStringLiteral("texto")));
}

}  // namespace
