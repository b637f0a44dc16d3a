// Xlib's functions as the process has them: SDL brings Xlib in for its x11 video driver, and the
// program does not link it itself, so that it runs where SDL uses another driver. The host's X
// calls are one table, looked up by name once. Any thread.
//
// Only the host's X implementation files include this. Xlib's macros whose names clash with the
// program's own words (None, Bool, Status, True, False) end here: the values the X files need of
// them are kXNone, kXFalse and kXTrue, so that an enumerator or a type named None, or a Status of
// the program's, means what it says in a file that includes this one.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>

// Each member has the type of the Xlib function of its name with "X" in front.
struct XlibCalls {
    decltype(&XInternAtom) InternAtom = nullptr;
    decltype(&XGetWindowProperty) GetWindowProperty = nullptr;
    decltype(&XChangeProperty) ChangeProperty = nullptr;
    decltype(&XFree) Free = nullptr;
    decltype(&XQueryTree) QueryTree = nullptr;
    decltype(&XGetGeometry) GetGeometry = nullptr;
    decltype(&XTranslateCoordinates) TranslateCoordinates = nullptr;
    decltype(&XGetWindowAttributes) GetWindowAttributes = nullptr;
    decltype(&XChangeWindowAttributes) ChangeWindowAttributes = nullptr;
    decltype(&XUnmapWindow) UnmapWindow = nullptr;
    decltype(&XMapRaised) MapRaised = nullptr;
    decltype(&XMoveResizeWindow) MoveResizeWindow = nullptr;
    decltype(&XRaiseWindow) RaiseWindow = nullptr;
    decltype(&XSetInputFocus) SetInputFocus = nullptr;
    decltype(&XSendEvent) SendEvent = nullptr;
    decltype(&XCheckTypedWindowEvent) CheckTypedWindowEvent = nullptr;
    decltype(&XCheckIfEvent) CheckIfEvent = nullptr;
    decltype(&XPutBackEvent) PutBackEvent = nullptr;
    decltype(&XSync) Sync = nullptr;
    decltype(&XFlush) Flush = nullptr;
    decltype(&Xutf8TextListToTextProperty) Utf8TextListToTextProperty = nullptr;
    decltype(&XSetWMName) SetWMName = nullptr;
    decltype(&XSetErrorHandler) SetErrorHandler = nullptr;
    decltype(&XQueryExtension) QueryExtension = nullptr;
    decltype(&XSetIOErrorHandler) SetIOErrorHandler = nullptr;
    decltype(&XUnlockDisplay) UnlockDisplay = nullptr;
    // Xlib 1.7 and later only; nullptr in an older one, and the rest of the table is used all the same.
    decltype(&XSetIOErrorExitHandler) SetIOErrorExitHandler = nullptr;
};

// The table when every call of it is in the process's global symbol scope; nullptr when one is
// not (an SDL that loads Xlib privately at run time, or none at all), and then no X call is made.
const XlibCalls* Xlib();

struct SDL_Window;

// The X connection and window of an SDL window; false where it is not on X (or Xlib's calls
// cannot be found). Any thread that may use the window.
bool XWindowOf(SDL_Window* window, Display*& display, Window& xwindow);

// RandR's calls, in a table of their own: a process may have Xlib without the RandR library.
// Each member has the type of the RandR function of its name with "XRR" in front.
struct XrandrCalls {
    decltype(&XRRGetScreenResourcesCurrent) GetScreenResourcesCurrent = nullptr;
    decltype(&XRRFreeScreenResources) FreeScreenResources = nullptr;
    decltype(&XRRGetOutputInfo) GetOutputInfo = nullptr;
    decltype(&XRRFreeOutputInfo) FreeOutputInfo = nullptr;
};

// The table when every call of it is in the process's global symbol scope (SDL's x11 driver links
// the RandR library); nullptr when one is not.
const XrandrCalls* Xrandr();

// Xlib's values of the macros undone below.
constexpr long kXNone = 0L;
constexpr int kXFalse = 0;
constexpr int kXTrue = 1;

#undef None
#undef Bool
#undef Status
#undef True
#undef False
