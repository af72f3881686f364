#pragma once
// The column-width file "CONSULTASLEN.QVT" of the program folder: one line per table,
//   "<table>","<w1>|<w2>|...|"
// (two quoted fields, CR LF, Windows-1252), widths in twips, each followed by "|". Table names
// compare without regard to case; the file is found whatever the case of its name.

#include <functional>
#include <vector>

#include <QString>

namespace lookup {

struct LineaAnchos {
    QString tabla;
    QString anchos;
};

// The width file's path in the program folder.
QString RutaArchivoAnchos();

// Applies every line of `tabla` in file order (the last one wins): for each of the first
// `columnas` entries, aplicar(column index from 0, width in twips). Entries accept "." or ","
// as decimal point. Any fault (unreadable file, a malformed line, fewer entries than columns,
// an entry that is not a number) ends the reading silently; what was applied stays.
void AplicarAnchos(const QString& ruta, const QString& tabla, int columnas,
                   const std::function<void(int, double)>& aplicar);

// The width text of the given widths: each as the text of a single-precision number (whole
// numbers without decimals, the locale's decimal point otherwise) followed by "|".
QString TextoAnchos(const std::vector<double>& anchos);

// Replaces the line of `tabla` with one holding `anchos`: the other tables' lines are kept in
// their order ahead of it. The new content is written to "CONSULTASLEN.AUX" beside the file and
// then renamed over it, so that there is always a complete width file. False (with `error`)
// when the work file cannot be written or renamed; the width file is then as it was.
bool EscribirLineaAnchos(const QString& ruta, const QString& tabla, const QString& anchos,
                         QString* error = nullptr);

// The lines of the file as stored (nothing when it is missing or unreadable).
std::vector<LineaAnchos> LeerLineasAnchos(const QString& ruta, bool* ok = nullptr);

// Stores the widths of a table's lookup in the program folder's width file (failures silent).
void GuardarAnchoConsulta(const QString& Tabla, const QString& Anchos);

}  // namespace lookup
