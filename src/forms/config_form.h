#pragma once
// Saved form settings: what a user last entered in a form (texts, check boxes, option buttons,
// combo-box choices, list contents, column widths) and the window's position, kept per form and
// user as rows of TA_CONFIG_FORM, and put back the next time the form opens.
//
// Sizes and positions are stored in twips (15 to a pixel), as the suite's other programs read them.

#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

namespace forms {

// Deletes the form's saved rows (only those of the control Nombre, when given) and writes one
// row per saved property; the window rows only when Sufijo is empty. A Sufijo holding "@" makes
// a set shared by every user. List boxes are saved only with GuardarListas.
void GuardarConfigForm(QWidget* Formulario, const QString& Sufijo, const QString& Nombre, bool GuardarListas);
// Puts back every property for which a row exists (only the controls named Nombre, when
// given); with Sufijo empty, the window's position (and size, unless its border is fixed),
// kept on the screen.
void CargarConfigForm(QWidget* Formulario, const QString& Sufijo, const QString& Nombre);

// The window rules of the restore, in twips: Left and Top inside the screen (else 0), Width at
// most the screen's width, Width and Height at least 3500.
QRect AjustarVentanaAPantalla(QRect twips, QSize pantallaTwips);

}  // namespace forms
