// The titles of the program's own windows (the game window, its dialogs and boxes), as every
// window manager can read them. Main thread.
#pragma once

#include <SDL.h>

#include <string>

// The title of a window that has none of its own (the game window until the game's title is
// known, say): window managers would show a made-up name such as "Unnamed Window".
constexpr const char* kProgramWindowTitle = "quillborn4-player";

// Sets the window's title from UTF-8 text (an empty text gives kProgramWindowTitle): SDL's title (under X11 the UTF-8
// _NET_WM_NAME that newer window managers read), and under X11 also WM_NAME as COMPOUND_TEXT for the window managers
// that read only WM_NAME: SDL stores it as a Latin-1 STRING there, which turns any Japanese into garbage. Where Xlib
// cannot be reached, SDL's title alone is set.
void SetHostWindowTitle(SDL_Window* window, const std::string& utf8);
