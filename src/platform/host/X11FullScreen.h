// Full screen where no window manager makes a window full screen. Main thread.
#pragma once

#include <SDL.h>

// SDL shows a window full screen by asking the window manager for it; without a window manager
// that knows how (none at all, or an old one), nobody answers and the window stays as it was.
// There the window is moved and sized over the whole of its display here. Nothing under any other
// driver, or where Xlib cannot be reached.
void CoverScreenWhereUnmanaged(SDL_Window* window);
