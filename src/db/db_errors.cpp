// The database object's error dialog and its line in the error log "KQERR.LOG".

#include "db/db_dll.h"
#include "platform/runtime/error_log.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/vb_runtime.h"

namespace db {

QString DB_Dll::TratamientoErroresMessage(const vb::VbError& CodErr)
{
    return QStringLiteral("Ha ocurrido el Siguiente Error (") + QString::number(CodErr.Number) +
           QStringLiteral(") ") + vb::Trim(CodErr.Description);
}

QString DB_Dll::TratamientoErroresTitle(const vb::VbError& CodErr, const QString& Rutina)
{
    const QString rutina = Rutina.isEmpty() ? QString() : QStringLiteral(" - ") + Rutina;
    return CodErr.Source + rutina + QStringLiteral(" Aviso al operador!!! - 5 ");
}

int DB_Dll::TratamientoErrores(const vb::VbError& CodErr, std::optional<int> Botones, const QString& Rutina)
{
    const QString archivo = gLogErr.isEmpty() ? platform::ProgramErrorLogPath() : gLogErr;
    const QString mensaje = TratamientoErroresMessage(CodErr);
    const QString titulo = TratamientoErroresTitle(CodErr, Rutina);
    const int botones = Botones.value_or(vb::vbAbortRetryIgnore + vb::vbCritical);
    if (CodErr.Number == 0) return 0;
    const int respuesta = platform::MsgBox(mensaje, botones, titulo);
    // A read-only program folder sends the line to the per-user folder; a log that cannot be
    // written at all costs only the line.
    platform::AppendErrorLog(
        archivo, platform::FormatErrorLogLine(QDateTime::currentDateTime(), Rutina, mensaje, respuesta));
    return respuesta;
}

}  // namespace db
