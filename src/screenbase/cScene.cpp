/*
 * Holds the machinery shared by all screens: the scene flow lookup, frame pacing, restoring lost
 * surfaces, and cScene's frame driver. RunFrame triggers buttons, calls Init once while m_nState
 * is -1, then runs the state function for m_nState. FadeInStep moves to state 1 when its fade
 * ends. FadeOutStep only reports that its fade is done, and LeaveScreen then moves the scene flow
 * to m_nNextScene.
 */
#include "screenbase/cScene.h"

#include <exception>
#include <string>
#include <vector>

#include "core/AppGlobals.h"
#include "core/FailureClose.h"
#include "core/MainWindowRequests.h"
#include "core/ReportLog.h"
#include "graphics/BackEnd.h"
#include "graphics/Fade.h"
#include "graphics/Fill.h"
#include "graphics/FontTable.h"
#include "graphics/FrameTiming.h"
#include "graphics/Palette.h"
#include "graphics/SurfaceCatalogue.h"
#include "graphics/Surfaces.h"
#include "platform/win/Messages.h"
#include "platform/win/Time.h"
#include "project/cSystemData.h"
#include "screenbase/cMenuCursor.h"

namespace {

// The scene manager, once registered; game thread only.
cSceneFlow* g_lpFlow = nullptr;
// Upper bound on the 1 ms sleeps one WaitFrame call may take.
constexpr int kMaxFrameWaitMs = 1000;
// Refused frames between two close requests once the frame budget is spent (each caller idles a
// millisecond per refusal).
constexpr unsigned kCloseRepeatRefusals = 100;

std::vector<SurfaceRestoreFn> g_restores;

cSceneFlow& PlainFlow()
{
    // Fallback, so SceneFlow returns a usable object before a manager is registered or after null
    // is registered.
    static cSceneFlow flow;
    return flow;
}

}  // namespace

void cSceneFlow::UpdateInput(cVector<cInput>& input)
{
    if (KeyConfig.bUseKeyConfig) {
        input[0].PollKeyConfig(1, 60);
    } else {
        input[0].PollDefault(0, POLL_JOYSTICK | POLL_KEYBOARD, 60);
    }
}

void cSceneFlow::SetFrameBudget(int nFrames)
{
    // Zero or a negative count means no limit; both counters restart.
    m_nFrameBudget = nFrames > 0 ? nFrames : 0;
    m_nFramesTaken = 0;
    m_nFramesRefused = 0;
}

bool cSceneFlow::TakeFrame()
{
    if (m_nFrameBudget == 0) {
        return true;
    }
    if (m_nFramesTaken < m_nFrameBudget) {
        ++m_nFramesTaken;
        return true;
    }
    // The post-increment makes the first refusal count as 0, so refusals 1, 101, 201 and so on
    // post WM_CLOSE, unless the close sequence has already begun.
    if (m_nFramesRefused++ % kCloseRepeatRefusals == 0 && !IsCloseSequenceBegun()) {
        PostMessage(hWndMain.load(), WM_CLOSE, 0, 0);
    }
    return false;
}

cSceneFlow& SceneFlow()
{
    return g_lpFlow != nullptr ? *g_lpFlow : PlainFlow();
}

void SetSceneFlow(cSceneFlow* lpFlow)
{
    g_lpFlow = lpFlow;
}

void WaitFrame()
{
    // No pacing without a DirectDraw context, or when lpDTCon is set.
    if (!lpDDCon || lpDTCon) {
        return;
    }
    // The limiter grants a frame within 1000 / rate ms; the bound only guards a stalled clock.
    for (int waited = 0; !CheckFrameTimeDD(SceneFlow().nTargetFps) && waited < kMaxFrameWaitMs; ++waited) {
        Sleep(1);
    }
}

BOOL RestoreSurface(DDSURFACEDATA& sd)
{
    if (sd.lpDDS == nullptr || sd.lpDDS->lpDDSurface == nullptr) {
        return TRUE;
    }
    IDirectDrawSurface7* lpSurface = sd.lpDDS->lpDDSurface;
    // A surface that is not reported as lost counts as restored.
    if (lpSurface->IsLost() != DDERR_SURFACELOST) {
        return TRUE;
    }
    lpSurface->Restore();
    // Only video-memory surfaces are flagged bLost, which makes cSurfaceScene::CopySurface repaint
    // them, and are reloaded here.
    if (sd.bSystemMemory) {
        return TRUE;
    }
    sd.bLost = 1;
    return DDReloadSurface(&sd, nScreenBpp);
}

BOOL RestoreSurface(DDSurfaceVec& vec)
{
    // Stops at the first failure, leaving the later surfaces unrestored.
    for (DDSURFACEDATA& sd : vec) {
        if (!RestoreSurface(sd)) {
            return FALSE;
        }
    }
    return TRUE;
}

BOOL RestoreSurface(DDSurfaceList& list)
{
    for (DDSURFACEDATA& sd : list) {
        if (!RestoreSurface(sd)) {
            return FALSE;
        }
    }
    return TRUE;
}

void RestoreNumberSurfaces()
{
    for (int i = 0; i < kFontCount; ++i) {
        DDSURFACEDATA& sd = NumberSD[i];
        if (sd.lpDDS == nullptr || sd.lpDDS->lpDDSurface == nullptr ||
            sd.lpDDS->lpDDSurface->IsLost() != DDERR_SURFACELOST) {
            continue;
        }
        sd.lpDDS->lpDDSurface->Restore();
        if (!sd.bSystemMemory) {
            // Number surfaces are rebuilt from their font rather than reloaded.
            MakeNumberSurface(&sd, &FontTable[i]);
        }
    }
}

void AddSurfaceRestore(SurfaceRestoreFn fn)
{
    if (fn != nullptr) {
        g_restores.push_back(fn);
    }
}

BOOL RestoreRegisteredSurfaces()
{
    for (SurfaceRestoreFn fn : g_restores) {
        if (!fn()) {
            return FALSE;
        }
    }
    return TRUE;
}

void cScene::RunFrame(int nButtonMask)
{
    if (nButtonMask >= 0) {
        Input[0].KeyRepeat();
        Input[0].TriggerButton(nButtonMask);
    }
    if (m_nState == -1) {
        try {
            // An exception from Init is logged and closes the program; the state still becomes 0.
            Init();
        } catch (const char* szText) {
            ECLogClose(hWndMain.load(), "%s", szText != nullptr ? szText : "");
        } catch (const std::string& text) {
            ECLogClose(hWndMain.load(), "%s", text.c_str());
        } catch (const std::exception& e) {
            ECLogClose(hWndMain.load(), "%s", e.what());
        }
        // Set after Init, so Init runs once per scene and state 0 runs in the same frame.
        m_nState = 0;
    }
    if (m_StateFunc.empty()) {
        return;
    }
    // m_nState must lie within the table; a null entry is simply skipped.
    const StateFunc fn = m_StateFunc[m_nState];
    if (fn != nullptr) {
        (this->*fn)();
    }
}

void cScene::RequestMusic(int nMusic)
{
    const int s = SystemData.MusicTable[nMusic];
    cSceneFlow& flow = SceneFlow();
    // A zero entry always sends the request; otherwise it is sent only when the music differs from
    // the one recorded, so a screen with the same music does not request it again.
    if (s == 0 || s != flow.m_nBgm) {
        flow.m_nBgm = s;
        SendMessage(hWndMain.load(), WM_PLAYBGM, static_cast<WPARAM>(nMusic), 0);
    }
}

BOOL cScene::LoadPictures(std::initializer_list<int> slots)
{
    if (!bDDReady.load()) {
        return TRUE;
    }
    if (!DDLoadSurfaces(lpSDTable, slots.begin(), static_cast<int>(slots.size()))) {
        CloseForFailure();  // the load has written why
        return FALSE;
    }
    return TRUE;
}

void cScene::ReleasePictures(std::initializer_list<int> slots)
{
    if (lpSDTable == nullptr) {
        return;
    }
    for (int slot : slots) {
        // Slots outside the table are skipped.
        if (slot >= 0 && slot < nSDCount) {
            DDReleaseSurface(&lpSDTable[slot]);
        }
    }
}

BOOL cScene::FadeInStep()
{
    if (bDDReady.load() && !DDFadeIn(PaletteBackup, 0, 255, 0, 0, 0, SceneFlow().m_nFadeSpeed, Palette, FALSE)) {
        return FALSE;
    }
    // Every scene leaves its fade-in this way, so entry 1 of each state table must be the main
    // state.
    m_nState = 1;
    return TRUE;
}

BOOL cScene::FadeOutStep()
{
    if (!bDDReady.load()) {
        return TRUE;
    }
    if (!DDFadeOut(PaletteBackup, 0, 255, 0, 0, 0, SceneFlow().m_nFadeSpeed, Palette, FALSE)) {
        return FALSE;
    }
    // Callers switch screens only after this returns TRUE, which happens once the fill is done.
    DDFillSurfacePal(&BackBuffer, 16);
    return TRUE;
}

void cScene::LeaveScreen(int nOwnId, bool bKeepCursor)
{
    if (!bKeepCursor) {
        MenuCursor.Reset();
    }
    cSceneFlow& flow = SceneFlow();
    flow.m_nPrevScene = nOwnId;
    // The switch trusts m_nNextScene as set by the leaving state; nothing here checks it.
    flow.m_nScene = flow.m_nNextScene;
}
