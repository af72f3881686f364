#pragma once
// The progress banner's window: three lines of text over an animated picture, a Cancel button,
// semi-transparent, stacked among the other windows. Dll_Display drives it.

#include <array>

#include <QPixmap>
#include <QTimer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace forms {

class Lbf_CtrlDisplay : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCuadros = 12;  // frames of the animation, numbered 1 to 12

    explicit Lbf_CtrlDisplay(QWidget* parent = nullptr);

    std::array<QLabel*, 3> LblCtrol{};
    QLabel* Image1 = nullptr;
    QPushButton* CmdDisplayCancelar = nullptr;
    QTimer Timer1;
    // The animation's frames; frame n (1 to 12) is element n - 1.
    std::array<QPixmap, kCuadros> ImageList1;

    // The frame the picture shows (1 to 12) and the form's frame counter (0 to 11).
    int cuadroMostrado() const { return cuadroMostrado_; }
    int contador() const { return contador_; }
    // One animation step, as a tick of Timer1 runs it.
    void avanzarCuadro();
    void Timer1_Timer();
    // Cancel: the caption becomes "Abortado", which the caller reads on its next CartelMostrar.
    void CmdDisplayCancelar_Click();
    // Frame n (1 to 12) of the animation: a ring of twelve dots, dot n lit.
    static QPixmap Cuadro(int n);

private:
    // Centred on the screen, "&Cancelar", the first frame, 200/255 opaque.
    void Form_Load();
    void mostrarCuadro(int n);

    int contador_ = 0;
    int cuadroMostrado_ = 0;
};

}  // namespace forms
