// A private Wayland display for the tests that run the program under a Wayland compositor: weston
// with its X11 back-end on a private Xvfb server (and Xwayland in it, when asked), for the life of
// the object. weston's headless
// back-end has no seat, so no keys could reach a window there; on X, weston's own window takes
// xdotool's keys and clicks and hands them to the window that has weston's focus. No program can
// ask a Wayland compositor where it put a window: the output is small enough that the game's
// window covers its middle wherever weston puts it.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "XDesktop.h"

namespace apptest {

class WaylandDesktop {
public:
    // weston's output (its window on the X display, at the X screen's corner).
    static constexpr int kWidth = 700;
    static constexpr int kHeight = 600;

    // With bXwayland, weston also runs an X server for X programs (Xwayland).
    explicit WaylandDesktop(bool bXwayland = false);
    ~WaylandDesktop();
    WaylandDesktop(const WaylandDesktop&) = delete;
    WaylandDesktop& operator=(const WaylandDesktop&) = delete;

    // Whether weston runs; else why not.
    bool Ready(std::string& why) const;
    // The environment entries (as PlayerProcess takes them) that show the program on this display
    // through SDL's Wayland driver, with no X display to fall back on.
    std::vector<std::string> PlayerEnvironment() const;
    // The environment entries that show the program through Xwayland with SDL's X11 driver, as a
    // Wayland session offers both displays; empty without Xwayland.
    std::vector<std::string> XwaylandEnvironment() const;

    // Presses the keys (xdotool's names) where weston's keyboard focus is.
    void Key(const std::string& keys) const { m_x.Key(keys); }
    // Holds the key down for a few of the game's frames (which read the keys' state once a
    // frame), then lets it go.
    void Hold(const std::string& key) const { m_x.Hold(key); }
    // Types the text where weston's keyboard focus is.
    void Type(const std::string& text) const { m_x.Tool("type --delay 40 '" + text + "'"); }
    // Presses the key, and again after a while, until done() holds or the bound passes; whether
    // it held.
    bool PressUntil(const std::string& key, const std::function<bool()>& done) const
    {
        return m_x.PressUntil(key, done);
    }
    // How many windows the process shows on Xwayland's display (0 without Xwayland).
    int XwaylandWindowsOf(pid_t pid) const;
    // The top-left corner of the client area of the process's only shown window on Xwayland's
    // display, as its X server has it; (-1, -1) when there is not one such window.
    std::pair<int, int> XwaylandCornerOf(pid_t pid) const;
    // Clicks the left button in the middle of the output, on the game's window.
    void ClickMiddle() const;
    // The output as it shows now (kWidth x kHeight; empty when it cannot be read).
    HostFrame Grab() const;

private:
    XDesktop m_x{false};
    pid_t m_weston = -1;
    std::string m_folder;
    std::string m_socket;
    std::string m_xwaylandDisplay;  // ":N", "" without Xwayland
    std::string m_why;
};

}  // namespace apptest
