// The program on a real X display without a window manager (a private Xvfb server), driven with
// real key presses, clicks and window moves (xdotool): the game window has the keyboard again
// after the drawing-mode dialog and after a click into it, and it opens where the player left it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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

// A private X server of its own, without a window manager, for the life of the object.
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
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // ":N", or "" when the server did not start.
    const std::string& Display() const { return m_display; }

    // Runs xdotool with the arguments on this display; its standard output.
    std::string Tool(const std::string& args) const
    {
        const std::string command = "DISPLAY=" + m_display + " xdotool " + args + " 2>/dev/null";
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

    // The window that has the keyboard ("" for none).
    std::string Focus() const
    {
        std::string out = Tool("getwindowfocus -f");
        while (!out.empty() && out.back() == '\n') {
            out.pop_back();
        }
        return out;
    }

private:
    pid_t m_pid = -1;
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

}  // namespace
}  // namespace apptest
