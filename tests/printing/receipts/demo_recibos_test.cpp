// The demo database holds a receipt and a payment order that the print data can build.

#include <gtest/gtest.h>

#include "core/cargar_configuracion.h"
#include "core/command_line.h"
#include "printing/receipts/imp_recibos.h"
#include "support/demo_db_test.h"

using namespace core;

namespace recibos_test {
namespace {

// Runs the print data builder on the small demo database, with the workstation and decimals
// globals set after the base setup.
class DemoRecibosTest : public testing_support::SmallDemoDbTest {
protected:
    void SetUp() override
    {
        SmallDemoDbTest::SetUp();
        // The base setup failed fatally, so the globals are left unset and the test body stops at
        // its own assertions.
        if (HasFatalFailure()) return;
        gPuesto = QStringLiteral("PC1|JUAN");
        gCantidadDecimales = QStringLiteral("2");
    }

    // Prints the voucher whose ledger has a line on `cuenta`, as the voucher mailing does.
    QStringList Imprimir(const QString& cuenta, bool conCuentaDelTercero)
    {
        // rows() joins fields with '|' and rows with ';'. So if the account has ledger lines from
        // two vouchers, the split gives more than four parts, and the size check below catches it.
        const QStringList partes =
            rows(QStringLiteral("SELECT TC, SUCURSAL, NUMERO, LETRA FROM MV_ASIENTOS WHERE CUENTA = '") +
                 cuenta + QStringLiteral("'"))
                .split(QLatin1Char('|'));
        EXPECT_EQ(partes.size(), 4) << partes.join(QLatin1Char('|')).toStdString();
        // An empty list makes the caller's size assertion fail instead of indexing missing parts.
        if (partes.size() != 4) return {};
        QString tercero;
        // The voucher's id in MV_CPTE is branch + number + letter concatenated, the same layout
        // the builder receives split.
        if (conCuentaDelTercero)
            tercero = rows(QStringLiteral("SELECT CUENTA FROM MV_CPTE WHERE TC = '") + partes[0] +
                           QStringLiteral("' AND IDCOMPROBANTE = '") + partes[1] + partes[2] + partes[3] +
                           QStringLiteral("'"));
        QString aux;
        // toInt gives 0 when the key is missing or not numeric.
        const qint32 copias = Cfg(QStringLiteral("CobranzasCopiasPorPagina"), aux).toInt();
        const qint32 items = Cfg(QStringLiteral("CobranzasItems"), aux).toInt();
        // The builder's formulas follow a leading empty entry; after a build the list holds 13
        // entries.
        QStringList formulas{QString()};
        printing::IMP_Recibos::GeneraAuxiliarRecibo_PagoCobranza(partes[0], partes[1], partes[2], partes[3],
                                                                 tercero, formulas, copias, items);
        return formulas;
    }
};

TEST_F(DemoRecibosTest, ReceiptAndPaymentOrderOfTheDemo)
{
    const QStringList recibo = Imprimir(QStringLiteral("1105"), false);
    // 13 entries: the leading empty one plus twelve formulas.
    ASSERT_EQ(recibo.size(), 13);
    // Ten rows of the original (Tipo 1) and one copy (Tipo 2) of each.
    EXPECT_EQ(rows(QStringLiteral("SELECT Tipo, COUNT(*) FROM AUX_MV_CPTE GROUP BY Tipo")),
              QStringLiteral("1|10;2|10"));
    EXPECT_EQ(
        rows(QStringLiteral("SELECT COLUMNA4 FROM AUX_MV_CPTE WHERE Tipo = '1' AND COLUMNA8 IS NOT NULL AND "
                            "COLUMNA4 <> '' ORDER BY ID")),
        QStringLiteral("CAJA;VALORES A DEPOSITAR(Propio);TARJETAS DE CREDITO(Propio)"));
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT COLUMNA5 FROM AUX_MV_CPTE WHERE Tipo = '1' AND COLUMNA4 LIKE 'VALORES%'")),
              QStringLiteral("A0045678 (20123456789)"));
    // These are only required to be non-zero; their exact values depend on the demo data.
    EXPECT_NE(recibo[7], QStringLiteral("Prm_RetIVA = '0,00'"));
    EXPECT_NE(recibo[10], QStringLiteral("Prm_DescuentosOtorgados = '0,00'"));
    // A receipt ends with TOTAL, and the payment order below ends with Anticipo.
    EXPECT_TRUE(recibo[12].startsWith(QStringLiteral("TOTAL =  '"))) << recibo[12].toStdString();

    const QStringList orden = Imprimir(QStringLiteral("1108"), true);
    ASSERT_EQ(orden.size(), 13);
    // Two rows in currency '   2' at rate 350 carry the foreign quantity text in COLUMNA6.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE COLUMNA6 LIKE 'Cotiz: 350 Cant: %' AND "
                            "COLUMNA10 = '   2'")),
        QStringLiteral("2"));
    EXPECT_NE(orden[9], QStringLiteral("Prm_RetSUSS = '0,00'"));
    EXPECT_NE(orden[6], QStringLiteral("Prm_RetGanancias = '0,00'"));
    EXPECT_TRUE(orden[12].startsWith(QStringLiteral("Anticipo =  '"))) << orden[12].toStdString();
    EXPECT_TRUE(boxes_->asked().empty());
}

}  // namespace
}  // namespace recibos_test
