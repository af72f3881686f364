// The message form's pictures (pick, paste, show, thumbnail and upload, viewer) and the
// opening of its attachment.

#include <QClipboard>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/file_helpers.h"
#include "db/db_dll.h"
#include "messaging/adjunto_web.h"
#include "messaging/rt_img_thumbs.h"
#include "messaging/widgets/frm_enviar.h"
#include "messaging/widgets/frm_enviar_controles.h"
#include "messaging/widgets/frm_img_new.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/info_equipo.h"

namespace messaging {

namespace {

// Relative folder; Rt_ImgThumbs::RutaAbsoluta resolves it before any file is written.
const QString kCarpetaImagenes = QStringLiteral("IMAGENES\\");
// Holds the full-size picture on imglogo, while PicLogo shows only a scaled copy.
const char kPropiedadImagen[] = "imagen";

// imglogo's double click opens the viewer.
class DobleClic : public QObject {
public:
    // Owned by its parent, imglogo, so it is deleted with it; the double click is consumed.
    DobleClic(QObject* parent, std::function<void()> accion) : QObject(parent), accion_(std::move(accion)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick) {
            accion_();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> accion_;
};

QImage LeerImagen(const QString& ruta)
{
    QImageReader lector(ruta);
    // Applies the orientation stored in the file, so rotated photos show upright.
    lector.setAutoTransform(true);
    return lector.read();
}

}  // namespace

void FrmEnviar::ConectarImagenes()
{
    // Dereferences c_ without a check, so the controls must already be built.
    FrmEnviarControles& c = *c_;
    connect(c.cmdPegar, &QPushButton::clicked, this, &FrmEnviar::cmdPegar_Click);
    connect(c.CmdBuscar, &QPushButton::clicked, this, &FrmEnviar::CmdBuscar_Click);
    connect(c.cmdAbrirImg, &QPushButton::clicked, this, &FrmEnviar::cmdAbrirImg_Click);
    c.imglogo->installEventFilter(new DobleClic(c.imglogo, [this] { imglogo_DblClick(); }));
}

void FrmEnviar::AbrirAdjunto(const QString& QueArchivo, const QVariant& MostrarVentana)
{
    // The quotes a Windows shell wants around a path with blanks mean nothing to the desktop's
    // handler, which takes the path as it is.
    QString ruta = QueArchivo;
    // Quotes are removed only when both ends have one, so "\"a b\"" becomes "a b" and a lone quote
    // stays.
    if (ruta.size() >= 2 && ruta.startsWith(QLatin1Char('"')) && ruta.endsWith(QLatin1Char('"')))
        ruta = ruta.mid(1, ruta.size() - 2);
    // Any nonzero MostrarVentana gives 6, as CmdAbrir_Click's 2 does; zero gives 0.
    platform::gInfoEquipo->AbrirArchivo(0, QString(), ruta, QString(), QString(),
                                        MostrarVentana.toInt() != 0 ? 6 : 0);
}

void FrmEnviar::CmdAbrir_Click()
{
    AbrirAdjunto(Cargar().txtAttach->text(), 2);
}

QImage FrmEnviar::ImagenLogo()
{
    // Gives a null QImage when no picture has been stored.
    return Cargar().imglogo->property(kPropiedadImagen).value<QImage>();
}

void FrmEnviar::Escalar_Imagen(const QImage& Img1, QLabel* Destino)
{
    FrmImgNew::Escalar_Imagen(Img1, Destino);
}

void FrmEnviar::AsignarFoto(const QString& Imagen)
{
    FrmEnviarControles& c = Cargar();
    // A missing file keeps the earlier picture and changes only the tooltip; an unreadable one
    // clears both the picture and its view.
    if (core::ArchivoExiste(Imagen)) {
        const QImage img = LeerImagen(Imagen);
        if (img.isNull()) {
            if (!pSilencioso)
                platform::MsgBox(vb::RuntimeErrorText(vb::kErrInvalidPicture), vb::vbCritical,
                                 QStringLiteral("Aviso al operador!!!"));
            c.imglogo->setProperty(kPropiedadImagen, QImage());
            c.PicLogo->clear();
            return;
        }
        c.imglogo->setProperty(kPropiedadImagen, img);
        c.imglogo->setToolTip(Imagen);
        Escalar_Imagen(img, c.PicLogo);
    } else {
        c.imglogo->setToolTip(QStringLiteral("No existe el archivo..."));
    }
    c.imglogo->update();
}

// A name for a picture taken into the form: "TMP_" and the server's full date and time with a
// counter when a picture of that second is already there, so no earlier picture is replaced.
QString FrmEnviar::RutaImagenTemporal(QString& id)
{
    const QString base = db::FechaServidor().toString(QStringLiteral("yyyyMMddHHmmss"));
    const QString carpeta = Rt_ImgThumbs::RutaAbsoluta(kCarpetaImagenes);
    Rt_ImgThumbs::CrearCarpeta(carpeta);
    for (int n = 1;; ++n) {
        // The first try is the bare stamp and the next ones add "_2", "_3" and so on. The loop
        // ends only on a name whose temporary file and thumbnail are both free.
        id = n == 1 ? base : base + QLatin1Char('_') + QString::number(n);
        const QString ruta = carpeta + QStringLiteral("TMP_") + id + QStringLiteral(".jpg");
        if (!QFile::exists(ruta) &&
            !QFile::exists(carpeta + QStringLiteral("thumbs5/") + id + QStringLiteral(".bmp")))
            return ruta;
    }
}

QVariant FrmEnviar::GeneraThumb(QString& Tmp, const QString& id)
{
    FrmEnviarControles& c = Cargar();
    c.frmEspera->setVisible(true);
    QString copia;
    const bool hecho = Rt_ImgThumbs::GenerarThumbnail(kCarpetaImagenes, Tmp, id, 0, copia, 1100, 950);
    if (hecho) {
        // Cleared so that the link read afterwards comes only from this upload.
        linkAdjunto_.clear();
        // Tmp is passed by reference and now names the thumbnail, which is what gets uploaded and
        // stored as RutaImagen.
        Tmp = Rt_ImgThumbs::RutaAbsoluta(kCarpetaImagenes + QStringLiteral("thumbs5\\") + id +
                                         QStringLiteral(".bmp"));
    }
    if (hecho && core::ExisteArchivo(Tmp)) {
        uploadAdjuntoWeb(Tmp, QStringLiteral("DOCUMENTO_IMAGEN"), QStringLiteral("bmp"));
        if (!c_) return QVariant();
        setTexto(QStringLiteral("RutaImagen"), Tmp);
        // The temporary copy is removed only after a successful upload; on failure it stays.
        QFile::remove(Rt_ImgThumbs::RutaAbsoluta(kCarpetaImagenes + QStringLiteral("TMP_") + id +
                                                 QStringLiteral(".jpg")));
        c_->frmEspera->setVisible(false);
    } else {
        c.frmEspera->setVisible(false);
        platform::MsgBox(QStringLiteral("Error al subir la imagen. Intente nuevamente."), vb::vbInformation,
                         QStringLiteral("Aviso"));
    }
    // Returns an empty value in every case; the outcome shows in Tmp, RutaImagen and linkAdjunto_.
    return QVariant();
}

namespace {

// The link line of a picture; nothing when the upload gave no link (its failure was told).
void AgregarLink(QPlainTextEdit* texto, const QString& linkAdjunto)
{
    const QString link = LinkPublicable(linkAdjunto);
    // An upload that gave no link adds nothing to the text.
    if (link.isEmpty() || !texto) return;
    texto->setPlainText(texto->toPlainText() + QStringLiteral("\nLink del documento : ") + link);
}

}  // namespace

void FrmEnviar::CmdBuscar_Click()
{
    FrmEnviarControles& c = Cargar();
    const QString elegido = QFileDialog::getOpenFileName(
        c.ventana, QStringLiteral("Buscar Archivos"), QString(),
        QStringLiteral(
            "Archivos de Imagenes (*.Bmp *.bmp *.Wmf *.wmf *.Jpg *.jpg *.jpeg *.Gif *.gif *.ico *.png)"),
        nullptr, QFileDialog::DontUseNativeDialog);
    if (elegido.isEmpty() || !c_) return;
    const QString ruta = vb::Trim(elegido);
    // RutaImagen starts as the chosen file. GeneraThumb replaces it with the thumbnail path when
    // it succeeds, and that path is what the viewer opens.
    setTexto(QStringLiteral("RutaImagen"), ruta);
    AsignarFoto(ruta);
    const QImage img = ImagenLogo();
    if (img.isNull()) return;
    QString id;
    QString tmp = RutaImagenTemporal(id);
    // The platform's picture save writes a bitmap, whatever the name's extension says.
    if (!img.save(tmp, "BMP")) return;
    // Reloaded from the saved bitmap, so the stored picture matches the file that is uploaded.
    c_->imglogo->setProperty(kPropiedadImagen, LeerImagen(tmp));
    Escalar_Imagen(ImagenLogo(), c_->PicLogo);
    GeneraThumb(tmp, id);
    if (!c_) return;
    AgregarLink(c_->txtMensajeWhatsapp, linkAdjunto_);
    // The chosen file is shown again, with its own path as the tooltip.
    AsignarFoto(ruta);
}

void FrmEnviar::cmdPegar_Click()
{
    FrmEnviarControles& c = Cargar();
    // The wait panel stays up until every step has either finished or stopped at a message.
    c.frmEspera->setVisible(true);
    QClipboard* portapapeles = QGuiApplication::clipboard();
    const QImage img = portapapeles ? portapapeles->image() : QImage();
    if (img.isNull()) {
        c.frmEspera->setVisible(false);
        platform::MsgBox(QStringLiteral("Imagen no v\u00E1lida"), vb::vbCritical, QStringLiteral("Aviso"));
        return;
    }
    QString id;
    QString tmp = RutaImagenTemporal(id);
    if (!img.save(tmp, "BMP")) {
        c.frmEspera->setVisible(false);
        // The file-access error text names the path that could not be written.
        platform::MsgBox(vb::RuntimeError(vb::kErrPathFileAccess, {}, tmp).Description, vb::vbCritical,
                         QStringLiteral("Aviso"));
        return;
    }
    c.imglogo->setProperty(kPropiedadImagen, LeerImagen(tmp));
    c.imglogo->setToolTip(tmp);
    Escalar_Imagen(ImagenLogo(), c.PicLogo);
    GeneraThumb(tmp, id);
    if (!c_) return;
    AgregarLink(c_->txtMensajeWhatsapp, linkAdjunto_);
    c_->frmEspera->setVisible(false);
}

void FrmEnviar::imglogo_DblClick()
{
    const QString ruta = Texto(QStringLiteral("RutaImagen"));
    // With no picture chosen yet, no viewer opens.
    if (ruta.isEmpty()) return;
    // Modal, with the form's window as parent.
    FrmImgNew visor(Cargar().ventana);
    visor.pImagen = ruta;
    visor.exec();
}

void FrmEnviar::cmdAbrirImg_Click()
{
    imglogo_DblClick();
}

}  // namespace messaging
