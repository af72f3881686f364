#pragma once
// A small company on a real SQLite file, opened as gDB, for the receipt print data: a customer
// and a supplier, the payment-means, retention and discount accounts, a bank, and the voucher
// types. Each test adds the vouchers it prints.

#include <QStringList>

#include "support/print_data_db_test.h"

namespace recibos_test {

const QString kPuesto = QStringLiteral("PC1|JUAN");
const QString kOtroPuesto = QStringLiteral("PC2|ANA");

// The workstation of the tests is kPuesto.
class RecibosDbTest : public testing_support::PrintDataDbTest {
protected:
    void SetUp() override
    {
        PrintDataDbTest::SetUp();
        if (HasFatalFailure()) return;
        exec(QStringLiteral(
            "INSERT INTO TA_CPTE (CODIGO, DESCRIPCION, SISTEMA, DEBEHABER) VALUES "
            "('FC', 'FACTURA', 'VENTAS', 'D'), ('NC', 'NOTA DE CREDITO', 'VENTAS', 'H'), "
            "('CB', 'RECIBO', 'VENTAS', 'H'), ('FCC', 'FACTURA COMPRA', 'COMPRAS', 'H'), "
            "('OPG', 'ORDEN DE PAGO', 'COMPRAS', 'D'), ('IBR', 'RETENCION IIBB', 'COMPRAS', 'D')"));
        exec(QStringLiteral("INSERT INTO TA_BANCOS (IDBANCO, DESCRIPCION) VALUES ('007', 'BANCO SUR')"));
        exec(QStringLiteral(
            "INSERT INTO MA_CUENTAS (CODIGO, CodigoOpcional, DESCRIPCION, MedioDePago, TIPOVISTA) VALUES "
            "('C1', NULL, 'CLIENTE UNO', NULL, NULL), ('P1', NULL, 'PROVEEDOR UNO', NULL, NULL), "
            "('1101', 'CJ', 'CAJA', 'EF', NULL), ('1102', 'VAL', 'VALORES', 'CH', NULL), "
            "('1103', 'BN', 'BANCO NACION', 'ch', 'BC'), ('1104', NULL, 'BANCO EFECTIVO', 'EF', 'BC'), "
            "('1105', NULL, 'TARJETAS', 'TJ', NULL), ('1106', 'DBX', 'DEBITOS', 'DB', NULL), "
            "('1107', 'DCX', 'CREDITOS DIRECTOS', 'DC', NULL), "
            "('2201', NULL, 'RETENCION IVA', 'RI', NULL), ('2202', NULL, 'RETENCION GANANCIAS', 'RG', NULL), "
            "('2203', NULL, 'RETENCION IIBB', 'RB', NULL), ('2204', NULL, 'OTRAS RETENCIONES', 'RO', NULL), "
            "('2205', NULL, 'RETENCION SUSS', 'RO', NULL), ('2300', NULL, 'DESCUENTOS', NULL, NULL)"));
    }
    // The query of this workstation's print rows of one copy, in the order written.
    static QString mias(const QString& columnas, const QString& tipo = QStringLiteral("1"))
    {
        return QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM AUX_MV_CPTE WHERE Usuario = '") +
               kPuesto + QStringLiteral("' AND Tipo = '") + tipo + QStringLiteral("' ORDER BY ID");
    }
};

// One ledger line of a voucher, as SQLite text: account, side, amount and the other columns as
// "column = value" pairs.
inline QString Linea(const QString& tc, const QString& id, const QString& cuenta, const QString& lado,
                     const QString& importe, const QString& detalle, const QString& extras = QString(),
                     const QString& valores = QString(), const QString& moneda = QStringLiteral("   1"))
{
    return QStringLiteral(
               "INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, [DEBE-HABER], IMPORTE, "
               "DETALLE, FECHA, Moneda") +
           extras + QStringLiteral(") VALUES ('") + tc + QStringLiteral("', '") + id.left(4) +
           QStringLiteral("', '") + id.mid(4, 8) + QStringLiteral("', '") + id.right(1) +
           QStringLiteral("', '") + cuenta + QStringLiteral("', '") + lado + QStringLiteral("', ") + importe +
           QStringLiteral(", ") + detalle + QStringLiteral(", '2026-02-01 00:00:00', '") + moneda +
           QStringLiteral("'") + valores + QStringLiteral(")");
}

}  // namespace recibos_test
