#pragma once
// The progress banner: a small window, titled by its caller, with up to three lines of text
// under an animation, shown while long work runs inside one event handler. The caller yields to
// the event loop through CartelMostrar, which is when the animation and a Cancel click are served.

#include <memory>
#include <optional>

#include <QString>
#include <QVariant>

#include "platform/runtime/shared_instance.h"

namespace forms {

class Lbf_CtrlDisplay;

class Dll_Display {
public:
    Dll_Display();
    ~Dll_Display();
    Dll_Display(const Dll_Display&) = delete;
    Dll_Display& operator=(const Dll_Display&) = delete;

    // Opens the banner; the Cancel button shows only when PermiteCancelar is not 0.
    void CartelInicio(const QString& Titulo, int PermiteCancelar);
    // Sets the lines passed (a Null value shows empty), repaints, tells whether Cancel was
    // pressed since the banner opened, and yields to the event loop once.
    void CartelMostrar(bool& Cancelado, const std::optional<QVariant>& L1 = std::nullopt,
                       const std::optional<QVariant>& l2 = std::nullopt,
                       const std::optional<QVariant>& l3 = std::nullopt);
    // Stops the animation and destroys the window; the next use makes a fresh one.
    void CartelCerrar();
    // Above all other windows (true) or among ordinary windows (false).
    void setSiempre_Visible(bool vNewValue);

    // The window, created (not shown) on first access; tests look at it.
    Lbf_CtrlDisplay& Formulario();
    bool tieneFormulario() const { return form_ != nullptr; }

private:
    static QString Nz(const QVariant& value);

    std::unique_ptr<Lbf_CtrlDisplay> form_;
};

extern platform::OnFirstUse<Dll_Display> gCartel;

// Lets the application core reach the form services' shared objects: the start-up shows gCartel,
// the log-in dialog takes the skin, the end of the session releases gCartel and gTexto. The program's main
// calls it once at start.
void EnlazarFormulariosConNucleo();

}  // namespace forms
