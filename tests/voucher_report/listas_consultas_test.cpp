// The window's lists read from a real demo database, the states formula, and the field lookups
// per tag through the lookup driver with a scripted lookup window.

#include <gtest/gtest.h>

#include <vector>

#include "db/db_dll.h"
#include "lookup/lib_cls_cons3.h"
#include "platform/suite/utilidades_suite.h"
#include "support/demo_db_test.h"
#include "ventanas_guionadas.h"
#include "voucher_report/consulta_campo.h"
#include "voucher_report/listas_reporte.h"

using namespace db;
using namespace lookup;
using namespace platform;
using namespace voucher_report;

namespace {

// Runs on the small demo database; ejecutar changes its tables through the global connection.
class ListasTest : public testing_support::SmallDemoDbTest {
protected:
    void ejecutar(const QString& sql) { gDB->EjecutaConsultaSQL(sql); }
};

TEST_F(ListasTest, ListsOfTheDemo)
{
    // Each state is its code as stored, width 4, then "    -    " and the description. A state
    // with an empty description still appears, e.g. "   4    -    ".
    EXPECT_EQ(
        LeerEstados(),
        (QStringList{QStringLiteral("   1    -    PENDIENTE"), QStringLiteral("   2    -    EN PROCESO"),
                     QStringLiteral("   3    -    TERMINADA"), QStringLiteral("   4    -    ")}));
    EXPECT_EQ(LeerUnidadesNegocio(), (QStringList{QStringLiteral("   1    -    CASA CENTRAL"),
                                                  QStringLiteral("   2    -    SUCURSAL NORTE")}));
    EXPECT_EQ(LeerDepositos(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(LeerMonedas(), (QStringList{QStringLiteral("PESOS"), QStringLiteral("DOLARES")}));
    // Two units in the demo, so there is no single one.
    EXPECT_FALSE(UnidadNegocioUnica().has_value());
}

TEST_F(ListasTest, OneUnitAndEmptyTables)
{
    // Leaves one business unit, emptied states and a currency description with stray spaces and
    // lower case.
    ejecutar(QStringLiteral("DELETE FROM TA_UNIDADNEGOCIO WHERE CODIGO = '   2'"));
    ejecutar(QStringLiteral("DELETE FROM TA_STATUS"));
    ejecutar(
        QStringLiteral("UPDATE TA_MONEDAS SET Descripcion = '  pesos argentinos ' WHERE CODIGO = '   1'"));
    // The single unit's code comes back as stored, leading spaces included.
    EXPECT_EQ(UnidadNegocioUnica().value_or(QStringLiteral("<none>")), QStringLiteral("   1"));
    EXPECT_TRUE(LeerEstados().isEmpty());
    // Descriptions come back trimmed and upper-cased.
    EXPECT_EQ(LeerMonedas().value(0), QStringLiteral("PESOS ARGENTINOS"));
}

// Ticked states list in their given order. When none is ticked, the formula names a fixed full
// list that includes "Bloqueada", which is not among the passed states. All four ticked gives only
// those four.
TEST(FormulaEstados, TickedStatesOrEveryState)
{
    const QStringList estados = {QStringLiteral("Pendiente"), QStringLiteral("Finalizada"),
                                 QStringLiteral("Anulada"), QStringLiteral("Preparada")};
    const struct {
        std::vector<bool> marcados;
        const char* formula;
    } casos[] = {
        {{false, false, false, false}, "ESTADOS = 'Pendiente,Finalizada,Anulada,Preparada,Bloqueada'"},
        {{true, false, true, false}, "ESTADOS = 'Pendiente,Anulada'"},
        {{false, false, false, true}, "ESTADOS = 'Preparada'"},
        {{true, true, true, true}, "ESTADOS = 'Pendiente,Finalizada,Anulada,Preparada'"},
    };
    for (const auto& c : casos) EXPECT_EQ(FormulaEstados(c.marcados, estados), QLatin1String(c.formula));
}

class ConsultasTest : public ListasTest {
protected:
    // Every lookup goes to the scripted windows, which record each request and answer with
    // respuesta.
    void SetUp() override
    {
        ListasTest::SetUp();
        SetVentanasConsulta(ventanas_);
    }
    void TearDown() override
    {
        // Both hooks are reset so later tests don't reach this fixture's scripted windows or date
        // picker.
        SetVentanasConsulta(nullptr);
        SetDatePicker(nullptr);
        ListasTest::TearDown();
    }
    std::optional<QString> consultar(const QString& tag, const QString& modo = QStringLiteral("OT"),
                                     const QString& desde = QString(), const QString& hasta = QString())
    {
        PedidoConsultaCampo p;
        p.tag = tag;
        p.tcoReporte = modo;
        p.clienteDesde = desde;
        p.clienteHasta = hasta;
        return ConsultarCampoPorTag(p);
    }
    QString ultimaSentencia() const
    {
        // Empty when no lookup window was opened.
        return ventanas_->pedidos.empty() ? QString() : ventanas_->pedidos.back().sql;
    }
    std::shared_ptr<VentanasGuionadas> ventanas_ = std::make_shared<VentanasGuionadas>();
};

TEST_F(ConsultasTest, ListsPerTag)
{
    const struct {
        const char* tag;
        const char* tabla;
        const char* campo;
    } casos[] = {{"tecnico", "V_TA_TECNICOS", "IDTECNICO"},
                 {"V_TA_MOTIVOVTA", "V_TA_MOTIVOVTA", "IDMOTIVOVTA"},
                 {"V_TA_UnidadNegocio", "V_TA_UnidadNegocio order by codigo", "codigo"},
                 {"V_ta_Vendedores", "V_TA_VENDEDORES", "IDVENDEDOR"},
                 {"v_ta_vendedores", "V_TA_VENDEDORES", "IDVENDEDOR"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tag);
        ventanas_->respuesta = QStringLiteral("   3");
        // The answer "   3" comes back trimmed to "3".
        EXPECT_EQ(consultar(QLatin1String(c.tag)).value_or(QStringLiteral("<none>")), QStringLiteral("3"));
        EXPECT_TRUE(ultimaSentencia().contains(QLatin1String(c.tabla), Qt::CaseInsensitive))
            << ultimaSentencia().toStdString();
        EXPECT_EQ(ventanas_->pedidos.back().CampoDevuelto, QLatin1String(c.campo));
        // A cancelled pick empties these fields.
        ventanas_->respuesta.clear();
        // For these tags a cancel yields an empty value, not "no change".
        EXPECT_EQ(consultar(QLatin1String(c.tag)).value_or(QStringLiteral("<none>")), QString());
    }
}

TEST_F(ConsultasTest, CustomersKeepTheFieldWhenCancelled)
{
    ventanas_->respuesta = QStringLiteral("130100002");
    EXPECT_EQ(consultar(QStringLiteral("vt_clientes")).value_or(QString()), QStringLiteral("130100002"));
    EXPECT_TRUE(ultimaSentencia().contains(QLatin1String("VT_CLIENTES"), Qt::CaseInsensitive));
    EXPECT_EQ(ventanas_->pedidos.back().CampoDevuelto, QStringLiteral("CODIGO"));
    ventanas_->respuesta.clear();
    // A cancelled customer pick returns no value, so the window keeps what the field held.
    EXPECT_FALSE(consultar(QStringLiteral("VT_CLIENTES")).has_value());
    // Payment orders go to any account.
    ventanas_->respuesta = QStringLiteral("1101");
    // In mode "opg" the lookup reads MA_CUENTAS instead of the customer table.
    EXPECT_EQ(consultar(QStringLiteral("VT_CLIENTES"), QStringLiteral("opg")).value_or(QString()),
              QStringLiteral("1101"));
    EXPECT_TRUE(ultimaSentencia().contains(QLatin1String("MA_CUENTAS"), Qt::CaseInsensitive));
    EXPECT_FALSE(ultimaSentencia().contains(QLatin1String("VT_CLIENTES"), Qt::CaseInsensitive));
}

TEST_F(ConsultasTest, BranchOfficesOfTheTypedAccountsAsData)
{
    ventanas_->respuesta = QStringLiteral("2");
    EXPECT_EQ(consultar(QStringLiteral("MA_CUENTASSUC"), QStringLiteral("OT"), QStringLiteral("130100001"),
                        QStringLiteral("X' OR '1'='1"))
                  .value_or(QString()),
              QStringLiteral("2"));
    EXPECT_EQ(ventanas_->pedidos.back().CampoDevuelto, QStringLiteral("sucursal"));
    // The typed hasta account enters the SQL with each single quote doubled, so "X' OR '1'='1"
    // stays one literal: 'X'' OR ''1''=''1'.
    EXPECT_TRUE(ultimaSentencia().contains(QLatin1String("CODIGO = 'X'' OR ''1''=''1'")))
        << ultimaSentencia().toStdString();
}

TEST_F(ConsultasTest, DatesUntaggedAndOtherTables)
{
    SetDatePicker([] { return QStringLiteral("05/06/2025"); });
    EXPECT_EQ(consultar(QStringLiteral("fecha")).value_or(QString()), QStringLiteral("05/06/2025"));
    SetDatePicker([] { return QString(); });
    // An empty date pick returns no value.
    EXPECT_FALSE(consultar(QStringLiteral("FECHA")).has_value());
    EXPECT_FALSE(consultar(QString()).has_value());
    EXPECT_FALSE(consultar(QStringLiteral("COMPROBANTES")).has_value());
    // The date, untagged and unknown-tag cases opened no lookup window.
    EXPECT_TRUE(ventanas_->pedidos.empty());
    // A table of its own lookup: the user's pick, never the code column's name.
    ventanas_->respuesta = QStringLiteral("   2");
    EXPECT_EQ(consultar(QStringLiteral("V_TA_RUBROS")).value_or(QString()), QStringLiteral("2"));
    EXPECT_TRUE(ultimaSentencia().contains(QLatin1String("V_TA_RUBROS"), Qt::CaseInsensitive));
    ventanas_->respuesta.clear();
    // Cancelling a table's own lookup yields an empty value.
    EXPECT_EQ(consultar(QStringLiteral("v_ma_articulos")).value_or(QStringLiteral("<none>")), QString());
}

}  // namespace
