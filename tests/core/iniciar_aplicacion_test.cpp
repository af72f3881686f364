// The start-up on real SQLite databases: the access-log row, failed log-ins, Cancel, the
// statistics time-out, the lookup-definition file and the verified unattended start.

#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "core/tarea_secreto.h"
#include "inicio_test_support.h"
#include "platform/runtime/app_info.h"

using namespace core;
using namespace db;
using namespace lookup;
using namespace platform;

namespace core_test {
namespace {

const QRegularExpression kFechaHora(QStringLiteral("^\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d$"));

// A correct user and password on the command line start without any dialog; iniciar returns false
// because the program was not ended, and JUAN is an administrator because usuarios() inserts him
// with Administrador = 1.
TEST_F(InicioTest, CommandLineStartWritesOneAccessRowAndExitTimeOnce)
{
    ASSERT_FALSE(iniciar(linea(QStringLiteral("JUAN"), QStringLiteral("Secreta1"))));
    EXPECT_EQ(dialogos_, 0);
    EXPECT_TRUE(gEsAdministrador);
    EXPECT_TRUE(gDB->gEsAdmin);

    // Formulario and Tarea are compared with the upper-cased program name.
    const QString exe = platform::ExeName().toUpper();
    // filas joins the columns with '|', so the row is split back into its seven fields below; a
    // NULL column comes back as the text "NULL".
    const QString fila =
        filas(QStringLiteral("SELECT id, Usuario, Formulario, Tarea, NombreUsuario, EGRESO, Ingreso "
                             "FROM Control_Acceso"));
    const QStringList c = fila.split(QLatin1Char('|'));
    // Guards the indexing below and prints the whole row when the column count is wrong.
    ASSERT_EQ(c.size(), 7) << fila.toStdString();
    // The row's id is the one the start-up keeps in gIdControlAcceso, and it is positive, so it is
    // a real inserted row.
    EXPECT_EQ(c[0].toInt(), gIdControlAcceso);
    EXPECT_GT(gIdControlAcceso, 0);
    EXPECT_EQ(c[1], QStringLiteral("JUAN"));
    EXPECT_EQ(c[2], exe);
    EXPECT_EQ(c[3], exe);  // no task row, and the login is named like the database
    EXPECT_EQ(c[4], QStringLiteral("JUAN"));
    EXPECT_EQ(c[5], QStringLiteral("NULL"));
    EXPECT_TRUE(kFechaHora.match(c[6]).hasMatch()) << c[6].toStdString();

    // The banner: opened without Cancel, three lines, closed at the end.
    EXPECT_EQ(cartel_->log, (QStringList{QStringLiteral("inicio:Conectando Base de Datos:0"),
                                         QStringLiteral("Iniciando Aplicacion/") + platform::ExeName() +
                                             QStringLiteral("/Espere por favor"),
                                         QStringLiteral("cerrar")}));
    // Connection settings, report text, print folder, lookup driver.
    EXPECT_EQ(gTimeOut, 45);
    // With no statistics database in the folder the time-out falls back to 45, and the
    // connection's command time-out follows gTimeOut.
    EXPECT_EQ(gDB->Cnn().CommandTimeout, 45);
    EXPECT_EQ(gDB->Cnn().IsolationLevel, ado::adXactReadUncommitted);
    // After a command-line connection the database name fills the DSN, UID and PWD; with a
    // connection already open, UID and PWD stay empty.
    EXPECT_EQ(gCadenaODBC, QStringLiteral("DSN=EMPRESA; UID=EMPRESA; PWD=EMPRESA"));
    // The print folder is the program folder with the trailing separator that AgregarBarra adds.
    EXPECT_EQ(gImpresion->pPathSistema, gUtilidades->AgregarBarra(carpeta_.path()));
    EXPECT_TRUE(gConsultas->gUsarMascarasConsultas);
    EXPECT_EQ(gConsultas->gConnString, gDB->gConnString);
    // No CONSULTAS.QVT exists in the fresh folder, so the start-up writes the lookup-definition
    // file, 13222 bytes long; an existing file is kept as it is.
    EXPECT_EQ(QFileInfo(gConsultas->gRutaMascaraConsultas).size(), 13222);

    // The first call fills the still-NULL EGRESO of the session's row with a date and time in the
    // same format as Ingreso.
    RegistrarEgreso();
    const QString egreso = filas(QStringLiteral("SELECT EGRESO FROM Control_Acceso"));
    EXPECT_TRUE(kFechaHora.match(egreso).hasMatch()) << egreso.toStdString();
    // A row that has its exit time keeps it.
    gDB->EjecutaConsultaSQL(QStringLiteral("UPDATE Control_Acceso SET EGRESO = '01/01/20 00:00'"));
    // A second call on a row whose EGRESO is already set leaves that value in place.
    RegistrarEgreso();
    EXPECT_EQ(filas(QStringLiteral("SELECT EGRESO FROM Control_Acceso")), QStringLiteral("01/01/20 00:00"));
}

// The lookups by typed text read four configuration values; the start-up hands them to the
// lookup driver once the configuration is loaded.
TEST_F(InicioTest, TheLookupDriverGetsTheConfigurationItReads)
{
    {
        // The settings are inserted on the test's own connection, which is closed when the block
        // ends, before the start-up opens the database.
        ado::Connection c;
        ASSERT_TRUE(c.Open(ConnectionText(archivo_, QStringLiteral("EMPRESA"))));
        ASSERT_TRUE(c.Execute(QStringLiteral(
            "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'MostrarStockenConsultas', "
            "'SI'), ('DATOS', 'TituloClientes', ' 1301 '), ('DATOS', 'TituloProveedores', '2101'), "
            "('DATOS', 'EXIGECLAVECONSULTALIKEARTICULOS', 'si')")));
    }
    ASSERT_FALSE(iniciar(linea(QStringLiteral("JUAN"), QStringLiteral("Secreta1"))));
    EXPECT_TRUE(gConsultas->gMostrarStockEnConsultas);
    // The stored value ' 1301 ' reaches the driver trimmed.
    EXPECT_EQ(gConsultas->gTituloClientes, QStringLiteral("1301"));
    EXPECT_EQ(gConsultas->gTituloProveedores, QStringLiteral("2101"));
    // The lower-case 'si' counts as true, just like the 'SI' of the stock flag.
    EXPECT_TRUE(gConsultas->gExigeClaveConsultaLike);
    // Drops the lookup driver the start-up created; SetUp releases it again for the next test.
    gConsultas.Release();
}

TEST_F(InicioTest, ThreeWrongPasswordsWriteThreeAuditRowsAndEndWithoutAccessRow)
{
    testing_support::WriteFile(carpeta_.file(QStringLiteral("BASES.TXT")), QByteArray());
    // Three scripted dialog tries follow the wrong command-line password "otra"; none of them
    // succeeds.
    pasos_ = {Paso(QStringLiteral("JUAN"), QStringLiteral("mala1")),
              Paso(QStringLiteral("JUAN"), QStringLiteral("secreta1")),  // differs only in capitals
              Paso(QStringLiteral("JUAN"), QStringLiteral("mala3"))};
    // Four failures in all end the program with the denied-login exit code.
    ASSERT_TRUE(iniciar(linea(QStringLiteral("JUAN"), QStringLiteral("otra"))));
    EXPECT_EQ(terminado_, platform::ExitCode(platform::ExitStatus::LoginDenied));
    EXPECT_EQ(dialogos_, 3);
    // The dialog opens with the session's values.
    EXPECT_EQ(vistos_.value(0), QStringLiteral("JUAN|otra|EMPRESA"));
    EXPECT_FALSE(gEsAdministrador);  // a wrong password sets no administrator flag

    // Five prompts are expected: the command-line failure, one per failed dialog try, and the
    // final "too many attempts" message.
    const QStringList p = prompts();
    ASSERT_EQ(p.size(), 5) << p.join(QLatin1String(" / ")).toStdString();
    EXPECT_EQ(p[0], QStringLiteral(
                        "El usuario o clave en la base de datos es incorrecto!\r\nIntentelo nuevamente"));
    // Only the first message, the command-line failure, carries the "Atencion!" title.
    EXPECT_EQ(boxes_->asked()[0].title, QStringLiteral("Atencion!"));
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(p[i], QStringLiteral("Usuario o Clave incorrecta"));
        // Boxes 1 to 3 are the per-try messages and use the information icon.
        EXPECT_EQ(boxes_->asked()[std::size_t(i)].icon(), vb::vbInformation);
    }
    EXPECT_EQ(
        p[4],
        QStringLiteral(
            "Demasiados intentos para iniciar sesión!\r\nComuniquese con el administrador de sistemas"));
    // The Cancel test shows that a wrong command-line password writes no audit row, so these three
    // rows come from the three dialog tries; the columns are joined with '|'.
    EXPECT_EQ(filas(QStringLiteral(
                  "SELECT COUNT(*), MIN(SYSTEMUSER), MIN(Tipo_accion), MIN(Usuario) FROM MV_CPTEACCIONES")),
              QStringLiteral("3|Intento de inicio de sesion fallido|A|JUAN"));
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso")), QStringLiteral("0"));
    // No access row was written, so the session id keeps its reset value 0.
    EXPECT_EQ(gIdControlAcceso, 0);
    // The banner is closed even when the start-up ends the program.
    EXPECT_EQ(cartel_->log.last(), QStringLiteral("cerrar"));
}

TEST_F(InicioTest, CancelEndsTheProgramWithoutRows)
{
    // The first dialog show is cancelled right away.
    pasos_ = {Cancela()};
    ASSERT_TRUE(iniciar(linea(QStringLiteral("JUAN"), QStringLiteral("otra"))));
    EXPECT_EQ(terminado_, platform::ExitCode(platform::ExitStatus::LoginCancelled));
    EXPECT_EQ(dialogos_, 1);
    // Neither the wrong command-line password nor the Cancel writes an audit row.
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM MV_CPTEACCIONES")), QStringLiteral("0"));
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso")), QStringLiteral("0"));
}

TEST_F(InicioTest, RightPasswordInTheDialogEndsTheTries)
{
    testing_support::WriteFile(carpeta_.file(QStringLiteral("BASES.TXT")), QByteArray());
    pasos_ = {Paso(QStringLiteral("JUAN"), QStringLiteral("mala")),
              Paso(QStringLiteral("JUAN"), QStringLiteral("Secreta1"))};
    // An empty command-line password goes straight to the dialog, where one wrong try is followed
    // by the right one.
    ASSERT_FALSE(iniciar(linea(QStringLiteral("JUAN"), QString())));
    EXPECT_EQ(dialogos_, 2);
    // Only the single wrong dialog try is audited, and the right one writes the access row.
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM MV_CPTEACCIONES")), QStringLiteral("1"));
    EXPECT_EQ(filas(QStringLiteral("SELECT Usuario FROM Control_Acceso")), QStringLiteral("JUAN"));
}

TEST_F(InicioTest, AnOpenConnectionIsKeptWithItsSessionValues)
{
    // Entered with gDB connected: the line is not parsed and nothing is connected again; the
    // session's own user is checked and logged.
    gDB->gDBName = QStringLiteral("EMPRESA");
    // With the server and name set and the connection opened beforehand, gDB is already connected
    // when the start-up runs.
    gDB->gServidor = QStringLiteral("sqlite:") + archivo_;
    gDB->OpenServerADODB(false, ado::adUseClient, ConnectionText(archivo_, QStringLiteral("EMPRESA")), false,
                         false);
    ASSERT_TRUE(gDB->gOpenFlag);
    gUsuarioLogeado = QStringLiteral("JUAN");
    gPasswordUsuario = QStringLiteral("Secreta1");
    // The command line names OTRO with the extra parameter "1", yet neither is used.
    ASSERT_FALSE(iniciar(linea(QStringLiteral("OTRO"), QStringLiteral("otra"), QStringLiteral("1"))));
    EXPECT_EQ(dialogos_, 0);
    EXPECT_EQ(gParametroAdicional, QString());
    // Without a connection step no statistics time-out is read, so gTimeOut stays 0 instead of the
    // usual fallback 45.
    EXPECT_EQ(gTimeOut, 0);  // no statistics connection either
    EXPECT_EQ(gCadenaODBC, QStringLiteral("DSN=EMPRESA; UID=; PWD="));
    EXPECT_EQ(filas(QStringLiteral("SELECT Usuario FROM Control_Acceso")), QStringLiteral("JUAN"));
}

TEST_F(InicioTest, NoConnectionEndsTheProgram)
{
    // A database that does not exist: the database object's own messages, then the end.
    boxes_->push(vb::vbNo);
    const QString l = QStringLiteral("@server=sqlite:") + carpeta_.file(QStringLiteral("NADA.db")) +
                      QStringLiteral("; @dbname=NADA; @usuario=JUAN; @Password=x; zelt@");
    // NADA.db does not exist in the folder, so no connection is made and the program ends.
    ASSERT_TRUE(iniciar(l));
    EXPECT_EQ(terminado_, platform::ExitCode(platform::ExitStatus::NoConnection));
}

TEST_F(InicioTest, ALogInThatDoesNotHappenIsNotAMissingServer)
{
    struct Caso {
        const char* nombre;
        QString linea;
        int salida;
    };
    const QString nada = QStringLiteral("@server=sqlite:") + carpeta_.file(QStringLiteral("NADA.db")) +
                         QStringLiteral("; @dbname=NADA; @usuario=JUAN; @Password=x; zelt@");
    // Each case must end without an access row; only an unreachable server is reported as
    // NoConnection.
    const Caso casos[] = {
        // No user: the connection's log-in dialog is cancelled (the unattended run cancels it
        // by itself).
        {"dialog cancelled", QStringLiteral("@server=; @dbname=; zelt@"),
         platform::ExitCode(platform::ExitStatus::LoginCancelled)},
        {"unattended, no user",
         QStringLiteral("@server=sqlite:") + archivo_ +
             QStringLiteral("; @dbname=EMPRESA; @ParametroAdicional=1; zelt@"),
         platform::ExitCode(platform::ExitStatus::LoginCancelled)},
        // A server that cannot be reached stays "no connection", even after a cancelled dialog
        // of an earlier start.
        {"no server", nada, platform::ExitCode(platform::ExitStatus::NoConnection)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // SetUp runs again for every case, so each case gets a fresh folder, fresh globals and
        // fresh hooks; the No answer is queued again afterwards.
        SetUp();
        boxes_->push(vb::vbNo);
        ASSERT_TRUE(iniciar(c.linea));
        EXPECT_EQ(terminado_, c.salida);
        EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso")), QStringLiteral("0"));
    }
}

TEST_F(InicioTest, MissingUserAsksForTheConnectionInTheDialog)
{
    testing_support::WriteFile(carpeta_.file(QStringLiteral("BASES.TXT")), QByteArray());
    // The dialog also fills the database and server boxes, because the command line leaves them
    // empty.
    PasoDialogo paso = Paso(QStringLiteral("JUAN"), QStringLiteral("Secreta1"));
    paso.base = QStringLiteral("EMPRESA");
    paso.servidor = QStringLiteral("sqlite:") + archivo_;
    pasos_ = {paso};
    ASSERT_FALSE(iniciar(QStringLiteral("@server=; @dbname=; zelt@")));
    EXPECT_EQ(dialogos_, 1);
    // The connection is made with the database the dialog supplied.
    EXPECT_EQ(gDB->gDBName, QStringLiteral("EMPRESA"));
    EXPECT_EQ(gUsuarioLogeado, QStringLiteral("JUAN"));
    EXPECT_EQ(filas(QStringLiteral("SELECT Usuario FROM Control_Acceso")), QStringLiteral("JUAN"));
}

TEST_F(InicioTest, LoginOnAnotherDatabaseReconnectsAndChecksAgain)
{
    testing_support::WriteFile(carpeta_.file(QStringLiteral("BASES.TXT")), QByteArray());
    const QString otra = carpeta_.file(QStringLiteral("OTRA.db"));
    QString error;
    // OTRA gets the same users, so Secreta1 is valid there too.
    ASSERT_TRUE(BuildDatabase(otra, demo::SchemaFolder(), usuarios(), &error)) << error.toStdString();
    PasoDialogo paso = Paso(QStringLiteral("JUAN"), QStringLiteral("Secreta1"));
    paso.base = QStringLiteral("OTRA");
    paso.servidor = QStringLiteral("sqlite:") + otra;
    pasos_ = {paso};
    // The wrong command-line password brings up the dialog, which then switches the login to OTRA.
    ASSERT_FALSE(iniciar(linea(QStringLiteral("JUAN"), QStringLiteral("mala"))));
    EXPECT_EQ(dialogos_, 1);
    EXPECT_EQ(gDB->gDBName, QStringLiteral("OTRA"));
    // The ODBC text follows the database that was reconnected to.
    EXPECT_EQ(gCadenaODBC, QStringLiteral("DSN=OTRA; UID=OTRA; PWD=OTRA"));
    // The first database gets no access row; the row is written in OTRA only.
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso")), QStringLiteral("0"));
    EXPECT_EQ(filas(QStringLiteral("SELECT Usuario FROM Control_Acceso"), otra), QStringLiteral("JUAN"));
}

// One row of the statistics time-out table: whether the statistics database exists, the extra SQL
// it is built with, the expected time-out, and the stored row as GRUPO|VALOR.
struct CasoTimeOut {
    const char* nombre;
    bool conEstadisticas;
    const char* sql;
    int esperado;
    const char* filaDespues;  // the "TimeOut" row of the statistics database after the start
};

class TimeOutTest : public InicioTest, public ::testing::WithParamInterface<CasoTimeOut> {};

TEST_P(TimeOutTest, StatisticsTimeOut)
{
    const CasoTimeOut caso = GetParam();
    // The statistics database is created only when the case asks for it; sql holds the extra rows
    // for TA_CONFIGURACION.
    if (caso.conEstadisticas) crearEstadisticas(QString::fromLatin1(caso.sql));
    ASSERT_FALSE(iniciar(linea(QStringLiteral("JUAN"), QStringLiteral("Secreta1"))));
    EXPECT_EQ(gTimeOut, caso.esperado);
    EXPECT_EQ(gDB->Cnn().CommandTimeout, caso.esperado);
    if (caso.conEstadisticas) {
        // Reads the TimeOut row straight from the statistics database file after the start.
        EXPECT_EQ(filas(QStringLiteral("SELECT GRUPO, VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'TimeOut'"),
                        carpeta_.file(QStringLiteral("JGP_CPTCHQFTSMH.db"))),
                  QString::fromLatin1(caso.filaDespues));
    } else {
        // When the statistics database is absent, the start-up does not create its file.
        EXPECT_FALSE(QFileInfo::exists(carpeta_.file(QStringLiteral("JGP_CPTCHQFTSMH.db"))));
    }
}

// A missing key is stored as 'BaseDeDatos'/'0', and a stored 0 still gives the 45 fallback; only a
// nonzero value such as 120 replaces it.
INSTANTIATE_TEST_SUITE_P(
    Casos, TimeOutTest,
    ::testing::Values(
        CasoTimeOut{"SinBase", false, "", 45, ""}, CasoTimeOut{"SinClave", true, "", 45, "BaseDeDatos|0"},
        CasoTimeOut{"Cero", true,
                    "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('BaseDeDatos','TimeOut','0')",
                    45, "BaseDeDatos|0"},
        // A "0" already stored waits for the administrator: the start does not write it again
        // (the row keeps its group), which spares the start a write transaction.
        CasoTimeOut{"CeroYaGuardado", true,
                    "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('OTRO','TimeOut','0')", 45,
                    "OTRO|0"},
        CasoTimeOut{
            "Ciento", true,
            "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('BaseDeDatos','TimeOut','120')", 120,
            "BaseDeDatos|120"}),
    [](const auto& p) { return std::string(p.param.nombre); });

TEST_F(InicioTest, StatisticsDatabaseNameComesFromTheSettings)
{
    // The override makes the start-up use ESTAD.db, which holds a time-out of 60, instead of the
    // default statistics name.
    platform::SetSettingOverride(QStringLiteral("Estadisticas/Base"), QStringLiteral("ESTAD"));
    QString error;
    ASSERT_TRUE(BuildDatabase(carpeta_.file(QStringLiteral("ESTAD.db")), demo::StatisticsSchemaFolder(),
                              QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES "
                                             "('BaseDeDatos','TimeOut','60')"),
                              &error));
    ASSERT_FALSE(iniciar(linea(QStringLiteral("JUAN"), QStringLiteral("Secreta1"))));
    EXPECT_EQ(gTimeOut, 60);
    EXPECT_EQ(BaseEstadisticas(), QStringLiteral("ESTAD"));
    // The setting renames only the database; the statistics user keeps its own name.
    EXPECT_EQ(UsuarioEstadisticas(), QStringLiteral("JGP_CPTCHQFTSMH"));
}

TEST_F(InicioTest, ExistingLookupDefinitionFileIsLeftUntouched)
{
    // A zero-length definition file already exists before the start-up runs.
    testing_support::WriteFile(carpeta_.file(QStringLiteral("CONSULTAS.QVT")), QByteArray());
    ASSERT_FALSE(iniciar(linea(QStringLiteral("JUAN"), QStringLiteral("Secreta1"))));
    EXPECT_EQ(QFileInfo(gConsultas->gRutaMascaraConsultas).fileName(), QStringLiteral("CONSULTAS.QVT"));
    // Its size stays 0, so the start-up neither rewrote nor replaced it.
    EXPECT_EQ(QFileInfo(gConsultas->gRutaMascaraConsultas).size(), 0);
}

TEST_F(InicioTest, UnwritableLookupDefinitionFileEndsTheProgram)
{
    // The file's name leads into a folder that does not exist: it cannot be created.
    ASSERT_TRUE(QFile::link(carpeta_.file(QStringLiteral("no/such/folder/x.qvt")),
                            carpeta_.file(QStringLiteral("consultas.qvt"))));
    ASSERT_TRUE(iniciar(linea(QStringLiteral("JUAN"), QStringLiteral("Secreta1"))));
    // The failed write ends the program with the start-up error code, before any access row is
    // written, and the banner is still closed.
    EXPECT_EQ(terminado_, platform::ExitCode(platform::ExitStatus::StartupError));
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso")), QStringLiteral("0"));
    EXPECT_EQ(cartel_->log.last(), QStringLiteral("cerrar"));
}

// ---- the unattended start ----

class TareaTest : public InicioTest {
public:
    // TearDown clears the setting overrides, so every SetUp sets the secret-file path again,
    // inside a priv subfolder of the fresh program folder.
    void SetUp() override
    {
        InicioTest::SetUp();
        secreto_ = carpeta_.file(QStringLiteral("priv/tarea.secret"));
        platform::SetSettingOverride(QStringLiteral("Tarea/ArchivoSecreto"), secreto_);
    }
    // Registers the task's secret as the task registration does, on a connection of its own.
    void registrarTarea()
    {
        // Opens gDB only for CrearSecretoTarea and releases it afterwards; with gDB still
        // connected, the start-up would skip the command line.
        gDB->gDBName = QStringLiteral("EMPRESA");
        gDB->OpenServerADODB(false, ado::adUseClient, ConnectionText(archivo_, QStringLiteral("EMPRESA")),
                             false, false);
        ASSERT_TRUE(gDB->gOpenFlag);
        ASSERT_TRUE(CrearSecretoTarea());
        gDB.Release();
    }
    QString secreto_;
};

TEST_F(TareaTest, DatabaseNameUserNeedsTheVerifiedUnattendedStart)
{
    registrarTarea();
    // The secret file is created with owner-only read and write permissions, 0600.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(secreto_).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // The task's own line: accepted without a password and without a dialog.
    ASSERT_FALSE(iniciar(linea(QStringLiteral("EMPRESA"), QStringLiteral("EMPRESA"), QStringLiteral("1"))));
    EXPECT_EQ(dialogos_, 0);
    EXPECT_EQ(filas(QStringLiteral("SELECT Usuario FROM Control_Acceso")), QStringLiteral("EMPRESA"));
}

TEST_F(TareaTest, DatabaseNameUserIsAnOrdinaryWrongLoginElsewhere)
{
    struct Caso {
        const char* nombre;
        std::function<void(TareaTest&)> preparar;
        const char* parametro;
    };
    // Each case breaks one condition of the verified start: no unattended flag, no secret, a
    // secret readable by others, or a secret whose content differs from the registered one.
    const std::vector<Caso> casos = {
        {"not unattended", [](TareaTest& t) { t.registrarTarea(); }, ""},
        {"no secret", [](TareaTest&) {}, "1"},
        {"secret readable by others",
         [](TareaTest& t) {
             t.registrarTarea();
             ::chmod(QFile::encodeName(t.secreto_).constData(), 0644);
         },
         "1"},
        {"secret changed",
         [](TareaTest& t) {
             t.registrarTarea();
             QFile f(t.secreto_);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             // Replaces the registered secret's content with different text.
             f.write("0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef\n");
         },
         "1"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // TearDown, then SetUp, clears the hooks and overrides of the last case and sets the
        // secret path again.
        TearDown();
        SetUp();
        caso.preparar(*this);
        // The dialog that each failed check leads to is cancelled, so every case ends with the
        // cancelled-login code.
        pasos_ = {Cancela()};
        ASSERT_TRUE(iniciar(linea(QStringLiteral("EMPRESA"), QStringLiteral("EMPRESA"),
                                  QString::fromLatin1(caso.parametro))));
        EXPECT_EQ(terminado_, platform::ExitCode(platform::ExitStatus::LoginCancelled));
        // The "stored password" request stays a wrong password in the dialog.
        EXPECT_EQ(vistos_.value(0), QStringLiteral("EMPRESA|* *|EMPRESA"));
    }
}

TEST_F(TareaTest, StoredPasswordIsReadBackOnlyOnTheVerifiedStart)
{
    // "@Password=" equal to the database name asks for the user's stored password.
    registrarTarea();
    // The password "empresa" matches the database name without regard to capitals, so on the
    // verified start JUAN's stored password is used.
    ASSERT_FALSE(iniciar(linea(QStringLiteral("JUAN"), QStringLiteral("empresa"), QStringLiteral("1"))));
    EXPECT_EQ(dialogos_, 0);
    EXPECT_EQ(filas(QStringLiteral("SELECT Usuario FROM Control_Acceso")), QStringLiteral("JUAN"));

    TearDown();
    SetUp();
    registrarTarea();
    pasos_ = {Cancela()};
    // Without the unattended parameter the same request goes to the dialog, which is cancelled
    // there.
    ASSERT_TRUE(iniciar(linea(QStringLiteral("JUAN"), QStringLiteral("EMPRESA"), QString())));
    EXPECT_EQ(vistos_.value(0), QStringLiteral("JUAN|* *|EMPRESA"));
}

}  // namespace
}  // namespace core_test
