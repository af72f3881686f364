// The lookup window's size and layout: the column widths kept per lookup, the width the columns
// ask for within the screen, the stored window state, and the placement of the list, the search
// boxes and the buttons when the window changes size.

#include <algorithm>

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTreeWidget>

#include "core/cargar_configuracion.h"
#include "core/command_line.h"
#include "core/config_store.h"
#include "lookup/consulta_anchos.h"
#include "lookup/widgets/lib_frm_cons3.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/vb_format.h"
#include "platform/runtime/vb_runtime.h"

namespace lookup {

// Does nothing when the widths file is missing. Stk_ma_articulos is renamed first, so widths are
// read, and later saved, under VT_MA_ARTICULOS. Each stored width in twips sizes its column and
// the search box above it.
void Lib_FrmCons3::LeerAnchosColumnas()
{
    const QString ruta = RutaArchivoAnchos();
    if (!QFileInfo::exists(ruta)) return;
    if (TablaConsulta.compare(QLatin1String("Stk_ma_articulos"), Qt::CaseInsensitive) == 0)
        TablaConsulta = QStringLiteral("VT_MA_ARTICULOS");
    AplicarAnchos(ruta, TablaConsulta, ListView1->columnCount(), [this](int i, double twips) {
        ListView1->setColumnWidth(i, vb::TwipsToPixels(twips));
        QComboBox* caja = CajaBusqueda(i);
        caja->setGeometry(ListView1->header()->sectionPosition(i), caja->y(), vb::TwipsToPixels(twips),
                          caja->height());
    });
}

void Lib_FrmCons3::GrabarAnchosColumnas()
{
    // Widths are saved only when GrabarCfg is set, converted back to twips. A failed write shows
    // its error in a box.
    if (!GrabarCfg) return;
    std::vector<double> anchos;
    for (int c = 0; c < ListView1->columnCount(); ++c)
        anchos.push_back(vb::PixelsToTwips(ListView1->columnWidth(c)));
    QString error;
    if (!EscribirLineaAnchos(RutaArchivoAnchos(), TablaConsulta, TextoAnchos(anchos), &error))
        platform::MsgBox(error, vb::vbCritical, QStringLiteral("Aviso al Operador"));
}

void Lib_FrmCons3::CalcularAncho()
{
    const int n = ListView1->columnCount();
    const int desplazado = ListView1->horizontalScrollBar()->value();
    double w = 0;
    for (int i = 0; i < n; ++i) {
        QComboBox* caja = CajaBusqueda(i);
        const int ancho = ListView1->columnWidth(i);
        // Each box starts at its column's position less the horizontal scroll and is 50 twips
        // narrower than the column.
        caja->setGeometry(ListView1->header()->sectionPosition(i) - desplazado, 0,
                          std::max(0, ancho - vb::TwipsToPixels(50)), caja->height());
        w += vb::PixelsToTwips(ancho);
    }
    ListView1->resize(vb::TwipsToPixels(w + 360), ListView1->height());
    const double anchoPic = std::round(w) + 360;
    picFields->resize(vb::TwipsToPixels(anchoPic), picFields->height());
    HScroll1->resize(vb::TwipsToPixels(w), HScroll1->height());
    // Without a screen, a width of 1920 pixels is assumed.
    const double pantalla = vb::PixelsToTwips(screen() ? screen()->availableGeometry().width() : 1920);
    const double listaTw = vb::PixelsToTwips(ListView1->width());
    // If the list plus 360 twips fits on the screen, the window is the list plus 280. Otherwise it
    // is the screen less 480. A 6000-twip list on a 28800-twip screen gives 6280.
    const double anchoVentana = listaTw + 360 < pantalla ? listaTw + 280 : pantalla - 480;
    // ajustando_ makes the resize's own Form_Resize return at once, so the layout runs only once,
    // below.
    ajustando_ = true;
    resize(vb::TwipsToPixels(anchoVentana), height());
    ajustando_ = false;
    Form_Resize();
}

void Lib_FrmCons3::HScroll1_Rango()
{
    const QScrollBar* lista = ListView1->horizontalScrollBar();
    // The blocker keeps setValue from firing HScroll1's change handler. The bar mirrors the list's
    // own bar and is hidden when there is nothing to scroll.
    const QSignalBlocker bloqueo(HScroll1);
    HScroll1->setRange(lista->minimum(), lista->maximum());
    HScroll1->setSingleStep(lista->singleStep());
    HScroll1->setPageStep(lista->pageStep());
    HScroll1->setValue(lista->value());
    HScroll1->setVisible(lista->maximum() > lista->minimum());
}

void Lib_FrmCons3::HScroll1_Change()
{
    const int desplazado = ListView1->horizontalScrollBar()->value();
    for (int i = 0; i < ListView1->columnCount(); ++i) {
        QComboBox* caja = CajaBusqueda(i);
        // Boxes follow their columns, offset by the scroll value.
        caja->move(ListView1->header()->sectionPosition(i) - desplazado, caja->y());
    }
}

void Lib_FrmCons3::AplicarEstadoVentana()
{
    bool maximizar = false;
    bool regla = false;
    if (core::EsSIRecortado(core::Cfg(QStringLiteral("ConsultaArtPCompleta"))) && ModoArticulosConImagen()) {
        maximizar = true;
        regla = true;
    } else if (ProgramaDeArticulos() && ConImagen) {
        maximizar = core::EsSIRecortado(
            core::Cfg(core::gUsuarioLogeado + QStringLiteral("_ConsultaArticuloConImagenAUX")));
        regla = true;
    }
    Q_UNUSED(regla);
    const Qt::WindowStates deseado = maximizar ? Qt::WindowMaximized : Qt::WindowNoState;
    // Only the maximized and minimized bits are compared, so the state is set only when it really
    // changes.
    if ((windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)) != deseado) setWindowState(deseado);
}

void Lib_FrmCons3::Form_Resize()
{
    // Setting the state or a size inside fires changeEvent or resizeEvent again, and this guard
    // stops that second layout.
    if (ajustando_) return;
    ajustando_ = true;
    AplicarEstadoVentana();
    // The suite measured the window's outer size; the frame and title bar are taken as the
    // suite's usual 75 by 400 twips.
    const double H = vb::PixelsToTwips(height()) + 400;
    const double W = vb::PixelsToTwips(width()) + 75;
    const double frame = vb::PixelsToTwips(Frame1->height());
    // With H 6000 and a 735-twip frame, picAlto is 4785 and the list is 4785 − 735 − 600 = 3450
    // twips high.
    const double picAlto = std::max(0.0, H - frame - 480);
    picFields->resize(std::max(0, vb::TwipsToPixels(W - 120)), vb::TwipsToPixels(picAlto));
    ListView1->setGeometry(ListView1->x(), ListView1->y(),
                           std::max(0, picFields->width() - vb::TwipsToPixels(20)),
                           std::max(0, vb::TwipsToPixels(picAlto - frame - 600)));
    Frame1->setGeometry(0, vb::TwipsToPixels(H - frame - 520), vb::TwipsToPixels(W), Frame1->height());
    // The scroll bar is the window's own control, not the strip's: its top counts from the
    // window's, which puts it between the list and the buttons' frame.
    HScroll1->setGeometry(
        0, std::max(0, vb::TwipsToPixels(picAlto) - HScroll1->height() - vb::TwipsToPixels(120)),
        std::max(0, vb::TwipsToPixels(W - 120)), HScroll1->height());
    CmdAceptar->move(vb::TwipsToPixels(100), CmdAceptar->y());
    cmdCancelar->move((Frame1->width() - cmdCancelar->width()) / 2, cmdCancelar->y());
    CmdNueva->move(Frame1->width() - (cmdCancelar->width() + vb::TwipsToPixels(150)), CmdNueva->y());
    if (CmdNueva->isHidden()) {
        // With only two buttons, if they plus 400 twips don't fit, Aceptar is halved and Cancelar
        // takes the same width at the right. Otherwise Cancelar takes CmdNueva's place.
        if (CmdAceptar->width() + cmdCancelar->width() + vb::TwipsToPixels(400) > Frame1->width()) {
            CmdAceptar->resize(CmdAceptar->width() / 2, CmdAceptar->height());
            cmdCancelar->resize(CmdAceptar->width(), cmdCancelar->height());
            CmdAceptar->move(vb::TwipsToPixels(100), CmdAceptar->y());
            cmdCancelar->move(Frame1->width() - (cmdCancelar->width() + vb::TwipsToPixels(150)),
                              cmdCancelar->y());
            CmdNueva->move(cmdCancelar->x(), CmdNueva->y());
        } else {
            cmdCancelar->move(CmdNueva->x(), cmdCancelar->y());
        }
    }
    // The label spans the list's width less CmdNuevo's.
    Label1->resize(std::max(0, ListView1->width() - CmdNuevo->width()), Label1->height());
    ajustando_ = false;
}

void Lib_FrmCons3::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}

void Lib_FrmCons3::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The window opens with the focus in the first search box: typing searches at once.
    if (!event->spontaneous()) CajaBusqueda(0)->setFocus();
}

void Lib_FrmCons3::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) Form_Resize();
}

void Lib_FrmCons3::Form_Unload()
{
    UsarUDBC = false;
    // Widths are saved while the list still has its columns, before it is cleared.
    GrabarAnchosColumnas();
    ListView1->clear();
}

void Lib_FrmCons3::closeEvent(QCloseEvent* event)
{
    // The window's close box cancels, like the cancel button.
    event->ignore();
    Cancelar();
}

}  // namespace lookup
