#pragma once
// The voucher report's print command, carried out: the first stage's formulas, the second
// stage's plan, the gap control, the report printed through the window's report routines or the
// print component, the message with the printed file for "MENSAJE", and the closing calls. The
// window hands over what it shows and how a message is sent; nothing here shows a window but
// the message boxes of the routines.

#include <functional>

#include <QString>

#include "voucher_report/eleccion_reporte.h"
#include "voucher_report/seleccion_reporte.h"

namespace voucher_report {

class RutinasReporte;

struct PedidoImpresion {
    ValoresVentana valores;  // what the first stage reads
    EstadoImpresion estado;  // what the second stage reads
    QString fechaDesde;      // the voucher-date boxes, for the gap control
    QString fechaHasta;
    QString asunto;  // the window's caption: the message's subject
    // Opens the message form with the printed file as attachment and waits until it closes.
    std::function<void(const QString& adjunto, const QString& asunto)> enviarMensaje;
};

struct ResultadoImpresion {
    bool impreso = false;        // the report went to its destination
    bool terminado = false;      // the command ran to its closing calls (no refusal, no failure on the way)
    QString mensaje;             // why the first stage refused the print
    SeleccionReporte seleccion;  // the first stage
    PlanImpresion plan;          // the second stage
};

// The print command, after the command bar set the print component's destination.
ResultadoImpresion ImprimirSeleccion(const PedidoImpresion& pedido, RutinasReporte& rutinas);

}  // namespace voucher_report
