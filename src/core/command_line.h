#pragma once
// The session's command line: the one text with which the suite starts each of its programs
// ("@server=..; @dbname=..; @usuario=..; @Password=..; @ParametroAdicional=..; @Caja=..;zelt@"),
// how the start-up obtains it (or builds it from the suite's INI file), turns it into the session
// values and derives the database object's connection values from it.
//
// The session values below are written once by the start-up, before the main connection opens;
// afterwards only the log-in dialog replaces gUsuarioLogeado and gPasswordUsuario.

#include <QString>

namespace core {

extern QString gPuesto;              // workstation key "MACHINE|IDENTITY", at most 50 characters
extern int gFlatToolbars;            // INI "FlatToolbars" of the workstation: command bars' flat style
extern QString gParametroAdicional;  // "@ParametroAdicional": "1" starts the unattended run
extern QString gMenu;                // "@Menu" (kept for the suite; nothing here reads it)
extern QString gUsuarioLogeado;      // the application user: "@UsuarioLogeado", else "@Usuario"
extern QString gPasswordUsuario;     // the application password, or "* *" (use the stored one)
extern QString gCaja;                // "@Caja", the cash register; "1" when the item is missing

// The suite's INI file, read only.
inline constexpr const char* kArchivoIniSuite = "QV215tz.INI";
// The marker every writer of a session line adds; nothing reads it.
inline constexpr const char* kMarcaLinea = "zelt@";

// What the items of a line hold. A key that is absent keeps has* false and an empty value.
struct ElementosLinea {
    QString parametroAdicional, menu, server, dbName, usuario, usuarioLogeado, password, caja;
    bool hasParametroAdicional = false, hasMenu = false, hasServer = false, hasDbName = false,
         hasUsuario = false, hasUsuarioLogeado = false, hasPassword = false, hasCaja = false;
};

// The value of one key: found without regard to case at its first occurrence that blanks and
// "=" follow (so "@Usuario" is never taken from inside "@UsuarioLogeado="), running to the next
// ";", with every "=" removed and blanks trimmed. An item without a following ";" gives an empty
// value, except "@ParametroAdicional", which then takes the 19 characters after its key.
// `found` tells whether the key is present.
QString ValorDeClave(const QString& line, const QString& key, bool* found = nullptr);
// Every key of the line (pure; no global is touched).
ElementosLinea LeerLineaComandos(const QString& line);

// "MACHINE|IDENTITY" from the workstation component, in capitals, not yet cut.
QString ClavePuestoCompleta();
// The workstation key cut to its first 50 characters when it is longer than that after trimming.
QString RecortarPuesto(const QString& fullKey);

// The line the INI fallback writes from the four values read (each without its "|").
QString LineaDesdeIni(const QString& server, const QString& database, const QString& user,
                      const QString& password);
// The line the suite's programs start one another with (" ; @server=..; ...; zelt@ ; ...;").
QString LineaSesionHija(const QString& server, const QString& database, const QString& user,
                        const QString& password, const QString& parametroAdicional,
                        const QString& usuarioLogeado, const QString& caja);
// Reads the fallback section (full workstation key + "BaseDeDatos") of the suite's INI file and
// builds the line. The built-in user and password defaults come from the settings
// "IniFallback/User" (default "PcwApty") and "IniFallback/Password" (default "dovarer").
QString LineaComandosDesdeIni(const QString& fullStationKey);

// Start-up: the line (the given one, else the program's own command line; the INI fallback when
// allowed and the line is blank), then gPuesto and gFlatToolbars. The returned text may hold a
// password: never log it.
QString ObtenerLineaComandos(bool permitirIni, const QString& lineaDada);

// The connection values the line gives for the database object.
struct ValoresConexion {
    QString server;  // without the Oracle "#"
    QString database;
    QString user;
    bool oracle = false;
};
// Start-up: parse the line into the session values (gParametroAdicional, gMenu, gUsuarioLogeado,
// gPasswordUsuario, gCaja). With an Oracle server ("#" first) and an empty `conexion`, `conexion`
// becomes the Oracle provider's connection text.
ValoresConexion AplicarLineaComandos(const QString& line, QString& conexion);

// The database rule: what the database object's login, database, password and server become,
// and whether the connection must be asked for (server or user blank). The login and its
// password are the settings "Database/Login" and "Database/Password", whose default is the
// database name itself, as the suite's databases are set up.
struct DatosConexionDB {
    QString gUsuario, gDBName, gUserPassWord, gServidor;
    bool preguntar = false;
};
DatosConexionDB ReglaBaseDeDatos(const ValoresConexion& valores);

// The host of a server text: the part after the first "/", without a ":port". The embedded
// engine's server ("sqlite:<path>") names a file or folder, not a host: it is kept whole.
QString HostDeServidor(const QString& servidor);
// Whether a server text names the embedded engine ("sqlite:<path>"), which runs on this machine.
bool EsServidorIncrustado(const QString& servidor);

// Tests: every session value back to its state at program start.
void ResetSessionForTests();

}  // namespace core
