// Renders the balance letter of 1,000 customers of the demo database to PDF, one print per
// customer as the letter run does, and prints the time per letter and the peak memory.
//   build/benchmarks/report_benchmarks [letters [file type]]

#include <sys/resource.h>

#include <chrono>
#include <cstdio>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "demo_data.h"
#include "platform/ado/ado.h"
#include "platform/report/impresion_qt.h"
#include "platform/report/report_output.h"
#include "platform/runtime/program_locale.h"

using namespace platform;

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    platform::ApplyProgramLocale();
    const int letters = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
    // A second argument prints another file type (22 HTML, 7 saved document) to compare.
    const int fileType = argc > 2 ? atoi(argv[2]) : report::kTipoPdf;

    QTemporaryDir dir;
    demo::DemoOptions options;
    options.customers = letters;
    // Each customer gets four vouchers.
    options.vouchers = letters * 4;
    QString error;
    if (!demo::BuildDemoFiles(dir.filePath(QStringLiteral("BENCH.db")), options, &error)) {
        std::fprintf(stderr, "demo: %s\n", qPrintable(error));
        return 1;
    }
    ado::Connection cnn;
    if (!cnn.Open(QLatin1String("PROVIDER=SQLOLEDB;Server=sqlite:") + dir.path() +
                  QLatin1String(";Database=BENCH;"))) {
        std::fprintf(stderr, "open failed\n");
        return 1;
    }
    // Each customer's open vouchers as the ledger builder leaves them, under a workstation key of
    // its own, so that every letter selects its rows as the run's formula does.
    QSqlQuery q(cnn.database());
    // Customers come in CODIGO order, and letters are printed for the first `letters` of them.
    q.exec(QStringLiteral("SELECT CODIGO FROM VT_CLIENTES ORDER BY CODIGO"));
    QStringList customers;
    while (q.next()) customers << q.value(0).toString();
    // One transaction wraps every insert, so all the rows commit together instead of one commit
    // per row.
    cnn.database().transaction();
    QSqlQuery ins(cnn.database());
    ins.prepare(
        QStringLiteral("INSERT INTO AUX_MAYORES (USUARIO, Cuenta, Fecha, TC, Sucursal, Numero, Letra, "
                       "[IMPORTE-DEBE], [IMPORTE-HABER], "
                       "SALDO_PARCIAL, Vencimiento, SALDO_ACTUAL, SALDO_ANTERIOR) VALUES (?, ?, ?, ?, "
                       "'0001', ?, 'A', ?, ?, ?, ?, ?, ?)"));
    int n = 0;
    // Each customer gets 12 rows. n runs on across customers, so Numero stays unique: the first
    // customer gets 00000001 to 00000012, the second 00000013 onward.
    for (const QString& c : customers) {
        for (int i = 0; i < 12; ++i) {
            // The amount is derived from the running counter: n=0, i=0 gives 1000, and n=5, i=5
            // gives 1000 + 66.25 + 5 = 1071.25.
            const double amount = 1000 + 13.25 * (n % 97) + i;
            // USUARIO holds the customer's workstation key, 'BENCH|' plus the code, and this is
            // the key the selection formula below matches.
            ins.addBindValue(QString(QStringLiteral("BENCH|") + c));
            ins.addBindValue(c);
            ins.addBindValue(QString(QDate(2026, 1, 1).addDays(i * 9).toString(Qt::ISODate) + " 00:00:00"));
            // Rows with i = 3, 7 and 11 are RC, with the amount in HABER and SALDO_PARCIAL 0. The
            // other nine rows are FA, with the amount in DEBE and in SALDO_PARCIAL.
            ins.addBindValue(i % 4 == 3 ? QStringLiteral("RC") : QStringLiteral("FA"));
            ins.addBindValue(QStringLiteral("%1").arg(++n, 8, 10, QLatin1Char('0')));
            ins.addBindValue(i % 4 == 3 ? 0.0 : amount);
            ins.addBindValue(i % 4 == 3 ? amount : 0.0);
            ins.addBindValue(i % 4 == 3 ? 0.0 : amount);
            ins.addBindValue(QString(QDate(2026, 2, 1).addDays(i * 9).toString(Qt::ISODate) + " 00:00:00"));
            // SALDO_ACTUAL is 9000 on every row, so the >= 1500 condition holds for every
            // customer.
            ins.addBindValue(9000.0);
            ins.addBindValue(500.0);
            ins.exec();
        }
    }
    cnn.database().commit();

    QFile::copy(QStringLiteral(SALDOS_SOURCE_DIR "/reports/RP_CartaCtaCte.RPT"),
                dir.filePath(QStringLiteral("RP_CartaCtaCte.RPT")));
    // The lambda holds cnn by reference, and cnn is declared before imp, so it is destroyed after
    // the printer.
    report::SetConnectionProvider([&] { return &cnn; });
    report::ImpresionQt imp;
    imp.pPathSistema = dir.path() + u'/';
    imp.Destino = ImpresionReportes::DestinoArchivo;
    imp.AsignarPropiedad(QStringLiteral("PrintFileType"), fileType);
    const QString out = dir.filePath(QStringLiteral("salida"));
    QDir().mkpath(out);

    const auto start = std::chrono::steady_clock::now();
    int printed = 0;
    for (int i = 0; i < letters && i < customers.size(); ++i) {
        // The file name is the customer code plus "1.PDF" whatever file type is chosen.
        imp.AsignarPropiedad(QStringLiteral("PrintFileName"),
                             QString(out + u'/' + customers[i] + QStringLiteral("1.PDF")));
        const QString sel =
            QStringLiteral("{AUX_MAYORES.USUARIO} = 'BENCH|") + customers[i] +
            QStringLiteral("'  AND {@SALDO_ACTUAL} >= 1500 AND ({Aux_Mayores.SALDO_PARCIAL} ) <> 0");
        if (!imp.ImprimirReporte(
                QStringLiteral("RP_CartaCtaCte.RPT"), {}, sel, {},
                QStringLiteral("Encabezado = 'Le informamos el estado de su cuenta corriente.'"),
                QStringLiteral("PieDePagina = 'Saludos cordiales.'"))) {
            std::fprintf(stderr, "letter %d: %s\n", i, qPrintable(imp.UltimoError.Description));
            // The first failed letter stops the benchmark with exit status 1.
            return 1;
        }
        // CompletarImpresion is called after each letter, so its cost is inside the timed loop.
        imp.CompletarImpresion(20);
        ++printed;
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    // ru_maxrss is in KiB on Linux, so dividing by 1024 gives MiB. It is the peak of the whole
    // process, including the demo build and the inserts.
    getrusage(RUSAGE_SELF, &usage);
    std::printf("letters: %d\ntotal: %.0f ms\nper letter: %.2f ms (goal <= 10 ms)\npeak memory: %.1f MiB\n",
                printed, ms, ms / std::max(1, printed), usage.ru_maxrss / 1024.0);
    return 0;
}
