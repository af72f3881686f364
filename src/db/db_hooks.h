#pragma once
// What the database object needs from the program around it, reached without linking it: the
// configuration values it consults, the session's user, the log-in dialog (frmAcceso) and the
// small prompts of the local-file open. Each is an interface with a do-nothing default, installed
// once from main; tests install doubles.

#include <memory>
#include <utility>

#include <QString>

namespace platform {
class DialogoArchivos;
}

namespace db {

// What the log-in dialog (frmAcceso) takes and gives back when the connection asks for its values.
struct DatosAcceso {
    QString TxtDbName;
    QString TxtServidor;
    QString TxtUserId;
    QString TxtUserPassword;
    int CboPlataformaDB = 0;  // 0 "SQL Server", 1 "ORACLE"
    bool Aceptar = false;     // the user confirmed
};

// The application core's values. The defaults are the answers of a program without a core.
class DbHooks {
public:
    virtual ~DbHooks() = default;
    // gConfidencialidad: the configuration key "SS_CONFIDENCIALIDAD" holds "SI".
    virtual bool confidencialidad() { return false; }
    // gUtilizarFechaDia.
    virtual bool utilizarFechaDia() { return false; }
    // Cfg(clave, grupo): a configuration value as text.
    virtual QString cfg(const QString& clave, const QString& grupo);
    // gUsuarioLogeado and gPasswordUsuario, the application user of the session.
    virtual QString usuarioLogeado() { return QString(); }
    virtual QString passwordUsuario() { return QString(); }
    // The database login and password for a database chosen in frmAcceso: by default both the
    // database name, the suite's convention.
    virtual std::pair<QString, QString> credencialesBase(const QString& dbName) { return {dbName, dbName}; }
    // An input box (prompt, title) returning the typed text ("" when cancelled).
    virtual QString inputBox(const QString& prompt, const QString& title);
    // Makes the open-file dialog CmdDlg: by default the print component's plain DialogoArchivos.
    virtual std::unique_ptr<platform::DialogoArchivos> dialogoArchivos();
};

// Installs the hooks; nullptr restores the defaults.
void SetDbHooks(std::shared_ptr<DbHooks> hooks);
DbHooks& CurrentDbHooks();

// frmAcceso shown modally, filled with `entrada`; returns the dialog's values when it closes.
// The default is a dialog that is cancelled (Aceptar false) without showing anything.
class LoginDialog {
public:
    virtual ~LoginDialog() = default;
    virtual DatosAcceso Mostrar(const DatosAcceso& entrada);
};

// Installs the dialog; nullptr restores the default.
void SetLoginDialog(std::shared_ptr<LoginDialog> dialog);
// Shows the installed dialog and remembers whether it was cancelled.
DatosAcceso PedirDatosAcceso(const DatosAcceso& entrada);
// Whether the last dialog shown through PedirDatosAcceso was cancelled; cleared by
// OlvidarAccesoCancelado. The start-up tells a cancelled log-in from a failed connection by it.
bool AccesoCancelado();
void OlvidarAccesoCancelado();

}  // namespace db
