/*
 * Seeds a small sales ledger on top of the core test database and hooks a recording banner, so
 * each test can run the ledger builder through Llamada and inspect what it leaves behind. SetUp
 * makes kPuesto the workstation key core::gPuesto and installs a CartelGrabado as the forms link.
 * It then sets the two title-account settings and inserts voucher types, accounts, vouchers, one
 * application, ledger entries, cheques dated relative to today, voucher items and another
 * workstation's rows. Llamada::Ejecutar hands every field to GeneraAuxiliarCtaCte, and tests read
 * back the fields the builder writes. mios and otros build and read the queries that tests
 * compare, and TearDown unhooks the banner before the core fixture tears down.
 */
#pragma once
// A small company on a real SQLite file, opened as gDB, for the ledger builder: a title account,
// three customers, vouchers on both sides with an application, ledger entries, cheques, a
// pending delivery note and voucher items; and a banner that records what it is asked to show.

#include <QDate>
#include <QStringList>

#include "core/command_line.h"
#include "core/core_test_db.h"
#include "core/enlace_formularios.h"
#include "ledger/genera_auxiliar_cta_cte.h"
#include "support/cartel_grabado.h"

namespace ledger_test {

// The workstation key the builder runs under; every AUX_ row this suite checks is filtered by it.
const QString kPuesto = QStringLiteral("PC1|JUAN");
// The second workstation, whose rows SetUp seeds under the same literal to prove a run never
// touches them.
const QString kOtroPuesto = QStringLiteral("PC2|ANA");

using testing_support::CartelGrabado;

// One call with the values the balance-letter run passes, each changeable.
struct Llamada {
    QString fechaDesde;
    // Dates are passed as dd/MM/yyyy text; the empty fechaDesde leaves the start open.
    QString fechaHasta = QStringLiteral("31/01/2026");
    QString cuentaDesde = QStringLiteral("C1");
    QString cuentaHasta = QStringLiteral("C1");
    // Left empty, it is filled by the builder from cuentaDesde and cuentaHasta; when given, it is
    // kept as is.
    QString filtroCuenta;
    // Type 5 is the one most tests exercise; 99 matches no report type and only prepares.
    qint16 tipo = 5;
    bool incluirRemitos = false, verDetalle = false, verImputacion = false;
    QString sistema = QStringLiteral("Ventas");
    bool mostrarProgreso = true;
    // Written back by the builder, as SellerBounds checks.
    QString vendedorDesde, vendedorHasta;
    // Overwritten by the builder from gUsaFacturaProforma.
    bool incluirProforma = true;
    // Set by the builder on a failure exit and never cleared by it.
    bool huboError = false;
    QString unidadNegocio;
    qint16 porVencimiento = 0;
    QVariant detalleVencimientos = true;

    // The builder writes back filtroCuenta, the seller bounds, incluirProforma and huboError, so
    // tests read them from this object after the call. The argument order places porVencimiento
    // and detalleVencimientos before unidadNegocio.
    void Ejecutar()
    {
        GeneraAuxiliarCtaCte(fechaDesde, fechaHasta, cuentaDesde, cuentaHasta, filtroCuenta, tipo,
                             incluirRemitos, verDetalle, verImputacion, sistema, mostrarProgreso,
                             vendedorDesde, vendedorHasta, incluirProforma, huboError, porVencimiento,
                             detalleVencimientos, unidadNegocio);
    }
};

// A date relative to today, as the schema stores dates.
inline QString DiasDesdeHoy(int dias)
{
    // Returns a quoted SQL literal such as 'yyyy-MM-dd 00:00:00' for today plus the given days.
    // Cheques seeded this way stay due or past due whatever day the suite runs.
    return QStringLiteral("'") + QDate::currentDate().addDays(dias).toString(QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral(" 00:00:00'");
}

class LedgerDbTest : public core_test::CoreDbTest {
protected:
    void SetUp() override
    {
        core_test::CoreDbTest::SetUp();
        // Stops seeding if the core database could not be set up.
        if (HasFatalFailure()) return;
        // Every builder statement filters AUX_MAYORES and AUX_TMP by this key.
        core::gPuesto = kPuesto;
        cartel_ = std::make_shared<CartelGrabado>();
        // The builder's banner calls land in cartel_->log, which tests compare line by line.
        core::SetEnlaceFormularios(cartel_);
        // These settings give the title accounts; 1301 is also seeded with TITULO 1.
        setConfig(QStringLiteral("TituloClientes"), QStringLiteral("1301"));
        setConfig(QStringLiteral("TituloProveedores"), QStringLiteral("2101"));
        // RM has an empty debit/credit side.
        exec(
            QStringLiteral("INSERT INTO TA_CPTE (CODIGO, DESCRIPCION, SISTEMA, DEBEHABER) VALUES "
                           "('FC', 'FACTURA', 'VENTAS', 'D'), ('CB', 'RECIBO', 'VENTAS', 'H'), ('RM', "
                           "'REMITO', 'VENTAS', '')"));
        exec(
            QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TITULO) VALUES "
                           "('1301', 'DEUDORES POR VENTAS', 1), ('C1', 'UNO', 0), ('C2', 'DOS', 0), "
                           "('C3', 'TRES', 0)"));
        // C1: an invoice of 1000 of which a receipt of 900 paid 700 (200 of the receipt left
        // open), a pending delivery note, an invoice after the end date; items of the invoice.
        // C3: one invoice in each business unit.
        exec(QStringLiteral(
            "INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, CUENTA, FECHA, VENCIMIENTO, IMPORTE, UNEGOCIO, "
            "IDVENDEDOR, "
            "Pendiente) VALUES "
            "('FC', '000100000001A', 'C1', '2026-01-10 00:00:00', '2026-02-09 00:00:00', 1000, '   1', '   "
            "1', 0),"
            "('CB', '000100000001X', 'C1', '2026-01-20 00:00:00', '2026-01-20 00:00:00', 900, '   1', '   "
            "1', 0),"
            "('RM', '000100000001R', 'C1', '2026-01-25 00:00:00', '2026-01-25 00:00:00', 80, '   1', '   1', "
            "1),"
            "('FC', '000100000002A', 'C1', '2026-02-15 00:00:00', '2026-03-15 00:00:00', 50, '   1', '   1', "
            "0),"
            "('FC', '000200000001A', 'C3', '2026-01-05 00:00:00', NULL, 100, '   1', '   2', 0),"
            "('FC', '000200000002A', 'C3', '2026-01-06 00:00:00', NULL, 40, '   2', '   2', 0)"));
        // The receipt pays 700 of the invoice's 1000; this yields the 300 still open on the
        // invoice and the imputation detail row.
        exec(QStringLiteral(
            "INSERT INTO MV_APLICACION (CUENTA, FECHA, TC, IDCOMPROBANTE, SUCURSAL, NUMERO, LETRA, "
            "TCO_ORIGEN, "
            "IDCOMPROBANTE_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE) VALUES "
            "('C1', '2026-01-20 00:00:00', 'CB', '000100000001X', '0001', '00000001', 'X', 'FC', "
            "'000100000001A', "
            "'0001', '00000001', 'A', 700)"));
        // The February FC falls after the 31/01/2026 end date and is left out of the balances.
        // C2's only entry is an opening SI entry, and C3's two entries are in different units.
        exec(QStringLiteral(
            "INSERT INTO MV_ASIENTOS (CUENTA, FECHA, TC, SUCURSAL, NUMERO, LETRA, IMPORTE, [DEBE-HABER], "
            "IdVendedor, "
            "UNEGOCIO) VALUES "
            "('C1', '2026-01-10 00:00:00', 'FC', '0001', '00000001', 'A', 1000, 'D', '   1', '   1'),"
            "('C1', '2026-01-20 00:00:00', 'CB', '0001', '00000001', 'X', 900, 'H', '   1', '   1'),"
            "('C1', '2026-02-15 00:00:00', 'FC', '0001', '00000002', 'A', 50, 'D', '   1', '   1'),"
            "('C2', '2025-12-01 00:00:00', 'SI', '0001', '00000001', 'A', 250.75, 'D', '   3', '   1'),"
            "('C3', '2026-01-05 00:00:00', 'FC', '0002', '00000001', 'A', 100, 'D', '   2', '   1'),"
            "('C3', '2026-01-06 00:00:00', 'FC', '0002', '00000002', 'A', 40, 'D', '   2', '   2')"));
        // Type R is received and E is given. Cheque 2 is already past due, so it drops out of the
        // cheques still to fall due.
        exec(QStringLiteral(
                 "INSERT INTO MV_CHEQUES (TIPO, NUMERO, CuentaOrigen, Importe, Vencimiento, UNEGOCIO) "
                 "VALUES ('R', '1', 'C1', 200, ") +
             DiasDesdeHoy(10) + QStringLiteral(", '   1'), ('R', '2', 'C1', 99, ") + DiasDesdeHoy(-10) +
             QStringLiteral(", '   1'), ('R', '3', 'C2', 60, ") + DiasDesdeHoy(30) +
             QStringLiteral(", '   1'), ('E', '4', 'C2', 7, ") + DiasDesdeHoy(30) +
             QStringLiteral(", '   1')"));
        // The two items total 1000, matching the invoice amount, and become the DETALLE ARTICULO
        // rows.
        exec(QStringLiteral(
            "INSERT INTO MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDARTICULO, DESCRIPCION, CANTIDAD, "
            "IMPORTE, TOTAL) VALUES "
            "('FC', '000100000001A', 'YERBA', 'YERBA MATE 1 KG', 4, 150, 600),"
            "('FC', '000100000001A', 'AZUCAR', 'AZUCAR 1 KG', 8, 50, 400)"));
        // Another workstation's rows, which no call of this workstation may touch.
        exec(QStringLiteral(
            "INSERT INTO AUX_MAYORES (USUARIO, Cuenta, SALDO_ACTUAL) VALUES ('PC2|ANA', 'C1', 9)"));
        exec(QStringLiteral("INSERT INTO AUX_TMP (USUARIO, Cuenta) VALUES ('PC2|ANA', 'C1')"));
    }
    void TearDown() override
    {
        // Unhooks the banner so nothing outlives the test's cartel_.
        core::SetEnlaceFormularios(nullptr);
        core_test::CoreDbTest::TearDown();
    }

    // The query of this workstation's AUX_MAYORES rows, for EXPECT_ROWS.
    static QString mios(const QString& columnas, const QString& orden = QStringLiteral("ID"))
    {
        // Ordering by ID by default gives insertion order, which is the order the builder's steps
        // write rows.
        return QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM AUX_MAYORES WHERE USUARIO = '") +
               kPuesto + QStringLiteral("' ORDER BY ") + orden;
    }
    QString otros()
    {
        // The expected untouched form is "C1|9#C1".
        return rows(
                   QStringLiteral("SELECT Cuenta, SALDO_ACTUAL FROM AUX_MAYORES WHERE USUARIO = 'PC2|ANA'")) +
               QLatin1Char('#') +
               rows(QStringLiteral("SELECT Cuenta FROM AUX_TMP WHERE USUARIO = 'PC2|ANA'"));
    }

    std::shared_ptr<CartelGrabado> cartel_;
};

}  // namespace ledger_test
