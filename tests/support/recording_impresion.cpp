/*
 * Records each report print and each property assignment instead of printing. ImprimirReporte
 * snapshots its arguments together with the component's current destination, properties, formula
 * list and printer. It then answers from the failure counter or from resultado. AsignarPropiedad
 * logs the assignment and forwards it to the base, so later snapshots see the value.
 */
#include "support/recording_impresion.h"

using namespace platform;
using namespace vb;

namespace testing_support {

bool RecordingImpresion::ImprimirReporte(const QString& reporte, const QStringList& formulas,
                                         const QString& formulaSeleccion, const QString& conexion,
                                         const QString& formula1, const QString& formula2,
                                         const QString& formula3, const QString& formula4,
                                         const QString& formula5, const QString& subreporte1,
                                         const QString& subreporte2, const QString& subreporte3)
{
    // The call is recorded before the failure check, so failed prints appear in impresiones too.
    impresiones.push_back(
        {reporte,
         formulas,
         formulaSeleccion,
         conexion,
         {formula1, formula2, formula3, formula4, formula5},
         {subreporte1, subreporte2, subreporte3},
         Destino,
         propiedades_,
         Formulas,
         NombreImpresora + QLatin1Char('|') + DriverImpresora + QLatin1Char('|') + PuertoImpresora});
    // Example: with fallarPrimeras 2, the first two calls fail with error 482 and the third
    // returns resultado.
    if (fallarPrimeras > 0) {
        --fallarPrimeras;
        UltimoError = VbError{482, QStringLiteral("No hay una impresora disponible ") + NombreImpresora,
                              QStringLiteral("ImpresionReportes"), 0, QString()};
        return false;
    }
    // The error is cleared on success so that an earlier failure's error does not carry into later
    // checks.
    UltimoError = VbError{};
    return resultado;
}

void RecordingImpresion::AsignarPropiedad(const QString& nombre, const QVariant& valor)
{
    propiedadesAsignadas.emplace_back(nombre, valor);
    ImpresionReportes::AsignarPropiedad(nombre, valor);
}

}  // namespace testing_support
