/*
 * Resolves a business unit's fiscal data in two passes: first the unit's row in
 * v_ta_unidadNegocio, plus its "_UN_<unit>" keys when that row has a tax number, then the
 * company-wide keys for each output still empty. The resolved VAT condition is left in
 * gCondicionIvaTexto and, when numeric, in gCondicionIva.
 */
#include "core/datos_unidad_negocio.h"

#include "core/config_store.h"
#include "db/db_dll.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"

namespace core {

QString gCondicionIvaTexto;
qint16 gCondicionIva = 0;

namespace {
}  // namespace

bool DatosUnidadNegocio(const QString& unidadNegocio, QString& razonSocial, QString& cuit,
                        QString& inicioActividades, QString& ingresosBrutos, QString& condicionIva,
                        QString& puntoDeVenta, QString& domicilio, vb::VbError* error)
{
    // An empty unit skips the lookup entirely, so puntoDeVenta keeps whatever the caller passed
    // in.
    if (!unidadNegocio.isEmpty()) {
        ado::Recordset rs;
        if (db::gDB->ExisteEnTabla(QStringLiteral("v_ta_unidadNegocio"),
                                   platform::gUtilidades->AjustarCodigo(unidadNegocio, 4),
                                   QStringLiteral("codigo"), &rs, 8, QString(), true)) {
            razonSocial = platform::TextoCampo(rs.Fields(QStringLiteral("razon_social")).Value());
            cuit = platform::TextoCampo(rs.Fields(QStringLiteral("Cuit")).Value());
            if (!cuit.isEmpty()) {
                // The keys are built from the trimmed unit: unit " 12" reads
                // INICIO_ACTIVIDADES_UN_12, CONDICIONIVA_UN_12 and so on.
                const QString unidad = vb::Trim(unidadNegocio);
                inicioActividades = vb::Trim(Cfg(QStringLiteral("INICIO_ACTIVIDADES_UN_") + unidad));
                ingresosBrutos = vb::Trim(Cfg(QStringLiteral("INGRESOS_BRUTOS_UN_") + unidad));
                condicionIva = vb::Trim(Cfg(QStringLiteral("CONDICIONIVA_UN_") + unidad));
                domicilio = vb::Trim(Cfg(QStringLiteral("DOMICILIO_UN_") + unidad));
            } else {
                // A unit without its own tax number prints the company's fiscal data.
                razonSocial.clear();
                inicioActividades.clear();
                ingresosBrutos.clear();
                condicionIva.clear();
                domicilio.clear();
            }
            puntoDeVenta = vb::Trim(platform::TextoCampo(rs.Fields(QStringLiteral("PDV")).Value()));
        }
        // Runs whether or not the row was found, so the recordset passed to ExisteEnTabla is
        // closed either way.
        db::gDB->CierraRecordset(rs);
    }

    // Outputs are not cleared on entry: each fallback applies only to an empty output, so values
    // from the unit or from the caller win; a missing key still yields Cfg's " ".
    if (razonSocial.isEmpty()) razonSocial = Cfg(QStringLiteral("NOMBRE"));
    if (cuit.isEmpty()) cuit = Cfg(QStringLiteral("cuit"));
    if (condicionIva.isEmpty()) condicionIva = Cfg(QStringLiteral("CONDIVAEMPRESA"));
    if (inicioActividades.isEmpty()) inicioActividades = vb::Trim(Cfg(QStringLiteral("INICIOACTIVIDADES")));
    if (ingresosBrutos.isEmpty()) ingresosBrutos = vb::Trim(Cfg(QStringLiteral("NROINGRESOSBRUTOS")));
    if (domicilio.isEmpty()) {
        // For example CALLE "Mitre", NUMERO "100", PISO "2" and Departamento "B" give "Mitre 100
        // 2 B", with two blanks before the floor.
        domicilio = Cfg(QStringLiteral("CALLE")) + QStringLiteral(" ") + Cfg(QStringLiteral("NUMERO")) +
                    QStringLiteral("  ") + Cfg(QStringLiteral("PISO")) + QStringLiteral(" ") +
                    Cfg(QStringLiteral("Departamento"));
    }

    // Set before the numeric check, so it holds the condition even when the conversion fails.
    gCondicionIvaTexto = condicionIva;
    int numero = 0;
    if (!vb::TryCInt(condicionIva, numero)) {
        if (error) *error = vb::RuntimeError(vb::kErrTypeMismatch, QStringLiteral("DatosUnidadNegocio"));
        return false;
    }
    gCondicionIva = qint16(numero);
    return true;
}

void ResetUnidadNegocioForTests()
{
    gCondicionIvaTexto.clear();
    gCondicionIva = 0;
}

}  // namespace core
