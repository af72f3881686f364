/*
 * Builds the SQL for the remaining report modes that fill AUX_MAYORES: pending and credit
 * documents, dated debit and credit entries, VAT book, pro-forma and collection rows, and
 * delivery-note totals. It also builds updates that trim rows by date or copy details and sellers
 * into them. Most inserts join one column head (kInsertar, kColumnasCpte) with the six voucher-key
 * columns of kSelectAsiento, and every insert here writes USUARIO with the workstation key in the
 * same statement. The last builders read the workstation's rows by ID, fetch a voucher's
 * applications and entries, and write one row back by ID; d1 and d2 are whole SQL literals
 * appended as given.
 */
#include "ledger/sentencias_tipos.h"

#include <QStringList>

#include "db/db_dll.h"
#include "ledger/sql_literal.h"

namespace ledger {
namespace {

// Amounts go through SQLValue with the same "@" argument as the balance report's amount texts.
QString Numero(const QVariant& value)
{
    return db::DB_Dll::SQLValue(value, QStringLiteral("@"));
}

const QString kInsertar = QStringLiteral("Insert Into Aux_Mayores (");
// These six columns and the six in kSelectAsiento lie in the same order and both end in a comma;
// changing one without the other shifts every later value into the wrong column.
const QString kColumnasCpte = QStringLiteral("Cuenta,Fecha,TC,Sucursal,Numero,Letra,");
const QString kSelectAsiento = QStringLiteral(
    "MV_ASIENTOS.CUENTA, MV_ASIENTOS.FECHA, MV_ASIENTOS.TC, MV_ASIENTOS.SUCURSAL, MV_ASIENTOS.NUMERO, "
    "MV_ASIENTOS.LETRA, ");
// Keeps ordinary movements only: no summary, opening-balance or closing entries, with a NULL
// EsCierre counting as not closing; the trailing blank lets the next AND follow.
const QString kFiltroAsientos = QStringLiteral(
    "(MV_ASIENTOS.ESRESUMEN = 0 AND MV_ASIENTOS.ES_SALDO_APERTURA = 0 AND (MV_ASIENTOS.EsCierre IS NULL OR "
    "MV_ASIENTOS.EsCierre = 0)) ");

}  // namespace

// Adds a filter only for a single seller: "V01" to "v01" gives " and IdVendedor = 'V01'" because
// the comparison ignores case, while "V01" to "V09" or an empty start gives nothing.
QString CondicionVendedorUnico(const QString& vendedorDesde, const QString& vendedorHasta)
{
    if (vendedorDesde.isEmpty() || vendedorHasta.compare(vendedorDesde, Qt::CaseInsensitive) != 0)
        return QString();
    return QStringLiteral(" and IdVendedor = ") + Q(vendedorDesde);
}

// Takes open documents (Importe > 0) from the purchases or sales balances view. IMPORTE goes to
// the side's own column and PAGO to the opposite one, or 0 there when tipo is 3; SALDO becomes
// SALDO_PARCIAL, and a missing due date falls back to the document date. Purchases keep UNEGOCIO,
// while sales keep IDVENDEDOR and take the single-seller filter.
QString SentenciaPendientes(const LadoPendientes& lado, qint16 tipo, const QString& puesto,
                            const QString& filtroCuenta, const QString& vendedorDesde,
                            const QString& vendedorHasta)
{
    const QString cabeza = tipo == 3 ? QStringLiteral("CUENTA,FECHA,TC,SUCURSAL,NUMERO,LETRA,IMPORTE,0,")
                                     : QStringLiteral("CUENTA,FECHA,TC,SUCURSAL,NUMERO,LETRA,IMPORTE,PAGO,");
    const QString columnas = kInsertar + kColumnasCpte + lado.columnaPropia + QLatin1Char(',') +
                             lado.columnaContraria + QLatin1Char(',');
    if (lado.compras)
        return columnas + QStringLiteral("SALDO_PARCIAL,Vencimiento,usuario,UNEGOCIO) SELECT ") + cabeza +
               QStringLiteral("SALDO,isnull(Vencimiento,fecha),") + Q(puesto) +
               QStringLiteral(",UNEGOCIO FROM CO_CPTES_SALDOS_UNEG where (Importe > 0)  and cuenta ") +
               filtroCuenta;
    return columnas + QStringLiteral("SALDO_PARCIAL,Vencimiento,usuario,IDVENDEDOR) SELECT ") + cabeza +
           QStringLiteral("SALDO,isnull(Vencimiento,fecha),") + Q(puesto) +
           QStringLiteral(",IDVENDEDOR FROM VE_CPTES_SALDOS_UNEG where (Importe > 0)  and cuenta ") +
           filtroCuenta + CondicionVendedorUnico(vendedorDesde, vendedorHasta);
}

// Credits fill only the opposite column, with SALDO, and SALDO_PARCIAL gets SALDO*-1, so a credit
// of 150 lowers the running balance by 150; only purchases with tipo 3 write 0 instead. The due
// date is the document date, and the sales branch ignores tipo.
QString SentenciaCreditosPendientes(const LadoPendientes& lado, qint16 tipo, const QString& puesto,
                                    const QString& filtroCuenta, const QString& vendedorDesde,
                                    const QString& vendedorHasta)
{
    const QString columnas = kInsertar + kColumnasCpte + lado.columnaContraria + QLatin1Char(',');
    if (lado.compras) {
        const QString cabeza = tipo == 3
                                   ? QStringLiteral("CUENTA,FECHA,TC,SUCURSAL,NUMERO,LETRA,SALDO,0,")
                                   : QStringLiteral("CUENTA,FECHA,TC,SUCURSAL,NUMERO,LETRA,SALDO,SALDO*-1,");
        return columnas + QStringLiteral("SALDO_PARCIAL,Vencimiento,usuario, UNEGOCIO) SELECT ") + cabeza +
               QStringLiteral("Fecha,") + Q(puesto) +
               QStringLiteral(", UNEGOCIO FROM CO_CPTES_CREDITOS_PENDIENTES where  cuenta ") + filtroCuenta;
    }
    return columnas +
           QStringLiteral(
               "SALDO_PARCIAL,Vencimiento,usuario,IDVENDEDOR) SELECT "
               "CUENTA,FECHA,TC,SUCURSAL,NUMERO,LETRA,SALDO,SALDO*-1,Fecha,") +
           Q(puesto) +
           QStringLiteral(",IDVENDEDOR FROM VE_CPTES_CREDITOS_PENDIENTES_SINREMITOS where  cuenta ") +
           filtroCuenta + CondicionVendedorUnico(vendedorDesde, vendedorHasta);
}

// An empty bound leaves its side open: only d1 gives "... AND (VENCIMIENTO < d1)", both bounds
// give two conditions joined by OR, and none gives an empty string, with nothing to run.
QString SentenciaRecortePendientes(const QString& puesto, bool porVencimiento, const QString& d1,
                                   const QString& d2)
{
    const QString columna = porVencimiento ? QStringLiteral("VENCIMIENTO") : QStringLiteral("Fecha");
    QStringList fuera;
    if (!d1.isEmpty()) fuera << columna + QStringLiteral(" < ") + d1;
    if (!d2.isEmpty()) fuera << columna + QStringLiteral(" > ") + d2;
    if (fuera.isEmpty()) return QString();
    return QStringLiteral("DELETE FROM Aux_Mayores WHERE USUARIO = ") + Q(puesto) + QStringLiteral(" AND (") +
           fuera.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// Rows match entries by account and full voucher key; soloVacios leaves a detail that is already
// written untouched.
QString SentenciaTextoAsiento(const QString& puesto, bool soloVacios)
{
    const QString cabeza = QStringLiteral(
        "UPDATE Aux_Mayores SET DETALLE = MV_ASIENTOS.DETALLE FROM AUX_MAYORES INNER JOIN MV_ASIENTOS ON "
        "AUX_MAYORES.CUENTA = MV_ASIENTOS.CUENTA AND AUX_MAYORES.TC = MV_ASIENTOS.TC AND "
        "AUX_MAYORES.SUCURSAL = MV_ASIENTOS.SUCURSAL AND AUX_MAYORES.NUMERO = MV_ASIENTOS.NUMERO AND "
        "AUX_MAYORES.Letra = MV_ASIENTOS.Letra");
    if (soloVacios)
        return cabeza +
               QStringLiteral(
                   " WHERE (AUX_MAYORES.DETALLE ='' OR AUX_MAYORES.DETALLE IS NULL) AND "
                   "AUX_MAYORES.USUARIO = ") +
               Q(puesto);
    return cabeza + QStringLiteral(" WHERE AUX_MAYORES.USUARIO = ") + Q(puesto);
}

namespace {

// The debit form puts IMPORTE into [IMPORTE-DEBE] and SALDO_PARCIAL, and the credit form puts it
// into [IMPORTE-HABER] with SALDO_PARCIAL negated, so an entry of 100 moves the running balance by
// +100 or -100.
QString Asientos(const QString& lado, const QString& puesto, const QString& d1, const QString& d2,
                 const QString& filtroCuenta, bool rangoVendedor, const QString& vendedorDesde,
                 const QString& vendedorHasta)
{
    // The debit and credit statements differ blank for blank; both are kept as the suite writes them.
    const bool debe = lado == QLatin1String("D");
    QString s = kInsertar + kColumnasCpte +
                (debe ? QStringLiteral("[IMPORTE-DEBE],[SALDO_PARCIAL],")
                      : QStringLiteral("[IMPORTE-HABER],SALDO_PARCIAL,")) +
                QStringLiteral("IdVendedor,Vencimiento,Detalle,usuario) SELECT ") + kSelectAsiento +
                (debe ? QStringLiteral("MV_ASIENTOS.IMPORTE, MV_ASIENTOS.IMPORTE,")
                      : QStringLiteral("MV_ASIENTOS.IMPORTE, (MV_ASIENTOS.IMPORTE*-1), ")) +
                (rangoVendedor ? QStringLiteral("MA_CUENTASADIC.IdVendedor, ")
                               : QStringLiteral("MV_ASIENTOS.IdVendedor, ")) +
                QStringLiteral("MV_ASIENTOS.VENCIMIENTO, MV_ASIENTOS.DETALLE, ") + Q(puesto) +
                (debe ? QStringLiteral("  FROM") : QStringLiteral(" FROM")) +
                QStringLiteral(" MV_ASIENTOS with(nolock) INNER JOIN MA_CUENTAS ON ");
    // With rangoVendedor the seller comes from the account's MA_CUENTASADIC row through
    // MA_CUENTAS, not from the entry.
    if (rangoVendedor)
        s += (debe ? QStringLiteral("MV_ASIENTOS.CUENTA") : QStringLiteral("MV_ASIENTOS.Cuenta")) +
             QStringLiteral(
                 " = MA_CUENTAS.CODIGO LEFT OUTER JOIN MA_CUENTASADIC ON MA_CUENTAS.CODIGO = "
                 "MA_CUENTASADIC.CODIGO ");
    else
        s += QStringLiteral("MV_ASIENTOS.Cuenta = MA_CUENTAS.CODIGO ");
    // Dates are inclusive through Between, and filtroCuenta follows "cuenta " directly, so it must
    // start with its comparison.
    s += QStringLiteral("WHERE (MV_ASIENTOS.[DEBE-HABER] = N'") + lado + QStringLiteral("') AND ") +
         (debe ? QStringLiteral(" ") : QString()) + kFiltroAsientos +
         (debe || !rangoVendedor ? QStringLiteral(" AND fecha Between ")
                                 : QStringLiteral("AND fecha Between ")) +
         d1 + QStringLiteral(" and ") + d2 + QStringLiteral(" and cuenta ") + filtroCuenta;
    // A seller range then keeps only accounts whose additional seller lies between the two quoted
    // codes, bounds included.
    if (!rangoVendedor) return s;
    return s + QStringLiteral(" AND (MA_CUENTASADIC.IdVendedor BETWEEN ") + Q(vendedorDesde) +
           QStringLiteral(" AND ") + Q(vendedorHasta) + QLatin1Char(')');
}

}  // namespace

QString SentenciaAsientosDebe(const QString& puesto, const QString& d1, const QString& d2,
                              const QString& filtroCuenta, bool rangoVendedor, const QString& vendedorDesde,
                              const QString& vendedorHasta)
{
    return Asientos(QStringLiteral("D"), puesto, d1, d2, filtroCuenta, rangoVendedor, vendedorDesde,
                    vendedorHasta);
}

QString SentenciaAsientosHaber(const QString& puesto, const QString& d1, const QString& d2,
                               const QString& filtroCuenta, bool rangoVendedor, const QString& vendedorDesde,
                               const QString& vendedorHasta)
{
    return Asientos(QStringLiteral("H"), puesto, d1, d2, filtroCuenta, rangoVendedor, vendedorDesde,
                    vendedorHasta);
}

// Overwrites Detalle on every workstation row with Tco_Origen joined to IdComprobante_origen from
// an 'RM' application of the same voucher; a row without one gets NULL, since the subquery returns
// no row.
QString SentenciaEtiquetaRemito(const QString& puesto)
{
    return QStringLiteral(
               "Update Aux_mayores set Detalle = (Select TOP 1 Tco_Origen + IdComprobante_origen From "
               "Mv_Aplicacion with(nolock) Where tco_origen = 'RM' and (Aux_mayores.TC = Mv_APLICACION.TC "
               "AND "
               "Aux_mayores.SUCURSAL = Mv_APLICACION.SUCURSAL AND Aux_mayores.NUMERO = Mv_APLICACION.NUMERO "
               "AND "
               "Aux_mayores.LETRA = Mv_APLICACION.LETRA)) WHERE Aux_mayores.USUARIO = ") +
           Q(puesto);
}

// vistaRemitos is written in as a name, not quoted, so it must come from code; the result has one
// summed row per account.
QString SentenciaRemitosPorCuenta(const QString& vistaRemitos, const QString& filtroCuenta)
{
    return QStringLiteral("SELECT SUM(IMPORTE) AS IMPORTE, CUENTA FROM ") + vistaRemitos +
           QStringLiteral(" WHERE CUENTA ") + filtroCuenta + QStringLiteral(" GROUP BY CUENTA");
}

// Adds an amount, such as one account total from SentenciaRemitosPorCuenta, to every workstation
// row of that account; the two forms differ only in blanks and case.
QString SentenciaSumarSaldoActual(const QString& puesto, const QVariant& cuenta, const QVariant& importe,
                                  bool libroIva)
{
    return (libroIva ? QStringLiteral("UPDATE AUX_MAYORES SET SALDO_ACTUAL =  Saldo_Actual + ")
                     : QStringLiteral("UPDATE AUX_MAYORES SET SALDO_ACTUAL = SALDO_ACTUAL + ")) +
           Numero(importe) + QStringLiteral(" WHERE CUENTA  = ") + Q(cuenta) +
           QStringLiteral(" AND USUARIO = ") + Q(puesto);
}

// soloSinVendedor limits the copy to rows whose seller is empty or NULL, keeping sellers already
// set.
QString SentenciaVendedorDeCuenta(const QString& puesto, bool soloSinVendedor)
{
    return QStringLiteral(
               "UPDATE AUX_MAYORES SET AUX_MAYORES.IdVendedor = MA_CUENTASADIC.IdVendedor FROM "
               "MA_CUENTASADIC "
               "WHERE MA_CUENTASADIC.CODIGO = AUX_MAYORES.CUENTA AND USUARIO = ") +
           Q(puesto) +
           (soloSinVendedor
                ? QStringLiteral(" AND (AUX_MAYORES.IDVENDEDOR= '' OR AUX_MAYORES.IDVENDEDOR IS NULL)")
                : QString());
}

// Uses an empty string, not NULL, which the soloSinVendedor form of SentenciaVendedorDeCuenta also
// counts as missing.
QString SentenciaBorrarVendedor(const QString& puesto)
{
    return QStringLiteral("UPDATE AUX_MAYORES SET AUX_MAYORES.IdVendedor = '' WHERE USUARIO = ") + Q(puesto);
}

// The VAT book and pro-forma rows are written with their owner at once, never without one, so
// that no other workstation's claim of ownerless rows can take them.
QString SentenciaLibroIva(const QString& puesto, const QString& sistema, const QString& d1, const QString& d2,
                          const QString& filtroCuenta)
{
    // The net taxed amount goes to [IMPORTE-HABER], the sum of the five tax columns to
    // [IMPORTE-DEBE], and LIVA_TOTAL to both balances; idcomprobante is Sucursal + Numero + Letra,
    // and sistema picks the book through LIVA_TIPO.
    return kInsertar + kColumnasCpte +
           QStringLiteral(
               "[IMPORTE-HABER],[IMPORTE-DEBE],[SALDO_PARCIAL],[SALDO_ACTUAL], "
               "IdVendedor,Vencimiento,Detalle, "
               "idcomprobante,USUARIO) SELECT ") +
           kSelectAsiento +
           QStringLiteral(
               "MV_ASIENTOS.LIVA_ImpNetoGrav, "
               "MV_ASIENTOS.LIVA_ImpIVA+MV_ASIENTOS.LIVA_ImpIVAREC+MV_ASIENTOS.LIVA_ImpIVA2+MV_ASIENTOS.LIVA_"
               "ImpIVA3+MV_ASIENTOS.LIVA_ImpIVA4, MV_ASIENTOS.LIVA_TOTAL, "
               "MV_ASIENTOS.LIVA_TOTAL,MV_ASIENTOS.IdVendedor, MV_ASIENTOS.VENCIMIENTO, MV_ASIENTOS.DETALLE, "
               "Sucursal + Numero + Letra, ") +
           Q(puesto) + QStringLiteral(" FROM MV_ASIENTOS with(nolock) WHERE LIVA_TIPO =") + Q(sistema) +
           QStringLiteral("  and fecha between ") + d1 + QStringLiteral(" and ") + d2 +
           QStringLiteral(" and cuenta ") + filtroCuenta;
}

QString SentenciaProforma(const QString& puesto, bool compras, const QString& d1, const QString& d2,
                          const QString& filtroCuenta)
{
    // FP and FPC keep their sign and every other type is negated, so for purchases an FPC of 100
    // gives 100 and an NCCP of 100 gives -100; the value fills both balances while debit and
    // credit stay 0.
    const QString importe = QStringLiteral(
        "case when MV_ASIENTOS.TC='FP' OR MV_ASIENTOS.TC='FPC' THEN MV_ASIENTOS.Importe ELSE "
        "MV_ASIENTOS.Importe "
        "*-1 END AS IMPORTE");
    const QString tipos =
        compras ? QStringLiteral(" (tc='FPC' or tc='NCCP')") : QStringLiteral(" (tc='NCFP' or tc='FP')");
    return kInsertar + kColumnasCpte +
           QStringLiteral(
               "[IMPORTE-HABER],[IMPORTE-DEBE],[SALDO_PARCIAL],[SALDO_ACTUAL], "
               "IdVendedor,Vencimiento,Detalle,"
               "USUARIO) SELECT ") +
           kSelectAsiento + QStringLiteral("0, 0,") + importe + QStringLiteral(", ") + importe +
           QStringLiteral(",MV_ASIENTOS.IdVendedor, MV_ASIENTOS.VENCIMIENTO, MV_ASIENTOS.DETALLE, ") +
           Q(puesto) + QStringLiteral(" FROM MV_ASIENTOS with(nolock) WHERE ") + tipos +
           QStringLiteral(" and fecha between ") + d1 + QStringLiteral(" and ") + d2 +
           QStringLiteral(" and cuenta ") + filtroCuenta;
}

// Both bounds are included, and vistaRemitos is again an unquoted name.
QString SentenciaRemitosLibroIva(const QString& vistaRemitos, const QString& filtroCuenta, const QString& d1,
                                 const QString& d2)
{
    return QStringLiteral("SELECT * FROM ") + vistaRemitos + QStringLiteral(" WHERE CUENTA ") + filtroCuenta +
           QStringLiteral("  and Fecha >= ") + d1 + QStringLiteral(" and Fecha <= ") + d2;
}

QString SentenciaInsertarRemitoIva(const FilaRemitoIva& fila, const QString& puesto)
{
    // idComprobante is split by position: "000100001234A" gives sucursal "0001", numero "00001234"
    // and letra "A".
    const QString id = fila.idComprobante.toString();
    QStringList columnas = {QStringLiteral("Usuario"),  QStringLiteral("Cuenta"),
                            QStringLiteral("fecha"),    QStringLiteral("TC"),
                            QStringLiteral("Sucursal"), QStringLiteral("Numero"),
                            QStringLiteral("Letra"),    QStringLiteral("[Importe-Haber]")};
    QStringList valores = {Q(puesto),       Q(fila.cuenta),  Q(fila.fecha),    Q(fila.tc),
                           Q(id.mid(0, 4)), Q(id.mid(4, 8)), Q(id.mid(12, 1)), Numero(fila.netoGravado)};
    // The debit column holds amounts only: a note with a tax amount missing leaves it empty (0).
    if (fila.impuestos.isValid() && !fila.impuestos.isNull()) {
        // Name and value are appended together so both lists keep the same length and order.
        columnas << QStringLiteral("[Importe-debe]");
        valores << Numero(fila.impuestos);
    }
    columnas << QStringLiteral("SALDO_PARCIAL") << QStringLiteral("Saldo_Actual")
             << QStringLiteral("IdVendedor");
    // The total fills both SALDO_PARCIAL and Saldo_Actual.
    valores << Numero(fila.importe) << Numero(fila.importe) << Q(fila.idVendedor);
    return QStringLiteral("INSERT INTO AUX_MAYORES (") + columnas.join(QLatin1Char(',')) +
           QStringLiteral(") VALUES (") + valores.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString SentenciaCobranzas(const QString& puesto, bool ventas, bool incluirProforma, const QString& d1,
                           const QString& d2, const QString& filtroCuenta)
{
    QString tipos;
    // The template supplies the first opening quote and the closing parenthesis, so sales with
    // pro-forma read "(tc ='CB' or tc = 'CBCT' or tc = 'CBFP')".
    if (ventas)
        tipos = incluirProforma ? QStringLiteral("CB' or tc = 'CBCT' or tc = 'CBFP'")
                                : QStringLiteral("CB' or tc = 'CBCT'");
    else
        tipos = incluirProforma ? QStringLiteral("PG' or tc = 'OPG' or tc = 'PGFP'")
                                : QStringLiteral("PG' or tc = 'OPG'");
    // Sales collections come from credit lines and purchase payments from debit lines. Either way
    // the amount lands in [IMPORTE-HABER] and SALDO_PARCIAL, debit and SALDO_ACTUAL are 0, and the
    // entry's UNEGOCIO is kept.
    const QString lado = ventas ? QStringLiteral("H") : QStringLiteral("D");
    return kInsertar +
           QStringLiteral(
               "Cuenta,Fecha,TC,Sucursal,Numero,Letra,[IMPORTE-HABER],[IMPORTE-DEBE],[SALDO_PARCIAL],[SALDO_"
               "ACTUAL], IdVendedor,Vencimiento,Detalle,unegocio,USUARIO) SELECT ") +
           kSelectAsiento +
           QStringLiteral(
               "MV_ASIENTOS.IMPORTE,0, MV_ASIENTOS.IMPORTE, 0,MV_ASIENTOS.IdVendedor, "
               "MV_ASIENTOS.VENCIMIENTO, "
               "MV_ASIENTOS.DETALLE,MV_ASIENTOS.UNEGOCIO, ") +
           Q(puesto) + QStringLiteral(" FROM MV_ASIENTOS with(nolock) WHERE (tc ='") + tipos +
           QStringLiteral(") and ([Debe-Haber] = '") + lado + QStringLiteral("') and (fecha between ") + d1 +
           QStringLiteral(" and ") + d2 + QStringLiteral(") and cuenta ") + filtroCuenta;
}

// Finds the applications of one voucher by its four-part key, with each part quoted.
QString SentenciaAplicaciones(const QString& tc, const QString& sucursal, const QString& numero,
                              const QString& letra)
{
    return QStringLiteral("Select * from mv_aplicacion where tc=") + Q(tc) +
           QStringLiteral(" and sucursal=") + Q(sucursal) + QStringLiteral(" and numero=") + Q(numero) +
           QStringLiteral(" and letra=") + Q(letra);
}

// Returns the entry lines of one voucher for a single account; SentenciaAsientosComprobante
// returns them for every account.
QString SentenciaAsientosAplicado(const QString& tc, const QString& sucursal, const QString& numero,
                                  const QString& letra, const QString& cuenta)
{
    return QStringLiteral("Select * from mv_asientos where tc=") + Q(tc) + QStringLiteral(" and sucursal=") +
           Q(sucursal) + QStringLiteral(" and numero=") + Q(numero) + QStringLiteral(" and letra=") +
           Q(letra) + QStringLiteral(" and cuenta=") + Q(cuenta);
}

QString SentenciaAsientosComprobante(const QString& tc, const QString& sucursal, const QString& numero,
                                     const QString& letra)
{
    return QStringLiteral("Select * from mv_asientos where tc = ") + Q(tc) +
           QStringLiteral(" and sucursal = ") + Q(sucursal) + QStringLiteral(" and numero = ") + Q(numero) +
           QStringLiteral(" and letra = ") + Q(letra) + QStringLiteral("  ");
}

// Rows come in ascending ID, the identity that SentenciaGuardarDemora uses to write one row back.
QString SentenciaFilasDelPuesto(const QString& puesto)
{
    return QStringLiteral("select ID, TC, Sucursal, Numero, Letra from aux_mayores where USUARIO = ") +
           Q(puesto.trimmed()) + QStringLiteral(" ORDER BY ID");
}

// Both numbers are formatted directly; only the detail text is quoted.
QString SentenciaGuardarDemora(qint64 id, qint16 promedio, const QString& detalle)
{
    return QStringLiteral("UPDATE AUX_MAYORES SET Adicional6 = ") + QString::number(promedio) +
           QStringLiteral(", Detalle = ") + Q(detalle) + QStringLiteral(" WHERE ID = ") + QString::number(id);
}

}  // namespace ledger
