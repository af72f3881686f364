// The picture viewer.

#include "messaging/widgets/frm_img_new.h"

#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include "core/error_reporter.h"
#include "messaging/rt_img_thumbs.h"
#include "platform/runtime/vb_runtime.h"

namespace messaging {

FrmImgNew::FrmImgNew(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmImgNew"));
    setWindowTitle(QStringLiteral("Ver imagen"));
    resize(vb::TwipsToPixels(7590), vb::TwipsToPixels(7215));
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Picture1->setGeometry(rect());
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
        const bool falta = lector.error() == QImageReader::FileNotFoundError;
        const vb::VbError e = vb::RuntimeError(falta ? vb::kErrFileNotFound : vb::kErrInvalidPicture,
                                               QStringLiteral("FrmImgNew"));
        if (core::MostrarError(e, -1, QStringLiteral("Load")) == 4) repetir = true;
    }
    Escalar_Imagen(imagen_, Picture1);
}

void FrmImgNew::Form_Activate()
{
    // Every activation grows the window by 10 twips each way (less than a pixel: one pixel here),
    // which makes the resize handler fit the picture again.
    resize(width() + 1, height() + 1);
}

void FrmImgNew::Form_Resize()
{
    Picture1->setGeometry(rect());
    Escalar_Imagen(imagen_, Picture1);
}

void FrmImgNew::Escalar_Imagen(const QImage& Img1, QLabel* Destino)
{
    if (Img1.isNull() || !Destino) return;
    Destino->clear();
    const QRectF r = RectanguloDibujo(Img1.size(), Destino->size());
    // Painted at the screen's own resolution, so the picture stays sharp on a dense screen.
    const qreal ratio = Destino->devicePixelRatioF();
    QPixmap lienzo(Destino->size() * ratio);
    lienzo.setDevicePixelRatio(ratio);
    lienzo.fill(Qt::transparent);
    QPainter p(&lienzo);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(r, Img1);
    p.end();
    Destino->setPixmap(lienzo);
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
    Form_Resize();
}

}  // namespace messaging
