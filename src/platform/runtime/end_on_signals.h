#pragma once
// SIGTERM and SIGINT end the program in order instead of killing it. The signal handler only
// records the request and writes a byte to a pipe; the event loop reads the pipe and leaves every
// running event loop (modal ones too), so the program goes on along its normal ending path: its
// windows unload, the private temporary folder and the lock file go, and the exit status is the
// program's own. A long piece of work that runs outside the event loop stops at its next step by
// asking EndRequested(). A second signal ends the process at once (SIGINT's default action comes
// back with the first), except a further request of the task's runs (AskToEnd), which the copy
// already ending in order takes as said.

namespace platform {

// Installs the handlers; call once, after the application object exists.
void EndInOrderOnSignals();
// Whether SIGTERM or SIGINT has asked the program to end.
bool EndRequested();
// Asks the process to end in order, as SIGTERM does, in a way that lets it learn which process of
// its user asked (EndAskedBy). True when the signal was sent.
bool AskToEnd(long long pid);
// The process of this user that asked this one to end through AskToEnd; 0 when none did (a plain
// SIGTERM or SIGINT, another user's request, or no request at all).
long long EndAskedBy();

}  // namespace platform
