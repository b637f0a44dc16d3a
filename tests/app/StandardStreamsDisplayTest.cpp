// The program on a real X display (a private Xvfb server) started without one of its standard
// streams (`2>&-`): the display's connection must not take the stream's number, or the echo of a
// box on standard error would be written into the display's protocol stream and the program would
// wait for ever for an answer. The start-up box of a folder without a game shows, takes the
// keyboard, is answered with Esc and logged, and the run ends with 1, as with every stream open.
// Nor is that connection ever a descriptor a script's file may name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PlayerProcess.h"
#include "XDesktop.h"
#include "core/TextHelpers.h"
#include "support/GameFolder.h"
#include "support/GameFolderWriter.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

// A private display without a window manager, for a program that was built with the tests.
class StandardStreamsDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (PlayerPath().empty() || !fs::exists(PlayerPath())) {
            GTEST_SKIP() << "the program was not built with the tests";
        }
        std::string why;
        ASSERT_TRUE(desktop.Ready(why)) << why;
    }

    XDesktop desktop{XDesktop::Manager::None};
};

TEST_F(StandardStreamsDisplayTest, AStartUpBoxShowsAndIsAnsweredWithoutAStandardStream)
{
    const std::string box = Sjis("「data」フォルダの作成に失敗…");
    for (int stream : {0, 1, 2}) {
        SCOPED_TRACE("closed: " + std::to_string(stream));
        testsupport::GameFolder folder;
        testsupport::GameSpec spec = testsupport::MinimalGame();
        spec.systemIni.entries = {{"Direct3D", "0"}, {"WindowMode", "1"}};
        ASSERT_TRUE(testsupport::WriteGameFolder(folder.Root(), spec, testsupport::Breakage::NoDataNoDefault));
        // Where nobody sets the focus, X gives the keys to the window under the pointer.
        desktop.Tool("mousemove 5 5");
        PlayerProcess player(folder.Root(), {}, desktop.PlayerEnvironment(), StandardError::kKept, stream);
        std::string shown;
        EXPECT_TRUE(WaitFor([&] {
            shown = desktop.OnlyShown("^\xE3\x82\xA8\xE3\x83\xA9\xE3\x83\xBC$");  // エラー
            return !shown.empty() || player.Ended();
        }));
        ASSERT_FALSE(shown.empty()) << "no box shown\n" << player.Output();
        EXPECT_TRUE(WaitFor([&] { return desktop.Focus() == shown || player.Ended(); }));
        const bool bAnswered = desktop.PressUntil("Escape", [&] { return player.Ended(); });
        EXPECT_TRUE(bAnswered) << "Esc never answered the box";
        EXPECT_EQ(player.Wait(0), 1) << player.Output();
        EXPECT_NE(folder.Read("Report_Game.txt").find(box), std::string::npos) << player.Output();
        if (!bAnswered) {
            return;  // the next case would wait as long again
        }
    }
}

// On a display the descriptors the player opens itself include its connection to the X server: a
// link the user made to /proc/self/fd/3, with no descriptor 3 given at the start, is refused at
// the close, never written into the player's own files or the display's protocol stream (where
// the player would then wait for an answer for ever).
TEST_F(StandardStreamsDisplayTest, ALinkToTheDisplaysConnectionIsRefused)
{
    testsupport::GameFolder folder;
    testsupport::GameSpec spec = testsupport::MinimalGame();
    spec.systemIni.entries = {{"Direct3D", "0"}, {"WindowMode", "1"}};
    ASSERT_TRUE(testsupport::WriteGameFolder(folder.Root(), spec));
    const testsupport::GameFolder scratch;  // outside the game folder
    const std::string link = (scratch.Root() / "state.json").string();
    fs::create_symlink("/proc/self/fd/3", link);
    std::vector<std::string> env = desktop.PlayerEnvironment();
    env.insert(env.end(), {"QB_FRAMES=5", "QB_STATE=" + link});
    // Started by a shell that closes every descriptor from 3 to 9, which this test program's own
    // runner may have left open.
    const std::string shell = "exec '" + PlayerPath() + "' 3>&- 4>&- 5>&- 6>&- 7>&- 8>&- 9>&-";
    PlayerProcess player(folder.Root(), {"-c", shell}, env, StandardError::kKept, -1, "/bin/sh");
    EXPECT_EQ(player.Wait(60), 1) << player.Output();
    EXPECT_NE(player.Output().find("quillborn4-player: QB_STATE " + link +
                                   " cannot be written: descriptor 3 was not given to the player\n"),
              std::string::npos)
        << player.Output();
    EXPECT_EQ(fs::symlink_status(link).type(), fs::file_type::symlink);
}

}  // namespace
}  // namespace apptest
