// The customer list of 10,000 demo customers exported to a workbook, as "Exportar a Excel" does
// it (all sixteen columns, the banner, the file written whole and renamed). Prints the time of
// the export alone and the workbook's size.
//   build/benchmarks/excel_benchmarks [FILE]
// FILE: a demo database (demo_generator FILE --customers 10000 --vouchers 200000); without it
// one of that size is built first, in a child process.

#include <algorithm>
#include <cstdio>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include "balances/exportar_excel.h"
#include "balances/lista_clientes.h"
#include "balances/modelo_clientes.h"
#include "bench_support.h"
#include "core/core_db_hooks.h"
#include "db/db_dll.h"

using namespace db;

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    QString file = argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.filePath(QStringLiteral("DEMO.db"));
    if (argc <= 1 && !bench::BuildDemoInChild(file, 10000, 200000)) return 1;
    QCoreApplication app(argc, argv);
    if (!bench::OpenDemo(file)) return 1;
    balances::ModeloClientes modelo;
    balances::OpcionesCarga o;
    o.unidadUsuario = QStringLiteral("   1");
    o.fechaServidor = FechaServidor();
    balances::CargarFilasClientes(
        balances::FiltroClientes{}, o, [](qint64, qint64) { return true; },
        [&](balances::FilaCliente&& f) { modelo.Agregar(std::move(f)); });

    std::vector<balances::ColumnaLista> columnas;
    for (int i = 0; i < balances::kColumnas; ++i) {
        const balances::EncabezadoColumna& e = balances::Encabezados()[size_t(i)];
        columnas.push_back({QString::fromUtf16(e.titulo), e.anchoTwips ? e.anchoTwips : 1440, i});
    }
    balances::DestinoLibro destino;
    destino.carpeta = dir.path();
    destino.abrir = false;
    double mejor = 1e9;
    qint64 bytes = 0;
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        destino.momento = QDateTime::currentDateTime().addSecs(vuelta);
        balances::ModExportarExcel x;
        const auto start = bench::Clock::now();
        const balances::ResultadoLibro r =
            x.ExportarListView(modelo, columnas, true, false, -1, -1, -1, destino);
        const double ms = bench::Ms(start);
        if (!r.ok) {
            std::fprintf(stderr, "export failed: %s\n", qPrintable(r.error));
            return 1;
        }
        mejor = std::min(mejor, ms);
        bytes = QFileInfo(r.archivo).size();
        std::printf("export %d: %.0f ms\n", vuelta + 1, ms);
    }
    std::printf(
        "Excel export of the customer list, %d rows x 16 columns: best %.0f ms, workbook %.1f KB "
        "(goal <= 1000 ms)\n",
        modelo.rowCount(), mejor, double(bytes) / 1024.0);
    gDB.Release();
    return modelo.rowCount() > 0 ? 0 : 1;
}
