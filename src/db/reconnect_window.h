#pragma once
// The window the reconnect cycles run under (frmReconectar), reached without linking widgets:
// the current message, the progress of the cycle, "Reintentar" (a new cycle at once, offered on a
// cycle's last attempt) and "Cerrar Sistema" (give up). The program installs the real window once
// from main; the default shows nothing and is never pressed.

#include <functional>
#include <memory>

#include <QString>

namespace db {

class ReconnectWindow {
public:
    virtual ~ReconnectWindow() = default;
    // Shows the window with the message and an empty progress bar; clears both requests.
    virtual void Mostrar(const QString& mensaje) { Q_UNUSED(mensaje); }
    // The cycle's progress (0 to 100) and whether "Reintentar" may be pressed.
    virtual void Progreso(int porcentaje, bool permiteReintentar)
    {
        Q_UNUSED(porcentaje);
        Q_UNUSED(permiteReintentar);
    }
    virtual bool Cancelar() const { return false; }    // "Cerrar Sistema" was pressed
    virtual bool Reintentar() const { return false; }  // "Reintentar" was pressed
    virtual void Cerrar() {}
};

using ReconnectWindowFactory = std::function<std::unique_ptr<ReconnectWindow>()>;
// Installs how each cycle makes its window; an empty factory restores the default.
void SetReconnectWindowFactory(ReconnectWindowFactory factory);
std::unique_ptr<ReconnectWindow> MakeReconnectWindow();

}  // namespace db
