/*
 * Implements the DirectDraw object: creation, cooperative level, display mode, and the factories
 * for surfaces, palettes and clippers. The stateful calls take the global DDraw() mutex. The
 * object keeps the current mode (width, height, format) that new surfaces take, and falls back to
 * the desktop's size and depth whenever no mode is set. CreateSurface sends a primary request to
 * CreatePrimaryLocked and anything else to CreateOffscreenLocked; video-memory surfaces are
 * checked against what is left of the shared video budget. m_primary remembers the one primary, so
 * a second primary is refused and FlipToGDISurface has a target.
 */
#include "platform/ddraw/DirectDraw.h"

#include <algorithm>
#include <memory>

#include "platform/ddraw/DDrawGlobal.h"
#include "platform/win/SystemInfo.h"

namespace {

constexpr DWORD kMaxSurfaceSide = 16384;
// System-memory surfaces are checked only against this fixed cap of 256 MiB, not against the video
// budget. For example, a 16384x16384 surface at 32 bits needs at least 1 GiB and fails with
// DDERR_OUTOFMEMORY.
constexpr size_t kMaxSystemSurfaceBytes = 256u * 1024u * 1024u;

// SetDisplayMode accepts only these four exact sizes; any other pair, such as 640x400, gives
// DDERR_INVALIDMODE.
bool IsSupportedModeSize(DWORD w, DWORD h)
{
    return (w == 320 && h == 240) || (w == 640 && h == 480) || (w == 800 && h == 600) || (w == 1024 && h == 768);
}

DDFormat DesktopFormat()
{
    // A desktop depth that DDFormat does not support falls back to 32 bits. DDraw().use555 is
    // passed to ForDepth just as SetDisplayMode passes it.
    const int bpp = GetSystemFacts().desktopBitsPerPixel;
    return DDFormat::ForDepth(DDFormat::IsSupportedDepth(static_cast<DWORD>(bpp)) ? bpp : 32, DDraw().use555);
}

}  // namespace

HRESULT DirectDrawCreateEx(void* lpGuid, void** lplpDD, const DDInterfaceId& iid, void* pUnkOuter)
{
    // The out pointer is cleared before the other checks, so every later failure leaves the caller
    // holding null.
    if (lplpDD == nullptr) return DDERR_INVALIDPARAMS;
    *lplpDD = nullptr;
    // Only a null GUID, no aggregation and the IDirectDraw7 identifier are accepted.
    if (lpGuid != nullptr || pUnkOuter != nullptr || iid.value != IID_IDirectDraw7.value) return DDERR_INVALIDPARAMS;
    DDrawLock lock(DDraw().mutex);
    if (DDrawFaultOn(DDrawFault::CreateEx)) return DDERR_GENERIC;
    *lplpDD = new IDirectDraw7();
    return DD_OK;
}

// The object starts in desktop mode, taking its size and format from the system facts until
// SetDisplayMode changes them. liveObjects is shared with the surfaces, which also raise it.
IDirectDraw7::IDirectDraw7()
{
    const SystemFacts& facts = GetSystemFacts();
    m_width = facts.desktopWidth;
    m_height = facts.desktopHeight;
    m_format = DesktopFormat();
    ++DDraw().liveObjects;
}

IDirectDraw7::~IDirectDraw7()
{
    --DDraw().liveObjects;
}

ULONG IDirectDraw7::AddRef()
{
    DDrawLock lock(DDraw().mutex);
    return ++m_refCount;
}

ULONG IDirectDraw7::Release()
{
    DDrawLock lock(DDraw().mutex);
    return ReleaseLocked();
}

// The caller must already hold the DDraw() mutex; surfaces call this from their own destruction,
// and Release only wraps it. At zero the object deletes itself, so nothing may touch it after a
// zero return.
ULONG IDirectDraw7::ReleaseLocked()
{
    const ULONG left = --m_refCount;
    if (left == 0) delete this;
    return left;
}

HRESULT IDirectDraw7::SetCooperativeLevel(HWND hWnd, DWORD dwFlags)
{
    // ALLOWREBOOT and NOWINDOWCHANGES are masked off before the mode check. What remains must be
    // exactly NORMAL or exactly EXCLUSIVE|FULLSCREEN; for example 0x19
    // (EXCLUSIVE|FULLSCREEN|NORMAL) masks to 0x19, which is neither, so it is rejected.
    const DWORD extras = DDSCL_ALLOWREBOOT | DDSCL_NOWINDOWCHANGES;
    const DWORD mode = dwFlags & ~extras;
    const bool exclusive = mode == (DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
    if (!exclusive && mode != DDSCL_NORMAL) return DDERR_INVALIDPARAMS;
    if (exclusive && hWnd == nullptr) return DDERR_INVALIDPARAMS;
    DDrawLock lock(DDraw().mutex);
    if (DDrawFaultOn(DDrawFault::SetCooperativeLevel)) return DDERR_GENERIC;
    // The full flags are stored, extras included. Validation has already refused a zero mode, so a
    // stored value is never zero, which CreateSurface relies on.
    m_coopFlags = dwFlags;
    m_hWnd = hWnd;
    // Going back to normal mode undoes an earlier SetDisplayMode and returns to the desktop size
    // and format.
    if (!exclusive && m_modeSet) {
        const SystemFacts& facts = GetSystemFacts();
        m_modeSet = false;
        m_width = facts.desktopWidth;
        m_height = facts.desktopHeight;
        m_format = DesktopFormat();
    }
    return DD_OK;
}

HRESULT IDirectDraw7::SetDisplayMode(DWORD dwWidth, DWORD dwHeight, DWORD dwBPP, DWORD dwRefreshRate, DWORD dwFlags)
{
    DDrawLock lock(DDraw().mutex);
    // Only the EXCLUSIVE bit of the stored flags is tested here.
    if ((m_coopFlags & DDSCL_EXCLUSIVE) == 0) return DDERR_NOEXCLUSIVEMODE;
    // DDrawFaultOn is consulted before the arguments are validated. Which switch it checks depends
    // on whether a refresh rate was given.
    if (DDrawFaultOn(dwRefreshRate != 0 ? DDrawFault::SetDisplayModeWithRefresh : DDrawFault::SetDisplayMode))
        return DDERR_INVALIDMODE;
    // Flags must be zero, the size one of the four modes, the depth one that DDFormat supports,
    // and the rate 0 or 60, the only rate GetMonitorFrequency reports. For example, 800x600 at 16
    // bits and 75 Hz fails.
    if (dwFlags != 0 || !IsSupportedModeSize(dwWidth, dwHeight) || !DDFormat::IsSupportedDepth(dwBPP) ||
        (dwRefreshRate != 0 && dwRefreshRate != 60))
        return DDERR_INVALIDMODE;
    m_modeSet = true;
    m_width = static_cast<int>(dwWidth);
    m_height = static_cast<int>(dwHeight);
    m_refreshRate = dwRefreshRate;
    m_format = DDFormat::ForDepth(static_cast<int>(dwBPP), DDraw().use555);
    return DD_OK;
}

// Resets to the desktop without requiring exclusive mode and without checking whether a mode was
// set; it always succeeds.
HRESULT IDirectDraw7::RestoreDisplayMode()
{
    DDrawLock lock(DDraw().mutex);
    const SystemFacts& facts = GetSystemFacts();
    m_modeSet = false;
    m_width = facts.desktopWidth;
    m_height = facts.desktopHeight;
    m_refreshRate = 0;
    m_format = DesktopFormat();
    return DD_OK;
}

HRESULT IDirectDraw7::CreateSurface(DDSURFACEDESC2* lpDesc, LPDIRECTDRAWSURFACE7* lplpSurface, void* pUnkOuter)
{
    if (lplpSurface == nullptr) return DDERR_INVALIDPARAMS;
    *lplpSurface = nullptr;
    // dwSize must match exactly. DDSD_CAPS is required because the caps decide which kind of
    // surface is made.
    if (lpDesc == nullptr || lpDesc->dwSize != sizeof(DDSURFACEDESC2) || pUnkOuter != nullptr ||
        (lpDesc->dwFlags & DDSD_CAPS) == 0)
        return DDERR_INVALIDPARAMS;
    DDrawLock lock(DDraw().mutex);
    // Any successful SetCooperativeLevel leaves m_coopFlags non-zero, so zero here means none was
    // made.
    if (m_coopFlags == 0) return DDERR_NOCOOPERATIVELEVELSET;
    if (lpDesc->ddsCaps.dwCaps & DDSCAPS_PRIMARYSURFACE) return CreatePrimaryLocked(*lpDesc, lplpSurface);
    return CreateOffscreenLocked(*lpDesc, lplpSurface);
}

HRESULT IDirectDraw7::CreatePrimaryLocked(const DDSURFACEDESC2& desc, LPDIRECTDRAWSURFACE7* lplpSurface)
{
    if (DDrawFaultOn(DDrawFault::CreatePrimary)) return DDERR_GENERIC;
    if (m_primary != nullptr) return DDERR_PRIMARYSURFACEALREADYEXISTS;
    const DWORD caps = desc.ddsCaps.dwCaps;
    int backBuffers = 0;
    // A flipping primary needs COMPLEX, an explicit back buffer count of 1 to 3, and exclusive
    // mode. A primary without FLIP gets no back buffers.
    if (caps & DDSCAPS_FLIP) {
        if ((caps & DDSCAPS_COMPLEX) == 0 || (desc.dwFlags & DDSD_BACKBUFFERCOUNT) == 0 || desc.dwBackBufferCount < 1 ||
            desc.dwBackBufferCount > 3)
            return DDERR_INVALIDPARAMS;
        if ((m_coopFlags & DDSCL_EXCLUSIVE) == 0) return DDERR_NOEXCLUSIVEMODE;
        backBuffers = static_cast<int>(desc.dwBackBufferCount);
    }
    // Each buffer is sized by its pitch, not by width x bytes, and the whole chain must fit in
    // what is left of the budget: two back buffers need three times PitchFor(m_width) x m_height.
    // The min keeps the subtraction from wrapping when videoUsed exceeds the budget.
    const size_t bytesEach = static_cast<size_t>(m_format.PitchFor(m_width)) * m_height;
    if (bytesEach * (backBuffers + 1) > DDraw().videoBudget - std::min(DDraw().videoUsed, DDraw().videoBudget))
        return DDERR_OUTOFVIDEOMEMORY;

    // Every chain member carries FLIP|COMPLEX; the primary also carries FRONTBUFFER and the first
    // back buffer BACKBUFFER. GetAttachedSurface matches its request against these caps.
    const DWORD flipCaps = backBuffers > 0 ? (DDSCAPS_FLIP | DDSCAPS_COMPLEX) : 0;
    auto* primary =
        new IDirectDrawSurface7(this, m_format, m_width, m_height,
                                DDSCAPS_PRIMARYSURFACE | DDSCAPS_VISIBLE | DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM |
                                    flipCaps | (backBuffers > 0 ? DDSCAPS_FRONTBUFFER : 0));
    if (backBuffers > 0) {
        auto chain = std::make_shared<IDirectDrawSurface7::Chain>();
        chain->members.push_back(primary);
        for (int i = 0; i < backBuffers; ++i) {
            const DWORD backCaps =
                DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM | flipCaps | (i == 0 ? DDSCAPS_BACKBUFFER : 0);
            auto* back = new IDirectDrawSurface7(this, m_format, m_width, m_height, backCaps);
            // Back buffers start with no caller reference; the caller reaches them only through
            // GetAttachedSurface, which raises the count. Release treats a member with a zero
            // count as not keeping the chain alive.
            back->ClearRefCountLocked();
            chain->members.push_back(back);
        }
        // Every member shares the one Chain. Its order, with the front first, is what Flip rotates
        // and what GetAttachedSurface walks.
        for (IDirectDrawSurface7* member : chain->members) member->SetChain(chain);
        // Records which pixel buffer the primary held at creation, so FlipToGDISurface can rotate
        // until that buffer is in front again.
        chain->gdiBufferId = primary->BufferIdLocked();
    }
    m_primary = primary;
    *lplpSurface = primary;
    return DD_OK;
}

HRESULT IDirectDraw7::CreateOffscreenLocked(const DDSURFACEDESC2& desc, LPDIRECTDRAWSURFACE7* lplpSurface)
{
    const DWORD caps = desc.ddsCaps.dwCaps;
    // This path makes only OFFSCREENPLAIN surfaces with both width and height given; any other
    // non-primary request is rejected.
    if ((caps & DDSCAPS_OFFSCREENPLAIN) == 0 ||
        (desc.dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT))
        return DDERR_INVALIDPARAMS;
    const bool system = (caps & DDSCAPS_SYSTEMMEMORY) != 0;
    if (system && (caps & DDSCAPS_VIDEOMEMORY) != 0) return DDERR_INVALIDPARAMS;
    if (desc.dwWidth == 0 || desc.dwHeight == 0 || desc.dwWidth > kMaxSurfaceSide || desc.dwHeight > kMaxSurfaceSide)
        return DDERR_INVALIDPARAMS;
    // A requested format must match the current display format in depth and RGB masks, because
    // surfaces are always made in m_format.
    if ((desc.dwFlags & DDSD_PIXELFORMAT) != 0) {
        const DDPIXELFORMAT want = desc.ddpfPixelFormat;
        const DDPIXELFORMAT have = m_format.ToPixelFormat();
        if (want.dwRGBBitCount != have.dwRGBBitCount || want.dwRBitMask != have.dwRBitMask ||
            want.dwGBitMask != have.dwGBitMask || want.dwBBitMask != have.dwBBitMask)
            return DDERR_INVALIDPIXELFORMAT;
    }
    const int width = static_cast<int>(desc.dwWidth);
    const int height = static_cast<int>(desc.dwHeight);
    const size_t bytes = static_cast<size_t>(m_format.PitchFor(width)) * height;
    // System-memory surfaces face only the fixed cap. Video-memory ones must fit in the remaining
    // budget, and the surface constructor then adds its VideoBytes() to videoUsed.
    if (system) {
        if (DDrawFaultOn(DDrawFault::CreateOffscreenSystem)) return DDERR_GENERIC;
        if (bytes > kMaxSystemSurfaceBytes) return DDERR_OUTOFMEMORY;
    } else {
        if (DDrawFaultOn(DDrawFault::CreateOffscreenVideo)) return DDERR_OUTOFVIDEOMEMORY;
        if (bytes > DDraw().videoBudget - std::min(DDraw().videoUsed, DDraw().videoBudget))
            return DDERR_OUTOFVIDEOMEMORY;
    }
    const DWORD memoryCaps = system ? DDSCAPS_SYSTEMMEMORY : (DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM);
    auto* surface = new IDirectDrawSurface7(this, m_format, width, height, DDSCAPS_OFFSCREENPLAIN | memoryCaps,
                                            (desc.ddsCaps.dwCaps2 & DDSCAPS2_NOTCLEARED) == 0);
    // A source key in the description goes through SetSourceKeyLocked, the same path SetColorKey
    // uses, so an inverted range is clamped there too.
    if (desc.dwFlags & DDSD_CKSRCBLT) surface->SetSourceKeyLocked(desc.ddckCKSrcBlt);
    *lplpSurface = surface;
    return DD_OK;
}

HRESULT IDirectDraw7::CreatePalette(DWORD dwFlags, const PALETTEENTRY* lpEntries, LPDIRECTDRAWPALETTE* lplpPalette,
                                    void* pUnkOuter)
{
    if (lplpPalette == nullptr) return DDERR_INVALIDPARAMS;
    *lplpPalette = nullptr;
    // Only 8-bit palettes that come with initial entries are made; the entries are handed to the
    // palette's constructor.
    if ((dwFlags & DDPCAPS_8BIT) == 0 || lpEntries == nullptr || pUnkOuter != nullptr) return DDERR_INVALIDPARAMS;
    DDrawLock lock(DDraw().mutex);
    if (DDrawFaultOn(DDrawFault::CreatePalette)) return DDERR_GENERIC;
    *lplpPalette = new IDirectDrawPalette(this, lpEntries);
    return DD_OK;
}

HRESULT IDirectDraw7::CreateClipper(DWORD dwFlags, LPDIRECTDRAWCLIPPER* lplpClipper, void* pUnkOuter)
{
    if (lplpClipper == nullptr) return DDERR_INVALIDPARAMS;
    *lplpClipper = nullptr;
    if (dwFlags != 0 || pUnkOuter != nullptr) return DDERR_INVALIDPARAMS;
    DDrawLock lock(DDraw().mutex);
    if (DDrawFaultOn(DDrawFault::CreateClipper)) return DDERR_GENERIC;
    *lplpClipper = new IDirectDrawClipper(this);
    return DD_OK;
}

// The caps argument is ignored. Used is clamped to total so that free cannot wrap, and both
// results are capped to fit a DWORD.
HRESULT IDirectDraw7::GetAvailableVidMem(DDSCAPS2*, DWORD* lpdwTotal, DWORD* lpdwFree)
{
    DDrawLock lock(DDraw().mutex);
    const size_t total = DDraw().videoBudget;
    const size_t used = std::min(DDraw().videoUsed, total);
    if (lpdwTotal != nullptr) *lpdwTotal = static_cast<DWORD>(std::min<size_t>(total, 0xFFFFFFFFu));
    if (lpdwFree != nullptr) *lpdwFree = static_cast<DWORD>(std::min<size_t>(total - used, 0xFFFFFFFFu));
    return DD_OK;
}

HRESULT IDirectDraw7::GetMonitorFrequency(DWORD* lpdwFrequency)
{
    if (lpdwFrequency == nullptr) return DDERR_INVALIDPARAMS;
    *lpdwFrequency = 60;
    return DD_OK;
}

HRESULT IDirectDraw7::WaitForVerticalBlank(DWORD dwFlags, HANDLE)
{
    // Only the two blocking forms are accepted, and both wait the same way through
    // DDrawWaitForVBlank; the event form is reported as unsupported.
    if (dwFlags == DDWAITVB_BLOCKBEGINEVENT) return DDERR_UNSUPPORTED;
    if (dwFlags != DDWAITVB_BLOCKBEGIN && dwFlags != DDWAITVB_BLOCKEND) return DDERR_INVALIDPARAMS;
    DDrawWaitForVBlank();
    return DD_OK;
}

HRESULT IDirectDraw7::FlipToGDISurface()
{
    DDrawLock lock(DDraw().mutex);
    if (DDrawFaultOn(DDrawFault::FlipToGDISurface)) return DDERR_GENERIC;
    // Without a primary there is nothing to bring back, which counts as success.
    if (m_primary == nullptr) return DD_OK;
    // The lock is handed on because the primary may wait for busy surfaces, which releases and
    // retakes the mutex.
    return m_primary->FlipToGdiLocked(lock);
}
