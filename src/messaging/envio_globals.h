#pragma once
// The shared state of message sending: the send mode of a letter run and the values of the
// message form's last address lookup, and whether nobody can answer a box.

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace messaging {

// Send mode shared by the letter run and the message form: 0 shows the form for each message,
// 1 sends at once without the user, 2 stops the run after the current message (e-mail exit).
extern qint16 gModoEnvio;

// The values the message form's last lookup with several ticked rows returned, in elements 1
// to n; element 0 stays empty. Every load of the form resets it to one empty element.
extern QStringList gValoresConsulta;

// True while nobody may answer a box: the unattended run (its message box answers by itself,
// or the session was started with "@ParametroAdicional=1"). Waiting notices are skipped then.
bool EnvioDesatendido();

// Tests: the state above back to its state at program start.
void ResetEnvioGlobalsForTests();

}  // namespace messaging
