/*
 * Ends the program with an ExitStatus's code, or, when a handler is installed, hands that code to
 * the handler and throws ProgramTerminated so the caller unwinds.
 */
#include "platform/runtime/terminator.h"

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {
TerminateHandler& handler()
{
    static TerminateHandler h;
    return h;
}
}  // namespace

void SetTerminateHandler(TerminateHandler h)
{
    handler() = std::move(h);
}

void TerminateProgram(ExitStatus status)
{
    const int exitCode = ExitCode(status);
    if (handler()) {
        handler()(exitCode);
        throw ProgramTerminated{exitCode};
    }
    // std::_Exit runs no atexit handlers or destructors, so every C stream is flushed first.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

}  // namespace platform
