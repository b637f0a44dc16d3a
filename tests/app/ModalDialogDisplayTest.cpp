// The program's dialogs on an X display with a window manager (openbox on a private Xvfb server),
// and on one without, driven with real key presses and clicks (xdotool): the replay save chooser,
// opened by F1 in a stage, stays modal when the game window is clicked, takes a typed name in place
// of the one it proposes after Ctrl+A, and leaves the game window drawn again behind the box that
// follows it; it is a modal dialog of the game window that the window manager offers no way to
// minimise on its own, comes back when the game window is chosen, and takes the keys typed into
// the game window while it is open.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "PlayerProcess.h"
#include "XDesktop.h"
#include "support/GameFolder.h"
#include "support/GameFolderWriter.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTitle = "Modal Test";
// The game's window, by its name.
constexpr const char* kTitleName = "^Modal Test$";
constexpr const char* kChooserTitle = "Save replay file";
// Time for the window manager and the program to act on a click before the test looks.
constexpr auto kSettle = std::chrono::milliseconds(700);

// bWindowManager: openbox runs on the display.
template <bool bWindowManager>
class DialogDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (PlayerPath().empty() || !fs::exists(PlayerPath())) {
            GTEST_SKIP() << "the program was not built with the tests";
        }
        std::string why;
        ASSERT_TRUE(m_desktop.Ready(why)) << why;
        testsupport::GameSpec spec = testsupport::MinimalGame();
        spec.systemIni.entries = {{"Direct3D", "0"}, {"WindowMode", "1"}, {"English", "1"}};
        spec.systemData.title = kTitle;
        ASSERT_TRUE(testsupport::WriteGameFolder(m_folder.Root(), spec));
        // The stage is played at once, and its play recorded for F1 to save.
        m_player = std::make_unique<PlayerProcess>(m_folder.Root(), std::vector<std::string>{"data\\stg4\\test.stg4"},
                                                   m_desktop.PlayerEnvironment());
        ASSERT_TRUE(WaitFor([&] {
            m_game = m_desktop.OnlyShown(kTitleName);
            return !m_game.empty() || m_player->Ended();
        }));
        ASSERT_FALSE(m_game.empty()) << m_player->Output();
    }

    void TearDown() override
    {
        // A test that failed half way does not wait for the player's own bound.
        if (m_player && !m_player->Ended()) {
            m_player->Wait(2);
        }
    }

    // Presses F1 until the save chooser is shown and has the keyboard; its window.
    std::string OpenChooser()
    {
        std::string chooser;
        m_desktop.PressUntil("F1", [&] {
            chooser = m_desktop.OnlyShown(kChooserTitle);
            return !chooser.empty() || m_player->Ended();
        });
        EXPECT_TRUE(WaitFor([&] { return m_desktop.Focus() == chooser || m_player->Ended(); }));
        return chooser;
    }

    // Presses Esc, the game's close key, until the program ends; its exit code (-1 when the keys
    // never reached it and it had to be stopped).
    int CloseWithEsc()
    {
        m_desktop.PressUntil("Escape", [&] { return m_player->Ended(); });
        return m_player->Wait(0);
    }

    XDesktop m_desktop{bWindowManager};
    testsupport::GameFolder m_folder;
    std::unique_ptr<PlayerProcess> m_player;
    std::string m_game;
};

using ModalDialogDisplayTest = DialogDisplayTest<true>;
using BareDialogDisplayTest = DialogDisplayTest<false>;

TEST_F(ModalDialogDisplayTest, AClickOnTheGameWindowGivesTheKeyboardBackToTheOpenChooser)
{
    const std::string chooser = OpenChooser();
    ASSERT_FALSE(chooser.empty()) << m_player->Output();
    // A point of the game window beside the chooser: the window manager gives the game window
    // the keyboard on the click; the program hands it back to the chooser.
    const XDesktop::Rect game = m_desktop.Geometry(m_game);
    ASSERT_FALSE(m_desktop.Geometry(chooser).Contains(game.x + 10, game.y + 10));
    m_desktop.Click(m_game, 10, 10);
    std::this_thread::sleep_for(kSettle);
    EXPECT_EQ(m_desktop.Focus(), chooser);
    // Esc reaches the chooser and cancels it; the game goes on.
    m_desktop.Key("Escape");
    EXPECT_TRUE(WaitFor([&] { return m_desktop.Shown(kChooserTitle).empty(); })) << "Esc never reached the chooser";
    std::this_thread::sleep_for(kSettle);
    EXPECT_FALSE(m_player->Ended()) << m_player->Output();
    EXPECT_EQ(CloseWithEsc(), 0) << m_player->Output();
}

TEST_F(ModalDialogDisplayTest, CtrlAReplacesTheProposedNameAndTheGameIsDrawnAgainBehindTheNextBox)
{
    const std::string chooser = OpenChooser();
    ASSERT_FALSE(chooser.empty()) << m_player->Output();
    const XDesktop::Rect area = m_desktop.Geometry(chooser);
    const XDesktop::Rect game = m_desktop.Geometry(m_game);
    std::this_thread::sleep_for(kSettle);
    const HostFrame withChooser = m_desktop.Grab();
    ASSERT_EQ(withChooser.width, XDesktop::kWidth);
    // A name in a folder nobody can write to: the chooser takes it (as it replaced the proposed
    // name), the save fails, and its box follows the chooser at once.
    m_desktop.Key("ctrl+a");
    m_desktop.Tool("type --delay 30 'Z:\\proc\\q'");
    m_desktop.Key("Return");
    std::string box;
    ASSERT_TRUE(WaitFor([&] {
        for (const std::string& id : m_desktop.Shown(".")) {
            box = id != m_game && id != chooser ? id : box;
        }
        return !box.empty() || m_player->Ended();
    }));
    ASSERT_FALSE(box.empty()) << m_player->Output();
    EXPECT_NE(m_folder.Read("Report_Game.txt").find("q.rpl4_720"), std::string::npos)
        << "the save was asked for another name:\n"
        << m_folder.Read("Report_Game.txt");
    std::this_thread::sleep_for(kSettle);
    const HostFrame withBox = m_desktop.Grab();
    ASSERT_EQ(withBox.width, XDesktop::kWidth);
    // Where the chooser lay over the game window, away from the box and its frame, the game's
    // picture shows again and not the chooser's.
    XDesktop::Rect boxArea = m_desktop.Geometry(box);
    boxArea = {boxArea.x - 40, boxArea.y - 40, boxArea.w + 80, boxArea.h + 80};
    int uncovered = 0;
    int stale = 0;
    for (int y = area.y; y < area.y + area.h; ++y) {
        for (int x = area.x; x < area.x + area.w; ++x) {
            if (!game.Contains(x, y) || boxArea.Contains(x, y)) {
                continue;
            }
            ++uncovered;
            stale += withBox.At(x, y) == withChooser.At(x, y) ? 1 : 0;
        }
    }
    ASSERT_GT(uncovered, 10000);
    EXPECT_LT(stale, uncovered / 5) << stale << " of " << uncovered << " pixels still show the chooser";
    m_desktop.Key("Return");
    EXPECT_TRUE(WaitFor([&] { return m_desktop.Shown(".").size() == 1 || m_player->Ended(); }));
    EXPECT_EQ(CloseWithEsc(), 0) << m_player->Output();
}

TEST_F(ModalDialogDisplayTest, TheChooserBelongsToTheGameWindowAndComesBackWhenTheGameWindowIsChosen)
{
    const std::string chooser = OpenChooser();
    ASSERT_FALSE(chooser.empty()) << m_player->Output();
    const auto property = [&](const char* name) { return m_desktop.Run("xprop -id " + chooser + " " + name); };
    EXPECT_EQ(m_desktop.OwnerOf(chooser), m_game);
    EXPECT_NE(property("_NET_WM_STATE").find("_NET_WM_STATE_MODAL"), std::string::npos);
    EXPECT_NE(property("_NET_WM_WINDOW_TYPE").find("_NET_WM_WINDOW_TYPE_DIALOG"), std::string::npos);

    // Minimised all the same (as a window manager's menu or keys can), it does not leave the game
    // window shown without it, and it comes back with the keyboard when the user chooses the game
    // window.
    m_desktop.Tool("windowminimize " + chooser);
    std::this_thread::sleep_for(kSettle);
    EXPECT_EQ(m_desktop.Shown(kChooserTitle).empty(), m_desktop.Shown(kTitleName).empty())
        << "the chooser was minimised on its own";
    m_desktop.Tool("windowactivate " + m_game);
    EXPECT_TRUE(WaitFor([&] {
        return (!m_desktop.Shown(kChooserTitle).empty() && m_desktop.Focus() == chooser) || m_player->Ended();
    })) << "the chooser stays minimised; the keyboard is with "
        << m_desktop.Focus();
    m_desktop.Key("Escape");
    EXPECT_TRUE(WaitFor([&] { return m_desktop.Shown(kChooserTitle).empty(); })) << "Esc never reached the chooser";
    std::this_thread::sleep_for(kSettle);
    EXPECT_FALSE(m_player->Ended()) << m_player->Output();
    EXPECT_EQ(CloseWithEsc(), 0) << m_player->Output();
}

TEST_F(BareDialogDisplayTest, AHiddenChooserComesBackAndTakesTheKeysTypedIntoTheGameWindow)
{
    const std::string chooser = OpenChooser();
    ASSERT_FALSE(chooser.empty()) << m_player->Output();
    const auto hideAndFocusTheGame = [&] {
        m_desktop.Tool("windowunmap --sync " + chooser);
        m_desktop.Tool("windowfocus --sync " + m_game);
    };
    // No window manager brings it back: the program does, when the game window gets the keyboard.
    hideAndFocusTheGame();
    EXPECT_TRUE(WaitFor([&] {
        return (!m_desktop.Shown(kChooserTitle).empty() && m_desktop.Focus() == chooser) || m_player->Ended();
    })) << "the chooser stays hidden; the keyboard is with "
        << m_desktop.Focus();
    // Esc typed into the game window before that cancels the chooser (the window is gone, not only
    // hidden) and does not close the game.
    hideAndFocusTheGame();
    m_desktop.Key("Escape");
    EXPECT_TRUE(WaitFor([&] { return m_desktop.Tool("search --name '" + std::string(kChooserTitle) + "'").empty(); }))
        << "Esc never reached the chooser";
    std::this_thread::sleep_for(kSettle);
    EXPECT_FALSE(m_player->Ended()) << m_player->Output();
    EXPECT_EQ(CloseWithEsc(), 0) << m_player->Output();
}

}  // namespace
}  // namespace apptest
