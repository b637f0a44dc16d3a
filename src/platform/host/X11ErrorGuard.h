// Keeps an X error that SDL's own threads can cause from ending the program. Main thread, before
// SDL's video starts: SDL puts a handler of its own before whatever stands there when its video
// starts, and puts that one back when its video stops, so a guard put in place later would be
// gone for the errors that the close of SDL's connections brings in.
#pragma once

// Puts a guard before Xlib's error handler (once per process; later calls do nothing). Two errors are dropped, on every
// connection of the process, since the program sends no X requests of its own beside SDL's and neither error leaves
// anything undone that mattered:
// - BadWindow of a SendEvent: a wake-up that SDL sends from another thread to a window closed a
//   moment before (a dialog's, say) has nobody left to wake;
// - BadMatch of a SetInputFocus: the focus asked for a window that is mapped but not yet viewable
//   (a window manager maps its frame late); the window simply does not get the focus then.
// Xlib's default handler would answer either by ending the process. Every other error goes on to
// the handler that was there before, also one raised while the guard is being put in place.
// Returns false when the guard could not be put in place because Xlib is not in the process's
// global symbol scope (an SDL that loads it privately at run time, where it matters only under
// SDL's x11 driver); true otherwise.
bool GuardX11Errors();
