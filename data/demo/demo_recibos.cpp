// What the receipt and payment-order print data read in the demo: the payment-means, retention
// and discount accounts, the retention-account table and the print settings; and one receipt and
// one payment order whose single cash line is split into several payment means, retentions and
// a discount (same entry, same side, same amount, so every balance of the demo stays as it was
// and no voucher is added).

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "demo_internal.h"
#include "demo_writer.h"
#include "platform/runtime/currency.h"

namespace demo {

namespace {

// One piece of a split line: the account it goes to, its share, its entry text, and its currency
// and rate, which default to currency 1 at rate "1".
struct Parte {
    const char* cuenta;
    int porcentaje;  // of the line's amount; the last part takes what is left
    const char* detalle;
    QString moneda = Code4(1);
    const char* cotizacion = "1";
    // Padded to seven nulls before use. A null first entry also leaves VENCIMIENTO empty and
    // writes ChPropio as 0.
    QVariantList extras = {};  // ChPropio, NROCOMPROBANTEBANCARIO, IdBanco, tj_observaciones,
                               // TJ_NroCupon, TJ_NroSocio, TJ_cuotas
};

// Copies the query's last error and returns false, so callers can fail with a single return.
bool Fallo(QSqlQuery& q, QString* error)
{
    if (error) *error = q.lastError().text();
    return false;
}

// Replaces the first line of a voucher of type `tc` on `cuenta` and side `lado` (a voucher with
// applications printed with it) by the parts. No such line (a small demo): nothing changes.
bool Dividir(QSqlDatabase& db, const QString& tc, const QString& cuenta, const QString& lado,
             const std::vector<Parte>& partes, QString* error)
{
    // Takes the lowest-ID entry of the given type, account and side with an amount of at least
    // 100, whose voucher id (branch, number and letter joined) appears as a printed voucher in
    // MV_APLICACION.
    QSqlQuery linea(db);
    linea.prepare(QStringLiteral(
        "SELECT a.ID, a.[NUMERO ASIENTO], a.FECHA, a.FECHASUBDIARIO, a.SUCURSAL, a.NUMERO, a.LETRA, "
        "a.IMPORTE, "
        "a.CabImporte, a.IdVendedor, a.UNEGOCIO, a.MES_OPERATIVO, a.PERIODO FROM MV_ASIENTOS a "
        "WHERE a.TC = ? AND a.CUENTA = ? AND a.[DEBE-HABER] = ? AND a.IMPORTE >= 100 AND EXISTS (SELECT 1 "
        "FROM "
        "MV_APLICACION p WHERE p.TC_PRINT = a.TC AND p.IDCOMPROBANTE_PRINT = a.SUCURSAL || a.NUMERO || "
        "a.LETRA) "
        "ORDER BY a.ID LIMIT 1"));
    linea.addBindValue(tc);
    linea.addBindValue(cuenta);
    linea.addBindValue(lado);
    if (!linea.exec()) return Fallo(linea, error);
    // When no line qualifies, this returns success and writes nothing.
    if (!linea.next()) return true;
    QVariantList base;
    // The thirteen selected columns in order: 0 ID, 1 entry number, 2 date, 3 sub-ledger date, 4
    // branch, 5 number, 6 letter, 7 amount, 8 header amount, 9 seller, 10 unit, 11 operating
    // month, 12 period.
    for (int i = 0; i < 13; ++i) base << linea.value(i);
    // Releases the result set before the same table is changed below.
    linea.finish();

    QSqlQuery borrar(db);
    borrar.prepare(QStringLiteral("DELETE FROM MV_ASIENTOS WHERE ID = ?"));
    borrar.addBindValue(base[0]);
    if (!borrar.exec()) return Fallo(borrar, error);

    // The amount is handled as Currency so that the shares can be subtracted exactly from what
    // remains.
    const vb::Currency total = vb::Currency::fromDouble(base[7].toDouble());
    vb::Currency resto = total;
    QSqlQuery insertar(db);
    insertar.prepare(QStringLiteral(
        "INSERT INTO MV_ASIENTOS ([NUMERO ASIENTO], CUENTA, FECHA, FECHASUBDIARIO, TC, SUCURSAL, NUMERO, "
        "LETRA, "
        "IMPORTE, CabImporte, [DEBE-HABER], IdVendedor, VENCIMIENTO, DETALLE, UNEGOCIO, MES_OPERATIVO, "
        "PERIODO, "
        "Moneda, Cotizacion, ChPropio, NROCOMPROBANTEBANCARIO, IdBanco, tj_observaciones, TJ_NroCupon, "
        "TJ_NroSocio, TJ_cuotas) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, "
        "?)"));
    // Every part except the last takes its percentage of the total, rounded to two decimals. The
    // last takes whatever remains, so the parts always add up to the deleted line's amount. For
    // the receipt this means 30 %, 30 %, 20 % and 10 %, then the rest.
    for (std::size_t n = 0; n < partes.size(); ++n) {
        const Parte& p = partes[n];
        const vb::Currency importe =
            n + 1 == partes.size() ? resto
                                   : vb::Currency::fromRaw(total.raw() / 100 * p.porcentaje).roundedTo(2);
        resto -= importe;
        QVariantList extras = p.extras;
        while (extras.size() < 7) extras << QVariant();
        // Each part keeps the original entry number, dates, voucher, header amount, side, seller,
        // unit and period. Only account, amount, text, currency, rate and the payment fields
        // change, which keeps the entry balanced. Only parts with a first extra (the cheque) get
        // the entry date as due date.
        const QVariantList valores = {base[1],
                                      QString::fromLatin1(p.cuenta),
                                      base[2],
                                      base[3],
                                      tc,
                                      base[4],
                                      base[5],
                                      base[6],
                                      importe.toPlainString(),
                                      base[8],
                                      lado,
                                      base[9],
                                      extras[0].isNull() ? QVariant() : base[2],
                                      QString::fromLatin1(p.detalle),
                                      base[10],
                                      base[11],
                                      base[12],
                                      p.moneda,
                                      QString::fromLatin1(p.cotizacion),
                                      extras[0].isNull() ? QVariant(0) : extras[0],
                                      extras[1],
                                      extras[2],
                                      extras[3],
                                      extras[4],
                                      extras[5],
                                      extras[6]};
        for (const QVariant& v : valores) insertar.addBindValue(v);
        if (!insertar.exec()) return Fallo(insertar, error);
    }
    return true;
}

}  // namespace

// The accounts and settings are written and checked through the sink before any line is split. If
// that step fails, no entry is touched.
bool WriteRecibos(QSqlDatabase& db, QString* error)
{
    RowSink sink;
    {
        RowWriter cuentas(
            db, QStringLiteral("MA_CUENTAS"),
            {QStringLiteral("CODIGO"), QStringLiteral("CodigoOpcional"), QStringLiteral("DESCRIPCION"),
             QStringLiteral("TITULO"), QStringLiteral("MedioDePago"), QStringLiteral("TIPOVISTA"),
             QStringLiteral("CAJAYBANCO")});
        // Per row: code, optional code, description, payment-mean code and view type. Empty
        // strings become null, and CAJAYBANCO is 1 exactly when a payment-mean code is given.
        const char* filas[][5] = {
            {"1103", "BNA", "BANCO NACION CTA CTE", "CH", "BC"},
            {"1105", "TARJ", "TARJETAS DE CREDITO", "TJ", ""},
            {"1106", "DEBA", "DEBITOS AUTOMATICOS", "DB", ""},
            {"1107", "ACRE", "ACREDITACIONES DIRECTAS", "DC", ""},
            {"1108", "USD", "CAJA DOLARES", "EF", ""},
            {"2201", "", "RETENCIONES IVA", "RI", ""},
            {"2202", "", "RETENCIONES GANANCIAS", "RG", ""},
            {"2203", "", "RETENCIONES IIBB", "RB", ""},
            {"2204", "", "OTRAS RETENCIONES", "RO", ""},
            {"2205", "", "RETENCIONES SUSS", "RO", ""},
            {"4201", "", "DESCUENTOS OTORGADOS", "", ""},
            {"5201", "", "DESCUENTOS OBTENIDOS", "", ""},
        };
        auto texto = [](const char* s) { return *s ? QVariant(QString::fromLatin1(s)) : QVariant(); };
        for (const auto& f : filas)
            sink.Put(cuentas, {QString::fromLatin1(f[0]), texto(f[1]), QString::fromLatin1(f[2]), 0,
                               texto(f[3]), texto(f[4]), *f[3] ? 1 : 0});

        // A single row naming the retention and discount accounts for collections (CB_) and
        // payments (PG_). Discounts granted go to 4201 and discounts obtained go to 5201.
        RowWriter retenciones(
            db, QStringLiteral("TA_CUENTASIVA"),
            {QStringLiteral("CB_RETIVA"), QStringLiteral("CB_RETGAN"), QStringLiteral("CB_RETIB"),
             QStringLiteral("CB_DESCUENTO"), QStringLiteral("PG_RETIVA"), QStringLiteral("PG_RETGAN"),
             QStringLiteral("PG_RETIB"), QStringLiteral("PG_DESCUENTO"), QStringLiteral("CFI_RETPERC"),
             QStringLiteral("CFI_RETIGAN"), QStringLiteral("CFI_RETIBTOS")});
        sink.Put(retenciones,
                 {QStringLiteral("2201"), QStringLiteral("2202"), QStringLiteral("2203"),
                  QStringLiteral("4201"), QStringLiteral("2201"), QStringLiteral("2202"),
                  QStringLiteral("2203"), QStringLiteral("5201"), QString(), QString(), QString()});

        RowWriter cfg(db, QStringLiteral("TA_CONFIGURACION"),
                      {QStringLiteral("GRUPO"), QStringLiteral("CLAVE"), QStringLiteral("VALOR"),
                       QStringLiteral("VALORAUX"), QStringLiteral("PoliticaNegocio")});
        // Print settings for receipts, plus the discount accounts and the key naming account 2205
        // among the other retentions.
        const char* claves[][2] = {
            {"INCLUIRCUITLIBRADOR", "SI"},         {"CTA_RET_OTRA_2205", "SU"},
            {"CUENTADESCUENTOSOTORGADOS", "4201"}, {"CUENTADESCUENTOSOBTENIDOS", "5201"},
            {"COBRANZASCOPIASPORPAGINA", "2"},     {"COBRANZASITEMS", "10"},
        };
        for (const auto& c : claves)
            sink.Put(cfg, {QStringLiteral("DATOS"), QString::fromLatin1(c[0]), QString::fromLatin1(c[1]),
                           QString(), 0});
    }
    if (!sink.Done(error)) return false;

    // A receipt paid in cash, an own cheque, a card, with an IVA retention and a discount.
    const std::vector<Parte> recibo = {
        {"1101", 30, "COBRANZA EN EFECTIVO"},
        {"1102",
         30,
         "CHEQUE",
         Code4(1),
         "1",
         {1, QStringLiteral("a0045678"), QStringLiteral(" 007"), QStringLiteral("20-12345678-9")}},
        {"1105",
         20,
         "TARJETA",
         Code4(1),
         "1",
         {QVariant(), QVariant(), QVariant(), QVariant(), QStringLiteral("c-8812"), QStringLiteral("4509"),
          3}},
        {"2201", 10, "RETENCION IVA"},
        {"4201", 10, "DESCUENTO POR PRONTO PAGO"},
    };
    // A payment order paid in dollars, with income-tax, gross-income and SUSS retentions.
    const std::vector<Parte> orden = {
        {"1108", 70, "PAGO EN DOLARES", Code4(2), "350"},
        {"2202", 15, "RETENCION GANANCIAS"},
        {"2203", 10, "RETENCION IIBB"},
        {"2205", 5, "RETENCION SUSS"},
    };
    // The payment order's retentions as its voucher and its entry for the supplier carry them: the
    // amounts its certificates print and the marks its mail finds them by.
    const QString retencion = QStringLiteral(
        "(SELECT r.IMPORTE FROM MV_ASIENTOS r WHERE r.TC = 'OPG' AND r.CUENTA = '%1' AND "
        "r.SUCURSAL || r.NUMERO || r.LETRA = %2)");
    // The payment orders that have an entry on the gross-income retention account. These are the
    // ones Dividir split, since that account appears only in orden's parts.
    const QString conRetenciones = QStringLiteral(
        "(SELECT SUCURSAL || NUMERO || LETRA FROM MV_ASIENTOS WHERE TC = 'OPG' AND CUENTA = '2203')");
    // The first statement copies the 2203 and 2202 entry amounts into the payment order's header.
    // The second copies them into the order's debit entry on the voucher's own account. The
    // template takes the account as %1 and, as %2, the expression giving the voucher id of the
    // outer row.
    const QStringList retenciones = {
        QStringLiteral("UPDATE MV_CPTE SET RETIBR_Importe = ") +
            retencion.arg(QStringLiteral("2203"), QStringLiteral("MV_CPTE.IDCOMPROBANTE")) +
            QStringLiteral(", RetGan_Importe = ") +
            retencion.arg(QStringLiteral("2202"), QStringLiteral("MV_CPTE.IDCOMPROBANTE")) +
            QStringLiteral(" WHERE TC = 'OPG' AND IDCOMPROBANTE IN ") + conRetenciones,
        QStringLiteral("UPDATE MV_ASIENTOS SET LIVA_Ret_IBtos = ") +
            retencion.arg(QStringLiteral("2203"),
                          QStringLiteral("MV_ASIENTOS.SUCURSAL || MV_ASIENTOS.NUMERO || MV_ASIENTOS.LETRA")) +
            QStringLiteral(", LIVA_Ret_Ganancias = ") +
            retencion.arg(QStringLiteral("2202"),
                          QStringLiteral("MV_ASIENTOS.SUCURSAL || MV_ASIENTOS.NUMERO || MV_ASIENTOS.LETRA")) +
            QStringLiteral(" WHERE TC = 'OPG' AND [DEBE-HABER] = 'D' AND SUCURSAL || NUMERO || LETRA IN ") +
            conRetenciones +
            QStringLiteral(
                " AND CUENTA = (SELECT c.CUENTA FROM MV_CPTE c WHERE c.TC = 'OPG' AND c.IDCOMPROBANTE = "
                "MV_ASIENTOS.SUCURSAL || MV_ASIENTOS.NUMERO || MV_ASIENTOS.LETRA)")};
    // The receipt's cash debit and the payment order's cash credit are split in that order. Each
    // step runs only if the one before succeeded, and the retention updates run last, once the
    // split entries exist.
    return Dividir(db, QStringLiteral("CB"), QString::fromLatin1(kCuentaCaja), QStringLiteral("D"), recibo,
                   error) &&
           Dividir(db, QStringLiteral("OPG"), QString::fromLatin1(kCuentaCaja), QStringLiteral("H"), orden,
                   error) &&
           RunStatements(db, retenciones, error);
}

}  // namespace demo
