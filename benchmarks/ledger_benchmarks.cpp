// The ledger builder as the balance-letter run drives it: the ledger of each of 1,000 demo
// customers built one after another (balance report, no optional steps), and again with the
// delivery notes, items and imputations. Prints the time per customer.
//   build/benchmarks/ledger_benchmarks [customers]

#include <cstdio>

#include <QCoreApplication>
#include <QDate>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "bench_support.h"
#include "core/command_line.h"
#include "db/db_dll.h"
#include "ledger/genera_auxiliar_cta_cte.h"
#include "platform/ado/ado.h"

using namespace core;
using namespace db;

namespace {

QStringList Customers(int count)
{
    QStringList codes;
    ado::Recordset rs;
    QString sql = QStringLiteral("SELECT TOP %1 CODIGO FROM VT_CLIENTES ORDER BY CODIGO").arg(count);
    gDB->AbrirRecordset(sql, rs);
    while (!rs.Eof()) {
        codes << rs.Value(QStringLiteral("CODIGO")).toString();
        rs.MoveNext();
    }
    return codes;
}

double MsPerCustomer(const QStringList& codes, bool optional, int* failures)
{
    const QString hasta = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const auto start = bench::Clock::now();
    for (const QString& code : codes) {
        QString filtro, vd, vh;
        bool proforma = true, error = false;
        GeneraAuxiliarCtaCte(QString(), hasta, code, code, filtro, 5, optional, optional, optional,
                             QStringLiteral("Ventas"), true, vd, vh, proforma, error, 0, QVariant(true),
                             QString());
        if (error) ++*failures;
    }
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
    gPuesto = QStringLiteral("BENCH|LEDGER");
    if (!bench::OpenDemo(file)) return 1;
    const QStringList codes = Customers(customers);
    int failures = 0;
    MsPerCustomer(codes.mid(0, 20), false, &failures);  // warm the page cache and statement caches
    const double plain = MsPerCustomer(codes, false, &failures);
    const double full = MsPerCustomer(codes, true, &failures);
    std::printf("ledger (type 5) of %lld demo customers, one by one: %.3f ms per customer (goal <= 10 ms)\n",
                static_cast<long long>(codes.size()), plain);
    std::printf("with delivery notes, items and imputations: %.3f ms per customer\n", full);
    std::printf("failed builds: %d\n", failures);
    gDB.Release();
    return failures == 0 ? 0 : 1;
}
