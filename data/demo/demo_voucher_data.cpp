// What the voucher print data reads in the demo: header, footer and other-concept observations,
// electronic authorisations, batches with their dispatch records, exchange rates, and a work
// order with tasks, an order note and the delivery note made from it. The added vouchers carry
// no account and no debit or credit side, so every balance of the demo stays as it was.

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "demo_internal.h"

namespace demo {

bool RunStatements(QSqlDatabase& db, const QStringList& statements, QString* error)
{
    for (const QString& sql : statements) {
        QSqlQuery q(db);
        if (!q.exec(sql)) {
            if (error) *error = sql.left(60) + QStringLiteral(": ") + q.lastError().text();
            return false;
        }
    }
    return true;
}

bool WriteVoucherData(QSqlDatabase& db, const DemoOptions& options, QString* error)
{
    const QString hoy = IsoDate(options.baseDate);
    const QString ayer = IsoDate(options.baseDate.addDays(-1));
    const QStringList sentencias = {
        QStringLiteral("INSERT OR IGNORE INTO TA_CPTE (CODIGO, DESCRIPCION, SISTEMA, DEBEHABER) VALUES "
                       "('OT', 'ORDEN DE TRABAJO', 'VENTAS', ''), ('NP', 'NOTA DE PEDIDO', 'VENTAS', ''), "
                       "('PR', 'PRESUPUESTO', 'VENTAS', '')"),
        // Every fifth invoice has a header, every seventh a footer, every third an other-concept line.
        QStringLiteral(
            "INSERT INTO MV_CPTE_OBSERV (TC, IdComprobante, IdComplemento, Tipo_Obs, Observacion) "
            "SELECT TC, IDCOMPROBANTE, IDCOMPLEMENTO, 'EN', 'Entregar en deposito de O''Brien' FROM MV_CPTE "
            "WHERE TC = 'FC' AND ID % 5 = 0"),
        QStringLiteral("INSERT INTO MV_CPTE_OBSERV (TC, IdComprobante, IdComplemento, Tipo_Obs, Observacion) "
                       "SELECT TC, IDCOMPROBANTE, IDCOMPLEMENTO, 'PP', 'Gracias por su compra' FROM MV_CPTE "
                       "WHERE TC = 'FC' AND ID % 7 = 0"),
        QStringLiteral(
            "INSERT INTO MV_CPTE_OBSERV (TC, IdComprobante, IdComplemento, Tipo_Obs, Observacion, Importe, "
            "Importe_S_IVA, fechavj, NroViaje) "
            "SELECT TC, IDCOMPROBANTE, IDCOMPLEMENTO, 'OC', 'Flete', 121, 100, FECHA, 'V' || ID FROM MV_CPTE "
            "WHERE TC IN ('FC', 'NC') AND ID % 3 = 0"),
        // Invoices and credit notes of the first branch are electronic.
        QStringLiteral(
            "INSERT OR IGNORE INTO MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, CAE, Fecha_CPTE) "
            "SELECT TC, IDCOMPROBANTE, '7' || substr('0000000000000' || ID, -13), FECHA FROM MV_CPTE "
            "WHERE TC IN ('FC', 'NC') AND substr(IDCOMPROBANTE, 1, 4) = '0001'"),
        // Batches on every fourth item line, with the dispatch record of the first batch.
        QStringLiteral("UPDATE MV_CPTEINSUMOS SET Nro_Lote = '|L' || ID || '|M' || ID, Nro_Serie = '|1|0', "
                       "ControladoPor = '1', EntregadoMOstrador = 1 WHERE ID % 4 = 0"),
        QStringLiteral(
            "INSERT INTO stk_despachos (NroLote, ControladoPor, Descripcion) "
            "SELECT 'L' || ID, 'ADUANA', 'Puerto de Buenos Aires' FROM MV_CPTEINSUMOS WHERE ID % 8 = 0"),
        // Every sixth other line carries a dispatch number of its own, printed under the item.
        QStringLiteral("UPDATE MV_CPTEINSUMOS SET Nro_Lote = 'D' || ID WHERE ID % 6 = 0 AND ID % 4 <> 0"),
        QStringLiteral(
            "INSERT INTO stk_despachos (NroLote, ControladoPor, Descripcion) "
            "SELECT 'D' || ID, '15/03/2025', 'Puerto de Rosario' FROM MV_CPTEINSUMOS WHERE ID % 6 = 0 AND "
            "ID % 4 <> 0"),
        QStringLiteral("INSERT INTO TA_COTIZACION (FECHA_HORA, MONEDA2, MONEDA3) VALUES ('") + ayer +
            QStringLiteral("', 1050.25, 1120.5), ('") + hoy + QStringLiteral("', 1060.75, 1130)"),
        // A work order with two tasks (one with an RTF description) and a day's entries.
        QStringLiteral("INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, FECHA, IMPORTE, UNEGOCIO, MONEDA) VALUES "
                       "('OT', '009000000001X', '") +
            ayer +
            QStringLiteral("', 1500, '   1', '   1'), "
                           "('NP', '009000000001X', '") +
            ayer + QStringLiteral("', 0, '   1', '   1')"),
        QStringLiteral(
            "INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, FECHA, IMPORTE, UNEGOCIO, MONEDA, ComprobanteOrigen, "
            "TcOrigen) VALUES ('RM', '009000000001R', '") +
            hoy + QStringLiteral("', 0, '   1', '   1', '009000000001X', 'NP')"),
        QStringLiteral(
            "INSERT INTO MV_CPTETAREAS (TC, IDCOMPROBANTE, IDTAREA, Descripcion, Horas, ValorHora, Total, "
            "valorHora_S_Iva, descripcionadicional) VALUES "
            "('OT', '009000000001X', 'T1', 'Revision general', 90, 1000, 1500, 826.45, "
            "'{\\rtf1\\ansi Revisi\\f3n de frenos y direcci\\f3n}'), "
            "('OT', '009000000001X', 'T2', 'Limpieza', 30, 0, 0, 0, 'sin cargo')"),
        QStringLiteral(
            "INSERT INTO MV_DIARIOS (TC, IDCOMPROBANTE, IDTAREA, Descripcion, Minutos, Observaciones) VALUES "
            "('OT', '009000000001X', 'T3', 'Visita', 45, 'Cliente ausente')"),
        QStringLiteral(
            "INSERT INTO MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDARTICULO, DESCRIPCION, IdUnidad, CANTIDAD, "
            "CANTIDADAFACTURAR, IMPORTE, IMPORTE_S_IVA, AlicIVA, TOTAL) VALUES "
            "('NP', '009000000001X', 'A1', 'Articulo pendiente', 'UN', 3, 1, 100, 82.64, 21, 300), "
            "('NP', '009000000001X', 'A2', 'Articulo entregado', 'UN', 2, 2, 50, 41.32, 21, 100), "
            "('RM', '009000000001R', 'A2', 'Articulo entregado', 'UN', 2, 0, 50, 41.32, 21, 100)"),
    };
    return RunStatements(db, sentencias, error);
}

}  // namespace demo
