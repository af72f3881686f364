/*
 * Builds the "Procesando Datos" window: three centred bold text lines, an animated spinner picture
 * and a cancel button. The spinner frames are drawn once at construction into ImageList1, one per
 * dot position, each with a different dot lit. Each Timer1 timeout advances contador_ and shows
 * the next frame, wrapping after the last. Form_Load runs from the constructor, so the window is
 * already centred and shows frame 1 before the caller touches it.
 */
#include "forms/lbf_ctrl_display.h"

#include <cmath>

#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "platform/runtime/vb_runtime.h"
#include "platform/widgets/center_on_screen.h"

namespace forms {

// An ordinary top-level window: a dialog or box opened while it shows (the log-in at start-up)
// comes above it and takes the focus. Only Dll_Display::setSiempre_Visible keeps it above.
Lbf_CtrlDisplay::Lbf_CtrlDisplay(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Lbf_CtrlDisplay"));
    setWindowTitle(QStringLiteral("Procesando Datos"));
    setFixedSize(vb::TwipsToPixels(7845), vb::TwipsToPixels(2790));

    QFont fuente(QStringLiteral("MS Sans Serif"));
    fuente.setPointSize(12);
    fuente.setBold(true);
    // Tops in twips, 360 apart, so each 290-twip line has a small gap below it.
    const int tops[3] = {120, 480, 840};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("LblCtrol_%1").arg(i));
        label->setProperty("vbIndex", i);
        label->setFont(fuente);
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(vb::TwipsToPixels(0, tops[i], 7815, 290));
        LblCtrol[std::size_t(i)] = label;
    }
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(vb::TwipsToPixels(3480, 1320, 1095, 975));
    Image1->setAlignment(Qt::AlignCenter);

    CmdDisplayCancelar = new QPushButton(this);
    CmdDisplayCancelar->setObjectName(QStringLiteral("CmdDisplayCancelar"));
    CmdDisplayCancelar->setGeometry(vb::TwipsToPixels(3120, 2400, 1695, 375));
    connect(CmdDisplayCancelar, &QPushButton::clicked, this, &Lbf_CtrlDisplay::CmdDisplayCancelar_Click);
    connect(&Timer1, &QTimer::timeout, this, &Lbf_CtrlDisplay::Timer1_Timer);
    // Frame n is stored at slot n-1, so slots 0..kCuadros-1 hold frames 1..kCuadros.
    for (int n = 1; n <= kCuadros; ++n) ImageList1[std::size_t(n - 1)] = Cuadro(n);

    Form_Load();
}

void Lbf_CtrlDisplay::Form_Load()
{
    platform::CenterOnScreen(*this);
    CmdDisplayCancelar->setText(QStringLiteral("&Cancelar"));
    mostrarCuadro(1);
    // An opacity of 200/255, about 0.78, leaves the window partly see-through.
    setWindowOpacity(200.0 / 255.0);
}

void Lbf_CtrlDisplay::CmdDisplayCancelar_Click()
{
    // The caption is the button's only effect.
    CmdDisplayCancelar->setText(QStringLiteral("Abortado"));
}

void Lbf_CtrlDisplay::Timer1_Timer()
{
    avanzarCuadro();
}

void Lbf_CtrlDisplay::avanzarCuadro()
{
    ++contador_;
    mostrarCuadro(contador_);
    // After frame kCuadros the counter returns to 0, so the next tick shows frame 1.
    if (contador_ == kCuadros) contador_ = 0;
}

void Lbf_CtrlDisplay::mostrarCuadro(int n)
{
    cuadroMostrado_ = n;
    // The modulo maps n = 1..kCuadros to slots 0..kCuadros-1 and n = 0 to the last slot.
    Image1->setPixmap(ImageList1[std::size_t((n - 1 + kCuadros) % kCuadros)]);
}

QPixmap Lbf_CtrlDisplay::Cuadro(int n)
{
    const QSize size(vb::TwipsToPixels(1095), vb::TwipsToPixels(975));
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    // An 8-pixel margin keeps the lit dot, radius 6, inside the picture.
    const double radio = std::min(size.width(), size.height()) / 2.0 - 8.0;
    for (int i = 1; i <= kCuadros; ++i) {
        // Dot 1 at twelve o'clock, clockwise; the lit dot and its two predecessors fade.
        const double angulo = (i - 1) * 2.0 * M_PI / kCuadros;
        // The y coordinate subtracts the cosine because screen y grows downward; angle 0 falls at
        // the top.
        const QPointF punto(centre.x() + radio * std::sin(angulo), centre.y() - radio * std::cos(angulo));
        // The distance counts steps behind the lit dot: dot n gives 0, dot n-1 gives 1, and dot
        // n+1 gives kCuadros-1, drawn faintest.
        const int distancia = (n - i + kCuadros) % kCuadros;
        QColor color(0, 84, 166);
        color.setAlpha(distancia == 0 ? 255 : distancia == 1 ? 170 : distancia == 2 ? 110 : 45);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        const double r = distancia == 0 ? 6.0 : 4.5;
        painter.drawEllipse(punto, r, r);
    }
    return pixmap;
}

}  // namespace forms
