#pragma once
// The attachment list of the message form (full paths separated by ";") and the decoding of a
// web address's last part into a file name.

#include <optional>

#include <QString>

namespace messaging {

// The title, filters and first filter of the form's attachment chooser.
inline const QString kTituloElegirAdjuntos = QStringLiteral("Select File Attachment(s)");
inline const QString kFiltroAdjuntos = QStringLiteral(
    "All Files (*.*)|*.*|HTML Files (*.htm;*.html;*.shtml)|*.htm;*.html;*.shtml|"
    "Images (*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif");

// The list with the chooser's answer appended. The answer is one full path, or the folder
// followed by the names, separated by NUL characters; each path is appended after ";" (or
// becomes the list when it is empty). A folder already ending in a separator gets no second one.
QString AgregarAdjuntos(const QString& lista, const QString& eleccion);

// The chooser's answer for the paths picked: one path as it is, several as their common folder
// and names joined by NUL characters.
QString EleccionDeArchivos(const QStringList& rutas);

// Decodes an escaped name: "+" to a blank when Force, "%XX" to the character (in the ANSI code
// page; "%25" is a literal "%"), "/" to "\". `Value` receives the decoded text; the result has
// every blank as "_". A "%" not followed by two hexadecimal digits fails: nothing (Value as it
// was).
std::optional<QString> GetStringFile(QString& Value, bool Force = true);

// GetStringFile of the part after the last "/" of the address; nothing without a "/".
std::optional<QString> NombreArchivoDeUrl(const QString& Url);

}  // namespace messaging
