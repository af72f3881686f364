// The progress banner on the offscreen platform: lines, Cancel, the animation, the core's hook.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "core/enlace_formularios.h"
#include "forms/dll_display.h"
#include "forms/lbf_ctrl_display.h"

using namespace core;
using namespace forms;

namespace {

class DllDisplayTest : public ::testing::Test {
protected:
    void TearDown() override { gCartel.Release(); }
};

TEST_F(DllDisplayTest, OpensWithTitleAndCancelOnlyWhenAllowed)
{
    Dll_Display cartel;
    cartel.CartelInicio(QStringLiteral("Conectando Base de Datos"), 0);
    Lbf_CtrlDisplay& f = cartel.Formulario();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Conectando Base de Datos"));
    EXPECT_FALSE(f.CmdDisplayCancelar->isVisible());
    EXPECT_EQ(f.CmdDisplayCancelar->text(), QStringLiteral("&Cancelar"));
    EXPECT_EQ(f.Timer1.interval(), 100);
    EXPECT_TRUE(f.Timer1.isActive());
    EXPECT_NEAR(f.windowOpacity(), 200.0 / 255.0, 0.01);
    // An ordinary window for the window manager, not one kept above the others.
    EXPECT_FALSE(f.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    ASSERT_NE(f.windowHandle(), nullptr);
    EXPECT_FALSE(f.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(f.cuadroMostrado(), 1);
    cartel.CartelCerrar();
    EXPECT_FALSE(cartel.tieneFormulario());

    cartel.CartelInicio(QStringLiteral("Exportando a Excel"), 1);
    EXPECT_TRUE(cartel.Formulario().CmdDisplayCancelar->isVisible());
}

// Only Siempre_Visible puts the banner above the other windows, and takes it back; the banner
// stays on the screen either way.
TEST_F(DllDisplayTest, SiempreVisibleAloneKeepsTheBannerAbove)
{
    Dll_Display cartel;
    cartel.CartelInicio(QStringLiteral("Conectando Base de Datos"), 0);
    Lbf_CtrlDisplay& f = cartel.Formulario();
    for (const bool siempre : {true, false, true}) {
        SCOPED_TRACE(siempre);
        cartel.setSiempre_Visible(siempre);
        EXPECT_TRUE(f.isVisible());
        ASSERT_NE(f.windowHandle(), nullptr);
        EXPECT_EQ(f.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint), siempre);
    }
}

// The start-up asks for the log-in while "Conectando Base de Datos" shows: the dialog opens over
// the banner as the active window, and what the user types reaches its boxes.
TEST_F(DllDisplayTest, DialogOpenedWhileTheBannerShowsTakesTheFocus)
{
    Dll_Display cartel;
    cartel.CartelInicio(QStringLiteral("Conectando Base de Datos"), 0);
    Lbf_CtrlDisplay& banner = cartel.Formulario();
    banner.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&banner));

    QDialog acceso;
    acceso.setWindowTitle(QStringLiteral("Control de Acceso"));
    auto* usuario = new QLineEdit(&acceso);
    QWidget* activa = nullptr;
    QWidget* foco = nullptr;
    bool animada = false;
    QTimer::singleShot(0, &acceso, [&] {
        if (!QTest::qWaitForWindowActive(&acceso)) {
            acceso.reject();
            return;
        }
        activa = QApplication::activeWindow();
        foco = QApplication::focusWidget();
        // The banner's animation goes on meanwhile and takes nothing back.
        const int cuadro = banner.contador();
        animada = QTest::qWaitFor([&] { return banner.contador() != cuadro; }, 5000);
        if (foco) QTest::keyClicks(foco, QStringLiteral("ana"));
        acceso.accept();
    });
    acceso.exec();
    EXPECT_EQ(activa, &acceso);
    EXPECT_EQ(foco, usuario);
    EXPECT_EQ(usuario->text(), QStringLiteral("ana"));
    EXPECT_TRUE(animada);
    EXPECT_FALSE(banner.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
}

// The texts a label had each time it was painted.
class PinturasDeEtiqueta : public QObject {
public:
    explicit PinturasDeEtiqueta(QLabel* etiqueta) : etiqueta_(etiqueta)
    {
        etiqueta->installEventFilter(this);
    }
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (objeto == etiqueta_ && evento->type() == QEvent::Paint) textos << etiqueta_->text();
        return false;
    }
    QStringList textos;

private:
    QLabel* etiqueta_;
};

// The caller works without yielding between its lines (the ledger's statements): the banner must
// be on the screen and painted when CartelInicio returns, and each line painted when CartelMostrar
// returns, every time it opens (each opening is a fresh window that the window system exposes
// anew).
TEST_F(DllDisplayTest, OnScreenAndPaintedBeforeTheCallerWorks)
{
    Dll_Display cartel;
    for (int apertura = 0; apertura < 2; ++apertura) {
        SCOPED_TRACE(apertura);
        Lbf_CtrlDisplay& f = cartel.Formulario();
        f.LblCtrol[0]->setText(QStringLiteral("antes"));
        PinturasDeEtiqueta pinturas(f.LblCtrol[0]);
        cartel.CartelInicio(QStringLiteral("Generando Reporte de Saldos"), 0);
        ASSERT_NE(f.windowHandle(), nullptr);
        EXPECT_TRUE(f.windowHandle()->isExposed());
        ASSERT_FALSE(pinturas.textos.isEmpty());
        EXPECT_EQ(pinturas.textos.last(), QStringLiteral("antes"));
        bool cancelado = false;
        cartel.CartelMostrar(cancelado, QVariant(QStringLiteral("Generando Reporte")));
        ASSERT_FALSE(pinturas.textos.isEmpty());
        EXPECT_EQ(pinturas.textos.last(), QStringLiteral("Generando Reporte"));
        cartel.CartelCerrar();
    }
}

TEST_F(DllDisplayTest, LinesNotPassedKeepTheirTextAndNullShowsEmpty)
{
    Dll_Display cartel;
    cartel.CartelInicio(QStringLiteral("T"), 0);
    bool cancelado = true;
    cartel.CartelMostrar(cancelado, QVariant(QStringLiteral("uno")), QVariant(2),
                         QVariant(QStringLiteral("tres")));
    EXPECT_FALSE(cancelado);
    Lbf_CtrlDisplay& f = cartel.Formulario();
    cartel.CartelMostrar(cancelado, QVariant(QStringLiteral("UNO")));
    EXPECT_EQ(f.LblCtrol[0]->text(), QStringLiteral("UNO"));
    EXPECT_EQ(f.LblCtrol[1]->text(), QStringLiteral("2"));
    EXPECT_EQ(f.LblCtrol[2]->text(), QStringLiteral("tres"));
    cartel.CartelMostrar(cancelado, std::nullopt, QVariant());
    EXPECT_EQ(f.LblCtrol[0]->text(), QStringLiteral("UNO"));
    EXPECT_EQ(f.LblCtrol[1]->text(), QString());
    EXPECT_EQ(f.LblCtrol[0]->font().bold(), true);
    EXPECT_EQ(f.LblCtrol[0]->font().pointSize(), 12);
}

TEST_F(DllDisplayTest, CancelReportsAbortadoUntilClosed)
{
    Dll_Display cartel;
    cartel.CartelInicio(QStringLiteral("T"), 1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cartel.Formulario()));
    QTest::mouseClick(cartel.Formulario().CmdDisplayCancelar, Qt::LeftButton);
    EXPECT_EQ(cartel.Formulario().CmdDisplayCancelar->text(), QStringLiteral("Abortado"));
    bool cancelado = false;
    cartel.CartelMostrar(cancelado, QVariant(QStringLiteral("x")));
    EXPECT_TRUE(cancelado);
    cartel.CartelMostrar(cancelado);
    EXPECT_TRUE(cancelado);
    cartel.CartelCerrar();
    cartel.CartelInicio(QStringLiteral("T"), 1);
    EXPECT_EQ(cartel.Formulario().CmdDisplayCancelar->text(), QStringLiteral("&Cancelar"));
    cartel.CartelMostrar(cancelado);
    EXPECT_FALSE(cancelado);
}

TEST_F(DllDisplayTest, AnimationRunsTwelveFramesAndWraps)
{
    Lbf_CtrlDisplay f;
    EXPECT_EQ(f.cuadroMostrado(), 1);
    f.avanzarCuadro();
    EXPECT_EQ(f.cuadroMostrado(), 1);  // the first tick shows frame 1
    for (int i = 2; i <= 12; ++i) f.avanzarCuadro();
    EXPECT_EQ(f.cuadroMostrado(), 12);
    EXPECT_EQ(f.contador(), 0);
    f.avanzarCuadro();
    EXPECT_EQ(f.cuadroMostrado(), 1);
    // The picture shown is the image list's frame.
    f.Timer1_Timer();
    EXPECT_EQ(f.Image1->pixmap().toImage(), f.ImageList1[1].toImage());
    // Every frame differs from its neighbours.
    for (int n = 1; n <= 12; ++n) {
        const QImage a = Lbf_CtrlDisplay::Cuadro(n).toImage();
        const QImage b = Lbf_CtrlDisplay::Cuadro(n % 12 + 1).toImage();
        EXPECT_NE(a, b) << n;
    }
    // The timer drives it while the event loop runs.
    Dll_Display cartel;
    cartel.CartelInicio(QStringLiteral("T"), 0);
    Lbf_CtrlDisplay& form = cartel.Formulario();
    EXPECT_TRUE(QTest::qWaitFor([&form] { return form.contador() >= 2; }, 10000));
}

TEST_F(DllDisplayTest, CoreHookReachesTheSharedBanner)
{
    EnlazarFormulariosConNucleo();
    EnlaceFormularios& enlace = CurrentEnlaceFormularios();
    enlace.cartelInicio(QStringLiteral("Conectando Base de Datos"), 0);
    EXPECT_TRUE(gCartel->Formulario().isVisible());
    EXPECT_FALSE(enlace.cartelMostrar(QStringLiteral("Iniciando Aplicacion"), QVariant(),
                                      QStringLiteral("Espere por favor")));
    EXPECT_EQ(gCartel->Formulario().LblCtrol[0]->text(), QStringLiteral("Iniciando Aplicacion"));
    EXPECT_EQ(gCartel->Formulario().LblCtrol[2]->text(), QStringLiteral("Espere por favor"));
    enlace.cartelCerrar();
    EXPECT_FALSE(gCartel->tieneFormulario());
    enlace.liberarCartel();
    EXPECT_FALSE(gCartel.exists());
    SetEnlaceFormularios(nullptr);
}

}  // namespace
