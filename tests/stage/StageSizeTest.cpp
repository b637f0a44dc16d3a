// Stage sizes at stage set-up: a stage at the loader's bounds is set up and played, down to a
// single tile, the camera held at the start of a scroll area narrower than the view; a size that
// reaches the set-up without the loader (a stage changed in memory) gets no map and closes in
// order instead of writing past the map.
#include "StageFixture.h"

#include "definitions/cEdStage.h"
#include "objects/StageObjects.h"

namespace stagetest {
namespace {

class StageSizeTest : public StageFixture {
protected:
    // Loads the minimal stage, then gives Stage and StageBackup the size, as a command or a
    // replay could, past the loader's check.
    bool LoadWithSize(int width, int height)
    {
        if (!Load()) {
            return false;
        }
        Stage.m_nWidth = width;
        Stage.m_nHeight = height;
        StageBackup.m_nWidth = width;
        StageBackup.m_nHeight = height;
        return true;
    }

    struct SIZECASE {
        const char* what;
        int width, height;
        std::size_t cells;  // row pitch (power of two above width + 19) x (height + 20)
    };

    // Writes the game with the stage at the case's size, enters it and waits for play; the map
    // must have the case's cells.
    void EnterPlay(const SIZECASE& c)
    {
        SetHeader("m_nWidth", c.width);
        SetHeader("m_nHeight", c.height);
        SetHeader("m_bReadyBanner", 0);
        ASSERT_TRUE(LoadAndEnter());
        EXPECT_EQ(StageMap.size(), c.cells);
        ASSERT_TRUE(harness->RunUntilState(STAGESTATE_PLAY, 3));
    }
};

// Stages smaller than one screen (or one screen high), with a flying hero on their first tile
// walking right, then left: the view cannot scroll (its area, from the stage's left and top edges
// at 320 to the stage's end, is no wider than the view) and every drawn map cell lies inside the
// map.
TEST_F(StageSizeTest, AStageSmallerThanAScreenIsSetUpAndPlayed)
{
    const SIZECASE cases[] = {
        {"1 x 1", 1, 1, 32u * 21u},
        {"5 x 3", 5, 3, 32u * 23u},
        {"one column below a screen", 19, 15, 64u * 35u},
        {"one row below a screen", 20, 14, 64u * 34u},
    };
    for (const SIZECASE& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::StageSpec& stage = StageSpecOf();
        stage.placedBlocks.clear();
        for (int x = 0; x < c.width && c.height > 1; ++x) {  // a floor below the hero's tile
            testsupport::BlockDefSpec block;
            block.graphic = 1;
            block.x = static_cast<std::uint16_t>(x);
            block.y = static_cast<std::uint16_t>(c.height - 1);
            stage.placedBlocks.push_back(block);
        }
        stage.placedCharas.front().x = 0;
        stage.placedCharas.front().y = 0;
        stage.placedCharas.front().flying = 1;
        SetHeader("m_nFieldWidthPx", c.width * 32);
        SetHeader("m_nFieldHeightPx", c.height * 32);
        ASSERT_NO_FATAL_FAILURE(EnterPlay(c));
        std::vector<testsupport::PadFrame> walk = Hold(30, 0, 6);
        const std::vector<testsupport::PadFrame> back = Hold(30, 0, 4);
        walk.insert(walk.end(), back.begin(), back.end());
        harness->SetScript(walk);
        for (int frame = 0; frame < 60; ++frame) {
            harness->RunFrames(1);
            ASSERT_EQ(Scene().m_ScrollX.dPos, 320.0) << "frame " << frame;
            ASSERT_EQ(Scene().m_ScrollY.dPos, 320.0) << "frame " << frame;
            for (int layer : {0, 1}) {
                for (const MAPCELLDRAW& cell : Scene().VisibleMapCells(layer)) {
                    ASSERT_LT(static_cast<std::size_t>(cell.nCell), StageMap.size());
                }
            }
        }
        EXPECT_GE(Scene().m_nFrame, 60);
        EXPECT_EQ(Scene().m_nState, STAGESTATE_PLAY);
        EXPECT_EQ(TakePosted(WM_CLOSE), 0);
    }
}

TEST_F(StageSizeTest, AStageAtTheBoundIsSetUpAndPlayed)
{
    const SIZECASE cases[] = {
        {"one screen", 20, 15, 64u * 35u},
        {"the bound: 16364 x 44", 16364, 44, 16384u * 64u},
    };
    for (const SIZECASE& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(EnterPlay(c));
        harness->RunFrames(10);
        EXPECT_GE(Scene().m_nFrame, 10);
        EXPECT_EQ(TakePosted(WM_CLOSE), 0);
    }
}

TEST_F(StageSizeTest, SizesOutsideTheBoundGetNoMapAndClose)
{
    struct Case {
        const char* what;
        int width, height;
    };
    const Case cases[] = {
        {"width 0", 0, 15},
        {"negative height", 20, -1},
        {"height 0", 1, 0},
        {"one row above the bound", 1004, 1005},
        {"40000 x 65517", 40000, 65517},
        {"height 2^20", 20, 1 << 20},
        {"width 0x7fffffff", 0x7fffffff, 15},
        {"height 0x7fffffff", 20, 0x7fffffff},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(LoadWithSize(c.width, c.height));
        EXPECT_FALSE(harness->Enter());
        EXPECT_TRUE(StageMap.empty());
        EXPECT_EQ(TakePosted(WM_CLOSE), 1);
    }
}

}  // namespace
}  // namespace stagetest
