#include "platform/host/X11ErrorGuard.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <dlfcn.h>

#include <atomic>
#include <cstring>

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);

// The handler the guard stands before; written once, before the guard can be called.
std::atomic<ErrorHandler> previousHandler{nullptr};

int Guard(Display* display, XErrorEvent* error)
{
    // SDL wakes a waiting thread with an event sent to a window of its own; when that window has
    // just been closed the event is simply not needed any more.
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) {
        return 0;
    }
    const ErrorHandler previous = previousHandler.load();
    return previous != nullptr ? previous(display, error) : 0;
}

}  // namespace

void GuardX11Errors()
{
    static bool bDone = false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (bDone || driver == nullptr || std::strcmp(driver, "x11") != 0) {
        return;
    }
    bDone = true;
    // Xlib is there as SDL's own library; the program does not link it itself.
    auto set = reinterpret_cast<SetErrorHandler>(dlsym(RTLD_DEFAULT, "XSetErrorHandler"));
    if (set == nullptr) {
        return;
    }
    previousHandler.store(set(&Guard));
}
