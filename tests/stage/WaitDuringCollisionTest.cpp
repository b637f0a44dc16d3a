// A death flow or an item that stops the play inside the walk over the faction groups: the nested
// wait draws the frozen stage, and that drawing lets a dying character without a death effect go.
// The walk then goes on with the characters that followed the one it had reached, as it does when
// that one is still there, dying. Played on the sanitizer build, where touching a character after
// it left shows as a report.
#include "StageFixture.h"

#include "definitions/PaletteRef.h"
#include "definitions/cEdStage.h"
#include "objects/StageObjects.h"
#include "objects/commands/FlowInsertion.h"
#include "objects/shot/ShotLaunch.h"
#include "objects/shot/cShot.h"
#include "project/cSaveData.h"

namespace stagetest {
namespace {

constexpr WPARAM kHit = 7;
constexpr WPARAM kCharaDead = 9;
constexpr int kTriggerDeath = 3;
constexpr int kActionMessage = 19;
constexpr int kItemMessage = 4;

// A message that stops the play for one tenth of a second (6 frames), so no key ends it.
cEdCommand TimedMessage(int bItemCommand, int nKind)
{
    cEdCommand c;
    c.m_bItemCommand = static_cast<std::int8_t>(bItemCommand);
    c.m_nKind = static_cast<std::int8_t>(nKind);
    c.ResizeParam(17);
    c.m_Param[6] = 2;  // timed
    c.m_Param[7] = 1;
    c.m_Param[8] = 1;  // stops the play
    c.m_strText = "wait";
    return c;
}

class WaitDuringCollisionTest : public StageFixture {
protected:
    void TearDown() override
    {
        SaveData.nTotalScore = 0;
        StageFixture::TearDown();
    }

    // Flying computer characters of the given factions; play running. Entry 1 of the character
    // effects is there, for a death effect that keeps a dying character in the frozen drawing.
    bool EnterWith(const std::vector<int>& factions)
    {
        harness.reset();
        spec = testsupport::MinimalGame();
        spec.database.charaEffects.resize(2);
        SetHeader("m_bReadyBanner", 0);
        for (std::size_t i = 0; i < factions.size(); ++i) {
            testsupport::CharaDefSpec c;
            c.controller = 1;
            c.flying = 1;
            c.faction = static_cast<std::int8_t>(factions[i]);
            c.x = static_cast<std::uint16_t>(4 + 2 * i);
            c.y = 5;
            c.placeValue = -1;
            StageSpecOf().placedCharas.push_back(c);
        }
        if (!LoadAndEnter() || !harness->RunUntilState(STAGESTATE_PLAY, 3)) {
            return false;
        }
        RecordedSounds().clear();
        SaveData.nTotalScore = 0;
        return CharaList.size() == factions.size();
    }

    static std::vector<cChara*> Charas()
    {
        std::vector<cChara*> all;
        for (cChara& chara : CharaList) {
            all.push_back(&chara);
        }
        return all;
    }

    // Present, in view, 10 HP, no body blow, no death effect; both boxes 16 x 16 at (left, top).
    static void Ready(cChara& chara, double left, double top)
    {
        chara.bodyBox = BOXRECT{left, top, left + 15, top + 15};
        chara.shotBox = chara.bodyBox;
        chara.active = 1;
        chara.inView = 1;
        chara.hp = 10;
        chara.def.m_nMaxHp = 10;
        chara.def.m_nRamPower = 0;
        chara.def.m_nDefence = 0;
        chara.def.m_nDeathEffect = 0;
    }

    static void StopThePlayWhenDying(cChara& chara)
    {
        cVector<cEdFlow> flows(1);
        flows[0].m_nTrigger = kTriggerDeath;
        flows[0].m_Command.push_back(TimedMessage(0, kActionMessage));
        InsertCharaFlows(chara, flows, chara.facing, 0, -1);
    }

    static bool Listed(const cChara* chara)
    {
        for (const cChara& c : CharaList) {
            if (&c == chara) {
                return true;
            }
        }
        return false;
    }
};

// Faction 2 holds n and then m, faction 3 p and then q; n touches p, m touches q. n and p kill
// each other; p's death flow stops the play, and the frozen drawing of that wait lets n go unless
// its death effect keeps it. Either way m and q meet after them.
TEST_F(WaitDuringCollisionTest, CharactersMeetAfterOneThatLeftDuringADeathFlowsWait)
{
    for (int nDeathEffect : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "death effect " << nDeathEffect);
        ASSERT_TRUE(EnterWith({2, 2, 3, 3}));
        const std::vector<cChara*> c = Charas();
        cChara& n = *c[0];
        cChara& m = *c[1];
        cChara& p = *c[2];
        cChara& q = *c[3];
        Ready(n, 300, 300);
        Ready(p, 300, 300);
        Ready(m, 100, 100);
        Ready(q, 100, 100);
        for (cChara* one : c) {
            one->def.m_nRamPower = 1;
        }
        n.hp = 1;
        p.hp = 1;
        n.def.m_nDeathEffect = static_cast<std::int16_t>(nDeathEffect);
        StopThePlayWhenDying(p);

        EXPECT_EQ(Scene().CollideGroups(CharaList), 0);

        EXPECT_EQ(Listed(&n), nDeathEffect != 0) << "the wait's drawing let n go";
        EXPECT_EQ(p.dying, 1);
        EXPECT_EQ(m.hp, 9) << "q's blow";
        EXPECT_EQ(q.hp, 9) << "m's blow";
        EXPECT_EQ(RecordedSounds(), (std::vector<WPARAM>{kHit, kCharaDead, kCharaDead, kHit}));
        EXPECT_EQ(Scene().m_CharaLayer[2].size(), nDeathEffect != 0 ? 2u : 1u);
        EXPECT_TRUE(Scene().m_TextList.empty()) << "the message went with its wait";
    }
}

// Two characters of faction 2 under one plain shot that carries an item whose message stops the
// play. The shot defeats the first, whose item wait lets it go unless its death effect keeps it;
// the shot still meets the second before it is spent.
TEST_F(WaitDuringCollisionTest, AShotMeetsTheNextCharacterAfterOneThatLeftDuringItsItemsWait)
{
    for (int nDeathEffect : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "death effect " << nDeathEffect);
        ASSERT_TRUE(EnterWith({2, 2}));
        const std::vector<cChara*> c = Charas();
        cChara& first = *c[0];
        cChara& second = *c[1];
        Ready(first, 300, 300);
        Ready(second, 300, 300);
        first.hp = 5;
        first.def.m_nScore = 10;
        second.def.m_nScore = 20;
        first.def.m_nDeathEffect = static_cast<std::int16_t>(nDeathEffect);
        cEdItem* item = GetPaletteItem(PALREF_STAGE, 1);
        ASSERT_NE(item, nullptr);
        item->m_bShowIcon = 0;
        item->m_Command.clear();
        item->m_Command.push_back(TimedMessage(1, kItemMessage));

        cEdShot def;
        def.m_nFaction = 0;
        def.m_nPower = 6;
        def.m_nItemKind = PALREF_STAGE;
        def.m_nItemIndex = 1;
        SHOTLAUNCH launch;
        cShot made;
        made.Init(Scene().m_nShotSerial++, Player[P1], SHOTCMD_SHOT, def, launch);
        cShot& shot = AddShotObject(Scene().m_ShotList, made);
        shot.attackLeft = shot.x = 304;
        shot.attackTop = shot.y = 304;
        shot.attackRight = shot.right = 311;
        shot.attackBottom = shot.bottom = 311;
        shot.inView = 1;
        shot.active = 1;
        Player[P1].shotBox = BOXRECT{0, 0, 15, 15};

        EXPECT_EQ(Scene().CollideGroups(CharaList), 0);

        EXPECT_EQ(Listed(&first), nDeathEffect != 0) << "the item's wait let the first go";
        EXPECT_EQ(second.hp, 4) << "the shot met the second as well";
        EXPECT_EQ(SaveData.nTotalScore, 10);
        EXPECT_EQ(RecordedSounds(), (std::vector<WPARAM>{kCharaDead, kHit}));
        EXPECT_TRUE(Scene().m_ShotList.empty()) << "spent on the group";
        EXPECT_TRUE(Scene().m_TextList.empty()) << "both messages went with their waits";
    }
}

}  // namespace
}  // namespace stagetest
