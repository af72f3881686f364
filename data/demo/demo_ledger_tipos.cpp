// What the ledger builder's other reports need beyond the vouchers and entries the rest of the
// demo writes: the VAT book side of each entry, pro-forma invoices and their credit notes, and
// invoices made from a delivery note. Drawn from a generator of their own, so the rest of the
// demo comes out as it did without them; no voucher is added and no balance changes.

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "demo_internal.h"
#include "demo_writer.h"

namespace demo {

namespace {

bool Run(QSqlDatabase& db, const QString& sql, QString* error)
{
    QSqlQuery q(db);
    if (q.exec(sql)) return true;
    if (error) *error = q.lastError().text();
    return false;
}

}  // namespace

bool WriteLedgerTypes(QSqlDatabase& db, const DemoOptions& options, QString* error)
{
    DemoRandom random(options.seed ^ 0x7193u);
    // The VAT book of an entry is the side its voucher type belongs to.
    if (!Run(db,
             QStringLiteral(
                 "UPDATE MV_ASIENTOS SET LIVA_TIPO = (SELECT t.SISTEMA FROM TA_CPTE t WHERE t.CODIGO = "
                 "MV_ASIENTOS.TC) WHERE LIVA_TIPO = 'V'"),
             error))
        return false;

    RowSink sink;
    RowWriter tipos(db, QStringLiteral("TA_CPTE"),
                    {QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCION"), QStringLiteral("SISTEMA"),
                     QStringLiteral("DEBEHABER")});
    sink.Put(tipos, {QStringLiteral("FP"), QStringLiteral("FACTURA PROFORMA"), QStringLiteral("VENTAS"),
                     QStringLiteral("D")});
    sink.Put(tipos, {QStringLiteral("NCFP"), QStringLiteral("NOTA DE CREDITO PROFORMA"),
                     QStringLiteral("VENTAS"), QStringLiteral("H")});

    QSqlQuery ultimo(db);
    if (!ultimo.exec(QStringLiteral("SELECT ifnull(MAX([NUMERO ASIENTO]), 0) FROM MV_ASIENTOS")) ||
        !ultimo.next()) {
        if (error) *error = ultimo.lastError().text();
        return false;
    }
    int asiento = ultimo.value(0).toInt();

    // One customer in nine gets a pro-forma invoice and, later, its credit note for the same
    // amount: the pro-forma pair shows on the VAT book report and leaves the balance as it was.
    QSqlQuery clientes(db);
    clientes.setForwardOnly(true);
    if (!clientes.exec(QStringLiteral("SELECT c.CODIGO, a.IdVendedor FROM MA_CUENTAS c INNER JOIN "
                                      "MA_CUENTASADIC a ON a.CODIGO = c.CODIGO "
                                      "WHERE a.TIPO = 'C' ORDER BY c.CODIGO"))) {
        if (error) *error = clientes.lastError().text();
        return false;
    }
    RowWriter asientos(
        db, QStringLiteral("MV_ASIENTOS"),
        {QStringLiteral("[NUMERO ASIENTO]"), QStringLiteral("CUENTA"), QStringLiteral("FECHA"),
         QStringLiteral("FECHASUBDIARIO"), QStringLiteral("TC"), QStringLiteral("SUCURSAL"),
         QStringLiteral("NUMERO"), QStringLiteral("LETRA"), QStringLiteral("IMPORTE"),
         QStringLiteral("CabImporte"), QStringLiteral("[DEBE-HABER]"), QStringLiteral("IdVendedor"),
         QStringLiteral("VENCIMIENTO"), QStringLiteral("DETALLE"), QStringLiteral("UNEGOCIO"),
         QStringLiteral("MES_OPERATIVO"), QStringLiteral("PERIODO")});
    int n = 0;
    int numero = 0;
    while (clientes.next() && !sink.Failed()) {
        if (n++ % 9 != 4) continue;
        const QString cuenta = clientes.value(0).toString();
        const QVariant vendedor = clientes.value(1);
        const double importe = double(random.Cents(5000, 250000)) / 100.0;
        const QDate factura = options.baseDate.addDays(-random.Between(20, 120));
        const QDate credito = factura.addDays(random.Between(1, 15));
        for (const auto& [tc, fecha, lado] :
             {std::tuple{QStringLiteral("FP"), factura, QStringLiteral("D")},
              std::tuple{QStringLiteral("NCFP"), credito, QStringLiteral("H")}}) {
            const QString nro = QString::number(++numero).rightJustified(8, QLatin1Char('0'));
            const QString detalle =
                QStringLiteral("PROFORMA ") + tc + QStringLiteral(" 0009") + nro + QLatin1Char('X');
            const QString contra = lado == QLatin1String("D") ? QStringLiteral("H") : QStringLiteral("D");
            ++asiento;
            sink.Put(asientos,
                     {asiento, cuenta, IsoDate(fecha), IsoDate(fecha), tc, QStringLiteral("0009"), nro,
                      QStringLiteral("X"), importe, importe, lado, vendedor, IsoDate(fecha.addDays(30)),
                      detalle, UnitCode(1), fecha.month(), fecha.year()});
            sink.Put(asientos,
                     {asiento, QString::fromLatin1(kCuentaVentas), IsoDate(fecha), IsoDate(fecha), tc,
                      QStringLiteral("0009"), nro, QStringLiteral("X"), importe, importe, contra, vendedor,
                      QVariant(), detalle, UnitCode(1), fecha.month(), fecha.year()});
        }
    }

    // One invoice in six was made from a delivery note: the ledger entries report labels it.
    QSqlQuery facturas(db);
    facturas.setForwardOnly(true);
    if (!facturas.exec(
            QStringLiteral("SELECT CUENTA, FECHA, IDCOMPROBANTE, IMPORTE FROM MV_CPTE WHERE TC = 'FC' "
                           "ORDER BY ID"))) {
        if (error) *error = facturas.lastError().text();
        return false;
    }
    RowWriter aplicacion(
        db, QStringLiteral("MV_APLICACION"),
        {QStringLiteral("CUENTA"), QStringLiteral("FECHA"), QStringLiteral("TC"),
         QStringLiteral("IDCOMPROBANTE"), QStringLiteral("SUCURSAL"), QStringLiteral("NUMERO"),
         QStringLiteral("LETRA"), QStringLiteral("TCO_ORIGEN"), QStringLiteral("IDCOMPROBANTE_ORIGEN"),
         QStringLiteral("SUCURSAL_ORIGEN"), QStringLiteral("NUMERO_ORIGEN"), QStringLiteral("LETRA_ORIGEN"),
         QStringLiteral("IMPORTE")});
    int remito = 0;
    while (facturas.next() && !sink.Failed()) {
        if (!random.Chance(16)) continue;
        const QString id = facturas.value(2).toString();
        const QString origen = id.left(4) + QStringLiteral("9") +
                               QString::number(++remito).rightJustified(7, QLatin1Char('0')) +
                               QStringLiteral("R");
        sink.Put(aplicacion, {facturas.value(0), facturas.value(1), QStringLiteral("FC"), id, id.left(4),
                              id.mid(4, 8), id.mid(12, 1), QStringLiteral("RM"), origen, origen.left(4),
                              origen.mid(4, 8), origen.mid(12, 1), facturas.value(3)});
    }
    return sink.Done(error);
}

}  // namespace demo
