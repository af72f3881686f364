/*
 * Runs the print command in a fixed order. The first stage turns the window's values into formulas
 * and may refuse with a message. The second stage turns that selection into a plan. The gap rows
 * are generated when the plan asks for them, and the plan's adjustments and extra formulas go to
 * the routines' report control. The plan's route then prints through the print component or the
 * report routines. A file destination with a sender hands the printed file to the message form,
 * and the closing calls end the print.
 */
#include "voucher_report/imprimir_seleccion.h"

#include "core/command_line.h"
#include "core/iniciar_aplicacion.h"
#include "platform/runtime/message_box.h"
#include "platform/suite/impresion.h"
#include "printing/voucher_data/voucher_data.h"
#include "voucher_report/control_huecos.h"
#include "voucher_report/destino_impresion.h"
#include "voucher_report/rutinas_reporte.h"

namespace voucher_report {

namespace {

const char* const kAviso = "Aviso al operador";

// The plan's two sort fields, its selection formula, the connection text and five title formulas
// go to the component; f.value(i) gives an empty text where the plan has fewer formulas. On
// failure the component's last error number and description are shown and false is returned.
bool ImprimirConComponente(const PlanImpresion& p)
{
    const QStringList& f = p.formulas;
    if (platform::gImpresion->ImprimirReporte(p.reporte, {p.Orden[0], p.Orden[1]}, p.Formula,
                                              core::gCadenaODBC, f.value(0), f.value(1), f.value(2),
                                              f.value(3), f.value(4)))
        return true;
    platform::MsgBox(QStringLiteral("Ha ocurrido el siguiente error: ") +
                         QString::number(platform::gImpresion->UltimoError.Number) + u' ' +
                         platform::gImpresion->UltimoError.Description,
                     vb::vbCritical | vb::vbOKOnly, QLatin1String(kAviso));
    return false;
}

void ImprimirConRutinas(const PlanImpresion& p, RutinasReporte& rutinas)
{
    QString nombre = p.reporte;
    // The name is turned into the report path on a copy, so the plan itself stays as it was.
    const QString ruta = printing::ModGlobal::NombreReporte(nombre, core::gPuesto, nullptr, QString());
    RutinasReporte::Titulos titulos;
    // Every slot gets a text, an empty one past the end of the plan's formulas, so Reporte sets
    // every title formula.
    for (size_t i = 0; i < titulos.size(); ++i) titulos[i] = p.formulas.value(qsizetype(i));
    rutinas.Reporte(ruta, {p.Orden[0], p.Orden[1]}, p.Formula, core::gCadenaODBC, titulos, p.subreportes[0],
                    p.subreportes[1], p.subreportes[2]);
}

}  // namespace

ResultadoImpresion ImprimirSeleccion(const PedidoImpresion& pedido, RutinasReporte& rutinas)
{
    ResultadoImpresion r;
    r.seleccion = ImprimirSeleccionEtapa1(pedido.valores);
    const SeleccionReporte& s1 = r.seleccion;
    // A bound that cannot be read would have widened the list to every voucher of the mode.
    if (!s1.Mensaje.isEmpty()) {
        r.mensaje = s1.Mensaje;
        platform::MsgBox(s1.Mensaje, vb::vbInformation, QLatin1String(kAviso));
        return r;
    }
    // The second stage reads the first stage's selection together with the window's print state.
    r.plan = ImprimirSeleccionEtapa2(s1, pedido.estado);
    const PlanImpresion& p = r.plan;
    report::ControlReporte& control = rutinas.CrystalReport1;

    // The gap rows first: without them (the operator has been told why) there is nothing to print.
    if (p.controlHuecos &&
        !GeneraAuxiliarMvCpte(pedido.estado.tcoReporte, pedido.fechaDesde, pedido.fechaHasta))
        return r;
    // Each adjustment is set on the routines' report control by its number before either route
    // prints.
    for (const auto& [numero, valor] : p.ajustes) control.SetAjuste(numero, valor);
    // The extra formulas take consecutive formula positions starting at 5.
    if (p.otrasFormulas)
        rutinas.OtrasFormulas(QStringList(p.FormulasAdicionales.begin(), p.FormulasAdicionales.end()), 5);

    switch (p.via) {
        case ViaImpresion::Componente:
            r.impreso = ImprimirConComponente(p);
            // A print that failed ends the command: no message, no closing calls.
            if (!r.impreso) return r;
            break;
        case ViaImpresion::Reporte: {
            const auto anterior = control.UltimoDocumento();
            ImprimirConRutinas(p, rutinas);
            // Printed means a document exists after the call and differs from the one before. A
            // refused or cancelled run leaves it false, but the command still goes on to the
            // closing calls.
            r.impreso = control.UltimoDocumento() && control.UltimoDocumento() != anterior;
            if (p.metodo88) control.LlamarMetodo(kMetodo88, {kArgumentoMetodo88});
            break;
        }
        case ViaImpresion::Ninguna:
            break;
    }

    // Only a file destination with a sender given sends the message; gArchivoAdjunto is the
    // attachment passed.
    if (platform::gImpresion->Destino == platform::ImpresionReportes::DestinoArchivo && pedido.enviarMensaje)
        pedido.enviarMensaje(gArchivoAdjunto, pedido.asunto);

    // The closing calls also run for the Ninguna route and for a routines print that produced no
    // document.
    platform::gImpresion->CompletarImpresion(kCierreImpresion);
    control.LlamarMetodo(kMetodo112);
    r.terminado = true;
    return r;
}

}  // namespace voucher_report
