// The ledger builder's statements, word for word: the suite's database and reports take these
// texts, so their shape is kept; values reach them only through the literal builder.

#include <gtest/gtest.h>

#include <QDateTime>

#include "ledger/sentencias_mayores.h"
#include "support/qstring_printer.h"

namespace {

using namespace ledger;

// The workstation key passed to every statement builder below.
const QString kPuesto = QStringLiteral("PC1|JUAN");

// One golden case: a name for the test label, the built text and the exact text expected.
struct Golden {
    const char* name;
    QString actual;
    const char* expected;
};

// Makes gtest print only the case name, not the whole statement, when it labels a case.
void PrintTo(const Golden& g, std::ostream* os)
{
    *os << g.name;
}

class StatementText : public ::testing::TestWithParam<Golden> {};

// Compares the whole text, spaces included. Oddities such as "'D')AND" beside "'D') AND", and the
// double spaces, belong to the expected text.
TEST_P(StatementText, IsTheSuitesText)
{
    EXPECT_EQ(GetParam().actual, QString::fromUtf8(GetParam().expected));
}

// A voucher row with decimal-comma amounts, an apostrophe in the detail, a Null due date and a
// one-character unit, to exercise each conversion of the row insert.
FilaComprobante Fila()
{
    FilaComprobante f;
    f.cuenta = QStringLiteral("130100001");
    f.fecha = QDateTime(QDate(2026, 1, 10), QTime(0, 0));
    f.tc = QStringLiteral("FC");
    f.sucursal = QStringLiteral("0001");
    f.numero = QStringLiteral("00000012");
    f.letra = QStringLiteral("A");
    f.debe = QStringLiteral("1000");
    // Comma decimals are written as 700.5 in the statement.
    f.haber = QStringLiteral("700,5");
    f.saldoParcial = QStringLiteral("-299,5");
    f.idVendedor = QStringLiteral("   1");
    // A Null due date goes into the statement as NULL.
    f.vencimiento = QVariant();
    // The apostrophe is doubled inside the quoted literal.
    f.detalle = QStringLiteral("FACTURA D'ALESSIO");
    // The unit goes into the statement fitted to four characters, as '   1'.
    f.unegocio = QStringLiteral("1");
    return f;
}

// FiltroRangoCuentas turns a blank or empty upper bound into 999999999999999 and doubles quotes,
// so injected text stays inside the literal. The workstation key is trimmed. SentenciaInsertarTmp
// swaps only the column name for codigo, never a word inside a code. A unit adds a UNEGOCIO
// condition, or switches the summary to VE_SALDOSCTA_UNEG. The boolean picks seller matching, or
// the given-cheques view. SentenciaRemitos doubles both quote kinds and writes its flag as 0 or 1.
INSTANTIATE_TEST_SUITE_P(
    Ledger, StatementText,
    ::testing::Values(
        Golden{"filter_range", FiltroRangoCuentas("130100001", "130100009", "Cuenta"),
               " >= '130100001' and Cuenta <= '130100009'"},
        Golden{"filter_blank_upper", FiltroRangoCuentas("130100001", "   ", "MA_CUENTAS.Codigo"),
               " >= '130100001' and MA_CUENTAS.Codigo <= '999999999999999'"},
        Golden{"filter_quote_is_data", FiltroRangoCuentas("13' OR 1=1 --", "", "Cuenta"),
               " >= '13'' OR 1=1 --' and Cuenta <= '999999999999999'"},
        Golden{"delete_aux_mayores", SentenciaBorrarMayores(" PC1|JUAN "),
               "DELETE AUX_MAYORES WHERE USUARIO = 'PC1|JUAN'"},
        Golden{"delete_aux_tmp", SentenciaBorrarTmp(kPuesto), "DELETE AUX_TMP WHERE USUARIO = 'PC1|JUAN'"},
        Golden{
            "aux_tmp_insert",
            SentenciaInsertarTmp(kPuesto, FiltroRangoCuentas("130100001", "130100001", "Cuenta")),
            "INSERT INTO AUX_TMP(USUARIO,Cuenta) SELECT 'PC1|JUAN',CODIGO FROM MA_CUENTAS WHERE CODIGO  >= "
            "'130100001' and codigo <= '130100001'"},
        // The word inside an account code is data, not the column.
        Golden{
            "aux_tmp_insert_code_with_the_word",
            SentenciaInsertarTmp(kPuesto, FiltroRangoCuentas("CUENTA1", "CUENTA9", "Cuenta")),
            "INSERT INTO AUX_TMP(USUARIO,Cuenta) SELECT 'PC1|JUAN',CODIGO FROM MA_CUENTAS WHERE CODIGO  >= "
            "'CUENTA1' and codigo <= 'CUENTA9'"},
        Golden{"voucher_query",
               SentenciaAnalitico("130100001", "130100001", "", "31/01/2026", "    ", "ZZZZ"),
               "EXEC KQ_RP_ANALITICOCTACTE '130100001','130100001','','31/01/2026','    ','ZZZZ'"},
        Golden{
            "voucher_row_insert_head", CabezaInsertarComprobante(),
            "INSERT INTO AUX_MAYORES ( Cuenta,Fecha,TC,Sucursal,Numero,Letra,[IMPORTE-DEBE],[IMPORTE-HABER],"
            "[SALDO_PARCIAL], IdVendedor,Vencimiento,Detalle,Usuario,unegocio) values ("},
        // The unit is fitted to four characters, then quoted; Null stays NULL.
        Golden{
            "voucher_row_insert", SentenciaInsertarComprobante(Fila(), kPuesto),
            "INSERT INTO AUX_MAYORES ( Cuenta,Fecha,TC,Sucursal,Numero,Letra,[IMPORTE-DEBE],[IMPORTE-HABER],"
            "[SALDO_PARCIAL], IdVendedor,Vencimiento,Detalle,Usuario,unegocio) values ('130100001',"
            "'10/01/2026','FC','0001','00000012','A',1000,700.5,-299.5,'   1',NULL,'FACTURA D''ALESSIO',"
            "'PC1|JUAN','   1')"},
        Golden{"cutoff_probe", SentenciaSondeoCorte("{d '2026-01-31'}", " 2"),
               "SELECT TOP 1 * FROM MV_ASIENTOS with(nolock) WHERE FECHA > {d '2026-01-31'} AND UNEGOCIO='   "
               "2'"},
        Golden{"zero_rows", SentenciaFilasCero(kPuesto, FiltroRangoCuentas("C1", "C1", "MA_CUENTAS.Codigo")),
               "INSERT INTO AUX_MAYORES (CUENTA,SALDO_ACTUAL,USUARIO) SELECT CODIGO,0,'PC1|JUAN' FROM "
               "MA_CUENTAS "
               "WHERE (TITULO = 0) AND CODIGO  >= 'C1' and MA_CUENTAS.Codigo <= 'C1'"},
        Golden{
            "balance_debit", SentenciaSumaDebe(kPuesto, "{d '2026-01-31'}", "", false),
            "UPDATE AUX_MAYORES SET SALDO_ACTUAL = ISNULL((SELECT SUM(IMPORTE) FROM MV_ASIENTOS with(nolock) "
            " "
            "WHERE (MV_ASIENTOS.EsResumen = 0) AND (MV_ASIENTOS.[DEBE-HABER]= 'D')AND (MV_ASIENTOS.FECHA <= "
            "{d '2026-01-31'}) AND MV_ASIENTOS.CUENTA = AUX_MAYORES.CUENTA AND AUX_MAYORES.USUARIO "
            "='PC1|JUAN' "
            "),0) Where AUX_MAYORES.USUARIO ='PC1|JUAN' "},
        Golden{
            "balance_debit_seller_unit", SentenciaSumaDebe(kPuesto, "{d '2026-01-31'}", "1", true),
            "UPDATE AUX_MAYORES SET SALDO_ACTUAL = ISNULL((SELECT SUM(IMPORTE) FROM MV_ASIENTOS with(nolock) "
            " "
            "WHERE (MV_ASIENTOS.EsResumen = 0) AND (MV_ASIENTOS.[DEBE-HABER]= 'D') AND (MV_ASIENTOS.FECHA <= "
            "{d '2026-01-31'}) AND MV_ASIENTOS.CUENTA = AUX_MAYORES.CUENTA AND MV_ASIENTOS.IDVENDEDOR = "
            "AUX_MAYORES.IDVENDEDOR  AND AUX_MAYORES.USUARIO ='PC1|JUAN'  AND UNEGOCIO='   1'),0) Where "
            "AUX_MAYORES.USUARIO ='PC1|JUAN'  AND AUX_MAYORES.UNEGOCIO='   1'"},
        Golden{"balance_credit", SentenciaSumaHaber(kPuesto, "{d '2026-01-31'}", "", false),
               "UPDATE AUX_MAYORES SET SALDO_ACTUAL = SALDO_ACTUAL - isnull((SELECT SUM(IMPORTE) FROM "
               "MV_ASIENTOS "
               "with(nolock)  WHERE (MV_ASIENTOS.EsResumen = 0) AND (MV_ASIENTOS.[DEBE-HABER]= 'H')AND "
               "(MV_ASIENTOS.FECHA <= {d '2026-01-31'}) AND MV_ASIENTOS.CUENTA = AUX_MAYORES.CUENTA AND "
               "AUX_MAYORES.USUARIO ='PC1|JUAN' ),0) Where AUX_MAYORES.USUARIO ='PC1|JUAN' "},
        Golden{
            "balance_credit_seller", SentenciaSumaHaber(kPuesto, "{d '2026-01-31'}", "", true),
            "UPDATE AUX_MAYORES SET SALDO_ACTUAL = SALDO_ACTUAL - isnull((SELECT SUM(IMPORTE) FROM "
            "MV_ASIENTOS "
            "with(nolock)  WHERE (MV_ASIENTOS.EsResumen = 0) AND (MV_ASIENTOS.[DEBE-HABER]= 'H')AND "
            "(MV_ASIENTOS.FECHA <= {d '2026-01-31'}) AND MV_ASIENTOS.CUENTA = AUX_MAYORES.CUENTA AND "
            "MV_ASIENTOS.IDVENDEDOR = AUX_MAYORES.IDVENDEDOR AND AUX_MAYORES.USUARIO ='PC1|JUAN' ),0) Where "
            "AUX_MAYORES.USUARIO ='PC1|JUAN' "},
        Golden{"summary_insert", SentenciaResumenInsertar(kPuesto, " >= 'C1' and Cuenta <= 'C9'"),
               "INSERT INTO AUX_MAYORES (CUENTA,SALDO_ACTUAL,USUARIO) SELECT CUENTA,SALDO,'PC1|JUAN' FROM "
               "VE_SALDOSCTA  WHERE CUENTA  >= 'C1' and Cuenta <= 'C9'"},
        Golden{"summary_update", SentenciaResumenActualizar(kPuesto, ""),
               "UPDATE AUX_MAYORES SET SALDO_ACTUAL = (SELECT SALDO FROM VE_SALDOSCTA WHERE "
               "VE_SALDOSCTA.CUENTA = "
               "AUX_MAYORES.CUENTA AND AUX_MAYORES.USUARIO ='PC1|JUAN' ) WHERE AUX_MAYORES.USUARIO "
               "='PC1|JUAN' "},
        Golden{"summary_update_unit", SentenciaResumenActualizar(kPuesto, "2"),
               "UPDATE AUX_MAYORES SET SALDO_ACTUAL = (SELECT SALDO FROM VE_SALDOSCTA_UNEG WHERE "
               "VE_SALDOSCTA_UNEG.CUENTA = AUX_MAYORES.CUENTA AND AUX_MAYORES.USUARIO ='PC1|JUAN'  AND "
               "VE_SALDOSCTA_UNEG.UNEGOCIO='   2') WHERE AUX_MAYORES.USUARIO ='PC1|JUAN'  AND "
               "AUX_MAYORES.UNEGOCIO='   2'"},
        Golden{"cheques_received", SentenciaCheques(kPuesto, "{d '2026-02-01'}", "", false),
               "UPDATE AUX_MAYORES SET SALDO_ANTERIOR = (SELECT isnull(sum(Importe),0) as Saldo From "
               "V_ChequesRecibidos where CuentaOrigen = AUX_MAYORES.CUENTA AND AUX_MAYORES.USUARIO = "
               "'PC1|JUAN' and "
               "Vencimiento > {d '2026-02-01'}  ) WHERE AUX_MAYORES.USUARIO = 'PC1|JUAN' "},
        Golden{
            "cheques_given_unit", SentenciaCheques(kPuesto, "{d '2026-02-01'}", "1", true),
            "UPDATE AUX_MAYORES SET SALDO_ANTERIOR = (SELECT isnull(sum(Importe),0) as Saldo From "
            "V_ChequesEntregados where CuentaOrigen = AUX_MAYORES.CUENTA AND AUX_MAYORES.USUARIO = "
            "'PC1|JUAN' and "
            "Vencimiento > {d '2026-02-01'} AND UNEGOCIO='   1') WHERE AUX_MAYORES.USUARIO = 'PC1|JUAN'  AND "
            "AUX_MAYORES.UNEGOCIO='   1'"},
        Golden{"delivery_notes", SentenciaRemitos("", "31/01/2026", kPuesto, false),
               "KQInsertaRemitosSF \"''\",\"'31/01/2026'\",\"'PC1|JUAN'\",0"},
        Golden{"delivery_notes_quotes", SentenciaRemitos("01/01/2026", "31/01/2026", "PC\"1|O'NEIL", true),
               "KQInsertaRemitosSF \"'01/01/2026'\",\"'31/01/2026'\",\"'PC\"\"1|O''NEIL'\",1"},
        Golden{"article_detail", SentenciaDetalleArticulos(kPuesto, false),
               "KQInsertaDetalleArticulos 'PC1|JUAN',0"},
        Golden{"collection_detail", SentenciaDetalleCobranzas(kPuesto),
               "KQInsertaDetalleCobranzas 'PC1|JUAN'"},
        Golden{"unowned_rows", SentenciaFilasSinDueno(" PC1|JUAN", 41),
               "UPDATE AUX_MAYORES SET USUARIO = 'PC1|JUAN' WHERE USUARIO IS NULL AND ID > 41"}),
    [](const ::testing::TestParamInfo<Golden>& p) { return std::string(p.param.name); });

}  // namespace
