/*
 * Builds the print rows of a receipt or payment order in AUX_MV_CPTE for the current workstation,
 * then fills the caller's formula list from the totals gathered on the way. Generador clears the
 * workstation's rows and opens one writable recordset on that table, plus two read lists: the
 * applied vouchers of the voucher and its ledger lines. It walks both lists in step, and each
 * saved row pairs an applied voucher (left columns) with a payment line (right columns), while
 * retention and discount lines only add to the totals. After that come extra rows for other
 * documents, blank filler rows, extra copies and a fallback read of retentions from the voucher
 * header. Every step runs through Paso, which decides whether an error stops the whole build.
 */
#include "printing/receipts/imp_recibos.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include <QDateTime>

#include "core/amount_text.h"
#include "core/command_line.h"
#include "core/config_store.h"
#include "core/error_reporter.h"
#include "db/db_dll.h"
#include "platform/ado/ado.h"
#include "platform/ado/ado_errors.h"
#include "platform/runtime/currency.h"
#include "platform/runtime/error_log.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"
#include "printing/receipts/cuentas_medios_pago.h"
#include "printing/receipts/recibo_formulas.h"

namespace printing {

namespace IMP_Recibos {
namespace {

// Errors with this number, and ado::kErrCommandFailed, are logged to KQERR.LOG by Paso and
// skipped, never shown to the user.
constexpr qint64 kErrSaltado401 = 401;
// Answers of core::MostrarError: retry runs the failed step again, ignore goes on, and any other
// answer ends the build.
constexpr int kRespuestaReintentar = 4;
constexpr int kRespuestaIgnorar = 5;
// Currency code written to column 10 for cheque, card and other-document rows, whose amounts are
// taken as they stand.
const QString kMonedaLocal = QStringLiteral("   1");

// Case-insensitive, so voucher types, accounts and configuration answers match in any case; for
// example "cb" equals "CB".
bool Iguales(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// An invalid QVariant counts as Null too, so a missing field and a Null field take the same path.
bool EsNulo(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// True when valor equals any listed text, ignoring case; an empty list gives false.
bool EsUnoDe(const QString& valor, std::initializer_list<const char*> lista)
{
    for (const char* v : lista)
        if (Iguales(valor, QLatin1String(v))) return true;
    return false;
}

// Tags the runtime error with kRutinaRecibo, so MostrarError and the error log name this routine.
vb::VbError ErrorVb(qint64 numero)
{
    return vb::RuntimeError(numero, QString::fromLatin1(kRutinaRecibo));
}

// A date field in the system's date form (dd/mm/yyyy).
QString TextoFecha(const QVariant& v)
{
    // A text that parses as a date goes out through CStr of the parsed date; anything else, Null
    // included, goes through CStr unchanged.
    const QVariant valor = platform::gUtilidades->ValorCampo(v);
    if (valor.typeId() == QMetaType::QString) {
        if (const auto fecha = vb::ParseDate(valor.toString())) return vb::CStr(QVariant(*fecha));
    }
    return vb::CStr(valor);
}

// Every amount summed into the totals is read through the suite's text-to-number rule here.
vb::Currency Numero(const QString& texto)
{
    return platform::gUtilidades->TextoANumero(texto);
}

// An amount of the rows: the configured decimals, no grouping.
QString ImporteFila(const QString& texto)
{
    return core::FmtMoneda(texto, core::kDecimalesConfigurados, false);
}

// The columns COLUMNA1..COLUMNA13 of the row being built; an unset one is saved as Null.
struct Fila {
    // Index 0 is never used, so column n sits at index n. An unset column is left out of the new
    // row in GuardarFila and stays Null, while an empty string is written as empty text.
    std::array<std::optional<QString>, 14> columnas;
    // Callers use indexes 1 to 13 only.
    std::optional<QString>& operator[](int n) { return columnas[std::size_t(n)]; }
    // Lets Ejecutar add columns 9, 3 and 11 to the totals whether or not the left side was filled.
    QString texto(int n) const { return columnas[std::size_t(n)].value_or(QString()); }
};

// The recordsets and totals are members, so the row loop, the payment-side helpers and
// RespaldoRetenciones all share them. Ejecutar is the only entry point.
class Generador {
public:
    // id_ joins the branch, number and letter as they come: "0001", "00001234" and "A" give
    // "000100001234A". tc4_ is the trimmed type passed through CortarTexto with 4, and it is used
    // where the tables are keyed by that form.
    Generador(const QString& tc, const QString& sucursal, const QString& numero, const QString& letra,
              const QString& cuenta, QStringList& formulas, qint32 copias, qint32 items)
        : tc_(tc),
          sucursal_(sucursal),
          numero_(numero),
          letra_(letra),
          cuenta_(cuenta),
          formulas_(formulas),
          copias_(copias),
          items_(items),
          id_(sucursal + numero + letra),
          tc4_(platform::gUtilidades->CortarTexto(vb::Trim(tc), 4))
    {
        // A blank account leaves clausulaCuenta_ empty, so the queries cover every account.
        // Otherwise each query that appends the clause is limited to that account; its blanks at
        // both ends let it sit between clauses.
        if (!vb::Trim(cuenta_).isEmpty())
            clausulaCuenta_ = QStringLiteral(" AND CUENTA = ") + db::DB_Dll::SQLValue(vb::Trim(cuenta_)) +
                              QStringLiteral(" ");
    }

    void Ejecutar();

private:
    // One step under the procedure's error handling: true to go on, false to leave the call.
    bool Paso(const std::function<vb::VbError()>& paso);
    // Opens forward-only and read-only. A list that does not end up open is reported as
    // kErrObjectClosed, and filas is zero then.
    vb::VbError AbrirLista(const QString& sql, ado::Recordset& rs, long& filas);
    // Runs on the shared connection. A null result becomes the connection's error; when resultado
    // is given it takes ownership of the recordset.
    vb::VbError EjecutarDirecto(const QString& sql, std::unique_ptr<ado::Recordset>* resultado = nullptr);
    vb::VbError LadoIzquierdo(Fila& fila);
    vb::VbError LineaActual(Fila& fila, bool& sinClase);
    vb::VbError FormatoEfectivo(Fila& fila, const QString& descripcion);
    vb::VbError FormatoCheque(Fila& fila, const QString& descripcion);
    vb::VbError FormatoTarjeta(Fila& fila, const QString& descripcion);
    bool LadoDePago(Fila& fila);
    vb::VbError GuardarFila(const Fila& fila);
    bool OtrosDocumentos();
    bool FilasEnBlanco();
    bool Copias();
    bool RespaldoRetenciones();

    QString tc_, sucursal_, numero_, letra_, cuenta_;
    // The caller's list, filled only by ArmarFormulasRecibo at the end of a full build; it must
    // outlive the object.
    QStringList& formulas_;
    qint32 copias_, items_;
    QString id_, tc4_, clausulaCuenta_;

    // Set from the IncluirCuitLibrador setting; when true, cheque rows append the drawer text to
    // the cheque number.
    bool textoLibrador_ = false;
    bool esCobranza_ = false;
    // Filled by CuentaIVADF in Ejecutar. LineaActual clears cuentaDescuento_ when it equals
    // cuenta_ on a line that is not the party's own.
    QString cuentaRetIVA_, cuentaRetIB_, cuentaRetGanancias_, cuentaDescuento_;
    // Running sums from the row loop, OtrosDocumentos and RespaldoRetenciones; reset in Ejecutar
    // before the loop.
    TotalesRecibo totales_;
    // Writable recordset on AUX_MV_CPTE opened by Ejecutar; GuardarFila adds each row through it.
    ado::Recordset filas_;
    // Applied vouchers grouped per origin and account; they drive the left columns.
    ado::Recordset aplicados_;
    // Ledger lines of the voucher; they drive the payment columns and the retention and discount
    // sums.
    ado::Recordset lineas_;
    // Kept so that RespaldoRetenciones knows when the voucher had no ledger lines at all.
    long cantidadLineas_ = 0;
    // True when there are at least as many applied vouchers as ledger lines; it decides which
    // tables LadoIzquierdo searches for the date and amount.
    bool aplicadosLideran_ = true;
};

bool Generador::Paso(const std::function<vb::VbError()>& paso)
{
    // The loop reruns the same step while the user answers retry, so each step has to be safe to
    // repeat from its start.
    for (;;) {
        const vb::VbError error = paso();
        if (!error.isError()) return true;
        // The message is only used for the log line of skipped errors.
        const QString mensaje = QStringLiteral("Ha ocurrido el Siguiente Error (") +
                                QString::number(error.Number) + QStringLiteral(") ") +
                                vb::Trim(error.Description);
        if (error.Number == kErrSaltado401 || error.Number == ado::kErrCommandFailed) {
            // Skipped as the suite skips them, but never without a trace: a receipt printed
            // short of a row can then be explained.
            platform::AppendErrorLog(
                core::CarpetaLogErrores() + QStringLiteral("KQERR.LOG"),
                platform::FormatErrorLogLine(QDateTime::currentDateTime(), QString::fromLatin1(kRutinaRecibo),
                                             mensaje, 0));
            return true;
        }
        // Ignore returns true and the build goes on; any other answer returns false, and every
        // caller then leaves Ejecutar before the formulas are built.
        const int respuesta = core::MostrarError(error, -1, QString::fromLatin1(kRutinaRecibo));
        if (respuesta == kRespuestaReintentar) continue;
        return respuesta == kRespuestaIgnorar;
    }
}

vb::VbError Generador::AbrirLista(const QString& sql, ado::Recordset& rs, long& filas)
{
    // Reset first, so a failed open reports zero rows.
    filas = 0;
    db::gDB->AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly);
    if (rs.State() != ado::adStateOpen) return ado::RecordsetError(ado::kErrObjectClosed);
    filas = rs.RecordCount();
    return vb::VbError();
}

vb::VbError Generador::EjecutarDirecto(const QString& sql, std::unique_ptr<ado::Recordset>* resultado)
{
    // Executed directly on the connection, not through AbrirRecordset, so the result comes back as
    // an owned pointer.
    ado::Connection& cnn = db::gDB->Cnn();
    std::unique_ptr<ado::Recordset> rs = cnn.Execute(sql, nullptr, -1);
    if (!rs) return ado::ExecuteError(cnn);
    if (resultado) *resultado = std::move(rs);
    return vb::VbError();
}

// The applied voucher of the current entry: its id, date, total, applied amount and balance.
vb::VbError Generador::LadoIzquierdo(Fila& fila)
{
    const QString tipo = vb::CStr(aplicados_.Value(QStringLiteral("TCO_ORIGEN")));
    const QString sucursal = vb::CStr(aplicados_.Value(QStringLiteral("SUCURSAL_ORIGEN")));
    const QString numero = vb::CStr(aplicados_.Value(QStringLiteral("NUMERO_ORIGEN")));
    const QString letra = vb::CStr(aplicados_.Value(QStringLiteral("LETRA_ORIGEN")));
    const QString importe = platform::TextoCampo(aplicados_.Value(QStringLiteral("IMPORTE")));
    // The field reads store failures in LastError instead of stopping, so one check after all the
    // reads covers them.
    if (aplicados_.LastError.isError()) return aplicados_.LastError;
    // Column 2 is the origin id: type "FC", branch "0001", number "00001234" and letter "A" give
    // "FC-000100001234A".
    fila[2] = QString(tipo + QStringLiteral("-") + sucursal + numero + letra);

    const QString tipo4 = db::DB_Dll::SQLValue(platform::gUtilidades->CortarTexto(vb::Trim(tipo), 4));
    const QString idOrigen = db::DB_Dll::SQLValue(QString(sucursal + numero + letra));
    std::unique_ptr<ado::Recordset> rs;
    // Each call replaces rs with its own result and sets hallada only when that result is open and
    // has a first row; on error hallada stays false.
    auto primeraFila = [&](const QString& sql, bool& hallada) {
        hallada = false;
        const vb::VbError error = EjecutarDirecto(sql, &rs);
        if (error.isError()) return error;
        hallada = rs && rs->State() == ado::adStateOpen && !rs->Eof();
        return vb::VbError();
    };
    bool hallada = false;
    // Applied vouchers lead: the SISTEMA of the type in V_TA_CPTE picks the header table
    // ("COMPRAS" gives C_MV_CPTE, any other value V_MV_CPTE). With no header row, the ledger is
    // searched by the joined branch, number and letter.
    if (aplicadosLideran_) {
        const QString sistema = vb::CStr(db::gDB->DatosTabla(
            QStringLiteral("V_TA_CPTE"), tipo, QStringLiteral("SISTEMA"), QStringLiteral("Codigo")));
        const QString tabla = Iguales(vb::Trim(sistema), QStringLiteral("COMPRAS"))
                                  ? QStringLiteral("C_MV_CPTE")
                                  : QStringLiteral("V_MV_CPTE");
        vb::VbError error = primeraFila(
            QStringLiteral("SELECT FECHA,IMPORTE FROM ") + tabla + QStringLiteral(" WHERE TC = ") + tipo4 +
                QStringLiteral(" AND IDCOMPROBANTE = ") + idOrigen + QStringLiteral(" ") + clausulaCuenta_,
            hallada);
        if (error.isError()) return error;
        if (!hallada) {
            error = primeraFila(QStringLiteral("SELECT FECHA,IMPORTE FROM MV_ASIENTOS WHERE TC = ") + tipo4 +
                                    QStringLiteral(" AND SUCURSAL + NUMERO + LETRA = ") + idOrigen +
                                    QStringLiteral(" ") + clausulaCuenta_,
                                hallada);
            if (error.isError()) return error;
        }
        // When neither table has the voucher, columns 1 and 9 stay unset and are saved as Null.
        if (hallada) {
            fila[1] = TextoFecha(rs->Value(QStringLiteral("FECHA")));
            fila[9] = ImporteFila(platform::TextoCampo(rs->Value(QStringLiteral("IMPORTE"))));
        }
    } else {
        // Lines lead: only sales headers are tried, then the ledger by separate branch, number and
        // letter fields.
        vb::VbError error = primeraFila(QStringLiteral("SELECT FECHA,IMPORTE FROM V_MV_CPTE WHERE TC = ") +
                                            tipo4 + QStringLiteral(" AND IDCOMPROBANTE = ") + idOrigen +
                                            QStringLiteral(" ") + clausulaCuenta_,
                                        hallada);
        if (error.isError()) return error;
        if (hallada) {
            fila[1] = TextoFecha(rs->Value(QStringLiteral("FECHA")));
            fila[9] = ImporteFila(platform::TextoCampo(rs->Value(QStringLiteral("IMPORTE"))));
        } else {
            error = primeraFila(
                QStringLiteral("SELECT FECHA,CABIMPORTE, FECHASUBDIARIO FROM MV_ASIENTOS WHERE TC = ") +
                    tipo4 + QStringLiteral(" AND SUCURSAL = ") + db::DB_Dll::SQLValue(sucursal) +
                    QStringLiteral(" AND NUMERO = ") + db::DB_Dll::SQLValue(numero) +
                    QStringLiteral(" AND LETRA = ") + db::DB_Dll::SQLValue(letra) + QStringLiteral(" ") +
                    clausulaCuenta_,
                hallada);
            if (error.isError()) return error;
            if (hallada) {
                // A non-Null FECHASUBDIARIO wins over FECHA for the printed date.
                const QVariant subdiario = rs->Value(QStringLiteral("FECHASUBDIARIO"));
                fila[1] = TextoFecha(EsNulo(subdiario) ? rs->Value(QStringLiteral("FECHA")) : subdiario);
                fila[9] = ImporteFila(platform::TextoCampo(rs->Value(QStringLiteral("CABIMPORTE"))));
            }
        }
    }

    // The balance query appends clausulaCuenta_ with no space of its own, which is fine because
    // the clause starts with one.
    const vb::VbError error = primeraFila(
        QStringLiteral("SELECT SALDO FROM VE_SALDOAPLICACION WHERE TCO_ORIGEN = ") + tipo4 +
            QStringLiteral(" AND SUCURSAL_ORIGEN = ") + db::DB_Dll::SQLValue(sucursal) +
            QStringLiteral(" AND NUMERO_ORIGEN = ") + db::DB_Dll::SQLValue(numero) +
            QStringLiteral(" AND LETRA_ORIGEN = ") + db::DB_Dll::SQLValue(letra) + clausulaCuenta_,
        hallada);
    if (error.isError()) return error;
    // With no balance row, column 11 prints "0" rather than staying Null.
    fila[11] = hallada ? ImporteFila(vb::CStr(rs->Value(QStringLiteral("SALDO")))) : QStringLiteral("0");
    // Column 3 is the applied amount, the SUM(IMPORTE) of the grouped applied row.
    fila[3] = ImporteFila(importe);
    return vb::VbError();
}

vb::VbError Generador::FormatoEfectivo(Fila& fila, const QString& descripcion)
{
    const QVariant importe = lineas_.Value(QStringLiteral("Importe"));
    const QVariant moneda = lineas_.Value(QStringLiteral("Moneda"));
    const QVariant cotizacion =
        platform::gUtilidades->ValorCampo(lineas_.Value(QStringLiteral("Cotizacion")));
    const QString lado = platform::TextoCampo(lineas_.Value(QStringLiteral("Debe-Haber")));
    if (lineas_.LastError.isError()) return lineas_.LastError;
    // A Null amount or currency stops the line before any payment column is set.
    if (EsNulo(importe) || EsNulo(moneda)) return ErrorVb(vb::kErrInvalidUseOfNull);
    const vb::Currency monto = Numero(vb::CStr(importe));
    // Sign rule: on payment orders (PG, OPG, PGFP) a debit line is negated, and on receipts (CB,
    // CBFP) a credit line is. A CB line of 100 on side "H" prints -100 and takes 100 off
    // mediosPago.
    const bool negar = (EsUnoDe(tc_, {"PG", "OPG", "PGFP"}) && Iguales(lado, QStringLiteral("D"))) ||
                       (EsUnoDe(tc_, {"CB", "CBFP"}) && Iguales(lado, QStringLiteral("H")));
    const vb::Currency firmado = negar ? -monto : monto;
    // A currency code above 1 counts as foreign. A zero rate then ends the line with division by
    // zero before any column is set.
    const bool extranjera = Numero(vb::CStr(moneda)) > vb::Currency::fromInt(1);
    QString cantidad = vb::CStr(importe);
    if (extranjera) {
        const vb::Currency cambio = Numero(vb::CStr(cotizacion));
        if (cambio == vb::Currency()) return ErrorVb(vb::kErrDivisionByZero);
        // Column 13 is the amount divided by the rate: 1000 at a rate of 200 gives the quotient 5,
        // as text from CocienteTexto; in local currency it is the raw amount.
        cantidad = CocienteTexto(monto, cambio);
    }
    fila[4] = descripcion;
    fila[8] = ImporteDosDecimales(firmado);
    fila[10] = vb::CStr(moneda);
    fila[12] = vb::CStr(cotizacion);
    fila[13] = cantidad;
    // Only foreign-currency lines print the rate and quantity in column 6.
    if (extranjera)
        fila[6] = QStringLiteral("Cotiz: ") + vb::CStr(cotizacion) + QStringLiteral(" Cant: ") + cantidad;
    // The signed amount is what reaches the payment-means total.
    totales_.mediosPago += firmado;
    return vb::VbError();
}

vb::VbError Generador::FormatoCheque(Fila& fila, const QString& descripcion)
{
    const QVariant importe = lineas_.Value(QStringLiteral("Importe"));
    const QVariant propio = platform::gUtilidades->ValorCampo(lineas_.Value(QStringLiteral("ChPropio")));
    const QString numero = platform::TextoCampo(lineas_.Value(QStringLiteral("NROCOMPROBANTEBANCARIO")));
    const QString librador =
        vb::Trim(platform::TextoCampo(lineas_.Value(QStringLiteral("tj_observaciones"))));
    const QString banco = platform::TextoCampo(lineas_.Value(QStringLiteral("IdBanco")));
    const QVariant vencimiento = lineas_.Value(QStringLiteral("vencimiento"));
    if (lineas_.LastError.isError()) return lineas_.LastError;
    if (EsNulo(importe)) return ErrorVb(vb::kErrInvalidUseOfNull);
    bool esPropio = false;
    // An empty ChPropio means not own; otherwise TryCBool decides, and a value it cannot convert
    // leaves the flag false.
    if (!vb::CStr(propio).isEmpty()) vb::TryCBool(propio, esPropio);
    fila[4] = esPropio ? descripcion + QStringLiteral("(Propio)") : descripcion;
    QString comprobante = numero.toUpper();
    // The drawer text is added only when the setting asks for it and the field is not blank; it
    // passes through QuitarCaracteres and goes in parentheses.
    if (textoLibrador_ && !librador.isEmpty())
        comprobante +=
            QStringLiteral(" (") +
            platform::gUtilidades->QuitarCaracteres(librador, QStringLiteral("-"), QStringLiteral("/")) +
            QStringLiteral(")");
    fila[5] = comprobante;
    // Column 6 is the bank code followed by its V_TA_BANCOS description.
    fila[6] =
        banco + QStringLiteral("-") +
        vb::CStr(db::gDB->DatosTabla(QStringLiteral("V_TA_BANCOS"), banco, QStringLiteral("DESCRIPCION"),
                                     QStringLiteral("IDBANCO"), 8, QString(), true, false));
    fila[7] = TextoFecha(vencimiento);
    // Cheque amounts are never negated, unlike cash lines.
    const vb::Currency monto = Numero(vb::CStr(importe));
    fila[8] = ImporteDosDecimales(monto);
    fila[10] = kMonedaLocal;
    totales_.mediosPago += monto;
    return vb::VbError();
}

vb::VbError Generador::FormatoTarjeta(Fila& fila, const QString& descripcion)
{
    const QVariant importe = lineas_.Value(QStringLiteral("Importe"));
    const QString cupon = platform::TextoCampo(lineas_.Value(QStringLiteral("TJ_NroCupon")));
    const QVariant socio = lineas_.Value(QStringLiteral("TJ_NroSocio"));
    const QString cuotas = platform::TextoCampo(lineas_.Value(QStringLiteral("TJ_cuotas")));
    if (lineas_.LastError.isError()) return lineas_.LastError;
    if (EsNulo(importe)) return ErrorVb(vb::kErrInvalidUseOfNull);
    // Card rows always carry the "(Propio)" mark, whatever the line holds.
    fila[4] = descripcion + QStringLiteral("(Propio)");
    fila[5] = cupon.toUpper();
    // Column 6 is set only when the member number is not Null.
    if (!EsNulo(socio)) fila[6] = QStringLiteral("Socio: ") + vb::CStr(socio);
    fila[7] = QStringLiteral(" Nº Cuotas ") + cuotas;
    const vb::Currency monto = Numero(vb::CStr(importe));
    fila[8] = ImporteDosDecimales(monto);
    fila[10] = kMonedaLocal;
    totales_.mediosPago += monto;
    return vb::VbError();
}

// The current payment line: summed into a retention or the discount, printed on the row, or of
// no class (`sinClase`), which the caller passes over.
vb::VbError Generador::LineaActual(Fila& fila, bool& sinClase)
{
    // Reset first, so an error returned below leaves the flag false and the caller saves the row
    // as it stands.
    sinClase = false;
    const QString cuentaLinea = platform::TextoCampo(lineas_.Value(QStringLiteral("Cuenta")));
    const QString detalle = platform::TextoCampo(lineas_.Value(QStringLiteral("Detalle")));
    const QString importe = platform::TextoCampo(lineas_.Value(QStringLiteral("Importe")));
    if (lineas_.LastError.isError()) return lineas_.LastError;
    // With the applied list ended, the comparison account is empty.
    const QString cuentaAplicado = aplicados_.State() == ado::adStateOpen && !aplicados_.Eof()
                                       ? platform::TextoCampo(aplicados_.Value(QStringLiteral("CUENTA")))
                                       : QString();

    // A line on the party's own account never prints as a payment means.
    QString descripcion;
    const bool efectivo = EsCuentaEfectivo(QString(), descripcion, cuentaLinea);
    // A line counts as the party's own when an account was given and the line matches both it and
    // the current applied voucher's account, or when it is a cash account equal to the given
    // account.
    const bool dePartida =
        (!cuenta_.isEmpty() && Iguales(cuentaLinea, cuentaAplicado) && Iguales(cuentaLinea, cuenta_)) ||
        (efectivo && Iguales(cuenta_, cuentaLinea));
    // The clearing lasts for the rest of the build, so later lines on that account are no longer
    // summed as discount.
    if (!dePartida && Iguales(cuentaDescuento_, cuenta_)) cuentaDescuento_.clear();
    // The first non-blank Detalle becomes the receipt's concept.
    if (vb::Trim(totales_.concepto).isEmpty()) totales_.concepto = vb::Trim(detalle);

    const vb::Currency monto = Numero(importe);
    // Checks run in a fixed order: retentions, then the discount, then payment means. A line
    // matching a retention or the discount is only summed and leaves the payment columns unset,
    // but the row is still saved.
    if (Iguales(CuentaRetencionOtra(cuentaLinea), cuentaLinea)) {
        QString auxiliar;
        // For other retentions, a CTA_RET_OTRA_<account> setting in DATOS equal to "SU" sends the
        // amount to the SUSS total; any other value sends it to the other-retentions total.
        if (Iguales(
                core::Cfg(QStringLiteral("CTA_RET_OTRA_") + cuentaLinea, auxiliar, QStringLiteral("DATOS")),
                QStringLiteral("SU")))
            totales_.retSUSS += monto;
        else
            totales_.retOtras += monto;
        return vb::VbError();
    }
    if (Iguales(CuentaRetencionIVA(cuentaLinea), cuentaLinea)) {
        totales_.retIVA += monto;
        return vb::VbError();
    }
    if (Iguales(CuentaRetencionIIBB(cuentaLinea), cuentaLinea)) {
        totales_.retIIBB += monto;
        return vb::VbError();
    }
    if (Iguales(CuentaRetencionGanancias(cuentaLinea), cuentaLinea)) {
        totales_.retGanancias += monto;
        return vb::VbError();
    }
    if (Iguales(cuentaLinea, cuentaDescuento_)) {
        totales_.descuentos += monto;
        return vb::VbError();
    }
    if (efectivo && !dePartida) return FormatoEfectivo(fila, descripcion);

    QString descripcionCheque;
    // codigo is reset before each bank-like check because those calls may return the account's
    // main code in it. The description comes from whichever check filled it last.
    QString codigo = cuentaLinea;
    const bool cheque = EsCuentaCheque(QString(), descripcionCheque, cuentaLinea);
    const bool banco = EsCuentaBanco(QString(), codigo, QString(), descripcionCheque);
    codigo = cuentaLinea;
    const bool debito = EsCuentaDB(QString(), codigo, QString(), descripcionCheque);
    if ((cheque || banco || debito) && !dePartida) return FormatoCheque(fila, descripcionCheque);

    QString descripcionTarjeta;
    if (EsCuentaTarjeta(QString(), descripcionTarjeta, cuentaLinea) && !dePartida)
        return FormatoTarjeta(fila, descripcionTarjeta);

    QString descripcionDC;
    codigo = cuentaLinea;
    // Credit accounts print with the cash layout, sign rule included.
    if (EsCuentaDC(QString(), codigo, QString(), descripcionDC) && !dePartida)
        return FormatoEfectivo(fila, descripcionDC);

    // Lines of no class leave the row untouched for LadoDePago to pass over.
    sinClase = true;
    return vb::VbError();
}

// The payment side of the row: lines of no class are passed over until one is printed or
// summed, or the list ends. False when the call must end.
bool Generador::LadoDePago(Fila& fila)
{
    for (;;) {
        bool sinClase = false;
        // An ignored error leaves sinClase false, so the row goes on with whatever columns were
        // already set.
        if (!Paso([&] { return LineaActual(fila, sinClase); })) return false;
        if (!sinClase) return true;
        lineas_.MoveNext();
        // Reaching the end returns true with the payment columns unset, and Ejecutar still saves
        // the row.
        if (lineas_.Eof()) return true;
    }
}

vb::VbError Generador::GuardarFila(const Fila& fila)
{
    // Cleared so that only this row's failures are checked below.
    filas_.LastError = vb::VbError();
    if (filas_.State() != ado::adStateOpen) return ado::RecordsetError(ado::kErrObjectClosed);
    filas_.AddNew();
    // The workstation, TC and id key the row for FilasEnBlanco and Copias; Tipo "1" marks the
    // first copy, which Copias duplicates.
    filas_.Fields(QStringLiteral("Usuario")).setValue(core::gPuesto);
    filas_.Fields(QStringLiteral("TC")).setValue(tc_);
    filas_.Fields(QStringLiteral("IdComprobante")).setValue(id_);
    filas_.Fields(QStringLiteral("IdComplemento")).setValue(QStringLiteral("0"));
    filas_.Fields(QStringLiteral("Tipo")).setValue(QStringLiteral("1"));
    for (int n = 1; n <= 13; ++n) {
        const auto& valor = fila.columnas[std::size_t(n)];
        if (valor) filas_.Fields(QStringLiteral("COLUMNA") + QString::number(n)).setValue(*valor);
    }
    // A failed field write cancels the new row, so filas_ does not stay in edit mode for the next
    // AddNew.
    if (filas_.LastError.isError()) {
        const vb::VbError error = filas_.LastError;
        filas_.CancelUpdate();
        return error;
    }
    if (!filas_.Update()) {
        // When the recordset holds no error of its own, the connection's error is reported.
        const vb::VbError error =
            filas_.LastError.isError() ? filas_.LastError : ado::ExecuteError(db::gDB->Cnn());
        filas_.CancelUpdate();
        return error;
    }
    return vb::VbError();
}

bool Generador::OtrosDocumentos()
{
    QString tipos;
    // Only receipts (CB, CBCT, CBFP) and payment orders (PG, OPG, PGFP) list other documents; any
    // other type returns true with nothing added.
    if (EsUnoDe(tc_, {"CB", "CBCT", "CBFP"}))
        tipos = QStringLiteral("(TC = 'NC' OR TC = 'CB' OR TC = 'CBCT' OR TC = 'CBFP') ");
    else if (EsUnoDe(tc_, {"PG", "OPG", "PGFP"}))
        tipos = QStringLiteral(
            "(TC = 'NCC' OR TC = 'NCCP' OR TC = 'ND' OR TC = 'FC'  OR TC = 'PG' OR TC = 'OPG' OR "
            "TC = 'CJA' OR TC = 'CC' OR TC = 'RC') ");
    else
        return true;
    // The voucher itself is left out by its type without regard to the blanks it is stored with.
    const QString sql = QStringLiteral("SELECT * FROM MV_APLICACION WHERE TC_PRINT = ") +
                        db::DB_Dll::SQLValue(tc4_) + QStringLiteral(" AND IDCOMPROBANTE_PRINT = ") +
                        db::DB_Dll::SQLValue(id_) + QStringLiteral(" AND ") + tipos + clausulaCuenta_ +
                        QStringLiteral(" AND NOT (RTRIM(TC) = ") + db::DB_Dll::SQLValue(vb::Trim(tc_)) +
                        QStringLiteral(" AND IDCOMPROBANTE = ") + db::DB_Dll::SQLValue(id_) +
                        QStringLiteral(") ORDER BY IDCOMPROBANTE_PRINT");
    ado::Recordset documentos;
    long cantidad = 0;
    if (!Paso([&] { return AbrirLista(sql, documentos, cantidad); })) return false;
    // If the list was not opened and its error was ignored, there is nothing to add.
    if (documentos.State() != ado::adStateOpen) return true;
    while (!documentos.Eof()) {
        Fila fila;
        const bool seguir = Paso([&] {
            const QString tipo = vb::CStr(documentos.Value(QStringLiteral("TC")));
            const QString comprobante = vb::CStr(documentos.Value(QStringLiteral("IdComprobante")));
            const QVariant importe = documentos.Value(QStringLiteral("Importe"));
            if (documentos.LastError.isError()) return documentos.LastError;
            // Each document gets its own row: the type in column 4, type and id in column 6, the
            // amount in column 8. The amount is added to mediosPago unsigned.
            fila[4] = tipo;
            fila[6] = tipo + QStringLiteral(" ") + comprobante;
            fila[8] = ImporteFila(vb::CStr(importe));
            fila[10] = kMonedaLocal;
            totales_.mediosPago += Numero(platform::TextoCampo(importe));
            return GuardarFila(fila);
        });
        if (!seguir) return false;
        documentos.MoveNext();
    }
    db::gDB->CierraRecordset(documentos);
    return true;
}

bool Generador::FilasEnBlanco()
{
    // Items of -1 turns padding off.
    if (items_ == -1) return true;
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE TC = ") +
                        db::DB_Dll::SQLValue(tc_) + QStringLiteral(" AND IdComprobante = ") +
                        db::DB_Dll::SQLValue(id_) + QStringLiteral(" AND Usuario = ") +
                        db::DB_Dll::SQLValue(core::gPuesto);
    long cantidad = 0;
    if (!Paso([&] {
            ado::Recordset rs;
            long filas = 0;
            const vb::VbError error = AbrirLista(sql, rs, filas);
            if (error.isError()) return error;
            // The count is read through Val of the first field's text.
            cantidad = long(vb::Val(vb::CStr(rs.Fields(0).Value())));
            db::gDB->CierraRecordset(rs);
            return vb::VbError();
        }))
        return false;
    // Nothing is padded when the voucher has no rows or already has Items or more: 3 rows with
    // Items 10 get 7 blank rows, with column 4 holding two spaces and Tipo '1'.
    if (cantidad == 0 || cantidad >= items_) return true;
    const QString insercion =
        QStringLiteral(
            " INSERT INTO AUX_MV_CPTE (TC,IDCOMPROBANTE,IDCOMPLEMENTO, USUARIO,COLUMNA4,TIPO) "
            "VALUES (") +
        db::DB_Dll::SQLValue(tc_) + QStringLiteral(",") + db::DB_Dll::SQLValue(id_) + QStringLiteral(",0,") +
        db::DB_Dll::SQLValue(core::gPuesto) + QStringLiteral(",'  ','1')");
    for (long n = cantidad; n < items_; ++n)
        if (!Paso([&] { return EjecutarDirecto(insercion); })) return false;
    return true;
}

bool Generador::Copias()
{
    // Copies 2 up to copias_ each duplicate the Tipo '1' rows, blank rows included, with Tipo set
    // to the copy number. A value of 1 or less adds nothing. Columns 1 to 11, Seccion, header and
    // footer are carried over.
    for (qint32 copia = 2; copia <= copias_; ++copia) {
        const QString sql =
            QStringLiteral(
                "INSERT INTO AUX_MV_CPTE (TC, Usuario, Seccion, IdComprobante, IdComplemento, COLUMNA1, "
                "COLUMNA2, COLUMNA3, COLUMNA4, COLUMNA5, COLUMNA6, COLUMNA7, COLUMNA8, Encabezado, "
                "PieDePagina, COLUMNA9, COLUMNA10, COLUMNA11, Tipo) SELECT TC, Usuario, Seccion, "
                "IdComprobante, IdComplemento, COLUMNA1, COLUMNA2, COLUMNA3, COLUMNA4, COLUMNA5, COLUMNA6, "
                "COLUMNA7, COLUMNA8, Encabezado, PieDePagina, COLUMNA9, COLUMNA10, COLUMNA11, ") +
            db::DB_Dll::SQLValue(QString::number(copia)) +
            QStringLiteral(" FROM AUX_MV_CPTE WHERE Usuario = ") + db::DB_Dll::SQLValue(core::gPuesto) +
            QStringLiteral(" AND TC = ") + db::DB_Dll::SQLValue(tc_) +
            QStringLiteral(" AND IdComprobante = ") + db::DB_Dll::SQLValue(id_) +
            QStringLiteral(" AND Tipo = '1'");
        if (!Paso([&] { return EjecutarDirecto(sql); })) return false;
    }
    return true;
}

bool Generador::RespaldoRetenciones()
{
    const QString sql = QStringLiteral("SELECT * From V_MV_CPTE  WHERE TC = ") + db::DB_Dll::SQLValue(tc4_) +
                        QStringLiteral(" AND IDCOMPROBANTE = ") + db::DB_Dll::SQLValue(id_);
    // leer reads the voucher header from V_MV_CPTE; an empty result leaves the totals as they are,
    // and a read error is returned after the list is closed.
    auto leer = [&](const std::function<void(ado::Recordset&)>& usar) {
        return Paso([&] {
            ado::Recordset rs;
            long filas = 0;
            const vb::VbError error = AbrirLista(sql, rs, filas);
            if (error.isError()) return error;
            if (!rs.Eof()) usar(rs);
            const vb::VbError lectura = rs.LastError;
            db::gDB->CierraRecordset(rs);
            return lectura;
        });
    };
    auto monto = [](ado::Recordset& rs, const char* campo) {
        return Numero(platform::TextoCampo(rs.Value(QLatin1String(campo))));
    };
    // With nothing summed from lines and no ledger lines at all, the retentions and discount come
    // from the header fields instead.
    if (totales_.retGanancias + totales_.retIVA + totales_.retIIBB + totales_.descuentos == vb::Currency() &&
        cantidadLineas_ == 0) {
        if (!leer([&](ado::Recordset& rs) {
                totales_.retGanancias = monto(rs, "RetGan_Importe");
                totales_.retIVA = monto(rs, "RetIVA_importe");
                totales_.retIIBB = monto(rs, "RETIBR_Importe");
                totales_.descuentos = monto(rs, "ImpDescuento1");
                totales_.retSUSS = monto(rs, "retsuss_importe");
            }))
            return false;
    }
    // SUSS is read again whenever it is still zero, even when the other sums came from lines.
    if (totales_.retSUSS == vb::Currency()) {
        if (!leer([&](ado::Recordset& rs) { totales_.retSUSS = monto(rs, "retsuss_importe"); })) return false;
    }
    return true;
}

void Generador::Ejecutar()
{
    QString auxiliar;
    // Read once per build; FormatoCheque uses it for every cheque row.
    textoLibrador_ =
        Iguales(core::Cfg(QStringLiteral("IncluirCuitLibrador"), auxiliar, QStringLiteral("DATOS")),
                QStringLiteral("SI"));
    esCobranza_ = EsUnoDe(tc_, {"CB", "CBFP", "CBCT"});
    CuentaIVADF(cuentaRetIVA_, cuentaRetIB_, cuentaRetGanancias_, cuentaDescuento_, esCobranza_);

    // Clears every row of this workstation, so rows from an earlier receipt never mix in.
    db::gDB->EjecutaConsultaSQL(QStringLiteral("DELETE AUX_MV_CPTE WHERE USUARIO = ") +
                                db::DB_Dll::SQLValue(core::gPuesto));
    if (!Paso([&] {
            // TOP 1 keeps the read small; the dynamic, optimistic recordset is there for AddNew.
            db::gDB->AbrirRecordset(QStringLiteral("SELECT TOP 1 * FROM AUX_MV_CPTE "), filas_, nullptr,
                                    ado::adOpenDynamic, ado::adLockOptimistic);
            return filas_.State() == ado::adStateOpen ? vb::VbError()
                                                      : ado::RecordsetError(ado::kErrObjectClosed);
        }))
        return;

    long cantidadAplicados = 0;
    const QString sqlAplicados =
        QStringLiteral(
            "SELECT CUENTA,TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, SUM(IMPORTE) AS IMPORTE, TC_PRINT, "
            "IDCOMPROBANTE_PRINT, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN From MV_APLICACION  WHERE "
            "TC_PRINT = ") +
        db::DB_Dll::SQLValue(tc4_) + QStringLiteral(" AND IDCOMPROBANTE_PRINT = ") +
        db::DB_Dll::SQLValue(id_) +
        QStringLiteral(
            " GROUP BY CUENTA, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, TC_PRINT, IDCOMPROBANTE_PRINT, "
            "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN ORDER BY TCO_ORIGEN, IDCOMPROBANTE_ORIGEN");
    const QString sqlLineas = QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE TC = ") +
                              db::DB_Dll::SQLValue(tc4_) + QStringLiteral(" AND SUCURSAL = ") +
                              db::DB_Dll::SQLValue(sucursal_) + QStringLiteral(" AND NUMERO = ") +
                              db::DB_Dll::SQLValue(numero_) + QStringLiteral(" AND LETRA = ") +
                              db::DB_Dll::SQLValue(letra_);
    if (!Paso([&] { return AbrirLista(sqlAplicados, aplicados_, cantidadAplicados); })) return;
    if (!Paso([&] { return AbrirLista(sqlLineas, lineas_, cantidadLineas_); })) return;

    totales_ = TotalesRecibo();
    // With both lists empty, the build ends here: no rows are written and no formulas are built.
    if (cantidadAplicados == 0 && cantidadLineas_ == 0) return;
    aplicadosLideran_ = cantidadAplicados >= cantidadLineas_;

    auto actual = [](ado::Recordset& rs) { return rs.State() == ado::adStateOpen && !rs.Eof(); };
    // Rows go on while either list has entries: when the payment lines lead and lines of no
    // class are passed over, the applied vouchers left still get rows, and reach the totals.
    while (actual(aplicados_) || actual(lineas_)) {
        Fila fila;
        // While applied vouchers remain, the left columns are filled first; afterward the unset
        // columns add nothing to the three totals.
        if (actual(aplicados_) && !Paso([&] { return LadoIzquierdo(fila); })) return;
        totales_.comprobantes += Numero(fila.texto(9));
        totales_.aplicado += Numero(fila.texto(3));
        totales_.saldo += Numero(fila.texto(11));
        // LadoDePago may move lineas_ past lines of no class, even to its end.
        if (actual(lineas_) && !LadoDePago(fila)) return;
        if (!Paso([&] { return GuardarFila(fila); })) return;
        // Each saved row advances both lists by one, so a longer list goes on alone with rows that
        // have one side unset.
        if (actual(aplicados_)) aplicados_.MoveNext();
        if (actual(lineas_)) lineas_.MoveNext();
    }

    // Order matters: document rows come before padding, padding before copies so that copies
    // include the blanks, and the header fallback comes before the formulas. Any false leaves
    // without building the formulas.
    if (!OtrosDocumentos()) return;
    if (!FilasEnBlanco()) return;
    if (!Copias()) return;
    if (!RespaldoRetenciones()) return;
    db::gDB->CierraRecordset(filas_);
    db::gDB->CierraRecordset(aplicados_);
    db::gDB->CierraRecordset(lineas_);
    ArmarFormulasRecibo(totales_, tc_, formulas_);
}

}  // namespace

void GeneraAuxiliarRecibo_PagoCobranza(const QString& TC, const QString& Sucursal, const QString& Numero,
                                       const QString& Letra, const QString& Cuenta, QStringList& Formulas,
                                       qint32 CopiasPorPagina, qint32 Items)
{
    // One Generador per call, run once.
    Generador(TC, Sucursal, Numero, Letra, Cuenta, Formulas, CopiasPorPagina, Items).Ejecutar();
}

}  // namespace IMP_Recibos

}  // namespace printing
