#pragma once
// Text files that the suite writes "in the ANSI code page" are Windows-1252 with CR LF line ends
// (the error log, BASES.TXT, the task's batch files). Characters outside the code page become "?".

#include <optional>

#include <QByteArray>
#include <QString>

namespace platform {

QByteArray ToAnsi(const QString& text);
QString FromAnsi(const QByteArray& bytes);

// Appends text + CR LF, creating the file when missing. False when it cannot be written or
// its name is a symbolic link (both writers refuse to follow one).
bool AppendAnsiLine(const QString& path, const QString& line);
// Writes the whole file (lines are written as given: callers put the CR LF).
bool WriteAnsiFile(const QString& path, const QString& text);
std::optional<QString> ReadAnsiFile(const QString& path);

}  // namespace platform
