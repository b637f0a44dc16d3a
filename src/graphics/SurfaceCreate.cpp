// Empty surfaces, their release, and the Direct3D texture-size rules.
#include <algorithm>
#include <string>

#include "core/FailureClose.h"
#include "core/ReportLog.h"
#include "core/TextHelpers.h"
#include "graphics/BackEnd.h"
#include "graphics/Boxes.h"
#include "graphics/Palette.h"
#include "graphics/QuadDraw.h"
#include "graphics/SurfaceInternal.h"
#include "graphics/Surfaces.h"
#include "platform/d3d9/D3DX.h"

namespace {

// Releases a COM pointer and sets it to null, so a second call on the same pointer does nothing.
template <class T>
void ReleaseCom(T*& p)
{
    if (p != nullptr) p->Release();
    p = nullptr;
}

// The smallest power of two >= value (0 stays 0): twice the highest set bit unless value is one.
int PowerOfTwoAtLeast(int value)
{
    if (value <= 0) return 0;
    // The loop is capped at 1 << 30 so p cannot overflow an int: 300 gives 512, and any value
    // above 1 << 30 gives 1 << 30.
    int p = 1;
    while (p < value && p < (1 << 30)) p <<= 1;
    return p;
}

// A new surface of the transparent colour; with bToFill, its pixels are left as they come, for a
// caller that writes every one of them.
BOOL CreateDirectDrawSurface(DDSURFACEDATA* lpSD, int nWidth, int nHeight, int bColorKey, int bSystemMemory,
                             bool bToFill = false)
{
    DDAllocSurfaceData(lpSD);
    DDSURFACEDESC2 desc;
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    // Negative sizes become 0 as DWORDs.
    desc.dwWidth = static_cast<DWORD>(std::max(nWidth, 0));
    desc.dwHeight = static_cast<DWORD>(std::max(nHeight, 0));
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | (bSystemMemory == 1 ? DDSCAPS_SYSTEMMEMORY : 0);
    // DDSCAPS2_NOTCLEARED lets DirectDraw skip clearing the new surface, since the caller fills
    // every pixel.
    desc.ddsCaps.dwCaps2 = bToFill ? DDSCAPS2_NOTCLEARED : 0;
    IDirectDrawSurface7*& surface = lpSD->lpDDS->lpDDSurface;
    // Records where the surface really ended up, because a video-memory attempt can fall back to
    // system memory.
    int bInSystem = bSystemMemory == 1 ? 1 : 0;
    if (lpDD == nullptr || FAILED(lpDD->CreateSurface(&desc, &surface, nullptr))) {
        surface = nullptr;
        // A system-memory request, or a call with no DirectDraw object, fails at once; only a
        // video-memory request retries in system memory.
        if (bSystemMemory == 1 || lpDD == nullptr) {
            ReportLog("CreateSurface System Err");
            return FALSE;
        }
        desc.ddsCaps.dwCaps |= DDSCAPS_SYSTEMMEMORY;
        if (FAILED(lpDD->CreateSurface(&desc, &surface, nullptr))) {
            surface = nullptr;
            ReportLog("CreateSurface Video -> System Err");
            return FALSE;
        }
        bInSystem = 1;
    }
    if (bColorKey == 1) {
        DDCOLORKEY key{dwColorKey, dwColorKey};
        // A failed colour key is only logged, and the surface is still made.
        if (FAILED(surface->SetColorKey(DDCKEY_SRCBLT, &key))) ReportLog("SetColorKey Err");
    }
    if (!bToFill) DDFillWithTransparent(surface);
    lpSD->szSurfaceType = "OffScreen";
    lpSD->szFileName = "E";
    lpSD->nWidth = lpSD->nTexWidth = nWidth;
    lpSD->nHeight = lpSD->nTexHeight = nHeight;
    lpSD->bSystemMemory = bInSystem;
    return TRUE;
}

// The texture of an empty Direct3D surface: a render target in video memory, or a dynamic texture
// in system memory (also when video memory runs out). FALSE when none can be made.
BOOL CreateEmptyTexture(DTSURFACEDATA& dt, int nTexW, int nTexH, int bRestore)
{
    const UINT w = static_cast<UINT>(nTexW);
    const UINT h = static_cast<UINT>(nTexH);
    // A video non-render-target request is created the same way as a video render target.
    int nType = dt.nMemoryType == DTMEMORYTYPE_VIDEO_NORT ? DTMEMORYTYPE_VIDEO_RT : dt.nMemoryType;
    if (nType == DTMEMORYTYPE_VIDEO_RT) {
        dt.bRenderTarget = 1;
        const HRESULT hr = D3DXCreateTexture(lpDevice, w, h, 1, D3DUSAGE_RENDERTARGET, lpDTCon->TextureFormat,
                                             D3DPOOL_DEFAULT, &dt.lpTexture);
        // Running out of video memory moves the texture to system memory and is logged; any other
        // failure returns FALSE.
        if (hr == D3DERR_OUTOFVIDEOMEMORY) {
            dt.lpTexture = nullptr;
            static const std::string kText = Sjis("VRAM不足のためシステムメモリにテクスチャを作成します。(空)");
            ReportLog("%s", kText.c_str());
            nType = DTMEMORYTYPE_SYSTEM;
        } else if (FAILED(hr)) {
            dt.lpTexture = nullptr;
            return FALSE;
        }
    }
    // In a restore a system-memory texture is normally kept; one is made when there is none (the
    // surface moved to system memory for lack of video memory during the restore).
    if (nType == DTMEMORYTYPE_SYSTEM && (!bRestore || dt.lpTexture == nullptr)) {
        dt.bRenderTarget = 0;
        const HRESULT hr = D3DXCreateTexture(lpDevice, w, h, 1, D3DUSAGE_DYNAMIC, lpDTCon->TextureFormat,
                                             D3DPOOL_SYSTEMMEM, &dt.lpTexture);
        if (FAILED(hr)) {
            dt.lpTexture = nullptr;
            ReportLog("D3DXCreateTexture Err hr = %x", static_cast<unsigned>(hr));
            DDReportTextureFailure();
            return FALSE;
        }
    }
    // Stores the type actually used, so a later restore follows the fallback.
    dt.nMemoryType = nType;
    return TRUE;
}

// A new render target starts as the transparent colour, opaque, colour-keyed or not (the
// transparent texels of a keyed one come only from a fill with palette number 0 or a clear).
void ClearNewRenderTarget(DDSURFACEDATA* lpSD)
{
    // When the surface cannot be made the render target, nothing is cleared; otherwise the default
    // target is set back afterwards.
    if (!DDSetRenderTarget(0, lpSD)) return;
    lpDevice->Clear(0, nullptr, D3DCLEAR_TARGET, lpDTCon->dwTransmitARGB, 1.0f, 0);
    DDSetRenderTarget(0, lpDTCon->lpDefaultTarget);
}

BOOL CreateDirect3DSurface(DDSURFACEDATA* lpSD, int nWidth, int nHeight, int bColorKey, int bSystemMemory,
                           int nMemoryType, int bShare, int bRestore)
{
    DDAllocSurfaceData(lpSD);
    DTSURFACEDATA& dt = *lpSD->lpDT;
    // Type, key and index are set only on first creation, and a restore keeps them. A non-shared
    // surface takes the next number of nSurfaceIndex and gets its own quad vertex buffer.
    if (!bRestore) {
        lpSD->szSurfaceType = "OffScreen";
        lpSD->szFileName = "E";
        dt.nMemoryType = nMemoryType;
        dt.bColorKey = bColorKey == 1 ? 1 : 0;
        if (!bShare) {
            dt.nIndex = lpDTCon->nSurfaceIndex++;
            if (FAILED(DDCreateQuadVertexBuffer(dt))) {
                ReportLog("CreateVertexBuffer Err");
                return FALSE;
            }
        }
    }
    // A sharing surface gets no texture, buffer or list entry of its own; only its sizes are
    // recorded, and it draws from the slot that LinkSharedSurfaces points it at.
    if (bShare) {
        lpSD->nWidth = lpSD->nTexWidth = nWidth;
        lpSD->nHeight = lpSD->nTexHeight = nHeight;
        lpSD->bSystemMemory = bSystemMemory;
        return TRUE;
    }
    int nTexW = nWidth;
    int nTexH = nHeight;
    // nTexW and nTexH start at the picture size and are rounded up as the card requires.
    DDGetTextureSize(&nTexW, &nTexH);
    // A texture beyond the card's limits is only logged, and creation is still attempted.
    if (!DDCheckTextureSize(nTexW, nTexH)) {
        static const std::string kText = Sjis("上記の理由でテクスチャの描画が失敗する可能性があります。(空)");
        ReportLog("%s", kText.c_str());
    }
    if (!CreateEmptyTexture(dt, nTexW, nTexH, bRestore)) return FALSE;
    if (const HRESULT hr = DDFetchLevelSurface(dt); FAILED(hr)) {
        ReportLog("GetSurfaceLevel Err hr = %x", static_cast<unsigned>(hr));
        return FALSE;
    }
    // A video render target gets a system-memory surface of the same size and format, made only
    // when it has none, so a restore keeps the existing one.
    if (dt.nMemoryType == DTMEMORYTYPE_VIDEO_RT && dt.lpSystemSurface == nullptr) {
        const HRESULT hr =
            lpDevice->CreateOffscreenPlainSurface(dt.LevelDesc.Width, dt.LevelDesc.Height, dt.LevelDesc.Format,
                                                  D3DPOOL_SYSTEMMEM, &dt.lpSystemSurface, nullptr);
        if (FAILED(hr)) {
            dt.lpSystemSurface = nullptr;
            ReportLog("CreateOffscreenPlainSurface Err hr = %x", static_cast<unsigned>(hr));
            DDReportTextureFailure();
            return FALSE;
        }
    }
    lpSD->nWidth = nWidth;
    lpSD->nHeight = nHeight;
    // The texture sizes come from the level actually made, which can differ from the sizes asked
    // for.
    lpSD->nTexWidth = static_cast<int>(dt.LevelDesc.Width);
    lpSD->nTexHeight = static_cast<int>(dt.LevelDesc.Height);
    if (dt.bRenderTarget) ClearNewRenderTarget(lpSD);
    // Only first creation adds the surface to DTSurfaceList.
    if (!bRestore) DDListSurface(lpSD);
    return TRUE;
}

}  // namespace

DDSURFACEDATA::~DDSURFACEDATA()
{
    // Frees only when a back-end record exists.
    if (lpDT || lpDDS) DDFreeSurface(this);
}

void DDReportTextureFailure()
{
    // The failed call has logged its own line; the texture text says what the user can do.
    if (lpDTCon && !lpDTCon->strTextureError.empty()) {
        CloseForFailureWithBox(lpDTCon->strTextureError.c_str());
    } else {
        CloseForFailure();
    }
}

HRESULT DDCreateQuadVertexBuffer(DTSURFACEDATA& dt)
{
    // A write-only, managed-pool buffer of kQuadBytes in kQuadFVF format; on failure the pointer
    // is null and the HRESULT is returned to the caller.
    const HRESULT hr = lpDevice->CreateVertexBuffer(kQuadBytes, D3DUSAGE_WRITEONLY, kQuadFVF, D3DPOOL_MANAGED,
                                                    &dt.lpVertexBuffer, nullptr);
    if (FAILED(hr)) dt.lpVertexBuffer = nullptr;
    return hr;
}

HRESULT DDFetchLevelSurface(DTSURFACEDATA& dt)
{
    // A surface kept through a restore still holds its level: released before it is fetched again.
    ReleaseCom(dt.lpSurface);
    // Without a texture the level pointer stays null and D3DERR_INVALIDCALL is returned.
    if (dt.lpTexture == nullptr) return D3DERR_INVALIDCALL;
    const HRESULT hr = dt.lpTexture->GetSurfaceLevel(0, &dt.lpSurface);
    if (FAILED(hr)) {
        dt.lpSurface = nullptr;
        return hr;
    }
    // LevelDesc gives the real texture size and format, which CreateDirect3DSurface uses.
    dt.lpTexture->GetLevelDesc(0, &dt.LevelDesc);
    return D3D_OK;
}

void DDListSurface(DDSURFACEDATA* lpSD)
{
    // The linear search keeps each surface in the list at most once.
    if (std::find(DTSurfaceList.begin(), DTSurfaceList.end(), lpSD) == DTSurfaceList.end())
        DTSurfaceList.push_back(lpSD);
}

void DDFillWithTransparent(IDirectDrawSurface7* lpSurface)
{
    DDBLTFX fx;
    fx.dwSize = sizeof(fx);
    // The device colour of palette number 0 is used as the transparent fill.
    fx.dwFillColor = PalNumToRGB(0);
    lpSurface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
}

BOOL DDCreateSurface(DDSURFACEDATA* lpSD, int nWidth, int nHeight, int bColorKey, int bSystemMemory, int nMemoryType,
                     int bShare, int bRestore)
{
    // A null record, or a size of zero or less, fails before anything is touched.
    if (lpSD == nullptr || nWidth <= 0 || nHeight <= 0) return FALSE;
    if (!bRestore) {
        // Creating a record that still holds a surface would lose that surface.
        if (lpSD->lpDT || lpSD->lpDDS) DDFreeSurface(lpSD);
        // A restore keeps the existing record, its objects and bLost; a new creation clears bLost.
        lpSD->bLost = 0;
    }
    if (lpDTCon) {
        // Direct3D without a device fails.
        if (lpDevice == nullptr) return FALSE;
        return CreateDirect3DSurface(lpSD, nWidth, nHeight, bColorKey, bSystemMemory, nMemoryType, bShare, bRestore);
    }
    // DirectDraw ignores nMemoryType, bShare and bRestore.
    if (lpDDCon) return CreateDirectDrawSurface(lpSD, nWidth, nHeight, bColorKey, bSystemMemory);
    return FALSE;
}

BOOL DDCreateSurfaceToFill(DDSURFACEDATA* lpSD, int nWidth, int nHeight, int bColorKey, int bSystemMemory)
{
    // Works under DirectDraw only; under Direct3D, or without DirectDraw, it fails.
    if (lpSD == nullptr || nWidth <= 0 || nHeight <= 0 || !lpDDCon || lpDTCon) return FALSE;
    if (lpSD->lpDT || lpSD->lpDDS) DDFreeSurface(lpSD);
    lpSD->bLost = 0;
    return CreateDirectDrawSurface(lpSD, nWidth, nHeight, bColorKey, bSystemMemory, true);
}

void DDFreeSurface(DDSURFACEDATA* lpSD)
{
    if (lpSD == nullptr) return;
    if (lpSD->lpDT) {
        // A sharing surface releases none of the Direct3D objects, which belong to the surface it
        // draws from; its record is still removed from the list and freed.
        if (lpSD->lpShareSD == nullptr) {
            DTSURFACEDATA& dt = *lpSD->lpDT;
            ReleaseCom(dt.lpTexture);
            ReleaseCom(dt.lpVertexBuffer);
            ReleaseCom(dt.lpSystemSurface);
            ReleaseCom(dt.lpSurface);
        }
        DTSurfaceList.remove(lpSD);
        lpSD->lpDT.reset();
    }
    if (lpSD->lpDDS) {
        ReleaseCom(lpSD->lpDDS->lpDDSurface);
        lpSD->lpDDS.reset();
    }
}

void DDReleaseSurface(DDSURFACEDATA* lpSD)
{
    DDFreeSurface(lpSD);
}

void DDGetTextureSize(int* pWidth, int* pHeight)
{
    if (!lpDTCon || pWidth == nullptr || pHeight == nullptr) return;
    // Rounding comes before squaring: 640 x 480 becomes 1024 x 512, and then 1024 x 1024 when
    // textures must be square.
    if (lpDTCon->bPow2) {
        *pWidth = PowerOfTwoAtLeast(*pWidth);
        *pHeight = PowerOfTwoAtLeast(*pHeight);
    }
    if (lpDTCon->bSquareOnly) *pWidth = *pHeight = std::max(*pWidth, *pHeight);
}

BOOL DDCheckTextureSize(int nWidth, int nHeight)
{
    if (!lpDTCon) return TRUE;
    BOOL bOk = TRUE;
    const int nMaxW = static_cast<int>(lpDTCon->Caps.MaxTextureWidth);
    const int nMaxH = static_cast<int>(lpDTCon->Caps.MaxTextureHeight);
    // Both limits are checked and each one exceeded is logged, so a picture that is too wide and
    // too tall gives two lines.
    if (nWidth > nMaxW) {
        static const std::string kText = Sjis("このビデオカードでは横幅%dを超える画像はサポートされていません！");
        ReportLog(kText.c_str(), nMaxW);
        bOk = FALSE;
    }
    if (nHeight > nMaxH) {
        static const std::string kText = Sjis("このビデオカードでは縦幅%dを超える画像はサポートされていません！");
        ReportLog(kText.c_str(), nMaxH);
        bOk = FALSE;
    }
    return bOk;
}
