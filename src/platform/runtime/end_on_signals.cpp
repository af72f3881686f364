#include "platform/runtime/end_on_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <csignal>

#include <QCoreApplication>
#include <QSocketNotifier>

namespace platform {
namespace {

// The value AskToEnd queues with SIGTERM; a plain kill carries none.
constexpr int kAskedToEnd = 0x53414c44;

volatile std::sig_atomic_t gRequested = 0;
volatile std::sig_atomic_t gAskedBy = 0;
int gPipe[2] = {-1, -1};

// Only async-signal-safe calls here: the flags, one byte into the pipe, and the default action
// back for both signals, so that the next one ends the process at once.
extern "C" void OnSignal(int signalNumber, siginfo_t* info, void*)
{
    gRequested = 1;
    if (info && info->si_code == SI_QUEUE && info->si_value.sival_int == kAskedToEnd &&
        info->si_uid == ::getuid())
        gAskedBy = static_cast<std::sig_atomic_t>(info->si_pid);
    const char byte = static_cast<char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(gPipe[1], &byte, 1);
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    ::sigaction(SIGTERM, &defaultAction, nullptr);
    ::sigaction(SIGINT, &defaultAction, nullptr);
}

}  // namespace

void EndInOrderOnSignals()
{
    if (gPipe[0] >= 0 || !QCoreApplication::instance()) return;
    if (::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char bytes[16];
        while (::read(gPipe[0], bytes, sizeof bytes) > 0) {
        }
        // Every event loop of the main thread ends, and one started from here on returns at once,
        // until the code is back where the program ends.
        QCoreApplication::exit(0);
    });
    struct sigaction action {};
    action.sa_sigaction = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_SIGINFO;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

bool EndRequested()
{
    return gRequested != 0;
}

bool AskToEnd(long long pid)
{
    if (pid <= 1) return false;
    union sigval value {
    };
    value.sival_int = kAskedToEnd;
    return ::sigqueue(static_cast<pid_t>(pid), SIGTERM, value) == 0;
}

long long EndAskedBy()
{
    return gAskedBy;
}

}  // namespace platform
