// The voucher print data as a printing caller drives it: the rows of each of 1,000 demo sales
// vouchers built one after another (header, QR image, items with batches, observations,
// footer). Prints the time per voucher.
//   build/benchmarks/voucher_data_benchmarks [vouchers]

#include <cstdio>
#include <ctime>

#include <QGuiApplication>
#include <QTemporaryDir>

#include "bench_support.h"
#include "core/cargar_configuracion.h"
#include "core/command_line.h"
#include "db/db_dll.h"
#include "platform/ado/ado.h"
#include "printing/voucher_data/voucher_data.h"

using namespace core;
using namespace db;
using namespace printing;

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int vouchers = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("DEMO.db"));
    if (!bench::BuildDemo(file, 200, vouchers * 2)) return 1;
    gPuesto = QStringLiteral("BENCH|VOUCHERS");
    gCantidadDecimales = QStringLiteral("2");
    if (!bench::OpenDemo(file)) return 1;
    struct Cpte {
        QString tc, id;
    };
    std::vector<Cpte> lista;
    ado::Recordset rs;
    gDB->AbrirRecordset(
        QStringLiteral("SELECT TOP %1 TC, IDCOMPROBANTE FROM V_MV_CPTE WHERE TC IN ('FC', 'NC', 'ND', "
                       "'RM', 'OT', 'NP') ORDER BY ID")
            .arg(vouchers),
        rs);
    for (; !rs.Eof(); rs.MoveNext())
        lista.push_back({rs.Value(QStringLiteral("TC")).toString().trimmed(),
                         rs.Value(QStringLiteral("IDCOMPROBANTE")).toString()});
    const PuestoTrabajo puesto{QStringLiteral("bench"), QStringLiteral("vouchers"), gPuesto};
    int problemas = 0;
    const auto start = bench::Clock::now();
    const std::clock_t cpuStart = std::clock();
    for (const Cpte& c : lista) {
        QString tc = c.tc;
        problemas +=
            int(printing::ModGlobal::GeneraAuxiliarComprobantes(
                    tc, c.id.left(4), c.id.mid(4, 8), c.id.mid(12, 1), QStringLiteral("0"), 3, QString(),
                    QString(), QString(), QString(), QString(), QString(), QString(), false, puesto)
                    .size());
    }
    const double ms = bench::Ms(start);
    // Every row is a statement that commits by itself: on a busy disk the wall time is mostly
    // waiting for the log to reach it, so the processor time is printed as well.
    const double cpu = 1000.0 * double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    ado::Recordset filas;
    gDB->AbrirRecordset(QStringLiteral("SELECT COUNT(*) AS N FROM AUX_MV_CPTE"), filas);
    const double n = lista.empty() ? 1.0 : double(lista.size());
    std::printf(
        "voucher print data: %zu vouchers, %.3f ms per voucher (goal <= 5 ms; processor %.3f ms), %d "
        "problems, %s rows of the last voucher\n",
        lista.size(), ms / n, cpu / n, problemas, qPrintable(filas.Value(QStringLiteral("N")).toString()));
    std::fflush(stdout);
    filas.Close();
    gDB.Release();
    return 0;
}
