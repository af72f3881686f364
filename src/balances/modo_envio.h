#pragma once
// The send mode shared by the balance-letter run and the message form: 0 shows the message form
// for each message, 1 sends each message at once without the user, 2 stops the run after the
// current customer. The message form's module owns it; the main form writes it.

#include <QtGlobal>

extern qint16 gModoEnvio;

// Tests: the mode back to its state at program start.
void ResetModoEnvioForTests();
