#pragma once
// FrmImgNew ("Ver imagen"): shows one picture file scaled down to fit the window without
// distortion and centred, fitted again whenever the window changes size.

#include <QDialog>
#include <QImage>
#include <QSizeF>
#include <QString>

class QLabel;

namespace messaging {

class FrmImgNew : public QDialog {
    Q_OBJECT
public:
    explicit FrmImgNew(QWidget* parent = nullptr);

    // The picture file, absolute or relative to the program folder; set before showing.
    QString pImagen;

    // Paints the picture Img1 on the picture box Destino, shrunk to fit without distortion (never
    // enlarged) and centred; what Destino showed before is cleared. A null picture leaves Destino
    // as it is. The message form paints its logo with it too.
    static void Escalar_Imagen(const QImage& Img1, QLabel* Destino);

    // The drawn size of a W x H picture within MaxW x MaxH (twips): the largest with the
    // picture's proportions; a picture that fits is never enlarged.
    static QSizeF AjustarProporcion(float W, float H, float MaxW, float MaxH);
    // Takes D off side A; the other side B follows in proportion.
    static void ReducirLado(float& A, float& B, float D);

    // Where the picture is drawn in a destination of the given size (pixels).
    static QRectF RectanguloDibujo(QSize imagen, QSize destino);

    // The loaded picture (null when none).
    const QImage& Image1() const { return imagen_; }
    // The picture box that fills the window; the picture is painted on it and stays there until
    // the next fit.
    QLabel* Picture1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Load();
    void Form_Activate();
    void Form_Resize();

    QImage imagen_;
    bool cargado_ = false;
};

}  // namespace messaging
