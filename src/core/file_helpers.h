#pragma once
// Small shared routines for files: two existence tests and why a file cannot be read, a copy, and the
// temporary file names of reports and attachments.

#include <QString>

namespace core {

// True when the file (path used exactly as given) can be opened for reading.
bool ArchivoExiste(const QString& ruta);
// The same after removing every double quote from the path.
bool ExisteArchivo(const QString& ruta);
// Why a file the program needs cannot be read, in words: "no existe el archivo <ruta>", "<ruta>
// no es un archivo", "no se puede leer el archivo <ruta>".
QString CausaArchivoIlegible(const QString& ruta);
// Copies the whole file, whatever its size; true when every byte was written. The destination
// is created or emptied first; a source that is the destination itself is left as it is.
bool CopiarArchivo(const QString& origen, const QString& destino);
// A folder of this user's own: made (0700) when missing, its parent already there; when there, a
// real folder (not a link) owned by this user, made 0700. False otherwise, with the reason in
// `error` when given.
bool CarpetaPropia(const QString& ruta, QString* error = nullptr);
// A new empty file for a report or an attachment, created exclusively in the program's private
// temporary folder (0700, under the TEMP/TMP rule's folder, removed at the end of the run). The
// name is the caller's, or the time as HHMMSS when empty (with "_2", "_3", ... when that name is
// taken in the same second); the extension gets a leading "." when it lacks one, in the
// caller's variable too. An older file of a given name in the private folder is replaced. An
// empty text when the folder or the file cannot be made.
QString ArchivoTemporal(const QString& nombre, QString& extension);
// The private temporary folder itself (made on first use), without a trailing separator. Its name
// is the program's ("saldos_clientes", "saldos_presupuestos", ...), "-<process id>-<process start
// time>-" and six random characters.
QString CarpetaTemporalPrivada();
// At a program's start: removes, with everything in them, the private temporary folders that runs
// ended without their cleanup (kill -9, a crash, a power cut) left in the TEMP/TMP rule's folder:
// folders of this user's own, named as above, whose process is gone (no process of that id, or
// one that started at another time). Nothing else is touched. Returns how many went.
int BorrarCarpetasTemporalesAbandonadas();

}  // namespace core
