#include "app/WinMain.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/EditorLink.h"
#include "app/GameLoop.h"
#include "app/InitGame.h"
#include "app/ShellDialogs.h"
#include "app/ShellRequests.h"
#include "app/ShellState.h"
#include "app/SingleInstance.h"
#include "app/cMainWindow.h"
#include "app/cProgramDialogs.h"
#include "core/AppGlobals.h"
#include "core/FailureClose.h"
#include "core/MachineReport.h"
#include "core/Paths.h"
#include "core/ReportLog.h"
#include "core/TextHelpers.h"
#include "input/cPadScript.h"
#include "platform/host/SdlDialogDrivers.h"
#include "platform/hostapi/Host.h"
#include "platform/win/CodePage.h"
#include "platform/win/Environment.h"
#include "platform/win/ErrorText.h"
#include "platform/win/Files.h"
#include "platform/win/Joystick.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/ProcessSetup.h"
#include "platform/win/ReadFailure.h"
#include "platform/win/Threads.h"
#include "platform/win/Time.h"
#include "scenes/cSceneManager.h"
#include "stage/StageShellFlags.h"

namespace {

constexpr const char* kUsage = "usage: quillborn4-player [--test-play] [--] [STAGE_FILE]";
constexpr UINT kStartMessage = 0x8000;
// Longest QB_FRAMES value taken (about nine days at 60 frames a second).
constexpr long kMaxFrames = 50000000;

// A close asked for by a later copy before the main window exists.
std::atomic<bool> g_bCloseRequested{false};

struct COMMANDLINE {
    bool bHelp = false;
    bool bTestPlay = false;
    std::string stage;  // Shift-JIS game path
    std::string error;
};

// A relative path taken from the current folder (the game folder): a path from the game folder
// when it lies inside it, else the absolute path, so that a file outside is named by its host path
// however the program was started. A path too long to be made absolute stays as given.
std::string FromGameFolder(const std::string& path)
{
    char szFull[MAX_PATH] = {};
    char szFolder[MAX_PATH] = {};
    const DWORD nFolder = GetCurrentDirectoryA(MAX_PATH, szFolder);
    if (path.size() >= MAX_PATH || nFolder == 0 || nFolder >= MAX_PATH) {
        return path;
    }
    std::memcpy(szFull, path.c_str(), path.size() + 1);
    if (!MakeFullPath(szFull)) {
        return path;
    }
    const std::string full = szFull;
    const std::string inside = std::string(szFolder) + (szFolder[nFolder - 1] == '\\' ? "" : "\\");
    return full.compare(0, inside.size(), inside) == 0 ? full.substr(inside.size()) : full;
}

// The stage file argument in the program's form: a host path from "/" becomes its game path; any
// other text is taken as a game path, from the game folder. Text that is not valid UTF-8 cannot
// name a file.
std::string StageArgument(const char* szArg)
{
    if (szArg[0] == '/') {
        return GamePath(szArg);
    }
    std::string sjis;
    if (!Utf8ToCp932(szArg, sjis)) {
        return std::string(szArg);
    }
    ToGameSeparators(sjis);
    return FromGameFolder(sjis);
}

COMMANDLINE ParseCommandLine(int argc, const char* const* argv)
{
    COMMANDLINE line;
    bool bStage = false;
    bool bOptions = true;  // until "--", which ends them: a stage file's name may start with '-'
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (bOptions && std::strcmp(arg, "--") == 0) {
            bOptions = false;
        } else if (bOptions && (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0)) {
            line.bHelp = true;
        } else if (bOptions && std::strcmp(arg, "--test-play") == 0) {
            line.bTestPlay = true;
        } else if (bOptions && arg[0] == '-' && arg[1] != '\0') {
            line.error = std::string("unknown option: ") + arg;
        } else if (bStage) {
            line.error = "more than one stage file";
        } else {
            line.stage = StageArgument(arg);
            bStage = true;
        }
    }
    return line;
}

// The environment of a scripted run; "" when it can be used, else why not.
std::string ReadRunOptions()
{
    ShellRun = SHELLRUNOPTIONS{};
    ShellRun.bHeadless = HeadlessRequested();
    const std::string frames = EnvironmentText("QB_FRAMES");
    if (!frames.empty()) {
        char* end = nullptr;
        const long n = std::strtol(frames.c_str(), &end, 10);
        if (*end != '\0' || n < 0 || n > kMaxFrames) {
            return "QB_FRAMES is not a frame count, a whole number from 0 to " + std::to_string(kMaxFrames) + ": " +
                   frames;
        }
        ShellRun.nFrames = static_cast<int>(n);
    }
    ShellRun.inputPath = EnvironmentText("QB_INPUT");
    ShellRun.statePath = EnvironmentText("QB_STATE");
    ShellRun.shotPath = EnvironmentText("QB_SHOT");
    return "";
}

void RequestClose()
{
    g_bCloseRequested = true;
    const HWND hWnd = hWndMain.load();
    if (hWnd != nullptr) {
        PostMessage(hWnd, WM_CLOSE, 0, 0);
    }
}

// A later copy's box has closed: the keyboard is this copy's again, as after a dialog of its own.
void TakeKeyboardBack()
{
    const HWND hWnd = hWndMain.load();
    if (hWnd != nullptr) {
        SetForegroundWindow(hWnd);
    }
}

// The pad script in use for the scene manager while it lives.
class PadScriptInUse {
public:
    explicit PadScriptInUse(cPadScript* lpScript) { SceneManager.SetPadScript(lpScript); }
    ~PadScriptInUse() { SceneManager.SetPadScript(nullptr); }
    PadScriptInUse(const PadScriptInUse&) = delete;
    PadScriptInUse& operator=(const PadScriptInUse&) = delete;
};

// Starts the game thread and hands it its start message once its queue exists.
void StartGameThread()
{
    if (!thGame.Start(GameLoop, nullptr)) {
        CloseForFailure("The game thread could not be started");
        return;
    }
    while (!PostThreadMessage(thGame.m_dwThreadID.load(), kStartMessage, 0, 0)) {
        if (WaitForSingleObject(thGame.m_hThread.load(), 0) == WAIT_OBJECT_0) {
            break;
        }
        Sleep(0);
    }
}

// Why the game folder cannot be written, in the box's words: a read-only file system and a full
// disk (or quota) as the box has always said, any other reason (a folder the user may not write
// in, say) as the host gives it.
std::string WhyFolderCannotBeWritten(int error)
{
    if (error == 0 || error == EROFS || error == ENOSPC || error == EDQUOT) {
        return "read-only, or the disk is full";
    }
    return ErrorText(error);
}

// Without a report log the start ends: standard error and the box say why, where the user looks.
// error: the host's reason (0 when it gave none).
void ShowReportLogFailure(int error)
{
    char szReport[MAX_PATH] = "Report_Game.txt";
    MakeFullPath(szReport);
    const DWORD attributes = GetFileAttributesA(szReport);
    const bool bFolder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const std::string why = bFolder ? "a folder of that name is in the way" : WhyFolderCannotBeWritten(error);
    std::fprintf(stderr, "quillborn4-player: the report log Report_Game.txt cannot be written here: %s\n", why.c_str());
    static const std::string kCannot = Sjis("レポートファイルを作成できません。\n");
    static const std::string kFolder = Sjis("\n同じ名前のフォルダがあります。\nA folder of that name is in the way.");
    static const std::string kOther = Sjis("\nゲームフォルダに書き込めません。\nThe game folder cannot be written (");
    const std::string text = kCannot + szReport + (bFolder ? kFolder : kOther + why + ").");
    ShowErrorBox(text.c_str());
}

int MessageLoop()
{
    MSG msg;
    for (;;) {
        if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                return static_cast<int>(msg.wParam);
            }
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        } else if (StageShell.bAppActive.load() == 0) {
            WaitMessage();
        }
        Sleep(1);
    }
}

// How the display went away under the program ("" while it is there); the report log keeps it. A
// display that went away closes the program as a close box would, but the user did not ask for it:
// the run fails.
std::string NoteDisplayLoss()
{
    const std::string loss = GetHost().DisplayLoss();
    if (!loss.empty()) {
        NoteFailure(("The display went away: " + loss).c_str());
    }
    return loss;
}

// Standard error's line for a display that went away (loss as NoteDisplayLoss gave it), once the
// program has closed.
void SayDisplayLoss(const std::string& loss)
{
    if (!loss.empty()) {
        std::fprintf(stderr,
                     "quillborn4-player: the display went away (%s); the player closed without keeping the "
                     "window's place\n",
                     loss.c_str());
    }
}

// After a start-up that failed or that the user stopped: everything built is released and the
// editor told. A stop is an orderly close: the play state says where the start-up was, written
// here unless the close sequence that stopped it wrote it already. A display that went away during
// the start-up (its dialogs closed as by their close boxes) stops it as such a close, as failed.
int EndFailedStart(HWND hWnd)
{
    const bool bLost = !GetHost().DisplayLoss().empty();
    const bool bStopped = (StartStoppedByUser() || bLost) && !FailureClose.bRequested.load();
    if (bStopped && !IsCloseSequenceBegun()) {
        WritePlayStateFile();
    }
    const std::string loss = NoteDisplayLoss();
    UnInitGame();
    if (TestPlayMode) {
        SendEditorEnd(hWnd, 0);
    }
    SayDisplayLoss(loss);
    // A state file that could not be written fails the run, as at any close.
    return bStopped && !FailureClose.bRequested.load() ? kExitOk : kExitFailed;
}

// A close signal that came while the display was being opened: the user stopped the start
// before there was a window, an orderly close that writes what a close writes (the play state
// says that the player was starting, and a picture asked for fails: no frame was drawn).
int EndStartBeforeDisplay()
{
    WriteShotFile();
    WritePlayStateFile();
    return FailureClose.bRequested.load() ? kExitFailed : kExitOk;
}

int Run(const COMMANDLINE& line)
{
    TestPlayMode = line.bTestPlay ? 1 : 0;
    if (!ShellRun.bHeadless && GetHost().IsHeadless()) {
        if (TakeCloseSignal()) {
            return EndStartBeforeDisplay();
        }
        std::fprintf(stderr,
                     "quillborn4-player: cannot open a display (%s); name a running display in DISPLAY or "
                     "WAYLAND_DISPLAY, or set QB_HEADLESS=1 to run without one\n",
                     HostDisplayError().c_str());
        return kExitUsage;
    }
    cPadScript padScript;
    const bool bScripted = !ShellRun.inputPath.empty();
    if (bScripted) {
        int nBadLine = 0;
        const std::string inputPath = GamePath(ShellRun.inputPath);
        if (!padScript.Load(inputPath.c_str(), &nBadLine)) {
            if (nBadLine == 0) {
                std::fprintf(stderr, "quillborn4-player: QB_INPUT %s cannot be read: %s\n", ShellRun.inputPath.c_str(),
                             WhyFileCannotBeRead(inputPath.c_str()).c_str());
            } else {
                std::fprintf(stderr, "quillborn4-player: QB_INPUT %s: no bit mask on line %d\n",
                             ShellRun.inputPath.c_str(), nBadLine);
            }
            return kExitUsage;
        }
    }
    const PadScriptInUse scriptInUse(bScripted ? &padScript : nullptr);
    // Boxes are drawn by the program itself from the first one on (the second copy's question).
    InstallScreenDialogDrivers();
    // A copy that is not going to run leaves the running copy's report log as it is: the log is
    // created only once this copy is the one that runs.
    InstanceLock lock;
    switch (TakeSingleInstance(lock, InstanceLockPath(), RequestClose, kInstanceWaitMs, TakeKeyboardBack)) {
    case InstanceOutcome::Run: break;
    case InstanceOutcome::Declined: {
        // The display went away while the question was open: it closed as by its close box (the
        // running copy stays), and this copy ends as failed, saying why. It has no report log.
        const std::string loss = GetHost().DisplayLoss();
        SayDisplayLoss(loss);
        return loss.empty() ? kExitOk : kExitFailed;
    }
    case InstanceOutcome::Failed: return kExitFailed;
    }
    if (!OpenLogs()) {
        ShowReportLogFailure(errno);
        return kExitFailed;
    }
    if (!lock.Held()) {
        ReportLog("%s", "Single instance: the lock file in the user's runtime folder cannot be made; starting "
                        "without it");
    }
    if (!cMainWindow::RegisterWindowClass()) {
        NoteFailure("The main window class could not be registered");
        return kExitFailed;
    }
    const HWND hWnd = wndMain.Create(100, 100);
    if (hWnd == nullptr) {
        static const std::string kText = Sjis("ウインドウが生成出来ません！");
        static const std::string kCaption = Sjis("エラー");
        NoteFailure(kText.c_str());
        MessageBoxA(nullptr, kText.c_str(), kCaption.c_str(), MB_OK);
        return kExitFailed;
    }
    wndMain.CentreOnDesktop();
    SetShellDialogs(std::make_unique<cProgramDialogs>());
    ECLog("G");
    if (TestPlayMode) {
        SendEditorStart(hWnd);
    }
    ECLog("H");
    if (!InitGame(line.stage, TestPlayMode ? SW_SHOW : SW_SHOWNORMAL)) {
        return EndFailedStart(hWnd);
    }
    bGameStarted = 1;
    ECLog("I");
    OpenJoysticks();
    StartGameThread();
    ECLog("J");
    if (g_bCloseRequested.load()) {
        PostMessage(hWnd, WM_CLOSE, 0, 0);
    }
    const int nExit = MessageLoop();
    const std::string loss = NoteDisplayLoss();
    UnInitGame();
    static const std::string kAfterUnInit = Sjis("UnInitGame後");
    ECLog(kAfterUnInit.c_str());
    lock.Release();
    static const std::string kAfterRelease = Sjis("ReleaseMutex後");
    ECLog(kAfterRelease.c_str());
    SayDisplayLoss(loss);
    // A close for a failure (its reason is in the report log) ends as a failed run.
    return FailureClose.bRequested.load() ? kExitFailed : nExit;
}

}  // namespace

int WinMain(int argc, const char* const* argv)
{
    const COMMANDLINE line = ParseCommandLine(argc, argv);
    if (line.bHelp) {
        std::printf("%s\n", kUsage);
        return kExitOk;
    }
    if (!line.error.empty()) {
        std::fprintf(stderr, "quillborn4-player: %s\n%s\n", line.error.c_str(), kUsage);
        return kExitUsage;
    }
    const std::string optionError = ReadRunOptions();
    if (!optionError.empty()) {
        std::fprintf(stderr, "quillborn4-player: %s\n", optionError.c_str());
        return kExitUsage;
    }
    const int nExit = Run(line);
    // Every device the run opened is shut here, on the main thread and in order: the joysticks
    // (SDL's joystick subsystem), then the host, whose SDL ends with its last subsystem. Left to
    // the destruction of statics, which keeps no order between them, SDL would never end. A
    // headless host answers whatever still asks during the exit.
    SetJoystickSource(nullptr);
    SetHost(CreateHeadlessHost());
    return nExit;
}
