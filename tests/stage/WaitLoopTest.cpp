// The nested wait on thPause: a timed wait runs its frames, a key wait ends on a fresh press of
// the decide button (a message only after 10 frames), the play's controller is left alone, and a
// close ends the wait in order (WM_QUIT to the worker, then the game thread closes the program).
#include "StageFixture.h"

#include <algorithm>
#include <atomic>

#include "core/AppGlobals.h"
#include "input/cInput.h"
#include "platform/win/Threads.h"
#include "platform/win/Time.h"

namespace stagetest {
namespace {

// A flow whose input can close the window while the wait runs: on the poll numbered closeAt it
// does what the window procedure does on WM_CLOSE during a wait (m_bQuit, and WM_QUIT to thPause
// unless postQuit is false).
class ClosingFlow : public testsupport::ScriptedFlow {
public:
    void UpdateInput(cVector<cInput>& input) override
    {
        ScriptedFlow::UpdateInput(input);
        pollThreads.push_back(GetCurrentThreadId());
        if (Polls() == closeAt && lpSceneStage != nullptr) {
            lpSceneStage->m_bQuit = 1;
            if (postQuit) {
                PostThreadMessage(thPause.m_dwThreadID.load(), WM_QUIT, 0, 0);
            }
        }
    }
    int closeAt = -1;
    bool postQuit = true;
    std::vector<DWORD> pollThreads;  // the thread of each poll
};

struct WaitCall {
    cSceneStage* scene;
    bool handshake;
    DWORD thread = 0;  // the game thread that ran the wait
};

unsigned RunWaitProc(void* lpParam)
{
    WaitCall* call = static_cast<WaitCall*>(lpParam);
    call->thread = GetCurrentThreadId();
    call->scene->RunWait(call->handshake);
    return 0;
}

class WaitLoopTest : public StageFixture {
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        ASSERT_TRUE(LoadAndEnter());
        SetSceneFlow(&flow);
    }
    void TearDown() override
    {
        SetSceneFlow(&harness->Flow());
        StageFixture::TearDown();
    }
    // Runs the wait from a game thread of its own while this thread, the main window's, serves
    // the sound requests sent to it, as the program's threads do.
    DWORD RunWait(bool bHandshake)
    {
        WaitCall call{&Scene(), bHandshake};
        DWORD id = 0;
        const HANDLE game = BeginThread(&RunWaitProc, &call, 0, &id);
        EXPECT_NE(game, nullptr);
        if (game == nullptr) {
            return 0;
        }
        while (WaitForSingleObject(game, 1) == WAIT_TIMEOUT) {
        }
        CloseHandle(game);
        return call.thread;
    }
    ClosingFlow flow;
};

TEST_F(WaitLoopTest, TimedWaitRunsCountPlusOneFrames)
{
    Scene().SetWaitMode(WAITMODE_GAMEWAIT, 0, 12, 0);
    RunWait(false);
    EXPECT_EQ(flow.Polls(), 13);
    EXPECT_EQ(Scene().m_bButtonLatch, 0);
    EXPECT_TRUE(RecordedSounds().empty());
}

// A timed wait of no frames polls its one frame as the loop does, on the game thread itself: no
// worker is started for it. Longer waits run on the worker.
TEST_F(WaitLoopTest, ATimedWaitOfNoFramesTakesItsOneFrameOnTheGameThread)
{
    const struct {
        const char* name;
        int mode;
        int count;
        bool handshake;
        int polls;
        bool onGameThread;
    } cases[] = {
        {"game wait of 0 frames", WAITMODE_GAMEWAIT, 0, false, 1, true},
        {"a negative count", WAITMODE_GAMEWAIT, -5, false, 1, true},
        {"a timed message of 0 frames", WAITMODE_MESSAGE, 0, true, 1, true},
        {"game wait of 1 frame", WAITMODE_GAMEWAIT, 1, false, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        flow.SetScript(Hold(4, BUTTON_DECIDE));
        flow.pollThreads.clear();
        Scene().SetWaitMode(c.mode, 0, c.count, 0);
        const DWORD game = RunWait(c.handshake);
        EXPECT_EQ(flow.Polls(), c.polls);
        ASSERT_EQ(flow.pollThreads.size(), static_cast<std::size_t>(c.polls));
        for (const DWORD id : flow.pollThreads) {
            EXPECT_EQ(id == game, c.onGameThread);
        }
        EXPECT_EQ(Scene().m_Wait.nCount, std::min(c.count, 0) - 1);
        EXPECT_EQ(Scene().m_bButtonLatch, 0);
        EXPECT_TRUE(RecordedSounds().empty());
        EXPECT_EQ(thPause.m_hThread.load(), nullptr);
    }
}

TEST_F(WaitLoopTest, KeyWaitsEndOnAFreshDecidePress)
{
    struct Case {
        const char* name;
        int mode;
        int pressFrom;  // first poll (1-based) with button 1 down; held afterwards
        int polls;
        WPARAM sound;
    };
    const Case cases[] = {
        {"picture: no delay", WAITMODE_PICTURE, 3, 3, 1},
        {"message: pressed inside the delay, released, pressed again", WAITMODE_MESSAGE, 5, -1, 12},
        {"message: first press after the delay", WAITMODE_MESSAGE, 12, 12, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordedSounds().clear();
        Scene().m_bButtonLatch = 0;
        std::vector<testsupport::PadFrame> script(40);
        for (int i = c.pressFrom - 1; i < 40; ++i) {
            script[static_cast<std::size_t>(i)].buttons = BUTTON_DECIDE;
        }
        if (c.polls < 0) {
            // Held through the delay it is no fresh press; released at 20, pressed at 21.
            script[19].buttons = 0;
        }
        flow.SetScript(script);
        Scene().SetWaitMode(c.mode, 1, 0, 0);
        RunWait(c.mode == WAITMODE_MESSAGE);
        EXPECT_EQ(flow.Polls(), c.polls < 0 ? 21 : c.polls);
        EXPECT_EQ(Scene().m_bButtonLatch, 1);
        EXPECT_EQ(RecordedSounds(), std::vector<WPARAM>{c.sound});
    }
}

TEST_F(WaitLoopTest, ThePlaysControllerIsUntouched)
{
    Input[0].wButton = 0x40;
    Input[0].wDir = DIR_LEFT;
    Input[0].PushHistory();
    const SHORT before = Input[0].GetHistory(1, 0);
    flow.SetScript({{DIR_RIGHT, BUTTON_DECIDE}});
    Scene().SetWaitMode(WAITMODE_PICTURE, 1, 0, 0);
    RunWait(false);
    EXPECT_EQ(Input[0].wButton, 0x40);
    EXPECT_EQ(Input[0].wDir, DIR_LEFT);
    EXPECT_EQ(Input[0].GetHistory(1, 0), before);
}

TEST_F(WaitLoopTest, ACloseEndsTheWaitThenClosesTheProgram)
{
    flow.closeAt = 4;
    flow.SetScript(Hold(40, BUTTON_DECIDE));
    Scene().SetWaitMode(WAITMODE_MESSAGE, 1, 0, 0);
    RunWait(true);
    EXPECT_EQ(flow.Polls(), 4);
    EXPECT_EQ(Scene().m_bButtonLatch, 0) << "the message is not confirmed";
    EXPECT_TRUE(RecordedSounds().empty());
    EXPECT_EQ(TakePosted(WM_CLOSE), 1) << "the game thread closes again";
    EXPECT_EQ(thPause.m_hThread.load(), nullptr);
}

TEST_F(WaitLoopTest, WithoutWMQuitTheWaitEndsItselfTwoSecondsAfterTheClose)
{
    flow.closeAt = 2;
    flow.postQuit = false;
    Scene().SetWaitMode(WAITMODE_PICTURE, 1, 0, 0);
    const DWORD start = timeGetTime();
    RunWait(true);
    EXPECT_GE(timeGetTime() - start, 2000u);
    EXPECT_EQ(TakePosted(WM_CLOSE), 1);
}

TEST_F(WaitLoopTest, AWaitStartedAfterTheCloseReturnsAtOnce)
{
    for (const int count : {100, 0}) {
        SCOPED_TRACE(count);
        Scene().m_bQuit = 1;
        Scene().SetWaitMode(WAITMODE_GAMEWAIT, 0, count, 0);
        RunWait(true);
        EXPECT_EQ(flow.Polls(), 0);
        EXPECT_EQ(TakePosted(WM_CLOSE), 1);
    }
}

}  // namespace
}  // namespace stagetest
