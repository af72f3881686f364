// What voucher printing reads in the demo: the names of the VAT conditions, the company's fiscal
// data and legend, the folder of the electronic-invoice forms, how some voucher types print
// (three copies of an invoice B, two of an invoice A, the fiscal printer of tickets and the
// kitchen printer of orders), a cash sale paid at the counter, and an accounting voucher with its
// entry. The receipt of the cash sale applies no amount and the entry moves no party's account,
// so every balance of the demo stays as it was.

#include "demo_internal.h"

namespace demo {

bool WriteVoucherPrint(QSqlDatabase& db, const DemoOptions& options, QString* error)
{
    const QString hoy = IsoDate(options.baseDate);
    const QString periodo = QString::number(options.baseDate.year());
    const QString mes = QString::number(options.baseDate.month());
    const QStringList sentencias = {
        // The suite's VAT conditions by number (the company's), and the customers' by letters.
        QStringLiteral("INSERT INTO TA_CONDIVA (Codigo, DESCRIPCION) VALUES ('1', 'RESPONSABLE INSCRIPTO'), "
                       "('4', 'EXENTO'), ('5', 'CONSUMIDOR FINAL'), ('6', 'MONOTRIBUTO'), "
                       "('RI', 'RESPONSABLE INSCRIPTO'), ('CF', 'CONSUMIDOR FINAL')"),
        QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES "
                       "('DATOS', 'CPOSTAL', '2000'), ('DATOS', 'INICIOACTIVIDADES', '01/03/2010'), "
                       "('DATOS', 'NROINGRESOSBRUTOS', '021-345678-9'), "
                       "('DATOS', 'LEYENDACOMPROBANTES', 'Gracias por su compra'), "
                       "('DATOS', 'COPIAS_EFACTURA', '2'), "
                       // The electronic forms lie in the program folder's "efactura" folder.
                       "('DATOS', 'RUTA_FORMULARIOS_EFACTURA', 'efactura')"),
        QStringLiteral("INSERT OR IGNORE INTO TA_CPTE (CODIGO, DESCRIPCION, SISTEMA, DEBEHABER) VALUES "
                       "('AS', 'ASIENTO MANUAL', 'CONTABLE', ''), ('TK', 'TICKET', 'VENTAS', 'D'), "
                       "('PE', 'PEDIDO', 'VENTAS', '')"),
        QStringLiteral(
            "INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO, impresora, CantCopias, CantLineas, "
            "DestinoDefault) VALUES "
            "('FC', 'B', NULL, 'Laser|', 3, 30, 'Pantalla'), ('FC', 'A', NULL, 'Laser|', 2, 30, 'Pantalla'), "
            "('TK', 'B', NULL, NULL, 1, 0, 'Controlador Fiscal:'), "
            "('PE', 'X', NULL, NULL, 1, 0, 'Comandera : COCINA')"),
        // A cash sale: the last invoice B, paid at the counter in cash and by debit card (the
        // receipt's entry credits the sales account).
        QStringLiteral(
            "INSERT INTO MV_APLICACION (TC, SUCURSAL, NUMERO, LETRA, SUCURSAL_ORIGEN, NUMERO_ORIGEN, "
            "LETRA_ORIGEN, "
            "IMPORTE) SELECT 'CBCT', '0009', '00000001', 'X', substr(IDCOMPROBANTE, 1, 4), "
            "substr(IDCOMPROBANTE, 5, 8), substr(IDCOMPROBANTE, 13, 1), 0 FROM MV_CPTE WHERE TC = 'FC' AND "
            "IDCOMPROBANTE LIKE '%B' ORDER BY ID DESC LIMIT 1"),
        QStringLiteral(
            "INSERT INTO MA_CUENTAS (CODIGO, CodigoOpcional, DESCRIPCION, MedioDePago, CAJAYBANCO) VALUES "
            "('1109', 'DEBITO', 'TARJETA DE DEBITO', 'TJ', 1)"),
        QStringLiteral(
            "INSERT INTO MV_ASIENTOS ([NUMERO ASIENTO], TC, SUCURSAL, NUMERO, LETRA, FECHA, CUENTA, IMPORTE, "
            "[DEBE-HABER], DETALLE) SELECT ifnull(MAX([NUMERO ASIENTO]), 0) + 1, 'CBCT', '0009', '00000001', "
            "'X', '") +
            hoy + QStringLiteral("', '1101', 1500, 'D', 'COBRANZA CONTADO' FROM MV_ASIENTOS"),
        QStringLiteral(
            "INSERT INTO MV_ASIENTOS ([NUMERO ASIENTO], TC, SUCURSAL, NUMERO, LETRA, FECHA, CUENTA, IMPORTE, "
            "[DEBE-HABER], DETALLE) SELECT [NUMERO ASIENTO], TC, SUCURSAL, NUMERO, LETRA, FECHA, c, i, d, "
            "DETALLE FROM MV_ASIENTOS, (SELECT '1109' c, 800.5 i, 'D' d UNION ALL SELECT '") +
            QString::fromLatin1(kCuentaVentas) + QStringLiteral("', 2300.5, 'H') WHERE TC = 'CBCT'"),
        // A manual entry: two accounts of the company, one entry of the operating month.
        QStringLiteral(
            "INSERT INTO MV_ASIENTOS ([NUMERO ASIENTO], TC, SUCURSAL, NUMERO, LETRA, FECHA, CUENTA, "
            "IMPORTE, [DEBE-HABER], DETALLE, PERIODO, MES_OPERATIVO) SELECT ifnull(MAX([NUMERO ASIENTO]), "
            "0) + 1, 'AS', '0001', '00000001', 'X', '") +
            hoy + QStringLiteral("', '5101', 1250.75, 'D', 'Reclasificacion de compras', ") + periodo +
            QStringLiteral(", ") + mes + QStringLiteral(" FROM MV_ASIENTOS"),
        QStringLiteral(
            "INSERT INTO MV_ASIENTOS ([NUMERO ASIENTO], TC, SUCURSAL, NUMERO, LETRA, FECHA, CUENTA, "
            "IMPORTE, [DEBE-HABER], DETALLE, PERIODO, MES_OPERATIVO) SELECT [NUMERO ASIENTO], TC, "
            "SUCURSAL, NUMERO, LETRA, FECHA, '4101', IMPORTE, 'H', DETALLE, PERIODO, MES_OPERATIVO "
            "FROM MV_ASIENTOS WHERE TC = 'AS'")};
    return RunStatements(db, sentencias, error);
}

}  // namespace demo
