// The voucher report window's print as a user meets it, on the offscreen platform over a small
// demo company with the program folder's report files: "Pantalla" opens the print preview (a
// screenshot of it is kept in the temporary folder's "rp_presupuestos"), "Mensaje" hands the
// printed list to the message form as a PDF with the window's caption as subject.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include "core/cargar_configuracion.h"
#include "core/command_line.h"
#include "core/iniciar_aplicacion.h"
#include "messaging/widgets/frm_enviar.h"
#include "platform/report/impresion_qt.h"
#include "platform/report/widgets/report_dialogs.h"
#include "platform/suite/impresion.h"
#include "support/demo_db_test.h"
#include "support/test_support.h"
#include "voucher_report/destino_impresion.h"
#include "voucher_report/modos_reporte.h"
#include "voucher_report/widgets/rp_presupuestos.h"

using namespace core;
using namespace db;
using namespace messaging;
using namespace platform;
using namespace voucher_report;

using namespace voucher_report;

namespace {

// Returns the first visible print preview among the top-level windows, or null. Hidden dialogs
// left from an earlier print are skipped.
QPrintPreviewDialog* VistaPrevia()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QPrintPreviewDialog*>(w); d && d->isVisible()) return d;
    return nullptr;
}

class ImpresionVentanaTest : public testing_support::SmallDemoDbTest {
protected:
    void SetUp() override
    {
        SmallDemoDbTest::SetUp();
        if (HasFatalFailure()) return;
        // Copied after the base set-up has passed, into the folder named below as pPathSistema.
        testing_support::CopyShippedReports(programa_.path());
        gPuesto = QStringLiteral("PC1|OPERADOR");
        gCadenaODBC = QStringLiteral("DSN=DEMO; UID=ADMIN; PWD=secreto");
        gUsaMultiplesMonedas = true;
        report::InstalarImpresion([] { return gDB->gCnn.get(); });
        // Prints here show a real preview dialog, which the tests find with VistaPrevia.
        report::InstalarVistaPrevia();
        gImpresion->pPathSistema = programa_.path() + u'/';
    }
    void TearDown() override
    {
        // A preview left open would be found by the next test's VistaPrevia.
        if (QPrintPreviewDialog* d = VistaPrevia()) d->close();
        report::SetPreviewHook({});
        gFrmEnviar.Release();
        gImpresion.Release();
        gImpresion.setFactory({});
        report::SetConnectionProvider({});
        gArchivoAdjunto.clear();
        gParametroAdicional.clear();
        SmallDemoDbTest::TearDown();
    }
    // The mode goes through gParametroAdicional, so it must be set before the window is built and
    // loaded.
    std::unique_ptr<Rp_Presupuestos> Abrir(const QString& modo)
    {
        gParametroAdicional = modo;
        auto v = std::make_unique<Rp_Presupuestos>();
        v->Form_Load();
        v->show();
        return v;
    }

    // "Mensaje" on the window: the text of the PDF the message form was given, a copy of which is
    // kept in the temporary folder's "rp_presupuestos" under `copia`.
    QString PdfDelMensaje(Rp_Presupuestos& v, const QString& copia)
    {
        // The message form is modal, so TBarRep1_ItemClick returns only after it closes. A timer
        // polls every 20 ms, reads the attachment path once the form shows, and closes the form.
        QString adjunto;
        QTimer espera;
        QObject::connect(&espera, &QTimer::timeout, [&] {
            if (!gFrmEnviar.exists() || !gFrmEnviar->Cargado() || !gFrmEnviar->Ventana()->isVisible()) return;
            espera.stop();
            adjunto = gFrmEnviar->txtAttach()->text();
            gFrmEnviar->Ventana()->close();
        });
        espera.start(20);
        v.TBarRep1_ItemClick(QStringLiteral("Mensaje"));
        const QString carpeta = QDir::tempPath() + QStringLiteral("/rp_presupuestos");
        QDir().mkpath(carpeta);
        // QFile::copy does not overwrite, so the old copy is removed first.
        QFile::remove(carpeta + u'/' + copia);
        QFile::copy(adjunto, carpeta + u'/' + copia);
        QProcess texto;
        // pdftotext writes the PDF's text to standard output, keeping its layout. If it does not
        // finish within 30 s, the result is empty, which callers assert against.
        texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), adjunto, QStringLiteral("-")});
        return texto.waitForFinished(30000) ? QString::fromUtf8(texto.readAllStandardOutput()) : QString();
    }

    testing_support::ProgramFolderScope programa_;
};

TEST_F(ImpresionVentanaTest, ScreenOpensThePreviewOfTheChosenReport)
{
    auto v = Abrir(QStringLiteral("RM"));
    // OptTipo is indexed by the kind constants.
    v->OptTipo[kControlHuecos]->setChecked(true);
    v->setCampo(QStringLiteral("Fecha_desde"), QStringLiteral("01/01/2020"));
    v->TBarRep1_ItemClick(QStringLiteral("PANTALLA"));
    EXPECT_TRUE(boxes_->asked().empty()) << boxes_->asked().front().prompt.toStdString();
    ASSERT_TRUE(v->UltimaImpresion().impreso);
    // The gap report's file.
    EXPECT_EQ(v->UltimaImpresion().plan.reporte, QStringLiteral("mv_pr4"));
    QPrintPreviewDialog* vista = VistaPrevia();
    ASSERT_NE(vista, nullptr);
    // Waits until the window is exposed, so the screenshot is not blank.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(vista));
    EXPECT_EQ(vista->windowTitle(), QStringLiteral("Control de huecos"));
    EXPECT_FALSE(
        testing_support::SaveScreenshot(*vista, QStringLiteral("rp_presupuestos_vista_previa_huecos"))
            .isEmpty());
    // Closed so that VistaPrevia below finds the second preview.
    vista->close();

    // The summary of work orders goes through the window's report control, maximized.
    auto ot = Abrir(QStringLiteral("OT"));
    ot->TBarRep1_ItemClick(QStringLiteral("Pantalla"));
    EXPECT_TRUE(ot->UltimaImpresion().impreso);
    EXPECT_EQ(ot->Rutinas().CrystalReport1.WindowState, 2);
    vista = VistaPrevia();
    ASSERT_NE(vista, nullptr);
    EXPECT_TRUE(vista->isMaximized());
    EXPECT_TRUE(QTest::qWaitForWindowExposed(vista));
    EXPECT_FALSE(
        testing_support::SaveScreenshot(*vista, QStringLiteral("rp_presupuestos_vista_previa_ot")).isEmpty());
}

TEST_F(ImpresionVentanaTest, MessageGetsThePrintedListAsAPdf)
{
    auto v = Abrir(QStringLiteral("PR"));
    // OptOrden[1] sorts by number.
    v->OptOrden[1]->setChecked(true);
    QString adjunto, asunto, adjuntoPedido;
    // The message form is modal: it is read and closed once it shows.
    QTimer espera;
    QObject::connect(&espera, &QTimer::timeout, [&] {
        if (!gFrmEnviar.exists() || !gFrmEnviar->Cargado() || !gFrmEnviar->Ventana()->isVisible()) return;
        espera.stop();
        FrmEnviar& f = *gFrmEnviar;
        adjunto = f.txtAttach()->text();
        adjuntoPedido = f.archAdjunto;
        asunto = f.Texto(QStringLiteral("Asunto"));
        EXPECT_TRUE(f.MostrarAntes);
        f.Ventana()->close();
    });
    espera.start(20);
    v->TBarRep1_ItemClick(QStringLiteral("Mensaje"));
    // A timer that has stopped means the message form did show.
    EXPECT_FALSE(espera.isActive());
    EXPECT_EQ(asunto, QStringLiteral("Reporte de Presupuestos"));
    EXPECT_TRUE(adjunto.endsWith(QStringLiteral(".PDF"), Qt::CaseInsensitive)) << adjunto.toStdString();
    EXPECT_EQ(adjuntoPedido, adjunto);
    // The form gets a PDF while the print itself wrote the .RPT path in gArchivoAdjunto.
    EXPECT_TRUE(gArchivoAdjunto.endsWith(QStringLiteral(".RPT")));
    QProcess texto;
    texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), adjunto, QStringLiteral("-")});
    ASSERT_TRUE(texto.waitForFinished(30000));
    const QString pdf = QString::fromUtf8(texto.readAllStandardOutput());
    EXPECT_TRUE(pdf.contains(QStringLiteral("DISTRIBUIDORA DEMO S.A."))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("Presupuestos")));
    // Quotes without an advance, not annulled, by number.
    const QString primera =
        rows(QStringLiteral("SELECT IDCOMPROBANTE FROM MV_CPTE WHERE TC = 'PR' AND Anticipo = 0 "
                            "AND Anulada = 0 ORDER BY IDCOMPROBANTE LIMIT 1"));
    // Numbers print as the first 4 characters, a dash and the next 8.
    EXPECT_TRUE(pdf.contains(primera.left(4) + u'-' + primera.mid(4, 8))) << primera.toStdString();
    const QString anticipo =
        rows(QStringLiteral("SELECT IDCOMPROBANTE FROM MV_CPTE WHERE TC = 'PR' AND Anticipo = 1 LIMIT 1"));
    // A quote with an advance must not be listed.
    EXPECT_FALSE(pdf.contains(anticipo.left(4) + u'-' + anticipo.mid(4, 8) + u' ')) << anticipo.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("Comprobantes: ")));
}

// The heading names the list's currency in the modes that choose one, and none in the others: the
// order notes' states, which follow it, are not taken for a currency.
TEST_F(ImpresionVentanaTest, HeadingNamesTheCurrencyWhereTheModeHasOne)
{
    const struct {
        const char* modo;
        bool moneda;
    } casos[] = {{"OT", true}, {"PR", true}, {"RM", false}, {"NP", false}, {"OPG", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.modo);
        auto v = Abrir(QLatin1String(c.modo));
        const QString pdf = PdfDelMensaje(*v, QStringLiteral("moneda_%1.pdf").arg(QLatin1String(c.modo)));
        ASSERT_TRUE(v->UltimaImpresion().impreso);
        ASSERT_FALSE(pdf.isEmpty());
        if (c.moneda) {
            EXPECT_TRUE(pdf.contains(QStringLiteral("Moneda: PESOS"))) << pdf.toStdString();
        } else {
            EXPECT_FALSE(pdf.contains(QStringLiteral("Moneda:"))) << pdf.toStdString();
        }
        // With no state ticked, order notes list the full fixed set of states.
        if (QLatin1String(c.modo) == QLatin1String("NP")) {
            EXPECT_TRUE(
                pdf.contains(QStringLiteral("Estados: Pendiente,Finalizada,Anulada,Preparada,Bloqueada")))
                << pdf.toStdString();
        }
    }
}

// "Agrupar" groups the summary by the chosen sort field; the detail groups by it on its own.
TEST_F(ImpresionVentanaTest, ListsGroupedByTheChosenField)
{
    auto v = Abrir(QStringLiteral("OT"));
    // OptOrden[2] sorts by account; with "Agrupar" the fourth formula sets the group heading to
    // the account.
    v->OptOrden[2]->setChecked(true);
    v->ChkAgrupar->setChecked(true);
    QString pdf = PdfDelMensaje(*v, QStringLiteral("resumen_por_cuenta.pdf"));
    ASSERT_TRUE(v->UltimaImpresion().impreso);
    EXPECT_EQ(v->UltimaImpresion().plan.formulas.value(3), QStringLiteral("Encabezado = {V_MV_Cpte.Cuenta}"));
    const QStringList cuentas = rows(QStringLiteral("SELECT DISTINCT CUENTA FROM MV_CPTE WHERE TC = 'OT' AND "
                                                    "Anulada = 0 AND CUENTA IS NOT NULL ORDER BY CUENTA"))
                                    .split(u';', Qt::SkipEmptyParts);
    ASSERT_FALSE(cuentas.isEmpty());
    // Each account's heading on a line of its own, and a count for each group and the list.
    for (const QString& cuenta : cuentas)
        EXPECT_TRUE(
            pdf.contains(QRegularExpression(QStringLiteral("\n\\s*") + cuenta + QStringLiteral("\\s*\n"))))
            << cuenta.toStdString() << pdf.toStdString();
    // At least one footer per account, plus the list's own.
    EXPECT_GE(pdf.count(QStringLiteral("Comprobantes: ")), cuentas.size() + 1) << pdf.toStdString();

    // The same window switches to the detail sorted by date, which groups by day without
    // "Agrupar".
    v->OptTipo[kDetallado]->setChecked(true);
    v->OptOrden[0]->setChecked(true);
    pdf = PdfDelMensaje(*v, QStringLiteral("detalle_por_fecha.pdf"));
    ASSERT_TRUE(v->UltimaImpresion().impreso);
    const QString dia =
        rows(QStringLiteral("SELECT strftime('%d/%m/%Y', MIN(FECHA)) FROM MV_CPTE WHERE TC = 'OT' "
                            "AND Anulada = 0"));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Total de los artículos de ") + dia)) << pdf.toStdString();
}

// The branch office of the account typed into the window ("+1" passes the field's mask): the
// list of work orders holds those of branch office 1, and says how many.
TEST_F(ImpresionVentanaTest, BranchOfficeTypedInTheWindowListsItsWorkOrders)
{
    const QStringList ordenes =
        rows(QStringLiteral("SELECT IDCOMPROBANTE FROM MV_CPTE WHERE TC = 'OT' AND "
                            "Anulada = 0 AND SUCURSALCUENTA = '1' ORDER BY IDCOMPROBANTE"))
            .split(u';', Qt::SkipEmptyParts);
    // Pins the demo to 4 work orders of branch office 1, so the count below cannot pass vacuously.
    ASSERT_EQ(ordenes.size(), 4);
    const struct {
        const char *desde, *hasta;
    } casos[] = {{"1", "1"}, {"+1", "1"}, {"1", ""}};
    auto v = Abrir(QStringLiteral("OT"));
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.desde) + " - " + c.hasta);
        // Typed key by key and confirmed with Return, so the field's mask applies as it would for
        // a user.
        for (const auto& [campo, texto] : {std::pair{QStringLiteral("Suc_Desde"), c.desde},
                                           std::pair{QStringLiteral("Suc_Hasta"), c.hasta}}) {
            QLineEdit* caja = v->CampoPorNombre(campo);
            ASSERT_TRUE(caja);
            caja->setFocus();
            caja->clear();
            QTest::keyClicks(caja, QLatin1String(texto));
            QTest::keyClick(caja, Qt::Key_Return);
            // The field keeps exactly the typed text, "+1" included.
            EXPECT_EQ(v->Campo(campo), QLatin1String(texto));
        }
        // Each case overwrites the same copy name.
        const QString pdf = PdfDelMensaje(*v, QStringLiteral("ordenes_sucursal_1.pdf"));
        ASSERT_TRUE(v->UltimaImpresion().impreso) << v->UltimaImpresion().mensaje.toStdString();
        EXPECT_TRUE(pdf.contains(QStringLiteral("Comprobantes: 4"))) << pdf.toStdString();
        for (const QString& id : ordenes) EXPECT_TRUE(pdf.contains(id.left(4) + u'-' + id.mid(4, 8)));
    }
}

}  // namespace
