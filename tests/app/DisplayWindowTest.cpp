// The program on a real X display (a private Xvfb server), without a window manager and with ones
// that frame its windows (openbox; icewm, which frames dialogs thinner than the game window; and
// twm, which knows none of the newer desktop conventions),
// driven with real key presses, clicks and window moves (xdotool): the game window has the
// keyboard again after the drawing-mode dialog, after a click into it and after a second copy's
// box, a box over the full-screen game has the keyboard and is answered with Esc, the window opens
// where the player left it and where it can be reached, and full screen covers the screen.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "PlayerProcess.h"
#include "SampleGame.h"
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
    explicit DisplayWindowTest(XDesktop::Manager manager = XDesktop::Manager::None) : m_desktop(manager) {}

    void SetUp() override
    {
        if (PlayerPath().empty() || !fs::exists(PlayerPath())) {
            GTEST_SKIP() << "the program was not built with the tests";
        }
        std::string why;
        ASSERT_TRUE(m_desktop.Ready(why)) << why;
    }

    void WriteGame(const std::string& direct3D, const std::string& windowMode = "1", const std::string& bpp = "0")
    {
        testsupport::GameSpec spec = testsupport::MinimalGame();
        spec.systemIni.entries = {{"Direct3D", direct3D}, {"WindowMode", windowMode}, {"Bpp", bpp}};
        // A game run at 8 bits per pixel reads its blend tables at the start, and stops with a box
        // without them.
        spec.blendTables = bpp == "8";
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

    // The corner Window.dat holds, as written (reading it through the record brings a corner off
    // the screen back onto it, as the program's start does); (-1, -1) when it cannot be read.
    std::pair<int, int> StoredCorner()
    {
        // The version, the count of members, then x and y.
        std::int32_t words[4] = {};
        const fs::path path = m_folder.Root() / "user_data" / "Window.dat";
        FILE* f = std::fopen(path.c_str(), "rb");
        const bool bRead = f != nullptr && std::fread(words, sizeof words, 1, f) == 1;
        if (f != nullptr) {
            std::fclose(f);
        }
        return bRead ? std::make_pair(int{words[2]}, int{words[3]}) : std::make_pair(-1, -1);
    }

    // Stores the window's place as a run that closed it there would.
    void StorePlace(int x, int y, int width, int height)
    {
        fs::create_directories(m_folder.Root() / "user_data");
        cWindowData place;
        place.x = x;
        place.y = y;
        place.nWidth = width;
        place.nHeight = height;
        ASSERT_TRUE(place.SaveFile("user_data\\Window.dat"));
    }

    // The corner where the program puts a window of frame's size (as the display shows it) to
    // centre it on the screen.
    static std::pair<int, int> CentredCorner(const XDesktop::Rect& frame)
    {
        return {(XDesktop::kWidth - frame.w) / 2, (XDesktop::kHeight - frame.h) / 2};
    }

    // Waits until the program has written its display report, which it does once it has placed
    // the game window where it was stored and the graphics have started; false when the program
    // ended first or the wait timed out.
    bool Placed(PlayerProcess& player)
    {
        const auto logged = [&] { return m_folder.Read("Report_Game.txt").find("Mode : ") != std::string::npos; };
        return WaitFor([&] { return logged() || player.Ended(); }) && logged();
    }

    // The window's client area once the program has placed it and it and its frame have stayed
    // put for a while (a window manager's answers come one after the other). The window has its
    // title, centred, before the program puts it where it was stored; on a loaded machine the
    // start of the graphics between the two holds it there for longer than any such while.
    XDesktop::Rect Settled(PlayerProcess& player, const std::string& game)
    {
        EXPECT_TRUE(Placed(player) || player.Ended()) << "no display report";
        XDesktop::Rect client{-2, -2, 0, 0};
        std::pair<int, int> frame{-2, -2};
        WaitFor([&] {
            const XDesktop::Rect before = client;
            const std::pair<int, int> frameBefore = frame;
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            client = m_desktop.Geometry(game);
            frame = m_desktop.FrameCorner(game);
            return (client == before && frame == frameBefore && client.w > 0) || player.Ended();
        });
        return client;
    }

    XDesktop m_desktop;
    testsupport::GameFolder m_folder;
};

TEST_F(DisplayWindowTest, KeysReachTheGameAfterTheDrawingModeDialog)
{
    WriteGame("2");
    // A damaged place (a member too many) is set aside where the window is on a screen, and the
    // window opens as on a first start.
    const std::string damaged = std::string("\xd0\x02\0\0\x06\0\0\0", 8) + std::string(28, '\0');
    m_folder.Write("user_data\\Window.dat", damaged);
    std::unique_ptr<PlayerProcess> player = Start();
    // The dialog comes first, captioned with the game's title (as the game window under it is),
    // and has the keyboard.
    std::string dialog;
    ASSERT_TRUE(WaitFor([&] {
        const std::string focus = m_desktop.Focus();
        const std::vector<std::string> titled = m_desktop.Shown(kTitleName);
        const bool isDialog =
            std::find(titled.begin(), titled.end(), focus) != titled.end() && m_desktop.Geometry(focus).w != 640;
        dialog = isDialog ? focus : "";
        return !dialog.empty() || player->Ended();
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
    EXPECT_EQ(m_folder.Read("user_data\\Window.dat.damaged"), damaged);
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
        // The program centres its window on the 1280 x 1024 screen before it shows its title: the
        // client area, all the screen shows of it.
        EXPECT_TRUE(WaitFor([&] {
            return m_desktop.Corner(game) == CentredCorner(XDesktop::Rect{0, 0, 640, 480});
        })) << m_desktop.Corner(game).first
            << ", " << m_desktop.Corner(game).second;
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

// The dark blue of the caption bar the program draws on its dialogs and boxes.
constexpr std::uint32_t kCaptionColour = 0x2B579A;

// A damaged stage given on the command line, with the game window at the screen's top left: its
// box opens centred over the game window (not the screen) and on the screen, draws its caption
// itself where no window manager frames it, and its text also goes to standard error.
TEST_F(DisplayWindowTest, ADamagedStagesBoxOpensOverTheGameWindowCaptionedAndOnStandardError)
{
    WriteGame("0");
    testsupport::WriteGameFile(m_folder.Root(), "data\\stg4\\test.stg4_000", std::string_view("not a stage"));
    cWindowData stored;
    stored.nWidth = 640;
    stored.nHeight = 480;
    fs::create_directories(m_folder.Root() / "user_data");
    ASSERT_TRUE(stored.SaveFile("user_data\\Window.dat"));
    PlayerProcess player(m_folder.Root(), {"data\\stg4\\test.stg4"}, m_desktop.PlayerEnvironment());
    const std::string game = GameWindow(player);
    ASSERT_FALSE(game.empty()) << player.Output();
    std::string box;
    ASSERT_TRUE(WaitFor([&] {
        for (const std::string& id : m_desktop.Shown(".")) {
            box = id != game ? id : box;
        }
        return !box.empty() || player.Ended();
    }));
    ASSERT_FALSE(box.empty()) << player.Output();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const XDesktop::Rect over = m_desktop.Geometry(game);
    const XDesktop::Rect shown = m_desktop.Geometry(box);
    EXPECT_LE(std::abs(shown.CentreX2() - over.CentreX2()), 6) << shown.x << " " << over.x;
    EXPECT_LE(std::abs(shown.CentreY2() - over.CentreY2()), 6) << shown.y << " " << over.y;
    EXPECT_TRUE(shown.x >= 0 && shown.y >= 0 && shown.x + shown.w <= XDesktop::kWidth &&
                shown.y + shown.h <= XDesktop::kHeight);
    const HostFrame screen = m_desktop.Grab();
    ASSERT_EQ(screen.width, XDesktop::kWidth);
    int bar = 0;
    for (int x = shown.x; x < shown.x + shown.w; ++x) {
        bar += screen.At(x, shown.y + 5) == kCaptionColour ? 1 : 0;
    }
    EXPECT_GT(bar, shown.w * 3 / 4) << "the box's caption bar is not drawn";
    m_desktop.PressUntil("Return", [&] { return player.Ended(); });
    EXPECT_EQ(player.Wait(0), 1) << player.Output();
    EXPECT_NE(player.Output().find("\xE3\x81\x8C\xE7\xA0\xB4\xE6\x90\x8D"), std::string::npos)  // が破損
        << player.Output();
}

// A signal that comes while the program waits for the user in a dialog of its own closes that
// dialog as its close box does, and the program then goes on to the close the signal asks for; it
// never waits for an answer nobody gives. The drawing-mode dialog at the start is cancelled (the
// player ends without starting); a damaged stage's box is answered and the run ends as failed, as
// after that box.
TEST_F(DisplayWindowTest, ASignalClosesAnOpenDialogAndThenTheProgram)
{
    struct Case {
        const char* name;
        const char* direct3D;
        bool damagedStage;
        int code;
    };
    const Case cases[] = {
        {"drawing-mode dialog", "2", false, 0},
        {"a damaged stage's box", "0", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_folder.Remove("data");
        m_folder.Remove("user_data");
        WriteGame(c.direct3D);
        std::vector<std::string> args;
        if (c.damagedStage) {
            testsupport::WriteGameFile(m_folder.Root(), "data\\stg4\\test.stg4_000", std::string_view("not a stage"));
            args.emplace_back("data\\stg4\\test.stg4");
        }
        PlayerProcess player(m_folder.Root(), args, m_desktop.PlayerEnvironment());
        // The dialog or box: a window of the program that is not the game's 640 pixels wide.
        ASSERT_TRUE(WaitFor([&] {
            for (const std::string& id : m_desktop.ShownOf(player.Pid())) {
                const int width = m_desktop.Geometry(id).w;
                if (width > 0 && width != 640) {
                    return true;
                }
            }
            return player.Ended();
        }));
        ASSERT_FALSE(player.Ended()) << player.Output();
        ASSERT_GT(player.Pid(), 0);  // kill(-1) would reach every process of the user
        kill(player.Pid(), SIGTERM);
        EXPECT_EQ(player.Wait(60), c.code) << player.Output();
    }
}

// Full screen with no window manager, the pointer away from the box: a box that ends the start
// shows over the game's picture and has the keyboard, and Esc, the key a user without a mouse
// leaves a box with, answers it; the program ends as the box says. A damaged stage comes over the
// full-screen window, a refused screen mode before the window covers the screen.
TEST_F(DisplayWindowTest, AStartUpBoxWithoutAWindowManagerTakesTheKeyboardAndEscAnswersIt)
{
    struct Case {
        const char* name;
        const char* direct3D;
        const char* bpp;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"a damaged stage under DirectDraw", "0", "32", {"data\\stg4\\test.stg4"}},
        {"a damaged stage under Direct3D", "1", "0", {"data\\stg4\\test.stg4"}},
        {"a refused screen mode", "0", "24", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteGame(c.direct3D, "0", c.bpp);
        testsupport::WriteGameFile(m_folder.Root(), "data\\stg4\\test.stg4_000", std::string_view("not a stage"));
        // The pointer over the game window: where nobody sets the focus, X gives the keys to the
        // window under the pointer.
        m_desktop.Tool("mousemove 5 5");
        PlayerProcess player(m_folder.Root(), c.args, m_desktop.PlayerEnvironment());
        std::string box;
        ASSERT_TRUE(WaitFor([&] {
            box = m_desktop.OnlyShown("^\xE3\x82\xA8\xE3\x83\xA9\xE3\x83\xBC$");  // エラー
            return !box.empty() || player.Ended();
        }));
        ASSERT_FALSE(player.Ended()) << player.Output();
        XDesktop::Rect shown;
        int bar = 0;
        EXPECT_TRUE(WaitFor([&] {
            shown = m_desktop.Geometry(box);
            const HostFrame screen = m_desktop.Grab();
            bar = 0;
            for (int x = std::max(shown.x, 0); x < std::min(shown.x + shown.w, screen.width); ++x) {
                bar += screen.At(x, shown.y + 5) == kCaptionColour ? 1 : 0;
            }
            return bar > shown.w * 3 / 4 || player.Ended();
        })) << "the box's caption bar is hidden: "
            << bar << " of " << shown.w << " pixels";
        EXPECT_TRUE(WaitFor([&] { return m_desktop.Focus() == box || player.Ended(); }))
            << "the keyboard stays with " << m_desktop.Focus();
        const bool bAnswered = m_desktop.PressUntil("Escape", [&] { return player.Ended(); });
        EXPECT_TRUE(bAnswered) << "Esc never answered the box";
        EXPECT_EQ(player.Wait(0), 1) << player.Output();
        if (!bAnswered) {
            return;  // the next case would wait as long again
        }
    }
}

// A second copy's question over a full-screen game, with no window manager: Esc answers it No,
// the second copy ends, and the keyboard is the running game's again.
TEST_F(DisplayWindowTest, EscAnswersASecondCopysBoxOverAFullScreenGameAndTheGameHasTheKeysAgain)
{
    WriteGame("0", "0", "32");
    m_desktop.Tool("mousemove 5 5");
    std::unique_ptr<PlayerProcess> running = Start();
    const std::string game = GameWindow(*running);
    ASSERT_FALSE(game.empty()) << running->Output();
    ASSERT_TRUE(WaitFor([&] { return m_desktop.Focus() == game || running->Ended(); }));

    std::unique_ptr<PlayerProcess> second = Start();
    std::string box;
    ASSERT_TRUE(WaitFor([&] {
        box = m_desktop.OnlyShown("^\xE4\xBA\x8C\xE9\x87\x8D\xE8\xB5\xB7\xE5\x8B\x95$");  // 二重起動
        return (!box.empty() && m_desktop.Focus() == box) || second->Ended();
    }));
    ASSERT_FALSE(second->Ended()) << second->Output();
    const bool bAnswered = m_desktop.PressUntil("Escape", [&] { return second->Ended(); });
    EXPECT_EQ(second->Wait(0), 0) << second->Output();
    if (!bAnswered) {
        running->Wait(0);  // the keys would not reach it either: no need to wait for them
        FAIL() << "Esc never answered the box";
    }
    EXPECT_TRUE(WaitFor([&] { return m_desktop.Focus() == game || running->Ended(); }))
        << "the keyboard stays with " << m_desktop.Focus();
    EXPECT_EQ(CloseWithEsc(*running), 0) << "Esc never reached the game\n" << running->Output();
}

// With a window manager that draws a frame of its own size around the window: the window's
// corner is the frame's corner, where the program centres it and where it keeps it between
// starts.
class DisplayWindowManagedTest : public DisplayWindowTest {
protected:
    DisplayWindowManagedTest() : DisplayWindowTest(XDesktop::Manager::Openbox) {}

    // Starts the program, waits until the frame's corner is at corner(game), and closes it with
    // Esc.
    void OpenAndClose(const std::function<std::pair<int, int>(const std::string&)>& corner,
                      const std::function<void(const std::string&)>& meanwhile)
    {
        std::unique_ptr<PlayerProcess> player = Start();
        const std::string game = GameWindow(*player);
        ASSERT_FALSE(game.empty()) << player->Output();
        EXPECT_TRUE(WaitFor([&] { return m_desktop.FrameCorner(game) == corner(game) || player->Ended(); }))
            << m_desktop.FrameCorner(game).first << ", " << m_desktop.FrameCorner(game).second;
        meanwhile(game);
        EXPECT_EQ(CloseWithEsc(*player), 0) << "Esc never reached the game\n" << player->Output();
    }
};

TEST_F(DisplayWindowManagedTest, TheWindowOpensCentredAndReopensWhereItWasClosed)
{
    WriteGame("0");
    // The program centres the window's frame on the 1280 x 1024 screen.
    const auto centred = [&](const std::string& game) { return CentredCorner(m_desktop.ShownFrame(game)); };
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
        OpenAndClose([&](const std::string&) { return moved; }, [](const std::string&) {});
    }
    const cWindowData saved = SavedPlace();
    EXPECT_EQ(saved.x, moved.first);
    EXPECT_EQ(saved.y, moved.second);
}

// The part of area that lies on the screen.
XDesktop::Rect OnScreen(const HostFrame& screen, const XDesktop::Rect& area)
{
    const int left = std::max(area.x, 0);
    const int top = std::max(area.y, 0);
    const int right = std::min(area.x + area.w, screen.width);
    const int bottom = std::min(area.y + area.h, screen.height);
    return right > left && bottom > top ? XDesktop::Rect{left, top, right - left, bottom - top}
                                        : XDesktop::Rect{0, 0, 0, 0};
}

// Where the picture shows inside area of the screen: the smallest rectangle around its pixels that
// are not black; empty when all are.
XDesktop::Rect Drawn(const HostFrame& screen, const XDesktop::Rect& wanted)
{
    const XDesktop::Rect area = OnScreen(screen, wanted);
    int left = area.x + area.w;
    int top = area.y + area.h;
    int right = area.x;
    int bottom = area.y;
    for (int y = area.y; y < area.y + area.h; ++y) {
        for (int x = area.x; x < area.x + area.w; ++x) {
            if (screen.At(x, y) != 0) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
        }
    }
    return right > left ? XDesktop::Rect{left, top, right - left, bottom - top} : XDesktop::Rect{};
}

// The 2 x 2 blocks of area that are not of one colour, counted from whichever of the four pixels
// at its corner makes the fewest (the window's corner as reported may be a row or a column off):
// none where every pixel of the game's picture became four.
int MixedBlocks(const HostFrame& screen, const XDesktop::Rect& wanted)
{
    const XDesktop::Rect area = OnScreen(screen, wanted);
    int fewest = area.w * area.h;
    for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
            int mixed = 0;
            for (int y = area.y + dy; y + 1 < area.y + area.h; y += 2) {
                for (int x = area.x + dx; x + 1 < area.x + area.w; x += 2) {
                    const std::uint32_t c = screen.At(x, y);
                    mixed += screen.At(x + 1, y) != c || screen.At(x, y + 1) != c || screen.At(x + 1, y + 1) != c;
                }
            }
            fewest = std::min(fewest, mixed);
        }
    }
    return fewest;
}

// Full screen covers the screen, whichever drawing back-end runs and whether a window manager
// runs or not: the 640 x 480 picture doubled to 1280 x 960, with bars of 32 rows above and below.
struct FullScreenCase {
    const char* name;
    const char* direct3D;
    const char* bpp;  // "0": the project's depth
    XDesktop::Manager manager;
};

class DisplayFullScreenTest : public DisplayWindowTest, public ::testing::WithParamInterface<FullScreenCase> {
protected:
    DisplayFullScreenTest() : DisplayWindowTest(GetParam().manager) {}
};

TEST_P(DisplayFullScreenTest, ThePictureCoversTheScreenScaledWithBars)
{
    WriteGame(GetParam().direct3D, "0", GetParam().bpp);
    std::unique_ptr<PlayerProcess> player = Start();
    const std::string game = GameWindow(*player);
    ASSERT_FALSE(game.empty()) << player->Output();
    const XDesktop::Rect screen{0, 0, XDesktop::kWidth, XDesktop::kHeight};
    EXPECT_TRUE(WaitFor([&] { return m_desktop.Geometry(game) == screen || player->Ended(); }))
        << m_desktop.Geometry(game).w << " x " << m_desktop.Geometry(game).h << " at " << m_desktop.Geometry(game).x
        << ", " << m_desktop.Geometry(game).y;
    const XDesktop::Rect picture{0, 32, 1280, 960};
    const XDesktop::Rect barAbove{0, 0, 1280, 32};
    const XDesktop::Rect barBelow{0, 992, 1280, 32};
    HostFrame shown;
    EXPECT_TRUE(WaitFor([&] {
        shown = m_desktop.Grab();
        return (Drawn(shown, picture).w > 0 && Drawn(shown, barAbove).w == 0 && Drawn(shown, barBelow).w == 0 &&
                MixedBlocks(shown, picture) == 0) ||
               player->Ended();
    })) << "pictured in "
        << Drawn(shown, picture).w << " x " << Drawn(shown, picture).h << " at " << Drawn(shown, picture).x << ", "
        << Drawn(shown, picture).y << "; 2 x 2 blocks mixed " << MixedBlocks(shown, picture);
    EXPECT_EQ(CloseWithEsc(*player), 0) << "Esc never reached the game\n" << player->Output();
}

// twm frames every window and knows no full screen: the window is taken from it, no title bar
// over its top, in each of the full-screen modes.
INSTANTIATE_TEST_SUITE_P(Desktops, DisplayFullScreenTest,
                         ::testing::Values(FullScreenCase{"Direct3DAlone", "1", "0", XDesktop::Manager::None},
                                           FullScreenCase{"Direct3DUnderOpenbox", "1", "0", XDesktop::Manager::Openbox},
                                           FullScreenCase{"Direct3D32UnderTwm", "1", "32", XDesktop::Manager::Twm},
                                           FullScreenCase{"Direct3D16UnderTwm", "1", "16", XDesktop::Manager::Twm},
                                           FullScreenCase{"DirectDraw32UnderTwm", "0", "32", XDesktop::Manager::Twm},
                                           FullScreenCase{"DirectDraw16UnderTwm", "0", "16", XDesktop::Manager::Twm},
                                           FullScreenCase{"DirectDraw8Alone", "0", "8", XDesktop::Manager::None},
                                           FullScreenCase{"DirectDraw8UnderTwm", "0", "8", XDesktop::Manager::Twm}),
                         [](const auto& info) { return std::string(info.param.name); });

// A Direct3D window with a thick frame ("WindowMode" 2): the user can resize it, the picture is
// scaled to the new size as in full screen, and Window.dat keeps the client size for the next
// start.
TEST_F(DisplayWindowManagedTest, AResizableWindowScalesItsPictureAndKeepsItsSize)
{
    WriteGame("1", "2");
    {
        std::unique_ptr<PlayerProcess> player = Start();
        const std::string game = GameWindow(*player);
        ASSERT_FALSE(game.empty()) << player->Output();
        // The window has the game's title before the program has made it one the user can size
        // and placed it again with its new frame: that is waited for, as a user would.
        EXPECT_TRUE(WaitFor([&] {
            return m_desktop.Property(game, "WM_NORMAL_HINTS").find("maximum size: 640 by 480") == std::string::npos ||
                   player->Ended();
        }));
        Settled(*player, game);
        // Sizes the window as the user would; its client area then.
        const auto sizeTo = [&](int width, int height) {
            m_desktop.Tool("windowsize --sync " + game + " " + std::to_string(width) + " " + std::to_string(height));
            XDesktop::Rect client;
            EXPECT_TRUE(WaitFor([&] {
                client = m_desktop.Geometry(game);
                return (client.w == width && client.h == height) || player->Ended();
            })) << "the window stays "
                << client.w << " x " << client.h;
            return client;
        };
        // Between whole numbers the picture follows the window all the same: 1000 x 750, 25 rows
        // of black above and below.
        const XDesktop::Rect sized = sizeTo(1000, 800);
        // (The window's place as reported may be a frame's side off: the sizes tell.)
        HostFrame scaled;
        XDesktop::Rect drawn;
        EXPECT_TRUE(WaitFor([&] {
            scaled = m_desktop.Grab();
            drawn = Drawn(scaled, sized);
            return (drawn.w > 960 && drawn.h >= 740) || player->Ended();
        })) << "pictured in "
            << drawn.w << " x " << drawn.h << " at " << drawn.x << ", " << drawn.y;
        const XDesktop::Rect client = sizeTo(1280, 960);
        // Inside the window, away from its edges (their place as reported may be a frame's side
        // off): every pixel of the picture became four.
        const XDesktop::Rect inside{client.x + 32, client.y + 32, client.w - 64, client.h - 64};
        HostFrame shown;
        EXPECT_TRUE(WaitFor([&] {
            shown = m_desktop.Grab();
            return (Drawn(shown, inside).w > 0 && MixedBlocks(shown, inside) == 0) || player->Ended();
        })) << "2 x 2 blocks mixed "
            << MixedBlocks(shown, inside);
        EXPECT_EQ(CloseWithEsc(*player), 0) << "Esc never reached the game\n" << player->Output();
    }
    const cWindowData saved = SavedPlace();
    EXPECT_EQ(saved.nWidth, 1280);
    EXPECT_EQ(saved.nHeight, 960);

    std::unique_ptr<PlayerProcess> player = Start();
    const std::string game = GameWindow(*player);
    ASSERT_FALSE(game.empty()) << player->Output();
    EXPECT_TRUE(WaitFor([&] {
        const XDesktop::Rect client = m_desktop.Geometry(game);
        return (client.w == 1280 && client.h == 960) || player->Ended();
    }));
    EXPECT_EQ(CloseWithEsc(*player), 0) << player->Output();
}

// The game window has the game's title while the start-up dialog asks for the drawing mode, also
// in the form that window managers reading only WM_NAME understand.
TEST_F(DisplayWindowTest, TheWindowsHaveTheirTitlesInEveryFormFromTheStart)
{
    WriteGame("2");
    std::unique_ptr<PlayerProcess> player = Start();
    std::vector<std::string> titled;
    EXPECT_TRUE(WaitFor([&] {
        titled = m_desktop.Shown(kTitleName);
        return titled.size() == 2 || player->Ended();
    })) << "the game window is untitled under the dialog\n"
        << player->Output();
    const auto game = std::find_if(titled.begin(), titled.end(),
                                   [&](const std::string& id) { return m_desktop.Geometry(id).w == 640; });
    ASSERT_NE(game, titled.end());
    for (const std::string& id : titled) {  // the game window and the dialog
        EXPECT_EQ(m_desktop.Property(id, "WM_NAME"), "WM_NAME(COMPOUND_TEXT) = \"Window Test\"")
            << (id == *game ? "the game window" : "the dialog");
    }
    player->Wait(0);  // the dialog leaves by its buttons only
}

// Under a window manager that frames the window without publishing its frame (twm), the window
// opens centred the first time and where it was closed after that, start after start, instead of
// one frame lower each time; however slowly the window manager answers (a loaded machine), the
// place is the same.
class DisplayWindowTwmTest : public DisplayWindowTest {
protected:
    DisplayWindowTwmTest() : DisplayWindowTest(XDesktop::Manager::Twm) {}

    // Starts the program three times, each time waiting until the frame has settled, with its
    // corner where the program centres the frame on the screen, and closes it with Esc: the place
    // stored is where the frame was.
    void OpensCentredEachTime()
    {
        for (int start = 1; start <= 3; ++start) {
            SCOPED_TRACE("start " + std::to_string(start));
            std::unique_ptr<PlayerProcess> player = Start();
            const std::string game = GameWindow(*player);
            ASSERT_FALSE(game.empty()) << player->Output();
            Settled(*player, game);
            const std::pair<int, int> corner = CentredCorner(m_desktop.ShownFrame(game));
            EXPECT_EQ(m_desktop.FrameCorner(game), corner)
                << m_desktop.FrameCorner(game).first << ", " << m_desktop.FrameCorner(game).second;
            EXPECT_EQ(CloseWithEsc(*player), 0) << "Esc never reached the game\n" << player->Output();
            const cWindowData saved = SavedPlace();
            EXPECT_EQ(std::make_pair(saved.x, saved.y), corner);
        }
    }
};

TEST_F(DisplayWindowTwmTest, TheWindowDoesNotCreepFromStartToStart)
{
    WriteGame("0");
    OpensCentredEachTime();
}

// The resizable window, whose frame is switched to a thick one after it has opened: the window
// manager answers SDL's own move of that switch late, after the program has placed the window.
TEST_F(DisplayWindowTwmTest, TheResizableWindowDoesNotCreepFromStartToStart)
{
    WriteGame("1", "2");
    OpensCentredEachTime();
}

// A place stored on a larger screen, or far off this one (a monitor unplugged, a lower
// resolution), would not show the whole window: it opens wholly on the screen, as near to that
// place as it can, under any window manager and without one, and that place is kept for the next
// start. A place that shows most of the window, as a user may leave it on purpose, stays as it is.
// Above and left of the screen, what the display shows of the window goes to the screen's corner:
// without a window manager the picture itself, the frame the program counts being drawn by nobody.
struct StoredPlaceCase {
    const char* name;
    XDesktop::Manager manager;
    int x, y;
    bool bKept;              // the window opens at the stored place
    bool bAtCorner = false;  // what the display shows of it is at the screen's top-left corner
};

class DisplayStoredPlaceTest : public DisplayWindowTest, public ::testing::WithParamInterface<StoredPlaceCase> {
protected:
    DisplayStoredPlaceTest() : DisplayWindowTest(GetParam().manager) {}
};

TEST_P(DisplayStoredPlaceTest, TheWindowOpensWhollyOnTheScreenWhereItsPlaceWouldNotShowItAndKeepsThatPlace)
{
    const StoredPlaceCase& c = GetParam();
    WriteGame("0");
    StorePlace(c.x, c.y, 640, 480);
    std::unique_ptr<PlayerProcess> player = Start();
    const std::string game = GameWindow(*player);
    ASSERT_FALSE(game.empty()) << player->Output();
    Settled(*player, game);
    // The window's outer corner as the program counts it: the frame's where a window manager draws
    // one, else the client's less the frame the program counts and nobody draws.
    const XDesktop::Rect shown = m_desktop.ShownFrame(game);
    const XDesktop::Rect client = m_desktop.ServerGeometry(game);
    const std::pair<int, int> corner =
        c.manager == XDesktop::Manager::None
            ? std::make_pair(client.x - GetSystemMetrics(SM_CXDLGFRAME),
                             client.y - GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYDLGFRAME))
            : std::make_pair(shown.x, shown.y);
    const std::string where = std::to_string(shown.w) + " x " + std::to_string(shown.h) + " at " +
                              std::to_string(shown.x) + ", " + std::to_string(shown.y);
    if (c.bKept) {
        EXPECT_EQ(corner, std::make_pair(c.x, c.y)) << where;
    } else if (c.bAtCorner) {
        EXPECT_EQ(std::make_pair(shown.x, shown.y), std::make_pair(0, 0)) << where;
    } else {
        EXPECT_TRUE(shown.x >= 0 && shown.y >= 0 && shown.x + shown.w <= XDesktop::kWidth &&
                    shown.y + shown.h <= XDesktop::kHeight)
            << where;
    }
    // A click into the window gives it the keyboard (twm gives it to the window under the
    // pointer); a point of it on the screen, xdotool waiting for ever for a pointer sent off it.
    const int clickX = std::min(client.x + 20, XDesktop::kWidth - 5);
    const int clickY = std::min(client.y + 20, XDesktop::kHeight - 5);
    m_desktop.Tool("mousemove " + std::to_string(clickX) + " " + std::to_string(clickY) + " click 1");
    EXPECT_EQ(CloseWithEsc(*player), 0) << "Esc never reached the game\n" << player->Output();
    const std::pair<int, int> saved = StoredCorner();
    EXPECT_EQ(saved, corner) << "saved at " << saved.first << ", " << saved.second;
    if (c.bAtCorner) {
        // The place kept opens there again.
        std::unique_ptr<PlayerProcess> again = Start();
        const std::string reopened = GameWindow(*again);
        ASSERT_FALSE(reopened.empty()) << again->Output();
        Settled(*again, reopened);
        const XDesktop::Rect shownAgain = m_desktop.ShownFrame(reopened);
        EXPECT_EQ(std::make_pair(shownAgain.x, shownAgain.y), std::make_pair(0, 0));
        m_desktop.Click(reopened, 20, 20);
        EXPECT_EQ(CloseWithEsc(*again), 0) << "Esc never reached the game\n" << again->Output();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, DisplayStoredPlaceTest,
    ::testing::Values(StoredPlaceCase{"FarOffAlone", XDesktop::Manager::None, 3000, 2500, false},
                      StoredPlaceCase{"AboveAndLeftAlone", XDesktop::Manager::None, -500, -400, false, true},
                      StoredPlaceCase{"NearTheCornerAlone", XDesktop::Manager::None, 1200, 950, false},
                      StoredPlaceCase{"FarOffUnderTwm", XDesktop::Manager::Twm, 3000, 2500, false},
                      StoredPlaceCase{"NearTheCornerUnderTwm", XDesktop::Manager::Twm, 1200, 950, false},
                      StoredPlaceCase{"FarOffUnderOpenbox", XDesktop::Manager::Openbox, 3000, 2500, false},
                      StoredPlaceCase{"NearTheCornerUnderOpenbox", XDesktop::Manager::Openbox, 1200, 950, false},
                      StoredPlaceCase{"MostlyShownUnderOpenbox", XDesktop::Manager::Openbox, 800, 300, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The game window opens with its frame, as the display shows it, centred on the screen the first
// time; the replay chooser opened by F1 in a stage, and the box that follows it when the replay
// cannot be saved, open centred on the game window, frame on frame, whether a window manager
// draws the frames (of its own size for dialogs, as icewm's) or the program draws the dialogs'
// captions itself.
class DisplayCentringTest : public DisplayWindowTest, public ::testing::WithParamInterface<XDesktop::Manager> {
protected:
    DisplayCentringTest() : DisplayWindowTest(GetParam()) {}

    // The program's shown window other than those named, once its frame has stayed put for a
    // while; "" when none came. Only the program's own windows count: a window manager shows
    // short-lived windows of its own, which may be gone before their frame is read.
    std::string NewWindow(PlayerProcess& player, const std::vector<std::string>& known)
    {
        std::string id;
        XDesktop::Rect frame{-2, -2, 0, 0};
        WaitFor([&] {
            std::string found;
            for (const std::string& shown : m_desktop.ShownOf(player.Pid())) {
                found = std::find(known.begin(), known.end(), shown) == known.end() ? shown : found;
            }
            const XDesktop::Rect before = frame;
            frame = found.empty() ? XDesktop::Rect{-2, -2, 0, 0} : m_desktop.ShownFrame(found);
            const bool bSettled = !found.empty() && found == id && frame == before && frame.w > 0;
            id = found;
            if (!bSettled) {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            }
            return bSettled || player.Ended();
        });
        return id;
    }

    // Whether the two are centred on each other within 2 pixels; else says where they are.
    static ::testing::AssertionResult CentredOn(const XDesktop::Rect& inner, const XDesktop::Rect& outer)
    {
        if (std::abs(inner.CentreX2() - outer.CentreX2()) <= 4 && std::abs(inner.CentreY2() - outer.CentreY2()) <= 4) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << inner.w << " x " << inner.h << " at " << inner.x << ", " << inner.y << " is centred "
               << (inner.CentreX2() - outer.CentreX2()) / 2.0 << ", " << (inner.CentreY2() - outer.CentreY2()) / 2.0
               << " away from " << outer.w << " x " << outer.h << " at " << outer.x << ", " << outer.y;
    }
};

TEST_P(DisplayCentringTest, TheWindowOpensCentredAndItsChooserAndBoxOverItsMiddle)
{
    WriteGame("0");
    PlayerProcess player(m_folder.Root(), {"data\\stg4\\test.stg4"}, m_desktop.PlayerEnvironment());
    const std::string game = GameWindow(player);
    ASSERT_FALSE(game.empty()) << player.Output();
    Settled(player, game);
    const XDesktop::Rect frame = m_desktop.ShownFrame(game);
    EXPECT_TRUE(CentredOn(frame, XDesktop::Rect{0, 0, XDesktop::kWidth, XDesktop::kHeight})) << "the game window";

    // The pointer on the game window, away from its middle: keys reach the program where the
    // window manager gives the keyboard to the window under the pointer.
    m_desktop.Click(game, 10, 10);
    std::vector<std::string> known = {game};
    std::string chooser;
    m_desktop.PressUntil("F1", [&] { return m_desktop.ShownOf(player.Pid()).size() > known.size() || player.Ended(); });
    chooser = NewWindow(player, known);
    ASSERT_FALSE(chooser.empty()) << player.Output();
    EXPECT_TRUE(CentredOn(m_desktop.ShownFrame(chooser), frame)) << "the chooser";

    // A name in a folder nobody can write to: the save fails, and its box follows the chooser.
    m_desktop.Key("ctrl+a");
    m_desktop.Tool("type --delay 30 'Z:\\proc\\q'");
    m_desktop.Key("Return");
    known.push_back(chooser);
    const std::string box = NewWindow(player, known);
    ASSERT_FALSE(box.empty()) << player.Output();
    EXPECT_TRUE(CentredOn(m_desktop.ShownFrame(box), frame)) << "the box";
    m_desktop.Key("Return");
    EXPECT_TRUE(WaitFor([&] { return m_desktop.ShownOf(player.Pid()).size() == 1 || player.Ended(); }))
        << "the box and the chooser closed";
    EXPECT_EQ(CloseWithEsc(player), 0) << "Esc never reached the game\n" << player.Output();
}

std::string ManagerName(const ::testing::TestParamInfo<XDesktop::Manager>& info)
{
    switch (info.param) {
    case XDesktop::Manager::Openbox: return "Openbox";
    case XDesktop::Manager::Icewm: return "Icewm";
    case XDesktop::Manager::Twm: return "Twm";
    default: return "Alone";
    }
}

INSTANTIATE_TEST_SUITE_P(Desktops, DisplayCentringTest,
                         ::testing::Values(XDesktop::Manager::None, XDesktop::Manager::Openbox,
                                           XDesktop::Manager::Icewm, XDesktop::Manager::Twm),
                         ManagerName);

// The game window moved while free play's stage chooser is open: a damaged stage chosen then
// brings its box centred over where the window is now, and the close that follows stores that
// place; a signal that closes the program with the chooser open stores it too. The chooser's own
// event loop takes the window's moves while it runs, and the box or the close follows the chooser
// at once, with no frame of play between.
class DisplayMovedWindowTest : public DisplayCentringTest {
protected:
    // Opens free play's stage chooser from the sample game's title; the chooser's window, "" when
    // it did not open.
    std::string OpenFreePlayChooser(PlayerProcess& player, const std::string& game)
    {
        // The display report comes just before the title; the title then fades in. Keys count
        // once the fade-in has ended: the picture stands still and is not black.
        if (!Placed(player) || player.Ended()) {
            return "";
        }
        HostFrame before;
        WaitFor([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            const HostFrame now = m_desktop.Grab();
            const XDesktop::Rect area = m_desktop.Geometry(game);
            const bool bSteady = !now.pixels.empty() && now.pixels == before.pixels && area.w > 0 &&
                                 now.At(area.x + area.w / 2, area.y + area.h / 3) != 0;
            before = now;
            return bSteady || player.Ended();
        });
        // The keyboard to the game window, where no window manager gives it.
        m_desktop.Click(game, 10, 10);
        for (int entry = 0; entry < 3; ++entry) {
            m_desktop.Hold("Down");  // to "FREE PLAY", the fourth entry
        }
        m_desktop.Hold("z");
        const std::string chooser = NewWindow(player, {game});
        if (!chooser.empty()) {
            WaitFor([&] { return m_desktop.Focus() == chooser || player.Ended(); });
        }
        return chooser;
    }

    // Moves the game window: its frame's corner, or its client area's where nothing frames it, to
    // (100, 90); the corner the program stores for that place (the outer corner: the frame's, or
    // where no frame is drawn, the client's less the frame the metrics count).
    std::pair<int, int> MoveGameWindow(PlayerProcess& player, const std::string& game)
    {
        const bool bFramed = GetParam() != XDesktop::Manager::None;
        m_desktop.Tool("windowmove --sync " + game + " 100 90");
        EXPECT_TRUE(WaitFor([&] {
            return (bFramed ? m_desktop.FrameCorner(game) : m_desktop.Corner(game)) == std::make_pair(100, 90) ||
                   player.Ended();
        })) << "the window is at "
            << m_desktop.Corner(game).first << ", " << m_desktop.Corner(game).second;
        Settled(player, game);
        if (bFramed) {
            return m_desktop.FrameCorner(game);
        }
        return {100 - GetSystemMetrics(SM_CXDLGFRAME),
                90 - GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYDLGFRAME)};
    }
};

TEST_P(DisplayMovedWindowTest, ABoxAndTheCloseAfterAChooserGoByWhereTheWindowWasMovedMeanwhile)
{
    struct Case {
        const char* name;
        bool damagedStage;  // else the program is closed by a signal with the chooser open
        int code;
    };
    const Case cases[] = {{"a damaged stage chosen", true, 1}, {"a signal", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_folder.Remove("data");
        m_folder.Remove("user_data");
        ASSERT_TRUE(testsupport::WriteGameFolder(m_folder.Root(), testsupport::SampleGame()));
        testsupport::WriteGameFile(m_folder.Root(), "data\\stg4\\broken.stg4_000", std::string_view("not a stage"));
        PlayerProcess player(m_folder.Root(), {}, m_desktop.PlayerEnvironment());
        const std::string game = NewWindow(player, {});
        ASSERT_FALSE(game.empty()) << player.Output();
        Settled(player, game);
        const std::string chooser = OpenFreePlayChooser(player, game);
        ASSERT_FALSE(chooser.empty()) << player.Output();
        const std::pair<int, int> stored = MoveGameWindow(player, game);
        ASSERT_FALSE(player.Ended()) << player.Output();
        if (c.damagedStage) {
            m_desktop.Tool("type --delay 30 'broken.stg4_000'");
            m_desktop.Key("Return");
            const std::string box = NewWindow(player, {game, chooser});
            ASSERT_FALSE(box.empty()) << player.Output();
            EXPECT_TRUE(CentredOn(m_desktop.ShownFrame(box), m_desktop.ShownFrame(game))) << "the box";
            m_desktop.PressUntil("Return", [&] { return player.Ended(); });
        } else {
            ASSERT_GT(player.Pid(), 0);  // kill(-1) would reach every process of the user
            kill(player.Pid(), SIGTERM);
        }
        EXPECT_EQ(player.Wait(60), c.code) << player.Output();
        EXPECT_EQ(StoredCorner(), stored);
    }
}

INSTANTIATE_TEST_SUITE_P(Desktops, DisplayMovedWindowTest,
                         ::testing::Values(XDesktop::Manager::None, XDesktop::Manager::Icewm), ManagerName);

// Over the full-screen game, whose window has no frame to go by, a box is centred on the screen in
// the frame the window manager says it draws around the box (icewm's is not the metrics' frame),
// and on the screen, not on the place the game window keeps for going back to a window, also where
// no window manager runs and where one draws a frame of another size than the metrics'.
class DisplayFullScreenBoxTest : public DisplayCentringTest {};

TEST_P(DisplayFullScreenBoxTest, ABoxOverTheFullScreenGameIsCentredOnTheScreen)
{
    WriteGame("0", "0", "32");
    testsupport::WriteGameFile(m_folder.Root(), "data\\stg4\\test.stg4_000", std::string_view("not a stage"));
    PlayerProcess player(m_folder.Root(), {"data\\stg4\\test.stg4"}, m_desktop.PlayerEnvironment());
    const std::string game = GameWindow(player);
    ASSERT_FALSE(game.empty()) << player.Output();
    const std::string box = NewWindow(player, {game});
    ASSERT_FALSE(box.empty()) << player.Output();
    EXPECT_TRUE(CentredOn(m_desktop.ShownFrame(box), XDesktop::Rect{0, 0, XDesktop::kWidth, XDesktop::kHeight}));
    m_desktop.PressUntil("Return", [&] { return player.Ended(); });
    EXPECT_EQ(player.Wait(0), 1) << player.Output();
}

INSTANTIATE_TEST_SUITE_P(Desktops, DisplayFullScreenBoxTest,
                         ::testing::Values(XDesktop::Manager::None, XDesktop::Manager::Openbox,
                                           XDesktop::Manager::Icewm, XDesktop::Manager::Twm),
                         ManagerName);

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

// Started in a folder that is not a game, the program names its window after itself until a
// game's title would be known: window managers show no made-up name, and its box says why it ends.
TEST_F(DisplayWindowManagedTest, AFolderThatIsNotAGameShowsAWindowNamedAfterTheProgram)
{
    std::unique_ptr<PlayerProcess> player = Start();
    EXPECT_TRUE(WaitFor([&] { return !m_desktop.OnlyShown("^quillborn4-player$").empty() || player->Ended(); }))
        << player->Output();
    m_desktop.PressUntil("Return", [&] { return player->Ended(); });
    EXPECT_EQ(player->Wait(0), 1) << player->Output();
}

}  // namespace
}  // namespace apptest
