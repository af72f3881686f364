#pragma once
// The one way the program ends at once (the suite's `End`): start-up failures, "No" in a
// lost-connection question, "Cerrar Sistema". No window's closing code runs. Tests install a
// handler that records the call and unwinds instead of ending the process.

#include <functional>

namespace platform {

using TerminateHandler = std::function<void(int exitCode)>;

// Ends the process with exitCode, or calls the installed handler. When a handler returns, the
// call throws ProgramTerminated so that the caller's code stops as the real end would stop it.
[[noreturn]] void TerminateProgram(int exitCode = 0);
void SetTerminateHandler(TerminateHandler handler);  // empty handler: end the process

struct ProgramTerminated {
    int exitCode;
};

}  // namespace platform
