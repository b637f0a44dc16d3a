// The program on a real X display (a private Xvfb server), without a window manager and with one
// that frames its windows (openbox), driven with real key presses, clicks and window moves
// (xdotool): the game window has the keyboard again after the drawing-mode dialog, after a click
// into it and after a second copy's box, and it opens where the player left it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "PlayerProcess.h"
#include "XDesktop.h"
#include "app/cWindowData.h"
#include "platform/win/Messages.h"
#include "support/GameFolder.h"
#include "support/GameFolderWriter.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTitle = "Window Test";
// The game's windows, by their name.
constexpr const char* kTitleName = "^Window Test$";

class DisplayWindowTest : public ::testing::Test {
protected:
    explicit DisplayWindowTest(bool bWindowManager = false) : m_desktop(bWindowManager) {}

    void SetUp() override
    {
        if (PlayerPath().empty() || !fs::exists(PlayerPath())) {
            GTEST_SKIP() << "the program was not built with the tests";
        }
        std::string why;
        ASSERT_TRUE(m_desktop.Ready(why)) << why;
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
        return std::make_unique<PlayerProcess>(m_folder.Root(), std::vector<std::string>{},
                                               m_desktop.PlayerEnvironment());
    }

    // The game window, once it is shown with its title and has a frame on the screen.
    std::string GameWindow(PlayerProcess& player)
    {
        std::string id;
        EXPECT_TRUE(WaitFor([&] {
            id = m_desktop.OnlyShown(kTitleName);
            return !id.empty() || player.Ended();
        }));
        return id;
    }

    // Presses Esc, the game's close key, until the program ends; its exit code (-1 when the keys
    // never reached it and it had to be stopped).
    int CloseWithEsc(PlayerProcess& player)
    {
        m_desktop.PressUntil("Escape", [&] { return player.Ended(); });
        return player.Wait(0);
    }

    cWindowData SavedPlace()
    {
        cWindowData place;
        EXPECT_TRUE(place.LoadFile("user_data\\Window.dat"));
        return place;
    }

    XDesktop m_desktop;
    testsupport::GameFolder m_folder;
};

TEST_F(DisplayWindowTest, KeysReachTheGameAfterTheDrawingModeDialog)
{
    WriteGame("2");
    std::unique_ptr<PlayerProcess> player = Start();
    // The dialog comes first, captioned with the game's title, and has the keyboard.
    std::string dialog;
    ASSERT_TRUE(WaitFor([&] {
        dialog = m_desktop.OnlyShown(kTitleName);
        return (!dialog.empty() && m_desktop.Focus() == dialog) || player->Ended();
    }));
    ASSERT_FALSE(player->Ended()) << player->Output();
    m_desktop.Key("Return");

    const std::string game = [&] {
        std::string id;
        WaitFor([&] {
            id = m_desktop.OnlyShown(kTitleName);
            id = id != dialog ? id : "";
            return !id.empty() || player->Ended();
        });
        return id;
    }();
    ASSERT_FALSE(game.empty()) << player->Output();
    EXPECT_TRUE(WaitFor([&] { return m_desktop.Focus() == game || player->Ended(); }))
        << "the keyboard stays with " << m_desktop.Focus();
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
        const int centreX = (XDesktop::kWidth - (640 + 2 * frameX)) / 2 + frameX;
        const int centreY = (XDesktop::kHeight - (480 + frameTop + GetSystemMetrics(SM_CYDLGFRAME))) / 2 + frameTop;
        EXPECT_TRUE(WaitFor([&] { return m_desktop.Corner(game) == std::make_pair(centreX, centreY); }));
        m_desktop.Tool("windowmove --sync " + game + " 500 400");
        // Hidden and shown again, the window has lost the keyboard: no window manager gives it
        // back, the player's click does.
        m_desktop.Tool("windowunmap --sync " + game);
        m_desktop.Tool("windowmap --sync " + game);
        ASSERT_NE(m_desktop.Focus(), game);
        m_desktop.Click(game, 50, 50);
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
    EXPECT_TRUE(WaitFor([&] { return m_desktop.Corner(game) == std::make_pair(500, 400); }))
        << m_desktop.Corner(game).first << ", " << m_desktop.Corner(game).second;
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
    ASSERT_TRUE(WaitFor([&] { return m_desktop.Focus() == game || running->Ended(); }));

    // The keyboard is nowhere for a moment while the box opens, then with the box.
    std::unique_ptr<PlayerProcess> second = Start();
    ASSERT_TRUE(WaitFor([&] {
        const std::string focus = m_desktop.Focus();
        return (!focus.empty() && focus != game) || second->Ended();
    }));
    ASSERT_FALSE(second->Ended()) << second->Output();
    m_desktop.Key("Tab Return");  // the focus on No, and pressed
    EXPECT_EQ(second->Wait(), 0) << second->Output();
    EXPECT_TRUE(WaitFor([&] { return m_desktop.Focus() == game || running->Ended(); }))
        << "the keyboard stays with " << m_desktop.Focus();
    EXPECT_EQ(CloseWithEsc(*running), 0) << "Esc never reached the game\n" << running->Output();
}

// With a window manager that draws a frame of its own size around the window: the window's
// corner is the frame's corner, where the program centres it and where it keeps it between
// starts.
class DisplayWindowManagedTest : public DisplayWindowTest {
protected:
    DisplayWindowManagedTest() : DisplayWindowTest(true) {}

    // Starts the program, waits until the frame's corner is at corner, and closes it with Esc.
    void OpenAndClose(const std::pair<int, int>& corner, const std::function<void(const std::string&)>& meanwhile)
    {
        std::unique_ptr<PlayerProcess> player = Start();
        const std::string game = GameWindow(*player);
        ASSERT_FALSE(game.empty()) << player->Output();
        EXPECT_TRUE(WaitFor([&] { return m_desktop.FrameCorner(game) == corner || player->Ended(); }))
            << m_desktop.FrameCorner(game).first << ", " << m_desktop.FrameCorner(game).second;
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
    const std::pair<int, int> centred{(XDesktop::kWidth - (640 + 2 * frameX)) / 2,
                                      (XDesktop::kHeight - (480 + caption + 2 * frameY)) / 2};
    const std::pair<int, int> moved{150, 90};
    OpenAndClose(centred, [&](const std::string& game) {
        m_desktop.Tool("windowmove --sync " + game + " 150 90");  // the frame's corner goes there
        EXPECT_TRUE(WaitFor([&] { return m_desktop.FrameCorner(game) == moved; }));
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
