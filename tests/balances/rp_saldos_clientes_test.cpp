// The main window on the offscreen platform over the demo company: the attended and unattended
// load, the list with its totals, sort, checks and cancel, the keys, the tabs, the saves, and a
// screenshot of the loaded list.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

#include "balances/modelo_clientes.h"
#include "balances/modo_envio.h"
#include "balances/widgets/cuadro_progreso.h"
#include "balances/widgets/rp_saldos_clientes.h"
#include "balances_test_db.h"
#include "commandbar/tbar_rep.h"
#include "core/cargar_configuracion.h"
#include "core/command_line.h"
#include "demo_schema.h"
#include "platform/runtime/settings.h"
#include "support/qstring_printer.h"
#include "support/test_support.h"
#include "support/textos_enteros.h"

using namespace balances;
using namespace core;
using namespace db;
using namespace messaging;

using namespace balances;

namespace {

class VentanaTest : public balances_test::DemoDbTest {
protected:
    void SetUp() override
    {
        DemoDbTest::SetUp();
        gUnidadNegocio = QStringLiteral("   1");
    }
    void TearDown() override
    {
        gParametroAdicional.clear();
        DemoDbTest::TearDown();
    }
    static bool Activa(QWidget* w)
    {
        w->show();
        w->activateWindow();
        return QTest::qWaitForWindowActive(w);
    }
    // The window shown and its list loaded from the customer `desde` on ("ZZ": the three customers
    // made for the list; empty: the whole demo).
    static void Cargar(RP_SaldosClientes& v, const QString& desde)
    {
        ASSERT_TRUE(v.Form_Load());
        ASSERT_TRUE(Activa(&v));
        v.setCampo(QStringLiteral("CLIENTE_DESDE"), desde);
        v.CmdCargar->click();
    }
    static QString Celda(const RP_SaldosClientes& v, int fila, int columna)
    {
        return v.orden->index(fila, columna).data().toString();
    }
};

TEST_F(VentanaTest, AttendedLoadPreparesTheWindow)
{
    RP_SaldosClientes v;
    ASSERT_TRUE(v.Form_Load());
    EXPECT_FALSE(v.isVisible());  // main shows it
    EXPECT_FALSE(v.Desatendido);
    EXPECT_EQ(v.windowTitle(), QString::fromUtf8("Notificación de Saldos De Clientes"));
    EXPECT_EQ(v.Campo(QStringLiteral("FECHA_DESDE")), QString());
    EXPECT_EQ(v.Campo(QStringLiteral("fecha_hasta")), FechaServidor().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_TRUE(v.lblCantidadClientes->text().isEmpty());
    EXPECT_TRUE(v.lblTotalPendiente->text().isEmpty());
    EXPECT_EQ(v.SSTab1->currentIndex(), 0);
    EXPECT_EQ(v.Campo(QStringLiteral("ASUNTO")), QStringLiteral("Estado de cuenta - <NOMBRE>"));
    EXPECT_EQ(v.txtDiasHasta->text(), QStringLiteral("30"));
    EXPECT_EQ(v.txtDiasHasta3->text(), QStringLiteral("90"));
    EXPECT_FALSE(v.ChkSoloMensaje->isChecked());
    EXPECT_TRUE(v.ChkNoMostrarAnuladas->isChecked());
    EXPECT_FALSE(v.ChkCldeBja->isChecked());
    EXPECT_FLOAT_EQ(v.TBarRep1->TopOffset(), -30.0f);
    // The bar: the report set, every item usable, with its picture; the printer not checkable.
    ASSERT_EQ(v.TBarRep1->mCount(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(v.TBarRep1->slot(i).mKey.toStdString());
        EXPECT_TRUE(v.TBarRep1->slot(i).mVisible);
        EXPECT_TRUE(v.TBarRep1->slot(i).mEnabled);
        EXPECT_FALSE(v.TBarRep1->slot(i).mCheckable);
        EXPECT_FALSE(v.TBarRep1->CurrentImageFile(i).isEmpty());
    }
    EXPECT_FALSE(v.TBarRep1->ImpresoraCheckable());
    v.Form_Unload();
}

// A window opened while a run of the task holds the running copy's lock cannot take it; it takes
// it once that run has gone, so that the task's next run finds the window and stops it.
TEST_F(VentanaTest, AWindowOpenedDuringARunTakesTheLockOnceTheRunHasGone)
{
    const QString ruta = dir_.filePath(QStringLiteral("copia.pid"));
    platform::SetSettingOverride(QStringLiteral("Tarea/ArchivoBloqueo"), ruta);
    QProcess corrida;
    ASSERT_TRUE(balances_test::IniciarCopiaQueEspera(corrida, ruta));
    const QByteArray pidCorrida = QByteArray::number(corrida.processId());

    RP_SaldosClientes v;
    ASSERT_TRUE(v.Form_Load());
    QTest::qWait(200);
    EXPECT_EQ(balances_test::TextoBloqueo(ruta), pidCorrida);
    corrida.kill();
    corrida.waitForFinished();
    const QByteArray propio = QByteArray::number(QCoreApplication::applicationPid());
    EXPECT_TRUE(QTest::qWaitFor([&] { return balances_test::TextoBloqueo(ruta) == propio; }, 10000))
        << balances_test::TextoBloqueo(ruta).constData();
    v.Form_Unload();
    platform::ClearSettingOverrides();
}

// While the lock cannot be had (here a folder where its file should be) the window opens and works
// without it (the task's runs refuse to send meanwhile); it takes the lock once the path is mended.
TEST_F(VentanaTest, AWindowOpenedWhileTheLockCannotBeHadTakesItOnceItIsMended)
{
    const QString ruta = dir_.filePath(QStringLiteral("copia.pid"));
    ASSERT_TRUE(QDir().mkpath(ruta));
    platform::SetSettingOverride(QStringLiteral("Tarea/ArchivoBloqueo"), ruta);
    RP_SaldosClientes v;
    ASSERT_TRUE(v.Form_Load());
    EXPECT_TRUE(v.CmdCargar->isEnabled());
    ASSERT_TRUE(QDir().rmdir(ruta));
    const QByteArray propio = QByteArray::number(QCoreApplication::applicationPid());
    EXPECT_TRUE(QTest::qWaitFor([&] { return balances_test::TextoBloqueo(ruta) == propio; }, 10000));
    v.Form_Unload();
    platform::ClearSettingOverrides();
}

TEST_F(VentanaTest, UnattendedRunLoadsTheListAndEndsWithoutShowing)
{
    gParametroAdicional = QStringLiteral("1");
    exec(
        QStringLiteral("INSERT INTO MA_EMAILMOV (Para, Mensaje, FechaHora, TC, Status, Cuenta) VALUES "
                       "('a@x.example', 'm', '2025-06-02 11:30:00', '', 'OK', 'ZZDOSCONTACTOS')"));
    // The run sends the letters too: one customer has addresses, and the letter report is in
    // the program folder.
    exec(QStringLiteral("UPDATE MA_CUENTASADIC SET mail = '' WHERE CODIGO <> 'ZZDOSCONTACTOS'"));
    exec(QStringLiteral(
        "UPDATE MA_CONTACTOS SET email = '', mailPGCB = 0 WHERE CuentaRel <> 'ZZDOSCONTACTOS'"));
    testing_support::ProgramFolderScope programa;
    ASSERT_TRUE(QFile::copy(QStringLiteral(SALDOS_SOURCE_DIR "/reports/RP_CartaCtaCte.RPT"),
                            programa.file(QStringLiteral("RP_CartaCtaCte.RPT"))));
    const QString antes = rows(QStringLiteral("SELECT MAX(id) FROM MA_EMAILMOV"));
    RP_SaldosClientes v;
    v.ChkImputacion->setChecked(true);
    EXPECT_FALSE(v.Form_Load());
    EXPECT_FALSE(v.isVisible());
    EXPECT_TRUE(v.Desatendido);
    EXPECT_EQ(gModoEnvio, 1);
    // The run is the balances library's, on the values it forces: the window's boxes and list
    // take no part (what the run forces is checked with the run itself).
    EXPECT_TRUE(v.ChkImputacion->isChecked());
    EXPECT_EQ(v.modelo->rowCount(), 0);
    EXPECT_FALSE(gDB.exists());  // the session was ended
    // The one customer with an address had its letter's attempt logged, after the earlier message.
    QStringList cuentas;
    {
        QString error;
        QSqlDatabase db = demo::OpenSqliteFile(file_, QStringLiteral("ventana_test"), &error);
        QSqlQuery q(db);
        ASSERT_TRUE(
            q.exec(QStringLiteral("SELECT Cuenta FROM MA_EMAILMOV WHERE id >= %1 ORDER BY id").arg(antes)))
            << error.toStdString();
        while (q.next()) cuentas << q.value(0).toString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("ventana_test"));
    EXPECT_EQ(cuentas, (QStringList{QStringLiteral("ZZDOSCONTACTOS"), QStringLiteral("ZZDOSCONTACTOS")}));
}

TEST_F(VentanaTest, OtherAdditionalParametersStayAttended)
{
    for (const char* p : {"Email_Prueba", "", "11"}) {
        gParametroAdicional = QString::fromLatin1(p);
        RP_SaldosClientes v;
        EXPECT_TRUE(v.Form_Load()) << p;
        EXPECT_FALSE(v.Desatendido);
    }
}

TEST_F(VentanaTest, LoadShowsRowsTotalsSortsAndChecks)
{
    RP_SaldosClientes v;
    ASSERT_TRUE(v.Form_Load());
    ASSERT_TRUE(Activa(&v));
    v.setCampo(QStringLiteral("CLIENTE_DESDE"), QStringLiteral("ZZ"));
    v.CmdCargar->click();
    ASSERT_EQ(v.modelo->rowCount(), 3);
    EXPECT_EQ(v.lblCantidadClientes->text(), QStringLiteral("3"));
    EXPECT_EQ(v.lblCantidadCptes->text(), QStringLiteral("0"));
    EXPECT_EQ(v.lblTotalPendiente->text(), QStringLiteral("3.703,68"));
    EXPECT_EQ(v.picProgress[0]->texto(), QStringLiteral(" 100%"));

    v.ListView1->header()->sectionClicked(kColCuenta);
    EXPECT_EQ(Celda(v, 0, 0), QStringLiteral("ZZDOSCONTACTOS"));
    v.ListView1->header()->sectionClicked(kColCuenta);
    EXPECT_EQ(Celda(v, 0, 0), QStringLiteral("ZZSINCPTES"));
    v.ListView1->header()->sectionClicked(kColMail);  // any other column: ascending again
    EXPECT_EQ(Celda(v, 0, kColMail), QStringLiteral(" "));

    // A click on the selected row's code starts a label edit, which the form cancels: no editor
    // opens and the code stays as it is.
    const QModelIndex codigo = v.orden->index(0, kColCuenta);
    const QString antes = Celda(v, 0, kColCuenta);
    v.ListView1->setCurrentIndex(codigo);
    QTest::mouseClick(v.ListView1->viewport(), Qt::LeftButton, {}, v.ListView1->visualRect(codigo).center());
    QTest::qWait(QApplication::doubleClickInterval() + 200);
    EXPECT_EQ(v.ListView1->viewport()->findChild<QLineEdit*>(), nullptr);
    EXPECT_EQ(v.ListView1->indexWidget(codigo), nullptr);
    EXPECT_EQ(Celda(v, 0, kColCuenta), antes);

    v.CmdDeSeleccionar->click();
    EXPECT_TRUE(v.modelo->FilasMarcadas().empty());
    v.CmdSeleccionar->click();
    EXPECT_EQ(v.modelo->FilasMarcadas().size(), 1u);

    // A load that finds nothing leaves the totals as they were.
    v.setCampo(QStringLiteral("CLIENTE_DESDE"), QStringLiteral("ZZZZZ"));
    v.CmdCargar->click();
    EXPECT_EQ(v.modelo->rowCount(), 0);
    EXPECT_EQ(v.lblCantidadClientes->text(), QStringLiteral("3"));
    v.Form_Unload();
}

// A click on a column's header, as the user makes it: on the section, in the header's viewport.
void ClicEnEncabezado(const RP_SaldosClientes& v, int columna)
{
    QHeaderView* h = v.ListView1->header();
    const QPoint centro(h->sectionViewportPosition(columna) + h->sectionSize(columna) / 2, h->height() / 2);
    ASSERT_TRUE(h->viewport()->rect().contains(centro)) << columna;
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, centro);
}

// The value a cell shows, read from its text as a user reads it: an amount ("  -9.376,85"), a
// padded count or a day-first date; none for an empty cell.
std::optional<double> ValorMostrado(const QString& texto, int columna)
{
    const QString t = texto.trimmed();
    if (t.isEmpty()) return std::nullopt;
    if (columna == kColMasAntigua) {
        const QDate d = QDate::fromString(t.left(10), QStringLiteral("dd/MM/yyyy"));
        EXPECT_TRUE(d.isValid()) << t.toStdString();
        return double(d.toJulianDay());
    }
    bool ok = false;
    const double d =
        QString(t).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    EXPECT_TRUE(ok) << t.toStdString();
    return d;
}

// The list in the shown order of `columna` is sorted by its values, ascending or descending, its
// empty cells together at one end.
::testing::AssertionResult OrdenadaPorValor(const RP_SaldosClientes& v, int columna, bool ascendente)
{
    std::vector<std::optional<double>> valores;
    for (int f = 0; f < v.orden->rowCount(); ++f)
        valores.push_back(ValorMostrado(v.orden->index(f, columna).data().toString(), columna));
    int bloques = 0;  // runs of empty cells
    for (size_t i = 0; i < valores.size(); ++i) {
        if (!valores[i] && (i == 0 || valores[i - 1])) ++bloques;
        if (i == 0 || !valores[i] || !valores[i - 1]) continue;
        if (ascendente ? *valores[i] < *valores[i - 1] : *valores[i] > *valores[i - 1])
            return ::testing::AssertionFailure()
                   << "row " << i << ": "
                   << v.orden->index(int(i) - 1, columna).data().toString().toStdString() << " then "
                   << v.orden->index(int(i), columna).data().toString().toStdString();
    }
    const bool enUnExtremo = bloques == 0 || (bloques == 1 && (!valores.front() || !valores.back()));
    if (!enUnExtremo) return ::testing::AssertionFailure() << "empty cells in " << bloques << " places";
    return ::testing::AssertionSuccess();
}

// The balance (credits and debts), the counts, the days and the oldest voucher's date sort by
// their values, whatever their texts' padding and day-first form: a click sorts ascending, the
// next one descending, and a new load keeps the order. Text columns keep their texts' order.
TEST_F(VentanaTest, HeaderClicksSortNumbersAndDatesByTheirValues)
{
    RP_SaldosClientes v;
    ASSERT_NO_FATAL_FAILURE(Cargar(v, QString()));
    ASSERT_GT(v.orden->rowCount(), 100);
    // The demo holds what shows the faults: credits beside debts, customers without vouchers,
    // oldest vouchers in different months and years.
    bool credito = false, sinComprobantes = false;
    for (int f = 0; f < v.modelo->rowCount(); ++f) {
        credito |= v.modelo->Fila(f).columnas[kColSaldo].contains(QLatin1Char('-'));
        sinComprobantes |= v.modelo->Fila(f).columnas[kColDiasAtraso].isEmpty();
    }
    ASSERT_TRUE(credito);
    ASSERT_TRUE(sinComprobantes);

    for (const int columna : {kColSaldo, kColCantidad, kColMasAntigua, kColDiasAtraso}) {
        SCOPED_TRACE(columna);
        ClicEnEncabezado(v, columna);
        EXPECT_TRUE(OrdenadaPorValor(v, columna, true));
        ClicEnEncabezado(v, columna);
        EXPECT_TRUE(OrdenadaPorValor(v, columna, false));
    }
    ClicEnEncabezado(v, kColSaldo);  // after another column: ascending again
    EXPECT_TRUE(OrdenadaPorValor(v, kColSaldo, true));
    EXPECT_TRUE(v.orden->index(0, kColSaldo).data().toString().contains(QLatin1Char('-')));
    // The shown texts stay as they are: padded to 15, in the amounts' form.
    EXPECT_EQ(v.orden->index(0, kColSaldo).data().toString().size(), 15);

    ClicEnEncabezado(v, kColSaldo);
    v.CmdCargar->click();
    ASSERT_GT(v.orden->rowCount(), 100);
    EXPECT_TRUE(OrdenadaPorValor(v, kColSaldo, false));

    ClicEnEncabezado(v, kColRazonSocial);
    QStringList textos;
    for (int f = 0; f < v.orden->rowCount(); ++f)
        textos << v.orden->index(f, kColRazonSocial).data().toString();
    QStringList enOrden = textos;
    std::stable_sort(enOrden.begin(), enOrden.end(),
                     [](const QString& a, const QString& b) { return a.compare(b) < 0; });
    EXPECT_EQ(textos, enOrden);
    v.Form_Unload();
}

// Space ticks and unticks the current row, whichever of its cells was clicked; the click alone
// leaves the box as it was.
TEST_F(VentanaTest, SpaceTicksAndUnticksTheClickedRow)
{
    RP_SaldosClientes v;
    ASSERT_NO_FATAL_FAILURE(Cargar(v, QStringLiteral("ZZ")));
    ASSERT_EQ(v.orden->rowCount(), 3);
    auto marcada = [&](int fila) {
        return v.modelo->Fila(v.orden->mapToSource(v.orden->index(fila, 0)).row()).marcada;
    };
    const std::pair<int, int> clics[] = {
        {0, kColSaldo}, {1, kColRazonSocial}, {2, kColDiasAtraso}, {0, kColCuenta}};
    for (const auto& [fila, columna] : clics) {
        SCOPED_TRACE(testing::Message() << "row " << fila << ", column " << columna);
        const bool antes = marcada(fila);
        std::vector<bool> todas;
        for (int f = 0; f < 3; ++f) todas.push_back(marcada(f));
        const QRect celda = v.ListView1->visualRect(v.orden->index(fila, columna));
        ASSERT_TRUE(v.ListView1->viewport()->rect().contains(celda));
        // On the cell's right part: clear of the code's check box and icon.
        QTest::mouseClick(v.ListView1->viewport(), Qt::LeftButton, {},
                          QPoint(celda.right() - 4, celda.center().y()));
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        ASSERT_EQ(QApplication::focusWidget(), v.ListView1);
        ASSERT_EQ(v.ListView1->currentIndex().row(), fila);
        EXPECT_EQ(marcada(fila), antes);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        EXPECT_EQ(marcada(fila), !antes);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        EXPECT_EQ(marcada(fila), antes);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        EXPECT_EQ(marcada(fila), !antes);
        EXPECT_EQ(v.orden->index(fila, kColCuenta).data(Qt::CheckStateRole).toInt(),
                  antes ? Qt::Unchecked : Qt::Checked);
        for (int otra = 0; otra < 3; ++otra) {
            if (otra == fila) continue;
            EXPECT_EQ(marcada(otra), todas[size_t(otra)]) << "row " << otra;
        }
    }
    v.Form_Unload();
}

TEST_F(VentanaTest, CancelDuringTheLoadKeepsTheRowsSoFar)
{
    RP_SaldosClientes v;
    ASSERT_TRUE(v.Form_Load());
    QObject::connect(v.modelo, &QAbstractItemModel::rowsInserted, &v, [&v] {
        if (v.modelo->rowCount() == 5) v.CmdCancel[0]->click();
    });
    v.CmdCargar->click();
    EXPECT_EQ(v.modelo->rowCount(), 5);
    EXPECT_EQ(v.lblCantidadClientes->text(), QStringLiteral("5"));
    EXPECT_FALSE(v.cargando());
    v.Form_Unload();
}

TEST_F(VentanaTest, KeysMoveThroughFieldsAndEscCloses)
{
    auto* v = new RP_SaldosClientes;
    ASSERT_TRUE(v->Form_Load());
    ASSERT_TRUE(Activa(v));
    QWidget* desde = v->txtfields(0);
    QWidget* hasta = v->txtfields(1);
    desde->setFocus();
    QTRY_VERIFY(desde->hasFocus());
    QTest::keyClick(desde, Qt::Key_Return);
    QTRY_VERIFY(hasta->hasFocus());
    QTest::keyClick(hasta, Qt::Key_Up);
    QTRY_VERIFY(desde->hasFocus());
    QTest::keyClick(desde, Qt::Key_Down);
    QTRY_VERIFY(hasta->hasFocus());
    EXPECT_EQ(v->IndiceActivo, 1);
    // F5 is "CONSULTAR": the list stays as it is, the window stays open.
    QTest::keyClick(hasta, Qt::Key_F5);
    EXPECT_TRUE(v->isVisible());
    // Esc is "CERRAR" (the bar has no usable "CANCELAR"): the templates are saved and the
    // session ends.
    v->setCampo(QStringLiteral("ASUNTO2"), QStringLiteral("Asunto nuevo"));
    QTest::keyClick(hasta, Qt::Key_Escape);
    EXPECT_FALSE(v->isVisible());
    EXPECT_FALSE(gDB.exists());
    delete v;
    // Reopen to see what was stored.
    gDB->OpenServerADODB(false, ado::adUseClient, core_test::ConnectionText(file_, QStringLiteral("DEMO")),
                         false, false);
    EXPECT_EQ(rows(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'EMAIL_ASUNTO3'")),
              QStringLiteral("Asunto nuevo"));
}

TEST_F(VentanaTest, TabsAndFocusLossSave)
{
    RP_SaldosClientes v;
    ASSERT_TRUE(v.Form_Load());
    ASSERT_TRUE(Activa(&v));
    v.SSTab2->setCurrentIndex(2);
    v.SSTab1->setCurrentIndex(1);
    EXPECT_EQ(v.SSTab2->currentIndex(), 0);
    EXPECT_EQ(v.SSTab2->tabText(0), QStringLiteral("Mensaje 1 "));
    v.SSTab2->setCurrentIndex(3);
    EXPECT_FALSE(v.frmDetalleVariable->isVisible());
    v.SSTab2->setCurrentIndex(1);
    EXPECT_TRUE(v.frmDetalleVariable->isVisible());

    auto* cuerpo = qobject_cast<QPlainTextEdit*>(v.txtfields(19));
    ASSERT_NE(cuerpo, nullptr);
    cuerpo->setFocus();
    QTRY_VERIFY(cuerpo->hasFocus());
    cuerpo->setPlainText(QString());
    v.txtDiasHasta2->setFocus();
    QTRY_VERIFY(v.txtDiasHasta2->hasFocus());
    EXPECT_EQ(rows(QStringLiteral("SELECT VALORAUX FROM TA_CONFIGURACION WHERE CLAVE = 'EMAIL_MENSAJE2'")),
              QString());
    v.Form_Unload();
}

TEST_F(VentanaTest, SalirAndTheBarsCerrarEndTheSession)
{
    for (int via = 0; via < 2; ++via) {
        SCOPED_TRACE(via == 0 ? "Salir" : "Cerrar");
        if (!gDB.exists() || gDB->Cnn().State() != ado::adStateOpen)
            gDB->OpenServerADODB(false, ado::adUseClient,
                                 core_test::ConnectionText(file_, QStringLiteral("DEMO")), false, false);
        RP_SaldosClientes v;
        ASSERT_TRUE(v.Form_Load());
        ASSERT_TRUE(Activa(&v));
        v.TxtDoc->setText(QStringLiteral("doc%1.pdf").arg(via));
        if (via == 0) {
            v.MnuSalir->trigger();
        } else {
            QString tag = QStringLiteral("Cerrar");  // a click raises the caption
            v.TBarRep1_ItemClick(tag);
        }
        EXPECT_FALSE(v.isVisible());
        EXPECT_FALSE(gDB.exists());
        gDB->OpenServerADODB(false, ado::adUseClient,
                             core_test::ConnectionText(file_, QStringLiteral("DEMO")), false, false);
        EXPECT_EQ(rows(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'NOTIFICACIONDOC'")),
                  QStringLiteral("doc%1.pdf").arg(via));
    }
}

TEST(TextoProgreso, AsTheSystemWritesIt)
{
    EXPECT_EQ(TextoProgreso(45.6, QString()), QStringLiteral(" 46%"));
    EXPECT_EQ(TextoProgreso(0, QString()), QStringLiteral(" %"));
    EXPECT_EQ(TextoProgreso(100, QStringLiteral("Enviando")), QStringLiteral("Enviando 100%"));
}

// Every caption, value and list shows whole on each tab, with the longest values the range
// fields take: a 15-character account code, dates, seller codes, a minimum balance.
TEST_F(VentanaTest, EveryTextShowsWholeOnEachTab)
{
    RP_SaldosClientes v;
    ASSERT_TRUE(v.Form_Load());
    ASSERT_TRUE(Activa(&v));
    const std::pair<const char*, const char*> valores[] = {
        {"CLIENTE_DESDE", "130100001234567"}, {"CLIENTE_Hasta", "999999999999999"},
        {"FECHA_DESDE", "28/02/2026"},        {"FECHA_Hasta", "31/12/2026"},
        {"VENDEDOR_DESDE", "9999"},           {"VENDEDOR_Hasta", "8888"},
        {"SaldoMayorA", "1.000.000,00"},
    };
    for (const auto& [campo, valor] : valores) v.setCampo(QLatin1String(campo), QLatin1String(valor));
    for (int tab = 0; tab < v.SSTab1->count(); ++tab) {
        v.SSTab1->setCurrentIndex(tab);
        QApplication::processEvents();
        EXPECT_EQ(testing_support::TextosCortados(v), QStringList()) << "tab " << tab;
    }
    v.Form_Unload();
}

// A row of the list is one line high and its cells show their texts on one line, whatever the
// last mail holds: the whole message, line breaks and all, as a run writes it after each letter
// and as the list's load reads it from the send log.
TEST_F(VentanaTest, RowsStayOneLineHighWhateverTheLastMailHolds)
{
    RP_SaldosClientes v;
    ASSERT_NO_FATAL_FAILURE(Cargar(v, QStringLiteral("ZZ")));
    ASSERT_EQ(v.orden->rowCount(), 3);
    // The demo's send log has no account-level row: every last mail is empty, every row one line.
    const int alto = v.ListView1->visualRect(v.orden->index(0, kColCuenta)).height();
    ASSERT_GT(alto, 0);
    ASSERT_LT(alto, 2 * v.ListView1->fontMetrics().lineSpacing());
    auto* delegado = qobject_cast<QStyledItemDelegate*>(v.ListView1->itemDelegate());
    ASSERT_NE(delegado, nullptr);
    auto mostrado = [&](int fila) {
        return delegado->displayText(v.orden->index(fila, kColUltimoEnvio).data(), QLocale());
    };
    auto altoFila = [&](int fila) {
        return v.ListView1->visualRect(v.orden->index(fila, kColCuenta)).height();
    };

    const struct {
        const char* mensaje;
        const char* visto;
    } casos[] = {
        {"Estimado cliente:\r\nSu saldo es de $ 1.500,00\r\n\r\nSaludos",
         "Estimado cliente: Su saldo es de $ 1.500,00  Saludos"},
        {"uno\ndos\rtres\r\n", "uno dos tres "},
        {"Sr. RODRIGUEZ\r\n\r\nLe informamos\r\nque su cuenta\r\nregistra\r\nun saldo\r\nvencido\r\n"
         "de 336 dias\r\n\r\nAtte.\r\nCobranzas",
         "Sr. RODRIGUEZ  Le informamos que su cuenta registra un saldo vencido de 336 dias  Atte. Cobranzas"},
    };
    const QString primero = v.orden->index(0, kColCuenta).data().toString();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        const QString mensaje = QString::fromUtf8(c.mensaje);
        const QString visto = QString::fromUtf8(c.visto);
        // As a run writes it after the first row's letter (the first row sets every row's height).
        const QString envio = QStringLiteral("13/12/2026 10:00:00 a@x.example ");
        ASSERT_TRUE(v.modelo->setColumna(QStringLiteral("D") + primero, kColUltimoEnvio, envio + mensaje));
        QApplication::processEvents();
        EXPECT_EQ(mostrado(0), envio + visto);
        EXPECT_EQ(altoFila(0), alto);
        EXPECT_EQ(altoFila(1), alto);

        // As the load reads it from the send log.
        exec(QStringLiteral("DELETE FROM MA_EMAILMOV WHERE Cuenta = '%1'").arg(primero));
        exec(QStringLiteral("INSERT INTO MA_EMAILMOV (Para, Mensaje, FechaHora, TC, Status, Cuenta) VALUES "
                            "('a@x.example', '%1', '2026-12-13 10:00:00', '', 'OK', '%2')")
                 .arg(mensaje, primero));
        v.CmdCargar->click();
        QApplication::processEvents();
        ASSERT_EQ(v.orden->index(0, kColCuenta).data().toString(), primero);
        EXPECT_TRUE(v.orden->index(0, kColUltimoEnvio).data().toString().endsWith(mensaje));
        EXPECT_TRUE(mostrado(0).endsWith(QStringLiteral("a@x.example ") + visto))
            << mostrado(0).toStdString();
        EXPECT_EQ(altoFila(0), alto);
        EXPECT_EQ(altoFila(1), alto);
    }
    // Nor does a load while the list shows its last columns (the code's check box and icon out of
    // sight) make the rows lower than that.
    QScrollBar* barra = v.ListView1->horizontalScrollBar();
    ASSERT_GT(barra->maximum(), 0);
    barra->setValue(barra->maximum());
    v.CmdCargar->click();
    QApplication::processEvents();
    EXPECT_EQ(altoFila(0), alto);
    barra->setValue(0);
    QApplication::processEvents();
    EXPECT_EQ(altoFila(0), alto);
    v.Form_Unload();
}

// The whole demo list on screen, saved for a person to look at.
TEST_F(VentanaTest, ScreenshotOfTheLoadedList)
{
    RP_SaldosClientes v;
    ASSERT_NO_FATAL_FAILURE(Cargar(v, QString()));
    ASSERT_GT(v.modelo->rowCount(), 100);
    QApplication::processEvents();
    EXPECT_FALSE(testing_support::SaveScreenshot(v, QStringLiteral("balances_window")).isEmpty());
    v.SSTab1->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_FALSE(testing_support::SaveScreenshot(v, QStringLiteral("balances_templates")).isEmpty());
    v.SSTab1->setCurrentIndex(2);
    QApplication::processEvents();
    EXPECT_FALSE(testing_support::SaveScreenshot(v, QStringLiteral("balances_notifications")).isEmpty());
    v.Form_Unload();
}

}  // namespace
