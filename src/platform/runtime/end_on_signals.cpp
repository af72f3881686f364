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

// Only async-signal-safe calls here: the flags and one byte into the pipe. A further signal ends the
// process at once, unless it is one more request of the task (AskToEnd): several runs of the task
// that wait for this one each ask it once, and the copy already ending in order must not be killed
// halfway through a send by the second of them.
extern "C" void OnSignal(int signalNumber, siginfo_t* info, void*)
{
    const bool askedByTask = info && info->si_code == SI_QUEUE && info->si_value.sival_int == kAskedToEnd &&
                             info->si_uid == ::getuid();
    if (gRequested) {
        if (askedByTask) {
            if (gAskedBy == 0) gAskedBy = static_cast<std::sig_atomic_t>(info->si_pid);
            return;
        }
        // The default action, delivered as soon as this handler returns.
        struct sigaction defaultAction {};
        defaultAction.sa_handler = SIG_DFL;
        ::sigaction(signalNumber, &defaultAction, nullptr);
        ::raise(signalNumber);
        return;
    }
    gRequested = 1;
    if (askedByTask) gAskedBy = static_cast<std::sig_atomic_t>(info->si_pid);
    const char byte = static_cast<char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(gPipe[1], &byte, 1);
    // SIGINT never carries a request of the task: its default action comes back at once. SIGTERM
    // stays caught, to tell the task's further requests from a user's second signal.
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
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
