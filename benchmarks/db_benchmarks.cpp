// The database layer's hot paths: translating the system's statements for the embedded engine,
// reading a large list into a recordset, and building the demo database.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>

#include "demo_data.h"
#include "platform/ado.h"
#include "platform/sql_dialect.h"

namespace {

const QString kCustomerList = QStringLiteral(
    "SELECT TOP 100 PERCENT s.cuenta, s.saldo, c.DESCRIPCION FROM ve_saldoscta s with(nolock) "
    "INNER JOIN MA_CUENTAS c with(nolock) ON c.CODIGO = s.cuenta "
    "WHERE s.saldo >= 1 AND c.CODIGO >= '1' AND c.CODIGO <= 'ZZZZ' ORDER BY c.CODIGO");

void BM_TranslateStatement(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(sqlite_dialect::TranslateStatement(kCustomerList));
}
BENCHMARK(BM_TranslateStatement);

// One demo database per size, built once for all the runs of a benchmark.
struct DemoDatabase {
    QTemporaryDir dir;
    QString file;
    explicit DemoDatabase(int customers)
    {
        file = dir.path() + QStringLiteral("/DEMO.db");
        demo::DemoOptions options;
        options.customers = customers;
        options.vouchers = customers * 20;
        options.baseDate = QDate(2026, 6, 30);
        demo::BuildDemoFiles(file, options);
    }
};

void BM_OpenCustomerBalances(benchmark::State& state)
{
    DemoDatabase demoDb(int(state.range(0)));
    ado::Connection cn;
    if (!cn.Open(QStringLiteral("Server=sqlite:") + demoDb.file + QStringLiteral(";Database=DEMO;"))) {
        state.SkipWithError("the demo database did not open");
        return;
    }
    long rows = 0;
    for (auto _ : state) {
        ado::Recordset rs;
        if (!rs.Open(kCustomerList, &cn)) {
            state.SkipWithError(rs.LastError.Description.toStdString().c_str());
            return;
        }
        rows = rs.RecordCount();
        while (!rs.Eof()) {
            benchmark::DoNotOptimize(rs.Value(QStringLiteral("saldo")));
            rs.MoveNext();
        }
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_OpenCustomerBalances)->Arg(300)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_BuildDemo(benchmark::State& state)
{
    for (auto _ : state) {
        QTemporaryDir dir;
        demo::DemoOptions options;
        options.customers = int(state.range(0));
        options.vouchers = options.customers * 20;
        options.baseDate = QDate(2026, 6, 30);
        demo::BuildDemoFiles(dir.path() + QStringLiteral("/DEMO.db"), options);
    }
}
BENCHMARK(BM_BuildDemo)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
