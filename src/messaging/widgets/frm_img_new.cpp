// The picture viewer.

#include "messaging/widgets/frm_img_new.h"

#include <QImageReader>
#include <QPainter>

#include "core/error_reporter.h"
#include "messaging/rt_img_thumbs.h"
#include "platform/runtime/vb_runtime.h"

namespace messaging {

FrmImgNew::FrmImgNew(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmImgNew"));
    setWindowTitle(QStringLiteral("Ver imagen"));
    resize(vb::TwipsToPixels(7590), vb::TwipsToPixels(7215));
}

void FrmImgNew::ReducirLado(float& A, float& B, float D)
{
    Rt_ImgThumbs::ReducirLado(A, B, D);
}

QSizeF FrmImgNew::AjustarProporcion(float W, float H, float MaxW, float MaxH)
{
    float w = 0, h = 0;
    Rt_ImgThumbs::AjustarProporcion(W, H, MaxW, MaxH, w, h);
    return {w, h};
}

QRectF FrmImgNew::RectanguloDibujo(QSize imagen, QSize destino)
{
    // In twips, as the sizes of the window and of the picture are kept.
    const float W = float(vb::PixelsToTwips(imagen.width()));
    const float H = float(vb::PixelsToTwips(imagen.height()));
    const float DW = float(vb::PixelsToTwips(destino.width()));
    const float DH = float(vb::PixelsToTwips(destino.height()));
    const QSizeF s = AjustarProporcion(W, H, DW, DH);
    const double x = (DW - s.width()) / 2, y = (DH - s.height()) / 2;
    const double k = vb::kTwipsPerPixel;
    return {x / k, y / k, s.width() / k, s.height() / k};
}

void FrmImgNew::Form_Load()
{
    setWindowTitle(pImagen);
    const QString archivo = Rt_ImgThumbs::RutaAbsoluta(pImagen);
    // An empty path loads no picture, as the platform's picture load of "" gives none.
    for (bool repetir = !archivo.isEmpty(); repetir;) {
        repetir = false;
        QImageReader lector(archivo);
        lector.setAutoTransform(true);
        QImage img = lector.read();
        if (!img.isNull()) {
            imagen_ = img;
            break;
        }
        vb::VbError e;
        const bool falta = lector.error() == QImageReader::FileNotFoundError;
        e.Number = falta ? 53 : 481;
        e.Description = falta ? QStringLiteral("File not found") : QStringLiteral("Invalid picture");
        e.Source = QStringLiteral("FrmImgNew");
        if (core::MostrarError(e, -1, QStringLiteral("Load")) == 4) repetir = true;
    }
    Escalar_Imagen();
}

void FrmImgNew::Form_Activate()
{
    // Every activation grows the window by 10 twips each way (less than a pixel: one pixel here),
    // which makes the resize handler fit the picture again.
    resize(width() + 1, height() + 1);
}

void FrmImgNew::Escalar_Imagen()
{
    if (imagen_.isNull()) return;
    dibujado_ = RectanguloDibujo(imagen_.size(), size());
    update();
}

void FrmImgNew::showEvent(QShowEvent* event)
{
    if (!cargado_) {
        cargado_ = true;
        Form_Load();
    }
    QDialog::showEvent(event);
    Form_Activate();
}

void FrmImgNew::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Escalar_Imagen();
}

void FrmImgNew::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    if (imagen_.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(dibujado_, imagen_);
}

}  // namespace messaging
