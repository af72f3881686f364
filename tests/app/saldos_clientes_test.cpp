// The program as the suite and the scheduled task start it: the built executable on a demo
// database, unattended, so that no dialog waits for a user. A session that starts writes its
// access-log row and closes it at the end with exit status 0; a start-up that fails ends with a
// non-zero status and no row.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "core/iniciar_aplicacion.h"
#include "core/tarea_secreto.h"
#include "demo_data.h"
#include "demo_schema.h"
#include "platform/runtime/terminator.h"
#include "support/demo_db_test.h"
#include "support/programa_desatendido.h"

using namespace core;

namespace {

using testing_support::Ejecucion;

class ProgramaTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // One small demo company for the whole suite; each test works on a copy.
        plantilla_ = new testing_support::DemoTemplate(testing_support::SmallDemoOptions(20, 200));
    }
    static void TearDownTestSuite()
    {
        delete plantilla_;
        plantilla_ = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(plantilla_->ok) << plantilla_->error.toStdString();
        testing_support::PrepararCarpeta(plantilla_->dir, dir_, QStringLiteral(SALDOS_CLIENTES_EXE));
        if (HasFatalFailure()) return;
        accesosPrevios_ = consulta(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso")).toInt();
        // The unattended run sends the balance letters: these sessions have no customer to write
        // to (the letter run itself is tested with a mail server in the balances tests).
        ejecutarSql(QStringLiteral("UPDATE MA_CUENTASADIC SET mail = ''"));
        ejecutarSql(QStringLiteral("UPDATE MA_CONTACTOS SET email = '', mailPGCB = 0"));
    }

    QString carpetaPrograma() const { return testing_support::CarpetaPrograma(dir_); }
    QString base() const { return dir_.filePath(QStringLiteral("DEMO.db")); }
    QString archivoSecreto() const { return dir_.filePath(QStringLiteral("privado/tarea.secret")); }

    // The suite's command line, one item an argument, unattended.
    QStringList linea(const QString& usuario, const QString& password) const
    {
        return {QStringLiteral("@Server=sqlite:") + base() + QStringLiteral(";"),
                QStringLiteral("@DbName=DEMO;"),
                QStringLiteral("@Usuario=") + usuario + QStringLiteral(";"),
                QStringLiteral("@Password=") + password + QStringLiteral(";"),
                QStringLiteral("@ParametroAdicional=1;"),
                QStringLiteral("zelt@")};
    }

    Ejecucion ejecutar(const QStringList& argumentos) const
    {
        QProcessEnvironment entorno = testing_support::EntornoDesatendido(dir_);
        entorno.insert(QStringLiteral("SALDOS_TAREA_ARCHIVOSECRETO"), archivoSecreto());
        return testing_support::EjecutarPrograma(QStringLiteral(SALDOS_CLIENTES_EXE), argumentos, dir_,
                                                 entorno, 60000);
    }

    // The first column of the first row of a query on the copy of the demo database.
    QVariant consulta(const QString& sql) const
    {
        QVariant valor;
        {
            QString error;
            QSqlDatabase db = demo::OpenSqliteFile(base(), QStringLiteral("app_test"), &error);
            QSqlQuery q(db);
            if (q.exec(sql) && q.next())
                valor = q.value(0);
            else
                ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString()
                              << error.toStdString();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("app_test"));
        return valor;
    }
    void ejecutarSql(const QString& sql) const
    {
        testing_support::EjecutarSqlEnArchivo(base(), QStringLiteral("app_test"), sql);
    }
    int accesosNuevos() const
    {
        return consulta(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso")).toInt() - accesosPrevios_;
    }

    // The task registration's secret: a private file and its hash in the configuration.
    void registrarTarea(QFile::Permissions permisos)
    {
        const QString secreto =
            QStringLiteral("5f1c0e9a7b3d42c6a8e1f0b2c4d6e8fa5f1c0e9a7b3d42c6a8e1f0b2c4d6e8fa");
        QDir().mkpath(QFileInfo(archivoSecreto()).absolutePath());
        QFile f(archivoSecreto());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(secreto.toLatin1() + '\n');
        f.close();
        ASSERT_TRUE(f.setPermissions(permisos));
        ejecutarSql(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'TAREA_SECRETO_HASH'"));
        ejecutarSql(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', "
                                   "'TAREA_SECRETO_HASH', '") +
                    HashSecretoTarea(secreto) + QStringLiteral("')"));
    }

    static inline testing_support::DemoTemplate* plantilla_ = nullptr;
    QTemporaryDir dir_;
    int accesosPrevios_ = 0;
};

TEST_F(ProgramaTest, SessionWritesItsAccessRowClosesItAndExitsZero)
{
    const Ejecucion e = ejecutar(linea(QStringLiteral("ADMIN"), QStringLiteral("admin")));
    ASSERT_TRUE(e.terminada);
    EXPECT_EQ(e.salida, 0) << e.errores.toStdString();
    ASSERT_EQ(accesosNuevos(), 1);
    const QString fila =
        QStringLiteral(" FROM Control_Acceso WHERE id = (SELECT MAX(id) FROM Control_Acceso)");
    EXPECT_EQ(consulta(QStringLiteral("SELECT Usuario") + fila).toString(), QStringLiteral("ADMIN"));
    EXPECT_EQ(consulta(QStringLiteral("SELECT Formulario") + fila).toString(),
              QStringLiteral("SALDOS_CLIENTES"));
    const QString ingreso = consulta(QStringLiteral("SELECT Ingreso") + fila).toString();
    const QString egreso = consulta(QStringLiteral("SELECT EGRESO") + fila).toString();
    // "dd/mm/yy hh:mm": minutes, no seconds.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d$")).match(egreso).hasMatch())
        << egreso.toStdString();
    EXPECT_EQ(ingreso.size(), egreso.size());
    // The start-up wrote the default lookup definitions into the program folder.
    EXPECT_EQ(QFileInfo(QDir(carpetaPrograma()).filePath(QStringLiteral("consultas.qvt"))).size(), 13222);
}

TEST_F(ProgramaTest, FailedStartUpExitsNonZeroWithoutAnAccessRow)
{
    const QString malaClave = QStringLiteral("El usuario o clave en la base de datos es incorrecto!");
    const struct {
        const char* caso;
        const char* usuario;
        const char* password;
        const char* base;
        int salida;
        QString mensaje;  // what the error output must hold
    } casos[] = {
        // The log-in dialog cannot wait for a user: it counts as cancelled.
        {"wrong password", "ADMIN", "mala", "DEMO", platform::ExitCode(platform::ExitStatus::LoginCancelled),
         malaClave},
        {"password in other capitals", "ADMIN", "ADMIN", "DEMO",
         platform::ExitCode(platform::ExitStatus::LoginCancelled), malaClave},
        {"unknown user", "NADIE", "admin", "DEMO", platform::ExitCode(platform::ExitStatus::LoginCancelled),
         malaClave},
        // The database's name as user, without the task's secret: an ordinary wrong log-in.
        {"database name without the task's secret", "DEMO", "", "DEMO",
         platform::ExitCode(platform::ExitStatus::LoginCancelled), malaClave},
        {"no such database", "ADMIN", "admin", "NOEXISTE",
         platform::ExitCode(platform::ExitStatus::NoConnection),
         QStringLiteral("No se pudo conectar a la base de datos NOEXISTE")},
        // A file that is no database: the open fails at once, and no reconnect takes it for a
        // database (which once kept the run going for ever).
        {"file that is no database", "ADMIN", "admin", "NOBASE",
         platform::ExitCode(platform::ExitStatus::NoConnection),
         QStringLiteral("No se pudo conectar a la base de datos NOBASE")},
        // No user to log in with: the log-in dialog cannot be shown, which is a log-in that did
        // not happen, not a server that cannot be reached.
        {"no user on the command line", "", "", "DEMO",
         platform::ExitCode(platform::ExitStatus::LoginCancelled),
         QStringLiteral("Inicio de sesion cancelado")},
    };
    QFile noBase(dir_.filePath(QStringLiteral("NOBASE.db")));
    ASSERT_TRUE(noBase.open(QIODevice::WriteOnly));
    noBase.write("esto no es una base de datos\r\n");
    noBase.close();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QStringList argumentos = linea(QString::fromLatin1(c.usuario), QString::fromLatin1(c.password));
        argumentos[1] = QStringLiteral("@DbName=") + QString::fromLatin1(c.base) + QStringLiteral(";");
        const Ejecucion e = ejecutar(argumentos);
        ASSERT_TRUE(e.terminada);
        EXPECT_EQ(e.salida, c.salida) << e.errores.toStdString();
        EXPECT_TRUE(e.errores.contains(c.mensaje)) << e.errores.toStdString();
        EXPECT_EQ(accesosNuevos(), 0);
    }
}

TEST_F(ProgramaTest, ScheduledTaskLogsInWithItsSecretOnly)
{
    // The task's line: the database's name as user and no password.
    registrarTarea(QFile::ReadOwner | QFile::WriteOwner);
    Ejecucion e = ejecutar(linea(QStringLiteral("DEMO"), QString()));
    ASSERT_TRUE(e.terminada);
    EXPECT_EQ(e.salida, 0) << e.errores.toStdString();
    ASSERT_EQ(accesosNuevos(), 1);
    EXPECT_EQ(
        consulta(QStringLiteral("SELECT NombreUsuario FROM Control_Acceso WHERE id = (SELECT MAX(id) FROM "
                                "Control_Acceso)"))
            .toString(),
        QStringLiteral("DEMO"));

    // A secret file that others may read proves nothing.
    registrarTarea(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::ReadGroup);
    e = ejecutar(linea(QStringLiteral("DEMO"), QString()));
    ASSERT_TRUE(e.terminada);
    EXPECT_EQ(e.salida, platform::ExitCode(platform::ExitStatus::LoginCancelled));
    EXPECT_EQ(accesosNuevos(), 1);
}

// The error log of a run: the program folder's, or the fallback folder's when the program folder
// refused it.
QString LeerLog(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

TEST_F(ProgramaTest, PlantedLinksInTheProgramFolderAreNotFollowed)
{
    // Files outside the program folder that a link planted in it points at.
    const QString ajeno = dir_.filePath(QStringLiteral("ajeno.txt"));
    const QString noCreado = dir_.filePath(QStringLiteral("no_creado.qvt"));
    {
        QFile f(ajeno);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("intacto\n");
    }
    ASSERT_TRUE(QFile::link(ajeno, QDir(carpetaPrograma()).filePath(QStringLiteral("KQERR.LOG"))));
    ASSERT_TRUE(QFile::link(noCreado, QDir(carpetaPrograma()).filePath(QStringLiteral("consultas.qvt"))));

    const Ejecucion e = ejecutar(linea(QStringLiteral("ADMIN"), QStringLiteral("admin")));
    ASSERT_TRUE(e.terminada);
    // The lookup definitions cannot be written: a start-up error, said on the error output and
    // in the fallback error log, with nothing written through either link.
    EXPECT_EQ(e.salida, platform::ExitCode(platform::ExitStatus::StartupError)) << e.errores.toStdString();
    EXPECT_TRUE(e.errores.contains(QStringLiteral("consultas.qvt"))) << e.errores.toStdString();
    EXPECT_EQ(LeerLog(ajeno), QStringLiteral("intacto\n"));
    EXPECT_FALSE(QFileInfo::exists(noCreado));
    const QString respaldo = LeerLog(dir_.filePath(QStringLiteral("datos/saldos_clientes/KQERR.LOG")));
    EXPECT_TRUE(respaldo.contains(QStringLiteral("IniciarAplicacion"))) << respaldo.toStdString();
    EXPECT_TRUE(respaldo.contains(QStringLiteral("consultas.qvt"))) << respaldo.toStdString();
    EXPECT_EQ(accesosNuevos(), 0);
}

TEST_F(ProgramaTest, EveryFailedStartLeavesItsLineInTheErrorLog)
{
    // No user: the unattended run cannot log in; the reason and the status are in the log.
    const Ejecucion e = ejecutar(linea(QString(), QString()));
    ASSERT_TRUE(e.terminada);
    EXPECT_EQ(e.salida, platform::ExitCode(platform::ExitStatus::LoginCancelled));
    const QString log = LeerLog(QDir(carpetaPrograma()).filePath(QStringLiteral("KQERR.LOG")));
    EXPECT_TRUE(log.contains(QStringLiteral("IniciarAplicacion"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("(salida 3)"))) << log.toStdString();
}

}  // namespace
