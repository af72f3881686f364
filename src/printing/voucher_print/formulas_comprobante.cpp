/*
 * Builds the report formula texts, each a name = 'value' assignment, that put the company's and
 * the copy's data on printed vouchers. DatosEmpresaComprobante finds the voucher's business unit
 * and fills a DatosEmpresa from it, and ListaFormulas and FormulasElectronico turn that into
 * formula texts. LineaDomicilio supplies the address line from configuration both to the company
 * data and to PrepararFormulasEmpresa. FormulasImpresion values are filled by slot, 0 to 4, and
 * PrepararFormulasEmpresa leaves slot 0 for FormulasEmpresa.
 */
#include "printing/voucher_print/formulas_comprobante.h"

#include "core/config_store.h"
#include "core/datos_unidad_negocio.h"
#include "db/db_dll.h"
#include "platform/ado/ado.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"
#include "printing/voucher_data/voucher_data.h"
#include "printing/voucher_print/imprimir_reporte.h"

namespace printing {

namespace ModGlobal {

using detail::Igual;

namespace {

// Only these voucher types look up their business unit; for the others the unit stays empty when
// the company data is read.
const QStringList kTiposConUnidad = {
    QStringLiteral("OT"),   QStringLiteral("PR"), QStringLiteral("RM"),   QStringLiteral("FC"),
    QStringLiteral("FCE"),  QStringLiteral("NC"), QStringLiteral("NCFP"), QStringLiteral("ND"),
    QStringLiteral("FP"),   QStringLiteral("NP"), QStringLiteral("GF"),   QStringLiteral("TK"),
    QStringLiteral("TKFC"), QStringLiteral("CB"), QStringLiteral("CBFP"), QStringLiteral("CBCT"),
    QStringLiteral("OPG"),  QStringLiteral("PG"), QStringLiteral("REC")};

}  // namespace

QString LineaDomicilio()
{
    auto c = [](const char* clave) { return vb::Trim(core::Cfg(QString::fromLatin1(clave))); };
    // Joins the trimmed settings as street number (postal code) locality - province Tel:phone;
    // blank settings still leave the fixed separators.
    return c("CALLE") + QStringLiteral(" ") + c("NUMERO") + QStringLiteral(" (") + c("CPOSTAL") +
           QStringLiteral(") ") + c("Localidad") + QStringLiteral(" - ") + c("PROVINCIA") +
           QStringLiteral(" Tel:") + c("TELEFONO");
}

bool DatosEmpresaComprobante(const QString& TC, const QString& IdComprobante, DatosEmpresa& Datos,
                             vb::VbError* error)
{
    QString unidad;
    if (platform::gUtilidades->EstaEnLista(TC, kTiposConUnidad)) {
        ado::Recordset rs;
        db::gDB->AbrirRecordset(QStringLiteral("Select UNegocio from v_mv_cpte WHERE TC = ") +
                                    db::DB_Dll::SQLValue(TC) + QStringLiteral(" AND IDCOMPROBANTE = ") +
                                    db::DB_Dll::SQLValue(IdComprobante),
                                rs);
        // No row, or a failed query, leaves the unit empty.
        if (rs.State() == ado::adStateOpen && !rs.Eof())
            unidad = platform::TextoCampo(rs.Value(QStringLiteral("UNegocio")));
        db::gDB->CierraRecordset(rs);
    }
    QString puntoDeVenta, domicilio;
    // Reset first, so no value from an earlier voucher survives a partial fill.
    Datos = DatosEmpresa{};
    // What the unit's data filled before a failing step stays, as the suite's error trap leaves it.
    const bool ok =
        core::DatosUnidadNegocio(unidad, Datos.RazonSocial, Datos.Cuit, Datos.InicioActividades,
                                 Datos.IngresosBrutos, Datos.CondicionIva, puntoDeVenta, domicilio, error);
    // The address always comes from configuration, even when DatosUnidadNegocio fails; its own
    // address output is not used here.
    Datos.Domicilio = LineaDomicilio();
    return ok;
}

void AgregarFormula(QStringList& Lista, const QString& Formula)
{
    // The list keeps one empty entry at its end: the formula takes that slot and a new empty one
    // follows, so [""] becomes ["a", ""].
    if (Lista.isEmpty()) Lista << QString();
    Lista.last() = Formula;
    Lista << QString();
}

QStringList ListaFormulas(const QString& TC, const QString& Reporte, const QStringList& Formulas,
                          bool EsStock, const DatosEmpresa& Datos)
{
    QStringList lista{QString()};
    // IR vouchers and stock reports carry no company header.
    if (!Igual(TC, QStringLiteral("IR")) && !EsStock) {
        AgregarFormula(lista, QStringLiteral("NombreEmpresa = '") + Datos.RazonSocial + QStringLiteral("'"));
        AgregarFormula(lista, QStringLiteral("Direccion = '") + Datos.Domicilio + QStringLiteral("'"));
        AgregarFormula(lista, QStringLiteral("Localidad= '") + core::Cfg(QStringLiteral("LOCALIDAD")) +
                                  QStringLiteral("'"));
        AgregarFormula(lista, QStringLiteral("CodigoPostal= '") + core::Cfg(QStringLiteral("CPOSTAL")) +
                                  QStringLiteral("'"));
        AgregarFormula(lista, QStringLiteral("Telefono= 'Telefono:") +
                                  vb::Trim(core::Cfg(QStringLiteral("TELEFONO"))) + QStringLiteral("'"));
    }
    const QString reporte = vb::Trim(Reporte);
    // These report names, matched after trimming, never carry the tax lines.
    const bool sinImpuestos =
        platform::gUtilidades->EstaEnLista(reporte, {QStringLiteral("STK5"), QStringLiteral("STK7"),
                                                     QStringLiteral("RMC"), QStringLiteral("STK5CLIENTE")});
    if (!EsStock && !Igual(TC, QStringLiteral("IR")) && !Igual(TC, QStringLiteral("T3")) && !sinImpuestos) {
        // The VAT condition code is turned into its TA_CONDIVA description.
        const QString condicion = vb::Trim(platform::TextoCampo(
            db::gDB->DatosTabla(QStringLiteral("TA_CONDIVA"), Datos.CondicionIva,
                                QStringLiteral("DESCRIPCION"), QStringLiteral("Codigo"))));
        AgregarFormula(lista, QStringLiteral("Condicion IVA= 'IVA:") + condicion + QStringLiteral("'"));
        AgregarFormula(lista, QStringLiteral("CUIT= 'CUIT:") + Datos.Cuit + QStringLiteral("'"));
    }
    // Stock reports drop the caller's formulas too, so their list is just [""].
    if (!EsStock)
        for (const QString& f : Formulas) AgregarFormula(lista, f);
    return lista;
}

QString LeyendaCopia(int Copia)
{
    // Copy numbers of 1 or less print ORIGINAL, and any above 2 print TRIPLICADO.
    if (Copia <= 1) return QStringLiteral("ORIGINAL");
    if (Copia == 2) return QStringLiteral("DUPLICADO");
    return QStringLiteral("TRIPLICADO");
}

FormulasImpresion FormulasCopia(const QString& Leyenda)
{
    FormulasImpresion f;
    // Only slot 3 is set; the others stay empty.
    f[3] = QStringLiteral("Encabezado = '") + Leyenda + QStringLiteral("'");
    return f;
}

FormulasImpresion FormulasElectronico(const DatosEmpresa& Datos, const QString& Leyenda, bool EnCopia)
{
    // Electronic vouchers reuse the slot names for other data: Localidad carries gross income,
    // Direccion the start of activities and Encabezado the address; CodigoPostal gets the copy
    // legend only with EnCopia.
    return {QString(QStringLiteral("NombreEmpresa='") + Datos.RazonSocial + QStringLiteral("'")),
            QString(QStringLiteral("Localidad='") + QStringLiteral("Ingresos Brutos: ") +
                    Datos.IngresosBrutos + QStringLiteral("'")),
            QString(QStringLiteral("Direccion='") + QStringLiteral("Inicio de Actividades: ") +
                    Datos.InicioActividades + QStringLiteral("'")),
            QString(QStringLiteral("Encabezado='") + Datos.Domicilio + QStringLiteral("'")),
            EnCopia ? QString(QStringLiteral("CodigoPostal='") + Leyenda + QStringLiteral("' "))
                    : QString(QStringLiteral("CodigoPostal='") + QStringLiteral("'"))};
}

FormulasImpresion PrepararFormulasEmpresa(bool EsStock)
{
    FormulasImpresion f;
    // Stock reports get all slots empty.
    if (EsStock) return f;
    f[1] = QStringLiteral("Direccion = '") + LineaDomicilio() + QStringLiteral("'");
    f[2] = QStringLiteral(" Localidad= '") + core::Cfg(QStringLiteral("LOCALIDAD")) + QStringLiteral("'");
    f[3] = QStringLiteral("CodigoPostal= '") + core::Cfg(QStringLiteral("CPOSTAL")) + QStringLiteral("'");
    f[4] = QStringLiteral("Telefono= 'Telefono:") + vb::Trim(core::Cfg(QStringLiteral("TELEFONO"))) +
           QStringLiteral("'");
    return f;
}

FormulasImpresion FormulasEmpresa(const FormulasImpresion& Preparadas)
{
    FormulasImpresion f = Preparadas;
    // Works on a copy, so the prepared set stays unchanged for the next call.
    f[0] = QStringLiteral("Empresa='") + core::Cfg(QStringLiteral("Nombre")) + QStringLiteral("'");
    return f;
}

}  // namespace ModGlobal

}  // namespace printing
