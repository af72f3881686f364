/*
 * Stores the message options as configuration keys, with numbered keys for templates 1 to 3, and
 * composes one customer's message from them. Saves go through GrabarValor, GrabarTextoLargo and
 * GrabarTextoConResumen. GrabarOpcionesMensaje first takes a snapshot of the stored values so that
 * unchanged keys are skipped, and wraps the writes in one batch committed at the end.
 * ComponerMensaje reads through a FuenteConfiguracion, picks the template by days overdue, falls
 * back when a body is blank, and fills the placeholders twice: once with plain values and once
 * with HTML-escaped ones.
 */
#include "balances/plantillas_mensaje.h"

#include "core/config_store.h"
#include "db/db_dll.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"

namespace balances {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString ClaveAsunto(int n)
{
    // For example, ClaveAsunto(2) gives "EMAIL_ASUNTO2".
    return QStringLiteral("EMAIL_ASUNTO") + QString::number(n);
}
QString ClaveMensaje(int n)
{
    return QStringLiteral("EMAIL_MENSAJE") + QString::number(n);
}
QString ClaveDiaHasta(int n)
{
    return QStringLiteral("EMAIL_DiaHasta") + QString::number(n);
}

// The configuration table's name, checked before it reaches the statement text.
QString TablaConfiguracion()
{
    const QString t = vb::Trim(core::gTablaConfiguracion);
    // The name is concatenated into SQL text rather than bound. A blank name, or one that fails
    // IsPlainSqlName, falls back to TA_CONFIGURACION.
    return t.isEmpty() || !db::DB_Dll::IsPlainSqlName(t) ? QStringLiteral("TA_CONFIGURACION") : t;
}

// With `guardado`, a write that would change nothing is left out.
void GrabarValor(const QString& clave, const QString& valor, const core::ConfigSnapshot* guardado = nullptr)
{
    // guardado is null for the single-box saves from GrabarCampoPlantilla, so those always write.
    if (guardado && guardado->SinCambios(clave, valor)) return;
    core::GrabaCfg(clave, valor, QString(), false, QLatin1String(core::kGrupoDatos), true, false);
}

// A text kept in VALORAUX. The store leaves an empty auxiliary value as it was, which would
// bring an emptied body back at the next load; an empty text is therefore written explicitly.
void GrabarTextoLargo(const QString& clave, const QString& valor, const QString& texto,
                      const core::ConfigSnapshot* guardado = nullptr)
{
    // The snapshot comparison takes both the short value and the long text.
    if (guardado && guardado->SinCambios(clave, valor, texto, texto.isEmpty())) return;
    core::GrabaCfg(clave, valor, texto, false, QLatin1String(core::kGrupoDatos), true, false);
    // Only an emptied text needs the extra UPDATE. The key is trimmed, upper-cased and quoted
    // through SQLValue before it joins the statement.
    if (!texto.isEmpty()) return;
    db::gDB->EjecutaConsultaSQL(QStringLiteral("UPDATE ") + TablaConfiguracion() +
                                QStringLiteral(" SET VALORAUX = '' WHERE CLAVE = ") +
                                db::DB_Dll::SQLValue(vb::Trim(clave).toUpper()));
}

// Header and footer: VALOR holds the first 150 characters, VALORAUX the whole text.
void GrabarTextoConResumen(const QString& clave, const QString& texto,
                           const core::ConfigSnapshot* guardado = nullptr)
{
    // VALOR gets the text cut by CortarTexto to 150 characters; VALORAUX gets the full text.
    GrabarTextoLargo(clave, platform::gUtilidades->CortarTexto(texto, 150), texto, guardado);
}

qint64 NumeroInicial(const QString& texto)
{
    // Val reads the leading number, so "30 dias" gives 30 and blank gives 0.
    const double v = vb::Val(vb::Trim(texto));
    // Values at or beyond about plus or minus 9.2e18 fall outside qint64's range and give 0
    // instead of an out-of-range conversion.
    return v >= 9.2e18 || v <= -9.2e18 ? 0 : qint64(v);
}

}  // namespace

OpcionesMensaje CargarOpcionesMensaje()
{
    OpcionesMensaje o;
    o.reporte = core::Cfg(QStringLiteral("RP_CARTACTACTE_PERSONALIZADO"));
    for (int n = 1; n <= 3; ++n) {
        // The arrays count from 0 and the keys from 1.
        o.asunto[n - 1] = core::Cfg(ClaveAsunto(n));
        // Bodies, header and footer come from the auxiliary column (CfgAux); subjects, thresholds
        // and plain settings come from the main one.
        o.mensaje[n - 1] = core::CfgAux(ClaveMensaje(n));
        o.diasHasta[n - 1] = core::Cfg(ClaveDiaHasta(n));
    }
    o.encabezado = core::CfgAux(QStringLiteral("EMAIL_ENCABEZADO"));
    o.pieDePagina = core::CfgAux(QStringLiteral("EMAIL_PIEDEPAGINA"));
    o.asuntoVarios = core::Cfg(QStringLiteral("EMAIL_ASUNTO_VARIOS"));
    o.mensajeVarios = core::CfgAux(QStringLiteral("EMAIL_MENSAJE_VARIOS"));
    o.documento = core::Cfg(QStringLiteral("NotificacionDoc"));
    o.soloMensaje =
        core::Cfg(QStringLiteral("EMAIL_SoloMensaje")).compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
    return o;
}

void GrabarOpcionesMensaje(const OpcionesMensaje& o)
{
    const QString kReporte = QStringLiteral("RP_CARTACTACTE_PERSONALIZADO");
    const QString kDocumento = QStringLiteral("NotificacionDoc");
    const QString kAsuntoVarios = QStringLiteral("EMAIL_ASUNTO_VARIOS");
    const QString kMensajeVarios = QStringLiteral("EMAIL_MENSAJE_VARIOS");
    const QString kPie = QStringLiteral("EMAIL_PIEDEPAGINA");
    const QString kEncabezado = QStringLiteral("EMAIL_ENCABEZADO");
    const QString kSoloMensaje = QStringLiteral("EMAIL_SoloMensaje");
    // Lists all 16 keys written below (7 here, plus 3 per template) so the snapshot holds each
    // one's stored value before the writes.
    QStringList claves{kReporte, kDocumento, kAsuntoVarios, kMensajeVarios, kPie, kEncabezado, kSoloMensaje};
    for (int n = 1; n <= 3; ++n) claves << ClaveAsunto(n) << ClaveMensaje(n) << ClaveDiaHasta(n);
    // The run and the window save them at every start and end, mostly unchanged: only the rows
    // that differ are written.
    const core::ConfigSnapshot guardado(claves);
    // Sixteen settings, each a row or two: one transaction, so one commit instead of one each.
    core::ConfigWriteBatch lote;
    GrabarValor(kReporte, vb::Trim(o.reporte), &guardado);
    GrabarValor(kDocumento, vb::Trim(o.documento), &guardado);
    GrabarValor(kAsuntoVarios, o.asuntoVarios, &guardado);
    // The free-notification body stores an empty VALOR and its whole text in VALORAUX; the header
    // and footer below also keep a 150-character summary in VALOR.
    GrabarTextoLargo(kMensajeVarios, QString(), o.mensajeVarios, &guardado);
    GrabarTextoConResumen(kPie, o.pieDePagina, &guardado);
    GrabarTextoConResumen(kEncabezado, o.encabezado, &guardado);
    for (int n = 1; n <= 3; ++n) {
        GrabarValor(ClaveAsunto(n), o.asunto[n - 1], &guardado);
        GrabarTextoLargo(ClaveMensaje(n), QString(), o.mensaje[n - 1], &guardado);
        GrabarValor(ClaveDiaHasta(n), o.diasHasta[n - 1], &guardado);
    }
    // The flag is stored as SI or NO, matching the case-insensitive "SI" test on load.
    GrabarValor(kSoloMensaje, o.soloMensaje ? QStringLiteral("SI") : QStringLiteral("NO"), &guardado);
    // Commit comes after the last write, so all sixteen settings go in one transaction.
    lote.Commit();
}

bool GrabarCampoPlantilla(const QString& campo, const QString& texto)
{
    const QString c = campo.toUpper();
    // Field names map to template numbers by position: "ASUNTO" is template 1, "ASUNTO1" template
    // 2 and "ASUNTO2" template 3.
    static const char* const kAsuntos[] = {"ASUNTO", "ASUNTO1", "ASUNTO2"};
    static const char* const kMensajes[] = {"MENSAJE", "MENSAJE1", "MENSAJE2"};
    for (int n = 1; n <= 3; ++n) {
        if (c == QLatin1String(kAsuntos[n - 1])) {
            // No snapshot is passed here, so the value is written even when unchanged.
            GrabarValor(ClaveAsunto(n), texto);
            return true;
        }
        if (c == QLatin1String(kMensajes[n - 1])) {
            GrabarTextoLargo(ClaveMensaje(n), QString(), texto);
            return true;
        }
    }
    if (c == QLatin1String("PIEDEPAGINA")) {
        GrabarTextoConResumen(QStringLiteral("EMAIL_PIEDEPAGINA"), texto);
        return true;
    }
    if (c == QLatin1String("ENCABEZADO")) {
        GrabarTextoConResumen(QStringLiteral("EMAIL_ENCABEZADO"), texto);
        return true;
    }
    return false;
}

FuenteConfiguracion FuenteTablaConfiguracion()
{
    // The lambdas call Cfg and CfgAux at lookup time, so composition reads the store's current
    // values.
    return {[](const QString& clave) { return core::Cfg(clave); },
            [](const QString& clave) { return core::CfgAux(clave); }};
}

int NumeroPlantilla(qint64 dias, const QString& umbral1, const QString& umbral2)
{
    // The second threshold is checked first and wins when both are reached. With thresholds "30"
    // and "60", 45 days gives 2, 75 gives 3 and 10 gives 1. With both thresholds blank, both count
    // as 0 and any non-negative count gives 3.
    if (dias >= NumeroInicial(umbral2)) return 3;
    if (dias >= NumeroInicial(umbral1)) return 2;
    return 1;
}

QString ReemplazarMarcador(const QString& texto, const QString& marcador, const QString& valor)
{
    QString out = texto;
    // Runs on a copy; replace moves past each inserted value, so the value itself is not searched.
    return out.replace(marcador, valor, Qt::CaseInsensitive);
}

QString ReemplazarMarcadores(const QString& texto, const std::vector<std::pair<QString, QString>>& pares)
{
    QString out;
    out.reserve(texto.size());
    qsizetype i = 0;
    while (i < texto.size()) {
        bool hecho = false;
        // Matching is only tried at '<', which starts every placeholder used here.
        if (texto.at(i) == QLatin1Char('<')) {
            for (const auto& [marcador, valor] : pares) {
                // Near the end of the text mid yields a shorter view that does not compare equal.
                // The first pair in the vector that matches wins.
                if (QStringView(texto).mid(i, marcador.size()).compare(marcador, Qt::CaseInsensitive) == 0) {
                    out += valor;
                    // Skipping past the placeholder keeps the inserted value out of the scan.
                    i += marcador.size();
                    hecho = true;
                    break;
                }
            }
        }
        // A character that starts no placeholder is copied as it is.
        if (!hecho) out += texto.at(i++);
    }
    return out;
}

QString TextoDetalle(const FilaCliente& fila)
{
    auto col = [&fila](int n) { return vb::Trim(fila.columnas[size_t(n)]); };
    // The balance is cut to 15 characters; the other columns go in trimmed but at full length.
    const QString detalle =
        QStringLiteral("SALDO ACTUAL............................................: ") +
        platform::gUtilidades->CortarTexto(col(kColSaldo), 15) + kCrLf +
        QStringLiteral("Cantidad de comprobantes pendientes de pago: ") + col(kColCantidad) + kCrLf +
        QStringLiteral("Dias de atraso...............................................: ") +
        col(kColDiasAtraso) + kCrLf + QStringLiteral("Fecha comprobante mas antiguo....................: ") +
        col(kColMasAntigua);
    return vb::Trim(detalle);
}

MensajeCliente ComponerMensaje(const FilaCliente& fila, const FuenteConfiguracion& fuente)
{
    MensajeCliente m;
    // Days overdue are parsed the same way as the thresholds, so a blank column counts as 0.
    const qint64 dias = NumeroInicial(fila.columnas[kColDiasAtraso]);
    m.plantilla = NumeroPlantilla(dias, fuente.cfg(QStringLiteral("EMAIL_DIAHASTA1")),
                                  fuente.cfg(QStringLiteral("EMAIL_DIAHASTA2")));
    m.cuerpo = fuente.cfgAux(ClaveMensaje(m.plantilla));
    // A body that is blank after normalizing and trimming falls back to template 1.
    if (vb::Trim(platform::gUtilidades->NormalizarTexto(m.cuerpo)).isEmpty()) {
        m.plantilla = 1;
        m.cuerpo = fuente.cfgAux(ClaveMensaje(1));
    }
    m.soloMensaje =
        fuente.cfg(QStringLiteral("EMAIL_SoloMensaje")).compare(QLatin1String("SI"), Qt::CaseInsensitive) ==
        0;
    // Checked after the template-1 fallback: a body still strictly empty switches to template 3.
    if (m.cuerpo.isEmpty()) {
        m.plantilla = 3;
        m.cuerpo = fuente.cfgAux(ClaveMensaje(3));
    }
    // The payment text is looked up by "FormaDePago_UN_" plus the trimmed business unit, for
    // example "FormaDePago_UN_01".
    const QString nombre = vb::Trim(fila.columnas[kColRazonSocial]);
    // One pass over the template: a customer's name or a payment text that happens to hold a
    // placeholder is left as written.
    std::vector<std::pair<QString, QString>> valores{
        {QStringLiteral("<NOMBRE>"), nombre},
        {QStringLiteral("<DETALLE>"), TextoDetalle(fila)},
        {QStringLiteral("<FORMADEPAGO>"),
         fuente.cfgAux(QStringLiteral("FormaDePago_UN_") + vb::Trim(fila.columnas[kColUnidadNegocio]))}};
    // The template is kept because m.cuerpo is overwritten next and the HTML pass needs the
    // unfilled text.
    const QString plantilla = m.cuerpo;
    m.cuerpo = ReemplazarMarcadores(plantilla, valores);
    // The HTML body keeps the markup the user wrote in the template; a value is text, never markup.
    for (auto& par : valores) {
        // valores records each plain value before it is escaped, in the order NOMBRE, DETALLE,
        // FORMADEPAGO.
        m.valores << par.second;
        par.second = par.second.toHtmlEscaped();
    }
    m.cuerpoHtml = ReemplazarMarcadores(plantilla, valores);
    // The subject comes from the chosen template's subject key and only gets <NOMBRE>, unescaped.
    m.asunto = ReemplazarMarcador(fuente.cfg(ClaveAsunto(m.plantilla)), QStringLiteral("<NOMBRE>"), nombre);
    return m;
}

}  // namespace balances
