#include "WaylandDesktop.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace apptest {
namespace {

// weston's settings: no panel (windows may go up to the output's top), a plain background, and
// no locking of the screen.
constexpr const char* kSettings = "[core]\nidle-time=0\n"
                                  "[shell]\npanel-position=none\nbackground-color=0xff203040\nlocking=false\n";

}  // namespace

WaylandDesktop::WaylandDesktop()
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
    m_weston = Spawn({"weston", "--backend=x11-backend.so", "--use-pixman", "--socket=" + m_socket,
                      "--width=" + std::to_string(kWidth), "--height=" + std::to_string(kHeight),
                      "--config=" + m_folder + "/weston.ini"},
                     {"DISPLAY=" + m_x.Display(), "XDG_RUNTIME_DIR=" + m_folder});
    const std::string socket = m_folder + "/" + m_socket;
    if (m_weston <= 0 || !WaitFor([&] { return std::filesystem::exists(socket) || Ended(m_weston); }) ||
        Ended(m_weston)) {
        m_why = "weston did not start (scripts/deps.sh installs it)";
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
            // As on X: the display libraries keep blocks until the end.
            "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"};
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
