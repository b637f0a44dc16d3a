#include "XDesktop.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

namespace apptest {
namespace {

bool ProgramFound(const char* name)
{
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Standard output of a shell command.
std::string Output(const std::string& command)
{
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) {
            out.append(buffer, n);
        }
        pclose(p);
    }
    return out;
}

void Stop(pid_t pid)
{
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}

// Starts Xvfb; its display (":N"), or "" when it did not start.
std::string StartServer(pid_t& pid)
{
    int fds[2];
    if (pipe(fds) != 0) {
        return "";
    }
    pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        const std::string screen = std::to_string(XDesktop::kWidth) + "x" + std::to_string(XDesktop::kHeight) + "x24";
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    // The server writes its display number once it accepts connections.
    std::string display;
    char text[32] = {};
    if (FILE* in = fdopen(fds[0], "r")) {
        if (std::fgets(text, sizeof text, in) != nullptr) {
            display = ":" + std::string(text, text + std::strcspn(text, "\n"));
        }
        std::fclose(in);
    }
    return display;
}

// Starts openbox on the display and waits until it manages it; false when it did not.
bool StartWindowManager(const std::string& display, pid_t& pid)
{
    char folder[] = "/tmp/qb-openbox-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        return false;
    }
    const std::string ready = std::string(folder) + "/ready";
    pid = fork();
    if (pid == 0) {
        setenv("DISPLAY", display.c_str(), 1);
        // Its own settings folder: the user's openbox settings play no part.
        setenv("XDG_CONFIG_HOME", folder, 1);
        const std::string startup = "touch " + ready;
        execlp("openbox", "openbox", "--sm-disable", "--startup", startup.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool bReady = false;
    while (!bReady && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        bReady = std::filesystem::exists(ready);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return bReady;
}

}  // namespace

XDesktop::XDesktop(bool bWindowManager)
{
    for (const char* program : {"Xvfb", "xdotool", "import"}) {
        if (!ProgramFound(program)) {
            m_why = std::string(program) + " is not installed (scripts/deps.sh installs it)";
            return;
        }
    }
    if (bWindowManager && !ProgramFound("openbox")) {
        m_why = "openbox is not installed (scripts/deps.sh installs it)";
        return;
    }
    m_display = StartServer(m_server);
    if (m_display.empty()) {
        m_why = "Xvfb did not start";
    } else if (bWindowManager && !StartWindowManager(m_display, m_windowManager)) {
        m_why = "openbox did not start";
    }
}

XDesktop::~XDesktop()
{
    Stop(m_windowManager);
    Stop(m_server);
}

bool XDesktop::Ready(std::string& why) const
{
    why = m_why;
    return m_why.empty();
}

std::string XDesktop::Tool(const std::string& args) const
{
    return Output("DISPLAY=" + m_display + " xdotool " + args + " 2>/dev/null");
}

std::vector<std::string> XDesktop::Shown(const std::string& nameRegex) const
{
    std::vector<std::string> ids;
    const std::string out = Tool("search --onlyvisible --name '" + nameRegex + "'");
    std::size_t start = 0;
    for (std::size_t end = out.find('\n'); end != std::string::npos; end = out.find('\n', start)) {
        ids.push_back(out.substr(start, end - start));
        start = end + 1;
    }
    return ids;
}

XDesktop::Rect XDesktop::Geometry(const std::string& id) const
{
    Rect r;
    const std::string out = Tool("getwindowgeometry --shell " + id);
    std::sscanf(out.c_str() + std::min(out.size(), out.find("X=")), "X=%d\nY=%d\nWIDTH=%d\nHEIGHT=%d", &r.x, &r.y, &r.w,
                &r.h);
    return r;
}

std::string XDesktop::Focus() const
{
    std::string out = Tool("getwindowfocus -f");
    while (!out.empty() && out.back() == '\n') {
        out.pop_back();
    }
    return out;
}

HostFrame XDesktop::Grab() const
{
    // A binary PPM: "P6", width, height, 255, then the RGB bytes.
    const std::string ppm = Output("import -display " + m_display + " -window root -depth 8 ppm:- 2>/dev/null");
    HostFrame frame;
    int width = 0;
    int height = 0;
    int maxValue = 0;
    int headerEnd = 0;
    if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &width, &height, &maxValue, &headerEnd) != 3 || maxValue != 255 ||
        width <= 0 || height <= 0) {
        return frame;
    }
    const std::size_t start = static_cast<std::size_t>(headerEnd) + 1;
    if (ppm.size() < start + static_cast<std::size_t>(width) * height * 3) {
        return frame;
    }
    frame.width = width;
    frame.height = height;
    frame.pixels.resize(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
        const auto* rgb = reinterpret_cast<const unsigned char*>(ppm.data() + start + i * 3);
        frame.pixels[i] =
            (static_cast<std::uint32_t>(rgb[0]) << 16) | (static_cast<std::uint32_t>(rgb[1]) << 8) | rgb[2];
    }
    return frame;
}

}  // namespace apptest
