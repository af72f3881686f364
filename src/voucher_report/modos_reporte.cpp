/*
 * Maps the mode text to its enum and gives each mode's captions. It also holds the static option
 * tables, whose positions are the window's option indexes. Each table is built on its first call
 * and returned by reference afterwards.
 */
#include "voucher_report/modos_reporte.h"

namespace voucher_report {

Modo ModoDeTexto(const QString& tcoReporte)
{
    // In the order the window tests them.
    static const std::pair<const char*, Modo> kModos[] = {{"OT", Modo::OT}, {"RM", Modo::RM},
                                                          {"NP", Modo::NP}, {"OPG", Modo::OPG},
                                                          {"PR", Modo::PR}, {"PRC", Modo::PRC}};
    // The whole text must equal a key, ignoring case, so "prc" is PRC and never PR. " OT" with a
    // blank is Otro, because nothing is trimmed here.
    for (const auto& [texto, modo] : kModos)
        if (tcoReporte.compare(QLatin1String(texto), Qt::CaseInsensitive) == 0) return modo;
    return Modo::Otro;
}

CaptionsModo CaptionsDeModo(Modo modo)
{
    // PR and PRC differ only in the window caption. OT and OPG label the second box
    // "&Finalizados", while RM and NP label it "Facturado".
    switch (modo) {
        case Modo::OT:
            return {QStringLiteral("Reporte de Ordenes de Trabajo"), QStringLiteral("Orden de Trabajo"),
                    QStringLiteral("&Finalizados")};
        case Modo::RM:
            return {QStringLiteral("Reporte de Remitos"), QStringLiteral("Remitos"),
                    QStringLiteral("Facturado")};
        case Modo::NP:
            return {QStringLiteral("Reporte de Notas de Pedidos"), QStringLiteral("Notas de Pedidos"),
                    QStringLiteral("Facturado")};
        case Modo::OPG:
            return {QStringLiteral("Reporte de Ordenes de Pago"), QStringLiteral("Orden de Pago"),
                    QStringLiteral("&Finalizados")};
        case Modo::PR:
            return {QStringLiteral("Reporte de Presupuestos"), QString::fromUtf8("Nº de Comprobante"),
                    QStringLiteral("Aprobados")};
        case Modo::PRC:
            return {QStringLiteral("Reporte de Presupuestos por Costos"),
                    QString::fromUtf8("Nº de Comprobante"), QStringLiteral("Aprobados")};
        case Modo::Otro:
            break;
    }
    // Otro falls out of the switch into the design captions, which are PR's except for a second
    // box of "&Finalizados".
    return {QStringLiteral("Reporte de Presupuestos"), QString::fromUtf8("Nº de Comprobante"),
            QStringLiteral("&Finalizados")};
}

const std::array<TipoReporte, kTiposReporte>& TiposReporte()
{
    // Positions must stay in step with the kResumido to kAnalisisOrdenes constants; for example
    // kControlHuecos = 3 is "&Control de Huecos". Only the two consolidated kinds, 6 and 12, are
    // hidden.
    static const std::array<TipoReporte, kTiposReporte> kTipos = {{
        {u"&Resumido", false},
        {u"&Detallado", false},
        {u"&Estadístico", false},
        {u"&Control de Huecos", false},
        {u"&Seguimiento", false},
        {u"&Seguimiento Resumido", false},
        {u"&Consolidado de Artículos", true},
        {u"&Mantenimientos", false},
        {u"&Saldos por Motivo de Venta", false},
        {u"&Saldos por Vendedor", false},
        {u"&Detalle de Tareas", false},
        {u"Agrupado por Vendedor", false},
        {u"&Consolidado Cuenta/Artic.", true},
        {u"Analisis de Ord. de Trabajo", false},
    }};
    return kTipos;
}

const std::array<OpcionOrden, kOpcionesOrden>& OpcionesOrden()
{
    // Each tag is the report field the print sorts or groups by; the last two options are hidden
    // in the design.
    static const std::array<OpcionOrden, kOpcionesOrden> kOrden = {{
        {u"&Fecha", u"{V_MV_Cpte.Fecha}", false},
        {u"&Numero", u"{V_MV_Cpte.IdComprobante}", false},
        {u"&Cuenta", u"{V_MV_Cpte.Cuenta}", false},
        {u"Fecha Inicio", u"{V_MV_Cpte.Fechaestinicio}", true},
        {u"Localidad", u"{V_MV_Cpte.Localidad}", true},
    }};
    return kOrden;
}

const std::array<CasillaEstado, kCasillasEstado>& CasillasEstado()
{
    // Box order is the order of the ticks FormulaEstados receives, and only "&Preparados" is
    // hidden. The second box's caption is replaced per mode by CaptionsDeModo.
    static const std::array<CasillaEstado, kCasillasEstado> kEstados = {{
        {u"&Pendientes", u"Pendiente", false},
        {u"&Finalizados", u"Finalizada", false},
        {u"&Anulados", u"Anulada", false},
        {u"&Preparados", u"Preparada", true},
    }};
    return kEstados;
}

}  // namespace voucher_report
