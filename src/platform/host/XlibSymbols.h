// Xlib's functions as the process has them: SDL brings Xlib in for its x11 video driver, and the
// program does not link it itself, so that it runs where SDL uses another driver. Any thread.
#pragma once

// The symbol of that name when Xlib is in the process's global symbol scope; nullptr when it is
// not (an SDL that loads Xlib privately at run time, or none at all).
void* XlibSymbol(const char* name);

// XlibSymbol as a function of type F (a pointer to function).
template <typename F>
F XlibFunction(const char* name)
{
    return reinterpret_cast<F>(XlibSymbol(name));
}
