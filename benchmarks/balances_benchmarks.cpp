// The customer list of the main window loaded for a large company: the list statement, the
// lookups and the rows in the list model, as "Cargar >>>" does it (and as the unattended run
// does it, without the last-message lookup). Prints the time and the process's peak memory.
//   build/benchmarks/balances_benchmarks [FILE]
// FILE: a demo database (demo_generator FILE --customers 10000 --vouchers 200000); without it
// one of that size is built first, in a child process, so that its memory is not counted.

#include <time.h>

#include <cstdio>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include "balances/lista_clientes.h"
#include "balances/modelo_clientes.h"
#include "bench_support.h"
#include "core/core_db_hooks.h"
#include "db/db_dll.h"

using namespace db;

namespace {

struct Medida {
    double ms = 0;
    double cpuMs = 0;  // the process's processor time, all threads: what a busy machine does not inflate
    qint64 filas = 0;
};

double CpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

Medida Cargar(bool desatendido)
{
    balances::ModeloClientes modelo;
    balances::OpcionesCarga o;
    o.desatendido = desatendido;
    o.unidadUsuario = QStringLiteral("   1");
    o.fechaServidor = FechaServidor();
    const auto start = bench::Clock::now();
    const double cpu = CpuMs();
    balances::CargarFilasClientes(
        balances::FiltroClientes{}, o, [](qint64, qint64) { return true; },
        [&](balances::FilaCliente&& f) { modelo.Agregar(std::move(f)); });
    return {bench::Ms(start), CpuMs() - cpu, modelo.rowCount()};
}

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    QString file = argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.filePath(QStringLiteral("DEMO.db"));
    if (argc <= 1 && !bench::BuildDemoInChild(file, 10000, 200000)) return 1;
    QCoreApplication app(argc, argv);
    if (!bench::OpenDemo(file)) return 1;
    const double antes = bench::PeakMb();
    const Medida primera = Cargar(false);  // the first load also reads the file from the disk cache
    const Medida atendida = Cargar(false);
    const Medida desatendida = Cargar(true);
    std::printf(
        "customer list, %lld rows: first load %.0f ms, again %.0f ms, unattended %.0f ms (goal <= 500 ms)\n",
        static_cast<long long>(atendida.filas), primera.ms, atendida.ms, desatendida.ms);
    std::printf("processor time (all threads): first load %.0f ms, again %.0f ms, unattended %.0f ms\n",
                primera.cpuMs, atendida.cpuMs, desatendida.cpuMs);
    std::printf("peak memory: %.1f MB (%.1f MB before the first load; goal <= 150 MB)\n", bench::PeakMb(),
                antes);
    gDB.Release();
    return atendida.filas > 0 ? 0 : 1;
}
