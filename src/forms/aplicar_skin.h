#pragma once
// Form appearance: the workstation's skin (platform/widgets/skin.h), font and flat look on a
// form's standard controls, the command bars' palette, and the suite's icon.

#include <QSize>
#include <QString>

class QLineEdit;
class QWidget;

namespace forms {

// The skin style read by the last AplicarSkin ("Styles" of the workstation's INI section).
extern qint16 gEstiloSkin;

// The command bars' palette for a skin style: 0 .. 4 give 1 .. 5, any other style 2 (the bar's
// own ModUtilNetBar::PaletaDeCodigo, which maps a style code the same way).
qint16 TemaDeEstilo(qint16 estilo);
// Skin, INI font on the listed control kinds, flat look when `flat`, and the palette of every
// command bar of the UtilNet kind.
void AplicarSkin(QWidget* form, bool flat);
// The suite's icon ("pcwapty.ico" from the program folder when the form has none) and the
// workstation's flat-toolbar value on the form's command bars.
void AsignarIcono(QWidget* form);

// A window whose frames stand at the design's fixed places was drawn for the workstation's font;
// the stand-in of a face this machine lacks may be wider. These measure what a frame and a text
// box need in the font they have now.
// The width a frame needs for every control it holds, the hidden ones included (each shows in
// some mode or after some choice), each at its least width.
int AnchoConTodo(QWidget* marco);
// The size a text box needs to show `texto` whole in its font, with its frame, padding and margins.
QSize TamanoParaTexto(const QLineEdit* box, const QString& texto);

}  // namespace forms
