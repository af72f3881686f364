#pragma once
// The send mode shared by the balance-letter run and the message form (0 shows the message form
// for each message, 1 sends each message at once without the user, 2 stops the run after the
// current customer). The message-sending module owns it; the main form writes it.

#include "messaging/envio_globals.h"

namespace balances {

// Tests: the mode back to its state at program start.
inline void ResetModoEnvioForTests()
{
    messaging::gModoEnvio = 0;
}

}  // namespace balances
