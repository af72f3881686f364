#pragma once
// The session the suite's database programs share (the balance letters and the voucher reports):
// the windows the lower libraries reach through hooks, the start-up that connects and logs in,
// and the end of the session's connections.

namespace app {

// Installs once what the lower libraries reach the windows and the core through. A run without
// windows keeps their defaults (no banner, no log-in dialog, so a missing log-in ends the
// start-up, no reconnect window, every lookup answered as cancelled, no preview) and only gets
// the database's link to the core and the printing from the program's open connection.
void InstallSessionHooks(bool unattended);

// The start-up: connects and logs in, or ends the program.
void StartSession();

// What the session's end leaves (the statistics connection) goes with the process; it is released
// here, while Qt's database registry still exists.
void ReleaseSession();

}  // namespace app
