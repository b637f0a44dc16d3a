#include "WaylandDesktop.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace apptest {
namespace {

// weston's settings: no panel (windows may go up to the output's top), a plain background, and
// no locking of the screen.
constexpr const char* kSettings = "[core]\nidle-time=0\n"
                                  "[shell]\npanel-position=none\nbackground-color=0xff203040\nlocking=false\n";

// The X display weston's log names for Xwayland (":N"); "" while it names none.
std::string XwaylandDisplayIn(const std::string& log)
{
    std::ifstream in(log);
    const std::string said = "xserver listening on display ";
    for (std::string line; std::getline(in, line);) {
        const std::size_t at = line.find(said);
        if (at != std::string::npos) {
            return line.substr(at + said.size());
        }
    }
    return "";
}

}  // namespace

WaylandDesktop::WaylandDesktop(bool bXwayland)
{
    if (!m_x.Ready(m_why)) {
        return;
    }
    char name[] = "/tmp/qb-weston-XXXXXX";
    if (mkdtemp(name) == nullptr) {
        m_why = "no folder for weston";
        return;
    }
    m_folder = name;
    m_socket = "wayland-qb";
    std::ofstream(m_folder + "/weston.ini") << kSettings;
    const std::string log = m_folder + "/weston.log";
    std::vector<std::string> command = {"weston",
                                        "--backend=x11-backend.so",
                                        "--use-pixman",
                                        "--socket=" + m_socket,
                                        "--width=" + std::to_string(kWidth),
                                        "--height=" + std::to_string(kHeight),
                                        "--config=" + m_folder + "/weston.ini",
                                        "--log=" + log};
    if (bXwayland) {
        command.emplace_back("--xwayland");
    }
    m_weston = Spawn(command, {"DISPLAY=" + m_x.Display(), "XDG_RUNTIME_DIR=" + m_folder});
    const std::string socket = m_folder + "/" + m_socket;
    if (m_weston <= 0 || !WaitFor([&] { return std::filesystem::exists(socket) || Ended(m_weston); }) ||
        Ended(m_weston)) {
        m_why = "weston did not start (scripts/deps.sh installs it)";
        return;
    }
    if (bXwayland) {
        // weston starts Xwayland when the first X program comes, on the display it names in its log.
        WaitFor([&] {
            m_xwaylandDisplay = XwaylandDisplayIn(log);
            return !m_xwaylandDisplay.empty() || Ended(m_weston);
        });
        if (m_xwaylandDisplay.empty() || !std::filesystem::exists("/usr/bin/Xwayland")) {
            m_why = "weston offers no Xwayland display (scripts/deps.sh installs xwayland)";
        }
    }
}

WaylandDesktop::~WaylandDesktop()
{
    Stop(m_weston);
    if (!m_folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
}

bool WaylandDesktop::Ready(std::string& why) const
{
    why = m_why;
    return m_why.empty();
}

std::vector<std::string> WaylandDesktop::PlayerEnvironment() const
{
    // An absolute WAYLAND_DISPLAY names the socket itself; the run keeps its own runtime folder.
    return {"QB_HEADLESS=0", "WAYLAND_DISPLAY=" + m_folder + "/" + m_socket, "SDL_VIDEODRIVER=wayland", "DISPLAY",
            // Not checked for leaks, unlike the runs on X: SDL's Wayland driver leaves blocks of
            // its own, of libdecor's and of wayland-client's behind at its end (the windows'
            // decorations among them), and some in libraries unloaded by then.
            "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"};
}

std::vector<std::string> WaylandDesktop::XwaylandEnvironment() const
{
    if (m_xwaylandDisplay.empty()) {
        return {};
    }
    std::vector<std::string> env = PlayerEnvironment();
    for (std::string& entry : env) {
        if (entry == "DISPLAY") {
            entry = "DISPLAY=" + m_xwaylandDisplay;
        } else if (entry == "SDL_VIDEODRIVER=wayland") {
            entry = "SDL_VIDEODRIVER=x11";
        }
    }
    return env;
}

int WaylandDesktop::XwaylandWindowsOf(pid_t pid) const
{
    if (m_xwaylandDisplay.empty() || pid <= 0) {
        return 0;
    }
    // The later DISPLAY of the command line is the one xdotool gets.
    const std::string ids = m_x.Run("DISPLAY=" + m_xwaylandDisplay + " timeout 30 xdotool search --onlyvisible --pid " +
                                    std::to_string(pid));
    return static_cast<int>(std::count(ids.begin(), ids.end(), '\n'));
}

std::pair<int, int> WaylandDesktop::XwaylandCornerOf(pid_t pid) const
{
    if (m_xwaylandDisplay.empty() || pid <= 0) {
        return {-1, -1};
    }
    const std::string ids = m_x.Run("DISPLAY=" + m_xwaylandDisplay + " timeout 30 xdotool search --onlyvisible --pid " +
                                    std::to_string(pid));
    if (std::count(ids.begin(), ids.end(), '\n') != 1) {
        return {-1, -1};
    }
    const std::string info =
        m_x.Run("DISPLAY=" + m_xwaylandDisplay + " timeout 30 xwininfo -id " + ids.substr(0, ids.find('\n')));
    const auto field = [&info](const std::string& name) {
        const std::size_t at = info.find(name);
        return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + name.size());
    };
    return {field("Absolute upper-left X:"), field("Absolute upper-left Y:")};
}

void WaylandDesktop::ClickMiddle() const
{
    m_x.Tool("mousemove " + std::to_string(kWidth / 2) + " " + std::to_string(kHeight / 2) + " click 1");
}

HostFrame WaylandDesktop::Grab() const
{
    const HostFrame screen = m_x.Grab();
    if (screen.width < kWidth || screen.height < kHeight) {
        return {};
    }
    HostFrame output;
    output.width = kWidth;
    output.height = kHeight;
    output.pixels.reserve(static_cast<std::size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            output.pixels.push_back(screen.At(x, y));
        }
    }
    return output;
}

}  // namespace apptest
