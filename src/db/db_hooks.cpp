/*
 * Keeps the hooks and the log-in dialog shared by the whole process and remembers whether the last
 * log-in dialog was cancelled. When nothing is installed, the first call through CurrentDbHooks or
 * PedirDatosAcceso creates the do-nothing default. The Set functions replace the shared pointer.
 * The cancelled flag is written only by PedirDatosAcceso and OlvidarAccesoCancelado.
 */
#include "db/db_hooks.h"

#include "platform/suite/impresion.h"

namespace db {

namespace {

// A function-local static, so the pointer exists before its first caller, whatever order static
// objects are initialised in. It stays empty until SetDbHooks or the first CurrentDbHooks.
std::shared_ptr<DbHooks>& InstalledHooks()
{
    static std::shared_ptr<DbHooks> hooks;
    return hooks;
}

std::shared_ptr<LoginDialog>& InstalledLoginDialog()
{
    static std::shared_ptr<LoginDialog> dialog;
    return dialog;
}

// Each PedirDatosAcceso call rewrites this flag. Only OlvidarAccesoCancelado clears it, so the
// last answer holds across later connections.
bool gAccesoCancelado = false;

}  // namespace

QString DbHooks::cfg(const QString& clave, const QString& grupo)
{
    Q_UNUSED(clave);
    Q_UNUSED(grupo);
    return QString();
}

QString DbHooks::inputBox(const QString& prompt, const QString& title)
{
    Q_UNUSED(prompt);
    Q_UNUSED(title);
    return QString();
}

std::unique_ptr<platform::DialogoArchivos> DbHooks::dialogoArchivos()
{
    return std::make_unique<platform::DialogoArchivos>();
}

void SetDbHooks(std::shared_ptr<DbHooks> hooks)
{
    InstalledHooks() = std::move(hooks);
}

DbHooks& CurrentDbHooks()
{
    // A nullptr given to SetDbHooks leaves the pointer empty, so the next call here builds a fresh
    // default.
    if (!InstalledHooks()) InstalledHooks() = std::make_shared<DbHooks>();
    return *InstalledHooks();
}

DatosAcceso LoginDialog::Mostrar(const DatosAcceso& entrada)
{
    DatosAcceso salida = entrada;
    // Aceptar false makes the default dialog count as a cancelled log-in in PedirDatosAcceso.
    salida.Aceptar = false;
    return salida;
}

void SetLoginDialog(std::shared_ptr<LoginDialog> dialog)
{
    InstalledLoginDialog() = std::move(dialog);
}

DatosAcceso PedirDatosAcceso(const DatosAcceso& entrada)
{
    if (!InstalledLoginDialog()) InstalledLoginDialog() = std::make_shared<LoginDialog>();
    // The installed dialog may be replaced while it is up (a test's double): keep it alive.
    const std::shared_ptr<LoginDialog> dialogo = InstalledLoginDialog();
    const DatosAcceso salida = dialogo->Mostrar(entrada);
    gAccesoCancelado = !salida.Aceptar;
    return salida;
}

bool AccesoCancelado()
{
    return gAccesoCancelado;
}
void OlvidarAccesoCancelado()
{
    gAccesoCancelado = false;
}

}  // namespace db
