/*
 * Builds, as plain strings and without a connection, the SQL that fills the work table AUX_MAYORES
 * for one workstation's balance report. The INSERT and UPDATE texts here write or filter USUARIO
 * with the workstation key, so workstations can share the table, and the delete texts remove only
 * that key's rows. Balances come either from the detailed path or from the summary path over the
 * balances views. The detailed path seeds zero rows, then runs SentenciaSumaDebe before
 * SentenciaSumaHaber. Both paths are narrowed by the same business-unit conditions, and the
 * remaining texts call the suite's stored procedures.
 */
#include "ledger/sentencias_mayores.h"

#include <QVariant>

#include "db/db_dll.h"
#include "db/sql_text.h"
#include "ledger/sql_literal.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"

namespace ledger {
namespace {

// Shared by the voucher insert and every unit condition, so the unit is fitted to four characters
// the same way wherever it is written or compared.
QString Unidad4(const QString& unidad)
{
    return platform::gUtilidades->AjustarCodigo(unidad, 4);
}

// A quoted text handed to a procedure inside double quotes, as the suite's procedures take it:
// the double quotes around carry the single-quoted literal, so a double quote inside is doubled.
QString EntreComillasDobles(const QString& value)
{
    QString literal = Q(value);
    literal.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + literal + QLatin1Char('"');
}

}  // namespace

// The caller writes the column before this text and `columna` repeats it for the upper bound:
// after "CODIGO", FiltroRangoCuentas("1100", " ", "CODIGO") gives "CODIGO >= '1100' and CODIGO <=
// '999999999999999'", since an all-blank upper code counts as empty.
QString FiltroRangoCuentas(const QString& cuentaDesde, const QString& cuentaHasta, const QString& columna)
{
    const QString hasta = cuentaHasta.trimmed().isEmpty() ? QStringLiteral("999999999999999") : cuentaHasta;
    return QStringLiteral(" >= ") + Q(cuentaDesde) + QStringLiteral(" and ") + columna +
           QStringLiteral(" <= ") + Q(hasta);
}

// Removes only this workstation's rows; the key is trimmed before it is quoted.
QString SentenciaBorrarMayores(const QString& puesto)
{
    return QStringLiteral("DELETE AUX_MAYORES WHERE USUARIO = ") + Q(puesto.trimmed());
}

QString SentenciaBorrarTmp(const QString& puesto)
{
    return QStringLiteral("DELETE AUX_TMP WHERE USUARIO = ") + Q(puesto.trimmed());
}

// filtroCuenta is appended straight after "CODIGO ", so it must begin with its own comparison, as
// the text from FiltroRangoCuentas does.
QString SentenciaInsertarTmp(const QString& puesto, const QString& filtroCuenta)
{
    return QStringLiteral("INSERT INTO AUX_TMP(USUARIO,Cuenta) SELECT ") + Q(puesto) +
           QStringLiteral(",CODIGO FROM MA_CUENTAS WHERE CODIGO ") +
           db::ReplaceOutsideLiterals(filtroCuenta, u"cuenta", u"codigo");
}

// The arguments are positional, so this order must match the procedure's parameters; each one,
// dates included, is quoted as text.
QString SentenciaAnalitico(const QString& cuentaDesde, const QString& cuentaHasta, const QString& fechaDesde,
                           const QString& fechaHasta, const QString& vendedorDesde,
                           const QString& vendedorHasta)
{
    return QStringLiteral("EXEC KQ_RP_ANALITICOCTACTE ") + Q(cuentaDesde) + QLatin1Char(',') +
           Q(cuentaHasta) + QLatin1Char(',') + Q(fechaDesde) + QLatin1Char(',') + Q(fechaHasta) +
           QLatin1Char(',') + Q(vendedorDesde) + QLatin1Char(',') + Q(vendedorHasta);
}

// Fourteen columns, matched by position with the values of SentenciaInsertarComprobante; a column
// added here needs its value at the same place there.
QString CabezaInsertarComprobante()
{
    return QStringLiteral("INSERT INTO AUX_MAYORES (") +
           QStringLiteral(
               " Cuenta,Fecha,TC,Sucursal,Numero,Letra,[IMPORTE-DEBE],[IMPORTE-HABER],[SALDO_PARCIAL],") +
           QStringLiteral(" IdVendedor,Vencimiento,Detalle,Usuario,unegocio) values (");
}

QString SentenciaInsertarComprobante(const FilaComprobante& fila, const QString& puesto)
{
    const QString arroba = QStringLiteral("@");
    // The unit is fitted to its four characters before it is quoted: fitting the quoted text
    // would cut its closing quote.
    const QString unidad = (!fila.unegocio.isValid() || fila.unegocio.isNull())
                               ? QStringLiteral("NULL")
                               : Q(Unidad4(vb::CStr(fila.unegocio)));
    // The amounts are texts and go through SQLValue with "@"; the other fields go through Q, and
    // only the unit is built by hand above.
    const QStringList valores = {Q(fila.cuenta),
                                 Q(fila.fecha),
                                 Q(fila.tc),
                                 Q(fila.sucursal),
                                 Q(fila.numero),
                                 Q(fila.letra),
                                 db::DB_Dll::SQLValue(fila.debe, arroba),
                                 db::DB_Dll::SQLValue(fila.haber, arroba),
                                 db::DB_Dll::SQLValue(fila.saldoParcial, arroba),
                                 Q(fila.idVendedor),
                                 Q(fila.vencimiento),
                                 Q(fila.detalle),
                                 Q(puesto),
                                 unidad};
    return CabezaInsertarComprobante() + valores.join(QLatin1Char(',')) + QLatin1Char(')');
}

// For subqueries over entries or cheques the column stays unqualified; an empty or all-blank unit
// adds no condition at all.
QString CondicionUnidad(const QString& unidadNegocio)
{
    if (unidadNegocio.trimmed().isEmpty()) return QString();
    return QStringLiteral(" AND UNEGOCIO=") + Q(Unidad4(unidadNegocio));
}

// Qualified form for the outer WHERE of the AUX_MAYORES updates.
QString CondicionUnidadFila(const QString& unidadNegocio)
{
    if (unidadNegocio.trimmed().isEmpty()) return QString();
    return QStringLiteral(" AND AUX_MAYORES.UNEGOCIO=") + Q(Unidad4(unidadNegocio));
}

// TOP 1 is enough to tell whether any entry lies after the date; the date literal is appended
// unquoted.
QString SentenciaSondeoCorte(const QString& fechaLiteral, const QString& unidadNegocio)
{
    return QStringLiteral("SELECT TOP 1 * FROM MV_ASIENTOS with(nolock) WHERE FECHA > ") + fechaLiteral +
           CondicionUnidad(unidadNegocio);
}

// Seeds each posting account (TITULO = 0) at zero for the detailed path, so accounts without
// movements still appear; the sum updates then replace the zero.
QString SentenciaFilasCero(const QString& puesto, const QString& filtroMaestro)
{
    return QStringLiteral("INSERT INTO AUX_MAYORES (CUENTA,SALDO_ACTUAL,USUARIO) SELECT CODIGO,0,") +
           Q(puesto) + QStringLiteral(" FROM MA_CUENTAS WHERE (TITULO = 0) AND CODIGO ") + filtroMaestro;
}

QString SentenciaSumaDebe(const QString& puesto, const QString& fechaLiteral, const QString& unidadNegocio,
                          bool coincideVendedor)
{
    const QString w = coincideVendedor
                          ? QStringLiteral(
                                "WHERE (MV_ASIENTOS.EsResumen = 0) AND (MV_ASIENTOS.[DEBE-HABER]= 'D') AND "
                                "(MV_ASIENTOS.FECHA <= ")
                          : QStringLiteral(
                                "WHERE (MV_ASIENTOS.EsResumen = 0) AND (MV_ASIENTOS.[DEBE-HABER]= 'D')AND "
                                "(MV_ASIENTOS.FECHA <= ");
    // With coincideVendedor the entry's seller must equal the row's, so a row totals one account
    // and seller; otherwise all sellers of the account are summed. The two WHERE heads above
    // differ by one blank only.
    const QString j =
        coincideVendedor
            ? QStringLiteral(
                  ") AND MV_ASIENTOS.CUENTA = AUX_MAYORES.CUENTA AND MV_ASIENTOS.IDVENDEDOR = "
                  "AUX_MAYORES.IDVENDEDOR  AND AUX_MAYORES.USUARIO =")
            : QStringLiteral(") AND MV_ASIENTOS.CUENTA = AUX_MAYORES.CUENTA AND AUX_MAYORES.USUARIO =");
    // It overwrites SALDO_ACTUAL, so it must run before SentenciaSumaHaber, which subtracts:
    // debits of 500 and 300 with a credit of 200 give 800 here and 600 after; ISNULL turns an
    // account without debits into 0.
    return QStringLiteral("UPDATE AUX_MAYORES SET SALDO_ACTUAL = ") +
           QStringLiteral("ISNULL((SELECT SUM(IMPORTE) FROM MV_ASIENTOS with(nolock)  ") + w + fechaLiteral +
           j + Q(puesto) + QLatin1Char(' ') + CondicionUnidad(unidadNegocio) +
           QStringLiteral("),0) Where AUX_MAYORES.USUARIO =") + Q(puesto) + QLatin1Char(' ') +
           CondicionUnidadFila(unidadNegocio);
}

QString SentenciaSumaHaber(const QString& puesto, const QString& fechaLiteral, const QString& unidadNegocio,
                           bool coincideVendedor)
{
    const QString w = QStringLiteral(
        "WHERE (MV_ASIENTOS.EsResumen = 0) AND (MV_ASIENTOS.[DEBE-HABER]= 'H')AND (MV_ASIENTOS.FECHA <= ");
    const QString j =
        coincideVendedor
            ? QStringLiteral(
                  ") AND MV_ASIENTOS.CUENTA = AUX_MAYORES.CUENTA AND MV_ASIENTOS.IDVENDEDOR = "
                  "AUX_MAYORES.IDVENDEDOR AND AUX_MAYORES.USUARIO =")
            : QStringLiteral(") AND MV_ASIENTOS.CUENTA = AUX_MAYORES.CUENTA AND AUX_MAYORES.USUARIO =");
    // Subtracts the credit lines ('H') up to the same date from what the debit step left.
    return QStringLiteral("UPDATE AUX_MAYORES SET SALDO_ACTUAL = ") +
           QStringLiteral("SALDO_ACTUAL - isnull((SELECT SUM(IMPORTE) FROM MV_ASIENTOS with(nolock)  ") + w +
           fechaLiteral + j + Q(puesto) + QLatin1Char(' ') + CondicionUnidad(unidadNegocio) +
           QStringLiteral("),0) Where AUX_MAYORES.USUARIO =") + Q(puesto) + QLatin1Char(' ') +
           CondicionUnidadFila(unidadNegocio);
}

QString SentenciaResumenInsertar(const QString& puesto, const QString& filtroCuenta)
{
    return QStringLiteral("INSERT INTO AUX_MAYORES (CUENTA,SALDO_ACTUAL,USUARIO) ") +
           QStringLiteral("SELECT CUENTA,SALDO,") + Q(puesto) +
           QStringLiteral(" FROM VE_SALDOSCTA  WHERE CUENTA ") + filtroCuenta;
}

// With no unit the balance comes from VE_SALDOSCTA for all the workstation's rows; with a unit it
// comes from VE_SALDOSCTA_UNEG, and only that unit's rows are updated. The subquery has no ISNULL,
// so an account missing from the view gets NULL.
QString SentenciaResumenActualizar(const QString& puesto, const QString& unidadNegocio)
{
    if (unidadNegocio.trimmed().isEmpty())
        return QStringLiteral("UPDATE AUX_MAYORES SET SALDO_ACTUAL = ") +
               QStringLiteral(
                   "(SELECT SALDO FROM VE_SALDOSCTA WHERE VE_SALDOSCTA.CUENTA = AUX_MAYORES.CUENTA AND "
                   "AUX_MAYORES.USUARIO =") +
               Q(puesto) + QLatin1Char(' ') + QStringLiteral(") WHERE AUX_MAYORES.USUARIO =") + Q(puesto) +
               QLatin1Char(' ');
    return QStringLiteral("UPDATE AUX_MAYORES SET SALDO_ACTUAL = ") +
           QStringLiteral(
               "(SELECT SALDO FROM VE_SALDOSCTA_UNEG WHERE VE_SALDOSCTA_UNEG.CUENTA = AUX_MAYORES.CUENTA "
               "AND AUX_MAYORES.USUARIO =") +
           Q(puesto) + QLatin1Char(' ') + QStringLiteral(" AND VE_SALDOSCTA_UNEG.UNEGOCIO=") +
           Q(Unidad4(unidadNegocio)) + QStringLiteral(") WHERE AUX_MAYORES.USUARIO =") + Q(puesto) +
           QLatin1Char(' ') + CondicionUnidadFila(unidadNegocio);
}

// Rows at or below marca keep no owner, so a marca read before the writing step limits the claim
// to rows written since.
QString SentenciaFilasSinDueno(const QString& puesto, qint64 marca)
{
    return QStringLiteral("UPDATE AUX_MAYORES SET USUARIO = ") + Q(puesto.trimmed()) +
           QStringLiteral(" WHERE USUARIO IS NULL AND ID > ") + QString::number(marca);
}

// SALDO_ANTERIOR receives the cheques of the row's account due after hoyLiteral, from the
// delivered view for purchases and the received view for sales, and 0 when there are none; the two
// closings differ only in blanks.
QString SentenciaCheques(const QString& puesto, const QString& hoyLiteral, const QString& unidadNegocio,
                         bool compras)
{
    const QString vista =
        compras ? QStringLiteral("V_ChequesEntregados") : QStringLiteral("V_ChequesRecibidos");
    const QString cierre = compras ? QStringLiteral(") WHERE AUX_MAYORES.USUARIO = ")
                                   : QStringLiteral("  ) WHERE AUX_MAYORES.USUARIO = ");
    return QStringLiteral(
               "UPDATE AUX_MAYORES SET SALDO_ANTERIOR = (SELECT isnull(sum(Importe),0) as Saldo From ") +
           vista + QStringLiteral(" where CuentaOrigen = AUX_MAYORES.CUENTA AND AUX_MAYORES.USUARIO = ") +
           Q(puesto) + QStringLiteral(" and Vencimiento > ") + hoyLiteral + CondicionUnidad(unidadNegocio) +
           cierre + Q(puesto) + QLatin1Char(' ') + CondicionUnidadFila(unidadNegocio);
}

// There is no EXEC keyword; the dates and the key go in double quotes, and the last argument is a
// bare 1 for purchases or 0 for sales.
QString SentenciaRemitos(const QString& fechaDesde, const QString& fechaHasta, const QString& puesto,
                         bool compras)
{
    return QStringLiteral("KQInsertaRemitosSF ") + EntreComillasDobles(fechaDesde) + QLatin1Char(',') +
           EntreComillasDobles(fechaHasta) + QLatin1Char(',') + EntreComillasDobles(puesto) +
           QLatin1Char(',') + (compras ? QLatin1Char('1') : QLatin1Char('0'));
}

QString SentenciaDetalleArticulos(const QString& puesto, bool compras)
{
    return QStringLiteral("KQInsertaDetalleArticulos ") + Q(puesto) + QLatin1Char(',') +
           (compras ? QLatin1Char('1') : QLatin1Char('0'));
}

QString SentenciaDetalleCobranzas(const QString& puesto)
{
    return QStringLiteral("KQInsertaDetalleCobranzas ") + Q(puesto);
}

}  // namespace ledger
