#pragma once
// The upload of one file to the suite's upload page: a single HTTPS POST whose multipart body
// carries the file in the field "archivo", with the file's place on the server in the query.
// The server's certificate is always verified (system authorities, or the file named by the
// setting "Upload/CaFile"); time-outs come from "Upload/ConnectTimeoutSeconds" (30) and
// "Upload/TimeoutSeconds" (300).

#include <QByteArray>
#include <QString>

namespace messaging {

// True when the server answered 200. Every failure shows its box (critical icon, title "Error")
// and gives False: a missing file, an empty file, a server that cannot be reached or whose
// certificate does not check out, any other status.
bool SubirArchivoHTTPS(const QString& sURL, const QString& sRutaArchivo, const QString& sRutaDestino);

// The query form of a text: digits, letters (accented ones too), "-", "_", "." and "!" stay,
// a blank becomes "+", any other character "%" and its two-digit ANSI code in hexadecimal.
QString URLEncode(const QString& str);

// The boundary for a number of milliseconds since midnight: 27 "-" and the number in
// upper-case hexadecimal.
QString Limite(qint64 milisegundos);
// The whole request body for a file name, its bytes and a boundary.
QByteArray Cuerpo(const QString& nombreArchivo, const QByteArray& datos, const QString& limite);

}  // namespace messaging
