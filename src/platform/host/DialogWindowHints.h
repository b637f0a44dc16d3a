// What the program's dialog windows tell the display about themselves, and how one that was
// hidden is shown again. A dialog belongs to the game window while it is open: window managers
// keep it above that window, give it the keyboard when the game window is chosen, and offer no
// button that would minimise or maximise it on its own.
//
// Main thread only (the dialog drivers').
#pragma once

#include <optional>

#include "platform/hostapi/Host.h"

struct SDL_Window;

// Makes dialog a modal dialog of owner (nullptr: of no window; the dialog stays a plain window).
// X reads a window's hints when it is shown, other displays take the owner only for a shown
// window: call with bShown false while dialog is still hidden, and with bShown true once it is
// shown; each call does its display's part. On X: transient for the owner,
// _NET_WM_WINDOW_TYPE_DIALOG, _NET_WM_STATE_MODAL and Motif hints without minimise and maximise;
// elsewhere what SDL can say (the owner as parent).
void MakeDialogOf(SDL_Window* dialog, SDL_Window* owner, bool bShown);

// Whether the keyboard focus can be set on the window now.
enum class FocusChance {
    Now,    // it is shown on the screen
    Later,  // X: hidden, minimised, or mapped but its frame not yet shown (a focus call fails)
    Never   // the display does not let a program set the focus (Wayland)
};
FocusChance DialogFocusChance(SDL_Window* window);

// Shows the window again where it was hidden or minimised, and raises it; sets no focus.
void BringBackDialog(SDL_Window* window);

// Whether the display draws a frame with a title bar around the window: on X when a window manager
// runs; under Wayland when libdecor, through which SDL draws the frames of its windows on
// compositors that draw none themselves (weston), has a plug-in that draws them. A dialog on a
// display that draws no frame shows its caption in its own picture.
bool DisplayFramesWindow(SDL_Window* window);

// The frame the display says it will draw around the dialog window, which is not yet shown and
// has its dialog hints (MakeDialogOf): all zero where the display draws none (DisplayFramesWindow);
// on X, the window manager's own estimate for that window (a dialog's frame may differ from the
// game window's); none where the display does not say.
std::optional<FrameSides> AnnouncedDialogFrame(SDL_Window* dialog);
