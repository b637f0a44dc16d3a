// Shots in the play frame: they move once per sub-step (also while the player is dying), a new
// set-up empties them, a shot of a faction beyond the groups leaves the group that listed it, and
// a character summoned by the summon launch lands where the formation put it.
#include "StageFixture.h"

#include "core/ReportLog.h"
#include "definitions/cEdStage.h"
#include "objects/StageObjects.h"
#include "objects/shot/ShotLaunch.h"
#include "objects/shot/cShot.h"
#include "support/GameFolder.h"

namespace stagetest {
namespace {

class ShotPlayTest : public StageFixture {
protected:
    bool EnterPlay()
    {
        SetHeader("m_bReadyBanner", 0);
        return LoadAndEnter() && harness->RunUntilState(STAGESTATE_PLAY, 3);
    }
    // A shot of the hero at world (x, y) flying (vx, 0) pixels per frame.
    cShot& Fire(int x, int y, double vx)
    {
        cEdShot def;
        def.m_bOwnerFaction = 0;
        def.m_nFaction = 3;
        SHOTLAUNCH launch;
        launch.x = x;
        launch.y = y;
        launch.vx = vx;
        launch.speed = vx < 0 ? -vx : vx;
        cShot shot;
        shot.Init(Scene().m_nShotSerial++, Player[0], SHOTCMD_SHOT, def, launch);
        return AddShotObject(Scene().m_ShotList, shot);
    }
};

TEST_F(ShotPlayTest, ShotsMoveEverySubStepEvenWhileThePlayerDies)
{
    SetHeader("m_nSpeedLevel", 3);
    ASSERT_TRUE(EnterPlay());
    const cPlayer& hero = Player[0];
    cShot& shot = Fire(static_cast<int>(hero.x) + 64, static_cast<int>(hero.y), 3.0);
    const double x0 = shot.x;
    harness->RunFrames(1);
    ASSERT_EQ(Scene().m_ShotList.size(), 1u);
    EXPECT_DOUBLE_EQ(shot.x, x0 + 3 * (3.0 / 3));
    EXPECT_EQ(shot.inView, 1);
    Scene().m_nResult = 2;
    harness->RunFrames(1);  // the death ends this frame in its first sub-step
    ASSERT_EQ(Player[0].dying, 1);
    const double x1 = shot.x;
    harness->RunFrames(1);
    EXPECT_DOUBLE_EQ(shot.x, x1 + 3.0);
}

TEST_F(ShotPlayTest, SetUpEmptiesTheShotsAndTheirGroups)
{
    ASSERT_TRUE(EnterPlay());
    Fire(static_cast<int>(Player[0].x) + 64, static_cast<int>(Player[0].y), 1.0);
    Scene().SetStage(1, 0);
    EXPECT_TRUE(Scene().m_ShotList.empty());
    EXPECT_TRUE(Scene().m_ShotLayer[3].empty());
    EXPECT_EQ(Scene().m_nShotSerial, 0);
}

// A computer character beside the hero fires a shot every 6 frames that ends in the sub-step
// it was fired in (lifetime 0), by a faction beyond the eight groups: the owner's, or the shot
// record's. The checked access reports the faction and asks to close, group 0 lists the shot,
// and the shot's end takes it out of group 0 again before the hero's group meets that group. On
// the sanitizer build, a group that kept the freed shot shows as a report.
TEST_F(ShotPlayTest, AShotOfAFactionBeyondTheGroupsLeavesTheGroupThatListedIt)
{
    const struct {
        const char* name;
        int charaFaction;
        int ownerFaction;
        int shotFaction;
    } cases[] = {
        {"the owner's faction 100", 100, 1, 0},
        {"the record's faction 8", 2, 0, 8},
        {"the record's faction -1", 2, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        harness.reset();
        spec = testsupport::MinimalGame();
        testsupport::ShotSpec shot;
        shot.ownerFaction = static_cast<std::int8_t>(c.ownerFaction);
        shot.faction = static_cast<std::int8_t>(c.shotFaction);
        shot.count = 1;
        shot.limitTime = 1;
        shot.lifeTime = 0;
        shot.power = 1;
        testsupport::CommandSpec fire;
        fire.kind = SHOTCMD_SHOT;
        fire.time = 1;
        fire.shot = shot;
        testsupport::FlowSpec always;
        always.commands.push_back(fire);
        testsupport::CharaDefSpec shooter;
        shooter.controller = 1;
        shooter.faction = static_cast<std::int8_t>(c.charaFaction);
        shooter.x = 3;
        shooter.y = 13;
        shooter.flows.push_back(always);
        StageSpecOf().placedCharas.push_back(shooter);
        ASSERT_TRUE(EnterPlay());
        TakePosted(WM_CLOSE);

        harness->RunFrames(13);

        EXPECT_GT(Scene().m_nShotSerial, 1) << "the character fired more than once";
        EXPECT_TRUE(Scene().m_ShotList.empty());
        EXPECT_TRUE(Scene().m_ShotLayer[0].empty()) << "group 0 kept an ended shot";
        EXPECT_GT(TakePosted(WM_CLOSE), 0) << "the faction was reported";
    }
}

// A volley of 127 shots repeated 60 times (61 rounds) of a faction beyond the groups reaches the
// checked access once per shot: the first report asks for the close, and those after it neither
// queue more closes nor fill the report log with equal lines; the log keeps three and says how
// many it left out. Faction 7, the last group, is the control: nothing is reported or closed.
TEST_F(ShotPlayTest, AVolleyOfBadFactionsQueuesOneCloseAndLeavesOutTheRepeatedReports)
{
    constexpr int kShots = 127 * 61;
    const std::string report = "err V[100] ( 8 , 24 )";  // the eight shot groups of 24 bytes each
    const struct {
        int faction;
        std::vector<std::string> lines;
        int nCloses;
    } cases[] = {
        {100,
         {report, report, report, "(" + std::to_string(kShots - 3) + " more lines equal to the line above left out)"},
         1},
        {7, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.faction);
        testsupport::GameFolder logFolder;
        ASSERT_EQ(CreateReportLog((logFolder.Root() / "Report_Game.txt").string().c_str()), 1);
        harness.reset();
        spec = testsupport::MinimalGame();
        testsupport::ShotSpec shot;
        shot.ownerFaction = 0;
        shot.faction = static_cast<std::int8_t>(c.faction);
        shot.count = 127;
        shot.repeat = 60;
        shot.limitTime = 1;
        shot.lifeTime = 20;
        testsupport::CommandSpec fire;
        fire.kind = SHOTCMD_SHOT;
        fire.time = 10;
        fire.shot = shot;
        testsupport::FlowSpec always;
        always.commands.push_back(fire);
        testsupport::CharaDefSpec shooter;
        shooter.controller = 1;
        shooter.faction = 2;
        shooter.x = 6;
        shooter.y = 13;
        shooter.flows.push_back(always);
        StageSpecOf().placedCharas.push_back(shooter);
        ASSERT_TRUE(EnterPlay());
        TakePosted(WM_CLOSE);

        harness->RunFrames(3);
        EXPECT_GT(Scene().m_nShotSerial, kShots - 1) << "the whole volley was fired";
        EXPECT_EQ(TakePosted(WM_CLOSE), c.nCloses);
        CloseReportLog();
        const std::string log = logFolder.Read("Report_Game.txt");
        std::vector<std::string> lines;
        for (std::size_t at = 0, end = 0; (end = log.find("\r\n", at)) != std::string::npos; at = end + 2) {
            lines.push_back(log.substr(at, end - at));
        }
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(ShotPlayTest, ASummonedCharacterLandsAtTheFormationsPlace)
{
    ASSERT_TRUE(EnterPlay());
    cEdChara def;
    def.m_nController = 1;
    def.m_nGroupCount = 0;
    const std::size_t before = CharaList.size();
    cEdShot shot;
    const double x = (10 + 6) * 32.0;  // stage tile (6, 4) in world pixels
    const double y = (10 + 4) * 32.0;
    Scene().SummonCharaAt(x, y, 2, 1, 1, shot, def);
    ASSERT_EQ(CharaList.size(), before + 1);
    const cChara& made = CharaList.back();
    EXPECT_EQ(made.leftCell, 16);
    EXPECT_EQ(made.topCell, 14);
    EXPECT_EQ(made.faction, 2);
}

}  // namespace
}  // namespace stagetest
