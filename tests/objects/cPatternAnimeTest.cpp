/*
 * Checks cPatternAnime stepping through a table of patterns. Each step is a cell with a duration,
 * or a control code (hold, loop, jump, end) whose second field is the target pattern for a jump.
 * Tests install a table with SetPatterns, choose a pattern with SetPattern or ChangePattern, and
 * check the cell each Step returns together with the pattern and tick fields. Other tests cover
 * control codes, bad jump targets, the pattern lock, and how SetPatterns copies the table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CoreTestSupport.h"
#include "objects/effect/cPatternAnime.h"

namespace {

// Turns nested vectors into a PatternTable, one cVector per pattern, in the same order.
PatternTable Table(std::vector<std::vector<PATTERNSTEP>> patterns)
{
    PatternTable table;
    for (const auto& steps : patterns) {
        table.push_back(cVector<PATTERNSTEP>(steps.begin(), steps.end()));
    }
    return table;
}

struct StepCase {
    const char* name;
    std::vector<std::vector<PATTERNSTEP>> patterns;
    int firstPattern;
    std::vector<int> expected;  // the results of consecutive steps
};

class PatternSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(PatternSteps, YieldTheCellsOfEachControlCode)
{
    const StepCase& c = GetParam();
    const PatternTable table = Table(c.patterns);
    cPatternAnime anime;
    anime.SetPatterns(&table);
    anime.SetPattern(c.firstPattern, 1);
    // Each Step moves the animation on by one tick and returns the cell shown after it. That is
    // why a loop of two one-tick cells starts its results with 1.
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        EXPECT_EQ(anime.Step(), c.expected[i]) << "step " << i + 1;
    }
}

// Three cells of 7 ticks each: i / 7 gives 0 for steps 1..6, 1 for 7..13 and 2 for 14..20. From
// step 21 every step returns kPatternEnd.
std::vector<int> EndAfter21()
{
    std::vector<int> cells;
    for (int i = 1; i <= 22; ++i) {
        cells.push_back(i >= 21 ? kPatternEnd : (i / 7));
    }
    return cells;
}

INSTANTIATE_TEST_SUITE_P(
    ControlCodes, PatternSteps,
    ::testing::Values(
        StepCase{"hold", {{{5, 2, 0}, {kPatternHold, 0, 0}}}, 0, {5, 5, 5, 5, 5, 5}},
        StepCase{"loop", {{{0, 1, 0}, {1, 1, 0}, {kPatternLoop, 0, 0}}}, 0, {1, 0, 1, 0, 1}},
        StepCase{"jump",
                 {{{0, 2, 0}, {kPatternJump, 1, 0}}, {{7, 3, 0}, {8, 1, 0}, {kPatternLoop, 0, 0}}},
                 0,
                 {0, 7, 7, 7, 8, 7}},
        StepCase{"end and stays ended", {{{0, 7, 0}, {1, 7, 0}, {2, 7, 0}, {kPatternEnd, 0, 0}}}, 0, EndAfter21()},
        StepCase{"duration 0 advances every step", {{{3, 0, 0}, {4, 0, 0}, {kPatternLoop, 0, 0}}}, 0, {4, 3, 4, 3}},
        StepCase{"empty pattern shows cell 0", {{{kPatternLoop, 0, 1}}}, 0, {0, 0, 0}},
        StepCase{"empty hold stays at its first step", {{{kPatternHold, 0, 0}}}, 0, {0, 0, 0}},
        StepCase{
            "jump into an empty pattern", {{{4, 1, 0}, {kPatternJump, 1, 0}}, {{kPatternEnd, 0, 0}}}, 0, {0, 0, 0}},
        StepCase{"a pattern without a control step loops", {{{1, 1, 0}, {2, 1, 0}}}, 0, {2, 1, 2, 1}},
        StepCase{
            "second pattern", {{{0, 1, 0}, {kPatternLoop, 0, 0}}, {{9, 2, 0}, {kPatternHold, 0, 0}}}, 1, {9, 9, 9}}),
    [](const ::testing::TestParamInfo<StepCase>& info) {
        // Test names may hold only letters, digits and underscores, so every other character of
        // the case name becomes '_'.
        std::string name = info.param.name;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) {
                ch = '_';
            }
        }
        return name;
    });

// A jump to a pattern that does not exist is a bad index of the checked access: reported with the
// pattern table's size, the program asked to close; the last cell holds meanwhile.
TEST(PatternAnime, AJumpToAMissingPatternIsReportedAndClosesTheProgram)
{
    // The expected report carries the table's size 2 and the byte size of one pattern, for an
    // index past the end and for a negative one.
    const std::string element = std::to_string(sizeof(cVector<PATTERNSTEP>));
    const struct {
        int nTarget;
        std::string log;
    } cases[] = {{2, "err V[2] ( 2 , " + element + " )"}, {-1, "err V[-1] ( 2 , " + element + " )"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nTarget);
        coretest::BadIndexTrail trail;
        const PatternTable table =
            Table({{{6, 1, 0}, {kPatternJump, c.nTarget, 0}}, {{7, 1, 0}, {kPatternLoop, 0, 0}}});
        cPatternAnime anime;
        anime.SetPatterns(&table);
        // The first step shows cell 6. The bad jump is reported and pattern 0 stays current.
        EXPECT_EQ(anime.Step(), 6);
        EXPECT_EQ(anime.pattern, 0);
        EXPECT_EQ(trail.ReportLines(), std::vector<std::string>{c.log});
        EXPECT_TRUE(trail.Closed());
    }
}

TEST(PatternAnime, NoPatternsStepToCellZeroWithoutChange)
{
    // With no table, Step returns cell 0 and leaves tick at 0.
    cPatternAnime anime;
    EXPECT_EQ(anime.Step(), 0);
    EXPECT_EQ(anime.GetFrame(), 0);
    EXPECT_EQ(anime.tick, 0);
}

TEST(PatternAnime, LockRefusesAnUnforcedChangeToAnotherPattern)
{
    // The third field 1 on pattern 0's steps is what locks it here. Pattern 1 has 0 there and does
    // not lock.
    const PatternTable table = Table({{{0, 5, 1}, {kPatternLoop, 0, 1}}, {{3, 5, 0}, {kPatternLoop, 0, 0}}});
    cPatternAnime anime;
    anime.SetPatterns(&table);
    anime.Step();
    // While pattern 0 is locked, both unforced calls return 0 and leave pattern and tick as they
    // were.
    EXPECT_EQ(anime.SetPattern(1, 0), 0);
    EXPECT_EQ(anime.ChangePattern(1, 0), 0);
    EXPECT_EQ(anime.pattern, 0);
    EXPECT_EQ(anime.tick, 1);
    // The same pattern is no change, so the lock does not matter and nothing restarts.
    EXPECT_EQ(anime.ChangePattern(0, 0), 1);
    EXPECT_EQ(anime.tick, 1);
    // A forced change gets past the lock and shows pattern 1's first cell, 3.
    EXPECT_EQ(anime.SetPattern(1, 1), 1);
    EXPECT_EQ(anime.GetFrame(), 3);
    // Unlocked: an unforced change is taken, and SetPattern to the same pattern restarts it.
    anime.Step();
    EXPECT_EQ(anime.SetPattern(1, 0), 1);
    EXPECT_EQ(anime.tick, 0);
}

TEST(PatternAnime, SetPatternsCopiesUpToTheFirstControlStepAndNullKeepsThePatterns)
{
    // Only the steps up to and including the first control step are copied, so the cell after the
    // loop is dropped and the pattern holds 2 steps.
    const PatternTable table = Table({{{2, 1, 0}, {kPatternLoop, 0, 0}, {7, 1, 0}}});
    cPatternAnime anime;
    anime.SetPatterns(&table);
    ASSERT_EQ(anime.patterns.size(), 1u);
    EXPECT_EQ(anime.patterns[0].size(), 2u);
    anime.Step();
    // Passing null keeps the patterns already copied, and the current cell stays 2. Clear empties
    // the patterns, after which Step returns 0.
    anime.SetPatterns(nullptr);
    EXPECT_EQ(anime.patterns.size(), 1u);
    EXPECT_EQ(anime.GetFrame(), 2);
    anime.Clear();
    EXPECT_TRUE(anime.patterns.empty());
    EXPECT_EQ(anime.Step(), 0);
}

}  // namespace
