// A stage file that the world map or the world select chose and could not load: which boxes tell
// it, on which screen the player goes on, and when the program closes as failed instead.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "SampleGame.h"
#include "core/FailureClose.h"
#include "core/TextHelpers.h"
#include "input/cInput.h"
#include "platform/win/MessageBox.h"
#include "project/cSaveData.h"
#include "project/cSystemData.h"
#include "scenes/cSceneWorldMap.h"
#include "scenes/cSceneWorldSelect.h"
#include "screenbase/cMenuCursor.h"
#include "sound/SoundEffects.h"
#include "support/MenuKeys.h"
#include "support/ScreenHarness.h"

namespace {

namespace fs = std::filesystem;
using namespace menukeys;

// The sample game on a map of its default size whose one node, at (10, 7) beside the start
// (9, 7), is an uncleared stage without pass switch on "data\stg4\chosen.stg4", a file the game
// does not hold. The sample's challenge worlds are 1 to 3: world 4 has no stage file either.
constexpr int kNodeCol = 10;
constexpr int kNodeRow = 7;
constexpr int kWorld = 4;

testsupport::GameSpec OneStageMapGame()
{
    testsupport::GameSpec game = testsupport::SampleGame();
    testsupport::WorldStageSpec entry;
    entry.stageNo = 10;
    entry.title = "CHOSEN";
    entry.file = "data\\stg4\\chosen.stg4";
    game.worldMap.nodes = {testsupport::WorldNodeSpec{kNodeCol, kNodeRow, "S", {entry}}};
    return game;
}

enum class Screen { Question, AtOnce, WorldSelect };
enum class File { Missing, Empty, Folder, LinkToItself, Damaged };
const char* const kScreenNames[] = {"the world map's question", "the world map's entry at once", "the world select"};
const char* const kFileNames[] = {"missing", "empty", "a folder", "a link to itself", "damaged"};

// What stands at the newest numbered name of the chosen stage file.
void Make(File file, const fs::path& path)
{
    switch (file) {
    case File::Missing: break;
    case File::Empty: std::ofstream(path, std::ios::binary).flush(); break;
    case File::Folder: fs::create_directory(path); break;
    case File::LinkToItself: fs::create_symlink(path.filename(), path); break;
    case File::Damaged:
        // Version 720, which must end with the end code, and does not.
        std::ofstream(path, std::ios::binary) << std::string("\xd0\x02\0\0garbage!", 12);
        break;
    }
}

struct Case {
    Screen screen;
    File file;
    std::vector<const char*> boxes;  // UTF-8, in order
    bool bCloses;                    // the program closes as failed (exit code 1)
};

const char* const kMapGone = "ステージファイル data\\stg4\\chosen.stg4 が読み込めません！";
const char* const kMapUnread = "ステージファイル data\\stg4\\chosen.stg4_000 の読み込みに失敗しました！";
const char* const kMapDamaged = "ステージファイル data\\stg4\\chosen.stg4_000 が破損しています！";
const char* const kWorldGone = "ステージファイル data\\stg4\\c04-1.stg4 が読み込めません！";
const char* const kWorldUnread = "ステージファイル data\\stg4\\c04-1.stg4_000 の読み込みに失敗しました！";
const char* const kWorldDamaged = "ステージファイル data\\stg4\\c04-1.stg4_000 が破損しています！";

// A file the loader cannot read is told by the loader and then by the screen; one that is not
// there (a link to itself is not there) by the screen alone. Only the entry at the end of the
// fade-in closes for them; a damaged file closes wherever it is chosen, with the loader's box.
const Case kCases[] = {
    {Screen::Question, File::Missing, {kMapGone}, false},
    {Screen::Question, File::Empty, {kMapUnread, kMapGone}, false},
    {Screen::Question, File::Folder, {kMapUnread, kMapGone}, false},
    {Screen::Question, File::LinkToItself, {kMapGone}, false},
    {Screen::Question, File::Damaged, {kMapDamaged}, true},
    {Screen::AtOnce, File::Missing, {kMapGone}, true},
    {Screen::AtOnce, File::Empty, {kMapUnread, kMapGone}, true},
    {Screen::AtOnce, File::Folder, {kMapUnread, kMapGone}, true},
    {Screen::AtOnce, File::LinkToItself, {kMapGone}, true},
    {Screen::AtOnce, File::Damaged, {kMapDamaged}, true},
    {Screen::WorldSelect, File::Missing, {kWorldGone}, false},
    {Screen::WorldSelect, File::Empty, {kWorldUnread, kWorldGone}, false},
    {Screen::WorldSelect, File::Folder, {kWorldUnread, kWorldGone}, false},
    {Screen::WorldSelect, File::LinkToItself, {kWorldGone}, false},
    {Screen::WorldSelect, File::Damaged, {kWorldDamaged}, true},
};

class UnloadedStageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_harness.Loaded());
        m_fixedWorlds = SystemData.bFixedWorldCount;
        m_worldCount = SystemData.nWorldCount;
    }
    void TearDown() override
    {
        SystemData.bFixedWorldCount = m_fixedWorlds;
        SystemData.nWorldCount = m_worldCount;
        SaveData.Reset();
        FailureClose.bRequested = false;
    }

    // The world map with the hero at (col, row) after a new game, its first frame run (the
    // fade-in, which ends at once without a back-end).
    cSceneWorldMap& EnterMap(int col, int row)
    {
        SaveData.Reset();
        SaveData.nMapX = col;
        SaveData.nMapY = row;
        SceneFlow().m_nPrevScene = SCENE_TITLE;
        SceneFlow().m_nPlayKind = cSaveData::kPlayStory;
        m_harness.SetScript({});
        m_harness.Enter(SCENE_WORLDMAP);
        m_harness.RunFrames(1);
        return dynamic_cast<cSceneWorldMap&>(*m_harness.Current());
    }

    // The world select of a fresh challenge with every world open and the cursor on world 4.
    cSceneWorldSelect& EnterSelect()
    {
        SystemData.bFixedWorldCount = 1;
        SystemData.nWorldCount = kWorld;
        SaveData.Reset();
        SaveData.Validate();
        SceneFlow().m_nPlayKind = cSaveData::kPlayChallenge;
        SceneFlow().m_nSelectWorld = kWorld - 1;
        SceneFlow().m_nSelectWorldTop = 0;
        m_harness.SetScript({});
        m_harness.Enter(SCENE_WORLDSELECT);
        m_harness.RunFrames(1);
        m_harness.ClearRecords();
        return dynamic_cast<cSceneWorldSelect&>(*m_harness.Current());
    }

    // Runs the screen of c up to its load of the stage and, where the player goes on, one more
    // choice that shows the screen still usable.
    void Play(const Case& c)
    {
        switch (c.screen) {
        case Screen::Question: {
            cSceneWorldMap& map = EnterMap(kNodeCol - 1, kNodeRow);
            Press(m_harness, {Dir(DIR_RIGHT)});  // onto the stage: the question comes and loads it
            ExpectOutcome(c);
            EXPECT_EQ(map.m_nState, cSceneWorldMap::kStateConfirm);
            EXPECT_EQ(MenuCursor.m_pCur->nRow, 1);  // on "no"
            if (!c.bCloses) {
                // "Play" only leaves the question, and the hero steps back off the stage.
                Press(m_harness, {Dir(DIR_UP), Button(BUTTON_DECIDE)});
                EXPECT_EQ(SceneFlow().m_nScene, SCENE_WORLDMAP);
                EXPECT_EQ(map.m_nState, cSceneWorldMap::kStateMap);
                EXPECT_EQ(MenuCursor.m_pCur->nCol, kNodeCol - 1);
            }
            break;
        }
        case Screen::AtOnce: {
            cSceneWorldMap& map = EnterMap(kNodeCol, kNodeRow);
            ExpectOutcome(c);
            EXPECT_EQ(map.m_nState, cSceneWorldMap::kStateFadeIn);  // neither the map nor the stage
            break;
        }
        case Screen::WorldSelect: {
            cSceneWorldSelect& screen = EnterSelect();
            Press(m_harness, {Button(BUTTON_DECIDE)});
            ExpectOutcome(c);
            EXPECT_EQ(m_harness.Sounds(), std::vector<int>{SE_NOTICE});
            EXPECT_EQ(SceneFlow().m_nScene, SCENE_WORLDSELECT);
            EXPECT_EQ(screen.m_nState, WORLDSELECT_LIST);
            if (!c.bCloses) {
                Press(m_harness, {Dir(DIR_UP)});
                EXPECT_EQ(MenuCursor.m_pCur->nRow, kWorld - 2);
            }
            break;
        }
        }
    }

    void ExpectOutcome(const Case& c)
    {
        std::vector<std::string> expected;
        for (const char* box : c.boxes) {
            expected.push_back(Sjis(box));
        }
        std::vector<std::string> shown;
        for (const MessageBoxRecord& box : RecordedMessageBoxes()) {
            shown.push_back(box.text);
        }
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(FailureClose.bRequested.load(), c.bCloses);
        EXPECT_EQ(m_harness.TakePosted(WM_CLOSE) > 0, c.bCloses);
    }

    testsupport::ScreenHarness m_harness{OneStageMapGame()};
    int m_fixedWorlds = 0;
    int m_worldCount = 0;
};

TEST_F(UnloadedStageTest, IsToldAndTheScreenStaysUnlessEnteredAtOnceOrDamaged)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << kScreenNames[static_cast<int>(c.screen)] << ", "
                                        << kFileNames[static_cast<int>(c.file)]);
        const fs::path path = m_harness.Folder().Host(c.screen == Screen::WorldSelect ? "data/stg4/c04-1.stg4_000"
                                                                                      : "data/stg4/chosen.stg4_000");
        fs::remove_all(path);
        Make(c.file, path);
        FailureClose.bRequested = false;
        const MessageBoxRecording boxRecording;
        Play(c);
        fs::remove_all(path);
        FailureClose.bRequested = false;
        m_harness.TakePosted(WM_CLOSE);
    }
}

}  // namespace
