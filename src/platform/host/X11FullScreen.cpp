#include "platform/host/X11FullScreen.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>

#include <chrono>
#include <thread>

#include "platform/host/XlibSymbols.h"

namespace {

// The window's X connection and X window under SDL's x11 driver, with Xlib's calls.
struct XWindowRef {
    const XlibCalls* x = nullptr;
    Display* display = nullptr;
    Window window = 0;
    Window root = 0;
};

bool RefOf(SDL_Window* window, XWindowRef& ref)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    ref.x = Xlib();
    ref.display = info.info.x11.display;
    ref.window = info.info.x11.window;
    ref.root = ref.display != nullptr ? DefaultRootWindow(ref.display) : 0;
    return ref.x != nullptr && ref.display != nullptr;
}

// The window's parent (0 when it cannot be read).
Window ParentOf(const XWindowRef& ref, Window window)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (ref.x->QueryTree(ref.display, window, &root, &parent, &children, &count) == 0) {
        return 0;
    }
    if (children != nullptr) {
        ref.x->Free(children);
    }
    return parent;
}

// Whether a window manager runs: someone redirects the root's children to itself.
bool ManagerRuns(const XWindowRef& ref)
{
    XWindowAttributes root{};
    return ref.x->GetWindowAttributes(ref.display, ref.root, &root) != 0 &&
           (root.all_event_masks & SubstructureRedirectMask) != 0;
}

// Whether the window manager says it shows windows full screen (the root window's list of what the
// window manager supports names the full-screen state).
bool ManagerMakesFullScreen(const XWindowRef& ref)
{
    const Atom supported = ref.x->InternAtom(ref.display, "_NET_SUPPORTED", False);
    const Atom fullScreen = ref.x->InternAtom(ref.display, "_NET_WM_STATE_FULLSCREEN", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (ref.x->GetWindowProperty(ref.display, ref.root, supported, 0, 4096, False, XA_ATOM, &type, &format, &count,
                                 &after, &data) == Success &&
        data != nullptr && format == 32) {
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count && !found; ++i) {
            found = atoms[i] == fullScreen;
        }
    }
    if (data != nullptr) {
        ref.x->Free(data);
    }
    return found;
}

// Waits, within a bound, until done() holds; whether it did. The server is asked afresh each time.
template <typename Done>
bool WaitForServer(const XWindowRef& ref, Done done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    for (;;) {
        ref.x->Sync(ref.display, False);
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Drops the window's unmap and map notices from the queue: the window leaves and comes back here
// within one call, and SDL, hearing of it, would take it out of full screen and put it back.
void DropMapNotices(const XWindowRef& ref)
{
    XEvent ev;
    while (ref.x->CheckTypedWindowEvent(ref.display, ref.window, UnmapNotify, &ev) != 0) {
    }
    while (ref.x->CheckTypedWindowEvent(ref.display, ref.window, MapNotify, &ev) != 0) {
    }
}

void SetOverrideRedirect(const XWindowRef& ref, bool bOn)
{
    XSetWindowAttributes attributes{};
    attributes.override_redirect = bOn ? True : False;
    ref.x->ChangeWindowAttributes(ref.display, ref.window, CWOverrideRedirect, &attributes);
}

}  // namespace

FrameSides MeasuredFrame(SDL_Window* window)
{
    XWindowRef ref;
    if (!RefOf(window, ref)) {
        return {};
    }
    Window top = ref.window;
    for (Window parent = ParentOf(ref, top); parent != 0 && parent != ref.root; parent = ParentOf(ref, top)) {
        top = parent;
    }
    if (top == ref.window) {
        return {};
    }
    Window root = 0;
    int frameX = 0;
    int frameY = 0;
    unsigned frameW = 0;
    unsigned frameH = 0;
    unsigned frameBorder = 0;
    unsigned depth = 0;
    int clientX = 0;
    int clientY = 0;
    unsigned clientW = 0;
    unsigned clientH = 0;
    unsigned clientBorder = 0;
    Window child = 0;
    if (ref.x->GetGeometry(ref.display, top, &root, &frameX, &frameY, &frameW, &frameH, &frameBorder, &depth) == 0 ||
        ref.x->GetGeometry(ref.display, ref.window, &root, &clientX, &clientY, &clientW, &clientH, &clientBorder,
                           &depth) == 0 ||
        ref.x->TranslateCoordinates(ref.display, ref.window, ref.root, 0, 0, &clientX, &clientY, &child) == 0) {
        return {};
    }
    // The frame's corner is the outer corner of its border; the client's is inside its own.
    const FrameSides sides{clientX - frameX, clientY - frameY,
                           frameX + static_cast<int>(frameW + 2 * frameBorder) - (clientX + static_cast<int>(clientW)),
                           frameY + static_cast<int>(frameH + 2 * frameBorder) - (clientY + static_cast<int>(clientH))};
    if (sides.left < 0 || sides.top < 0 || sides.right < 0 || sides.bottom < 0) {
        return {};  // not a frame around the client
    }
    return sides;
}

bool ClientCornerNow(SDL_Window* window, SDL_Point& corner)
{
    XWindowRef ref;
    Window child = 0;
    return RefOf(window, ref) &&
           ref.x->TranslateCoordinates(ref.display, ref.window, ref.root, 0, 0, &corner.x, &corner.y, &child) != 0;
}

bool WaitForMoveFrom(SDL_Window* window, const SDL_Point& from, SDL_Point& landed)
{
    XWindowRef ref;
    Window child = 0;
    return RefOf(window, ref) && WaitForServer(ref, [&] {
               return ref.x->TranslateCoordinates(ref.display, ref.window, ref.root, 0, 0, &landed.x, &landed.y,
                                                  &child) != 0 &&
                      (landed.x != from.x || landed.y != from.y);
           });
}

bool WaitUntilAt(SDL_Window* window, const SDL_Point& at)
{
    XWindowRef ref;
    Window child = 0;
    SDL_Point now{};
    return RefOf(window, ref) && WaitForServer(ref, [&] {
               return ref.x->TranslateCoordinates(ref.display, ref.window, ref.root, 0, 0, &now.x, &now.y, &child) !=
                          0 &&
                      now.x == at.x && now.y == at.y;
           });
}

bool WindowManagerRuns(SDL_Window* window)
{
    XWindowRef ref;
    return !RefOf(window, ref) || ManagerRuns(ref);
}

bool CoverScreenWhereUnmanaged(SDL_Window* window)
{
    XWindowRef ref;
    SDL_Rect bounds{};
    if (!RefOf(window, ref) || ManagerMakesFullScreen(ref) ||
        SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) != 0) {
        return false;
    }
    const auto w = static_cast<unsigned>(bounds.w);
    const auto h = static_cast<unsigned>(bounds.h);
    if (!ManagerRuns(ref)) {
        ref.x->MoveResizeWindow(ref.display, ref.window, bounds.x, bounds.y, w, h);
        ref.x->RaiseWindow(ref.display, ref.window);
        ref.x->Flush(ref.display);
        return false;
    }
    // A window manager frames the window and places it, the frame's title bar over the screen's
    // top: it lets go of a window that is unmapped (putting it back on the root), and never takes
    // one that asks to be left alone.
    ref.x->UnmapWindow(ref.display, ref.window);
    WaitForServer(ref, [&] { return ParentOf(ref, ref.window) == ref.root; });
    SetOverrideRedirect(ref, true);
    ref.x->MoveResizeWindow(ref.display, ref.window, bounds.x, bounds.y, w, h);
    ref.x->MapRaised(ref.display, ref.window);
    ref.x->Sync(ref.display, False);
    // Nobody hands the keyboard to a window no window manager knows of.
    ref.x->SetInputFocus(ref.display, ref.window, RevertToParent, CurrentTime);
    ref.x->Sync(ref.display, False);
    DropMapNotices(ref);
    return true;
}

void HandBackToManager(SDL_Window* window)
{
    XWindowRef ref;
    if (!RefOf(window, ref)) {
        return;
    }
    ref.x->UnmapWindow(ref.display, ref.window);
    SetOverrideRedirect(ref, false);
    ref.x->MapRaised(ref.display, ref.window);
    // Framed again before the program places it, so that its place counts the frame.
    WaitForServer(ref, [&] {
        XWindowAttributes attributes{};
        return !ManagerRuns(ref) || (ParentOf(ref, ref.window) != ref.root &&
                                     ref.x->GetWindowAttributes(ref.display, ref.window, &attributes) != 0 &&
                                     attributes.map_state == IsViewable);
    });
    DropMapNotices(ref);
}
