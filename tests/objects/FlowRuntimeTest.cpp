// The flow runtime stepped sub-step by sub-step over scripted flows: which commands run in which
// sub-step, how far each flow got and whether it still runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FlowTestSupport.h"
#include "definitions/cEdCommand.h"
#include "objects/flow/CommandTable.h"
#include "project/cSystemData.h"

namespace {

// What the test handler does after it traced itself, by the command's parameter 0.
enum TESTACTION { ACT_NONE = 0, ACT_RESTART_SELF = 1, ACT_END_SELF = 2, ACT_START_FLOW = 3, ACT_BREAK = 4 };

// Holds "flow.command" entries, separated by spaces, in the order the handler ran. SubStep clears
// it before each sub-step.
std::string g_Trace;

// Registered for every command kind, so every command that runs leaves its trace before it acts on
// parameter 0.
int TraceHandler(const FLOWCONTEXT& ctx)
{
    if (!g_Trace.empty()) g_Trace += ' ';
    g_Trace += std::to_string(ctx.nFlow) + "." + std::to_string(ctx.nCommand);
    const cEdCommand& def = *ctx.Command().command;
    cFlowOwner& owner = *ctx.owner;
    switch (def.m_Param[0]) {
    case ACT_RESTART_SELF:
        // As the flow operation "start this flow" does: end, start, and end the step.
        cFlowRuntime::End(owner, ctx.Flow());
        cFlowRuntime::Start(owner, ctx.nFlow);
        // breakStep keeps the flow's later commands from running in this step, so the restarted
        // flow waits for the next one.
        ctx.Flow().breakStep = 1;
        break;
    case ACT_END_SELF: cFlowRuntime::End(owner, ctx.Flow()); break;
    case ACT_START_FLOW: cFlowRuntime::Start(owner, def.m_Param[1]); break;
    case ACT_BREAK: ctx.Flow().breakStep = 1; break;
    default: break;
    }
    return 0;
}

// nDuration is how many steps the command lasts and bImmediate lets it run in the same step as the
// command before it. Add writes nAction and nArg into parameters 0 and 1.
struct CMD {
    int nKind;
    int nDuration;
    int bImmediate;
    int nAction = ACT_NONE;
    int nArg = 0;
};

class FlowRuntimeTest : public ::testing::Test {
protected:
    // Points every kind at the tracing handler and turns trigger repeat off, so a trigger offers a
    // flow once per frame unless a test turns repeat on. TearDown clears the table and restores
    // the setting.
    void SetUp() override
    {
        for (int k = 0; k < CommandFuncTable::kKindCount; ++k) CommandFuncTable::Register(k, TraceHandler);
        m_nRepeat = SystemData.bTriggerRepeat;
        SystemData.bTriggerRepeat = 0;
        g_Trace.clear();
    }
    void TearDown() override
    {
        CommandFuncTable::Clear();
        SystemData.bTriggerRepeat = m_nRepeat;
    }

    // AddFlow builds the definition from kind, duration and immediate. The parameters are then
    // written into the stored commands, and the index of the new flow is returned.
    int Add(int nTrigger, const std::vector<CMD>& cmds, int nGroup = 0, int nId = 0)
    {
        std::vector<TESTCOMMAND> tc;
        for (const CMD& c : cmds) tc.push_back({c.nKind, c.nDuration, c.bImmediate});
        const int n = owner.AddFlow(nTrigger, tc, nGroup, nId);
        for (std::size_t i = 0; i < cmds.size(); ++i) {
            owner.defs[n].m_Command[static_cast<int>(i)].m_Param[0] = cmds[i].nAction;
            owner.defs[n].m_Command[static_cast<int>(i)].m_Param[1] = cmds[i].nArg;
        }
        return n;
    }

    // "ran | state": the commands run in the sub-step, then per flow "R<current>" or "i" (idle).
    std::string SubStep(bool bFireAlways)
    {
        g_Trace.clear();
        // Fires trigger 0 before stepping, so the trigger-0 flows are offered in this sub-step.
        if (bFireAlways) cFlowRuntime::FireTrigger(owner, 0);
        cFlowRuntime::StepFlows(owner, false);
        std::string row = g_Trace + " |";
        for (const FLOWINSTANCE& f : owner.state.flows) {
            row += f.running ? " R" + std::to_string(f.current) : std::string(" i");
        }
        return row;
    }

    cTestFlowOwner owner;
    int m_nRepeat = 0;
};

struct STEPCASE {
    const char* szName;
    std::vector<CMD> commands;
    std::vector<std::string> expected;  // one row per sub-step
};

// Each row is one sub-step. For example, {1, 2, 0} then {16, 1, 1} runs command 0 in two
// sub-steps, and the immediate command starts only in the third, not in the sub-step where command
// 0 ended. An unfinished immediate command with duration 5 stops when the flow's last command,
// lasting 2, ends.
TEST_F(FlowRuntimeTest, CommandsRunInTheirSubSteps)
{
    const STEPCASE cases[] = {
        {"all immediate finish in the first sub-step", {{16, 1, 1}, {16, 1, 1}, {16, 1, 1}}, {"0.0 0.1 0.2 | i"}},
        {"immediate after waiting starts the next sub-step",
         {{1, 2, 0}, {16, 1, 1}},
         {"0.0 | R0", "0.0 | R1", "0.1 | i"}},
        {"unfinished immediate stops with the last command",
         {{1, 5, 1}, {1, 2, 0}},
         {"0.0 0.1 | R1", "0.0 0.1 | i", " | i"}},
        {"duration 0 runs one step", {{1, 0, 0}, {1, 0, 0}}, {"0.0 | R1", "0.1 | i"}},
        {"a waiting command blocks the later ones",
         {{1, 3, 0}, {16, 1, 1}},
         {"0.0 | R0", "0.0 | R0", "0.0 | R1", "0.1 | i"}},
        {"immediate chain behind a waiting command",
         {{1, 1, 0}, {16, 1, 1}, {16, 1, 1}, {1, 2, 0}},
         {"0.0 | R1", "0.1 0.2 0.3 | R3", "0.3 | i"}},
        {"break ends the step for the sub-step", {{16, 1, 1, ACT_BREAK}, {16, 1, 1}}, {"0.0 | R1", "0.1 | i"}},
        {"a restart as the last command ends the flow",
         {{1, 2, 0}, {16, 1, 0, ACT_RESTART_SELF}},
         {"0.0 | R0", "0.0 | R1", "0.1 | i", " | i"}},
        {"a restart in the middle plays the first command again, passes over itself, then the rest",
         {{1, 1, 0}, {16, 1, 0, ACT_RESTART_SELF}, {1, 1, 0}},
         {"0.0 | R1", "0.1 | R1", "0.0 | R2", "0.2 | i"}},
        {"a restart as the first command passes over itself in the new run",
         {{16, 1, 0, ACT_RESTART_SELF}, {1, 1, 0}},
         {"0.0 | R1", "0.1 | i"}},
        {"an immediate restart at the first command passes over itself in the new run",
         {{16, 1, 1, ACT_RESTART_SELF}, {1, 3, 0}},
         {"0.0 | R1", "0.1 | R1", "0.1 | R1", "0.1 | i"}},
        {"an immediate restart after the first command leaves the new run waiting behind itself",
         {{1, 1, 0}, {16, 1, 1, ACT_RESTART_SELF}, {1, 1, 0}},
         {"0.0 | R1", "0.1 | R0", "0.0 | R1", " | R1", " | R1"}},
        {"ending itself stops at once", {{16, 1, 0, ACT_END_SELF}, {1, 1, 0}}, {"0.0 | i", " | i"}},
    };
    // Each case starts from a fresh owner, and frame flags are reset before every sub-step so each
    // one counts as a new frame.
    for (const STEPCASE& c : cases) {
        SCOPED_TRACE(c.szName);
        owner = cTestFlowOwner();
        Add(TRIGGER_NONE, c.commands);
        cFlowRuntime::Start(owner, 0);
        for (std::size_t s = 0; s < c.expected.size(); ++s) {
            cFlowRuntime::ResetFlowFrameFlags(owner);
            EXPECT_EQ(SubStep(false), c.expected[s]) << "sub-step " << s;
        }
    }
}

// Flow 0 lasts 3 and was stepped three times, so its frame counter reads 2. Flow 1 finished in its
// first sub-step, so its counter stays 0.
TEST_F(FlowRuntimeTest, FrameCountsSubStepsWithoutFinishing)
{
    Add(TRIGGER_NONE, {{1, 3, 0}});
    Add(TRIGGER_NONE, {{16, 1, 1}, {16, 1, 1}});
    cFlowRuntime::Start(owner, 0);
    cFlowRuntime::Start(owner, 1);
    for (int s = 0; s < 3; ++s) SubStep(false);
    EXPECT_EQ(owner.state.flows[0].frame, 2);
    EXPECT_EQ(owner.state.flows[1].frame, 0);
}

// Paused in sub-steps 1 and 2, the flow neither runs nor counts down, so its 3-step command
// finishes in sub-steps 0, 3 and 4.
TEST_F(FlowRuntimeTest, PauseHoldsAndResumeContinues)
{
    Add(TRIGGER_NONE, {{1, 3, 0}});
    cFlowRuntime::Start(owner, 0);
    const char* expected[] = {"0.0 | R0", " | R0", " | R0", "0.0 | R0", "0.0 | i"};
    for (int s = 0; s < 5; ++s) {
        if (s == 1) cFlowRuntime::Pause(owner.state.flows[0]);
        if (s == 3) cFlowRuntime::Resume(owner.state.flows[0]);
        cFlowRuntime::ResetFlowFrameFlags(owner);
        EXPECT_EQ(SubStep(false), expected[s]) << "sub-step " << s;
    }
}

// Both flows have trigger 0 and no commands run: a paused flow and a stopped flow are both passed
// over when the trigger fires.
TEST_F(FlowRuntimeTest, PausedAndStoppedFlowsAreNotStarted)
{
    Add(TRIGGER_ALWAYS, {{1, 1, 0}});
    Add(TRIGGER_ALWAYS, {{1, 1, 0}});
    cFlowRuntime::Pause(owner.state.flows[0]);
    cFlowRuntime::StopForever(owner, owner.state.flows[1]);
    EXPECT_EQ(SubStep(true), " | i i");
}

// StopForever marks group 4 as ended but leaves running set. The flow never calls its handler
// again; the next step zeroes the remaining duration and releases the group.
TEST_F(FlowRuntimeTest, StopForeverLeavesRunningSetButNeverStepsAgain)
{
    Add(TRIGGER_NONE, {{1, 3, 0}}, 4);
    cFlowRuntime::Start(owner, 0);
    SubStep(false);
    cFlowRuntime::StopForever(owner, owner.state.flows[0]);
    EXPECT_EQ(owner.state.flowGroupEnded[4], 1);
    EXPECT_EQ(SubStep(false), " | R0");
    EXPECT_EQ(SubStep(false), " | R0");
    EXPECT_EQ(owner.state.flows[0].commands[0].remain, 0);
    EXPECT_EQ(owner.state.flowGroupEnded[4], 0) << "released by the flow step";
    EXPECT_EQ(owner.state.flowGroupRunning[4], 0);
}

TEST_F(FlowRuntimeTest, NestedStartRunsTheOtherFlowWithItsOwnContext)
{
    // Flow 0 starts flow 1 (trigger 18) from its first command; flow 1 runs its immediate
    // commands of kind 16 and above at once and ends; flow 0's next command still runs as flow 0.
    Add(TRIGGER_NONE, {{16, 1, 0, ACT_START_FLOW, 1}, {16, 1, 0}});
    Add(TRIGGER_STAGE_START, {{16, 1, 1}, {2, 1, 1}, {20, 1, 0}, {30, 1, 1}});
    cFlowRuntime::Start(owner, 0);
    // Flow 1 runs to its end inside flow 0's command, so it is already idle when the sub-step
    // ends, and flow 0 has moved on to command 1.
    EXPECT_EQ(SubStep(false), "0.0 1.0 1.3 | R1 i");
    cFlowRuntime::ResetFlowFrameFlags(owner);
    EXPECT_EQ(SubStep(false), "0.1 | i i");
    const FLOWINSTANCE& started = owner.state.flows[1];
    EXPECT_EQ(started.commands[0].done, 1);
    EXPECT_EQ(started.commands[1].done, 0);
    EXPECT_EQ(started.commands[2].done, 0);
    EXPECT_EQ(started.commands[3].done, 1);
}

// In a stage-start flow only immediate commands run, and all in one call: kind 3 is passed over,
// kind 17 runs once and is marked done although it lasts 5, and the break at command 2 stops the
// loop before commands 2 and 3 are marked done.
TEST_F(FlowRuntimeTest, StageStartFlowRunsImmediateCommandsOnceAndEnds)
{
    Add(TRIGGER_STAGE_START, {{17, 5, 1}, {3, 1, 1}, {22, 1, 1, ACT_BREAK}, {22, 1, 1}}, 2);
    cFlowRuntime::FireTrigger(owner, TRIGGER_STAGE_START);
    EXPECT_EQ(g_Trace, "0.0 0.2") << "movement skipped, the break stops the loop";
    EXPECT_EQ(owner.state.flows[0].running, 0);
    EXPECT_EQ(owner.state.flows[0].commands[0].done, 1) << "done although its run lasts 5 steps";
    EXPECT_EQ(owner.state.flows[0].commands[2].done, 0);
    EXPECT_EQ(owner.state.flowGroupRunning[2], 0) << "only trigger-0 flows hold their group";
}

TEST_F(FlowRuntimeTest, RestartByItsOwnImmediateStartOfStageFlowEnds)
{
    // A stage-start flow whose command starts the flow again does not recurse without end.
    Add(TRIGGER_STAGE_START, {{16, 1, 1, ACT_RESTART_SELF}, {22, 1, 1}});
    // Firing must return, and the flow must be idle afterwards.
    cFlowRuntime::FireTrigger(owner, TRIGGER_STAGE_START);
    EXPECT_EQ(owner.state.flows[0].running, 0);
}

// Trigger-repeat setting, the condition result for the first and second firing, how many times the
// condition is expected to be tested, and whether the flow should be running at the end.
struct REPEATCASE {
    int nRepeat;
    int nFirstCondition;
    int nSecondCondition;
    int nTests;
    int bRunning;
};

TEST_F(FlowRuntimeTest, FlowRepeatSettingDecidesSecondOfferInAFrame)
{
    const REPEATCASE cases[] = {
        {0, 0, 1, 1, 0},  // one offer per frame, even though it did not start
        {1, 0, 1, 2, 1},
        {0, 1, 1, 1, 1},
    };
    for (const REPEATCASE& c : cases) {
        // The label packs the case into digits: 101 is repeat on, first condition false, second
        // true.
        SCOPED_TRACE(c.nRepeat * 100 + c.nFirstCondition * 10 + c.nSecondCondition);
        owner = cTestFlowOwner();
        SystemData.bTriggerRepeat = c.nRepeat;
        Add(TRIGGER_DAMAGED, {{1, 5, 0}});
        cFlowRuntime::ResetFlowFrameFlags(owner);
        owner.conditionResult[0] = c.nFirstCondition;
        cFlowRuntime::FireTrigger(owner, TRIGGER_DAMAGED);
        owner.conditionResult[0] = c.nSecondCondition;
        cFlowRuntime::FireTrigger(owner, TRIGGER_DAMAGED);
        EXPECT_EQ(owner.conditionTests[0], c.nTests);
        EXPECT_EQ(owner.state.flows[0].running, c.bRunning);
    }
}

// With repeat on, a flow that started and finished in this frame is still not started again until
// the frame flags are reset.
TEST_F(FlowRuntimeTest, AFlowStartsOncePerFrameEvenAfterItEnded)
{
    SystemData.bTriggerRepeat = 1;
    Add(TRIGGER_DAMAGED, {{1, 0, 0}});
    cFlowRuntime::ResetFlowFrameFlags(owner);
    cFlowRuntime::FireTrigger(owner, TRIGGER_DAMAGED);
    EXPECT_EQ(SubStep(false), "0.0 | i");
    cFlowRuntime::FireTrigger(owner, TRIGGER_DAMAGED);
    EXPECT_EQ(owner.state.flows[0].running, 0);
    cFlowRuntime::ResetFlowFrameFlags(owner);
    cFlowRuntime::FireTrigger(owner, TRIGGER_DAMAGED);
    EXPECT_EQ(owner.state.flows[0].running, 1);
}

// In frame 0, flow 0 starts and ends, and the group stays closed to flow 1 for the rest of the
// frame. In frame 1 flow 0's condition is false, so flow 1 takes the free group.
TEST_F(FlowRuntimeTest, ExclusionGroupFreesForTheNextFrameOnly)
{
    // Two trigger-0 flows of group 3, two sub-steps a frame, flows offered in every sub-step.
    SystemData.bTriggerRepeat = 1;
    Add(TRIGGER_ALWAYS, {{1, 1, 0}}, 3);
    Add(TRIGGER_ALWAYS, {{1, 1, 0}}, 3);
    std::vector<std::string> rows;
    for (int frame = 0; frame < 2; ++frame) {
        cFlowRuntime::ResetFlowFrameFlags(owner);
        if (frame == 1) owner.conditionResult[0] = 0;
        for (int s = 0; s < 2; ++s) rows.push_back(SubStep(true));
    }
    const std::vector<std::string> expected = {"0.0 | i i", " | i i", "1.0 | i i", " | i i"};
    EXPECT_EQ(rows, expected);
}

// Flow 0 holds group 3 for three frames, so flow 1 of the same group never starts. Flow 2, in
// group 5, runs every frame. Flow 0 is offered first, so in frame 3 it takes the group again
// before flow 1.
TEST_F(FlowRuntimeTest, GroupedFlowWaitsWhileTheOtherRuns)
{
    Add(TRIGGER_ALWAYS, {{1, 3, 0}}, 3);
    Add(TRIGGER_ALWAYS, {{1, 1, 0}}, 3);
    Add(TRIGGER_ALWAYS, {{1, 1, 0}}, 5);
    std::vector<std::string> rows;
    for (int frame = 0; frame < 4; ++frame) {
        cFlowRuntime::ResetFlowFrameFlags(owner);
        rows.push_back(SubStep(true));
    }
    const std::vector<std::string> expected = {"0.0 2.0 | R0 i i", "0.0 2.0 | R0 i i", "0.0 2.0 | i i i",
                                               "0.0 2.0 | R0 i i"};
    EXPECT_EQ(rows, expected);
}

// When a flow leaves the character without HP, StepFlows returns 1 and runs no later flow. The
// death step runs only the death-trigger flows and returns 0.
TEST_F(FlowRuntimeTest, StepStopsAfterAFlowThatLeftTheCharacterWithoutHp)
{
    Add(TRIGGER_NONE, {{1, 2, 0}});
    Add(TRIGGER_DEATH, {{1, 2, 0}});
    Add(TRIGGER_NONE, {{1, 2, 0}});
    for (int i = 0; i < 3; ++i) cFlowRuntime::Start(owner, i);
    owner.bOutOfHp = 1;
    EXPECT_EQ(cFlowRuntime::StepFlows(owner, false), 1);
    EXPECT_EQ(g_Trace, "0.0");
    g_Trace.clear();
    EXPECT_EQ(cFlowRuntime::StepFlows(owner, true), 0) << "the death step runs death flows only";
    EXPECT_EQ(g_Trace, "1.0");
}

// RemoveFlowsById returns -1 when no flow has the id. Otherwise it removes every match, re-indexes
// the rest, points their flow and command pointers at the moved definitions, and reports each
// removed index through owner.animations. The last call expects id 0 to remove the remaining flow
// of id 3.
TEST_F(FlowRuntimeTest, DeletedFlowsGoAfterTheStepAndRemoveByIdKeepsOrder)
{
    Add(TRIGGER_NONE, {{1, 1, 0}}, 0, 2);
    Add(TRIGGER_NONE, {{1, 1, 0}}, 0, 1);
    Add(TRIGGER_NONE, {{1, 1, 0}}, 0, 2);
    Add(TRIGGER_NONE, {{1, 1, 0}}, 0, 3);
    EXPECT_EQ(cFlowRuntime::RemoveFlowsById(owner, 9), -1);
    EXPECT_EQ(owner.state.flows.size(), 4u);
    EXPECT_EQ(cFlowRuntime::RemoveFlowsById(owner, 2), 0);
    ASSERT_EQ(owner.state.flows.size(), 2u);
    ASSERT_EQ(owner.defs.size(), 2u);
    EXPECT_EQ(owner.state.flows[0].flow, &owner.defs[0]);
    EXPECT_EQ(owner.state.flows[0].flow->m_nFlowID, 1);
    EXPECT_EQ(owner.state.flows[1].index, 1);
    EXPECT_EQ(owner.state.flows[1].commands[0].command, &owner.defs[1].m_Command[0]);
    const std::vector<std::string> removed = {"remove 0", "remove 2"};
    EXPECT_EQ(owner.animations, removed);

    // A flow marked toDelete stays until StepFlows ends, and only while flowDeletePending is set.
    owner.state.flows[0].toDelete = 1;
    owner.state.flowDeletePending = 1;
    cFlowRuntime::StepFlows(owner, false);
    ASSERT_EQ(owner.state.flows.size(), 1u);
    EXPECT_EQ(owner.state.flows[0].flow->m_nFlowID, 3);
    EXPECT_EQ(cFlowRuntime::RemoveFlowsById(owner, 0), 0);
    EXPECT_TRUE(owner.state.flows.empty());
    EXPECT_TRUE(owner.defs.empty());
}

TEST_F(FlowRuntimeTest, ScheduledAnimationsStartOnTheirFrame)
{
    Add(TRIGGER_NONE, {{1, 4, 0}});
    // Schedules animation 7 for the flow's frame 2; the owner records a start as "flow:anime".
    FLOWANIMESTART a;
    a.nStartFrame = 2;
    a.nAnime = 7;
    owner.state.flows[0].animeStarts.push_back(a);
    cFlowRuntime::Start(owner, 0);
    for (int s = 0; s < 4; ++s) {
        if (s == 2) cFlowRuntime::Pause(owner.state.flows[0]);
        if (s == 3) cFlowRuntime::Resume(owner.state.flows[0]);
        cFlowRuntime::StepFlows(owner, false);
    }
    // Frames 0, 1 stepped; at the third call the frame counter is 2 but the flow is paused.
    const std::vector<std::string> started = {"0:7"};
    EXPECT_EQ(owner.animations, started);
}

// After every kind is pointed at nullptr, the case expects Register to return 0 for kind 37.
// Neither unknown kind calls a handler, yet the first still takes 2 sub-steps and the second 1.
TEST_F(FlowRuntimeTest, UnknownCommandKindDoesNothingAndStillLastsItsDuration)
{
    Add(TRIGGER_NONE, {{90, 2, 0}, {-3, 1, 0}});
    cFlowRuntime::Start(owner, 0);
    for (int k = 0; k < CommandFuncTable::kKindCount; ++k) CommandFuncTable::Register(k, nullptr);
    EXPECT_EQ(CommandFuncTable::Register(37, TraceHandler), 0);
    EXPECT_EQ(SubStep(false), " | R0");
    EXPECT_EQ(SubStep(false), " | R1");
    EXPECT_EQ(SubStep(false), " | i");
}

}  // namespace

namespace {

// Distance and a per-k step in half blocks (unit 0) or dots (unit 1), the time mode, the starting
// duration and speed, the keep-negative setting and the expected results.
struct MOVECASE {
    int nDistance;
    int nDistanceStep;
    int k;
    int nUnit;
    int nMode;
    int nDuration;
    double fSpeed;
    int bKeepNegative;
    int nExpectedDuration;
    double fExpectedSpeed;
};

// Mode 2 sets the duration to the distance over the speed, truncated: (10 + 2 x 3) x 16 = 256 and
// 256 / 3 gives 85. A negative distance gives a positive duration unless bKeepNegativeTime is set.
// Mode 1 sets the speed to the distance over the duration, and a duration of 0 takes the whole
// distance in one step. Mode 0 leaves both values alone.
TEST(CalcMoveSpeedOrTimeTest, TimeOrSpeedFromDistance)
{
    const MOVECASE cases[] = {
        {40, 0, 3, 0, 2, 0, 4.0, 0, 160, 4.0},  // 640 pixels at 4 per step
        {-40, 0, 0, 0, 2, 0, 4.0, 0, 160, 4.0},  {-40, 0, 0, 0, 2, 0, 4.0, 1, -160, 4.0},
        {10, 2, 3, 0, 2, 0, 3.0, 0, 85, 3.0},                                            // (10 + 2 x 3) x 16 = 256
        {100, 10, 2, 1, 1, 60, 0.0, 0, 60, 2.0},                                         // 120 dots in 60 steps
        {10, 0, 0, 0, 1, 40, 0.0, 0, 40, 4.0},   {10, 0, 0, 0, 0, 40, 1.5, 0, 40, 1.5},  // mode 0 changes nothing
        {10, 0, 0, 0, 1, 0, 0.0, 0, 0, 160.0},    // duration 0: the one step covers it all
        {10, 0, 0, 0, 1, -8, 0.0, 0, -8, -20.0},  // a negative duration divides as it is
        {3, -2, 3, 1, 1, -4, 0.0, 0, -4, 0.75},   // (3 - 2 x 3) dots in -4 steps
        {10, 0, 0, 0, 2, 30, 0.0, 0, 0, 0.0},     // speed 0: ends at once
    };
    // The global setting is changed per case and put back after the loop.
    const int nKeep = SystemData.bKeepNegativeTime;
    for (const MOVECASE& c : cases) {
        SystemData.bKeepNegativeTime = c.bKeepNegative;
        cEdCommand command;
        command.NewMove();
        command.m_lpMove->m_nDistance = static_cast<std::int16_t>(c.nDistance);
        command.m_lpMove->m_nDistanceStep = static_cast<std::int16_t>(c.nDistanceStep);
        command.m_lpMove->m_nDistUnit = static_cast<std::int8_t>(c.nUnit);
        command.m_lpMove->m_nTimeMode = static_cast<std::int8_t>(c.nMode);
        COMMANDINSTANCE inst;
        inst.duration = c.nDuration;
        inst.speed = c.fSpeed;
        cFlowRuntime::CalcMoveSpeedOrTime(inst, command, static_cast<std::int16_t>(c.k));
        EXPECT_EQ(inst.duration, c.nExpectedDuration) << c.nDistance << " mode " << c.nMode;
        EXPECT_DOUBLE_EQ(inst.speed, c.fExpectedSpeed) << c.nDistance << " mode " << c.nMode;
    }
    SystemData.bKeepNegativeTime = nKeep;
}

}  // namespace
