// Opening the connection on the embedded engine: the built text, the administrator flag, the
// connection-error box, the log-in dialog hook and the "already open" retry.

#include <gtest/gtest.h>

#include "db_test_support.h"
#include "support/test_support.h"

using namespace db;

namespace {

using db_test::Database;

// Releasing the global database object before and after each test gives every test a fresh object.
// Resetting the hooks keeps one test's lambdas, which capture its locals, from reaching the next
// test.
class OpenServerTest : public ::testing::Test {
protected:
    void SetUp() override { gDB.Release(); }
    void TearDown() override
    {
        gDB.Release();
        db_test::ResetHooks();
    }
    Database data;
};

TEST_F(OpenServerTest, OpensTheBuiltTextOnTheEmbeddedEngine)
{
    auto boxes = testing_support::ScriptBoxes();
    data.Prepare(*gDB);
    // The arguments, going by these tests: the first asks for the log-in dialog, the third is a
    // given connection text, the fourth asks for the administrator check and the fifth shows
    // errors in boxes.
    gDB->OpenServerADODB(false, ado::adUseClient, QString(), false, true);
    EXPECT_TRUE(gDB->gOpenFlag);
    EXPECT_EQ(gDB->gCnn->State(), ado::adStateOpen);
    // Without the administrator check the flag is left set.
    EXPECT_TRUE(gDB->gEsAdmin);  // no administrator check asked for
    EXPECT_EQ(gDB->gProveedor, QStringLiteral("SQLOLEDB"));
    // The built text names the provider, the server and "Database =" with its space, then user and
    // password, and ends with a five-second connect time-out.
    EXPECT_EQ(gDB->gConnString,
              QStringLiteral("PROVIDER=SQLOLEDB;Server=") + data.server() +
                  QStringLiteral(";Database =PRUEBA;UId=PRUEBA;Pwd=PRUEBA;Connect Timeout=5;"));
    EXPECT_TRUE(boxes->asked().empty());
}

TEST_F(OpenServerTest, AdministratorFlagFromTheUsersTable)
{
    struct Case {
        const char* usuario;
        bool muestraError;
        bool esperado;
    };
    // Without error display the flag is set whenever the table exists.
    for (const Case& c : {Case{"jefe", true, true}, Case{"ana", true, false}, Case{"nulo", true, false},
                          Case{"nadie", true, false}, Case{"ana", false, true}, Case{"JEFE ", true, true}}) {
        auto boxes = testing_support::ScriptBoxes();
        gDB.Release();
        data.Prepare(*gDB);
        const QString usuario = QString::fromUtf8(c.usuario);
        // The hook supplies the logged-in user that the administrator check looks up.
        db_test::Hooks().usuarioLogeado = [usuario] { return usuario; };
        gDB->OpenServerADODB(false, ado::adUseClient, QString(), true, c.muestraError);
        EXPECT_TRUE(gDB->gOpenFlag);
        EXPECT_EQ(gDB->gEsAdmin, c.esperado) << c.usuario << " " << c.muestraError;
        EXPECT_TRUE(boxes->asked().empty());
    }
}

TEST_F(OpenServerTest, FailedOpenAsksToTryAgain)
{
    auto boxes = testing_support::ScriptBoxes({vb::vbNo});
    data.Prepare(*gDB);
    // A database name that does not exist makes the open fail with the provider's errors
    // collected.
    gDB->gDBName = QStringLiteral("NO_EXISTE");
    gDB->OpenServerADODB(false, ado::adUseClient, QString(), false, true);
    EXPECT_FALSE(gDB->gOpenFlag);
    ASSERT_EQ(boxes->asked().size(), 1u);
    const platform::MessageBoxRequest& box = boxes->asked()[0];
    // 20 is vbYesNo plus vbCritical, so the answer decides whether to try again.
    EXPECT_EQ(box.style, 20);
    EXPECT_EQ(box.title, QStringLiteral(" Error de Conexion a Base de Datos"));
    EXPECT_TRUE(box.prompt.startsWith(QStringLiteral(" Estado de Sql: "))) << box.prompt.toStdString();
    EXPECT_TRUE(box.prompt.contains(QStringLiteral("\rNumero de Error: ")));
    EXPECT_TRUE(box.prompt.contains(QStringLiteral("\rCodigo Nativo: ")));
    EXPECT_TRUE(
        box.prompt.contains(QStringLiteral("ejemplo : ") + data.server() + QStringLiteral("\\VIDIRUR\r\n")));
    EXPECT_TRUE(box.prompt.contains(QStringLiteral("para el usuario PRUEBA existe\r\n\r\n\r\n")));
    EXPECT_TRUE(box.prompt.endsWith(QStringLiteral(" - Desea Intentarlo Nuevamente??? ")));
    // The box shows details of the connection but never the password field of the text.
    EXPECT_FALSE(box.prompt.contains(QStringLiteral("Pwd=")));
}

TEST_F(OpenServerTest, YesAsksTheLoginDialogAndOpensWithItsValues)
{
    auto boxes = testing_support::ScriptBoxes({vb::vbYes});
    data.Prepare(*gDB);
    gDB->gDBName = QStringLiteral("NO_EXISTE");
    std::vector<DatosAcceso> pedidos;
    db_test::Hooks().usuarioLogeado = [] { return QStringLiteral("ana"); };
    db_test::Hooks().passwordUsuario = [] { return QStringLiteral("clave"); };
    // The dialog hook records what it was shown and confirms it with the correct database name, so
    // the second open succeeds.
    db_test::Hooks().dialogoAcceso = [&](const DatosAcceso& entrada) {
        pedidos.push_back(entrada);
        DatosAcceso salida = entrada;
        salida.TxtDbName = QStringLiteral("PRUEBA");
        salida.Aceptar = true;
        return salida;
    };
    gDB->OpenServerADODB(false, ado::adUseClient, QString(), false, true);
    ASSERT_EQ(pedidos.size(), 1u);
    // The dialog starts from the failed values: the database name, the server, the logged-in user
    // with its password, and platform 0.
    EXPECT_EQ(pedidos[0].TxtDbName, QStringLiteral("NO_EXISTE"));
    EXPECT_EQ(pedidos[0].TxtServidor, data.server());
    EXPECT_EQ(pedidos[0].TxtUserId, QStringLiteral("ana"));
    EXPECT_EQ(pedidos[0].TxtUserPassword, QStringLiteral("clave"));
    EXPECT_EQ(pedidos[0].CboPlataformaDB, 0);
    EXPECT_TRUE(gDB->gOpenFlag);
    EXPECT_EQ(gDB->gCnn->State(), ado::adStateOpen);
    // After the reopen the object's user and password are PRUEBA, not the "ana"/"clave" the dialog
    // was shown.
    EXPECT_EQ(gDB->gUsuario, QStringLiteral("PRUEBA"));
    EXPECT_EQ(gDB->gUserPassWord, QStringLiteral("PRUEBA"));
    EXPECT_EQ(boxes->asked().size(), 1u);
}

TEST_F(OpenServerTest, SilentFailureClearsTheFlag)
{
    auto boxes = testing_support::ScriptBoxes();
    data.Prepare(*gDB);
    gDB->gDBName = QStringLiteral("NO_EXISTE");
    // With errors hidden a failed open shows no box and leaves openFlag false.
    gDB->OpenServerADODB(false, ado::adUseClient, QString(), true, false);
    EXPECT_FALSE(gDB->gOpenFlag);
    EXPECT_TRUE(boxes->asked().empty());
}

TEST_F(OpenServerTest, AnOpenConnectionIsClosedAndOpenedAgain)
{
    auto boxes = testing_support::ScriptBoxes();
    data.Prepare(*gDB);
    gDB->OpenServerADODB(false, ado::adUseClient, QString(), false, true);
    ASSERT_TRUE(gDB->gOpenFlag);
    // Opening again on an open connection closes and reopens it; the connection ends up open.
    gDB->OpenServerADODB(false, ado::adUseClient, QString(), false, true);
    EXPECT_TRUE(gDB->gOpenFlag);
    EXPECT_EQ(gDB->gCnn->State(), ado::adStateOpen);
    // What a failed statement left in the collection does not turn the reopen into a question.
    gDB->EjecutaConsultaSQL(QStringLiteral("SELECT * FROM NO_EXISTE"));
    ASSERT_GT(gDB->gCnn->Errors.Count(), 0);
    gDB->OpenServerADODB(false, ado::adUseClient, QString(), false, true);
    EXPECT_TRUE(gDB->gOpenFlag);
    EXPECT_EQ(gDB->gCnn->State(), ado::adStateOpen);
    // The same reopen also succeeds with errors hidden.
    gDB->OpenServerADODB(false, ado::adUseClient, QString(), false, false);
    EXPECT_TRUE(gDB->gOpenFlag);
    EXPECT_TRUE(boxes->asked().empty());
}

TEST_F(OpenServerTest, ConnectionTextHandedIn)
{
    auto boxes = testing_support::ScriptBoxes();
    data.Prepare(*gDB);
    const QString dado =
        QStringLiteral("PROVIDER=SQLOLEDB;Server=") + data.server() + QStringLiteral(";Database =PRUEBA;");
    // A connection text passed in is stored and opened as given.
    gDB->OpenServerADODB(false, ado::adUseClient, dado, false, true);
    EXPECT_EQ(gDB->gConnString, dado);
    EXPECT_TRUE(gDB->gOpenFlag);

    // Asking replaces it; a cancelled dialog ends before any open.
    gDB.Release();
    data.Prepare(*gDB);
    // When the dialog is asked for, the text passed in is not used. The dialog is not confirmed
    // here, so nothing is opened and the connection stays closed.
    gDB->OpenServerADODB(true, ado::adUseClient, dado, false, true);
    EXPECT_FALSE(gDB->gOpenFlag);
    EXPECT_EQ(gDB->gCnn->State(), ado::adStateClosed);
    EXPECT_TRUE(boxes->asked().empty());

    // Confirmed, the dialog's values build the text that is opened.
    gDB.Release();
    data.Prepare(*gDB);
    db_test::Hooks().dialogoAcceso = [](const DatosAcceso& entrada) {
        DatosAcceso salida = entrada;
        salida.Aceptar = true;
        return salida;
    };
    // A confirmed dialog builds the text from its own values, and "Driver={x};" is dropped.
    gDB->OpenServerADODB(true, ado::adUseClient, QStringLiteral("Driver={x};"), false, true);
    EXPECT_EQ(gDB->gConnString,
              QStringLiteral("PROVIDER=SQLOLEDB;Server=") + data.server() +
                  QStringLiteral(";Database =PRUEBA;UId=PRUEBA;Pwd=PRUEBA;Connect Timeout=5;"));
    EXPECT_TRUE(gDB->gOpenFlag);
    EXPECT_TRUE(boxes->asked().empty());
}

TEST_F(OpenServerTest, PlainErrorBoxLeavesTheFlagAsTheConnectionIs)
{
    // A text naming no provider fails before any provider error is collected.
    auto boxes = testing_support::ScriptBoxes({vb::vbOK});
    // A text with no provider fails before any provider error exists, so the plain OK-only box
    // appears and the flag stays false.
    gDB->OpenServerADODB(false, ado::adUseClient, QStringLiteral("Nada=1;"), false, true);
    ASSERT_EQ(boxes->asked().size(), 1u);
    EXPECT_EQ(boxes->asked()[0].style, vb::vbOKOnly);
    EXPECT_FALSE(gDB->gOpenFlag);
}

TEST_F(OpenServerTest, ChoosingOracleMarksTheServer)
{
    struct Case {
        const char* servidor;
        int plataforma;
        const char* servidorDespues;
        const char* proveedor;
        bool oracle;
    };
    // The Oracle platform (1) prefixes "#" to the server once. A server already starting with "#"
    // gives an Oracle text even with platform 0, though gProveedor then reads SQLOLEDB.
    for (const Case& c :
         {Case{"SRV1", 1, "#SRV1", "OraOLEDB.Oracle.1", true},
          Case{"#SRV1", 1, "#SRV1", "OraOLEDB.Oracle.1", true}, Case{"#SRV1", 0, "#SRV1", "SQLOLEDB", true},
          Case{"SRV1", 0, "SRV1", "SQLOLEDB", false}}) {
        gDB.Release();
        gDB->gServidor = QStringLiteral("x");
        db_test::Hooks().dialogoAcceso = [&](const DatosAcceso& entrada) {
            DatosAcceso salida = entrada;
            salida.TxtServidor = QString::fromUtf8(c.servidor);
            salida.TxtDbName = QStringLiteral("XE");
            salida.CboPlataformaDB = c.plataforma;
            salida.Aceptar = true;
            return salida;
        };
        // No Oracle or SQL Server here: the open fails silently; the texts are what counts.
        gDB->OpenServerADODB(true, ado::adUseClient, QString(), false, false);
        EXPECT_EQ(gDB->gServidor.toStdString(), c.servidorDespues);
        EXPECT_EQ(gDB->gProveedor.toStdString(), c.proveedor);
        EXPECT_EQ(gDB->gConnString.startsWith(QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=XE;")),
                  c.oracle)
            << gDB->gConnString.toStdString();
        EXPECT_FALSE(gDB->gOpenFlag);
    }
}

TEST(OpenLocal, OpensTheEmbeddedFile)
{
    Database data;
    // A separate DB_Dll is used here, not the global object.
    DB_Dll db;
    db.gProveedor = DB_Dll::pSQLOLEDB();
    db.gDBName = data.file();
    // OpenLocalADODB opens the file named by gDBName and never sets gOpenFlag.
    db.OpenLocalADODB();
    EXPECT_EQ(db.gCnn->State(), ado::adStateOpen);
    // The local text points Data Source at the sqlite file, with an empty user and password.
    EXPECT_TRUE(db.gConnString.startsWith(QStringLiteral("PROVIDER=SQLOLEDB;Data Source =sqlite:") +
                                          data.file() + QStringLiteral(";User Id=;Password=;")))
        << db.gConnString.toStdString();
    EXPECT_FALSE(db.gOpenFlag);  // not touched
}

}  // namespace
