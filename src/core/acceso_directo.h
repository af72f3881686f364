#pragma once
// The log-in dialog's desktop shortcut: a launcher file ("<title>.desktop") in the desktop folder
// that starts the program with the typed server, database and user (never a password).

#include <QString>

namespace core {

// The arguments the shortcut hands the program (the suite's session line, empty password).
QString ArgumentosAccesoDirecto(const QString& servidor, const QString& base, const QString& usuario);

// One argument of a launcher's Exec key: quoted when it holds a reserved character, with the
// quoting escapes and then the string escapes of the desktop-entry format, and every "%"
// doubled. Empty when the argument holds a line break or another control character, which the
// format cannot carry; `valido` then is false.
QString EscaparArgumentoExec(const QString& argumento, bool* valido = nullptr);

enum class ResultadoAccesoDirecto { Creado, Existe, Error };

// Writes `carpeta`/`nombre`.desktop starting `ejecutable` with `argumentos`. An existing file is
// left as it is (Existe). Error (with `error`) when the arguments cannot be written or the file
// cannot be created.
ResultadoAccesoDirecto CrearAccesoDirecto(const QString& carpeta, const QString& nombre,
                                          const QString& ejecutable, const QString& argumentos,
                                          QString* error = nullptr);

// The desktop folder (XDG); tests point it elsewhere with SetCarpetaEscritorio.
QString CarpetaEscritorio();
void SetCarpetaEscritorio(const QString& carpeta);

}  // namespace core
