/*
 * Builds a non-modal reconnection dialog with a caption, a progress bar running from 0 to 100 and
 * two buttons. The buttons only raise the Reintentar and Cancelar flags, which the running cycle
 * polls. The dialog centres itself on its screen the first time it is shown.
 */
#include "db/frm_reconectar.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
const QString kCaption = QStringLiteral("Intentando reconectar con el servidor\u2026");
}

frmReconectar::frmReconectar(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmReconectar"));
    setWindowTitle(kCaption);
    // Non-modal, so the code that opened it keeps running while it is on screen.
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
    // With neither button auto-default, pressing Enter presses neither of them.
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
    // Both flags are only set here, never cleared.
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { Cancelar = true; });
}

void frmReconectar::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Placed once, when it first appears; the user may move it while the cycles run.
    if (!centrado_ && !event->spontaneous()) {
        centrado_ = true;
        CentrarEnPantalla();
    }
}

void frmReconectar::CentrarEnPantalla()
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // With a 1920-pixel screen starting at left 0 and a 400-pixel dialog, x = (1920 − 400) / 2 =
    // 760.
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
}
