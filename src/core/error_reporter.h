#pragma once
// The shared module's reporters: MostrarError (the common error box of module procedures and
// form code, with its "KQERR.LOG" line in the temporary folder), the voucher-action audit row,
// the AUX_ERR row of a failed statement batch, and the date/time forms of the rows they write.

#include <QString>

#include "platform/runtime/vb_error.h"

namespace core {

extern QString gProcesoLote;  // the suite's batch-process name for audit rows; nothing here sets it

// Shows the error in a box titled with its source and routine ("<source> - <routine> Aviso al
// operador!!! - 2 ") and appends one line to the temporary folder's "KQERR.LOG". Returns the
// button pressed (1 OK .. 7 No), 0 when the error number is 0 (no box, no line). buttons < 0
// means Abort/Retry/Ignore with the critical icon. By the suite's convention the caller repeats
// the failed step on Retry (4), goes on with the next on Ignore (5) and leaves on anything else.
// The box and its line are the platform's (platform::ShowErrorBox).
int MostrarError(const vb::VbError& error, int buttons = -1, const QString& routine = QString());
// The folder MostrarError writes its log into: TMP when TEMP is set, else the workstation's
// temporary folder; ends in a separator.
QString CarpetaLogErrores();

// Adds a row to the voucher-action audit view V_MV_CPTEACCIONES (type 'A', 'M', 'B' or 'ER').
// An empty complement becomes "0", in the caller's variable too. Failures are silent.
void AuditarAccion(const QString& tipoComprobante, const QString& idComprobante, QString& complemento,
                   bool alta, bool modificacion, bool baja, const QString& accion, const QString& cuenta,
                   bool esError);

// Records a failed batch in AUX_ERR. An empty process name becomes the executable's name, in
// the caller's variable too. Failures are silent.
void RegistrarError(const QString& sentencia, QString& proceso, qint32 numeroError,
                    const QString& descripcion);

// The forms in which the access log and the error rows store dates and times.
QString FormatoFechaHora();  // "dd/mm/yy hh:mm"
QString FormatoFecha();      // "dd/mm/yy"
QString FormatoHora();       // "hh:mm"

}  // namespace core
