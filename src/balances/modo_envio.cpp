#include "balances/modo_envio.h"

qint16 gModoEnvio = 0;

void ResetModoEnvioForTests()
{
    gModoEnvio = 0;
}
