#include "platform/win/ProcessSetup.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <iterator>

unsigned KeepStandardStreamsOpen()
{
    unsigned opened = 0;
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        // Opened in order from 0, the lowest free number is this one. Input reads nothing from it,
        // output is thrown away; it stays open for the whole run.
        const int null = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (null != -1 && null != fd) {
            // Not the number asked for (another thread opened a file meanwhile): put it in place.
            dup2(null, fd);
            close(null);
        }
        opened |= 1u << fd;
    }
    return opened;
}

namespace {

constexpr int kCloseSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Set by the signal handler, cleared when the close is taken. Lock-free, so that the handler may
// set it whatever the interrupted thread was doing.
std::atomic<bool> g_bCloseSignal{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void SetAction(int nSignal, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    // Calls the signal interrupts go on as if it had not come (the flag is read by the pump).
    action.sa_flags = SA_RESTART;
    // While the handler runs the other close signals wait, so that one sent right after the first
    // meets the default action the handler puts back, not a second run of the handler.
    sigemptyset(&action.sa_mask);
    for (const int nClose : kCloseSignals) {
        sigaddset(&action.sa_mask, nClose);
    }
    sigaction(nSignal, &action, nullptr);
}

// Which of kCloseSignals the program takes: not one that it was started with ignored (`nohup`
// ignores SIGHUP, a shell's background job SIGINT), which stays ignored. Set before any handler
// is installed, only read after.
bool g_bCaught[std::size(kCloseSignals)] = {};

// Close signals that reached the handler.
std::atomic<int> g_nCloseSignals{0};
static_assert(std::atomic<int>::is_always_lock_free);

// Only async-signal-safe work: sigaction, raise and lock-free atomics; errno is left as it was.
void OnCloseSignal(int nSignal)
{
    const int savedErrno = errno;
    if (g_nCloseSignals.fetch_add(1) == 0) {
        for (std::size_t i = 0; i < std::size(kCloseSignals); ++i) {
            if (g_bCaught[i]) {
                SetAction(kCloseSignals[i], SIG_DFL);
            }
        }
        g_bCloseSignal.store(true);
    } else {
        // A second one that another thread took before the first had put the default action back:
        // it ends the program as the default action does, once this handler returns (the signal
        // is blocked in this thread until then).
        SetAction(nSignal, SIG_DFL);
        raise(nSignal);
    }
    errno = savedErrno;
}

}  // namespace

void PrepareProcess()
{
    SetAction(SIGPIPE, SIG_IGN);
    for (std::size_t i = 0; i < std::size(kCloseSignals); ++i) {
        struct sigaction current {};
        g_bCaught[i] = sigaction(kCloseSignals[i], nullptr, &current) == 0 && current.sa_handler != SIG_IGN;
    }
    for (std::size_t i = 0; i < std::size(kCloseSignals); ++i) {
        if (g_bCaught[i]) {
            SetAction(kCloseSignals[i], OnCloseSignal);
        }
    }
}

bool CloseSignalPending()
{
    return g_bCloseSignal.load();
}

bool TakeCloseSignal()
{
    return g_bCloseSignal.exchange(false);
}
