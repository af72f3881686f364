#pragma once
// A small company on a real SQLite file, opened as gDB, for the receipt print data: a customer
// and a supplier, the payment-means, retention and discount accounts, a bank, and the voucher
// types. Each test adds the vouchers it prints.

#include <QDir>
#include <QStringList>

#include "core/cargar_configuracion.h"
#include "core/command_line.h"
#include "core/core_test_db.h"

namespace recibos_test {

const QString kPuesto = QStringLiteral("PC1|JUAN");
const QString kOtroPuesto = QStringLiteral("PC2|ANA");

class RecibosDbTest : public core_test::CoreDbTest {
protected:
    void SetUp() override
    {
        core_test::CoreDbTest::SetUp();
        if (HasFatalFailure()) return;
        // The error log goes to a folder of the test's own.
        previousTemp_ = qEnvironmentVariable("TEMP");
        previousTmp_ = qEnvironmentVariable("TMP");
        logDir_ = dir_.filePath(QStringLiteral("tmp"));
        QDir().mkpath(logDir_);
        qputenv("TEMP", logDir_.toUtf8());
        qputenv("TMP", logDir_.toUtf8());
        gPuesto = kPuesto;
        gCantidadDecimales = QStringLiteral("2");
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
    void TearDown() override
    {
        qputenv("TEMP", previousTemp_.toUtf8());
        qputenv("TMP", previousTmp_.toUtf8());
        core_test::CoreDbTest::TearDown();
    }

    // The query of this workstation's print rows of one copy, in the order written.
    static QString mias(const QString& columnas, const QString& tipo = QStringLiteral("1"))
    {
        return QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM AUX_MV_CPTE WHERE Usuario = '") +
               kPuesto + QStringLiteral("' AND Tipo = '") + tipo + QStringLiteral("' ORDER BY ID");
    }
    QString logErrores()
    {
        return QString::fromUtf8(testing_support::ReadFile(logDir_ + QStringLiteral("/KQERR.LOG")));
    }

    QString logDir_;
    QString previousTemp_, previousTmp_;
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
