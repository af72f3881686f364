// The user check against TA_USUARIOS and the access-log row, on a real SQLite database.

#include <QRegularExpression>

#include "core/validar_usuario.h"
#include "core_test_db.h"
#include "platform/runtime/app_info.h"
#include "platform/suite/info_equipo.h"
#include "platform/suite/utilidades_suite.h"

using namespace core;
using namespace db;
using namespace platform;

namespace core_test {
namespace {

class ValidarUsuarioTest : public CoreDbTest {
protected:
    QString extraSchema() const override
    {
        auto fila = [](const char* nombre, const char* sistema, const char* clave, const char* admin) {
            return QStringLiteral(
                       "INSERT INTO TA_USUARIOS (NOMBRE, SISTEMA, PassWord, Administrador) VALUES ('%1', "
                       "'%2', "
                       "'%3', %4);")
                .arg(QLatin1String(nombre), QLatin1String(sistema),
                     gUtilidades->TransformarClave(QString::fromLatin1(clave)), QLatin1String(admin));
        };
        return fila("ANA", "ZELT", "Clave1", "1") + fila("LUIS", "qv215tz", "luis", "0") +
               fila("OTRO", "OTRO", "otro", "1") + fila("VACIO", "ZELT", "v", "''") +
               fila("RARO", "ZELT", "r", "'quizas'");
    }
    void SetUp() override
    {
        CoreDbTest::SetUp();
        ResetSesionUsuarioForTests();
    }
};

TEST_F(ValidarUsuarioTest, Cases)
{
    struct Caso {
        const char* usuario;
        const char* clave;
        bool tarea;
        bool esperado;
        bool admin;  // gEsAdministrador afterwards (it starts true to show a wrong try keeps it)
    };
    const Caso casos[] = {
        {"ANA", "Clave1", false, true, true},
        {"  ANA ", "Clave1", false, true, true},  // the query takes the trimmed name
        {"ana", "Clave1", false, true, true},     // names compare as the server does
        {"ANA", "clave1", false, false, true},    // passwords compare exactly
        {"ANA", "mala", false, false, true},      // a wrong password sets no flag
        {"LUIS", "luis", false, true, false},
        {"OTRO", "otro", false, false, true},  // another system's user
        {"VACIO", "v", false, true, false},    // an empty flag reads as False
        {"NADIE", "x", false, false, true},
        {"O'BRIEN", "x", false, false, true},  // quoted, not SQL
        {"empresa", "", false, false, true},   // the database's name is no user...
        {"empresa", "", true, true, true},     // ...except on the verified unattended start
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.usuario) + "/" + c.clave);
        gEsAdministrador = true;
        gDB->gEsAdmin = true;
        gUsuarioLogeado.clear();
        bool errorLectura = true;
        EXPECT_EQ(ValidarUsuario(QString::fromLatin1(c.usuario), QString::fromLatin1(c.clave), c.tarea,
                                 &errorLectura),
                  c.esperado);
        EXPECT_FALSE(errorLectura);
        EXPECT_EQ(gEsAdministrador, c.admin);
        EXPECT_EQ(gDB->gEsAdmin, c.admin);
        if (c.esperado) {
            EXPECT_EQ(gUsuarioLogeado, QString::fromLatin1(c.usuario));  // untrimmed
        }
    }
}

TEST_F(ValidarUsuarioTest, UnreadableAdministratorFlagIsAReadError)
{
    bool errorLectura = false;
    EXPECT_FALSE(ValidarUsuario(QStringLiteral("RARO"), QStringLiteral("r"), false, &errorLectura));
    EXPECT_TRUE(errorLectura);
}

TEST_F(ValidarUsuarioTest, AccessRowTakesTheTaskNameFromTheMenu)
{
    exec(
        QStringLiteral(
            "INSERT INTO TA_MENU (Clave, Nombre, Proceso) VALUES ('T1', 'Saldos de clientes', 'C:\\\\x\\\\") +
        platform::ExeName() + QStringLiteral(".exe')"));
    exec(QStringLiteral("INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('ana', 'T1')"));
    gUsuarioLogeado = QStringLiteral("ana");
    NombreTarea();
    EXPECT_EQ(
        rows(QStringLiteral("SELECT Maquina, Usuario, Formulario, Tarea, NombreUsuario FROM Control_Acceso")),
        gInfoEquipo->NombreMaquina().trimmed().toUpper() + QStringLiteral("|ANA|") +
            platform::ExeName().toUpper() + QStringLiteral("|SALDOS DE CLIENTES|ana"));
    EXPECT_EQ(rows(QStringLiteral("SELECT id FROM Control_Acceso")).toInt(), gIdControlAcceso);

    // A second session gets its own row and id; the exit time goes to that row only.
    const qint32 primero = gIdControlAcceso;
    gUsuarioLogeado = QStringLiteral("LUIS");
    NombreTarea(QStringLiteral("OtroProceso"));
    EXPECT_GT(gIdControlAcceso, primero);
    EXPECT_EQ(rows(QStringLiteral("SELECT Tarea FROM Control_Acceso WHERE Usuario = 'LUIS'")), QString());
    RegistrarEgreso();
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso WHERE EGRESO IS NULL")),
              QStringLiteral("1"));
}

TEST_F(ValidarUsuarioTest, EmptyUserTakesTheDatabaseLogin)
{
    gDB->gUsuario = QStringLiteral("Ventas");
    gUsuarioLogeado.clear();
    NombreTarea();
    EXPECT_EQ(gUsuarioLogeado, QStringLiteral("Ventas"));
    // Login other than the database name and no menu row: no task name.
    EXPECT_EQ(rows(QStringLiteral("SELECT Usuario, Tarea FROM Control_Acceso")), QStringLiteral("VENTAS|"));
}

TEST_F(ValidarUsuarioTest, FinalizarAplicacionWritesTheExitTimeAndReleasesTheSharedObjects)
{
    gUsuarioLogeado = QStringLiteral("ANA");
    NombreTarea();
    const qint32 id = gIdControlAcceso;
    ASSERT_GT(id, 0);
    const QString archivo = file_;
    (void)gUtilidades.get();
    FinalizarAplicacion();
    EXPECT_FALSE(gDB.exists());
    EXPECT_FALSE(gUtilidades.exists());
    EXPECT_FALSE(gInfoEquipo.exists());
    // Read on a connection of the test's own: the row has its exit time.
    ado::Connection c;
    ASSERT_TRUE(c.Open(ConnectionText(archivo, QStringLiteral("EMPRESA"))));
    ado::Recordset rs;
    ASSERT_TRUE(
        rs.Open(QStringLiteral("SELECT EGRESO FROM Control_Acceso WHERE id = ") + QString::number(id), &c));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d$"))
                    .match(rs.Value(QStringLiteral("EGRESO")).toString())
                    .hasMatch());
}

}  // namespace
}  // namespace core_test
