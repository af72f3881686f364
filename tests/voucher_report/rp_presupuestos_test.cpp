// The voucher report window on the offscreen platform over a small demo company: the six modes
// (visible controls and captions as a table, and a screenshot of each), the report-kind rules,
// the lists and their buttons, the keys and focus of the filter fields, the lookups, and the
// print command's first stage with its refusal of what cannot be read.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include "codesearch/widgets/busqueda_codigo.h"
#include "commandbar/tbar_rep.h"
#include "core/cargar_configuracion.h"
#include "core/command_line.h"
#include "db/db_dll.h"
#include "lookup/lib_cls_cons3.h"
#include "platform/suite/impresion.h"
#include "platform/suite/info_equipo.h"
#include "platform/suite/utilidades_suite.h"
#include "support/demo_db_test.h"
#include "support/dialogo_fecha.h"
#include "support/test_support.h"
#include "support/textos_enteros.h"
#include "ventanas_guionadas.h"
#include "voucher_report/destino_impresion.h"
#include "voucher_report/modos_reporte.h"
#include "voucher_report/widgets/rp_presupuestos.h"

using namespace core;
using namespace db;
using namespace lookup;
using namespace platform;
using namespace voucher_report;

using namespace voucher_report;

// Waits for a condition that follows posted events (the focus moved by a synthesized Tab); the
// generous limit costs nothing when the condition holds and keeps a loaded machine from failing it.
#define ESPERAR(condicion) ASSERT_TRUE(QTest::qWaitFor([&] { return bool(condicion); }, 20000)) << #condicion

namespace {

class VentanaTest : public testing_support::SmallDemoDbTest {
protected:
    void SetUp() override
    {
        SmallDemoDbTest::SetUp();
        gUsaMultiplesMonedas = true;  // as the demo's configuration loads it
        gColorFondo = 0x00FFFF;       // yellow (VB colours are BGR)
        gColorLetra = 0x0000FF;       // red
        SetVentanasConsulta(ventanas_);
    }
    void TearDown() override
    {
        SetVentanasConsulta(nullptr);
        gParametroAdicional.clear();
        SmallDemoDbTest::TearDown();
    }
    std::unique_ptr<Rp_Presupuestos> Abrir(const QString& modo)
    {
        gParametroAdicional = modo;
        auto v = std::make_unique<Rp_Presupuestos>();
        v->Form_Load();
        return v;
    }
    static bool Activa(QWidget* w)
    {
        w->show();
        w->activateWindow();
        return QTest::qWaitForWindowActive(w);
    }
    // The window's optional controls that show, by name (arrays with their captions).
    static QStringList Visibles(const Rp_Presupuestos& v)
    {
        QStringList nombres;
        auto ver = [&](const QWidget* w, const QString& nombre) {
            if (w->isVisibleTo(&v)) nombres << nombre;
        };
        for (int i = 0; i < kTiposReporte; ++i)
            ver(v.OptTipo[size_t(i)], QStringLiteral("OptTipo(%1)").arg(i));
        for (int i = 0; i < kOpcionesOrden; ++i)
            ver(v.OptOrden[size_t(i)], QStringLiteral("OptOrden(%1)").arg(i));
        for (int i = 0; i < kCasillasEstado; ++i)
            ver(v.ChkEstado[size_t(i)], QStringLiteral("ChkEstado(%1)").arg(i));
        for (const QWidget* w : std::initializer_list<const QWidget*>{
                 v.CmbMoneda, v.chkEnComodato, v.chkDevComodato, v.chkSinValor, v.chkKg, v.ChkAgrupar,
                 v.frmFiltroTecnico, v.FrmZona, v.FrmArticulo, v.frmRubros, v.FrmEstados, v.lstStatus,
                 v.FrmDepositos, v.lvwDepositos, v.frmUnegocioDestino, v.frmUnidadesNegocio,
                 v.CampoPorNombre(QStringLiteral("Suc_Desde")),
                 v.CampoPorNombre(QStringLiteral("Suc_Hasta"))})
            ver(w, w->objectName() == QLatin1String("txtfields") ? forms_DataField(w) : w->objectName());
        nombres.sort();
        return nombres;
    }
    static QString forms_DataField(const QWidget* w) { return w->property("DataField").toString(); }
    std::shared_ptr<VentanasGuionadas> ventanas_ = std::make_shared<VentanasGuionadas>();
};

struct CasoModo {
    const char* modo;
    const char* caption;
    const char* comprobante;
    const char* estado1;
    QStringList mas;    // shown besides the common ones
    QStringList menos;  // common ones hidden
};

TEST_F(VentanaTest, EveryModeCaptionsAndVisibleControls)
{
    const QStringList comunes = {QStringLiteral("OptTipo(0)"),        QStringLiteral("OptTipo(1)"),
                                 QStringLiteral("OptTipo(2)"),        QStringLiteral("OptOrden(0)"),
                                 QStringLiteral("OptOrden(1)"),       QStringLiteral("ChkEstado(0)"),
                                 QStringLiteral("ChkEstado(1)"),      QStringLiteral("ChkEstado(2)"),
                                 QStringLiteral("ChkAgrupar"),        QStringLiteral("FrmZona"),
                                 QStringLiteral("FrmArticulo"),       QStringLiteral("frmRubros"),
                                 QStringLiteral("FrmDepositos"),      QStringLiteral("frmUnegocioDestino"),
                                 QStringLiteral("frmUnidadesNegocio")};
    const QStringList sucursales = {QStringLiteral("Suc_Desde"), QStringLiteral("Suc_Hasta")};
    const QStringList presupuestos =
        QStringList{QStringLiteral("CmbMoneda"),   QStringLiteral("OptTipo(4)"), QStringLiteral("OptTipo(5)"),
                    QStringLiteral("OptTipo(6)"),  QStringLiteral("OptTipo(8)"), QStringLiteral("OptTipo(9)"),
                    QStringLiteral("lvwDepositos")} +
        sucursales;
    const QStringList ordenes = QStringList{QStringLiteral("chkSinValor"), QStringLiteral("CmbMoneda"),
                                            QStringLiteral("OptTipo(7)"),  QStringLiteral("OptTipo(10)"),
                                            QStringLiteral("OptTipo(13)"), QStringLiteral("frmFiltroTecnico"),
                                            QStringLiteral("OptOrden(3)")} +
                                sucursales;
    const CasoModo casos[] = {
        {"OT", "Reporte de Ordenes de Trabajo", "Orden de Trabajo", "&Finalizados", ordenes, {}},
        {"RM",
         "Reporte de Remitos",
         "Remitos",
         "Facturado",
         QStringList{QStringLiteral("OptTipo(3)"), QStringLiteral("OptTipo(4)"), QStringLiteral("OptTipo(5)"),
                     QStringLiteral("OptTipo(6)"), QStringLiteral("OptTipo(12)"),
                     QStringLiteral("lvwDepositos"), QStringLiteral("chkEnComodato"),
                     QStringLiteral("chkDevComodato"), QStringLiteral("OptOrden(2)"),
                     QStringLiteral("OptOrden(4)"), QStringLiteral("chkKg")} +
             sucursales,
         {}},
        {"NP",
         "Reporte de Notas de Pedidos",
         "Notas de Pedidos",
         "Facturado",
         {QStringLiteral("OptTipo(4)"), QStringLiteral("OptTipo(5)"), QStringLiteral("OptTipo(6)"),
          QStringLiteral("OptTipo(11)"), QStringLiteral("lvwDepositos"), QStringLiteral("ChkEstado(3)")},
         {}},
        {"OPG",
         "Reporte de Ordenes de Pago",
         "Orden de Pago",
         "&Finalizados",
         {},
         {QStringLiteral("OptTipo(1)")}},
        {"PR", "Reporte de Presupuestos", "Nº de Comprobante", "Aprobados", presupuestos, {}},
        {" prc ", "Reporte de Presupuestos por Costos", "Nº de Comprobante", "Aprobados", presupuestos, {}},
        {"ot", "Reporte de Ordenes de Trabajo", "Orden de Trabajo", "&Finalizados", ordenes, {}},
        {"", "Reporte de Presupuestos", "Nº de Comprobante", "&Finalizados", {}, {}},
        {"XX", "Reporte de Presupuestos", "Nº de Comprobante", "&Finalizados", {}, {}},
    };
    for (const CasoModo& c : casos) {
        SCOPED_TRACE(c.modo);
        auto v = Abrir(QString::fromUtf8(c.modo));
        EXPECT_EQ(v->TcoReporte, QString::fromUtf8(c.modo).trimmed());
        EXPECT_EQ(v->TablaReporte, QStringLiteral("V_MV_CPTE"));
        EXPECT_EQ(v->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(v->FrmTipo->title(), QString::fromUtf8(c.comprobante));
        EXPECT_EQ(v->ChkEstado[1]->text(), QString::fromUtf8(c.estado1));
        QStringList esperados = comunes + c.mas;
        for (const QString& m : c.menos) esperados.removeAll(m);
        esperados.sort();
        EXPECT_EQ(Visibles(*v), esperados);
        EXPECT_TRUE(v->OptTipo[kResumido]->isChecked());
        EXPECT_TRUE(v->OptOrden[0]->isChecked());
        EXPECT_FALSE(v->TBarRep1->ConsultaEnabled().toBool());
        EXPECT_FLOAT_EQ(v->TBarRep1->TopOffset(), -20.0f);
        EXPECT_EQ(v->TBarRep1->Estilo(), 5);  // no INI entry: 4 + 1
        // The design's size, grown where this machine's font needs more room.
        EXPECT_GE(v->width(), 687);
        EXPECT_GE(v->height(), 490);
        if (QString::fromUtf8(c.modo).trimmed().size() >= 2) {
            ASSERT_TRUE(Activa(v.get()));
            EXPECT_FALSE(testing_support::SaveScreenshot(
                             *v, QStringLiteral("rp_presupuestos_") + QString::fromUtf8(c.modo).trimmed())
                             .isEmpty());
        }
    }
}

// The window's places were drawn for a narrower face than this machine's: in every mode, and
// after each report kind the mode offers, every caption, the padded values of the voucher number
// and the dates, the lists' items and the status panels show whole.
TEST_F(VentanaTest, EveryTextShowsWholeInEveryModeAndKind)
{
    const std::pair<const char*, const char*> valores[] = {
        {"Sucursal_desde", "0007"},     {"Nro_desde", "00000123"},     {"Letra_Desde", "W"},
        {"Sucursal_Hasta", "9999"},     {"Nro_Hasta", "99999999"},     {"Letra_Hasta", "X"},
        {"Fecha_desde", "28/02/2026"},  {"Fecha_Hasta", "31/12/2026"}, {"Vto_desde", "01/01/2026"},
        {"FhF_Hasta", "30/11/2026"},    {"Suc_Desde", "99"},           {"Suc_Hasta", "88"},
        {"Cliente_desde", "130100001"},
    };
    for (const char* modo : {"OT", "RM", "NP", "OPG", "PR", "PRC"}) {
        SCOPED_TRACE(modo);
        auto v = Abrir(QLatin1String(modo));
        ASSERT_TRUE(Activa(v.get()));
        // Each kind the mode offers, and the summary last: it shows every sort option.
        std::vector<int> tipos;
        for (int i = 0; i < kTiposReporte; ++i)
            if (v->OptTipo[size_t(i)]->isVisibleTo(v.get()) && v->OptTipo[size_t(i)]->isEnabled())
                tipos.push_back(i);
        tipos.push_back(kResumido);
        for (int tipo : tipos) {
            v->OptTipo[size_t(tipo)]->setChecked(true);
            for (const auto& [campo, valor] : valores)
                v->setCampo(QLatin1String(campo), QLatin1String(valor));
            QApplication::processEvents();
            EXPECT_EQ(testing_support::TextosCortados(*v), QStringList()) << "kind " << tipo;
        }
        EXPECT_FALSE(testing_support::SaveScreenshot(
                         *v, QStringLiteral("rp_presupuestos_valores_") + QLatin1String(modo))
                         .isEmpty());
    }
}

TEST_F(VentanaTest, CommandBarStyleFromTheWorkstationsIniSection)
{
    testing_support::ProgramFolderScope programa;
    const QString seccion = gInfoEquipo->Identidad().toUpper() + QStringLiteral("_DEMOStyles");
    testing_support::WriteFile(programa.file(QStringLiteral("qv215tz.ini")),
                               QStringLiteral("[%1]\r\nStyles=2\r\n").arg(seccion).toLatin1());
    EXPECT_EQ(Abrir(QStringLiteral("OT"))->TBarRep1->Estilo(), 3);
}

// A code picked in the search box is written trimmed, checked as on Enter, and the focus moves
// on; leaving the box with Esc hands back an empty code, which empties the field.
TEST_F(VentanaTest, CodePickedInTheSearchBox)
{
    auto v = Abrir(QStringLiteral("OT"));
    ASSERT_TRUE(Activa(v.get()));
    QLineEdit* desde = v->CampoPorNombre(QStringLiteral("Cliente_desde"));
    desde->setFocus();
    ESPERAR(desde->hasFocus());
    gDB->EjecutaConsultaSQL(
        QStringLiteral("UPDATE MA_CUENTAS SET CodigoOpcional = 'OPC2' WHERE CODIGO = '130100002'"));
    v->BusquedaCodigo1->Codigo = QStringLiteral(" opc2 ");
    v->BusquedaCodigo1->show();
    Q_EMIT v->BusquedaCodigo1->CodigoSeleccionado();
    EXPECT_EQ(desde->text(), QStringLiteral("130100002"));
    EXPECT_FALSE(v->BusquedaCodigo1->isVisible());
    // The account's branch office comes next in this mode.
    QLineEdit* sucursal = v->CampoPorNombre(QStringLiteral("Suc_Desde"));
    ESPERAR(sucursal->hasFocus());
    sucursal->setText(QStringLiteral("1"));
    v->BusquedaCodigo1->Codigo.clear();
    Q_EMIT v->BusquedaCodigo1->CodigoSeleccionado();
    EXPECT_TRUE(sucursal->text().isEmpty());
    v->Form_Unload();
}

TEST_F(VentanaTest, ListsOfTheWindow)
{
    auto v = Abrir(QStringLiteral("PR"));
    ASSERT_EQ(v->lstStatus->count(), 4);
    EXPECT_EQ(v->lstStatus->item(3)->text(), QStringLiteral("   4    -    "));
    ASSERT_EQ(v->LstUNeg->count(), 2);
    EXPECT_EQ(v->LstUNeg->item(0)->checkState(), Qt::Unchecked);
    ASSERT_EQ(v->lvwDepositos->topLevelItemCount(), 2);
    EXPECT_EQ(v->lvwDepositos->headerItem()->text(0), QStringLiteral("Depositos"));
    EXPECT_EQ(v->CmbMoneda->count(), 2);
    EXPECT_EQ(v->CmbMoneda->currentText(), QStringLiteral("PESOS"));

    // "+" and "-" mark every unit and keep the current item.
    v->LstUNeg->setCurrentRow(1);
    QTest::mouseClick(v->cmdTodo, Qt::LeftButton);
    EXPECT_EQ(v->LstUNeg->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(v->LstUNeg->item(1)->checkState(), Qt::Checked);
    QTest::mouseClick(v->cmdNada, Qt::LeftButton);
    EXPECT_EQ(v->LstUNeg->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(v->LstUNeg->currentRow(), 1);
    QTest::mouseClick(v->CmdMadDep, Qt::LeftButton);
    EXPECT_EQ(v->lvwDepositos->topLevelItem(1)->checkState(0), Qt::Checked);
    QTest::mouseClick(v->CmdMenosDep, Qt::LeftButton);
    EXPECT_EQ(v->lvwDepositos->topLevelItem(1)->checkState(0), Qt::Unchecked);
    QTest::mouseClick(v->Command2, Qt::LeftButton);
    EXPECT_EQ(v->lstStatus->item(2)->checkState(), Qt::Checked);
    QTest::mouseClick(v->Command1, Qt::LeftButton);
    EXPECT_EQ(v->lstStatus->item(2)->checkState(), Qt::Unchecked);

    // Nothing can be typed into the currency list.
    ASSERT_TRUE(Activa(v.get()));
    v->CmbMoneda->setFocus();
    QTest::keyClicks(v->CmbMoneda, QStringLiteral("DOL"));
    EXPECT_EQ(v->CmbMoneda->currentText(), QStringLiteral("PESOS"));
}

TEST_F(VentanaTest, OneBusinessUnitFillsAndHidesItsFrames)
{
    gDB->EjecutaConsultaSQL(QStringLiteral("DELETE FROM TA_UNIDADNEGOCIO WHERE CODIGO = '   2'"));
    auto v = Abrir(QStringLiteral("OT"));
    EXPECT_FALSE(v->frmUnidadesNegocio->isVisibleTo(v.get()));
    EXPECT_EQ(v->LstUNeg->item(0)->checkState(), Qt::Checked);
    EXPECT_FALSE(v->frmUnegocioDestino->isVisibleTo(v.get()));
    EXPECT_EQ(v->Campo(QStringLiteral("UnidadNegocio_destino")), QStringLiteral("   1"));
}

TEST_F(VentanaTest, SeveralCurrenciesOffHidesTheCurrencyInEveryMode)
{
    gUsaMultiplesMonedas = false;
    for (const char* modo : {"OT", "PR", "PRC"}) {
        auto v = Abrir(QLatin1String(modo));
        EXPECT_FALSE(v->CmbMoneda->isVisibleTo(v.get())) << modo;
        EXPECT_EQ(v->CmbMoneda->count(), 0) << modo;
        v->OptTipo[kDetallado]->setChecked(true);
        v->OptTipo[kResumido]->setChecked(true);
        EXPECT_FALSE(v->CmbMoneda->isVisibleTo(v.get())) << modo;
    }
}

TEST_F(VentanaTest, ReportKindRules)
{
    auto v = Abrir(QStringLiteral("RM"));
    auto visto = [&](QWidget* w) { return w->isVisibleTo(v.get()); };
    v->setCampo(QStringLiteral("Suc_Desde"), QStringLiteral("1"));
    v->setCampo(QStringLiteral("Zona"), QStringLiteral("SUR"));
    v->OptOrden[4]->setChecked(true);
    v->OptTipo[kEstadistico]->setChecked(true);
    EXPECT_FALSE(visto(v->CampoPorNombre(QStringLiteral("Suc_Desde"))));
    EXPECT_TRUE(v->Campo(QStringLiteral("Suc_Desde")).isEmpty());
    EXPECT_FALSE(visto(v->FrmZona));
    EXPECT_TRUE(v->Campo(QStringLiteral("Zona")).isEmpty());
    EXPECT_FALSE(visto(v->OptOrden[4]));
    EXPECT_FALSE(v->OptOrden[4]->isChecked());
    EXPECT_EQ(v->Valores().orden, -1);   // no sort option chosen any more
    EXPECT_TRUE(visto(v->OptOrden[2]));  // keeps its state
    EXPECT_FALSE(visto(v->chkKg));
    EXPECT_FALSE(visto(v->ChkAgrupar));
    EXPECT_FALSE(visto(v->frmRubros));
    EXPECT_FALSE(visto(v->FrmDepositos));
    EXPECT_FALSE(visto(v->FrmArticulo));

    v->OptTipo[kConsolidadoArticulos]->setChecked(true);
    EXPECT_TRUE(visto(v->FrmDepositos));
    EXPECT_TRUE(v->lvwDepositos->isEnabled());
    EXPECT_TRUE(visto(v->FrmArticulo));
    EXPECT_TRUE(visto(v->CampoPorNombre(QStringLiteral("Suc_Desde"))));

    v->OptTipo[kResumido]->setChecked(true);
    EXPECT_TRUE(visto(v->CampoPorNombre(QStringLiteral("Suc_Hasta"))));
    EXPECT_TRUE(visto(v->FrmZona));
    EXPECT_TRUE(visto(v->OptOrden[4]));
    EXPECT_TRUE(visto(v->chkKg));
    EXPECT_TRUE(visto(v->frmRubros));
    EXPECT_TRUE(visto(v->FrmArticulo));
    EXPECT_FALSE(visto(v->FrmDepositos));
    EXPECT_FALSE(v->lvwDepositos->isEnabled());

    // The gap control empties the fields it does not use; the voucher dates stay.
    for (const char* campo : {"Cliente_desde", "Vto_Hasta", "Sucursal_desde", "Nro_Hasta", "Letra_Desde"})
        v->setCampo(QLatin1String(campo), QStringLiteral("1"));
    v->setCampo(QStringLiteral("Fecha_desde"), QStringLiteral("01/01/2025"));
    v->OptTipo[kControlHuecos]->setChecked(true);
    for (const char* campo : {"Cliente_desde", "Vto_Hasta", "Sucursal_desde", "Nro_Hasta", "Letra_Desde"})
        EXPECT_TRUE(v->Campo(QLatin1String(campo)).isEmpty()) << campo;
    EXPECT_EQ(v->Campo(QStringLiteral("Fecha_desde")), QStringLiteral("01/01/2025"));
}

TEST_F(VentanaTest, ModeRulesOfTheStatesAndTheCurrency)
{
    auto pr = Abrir(QStringLiteral("PR"));
    pr->ChkEstado[0]->setChecked(true);
    pr->OptTipo[kSaldosVendedor]->setChecked(true);
    for (QCheckBox* c : pr->ChkEstado) {
        EXPECT_FALSE(c->isChecked());
        EXPECT_FALSE(c->isEnabled());
    }
    EXPECT_FALSE(pr->CmbMoneda->isVisibleTo(pr.get()));
    pr->OptTipo[kSeguimiento]->setChecked(true);
    for (QCheckBox* c : pr->ChkEstado) {
        EXPECT_FALSE(c->isChecked());
        EXPECT_TRUE(c->isEnabled());
    }
    pr->OptTipo[kResumido]->setChecked(true);
    EXPECT_TRUE(pr->CmbMoneda->isVisibleTo(pr.get()));

    auto ot = Abrir(QStringLiteral("OT"));
    ot->OptTipo[kAnalisisOrdenes]->setChecked(true);
    EXPECT_TRUE(ot->FrmEstados->isVisibleTo(ot.get()));
    EXPECT_TRUE(ot->lstStatus->isVisibleTo(ot.get()));
    EXPECT_FALSE(ot->CmbMoneda->isVisibleTo(ot.get()));  // the first click hides it in this mode
    ot->OptTipo[kMantenimientos]->setChecked(true);
    EXPECT_FALSE(ot->FrmEstados->isVisibleTo(ot.get()));

    auto opg = Abrir(QStringLiteral("OPG"));
    EXPECT_FALSE(opg->OptTipo[kDetallado]->isEnabled());
    QTest::mouseClick(opg->OptTipo[kDetallado], Qt::LeftButton);
    EXPECT_TRUE(opg->OptTipo[kResumido]->isChecked());

    auto np = Abrir(QStringLiteral("NP"));
    np->ChkEstado[0]->setChecked(true);
    np->ChkEstado[3]->setChecked(true);
    EXPECT_EQ(np->FormulaEstados(), QStringLiteral("ESTADOS = 'Pendiente,Preparada'"));
    EXPECT_FALSE(np->chkSinValor->isChecked());
}

TEST_F(VentanaTest, EnterChecksAndMovesOnTabDoesNot)
{
    auto v = Abrir(QStringLiteral("OT"));
    ASSERT_TRUE(Activa(v.get()));
    QLineEdit* sucursal = v->CampoPorNombre(QStringLiteral("Sucursal_desde"));
    QLineEdit* numero = v->CampoPorNombre(QStringLiteral("Nro_desde"));
    sucursal->setFocus();
    ESPERAR(sucursal->hasFocus());
    EXPECT_EQ(v->CampoActual, 0);
    // The focused field takes the configured colours; Consultar is off for an untagged field.
    EXPECT_EQ(sucursal->palette().color(QPalette::Base), QColor(255, 255, 0));
    EXPECT_EQ(sucursal->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_FALSE(v->TBarRep1->ConsultaEnabled().toBool());
    QTest::keyClicks(sucursal, QStringLiteral("7"));
    QTest::keyClick(sucursal, Qt::Key_Return);
    EXPECT_EQ(sucursal->text(), QStringLiteral("0007"));
    ESPERAR(numero->hasFocus());
    EXPECT_EQ(sucursal->palette().color(QPalette::Base), QColor(Qt::white));
    QTest::keyClicks(numero, QStringLiteral("123"));
    QTest::keyClick(numero, Qt::Key_Down);
    EXPECT_EQ(numero->text(), QStringLiteral("00000123"));
    ESPERAR(v->CampoPorNombre(QStringLiteral("Letra_Desde"))->hasFocus());

    // A date that is not one keeps the focus with its message; Tab leaves without a check.
    QLineEdit* fecha = v->CampoPorNombre(QStringLiteral("Fecha_desde"));
    fecha->setFocus();
    ESPERAR(fecha->hasFocus());
    EXPECT_TRUE(v->TBarRep1->ConsultaEnabled().toBool());
    fecha->setText(QStringLiteral("32/01/2025"));
    boxes_->clear();
    QTest::keyClick(fecha, Qt::Key_Return);
    ASSERT_EQ(boxes_->asked().size(), 1u);
    EXPECT_EQ(boxes_->asked()[0].prompt, QStringLiteral("La fecha ingresada no es correcta!!"));
    EXPECT_EQ(boxes_->asked()[0].title, QStringLiteral("Aviso al operador..."));
    EXPECT_TRUE(v->ErrorValidacion);
    QTest::qWait(20);
    EXPECT_TRUE(fecha->hasFocus());
    EXPECT_EQ(fecha->text(), QStringLiteral("32/01/2025"));
    QTest::keyClick(fecha, Qt::Key_Tab);
    ESPERAR(v->CampoPorNombre(QStringLiteral("Fecha_Hasta"))->hasFocus());
    EXPECT_EQ(boxes_->asked().size(), 1u);

    // Accounts out of order are refused on the upper one.
    QLineEdit* desde = v->CampoPorNombre(QStringLiteral("Cliente_desde"));
    QLineEdit* hasta = v->CampoPorNombre(QStringLiteral("Cliente_Hasta"));
    desde->setText(QStringLiteral("130100009"));
    hasta->setFocus();
    ESPERAR(hasta->hasFocus());
    hasta->setText(QStringLiteral("130100001"));
    QTest::keyClick(hasta, Qt::Key_Return);
    EXPECT_EQ(boxes_->asked().back().prompt, QStringLiteral("Cuenta desde mayor a Cuenta Hasta"));
    QTest::qWait(20);
    EXPECT_TRUE(hasta->hasFocus());
    v->Form_Unload();
}

TEST_F(VentanaTest, LookupsFromTheMouseAndF5)
{
    auto v = Abrir(QStringLiteral("PR"));
    ASSERT_TRUE(Activa(v.get()));
    // The untagged zone has no lookup.
    QLineEdit* zona = v->CampoPorNombre(QStringLiteral("Zona"));
    zona->setFocus();
    ESPERAR(zona->hasFocus());
    EXPECT_FALSE(v->TBarRep1->ConsultaEnabled().toBool());
    QTest::mouseClick(zona, Qt::RightButton);
    QTest::keyClick(zona, Qt::Key_F5);
    EXPECT_TRUE(ventanas_->pedidos.empty());

    // F5 on a seller: the pick is written, checked, and the focus moves on.
    QLineEdit* vendedor = v->CampoPorNombre(QStringLiteral("Vdor_desde"));
    vendedor->setFocus();
    ESPERAR(vendedor->hasFocus());
    ventanas_->respuesta = QStringLiteral("   2");
    QTest::keyClick(vendedor, Qt::Key_F5);
    ASSERT_EQ(ventanas_->pedidos.size(), 1u);
    EXPECT_EQ(vendedor->text(), QStringLiteral("2"));
    ESPERAR(v->CampoPorNombre(QStringLiteral("Vdor_hasta"))->hasFocus());
    // A cancelled seller lookup empties the field; a cancelled customer lookup keeps it.
    ventanas_->respuesta.clear();
    QTest::mouseClick(vendedor, Qt::RightButton);
    EXPECT_TRUE(vendedor->text().isEmpty());
    QLineEdit* cliente = v->CampoPorNombre(QStringLiteral("Cliente_desde"));
    cliente->setText(QStringLiteral("130100003"));
    QTest::mouseClick(cliente, Qt::RightButton);
    EXPECT_EQ(ventanas_->pedidos.size(), 3u);
    EXPECT_EQ(cliente->text(), QStringLiteral("130100003"));
    // F5 let go while the lookup opens: the release is the window's, no box stays behind.
    cliente->setFocus();
    ESPERAR(cliente->hasFocus());
    ventanas_->mientrasAbre = [&] { QTest::keyRelease(cliente, Qt::Key_F5); };
    QTest::keyPress(cliente, Qt::Key_F5);
    ventanas_->mientrasAbre = nullptr;
    QApplication::processEvents();
    EXPECT_EQ(ventanas_->pedidos.size(), 4u);
    EXPECT_EQ(cliente->text(), QStringLiteral("130100003"));
    EXPECT_FALSE(v->BusquedaCodigo1->isVisible());
    v->Form_Unload();
}

// A field's key reaches the window once. Placing the box for a key let go fills its list at most
// twice (once as the box takes the field's text, once as it is placed); a window that saw the
// field's events by two roads placed it twice and searched a third time.
TEST_F(VentanaTest, AKeyLetGoInAFieldSearchesOnce)
{
    auto v = Abrir(QStringLiteral("OT"));
    ASSERT_TRUE(Activa(v.get()));
    QLineEdit* cliente = v->CampoPorNombre(QStringLiteral("Cliente_desde"));
    cliente->setFocus();
    ESPERAR(cliente->hasFocus());
    QSignalSpy llenados(v->BusquedaCodigo1->LstBusqueda()->model(), &QAbstractItemModel::rowsInserted);
    QTest::keyClick(cliente, Qt::Key_A);
    EXPECT_TRUE(v->BusquedaCodigo1->isVisible());
    EXPECT_GT(v->BusquedaCodigo1->LstBusqueda()->count(), 0);
    EXPECT_LE(llenados.count(), 2);
    v->Form_Unload();
}

// A date typed over the one in the field replaces it (the text is selected on entry, the first
// digit takes the first place, the others follow in the search box), Ctrl+A selects the whole
// date without opening the box, and a date picked with F5 is checked and the focus moves on.
TEST_F(VentanaTest, DatesTypedOverTheOldOneAndPickedWithF5)
{
    auto v = Abrir(QStringLiteral("OT"));
    ASSERT_TRUE(Activa(v.get()));
    QLineEdit* desde = v->CampoPorNombre(QStringLiteral("Fecha_desde"));
    QLineEdit* hasta = v->CampoPorNombre(QStringLiteral("Fecha_Hasta"));
    desde->setText(QStringLiteral("32/13/202"));
    desde->setFocus();
    ESPERAR(desde->selectedText() == QStringLiteral("32/13/202"));
    for (const char c : std::string("10122026")) QTest::keyClick(QApplication::focusWidget(), c);
    EXPECT_TRUE(v->BusquedaCodigo1->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(desde->text(), QStringLiteral("10/12/2026"));
    EXPECT_FALSE(v->BusquedaCodigo1->isVisible());
    ESPERAR(hasta->hasFocus());
    // The field with the focus shows the configured colour (drawn, not only set).
    const QImage foco = hasta->grab().toImage();
    EXPECT_EQ(foco.pixelColor(foco.width() - 4, foco.height() / 2), QColor(255, 255, 0));

    hasta->setText(QStringLiteral("01/01/2027"));
    hasta->setCursorPosition(3);
    QTest::keyClick(hasta, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(hasta->selectedText(), QStringLiteral("01/01/2027"));
    EXPECT_FALSE(v->BusquedaCodigo1->isVisible());

    SetDatePicker([]() -> QString { return QStringLiteral("15/01/2027"); });
    QTest::keyClick(hasta, Qt::Key_F5);
    SetDatePicker(nullptr);
    EXPECT_EQ(hasta->text(), QStringLiteral("15/01/2027"));
    EXPECT_EQ(v->FechaElegida, QStringLiteral("15/01/2027"));
    EXPECT_FALSE(v->BusquedaCodigo1->isVisible());
    ESPERAR(QApplication::focusWidget() && QApplication::focusWidget() != hasta);

    // From a date dialog of its own, which takes the focus while it shows.
    hasta->setFocus();
    ESPERAR(hasta->hasFocus());
    SetDatePicker([] { return testing_support::FechaDeOtraVentana(QDate(2027, 2, 3)); });
    QTest::keyClick(hasta, Qt::Key_F5);
    SetDatePicker(nullptr);
    EXPECT_EQ(hasta->text(), QStringLiteral("03/02/2027"));
    // The window gets the focus back after the dialog has gone: it goes to the next field.
    ESPERAR(v->focusWidget() && v->focusWidget() != hasta);
    ASSERT_TRUE(Activa(v.get()));
    ESPERAR(QApplication::focusWidget() == v->focusWidget());
    v->Form_Unload();
}

// A date typed over a whole date that the window wrote (or F5 picked) becomes that date; Ctrl+A
// selects the date and opens no box, also when Ctrl is let go before the A.
TEST_F(VentanaTest, DatesTypedOverADateTheWindowWrote)
{
    auto v = Abrir(QStringLiteral("OT"));
    ASSERT_TRUE(Activa(v.get()));
    QLineEdit* desde = v->CampoPorNombre(QStringLiteral("Fecha_desde"));
    const auto teclearSobre = [&](const std::string& digitos, const QString& esperada) {
        desde->setFocus();
        ESPERAR(desde->hasFocus() && desde->selectedText() == desde->text());
        for (const char c : digitos) QTest::keyClick(QApplication::focusWidget(), c);
        ASSERT_TRUE(v->BusquedaCodigo1->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(desde->text(), esperada);
        EXPECT_FALSE(v->BusquedaCodigo1->isVisible());
    };
    desde->setText(QStringLiteral("13/12/2026"));
    teclearSobre("10122026", QStringLiteral("10/12/2026"));

    desde->setFocus();
    ESPERAR(desde->hasFocus());
    SetDatePicker([]() -> QString { return QStringLiteral("15/01/2027"); });
    QTest::keyClick(desde, Qt::Key_F5);
    SetDatePicker(nullptr);
    ASSERT_EQ(desde->text(), QStringLiteral("15/01/2027"));
    ESPERAR(QApplication::focusWidget() != desde);
    teclearSobre("01112026", QStringLiteral("01/11/2026"));

    desde->setFocus();
    ESPERAR(desde->hasFocus());
    desde->setCursorPosition(3);
    QTest::keyPress(desde, Qt::Key_Control);
    QTest::keyPress(desde, Qt::Key_A, Qt::ControlModifier);
    QTest::keyRelease(desde, Qt::Key_Control, Qt::ControlModifier);
    QTest::keyRelease(desde, Qt::Key_A);
    EXPECT_EQ(desde->selectedText(), QStringLiteral("01/11/2026"));
    EXPECT_FALSE(v->BusquedaCodigo1->isVisible());
    v->Form_Unload();
}

// A date keeps its ten places: BackSpace on the date selected on entry blanks its first place in
// the field and in the search box that opens over it, a second BackSpace blanks the same place,
// and Enter hands the date back in its ten places, which the window takes before moving on.
TEST_F(VentanaTest, BackSpaceBlanksAPlaceOfTheDate)
{
    auto v = Abrir(QStringLiteral("OT"));
    ASSERT_TRUE(Activa(v.get()));
    QLineEdit* desde = v->CampoPorNombre(QStringLiteral("Fecha_desde"));
    QLineEdit* caja = v->BusquedaCodigo1->TxtBusqueda();
    desde->setText(QStringLiteral("13/12/2026"));
    desde->setFocus();
    ESPERAR(desde->hasFocus() && desde->selectedText() == desde->text());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    ASSERT_TRUE(v->BusquedaCodigo1->isVisible());
    EXPECT_EQ(desde->text(), QStringLiteral(" 3/12/2026"));
    EXPECT_EQ(caja->text(), QStringLiteral(" 3/12/2026"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    EXPECT_EQ(caja->text(), QStringLiteral(" 3/12/2026"));
    // Typed from the start, the digits fill their places and pass over the slashes.
    for (const char c : std::string("0512")) QTest::keyClick(QApplication::focusWidget(), c);
    EXPECT_EQ(caja->text(), QStringLiteral("05/12/2026"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(desde->text(), QStringLiteral("05/12/2026"));
    EXPECT_FALSE(v->BusquedaCodigo1->isVisible());
    ESPERAR(QApplication::focusWidget() && QApplication::focusWidget() != desde);
    v->Form_Unload();
}

// A date typed into a new window's empty date field faster than the window handles the keys: the
// first digit opens the search box while the box opens its connection, and the others follow it
// into their places; Enter hands the date back. The window sees every key of the application,
// so it also shows that the first key's release reaches it once.
TEST_F(VentanaTest, ADateTypedAtOnceIntoANewWindowKeepsItsFirstDigit)
{
    auto v = Abrir(QStringLiteral("OT"));
    ASSERT_TRUE(Activa(v.get()));
    QLineEdit* desde = v->CampoPorNombre(QStringLiteral("Fecha_desde"));
    desde->setFocus();
    ESPERAR(desde->hasFocus());
    ASSERT_FALSE(v->BusquedaCodigo1->ConexionAbierta());
    testing_support::TypeAtOnce(*v, QStringLiteral("13122026"));
    ASSERT_TRUE(v->BusquedaCodigo1->isVisible());
    EXPECT_EQ(v->BusquedaCodigo1->TxtBusqueda()->text(), QStringLiteral("13/12/2026"));
    testing_support::TypeAtOnce(*v, QStringLiteral("\r"));
    EXPECT_EQ(desde->text(), QStringLiteral("13/12/2026"));
    EXPECT_FALSE(v->BusquedaCodigo1->isVisible());
    v->Form_Unload();
}

TEST_F(VentanaTest, EscapeClosesTheWindow)
{
    auto v = Abrir(QStringLiteral("NP"));
    ASSERT_TRUE(Activa(v.get()));
    v->CampoPorNombre(QStringLiteral("Zona"))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(v->isVisible());
    // The session ended with it.
    EXPECT_FALSE(gDB.exists());
}

TEST_F(VentanaTest, PrintCommandBuildsTheSelectionOrRefusesIt)
{
    auto v = Abrir(QStringLiteral("OT"));
    v->setCampo(QStringLiteral("Cliente_desde"), QStringLiteral("C0001"));
    v->setCampo(QStringLiteral("Cliente_Hasta"), QStringLiteral("C0009"));
    v->OptOrden[1]->setChecked(true);
    v->CmbMoneda->setCurrentIndex(1);
    v->TBarRep1_ItemClick(QStringLiteral("Pantalla"));
    EXPECT_EQ(gImpresion->Destino, ImpresionReportes::DestinoPantalla);
    const SeleccionReporte& s = v->UltimaImpresion().seleccion;
    EXPECT_EQ(s.Formula, QStringLiteral(" {V_MV_CPTE.TC} = 'OT' AND {V_MV_CPTE.Cuenta} >= 'C0001'  AND "
                                        "{V_MV_CPTE.Cuenta} <= 'C0009' "));
    EXPECT_EQ(s.Orden[0], QStringLiteral("+{V_MV_Cpte.IdComprobante}"));
    EXPECT_EQ(s.FormulaEmpresa, QStringLiteral("Nombreempresa = 'DISTRIBUIDORA DEMO S.A.'"));
    EXPECT_EQ(s.FormulaOrdenado, QStringLiteral("ORDENADO = ' Cuentas: C0001-C0009  Moneda: DOLARES '"));
    // The window keeps the print's filter rows until the next print: row 3 holds the accounts.
    EXPECT_EQ(v->Filtros[2].Campo, QStringLiteral("{V_MV_CPTE.Cuenta}"));
    EXPECT_EQ(v->Filtros[2].Desde, QStringLiteral("C0001"));
    EXPECT_EQ(v->Filtros[2].Hasta, QStringLiteral("C0009"));

    // Mended: a start date that is not a date refuses the print with the builder's message.
    boxes_->clear();
    v->setCampo(QStringLiteral("FhI_desde"), QStringLiteral("31/02/2025"));
    v->TBarRep1_ItemClick(QStringLiteral("IMPRESORA"));
    EXPECT_EQ(gImpresion->Destino, ImpresionReportes::DestinoImpresora);
    ASSERT_EQ(boxes_->asked().size(), 1u);
    EXPECT_EQ(boxes_->asked()[0].prompt,
              QStringLiteral("Fecha Desde Incorrecta , Campo : {V_MV_CPTE.FechaEstInicio}"));
    EXPECT_EQ(v->UltimaImpresion().mensaje, boxes_->asked()[0].prompt);

    // "Mensaje" names a new report file for the message's attachment.
    v->TBarRep1_ItemClick(QStringLiteral("Mensaje"));
    EXPECT_EQ(gImpresion->Destino, ImpresionReportes::DestinoArchivo);
    EXPECT_TRUE(gArchivoAdjunto.endsWith(QStringLiteral(".RPT")));
    EXPECT_EQ(gImpresion->Propiedad(QStringLiteral("PrintFileName")).toString(), gArchivoAdjunto);
    EXPECT_EQ(gImpresion->Propiedad(QStringLiteral("PrintFileType")).toInt(), 7);
    v->Form_Unload();
}

}  // namespace
