#pragma once
// The application session on the database side: the user check against TA_USUARIOS, the
// session's row in the access log Control_Acceso, its exit time, and the end of the session.

#include <QString>

namespace core {

extern bool gEsAdministrador;    // the checked user's Administrador flag (also gDB->gEsAdmin)
extern qint32 gIdControlAcceso;  // the id of this session's access-log row; 0 until written

// True when the user may work: a row of TA_USUARIOS for the trimmed name under the system
// 'qv215tz' or 'ZELT' whose stored password equals `password` exactly. Only then do
// gUsuarioLogeado, gEsAdministrador and gDB->gEsAdmin take the row's values (a Null flag is
// False). The unattended run's user (the database's name) is accepted without a password only
// when `tareaVerificada` says the start is the verified unattended one. `errorLectura` is set
// when the user row could not be read (the start-up then ends the program).
bool ValidarUsuario(const QString& usuario, const QString& password, bool tareaVerificada = false,
                    bool* errorLectura = nullptr);

// Writes the session's access-log row (machine, user, process name, task name, entry time) and
// keeps its id in gIdControlAcceso. An empty process name means the executable's name. Errors
// are passed over.
void NombreTarea(const QString& proceso = QString());

// Writes the exit time into the session's row, once.
void RegistrarEgreso();

// Ends the session: the exit time, then the shared objects released in the suite's order.
void FinalizarAplicacion();

// Equal texts, compared in a time that does not depend on where they differ (passwords,
// secrets).
bool MismaClave(const QString& a, const QString& b);

// Tests: the values above back to their state at program start.
void ResetSesionUsuarioForTests();

}  // namespace core
