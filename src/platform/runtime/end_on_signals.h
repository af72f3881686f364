#pragma once
// SIGTERM and SIGINT end the program in order instead of killing it. The signal handler only
// records the request and writes a byte to a pipe; the event loop reads the pipe and leaves every
// running event loop (modal ones too), so the program goes on along its normal ending path: its
// windows unload, the private temporary folder and the lock file go, and the exit status is the
// program's own. A long piece of work that runs outside the event loop stops at its next step by
// asking EndRequested(). A second signal ends the process at once (SIGINT's default action comes
// back with the first), except a further request of the task's runs (AskToEnd), which the copy
// already ending in order takes as said. A run of the task that gives up waiting withdraws its
// request (WithdrawAskToEnd): when no other request stands, the process goes on as if it had not
// come, provided it had not yet looked (EndRequested). Once it has looked and found it, it is
// stopping, and the request stands whatever comes after.

namespace platform {

// Installs the handlers; call once, after the application object exists.
void EndInOrderOnSignals();
// Whether SIGTERM, SIGINT or a request of the task (not withdrawn) has asked the program to end.
// Once it has answered true it answers true for good: the caller stops there, and a withdrawal that
// comes after does not undo what the stop left undone.
bool EndRequested();
// Asks the process to end in order, as SIGTERM does, in a way that lets it learn which process of
// its user asked (EndAskedBy) and lets that process withdraw the request. The request travels on
// a real-time signal of its own, queued, never merged with another. True when it was sent.
bool AskToEnd(long long pid);
// Withdraws this process's request to end (AskToEnd) to `pid`; the others stand. True when it was
// sent.
bool WithdrawAskToEnd(long long pid);
// A process of this user whose request to end this one (AskToEnd) is in force, or the one whose
// request EndRequested found (withdrawn since or not); 0 when none is (a plain SIGTERM or SIGINT,
// another user's request, or no request at all).
long long EndAskedBy();

}  // namespace platform
