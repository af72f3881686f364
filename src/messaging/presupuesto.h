#pragma once
// The budget document a message links to: the budget printed from its print data into the send
// folder, first as the HTML rendering the message form shows, then as the attachment in the
// configured attachment format (a PDF printed as a report file and exported).

#include <QString>

namespace messaging {

// Prints budget `TC` `IdComprobante` (print data from branch `Suc`, number `Nro` and letter
// `Letra`) for account `Cuenta`: `Archivo` receives the HTML rendering (<send folder>/<Cuenta>.htm),
// `ArchivoAdjunto` the attachment (<send folder>/<Cuenta>1.<format>). True when both were printed;
// what failed has been told (a send folder that cannot be made, a form or a print the voucher
// printing could not make).
bool ImprimirPresupuesto(const QString& TC, const QString& IdComprobante, const QString& Cuenta,
                         const QString& Suc, const QString& Nro, const QString& Letra, QString& Archivo,
                         QString& ArchivoAdjunto);

}  // namespace messaging
