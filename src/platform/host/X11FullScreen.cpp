#include "platform/host/X11FullScreen.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/host/XlibSymbols.h"

namespace {

// How long a window manager is given to say which frame it will draw around a window: it answers
// at once when it answers at all, but a loaded machine may keep it from running for a while.
constexpr std::chrono::milliseconds kFrameAnswerBound(500);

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

// Whether one of the screen's RandR outputs has a name Xwayland gives its outputs.
bool HasXwaylandOutput(const XWindowRef& ref)
{
    const XrandrCalls* rr = Xrandr();
    XRRScreenResources* screen = rr != nullptr ? rr->GetScreenResourcesCurrent(ref.display, ref.root) : nullptr;
    if (screen == nullptr) {
        return false;
    }
    bool bFound = false;
    for (int i = 0; i < screen->noutput && !bFound; ++i) {
        XRROutputInfo* output = rr->GetOutputInfo(ref.display, screen, screen->outputs[i]);
        if (output != nullptr) {
            bFound = output->name != nullptr && std::strncmp(output->name, "XWAYLAND", 8) == 0;
            rr->FreeOutputInfo(output);
        }
    }
    rr->FreeScreenResources(screen);
    return bFound;
}

// Whether a window manager runs: someone redirects the root's children to itself.
bool ManagerRuns(const XWindowRef& ref)
{
    XWindowAttributes root{};
    return ref.x->GetWindowAttributes(ref.display, ref.root, &root) != 0 &&
           (root.all_event_masks & SubstructureRedirectMask) != 0;
}

// The window's property of the type as its 32-bit items (at most `most`); empty where it has none.
std::vector<unsigned long> PropertyItems(const XWindowRef& ref, Window window, Atom property, Atom wantedType,
                                         long most)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    if (ref.x->GetWindowProperty(ref.display, window, property, 0, most, kXFalse, wantedType, &type, &format, &count,
                                 &after, &data) == Success &&
        data != nullptr && format == 32) {
        // Xlib hands 32-bit items over as longs.
        const auto* item = reinterpret_cast<const unsigned long*>(data);
        items.assign(item, item + count);
    }
    if (data != nullptr) {
        ref.x->Free(data);
    }
    return items;
}

// Whether the window manager says it supports the convention named (the root window's list of
// what it supports names it).
bool ManagerSupports(const XWindowRef& ref, const char* name)
{
    const std::vector<unsigned long> atoms =
        PropertyItems(ref, ref.root, ref.x->InternAtom(ref.display, "_NET_SUPPORTED", kXFalse), XA_ATOM, 4096);
    return std::find(atoms.begin(), atoms.end(), ref.x->InternAtom(ref.display, name, kXFalse)) != atoms.end();
}

// Whether the window manager says it shows windows full screen.
bool ManagerMakesFullScreen(const XWindowRef& ref)
{
    return ManagerSupports(ref, "_NET_WM_STATE_FULLSCREEN");
}

// Waits, within a bound, until done() holds; whether it did. The server is asked afresh each time.
template <typename Done>
bool WaitForServer(const XWindowRef& ref, Done done, std::chrono::milliseconds bound = std::chrono::seconds(3))
{
    const auto end = std::chrono::steady_clock::now() + bound;
    for (;;) {
        ref.x->Sync(ref.display, kXFalse);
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

// The PropertyNotify of one property of one window.
struct PropertyNotice {
    Window window = 0;
    Atom property = 0;
};

int IsPropertyNotice(Display*, XEvent* ev, XPointer wanted)
{
    const auto* notice = reinterpret_cast<const PropertyNotice*>(wanted);
    return ev->type == PropertyNotify && ev->xproperty.window == notice->window &&
                   ev->xproperty.atom == notice->property
               ? kXTrue
               : kXFalse;
}

// The window's _NET_FRAME_EXTENTS (left, right, top, bottom); false while it has none.
bool ReadFrameExtents(const XWindowRef& ref, Atom extents, FrameSides& sides)
{
    const std::vector<unsigned long> side = PropertyItems(ref, ref.window, extents, XA_CARDINAL, 4);
    // A frame is never larger than a screen: anything else is not one.
    constexpr unsigned long kLargest = 4096;
    if (side.size() != 4 || std::any_of(side.begin(), side.end(), [](unsigned long v) { return v > kLargest; })) {
        return false;
    }
    sides = FrameSides{static_cast<int>(side[0]), static_cast<int>(side[2]), static_cast<int>(side[1]),
                       static_cast<int>(side[3])};
    return true;
}

void SetOverrideRedirect(const XWindowRef& ref, bool bOn)
{
    XSetWindowAttributes attributes{};
    attributes.override_redirect = bOn ? kXTrue : kXFalse;
    ref.x->ChangeWindowAttributes(ref.display, ref.window, CWOverrideRedirect, &attributes);
}

// The root's child that holds the window: its frame, or the window itself where none frames it.
Window TopOf(const XWindowRef& ref)
{
    Window top = ref.window;
    for (Window parent = ParentOf(ref, top); parent != 0 && parent != ref.root; parent = ParentOf(ref, top)) {
        top = parent;
    }
    return top;
}

}  // namespace

FrameSides MeasuredFrame(SDL_Window* window)
{
    XWindowRef ref;
    if (!RefOf(window, ref)) {
        return {};
    }
    const Window top = TopOf(ref);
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

std::optional<FrameSides> EstimatedFrame(SDL_Window* window)
{
    XWindowRef ref;
    if (!RefOf(window, ref) || !ManagerRuns(ref) || !ManagerSupports(ref, "_NET_REQUEST_FRAME_EXTENTS")) {
        return std::nullopt;
    }
    PropertyNotice notice{ref.window, ref.x->InternAtom(ref.display, "_NET_FRAME_EXTENTS", kXFalse)};
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = ref.window;
    request.xclient.message_type = ref.x->InternAtom(ref.display, "_NET_REQUEST_FRAME_EXTENTS", kXFalse);
    request.xclient.format = 32;
    ref.x->SendEvent(ref.display, ref.root, kXFalse, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    // The window manager answers by setting the property, which the window hears of (SDL selects
    // property changes on its windows). The notice goes back to the queue for SDL, which keeps
    // the frames of its windows.
    WaitForServer(
        ref,
        [&] {
            XEvent ev{};
            if (ref.x->CheckIfEvent(ref.display, &ev, IsPropertyNotice, reinterpret_cast<XPointer>(&notice)) == 0) {
                return false;
            }
            ref.x->PutBackEvent(ref.display, &ev);
            return true;
        },
        kFrameAnswerBound);
    FrameSides sides;
    return ReadFrameExtents(ref, notice.property, sides) ? std::optional<FrameSides>(sides) : std::nullopt;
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

bool ServedByXwayland(SDL_Window* window)
{
    XWindowRef ref;
    if (!RefOf(window, ref)) {
        return false;
    }
    int opcode = 0;
    int firstEvent = 0;
    int firstError = 0;
    if (ref.x->QueryExtension(ref.display, "XWAYLAND", &opcode, &firstEvent, &firstError) != 0) {
        return true;
    }
    return HasXwaylandOutput(ref);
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
    ref.x->Sync(ref.display, kXFalse);
    // Nobody hands the keyboard to a window no window manager knows of.
    ref.x->SetInputFocus(ref.display, ref.window, RevertToParent, CurrentTime);
    ref.x->Sync(ref.display, kXFalse);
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

void AnnounceFrameCorner(SDL_Window* window, const SDL_Point& corner)
{
    XWindowRef ref;
    if (!RefOf(window, ref)) {
        return;
    }
    const Window top = TopOf(ref);
    XWindowAttributes frame{};
    if (top == ref.window || ref.x->GetWindowAttributes(ref.display, top, &frame) == 0) {
        return;
    }
    XEvent moved{};
    moved.xconfigure.type = ConfigureNotify;
    moved.xconfigure.event = ref.root;
    moved.xconfigure.window = top;
    moved.xconfigure.x = corner.x;
    moved.xconfigure.y = corner.y;
    moved.xconfigure.width = frame.width;
    moved.xconfigure.height = frame.height;
    moved.xconfigure.border_width = frame.border_width;
    ref.x->SendEvent(ref.display, ref.root, kXFalse, SubstructureNotifyMask | SubstructureRedirectMask, &moved);
    ref.x->Flush(ref.display);
}
