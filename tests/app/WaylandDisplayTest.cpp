// The program under a Wayland compositor (weston), driven with real key presses and clicks: a
// dialog that has closed never brings the program down when the compositor hands its focus on,
// and the window's stored place, which the compositor does not tell, is kept as it was.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "PlayerProcess.h"
#include "WaylandDesktop.h"
#include "app/cWindowData.h"
#include "support/GameFolder.h"
#include "support/GameFolderWriter.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

// Time for weston and the program to act on a key before the test clicks.
constexpr auto kSettle = std::chrono::milliseconds(700);

// The drawing-mode dialog is answered with Enter and closes; the click that then gives the game's
// window weston's focus takes it off the dialog's window, and the game goes on to its orderly
// close. The window was asked to open at its stored place, which it cannot read back there:
// Window.dat stays as it was.
TEST(WaylandDisplayTest, TheGameGoesOnAfterTheDrawingModeDialogAndKeepsItsStoredPlace)
{
    if (PlayerPath().empty() || !fs::exists(PlayerPath())) {
        GTEST_SKIP() << "the program was not built with the tests";
    }
    const WaylandDesktop desktop;
    std::string why;
    ASSERT_TRUE(desktop.Ready(why)) << why;
    testsupport::GameFolder folder;
    testsupport::GameSpec spec = testsupport::MinimalGame();
    spec.systemIni.entries = {{"Direct3D", "2"}, {"WindowMode", "1"}, {"English", "1"}};
    ASSERT_TRUE(testsupport::WriteGameFolder(folder.Root(), spec));
    cWindowData stored;
    stored.x = 200;
    stored.y = 150;
    stored.nWidth = 640;
    stored.nHeight = 480;
    fs::create_directories(folder.Root() / "user_data");
    ASSERT_TRUE(stored.SaveFile("user_data\\Window.dat"));
    const std::string before = folder.Read("user_data\\Window.dat");

    PlayerProcess player(folder.Root(), {}, desktop.PlayerEnvironment());
    // Enter reaches the dialog once weston shows it; the dialog keeps its answer in Boot.dat.
    ASSERT_TRUE(desktop.PressUntil("Return", [&] { return folder.Exists("user_data\\Boot.dat") || player.Ended(); }));
    ASSERT_FALSE(player.Ended()) << player.Output();
    std::this_thread::sleep_for(kSettle);
    desktop.ClickMiddle();
    desktop.PressUntil("Escape", [&] { return player.Ended(); });
    EXPECT_EQ(player.Wait(0), 0) << player.Output();
    EXPECT_EQ(folder.Read("user_data\\Window.dat"), before);
}

}  // namespace
}  // namespace apptest
