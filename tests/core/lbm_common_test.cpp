// The registered connections file "BASES.TXT": reading and appending, byte for byte.

#include <gtest/gtest.h>

#include <QFile>

#include "core/lbm_common.h"
#include "platform/suite/utilidades_suite.h"
#include "support/test_support.h"

using namespace core;
using namespace platform;

namespace {

// Each test gets a fresh program folder from ProgramFolderScope, and ruta_ is the registrations
// file inside it; the two LBM_Common globals are cleared on both sides of every test.
class BasesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // AgregarConexion records the path it wrote in gArchivoBases and reads its port suffix
        // from gPuertoBases, so a value left by an earlier test would change both the written line
        // and the checks.
        core::LBM_Common::gArchivoBases.clear();
        core::LBM_Common::gPuertoBases.clear();
        ruta_ = carpeta_.file(QStringLiteral("BASES.TXT"));
    }
    void TearDown() override
    {
        // Cleared again so the port set by PortAndInstanceSuffixes cannot reach suites that run
        // later.
        core::LBM_Common::gArchivoBases.clear();
        core::LBM_Common::gPuertoBases.clear();
    }
    testing_support::ProgramFolderScope carpeta_;
    QString ruta_;
};

// The new line is joined to an unterminated last line with a lone carriage return, and each
// appended line ends with CR LF; name and server lose their outer blanks, while the password is
// stored in its transformed form.
TEST_F(BasesTest, AppendAfterALastLineWithoutLineBreakAndReadBoth)
{
    // The existing line deliberately has no line break at the end.
    testing_support::WriteFile(ruta_, QByteArray("VIEJA / SRV0,VIEJA,VIEJA,00,SRV0"));
    ASSERT_TRUE(core::LBM_Common::AgregarConexion(QStringLiteral(" VENTAS / SRV1 "), QStringLiteral("ventas"),
                                                  QStringLiteral("ventas"), QStringLiteral("ventas"),
                                                  QStringLiteral(" srv1:1450 "), QString(), false));
    // The expected password is computed with the same transform, so the test holds whatever
    // TransformarClave produces.
    const QString clave = gUtilidades->TransformarClave(QStringLiteral("ventas"));
    EXPECT_EQ(testing_support::ReadFile(ruta_),
              QByteArray("VIEJA / SRV0,VIEJA,VIEJA,00,SRV0\rVENTAS / SRV1,ventas,ventas,") +
                  clave.toLatin1() + QByteArray(",srv1:1450\r\n"));
    // After a successful append, gArchivoBases holds exactly the file that was written.
    EXPECT_EQ(core::LBM_Common::gArchivoBases, ruta_);

    // A file that ends with its line break gets no extra carriage return.
    ASSERT_TRUE(core::LBM_Common::AgregarConexion(QStringLiteral("COMPRAS / SRV2"), QStringLiteral("compras"),
                                                  QStringLiteral("c"), QStringLiteral("c"),
                                                  QStringLiteral("srv2"), QString(), true));
    // With the last argument true the server is written with a leading '#', and since the file
    // already ends in CR LF the line follows it directly.
    EXPECT_TRUE(testing_support::ReadFile(ruta_).endsWith(QByteArray(",#srv2\r\n")));

    // The lone CR written by the first append counts as a line end when reading, so the three
    // registrations come back as three records.
    const std::vector<ConexionRegistrada> leidas = LeerConexionesRegistradas(ruta_);
    ASSERT_EQ(leidas.size(), 3u);
    EXPECT_EQ(leidas[0].Nombre, QStringLiteral("VIEJA / SRV0"));
    EXPECT_EQ(leidas[1].Nombre, QStringLiteral("VENTAS / SRV1"));
    EXPECT_EQ(leidas[1].Base, QStringLiteral("ventas"));
    EXPECT_EQ(leidas[1].Servidor, QStringLiteral("srv1:1450"));
    // The reader returns the password as stored; only RevertirClave gives back the plain text.
    EXPECT_EQ(gUtilidades->RevertirClave(leidas[1].Password), QStringLiteral("ventas"));
    EXPECT_EQ(leidas[2].Servidor, QStringLiteral("#srv2"));
}

// gPuertoBases is added to the server as ":port", and an instance name goes between host and port
// as "/instance", e.g. "srv" + "/INST" + ":1500" = "srv/INST:1500".
TEST_F(BasesTest, PortAndInstanceSuffixes)
{
    // The port is set before both appends, so the line without an instance still gets ":1500".
    core::LBM_Common::gPuertoBases = QStringLiteral("1500");
    // No file is written beforehand, so this first call has to create BASES.TXT.
    ASSERT_TRUE(core::LBM_Common::AgregarConexion(QStringLiteral("A"), QStringLiteral("a"),
                                                  QStringLiteral("a"), QString(), QStringLiteral("srv"),
                                                  QStringLiteral("INST"), false));
    ASSERT_TRUE(core::LBM_Common::AgregarConexion(QStringLiteral("B"), QStringLiteral("b"),
                                                  QStringLiteral("b"), QString(), QStringLiteral("srv"),
                                                  QString(), false));
    const std::vector<ConexionRegistrada> leidas = LeerConexionesRegistradas(ruta_);
    ASSERT_EQ(leidas.size(), 2u);
    EXPECT_EQ(leidas[0].Servidor, QStringLiteral("srv/INST:1500"));
    EXPECT_EQ(leidas[1].Servidor, QStringLiteral("srv:1500"));
}

// The input mixes LF, CR LF and lone CR endings, adds one empty line, blanks around fields, a
// quoted name holding a comma, and a final line with only two fields.
TEST_F(BasesTest, ReaderAcceptsEveryLineEndQuotedFieldsAndShortLines)
{
    testing_support::WriteFile(
        ruta_, QByteArray("A,a,u,p,s1\nB , b ,u,p, s2 \r\n\r\n\"C, con coma\",c,u,p,s3\rD,d\r\n"));
    const std::vector<ConexionRegistrada> leidas = LeerConexionesRegistradas(ruta_);
    // The empty line between B and C produces no record, so five line ends give four records.
    ASSERT_EQ(leidas.size(), 4u);
    EXPECT_EQ(leidas[1].Nombre, QStringLiteral("B"));
    // Fields are trimmed, so " s2 " reads as "s2".
    EXPECT_EQ(leidas[1].Servidor, QStringLiteral("s2"));
    EXPECT_EQ(leidas[2].Nombre, QStringLiteral("C, con coma"));
    EXPECT_EQ(leidas[2].Servidor, QStringLiteral("s3"));
    EXPECT_EQ(leidas[3].Base, QStringLiteral("d"));
    // Fields missing from a short line read as empty strings rather than failing the line.
    EXPECT_EQ(leidas[3].Servidor, QString());
    // A file that does not exist yields an empty list, not an error.
    EXPECT_TRUE(LeerConexionesRegistradas(carpeta_.file(QStringLiteral("NADA.TXT"))).empty());
}

// Text is written in the Windows Western code page, one byte per accented letter, and decoded back
// the same way.
TEST_F(BasesTest, WindowsCodePageText)
{
    ASSERT_TRUE(core::LBM_Common::AgregarConexion(QStringLiteral("MUÑOZ / S"), QStringLiteral("muñoz"),
                                                  QStringLiteral("x"), QString(), QStringLiteral("s"),
                                                  QString(), false));
    const QByteArray bytes = testing_support::ReadFile(ruta_);
    // Ñ and ñ appear as the single bytes D1 and F1, not as two-byte UTF-8 sequences.
    EXPECT_TRUE(bytes.startsWith(QByteArray("MU\xD1OZ / S,mu\xF1oz,x,")));
    EXPECT_EQ(LeerConexionesRegistradas(ruta_).at(0).Base, QStringLiteral("muñoz"));
}

TEST_F(BasesTest, FieldsWithCommasOrQuotesReadBackWhole)
{
    // Each case puts a comma, a double quote or both in one of the fields; the last case has
    // neither.
    const struct {
        const char* caso;
        QString nombre;
        QString base;
        QString servidor;
    } casos[] = {
        {"server with a port after a comma", QStringLiteral("A / SRV01"), QStringLiteral("a"),
         QStringLiteral("srv01,1433")},
        {"name with a comma", QStringLiteral("VENTAS, NORTE / S"), QStringLiteral("ventas"),
         QStringLiteral("s")},
        {"name with a double quote", QStringLiteral("EL \"PUNTO\" / S"), QStringLiteral("p"),
         QStringLiteral("s")},
        {"quote and comma together", QStringLiteral("\"X\",Y"), QStringLiteral("b,\""),
         QStringLiteral("h\\i,1\"")},
        {"plain fields stay bare", QStringLiteral("P / Q"), QStringLiteral("p"), QStringLiteral("q")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The file is removed so each case writes exactly two lines and the read must return
        // exactly two records.
        QFile::remove(ruta_);
        ASSERT_TRUE(core::LBM_Common::AgregarConexion(c.nombre, c.base, QStringLiteral("u"),
                                                      QStringLiteral("clave"), c.servidor, QString(), false));
        // A second registration after it must not be disturbed either.
        ASSERT_TRUE(core::LBM_Common::AgregarConexion(QStringLiteral("OTRA"), QStringLiteral("o"),
                                                      QStringLiteral("u"), QString(), QStringLiteral("os"),
                                                      QString(), false));
        const std::vector<ConexionRegistrada> leidas = LeerConexionesRegistradas(ruta_);
        // Two records, each with the right fields, show that quoting kept commas and quotes inside
        // their field.
        ASSERT_EQ(leidas.size(), 2u);
        EXPECT_EQ(leidas[0].Nombre, c.nombre);
        EXPECT_EQ(leidas[0].Base, c.base);
        EXPECT_EQ(leidas[0].Usuario, QStringLiteral("u"));
        EXPECT_EQ(gUtilidades->RevertirClave(leidas[0].Password), QStringLiteral("clave"));
        EXPECT_EQ(leidas[0].Servidor, c.servidor);
        EXPECT_EQ(leidas[1].Nombre, QStringLiteral("OTRA"));
        EXPECT_EQ(leidas[1].Servidor, QStringLiteral("os"));
    }
    // Only the fields that need it are quoted: the suite's readers take the others as before.
    EXPECT_TRUE(testing_support::ReadFile(ruta_).startsWith(QByteArray("P / Q,p,u,")));
}

// BASES.TXT is a symbolic link to another file; AgregarConexion must refuse it, return false, fill
// the error text and leave the target's bytes unchanged.
TEST_F(BasesTest, ALinkPlantedAsTheFileIsNotWrittenThrough)
{
    const QString ajeno = carpeta_.file(QStringLiteral("ajeno.txt"));
    testing_support::WriteFile(ajeno, QByteArray("intacto"));
    // QFile::link creates ruta_ as a link pointing at ajeno.
    ASSERT_TRUE(QFile::link(ajeno, ruta_));
    QString error;
    EXPECT_FALSE(core::LBM_Common::AgregarConexion(QStringLiteral("A"), QStringLiteral("a"),
                                                   QStringLiteral("a"), QString(), QStringLiteral("s"),
                                                   QString(), false, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(testing_support::ReadFile(ajeno), QByteArray("intacto"));
}

}  // namespace
