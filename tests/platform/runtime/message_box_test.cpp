/*
 * Exercises the message-box layer: what MsgBox answers when no one is there to click, and a
 * scripted answerer that replays queued answers. It also covers the unattended answerer that
 * writes each box to KQERR.LOG in the program folder, and the log's line layout and its write path
 * with fallback. MsgBox goes through whichever answerer was installed last, through
 * SetMessageBoxAnswerer or ScriptBoxes. The unattended test therefore ends with ScriptBoxes() and
 * no answers, replacing its own answerer.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/runtime/error_log.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/text_codec.h"
#include "support/case_names.h"
#include "support/test_support.h"

using namespace platform;

namespace {

// style is the MsgBox buttons-plus-icon value; expected is the answer given without a user.
struct UnattendedCase {
    int style;
    int expected;
};

class UnattendedAnswers : public ::testing::TestWithParam<UnattendedCase> {};

TEST_P(UnattendedAnswers, IgnoreWhereOfferedElseOkNoOrCancel)
{
    EXPECT_EQ(UnattendedAnswer(GetParam().style), GetParam().expected);
}

// Ignore wins wherever it is offered. Otherwise the answer is OK for OK-only, No for Yes/No, and
// Cancel where Cancel is offered. The icon bits never change the answer: 18 is 2 + 16 and 20 is 4
// + 16.
INSTANTIATE_TEST_SUITE_P(Styles, UnattendedAnswers,
                         ::testing::Values(UnattendedCase{vb::vbOKOnly, vb::vbOK},
                                           UnattendedCase{vb::vbOKOnly | vb::vbCritical, vb::vbOK},
                                           UnattendedCase{vb::vbOKCancel, vb::vbCancel},
                                           UnattendedCase{18, vb::vbIgnore},  // ARI + critical
                                           UnattendedCase{34, vb::vbIgnore},  // ARI + question
                                           UnattendedCase{vb::vbYesNoCancel, vb::vbCancel},
                                           UnattendedCase{20, vb::vbNo},  // Yes/No + critical
                                           UnattendedCase{vb::vbRetryCancel, vb::vbCancel}),
                         testing_support::CaseNames([](const UnattendedCase& c) {
                             return testing_support::CaseText(c.style);
                         }));

TEST(ScriptedAnswerer, AnswersFromItsQueueAndKeepsEveryRequest)
{
    // Answers are used up in order, one per MsgBox call. asked() records every request, including
    // those answered after the queue ran dry.
    auto boxes = testing_support::ScriptBoxes({vb::vbRetry, vb::vbYes});
    EXPECT_EQ(MsgBox(QStringLiteral("uno"), 18, QStringLiteral("T1")), vb::vbRetry);
    EXPECT_EQ(MsgBox(QStringLiteral("dos"), 20), vb::vbYes);
    // Queue empty: answers as the unattended run would, without blocking.
    EXPECT_EQ(MsgBox(QStringLiteral("tres"), 18), vb::vbIgnore);
    ASSERT_EQ(boxes->asked().size(), 3u);
    EXPECT_EQ(boxes->asked()[0].title, QStringLiteral("T1"));
    // buttons() and icon() split style 20 back into its Yes/No part and its critical part.
    EXPECT_EQ(boxes->asked()[1].buttons(), vb::vbYesNo);
    EXPECT_EQ(boxes->asked()[1].icon(), vb::vbCritical);
    EXPECT_FALSE(boxes->asked()[1].title.isEmpty()) << "an empty title shows the program's title";
}

TEST(UnattendedAnswerer, WritesTheBoxToTheProgramErrorLogAndCountsFailures)
{
    testing_support::ProgramFolderScope folder;
    // The test keeps its own shared_ptr so it can read failures() after MsgBox has used the
    // answerer.
    auto answerer = std::make_shared<UnattendedAnswerer>();
    SetMessageBoxAnswerer(answerer);
    // The CR/LF in the message becomes a space in the log line. Only this style-18 box counts as a
    // failure, not the information box answered OK.
    EXPECT_EQ(MsgBox(QStringLiteral("Fallo\r\nsegunda línea"), 18, QStringLiteral("Rutina X")), vb::vbIgnore);
    EXPECT_EQ(MsgBox(QStringLiteral("Listo"), vb::vbInformation, QStringLiteral("Aviso")), vb::vbOK);
    EXPECT_EQ(answerer->failures(), 1);
    // The log is decoded from Windows-1252 with FromAnsi and split on CRLF, one line per box.
    const QString log = FromAnsi(testing_support::ReadFile(folder.file(QStringLiteral("KQERR.LOG"))));
    const QStringList lines = log.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(
        QStringLiteral(" Rutina: - Rutina X Mensaje Fallo segunda línea Respondió : Ignorar")))
        << lines[0].toStdString();
    // An OK answer leaves the answer word empty, as the layout cases also show for answer 1.
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("Mensaje Listo Respondió : "))) << lines[1].toStdString();
    testing_support::ScriptBoxes();
}

TEST(ErrorLogLine, HasTheSuiteLayout)
{
    // A fixed time makes the stamp predictable: month first, every field zero-padded.
    const QDateTime when(QDate(2026, 3, 7), QTime(9, 5, 2));
    struct Case {
        QString routine, message;
        int answer;
        QString expected;
    };
    // Answers map to Spanish words (2 Cancelar, 3 Abortar, 4 Reintentar, 5 Ignorar, 6 Sí, 7 No)
    // and answer 1 to nothing. An empty routine drops the "- " and leaves two spaces. A trailing
    // space in the message is not doubled before "Respondió".
    const Case cases[] = {
        {"errAddField", "Ha ocurrido el Siguiente Error (5) x ", 4,
         "03-07-2026 09:05:02 Rutina: - errAddField Mensaje Ha ocurrido el Siguiente Error (5) x Respondió : "
         "Reintentar"},
        {"", "m", 5, "03-07-2026 09:05:02 Rutina:  Mensaje m Respondió : Ignorar"},
        {"r", "m", 2, "03-07-2026 09:05:02 Rutina: - r Mensaje m Respondió : Cancelar"},
        {"r", "m", 6, "03-07-2026 09:05:02 Rutina: - r Mensaje m Respondió : Sí"},
        {"r", "m", 1, "03-07-2026 09:05:02 Rutina: - r Mensaje m Respondió : "},
        {"r", "m", 3, "03-07-2026 09:05:02 Rutina: - r Mensaje m Respondió : Abortar"},
        {"r", "m", 7, "03-07-2026 09:05:02 Rutina: - r Mensaje m Respondió : No"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatErrorLogLine(when, c.routine, c.message, c.answer), c.expected);
}

TEST(ErrorLog, AppendsAnsiLinesAndFallsBackWhenTheFolderIsReadOnly)
{
    testing_support::ProgramFolderScope folder;
    const QString path = folder.file(QStringLiteral("KQERR.LOG"));
    // AppendErrorLog returns the path it actually wrote to, which is how a caller learns the
    // fallback was used.
    EXPECT_EQ(AppendErrorLog(path, QStringLiteral("uno Sí")), path);
    EXPECT_EQ(AppendErrorLog(path, QStringLiteral("dos")), path);
    // Lines end in CRLF, and "Sí" is stored as the single code-page byte 0xED.
    EXPECT_EQ(testing_support::ReadFile(path), QByteArray("uno S\xed\r\ndos\r\n"));

    // A log that cannot be opened (here a folder stands where the file should be, which even
    // root cannot append to) sends the line to the per-user fallback.
    testing_support::ProgramFolderScope other;
    QDir().mkpath(other.file(QStringLiteral("KQERR.LOG")));
    const QString written = AppendErrorLog(other.file(QStringLiteral("KQERR.LOG")), QStringLiteral("tres"));
    // The fallback keeps the same file name under ErrorLogFallbackFolder. Only the end is checked
    // because that file may already hold lines from other runs.
    EXPECT_EQ(written, ErrorLogFallbackFolder() + QStringLiteral("/KQERR.LOG"));
    EXPECT_TRUE(testing_support::ReadFile(written).endsWith("tres\r\n"));
}

}  // namespace
