// The common error reporter of the module procedures and the date/time forms of their rows.

#include "core/error_reporter.h"
#include "platform/runtime/error_log.h"

namespace core {

QString CarpetaLogErrores()
{
    return platform::TemporaryErrorLogFolder();
}

int MostrarError(const vb::VbError& error, int buttons, const QString& routine)
{
    return platform::ShowErrorBox(error, buttons, routine);
}

QString FormatoFechaHora()
{
    return QStringLiteral("dd/mm/yy hh:mm");
}
QString FormatoFecha()
{
    return QStringLiteral("dd/mm/yy");
}
QString FormatoHora()
{
    return QStringLiteral("hh:mm");
}

}  // namespace core
