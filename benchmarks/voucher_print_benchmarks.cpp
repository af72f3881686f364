// Voucher printing as its callers drive it: for each of 1,000 demo sales vouchers (invoices,
// credit and debit notes, the electronic ones with their QR code), the print data of the voucher,
// then the voucher printed into a PDF of its own with the program's report files. Prints the time
// per voucher of the print alone and with its print data, and the peak memory. A second argument
// prints another file type (22 HTML, 7 saved document) to compare.
//   build/benchmarks/voucher_print_benchmarks [vouchers [file type]]

#include <cstdio>
#include <ctime>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "bench_support.h"
#include "core/cargar_configuracion.h"
#include "core/command_line.h"
#include "db/db_dll.h"
#include "platform/ado/ado.h"
#include "platform/report/impresion_qt.h"
#include "platform/report/report_output.h"
#include "platform/runtime/app_info.h"
#include "platform/runtime/program_locale.h"
#include "printing/voucher_data/voucher_data.h"
#include "printing/voucher_print/imprimir_comprobante.h"

using namespace core;
using namespace db;
using namespace platform;
using namespace printing;

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    platform::ApplyProgramLocale();
    const int vouchers = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
    const int fileType = argc > 2 ? atoi(argv[2]) : report::kTipoPdf;
    QTemporaryDir dir;
    // The program folder with the report files, as the build leaves them beside the program.
    const QString programa = dir.filePath(QStringLiteral("programa"));
    const QString reports = QStringLiteral(SALDOS_SOURCE_DIR "/reports");
    for (QDirIterator it(reports, {QStringLiteral("*.RPT"), QStringLiteral("*.rpt")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString file = it.next();
        const QString target = programa + u'/' + QDir(reports).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(file, target);
    }
    platform::SetProgramFolder(programa);
    const QString file = dir.filePath(QStringLiteral("DEMO.db"));
    if (!bench::BuildDemoInChild(file, 200, vouchers * 2)) return 1;
    gPuesto = QStringLiteral("BENCH|VOUCHERS");
    gCantidadDecimales = QStringLiteral("2");
    if (!bench::OpenDemo(file)) return 1;
    report::InstalarImpresion([] { return &gDB->Cnn(); });
    gImpresion->pPathSistema = programa + u'/';

    struct Cpte {
        QString tc, id;
    };
    std::vector<Cpte> lista;
    ado::Recordset rs;
    gDB->AbrirRecordset(
        QStringLiteral(
            "SELECT TOP %1 TC, IDCOMPROBANTE FROM V_MV_CPTE WHERE TC IN ('FC', 'NC', 'ND') ORDER BY ID")
            .arg(vouchers),
        rs);
    for (; !rs.Eof(); rs.MoveNext())
        lista.push_back({rs.Value(QStringLiteral("TC")).toString().trimmed(),
                         rs.Value(QStringLiteral("IDCOMPROBANTE")).toString()});
    gDB->CierraRecordset(rs);
    const PuestoTrabajo puesto{QStringLiteral("bench"), QStringLiteral("vouchers"), gPuesto};
    const QString salida = dir.filePath(QStringLiteral("salida"));
    QDir().mkpath(salida);
    double datosMs = 0, impresionMs = 0, cpuImpresion = 0;
    int fallidos = 0, electronicos = 0;
    for (const Cpte& c : lista) {
        auto inicio = bench::Clock::now();
        QString tc = c.tc;
        printing::ModGlobal::GeneraAuxiliarComprobantes(
            tc, c.id.left(4), c.id.mid(4, 8), c.id.mid(12, 1), QStringLiteral("0"), 3, QString(), QString(),
            QString(), QString(), QString(), QString(), QString(), false, puesto);
        datosMs += bench::Ms(inicio);
        if (c.id.startsWith(QLatin1String("0001"))) ++electronicos;
        inicio = bench::Clock::now();
        const std::clock_t cpu = std::clock();
        gImpresion->AsignarPropiedad(QStringLiteral("PrintFileName"),
                                     QString(salida + u'/' + c.tc + u'_' + c.id));
        gImpresion->AsignarPropiedad(QStringLiteral("PrintFileType"), fileType);
        QStringList orden{QString()}, formulas{QString()};
        QString seleccion;
        qint16 destino = ImpresionReportes::DestinoArchivo;
        bool esAsiento = false;
        if (!printing::ModGlobal::ImprimirComprobante(c.tc, c.id, QStringLiteral("0"), c.tc, orden, seleccion,
                                                      formulas, destino, false, QString(),
                                                      QStringLiteral("Todos"), esAsiento, true, puesto))
            ++fallidos;
        impresionMs += bench::Ms(inicio);
        cpuImpresion += 1000.0 * double(std::clock() - cpu) / CLOCKS_PER_SEC;
    }
    const double n = lista.empty() ? 1.0 : double(lista.size());
    std::printf(
        "voucher printing: %zu vouchers (%d electronic) to file type %d, %.3f ms per voucher printed (goal "
        "<= "
        "10 ms; processor %.3f ms), %.3f ms with its print data, %d not printed, peak %.0f MB\n",
        lista.size(), electronicos, fileType, impresionMs / n, cpuImpresion / n, (impresionMs + datosMs) / n,
        fallidos, bench::PeakMb());
    std::fflush(stdout);
    gImpresion.Release();
    gDB.Release();
    return fallidos == 0 ? 0 : 1;
}
