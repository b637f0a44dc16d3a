// The death check a character's own step runs after its flows lowered another's HP: the death
// flows of the one it defeats may vanish or kill the very character being stepped. That one is
// then handled by the check like any other (the same sounds and score), leaves the list, and the
// step goes on with the next character without moving it. Played through the harness on the
// sanitizer build, where touching the character after it left shows as a report.
#include <string>
#include <vector>

#include "StageFixture.h"
#include "objects/StageObjects.h"
#include "project/cSaveData.h"
#include "project/cSystemData.h"

namespace stagetest {
namespace {

using testsupport::CharaDefSpec;
using testsupport::CommandSpec;
using testsupport::FlowSpec;

constexpr WPARAM kCharaDead = 9;
constexpr int kTriggerAlways = 0;
constexpr int kTriggerDeath = 3;
constexpr int kTargetCommand = 21;
constexpr int kStatusCommand = 22;
constexpr int kStatus2Command = 23;
constexpr int kCodeCommand = 36;

// The character IDs.
constexpr int kB = 1;  // the victim of the stepped character; 1 point when defeated
constexpr int kA = 2;  // the stepped character, struck back by the victim's death flows; 10 points
constexpr int kC = 3;  // a bystander after both, counting its steps in stage variable 1

CommandSpec Command(int nKind, std::vector<std::int32_t> params, std::string text = "")
{
    CommandSpec command;
    command.kind = static_cast<std::int8_t>(nKind);
    command.withNext = 1;  // the whole flow runs in one step
    command.params = std::move(params);
    command.text = std::move(text);
    return command;
}

// The faction of the characters, apart from the hero's.
constexpr int kFaction = 2;

// Makes the character of ID nId (searched in kFaction) the target.
CommandSpec TargetById(int nId)
{
    return Command(kTargetCommand, {3, kFaction, 0, 1, 0, 0, 0, 0, 1, nId});
}

// What a victim's death flow does to its target.
enum class BLOW { Vanish, StatusHpZero, CodeHpZero };

CommandSpec StrikeTarget(BLOW blow)
{
    switch (blow) {
    case BLOW::Vanish: return Command(kStatus2Command, {1, 0, 1});
    case BLOW::StatusHpZero: return Command(kStatusCommand, {0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    case BLOW::CodeHpZero: break;
    }
    return Command(kCodeCommand, {}, "tg.hp = 0");
}

FlowSpec Flow(int nTrigger, std::vector<CommandSpec> commands)
{
    FlowSpec flow;
    flow.trigger = static_cast<std::int8_t>(nTrigger);
    flow.commands = std::move(commands);
    return flow;
}

// A flying computer character of kFaction in view, with a death effect that keeps it in the list
// for a while once it dies.
CharaDefSpec Flyer(int nId, int nColumn)
{
    CharaDefSpec chara;
    chara.controller = 1;
    chara.flying = 1;
    chara.faction = kFaction;
    chara.charaId = static_cast<std::int8_t>(nId);
    chara.score = nId == kB ? 1 : nId == kA ? 10 : 0;
    chara.deathEffect = 1;
    chara.x = static_cast<std::uint16_t>(nColumn);
    chara.y = 5;
    return chara;
}

class StepDeathCheckTest : public StageFixture {
protected:
    void TearDown() override
    {
        SystemData.bDefeatVariant = 0;
        SaveData.nTotalScore = 0;
        StageFixture::TearDown();
    }
};

struct LEFTOVER {
    int id;
    int dying;
};

bool operator==(const LEFTOVER& a, const LEFTOVER& b)
{
    return a.id == b.id && a.dying == b.dying;
}

void PrintTo(const LEFTOVER& c, std::ostream* os)
{
    *os << "{" << c.id << (c.dying ? " dying}" : "}");
}

TEST_F(StepDeathCheckTest, TheSteppedCharacterStruckByItsVictimsDeathFlowsLeavesAndTheStepGoesOn)
{
    struct Case {
        const char* name;
        bool aFirst;  // the stepped character before its victim in the list
        BLOW blow;
        int keepDefeated;
        std::vector<LEFTOVER> left;  // after the first play frame, in list order
        std::vector<WPARAM> sounds;
        int score;
    };
    const Case cases[] = {
        {"vanished", false, BLOW::Vanish, 0, {{kC, 0}}, {}, 1},
        {"vanished, defeated kept", false, BLOW::Vanish, 1, {{kB, 1}, {kC, 0}}, {kCharaDead}, 1},
        {"HP 0", false, BLOW::StatusHpZero, 0, {{kC, 0}}, {}, 11},
        {"HP 0, defeated kept",
         false,
         BLOW::StatusHpZero,
         1,
         {{kB, 1}, {kA, 1}, {kC, 0}},
         {kCharaDead, kCharaDead},
         11},
        {"code", false, BLOW::CodeHpZero, 0, {{kC, 0}}, {}, 11},
        {"code, defeated kept", false, BLOW::CodeHpZero, 1, {{kB, 1}, {kA, 1}, {kC, 0}}, {kCharaDead, kCharaDead}, 11},
        // Already past in the check's walk: struck, but left to its own next step.
        {"before its victim, vanished", true, BLOW::Vanish, 0, {{kA, 0}, {kC, 0}}, {}, 1},
        {"before its victim, vanished, kept", true, BLOW::Vanish, 1, {{kA, 0}, {kB, 1}, {kC, 0}}, {kCharaDead}, 1},
        {"before its victim, HP 0", true, BLOW::StatusHpZero, 0, {{kA, 0}, {kC, 0}}, {}, 1},
        {"before its victim, code, kept", true, BLOW::CodeHpZero, 1, {{kA, 0}, {kB, 1}, {kC, 0}}, {kCharaDead}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness.reset();
        spec = testsupport::MinimalGame();
        spec.database.charaEffects.resize(2);
        SetHeader("m_bReadyBanner", 0);
        SetHeader("m_bStartBanner", 0);
        SetHeader("m_nSpeedLevel", 1);
        CharaDefSpec victim = Flyer(kB, 4);
        victim.flows.push_back(Flow(kTriggerDeath, {TargetById(kA), StrikeTarget(c.blow)}));
        CharaDefSpec stepped = Flyer(kA, 6);
        stepped.flows.push_back(Flow(kTriggerAlways, {TargetById(kB), StrikeTarget(BLOW::StatusHpZero)}));
        CharaDefSpec bystander = Flyer(kC, 8);
        bystander.flows.push_back(Flow(kTriggerAlways, {Command(kCodeCommand, {}, "S1 = S1 + 1")}));
        std::vector<CharaDefSpec>& placed = StageSpecOf().placedCharas;
        if (c.aFirst) {
            placed.insert(placed.end(), {stepped, victim, bystander});
        } else {
            placed.insert(placed.end(), {victim, stepped, bystander});
        }
        ASSERT_TRUE(LoadAndEnter() && harness->RunUntilState(STAGESTATE_PLAY, 3));
        ASSERT_EQ(CharaList.size(), 3u);
        SystemData.bDefeatVariant = c.keepDefeated;
        SaveData.nTotalScore = 0;
        RecordedSounds().clear();

        harness->RunFrames(1);

        std::vector<LEFTOVER> left;
        for (const cChara& chara : CharaList) {
            left.push_back({chara.def.m_nCharaId, chara.dying});
        }
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(RecordedSounds(), c.sounds);
        EXPECT_EQ(SaveData.nTotalScore, c.score);
        EXPECT_EQ(Scene().m_StageVar[1], 1) << "the bystander stepped once";
        EXPECT_EQ(Scene().m_CharaLayer[kFaction].size(), CharaList.size());
        EXPECT_EQ(Scene().m_nState, STAGESTATE_PLAY);
    }
}

}  // namespace
}  // namespace stagetest
