// The ledger builder on a real SQLite file: the rows a balance letter reads, the failure exit,
// the error trap and the banner.

#include <gtest/gtest.h>

#include "core/cargar_configuracion.h"
#include "ledger/ledger_procedures.h"
#include "ledger_test_support.h"
#include "platform/sqlite/sqlite_extensions.h"
#include "support/case_names.h"

using namespace core;

namespace {

using namespace ledger_test;

using LedgerBuild = LedgerDbTest;

// The default call covers C1 alone, type 5, up to 31/01/2026. The February invoice of 50 falls
// after the end date, so SALDO_ACTUAL stays 1000 - 900 = 100. Only the received cheque of 200, due
// in ten days, counts toward SALDO_ANTERIOR; the one of 99, already past due, is left out.
TEST_F(LedgerBuild, VouchersOfBothSidesGetDebitCreditAndPartialBalance)
{
    Llamada c;
    c.Ejecutar();
    EXPECT_FALSE(c.huboError);
    // FC: D 1000 of which 700 paid. CB: a receipt of 900 of which 700 applied, 200 open
    // (credits come signed). Then the account's zero row; every row holds the balance up to the
    // end date (1000 - 900) and the cheques still to fall due (200).
    EXPECT_ROWS(mios(QStringLiteral("Cuenta, TC, Sucursal, Numero, Letra, [IMPORTE-DEBE], [IMPORTE-HABER], "
                                    "SALDO_PARCIAL, IdVendedor, UNEGOCIO, SALDO_ACTUAL, SALDO_ANTERIOR")),
                "C1|FC|0001|00000001|A|1000|700|300|   1|   1|100|200;"
                "C1|CB|0001|00000001|X|700|900|-200|   1|   1|100|200;"
                "C1|NULL|NULL|NULL|NULL|0|0|0|NULL|NULL|100|200");
    // Dates come back as ISO text with milliseconds. The receipt's due date equals its own date,
    // and Detalle is the voucher type's description followed by branch-number and letter; the zero
    // row leaves all three NULL.
    EXPECT_ROWS(mios(QStringLiteral("Fecha, Vencimiento, Detalle")),
                "2026-01-10T00:00:00.000|2026-02-09T00:00:00.000|FACTURA 0001-00000001 A;"
                "2026-01-20T00:00:00.000|2026-01-20T00:00:00.000|RECIBO 0001-00000001 X;"
                "NULL|NULL|NULL");
    // AUX_TMP holds the accounts of the range for this workstation, built even though the voucher
    // rows go to AUX_MAYORES.
    EXPECT_ROWS(QStringLiteral("SELECT Cuenta FROM AUX_TMP WHERE USUARIO = 'PC1|JUAN'"), "C1");
    // otros() reads "Cuenta|SALDO_ACTUAL" of the other workstation's AUX_MAYORES, then '#', then
    // its AUX_TMP accounts; the seeded C1 with 9 must survive every run.
    EXPECT_EQ(otros(), QStringLiteral("C1|9#C1"));
    // An empty filter is filled from the range, without the first column name: callers prepend the
    // column, so the text starts with " >= ".
    EXPECT_EQ(c.filtroCuenta, QStringLiteral(" >= 'C1' and Cuenta <= 'C1'"));
    // With the default type 5, blank seller bounds come back as four spaces and ZZZZ, unlike the
    // type 99 cases of SellerBounds below.
    EXPECT_EQ(c.vendedorDesde, QStringLiteral("    "));
    EXPECT_EQ(c.vendedorHasta, QStringLiteral("ZZZZ"));
    // A run without errors asks no message box at all.
    EXPECT_TRUE(boxes_->asked().empty());
}

// C2 has no vouchers, only an opening SI entry of 250.75. On the sales side only the received
// cheque of 60 counts; the given one of 7 does not.
TEST_F(LedgerBuild, CustomerWithoutVouchersGetsExactlyOneZeroRow)
{
    Llamada c;
    c.cuentaDesde = c.cuentaHasta = QStringLiteral("C2");
    c.Ejecutar();
    EXPECT_FALSE(c.huboError);
    EXPECT_ROWS(mios(QStringLiteral("Cuenta, TC, SALDO_PARCIAL, SALDO_ACTUAL, SALDO_ANTERIOR")),
                "C2|NULL|0|250.75|60");
}

// 1301 is seeded with TITULO 1, so it enters AUX_TMP but gets no zero row and, having no vouchers,
// no row at all in AUX_MAYORES.
TEST_F(LedgerBuild, TitleAccountGetsNoZeroRow)
{
    Llamada c;
    c.cuentaDesde = c.cuentaHasta = QStringLiteral("1301");
    c.Ejecutar();
    EXPECT_FALSE(c.huboError);
    EXPECT_ROWS(mios(QStringLiteral("Cuenta")), "");
    EXPECT_ROWS(QStringLiteral("SELECT Cuenta FROM AUX_TMP WHERE USUARIO = 'PC1|JUAN'"), "1301");
}

// A blank upper bound becomes 999999999999999 and the bounds compare as text. '05' and '1301' sort
// before '70', and C1 to C3 sort after the nines because 'C' is above '9', so only 70 and 80
// remain.
TEST_F(LedgerBuild, BlankUpperAccountTakesTheRestOfTheAccounts)
{
    // Three plain accounts, one of them below the lower bound.
    exec(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, TITULO) VALUES ('70', 0), ('80', 0), ('05', 0)"));
    Llamada c;
    c.cuentaDesde = QStringLiteral("70");
    c.cuentaHasta = QStringLiteral(" ");
    c.Ejecutar();
    EXPECT_FALSE(c.huboError);
    EXPECT_EQ(c.filtroCuenta, QStringLiteral(" >= '70' and Cuenta <= '999999999999999'"));
    EXPECT_ROWS(QStringLiteral("SELECT Cuenta FROM AUX_TMP WHERE USUARIO = 'PC1|JUAN' ORDER BY Cuenta"),
                "70;80");
    // Neither new account has entries, so both zero rows keep a balance of 0.
    EXPECT_ROWS(mios(QStringLiteral("Cuenta, SALDO_ACTUAL"), QStringLiteral("Cuenta")), "70|0;80|0");
}

// A filter passed in is kept as given and used both for AUX_TMP and for the zero rows. C1 still
// gets its two voucher rows plus a zero row, and C2 only a zero row.
TEST_F(LedgerBuild, GivenAccountFilterIsUsedUnchangedForBothFilters)
{
    Llamada c;
    c.filtroCuenta = QStringLiteral(" IN ('C1','C2')");
    c.cuentaHasta = QStringLiteral("C2");
    c.Ejecutar();
    EXPECT_FALSE(c.huboError);
    EXPECT_EQ(c.filtroCuenta, QStringLiteral(" IN ('C1','C2')"));
    EXPECT_ROWS(QStringLiteral("SELECT Cuenta FROM AUX_TMP WHERE USUARIO = 'PC1|JUAN' ORDER BY Cuenta"),
                "C1;C2");
    EXPECT_ROWS(mios(QStringLiteral("Cuenta"), QStringLiteral("Cuenta")), "C1;C1;C1;C2");
}

// C3 has an invoice of 100 in unit '   1' and one of 40 in unit '   2'. Unit "2" is fitted to four
// characters and keeps only the second invoice and its entry of 40.
TEST_F(LedgerBuild, BusinessUnitKeepsOnlyItsVouchersAndSums)
{
    Llamada c;
    c.cuentaDesde = c.cuentaHasta = QStringLiteral("C3");
    c.unidadNegocio = QStringLiteral("2");
    c.Ejecutar();
    EXPECT_FALSE(c.huboError);
    // The unit's invoice only; the zero row has no unit and keeps SALDO_ACTUAL 0.
    EXPECT_ROWS(mios(QStringLiteral(
                    "Numero, [IMPORTE-DEBE], [IMPORTE-HABER], SALDO_PARCIAL, UNEGOCIO, SALDO_ACTUAL")),
                "00000002|40|0|40|   2|40;NULL|0|0|0|NULL|0");
}

// The three optional steps append rows after the zero row: the pending delivery note of 80, one
// DETALLE ARTICULO row per MV_CPTEINSUMOS item, and one DETALLE COBRANZA row for the 700 applied
// to the invoice. Item amounts print with a decimal comma.
TEST_F(LedgerBuild, OptionalStepsAddDeliveryNotesItemsAndImputations)
{
    Llamada c;
    c.incluirRemitos = c.verDetalle = c.verImputacion = true;
    c.Ejecutar();
    EXPECT_FALSE(c.huboError);
    EXPECT_ROWS(
        mios(QStringLiteral("TC, Numero, [IMPORTE-DEBE], SALDO_PARCIAL, SALDO_ACTUAL, SALDO_ANTERIOR, "
                            "ifnull(Adicional6, ''), Detalle")),
        "FC|00000001|1000|300|100|200||FACTURA 0001-00000001 A;"
        "CB|00000001|700|-200|100|200||RECIBO 0001-00000001 X;"
        "NULL|NULL|0|0|100|200||NULL;"
        "RM|00000001|80|80|100|200||REMITO PENDIENTE DE FACTURAR;"
        "FC|00000001|0|0|100|200|DETALLE ARTICULO|   4 x YERBA YERBA MATE 1 KG $ 600,00;"
        "FC|00000001|0|0|100|200|DETALLE ARTICULO|   8 x AZUCAR AZUCAR 1 KG $ 400,00;"
        "CB|00000001|0|0|100|200|DETALLE COBRANZA|   Imputado a FC 0001-00000001 A $ 700,00");
    // The banner order pins the step order. The 95% and 96% lines come before the delivery notes,
    // and the 89% line comes after them, before the item and collection details.
    EXPECT_EQ(
        cartel_->log,
        QStringList({QStringLiteral("inicio:Generando Reporte de Saldos:0"),
                     QStringLiteral("Generando Reporte/95% Completado/Por Favor Espere...."),
                     QStringLiteral("Generando Reporte/96% Completado/Por Favor Espere...."),
                     QStringLiteral("Agregando remitos Pendientes de Facturar/.../Por Favor sea Paciente"),
                     QStringLiteral("Generando Reporte/89% Completado/Por Favor Espere...."),
                     QStringLiteral("Agregando Detalle de Articulos/.../Por Favor sea Paciente"),
                     QStringLiteral("Agregando Detalle Cobranzas/.../Por Favor sea Paciente"),
                     QStringLiteral("cerrar")}));
}

// A trigger rejects only the receipt's row, so the invoice row goes in first and the run then
// fails. The failure exit shows one critical OK-only box carrying the database's message, empties
// both work tables for this workstation and still closes the banner.
TEST_F(LedgerBuild, FailedVoucherRowInsertIsAFailureExit)
{
    exec(
        QStringLiteral("CREATE TRIGGER sin_recibos BEFORE INSERT ON AUX_MAYORES WHEN NEW.TC = 'CB' "
                       "BEGIN SELECT RAISE(ABORT, 'recibo rechazado'); END"));
    Llamada c;
    c.Ejecutar();
    EXPECT_TRUE(c.huboError);
    ASSERT_EQ(boxes_->asked().size(), 1u);
    const platform::MessageBoxRequest& box = boxes_->asked().front();
    EXPECT_TRUE(box.prompt.startsWith(
        QStringLiteral("Se ha detectado un error durante la generacion del reporte...\r\n")));
    EXPECT_TRUE(box.prompt.contains(QStringLiteral("recibo rechazado")));
    EXPECT_TRUE(box.prompt.endsWith(QStringLiteral("\r\n\r\nPor favor, vuelva a intentarlo")));
    EXPECT_EQ(box.style, vb::vbCritical + vb::vbOKOnly);
    EXPECT_EQ(box.title, QStringLiteral("Aviso al operador"));
    // Both tables empty for this workstation; the other workstation's rows untouched.
    EXPECT_ROWS(mios(QStringLiteral("Cuenta")), "");
    EXPECT_ROWS(QStringLiteral("SELECT COUNT(*) FROM AUX_TMP WHERE USUARIO = 'PC1|JUAN'"), "0");
    EXPECT_EQ(otros(), QStringLiteral("C1|9#C1"));
    EXPECT_EQ(cartel_->log.last(), QStringLiteral("cerrar"));
}

// The trigger blocks only this workstation's AUX_MAYORES delete. The AUX_TMP delete still runs, so
// the old AUX_TMP row goes while the old AUX_MAYORES row stays. The second box comes from the
// error trap, which names the routine in its title.
TEST_F(LedgerBuild, FailedFirstDeleteEndsBeforeRefillingTheWorkTable)
{
    exec(QStringLiteral("INSERT INTO AUX_MAYORES (USUARIO, Cuenta) VALUES ('PC1|JUAN', 'VIEJA')"));
    exec(QStringLiteral("INSERT INTO AUX_TMP (USUARIO, Cuenta) VALUES ('PC1|JUAN', 'VIEJA')"));
    exec(
        QStringLiteral("CREATE TRIGGER bloqueada BEFORE DELETE ON AUX_MAYORES WHEN OLD.USUARIO = 'PC1|JUAN' "
                       "BEGIN SELECT RAISE(ABORT, 'tabla bloqueada'); END"));
    Llamada c;
    c.Ejecutar();  // the unattended answerer ignores the error box of the direct delete
    EXPECT_TRUE(c.huboError);
    ASSERT_EQ(boxes_->asked().size(), 2u);
    EXPECT_TRUE(boxes_->asked()[0].prompt.contains(QStringLiteral("tabla bloqueada")));
    EXPECT_TRUE(boxes_->asked()[1].prompt.startsWith(QStringLiteral("Ha ocurrido el Siguiente Error (")));
    EXPECT_TRUE(boxes_->asked()[1].title.contains(QStringLiteral("GeneraAuxiliarCtaCte")));
    EXPECT_ROWS(mios(QStringLiteral("Cuenta")), "VIEJA");
    EXPECT_ROWS(QStringLiteral("SELECT COUNT(*) FROM AUX_TMP WHERE USUARIO = 'PC1|JUAN'"), "0");
    EXPECT_EQ(otros(), QStringLiteral("C1|9#C1"));
    EXPECT_TRUE(cartel_->log.isEmpty());  // the banner opens after the preparation's statements
}

// KQ_RP_ANALITICOCTACTE replaced for one test by rows the suite's database could hand back.
class ReplacedVoucherQuery : public LedgerDbTest {
protected:
    // Besides the core fixture, registers the ledger procedures so the replacement below has a
    // procedure set to override.
    void SetUp() override
    {
        LedgerDbTest::SetUp();
        ledger::RegistrarProcedimientosMayores();
    }
    void TearDown() override
    {
        // Puts the real KQ_RP_ANALITICOCTACTE back so later tests in the same process see the
        // suite's query again.
        sqlite_ext::RegisterProcedure(QStringLiteral("KQ_RP_ANALITICOCTACTE"),
                                      ledger::ProcedimientoAnalitico());
        LedgerDbTest::TearDown();
    }
    // Replaces the voucher query with one that returns the given rows under fixed column names.
    // Fila must build each row in this same column order.
    void devolver(std::vector<QVariantList> filas)
    {
        sqlite_ext::RegisterProcedure(QStringLiteral("KQ_RP_ANALITICOCTACTE"), [filas](QSqlDatabase&,
                                                                                       const QStringList&) {
            sqlite_ext::ProcedureResult r;
            r.columns = {"Cuenta", "fecha",      "TC",         "Sucursal",    "Numero",  "Letra",   "Importe",
                         "Saldo",  "debe-haber", "IdVendedor", "vencimiento", "Detalle", "unegocio"};
            r.rows = filas;
            return r;
        });
    }
    // One voucher row for C1 of type FC A, branch 0001. Seller, due date and unit are Null and
    // Detalle is "X"; only amount, balance, side and number vary.
    static QVariantList Fila(const QVariant& importe, const QVariant& saldo, const QVariant& lado,
                             const QString& numero = QStringLiteral("00000009"))
    {
        return {QStringLiteral("C1"),
                QStringLiteral("2026-01-10 00:00:00"),
                QStringLiteral("FC"),
                QStringLiteral("0001"),
                numero,
                QStringLiteral("A"),
                importe,
                saldo,
                lado,
                QVariant(),
                QVariant(),
                QStringLiteral("X"),
                QVariant()};
    }
};

// The side is read ignoring case, so "d" counts as debit and "h" as credit. For 'h', -500 with
// balance -200 gives a credit of 500 and a debit of 300. For "X" and for Null, both columns take
// the open part: 1000 - 300 = 700, and -50 against 25.5 gives 75.5. SALDO_PARCIAL is the row's
// balance every time.
TEST_F(ReplacedVoucherQuery, SidesAreReadIgnoringCaseAndAnyOtherSideTakesTheOpenPart)
{
    devolver({Fila(1000.0, 300.0, QStringLiteral("d"), QStringLiteral("00000001")),
              Fila(-500.0, -200.0, QStringLiteral("h"), QStringLiteral("00000002")),
              Fila(1000.0, 300.0, QStringLiteral("X"), QStringLiteral("00000003")),
              Fila(-50.0, 25.5, QVariant(), QStringLiteral("00000004"))});
    Llamada c;
    c.Ejecutar();
    EXPECT_FALSE(c.huboError);
    EXPECT_ROWS(mios(QStringLiteral("Numero, [IMPORTE-DEBE], [IMPORTE-HABER], SALDO_PARCIAL, UNEGOCIO")),
                "00000001|1000|700|300|NULL;00000002|300|500|-200|NULL;00000003|700|700|300|NULL;"
                "00000004|75.5|75.5|25.5|NULL;NULL|0|0|0|NULL");
}

// When the query cannot open, the second box is the trap's with code 3704. The run goes on with no
// failure exit and still writes C1's zero row with the entries' balance of 100.
TEST_F(ReplacedVoucherQuery, VoucherQueryThatCannotOpenIsTrappedAndIgnoredGoesOnToTheBalance)
{
    sqlite_ext::RegisterProcedure(QStringLiteral("KQ_RP_ANALITICOCTACTE"),
                                  [](QSqlDatabase&, const QStringList&) {
                                      sqlite_ext::ProcedureResult r;
                                      r.ok = false;
                                      r.error = QStringLiteral("procedimiento roto");
                                      return r;
                                  });
    Llamada c;
    c.Ejecutar();  // the unattended answerer ignores both boxes: the open's and the trap's
    ASSERT_EQ(boxes_->asked().size(), 2u);
    EXPECT_TRUE(boxes_->asked()[1].prompt.contains(QStringLiteral("(3704)")));
    EXPECT_FALSE(c.huboError);
    EXPECT_ROWS(mios(QStringLiteral("Cuenta, TC, SALDO_ACTUAL")), "C1|NULL|100");
}

// A Null amount raises error 94 in the trap. Answering Abort ends the run at once, after AUX_TMP
// is filled but before the zero row, without setting huboError and with the banner closed.
TEST_F(ReplacedVoucherQuery, NullAmountGoesToTheErrorTrapAndAbortEndsAtOnce)
{
    devolver({Fila(QVariant(), 300.0, QStringLiteral("D"))});
    // Queued answers are handed to the boxes in order; here the single box gets Abort.
    boxes_->push(vb::vbAbort);
    Llamada c;
    c.Ejecutar();
    ASSERT_EQ(boxes_->asked().size(), 1u);
    EXPECT_TRUE(boxes_->asked()[0].prompt.contains(QStringLiteral("(94)")));
    EXPECT_TRUE(boxes_->asked()[0].title.contains(QStringLiteral("GeneraAuxiliarCtaCte")));
    EXPECT_FALSE(c.huboError);                        // no failure exit
    EXPECT_ROWS(mios(QStringLiteral("Cuenta")), "");  // ended before the zero row
    EXPECT_ROWS(QStringLiteral("SELECT Cuenta FROM AUX_TMP WHERE USUARIO = 'PC1|JUAN'"), "C1");
    EXPECT_EQ(cartel_->log.last(), QStringLiteral("cerrar"));
}

// The first row has a Null balance. Retry reads the same row again and fails again, and Ignore
// then skips it, so two boxes are asked and only the second voucher plus the zero row are written.
TEST_F(ReplacedVoucherQuery, IgnoreSkipsTheRowAndRetryReadsItAgain)
{
    devolver({Fila(1000.0, QVariant(), QStringLiteral("D"), QStringLiteral("00000001")),
              Fila(10.0, 0.0, QStringLiteral("D"), QStringLiteral("00000002"))});
    boxes_->push(vb::vbRetry);
    boxes_->push(vb::vbIgnore);
    Llamada c;
    c.Ejecutar();
    EXPECT_EQ(boxes_->asked().size(), 2u);
    EXPECT_FALSE(c.huboError);
    EXPECT_ROWS(mios(QStringLiteral("Numero, [IMPORTE-DEBE]")), "00000002|10;NULL|0");
}

// With sistema "compras", SALDO_ANTERIOR takes the given cheque of 7 instead of the received 60,
// and no 89% line is shown.
TEST_F(LedgerBuild, SuppliersSideTakesTheChequesGivenAndShowsNo89Percent)
{
    Llamada c;
    c.sistema = QStringLiteral("compras");
    c.cuentaDesde = c.cuentaHasta = QStringLiteral("C2");
    c.Ejecutar();
    EXPECT_FALSE(c.huboError);
    EXPECT_ROWS(mios(QStringLiteral("Cuenta, SALDO_ACTUAL, SALDO_ANTERIOR")), "C2|250.75|7");
    EXPECT_FALSE(cartel_->log.join(QLatin1Char(';')).contains(QStringLiteral("89%")));
}

// Type 99 matches none of the report types, so the run only prepares: it clears the old row, fills
// AUX_TMP and opens and closes the banner.
TEST_F(LedgerBuild, TypeOutsideTheDispatchOnlyPrepares)
{
    exec(QStringLiteral("INSERT INTO AUX_MAYORES (USUARIO, Cuenta) VALUES ('PC1|JUAN', 'VIEJA')"));
    Llamada c;
    c.tipo = 99;
    c.Ejecutar();
    EXPECT_FALSE(c.huboError);
    EXPECT_ROWS(mios(QStringLiteral("Cuenta")), "");
    EXPECT_ROWS(QStringLiteral("SELECT Cuenta FROM AUX_TMP WHERE USUARIO = 'PC1|JUAN'"), "C1");
    EXPECT_EQ(cartel_->log, QStringList({QStringLiteral("inicio:Generando Reporte de Saldos:0"),
                                         QStringLiteral("cerrar")}));
    EXPECT_EQ(otros(), QStringLiteral("C1|9#C1"));
}

// huboError comes in already set and stays set after a good run. incluirProforma is overwritten
// from gUsaFacturaProforma on each call, and with mostrarProgreso off the banner logs nothing.
TEST_F(LedgerBuild, ErrorFlagIsNeverSetBackAndProformaFollowsTheConfiguration)
{
    Llamada c;
    c.huboError = true;
    c.mostrarProgreso = false;
    gUsaFacturaProforma = false;
    c.Ejecutar();
    EXPECT_TRUE(c.huboError);
    EXPECT_FALSE(c.incluirProforma);
    EXPECT_TRUE(cartel_->log.isEmpty());
    // Still the usual three rows for C1: invoice, receipt and zero row.
    EXPECT_ROWS(mios(QStringLiteral("COUNT(*)")), "3");

    Llamada d;
    gUsaFacturaProforma = true;
    d.Ejecutar();
    EXPECT_TRUE(d.incluirProforma);
}

// Seller bounds as passed in, and as expected back after the call.
struct Vendedores {
    const char* desde;
    const char* hasta;
    const char* desdeFinal;
    const char* hastaFinal;
};

class SellerBounds : public LedgerDbTest, public ::testing::WithParamInterface<Vendedores> {};

// Type 99 only prepares, which is enough for the bounds to be rewritten.
TEST_P(SellerBounds, AreCompletedAndFittedToFourCharacters)
{
    Llamada c;
    c.tipo = 99;
    c.vendedorDesde = QString::fromUtf8(GetParam().desde);
    c.vendedorHasta = QString::fromUtf8(GetParam().hasta);
    c.Ejecutar();
    EXPECT_EQ(c.vendedorDesde, QString::fromUtf8(GetParam().desdeFinal));
    EXPECT_EQ(c.vendedorHasta, QString::fromUtf8(GetParam().hastaFinal));
}

// Each given bound is right-aligned to four characters. A blank lower bound beside a given upper
// one becomes four spaces, and a blank upper bound beside a given lower one becomes four U+00FF
// characters. Both empty stay empty under type 99.
INSTANTIATE_TEST_SUITE_P(Ledger, SellerBounds,
                         ::testing::Values(Vendedores{"", "3", "    ", "   3"},
                                           Vendedores{"2", "  ", "   2", "\u00ff\u00ff\u00ff\u00ff"},
                                           Vendedores{" 1", "12", "   1", "  12"},
                                           Vendedores{"", "", "", ""}),
                         testing_support::CaseNames([](const Vendedores& c) {
                             // Test names are built from the two input bounds.
                             return testing_support::CaseText(c.desde, c.hasta);
                         }));

// An extra debit of 33 for C1 under seller '   7'. With equal bounds the balance update matches
// entries on the row's own seller, so seller 1's rows keep 100, not 133.
TEST_F(LedgerBuild, EqualSellerBoundsSumOnlyTheRowsOwnSeller)
{
    exec(
        QStringLiteral("INSERT INTO MV_ASIENTOS (CUENTA, FECHA, IMPORTE, [DEBE-HABER], IdVendedor, UNEGOCIO) "
                       "VALUES ('C1', '2026-01-11 00:00:00', 33, 'D', '   7', '   1')"));
    Llamada c;
    c.vendedorDesde = c.vendedorHasta = QStringLiteral("1");
    c.Ejecutar();
    EXPECT_FALSE(c.huboError);
    // Voucher rows of seller 1 count only seller 1's entries; the zero row has no seller.
    EXPECT_ROWS(mios(QStringLiteral("ifnull(TC, '-'), SALDO_ACTUAL")), "FC|100;CB|100;-|0");
}

}  // namespace
