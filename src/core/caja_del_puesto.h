#pragma once
// The workstation's cash register as the status line shows it, and the data that goes with it:
// a register without its row gets one. The window's status bar and the unattended run, which
// shows no bar, both go through here, so the row is written whether a window is made or not.

#include <QString>

namespace core {

// gCaja ("1" when empty); its row of the register table is created ("CAJA " and the code) when
// the table itself has none with a description, and the description is then read as the user's
// view gives it. Without an open connection nothing is read or written and the description is
// empty.
QString CajaDelPuesto();

}  // namespace core
