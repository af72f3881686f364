/*
 * Builds the reconnect dialog: a message label, a 0 to 100 progress bar, "Reintentar" and "Cerrar
 * Sistema". It wraps the dialog in VentanaReconexion, the ReconnectWindow that the cycles get from
 * the factory InstalarVentanaReconexion installs. The buttons only set the public Cancelar and
 * Reintentar flags; the cycle reads them through the wrapper, and Mostrar clears them each time it
 * shows a message. The dialog centres itself once, on its first show requested by the program.
 */
#include "db/widgets/frm_reconectar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "db/reconnect_window.h"
#include "platform/widgets/center_on_screen.h"

namespace db {

namespace {
const QString kCaption = QStringLiteral("Intentando reconectar con el servidor\u2026");
}

frmReconectar::frmReconectar(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmReconectar"));
    setWindowTitle(kCaption);
    // Shown with show() and not exec(), so the caller goes on with its attempts while the window
    // is up.
    setModal(false);

    lblMensaje = new QLabel(kCaption, this);
    lblMensaje->setObjectName(QStringLiteral("lblMensaje"));
    lblMensaje->setWordWrap(true);
    lblMensaje->setMinimumWidth(320);

    prgIntentos = new QProgressBar(this);
    prgIntentos->setObjectName(QStringLiteral("prgIntentos"));
    prgIntentos->setRange(0, 100);
    prgIntentos->setValue(0);

    CmdReintentar = new QPushButton(QStringLiteral("Reintentar"), this);
    CmdReintentar->setObjectName(QStringLiteral("CmdReintentar"));
    // Neither button turns into the default button when focused, so Enter in the dialog presses
    // neither of them.
    CmdReintentar->setAutoDefault(false);
    cmdCancelar = new QPushButton(QStringLiteral("Cerrar Sistema"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdReintentar);
    buttons->addWidget(cmdCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblMensaje);
    layout->addWidget(prgIntentos);
    layout->addLayout(buttons);

    // The running cycle tests these flags between attempts.
    connect(CmdReintentar, &QPushButton::clicked, this, [this] { Reintentar = true; });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { Cancelar = true; });
}

void frmReconectar::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Placed once, when it first appears; the user may move it while the cycles run.
    if (!centrado_ && !event->spontaneous()) {
        centrado_ = true;
        platform::CenterOnScreen(*this);
    }
}

namespace {

// The cycles' view of the window: one window per call of the cycles, painted at each step.
class VentanaReconexion : public ReconnectWindow {
public:
    void Mostrar(const QString& mensaje) override
    {
        // Requests from an earlier cycle are dropped, so a stale press cannot end or restart the
        // new cycle.
        dialogo_.Cancelar = false;
        dialogo_.Reintentar = false;
        dialogo_.lblMensaje->setText(mensaje);
        dialogo_.prgIntentos->setValue(0);
        // Painting before and after show() puts the new text and the empty bar on screen at once
        // instead of waiting for the event loop.
        dialogo_.repaint();
        dialogo_.show();
        dialogo_.repaint();
    }
    void Progreso(int porcentaje, bool permiteReintentar) override
    {
        dialogo_.prgIntentos->setValue(porcentaje);
        dialogo_.CmdReintentar->setEnabled(permiteReintentar);
    }
    bool Cancelar() const override { return dialogo_.Cancelar; }
    bool Reintentar() const override { return dialogo_.Reintentar; }
    void Cerrar() override { dialogo_.close(); }

private:
    // Held by value: each wrapper the factory makes builds its own dialog and destroys it with
    // itself.
    frmReconectar dialogo_;
};

}  // namespace

void InstalarVentanaReconexion()
{
    // Every call of the factory builds a new wrapper, and so a new dialog; the previous factory is
    // replaced.
    SetReconnectWindowFactory([] { return std::make_unique<VentanaReconexion>(); });
}

}  // namespace db
