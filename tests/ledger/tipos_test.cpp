// The ledger builder's other report types on a real SQLite file: the rows each one leaves in
// AUX_MAYORES, the trims, the delays of collections, and two workstations building side by side.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include "core/cargar_configuracion.h"
#include "core/core_db_hooks.h"
#include "ledger_test_support.h"

using namespace core;
using namespace db;

namespace {

using namespace ledger_test;

// Runs the builder's report types against LedgerDbTest's database. Each test starts with the
// pro-forma option off and a ledger text in every MV_ASIENTOS row, so the expected rows can show
// which types copy that text and which replace or omit it.
class LedgerTipos : public LedgerDbTest {
protected:
    void SetUp() override
    {
        LedgerDbTest::SetUp();
        // After a fatal failure in the base set-up the database may not be usable, so the
        // statements below are skipped.
        if (HasFatalFailure()) return;
        // A global that outlives each test; it is reset here and in TearDown so that a test which
        // turns it on cannot change the next one.
        gUsaFacturaProforma = false;
        // SQLite's || joins the parts, so an FC entry numbered 00000001 reads "ASIENTO FC
        // 00000001", which is the text the expected rows look for.
        exec(QStringLiteral("UPDATE MV_ASIENTOS SET DETALLE = 'ASIENTO ' || TC || ' ' || NUMERO"));
    }
    void TearDown() override
    {
        // Reset again before the base tear-down in case the test body left the option on.
        gUsaFacturaProforma = false;
        LedgerDbTest::TearDown();
    }
    // Builds a call for one type over an account range, C1 to C3 unless given, with the start date
    // below, no end date and progress off; tests change further fields before calling Ejecutar.
    static Llamada Rango(qint16 tipo, const QString& desde = QStringLiteral("C1"),
                         const QString& hasta = QStringLiteral("C3"))
    {
        Llamada c;
        c.tipo = tipo;
        // Given as day/month/year text, the form every call in these tests uses.
        c.fechaDesde = QStringLiteral("01/01/2026");
        c.cuentaDesde = desde;
        c.cuentaHasta = hasta;
        c.mostrarProgreso = false;
        return c;
    }
};

// ---- pending vouchers (types 1, 3, 17) ----

TEST_F(LedgerTipos, PendingVouchersByTypeOnTheSalesSide)
{
    // ifnull turns a NULL text into "-", so a type that writes no text can be told apart from one
    // that copies the ledger text.
    const QString columnas = QStringLiteral(
        "Cuenta, TC, Numero, [IMPORTE-DEBE], [IMPORTE-HABER], SALDO_PARCIAL, Vencimiento, IdVendedor, "
        "ifnull(Detalle, '-'), SALDO_ACTUAL");
    // Each case holds a report type and its expected rows, with rows joined by ';' and columns by
    // '|'. The C1 invoice keeps SALDO_PARCIAL 300 (1000 less 700) even in type 3, where the
    // payment column reads 0.
    struct Caso {
        qint16 tipo;
        const char* filas;
    };
    // The invoice of C1 (1000, 700 paid), the two of C3 (no due date: due on their date), the
    // receipt's open 200 as a credit due on its date; the February invoice is trimmed; then the
    // zero rows of the current balance. Type 3 shows no payment; type 1 leaves the text empty.
    const Caso casos[] = {
        {1,
         "C1|FC|00000001|1000|700|300|2026-02-09T00:00:00.000|   1|-|100;"
         "C3|FC|00000001|100|0|100|2026-01-05T00:00:00.000|   2|-|140;"
         "C3|FC|00000002|40|0|40|2026-01-06T00:00:00.000|   2|-|140;"
         "C1|CB|00000001|0|200|-200|2026-01-20T00:00:00.000|   1|-|100;"
         "C1|NULL|NULL|0|0|0|NULL|NULL|-|100;C2|NULL|NULL|0|0|0|NULL|NULL|-|250.75;"
         "C3|NULL|NULL|0|0|0|NULL|NULL|-|140"},
        {3,
         "C1|FC|00000001|1000|0|300|2026-02-09T00:00:00.000|   1|ASIENTO FC 00000001|100;"
         "C3|FC|00000001|100|0|100|2026-01-05T00:00:00.000|   2|ASIENTO FC 00000001|140;"
         "C3|FC|00000002|40|0|40|2026-01-06T00:00:00.000|   2|ASIENTO FC 00000002|140;"
         "C1|CB|00000001|0|200|-200|2026-01-20T00:00:00.000|   1|ASIENTO CB 00000001|100;"
         "C1|NULL|NULL|0|0|0|NULL|NULL|-|100;C2|NULL|NULL|0|0|0|NULL|NULL|-|250.75;"
         "C3|NULL|NULL|0|0|0|NULL|NULL|-|140"},
        {17,
         "C1|FC|00000001|1000|700|300|2026-02-09T00:00:00.000|   1|ASIENTO FC 00000001|100;"
         "C3|FC|00000001|100|0|100|2026-01-05T00:00:00.000|   2|ASIENTO FC 00000001|140;"
         "C3|FC|00000002|40|0|40|2026-01-06T00:00:00.000|   2|ASIENTO FC 00000002|140;"
         "C1|CB|00000001|0|200|-200|2026-01-20T00:00:00.000|   1|ASIENTO CB 00000001|100;"
         "C1|NULL|NULL|0|0|0|NULL|NULL|-|100;C2|NULL|NULL|0|0|0|NULL|NULL|-|250.75;"
         "C3|NULL|NULL|0|0|0|NULL|NULL|-|140"},
    };
    // The three types run one after another on the same file, and each expected list holds only
    // that run's rows, so each build replaces this workstation's earlier rows instead of adding to
    // them.
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.tipo);
        Llamada c = Rango(caso.tipo);
        c.Ejecutar();
        EXPECT_FALSE(c.huboError);
        EXPECT_ROWS(mios(columnas), caso.filas);
        // otros() must read the same after every type, so rebuilding this workstation's report
        // leaves what it reports untouched.
        EXPECT_EQ(otros(), QStringLiteral("C1|9#C1"));
    }
}

TEST_F(LedgerTipos, PendingVouchersTrimmedByDueDateOrByDate)
{
    // Dated inside the range, due after its end.
    exec(QStringLiteral(
        "INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, CUENTA, FECHA, VENCIMIENTO, IMPORTE, IDVENDEDOR) VALUES "
        "('FC', '000300000001A', 'C2', '2026-01-15 00:00:00', '2026-02-20 00:00:00', 60, '   3'),"
        "('FC', '000300000002A', 'C2', '2025-12-20 00:00:00', '2026-01-10 00:00:00', 70, '   3')"));
    // Each porVencimiento value is a fresh type 17 build over C2 alone, on the two invoices just
    // inserted.
    for (qint16 porVencimiento : {qint16(0), qint16(1)}) {
        SCOPED_TRACE(porVencimiento);
        Llamada c = Rango(17, QStringLiteral("C2"), QStringLiteral("C2"));
        c.porVencimiento = porVencimiento;
        c.Ejecutar();
        // Either way the list ends with C2's zero row, with a NULL voucher and a 0 balance, which
        // neither trim removes.
        EXPECT_FALSE(c.huboError);
        // By date the December invoice goes; by due date the one due in February goes.
        EXPECT_ROWS(mios(QStringLiteral("Numero, SALDO_PARCIAL")),
                    porVencimiento ? "00000002|70;NULL|0" : "00000001|60;NULL|0");
    }
}

TEST_F(LedgerTipos, PendingVouchersOfOneSellerOnly)
{
    Llamada c = Rango(1);
    // A seller given unpadded as "1" still picks the rows stored as "   1".
    c.vendedorDesde = c.vendedorHasta = QStringLiteral("1");
    c.Ejecutar();
    EXPECT_FALSE(c.huboError);
    // LIMIT 2 keeps only the first two rows; the count below shows that no other voucher row is
    // left.
    EXPECT_ROWS(mios(QStringLiteral("Cuenta, TC, IdVendedor")) + QStringLiteral(" LIMIT 2"),
                "C1|FC|   1;C1|CB|   1");
    // TC IS NOT NULL leaves out the zero balance rows, so the count covers vouchers only.
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT count(*) FROM AUX_MAYORES WHERE USUARIO = 'PC1|JUAN' AND TC IS NOT NULL")),
              QStringLiteral("2"));

    // A range of two different sellers adds no seller condition, so all four vouchers of the first
    // test come back.
    Llamada dos = Rango(1);
    dos.vendedorDesde = QStringLiteral("1");
    dos.vendedorHasta = QStringLiteral("2");
    dos.Ejecutar();
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT count(*) FROM AUX_MAYORES WHERE USUARIO = 'PC1|JUAN' AND TC IS NOT NULL")),
              QStringLiteral("4"));
}

TEST_F(LedgerTipos, PendingVouchersOnThePurchaseSideCarryTheBusinessUnit)
{
    // Voucher types of the purchase system, with FCC on the H side and NCC on the D side.
    exec(
        QStringLiteral("INSERT INTO TA_CPTE (CODIGO, DESCRIPCION, SISTEMA, DEBEHABER) VALUES "
                       "('FCC', 'FACTURA COMPRA', 'COMPRAS', 'H'), ('NCC', 'NC COMPRA', 'COMPRAS', 'D')"));
    // The purchase account, the only one inside the P1 to P1 range used below.
    exec(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, TITULO) VALUES ('P1', 0)"));
    exec(QStringLiteral(
        "INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, CUENTA, FECHA, VENCIMIENTO, IMPORTE, UNEGOCIO) VALUES "
        "('FCC', '000900000001A', 'P1', '2026-01-08 00:00:00', '2026-01-28 00:00:00', 500, '   3'),"
        "('NCC', '000900000001A', 'P1', '2026-01-09 00:00:00', NULL, 50, '   3')"));
    for (qint16 tipo : {qint16(1), qint16(3)}) {
        SCOPED_TRACE(tipo);
        Llamada c = Rango(tipo, QStringLiteral("P1"), QStringLiteral("P1"));
        // Given in lower case here, yet the rows below are still the purchase ones, with UNEGOCIO
        // filled.
        c.sistema = QStringLiteral("compras");
        c.vendedorDesde = c.vendedorHasta = QStringLiteral("9");  // no seller condition on this side
        c.Ejecutar();
        EXPECT_FALSE(c.huboError);
        // FCC lands in [IMPORTE-HABER] and NCC in [IMPORTE-DEBE], and NCC's missing due date
        // becomes its own date. NCC's SALDO_PARCIAL is -50 with type 1 and 0 with type 3, as in
        // the purchase credit statement of type 3.
        EXPECT_ROWS(
            mios(
                QStringLiteral("TC, [IMPORTE-DEBE], [IMPORTE-HABER], SALDO_PARCIAL, UNEGOCIO, Vencimiento")) +
                QStringLiteral(" LIMIT 2"),
            tipo == 1 ? "FCC|0|500|500|   3|2026-01-28T00:00:00.000;NCC|50|0|-50|   3|2026-01-09T00:00:00.000"
                      : "FCC|0|500|500|   3|2026-01-28T00:00:00.000;NCC|50|0|0|   3|2026-01-09T00:00:00.000");
    }
}

// ---- ledger entries (type 2) ----

TEST_F(LedgerTipos, LedgerEntriesWithTheirSidesLabelsAndExclusions)
{
    // Entries on both ends of the date range stay in the report, while the summary,
    // opening-balance, closing and ZZ entries drop out.
    exec(QStringLiteral(
        "INSERT INTO MV_ASIENTOS (CUENTA, FECHA, TC, SUCURSAL, NUMERO, LETRA, IMPORTE, [DEBE-HABER], "
        "IdVendedor, "
        "DETALLE, EsResumen, ES_SALDO_APERTURA, EsCierre) VALUES "
        "('C1', '2026-01-01 00:00:00', 'ND', '0001', '00000007', 'A', 10, 'D', '   1', 'BORDE DESDE', 0, 0, "
        "0),"
        "('C1', '2026-01-31 00:00:00', 'NC', '0001', '00000008', 'A', 150, 'H', '   1', 'BORDE HASTA', 0, 0, "
        "0),"
        "('C1', '2026-01-15 00:00:00', 'RS', '0001', '00000009', 'A', 999, 'D', '   1', 'RESUMEN', 1, 0, 0),"
        "('C1', '2026-01-02 00:00:00', 'AP', '0001', '00000010', 'A', 777, 'D', '   1', 'APERTURA', 0, 1, 0),"
        "('C1', '2026-01-03 00:00:00', 'CI', '0001', '00000011', 'A', 555, 'H', '   1', 'CIERRE', 0, 0, 1),"
        "('ZZ', '2026-01-03 00:00:00', 'FC', '0001', '00000012', 'A', 5, 'D', '   1', 'SIN CUENTA', 0, 0, "
        "0)"));
    // The invoice was made from the delivery note.
    exec(QStringLiteral(
        "INSERT INTO MV_APLICACION (CUENTA, TC, IDCOMPROBANTE, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, "
        "IDCOMPROBANTE_ORIGEN, IMPORTE) VALUES "
        "('C1', 'FC', '000100000001A', '0001', '00000001', 'A', 'RM', '000100000001R', 80)"));
    Llamada c = Rango(2, QStringLiteral("C1"), QStringLiteral("C1"));
    // With an end date set, the NC entry dated on it still shows, so both bounds of the range are
    // included.
    c.fechaHasta = QStringLiteral("31/01/2026");
    c.Ejecutar();
    EXPECT_FALSE(c.huboError);
    // Rows are ordered by date with the zero row last. The FC row's text is replaced by the 'RM'
    // origin (Tco_Origen followed by IdComprobante_origen) from the application above, while the
    // other rows keep their ledger text.
    EXPECT_ROWS(mios(QStringLiteral(
                         "TC, Numero, [IMPORTE-DEBE], [IMPORTE-HABER], SALDO_PARCIAL, IdVendedor, Detalle"),
                     QStringLiteral("Fecha IS NULL, Fecha")),
                "ND|00000007|10|0|10|   1|BORDE DESDE;"
                "FC|00000001|1000|0|1000|   1|RM000100000001R;"
                "CB|00000001|0|900|-900|   1|ASIENTO CB 00000001;"
                "NC|00000008|0|150|-150|   1|BORDE HASTA;"
                "NULL|NULL|0|0|0|NULL|NULL");

    // Purchase side: the ledger text stays.
    Llamada compras = Rango(2, QStringLiteral("C1"), QStringLiteral("C1"));
    compras.sistema = QStringLiteral("Compras");
    compras.Ejecutar();
    // On the purchase side the FC row still reads its ledger text rather than the delivery note's
    // origin.
    EXPECT_ROWS(
        mios(QStringLiteral("Detalle"), QStringLiteral("Fecha IS NULL, Fecha")) + QStringLiteral(" LIMIT 2"),
        "BORDE DESDE;ASIENTO FC 00000001");
}

TEST_F(LedgerTipos, LedgerEntriesOfASellerRangeTakeTheAccountsSeller)
{
    exec(QStringLiteral(
        "INSERT INTO MA_CUENTASADIC (CODIGO, IdVendedor) VALUES ('C1', '   7'), ('C2', '   8')"));
    // C2's seller "   8" lies outside the 7 to 7 range, so C2's entries drop out too.
    Llamada c = Rango(2);
    c.vendedorDesde = QStringLiteral("7");
    c.vendedorHasta = QStringLiteral("7");
    c.Ejecutar();
    EXPECT_FALSE(c.huboError);
    // C3 has no additional data and drops out; the entries of C1 carry the account's seller.
    EXPECT_ROWS(
        QStringLiteral("SELECT Cuenta, TC, IdVendedor FROM AUX_MAYORES WHERE USUARIO = 'PC1|JUAN' AND TC IS "
                       "NOT NULL ORDER BY ID"),
        "C1|FC|   7;C1|CB|   7");
}

// ---- account balances (types 4, 41, 42) ----

TEST_F(LedgerTipos, PendingDeliveryNotesRaiseTheBalance)
{
    // Two pending delivery notes of C2, the second dated two months after the first.
    exec(
        QStringLiteral("INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, CUENTA, FECHA, IMPORTE, Pendiente) VALUES "
                       "('RM', '000400000001R', 'C2', '2026-01-10 00:00:00', 100, 1),"
                       "('RM', '000400000002R', 'C2', '2026-03-10 00:00:00', 50.25, 1)"));
    for (bool remitos : {false, true}) {
        SCOPED_TRACE(remitos);
        Llamada c = Rango(4, QStringLiteral("C2"), QStringLiteral("C2"));
        c.incluirRemitos = remitos;
        c.Ejecutar();
        EXPECT_FALSE(c.huboError);
        // With delivery notes the balance becomes 250.75 + 100 + 50.25 = 401, so both notes count.
        // SALDO_ANTERIOR stays 60 and IdVendedor is an empty text either way.
        EXPECT_ROWS(mios(QStringLiteral("Cuenta, SALDO_ACTUAL, SALDO_ANTERIOR, IdVendedor")),
                    remitos ? "C2|401|60|" : "C2|250.75|60|");
    }
}

TEST_F(LedgerTipos, DeliveryNoteAccountsShowOnTheBannerEvenWithoutProgress)
{
    exec(
        QStringLiteral("INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, CUENTA, FECHA, IMPORTE, Pendiente) VALUES "
                       "('RM', '000400000001R', 'C2', '2026-01-10 00:00:00', 100, 1)"));
    // Type 41 over C1 to C3 with delivery notes; C2 rises by the 100 of its note to 350.75.
    Llamada c = Rango(41);
    c.incluirRemitos = true;
    c.Ejecutar();
    EXPECT_FALSE(c.huboError);
    // Only the first line changes; the banner was never opened.
    EXPECT_EQ(cartel_->log, QStringList({QStringLiteral("C1//"), QStringLiteral("C2//")}));
    EXPECT_ROWS(mios(QStringLiteral("Cuenta, SALDO_ACTUAL"), QStringLiteral("Cuenta")),
                "C1|180;C2|350.75;C3|140");
}

TEST_F(LedgerTipos, SellersOfTheBalanceTypes)
{
    exec(QStringLiteral("INSERT INTO MA_CUENTASADIC (CODIGO, IdVendedor) VALUES ('C2', '   5')"));
    struct Caso {
        qint16 tipo;
        const char* desde;
        const char* hasta;
        const char* vendedores;  // of C1, C2, C3
    };
    // As the cases show: type 41 without a range takes C2's seller from MA_CUENTASADIC, and any
    // range, even a blank one, leaves NULL in every row. Type 42 leaves empty text without a range
    // and NULL with one. Type 4 leaves empty text in both cases.
    const Caso casos[] = {
        {41, "", "", "NULL;   5;NULL"},
        {41, "5", "5", "NULL;NULL;NULL"},
        {41, " ", " ", "NULL;NULL;NULL"},
        {42, "", "", ";;"},
        {42, "5", "", "NULL;NULL;NULL"},
        {42, " ", " ", "NULL;NULL;NULL"},
        {4, "", "", ";;"},
        {4, "5", "5", ";;"},
    };
    for (const Caso& caso : casos) {
        // The trace joins type and both bounds, because the cases differ in all three.
        SCOPED_TRACE(std::to_string(caso.tipo) + "/" + caso.desde + "/" + caso.hasta);
        Llamada c = Rango(caso.tipo);
        c.vendedorDesde = QString::fromLatin1(caso.desde);
        c.vendedorHasta = QString::fromLatin1(caso.hasta);
        c.Ejecutar();
        EXPECT_FALSE(c.huboError);
        EXPECT_ROWS(mios(QStringLiteral("IdVendedor"), QStringLiteral("Cuenta")), caso.vendedores);
    }
}

TEST_F(LedgerTipos, ABalanceThatCannotBeRaisedFailsTheBuild)
{
    exec(
        QStringLiteral("INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, CUENTA, FECHA, IMPORTE, Pendiente) VALUES "
                       "('RM', '000400000001R', 'C2', '2026-01-10 00:00:00', 100, 1)"));
    // The trigger aborts any update that would raise SALDO_ACTUAL above 300, and in both types
    // adding the 100 of the note takes a C2 balance past it.
    exec(
        QStringLiteral("CREATE TRIGGER saldo_bloqueado BEFORE UPDATE OF SALDO_ACTUAL ON AUX_MAYORES "
                       "WHEN NEW.SALDO_ACTUAL > 300 BEGIN SELECT RAISE(ABORT, 'saldo bloqueado'); END"));
    for (qint16 tipo : {qint16(4), qint16(6)}) {
        SCOPED_TRACE(tipo);
        // Gives C2's entries VAT data so that type 6 has rows to raise; on the second turn it sets
        // the same values again.
        exec(QStringLiteral(
            "UPDATE MV_ASIENTOS SET LIVA_TIPO = 'Ventas', LIVA_TOTAL = 250 WHERE CUENTA = 'C2'"));
        Llamada c = Rango(tipo, QStringLiteral("C2"), QStringLiteral("C2"));
        c.fechaDesde = QStringLiteral("01/12/2025");
        c.incluirRemitos = true;
        c.Ejecutar();
        // The aborted update surfaces as a build error instead of being ignored.
        EXPECT_TRUE(c.huboError);
        // No row of this workstation remains after the failure, not even the rows written before
        // the aborted update.
        EXPECT_ROWS(mios(QStringLiteral("Cuenta")), "");
        // Asserted first because back() on an empty list would be undefined.
        ASSERT_FALSE(boxes_->asked().empty());
        EXPECT_TRUE(boxes_->asked().back().prompt.contains(QStringLiteral("saldo bloqueado")));
        // The failed build leaves what otros() reports unchanged.
        EXPECT_EQ(otros(), QStringLiteral("C1|9#C1"));
    }
}

// ---- VAT book (type 6) ----

TEST_F(LedgerTipos, VatBookRowsProFormaAndSellers)
{
    // Turned on so the type 6 build adds the pro-forma FP and NCFP entries.
    gUsaFacturaProforma = true;
    // C2's account seller, which fills the rows that carry no seller of their own.
    exec(QStringLiteral("INSERT INTO MA_CUENTASADIC (CODIGO, IdVendedor) VALUES ('C2', '   5')"));
    exec(QStringLiteral(
        "INSERT INTO MV_ASIENTOS (CUENTA, FECHA, TC, SUCURSAL, NUMERO, LETRA, IMPORTE, [DEBE-HABER], "
        "IdVendedor, "
        "LIVA_TIPO, LIVA_ImpNetoGrav, LIVA_ImpIVA, LIVA_ImpIVAREC, LIVA_ImpIVA2, LIVA_ImpIVA3, LIVA_ImpIVA4, "
        "LIVA_TOTAL) VALUES "
        "('C2', '2026-01-12 00:00:00', 'FC', '0001', '00000021', 'A', 121, 'D', NULL, 'VENTAS', 100, 21, 1, "
        "2, 3, "
        "4, 131),"
        "('C2', '2026-01-13 00:00:00', 'FC', '0001', '00000022', 'A', 60.5, 'D', '   9', 'Ventas', 50, 10.5, "
        "0, 0, "
        "0, 0, 60.5),"
        "('C2', '2026-01-14 00:00:00', 'FCC', '0001', '00000023', 'A', 10, 'H', NULL, 'Compras', 8, 2, 0, 0, "
        "0, 0, "
        "10),"
        "('C2', '2026-01-15 00:00:00', 'FP', '0001', '00000024', 'X', 121, 'D', NULL, NULL, 0, 0, 0, 0, 0, "
        "0, 0),"
        "('C2', '2026-01-16 00:00:00', 'NCFP', '0001', '00000025', 'X', 121, 'H', NULL, NULL, 0, 0, 0, 0, 0, "
        "0, 0)"));
    Llamada c = Rango(6, QStringLiteral("C2"), QStringLiteral("C2"));
    c.Ejecutar();
    EXPECT_FALSE(c.huboError);
    // The 'VENTAS' row is kept along with the 'Ventas' one, and the 'Compras' row is not.
    // [IMPORTE-DEBE] is 21 + 1 + 2 + 3 + 4 = 31. idcomprobante joins 0001, 00000021 and A. FP
    // keeps 121, NCFP is negated, and neither has an idcomprobante.
    EXPECT_ROWS(
        mios(QStringLiteral("TC, Numero, [IMPORTE-HABER], [IMPORTE-DEBE], SALDO_PARCIAL, SALDO_ACTUAL, "
                            "IdVendedor, idcomprobante")),
        "FC|00000021|100|31|131|131|   5|000100000021A;"
        "FC|00000022|50|10.5|60.5|60.5|   9|000100000022A;"
        "FP|00000024|0|0|121|121|   5|NULL;"
        "NCFP|00000025|0|0|-121|-121|   5|NULL");

    // Without pro-forma invoices in use the option is cleared and adds nothing.
    gUsaFacturaProforma = false;
    Llamada sin = Rango(6, QStringLiteral("C2"), QStringLiteral("C2"));
    sin.Ejecutar();
    // With the option off in the global, the build clears the call's own incluirProforma as well.
    EXPECT_FALSE(sin.incluirProforma);
    EXPECT_ROWS(mios(QStringLiteral("TC")), "FC;FC");
}

TEST_F(LedgerTipos, VatBookDeliveryNotesRaiseEveryRowOfTheAccount)
{
    exec(
        QStringLiteral("INSERT INTO MV_ASIENTOS (CUENTA, FECHA, TC, SUCURSAL, NUMERO, LETRA, IMPORTE, "
                       "[DEBE-HABER], LIVA_TIPO, "
                       "LIVA_ImpNetoGrav, LIVA_ImpIVA, LIVA_TOTAL) VALUES "
                       "('C3', '2026-01-07 00:00:00', 'FC', '0002', '00000031', 'A', 100, 'D', 'Ventas', "
                       "82.64, 17.36, 100)"));
    exec(
        QStringLiteral("INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, CUENTA, FECHA, IMPORTE, NetoGravado, "
                       "ImporteIVA, Liva_ImpIva3, "
                       "IDVENDEDOR, Pendiente) VALUES "
                       "('RM', '000200000041R', 'C3', '2026-01-08 00:00:00', 10, 8.26, 1.74, 0, '   2', 1),"
                       "('RM', '000200000042R', 'C3', '2026-01-09 00:00:00', 20, 16.53, 3.47, 0, '   2', 1),"
                       "('RM', '000200000043R', 'C3', '2026-02-09 00:00:00', 70, 0, 0, 0, '   2', 1)"));
    Llamada c = Rango(6, QStringLiteral("C3"), QStringLiteral("C3"));
    c.fechaHasta = QStringLiteral("31/01/2026");
    c.incluirRemitos = true;
    c.Ejecutar();
    EXPECT_FALSE(c.huboError);
    // The note dated past fechaHasta is left out. The notes' Sucursal, Numero and Letra are split
    // from IDCOMPROBANTE, as 0002, 00000041 and R show. The notes carry their IDVENDEDOR, while
    // the entry carries none.
    EXPECT_ROWS(
        mios(QStringLiteral("TC, Sucursal, Numero, Letra, [IMPORTE-HABER], [IMPORTE-DEBE], SALDO_PARCIAL, "
                            "SALDO_ACTUAL, IdVendedor")),
        "FC|0002|00000031|A|82.64|17.36|100|130|NULL;"
        "RM|0002|00000041|R|8.26|1.74|10|40|   2;"
        "RM|0002|00000042|R|16.53|3.47|20|40|   2");
}

// ---- collections and payments with delays (type 7) ----

class LedgerCobranzas : public LedgerTipos {
protected:
    void SetUp() override
    {
        // The LedgerTipos set-up, including the ledger texts, runs first, and the receipts below
        // are added on top of it.
        LedgerTipos::SetUp();
        if (HasFatalFailure()) return;
        // Two invoices of C2 due on the 10th and the 25th; a receipt of the 20th settles both
        // (its two ledger rows dated alike, the cash one without a due date) and one voucher
        // without ledger rows in the account; a second receipt settles nothing.
        exec(QStringLiteral(
            "INSERT INTO MV_ASIENTOS (CUENTA, FECHA, TC, SUCURSAL, NUMERO, LETRA, IMPORTE, CabImporte, "
            "[DEBE-HABER], "
            "IdVendedor, VENCIMIENTO, DETALLE, UNEGOCIO) VALUES "
            "('C2', '2026-01-02 00:00:00', 'FC', '0005', '00000001', 'A', 300, 300, 'D', '   3', "
            "'2026-01-10 00:00:00', 'VENTA 1', '   1'),"
            "('C2', '2026-01-03 00:00:00', 'FC', '0005', '00000002', 'A', 200, 200, 'D', '   3', "
            "'2026-01-25 00:00:00', 'VENTA 2', '   1'),"
            "('C9', '2026-01-03 00:00:00', 'FC', '0005', '00000003', 'A', 50, 50, 'D', '   3', "
            "'2026-01-01 00:00:00', 'OTRA CUENTA', '   1'),"
            "('C2', '2026-01-20 00:00:00', 'CB', '0005', '00000001', 'X', 500, 500, 'H', '   3', "
            "'2026-01-20 00:00:00', 'COBRANZA 1', '   1'),"
            "('1101', '2026-01-20 00:00:00', 'CB', '0005', '00000001', 'X', 500, 500, 'D', '   3', NULL, "
            "'COBRANZA 1', '   1'),"
            "('C2', '2026-01-21 00:00:00', 'CB', '0005', '00000002', 'X', 40, 40, 'H', '   3', NULL, "
            "'COBRANZA 2', "
            "'   1'),"
            "('C2', '2026-01-22 00:00:00', 'CBFP', '0005', '00000003', 'X', 15, 15, 'H', '   3', NULL, "
            "'PROFORMA', "
            "'   1'),"
            "('C2', '2026-02-22 00:00:00', 'CB', '0005', '00000004', 'X', 15, 15, 'H', '   3', NULL, "
            "'FUERA', '   1')"));
        // The first receipt's applications: the two C2 invoices, at 300 and 200, and the C9
        // voucher at 50, which has no entry in C2 and so adds no delay.
        exec(QStringLiteral(
            "INSERT INTO MV_APLICACION (CUENTA, TC, IDCOMPROBANTE, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, "
            "IDCOMPROBANTE_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE) VALUES "
            "('C2', 'CB', '000500000001X', '0005', '00000001', 'X', 'FC', '000500000001A', '0005', "
            "'00000001', 'A', "
            "300),"
            "('C2', 'CB', '000500000001X', '0005', '00000001', 'X', 'FC', '000500000002A', '0005', "
            "'00000002', 'A', "
            "200),"
            "('C2', 'CB', '000500000001X', '0005', '00000001', 'X', 'FC', '000500000003A', '0005', "
            "'00000003', 'A', "
            "50)"));
    }
};

TEST_F(LedgerCobranzas, ReceiptsWithTheirDelays)
{
    // Only C2 is built, and the receipt dated past fechaHasta is left out.
    Llamada c = Rango(7, QStringLiteral("C2"), QStringLiteral("C2"));
    c.fechaHasta = QStringLiteral("31/01/2026");
    c.Ejecutar();
    EXPECT_FALSE(c.huboError);
    // 10 days late and 5 early: "10 | -5", average 2.5 rounded to the even 2. The receipt that
    // settled nothing gets 0 and an empty text; the pro-forma one needs the option in use.
    EXPECT_ROWS(mios(QStringLiteral(
                    "Cuenta, TC, Numero, [IMPORTE-HABER], [IMPORTE-DEBE], SALDO_PARCIAL, SALDO_ACTUAL, "
                    "IdVendedor, Vencimiento, UNEGOCIO, Adicional6, Detalle")),
                "C2|CB|00000001|500|0|500|0|   3|2026-01-20T00:00:00.000|   1|2|10 | -5;"
                "C2|CB|00000002|40|0|40|0|   3|NULL|   1|0|");
    // Building the collections report leaves what otros() reports unchanged.
    EXPECT_EQ(otros(), QStringLiteral("C1|9#C1"));
}

TEST_F(LedgerCobranzas, BannerFollowsTheReceipts)
{
    Llamada c = Rango(7, QStringLiteral("C2"), QStringLiteral("C2"));
    c.fechaHasta = QStringLiteral("31/01/2026");
    c.mostrarProgreso = true;
    c.Ejecutar();
    EXPECT_FALSE(c.huboError);
    // With progress on, the banner opens, steps through 35% and 70%, names each receipt as TC plus
    // IDCOMPROBANTE while at 70%, reaches 100% and closes.
    EXPECT_EQ(
        cartel_->log,
        QStringList({QStringLiteral("inicio:Generando Reporte de Saldos:0"),
                     QStringLiteral("Generando Reporte/35% Completado/Por Favor Espere...."),
                     QStringLiteral("Generando Reporte/70% Completado/Por Favor Espere...."),
                     QStringLiteral("Generando Reporte/70% Completado/CB000500000001X Por Favor Espere...."),
                     QStringLiteral("Generando Reporte/70% Completado/CB000500000002X Por Favor Espere...."),
                     QStringLiteral("Generando Reporte/100% Completado/Por Favor Espere...."),
                     QStringLiteral("cerrar")}));
}

TEST_F(LedgerCobranzas, WithoutDelaysTheLedgerTextStays)
{
    // Turned on so that the CBFP receipt is listed as well.
    gUsaFacturaProforma = true;
    // Both false and a NULL variant turn the delays off.
    for (const QVariant& detalle : {QVariant(false), QVariant()}) {
        Llamada c = Rango(7, QStringLiteral("C2"), QStringLiteral("C2"));
        c.fechaHasta = QStringLiteral("31/01/2026");
        c.detalleVencimientos = detalle;
        c.Ejecutar();
        EXPECT_FALSE(c.huboError);
        // With delays off, Adicional6 stays NULL and each receipt keeps its ledger text.
        EXPECT_ROWS(mios(QStringLiteral("TC, Numero, Adicional6, Detalle")),
                    "CB|00000001|NULL|COBRANZA 1;CB|00000002|NULL|COBRANZA 2;CBFP|00000003|NULL|PROFORMA");
    }
}

TEST_F(LedgerCobranzas, PaymentsTakeDebitEntriesIntoTheCreditColumn)
{
    // Only the D-side OPG and PG entries are taken; the H-side OPG and the PGFP entry are not.
    exec(
        QStringLiteral("INSERT INTO MV_ASIENTOS (CUENTA, FECHA, TC, SUCURSAL, NUMERO, LETRA, IMPORTE, "
                       "[DEBE-HABER], DETALLE) VALUES "
                       "('C3', '2026-01-05 00:00:00', 'OPG', '0001', '00000001', 'X', 70, 'D', 'PAGO'),"
                       "('C3', '2026-01-06 00:00:00', 'PG', '0001', '00000002', 'X', 30, 'D', 'PAGO 2'),"
                       "('C3', '2026-01-07 00:00:00', 'OPG', '0001', '00000003', 'X', 99, 'H', 'OTRO LADO'),"
                       "('C3', '2026-01-08 00:00:00', 'PGFP', '0001', '00000004', 'X', 5, 'D', 'PROFORMA')"));
    Llamada c = Rango(7, QStringLiteral("C3"), QStringLiteral("C3"));
    c.sistema = QStringLiteral("Compras");
    c.detalleVencimientos = false;
    c.Ejecutar();
    EXPECT_FALSE(c.huboError);
    EXPECT_ROWS(mios(QStringLiteral("TC, [IMPORTE-HABER], [IMPORTE-DEBE], SALDO_PARCIAL")),
                "OPG|70|0|70;PG|30|0|30");
}

TEST_F(LedgerCobranzas, DelayFunctionsListTheSettledVouchers)
{
    QString tc = QStringLiteral("CB"), suc = QStringLiteral("0005"), num = QStringLiteral("00000001"),
            letra = QStringLiteral("X");
    QString dias, aplicaciones = QStringLiteral("old");
    // Returns the rounded average, 2 for delays of 10 and -5. The list text replaces the earlier
    // "old" instead of being appended to it.
    EXPECT_EQ(ledger::DetalleVencimientosCpte(tc, suc, num, letra, dias, aplicaciones), 2);
    EXPECT_EQ(dias, QStringLiteral("10 | -5"));
    // One line per settled voucher, each ending in CR LF, with its amount, its due date as
    // day/month/year and its delay in days.
    EXPECT_EQ(aplicaciones, QStringLiteral("FC 000500000001A Imp: $300 Vto: 10/01/2026 dias: 10\r\n"
                                           "FC 000500000002A Imp: $200 Vto: 25/01/2026 dias: -5\r\n"));

    struct Caso {
        const char* vence;
        double promedio;
        double renglones;
    };
    // Two ledger rows of the receipt, both of the 20th; an unreadable date counts 0 days.
    const Caso casos[] = {
        {"10/01/2026", 10, 2}, {"2026-01-25", -5, 2}, {"20/01/2026", 0, 0}, {"no es fecha", 0, 0}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.vence);
        // Seeded with -1 so the test proves that both outputs are written, including in the zero
        // cases.
        double promedio = -1, renglones = -1;
        // Returns 0 each time; both the day/month/year and the year-month-day forms of the due
        // date are read.
        EXPECT_EQ(ledger::VencimientoCpte(QString::fromLatin1(caso.vence), tc, suc, num, letra, promedio,
                                          renglones),
                  0);
        EXPECT_EQ(promedio, caso.promedio);
        EXPECT_EQ(renglones, caso.renglones);
    }
}

TEST_F(LedgerCobranzas, DelaysThatCancelOutAverageZero)
{
    // Due on the 15th and the 25th: 5 late and 5 early.
    exec(QStringLiteral(
        "UPDATE MV_ASIENTOS SET VENCIMIENTO = '2026-01-15 00:00:00' WHERE TC = 'FC' AND NUMERO = "
        "'00000001'"));
    QString tc = QStringLiteral("CB"), suc = QStringLiteral("0005"), num = QStringLiteral("00000001"),
            letra = QStringLiteral("X");
    QString dias, aplicaciones;
    // (5 + -5) / 2 = 0, so the function returns 0 while the list still shows both delays.
    EXPECT_EQ(ledger::DetalleVencimientosCpte(tc, suc, num, letra, dias, aplicaciones), 0);
    EXPECT_EQ(dias, QStringLiteral("5 | -5"));
}

// ---- workstations ----

TEST_F(LedgerCobranzas, TwoWorkstationsBuildingAtOnceKeepTheirRowsApart)
{
    // Both tables are emptied so the counts below come only from this test's builds.
    exec(QStringLiteral("DELETE FROM AUX_MAYORES"));
    exec(QStringLiteral("DELETE FROM AUX_TMP"));
    // Gives the FC entries VAT data equal to their amounts, so the other workstation's type 6
    // build has rows.
    exec(QStringLiteral("UPDATE MV_ASIENTOS SET LIVA_TIPO = 'Ventas', LIVA_TOTAL = IMPORTE WHERE TC = 'FC'"));
    const QString suyos = QStringLiteral(
        "SELECT USUARIO, count(*), group_concat(TC) FROM AUX_MAYORES GROUP BY USUARIO ORDER BY USUARIO");
    // One after the other on the same file, in both orders, each workstation rebuilding its own
    // report: neither run deletes, claims or changes the other's rows.
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        for (const QString& puesto :
             vuelta == 0 ? QStringList{kPuesto, kOtroPuesto} : QStringList{kOtroPuesto, kPuesto}) {
            // The global workstation key decides whose rows a build writes and clears.
            gPuesto = puesto;
            // This workstation builds type 7 and the other builds type 6.
            Llamada c =
                Rango(puesto == kPuesto ? qint16(7) : qint16(6), QStringLiteral("C1"), QStringLiteral("C3"));
            c.fechaHasta = QStringLiteral("31/01/2026");
            c.Ejecutar();
            EXPECT_FALSE(c.huboError);
        }
        // After either order both keys hold the same counts and types: three CB rows for one and
        // five FC rows for the other.
        EXPECT_ROWS(suyos, "PC1|JUAN|3|CB,CB,CB;PC2|ANA|5|FC,FC,FC,FC,FC");
    }
    // Restored so that anything run after this test uses the fixture's own workstation key.
    gPuesto = kPuesto;
}

// The other workstation of the test below, run as a process of its own on the same file: it
// rebuilds its ledger entries report over and over and checks its rows each time.
TEST(LedgerOtroPuesto, BuildsWhileTheFirstWorkstationBuilds)
{
    const QString archivo = qEnvironmentVariable("LEDGER_OTRO_PUESTO_DB");
    // Only TwoProcessesBuildingAtOnceKeepTheirRowsApart sets this variable; in a plain run it is
    // unset and the test is skipped.
    if (archivo.isEmpty()) GTEST_SKIP() << "run by TwoProcessesBuildingAtOnceKeepTheirRowsApart";
    // A process of its own starts from cleared core globals and opens its own connection to the
    // shared file.
    core_test::ResetCoreGlobals();
    // Scripted message boxes record any prompt instead of showing it; the check at the end
    // requires that none was asked.
    const auto boxes = testing_support::ScriptBoxes();
    InstalarEnlacesBaseDeDatos();
    gDB->gDBName = QStringLiteral("EMPRESA");
    gDB->OpenServerADODB(false, ado::adUseClient,
                         core_test::ConnectionText(archivo, QStringLiteral("EMPRESA")), false, false);
    ASSERT_TRUE(gDB->gOpenFlag);
    gPuesto = kOtroPuesto;
    // Lists this workstation's rows as TC:SALDO_PARCIAL, with "-" standing for a NULL TC.
    const QString mios = QStringLiteral(
        "SELECT group_concat(ifnull(TC, '-') || ':' || SALDO_PARCIAL, ',') FROM AUX_MAYORES WHERE USUARIO = "
        "'PC2|ANA'");
    // The two processes hand each other marks, so their builds surely overlap whatever the speed of
    // either: this one says it has started, and keeps building until the first one says it is done.
    const QString empezo = qEnvironmentVariable("LEDGER_OTRO_PUESTO_EMPEZO");
    const QString termino = qEnvironmentVariable("LEDGER_OTRO_PUESTO_TERMINO");
    QString primera;
    // At least 40 builds, then more until the first process leaves its done mark, with 5000 as the
    // upper bound so that a missing mark cannot keep it running forever.
    for (int vez = 0; vez < 40 || (!QFile::exists(termino) && vez < 5000); ++vez) {
        Llamada c;
        c.tipo = 2;
        c.fechaDesde = QStringLiteral("01/01/2026");
        c.cuentaDesde = QStringLiteral("C1");
        c.cuentaHasta = QStringLiteral("C3");
        c.mostrarProgreso = false;
        c.Ejecutar();
        // On failure the build number and the prompts asked so far are printed.
        ASSERT_FALSE(c.huboError) << vez << core_test::Prompts(*boxes).join(QLatin1Char('/')).toStdString();
        const QString filas = testing_support::QueryRows(gDB->Cnn(), mios);
        if (vez == 0) {
            // The first build's rows become the reference for every later build.
            primera = filas;
            // Creating this file is the signal that tells the first process this one has started
            // building.
            QFile marca(empezo);
            ASSERT_TRUE(marca.open(QIODevice::WriteOnly));
        }
        // Every later build must give the same rows, so the first process's concurrent builds
        // never change this workstation's report.
        ASSERT_EQ(filas, primera) << vez;
    }
    EXPECT_TRUE(boxes->asked().empty());
    core_test::ResetCoreGlobals();
}

TEST_F(LedgerCobranzas, TwoProcessesBuildingAtOnceKeepTheirRowsApart)
{
    exec(QStringLiteral("DELETE FROM AUX_MAYORES"));
    exec(QStringLiteral("DELETE FROM AUX_TMP"));
    QProcess otro;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LEDGER_OTRO_PUESTO_DB"), file_);
    const QString empezo = file_ + QStringLiteral(".empezo");
    const QString termino = file_ + QStringLiteral(".termino");
    // Marks left by an earlier run would make either side stop waiting too early.
    QFile::remove(empezo);
    QFile::remove(termino);
    env.insert(QStringLiteral("LEDGER_OTRO_PUESTO_EMPEZO"), empezo);
    env.insert(QStringLiteral("LEDGER_OTRO_PUESTO_TERMINO"), termino);
    otro.setProcessEnvironment(env);
    // Merged so that readAll below returns the helper's whole gtest output.
    otro.setProcessChannelMode(QProcess::MergedChannels);
    // /proc/self/exe is this same test binary on Linux, run with a filter that selects only the
    // helper test above.
    otro.start(QStringLiteral("/proc/self/exe"),
               {QStringLiteral("--gtest_filter=LedgerOtroPuesto.BuildsWhileTheFirstWorkstationBuilds")});
    ASSERT_TRUE(otro.waitForStarted());
    // This workstation keeps building for as long as the other process runs. The other one's
    // first build seen while this one still builds shows the two at work at the same time (on a
    // busy machine the other may take the lock for most turns, so that may come before this one's
    // fortieth build); after forty builds of its own, this one tells the other to finish.
    int vez = 0;
    bool juntos = false;
    bool avisado = false;
    // At least 40 builds, then more for as long as the helper runs, with 5000 as the upper bound.
    for (; vez < 40 || (otro.state() != QProcess::NotRunning && vez < 5000); ++vez) {
        if (!juntos && QFile::exists(empezo)) juntos = true;
        // The done mark is written once, and only after the helper has signalled its start and
        // this side has done 40 builds, so the helper keeps building while this one does.
        if (juntos && !avisado && vez >= 40) {
            avisado = true;
            QFile marca(termino);
            ASSERT_TRUE(marca.open(QIODevice::WriteOnly));
        }
        Llamada c = Rango(7, QStringLiteral("C2"), QStringLiteral("C2"));
        c.fechaHasta = QStringLiteral("31/01/2026");
        c.Ejecutar();
        ASSERT_FALSE(c.huboError) << vez;
        // Each build must leave exactly these two receipts with their delays, whatever the helper
        // is doing at that moment.
        ASSERT_EQ(rows(mios(QStringLiteral("TC, Numero, Adicional6, Detalle"))),
                  QStringLiteral("CB|00000001|2|10 | -5;CB|00000002|0|"))
            << vez;
    }
    if (otro.state() != QProcess::NotRunning) {
        // Waits up to 120000 ms for the helper after this side stops building.
        ASSERT_TRUE(otro.waitForFinished(120000));
    }
    EXPECT_TRUE(juntos) << "the two workstations never built at the same time";
    const QString salida = QString::fromLocal8Bit(otro.readAll());
    EXPECT_EQ(otro.exitCode(), 0) << salida.toStdString();
    // The summary line shows the helper's one test ran and passed, not that it was skipped.
    EXPECT_TRUE(salida.contains(QStringLiteral("[  PASSED  ] 1 test"))) << salida.toStdString();
    // Each workstation's last report stands whole.
    EXPECT_ROWS(QStringLiteral("SELECT USUARIO, count(*) FROM AUX_MAYORES GROUP BY USUARIO ORDER BY USUARIO"),
                "PC1|JUAN|2;PC2|ANA|12");
    // Neither the builds nor the waiting raised a prompt on this side.
    EXPECT_TRUE(boxes_->asked().empty());
}

}  // namespace
