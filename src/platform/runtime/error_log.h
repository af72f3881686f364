#pragma once
// The error log "KQERR.LOG": one line per error box that the system's reporters show. Both
// reporters (the database object's and the module one) and the unattended message box write it
// through here, so the line has one form:
//   mm-dd-yyyy hh:mm:ss Rutina: - <routine> Mensaje <message> Respondió : <answer word>
// A folder that cannot be written (a read-only program folder) sends the line to the per-user
// fallback folder instead; the line itself is never changed.

#include <QDateTime>
#include <QString>

#include "platform/runtime/vb_error.h"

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

// The folder of the common error box's log: TMP when TEMP is set (TEMP's own value is not
// used: the suite's rule), else the system's temporary folder; ends in a separator.
QString TemporaryErrorLogFolder();
// The suite's common error box: "Ha ocurrido el Siguiente Error (<number>) <description>" with
// the given buttons (below 0: Abort, Retry and Ignore with the critical icon), titled
// "<source> - <routine> Aviso al operador!!! - 2 ", and its line appended to "KQERR.LOG" in
// TemporaryErrorLogFolder(). The log is opened before anything else, so that it exists even when
// nothing is shown. Returns the button pressed; 0 for error number 0 (no box, no line).
int ShowErrorBox(const vb::VbError& error, int buttons = -1, const QString& routine = QString());

}  // namespace platform
