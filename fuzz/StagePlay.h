// The stage play of the stage fuzz targets: the sample game, loaded once per process, and one
// play of a stage file in it, headless, frame by frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "SampleGame.h"
#include "core/AppGlobals.h"
#include "core/CheckedAccess.h"
#include "core/FileReadScope.h"
#include "core/ReportLog.h"
#include "definitions/LoadStage.h"
#include "definitions/cEdStage.h"
#include "objects/StageObjects.h"
#include "platform/win/Messages.h"
#include "support/PlayHarness.h"

namespace fuzzplay {

inline testsupport::PlayHarness& Harness();

// At the process's exit: the game folder goes, though the harness that made it stays (below).
inline void RemoveGameFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(Harness().Folder().Root(), ignored);
}

// The sample game, loaded once: its databases, settings and common palette stay for every input.
// The harness lives as long as the process and is never destroyed: its end resets the game's
// globals, which at exit would run after the text converter it needs is gone. Its game folder is
// removed at the exit all the same, so that runs of the fuzzer leave nothing behind.
inline testsupport::PlayHarness& Harness()
{
    static testsupport::PlayHarness* const harness = [] {
        auto made = std::make_unique<testsupport::PlayHarness>(testsupport::SampleGame());
        if (!made->Loaded()) {
            std::fprintf(stderr, "the sample game did not load\n");
            std::abort();
        }
        return made.release();
    }();
    static const bool bRemovedAtExit = std::atexit(RemoveGameFolder) == 0;
    static_cast<void>(bRemovedAtExit);
    return *harness;
}

// Play stops early once this many characters stand on the stage: a stage that summons without
// end makes every frame cost what its characters do, and one input would outlast the fuzzer's
// time-out (a summon volley of 256 groups of 9 every frame could stand 691,200 characters after
// 300 frames) without reaching code that fewer characters do not.
constexpr std::size_t kMaxLiveCharas = 2048;

// Empties this thread's message queue (the closes that refused stages post).
inline void DropMessages()
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
}

// Writes the bytes as a stage file of the sample game and, when the stage loader takes them, sets
// the stage up and plays nFrames frames with the harness's pad script. Unless bBadIndexCloses,
// aborts when play reached a checked access with a bad index: play of the stages the editor writes
// never asks the program to close. (A stage of random content may name a variable outside the
// lists; the checked access then reports it and asks for the close, and play goes on safely
// until the close.) Play stops early once the frames and the waits inside them have polled the
// controller nMaxPolls times, or once kMaxLiveCharas characters stand. True when the stage was
// loaded.
inline bool PlayStageFile(const std::uint8_t* data, std::size_t size, int nFrames, bool bBadIndexCloses = false,
                          int nMaxPolls = 1 << 30)
{
    testsupport::PlayHarness& harness = Harness();
    FILE* fp = std::fopen("data/stg4/fuzz.stg4_000", "wb");
    if (fp == nullptr) {
        std::abort();
    }
    std::fwrite(data, 1, size, fp);
    std::fclose(fp);

    const bool loaded = LoadStage("data\\stg4\\fuzz.stg4_000", 0, &StageBackup) != 0;
    DropMessages();
    if (!loaded) {
        return false;
    }
    FileReadScope play;  // counts every bad index that play reaches
    if (harness.Enter()) {
        const int polls = harness.Flow().Polls();
        for (int i = 0; i < nFrames && harness.Flow().Polls() - polls < nMaxPolls && CharaList.size() < kMaxLiveCharas;
             ++i) {
            harness.RunFrames(1);
        }
    }
    DropMessages();
    if (play.BadIndexCount() != 0 && !bBadIndexCloses) {
        std::fprintf(stderr, "play reached a checked access with a bad index\n");
        std::abort();
    }
    return true;
}

}  // namespace fuzzplay
