#include "XDesktop.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

namespace apptest {
namespace {

// Bound for each wait on the display.
constexpr auto kBound = std::chrono::seconds(60);
// Time for the program to act on a key before it is pressed again.
constexpr auto kKeyRepeat = std::chrono::milliseconds(400);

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

}  // namespace

pid_t Spawn(std::vector<std::string> command, std::vector<std::string> env)
{
    // Everything the child needs is made before the fork: it only opens, duplicates and executes.
    const std::size_t own = env.size();
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('=') + 1);
        if (std::none_of(env.begin(), env.begin() + static_cast<std::ptrdiff_t>(own),
                         [&](const std::string& mine) { return mine.compare(0, name.size(), name) == 0; })) {
            env.push_back(entry);
        }
    }
    const auto pointers = [](std::vector<std::string>& words) {
        std::vector<char*> out;
        for (std::string& word : words) {
            out.push_back(word.data());
        }
        out.push_back(nullptr);
        return out;
    };
    std::vector<char*> argv = pointers(command);
    std::vector<char*> envp = pointers(env);
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execvpe(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    return pid;
}

void Stop(pid_t pid)
{
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}

bool Ended(pid_t& pid)
{
    if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == pid) {
        pid = -1;
    }
    return pid <= 0;
}

namespace {

// Starts Xvfb; its display (":N"), or "" when it did not start.
std::string StartServer(pid_t& pid)
{
    int fds[2];
    if (pipe(fds) != 0) {
        return "";
    }
    const std::string screen = std::to_string(XDesktop::kWidth) + "x" + std::to_string(XDesktop::kHeight) + "x24";
    pid = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp"}, {});
    close(fds[1]);
    // The server writes its display number once it accepts connections.
    std::string display;
    char text[32] = {};
    if (FILE* in = fdopen(fds[0], "r")) {
        if (pid > 0 && std::fgets(text, sizeof text, in) != nullptr) {
            display = ":" + std::string(text, text + std::strcspn(text, "\n"));
        }
        std::fclose(in);
    }
    return display;
}

// Whether twm has taken the display: it marks the root window once it has.
bool TwmReady(const std::string& display)
{
    return Output("DISPLAY=" + display + " xprop -root _MIT_PRIORITY_COLORS 2>/dev/null").find("CARDINAL") !=
           std::string::npos;
}

// Whether a window manager that follows the desktop conventions has taken the display: it names
// its check window on the root window once it has.
bool ConventionalManagerReady(const std::string& display)
{
    return Output("DISPLAY=" + display + " xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null").find("window id") !=
           std::string::npos;
}

// The program that runs the window manager.
const char* ManagerProgram(XDesktop::Manager manager)
{
    switch (manager) {
    case XDesktop::Manager::Twm: return "twm";
    case XDesktop::Manager::Icewm: return "icewm";
    default: return "openbox";
    }
}

// Starts the window manager on the display, with a folder of its own for its settings and what it
// keeps (the user's play no part), and waits until it manages the display; false when it did not.
bool StartWindowManager(XDesktop::Manager manager, const std::string& display, pid_t& pid, std::string& folder)
{
    char name[] = "/tmp/qb-wm-XXXXXX";
    if (mkdtemp(name) == nullptr) {
        return false;
    }
    folder = name;
    const std::string ready = folder + "/ready";
    const std::vector<std::string> env = {"DISPLAY=" + display, "HOME=" + folder, "XDG_CACHE_HOME=" + folder + "/cache",
                                          "XDG_CONFIG_HOME=" + folder + "/config"};
    if (manager == XDesktop::Manager::Twm) {
        // No fonts beyond the server's own, and no waiting for a click to place a window.
        const std::string rc = folder + "/twmrc";
        if (FILE* f = std::fopen(rc.c_str(), "w")) {
            std::fputs("NoGrabServer\nDecorateTransients\n", f);
            std::fclose(f);
        }
        // A twm started while the new server still settles may leave at once: tried again.
        for (int attempt = 0; attempt < 3; ++attempt) {
            pid = Spawn({"twm", "-f", rc}, env);
            if (pid > 0 && WaitFor([&] { return TwmReady(display) || Ended(pid); }) && !Ended(pid)) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        return false;
    }
    if (manager == XDesktop::Manager::Icewm) {
        // No task bar: it would take rows of the screen off the area windows are placed in.
        const std::string settings = folder + "/icewm";
        std::filesystem::create_directories(settings);
        if (FILE* f = std::fopen((settings + "/preferences").c_str(), "w")) {
            std::fputs("ShowTaskBar=0\n", f);
            std::fclose(f);
        }
        std::vector<std::string> icewmEnv = env;
        icewmEnv.push_back("ICEWM_PRIVCFG=" + settings);
        pid = Spawn({"icewm"}, icewmEnv);
        return pid > 0 && WaitFor([&] { return ConventionalManagerReady(display) || Ended(pid); }) && !Ended(pid);
    }
    // openbox runs its start-up command once it has taken the display.
    pid = Spawn({"openbox", "--sm-disable", "--startup", "touch " + ready}, env);
    return pid > 0 && WaitFor([&] { return std::filesystem::exists(ready) || Ended(pid); }) &&
           std::filesystem::exists(ready);
}

}  // namespace

int ExitCodeInChild(void (*body)(const std::string& display), const std::string& display)
{
    const pid_t child = fork();
    if (child < 0) {
        return -1;
    }
    if (child == 0) {
        body(display);
        std::_Exit(0);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

bool WaitFor(const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + kBound;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

XDesktop::XDesktop(Manager manager)
{
    const char* managerProgram = ManagerProgram(manager);
    for (const char* program : {"Xvfb", "xdotool", "xwininfo", "xprop", "import"}) {
        if (!ProgramFound(program)) {
            m_why = std::string(program) + " is not installed (scripts/deps.sh installs it)";
            return;
        }
    }
    if (manager != Manager::None && !ProgramFound(managerProgram)) {
        m_why = std::string(managerProgram) + " is not installed (scripts/deps.sh installs it)";
        return;
    }
    m_display = StartServer(m_server);
    if (m_display.empty()) {
        m_why = "Xvfb did not start";
    } else if (manager != Manager::None &&
               !StartWindowManager(manager, m_display, m_windowManager, m_windowManagerFolder)) {
        m_why = std::string(managerProgram) + " did not take the display";
    }
}

XDesktop::~XDesktop()
{
    Stop(m_windowManager);
    Stop(m_server);
    if (!m_windowManagerFolder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_windowManagerFolder, ignored);
    }
}

void XDesktop::EndServer(int signal)
{
    if (m_server > 0) {
        kill(m_server, signal);
        waitpid(m_server, nullptr, 0);
        m_server = -1;
    }
}

bool XDesktop::Ready(std::string& why) const
{
    why = m_why;
    return m_why.empty();
}

std::vector<std::string> XDesktop::PlayerEnvironment() const
{
    std::vector<std::string> env = {"QB_HEADLESS=0", "DISPLAY=" + m_display, "WAYLAND_DISPLAY",
                                    // Leaks are looked for as in the headless runs, less what a system library keeps
                                    // (each suppression says which and why).
                                    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1",
                                    std::string("LSAN_OPTIONS=suppressions=") + QB_TESTS_SOURCE_DIR +
                                        "/app/display-leaks.supp"};
    // Mesa's software OpenGL driver, which SDL's window loads, holds blocks in its own statics until
    // SDL unloads it at the end; unloaded, they would read as lost. Kept loaded, they stay its own.
    const char* kSoftwareGl = "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so";
    if (std::filesystem::exists(kSoftwareGl)) {
        env.push_back(std::string("LD_PRELOAD=") + kSoftwareGl);
    }
    return env;
}

std::string XDesktop::Run(const std::string& commandLine) const
{
    return Output("DISPLAY=" + m_display + " " + commandLine + " 2>/dev/null");
}

bool XDesktop::PressUntil(const std::string& key, const std::function<bool()>& done) const
{
    return WaitFor([&] {
        Key(key);
        std::this_thread::sleep_for(kKeyRepeat);
        return done();
    });
}

void XDesktop::Click(const std::string& id, int x, int y) const
{
    Tool("mousemove --window " + id + " " + std::to_string(x) + " " + std::to_string(y) + " click 1");
}

namespace {

// xdotool's window ids, one a line.
std::vector<std::string> Lines(const std::string& out)
{
    std::vector<std::string> ids;
    std::size_t start = 0;
    for (std::size_t end = out.find('\n'); end != std::string::npos; end = out.find('\n', start)) {
        ids.push_back(out.substr(start, end - start));
        start = end + 1;
    }
    return ids;
}

}  // namespace

std::vector<std::string> XDesktop::Shown(const std::string& nameRegex) const
{
    return Lines(Tool("search --onlyvisible --name '" + nameRegex + "'"));
}

std::vector<std::string> XDesktop::ShownOf(pid_t pid) const
{
    return pid > 0 ? Lines(Tool("search --onlyvisible --pid " + std::to_string(pid))) : std::vector<std::string>{};
}

std::string XDesktop::OnlyShown(const std::string& nameRegex) const
{
    const std::vector<std::string> shown = Shown(nameRegex);
    return shown.size() == 1 ? shown[0] : "";
}

XDesktop::Rect XDesktop::Geometry(const std::string& id) const
{
    Rect r;
    const std::string out = Tool("getwindowgeometry --shell " + id);
    if (std::sscanf(out.c_str() + std::min(out.size(), out.find("X=")), "X=%d\nY=%d\nWIDTH=%d\nHEIGHT=%d", &r.x, &r.y,
                    &r.w, &r.h) != 4) {
        r = Rect{};
    }
    return r;
}

std::pair<int, int> XDesktop::Corner(const std::string& id) const
{
    const Rect r = Geometry(id);
    return {r.x, r.y};
}

namespace {

// The number after name in xwininfo's text; -1 when it is not there.
int Field(const std::string& text, const std::string& name)
{
    const std::size_t at = text.find(name);
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + name.size());
}

}  // namespace

XDesktop::Rect XDesktop::ServerGeometry(const std::string& id) const
{
    const std::string info = Run("xwininfo -id " + id);
    const Rect r{Field(info, "Absolute upper-left X:"), Field(info, "Absolute upper-left Y:"), Field(info, "Width:"),
                 Field(info, "Height:")};
    return r.w > 0 && r.h > 0 ? r : Rect{};
}

std::optional<XDesktop::Rect> XDesktop::ManagerFrame(const std::string& id) const
{
    const std::string extents = Run("xprop -id " + id + " _NET_FRAME_EXTENTS");
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    if (std::sscanf(extents.c_str() + std::min(extents.size(), extents.find('=')), "= %d, %d, %d, %d", &left, &right,
                    &top, &bottom) == 4) {
        const Rect client = ServerGeometry(id);
        return Rect{client.x - left, client.y - top, client.w + left + right, client.h + top + bottom};
    }
    // A window manager that does not publish its frame: the frame is the window that holds the
    // client and is a child of the root.
    const auto idAfter = [](const std::string& text, const std::string& name) {
        const std::size_t at = text.find(name);
        if (at == std::string::npos) {
            return std::string();
        }
        const std::size_t start = at + name.size();
        return text.substr(start, text.find_first_of(" \n", start) - start);
    };
    std::string frame = id;
    for (int depth = 0; depth < 8; ++depth) {
        const std::string tree = Run("xwininfo -tree -id " + frame);
        const std::string root = idAfter(tree, "Root window id: ");
        const std::string parent = idAfter(tree, "Parent window id: ");
        if (parent.empty() || root.empty()) {
            return std::nullopt;
        }
        if (parent == root) {
            break;
        }
        frame = parent;
    }
    if (frame == id) {
        return std::nullopt;  // not framed (yet)
    }
    // (xwininfo's corner is the outer corner of the window's border; its size leaves the border out.)
    const std::string info = Run("xwininfo -id " + frame);
    const int border = Field(info, "Border width:");
    return Rect{Field(info, "Absolute upper-left X:"), Field(info, "Absolute upper-left Y:"),
                Field(info, "Width:") + 2 * border, Field(info, "Height:") + 2 * border};
}

std::pair<int, int> XDesktop::FrameCorner(const std::string& id) const
{
    const std::optional<Rect> frame = ManagerFrame(id);
    return frame ? std::make_pair(frame->x, frame->y) : std::make_pair(-1, -1);
}

XDesktop::Rect XDesktop::ShownFrame(const std::string& id) const
{
    return ManagerFrame(id).value_or(ServerGeometry(id));
}

std::string XDesktop::Property(const std::string& id, const std::string& name) const
{
    std::string out = Run("xprop -id " + id + " " + name);
    while (!out.empty() && out.back() == '\n') {
        out.pop_back();
    }
    return out;
}

std::string XDesktop::Focus() const
{
    std::string out = Tool("getwindowfocus -f");
    while (!out.empty() && out.back() == '\n') {
        out.pop_back();
    }
    return out == "0" ? "" : out;  // xdotool names no window 0
}

HostFrame XDesktop::Grab() const
{
    // A binary PPM: "P6", width, height, 255, then the RGB bytes.
    const std::string ppm = Run("import -window root -depth 8 ppm:-");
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
