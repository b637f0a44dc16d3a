// Keeps an X error that SDL's own threads can cause from ending the program. Main thread, after
// SDL's video has started.
#pragma once

// Under SDL's x11 video driver, puts a guard before Xlib's error handler (once per process; later
// calls do nothing): a wake-up that SDL sends from another thread to a window closed a moment
// before (a dialog's, say) fails with BadWindow on its own connection, which Xlib's default
// handler answers by ending the process. That one error is dropped; every other error goes on to
// the handler that was there before. Under any other driver nothing happens.
void GuardX11Errors();
