/*
 * Owns the six screens and runs each frame. A frame waits for its time, restores lost DirectDraw
 * surfaces, reads input or a pad script, and makes sure the current screen exists while deleting
 * the others. It then runs that screen's Main, measures the work time, optionally shows the frame
 * rate, and presents. Each screen has one pointer slot, filled on demand by CreateScene and
 * emptied in fixed orders. The global instance registers itself as the scene flow when built and
 * unregisters when destroyed.
 */
#include "scenes/cSceneManager.h"

#include <exception>
#include <string>

#include "core/AppGlobals.h"
#include "core/FailureClose.h"
#include "core/MainWindowRequests.h"
#include "core/ReportLog.h"
#include "definitions/cEdStage.h"
#include "graphics/BackEnd.h"
#include "graphics/Blit.h"
#include "graphics/Boxes.h"
#include "graphics/DeviceLoss.h"
#include "graphics/FontTable.h"
#include "graphics/FrameTiming.h"
#include "graphics/Surfaces.h"
#include "input/cPadScript.h"
#include "platform/win/Messages.h"
#include "scenes/ColourCycling.h"
#include "scenes/FreeStage.h"
#include "scenes/SceneFactory.h"
#include "scenes/ScenePictures.h"
#include "stage/cSceneStage.h"

// Frame-rate display state: the last measured fps, this frame's work time, and a 16-entry ring of
// work times. The ring's average is refreshed each time the ring wraps.
int nFps = 0;
int nFrameWorkTime = 0;
int FrameWorkTimeRing[16] = {};
int nFrameWorkTimeIndex = 0;
int nFrameWorkTimeAve = 0;

cSceneManager SceneManager;

namespace {

// The order ChangeScene deletes the screens that are not current.
constexpr int kChangeDeleteOrder[kSceneCount] = {SCENE_TITLE,       SCENE_WORLDMAPMENU, SCENE_WORLDMAP,
                                                 SCENE_WORLDSELECT, SCENE_STAGE,        SCENE_OPTION};
// The order DeleteAllScenes deletes them.
constexpr int kDeleteAllOrder[kSceneCount] = {SCENE_TITLE,       SCENE_WORLDMAP, SCENE_WORLDMAPMENU,
                                              SCENE_WORLDSELECT, SCENE_OPTION,   SCENE_STAGE};

// The DirectDraw paths apply only when its context exists and lpDTCon is not set.
bool DirectDrawActive()
{
    return lpDDCon && !lpDTCon;
}

}  // namespace

cSceneManager::cSceneManager()
{
    SetSceneFlow(this);
}

// The screens are deleted by the shutdown (DeleteAllScenes) while everything they use still
// exists, not here at the end of the process.
cSceneManager::~cSceneManager()
{
    SetSceneFlow(nullptr);
}

// Maps a screen id to its pointer slot. An unknown id gives null, which every caller here treats
// as nothing to do.
cScene** cSceneManager::Slot(int id)
{
    switch (id) {
    case SCENE_TITLE: return &m_pSceneTitle;
    case SCENE_WORLDMAP: return &m_pSceneWorldMap;
    case SCENE_WORLDMAPMENU: return &m_pSceneWorldMapMenu;
    case SCENE_WORLDSELECT: return &m_pSceneWorldSelect;
    case SCENE_STAGE: return &m_pSceneStage;
    case SCENE_OPTION: return &m_pSceneOption;
    default: return nullptr;
    }
}

cScene* cSceneManager::Scene(int id) const
{
    return const_cast<cSceneManager*>(this)->Slot(id) != nullptr ? *const_cast<cSceneManager*>(this)->Slot(id)
                                                                 : nullptr;
}

void cSceneManager::DeleteScene(int id)
{
    cScene** slot = Slot(id);
    if (slot == nullptr || *slot == nullptr) {
        return;
    }
    // Cleared before the screen's destructor runs, so nothing it calls finds a half-deleted screen.
    cScene* screen = *slot;
    *slot = nullptr;
    delete screen;
}

// Deletes every other screen first, so at most one screen exists afterwards. The current screen is
// created only when its slot is empty, so calling this every frame keeps the same screen. A failed
// creation goes to OutOfMemory.
void cSceneManager::ChangeScene(int id)
{
    for (int other : kChangeDeleteOrder) {
        if (other != id) {
            DeleteScene(other);
        }
    }
    cScene** slot = Slot(id);
    if (slot == nullptr || *slot != nullptr) {
        return;
    }
    *slot = CreateScene(id);
    if (*slot == nullptr) {
        OutOfMemory();
    }
}

void cSceneManager::DeleteAllScenes()
{
    for (int id : kDeleteAllOrder) {
        DeleteScene(id);
    }
}

// Runs one frame and gives 0 only when lost surfaces could not be restored; input, the screen and
// presenting are then skipped. Text or standard exceptions thrown while changing screens are
// logged through the main window with ECLogClose; the frame goes on and still presents.
int cSceneManager::Frame()
{
    WaitFrame();
    StartTimeCount();
    if (DirectDrawActive() && !RestoreAllSurfaces()) {
        return 0;
    }
    UpdateInput(Input);
    try {
        ChangeScene(m_nScene);
    } catch (const char* szText) {
        ECLogClose(hWndMain.load(), "%s", szText != nullptr ? szText : "");
    } catch (const std::string& text) {
        ECLogClose(hWndMain.load(), "%s", text.c_str());
    } catch (const std::exception& e) {
        ECLogClose(hWndMain.load(), "%s", e.what());
    }
    if (cScene* screen = Scene(m_nScene)) {
        screen->Main();
    }
    nFps = GetFPS(1);
    // The stage screen, when one exists and is a cSceneStage, receives the fps measured this
    // frame.
    if (auto* stage = dynamic_cast<cSceneStage*>(m_pSceneStage)) {
        stage->m_nFps = nFps;
    }
    nFrameWorkTime = static_cast<int>(GetTimeCount(1));
    if (nShowFps != 0) {
        ShowFrameRate();
    }
    Flip();
    return 1;
}

// When a pad script is set, its next entry is applied to player 1's input in place of reading the
// devices.
void cSceneManager::UpdateInput(cVector<cInput>& input)
{
    if (m_pPadScript == nullptr) {
        cSceneFlow::UpdateInput(input);
        return;
    }
    cPadScript::Apply(input[0], m_pPadScript->Next());
}

void cSceneManager::ShowFrameRate()
{
    // Averages the work time of the last 16 frames, recomputed once every 16 calls by summing and
    // shifting right by 4. Times summing to 320 give 20.
    FrameWorkTimeRing[nFrameWorkTimeIndex] = nFrameWorkTime;
    if (++nFrameWorkTimeIndex >= 16) {
        nFrameWorkTimeIndex = 0;
        unsigned sum = 0;
        for (int t : FrameWorkTimeRing) {
            sum += static_cast<unsigned>(t);
        }
        nFrameWorkTimeAve = static_cast<int>(sum >> 4);
    }
    if (!bDDReady.load()) {
        return;
    }
    // Fonts exist from start-up on; a frame run without them (tests) shows nothing.
    const int font = nShowFps == 2 ? Font10 : Font16;
    if (FontTable[font].CellHeight() <= 0) {
        return;
    }
    // Mode 2 prints in the 10-pixel font near the bottom-right corner; any other non-zero mode
    // prints in the 16-pixel font in a window.
    if (nShowFps == 2) {
        FontTable[Font10].Printf(&BackBuffer, 549, 469, "FPS%2d(%2d)", nFps, nFrameWorkTimeAve);
    } else {
        FontTable[Font16].PrintfWindowText(&BackBuffer, 495, 463, 0, 0, "FPS%2d(%2d)", nFps, nFrameWorkTimeAve);
    }
}

// A stage running above 60 fps skips the vertical-blank wait and the page flip in Flip.
bool cSceneManager::FastStage() const
{
    return m_pSceneStage != nullptr && Stage.m_nFps > 60;
}

// Presents the back buffer. The lpDTCon back-end goes through DDPresent, and a failure asks the
// main window to restore the device. DirectDraw blits to the client rectangle in a window. In full
// screen it flips pages, or blits 640 by 480 when full-screen blit is on or the stage is fast.
void cSceneManager::Flip()
{
    if (lpDTCon) {
        if (!DDPresent(nTargetFps, 0, 0)) {
            SendMessage(hWndMain.load(), WM_RESTOREDEVICE, 0, 0);
        }
        return;
    }
    if (!lpDDCon || PrimarySD.lpDDS == nullptr || BackBuffer.lpDDS == nullptr) {
        return;
    }
    IDirectDrawSurface7* lpPrimary = PrimarySD.lpDDS->lpDDSurface;
    IDirectDrawSurface7* lpBack = BackBuffer.lpDDS->lpDDSurface;
    if (lpPrimary == nullptr || lpBack == nullptr) {
        return;
    }
    if (bWindowMode) {
        if (!FastStage() && lpDD != nullptr) {
            lpDD->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr);
        }
        RECT rcDest = rcClient;
        lpPrimary->Blt(&rcDest, lpBack, nullptr, DDBLT_WAIT, nullptr);
    } else if (!bFullScreenBlit && !FastStage()) {
        lpPrimary->Flip(nullptr, DDFLIP_WAIT);
    } else {
        DDBlt(&PrimarySD, 0, 0, 640, 480, &BackBuffer, 0, 0, 0);
    }
}

void cSceneManager::CyclePalette()
{
    ::CyclePalette();
}

int cSceneManager::ReloadFreeStage()
{
    // A copy: the load replaces the stage, path included.
    const std::string path = Stage.m_strPath;
    return LoadFreeStage(path.c_str(), 0);
}

// Gives 1 when nothing needs restoring: another back-end, no primary, or a primary that is not
// lost. A lost primary restores the device, the registered surfaces and the screen pictures in
// that order. Any failure there is noted and gives 0, so Frame skips the frame; the number
// surfaces come last and their result is not checked.
int cSceneManager::RestoreAllSurfaces()
{
    if (!DirectDrawActive() || PrimarySD.lpDDS == nullptr || PrimarySD.lpDDS->lpDDSurface == nullptr) {
        return 1;
    }
    if (PrimarySD.lpDDS->lpDDSurface->IsLost() != DDERR_SURFACELOST) {
        return 1;
    }
    if (!DDRestore() || !RestoreRegisteredSurfaces() || !RestoreSurface(ScenePictures)) {
        NoteFailure("Lost surfaces could not be restored");
        return 0;
    }
    RestoreNumberSurfaces();
    return 1;
}
