// The Direct3D frame: scenes, render targets, the virtual back buffer, and the present.
#include <atomic>

#include "core/ReportLog.h"
#include "graphics/BackEnd.h"
#include "graphics/BlendState.h"
#include "graphics/Blit.h"
#include "graphics/FrameTiming.h"
#include "platform/win/Messages.h"
#include "platform/win/Time.h"

namespace {

bool HasSurface(const DDSURFACEDATA& sd)
{
    // A picture counts only when its Direct3D data holds a surface.
    return sd.lpDT != nullptr && sd.lpDT->lpSurface != nullptr;
}

}  // namespace

BOOL DDBeginScene()
{
    if (lpDevice == nullptr || !lpDTCon) return FALSE;
    // The bInScene flag mirrors the device, so a second call does not call BeginScene twice.
    if (lpDTCon->bInScene) return TRUE;
    const HRESULT hr = lpDevice->BeginScene();
    if (FAILED(hr)) {
        ReportLog("BeginScene Err %x", static_cast<unsigned>(hr));
        return FALSE;
    }
    lpDTCon->bInScene = 1;
    return TRUE;
}

void DDEndScene()
{
    if (!lpDTCon) return;
    if (lpDevice != nullptr && lpDTCon->bInScene) lpDevice->EndScene();
    // The flag is cleared even without a device, so a later DDBeginScene tries again.
    lpDTCon->bInScene = 0;
}

BOOL DDSetRenderTarget(int nIndex, DDSURFACEDATA* lpSD)
{
    (void)nIndex;  // always render target 0
    // Only a render target with a surface can be bound. Every call binds slot 0.
    if (lpDevice == nullptr || lpSD == nullptr || !lpSD->lpDT || !lpSD->lpDT->bRenderTarget ||
        lpSD->lpDT->lpSurface == nullptr)
        return FALSE;
    const HRESULT hr = lpDevice->SetRenderTarget(0, lpSD->lpDT->lpSurface);
    if (FAILED(hr)) {
        ReportLog("SetRenderTarget Err %x (%s)", static_cast<unsigned>(hr), LogName(lpSD->szFileName).c_str());
        return FALSE;
    }
    return TRUE;
}

void DDSetVirBackBuffer(BOOL bOn)
{
    if (!lpDTCon) return;
    // Before the virtual back buffer is switched off, its picture is copied into BackBuffer so the
    // frame drawn so far is kept.
    if (lpDTCon->bVirBackBuffer && !bOn && HasSurface(VirBackBuffer)) DDFlushVirBackBuffer(&BackBuffer, &VirBackBuffer);
    lpDTCon->bVirBackBuffer = bOn ? 1 : 0;
    lpDTCon->lpDefaultTarget = bOn ? &BackBuffer : &VirBackBuffer;
    // The new default target is bound at once, provided it has a surface.
    if (HasSurface(*lpDTCon->lpDefaultTarget)) DDSetRenderTarget(0, lpDTCon->lpDefaultTarget);
}

BOOL DDRedirectBackBuffer(DDSURFACEDATA** lplpSD)
{
    // Only a pointer to BackBuffer itself is redirected, and only while the virtual back buffer is
    // on.
    if (!lpDTCon || !lpDTCon->bVirBackBuffer || lplpSD == nullptr || *lplpSD != &BackBuffer) return FALSE;
    *lplpSD = &VirBackBuffer;
    return TRUE;
}

void DDRedirectShare(DDSURFACEDATA** lplpSD)
{
    if (!lpDTCon || lplpSD == nullptr || *lplpSD == nullptr) return;
    // A picture that shares another's surface is drawn on that one. Only a single step is taken.
    if ((*lplpSD)->lpShareSD != nullptr) *lplpSD = (*lplpSD)->lpShareSD;
}

void DDFlushVirBackBuffer(DDSURFACEDATA* lpTarget, DDSURFACEDATA* lpSource)
{
    if (!lpDTCon || lpTarget == nullptr || lpSource == nullptr) return;
    // bFlushing marks the copy while it runs. The alpha op is disabled for it and then restored,
    // so the pixels are copied rather than blended.
    lpDTCon->bFlushing = 1;
    DDSetAlphaOp(D3DTOP_DISABLE);
    DDBlt(lpTarget, 0, 0, lpSource->nWidth, lpSource->nHeight, lpSource, 0, 0, 0);
    DDResetAlphaOp();
    lpDTCon->bFlushing = 0;
}

BOOL DDPresent(int nFrameRate, int bShow, DDSURFACEDATA* lpSheet)
{
    if (!lpDTCon || lpDevice == nullptr) return TRUE;
    if (lpDTCon->bVirBackBuffer && HasSurface(VirBackBuffer)) DDFlushVirBackBuffer(&BackBuffer, &VirBackBuffer);
    // Without vsync the frame waits in 1 ms sleeps until CheckFrameTimeD3D reports that it is due.
    if (!bVSync) {
        while (!CheckFrameTimeD3D(nFrameRate, bShow, lpSheet)) Sleep(1);
    }
    DDEndScene();
    const HRESULT hr = lpDevice->Present(nullptr, nullptr, nullptr, nullptr);
    if (hr == D3DERR_DEVICELOST) {
        // On a lost device a full-screen window is minimised without being activated. FALSE tells
        // the caller the frame was not presented.
        if (!bWindowMode) ShowWindow(hWndDD, SW_SHOWMINNOACTIVE);
        return FALSE;
    }
    if (FAILED(hr)) {
        // Other failures leave the frame undrawn but the device usable; said once.
        static std::atomic<bool> reported{false};
        // exchange lets exactly one caller log, even when several threads fail.
        if (!reported.exchange(true)) ReportLog("Present Err %x", static_cast<unsigned>(hr));
    }
    return TRUE;
}
