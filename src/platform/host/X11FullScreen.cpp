#include "platform/host/X11FullScreen.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>

#include "platform/host/XlibSymbols.h"

namespace {

using InternAtom = Atom (*)(Display*, const char*, int);
using GetProperty = int (*)(Display*, Window, Atom, long, long, int, Atom, Atom*, int*, unsigned long*, unsigned long*,
                            unsigned char**);
using FreeData = int (*)(void*);
using MoveResize = int (*)(Display*, Window, int, int, unsigned, unsigned);
using Raise = int (*)(Display*, Window);
using Flush = int (*)(Display*);

// Whether a window manager runs that says it shows windows full screen (the root window's list of
// what the window manager supports names the full-screen state).
bool ManagerMakesFullScreen(Display* display)
{
    const auto intern = XlibFunction<InternAtom>("XInternAtom");
    const auto get = XlibFunction<GetProperty>("XGetWindowProperty");
    const auto freeData = XlibFunction<FreeData>("XFree");
    if (intern == nullptr || get == nullptr || freeData == nullptr) {
        return true;  // nothing can be done by hand either
    }
    const Atom supported = intern(display, "_NET_SUPPORTED", False);
    const Atom fullScreen = intern(display, "_NET_WM_STATE_FULLSCREEN", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (get(display, DefaultRootWindow(display), supported, 0, 4096, False, XA_ATOM, &type, &format, &count, &after,
            &data) == Success &&
        data != nullptr && format == 32) {
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count && !found; ++i) {
            found = atoms[i] == fullScreen;
        }
    }
    if (data != nullptr) {
        freeData(data);
    }
    return found;
}

}  // namespace

void CoverScreenWhereUnmanaged(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11 ||
        ManagerMakesFullScreen(info.info.x11.display)) {
        return;
    }
    const auto moveResize = XlibFunction<MoveResize>("XMoveResizeWindow");
    const auto raise = XlibFunction<Raise>("XRaiseWindow");
    const auto flush = XlibFunction<Flush>("XFlush");
    SDL_Rect bounds{};
    if (moveResize == nullptr || raise == nullptr || flush == nullptr ||
        SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) != 0) {
        return;
    }
    Display* display = info.info.x11.display;
    moveResize(display, info.info.x11.window, bounds.x, bounds.y, static_cast<unsigned>(bounds.w),
               static_cast<unsigned>(bounds.h));
    raise(display, info.info.x11.window);
    flush(display);
}
