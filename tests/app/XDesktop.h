// A private X display for the tests that run the program on a screen: an Xvfb server, with a
// window manager (openbox) on it when asked, for the life of the object; xdotool acts on it as
// a user would, and ImageMagick's import reads what it shows.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/hostapi/Host.h"

namespace apptest {

class XDesktop {
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 1024;

    explicit XDesktop(bool bWindowManager);
    ~XDesktop();
    XDesktop(const XDesktop&) = delete;
    XDesktop& operator=(const XDesktop&) = delete;

    // Whether the server (and the window manager, when asked for) runs; else why not.
    bool Ready(std::string& why) const;
    // ":N".
    const std::string& Display() const { return m_display; }

    // Runs xdotool with the arguments on this display; its standard output.
    std::string Tool(const std::string& args) const;
    // The shown windows whose name matches the regular expression, as xdotool's window ids.
    std::vector<std::string> Shown(const std::string& nameRegex) const;
    // The window's client area on the screen.
    struct Rect {
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
        bool Contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
    };
    Rect Geometry(const std::string& id) const;
    // The window that has the keyboard ("" for none).
    std::string Focus() const;
    // The whole screen as it shows now (empty when it cannot be read).
    HostFrame Grab() const;

private:
    pid_t m_server = -1;
    pid_t m_windowManager = -1;
    std::string m_display;
    std::string m_why;
};

}  // namespace apptest
