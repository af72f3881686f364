// The demo database gives every section of the voucher print data rows of its own.

#include <gtest/gtest.h>

#include "support/demo_db_test.h"
#include "voucher_data_test_support.h"

using namespace core;
using namespace db;

namespace voucher_data_test {
namespace {

// The fixture adds a ProgramFolderScope member to the small demo database, so the scope lives from
// before each test body until after it.
class DemoVoucherData : public testing_support::SmallDemoDbTest {
protected:
    testing_support::ProgramFolderScope programa_;
};

TEST_F(DemoVoucherData, EverySectionHasRows)
{
    gPuesto = QStringLiteral("PC1|JUAN");
    gCantidadDecimales = QStringLiteral("2");
    ado::Recordset cfg;
    // The RETAIL setting is what brings in the no-preparation items section for the delivery note
    // below; without it that title would be missing from the expected section list.
    gDB->EjecutaConsultaSQL(QStringLiteral(
        "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'RETAIL', 'SI')"));

    // Every electronic invoice of the demo with a header, an other-concept line and batches.
    ado::Recordset rs;
    // ID % 15 = 0 takes a sample of the demo invoices, so the run stays small while still covering
    // several of them.
    gDB->AbrirRecordset(
        QStringLiteral("SELECT TC, IDCOMPROBANTE FROM V_MV_CPTE WHERE TC = 'FC' AND ID % 15 = 0"), rs);
    QStringList ids;
    // Each voucher id is quoted, which is the form the voucher-id list argument accepts.
    for (; !rs.Eof(); rs.MoveNext())
        ids << QStringLiteral("'") + rs.Value(QStringLiteral("IDCOMPROBANTE")).toString() +
                   QStringLiteral("'");
    // Stops here on an empty sample, because an empty id list would not limit the run to these
    // invoices.
    ASSERT_FALSE(ids.isEmpty());
    QString tc = QStringLiteral("FC");
    // Three copies and the quoted id list; false means the run replaces this workstation's earlier
    // rows instead of adding to them.
    QStringList problemas = printing::ModGlobal::GeneraAuxiliarComprobantes(
        tc, QString(), QString(), QString(), QStringLiteral("0"), 3, QString(), QString(), QString(),
        QString(), QString(), ids.join(QLatin1Char(',')), QString(), false, PuestoUno());
    // One work order and one delivery note, each id split into branch (4 characters), number (8)
    // and letter (1).
    for (const auto& [tipo, id] : {std::pair{"OT", "009000000001X"}, std::pair{"RM", "009000000001R"}}) {
        tc = QString::fromLatin1(tipo);
        const QString v = QString::fromLatin1(id);
        // true adds these rows to the invoices' rows, so all sections end up in one table.
        problemas << printing::ModGlobal::GeneraAuxiliarComprobantes(
            tc, v.left(4), v.mid(4, 8), v.mid(12, 1), QStringLiteral("0"), 3, QString(), QString(), QString(),
            QString(), QString(), QString(), QString(), true, PuestoUno());
    }
    EXPECT_TRUE(problemas.isEmpty()) << problemas.join(QLatin1Char('\n')).toStdString();
    // Section titles sit only on the 'M' rows; QueryRows joins the results with ';'.
    const QString secciones = testing_support::QueryRows(
        gDB->Cnn(),
        QStringLiteral("SELECT DISTINCT Seccion FROM AUX_MV_CPTE WHERE Tipo = 'M' ORDER BY Seccion"));
    EXPECT_EQ(secciones.toStdString(),
              "Detalles de Tareas a Realizar;Insumos - Materiales Utilizados - Productos;"
              "Insumos - Materiales Utilizados - Productos (Sin Preparación);"
              "Otros Conceptos - Observaciones - Comentarios");
    const QString tipos = testing_support::QueryRows(
        gDB->Cnn(), QStringLiteral("SELECT DISTINCT Tipo FROM AUX_MV_CPTE ORDER BY Tipo"));
    // The leading empty entry is the empty Tipo of the header and footer rows.
    EXPECT_EQ(tipos.toStdString(), ";3;IN;M;OC;TA;XX;ZZ");
    // The customer name keeps its apostrophe unescaped in Encabezado; count(*) > 0 reads as 1.
    EXPECT_EQ(
        testing_support::QueryRows(gDB->Cnn(), QStringLiteral("SELECT count(*) > 0 FROM AUX_MV_CPTE WHERE "
                                                              "Encabezado LIKE '%O''Brien%'"))
            .toStdString(),
        "1");
    gDB->CierraRecordset(cfg);
}

}  // namespace
}  // namespace voucher_data_test
