#include <cerrno>
#include <cstdio>
#include <string>

#include "app/EditorLink.h"
#include "app/InitGame.h"
#include "app/ShellDialogs.h"
#include "app/ShellRequests.h"
#include "app/ShellState.h"
#include "app/SystemIni.h"
#include "app/cMainWindow.h"
#include "app/cWindowData.h"
#include "core/AppGlobals.h"
#include "core/CheckedAccess.h"
#include "core/FailureClose.h"
#include "core/ReportLog.h"
#include "core/TextHelpers.h"
#include "definitions/LoadStage.h"
#include "definitions/cEdStage.h"
#include "graphics/BackEnd.h"
#include "graphics/Boxes.h"
#include "graphics/DeviceLoss.h"
#include "input/ReplayFileName.h"
#include "input/cReplay.h"
#include "platform/gdi/PngWriter.h"
#include "platform/hostapi/Host.h"
#include "platform/win/ErrorText.h"
#include "platform/win/Files.h"
#include "platform/win/Keyboard.h"
#include "platform/win/MessageBox.h"
#include "platform/win/OutputFile.h"
#include "platform/win/Threads.h"
#include "project/cDatabase.h"
#include "project/cSaveData.h"
#include "project/cSystemData.h"
#include "scenes/FreeStage.h"
#include "scenes/cSceneManager.h"
#include "sound/Bgm.h"
#include "sound/SoundEffects.h"
#include "stage/PlayStateFile.h"
#include "stage/StageShellFlags.h"
#include "stage/cSceneStage.h"

namespace {

constexpr const char* kWindowDataPath = "user_data\\Window.dat";
constexpr const char* kReplayFolder = "user_data\\rpl4";
// How long the close waits for a worker to leave by itself (ms) before its wrapper's own stop.
constexpr DWORD kWorkerStopMs = 10000;

// Main-thread work that a close must not interrupt, and a close that arrived during it.
int g_nBusy = 0;
bool g_bClosePending = false;

// Marks a request or a load running on the main thread; a close that arrived meanwhile is posted
// again once the last such section ends.
class BusySection {
public:
    explicit BusySection(HWND hWnd) : m_hWnd(hWnd) { ++g_nBusy; }
    ~BusySection()
    {
        if (--g_nBusy == 0 && g_bClosePending) {
            g_bClosePending = false;
            PostMessage(m_hWnd, WM_CLOSE, 0, 0);
        }
    }
    BusySection(const BusySection&) = delete;
    BusySection& operator=(const BusySection&) = delete;

private:
    HWND m_hWnd;
};

// Dialog-box mode around a dialog: the cursor shows and the screen is kept for the dialog.
class DialogMode {
public:
    DialogMode() { DDSetDialogMode(TRUE); }
    ~DialogMode() { DDSetDialogMode(FALSE); }
    DialogMode(const DialogMode&) = delete;
    DialogMode& operator=(const DialogMode&) = delete;
};

const char* Text(const char* szEnglish, const char* szJapanese)
{
    return SystemIni.English != 0 ? szEnglish : szJapanese;
}

// The file request's end: the flags for polling requesters, and the answer.
LRESULT FinishFileRequest(int nResult)
{
    bRequestResult = nResult;
    bRequestDone = 1;
    return nResult;
}

void SaveWindowPlacement(HWND hWnd)
{
    // Where the desktop does not tell the window's place, the stored one stays as it was: the
    // window's rectangle holds only the place it was asked to take.
    if (SystemIni.WindowMode == 0 || bGameStarted.load() == 0 || IsIconic(hWnd) || !GetHost().KnowsWindowPlace()) {
        return;
    }
    // A linked user folder is not used; the start has told the user so with its own box.
    if (!ClosedFolderHolding(kWindowDataPath).empty()) {
        ReportLog("%s", "Window.dat is not kept: the user folder is a symbolic link");
        return;
    }
    RECT rc{};
    GetWindowRect(hWnd, &rc);
    WindowData.x = rc.left;
    WindowData.y = rc.top;
    WindowData.nWidth = wndMain.ClientWidth();
    WindowData.nHeight = wndMain.ClientHeight();
    WindowData.bMaximized = IsZoomed(hWnd) ? 1 : 0;
    if (!WindowData.SaveFile(kWindowDataPath)) {
        ReportLog("%s", "Window.dat could not be written; the old placement stays");
        FileNotWrittenBox(kWindowDataPath);
    }
}

// A file a script asked for (QB_STATE, QB_SHOT) that was not written: the script is told on
// standard error why (szWhy, English), and the run ends as failed, since what it was to read is not
// there. szReason is the report log's line.
void ScriptFileNotWritten(const char* szVariable, const std::string& hostPath, const std::string& why,
                          const char* szReason)
{
    std::fprintf(stderr, "quillborn4-player: %s %s %s\n", szVariable, hostPath.c_str(), why.c_str());
    NoteFailure(szReason);
}

// Writes a file a script asked for (a host path, see HostOutputFile for what may stand there)
// through write, which puts the contents on the stream it is given and says whether it could.
// Whatever stops it is told as ScriptFileNotWritten does, with the host's reason.
template <typename Write>
void WriteScriptFile(const char* szVariable, const std::string& hostPath, Write write, const char* szReason)
{
    HostOutputFile file(hostPath);
    bool bWritten = false;
    if (file.Stream() != nullptr) {
        errno = 0;
        if (write(file.Stream())) {
            bWritten = file.Commit();
        } else {
            file.Abandon(errno);
        }
    }
    if (!bWritten) {
        ScriptFileNotWritten(szVariable, hostPath, "cannot be written: " + file.WhyNot(), szReason);
    } else if (file.FolderFlushError() != 0) {
        // The file stands under its name; only a power cut could still take the name back.
        ReportLog("%s %s is written, but its folder could not be flushed to the disk : %s", szVariable,
                  LogName(hostPath).c_str(), ErrorText(file.FolderFlushError()).c_str());
    }
}

// Whether a screen of the game has been made: none has during the start-up and until the game
// thread's first frame, when the scene manager's screen id names a screen that never showed.
bool AnyScreenMade()
{
    for (int id = 0; id < kSceneCount; ++id) {
        if (SceneManager.Scene(id) != nullptr) {
            return true;
        }
    }
    return false;
}

}  // namespace

void WritePlayStateFile()
{
    if (ShellRun.statePath.empty()) {
        return;
    }
    const std::string text =
        AnyScreenMade() ? PlayStateJson(SceneManager.m_nScene) : StartingStateJson(StageFileBeingRead());
    WriteScriptFile(
        "QB_STATE", ShellRun.statePath,
        [&text](FILE* fp) { return std::fwrite(text.data(), 1, text.size(), fp) == text.size(); },
        "The play state could not be written");
}

// Taken once, at the first close request: a close that ends a stage's wait (a message waiting
// for its key) lets the interrupted play frame run on and present a picture without the message,
// which the user never saw.
void WriteShotFile()
{
    std::string path;
    path.swap(ShellRun.shotPath);
    if (path.empty()) {
        return;
    }
    const HostFrame frame = GetHost().LastFrame();
    if (frame.pixels.empty()) {
        ScriptFileNotWritten("QB_SHOT", path, "is not written: no frame was drawn before the close",
                             "No frame was drawn: the picture of the last frame is not written");
        return;
    }
    WriteScriptFile(
        "QB_SHOT", path,
        [&frame](FILE* fp) { return WritePng(fp, frame.pixels.data(), frame.width, frame.height, frame.width); },
        "The picture of the last frame could not be written");
}

namespace {

// Asks a worker to leave through its queue and waits for it while this thread keeps serving the
// messages sent to it, so that a worker busy in a load or a request finishes that step and leaves
// at its own WM_QUIT check; only a worker that does not leave within the bound is left to its
// wrapper's Exit.
void StopWorker(cThread& worker)
{
    for (DWORD waited = 0; waited < kWorkerStopMs; ++waited) {
        const HANDLE h = worker.m_hThread.load();
        if (h == nullptr || WaitForSingleObject(h, 0) != WAIT_TIMEOUT) {
            break;
        }
        PostThreadMessage(worker.m_dwThreadID.load(), WM_QUIT, 0, 0);
        WaitForSingleObject(h, 1);
    }
    worker.Exit();
}

// The workers that the game thread starts and waits for (and that the main thread's loads start).
void StopStageWorkers()
{
    StopWorker(StageLoaderThread);
    StopWorker(thPause);
    StopWorker(RankingThread);
}

void CloseSequence(HWND hWnd)
{
    WriteShotFile();
    if (thPause.m_hThread.load() != nullptr) {
        // The first close of two: the game thread, back from the wait, asks again, and that close
        // keeps the window's place.
        ECLog("WM_CLOSE thPause.m_hThread");
        if (lpSceneStage != nullptr) {
            lpSceneStage->m_bQuit = 1;
        }
        PostThreadMessage(thPause.m_dwThreadID.load(), WM_QUIT, 0, 0);
        return;
    }
    SaveWindowPlacement(hWnd);
    static const std::string kClosing = Sjis("WM_CLOSE 成功！");
    ECLog(kClosing.c_str());
    // From here a worker waiting for the main thread is answered at once instead of waiting, and
    // the stage's nested loops end as soon as they look.
    BeginCloseSequence();
    BgmPlayer.Stop();
    StopStageWorkers();
    ECLog("thPause.Exit()");
    StopWorker(thGame);
    ECLog("thGame.Exit()");
    // The game thread runs on until it reads its WM_QUIT: the frame it was in may have started a
    // nested wait or the ranking display after the workers were stopped. Now that it has ended
    // nothing starts them any more, and none may outlive the screens that UnInitGame frees.
    StopStageWorkers();
    // The sounds the game thread asked for before it ended still start, in their order.
    PlayQueuedSE();
    // The game thread has ended: the play state is read while nothing changes it.
    WritePlayStateFile();
    DestroyWindow(hWnd);
}

LRESULT NameDialogRequest()
{
    // The workers stay suspended until the dialog-box mode has ended.
    {
        DialogMode mode;
        SuspendThreads();
        ShellDialogs().NameDialog();
    }
    ResumeThreads();
    bNameDialogDone = 1;
    return 1;
}

// Shows the chooser the request asks for (the save chooser for a replay save) in dialog mode.
// False when it was cancelled.
bool ChooseFile(const FILEDIALOGREQUEST& request, std::string& path)
{
    DialogMode mode;
    return request.kind == FileRequestKind::SaveReplay ? ShellDialogs().SaveFile(request, path)
                                                       : ShellDialogs().OpenFile(request, path);
}

// The user folder found linked (at start or since) that holds the replay folder ("user_data" or the replay
// folder itself), or "" when the replay folder is the user's own.
std::string LinkedReplayFolder()
{
    return ClosedFolderHolding(kReplayFolder);
}

// Shows the chooser of the request; false when it was cancelled or the file refused. A linked
// user folder may lead to another program's or another user's files: a file chosen in it is
// neither read nor written as the user's, and the linked folder's box says so. That holds by
// whatever path the file was chosen: as written (relative, absolute, with ".."), through a second
// link to the folder, where the folder's link leads, or as a file that is itself a link into it;
// and for a user folder replaced by a link while the chooser was open. A file elsewhere is taken
// wherever it lies.
bool ChooseFileOutsideLinkedUserFolders(const FILEDIALOGREQUEST& request, std::string& path)
{
    if (!ChooseFile(request, path)) {
        return false;
    }
    const std::string linked = ClosedFolderHolding(path.c_str());
    if (!linked.empty()) {
        TellLinkedUserFolder(linked.c_str());
        return false;
    }
    return true;
}

// Asks the user for a replay file of request's kind and title, as above; the chooser opens in the
// replay folder, or in the game folder when the replay folder is linked.
bool ChooseReplayFile(FILEDIALOGREQUEST& request, std::string& path)
{
    request.folder = LinkedReplayFolder().empty() ? kReplayFolder : "";
    request.pattern = "*.rpl4_*";
    return ChooseFileOutsideLinkedUserFolders(request, path);
}

LRESULT LoadStageRequest(HWND hWnd)
{
    BusySection busy(hWnd);
    FILEDIALOGREQUEST request;
    request.kind = FileRequestKind::LoadStage;
    request.title = Text("Load stage file", Sjis("ステージファイルの読み込み").c_str());
    request.folder = "data\\stg4\\";
    request.pattern = "*.stg4_*;*.rpl4_*";
    std::string path;
    if (!ChooseFileOutsideLinkedUserFolders(request, path)) {
        return FinishFileRequest(0);
    }
    if (LoadFreeStage(path.c_str(), 0)) {
        return FinishFileRequest(1);
    }
    // The loader has shown and logged why (and closed already for some reasons: one more close is
    // the same close). A load stopped because the program is closing is no failure. The answer
    // is 0 so that the title waits for the close rather than starting a stage that was not read.
    if (!StageLoadStoppedByQuit()) {
        CloseForFailure();
    }
    return FinishFileRequest(0);
}

LRESULT LoadReplayRequest(HWND hWnd)
{
    BusySection busy(hWnd);
    FILEDIALOGREQUEST request;
    request.kind = FileRequestKind::LoadReplay;
    request.title = Text("Load replay file", Sjis("リプレイファイルの読み込み").c_str());
    std::string path;
    if (!ChooseReplayFile(request, path)) {
        return FinishFileRequest(0);
    }
    // The replay plays with the save data it was recorded with: it becomes SaveData (a file
    // without save data plays with SaveData as it is). Every way into a story, a challenge or a
    // free play prepares SaveData afresh, so none of it reaches the player's files.
    if (!Replay.LoadFile(path.c_str(), &StageBackup, SaveData)) {
        CloseForUnreadableReplay(path);
        return FinishFileRequest(0);
    }
    return FinishFileRequest(1);
}

LRESULT SaveReplayRequest(HWND hWnd, WPARAM wParam)
{
    BusySection busy(hWnd);
    FILEDIALOGREQUEST request;
    request.kind = FileRequestKind::SaveReplay;
    request.title = Text("Save replay file", Sjis("リプレイファイルの保存").c_str());
    request.proposed = ProposeReplayFileName(SaveData.strStage);
    std::string path;
    if (!ChooseReplayFile(request, path)) {
        return FinishFileRequest(0);
    }
    const bool bPrevious = wParam == 1;
    cReplay& replay = bPrevious ? ReplayPrev : Replay;
    cSaveData& snapshot = bPrevious ? SaveDataAtStartPrev : SaveDataAtStart;
    // A replay that cannot be written is reported and the play goes on: closing here would throw
    // away the play in progress.
    if (!replay.SaveFile(path.c_str(), Stage, StageBackup, snapshot)) {
        FileNotWrittenBox(path.c_str());
        return FinishFileRequest(0);
    }
    return FinishFileRequest(1);
}

// A sound number outside the table is a bad index of it: reported with the size a slot's line has
// always given, the program asked to close, and slot 0 played in its place.
LRESULT PlaySoundRequest(WPARAM wParam)
{
    constexpr std::size_t kReportedSlotSize = 284;
    const int nSound = static_cast<int>(wParam);
    if (nSound < 0 || static_cast<std::size_t>(nSound) >= SoundTable.size()) {
        ReportBadIndex('V', nSound, SoundTable.size(), kReportedSlotSize);
        if (SoundTable.empty()) {
            return 0;
        }
        DS_Play(&SoundTable[0], 0);
        return 0;
    }
    DS_Play(&SoundTable[nSound], 0);
    return 0;
}

LRESULT MusicRequest(WPARAM wParam, LPARAM lParam)
{
    if (wParam < static_cast<WPARAM>(kScreenMusicSlots)) {
        const int nScreen = static_cast<int>(wParam);
        const int nBgm = SystemData.MusicTable[nScreen];
        if (nBgm == 0) {
            BgmPlayer.Stop();
            return 0;
        }
        BgmPlayer.SetFile(nScreen, Database.Bgm[nBgm].strFileName.c_str());
        BgmPlayer.Play(0, nScreen, SystemData.MusicLoopFlags[nScreen], 0, 1);
        return 0;
    }
    if (wParam == static_cast<WPARAM>(BGM_SLOT_STAGE)) {
        const int nBgm = static_cast<int>(lParam);
        SaveData.nStageBgm = nBgm;
        BgmPlayer.SetFile(BGM_SLOT_STAGE, Database.Bgm[nBgm].strFileName.c_str());
        if (nBgm == 0) {
            BgmPlayer.Stop();
        } else {
            BgmPlayer.Play(0, BGM_SLOT_STAGE, SaveData.bStageBgmLoop, 0, 1);
        }
    }
    return 0;
}

LRESULT OnDestroy(HWND hWnd)
{
    ECLog("WM_DESTROY");
    wndMain.SetHandle(nullptr);
    hWndMain = nullptr;
    if (TestPlayMode) {
        SendEditorEnd(hWnd, 1);
    }
    PostQuitMessage(0);
    return 0;
}

// The client area in screen coordinates: the target of the windowed DirectDraw present.
LRESULT OnMove(HWND hWnd)
{
    RECT client{};
    GetClientRect(hWnd, &client);
    POINT topLeft{client.left, client.top};
    POINT bottomRight{client.right, client.bottom};
    ClientToScreen(hWnd, &topLeft);
    ClientToScreen(hWnd, &bottomRight);
    rcClient = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    return 0;
}

LRESULT OnClose(HWND hWnd)
{
    if (g_nBusy > 0) {
        g_bClosePending = true;
        return 0;
    }
    CloseSequence(hWnd);
    return 0;
}

}  // namespace

LRESULT MainWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_DESTROY: return OnDestroy(hWnd);
    case WM_CLOSE: return OnClose(hWnd);
    case WM_MOVE: return OnMove(hWnd);
    case WM_ACTIVATEAPP: StageShell.bAppActive = wParam != 0 ? 1 : 0; return 0;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) {
            PostMessage(hWnd, WM_CLOSE, 0, 0);
        }
        return 0;
    case WM_COMMAND:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_PAINT:
    case WM_PALETTECHANGED:
    case WM_QUERYNEWPALETTE: return 0;
    case WM_NAMEDIALOG: return NameDialogRequest();
    case WM_LOADSTAGEFILE: return LoadStageRequest(hWnd);
    case WM_LOADREPLAYFILE: return LoadReplayRequest(hWnd);
    case WM_SAVEREPLAYFILE: return SaveReplayRequest(hWnd, wParam);
    case WM_PLAYSE: return PlaySoundRequest(wParam);
    case WM_PLAYQUEUEDSE: PlayQueuedSE(); return 0;
    case WM_PLAYBGM: return MusicRequest(wParam, lParam);
    case WM_RESTOREDEVICE: DDRestoreSurface(); return 0;
    default: return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    }
}

void SuspendThreads()
{
    thGame.Suspend();
    thPause.Suspend();
    RankingThread.Suspend();
    StageLoaderThread.Suspend();
}

void ResumeThreads()
{
    thGame.Resume();
    thPause.Resume();
    RankingThread.Resume();
    StageLoaderThread.Resume();
}

bool MainThreadBusy()
{
    return g_nBusy > 0;
}

void ResetMainWindowProcForTest()
{
    g_nBusy = 0;
    g_bClosePending = false;
}
