// Style and font settings: the INI file in the program folder, the environment and the command
// line, as the bars look them up at creation and restore.

#include <gtest/gtest.h>

#include "bar_test_helpers.h"
#include "commandbar/mod_util_net_bar.h"
#include "platform/runtime/app_info.h"
#include "platform/suite/info_equipo.h"
#include "support/test_support.h"

using namespace commandbar::ModUtilNetBar;
using namespace platform;
using bar_test::EnvScope;

namespace {

class StyleSettings : public ::testing::Test {
protected:
    // Each test gets its own program folder and the neutral environment. TearDown resets the
    // component switch and clears the command line, which some tests change.
    void WriteIni(const QByteArray& text)
    {
        QByteArray crlf = text;
        // Line ends become CRLF, so every INI the tests build is read as a CRLF file.
        crlf.replace("\n", "\r\n");
        testing_support::WriteFile(folder_.file("qv215tz.ini"), crlf);
    }
    void TearDown() override
    {
        SetComponentsUnavailableForTesting(false);
        platform::SetCommandLineText(QString());
    }

    testing_support::ProgramFolderScope folder_;
    EnvScope env_ = bar_test::NeutralEnvironment();
};

}  // namespace

TEST_F(StyleSettings, UserSectionGivesThePalette)
{
    // Values 0 to 4 give palettes 1 to 5. 7 gives palette 2, 2.6 gives the same as 3, and spaces
    // round the value are ignored.
    const std::pair<const char*, int> cases[] = {{"2", 3}, {"1", 2}, {"0", 1},   {"3", 4},
                                                 {"4", 5}, {"7", 2}, {"2.6", 4}, {" 2 ", 3}};
    for (const auto& [value, palette] : cases) {
        WriteIni(QByteArray("[JUANStyles]\nStyles=") + value + "\n");
        EXPECT_EQ(EstiloConfigurado("", ""), palette) << value;
    }
}

TEST_F(StyleSettings, SectionSearchOrder)
{
    // A user section out of range does not count; the machine's does.
    WriteIni("[JUANStyles]\nStyles=150\n[PC01|JUANStyles]\nStyles=3\n");
    // The out-of-range user section is skipped and the machine-qualified section, whose name
    // contains a bar, is chosen; its 3 gives palette 4.
    EXPECT_EQ(BuscarSeccionEstilo("qv215tz.ini", "JUAN", "EMPRESA"), "PC01|JUANStyles");
    EXPECT_EQ(EstiloConfigurado("", ""), 4);

    // Of a section named after user and database and one named after the database twice, the first
    // wins (its 2 gives 3). With only the second, its 4 gives 5.
    WriteIni("[EMPRESA_EMPRESAStyles]\nStyles=4\n[JUAN_EMPRESAStyles]\nStyles=2\n");
    EXPECT_EQ(EstiloConfigurado("", ""), 3);
    WriteIni("[Otra]\nx=1\n[EMPRESA_EMPRESAStyles]\nStyles=4\n");
    EXPECT_EQ(EstiloConfigurado("", ""), 5);
    EXPECT_EQ(EstiloConfigurado("pedro", "otra"), 5)
        << "the first *Styles section of the file is the last choice";

    // Context names win over the workstation's, in any case.
    WriteIni("[ANAStyles]\nStyles=2\n[JUANStyles]\nStyles=0\n");
    // The passed name is matched after trimming.
    EXPECT_EQ(EstiloConfigurado(" ana ", ""), 3);
}

TEST_F(StyleSettings, FirstStylesSectionOfTheFile)
{
    // A section named just styles, in lower case, counts as the first *Styles section. Its name
    // comes back as written, and its 2 gives palette 3.
    WriteIni("[General]\nA=1\n;\n[styles]\nStyles=2\n[ZZStyles]\nStyles=3\n");
    EXPECT_EQ(PrimeraSeccionStyles("qv215tz.ini"), "styles");
    EXPECT_EQ(EstiloConfigurado("NADIE", "NADA"), 3);
    // A missing file gives an empty section name.
    EXPECT_EQ(PrimeraSeccionStyles("missing.ini"), "");
}

TEST_F(StyleSettings, ReaderComponentAndLastFallbacks)
{
    // The first *Styles section has no value: the INI reader component answers, "0" by default.
    WriteIni("[OtherStyles]\nFoo=1\n[UtilNetBar_EMPRESA]\nEstilo=2\n");
    // The bar's own section is not read while the component is available; without it, the same
    // Estilo=2 gives 3 below.
    EXPECT_EQ(EstiloConfigurado("", ""), 1);
    const QString identity = InfoEquipo().Identidad().toUpper();
    // A section named after the workstation's identity, in capitals, is found though it is not the
    // first *Styles section; its 3 gives palette 4.
    WriteIni(QByteArray("[AStyles]\nX=1\n[") + identity.toUtf8() +
             "Styles]\nStyles=3\n[UtilNetBar_EMPRESA]\nEstilo=2\n");
    EXPECT_EQ(EstiloConfigurado("NADIE", "NADA"), 4);

    // Without the component the bar's own section decides, then "4".
    SetComponentsUnavailableForTesting(true);
    WriteIni("[UtilNetBar_EMPRESA]\nEstilo=2\n");
    EXPECT_EQ(EstiloConfigurado("", ""), 3);
    QFile::remove(folder_.file("qv215tz.ini"));
    // With no file and no component, the last fallback gives palette 5.
    EXPECT_EQ(EstiloConfigurado("", ""), 5);
    SetComponentsUnavailableForTesting(false);
    // With the component back and still no file, its default answer gives palette 1.
    EXPECT_EQ(EstiloConfigurado("", ""), 1);
}

TEST_F(StyleSettings, ValueThatIsNotANumberCountsAsZero)
{
    WriteIni("[JUANStyles]\nStyles=abc\n");
    // A value that is not a number reads as 0, which gives palette 1.
    EXPECT_EQ(EstiloDeSeccion("qv215tz.ini", "JUANStyles"), 0);
    EXPECT_EQ(EstiloConfigurado("", ""), 1);
    WriteIni("[JUANStyles]\nStyles=99999\n[UtilNetBar_EMPRESA]\nEstilo=3\n");
    bool overflow = false;
    // 99999 does not fit, so the reader returns -1 and sets the overflow flag.
    EXPECT_EQ(EstiloDeSeccion("qv215tz.ini", "JUANStyles", &overflow), -1);
    EXPECT_TRUE(overflow);
}

TEST_F(StyleSettings, DatabaseNameFromCommandLineThenEnvironment)
{
    // The key is found regardless of case, spaces round it and its value are dropped, quotes are
    // stripped and a semicolon ends the value. A sharp s earlier in the line becomes two letters
    // in capitals, and the key must still be found.
    const std::pair<const char*, const char*> cases[] = {
        {"@usuario=X; @dbname = EMPRESA ; @otro=1", "EMPRESA"},
        {"@DbName=\"EMPRESA\";", "EMPRESA"},
        {"@dbname=  ventas", "ventas"},
        {"@dbnameX=1;@dbname=EMPRESA2", "EMPRESA"},  // first occurrence not followed by "=": environment
        {"@usuario=Gro\xDF; @dbname=EMPRESA3;", "EMPRESA3"},  // a letter whose capital is two letters
        {"", "EMPRESA"},
    };
    for (const auto& [line, expected] : cases) {
        platform::SetCommandLineText(QString::fromLatin1(line));
        EXPECT_EQ(NombreBaseDatos(), QString::fromLatin1(expected)) << line;
    }
    platform::SetCommandLineText(QString());
    {
        // A blank QTX_DBNAME is passed over, and GDBNAME is taken before DBNAME.
        EnvScope env{
            {"QTX_DBNAME", QByteArray("  ")}, {"GDBNAME", QByteArray("GEST")}, {"DBNAME", QByteArray("X")}};
        EXPECT_EQ(NombreBaseDatos(), "GEST");
    }
    {
        // With all three unset, the name is DEFAULT; a blank USERNAME gives DEFAULT for the user
        // likewise.
        EnvScope env{{"QTX_DBNAME", std::nullopt}, {"GDBNAME", std::nullopt}, {"DBNAME", std::nullopt}};
        EXPECT_EQ(NombreBaseDatos(), "DEFAULT");
    }
    {
        EnvScope env{{"USERNAME", QByteArray(" ")}};
        EXPECT_EQ(NombreUsuario(), "DEFAULT");
    }
}

TEST_F(StyleSettings, CaptionFont)
{
    // Segoe UI is the default. A user_database Font section, matched regardless of case, sets the
    // font, and an empty Font value falls back to the default.
    EXPECT_EQ(NombreFuenteTitulos(), "Segoe UI");
    WriteIni("[juan_empresaFont]\nFont=Tahoma\n");
    EXPECT_EQ(NombreFuenteTitulos(), "Tahoma");
    WriteIni("[JUAN_EMPRESAFont]\nFont=\n");
    EXPECT_EQ(NombreFuenteTitulos(), "Segoe UI");
}

TEST_F(StyleSettings, PathHelpers)
{
    // A slash is added after trimming unless a slash or backslash already ends the path; blank
    // input gives an empty string.
    EXPECT_EQ(AgregarBarraFinal("  /opt/x "), "/opt/x/");
    EXPECT_EQ(AgregarBarraFinal("/opt/x/"), "/opt/x/");
    EXPECT_EQ(AgregarBarraFinal("c:\\x\\"), "c:\\x\\");
    EXPECT_EQ(AgregarBarraFinal("   "), "");
    // RutaIni leaves an empty name empty, puts a bare name in the program folder and trims an
    // absolute path. LeerIni gives the default when the file is missing.
    EXPECT_EQ(RutaIni(""), "");
    EXPECT_EQ(RutaIni("otro.ini"), folder_.file("otro.ini"));
    EXPECT_EQ(RutaIni(" /tmp/a.ini "), "/tmp/a.ini");
    EXPECT_EQ(LeerIni("qv215tz.ini", "S", "K", "def"), "def");
}
