/*
 * Builds the first print stage's values from what the window holds. LeerDatosEmpresa copies the
 * company's name, street and number from the configuration into the window values.
 * ImprimirSeleccionEtapa1 reads each filter box through the window's field callback and fills the
 * filter rows, which ModGlobal::FormulaSeleccionFiltros joins behind the voucher-type clause.
 * Deposit and article clauses are appended only for the consolidated and summary kinds. The sort
 * field comes from the chosen sort option, and the company, address and heading formulas come from
 * the company data, currency and criterion boxes. LeerDatosEmpresa must run before the stage, or
 * the company formulas carry empty text.
 */
#include "voucher_report/seleccion_reporte.h"

#include "core/config_store.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"
#include "voucher_report/campos_filtro.h"
#include "voucher_report/modos_reporte.h"

namespace voucher_report {

namespace {

constexpr qint16 kTexto = 129;
constexpr qint16 kFecha = 7;
constexpr qint16 kNumero = 6;

// Packs one filter row. SinRecorte defaults to true, and only the estimated-end row (index 4)
// passes false.
FiltroFormula Fila(const QString& campo, const QString& desde, const QString& hasta, qint16 tipo,
                   bool sinRecorte = true)
{
    FiltroFormula f;
    f.Campo = campo;
    f.Desde = desde;
    f.Hasta = hasta;
    f.Tipo = tipo;
    f.SinRecorte = sinRecorte;
    return f;
}

// Trims first, then hands the text to the suite's code adjuster with the width: the technician,
// reason, seller, rubro and deposit codes use 4, the article uses 25.
QString Ajustar(const QString& texto, int ancho)
{
    return platform::gUtilidades->AjustarCodigo(vb::Trim(texto), ancho);
}

}  // namespace

// Keys are read as written; the stage trims each value itself when it builds the formulas.
void LeerDatosEmpresa(ValoresVentana& v)
{
    v.nombreEmpresa = core::Cfg(QStringLiteral("NOMBRE"));
    v.calle = core::Cfg(QStringLiteral("Calle"));
    v.numero = core::Cfg(QStringLiteral("NUMERO"));
}

SeleccionReporte ImprimirSeleccionEtapa1(const ValoresVentana& v)
{
    SeleccionReporte s;
    // A box's text, trimmed; the gap control's kind leaves its unused boxes empty.
    auto caja = [&](const char* dataField) {
        const QString nombre = QLatin1String(dataField);
        // With the gap-control kind, the fields in CamposVaciadosPorHuecos read as empty here even
        // if the window still shows text in them, the same fields VaciaPorGrupo clears.
        if (v.tipo == kControlHuecos && CamposVaciadosPorHuecos().contains(nombre, Qt::CaseInsensitive))
            return QString();
        // Without a field callback every box reads as empty, so every row is unbounded.
        return v.campo ? vb::Trim(v.campo(nombre)) : QString();
    };
    const bool resumido = v.tipo == kResumido;
    const bool tareas = v.tipo == kDetalleTareas;

    // Index 1 is left as constructed, and index 12 is set only for the summary kind.
    auto& f = s.Filtros;
    // The voucher bound is branch, number and letter concatenated with no separator; for example,
    // trimmed boxes "0001", "00001234" and "A" give "000100001234A".
    f[0] = Fila(QStringLiteral("{V_MV_CPTE.IdComprobante}"),
                caja("Sucursal_desde") + caja("Nro_desde") + caja("Letra_Desde"),
                caja("Sucursal_Hasta") + caja("Nro_Hasta") + caja("Letra_Hasta"), kTexto);
    f[2] = Fila(QStringLiteral("{V_MV_CPTE.Cuenta}"), caja("Cliente_desde"), caja("Cliente_Hasta"), kTexto);
    f[3] = Fila(QStringLiteral("{V_MV_CPTE.Fecha}"), caja("Fecha_desde"), caja("Fecha_Hasta"), kFecha);
    f[4] = Fila(
        tareas ? QStringLiteral("{v_mv_cptetareas.FechaEstFin}") : QStringLiteral("{V_MV_CPTE.FechaEstFin}"),
        caja("Vto_desde"), caja("Vto_Hasta"), kFecha, false);
    f[5] =
        Fila(tareas ? QStringLiteral("{v_mv_cptetareas.IdTecnico}") : QStringLiteral("{V_MV_CPTE.IdTecnico}"),
             Ajustar(caja("Tecnico_desde"), 4), Ajustar(caja("Tecnico_hasta"), 4), kTexto);
    f[6] = Fila(QStringLiteral("{V_MV_CPTE.IdMotivoCpraVta}"), Ajustar(caja("Motivo_desde"), 4),
                Ajustar(caja("Motivo_Hasta"), 4), kTexto);
    // Both bounds come from the one zone box, so the row selects a single value; the summary kind
    // filters by locality instead of the account's zone.
    f[7] = Fila(resumido ? QStringLiteral("{V_MV_CPTE.Localidad}") : QStringLiteral("{Ma_cuentasadic.zona}"),
                caja("Zona"), caja("Zona"), kTexto);
    f[8] = Fila(QStringLiteral("{V_MV_CPTE.SUCURSALCUENTA}"), caja("Suc_Desde"), caja("Suc_Hasta"), kNumero);
    f[9] = Fila(QStringLiteral("{V_MV_CPTE.IDVENDEDOR}"), Ajustar(caja("Vdor_desde"), 4),
                Ajustar(caja("Vdor_hasta"), 4), kTexto);
    f[10] =
        Fila(QStringLiteral("{V_MV_CPTE.FechaFinalizacion}"), caja("FhF_desde"), caja("FhF_Hasta"), kFecha);
    f[11] = Fila(QStringLiteral("{V_MV_CPTE.FechaEstInicio}"), caja("FhI_desde"), caja("FhI_Hasta"), kFecha);
    if (resumido)
        f[12] = Fila(QStringLiteral("{V_MA_ARTICULOS.IDRUBRO}"), Ajustar(caja("Rubro_desde"), 4),
                     Ajustar(caja("Rubro_hasta"), 4), kTexto);

    QString formula;
    ModGlobal::FormulaSeleccionFiltros(f, formula, &s.Mensaje);

    // The voucher type first; quotes by cost are quotes.
    const QString tc = ModoDeTexto(v.tcoReporte) == Modo::PRC ? QStringLiteral("PR") : v.tcoReporte.toUpper();
    // The AND is added only when the rows produced text, so an empty window yields just the type
    // clause: " {V_MV_CPTE.TC} = " followed by the type's literal.
    const QString y = vb::Trim(formula).isEmpty() ? QString() : QStringLiteral(" AND ");
    s.Formula = QStringLiteral(" {V_MV_CPTE.TC} = ") + LiteralFormula(tc) + y + formula;

    const QString articulo = caja("Articulo");
    const QString clausulaArticulo =
        QStringLiteral(" and {v_mv_cpteinsumos.idarticulo}= ") + LiteralFormula(Ajustar(articulo, 25));
    if (v.tipo == kConsolidadoArticulos || v.tipo == kConsolidadoCuentaArticulo) {
        QStringList depositos;
        for (const QString& d : v.depositos)
            depositos << QStringLiteral("{stk_ma_articulos.deposito}=") + LiteralFormula(Ajustar(d, 4));
        // Checked deposits are OR-ed inside one parenthesis; with none checked no deposit clause
        // is added at all.
        const QString TextoDepositos =
            depositos.isEmpty()
                ? QString()
                : QStringLiteral(" and (") + depositos.join(QStringLiteral(" or ")) + QLatin1Char(')');
        s.Formula += TextoDepositos;
        // The article clause is appended only when the article box is not empty.
        if (!articulo.isEmpty()) s.Formula += clausulaArticulo;
    }
    if (resumido && !articulo.isEmpty()) s.Formula += clausulaArticulo;

    // An orden of -1 or past the options leaves CampoOrden and both Orden entries empty.
    if (v.orden >= 0 && v.orden < kOpcionesOrden) {
        s.CampoOrden = QString::fromUtf16(OpcionesOrden()[size_t(v.orden)].tag);
        s.Orden[0] = QLatin1Char('+') + s.CampoOrden;
    }

    // The heading names the currency the list is in; a mode without a currency list (delivery
    // notes, order notes, payment orders) has none to name, and "Moneda:" would head what the
    // heading shows next.
    const QString moneda = vb::Trim(v.moneda);
    const QString TextoMoneda = v.usaMultiplesMonedas && !moneda.isEmpty()
                                    ? QStringLiteral(" Moneda: ") + moneda
                                    : QStringLiteral(" ");
    s.FormulaEmpresa = QStringLiteral("Nombreempresa = ") + LiteralFormula(vb::Trim(v.nombreEmpresa));
    s.FormulaDireccion = QStringLiteral("Direccion = ") +
                         LiteralFormula(vb::Trim(v.calle) + QLatin1Char(' ') + vb::Trim(v.numero));

    // The heading shows one criterion: the last of these that applies.
    QString TextoCriterio;
    // Each range with either bound set overwrites the text, and an empty bound still prints its
    // dash; for example, account "100" with no upper bound gives " Cuentas: 100-".
    auto rango = [&](const char* titulo, const char* desde, const char* hasta) {
        if (!caja(desde).isEmpty() || !caja(hasta).isEmpty())
            TextoCriterio = QLatin1String(titulo) + caja(desde) + QLatin1Char('-') + caja(hasta);
    };
    rango(" Fechas: ", "Fecha_desde", "Fecha_Hasta");
    rango(" Cuentas: ", "Cliente_desde", "Cliente_Hasta");
    rango(" Motivo: ", "Motivo_desde", "Motivo_Hasta");
    if (!caja("Zona").isEmpty()) TextoCriterio = QStringLiteral(" Zona: ") + caja("Zona");
    // With no criterion and no currency, the literal is three spaces: the empty criterion, a
    // space, the single-space TextoMoneda, and a space.
    s.FormulaOrdenado = QStringLiteral("ORDENADO = ") +
                        LiteralFormula(TextoCriterio + QLatin1Char(' ') + TextoMoneda + QLatin1Char(' '));
    return s;
}

}  // namespace voucher_report
