// Printing a voucher: the accounting route, the formula list, the printer row, the electronic
// copies, report and selection, the cash footer, the destination and printer, and the route by
// the type's default destination (nothing, the kitchen ticket, the copies or one report).
#include "printing/voucher_print/imprimir_comprobante.h"

#include <algorithm>

#include "core/config_store.h"
#include "core/error_reporter.h"
#include "core/iniciar_aplicacion.h"
#include "db/db_dll.h"
#include "platform/ado/ado.h"
#include "platform/runtime/app_info.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/impresion.h"
#include "platform/suite/utilidades_suite.h"
#include "printing/voucher_print/formulas_comprobante.h"
#include "printing/voucher_print/imprimir_reporte.h"
#include "printing/voucher_print/mod_imprime_en_comandera.h"

namespace printing {

namespace ModGlobal {

namespace detail {

const QString kRutina = QStringLiteral("ImprimirComprobante");

Resultado Imprimir(const QString& reporte, const QStringList& orden, const QString& seleccion,
                   const FormulasImpresion& f, const std::array<QString, 3>& s)
{
    platform::ImpresionReportes& imp = *platform::gImpresion;
    for (;;) {
        if (imp.ImprimirReporte(reporte, orden, seleccion, core::gCadenaODBC, f[0], f[1], f[2], f[3], f[4],
                                s[0], s[1], s[2]))
            return Resultado::Impreso;
        vb::VbError e = imp.UltimoError;
        if (e.Number == platform::ImpresionReportes::ErrorSinFilas) return Resultado::SinFilas;
        if (e.Number == 0) {
            e.Number = 5;
            e.Description = QStringLiteral("No se pudo imprimir el reporte ") + reporte;
        }
        if (e.Source.isEmpty()) e.Source = QStringLiteral("ImpresionReportes");
        const int r = core::MostrarError(e, -1, kRutina);
        if (r == vb::vbRetry) continue;
        return r == vb::vbIgnore ? Resultado::Fallido : Resultado::Abandonado;
    }
}

}  // namespace detail

QString ProgramaImpresionDiferida()
{
    return platform::Setting(QStringLiteral("Impresion/ProgramaImpresionDiferida"),
                             QStringLiteral("ImpresionDiferida"));
}

namespace {

using detail::Igual;
using detail::Resultado;

bool EsUnoDe(const QString& valor, const QStringList& lista)
{
    return platform::gUtilidades->EstaEnLista(valor, lista);
}

const QStringList kComprasSubreportes = {
    QStringLiteral("RMC"),  QStringLiteral("OC"),   QStringLiteral("FCC"),
    QStringLiteral("NCCP"), QStringLiteral("NCC"),  QStringLiteral("LNCC"),
    QStringLiteral("NDC"),  QStringLiteral("LNDC"), QStringLiteral("FPC")};
// The single report's list lacks "NCCP", as the suite has it.
const QStringList kComprasUnico = {QStringLiteral("RMC"), QStringLiteral("OC"),   QStringLiteral("FCC"),
                                   QStringLiteral("NCC"), QStringLiteral("LNCC"), QStringLiteral("LNDC"),
                                   QStringLiteral("NDC"), QStringLiteral("FPC")};
const QStringList kPorNombre = {QStringLiteral("RETIGAN"), QStringLiteral("RETIBR"), QStringLiteral("RETIVA"),
                                QStringLiteral("RETSUSS"), QStringLiteral("STK5CLIENTE")};
// The single report's list lacks "RETSUSS", as the suite has it.
const QStringList kPorNombreUnico = {QStringLiteral("RETIGAN"), QStringLiteral("RETIBR"),
                                     QStringLiteral("RETIVA"), QStringLiteral("STK5CLIENTE")};

// One call of the voucher printing, from step 14 on: the copies, the single report and the
// per-rubro reprint of order notes.
class Impresion {
public:
    QString TC, IdComprobante, IdComplemento, reportePasado, reporte, seleccion, impresora;
    QStringList orden;
    std::array<QString, 4> archivos;
    bool electronico = false;
    DatosEmpresa datos;
    FormulasImpresion empresa;

    // Every copy with its caption and its report file.
    void Copias(int copias);
    // The one report file the caller named.
    void Unico(const QString& formulario);

    bool Impreso() const { return impresos_ > 0 && !fallo_; }
    bool Abandonado() const { return abandonado_; }
    // The voucher's selection picked no row: it is not there (or has no print data).
    bool SinFilas() const { return sinFilas_; }

private:
    bool Falta(const QString& archivo);
    // One print. A selection that picks no row is told once and ends the voucher's prints; in a
    // per-rubro reprint it only means those articles have no rows to print.
    void Imprimir(const QString& archivo, const QStringList& ordenImpresion, const QString& sel,
                  const FormulasImpresion& f = {}, const std::array<QString, 3>& s = {},
                  bool reimpresion = false);
    void ReimpresionRubros(const QString& archivo, const QString& leyenda);
    bool Detenida() const { return abandonado_ || sinFilas_; }

    int impresos_ = 0;
    bool fallo_ = false;
    bool abandonado_ = false;
    bool sinFilas_ = false;
};

bool Impresion::Falta(const QString& archivo)
{
    if (platform::gImpresion->ExisteReporte(archivo)) return false;
    platform::MsgBox(QStringLiteral("No se encuentra el Formulario ") + archivo,
                     vb::vbInformation | vb::vbOKOnly, QStringLiteral("Atención"));
    fallo_ = true;
    return true;
}

void Impresion::Imprimir(const QString& archivo, const QStringList& ordenImpresion, const QString& sel,
                         const FormulasImpresion& f, const std::array<QString, 3>& s, bool reimpresion)
{
    while (!Detenida()) {
        switch (detail::Imprimir(archivo, ordenImpresion, sel, f, s)) {
            case Resultado::Impreso:
                ++impresos_;
                return;
            case Resultado::Fallido:
                fallo_ = true;
                return;
            case Resultado::Abandonado:
                fallo_ = true;
                abandonado_ = true;
                return;
            case Resultado::SinFilas: {
                if (reimpresion) return;
                // An empty form would pass for the voucher: say so and print nothing. Retry looks
                // again; Ignore would print the empty form, so it ends the voucher as Abort does.
                vb::VbError e;
                e.Number = platform::ImpresionReportes::ErrorSinFilas;
                e.Description = QStringLiteral("No se encontró el comprobante ") + TC + QLatin1Char(' ') +
                                IdComprobante + QStringLiteral(". EL COMPROBANTE NO SE HA IMPRESO");
                e.Source = QStringLiteral("ImpresionReportes");
                if (core::MostrarError(e, -1, detail::kRutina) == vb::vbRetry) continue;
                fallo_ = true;
                sinFilas_ = true;
                return;
            }
        }
    }
}

void Impresion::Copias(int copias)
{
    const bool t3lq = EsUnoDe(TC, {QStringLiteral("T3"), QStringLiteral("LQ")});
    const bool porNombre = EsUnoDe(vb::Trim(reportePasado), kPorNombre);
    QString ultimo;
    int indice = 0;
    for (int copia = 1; copia <= copias && !Detenida(); ++copia) {
        platform::ImpresionReportes& imp = *platform::gImpresion;
        if (imp.Destino == platform::ImpresionReportes::DestinoImpresora) AplicarImpresora(impresora);
        indice = std::min(indice + 1, 4);
        const QString archivo = archivos[std::size_t(indice - 1)];
        // The file this copy prints: a retention certificate or a client stock list prints the
        // report name itself.
        const QString aImprimir = !t3lq && porNombre ? reporte : archivo;
        if (t3lq) {
            if (!Falta(archivo)) Imprimir(archivo, orden, seleccion, FormulasEmpresa(empresa));
        } else if (Falta(aImprimir)) {
        } else if (imp.Destino == platform::ImpresionReportes::DestinoPantalla && !ultimo.isEmpty() &&
                   archivo == ultimo) {
            // The same form is not shown twice in a row.
        } else if (EsUnoDe(TC, kComprasSubreportes)) {
            Imprimir(archivo, orden, seleccion, {},
                     {QStringLiteral("RP_CPTESER"), QString(), QStringLiteral("RP_CpteObs")});
        } else if (porNombre) {
            Imprimir(reporte, orden, seleccion);
        } else if (EsUnoDe(vb::Trim(TC), {QStringLiteral("OPG"), QStringLiteral("PG")})) {
            const bool conSubreporte = Igual(
                vb::Trim(core::Cfg(QStringLiteral("ImpresionPagosConSubReporte"))), QStringLiteral("SI"));
            Imprimir(archivo, orden, seleccion, {},
                     {conSubreporte ? QStringLiteral("OPGSR") : QString(), QString(), QString()});
        } else if (!Igual(TC, QStringLiteral("OP"))) {
            const QString leyenda = LeyendaCopia(copia);
            if (electronico) {
                Imprimir(archivo, orden, seleccion, FormulasElectronico(datos, leyenda, true));
            } else {
                Imprimir(archivo, orden, seleccion, FormulasCopia(leyenda));
                if (Igual(TC, QStringLiteral("NP"))) ReimpresionRubros(archivo, leyenda);
            }
        } else {
            Imprimir(archivo, orden, seleccion, {}, {QStringLiteral("opSub"), QString(), QString()});
        }
        ultimo = archivo;
    }
}

void Impresion::Unico(const QString& formulario)
{
    if (EsUnoDe(TC, {QStringLiteral("T3"), QStringLiteral("LQ")})) {
        if (!Falta(formulario)) Imprimir(formulario, orden, seleccion, FormulasEmpresa(empresa));
        return;
    }
    const bool porNombre = EsUnoDe(vb::Trim(reporte), kPorNombreUnico);
    if (Falta(porNombre ? reporte : formulario)) return;
    if (EsUnoDe(TC, kComprasUnico))
        Imprimir(formulario, orden, seleccion, {},
                 {QStringLiteral("RP_CPTESER"), QString(), QStringLiteral("RP_CpteObs")});
    else if (porNombre)
        Imprimir(reporte, orden, seleccion);
    else if (electronico)
        Imprimir(formulario, orden, seleccion, FormulasElectronico(datos, QString(), false));
    else
        Imprimir(formulario, orden, seleccion);
}

// Splits a "|"-less list of codes ("01, 02") into its trimmed, fitted, non-empty codes.
QStringList Codigos(const QString& lista)
{
    QStringList codigos;
    for (const QString& c : lista.split(QLatin1Char(',')))
        if (!vb::Trim(c).isEmpty()) codigos << platform::gUtilidades->AjustarCodigo(vb::Trim(c), 4);
    return codigos;
}

// The order note printed again for each article group with a printer of its own: the rows of
// the matching articles only, on that printer.
void Impresion::ReimpresionRubros(const QString& archivo, const QString& leyenda)
{
    ado::Recordset cfg;
    db::gDB->AbrirRecordset(
        QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE CLAVE LIKE 'NPS_IMPRESION_%'"), cfg);
    for (; cfg.State() == ado::adStateOpen && !cfg.Eof() && !Detenida(); cfg.MoveNext()) {
        const QString aux = vb::Trim(platform::TextoCampo(cfg.Value(QStringLiteral("ValorAux"))));
        const int barra = int(aux.indexOf(QLatin1Char('|')));
        if (aux.isEmpty() || barra < 0) continue;
        const QStringList rubros = Codigos(aux.left(barra));
        const QStringList unidades = Codigos(aux.mid(barra + 1));
        if (rubros.isEmpty() && unidades.isEmpty()) continue;
        // The lists reach the statement as literals, each code on its own.
        auto lista = [](const QString& campo, const QStringList& codigos) -> QString {
            QStringList partes;
            for (const QString& c : codigos) partes << campo + QStringLiteral("=") + db::DB_Dll::SQLValue(c);
            return partes.isEmpty()
                       ? QString()
                       : QStringLiteral(" (") + partes.join(QStringLiteral(" or ")) + QStringLiteral(") ");
        };
        QString filtro = lista(QStringLiteral(" idrubro"), rubros);
        if (!unidades.isEmpty())
            filtro = filtro.isEmpty()
                         ? lista(QStringLiteral(" unegocio"), unidades)
                         : filtro + QStringLiteral(" and (") + lista(QStringLiteral(" unegocio"), unidades) +
                               QStringLiteral(") ");
        ado::Recordset items;
        db::gDB->AbrirRecordset(
            QStringLiteral(
                "SELECT a.TC,a.IDCOMPROBANTE,a.unegocio,b.IDARTICULO,b.descripcion, c.idrubro  from "
                "V_MV_Cpte a "
                "LEFT JOIN V_MV_CpteInsumos b on a.TC=b.TC and a.IDCOMPROBANTE = b.IDCOMPROBANTE and "
                "a.IDCOMPLEMENTO = b.IDCOMPLEMENTO  LEFT JOIN V_MA_ARTICULOS c ON b.IDARTICULO=c.IDARTICULO "
                "WHERE a.TC=") +
                db::DB_Dll::SQLValue(TC) + QStringLiteral(" and a.IDCOMPROBANTE=") +
                db::DB_Dll::SQLValue(IdComprobante) + QStringLiteral("  and ") + filtro,
            items);
        QStringList articulos;
        for (; items.State() == ado::adStateOpen && !items.Eof(); items.MoveNext()) {
            const QString a = vb::Trim(platform::TextoCampo(items.Value(QStringLiteral("IdArticulo"))));
            if (!articulos.contains(a)) articulos << a;
        }
        db::gDB->CierraRecordset(items);
        if (articulos.isEmpty()) continue;
        AplicarImpresora(platform::TextoCampo(cfg.Value(QStringLiteral("Valor"))));
        // The item rows of those articles: they carry the article's code in Columna1.
        QStringList condiciones;
        for (const QString& a : articulos)
            condiciones << QStringLiteral("{AUX_MV_CPTE.Columna1} = ") +
                               platform::ImpresionReportes::TextoFormula(a);
        const QString sel = seleccion + QStringLiteral(" AND {AUX_MV_CPTE.Tipo} = 'IN' AND (") +
                            condiciones.join(QStringLiteral(" OR ")) + QStringLiteral(")");
        Imprimir(archivo, orden, sel, FormulasCopia(leyenda), {}, true);
    }
    db::gDB->CierraRecordset(cfg);
}

// The destination code of a default destination; -1 for any other text.
int CodigoDe(const QString& destino)
{
    if (Igual(destino, QStringLiteral("Pantalla")) || Igual(destino, QStringLiteral("Ninguno")))
        return platform::ImpresionReportes::DestinoPantalla;
    if (Igual(destino, QStringLiteral("Impresora"))) return platform::ImpresionReportes::DestinoImpresora;
    if (Igual(destino, QStringLiteral("E-M@ail"))) return platform::ImpresionReportes::DestinoCorreo;
    return -1;
}

bool EsTipo(const QString& TC, const char* sistema)
{
    return db::gDB->ExisteEnTabla(QStringLiteral("V_TA_CPTE"), TC, QStringLiteral("CODIGO"), nullptr, 8,
                                  QStringLiteral("CODIGO=") + db::DB_Dll::SQLValue(TC) +
                                      QStringLiteral(" AND SISTEMA='") + QLatin1String(sistema) +
                                      QStringLiteral("'"));
}

}  // namespace

bool ImprimirComprobante(const QString& TC, const QString& IdComprobante, const QString& IdComplemento,
                         QString Reporte, QStringList& Orden, QString& Seleccion, QStringList& Formulas,
                         qint16& CodigoDestino, bool SinFiltroComprobante, const QString& Fecha,
                         const QString& Formulario, bool& EsAsiento, bool UnaCopia,
                         const PuestoTrabajo& Puesto)
{
    if (EsTipo(TC, "CONTABLE") || EsUnoDe(TC, {QStringLiteral("NCPE"), QStringLiteral("RN")}))
        EsAsiento = true;
    const bool stock = EsTipo(TC, "STOCK");
    if (EsAsiento)
        return ImprimirAsientoCpte(
            TC, IdComprobante, Fecha,
            Igual(vb::Trim(Formulario), QStringLiteral("Asientos con Centro de Costo")));

    Impresion p;
    p.TC = TC;
    p.IdComprobante = IdComprobante;
    p.IdComplemento = IdComplemento;
    p.reportePasado = Reporte;
    for (vb::VbError e; !DatosEmpresaComprobante(TC, IdComprobante, p.datos, &e);) {
        const int r = core::MostrarError(e, -1, detail::kRutina);
        if (r == vb::vbIgnore) break;
        if (r != vb::vbRetry) return false;
    }
    QStringList lista = ListaFormulas(TC, Reporte, Formulas, stock, p.datos);
    // Only the types "T3" and "LQ" print the company set.
    if (EsUnoDe(TC, {QStringLiteral("T3"), QStringLiteral("LQ")})) p.empresa = PrepararFormulasEmpresa(stock);

    QString destino, usuario;
    qint16 copias = 0, lineas = 0;
    ObtieneImpresoraComprobante(Igual(TC, QStringLiteral("PEC")) ? QStringLiteral("PE") : TC,
                                IdComprobante.mid(12, 1), p.impresora, copias, lineas, destino, usuario,
                                Puesto);
    p.electronico = db::gDB->ExisteEnTabla(
        QStringLiteral("V_MV_CPTE_ELECTRONICOS"), TC, QStringLiteral("TC"), nullptr, 8,
        QStringLiteral(" TC=") + db::DB_Dll::SQLValue(TC) + QStringLiteral(" AND IDCOMPROBANTE=") +
            db::DB_Dll::SQLValue(IdComprobante));
    if (p.electronico) {
        copias = qint16(
            platform::gUtilidades->TextoANumero(core::Cfg(QStringLiteral("copias_efactura"))).toDouble());
        if (copias == 0) copias = 1;
    }
    if (UnaCopia) copias = 1;

    ReporteYSeleccion(TC, IdComprobante, IdComplemento, Reporte, p.archivos, Orden, Seleccion,
                      SinFiltroComprobante, stock, destino, CodigoDestino, Puesto);
    if (EsUnoDe(TC, {QStringLiteral("FC"), QStringLiteral("FP")}))
        AgregarFormula(lista, FormulaPieDePagina(TC, IdComprobante));

    platform::ImpresionReportes& imp = *platform::gImpresion;
    imp.AsignarFormulas(lista, 0);
    if (CodigoDestino == -1) CodigoDestino = qint16(CodigoDe(destino));
    if (CodigoDestino == -1) CodigoDestino = 0;
    imp.Destino = CodigoDestino;
    if (imp.Destino == platform::ImpresionReportes::DestinoImpresora) AplicarImpresora(p.impresora);
    if (copias == 0) copias = 1;

    p.reporte = Reporte;
    p.seleccion = Seleccion;
    p.orden = Orden;
    // A voucher that is not there prints nothing (no empty form with the company's header).
    const platform::SoloConFilasMientras soloConFilas(imp);
    bool impreso = false;
    if (Igual(destino, QStringLiteral("Selectivo"))) {
        // Printed later, by choice.
    } else if (Igual(destino, QStringLiteral("Controlador Fiscal:")) &&
               !Igual(platform::ExeName(), ProgramaImpresionDiferida())) {
        // The fiscal printer's vouchers print from the deferred-printing program.
    } else if (destino.contains(QStringLiteral("Comandera"), Qt::CaseInsensitive)) {
        if (TC.startsWith(QStringLiteral("PE"), Qt::CaseInsensitive))
            impreso = ModImprimeEnComandera::ImprimeEnComandera(
                QStringLiteral("PE"), IdComprobante, destino, Igual(TC, QStringLiteral("PECO")),
                EsUnoDe(TC, {QStringLiteral("PEBA"), QStringLiteral("PEBR")}));
        else
            impreso = ModImprimeEnComandera::ImprimeEnComandera(TC, IdComprobante, destino, false, false);
    } else {
        const QString formulario = vb::Trim(Formulario);
        if (formulario.isEmpty() || Igual(formulario, QStringLiteral("Todos")))
            p.Copias(copias);
        else
            p.Unico(Formulario);
        if (p.Abandonado()) {
            // Without the closing call; what the abandoned copies wrote goes, so that no later
            // print to the same file starts with their pages.
            imp.DescartarImpresion();
            return false;
        }
        // Copies printed before a selection found nothing are no voucher either.
        if (p.SinFilas()) imp.DescartarImpresion();
        impreso = p.Impreso();
    }
    imp.CompletarImpresion(30);
    return impreso;
}

}  // namespace ModGlobal

}  // namespace printing
