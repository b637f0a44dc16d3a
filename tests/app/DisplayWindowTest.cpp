// The program on a real X display (a private Xvfb server), without a window manager and with one
// that frames its windows (openbox), driven with real key presses, clicks and window moves
// (xdotool): the game window has the keyboard again after the drawing-mode dialog, after a click
// into it and after a second copy's box, and it opens where the player left it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "PlayerProcess.h"
#include "app/cWindowData.h"
#include "platform/win/Messages.h"
#include "support/GameFolder.h"
#include "support/GameFolderWriter.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTitle = "Window Test";
// Bound for each wait on the display: far above what a working run needs under the sanitizers.
constexpr auto kBound = std::chrono::seconds(60);

bool ProgramFound(const char* name)
{
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Starts a program with its output thrown away, with the environment entries ("NAME=value") in
// place of the inherited ones of those names; its process id, or -1.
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

// A private X server of its own, without a window manager until one is started, for the life of
// the object.
class XServer {
public:
    XServer()
    {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        m_pid = fork();
        if (m_pid == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The server writes its display number once it accepts connections.
        char text[32] = {};
        FILE* in = fdopen(fds[0], "r");
        if (in != nullptr) {
            if (std::fgets(text, sizeof text, in) != nullptr) {
                m_display = ":" + std::string(text, text + std::strcspn(text, "\n"));
            }
            std::fclose(in);
        }
    }
    ~XServer()
    {
        Stop(m_managerPid);
        Stop(m_pid);
        if (!m_managerFolder.empty()) {
            std::error_code error;
            fs::remove_all(m_managerFolder, error);
        }
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // ":N", or "" when the server did not start.
    const std::string& Display() const { return m_display; }

    // Starts openbox on the display, with a folder of its own for what it keeps; whether it took
    // the display (it names itself on the root window once it manages the windows) within the
    // bound.
    bool StartWindowManager();

    // Runs xdotool with the arguments on this display; its standard output.
    std::string Tool(const std::string& args) const { return Run("xdotool " + args); }

    // Runs the command line on this display; its standard output.
    std::string Run(const std::string& commandLine) const
    {
        const std::string command = "DISPLAY=" + m_display + " " + commandLine + " 2>/dev/null";
        std::string out;
        if (FILE* p = popen(command.c_str(), "r")) {
            char buffer[256];
            while (std::fgets(buffer, sizeof buffer, p) != nullptr) {
                out += buffer;
            }
            pclose(p);
        }
        return out;
    }

    // The shown windows whose name is the title, as xdotool's window ids.
    std::vector<std::string> Shown(const std::string& title) const
    {
        std::vector<std::string> ids;
        const std::string out = Tool("search --onlyvisible --name '^" + title + "$'");
        std::size_t start = 0;
        for (std::size_t end = out.find('\n'); end != std::string::npos; end = out.find('\n', start)) {
            ids.push_back(out.substr(start, end - start));
            start = end + 1;
        }
        return ids;
    }

    // The window's top-left corner on the screen.
    std::pair<int, int> Position(const std::string& id) const
    {
        int x = -1;
        int y = -1;
        const std::string out = Tool("getwindowgeometry --shell " + id);
        std::sscanf(out.c_str() + std::min(out.size(), out.find("X=")), "X=%d\nY=%d", &x, &y);
        return {x, y};
    }

    // The top-left corner of the frame a window manager drew around the window: its client area's
    // corner on the screen less the frame's left and top sides, as the window manager reports
    // them.
    std::pair<int, int> FrameCorner(const std::string& id) const
    {
        const auto field = [](const std::string& text, const std::string& name) {
            const std::size_t at = text.find(name);
            return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + name.size());
        };
        const std::string info = Run("xwininfo -id " + id);
        int left = 0;
        int right = 0;
        int top = 0;
        const std::string extents = Run("xprop -id " + id + " _NET_FRAME_EXTENTS");
        if (std::sscanf(extents.c_str() + std::min(extents.size(), extents.find('=')), "= %d, %d, %d", &left, &right,
                        &top) != 3) {
            return {-1, -1};  // not framed (yet)
        }
        return {field(info, "Absolute upper-left X:") - left, field(info, "Absolute upper-left Y:") - top};
    }

    // The window that has the keyboard ("" for none).
    std::string Focus() const
    {
        std::string out = Tool("getwindowfocus -f");
        while (!out.empty() && out.back() == '\n') {
            out.pop_back();
        }
        return out == "0" ? "" : out;  // xdotool names no window 0
    }

private:
    pid_t m_pid = -1;
    pid_t m_managerPid = -1;
    std::string m_managerFolder;
    std::string m_display;
};

// Polls until done() holds or the bound passes; whether it held.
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

bool XServer::StartWindowManager()
{
    char folder[] = "/tmp/qb-wm-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        return false;
    }
    m_managerFolder = folder;
    m_managerPid =
        Spawn({"openbox", "--sm-disable"}, {"DISPLAY=" + m_display, "XDG_CACHE_HOME=" + m_managerFolder + "/cache",
                                            "XDG_CONFIG_HOME=" + m_managerFolder + "/config"});
    return m_managerPid > 0 &&
           WaitFor([&] { return Run("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos; });
}

class DisplayWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (PlayerPath().empty() || !fs::exists(PlayerPath())) {
            GTEST_SKIP() << "the program was not built with the tests";
        }
        ASSERT_TRUE(ProgramFound("Xvfb") && ProgramFound("xdotool")) << "scripts/deps.sh installs Xvfb and xdotool";
        ASSERT_FALSE(m_server.Display().empty()) << "Xvfb did not start";
    }

    void WriteGame(const std::string& direct3D)
    {
        testsupport::GameSpec spec = testsupport::MinimalGame();
        spec.systemIni.entries = {{"Direct3D", direct3D}, {"WindowMode", "1"}};
        spec.systemData.title = kTitle;
        ASSERT_TRUE(testsupport::WriteGameFolder(m_folder.Root(), spec));
    }

    std::unique_ptr<PlayerProcess> Start()
    {
        return std::make_unique<PlayerProcess>(
            m_folder.Root(), std::vector<std::string>{},
            std::vector<std::string>{"QB_HEADLESS=0", "DISPLAY=" + m_server.Display(), "WAYLAND_DISPLAY",
                                     // The display libraries SDL loads keep blocks until the end
                                     // (some in libraries unloaded by then, which no suppression
                                     // can name); the headless runs check the program's own leaks.
                                     "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"});
    }

    // The game window, once it is shown with its title and has a frame on the screen.
    std::string GameWindow(PlayerProcess& player)
    {
        std::string id;
        EXPECT_TRUE(WaitFor([&] {
            const std::vector<std::string> shown = m_server.Shown(kTitle);
            id = shown.size() == 1 ? shown[0] : "";
            return !id.empty() || player.Ended();
        }));
        return id;
    }

    // Presses Esc, the game's close key, until the program ends; its exit code (-1 when the keys
    // never reached it and it had to be stopped).
    int CloseWithEsc(PlayerProcess& player)
    {
        WaitFor([&] {
            m_server.Tool("key Escape");
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            return player.Ended();
        });
        return player.Wait(0);
    }

    cWindowData SavedPlace()
    {
        cWindowData place;
        EXPECT_TRUE(place.LoadFile("user_data\\Window.dat"));
        return place;
    }

    XServer m_server;
    testsupport::GameFolder m_folder;
};

TEST_F(DisplayWindowTest, KeysReachTheGameAfterTheDrawingModeDialog)
{
    WriteGame("2");
    std::unique_ptr<PlayerProcess> player = Start();
    // The dialog comes first, captioned with the game's title, and has the keyboard.
    std::string dialog;
    ASSERT_TRUE(WaitFor([&] {
        const std::vector<std::string> shown = m_server.Shown(kTitle);
        dialog = shown.size() == 1 ? shown[0] : "";
        return (!dialog.empty() && m_server.Focus() == dialog) || player->Ended();
    }));
    ASSERT_FALSE(player->Ended()) << player->Output();
    m_server.Tool("key Return");

    const std::string game = [&] {
        std::string id;
        WaitFor([&] {
            const std::vector<std::string> shown = m_server.Shown(kTitle);
            id = shown.size() == 1 && shown[0] != dialog ? shown[0] : "";
            return !id.empty() || player->Ended();
        });
        return id;
    }();
    ASSERT_FALSE(game.empty()) << player->Output();
    EXPECT_TRUE(WaitFor([&] { return m_server.Focus() == game || player->Ended(); }))
        << "the keyboard stays with " << m_server.Focus();
    EXPECT_EQ(CloseWithEsc(*player), 0) << "Esc never reached the game\n" << player->Output();
    EXPECT_TRUE(fs::exists(m_folder.Root() / "user_data" / "Window.dat"));
}

TEST_F(DisplayWindowTest, AClickGivesTheGameWindowTheKeyboardAndItReopensWhereItWasMoved)
{
    WriteGame("0");
    const int frameX = GetSystemMetrics(SM_CXDLGFRAME);
    const int frameTop = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYDLGFRAME);
    {
        std::unique_ptr<PlayerProcess> player = Start();
        const std::string game = GameWindow(*player);
        ASSERT_FALSE(game.empty()) << player->Output();
        // The program centres its window on the 1280 x 1024 screen before it shows its title.
        const int centreX = (1280 - (640 + 2 * frameX)) / 2 + frameX;
        const int centreY = (1024 - (480 + frameTop + GetSystemMetrics(SM_CYDLGFRAME))) / 2 + frameTop;
        EXPECT_TRUE(WaitFor([&] { return m_server.Position(game) == std::make_pair(centreX, centreY); }));
        m_server.Tool("windowmove --sync " + game + " 500 400");
        // Hidden and shown again, the window has lost the keyboard: no window manager gives it
        // back, the player's click does.
        m_server.Tool("windowunmap --sync " + game);
        m_server.Tool("windowmap --sync " + game);
        ASSERT_NE(m_server.Focus(), game);
        m_server.Tool("mousemove --window " + game + " 50 50 click 1");
        EXPECT_EQ(CloseWithEsc(*player), 0) << "Esc never reached the game\n" << player->Output();
    }
    // The real place is kept: the outer corner of the window whose client area was at (500, 400).
    cWindowData saved = SavedPlace();
    EXPECT_EQ(saved.x, 500 - frameX);
    EXPECT_EQ(saved.y, 400 - frameTop);
    EXPECT_EQ(saved.nWidth, 640);
    EXPECT_EQ(saved.nHeight, 480);

    // The next start opens there and keeps it.
    std::unique_ptr<PlayerProcess> player = Start();
    const std::string game = GameWindow(*player);
    ASSERT_FALSE(game.empty()) << player->Output();
    EXPECT_TRUE(WaitFor([&] { return m_server.Position(game) == std::make_pair(500, 400); }))
        << m_server.Position(game).first << ", " << m_server.Position(game).second;
    EXPECT_EQ(CloseWithEsc(*player), 0) << player->Output();
    saved = SavedPlace();
    EXPECT_EQ(saved.x, 500 - frameX);
    EXPECT_EQ(saved.y, 400 - frameTop);
}

// The second copy's box takes the keyboard from the running copy; answered No, it hands the
// keyboard back, which no window manager does here.
TEST_F(DisplayWindowTest, ASecondCopysBoxAnsweredNoLeavesTheKeyboardWithTheRunningCopy)
{
    WriteGame("0");
    std::unique_ptr<PlayerProcess> running = Start();
    const std::string game = GameWindow(*running);
    ASSERT_FALSE(game.empty()) << running->Output();
    ASSERT_TRUE(WaitFor([&] { return m_server.Focus() == game || running->Ended(); }));

    // The keyboard is nowhere for a moment while the box opens, then with the box.
    std::unique_ptr<PlayerProcess> second = Start();
    ASSERT_TRUE(WaitFor([&] {
        const std::string focus = m_server.Focus();
        return (!focus.empty() && focus != game) || second->Ended();
    }));
    ASSERT_FALSE(second->Ended()) << second->Output();
    m_server.Tool("key Tab Return");  // the focus on No, and pressed
    EXPECT_EQ(second->Wait(), 0) << second->Output();
    EXPECT_TRUE(WaitFor([&] { return m_server.Focus() == game || running->Ended(); }))
        << "the keyboard stays with " << m_server.Focus();
    EXPECT_EQ(CloseWithEsc(*running), 0) << "Esc never reached the game\n" << running->Output();
}

// With a window manager that draws a frame of its own size around the window: the window's
// corner is the frame's corner, where the program centres it and where it keeps it between
// starts.
class DisplayWindowManagedTest : public DisplayWindowTest {
protected:
    void SetUp() override
    {
        DisplayWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(ProgramFound("openbox") && ProgramFound("xprop") && ProgramFound("xwininfo"))
            << "scripts/deps.sh installs openbox and x11-utils";
        ASSERT_TRUE(m_server.StartWindowManager()) << "openbox did not take the display";
    }

    // Starts the program, waits until the frame's corner is at corner, and closes it with Esc.
    void OpenAndClose(const std::pair<int, int>& corner, const std::function<void(const std::string&)>& meanwhile)
    {
        std::unique_ptr<PlayerProcess> player = Start();
        const std::string game = GameWindow(*player);
        ASSERT_FALSE(game.empty()) << player->Output();
        EXPECT_TRUE(WaitFor([&] { return m_server.FrameCorner(game) == corner || player->Ended(); }))
            << m_server.FrameCorner(game).first << ", " << m_server.FrameCorner(game).second;
        meanwhile(game);
        EXPECT_EQ(CloseWithEsc(*player), 0) << "Esc never reached the game\n" << player->Output();
    }
};

TEST_F(DisplayWindowManagedTest, TheWindowOpensCentredAndReopensWhereItWasClosed)
{
    WriteGame("0");
    const int frameX = GetSystemMetrics(SM_CXDLGFRAME);
    const int frameY = GetSystemMetrics(SM_CYDLGFRAME);
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    // The program centres its window on the 1280 x 1024 screen.
    const std::pair<int, int> centred{(1280 - (640 + 2 * frameX)) / 2, (1024 - (480 + caption + 2 * frameY)) / 2};
    const std::pair<int, int> moved{150, 90};
    OpenAndClose(centred, [&](const std::string& game) {
        m_server.Tool("windowmove --sync " + game + " 150 90");  // the frame's corner goes there
        EXPECT_TRUE(WaitFor([&] { return m_server.FrameCorner(game) == moved; }));
    });
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        const cWindowData saved = SavedPlace();
        EXPECT_EQ(saved.x, moved.first);
        EXPECT_EQ(saved.y, moved.second);
        EXPECT_EQ(saved.nWidth, 640);
        EXPECT_EQ(saved.nHeight, 480);
        OpenAndClose(moved, [](const std::string&) {});
    }
    const cWindowData saved = SavedPlace();
    EXPECT_EQ(saved.x, moved.first);
    EXPECT_EQ(saved.y, moved.second);
}

}  // namespace
}  // namespace apptest
