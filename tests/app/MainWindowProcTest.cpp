// The main window's procedure on the test thread (the main thread): the requests of the game
// thread answer a result or "not done", a file chosen to load that fails closes the program, a
// close that arrives during a request waits for it, a close during a nested wait loop ends the
// loop first, and a close while the game thread waits in a request ends every thread by itself.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/InitGame.h"
#include "app/ShellDialogs.h"
#include "app/ShellRequests.h"
#include "app/ShellState.h"
#include "app/SystemIni.h"
#include "app/cMainWindow.h"
#include "app/cProgramDialogs.h"
#include "app/cWindowData.h"
#include "core/AppGlobals.h"
#include "core/FailureClose.h"
#include "core/ReportLog.h"
#include "core/TextHelpers.h"
#include "definitions/LoadStage.h"
#include "definitions/cEdStage.h"
#include "graphics/BackEnd.h"
#include "input/cInput.h"
#include "input/cReplay.h"
#include "platform/host/HeadlessHost.h"
#include "platform/hostapi/Host.h"
#include "platform/win/FileChooserDriver.h"
#include "platform/win/Files.h"
#include "platform/win/Keyboard.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/Time.h"
#include "project/cSaveData.h"
#include "sound/SoundEffects.h"
#include "stage/StageShellFlags.h"
#include "stage/cSceneStage.h"
#include "support/FolderOpenWatch.h"
#include "support/PlayHarness.h"
#include "support/ScopeExit.h"
#include "support/TestMainWindow.h"

namespace {

// Dialogs that answer from a list and may act while they are open.
class TestDialogs : public cScriptedDialogs {
public:
    std::function<void()> whileOpen;
    bool OpenFile(const FILEDIALOGREQUEST& request, std::string& path) override
    {
        if (whileOpen) {
            whileOpen();
        }
        return cScriptedDialogs::OpenFile(request, path);
    }
};

// The scripted chooser, which may act while it is open.
class HookedChooserDriver : public ScriptedFileChooserDriver {
public:
    std::function<void()> whileOpen;
    void Run(FileChooser& chooser) override
    {
        if (whileOpen) {
            whileOpen();
        }
        ScriptedFileChooserDriver::Run(chooser);
    }
};

class MainWindowProcTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetMessagesForTest();
        ResetMainWindowProcForTest();
        ResetShellState();
        ClearRecordedMessageBoxes();
        wndMain.ResetForTest();
        harness = std::make_unique<testsupport::PlayHarness>(testsupport::MinimalGame());
        ASSERT_TRUE(harness->Loaded());
        // The user folders the start-up makes.
        std::filesystem::create_directories(harness->Folder().Host("user_data\\rpl4"));
        cMainWindow::RegisterWindowClass();
        hWnd = wndMain.Create(100, 100);
        ASSERT_NE(hWnd, nullptr);
        hWndMain = hWnd;
        auto owned = std::make_unique<TestDialogs>();
        dialogs = owned.get();
        SetShellDialogs(std::move(owned));
    }
    void TearDown() override
    {
        SetShellDialogs(nullptr);
        if (IsWindow(hWnd)) {
            DestroyWindow(hWnd);
        }
        hWndMain = nullptr;
        harness.reset();
        wndMain.ResetForTest();
        SystemIni = SYSTEMINI{};
        ResetShellState();
        StageShell.Reset();
        ResetMessagesForTest();
    }

    // A new main window in place of one that a close has destroyed (the close sequence's state
    // back to the start).
    void ReopenWindowAfterAClose()
    {
        if (IsWindow(hWnd)) {
            return;
        }
        ResetMessagesForTest();
        wndMain.ResetForTest();
        cMainWindow::RegisterWindowClass();
        hWnd = wndMain.Create(100, 100);
        hWndMain = hWnd;
    }

    // Removes the posted messages of the window; how many were uMsg.
    int TakePosted(UINT uMsg) { return testsupport::TestMainWindow::TakePosted(hWnd, uMsg); }
    // Runs the posted messages of the thread; true when WM_QUIT was among them.
    bool DispatchPosted()
    {
        bool bQuit = false;
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            bQuit = bQuit || msg.message == WM_QUIT;
            DispatchMessage(&msg);
        }
        return bQuit;
    }

    MessageBoxRecording boxRecording;
    std::unique_ptr<testsupport::PlayHarness> harness;
    HWND hWnd = nullptr;
    TestDialogs* dialogs = nullptr;
};

// A file chosen in a load chooser that cannot be read shows its box, leaves the box's text in the
// report log and closes the program as failed once the request has answered (exit code 1); a
// replay that cannot be written shows its box and the play goes on.
TEST_F(MainWindowProcTest, FileRequestsAnswerWhetherTheFileWasTakenAndAFailedLoadClosesTheProgram)
{
    // A good replay, the same file cut short, and random bytes whose version is far past the one
    // from which stage files must end with the end code (so a stage of them is damaged).
    Replay.Clear();
    Replay.Record(DIR_RIGHT, 1);
    ASSERT_EQ(Replay.SaveFile("user_data\\rpl4\\a_00.rpl4_720", Stage, StageBackup, SaveData), 1);
    Replay.Clear();
    const std::string replay = harness->Folder().Read("user_data\\rpl4\\a_00.rpl4_720");
    harness->Folder().Write("user_data\\rpl4\\cut.rpl4_720", replay.substr(0, replay.size() / 2));
    std::string noise = "\x3d\xa7\x91\x5e";
    std::mt19937 random(57);
    for (int i = 0; i < 252; ++i) {
        noise += static_cast<char>(random() & 0xFF);
    }
    harness->Folder().Write("user_data\\rpl4\\noise.rpl4_720", noise);
    harness->Folder().Write("data\\stg4\\noise.stg4_000", noise);
    // The current version and the end code, nothing else: it passes the end test and cannot be read.
    harness->Folder().Write("data\\stg4\\empty.stg4_000", std::string("\xd0\x02\x00\x00\x15\xcd\x5b\x07", 8));

    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
        std::vector<cScriptedDialogs::Answer> answers;
        LRESULT result;
        std::string box;  // Shift-JIS; "" none. The report log gets the same line.
        bool bCloses;
    };
    const auto stage = [](const char* szFile, const char* szWhat) {
        return Sjis("ステージファイル data\\stg4\\") + szFile + Sjis(szWhat);
    };
    const auto replayBox = [](const char* szFile) {
        return Sjis("「user_data\\rpl4\\") + szFile + Sjis("」の読み込みに失敗しました！");
    };
    const char* const kUnreadable = " の読み込みに失敗しました！";
    const Case cases[] = {
        {"stage cancelled", WM_LOADSTAGEFILE, 0, {}, 0, "", false},
        {"stage chosen", WM_LOADSTAGEFILE, 0, {{true, "data\\stg4\\test.stg4_000"}}, 1, "", false},
        {"stage missing",
         WM_LOADSTAGEFILE,
         0,
         {{true, "data\\stg4\\none.stg4_000"}},
         0,
         stage("none.stg4_000", kUnreadable),
         true},
        {"stage that cannot be read",
         WM_LOADSTAGEFILE,
         0,
         {{true, "data\\stg4\\empty.stg4_000"}},
         0,
         stage("empty.stg4_000", kUnreadable),
         true},
        {"stage of random bytes",
         WM_LOADSTAGEFILE,
         0,
         {{true, "data\\stg4\\noise.stg4_000"}},
         0,
         stage("noise.stg4_000", " が破損しています！"),
         true},
        {"replay cancelled", WM_LOADREPLAYFILE, 0, {}, 0, "", false},
        {"replay chosen", WM_LOADREPLAYFILE, 0, {{true, "user_data\\rpl4\\a_00.rpl4_720"}}, 1, "", false},
        {"replay missing",
         WM_LOADREPLAYFILE,
         0,
         {{true, "user_data\\rpl4\\none.rpl4_720"}},
         0,
         replayBox("none.rpl4_720"),
         true},
        {"replay cut short",
         WM_LOADREPLAYFILE,
         0,
         {{true, "user_data\\rpl4\\cut.rpl4_720"}},
         0,
         replayBox("cut.rpl4_720"),
         true},
        {"replay of random bytes",
         WM_LOADREPLAYFILE,
         0,
         {{true, "user_data\\rpl4\\noise.rpl4_720"}},
         0,
         replayBox("noise.rpl4_720"),
         true},
        {"replay save cancelled", WM_SAVEREPLAYFILE, 1, {}, 0, "", false},
        {"replay saved", WM_SAVEREPLAYFILE, 0, {{true, "user_data\\rpl4\\b_00.rpl4_720"}}, 1, "", false},
        {"replay not writable",
         WM_SAVEREPLAYFILE,
         1,
         {{true, "no_folder\\a_00.rpl4_720"}},
         0,
         Sjis("「no_folder\\a_00.rpl4_720」の書き込みに失敗しました！"),
         false},
    };
    ASSERT_EQ(CreateReportLog(GamePath(harness->Folder().Host("Report_Game.txt").string()).c_str()), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearRecordedMessageBoxes();
        FailureClose.bRequested = false;
        const std::size_t logged = harness->Folder().Read("Report_Game.txt").size();
        dialogs->Script(c.answers);
        bRequestDone = 0;
        bRequestResult = -1;
        EXPECT_EQ(SendMessage(hWnd, c.message, c.wParam, 0), c.result);
        EXPECT_EQ(bRequestDone.load(), 1);
        EXPECT_EQ(bRequestResult.load(), c.result);
        const std::vector<MessageBoxRecord> boxes = RecordedMessageBoxes();
        const std::string log = harness->Folder().Read("Report_Game.txt").substr(logged);
        if (c.box.empty()) {
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(log, "");
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, c.box);
            EXPECT_NE(log.find(c.box + "\r\n"), std::string::npos) << log;
        }
        // The close is posted, not run: the request has answered first and the window is there.
        EXPECT_EQ(TakePosted(WM_CLOSE) > 0, c.bCloses);
        EXPECT_EQ(FailureClose.bRequested.load(), c.bCloses) << "the exit code says the run failed";
        EXPECT_TRUE(IsWindow(hWnd));
    }
    FailureClose.bRequested = false;
    // The dialogs were asked in the user's language with the folders of their files.
    const std::vector<FILEDIALOGREQUEST>& requests = dialogs->FileRequests();
    ASSERT_EQ(requests.size(), 13u);
    EXPECT_EQ(requests[0].title, Sjis("ステージファイルの読み込み"));
    EXPECT_EQ(requests[0].folder, "data\\stg4\\");
    EXPECT_EQ(requests[5].title, Sjis("リプレイファイルの読み込み"));
    EXPECT_EQ(requests[5].folder, "user_data\\rpl4");
}

// A linked user folder is not the user's: the replay choosers do not open in a linked replay
// folder, and a file chosen in a linked user folder, in whichever chooser (the stage chooser of
// free play takes replays too), is neither read nor written but refused with the box of that
// folder (the title stays). That holds however the path is written, through a second link to the
// folder, where the folder's link leads, for a file that is itself a link into it, for a replay
// outside the replay folder of a linked "user_data", and for a replay folder replaced by a link
// while the chooser is open. A replay elsewhere is read, and a replay is saved elsewhere. Each
// case is answered by a scripted dialog and typed into the program's own chooser, which shows the
// same box whether or not the file exists there: nothing where the link leads is opened or listed.
TEST_F(MainWindowProcTest, FilesInALinkedUserFolderAreNotReadAsTheUsers)
{
    namespace fs = std::filesystem;
    for (const char* folder : {"elsewhere", "others", "data/stg4"}) {
        fs::create_directories(harness->Folder().Host(folder));
    }
    Replay.Clear();
    Replay.Record(DIR_RIGHT, 1);
    ASSERT_EQ(Replay.SaveFile("elsewhere\\a_00.rpl4_720", Stage, StageBackup, SaveData), 1);
    ASSERT_EQ(Replay.SaveFile("others\\a_00.rpl4_720", Stage, StageBackup, SaveData), 1);
    Replay.Clear();
    const fs::path userFolder = harness->Folder().Host("user_data");
    const fs::path replayFolder = harness->Folder().Host("user_data/rpl4");
    fs::create_directory_symlink("user_data/rpl4", harness->Folder().Host("alias"));
    fs::create_symlink("../../elsewhere/a_00.rpl4_720", harness->Folder().Host("data/stg4/evil.rpl4_720"));
    fs::create_symlink("../user_data/rpl4/a_00.rpl4_720", harness->Folder().Host("others/evil_00.rpl4_720"));
    ASSERT_EQ(CreateReportLog(GamePath(harness->Folder().Host("Report_Game.txt").string()).c_str()), 1);
    FolderOpenWatch watch;
    ASSERT_TRUE(watch.Watch(harness->Folder().Host("elsewhere").string()));
    const testsupport::ScopeExit noDriver([] { SetFileChooserDriver(nullptr); });
    const std::string rpl4 = "user_data\\rpl4";
    const std::string user = "user_data";
    const std::string swapped = "swapped";  // rpl4 becomes a link while the chooser is open
    struct Case {
        const char* name;
        const std::string& linked;  // the user folder that leads to "elsewhere"
        UINT message;
        std::string path;
        LRESULT result;
    };
    const std::string inLinked = GamePath((replayFolder / "a_00.rpl4_720").string());
    const std::string target = GamePath(harness->Folder().Host("elsewhere/a_00.rpl4_720").string());
    const Case cases[] = {
        {"in the linked folder", rpl4, WM_LOADREPLAYFILE, "user_data\\rpl4\\a_00.rpl4_720", 0},
        {"in it by its absolute path", rpl4, WM_LOADREPLAYFILE, inLinked, 0},
        {"in it by a way round", rpl4, WM_LOADREPLAYFILE, "data\\..\\USER_DATA\\rpl4\\a_00.rpl4_720", 0},
        {"in it with slashes", rpl4, WM_LOADREPLAYFILE, "user_data/RPL4/a_00.rpl4_720", 0},
        {"through a second link to it", rpl4, WM_LOADREPLAYFILE, "alias\\a_00.rpl4_720", 0},
        {"where its link leads", rpl4, WM_LOADREPLAYFILE, "elsewhere\\a_00.rpl4_720", 0},
        {"where its link leads by its absolute path", rpl4, WM_LOADREPLAYFILE, target, 0},
        {"not there where its link leads", rpl4, WM_LOADREPLAYFILE, "elsewhere\\none_00.rpl4_720", 0},
        {"a link elsewhere into it", rpl4, WM_LOADREPLAYFILE, "others\\evil_00.rpl4_720", 0},
        {"saved in the linked folder", rpl4, WM_SAVEREPLAYFILE, "user_data\\rpl4\\b_00.rpl4_720", 0},
        {"saved through a second link", rpl4, WM_SAVEREPLAYFILE, "alias\\b_00.rpl4_720", 0},
        {"saved where its link leads", rpl4, WM_SAVEREPLAYFILE, "elsewhere\\b_00.rpl4_720", 0},
        {"for free play in the linked folder", rpl4, WM_LOADSTAGEFILE, "user_data\\rpl4\\a_00.rpl4_720", 0},
        {"for free play by its absolute path", rpl4, WM_LOADSTAGEFILE, inLinked, 0},
        {"for free play by a way round", rpl4, WM_LOADSTAGEFILE, "data\\stg4\\..\\..\\user_data\\RPL4\\a_00.rpl4_720",
         0},
        {"for free play through a second link", rpl4, WM_LOADSTAGEFILE, "alias\\a_00.rpl4_720", 0},
        {"for free play a stage link into it", rpl4, WM_LOADSTAGEFILE, "data\\stg4\\evil.rpl4_720", 0},
        {"a replay elsewhere", rpl4, WM_LOADREPLAYFILE, "others\\a_00.rpl4_720", 1},
        {"saved elsewhere", rpl4, WM_SAVEREPLAYFILE, "others\\c_00.rpl4_720", 1},
        {"outside the replay folder of a linked user folder", user, WM_LOADREPLAYFILE, "user_data\\a_00.rpl4_720", 0},
        {"for free play outside the replay folder", user, WM_LOADSTAGEFILE, "user_data\\a_00.rpl4_720", 0},
        {"where the user folder's link leads", user, WM_LOADREPLAYFILE, "elsewhere\\a_00.rpl4_720", 0},
        {"a replay elsewhere with the user folder linked", user, WM_LOADREPLAYFILE, "others\\a_00.rpl4_720", 1},
        {"the replay folder linked while the chooser is open", swapped, WM_LOADREPLAYFILE,
         "user_data\\rpl4\\a_00.rpl4_720", 0},
    };
    for (const bool bTyped : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (bTyped ? ", typed into the chooser" : ""));
            fs::remove_all(userFolder);
            fs::remove(harness->Folder().Host("others/c_00.rpl4_720"));
            if (c.linked == user) {
                fs::create_directory_symlink(harness->Folder().Host("elsewhere"), userFolder);
            } else if (c.linked == rpl4) {
                fs::create_directories(userFolder);
                fs::create_directory_symlink(harness->Folder().Host("elsewhere"), replayFolder);
            } else {
                fs::create_directories(replayFolder);
            }
            EXPECT_EQ(MakeUserFolders(),
                      c.linked == swapped ? std::vector<std::string>{} : std::vector<std::string>{c.linked});
            const std::function<void()> whileOpen = [&] {
                if (c.linked == swapped) {
                    fs::rename(replayFolder, harness->Folder().Host("user_data/away"));
                    fs::create_directory_symlink(harness->Folder().Host("elsewhere"), replayFolder);
                }
            };
            // Typed as a path from the game folder, wherever the chooser opens.
            const bool bRelative = c.path.find(':') == std::string::npos;
            const std::string typed =
                bRelative ? GamePath(harness->Folder().Host(".").string()) + "\\" + c.path : c.path;
            HookedChooserDriver driver;
            if (bTyped) {
                driver.whileOpen = whileOpen;
                driver.AddScript({FileChooserInput::Type(typed), FileChooserInput::Accept(), FileChooserInput::Yes()});
                SetShellDialogs(std::make_unique<cProgramDialogs>());
                SetFileChooserDriver(&driver);
            } else {
                dialogs->whileOpen = whileOpen;
                dialogs->Script({{true, c.path}});
            }
            ClearRecordedMessageBoxes();
            if (c.message != WM_SAVEREPLAYFILE) {
                Replay.Clear();
                Stage.m_strPath.clear();
            }
            const std::size_t logged = harness->Folder().Read("Report_Game.txt").size();
            EXPECT_EQ(SendMessage(hWnd, c.message, 0, 0), c.result);
            if (!bTyped && c.linked != swapped) {
                EXPECT_EQ(dialogs->FileRequests().back().folder, c.message == WM_LOADSTAGEFILE ? "data\\stg4\\" : "")
                    << "a replay chooser opens in the game folder";
            }
            if (bTyped) {
                ASSERT_FALSE(driver.Views().empty());
                EXPECT_EQ(driver.Views().back().notice, FileChooserNotice::None);
            }
            const std::vector<MessageBoxRecord> boxes = RecordedMessageBoxes();
            const std::string log = harness->Folder().Read("Report_Game.txt").substr(logged);
            if (c.result == 0) {
                const std::string linked = c.linked == swapped ? rpl4 : c.linked;
                const std::string box =
                    Sjis("「") + linked +
                    Sjis("」はシンボリックリンクです。\nこのフォルダのファイルは読み書きしません。\n\n") + linked +
                    " is a symbolic link: the player neither reads nor writes files through it. "
                    "The game plays on without the files it would keep there.";
                ASSERT_EQ(boxes.size(), 1u);
                EXPECT_EQ(boxes[0].text, box);
                EXPECT_EQ(log, "User folder is a symbolic link, not used : " + linked + "\r\n");
                EXPECT_EQ(Stage.m_strPath, "") << "nothing was read";
                EXPECT_FALSE(fs::exists(harness->Folder().Host("elsewhere/b_00.rpl4_720"))) << "something was written";
            } else {
                EXPECT_TRUE(boxes.empty());
                EXPECT_TRUE(c.message != WM_SAVEREPLAYFILE ||
                            fs::exists(harness->Folder().Host("others/c_00.rpl4_720")));
            }
            EXPECT_EQ(watch.Opened(), std::vector<std::string>{});
            EXPECT_EQ(TakePosted(WM_CLOSE), 0);
            EXPECT_FALSE(FailureClose.bRequested.load());
            if (bTyped) {
                auto owned = std::make_unique<TestDialogs>();
                dialogs = owned.get();
                SetShellDialogs(std::move(owned));
                SetFileChooserDriver(nullptr);
            }
        }
    }
    Replay.Clear();
    fs::remove(harness->Folder().Host("alias"));
    fs::remove_all(userFolder);
    fs::create_directories(replayFolder);
    MakeUserFolders();
}

TEST_F(MainWindowProcTest, AChosenStageStartsAFreePlayOfIt)
{
    SaveData.nLives = 5;
    dialogs->Script({{true, "data\\stg4\\test.stg4_000"}});
    ASSERT_EQ(SendMessage(hWnd, WM_LOADSTAGEFILE, 0, 0), 1);
    EXPECT_EQ(Stage.m_strPath, "data\\stg4\\test.stg4_000");
    EXPECT_EQ(SaveData.nStageNo, 1);
    EXPECT_EQ(SaveData.nWorldStage, 1);
    EXPECT_EQ(SaveData.strStage, "data\\stg4\\test.");
}

TEST_F(MainWindowProcTest, AChosenReplayPlaysWithTheSaveDataItWasRecordedWith)
{
    cSaveData recorded = SaveData;
    recorded.nStartLives = 6;
    recorded.nLives = 5;
    recorded.Var[3] = 33;
    recorded.strName = "rpl";
    Replay.Clear();
    Replay.nSeed = 4242;
    Replay.Record(DIR_RIGHT, 1);
    ASSERT_EQ(Replay.SaveFile("user_data\\rpl4\\a_00.rpl4_720", Stage, StageBackup, recorded), 1);
    Replay.Clear();
    // The player's own save data when the replay is chosen.
    SaveData.nLives = 2;
    SaveData.Var[3] = -1;
    SaveData.strName = "me";

    dialogs->Script({{true, "user_data\\rpl4\\a_00.rpl4_720"}});
    ASSERT_EQ(SendMessage(hWnd, WM_LOADREPLAYFILE, 0, 0), 1);
    EXPECT_EQ(Stage.m_strPath, "user_data\\rpl4\\a_00.rpl4_720");
    EXPECT_EQ(Replay.nSeed, 4242);
    EXPECT_EQ(SaveData.nStartLives, 6);
    EXPECT_EQ(SaveData.nLives, 5);
    EXPECT_EQ(SaveData.Var[3], 33);
    EXPECT_EQ(SaveData.strName, "rpl");
    Replay.Clear();
}

TEST_F(MainWindowProcTest, SoundAndMusicRequestsCheckTheirNumbers)
{
    // A sound slot outside the table is logged and closes the program in order (checked access);
    // the line gives the table's size and a slot's recorded size, 284.
    const std::string log = harness->Folder().Host("Report_Game.txt").string();
    ASSERT_EQ(CreateReportLog(GamePath(log).c_str()), 1);
    EXPECT_EQ(SendMessage(hWnd, WM_PLAYSE, 0, 0), 0);
    EXPECT_EQ(TakePosted(WM_CLOSE), 0);
    EXPECT_EQ(SendMessage(hWnd, WM_PLAYSE, 1000, 0), 0);
    EXPECT_EQ(TakePosted(WM_CLOSE), 1);
    EXPECT_EQ(harness->Folder().Read("Report_Game.txt"),
              "err V[1000] ( " + std::to_string(SoundTable.size()) + " , 284 )\r\n");
    // The stage music 0 stops the music and is kept as the stage's music number.
    SaveData.nStageBgm = 3;
    EXPECT_EQ(SendMessage(hWnd, WM_PLAYBGM, 4, 0), 0);
    EXPECT_EQ(SaveData.nStageBgm, 0);
    EXPECT_EQ(TakePosted(WM_CLOSE), 0);
    // Music numbers beyond the screens' and the stage's do nothing.
    EXPECT_EQ(SendMessage(hWnd, WM_PLAYBGM, 9, 7), 0);
    EXPECT_EQ(TakePosted(WM_CLOSE), 0);
}

TEST_F(MainWindowProcTest, ActivationEscapeAndTheClientAreaOnTheScreen)
{
    // A move keeps the present's target: the client area in screen coordinates.
    wndMain.Move(200, 150);
    RECT client{};
    GetClientRect(hWnd, &client);
    POINT corner{0, 0};
    ClientToScreen(hWnd, &corner);
    EXPECT_EQ(rcClient.left, corner.x);
    EXPECT_EQ(rcClient.top, corner.y);
    EXPECT_EQ(rcClient.right - rcClient.left, client.right);
    EXPECT_EQ(rcClient.bottom - rcClient.top, client.bottom);
    EXPECT_GE(corner.x, 200) << "inside the frame";

    SendMessage(hWnd, WM_ACTIVATEAPP, 0, 0);
    EXPECT_EQ(StageShell.bAppActive.load(), 0);
    SendMessage(hWnd, WM_ACTIVATEAPP, 1, 0);
    EXPECT_EQ(StageShell.bAppActive.load(), 1);
    SendMessage(hWnd, WM_KEYDOWN, 'Z', 0);
    EXPECT_EQ(TakePosted(WM_CLOSE), 0);
    SendMessage(hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(TakePosted(WM_CLOSE), 1);
}

TEST_F(MainWindowProcTest, ACloseDuringARequestWaitsForItsEnd)
{
    bool bWindowDuringRequest = false;
    dialogs->whileOpen = [&] {
        SendMessage(hWnd, WM_CLOSE, 0, 0);
        bWindowDuringRequest = IsWindow(hWnd) != 0;
    };
    dialogs->Script({{true, "data\\stg4\\test.stg4_000"}});
    EXPECT_EQ(SendMessage(hWnd, WM_LOADSTAGEFILE, 0, 0), 1) << "the request ran to its end";
    EXPECT_TRUE(bWindowDuringRequest);
    EXPECT_TRUE(IsWindow(hWnd));
    EXPECT_EQ(Stage.m_strPath, "data\\stg4\\test.stg4_000");
    // The close comes back once the request is over, and ends the program.
    EXPECT_TRUE(DispatchPosted()) << "the message loop is ended";
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_EQ(hWndMain.load(), nullptr);
}

// A headless host standing for a desktop that tells where a window is (an X display); the
// headless host itself, like a Wayland compositor, does not.
class PlaceKnowingHost : public HeadlessHost {
public:
    bool KnowsWindowPlace() const override { return true; }
};

TEST_F(MainWindowProcTest, TheWindowsPlaceIsKeptOnCloseOnlyForAWindowThatIsNotMinimised)
{
    struct Case {
        const char* name;
        int windowMode;
        int showCommand;
        bool saved;
        bool placeKnown;
    };
    const Case cases[] = {
        {"window", 1, SW_SHOWNORMAL, true, true},
        {"minimised window", 1, SW_MINIMIZE, false, true},
        {"full screen", 0, SW_SHOWNORMAL, false, true},
        // The window's rectangle holds only the place it was asked to take.
        {"window on a desktop that does not tell its place", 1, SW_SHOWNORMAL, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetHost(c.placeKnown ? std::make_unique<PlaceKnowingHost>() : CreateHeadlessHost());
        harness->Folder().Remove("user_data\\Window.dat");
        ReopenWindowAfterAClose();
        SystemIni.WindowMode = c.windowMode;
        bGameStarted = 1;
        ShowWindow(hWnd, c.showCommand);
        wndMain.Move(150, 120);
        SendMessage(hWnd, WM_CLOSE, 0, 0);
        EXPECT_FALSE(IsWindow(hWnd));
        ASSERT_EQ(harness->Folder().Exists("user_data\\Window.dat"), c.saved);
        if (c.saved) {
            cWindowData placement;
            ASSERT_TRUE(placement.LoadFile("user_data\\Window.dat"));
            EXPECT_EQ(placement.x, 150);
            EXPECT_EQ(placement.y, 120);
            EXPECT_EQ(placement.nWidth, 640);
            EXPECT_EQ(placement.nHeight, 480);
            EXPECT_EQ(placement.bMaximized, 0);
        }
    }
    SetHost(CreateHeadlessHost());
}

// A place that cannot be kept (a folder holds the temporary file's name) is told as a save slot
// that cannot be written is, and the window still closes.
TEST_F(MainWindowProcTest, AWindowPlaceThatCannotBeKeptIsTold)
{
    SetHost(std::make_unique<PlaceKnowingHost>());
    const testsupport::ScopeExit headless([] { SetHost(CreateHeadlessHost()); });
    ASSERT_EQ(CreateReportLog(GamePath(harness->Folder().Host("Report_Game.txt").string()).c_str()), 1);
    harness->Folder().Remove("user_data\\Window.dat");
    std::filesystem::create_directories(harness->Folder().Host("user_data/Window.dat.tmp"));
    SystemIni.WindowMode = 1;
    bGameStarted = 1;
    ShowWindow(hWnd, SW_SHOWNORMAL);
    ClearRecordedMessageBoxes();
    SendMessage(hWnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(hWnd));
    harness->Folder().Remove("user_data\\Window.dat.tmp");
    const std::string text = Sjis("「user_data\\Window.dat」の書き込みに失敗しました！");
    const std::vector<MessageBoxRecord> boxes = RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, text);
    const std::string log = harness->Folder().Read("Report_Game.txt");
    EXPECT_NE(log.find("Save failed (its temporary file user_data\\Window.dat.tmp cannot be made: Is a directory) : "
                       "user_data\\Window.dat\r\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(text + "\r\n"), std::string::npos) << log;
}

// A nested wait loop as the stage runs it on thPause: frames until WM_QUIT.
unsigned WaitLoopStandIn(void*)
{
    MSG msg;
    for (;;) {
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                return 1;
            }
        }
        Sleep(1);
    }
}

TEST_F(MainWindowProcTest, ACloseDuringTheWaitLoopEndsTheLoopFirstAndTheProgramOnTheNextClose)
{
    ASSERT_TRUE(harness->Enter());
    ASSERT_TRUE(thPause.Start(WaitLoopStandIn, nullptr));
    while (!PostThreadMessage(thPause.m_dwThreadID.load(), WM_APP, 0, 0)) {
        Sleep(1);
    }
    SendMessage(hWnd, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(hWnd)) << "the first close only ends the wait loop";
    EXPECT_EQ(harness->Scene().m_bQuit.load(), 1);
    thPause.Wait();  // the loop ended by itself on its WM_QUIT
    EXPECT_EQ(thPause.m_hThread.load(), nullptr);
    // The game thread, back from the wait, sees m_bQuit and asks again.
    SendMessage(hWnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(hWnd));
}

// The place is kept (and told when it cannot be) once per close: a close during a nested wait
// comes as two WM_CLOSE, the first of which only ends the wait. A linked user folder is not
// written to at all; the start has told the user so with its own box.
TEST_F(MainWindowProcTest, AWindowPlaceIsToldOncePerCloseAndNotForALinkedUserFolder)
{
    namespace fs = std::filesystem;
    fs::create_directories(harness->Folder().Host("elsewhere"));
    struct Case {
        const char* name;
        bool linked;  // user_data leads to "elsewhere"; otherwise Window.dat cannot be written
        bool duringWait;
        std::size_t boxes;
    };
    const Case cases[] = {
        {"a write that fails, closed during a nested wait", false, true, 1},
        {"a linked user folder", true, false, 0},
        {"a linked user folder, closed during a nested wait", true, true, 0},
    };
    const fs::path userFolder = harness->Folder().Host("user_data");
    SetHost(std::make_unique<PlaceKnowingHost>());
    // The user folder as the start-up makes it, the headless host, and no wait loop left running.
    const testsupport::ScopeExit restore([&userFolder] {
        SetHost(CreateHeadlessHost());
        thPause.Exit();
        std::error_code ignored;
        fs::remove_all(userFolder, ignored);
        fs::create_directories(userFolder / "rpl4", ignored);
        MakeUserFolders();
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(userFolder);
        if (c.linked) {
            fs::create_directory_symlink(harness->Folder().Host("elsewhere"), userFolder);
        } else {
            fs::create_directories(userFolder / "Window.dat.tmp");
        }
        MakeUserFolders();
        ReopenWindowAfterAClose();
        SystemIni.WindowMode = 1;
        bGameStarted = 1;
        ShowWindow(hWnd, SW_SHOWNORMAL);
        ClearRecordedMessageBoxes();
        if (c.duringWait) {
            ASSERT_TRUE(harness->Enter());
            ASSERT_TRUE(thPause.Start(WaitLoopStandIn, nullptr));
            while (!PostThreadMessage(thPause.m_dwThreadID.load(), WM_APP, 0, 0)) {
                Sleep(1);
            }
            SendMessage(hWnd, WM_CLOSE, 0, 0);
            ASSERT_TRUE(IsWindow(hWnd)) << "the first close only ends the wait loop";
            thPause.Wait();
        }
        SendMessage(hWnd, WM_CLOSE, 0, 0);
        EXPECT_FALSE(IsWindow(hWnd));
        EXPECT_EQ(RecordedMessageBoxes().size(), c.boxes);
        EXPECT_FALSE(fs::exists(harness->Folder().Host("elsewhere/Window.dat")));
    }
}

// A game thread whose frame starts a worker of the stage (start) once the close has stopped the
// workers and asked the game thread to quit.
struct LateWorker {
    cSceneStage* scene = nullptr;
    void (*start)(cSceneStage&) = nullptr;
    std::atomic<bool> bReturned{false};
};

unsigned LateWorkerGameThread(void* lpParam)
{
    LateWorker& late = *static_cast<LateWorker*>(lpParam);
    MSG msg;
    // The frame in progress when the close stops the game thread: its WM_QUIT waits in the queue.
    while (!PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) || msg.message != WM_QUIT) {
        Sleep(1);
    }
    late.start(*late.scene);
    late.bReturned = true;
    while (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE) || msg.message != WM_QUIT) {
        Sleep(1);
    }
    return 1;
}

// A frame goes on after the close has stopped the workers (the game thread reads its WM_QUIT
// between frames), and may start a nested wait or the ranking display then: that loop ends by
// itself, the game thread leaves at its WM_QUIT, and no worker outlives the close, which would
// read the stage's screen after it is freed.
TEST_F(MainWindowProcTest, AWaitThatAFrameStartsDuringTheCloseEndsBeforeTheWindowGoes)
{
    struct Case {
        const char* name;
        void (*start)(cSceneStage&);
        cThread* worker;
    };
    const Case cases[] = {
        {"a game wait of many frames",
         [](cSceneStage& scene) {
             scene.SetWaitMode(WAITMODE_GAMEWAIT, 0, 1000000, 0);
             scene.RunWait(false);
         },
         &thPause},
        {"a message until the key",
         [](cSceneStage& scene) {
             scene.SetWaitMode(WAITMODE_MESSAGE, 1, 0, 0);
             scene.RunWait(true);
         },
         &thPause},
        {"the ranking display", [](cSceneStage& scene) { scene.RunRanking(); }, &RankingThread},
    };
    ASSERT_TRUE(harness->Enter());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReopenWindowAfterAClose();
        LateWorker late;
        late.scene = &harness->Scene();
        late.start = c.start;
        ASSERT_TRUE(thGame.Start(LateWorkerGameThread, &late));
        MainWindowMessage(hWnd, WM_CLOSE, 0, 0);
        EXPECT_FALSE(IsWindow(hWnd));
        EXPECT_TRUE(late.bReturned.load()) << "the game thread was stopped inside the wait";
        EXPECT_EQ(thGame.m_hThread.load(), nullptr);
        EXPECT_EQ(c.worker->m_hThread.load(), nullptr) << "a worker outlives the close";
        // Whatever still runs must not outlive the screen it reads.
        c.worker->Exit();
    }
}

std::atomic<int> g_nRequestsAnswered{0};
std::atomic<bool> g_bLeftByItself{false};

// A game thread that asks the main window for sounds until it is told to quit.
unsigned RequestingGameThread(void*)
{
    MSG msg;
    for (;;) {
        SendMessage(hWndMain.load(), WM_PLAYSE, 0, 0);
        ++g_nRequestsAnswered;
        if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message == WM_QUIT) {
            g_bLeftByItself = true;
            return 1;
        }
    }
}

TEST_F(MainWindowProcTest, ACloseWhileTheGameThreadWaitsInARequestEndsItWithoutForce)
{
    g_nRequestsAnswered = 0;
    g_bLeftByItself = false;
    ASSERT_TRUE(thGame.Start(RequestingGameThread, nullptr));
    // The game thread's first request is under way before the close: the main thread does not
    // serve it, so the thread waits in it when the close begins.
    while (PendingSentMessages(GetCurrentThreadId()) == 0) {
        Sleep(1);
    }
    MainWindowMessage(hWnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(thGame.m_hThread.load(), nullptr);
    EXPECT_TRUE(g_bLeftByItself.load()) << "the game thread left at its own WM_QUIT check";
    EXPECT_GE(g_nRequestsAnswered.load(), 1);
    EXPECT_FALSE(IsWindow(hWnd));
}

std::atomic<int> g_nLoads{0};

// A game thread that loads the stage again and again (the loader runs on StageLoaderThread while
// the game thread waits for it) until it is told to quit.
unsigned LoadingGameThread(void*)
{
    MSG msg;
    for (;;) {
        LoadStage("data\\stg4\\test.stg4", 1, &StageBackup);
        ++g_nLoads;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                g_bLeftByItself = true;
                return 1;
            }
        }
    }
}

TEST_F(MainWindowProcTest, ACloseDuringAStageLoadStopsTheLoaderAndTheGameThreadInOrder)
{
    g_nLoads = 0;
    g_bLeftByItself = false;
    ASSERT_TRUE(thGame.Start(LoadingGameThread, nullptr));
    while (g_nLoads.load() == 0) {
        Sleep(1);
    }
    MainWindowMessage(hWnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(StageLoaderThread.m_hThread.load(), nullptr);
    EXPECT_EQ(thGame.m_hThread.load(), nullptr);
    EXPECT_TRUE(g_bLeftByItself.load()) << "the game thread left at its own WM_QUIT check";
    EXPECT_FALSE(IsWindow(hWnd));
}

}  // namespace
