// Frames of valid stages with one extreme value in them, each of which once took seconds or never
// ended, in the shipped build: bash scripts/build.sh release bench_extreme_values, then
// build/release/bench/bench_extreme_values. Each reports the time of the frame (or of the one
// operation) and "share_pct", that time as a percentage of the 16.7 ms of a frame at 60 frames a
// second (goal: far under 100).
// - BM_ExtremeSword: a sword whose step in the sword database is INT_MAX pixels in both
//   directions, placed anew before every frame, among 100 flying characters: its block test in
//   each of the ten sub-steps walks the cells of the map only.
// - BM_ExtremeBox/N/E: N flying characters meeting everywhere, with (E = 1) or without (E = 0) one
//   of them whose body box is INT_MAX pixels in both directions (the stage's character shot size,
//   which range kind 2 takes as the body): the collision grids still cover the field with cells
//   of the other characters' size.
// - BM_ZeroFrameGameWait: one game wait of 0 frames (the command's own wait, on the stage screen).
// - BM_SummonGroup: one summon of a group of 47 characters with 8 flows of 6 commands each.
// Measured on a shared 8-core machine under a load average of 60-75, wall time (CPU time), before
// and after the changes that bound these costs:
//   BM_ExtremeSword: before, a sub-step walks about 4.5e15 cells and never ends; after 0.45-0.53
//     ms a frame (0.14 ms CPU)
//   BM_ExtremeBox/1000: without the extreme box 4.1 ms (2.8 ms CPU); with it, before 17.8 ms
//     (12.0 ms CPU), after 5.4-10.3 ms (3.1-3.3 ms CPU, as without it)
//   BM_ZeroFrameGameWait: before 2.9 ms (1.4 ms CPU, a thread started and stopped), after 1.5-4.3
//     us (1.1 us CPU)
//   BM_SummonGroup: before 1.65 ms (1.0 ms CPU), after 1.46 ms (0.47 ms CPU)
#include <benchmark/benchmark.h>

#include <chrono>
#include <climits>
#include <list>

#include "PlayFrameBench.h"
#include "definitions/cEdChara.h"
#include "objects/shot/ShotLaunch.h"
#include "objects/shot/cShot.h"
#include "project/cDatabase.h"
#include "stage/WAITINFO.h"

namespace {

// Sword type 1 of the database: one step INT_MAX pixels wide and high that lasts long.
void SetHugeSwordType()
{
    if (Database.SwordType.size() < 2) {
        Database.SwordType.resize(2);
    }
    cDbSwordType& entry = Database.SwordType[1];
    entry.FrameList.resize(1);
    entry.FrameList[0].nWidth = INT_MAX;
    entry.FrameList[0].nHeight = INT_MAX;
    entry.FrameList[0].nTime = 1000;
}

void BM_ExtremeSword(benchmark::State& state)
{
    playbench::TimePlayFrames(state, playbench::FlyingCharacters(100, 20), [](testsupport::PlayHarness& harness) {
        SetHugeSwordType();
        cSceneStage& scene = harness.Scene();
        if (!scene.m_ShotList.empty() || CharaList.empty()) {
            return;
        }
        cEdShot def;
        def.m_nAimKind = 1;
        def.m_nBlockMode = 0;
        SHOTLAUNCH launch;
        cChara& owner = CharaList.front();
        launch.x = static_cast<int>(owner.x);
        launch.y = static_cast<int>(owner.y);
        cShot shot;
        shot.Init(scene.m_nShotSerial++, owner, SHOTCMD_SWORD, def, launch);
        AddShotObject(scene.m_ShotList, shot);
    });
}
BENCHMARK(BM_ExtremeSword)->Unit(benchmark::kMillisecond);

void BM_ExtremeBox(benchmark::State& state)
{
    testsupport::GameSpec spec = playbench::FlyingCharacters(static_cast<int>(state.range(0)), 20);
    testsupport::StageSpec& stage = spec.stages.front().stage;
    if (state.range(1) != 0) {
        stage.header["m_nCharaShotW"] = INT_MAX;
        stage.header["m_nCharaShotH"] = INT_MAX;
        stage.placedCharas[1].rangeKind = 2;
    }
    playbench::TimePlayFrames(state, spec);
}
BENCHMARK(BM_ExtremeBox)->Args({1000, 0})->Args({1000, 1})->Unit(benchmark::kMillisecond);

// Times fn once per iteration on the stage screen in play; reports "op_us" and "share_pct".
template <class F>
void TimeOnStage(benchmark::State& state, F fn)
{
    testsupport::PlayHarness harness(playbench::FlyingCharacters(0, 20));
    if (!playbench::StartPlay(state, harness)) {
        return;
    }
    double totalMs = 0.0;
    std::int64_t n = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        fn(harness.Scene());
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ++n;
    }
    state.counters["op_us"] = n > 0 ? 1000.0 * totalMs / n : 0.0;
    state.counters["share_pct"] = n > 0 ? 100.0 * totalMs / n / playbench::kFrameMs : 0.0;
}

void BM_ZeroFrameGameWait(benchmark::State& state)
{
    TimeOnStage(state, [](cSceneStage& scene) { scene.RunCommandWait(WAITMODE_GAMEWAIT, 0, 0, 0, false); });
}
BENCHMARK(BM_ZeroFrameGameWait)->Unit(benchmark::kMicrosecond);

cEdChara GroupOf47()
{
    cEdChara def;
    def.m_nGroupCount = 46;
    def.m_nGroupStepX = 2;
    def.m_nController = 1;
    def.m_nFlying = 1;
    def.m_Flow.resize(8);
    for (cEdFlow& flow : def.m_Flow) {
        flow.m_Command.resize(6);
        for (cEdCommand& command : flow.m_Command) {
            command.m_nKind = 0;
        }
    }
    return def;
}

void BM_SummonGroup(benchmark::State& state)
{
    const cEdChara def = GroupOf47();
    std::list<cChara> summoned;
    int counter = 1000000;
    double made = 0.0;
    TimeOnStage(state, [&](cSceneStage& scene) {
        summoned.clear();
        Player[P1].targetedBy.clear();  // each member made itself known to the hero
        // A faction outside the groups: the members join no faction group, so that the list
        // can be emptied before the next summon.
        made = scene.SummonChara(summoned, 320.0, 320.0, 100, 0, 0, def, counter);
    });
    state.counters["members"] = made;
}
BENCHMARK(BM_SummonGroup)->Unit(benchmark::kMicrosecond);

}  // namespace
