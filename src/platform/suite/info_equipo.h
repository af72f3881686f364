#pragma once
// The suite's workstation component: the machine name, the workstation identity, the temporary
// folder and opening a document, a program or an address with the desktop's handler.
//
// The identity is the operating-system user's login name: it follows the machine name in the
// workstation key gPuesto and names the per-user font and style sections of the INI file, so it
// must stay the same for a user across runs.

#include <QString>

#include "platform/runtime/shared_instance.h"

namespace platform {

class InfoEquipo {
public:
    QString NombreMaquina() const;    // the host name as the system gives it
    QString Identidad() const;        // the login name (USER, else LOGNAME, else the account)
    QString CarpetaTemporal() const;  // Qt's temporary folder, no trailing separator
    // Opens a document, folder or URL with the desktop's default handler (no shell involved), or
    // starts an executable file. windowStyle follows VB (1 normal, 6 minimized without focus) and
    // is only a hint here. Returns true when the handler was started.
    bool AbrirArchivo(long owner, const QString& verb, const QString& file, const QString& parameters,
                      const QString& folder, int windowStyle) const;
};

extern OnFirstUse<InfoEquipo> gInfoEquipo;

}  // namespace platform
