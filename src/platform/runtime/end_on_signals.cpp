#include "platform/runtime/end_on_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <csignal>

#include <QCoreApplication>
#include <QSocketNotifier>

namespace platform {
namespace {

// The values AskToEnd and WithdrawAskToEnd queue with the task's signal.
constexpr int kAskedToEnd = 0x53414c44;
constexpr int kWithdrawn = 0x5341524e;

// The requests of the task's runs go on a real-time signal of their own: real-time signals are
// queued one by one, so a request and its withdrawal both arrive, in order, even while the process
// is stopped; two SIGTERMs pending together would become one.
int TaskSignal()
{
    return SIGRTMIN + 3;
}

// A plain SIGTERM or SIGINT (or a request from another user) came: it cannot be withdrawn.
volatile std::sig_atomic_t gPlain = 0;
// The processes whose request is in force; 0 in a free place. A request that finds no free place
// stands for good (gUnrecorded).
constexpr int kAskers = 16;
volatile std::sig_atomic_t gAskers[kAskers] = {};
volatile std::sig_atomic_t gUnrecorded = 0;
// The program has acted on a request (EndRequested answered true): it stands for good, whatever
// comes after, and names the process that asked (0: a plain signal).
volatile std::sig_atomic_t gActedOn = 0;
volatile std::sig_atomic_t gActedFor = 0;
int gPipe[2] = {-1, -1};
struct sigaction gOwnAction {};

bool AnyRequest()
{
    if (gPlain || gUnrecorded || gActedOn) return true;
    for (int i = 0; i < kAskers; ++i)
        if (gAskers[i] != 0) return true;
    return false;
}

void Wake(int signalNumber)
{
    const char byte = static_cast<char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(gPipe[1], &byte, 1);
}

// SIGINT's default action comes back with the first request, so that a second Ctrl+C ends the
// process at once.
void DefaultSigint()
{
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    ::sigaction(SIGINT, &defaultAction, nullptr);
}

// Only async-signal-safe calls in the handlers: the flags and one byte into the pipe. The
// handlers block each other's signals while they run. A plain signal while a request is in force
// ends the process at once.
extern "C" void OnSignal(int signalNumber, siginfo_t*, void*)
{
    if (AnyRequest()) {
        // The default action, delivered as soon as this handler returns.
        struct sigaction defaultAction {};
        defaultAction.sa_handler = SIG_DFL;
        ::sigaction(signalNumber, &defaultAction, nullptr);
        ::raise(signalNumber);
        return;
    }
    gPlain = 1;
    Wake(signalNumber);
    DefaultSigint();
}

// A request of the task's run (or its withdrawal) from a process of this user. Further requests
// never kill the process: several runs waiting for this one each ask it once, and the copy already
// ending in order must not be killed halfway through a send by the second of them.
extern "C" void OnTaskSignal(int signalNumber, siginfo_t* info, void*)
{
    const bool ownUser = info && info->si_code == SI_QUEUE && info->si_uid == ::getuid();
    const int value = info ? info->si_value.sival_int : 0;
    if (ownUser && value == kWithdrawn) {
        const auto pid = static_cast<std::sig_atomic_t>(info->si_pid);
        for (int i = 0; i < kAskers; ++i)
            if (gAskers[i] == pid) gAskers[i] = 0;
        // Nothing left in force: the process is back as it was before the request.
        if (!AnyRequest()) ::sigaction(SIGINT, &gOwnAction, nullptr);
        return;
    }
    if (!ownUser || value != kAskedToEnd) {
        if (!gPlain && !AnyRequest()) DefaultSigint();
        gPlain = 1;
        Wake(signalNumber);
        return;
    }
    const bool first = !AnyRequest();
    const auto pid = static_cast<std::sig_atomic_t>(info->si_pid);
    bool recorded = false;
    for (int i = 0; i < kAskers && !recorded; ++i) recorded = gAskers[i] == pid;
    for (int i = 0; i < kAskers && !recorded; ++i)
        if (gAskers[i] == 0) {
            gAskers[i] = pid;
            recorded = true;
        }
    if (!recorded) gUnrecorded = 1;
    if (first) DefaultSigint();
    Wake(signalNumber);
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
        // until the code is back where the program ends. A request already withdrawn ends none.
        if (EndRequested()) QCoreApplication::exit(0);
    });
    sigset_t mask;
    sigemptyset(&mask);
    sigaddset(&mask, SIGTERM);
    sigaddset(&mask, SIGINT);
    sigaddset(&mask, TaskSignal());
    gOwnAction.sa_sigaction = OnSignal;
    gOwnAction.sa_mask = mask;
    gOwnAction.sa_flags = SA_RESTART | SA_SIGINFO;
    ::sigaction(SIGTERM, &gOwnAction, nullptr);
    ::sigaction(SIGINT, &gOwnAction, nullptr);
    struct sigaction task {};
    task.sa_sigaction = OnTaskSignal;
    task.sa_mask = mask;
    task.sa_flags = SA_RESTART | SA_SIGINFO;
    ::sigaction(TaskSignal(), &task, nullptr);
}

bool EndRequested()
{
    if (gActedOn) return true;
    // The asker is read with the request, in one look: a withdrawal that comes after this look
    // finds the program already stopping.
    std::sig_atomic_t asker = 0;
    for (int i = 0; i < kAskers && asker == 0; ++i) asker = gAskers[i];
    if (asker == 0 && !gPlain && !gUnrecorded) return false;
    gActedFor = asker;
    gActedOn = 1;
    return true;
}

bool AskToEnd(long long pid)
{
    if (pid <= 1) return false;
    union sigval value {
    };
    value.sival_int = kAskedToEnd;
    return ::sigqueue(static_cast<pid_t>(pid), TaskSignal(), value) == 0;
}

bool WithdrawAskToEnd(long long pid)
{
    if (pid <= 1) return false;
    union sigval value {
    };
    value.sival_int = kWithdrawn;
    return ::sigqueue(static_cast<pid_t>(pid), TaskSignal(), value) == 0;
}

long long EndAskedBy()
{
    for (int i = 0; i < kAskers; ++i)
        if (gAskers[i] != 0) return gAskers[i];
    return gActedFor;
}

}  // namespace platform
