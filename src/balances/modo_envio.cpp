#include "balances/modo_envio.h"

// Weak: the message form's module defines the same variable, and where both are linked the
// program has that one.
__attribute__((weak)) qint16 gModoEnvio = 0;

void ResetModoEnvioForTests()
{
    gModoEnvio = 0;
}
