#pragma once
// The statements of the ledger builder, as text. Every value from outside (account codes, dates,
// seller codes, the workstation key, the business unit) reaches the text through the one literal
// builder, DB_Dll::SQLValue, so a quote inside a value stays data; where nothing needs quoting the
// texts are the suite's own, blank for blank, since the suite's database and reports expect them.
// Pure functions: no connection is touched.

#include <QString>
#include <QVariant>

namespace ledger {

// The account condition that follows a column name: " >= 'desde' and <columna> <= 'hasta'";
// a blank `hasta` gives the upper bound "999999999999999".
QString FiltroRangoCuentas(const QString& cuentaDesde, const QString& cuentaHasta, const QString& columna);

QString SentenciaBorrarMayores(const QString& puesto);
QString SentenciaBorrarTmp(const QString& puesto);
// The accounts of the range into AUX_TMP; the filter, written for "Cuenta", is rewritten for
// MA_CUENTAS.CODIGO outside its quoted values only (an account code may hold the word).
QString SentenciaInsertarTmp(const QString& puesto, const QString& filtroCuenta);

// The voucher query of the balance report.
QString SentenciaAnalitico(const QString& cuentaDesde, const QString& cuentaHasta, const QString& fechaDesde,
                           const QString& fechaHasta, const QString& vendedorDesde,
                           const QString& vendedorHasta);

// One voucher row of the balance report. Amounts are texts in the workstation's number format;
// a Null value of the row is an invalid QVariant and becomes NULL.
struct FilaComprobante {
    QVariant cuenta, fecha, tc, sucursal, numero, letra;
    QString debe, haber, saldoParcial;
    QVariant idVendedor, vencimiento, detalle;
    QVariant unegocio;
};
QString CabezaInsertarComprobante();
QString SentenciaInsertarComprobante(const FilaComprobante& fila, const QString& puesto);

// " AND UNEGOCIO='   1'" for a business unit (fitted to four characters), "" for none.
QString CondicionUnidad(const QString& unidadNegocio);
// " AND AUX_MAYORES.UNEGOCIO='   1'" for a business unit, "" for none.
QString CondicionUnidadFila(const QString& unidadNegocio);

// The probe for ledger entries after the end date; `fechaLiteral` is a whole SQL date literal.
QString SentenciaSondeoCorte(const QString& fechaLiteral, const QString& unidadNegocio);
// One zero row per non-title account of the range.
QString SentenciaFilasCero(const QString& puesto, const QString& filtroMaestro);
// The debit and credit sums of the detailed path.
QString SentenciaSumaDebe(const QString& puesto, const QString& fechaLiteral, const QString& unidadNegocio,
                          bool coincideVendedor);
QString SentenciaSumaHaber(const QString& puesto, const QString& fechaLiteral, const QString& unidadNegocio,
                           bool coincideVendedor);
// The summary path: rows and balances from the balances views.
QString SentenciaResumenInsertar(const QString& puesto, const QString& filtroCuenta);
QString SentenciaResumenActualizar(const QString& puesto, const QString& unidadNegocio);
// Rows without an owner written by this call (identity above `marca`) become the workstation's.
QString SentenciaFilasSinDueno(const QString& puesto, qint64 marca);
// Cheques in portfolio that fall due after `hoyLiteral` (a whole SQL date literal).
QString SentenciaCheques(const QString& puesto, const QString& hoyLiteral, const QString& unidadNegocio,
                         bool compras);
// The optional steps' stored procedures.
QString SentenciaRemitos(const QString& fechaDesde, const QString& fechaHasta, const QString& puesto,
                         bool compras);
QString SentenciaDetalleArticulos(const QString& puesto, bool compras);
QString SentenciaDetalleCobranzas(const QString& puesto);

}  // namespace ledger
