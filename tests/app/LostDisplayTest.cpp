// The display going away under the running game: its window destroyed from outside (a window
// manager's "destroy", xdotool windowclose), or its connection to the X server cut (xkill, xdotool
// windowkill, a server that ends). Neither ends in a crash or a hang: the program closes in order,
// as for a close the player did not choose. The play state and the report log's closing lines are
// written, the window's place is not kept (it can no longer be read), standard error says that the
// display went away, and the run ends with 1.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace apptest
