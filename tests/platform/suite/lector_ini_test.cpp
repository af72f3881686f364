/*
 * Tests the INI reading of gLectorIni->Leer and of the free functions LeerPerfilPrivado and
 * SeccionesPerfil against files written into a per-test program folder. A parameterised table
 * states the reading rules: file, section and key names ignore case; values are trimmed; one pair
 * of surrounding quotes is removed; an empty or empty-quoted value gives the default; only the
 * first '=' splits; a line without '=' holds no key; of two sections differing only in case, only
 * the first is read. Separate tests cover the 1023-character cut, absolute paths, the section list
 * and a folder standing where a file is named.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "platform/suite/lector_ini.h"
#include "support/case_names.h"
#include "support/qstring_printer.h"
#include "support/test_support.h"

using namespace platform;

using testing_support::ProgramFolderScope;
using testing_support::WriteFile;

namespace {

// The workstation file as a site keeps it: CR LF, Windows-1252, mixed case.
const QByteArray kIni =
    "[PC01]\r\n"
    "FlatToolbars=1\r\n"
    "\r\n"
    "[PC01BaseDeDatos]\r\n"
    "Servidor = SRV\\SQL2008  \r\n"
    "DbName=\"Empresa Uno\"\r\n"
    "Usuario='sa'\r\n"
    "Vacio=\r\n"
    "Comillas=\"\"\r\n"
    "Media=\"abc\r\n"
    "Nombre=Compa\xF1\xED"
    "a \x80\r\n"
    "Igual=a=b\r\n"
    "sin igual\r\n"
    "[pc01basededatos]\r\n"
    "Extra=segunda\r\n"
    "[Otra]\r\n"
    "Servidor=OTRO\r\n";

// One lookup. The file name is passed as written, and expected is UTF-8 text, where "DEF" means
// the default came back.
struct ReadCase {
    const char* file;
    const char* section;
    const char* key;
    const char* expected;
};

class LectorIniReads : public ::testing::TestWithParam<ReadCase> {};

TEST_P(LectorIniReads, KeepPrivateProfileSemantics)
{
    ProgramFolderScope folder;
    WriteFile(folder.file(QStringLiteral("QV215tz.INI")), kIni);
    const ReadCase& c = GetParam();
    // The default "DEF" tells a missing or empty value apart from a real one. The streamed text
    // names the failing case in the output.
    EXPECT_EQ(gLectorIni->Leer(QString::fromLatin1(c.file), QString::fromLatin1(c.section),
                               QString::fromLatin1(c.key), QStringLiteral("DEF")),
              QString::fromUtf8(c.expected))
        << c.file << " [" << c.section << "] " << c.key;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LectorIniReads,
    ::testing::Values(ReadCase{"QV215tz.INI", "PC01", "FlatToolbars", "1"},
                      ReadCase{"qv215tz.ini", "pc01", "FLATTOOLBARS", "1"},  // case of file, section, key
                      ReadCase{"QV215tz.INI", "PC01BaseDeDatos", "Servidor", "SRV\\SQL2008"},
                      ReadCase{"QV215tz.INI", "PC01BaseDeDatos", "DbName", "Empresa Uno"},
                      ReadCase{"QV215tz.INI", "PC01BaseDeDatos", "Usuario", "sa"},
                      ReadCase{"QV215tz.INI", "PC01BaseDeDatos", "Vacio", "DEF"},
                      ReadCase{"QV215tz.INI", "PC01BaseDeDatos", "Comillas", "DEF"},
                      ReadCase{"QV215tz.INI", "PC01BaseDeDatos", "Media", "\"abc"},
                      ReadCase{"QV215tz.INI", "PC01BaseDeDatos", "Nombre", "Compañía €"},
                      ReadCase{"QV215tz.INI", "PC01BaseDeDatos", "Igual", "a=b"},
                      ReadCase{"QV215tz.INI", "PC01BaseDeDatos", "sin igual", "DEF"},
                      ReadCase{"QV215tz.INI", "PC01BaseDeDatos", "Extra", "DEF"},  // only the first section
                      ReadCase{"QV215tz.INI", "Otra", "Servidor", "OTRO"},
                      ReadCase{"QV215tz.INI", "PC02", "FlatToolbars", "DEF"},   // missing section
                      ReadCase{"QV215tz.INI", "PC01", "Falta", "DEF"},          // missing key
                      ReadCase{"noexiste.ini", "PC01", "FlatToolbars", "DEF"},  // missing file
                      ReadCase{"", "PC01", "FlatToolbars", "DEF"}),
    testing_support::CaseNames([](const ReadCase& c) {
        // Case names are built from section and key only; the file name takes no part in them.
        return testing_support::CaseText(c.section, c.key);
    }));

TEST(LectorIni, ValuesAreCutAt1023Characters)
{
    ProgramFolderScope folder;
    // The line ends in a bare LF rather than CR LF, so a file with Unix line endings is read as
    // well.
    WriteFile(folder.file(QStringLiteral("largo.ini")), "[S]\nK=" + QByteArray(2000, 'x') + "\n");
    EXPECT_EQ(
        LeerPerfilPrivado(QStringLiteral("S"), QStringLiteral("K"), QString(), QStringLiteral("largo.ini")),
        QString(1023, QLatin1Char('x')));
}

TEST(LectorIni, AbsolutePathsAndSectionList)
{
    ProgramFolderScope folder;
    QDir(folder.path()).mkpath(QStringLiteral("Config"));
    WriteFile(folder.file(QStringLiteral("Config/Sitio.Ini")), kIni);
    // The file was written as Sitio.Ini and is looked up as SITIO.INI, with section "otra" and key
    // "servidor". Name case is ignored for absolute paths too.
    const QString absolute = folder.path() + QStringLiteral("/Config/SITIO.INI");
    EXPECT_EQ(LeerPerfilPrivado(QStringLiteral("otra"), QStringLiteral("servidor"), QString(), absolute),
              QStringLiteral("OTRO"));
    // The list keeps file order and spelling, and it includes both PC01BaseDeDatos and
    // pc01basededatos, even though lookups only ever reach the first of them.
    EXPECT_EQ(SeccionesPerfil(absolute),
              (QStringList{QStringLiteral("PC01"), QStringLiteral("PC01BaseDeDatos"),
                           QStringLiteral("pc01basededatos"), QStringLiteral("Otra")}));
    // A file that does not exist gives an empty list rather than an error.
    EXPECT_TRUE(SeccionesPerfil(folder.file(QStringLiteral("nada.ini"))).isEmpty());
    // A folder under the file's name is no file.
    QDir(folder.path()).mkpath(QStringLiteral("carpeta.ini"));
    // A directory named carpeta.ini exists, so the read falls back to the given default "d".
    EXPECT_EQ(LeerPerfilPrivado(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("d"),
                                QStringLiteral("carpeta.ini")),
              QStringLiteral("d"));
}

}  // namespace
