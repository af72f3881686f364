// The timed notice window.

#include "forms/frm_msg_box.h"

#include <QEventLoop>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/runtime/vb_runtime.h"
#include "platform/widgets/center_on_screen.h"

namespace forms {

platform::OnFirstUse<FrmMsgBox> gFrmMsgBox;

FrmMsgBox::FrmMsgBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmMsgBox"));
    setWindowTitle(QStringLiteral("Aviso al operador"));
    // The window's size is given in twips, the unit of the form layout, and converted to pixels so
    // the box keeps its proportions on any screen.
    setFixedSize(vb::TwipsToPixels(6720), vb::TwipsToPixels(2010));

    // Five standard pictures, one for each element of the Image1 array; position i here becomes
    // the picture of Image1(i).
    const std::array<QStyle::StandardPixmap, 5> dibujos{
        QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxQuestion,
        QStyle::SP_MessageBoxWarning, QStyle::SP_FileDialogInfoView};
    auto* pila = new QWidget(this);
    auto* pilaLayout = new QGridLayout(pila);
    pilaLayout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 5; ++i) {
        auto* img = new QLabel(pila);
        img->setObjectName(QStringLiteral("Image1"));
        img->setProperty("vbIndex", i);
        img->setPixmap(style()->standardIcon(dibujos[std::size_t(i)]).pixmap(32, 32));
        img->setFixedSize(36, 36);
        // The labels overlap in one grid cell, so while several are shown the later-created ones
        // paint over the earlier ones.
        pilaLayout->addWidget(img, 0, 0, Qt::AlignTop | Qt::AlignLeft);  // all on one spot
        imagenes_[std::size_t(i)] = img;
    }
    lblMensaje_ = new QLabel(QStringLiteral("Atencion!"), this);
    lblMensaje_->setObjectName(QStringLiteral("lblMensaje"));
    lblMensaje_->setWordWrap(true);
    lblMensaje_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    line1_ = new QFrame(this);
    line1_->setObjectName(QStringLiteral("Line1"));
    line1_->setFrameShape(QFrame::HLine);
    line1_->setFrameShadow(QFrame::Sunken);
    cmdAceptar_ = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmdAceptar_->setObjectName(QStringLiteral("CmdAceptar"));
    cmdAceptar_->setAutoDefault(true);

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(pila, 0, Qt::AlignTop);
    arriba->addWidget(lblMensaje_, 1);
    auto* abajo = new QHBoxLayout;
    abajo->addStretch(1);
    abajo->addWidget(cmdAceptar_);
    abajo->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(arriba, 1);
    layout->addWidget(line1_);
    layout->addLayout(abajo);

    espera_ = new QTimer(this);
    espera_->setObjectName(QStringLiteral("Espera"));
    espera_->setSingleShot(true);
    // Single-shot, so each start of the timer hides the box at most once.
    connect(espera_, &QTimer::timeout, this, [this] { hide(); });
    connect(cmdAceptar_, &QPushButton::clicked, this, [this] { CmdAceptar_Click(); });
}

void FrmMsgBox::Form_Load()
{
    // The guard makes the load run once per instance, so the title and message come from Titulo
    // and Mensaje as they stand at the first access; later changes show only through
    // ActualizarLeyenda.
    if (cargado_) return;
    cargado_ = true;
    platform::CenterOnScreen(*this);
    setWindowTitle(Titulo);
    lblMensaje_->setText(Mensaje);
}

QLabel* FrmMsgBox::Image1(int index)
{
    Form_Load();
    // An index outside 0..4 gives nullptr rather than reading past the array.
    return index >= 0 && index < 5 ? imagenes_[std::size_t(index)] : nullptr;
}

QLabel* FrmMsgBox::lblMensaje()
{
    Form_Load();
    return lblMensaje_;
}

QFrame* FrmMsgBox::Line1()
{
    Form_Load();
    return line1_;
}

QPushButton* FrmMsgBox::CmdAceptar()
{
    Form_Load();
    return cmdAceptar_;
}

void FrmMsgBox::ActualizarLeyenda()
{
    setWindowTitle(Titulo);
    lblMensaje_->setText(Mensaje);
    // Painting at once lets the new text show even when the caller does not return to the event
    // loop before its next step.
    lblMensaje_->repaint();
}

void FrmMsgBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // activado_ lets only the first showing of this instance run Form_Activate; later shows do not
    // start the timer from here.
    if (!activado_) {
        activado_ = true;
        Form_Activate();
    }
}

void FrmMsgBox::Form_Activate()
{
    // With Espera 0 or negative no timer starts; for Espera = 5 the box hides after 5000 ms.
    if (Espera <= 0) return;
    // A monotonic timer: a wait of any length ends, also across midnight.
    espera_->start(int(Espera) * 1000);
}

void FrmMsgBox::CmdAceptar_Click()
{
    // The button resets the title and clears the label but leaves Titulo and Mensaje as they were.
    setWindowTitle(QStringLiteral("ATENCION"));
    lblMensaje_->clear();
    hide();
}

void FrmMsgBox::MostrarModal()
{
    Form_Load();
    setWindowModality(Qt::ApplicationModal);
    // The caller resumes as soon as the box goes, whichever way: its time, its button, Esc or the
    // window's close. Waiting on for the time after the button would leave the caller's handler
    // open under the user's next clicks, and its window would act (or hide) seconds later.
    QEventLoop loop;
    connect(espera_, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Esc and the window's close both end the dialog, which emits finished.
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    connect(cmdAceptar_, &QPushButton::clicked, &loop, &QEventLoop::quit);
    show();
    // The loop runs only while the box shows, so a box that did not appear returns at once instead
    // of waiting.
    if (isVisible()) loop.exec(QEventLoop::DialogExec);
    // Stopping the timer keeps a pending timeout from hiding this instance when it shows again.
    espera_->stop();
    hide();
}

}  // namespace forms
