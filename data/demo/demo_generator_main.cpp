// Builds the demo database: demo_generator <main database file> [--customers N] [--vouchers M]
// [--base-date yyyy-mm-dd]. The statistics database "JGP_CPTCHQFTSMH.db" is written beside the
// main file. The same arguments give the same data; without --base-date the demo's "today" is
// the current date, so that the ages of the balances look current.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include "demo_data.h"

namespace {

int Usage(QTextStream& err)
{
    err << "usage: demo_generator <main database file> [--customers N] [--vouchers M] [--base-date "
           "yyyy-mm-dd]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    QString file;
    demo::DemoOptions options;
    bool vouchersGiven = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--customers") || a == QLatin1String("--vouchers") ||
            a == QLatin1String("--base-date")) {
            if (i + 1 >= args.size()) return Usage(err);
            const QString value = args.at(++i);
            if (a == QLatin1String("--base-date")) {
                options.baseDate = QDate::fromString(value, Qt::ISODate);
                if (!options.baseDate.isValid()) return Usage(err);
                continue;
            }
            bool ok = false;
            const int n = value.toInt(&ok);
            if (!ok || n < 1 || n > 5'000'000) return Usage(err);
            if (a == QLatin1String("--customers")) {
                options.customers = n;
            } else {
                options.vouchers = n;
                vouchersGiven = true;
            }
        } else if (a.startsWith(QLatin1String("--")) || !file.isEmpty()) {
            return Usage(err);
        } else {
            file = a;
        }
    }
    if (file.isEmpty()) return Usage(err);
    // A larger customer count without a voucher count keeps the default's twenty per customer.
    if (!vouchersGiven) options.vouchers = std::max(options.vouchers, options.customers * 20);

    QElapsedTimer timer;
    timer.start();
    QString error;
    if (!demo::BuildDemoFiles(file, options, &error)) {
        err << "demo_generator: " << error << "\n";
        return 1;
    }
    out << "demo_generator: " << file << " (" << options.customers << " customers, " << options.vouchers
        << " vouchers) built in " << timer.elapsed() << " ms\n";
    return 0;
}
