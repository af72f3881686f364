#pragma once
// The controls of one load of the message form (built anew at every load).

#include <array>

#include <QStringList>

#include "messaging/widgets/frm_enviar.h"

class QCheckBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTextBrowser;
class QWidget;
namespace commandbar {
class UtilNet;
}

namespace messaging {

struct FrmEnviarControles {
    QDialog* ventana = nullptr;
    commandbar::UtilNet* UtilNet1 = nullptr;
    QWidget* areaEmail = nullptr;  // every control of the e-mail method, shown or hidden together
    std::array<QWidget*, 5> txtfields{};
    QPlainTextEdit* txtMensaje = nullptr;  // txtfields(3)
    QLabel *lblFrom = nullptr, *lblTo = nullptr, *Label1 = nullptr, *lblSmtp = nullptr;
    QLineEdit* txtServer = nullptr;
    QLineEdit* txtAttach = nullptr;
    QPushButton *cmdBrowse = nullptr, *CmdAbrir = nullptr, *cmdSend = nullptr, *CmdConsultar = nullptr,
                *cmdExit = nullptr;
    QGroupBox *Frame1 = nullptr, *Frame3 = nullptr, *Frame4 = nullptr, *Frame5 = nullptr;
    std::array<QRadioButton*, 2> optMetodoEnvio{};
    QLabel *Image1 = nullptr, *Image2 = nullptr;
    QCheckBox* ChkAutomatico = nullptr;
    QLabel* lblinfo2 = nullptr;
    QListWidget* lstStatus = nullptr;
    QLabel* lblProgress = nullptr;
    QLineEdit *TxtNombre = nullptr, *TxtCargo = nullptr, *TxtTelefono = nullptr;
    QTextBrowser* WebBrowser1 = nullptr;
    QGroupBox* frameWhatsapp = nullptr;
    QLineEdit* txtParaWhatsapp = nullptr;
    QLabel* LblMailWSapp = nullptr;
    QPlainTextEdit* txtMensajeWhatsapp = nullptr;
    QPushButton *CmdCopiar = nullptr, *cmdPegar = nullptr, *CmdBuscar = nullptr, *cmdAbrirImg = nullptr;
    QLabel *lblAviso = nullptr, *PicLogo = nullptr, *imglogo = nullptr;
    QPushButton *cmdEnviarWhatsapp = nullptr, *cmdConsultarContacto = nullptr, *cmdSalir = nullptr;
    QGroupBox* frmEspera = nullptr;
    // The attachment files a caller handed as a list (FrmEnviar::PonerAdjuntos): a folder of
    // one of them may hold ";", which the box's text cannot tell.
    QStringList adjuntosDados;
};

// The lookup installed with FrmEnviar::SetConsulta, else the program's lookup driver.
FrmEnviar::Consulta ConsultaDeMensajeria();

}  // namespace messaging
