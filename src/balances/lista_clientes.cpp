/*
 * Builds the rows of the customer list. The list statement is read once, keeping the first row of
 * each customer code. The codes are then taken in batches of up to 500, and each batch's lookups
 * (unpaid vouchers, contact addresses, last message sent, business unit) are read with one IN
 * statement per lookup. Every lookup is keyed by ClaveCodigo so that it matches its row. When a
 * reader connection text exists and there are two or more batches, the unpaid-voucher statements
 * start on worker threads before the batches are walked, and each batch takes its result or reads
 * the statement itself.
 */
#include "balances/lista_clientes.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QThread>

#include "core/amount_text.h"
#include "db/db_dll.h"
#include "platform/ado/ado.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"

namespace balances {
namespace {

// Codes are matched as the database compares them: without regard to case, trailing blanks
// ignored.
QString ClaveCodigo(const QString& codigo)
{
    // Only trailing blanks are dropped; leading blanks stay, so " ab1  " becomes " AB1".
    QString k = codigo.toUpper();
    while (k.endsWith(QLatin1Char(' '))) k.chop(1);
    return k;
}

bool EsNulo(const QVariant& v)
{
    // An invalid and a null QVariant count alike as no value.
    return !v.isValid() || v.isNull();
}

// A date field as a date: the engine may hand it as a date or as its ISO text (an aggregate of
// a date column carries no declared type).
QDateTime AFecha(const QVariant& v)
{
    // The text is tried as ISO, then as "yyyy-MM-dd HH:mm:ss.zzz", then by its first 10 characters
    // as a date at midnight; if all fail the result is an invalid QDateTime.
    if (EsNulo(v)) return QDateTime();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
    const QString t = v.toString().trimmed();
    QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
    if (!dt.isValid()) dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
        if (d.isValid()) dt = QDateTime(d, QTime(0, 0));
    }
    return dt;
}

// The amount as the program locale writes it plainly ("1234,5"), which FmtMoneda reads back.
QString TextoImporte(vb::Currency c)
{
    return c.toPlainString().replace(QLatin1Char('.'), QLatin1Char(','));
}

// One customer as read from the list statement. The balance stays a QVariant so that ArmarFila can
// tell a null balance, which it shows as zero.
struct Base {
    QString codigo, razonSocial, calle, numero, piso, localidad, telefono, iva, tipoDoc, documento, vendedor,
        mail;
    QVariant saldo;
};

// The unpaid vouchers of one account. An account with none has no entry, and its row shows a count
// of 0.
struct Impagos {
    QDateTime masAntigua;
    qint64 cantidad = 0;
};

// The lookups of one batch, each keyed by ClaveCodigo of the account.
struct Busquedas {
    QHash<QString, Impagos> impagos;
    QHash<QString, QStringList> contactos;  // mailPGCB contacts of the account itself
    QHash<QString, QStringList> vinculos;   // contacts tied through the link table
    QHash<QString, QString> ultimoEnvio;
    QHash<QString, QVariant> unidad;
};

// Codes per IN list, and so rows per batch: 1200 customers give batches 0–500, 500–1000 and
// 1000–1200.
constexpr int kPorSentencia = 500;

// The codes of filas[desde, hasta) as SQL literals separated by commas.
QString ListaIn(const std::vector<Base>& filas, size_t desde, size_t hasta)
{
    QString in;
    for (size_t i = desde; i < hasta; ++i) {
        if (!in.isEmpty()) in += QLatin1Char(',');
        in += db::DB_Dll::SQLValue(filas[i].codigo);
    }
    return in;
}

// Runs `sql` and hands each row to `fila` (a statement that fails reports itself through gDB).
template <typename F>
void Recorrer(const QString& sql, F fila)
{
    ado::Recordset rs;
    db::gDB->AbrirRecordset(sql, rs);
    if (rs.State() != ado::adStateOpen) return;
    while (!rs.Eof()) {
        fila(rs);
        rs.MoveNext();
    }
    db::gDB->CierraRecordset(rs);
}

// The addresses of each account by contact id, moved into `destino`.
void EnOrden(QHash<QString, std::vector<std::pair<qint64, QString>>>& porId,
             QHash<QString, QStringList>& destino)
{
    // The stable sort keeps rows with equal ids in the order they arrived. The addresses are
    // appended to any list already in destino, and porId is cleared so that the next lookup can
    // reuse it.
    for (auto it = porId.begin(); it != porId.end(); ++it) {
        std::stable_sort(it->begin(), it->end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
        QStringList& lista = destino[it.key()];
        for (auto& [id, mail] : *it) lista << mail;
    }
    porId.clear();
}

// The oldest unpaid voucher and the count: "select top 1 fecha ... order by FECHA" and
// "select count(*)" per customer are the minimum and the count of the group.
QString SentenciaImpagos(const std::vector<Base>& filas, size_t desde, size_t hasta)
{
    return QStringLiteral(
               "select cuenta, min(fecha) as fecha, count(*) as Cantidad from ve_cptes_impagos "
               "where cuenta in (") +
           ListaIn(filas, desde, hasta) + QStringLiteral(") group by cuenta");
}

// One row of that statement (also on a worker thread: nothing here touches the program's state).
void LeerImpagos(const ado::Recordset& rs, QHash<QString, Impagos>& destino)
{
    const QVariant cuenta = rs.Value(QStringLiteral("cuenta"));
    Impagos& i = destino[ClaveCodigo(EsNulo(cuenta) ? QString() : cuenta.toString())];
    i.masAntigua = AFecha(rs.Value(QStringLiteral("fecha")));
    i.cantidad = rs.Value(QStringLiteral("Cantidad")).toLongLong();
}

// The unpaid vouchers are the list's costly statement: the view works out the balance of every
// voucher. For a list of several statements they are read on worker threads, each on its own
// connection to the database file, while this thread reads the other lookups and builds the
// rows. A statement that a worker could not read is read again on the program's connection,
// where its error is reported as for every other statement.
class ImpagosEnHilos {
public:
    // No thread starts without a connection text or with fewer than two statements. In that case
    // Tomar always answers none, and LeerBusquedas reads each statement on the program's
    // connection.
    ImpagosEnHilos(const QString& conexion, int commandTimeout, std::vector<QString> sentencias)
        : sentencias_(std::move(sentencias)), resultados_(sentencias_.size())
    {
        if (conexion.isEmpty() || sentencias_.size() < 2) return;
        // One thread fewer than the machine suggests, between 1 and 2: 8 cores give 2, a single
        // core gives 1.
        const int hilos = std::clamp(QThread::idealThreadCount() - 1, 1, 2);
        // This is set before any thread starts, so a waiting Tomar cannot see zero workers before
        // they have run.
        vivos_ = hilos;
        for (int i = 0; i < hilos; ++i)
            hilos_.emplace_back([this, conexion, commandTimeout] { Trabajar(conexion, commandTimeout); });
    }
    // Workers finish the statement in hand, take no new one and are joined. This also runs when
    // loading is cancelled, because the object is local to CargarFilasClientes.
    ~ImpagosEnHilos()
    {
        parar_ = true;
        for (std::thread& t : hilos_) t.join();
    }
    ImpagosEnHilos(const ImpagosEnHilos&) = delete;
    ImpagosEnHilos& operator=(const ImpagosEnHilos&) = delete;

    // The rows of statement `i` once a worker has read them; none when no worker could.
    std::optional<QHash<QString, Impagos>> Tomar(size_t i)
    {
        if (hilos_.empty() || i >= resultados_.size()) return std::nullopt;
        std::unique_lock<std::mutex> lock(mutex_);
        listo_.wait(lock, [&] { return resultados_[i].terminado || vivos_ == 0; });
        return std::move(resultados_[i].filas);
    }

private:
    struct Resultado {
        bool terminado = false;
        std::optional<QHash<QString, Impagos>> filas;
    };

    // The shared counter hands out each statement index to one worker only. The connection is
    // closed, at the end of the inner block, before the worker counts itself out.
    void Trabajar(const QString& texto, int commandTimeout)
    {
        {
            ado::Connection cnn;
            cnn.CommandTimeout = commandTimeout;
            const bool abierta = cnn.Open(texto);
            // The index is taken before the loop tests the connection and parar_. An index taken
            // when the loop then stops is never marked finished, and Tomar for it gets none once
            // every worker has exited.
            for (size_t i = siguiente_++; abierta && !parar_ && i < sentencias_.size(); i = siguiente_++) {
                std::optional<QHash<QString, Impagos>> filas;
                ado::Recordset rs;
                // A statement that does not open is still marked finished, with no rows, so Tomar
                // returns none for it and the batch reads it again on the program's connection.
                if (rs.Open(sentencias_[i], &cnn) && rs.State() == ado::adStateOpen) {
                    filas.emplace();
                    for (; !rs.Eof(); rs.MoveNext()) LeerImpagos(rs, *filas);
                }
                const std::lock_guard<std::mutex> lock(mutex_);
                resultados_[i] = {true, std::move(filas)};
                listo_.notify_all();
            }
        }
        const std::lock_guard<std::mutex> lock(mutex_);
        --vivos_;
        listo_.notify_all();
    }

    // Declared before resultados_, which the constructor sizes from it; this declaration order is
    // what makes that valid.
    const std::vector<QString> sentencias_;
    std::vector<Resultado> resultados_;
    std::vector<std::thread> hilos_;
    std::atomic<size_t> siguiente_{0};
    std::atomic<bool> parar_{false};
    std::mutex mutex_;
    std::condition_variable listo_;
    int vivos_ = 0;
};

// Uses the worker's unpaid vouchers when given; otherwise reads them here through gDB. The two
// contact lookups share porId, which EnOrden empties between them.
Busquedas LeerBusquedas(const std::vector<Base>& filas, size_t desde, size_t hasta, bool desatendido,
                        std::optional<QHash<QString, Impagos>> impagos)
{
    Busquedas b;
    const QString in = ListaIn(filas, desde, hasta);
    if (impagos) {
        b.impagos = std::move(*impagos);
    } else {
        Recorrer(SentenciaImpagos(filas, desde, hasta),
                 [&](ado::Recordset& rs) { LeerImpagos(rs, b.impagos); });
    }
    // Addresses in the contacts' own order (their ids). The order is put right here, not by the
    // statement: sorting the join there makes the engine walk every contact for each statement.
    QHash<QString, std::vector<std::pair<qint64, QString>>> porId;
    Recorrer(
        QStringLiteral(
            "Select CuentaRel, IdContacto, EMail from ma_contactos where mailPGCB = 1 and CuentaRel in (") +
            in + QStringLiteral(") and email <> ''"),
        [&](ado::Recordset& rs) {
            porId[ClaveCodigo(platform::TextoCampo(rs.Value(QStringLiteral("CuentaRel"))))].emplace_back(
                rs.Value(QStringLiteral("IdContacto")).toLongLong(),
                platform::TextoCampo(rs.Value(QStringLiteral("EMail"))));
        });
    EnOrden(porId, b.contactos);
    Recorrer(
        QStringLiteral(
            "Select a.Cuenta, b.IdContacto, b.EMail from ma_contactos_cuentas a inner join ma_contactos b on "
            "a.idcontacto = b.idcontacto where mailPGCB = 1 and a.Cuenta in (") +
            in + QStringLiteral(") and email <> ''"),
        [&](ado::Recordset& rs) {
            porId[ClaveCodigo(platform::TextoCampo(rs.Value(QStringLiteral("Cuenta"))))].emplace_back(
                rs.Value(QStringLiteral("IdContacto")).toLongLong(),
                platform::TextoCampo(rs.Value(QStringLiteral("EMail"))));
        });
    EnOrden(porId, b.vinculos);
    // The unattended run skips this lookup; ArmarFila leaves the column empty then.
    if (!desatendido) {
        Recorrer(
            QStringLiteral("select cuenta, FechaHora, Para, Mensaje from v_ma_emailmov where cuenta in (") +
                in + QStringLiteral(") and tc = ''  and status = 'ok' order by id desc "),
            [&](ado::Recordset& rs) {
                const QString k = ClaveCodigo(platform::TextoCampo(rs.Value(QStringLiteral("cuenta"))));
                if (b.ultimoEnvio.contains(k)) return;  // the newest one only
                b.ultimoEnvio.insert(
                    k, platform::TextoCampo(rs.Value(QStringLiteral("FechaHora"))) + QLatin1Char(' ') +
                           platform::TextoCampo(rs.Value(QStringLiteral("Para"))) + QLatin1Char(' ') +
                           platform::TextoCampo(rs.Value(QStringLiteral("Mensaje"))));
            });
    }
    Recorrer(QStringLiteral("SELECT CUENTA, UNegocio FROM MA_CUENTAS_AUTOCPTES WHERE CUENTA in (") + in +
                 QStringLiteral(")"),
             [&](ado::Recordset& rs) {
                 const QString k = ClaveCodigo(platform::TextoCampo(rs.Value(QStringLiteral("CUENTA"))));
                 // An account with several rows keeps its first unit.
                 if (!b.unidad.contains(k)) b.unidad.insert(k, rs.Value(QStringLiteral("UNegocio")));
             });
    return b;
}

FilaCliente ArmarFila(const Base& base, const Busquedas& b, const OpcionesCarga& opciones)
{
    FilaCliente f;
    auto& c = f.columnas;
    const QString k = ClaveCodigo(base.codigo);
    c[kColCuenta] = base.codigo;
    c[kColRazonSocial] = base.razonSocial;
    // A null balance becomes a zero Currency, so the row's total and text still read 0.
    f.saldo = EsNulo(base.saldo) ? vb::Currency() : vb::Currency::fromDouble(base.saldo.toDouble());
    c[kColSaldo] = platform::gUtilidades->CompletarTexto(core::FmtMoneda(TextoImporte(f.saldo), 2, true), 15);

    const auto imp = b.impagos.constFind(k);
    if (imp != b.impagos.constEnd()) {
        f.cantidad = imp->cantidad;
        if (imp->masAntigua.isValid()) {
            f.masAntigua = imp->masAntigua;
            // The date and days are written only when a valid oldest date came back; the count
            // column is always written, as 0 for an account without vouchers.
            f.diasAtraso = DiasDeAtraso(imp->masAntigua, opciones.fechaServidor);
            c[kColMasAntigua] = vb::CStr(imp->masAntigua);
            c[kColDiasAtraso] = platform::gUtilidades->CompletarTexto(QString::number(f.diasAtraso), 5);
        }
    }
    c[kColCantidad] = platform::gUtilidades->CompletarTexto(QString::number(f.cantidad), 5);

    c[kColDomicilio] = base.calle + QLatin1Char(' ') + base.numero + QLatin1Char(' ') + base.piso;
    c[kColLocalidad] = base.localidad;
    c[kColTelefono] = base.telefono;
    c[kColIva] = base.iva;
    c[kColTipoDoc] = base.tipoDoc;
    c[kColDocumento] = base.documento;
    c[kColVendedor] = base.vendedor;

    // The account's own contacts take precedence; linked contacts are used only when it has none.
    // Each address is followed by ';', giving "a@x;b@y;".
    QStringList direcciones = b.contactos.value(k);
    if (direcciones.isEmpty()) direcciones = b.vinculos.value(k);
    QString mail;
    for (const QString& d : direcciones) mail += d + QLatin1Char(';');
    // Without contact addresses, the customer's own MAIL field and a blank are used. A row whose
    // field is empty too has a blank-only MAIL column and stays unchecked.
    if (vb::Trim(mail).isEmpty()) mail = base.mail + QLatin1Char(' ');
    c[kColMail] = mail;

    if (!opciones.desatendido) c[kColUltimoEnvio] = b.ultimoEnvio.value(k);

    const QVariant unidad = b.unidad.value(k);
    if (!EsNulo(unidad)) c[kColUnidadNegocio] = platform::TextoCampo(unidad);
    // The column is still empty here when the lookup had no unit or a null one; the user's unit
    // fills it.
    if (vb::Trim(c[kColUnidadNegocio]).isEmpty()) c[kColUnidadNegocio] = opciones.unidadUsuario;

    f.marcada = TieneMail(f);
    return f;
}

}  // namespace

// Built once on first call; the 16 entries follow the Columna numbering, and a width of 0 means
// the list's default.
const std::array<EncabezadoColumna, kColumnas>& Encabezados()
{
    static const std::array<EncabezadoColumna, kColumnas> k = {{
        {u"Cuenta", 0, false},
        {u"Razon Social", 2900, false},
        {u"Saldo", 1500, true},
        {u"Cant.Cptes", 1000, true},
        {u"Mas Antigua", 1000, false},
        {u"Dias atraso", 1000, true},
        {u"Domicilio", 0, false},
        {u"Localidad", 0, false},
        {u"Telefono", 0, false},
        {u"Condicion de Iva", 0, false},
        {u"Tipo Doc", 0, false},
        {u"N\u00BA Documento", 0, false},
        {u"Vendedor", 0, false},
        {u"MAIL", 5000, false},
        {u"Ultimo envio", 3500, false},
        {u"Unidad de negocio", 0, false},
    }};
    return k;
}

vb::Currency SaldoMinimo(const QString& texto)
{
    return platform::gUtilidades->TextoANumero(vb::Trim(texto));
}

// unir prefixes the first condition with a blank and each later one with " AND ". Without
// incluirBajas the "Dada_de_Baja = 0" condition is always present, so the abs() branch is reached
// only when bajas are included and no range is typed.
QString CondicionClientes(const FiltroClientes& filtro)
{
    QString w;
    auto unir = [&w]() { return w.isEmpty() ? QStringLiteral(" ") : QStringLiteral(" AND "); };
    const QString desde = vb::Trim(filtro.clienteDesde);
    const QString hasta = vb::Trim(filtro.clienteHasta);
    const QString vendDesde = vb::Trim(filtro.vendedorDesde);
    const QString vendHasta = vb::Trim(filtro.vendedorHasta);
    if (!desde.isEmpty())
        w = QStringLiteral(" CODIGO >= ") + db::DB_Dll::SQLValue(desde) + QStringLiteral(" ");
    if (!hasta.isEmpty())
        w += unir() + QStringLiteral(" CODIGO <=  ") + db::DB_Dll::SQLValue(hasta) + QStringLiteral(" ");
    if (!vendDesde.isEmpty())
        w += unir() + QStringLiteral(" idVendedor >= ") +
             db::DB_Dll::SQLValue(platform::gUtilidades->AjustarCodigo(vendDesde, 4)) + QStringLiteral(" ");
    if (!vendHasta.isEmpty())
        w += unir() + QStringLiteral(" idVendedor <= ") +
             db::DB_Dll::SQLValue(platform::gUtilidades->AjustarCodigo(vendHasta, 4)) + QStringLiteral(" ");
    if (!filtro.incluirBajas) w += unir() + QStringLiteral(" Dada_de_Baja = 0 ");

    const QString minimo = vb::Trim(filtro.saldoMinimo);
    // Built even when no minimum was typed; it is used only in the two branches that need it.
    const QString literal = db::DB_Dll::SQLValue(SaldoMinimo(minimo).toPlainString(), QStringLiteral("@"));
    if (!vb::Trim(w).isEmpty()) {
        w = QStringLiteral(" WHERE ") + w;
        // With other conditions the minimum compares the signed balance; with none, a minimum
        // above zero compares the absolute balance, and a minimum of 0 or less adds no condition.
        if (!minimo.isEmpty()) w += QStringLiteral(" and ve_saldoscta.saldo >= ") + literal;
    } else if (SaldoMinimo(minimo) > vb::Currency()) {
        w = QStringLiteral(" where abs(ve_saldoscta.saldo) >= ") + literal;
    } else {
        w.clear();
    }
    return w;
}

QString SentenciaClientes(const FiltroClientes& filtro)
{
    // The inner join leaves out customers that have no row in ve_saldoscta.
    return QStringLiteral(
               "SELECT CODIGO, RAZON_SOCIAL, CONTACTO, CALLE, NUMERO, PISO, LOCALIDAD, TELEFONO, "
               "IVA,DOCUMENTO_TIPO,NUMERO_DOCUMENTO,idVENDEDOR, SALDO , MAIL FROM VT_CLIENTES inner join "
               "ve_saldoscta on vt_clientes.codigo = ve_saldoscta.cuenta") +
           CondicionClientes(filtro) + QStringLiteral(" ");
}

bool OrdenPorValor(int columna)
{
    return columna == kColSaldo || columna == kColCantidad || columna == kColMasAntigua ||
           columna == kColDiasAtraso;
}

std::optional<qint64> ValorDeOrden(const FilaCliente& fila, int columna)
{
    switch (columna) {
        case kColSaldo:
            return fila.saldo.raw();
        case kColCantidad:
            return fila.cantidad;
        // A row without a valid date gives none, so it sorts before every dated row. The days
        // column does the same, even though diasAtraso is 0 there.
        case kColMasAntigua:
            if (!fila.masAntigua.isValid()) return std::nullopt;
            return fila.masAntigua.toMSecsSinceEpoch();
        case kColDiasAtraso:
            if (!fila.masAntigua.isValid()) return std::nullopt;
            return fila.diasAtraso;
        default:
            return std::nullopt;
    }
}

bool TieneMail(const FilaCliente& fila)
{
    return !vb::Trim(fila.columnas[kColMail]).isEmpty();
}

QString TextoTotal(vb::Currency total)
{
    return core::FmtMoneda(TextoImporte(total), 2, true);
}

qint64 DiasDeAtraso(const QDateTime& fecha, const QDateTime& servidor)
{
    // Either date invalid gives 0. Otherwise the count is from date to date only, so a voucher
    // dated five days before the server's day gives 5, and one dated after it gives a negative
    // count.
    if (!fecha.isValid() || !servidor.isValid()) return 0;
    return fecha.date().daysTo(servidor.date());
}

QStringList Destinatarios(const QString& columnaMail)
{
    QStringList out;
    // "a; ;b;" gives "a" and "b": blank parts are dropped after trimming.
    for (const QString& parte : columnaMail.split(QLatin1Char(';'))) {
        const QString d = vb::Trim(parte);
        if (!d.isEmpty()) out << d;
    }
    return out;
}

ResultadoCarga CargarFilasClientes(const FiltroClientes& filtro, const OpcionesCarga& opciones,
                                   const std::function<bool(qint64, qint64)>& seguir,
                                   const std::function<void(FilaCliente&&)>& agregar)
{
    ado::Recordset rs;
    db::gDB->AbrirRecordset(SentenciaClientes(filtro), rs);
    // No rows, or a statement that did not open, ends the load before any row is added or progress
    // is reported.
    if (rs.State() != ado::adStateOpen || rs.Eof()) {
        db::gDB->CierraRecordset(rs);
        return ResultadoCarga::SinFilas;
    }
    // The reported count may be unknown, hence the clamp to 0 for the reserve. It is passed to
    // seguir only as the progress total.
    const qint64 total = rs.RecordCount();
    std::vector<Base> filas;
    filas.reserve(size_t(std::max<qint64>(total, 0)));
    // The row key must be unique: a code the view repeats keeps its first row.
    QSet<QString> vistos;
    qint64 leidas = 0;
    // For each kept row, how many rows had been read when it was kept, duplicates included. With
    // codes A, a, B, the kept rows report 1 and 3, so progress reaches the statement's count.
    std::vector<qint64> numeroDeFila;
    while (!rs.Eof()) {
        ++leidas;
        Base b;
        b.codigo = platform::TextoCampo(rs.Value(QStringLiteral("CODIGO")));
        const QString clave = ClaveCodigo(b.codigo);
        if (!vistos.contains(clave)) {
            vistos.insert(clave);
            b.razonSocial = platform::TextoCampo(rs.Value(QStringLiteral("RAZON_SOCIAL")));
            b.calle = platform::TextoCampo(rs.Value(QStringLiteral("CALLE")));
            b.numero = platform::TextoCampo(rs.Value(QStringLiteral("NUMERO")));
            b.piso = platform::TextoCampo(rs.Value(QStringLiteral("PISO")));
            b.localidad = platform::TextoCampo(rs.Value(QStringLiteral("LOCALIDAD")));
            b.telefono = platform::TextoCampo(rs.Value(QStringLiteral("TELEFONO")));
            b.iva = platform::TextoCampo(rs.Value(QStringLiteral("IVA")));
            b.tipoDoc = platform::TextoCampo(rs.Value(QStringLiteral("DOCUMENTO_TIPO")));
            b.documento = platform::TextoCampo(rs.Value(QStringLiteral("NUMERO_DOCUMENTO")));
            b.vendedor = platform::TextoCampo(rs.Value(QStringLiteral("idVENDEDOR")));
            b.mail = platform::TextoCampo(rs.Value(QStringLiteral("MAIL")));
            b.saldo = rs.Value(QStringLiteral("SALDO"));
            filas.push_back(std::move(b));
            numeroDeFila.push_back(leidas);
        }
        rs.MoveNext();
    }
    db::gDB->CierraRecordset(rs);

    const QString lector = db::gDB->Cnn().ReaderConnectionText();
    std::vector<QString> sentencias;
    // Voucher statements for the workers are built only when a reader connection text exists, one
    // per batch, in the same order as the loop below, so batch desde / 500 takes statement desde /
    // 500.
    for (size_t desde = 0; !lector.isEmpty() && desde < filas.size(); desde += kPorSentencia)
        sentencias.push_back(db::gDB->SS_TSinonimos(
            SentenciaImpagos(filas, desde, std::min(filas.size(), desde + size_t(kPorSentencia)))));
    // The workers start here, reading vouchers while this thread reads each batch's other lookups
    // and builds its rows.
    ImpagosEnHilos aparte(lector, db::gDB->Cnn().CommandTimeout, std::move(sentencias));
    for (size_t desde = 0; desde < filas.size(); desde += kPorSentencia) {
        const size_t hasta = std::min(filas.size(), desde + size_t(kPorSentencia));
        const Busquedas b =
            LeerBusquedas(filas, desde, hasta, opciones.desatendido, aparte.Tomar(desde / kPorSentencia));
        for (size_t i = desde; i < hasta; ++i) {
            // Cancelling returns at once. The rows already handed to agregar stay, and the
            // destructor of aparte waits for any statement a worker is running.
            if (!seguir(numeroDeFila[i], total)) return ResultadoCarga::Cancelada;
            agregar(ArmarFila(filas[i], b, opciones));
        }
    }
    return ResultadoCarga::Completa;
}

}  // namespace balances
