// The report and the selection formula of each voucher type. Every value reaches the formula as
// a quoted text of the formula language (a quote inside doubled) or as a number, so a value can
// never become formula text.
#include <algorithm>

#include "core/command_line.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/impresion.h"
#include "platform/suite/utilidades_suite.h"
#include "printing/voucher_print/imprimir_comprobante.h"

namespace printing {

namespace ModGlobal {

namespace {

// Every caller-supplied text reaches the formula through this quoting helper, or through N as a
// number.
QString T(const QString& valor)
{
    return platform::ImpresionReportes::TextoFormula(valor);
}

// A complement as the formulas compare it: a whole number (an empty or unreadable text is 0).
QString N(const QString& valor)
{
    // Val reads the leading number and the qint64 cast truncates it. For example, " 12.7" gives
    // "12" and "abc" gives "0".
    return QString::number(qint64(vb::Val(vb::Trim(valor))));
}

// A type code fitted to four characters: cut, never filled, as the print rows store it.
QString Ajustar4(const QString& tc)
{
    return vb::Left(vb::Trim(tc), 4);
}

void Agregar(QString& seleccion, const QString& condicion)
{
    // Adds " AND " only when the selection already holds non-blank text. A selection of blanks
    // gets the condition appended without a joiner.
    seleccion += (vb::Trim(seleccion).isEmpty() ? QString() : QStringLiteral(" AND ")) + condicion;
}

void PrimerOrden(QStringList& orden, const QString& campo)
{
    // Makes sure slot 0 exists, then replaces only the first sort field; any later sort fields are
    // kept.
    if (orden.isEmpty()) orden << QString();
    orden[0] = campo;
}

bool EsUnoDe(const QString& valor, const QStringList& lista)
{
    return platform::gUtilidades->EstaEnLista(valor, lista);
}

// Sales types: all share one branch, with the report named by type and the sales-voucher
// conditions.
const QStringList kVentas = {QStringLiteral("OT"),   QStringLiteral("PR"),  QStringLiteral("RM"),
                             QStringLiteral("FC"),   QStringLiteral("FCE"), QStringLiteral("NC"),
                             QStringLiteral("NCFP"), QStringLiteral("ND"),  QStringLiteral("FP"),
                             QStringLiteral("NP"),   QStringLiteral("GF"),  QStringLiteral("TK"),
                             QStringLiteral("TKFC"), QStringLiteral("REC"), QStringLiteral("EEFC"),
                             QStringLiteral("EENC"), QStringLiteral("EEND")};
const QStringList kCompras = {QStringLiteral("RMC"), QStringLiteral("OC"),   QStringLiteral("FCC"),
                              QStringLiteral("NCC"), QStringLiteral("LNCC"), QStringLiteral("NCCP"),
                              QStringLiteral("NDC"), QStringLiteral("LNDC"), QStringLiteral("FPC"),
                              QStringLiteral("LQCO")};
const QStringList kRetenciones = {QStringLiteral("RETIGAN"), QStringLiteral("RETIBR"),
                                  QStringLiteral("RETIVA"), QStringLiteral("RETSUSS")};
// Pairs of type code and report name. Only the first pair (PEC) can switch the print destination.
const QStringList kComandas[] = {{QStringLiteral("PEC"), QStringLiteral("COMANDA")},
                                 {QStringLiteral("PECO"), QStringLiteral("COMANDA_COCINA")},
                                 {QStringLiteral("PEBA"), QStringLiteral("COMANDA_BAR")},
                                 {QStringLiteral("PEBR"), QStringLiteral("COMANDA_BAR2")}};

}  // namespace

// Sets Reporte and Archivos through NombreReporte and adds conditions to Seleccion; some branches
// replace Seleccion outright. The type branches are exclusive, but the EsStock block runs first,
// and a type branch after it calls nombre again and overwrites Reporte. A type that matches no
// branch keeps only what EsStock did.
void ReporteYSeleccion(const QString& TC, const QString& IdComprobante, const QString& IdComplemento,
                       QString& Reporte, std::array<QString, 4>& Archivos, QStringList& Orden,
                       QString& Seleccion, bool SinFiltroComprobante, bool EsStock,
                       const QString& DestinoDefault, qint16& CodigoDestino, const PuestoTrabajo& Puesto)
{
    const QString id = vb::Trim(IdComprobante);
    const QString tc = vb::Trim(TC);
    const QString tc4 = Ajustar4(TC);
    // TC untrimmed, a dash, then the 13th character of IdComprobante. For example, TC "FC" with
    // 'A' at index 12 gives "FC-A"; a shorter id gives "FC-".
    const QString tipo = TC + QStringLiteral("-") + IdComprobante.mid(12, 1);
    // The sales and AutOt conditions tie rows to this Puesto's key; the other branches use
    // core::gPuesto.
    const QString usuario = Puesto.ClavePuesto();
    const QString reportePasado = vb::Trim(Reporte);
    auto nombre = [&](const QString& n, const QString& puesto = QString(),
                      const QString& idCpte = QString()) {
        QString temporal = n;
        // The name is copied into temporal first, and each call replaces Reporte.
        Reporte = NombreReporte(temporal, puesto, &Archivos, idCpte, Puesto);
    };
    // The voucher's own conditions on the sales vouchers, tied to this workstation's print rows.
    const QString cpteVentas = QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = ") + T(id) +
                               QStringLiteral(" AND {V_MV_CPTE.IDCOMPLEMENTO} = ") + N(IdComplemento) +
                               QStringLiteral(" AND {Aux_MV_CPte.USUARIO} = ") + T(usuario);

    // Because the stock filter comes first, a following type branch finds Seleccion non-empty and
    // Agregar joins its condition with AND.
    if (EsStock) {
        Agregar(Seleccion, QStringLiteral(" {V_MV_STOCK.TC} = ") + T(TC));
        if (!SinFiltroComprobante)
            Agregar(Seleccion, QStringLiteral("{V_MV_STOCK.IDCOMPROBANTE} = ") + T(id) + u' ');
        PrimerOrden(Orden, QString());
        nombre(QStringLiteral("STK5"));
    }

    if (EsUnoDe(tc, kVentas)) {
        nombre(tipo, QString(), id);
        // reportePasado holds the caller's Reporte, captured before nombre replaced it.
        if (reportePasado.compare(QLatin1String("OT2"), Qt::CaseInsensitive) == 0) {
            // The caller's second form of a type: the same files ending in "2.rpt".
            auto segundo = [](const QString& archivo) -> QString {
                // Drops the last four characters and appends "2.rpt", so "FC-A.rpt" becomes
                // "FC-A2.rpt". A name shorter than four characters becomes just "2.rpt".
                return archivo.left(std::max<qsizetype>(0, archivo.size() - 4)) + QStringLiteral("2.rpt");
            };
            Reporte = segundo(Reporte);
            for (QString& a : Archivos) a = segundo(a);
        }
        // Compares against the code cut to four characters, as the print rows store it.
        Agregar(Seleccion, QStringLiteral(" {V_MV_CPTE.TC} = ") + T(tc4));
        if (!SinFiltroComprobante) Agregar(Seleccion, cpteVentas);
    } else if (tc.compare(QLatin1String("OP"), Qt::CaseInsensitive) == 0) {
        nombre(tipo);
        Agregar(Seleccion, QStringLiteral(" {V_MV_CPTE.TC} = ") + T(tc4));
        if (!SinFiltroComprobante)
            Agregar(Seleccion, QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = ") + T(id) + u' ');
        PrimerOrden(Orden, QStringLiteral("+{V_Mv_CpteInsumos.Id}"));
    } else if (tc.compare(QLatin1String("PE"), Qt::CaseInsensitive) == 0) {
        nombre(QStringLiteral("ParteConsumoPE"));
        PrimerOrden(Orden, QString());
    } else if (tc.compare(QLatin1String("IR"), Qt::CaseInsensitive) == 0) {
        nombre(QStringLiteral("IR-OC"));
        Agregar(Seleccion, QStringLiteral(" {V_MV_STOCK.TC} = 'IR'"));
        if (!SinFiltroComprobante)
            Agregar(Seleccion, QStringLiteral("{V_MV_STOCK.IDCOMPROBANTE} = ") + T(id) + u' ');
        PrimerOrden(Orden, QString());
    } else if (const auto comanda = std::find_if(
                   std::begin(kComandas), std::end(kComandas),
                   [&](const QStringList& c) { return c[0].compare(tc, Qt::CaseInsensitive) == 0; });
               comanda != std::end(kComandas)) {
        // Only PEC with the default destination "Impresora" changes CodigoDestino; every other
        // case keeps the caller's value.
        if (comanda == std::begin(kComandas) &&
            DestinoDefault.compare(QLatin1String("Impresora"), Qt::CaseInsensitive) == 0)
            CodigoDestino = qint16(platform::ImpresionReportes::DestinoImpresora);
        nombre((*comanda)[1]);
        // Every comanda type selects vouchers stored with TC 'PE'. It always filters by id,
        // whatever SinFiltroComprobante says.
        Agregar(Seleccion, QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = ") + T(id) +
                               QStringLiteral(" AND {V_MV_CPTE.TC} = 'PE'"));
    } else if (tc.compare(QLatin1String("T3"), Qt::CaseInsensitive) == 0) {
        nombre(QStringLiteral("RP_MV_3ros"), core::gPuesto);
        // This replaces the whole selection rather than adding to it. With SinFiltroComprobante
        // set, Seleccion stays as it was passed in.
        if (!SinFiltroComprobante)
            Seleccion = QStringLiteral("({v_mv_cpte.tc} = 'OT') and (") +
                        QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = ") + T(id) + QStringLiteral(" ") +
                        QStringLiteral(")");
    } else if (tc.compare(QLatin1String("LQ"), Qt::CaseInsensitive) == 0) {
        nombre(QStringLiteral("RP_Liq_Com"), core::gPuesto);
        // Always filters by id, ignoring SinFiltroComprobante.
        Seleccion = QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = ") + T(id) +
                    QStringLiteral(" AND {V_MV_CPTE.TC} = 'OT'");
    } else if (EsUnoDe(tc, {QStringLiteral("STK5"), QStringLiteral("STK7")})) {
        // Renames the report only and adds no condition. With the report STK5CLIENTE, the caller's
        // Reporte is kept.
        if (reportePasado.compare(QLatin1String("STK5CLIENTE"), Qt::CaseInsensitive) != 0) nombre(tipo);
    } else if (tc.compare(QLatin1String("OPG"), Qt::CaseInsensitive) == 0) {
        // A retention report keeps the caller's report name and drops the workstation condition.
        const bool retencion = EsUnoDe(reportePasado, kRetenciones);
        if (!retencion) nombre(tipo);
        Seleccion = QStringLiteral("{V_MV_CPTE.TC} = ") + T(tc4);
        if (!SinFiltroComprobante)
            Agregar(Seleccion,
                    QStringLiteral(" {V_MV_CPTE.IDCOMPROBANTE} = ") + T(id) +
                        (retencion ? QString()
                                   : QStringLiteral(" and {AUX_MV_CPTE.USUARIO} = ") + T(core::gPuesto)));
    } else if (EsUnoDe(tc, {QStringLiteral("PG"), QStringLiteral("PGFP")})) {
        if (EsUnoDe(reportePasado, kRetenciones)) {
            // The retention report name passed in is resolved through NombreReporte like any other
            // name.
            nombre(reportePasado);
            Seleccion = QStringLiteral("{V_MV_CPTE.TC} = ") + T(tc4);
            if (!SinFiltroComprobante)
                Agregar(Seleccion, QStringLiteral(" {V_MV_CPTE.IDCOMPROBANTE} = ") + T(id));
        } else {
            nombre(QStringLiteral("LiqOPG"));
            // The workstation condition is always added; the id and complement conditions are
            // added only when filtering.
            Seleccion = QStringLiteral("{AUX_MV_CPTE.TC} = ") + T(tc4);
            Agregar(Seleccion, QStringLiteral("{AUX_MV_CPTE.USUARIO} = ") + T(core::gPuesto));
            if (!SinFiltroComprobante)
                Agregar(Seleccion, QStringLiteral(" {AUX_MV_CPTE.IDCOMPROBANTE} = ") + T(id) +
                                       QStringLiteral(" AND {AUX_MV_CPTE.IDCOMPLEMENTO} = ") +
                                       N(IdComplemento));
        }
    } else if (EsUnoDe(tc, {QStringLiteral("CB"), QStringLiteral("CBCT"), QStringLiteral("CBFP")})) {
        nombre(tipo);
        Agregar(Seleccion, QStringLiteral(" {AUX_MV_CPTE.TC} = ") + T(tc4));
        Agregar(Seleccion, QStringLiteral(" {AUX_MV_CPTE.IDCOMPROBANTE} = ") + T(id) +
                               QStringLiteral(" AND {AUX_MV_CPTE.IDCOMPLEMENTO} = ") + N(IdComplemento));
        Agregar(Seleccion, QStringLiteral(" {AUX_MV_CPTE.USUARIO} = ") + T(core::gPuesto));
        // Replaces the sort with a single empty field, which drops any fields the caller passed.
        Orden = QStringList{QString()};
    } else if (tc.compare(QLatin1String("AutOt"), Qt::CaseInsensitive) == 0) {
        nombre(QStringLiteral("AutOT"));
        // All four file slots get the main report's name.
        Archivos.fill(Reporte);
        // "OT" is already four characters or fewer, so Ajustar4 leaves it as "OT".
        Agregar(Seleccion, QStringLiteral(" {V_MV_CPTE.TC} = ") + T(Ajustar4(QStringLiteral("OT"))));
        if (!SinFiltroComprobante) Agregar(Seleccion, cpteVentas);
        PrimerOrden(Orden, QStringLiteral("+{Aux_Mv_Cpte.ID}"));
    } else if (EsUnoDe(tc, kCompras)) {
        nombre(tipo);
        // Purchase types compare the full trimmed code rather than tc4, and always filter by id.
        Agregar(Seleccion, QStringLiteral("{C_MV_CPTE.IDCOMPROBANTE} = ") + T(id) +
                               QStringLiteral(" AND {C_MV_CPTE.TC} = ") + T(tc));
    }
}

}  // namespace ModGlobal

}  // namespace printing
