/*
 * Builds the error log's lines and appends them, and reports failures to the error output and
 * through the message box. FormatErrorLogLine gives every line its one form. AppendErrorLog writes
 * it to the asked path, or else to the per-user fallback folder. ReportErrorLine sends it to the
 * program folder's log and to stderr. ShowErrorBox shows the common box through MsgBox and logs
 * the answer in the temporary folder's log.
 */
#include "platform/runtime/error_log.h"

#include <cstdio>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/runtime/app_info.h"
#include "platform/runtime/file_open.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/text_codec.h"
#include "platform/runtime/vb_runtime.h"

namespace platform {

QString ErrorLogAnswerWord(int answer)
{
    // The cases are the vb answer codes, vbCancel (2) to vbNo (7). vbOK, which is 1, falls to the
    // default and gives an empty word.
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
    // The leading space of " - " is trimmed away below, so routine "Cargar" gives "Rutina: -
    // Cargar". An empty routine leaves two spaces between "Rutina:" and "Mensaje".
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
    // Only a failed append moves to the fallback. A failed mkpath is not checked: it just makes
    // the second append fail, and the result is empty.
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
    // The line reaches the error output whether or not any log took it. It is flushed at once so
    // that it is not lost if the process ends right after.
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
    return written;
}

QString TemporaryErrorLogFolder()
{
    QString folder = qEnvironmentVariable("TEMP").isEmpty() ? QString() : qEnvironmentVariable("TMP");
    folder = vb::Trim(folder);
    // With no usable TMP, the system folder is taken and its trailing slashes are stripped, though
    // a lone "/" is kept. The separator is then added back once below, so "/tmp/" ends as "/tmp/".
    if (folder.isEmpty()) {
        folder = QDir::tempPath();
        while (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) folder.chop(1);
    }
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\'))) folder += QLatin1Char('/');
    return folder;
}

int ShowErrorBox(const vb::VbError& error, int buttons, const QString& routine)
{
    const QString path = TemporaryErrorLogFolder() + QStringLiteral("KQERR.LOG");
    {
        QFile log(path);
        if (OpenWithoutFollowingLinks(log, QIODevice::Append)) log.close();
    }
    const QString message = QStringLiteral("Ha ocurrido el Siguiente Error (") +
                            vb::Trim(QString::number(error.Number)) + QStringLiteral(") ") +
                            vb::Trim(error.Description);
    const QString routinePart = routine.isEmpty() ? QString() : QStringLiteral(" - ") + routine;
    const QString title = error.Source + routinePart + QStringLiteral(" Aviso al operador!!! - 2 ");
    // Below 0 means vbAbortRetryIgnore + vbCritical, that is 2 + 16 = 18.
    const int style = buttons < 0 ? vb::vbAbortRetryIgnore + vb::vbCritical : buttons;
    if (error.Number == 0) return 0;

    const int answer = MsgBox(message, style, title);
    AppendErrorLog(path, FormatErrorLogLine(QDateTime::currentDateTime(), routine, message, answer));
    return answer;
}

}  // namespace platform
