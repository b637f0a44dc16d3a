// Every condition kind with its operands and operators, on a stage character, the player as its
// target and the stage values, with the edge values the rules single out.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "definitions/cEdStage.h"
#include "objects/IFlowStage.h"
#include "objects/StageObjects.h"
#include "objects/cStageField.h"
#include "objects/commands/FlowConditions.h"
#include "platform/win/Random.h"
#include "project/cSaveData.h"

namespace {

class cTestStage : public cStageField, public IFlowStage {
public:
    cTestStage() { m_Services.flow = this; }
    // Every block condition reports as met, so the "on a block" outcomes below turn only on the
    // character's own airborne, jumped, onFoothold and flying values.
    int CheckBlockCond(MAPCELL&) override { return 1; }
    int FlowTimeLeft() const override { return nTime; }
    int FlowHasNoTimeLimit() const override { return bNoLimit; }
    void SetFlowTimeLeft(int nSeconds) override { nTime = nSeconds; }
    // The stage starts with 999 seconds and no time limit; the time cases turn bNoLimit off and
    // set nTime themselves.
    int nTime = 999;
    int bNoLimit = 1;
};

// Each field is narrowed to the width it is stored at, so a value past that width is cut by the
// cast before CheckCondition sees it. Cond(1, 5, 0, -9) reads "common variable 5 = -9".
cEdCondition Cond(int nKind, int nIndex, int nOp, int nValue)
{
    cEdCondition c;
    c.m_nKind = static_cast<std::int8_t>(nKind);
    c.m_nIndex = static_cast<std::int16_t>(nIndex);
    c.m_nCompare = static_cast<std::int8_t>(nOp);
    c.m_nValue = nValue;
    return c;
}

// Kind 4 with a status on the left: subject, item, operator, constant right operand.
cEdCondition Status(int nSubject, int nItem, int nOp, int nValue, int bPercent = 0)
{
    // Kind 4 keeps index 0 unless a caller sets it; a caller that puts a variable on the left sets
    // m_nLeftSource and m_nIndex afterwards.
    cEdCondition c = Cond(4, 0, nOp, nValue);
    c.m_nSubject = static_cast<std::int8_t>(nSubject);
    c.m_nItem = static_cast<std::int8_t>(nItem);
    c.m_bPercent = static_cast<std::int8_t>(bPercent);
    return c;
}

// Builds a condition of kind 5, 6 or similar whose constant value is left at 0. The last argument
// goes into m_nIndex, which the switch cases fill with 1 or 5.
cEdCondition Kind(int nKind, int nSubject, int nItem, int nOp, int nIndex = 0)
{
    cEdCondition c = Cond(nKind, nIndex, nOp, 0);
    c.m_nSubject = static_cast<std::int8_t>(nSubject);
    c.m_nItem = static_cast<std::int8_t>(nItem);
    return c;
}

// One table row for Run: szName is printed when the case fails, and nExpected is the value
// CheckCondition must return.
struct CONDCASE {
    const char* szName;
    std::function<void()> prepare;  // changes to the fixture's state, may be empty
    cEdCondition condition;
    int nExpected;
};

class FlowConditionsTest : public ::testing::Test {
protected:
    // Saves the globals the cases change, then rebuilds a known world: the stage pointer aimed at
    // the fixture's stage, 256 common variables set to 0, 3 lives, score 0, player P1 and one
    // added character. ResetStageObjects runs before the character is added, so self is the entry
    // just appended to CharaList.
    void SetUp() override
    {
        m_SavedVar = SaveData.Var;
        m_nSavedLives = SaveData.nLives;
        m_nSavedScore = SaveData.nTotalScore;
        m_nScrollX = Stage.m_nAutoScrollSpeedX;
        m_bScrollX = Stage.m_bAutoScrollX;
        ResetStageObjects();
        lpStageField = &stage;
        SaveData.Var.assign(256, 0);
        SaveData.nLives = 3;
        SaveData.nTotalScore = 0;
        Player[P1].source = 1;
        Player[P1].value2 = 0;
        Player[P1].charaVars.Reset(9);
        CharaList.emplace_back();
        // self is taken only after emplace_back, so it points at the character the cases test;
        // every prepare lambda writes through it.
        self = &CharaList.back();
        self->source = 2;
        self->value2 = 1;
        self->charaVars.Reset(9);
        self->facing = 0;
        self->airborne = 0;
    }
    // Clears lpStageField before ResetStageObjects, then writes back the values SetUp saved.
    void TearDown() override
    {
        lpStageField = nullptr;
        ResetStageObjects();
        SaveData.Var = m_SavedVar;
        SaveData.nLives = m_nSavedLives;
        SaveData.nTotalScore = m_nSavedScore;
        Stage.m_nAutoScrollSpeedX = m_nScrollX;
        Stage.m_bAutoScrollX = m_bScrollX;
    }

    // Each case gets its own SetUp and TearDown, so no case sees what an earlier case's prepare
    // changed. The fixture's stage object is reused across cases, so changes to its nTime or
    // bNoLimit stay in place for later cases.
    void Run(const std::vector<CONDCASE>& cases)
    {
        for (const CONDCASE& c : cases) {
            SetUp();
            // prepare runs after SetUp, so it overrides the defaults SetUp wrote.
            if (c.prepare) c.prepare();
            EXPECT_EQ(CheckCondition(c.condition, *self), c.nExpected) << c.szName;
            TearDown();
        }
    }

    // Holds the stage that lpStageField points to from SetUp to TearDown; it also answers the time
    // queries through m_Services.flow.
    cTestStage stage;
    cChara* self = nullptr;
    cVector<std::int32_t> m_SavedVar;
    int m_nSavedLives = 0;
    int m_nSavedScore = 0;
    int m_nScrollX = 0;
    int m_bScrollX = 0;
};

// Kinds 1, 2 and 3 read a common variable, a stage variable and a character variable at m_nIndex.
// Comparison codes 0 to 7 are =, !=, >=, <=, >, <, divisible and not divisible; kinds and codes
// outside these give 0. Example: common -9 with code 6 and 3 takes |-9| = 9, which 3 divides, so
// the result is 1.
TEST_F(FlowConditionsTest, VariableConditions)
{
    // Sets one value in each of the three variable stores, so each kind is checked against its own
    // store.
    auto vars = [this] {
        SaveData.Var[5] = -9;
        stage.m_StageVar[7] = 3;
        self->charaVars[2] = 6;
    };
    Run({
        {"common = ", vars, Cond(1, 5, 0, -9), 1},
        {"common > ", vars, Cond(1, 5, 4, -9), 0},
        {"common divisible by 3 (absolute value)", vars, Cond(1, 5, 6, 3), 1},
        {"common not divisible by 3", vars, Cond(1, 5, 7, 3), 0},
        {"divisor 0 counts as divisible", vars, Cond(1, 5, 6, 0), 1},
        {"divisor 0 is never indivisible", vars, Cond(1, 5, 7, 0), 0},
        {"unknown operator", vars, Cond(1, 5, 9, -9), 0},
        {"stage <", vars, Cond(2, 7, 5, 4), 1},
        {"stage !=", vars, Cond(2, 7, 1, 3), 0},
        {"character >=", vars, Cond(3, 2, 2, 6), 1},
        {"character <=", vars, Cond(3, 2, 3, 5), 0},
        {"kind 0 never holds", vars, Cond(0, 5, 0, -9), 0},
        {"kind 8 never holds", vars, Cond(8, 5, 0, -9), 0},
    });
}

// Status on the left: subject 0 is self, 1 the target and 2 the system. Character item 1 is HP, 5
// the ID and 8 sight; system item 0 is time, 1 scroll speed, 3 score and 4 lives. With the percent
// flag the constant is a percentage of the item's maximum, so 50 % of 101 = 50.5, which rounds to
// 51: HP 51 >= 51 holds and HP 50 does not.
TEST_F(FlowConditionsTest, StatusConditions)
{
    // Returns a prepare step with maximum HP 101, so a 50 % threshold falls on a half.
    auto hp = [this](int nHp) {
        return [this, nHp] {
            self->def.m_nMaxHp = 101;
            self->hp = nHp;
        };
    };
    // Points self's target at the player through CharaRef(1) and gives the player HP 30 and view
    // range 4, so the target items have known values.
    auto withTarget = [this] {
        self->target = CharaRef(1);
        Player[P1].hp = 30;
        Player[P1].def.m_nViewRange = 4;
    };
    // Common variable 1, which SetUp leaves at 0, is on the left. With percent set the case
    // expects 0 = 77 % of 0, so it holds.
    cEdCondition varPercent = Status(0, 0, 0, 77, 1);
    varPercent.m_nLeftSource = 1;
    varPercent.m_nIndex = 1;
    // Left source 2 has no status behind it, so the case expects the condition to fail even with
    // code 0.
    cEdCondition unknownLeft = Status(0, 1, 0, 0);
    unknownLeft.m_nLeftSource = 2;
    // Common variable 1 (0) on the left against the system time on the right. With no limit the
    // right side reads 0, so 0 = 0 holds. With a 120-second limit it reads 120, so 0 = 120 fails.
    cEdCondition timeRight = Status(0, 0, 0, 0);
    timeRight.m_nLeftSource = 1;
    timeRight.m_nIndex = 1;
    timeRight.m_nRightSource = 2;
    timeRight.m_nRightSubject = 2;
    timeRight.m_nRightItem = 0;
    // The bounds 8, 7 give a span of 0, so the draw is always 8 and 0 <= 8 holds for any seed.
    cEdCondition randomRight = Status(0, 0, 3, 0);
    randomRight.m_nLeftSource = 1;
    randomRight.m_nIndex = 1;
    randomRight.m_nRightSource = 1;
    randomRight.m_nRandMin = 8;
    randomRight.m_nRandMax = 7;  // reversed, and max = min - 1
    // Self's HP != the target's HP with no target set; the case expects 0, not a comparison with
    // some default.
    cEdCondition missingRight = Status(0, 1, 1, 0);
    missingRight.m_nRightSource = 2;
    missingRight.m_nRightSubject = 1;
    missingRight.m_nRightItem = 1;
    // The same right side with code 0. Under hpEqualsTarget both HPs are 30, so it holds.
    cEdCondition targetRight = missingRight;
    targetRight.m_nCompare = 0;
    auto hpEqualsTarget = [this] {
        self->target = CharaRef(1);
        Player[P1].hp = 30;
        self->hp = 30;
    };
    Run({
        {"HP 51 >= 50 % of 101 (50.5 rounds up)", hp(51), Status(0, 1, 2, 50, 1), 1},
        {"HP 50 >= 50 % of 101", hp(50), Status(0, 1, 2, 50, 1), 0},
        {"HP 50 >= 50 without percent", hp(50), Status(0, 1, 2, 50), 1},
        {"score with percent compares with 0", [] { SaveData.nTotalScore = 500; }, Status(2, 3, 0, 50, 1), 0},
        {"score 0 with percent equals any percentage", [] {}, Status(2, 3, 0, 50, 1), 1},
        {"a variable with percent compares with 0", [] {}, varPercent, 1},
        {"lives unlimited: !=", [] { SaveData.nLives = 999999; }, Status(2, 4, 1, 3), 0},
        {"lives unlimited: = 999999", [] { SaveData.nLives = 999999; }, Status(2, 4, 0, 999999), 0},
        {"lives limited", [] { SaveData.nLives = 3; }, Status(2, 4, 0, 3), 1},
        {"time is not touched by unlimited lives", [] { SaveData.nLives = 999999; }, Status(2, 0, 0, 999), 1},
        {"time without limit reads 999 on the left", [] {}, Status(2, 0, 0, 999), 1},
        {"time without limit reads 0 on the right", [] {}, timeRight, 1},
        {"time with a limit on the right",
         [this] {
             stage.bNoLimit = 0;
             stage.nTime = 120;
         },
         timeRight, 0},
        {"scroll speed", [] { Stage.m_nAutoScrollSpeedX = -40; }, Status(2, 1, 5, 0), 1},
        {"unknown system item", [] {}, Status(2, 5, 1, 0), 0},
        {"random bounds in reverse order", [] {}, randomRight, 1},
        {"missing target on the left", [] {}, Status(1, 1, 1, 0), 0},
        {"missing target on the right", [] {}, missingRight, 0},
        {"target's status on the right", hpEqualsTarget, targetRight, 1},
        {"target's HP", withTarget, Status(1, 1, 0, 30), 1},
        {"sight of a player-operated target", withTarget, Status(1, 8, 0, 4), 1},
        {"sight of a computer-operated character", [] {}, Status(0, 8, 1, 99), 0},
        {"character ID", [this] { self->def.m_nCharaId = 12; }, Status(0, 5, 0, 12), 1},
        {"a byte compares at its width", [this] { self->def.m_nRamImpact = 20; }, Status(0, 10, 0, 276), 1},
        {"percentage of a byte item is of 0", [this] { self->def.m_nRamImpact = 5; }, Status(0, 10, 4, 100, 1), 1},
        {"unknown left side", [] {}, unknownLeft, 0},
        {"unknown character item", [] {}, Status(0, 15, 1, 0), 0},
    });
}

// Items stored in a byte or a short compare with the right side taken at that signed width.
TEST_F(FlowConditionsTest, NarrowItemsCompareAtTheirWidth)
{
    // Puts known values into items stored at different widths and 200 into common variable 4 for
    // the variable right operand. Byte items used are 12, 6, 5 and 10; short items are 7 and 13;
    // item 11 is 32 bits.
    auto def = [this] {
        self->def.m_nImpactResist = 5;
        self->def.m_nZ = 3;
        self->def.m_nCharaId = 12;
        self->def.m_nBadge = 100;
        self->def.m_nBrake = 10;
        self->def.m_nRamImpact = -20;
        self->def.m_nDefence = 5;
        SaveData.Var[4] = 200;
    };
    // The right side reads common variable 4 (200) and cuts it to a byte, -56, so 5 < -56 fails
    // just as the constant 200 does.
    cEdCondition variableRight = Status(0, 12, 5, 0);
    variableRight.m_nRightSource = 3;
    variableRight.m_nRightVarKind = 0;
    variableRight.m_nRightIndex = 4;
    Run({
        {"impact resistance 5 < 200 (a byte: -56)", def, Status(0, 12, 5, 200), 0},
        {"impact resistance 5 > 200 (a byte: -56)", def, Status(0, 12, 4, 200), 1},
        {"a variable on the right is taken at the width too", def, variableRight, 0},
        {"Z 3 = 259 (a byte: 3)", def, Status(0, 6, 0, 259), 1},
        {"character ID 12 = 268 (a byte: 12)", def, Status(0, 5, 0, 268), 1},
        {"body impact -20 = 236 (a byte: -20)", def, Status(0, 10, 0, 236), 1},
        {"impact resistance 5 divisible by 261 (a byte: 5)", def, Status(0, 12, 6, 261), 1},
        {"impact resistance 5 divisible by 256 (a byte: 0)", def, Status(0, 12, 6, 256), 1},
        {"mark 100 = 65636 (a short: 100)", def, Status(0, 7, 0, 65636), 1},
        {"ease of stopping 10 < 40000 (a short: -25536)", def, Status(0, 13, 5, 40000), 0},
        {"ease of stopping 10 < 200 in range", def, Status(0, 13, 5, 200), 1},
        {"defence 5 < 200 (32 bits)", def, Status(0, 11, 5, 200), 1},
        {"defence 5 = 261 (32 bits, not cut)", def, Status(0, 11, 0, 261), 0},
    });
}

// A random right operand draws nMin + rand() % (nMax - nMin + 1) with the bounds as given: the
// reversed bounds 5, 1 give 5..7.
TEST_F(FlowConditionsTest, ReversedRandomBoundsDrawUpwardFromTheFirst)
{
    struct RANDCASE {
        const char* szName;
        int nLeft, nOp, nMin, nMax;
        int nExpected;
    } cases[] = {
        {"4 >= a draw of 5..7", 4, 2, 5, 1, 0},
        {"7 >= a draw of 5..7", 7, 2, 5, 1, 1},
        {"5 <= a draw of 5..7", 5, 3, 5, 1, 1},
        {"8 > a draw of 5..7", 8, 4, 5, 1, 1},
        {"a span of 0 gives the first bound", 8, 0, 8, 7, 1},
    };
    // Each case runs under four seeds, so its outcome must hold for every draw in 5..7, not for
    // one lucky seed. For example, 4 >= draw fails because the smallest draw is 5.
    for (const RANDCASE& c : cases) {
        for (unsigned seed : {1u, 2u, 77u, 4096u}) {
            cEdCondition condition = Status(0, 0, c.nOp, 0);
            condition.m_nLeftSource = 1;  // common variable 1 on the left
            condition.m_nIndex = 1;
            condition.m_nRightSource = 1;
            condition.m_nRandMin = c.nMin;
            condition.m_nRandMax = c.nMax;
            // SetUp sized the common variables to 256, so index 1 is in range. The value is
            // written again on each pass because the loop shares one fixture state.
            SaveData.Var[1] = c.nLeft;
            // Reseeding before each check makes the draw repeatable across runs.
            SRand(seed);
            EXPECT_EQ(CheckCondition(condition, *self), c.nExpected) << c.szName << ", seed " << seed;
        }
    }
}

// Reading item 13 also sets the character's deceleration to brake x 0.01 / (sub-steps squared),
// with at least 1 sub-step. Example: brake 50 with 2 sub-steps gives 0.5 / 4 = 0.125.
TEST_F(FlowConditionsTest, ReadingEaseOfStoppingSetsDeceleration)
{
    self->def.m_nBrake = 50;
    self->decel = 0.0;
    EXPECT_EQ(CheckCondition(Status(0, 13, 0, 50), *self), 1);
    const double b = Stage.m_nSubSteps > 0 ? Stage.m_nSubSteps : 1;
    EXPECT_DOUBLE_EQ(self->decel, 50 * 0.01 / (b * b));
}

// Kind 5 reads an on/off or size setting of the subject. Subject 2 reads the system, where item 0
// is horizontal auto-scroll. Subject 3 is read as self, and subject 1 without a target fails. The
// cases expect items 0, 2 and 7 to fail under code 1.
TEST_F(FlowConditionsTest, SwitchConditions)
{
    auto def = [this] {
        self->def.m_bTransparent = 1;
        self->def.m_nScale = 2;
        self->def.m_bScrollSync = 1;
        Stage.m_bAutoScrollX = 1;
    };
    Run({
        {"system horizontal auto-scroll", def, Kind(5, 2, 0, 0, 1), 1},
        {"system item 2", def, Kind(5, 2, 2, 1, 1), 0},
        {"transparent", def, Kind(5, 0, 1, 0, 1), 1},
        {"size factor > 1", def, Kind(5, 0, 5, 4, 1), 1},
        {"scroll sync", def, Kind(5, 0, 6, 0, 1), 1},
        {"item 0 cannot be tested", def, Kind(5, 0, 0, 1, 5), 0},
        {"item 7", def, Kind(5, 0, 7, 1, 5), 0},
        {"missing target", def, Kind(5, 1, 1, 0, 1), 0},
        {"another subject is self", def, Kind(5, 3, 1, 0, 1), 1},
    });
}

// Kind 6 tests a state, and code 1 negates it. Facing 0 is left and 1 is right. "On a block" fails
// when airborne or jumped, holds again when airborne but standing on a foothold character, and
// always fails for flying mode 2. A missing target gives 0 even when negated, while an unknown
// item is false, so its negation holds.
TEST_F(FlowConditionsTest, StateConditions)
{
    Run({
        {"faces left", [] {}, Kind(6, 0, 0, 0), 1},
        {"faces left, negated", [] {}, Kind(6, 0, 0, 1), 0},
        {"faces right", [] {}, Kind(6, 0, 1, 0), 0},
        {"on a block", [] {}, Kind(6, 0, 2, 0), 1},
        {"in the air", [this] { self->airborne = 1; }, Kind(6, 0, 2, 0), 0},
        {"jumping", [this] { self->jumped = 1; }, Kind(6, 0, 2, 0), 0},
        {"in the air on a block character",
         [this] {
             self->airborne = 1;
             self->onFoothold = 1;
         },
         Kind(6, 0, 2, 0), 1},
        {"a flying character is never on a block",
         [this] {
             self->def.m_nFlying = 2;
             self->onFoothold = 1;
         },
         Kind(6, 0, 2, 0), 0},
        {"computer-operated in view by its flag", [this] { self->inView = 1; }, Kind(6, 0, 3, 0), 1},
        {"unknown item negated holds", [] {}, Kind(6, 0, 9, 1), 1},
        {"missing target, negated", [] {}, Kind(6, 1, 0, 1), 0},
        {"target faces right",
         [this] {
             self->target = CharaRef(1);
             Player[P1].facing = 1;
         },
         Kind(6, 1, 1, 0), 1},
    });
}

// The threshold is nHalfBlocks half blocks plus nDots dots carried in m_nRightIndex. With the
// 16-pixel half block the cases imply, 6 and 4 give 6 x 16 + 4 = 100 pixels.
cEdCondition Distance(int nSubject, int nDir, int nOp, int nHalfBlocks, int nDots)
{
    cEdCondition c = Cond(7, 0, nOp, nHalfBlocks);
    c.m_nSubject = static_cast<std::int8_t>(nSubject);
    c.m_nDistDir = static_cast<std::int8_t>(nDir);
    c.m_nRightIndex = static_cast<std::int16_t>(nDots);
    return c;
}

// Direction 6 measures between centres: (116, 116) to (176, 196) is 60 and 80, so 100 pixels.
// Self's left edge 100 minus the player's right edge 68 is 32, which is 2 half blocks. Across uses
// self's span 100..132, so a left edge of 132 is inside and 133 is not. Code 0 is "within" and
// code 1 "outside"; an unknown direction is never within, and code 2 gives 0.
TEST_F(FlowConditionsTest, DistanceConditions)
{
    // Self: hit box and graphic 32 x 32 at (100, 100); the camera at 0, so its screen span is
    // 100..131 and its centre 116. The player's hit box lies 60 right and 80 below (centres 100
    // apart); its last screen rectangle is set by each case.
    auto place = [this](int nLeft, int nRight, int nFacing) {
        return [this, nLeft, nRight, nFacing] {
            self->x = 100;
            self->y = 100;
            self->hitWidth = self->hitHeight = 32;
            self->gfxWidth = self->gfxHeight = 32;
            self->facing = nFacing;
            Player[P1].x = 160;
            Player[P1].y = 180;
            Player[P1].hitWidth = Player[P1].hitHeight = 32;
            Player[P1].screenLeft = nLeft;
            Player[P1].screenRight = nRight;
            Player[P1].screenTop = 0;
            Player[P1].screenBottom = 479;
        };
    };
    Run({
        {"circle: exactly 100 pixels", place(0, 0, 0), Distance(0, 6, 0, 6, 4), 1},
        {"circle: 99 pixels", place(0, 0, 0), Distance(0, 6, 0, 6, 3), 0},
        {"circle: outside", place(0, 0, 0), Distance(0, 6, 1, 6, 3), 1},
        {"ahead 0 reaches the centre line", place(116, 140, 0), Distance(0, 1, 0, 0, 0), 1},
        {"ahead 0 misses one pixel right of it", place(117, 140, 0), Distance(0, 1, 0, 0, 0), 0},
        {"ahead 2 half blocks while facing left", place(40, 68, 0), Distance(0, 1, 0, 2, 0), 1},
        {"ahead 2 half blocks while facing right", place(40, 68, 1), Distance(0, 1, 0, 2, 0), 0},
        {"behind 2 half blocks while facing right", place(40, 68, 1), Distance(0, 2, 0, 2, 0), 1},
        {"across, own span at 0 (pos .. pos + width)", place(132, 200, 0), Distance(0, 0, 0, 0, 0), 1},
        {"across, one pixel beyond", place(133, 200, 0), Distance(0, 0, 0, 0, 0), 0},
        {"vertical", place(0, 0, 0), Distance(0, 3, 0, 0, 0), 1},
        {"unknown direction is never within", place(0, 0, 0), Distance(0, 7, 1, 0, 0), 1},
        {"unknown operator", place(0, 0, 0), Distance(0, 6, 2, 60, 0), 0},
        {"missing target", place(0, 0, 0), Distance(1, 6, 1, 0, 0), 0},
        {"subject 2 has no character", place(0, 0, 0), Distance(2, 6, 1, 0, 0), 0},
    });
}

// Mode 0 needs every condition, mode 1 any one, and the case expects mode 2 to fail on a mixed
// list. CheckFlowCond treats an empty list as met without setting the latch. With m_bCondOnce set,
// a first success latches and later checks hold even after the variable changes. Clearing
// m_bCondOnce makes the list evaluate again, and 5 = 1 fails.
TEST_F(FlowConditionsTest, ListsAndTheCheckOnceLatch)
{
    SaveData.Var[1] = 1;
    const cEdCondition yes = Cond(1, 1, 0, 1);
    const cEdCondition no = Cond(1, 1, 0, 2);
    cVector<cEdCondition> mixed;
    mixed.push_back(yes);
    mixed.push_back(no);
    cVector<cEdCondition> none;
    none.push_back(no);
    none.push_back(no);
    EXPECT_EQ(CheckCondList(mixed, 0, *self), 0);
    EXPECT_EQ(CheckCondList(mixed, 1, *self), 1);
    EXPECT_EQ(CheckCondList(none, 1, *self), 0);
    EXPECT_EQ(CheckCondList(mixed, 2, *self), 0);

    cEdFlow def;
    FLOWINSTANCE flow;
    flow.flow = &def;
    EXPECT_EQ(CheckFlowCond(flow, *self), 1) << "an empty list holds";
    EXPECT_EQ(flow.condLatched, 0);
    def.m_Condition.push_back(Cond(1, 1, 0, 1));
    def.m_bCondOnce = 1;
    EXPECT_EQ(CheckFlowCond(flow, *self), 1);
    EXPECT_EQ(flow.condLatched, 1);
    SaveData.Var[1] = 5;
    EXPECT_EQ(CheckFlowCond(flow, *self), 1) << "held once, holds for good";
    def.m_bCondOnce = 0;
    EXPECT_EQ(CheckFlowCond(flow, *self), 0);
}

}  // namespace
