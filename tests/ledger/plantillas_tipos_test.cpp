// Each report type's default report file, printed from the rows the builder leaves for the
// workstation: the file reads, and its pages show the rows of that type.

#include <gtest/gtest.h>

#include "core/cargar_configuracion.h"
#include "db/db_dll.h"
#include "ledger_test_support.h"
#include "platform/report/impresion_qt.h"

using namespace core;
using namespace db;

namespace {

using namespace ledger_test;

using LedgerPlantillas = LedgerDbTest;

// Joins the text of every text element of every page, one per line, so a test can search the
// rendered report.
QString Textos(const report::Document& doc)
{
    QStringList textos;
    for (const report::Page& page : doc.pages)
        for (const report::Element& e : page.elements)
            if (e.type == report::Element::Type::Text) textos << e.text;
    return textos.join(QLatin1Char('\n'));
}

TEST_F(LedgerPlantillas, EveryTypePrintsItsRows)
{
    // Turns proforma off for every type's run.
    gUsaFacturaProforma = false;
    exec(QStringLiteral(
        "INSERT INTO MA_CUENTASADIC (CODIGO, RAZON_SOCIAL, IdVendedor) VALUES ('C1', 'UNO SA', '   1')"));
    // Gives the FC entries tax-book columns and a DETALLE text, so the types whose pages show
    // entries have something to print.
    exec(QStringLiteral(
        "UPDATE MV_ASIENTOS SET LIVA_TIPO = 'Ventas', LIVA_ImpNetoGrav = IMPORTE / 1.21, LIVA_ImpIVA = "
        "IMPORTE - IMPORTE / 1.21, LIVA_TOTAL = IMPORTE, DETALLE = 'ASIENTO ' || NUMERO WHERE TC = 'FC'"));
    // The report engine reads through the test database's own connection until it is reset at the
    // end.
    report::SetConnectionProvider([] { return &gDB->Cnn(); });
    struct Caso {
        qint16 tipo;
        const char* muestra;  // a text its pages must show
    };
    // Each report type paired with one text its pages must show; types 4, 41 and 42 show the
    // customer's business name.
    const Caso casos[] = {{1, "FC A 0001-00000001"},
                          {3, "CB X 0001-00000001"},
                          {17, "FC A 0001-00000001"},
                          {2, "ASIENTO 00000001"},
                          {4, "UNO SA"},
                          {41, "UNO SA"},
                          {42, "UNO SA"},
                          {6, "ASIENTO 00000001"},
                          {7, "CB X 0001-00000001"}};
    for (const Caso& caso : casos) {
        // Failures report which type they belong to.
        SCOPED_TRACE(caso.tipo);
        Llamada c;
        c.tipo = caso.tipo;
        c.fechaDesde = QStringLiteral("01/01/2026");
        c.mostrarProgreso = false;
        c.Ejecutar();
        // Rendering is pointless if the build failed, so the test stops here for this type.
        ASSERT_FALSE(c.huboError);
        // The report file for each type is RP_CtaCte_Tipo<type>.RPT under the source tree.
        const QString archivo = QStringLiteral(SALDOS_SOURCE_DIR "/reports/RP_CtaCte_Tipo") +
                                QString::number(caso.tipo) + QStringLiteral(".RPT");
        report::Document doc;
        QString error;
        ASSERT_TRUE(report::RenderFile(archivo,
                                       QStringLiteral("{AUX_MAYORES.USUARIO} = ") + DB_Dll::SQLValue(kPuesto),
                                       {}, &doc, &error))
            << error.toStdString();
        ASSERT_FALSE(doc.pages.empty());
        const QString textos = Textos(doc);
        EXPECT_TRUE(textos.contains(QString::fromLatin1(caso.muestra))) << textos.toStdString();
    }
    // Resets the provider so other tests do not reach this database.
    report::SetConnectionProvider(nullptr);
}

}  // namespace
