// The display going away under the running game: its window destroyed from outside (a window
// manager's "destroy", xdotool windowclose), or its connection to the X server cut (xkill, xdotool
// windowkill, a server that ends). Neither ends in a crash or a hang: the program closes in order,
// as for a close the player did not choose. The play state and the report log's closing lines are
// written, the window's place is not kept (it can no longer be read), standard error says that the
// display went away, and the run ends with 1. The same with a dialog open (the drawing-mode dialog
// and a box of the start-up, the replay save chooser of a stage), also when the dialog's own
// window is the one destroyed: the dialog closes as by its close box, then the program. A second
// copy's question, open before that copy has a window, closes so too, and that copy ends as failed.
#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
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

// The dialog open when the display goes away.
enum class OpenDialog {
    kDrawingMode,  // the start-up's drawing-mode dialog (Direct3D=2 without Boot.dat)
    kStartBox,     // the start-up's box that the user folder is a link
    kChooser,      // the replay save chooser, F1 in a stage given on the command line
};

// How the display goes away.
enum class Loss {
    kConnectionCut,   // the game's client killed by its window (xdotool windowkill)
    kServerKilled,    // the X server ends at once, as in a crash (SIGKILL)
    kServerEnded,     // the X server shuts down (SIGTERM)
    kGameDestroyed,   // the game window destroyed (xdotool windowclose)
    kDialogDestroyed  // the dialog's own window destroyed
};

struct DialogLossCase {
    const char* name;
    OpenDialog dialog;
    Loss loss;
    XDesktop::Manager manager;
};

// Each dialog meets every loss, and each dialog and each loss both a bare display and one whose
// window manager frames (reparents) the windows: one run a pair, not one a triple.
const DialogLossCase kDialogLossCases[] = {
    {"DrawingModeConnectionCut", OpenDialog::kDrawingMode, Loss::kConnectionCut, XDesktop::Manager::Openbox},
    {"DrawingModeServerKilled", OpenDialog::kDrawingMode, Loss::kServerKilled, XDesktop::Manager::None},
    {"DrawingModeServerEnded", OpenDialog::kDrawingMode, Loss::kServerEnded, XDesktop::Manager::Openbox},
    {"DrawingModeGameDestroyed", OpenDialog::kDrawingMode, Loss::kGameDestroyed, XDesktop::Manager::None},
    {"DrawingModeDialogDestroyed", OpenDialog::kDrawingMode, Loss::kDialogDestroyed, XDesktop::Manager::Openbox},
    {"StartBoxConnectionCut", OpenDialog::kStartBox, Loss::kConnectionCut, XDesktop::Manager::None},
    {"StartBoxServerKilled", OpenDialog::kStartBox, Loss::kServerKilled, XDesktop::Manager::Openbox},
    {"StartBoxServerEnded", OpenDialog::kStartBox, Loss::kServerEnded, XDesktop::Manager::None},
    {"StartBoxGameDestroyed", OpenDialog::kStartBox, Loss::kGameDestroyed, XDesktop::Manager::Openbox},
    {"StartBoxDialogDestroyed", OpenDialog::kStartBox, Loss::kDialogDestroyed, XDesktop::Manager::None},
    {"ChooserConnectionCut", OpenDialog::kChooser, Loss::kConnectionCut, XDesktop::Manager::Openbox},
    {"ChooserServerKilled", OpenDialog::kChooser, Loss::kServerKilled, XDesktop::Manager::None},
    {"ChooserServerEnded", OpenDialog::kChooser, Loss::kServerEnded, XDesktop::Manager::Openbox},
    {"ChooserGameDestroyed", OpenDialog::kChooser, Loss::kGameDestroyed, XDesktop::Manager::None},
    {"ChooserDialogDestroyed", OpenDialog::kChooser, Loss::kDialogDestroyed, XDesktop::Manager::Openbox},
};

class DialogLostDisplayTest : public ::testing::TestWithParam<DialogLossCase> {};

void PrintTo(const DialogLossCase& c, std::ostream* out)
{
    *out << c.name;
}

// The game folder for the dialog; the arguments the player is started with.
std::vector<std::string> WriteGameFor(OpenDialog dialog, const testsupport::GameFolder& folder)
{
    testsupport::GameSpec spec = testsupport::MinimalGame();
    spec.systemIni.entries = {
        {"Direct3D", dialog == OpenDialog::kDrawingMode ? "2" : "0"}, {"WindowMode", "1"}, {"English", "1"}};
    spec.systemData.title = "Lost Display";
    EXPECT_TRUE(testsupport::WriteGameFolder(folder.Root(), spec));
    if (dialog == OpenDialog::kStartBox) {
        const fs::path users = folder.Root() / "user_data";
        fs::remove_all(users);
        fs::create_directory(folder.Root() / "elsewhere");
        fs::create_directory_symlink("elsewhere", users);
    }
    return dialog == OpenDialog::kChooser ? std::vector<std::string>{"data\\stg4\\test.stg4"}
                                          : std::vector<std::string>{};
}

// How one run of a case ended.
struct LossOutcome {
    int exitCode = -1;
    int signal = 0;
    std::string output;
    std::string state;
    std::string report;
    bool bWindowPlace = false;
};

// Opens the case's dialog, takes the display away under it and waits for the program's end.
void LoseTheDisplayUnderTheDialog(const DialogLossCase& c, LossOutcome& outcome)
{
    XDesktop desktop(c.manager);
    std::string why;
    ASSERT_TRUE(desktop.Ready(why)) << why;
    testsupport::GameFolder folder;
    const std::vector<std::string> args = WriteGameFor(c.dialog, folder);
    std::vector<std::string> env = desktop.PlayerEnvironment();
    env.push_back("QB_STATE=state.json");
    PlayerProcess player(folder.Root(), args, env);
    // The dialog is the program's window that belongs to another of its windows, the game window.
    std::string game;
    std::string dialog;
    const auto dialogShown = [&] {
        const std::vector<std::string> shown = desktop.ShownOf(player.Pid());
        for (const std::string& id : shown) {
            const std::string owner = desktop.OwnerOf(id);
            if (std::find(shown.begin(), shown.end(), owner) != shown.end()) {
                game = owner;
                dialog = id;
                return true;
            }
        }
        return player.Ended();
    };
    if (c.dialog == OpenDialog::kChooser) {
        // F1 once the stage plays in the game window.
        ASSERT_TRUE(WaitFor([&] { return !desktop.Shown("^Lost Display$").empty() || player.Ended(); }));
        desktop.PressUntil("F1", dialogShown);
    } else {
        ASSERT_TRUE(WaitFor(dialogShown));
    }
    ASSERT_FALSE(dialog.empty()) << player.Output();
    switch (c.loss) {
    case Loss::kConnectionCut: desktop.Tool("windowkill " + game); break;
    case Loss::kServerKilled: desktop.KillServer(SIGKILL); break;
    case Loss::kServerEnded: desktop.KillServer(SIGTERM); break;
    case Loss::kGameDestroyed: desktop.Tool("windowclose " + game); break;
    case Loss::kDialogDestroyed: desktop.Tool("windowclose " + dialog); break;
    }
    // A bound far above the few seconds the close takes: a loop that never sees the loss, or a
    // dialog that waits for an answer, runs into it.
    outcome.exitCode = player.Wait(60);
    outcome.signal = player.EndingSignal();
    outcome.output = player.Output();
    outcome.state = folder.Read("state.json");
    outcome.report = folder.Read("Report_Game.txt");
    outcome.bWindowPlace = fs::exists(folder.Root() / "user_data" / "Window.dat");
}

// Whether the run met the race of SDL's wake-up connection: another thread's wake-up written to
// the server just as it ended, where Xlib ends the process at once (it says so, and nothing else
// is written). A known fault left for now; such a run is tried again, a few times at most, so
// that a close that fails every time still fails the case.
bool MetTheWakeUpRace(const LossOutcome& outcome)
{
    return outcome.exitCode == 1 && outcome.state.empty() &&
           Count(outcome.output, "(the connection to the X display was lost)\n") == 1;
}

TEST_P(DialogLostDisplayTest, TheDialogClosesThenTheProgramInOrderAsFailed)
{
    const DialogLossCase& c = GetParam();
    if (PlayerPath().empty() || !fs::exists(PlayerPath())) {
        GTEST_SKIP() << "the program was not built with the tests";
    }
    LossOutcome outcome;
    for (int attempt = 0; attempt < 3; ++attempt) {
        outcome = LossOutcome{};
        LoseTheDisplayUnderTheDialog(c, outcome);
        if (HasFatalFailure() || !MetTheWakeUpRace(outcome)) {
            break;
        }
    }
    ASSERT_FALSE(HasFatalFailure());
    const std::string& output = outcome.output;
    EXPECT_EQ(outcome.exitCode, 1) << output;
    EXPECT_EQ(outcome.signal, 0) << output;
    EXPECT_EQ(Count(output, "the display went away"), 1) << output;
    EXPECT_EQ(Count(output, "quillborn4-player: the display went away ("), 1) << output;
    EXPECT_EQ(Count(output, "X Error"), 0) << output;
    EXPECT_EQ(Count(output, "Xlib"), 0) << output;
    // A start-up stops where the display went away; a stage's play closes as from the stage.
    EXPECT_NE(
        outcome.state.find(c.dialog == OpenDialog::kChooser ? "\"screen\": \"stage\"" : "\"screen\": \"starting\""),
        std::string::npos)
        << outcome.state;
    EXPECT_NE(outcome.report.find("The display went away: "), std::string::npos) << outcome.report;
    EXPECT_FALSE(outcome.bWindowPlace);
}

TEST(LostDisplayTest, ASecondCopysQuestionClosedByTheLossEndsThatCopyAsFailedAndLeavesTheRunningOne)
{
    if (PlayerPath().empty() || !fs::exists(PlayerPath())) {
        GTEST_SKIP() << "the program was not built with the tests";
    }
    XDesktop desktop(XDesktop::Manager::None);
    std::string why;
    ASSERT_TRUE(desktop.Ready(why)) << why;
    testsupport::GameFolder folder;
    WriteGameFor(OpenDialog::kChooser, folder);
    PlayerProcess running(folder.Root(), {}, desktop.PlayerEnvironment());
    ASSERT_TRUE(WaitFor([&] { return !desktop.Shown("^Lost Display$").empty() || running.Ended(); }));
    // The second copy asks whether to close the running one before it has a window of its own:
    // the question's window is the only one, and its destruction is the loss.
    PlayerProcess second(folder.Root(), {}, desktop.PlayerEnvironment());
    std::vector<std::string> question;
    ASSERT_TRUE(WaitFor([&] {
        question = desktop.ShownOf(second.Pid());
        return !question.empty() || second.Ended();
    }));
    ASSERT_EQ(question.size(), 1U) << second.Output();
    desktop.Tool("windowclose " + question[0]);
    EXPECT_EQ(second.Wait(60), 1) << second.Output();
    EXPECT_EQ(Count(second.Output(), "quillborn4-player: the display went away (a dialog's window was destroyed"), 1)
        << second.Output();
    EXPECT_FALSE(running.Ended()) << running.Output();
    kill(running.Pid(), SIGTERM);
    EXPECT_EQ(running.Wait(60), 0) << running.Output();
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogLostDisplayTest, ::testing::ValuesIn(kDialogLossCases),
                         [](const ::testing::TestParamInfo<DialogLossCase>& info) { return info.param.name; });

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
        desktop.KillServer(signal);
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
