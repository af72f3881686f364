// What the voucher report window reads in the demo: voucher states (one without a
// description), sale reasons, article categories, branch offices of two customers, the
// several-currencies setting, and twenty vouchers of each of its kinds (work orders, order
// notes, quotes and delivery notes) with their dates, states, technicians, reasons and units,
// an item line each, and the work orders' task lines and state history. The numbers of each
// kind leave gaps for the numbering control. The vouchers carry no ledger entry, are not
// pending delivery notes and take no debit or credit side, so every balance of the demo stays
// as it was.

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "demo_internal.h"
#include "demo_writer.h"

namespace demo {

namespace {

// One customer account as read from MA_CUENTASADIC; vendedor carries IdVendedor as text and is
// copied unchanged into each voucher's IDVENDEDOR.
struct Cliente {
    QString codigo, nombre, localidad, vendedor;
};

// Reads every account of type 'C' ordered by code. The fixed order matters because vouchers pick
// customers by index, so the same database always gives the same customer for each voucher. A
// failed query yields no rows and so an empty vector.
std::vector<Cliente> Clientes(QSqlDatabase& db)
{
    std::vector<Cliente> clientes;
    QSqlQuery q(db);
    q.exec(
        QStringLiteral("SELECT CODIGO, RAZON_SOCIAL, LOCALIDAD, IdVendedor FROM MA_CUENTASADIC WHERE TIPO = "
                       "'C' ORDER BY CODIGO"));
    while (q.next())
        clientes.push_back(
            {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
    return clientes;
}

// Writes the catalogs the report joins against. State 4 is written with a null description, so the
// report also meets a state that has no text.
void Catalogos(QSqlDatabase& db, RowSink& sink)
{
    RowWriter estados(db, QStringLiteral("TA_STATUS"),
                      {QStringLiteral("CODIGOESTADO"), QStringLiteral("Descripcion")});
    sink.Put(estados, {Code4(1), QStringLiteral("PENDIENTE")});
    sink.Put(estados, {Code4(2), QStringLiteral("EN PROCESO")});
    sink.Put(estados, {Code4(3), QStringLiteral("TERMINADA")});
    sink.Put(estados, {Code4(4), QVariant()});
    RowWriter motivos(db, QStringLiteral("TA_MOTIVOVTA"),
                      {QStringLiteral("IDMOTIVOVTA"), QStringLiteral("DESCRIPCION")});
    sink.Put(motivos, {Code4(1), QStringLiteral("VENTA MOSTRADOR")});
    sink.Put(motivos, {Code4(2), QStringLiteral("SERVICIO TECNICO")});
    sink.Put(motivos, {Code4(3), QStringLiteral("GARANTIA")});
    RowWriter rubros(db, QStringLiteral("TA_RUBROS"),
                     {QStringLiteral("IDRUBRO"), QStringLiteral("DESCRIPCION")});
    sink.Put(rubros, {Code4(1), QStringLiteral("REPUESTOS")});
    sink.Put(rubros, {Code4(2), QStringLiteral("ACCESORIOS")});
    // A single settings row in group DATOS turns the several-currencies option on; PoliticaNegocio
    // is written as 0.
    RowWriter cfg(db, QStringLiteral("TA_CONFIGURACION"),
                  {QStringLiteral("GRUPO"), QStringLiteral("CLAVE"), QStringLiteral("VALOR"),
                   QStringLiteral("PoliticaNegocio")});
    // The suite's spelling of the key.
    sink.Put(cfg, {QStringLiteral("DATOS"), QStringLiteral("USAMULTILESMONEDAS"), QStringLiteral("SI"), 0});
}

void Sucursales(QSqlDatabase& db, RowSink& sink, const std::vector<Cliente>& clientes)
{
    RowWriter suc(db, QStringLiteral("MA_CUENTASSUC"),
                  {QStringLiteral("CODIGO"), QStringLiteral("SUCURSAL"), QStringLiteral("RAZON_SOCIAL"),
                   QStringLiteral("CONTACTO"), QStringLiteral("LOCALIDAD"), QStringLiteral("DADA_DE_BAJA")});
    // Only the first two customers get branches, or fewer if there are fewer customers. Each gets
    // branches 1 to 3 with the same name and town, and branch 3 is the only one written with
    // DADA_DE_BAJA = 1.
    for (size_t i = 0; i < std::min<size_t>(2, clientes.size()); ++i) {
        const Cliente& c = clientes[i];
        sink.Put(suc, {c.codigo, QStringLiteral("1"), c.nombre, QStringLiteral("Deposito"), c.localidad, 0});
        sink.Put(suc, {c.codigo, QStringLiteral("2"), c.nombre, QStringLiteral("Obra"), c.localidad, 0});
        sink.Put(suc, {c.codigo, QStringLiteral("3"), c.nombre, QStringLiteral("Cerrada"), c.localidad, 1});
    }
}

// An item line of every voucher; a task line and the state history of every work order.
class Detalle {
public:
    // Reads the article catalog once, ordered by id, so that voucher k always gets the same
    // article. With an empty catalog no item lines are written.
    Detalle(QSqlDatabase& db, RowSink& sink)
        : sink_(sink),
          items_(db, QStringLiteral("MV_CPTEINSUMOS"),
                 {QStringLiteral("TC"), QStringLiteral("IDCOMPROBANTE"), QStringLiteral("IDARTICULO"),
                  QStringLiteral("DESCRIPCION"), QStringLiteral("IdUnidad"), QStringLiteral("CANTIDAD"),
                  QStringLiteral("IMPORTE"), QStringLiteral("IMPORTE_S_IVA"), QStringLiteral("AlicIVA"),
                  QStringLiteral("TOTAL")}),
          tareas_(db, QStringLiteral("MV_CPTETAREAS"),
                  {QStringLiteral("TC"), QStringLiteral("IDCOMPROBANTE"), QStringLiteral("IDTAREA"),
                   QStringLiteral("Descripcion"), QStringLiteral("Horas"), QStringLiteral("ValorHora"),
                   QStringLiteral("Total"), QStringLiteral("FechaEstFin"), QStringLiteral("FechaRealFin"),
                   QStringLiteral("IdTecnico")}),
          estados_(db, QStringLiteral("MV_CPTE_ESTADOS"),
                   {QStringLiteral("TC"), QStringLiteral("IDCOMPROBANTE"), QStringLiteral("FECHA"),
                    QStringLiteral("IDESTADO")})
    {
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT IDARTICULO, DESCRIPCION FROM MA_ARTICULOS ORDER BY IDARTICULO"));
        while (q.next()) articulos_.push_back({q.value(0).toString(), q.value(1).toString()});
    }

    // Writes the detail rows of voucher k. The item is article k mod the article count. Quantity
    // is 1 to 4 and price is 250 to 450. The amount without IVA uses integer division by 121, so k
    // = 3 gives quantity 4, price 400, 330 without IVA and a total of 1600. Every kind gets the
    // item line; only OT goes on to tasks and states.
    void Put(const QString& tc, const QString& id, int k, const QDate& fecha, bool finalizada)
    {
        if (!articulos_.empty()) {
            const auto& [codigo, nombre] = articulos_[size_t(k) % articulos_.size()];
            const int cantidad = 1 + k % 4;
            const int precio = 250 + 50 * (k % 5);
            sink_.Put(items_, {tc, id, codigo, nombre, QStringLiteral("UN"), cantidad, precio,
                               precio * 100 / 121, 21, cantidad * precio});
        }
        if (tc != QLatin1String("OT")) return;
        // Task ids run T1 to T3 and technicians 1 or 2 by k. The estimated end is ten days after
        // the voucher date. The real end date, four days after, is filled only for finished
        // orders, and it matches the voucher's FechaFinalizacion.
        const QDate fin = fecha.addDays(10);
        sink_.Put(tareas_, {tc, id, QStringLiteral("T%1").arg(1 + k % 3), QStringLiteral("Revision y ajuste"),
                            60 + 15 * (k % 4), 1000, 1000 + 250 * (k % 4), IsoDate(fin),
                            finalizada ? QVariant(IsoDate(fecha.addDays(4))) : QVariant(), Code4(1 + k % 2)});
        // Received, then in process, then (for the finished ones) done.
        sink_.Put(estados_, {tc, id, IsoDate(fecha), Code4(1)});
        // State 2 is written for even k or finished orders. For example, k = 1 gets only state 1,
        // k = 2 gets states 1 and 2, and k = 3 (finished) gets states 1, 2 and 3.
        if (k % 2 == 0 || finalizada) sink_.Put(estados_, {tc, id, IsoDate(fecha.addDays(2)), Code4(2)});
        if (finalizada) sink_.Put(estados_, {tc, id, IsoDate(fecha.addDays(4)), Code4(3)});
    }

private:
    // A reference to the caller's sink, so a Detalle must not outlive the RowSink it was built
    // with.
    RowSink& sink_;
    RowWriter items_, tareas_, estados_;
    std::vector<std::pair<QString, QString>> articulos_;
};

}  // namespace

// Catalogs and branches are written before anything depends on customers. Every row goes through
// one RowSink, and its Done reports the result and any error text.
bool WriteVoucherReport(QSqlDatabase& db, const DemoOptions& options, QString* error)
{
    RowSink sink;
    Catalogos(db, sink);
    const std::vector<Cliente> clientes = Clientes(db);
    Sucursales(db, sink, clientes);
    // With no customers the catalogs are still kept, but no voucher is written, since picking a
    // customer would divide by zero.
    if (clientes.empty()) return sink.Done(error);

    // The values in each fila below must follow this column order one for one.
    RowWriter cpte(db, QStringLiteral("MV_CPTE"),
                   {QStringLiteral("TC"),
                    QStringLiteral("IDCOMPROBANTE"),
                    QStringLiteral("CUENTA"),
                    QStringLiteral("NOMBRE"),
                    QStringLiteral("FECHA"),
                    QStringLiteral("VENCIMIENTO"),
                    QStringLiteral("IMPORTE"),
                    QStringLiteral("MONEDA"),
                    QStringLiteral("UNEGOCIO"),
                    QStringLiteral("IDVENDEDOR"),
                    QStringLiteral("Localidad"),
                    QStringLiteral("SUCURSALCUENTA"),
                    QStringLiteral("Anulada"),
                    QStringLiteral("FechaEstInicio"),
                    QStringLiteral("FechaEstFin"),
                    QStringLiteral("FechaFinalizacion"),
                    QStringLiteral("Finalizada"),
                    QStringLiteral("IdTecnico"),
                    QStringLiteral("IdMotivoCpraVta"),
                    QStringLiteral("Aprobado"),
                    QStringLiteral("EnComodato"),
                    QStringLiteral("Anticipo"),
                    QStringLiteral("UNEGOCIO_DESTINO")});
    // Work orders, order notes and quotes in branch 0001, delivery notes in a branch of their own.
    const struct {
        const char* tc;
        const char* sucursal;
        const char* letra;
    } tipos[] = {{"OT", "0001", "X"}, {"NP", "0001", "X"}, {"PR", "0001", "X"}, {"RM", "0003", "R"}};
    // One Detalle serves all four kinds, so the article list is read once.
    Detalle detalle(db, sink);
    for (const auto& t : tipos) {
        const QString tc = QString::fromLatin1(t.tc);
        int numero = 0;
        for (int k = 0; k < 20; ++k) {
            // The numbers still rise by one elsewhere: k = 3 gives 4, k = 4 gives 7, k = 11 gives
            // 16, and k = 19 ends at 24.
            numero += (k == 4 || k == 11) ? 3 : 1;  // numbers 5, 6, 14 and 15 are missing
            // Steps through customers seven at a time. With five customers, k = 0, 1, 2 pick
            // customers 0, 2 and 4.
            const Cliente& c = clientes[size_t(k * 7) % clientes.size()];
            // Each voucher is five days older than the one before, so k = 19 falls 95 days before
            // the base date.
            const QDate fecha = options.baseDate.addDays(-5 * k);
            // k = 0, 3, …, 18 are finished: seven of the twenty vouchers of each kind.
            const bool finalizada = k % 3 == 0;
            const bool ot = tc == QLatin1String("OT");
            // The id is the branch, an eight-digit zero-padded number and the letter; OT with k =
            // 4 gives "000100000007X".
            const QString id = QLatin1String(t.sucursal) + QString::number(numero).rightJustified(8, u'0') +
                               QLatin1String(t.letra);
            const QVariant nada;
            // Across k, currency 2 is used when k mod 4 is 3, and the customer branch "1" when k
            // mod 5 is 0. k = 6 and 13 are voided. Approval alternates, and loan (comodato) marks
            // only RM with k mod 5 = 0. An advance is set when k mod 4 is 0, and a destination
            // unit when k mod 3 is 1.
            const QVariantList fila = {tc,
                                       id,
                                       c.codigo,
                                       c.nombre,
                                       IsoDate(fecha),
                                       IsoDate(fecha.addDays(30)),
                                       1000 + 125 * k,
                                       Code4(k % 4 == 3 ? 2 : 1),
                                       UnitCode(1 + k % 2),
                                       c.vendedor,
                                       c.localidad,
                                       k % 5 == 0 ? QVariant(QStringLiteral("1")) : nada,
                                       k % 7 == 6 ? 1 : 0,
                                       ot ? QVariant(IsoDate(fecha.addDays(1))) : nada,
                                       ot ? QVariant(IsoDate(fecha.addDays(10))) : nada,
                                       finalizada ? QVariant(IsoDate(fecha.addDays(4))) : nada,
                                       finalizada ? 1 : 0,
                                       ot ? QVariant(Code4(1 + k % 2)) : nada,
                                       Code4(1 + k % 3),
                                       k % 2,
                                       tc == QLatin1String("RM") && k % 5 == 0 ? 1 : 0,
                                       k % 4 == 0 ? 1 : 0,
                                       k % 3 == 1 ? QVariant(UnitCode(2)) : nada};
            sink.Put(cpte, fila);
            // Written after the voucher row and with the same tc and id, so its detail rows point
            // at it.
            detalle.Put(tc, id, k, fecha, finalizada);
        }
    }
    QSqlQuery q(db);
    // Runs only if no row has failed so far. It gives articles with an even rowid category 1 and
    // those with an odd rowid category 2, matching the two categories written in Catalogos.
    if (!sink.Failed() &&
        !q.exec(QStringLiteral("UPDATE MA_ARTICULOS SET IDRUBRO = CASE WHEN rowid % 2 = 0 THEN '   1' "
                               "ELSE '   2' END"))) {
        // The query's error is reported straight away, without going through the sink.
        if (error) *error = q.lastError().text();
        return false;
    }
    return sink.Done(error);
}

}  // namespace demo
