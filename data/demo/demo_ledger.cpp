// The item lines of the demo's invoices, debit notes and delivery notes, which the ledger's
// article detail lists under each voucher of a balance letter. Drawn from a generator of their
// own, so the rest of the demo comes out as it did without them.

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "demo_internal.h"
#include "demo_writer.h"

namespace demo {

namespace {

struct Articulo {
    const char* codigo;
    const char* descripcion;
    const char* unidad;
};

const Articulo kArticulos[] = {
    {"YERBA1KG", "YERBA MATE 1 KG", "UN"},        {"AZUCAR1KG", "AZUCAR 1 KG", "UN"},
    {"ACEITE900", "ACEITE GIRASOL 900 ML", "UN"}, {"HARINA1KG", "HARINA 000 1 KG", "UN"},
    {"FIDEOS500", "FIDEOS SECOS 500 G", "UN"},    {"ARROZ1KG", "ARROZ LARGO FINO 1 KG", "UN"},
    {"CAFE500", "CAFE MOLIDO 500 G", "UN"},       {"GALLETAS", "GALLETITAS SURTIDAS 400 G", "UN"},
    {"LAVANDINA", "LAVANDINA 2 L", "UN"},         {"DETERGENTE", "DETERGENTE 750 ML", "UN"},
    {"PAPELHIG", "PAPEL HIGIENICO X4", "PQ"},     {"GASEOSA225", "GASEOSA COLA 2,25 L", "UN"},
};

}  // namespace

bool WriteLedgerDetail(QSqlDatabase& db, const DemoOptions& options, QString* error)
{
    DemoRandom random(options.seed ^ 0x5A17u);
    QSqlQuery vouchers(db);
    vouchers.setForwardOnly(true);
    if (!vouchers.exec(QStringLiteral("SELECT TC, IDCOMPROBANTE, IMPORTE FROM MV_CPTE "
                                      "WHERE TC IN ('FC', 'ND', 'RM') ORDER BY ID"))) {
        if (error) *error = vouchers.lastError().text();
        return false;
    }
    RowWriter items(db, QStringLiteral("MV_CPTEINSUMOS"),
                    {QStringLiteral("TC"), QStringLiteral("IDCOMPROBANTE"), QStringLiteral("IDARTICULO"),
                     QStringLiteral("DESCRIPCION"), QStringLiteral("IdUnidad"), QStringLiteral("CANTIDAD"),
                     QStringLiteral("IMPORTE"), QStringLiteral("IMPORTE_S_IVA"), QStringLiteral("AlicIVA"),
                     QStringLiteral("TOTAL")});
    RowSink sink;
    const int articulos = int(std::size(kArticulos));
    while (vouchers.next() && !sink.Failed()) {
        const QString tc = vouchers.value(0).toString();
        const QString id = vouchers.value(1).toString();
        qint64 left = qRound64(vouchers.value(2).toDouble() * 100);
        // One to three lines whose totals add up to the voucher's amount, the last taking the rest.
        const int lines = random.Between(1, 3);
        for (int n = 1; n <= lines && left > 0; ++n) {
            const qint64 total = n == lines ? left : std::max<qint64>(1, left * random.Between(20, 60) / 100);
            left -= total;
            const int quantity = random.Between(1, 24);
            const Articulo& a = kArticulos[random.Between(0, articulos - 1)];
            const double price = double(total) / 100.0 / quantity;
            sink.Put(items, {tc, id, QString::fromLatin1(a.codigo), QString::fromLatin1(a.descripcion),
                             QString::fromLatin1(a.unidad), quantity, price, price / 1.21, 21.0,
                             double(total) / 100.0});
        }
    }
    return sink.Done(error);
}

}  // namespace demo
