// The unattended letter run end to end, as the scheduled task starts it: the built program on a
// demo company, each checked customer's ledger, letter, PDF and message sent to a loopback SMTP
// server (STARTTLS). Prints the total wall time, the time per letter and the program's peak
// memory (run it at 1,000 and at 10,000 customers: the peak must not grow with them).
//
//   build/benchmarks/letter_run_benchmark [customers [program]]   (default 1,000, the built program)

#include <sys/resource.h>

#include <cstdio>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "demo_data.h"
#include "demo_schema.h"
#include "support/loopback_smtp_server.h"

namespace {

// Sql opens the SQLite file under the connection name "bench" and runs the statements in order,
// returning false if any of them failed. When valor is given, the first column of the first row of
// each statement that yields a row is written to it, so the last such statement sets the value.
bool Sql(const QString& base, const QStringList& sentencias, qint64* valor = nullptr)
{
    bool ok = true;
    {
        QString error;
        QSqlDatabase db = demo::OpenSqliteFile(base, QStringLiteral("bench"), &error);
        QSqlQuery q(db);
        for (const QString& s : sentencias) {
            // exec is evaluated before ok, so one failed statement does not stop the statements
            // after it from running.
            ok = q.exec(s) && ok;
            if (valor && q.next()) *valor = q.value(0).toLongLong();
        }
    }
    // This runs only after the inner block has destroyed db and q, because a connection that still
    // has live QSqlDatabase or QSqlQuery objects stays in use.
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The count is at least 1, and a non-numeric argument converts to 0 and is raised to 1.
    const int clientes = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 1000;
    // Another build of the program (an older one, to compare), with its letter report beside it.
    const QString exe = argc > 2 ? QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath()
                                 : QStringLiteral(SALDOS_CLIENTES_EXE);

    QTemporaryDir dir;
    const QString programa = dir.filePath(QStringLiteral("programa"));
    const QString temporal = dir.filePath(QStringLiteral("tmp"));
    QDir().mkpath(programa);
    QDir().mkpath(temporal);
    const QString base = dir.filePath(QStringLiteral("DEMO.db"));
    demo::DemoOptions opciones;
    opciones.customers = clientes;
    // Each customer gets twenty vouchers, so 1,000 customers give 20,000.
    opciones.vouchers = clientes * 20;
    QString error;
    if (!demo::BuildDemoFiles(base, opciones, &error)) {
        std::fprintf(stderr, "demo database: %s\n", qPrintable(error));
        return 1;
    }
    // The report is taken from the folder of the program being measured, so a build given as the
    // second argument runs with the report beside it.
    QFile::copy(QFileInfo(exe).absolutePath() + QStringLiteral("/RP_CartaCtaCte.RPT"),
                programa + QStringLiteral("/RP_CartaCtaCte.RPT"));

    LoopbackSmtpServer servidor(false);
    if (!servidor.started()) {
        std::fprintf(stderr, "SMTP server: %s\n", qPrintable(servidor.errorText()));
        return 1;
    }
    // Every user row loses its mail fields first, so the TA_CONFIGURACION keys below are the only
    // account settings left.
    QStringList cuenta{
        QStringLiteral("UPDATE TA_USUARIOS SET eMail_Server = NULL, email_usuario = NULL, "
                       "email_Password = NULL, email_ServerOtro = NULL, email_de = NULL")};
    const std::pair<const char*, QString> claves[] = {
        {"email_server", QStringLiteral("Otro")},
        {"eMail_OtroServer", servidor.host()},
        {"email_usuario", QString::fromLatin1(LoopbackSmtpServer::kUser)},
        {"email_password", QString::fromLatin1(LoopbackSmtpServer::kPassword)},
        {"email_puerto", QString::number(servidor.startTlsPort())},
        {"eMail_De", QStringLiteral("cobranzas@empresa.test")},
    };
    // Each key is deleted before it is inserted, which leaves one row per key. The value is
    // spliced into the SQL with arg, so for example eMail_OtroServer gets the server's host.
    for (const auto& [clave, valor] : claves) {
        cuenta << QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = '%1'").arg(QLatin1String(clave))
               << QStringLiteral(
                      "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', '%1', '%2')")
                      .arg(QLatin1String(clave), valor);
    }
    qint64 logAntes = 0;
    // The highest log id before the run is recorded, and the counts after the run look only at ids
    // above it. An empty log gives 0 through IFNULL.
    cuenta << QStringLiteral("SELECT IFNULL(MAX(id), 0) FROM MA_EMAILMOV");
    // The SELECT is the last statement in the list, so its result is the value Sql stores in
    // logAntes.
    if (!Sql(base, cuenta, &logAntes)) {
        std::fprintf(stderr, "mail account could not be set\n");
        return 1;
    }

    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    entorno.insert(QStringLiteral("SALDOS_PROGRAM_DIR"), programa);
    // The settings file and the XDG folders point into the temporary directory, so the run reads
    // and writes its configuration there.
    entorno.insert(QStringLiteral("SALDOS_SETTINGS_FILE"), dir.filePath(QStringLiteral("saldos.conf")));
    entorno.insert(QStringLiteral("SALDOS_MAIL_CAFILE"), servidor.caFile());
    entorno.insert(QStringLiteral("SALDOS_MAIL_IMPLICITTLSPORTS"),
                   QString::number(servidor.implicitTlsPort()));
    entorno.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    entorno.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("datos")));
    entorno.insert(QStringLiteral("TEMP"), temporal);
    entorno.insert(QStringLiteral("TMP"), temporal);
    QProcess proceso;
    proceso.setProcessEnvironment(entorno);
    proceso.setWorkingDirectory(dir.path());
    // Standard output is forwarded to this process, while standard error stays captured and is
    // printed only when the exit status is non-zero.
    proceso.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    QElapsedTimer reloj;
    reloj.start();
    proceso.start(
        exe, {QStringLiteral("@Server=sqlite:") + base + QStringLiteral(";"), QStringLiteral("@DbName=DEMO;"),
              QStringLiteral("@Usuario=ADMIN;"), QStringLiteral("@Password=admin;"),
              QStringLiteral("@ParametroAdicional=1;"), QStringLiteral("zelt@")});
    // The program's own peak resident memory, as the kernel keeps it while the process lives.
    double picoMb = 0;
    const QString estado = QStringLiteral("/proc/%1/status").arg(proceso.processId());
    bool terminado = false;
    // The loop polls in 100 ms steps for up to 30 minutes. VmHWM is read only while the process
    // has not finished, because its /proc entry goes away once it is reaped.
    while (!terminado && reloj.elapsed() < 30 * 60 * 1000) {
        terminado = proceso.waitForFinished(100);
        QFile f(estado);
        if (!terminado && f.open(QIODevice::ReadOnly))
            for (const QByteArray& linea : f.readAll().split('\n'))
                if (linea.startsWith("VmHWM:"))
                    picoMb = std::max(picoMb, linea.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0);
    }
    const double segundos = double(reloj.nsecsElapsed()) / 1e9;
    if (!terminado) {
        // The process is killed and then waited on for up to 5 s before the benchmark returns.
        proceso.kill();
        proceso.waitForFinished(5000);
        std::fprintf(stderr, "the run did not end\n");
        return 1;
    }
    const QByteArray errores = proceso.readAllStandardError();

    // ok counts only the new log rows with Status 'OK', and intentos counts every new row.
    qint64 ok = 0, intentos = 0;
    Sql(base,
        {QStringLiteral("SELECT COUNT(*) FROM MA_EMAILMOV WHERE Status = 'OK' AND id > %1").arg(logAntes)},
        &ok);
    Sql(base, {QStringLiteral("SELECT COUNT(*) FROM MA_EMAILMOV WHERE id > %1").arg(logAntes)}, &intentos);
    const int recibidos = servidor.receivedCount();
    std::printf("customers in the demo        %d\n", clientes);
    std::printf("letters sent (log OK)        %lld of %lld attempts; %d received by the server\n", ok,
                intentos, recibidos);
    std::printf("exit status                  %d\n", proceso.exitCode());
    rusage hijos{};
    // RUSAGE_CHILDREN covers children that have been waited for, which here is the program after
    // it finished.
    getrusage(RUSAGE_CHILDREN, &hijos);
    std::printf("total time                   %.1f s (goal: at most 15 s for 1,000 customers)\n", segundos);
    // The total wall time is divided by the letters logged OK, so 12 s for 1,000 letters gives
    // 12.0 ms. With no letters sent it prints 0.
    std::printf("time per letter              %.1f ms\n", ok > 0 ? segundos * 1000.0 / double(ok) : 0.0);
    std::printf("peak memory of the program   %.1f MB (goal: at most 150 MB, whatever the customers)\n",
                picoMb);
    std::printf("CPU time of the children     %.1f s user, %.1f s system\n",
                double(hijos.ru_utime.tv_sec) + double(hijos.ru_utime.tv_usec) / 1e6,
                double(hijos.ru_stime.tv_sec) + double(hijos.ru_stime.tv_usec) / 1e6);
    if (proceso.exitCode() != 0) std::fprintf(stderr, "%s\n", errores.left(2000).constData());
    // The benchmark's exit status follows the program's own.
    return proceso.exitCode() == 0 ? 0 : 1;
}
