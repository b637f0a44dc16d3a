#include "platform/host/HostWindowTitle.h"

#include <SDL_syswm.h>
#include <X11/Xutil.h>

#include "platform/host/XlibSymbols.h"

namespace {

// WM_NAME as COMPOUND_TEXT from the UTF-8 text; nothing where Xlib cannot be reached.
void SetCompoundName(Display* display, Window window, const std::string& utf8)
{
    const XlibCalls* x = Xlib();
    if (x == nullptr) {
        return;
    }
    std::string text = utf8;
    char* list[] = {text.data()};
    XTextProperty property{};
    // Characters without a compound form are replaced (a positive result), the rest still shows.
    if (x->Utf8TextListToTextProperty(display, list, 1, XCompoundTextStyle, &property) < 0) {
        return;
    }
    x->SetWMName(display, window, &property);
    x->Free(property.value);
}

}  // namespace

void SetHostWindowTitle(SDL_Window* window, const std::string& titleUtf8)
{
    if (window == nullptr) {
        return;
    }
    const std::string& utf8 = titleUtf8.empty() ? std::string(kProgramWindowTitle) : titleUtf8;
    SDL_SetWindowTitle(window, utf8.c_str());
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        SetCompoundName(info.info.x11.display, info.info.x11.window, utf8);
    }
}
