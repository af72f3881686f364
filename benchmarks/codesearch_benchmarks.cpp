// The code search box over the demo company with 10,000 customers: the time of one keystroke in
// the box's typing field (the search statement on the box's own connection and the list filled
// with its rows, events processed), and of the statement alone, for the words of a search typed
// letter by letter.
//   build/benchmarks/codesearch_benchmarks [customers]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>

#include "bench_support.h"
#include "codesearch/conexion_busqueda.h"
#include "codesearch/widgets/busqueda_codigo.h"
#include "codesearch/widgets/rt_busqueda_codigo.h"
#include "db/db_dll.h"
#include "forms/control_types.h"

using namespace codesearch;
using namespace db;

using bench::Clock;
using bench::Mediana;
using bench::Ms;

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int clientes = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("DEMO.db"));
    if (!bench::BuildDemo(file, clientes, 2000)) return 1;
    if (!bench::OpenDemo(file)) return 1;

    QWidget form;
    form.resize(800, 600);
    auto* campo = new QLineEdit(&form);
    campo->setGeometry(20, 20, 120, 21);
    forms::SetTag(campo, QStringLiteral("VT_CLIENTES"));
    auto* caja = new BusquedaCodigo(&form);
    form.show();
    caja->setGConnString(gDB->gConnString);
    campo->setText(QStringLiteral("g"));
    caja->Buscar = campo->text();
    codesearch::Rt_BusquedaCodigo::UbicarBusqueda(caja, campo, 71, QStringLiteral("0"));
    QApplication::processEvents();
    if (!caja->isVisible()) {
        std::fprintf(stderr, "the box did not open\n");
        return 1;
    }

    const QStringList busquedas = {QStringLiteral("juan per"), QStringLiteral("gonzalez maria"),
                                   QStringLiteral("distribuidora"), QStringLiteral("ez a")};
    std::vector<double> tecla, sentencia;
    double peor = 0;
    int filas = 0;
    auto solo = std::make_unique<codesearch::ConexionBusqueda>();
    solo->AbrirConexion(gDB->gConnString);
    codesearch::EstadoCatalogo clientesCat;
    codesearch::ResolverNombre(QStringLiteral("VT_CLIENTES"), clientesCat, false);
    for (int vuelta = 0; vuelta < 5; ++vuelta) {
        for (const QString& b : busquedas) {
            for (int n = 1; n <= b.size(); ++n) {
                const QString texto = b.left(n);
                const auto t0 = Clock::now();
                caja->TxtBusqueda()->setText(texto);
                QApplication::processEvents();
                const double ms = Ms(t0);
                tecla.push_back(ms);
                peor = std::max(peor, ms);
                filas += caja->LstBusqueda()->count();
                const auto t1 = Clock::now();
                const auto r = solo->Buscar(clientesCat, texto, QString());
                sentencia.push_back(Ms(t1));
                filas -= int(r.size());
            }
        }
    }
    std::printf("customers: %d\n", clientes);
    std::printf("keystrokes: %zu\n", tecla.size());
    std::printf("keystroke (statement + list fill), median: %.2f ms, worst: %.2f ms\n", Mediana(tecla), peor);
    std::printf("statement alone, median: %.2f ms\n", Mediana(sentencia));
    // The box and the statement alone must have listed the same rows.
    std::printf("rows listed apart from the statement's: %d\n", filas);
    std::fflush(stdout);
    // The connections close before Qt's SQL layer goes.
    delete caja;
    solo.reset();
    gDB.Release();
    return filas == 0 ? 0 : 1;
}
