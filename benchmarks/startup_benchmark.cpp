// How long the unattended start takes next to a bare Qt Widgets program: both are started as
// the scheduled task starts the program (a new process, offscreen), on a small demo database,
// alternately, and the median wall time of each is printed with their ratio.
//
//   build/benchmarks/startup_benchmark [runs [program]]   (default 20 runs of the built program)

#include <algorithm>
#include <cstdio>
#include <vector>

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

namespace {

struct Programa {
    const char* nombre;
    QString exe;
    QStringList argumentos;
    std::vector<double> ms;
};

bool Ejecutar(const QTemporaryDir& dir, Programa& p)
{
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    entorno.insert(QStringLiteral("SALDOS_PROGRAM_DIR"), dir.filePath(QStringLiteral("programa")));
    entorno.insert(QStringLiteral("SALDOS_SETTINGS_FILE"), dir.filePath(QStringLiteral("saldos.conf")));
    entorno.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    entorno.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("datos")));
    QProcess proceso;
    proceso.setProcessEnvironment(entorno);
    proceso.setWorkingDirectory(dir.path());
    QElapsedTimer reloj;
    reloj.start();
    proceso.start(p.exe, p.argumentos);
    if (!proceso.waitForFinished(60000) || proceso.exitStatus() != QProcess::NormalExit ||
        proceso.exitCode() != 0) {
        std::fprintf(stderr, "%s failed (exit %d): %s\n", p.nombre, proceso.exitCode(),
                     proceso.readAllStandardError().constData());
        return false;
    }
    p.ms.push_back(double(reloj.nsecsElapsed()) / 1e6);
    return true;
}

double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int vueltas = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 20;

    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("programa")));
    const QString base = dir.filePath(QStringLiteral("DEMO.db"));
    demo::DemoOptions opciones;
    opciones.customers = 300;
    opciones.vouchers = 3000;
    QString error;
    if (!demo::BuildDemoFiles(base, opciones, &error)) {
        std::fprintf(stderr, "demo database: %s\n", qPrintable(error));
        return 1;
    }

    // The unattended run goes on to send the balance letters; the start is measured without
    // customers to write to, with the letter report where the run looks for it.
    {
        QSqlDatabase db = demo::OpenSqliteFile(base, QStringLiteral("sin_correos"), &error);
        QSqlQuery q(db);
        q.exec(QStringLiteral("UPDATE MA_CUENTASADIC SET mail = ''"));
        q.exec(QStringLiteral("UPDATE MA_CONTACTOS SET email = '', mailPGCB = 0"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("sin_correos"));
    QFile::copy(
        QFileInfo(QStringLiteral(SALDOS_CLIENTES_EXE)).absolutePath() + QStringLiteral("/RP_CartaCtaCte.RPT"),
        dir.filePath(QStringLiteral("programa/RP_CartaCtaCte.RPT")));

    Programa saldos{
        "unattended start",
        argc > 2 ? QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath()
                 : QStringLiteral(SALDOS_CLIENTES_EXE),
        {QStringLiteral("@Server=sqlite:") + base + QStringLiteral(";"), QStringLiteral("@DbName=DEMO;"),
         QStringLiteral("@Usuario=ADMIN;"), QStringLiteral("@Password=admin;"),
         QStringLiteral("@ParametroAdicional=1;"), QStringLiteral("zelt@")},
        {}};
    Programa desnudo{"bare Qt Widgets program", QStringLiteral(BARE_WIDGETS_EXE), {}, {}};

    // One start of each first, so that both meet warm caches.
    if (!Ejecutar(dir, saldos) || !Ejecutar(dir, desnudo)) return 1;
    saldos.ms.clear();
    desnudo.ms.clear();
    for (int i = 0; i < vueltas; ++i) {
        if (!Ejecutar(dir, saldos) || !Ejecutar(dir, desnudo)) return 1;
    }
    const double a = Mediana(saldos.ms);
    const double b = Mediana(desnudo.ms);
    std::printf("%-26s median %8.1f ms over %d runs\n", saldos.nombre, a, vueltas);
    std::printf("%-26s median %8.1f ms over %d runs\n", desnudo.nombre, b, vueltas);
    std::printf("ratio %.2f (goal: at most 2.00)\n", b > 0 ? a / b : 0.0);
    return 0;
}
