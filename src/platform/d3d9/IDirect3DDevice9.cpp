// The device's life, resources, states, render targets, present and reset. Clears and draws are
// in D3D9DeviceDraw.cpp.
#include "platform/d3d9/IDirect3DDevice9.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <new>

#include "platform/d3d9/D3D9Config.h"
#include "platform/d3d9/IDirect3D9.h"
#include "platform/hostapi/Host.h"
#include "platform/win/Messages.h"
#include "platform/win/Threads.h"
#include "platform/win/Time.h"

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Each device's destructor overwrites this with its own count, so only the most recently destroyed
// device's figure is kept. It is atomic because D3D9LeakedObjectsAtLastDeviceRelease reads it
// without taking any device lock.
std::atomic<unsigned> g_leakedAtLastRelease{0};

// Largest back-buffer width or height that ResolvePresentParameters accepts, windowed or full
// screen.
constexpr UINT kMaxBackBufferSide = 4096;
// Limit for CreateOffscreenPlainSurface. It stands apart from the MaxTextureWidth and
// MaxTextureHeight caps that textures are checked against.
constexpr UINT kMaxPlainSurfaceSide = 16384;
// Vertex and index buffers longer than 64 MiB get D3DERR_OUTOFVIDEOMEMORY rather than
// D3DERR_INVALIDCALL.
constexpr UINT kMaxBufferBytes = 64u * 1024 * 1024;

bool IsPow2(UINT v)
{
    // v & (v - 1) clears the lowest set bit, so the result is zero only when exactly one bit is
    // set. For example 256 & 255 = 0, but 384 & 383 = 256. Zero is excluded separately because 0 &
    // (0 - 1) is also 0.
    return v != 0 && (v & (v - 1)) == 0;
}

bool IsBackBufferFormat(D3DFORMAT f)
{
    // Only these five formats may become a back buffer, and ComposeFrame has a case for each of
    // them.
    return f == D3DFMT_X8R8G8B8 || f == D3DFMT_A8R8G8B8 || f == D3DFMT_R5G6B5 || f == D3DFMT_A1R5G5B5 ||
           f == D3DFMT_X1R5G5B5;
}

// One row of a back buffer as 0x00RRGGBB.
template <D3DFORMAT F>
void ComposeRow(const BYTE* row, UINT w, std::uint32_t* out)
{
    // The byte offset of pixel x is x times the format's pixel size, widened to size_t before the
    // multiply. The top byte is masked off, so the host always receives 0x00RRGGBB whatever alpha
    // the pixel holds.
    for (UINT x = 0; x < w; ++x)
        out[x] = D3D9DecodePixel(F, row + static_cast<std::size_t>(x) * D3D9BytesPerPixel(F)) & 0x00FFFFFFu;
}

// Rows are written back to back, advancing out by Width() each time, so out must have room for
// Width() * Height() values.
template <D3DFORMAT F>
void ComposeRows(const D3D9PixelBuffer& bb, std::uint32_t* out)
{
    const UINT w = bb.Width();
    for (UINT y = 0; y < bb.Height(); ++y, out += w) ComposeRow<F>(bb.Row(y), w, out);
}

// The back buffer as the host's frame (0x00RRGGBB, rows Width() apart), in one pass with the
// format chosen once rather than per pixel.
void ComposeFrame(const D3D9PixelBuffer& bb, std::uint32_t* out)
{
    // The X8 and A8 formats share one instantiation, and so do the X1 and A1 formats. Their colour
    // bits sit in the same places, and ComposeRow drops the top byte anyway.
    switch (bb.Format()) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8: ComposeRows<D3DFMT_A8R8G8B8>(bb, out); break;
    case D3DFMT_R5G6B5: ComposeRows<D3DFMT_R5G6B5>(bb, out); break;
    case D3DFMT_A1R5G5B5:
    case D3DFMT_X1R5G5B5: ComposeRows<D3DFMT_X1R5G5B5>(bb, out); break;
    // Any other format yields an all-black frame instead of leaving the host's buffer unwritten.
    default: std::fill_n(out, static_cast<std::size_t>(bb.Width()) * bb.Height(), 0u); break;
    }
}

bool IsPool(D3DPOOL pool)
{
    // This rejects D3DPOOL_SCRATCH and any unknown pool value for every create method that calls
    // it.
    return pool == D3DPOOL_DEFAULT || pool == D3DPOOL_MANAGED || pool == D3DPOOL_SYSTEMMEM;
}

// The window's client size, or 640 x 480 when the window is unknown or has no area.
void ClientSize(HWND hWnd, UINT& width, UINT& height)
{
    RECT rc{};
    // A null window, a failed GetClientRect, or an empty or inverted rectangle (for example a 0 x
    // 0 client area) all fall through to the 640 x 480 default.
    if (hWnd && GetClientRect(hWnd, &rc) && rc.right > rc.left && rc.bottom > rc.top) {
        width = static_cast<UINT>(rc.right - rc.left);
        height = static_cast<UINT>(rc.bottom - rc.top);
        return;
    }
    width = 640;
    height = 480;
}

}  // namespace

// Returns 0 until a device has been destroyed; after that, the count left by the latest destroyed
// device.
unsigned D3D9LeakedObjectsAtLastDeviceRelease()
{
    return g_leakedAtLastRelease.load();
}

// pp is completed in place and may already be partly changed when false comes back, for example
// BackBufferCount set to 1. Reset therefore passes in a copy.
bool IDirect3DDevice9::ResolvePresentParameters(D3DPRESENT_PARAMETERS& pp, HWND hFocusWindow)
{
    // A BackBufferCount of 0 or 1 is accepted here and then normalised to 1 below.
    if (pp.BackBufferCount > 1 || pp.MultiSampleType != D3DMULTISAMPLE_NONE || pp.EnableAutoDepthStencil) return false;
    if (pp.SwapEffect != D3DSWAPEFFECT_DISCARD && pp.SwapEffect != D3DSWAPEFFECT_FLIP &&
        pp.SwapEffect != D3DSWAPEFFECT_COPY)
        return false;
    if (pp.PresentationInterval != D3DPRESENT_INTERVAL_DEFAULT && pp.PresentationInterval != D3DPRESENT_INTERVAL_ONE &&
        pp.PresentationInterval != D3DPRESENT_INTERVAL_IMMEDIATE)
        return false;
    // The adapter's mode supplies the default windowed format and the only refresh rate a
    // full-screen device may request.
    const D3DDISPLAYMODE display = D3D9AdapterDisplayMode();
    pp.BackBufferCount = 1;
    if (pp.Windowed) {
        if (pp.FullScreen_RefreshRateInHz != 0) return false;
        // If either side is 0, both sides are replaced by the client size of hDeviceWindow, or of
        // the focus window when hDeviceWindow is null. For example, 800 x 0 becomes the whole
        // client size, not 800 by the client height.
        if (pp.BackBufferWidth == 0 || pp.BackBufferHeight == 0)
            ClientSize(pp.hDeviceWindow ? pp.hDeviceWindow : hFocusWindow, pp.BackBufferWidth, pp.BackBufferHeight);
        if (pp.BackBufferFormat == D3DFMT_UNKNOWN) pp.BackBufferFormat = display.Format;
    } else {
        // Full screen needs an explicit size and format. A refresh rate of 0 means "any"; any
        // other value must equal the display's rate.
        if (pp.BackBufferWidth == 0 || pp.BackBufferHeight == 0 || pp.BackBufferFormat == D3DFMT_UNKNOWN) return false;
        if (pp.FullScreen_RefreshRateInHz != 0 && pp.FullScreen_RefreshRateInHz != display.RefreshRate) return false;
    }
    // This final check also covers the values filled in above, so a windowed client area wider
    // than 4096 pixels still fails, as does an unsupported desktop format.
    return IsBackBufferFormat(pp.BackBufferFormat) && pp.BackBufferWidth <= kMaxBackBufferSide &&
           pp.BackBufferHeight <= kMaxBackBufferSide;
}

// Each device owns its own core, built with the configured texture budget and caps; GetDeviceCaps
// and MakeTexture read those caps. The state starts at Defaults(), the same state Reset returns
// to. The refresh rate is read once here and paces WaitForVerticalBlank.
IDirect3DDevice9::IDirect3DDevice9(const D3DPRESENT_PARAMETERS& resolved, HWND hFocusWindow)
    : core_(std::make_shared<D3D9DeviceCore>(D3D9Config().textureMemoryBytes, D3D9Config().caps)), pp_(resolved),
      focusWindow_(hFocusWindow), state_(D3D9DeviceState::Defaults()),
      refreshRate_(D3D9AdapterDisplayMode().RefreshRate)
{
    callLog_.Enable(D3D9Config().callLog);
    // A constructor cannot return an HRESULT, so a failed back-buffer allocation becomes
    // bad_alloc. Full screen is entered only after this allocation has succeeded.
    if (FAILED(MakeBackBuffer())) throw std::bad_alloc();
    // A full-screen device takes the whole screen with its focus window, whatever the window's
    // frame: the host shows that window full screen for as long as the device is.
    if (!pp_.Windowed) GetHost().SetFullScreen(true);
}

IDirect3DDevice9::~IDirect3DDevice9()
{
    // pp_ reflects the latest successful Reset, so full screen is left only when the device is
    // still full screen at release.
    if (!pp_.Windowed) GetHost().SetFullScreen(false);
    // The bound textures, buffers, back buffer and render target are dropped first, so the
    // device's own holds are gone before LiveResourceCount is read.
    state_ = D3D9DeviceState{};
    renderTarget_.Reset();
    backBuffer_.Reset();
    const std::size_t leaked = core_->LiveResourceCount();
    // The count is stored even when it is 0, so a clean release replaces an earlier nonzero count.
    g_leakedAtLastRelease = static_cast<unsigned>(leaked);
    if (leaked != 0) std::fprintf(stderr, "d3d9: device released while %zu objects are still referenced\n", leaked);
}

// Builds a back buffer with the size and format in pp_ and makes it the render target as well. It
// is lockable only when D3DPRESENTFLAG_LOCKABLE_BACKBUFFER is set, which SetDialogBoxMode also
// requires.
HRESULT IDirect3DDevice9::MakeBackBuffer()
{
    const bool lockable = (pp_.Flags & D3DPRESENTFLAG_LOCKABLE_BACKBUFFER) != 0;
    IDirect3DSurface9* surface = nullptr;
    try {
        surface =
            new IDirect3DSurface9(core_, IDirect3DSurface9::Kind::BackBuffer, pp_.BackBufferWidth, pp_.BackBufferHeight,
                                  pp_.BackBufferFormat, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, lockable, nullptr);
    } catch (const std::bad_alloc&) {
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    // The swap chain owns it: an internal hold only, so the game's count starts at 0.
    backBuffer_.Reset(surface);
    surface->Release();
    // The render target takes a second internal hold on the same surface. The back buffer
    // therefore stays alive through backBuffer_ after SetRenderTarget switches to another target.
    renderTarget_.Reset(surface);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::TestCooperativeLevel()
{
    Lock lock(core_->Mutex());
    // NotReset, reached through MakeDeviceResettable or a refused Reset, falls to the default case
    // and answers D3DERR_DEVICENOTRESET.
    switch (loss_) {
    case LossState::Operational: return D3D_OK;
    case LossState::Lost: return D3DERR_DEVICELOST;
    default: return D3DERR_DEVICENOTRESET;
    }
}

UINT IDirect3DDevice9::GetAvailableTextureMem()
{
    const ULONGLONG left = core_->AvailableTextureMemory();
    // The 64-bit figure is clamped to fit a UINT. For example, 5 GiB left reports 0xFFFFFFFF
    // bytes.
    return left > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<UINT>(left);
}

HRESULT IDirect3DDevice9::GetDeviceCaps(D3DCAPS9* pCaps)
{
    // The caller gets a copy of the same caps that MakeTexture validates against.
    if (!pCaps) return D3DERR_INVALIDCALL;
    *pCaps = core_->Caps();
    return D3D_OK;
}

HRESULT IDirect3DDevice9::Reset(D3DPRESENT_PARAMETERS* pPresentationParameters)
{
    Lock lock(core_->Mutex());
    if (!pPresentationParameters) return D3DERR_INVALIDCALL;
    // A lost device must first be moved to NotReset by MakeDeviceResettable. Until then Reset
    // changes nothing and reports D3DERR_DEVICELOST.
    if (loss_ == LossState::Lost) return D3DERR_DEVICELOST;
    const std::size_t alive = core_->AliveDefaultPoolObjects();
    // DEFAULT-pool objects the game still references block the reset and leave the device
    // NotReset. Reset can be called again once they are released.
    if (alive != 0) {
        std::fprintf(stderr, "d3d9: Reset refused: %zu DEFAULT-pool objects are still referenced\n", alive);
        loss_ = LossState::NotReset;
        return D3DERR_INVALIDCALL;
    }
    // Working on a copy keeps rejected parameters out of pp_. The caller's struct is written back
    // only on success.
    D3DPRESENT_PARAMETERS pp = *pPresentationParameters;
    if (!ResolvePresentParameters(pp, focusWindow_)) {
        loss_ = LossState::NotReset;
        return D3DERR_INVALIDCALL;
    }
    // previous lets a failed allocation restore pp_, and lets the full-screen switch below compare
    // the old and new windowed modes.
    const D3DPRESENT_PARAMETERS previous = pp_;
    pp_ = pp;
    // The pipeline state returns to its defaults, releasing bound textures and buffers. The old
    // back buffer and render target are dropped before the new one is allocated.
    state_ = D3D9DeviceState::Defaults();
    renderTarget_.Reset();
    backBuffer_.Reset();
    // After this failure the device stays NotReset, so Present answers D3DERR_DEVICELOST until a
    // later Reset succeeds.
    if (FAILED(MakeBackBuffer())) {
        pp_ = previous;
        loss_ = LossState::NotReset;
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    // An open scene and dialog-box mode do not survive a successful reset.
    inScene_ = false;
    dialogBoxMode_ = false;
    loss_ = LossState::Operational;
    // The host is told only when the device switches between windowed and full screen. A
    // full-screen reset from 800 x 600 to 1024 x 768 keeps full screen on without another call.
    if (previous.Windowed != pp_.Windowed) GetHost().SetFullScreen(!pp_.Windowed);
    *pPresentationParameters = pp;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride,
                                  const void* pDirtyRegion)
{
    // Only whole-buffer presents to the device window are accepted. Any rectangle, region or
    // window override fails before the lock is taken.
    if (pSourceRect || pDestRect || hDestWindowOverride || pDirtyRegion) return D3DERR_INVALIDCALL;
    UINT interval = D3DPRESENT_INTERVAL_DEFAULT;
    {
        Lock lock(core_->Mutex());
        // The interval is copied under the lock so that the wait below can run after the lock is
        // released, leaving the device usable by other threads during the sleep.
        interval = pp_.PresentationInterval;
        // Both Lost and NotReset answer D3DERR_DEVICELOST here, and nothing is shown or counted.
        if (loss_ != LossState::Operational) return D3DERR_DEVICELOST;
        const D3D9PixelBuffer& bb = backBuffer_->Pixels();
        // The back buffer is sent to the host, not the current render target. The lambda composes
        // it into the host's buffer while the device lock still guards the pixels.
        GetHost().WriteFrame(static_cast<int>(bb.Width()), static_cast<int>(bb.Height()),
                             [&bb](std::uint32_t* out) { ComposeFrame(bb, out); });
        ++presentCount_;
        D3D9CallRecord record;
        record.kind = D3D9CallRecord::Kind::Present;
        // The log entry points at the presented surface, just as SetRenderTarget's entry points at
        // its target.
        record.target = backBuffer_.Get();
        callLog_.Add(std::move(record));
    }
    // D3DPRESENT_INTERVAL_DEFAULT and D3DPRESENT_INTERVAL_ONE both wait here; only IMMEDIATE skips
    // the wait.
    if (interval != D3DPRESENT_INTERVAL_IMMEDIATE) WaitForVerticalBlank();
    ThreadSafePoint();
    return D3D_OK;
}

void IDirect3DDevice9::WaitForVerticalBlank() const
{
    // With frame pacing off, Present returns at once whatever interval was requested.
    if (!FramePaceKept()) {
        return;
    }
    // A refresh rate of 0 is treated as 60 Hz, which gives a period of 16.67 ms.
    const double period = 1000.0 / (refreshRate_ ? refreshRate_ : 60);
    const double now = timeGetTime();
    // Blanks fall on whole multiples of the period, counted from zero on the timeGetTime clock. At
    // now = 1000 ms and a 16.67 ms period, floor(60.0) + 1 = 61, so next = 1016.67 ms and the
    // sleep is ceil(16.67) = 17 ms. At a time exactly on a blank, the wait is a full period.
    const double next = (std::floor(now / period) + 1) * period;
    Sleep(static_cast<DWORD>(std::ceil(next - now)));
}

HRESULT IDirect3DDevice9::GetBackBuffer(UINT iSwapChain, UINT iBackBuffer, D3DBACKBUFFER_TYPE Type,
                                        IDirect3DSurface9** ppBackBuffer)
{
    Lock lock(core_->Mutex());
    if (!ppBackBuffer) return D3DERR_INVALIDCALL;
    *ppBackBuffer = nullptr;
    // Only the single mono back buffer of swap chain 0 exists. This also fails while there is no
    // back buffer, as after a failed Reset.
    if (iSwapChain != 0 || iBackBuffer != 0 || Type != D3DBACKBUFFER_TYPE_MONO || !backBuffer_)
        return D3DERR_INVALIDCALL;
    // Adds a game reference on top of the swap chain's internal hold; the caller has to release
    // it.
    backBuffer_->AddRef();
    *ppBackBuffer = backBuffer_.Get();
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetDialogBoxMode(BOOL bEnableDialogs)
{
    Lock lock(core_->Mutex());
    // Only a device with a lockable back buffer accepts dialog-box mode. The flag is only stored
    // here, read through DialogBoxMode, and cleared by Reset.
    if ((pp_.Flags & D3DPRESENTFLAG_LOCKABLE_BACKBUFFER) == 0) return D3DERR_INVALIDCALL;
    dialogBoxMode_ = bEnableDialogs != FALSE;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format,
                                        D3DPOOL Pool, IDirect3DTexture9** ppTexture, HANDLE* pSharedHandle)
{
    // Shared handles are refused. Textures made through this path start with cleared texels.
    if (pSharedHandle) return D3DERR_INVALIDCALL;
    return MakeTexture(Width, Height, Levels, Usage, Format, Pool, ppTexture, true);
}

HRESULT IDirect3DDevice9::CreateTextureToFill(UINT Width, UINT Height, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                              IDirect3DTexture9** ppTexture)
{
    // Always a single level, with texels left uncleared for the caller to fill.
    return MakeTexture(Width, Height, 1, Usage, Format, Pool, ppTexture, false);
}

HRESULT IDirect3DDevice9::MakeTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                      IDirect3DTexture9** ppTexture, bool bCleared)
{
    // The output is nulled first, so every failure below leaves *ppTexture null.
    if (!ppTexture) return D3DERR_INVALIDCALL;
    *ppTexture = nullptr;
    const D3DCAPS9& caps = core_->Caps();
    if (Width == 0 || Height == 0 || Width > caps.MaxTextureWidth || Height > caps.MaxTextureHeight)
        return D3DERR_INVALIDCALL;
    // The POW2 and SQUAREONLY caps apply only when the core's caps carry them. For example, 256 x
    // 128 passes POW2 but fails SQUAREONLY.
    if ((caps.TextureCaps & D3DPTEXTURECAPS_POW2) && (!IsPow2(Width) || !IsPow2(Height))) return D3DERR_INVALIDCALL;
    if ((caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) && Width != Height) return D3DERR_INVALIDCALL;
    // Levels 0 and 1 both give one level; any request for more levels fails.
    if (Levels > 1 || !D3D9IsColorFormat(Format) || !IsPool(Pool)) return D3DERR_INVALIDCALL;
    // Any usage bit other than RENDERTARGET and DYNAMIC is rejected.
    if (Usage & ~(D3DUSAGE_RENDERTARGET | D3DUSAGE_DYNAMIC)) return D3DERR_INVALIDCALL;
    if ((Usage & D3DUSAGE_RENDERTARGET) && Pool != D3DPOOL_DEFAULT) return D3DERR_INVALIDCALL;
    if ((Usage & D3DUSAGE_DYNAMIC) && Pool == D3DPOOL_MANAGED) return D3DERR_INVALIDCALL;

    // Charging and creation happen under one lock, so two threads cannot both pass the budget
    // check for the same remaining bytes.
    Lock lock(core_->Mutex());
    // SYSTEMMEM textures cost nothing against the budget. A 256 x 256 DEFAULT texture is charged
    // BytesFor(256, 256, Format), while the same texture in SYSTEMMEM has bytes = 0.
    const bool charged = Pool == D3DPOOL_DEFAULT || Pool == D3DPOOL_MANAGED;
    const ULONGLONG bytes = charged ? D3D9PixelBuffer::BytesFor(Width, Height, Format) : 0;
    if (charged && !core_->ChargeTextureMemory(bytes)) return D3DERR_OUTOFVIDEOMEMORY;
    try {
        *ppTexture = new IDirect3DTexture9(core_, Width, Height, Format, Usage, Pool, bytes, bCleared);
    } catch (const std::bad_alloc&) {
        // The same amount that was charged is refunded, which is 0 for SYSTEMMEM.
        core_->RefundTextureMemory(bytes);
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateVertexBuffer(UINT Length, DWORD Usage, DWORD FVF, D3DPOOL Pool,
                                             IDirect3DVertexBuffer9** ppVertexBuffer, HANDLE* pSharedHandle)
{
    if (!ppVertexBuffer || pSharedHandle) return D3DERR_INVALIDCALL;
    *ppVertexBuffer = nullptr;
    // Usage and FVF are passed to the buffer unchecked.
    if (Length == 0 || !IsPool(Pool)) return D3DERR_INVALIDCALL;
    // A length over 64 MiB or the configuration's failure switch gives out-of-memory. Buffers are
    // not charged against the texture budget.
    if (Length > kMaxBufferBytes || D3D9Config().failCreateVertexBuffer) return D3DERR_OUTOFVIDEOMEMORY;
    try {
        *ppVertexBuffer = new IDirect3DVertexBuffer9(core_, Length, Usage, FVF, Pool);
    } catch (const std::bad_alloc&) {
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateIndexBuffer(UINT Length, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                            IDirect3DIndexBuffer9** ppIndexBuffer, HANDLE* pSharedHandle)
{
    if (!ppIndexBuffer || pSharedHandle) return D3DERR_INVALIDCALL;
    *ppIndexBuffer = nullptr;
    if (Length == 0 || !IsPool(Pool) || (Format != D3DFMT_INDEX16 && Format != D3DFMT_INDEX32))
        return D3DERR_INVALIDCALL;
    // The same size limit applies as for vertex buffers, with a separate configuration switch.
    if (Length > kMaxBufferBytes || D3D9Config().failCreateIndexBuffer) return D3DERR_OUTOFVIDEOMEMORY;
    try {
        *ppIndexBuffer = new IDirect3DIndexBuffer9(core_, Length, Usage, Format, Pool);
    } catch (const std::bad_alloc&) {
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateOffscreenPlainSurface(UINT Width, UINT Height, D3DFORMAT Format, D3DPOOL Pool,
                                                      IDirect3DSurface9** ppSurface, HANDLE* pSharedHandle)
{
    if (!ppSurface || pSharedHandle) return D3DERR_INVALIDCALL;
    *ppSurface = nullptr;
    if (Width == 0 || Height == 0 || Width > kMaxPlainSurfaceSide || Height > kMaxPlainSurfaceSide)
        return D3DERR_INVALIDCALL;
    // Plain surfaces are made lockable and have no container, so they count their own references.
    if (Pool != D3DPOOL_SYSTEMMEM || !D3D9IsColorFormat(Format)) return D3DERR_INVALIDCALL;
    try {
        *ppSurface = new IDirect3DSurface9(core_, IDirect3DSurface9::Kind::OffscreenPlain, Width, Height, Format, 0,
                                           Pool, true, nullptr);
    } catch (const std::bad_alloc&) {
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::UpdateSurface(IDirect3DSurface9* pSourceSurface, const RECT* pSourceRect,
                                        IDirect3DSurface9* pDestinationSurface, const POINT* pDestPoint)
{
    Lock lock(core_->Mutex());
    if (!pSourceSurface || !pDestinationSurface) return D3DERR_INVALIDCALL;
    IDirect3DSurface9& src = *pSourceSurface;
    IDirect3DSurface9& dst = *pDestinationSurface;
    // Only SYSTEMMEM to DEFAULT copies between surfaces of one format are accepted; no format
    // conversion takes place.
    if (src.Pool() != D3DPOOL_SYSTEMMEM || dst.Pool() != D3DPOOL_DEFAULT || src.Format() != dst.Format())
        return D3DERR_INVALIDCALL;
    // A locked surface has its pixels lent out through LockRect, so copying is refused while
    // either surface is locked.
    if (src.IsLocked() || dst.IsLocked()) return D3DERR_INVALIDCALL;
    RECT r{0, 0, static_cast<LONG>(src.Width()), static_cast<LONG>(src.Height())};
    if (pSourceRect) r = *pSourceRect;
    // Right and bottom are exclusive. On a 64 x 64 source, {0,0,64,64} passes and {0,0,65,64}
    // fails.
    if (r.left < 0 || r.top < 0 || r.left >= r.right || r.top >= r.bottom || static_cast<UINT>(r.right) > src.Width() ||
        static_cast<UINT>(r.bottom) > src.Height())
        return D3DERR_INVALIDCALL;
    const LONG dx = pDestPoint ? pDestPoint->x : 0;
    const LONG dy = pDestPoint ? pDestPoint->y : 0;
    const LONG w = r.right - r.left;
    const LONG h = r.bottom - r.top;
    // The sums are widened to 64 bits so a large destination point cannot wrap around. For
    // example, dx = 100 with w = 64 on a 128-wide target gives 164 > 128, and the call fails.
    if (dx < 0 || dy < 0 || static_cast<ULONGLONG>(dx) + w > dst.Width() ||
        static_cast<ULONGLONG>(dy) + h > dst.Height())
        return D3DERR_INVALIDCALL;
    // While lost or not reset, a valid copy reports success without copying, whereas
    // GetRenderTargetData reports D3DERR_DEVICELOST in the same situation.
    if (loss_ != LossState::Operational) return D3D_OK;
    dst.Pixels().CopyBlock(src.Pixels(), static_cast<UINT>(r.left), static_cast<UINT>(r.top), static_cast<UINT>(w),
                           static_cast<UINT>(h), static_cast<UINT>(dx), static_cast<UINT>(dy));
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetRenderTargetData(IDirect3DSurface9* pRenderTarget, IDirect3DSurface9* pDestSurface)
{
    Lock lock(core_->Mutex());
    if (!pRenderTarget || !pDestSurface || !pRenderTarget->IsRenderTarget()) return D3DERR_INVALIDCALL;
    if (pDestSurface->Pool() != D3DPOOL_SYSTEMMEM || pDestSurface->IsLocked()) return D3DERR_INVALIDCALL;
    // Width, height and format must match exactly, since the whole surface is copied with no
    // stretching or conversion.
    if (pRenderTarget->Width() != pDestSurface->Width() || pRenderTarget->Height() != pDestSurface->Height() ||
        pRenderTarget->Format() != pDestSurface->Format())
        return D3DERR_INVALIDCALL;
    if (loss_ != LossState::Operational) return D3DERR_DEVICELOST;
    pDestSurface->Pixels().CopyPixelsFrom(pRenderTarget->Pixels());
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetRenderTarget(DWORD RenderTargetIndex, IDirect3DSurface9* pRenderTarget)
{
    Lock lock(core_->Mutex());
    // Only index 0 exists, and null cannot unbind it; the surface must be a render target.
    if (RenderTargetIndex != 0 || !pRenderTarget || !pRenderTarget->IsRenderTarget()) return D3DERR_INVALIDCALL;
    // The device takes an internal hold, so the target stays alive while bound even after the game
    // releases its own reference.
    renderTarget_.Reset(pRenderTarget);
    D3D9CallRecord record;
    record.kind = D3D9CallRecord::Kind::SetRenderTarget;
    record.target = pRenderTarget;
    callLog_.Add(std::move(record));
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetRenderTarget(DWORD RenderTargetIndex, IDirect3DSurface9** ppRenderTarget)
{
    Lock lock(core_->Mutex());
    if (RenderTargetIndex != 0 || !ppRenderTarget || !renderTarget_) return D3DERR_INVALIDCALL;
    // The caller receives a new reference and must release it.
    renderTarget_->AddRef();
    *ppRenderTarget = renderTarget_.Get();
    return D3D_OK;
}

HRESULT IDirect3DDevice9::BeginScene()
{
    Lock lock(core_->Mutex());
    // Scenes are only a flag here; the draw methods check it, and Reset clears it.
    if (inScene_) return D3DERR_INVALIDCALL;
    inScene_ = true;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::EndScene()
{
    Lock lock(core_->Mutex());
    if (!inScene_) return D3DERR_INVALIDCALL;
    inScene_ = false;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetRenderState(D3DRENDERSTATETYPE State, DWORD Value)
{
    Lock lock(core_->Mutex());
    // Only the state index is bounded by the table size; values are stored without validation.
    if (State >= D3D9_RENDER_STATE_COUNT) return D3DERR_INVALIDCALL;
    state_.renderStates[State] = Value;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue)
{
    Lock lock(core_->Mutex());
    if (State >= D3D9_RENDER_STATE_COUNT || !pValue) return D3DERR_INVALIDCALL;
    *pValue = state_.renderStates[State];
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetTexture(DWORD Stage, IDirect3DTexture9* pTexture)
{
    Lock lock(core_->Mutex());
    if (Stage >= D3D9_MAX_STAGES) return D3DERR_INVALIDCALL;
    // Null unbinds the stage; any other texture is kept through an internal hold.
    if (pTexture && pTexture->Pool() == D3DPOOL_SYSTEMMEM) return D3DERR_INVALIDCALL;
    state_.textures[Stage].Reset(pTexture);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value)
{
    Lock lock(core_->Mutex());
    // Both the stage and the state type are bounded by the table dimensions before indexing.
    if (Stage >= D3D9_MAX_STAGES || Type >= D3D9_STAGE_STATE_COUNT) return D3DERR_INVALIDCALL;
    state_.stageStates[Stage][Type] = Value;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD* pValue)
{
    Lock lock(core_->Mutex());
    if (Stage >= D3D9_MAX_STAGES || Type >= D3D9_STAGE_STATE_COUNT || !pValue) return D3DERR_INVALIDCALL;
    *pValue = state_.stageStates[Stage][Type];
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value)
{
    Lock lock(core_->Mutex());
    if (Sampler >= D3D9_MAX_STAGES || Type >= D3D9_SAMPLER_STATE_COUNT) return D3DERR_INVALIDCALL;
    state_.samplerStates[Sampler][Type] = Value;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD* pValue)
{
    Lock lock(core_->Mutex());
    if (Sampler >= D3D9_MAX_STAGES || Type >= D3D9_SAMPLER_STATE_COUNT || !pValue) return D3DERR_INVALIDCALL;
    *pValue = state_.samplerStates[Sampler][Type];
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetFVF(DWORD FVF)
{
    Lock lock(core_->Mutex());
    // Any value is stored as given; it is checked only when a draw uses it.
    state_.fvf = FVF;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetFVF(DWORD* pFVF)
{
    Lock lock(core_->Mutex());
    if (!pFVF) return D3DERR_INVALIDCALL;
    *pFVF = state_.fvf;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9* pStreamData, UINT OffsetInBytes,
                                          UINT Stride)
{
    Lock lock(core_->Mutex());
    // Null pStreamData unbinds stream 0. Offset and stride are stored without checks until a draw
    // reads them.
    if (StreamNumber != 0) return D3DERR_INVALIDCALL;
    state_.streamSource.Reset(pStreamData);
    state_.streamOffset = OffsetInBytes;
    state_.streamStride = Stride;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetIndices(IDirect3DIndexBuffer9* pIndexData)
{
    Lock lock(core_->Mutex());
    // Null unbinds the index buffer.
    state_.indices.Reset(pIndexData);
    return D3D_OK;
}

void IDirect3DDevice9::SimulateDeviceLoss()
{
    Lock lock(core_->Mutex());
    // This works from any state, including NotReset, and sends the device back to Lost.
    loss_ = LossState::Lost;
}

void IDirect3DDevice9::MakeDeviceResettable()
{
    Lock lock(core_->Mutex());
    // Only Lost moves to NotReset; an operational device is left unchanged.
    if (loss_ == LossState::Lost) loss_ = LossState::NotReset;
}

IDirect3DDevice9::LossState IDirect3DDevice9::DeviceLossState() const
{
    Lock lock(core_->Mutex());
    return loss_;
}

unsigned IDirect3DDevice9::PresentCount() const
{
    Lock lock(core_->Mutex());
    return presentCount_;
}

D3D9DeviceState IDirect3DDevice9::SaveState() const
{
    Lock lock(core_->Mutex());
    return state_;
}

void IDirect3DDevice9::RestoreState(const D3D9DeviceState& state)
{
    Lock lock(core_->Mutex());
    // The whole state is replaced, including bound textures, stream source and indices.
    state_ = state;
}
