#pragma once
// Rt_BusquedaCodigo: the host side of the code search box. UbicarBusqueda decides on each key
// released in a host field whether to place, size, show and fill the box over the field or only
// to search again; the form services' hook gives every form with a text-box array a box that
// follows the host contract (placement on key release, the picked code written back, the box
// hidden when it loses the focus).

#include <QString>

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace codesearch {

class BusquedaCodigo;

namespace Rt_BusquedaCodigo {

// Posicion "0": the field's place through the containers that hold it; "1": the field's own
// place; both lay the box over the field, 20 twips higher. Any other text places it at 0, 0.
void UbicarBusqueda(BusquedaCodigo* Busqueda, QLineEdit* Texto, qint16 KeyCode, const QString& Posicion);

// The suite's key code of a key event (F1 112 .. F12 123, keypad digits 96 .. 105, Space 32,
// Delete 46, Backspace 8, letters and digits their upper-case code); 0 for keys without one and
// for editing shortcuts (a key with Ctrl or Alt held), on which the box does not open. The
// release of a key pressed as a shortcut is one too, also when Ctrl was let go first (Ctrl+A
// typed quickly, or by xdotool): hosts hand every key press of their fields to TeclaPresionada.
int CodigoTecla(const QKeyEvent* event);
void TeclaPresionada(const QKeyEvent* event);

}  // namespace Rt_BusquedaCodigo

// Installs the box into the form services: every text-box array that a form sets up from then
// on gets one hidden BusquedaCodigo ("BusquedaCodigo1") on its form. Called once from main.
void InstalarBusquedaCodigo();
// The box a form got, if any.
BusquedaCodigo* BusquedaDeFormulario(const QWidget* form);

}  // namespace codesearch
