// The nested frame loops of the stage-play screen: WaitLoop on thPause (blocking commands and the
// extra-life popup; a timed wait of one frame takes it on the game thread) and RankingLoop on
// RankingThread. The game thread starts the worker and waits
// for it; a close ends either loop through WM_QUIT in its queue, or once the close has begun.
#include "core/AppGlobals.h"
#include "core/FailureClose.h"
#include "core/ReportLog.h"
#include "input/cInput.h"
#include "platform/win/Messages.h"
#include "platform/win/Time.h"
#include "project/cSaveData.h"
#include "project/cSystemData.h"
#include "sound/SoundEffects.h"
#include "stage/StageShellFlags.h"
#include "stage/cSceneStage.h"

namespace {

// The start message of a worker's queue.
constexpr UINT WM_THREAD_START = 0x8000;
// After a close request without a WM_QUIT, the wait loop ends itself this much later.
constexpr DWORD kQuitFallbackMs = 2000;

// True while the thread of worker still runs.
bool IsRunning(const cThread& worker)
{
    const HANDLE h = worker.m_hThread.load();
    return h != nullptr && WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
}

// One frame's services before the loop's own step: pacing, lost surfaces, the poll of input.
// False (after a millisecond's idle, nothing done) when a scripted run has no frame left.
bool PollFrame(cVector<cInput>& input)
{
    if (!SceneFlow().TakeFrame()) {
        Sleep(1);
        return false;
    }
    WaitFrame();
    if (!SceneFlow().RestoreAllSurfaces()) {
        CloseForFailure();  // the restore has written why
    }
    SceneFlow().UpdateInput(input);
    return true;
}

// The copy of the controllers that a wait polls, so that the play's controllers (and the replay
// taken from them) do not see the wait.
cVector<cInput> WaitInput()
{
    cVector<cInput> input = Input;
    cInput& pad = input[0];
    pad.ClearHistory();
    pad.ResetKeyLog();
    pad.Clear();
    pad.ClearButton();
    return input;
}

}  // namespace

void cSceneStage::SetWaitMode(int mode, int waitKey, int count, int noDelay)
{
    m_Wait.Set(mode, waitKey, count, noDelay);
}

void cSceneStage::RunWait(bool bHandshake)
{
    if (m_Wait.EndsAtFirstStep()) {
        // No thread for one frame (a character that waits 0 frames in every step would start
        // one each time).
        RunFirstFrameWait();
        AfterWait(bHandshake);
        return;
    }
    if (!thPause.Start(&cSceneStage::WaitLoop, this)) {
        ECLog("RunWait: thPause could not be started");
        return;
    }
    if (bHandshake) {
        // The queue is there once the post succeeds; a thread that already ended needs none.
        while (!PostThreadMessage(thPause.m_dwThreadID.load(), WM_THREAD_START, 0, 0) && IsRunning(thPause)) {
            Sleep(0);
        }
    }
    thPause.Wait();
    AfterWait(bHandshake);
}

void cSceneStage::AfterWait(bool bHandshake)
{
    if (!bHandshake) {
        return;
    }
    if (m_bQuit) {
        // The first close ended the wait; this one closes the program.
        PostMessage(hWndMain.load(), WM_CLOSE, 0, 0);
        return;
    }
    while (!StageShell.bAppActive && !m_bQuit && !IsCloseSequenceBegun()) {
        Sleep(1);
    }
}

// Once the program's close has begun, both loops end by themselves: one that the rest of a frame
// started after the close had stopped the workers gets no WM_QUIT until the game thread has
// ended, and the game thread waits for it.
unsigned cSceneStage::WaitLoop(void* lpParam)
{
    cSceneStage& stage = *static_cast<cSceneStage*>(lpParam);
    if (stage.m_bQuit || IsCloseSequenceBegun()) {
        return 0;
    }
    cVector<cInput> input = WaitInput();
    bool bPressedBefore = false;  // the copy starts with its buttons cleared
    bool bQuitSeen = false;
    bool bQuitPosted = false;
    DWORD quitSeenAt = 0;
    MSG msg;
    for (;;) {
        if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                break;
            }
            continue;
        }
        if (IsCloseSequenceBegun()) {
            break;
        }
        if (!StageShell.bAppActive) {
            Sleep(1);
            continue;
        }
        if (stage.m_bQuit) {
            // Normally the close posts WM_QUIT here; should it not come, the loop ends itself.
            if (!bQuitSeen) {
                bQuitSeen = true;
                quitSeenAt = timeGetTime();
            } else if (!bQuitPosted && timeGetTime() - quitSeenAt >= kQuitFallbackMs) {
                PostThreadMessage(GetCurrentThreadId(), WM_QUIT, 0, 0);
                bQuitPosted = true;
            }
            Sleep(1);
            continue;
        }
        if (stage.StepWaitFrame(input, bPressedBefore)) {
            break;
        }
    }
    return 1;
}

bool cSceneStage::StepWaitFrame(cVector<cInput>& input, bool& bPressedBefore)
{
    if (!PollFrame(input)) {
        return false;
    }
    cInput& pad = input[0];
    pad.PushHistory();
    const bool bDown = (pad.wButton & BUTTON_DECIDE) != 0;
    pad.TriggerButton(0);
    if (CheckReplayKey()) {
        return false;
    }
    const bool bPressed = (pad.wButton & BUTTON_DECIDE) != 0;
    const bool bEnds = m_Wait.Step(bPressed, bPressedBefore);
    bPressedBefore = bDown;
    if (bEnds) {
        if (m_Wait.bWaitKey) {
            PlaySE(m_Wait.nMode == WAITMODE_MESSAGE ? SE_MESSAGE_DECIDE : SE_DECIDE);
            m_bButtonLatch = 1;
        }
        return true;
    }
    m_bDrawInWait = 1;
    Draw(kDrawFrozen);
    m_bDrawInWait = 0;
    SceneFlow().Flip();
    return false;
}

void cSceneStage::RunFirstFrameWait()
{
    cVector<cInput> input = WaitInput();
    bool bPressedBefore = false;
    // A close ends the wait as its WM_QUIT ends the loop (the calling thread's own queue is left
    // to its own loop).
    while (!m_bQuit && !IsCloseSequenceBegun()) {
        if (!StageShell.bAppActive) {
            Sleep(1);
            continue;
        }
        if (StepWaitFrame(input, bPressedBefore)) {
            return;
        }
    }
}

void cSceneStage::RunRanking()
{
    if (!RankingThread.Start(&cSceneStage::RankingLoop, this)) {
        ECLog("RunRanking: RankingThread could not be started");
        return;
    }
    while (!PostThreadMessage(RankingThread.m_dwThreadID.load(), WM_THREAD_START, 0, 0) && IsRunning(RankingThread)) {
        Sleep(0);
    }
    RankingThread.Wait();
}

unsigned cSceneStage::RankingLoop(void* lpParam)
{
    const int nKind = SceneFlow().m_nPlayKind;
    SaveData.StepSelection(nKind, 0);
    MSG msg;
    for (;;) {
        if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                return 1;
            }
            continue;
        }
        if (IsCloseSequenceBegun()) {
            return 1;
        }
        if (!StageShell.bAppActive) {
            Sleep(1);
            continue;
        }
        if (!PollFrame(Input)) {
            continue;
        }
        cInput& pad = Input[0];
        pad.KeyRepeat();
        pad.TriggerButton(0);
        if (pad.wButton & BUTTON_DECIDE) {
            PlaySE(SE_DECIDE);
            return 1;
        }
        if ((pad.wButton & BUTTON_4) && SystemData.CountMenuItem(nKind) > 1) {
            PlaySE(SE_GENRE);
            SaveData.StepSelection(nKind, 1);
        }
        static_cast<cSceneStage*>(lpParam)->DrawRankingDisplay();
        SceneFlow().Flip();
    }
}
