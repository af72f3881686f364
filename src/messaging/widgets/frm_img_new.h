#pragma once
// FrmImgNew ("Ver imagen"): shows one picture file scaled down to fit the window without
// distortion and centred, fitted again whenever the window changes size.

#include <QDialog>
#include <QImage>
#include <QSizeF>
#include <QString>

namespace messaging {

class FrmImgNew : public QDialog {
    Q_OBJECT
public:
    explicit FrmImgNew(QWidget* parent = nullptr);

    // The picture file, absolute or relative to the program folder; set before showing.
    QString pImagen;

    // The drawn size of a W x H picture within MaxW x MaxH (twips): the largest with the
    // picture's proportions; a picture that fits is never enlarged.
    static QSizeF AjustarProporcion(float W, float H, float MaxW, float MaxH);
    // Takes D off side A; the other side B follows in proportion.
    static void ReducirLado(float& A, float& B, float D);

    // Where the picture is drawn in a destination of the given size (pixels).
    static QRectF RectanguloDibujo(QSize imagen, QSize destino);

    // The loaded picture (null when none).
    const QImage& Image1() const { return imagen_; }
    // The rectangle of the last paint, in pixels of the window.
    QRectF dibujado() const { return dibujado_; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Form_Load();
    void Form_Activate();
    void Escalar_Imagen();

    QImage imagen_;
    QRectF dibujado_;
    bool cargado_ = false;
};

}  // namespace messaging
