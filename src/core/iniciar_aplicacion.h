#pragma once
// The program's start-up: turns a freshly started process into a session with an open database
// connection, an application user who passed the user check, and a row in the access log.
// Whenever it cannot go on it ends the program at once (platform::TerminateProgram, with its
// platform::ExitStatus): no window is shown, no access-log row is written, and the reason is
// left as a line of the error log and of the error output, for the unattended run has no one
// to show it to. The log-in dialog, the progress banner and the database hooks are installed by
// main beforehand.

#include <functional>

#include <QString>

namespace core {

extern QString gCadenaODBC;    // the report engine's connection text; holds a password: memory only
extern qint16 gTimeOut;        // the main connection's command time-out, seconds
extern QString gArchivoAyuda;  // the program's help file

// The statistics database's name, login and password: settings "Estadisticas/Base",
// "Estadisticas/Usuario" and "Estadisticas/Clave", all with the suite's fixed default.
QString BaseEstadisticas();
QString UsuarioEstadisticas();
QString ClaveEstadisticas();

// permitirIni: build the line from the suite's INI file when it is blank. lineaComandos: a line
// to use in place of the program's own. conexion: the connection text for gDB (filled with the
// Oracle text for an Oracle server when empty). cursor: the cursor location for gDB.
// The lookup driver sits beside the core, not under it: the start-up reaches it through this link,
// which the program installs before IniciarAplicacion. `conectada` runs once the connection is
// open, before the configuration is read, and answers false with the reason when the lookups
// cannot be prepared (the start-up then ends); `configurada` runs once the configuration is loaded.
// Left unset, the start-up has no lookups to prepare.
struct EnlaceConsultas {
    std::function<bool(QString* error)> conectada;
    std::function<void()> configurada;
};
void SetEnlaceConsultas(EnlaceConsultas enlace);

void IniciarAplicacion(bool permitirIni, const QString& lineaComandos, QString& conexion, qint32 cursor);

// Opens gDBEstadisticas on the main server and reads the command time-out ("TimeOut", group
// "BaseDeDatos") into gTimeOut: 45 unless the statistics database opens and holds another value
// than 0. A missing key is written as "0" for an administrator to fill in. Silent on failure.
void ConectarEstadisticas();

// Tests: the values above back to their state at program start.
void ResetInicioForTests();

}  // namespace core
