// The demo's parties and their movements: customers (with and without contacts and e-mail,
// some inactive), suppliers, vouchers with partial balances, the ledger entries of each
// voucher, the applications of receipts and credit notes, cheques and the send log.

#include <algorithm>
#include <map>
#include <vector>

#include <QVariant>

#include "demo_internal.h"
#include "demo_writer.h"

namespace demo {

namespace {

// Surnames drawn by PersonName and NewParty, both for people and as the second word of
// company-style names.
const QStringList kApellidos = {
    QStringLiteral("GARCIA"),    QStringLiteral("RODRIGUEZ"), QStringLiteral("GONZALEZ"),
    QStringLiteral("FERNANDEZ"), QStringLiteral("LOPEZ"),     QStringLiteral("MARTINEZ"),
    QStringLiteral("PEREZ"),     QStringLiteral("ALVAREZ"),   QStringLiteral("ROMERO"),
    QStringLiteral("SANCHEZ"),   QStringLiteral("DIAZ"),      QStringLiteral("TORRES"),
    QStringLiteral("RUIZ"),      QStringLiteral("RAMIREZ"),   QStringLiteral("FLORES"),
    QStringLiteral("BENITEZ"),   QStringLiteral("ACOSTA"),    QStringLiteral("MEDINA"),
    QStringLiteral("HERRERA"),   QStringLiteral("SUAREZ"),    QStringLiteral("AGUIRRE"),
    QStringLiteral("GIMENEZ"),   QStringLiteral("MOLINA"),    QStringLiteral("CASTRO"),
    QStringLiteral("ORTIZ"),     QStringLiteral("SILVA"),     QStringLiteral("NUÑEZ"),
    QStringLiteral("LUNA")};
// First names drawn for people, and on their own as a supplier's contact in Supplier.
const QStringList kNombres = {
    QStringLiteral("JUAN"),     QStringLiteral("MARIA"),  QStringLiteral("CARLOS"),
    QStringLiteral("ANA"),      QStringLiteral("JORGE"),  QStringLiteral("LAURA"),
    QStringLiteral("LUIS"),     QStringLiteral("SILVIA"), QStringLiteral("MIGUEL"),
    QStringLiteral("PATRICIA"), QStringLiteral("JOSE"),   QStringLiteral("GABRIELA"),
    QStringLiteral("RAUL"),     QStringLiteral("SOFIA"),  QStringLiteral("HECTOR"),
    QStringLiteral("LUCIA")};
// Trade words that open a company-style name in NewParty, as in rubro, surname, then " S.R.L." or
// " S.A.".
const QStringList kRubros = {QStringLiteral("ALMACEN"),       QStringLiteral("AUTOSERVICIO"),
                             QStringLiteral("DISTRIBUIDORA"), QStringLiteral("FERRETERIA"),
                             QStringLiteral("KIOSCO"),        QStringLiteral("MAYORISTA"),
                             QStringLiteral("SUPERMERCADO")};
// The party's town, written to MA_CUENTASADIC and copied into the Localidad column of every
// voucher row of that party.
const QStringList kLocalidades = {QStringLiteral("ROSARIO"),        QStringLiteral("VILLA GOBERNADOR GALVEZ"),
                                  QStringLiteral("FUNES"),          QStringLiteral("PEREZ"),
                                  QStringLiteral("CASILDA"),        QStringLiteral("SAN LORENZO"),
                                  QStringLiteral("CAÑADA DE GOMEZ")};
// Street names for the address in MA_CUENTASADIC; the house number is drawn separately in
// WriteParty.
const QStringList kCalles = {QStringLiteral("SAN MARTIN"), QStringLiteral("CORDOBA"),
                             QStringLiteral("SARMIENTO"),  QStringLiteral("MITRE"),
                             QStringLiteral("PELLEGRINI"), QStringLiteral("OROÑO"),
                             QStringLiteral("RIOJA"),      QStringLiteral("URQUIZA")};
// The position written for each contact row in Customer.
const QStringList kCargos = {QStringLiteral("ADMINISTRACION"), QStringLiteral("PAGOS A PROVEEDORES"),
                             QStringLiteral("GERENCIA"), QStringLiteral("TESORERIA")};

// A debit voucher that still owes money. tc and id name it in the MV_APLICACION rows that settle
// it. saldo is kept in integer cents and lowered by Apply. The vectors holding these are filled in
// date order, so front() is the oldest, and Recibo drops entries whose saldo reaches zero.
struct OpenVoucher {
    QString tc;
    QString id;
    qint64 saldo = 0;  // cents
};

// The fields of an account that every voucher and ledger row of that account repeats. unit is
// blank-padded (UnitCode) while sucursal is zero-padded and starts each voucher id. letra is the
// voucher letter, tied to iva by NewParty. seller is empty for suppliers.
struct Party {
    QString code;
    QString name;
    QString unit;
    QString sucursal;
    QString seller;
    QString letra;
    QString iva;
    QString localidad;
};

// All money is computed in integer cents so that partial payments and applications add up exactly,
// and it is turned into a double only when a row is written; for example 123456 cents becomes
// 1234.56.
double Amount(qint64 cents)
{
    return double(cents) / 100.0;
}

// Writes the voucher, ledger, application and cheque rows through one RowSink. It also keeps two
// counters: a voucher number for each type-and-branch pair, and a running entry number that starts
// at 0, so the first entry written is 1. WriteLedgerTypes later continues from the largest entry
// number found in MV_ASIENTOS.
class MovementWriter {
public:
    // Every Put below passes its values by position, in the order of these column lists, so a
    // column added here needs its value at the same place in each matching Put.
    MovementWriter(QSqlDatabase& db, DemoRandom& random, const QDate& base)
        : random_(random),
          base_(base),
          cpte_(db, QStringLiteral("MV_CPTE"),
                {QStringLiteral("TC"), QStringLiteral("IDCOMPROBANTE"), QStringLiteral("IDCOMPLEMENTO"),
                 QStringLiteral("CUENTA"), QStringLiteral("NOMBRE"), QStringLiteral("FECHA"),
                 QStringLiteral("VENCIMIENTO"), QStringLiteral("IMPORTE"), QStringLiteral("NetoGravado"),
                 QStringLiteral("ImporteIVA"), QStringLiteral("MONEDA"), QStringLiteral("UNEGOCIO"),
                 QStringLiteral("IDVENDEDOR"), QStringLiteral("CondicionIva"), QStringLiteral("Localidad"),
                 QStringLiteral("Pendiente")}),
          asientos_(db, QStringLiteral("MV_ASIENTOS"),
                    {QStringLiteral("[NUMERO ASIENTO]"),
                     QStringLiteral("CUENTA"),
                     QStringLiteral("FECHA"),
                     QStringLiteral("FECHASUBDIARIO"),
                     QStringLiteral("TC"),
                     QStringLiteral("SUCURSAL"),
                     QStringLiteral("NUMERO"),
                     QStringLiteral("LETRA"),
                     QStringLiteral("IMPORTE"),
                     QStringLiteral("CabImporte"),
                     QStringLiteral("[DEBE-HABER]"),
                     QStringLiteral("IdVendedor"),
                     QStringLiteral("VENCIMIENTO"),
                     QStringLiteral("DETALLE"),
                     QStringLiteral("UNEGOCIO"),
                     QStringLiteral("ES_SALDO_APERTURA"),
                     QStringLiteral("MES_OPERATIVO"),
                     QStringLiteral("PERIODO"),
                     QStringLiteral("Moneda"),
                     QStringLiteral("NROCOMPROBANTEBANCARIO"),
                     QStringLiteral("IdBanco"),
                     QStringLiteral("LIVA_TIPO"),
                     QStringLiteral("LIVA_ImpNetoGrav"),
                     QStringLiteral("LIVA_ImpIVA"),
                     QStringLiteral("LIVA_TOTAL")}),
          aplicacion_(
              db, QStringLiteral("MV_APLICACION"),
              {QStringLiteral("CUENTA"), QStringLiteral("FECHA"), QStringLiteral("TC"),
               QStringLiteral("IDCOMPROBANTE"), QStringLiteral("SUCURSAL"), QStringLiteral("NUMERO"),
               QStringLiteral("LETRA"), QStringLiteral("TCO_ORIGEN"), QStringLiteral("IDCOMPROBANTE_ORIGEN"),
               QStringLiteral("SUCURSAL_ORIGEN"), QStringLiteral("NUMERO_ORIGEN"),
               QStringLiteral("LETRA_ORIGEN"), QStringLiteral("IMPORTE"), QStringLiteral("TC_PRINT"),
               QStringLiteral("IDCOMPROBANTE_PRINT")}),
          cheques_(
              db, QStringLiteral("MV_CHEQUES"),
              {QStringLiteral("TIPO"), QStringLiteral("IDBANCO"), QStringLiteral("NUMERO"),
               QStringLiteral("CuentaOrigen"), QStringLiteral("CuentaDestino"), QStringLiteral("Importe"),
               QStringLiteral("FechaEmision"), QStringLiteral("Vencimiento"), QStringLiteral("UNEGOCIO"),
               QStringLiteral("TC"), QStringLiteral("IDCOMPROBANTE"), QStringLiteral("ESTADO")})
    {
    }

    // Shared with PartyWriter, whose own writers put their rows through this same sink, so one
    // Failed check and one Done call cover every table.
    RowSink& sink() { return sink_; }

    // A debit voucher (invoice, debit note, opening balance) of a customer, or a supplier's
    // invoice (credit side). Returns its id.
    QString Factura(const Party& p, const QString& tc, const QDate& fecha, qint64 cents, bool supplier,
                    bool apertura = false)
    {
        // The number comes from the counter for this type and branch, and the letter from the
        // party, e.g. "000100000001A".
        const QString id = NextId(tc, p.sucursal, p.letra);
        // The net assumes 21% VAT, rounded to the cent: 12100 cents gives a net of 10000 and VAT
        // of 2100; the VAT is always cents - neto, so the two parts add up to the total.
        const qint64 neto = qRound64(double(cents) / 1.21);
        const QDate vence = fecha.addDays(30);
        // Pendiente is 0 for invoiced vouchers, while Remito writes 1. IdVendedor is null for
        // supplier invoices.
        sink_.Put(cpte_, {tc, id, 0, p.code, p.name, IsoDate(fecha), IsoDate(vence), Amount(cents),
                          Amount(neto), Amount(cents - neto), Code4(1), p.unit,
                          supplier ? QVariant() : QVariant(p.seller), p.iva, p.localidad, 0});
        // A customer's voucher debits the customer's account and credits sales, while a supplier's
        // invoice credits the supplier and debits purchases.
        const QString side = supplier ? QStringLiteral("H") : QStringLiteral("D");
        const QString other = supplier ? QStringLiteral("D") : QStringLiteral("H");
        const QString detalle =
            (supplier ? QStringLiteral("COMPRA ") : QStringLiteral("VENTA ")) + tc + QLatin1Char(' ') + id;
        // Both lines of the entry share this number, so the debit and credit sides of one voucher
        // can be matched.
        const int asiento = ++asientoNumero_;
        // Passing neto > 0 marks the account line for the VAT book ('V' with net, VAT and total),
        // which WriteLedgerTypes later replaces with the voucher type's side.
        Ledger(asiento, p.code, fecha, tc, id, cents, cents, side, p.seller, vence, detalle, p.unit, apertura,
               neto);
        // An opening balance (SI) gets only the account line, flagged ES_SALDO_APERTURA, and has
        // no sales counterpart. The counterpart of other vouchers has no due date, because QDate()
        // becomes NULL in Ledger.
        if (!apertura)
            Ledger(asiento, QString::fromLatin1(supplier ? kCuentaCompras : kCuentaVentas), fecha, tc, id,
                   cents, cents, other, p.seller, QDate(), detalle, p.unit, false, neto);
        return id;
    }

    // A receipt (or a supplier payment) that settles part or all of the open vouchers, oldest
    // first, paid in cash or with a cheque; `extra` cents stay unapplied as a credit.
    void Recibo(const Party& p, const QString& tc, const QDate& fecha, std::vector<OpenVoucher>& open,
                qint64 toApply, qint64 extra, bool supplier)
    {
        // Receipts and payment orders always carry letter X, whatever the party's letter is.
        const QString id = NextId(tc, p.sucursal, QStringLiteral("X"));
        qint64 applied = 0;
        // Because open is in date order, this settles the oldest first. For example, with balances
        // of 1000 and 500 and toApply of 1200, it applies 1000 and then 200, which leaves 300 on
        // the second voucher.
        for (auto& v : open) {
            if (toApply <= 0) break;
            const qint64 part = std::min(v.saldo, toApply);
            // Skips vouchers that are already settled, so no zero-amount application row is
            // written.
            if (part <= 0) continue;
            Apply(p, fecha, tc, id, v, part);
            toApply -= part;
            applied += part;
        }
        // Settled vouchers leave the list, so front() is again the oldest voucher still owed,
        // which Movements relies on.
        open.erase(
            std::remove_if(open.begin(), open.end(), [](const OpenVoucher& v) { return v.saldo <= 0; }),
            open.end());
        // extra is credit that stays unapplied: the receipt's amount is higher than the sum of its
        // applications.
        const qint64 total = applied + extra;
        // With nothing applied and no extra, no voucher or entry is written, but the number drawn
        // by NextId stays used.
        if (total <= 0) return;
        // A receipt has no net or VAT, and its due date is its own date.
        sink_.Put(cpte_,
                  {tc, id, 0, p.code, p.name, IsoDate(fecha), IsoDate(fecha), Amount(total), 0.0, 0.0,
                   Code4(1), p.unit, supplier ? QVariant() : QVariant(p.seller), p.iva, p.localidad, 0});
        const int asiento = ++asientoNumero_;
        const QString detalle =
            (supplier ? QStringLiteral("PAGO ") : QStringLiteral("COBRANZA ")) + tc + QLatin1Char(' ') + id;
        // A customer's receipt credits the account (H) and a supplier payment debits it (D). With
        // neto 0 the line has no VAT book type.
        Ledger(asiento, p.code, fecha, tc, id, total, total,
               supplier ? QStringLiteral("D") : QStringLiteral("H"), p.seller, fecha, detalle, p.unit, false,
               0);
        // Customers pay a third of their receipts with a cheque; the company pays cash.
        const bool cheque = !supplier && random_.Chance(35);
        // They stay empty for cash, and Ledger turns empty into NULL for the bank columns.
        QString banco;
        QString numero;
        if (cheque) {
            const QStringList bancos = {QStringLiteral(" 007"), QStringLiteral(" 011"),
                                        QStringLiteral(" 072")};
            banco = random_.Pick(bancos);
            numero = QString::number(random_.Between(10000000, 99999999));
            // The cheque falls due 0 to 90 days after the receipt. One due on or after the demo's
            // today is still held (CARTERA), and an earlier one counts as deposited.
            const QDate vence = fecha.addDays(random_.Between(0, 90));
            sink_.Put(cheques_,
                      {QStringLiteral("R"), banco, numero, p.code, QString::fromLatin1(kCuentaValores),
                       Amount(total), IsoDate(fecha), IsoDate(vence), p.unit, tc, id,
                       vence >= base_ ? QStringLiteral("CARTERA") : QStringLiteral("DEPOSITADO")});
        }
        // The counterpart goes to the values account when a cheque was drawn and to cash
        // otherwise, and carries the cheque's number and bank if there is one.
        Ledger(asiento, QString::fromLatin1(cheque ? kCuentaValores : kCuentaCaja), fecha, tc, id, total,
               total, supplier ? QStringLiteral("H") : QStringLiteral("D"), p.seller, QDate(), detalle,
               p.unit, false, 0, numero, banco);
    }

    // A customer's credit note applied to one open voucher.
    void NotaCredito(const Party& p, const QDate& fecha, OpenVoucher& v, qint64 cents)
    {
        // The NC counter is per branch only, so letters A and B share one sequence.
        const QString tc = QStringLiteral("NC");
        const QString id = NextId(tc, p.sucursal, p.letra);
        const qint64 neto = qRound64(double(cents) / 1.21);
        // Unlike Factura, the seller is always written and the due date equals the voucher date.
        sink_.Put(cpte_,
                  {tc, id, 0, p.code, p.name, IsoDate(fecha), IsoDate(fecha), Amount(cents), Amount(neto),
                   Amount(cents - neto), Code4(1), p.unit, p.seller, p.iva, p.localidad, 0});
        const int asiento = ++asientoNumero_;
        const QString detalle = QStringLiteral("DEVOLUCION NC ") + id;
        // It credits the customer and debits sales, both with neto, so both lines enter the VAT
        // book.
        Ledger(asiento, p.code, fecha, tc, id, cents, cents, QStringLiteral("H"), p.seller, fecha, detalle,
               p.unit, false, neto);
        Ledger(asiento, QString::fromLatin1(kCuentaVentas), fecha, tc, id, cents, cents, QStringLiteral("D"),
               p.seller, QDate(), detalle, p.unit, false, neto);
        // The whole credit note goes to the one voucher; the caller checks whether its saldo
        // reached zero and drops it.
        Apply(p, fecha, tc, id, v, cents);
    }

    // A delivery note not yet invoiced: no ledger entry.
    void Remito(const Party& p, const QDate& fecha, qint64 cents)
    {
        // Delivery notes carry letter R and have their own counter per branch.
        const QString id = NextId(QStringLiteral("RM"), p.sucursal, QStringLiteral("R"));
        const qint64 neto = qRound64(double(cents) / 1.21);
        // Pendiente 1 marks it as not yet invoiced. It has no ledger entry and does not enter the
        // open list, so it never changes a balance.
        sink_.Put(cpte_,
                  {QStringLiteral("RM"), id, 0, p.code, p.name, IsoDate(fecha), IsoDate(fecha), Amount(cents),
                   Amount(neto), Amount(cents - neto), Code4(1), p.unit, p.seller, p.iva, p.localidad, 1});
    }

private:
    // The key joins type and branch, so FC in 0001 and FC in 0002 count separately. The map starts
    // a new key at 0, which makes the first id "0001" + "00000001" + letter. Apply and Ledger
    // split these 13 characters back with left(4), mid(4, 8) and mid(12, 1).
    QString NextId(const QString& tc, const QString& sucursal, const QString& letra)
    {
        const int n = ++numbers_[tc + sucursal];
        return sucursal + QString::number(n).rightJustified(8, QLatin1Char('0')) + letra;
    }

    // One MV_APLICACION row links the paying voucher (tc, id) to the voucher it settles. The
    // _PRINT columns repeat the paying voucher. The saldo is lowered here, so every application
    // must go through this method to keep the open list right.
    void Apply(const Party& p, const QDate& fecha, const QString& tc, const QString& id, OpenVoucher& v,
               qint64 cents)
    {
        sink_.Put(aplicacion_, {p.code, IsoDate(fecha), tc, id, id.left(4), id.mid(4, 8), id.mid(12, 1), v.tc,
                                v.id, v.id.left(4), v.id.mid(4, 8), v.id.mid(12, 1), Amount(cents), tc, id});
        v.saldo -= cents;
    }

    // A single line of an entry. cents fills IMPORTE and cabecera fills CabImporte; every caller
    // passes the same value for both. An invalid vence becomes a NULL due date. When neto > 0 the
    // VAT book columns are filled: 12100 cents with a net of 10000 give 100.00 net, 21.00 VAT and
    // 121.00 total. Otherwise the type is NULL and the amounts are zero.
    void Ledger(int asiento, const QString& cuenta, const QDate& fecha, const QString& tc, const QString& id,
                qint64 cents, qint64 cabecera, const QString& side, const QString& seller, const QDate& vence,
                const QString& detalle, const QString& unit, bool apertura, qint64 neto,
                const QString& bancario = QString(), const QString& banco = QString())
    {
        sink_.Put(asientos_, {asiento,
                              cuenta,
                              IsoDate(fecha),
                              IsoDate(fecha),
                              tc,
                              id.left(4),
                              id.mid(4, 8),
                              id.mid(12, 1),
                              Amount(cents),
                              Amount(cabecera),
                              side,
                              seller,
                              vence.isValid() ? QVariant(IsoDate(vence)) : QVariant(),
                              detalle,
                              unit,
                              apertura ? 1 : 0,
                              fecha.month(),
                              fecha.year(),
                              Code4(1),
                              bancario.isEmpty() ? QVariant() : QVariant(bancario),
                              banco.isEmpty() ? QVariant() : QVariant(banco),
                              neto > 0 ? QVariant(QStringLiteral("V")) : QVariant(),
                              Amount(neto),
                              Amount(neto > 0 ? cents - neto : 0),
                              Amount(neto > 0 ? cents : 0)});
    }

    // The same generator PartyWriter and WriteParties draw from, so the order of every call
    // decides the data a seed gives.
    DemoRandom& random_;
    // The demo's today; the cheque state depends on it.
    QDate base_;
    RowSink sink_;
    RowWriter cpte_;
    RowWriter asientos_;
    RowWriter aplicacion_;
    RowWriter cheques_;
    // The last number used for each type-plus-branch key.
    std::map<QString, int> numbers_;
    // The last entry number written; it is incremented before use.
    int asientoNumero_ = 0;
};

// Oldest first: `count` dates within the last year before `base`.
std::vector<QDate> VoucherDates(DemoRandom& random, const QDate& base, int count)
{
    // Each offset is 0 to 365 days back. Sorting them in descending order puts the oldest first:
    // offsets 10, 300 and 45 give base-300, base-45 and base-10. A count of 0 gives an empty list.
    std::vector<int> offsets;
    offsets.reserve(size_t(count));
    for (int i = 0; i < count; ++i) offsets.push_back(random.Between(0, 365));
    std::sort(offsets.begin(), offsets.end(), std::greater<int>());
    std::vector<QDate> dates;
    dates.reserve(offsets.size());
    for (int o : offsets) dates.push_back(base.addDays(-o));
    return dates;
}

// Writes each account's master rows, contacts and send log, and passes its vouchers to
// MovementWriter. All its writers put their rows through movements_'s sink.
class PartyWriter {
public:
    PartyWriter(QSqlDatabase& db, DemoRandom& random, const QDate& base)
        : random_(random),
          base_(base),
          movements_(db, random, base),
          cuentas_(db, QStringLiteral("MA_CUENTAS"),
                   {QStringLiteral("CODIGO"), QStringLiteral("CodigoOpcional"), QStringLiteral("DESCRIPCION"),
                    QStringLiteral("Dada_De_Baja")}),
          adic_(db, QStringLiteral("MA_CUENTASADIC"),
                {QStringLiteral("CODIGO"), QStringLiteral("TIPO"), QStringLiteral("RAZON_SOCIAL"),
                 QStringLiteral("CONTACTO"), QStringLiteral("CALLE"), QStringLiteral("NUMERO"),
                 QStringLiteral("PISO"), QStringLiteral("LOCALIDAD"), QStringLiteral("TELEFONO"),
                 QStringLiteral("fax"), QStringLiteral("IVA"), QStringLiteral("DOCUMENTO_TIPO"),
                 QStringLiteral("NUMERO_DOCUMENTO"), QStringLiteral("IdVendedor"), QStringLiteral("mail"),
                 QStringLiteral("Dada_De_Baja")}),
          autocptes_(db, QStringLiteral("MA_CUENTAS_AUTOCPTES"),
                     {QStringLiteral("CUENTA"), QStringLiteral("UNegocio")}),
          contactos_(db, QStringLiteral("MA_CONTACTOS"),
                     {QStringLiteral("Nombre_y_Apellido"), QStringLiteral("Cargo"), QStringLiteral("CELULAR"),
                      QStringLiteral("Telefono"), QStringLiteral("email"), QStringLiteral("CuentaRel"),
                      QStringLiteral("mailPGCB")}),
          vinculos_(db, QStringLiteral("MA_CONTACTOS_CUENTAS"),
                    {QStringLiteral("IDCONTACTO"), QStringLiteral("CUENTA")}),
          envios_(db, QStringLiteral("MA_EMAILMOV"),
                  {QStringLiteral("De"), QStringLiteral("Para"), QStringLiteral("Asunto"),
                   QStringLiteral("Mensaje"), QStringLiteral("Adjunto"), QStringLiteral("CodigoActivador"),
                   QStringLiteral("FechaHora"), QStringLiteral("Usuario"), QStringLiteral("TC"),
                   QStringLiteral("IdComprobante"), QStringLiteral("Status"), QStringLiteral("Cuenta"),
                   QStringLiteral("CuentaEmail"), QStringLiteral("Tipo")})
    {
    }

    // The draws follow a fixed order: inactive, mail, contact name, WhatsApp, the account rows,
    // the contacts, the movements and then the send log. Moving any of them changes every customer
    // after it for the same seed.
    void Customer(int n, int vouchers)
    {
        Party p = NewParty(CustomerCode(n));
        const bool inactive = random_.Chance(6);
        const bool hasMail = random_.Chance(70);
        const QString slug = p.code.right(5);
        const QString mail = hasMail ? QStringLiteral("cliente%1@clientes.example").arg(slug) : QString();
        const QString contacto = PersonName();
        const QString whatsapp =
            random_.Chance(50) ? QStringLiteral("341") + QString::number(random_.Between(4000000, 6999999))
                               : QString();
        WriteParty(p, QStringLiteral("C"), contacto, whatsapp, mail, inactive);
        sink().Put(autocptes_, {p.code, p.unit});

        // Contacts: who receives the balance letter (mailPGCB) on the account itself, or a
        // contact tied through the link table, or none.
        const int contactKind = random_.Between(1, 100);
        // A draw of 1 to 45 puts the contact on the account itself with mailPGCB 1, though
        // Chance(85) means some of these have no address. Sometimes a second contact follows with
        // mailPGCB 0. A draw of 46 to 60 gives a contact with no CuentaRel, tied to the account
        // only through the link table. Any higher draw gives no contact.
        if (contactKind <= 45) {
            const bool withAddress = random_.Chance(85);
            sink().Put(
                contactos_,
                {contacto, random_.Pick(kCargos), Celular(), QString(),
                 withAddress ? QStringLiteral("pagos%1@clientes.example").arg(slug) : QString(), p.code, 1});
            if (random_.Chance(30))
                sink().Put(contactos_, {PersonName(), random_.Pick(kCargos), Celular(), QString(),
                                        QStringLiteral("compras%1@clientes.example").arg(slug), p.code, 0});
        } else if (contactKind <= 60) {
            sink().Put(contactos_, {contacto, random_.Pick(kCargos), Celular(), QString(),
                                    QStringLiteral("admin%1@clientes.example").arg(slug), QString(), 0});
            // The link pairs the account with contactos_.LastId(), read straight after that
            // contact is put, so nothing may be put to contactos_ between the two.
            const qint64 id = contactosLastId();
            sink().Put(vinculos_, {id, p.code});
        }

        // The movements come after the account and contact rows, and before the send log draws.
        Movements(p, vouchers);

        // Only customers with a mail can have a send log row. It is dated 1 to 60 days before
        // today at 10 o'clock, and Chance(10) gives it a failure status instead of OK.
        if (hasMail && random_.Chance(25)) {
            const bool failed = random_.Chance(10);
            const QDate day = base_.addDays(-random_.Between(1, 60));
            const QDateTime when(day, QTime(10, random_.Between(0, 59)));
            sink().Put(envios_, {QStringLiteral("cobranzas@demo.example"), mail,
                                 QString(QStringLiteral("Estado de cuenta - ") + p.name),
                                 QStringLiteral("Le acercamos el estado de su cuenta corriente."), QString(),
                                 QString(), when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                 QStringLiteral("DEMO"), QString(), QString(),
                                 failed ? QStringLiteral("ERROR AL ENVIAR: 550 mailbox unavailable")
                                        : QStringLiteral("OK"),
                                 p.code, QStringLiteral("cobranzas@demo.example"), QStringLiteral("E")});
        }
    }

    void Supplier(int n)
    {
        // Clearing the seller makes IdVendedor NULL in MA_CUENTASADIC and MV_CPTE for suppliers.
        Party p = NewParty(SupplierCode(n));
        p.seller.clear();
        WriteParty(p, QStringLiteral("P"), random_.Pick(kNombres), QString(),
                   QStringLiteral("proveedor%1@proveedores.example").arg(n), false);
        std::vector<OpenVoucher> open;
        // Every supplier gets exactly four FCC invoices and one OPG payment, which is the five
        // rows per supplier that WriteParties sets aside from the voucher total.
        for (const QDate& fecha : VoucherDates(random_, base_, 4)) {
            const qint64 cents = random_.Cents(50000'00, 900000'00);
            open.push_back({QStringLiteral("FCC"),
                            movements_.Factura(p, QStringLiteral("FCC"), fecha, cents, true), cents});
        }
        // The payment covers half of the oldest invoice's balance, using integer division
        // (70000001 cents gives 35000000), and is dated 0 to 20 days before today.
        if (!open.empty())
            movements_.Recibo(p, QStringLiteral("OPG"), base_.addDays(-random_.Between(0, 20)), open,
                              open.front().saldo / 2, 0, true);
    }

    RowSink& sink() { return movements_.sink(); }

private:
    qint64 contactosLastId() const { return contactos_.LastId(); }

    // The first name is drawn before the surname, in separate statements, for the same reason
    // given in NewParty.
    QString PersonName()
    {
        const QString nombre = random_.Pick(kNombres);
        const QString apellido = random_.Pick(kApellidos);
        return nombre + QLatin1Char(' ') + apellido;
    }

    // "341" followed by seven digits.
    QString Celular() { return QStringLiteral("341") + QString::number(random_.Between(5000000, 6999999)); }

    Party NewParty(const QString& code)
    {
        Party p;
        p.code = code;
        // One draw per statement: the order of the draws must not depend on the compiler.
        if (random_.Chance(40)) {
            const QString rubro = random_.Pick(kRubros);
            const QString apellido = random_.Pick(kApellidos);
            const QString forma = random_.Chance(50) ? QStringLiteral(" S.R.L.") : QStringLiteral(" S.A.");
            p.name = rubro + QLatin1Char(' ') + apellido + forma;
        } else {
            const QString apellido = random_.Pick(kApellidos);
            const QString nombre = random_.Pick(kNombres);
            p.name = apellido + QLatin1Char(' ') + nombre;
        }
        // Business unit 2 when Chance(20) holds, else 1. The same number gives the blank-padded
        // unit "   2" and the zero-padded branch "0002".
        const int unit = random_.Chance(20) ? 2 : 1;
        p.unit = UnitCode(unit);
        p.sucursal = QString::number(unit).rightJustified(4, QLatin1Char('0'));
        p.seller = SellerCode(random_.Between(1, kSellerCount));
        // An RI account gets letter A and any other gets CF with letter B; WriteParty picks the
        // document type and number from the same flag.
        const bool ri = random_.Chance(60);
        p.iva = ri ? QStringLiteral("RI") : QStringLiteral("CF");
        p.letra = ri ? QStringLiteral("A") : QStringLiteral("B");
        p.localidad = random_.Pick(kLocalidades);
        return p;
    }

    // Draws inside the braced value list below run left to right, as the language requires for
    // braced initializers, so street, number, floor, phone and document number are drawn in that
    // order. The fax column holds the WhatsApp number. An RI account gets document type "80" with
    // an eleven-digit number, and any other gets "96" with eight digits.
    void WriteParty(const Party& p, const QString& tipo, const QString& contacto, const QString& whatsapp,
                    const QString& mail, bool inactive)
    {
        sink().Put(cuentas_, {p.code, p.code, p.name, inactive ? 1 : 0});
        const bool ri = p.iva == QLatin1String("RI");
        sink().Put(
            adic_,
            {p.code, tipo, p.name, contacto, random_.Pick(kCalles),
             QString::number(random_.Between(100, 4999)),
             random_.Chance(20) ? QVariant(QString::number(random_.Between(1, 12))) : QVariant(QString()),
             p.localidad,
             QString(QStringLiteral("0341-4") + QString::number(random_.Between(100000, 999999))), whatsapp,
             p.iva, ri ? QStringLiteral("80") : QStringLiteral("96"),
             ri ? QString(QStringLiteral("30") + QString::number(random_.Between(10000000, 79999999)) +
                          QStringLiteral("9"))
                : QString::number(random_.Between(10000000, 45000000)),
             p.seller.isEmpty() ? QVariant() : QVariant(p.seller), mail, inactive ? 1 : 0});
    }

    // The customer's vouchers in date order. Each customer pays in its own way: mostly on time,
    // partially, or seldom, so that balances of every age appear.
    void Movements(const Party& p, int count)
    {
        // Each customer takes one of three payment rates, and that rate decides how often a date
        // becomes a receipt.
        static const int kPayRates[] = {70, 45, 12};
        const int payRate = kPayRates[random_.Between(0, 2)];
        std::vector<OpenVoucher> open;
        int written = 0;
        // An opening balance is dated 400 days back, older than any regular voucher, which are at
        // most 365 days back. It counts toward count. With count 0 the && skips this draw.
        if (count > 0 && random_.Chance(5)) {
            const qint64 cents = random_.Cents(10000'00, 300000'00);
            const QDate fecha = base_.addDays(-400);
            open.push_back({QStringLiteral("SI"),
                            movements_.Factura(p, QStringLiteral("SI"), fecha, cents, false, true), cents});
            ++written;
        }
        const std::vector<QDate> dates = VoucherDates(random_, base_, count - written);
        for (const QDate& fecha : dates) {
            // Each date yields one voucher row: a receipt, a credit note, a delivery note, or an
            // invoice or debit note. A receipt here always applies something, because every open
            // saldo is positive, so the row count equals count.
            if (!open.empty() && random_.Chance(payRate)) {
                // Pay the oldest voucher whole or in part, sometimes the next one too.
                qint64 amount = open.front().saldo;
                if (random_.Chance(35)) amount = amount * random_.Between(20, 80) / 100;
                // A small balance can round a partial payment down to zero (1 cent * 20 / 100 =
                // 0), so the full balance is paid instead.
                if (amount <= 0) amount = open.front().saldo;
                // When this draw adds the next voucher's balance too, Recibo settles across both
                // vouchers, oldest first.
                if (open.size() > 1 && random_.Chance(25)) amount += open[1].saldo;
                const qint64 extra = random_.Chance(5) ? random_.Cents(1000'00, 50000'00) : 0;
                movements_.Recibo(p, QStringLiteral("CB"), fecha, open, amount, extra, false);
            } else if (!open.empty() && random_.Chance(4)) {
                // The credit note goes to the newest open voucher for 10 to 50% of its balance,
                // and at least 1 cent. A balance of 1 cent therefore drops to 0 and is removed.
                OpenVoucher& v = open.back();
                const qint64 cents = std::max<qint64>(1, v.saldo * random_.Between(10, 50) / 100);
                movements_.NotaCredito(p, fecha, v, cents);
                if (v.saldo <= 0) open.pop_back();
            } else if (random_.Chance(3)) {
                // Delivery notes never enter the open list.
                movements_.Remito(p, fecha, random_.Cents(5000'00, 80000'00));
            } else {
                // Debit notes are smaller, from 500.00 to 20000.00, while invoices run from
                // 1500.00 to 450000.00. Both become open vouchers.
                const QString tc = random_.Chance(3) ? QStringLiteral("ND") : QStringLiteral("FC");
                const qint64 cents = tc == QLatin1String("ND") ? random_.Cents(500'00, 20000'00)
                                                               : random_.Cents(1500'00, 450000'00);
                open.push_back({tc, movements_.Factura(p, tc, fecha, cents, false), cents});
            }
        }
    }

    DemoRandom& random_;
    QDate base_;
    MovementWriter movements_;
    RowWriter cuentas_;
    RowWriter adic_;
    RowWriter autocptes_;
    RowWriter contactos_;
    RowWriter vinculos_;
    RowWriter envios_;
};

}  // namespace

bool WriteParties(QSqlDatabase& db, DemoRandom& random, const DemoOptions& options, QString* error)
{
    const QDate base = options.baseDate;
    PartyWriter writer(db, random, base);
    // There is always at least one customer, so the last customer below takes the remaining
    // vouchers.
    const int customers = std::max(1, options.customers);
    // Five rows per supplier (four invoices and one payment) come off the voucher total first: the
    // defaults give 6000 - 48 - 12 = 5940 for customers.
    int remaining = std::max(0, options.vouchers - 4 * kSupplierCount - kSupplierCount);
    // Voucher counts spread around the average of what is left, so the total comes out exact.
    for (int n = 1; n <= customers && !writer.sink().Failed(); ++n) {
        const int left = customers - n + 1;
        int count = remaining;
        // Every customer but the last draws around the average of what is left. With 5940 left
        // over 300 customers the average is 19, so the range is 6 to 31. Chance(8) gives a
        // customer no vouchers at all. The draw is capped at what remains, and the last customer
        // takes whatever is left.
        if (left > 1) {
            const int average = remaining / left;
            count = random.Chance(8) ? 0 : random.Between(average / 3, average + average * 2 / 3);
            count = std::min(count, remaining);
        }
        writer.Customer(n, count);
        remaining -= count;
    }
    // Suppliers come after all customers, so their draws follow every customer's draws on the
    // shared generator.
    for (int n = 1; n <= kSupplierCount && !writer.sink().Failed(); ++n) writer.Supplier(n);
    // The result comes from the one sink that every writer of both classes used.
    return writer.sink().Done(error);
}

}  // namespace demo
