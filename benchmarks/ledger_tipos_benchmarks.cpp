// The ledger builder's other report types over the demo company: each type built for each of
// 1,000 demo customers one after another (the whole demo year, customers' side, no optional
// steps, the collections with their payment delays). Prints the time per customer and type.
//   build/benchmarks/ledger_tipos_benchmarks [customers]

#include <cstdio>

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>

#include "bench_support.h"
#include "core/cargar_configuracion.h"
#include "core/command_line.h"
#include "db/db_dll.h"
#include "ledger/genera_auxiliar_cta_cte.h"
#include "platform/ado/ado.h"

using namespace core;
using namespace db;

namespace {

// Reads up to count customer codes in code order through the global connection. The list is
// shorter when the demo has fewer customers, and the printed count reflects that.
QStringList Customers(int count)
{
    QStringList codes;
    ado::Recordset rs;
    gDB->AbrirRecordset(QStringLiteral("SELECT TOP %1 CODIGO FROM VT_CLIENTES ORDER BY CODIGO").arg(count),
                        rs);
    while (!rs.Eof()) {
        codes << rs.Value(QStringLiteral("CODIGO")).toString();
        rs.MoveNext();
    }
    return codes;
}

double MsPerCustomer(const QStringList& codes, qint16 tipo, int* failures)
{
    // The range runs from the same day a year ago to today, as day/month/year text.
    const QString desde = QDate::currentDate().addYears(-1).toString(QStringLiteral("dd/MM/yyyy"));
    const QString hasta = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const auto start = bench::Clock::now();
    for (const QString& code : codes) {
        QString filtro, vd, vh;
        bool proforma = true, error = false;
        // Each code is both ends of the range, so each call builds one customer's ledger; the
        // three false flags leave out the optional steps.
        GeneraAuxiliarCtaCte(desde, hasta, code, code, filtro, tipo, false, false, false,
                             QStringLiteral("Ventas"), true, vd, vh, proforma, error, 0, QVariant(true),
                             QString());
        if (error) ++*failures;
    }
    // Mean time per customer: 1,000 codes in 2,500 ms give 2.5 ms. An empty list gives 0 instead
    // of a division by zero.
    return codes.isEmpty() ? 0.0 : bench::Ms(start) / double(codes.size());
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int customers = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("DEMO.db"));
    if (!bench::BuildDemo(file, customers, customers * 20)) return 1;
    // The row count after each type filters AUX_MAYORES on this same value.
    gPuesto = QStringLiteral("BENCH|LEDGER");
    gUsaFacturaProforma = true;
    if (!bench::OpenDemo(file)) return 1;
    const QStringList codes = Customers(customers);
    int failures = 0;
    // Failures in this warm-up pass also count in the total and so in the exit code.
    MsPerCustomer(codes.mid(0, 20), 1, &failures);  // warm the page cache and statement caches
    std::printf("ledger report types of %lld demo customers, one by one (goal <= 10 ms per customer):\n",
                static_cast<long long>(codes.size()));
    for (qint16 tipo : {1, 3, 17, 2, 4, 41, 42, 6, 7}) {
        const double ms = MsPerCustomer(codes, tipo, &failures);
        ado::Recordset rs;
        // Counted after each type's run, so the figure is what remains under this workstation's
        // name once the last customer is built.
        gDB->AbrirRecordset(
            QStringLiteral("SELECT COUNT(*) AS N FROM AUX_MAYORES WHERE USUARIO = 'BENCH|LEDGER'"), rs);
        std::printf("  type %2d: %.3f ms per customer (last customer's rows: %lld)\n", int(tipo), ms,
                    rs.Value(QStringLiteral("N")).toLongLong());
    }
    std::printf("failed builds: %d\n", failures);
    gDB.Release();
    // The exit code is 0 only when no build, warm-up included, reported an error.
    return failures == 0 ? 0 : 1;
}
