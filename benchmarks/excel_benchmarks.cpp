// The customer list of 10,000 demo customers exported to a workbook, as "Exportar a Excel" does
// it (all sixteen columns, the banner, the file written whole and renamed). Prints the time of
// the export alone and the workbook's size.
//   build/benchmarks/excel_benchmarks [FILE]
// FILE: a demo database (demo_generator FILE --customers 10000 --vouchers 200000); without it
// one of that size is built first, in a child process.

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include "balances/exportar_excel.h"
#include "balances/lista_clientes.h"
#include "balances/modelo_clientes.h"
#include "core/core_db_hooks.h"
#include "db/db_dll.h"
#include "demo_data.h"
#include "platform/ado/ado.h"
#include "platform/runtime/message_box.h"

namespace {

bool BuildInChild(const QString& file)
{
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        demo::DemoOptions o;
        o.customers = 10000;
        o.vouchers = 200000;
        QString error;
        const bool ok = demo::BuildDemoFiles(file, o, &error);
        if (!ok) std::fprintf(stderr, "demo: %s\n", qPrintable(error));
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    QString file = argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.filePath(QStringLiteral("DEMO.db"));
    if (argc <= 1 && !BuildInChild(file)) return 1;
    QCoreApplication app(argc, argv);
    platform::SetMessageBoxAnswerer(nullptr);
    InstalarEnlacesBaseDeDatos();
    gDB->gDBName = QFileInfo(file).completeBaseName();
    gDB->OpenServerADODB(false, ado::adUseClient,
                         QStringLiteral("Provider=SQLOLEDB;Server=sqlite:") + file +
                             QStringLiteral(";Database=") + gDB->gDBName + QStringLiteral(";"),
                         false, false);
    if (!gDB->gOpenFlag) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(file));
        return 1;
    }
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
        const auto start = std::chrono::steady_clock::now();
        const balances::ResultadoLibro r =
            x.ExportarListView(modelo, columnas, true, false, -1, -1, -1, destino);
        const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
        if (!r.ok) {
            std::fprintf(stderr, "export failed: %s\n", qPrintable(r.error));
            return 1;
        }
        mejor = std::min(mejor, spent.count());
        bytes = QFileInfo(r.archivo).size();
        std::printf("export %d: %.0f ms\n", vuelta + 1, spent.count());
    }
    std::printf(
        "Excel export of the customer list, %d rows x 16 columns: best %.0f ms, workbook %.1f KB "
        "(goal <= 1000 ms)\n",
        modelo.rowCount(), mejor, double(bytes) / 1024.0);
    gDB.Release();
    return modelo.rowCount() > 0 ? 0 : 1;
}
