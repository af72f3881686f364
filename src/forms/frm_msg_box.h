#pragma once
// FrmMsgBox: the timed notice ("Aviso al operador"), a small modal window with a picture, the
// message and an "&Aceptar" button, that hides itself after Espera seconds (a Qt timer; no
// wait of any length or time of day stops it from closing).

#include <array>

#include <QDialog>
#include <QString>
#include <QTimer>

#include "platform/runtime/shared_instance.h"

class QLabel;
class QPushButton;
class QFrame;

namespace forms {

class FrmMsgBox : public QDialog {
    Q_OBJECT
public:
    explicit FrmMsgBox(QWidget* parent = nullptr);

    // Public members, in the form's order.
    QString Titulo;
    QString Mensaje;
    qint16 Espera = 0;  // seconds before the box hides itself; 0 or less: only the button closes it
    qint16 Boton = 0;   // reserved
    void ActualizarLeyenda();

    // The controls; reaching any of them loads the form (its load handler runs once).
    QLabel* Image1(int index);
    QLabel* lblMensaje();
    QFrame* Line1();
    QPushButton* CmdAceptar();

    // Shows the box modally and returns as soon as it has closed: at the timer when Espera > 0,
    // or earlier at the button, Esc or the window's close.
    void MostrarModal();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    void Form_Activate();
    void CmdAceptar_Click();

    std::array<QLabel*, 5> imagenes_{};
    QLabel* lblMensaje_ = nullptr;
    QFrame* line1_ = nullptr;
    QPushButton* cmdAceptar_ = nullptr;
    QTimer* espera_ = nullptr;  // the timed close
    bool cargado_ = false;
    bool activado_ = false;
};

// The form's default instance, shared by every caller and released after each notice.
extern platform::OnFirstUse<FrmMsgBox> gFrmMsgBox;

}  // namespace forms
