// The program on a real X display (a private Xvfb server) started without one of its standard
// streams (`2>&-`): the display's connection must not take the stream's number, or the echo of a
// box on standard error would be written into the display's protocol stream and the program would
// wait for ever for an answer. The start-up box of a folder without a game shows, takes the
// keyboard, is answered with Esc and logged, and the run ends with 1, as with every stream open.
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

TEST(StandardStreamsDisplayTest, AStartUpBoxShowsAndIsAnsweredWithoutAStandardStream)
{
    if (PlayerPath().empty() || !fs::exists(PlayerPath())) {
        GTEST_SKIP() << "the program was not built with the tests";
    }
    XDesktop desktop(XDesktop::Manager::None);
    std::string why;
    ASSERT_TRUE(desktop.Ready(why)) << why;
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

}  // namespace
}  // namespace apptest
