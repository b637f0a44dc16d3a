// Cost on the game thread of a frame that asks for 100 sound effects, with the main window on the
// benchmark's thread served by a message loop like the player's (one message, then Sleep (1)).
// BM_SoundRequests times the frame through PlaySE (queued for the main thread) and, on the same
// windows, through a SendMessage of each request that waits for the main thread as PlaySE once
// did. It reports both as a share of the 16.7 ms of a frame at 60 frames a second
// ("playse_share", goal: under 0.05; "send_share" for comparison), and "played" is 1 when every
// request reached the window procedure in the order it was asked.
// Figures come from the shipped build (bash scripts/build.sh release bench_sound_requests).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "core/AppGlobals.h"
#include "core/MainWindowRequests.h"
#include "platform/hostapi/Host.h"
#include "platform/win/Messages.h"
#include "platform/win/Time.h"
#include "sound/SoundEffects.h"

namespace {

constexpr int kSoundsPerFrame = 100;
constexpr int kFrames = 20;
constexpr double kFrameMs = 1000.0 / 60;

std::vector<int>& Played()
{
    static std::vector<int> played;
    return played;
}

LRESULT RequestWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_PLAYSE) {
        Played().push_back(static_cast<int>(wParam));
        return 0;
    }
    if (uMsg == WM_PLAYQUEUEDSE) {
        PlayQueuedSE();
        return 0;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

HWND BenchWindow()
{
    static const HWND hWnd = [] {
        setenv("QB_HEADLESS", "1", 1);
        SetHost(CreateHeadlessHost());
        RegisterClassA("QbSoundRequestsBench", RequestWindowProc);
        return CreateWindowExA(0, "QbSoundRequestsBench", "bench", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr);
    }();
    return hWnd;
}

using Clock = std::chrono::steady_clock;

struct FrameJob {
    std::atomic<bool> done{false};
    double playSeMs = 0;  // per frame
    double sendMs = 0;
};

double TimeFrames(bool bSend)
{
    double ms = 0;
    for (int f = 0; f < kFrames; ++f) {
        const auto start = Clock::now();
        for (int i = 0; i < kSoundsPerFrame; ++i) {
            const int n = 1 + i % 16;
            if (bSend) {
                SendMessage(hWndMain.load(), WM_PLAYSE, static_cast<WPARAM>(n), 0);
            } else {
                PlaySE(n);
            }
        }
        ms += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        Sleep(5);  // the rest of the frame: the main thread catches up
    }
    return ms / kFrames;
}

unsigned GameThread(void* lpParam)
{
    auto& job = *static_cast<FrameJob*>(lpParam);
    job.playSeMs = TimeFrames(false);
    job.sendMs = TimeFrames(true);
    job.done = true;
    return 0;
}

void BM_SoundRequests(benchmark::State& state)
{
    hWndMain = BenchWindow();
    double playSe = 0;
    double send = 0;
    bool bInOrder = true;
    for (auto _ : state) {
        Played().clear();
        FrameJob job;
        if (!thGame.Start(GameThread, &job)) {
            state.SkipWithError("the game thread could not be started");
            break;
        }
        MSG msg;
        while (!job.done) {
            if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessage(&msg);
            }
            Sleep(1);
        }
        thGame.Wait();
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessage(&msg);
        }
        playSe += job.playSeMs;
        send += job.sendMs;
        const std::vector<int>& played = Played();
        bInOrder = bInOrder && played.size() == 2u * kFrames * kSoundsPerFrame;
        for (std::size_t i = 0; i < played.size() && bInOrder; ++i) {
            bInOrder = played[i] == 1 + static_cast<int>(i % kSoundsPerFrame) % 16;
        }
    }
    hWndMain = nullptr;
    const double runs = static_cast<double>(state.iterations());
    state.counters["playse_share"] = playSe / runs / kFrameMs;
    state.counters["send_share"] = send / runs / kFrameMs;
    state.counters["played"] = bInOrder ? 1 : 0;
}
BENCHMARK(BM_SoundRequests)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
