#pragma once
// The workstation's skin: the look a form takes from the suite's INI file "qv215tz.ini" (font,
// font size and style number of the workstation's section), the skin file a style number names,
// and the Qt style sheet that stands in for the skin files, which are not shipped. The form
// services' AplicarSkin and the FTP program's progress windows dress their forms with it.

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

// Puts the skin of the style on the form: its path and INI name stay on the form (properties
// "SkinPath", "SkinIni": what the skin component would have loaded) and its style sheet gives
// the look.
void AplicarHojaDeSkin(QWidget* form, qint16 estilo);
// The workstation's font on one control, except a "Marlett" font or one above 12 points.
void AplicarFuentePuesto(QWidget* control, const AparienciaPuesto& apariencia);

}  // namespace platform
