// The display going away under the running game: its window destroyed from outside (a window
// manager's "destroy", xdotool windowclose), or its connection to the X server cut (xkill, xdotool
// windowkill, a server that ends). Neither ends in a crash or a hang: the program closes in order,
// as for a close the player did not choose. The play state and the report log's closing lines are
// written, the window's place is not kept (it can no longer be read), standard error says that the
// display went away, and the run ends with 1.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PlayerProcess.h"
#include "XDesktop.h"
#include "support/GameFolder.h"
#include "support/GameFolderWriter.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

// Whether the window shows a picture the game drew: the window stays black while the game starts,
// and the stage is drawn in more than one colour.
bool ShowsPlay(const XDesktop& desktop, const std::string& id)
{
    const XDesktop::Rect window = desktop.Geometry(id);
    const HostFrame screen = desktop.Grab();
    if (window.w <= 0 || window.h <= 0 || screen.width < window.x + window.w || screen.height < window.y + window.h) {
        return false;
    }
    for (int y = window.y; y < window.y + window.h; ++y) {
        for (int x = window.x; x < window.x + window.w; ++x) {
            if (screen.At(x, y) != screen.At(window.x, window.y)) {
                return true;
            }
        }
    }
    return false;
}

// How many times the text occurs in out.
int Count(const std::string& out, const std::string& text)
{
    int n = 0;
    for (std::size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + text.size())) {
        ++n;
    }
    return n;
}

TEST(LostDisplayTest, AWindowDestroyedOrAConnectionCutFromOutsideClosesInOrderAsFailed)
{
    if (PlayerPath().empty() || !fs::exists(PlayerPath())) {
        GTEST_SKIP() << "the program was not built with the tests";
    }
    XDesktop desktop(XDesktop::Manager::Openbox);
    std::string why;
    ASSERT_TRUE(desktop.Ready(why)) << why;
    for (const char* action : {"windowclose", "windowkill"}) {
        SCOPED_TRACE(action);
        testsupport::GameFolder folder;
        testsupport::GameSpec spec = testsupport::MinimalGame();
        spec.systemIni.entries = {{"Direct3D", "0"}, {"WindowMode", "1"}};
        spec.systemData.title = "Lost Display";
        ASSERT_TRUE(testsupport::WriteGameFolder(folder.Root(), spec));
        std::vector<std::string> env = desktop.PlayerEnvironment();
        env.push_back("QB_STATE=state.json");
        PlayerProcess player(folder.Root(), {}, env);
        // The game runs: its display report is written once its graphics have started (which may
        // give the window a new X window).
        EXPECT_TRUE(WaitFor(
            [&] { return folder.Read("Report_Game.txt").find("Mode : ") != std::string::npos || player.Ended(); }));
        std::string game;
        ASSERT_TRUE(WaitFor([&] {
            game = desktop.OnlyShown("^Lost Display$");
            return !game.empty() || player.Ended();
        }));
        ASSERT_FALSE(game.empty()) << player.Output();
        desktop.Tool(std::string(action) + " " + game);
        EXPECT_EQ(player.Wait(60), 1) << player.Output();
        EXPECT_EQ(player.EndingSignal(), 0);
        EXPECT_NE(player.Output().find("quillborn4-player: the display went away ("), std::string::npos)
            << player.Output();
        EXPECT_NE(folder.Read("state.json").find("\"screen\""), std::string::npos) << folder.Read("state.json");
        const std::string report = folder.Read("Report_Game.txt");
        EXPECT_NE(report.find("The display went away: "), std::string::npos) << report;
        EXPECT_NE(report.find("Font10"), std::string::npos) << "no closing lines\n" << report;
        EXPECT_FALSE(fs::exists(folder.Root() / "user_data" / "Window.dat"));
    }
}

// The X server ends while a stage is played, without a window manager: killed, as a server that
// crashes ends, or stopped. Where in a frame the end falls is chance (the window being drawn, the
// program waiting for its next frame), and a close that goes wrong for some of those moments only
// does so in some runs: the end is repeated, each run on a server of its own, a run of each kind
// in turn. Each run ends as the program's own close does: with 1, one line saying why, the play
// state written, and no window place kept.
TEST(LostDisplayTest, AServerThatEndsInPlayClosesInOrderEveryTime)
{
    if (PlayerPath().empty() || !fs::exists(PlayerPath())) {
        GTEST_SKIP() << "the program was not built with the tests";
    }
    // A fault that shows in one run in five goes unseen in 20 runs about once in a hundred.
    constexpr int kRuns = 20;
    testsupport::GameFolder folder;
    testsupport::GameSpec spec = testsupport::MinimalGame();
    spec.systemIni.entries = {{"Direct3D", "0"}, {"WindowMode", "1"}};
    spec.systemData.title = "Lost Server";
    ASSERT_TRUE(testsupport::WriteGameFolder(folder.Root(), spec));
    for (int run = 0; run < kRuns && !HasFailure(); ++run) {
        const int signal = run % 2 == 0 ? SIGKILL : SIGTERM;
        SCOPED_TRACE("run " + std::to_string(run) + (signal == SIGKILL ? ", killed" : ", stopped"));
        folder.Remove("state.json");
        XDesktop desktop(XDesktop::Manager::None);
        std::string why;
        ASSERT_TRUE(desktop.Ready(why)) << why;
        std::vector<std::string> env = desktop.PlayerEnvironment();
        env.push_back("QB_STATE=state.json");
        PlayerProcess player(folder.Root(), {"data/stg4/test.stg4"}, env);
        // A stage given on the command line is played once the start-up is done (a black window
        // until then).
        ASSERT_TRUE(WaitFor([&] {
            const std::string game = desktop.OnlyShown("^Lost Server$");
            return (!game.empty() && ShowsPlay(desktop, game)) || player.Ended();
        }));
        ASSERT_FALSE(player.Ended()) << player.Output();
        desktop.EndServer(signal);
        EXPECT_EQ(player.Wait(60), 1) << player.Output();
        EXPECT_EQ(player.EndingSignal(), 0) << player.Output();
        EXPECT_EQ(Count(player.Output(), "the display went away"), 1) << player.Output();
        EXPECT_NE(player.Output().find("quillborn4-player: the display went away (the connection to the display was "
                                       "lost)"),
                  std::string::npos)
            << player.Output();
        EXPECT_NE(folder.Read("state.json").find("\"screen\": \"stage\""), std::string::npos)
            << folder.Read("state.json");
        EXPECT_NE(folder.Read("Report_Game.txt").find("Font10"), std::string::npos) << "no closing lines";
        EXPECT_FALSE(fs::exists(folder.Root() / "user_data" / "Window.dat"));
    }
}

}  // namespace
}  // namespace apptest
