#include "platform/host/X11ErrorGuard.h"

// Before Xlib's own header: SDL's brings it in with its macros, which XlibSymbols.h then ends.
#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xproto.h>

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

// Whether the error says that the watched window is not there: a core request's BadWindow or
// BadDrawable about it, or an extension's own error about it (OpenGL's drawable on X, say). The
// program's window exists until the program destroys it, which ends the watch first.
bool WatchedWindowGone(const XErrorEvent& error)
{
    const Window window = watchedWindow.load();
    return window != 0 && error.resourceid == window &&
           (error.error_code == BadWindow || error.error_code == BadDrawable ||
            error.error_code >= FirstExtensionError);
}

int Guard(Display* display, XErrorEvent* error)
{
    if (Harmless(*error)) {
        return 0;
    }
    if (WatchedWindowGone(*error)) {
        NoteLoss(X11Loss::kWindow);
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
    const XlibCalls* x = Xlib();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (x == nullptr || window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11) {
        UnwatchX11GameWindow();
        return;
    }
    // Without Xlib's exit handler (before Xlib 1.7) a lost connection still ends the process.
    if (x->SetIOErrorExitHandler != nullptr) {
        x->SetIOErrorExitHandler(info.info.x11.display, &KeepRunning, nullptr);
        watchedDisplay.store(info.info.x11.display);
    }
    watchedWindow.store(info.info.x11.window);
    // SDL tells nothing of a window destroyed from outside; its X event does.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void UnwatchX11GameWindow()
{
    watchedWindow.store(0);
}

void AnswerUnmapWait(SDL_Window* window)
{
    const XlibCalls* x = Xlib();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (x == nullptr || firstLoss.load() == X11Loss::kNone || window == nullptr ||
        SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    // Put in the connection's queue, where SDL's wait looks before it reads from the server. SDL
    // may find the window unmapped and not wait; the event then stays unread, as SDL reads no more.
    XEvent unmap{};
    unmap.xunmap.type = UnmapNotify;
    unmap.xunmap.display = info.info.x11.display;
    unmap.xunmap.event = info.info.x11.window;
    unmap.xunmap.window = info.info.x11.window;
    x->PutBackEvent(info.info.x11.display, &unmap);
}

void NoteX11Event(const SDL_SysWMmsg* message)
{
    if (message == nullptr || message->subsystem != SDL_SYSWM_X11) {
        return;
    }
    const XEvent& event = message->msg.x11.event;
    const Window window = watchedWindow.load();
    if (event.type == DestroyNotify && window != 0 && event.xdestroywindow.window == window) {
        NoteLoss(X11Loss::kWindow);
    }
}

X11Loss X11LossSeen()
{
    return firstLoss.load();
}
