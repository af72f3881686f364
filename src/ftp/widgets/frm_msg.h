#pragma once
// The two progress windows of the FTP class's block transfers: FrmMsg (a bar and the server's
// response line) and FrmNotificacionRecepcioon (title, information, progress text and bar).
// Each has one shared instance that is created hidden the first time it is touched; neither
// the class nor the FTP window shows them.

#include <functional>

#include <QWidget>

#include "platform/widgets/skin.h"

class QLabel;
class QProgressBar;

namespace ftp {

class FrmMsg : public QWidget {
    Q_OBJECT

public:
    explicit FrmMsg(QWidget* parent = nullptr);
    // Gives the window the workstation's skin with the flat look.
    void Form_Load();
    QLabel* lbllinea1;
    QLabel* Label1;
    QProgressBar* pb;
};

class FrmNotificacionRecepcioon : public QWidget {
    Q_OBJECT

public:
    explicit FrmNotificacionRecepcioon(QWidget* parent = nullptr);
    // Gives the window its skin through CargarSkin.
    void Form_Load();
    // Gives a window the skin of the workstation's style ("Styles" of its section of
    // "qv215tz.ini", 4 when missing). Without the skin files the style sheet stands in.
    void CargarSkin(QWidget* Formulario);
    // The skin the last CargarSkin chose.
    const platform::SkinDeEstilo& SkinCargado() const { return skin_; }

    QLabel* LblTitulo;
    QLabel* LblInfo;
    QLabel* LblProgreso;
    QProgressBar* pb;

private:
    platform::SkinDeEstilo skin_;
};

// The shared instances, created hidden on first use.
FrmMsg& FrmMsgForm();
FrmNotificacionRecepcioon& FrmNotificacionForm();

// A progress bar over 64-bit byte counts: QProgressBar holds int values, so large maxima are
// scaled down by a power of two kept on the bar.
void SetBarRange(QProgressBar* bar, qint64 maximum);
void SetBarValue(QProgressBar* bar, qint64 value);

// Makes the FTP class drive these two windows.
void InstallTransferWindows();

// The two windows take their skin from the workstation's section of "qv215tz.ini" for the
// program's open database (<IDENTITY>_<DATABASE>Styles). The FTP library opens no database: a
// program that has one installs this link, which names that database when a window loads. A
// program without one installs none, and the section is then <IDENTITY>_Styles. An empty
// function removes the link.
void SetEnlaceBaseDatos(std::function<QString()> nombreBase);

}  // namespace ftp
