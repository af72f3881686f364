#pragma once
// A small company on a real SQLite file, opened as gDB, for the voucher print data: voucher
// types, a business unit, articles, and the program folder of the test. Each test adds the
// vouchers it prints.

#include "printing/voucher_data/voucher_data.h"
#include "support/print_data_db_test.h"

namespace voucher_data_test {

inline printing::PuestoTrabajo PuestoUno()
{
    return printing::PuestoTrabajo{QStringLiteral("pc1"), QStringLiteral("juan"), QStringLiteral("PC1|JUAN")};
}
inline printing::PuestoTrabajo PuestoDos()
{
    return printing::PuestoTrabajo{QStringLiteral("pc2"), QStringLiteral("ana"), QStringLiteral("PC2|ANA")};
}

// The workstation of the tests is PuestoUno().
class VoucherDataTest : public testing_support::PrintDataDbTest {
protected:
    void SetUp() override
    {
        PrintDataDbTest::SetUp();
        if (HasFatalFailure()) return;
        exec(QStringLiteral(
            "INSERT INTO TA_CPTE (CODIGO, DESCRIPCION, SISTEMA, DEBEHABER) VALUES "
            "('FC', 'FACTURA', 'VENTAS', 'D'), ('NC', 'NOTA DE CREDITO', 'VENTAS', 'H'), "
            "('FCE', 'FACTURA CREDITO', 'VENTAS', 'D'), ('RM', 'REMITO', 'VENTAS', ''), "
            "('NP', 'NOTA DE PEDIDO', 'VENTAS', ''), ('OT', 'ORDEN DE TRABAJO', 'VENTAS', ''), "
            "('PR', 'PRESUPUESTO', 'VENTAS', ''), ('FP', 'PROFORMA', 'VENTAS', 'D'), "
            "('FCC', 'FACTURA COMPRA', 'COMPRAS', 'H')"));
        exec(QStringLiteral(
            "INSERT INTO TA_MONEDAS (CODIGO, Descripcion) VALUES ('   1', 'Pesos'), ('   2', 'Dolares')"));
        exec(
            QStringLiteral("INSERT INTO MA_ARTICULOS (IDARTICULO, DESCRIPCION, CodigoArtProveedor) VALUES "
                           "('A1', 'TORNILLO', 'PRV-77'), ('A2', 'TUERCA', NULL)"));
    }
    // A voucher of type tc with id (13 characters), dated yyyy-mm-dd, of the given amount.
    void voucher(const QString& tc, const QString& id, const QString& fecha, const QString& importe,
                 const QString& extras = QString(), const QString& valores = QString())
    {
        exec(QStringLiteral("INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, CUENTA, FECHA, IMPORTE") + extras +
             QStringLiteral(") VALUES ('") + tc + QStringLiteral("', '") + id + QStringLiteral("', 'C1', '") +
             fecha + QStringLiteral(" 00:00:00', ") + importe + valores + QStringLiteral(")"));
    }
    void observacion(const QString& tc, const QString& id, const QString& tipo, const QString& texto,
                     const QString& extras = QString(), const QString& valores = QString())
    {
        exec(QStringLiteral("INSERT INTO MV_CPTE_OBSERV (TC, IdComprobante, Tipo_Obs, Observacion") + extras +
             QStringLiteral(") VALUES ('") + tc + QStringLiteral("', '") + id + QStringLiteral("', '") +
             tipo + QStringLiteral("', ") + texto + valores + QStringLiteral(")"));
    }
    // Builds one voucher's rows for a workstation, as a caller that prints one voucher does.
    QStringList uno(const QString& tc, const QString& id, const printing::PuestoTrabajo& p = PuestoUno(),
                    const QString& idTarea = QString(), qint16 copias = 3, bool acumular = false)
    {
        QString tipo = tc;
        return printing::ModGlobal::GeneraAuxiliarComprobantes(
            tipo, id.left(4), id.mid(4, 8), id.mid(12, 1), QStringLiteral("0"), copias, QString(), QString(),
            QString(), QString(), QString(), QString(), idTarea, acumular, p);
    }
    // This workstation's rows of the given columns, in the order written.
    QString mias(const QString& columnas, const QString& donde = QString(),
                 const printing::PuestoTrabajo& p = PuestoUno())
    {
        return rows(QStringLiteral("SELECT ") + columnas +
                    QStringLiteral(" FROM AUX_MV_CPTE WHERE Usuario = '") + p.ClavePuesto() +
                    QStringLiteral("'") + donde + QStringLiteral(" ORDER BY ID"));
    }

    testing_support::ProgramFolderScope programa_;
};

}  // namespace voucher_data_test
