#include "platform/host/X11ErrorGuard.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <atomic>
#include <thread>

#include "platform/host/XlibSymbols.h"

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);

// The handler the guard stands before, and whether it is known yet: Xlib hands it over only in
// exchange for the guard, so an error that comes in that moment waits for it.
std::atomic<ErrorHandler> previousHandler{nullptr};
std::atomic<bool> previousKnown{false};

bool Harmless(const XErrorEvent& error)
{
    return (error.error_code == BadWindow && error.request_code == X_SendEvent) ||
           (error.error_code == BadMatch && error.request_code == X_SetInputFocus);
}

int Guard(Display* display, XErrorEvent* error)
{
    if (Harmless(*error)) {
        return 0;
    }
    while (!previousKnown.load()) {
        std::this_thread::yield();
    }
    const ErrorHandler previous = previousHandler.load();
    return previous != nullptr ? previous(display, error) : 0;
}

}  // namespace

bool GuardX11Errors()
{
    static bool bDone = false;
    static bool bGuarded = false;
    if (bDone) {
        return bGuarded;
    }
    bDone = true;
    const XlibCalls* x = Xlib();
    if (x == nullptr) {
        return false;
    }
    previousHandler.store(x->SetErrorHandler(&Guard));
    previousKnown.store(true);
    bGuarded = true;
    return true;
}
