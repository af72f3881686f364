#pragma once
// The unattended run's proof of identity. The task registration makes a random secret, keeps it
// in a file that only its owner can read and stores the secret's SHA-256 hash in the
// configuration ("TAREA_SECRETO_HASH"). An unattended start whose file still holds a secret with
// that hash may use the suite's database-name user without a password; no other start may.

#include <QString>

namespace core {

// The secret file: setting "Tarea/ArchivoSecreto", by default
// ~/.config/saldos_clientes/tarea.secret (under XDG_CONFIG_HOME when set).
QString ArchivoSecretoTarea();

// Makes a new secret (32 random bytes, written as hexadecimal), writes the file with mode 0600
// and stores its hash with GrabaCfg. False (and nothing stored) when the file cannot be written.
bool CrearSecretoTarea();

// The secret of a registration in progress: made and written, private, beside the secret file,
// and in force only once Confirmar has put it in the file's place and stored its hash. Dropped
// unconfirmed (the registration failed) it is removed, and the secret in force, if any, stays as
// it was.
class SecretoTareaPendiente {
public:
    SecretoTareaPendiente();
    ~SecretoTareaPendiente();
    SecretoTareaPendiente(const SecretoTareaPendiente&) = delete;
    SecretoTareaPendiente& operator=(const SecretoTareaPendiente&) = delete;

    // False when the new secret could not be written.
    bool ok() const { return !temporal_.isEmpty(); }
    // Puts the new secret in force; false (and the old one left in force) when it cannot.
    bool Confirmar();

private:
    QString temporal_;
    QString secreto_;
};

// True when gParametroAdicional is "1", the secret file belongs to this user, is readable by the
// owner only, and holds a secret whose hash equals the stored "TAREA_SECRETO_HASH".
bool VerificarSecretoTarea();

// The hexadecimal SHA-256 of a secret, as stored in the configuration.
QString HashSecretoTarea(const QString& secreto);

}  // namespace core
