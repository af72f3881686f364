/*
 * Draws a percentage bar in a white box. DibujarProgreso turns a VB colour value into a QColor,
 * builds the text with TextoProgreso, stores both through setProgreso and repaints at once.
 * paintEvent fills the box from the left edge and draws the text twice, each time clipped to one
 * side of the bar's edge. Cls empties the box and only schedules a repaint.
 */
#include "balances/widgets/cuadro_progreso.h"

#include <cmath>

#include <QPainter>

namespace balances {

CuadroProgreso::CuadroProgreso(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picProgress"));
    setMinimumHeight(18);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void CuadroProgreso::Cls()
{
    porcentaje_ = 0;
    texto_.clear();
    dibujado_ = false;
    update();
}

void CuadroProgreso::setProgreso(double porcentaje, const QColor& color, const QString& texto)
{
    // Clamped to 0..100, so the bar never passes the right edge. setProgreso does not repaint;
    // DibujarProgreso repaints after calling it.
    porcentaje_ = std::clamp(porcentaje, 0.0, 100.0);
    color_ = color;
    texto_ = texto;
    dibujado_ = true;
}

void CuadroProgreso::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (!dibujado_) return;
    // The bar's width is rounded from the percentage: 200 pixels at 37.5 % gives 75 pixels.
    const int ancho = int(std::lround(width() * porcentaje_ / 100.0));
    const QRect barra(0, 0, ancho, height());
    p.fillRect(barra, color_);
    // The text inverted over the bar, as the not-xor pen draws it: the bar's inverse colour
    // inside the bar, black outside.
    p.setPen(Qt::black);
    p.setClipRect(QRect(ancho, 0, width() - ancho, height()));
    p.drawText(rect(), Qt::AlignCenter, texto_);
    p.setClipRect(barra);
    // Inside the bar the text takes the complement of the bar colour: on red (255,0,0) it is cyan
    // (0,255,255).
    p.setPen(QColor(255 - color_.red(), 255 - color_.green(), 255 - color_.blue()));
    p.drawText(rect(), Qt::AlignCenter, texto_);
}

QString TextoProgreso(double porcentaje, const QString& caption)
{
    // 49.6 rounds to 50 and gives "Cargando 50%". 0.4 rounds to 0 and gives "Cargando %".
    const long entero = std::lround(porcentaje);
    return caption + QLatin1Char(' ') + (entero == 0 ? QString() : QString::number(entero)) +
           QLatin1Char('%');
}

void DibujarProgreso(CuadroProgreso* picture, double porcentaje, qint32 color, const QString& caption)
{
    if (!picture) return;
    // The low byte is red, the next green and the third blue, so 0x0000FF is pure red.
    const QColor c(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    picture->setProgreso(porcentaje, c, TextoProgreso(porcentaje, caption));
    picture->repaint();
}

}  // namespace balances
