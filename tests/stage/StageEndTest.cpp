// The stage end: the play time and the time limit, lives, the run's totals with their extra
// lives, the end of the player's death, and the screen that follows a cleared stage by game mode,
// numbered world and the world-map entry's clear action.
#include "StageFixture.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>

#include "core/FailureClose.h"
#include "core/ReportLog.h"
#include "definitions/cEdStage.h"
#include "graphics/FrameTiming.h"
#include "objects/StageObjects.h"
#include "platform/win/Threads.h"
#include "project/cSaveData.h"
#include "project/cSystemData.h"
#include "stage/StageShellFlags.h"

namespace stagetest {
namespace {

// The lives count the cases below treat as unlimited: ConsumeLife leaves it unchanged and
// AddStageTotals gives it no extra lives.
constexpr int kUnlimited = 999999;

// Thread entry for OnGameThread: lpParam points at the caller's std::function, which lives on the
// caller's stack until the thread has ended.
unsigned RunCallProc(void* lpParam)
{
    (*static_cast<std::function<void()>*>(lpParam))();
    return 0;
}

// Fixture that resets StageShell on both sides of each test, so a bDirectPlay set by one case
// cannot carry into the next test.
class StageEnd : public StageFixture {
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        // StageShell is reset after the base set-up, so each test starts from its reset values.
        StageShell.Reset();
    }
    void TearDown() override
    {
        // StageShell is reset before the base tear-down runs.
        StageShell.Reset();
        StageFixture::TearDown();
    }
    // Runs call on a game thread of its own while this thread, the main window's, serves the
    // requests sent to it, as the program's threads do.
    static void OnGameThread(std::function<void()> call)
    {
        DWORD id = 0;
        // The thread gets the address of the local `call`; the wait below is what keeps that
        // address valid.
        const HANDLE game = BeginThread(&RunCallProc, &call, 0, &id);
        ASSERT_NE(game, nullptr);
        // Polls with a 1 ms timeout and leaves only when the game thread has ended, so `call` and
        // anything it captured by reference can be read afterwards.
        while (WaitForSingleObject(game, 1) == WAIT_TIMEOUT) {
        }
        CloseHandle(game);
    }
    // Counts how often the id n appears in a recorded list, e.g. the sound ids sent during a case.
    static int Count(const std::vector<WPARAM>& sounds, WPARAM n)
    {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), n));
    }
};

// Play time is frames * 100 / 60, capped at 599999. Starting at 359998 frames with 3 calls: 359999
// frames give 599998, and 360000 frames give 600000, which is capped to 599999; the third call
// adds nothing.
TEST_F(StageEnd, PlayTimeCountsHundredthsOfSixtyFramesAndStopsAt99_59_99)
{
    ASSERT_TRUE(LoadAndEnter());
    struct Case {
        int frames;  // m_nPlayFrames before
        int calls;
    };
    const Case cases[] = {{0, 1}, {0, 2}, {0, 60}, {0, 91}, {359990, 5}, {359998, 3}};
    for (const Case& c : cases) {
        Scene().m_nPlayFrames = c.frames;
        // The play time is seeded to agree with the seeded frame count, so only the calls move it.
        Scene().m_nPlayTime = c.frames * 100 / 60;
        for (int i = 0; i < c.calls; ++i) {
            Scene().CountPlayTime();
        }
        // Frames stop counting in the call that reaches the cap.
        int frames = c.frames;
        int time = frames * 100 / 60;
        // Mirrors the rule under test: each call adds one frame until the time has reached the
        // cap.
        for (int i = 0; i < c.calls && time < 599999; ++i) {
            ++frames;
            time = std::min(frames * 100 / 60, 599999);
        }
        EXPECT_EQ(Scene().m_nPlayTime, time) << c.frames << " + " << c.calls;
        EXPECT_EQ(Scene().m_nPlayFrames, frames) << c.frames << " + " << c.calls;
    }
    Scene().m_nPlayFrames = 0;
    Scene().m_nPlayTime = 0;
    Scene().CountPlayTime();
    Scene().CountPlayTime();
    EXPECT_EQ(Scene().m_nPlayTime, 3);  // 100 / 60 per frame: 1, then 3
}

// A second is taken from the time only on the 60th frame. 1 reaches 0 at frame 60, and that is the
// first call to return nonzero. 999 with a step of +1 stays at 999, and m_bNoTimeLimit leaves the
// time as it was.
TEST_F(StageEnd, TheTimeLimitCountsOnceEverySixtyPlayFrames)
{
    ASSERT_TRUE(LoadAndEnter());
    struct Case {
        int noLimit;
        int time;
        int step;
        int frames;
        int expectTime;
        int upAtFrame;  // first frame whose result is 1; 0 none
    };
    const Case cases[] = {
        {0, 5, -1, 59, 5, 0},   {0, 5, -1, 60, 4, 0},    {0, 5, -1, 180, 2, 0},
        {0, 1, -1, 120, 0, 60}, {0, 999, 1, 60, 999, 0}, {1, 5, -1, 180, 5, 0},
    };
    for (const Case& c : cases) {
        CheckOneSecond(0, 60);
        Scene().m_bNoTimeLimit = c.noLimit;
        Scene().m_nTime = c.time;
        int upAt = 0;
        for (int f = 1; f <= c.frames; ++f) {
            // upAt keeps only the first frame on which CountTimeLimit returns nonzero; later calls
            // returning nonzero do not move it.
            if (Scene().CountTimeLimit(c.step) && upAt == 0) {
                upAt = f;
            }
        }
        EXPECT_EQ(Scene().m_nTime, c.expectTime) << c.time << " over " << c.frames;
        EXPECT_EQ(upAt, c.upAtFrame) << c.time << " over " << c.frames;
    }
}

TEST_F(StageEnd, PlayFramesCountTheTimeAndTheHeroDiesWhenItRunsOut)
{
    SetHeader("m_bReadyBanner", 0);
    SetHeader("m_bTimeLimit", 1);
    SetHeader("m_nTimeLimit", 1);
    SetHeader("m_dGravity", 0.0);  // the hero stays where it stands
    ASSERT_TRUE(LoadAndEnter());
    // The entering frame counts neither time nor play time: after 59 more frames the limit still
    // shows 1 and the play time shows 59 frames' worth.
    harness->RunFrames(1);  // enters play
    ASSERT_EQ(Scene().m_nState, STAGESTATE_PLAY);
    harness->RunFrames(59);
    EXPECT_EQ(Player[P1].dying, 0);
    EXPECT_EQ(Scene().m_nTime, 1);
    EXPECT_EQ(Scene().m_nPlayTime, 59 * 100 / 60);
    // The 60th play frame takes the last second, starts the hero's death and records sound id 8
    // exactly once.
    harness->RunFrames(1);
    EXPECT_EQ(Scene().m_nTime, 0);
    EXPECT_EQ(Player[P1].dying, 1);
    EXPECT_EQ(Count(RecordedSounds(), 8), 1);
}

TEST_F(StageEnd, ALifeIsUsedPerDeath)
{
    ASSERT_TRUE(LoadAndEnter());
    struct Case {
        int direct;
        int lives;
        int result;
        int livesAfter;
    };
    // Direct play and unlimited lives return 1 without spending a life, 3 goes to 2, 1 goes to 0,
    // and 0 returns 0 and stays 0.
    const Case cases[] = {{1, 0, 1, 0}, {0, kUnlimited, 1, kUnlimited}, {0, 3, 1, 2}, {0, 1, 1, 0}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        StageShell.bDirectPlay = c.direct;
        // A fresh cSaveData per case, so ConsumeLife works only on the object it is given.
        cSaveData save;
        save.nLives = c.lives;
        EXPECT_EQ(Scene().ConsumeLife(save), c.result) << c.lives;
        EXPECT_EQ(save.nLives, c.livesAfter) << c.lives;
    }
}

// Worked case "three steps passed": 900 + 2200 = 3100, and 3100/1000 - 900/1000 = 3 lives, so 5
// becomes 8, with three sound-15 notices and 93 polls. In "capped at 99", 98 + 2 is held at 99.
TEST_F(StageEnd, TotalsGrowAndEachPassedScoreStepGivesALife)
{
    ASSERT_TRUE(LoadAndEnter());
    struct Case {
        const char* name;
        int runScore;
        int stageScore;
        int noLimit;
        int extraOn;
        int step;
        int lives;
        int expectLives;
    };
    const Case cases[] = {
        {"no extra lives", 900, 2200, 0, 0, 1000, 5, 5},
        {"three steps passed", 900, 2200, 0, 1, 1000, 5, 8},
        {"no step passed", 1000, 999, 0, 1, 1000, 5, 5},
        {"capped at 99", 0, 2000, 1, 1, 1000, 98, 99},
        {"lives above 99 come down to 99", 0, 1000, 0, 1, 1000, 150, 99},
        {"unlimited lives", 0, 5000, 0, 1, 1000, kUnlimited, kUnlimited},
        {"step 0", 0, 5000, 0, 1, 0, 5, 5},
        {"a run score at the top of the range stays there", 2147483000, 5000, 0, 0, 1000, 5, 5},
        {"the lowest run score by a step of -1", INT_MIN, 0, 0, 1, -1, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordedSounds().clear();
        SaveData.nRunScore = c.runScore;
        SaveData.nTotalScore = c.stageScore;
        // The run values are seeded to distinct numbers, so each sum checked below shows exactly
        // what was added.
        SaveData.nRunValue1 = 10;
        SaveData.nRunValue2 = 20;
        SaveData.nRunValue3 = 30;
        SaveData.nRunValue4 = 40;
        SaveData.nLives = c.lives;
        SystemData.bExtraLifeByScore = c.extraOn;
        SystemData.nExtraLifeScore = c.step;
        Scene().m_bNoTimeLimit = c.noLimit;
        // Remaining time 77, play time 1234, hp 7 and sp 3 are added to the four run values.
        Scene().m_nTime = 77;
        Scene().m_nPlayTime = 1234;
        Player[P1].hp = 7;
        Player[P1].sp = 3;
        // The poll count taken before the call, so the waits of the notices can be measured.
        const int polls = harness->Flow().Polls();
        int announced = -1;
        // AddStageTotals runs on its own game thread; announced is captured by reference and read
        // only after the thread has ended.
        OnGameThread([&] { announced = Scene().AddStageTotals(); });

        // The sum is taken in 64 bits and held at INT_MAX, e.g. 2147483000 + 5000 becomes
        // 2147483647.
        const long long sum = static_cast<long long>(c.runScore) + c.stageScore;
        const int run = sum > 2147483647 ? 2147483647 : static_cast<int>(sum);
        EXPECT_EQ(SaveData.nRunScore, run);
        EXPECT_EQ(SaveData.nRunValue1, c.noLimit ? 10 : 10 + 77);
        EXPECT_EQ(SaveData.nRunValue2, 20 + 1234);
        EXPECT_EQ(SaveData.nRunValue3, 30 + 7);
        EXPECT_EQ(SaveData.nRunValue4, 40 + 3);
        EXPECT_EQ(SaveData.nLives, c.expectLives);
        // Extra lives come only when they are switched on, the step is nonzero and the lives are
        // not kUnlimited.
        const bool bLives = c.extraOn && c.step != 0 && c.lives != kUnlimited;
        const int expectAnnounced =
            bLives
                ? static_cast<int>(static_cast<long long>(run) / c.step - static_cast<long long>(c.runScore) / c.step)
                : 0;
        EXPECT_EQ(announced, expectAnnounced);
        EXPECT_EQ(Count(RecordedSounds(), 15), expectAnnounced);
        // Each notice holds the frozen stage for a 30-frame wait (31 polls).
        EXPECT_EQ(harness->Flow().Polls() - polls, 31 * expectAnnounced);
    }
}

TEST_F(StageEnd, TheEndOfTheDeathRetriesOpensTheMissMenuOrEndsTheGame)
{
    struct Case {
        const char* name;
        int gameMode;
        int playKind;
        int missMenu;
        int lives;
        int state;
        int livesAfter;
    };
    // Replay restarts with nRetryLives (3), a story death with no lives left ends the game, and
    // the other cases spend one life.
    const Case cases[] = {
        {"replay: restart with the retry point's lives", 4, 3, 0, 0, STAGESTATE_START, 3},
        {"last life used: game over", 0, 0, 1, 0, STAGESTATE_GAMEOVER, 0},
        {"story with the miss menu", 0, 0, 1, 2, STAGESTATE_MISS, 1},
        {"story without it: retry", 0, 0, 0, 2, STAGESTATE_START, 1},
        {"free play: retry", 3, 2, 1, 1, STAGESTATE_START, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds, loads and enters a fresh game; harness.reset at the end of the loop
        // drops it before the next case.
        spec = testsupport::MinimalGame();
        ASSERT_TRUE(Load());
        // The mode and play kind are set between Load and Enter, so the entered stage sees them.
        harness->Flow().m_nGameMode = c.gameMode;
        harness->Flow().m_nPlayKind = c.playKind;
        ASSERT_TRUE(harness->Enter());
        SystemData.bStoryMissMenu = c.missMenu;
        SaveData.nRetryLives = 3;
        SaveData.nLives = c.lives;
        Scene().m_nState = STAGESTATE_PLAY;
        Scene().EndPlayerDeath();
        EXPECT_EQ(Scene().m_nState, c.state);
        EXPECT_EQ(SaveData.nLives, c.livesAfter);
        harness.reset();
    }
}

// Fixture that builds a world of two stage files and enters the first in a chosen game mode.
class FinishStageTest : public StageEnd {
protected:
    // The world "w01": stage 1 is played; stage 2 exists (generation 3), stage 3 does not.
    bool EnterWorld(int gameMode)
    {
        spec = testsupport::MinimalGame();
        spec.stages.front().path = "data\\stg4\\w01-1.stg4";
        testsupport::StageFileSpec second = spec.stages.front();
        second.path = "data\\stg4\\w01-2.stg4";
        // The generation appears in the loaded path as the suffix "_003", which the next-stage
        // check looks for.
        second.generation = 3;
        spec.stages.push_back(second);
        if (!Load()) {
            return false;
        }
        harness->Flow().m_nGameMode = gameMode;
        // Mode 2 enters with play kind 1, mode 3 with play kind 2, and every other mode with 0.
        harness->Flow().m_nPlayKind = gameMode == 2 ? 1 : gameMode == 3 ? 2 : 0;
        if (!harness->Enter()) {
            return false;
        }
        // Records the entered stage's path in the save data, as a run would.
        SaveData.SetStageFile(Stage.m_strPath.c_str());
        return true;
    }
};

TEST_F(FinishStageTest, TheNextScreenFollowsTheGameModeAndTheWorld)
{
    struct Case {
        const char* name;
        int gameMode;
        int nextStage;
        int direct;
        int afterClear;
        int scene;
        int worldStage;  // after: the next stage taken, else the one played (1)
        int cleared;     // the current entry's cleared flag after
    };
    // In "no such stage ends the world", next stage 3 has no file: the world map follows,
    // StageClear[5] is set and nWorldStage stays 1. The title action keeps 3 even though no stage
    // 3 exists.
    const Case cases[] = {
        {"story: the next stage of the world", 0, 2, 0, 0, SCENE_STAGE, 2, 0},
        {"story: no such stage ends the world", 0, 3, 0, 0, SCENE_WORLDMAP, 1, 1},
        {"story: next 0 ends the world", 1, 0, 0, 0, SCENE_WORLDMAP, 1, 1},
        {"story: clear action title keeps the stage number", 0, 3, 0, 2, SCENE_TITLE, 3, 1},
        {"story: clear action next lap", 0, 0, 0, 1, SCENE_WORLDMAP, 1, 0},
        {"challenge: the next stage", 2, 2, 0, 0, SCENE_STAGE, 2, 0},
        {"free, direct play: the same stage", 3, 2, 1, 0, SCENE_STAGE, 1, 0},
        {"free: the next stage", 3, 2, 0, 0, SCENE_STAGE, 2, 0},
        {"free: the world ends at the title", 3, 3, 0, 0, SCENE_TITLE, 1, 0},
        {"replay: plays again", 4, 2, 0, 0, SCENE_STAGE, 1, 0},
        {"another mode: world select", 5, 0, 0, 0, SCENE_WORLDSELECT, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(EnterWorld(c.gameMode));
        StageShell.bDirectPlay = c.direct;
        cWorldStage entry;
        entry.nAfterClear = c.afterClear;
        // The save data holds a pointer to this local entry; it is cleared before the entry goes
        // out of scope.
        SaveData.nMapEntry = &entry;
        // nStageNo 5 is the index of the cleared flag checked below.
        SaveData.nStageNo = 5;
        SaveData.nWorldStage = 1;
        SaveData.nLap = 0;
        SaveData.bStartPos = 1;
        SaveData.nRunScore = 4321;
        // 1000 flags, all 0, so only the flag written by FinishStage can be 1.
        SaveData.StageClear.Reset(1000);
        Scene().m_nNextStage = c.nextStage;

        EXPECT_EQ(Scene().FinishStage(), c.scene);
        EXPECT_EQ(SaveData.nWorldStage, c.worldStage);
        EXPECT_EQ(SaveData.StageClear[5], c.cleared);
        const bool bNext = c.scene == SCENE_STAGE && c.worldStage == 2;
        EXPECT_EQ(Stage.m_strPath.find("w01-2.stg4_003") != std::string::npos, bNext) << Stage.m_strPath;
        // In the story modes (0 and 1), a clear that does not go on to stage 2 records the run
        // score 4321 as the stage's high score.
        if (c.gameMode <= 1 && !bNext) {
            EXPECT_EQ(SaveData.GetHighScore(SaveData.strStage), 4321);
        }
        // The lap advances only under clear action 1 (next lap); direct play clears bStartPos.
        EXPECT_EQ(SaveData.nLap, c.afterClear == 1 ? 1 : 0);
        EXPECT_EQ(SaveData.bStartPos, c.direct ? 0 : 1);
        SaveData.nMapEntry = nullptr;
        harness.reset();
    }
}

TEST_F(FinishStageTest, AClearedChallengeKeepsItsBestOpensTheNextAndIsSaved)
{
    struct Case {
        int entry;  // current challenge, 1-based
        int best;
        int runScore;
        int open;
        int expectBest;
        int expectOpen;
        int projectCount = 3;  // challenges of the project
        int records = 3;       // records of the challenge file
    };
    // Case 1: best 100 becomes 250, the total 1000 + 150, and the open count 1 becomes 2. Case 2
    // keeps its best of 300 and the total of 1000. With 5 project challenges and 3 records the
    // open count reaches 4.
    const Case cases[] = {
        {1, 100, 250, 1, 250, 2},
        {2, 300, 250, 3, 300, 3},
        {3, 0, 10, 3, 10, 3},  // the last one opens no more than there are
        // A challenge file written when the project had fewer or more challenges: the project's
        // count bounds the open ones.
        {3, 0, 10, 3, 10, 4, 5, 3},
        {3, 0, 10, 3, 10, 3, 3, 5},
        // A best of INT_MIN from the user's file: the sum stops at the top of the range.
        {1, INT_MIN, 250, 1, 250, 2},
    };
    // SystemData is global, so the world count is saved here and restored after the loop.
    const int savedCount = SystemData.nWorldCount;
    for (const Case& c : cases) {
        ASSERT_TRUE(EnterWorld(2));
        // The challenge folder must exist before FinishStage writes Challenge.dat into it.
        std::filesystem::create_directories(harness->Folder().Host("user_data/challenge"));
        SystemData.nWorldCount = c.projectCount;
        // The record count is set apart from the project's count, to cover a file written with
        // fewer or more records.
        SaveData.WorldRecord.Reset(static_cast<unsigned>(c.records));
        SaveData.WorldRecord[c.entry - 1].second = c.best;
        SaveData.nBestTotal = 1000;
        SaveData.nStageNo = c.entry;
        SaveData.nWorldOpen = c.open;
        SaveData.nRunScore = c.runScore;
        Scene().m_nNextStage = 0;

        EXPECT_EQ(Scene().FinishStage(), SCENE_WORLDSELECT);
        EXPECT_EQ(SaveData.WorldRecord[c.entry - 1].first, 1);
        EXPECT_EQ(SaveData.WorldRecord[c.entry - 1].second, c.expectBest);
        // Computed in 64 bits and held at INT_MAX: with a best of INT_MIN, 1000 + 250 - INT_MIN
        // does not fit an int.
        const long long total = std::min(1000LL + c.expectBest - c.best, static_cast<long long>(INT_MAX));
        EXPECT_EQ(SaveData.nBestTotal, total);
        EXPECT_EQ(SaveData.nWorldOpen, c.expectOpen);
        // A fresh object loads the written file, so the check reads what reached the disk rather
        // than the save data in memory.
        cSaveData saved;
        ASSERT_EQ(saved.LoadFile("user_data\\challenge\\Challenge.dat"), 1);
        EXPECT_EQ(saved.nWorldOpen, c.expectOpen);
        EXPECT_EQ(saved.nBestTotal, total);
        harness.reset();
    }
    SystemData.nWorldCount = savedCount;
}

// A world-map entry outside the cleared flags, or a challenge outside the records, is a bad index
// of the checked access: reported with the list's size and the program asked to close. No other
// flag or record is written in its stead and the challenge file is not written, so the user's
// progress is kept as it was. A challenge ends on its usual screen; a story clear sets no high
// score and no next lap and goes to the title, not to the world map whose autosave would write the
// slot before the close lands.
TEST_F(FinishStageTest, AnEntryOutsideTheSavedProgressIsReportedAndClosesWithoutTouchingIt)
{
    struct Case {
        int gameMode;
        int entry;  // the current world-map entry (1-based for a challenge)
        std::string log;
        int scene;
    };
    // The element size of the records, which the report line shows after the list's size.
    const std::string record = std::to_string(sizeof(cIntPair));
    // A challenge entry is 1-based, so 4 reports index 3 and 0 reports -1 against the three
    // records; the story entries index the 1000 flags directly.
    const Case cases[] = {
        {0, 1000, "err V[1000] ( 1000 , 4 )", SCENE_TITLE},
        {1, -1, "err V[-1] ( 1000 , 4 )", SCENE_TITLE},
        {2, 4, "err V[3] ( 3 , " + record + " )", SCENE_WORLDSELECT},
        {2, 0, "err V[-1] ( 3 , " + record + " )", SCENE_WORLDSELECT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        ASSERT_TRUE(EnterWorld(c.gameMode));
        testsupport::GameFolder logFolder;
        // A log of its own per case, so the whole file can be compared with exactly one report
        // line.
        ASSERT_EQ(CreateReportLog((logFolder.Root() / "Report_Game.txt").string().c_str()), 1);
        std::filesystem::create_directories(harness->Folder().Host("user_data/challenge"));
        // FailureClose is global: it is cleared before each case and again after the loop.
        FailureClose.bRequested = false;
        SaveData.StageClear.Reset(1000);
        SaveData.WorldRecord.Reset(3);
        SaveData.nStageNo = c.entry;
        SaveData.nWorldOpen = 1;
        SaveData.nBestTotal = 0;
        SaveData.nRunScore = 500;
        SaveData.nLap = 0;
        SaveData.nWorldStage = 1;
        cWorldStage mapEntry;
        // The next-lap action is set so that an unchanged nLap of 0 shows that the bad index
        // stopped it.
        mapEntry.nAfterClear = cWorldStage::kAfterClearNextLap;
        SaveData.nMapEntry = &mapEntry;
        Scene().m_nNextStage = 0;

        EXPECT_EQ(Scene().FinishStage(), c.scene);
        SaveData.nMapEntry = nullptr;
        EXPECT_EQ(SaveData.GetHighScore(SaveData.strStage), 0);
        EXPECT_EQ(SaveData.nLap, 0);
        EXPECT_EQ(SaveData.nWorldStage, 1);
        EXPECT_EQ(logFolder.Read("Report_Game.txt"), c.log + "\r\n");
        // Exactly one WM_CLOSE was posted.
        EXPECT_EQ(TakePosted(WM_CLOSE), 1);
        EXPECT_TRUE(FailureClose.bRequested.load());
        EXPECT_EQ(std::count(SaveData.StageClear.begin(), SaveData.StageClear.end(), 0), 1000);
        for (const cIntPair& r : SaveData.WorldRecord) {
            EXPECT_EQ(r.first, 0);
            EXPECT_EQ(r.second, 0);
        }
        EXPECT_EQ(SaveData.nWorldOpen, 1);
        EXPECT_EQ(SaveData.nBestTotal, 0) << "the challenge sum, or the story's sum of high scores";
        EXPECT_FALSE(std::filesystem::exists(harness->Folder().Host("user_data/challenge/Challenge.dat")));
        harness.reset();
    }
    FailureClose.bRequested = false;
}

}  // namespace
}  // namespace stagetest

namespace stagetest {
namespace {

TEST_F(StageEnd, TheStageMusicIsAskedForByTheKeepRule)
{
    ASSERT_TRUE(LoadAndEnter());
    struct Case {
        int bMusic;
        int keep;
        int stageBgm;
        int playing;
        bool sent;
    };
    // Kept music with the same nonzero number playing sends nothing; a different number, or 0, is
    // sent. With the argument false, only a number different from the one playing is sent.
    const Case cases[] = {
        {1, 0, 3, 3, true},  {1, 1, 3, 3, false}, {1, 1, 0, 0, true},  {1, 1, 3, 2, true},
        {0, 0, 3, 3, false}, {0, 0, 3, 2, true},  {0, 1, 0, 0, false},
    };
    for (const Case& c : cases) {
        RecordedMusic().clear();
        Stage.m_nBgm = c.stageBgm;
        Stage.m_bBgmKeep = c.keep;
        Stage.m_bBgmLoop = 1;
        SaveData.nStageBgm = c.playing;
        // Seeded to 0 while the stage's loop flag is 1, so the saved flag becomes 1 only when a
        // request is sent.
        SaveData.bStageBgmLoop = 0;
        Scene().RequestStageMusic(c.bMusic != 0);
        const std::vector<std::pair<WPARAM, LPARAM>> want =
            c.sent ? std::vector<std::pair<WPARAM, LPARAM>>{{4, c.stageBgm}} : std::vector<std::pair<WPARAM, LPARAM>>{};
        EXPECT_EQ(RecordedMusic(), want) << c.bMusic << c.keep << c.stageBgm << c.playing;
        EXPECT_EQ(SaveData.bStageBgmLoop, c.sent ? 1 : 0);
    }
}

TEST_F(StageEnd, TheLastSecondsOfTheTimeLimitSoundAtEachNewSecond)
{
    SetHeader("m_bReadyBanner", 0);
    SetHeader("m_bTimeLimit", 1);
    // A 3-second limit with a warning at 2: the new seconds 2 and 1 each record sound id 13.
    SetHeader("m_nTimeLimit", 3);
    SetHeader("m_nTimeWarning", 2);
    SetHeader("m_dGravity", 0.0);
    ASSERT_TRUE(LoadAndEnter());
    harness->RunFrames(1);  // enters play
    // Seconds left after each 60 frames: 2 (sounds), 1 (sounds), 0 (time up, silent).
    harness->RunFrames(59);
    EXPECT_EQ(Count(RecordedSounds(), 13), 0);
    harness->RunFrames(1);
    EXPECT_EQ(Scene().m_nTime, 2);
    EXPECT_EQ(Count(RecordedSounds(), 13), 1);
    // Within a second no further sound is recorded; only the frame that takes the next second adds
    // one.
    harness->RunFrames(59);
    EXPECT_EQ(Count(RecordedSounds(), 13), 1);
    harness->RunFrames(1);
    EXPECT_EQ(Count(RecordedSounds(), 13), 2);
    harness->RunFrames(60);
    EXPECT_EQ(Scene().m_nTime, 0);
    EXPECT_EQ(Count(RecordedSounds(), 13), 2);
}

}  // namespace
}  // namespace stagetest
