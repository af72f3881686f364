/*
 * Builds the two transfer progress windows, their shared instances, and the adapter through which
 * the FTP class's transfer code drives them. TransferWindows sends each call to one window chosen
 * by its notification flag. Each window reads its skin once, in its constructor, through the
 * database link that SetEnlaceBaseDatos installs, so the link should be set before either window
 * is first touched. SetBarRange and SetBarValue share a shift stored on the bar, so the range must
 * be set before values are.
 */
#include "ftp/widgets/frm_msg.h"

#include <climits>
#include <utility>

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "ftp/transfer_display.h"

namespace ftp {

namespace {

// SetBarRange stores the shift under this name and SetBarValue reads it back.
const char kScaleProperty[] = "escalaBytes";

// Empty until SetEnlaceBaseDatos installs a link, and NombreBaseDatos then gives an empty name.
std::function<QString()> gEnlaceBaseDatos;

// The open database of the program, through the link it installed; none without it.
QString NombreBaseDatos()
{
    return gEnlaceBaseDatos ? gEnlaceBaseDatos() : QString();
}

class TransferWindows : public TransferDisplay {
public:
    void SetBar(bool notification, qint64 maximum, qint64 value) override
    {
        // True selects the notification window's bar, false the FrmMsg bar; the range is set first
        // so the value is scaled by the new shift.
        QProgressBar* bar = notification ? FrmNotificacionForm().pb : FrmMsgForm().pb;
        SetBarRange(bar, maximum);
        SetBarValue(bar, value);
    }
    void SetBarValue(bool notification, qint64 value) override
    {
        ftp::SetBarValue(notification ? FrmNotificacionForm().pb : FrmMsgForm().pb, value);
    }
    void SetProgressText(const QString& text) override { FrmNotificacionForm().LblProgreso->setText(text); }
    void SetServerResponse(const QString& text) override
    {
        FrmMsgForm().Label1->setText(text);
        // Paints at once, so the response shows even when no event loop runs between blocks.
        FrmMsgForm().repaint();
    }
};

}  // namespace

FrmMsg::FrmMsg(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmMsg"));
    setWindowTitle(QStringLiteral("RIZADEdivaro - Transferencia FTP"));
    auto* layout = new QVBoxLayout(this);
    lbllinea1 = new QLabel(QStringLiteral("..."), this);
    lbllinea1->setObjectName(QStringLiteral("lbllinea1"));
    Label1 = new QLabel(QStringLiteral("..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    pb = new QProgressBar(this);
    pb->setObjectName(QStringLiteral("pb"));
    layout->addWidget(lbllinea1);
    layout->addWidget(Label1);
    layout->addWidget(pb);
    resize(420, 120);
    Form_Load();
}

void FrmMsg::Form_Load()
{
    // The workstation's skin, and its font on the two lines (the window has no box, list or
    // button for the flat look to change).
    const platform::AparienciaPuesto apariencia = platform::LeerAparienciaPuesto(NombreBaseDatos());
    platform::AplicarHojaDeSkin(this, apariencia.estilo);
    for (QLabel* linea : {lbllinea1, Label1}) platform::AplicarFuentePuesto(linea, apariencia);
}

FrmNotificacionRecepcioon::FrmNotificacionRecepcioon(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmNotificacionRecepcioon"));
    setWindowTitle(QStringLiteral("Recepcionando..."));
    auto* layout = new QVBoxLayout(this);
    LblTitulo = new QLabel(QStringLiteral("Recepcionando información de Puntos de Venta"), this);
    LblTitulo->setObjectName(QStringLiteral("LblTitulo"));
    LblInfo = new QLabel(QStringLiteral("..."), this);
    LblInfo->setObjectName(QStringLiteral("LblInfo"));
    LblProgreso = new QLabel(QStringLiteral("."), this);
    LblProgreso->setObjectName(QStringLiteral("LblProgreso"));
    pb = new QProgressBar(this);
    pb->setObjectName(QStringLiteral("pb"));
    layout->addWidget(LblTitulo);
    layout->addWidget(LblInfo);
    layout->addWidget(LblProgreso);
    layout->addWidget(pb);
    resize(420, 140);
    Form_Load();
}

void FrmNotificacionRecepcioon::Form_Load()
{
    CargarSkin(this);
}

void FrmNotificacionRecepcioon::CargarSkin(QWidget* Formulario)
{
    const qint16 estilo = platform::LeerAparienciaPuesto(NombreBaseDatos()).estilo;
    skin_ = platform::SkinParaEstilo(estilo);
    // The skin files are not shipped; a missing form keeps its plain look.
    if (Formulario) Formulario->setStyleSheet(platform::HojaDeEstilo(estilo, Formulario->objectName()));
}

FrmMsg& FrmMsgForm()
{
    // Created on the first call with no parent, so it is a hidden top-level window that lives for
    // the rest of the program.
    static FrmMsg* form = new FrmMsg;
    return *form;
}

FrmNotificacionRecepcioon& FrmNotificacionForm()
{
    static FrmNotificacionRecepcioon* form = new FrmNotificacionRecepcioon;
    return *form;
}

void SetBarRange(QProgressBar* bar, qint64 maximum)
{
    int shift = 0;
    while ((maximum >> shift) > INT_MAX) ++shift;
    bar->setProperty(kScaleProperty, shift);
    bar->setMinimum(0);
    bar->setMaximum(static_cast<int>(qMax<qint64>(0, maximum >> shift)));
}

void SetBarValue(QProgressBar* bar, qint64 value)
{
    const int shift = bar->property(kScaleProperty).toInt();
    // A bar never given a range reads shift 0; values past either end stay at that end.
    bar->setValue(static_cast<int>(qBound(qint64{bar->minimum()}, value >> shift, qint64{bar->maximum()})));
}

void InstallTransferWindows()
{
    // Replaces whatever display the transfer code held before.
    SetTransferDisplay(std::make_shared<TransferWindows>());
}

void SetEnlaceBaseDatos(std::function<QString()> nombreBase)
{
    gEnlaceBaseDatos = std::move(nombreBase);
}

}  // namespace ftp
