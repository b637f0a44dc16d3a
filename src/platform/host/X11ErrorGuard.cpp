#include "platform/host/X11ErrorGuard.h"

// Before Xlib's own header: SDL's brings it in with its macros, which XlibSymbols.h then ends.
#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xproto.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <thread>

#include "platform/host/XlibSymbols.h"

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);

// The handler the guard stands before, and whether it is known yet: Xlib hands it over only in
// exchange for the guard, so an error that comes in that moment waits for it.
std::atomic<ErrorHandler> previousHandler{nullptr};
std::atomic<bool> previousKnown{false};

// The watched game window and its display's connection (0 and nullptr: none), and the first loss.
std::atomic<Window> watchedWindow{0};
std::atomic<Display*> watchedDisplay{nullptr};
std::atomic<X11Loss> firstLoss{X11Loss::kNone};

// The watched dialog windows, 0 in a free slot: a box may open above a dialog, and no more.
std::array<std::atomic<Window>, 4> watchedDialogs{};

void NoteLoss(X11Loss loss)
{
    X11Loss none = X11Loss::kNone;
    firstLoss.compare_exchange_strong(none, loss);
}

bool Harmless(const XErrorEvent& error)
{
    return (error.error_code == BadWindow && error.request_code == X_SendEvent) ||
           (error.error_code == BadMatch && error.request_code == X_SetInputFocus);
}

// The loss that the window's destruction is: the game window's, a dialog's, or none for a window
// that is not watched (or 0).
X11Loss LossOfWindow(Window window)
{
    if (window == 0) {
        return X11Loss::kNone;
    }
    if (window == watchedWindow.load()) {
        return X11Loss::kWindow;
    }
    for (const std::atomic<Window>& dialog : watchedDialogs) {
        if (dialog.load() == window) {
            return X11Loss::kDialogWindow;
        }
    }
    return X11Loss::kNone;
}

// The loss that the error tells of: a core request's BadWindow or BadDrawable about a watched
// window, or an extension's error about it (OpenGL's drawable on X, XInput's events of a window),
// says that the window is not there. The program's windows exist until the program destroys them,
// which ends their watch first. kNone for any other error.
X11Loss WatchedWindowGone(const XErrorEvent& error)
{
    const bool bAboutWindow =
        error.error_code == BadWindow || error.error_code == BadDrawable || error.error_code >= FirstExtensionError;
    return bAboutWindow ? LossOfWindow(error.resourceid) : X11Loss::kNone;
}

int Guard(Display* display, XErrorEvent* error)
{
    if (Harmless(*error)) {
        return 0;
    }
    if (const X11Loss loss = WatchedWindowGone(*error); loss != X11Loss::kNone) {
        NoteLoss(loss);
        return 0;
    }
    // Once the display went away the program is closing: what SDL still asks of the window or the
    // connection fails, and none of it matters any more.
    if (firstLoss.load() != X11Loss::kNone) {
        return 0;
    }
    while (!previousKnown.load()) {
        std::this_thread::yield();
    }
    const ErrorHandler previous = previousHandler.load();
    return previous != nullptr ? previous(display, error) : 0;
}

// Xlib's handler of a lost connection, on whatever thread met the loss. Xlib calls the connection's
// exit handler after it (chosen before this handler runs): for the watched display that one returns
// (below), and the host closes the program in order once the main thread sees the loss. Another
// connection still ends the process there, as Xlib does, with the program's line: SDL's second
// connection, on which another thread wakes the main thread's wait for events (the host never
// closes it after a loss), or the one SDL opens for a box of its own.
int ConnectionLost(Display* display)
{
    NoteLoss(X11Loss::kDisplay);
    // Xlib's exit follows at once on another connection, also where the watched one met the loss
    // first (a wake-up sent just before the server ended): the program's close never comes to
    // say why, so this line does. After a loss the host closes none of SDL's connections, so no
    // close of the program says it a second time.
    if (display != watchedDisplay.load()) {
        std::fputs("quillborn4-player: the display went away (the connection to the X display was lost)\n", stderr);
    }
    return 0;
}

// In place of Xlib's exit at a lost connection: back to the call that met it, which returns with
// nothing done, as every later call on the connection does. Xlib takes the connection's lock for
// the exit it expects and never gives it back; it is given back here, or the program's other
// threads would wait for it for ever at their next call.
void KeepRunning(Display* display, void*)
{
    if (const XlibCalls* x = Xlib()) {
        x->UnlockDisplay(display);
    }
}

// Readies the watch of an SDL window on X: the loss of its connection lets the program go on, and
// SDL hands on the X events that tell of a window destroyed (SDL tells nothing of one itself).
// false, with nothing done, for a window that is not on X or without Xlib.
bool WatchConnectionOf(SDL_Window* window, Window& xWindow)
{
    const XlibCalls* x = Xlib();
    Display* display = nullptr;
    if (x == nullptr || !XWindowOf(window, display, xWindow)) {
        return false;
    }
    // Without Xlib's exit handler (before Xlib 1.7) a lost connection still ends the process.
    if (x->SetIOErrorExitHandler != nullptr) {
        x->SetIOErrorExitHandler(display, &KeepRunning, nullptr);
        watchedDisplay.store(display);
    }
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    return true;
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
    x->SetIOErrorHandler(&ConnectionLost);
    bGuarded = true;
    return true;
}

void WatchX11GameWindow(SDL_Window* window)
{
    Window xWindow = 0;
    if (!WatchConnectionOf(window, xWindow)) {
        UnwatchX11GameWindow();
        return;
    }
    watchedWindow.store(xWindow);
}

void UnwatchX11GameWindow()
{
    watchedWindow.store(0);
}

void WatchX11DialogWindow(SDL_Window* window)
{
    Window xWindow = 0;
    if (!WatchConnectionOf(window, xWindow)) {
        return;
    }
    for (std::atomic<Window>& slot : watchedDialogs) {
        Window empty = 0;
        if (slot.compare_exchange_strong(empty, xWindow)) {
            return;
        }
    }
}

void UnwatchX11DialogWindow(SDL_Window* window)
{
    Display* display = nullptr;
    Window xWindow = 0;
    if (!XWindowOf(window, display, xWindow)) {
        return;
    }
    for (std::atomic<Window>& slot : watchedDialogs) {
        Window watched = xWindow;
        slot.compare_exchange_strong(watched, 0);
    }
}

void AnswerUnmapWait(SDL_Window* window)
{
    const XlibCalls* x = Xlib();
    Display* display = nullptr;
    Window xWindow = 0;
    if (x == nullptr || firstLoss.load() == X11Loss::kNone || !XWindowOf(window, display, xWindow)) {
        return;
    }
    // Put in the connection's queue, where SDL's wait looks before it reads from the server. SDL
    // may find the window unmapped and not wait; the event then stays unread, as SDL reads no more.
    XEvent unmap{};
    unmap.xunmap.type = UnmapNotify;
    unmap.xunmap.display = display;
    unmap.xunmap.event = xWindow;
    unmap.xunmap.window = xWindow;
    x->PutBackEvent(display, &unmap);
}

void NoteX11Event(const SDL_SysWMmsg* message)
{
    if (message == nullptr || message->subsystem != SDL_SYSWM_X11) {
        return;
    }
    const XEvent& event = message->msg.x11.event;
    if (event.type == DestroyNotify) {
        if (const X11Loss loss = LossOfWindow(event.xdestroywindow.window); loss != X11Loss::kNone) {
            NoteLoss(loss);
        }
    }
}

X11Loss X11LossSeen()
{
    return firstLoss.load();
}
