// Cost of one play frame with 1000 shots in flight against 100 characters at the default speed
// level 10 (ten sub-steps a frame), every character acting and met by the shots although most lie
// outside the view: every shot's bookkeeping, homing (a third fly straight, a third chase the
// hero, a third swing in a wave), movement, off-screen and block tests. The
// stage is written and loaded through the test harness's play harness; shots that leave are
// replaced before the next frame (outside the timing). BM_ShotsInFlight reports the time per
// frame and "share_pct", that time as a percentage of the 16.7 ms of a frame at 60 frames a
// second (goal: under 10). Build with -DCMAKE_BUILD_TYPE=Release and without sanitizers for
// meaningful numbers.
//
// BM_VolleyEnds/N/D: one frame in which a volley of N shots of one faction, all chasing the hero,
// ends at once (a lifetime of 0 ends each in its first sub-step); with D = 1 the hero leaves the
// shots' sight first (as at its death), so that every shot loses its target before it ends. The
// volley is fired before the frame, outside the timing. Reports "frame_ms" and "share_pct". Ending
// a shot must not cost more in a larger group: the frame at 16000 shots should cost about four
// times the frame at 4000.
// Before each shot kept its places in the lists that name it, every end walked its faction group
// and its target's list of aiming shots, and a target's release looked each of its aiming shots up
// in the whole shot list: a volley of 15,875 shots cost 0.39 s in the frame in which it ended
// (3,937 shots: 0.07 s). After, on a shared 8-core machine under a load average of 25-30 (wall
// time, indicative): BM_VolleyEnds/4000/0 0.66 ms, /16000/0 3.3-7.0 ms; /4000/1 0.66 ms,
// /16000/1 5.9-14.7 ms.
#include <benchmark/benchmark.h>

#include <chrono>

#include "PlayFrameBench.h"
#include "definitions/cEdCommand.h"
#include "objects/flow/CommandInstance.h"
#include "objects/shot/ShotLaunch.h"
#include "objects/shot/cShot.h"

namespace {

constexpr int kCharacters = 100;
constexpr int kShots = 1000;

// Tops the stage up to kShots shots fired by the characters in turn, in every direction.
void TopUp(cSceneStage& scene)
{
    static const int kHoming[3] = {0, 4, 8};
    int n = static_cast<int>(scene.m_ShotList.size());
    auto owner = CharaList.begin();
    while (n < kShots && !CharaList.empty()) {
        cEdShot def;
        def.m_bOwnerFaction = 1;
        def.m_nBlockMode = 1;
        def.m_nSpeed = 10;
        def.m_nAimKind = static_cast<std::int8_t>(kHoming[n % 3]);
        def.m_nAimParam[0] = def.m_nAimKind == 8 ? 1 : 0;
        def.m_nAimParam[1] = def.m_nAimKind == 8 ? 10 : 30;
        SHOTLAUNCH launch;
        launch.speed = 1.0;
        VelocityFromAngle(launch, (n * 37) % 360);
        launch.x = static_cast<int>(owner->x);
        launch.y = static_cast<int>(owner->y);
        cShot shot;
        shot.Init(scene.m_nShotSerial++, *owner, SHOTCMD_SHOT, def, launch);
        AddShotObject(scene.m_ShotList, shot);
        ++n;
        if (++owner == CharaList.end()) {
            owner = CharaList.begin();
        }
    }
}

void BM_ShotsInFlight(benchmark::State& state)
{
    double shots = 0.0;
    std::int64_t frames = 0;
    playbench::TimePlayFrames(state, playbench::FlyingCharacters(kCharacters, 20),
                              [&](testsupport::PlayHarness& harness) {
                                  TopUp(harness.Scene());
                                  shots += static_cast<double>(harness.Scene().m_ShotList.size());
                                  ++frames;
                              });
    state.counters["shots"] = frames > 0 ? shots / frames : 0.0;
}
BENCHMARK(BM_ShotsInFlight)->Unit(benchmark::kMicrosecond);

// Fires a volley of n shots from the first character, each chasing the hero (the characters' target
// from their set-up) and ending in its first sub-step, as the shot command spawns them.
void FireVolley(cSceneStage& scene, cEdCommand& command, int n)
{
    if (CharaList.empty()) {
        return;
    }
    cChara& owner = CharaList.front();
    cEdShot& def = *command.m_lpShot;
    def.m_bOwnerFaction = 1;
    def.m_nAimKind = 6;
    def.m_nAimParam[0] = 0;
    def.m_nAimParam[1] = 30;
    def.m_bLimitTime = 1;
    def.m_nLifeTime = 0;
    COMMANDINSTANCE inst;
    inst.command = &command;
    for (int i = 0; i < n; ++i) {
        SHOTLAUNCH launch;
        launch.speed = 1.0;
        VelocityFromAngle(launch, (i * 37) % 360);
        launch.x = static_cast<int>(owner.x);
        launch.y = static_cast<int>(owner.y);
        SpawnLaunchObject(&scene.m_ShotList, launch, owner, inst, def);
    }
}

void BM_VolleyEnds(benchmark::State& state)
{
    testsupport::PlayHarness harness(playbench::FlyingCharacters(2, 20));
    if (!playbench::StartPlay(state, harness)) {
        return;
    }
    cEdCommand command;
    command.m_nKind = SHOTCMD_SHOT;
    command.NewShot();
    const int n = static_cast<int>(state.range(0));
    const bool heroLeaves = state.range(1) != 0;
    double totalMs = 0.0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FireVolley(harness.Scene(), command, n);
        harness.Flow().UpdateInput(Input);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        if (heroLeaves && !Player.empty()) {
            ReleaseAimingShots(Player[P1]);
        }
        harness.Scene().Main();
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ++frames;
        if (!harness.Scene().m_ShotList.empty()) {
            state.SkipWithError("the volley did not end in its frame");
            break;
        }
    }
    state.counters["frame_ms"] = frames > 0 ? totalMs / frames : 0.0;
    state.counters["share_pct"] = frames > 0 ? 100.0 * totalMs / frames / playbench::kFrameMs : 0.0;
}
BENCHMARK(BM_VolleyEnds)->ArgsProduct({{4000, 16000}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
