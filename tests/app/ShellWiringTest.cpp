// The shell connected to the dialogs and the stage: the start-up asks for the drawing mode through
// the dialog driver and honours the stored choice at the next start, the ranking entry at a stage
// end asks for the name through the main window's name dialog, and the screen-colour and music
// commands reach the running stage.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/DialogResources.h"
#include "app/InitGame.h"
#include "app/ShellDialogs.h"
#include "app/ShellRequests.h"
#include "app/ShellState.h"
#include "app/SystemIni.h"
#include "app/cBootData.h"
#include "app/cMainWindow.h"
#include "app/cProgramDialogs.h"
#include "app/cRankingShell.h"
#include "core/AppGlobals.h"
#include "core/FailureClose.h"
#include "core/ReportLog.h"
#include "core/TextHelpers.h"
#include "definitions/cEdCommand.h"
#include "definitions/cEdStage.h"
#include "objects/StageObjects.h"
#include "objects/commands/GraphicsCommands.h"
#include "platform/win/DialogDriver.h"
#include "platform/win/FileChooserDriver.h"
#include "platform/win/Files.h"
#include "platform/win/Keyboard.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/ScriptedDialogDriver.h"
#include "platform/win/Threads.h"
#include "platform/win/Time.h"
#include "platform/win/WorkArea.h"
#include "project/cSaveData.h"
#include "scenes/cOptionData.h"
#include "scenes/cSceneManager.h"
#include "stage/StageShellFlags.h"
#include "stage/cSceneStage.h"
#include "stage/ranking/cRanking.h"
#include "support/ByteWriter.h"
#include "support/GameFolder.h"
#include "support/GameFolderWriter.h"
#include "support/PlayHarness.h"
#include "support/ScopeExit.h"

namespace {

using In = DialogInput;
using testsupport::ByteWriter;

// Builds the exact bytes Boot.dat is expected to hold: five 32-bit values written in order, of
// which only the third (the drawing mode) and the fourth (the don't-ask-again flag) vary between
// cases. For example, BootBytes(0, 1) writes 720, 2, 0, 1, 0.
std::string BootBytes(int mode, int noDialog)
{
    ByteWriter w;
    w.I32(720).I32(2).I32(mode).I32(noDialog).I32(0);
    // The written bytes are copied into a std::string so they compare directly with what
    // folder.Read returns.
    return std::string(w.Data().begin(), w.Data().end());
}

bool IsModeRefusal(const MessageBoxRecord& box)
{
    // rfind with a start position of 0 can only match at the very beginning, so this is a prefix
    // test: the box text may carry more after the refusal message and still count.
    return box.text.rfind(Sjis("画面モードが不正です！"), 0) == 0;
}

// Start-up runs against process-wide state (BootData, SystemIni, StageShell, the recorded boxes,
// the work area). SetUp and TearDown both reset it, so a case never sees what an earlier start
// left behind.
class StartUpDrawModeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetShellState();
        StageShell.Reset();
        ClearRecordedMessageBoxes();
        // A fixed 1920x1080 work area keeps window placement during start-up independent of the
        // host's screen.
        SetWorkArea(RECT{0, 0, 1920, 1080});
        SetDialogDriver(&driver);
    }
    void TearDown() override
    {
        // The shutdown runs again here although Start already calls it after each InitGame, so the
        // fixture ends with the game uninitialised however the test left off.
        UnInitGame();
        SetDialogDriver(nullptr);
        SetWorkArea(RECT{});
        BootData = cBootData();
        SystemIni = SYSTEMINI();
        ResetShellState();
        StageShell.Reset();
        ClearRecordedMessageBoxes();
    }
    // A game whose System.ini asks for the drawing mode and then names a depth no screen runs
    // at, so that the start-up stops right after the settings with the mode refused.
    static void WriteGame(const std::filesystem::path& root, const char* english)
    {
        testsupport::GameSpec spec = testsupport::MinimalGame();
        spec.systemIni.entries = {{"Direct3D", "2"}, {"WindowMode", "1"}, {"Bpp", "24"}, {"English", english}};
        ASSERT_TRUE(testsupport::WriteGameFolder(root, spec));
        // Start-up failures are logged before their box is shown.
        ASSERT_EQ(CreateReportLog(GamePath((root / "Report_Game.txt").string()).c_str()), 1);
    }
    // One start-up: its result, and the refusal box shown when it got past the settings.
    int Start()
    {
        // Boxes are cleared for each start, so the counts checked afterwards belong to that start
        // alone.
        ClearRecordedMessageBoxes();
        // InitGame is called with an empty command line. It returns 0 in every case these tests
        // check, whether the mode was refused or the user stopped, so the outcome is read from the
        // boxes, StartStoppedByUser and the driver instead.
        const int result = InitGame("", SW_SHOWNORMAL);
        // Shutting down straight away lets the second start of a case begin from a game that is
        // not running, as a real restart would.
        UnInitGame();
        return result;
    }

    // Held for the fixture's whole life so that message boxes raised during a test are captured
    // and read through RecordedMessageBoxes.
    MessageBoxRecording boxRecording;
    // Tests assign a fresh driver per case. Its Shown() list then counts only the dialogs of that
    // case, across both starts.
    ScriptedDialogDriver driver;
};

TEST_F(StartUpDrawModeTest, TheChoiceIsWrittenToBootDatAndHonouredAtTheNextStart)
{
    struct Case {
        const char* what;
        const char* english;
        std::vector<DialogInput> script;
        int mode;
        int noDialog;
    };
    // The first case clicks DirectDraw, ticks don't-ask-again and starts, which gives mode 0 and
    // flag 1. The second clicks Direct3D and starts with the flag left clear, which gives mode 1
    // and flag 0, and runs in English.
    const std::vector<Case> cases = {
        {"DirectDraw, don't ask again",
         "0",
         {In::Click(IDC_BOOT_DIRECTDRAW), In::Click(IDC_BOOT_NO_DIALOG), In::Click(IDC_BOOT_START)},
         0,
         1},
        {"Direct3D, ask again, in English", "1", {In::Click(IDC_BOOT_DIRECT3D), In::Click(IDC_BOOT_START)}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::GameFolder folder;
        WriteGame(folder.Root(), c.english);
        driver = ScriptedDialogDriver();
        driver.AddScript(c.script);
        // BootData is emptied so the start has to load it from the folder, which is fresh and has
        // no Boot.dat for the first start.
        BootData = cBootData();
        EXPECT_EQ(Start(), 0);
        EXPECT_FALSE(StartStoppedByUser());
        ASSERT_EQ(driver.Shown().size(), 1U);
        const bool bEnglish = std::string(c.english) == "1";
        // The caption of the start button shows which language the dialog was built in: "Start"
        // when English is "1", the Japanese caption otherwise.
        EXPECT_EQ(driver.Shown()[0].Text(IDC_BOOT_START), bEnglish ? "Start" : Sjis("ゲーム開始"));
        EXPECT_EQ(StageShell.bEnglish.load(), bEnglish ? 1 : 0);
        // The choice is stored before the mode is refused. For the first case the file holds 720,
        // 2, 0, 1, 0.
        EXPECT_EQ(folder.Read("user_data\\Boot.dat"), BootBytes(c.mode, c.noDialog));
        EXPECT_EQ(SystemIni.Direct3D, c.mode);
        const std::vector<MessageBoxRecord> boxes = RecordedMessageBoxes();
        // Exactly one box is expected, the refusal caused by the 24-bit depth written in
        // WriteGame.
        ASSERT_EQ(boxes.size(), 1U);
        EXPECT_TRUE(IsModeRefusal(boxes[0])) << boxes[0].text;

        // The next start reads Boot.dat afresh: asked again only without "don't ask again"; the
        // script then starts with what the dialog shows, the stored mode.
        BootData = cBootData();
        // This script is used only if the dialog appears again. The driver is not reset here, so
        // Shown() keeps counting: it stays at 1 when the flag was set and reaches 2 when it was
        // not.
        driver.AddScript({In::Click(IDC_BOOT_START)});
        EXPECT_EQ(Start(), 0);
        EXPECT_EQ(driver.Shown().size(), c.noDialog != 0 ? 1U : 2U);
        EXPECT_EQ(SystemIni.Direct3D, c.mode);
        // The second start leaves Boot.dat byte-for-byte as the first start wrote it.
        EXPECT_EQ(folder.Read("user_data\\Boot.dat"), BootBytes(c.mode, c.noDialog));
    }
}

TEST_F(StartUpDrawModeTest, StoppingTheDialogEndsTheStartUpWithoutAMessageOrAFile)
{
    // Two ways of stopping are tried: picking a mode and then clicking Stop, or closing the
    // dialog. In both, the start ends before the settings are checked, so no refusal box appears.
    // Boot.dat is not written even when a mode was picked.
    for (const auto& script : {std::vector<DialogInput>{In::Click(IDC_BOOT_DIRECTDRAW), In::Click(IDC_BOOT_STOP)},
                               std::vector<DialogInput>{In::Close()}}) {
        testsupport::GameFolder folder;
        WriteGame(folder.Root(), "0");
        driver = ScriptedDialogDriver();
        driver.AddScript(script);
        BootData = cBootData();
        EXPECT_EQ(Start(), 0);
        EXPECT_TRUE(StartStoppedByUser());
        EXPECT_EQ(driver.Shown().size(), 1U);
        EXPECT_TRUE(RecordedMessageBoxes().empty());
        EXPECT_FALSE(folder.Exists("user_data\\Boot.dat"));
    }
}

// Thread entry that runs the std::function its parameter points to. The function is a local of
// EntryOnGameThread, which waits for the thread to end before returning, so the pointer stays
// valid for the thread's whole run.
unsigned RunCall(void* lpParam)
{
    (*static_cast<std::function<void()>*>(lpParam))();
    return 0;
}

// The stage screen of a played game with the main window and the program's own dialogs, as the
// running program has them.
class ShellStageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetMessagesForTest();
        ResetShellState();
        wndMain.ResetForTest();
        SetWorkArea(RECT{0, 0, 1920, 1080});
        // The harness loads the minimal game and enters its stage; every test of this fixture
        // works on that stage.
        harness = std::make_unique<testsupport::PlayHarness>(testsupport::MinimalGame());
        ASSERT_TRUE(harness->Loaded());
        ASSERT_TRUE(harness->Enter());
        for (const char* folder : {"user_data/story", "user_data/challenge", "user_data/free"}) {
            std::filesystem::create_directories(harness->Folder().Host(folder));
        }
        cMainWindow::RegisterWindowClass();
        hWnd = wndMain.Create(100, 100);
        ASSERT_NE(hWnd, nullptr);
        // The global main-window handle is pointed at this window so that shell code addressing
        // the main window reaches it.
        hWndMain = hWnd;
        SetShellDialogs(std::make_unique<cProgramDialogs>());
        SetDialogDriver(&driver);
        InstallRankingShell(true);
        // The scene manager is global, so its game mode is saved here and put back in TearDown
        // after being set to 3 for these tests.
        savedGameMode = SceneManager.m_nGameMode;
        SceneManager.m_nGameMode = 3;
    }
    // Undoes SetUp roughly in reverse: shell hooks and drivers are removed first, then the window
    // and the harness, then the globals the tests change.
    void TearDown() override
    {
        SceneManager.m_nGameMode = savedGameMode;
        InstallRankingShell(false);
        SetDialogDriver(nullptr);
        SetShellDialogs(nullptr);
        // The window is destroyed only if it still exists, because a test's own actions may
        // already have closed it.
        if (IsWindow(hWnd)) {
            DestroyWindow(hWnd);
        }
        hWndMain = nullptr;
        harness.reset();
        wndMain.ResetForTest();
        SetWorkArea(RECT{});
        OptionData = cOptionData();
        Ranking.Reset();
        ResetShellState();
        ResetMessagesForTest();
    }

    // The ranking entry on a game thread of its own while this thread, the main thread, serves
    // its requests; the ranking display ends on a fresh decide press.
    int EntryOnGameThread()
    {
        // 40 pad frames with button 1 pressed on the odd frames only (1, 3, …, 39), giving 20
        // presses. Each follows a released frame, so each counts as a new press.
        std::vector<testsupport::PadFrame> script(40);
        for (std::size_t i = 1; i < script.size(); i += 2) {
            script[i].buttons = 1;
        }
        harness->SetScript(script);
        // result stays -1 if the game thread never runs the call.
        int result = -1;
        std::function<void()> call = [&] { result = harness->Scene().EntryRanking(); };
        DWORD id = 0;
        const HANDLE game = BeginThread(&RunCall, &call, 0, &id);
        EXPECT_NE(game, nullptr);
        MSG msg;
        // Polling with a zero timeout lets this thread dispatch its messages between checks. The
        // game thread's requests to the main window are served here, and Sleep(1) keeps the loop
        // from spinning while nothing arrives.
        while (game != nullptr && WaitForSingleObject(game, 0) == WAIT_TIMEOUT) {
            while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessage(&msg);
            }
            Sleep(1);
        }
        CloseHandle(game);
        return result;
    }

    MessageBoxRecording boxRecording;
    std::unique_ptr<testsupport::PlayHarness> harness;
    HWND hWnd = nullptr;
    ScriptedDialogDriver driver;
    int savedGameMode = 0;
};

TEST_F(ShellStageTest, TheRankingEntryAsksForTheNameInTheMainWindowsDialog)
{
    struct Case {
        const char* what;
        int mode;  // the option's registration
        std::vector<DialogInput> script;
        std::size_t dialogs;
        std::string registered;
    };
    // The registration modes cover four paths. Mode 0 registers what was typed and confirmed. Mode
    // 2 registers what was typed and confirmed with Enter. Mode 0 with the dialog closed keeps the
    // proposed name "old". Mode 1 shows no dialog and registers OptionData's fixed name "FIX".
    const std::vector<Case> cases = {
        {"manual, entered", 0, {In::Text("XYZ"), In::Click(IDC_NAME_OK)}, 1, "XYZ"},
        {"automatic, entered", 2, {In::Text("Q"), In::Key(VK_RETURN)}, 1, "Q"},
        {"closed: the name proposed", 0, {In::Text("ZZ"), In::Close()}, 1, "old"},
        {"fixed name: no dialog", 1, {}, 0, "FIX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        driver = ScriptedDialogDriver();
        driver.AddScript(c.script);
        OptionData.nRankingMode = c.mode;
        OptionData.strRankingName = "FIX";
        SaveData.strName = "old";
        harness->Flow().m_bRanking = 1;
        harness->Flow().m_nPlayKind = 2;
        Ranking.Reset();
        cSceneStage& scene = harness->Scene();
        scene.m_bNewRank = 1;
        scene.m_bRankEntered = 0;
        // Only the first of the five ranks is reached (0, the others -1), which matches the check
        // at the end on table 0's first entry.
        scene.m_RankReached = {0, -1, -1, -1, -1};
        scene.m_RankValue = {500, 60, 6000, 7, 3};
        // The flag is cleared so that a 1 afterwards can only come from this entry's dialog.
        bNameDialogDone = 0;

        EXPECT_EQ(EntryOnGameThread(), 1);
        ASSERT_EQ(driver.Shown().size(), c.dialogs);
        if (c.dialogs != 0) {
            // The dialog proposed the name entered last, and its end was reported.
            EXPECT_EQ(driver.Shown()[0].Text(IDC_NAME_EDIT), "old");
            EXPECT_EQ(bNameDialogDone.load(), 1);
            // SaveData.strName follows the registered name; in the closed case it stays "old".
            EXPECT_EQ(SaveData.strName, c.registered);
        }
        EXPECT_EQ(Ranking.m_Tables[0].m_Entries[0].strName, c.registered);
    }
}

TEST_F(ShellStageTest, ScreenColourAndMusicCommandsReachTheStage)
{
    struct Case {
        const char* what;
        std::vector<std::int32_t> params;
        bool bStarts;
    };
    // Parameters are read as red, green, blue, level, a restore flag, a duration, a flash flag and
    // a repeat count. The third case sets the restore flag while nothing is tinted, so no tint
    // starts.
    const std::vector<Case> cases = {
        {"a tint", {200, 100, 50, 80, 0, 10, 0, 0}, true},
        {"a flash", {10, 20, 30, 100, 0, 3, 1, 4}, true},
        {"a restore with nothing tinted is ignored", {1, 2, 3, 50, 1, 5, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cSceneStage& scene = harness->Scene();
        // The tint is cleared before each case so that the restore case really finds nothing
        // tinted.
        scene.m_ScreenColor = SCREENCOLOR();
        cEdCommand command;
        command.m_Param.assign(c.params.begin(), c.params.end());
        EXPECT_EQ(ScreenColorCommand(Player[0], command), 0);
        const SCREENCOLOR& tint = scene.m_ScreenColor;
        EXPECT_EQ(tint.bActive, c.bStarts ? 1 : 0);
        if (c.bStarts) {
            EXPECT_EQ(tint.byRed, c.params[0]);
            EXPECT_EQ(tint.byGreen, c.params[1]);
            EXPECT_EQ(tint.byBlue, c.params[2]);
            EXPECT_EQ(tint.nLevel, c.params[3]);
            // The duration parameter is multiplied by 6: 10 becomes 60 in the tint case and 3
            // becomes 18 in the flash case.
            EXPECT_EQ(tint.nDuration, c.params[5] * 6);
            EXPECT_EQ(tint.bFlash, c.params[6]);
            EXPECT_EQ(tint.nRepeat, c.params[7]);
        }
    }

    // The music command: the loop flag kept for the stage music and the main window asked to
    // play the entry in the stage's slot (no entry: the music stops and 0 is kept).
    SaveData.bStageBgmLoop = 0;
    SaveData.nStageBgm = 5;
    cEdCommand music;
    // The second parameter, 1, becomes the loop flag. The first, 0, leaves the stored stage music
    // at 0 in place of the 5 set before.
    music.m_Param.assign({0, 1});
    EXPECT_EQ(BgmCommand(music), 0);
    EXPECT_EQ(SaveData.bStageBgmLoop, 1);
    EXPECT_EQ(SaveData.nStageBgm, 0);
}

}  // namespace

namespace {

TEST_F(ShellStageTest, TheEndOfAFreePlayReadsTheStageFileAgain)
{
    const std::string played = Stage.m_strPath;
    ASSERT_FALSE(played.empty());
    struct Case {
        const char* what;
        std::string path;
        int result;
    };
    const std::vector<Case> cases = {
        {"the file played", played, 1},
        {"a file gone meanwhile", "data\\stg4\\gone.stg4_000", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage.m_strPath = c.path;
        // Both fields are set to marker values so the checks below can see that the reload reset
        // the save data.
        SaveData.nStageNo = 7;
        SaveData.strStage = "before";
        EXPECT_EQ(SceneManager.ReloadFreeStage(), c.result);
        // A new free play starts from the file at stage 1 (the save data is reset either way).
        EXPECT_EQ(SaveData.nStageNo, c.result != 0 ? 1 : cSaveData().nStageNo);
        EXPECT_NE(SaveData.strStage, "before");
    }
    // Stage is global, so the played path is restored for the rest of the fixture.
    Stage.m_strPath = played;
}

}  // namespace

namespace {

TEST_F(ShellStageTest, LeavingAFreePlayClosesAsFailedOnlyWhenItsFileCannotBeReadAgain)
{
    const std::string played = Stage.m_strPath;
    struct Case {
        const char* what;
        std::string path;
        bool quit;  // the program is told to quit while the file is read again
        bool failed;
    };
    const std::vector<Case> cases = {
        {"the file played", played, false, false},
        {"the program quits meanwhile: an orderly close", played, true, false},
        {"a file gone meanwhile", "data\\stg4\\gone.stg4_000", false, true},
    };
    // LeaveForNextScene is routed through the real scene manager for this test. The harness's flow
    // is put back at the end.
    SetSceneFlow(&SceneManager);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage.m_strPath = c.path;
        SaveData.bWorldRun = 0;
        SceneManager.m_nNextScene = SCENE_TITLE;
        FailureClose.bRequested = false;
        if (c.quit) {
            // A WM_QUIT is posted before leaving, so the reload runs with a quit already pending
            // on this thread.
            PostQuitMessage(0);
        }
        harness->Scene().LeaveForNextScene();
        EXPECT_EQ(FailureClose.bRequested.load(), c.failed);
        MSG msg;
        bool bQuit = false;
        // The queue is drained after leaving. WM_QUIT turns up only in the case that posted it, so
        // the leaving path neither consumes a pending quit nor posts one of its own.
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            bQuit = bQuit || msg.message == WM_QUIT;
        }
        EXPECT_EQ(bQuit, c.quit) << "the quit is left for the thread's own loop";
    }
    FailureClose.bRequested = false;
    SetSceneFlow(&harness->Flow());
    Stage.m_strPath = played;
}

TEST_F(ShellStageTest, FileRequestsShowTheProgramsOwnChoosers)
{
    ScriptedFileChooserDriver chooser;
    SetFileChooserDriver(&chooser);
    // The ScopeExit removes the chooser driver even when an ASSERT ends the test early.
    const testsupport::ScopeExit uninstall([] { SetFileChooserDriver(nullptr); });
    struct Case {
        const char* what;
        UINT uMsg;
        std::vector<FileChooserInput> script;
        LRESULT result;
        const char* title;  // UTF-8
        bool bSave;
    };
    const std::vector<Case> cases = {
        {"a stage chosen and loaded for free play",
         WM_LOADSTAGEFILE,
         {FileChooserInput::Activate("test.stg4_000")},
         1,
         "ステージファイルの読み込み",
         false},
        {"the replay chooser cancelled",
         WM_LOADREPLAYFILE,
         {FileChooserInput::Cancel()},
         0,
         "リプレイファイルの読み込み",
         false},
        {"the replay save chooser cancelled",
         WM_SAVEREPLAYFILE,
         {FileChooserInput::Cancel()},
         0,
         "リプレイファイルの保存",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        chooser.AddScript(c.script);
        // The request flags are cleared so that the checks after the message show it set them.
        // Once MainWindowMessage returns, bRequestResult equals the returned value.
        bRequestDone = 0;
        SaveData.strStage = "before";
        EXPECT_EQ(MainWindowMessage(hWnd, c.uMsg, 0, 0), c.result);
        EXPECT_EQ(bRequestDone.load(), 1);
        EXPECT_EQ(bRequestResult.load(), c.result);
        ASSERT_FALSE(chooser.Requests().empty());
        // Titles are written in UTF-8 in the cases and converted with Sjis, so the comparison uses
        // the encoding the program itself uses.
        EXPECT_EQ(chooser.Requests().back().title, Sjis(c.title));
        EXPECT_EQ(chooser.Requests().back().bSave, c.bSave);
        if (c.result != 0) {
            // A stage loaded for free play replaces the marker with a name containing the chosen
            // file's stem.
            EXPECT_NE(SaveData.strStage.find("test"), std::string::npos) << SaveData.strStage;
        }
    }
}

// With the replay folder a link to another folder, both replay choosers open in the game folder:
// neither lists the names of the folder the link leads to.
TEST_F(ShellStageTest, TheReplayChoosersDoNotOpenInALinkedReplayFolder)
{
    ScriptedFileChooserDriver chooser;
    SetFileChooserDriver(&chooser);
    const testsupport::ScopeExit uninstall([] { SetFileChooserDriver(nullptr); });
    // A file is placed outside the game folder, and user_data/rpl4 is then made a directory link
    // to that folder.
    harness->Folder().Write("elsewhere\\secret.rpl4_720", "not ours");
    std::filesystem::create_directory_symlink(harness->Folder().Host("elsewhere"),
                                              harness->Folder().Host("user_data/rpl4"));
    // The user folders are made after the link exists, so the link is already present when they
    // are created.
    MakeUserFolders();
    for (const UINT uMsg : {WM_LOADREPLAYFILE, WM_SAVEREPLAYFILE}) {
        SCOPED_TRACE(uMsg == WM_LOADREPLAYFILE ? "load" : "save");
        chooser.AddScript({FileChooserInput::Cancel()});
        EXPECT_EQ(MainWindowMessage(hWnd, uMsg, 0, 0), 0);
        ASSERT_FALSE(chooser.Views().empty());
        // An empty initial folder, together with the listing checked below, shows that the chooser
        // was not pointed into the linked folder.
        EXPECT_EQ(chooser.Requests().back().initialFolder, "");
        for (const FindEntry& entry : chooser.Views().front().entries) {
            EXPECT_NE(entry.name, "secret.rpl4_720");
        }
    }
}

}  // namespace
