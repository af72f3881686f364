// Two database objects at once, as the start-up keeps them: the shared object on the session's
// database and the statistics object on a database of its own. Each object's statements, lookups
// and checks answer for its own connection: the one failing while the other succeeds must show
// exactly where it happened.

#include <functional>

#include <gtest/gtest.h>

#include "db_test_support.h"
#include "support/test_support.h"

using namespace db;

namespace {

// Statistics schema with one configuration row, ULTIMO = 'a', so that kActualiza's change to 'b'
// shows through Valor(). It has no TA_USUARIOS table, so the administrator check finds no users'
// table in this database and gEsAdmin stays false.
constexpr const char* kEstadisticas = R"SQL(
CREATE TABLE TA_CONFIGURACION (CLAVE varchar(50) NOT NULL PRIMARY KEY, VALOR varchar(50) NULL);
INSERT INTO TA_CONFIGURACION VALUES ('ULTIMO', 'a');
)SQL";
// The same schema plus an empty TA_USUARIOS table. ESTADU.db is built from it, and opening the
// statistics object on it is expected to set gEsAdmin to true.
constexpr const char* kEstadisticasConUsuarios = R"SQL(
CREATE TABLE TA_CONFIGURACION (CLAVE varchar(50) NOT NULL PRIMARY KEY, VALOR varchar(50) NULL);
INSERT INTO TA_CONFIGURACION VALUES ('ULTIMO', 'a');
CREATE TABLE TA_USUARIOS (NOMBRE varchar(50) NOT NULL, Administrador int NULL);
)SQL";

// Fixture that holds both objects: the process-wide gDB and a local DB_Dll named estad, each
// pointed at its own file inside data's folder. It is not copyable because its destructor releases
// gDB, and a copy would release it a second time.
class DosObjetos {
public:
    DosObjetos()
    {
        // Each case starts from a fresh shared object, not one left open by an earlier test. The
        // destructor releases it again so the next test does not inherit this one's connection.
        gDB.Release();
        // Both statistics files are created up front so that AbrirEstadisticas can open either one
        // by its base name alone.
        data.Create(QStringLiteral("ESTAD.db"), kEstadisticas);
        data.Create(QStringLiteral("ESTADU.db"), kEstadisticasConUsuarios);
    }
    ~DosObjetos() { gDB.Release(); }
    DosObjetos(const DosObjetos&) = delete;
    DosObjetos& operator=(const DosObjetos&) = delete;

    void AbrirPrincipal()
    {
        // Prepare sets gDB up for the fixture database, so it has to come before the open that
        // follows.
        data.Prepare(*gDB);
        gDB->OpenServerADODB(false, ado::adUseClient, QString(), false, false);
        // ASSERT_TRUE in a void helper only returns from the helper, so the calling test keeps
        // running after a failed open.
        ASSERT_TRUE(gDB->gOpenFlag);
    }
    // The start-up's statistics connection: no asking, administrator check on, errors not shown.
    void AbrirEstadisticas(const QString& base = QStringLiteral("ESTAD"))
    {
        // The server text is built from the base name. For example, "ESTAD" gives "sqlite:" +
        // folder + "/ESTAD.db". The database name, user and password are all set to that same base
        // name.
        estad.gServidor =
            QStringLiteral("sqlite:") + data.folder() + QLatin1Char('/') + base + QStringLiteral(".db");
        estad.gDBName = base;
        estad.gUsuario = base;
        estad.gUserPassWord = base;
        // Differs from the shared object's open only in the fourth argument, which is true here.
        estad.OpenServerADODB(false, ado::adUseClient, QString(), true, false);
        ASSERT_TRUE(estad.gOpenFlag);
    }
    // Closing the Qt database underneath the object drops its link without the object being told.
    // The object's next call has to find the loss by itself.
    static void CortarEnlace(DB_Dll& db) { db.Cnn().database().close(); }
    // What a failed transaction batch of the shared object leaves in its collection.
    static void EnlacePerdidoEnPrincipal()
    {
        // A lost-link error placed only in gDB's collection. The cases that use it check that
        // estad neither reconnects nor reports that code for a loss that is not its own.
        ado::Error perdida;
        perdida.Number = ado::kErrUnspecified;
        perdida.NativeError = ado::kNativeLostLink;
        perdida.Description = QStringLiteral("General network error.");
        gDB->Cnn().Errors.Add(perdida);
    }
    // The connection as Qt names it: a reconnect makes a new one.
    static QString Enlace(DB_Dll& db) { return db.Cnn().database().connectionName(); }
    // Reads VALOR of row ULTIMO through estad's own lookup, with the same trailing arguments that
    // the reconnection tests use for a lookup that shows no box.
    QString Valor()
    {
        return estad
            .DatosTabla(QStringLiteral("TA_CONFIGURACION"), QStringLiteral("ULTIMO"), QStringLiteral("VALOR"),
                        QStringLiteral("CLAVE"), 8, QString(), true, true)
            .toString();
    }

    db_test::Database data;
    // Declared after data, so estad is destroyed first and its connection goes before data does.
    DB_Dll estad;
};

// One parameterised case. nombre becomes the test name. preparar runs after both objects are open.
// comprobar gets the scripted answerer. respuestas holds the answers scripted for the boxes that
// comprobar is expected to raise.
struct Caso {
    const char* nombre;
    std::function<void(DosObjetos&)> preparar;  // both objects are open when it starts
    std::function<void(DosObjetos&, platform::ScriptedAnswerer&)> comprobar;
    std::initializer_list<int> respuestas;
};

// Changes exactly one row from 'a' to 'b', so an affected count of 1 and Valor() returning "b"
// together show that the statement ran.
const QString kActualiza = QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = 'b' WHERE CLAVE = 'ULTIMO'");

const Caso kCasos[] = {
    {"StatisticsStatementLosesItsLinkWhileTheSessionIsFine",
     [](DosObjetos&) {},
     [](DosObjetos& t, platform::ScriptedAnswerer& boxes) {
         // Only estad's link is cut; gDB stays connected.
         DosObjetos::CortarEnlace(t.estad);
         qint64 afectadas = 0;
         // Starts from 0 so that a count of 1 proves the repeated run reported its rows.
         t.estad.EjecutaConsultaSQL(kActualiza, &afectadas);
         EXPECT_EQ(t.estad.Cnn().Errors.Count(), 0);  // reconnected and repeated
         EXPECT_EQ(afectadas, 1);
         EXPECT_EQ(t.Valor(), QStringLiteral("b"));
         EXPECT_TRUE(boxes.asked().empty());
     },
     {}},
    {"StatisticsStatementFailsOnItsOwnWhileTheSessionHoldsALostLink",
     [](DosObjetos&) { DosObjetos::EnlacePerdidoEnPrincipal(); },
     [](DosObjetos& t, platform::ScriptedAnswerer& boxes) {
         // Records the connection name so the test can check afterwards that estad did not
         // reconnect.
         const QString antes = DosObjetos::Enlace(t.estad);
         // Fails for an ordinary reason (the table does not exist), not a lost link, while gDB's
         // collection holds a lost-link error.
         t.estad.EjecutaConsultaSQL(QStringLiteral("UPDATE NO_EXISTE SET A = 1"));
         ASSERT_EQ(t.estad.Cnn().Errors.Count(), 1);
         // The lost-link code sits only in gDB's collection, so estad's single error has to be its
         // own.
         EXPECT_NE(t.estad.Cnn().Errors[0].NativeError, ado::kNativeLostLink);
         EXPECT_EQ(DosObjetos::Enlace(t.estad), antes);  // no reconnect for another object's loss
         EXPECT_TRUE(boxes.asked().empty());
     },
     {}},
    {"SessionStatementFailsWhileTheStatisticsObjectIsFine",
     [](DosObjetos&) {},
     [](DosObjetos& t, platform::ScriptedAnswerer& boxes) {
         // The shared object fails first. estad's next statement must still leave an empty
         // collection and apply its change.
         gDB->EjecutaConsultaSQL(QStringLiteral("UPDATE NO_EXISTE SET A = 1"));
         EXPECT_EQ(gDB->Cnn().Errors.Count(), 1);
         t.estad.EjecutaConsultaSQL(kActualiza);
         EXPECT_EQ(t.estad.Cnn().Errors.Count(), 0);
         EXPECT_EQ(t.Valor(), QStringLiteral("b"));
         EXPECT_TRUE(boxes.asked().empty());
     },
     {}},
    {"StatisticsLookupLosesItsLinkWhileTheSessionIsFine",
     [](DosObjetos&) {},
     [](DosObjetos& t, platform::ScriptedAnswerer& boxes) {
         DosObjetos::CortarEnlace(t.estad);
         // Still finds the row after the cut, so the lookup reconnected and repeated itself
         // without asking.
         EXPECT_TRUE(t.estad.ExisteEnTabla(QStringLiteral("TA_CONFIGURACION"), QStringLiteral("ULTIMO"),
                                           QStringLiteral("CLAVE")));
         EXPECT_TRUE(boxes.asked().empty());
     },
     {}},
    {"StatisticsLookupFailsOnItsOwnWhileTheSessionHoldsALostLink",
     [](DosObjetos&) { DosObjetos::EnlacePerdidoEnPrincipal(); },
     [](DosObjetos& t, platform::ScriptedAnswerer& boxes) {
         const QString antes = DosObjetos::Enlace(t.estad);
         // The missing table makes the lookup fail and raise the operator box once; vbAbort
         // answers it. The unchanged name shows that gDB's lost link did not cause a reconnect
         // here.
         EXPECT_FALSE(t.estad.ExisteEnTabla(QStringLiteral("NO_EXISTE"), QStringLiteral("1")));
         ASSERT_EQ(boxes.asked().size(), 1u);
         EXPECT_EQ(boxes.asked()[0].title, QStringLiteral("Aviso al Operador"));
         EXPECT_EQ(DosObjetos::Enlace(t.estad), antes);
     },
     {vb::vbAbort}},
    {"ColumnCheckAsksTheStatisticsDatabaseWhenTheSessionIsOracle",
     [](DosObjetos&) { gDB->gProveedor = QStringLiteral("OraOLEDB.Oracle.1"); },
     [](DosObjetos& t, platform::ScriptedAnswerer& boxes) {
         EXPECT_TRUE(t.estad.ExisteCampoDB(QStringLiteral("TA_CONFIGURACION"), QStringLiteral("VALOR")));
         EXPECT_FALSE(t.estad.ExisteCampoDB(QStringLiteral("TA_CONFIGURACION"), QStringLiteral("NO_EXISTE")));
         EXPECT_TRUE(boxes.asked().empty());
     },
     {}},
    {"ColumnCheckOfAnOracleStatisticsObjectWhileTheSessionIsEmbedded",
     [](DosObjetos& t) { t.estad.gProveedor = QStringLiteral("OraOLEDB.Oracle.1"); },
     [](DosObjetos& t, platform::ScriptedAnswerer&) {
         // With that provider estad answers true even for a missing column, while gDB on the
         // embedded file answers false for one.
         EXPECT_TRUE(t.estad.ExisteCampoDB(QStringLiteral("TA_CONFIGURACION"), QStringLiteral("NO_EXISTE")));
         EXPECT_FALSE(gDB->ExisteCampoDB(QStringLiteral("MA_CUENTAS"), QStringLiteral("NO_EXISTE")));
     },
     {}},
};

class DosObjetosCasos : public ::testing::TestWithParam<Caso> {};

// Order matters: the shared object opens, then the statistics object, then the case's preparation,
// and only after that are the answers scripted.
TEST_P(DosObjetosCasos, EachObjectAnswersForItsOwnConnection)
{
    const Caso& c = GetParam();
    DosObjetos t;
    t.AbrirPrincipal();
    t.AbrirEstadisticas();
    c.preparar(t);
    auto boxes = testing_support::ScriptBoxes(c.respuestas);
    c.comprobar(t, *boxes);
}

// Each case's nombre becomes its test name, so it must be a valid gtest name.
INSTANTIATE_TEST_SUITE_P(Casos, DosObjetosCasos, ::testing::ValuesIn(kCasos),
                         [](const auto& p) { return std::string(p.param.nombre); });

// The administrator check of an open asks the database the object opened.
TEST(DosObjetosApertura, AdministratorCheckAsksTheObjectsOwnDatabase)
{
    {
        // The session's object never opened: the statistics object still finds its users' table.
        auto boxes = testing_support::ScriptBoxes();
        // gDB is released by the constructor and never opened, so the administrator check can only
        // reach estad's own database.
        DosObjetos t;
        t.AbrirEstadisticas(QStringLiteral("ESTADU"));
        EXPECT_TRUE(t.estad.gEsAdmin);
        EXPECT_TRUE(boxes->asked().empty());
    }
    {
        // The session's database has the table; the statistics database has none.
        auto boxes = testing_support::ScriptBoxes();
        DosObjetos t;
        t.AbrirPrincipal();
        // The fixture database behind gDB has TA_USUARIOS and ESTAD.db does not, so a false
        // gEsAdmin shows that the check used estad's connection.
        t.AbrirEstadisticas(QStringLiteral("ESTAD"));
        EXPECT_FALSE(t.estad.gEsAdmin);
        EXPECT_TRUE(boxes->asked().empty());
    }
}

}  // namespace
