// The titles of the program's windows as window managers that read only WM_NAME see them: a
// Japanese caption must come back as the same text, not as its UTF-8 bytes taken for Latin-1.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "XDesktop.h"
#include "platform/host/HostWindowTitle.h"

// Last: Xlib's macros would rewrite names in the headers above.
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef None
#undef Bool

namespace apptest {
namespace {

// In a child: an SDL window titled "エラー" on the display; exits with 0 when its WM_NAME is
// COMPOUND_TEXT that reads back as the same text.
[[noreturn]] void TitleAWindow(const std::string& display)
{
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) std::_Exit(3);
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    if (window == nullptr) std::_Exit(4);
    const std::string caption = "\xE3\x82\xA8\xE3\x83\xA9\xE3\x83\xBC";  // エラー
    SetHostWindowTitle(window, caption);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) std::_Exit(5);
    ::Display* x = info.info.x11.display;
    XSync(x, False);
    XTextProperty name{};
    if (XGetWMName(x, info.info.x11.window, &name) == 0) std::_Exit(6);
    if (name.encoding != XInternAtom(x, "COMPOUND_TEXT", False)) std::_Exit(7);
    char** list = nullptr;
    int count = 0;
    if (Xutf8TextPropertyToTextList(x, &name, &list, &count) != Success || count != 1) std::_Exit(8);
    const bool same = caption == list[0];
    XFreeStringList(list);
    std::_Exit(same ? 0 : 9);
}

TEST(HostWindowTitleTest, AJapaneseCaptionReadsBackFromWmName)
{
    XDesktop desktop(false);
    std::string why;
    ASSERT_TRUE(desktop.Ready(why)) << why;
    EXPECT_EQ(ExitCodeInChild(TitleAWindow, desktop.Display()), 0)
        << "7: WM_NAME is not COMPOUND_TEXT; 8: it cannot be read; 9: it reads "
           "back as other text";
}

}  // namespace
}  // namespace apptest
