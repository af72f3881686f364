// The print rows and formula texts of receipts and payment orders, on a real SQLite file: the
// pairing of applied vouchers with payment lines, the layouts of each payment means, the other
// documents, blank rows, copies, the retention fallback and the error handling.

#include <gtest/gtest.h>

#include "printing/receipts/imp_recibos.h"
#include "recibos_test_support.h"

namespace recibos_test {
namespace {

using printing::IMP_Recibos::GeneraAuxiliarRecibo_PagoCobranza;

// Branch, number and letter concatenated; Recibo splits it back as left(4), mid(4, 8) and
// right(1).
const QString kRecibo = QStringLiteral("000100000001X");
// The applied-voucher side of a print row: date, voucher, applied amount, voucher total and
// balance.
const QString kIzquierda = QStringLiteral("COLUMNA1, COLUMNA2, COLUMNA3, COLUMNA9, COLUMNA11");
// The payment-means side: name, number, detail, due date, amount, currency, rate and foreign
// amount. For example, the dollar line shows amount -70000,00, currency '   2', rate 350 and
// quantity 200 (70000 / 350).
const QString kDerecha =
    QStringLiteral("COLUMNA4, COLUMNA5, COLUMNA6, COLUMNA7, COLUMNA8, COLUMNA10, COLUMNA12, COLUMNA13");

// Seeds one invoice with two applications of the receipt and two rows of another workstation. Each
// test adds lines and calls Recibo, then reads this workstation's rows through mias and the
// formulas through formulas_.
class RecibosTest : public RecibosDbTest {
protected:
    void SetUp() override
    {
        RecibosDbTest::SetUp();
        if (HasFatalFailure()) return;
        // An invoice of 1000 of C1, of which receipt 0001-00000001-X applies 700; the types are
        // stored blank-filled to four characters, as the suite stores them.
        exec(
            QStringLiteral("INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, CUENTA, FECHA, IMPORTE) VALUES "
                           "('FC', '000100000001A', 'C1', '2026-01-10 00:00:00', 1000), "
                           "('CB  ', '000100000001X', 'C1', '2026-02-01 00:00:00', 700)"));
        // Two applications, 400 and 300, of the same invoice print as a single row applying 700.
        exec(QStringLiteral(
            "INSERT INTO MV_APLICACION (CUENTA, TC, IDCOMPROBANTE, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, "
            "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, TC_PRINT, IDCOMPROBANTE_PRINT) VALUES "
            "('C1', 'CB  ', '000100000001X', 'FC', '000100000001A', '0001', '00000001', 'A', 400, 'CB  ', "
            "'000100000001X'), "
            "('C1', 'CB  ', '000100000001X', 'FC', '000100000001A', '0001', '00000001', 'A', 300, 'CB  ', "
            "'000100000001X')"));
        // Another workstation's rows of the same receipt.
        exec(
            QStringLiteral("INSERT INTO AUX_MV_CPTE (Usuario, TC, IdComprobante, Tipo, COLUMNA4) VALUES "
                           "('PC2|ANA', 'CB', '000100000001X', '1', 'ajena'), "
                           "('PC2|ANA', 'CB', '000100000001X', '1', 'ajena')"));
    }

    // The receipt's lines: the customer's own line, cash, an own cheque, a card and an IVA
    // retention.
    void LineasDelRecibo()
    {
        // The customer's own line (C1) with a blank concept is passed over. The receipt's concept
        // comes from the cash line's ' COBRANZA FEBRERO ', trimmed, and the later 'OTRO' is not
        // used.
        exec(Linea(QStringLiteral("CB  "), kRecibo, QStringLiteral("C1"), QStringLiteral("H"),
                   QStringLiteral("700"), QStringLiteral("'  '")));
        // Rate 1 in local currency: COLUMNA12 is 1 and COLUMNA13 repeats the amount, 300.
        exec(Linea(QStringLiteral("CB  "), kRecibo, QStringLiteral("1101"), QStringLiteral("D"),
                   QStringLiteral("300"), QStringLiteral("' COBRANZA FEBRERO '"),
                   QStringLiteral(", Cotizacion"), QStringLiteral(", 1")));
        // Prints as number 'AB123 (2013)': the number in capitals, then the digits of the remarks
        // in parentheses because IncluirCuitLibrador is "si". Bank 007 prints as '007-BANCO SUR',
        // and ChPropio 1 prints as "(Propio)".
        exec(Linea(
            QStringLiteral("CB  "), kRecibo, QStringLiteral("1102"), QStringLiteral("D"),
            QStringLiteral("250"), QStringLiteral("'OTRO'"),
            QStringLiteral(", NROCOMPROBANTEBANCARIO, tj_observaciones, IdBanco, VENCIMIENTO, ChPropio"),
            QStringLiteral(", 'ab123', ' 20-1/3 ', '007', '2026-03-20 00:00:00', 1")));
        // Prints the coupon in capitals, 'Socio: 77' and ' Nº Cuotas 3'.
        exec(Linea(QStringLiteral("CB  "), kRecibo, QStringLiteral("1105"), QStringLiteral("D"),
                   QStringLiteral("100"), QStringLiteral("NULL"),
                   QStringLiteral(", TJ_NroCupon, TJ_NroSocio, TJ_cuotas"),
                   QStringLiteral(", 'c55', '77', 3")));
        // 50 on the IVA retention account: counted in Prm_RetIVA and taking up a row with nothing
        // printed.
        exec(Linea(QStringLiteral("CB  "), kRecibo, QStringLiteral("2201"), QStringLiteral("D"),
                   QStringLiteral("50"), QStringLiteral("NULL")));
    }

    // The other workstation's rows; "2|ajena" means the build neither removed nor changed them.
    QString ajenas()
    {
        return rows(
            QStringLiteral("SELECT COUNT(*), MIN(COLUMNA4) FROM AUX_MV_CPTE WHERE Usuario = 'PC2|ANA'"));
    }
    // The leading empty entry makes the joined text start with a newline.
    QString formulas() const { return formulas_.join(QLatin1Char('\n')); }

    // Resets formulas_ to the single empty entry each build expects. An empty account and items -1
    // are the defaults most tests use.
    void Recibo(const QString& tc, const QString& id, const QString& cuenta = QString(), qint32 copias = 1,
                qint32 items = -1)
    {
        formulas_ = QStringList{QString()};
        GeneraAuxiliarRecibo_PagoCobranza(tc, id.left(4), id.mid(4, 8), id.right(1), cuenta, formulas_,
                                          copias, items);
    }

    QStringList formulas_;
};

TEST_F(RecibosTest, ReceiptWithOneAppliedVoucherAndSeveralPaymentMeans)
{
    setConfig(QStringLiteral("IncluirCuitLibrador"), QStringLiteral("si"));
    exec(QStringLiteral("INSERT INTO TA_CUENTASIVA (CB_RETIVA) VALUES ('2201')"));
    LineasDelRecibo();
    Recibo(QStringLiteral("CB"), kRecibo);

    // Five lines lead one applied voucher: the customer's line is passed over within the first
    // row, the retention uses up the last row without printing.
    EXPECT_ROWS(mias(QStringLiteral("TC, IdComprobante, IdComplemento, ") + kIzquierda),
                "CB|000100000001X|0|10/01/2026|FC-000100000001A|700,00|1000,00|300,00;"
                "CB|000100000001X|0|NULL|NULL|NULL|NULL|NULL;"
                "CB|000100000001X|0|NULL|NULL|NULL|NULL|NULL;"
                "CB|000100000001X|0|NULL|NULL|NULL|NULL|NULL");
    // The fourth row is the one the retention uses up.
    EXPECT_ROWS(mias(kDerecha),
                "CAJA|NULL|NULL|NULL|300,00|   1|1|300;"
                "VALORES(Propio)|AB123 (2013)|007-BANCO SUR|20/03/2026|250,00|   1|NULL|NULL;"
                "TARJETAS(Propio)|C55|Socio: 77| Nº Cuotas 3|100,00|   1|NULL|NULL;"
                "NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL");
    // Traced: total 1000, applied 400+300, balance 300. Payment means 650 = cash 300 + cheque 250
    // + card 100, without the 50 retention. TOTAL = 650 + 50 − 700 = 0. The applied amount alone
    // uses '.' as its decimal separator.
    EXPECT_EQ(formulas(), QStringLiteral("\n"
                                         "Prm_ImporteCpte = '1.000,00'\n"
                                         "Prm_ImporteAplicado = '700.00'\n"
                                         "Prm_ImporteSaldo = '300,00'\n"
                                         "Prm_ImporteEnLetras = 'Seiscientos Cincuenta Pesos Con 00/100'\n"
                                         "Prm_ImporteMP = '650,00'\n"
                                         "Prm_RetGanancias = '0,00'\n"
                                         "Prm_RetIVA = '50,00'\n"
                                         "Prm_RetIBrtos = '0,00'\n"
                                         "Prm_RetSUSS = '0,00'\n"
                                         "Prm_DescuentosOtorgados = '0,00'\n"
                                         "Prm_Concepto = 'COBRANZA FEBRERO'\n"
                                         "TOTAL =  '0,00'"));
    // The receipt's own applications, stored as "CB  ", are not listed as other documents.
    EXPECT_ROWS(mias(QStringLiteral("COUNT(*)")), "4");
    // The other workstation's rows stay untouched.
    EXPECT_EQ(ajenas(), QStringLiteral("2|ajena"));
    EXPECT_TRUE(boxes_->asked().empty());
}

// An 'NC  ' application whose TC_PRINT/IDCOMPROBANTE_PRINT is the receipt adds 100 to the
// invoice's row (700 + 100 = 800). It also prints on the right side as a means of its own.
TEST_F(RecibosTest, CreditNotePrintedWithTheReceiptIsAnotherDocument)
{
    exec(QStringLiteral(
        "INSERT INTO MV_APLICACION (CUENTA, TC, IDCOMPROBANTE, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, "
        "SUCURSAL_ORIGEN, "
        "NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, TC_PRINT, IDCOMPROBANTE_PRINT) VALUES "
        "('C1', 'NC  ', '000100000009A', 'FC', '000100000001A', '0001', '00000001', 'A', 100, 'CB  ', "
        "'000100000001X')"));
    Recibo(QStringLiteral("CB"), kRecibo);
    EXPECT_ROWS(mias(QStringLiteral("COLUMNA2, COLUMNA3, COLUMNA4, COLUMNA6, COLUMNA8, COLUMNA10")),
                "FC-000100000001A|800,00|NULL|NULL|NULL|NULL;"
                "NULL|NULL|NC  |NC   000100000009A|100,00|   1");
    // No payment lines: the applied voucher alone; the credit note counts as a payment means.
    EXPECT_EQ(formulas_.value(5), QStringLiteral("Prm_ImporteMP = '100,00'"));
    // With no payment lines, the amount in words is the credit note's 100.
    EXPECT_EQ(formulas_.value(4), QStringLiteral("Prm_ImporteEnLetras = 'Cien Pesos Con 00/100'"));
    // 100 in means − 800 applied = −700.
    EXPECT_EQ(formulas_.value(12), QStringLiteral("TOTAL =  '-700,00'"));
}

TEST_F(RecibosTest, PaymentOrderWithRetentions)
{
    // The discount account for payment orders.
    exec(QStringLiteral("INSERT INTO TA_CUENTASIVA (PG_DESCUENTO) VALUES ('2300')"));
    // With this key, the 2205 line's 30 lands in Prm_RetSUSS.
    setConfig(QStringLiteral("CTA_RET_OTRA_2205"), QStringLiteral("su"));
    // Two purchase invoices of P1 paid by order 0001-00000002-X; their ledger lines give the
    // date (the subledger date first) and the total.
    const QString orden = QStringLiteral("000100000002X");
    exec(
        QStringLiteral("INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, CUENTA, FECHA, IMPORTE) VALUES "
                       "('FCC', '000200000010A', 'P1', '2026-01-05 00:00:00', 1000), "
                       "('FCC', '000200000011A', 'P1', '2026-01-06 00:00:00', 600)"));
    // Voucher 10 prints its FECHASUBDIARIO (04/01). Voucher 11 has none and prints its FECHA
    // (06/01).
    exec(
        QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, [DEBE-HABER], IMPORTE, "
                       "CabImporte, FECHA, "
                       "FECHASUBDIARIO) VALUES "
                       "('FCC', '0002', '00000010', 'A', 'P1', 'H', 1000, 1000, '2026-01-05 00:00:00', "
                       "'2026-01-04 00:00:00'), "
                       "('FCC', '0002', '00000011', 'A', 'P1', 'H', 600, 600, '2026-01-06 00:00:00', NULL)"));
    // Applied 1000 + 400 = 1400 of a 1600 total, which leaves voucher 11 a balance of 200.
    exec(QStringLiteral(
        "INSERT INTO MV_APLICACION (CUENTA, TC, IDCOMPROBANTE, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, "
        "SUCURSAL_ORIGEN, "
        "NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, TC_PRINT, IDCOMPROBANTE_PRINT) VALUES "
        "('P1', 'OPG ', '000100000002X', 'FCC ', '000200000010A', '0002', '00000010', 'A', 1000, 'OPG ', "
        "'000100000002X'), "
        "('P1', 'OPG ', '000100000002X', 'FCC ', '000200000011A', '0002', '00000011', 'A', 400, 'OPG ', "
        "'000100000002X')"));
    const QString tc = QStringLiteral("OPG ");
    // The party's line is passed over, but its 'PAGO' becomes Prm_Concepto.
    exec(Linea(tc, orden, QStringLiteral("P1"), QStringLiteral("D"), QStringLiteral("1400"),
               QStringLiteral("'PAGO'")));
    // In a payment order a credit (H) line keeps its sign: 1200,00.
    exec(Linea(tc, orden, QStringLiteral("1101"), QStringLiteral("H"), QStringLiteral("1200"),
               QStringLiteral("NULL")));
    // A zero line still prints, as BANCO EFECTIVO 0,00.
    exec(Linea(tc, orden, QStringLiteral("1104"), QStringLiteral("D"), QStringLiteral("0"),
               QStringLiteral("NULL")));
    exec(Linea(tc, orden, QStringLiteral("2202"), QStringLiteral("H"), QStringLiteral("100"),
               QStringLiteral("NULL")));
    exec(Linea(tc, orden, QStringLiteral("2203"), QStringLiteral("H"), QStringLiteral("50"),
               QStringLiteral("NULL")));
    exec(Linea(tc, orden, QStringLiteral("2205"), QStringLiteral("H"), QStringLiteral("30"),
               QStringLiteral("NULL")));
    exec(Linea(tc, orden, QStringLiteral("2204"), QStringLiteral("H"), QStringLiteral("20"),
               QStringLiteral("NULL")));
    exec(Linea(tc, orden, QStringLiteral("2300"), QStringLiteral("H"), QStringLiteral("10"),
               QStringLiteral("NULL")));
    // Seven non-party lines give seven rows; only the cash and 1104 lines print. Retentions trace
    // as 2202→Ganancias 100, 2203→IIBB 50, 2205→SUSS 30, 2204→IVA 20 and 2300→discount 10.
    Recibo(QStringLiteral("OPG"), orden, QStringLiteral("P1"));

    // The party's line is passed over; the cash line on the debit side of a payment order is
    // negated; each retention and the discount use up a row.
    EXPECT_ROWS(mias(QStringLiteral("COLUMNA1, COLUMNA2, COLUMNA3, COLUMNA9, COLUMNA11, COLUMNA4, COLUMNA8")),
                "04/01/2026|FCC -000200000010A|1000,00|1000,00|0,00|CAJA|1200,00;"
                "06/01/2026|FCC -000200000011A|400,00|600,00|200,00|BANCO EFECTIVO|0,00;"
                "NULL|NULL|NULL|NULL|NULL|NULL|NULL;NULL|NULL|NULL|NULL|NULL|NULL|NULL;"
                "NULL|NULL|NULL|NULL|NULL|NULL|NULL;NULL|NULL|NULL|NULL|NULL|NULL|NULL;"
                "NULL|NULL|NULL|NULL|NULL|NULL|NULL");
    // Anticipo = 1200 + 100 + 20 + 50 + 30 + 10 − 1400 = 10.
    EXPECT_EQ(formulas(), QStringLiteral("\n"
                                         "Prm_ImporteCpte = '1.600,00'\n"
                                         "Prm_ImporteAplicado = '1.400.00'\n"
                                         "Prm_ImporteSaldo = '200,00'\n"
                                         "Prm_ImporteEnLetras = 'Mil Doscientos Pesos Con 00/100'\n"
                                         "Prm_ImporteMP = '1.200,00'\n"
                                         "Prm_RetGanancias = '100,00'\n"
                                         "Prm_RetIVA = '20,00'\n"
                                         "Prm_RetIBrtos = '50,00'\n"
                                         "Prm_RetSUSS = '30,00'\n"
                                         "Prm_DescuentosOtorgados = '10,00'\n"
                                         "Prm_Concepto = 'PAGO'\n"
                                         "Anticipo =  '10,00'"));
}

TEST_F(RecibosTest, AppliedVouchersLeadWithPurchaseVouchers)
{
    // Three purchase invoices and one cash line: the applied vouchers lead. The first is a
    // purchase voucher, the second only has ledger lines (their date, not the subledger one),
    // the third nothing at all.
    const QString orden = QStringLiteral("000100000004X");
    // Only voucher 10 has a voucher header.
    exec(
        QStringLiteral("INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, CUENTA, FECHA, IMPORTE) VALUES "
                       "('FCC', '000200000010A', 'P1', '2026-01-05 00:00:00', 1000)"));
    // Voucher 11 prints the line's IMPORTE, 600, not CabImporte 999, and its FECHA, 06/01, not the
    // subledger date.
    exec(
        QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, [DEBE-HABER], IMPORTE, "
                       "CabImporte, FECHA, "
                       "FECHASUBDIARIO) VALUES "
                       "('FCC', '0002', '00000011', 'A', 'P1', 'H', 600, 999, '2026-01-06 00:00:00', "
                       "'2026-01-01 00:00:00')"));
    // No TC or IDCOMPROBANTE, and TC_PRINT 'OPG' is unpadded; the three applications are still
    // found. Voucher 12 has no header and no ledger line.
    exec(QStringLiteral(
        "INSERT INTO MV_APLICACION (CUENTA, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, SUCURSAL_ORIGEN, "
        "NUMERO_ORIGEN, "
        "LETRA_ORIGEN, IMPORTE, TC_PRINT, IDCOMPROBANTE_PRINT) VALUES "
        "('P1', 'FCC', '000200000010A', '0002', '00000010', 'A', 100, 'OPG', '000100000004X'), "
        "('P1', 'FCC', '000200000011A', '0002', '00000011', 'A', 200, 'OPG', '000100000004X'), "
        "('P1', 'FCC', '000200000012A', '0002', '00000012', 'A', 300, 'OPG', '000100000004X')"));
    // A debit (D) cash line in a payment order prints negated: -600,00.
    exec(Linea(QStringLiteral("OPG"), orden, QStringLiteral("1101"), QStringLiteral("D"),
               QStringLiteral("600"), QStringLiteral("NULL")));
    // A blank account is passed.
    Recibo(QStringLiteral("OPG"), orden, QStringLiteral("  "));
    // Voucher 10's balance is 1000 − 100 = 900; the vouchers without a header show balance 0.
    EXPECT_ROWS(mias(QStringLiteral("COLUMNA1, COLUMNA2, COLUMNA3, COLUMNA9, COLUMNA11, COLUMNA4, COLUMNA8")),
                "05/01/2026|FCC-000200000010A|100,00|1000,00|900,00|CAJA|-600,00;"
                "06/01/2026|FCC-000200000011A|200,00|600,00|0|NULL|NULL;"
                "NULL|FCC-000200000012A|300,00|NULL|0|NULL|NULL");
    // −600 in means − 600 applied is negative, and Anticipo shows '0'.
    EXPECT_EQ(formulas_.value(12), QStringLiteral("Anticipo =  '0'"));

    // An account with an apostrophe is a value in every statement: nothing of another account is
    // found, and no statement fails.
    Recibo(QStringLiteral("OPG"), orden, QStringLiteral("P'1"));
    // The applications are still listed, but without date or total and with balance 0.
    EXPECT_ROWS(mias(QStringLiteral("COLUMNA1, COLUMNA2, COLUMNA9, COLUMNA11")),
                "NULL|FCC-000200000010A|NULL|0;NULL|FCC-000200000011A|NULL|0;NULL|FCC-000200000012A|NULL|0");
    EXPECT_TRUE(boxes_->asked().empty());
    // The apostrophe made no statement fail, so nothing was logged.
    EXPECT_TRUE(logErrores().isEmpty()) << logErrores().toStdString();
}

TEST_F(RecibosTest, AppliedVouchersLeftWhenPassedOverLinesEndThePaymentLines)
{
    // Two applied vouchers and three lines of which only the last prints: the second voucher
    // still gets its row and reaches the totals.
    exec(
        QStringLiteral("INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, CUENTA, FECHA, IMPORTE) VALUES "
                       "('FC', '000100000002A', 'C1', '2026-01-12 00:00:00', 50)"));
    // TC 'CB' here is unpadded while SetUp stores 'CB  ', and both applications print with the
    // receipt.
    exec(
        QStringLiteral("INSERT INTO MV_APLICACION (CUENTA, TC, IDCOMPROBANTE, TCO_ORIGEN, "
                       "IDCOMPROBANTE_ORIGEN, SUCURSAL_ORIGEN, "
                       "NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, TC_PRINT, IDCOMPROBANTE_PRINT) VALUES "
                       "('C1', 'CB', '000100000001X', 'FC', '000100000002A', '0001', '00000002', 'A', 50, "
                       "'CB', '000100000001X')"));
    // The party's line is passed over.
    exec(Linea(QStringLiteral("CB"), kRecibo, QStringLiteral("C1"), QStringLiteral("H"),
               QStringLiteral("750"), QStringLiteral("NULL")));
    // The unknown account 9999 prints nothing, and its 1 is not in the TOTAL.
    exec(Linea(QStringLiteral("CB"), kRecibo, QStringLiteral("9999"), QStringLiteral("D"),
               QStringLiteral("1"), QStringLiteral("NULL")));
    // A credit (H) line on a receipt prints negated: -150,00.
    exec(Linea(QStringLiteral("CB"), kRecibo, QStringLiteral("1101"), QStringLiteral("H"),
               QStringLiteral("150"), QStringLiteral("NULL")));
    // The cash line pairs with the first voucher, and the second voucher gets a row of its own.
    Recibo(QStringLiteral("CB"), kRecibo);
    EXPECT_ROWS(mias(QStringLiteral("COLUMNA2, COLUMNA3, COLUMNA9, COLUMNA4, COLUMNA8")),
                "FC-000100000001A|700,00|1000,00|CAJA|-150,00;"
                "FC-000100000002A|50,00|50,00|NULL|NULL");
    // 1000 + 50.
    EXPECT_EQ(formulas_.value(1), QStringLiteral("Prm_ImporteCpte = '1.050,00'"));
    // 700 + 50.
    EXPECT_EQ(formulas_.value(2), QStringLiteral("Prm_ImporteAplicado = '750.00'"));
    // −150 − 750 = −900.
    EXPECT_EQ(formulas_.value(12), QStringLiteral("TOTAL =  '-900,00'"));
}

TEST_F(RecibosTest, ForeignCurrencyBlankRowsAndCopies)
{
    // A payment on account in dollars: no applied voucher.
    const QString id = QStringLiteral("000100000003X");
    // The concept literal holds doubled quotes. Amount 70000 at rate 350 in currency '   2' prints
    // as "Cotiz: 350 Cant: 200" and, being a credit line on a receipt, as -70000,00.
    exec(Linea(QStringLiteral("CB"), id, QStringLiteral("1101"), QStringLiteral("H"), QStringLiteral("70000"),
               QStringLiteral("'pago ''a cuenta'''"), QStringLiteral(", Cotizacion"), QStringLiteral(", 350"),
               QStringLiteral("   2")));
    // A local-currency line shows rate 3 but a foreign amount equal to its own, 100.
    exec(Linea(QStringLiteral("CB"), id, QStringLiteral("1101"), QStringLiteral("D"), QStringLiteral("100"),
               QStringLiteral("NULL"), QStringLiteral(", Cotizacion"), QStringLiteral(", 3")));
    // This workstation's row of another voucher is removed by the build.
    exec(
        QStringLiteral("INSERT INTO AUX_MV_CPTE (Usuario, TC, IdComprobante, Tipo, COLUMNA4) VALUES "
                       "('PC1|JUAN', 'PG', '000100000099X', '1', 'anterior')"));
    // Three sets: two lines plus three blank rows up to five items, times three (Tipo 1, 2 and 3),
    // make 15 rows.
    Recibo(QStringLiteral("CB"), id, QString(), 3, 5);

    const QString primera = QStringLiteral("COLUMNA1, COLUMNA2, ") + kDerecha;
    EXPECT_ROWS(
        mias(primera),
        "NULL|NULL|CAJA|NULL|Cotiz: 350 Cant: 200|NULL|-70000,00|   2|350|200;"
        "NULL|NULL|CAJA|NULL|NULL|NULL|100,00|   1|3|100;"
        "NULL|NULL|  |NULL|NULL|NULL|NULL|NULL|NULL|NULL;NULL|NULL|  |NULL|NULL|NULL|NULL|NULL|NULL|NULL;"
        "NULL|NULL|  |NULL|NULL|NULL|NULL|NULL|NULL|NULL");
    // Copies repeat every row, blank ones included, without the rate and the foreign amount.
    for (const QString& tipo : {QStringLiteral("2"), QStringLiteral("3")})
        EXPECT_ROWS(
            mias(primera, tipo),
            "NULL|NULL|CAJA|NULL|Cotiz: 350 Cant: 200|NULL|-70000,00|   2|NULL|NULL;"
            "NULL|NULL|CAJA|NULL|NULL|NULL|100,00|   1|NULL|NULL;"
            "NULL|NULL|  |NULL|NULL|NULL|NULL|NULL|NULL|NULL;NULL|NULL|  |NULL|NULL|NULL|NULL|NULL|NULL|NULL;"
            "NULL|NULL|  |NULL|NULL|NULL|NULL|NULL|NULL|NULL");
    // The workstation's earlier rows are gone; another workstation's are neither counted,
    // copied nor removed.
    EXPECT_ROWS(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE Usuario = 'PC1|JUAN'"), "15");
    // The other workstation's rows are not removed.
    EXPECT_EQ(ajenas(), QStringLiteral("2|ajena"));
    // Payment means −70000 + 100 = −69900, which also gives the amount in words, prefixed "Menos".
    // The concept keeps its quotes doubled.
    EXPECT_EQ(formulas(),
              QStringLiteral("\n"
                             "Prm_ImporteCpte = '0,00'\n"
                             "Prm_ImporteAplicado = '0.00'\n"
                             "Prm_ImporteSaldo = '0,00'\n"
                             "Prm_ImporteEnLetras = 'Menos Sesenta Y Nueve Mil Novecientos Pesos Con "
                             "00/100'\n"
                             "Prm_ImporteMP = '-69.900,00'\n"
                             "Prm_RetGanancias = '0,00'\n"
                             "Prm_RetIVA = '0,00'\n"
                             "Prm_RetIBrtos = '0,00'\n"
                             "Prm_RetSUSS = '0,00'\n"
                             "Prm_DescuentosOtorgados = '0,00'\n"
                             "Prm_Concepto = 'pago ''a cuenta'''\n"
                             "TOTAL =  '-69.900,00'"));
}

TEST_F(RecibosTest, BlankRowsOnlyUpToItems)
{
    // These lines fill four rows.
    LineasDelRecibo();
    // An items value of 4 or less, including −1, adds no blank rows and never drops rows. With
    // copias 0, only one set is written.
    for (qint32 items : {4, 2, -1}) {
        SCOPED_TRACE(items);
        Recibo(QStringLiteral("CB"), kRecibo, QString(), 0, items);
        EXPECT_ROWS(mias(QStringLiteral("COUNT(*)")), "4");
    }
    // Seven items: three blank rows with COLUMNA4 two spaces.
    Recibo(QStringLiteral("CB"), kRecibo, QString(), 1, 7);
    EXPECT_ROWS(mias(QStringLiteral("COUNT(*), SUM(COLUMNA4 = '  ')")), "7|3");
}

TEST_F(RecibosTest, NothingToPrintLeavesTheFormulasAlone)
{
    // A stale row of this workstation for the voucher being printed.
    exec(
        QStringLiteral("INSERT INTO AUX_MV_CPTE (Usuario, TC, IdComprobante, Tipo) VALUES "
                       "('PC1|JUAN', 'CB', '000100000007X', '1')"));
    // Not the usual single empty entry, so the test can see that the build leaves the list
    // unchanged.
    formulas_ = QStringList{QStringLiteral("cero"), QStringLiteral("uno")};
    GeneraAuxiliarRecibo_PagoCobranza(QStringLiteral("CB"), QStringLiteral("0001"),
                                      QStringLiteral("00000007"), QStringLiteral("X"), QString(), formulas_,
                                      2, 10);
    EXPECT_EQ(formulas_, (QStringList{QStringLiteral("cero"), QStringLiteral("uno")}));
    // With nothing to print, the stale row is still removed.
    EXPECT_ROWS(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE Usuario = 'PC1|JUAN'"), "0");
    EXPECT_EQ(ajenas(), QStringLiteral("2|ajena"));
}

// Header fields of the receipt's MV_CPTE row, whose TC is stored as 'CB  '.
TEST_F(RecibosTest, RetentionsFromTheVoucherHeaderWithoutPaymentLines)
{
    exec(
        QStringLiteral("UPDATE MV_CPTE SET RetGan_Importe = 11, RetIVA_importe = 12, RETIBR_Importe = 13, "
                       "ImpDescuento1 = 14, retsuss_importe = 15 WHERE IDCOMPROBANTE = '000100000001X'"));
    // With no payment lines, all five come from the header; ImpDescuento1's 14 becomes the
    // discount.
    Recibo(QStringLiteral("CB"), kRecibo);
    EXPECT_EQ(
        formulas_.mid(6, 5),
        (QStringList{QStringLiteral("Prm_RetGanancias = '11,00'"), QStringLiteral("Prm_RetIVA = '12,00'"),
                     QStringLiteral("Prm_RetIBrtos = '13,00'"), QStringLiteral("Prm_RetSUSS = '15,00'"),
                     QStringLiteral("Prm_DescuentosOtorgados = '14,00'")}));
    // With payment lines only the SUSS retention is taken from the header.
    LineasDelRecibo();
    // Now the 2201 line gives IVA 50, the other header amounts drop to 0, and SUSS keeps the
    // header's 15.
    Recibo(QStringLiteral("CB"), kRecibo);
    EXPECT_EQ(
        formulas_.mid(6, 5),
        (QStringList{QStringLiteral("Prm_RetGanancias = '0,00'"), QStringLiteral("Prm_RetIVA = '50,00'"),
                     QStringLiteral("Prm_RetIBrtos = '0,00'"), QStringLiteral("Prm_RetSUSS = '15,00'"),
                     QStringLiteral("Prm_DescuentosOtorgados = '0,00'")}));
}

TEST_F(RecibosTest, AdvanceOrTotalByVoucherType)
{
    // 150 paid in cash against 100 applied.
    exec(QStringLiteral("UPDATE MV_APLICACION SET IMPORTE = 50"));
    // The same 150 cash debit is stored under three voucher types with one id.
    for (const QString& tc : {QStringLiteral("CBCT"), QStringLiteral("PGFP"), QStringLiteral("IBR")})
        exec(Linea(tc, kRecibo, QStringLiteral("1101"), QStringLiteral("D"), QStringLiteral("150"),
                   QStringLiteral("NULL")));
    exec(QStringLiteral("UPDATE MV_APLICACION SET TC_PRINT = 'CBCT', TC = 'CBCT'"));
    Recibo(QStringLiteral("CBCT"), kRecibo);
    // 150 − 100 = 50, with the debit cash line positive.
    EXPECT_EQ(formulas_.value(12), QStringLiteral("TOTAL =  '50,00'"));
    EXPECT_ROWS(mias(QStringLiteral("COLUMNA8")), "150,00");
    exec(QStringLiteral("UPDATE MV_APLICACION SET TC_PRINT = 'PGFP', TC = 'PGFP'"));
    // The debit is negated to −150; −150 − 100 is negative and shows as '0'.
    Recibo(QStringLiteral("PGFP"), kRecibo);
    EXPECT_EQ(formulas_.value(12), QStringLiteral("Anticipo =  '0'"));
    EXPECT_ROWS(mias(QStringLiteral("COLUMNA8")), "-150,00");
    // No application has TC_PRINT IBR, so nothing is applied and the 150 is the advance.
    Recibo(QStringLiteral("IBR"), kRecibo);
    EXPECT_EQ(formulas_.value(12), QStringLiteral("Anticipo =  '150,00'"));
    // Thirteen entries: the leading empty one plus twelve.
    EXPECT_EQ(formulas_.size(), 13);
}

TEST_F(RecibosTest, ErrorsAreReportedOrLogged)
{
    // A cash line in a foreign currency without a rate: the common error box; Ignore goes on.
    exec(Linea(QStringLiteral("CB"), kRecibo, QStringLiteral("1101"), QStringLiteral("D"),
               QStringLiteral("10"), QStringLiteral("NULL"), QStringLiteral(", Cotizacion"),
               QStringLiteral(", 0"), QStringLiteral("   2")));
    // A second cash line in local currency that prints normally.
    exec(Linea(QStringLiteral("CB"), kRecibo, QStringLiteral("1101"), QStringLiteral("D"),
               QStringLiteral("20"), QStringLiteral("NULL")));
    // A copy the database refuses for a constraint is an error like any other.
    exec(
        QStringLiteral("CREATE TRIGGER TX_COPIA BEFORE INSERT ON AUX_MV_CPTE WHEN NEW.Tipo = '2' "
                       "BEGIN SELECT RAISE(ABORT, 'copia rechazada'); END"));
    // One queued answer for each of the two error boxes the build is expected to open.
    boxes_->push(5);
    boxes_->push(5);
    // Copies 2 makes the build attempt Tipo 2 rows, which the trigger refuses.
    Recibo(QStringLiteral("CB"), kRecibo, QString(), 2, -1);
    const QStringList avisos = core_test::Prompts(*boxes_);
    // The first box is the division by the zero rate; the second is the trigger's refusal.
    ASSERT_EQ(avisos.size(), 2) << avisos.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(
        avisos[0].startsWith(QStringLiteral("Ha ocurrido el Siguiente Error (11) División por cero")));
    EXPECT_TRUE(avisos[1].contains(QStringLiteral("copia rechazada")));
    EXPECT_TRUE(boxes_->asked()[0].title.contains(QStringLiteral("GeneraAuxiliarRecibo_PagoCobranza")));
    // The failing line still takes the first row, without an amount; the 20 line prints in the
    // second row.
    EXPECT_ROWS(mias(QStringLiteral("COLUMNA3, COLUMNA8")), "700,00|NULL;NULL|20,00");
    // No copy row survived the trigger.
    EXPECT_ROWS(mias(QStringLiteral("COUNT(*)"), QStringLiteral("2")), "0");
    // Only the 20 reaches the payment means.
    EXPECT_EQ(formulas_.value(5), QStringLiteral("Prm_ImporteMP = '20,00'"));

    // Abort ends the call at once: the first row was not saved yet; no formulas are written.
    boxes_->clear();
    // The single answer for the first error box.
    boxes_->push(3);
    Recibo(QStringLiteral("CB"), kRecibo, QString(), 1, -1);
    // The build stopped at the first box: no rows are saved, and the formulas keep only their
    // leading empty entry.
    EXPECT_EQ(boxes_->asked().size(), 1u);
    EXPECT_ROWS(mias(QStringLiteral("COUNT(*)")), "0");
    EXPECT_EQ(formulas_, QStringList{QString()});
}

TEST_F(RecibosTest, StatementsTheDatabaseCannotRunAreSkippedButLogged)
{
    // A print table without the columns the copies carry over: the copy statement fails to run.
    exec(QStringLiteral("DROP TABLE AUX_MV_CPTE"));
    // The recreated print table has only these columns, and the copy statement can't run on it.
    exec(QStringLiteral(
        "CREATE TABLE AUX_MV_CPTE (ID INTEGER PRIMARY KEY AUTOINCREMENT, Usuario VARCHAR(255), TC "
        "VARCHAR(4), IdComprobante VARCHAR(13), IdComplemento INTEGER, Tipo VARCHAR(4), COLUMNA1, "
        "COLUMNA2, COLUMNA3, COLUMNA4, COLUMNA5, COLUMNA6, COLUMNA7, COLUMNA8, COLUMNA9, COLUMNA10, "
        "COLUMNA11, COLUMNA12, COLUMNA13)"));
    LineasDelRecibo();
    // Two copies and six items: four line rows plus two blank rows.
    Recibo(QStringLiteral("CB"), kRecibo, QString(), 2, 6);
    // A statement the database can't run is logged, not shown in a box.
    EXPECT_TRUE(boxes_->asked().empty());
    EXPECT_ROWS(mias(QStringLiteral("COUNT(*)")), "6");
    EXPECT_ROWS(mias(QStringLiteral("COUNT(*)"), QStringLiteral("2")), "0");
    const QString log = logErrores();
    EXPECT_TRUE(log.contains(QStringLiteral("GeneraAuxiliarRecibo_PagoCobranza"))) << log.toStdString();
    // The logged text carries this code in parentheses next to the function's name.
    EXPECT_TRUE(log.contains(QStringLiteral("(-2147217900)"))) << log.toStdString();
    // The formulas are still written after the failed copy.
    EXPECT_EQ(formulas_.value(12), QStringLiteral("TOTAL =  '0,00'"));
}

}  // namespace
}  // namespace recibos_test
