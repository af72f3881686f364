// The scheduled run end to end: the task is registered against a crontab stand-in, then the
// entry's command is run the way cron runs it (/bin/sh, a bare environment) with the built
// program over a copy of the demo company, sending to an SMTP server on loopback. The run logs in
// with the task's secret, leaves out the customers of the exceptions, and ends with status 0; on
// a day that is not in the schedule it ends at once, also with 0.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include "balances/lista_clientes.h"
#include "balances/modo_envio.h"
#include "balances/tarea_programada.h"
#include "core/config_store.h"
#include "core/core_db_hooks.h"
#include "core/core_test_db.h"
#include "core/tarea_secreto.h"
#include "db/db_dll.h"
#include "demo_data.h"
#include "platform/runtime/app_info.h"
#include "platform/runtime/settings.h"
#include "support/demo_db_test.h"
#include "support/loopback_server_test.h"
#include "support/loopback_smtp_server.h"
#include "support/test_support.h"

using namespace balances;
using namespace core;
using namespace db;
using namespace vb;

namespace {

// Fixture pairing a loopback SMTP server with a small demo database copy. SetUp builds a program
// folder, the company's mail settings and a fake crontab. Each test then registers the task and
// runs the recorded entry as a separate process against that database copy.
class TareaCorridaTest : public LoopbackServerTest<LoopbackSmtpServer, testing_support::SmallDemoDbTest> {
protected:
    demo::DemoOptions Options() const override { return testing_support::SmallDemoOptions(20, 300); }
    void SetUp() override
    {
        LoopbackServerTest::SetUp();
        // The steps below use server_ and dir_, which the base SetUp prepares, so a fatal failure
        // there ends SetUp here.
        if (HasFatalFailure()) return;
        programa_ = dir_.filePath(QStringLiteral("programa"));
        QDir().mkpath(programa_);
        // The run needs the letter report in its program folder, so it is copied from beside the
        // built executable; QFile::copy fails rather than overwrite an existing file.
        const QString carta = QFileInfo(QStringLiteral(SALDOS_CLIENTES_EXE)).absolutePath() +
                              QStringLiteral("/RP_CartaCtaCte.RPT");
        ASSERT_TRUE(QFile::copy(carta, programa_ + QStringLiteral("/RP_CartaCtaCte.RPT")));
        // Registration writes its task files here, and the crontab entry changes into this folder
        // before starting the program.
        platform::SetProgramFolder(programa_);

        // The company's sender account: the loopback server, trusted through the settings file
        // that the crontab entry names.
        const std::pair<const char*, QString> claves[] = {
            {"email_server", QStringLiteral("Otro")},
            {"eMail_OtroServer", server_->host()},
            {"email_usuario", QString::fromLatin1(LoopbackSmtpServer::kUser)},
            {"email_password", QString::fromLatin1(LoopbackSmtpServer::kPassword)},
            {"email_puerto", QString::number(server_->startTlsPort())},
            {"eMail_De", QStringLiteral("cobranzas@empresa.test")},
        };
        // Stored in the company configuration of the database copy, so the separate run process
        // reads the same values.
        for (const auto& [clave, valor] : claves) GrabaCfg(QString::fromLatin1(clave), valor);
        QFile conf(dir_.filePath(QStringLiteral("saldos.conf")));
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
        // CaFile lets the run's TLS connection accept the loopback server's certificate.
        conf.write("[Mail]\nCaFile=" + server_->caFile().toUtf8() + "\n");
        conf.close();
        qputenv("SALDOS_SETTINGS_FILE", conf.fileName().toUtf8());
        // Points the configuration home into dir_, the same tree that holds the secret path set
        // below.
        qputenv("XDG_CONFIG_HOME", dir_.filePath(QStringLiteral("config")).toUtf8());

        // The crontab stand-in keeps the table in a file.
        script_ = dir_.filePath(QStringLiteral("crontab"));
        QFile s(script_);
        ASSERT_TRUE(s.open(QIODevice::WriteOnly));
        // With -l the script prints the saved table, or nothing with status 0 when there is none;
        // any other call replaces the table with its standard input.
        s.write("#!/bin/sh\nt='" + dir_.filePath(QStringLiteral("tabla")).toUtf8() +
                "'\nif [ \"$1\" = -l ]; then cat \"$t\" 2>/dev/null; exit 0; fi\ncat > \"$t\"\n");
        s.close();
        // Owner-only read, write and execute, so the registration can start it as its crontab
        // program.
        s.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        platform::SetSettingOverride(QStringLiteral("Tarea/Crontab"), script_);
        platform::SetSettingOverride(QStringLiteral("Tarea/ArchivoSecreto"),
                                     dir_.filePath(QStringLiteral("config/saldos_clientes/tarea.secret")));
    }
    // Undoes the environment, overrides and program folder set in SetUp, so later tests in this
    // process start clean.
    void TearDown() override
    {
        qunsetenv("SALDOS_SETTINGS_FILE");
        qunsetenv("XDG_CONFIG_HOME");
        platform::ClearSettingOverrides();
        platform::SetProgramFolder(QString());
        ResetModoEnvioForTests();
        LoopbackServerTest::TearDown();
    }

    // Daily by default, at 03:00, starting in 2020 so the server date is already past the start.
    // The parameters name the demo database copy and company DEMO.
    balances::DatosTarea datos() const
    {
        balances::DatosTarea d;
        d.nombre = QStringLiteral("cartas");
        d.proceso = QStringLiteral(SALDOS_CLIENTES_EXE);
        d.parametros = balances::LineaComandoTarea(QStringLiteral("sqlite:") + file_, QStringLiteral("DEMO"));
        d.hora = QStringLiteral("03:00");
        d.fechaInicial = QStringLiteral("01/01/2020");
        return d;
    }

    // The command of our crontab entry, run as cron runs it. Its exit status, or -1.
    int correrEntrada()
    {
        // Registration appends our entry after its marker line, so the last line of the table is
        // the one to run.
        QFile t(dir_.filePath(QStringLiteral("tabla")));
        if (!t.open(QIODevice::ReadOnly)) return -1;
        const QStringList lineas =
            QString::fromLocal8Bit(t.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (lineas.isEmpty()) return -1;
        // Skips the five schedule fields and captures the rest of the line as the command.
        static const QRegularExpression campos(QStringLiteral("^(?:\\S+\\s+){5}(.*)$"));
        const QRegularExpressionMatch m = campos.match(lineas.last());
        if (!m.hasMatch()) return -1;
        QProcessEnvironment cron;
        // Only PATH, HOME and SHELL are passed, as cron does. SALDOS_SETTINGS_FILE and the other
        // variables of this process do not reach the run unless the entry sets them itself.
        cron.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
        cron.insert(QStringLiteral("HOME"), qEnvironmentVariable("HOME"));
        cron.insert(QStringLiteral("SHELL"), QStringLiteral("/bin/sh"));
        QProcess p;
        p.setProcessEnvironment(cron);
        p.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), m.captured(1).replace(QStringLiteral("\\%"), QStringLiteral("%"))});
        if (!p.waitForStarted(10000)) return -1;
        // A run that takes more than 240 s is killed and counts as -1, like a failed start or a
        // crash.
        if (!p.waitForFinished(240000)) {
            p.kill();
            p.waitForFinished(5000);
            return -1;
        }
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    // Accounts of the mail log rows added after desdeId, trimmed, for comparison with the sorted
    // expected list.
    QStringList cuentasEnviadas(const QString& desdeId)
    {
        ado::Recordset rs;
        QStringList r;
        gDB->AbrirRecordset(QStringLiteral("SELECT Cuenta FROM MA_EMAILMOV WHERE id > ") + desdeId +
                                QStringLiteral(" ORDER BY Cuenta"),
                            rs);
        while (rs.State() == ado::adStateOpen && !rs.Eof()) {
            r << rs.Value(QStringLiteral("Cuenta")).toString().trimmed();
            rs.MoveNext();
        }
        gDB->CierraRecordset(rs);
        return r;
    }
    QString ultimoId()
    {
        ado::Recordset rs;
        // IFNULL gives 0 on an empty log, so the first comparison still has a baseline.
        gDB->AbrirRecordset(QStringLiteral("SELECT IFNULL(MAX(id), 0) AS m FROM MA_EMAILMOV"), rs);
        const QString m = rs.State() == ado::adStateOpen && !rs.Eof()
                              ? rs.Value(QStringLiteral("m")).toString()
                              : QStringLiteral("0");
        gDB->CierraRecordset(rs);
        return m;
    }

    QString programa_;
    QString script_;
};

TEST_F(TareaCorridaTest, TheEntryRunsUnattendedWithTheSecretAndHonoursTheExceptions)
{
    // The customers the run would write to, as the unattended list loads them.
    balances::FiltroClientes filtro;
    filtro.saldoMinimo = QStringLiteral("1");
    balances::OpcionesCarga opciones;
    opciones.desatendido = true;
    opciones.fechaServidor = FechaServidor();
    std::vector<balances::FilaCliente> filas;
    // The progress callback always returns true, so loading is never cancelled. Only rows with a
    // mail address are kept, as only those can be sent.
    balances::CargarFilasClientes(
        filtro, opciones, [](qint64, qint64) { return true; },
        [&filas](balances::FilaCliente&& f) {
            if (balances::TieneMail(f)) filas.push_back(std::move(f));
        });
    // At least four rows are needed so the three exceptions can leave some customers out and still
    // leave others in.
    ASSERT_GE(filas.size(), 4u);

    // One customer by code, one seller's customers, and a balance threshold.
    balances::ExcepcionesTarea e;
    e.clientes = filas[0].codigo();
    e.vendedores = filas[1].columnas[balances::kColVendedor].trimmed();
    std::vector<Currency> saldos;
    for (const auto& f : filas) saldos.push_back(f.saldo);
    std::sort(saldos.begin(), saldos.end());
    // The threshold is the balance a quarter of the way up the sorted list. With 20 rows that is
    // saldos[5], written with a decimal comma as the form expects, e.g. "123,45".
    e.saldoMenor = QString::number(saldos[saldos.size() / 4].toDouble(), 'f', 2)
                       .replace(QLatin1Char('.'), QLatin1Char(','));
    QStringList esperadas;
    for (const auto& f : filas)
        if (!balances::ExcluidaPorTarea(f, e)) esperadas << f.codigo().trimmed();
    esperadas.sort();
    ASSERT_FALSE(esperadas.isEmpty());
    // At least three rows must be left out, so the comparison shows the exceptions were applied.
    ASSERT_LT(esperadas.size(), qsizetype(filas.size()) - 2);

    const balances::ResultadoRegistro r = balances::RegistrarTarea(datos(), e, FechaServidor());
    ASSERT_TRUE(r.ok) << r.error.toStdString();

    // The run starts after the log's current maximum id, so only its own sends are counted.
    const QString antes = ultimoId();
    EXPECT_EQ(correrEntrada(), 0);
    EXPECT_EQ(cuentasEnviadas(antes), esperadas);
}

TEST_F(TareaCorridaTest, ADayOutsideTheScheduleEndsAtOnceWithStatusZero)
{
    balances::DatosTarea d = datos();
    d.periodo = 3;
    // Monthly on tomorrow's day of the month, which never equals today's. So the server date is
    // not a run day and nothing must be sent.
    d.diaMensual = QString::number(FechaServidor().date().addDays(1).day());
    const balances::ResultadoRegistro r =
        balances::RegistrarTarea(d, balances::ExcepcionesTarea{}, FechaServidor());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const QString antes = ultimoId();
    EXPECT_EQ(correrEntrada(), 0);
    EXPECT_TRUE(cuentasEnviadas(antes).isEmpty());

    // Without the secret the database-name user cannot log in: the run fails at its start.
    QFile::remove(ArchivoSecretoTarea());
    // The off-day run above ended with 0, yet without the secret it fails. So the login comes
    // before the schedule check.
    EXPECT_NE(correrEntrada(), 0);
}

}  // namespace
