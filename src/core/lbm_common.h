#pragma once
// The registered connections file "BASES.TXT" in the program folder: one registration a line,
// five fields separated by "," (name, database, user, password, server), CR LF line ends,
// Windows-1252 text. The password field is stored through the utilities component's transform.
// The log-in dialog lists and reads the registrations; AgregarConexion appends one.

#include <vector>

#include <QString>

namespace core {

struct ConexionRegistrada {
    QString Nombre;  // shown in the list; the key of a lookup (trimmed, with regard to case)
    QString Base;
    QString Usuario;   // kept, not used
    QString Password;  // as stored (transformed)
    QString Servidor;  // "#" first for Oracle; may end in ":" and a port
};

// The file's path: the program folder's "BASES.TXT".
QString ArchivoConexiones();

// Every registration of the file, in file order. A line end is CR, LF or both; a field that
// begins with a double quote runs to the closing quote; blanks around a field are dropped;
// missing fields are empty. False in `leido` when the file exists but cannot be read.
std::vector<ConexionRegistrada> LeerConexionesRegistradas(const QString& ruta, bool* leido = nullptr);

namespace LBM_Common {

extern QString gArchivoBases;  // empty until the first write, then the program folder's "BASES.TXT"
extern QString gPuertoBases;   // the port text of the written servers; nothing here sets it

// Appends one registration: name, database, user and the password (transformed), each trimmed,
// then the server trimmed ("#" first when EsOracle) with "/instance:port" or ":port" after it.
// A file that does not end with a line break gets a lone carriage return first. No duplicate
// check. False (with `error`) when the file cannot be written.
bool AgregarConexion(const QString& Nombre, const QString& Base, const QString& Usuario,
                     const QString& Password, QString Servidor, const QString& Instancia, bool EsOracle,
                     QString* error = nullptr);

}  // namespace LBM_Common

}  // namespace core
