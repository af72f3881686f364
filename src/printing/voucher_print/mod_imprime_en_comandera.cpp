/*
 * Builds an order ticket and sends it to a serial ticket printer. ImprimeEnComandera finds this
 * workstation's printer record, sets and opens the port of the shared sales form's MSComm, reads
 * the voucher and its items with LeerComprobante, and fills the header lines. It then turns the
 * ticket into byte pieces with PiezasComanda and writes them one at a time. Each step that can
 * fail runs through Paso, which shows the error with MostrarError and then repeats the step, goes
 * on or ends, by the answer. Every ending after the port opens closes it, and the ticket's time
 * comes from Ahora, which SetRelojComanda can redirect.
 */
#include "printing/voucher_print/mod_imprime_en_comandera.h"

#include <QVariant>

#include "core/config_store.h"
#include "core/error_reporter.h"
#include "db/db_dll.h"
#include "platform/ado/ado.h"
#include "platform/runtime/error_log.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/text_codec.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"
#include "printing/voucher_print/ms_comm.h"

namespace printing {

namespace ModImprimeEnComandera {
namespace {

// Routine name given to MostrarError and the error log, and the Source of every error built in
// this file.
constexpr char kRutina[] = "ImprimeEnComandera";
// Ticket width in characters: LineaConImporte leaves 33 - 9 = 24 for the text, then "$ " and 7 for
// the amount, 33 in all.
constexpr double kAnchoLinea = 33;

// Clock hook set by SetRelojComanda; a function-local static, so it exists on first use and starts
// empty.
std::function<QDateTime()>& Reloj()
{
    static std::function<QDateTime()> reloj;
    return reloj;
}

// The hook when one is set, else the system clock.
QDateTime Ahora()
{
    return Reloj() ? Reloj()() : QDateTime::currentDateTime();
}

QString Numero(double valor, const char* patron)
{
    return vb::Format(valor, QLatin1String(patron));
}

// A column's value as the suite reads amounts: null-safe text through the text-to-number
// conversion, four decimals.
vb::Currency Importe(const QVariant& campo)
{
    return platform::gUtilidades->TextoANumero(vb::CStr(platform::gUtilidades->ValorCampo(campo)));
}

// Reads setting `clave` of the data group; gives the company name and address when the record has
// no header text.
QString CfgDatos(const char* clave)
{
    QString auxiliar;
    return core::Cfg(QLatin1String(clave), auxiliar, QLatin1String(core::kGrupoDatos));
}

// Collects the ticket as separate writes: each mode prefix, each line (ANSI text plus LF) and the
// cut stay distinct pieces, so ImprimeEnComandera can send each one and trap its errors. It holds
// a reference, so the vector must outlive the writer.
class Escritor {
public:
    explicit Escritor(std::vector<QByteArray>& piezas) : piezas_(piezas) {}
    void prefijo(const QByteArray& modo) { piezas_.push_back(modo); }
    void linea(const QString& texto = QString()) { piezas_.push_back(platform::ToAnsi(texto) + '\n'); }
    void corte() { piezas_.push_back(kCorte); }

private:
    std::vector<QByteArray>& piezas_;
};

// Normal mode prints the unit price and line total. Example: 3 at 12.50 gives 37.50; not
// separated, "[3.00 X $ 12.50] " and the description are cut to 24 characters, followed by "$ "
// and 37.50 right-aligned in 7. With DetalleSeparado the bracket gets its own line, the
// description gets all 24 characters, and each item starts with the normal left-aligned mode.
// Station mode prints only the quantity and the description.
void ImprimirItem(Escritor& out, const ItemComanda& item, double cantidad, bool separado, bool estacion)
{
    if (separado) out.prefijo(kNormalIzquierda);
    if (!estacion) {
        // Rounded to cents, so the printed total is price times quantity at two decimals.
        const vb::Currency total = (item.Precio * vb::Currency::fromDouble(cantidad)).roundedTo(2);
        const QString precio = QStringLiteral("[") + Numero(cantidad, "###0.00") + QStringLiteral(" X $ ") +
                               Numero(item.Precio.toDouble(), "#####0.00") + QStringLiteral("]");
        if (separado) {
            out.linea(precio);
            out.linea(LineaConImporte(item.Descripcion, total, kAnchoLinea));
        } else {
            out.linea(LineaConImporte(precio + QLatin1Char(' ') + item.Descripcion, total, kAnchoLinea));
        }
        return;
    }
    // Station mode splits the description into 27-character slices and indents the later lines six
    // spaces. A 60-character description prints 1–27, 28–54 and 55–60; anything past 81 characters
    // is not printed.
    out.linea(Numero(cantidad, "###0.00") + QStringLiteral("  ") + vb::Mid(item.Descripcion, 1, 27));
    const QString sangria = QStringLiteral("      ");
    if (item.Descripcion.size() > 27) out.linea(sangria + vb::Mid(item.Descripcion, 28, 27));
    if (item.Descripcion.size() > 54) out.linea(sangria + vb::Mid(item.Descripcion, 55, 27));
}

// What a trapped step does after MostrarError's answer.
enum class Curso { Sigue, Termina };

// Runs a step until it passes or the user stops: Retry runs it again, Ignore goes on as though it
// had passed, and any other answer ends the ticket.
Curso Paso(const std::function<vb::VbError()>& paso)
{
    for (;;) {
        const vb::VbError error = paso();
        if (!error.isError()) return Curso::Sigue;
        const int respuesta = core::MostrarError(error, -1, QLatin1String(kRutina));
        if (respuesta == vb::vbRetry) continue;
        return respuesta == vb::vbIgnore ? Curso::Sigue : Curso::Termina;
    }
}

// An error in the form MostrarError takes, with this routine as Source.
vb::VbError ErrorDeRutina(qint64 numero, const QString& descripcion)
{
    vb::VbError e;
    e.Number = numero;
    e.Description = descripcion;
    e.Source = QLatin1String(kRutina);
    return e;
}

// The voucher and its items, read after the port is open. False when the voucher is missing
// and the user did not ask to look again.
bool LeerComprobante(const QString& TC, const QString& IdComprobante, DatosComanda& datos,
                     std::vector<ItemComanda>& items)
{
    const QString sqlCpte = QStringLiteral("SELECT * FROM V_MV_CPTE WITH(NOLOCK) WHERE TC = ") +
                            db::DB_Dll::SQLValue(TC) + QStringLiteral(" AND IDCOMPROBANTE = ") +
                            db::DB_Dll::SQLValue(IdComprobante);
    const QString sqlItems =
        QStringLiteral(
            "SELECT V_MV_CpteInsumos.IDARTICULO,V_MV_CpteInsumos.DESCRIPCION,V_MV_CpteInsumos.CANTIDAD,"
            "V_MV_CpteInsumos.Cantidadpreparada,V_MV_CpteInsumos.CANTIDADAFACTURAR, "
            "V_MV_CpteInsumos.IMPORTE_S_IVA, V_MV_CpteInsumos.IMPORTE, v_ma_articulos.Pesable, "
            "v_ma_articulos.talledefault FROM V_MV_CPTEINSUMOS LEFT OUTER JOIN dbo.V_MA_ARTICULOS ON "
            "dbo.V_MV_CpteInsumos.IDARTICULO = dbo.V_MA_ARTICULOS.IDARTICULO WHERE TC = ") +
        db::DB_Dll::SQLValue(TC) + QStringLiteral(" AND IDCOMPROBANTE = ") +
        db::DB_Dll::SQLValue(IdComprobante) + QStringLiteral(" ORDER BY V_MV_CpteInsumos.ID");

    ado::Recordset cpte;
    ado::Recordset rsItems;
    // Both queries reopen on every pass, so Retry sees rows saved since the last look.
    for (;;) {
        db::gDB->AbrirRecordset(sqlCpte, cpte);
        db::gDB->AbrirRecordset(sqlItems, rsItems);
        if (cpte.State() == ado::adStateOpen && !cpte.Eof()) break;
        // Printing a ticket of nothing would look like a served order: say so and send nothing.
        // Retry looks again; Ignore would print an empty ticket, so it ends the ticket as Abort does.
        const int respuesta = core::MostrarError(
            ErrorDeRutina(3021, QStringLiteral("No se encontró el comprobante ") + TC + QLatin1Char(' ') +
                                    IdComprobante + QStringLiteral(". EL COMPROBANTE NO SE HA IMPRESO")),
            -1, QLatin1String(kRutina));
        // Closed before the answer is acted on, so a retry opens them fresh and nothing stays open
        // on the way out.
        db::gDB->CierraRecordset(cpte);
        db::gDB->CierraRecordset(rsItems);
        if (respuesta != vb::vbRetry) return false;
    }

    datos.TC = TC;
    datos.IdComprobante = IdComprobante;
    datos.Mesa = vb::Trim(platform::TextoCampo(cpte.Value(QStringLiteral("transporte"))));
    datos.Cliente = vb::Trim(platform::TextoCampo(cpte.Value(QStringLiteral("Nombre"))));
    datos.Importe = Importe(cpte.Value(QStringLiteral("Importe")));
    const QString vendedor = vb::Trim(platform::TextoCampo(cpte.Value(QStringLiteral("IdVendedor"))));
    const QVariant mozo =
        db::gDB->DatosTabla(QStringLiteral("V_TA_VENDEDORES"), vendedor, QStringLiteral("NOMBRE"),
                            QStringLiteral("IdVendedor"), 8, QString(), true, false);
    datos.Mozo = vb::Trim(vb::Left(platform::TextoCampo(mozo), 15));

    // An items query that did not open leaves the ticket without items; it does not stop the
    // ticket.
    if (rsItems.State() == ado::adStateOpen) {
        for (; !rsItems.Eof(); rsItems.MoveNext()) {
            ItemComanda item;
            item.Descripcion = platform::TextoCampo(rsItems.Value(QStringLiteral("Descripcion")));
            item.Precio = Importe(rsItems.Value(QStringLiteral("Importe")));
            item.Cantidad = Importe(rsItems.Value(QStringLiteral("Cantidad")));
            item.Cantidadpreparada = Importe(rsItems.Value(QStringLiteral("Cantidadpreparada")));
            item.CantidadAFacturar = Importe(rsItems.Value(QStringLiteral("CANTIDADAFACTURAR")));
            item.Talle = platform::TextoCampo(rsItems.Value(QStringLiteral("talledefault")));
            // Any nonzero pesable value marks the item as weighable.
            item.Pesable = Importe(rsItems.Value(QStringLiteral("pesable"))) != vb::Currency();
            items.push_back(item);
        }
    }
    db::gDB->CierraRecordset(cpte);
    db::gDB->CierraRecordset(rsItems);
    return true;
}

}  // namespace

QString LineaConImporte(const QString& Texto, const vb::Currency& Importe, double Ancho)
{
    int largo = 0;
    vb::TryCInt(Ancho - 9, largo);
    return platform::gUtilidades->CortarTexto(Texto, largo) + QStringLiteral("$ ") +
           platform::gUtilidades->CompletarTexto(Numero(Importe.toDouble(), "###0.00"), 7);
}

std::vector<QByteArray> PiezasComanda(const RegistroComandera& comandera, const DatosComanda& datos,
                                      const std::vector<ItemComanda>& items, bool cocina, bool barra)
{
    const bool estacion = cocina || barra;
    std::vector<QByteArray> piezas;
    Escritor out(piezas);

    // Header lines print only when their record flags are set. ImprimeEnComandera fills Linea1 and
    // Linea2 under the same flags, so an unset flag leaves them empty and unprinted.
    if (RegistroComandera::Marcado(comandera.ImprimeLinea1)) {
        out.prefijo(kDobleCentrado);
        out.linea(datos.Linea1);
    }
    if (RegistroComandera::Marcado(comandera.ImprimeLinea2)) {
        out.prefijo(kNormalCentrado);
        out.linea(datos.Linea2);
    }
    // From here lines are normal size and right-aligned until a later prefix changes the mode.
    out.prefijo(kNormalDerecha);
    out.linea();
    out.linea(vb::Format(datos.Momento, QStringLiteral("DD/MM/YY")) + QLatin1Char(' ') +
              vb::Format(datos.Momento, QStringLiteral("HH:MM")));
    out.linea(QStringLiteral("MESA:") + datos.Mesa + QStringLiteral("  Mozo:") + datos.Mozo);
    if (RegistroComandera::Marcado(comandera.ImprimeComprobante)) {
        out.prefijo(kNormalDerecha);
        out.linea(datos.TC + QLatin1Char(' ') + datos.IdComprobante);
    }
    // The customer's name is followed by two blank lines before the items.
    if (RegistroComandera::Marcado(comandera.ImprimeCliente)) {
        out.prefijo(kNormalIzquierda);
        out.linea(datos.Cliente);
        out.linea();
        out.linea();
    }

    const bool separado = RegistroComandera::Marcado(comandera.DetalleSeparado);
    for (const ItemComanda& item : items) {
        // Weighable items print the weight stored as their quantity, like any other item.
        vb::Currency cantidad = item.Cantidad;
        // Kitchen tickets print what is still to prepare: Cantidad 3 with 1 prepared prints 2.00.
        // An item is skipped when nothing is left or when its talle has no "C" (either case).
        if (cocina) {
            cantidad = item.Cantidad - item.Cantidadpreparada;
            if (cantidad == vb::Currency()) continue;
            if (!item.Talle.contains(QLatin1Char('C'), Qt::CaseInsensitive)) continue;
        }
        // Bar tickets print what is left to invoice of items marked "B". With both flags set, the
        // bar quantity replaces the kitchen one, and an item must carry both C and B to print.
        if (barra) {
            cantidad = item.Cantidad - item.CantidadAFacturar;
            if (cantidad == vb::Currency()) continue;
            if (!item.Talle.contains(QLatin1Char('B'), Qt::CaseInsensitive)) continue;
        }
        ImprimirItem(out, item, cantidad.toDouble(), separado, estacion);
    }

    out.linea();
    out.linea();
    out.prefijo(kDobleDerecha);
    // Station tickets keep this line but leave it blank. The normal total is the voucher's
    // Importe, not a sum of the printed lines, and is right-aligned in 9.
    out.linea(estacion ? QString()
                       : QStringLiteral("TOTAL $") + platform::gUtilidades->CompletarTexto(
                                                         Numero(datos.Importe.toDouble(), "#######0.00"), 9));
    out.linea();
    if (cocina) out.linea(QStringLiteral("** COCINA **"));
    if (barra) out.linea(QStringLiteral("** BARRA **"));
    out.linea();
    out.linea();
    // The footer prints only on normal tickets.
    if (RegistroComandera::Marcado(comandera.ImprimePie) && !estacion) {
        out.prefijo(kNormalCentrado);
        out.linea(RegistroComandera::Texto(comandera.TextoPie));
    }
    out.linea();
    out.linea();
    out.linea();
    out.corte();
    return piezas;
}

bool ImprimeEnComandera(const QString& TC, const QString& IdComprobante, const QString& Destino, bool Cocina,
                        bool Barra)
{
    // Whether every step went through: a step whose error was ignored leaves the ticket short.
    bool completo = true;
    // Wraps the file-level Paso to record any step that failed, even when Ignore let it go on, so
    // the result can tell a full ticket from a short one. It hides ModImprimeEnComandera::Paso, so
    // the inner call names it in full.
    auto Paso = [&completo](const std::function<vb::VbError()>& paso) {
        bool fallo = false;
        const Curso curso = ModImprimeEnComandera::Paso([&] {
            const vb::VbError error = paso();
            fallo = error.isError();
            return error;
        });
        if (fallo) completo = false;
        return curso;
    };
    // "Comandera : Cocina" gives "Cocina"; the prefix is removed in any case.
    const QString nombre =
        vb::Trim(QString(Destino).remove(QStringLiteral("Comandera :"), Qt::CaseInsensitive));
    bool encontrada = false;
    ModGlobal::ObtenerComandera(encontrada, nombre);
    if (!encontrada) {
        platform::MsgBox(
            QStringLiteral(
                "No se ha configurado una comandera en este equipo, verifiquelo y vuelva a intentarlo!!!"),
            vb::vbCritical, QStringLiteral("Aviso al operador!!! - 7"));
        return false;
    }
    // A copy of the record ObtenerComandera left in gComandera, kept for the whole ticket.
    const RegistroComandera comandera = gComandera;
    // The port object belongs to the shared sales form, so every ticket uses the same port and
    // every exit after opening must close it.
    MSComm& puerto = gFrmMvVentas->MSComm1;
    // Closes the port and reports failure. On a port that never opened the close does nothing.
    auto terminar = [&] {
        puerto.setPortOpen(false);
        return false;
    };

    // The record's port text, without padding and "COM", must be a number: "COM3" gives 3.
    // setCommPort refuses 0, anything above 255 and any change while open. Ignore goes on with the
    // number the port object already had.
    const Curso numero = Paso([&] {
        const QString texto = RegistroComandera::SinRelleno(comandera.Puerto)
                                  .remove(QStringLiteral("COM"), Qt::CaseInsensitive);
        int port = 0;
        if (!vb::TryCInt(vb::Trim(texto), port))
            return ErrorDeRutina(13, QStringLiteral("No coinciden los tipos: el puerto \"") +
                                         comandera.Puerto + QStringLiteral("\" no es un número"));
        return puerto.setCommPort(port);
    });
    if (numero == Curso::Termina) return terminar();

    // An open failure is not retried: the operator is told, and the log keeps the reason.
    if (const vb::VbError error = puerto.setPortOpen(true); error.isError()) {
        const QString mensaje =
            QStringLiteral("Error de Comunicacion con el Puerto seleccionado (") + comandera.Puerto +
            QStringLiteral(") verifiquelo y vuelva a intentarlo. EL COMPROBANTE NO SE HA IMPRESO");
        const int respuesta =
            platform::MsgBox(mensaje, vb::vbCritical, QStringLiteral("Aviso al operador!!"));
        // The box names the port only; the log keeps why it failed (busy, missing, not a port).
        platform::AppendErrorLog(
            core::CarpetaLogErrores() + QStringLiteral("KQERR.LOG"),
            platform::FormatErrorLogLine(QDateTime::currentDateTime(), QLatin1String(kRutina),
                                         mensaje + QStringLiteral(" - ") + error.Description, respuesta));
        return false;
    }

    DatosComanda datos;
    std::vector<ItemComanda> items;
    // A missing voucher closes the port with nothing printed.
    if (!LeerComprobante(TC, IdComprobante, datos, items)) return terminar();
    // Taken after the voucher is read, so time spent on Retry moves the printed time forward.
    datos.Momento = Ahora();
    if (RegistroComandera::Marcado(comandera.ImprimeLinea1)) {
        datos.Linea1 = RegistroComandera::Texto(comandera.TextoLinea1);
        // An empty record text falls back to the company name from the data settings.
        if (datos.Linea1.isEmpty()) datos.Linea1 = CfgDatos("NOMBRE");
    }
    if (RegistroComandera::Marcado(comandera.ImprimeLinea2)) {
        datos.Linea2 = RegistroComandera::Texto(comandera.TextoLinea2);
        if (datos.Linea2.isEmpty())
            datos.Linea2 = CfgDatos("CALLE") + QLatin1Char(' ') + CfgDatos("NUMERO") + QStringLiteral(" - ") +
                           CfgDatos("LOCALIDAD");
    }

    // Each piece is a separate write. A failed piece that is ignored is skipped and the rest still
    // goes out, so the ticket comes out short and completo turns false.
    for (const QByteArray& pieza : PiezasComanda(comandera, datos, items, Cocina, Barra)) {
        if (Paso([&] { return puerto.Output(pieza); }) == Curso::Termina) return terminar();
    }
    puerto.setPortOpen(false);
    return completo;
}

void SetRelojComanda(std::function<QDateTime()> reloj)
{
    Reloj() = std::move(reloj);
}

}  // namespace ModImprimeEnComandera

}  // namespace printing
