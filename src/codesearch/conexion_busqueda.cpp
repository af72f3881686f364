/*
 * Owns the search box's database connection, which is created on first use, and runs every
 * statement the box needs over it. AbrirConexion comes first: it finds the database name, opens
 * the connection, and reads the two disable switches through sp_Cfg. Buscar, VendedorDeUsuario,
 * TieneTarea and Alta then execute the statements built in sentencias_busqueda over that same
 * connection. Failures during the open and the configuration read go to a reporter whose answer
 * drives a retry loop, with passwords masked from the error text. The other calls report failure
 * only through their return values.
 */
#include "codesearch/conexion_busqueda.h"

#include "codesearch/sentencias_busqueda.h"
#include "db/db_dll.h"
#include "platform/ado/ado.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"

namespace codesearch {

namespace {

constexpr int kRetry = vb::vbRetry;
constexpr int kIgnore = vb::vbIgnore;

// The message for every failed add. The table and, once built, the statement are appended to it.
const QString kErrorAlta =
    QStringLiteral("ERROR EN EL ALTA DIRECTA, UTILICE LA OPCION DEL MENÚ CORRESPONDIENTE.");

}  // namespace

// Example: source "X" and routine "sp_Cfg" give "X - sp_Cfg Aviso al operador!!! ". An empty
// routine drops the " - " part.
QString TituloError(const vb::VbError& CodErr, const QString& Rutina)
{
    return CodErr.Source + (Rutina.isEmpty() ? QString() : QStringLiteral(" - ") + Rutina) +
           QStringLiteral(" Aviso al operador!!! ");
}

int TratamientoErrores(const vb::VbError& CodErr, std::optional<int> Botones, const QString& Rutina)
{
    // For error 0 no box is shown and 0 is returned. That is neither Retry nor Ignore, so the
    // callers' loops leave.
    if (CodErr.Number == 0) return 0;
    const QString mensaje = QStringLiteral("Ha ocurrido el Siguiente Error (") +
                            QString::number(CodErr.Number) + QStringLiteral(") ") +
                            vb::Trim(CodErr.Description);
    // The button answer is returned as is, and callers compare it with vbRetry and vbIgnore.
    return platform::MsgBox(mensaje, Botones.value_or(vb::vbAbortRetryIgnore + vb::vbCritical),
                            TituloError(CodErr, Rutina));
}

ConexionBusqueda::ConexionBusqueda() = default;

ConexionBusqueda::~ConexionBusqueda()
{
    // Only an open connection is closed. A connection never created or never opened needs nothing.
    if (cnn_ && cnn_->State() == ado::adStateOpen) cnn_->Close();
}

ado::Connection& ConexionBusqueda::Conexion()
{
    if (!cnn_) cnn_ = std::make_unique<ado::Connection>();
    return *cnn_;
}

std::optional<ConexionBusqueda::Interruptores> ConexionBusqueda::AbrirConexion(const QString& connectionText,
                                                                               const ReporteError& reportar)
{
    // Every report from this open passes through here, including sp_Cfg's reports below. Any
    // password value in the text is masked before a box or a custom reporter sees it.
    const auto informar = [&](vb::VbError e, const QString& rutina) {
        // Nothing of the connection text reaches a box: a driver may quote it back.
        e.Description = OcultarClave(e.Description, connectionText);
        return reportar ? reportar(e, rutina) : TratamientoErrores(e, std::nullopt, rutina);
    };
    // A blank text leaves the flag down and returns no switches, without showing a box.
    if (vb::Trim(connectionText).isEmpty()) {
        abierta_ = false;
        return std::nullopt;
    }
    QString baseDatos;
    for (;;) {
        // Retry repeats the lookup on the same text. Ignore takes a fallback name, and any other
        // answer gives up before opening.
        if (const auto nombre = NombreBaseDatos(connectionText)) {
            baseDatos = *nombre;
            break;
        }
        const int r = informar(
            vb::RuntimeError(vb::kErrInvalidProcedureCall, QStringLiteral("BusquedaCodigo")), QString());
        if (r == kRetry) continue;
        if (r != kIgnore) return std::nullopt;
        // Ignored: the first item's value stands for the name.
        const QString primero = connectionText.section(QLatin1Char(';'), 0, 0);
        // Example: "Provider=P;Data Source=S" gives "P". An item with no "=" is taken whole,
        // because indexOf gives -1 and mid(0) keeps everything.
        baseDatos = primero.mid(primero.indexOf(QLatin1Char('=')) + 1);
        break;
    }
    ado::Connection& c = Conexion();
    for (;;) {
        // A connection that is already open is kept and not reopened.
        if (c.State() == ado::adStateOpen || c.Open(connectionText, QString(), QString())) break;
        vb::VbError e = c.LastError;
        // A failure with no error number gets an unspecified-error code. TratamientoErrores shows
        // nothing for 0, so without this code the user would get no chance to retry.
        if (e.Number == 0) e.Number = ado::kErrUnspecified;
        const int r = informar(e, QString());
        if (r == kRetry) continue;
        // An open that did not succeed leaves the flag down, so the next key tries again
        // instead of leaving a box that searches a closed connection for the rest of its life.
        return std::nullopt;
    }
    // Reached only after a successful open, and the connection text is kept for the life of the
    // box.
    abierta_ = true;
    textoConexion_ = connectionText;
    c.DefaultDatabase = baseDatos;
    // Statements over this connection get 60 seconds before timing out.
    c.CommandTimeout = 60;
    Interruptores s;
    const ReporteError cfg = [&](const vb::VbError& e, const QString& rutina) { return informar(e, rutina); };
    // A switch is on only when its value trims to "SI", in any case. A key without a row comes
    // back as " ", and a failed read as " " or an empty string; both leave the switch off.
    s.articulos = vb::Trim(sp_Cfg(QStringLiteral("DeshabilitaBusquedaCodigoArt"), nullptr, cfg))
                      .compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
    s.todos = vb::Trim(sp_Cfg(QStringLiteral("DeshabilitaBusquedaCodigo"), nullptr, cfg))
                  .compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
    return s;
}

QString ConexionBusqueda::sp_Cfg(const QString& Campo, QString* ValorAux, const ReporteError& reportar)
{
    // Cleared first so that every early return leaves it empty.
    if (ValorAux) ValorAux->clear();
    ado::Connection& c = Conexion();
    std::unique_ptr<ado::Recordset> rs;
    // The window's pending events run once before the command does (input included).
    vb::DoEvents();
    for (;;) {
        rs = c.ExecuteProcedure(QStringLiteral("sp1_getCfg"), {Campo});
        if (rs) break;
        // As in the open, a failure without a number gets an object-closed code so that it is
        // still reported with a box.
        const vb::VbError e = c.LastError.Number
                                  ? c.LastError
                                  : vb::VbError{ado::kErrObjectClosed, QString(), QString(), 0, QString()};
        const int r = reportar ? reportar(e, QStringLiteral("sp_Cfg"))
                               : TratamientoErrores(e, std::nullopt, QStringLiteral("sp_Cfg"));
        if (r == kRetry) continue;
        // Ignore gives " ", the same value as a key without a row. Any other answer gives an empty
        // string.
        return r == kIgnore ? QStringLiteral(" ") : QString();
    }
    if (rs->State() != ado::adStateOpen || rs->Eof()) return QStringLiteral(" ");
    QString valor = platform::TextoCampo(rs->Value(QStringLiteral("Valor")));
    const QString aux = platform::TextoCampo(rs->Value(QStringLiteral("ValorAux")));
    if (ValorAux) *ValorAux = aux;
    static const QStringList mensajes = {
        QStringLiteral("Mensaje_Respuesta"), QStringLiteral("Mensaje_Recibido"),
        QStringLiteral("Mensaje_Bienvenida"), QStringLiteral("Mensaje_FueraHorario"),
        QStringLiteral("Mensaje_ContactosIgnorados")};
    // For these message keys, an empty main value falls back to the second one. ValorAux still
    // receives the second value as read.
    if (mensajes.contains(Campo, Qt::CaseInsensitive) && valor.isEmpty() && !aux.isEmpty()) valor = aux;
    return valor;
}

std::vector<FilaBusqueda> ConexionBusqueda::Buscar(const EstadoCatalogo& e, const QString& buscar,
                                                   const QString& idLista, bool* ok)
{
    std::vector<FilaBusqueda> filas;
    // ok stays false for an empty statement or a closed connection. It turns true as soon as the
    // statement runs, and stays true when the recordset is not open and no rows come back.
    if (ok) *ok = false;
    const QString sql = SentenciaBusqueda(e, buscar, idLista);
    if (sql.isEmpty()) return filas;
    ado::Connection& c = Conexion();
    if (c.State() != ado::adStateOpen) return filas;
    std::unique_ptr<ado::Recordset> rs = c.Execute(sql);
    if (!rs) return filas;
    if (ok) *ok = true;
    if (rs->State() != ado::adStateOpen) return filas;
    const QStringList desc = ColumnasDescripcion(e);
    // RecordCount can be negative when the count is unknown, so it is clamped to zero before
    // reserving.
    filas.reserve(std::size_t(std::max<long>(0, rs->RecordCount())));
    while (!rs->Eof()) {
        FilaBusqueda f;
        QStringList partes;
        // One value per description column, joined with blanks. A vehicle row reads the PATENTE,
        // TIPO_VEHICULO, MARCA, MODELO and TIPO values in that order.
        for (const QString& d : desc) partes << platform::TextoCampo(rs->Value(d));
        f.descripcion = partes.join(QLatin1Char(' '));
        f.codigo = platform::TextoCampo(rs->Value(e.CampoCodigo));
        filas.push_back(std::move(f));
        // A failing MoveNext ends the loop and keeps the rows read so far.
        if (!rs->MoveNext()) break;
    }
    rs->Close();
    return filas;
}

std::optional<QString> ConexionBusqueda::VendedorDeUsuario(const QString& usuario)
{
    ado::Connection& c = Conexion();
    // The user is right-trimmed here and the statement trims the stored names, so trailing blanks
    // on either side do not prevent a match.
    std::unique_ptr<ado::Recordset> rs = c.Execute(SentenciaVendedorUsuario(vb::RTrim(usuario)));
    if (!rs || rs->State() != ado::adStateOpen || rs->Eof()) return std::nullopt;
    const QVariant v = rs->Value(QStringLiteral("IdVendedor"));
    // A null, missing or empty salesperson counts as none.
    if (!v.isValid() || v.isNull() || platform::TextoCampo(v).isEmpty()) return std::nullopt;
    return platform::TextoCampo(v);
}

std::optional<bool> ConexionBusqueda::TieneTarea(const QString& tarea, const QString& usuario)
{
    ado::Connection& c = Conexion();
    std::unique_ptr<ado::Recordset> rs = c.Execute(SentenciaTareaUsuario(tarea, usuario));
    if (!rs) return std::nullopt;
    // True when at least one row holds the task. An unopened recordset counts as false, not as a
    // failed lookup.
    return rs->State() == ado::adStateOpen && !rs->Eof();
}

ConexionBusqueda::ResultadoAlta ConexionBusqueda::Alta(const EstadoCatalogo& e, const QString& tecleado,
                                                       const QString& cuenta, const QDate& hoy)
{
    ResultadoAlta r;
    const QString texto = vb::Trim(tecleado);
    // Empty typed text or an empty table returns Nada with nothing done.
    if (texto.isEmpty() || vb::Trim(e.Tabla).isEmpty()) return r;
    QString insert;
    // Captures insert by reference. Failures before the insert is built show only the table, and
    // later ones also show the statement.
    const auto fallo = [&] {
        r.estado = ResultadoAlta::Error;
        r.mensaje = kErrorAlta + QStringLiteral("\r\n") + e.Tabla + insert;
        return r;
    };
    ado::Connection& c = Conexion();
    const QString duplicado = SentenciaDuplicado(e, texto);
    // The statement is empty when a name of the state fails NombreValido, and that counts as a
    // failure without touching the database.
    if (duplicado.isEmpty()) return fallo();
    std::unique_ptr<ado::Recordset> rs = c.Execute(duplicado);
    if (!rs) return fallo();
    // Any row whose trimmed description equals the trimmed text is a duplicate, and nothing is
    // inserted.
    if (rs->State() == ado::adStateOpen && !rs->Eof()) {
        r.estado = ResultadoAlta::Duplicado;
        r.mensaje = QStringLiteral("El detalle ingresado ya existe, seleccionelo de la lista");
        return r;
    }
    rs = c.Execute(SentenciaMaximoCodigo(e));
    if (!rs) return fallo();
    QVariant maximo;
    if (rs->State() == ado::adStateOpen && !rs->Eof()) maximo = rs->Value(e.CampoCodigo);
    // Example: a maximum of "  12" gives 13, and no row or a null maximum gives 1. A value that
    // does not fit 32 bits fails the add.
    const std::optional<qint32> numero = SiguienteNumero(maximo);
    if (!numero) return fallo();
    // Right-aligned to LargoCodigo, so 13 with a width of 4 becomes "  13". This matches the
    // padded codes that SentenciaMaximoCodigo reads back.
    const QString codigo = TextoCodigo(*numero, e.LargoCodigo);
    // The description is cut from the text as typed, not from the trimmed text used for the
    // duplicate check.
    insert = SentenciaAlta(e, codigo, DescripcionAlta(tecleado), cuenta, hoy);
    qint64 afectadas = -1;
    if (!c.Execute(insert, &afectadas)) return fallo();
    if (afectadas < 1 && c.provider() == ado::Provider::Sqlite) {
        // The embedded engine does not count rows that a view's INSTEAD OF trigger writes;
        // the new code itself tells whether the row is there.
        const QString existe = QStringLiteral("SELECT ") + e.CampoCodigo + QStringLiteral(" FROM ") +
                               e.Tabla + QStringLiteral(" where ") + e.CampoCodigo + QStringLiteral(" = ") +
                               db::DB_Dll::SQLValue(codigo);
        std::unique_ptr<ado::Recordset> fila = c.Execute(existe);
        if (fila && fila->State() == ado::adStateOpen && !fila->Eof()) afectadas = 1;
    }
    // Zero affected rows counts as a failure even though the insert ran. This message also puts a
    // line break between the table and the statement.
    if (afectadas < 1) {
        r.estado = ResultadoAlta::Error;
        r.mensaje = kErrorAlta + QStringLiteral("\r\n") + e.Tabla + QStringLiteral("\r\n") + insert;
        return r;
    }
    // The code is set before the motive inputs, so HechoSinInput still carries the code of the row
    // that was added.
    r.codigo = codigo;
    r.estado = ResultadoAlta::Hecho;
    const TipoMotivo motivo = MotivoDeTabla(e.Tabla);
    if (motivo == TipoMotivo::Ninguno) return r;
    rs = c.Execute(SentenciaModeloMotivo(motivo));
    if (!rs) {
        r.estado = ResultadoAlta::HechoSinInput;
        r.mensaje = kErrorAlta + QStringLiteral("\r\n") + e.Tabla + insert;
        return r;
    }
    // A motive table with no model row keeps Hecho and inserts no inputs.
    if (rs->State() != ado::adStateOpen || rs->Eof()) return r;
    QVariantList valores;
    for (const QString& col : ColumnasInputMotivo(motivo)) {
        // Every input column must exist in the model row. The first missing one stops the inputs
        // before anything is inserted.
        if (!rs->HasField(col)) {
            r.estado = ResultadoAlta::HechoSinInput;
            r.mensaje = kErrorAlta + QStringLiteral("\r\n") + e.Tabla + insert;
            return r;
        }
        valores << rs->Value(col);
    }
    // The eight statements go in one Execute. A failure leaves the new motive row in place and
    // reports HechoSinInput.
    if (!c.Execute(SentenciasInputMotivo(motivo, codigo, valores))) {
        r.estado = ResultadoAlta::HechoSinInput;
        r.mensaje = kErrorAlta + QStringLiteral("\r\n") + e.Tabla + insert;
    }
    return r;
}

}  // namespace codesearch
