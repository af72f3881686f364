#pragma once
// The workstation's skin: the look a form takes from the suite's INI file "qv215tz.ini" (font,
// font size and style number of the workstation's section), the skin file a style number names,
// and the Qt style sheet that stands in for the skin files, which are not shipped. The form
// services' AplicarSkin and the FTP program's progress windows dress their forms with it.

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace platform {

// The workstation's appearance values, read from "qv215tz.ini" in the sections
// <IDENTITY>_<DATABASE>Font / ...FontSize / ...Styles.
struct AparienciaPuesto {
    QString fuente;     // "Segoe UI" by default
    double tamano = 9;  // points
    qint16 estilo = 4;
};
// `baseDatos`: the database of the session (empty in a program that opens none).
AparienciaPuesto LeerAparienciaPuesto(const QString& baseDatos);

// The skin a style names: the file (or folder) under the program folder's "Styles" folder and
// the INI name handed with it.
struct SkinDeEstilo {
    QString ruta;  // "Styles\Office2007.cjstyles", ...
    QString ini;   // "Normalitunes.ini" for the iTunes folder, else ""
};
SkinDeEstilo SkinParaEstilo(qint16 estilo);
// The style sheet that gives a form the look of a skin style (any other style: Office 2007).
// formName selects the form's own background.
QString HojaDeEstilo(qint16 estilo, const QString& formName);

// The skin component of a form (the control "SkinFramework1" on it). The skin files are not
// shipped: a loaded skin is known by its file name, and the style sheet of its style stands in
// for it when the skin is applied to a window.
class SkinFramework : public QObject {
    Q_OBJECT
    Q_PROPERTY(int ApplyOptions READ ApplyOptions WRITE setApplyOptions)
public:
    explicit SkinFramework(QObject* parent = nullptr);

    // The form's own component, made on first use.
    static SkinFramework* SkinFramework1(QWidget* form);

    // Loads the skin of a file (or folder) with the INI name inside it.
    void LoadSkin(const QString& skinPath, const QString& iniName);
    int ApplyOptions() const { return applyOptions_; }
    void setApplyOptions(int value) { applyOptions_ = value; }
    // Dresses the window in the loaded skin: its path and INI name stay on the window (properties
    // "SkinPath", "SkinIni") and the style sheet of the skin's style gives the look.
    void ApplyWindow(QWidget* window);

    qint16 Estilo() const { return estilo_; }

private:
    QString skinPath_;
    QString iniName_;
    qint16 estilo_ = 0;
    int applyOptions_ = 0;
};

// The skin of the style on the form, through the form's SkinFramework1: LoadSkin of the style's
// skin, ApplyOptions with bit 1 set, ApplyWindow.
void AplicarHojaDeSkin(QWidget* form, qint16 estilo);
// The workstation's font on one control, except a "Marlett" font or one above 12 points.
void AplicarFuentePuesto(QWidget* control, const AparienciaPuesto& apariencia);

}  // namespace platform
