// The common error reporter: its box, its "KQERR.LOG" line and the folder it writes to.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/error_reporter.h"
#include "platform/runtime/text_codec.h"
#include "support/test_support.h"

using namespace core;
using namespace vb;

namespace {

// Points the reporter's folder rule at a temporary folder: TEMP set, so TMP is taken.
class TempFolderScope {
public:
    // The constructor saves TEMP and TMP, then points TMP at the scope's own temporary folder; the
    // destructor puts both back.
    TempFolderScope() : temp_(qgetenv("TEMP")), tmp_(qgetenv("TMP"))
    {
        qputenv("TEMP", "ignored-value");
        qputenv("TMP", dir_.path().toUtf8());
    }
    ~TempFolderScope()
    {
        qputenv("TEMP", temp_);
        qputenv("TMP", tmp_);
    }
    QString log() const { return dir_.path() + QStringLiteral("/KQERR.LOG"); }
    // The log is read in the ANSI code page; an unreadable or absent file reads as empty text.
    QString logText() const { return platform::ReadAnsiFile(log()).value_or(QString()); }

private:
    QTemporaryDir dir_;
    QByteArray temp_, tmp_;
};

// Source defaults to "SaldosClientes", which opens every box title in these tests.
VbError Error(qint64 number, const QString& description,
              const QString& source = QStringLiteral("SaldosClientes"))
{
    VbError e;
    e.Number = number;
    e.Description = description;
    e.Source = source;
    return e;
}

// The scripted answer 4 comes back as the result, the description loses its outer blanks, and the
// title joins source, " - ", routine and the fixed "Aviso al operador!!! - 2 ".
TEST(MostrarError, ShowsTheBoxAndWritesTheLogLine)
{
    TempFolderScope temp;
    auto boxes = testing_support::ScriptBoxes({4});
    const int answer = MostrarError(Error(-2147217900, QStringLiteral("  Sintaxis incorrecta  ")), -1,
                                    QStringLiteral("Cfg"));
    EXPECT_EQ(answer, 4);
    ASSERT_EQ(boxes->asked().size(), 1u);
    const platform::MessageBoxRequest& box = boxes->asked().front();
    EXPECT_EQ(box.prompt, QStringLiteral("Ha ocurrido el Siguiente Error (-2147217900) Sintaxis incorrecta"));
    EXPECT_EQ(box.title, QStringLiteral("SaldosClientes - Cfg Aviso al operador!!! - 2 "));
    // A style of -1 becomes box style 18.
    EXPECT_EQ(box.style, 18);

    // The log line holds date as dd-mm-yyyy, time, routine, message and the name of the answer,
    // then CR LF; answer 4 is vbRetry, named "Reintentar".
    static const QRegularExpression line(QStringLiteral(
        "^\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d:\\d\\d Rutina: - Cfg Mensaje Ha ocurrido el Siguiente Error "
        "\\(-2147217900\\) Sintaxis incorrecta Respondió : Reintentar\r\n$"));
    EXPECT_TRUE(line.match(temp.logText()).hasMatch()) << temp.logText().toStdString();
}

// Without a routine the title has no " - " part and the log shows "Rutina:  Mensaje"; vbOKOnly
// goes to the box as style 0.
TEST(MostrarError, WithoutRoutineAndAnsweredOutsideTheTable)
{
    TempFolderScope temp;
    auto boxes = testing_support::ScriptBoxes({1});
    EXPECT_EQ(MostrarError(Error(13, QStringLiteral("No coinciden los tipos")), vb::vbOKOnly), 1);
    ASSERT_EQ(boxes->asked().size(), 1u);
    EXPECT_EQ(boxes->asked().front().title, QStringLiteral("SaldosClientes Aviso al operador!!! - 2 "));
    EXPECT_EQ(boxes->asked().front().style, 0);
    const QString text = temp.logText();
    EXPECT_TRUE(
        text.contains(QStringLiteral(" Rutina:  Mensaje Ha ocurrido el Siguiente Error (13) No coinciden")));
    // Answer 1, vbOK, is not in the names table, so nothing follows "Respondió : ".
    EXPECT_TRUE(text.endsWith(QStringLiteral(" Respondió : \r\n"))) << text.toStdString();
}

TEST(MostrarError, EachAnswerIsNamedInTheLogLine)
{
    const std::pair<int, const char*> cases[] = {{vb::vbRetry, "Reintentar"},
                                                 {vb::vbIgnore, "Ignorar"},
                                                 {vb::vbAbort, "Abortar"},
                                                 {vb::vbCancel, "Cancelar"},
                                                 {vb::vbYes, "Sí"},
                                                 {vb::vbNo, "No"},
                                                 {vb::vbOK, ""}};
    for (const auto& [answer, word] : cases) {
        // A new scope per case gives a new folder, so each log holds exactly one line.
        TempFolderScope temp;
        auto boxes = testing_support::ScriptBoxes({answer});
        EXPECT_EQ(MostrarError(Error(5, QStringLiteral("x")), -1, QStringLiteral("Load")), answer);
        const QString text = temp.logText();
        EXPECT_EQ(text.count(QStringLiteral("\r\n")), 1) << text.toStdString();
        EXPECT_TRUE(
            text.endsWith(QStringLiteral(" Respondió : ") + QString::fromUtf8(word) + QStringLiteral("\r\n")))
            << text.toStdString();
    }
}

// Error number 0 shows no box and returns 0, but the log file is still created, empty.
TEST(MostrarError, ErrorZeroShowsNothingButCreatesTheLog)
{
    TempFolderScope temp;
    auto boxes = testing_support::ScriptBoxes({4});
    EXPECT_EQ(MostrarError(Error(0, QStringLiteral("nada")), -1, QStringLiteral("Cfg")), 0);
    EXPECT_TRUE(boxes->asked().empty());
    EXPECT_TRUE(QFile::exists(temp.log()));
    EXPECT_EQ(QFile(temp.log()).size(), 0);
}

// With TEMP set, the log folder is TMP's folder with a trailing slash.
TEST(MostrarError, FolderRule)
{
    TempFolderScope temp;
    EXPECT_EQ(CarpetaLogErrores(), QFileInfo(temp.log()).path() + QStringLiteral("/"));
    // Without TEMP the workstation's temporary folder is used, whatever TMP says.
    const QByteArray previous = qgetenv("TEMP");
    qunsetenv("TEMP");
    EXPECT_NE(CarpetaLogErrores(), QFileInfo(temp.log()).path() + QStringLiteral("/"));
    EXPECT_TRUE(CarpetaLogErrores().endsWith(QLatin1Char('/')));
    // TEMP is restored here, and the scope's destructor then restores both variables to their
    // values from before the test.
    qputenv("TEMP", previous);
}

TEST(FormatTexts, DateAndTimeForms)
{
    // The formats use the runtime's lowercase "mm" for both month and minutes.
    EXPECT_EQ(FormatoFechaHora(), QStringLiteral("dd/mm/yy hh:mm"));
    EXPECT_EQ(FormatoFecha(), QStringLiteral("dd/mm/yy"));
    EXPECT_EQ(FormatoHora(), QStringLiteral("hh:mm"));
}

}  // namespace
