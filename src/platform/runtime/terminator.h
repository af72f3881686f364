#pragma once
// The one way the program ends at once (the suite's `End`): start-up failures, "No" in a
// lost-connection question, "Cerrar Sistema". No window's closing code runs. Tests install a
// handler that records the call and unwinds instead of ending the process.

#include <functional>

namespace platform {

// Every exit status of the program, in one list: the scheduled task and the suite read them.
enum class ExitStatus : int {
    Ok = 0,
    RunFailed = 1,       // an unattended run met an error box
    RunStopped = 1,      // an unattended run stopped by a signal or by the next run of the task
    ConnectionLost = 1,  // the database could not be reached again and the user gave up
    NoConnection = 2,    // no connection could be opened at start
    LoginCancelled = 3,  // the log-in was cancelled, or cannot happen (the unattended run)
    LoginDenied = 4,     // three wrong log-ins
    StartupError = 5,    // another start-up failure
};
constexpr int ExitCode(ExitStatus status)
{
    return static_cast<int>(status);
}

using TerminateHandler = std::function<void(int exitCode)>;

// Ends the process with the status, or calls the installed handler. When a handler returns, the
// call throws ProgramTerminated so that the caller's code stops as the real end would stop it.
[[noreturn]] void TerminateProgram(ExitStatus status);
void SetTerminateHandler(TerminateHandler handler);  // empty handler: end the process

struct ProgramTerminated {
    int exitCode;
};

}  // namespace platform
