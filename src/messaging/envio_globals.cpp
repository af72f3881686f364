/*
 * Holds the send mode and last lookup values that the letter run and the message form share, and
 * tells whether the run is unattended.
 */
#include "messaging/envio_globals.h"

#include "core/command_line.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/vb_runtime.h"

namespace messaging {

qint16 gModoEnvio = 0;
QStringList gValoresConsulta{QString()};

bool EnvioDesatendido()
{
    if (vb::Trim(core::gParametroAdicional) == QLatin1String("1")) return true;
    // Checks the dynamic type of the installed answerer, so any subclass of UnattendedAnswerer
    // counts.
    return dynamic_cast<platform::UnattendedAnswerer*>(&platform::CurrentMessageBoxAnswerer()) != nullptr;
}

void ResetEnvioGlobalsForTests()
{
    gModoEnvio = 0;
    gValoresConsulta = QStringList{QString()};
}

}  // namespace messaging
