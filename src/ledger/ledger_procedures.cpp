/*
 * Implements, for the embedded SQLite engine, the four stored procedures the ledger builder calls
 * by name. Each one takes its arguments as a list of strings and answers a ProcedureResult that
 * holds either an error text, result columns and rows, or a count of affected rows. The analytic
 * procedure only reads vouchers. The delivery-note procedure inserts into AUX_MAYORES for the
 * accounts that AUX_TMP lists for the workstation. The two detail procedures read the
 * workstation's voucher rows back and add one detail row per item or application through a shared
 * insert. Date bounds are bound as ISO text, and the upper bound is exclusive and one day past the
 * end.
 */
#include "ledger/ledger_procedures.h"

#include <mutex>

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "platform/runtime/currency.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/sqlite/sqlite_extensions.h"

namespace ledger {
namespace {

using sqlite_ext::ProcedureResult;

// Turns a failed exec into a failed result that carries the driver's last error text, so the
// caller sees the engine's own message.
ProcedureResult Falla(const QSqlQuery& q)
{
    ProcedureResult r;
    r.ok = false;
    r.error = q.lastError().text();
    return r;
}

// Answers before any statement runs when a procedure gets fewer arguments than it reads, using the
// message wording of a server procedure call.
ProcedureResult FaltanArgumentos(const char* procedure, int count)
{
    ProcedureResult r;
    r.ok = false;
    r.error = QStringLiteral("Procedure or function '%1' expects %2 parameters.")
                  .arg(QLatin1String(procedure))
                  .arg(count);
    return r;
}

// A date argument as the stored ISO text; an empty or unreadable text is no bound (Null).
QVariant FechaIso(const QString& texto, int diasMas = 0)
{
    // A Null of string type, rather than an invalid QVariant, binds as SQL NULL, so the "? IS NULL
    // OR ..." clauses drop that bound.
    if (texto.trimmed().isEmpty()) return QVariant(QMetaType(QMetaType::QString));
    // A text that does not parse as a date is treated like an empty one: no bound at all rather
    // than an error.
    const auto fecha = vb::ParseDate(texto.trimmed());
    if (!fecha) return QVariant(QMetaType(QMetaType::QString));
    // The midnight time makes the text compare correctly with stored date-time text. With diasMas
    // 1, an end date on the 31st becomes the 1st of the next month at 00:00:00, and the statements
    // compare with <, so every time on the 31st is included.
    return QVariant(fecha->date().addDays(diasMas).toString(QStringLiteral("yyyy-MM-dd")) +
                    QStringLiteral(" 00:00:00"));
}

// Result columns get a date value when the stored text parses, the stored value unchanged when it
// does not, and an invalid QVariant for Null.
QVariant FechaDe(const QVariant& almacenada)
{
    if (!almacenada.isValid() || almacenada.isNull()) return QVariant();
    const auto fecha = vb::ParseDate(almacenada.toString());
    return fecha ? QVariant(*fecha) : almacenada;
}

// Amounts pass through the Currency type so that the sums and differences returned keep only what
// that type can hold.
double Redondo(double valor)
{
    return vb::Currency::fromDouble(valor).toDouble();
}

// Only the text "1", after trimming, selects the purchases side; any other value, empty included,
// is sales.
bool EsCompras(const QString& argumento)
{
    return argumento.trimmed() == QLatin1String("1");
}

// Amounts inside detail texts, with thousands grouping and two decimals.
QString Importe(double valor)
{
    return vb::Format(valor, QStringLiteral("#,##0.00"));
}

// KQ_RP_ANALITICOCTACTE
ProcedureResult Analitico(QSqlDatabase& db, const QStringList& a)
{
    // Arguments in order: lower account, upper account, start date, end date, lower seller, upper
    // seller.
    if (a.size() < 6) return FaltanArgumentos("KQ_RP_ANALITICOCTACTE", 6);
    QSqlQuery q(db);
    // Rows are read once, in order, so a forward-only cursor is enough.
    q.setForwardOnly(true);
    // IDCOMPROBANTE is split as 4 characters of branch, 8 of number and 1 of letter. The applied
    // amount depends on the side: a credit (H) sums the applications it made, and a debit sums
    // those made against it as origin. A missing seller compares as an empty text.
    q.prepare(QStringLiteral(
        "SELECT m.CUENTA, m.FECHA, m.TC, substr(m.IDCOMPROBANTE, 1, 4), substr(m.IDCOMPROBANTE, 5, 8), "
        "substr(m.IDCOMPROBANTE, 13, 1), m.IMPORTE, upper(t.DEBEHABER), "
        "CASE WHEN upper(t.DEBEHABER) = 'H' "
        "THEN (SELECT ifnull(SUM(p.IMPORTE), 0) FROM MV_APLICACION p "
        "      WHERE p.TC = m.TC AND p.IDCOMPROBANTE = m.IDCOMPROBANTE) "
        "ELSE (SELECT ifnull(SUM(p.IMPORTE), 0) FROM MV_APLICACION p "
        "      WHERE p.TCO_ORIGEN = m.TC AND p.IDCOMPROBANTE_ORIGEN = m.IDCOMPROBANTE) END, "
        "m.IDVENDEDOR, m.VENCIMIENTO, t.DESCRIPCION, m.UNEGOCIO "
        "FROM MV_CPTE m INNER JOIN TA_CPTE t ON t.CODIGO = m.TC "
        "WHERE m.CUENTA >= ? AND m.CUENTA <= ? AND m.Anulada = 0 AND t.DEBEHABER IN ('D', 'H') "
        "AND (? IS NULL OR m.FECHA >= ?) AND (? IS NULL OR m.FECHA < ?) "
        "AND ifnull(m.IDVENDEDOR, '') COLLATE SQLSERVER >= ? AND ifnull(m.IDVENDEDOR, '') COLLATE SQLSERVER "
        "<= ? "
        "ORDER BY m.CUENTA, m.FECHA, m.ID"));
    // A blank upper account is the same top the builder's account filter uses.
    const QString cuentaHasta = a.at(1).trimmed().isEmpty() ? QStringLiteral("999999999999999") : a.at(1);
    // Each date is bound twice, once for its IS NULL test and once for its comparison, which is
    // why the bind values below come in pairs.
    const QVariant desde = FechaIso(a.at(2));
    const QVariant hasta = FechaIso(a.at(3), 1);  // the whole last day
    q.addBindValue(a.at(0));
    q.addBindValue(cuentaHasta);
    q.addBindValue(desde);
    q.addBindValue(desde);
    q.addBindValue(hasta);
    q.addBindValue(hasta);
    // The seller bounds are bound as passed. An empty lower bound admits every seller, but an
    // empty upper bound admits only rows whose seller is empty or missing.
    q.addBindValue(a.at(4));
    q.addBindValue(a.at(5));
    if (!q.exec()) return Falla(q);

    ProcedureResult r;
    // The 13 column names must stay in the same order as the values pushed for each row below.
    r.columns = {QStringLiteral("Cuenta"),     QStringLiteral("fecha"),       QStringLiteral("TC"),
                 QStringLiteral("Sucursal"),   QStringLiteral("Numero"),      QStringLiteral("Letra"),
                 QStringLiteral("Importe"),    QStringLiteral("Saldo"),       QStringLiteral("debe-haber"),
                 QStringLiteral("IdVendedor"), QStringLiteral("vencimiento"), QStringLiteral("Detalle"),
                 QStringLiteral("unegocio")};
    while (q.next()) {
        const QString lado = q.value(7).toString();
        const double importe = q.value(6).toDouble();
        // The open part of a voucher. For example, an invoice of 100 with 30 applied gives Importe
        // 100 and Saldo 70, and a fully applied credit note of 50 gives -50 and 0.
        const double abierto = importe - q.value(8).toDouble();
        // Credits are written with their sign, so that a statement sums to the balance.
        const double signo = lado == QLatin1String("H") ? -1.0 : 1.0;
        const QString sucursal = q.value(3).toString();
        const QString numero = q.value(4).toString();
        const QString letra = q.value(5).toString();
        // For example, a voucher description followed by " 0001-00001234 A", trimmed so that a
        // blank letter leaves no trailing space.
        const QString detalle = QString(q.value(11).toString() + QLatin1Char(' ') + sucursal +
                                        QLatin1Char('-') + numero + QLatin1Char(' ') + letra)
                                    .trimmed();
        // Both Importe and Saldo are signed by side and rounded the same way, so a credit's open
        // balance is negative as well.
        r.rows.push_back({q.value(0), FechaDe(q.value(1)), q.value(2), sucursal, numero, letra,
                          Redondo(signo * importe), Redondo(signo * abierto), lado, q.value(9),
                          FechaDe(q.value(10)), detalle, q.value(12)});
    }
    return r;
}

// KQInsertaRemitosSF
ProcedureResult Remitos(QSqlDatabase& db, const QStringList& a)
{
    // Arguments in order: start date, end date, workstation key, and the purchases flag.
    if (a.size() < 4) return FaltanArgumentos("KQInsertaRemitosSF", 4);
    const bool compras = EsCompras(a.at(3));
    // The view of pending delivery notes depends on the side. The view's name is placed into the
    // statement text because a table name cannot be bound.
    const QString vista =
        compras ? QStringLiteral("C_RemitosPendientes") : QStringLiteral("V_REMITOSPENDIENTES2");
    const QString puesto = a.at(2);
    QSqlQuery q(db);
    // On the purchases side the note goes to the credit column with a negative partial balance,
    // and on the sales side to the debit column with a positive one. SALDO_ACTUAL is copied from
    // the account's lowest-ID row for this workstation, or 0 when it has none. Vencimiento takes
    // the note's date.
    q.prepare(
        QStringLiteral(
            "INSERT INTO AUX_MAYORES (USUARIO, Cuenta, Fecha, TC, Sucursal, Numero, Letra, idcomprobante, "
            "[IMPORTE-DEBE], [IMPORTE-HABER], SALDO_PARCIAL, SALDO_ACTUAL, IdVendedor, Vencimiento, Detalle, "
            "UNEGOCIO) "
            "SELECT ?, r.Cuenta, r.Fecha, r.TC, substr(r.IdComprobante, 1, 4), substr(r.IdComprobante, 5, "
            "8), "
            "substr(r.IdComprobante, 13, 1), r.IdComprobante, "
            "CASE WHEN ? = 1 THEN 0 ELSE r.Importe END, CASE WHEN ? = 1 THEN r.Importe ELSE 0 END, "
            "CASE WHEN ? = 1 THEN -r.Importe ELSE r.Importe END, "
            "ifnull((SELECT x.SALDO_ACTUAL FROM AUX_MAYORES x WHERE x.USUARIO = ? AND x.Cuenta = r.Cuenta "
            "        ORDER BY x.ID LIMIT 1), 0), "
            "r.IdVendedor, r.Fecha, 'REMITO PENDIENTE DE FACTURAR', r.UNEGOCIO "
            "FROM %1 r "
            "WHERE r.Cuenta IN (SELECT t.Cuenta FROM AUX_TMP t WHERE t.USUARIO = ?) "
            "AND (? IS NULL OR r.Fecha >= ?) AND (? IS NULL OR r.Fecha < ?) "
            "ORDER BY r.Cuenta, r.Fecha")
            .arg(vista));
    const QVariant desde = FechaIso(a.at(0));
    const QVariant hasta = FechaIso(a.at(1), 1);
    const int c = compras ? 1 : 0;
    // The order of these values is the order of the placeholders: the owner, the side flag three
    // times, the workstation for the balance subquery, the workstation for AUX_TMP, then the two
    // date pairs.
    for (const QVariant& v : {QVariant(puesto), QVariant(c), QVariant(c), QVariant(c), QVariant(puesto),
                              QVariant(puesto), desde, desde, hasta, hasta})
        q.addBindValue(v);
    if (!q.exec()) return Falla(q);
    ProcedureResult r;
    // The insert's count, as the driver reports it.
    r.recordsAffected = q.numRowsAffected();
    return r;
}

// The detail rows below a voucher row carry its account, voucher and balances, so that the
// letter groups and filters them with it.
constexpr const char* kInsertarDetalle =
    "INSERT INTO AUX_MAYORES (USUARIO, Cuenta, Fecha, TC, Sucursal, Numero, Letra, idcomprobante, "
    "SALDO_ACTUAL, "
    "SALDO_ANTERIOR, IdVendedor, UNEGOCIO, Detalle, Adicional6, AP_SUCURSAL, AP_LETRA) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// The first ten columns of fila must be, in order, Cuenta, Fecha, TC, Sucursal, Numero, Letra,
// SALDO_ACTUAL, SALDO_ANTERIOR, IdVendedor and UNEGOCIO; both detail queries select them first.
// idcomprobante is rebuilt as branch, number and letter joined together. tipo fills Adicional6,
// which marks the row as a detail row.
bool InsertarDetalle(QSqlQuery& insertar, const QString& puesto, const QSqlQuery& fila,
                     const QString& detalle, const QString& tipo, const QVariant& apSucursal,
                     const QVariant& apLetra)
{
    const QString sucursal = fila.value(3).toString();
    const QString numero = fila.value(4).toString();
    const QString letra = fila.value(5).toString();
    const QVariantList valores = {puesto,
                                  fila.value(0),
                                  fila.value(1),
                                  fila.value(2),
                                  sucursal,
                                  numero,
                                  letra,
                                  QString(sucursal + numero + letra),
                                  fila.value(6),
                                  fila.value(7),
                                  fila.value(8),
                                  fila.value(9),
                                  detalle.left(255),
                                  tipo,
                                  apSucursal,
                                  apLetra};
    // The 16 values are bound by position on every call, so one prepared insert serves all rows of
    // the loop.
    for (int i = 0; i < valores.size(); ++i) insertar.bindValue(i, valores.at(i));
    return insertar.exec();
}

// Runs a query of the workstation's voucher rows (bound to the workstation) and writes one
// detail row per result; the rows written carry Adicional6, so the query never reads them back
// as voucher rows.
template <typename Detalle>
ProcedureResult InsertarDetalles(QSqlDatabase& db, const QString& puesto, const QString& consulta,
                                 Detalle insertarDetalle)
{
    // The query is read while the inserts run on the same connection, so the Adicional6 IS NULL
    // filter is what keeps the new rows out of the loop.
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(consulta);
    q.addBindValue(puesto);
    if (!q.exec()) return Falla(q);
    QSqlQuery insertar(db);
    insertar.prepare(QLatin1String(kInsertarDetalle));
    ProcedureResult r;
    while (q.next()) {
        // The first failed insert ends the procedure with its error, and the detail rows written
        // before it stay in the table.
        if (!insertarDetalle(insertar, q)) return Falla(insertar);
        ++r.recordsAffected;
    }
    return r;
}

// KQInsertaDetalleArticulos
ProcedureResult DetalleArticulos(QSqlDatabase& db, const QStringList& a)
{
    if (a.size() < 1) return FaltanArgumentos("KQInsertaDetalleArticulos", 2);
    // Only the workstation key is read from the arguments.
    const QString puesto = a.at(0);
    return InsertarDetalles(
        db, puesto,
        QStringLiteral(
            "SELECT x.Cuenta, x.Fecha, x.TC, x.Sucursal, x.Numero, x.Letra, x.SALDO_ACTUAL, "
            "x.SALDO_ANTERIOR, x.IdVendedor, x.UNEGOCIO, i.IDARTICULO, i.DESCRIPCION, i.CANTIDAD, i.TOTAL "
            "FROM AUX_MAYORES x INNER JOIN V_MV_CPTEINSUMOS i "
            "ON i.TC = x.TC AND i.IDCOMPROBANTE = x.Sucursal || x.Numero || x.Letra "
            "WHERE x.USUARIO = ? AND x.Adicional6 IS NULL ORDER BY x.ID, i.ID"),
        [&](QSqlQuery& insertar, const QSqlQuery& q) {
            // Gives, for example, "   3 x CODE DESCRIPTION $ 1,234.50": indented below the
            // voucher, with quantity, item code, description and line total.
            const QString detalle = QStringLiteral("   ") + vb::CStr(q.value(12)) + QStringLiteral(" x ") +
                                    q.value(10).toString().trimmed() + QLatin1Char(' ') +
                                    q.value(11).toString().trimmed() + QStringLiteral(" $ ") +
                                    Importe(q.value(13).toDouble());
            // Item details carry no applied branch or letter.
            return InsertarDetalle(insertar, puesto, q, detalle, QStringLiteral("DETALLE ARTICULO"),
                                   QVariant(), QVariant());
        });
}

// KQInsertaDetalleCobranzas
ProcedureResult DetalleCobranzas(QSqlDatabase& db, const QStringList& a)
{
    if (a.size() < 1) return FaltanArgumentos("KQInsertaDetalleCobranzas", 1);
    const QString puesto = a.at(0);
    return InsertarDetalles(
        db, puesto,
        QStringLiteral("SELECT x.Cuenta, x.Fecha, x.TC, x.Sucursal, x.Numero, x.Letra, x.SALDO_ACTUAL, "
                       "x.SALDO_ANTERIOR, x.IdVendedor, x.UNEGOCIO, p.TCO_ORIGEN, p.SUCURSAL_ORIGEN, "
                       "p.NUMERO_ORIGEN, p.LETRA_ORIGEN, p.IMPORTE "
                       "FROM AUX_MAYORES x INNER JOIN MV_APLICACION p "
                       "ON p.TC = x.TC AND p.IDCOMPROBANTE = x.Sucursal || x.Numero || x.Letra "
                       "WHERE x.USUARIO = ? AND x.Adicional6 IS NULL ORDER BY x.ID, p.ID"),
        [&](QSqlQuery& insertar, const QSqlQuery& q) {
            // Gives, for example, "   Imputado a FC 0001-00001234 A $ 500.00", naming the origin
            // voucher that the collection paid and the amount it applied.
            const QString detalle = QStringLiteral("   Imputado a ") + q.value(10).toString().trimmed() +
                                    QLatin1Char(' ') + q.value(11).toString() + QLatin1Char('-') +
                                    q.value(12).toString() + QLatin1Char(' ') + q.value(13).toString() +
                                    QStringLiteral(" $ ") + Importe(q.value(14).toDouble());
            // The origin voucher's branch and letter go to AP_SUCURSAL and AP_LETRA as well as
            // into the text.
            return InsertarDetalle(insertar, puesto, q, detalle, QStringLiteral("DETALLE COBRANZA"),
                                   q.value(11), q.value(13));
        });
}

}  // namespace

sqlite_ext::Procedure ProcedimientoAnalitico()
{
    // The same function that registration uses, so that registering it again restores the original
    // behavior.
    return Analitico;
}

void RegistrarProcedimientosMayores()
{
    // call_once makes the four registrations happen a single time, even when several threads call
    // this at once.
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite_ext::RegisterProcedure(QStringLiteral("KQ_RP_ANALITICOCTACTE"), Analitico);
        sqlite_ext::RegisterProcedure(QStringLiteral("KQInsertaRemitosSF"), Remitos);
        sqlite_ext::RegisterProcedure(QStringLiteral("KQInsertaDetalleArticulos"), DetalleArticulos);
        sqlite_ext::RegisterProcedure(QStringLiteral("KQInsertaDetalleCobranzas"), DetalleCobranzas);
    });
}

}  // namespace ledger
