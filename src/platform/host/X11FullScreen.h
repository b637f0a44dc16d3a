// What X itself says of the main window's frame and place, and full screen where no window manager
// makes one. Main thread.
#pragma once

#include <SDL.h>

#include <optional>

#include "platform/hostapi/Host.h"

// Under X11: the frame a window manager put around the window, measured on the window tree: the
// window that holds the client and is a child of the root (the frame, its border included)
// against the client area. A window manager reparents a window before it maps it, so the frame is
// there as soon as SDL has shown the window, however slowly the window manager answers. All zero
// where the window is the root's own child (no window manager, or one that does not frame), under
// any other driver, or where Xlib cannot be reached.
FrameSides MeasuredFrame(SDL_Window* window);

// Under X11, for a window not yet shown: the frame the window manager says it will draw around it,
// with the hints the window has now, asked for with _NET_REQUEST_FRAME_EXTENTS and its answer
// (_NET_FRAME_EXTENTS) awaited for at most half a second. None where the window manager does not
// offer that, or does not answer in time, where none runs, under any other driver, or where Xlib
// cannot be reached.
std::optional<FrameSides> EstimatedFrame(SDL_Window* window);

// Under X11: the top-left corner of the window's client area on the screen as the server has it
// now (SDL's own idea of it may be the place asked for, or an older one); false where it cannot be
// read.
bool ClientCornerNow(SDL_Window* window, SDL_Point& corner);

// Under X11: whether the window's X server is Xwayland, an X server inside a Wayland compositor,
// which places the windows itself and does not tell where: the places X reports there are its own
// and not where the compositor shows the windows. Told by the server's XWAYLAND extension (newer
// Xwayland servers offer it for this) or its RandR outputs, which Xwayland names "XWAYLAND" and a
// number. False under any other driver, or where Xlib cannot be reached.
bool ServedByXwayland(SDL_Window* window);

// Under X11: whether a window manager runs on the window's display (a client takes the root
// window's requests for its children), and so draws a frame around the window; true under any
// other driver or where Xlib cannot be reached, where SDL's own frame stands.
bool WindowManagerRuns(SDL_Window* window);

// Under X11: waits (within a bound of a few seconds, however slowly the window manager answers)
// until the window's client area has left `from`, and gives where it is then; false when it has
// not left it, or where it cannot be read.
bool WaitForMoveFrom(SDL_Window* window, const SDL_Point& from, SDL_Point& landed);

// Under X11: waits (within the same bound) until the window's client area is at `at`; whether it
// came there.
bool WaitUntilAt(SDL_Window* window, const SDL_Point& at);

// Under X11: tells the window manager that the window's frame (the root's child that holds it)
// stands at corner, as the X server tells it of its windows' moves (a ConfigureNotify to the
// root's substructure). For a window hidden and about to be shown again through weston's Xwayland,
// whose window manager maps such a window at the last place it heard of for its frame but takes
// that place for the corner of what it shows, inside the shadow it draws around the frame: told
// nothing, the window comes back that shadow's width up and left of where it was. Nothing where
// the window has no frame, under any other driver, or where Xlib cannot be reached.
void AnnounceFrameCorner(SDL_Window* window, const SDL_Point& corner);

// SDL shows a window full screen by asking the window manager for it; without a window manager
// that offers it (none at all, or one without the desktop conventions, which frames the window
// and leaves it so), nobody answers and the window stays as it was. There the window is laid over
// the whole of its display here: under a window manager it is first taken from it (an
// override-redirect window, which no window manager frames or moves) and given the keyboard. True
// when it was taken from a window manager (HandBackToManager undoes that). Nothing under any other
// driver, or where Xlib cannot be reached.
bool CoverScreenWhereUnmanaged(SDL_Window* window);

// Gives a window that CoverScreenWhereUnmanaged took from its window manager back to it, which
// frames it again before this returns (or after a bound, when it does not answer).
void HandBackToManager(SDL_Window* window);
