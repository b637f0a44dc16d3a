/*
 * Runs the game thread: pending messages are handled before any frame, so WM_QUIT is seen before
 * another frame starts.
 */
#include "app/GameLoop.h"

#include "app/ShellState.h"
#include "core/AppGlobals.h"
#include "core/FailureClose.h"
#include "core/ReportLog.h"
#include "platform/win/Messages.h"
#include "platform/win/Threads.h"
#include "platform/win/Time.h"
#include "scenes/cSceneManager.h"
#include "stage/StageShellFlags.h"

unsigned GameLoop(void*)
{
    // The budget is set before the first frame, so counting starts there.
    SceneManager.SetFrameBudget(ShellRun.nFrames);
    MSG msg;
    for (;;) {
        if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                ECLog("GameLoop WM_QUIT!");
                return 1;
            }
            continue;
        }
        // Sleeping 1 ms keeps an inactive or exhausted loop from spinning.
        if (StageShell.bAppActive.load() == 0 || !SceneManager.TakeFrame()) {
            Sleep(1);
            continue;
        }
        if (!SceneManager.Frame()) {
            CloseForFailure();  // the frame has written why
            return 1;
        }
    }
}
