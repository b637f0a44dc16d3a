// Keeps an X error that SDL's own threads can cause from ending the program. Main thread, before
// SDL's video starts: SDL puts a handler of its own before whatever stands there when its video
// starts, and puts that one back when its video stops, so a guard put in place later would be
// gone for the errors that the close of SDL's connections brings in.
//
// It also tells when the display went away under the program: the game window or an open dialog's
// window destroyed from outside (xdotool windowclose, a client killed by its window), or the
// connection to the X server lost (xkill, a server that ends or restarts). Xlib would end the process at once then,
// from whatever thread met the loss, while the game thread runs on; instead the loss is noted, every X request that
// fails for it is let go, and the host closes the program in order.
#pragma once

struct SDL_Window;
struct SDL_SysWMmsg;

// Puts a guard before Xlib's error handler (once per process; later calls do nothing). Two errors are dropped, on every
// connection of the process, since the program sends no X requests of its own beside SDL's and neither error leaves
// anything undone that mattered:
// - BadWindow of a SendEvent: a wake-up that SDL sends from another thread to a window closed a
//   moment before (a dialog's, say) has nobody left to wake;
// - BadMatch of a SetInputFocus: the focus asked for a window that is mapped but not yet viewable
//   (a window manager maps its frame late); the window simply does not get the focus then.
// Xlib's default handler would answer either by ending the process. Every other error goes on to
// the handler that was there before, also one raised while the guard is being put in place, unless
// the display went away (below). Also puts in place the handler of a lost connection.
// Returns false when the guard could not be put in place because Xlib is not in the process's
// global symbol scope (an SDL that loads it privately at run time, where it matters only under
// SDL's x11 driver); true otherwise.
bool GuardX11Errors();

// How the display went away under the program, if it did.
enum class X11Loss {
    kNone,
    kWindow,        // the game window was destroyed from outside
    kDialogWindow,  // an open dialog's window was destroyed from outside
    kDisplay,       // the connection to the X server was lost
};

// Main thread, once the game window is shown (and again whenever it is opened anew): watches its X
// window, so that its destruction from outside, and the loss of its display's connection, count
// as the display going away rather than ending the process. Nothing for a window that is not on X.
// The watch ends with UnwatchX11GameWindow, before the program destroys the window itself.
void WatchX11GameWindow(SDL_Window* window);
void UnwatchX11GameWindow();

// Main thread, while a dialog's window is open (once its renderer is made, which may give it a new
// X window): its destruction from outside, and an X error about it (one of an extension's requests,
// XInput's say, included), count as the display going away, and so does the loss of its display's
// connection, also before the game window exists. A few dialogs at a time (one above another); a
// window beyond those is not watched. The watch ends with UnwatchX11DialogWindow, before the
// program destroys the window itself. Nothing for a window that is not on X.
void WatchX11DialogWindow(SDL_Window* window);
void UnwatchX11DialogWindow(SDL_Window* window);

// Main thread, before SDL destroys a window (the game's, a dialog's) once the display went away: SDL first waits for
// the window's unmapping, which never comes for a window that is not there any more (nor on a lost
// connection); that wait is answered beforehand. Nothing while the display is there.
void AnswerUnmapWait(SDL_Window* window);

// Main thread: an X event that SDL hands on (SDL_SYSWMEVENT, enabled by the watches); the
// destruction of a watched window is its loss.
void NoteX11Event(const SDL_SysWMmsg* message);

// Any thread: the first loss seen; kNone while the display is there.
X11Loss X11LossSeen();
