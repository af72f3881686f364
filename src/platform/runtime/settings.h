#pragma once
// Program settings: the values the suite kept built into its code (keys, default logins, the
// statistics database's name, ODBC driver names, the locale) live here with the same defaults,
// so that a site can change them without a new build.
//
// A value is looked up, in order, in: the overrides set by tests; the environment variable
// "SALDOS_" + the key in capitals with every character that is not a letter or digit turned
// into "_" (key "Odbc/SqlServerDriver" -> SALDOS_ODBC_SQLSERVERDRIVER); the settings file;
// the caller's default. The settings file is an INI file, by default
// "$XDG_CONFIG_HOME/saldos_clientes/saldos_clientes.conf", or the file named by the environment
// variable SALDOS_SETTINGS_FILE. It may hold secrets: keep it readable by its owner only.

#include <QString>

namespace platform {

QString Setting(const QString& key, const QString& defaultValue = QString());
void WriteSetting(const QString& key, const QString& value);
QString SettingsFilePath();
// Why the settings file is there but cannot be read ("El archivo de configuración FILE no se puede
// leer: es una carpeta"): its values then do not apply (the mail's authorities and time-outs, the
// task's lock file), each key taking its default. Only a plain file is read (its links followed);
// a named pipe, a socket or a device in its place is refused unopened, the null device reads as an
// empty file. Empty when it can be read or when there is none.
QString SettingsFileProblem();
QString SettingEnvironmentName(const QString& key);

// Tests pin values without touching the environment or the user's file.
void SetSettingOverride(const QString& key, const QString& value);
void ClearSettingOverrides();

}  // namespace platform
