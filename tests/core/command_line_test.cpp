// The session line: its grammar, the session values it gives, the INI fallback that writes one,
// the workstation key and the database rule.

#include <gtest/gtest.h>

#include <QDir>

#include "core/command_line.h"
#include "platform/runtime/app_info.h"
#include "platform/runtime/settings.h"
#include "platform/suite/info_equipo.h"
#include "platform/suite/utilidades_suite.h"
#include "support/test_support.h"

using namespace core;
using namespace platform;

namespace {

// One row per parsed case: the line given to the parser and the session values expected after it,
// as UTF-8 text, where an empty string means the value must come out empty.
struct LineCase {
    const char* name;
    const char* line;
    const char* parametro;
    const char* menu;
    const char* server;
    const char* database;
    const char* user;
    const char* usuarioLogeado;
    const char* password;  // gPasswordUsuario after the parse; it starts as "previa"
    const char* caja;
};

// GoogleTest calls this to print a parameter in failure messages; printing only the name keeps the
// report to the case label instead of every field.
void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.name;
}

// The session values are globals written by the parser, so each case resets them before and after;
// otherwise a gMenu or gCaja set by one line would show up in the next case.
class CommandLineTest : public ::testing::TestWithParam<LineCase> {
protected:
    void SetUp() override { ResetSessionForTests(); }
    void TearDown() override { ResetSessionForTests(); }
};

TEST_P(CommandLineTest, GivesTheSessionValues)
{
    const LineCase& c = GetParam();
    // Seeding the password with "previa" separates "not touched" from "set": every case without an
    // @Password key expects "previa" back.
    gPasswordUsuario = QStringLiteral("previa");
    QString conexion;
    // The connection text starts empty and, since no case names a server beginning with "#", it
    // must stay empty (checked below).
    const ValoresConexion v = AplicarLineaComandos(QString::fromUtf8(c.line), conexion);
    EXPECT_EQ(gParametroAdicional, QString::fromUtf8(c.parametro));
    EXPECT_EQ(gMenu, QString::fromUtf8(c.menu));
    EXPECT_EQ(v.server, QString::fromUtf8(c.server));
    EXPECT_EQ(v.database, QString::fromUtf8(c.database));
    EXPECT_EQ(v.user, QString::fromUtf8(c.user));
    EXPECT_EQ(gUsuarioLogeado, QString::fromUtf8(c.usuarioLogeado));
    EXPECT_EQ(gPasswordUsuario, QString::fromUtf8(c.password));
    EXPECT_EQ(gCaja, QString::fromUtf8(c.caja));
    EXPECT_FALSE(v.oracle);
    EXPECT_TRUE(conexion.isEmpty());
}

// Worked cases: keys match in any case and order, and values are trimmed ("@server =  S1 " gives
// "S1"); "@Menu=a=b=c" gives "abc"; a too long extra parameter keeps its first 18 characters; a
// missing Caja gives "1", but a Caja or server last on the line without ";" reads empty; a
// password equal to the database name, ignoring case, or empty, becomes "* *"; "@Usuario ana"
// without "=" is skipped, so the later "@usuario=real" is used.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineTest,
    ::testing::Values(
        LineCase{"UnattendedTaskLine",
                 "@server=SRV01; @dbname=EMPRESA; @usuario=EMPRESA; @Password=EMPRESA; "
                 "@ParametroAdicional=1; zelt@",
                 "1", "", "SRV01", "EMPRESA", "EMPRESA", "EMPRESA", "* *", "1"},
        LineCase{"AnyOrderAnyCase",
                 "@CAJA=3;@DBNAME=Db1;@Menu=M7;@SERVER=srv;@USUARIO=ana;@PASSWORD=clave;zelt@", "", "M7",
                 "srv", "Db1", "ana", "ana", "clave", "3"},
        LineCase{"BlanksAroundEquals", "@ParametroAdicional = 1 ; @server =  S1 ;@dbname=  D ;@usuario=u;",
                 "1", "", "S1", "D", "u", "u", "previa", "1"},
        LineCase{"ExtraParameterLastWithoutSemicolon", "@server=S;@usuario=u;@ParametroAdicional=1", "1", "",
                 "S", "", "u", "u", "previa", "1"},
        LineCase{"ExtraParameterCutAtNineteen", "@usuario=u;@ParametroAdicional=Email_Prueba_largo_de_mas",
                 "Email_Prueba_largo", "", "", "", "u", "u", "previa", "1"},
        LineCase{"CajaLastWithoutSemicolon", "@usuario=u;@Caja=7", "", "", "", "", "u", "u", "previa", ""},
        LineCase{"CajaMissing", "@usuario=u;@server=s;zelt@", "", "", "s", "", "u", "u", "previa", "1"},
        LineCase{"ServerWithoutSemicolonIsEmpty", "@usuario=u;@server=s", "", "", "", "", "u", "u", "previa",
                 "1"},
        LineCase{"EqualsInsideValueRemoved", "@Menu=a=b=c;@usuario=u;", "", "abc", "", "", "u", "u", "previa",
                 "1"},
        LineCase{"LogeadoBeforeUsuario", "@UsuarioLogeado=juan; @Usuario=admin; @Caja=2;", "", "", "", "",
                 "admin", "juan", "previa", "2"},
        LineCase{"OnlyLogeadoGivesNoUserValue", "@UsuarioLogeado=juan;", "", "", "", "", "", "juan", "previa",
                 "1"},
        LineCase{"BlankLogeadoFallsBackToUser", "@Usuario= admin ;@UsuarioLogeado=  ;", "", "", "", "",
                 "admin", "admin", "previa", "1"},
        LineCase{"PasswordEqualToDatabaseOtherCase", "@dbname=Empresa;@usuario=ana;@Password=EMPRESA;", "",
                 "", "", "Empresa", "ana", "ana", "* *", "1"},
        LineCase{"PasswordStarSpaceStar", "@dbname=Empresa;@usuario=ana;@Password=* *;", "", "", "",
                 "Empresa", "ana", "ana", "* *", "1"},
        LineCase{"EmptyPasswordWithoutDatabase", "@usuario=ana;@Password=;", "", "", "", "", "ana", "ana",
                 "* *", "1"},
        LineCase{"KeyWithoutEqualsIsNoKey", "@Usuario ana; @usuario=real;", "", "", "", "", "real", "real",
                 "previa", "1"},
        LineCase{"BlankLine", "   ", "", "", "", "", "", "", "previa", "1"}),
    [](const ::testing::TestParamInfo<LineCase>& p) { return std::string(p.param.name); });

// A server starting with "#" marks Oracle: the "#" is stripped, and the connection text is built
// with the database name as Data Source.
TEST(CommandLine, OracleServerBuildsTheOracleConnectionText)
{
    ResetSessionForTests();
    QString conexion;
    const ValoresConexion v = AplicarLineaComandos(
        QStringLiteral("@server=#ORA1;@dbname=XE;@usuario=scott;@Password=XE;"), conexion);
    EXPECT_TRUE(v.oracle);
    EXPECT_EQ(v.server, QStringLiteral("ORA1"));
    // The password as read, not the "* *" form of the session value.
    EXPECT_EQ(conexion,
              QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=XE;User Id=scott;Password=XE;"));
    EXPECT_EQ(gPasswordUsuario, QStringLiteral("* *"));

    // A connection text that already holds something is left as given, even for an Oracle server.
    QString given = QStringLiteral("Provider=Otro;");
    AplicarLineaComandos(QStringLiteral("@server=#ORA1;@dbname=XE;"), given);
    EXPECT_EQ(given, QStringLiteral("Provider=Otro;"));
    // A plain TEST has no fixture, so the session is reset here by hand for the tests that follow.
    ResetSessionForTests();
}

TEST(CommandLine, HostDeServidor)
{
    // Worked cases: the text after the first "/" and before ":" is kept, so "X/SRV01:1433" gives
    // "SRV01" while "a/b/c" gives "b/c", because only the first "/" cuts; a backslash instance
    // name is kept.
    const std::pair<const char*, const char*> cases[] = {
        {"SRV01", "SRV01"},
        {"SRV01:1433", "SRV01"},
        {"X/SRV01:1433", "SRV01"},
        {"", ""},
        {"a/b/c", "b/c"},
        {"SRV01\\INST", "SRV01\\INST"},
        // The embedded engine's server is a path: kept whole, never cut at "/" or ":".
        {"sqlite:/srv/datos/EMPRESA.db", "sqlite:/srv/datos/EMPRESA.db"},
        {" SQLite:/srv/datos ", "SQLite:/srv/datos"}};
    // Streaming the input names the failing case in the report.
    for (const auto& [in, out] : cases)
        EXPECT_EQ(HostDeServidor(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

// By default the database name is also the login and the password, and the server is reduced with
// HostDeServidor ("X/SRV01:1433" to "SRV01"); preguntar stays false while server and user are both
// non-blank.
TEST(CommandLine, DatabaseRuleUsesTheDatabaseNameUnlessASettingNamesAnother)
{
    // Overrides left by another test would replace the default login, so they are cleared first.
    platform::ClearSettingOverrides();
    ValoresConexion v{QStringLiteral("X/SRV01:1433"), QStringLiteral("EMPRESA"), QStringLiteral("ana"),
                      false};
    DatosConexionDB d = ReglaBaseDeDatos(v);
    EXPECT_EQ(d.gDBName, QStringLiteral("EMPRESA"));
    EXPECT_EQ(d.gUsuario, QStringLiteral("EMPRESA"));
    EXPECT_EQ(d.gUserPassWord, QStringLiteral("EMPRESA"));
    EXPECT_EQ(d.gServidor, QStringLiteral("SRV01"));
    EXPECT_FALSE(d.preguntar);

    // The two settings replace only the login and password; the database name still comes from the
    // session values.
    platform::SetSettingOverride(QStringLiteral("Database/Login"), QStringLiteral("saldos"));
    platform::SetSettingOverride(QStringLiteral("Database/Password"), QStringLiteral("s3creta"));
    d = ReglaBaseDeDatos(v);
    EXPECT_EQ(d.gUsuario, QStringLiteral("saldos"));
    EXPECT_EQ(d.gUserPassWord, QStringLiteral("s3creta"));
    EXPECT_EQ(d.gDBName, QStringLiteral("EMPRESA"));
    // Cleared before the blank cases so those run on the defaults and no override reaches later
    // tests.
    platform::ClearSettingOverrides();

    // A server or user holding only spaces counts as blank and sets preguntar.
    EXPECT_TRUE(
        ReglaBaseDeDatos({QStringLiteral("  "), QStringLiteral("E"), QStringLiteral("u"), false}).preguntar);
    EXPECT_TRUE(
        ReglaBaseDeDatos({QStringLiteral("S"), QStringLiteral("E"), QStringLiteral(" "), false}).preguntar);
}

TEST(CommandLine, IniFallbackLine)
{
    // The written line puts a blank after "=" for dbname, usuario and Password, leaves
    // ParametroAdicional empty, fixes Caja at 1 and ends with "zelt@".
    EXPECT_EQ(
        LineaDesdeIni(QStringLiteral("SRV"), QStringLiteral("DB"), QStringLiteral("U"), QStringLiteral("P")),
        QStringLiteral("@server=SRV; @dbname= DB; @usuario= U; @Password= P; @ParametroAdicional=; "
                       "@Caja=1;zelt@"));
    // The line it writes reads back as the four values.
    QString conexion;
    // Reset only before the parse, so gCaja and the other globals start from defaults and the
    // values checked come from the written line alone.
    ResetSessionForTests();
    const ValoresConexion v = AplicarLineaComandos(
        LineaDesdeIni(QStringLiteral("SRV"), QStringLiteral("DB"), QStringLiteral("U"), QStringLiteral("P")),
        conexion);
    EXPECT_EQ(v.server, QStringLiteral("SRV"));
    EXPECT_EQ(v.database, QStringLiteral("DB"));
    EXPECT_EQ(gUsuarioLogeado, QStringLiteral("U"));
    // "P" differs from the database name "DB", so the session password keeps "P" instead of
    // becoming "* *".
    EXPECT_EQ(gPasswordUsuario, QStringLiteral("P"));
    EXPECT_EQ(gCaja, QStringLiteral("1"));
    EXPECT_EQ(gParametroAdicional, QString());
    ResetSessionForTests();
}

// The workstation key comes from the machine name and the login name; a long login name makes
// a key of 60 characters or more.
class WorkstationScope {
public:
    // The workstation key reads the login name from USER (a "cajero" scope gives a key ending
    // "|CAJERO"), so the scope sets it and the destructor puts the saved value back, even when an
    // assertion ends the test early.
    explicit WorkstationScope(const QString& user) : previous_(qgetenv("USER"))
    {
        qputenv("USER", user.toUtf8());
    }
    ~WorkstationScope() { qputenv("USER", previous_); }

private:
    QByteArray previous_;
};

// Each test gets its own program folder for the INI file, and settings overrides are cleared
// around it so the built-in fallback user and password apply unless a test sets them.
class IniFallbackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSessionForTests();
        platform::ClearSettingOverrides();
    }
    void TearDown() override
    {
        ResetSessionForTests();
        platform::ClearSettingOverrides();
    }
    void writeIni(const QString& text)
    {
        // The file is written with CRLF line ends and one Latin-1 byte per character, so the
        // reader is tested on that form of the file.
        QString crlf = text;
        crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        testing_support::WriteFile(folder_.file(QStringLiteral("qv215tz.ini")), crlf.toLatin1());
    }
    testing_support::ProgramFolderScope folder_;
};

TEST_F(IniFallbackTest, SixtyCharacterKeyCutForPuestoButWholeForTheFallbackSection)
{
    // Worked key: machine name in capitals, "|", then the 60 "u" of the login in capitals, so the
    // key is at least 61 characters long.
    const QString machine = gInfoEquipo->NombreMaquina().toUpper();
    const QString user = QString(60, QLatin1Char('u'));
    WorkstationScope station(user);
    const QString fullKey = machine + QStringLiteral("|") + user.toUpper();
    ASSERT_GE(fullKey.size(), 60);

    writeIni(QStringLiteral("[") + fullKey +
             QStringLiteral("BaseDeDatos]\nServidor=SRV|01\nDbName=EMP|RESA\n") + QStringLiteral("[") +
             fullKey.left(50) + QStringLiteral("]\nFlatToolbars=0\n"));
    // Passing true with no given line lets the INI fill in the line, and the same call sets
    // gPuesto and gFlatToolbars.
    const QString line = ObtenerLineaComandos(true, QString());
    // gPuesto and the toolbar section use only the first 50 characters, while the BaseDeDatos
    // section is looked up under the whole key.
    EXPECT_EQ(gPuesto, fullKey.left(50));
    EXPECT_EQ(gFlatToolbars, 0);
    // "|" removed; the built-in user and password of the fallback when the keys are missing.
    EXPECT_EQ(line, QStringLiteral("@server=SRV01; @dbname= EMPRESA; @usuario= PcwApty; @Password= dovarer; "
                                   "@ParametroAdicional=; @Caja=1;zelt@"));
}

TEST_F(IniFallbackTest, StoredUserAndPasswordAreRevertedAndTheBuiltInOnesAreSettings)
{
    WorkstationScope station(QStringLiteral("cajero"));
    // For a short login the cut to 50 characters changes nothing, so the whole key and the cut key
    // are equal.
    const QString key = ClavePuestoCompleta();
    EXPECT_EQ(key, gInfoEquipo->NombreMaquina().toUpper() + QStringLiteral("|CAJERO"));
    EXPECT_EQ(RecortarPuesto(key), key);

    // With no Usuario or UserPassWord in the INI, these two settings replace the built-in fallback
    // user and password.
    platform::SetSettingOverride(QStringLiteral("IniFallback/User"), QStringLiteral("otro"));
    platform::SetSettingOverride(QStringLiteral("IniFallback/Password"), QStringLiteral("clave2"));
    writeIni(QStringLiteral("[") + key + QStringLiteral("BaseDeDatos]\nServidor=S\nDbName=D\n"));
    EXPECT_EQ(
        LineaComandosDesdeIni(key),
        QStringLiteral("@server=S; @dbname= D; @usuario= otro; @Password= clave2; @ParametroAdicional=; "
                       "@Caja=1;zelt@"));

    // Stored values are kept transformed by TransformarClave; reading reverses that and then drops
    // "|", so "pw|9" comes back as "pw9".
    writeIni(QStringLiteral("[") + key + QStringLiteral("BaseDeDatos]\nServidor=S\nDbName=D\nUsuario=") +
             gUtilidades->TransformarClave(QStringLiteral("ana")) + QStringLiteral("\nUserPassWord=") +
             gUtilidades->TransformarClave(QStringLiteral("pw|9")) + QStringLiteral("\n"));
    EXPECT_EQ(LineaComandosDesdeIni(key),
              QStringLiteral("@server=S; @dbname= D; @usuario= ana; @Password= pw9; @ParametroAdicional=; "
                             "@Caja=1;zelt@"));
    // Without a FlatToolbars value the bars are flat.
    ObtenerLineaComandos(true, QStringLiteral("@usuario=x;"));
    EXPECT_EQ(gFlatToolbars, 1);
}

TEST_F(IniFallbackTest, ProgramsOwnCommandLineWhenNoneIsGiven)
{
    WorkstationScope station(QStringLiteral("cajero"));
    writeIni(QStringLiteral("[") + ClavePuestoCompleta() + QStringLiteral("BaseDeDatos]\nServidor=S\n"));
    // The program's own command line is saved here and restored at the end so later tests see it
    // unchanged.
    const QString previous = platform::CommandLineText();
    platform::SetCommandLineText(QStringLiteral("@server=PROPIO; @usuario=ana;zelt@"));
    // With no given line, a non-blank own command line is returned as it is and the INI is not
    // read.
    EXPECT_EQ(ObtenerLineaComandos(true, QString()), QStringLiteral("@server=PROPIO; @usuario=ana;zelt@"));
    // A blank own line falls back to the INI file only where that is allowed.
    platform::SetCommandLineText(QStringLiteral("  "));
    EXPECT_TRUE(ObtenerLineaComandos(true, QString()).startsWith(QStringLiteral("@server=S;")));
    // Without permission, the blank own line is returned untouched instead of the INI line.
    EXPECT_EQ(ObtenerLineaComandos(false, QString()), QStringLiteral("  "));
    platform::SetCommandLineText(previous);
}

TEST_F(IniFallbackTest, GivenLineWinsAndTheFallbackNeedsPermission)
{
    WorkstationScope station(QStringLiteral("cajero"));
    writeIni(QStringLiteral("[") + ClavePuestoCompleta() + QStringLiteral("BaseDeDatos]\nServidor=S\n"));
    // A non-blank given line wins over the INI; a blank one is replaced by the INI line only when
    // the first argument is true.
    EXPECT_EQ(ObtenerLineaComandos(true, QStringLiteral("@usuario=x;")), QStringLiteral("@usuario=x;"));
    EXPECT_EQ(ObtenerLineaComandos(false, QStringLiteral(" ")), QStringLiteral(" "));
    EXPECT_TRUE(ObtenerLineaComandos(true, QStringLiteral(" ")).startsWith(QStringLiteral("@server=S;")));
}

}  // namespace
