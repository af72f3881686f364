#pragma once
// The session the suite's database programs share (the balance letters and the voucher reports):
// the windows the lower libraries reach through hooks, the start-up that connects and logs in,
// and the end of the session's connections.

namespace app {

// Installs once what the lower libraries reach the windows and the core through. A run without
// windows keeps their defaults (no banner, no log-in dialog, so a missing log-in ends the
// start-up, no reconnect window, every lookup answered as cancelled, no preview) and only gets
// the database's link to the core and the printing from the program's open connection. The FTP
// progress windows get the name of the session's database through their link.
void InstallSessionHooks(bool unattended);

// The start-up's link to the lookup driver (part of the hooks above, with or without windows):
// once connected, the driver gets the connection and its definition file "consultas.qvt" in the
// program folder, made when missing; once the configuration is read, the four values the lookups
// by typed text read.
void InstallLookupLink();

// The start-up: connects and logs in, or ends the program.
void StartSession();

// What the session's end leaves (the statistics connection) goes with the process; it is released
// here, while Qt's database registry still exists.
void ReleaseSession();

}  // namespace app
