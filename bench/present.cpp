// Cost of showing a frame: the program's present path against bare SDL2 showing the same frames.
//   ours: a 640 x 480 x 32 back buffer flipped to the primary surface (the flip composes the
//         visible picture straight into the host's frame storage), then the SDL host's pump on
//         the main thread (the texture upload, the copy to the window, the present).
//   sdl:  SDL_UpdateTexture + SDL_RenderCopy + SDL_RenderPresent of the same pixels, on a window
//         of the same size with a renderer made the same way.
// Counters: "ours_ms" (wall time of one present; goal under 0.25), "ours_over_sdl" (CPU time of
// this process per present, ours over SDL's; goal at most 1.25), "sdl_ms", and the CPU times.
// The CPU time leaves out the display server's share. Needs a video driver: under Xvfb
// (xvfb-run -s "-screen 0 1024x768x24" ...) the x11 driver, or SDL_VIDEODRIVER=dummy or offscreen.
// Figures come from the shipped build: bash scripts/build.sh release bench_present (-O3 with
// debug information, no sanitizers), then build/release/bench/bench_present.
// Measured with SDL_VIDEODRIVER=dummy on a shared 8-core machine (load average 10-20), the ratio
// being this process's CPU time per present, ours over bare SDL's; six runs of each build, three
// of them taken turn about with the other build:
//   before (the flip composed into a kept picture, then the host copied that into its frame
//   store, two passes of our own): ours_cpu_ms 0.17-0.21, sdl_cpu_ms 0.084-0.097,
//   ours_over_sdl 2.06-2.20; ours_ms 0.17-0.22, sdl_ms 0.085-0.10.
//   after (the flip composes straight into the frame storage the host lends, one pass):
//   ours_cpu_ms 0.12-0.15, sdl_cpu_ms 0.080-0.088, ours_over_sdl 1.54-1.71; ours_ms 0.12-0.15,
//   sdl_ms 0.08-0.09. Again on 11 December 2026 (load 1-5, one run): ours_cpu_ms 0.112,
//   sdl_cpu_ms 0.076, ours_over_sdl 1.47; ours_ms 0.115, sdl_ms 0.079.
//   On the merged main, 12 December 2026 (load about 1, three runs): ours_cpu_ms 0.204-0.216,
//   sdl_cpu_ms 0.129-0.147, ours_over_sdl 1.47-1.59; ours_ms 0.205-0.217, sdl_ms 0.129-0.147.
// What is left over SDL is that one pass: the compose runs at memory speed, as fast as one of
// SDL's own copies, while bare SDL starts from pixels already in the texture's format. Going lower
// would need the compose to write into the texture's own memory, which only the main thread may
// lock while the game thread composes.
// Under Xvfb (x11 driver) the window system's share dominates both sides: ours_over_sdl 1.09-1.11
// before, 1.05-1.06 after; ours_ms 2.3-3.0 against sdl_ms 2.3-2.9.
// On X both sides draw with SDL's software renderer, as the host does (OpenGL over X dies with a
// server that ends during a present). Its cost against OpenGL (Mesa's llvmpipe, the GL of a
// machine without a graphics card), Xvfb 1280x1024, shared 8-core machine at load 20-25, two runs
// of each taken turn about (OpenGL through SDL_RENDER_DRIVER=opengl): software ours_ms 4.1-5.3,
// ours_cpu_ms 3.0-3.9; OpenGL ours_ms 4.1-10.1, ours_cpu_ms 2.9-3.7. At 640 x 480 the two cost
// about the same here; with a graphics card OpenGL would take the scaling of a large window off the
// CPU, which the software renderer does itself (smoothed where the scale is not a whole number).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <time.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/ddraw/DirectDraw.h"
#include "platform/host/SdlHost.h"
#include "platform/hostapi/Host.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

double CpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

double WallMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::uint32_t PatternPixel(int x, int y, int frame)
{
    return static_cast<std::uint32_t>((((x + frame) * 37) & 0xFF) << 16 | ((y * 59) & 0xFF) << 8 | ((x ^ y) & 0xFF));
}

struct TIMES {
    double wallMs = 0.0;
    double cpuMs = 0.0;
};

// The program's side: DirectDraw in full screen at 640 x 480 x 32 with one back buffer, shown
// through the SDL host made the program's way.
class Ours {
public:
    bool Open()
    {
        std::string error;
        std::unique_ptr<Host> host = CreateSdlHost(error);
        if (!host) return false;
        HostWindowSpec spec;
        spec.clientWidth = kWidth;
        spec.clientHeight = kHeight;
        if (!host->OpenWindow(reinterpret_cast<HWND__*>(static_cast<std::uintptr_t>(1)), spec)) return false;
        SetHost(std::move(host));
        const HWND hWnd = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(1));
        if (DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&m_dd), IID_IDirectDraw7, nullptr) != DD_OK ||
            m_dd->SetCooperativeLevel(hWnd, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN) != DD_OK ||
            m_dd->SetDisplayMode(kWidth, kHeight, 32, 0, 0) != DD_OK)
            return false;
        DDSURFACEDESC2 desc{};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
        desc.dwBackBufferCount = 1;
        if (m_dd->CreateSurface(&desc, &m_primary, nullptr) != DD_OK) return false;
        DDSCAPS2 caps{};
        caps.dwCaps = DDSCAPS_BACKBUFFER;
        return m_primary->GetAttachedSurface(&caps, &m_back) == DD_OK;
    }
    ~Ours()
    {
        if (m_primary != nullptr) m_primary->Release();
        if (m_dd != nullptr) m_dd->Release();
        SetHost(nullptr);
    }
    // Draws frame into the back buffer (outside the timing).
    void Draw(int frame)
    {
        DDSURFACEDESC2 locked{};
        locked.dwSize = sizeof(locked);
        if (m_back->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr) != DD_OK) return;
        for (int y = 0; y < kHeight; ++y) {
            auto* row = reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.lpSurface) + y * locked.lPitch);
            for (int x = 0; x < kWidth; ++x) row[x] = PatternPixel(x, y, frame);
        }
        m_back->Unlock(nullptr);
    }
    void Present()
    {
        m_primary->Flip(nullptr, DDFLIP_WAIT | DDFLIP_NOVSYNC);
        GetHost().Pump();
    }

private:
    IDirectDraw7* m_dd = nullptr;
    IDirectDrawSurface7* m_primary = nullptr;
    IDirectDrawSurface7* m_back = nullptr;
};

// Bare SDL2 on a window of the same size, the renderer chosen as the host chooses it.
class Bare {
public:
    bool Open()
    {
        m_window = SDL_CreateWindow("bare", 0, 0, kWidth, kHeight, SDL_WINDOW_SHOWN);
        if (m_window == nullptr) return false;
        m_renderer = CreateWindowRenderer(m_window);
        if (m_renderer == nullptr) return false;
        m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
        m_pixels.resize(static_cast<size_t>(kWidth) * kHeight);
        return m_texture != nullptr;
    }
    ~Bare()
    {
        if (m_texture != nullptr) SDL_DestroyTexture(m_texture);
        if (m_renderer != nullptr) SDL_DestroyRenderer(m_renderer);
        if (m_window != nullptr) SDL_DestroyWindow(m_window);
    }
    void Draw(int frame)
    {
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) m_pixels[static_cast<size_t>(y) * kWidth + x] = PatternPixel(x, y, frame);
        }
    }
    void Present()
    {
        SDL_UpdateTexture(m_texture, nullptr, m_pixels.data(), kWidth * 4);
        SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
        SDL_RenderPresent(m_renderer);
    }

private:
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    std::vector<std::uint32_t> m_pixels;
};

template <typename SIDE>
void TimeOne(SIDE& side, int frame, TIMES& total)
{
    side.Draw(frame);
    const double wall = WallMs();
    const double cpu = CpuMs();
    side.Present();
    total.cpuMs += CpuMs() - cpu;
    total.wallMs += WallMs() - wall;
}

void BM_Present(benchmark::State& state)
{
    Ours ours;
    if (!ours.Open()) {
        state.SkipWithError("no window for the program's side (is a video driver there?)");
        return;
    }
    Bare bare;
    if (!bare.Open()) {
        state.SkipWithError("no window for bare SDL");
        return;
    }
    TIMES oursTotal;
    TIMES sdlTotal;
    std::int64_t frames = 0;
    for (auto _ : state) {
        // Side by side, turn about, so that both meet the same machine load.
        TimeOne(ours, static_cast<int>(frames), oursTotal);
        TimeOne(bare, static_cast<int>(frames), sdlTotal);
        ++frames;
    }
    const double n = frames > 0 ? static_cast<double>(frames) : 1.0;
    state.counters["ours_ms"] = oursTotal.wallMs / n;
    state.counters["sdl_ms"] = sdlTotal.wallMs / n;
    state.counters["ours_cpu_ms"] = oursTotal.cpuMs / n;
    state.counters["sdl_cpu_ms"] = sdlTotal.cpuMs / n;
    state.counters["ours_over_sdl"] = sdlTotal.cpuMs > 0.0 ? oursTotal.cpuMs / sdlTotal.cpuMs : 0.0;
}
BENCHMARK(BM_Present)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
