// The guard before Xlib's error handler: a wake-up sent to a window that was just closed (SDL's
// wake-up of a waiting thread, racing a dialog's close) and the focus asked for a window not yet
// viewable must not end the program, and every other X error still reaches the handler that was
// there before.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "XDesktop.h"
#include "platform/host/X11ErrorGuard.h"

// Last: Xlib's macros would rewrite names in the headers above.
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#undef None
#undef Bool

namespace apptest {
namespace {

int seenRequest = -1;

// Stands for the handler before the guard: notes the failed request and survives.
int NoteError(::Display*, XErrorEvent* error)
{
    seenRequest = error->request_code;
    return 0;
}

// A window id that no client holds: the server's ids start far above it.
constexpr Window kNoWindow = 0x1F;

// Sends a wake-up event to a window that does not exist and waits for the server's answer.
void WakeAClosedWindow(::Display* connection)
{
    XEvent wake{};
    wake.xclient.type = ClientMessage;
    wake.xclient.format = 32;
    XSendEvent(connection, kNoWindow, False, NoEventMask, &wake);
    XSync(connection, False);
}

// In the child of a death test: the guard put in place as the program does, before SDL's x11
// video starts, then a wake-up event sent to a window that does not exist and a map of it, each on
// a connection of their own as SDL's wake-ups are; the wake-up again once SDL's video has stopped
// (SDL then puts back the handler it found, and a wake-up still in flight is answered as its
// connection closes). Exits with 0 when the program survived the sends and the map reached the
// handler before.
[[noreturn]] void SendToAClosedWindow(const std::string& display)
{
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    XSetErrorHandler(&NoteError);
    GuardX11Errors();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) std::_Exit(3);
    ::Display* connection = XOpenDisplay(display.c_str());
    if (connection == nullptr) std::_Exit(4);
    WakeAClosedWindow(connection);
    if (seenRequest != -1) std::_Exit(5);  // the send's error went on
    // The focus asked for a window that is not viewable yet (its frame not mapped): BadMatch.
    const Window unmapped = XCreateSimpleWindow(connection, DefaultRootWindow(connection), 0, 0, 10, 10, 0, 0, 0);
    XSetInputFocus(connection, unmapped, RevertToParent, CurrentTime);
    XSync(connection, False);
    if (seenRequest != -1) std::_Exit(7);  // the focus's error went on
    XMapWindow(connection, kNoWindow);
    XSync(connection, False);
    if (seenRequest != X_MapWindow) std::_Exit(6);
    seenRequest = -1;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    WakeAClosedWindow(connection);
    std::_Exit(seenRequest == -1 ? 0 : 8);
}

TEST(X11ErrorGuardTest, AWakeUpForAClosedWindowAndAFocusTooEarlyAreDroppedAndOtherErrorsGoOn)
{
    XDesktop desktop(false);
    std::string why;
    ASSERT_TRUE(desktop.Ready(why)) << why;
    // In a child of its own: Xlib's own handler ends the process on the error the guard drops.
    EXPECT_EQ(ExitCodeInChild(SendToAClosedWindow, desktop.Display()), 0)
        << "1: Xlib ended the program; 5: the wake-up's error went on; 7: the "
           "focus's error went on; 6: the map's error did not; 8: the wake-up's error went on "
           "after SDL's video stopped";
}

}  // namespace
}  // namespace apptest
