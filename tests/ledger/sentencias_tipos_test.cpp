// The statements of the other report types, word for word, with the workstation key and other
// values going in through the literal builder.

#include <gtest/gtest.h>

#include "ledger/sentencias_tipos.h"
#include "support/case_names.h"
#include "support/qstring_printer.h"

namespace {

using namespace ledger;

// The workstation key that the builders write quoted into USUARIO, so each statement that takes it
// is scoped to that workstation's rows in Aux_Mayores; it holds no quote, so no doubling shows in
// its copies.
const QString kP = QStringLiteral("PC1|JUAN");
// An account-range fragment that the builders append after their own "cuenta " word; it begins
// with a space, which is why the expected texts read "cuenta  >=" with two spaces, and its quotes
// reach the statement as given, unlike seller and account values, whose quotes are doubled.
const QString kF = QStringLiteral(" >= 'C1' and Cuenta <= 'C9'");
// Date bounds that already carry their outer quotes; the builders paste them as they are, so the
// expected texts show them with the inner quotes left single.
const QString kD1 = QStringLiteral("'{d '2026-01-01'}'");
const QString kD2 = QStringLiteral("'{d '2026-01-31'}'");
// Sales side: with the flag off the statements read the VE_ views and carry IDVENDEDOR, and the
// two names are the target columns for the amount and for the payment, in that order, as the first
// case's column list shows.
const LadoPendientes kVentas{false, QStringLiteral("[IMPORTE-DEBE]"), QStringLiteral("[IMPORTE-HABER]")};
// Purchase side: with the flag on the statements read the CO_ views and carry UNEGOCIO; the names
// are swapped, so IMPORTE lands in [IMPORTE-HABER], and the credit statements fill only the second
// name, here [IMPORTE-DEBE].
const LadoPendientes kCompras{true, QStringLiteral("[IMPORTE-HABER]"), QStringLiteral("[IMPORTE-DEBE]")};

// One golden case: a readable name, used both for the printed parameter and for the generated test
// name, the statement the builder returned for the case's arguments, and the exact text it must
// equal.
struct Golden {
    const char* name;
    QString actual;
    // Kept as UTF-8 bytes and turned into a QString only when the test body compares.
    const char* expected;
};

// Google Test finds this overload by argument-dependent lookup when it prints a parameter, so a
// failing case is shown by its name instead of by the raw bytes of the struct.
void PrintTo(const Golden& g, std::ostream* os)
{
    *os << g.name;
}

// Every case shares the one test body below; the four instantiations only group the cases under
// separate prefixes.
class TipoStatementText : public ::testing::TestWithParam<Golden> {};

TEST_P(TipoStatementText, IsTheSuitesText)
{
    // The whole text is compared, spaces included, so any change in a builder's spacing, letter
    // case or quoting fails here even where the SQL would run the same.
    EXPECT_EQ(GetParam().actual, QString::fromUtf8(GetParam().expected));
}

// Pending vouchers, pending credits, their trims and the ledger-text update. The first two cases
// show the seller rule: a range of "   2" to "   2" adds "and IdVendedor = '   2'", while "   1"
// to "   2" adds nothing. Sales type 1 copies PAGO into the second column, where purchase type 3
// writes 0. Credits put SALDO*-1 in SALDO_PARCIAL for sales type 3 and purchase type 17, but 0 for
// purchase type 3. The trims choose VENCIMIENTO or Fecha, drop a missing bound and return empty
// text when both bounds are empty.
INSTANTIATE_TEST_SUITE_P(
    Pendientes, TipoStatementText,
    ::testing::Values(
        Golden{
            "sales vouchers, type 1, one seller",
            SentenciaPendientes(kVentas, 1, kP, kF, QStringLiteral("   2"), QStringLiteral("   2")),
            "Insert Into Aux_Mayores (Cuenta,Fecha,TC,Sucursal,Numero,Letra,[IMPORTE-DEBE],[IMPORTE-HABER],"
            "SALDO_PARCIAL,Vencimiento,usuario,IDVENDEDOR) SELECT "
            "CUENTA,FECHA,TC,SUCURSAL,NUMERO,LETRA,IMPORTE,"
            "PAGO,SALDO,isnull(Vencimiento,fecha),'PC1|JUAN',IDVENDEDOR FROM VE_CPTES_SALDOS_UNEG where "
            "(Importe "
            "> 0)  and cuenta  >= 'C1' and Cuenta <= 'C9' and IdVendedor = '   2'"},
        Golden{
            "sales vouchers, two sellers: no condition",
            SentenciaPendientes(kVentas, 17, kP, kF, QStringLiteral("   1"), QStringLiteral("   2")),
            "Insert Into Aux_Mayores (Cuenta,Fecha,TC,Sucursal,Numero,Letra,[IMPORTE-DEBE],[IMPORTE-HABER],"
            "SALDO_PARCIAL,Vencimiento,usuario,IDVENDEDOR) SELECT "
            "CUENTA,FECHA,TC,SUCURSAL,NUMERO,LETRA,IMPORTE,"
            "PAGO,SALDO,isnull(Vencimiento,fecha),'PC1|JUAN',IDVENDEDOR FROM VE_CPTES_SALDOS_UNEG where "
            "(Importe "
            "> 0)  and cuenta  >= 'C1' and Cuenta <= 'C9'"},
        Golden{
            "purchase vouchers, type 3", SentenciaPendientes(kCompras, 3, kP, kF, QString(), QString()),
            "Insert Into Aux_Mayores (Cuenta,Fecha,TC,Sucursal,Numero,Letra,[IMPORTE-HABER],[IMPORTE-DEBE],"
            "SALDO_PARCIAL,Vencimiento,usuario,UNEGOCIO) SELECT "
            "CUENTA,FECHA,TC,SUCURSAL,NUMERO,LETRA,IMPORTE,0,"
            "SALDO,isnull(Vencimiento,fecha),'PC1|JUAN',UNEGOCIO FROM CO_CPTES_SALDOS_UNEG where (Importe > "
            "0)  "
            "and cuenta  >= 'C1' and Cuenta <= 'C9'"},
        Golden{
            "sales credits, type 3 as any type",
            SentenciaCreditosPendientes(kVentas, 3, kP, kF, QStringLiteral("A'B"), QStringLiteral("a'b")),
            "Insert Into Aux_Mayores (Cuenta,Fecha,TC,Sucursal,Numero,Letra,[IMPORTE-HABER],SALDO_PARCIAL,"
            "Vencimiento,usuario,IDVENDEDOR) SELECT "
            "CUENTA,FECHA,TC,SUCURSAL,NUMERO,LETRA,SALDO,SALDO*-1,Fecha,"
            "'PC1|JUAN',IDVENDEDOR FROM VE_CPTES_CREDITOS_PENDIENTES_SINREMITOS where  cuenta  >= 'C1' and "
            "Cuenta <= 'C9' and IdVendedor = 'A''B'"},
        Golden{"purchase credits, type 3",
               SentenciaCreditosPendientes(kCompras, 3, kP, kF, QString(), QString()),
               "Insert Into Aux_Mayores (Cuenta,Fecha,TC,Sucursal,Numero,Letra,[IMPORTE-DEBE],SALDO_PARCIAL,"
               "Vencimiento,usuario, UNEGOCIO) SELECT CUENTA,FECHA,TC,SUCURSAL,NUMERO,LETRA,SALDO,0,Fecha,"
               "'PC1|JUAN', UNEGOCIO FROM CO_CPTES_CREDITOS_PENDIENTES where  cuenta  >= 'C1' and Cuenta <= "
               "'C9'"},
        Golden{"purchase credits, type 17",
               SentenciaCreditosPendientes(kCompras, 17, kP, kF, QString(), QString()),
               "Insert Into Aux_Mayores (Cuenta,Fecha,TC,Sucursal,Numero,Letra,[IMPORTE-DEBE],SALDO_PARCIAL,"
               "Vencimiento,usuario, UNEGOCIO) SELECT "
               "CUENTA,FECHA,TC,SUCURSAL,NUMERO,LETRA,SALDO,SALDO*-1,Fecha,"
               "'PC1|JUAN', UNEGOCIO FROM CO_CPTES_CREDITOS_PENDIENTES where  cuenta  >= 'C1' and Cuenta <= "
               "'C9'"},
        Golden{"trim by due date", SentenciaRecortePendientes(kP, true, kD1, kD2),
               "DELETE FROM Aux_Mayores WHERE USUARIO = 'PC1|JUAN' AND (VENCIMIENTO < '{d '2026-01-01'}' OR "
               "VENCIMIENTO > '{d '2026-01-31'}')"},
        Golden{"trim by date, no start", SentenciaRecortePendientes(kP, false, QString(), kD2),
               "DELETE FROM Aux_Mayores WHERE USUARIO = 'PC1|JUAN' AND (Fecha > '{d '2026-01-31'}')"},
        Golden{"no trim without dates", SentenciaRecortePendientes(kP, false, QString(), QString()), ""},
        Golden{
            "ledger text", SentenciaTextoAsiento(kP, false),
            "UPDATE Aux_Mayores SET DETALLE = MV_ASIENTOS.DETALLE FROM AUX_MAYORES INNER JOIN MV_ASIENTOS ON "
            "AUX_MAYORES.CUENTA = MV_ASIENTOS.CUENTA AND AUX_MAYORES.TC = MV_ASIENTOS.TC AND "
            "AUX_MAYORES.SUCURSAL = MV_ASIENTOS.SUCURSAL AND AUX_MAYORES.NUMERO = MV_ASIENTOS.NUMERO AND "
            "AUX_MAYORES.Letra = MV_ASIENTOS.Letra WHERE AUX_MAYORES.USUARIO = 'PC1|JUAN'"}),
    testing_support::CaseNames([](const Golden& c) { return testing_support::CaseText(c.name); }));

// Ledger entries of each side, plus two later updates. A seller range (flag true) joins
// MA_CUENTASADIC, takes IdVendedor from it and adds a BETWEEN on that seller; without a range only
// MA_CUENTAS is joined and IdVendedor comes from MV_ASIENTOS. Debits keep IMPORTE in SALDO_PARCIAL
// and credits negate it. All three entry statements skip summary, opening-balance and closing
// rows, and they count a NULL EsCierre as not closing. The label update writes the first 'RM'
// origin applied to each row's voucher. With its flag set, the text update fills only rows whose
// DETALLE is empty or NULL.
INSTANTIATE_TEST_SUITE_P(
    Asientos, TipoStatementText,
    ::testing::Values(
        Golden{
            "debits with a seller range",
            SentenciaAsientosDebe(kP, kD1, kD2, kF, true, QStringLiteral("   1"), QStringLiteral("   2")),
            "Insert Into Aux_Mayores (Cuenta,Fecha,TC,Sucursal,Numero,Letra,[IMPORTE-DEBE],[SALDO_PARCIAL],"
            "IdVendedor,Vencimiento,Detalle,usuario) SELECT MV_ASIENTOS.CUENTA, MV_ASIENTOS.FECHA, "
            "MV_ASIENTOS.TC, MV_ASIENTOS.SUCURSAL, MV_ASIENTOS.NUMERO, MV_ASIENTOS.LETRA, "
            "MV_ASIENTOS.IMPORTE, "
            "MV_ASIENTOS.IMPORTE,MA_CUENTASADIC.IdVendedor, MV_ASIENTOS.VENCIMIENTO, MV_ASIENTOS.DETALLE, "
            "'PC1|JUAN'  FROM MV_ASIENTOS with(nolock) INNER JOIN MA_CUENTAS ON MV_ASIENTOS.CUENTA = "
            "MA_CUENTAS.CODIGO LEFT OUTER JOIN MA_CUENTASADIC ON MA_CUENTAS.CODIGO = MA_CUENTASADIC.CODIGO "
            "WHERE "
            "(MV_ASIENTOS.[DEBE-HABER] = N'D') AND  (MV_ASIENTOS.ESRESUMEN = 0 AND "
            "MV_ASIENTOS.ES_SALDO_APERTURA "
            "= 0 AND (MV_ASIENTOS.EsCierre IS NULL OR MV_ASIENTOS.EsCierre = 0))  AND fecha Between '{d "
            "'2026-01-01'}' and '{d '2026-01-31'}' and cuenta  >= 'C1' and Cuenta <= 'C9' AND "
            "(MA_CUENTASADIC.IdVendedor BETWEEN '   1' AND '   2')"},
        Golden{
            "credits without a seller range",
            SentenciaAsientosHaber(kP, kD1, kD2, kF, false, QString(), QString()),
            "Insert Into Aux_Mayores (Cuenta,Fecha,TC,Sucursal,Numero,Letra,[IMPORTE-HABER],SALDO_PARCIAL,"
            "IdVendedor,Vencimiento,Detalle,usuario) SELECT MV_ASIENTOS.CUENTA, MV_ASIENTOS.FECHA, "
            "MV_ASIENTOS.TC, MV_ASIENTOS.SUCURSAL, MV_ASIENTOS.NUMERO, MV_ASIENTOS.LETRA, "
            "MV_ASIENTOS.IMPORTE, "
            "(MV_ASIENTOS.IMPORTE*-1), MV_ASIENTOS.IdVendedor, MV_ASIENTOS.VENCIMIENTO, MV_ASIENTOS.DETALLE, "
            "'PC1|JUAN' FROM MV_ASIENTOS with(nolock) INNER JOIN MA_CUENTAS ON MV_ASIENTOS.Cuenta = "
            "MA_CUENTAS.CODIGO WHERE (MV_ASIENTOS.[DEBE-HABER] = N'H') AND (MV_ASIENTOS.ESRESUMEN = 0 AND "
            "MV_ASIENTOS.ES_SALDO_APERTURA = 0 AND (MV_ASIENTOS.EsCierre IS NULL OR MV_ASIENTOS.EsCierre = "
            "0))  "
            "AND fecha Between '{d '2026-01-01'}' and '{d '2026-01-31'}' and cuenta  >= 'C1' and Cuenta <= "
            "'C9'"},
        Golden{"credits with a seller range",
               SentenciaAsientosHaber(kP, kD1, kD2, kF, true, QStringLiteral("   1"), QStringLiteral("   1")),
               "Insert Into Aux_Mayores (Cuenta,Fecha,TC,Sucursal,Numero,Letra,[IMPORTE-HABER],SALDO_PARCIAL,"
               "IdVendedor,Vencimiento,Detalle,usuario) SELECT MV_ASIENTOS.CUENTA, MV_ASIENTOS.FECHA, "
               "MV_ASIENTOS.TC, MV_ASIENTOS.SUCURSAL, MV_ASIENTOS.NUMERO, MV_ASIENTOS.LETRA, "
               "MV_ASIENTOS.IMPORTE, "
               "(MV_ASIENTOS.IMPORTE*-1), MA_CUENTASADIC.IdVendedor, MV_ASIENTOS.VENCIMIENTO, "
               "MV_ASIENTOS.DETALLE, "
               "'PC1|JUAN' FROM MV_ASIENTOS with(nolock) INNER JOIN MA_CUENTAS ON MV_ASIENTOS.Cuenta = "
               "MA_CUENTAS.CODIGO LEFT OUTER JOIN MA_CUENTASADIC ON MA_CUENTAS.CODIGO = "
               "MA_CUENTASADIC.CODIGO WHERE "
               "(MV_ASIENTOS.[DEBE-HABER] = N'H') AND (MV_ASIENTOS.ESRESUMEN = 0 AND "
               "MV_ASIENTOS.ES_SALDO_APERTURA "
               "= 0 AND (MV_ASIENTOS.EsCierre IS NULL OR MV_ASIENTOS.EsCierre = 0)) AND fecha Between '{d "
               "'2026-01-01'}' and '{d '2026-01-31'}' and cuenta  >= 'C1' and Cuenta <= 'C9' AND "
               "(MA_CUENTASADIC.IdVendedor BETWEEN '   1' AND '   1')"},
        Golden{
            "delivery-note label", SentenciaEtiquetaRemito(kP),
            "Update Aux_mayores set Detalle = (Select TOP 1 Tco_Origen + IdComprobante_origen From "
            "Mv_Aplicacion "
            "with(nolock) Where tco_origen = 'RM' and (Aux_mayores.TC = Mv_APLICACION.TC AND "
            "Aux_mayores.SUCURSAL "
            "= Mv_APLICACION.SUCURSAL AND Aux_mayores.NUMERO = Mv_APLICACION.NUMERO AND Aux_mayores.LETRA = "
            "Mv_APLICACION.LETRA)) WHERE Aux_mayores.USUARIO = 'PC1|JUAN'"},
        Golden{
            "ledger text of rows without one", SentenciaTextoAsiento(kP, true),
            "UPDATE Aux_Mayores SET DETALLE = MV_ASIENTOS.DETALLE FROM AUX_MAYORES INNER JOIN MV_ASIENTOS ON "
            "AUX_MAYORES.CUENTA = MV_ASIENTOS.CUENTA AND AUX_MAYORES.TC = MV_ASIENTOS.TC AND "
            "AUX_MAYORES.SUCURSAL = MV_ASIENTOS.SUCURSAL AND AUX_MAYORES.NUMERO = MV_ASIENTOS.NUMERO AND "
            "AUX_MAYORES.Letra = MV_ASIENTOS.Letra WHERE (AUX_MAYORES.DETALLE ='' OR AUX_MAYORES.DETALLE IS "
            "NULL) "
            "AND AUX_MAYORES.USUARIO = 'PC1|JUAN'"}),
    testing_support::CaseNames([](const Golden& c) { return testing_support::CaseText(c.name); }));

// Balance and VAT book statements. View names are used exactly as given. An amount of 150.25 is
// written as it is, and the account "O'C" becomes 'O''C'; a NULL QVariant with the last argument
// set adds 0 instead. With its flag, the seller update fills only rows whose seller is empty or
// NULL. The VAT book puts the taxed net in [IMPORTE-HABER], the five IVA columns summed in
// [IMPORTE-DEBE], LIVA_TOTAL in both balances, and Sucursal + Numero + Letra in idcomprobante. The
// pro-forma statement keeps the amount for FP and FPC and negates it for other types.
INSTANTIATE_TEST_SUITE_P(
    SaldosYLibroIva, TipoStatementText,
    ::testing::Values(
        Golden{"delivery notes by account",
               SentenciaRemitosPorCuenta(QStringLiteral("V_REMITOSPENDIENTES2"), kF),
               "SELECT SUM(IMPORTE) AS IMPORTE, CUENTA FROM V_REMITOSPENDIENTES2 WHERE CUENTA  >= 'C1' and "
               "Cuenta "
               "<= 'C9' GROUP BY CUENTA"},
        Golden{"balance raised", SentenciaSumarSaldoActual(kP, QStringLiteral("O'C"), 150.25),
               "UPDATE AUX_MAYORES SET SALDO_ACTUAL = SALDO_ACTUAL + 150.25 WHERE CUENTA  = 'O''C' AND "
               "USUARIO = "
               "'PC1|JUAN'"},
        Golden{"balance raised by a Null amount",
               SentenciaSumarSaldoActual(kP, QStringLiteral("C2"), QVariant(), true),
               "UPDATE AUX_MAYORES SET SALDO_ACTUAL =  Saldo_Actual + 0 WHERE CUENTA  = 'C2' AND USUARIO = "
               "'PC1|JUAN'"},
        Golden{"seller of the account", SentenciaVendedorDeCuenta(kP, false),
               "UPDATE AUX_MAYORES SET AUX_MAYORES.IdVendedor = MA_CUENTASADIC.IdVendedor FROM "
               "MA_CUENTASADIC WHERE "
               "MA_CUENTASADIC.CODIGO = AUX_MAYORES.CUENTA AND USUARIO = 'PC1|JUAN'"},
        Golden{"seller of the account where none", SentenciaVendedorDeCuenta(kP, true),
               "UPDATE AUX_MAYORES SET AUX_MAYORES.IdVendedor = MA_CUENTASADIC.IdVendedor FROM "
               "MA_CUENTASADIC WHERE "
               "MA_CUENTASADIC.CODIGO = AUX_MAYORES.CUENTA AND USUARIO = 'PC1|JUAN' AND "
               "(AUX_MAYORES.IDVENDEDOR= '' "
               "OR AUX_MAYORES.IDVENDEDOR IS NULL)"},
        Golden{"seller cleared", SentenciaBorrarVendedor(kP),
               "UPDATE AUX_MAYORES SET AUX_MAYORES.IdVendedor = '' WHERE USUARIO = 'PC1|JUAN'"},
        Golden{
            "VAT book", SentenciaLibroIva(kP, QStringLiteral("Ventas"), kD1, kD2, kF),
            "Insert Into Aux_Mayores (Cuenta,Fecha,TC,Sucursal,Numero,Letra,[IMPORTE-HABER],[IMPORTE-DEBE],"
            "[SALDO_PARCIAL],[SALDO_ACTUAL], IdVendedor,Vencimiento,Detalle, idcomprobante,USUARIO) SELECT "
            "MV_ASIENTOS.CUENTA, MV_ASIENTOS.FECHA, MV_ASIENTOS.TC, MV_ASIENTOS.SUCURSAL, "
            "MV_ASIENTOS.NUMERO, "
            "MV_ASIENTOS.LETRA, MV_ASIENTOS.LIVA_ImpNetoGrav, "
            "MV_ASIENTOS.LIVA_ImpIVA+MV_ASIENTOS.LIVA_ImpIVAREC+MV_ASIENTOS.LIVA_ImpIVA2+MV_ASIENTOS.LIVA_"
            "ImpIVA3+"
            "MV_ASIENTOS.LIVA_ImpIVA4, MV_ASIENTOS.LIVA_TOTAL, "
            "MV_ASIENTOS.LIVA_TOTAL,MV_ASIENTOS.IdVendedor, "
            "MV_ASIENTOS.VENCIMIENTO, MV_ASIENTOS.DETALLE, Sucursal + Numero + Letra, 'PC1|JUAN' FROM "
            "MV_ASIENTOS with(nolock) WHERE LIVA_TIPO ='Ventas'  and fecha between '{d '2026-01-01'}' and "
            "'{d "
            "'2026-01-31'}' and cuenta  >= 'C1' and Cuenta <= 'C9'"},
        Golden{
            "purchase pro-forma vouchers", SentenciaProforma(kP, true, kD1, kD2, kF),
            "Insert Into Aux_Mayores (Cuenta,Fecha,TC,Sucursal,Numero,Letra,[IMPORTE-HABER],[IMPORTE-DEBE],"
            "[SALDO_PARCIAL],[SALDO_ACTUAL], IdVendedor,Vencimiento,Detalle,USUARIO) SELECT "
            "MV_ASIENTOS.CUENTA, "
            "MV_ASIENTOS.FECHA, MV_ASIENTOS.TC, MV_ASIENTOS.SUCURSAL, MV_ASIENTOS.NUMERO, MV_ASIENTOS.LETRA, "
            "0, "
            "0,case when MV_ASIENTOS.TC='FP' OR MV_ASIENTOS.TC='FPC' THEN MV_ASIENTOS.Importe ELSE "
            "MV_ASIENTOS.Importe *-1 END AS IMPORTE, case when MV_ASIENTOS.TC='FP' OR MV_ASIENTOS.TC='FPC' "
            "THEN "
            "MV_ASIENTOS.Importe ELSE MV_ASIENTOS.Importe *-1 END AS IMPORTE,MV_ASIENTOS.IdVendedor, "
            "MV_ASIENTOS.VENCIMIENTO, MV_ASIENTOS.DETALLE, 'PC1|JUAN' FROM MV_ASIENTOS with(nolock) WHERE  "
            "(tc='FPC' or tc='NCCP') and fecha between '{d '2026-01-01'}' and '{d '2026-01-31'}' and cuenta  "
            ">= "
            "'C1' and Cuenta <= 'C9'"},
        Golden{"VAT book delivery notes",
               SentenciaRemitosLibroIva(QStringLiteral("C_RemitosPendientes"), kF, kD1, kD2),
               "SELECT * FROM C_RemitosPendientes WHERE CUENTA  >= 'C1' and Cuenta <= 'C9'  and Fecha >= '{d "
               "'2026-01-01'}' and Fecha <= '{d '2026-01-31'}'"}),
    testing_support::CaseNames([](const Golden& c) { return testing_support::CaseText(c.name); }));

// Collections and the helpers behind the delays. With both flags set, the collection statement
// takes CB, CBCT and CBFP entries on the H side; with both cleared, it takes PG and OPG entries on
// the D side. Either way IMPORTE goes into [IMPORTE-HABER] and SALDO_PARCIAL, and 0 into the other
// two amounts. The lookup statements quote each voucher part, doubling the quote in "0000'001",
// and the receipt lookup keeps its spaces around "=" and its two trailing spaces. The delay
// statement writes the average into Adicional6 and the day list into Detalle of the row with the
// given ID.
INSTANTIATE_TEST_SUITE_P(
    Cobranzas, TipoStatementText,
    ::testing::Values(
        Golden{
            "collections with pro-forma", SentenciaCobranzas(kP, true, true, kD1, kD2, kF),
            "Insert Into Aux_Mayores (Cuenta,Fecha,TC,Sucursal,Numero,Letra,[IMPORTE-HABER],[IMPORTE-DEBE],"
            "[SALDO_PARCIAL],[SALDO_ACTUAL], IdVendedor,Vencimiento,Detalle,unegocio,USUARIO) SELECT "
            "MV_ASIENTOS.CUENTA, MV_ASIENTOS.FECHA, MV_ASIENTOS.TC, MV_ASIENTOS.SUCURSAL, "
            "MV_ASIENTOS.NUMERO, "
            "MV_ASIENTOS.LETRA, MV_ASIENTOS.IMPORTE,0, MV_ASIENTOS.IMPORTE, 0,MV_ASIENTOS.IdVendedor, "
            "MV_ASIENTOS.VENCIMIENTO, MV_ASIENTOS.DETALLE,MV_ASIENTOS.UNEGOCIO, 'PC1|JUAN' FROM MV_ASIENTOS "
            "with(nolock) WHERE (tc ='CB' or tc = 'CBCT' or tc = 'CBFP') and ([Debe-Haber] = 'H') and (fecha "
            "between '{d '2026-01-01'}' and '{d '2026-01-31'}') and cuenta  >= 'C1' and Cuenta <= 'C9'"},
        Golden{
            "payments", SentenciaCobranzas(kP, false, false, kD1, kD2, kF),
            "Insert Into Aux_Mayores (Cuenta,Fecha,TC,Sucursal,Numero,Letra,[IMPORTE-HABER],[IMPORTE-DEBE],"
            "[SALDO_PARCIAL],[SALDO_ACTUAL], IdVendedor,Vencimiento,Detalle,unegocio,USUARIO) SELECT "
            "MV_ASIENTOS.CUENTA, MV_ASIENTOS.FECHA, MV_ASIENTOS.TC, MV_ASIENTOS.SUCURSAL, "
            "MV_ASIENTOS.NUMERO, "
            "MV_ASIENTOS.LETRA, MV_ASIENTOS.IMPORTE,0, MV_ASIENTOS.IMPORTE, 0,MV_ASIENTOS.IdVendedor, "
            "MV_ASIENTOS.VENCIMIENTO, MV_ASIENTOS.DETALLE,MV_ASIENTOS.UNEGOCIO, 'PC1|JUAN' FROM MV_ASIENTOS "
            "with(nolock) WHERE (tc ='PG' or tc = 'OPG') and ([Debe-Haber] = 'D') and (fecha between '{d "
            "'2026-01-01'}' and '{d '2026-01-31'}') and cuenta  >= 'C1' and Cuenta <= 'C9'"},
        Golden{"applications of a receipt",
               SentenciaAplicaciones(QStringLiteral("CB"), QStringLiteral("0001"), QStringLiteral("0000'001"),
                                     QStringLiteral("X")),
               "Select * from mv_aplicacion where tc='CB' and sucursal='0001' and numero='0000''001' and "
               "letra='X'"},
        Golden{
            "settled voucher's rows in its account",
            SentenciaAsientosAplicado(QStringLiteral("FC"), QStringLiteral("0001"),
                                      QStringLiteral("00000001"), QStringLiteral("A"), QStringLiteral("C1")),
            "Select * from mv_asientos where tc='FC' and sucursal='0001' and numero='00000001' and letra='A' "
            "and "
            "cuenta='C1'"},
        Golden{"receipt's ledger rows",
               SentenciaAsientosComprobante(QStringLiteral("CB"), QStringLiteral("0001"),
                                            QStringLiteral("00000001"), QStringLiteral("X")),
               "Select * from mv_asientos where tc = 'CB' and sucursal = '0001' and numero = '00000001' and "
               "letra = "
               "'X'  "},
        Golden{"delay saved", SentenciaGuardarDemora(7, 2, QStringLiteral("10 | -5")),
               "UPDATE AUX_MAYORES SET Adicional6 = 2, Detalle = '10 | -5' WHERE ID = 7"}),
    testing_support::CaseNames([](const Golden& c) { return testing_support::CaseText(c.name); }));

}  // namespace
