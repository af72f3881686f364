#pragma once
// The attachment list of the message form (full paths separated by ";") and the decoding of a
// web address's last part into a file name.

#include <optional>

#include <QString>
#include <QStringList>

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

// The form's attachment text as the files the message takes, split once, here: a text that names
// one existing file is that file (a folder may hold ";"); any other is split at ";", each part as
// written, blank parts left out. The senders take the list and never split a path again.
QStringList ListaDeAdjuntos(const QString& texto);
// The list as the form's box and the send log show it: the paths joined by ";".
QString TextoDeAdjuntos(const QStringList& lista);
// The files of the list that can be attached (an existing, readable file), in order: what a
// message carries, and what its send-log row names.
QStringList Adjuntables(const QStringList& lista);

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
