#pragma once
// The error log "KQERR.LOG": one line per error box that the system's reporters show. Both
// reporters (the database object's and the module one) and the unattended message box write it
// through here, so the line has one form:
//   mm-dd-yyyy hh:mm:ss Rutina: - <routine> Mensaje <message> Respondió : <answer word>
// A folder that cannot be written (a read-only program folder) sends the line to the per-user
// fallback folder instead; the line itself is never changed.

#include <QDateTime>
#include <QString>

namespace platform {

// "Reintentar", "Ignorar", "Abortar", "Cancelar", "Sí", "No"; empty for OK and anything else.
QString ErrorLogAnswerWord(int answer);
QString FormatErrorLogLine(const QDateTime& when, const QString& routine, const QString& message, int answer);
// Appends the line to `path`; on failure to the file of the same name in ErrorLogFallbackFolder().
// Returns the path written, or empty when neither could be written.
QString AppendErrorLog(const QString& path, const QString& line);
QString ErrorLogFallbackFolder();
// The program folder's "KQERR.LOG" (found without regard to case).
QString ProgramErrorLogPath();
// The line in the program folder's error log (or the fallback folder) and on the error output:
// how a failure that no one may be watching is reported. Returns the path written, or empty.
QString ReportErrorLine(const QString& line);

}  // namespace platform
