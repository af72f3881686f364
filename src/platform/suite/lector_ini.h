#pragma once
// The suite's INI reader. Reads keep the semantics of Windows' private-profile reads: file,
// section and key are found without regard to case; the default comes back when the file, the
// section or the key is missing or the value is empty; blanks around the value are dropped and
// one pair of enclosing quotes is removed; values are cut at 1023 characters; the file is
// Windows-1252 text. A bare file name is looked for in the program folder.

#include <QString>
#include <QStringList>

#include "platform/runtime/shared_instance.h"

namespace platform {

// GetPrivateProfileString on a path (absolute, or bare in the program folder).
QString LeerPerfilPrivado(const QString& section, const QString& key, const QString& defaultValue,
                          const QString& file);
// The section names of the file, in file order ("" list when the file is missing).
QStringList SeccionesPerfil(const QString& file);

class LectorIni {
public:
    QString Leer(const QString& archivo, const QString& seccion, const QString& clave,
                 const QString& defecto = QString()) const;
};

extern OnFirstUse<LectorIni> gLectorIni;

}  // namespace platform
