#pragma once
// ModUtilNetBar: where the command bar takes its palette and caption font from. Both come from the
// workstation's settings each time a bar is created or restored: the suite's INI file
// "qv215tz.ini" in the program folder (read only), the environment (USERNAME, COMPUTERNAME,
// QTX_DBNAME, GDBNAME, DBNAME), the command-line item "@dbname" and the suite's INI reader and
// workstation components, in instances of this module's own.

#include <QString>

namespace commandbar {

namespace ModUtilNetBar {

// The text trimmed, with a separator added unless it already ends with "\" or "/"; blank stays
// blank.
QString AgregarBarraFinal(const QString& text);
// Blank name: "". A bare name lives in the program folder; any other name is used trimmed.
QString RutaIni(const QString& fileName);
// The value kept under section and key, or the default when there is none or it is empty.
QString LeerIni(const QString& file, const QString& section, const QString& key, const QString& defaultValue);
QString NombreUsuario();                        // USERNAME, or "DEFAULT"
QString ValorLineaComando(const QString& key);  // value of "key=value;" on the command line
QString NombreBaseDatos();                      // "@dbname", QTX_DBNAME, GDBNAME, DBNAME, "DEFAULT"
// The section's "Styles" value when it is 0 .. 99, else -1. overflow (when given) tells a number
// that does not fit 16 bits.
int EstiloDeSeccion(const QString& file, const QString& section, bool* overflow = nullptr);
QString PrimeraSeccionStyles(const QString& file);
QString BuscarSeccionEstilo(const QString& file, const QString& user, const QString& database);
// The bar's palette for a workstation style code: 0 .. 4 give 1 .. 5, any other code 2. The form
// services' TemaDeEstilo is the same map under the skin's name.
qint16 PaletaDeCodigo(qint16 codigo);
// The configured palette (1 .. 5) for a user and a database (either may be blank).
int EstiloConfigurado(const QString& user, const QString& database);
// The caption font name for the workstation's user and database ("Segoe UI" by default).
QString NombreFuenteTitulos();

// Tests: pretend that the INI reader and workstation components cannot be created.
void SetComponentsUnavailableForTesting(bool unavailable);

}  // namespace ModUtilNetBar

}  // namespace commandbar
