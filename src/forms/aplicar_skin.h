#pragma once
// Form appearance: the workstation's skin (a Qt style sheet per skin style), font and flat look
// on a form's standard controls, the command bars' palette, and the suite's icon.

#include <QString>

class QWidget;

// The skin style read by the last AplicarSkin ("Styles" of the workstation's INI section).
extern qint16 gEstiloSkin;

// The workstation's appearance values, read from "qv215tz.ini" in the sections
// IDENTITY_DATABASEFont / ...FontSize / ...Styles.
struct AparienciaPuesto {
    QString fuente;     // "Segoe UI" by default
    double tamano = 9;  // points
    qint16 estilo = 4;
};
AparienciaPuesto LeerAparienciaPuesto();

// The skin a style names: the file (or folder) under the program folder's "Styles" folder and
// the INI name handed with it. The skins themselves are not shipped; the style sheet stands in.
struct SkinDeEstilo {
    QString ruta;  // "Styles\Office2007.cjstyles", ...
    QString ini;   // "Normalitunes.ini" for the iTunes folder, else ""
};
SkinDeEstilo SkinParaEstilo(qint16 estilo);
// The style sheet that gives a form the look of a skin style (any other style: Office 2007).
// formName selects the form's own background.
QString HojaDeEstilo(qint16 estilo, const QString& formName);

// Skin, INI font on the listed control kinds, flat look when `flat`, and the palette of every
// command bar of the UtilNet kind.
void AplicarSkin(QWidget* form, bool flat);
// Skin style -> command-bar palette: 0..4 give 1..5, any other 2.
qint16 TemaDeEstilo(qint16 estilo);
// The suite's icon ("pcwapty.ico" from the program folder when the form has none) and the
// workstation's flat-toolbar value on the form's command bars.
void AsignarIcono(QWidget* form);
