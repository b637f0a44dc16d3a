// The shot object: set-up from its definition and launch, lifetime and range in sub-steps, the
// block test, the erase that unlinks it everywhere, the off-screen rule of the play step, and
// swords following their owner through the steps of their sword type.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ShotTestSupport.h"
#include "core/CoreTestSupport.h"
#include "definitions/cEdOffScreenLimit.h"
#include "definitions/cEdStage.h"
#include "objects/StageSpeed.h"
#include "objects/shot/ShotLaunch.h"
#include "objects/shot/ShotStep.h"
#include "project/cDatabase.h"

namespace {

using shottest::kSx;
using shottest::kSy;
using shottest::ShotTest;

class cShotTest : public ShotTest {
protected:
    cShot& Fire(const cCharaBase& owner, int x, int y, double vx, double vy, int commandKind = SHOTCMD_SHOT)
    {
        SHOTLAUNCH launch;
        launch.x = x;
        launch.y = y;
        launch.vx = vx;
        launch.vy = vy;
        launch.speed = std::sqrt(vx * vx + vy * vy);
        launch.range = Def().m_nRange;
        launch.lifetime = Def().m_nLifeTime;
        cShot shot;
        shot.Init(field.m_nShotSerial++, owner, commandKind, Def(), launch);
        return AddShotObject(field.m_ShotList, shot);
    }
    void StepAll(int n, bool first = false)
    {
        for (int i = 0; i < n; ++i) StepShots(field.m_ShotList, first);
    }

    // No shots and no characters but an owner (100, faction 1) aiming at a target (101, faction
    // 2), which then fires nCount shots of homing kind nAimKind to its left. Returns the target.
    cChara& FreshVolleyAt(int nAimKind, int nCount)
    {
        ClearShots();
        CharaList.clear();
        cChara& owner = AddChara(100, 600, 480, 0, 1);
        cChara& target = AddChara(101, 900, 480, 0, 2);
        owner.target = CharaRef(target.source);
        Def().m_nAimKind = static_cast<std::int8_t>(nAimKind);
        Def().m_nCount = static_cast<std::int8_t>(nCount);
        Def().m_nDirection = 2;
        LaunchShots(field.m_ShotList, owner, inst, Def(), 0);
        return target;
    }

    using CELL = std::pair<int, int>;  // column, row
    // The most cells a wide shot's block test may ask however far it reaches: the map's columns
    // + 1 times its rows + 1 (the last offset of each axis may ask a cell again).
    static std::size_t MostCellsAsked()
    {
        return static_cast<std::size_t>(CameraX().nPitch + 1) * static_cast<std::size_t>(CameraY().nCells + 1);
    }
    // The cells a wide shot's block test asks, in order; the walk is stopped once more than
    // nMost were asked.
    static std::vector<CELL> CellsAsked(const cShot& shot, std::size_t nMost)
    {
        std::vector<CELL> cells;
        shot.AnyWideBoxCell([&](int nColumn, int nRow) {
            cells.emplace_back(nColumn, nRow);
            return cells.size() > nMost;
        });
        return cells;
    }
};

TEST_F(cShotTest, InitTakesSizeFacingFactionAndAttackBoxFromItsSources)
{
    Stage.m_nHeroShotW = 12;
    Stage.m_nHeroShotH = 8;
    Stage.m_nCharaShotW = 6;
    Stage.m_nCharaShotH = 10;
    struct Case {
        const char* szName;
        int size;  // stored size factor
        int operatorValue;
        int ownerFacing;
        double vx;
        int ownerFaction;
        int expectedFacing;
        int expectedFaction;  // definition's 4 unless the owner's is taken
        int attackW, attackH;
    };
    const Case cases[] = {
        {"size 0 counts as 1; straight down keeps the owner's facing", 0, 1, 1, 0.0, -1, 1, 4, 6, 10},
        {"a shot of the player's side uses the first range", 1, 0, 0, 0.0, -1, 0, 4, 12, 8},
        {"moving right faces right", 1, 1, 0, 2.0, -1, 1, 4, 6, 10},
        {"moving left faces left", 1, 1, 1, -2.0, -1, 0, 4, 6, 10},
        {"size 2 doubles body and attack box", 2, 1, 1, 0.0, -1, 1, 4, 6, 10},
        {"the owner's faction when asked", 1, 1, 1, 0.0, 6, 1, 6, 6, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        ClearShots();
        CharaList.clear();
        cChara& owner = AddChara(100, 640, 480, c.ownerFacing, 1);
        owner.value2 = c.operatorValue;
        owner.def.m_nFaction = static_cast<std::int8_t>(c.ownerFaction < 0 ? 1 : c.ownerFaction);
        Def().m_nSize = static_cast<std::int8_t>(c.size);
        Def().m_nFaction = 4;
        Def().m_bOwnerFaction = static_cast<std::int8_t>(c.ownerFaction >= 0);
        cShot& shot = Fire(owner, 700, 500, c.vx, 0.0);
        const int k = c.size == 0 ? 1 : c.size;
        EXPECT_EQ(Def().m_nSize, k);  // stored back in the command's own definition
        EXPECT_EQ(shot.hitWidth, 16 * k);
        EXPECT_EQ(shot.gfxWidth, 16 * k);
        EXPECT_EQ(shot.facing, c.expectedFacing);
        EXPECT_EQ(shot.faction, c.expectedFaction);
        EXPECT_EQ(shot.def.m_nFaction, c.expectedFaction);
        EXPECT_EQ(field.m_ShotLayer[c.expectedFaction].size(), 1u);
        EXPECT_EQ(shot.attackWidth, c.attackW * k);
        EXPECT_EQ(shot.attackHeight, c.attackH * k);
        EXPECT_EQ(shot.attackLeft, static_cast<int>(shot.x) + (8 - (c.attackW >> 1)) * k);
        EXPECT_EQ(shot.attackBottom, shot.attackTop + c.attackH * k - 1);
        EXPECT_TRUE(shot.hitList.empty());
    }
}

TEST_F(cShotTest, LifetimeCountsSubSteps)
{
    SetSpeed(2, 0.0);  // u = 2: a tenth of a second is 12 sub-steps
    cChara& owner = AddChara(100, 640, 480, 0, 1);
    Def().m_bLimitTime = 1;
    Def().m_nLifeTime = 0;
    Fire(owner, 700, 500, -2.0, 0.0);
    StepAll(1);
    EXPECT_TRUE(field.m_ShotList.empty()) << "lifetime 0 ends in the first sub-step";
    Def().m_nLifeTime = 1;
    Fire(owner, 700, 500, -2.0, 0.0);
    StepAll(12);
    EXPECT_EQ(field.m_ShotList.size(), 1u);
    StepAll(1);
    EXPECT_TRUE(field.m_ShotList.empty());
}

TEST_F(cShotTest, RangeOfOneHalfBlockEndsInTheSecondSubStep)
{
    SetSpeed(1, 0.0);  // u = 1
    cChara& owner = AddChara(100, 640, 480, 0, 1);
    Def().m_bLimitRange = 1;
    Def().m_nRange = 1;
    cShot& shot = Fire(owner, 700, 500, -2.0, 0.0);
    EXPECT_EQ(shot.rangeLeft, 1);
    StepAll(1);
    ASSERT_EQ(field.m_ShotList.size(), 1u);
    EXPECT_DOUBLE_EQ(shot.x, 698.0);
    StepAll(1);
    EXPECT_TRUE(field.m_ShotList.empty());
}

TEST_F(cShotTest, ShortRangeIsCoveredExactlyWithinOneFrame)
{
    SetSpeed(4, 0.0);  // u = 4
    cChara& owner = AddChara(100, 640, 480, 0, 1);
    Def().m_bLimitRange = 1;
    Def().m_nRange = 3;  // 48 pixels less the shot's 16: 32 to cover at 15 pixels per sub-step
    cShot& shot = Fire(owner, 700, 500, 36.0, 48.0);
    EXPECT_EQ(shot.rangeLeft, 4);
    StepAll(4);
    ASSERT_EQ(field.m_ShotList.size(), 1u);
    EXPECT_NEAR(std::fabs(shot.x - 700) + std::fabs(shot.y - 500), 32.0, 1e-9);
    StepAll(1);
    EXPECT_TRUE(field.m_ShotList.empty());
}

// A range that takes more sub-steps than an int holds (a crawling shot, or a shot of negative size
// standing still) counts as covered within one frame, as INT_MIN sub-steps did; an attack box
// beyond the int range wraps when scaled.
TEST_F(cShotTest, RangesAndBoxesBeyondTheIntRangeGiveThirtyTwoBitResults)
{
    SetSpeed(4, 0.0);  // u = 4
    Stage.m_nCharaShotW = INT_MAX;
    const struct {
        const char* szName;
        int size;
        int range;
        double vx;
        double stepVx;
        int attackWidth;
    } cases[] = {
        {"crawling", 2, 10, 1e-20, (160 - 32) / 4.0, -2},
        {"negative size standing still", -1, -1, 0.0, 0.0, INT_MIN + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        ClearShots();
        CharaList.clear();
        cChara& owner = AddChara(100, 640, 480, 0, 1);
        Def().m_bLimitRange = 1;
        Def().m_nSize = static_cast<std::int8_t>(c.size);
        Def().m_nRange = static_cast<std::int16_t>(c.range);
        cShot& shot = Fire(owner, 700, 500, c.vx, 0.0);
        EXPECT_EQ(shot.rangeLeft, 4);
        EXPECT_DOUBLE_EQ(shot.stepVx, c.stepVx);
        EXPECT_EQ(shot.attackWidth, c.attackWidth);
    }
}

TEST_F(cShotTest, StayAtRangeEndStopsAndStopsHoming)
{
    SetSpeed(1, 0.0);
    cChara& owner = AddChara(100, 640, 480, 0, 1);
    Def().m_bLimitRange = 1;
    Def().m_bStopAtRange = 1;
    Def().m_nRange = 2;  // 16 pixels at 2 per sub-step: 8 sub-steps of flight
    Def().m_nAimKind = 4;
    Def().m_nAimParam[1] = 0;
    cShot& shot = Fire(owner, 700, 500, -2.0, 0.0);
    StepAll(8);
    EXPECT_DOUBLE_EQ(shot.x, 684.0);
    StepAll(5);
    ASSERT_EQ(field.m_ShotList.size(), 1u);
    EXPECT_DOUBLE_EQ(shot.x, 684.0);
    EXPECT_EQ(shot.def.m_nAimKind, 0);
}

TEST_F(cShotTest, AccelerationAddsAlongTheMotionTwiceASubStep)
{
    SetSpeed(2, 0.0);  // u = 2
    cChara& owner = AddChara(100, 640, 480, 0, 1);
    struct Case {
        const char* szName;
        double vx, vy;  // launch, pixels per frame
        int accel, accelStep, volley;
    };
    const Case cases[] = {
        {"rightwards", 2.0, 0.0, 30, 0, 0},
        {"up-left, second volley member", -1.5, -2.0, 20, 10, 1},
        {"downwards braking", 0.0, 3.0, -12, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        ClearShots();
        Def().m_bAccel = 1;
        Def().m_nAccel = static_cast<std::int16_t>(c.accel);
        Def().m_nAccelStep = static_cast<std::int16_t>(c.accelStep);
        SHOTLAUNCH launch;
        launch.x = 700;
        launch.y = 500;
        launch.vx = c.vx;
        launch.vy = c.vy;
        launch.volleyIndex = static_cast<std::int16_t>(c.volley);
        cShot shot;
        shot.Init(1, owner, SHOTCMD_SHOT, Def(), launch);
        cShot& s = AddShotObject(field.m_ShotList, shot);
        const double u = 2.0;
        const double m = (c.accel + c.accelStep * c.volley) * 0.1 / u;
        const double l = std::sqrt(c.vx * c.vx + c.vy * c.vy);
        const double ax = c.vx / l * m / u / 60.0;
        const double ay = c.vy / l * m / u / 60.0;
        double x = 700;
        double y = 500;
        double svx = c.vx / u;
        double svy = c.vy / u;
        for (int i = 0; i < 30; ++i) {
            StepAll(1);
            svx += ax;
            svy += ay;
            x += svx + ax;
            y += svy + ay;
            ASSERT_NEAR(s.x, x, 1e-9);
            ASSERT_NEAR(s.y, y, 1e-9);
        }
    }
}

TEST_F(cShotTest, ScrollSyncedShotsRideTheAutoScroll)
{
    SetSpeed(1, 0.0);
    cChara& owner = AddChara(100, 640, 480, 0, 1);
    struct Case {
        const char* szName;
        int sync;
        int atLimit;
        int commandsScroll;
        double share;  // camera share per sub-step expected on each axis
    };
    const Case cases[] = {
        {"synced", 1, 0, 0, 0.5},
        {"synced, the camera at its limit", 1, 1, 0, 0.0},
        {"not synced", 0, 0, 0, 0.0},
        {"the project moves with the scroll in the commands instead", 1, 0, 1, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        ClearShots();
        SystemData.bScrollSyncVariant = c.commandsScroll;
        field.m_ScrollX.dSpeed = 0.5;
        field.m_ScrollY.dSpeed = 0.5;
        field.m_ScrollX.bAtLimit = c.atLimit;
        field.m_ScrollY.bAtLimit = c.atLimit;
        Def().m_bScrollSync = static_cast<std::int8_t>(c.sync);
        cShot& shot = Fire(owner, 700, 500, -1.0, 2.0);
        StepAll(4);
        EXPECT_DOUBLE_EQ(shot.x, 700 + 4 * (c.share - 1.0));
        EXPECT_DOUBLE_EQ(shot.y, 500 + 4 * (c.share + 2.0));
    }
    SystemData.bScrollSyncVariant = 0;
}

TEST_F(cShotTest, HitsBlockTestsCornersOrAGridOfCells)
{
    struct Case {
        const char* szName;
        int width;
        int x;
        int solidColumn;
        int blockPass;
        bool expected;
    };
    // The shot's top row is 15 (y 480..495); columns are x >> 5.
    const Case cases[] = {
        {"16 wide, right corner", 16, 630, 20, 0, true},
        {"16 wide, clear", 16, 600, 20, 0, false},
        {"40 wide reaches its last pixel (dx 39)", 40, 633, 21, 0, true},
        {"40 wide, the next column is clear", 40, 633, 22, 0, false},
        {"72 wide tests its middle column too (dx 32)", 72, 633, 20, 0, true},
        {"block-pass byte 1 passes", 16, 630, 20, 1, false},
        {"block-pass byte 2 does not", 16, 630, 20, 2, true},
    };
    cChara& owner = AddChara(100, 300, 300, 0, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        SetStageSize(40, 30);
        PutSolidBlock(c.solidColumn, 15);
        ClearShots();
        Def().m_nBlockMode = static_cast<std::int8_t>(c.blockPass);
        cShot& shot = Fire(owner, c.x, 480, 0.0, 0.0);
        shot.hitWidth = c.width;
        shot.ClampToFieldX();
        EXPECT_EQ(shot.HitsBlock(), c.expected);
    }
}

// A shot at a position or of a height at the int limits tests its cells with 32-bit offsets.
TEST_F(cShotTest, HitsBlockWithHeightOrPositionAtTheIntLimits)
{
    cChara& owner = AddChara(100, 300, 300, 0, 1);
    SetStageSize(40, 30);
    PutSolidBlock(21, 15);
    cShot& shot = Fire(owner, 633, 480, 0.0, 0.0);
    shot.hitWidth = 40;
    shot.ClampToFieldX();
    shot.hitHeight = INT_MIN;
    EXPECT_TRUE(shot.HitsBlock());
    shot.y = 1e12;
    shot.hitHeight = 8;
    EXPECT_FALSE(shot.HitsBlock());
}

// A shot whose size reaches near the int limits both ways (a sword's step of the sword database)
// tests the cells of the map it covers, and only those: it meets a block in any corner of the map
// or in its middle, nothing where the map has none, and hands the test no cell off the map, so
// that it asks no more than the map's cells.
TEST_F(cShotTest, HitsBlockOfAShotNearTheIntLimitsTestsOnlyTheMapCellsItCovers)
{
    SetStageSize(40, 30);
    const int lastColumn = CameraX().nPitch - 1;
    const int lastRow = CameraY().nCells - 1;
    const int far = -(1 << 30) + 5;  // left and top far before the map, not on a cell edge
    const struct {
        const char* szName;
        int x, y, width, height;
        int solidColumn, solidRow;  // -1: no block
        bool expected;
    } cases[] = {
        {"first cell", far, far, INT_MAX, INT_MAX, 0, 0, true},
        {"last cell", far, far, INT_MAX, INT_MAX, lastColumn, lastRow, true},
        {"middle", far, far, INT_MAX, INT_MAX, 20, 15, true},
        {"last column, first row", far, far, INT_MAX, INT_MAX, lastColumn, 0, true},
        {"no block on the map", far, far, INT_MAX, INT_MAX, -1, -1, false},
        {"from inside the map to the far right and bottom", 33, 33, INT_MAX, INT_MAX, lastColumn, lastRow, true},
        {"the cells before its left edge are not its own", 33, 33, INT_MAX, INT_MAX, 0, 5, false},
        {"an INT_MIN height walks as the wrapped INT_MAX", far, far, INT_MAX, INT_MIN, 20, 15, true},
        {"ends before the map", far, far, 1 << 29, INT_MAX, 20, 15, false},
    };
    cChara& owner = AddChara(100, 300, 300, 0, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        SetStageSize(40, 30);
        if (c.solidColumn >= 0) {
            PutSolidBlock(c.solidColumn, c.solidRow);
        }
        ClearShots();
        cShot& shot = Fire(owner, 300, 300, 0.0, 0.0);
        shot.x = c.x;
        shot.y = c.y;
        shot.hitWidth = c.width;
        shot.hitHeight = c.height;
        // First the walk alone, stopped after the most cells it may ask: a walk that steps over
        // the cells off the map one by one fails here instead of running for hours below.
        const std::vector<CELL> cells = CellsAsked(shot, MostCellsAsked());
        ASSERT_LE(cells.size(), MostCellsAsked());
        for (const CELL& cell : cells) {
            ASSERT_NE(MapCellAt(cell.first, cell.second), nullptr) << cell.first << ", " << cell.second;
        }
        EXPECT_EQ(shot.HitsBlock(), c.expected);
    }
}

// A wide shot (more than 32 pixels: the block test walks its cells) of no height or a negative one
// tests the one row at y + height - 1, before its top, as a shot of height 1 tests its own.
TEST_F(cShotTest, HitsBlockOfAWideShotOfNoHeightOrANegativeOneTestsTheRowBeforeItsTop)
{
    cChara& owner = AddChara(100, 300, 300, 0, 1);
    // 40 wide at x 640: the columns 20, 21 and 21 again (offsets 0, 32 and 39).
    const struct {
        const char* szName;
        double y;
        int height;
        std::vector<CELL> cells;  // asked in this order
    } wide[] = {
        {"height 1: its own row", 480, 1, {{20, 15}, {21, 15}, {21, 15}}},
        {"height 0: the row of y - 1", 480, 0, {{20, 14}, {21, 14}, {21, 14}}},
        {"height -1: the row of y - 2", 480, -1, {{20, 14}, {21, 14}, {21, 14}}},
        {"height -100: the row of y - 101 alone", 480, -100, {{20, 11}, {21, 11}, {21, 11}}},
        {"height -100 reaching above the map", 100, -100, {}},
        {"height INT_MIN + 1 at a top beyond the int range wraps to row 0",
         -3e9,
         INT_MIN + 1,
         {{20, 0}, {21, 0}, {21, 0}}},
    };
    for (const auto& c : wide) {
        SCOPED_TRACE(c.szName);
        SetStageSize(40, 30);
        ClearShots();
        cShot& shot = Fire(owner, 640, 480, 0.0, 0.0);
        shot.x = 640;
        shot.y = c.y;
        shot.hitWidth = 40;
        shot.hitHeight = c.height;
        EXPECT_EQ(CellsAsked(shot, MostCellsAsked()), c.cells);
        EXPECT_FALSE(shot.HitsBlock());
        if (!c.cells.empty()) {
            PutSolidBlock(c.cells.back().first, c.cells.back().second);
            EXPECT_TRUE(shot.HitsBlock());
        }
    }
}

// A shot of no width or a negative one is narrow (32 pixels or less): the block test asks its
// corner cells alone, the right ones at x + width - 1, before its left edge.
TEST_F(cShotTest, HitsBlockOfANarrowShotOfNoWidthOrANegativeOneTestsItsCornersBeforeItsLeftEdge)
{
    cChara& owner = AddChara(100, 300, 300, 0, 1);
    // 16 high at y 480 (row 15), left edge at x 640 (column 20).
    const struct {
        const char* szName;
        int width;
        int solidColumn;
        bool expected;
    } narrow[] = {
        {"width 0: the right corner in column 19", 0, 19, true},
        {"width -1: the right corner in column 19", -1, 19, true},
        {"width -100: the right corner in column 16", -100, 16, true},
        {"width -100: the columns between are not asked", -100, 18, false},
    };
    for (const auto& c : narrow) {
        SCOPED_TRACE(c.szName);
        SetStageSize(40, 30);
        PutSolidBlock(c.solidColumn, 15);
        ClearShots();
        cShot& shot = Fire(owner, 640, 480, 0.0, 0.0);
        shot.x = 640;
        shot.hitWidth = c.width;
        shot.hitHeight = 16;
        shot.ClampToFieldX();
        shot.ClampToStageY(2);
        EXPECT_EQ(shot.HitsBlock(), c.expected);
    }
}

TEST_F(cShotTest, BlockForItsOwnPassFactionLetsTheShotThrough)
{
    cChara& owner = AddChara(100, 300, 300, 0, 1);
    PutSolidBlock(20, 15);
    MapCellAt(20, 15)->m_nPassFaction = 3;
    Def().m_nFaction = 3;
    cShot& shot = Fire(owner, 630, 480, 0.0, 0.0);
    EXPECT_FALSE(shot.HitsBlock());
    Def().m_nFaction = 2;
    EXPECT_TRUE(Fire(owner, 630, 480, 0.0, 0.0).HitsBlock());
    (void)shot;
}

TEST_F(cShotTest, PlayStepErasesOnBlocksEverySubStepAndOffScreenOnTheFirstOnly)
{
    cChara& owner = AddChara(100, 300, 300, 0, 1);
    PutSolidBlock(20, 15);
    Fire(owner, 650, 480, -2.0, 0.0);  // reaches the block's column in the first sub-step
    StepAll(1);
    EXPECT_TRUE(field.m_ShotList.empty());

    // Far right of the view, beyond a right limit of 0 cells.
    struct Case {
        int operatorValue;
        int limit;
        bool firstSubStep;
        bool erased;
    };
    const Case cases[] = {
        {1, OFFSCREEN_CHARA_SHOT, true, true},  {1, OFFSCREEN_CHARA_SHOT, false, false},
        {1, OFFSCREEN_HERO_SHOT, true, false},  {0, OFFSCREEN_HERO_SHOT, true, true},
        {0, OFFSCREEN_CHARA_SHOT, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.operatorValue << " " << c.limit << " " << c.firstSubStep);
        for (cEdOffScreenLimit& l : Stage.m_OffScreen) l.m_bRight = 0;
        Stage.m_OffScreen[c.limit].m_bRight = 1;
        Stage.m_OffScreen[c.limit].m_nRight = 0;
        ClearShots();
        owner.value2 = c.operatorValue;
        Fire(owner, kSx + 700, 500, 0.0, 0.0);
        UpdateShotFlags(field.m_ShotList);
        StepAll(1, c.firstSubStep);
        EXPECT_EQ(field.m_ShotList.empty(), c.erased);
    }
}

TEST_F(cShotTest, EraseUnlinksFromGroupAndTargetAndCharactersReleaseTheirShots)
{
    cChara& owner = AddChara(100, 600, 480, 0, 1);
    AddChara(101, 900, 480, 0, 2);
    owner.target = CharaRef(101);
    Def().m_nAimKind = 6;
    Def().m_nCount = 2;
    Def().m_nDirection = 2;
    LaunchShots(field.m_ShotList, owner, inst, Def(), 0);
    ASSERT_EQ(field.m_ShotList.size(), 2u);
    cCharaBase* target = FindCharaBySource(101);
    ASSERT_EQ(target->aimingShots.size(), 2u);
    const int second = field.m_ShotList.back().source;
    EraseShot(field.m_ShotList, field.m_ShotList.begin());
    EXPECT_EQ(AimingSources(*target), std::vector<int>{second});
    const SHOTGROUP& group = field.m_ShotLayer[Def().m_nFaction];
    ASSERT_EQ(group.size(), 1u);
    EXPECT_EQ(group.front(), &field.m_ShotList.front());

    // The target leaves: the remaining shot loses it and flies on with its velocity.
    cShot& rest = field.m_ShotList.front();
    const double vx = rest.stepVx;
    const double vy = rest.stepVy;
    for (auto it = CharaList.begin(); it != CharaList.end(); ++it) {
        if (it->source == 101) {
            EraseChara(CharaList, it);
            break;
        }
    }
    EXPECT_TRUE(rest.target.IsNone());
    StepAll(3);
    EXPECT_DOUBLE_EQ(rest.stepVx, vx);
    EXPECT_DOUBLE_EQ(rest.stepVy, vy);
}

// Five shots chasing character A (101) in one group; each case ends some of them, moves some to
// character B (102) or takes A away, in the ways the stage does. The shots left must stay in their
// group and in the aiming lists in the order they were fired, the erased ones must be in neither,
// and every later erase must still be safe (the sanitizer build sees a stale place).
TEST_F(cShotTest, EndingAimingOrLosingShotsKeepsEveryListInFiringOrder)
{
    using OPS = std::function<void(const std::vector<cShot*>& shot, cChara& a, cChara& b)>;
    auto erase = [this](cShot* s) {
        for (auto it = field.m_ShotList.begin(); it != field.m_ShotList.end(); ++it) {
            if (&*it == s) {
                EraseShot(field.m_ShotList, it);
                return;
            }
        }
        FAIL() << "shot not in the list";
    };
    auto eraseChara = [](cChara& c) {
        for (auto it = CharaList.begin(); it != CharaList.end(); ++it) {
            if (&*it == &c) {
                EraseChara(CharaList, it);
                return;
            }
        }
    };
    struct Case {
        const char* szName;
        OPS ops;
        std::vector<int> group;  // shots left in the group, by firing index
        std::vector<int> aimA;   // shots listed by A
        std::vector<int> aimB;   // shots listed by B
        int targeted;            // shots left that still name a target
    };
    const Case cases[] = {
        {"the first ends", [&](auto& s, auto&, auto&) { erase(s[0]); }, {1, 2, 3, 4}, {1, 2, 3, 4}, {}, 4},
        {"a middle one ends", [&](auto& s, auto&, auto&) { erase(s[2]); }, {0, 1, 3, 4}, {0, 1, 3, 4}, {}, 4},
        {"the last ends", [&](auto& s, auto&, auto&) { erase(s[4]); }, {0, 1, 2, 3}, {0, 1, 2, 3}, {}, 4},
        {"the collision spends the first, a middle and the last one",
         [](auto& s, auto&, auto&) {
             EraseShot(*s[4]);
             EraseShot(*s[0]);
             EraseShot(*s[2]);
         },
         {1, 3},
         {1, 3},
         {},
         2},
        {"every one ends, the last first",
         [&](auto& s, auto&, auto&) {
             for (int i = 4; i >= 0; --i) erase(s[i]);
         },
         {},
         {},
         {},
         0},
        {"two aim at B instead, in their order there",
         [](auto& s, auto&, auto& b) {
             AimShot(*s[3], b);
             AimShot(*s[1], b);
         },
         {0, 1, 2, 3, 4},
         {0, 2, 4},
         {3, 1},
         5},
        {"aiming again at A keeps the place",
         [](auto& s, auto& a, auto&) { AimShot(*s[0], a); },
         {0, 1, 2, 3, 4},
         {0, 1, 2, 3, 4},
         {},
         5},
        {"one aims at B, then ends there",
         [&](auto& s, auto&, auto& b) {
             AimShot(*s[2], b);
             erase(s[2]);
         },
         {0, 1, 3, 4},
         {0, 1, 3, 4},
         {},
         4},
        {"A dies, then two of its shots end",
         [&](auto& s, auto& a, auto&) {
             ReleaseAimingShots(a);
             erase(s[1]);
             erase(s[4]);
         },
         {0, 2, 3},
         {},
         {},
         0},
        {"A leaves the stage, then a shot ends and another aims at B",
         [&](auto& s, auto& a, auto& b) {
             eraseChara(a);
             erase(s[0]);
             AimShot(*s[3], b);
         },
         {1, 2, 3, 4},
         {},
         {3},
         1},
        {"A is dropped with the stage's characters, then shots end",
         [&](auto& s, auto& a, auto&) {
             CharaList.remove_if([&](const cChara& c) { return &c == &a; });
             erase(s[0]);
             erase(s[3]);
         },
         {1, 2, 4},
         {},
         {},
         3},
        {"a copy of a shot is listed nowhere and its end leaves the others",
         [](auto& s, auto&, auto&) {
             cShot copy = *s[2];
             cShot assigned;
             assigned = *s[1];
             AimShot(assigned, *FindCharaBySource(102));
         },
         {0, 1, 2, 3, 4},
         {0, 1, 2, 3, 4},
         {},
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        cChara& a = FreshVolleyAt(6, 5);
        cChara& b = AddChara(102, 900, 700, 0, 3);
        std::vector<cShot*> shots = Shots();
        ASSERT_EQ(shots.size(), 5u);
        std::vector<int> fired;
        for (const cShot* s : shots) fired.push_back(s->source);
        ASSERT_EQ(AimingSources(a), fired);

        c.ops(shots, a, b);

        auto sources = [&](const std::vector<int>& indices) {
            std::vector<int> out;
            for (int i : indices) out.push_back(fired[static_cast<std::size_t>(i)]);
            return out;
        };
        std::vector<int> group;
        for (const cShot* s : field.m_ShotLayer[Def().m_nFaction]) group.push_back(s->source);
        std::vector<int> list;
        int targeted = 0;
        for (const cShot& s : field.m_ShotList) {
            list.push_back(s.source);
            targeted += s.target.IsNone() ? 0 : 1;
        }
        EXPECT_EQ(group, sources(c.group));
        EXPECT_EQ(list, sources(c.group));
        if (FindCharaBySource(101) != nullptr) {
            EXPECT_EQ(AimingSources(a), sources(c.aimA));
        }
        EXPECT_EQ(AimingSources(b), sources(c.aimB));
        EXPECT_EQ(targeted, c.targeted);

        // Whatever happened, the rest can still end one by one, leaving every list empty.
        while (!field.m_ShotList.empty()) {
            EraseShot(field.m_ShotList.front());
        }
        EXPECT_TRUE(field.m_ShotLayer[Def().m_nFaction].empty());
        EXPECT_TRUE(b.aimingShots.empty());
    }
}

// The stage's wholesale clears leave no character naming a freed shot and no shot naming a freed
// list, whichever goes first (the sanitizer build sees a stale place).
TEST_F(cShotTest, ClearingShotsOrCharactersFirstLeavesNoStalePlace)
{
    for (const bool shotsFirst : {true, false}) {
        SCOPED_TRACE(shotsFirst ? "shots first" : "characters first");
        cChara& target = FreshVolleyAt(3, 3);
        ASSERT_EQ(target.aimingShots.size(), 3u);
        if (shotsFirst) {
            field.ResetField();
            SetStageSize(40, 30);
            EXPECT_TRUE(target.aimingShots.empty());
            ReleaseAimingShots(target);
        } else {
            CharaList.clear();
            ClearShots();
        }
        EXPECT_TRUE(field.m_ShotList.empty());
    }
}

// Swords: entry 1 of the sword types has a 24 x 8 step in front of the owner (offset 4, 2; time
// 0) and an 8 x 24 step above it (time 1).
class SwordTest : public cShotTest {
protected:
    void SetUp() override
    {
        cShotTest::SetUp();
        SetSpeed(2, 0.0);  // u = 2
        Database.SwordType.resize(3);
        cDbSwordType& entry = Database.SwordType[1];
        entry.FrameList.resize(2);
        entry.FrameList[0].nPlace = 0;
        entry.FrameList[0].nWidth = 24;
        entry.FrameList[0].nHeight = 8;
        entry.FrameList[0].nOffsetX = 4;
        entry.FrameList[0].nOffsetY = 2;
        entry.FrameList[0].bMirrorX = 1;
        entry.FrameList[0].nTime = 0;
        entry.FrameList[1].nPlace = 2;
        entry.FrameList[1].nWidth = 8;
        entry.FrameList[1].nHeight = 24;
        entry.FrameList[1].nTime = 1;
        Database.SwordType[2].FrameList.clear();
        Def().m_nAimKind = 1;
        SetKind(12);
    }
};

TEST_F(SwordTest, FollowsItsOwnerThroughTheSteps)
{
    for (int facing : {1, 0}) {
        SCOPED_TRACE(facing);
        ClearShots();
        CharaList.clear();
        cChara& owner = AddChara(100, 640, 480, facing, 1);
        cShot& sword = Fire(owner, 0, 0, 0.0, 0.0, SHOTCMD_SWORD);
        EXPECT_EQ(sword.isShot, 0);
        EXPECT_EQ(sword.hitWidth, 24);
        // Step 0, one sub-step: in front, the offset mirrored facing right.
        StepAll(1);
        const int L = 320;
        const int T = 160;
        const int R = 351;
        const double frontX = facing == 1 ? R + kSx + 1 - 4 : L + kSx - 24 + 4;
        EXPECT_DOUBLE_EQ(sword.x, frontX);
        EXPECT_DOUBLE_EQ(sword.y, T + 16 + kSy - 4 + 2);
        EXPECT_EQ(sword.swordStep, 1);
        // Step 1 lasts 1 x 6 x 2 + 1 = 13 sub-steps above the owner, who moves meanwhile.
        for (int i = 0; i < 12; ++i) {
            MoveBy(owner, 2.0, 0.0);
            StepAll(1);
            ASSERT_EQ(field.m_ShotList.size(), 1u);
            EXPECT_DOUBLE_EQ(sword.x, owner.screenLeft + 16 + kSx - 4);
            EXPECT_DOUBLE_EQ(sword.y, T + kSy - 24);
            EXPECT_EQ(sword.hitWidth, 8);
            EXPECT_EQ(sword.attackHeight, 24);
            EXPECT_EQ(sword.facing, facing);
        }
        StepAll(1);
        EXPECT_TRUE(field.m_ShotList.empty());
    }
}

// Steps of extreme size, offset or time scale and place the sword in 32 bits: a width of 2^30 at
// size 2 is INT_MIN, an offset of INT_MAX mirrored at size 2 moves it 2 dots, and a time of
// INT_MAX lasts INT_MAX x 6 x 2 = -12 sub-steps, that is one.
TEST_F(SwordTest, ExtremeStepsScaleAndPlaceInThirtyTwoBits)
{
    const struct {
        const char* szName;
        int width;
        int offsetX;
        int time;
        int hitWidth;
        double x;
    } cases[] = {
        {"wide", 1 << 30, 0, 0, INT_MIN, 351 + kSx + 1},
        {"far", 24, INT_MAX, 0, 48, 351 + kSx + 1 + 2},
        {"long", 24, 0, INT_MAX, 48, 351 + kSx + 1},
    };
    Def().m_nSize = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        ClearShots();
        CharaList.clear();
        cDbSwordFrame& step = Database.SwordType[1].FrameList[0];
        step.nWidth = c.width;
        step.nOffsetX = c.offsetX;
        step.nOffsetY = 0;
        step.nTime = c.time;
        cChara& owner = AddChara(100, 640, 480, 1, 1);
        cShot& sword = Fire(owner, 0, 0, 0.0, 0.0, SHOTCMD_SWORD);
        StepAll(1);
        ASSERT_EQ(field.m_ShotList.size(), 1u);
        EXPECT_EQ(sword.hitWidth, c.hitWidth);
        EXPECT_DOUBLE_EQ(sword.x, c.x);
        EXPECT_EQ(sword.swordStep, 1);
    }
}

TEST_F(SwordTest, EndsWhenItsOwnerIsGoneOrItsTypeHasNoSteps)
{
    cChara& owner = AddChara(100, 640, 480, 1, 1);
    Fire(owner, 0, 0, 0.0, 0.0, SHOTCMD_SWORD);
    StepAll(1);
    CharaList.clear();
    StepAll(1);
    EXPECT_TRUE(field.m_ShotList.empty());

    cChara& other = AddChara(101, 640, 480, 1, 1);
    Def().m_nAimKind = 2;
    Fire(other, 0, 0, 0.0, 0.0, SHOTCMD_SWORD);
    StepAll(1);
    EXPECT_TRUE(field.m_ShotList.empty());
}

// A sword type outside the database is a bad index of the checked access, wherever the sword
// reads it (set-up and each sub-step): reported with the table's size, the program asked to
// close, and entry 0 standing in (here a 12 x 6 step above the owner).
TEST_F(SwordTest, ATypeOutsideTheDatabaseIsReportedAndEntryZeroStandsIn)
{
    cDbSwordFrame& zero = Database.SwordType[0].FrameList[0];
    zero.nPlace = 2;
    zero.nWidth = 12;
    zero.nHeight = 6;
    zero.nTime = 5;
    const std::string element = std::to_string(sizeof(cDbSwordType));
    const struct {
        int nType;
        std::string log;
    } cases[] = {{3, "err V[3] ( 3 , " + element + " )"}, {-1, "err V[-1] ( 3 , " + element + " )"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nType);
        ClearShots();
        CharaList.clear();
        coretest::BadIndexTrail trail;
        cChara& owner = AddChara(100, 640, 480, 1, 1);
        Def().m_nAimKind = static_cast<std::int8_t>(c.nType);
        cShot& sword = Fire(owner, 0, 0, 0.0, 0.0, SHOTCMD_SWORD);
        EXPECT_EQ(sword.hitWidth, 12);
        EXPECT_EQ(sword.hitHeight, 6);
        StepAll(1);
        ASSERT_EQ(field.m_ShotList.size(), 1u);
        EXPECT_DOUBLE_EQ(sword.y, 160 + kSy - 6) << "placed above the owner by entry 0's step";
        EXPECT_EQ(trail.ReportLines(), (std::vector<std::string>{c.log, c.log}));
        EXPECT_TRUE(trail.Closed());
    }
}

}  // namespace
