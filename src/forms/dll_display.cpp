#include "forms/dll_display.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include "core/enlace_formularios.h"
#include "forms/aplicar_skin.h"
#include "forms/dll_texto.h"
#include "forms/lbf_ctrl_display.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"

namespace forms {

platform::OnFirstUse<Dll_Display> gCartel;

namespace {

// How long the banner waits for the window system to put it on the screen.
constexpr int kEsperaExposicionMs = 100;

// Shows the banner and paints it before the caller's work begins. A window system that maps
// windows through a window manager (X11) exposes a new window some milliseconds after it is
// shown, and a window is painted only once exposed; the caller works without yielding until its
// next line, often until it closes the banner, so a banner left to its exposure shows as an empty
// frame over the window behind it. The wait is bounded: a banner that is never exposed (a hidden
// desktop) costs no more than that, and paints at its next yield if it appears later.
void MostrarPintado(QWidget& form)
{
    form.show();
    QWindow* ventana = form.windowHandle();
    if (ventana && !ventana->isExposed()) {
        QTimer limite;
        limite.setSingleShot(true);
        limite.start(kEsperaExposicionMs);
        while (!ventana->isExposed() && limite.isActive())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    form.repaint();
}

}  // namespace

Dll_Display::Dll_Display() = default;
Dll_Display::~Dll_Display() = default;

Lbf_CtrlDisplay& Dll_Display::Formulario()
{
    if (!form_) form_ = std::make_unique<Lbf_CtrlDisplay>();
    return *form_;
}

void Dll_Display::CartelInicio(const QString& Titulo, int PermiteCancelar)
{
    Lbf_CtrlDisplay& form = Formulario();
    form.Timer1.setInterval(100);
    form.Timer1.start();
    form.setWindowTitle(Titulo);
    form.CmdDisplayCancelar->setVisible(PermiteCancelar != 0);
    MostrarPintado(form);
}

void Dll_Display::CartelMostrar(bool& Cancelado, const std::optional<QVariant>& L1,
                                const std::optional<QVariant>& l2, const std::optional<QVariant>& l3)
{
    Lbf_CtrlDisplay& form = Formulario();
    const std::optional<QVariant>* lineas[3] = {&L1, &l2, &l3};
    for (std::size_t i = 0; i < 3; ++i) {
        if (lineas[i]->has_value()) form.LblCtrol[i]->setText(Nz(**lineas[i]));
    }
    form.repaint();
    Cancelado = form.CmdDisplayCancelar->text() == QLatin1String("Abortado");
    vb::DoEvents();
}

void Dll_Display::CartelCerrar()
{
    Lbf_CtrlDisplay& form = Formulario();
    form.Timer1.setInterval(0);
    form.Timer1.stop();
    form.hide();
    form_.reset();
}

void Dll_Display::setSiempre_Visible(bool vNewValue)
{
    Lbf_CtrlDisplay& form = Formulario();
    const bool visible = form.isVisible();
    form.setWindowFlag(Qt::WindowStaysOnTopHint, vNewValue);
    // Changing the flags hides a top-level window; put it back as it was.
    if (visible) form.show();
}

QString Dll_Display::Nz(const QVariant& value)
{
    return platform::TextoCampo(value);
}

namespace {

// The core's view of the form services.
class EnlaceDeFormularios : public core::EnlaceFormularios {
public:
    void cartelInicio(const QString& titulo, int permiteCancelar) override
    {
        gCartel->CartelInicio(titulo, permiteCancelar);
    }
    bool cartelMostrar(const QVariant& l1, const QVariant& l2, const QVariant& l3) override
    {
        auto pasada = [](const QVariant& v) {
            return v.isValid() ? std::optional<QVariant>(v) : std::nullopt;
        };
        bool cancelado = false;
        gCartel->CartelMostrar(cancelado, pasada(l1), pasada(l2), pasada(l3));
        return cancelado;
    }
    void cartelCerrar() override { gCartel->CartelCerrar(); }
    void aplicarSkin(QWidget* form, bool flat) override { AplicarSkin(form, flat); }
    void liberarCartel() override { gCartel.Release(); }
    void liberarTexto() override { gTexto.Release(); }
};

}  // namespace

void EnlazarFormulariosConNucleo()
{
    core::SetEnlaceFormularios(std::make_shared<EnlaceDeFormularios>());
}

}  // namespace forms
