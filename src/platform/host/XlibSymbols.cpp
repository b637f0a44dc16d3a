// Before Xlib's own header: SDL's brings it in with its macros, which XlibSymbols.h then ends.
#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/host/XlibSymbols.h"

#include <dlfcn.h>

namespace {

// Looks the function up into call; whether it was found.
template <typename F>
bool Look(F& call, const char* name)
{
    // RTLD_DEFAULT searches the process's global symbol scope, so a symbol of a library loaded
    // privately (RTLD_LOCAL) is not found here; the cast gives the address the member's type,
    // taken from Xlib's own declaration.
    call = reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
    return call != nullptr;
}

}  // namespace

const XlibCalls* Xlib()
{
    static XlibCalls s_calls;
    // A local static's initializer runs once, on the first call, even when several threads call at
    // the same time. The && chain stops at the first name not found, leaving later members null,
    // but the table is then never handed out. The last lookup's || true lets an Xlib without that
    // call pass.
    static const bool s_complete =
        Look(s_calls.InternAtom, "XInternAtom") && Look(s_calls.GetWindowProperty, "XGetWindowProperty") &&
        Look(s_calls.ChangeProperty, "XChangeProperty") && Look(s_calls.Free, "XFree") &&
        Look(s_calls.QueryTree, "XQueryTree") && Look(s_calls.GetGeometry, "XGetGeometry") &&
        Look(s_calls.TranslateCoordinates, "XTranslateCoordinates") &&
        Look(s_calls.GetWindowAttributes, "XGetWindowAttributes") &&
        Look(s_calls.ChangeWindowAttributes, "XChangeWindowAttributes") && Look(s_calls.UnmapWindow, "XUnmapWindow") &&
        Look(s_calls.MapRaised, "XMapRaised") && Look(s_calls.MoveResizeWindow, "XMoveResizeWindow") &&
        Look(s_calls.RaiseWindow, "XRaiseWindow") && Look(s_calls.SetInputFocus, "XSetInputFocus") &&
        Look(s_calls.SendEvent, "XSendEvent") && Look(s_calls.CheckTypedWindowEvent, "XCheckTypedWindowEvent") &&
        Look(s_calls.CheckIfEvent, "XCheckIfEvent") && Look(s_calls.PutBackEvent, "XPutBackEvent") &&
        Look(s_calls.Sync, "XSync") && Look(s_calls.Flush, "XFlush") &&
        Look(s_calls.Utf8TextListToTextProperty, "Xutf8TextListToTextProperty") &&
        Look(s_calls.SetWMName, "XSetWMName") && Look(s_calls.SetErrorHandler, "XSetErrorHandler") &&
        Look(s_calls.QueryExtension, "XQueryExtension") && Look(s_calls.SetIOErrorHandler, "XSetIOErrorHandler") &&
        Look(s_calls.UnlockDisplay, "XUnlockDisplay") &&
        (Look(s_calls.SetIOErrorExitHandler, "XSetIOErrorExitHandler") || true);
    return s_complete ? &s_calls : nullptr;
}

const XrandrCalls* Xrandr()
{
    static XrandrCalls s_calls;
    // Looked up apart from Xlib's table, so a missing RandR library leaves Xlib() usable and only
    // this returns nullptr.
    static const bool s_complete = Look(s_calls.GetScreenResourcesCurrent, "XRRGetScreenResourcesCurrent") &&
                                   Look(s_calls.FreeScreenResources, "XRRFreeScreenResources") &&
                                   Look(s_calls.GetOutputInfo, "XRRGetOutputInfo") &&
                                   Look(s_calls.FreeOutputInfo, "XRRFreeOutputInfo");
    return s_complete ? &s_calls : nullptr;
}

bool XWindowOf(SDL_Window* window, Display*& display, Window& xwindow)
{
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo needs the caller's SDL version in info.version before it fills in the
    // rest.
    SDL_VERSION(&info.version);
    // Xlib() is checked first so that no caller is handed a connection whose calls it cannot make.
    if (window == nullptr || Xlib() == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    // The outputs are written only on success; on false they keep whatever the caller passed in.
    display = info.info.x11.display;
    xwindow = info.info.x11.window;
    return true;
}
