#include "platform/host/DialogWindowHints.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <dirent.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/host/X11FullScreen.h"
#include "platform/host/XlibSymbols.h"

namespace {

// The window manager's own hints (the Motif ones, which most window managers read): which
// functions it offers and which parts of the frame it draws.
constexpr long kMwmHintsFunctions = 1;
constexpr long kMwmHintsDecorations = 2;
constexpr long kMwmFuncMove = 4;
constexpr long kMwmFuncClose = 32;
constexpr long kMwmDecorBorder = 2;
constexpr long kMwmDecorTitle = 8;
constexpr long kMwmDecorMenu = 16;

void SetAtoms(const XlibCalls& x, Display* display, Window xwindow, const char* property, const char* value, int mode)
{
    const long atom = static_cast<long>(x.InternAtom(display, value, kXFalse));
    x.ChangeProperty(display, xwindow, x.InternAtom(display, property, kXFalse), XA_ATOM, 32, mode,
                     reinterpret_cast<const unsigned char*>(&atom), 1);
}

// The folder libdecor takes its plug-ins from: the one the environment names, else the libdecor
// folder beside the libdecor library the process has loaded ("" when none is loaded).
std::string LibdecorPluginFolder()
{
    if (const char* named = std::getenv("LIBDECOR_PLUGIN_DIR"); named != nullptr && named[0] != '\0') {
        return named;
    }
    void* library = dlopen("libdecor-0.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (library == nullptr) {
        return "";
    }
    Dl_info info{};
    void* const symbol = dlsym(library, "libdecor_new");
    const bool bFound = symbol != nullptr && dladdr(symbol, &info) != 0 && info.dli_fname != nullptr;
    std::string folder = bFound ? info.dli_fname : "";
    dlclose(library);
    const std::size_t slash = folder.rfind('/');
    return slash == std::string::npos ? "" : folder.substr(0, slash) + "/libdecor/plugins-1";
}

// Whether libdecor has a plug-in that draws frames (a shared library in its plug-in folder).
bool LibdecorDrawsFrames()
{
    const std::string folder = LibdecorPluginFolder();
    DIR* dir = folder.empty() ? nullptr : opendir(folder.c_str());
    if (dir == nullptr) {
        return false;
    }
    bool bPlugin = false;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        bPlugin = bPlugin || (name.size() > 3 && name.compare(name.size() - 3, 3, ".so") == 0);
    }
    closedir(dir);
    return bPlugin;
}

}  // namespace

void MakeDialogOf(SDL_Window* dialog, SDL_Window* owner, bool bShown)
{
    Display* display = nullptr;
    Window xwindow = 0;
    const bool bX = XWindowOf(dialog, display, xwindow);
    if (dialog == nullptr || owner == nullptr || bX == bShown) {
        return;
    }
    if (SDL_SetWindowModalFor(dialog, owner) != 0) {
        std::fprintf(stderr, "SDL: a dialog could not be tied to the game window: %s\n", SDL_GetError());
    }
    if (!bX) {
        return;
    }
    const XlibCalls& x = *Xlib();
    SetAtoms(x, display, xwindow, "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DIALOG", PropModeReplace);
    // Added to the states SDL gave the window when it made it (above the others).
    SetAtoms(x, display, xwindow, "_NET_WM_STATE", "_NET_WM_STATE_MODAL", PropModeAppend);
    const long motif[5] = {kMwmHintsFunctions | kMwmHintsDecorations, kMwmFuncMove | kMwmFuncClose,
                           kMwmDecorBorder | kMwmDecorTitle | kMwmDecorMenu, 0, 0};
    const Atom motifAtom = x.InternAtom(display, "_MOTIF_WM_HINTS", kXFalse);
    x.ChangeProperty(display, xwindow, motifAtom, motifAtom, 32, PropModeReplace,
                     reinterpret_cast<const unsigned char*>(motif), 5);
    x.Flush(display);
}

FocusChance DialogFocusChance(SDL_Window* window)
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "wayland") == 0) {
        return FocusChance::Never;
    }
    Display* display = nullptr;
    Window xwindow = 0;
    if (!XWindowOf(window, display, xwindow)) {
        return FocusChance::Now;  // SDL answers for the display itself
    }
    XWindowAttributes attributes{};
    // Viewable: the window and every window around it (a window manager's frame) are mapped.
    const bool bViewable =
        Xlib()->GetWindowAttributes(display, xwindow, &attributes) != 0 && attributes.map_state == IsViewable;
    return bViewable ? FocusChance::Now : FocusChance::Later;
}

void BringBackDialog(SDL_Window* window)
{
    Display* display = nullptr;
    Window xwindow = 0;
    if (!XWindowOf(window, display, xwindow)) {
        if ((SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0) {
            SDL_RestoreWindow(window);
        }
        SDL_RaiseWindow(window);
        return;
    }
    const XlibCalls& x = *Xlib();
    XWindowAttributes attributes{};
    if (x.GetWindowAttributes(display, xwindow, &attributes) == 0) {
        return;
    }
    if (attributes.map_state == IsViewable) {
        SDL_RaiseWindow(window);
        return;
    }
    // Minimised or hidden: a window manager shows a window again when it is mapped (it asks the
    // window manager), or when it is asked to make it the active one. Neither call waits for it.
    x.MapRaised(display, xwindow);
    XEvent activate{};
    activate.xclient.type = ClientMessage;
    activate.xclient.window = xwindow;
    activate.xclient.message_type = x.InternAtom(display, "_NET_ACTIVE_WINDOW", kXFalse);
    activate.xclient.format = 32;
    activate.xclient.data.l[0] = 1;  // from an application
    activate.xclient.data.l[1] = CurrentTime;
    x.SendEvent(display, attributes.root, kXFalse, SubstructureRedirectMask | SubstructureNotifyMask, &activate);
    x.Flush(display);
}

bool DisplayFramesWindow(SDL_Window* window)
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "wayland") == 0) {
        return LibdecorDrawsFrames();
    }
    return WindowManagerRuns(window);
}

std::optional<FrameSides> AnnouncedDialogFrame(SDL_Window* dialog)
{
    if (!DisplayFramesWindow(dialog)) {
        return FrameSides{};
    }
    return EstimatedFrame(dialog);
}
