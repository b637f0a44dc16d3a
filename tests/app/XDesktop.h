// A private X display for the tests that run the program on a screen: an Xvfb server, with a
// window manager on it when asked (openbox, which publishes its frames as the newer desktops do;
// icewm, which publishes them too and frames a dialog thinner than a main window; or twm, which
// frames windows without saying so and reads only the old title property), for the
// life of the object; xdotool acts on it as a user would, xwininfo and xprop tell where the window
// manager put a window, and ImageMagick's import reads what it shows.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/hostapi/Host.h"

namespace apptest {

// Starts a program with its output thrown away, with the environment entries ("NAME=value") in
// place of the inherited ones of those names; its process id, or -1.
pid_t Spawn(std::vector<std::string> command, std::vector<std::string> env);
// Stops the child (SIGTERM) and reaps it; nothing for a pid of 0 or less.
void Stop(pid_t pid);
// Whether the child has ended; does not wait. One that has is reaped, and pid becomes -1.
bool Ended(pid_t& pid);

// Runs body(display) in a forked child of its own (Xlib's default error handler ends the process
// it runs in) and waits for it; the child's exit code, or -1 when it did not exit.
int ExitCodeInChild(void (*body)(const std::string& display), const std::string& display);

// Polls until done() holds or the bound passes (far above what a working run needs under the
// sanitizers); whether it held.
bool WaitFor(const std::function<bool()>& done);

class XDesktop {
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 1024;

    enum class Manager { None, Openbox, Icewm, Twm };

    explicit XDesktop(Manager manager);
    // Openbox when bWindowManager, else none.
    explicit XDesktop(bool bWindowManager) : XDesktop(bWindowManager ? Manager::Openbox : Manager::None) {}
    ~XDesktop();
    XDesktop(const XDesktop&) = delete;
    XDesktop& operator=(const XDesktop&) = delete;

    // Whether the server (and the window manager, when asked for) runs; else why not.
    bool Ready(std::string& why) const;
    // Ends the X server with the signal under its clients, as a server that crashes (SIGKILL) or
    // is stopped (SIGTERM) ends, and waits for its end.
    void EndServer(int signal);
    // ":N".
    const std::string& Display() const { return m_display; }
    // The environment entries (as PlayerProcess takes them) that show the program on this display.
    std::vector<std::string> PlayerEnvironment() const;

    // Runs the command line on this display; its standard output.
    std::string Run(const std::string& commandLine) const;
    // Runs xdotool with the arguments on this display; its standard output.
    // Bounded: xdotool waits for ever for a pointer sent where it cannot go.
    std::string Tool(const std::string& args) const { return Run("timeout 30 xdotool " + args); }
    // Presses the keys (xdotool's names, one after the other) where the keyboard is.
    void Key(const std::string& keys) const { Tool("key " + keys); }
    // Holds the key down for a few of the game's frames (which read the keys' state once a
    // frame), then lets it go.
    void Hold(const std::string& key) const { Tool("keydown " + key + " sleep 0.15 keyup " + key + " sleep 0.3"); }
    // Presses the key, and again after a while, until done() holds or the bound passes; whether
    // it held.
    bool PressUntil(const std::string& key, const std::function<bool()>& done) const;
    // Moves the pointer to (x, y) of the window's client area and clicks the left button there.
    void Click(const std::string& id, int x, int y) const;

    // The shown windows whose name matches the regular expression, as xdotool's window ids.
    std::vector<std::string> Shown(const std::string& nameRegex) const;
    // The shown windows of the process, by the process id its windows carry (_NET_WM_PID), as
    // xdotool's window ids: a window manager's own windows are never among them.
    std::vector<std::string> ShownOf(pid_t pid) const;
    // The shown window whose name matches, when it is the only one; else "".
    std::string OnlyShown(const std::string& nameRegex) const;
    // The window's client area on the screen (at (-1, -1) and empty when it cannot be read).
    struct Rect {
        int x = -1;
        int y = -1;
        int w = 0;
        int h = 0;
        bool Contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
        bool operator==(const Rect&) const = default;
        // Twice the centre, so that it stays whole.
        int CentreX2() const { return 2 * x + w; }
        int CentreY2() const { return 2 * y + h; }
    };
    Rect Geometry(const std::string& id) const;
    // The top-left corner of the window's client area on the screen.
    std::pair<int, int> Corner(const std::string& id) const;
    // The window's client area as the server has it (xdotool's Geometry reads the place of a window
    // in a frame it does not know, such as twm's, a title bar off).
    Rect ServerGeometry(const std::string& id) const;
    // The top-left corner of the frame a window manager drew around the window: its client
    // area's corner less the frame's left and top sides, as the window manager reports them, or
    // where it reports none, the corner of the window it put the client in; (-1, -1) while it has
    // no frame.
    std::pair<int, int> FrameCorner(const std::string& id) const;
    // What the display shows of the window: the frame a window manager drew around it (its border
    // included), or the client area where none frames it.
    Rect ShownFrame(const std::string& id) const;
    // The window's property as xprop prints it ("NAME(TYPE) = value"), "" when it cannot be read.
    std::string Property(const std::string& id, const std::string& name) const;
    // The window that has the keyboard ("" for none).
    std::string Focus() const;
    // The whole screen as it shows now (empty when it cannot be read).
    HostFrame Grab() const;

private:
    // The frame a window manager drew around the window: as it reports it, else the window that
    // holds the client and is a child of the root; none while it has not framed the window.
    std::optional<Rect> ManagerFrame(const std::string& id) const;

    pid_t m_server = -1;
    pid_t m_windowManager = -1;
    std::string m_windowManagerFolder;
    std::string m_display;
    std::string m_why;
};

}  // namespace apptest
