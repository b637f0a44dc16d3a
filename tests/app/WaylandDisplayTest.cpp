// The program under a Wayland compositor (weston), driven with real key presses and clicks: a
// dialog that has closed never brings the program down when the compositor hands its focus on,
// the game window has the keyboard again after a dialog without a click, the dialogs show their
// captions themselves (weston draws no frames), and the window's stored place, which the
// compositor does not tell, is kept as it was; the same through weston's Xwayland.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "PlayerProcess.h"
#include "SampleGame.h"
#include "WaylandDesktop.h"
#include "app/cWindowData.h"
#include "support/GameFolder.h"
#include "support/GameFolderWriter.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

// Time for weston and the program to act on a key before the test goes on.
constexpr auto kSettle = std::chrono::milliseconds(700);

// Whether a row of the picture holds the caption bar of a dialog drawn by the program (its colour
// across most of a chooser's width).
bool HasCaptionBar(const HostFrame& picture)
{
    constexpr std::uint32_t kCaptionColour = 0x2B579A;
    for (int y = 0; y < picture.height; ++y) {
        int run = 0;
        for (int x = 0; x < picture.width; ++x) {
            run = picture.At(x, y) == kCaptionColour ? run + 1 : 0;
            if (run >= 300) {
                return true;
            }
        }
    }
    return false;
}

class WaylandDisplayTest : public ::testing::Test {
protected:
    // bXwayland: the program runs through weston's Xwayland with SDL's X11 driver.
    explicit WaylandDisplayTest(bool bXwayland = false) : m_bXwayland(bXwayland), m_desktop(bXwayland) {}

    void SetUp() override
    {
        if (PlayerPath().empty() || !fs::exists(PlayerPath())) {
            GTEST_SKIP() << "the program was not built with the tests";
        }
        std::string why;
        ASSERT_TRUE(m_desktop.Ready(why)) << why;
    }

    // Chooses free play on the title of the running sample game; whether its chooser then shows
    // (weston draws no frames: the chooser shows its own caption bar). The chooser takes only what
    // is typed once it is open.
    bool OpenFreePlayChooser(PlayerProcess& player)
    {
        // The display report comes just before the title; the title then fades in.
        if (!WaitFor([&] { return Logged("RR : ") || player.Ended(); })) {
            return false;
        }
        // Keys count once the fade-in has ended: the picture stands still and is not black. On a
        // machine whose cores are busy that can take far longer than the fade's second.
        HostFrame before;
        WaitFor([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            const HostFrame now = m_desktop.Grab();
            const bool bSteady = !now.pixels.empty() && now.pixels == before.pixels &&
                                 now.At(WaylandDesktop::kWidth / 2, WaylandDesktop::kHeight / 3) != 0;
            before = now;
            return bSteady || player.Ended();
        });
        std::this_thread::sleep_for(kSettle);
        for (int entry = 0; entry < 3; ++entry) {
            m_desktop.Hold("Down");  // to "FREE PLAY", the fourth entry
        }
        m_desktop.Hold("z");
        const bool bShown = WaitFor([&] { return HasCaptionBar(m_desktop.Grab()) || player.Ended(); });
        std::this_thread::sleep_for(kSettle);
        return bShown && !player.Ended();
    }

    // Whether the report log holds the text (ASCII, which the log's Shift-JIS keeps as it is).
    bool Logged(const std::string& text) const
    {
        return m_folder.Read("Report_Game.txt").find(text) != std::string::npos;
    }

    // Stores a 640 x 480 window's place at (x, y) as a run on an X display would; Window.dat's
    // bytes ("" when it could not be written).
    std::string StorePlace(int x, int y) const
    {
        cWindowData stored;
        stored.x = x;
        stored.y = y;
        stored.nWidth = 640;
        stored.nHeight = 480;
        fs::create_directories(m_folder.Root() / "user_data");
        return stored.SaveFile("user_data\\Window.dat") ? m_folder.Read("user_data\\Window.dat") : "";
    }

    // The environment that shows the program on this desktop.
    std::vector<std::string> Environment() const
    {
        return m_bXwayland ? m_desktop.XwaylandEnvironment() : m_desktop.PlayerEnvironment();
    }

    // Whether a dialog of the player shows. weston draws no frames around a Wayland program's
    // windows: the dialog shows its own caption bar. It frames X windows: there the dialog is
    // the second window of the player's.
    bool DialogShown(PlayerProcess& player) const
    {
        return m_bXwayland ? m_desktop.XwaylandWindowsOf(player.Pid()) > 1 : HasCaptionBar(m_desktop.Grab());
    }

    // A stage's replay save chooser (F1), left with the key (held as a user holds it: Esc cancels
    // it, Enter saves the replay under the name it proposes): the game window has the keyboard
    // again without a click, and the next Esc closes the player in order.
    void LeaveTheChooserAndCloseWithEsc(const std::string& key)
    {
        ASSERT_TRUE(testsupport::WriteGameFolder(m_folder.Root(), testsupport::SampleGame()));
        PlayerProcess player(m_folder.Root(), {"data\\stg4\\stage1.stg4"}, Environment());
        ASSERT_TRUE(m_desktop.PressUntil("F1", [&] { return DialogShown(player) || player.Ended(); }));
        ASSERT_FALSE(player.Ended()) << player.Output();
        std::this_thread::sleep_for(kSettle);
        m_desktop.Hold(key);  // the chooser has the keyboard
        EXPECT_TRUE(WaitFor([&] { return !DialogShown(player) || player.Ended(); }));
        std::this_thread::sleep_for(kSettle);
        ASSERT_FALSE(player.Ended()) << player.Output();
        // With no key pressed, the game goes on: it runs frames only while its window has the
        // keyboard, and the stage's picture moves.
        HostFrame before = m_desktop.Grab();
        EXPECT_TRUE(WaitFor([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            const HostFrame now = m_desktop.Grab();
            const bool bMoved = !now.pixels.empty() && now.pixels != before.pixels;
            before = now;
            return bMoved || player.Ended();
        })) << "the game stands still: its window has not got the keyboard back";
        EXPECT_TRUE(m_desktop.PressUntil("Escape", [&] { return player.Ended(); })) << "Esc never reached the game";
        EXPECT_EQ(player.Wait(0), 0) << player.Output();
    }

    const bool m_bXwayland;
    const WaylandDesktop m_desktop;
    testsupport::GameFolder m_folder;
};

// The program through weston's Xwayland, an X server whose places are its own, not where weston
// shows the windows.
class XwaylandDisplayTest : public WaylandDisplayTest {
protected:
    XwaylandDisplayTest() : WaylandDisplayTest(true) {}
};

// The drawing-mode dialog is answered with Enter and closes; the click that then gives the game's
// window weston's focus takes it off the dialog's window, and the game goes on to its orderly
// close. The window was asked to open at its stored place, which it cannot read back there:
// Window.dat stays as it was.
TEST_F(WaylandDisplayTest, TheGameGoesOnAfterTheDrawingModeDialogAndKeepsItsStoredPlace)
{
    testsupport::GameSpec spec = testsupport::MinimalGame();
    spec.systemIni.entries = {{"Direct3D", "2"}, {"WindowMode", "1"}, {"English", "1"}};
    ASSERT_TRUE(testsupport::WriteGameFolder(m_folder.Root(), spec));
    const std::string before = StorePlace(200, 150);
    ASSERT_FALSE(before.empty());

    PlayerProcess player(m_folder.Root(), {}, m_desktop.PlayerEnvironment());
    // Enter reaches the dialog once weston shows it; the dialog keeps its answer in Boot.dat.
    ASSERT_TRUE(
        m_desktop.PressUntil("Return", [&] { return m_folder.Exists("user_data\\Boot.dat") || player.Ended(); }));
    ASSERT_FALSE(player.Ended()) << player.Output();
    std::this_thread::sleep_for(kSettle);
    m_desktop.ClickMiddle();
    m_desktop.PressUntil("Escape", [&] { return player.Ended(); });
    EXPECT_EQ(player.Wait(0), 0) << player.Output();
    EXPECT_EQ(m_folder.Read("user_data\\Window.dat"), before);
}

// Free play from the title: the chooser takes a damaged stage file and closes, and the stage's box
// follows it at once, taking weston's focus off the chooser's window. Answered, the player closes
// as failed.
TEST_F(WaylandDisplayTest, ADamagedStageChosenForFreePlayEndsWithItsBoxAndExitCodeOne)
{
    ASSERT_TRUE(testsupport::WriteGameFolder(m_folder.Root(), testsupport::SampleGame()));
    std::ofstream(m_folder.Host("data\\stg4\\broken.stg4_000"), std::ios::binary) << "not a stage";
    PlayerProcess player(m_folder.Root(), {}, m_desktop.PlayerEnvironment());
    ASSERT_TRUE(OpenFreePlayChooser(player));
    m_desktop.Type("broken.stg4_000");
    m_desktop.Key("Return");
    ASSERT_TRUE(WaitFor([&] { return Logged("broken.stg4_000") || player.Ended(); })) << [&] {
        player.Wait(1);
        return player.Output();
    }();
    m_desktop.PressUntil("Return", [&] { return player.Ended(); });
    EXPECT_EQ(player.Wait(0), 1) << player.Output();
}

TEST_F(WaylandDisplayTest, TheGameHasTheKeyboardAgainAfterACancelledChooserWithoutAClick)
{
    LeaveTheChooserAndCloseWithEsc("Escape");
}

// weston leaves the keyboard with no window when the chooser's X window goes, and undoes a focus
// the program sets itself.
TEST_F(XwaylandDisplayTest, TheGameHasTheKeyboardAgainAfterTheChooserWithoutAClick)
{
    for (const char* key : {"Return", "Escape"}) {
        SCOPED_TRACE(key);
        LeaveTheChooserAndCloseWithEsc(key);
    }
}

// The game window is shown afresh after each dialog, so that weston hands it the keyboard: it
// comes back where it was each time, not further up and left (by the width of the shadow weston
// draws around a frame) with every dialog until its title bar has left the screen.
TEST_F(XwaylandDisplayTest, DialogsInTurnLeaveTheGameWindowAtItsPlace)
{
    ASSERT_TRUE(testsupport::WriteGameFolder(m_folder.Root(), testsupport::SampleGame()));
    PlayerProcess player(m_folder.Root(), {"data\\stg4\\stage1.stg4"}, Environment());
    // Where weston shows the window once it has placed it: the place stands still.
    std::pair<int, int> place{-1, -1};
    ASSERT_TRUE(WaitFor([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const std::pair<int, int> now = m_desktop.XwaylandCornerOf(player.Pid());
        const bool bSteady = now == place && now.first != -1;
        place = now;
        return bSteady || player.Ended();
    }));
    ASSERT_FALSE(player.Ended()) << player.Output();
    for (int dialog = 1; dialog <= 8; ++dialog) {
        SCOPED_TRACE("dialog " + std::to_string(dialog));
        ASSERT_TRUE(m_desktop.PressUntil("F1", [&] { return DialogShown(player) || player.Ended(); }));
        ASSERT_FALSE(player.Ended()) << player.Output();
        std::this_thread::sleep_for(kSettle);
        m_desktop.Hold("Escape");
        ASSERT_TRUE(WaitFor([&] { return !DialogShown(player) || player.Ended(); }));
        std::this_thread::sleep_for(kSettle);
        ASSERT_FALSE(player.Ended()) << player.Output();
        EXPECT_EQ(m_desktop.XwaylandCornerOf(player.Pid()), place);
    }
    ASSERT_GT(player.Pid(), 0);  // kill(-1) would reach every process of the user
    kill(player.Pid(), SIGTERM);
    EXPECT_EQ(player.Wait(60), 0) << player.Output();
}

// weston puts the window where it likes, and Xwayland reports a place of its own: a run closed
// there, by a signal once the title shows, leaves Window.dat as it was, byte for byte: absent
// after a first start (which centres the window), and a stored place off the screen (which the
// start brings back onto it) kept as stored.
TEST_F(XwaylandDisplayTest, TheStoredPlaceStaysAsItWas)
{
    for (const bool bStored : {false, true}) {
        SCOPED_TRACE(bStored ? "a place stored" : "none stored");
        m_folder.Remove("user_data");
        ASSERT_TRUE(testsupport::WriteGameFolder(m_folder.Root(), testsupport::SampleGame()));
        const std::string before = bStored ? StorePlace(3000, 2500) : "";
        ASSERT_EQ(before.empty(), !bStored);

        PlayerProcess player(m_folder.Root(), {}, Environment());
        ASSERT_TRUE(WaitFor([&] { return Logged("RR : ") || player.Ended(); }));
        // The title is drawn: the game runs, and its close would store the window's place.
        ASSERT_TRUE(WaitFor([&] {
            const HostFrame output = m_desktop.Grab();
            return (!output.pixels.empty() &&
                    output.At(WaylandDesktop::kWidth / 2, WaylandDesktop::kHeight / 3) != 0) ||
                   player.Ended();
        }));
        ASSERT_FALSE(player.Ended()) << player.Output();
        ASSERT_GT(player.Pid(), 0);  // kill(-1) would reach every process of the user
        kill(player.Pid(), SIGTERM);
        EXPECT_EQ(player.Wait(60), 0) << player.Output();
        EXPECT_EQ(m_folder.Exists("user_data\\Window.dat"), bStored);
        if (bStored) {
            EXPECT_EQ(m_folder.Read("user_data\\Window.dat"), before);
        }
    }
}

}  // namespace
}  // namespace apptest
