#pragma once
// The picture box in which the long runs of the main form draw their percentage bar
// (DibujarProgreso): a filled box from the left edge to the percentage, and the percentage text
// centred, shown inverted where the box covers it.

#include <QColor>
#include <QString>
#include <QWidget>

namespace balances {

class CuadroProgreso : public QWidget {
    Q_OBJECT
public:
    explicit CuadroProgreso(QWidget* parent = nullptr);

    // Clears the box: no bar, no text.
    void Cls();
    double porcentaje() const { return porcentaje_; }
    QString texto() const { return texto_; }
    bool dibujado() const { return dibujado_; }

    // Used by DibujarProgreso.
    void setProgreso(double porcentaje, const QColor& color, const QString& texto);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double porcentaje_ = 0;
    QColor color_;
    QString texto_;
    bool dibujado_ = false;
};

// The text drawn for a percentage: the caption, a blank, the percentage as VB's "###" writes it
// (no digits for 0) and "%".
QString TextoProgreso(double porcentaje, const QString& caption);

// Draws the bar in the box and repaints it at once; `color` is a VB colour value (&HBBGGRR).
void DibujarProgreso(CuadroProgreso* picture, double porcentaje, qint32 color, const QString& caption);

}  // namespace balances
