// The customer lookup as the main window's customer field opens it, over the demo company with
// 10,000 customers: the time from the call to the first paint of the list, and the time of each
// keystroke of the search as you type (key press to the selected row, events processed).
//   build/benchmarks/lookup_benchmarks [customers]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "bench_support.h"
#include "db/db_dll.h"
#include "lookup/lib_cls_cons3.h"
#include "lookup/mascara_consulta.h"
#include "lookup/widgets/lib_frm_cons3.h"
#include "platform/runtime/app_info.h"

using namespace db;
using namespace lookup;

using bench::Clock;
using bench::Mediana;
using bench::Ms;

namespace {

// Notes the first paint of the list's rows.
class PrimeraPintura : public QObject {
public:
    // pintada is set by the first paint event and never reset, which is why each run uses a new
    // object.
    bool pintada = false;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) pintada = true;
        // Returning false lets the paint event still reach the viewport.
        return false;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    // offscreen is set only when the variable is empty, so another platform can be chosen from the
    // environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A non-numeric argument converts to 0 and is raised to 1.
    const int clientes = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("DEMO.db"));
    if (!bench::BuildDemo(file, clientes, 2000)) return 1;
    // The program folder is set here, so consultas.qvt below resolves inside the temporary
    // directory.
    platform::SetProgramFolder(dir.path());
    if (!bench::OpenDemo(file)) return 1;
    gConsultas->gUsarMascarasConsultas = true;
    gConsultas->gRutaMascaraConsultas = platform::ProgramFile(QStringLiteral("consultas.qvt"));
    CrearMascarasConsultas();

    // The customer count from the table is printed beside the lookup's row count, so any row limit
    // shows as a difference between them.
    int enLaBase = 0;
    {
        ado::Recordset rs;
        gDB->AbrirRecordset(QStringLiteral("SELECT count(*) AS N FROM VT_CLIENTES"), rs);
        if (rs.State() == ado::adStateOpen && !rs.Eof()) enLaBase = rs.Value(QStringLiteral("N")).toInt();
        gDB->CierraRecordset(rs);
    }
    // With 7 runs, the median is the fourth-smallest time.
    const int vueltas = 7;
    std::vector<double> apertura, teclas;
    int filas = 0;
    // Each run builds a new window, so the open time includes Form_Load and the first paint.
    for (int v = 0; v < vueltas; ++v) {
        const auto inicio = Clock::now();
        QString busqueda;
        const auto sql =
            ArmarSentenciaConsulta(QStringLiteral("VT_CLIENTES"), busqueda, QString(), QString(), true,
                                   gConsultas->gRutaMascaraConsultas, LimiteConsulta(QString()));
        Lib_FrmCons3 ventana;
        PrimeraPintura pintura;
        ventana.ListView1->viewport()->installEventFilter(&pintura);
        ventana.sql = *sql;
        ventana.CampoDevuelto = QStringLiteral("CODIGO");
        ventana.Form_Load();
        ventana.show();
        while (!pintura.pintada) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        apertura.push_back(Ms(inicio));
        filas = ventana.ListView1->topLevelItemCount();

        QLineEdit* caja = ventana.CmbSearch[0]->lineEdit();
        caja->setFocus();
        // "martinez" is eight keys, and the eight backspaces that follow empty the box again. That
        // makes 16 times per run and 112 over 7 runs.
        for (const char c : QByteArray("martinez")) {
            const auto t = Clock::now();
            QTest::keyClick(caja, c);
            // Events are processed after each key, so the time includes the search that the key
            // sets off.
            QCoreApplication::processEvents();
            teclas.push_back(Ms(t));
        }
        for (int i = 0; i < 8; ++i) {
            const auto t = Clock::now();
            QTest::keyClick(caja, Qt::Key_Backspace);
            QCoreApplication::processEvents();
            teclas.push_back(Ms(t));
        }
        ventana.hide();
    }
    std::printf("customers in the demo: %d; rows in the lookup: %d\n", enLaBase, filas);
    std::printf("open to first paint: median %.1f ms, max %.1f ms (%d runs; goal <= 200 ms)\n",
                Mediana(apertura), *std::max_element(apertura.begin(), apertura.end()), vueltas);
    std::printf("per keystroke: median %.2f ms, max %.2f ms (%zu keys; goal <= 30 ms)\n", Mediana(teclas),
                *std::max_element(teclas.begin(), teclas.end()), teclas.size());
    gDB.Release();
    return 0;
}
