// Shots, items and deaths meeting in the play step: a shot against a character once per hit
// list, a shot a death flow fires during the walk, shots shooting each other down, the hero taking
// items (by touch, from a floor block, from a defeated character), the death effect and homing
// shots losing a dead target.
#include "StageFixture.h"

#include <memory>
#include <vector>

#include "definitions/PaletteRef.h"
#include "definitions/cEdStage.h"
#include "objects/MapCell.h"
#include "objects/StageObjects.h"
#include "objects/commands/FlowInsertion.h"
#include "objects/flow/CommandInstance.h"
#include "objects/item/cItem.h"
#include "objects/shot/ShotLaunch.h"
#include "objects/shot/cShot.h"
#include "project/DerivedTables.h"
#include "project/cSaveData.h"
#include "project/cSystemData.h"
#include "stage/PlayStateFile.h"

namespace stagetest {
namespace {

// Sound numbers compared with RecordedSounds(): a hit that leaves its target alive records kHit,
// and a character's defeat records kCharaDead instead.
constexpr WPARAM kHit = 7;
constexpr WPARAM kCharaDead = 9;

// An item command that runs the expression text on the hero.
cEdCommand ItemCode(const char* szText)
{
    // The kind number is used as it stands; with the item-command flag set, the text runs on the
    // hero at pickup, so "S1 = S1 + 1" raises stage variable 1 once per pickup.
    cEdCommand c;
    c.m_nKind = 21;
    c.m_bItemCommand = 1;
    c.m_strText = szText;
    return c;
}

class ContactsTest : public StageFixture {
protected:
    // SaveData is global and several tests credit defeat bonuses to nTotalScore, so it is zeroed
    // before the next test starts.
    void TearDown() override
    {
        SaveData.nTotalScore = 0;
        StageFixture::TearDown();
    }

    // n flying enemies of the faction (2 unless given) in a row next to the hero (faction 1);
    // play running.
    bool EnterWithEnemies(int n, int faction = 2)
    {
        // Enemies go in a row at cells x = 4, 6, 8, … on row 5, two cells apart so their
        // placements do not share a cell.
        for (int i = 0; i < n; ++i) {
            testsupport::CharaDefSpec c;
            c.controller = 1;
            c.flying = 1;
            c.faction = static_cast<std::int8_t>(faction);
            c.x = static_cast<std::uint16_t>(4 + 2 * i);
            c.y = 5;
            // Unlike the 0 in PlacedItemsLieFreeUnlessACharacterHoldsThem, which makes a character
            // hold placed item 0, -1 gives no held item.
            c.placeValue = -1;
            StageSpecOf().placedCharas.push_back(c);
        }
        // With the ready banner off, the stage can reach the play state within the bound of 3 that
        // RunUntilState is given.
        SetHeader("m_bReadyBanner", 0);
        if (!LoadAndEnter() || !harness->RunUntilState(STAGESTATE_PLAY, 3)) {
            return false;
        }
        // Sounds from loading and entering are dropped, so each test's expected sound list holds
        // only its own contacts.
        RecordedSounds().clear();
        // Fails when the stage holds a different number of characters than the n placed.
        return CharaList.size() == static_cast<std::size_t>(n);
    }
    bool EnterWithEnemy() { return EnterWithEnemies(1); }

    static void PlaceShotBox(cCharaBase& chara, double left, double top)
    {
        // The box is 16 x 16 because right and bottom are inclusive (left + 15). Active and in
        // view, the character takes part even when the stage limits contacts to objects in view.
        chara.shotBox = BOXRECT{left, top, left + 15, top + 15};
        chara.active = 1;
        chara.inView = 1;
    }

    // A hero's shot of faction 0 whose attack box and hit box are the 8 x 8 square at (left, top).
    cShot& Shot(double left, double top, int power, int pierce, int faction = 0)
    {
        cEdShot def;
        def.m_bOwnerFaction = 0;
        def.m_nFaction = static_cast<std::int8_t>(faction);
        def.m_nPower = power;
        def.m_bPierce = static_cast<std::int8_t>(pierce);
        SHOTLAUNCH launch;
        cShot made;
        // Each shot takes the next serial and is owned by the hero. AddShotObject files it in
        // m_ShotList and in m_ShotLayer[faction], which the tests count separately.
        made.Init(Scene().m_nShotSerial++, Player[P1], SHOTCMD_SHOT, def, launch);
        cShot& shot = AddShotObject(Scene().m_ShotList, made);
        // The attack box and the position box are set to the same inclusive 8 x 8 square (left +
        // 7), replacing whatever the default launch gave. The collision pairs the attack box with
        // a character's shotBox.
        shot.attackLeft = shot.x = left;
        shot.attackTop = shot.y = top;
        shot.attackRight = shot.right = left + 7;
        shot.attackBottom = shot.bottom = top + 7;
        shot.inView = 1;
        shot.active = 1;
        return shot;
    }

    // A free item lying at (left, top), 16 x 16, present.
    static cItem& LayItem(int pickup, const cVector<cEdCommand>& commands, int source)
    {
        cEdItem def;
        // The pickup mode decides whether the item goes, stays or can be taken again (see
        // TheHeroTakesItemsByTheirPickupMode). Its position is set afterwards by MoveItem.
        def.m_nPickup = static_cast<std::int8_t>(pickup);
        def.m_Command = commands;
        // The returned reference points into the global ItemList, so the ItemList.clear() at the
        // start of each pickup case ends it.
        cItem& item = ItemList.emplace_back();
        item.InitFromDef(source, def, 0);
        item.active = 1;
        return item;
    }
    static void MoveItem(cItem& item, double left, double top)
    {
        item.x = left;
        item.y = top;
        // Inclusive edges, as for the character boxes: a 16 x 16 item.
        item.right = left + 15;
        item.bottom = top + 15;
    }
    static void PlaceItemBox(cPlayer& hero, double left, double top)
    {
        // CheckItemContacts tests this box against the items, so moving it stands in for moving
        // the hero.
        hero.itemBox = BOXRECT{left, top, left + 15, top + 15};
    }
};

struct SHOTHIT {
    const char* name;
    int power;
    int pierce;
    int enemyHp;
    int invincibleMode;
    int expectHpAfterOne;
    // False when the shot was used up, or was removed, after the first CollideGroups call.
    bool expectShotLeft;  // the shot is still flying after the first contact
    std::vector<WPARAM> expectSounds;
};

TEST_F(ContactsTest, AShotHitsACharacterOncePerHitList)
{
    // Power minus defence is the damage: 3 takes 10 HP to 7, while 12 takes it to 0, which defeats
    // the enemy and credits the 250 bonus with only the kCharaDead sound.
    const SHOTHIT cases[] = {
        {"plain shot is used up", 3, 0, 10, 0, 7, false, {kHit}},
        {"piercing shot flies on", 3, 1, 10, 0, 7, true, {kHit}},
        {"defeated with its bonus", 12, 0, 10, 0, 0, false, {kCharaDead}},
        {"no power, no impact, no item: flies on", 0, 0, 10, 0, 10, true, {}},
        {"invincibility mode 2 lets it pass", 3, 0, 10, 2, 10, true, {}},
    };
    for (const SHOTHIT& c : cases) {
        // Each case rebuilds the stage, and resize(1) drops the previous case's enemy so that
        // EnterWithEnemy appends exactly one.
        harness.reset();
        StageSpecOf().placedCharas.resize(1);
        ASSERT_TRUE(EnterWithEnemy()) << c.name;
        cChara& enemy = CharaList.front();
        enemy.hp = c.enemyHp;
        enemy.def.m_nMaxHp = 10;
        enemy.def.m_nDefence = 0;
        enemy.def.m_nScore = 250;
        enemy.def.m_nInvincible = static_cast<std::int8_t>(c.invincibleMode);
        SaveData.nTotalScore = 0;
        // The enemy's box spans 300..315 and the shot's spans 308..315, so the shot lies inside
        // it. The hero's box at 0..15 stays out of reach.
        PlaceShotBox(enemy, 300, 100);
        PlaceShotBox(Player[P1], 0, 0);
        Shot(308, 108, c.power, c.pierce);

        // 0 means the walk ended with no stage outcome; the hero's death returns 2, as
        // StackedDeathsOfOneSubStepComeFactionGroupByFactionGroup shows.
        EXPECT_EQ(Scene().CollideGroups(CharaList), 0) << c.name;
        EXPECT_EQ(enemy.hp, c.expectHpAfterOne) << c.name;
        EXPECT_EQ(enemy.dying, c.expectHpAfterOne == 0 ? 1 : 0) << c.name;
        EXPECT_EQ(SaveData.nTotalScore, c.expectHpAfterOne == 0 ? 250 : 0) << c.name << ": the bonus";
        EXPECT_EQ(RecordedSounds(), c.expectSounds) << c.name;
        EXPECT_EQ(Scene().m_ShotList.size(), c.expectShotLeft ? 1u : 0u) << c.name;
        // Layer 0 is the shot's faction, so a spent shot must leave both its layer and the list.
        EXPECT_EQ(Scene().m_ShotLayer[0].size(), c.expectShotLeft ? 1u : 0u) << c.name;

        // A second pass: a piercing shot has the enemy in its hit list and does not hurt again,
        // even with the enemy's invincibility over.
        enemy.invincibleTime = 0;
        // When the shot has already gone, this pass changes nothing; only a shot still flying
        // tests the hit-list rule.
        Scene().CollideGroups(CharaList);
        EXPECT_EQ(enemy.hp, c.expectHpAfterOne) << c.name << ": hit once per hit list";
    }
}

TEST_F(ContactsTest, ANonPiercingShotHurtsEveryCharacterItOverlapsThenGoes)
{
    ASSERT_TRUE(EnterWithEnemies(2));
    // Both enemies share one box, so a single shot overlaps them both in the same walk.
    for (cChara& enemy : CharaList) {
        enemy.hp = 10;
        enemy.def.m_nMaxHp = 10;
        enemy.def.m_nDefence = 1;
        PlaceShotBox(enemy, 300, 100);
    }
    Shot(300, 100, 4, 0);
    EXPECT_EQ(Scene().CollideGroups(CharaList), 0);
    for (const cChara& enemy : CharaList) {
        // Power 4 less defence 1 takes each enemy from 10 to 7; the shot is spent only after it
        // has met both.
        EXPECT_EQ(enemy.hp, 10 - (4 - 1)) << "the power less the defence";
    }
    EXPECT_TRUE(Scene().m_ShotList.empty());
}

// A shot of the hero's faction defeats the first of two characters; the first's death flow fires
// a shot of that faction, which joins the group being walked and meets the second in the same
// walk, as it does when another shot of the group still follows the spent one.
TEST_F(ContactsTest, AShotADeathFlowFiresIntoTheWalkedGroupMeetsTheCharactersToo)
{
    constexpr int kTriggerDeath = 3;
    for (const bool another : {false, true}) {
        SCOPED_TRACE(another ? "another shot follows" : "the spent shot was the group's last");
        harness.reset();
        spec = testsupport::MinimalGame();
        ASSERT_TRUE(EnterWithEnemies(2));
        // Stage is global, so the contact flag is saved here and restored at the end of each pass.
        const int contactFlag = Stage.m_nContactFlag;
        Stage.m_nCharaInv = 0;     // the first hit leaves the second open to the next
        Stage.m_nContactFlag = 0;  // a shot fired now takes part before the next frame's view test
        cChara& first = CharaList.front();
        cChara& second = CharaList.back();
        for (cChara* enemy : {&first, &second}) {
            enemy->hp = 10;
            enemy->def.m_nMaxHp = 10;
            enemy->def.m_nDefence = 0;
        }
        // With 1 HP, the first enemy dies from the shot's power of 1.
        first.hp = 1;
        PlaceShotBox(first, 300, 100);
        // The second enemy overlaps every shot: the spent one at 300, the death-flow shot and the
        // touching one at 3000 alike. That gives 10 → 9 → 8 and two kHit sounds.
        second.shotBox = BOXRECT{0, 0, 100000, 100000};  // wherever the death flow's shot starts
        // The hero's box lies outside every shot, so none of them meets the hero.
        Player[P1].shotBox = BOXRECT{-100, -100, -85, -85};
        cEdCommand fire;
        fire.m_nKind = SHOTCMD_SHOT;
        fire.m_lpShot = std::make_shared<cEdShot>();
        fire.m_lpShot->m_bOwnerFaction = 0;
        fire.m_lpShot->m_nFaction = 0;
        // The death flow fires a single faction-0 shot of power 1.
        fire.m_lpShot->m_nCount = 1;
        fire.m_lpShot->m_nPower = 1;
        cVector<cEdFlow> flows(1);
        // The flow runs on the first character's death, which happens inside CollideGroups, so its
        // shot is created while the faction-0 group is being walked.
        flows[0].m_nTrigger = kTriggerDeath;
        flows[0].m_Command.push_back(fire);
        InsertCharaFlows(first, flows, first.facing, 0, -1);
        Shot(300, 100, 1, 0);
        if (another) {
            Shot(3000, 3000, 0, 0);  // no power: it only touches
        }

        EXPECT_EQ(Scene().CollideGroups(CharaList), 0);

        EXPECT_EQ(first.dying, 1);
        EXPECT_EQ(second.hp, 8) << "both shots hit it";
        // The defeat comes first, then the two hits on the second enemy.
        EXPECT_EQ(RecordedSounds(), (std::vector<WPARAM>{kCharaDead, kHit, kHit}));
        Stage.m_nContactFlag = contactFlag;
    }
}

struct CLASH {
    const char* name;
    int sDown, sStrength;
    int rDown, rStrength;
    bool expectS, expectR;  // still flying afterwards
};

TEST_F(ContactsTest, ShotsOfDifferentFactionsShootEachOtherDown)
{
    // A shot that cannot be shot down still downs one that can, whatever the strengths: in the
    // fifth case the strength-9 shot goes against a 0. Between two that can, the stronger stays
    // and equal strengths both go.
    const CLASH cases[] = {
        {"neither can be shot down", 0, 0, 0, 0, true, true},
        {"the weaker of two goes", 1, 5, 1, 3, true, false},
        {"the stronger second survives", 1, 3, 1, 5, false, true},
        {"equal strengths both go", 1, 4, 1, 4, false, false},
        {"only the first can be shot down", 1, 9, 0, 0, false, true},
        {"only the second can be shot down", 0, 0, 1, 9, true, false},
    };
    ASSERT_TRUE(EnterWithEnemy());
    // With the only character inactive, the walk pairs the shots with nothing but each other.
    CharaList.front().active = 0;
    for (const CLASH& c : cases) {
        // Each case starts with no shots, so the layer counts refer only to s and r.
        ClearShots();
        // The boxes 500..507 and 504..511 overlap on 504..507; factions 1 and 2 put them in
        // different layers.
        cShot& s = Shot(500, 500, 0, 0, 1);
        cShot& r = Shot(504, 504, 0, 0, 2);
        s.def.m_bClash = static_cast<std::int8_t>(c.sDown);
        s.def.m_nClashPower = static_cast<std::int8_t>(c.sStrength);
        r.def.m_bClash = static_cast<std::int8_t>(c.rDown);
        r.def.m_nClashPower = static_cast<std::int8_t>(c.rStrength);
        Scene().CollideGroups(CharaList);
        EXPECT_EQ(Scene().m_ShotLayer[1].size(), c.expectS ? 1u : 0u) << c.name;
        EXPECT_EQ(Scene().m_ShotLayer[2].size(), c.expectR ? 1u : 0u) << c.name;
        EXPECT_EQ(Scene().m_ShotList.size(), (c.expectS ? 1u : 0u) + (c.expectR ? 1u : 0u)) << c.name;
    }
}

TEST_F(ContactsTest, OffScreenShotsClashOnlyWhenTheStageCollidesEverywhere)
{
    // Two shots of equal strength that would shoot each other down.
    struct Case {
        const char* name;
        int contactFlag;  // 1: only objects in view take part
        int sInView;
        int rInView;
        bool expectClash;
    };
    // With flag 0, even two shots out of view clash; with flag 1, one shot out of view is enough
    // to stop the clash.
    const Case cases[] = {
        {"everywhere, both out of view", 0, 0, 0, true},
        {"on screen only, both in view", 1, 1, 1, true},
        {"on screen only, the first out of view", 1, 0, 1, false},
        {"on screen only, the second out of view", 1, 1, 0, false},
    };
    ASSERT_TRUE(EnterWithEnemy());
    CharaList.front().active = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearShots();
        Stage.m_nContactFlag = c.contactFlag;
        cShot& s = Shot(500, 500, 0, 0, 1);
        cShot& r = Shot(504, 504, 0, 0, 2);
        for (cShot* shot : {&s, &r}) {
            shot->def.m_bClash = 1;
            shot->def.m_nClashPower = 4;
        }
        s.inView = c.sInView;
        r.inView = c.rInView;
        Scene().CollideGroups(CharaList);
        // A clash of equal strengths removes both shots, so 0 left means it happened and 2 means
        // it did not.
        EXPECT_EQ(Scene().m_ShotList.size(), c.expectClash ? 0u : 2u);
    }
    // The flag is put back so later tests do not inherit a limited contact test.
    Stage.m_nContactFlag = 0;
}

TEST_F(ContactsTest, StackedDeathsOfOneSubStepComeFactionGroupByFactionGroup)
{
    // Two deadly shots of faction 2: the first over a character of faction 3, the second over the
    // hero (faction 1). All shots of a group meet one character group before the next, so the
    // hero's group comes first and the hero's death ends the walk before faction 3 is reached.
    ASSERT_TRUE(EnterWithEnemies(1, 3));
    cPlayer& hero = Player[P1];
    cChara& other = CharaList.front();
    hero.hp = 10;
    hero.invincibleTime = 0;
    other.hp = 3;
    other.def.m_nMaxHp = 3;
    PlaceShotBox(hero, 0, 0);
    PlaceShotBox(other, 300, 100);
    // Power 20 is deadly to both the hero's 10 HP and the other's 3.
    Shot(300, 100, 20, 0, 2);
    Shot(0, 0, 20, 0, 2);

    EXPECT_EQ(Scene().CollideGroups(CharaList), 2) << "the hero's death";
    EXPECT_EQ(hero.hp, 0);
    EXPECT_EQ(other.hp, 3) << "faction 3 is not reached";
    EXPECT_EQ(other.dying, 0);
}

TEST_F(ContactsTest, AShotShotDownLeavesBeforeTheNextGroup)
{
    // S (faction 1, strength 3) touches R1 (faction 2, strength 5) at one corner and R2
    // (faction 3, strength 1) at the other; R1 and R2 do not touch. R1 dooms S, which leaves after
    // group 2 and never reaches R2.
    ASSERT_TRUE(EnterWithEnemy());
    CharaList.front().active = 0;
    ClearShots();
    const struct {
        int faction;
        int strength;
        double at;  // left and top of the 8 x 8 box
    } shots[] = {{1, 3, 500}, {2, 5, 493}, {3, 1, 507}};
    for (const auto& made : shots) {
        cShot& shot = Shot(made.at, made.at, 0, 0, made.faction);
        shot.def.m_bClash = 1;
        shot.def.m_nClashPower = static_cast<std::int8_t>(made.strength);
    }
    Scene().CollideGroups(CharaList);
    EXPECT_EQ(Scene().m_ShotLayer[1].size(), 0u) << "S shot down by the stronger R1";
    EXPECT_EQ(Scene().m_ShotLayer[2].size(), 1u) << "R1 is stronger";
    EXPECT_EQ(Scene().m_ShotLayer[3].size(), 1u) << "R2 is never met";
}

struct PICKUP {
    const char* name;
    int mode;
    int expectTakes[4];  // stage variable 1 after each of: touch, stay, leave, touch again
    std::size_t expectLeft;
};

TEST_F(ContactsTest, TheHeroTakesItemsByTheirPickupMode)
{
    // Mode 0 is taken once and the item leaves; mode 1 again after the hero has left it (2 at the
    // fourth touch); mode 2 never, and it stays.
    const PICKUP cases[] = {
        {"once, then gone", 0, {1, 1, 1, 1}, 0},
        {"again after leaving it", 1, {1, 1, 1, 2}, 1},
        {"never", 2, {0, 0, 0, 0}, 1},
    };
    ASSERT_TRUE(EnterWithEnemy());
    for (const PICKUP& c : cases) {
        ItemList.clear();
        // The hero's record of items touched carries between calls, so it is emptied with the
        // items for each case.
        Player[P1].itemContacts.clear();
        Scene().m_StageVar[1] = 0;
        cVector<cEdCommand> commands;
        commands.push_back(ItemCode("S1 = S1 + 1"));
        cItem& item = LayItem(c.mode, commands, 77);
        MoveItem(item, 400, 400);
        // The boxes start at 405 and 410, which overlap the item's 400..415 (touch, then stay),
        // then 100, which is apart (leave), then 400 (touch again).
        const double heroAt[4] = {405, 410, 100, 400};
        for (int step = 0; step < 4; ++step) {
            PlaceItemBox(Player[P1], heroAt[step], 400);
            EXPECT_EQ(Scene().CheckItemContacts(Player[P1]), 0) << c.name;
            EXPECT_EQ(Scene().m_StageVar[1], c.expectTakes[step]) << c.name << " step " << step;
        }
        EXPECT_EQ(ItemList.size(), c.expectLeft) << c.name;
    }
}

TEST_F(ContactsTest, AnItemPlaysItsOwnSoundAtPickupANegativeOneASystemSound)
{
    // Sound numbers 0..15 are the system sounds, 16 + id the Sound database entries (3 here).
    const struct {
        std::int16_t sound;
        std::vector<WPARAM> expect;
    } cases[] = {
        {2, {18}}, {-1, {15}}, {-16, {0}}, {3, {}}, {0, {}},
    };
    spec.database.sounds.resize(3);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        testsupport::ItemDefSpec item;
        item.sound = cases[i].sound;
        // Items sit apart on row 2, one per case, in case order.
        item.x = static_cast<std::uint16_t>(4 + 2 * i);
        item.y = 2;
        StageSpecOf().placedItems.push_back(item);
    }
    SetHeader("m_bReadyBanner", 0);
    ASSERT_TRUE(LoadAndEnter());
    ASSERT_TRUE(harness->RunUntilState(STAGESTATE_PLAY, 3));
    ASSERT_EQ(ItemList.size(), std::size(cases));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sound);
        // Each pickup takes the first item away, so the next case's item is first.
        MoveItem(ItemList.front(), 400, 400);
        PlaceItemBox(Player[P1], 400, 400);
        RecordedSounds().clear();
        EXPECT_EQ(Scene().CheckItemContacts(Player[P1]), 0);
        EXPECT_EQ(RecordedSounds(), c.expect);
    }
    // Every case took its item, so every pickup used the default pickup mode that removes it.
    EXPECT_TRUE(ItemList.empty());
}

TEST_F(ContactsTest, ThePlayStepLetsTheHeroTakeAnItemUnderIt)
{
    ASSERT_TRUE(EnterWithEnemy());
    cVector<cEdCommand> commands;
    commands.push_back(ItemCode("S3 = S3 + 5"));
    cItem& item = LayItem(0, commands, 78);
    const cPlayer& hero = Player[P1];
    // Laying the item exactly at the hero's item box makes the single play frame take it.
    MoveItem(item, hero.itemBox.left, hero.itemBox.top);
    Scene().m_StageVar[3] = 0;
    harness->RunFrames(1);
    EXPECT_EQ(Scene().m_StageVar[3], 5);
    EXPECT_TRUE(ItemList.empty());
}

TEST_F(ContactsTest, PlacedItemsLieFreeUnlessACharacterHoldsThem)
{
    testsupport::ItemDefSpec held;
    held.x = 8;
    held.y = 5;
    testsupport::ItemDefSpec free = held;
    free.x = 9;
    StageSpecOf().placedItems = {held, free};
    testsupport::CharaDefSpec c;
    c.controller = 1;
    c.flying = 1;
    c.faction = 2;
    c.x = 4;
    c.y = 5;
    // Placed item 0 becomes the character's heldItem instead of an entry in ItemList, so only the
    // free one is listed.
    c.placeValue = 0;  // holds placed item 0
    StageSpecOf().placedCharas.push_back(c);
    SetHeader("m_bReadyBanner", 0);
    ASSERT_TRUE(LoadAndEnter());
    ASSERT_EQ(CharaList.size(), 1u);
    ASSERT_EQ(ItemList.size(), 1u);
    const cItem& lying = ItemList.front();
    EXPECT_EQ(lying.bHeld, 0);
    // Placed at column 9, the free item's left cell reads 19, ten more than its placement.
    EXPECT_EQ(lying.leftCell, 10 + 9);
    EXPECT_EQ(CharaList.front().heldItem.bHeld, 1);
    EXPECT_EQ(CharaList.front().heldItem.active, 1);
    // Held and free items are numbered apart.
    EXPECT_NE(lying.source, CharaList.front().heldItem.source);
}

TEST_F(ContactsTest, AFloorBlockGivesItsItemOncePerSixtyFramesOnTheSameBlock)
{
    ASSERT_TRUE(EnterWithEnemy());
    // The palette entry is the one the block names by its item kind 2 and index 1 below; its
    // commands are replaced so that a give can be counted.
    cEdItem* entry = GetPaletteItem(2, 1);
    ASSERT_NE(entry, nullptr);
    entry->m_Command.clear();
    entry->m_Command.push_back(ItemCode("S1 = S1 + 1"));
    cPlayer& hero = Player[P1];
    const int cellIndex = 0;
    MAPCELL* cell = MapCellByIndex(cellIndex);
    ASSERT_NE(cell, nullptr);
    cell->m_nHitKind = 1;
    // The block is made solid for every faction with no condition, so the hero stands on it.
    cell->m_nPassFaction = 255;
    cell->m_Condition.clear();
    cell->m_nItemKind = 2;
    cell->m_nItemIndex = 1;
    hero.noGravity = 0;
    hero.onFoothold = 0;
    hero.airborne = 0;  // standing on the block
    hero.floorCell = cellIndex;
    hero.lastFloorCell = cellIndex;
    // The current, last and previous floor cells all name the same block, which keeps the case "on
    // the same block" for every call below.
    hero.prevFloorCell = cellIndex;
    hero.blockItemTimer = 0;
    Scene().m_StageVar[1] = 0;

    EXPECT_EQ(Scene().TakeFloorBlockItem(hero), 0);
    EXPECT_EQ(Scene().m_StageVar[1], 1);
    // Each call counts one sub-step, so the wait is 60 frames in sub-steps. With 2 sub-steps, for
    // example, the wait is 120: the first call gives the item and sets 119, the next 119 calls
    // only count down, and the 121st call gives it again.
    const int wait = 60 * Stage.m_nSubSteps;
    EXPECT_EQ(hero.blockItemTimer, wait - 1);
    for (int i = 1; i < wait; ++i) {
        Scene().TakeFloorBlockItem(hero);
    }
    EXPECT_EQ(Scene().m_StageVar[1], 1) << "not again while the wait lasts";
    Scene().TakeFloorBlockItem(hero);
    EXPECT_EQ(Scene().m_StageVar[1], 2) << "again once it is over";
}

TEST_F(ContactsTest, ADefeatedCharacterDropsItsItemToTheHeroAndStopsBeingAimedAt)
{
    ASSERT_TRUE(EnterWithEnemy());
    cChara& enemy = CharaList.front();
    cEdItem def;
    def.m_Command.push_back(ItemCode("S2 = 7"));
    // The held item's code runs on the hero when the enemy dies, which sets stage variable 2 to 7.
    enemy.heldItem.InitFromDef(90, def, 1);
    cShot& homing = Shot(0, 0, 0, 0, 0);
    // The homing shot is registered on the enemy's list of aiming shots; Die must clear both sides
    // of that link.
    AimShot(homing, enemy);
    Scene().m_StageVar[2] = 0;

    EXPECT_EQ(enemy.Die(), 0);
    EXPECT_EQ(Scene().m_StageVar[2], 7);
    EXPECT_TRUE(homing.target.IsNone());
    EXPECT_TRUE(enemy.aimingShots.empty());
    EXPECT_EQ(enemy.dying, 1);
}

TEST_F(ContactsTest, TheDeathEffectStartsAndAStandingRunEndsAfterItsTime)
{
    // Entry 1 must exist in the character-effect database for the death effect to start.
    spec.database.charaEffects.resize(2);
    ASSERT_TRUE(EnterWithEnemy());
    cChara& enemy = CharaList.front();
    ASSERT_GE(CharaEffectWork.size(), 2u);
    enemy.def.m_nDeathEffect = 1;
    enemy.def.m_nDeathEffectValue = 0;
    EXPECT_EQ(enemy.Die(), 0);
    EXPECT_EQ(enemy.charaEffect.nNumber, 1);
    // A run whose start equals its end lasts its run time, then ends.
    enemy.charaEffect.nStart = 5;
    enemy.charaEffect.nEnd = 5;
    enemy.charaEffect.dValue = 5;
    // With start equal to end and no step, the value never moves, so only the run time can end the
    // run.
    enemy.charaEffect.dStep = 0.0;
    enemy.charaEffect.bLoop = 0;
    enemy.charaEffect.nMode = 0;
    enemy.charaEffect.nFrames = 0;
    const int frames = enemy.charaEffect.RunFrames();
    int ended = 0;
    int steps = 0;
    // Step returns 1 when the run ends. The bound of frames + 5 stops a run that never ends, so
    // that the expectations can report it.
    while (ended == 0 && steps < frames + 5) {
        ended = enemy.charaEffect.Step();
        ++steps;
    }
    EXPECT_EQ(ended, 1);
    // The run lasts RunFrames() steps, and the step after them ends it.
    EXPECT_EQ(steps, frames + 1);
}

TEST_F(ContactsTest, TheItemSummonLaysTheStagePalettesItemWhereTheLaunchPuts)
{
    ASSERT_TRUE(EnterWithEnemy());
    cEdCommand command;
    command.m_nKind = 15;
    COMMANDINSTANCE inst;
    inst.command = &command;
    cEdShot def;
    def.m_nSummonPalette = 1;  // the stage palette
    def.m_nSummonIndex = 1;
    SHOTLAUNCH launch;
    // The launch point is in pixels, 32 per cell: column 10 + 6 and row 10 + 3.
    launch.x = 32 * (10 + 6);
    launch.y = 32 * (10 + 3);
    // A summoned item takes the scene's next item number, which then advances by one.
    const int nextNumber = Scene().m_nItemId;
    ItemList.clear();

    SpawnLaunchObject(nullptr, launch, Player[P1], inst, def);
    ASSERT_EQ(ItemList.size(), 1u);
    const cItem& item = ItemList.front();
    EXPECT_EQ(item.source, nextNumber);
    EXPECT_EQ(Scene().m_nItemId, nextNumber + 1);
    EXPECT_EQ(item.bHeld, 0);
    EXPECT_DOUBLE_EQ(item.x, launch.x);
    EXPECT_DOUBLE_EQ(item.y, launch.y);

    // Without a time limit, the item's life is unlimited.
    EXPECT_EQ(item.lifeLeft, kUnlimitedLife);
    EXPECT_NE(PlayStateJson(SCENE_STAGE).find("{\"kind\": \"item\", \"number\": " + std::to_string(nextNumber)),
              std::string::npos)
        << "the state file lists the item";

    // A summon index with no palette entry lays nothing and leaves the list as it was.
    def.m_nSummonIndex = 99;  // no such entry: nothing
    SpawnLaunchObject(nullptr, launch, Player[P1], inst, def);
    EXPECT_EQ(ItemList.size(), 1u);

    // With the time limit the item lives three tenths of a second, then leaves on its sub-step.
    def.m_nSummonIndex = 1;
    def.m_bLimitTime = 1;
    def.m_nLifeTime = 3;
    ItemList.clear();
    SpawnLaunchObject(nullptr, launch, Player[P1], inst, def);
    ASSERT_EQ(ItemList.size(), 1u);
    // Three tenths at 6 frames each, in sub-steps. With 2 sub-steps, for example, that is 3 * 6 *
    // 2 = 36.
    const std::int32_t life = 3 * 6 * SubStepCount();
    EXPECT_EQ(ItemList.front().lifeLeft, life);
    // The item is still present before each of the first life + 1 countdowns; the last of them
    // removes it.
    for (int count = 0; count <= life; ++count) {
        ASSERT_EQ(ItemList.size(), 1u) << "count " << count;
        Scene().CountDownLifetimes();
    }
    EXPECT_TRUE(ItemList.empty());
}

TEST_F(ContactsTest, TheStageEndAddsTheStagesTotalsToTheRun)
{
    ASSERT_TRUE(EnterWithEnemy());
    SaveData.nRunScore = 100;
    SaveData.nRunValue3 = 5;
    SaveData.nTotalScore = 40;
    Player[P1].hp = 7;
    // EndStage adds the stage's total score to the run score (100 + 40) and the hero's remaining
    // HP to the run's third value (5 + 7).
    Scene().EndStage();
    EXPECT_EQ(SaveData.nRunScore, 100 + 40);
    EXPECT_EQ(SaveData.nRunValue3, 5 + 7);
    // The run totals are global and are zeroed so that later tests start from nothing.
    SaveData.nRunScore = SaveData.nRunValue1 = SaveData.nRunValue2 = SaveData.nRunValue3 = SaveData.nRunValue4 = 0;
}

TEST_F(ContactsTest, ACharacterDeadAtTheStageStartIsDefeatedWithItsBonus)
{
    testsupport::CharaDefSpec c;
    c.controller = 1;
    c.flying = 1;
    c.faction = 2;
    c.x = 4;
    c.y = 5;
    c.placeValue = -1;
    // With no max HP the character is defeated while loading: it is never listed, but its 300
    // bonus is still credited.
    c.maxHp = 0;
    c.score = 300;
    StageSpecOf().placedCharas.push_back(c);
    SetHeader("m_bReadyBanner", 0);
    ASSERT_TRUE(LoadAndEnter());
    EXPECT_TRUE(CharaList.empty());
    EXPECT_EQ(SaveData.nTotalScore, 300);
}

TEST_F(ContactsTest, TheHerosRunningEffectIsCarriedToTheNextStage)
{
    ASSERT_TRUE(EnterWithEnemy());
    // SaveData and the carry-over flags are global; they are saved here and put back after the
    // stage has finished.
    const cSaveData savedSave = SaveData;
    const cVector<std::uint8_t> savedFlags = SystemData.CarryOverFlags;
    constexpr int kEffectGroup = 4;
    SystemData.CarryOverFlags.assign(25, 0);
    // Only flag group 4 is set among the 25, so the running effect is the only thing carried.
    SystemData.CarryOverFlags[kEffectGroup] = 1;
    Stage.m_bHandOverHero = 1;
    harness->Flow().m_nGameMode = 5;  // no next stage to load
    cCharaEffectRun& effect = Player[P1].charaEffect;
    effect.nNumber = 1;
    effect.nMode = 2;
    effect.bLoop = 1;
    // The effect's number, mode and loop flag are copied to the carried hero as its effect and its
    // two values: 1, 2 and 1.
    Scene().FinishStage();
    ASSERT_FALSE(SaveData.CarryChara.empty());
    const cEdChara& carried = SaveData.CarryChara[0].Chara;
    EXPECT_EQ(carried.m_nCharaEffect, 1);
    EXPECT_EQ(carried.m_nCharaEffectValue1, 2);
    EXPECT_EQ(carried.m_nCharaEffectValue2, 1);
    SaveData = savedSave;
    SystemData.CarryOverFlags = savedFlags;
}

TEST_F(ContactsTest, AHitShowsTheHitEffectOfTheShotOrTheBodyThatLanded)
{
    spec.database.effects.resize(2);
    // Entry 1 copies entry 0, so hit effect 1 names a valid effect.
    spec.database.effects[1] = spec.database.effects[0];
    ASSERT_TRUE(EnterWithEnemy());
    cChara& enemy = CharaList.front();
    enemy.hp = 10;
    enemy.def.m_nMaxHp = 10;
    PlaceShotBox(enemy, 300, 100);
    Scene().m_EffectList.clear();

    // The shot is piercing with power 1, so the 10 HP enemy survives both shots of this test.
    Shot(300, 100, 1, 1);
    Scene().CollideGroups(CharaList);
    EXPECT_TRUE(Scene().m_EffectList.empty()) << "a shot without a hit effect shows none";
    ClearShots();

    // The first shot left the enemy invincible for a while; clearing that lets the second shot
    // hit.
    enemy.invincibleTime = 0;
    cShot& shot = Shot(300, 100, 1, 1);
    shot.def.m_nHitEffect = 1;
    Scene().CollideGroups(CharaList);
    ASSERT_EQ(Scene().m_EffectList.size(), 1u);
    EXPECT_EQ(Scene().m_EffectList.back().number, 1);

    cPlayer& hero = Player[P1];
    hero.hp = 10;
    hero.def.m_nMaxHp = 10;
    hero.invincibleTime = 0;
    // Both bodies share one box, and no shots remain after ClearShots, so the only contact is the
    // enemy's body blow of power 1 (10 → 9 HP). It adds the enemy's effect 1 to the shot's effect.
    hero.bodyBox = enemy.bodyBox = BOXRECT{500, 500, 515, 515};
    hero.active = hero.inView = 1;
    enemy.def.m_nRamPower = 1;
    enemy.def.m_nEffect = 1;
    ClearShots();
    Scene().CollideGroups(CharaList);
    EXPECT_EQ(hero.hp, 9);
    EXPECT_EQ(Scene().m_EffectList.size(), 2u);
}

}  // namespace
}  // namespace stagetest
