// The voucher print rows: this workstation's rows of AUX_MV_CPTE for the selected vouchers, with
// their sections (header, QR images, tasks, items with batches, pending order-note lines,
// observations, footer) and the voucher-wide texts.
#include <optional>

#include <QDateTime>

#include "core/amount_text.h"
#include "core/cargar_configuracion.h"
#include "core/config_store.h"
#include "core/error_reporter.h"
#include "db/db_dll.h"
#include "platform/ado/ado.h"
#include "platform/runtime/error_log.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"
#include "printing/voucher_data/genera_auxiliar_impl.h"
#include "printing/voucher_data/voucher_data.h"

namespace printing::ModGlobal::auxiliar_comprobantes {

bool Iguales(const QString& a, const QString& b)
{
    // Every type check goes through this comparison, so "fc" matches "FC".
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool EsUnoDe(const QString& valor, std::initializer_list<const char*> lista)
{
    for (const char* v : lista)
        if (Iguales(valor, QLatin1String(v))) return true;
    return false;
}

// A type code fitted to four characters: cut, never filled, so that "OT" stays "OT".
QString Ajustar4(const QString& tc)
{
    return vb::Left(vb::Trim(tc), 4);
}

QString Q(const QString& texto)
{
    // Every text put into a statement is turned into a literal by SQLValue.
    return db::DB_Dll::SQLValue(texto);
}

QString Monto(const QString& texto)
{
    // Row amounts use the configured number of decimals and, unlike the receipt formulas, no
    // grouping.
    return core::FmtMoneda(texto, core::kDecimalesConfigurados, false);
}

QString SinComillas(const QString& texto)
{
    // Apostrophes are removed outright, not doubled: "pago 'a cuenta'" becomes "pago a cuenta".
    QString t = texto;
    return t.remove(QLatin1Char('\''));
}

// A date-looking text as "yyyy-MM-dd"; any other text unchanged.
QString FechaComoTexto(const QString& texto)
{
    // The time of day is dropped, so a text holding a date and a time keeps only the date.
    if (const auto d = vb::ParseDate(texto)) return d->date().toString(QStringLiteral("yyyy-MM-dd"));
    return texto;
}

// Texts of batches, serials and observations as they come, without NUL characters.
QString TextoLimpio(const QString& texto)
{
    QString t = texto;
    return t.remove(QChar(0));
}

// A complement or row id given as text: its whole number (an empty or unreadable text is 0).
qint64 Entero(const QString& texto)
{
    return qint64(vb::Val(vb::Trim(texto)));
}

// Accepts a date-time, a date or a text that parses as a date; anything else gives nullopt, so the
// caller can fall back to the raw text.
std::optional<QDate> Fecha(const QVariant& v)
{
    const QVariant valor = platform::gUtilidades->ValorCampo(v);
    if (valor.typeId() == QMetaType::QDateTime) return valor.toDateTime().date();
    if (valor.typeId() == QMetaType::QDate) return valor.toDate();
    if (const auto d = vb::ParseDate(vb::CStr(valor))) return d->date();
    return std::nullopt;
}

namespace {

const QString kRutina = QStringLiteral("GeneraAuxiliarComprobantes");

}  // namespace

void Constructor::Problema(const QString& paso, const QString& detalle)
{
    // Each problem is prefixed with the type and id of the voucher being built, e.g. "FC
    // 0001000001234A - Tareas: ...". It is kept for Ejecutar's result and also appended to
    // KQERR.LOG.
    const QString linea = tc_ + QLatin1Char(' ') + id_ + QStringLiteral(" - ") + paso + QStringLiteral(": ") +
                          vb::Trim(detalle);
    problemas_ << linea;
    platform::AppendErrorLog(core::CarpetaLogErrores() + QStringLiteral("KQERR.LOG"),
                             platform::FormatErrorLogLine(QDateTime::currentDateTime(), kRutina, linea, 0));
}

bool Constructor::Sql(const QString& sentencia, const QString& paso)
{
    // Success is judged only by the connection's error collection after the statement, and the
    // first error is reported. Callers use the false result to skip rows that depend on this one.
    db::gDB->EjecutaConsultaSQL(sentencia);
    ado::Connection& cnn = db::gDB->Cnn();
    if (cnn.Errors.Count() == 0) return true;
    Problema(paso, cnn.Errors[0].Description);
    return false;
}

bool Constructor::Abrir(const QString& sentencia, ado::Recordset& rs, const QString& paso)
{
    db::gDB->AbrirRecordset(sentencia, rs);
    if (rs.State() == ado::adStateOpen) return true;
    // A recordset that is not open is reported with its last error, or with a fixed text when it
    // has none.
    Problema(paso, rs.LastError.isError() ? rs.LastError.Description : QStringLiteral("no se pudo leer"));
    return false;
}

bool Constructor::Insertar(std::vector<db::CampoValor>& campos, const QString& paso)
{
    QString sentencia = QStringLiteral("INSERT INTO AUX_MV_CPTE ");
    // The column list and values come from the field list, starting at entry 1.
    db::ArmarCamposValores(sentencia, campos, true);
    return Sql(sentencia, paso);
}

// Resets the list to the five key fields that every AUX_MV_CPTE row of this voucher carries;
// callers then append their columns with Par. Tipo marks the row: empty for header and footer, "M"
// for a section title, "3" for the other section rows, and "TA", "IN" or "OC" for detail rows.
void Constructor::Claves(std::vector<db::CampoValor>& campos, const QString& tipo)
{
    // Entry 0 of a field list stays empty: the statement builder starts at entry 1.
    campos.assign(1, db::CampoValor{});
    Par(campos, "Usuario", Q(clave_));
    Par(campos, "TC", Q(tc_));
    Par(campos, "IdComprobante", Q(id_));
    Par(campos, "IdComplemento", QString::number(complemento_));
    Par(campos, "Tipo", Q(tipo));
}

// The condition of this workstation's rows of the current voucher.
QString Constructor::Donde() const
{
    // The UPDATEs in TextosDelComprobante use this condition to reach every row already inserted
    // for the voucher.
    return QStringLiteral(" WHERE USUARIO = ") + Q(vb::Trim(clave_)) + QStringLiteral(" AND TC = ") + Q(tc_) +
           QStringLiteral(" AND IDCOMPROBANTE = ") + Q(id_) + QStringLiteral(" AND IDCOMPLEMENTO = ") +
           QString::number(complemento_);
}

// Returns "NO" when the setting for the type's group is not SI. Otherwise it returns "IZ" when
// FORMULARIOS_LOGO_IZQUIERDA is SI, else "CE". Types not listed use PrintLogo_Otros.
QString Constructor::LogoFormulario(const QString& tcPasado, const QString& listaId)
{
    auto regla = [](const char* clave) {
        if (!core::EsSI(vb::Trim(core::Cfg(QString::fromLatin1(clave))))) return QStringLiteral("NO");
        return core::EsSI(vb::Trim(core::Cfg(QStringLiteral("FORMULARIOS_LOGO_IZQUIERDA"))))
                   ? QStringLiteral("IZ")
                   : QStringLiteral("CE");
    };
    const QString tc = vb::Trim(tcPasado);
    if (EsUnoDe(tc, {"FC", "NC", "ND", "FCE"})) return regla("PrintLogo_FC_NC_ND");
    if (EsUnoDe(tc, {"FP", "NCFP"})) return regla("PrintLogo_Proforma");
    if (Iguales(tc, QStringLiteral("todo"))) {
        ado::Recordset rs;
        if (listaId.isEmpty() ||
            !Abrir(QStringLiteral("select * from v_mv_cpte WHERE ID IN(") + listaId + QStringLiteral(")"), rs,
                   QStringLiteral("Logo")) ||
            rs.Eof())
            return QStringLiteral("NO");
        const QString primero = vb::Trim(platform::TextoCampo(rs.Value(QStringLiteral("TC"))));
        if (EsUnoDe(primero, {"FC", "NC", "ND", "FCE"})) return regla("PrintLogo_FC_NC_ND");
        if (EsUnoDe(primero, {"FP", "NCFP"})) return regla("PrintLogo_Proforma");
        return QStringLiteral("NO");
    }
    return regla("PrintLogo_Otros");
}

namespace {

// Ids of voucher rows: whole numbers only, joined again; "0" when none is left.
QString ListaNumeros(const QString& lista, QStringList& descartados)
{
    QStringList numeros;
    // "12, x, 7,," gives "12,7"; "x" is recorded as discarded and blank parts are dropped
    // silently.
    for (const QString& parte : lista.split(QLatin1Char(','))) {
        bool ok = false;
        const qlonglong n = vb::Trim(parte).toLongLong(&ok);
        if (ok)
            numeros << QString::number(n);
        else if (!vb::Trim(parte).isEmpty())
            descartados << vb::Trim(parte);
    }
    // "0" keeps IN(...) a valid list when nothing usable is left.
    return numeros.isEmpty() ? QStringLiteral("0") : numeros.join(QLatin1Char(','));
}

// Voucher ids (13 characters at most), each with or without its quotes, as literals.
QString ListaComprobantes(const QString& lista, QStringList& descartados)
{
    QStringList ids;
    for (const QString& parte : lista.split(QLatin1Char(','))) {
        QString id = vb::Trim(parte);
        // "'0001000001234A'" loses its quotes. An id longer than 13 characters, or one still
        // holding an apostrophe, is discarded.
        if (id.size() >= 2 && id.startsWith(QLatin1Char('\'')) && id.endsWith(QLatin1Char('\'')))
            id = id.mid(1, id.size() - 2);
        if (!id.isEmpty() && id.size() <= 13 && !id.contains(QLatin1Char('\'')))
            ids << Q(id);
        else if (!vb::Trim(parte).isEmpty())
            descartados << vb::Trim(parte);
    }
    return ids.isEmpty() ? QStringLiteral("''") : ids.join(QLatin1Char(','));
}

}  // namespace

QStringList Constructor::Ejecutar(QString& TC, const QString& sucDesde, const QString& numDesde,
                                  const QString& letDesde, const QString& compDesde, const QString& sucHasta,
                                  const QString& numHasta, const QString& letHasta, const QString& compHasta,
                                  const QString& listaId, const QString& listaIdComprobante, bool acumular)
{
    // Both settings are read once per call and used for every voucher.
    entregadoMostrador_ = core::EsSI(core::Cfg(QStringLiteral("entregado_mostrador")));
    ocultarHorasOT_ = core::EsSI(core::Cfg(QStringLiteral("NoMostrarImportesEnOT")));
    QStringList descartados;
    const QString ids = vb::Trim(listaId).isEmpty() ? QString() : ListaNumeros(listaId, descartados);
    // The logo is chosen from the type as passed, before it is cut to four characters.
    logo_ = LogoFormulario(TC, ids);
    const bool todo = Iguales(vb::Trim(TC), QStringLiteral("Todo"));
    TC = Ajustar4(TC);
    tc_ = TC;

    QString condicion;
    if (!listaIdComprobante.isEmpty()) {
        condicion = QStringLiteral(" WHERE TC = ") + Q(TC) + QStringLiteral(" AND IdComprobante IN ( ") +
                    ListaComprobantes(listaIdComprobante, descartados) + QStringLiteral(")");
    } else if (!ids.isEmpty() && todo) {
        condicion = QStringLiteral(" WHERE ID IN(") + ids + QStringLiteral(")");
        // The TC handed back to the caller becomes the type that DatosTabla returns for the id
        // list.
        TC = Ajustar4(vb::CStr(db::gDB->DatosTabla(QStringLiteral("v_mv_cpte"), ids, QStringLiteral("tc"),
                                                   QStringLiteral("id"))));
    } else if (!ids.isEmpty()) {
        condicion = QStringLiteral(" WHERE TC = ") + Q(TC) + QStringLiteral(" AND ID IN(") + ids +
                    QStringLiteral(")");
    } else {
        const QString desde = vb::Trim(sucDesde + numDesde + letDesde);
        const QString hasta = vb::Trim(sucHasta + numHasta + letHasta);
        QString tope;
        // With only desde given, desde is also the upper bound, so a single id and complement are
        // selected. Given sucursal "0001", number "00000010" and letter "A", both bounds are
        // "000100000010A".
        if (hasta.isEmpty() && !desde.isEmpty())
            tope = QStringLiteral(" AND (IDCOMPROBANTE <= ") + Q(desde) +
                   QStringLiteral(" AND IDCOMPLEMENTO <= ") + QString::number(Entero(compDesde)) +
                   QStringLiteral(") ");
        else if (!hasta.isEmpty())
            tope = QStringLiteral(" AND IDCOMPROBANTE <= ") + Q(hasta) +
                   QStringLiteral(" AND IDCOMPLEMENTO <= ") + QString::number(Entero(compHasta));
        condicion = QStringLiteral(" WHERE TC = ") + Q(TC) + QStringLiteral(" AND (IDCOMPROBANTE >= ") +
                    Q(desde) + QStringLiteral(" AND IDCOMPLEMENTO >= ") + QString::number(Entero(compDesde)) +
                    QStringLiteral(") ") + tope;
    }
    // Each discarded value is reported once, before the selection runs.
    for (const QString& d : descartados)
        Problema(QStringLiteral("Seleccion"), QStringLiteral("valor descartado: ") + d);

    const bool abierta =
        Abrir(QStringLiteral("SELECT * FROM V_MV_CPTE ") + condicion, cpte_, QStringLiteral("Seleccion"));
    // The workstation's rows of every voucher are deleted, whether or not the selection opened.
    if (!acumular)
        Sql(QStringLiteral("DELETE Aux_MV_Cpte where USUARIO = ") + Q(vb::Trim(clave_)) + QStringLiteral(" "),
            QStringLiteral("Borrado"));
    if (abierta) {
        while (!cpte_.Eof()) {
            // Each voucher keeps its own type, also when a list selects vouchers of several.
            tc_ = todo ? Ajustar4(platform::TextoCampo(cpte_.Value(QStringLiteral("TC")))) : TC;
            Comprobante();
            // A failed move ends the loop rather than building the same voucher again.
            if (!cpte_.MoveNext()) break;
        }
        db::gDB->CierraRecordset(cpte_);
    }
    db::gCamposSQL.clear();
    return problemas_;
}

void Constructor::Comprobante()
{
    id_ = vb::Trim(platform::TextoCampo(cpte_.Value(QStringLiteral("IdComprobante"))));
    // The id is split as 4 characters of branch, 8 of number and 1 of letter; a shorter id leaves
    // the missing parts empty.
    sucursal_ = id_.mid(0, 4);
    numero_ = id_.mid(4, 8);
    letra_ = id_.mid(12, 1);
    complemento_ = Entero(platform::TextoCampo(cpte_.Value(QStringLiteral("IdComplemento"))));
    // Every section query of this voucher is filtered with this condition.
    FiltroComprobante = QStringLiteral(" WHERE TC = ") + Q(tc_) + QStringLiteral(" AND IDCOMPROBANTE = ") +
                        Q(id_) + QStringLiteral(" AND IDCOMPLEMENTO = ") + QString::number(complemento_);

    // Cleared first, so a voucher that is not FC, NC or ND does not carry the previous voucher's
    // CAE.
    cae_.clear();
    if (EsUnoDe(tc_, {"FC", "NC", "ND"}))
        cae_ = platform::TextoCampo(db::gDB->DatosTabla(
            QStringLiteral("V_MV_CPTE_ELECTRONICOS"), id_, QStringLiteral("CAE"),
            QStringLiteral("IDCOMPROBANTE"), 8,
            QStringLiteral(" TC=") + Q(tc_) + QStringLiteral(" AND IDCOMPROBANTE=") + Q(id_)));
    const qint64 afip = Entero(platform::TextoCampo(cpte_.Value(QStringLiteral("CodCpteAfip"))));
    // Set from three ranges of CodCpteAfip: 207 sets it and 204 does not; an unreadable code
    // counts as 0.
    facturaCredito_ =
        (afip >= 201 && afip <= 203) || (afip >= 206 && afip <= 208) || (afip >= 211 && afip <= 213);

    moneda_ = platform::TextoCampo(cpte_.Value(QStringLiteral("Moneda")));
    // A blank currency counts as code 1. A code above 1 is foreign and takes its unit word from
    // ta_monedas; otherwise the unit word is Pesos.
    if (vb::Trim(moneda_).isEmpty()) moneda_ = QStringLiteral("1");
    extranjera_ = platform::gUtilidades->TextoANumero(moneda_) > vb::Currency::fromInt(1);
    const QString importe = platform::TextoCampo(cpte_.Value(QStringLiteral("Importe")));
    if (extranjera_) {
        const QString palabra = platform::TextoCampo(
            db::gDB->DatosTabla(QStringLiteral("ta_monedas"), Ajustar4(moneda_),
                                QStringLiteral("Descripcion"), QStringLiteral("Codigo")));
        letras_ = core::NroALetra(importe, std::nullopt, palabra, QStringLiteral("Centavos"));
    } else {
        letras_ = core::NroALetra(importe, std::nullopt, QStringLiteral("Pesos"), QStringLiteral("Centavos"));
    }

    // Rows are inserted in this section order. With a task id, the header, footer and observations
    // are skipped, so only task rows and the voucher texts remain.
    if (idTarea_.isEmpty()) Encabezado();
    GenerarDatosQR();
    Tareas();
    Insumos();
    if (Iguales(tc_, QStringLiteral("RM")) && core::EsSI(core::Cfg(QStringLiteral("RETAIL")))) PendientesNP();
    Observaciones();
    if (idTarea_.isEmpty()) PieDePagina();
    TextosDelComprobante();
}

void Constructor::Encabezado()
{
    ado::Recordset rs;
    if (!Abrir(QStringLiteral("SELECT * FROM V_MV_CPTE_Observ ") + FiltroComprobante +
                   QStringLiteral(" AND Tipo_Obs = 'EN' "),
               rs, QStringLiteral("Encabezado")))
        return;
    // With no EN observation, the header row is still written, with ".".
    const QString texto =
        rs.Eof() ? QStringLiteral(".") : platform::TextoCampo(rs.Value(QStringLiteral("Observacion")));
    std::vector<db::CampoValor> campos;
    Claves(campos, QString());
    Par(campos, "Encabezado", Q(texto));
    Insertar(campos, QStringLiteral("Encabezado"));
}

void Constructor::PieDePagina()
{
    ado::Recordset rs;
    // A footer row is written only when a PP observation exists.
    if (!Abrir(QStringLiteral("SELECT * FROM V_MV_CPTE_Observ ") + FiltroComprobante +
                   QStringLiteral(" AND (Tipo_Obs = 'PP')"),
               rs, QStringLiteral("Pie de pagina")) ||
        rs.Eof())
        return;
    std::vector<db::CampoValor> campos;
    Claves(campos, QString());
    Par(campos, "PieDePagina", Q(platform::TextoCampo(rs.Value(QStringLiteral("Observacion")))));
    Insertar(campos, QStringLiteral("Pie de pagina"));
}

void Constructor::IniciarSeccion()
{
    // A count of one or less gives the title row alone.
    const int mitad = copias_ < 1 ? 0 : copias_ / 2;
    int i = 0;
    do {
        std::vector<db::CampoValor> campos;
        if (i == mitad) {
            Claves(campos, QStringLiteral("M"));
            Par(campos, "Seccion", Q(TituloSeccion));
        } else {
            Claves(campos, QStringLiteral("3"));
        }
        Insertar(campos, QStringLiteral("Seccion"));
        ++i;
    } while (i < copias_);
}

void Constructor::TextosDelComprobante()
{
    // The amount in words gets a leading space and goes on every row of the voucher.
    Sql(QStringLiteral("UPDATE AUX_MV_CPTE SET IMPORTEENLETRAS = ") + Q(QStringLiteral(" ") + letras_) +
            Donde(),
        QStringLiteral("Importe en letras"));
    // The EN observation is read again and set as Encabezado on every row of the voucher, not only
    // on the header row.
    if (idTarea_.isEmpty()) {
        ado::Recordset rs;
        if (Abrir(QStringLiteral("SELECT * FROM V_MV_CPTE_Observ ") + FiltroComprobante +
                      QStringLiteral(" AND Tipo_Obs = 'EN' "),
                  rs, QStringLiteral("Encabezado"))) {
            const QString texto = rs.Eof() ? QStringLiteral(".")
                                           : platform::TextoCampo(rs.Value(QStringLiteral("Observacion")));
            Sql(QStringLiteral("UPDATE Aux_MV_Cpte SET Encabezado=") + Q(texto) + Donde(),
                QStringLiteral("Encabezado"));
        }
    }
    const QString unidad = platform::TextoCampo(cpte_.Value(QStringLiteral("UNegocio")));
    if (unidad.isEmpty()) return;
    // The payment terms come from the auxiliary setting for the voucher's business unit and are
    // cut to 250 characters. Nothing is updated without a unit or a setting.
    const QString forma =
        vb::Left(vb::Trim(core::CfgAux(QStringLiteral("FormaDePago_UN_") + vb::Trim(unidad))), 250);
    if (forma.isEmpty()) return;
    Sql(QStringLiteral("UPDATE Aux_MV_Cpte SET FormaDePago=") + Q(forma) + Donde(),
        QStringLiteral("Forma de pago"));
}

// ---- task rows ----

void Constructor::Tareas()
{
    const QString paso = QStringLiteral("Tareas");
    // With a task id, only that task's rows are read, here and in the daily records.
    const QString condicionTarea =
        idTarea_.isEmpty() ? QString() : QStringLiteral(" and idtarea = ") + Q(idTarea_);
    ado::Recordset rs;
    if (!Abrir(QStringLiteral("SELECT * FROM V_MV_CPTETAREAS  ") + FiltroComprobante + condicionTarea +
                   QStringLiteral(" ORDER BY ID "),
               rs, paso))
        return;
    // The title depends on the type: "a Realizar" for PR and OT, "Realizadas" for any other type.
    TituloSeccion = EsUnoDe(vb::Trim(tc_), {"PR", "OT"}) ? QStringLiteral("Detalles de Tareas a Realizar")
                                                         : QStringLiteral("Detalles de Tareas Realizadas");
    const bool ocultarHoras = Iguales(tc_, QStringLiteral("OT")) && ocultarHorasOT_;
    auto horas = [&](const QVariant& minutos, const QString& tarea) {
        // For OT with NoMostrarImportesEnOT set, the hours become six spaces.
        if (ocultarHoras) return QString(6, QLatin1Char(' '));
        qint32 h = 0, m = 0;
        const QString texto = MinutosAHoras(platform::gUtilidades->ValorCampo(minutos), h, m, false);
        // A null text from MinutosAHoras is reported as a non-numeric time, and the row is still
        // written with it.
        if (texto.isNull()) Problema(paso, QStringLiteral("tiempo no numerico en la tarea ") + tarea);
        return texto;
    };
    if (!rs.Eof()) {
        IniciarSeccion();
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString tarea = vb::Trim(platform::TextoCampo(rs.Value(QStringLiteral("IDTAREA"))));
            std::vector<db::CampoValor> campos;
            Claves(campos, QStringLiteral("TA"));
            Par(campos, "Columna1", Q(tarea));
            Par(campos, "Columna2",
                Q(vb::Trim(platform::TextoCampo(rs.Value(QStringLiteral("Descripcion"))))));
            Par(campos, "Columna3", Q(QStringLiteral(" ")));
            Par(campos, "Columna4", Q(horas(rs.Value(QStringLiteral("Horas")), tarea)));
            Par(campos, "Columna5", Q(Monto(platform::TextoCampo(rs.Value(QStringLiteral("ValorHora"))))));
            Par(campos, "Columna6", Q(Monto(platform::TextoCampo(rs.Value(QStringLiteral("Total"))))));
            Par(campos, "Columna7",
                Q(Monto(platform::TextoCampo(rs.Value(QStringLiteral("valorHora_S_Iva"))))));
            // A failed insert also skips that task's additional-description row.
            if (!Insertar(campos, paso)) continue;
            QString adicional = platform::TextoCampo(rs.Value(QStringLiteral("descripcionadicional")));
            const QString recortada = vb::Trim(adicional);
            // The second row is written only when the additional description holds an RTF header.
            // Its accents go through RestaurarAcentosRtf, and its numeric columns are "0".
            if (!recortada.contains(QStringLiteral("{\\rtf1\\ansi"), Qt::CaseInsensitive) &&
                !recortada.contains(QStringLiteral("{\\rtf1\\fbidis"), Qt::CaseInsensitive))
                continue;
            Claves(campos, QStringLiteral("TA"));
            Par(campos, "Columna1", Q(tarea));
            Par(campos, "Columna2", Q(RestaurarAcentosRtf(adicional)));
            Par(campos, "Columna3", Q(QString()));
            Par(campos, "Columna4", Q(QStringLiteral("0")));
            Par(campos, "Columna5", Q(QStringLiteral("0")));
            Par(campos, "Columna6", Q(QStringLiteral("0")));
            Par(campos, "Columna7", Q(QStringLiteral("0")));
            Insertar(campos, paso);
        }
        return;
    }
    // With no task rows, a task id falls back to the daily records in V_MV_DIARIOS; without a task
    // id the section is empty.
    if (idTarea_.isEmpty()) return;
    ado::Recordset diarios;
    if (!Abrir(QStringLiteral("SELECT * FROM V_MV_DIARIOS ") + FiltroComprobante + condicionTarea +
                   QStringLiteral(" ORDER BY ID "),
               diarios, paso))
        return;
    IniciarSeccion();
    for (; !diarios.Eof(); diarios.MoveNext()) {
        const QString tarea = vb::Trim(platform::TextoCampo(diarios.Value(QStringLiteral("IDTAREA"))));
        const QString descripcion =
            vb::Trim(platform::TextoCampo(diarios.Value(QStringLiteral("Descripcion"))));
        const QString observacion = platform::TextoCampo(diarios.Value(QStringLiteral("Observaciones")));
        // An observation turns the cell into RTF-prefixed text: the description, a line break,
        // then the observation.
        const QString texto =
            TextoLimpio(vb::Trim(observacion)).isEmpty()
                ? descripcion
                : QStringLiteral("{\\rtf1\\ansi ") + descripcion + QStringLiteral("\r\n ") + observacion;
        std::vector<db::CampoValor> campos;
        Claves(campos, QStringLiteral("TA"));
        Par(campos, "Columna1", Q(tarea));
        Par(campos, "Columna2", Q(texto));
        Par(campos, "Columna3", Q(QStringLiteral(" ")));
        Par(campos, "Columna4", Q(horas(diarios.Value(QStringLiteral("Minutos")), tarea)));
        Par(campos, "Columna5", Q(QStringLiteral("0")));
        Par(campos, "Columna6", Q(QStringLiteral("0")));
        Par(campos, "Columna7", Q(QStringLiteral("0")));
        Insertar(campos, paso);
    }
}

// ---- pending order-note lines of a delivery note ----

void Constructor::PendientesNP()
{
    const QVariant origen = cpte_.Value(QStringLiteral("ComprobanteOrigen"));
    // Only a delivery note whose origin is an NP gets this section; Comprobante calls it only for
    // RM when RETAIL is set.
    if (!origen.isValid() || origen.isNull()) return;
    if (!Iguales(platform::TextoCampo(cpte_.Value(QStringLiteral("TcOrigen"))), QStringLiteral("NP"))) return;
    const QString paso = QStringLiteral("Pendientes");
    ado::Recordset rs;
    if (!Abrir(QStringLiteral("SELECT * FROM V_MV_CPTEINSUMOS WHERE TC = 'NP' AND IDCOMPROBANTE =") +
                   Q(vb::CStr(origen)) + QStringLiteral("  ORDER BY ID"),
               rs, paso) ||
        rs.Eof())
        return;
    TituloSeccion = QStringLiteral("Insumos - Materiales Utilizados - Productos (Sin Preparación)");
    IniciarSeccion();
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString idLinea = platform::TextoCampo(rs.Value(QStringLiteral("IdComprobante")));
        const QString articulo = platform::TextoCampo(rs.Value(QStringLiteral("IdArticulo")));
        // A line is kept only while the pending view still lists its id and article.
        if (!db::gDB->ExisteEnTabla(QStringLiteral("VT_V_MV_Insumos_NPPendiente"), QStringLiteral("NP"),
                                    QStringLiteral("TC"), nullptr, 8,
                                    QStringLiteral(" TC = 'NP' AND IDCOMPROBANTE = ") + Q(idLinea) +
                                        QStringLiteral(" AND IDARTICULO = ") + Q(articulo)))
            continue;
        QString lote = platform::TextoCampo(rs.Value(QStringLiteral("Nro_Lote")));
        QString serie = platform::TextoCampo(rs.Value(QStringLiteral("Nro_Serie")));
        // Pipe characters are removed from the batch and the serial.
        lote.remove(QLatin1Char('|'));
        serie.remove(QLatin1Char('|'));
        std::vector<db::CampoValor> campos;
        Claves(campos, QStringLiteral("IN"));
        Par(campos, "Columna1", Q(vb::Trim(articulo)));
        Par(campos, "Columna2",
            Q(SinComillas(vb::Trim(platform::TextoCampo(rs.Value(QStringLiteral("Descripcion")))))));
        Par(campos, "Columna3", Q(platform::TextoCampo(rs.Value(QStringLiteral("IdUnidad")))));
        Par(campos, "Columna4", Q(QStringLiteral("0")));
        Par(campos, "Columna5", Q(Monto(platform::TextoCampo(rs.Value(QStringLiteral("Importe"))))));
        Par(campos, "Columna6", Q(Monto(platform::TextoCampo(rs.Value(QStringLiteral("Total"))))));
        Par(campos, "Columna7", Q(Monto(platform::TextoCampo(rs.Value(QStringLiteral("Importe_S_IVA"))))));
        Par(campos, "Columna8", Q(vb::Trim(TextoLimpio(lote))));
        Par(campos, "Columna9", Q(TextoLimpio(serie)));
        ColumnasDeLinea(campos, rs);
        Par(campos, "CANTIDAD_ORIGEN",
            db::DB_Dll::SQLValue(platform::gUtilidades->ValorCampo(rs.Value(QStringLiteral("Cantidad"))),
                                 QStringLiteral("@")));
        Insertar(campos, paso);
    }
}

// ---- observation rows ----

void Constructor::Observaciones()
{
    if (!idTarea_.isEmpty()) return;
    // With IgnoraImportesCeroEnOC set, zero amounts are left blank instead of printing 0.
    const bool sinCeros = core::EsSI(core::Cfg(QStringLiteral("IgnoraImportesCeroEnOC")));
    const QString paso = QStringLiteral("Observaciones");
    ado::Recordset rs;
    if (!Abrir(QStringLiteral("SELECT * FROM V_MV_CPTE_Observ ") + FiltroComprobante +
                   QStringLiteral(" AND Tipo_Obs = 'OC'  ORDER BY ID"),
               rs, paso) ||
        rs.Eof())
        return;
    TituloSeccion = QStringLiteral("Otros Conceptos - Observaciones - Comentarios");
    IniciarSeccion();
    auto monto = [&](const QVariant& v) {
        const QString texto = platform::TextoCampo(v);
        if (sinCeros && platform::gUtilidades->TextoANumero(texto) == vb::Currency()) return Q(QString());
        return Q(Monto(texto));
    };
    for (; !rs.Eof(); rs.MoveNext()) {
        // For a voucher ending in "A", column 6 shows the amount without VAT; column 7 always
        // does.
        const bool letraA = vb::Right(platform::TextoCampo(rs.Value(QStringLiteral("IdComprobante"))), 1)
                                .compare(QStringLiteral("A"), Qt::CaseInsensitive) == 0;
        std::vector<db::CampoValor> campos;
        Claves(campos, QStringLiteral("OC"));
        Par(campos, "Columna1", Q(QString()));
        Par(campos, "Columna2",
            Q(SinComillas(vb::Trim(platform::TextoCampo(rs.Value(QStringLiteral("Observacion")))))));
        Par(campos, "Columna3", Q(QStringLiteral("0")));
        Par(campos, "Columna4", Q(QStringLiteral("0")));
        Par(campos, "Columna5", Q(QStringLiteral("0")));
        Par(campos, "Columna6",
            monto(rs.Value(letraA ? QStringLiteral("Importe_S_IVA") : QStringLiteral("Importe"))));
        Par(campos, "Columna7", monto(rs.Value(QStringLiteral("Importe_S_IVA"))));
        Par(campos, "Columna8", Q(QStringLiteral("0")));
        // The trip date keeps the system's date text (dd/mm/yyyy) in its text column.
        const QVariant fecha = platform::gUtilidades->ValorCampo(rs.Value(QStringLiteral("fechavj")));
        const std::optional<QDate> dia = Fecha(fecha);
        // A null date gives SQL NULL. A readable date becomes, e.g., "05/03/2024"; any other value
        // is kept as text.
        Par(campos, "Columna12",
            rs.Value(QStringLiteral("fechavj")).isNull()
                ? QStringLiteral("NULL")
                : Q(dia ? dia->toString(QStringLiteral("dd/MM/yyyy")) : vb::CStr(fecha)));
        Par(campos, "Columna13", db::DB_Dll::SQLValue(rs.Value(QStringLiteral("NroViaje"))));
        Insertar(campos, paso);
    }
}
}  // namespace printing::ModGlobal::auxiliar_comprobantes

namespace printing {

namespace ModGlobal {

QStringList GeneraAuxiliarComprobantes(QString& TC, const QString& SucursalDesde, const QString& NumeroDesde,
                                       const QString& LetraDesde, const QString& ComplementoDesde,
                                       qint16 Copias, const QString& SucursalHasta,
                                       const QString& NumeroHasta, const QString& LetraHasta,
                                       const QString& ComplementoHasta, const QString& ListaId,
                                       const QString& ListaIdComprobante, const QString& IdTarea,
                                       bool Acumular, const PuestoTrabajo& Puesto)
{
    // A new Constructor per call, so problems, flags and the current voucher never carry over from
    // an earlier call. TC may come back changed.
    auxiliar_comprobantes::Constructor c(Puesto, Copias, IdTarea);
    return c.Ejecutar(TC, SucursalDesde, NumeroDesde, LetraDesde, ComplementoDesde, SucursalHasta,
                      NumeroHasta, LetraHasta, ComplementoHasta, ListaId, ListaIdComprobante, Acumular);
}

}  // namespace ModGlobal

}  // namespace printing
