// The common error reporter of the module procedures and the date/time forms of their rows.

#include <QDateTime>
#include <QFile>

#include "core/error_reporter.h"
#include "platform/runtime/error_log.h"
#include "platform/runtime/file_open.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/info_equipo.h"
#include "platform/suite/utilidades_suite.h"

QString CarpetaLogErrores()
{
    // The suite's rule: TMP is taken only when TEMP is set (TEMP's own value is not used).
    QString folder = qEnvironmentVariable("TEMP").isEmpty() ? QString() : qEnvironmentVariable("TMP");
    folder = vb::Trim(folder);
    if (folder.isEmpty()) folder = gInfoEquipo->CarpetaTemporal();
    folder = gUtilidades->AgregarBarra(folder);
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\'))) folder += QLatin1Char('/');
    return folder;
}

int MostrarError(const VbError& error, int buttons, const QString& routine)
{
    const QString path = CarpetaLogErrores() + QStringLiteral("KQERR.LOG");
    {
        // The log is opened before anything else, so it exists even when nothing is shown.
        QFile log(path);
        if (platform::OpenWithoutFollowingLinks(log, QIODevice::Append)) log.close();
    }
    const QString message = QStringLiteral("Ha ocurrido el Siguiente Error (") +
                            vb::Trim(QString::number(error.Number)) + QStringLiteral(") ") +
                            vb::Trim(error.Description);
    const QString routinePart = routine.isEmpty() ? QString() : QStringLiteral(" - ") + routine;
    const QString title = error.Source + routinePart + QStringLiteral(" Aviso al operador!!! - 2 ");
    const int style = buttons < 0 ? vb::vbAbortRetryIgnore + vb::vbCritical : buttons;
    if (error.Number == 0) return 0;

    const int answer = platform::MsgBox(message, style, title);
    platform::AppendErrorLog(
        path, platform::FormatErrorLogLine(QDateTime::currentDateTime(), routine, message, answer));
    return answer;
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
