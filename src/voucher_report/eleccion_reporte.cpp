/*
 * Turns the window's state into a PlanImpresion by copying the first stage's formula and sort,
 * then appending clauses in a fixed order: finish or approval, loan, annulled, origin units,
 * states, destination unit, then quote or advance. Elegir then picks the report name, print route,
 * subreports and switches from the report kind and the mode. The first matching row wins. The
 * order matters because ClausulaLista and the destination clause look at whether the formula is
 * still blank to decide on a leading AND. For the gap control the formula, sort and formula list
 * are replaced outright at the end.
 */
#include "voucher_report/eleccion_reporte.h"

#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"
#include "voucher_report/filtro_formula.h"
#include "voucher_report/modos_reporte.h"

namespace voucher_report {

namespace {

// Blank means empty once trimmed, so a formula of spaces alone counts as having no clause yet.
bool EnBlanco(const QString& texto)
{
    return vb::Trim(texto).isEmpty();
}

// The finish (or approval) clauses of a mode, by the box ticked alone.
struct ClausulasModo {
    const char* titulo;
    const char* pendientes;
    const char* finalizados;
};

// PR and PRC share the approval clauses. Any other mode, NP included, gets nullptr, so section A
// adds neither a title nor a state clause for it.
const ClausulasModo* ClausulasDe(Modo modo)
{
    static const ClausulasModo kOT = {
        "Ordenes de Trabajo",
        " and ( {V_MV_CPTE.FINALIZADA} = FALSE OR ISNULL({V_MV_Cpte.FECHAFINALIZACION}) )",
        " and ( {V_MV_CPTE.FINALIZADA} = TRUE OR NOT ISNULL({V_MV_Cpte.FECHAFINALIZACION})  )"};
    static const ClausulasModo kOPG = {"Ordenes de Pago", " and {V_MV_CPTE.FINALIZADA} = FALSE ",
                                       " and {V_MV_CPTE.FINALIZADA} = TRUE "};
    static const ClausulasModo kRM = {"Remitos", " and {V_MV_CPTE.FINALIZADA} = FALSE ",
                                      " and {V_MV_CPTE.FINALIZADA} = TRUE "};
    static const ClausulasModo kPR = {"Presupuestos", " AND {V_MV_CPTE.Aprobado}= FALSE ",
                                      " AND {V_MV_CPTE.Aprobado}= TRUE "};
    switch (modo) {
        case Modo::OT:
            return &kOT;
        case Modo::OPG:
            return &kOPG;
        case Modo::RM:
            return &kRM;
        case Modo::PR:
        case Modo::PRC:
            return &kPR;
        default:
            return nullptr;
    }
}

QString Titulo(const QString& titulo)
{
    return QStringLiteral("TituloParametro = ") + LiteralFormula(titulo);
}

// " AND ({<field>} = 'c1'  OR {<field>} = 'c2' ) " over the four-character codes of the chosen
// items; the leading " AND" goes when the formula is still blank.
void ClausulaLista(QString& formula, const QStringList& items, const QString& campo)
{
    // Example with items "0001 Central" and "0002 Norte", field X and a non-blank formula: the
    // result is " AND ({X} = '0001'  OR {X} = '0002' ) ". With no items nothing is appended.
    QString clausula;
    for (const QString& item : items) {
        const QString codigo = LiteralFormula(item.left(4));
        if (EnBlanco(clausula))
            clausula = QStringLiteral(" AND ({") + campo + QStringLiteral("} = ") + codigo + u' ';
        else
            clausula += QStringLiteral(" OR {") + campo + QStringLiteral("} = ") + codigo + u' ';
    }
    if (EnBlanco(clausula)) return;
    clausula += QStringLiteral(") ");
    // Dropping the first four characters removes " AND", so a formula that was blank starts with "
    // ({X} = ...".
    if (EnBlanco(formula)) clausula = clausula.mid(4);
    formula += clausula;
}

// Which report prints, and with what, for the chosen kind (the first row that applies).
struct Eleccion {
    QString nombre;
    ViaImpresion via = ViaImpresion::Reporte;
    bool subreportes = false;       // "Rp_CpteIns", "Rp_CpteSer", "Rp_CpteObs"
    bool sinObservaciones = false;  // the first two only
    bool otrasFormulas = false;
    bool agrupar = false;  // "Agrupar" turns the currency formula into the heading's group
    int ajuste116 = -1;    // -1 untouched, else the value setting 116 takes before the print
    bool metodo88 = false;
};

Eleccion Elegir(const EstadoImpresion& e, Modo modo)
{
    const bool np = modo == Modo::NP;
    const bool ot = modo == Modo::OT;
    // Each "alone" test also requires the annulled box to be unticked, so ticking annulled falls
    // through to the account or articles report.
    const bool pendientesSolo = e.casillas[0] == 1 && e.casillas[1] == 0 && e.casillas[2] == 0;
    const bool finalizadosSolo = e.casillas[0] == 0 && e.casillas[1] == 1 && e.casillas[2] == 0;
    auto nombre = [](const char* n) { return QString::fromLatin1(n); };
    Eleccion r;
    switch (e.tipo) {
        case kControlHuecos:
            r.nombre = nombre("mv_pr4");
            r.via = ViaImpresion::Componente;
            return r;
        case kResumido:
            if (modo == Modo::OPG) {
                r.nombre = nombre("mv_OPG");
                r.via = ViaImpresion::Componente;
                return r;
            }
            if (np) {
                r.otrasFormulas = true;
                // Without value takes precedence over the CB relation setting.
                r.nombre = e.sinValor         ? nombre("mv_prNPSinValor")
                           : e.relacionaCBaNP ? nombre("mv_prNPCB")
                                              : nombre("mv_prNP");
                return r;
            }
            // Set for every remaining summary mode, but it only takes effect when the window's
            // Agrupar box is also ticked (see the end of ImprimirSeleccionEtapa2).
            r.agrupar = true;
            if (ot)
                r.nombre = e.sinValor ? nombre("mv_prSinValor") : nombre("mv_pr");
            else if (modo == Modo::PRC)
                r.nombre = nombre("mv_prCosto");
            else if (modo == Modo::RM && (e.ordenLocalidad || e.ordenCuenta) && e.muestraKg)
                r.nombre = nombre("mv_prTte");
            else
                r.nombre = nombre("mv_pr");
            return r;
        case kAnalisisOrdenes:
            r.nombre = nombre("mv_otAnalisis");
            return r;
        case kAgrupadoVendedor:
            r.nombre = nombre("mv_prNPxVdor");
            r.otrasFormulas = true;
            return r;
        case kDetallado:
            if (np) {
                r.nombre = e.sinValor ? nombre("MV_PR2NPSinValor") : nombre("MV_PR2NP");
                r.subreportes = true;
            } else if (ot) {
                r.nombre = e.sinValor ? nombre("MV_PR2SinValor") : nombre("MV_PR2");
                // A valued OT detail prints without subreports; only the without-value report uses
                // them.
                r.subreportes = e.sinValor;
                r.metodo88 = true;
            } else {
                r.nombre = nombre("MV_PR2");
            }
            return r;
        case kEstadistico:
            r.nombre = np ? nombre("mv_pr3NP") : nombre("mv_pr3");
            return r;
        case kSeguimiento:
            r.nombre = np ? nombre("MV_PR2SNP") : nombre("MV_PR2S");
            r.subreportes = true;
            return r;
        case kSeguimientoResumido:
            r.nombre = np ? nombre("MV_PR2ScNP") : nombre("MV_PR2Sc");
            // The observations subreport is left out, so SR3 stays empty.
            r.subreportes = r.sinObservaciones = true;
            r.ajuste116 = 1;
            return r;
        case kConsolidadoCuentaArticulo:
        case kConsolidadoArticulos: {
            const bool cuenta = e.tipo == kConsolidadoCuentaArticulo;
            r.ajuste116 = 0;
            r.otrasFormulas = np;
            // NP comes first, then pending alone, then finished alone, and only after that account
            // versus articles.
            r.nombre = np                ? nombre("MV_PRConsNP")
                       : pendientesSolo  ? nombre("MV_PRConsPen")
                       : finalizadosSolo ? nombre("MV_PRConsFac")
                       : cuenta          ? nombre("MV_PRConsCta")
                                         : nombre("MV_PRCons");
            return r;
        }
        case kMantenimientos:
            r.nombre = nombre("MV_PRMANT");
            r.ajuste116 = 0;
            return r;
        case kSaldosMotivo:
            r.nombre = nombre("MV_PRSaldosMtvo");
            return r;
        case kSaldosVendedor:
            r.nombre = nombre("MV_PRSaldosVdor");
            return r;
        case kDetalleTareas:
            r.nombre = nombre("RP_MV_Tareas");
            return r;
        default:
            // An unknown kind, or -1, leaves the name empty and the route set to nothing.
            r.via = ViaImpresion::Ninguna;
            return r;
    }
}

// The task clause of the task detail: open tasks with the pending box alone, finished ones with
// the finished box alone.
void ClausulaTareas(QString& formula, const EstadoImpresion& e)
{
    const QString campo = QStringLiteral("isnull({V_MV_CpteTareas.FechaRealFin})");
    QString clausula;
    // The annulled box plays no part here. With both boxes ticked, or neither, no task clause is
    // added.
    if (e.casillas[0] == 1 && e.casillas[1] == 0)
        clausula = campo;
    else if (e.casillas[1] == 1 && e.casillas[0] == 0)
        clausula = QStringLiteral("not ") + campo;
    else
        return;
    // An empty formula gets a leading blank instead of " and ".
    formula += (formula.isEmpty() ? QStringLiteral(" ") : QStringLiteral(" and ")) + clausula;
}

}  // namespace

PlanImpresion ImprimirSeleccionEtapa2(const SeleccionReporte& etapa1, const EstadoImpresion& e)
{
    PlanImpresion p;
    p.Formula = etapa1.Formula;
    p.Orden = etapa1.Orden;
    const Modo modo = ModoDeTexto(e.tcoReporte);
    const auto& box = e.casillas;

    // A. Title, and the finish (approval) clause when one state box is ticked without the other.
    if (const ClausulasModo* c = ClausulasDe(modo)) {
        p.FormulaTitulo = Titulo(QLatin1String(c->titulo));
        // The clause is added only when the two boxes differ. Pending ticked alone gives the
        // pending clause, finished alone gives the finished one, and both or neither add nothing.
        if (box[0] != box[1]) p.Formula += QLatin1String(box[0] != 0 ? c->pendientes : c->finalizados);
    }

    // B. Delivery notes on loan.
    if (modo == Modo::RM) {
        // With neither loan box ticked, only notes not on loan are listed.
        if (e.enComodato && !e.devComodato)
            p.Formula +=
                QStringLiteral(" AND {V_MV_CPTE.EnComodato}= TRUE AND {V_MV_CPTE.Finalizada}=FALSE ");
        else if (!e.enComodato && e.devComodato)
            p.Formula += QStringLiteral(" AND {V_MV_CPTE.EnComodato}= TRUE AND {V_MV_CPTE.Finalizada}=TRUE ");
        else if (e.enComodato && e.devComodato)
            p.Formula += QStringLiteral(" AND {V_MV_CPTE.EnComodato}= TRUE ");
        else
            p.Formula += QStringLiteral(" AND {V_MV_CPTE.EnComodato}= False ");
    }

    // C. Annulled vouchers, the extra formulas and the gap control.
    QString textoEstados;
    // Order notes skip the annulled clause and the states text. Their states formula goes to entry
    // 7 and their title is set here, because ClausulasDe gives them none.
    if (modo != Modo::NP) {
        // A ticked annulled box lists only annulled vouchers; an unticked one excludes them.
        p.Formula += box[2] != 0 ? QStringLiteral(" AND {V_MV_CPTE.Anulada} = TRUE")
                                 : QStringLiteral(" AND {V_MV_CPTE.Anulada} = FALSE");
        if (box[0] == 1) textoEstados = QStringLiteral("Pendientes");
        if (box[1] == 1) {
            if (!EnBlanco(textoEstados)) textoEstados += QStringLiteral(" y ");
            textoEstados += QStringLiteral("Finalizadas");
        }
    } else {
        p.FormulaTitulo = Titulo(QStringLiteral("Notas de Pedidos"));
        p.FormulasAdicionales[2] = e.formulaEstados;
    }
    if (e.tipo == kDetallado || e.tipo == kSeguimiento || e.tipo == kSeguimientoResumido) {
        if (!EnBlanco(textoEstados))
            p.FormulasAdicionales[0] = QStringLiteral("Parametros=") + LiteralFormula(textoEstados);
        // Drops the first character of the first sort key. For example "+{X}" becomes "{X}", which
        // is the report's group.
        if (e.tipo == kDetallado) p.FormulasAdicionales[1] = QStringLiteral("Grupo=") + p.Orden[0].mid(1);
        p.otrasFormulas = true;
    } else if (e.tipo == kControlHuecos) {
        p.controlHuecos = true;
    }

    // D. Currency.
    p.FormulaMoneda =
        QStringLiteral("ENQUEMONEDA = ") +
        LiteralFormula(e.usaMultiplesMonedas ? QString::number(e.indiceMoneda + 1) : QStringLiteral("1"));

    // E, F. Origin business units and voucher states, while their lists show.
    if (e.unidadesVisibles)
        ClausulaLista(p.Formula, e.unidades, QLatin1String(kTablaReporte) + QStringLiteral(".UNEGOCIO"));
    if (e.estadosVisibles)
        ClausulaLista(p.Formula, e.estados, QStringLiteral("vt_ultimo_estado_ot.idestado"));

    // G. Destination business unit.
    if (e.destinoVisible && !EnBlanco(e.unidadDestino)) {
        // The typed unit is trimmed and fitted to four characters by AjustarCodigo, then quoted
        // like the list codes.
        const QString codigo =
            LiteralFormula(platform::gUtilidades->AjustarCodigo(vb::Trim(e.unidadDestino), 4));
        const QString clausula = QStringLiteral("{V_MV_CPTE.UNEGOCIO_DESTINO}=") + codigo;
        // Unlike the unconditional appends above, this joins with " AND " only when the formula is
        // not blank.
        p.Formula = EnBlanco(p.Formula) ? clausula : p.Formula + QStringLiteral(" AND ") + clausula;
    }

    // H. Quotes and advances.
    if (modo == Modo::PRC) {
        p.FormulaTitulo = Titulo(QStringLiteral("Presupuestos por Costos"));
        // Cost quotes list only advances and replace section A's title. Plain quotes exclude
        // advances.
        p.Formula += QStringLiteral(" AND {V_MV_CPTE.ANTICIPO}= 1 ");
    } else if (modo == Modo::PR) {
        p.Formula += QStringLiteral(" AND  {V_MV_CPTE.ANTICIPO}= 0 ");
    }

    // I. The report control's switches, on every print.
    p.ajustes = {{kAjuste124, true}, {kAjuste115, false}, {kAjuste125, true}};

    // J. The report and how it prints.
    const Eleccion el = Elegir(e, modo);
    p.via = el.via;
    p.reporte = el.nombre;
    // 1 sets 116 to yes, 0 sets it to no, and -1 leaves it unset.
    if (el.ajuste116 >= 0) p.ajustes.emplace_back(kAjuste116, el.ajuste116 == 1);
    if (el.otrasFormulas) p.otrasFormulas = true;
    p.metodo88 = el.metodo88;
    // Once subreports are in use, SR1 and SR2 are always set; SR3 is empty only when observations
    // are excluded.
    if (el.subreportes) {
        p.subreportes = {QStringLiteral("Rp_CpteIns"), QStringLiteral("Rp_CpteSer"),
                         el.sinObservaciones ? QString() : QStringLiteral("Rp_CpteObs")};
    }
    // The heading group comes from the first stage's sort field and replaces the currency formula,
    // so only summary kinds outside OPG and NP can group.
    if (el.agrupar && e.agrupar) p.FormulaMoneda = QStringLiteral("Encabezado = ") + etapa1.CampoOrden;
    if (e.tipo == kDetalleTareas) ClausulaTareas(p.Formula, e);
    // Every clause built above is thrown away here; only the workstation filter remains.
    if (e.tipo == kControlHuecos) {
        // Only this workstation's rows: the work table holds every workstation's rows, ledgers
        // included.
        p.Formula = QStringLiteral("{AUX_MAYORES.Usuario} = ") + LiteralFormula(e.puesto);
        // The sort on NroComprobanteBancario keeps each group's runs and gaps in number order.
        p.Orden[0] = QStringLiteral("+{AUX_MAYORES.NroComprobanteBancario}");
        // The gap report gets no address or ordering formula, and the currency formula moves to
        // the third slot. The list still has five entries.
        p.formulas = {etapa1.FormulaEmpresa, p.FormulaTitulo, p.FormulaMoneda, QString(), QString()};
    } else {
        p.formulas = {etapa1.FormulaEmpresa, p.FormulaTitulo, etapa1.FormulaDireccion, p.FormulaMoneda,
                      etapa1.FormulaOrdenado};
    }
    return p;
}

}  // namespace voucher_report
