#include "platform/runtime/error_log.h"

#include <cstdio>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/runtime/app_info.h"
#include "platform/runtime/text_codec.h"

namespace platform {

QString ErrorLogAnswerWord(int answer)
{
    switch (answer) {
        case 2:
            return QStringLiteral("Cancelar");
        case 3:
            return QStringLiteral("Abortar");
        case 4:
            return QStringLiteral("Reintentar");
        case 5:
            return QStringLiteral("Ignorar");
        case 6:
            return QStringLiteral("Sí");
        case 7:
            return QStringLiteral("No");
        default:
            return QString();
    }
}

QString FormatErrorLogLine(const QDateTime& when, const QString& routine, const QString& message, int answer)
{
    const QString routinePart = routine.isEmpty() ? QString() : QStringLiteral(" - ") + routine;
    return when.toString(QStringLiteral("MM-dd-yyyy HH:mm:ss")) + QStringLiteral(" Rutina: ") +
           routinePart.trimmed() + QStringLiteral(" Mensaje ") + message.trimmed() +
           QStringLiteral(" Respondió : ") + ErrorLogAnswerWord(answer);
}

QString ErrorLogFallbackFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/saldos_clientes");
}

QString AppendErrorLog(const QString& path, const QString& line)
{
    if (AppendAnsiLine(path, line)) return path;
    const QString folder = ErrorLogFallbackFolder();
    QDir().mkpath(folder);
    const QString fallback = folder + QLatin1Char('/') + QFileInfo(path).fileName();
    if (AppendAnsiLine(fallback, line)) return fallback;
    return QString();
}

QString ProgramErrorLogPath()
{
    return ProgramFile(QStringLiteral("KQERR.LOG"));
}

QString ReportErrorLine(const QString& line)
{
    const QString written = AppendErrorLog(ProgramErrorLogPath(), line);
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
    return written;
}

}  // namespace platform
