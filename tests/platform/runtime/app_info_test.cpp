/*
 * Checks the program-folder helpers against a temporary folder from ProgramFolderScope, which the
 * tests expect ProgramFolder to report. FindFileIgnoringCase and ProgramFile resolve a relative
 * name to the entry on disk whatever its case. ProgramFolder, CommandLineText and ExeName are
 * checked to follow the scope and the setters.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "platform/runtime/app_info.h"
#include "support/qstring_printer.h"
#include "support/test_support.h"

using namespace platform;
using testing_support::ProgramFolderScope;
using testing_support::WriteFile;

namespace {

TEST(FindFileIgnoringCase, FindsTheExistingEntryWhateverTheCase)
{
    ProgramFolderScope folder;
    WriteFile(folder.file(QStringLiteral("QV215tz.INI")), "x");
    QDir(folder.path()).mkpath(QStringLiteral("Reportes/Sub"));
    WriteFile(folder.file(QStringLiteral("Reportes/Sub/Carta.RPT")), "x");

    // Each case pairs a requested name with the path expected back. Matching entries come back in
    // their own spelling, and backslashes act as separators. Where the tail is missing, the
    // matched folders are followed by the rest as given: reportes/Nueva/x.rpt gives
    // Reportes/Nueva/x.rpt.
    const struct {
        const char* name;
        const char* expected;  // relative to the folder
    } cases[] = {
        {"qv215tz.ini", "QV215tz.INI"},
        {"QV215TZ.ini", "QV215tz.INI"},
        {"QV215tz.INI", "QV215tz.INI"},
        {"reportes/sub/carta.rpt", "Reportes/Sub/Carta.RPT"},
        {"REPORTES\\SUB\\CARTA.RPT", "Reportes/Sub/Carta.RPT"},
        {"missing.txt", "missing.txt"},
        {"reportes/Nueva/x.rpt", "Reportes/Nueva/x.rpt"},  // rest kept as given
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindFileIgnoringCase(folder.path(), QString::fromLatin1(c.name)),
                  folder.file(QString::fromLatin1(c.expected)))
            << c.name;
        // ProgramFile must give the same result as a lookup under the scope's folder, which ties
        // it to the program folder that was set.
        EXPECT_EQ(ProgramFile(QString::fromLatin1(c.name)), folder.file(QString::fromLatin1(c.expected)))
            << c.name;
    }
}

TEST(ProgramFolder, FollowsTheOverrideAndCommandLine)
{
    ProgramFolderScope folder;
    // Compared after cleanPath and with no trailing separator, so joining it with "/" and a name
    // yields a single separator.
    EXPECT_EQ(ProgramFolder(), QDir::cleanPath(folder.path()));
    EXPECT_FALSE(ProgramFolder().endsWith(QLatin1Char('/')));
    SetCommandLineText(QStringLiteral("/auto /db:Empresa"));
    EXPECT_EQ(CommandLineText(), QStringLiteral("/auto /db:Empresa"));
    // Clearing the text afterwards keeps it from reaching later tests in the same process.
    SetCommandLineText(QString());
    EXPECT_FALSE(ExeName().isEmpty());
}

}  // namespace
