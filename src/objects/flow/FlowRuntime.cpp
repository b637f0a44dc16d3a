/*
 * Runs a character's flows. FireTrigger tests each flow whose trigger matches against its
 * conditions and key input, then starts it; StepFlows moves every running flow on one frame
 * through Step; End, StopForever and the removal functions stop or drop flows. A flow walks its
 * command list by its current index and runs one frame of a command at a time through
 * RunCommandFrame, which dispatches on the command's kind and counts its remain down. An immediate
 * command lets the next command start in the same frame and keeps running beside it. A command may
 * reshape the owner's flow list, so flows are fetched again by index after each command and
 * checked by serial with SameFlow; RelinkFlows must run after either the flow list or the
 * definition list changes.
 */
#include "objects/flow/FlowRuntime.h"

#include <cmath>
#include <limits>

#include "definitions/cEdCommand.h"
#include "definitions/cEdFlow.h"
#include "objects/flow/CommandTable.h"
#include "objects/flow/KeyConditions.h"
#include "project/cSystemData.h"

namespace {

// Stage-start flows skip their immediate commands of a kind below this one.
constexpr int kFirstImmediateStartKind = 16;
// The message command kind; IsPlainMessage tests for it.
constexpr int kMessageKind = 19;

int FlowCount(cFlowOwner& owner)
{
    return static_cast<int>(owner.FlowState().flows.size());
}

int CommandCount(const FLOWINSTANCE& flow)
{
    return static_cast<int>(flow.commands.size());
}

int ParamOf(const cEdCommand& command, int i)
{
    // A parameter past the end of the list reads as 0, so a short list acts as if the missing
    // parameters were zero.
    return i < static_cast<int>(command.m_Param.size()) ? command.m_Param[i] : 0;
}

int IsImmediate(const COMMANDINSTANCE& inst)
{
    // A command without a definition never counts as immediate.
    return inst.command != nullptr && inst.command->m_bWithNext != 0;
}

int KindOf(const COMMANDINSTANCE& inst)
{
    // A command without a definition dispatches as kind 0.
    return inst.command != nullptr ? inst.command->m_nKind : 0;
}

int TriggerOf(const FLOWINSTANCE& flow)
{
    // A flow without a definition gets -1 from this helper.
    return flow.flow != nullptr ? flow.flow->m_nTrigger : -1;
}

int GroupOf(const FLOWINSTANCE& flow)
{
    // Group 0 means no group: every group check in this file skips it, and a flow without a
    // definition falls into it.
    return flow.flow != nullptr ? FLOWSTATE::GroupOf(flow.flow->m_nFlowGroup) : 0;
}

// The flow at nFlow is still the one with serial nSerial. A command can change the character's
// flow list (an item's flow change through an item get): a flow that left the list, or moved in
// it, is not stepped further.
bool SameFlow(cFlowOwner& owner, int nFlow, std::int32_t nSerial)
{
    return nFlow < FlowCount(owner) && owner.FlowState().flows[nFlow].serial == nSerial;
}

// With remain at 0, Step resets each command (remain from its duration, work words cleared) the
// next time it reaches it, so a restarted flow does not resume a half-run command.
void StopCommands(FLOWINSTANCE& flow)
{
    for (COMMANDINSTANCE& inst : flow.commands) {
        inst.remain = 0;
    }
}

void MarkGroupEnded(cFlowOwner& owner, const FLOWINSTANCE& flow)
{
    const int nGroup = GroupOf(flow);
    // A flow in group 0 leaves the group tables alone.
    if (nGroup != 0) {
        FLOWSTATE state = owner.FlowState();
        state.flowGroupEnded[nGroup] = 1;
        state.flowGroupChanged = 1;
    }
}

// The immediate commands of a trigger-18 flow, each run once at the start of the stage; then
// the flow ends.
void RunStageStartCommands(cFlowOwner& owner, int nFlow)
{
    FLOWINSTANCE& flow = owner.FlowState().flows[nFlow];
    // The serial is taken before any command runs so that SameFlow can tell whether a command
    // removed or moved this flow.
    const std::int32_t nSerial = flow.serial;
    flow.breakStep = 0;
    flow.inStartCommands = 1;
    // The count and the flow reference are fetched again on each pass: a command can add or remove
    // flows, and that can move the list.
    for (int i = 0; i < CommandCount(owner.FlowState().flows[nFlow]); ++i) {
        FLOWINSTANCE& f = owner.FlowState().flows[nFlow];
        // current is set to i so that the running command sees its own position.
        f.current = i;
        const COMMANDINSTANCE& inst = f.commands[i];
        // Only immediate commands of kind 16 or above run here; every other command is passed over
        // and never marked done.
        if (KindOf(inst) < kFirstImmediateStartKind || !IsImmediate(inst)) {
            continue;
        }
        cFlowRuntime::RunCommandFrame(FLOWCONTEXT{&owner, nFlow, i});
        // When the flow is gone or has moved, the function returns without ending anything,
        // because nFlow no longer names it.
        if (!SameFlow(owner, nFlow, nSerial)) {
            return;
        }
        FLOWINSTANCE& after = owner.FlowState().flows[nFlow];
        // A command that sets breakStep ends the pass; the remaining start commands never run and
        // the flow ends below.
        if (after.breakStep != 0) {
            break;
        }
        after.commands[i].done = 1;
    }
    FLOWINSTANCE& after = owner.FlowState().flows[nFlow];
    // inStartCommands is cleared before End, so a later Start of this flow runs its start commands
    // again.
    after.inStartCommands = 0;
    cFlowRuntime::End(owner, after);
}

}  // namespace

void cFlowRuntime::FireTrigger(cFlowOwner& owner, int nKind)
{
    // Without the repeat setting, each flow is tried at most once per frame, even if the trigger
    // fires again in the same frame.
    const bool bRepeat = SystemData.bTriggerRepeat != 0;
    for (int j = 0; j < FlowCount(owner); ++j) {
        FLOWSTATE state = owner.FlowState();
        FLOWINSTANCE& flow = state.flows[j];
        if (TriggerOf(flow) != nKind) {
            continue;
        }
        if (!bRepeat) {
            if (flow.triedThisFrame != 0) continue;
            flow.triedThisFrame = 1;
        }
        // A flow that is already running, paused, stopped for good or already started this frame
        // is not started again.
        if (flow.running != 0 || flow.paused != 0 || flow.stoppedForever != 0 || flow.startedThisFrame != 0) {
            continue;
        }
        const int nGroup = GroupOf(flow);
        // For always-trigger flows, a group that has a running member or had a member start this
        // frame lets no other member start.
        if (nKind == TRIGGER_ALWAYS && nGroup != 0 &&
            (state.flowGroupRunning[nGroup] != 0 || state.flowGroupStartedNow[nGroup] != 0)) {
            continue;
        }
        // The flow's own conditions are tested before the keys, so a flow that fails them does not
        // touch its key state.
        if (!owner.CheckFlowConditions(flow)) continue;
        // The flow is fetched again by index because the condition checks take it by reference
        // from the owner.
        if (!CheckKeyConditions(owner, owner.FlowState().flows[j])) continue;
        // The input direction class is stored before Start, so that the flow's commands read the
        // direction that started it.
        owner.FlowState().flows[j].inputDir = GetInputDirClass(owner.DirectionLogs());
        Start(owner, j);
    }
}

int cFlowRuntime::CheckKeyConditions(cFlowOwner& owner, FLOWINSTANCE& flow)
{
    // A flow with no definition or no key condition always passes.
    if (flow.flow == nullptr || flow.flow->m_KeyCondition.empty()) {
        return 1;
    }
    const cEdFlow& def = *flow.flow;
    const int nMatch = MatchKeySequence(def.m_KeyCondition, def.m_nKeyGap, owner.KeyLogs(), owner.FacesLeft() != 0,
                                        SystemData.bKeyMatchVariant != 0);
    // In repeat mode the key check passes on every frame on which the sequence matches.
    if (def.m_bKeyRepeat != 0) {
        return nMatch;
    }
    // Otherwise the check passes only on the first frame of a match: with the sequence matching on
    // frames 1, 2 and 3 it returns 1, 0, 0, and a frame without a match arms it again.
    if (nMatch == 0) {
        flow.keyWasTrue = 0;
        return 0;
    }
    if (flow.keyWasTrue == 0) {
        flow.keyWasTrue = 1;
        return 1;
    }
    const int nGroup = GroupOf(flow);
    if (def.m_nTrigger == TRIGGER_ALWAYS && nGroup != 0) {
        // The group stays blocked for the rest of the frame; the flow step releases it.
        FLOWSTATE state = owner.FlowState();
        state.flowGroupRunning[nGroup] = 1;
        state.flowGroupEnded[nGroup] = 1;
        state.flowGroupChanged = 1;
    }
    return 0;
}

void cFlowRuntime::ResetFlowFrameFlags(cFlowOwner& owner)
{
    FLOWSTATE state = owner.FlowState();
    for (FLOWINSTANCE& flow : state.flows) flow.triedThisFrame = 0;
    for (FLOWINSTANCE& flow : state.flows) flow.startedThisFrame = 0;
    for (std::uint8_t& started : state.flowGroupStartedNow) started = 0;
}

int cFlowRuntime::StepFlows(cFlowOwner& owner, bool bDeathOnly, bool bFinish)
{
    // Animations are started first, against each flow's frame count before this step advances it.
    StartFlowAnimations(owner);
    for (int i = 0; i < FlowCount(owner); ++i) {
        FLOWINSTANCE& flow = owner.FlowState().flows[i];
        if (flow.running == 0) {
            continue;
        }
        // A running flow with no commands ends at once and is not stepped.
        if (CommandCount(flow) == 0) {
            End(owner, flow);
            continue;
        }
        if (flow.paused != 0 || flow.stoppedForever != 0) {
            continue;
        }
        const int nTrigger = TriggerOf(flow);
        // In death-only mode, only flows with the death trigger step.
        if (bDeathOnly && nTrigger != TRIGGER_DEATH) {
            continue;
        }
        // Step can remove flows, so the index is checked again before the flow is ended.
        if (Step(owner, i) != 0 && i < FlowCount(owner)) {
            End(owner, owner.FlowState().flows[i]);
        }
        // Once the owner has vanished or, outside death-only mode, a non-death flow has left it
        // without HP, the remaining flows are not stepped and FinishFlowStep is skipped; the
        // caller gets 1.
        if (owner.HasVanished()) {
            return 1;
        }
        if (!bDeathOnly && nTrigger != TRIGGER_DEATH && owner.IsOutOfHp()) {
            return 1;
        }
    }
    // Deletions and group releases wait until every flow has stepped, so that indices stay fixed
    // during the loop.
    if (bFinish) {
        FinishFlowStep(owner);
    }
    return 0;
}

void cFlowRuntime::FinishFlowStep(cFlowOwner& owner)
{
    FLOWSTATE state = owner.FlowState();
    if (state.flowDeletePending != 0) {
        int i = 0;
        // i is not advanced after a removal, because the next flow has moved down into slot i.
        while (i < FlowCount(owner)) {
            if (state.flows[i].toDelete != 0) {
                RemoveFlow(owner, i);
            } else {
                ++i;
            }
        }
        state.flowDeletePending = 0;
    }
    if (state.flowGroupChanged != 0) {
        // The loop covers groups 0 through kGroupCount inclusive.
        for (int g = 0; g <= FLOWSTATE::kGroupCount; ++g) {
            if (state.flowGroupEnded[g] != 0) {
                state.flowGroupEnded[g] = 0;
                state.flowGroupRunning[g] = 0;
            }
        }
        state.flowGroupChanged = 0;
    }
}

void cFlowRuntime::Start(cFlowOwner& owner, int nFlow)
{
    // An index out of range is ignored.
    if (nFlow < 0 || nFlow >= FlowCount(owner)) {
        return;
    }
    FLOWSTATE state = owner.FlowState();
    FLOWINSTANCE& flow = state.flows[nFlow];
    flow.running = 1;
    // The run starts over at the first command, at frame 0, with every done flag cleared.
    flow.current = 0;
    flow.frame = 0;
    flow.afterMessage = 0;
    for (COMMANDINSTANCE& inst : flow.commands) {
        inst.done = 0;
    }
    // startedThisFrame keeps FireTrigger from starting the flow a second time in the same frame.
    flow.startedThisFrame = 1;
    const int nGroup = GroupOf(flow);
    if (TriggerOf(flow) == TRIGGER_ALWAYS && nGroup != 0) {
        state.flowGroupRunning[nGroup] = 1;
        state.flowGroupStartedNow[nGroup] = 1;
    }
    // inStartCommands stops a start command that starts its own flow again from running the start
    // commands again inside themselves.
    if (CommandCount(flow) > 0 && TriggerOf(flow) == TRIGGER_STAGE_START && flow.inStartCommands == 0) {
        RunStageStartCommands(owner, nFlow);
    }
}

int cFlowRuntime::Step(cFlowOwner& owner, int nFlow)
{
    if (nFlow < 0 || nFlow >= FlowCount(owner)) {
        return 0;
    }
    // breakStep is cleared at each sub-step; a command sets it to end the pass early.
    owner.FlowState().flows[nFlow].breakStep = 0;
    const std::int32_t nSerial = owner.FlowState().flows[nFlow].serial;
    // A flow with no commands counts as finished.
    const int nLast = CommandCount(owner.FlowState().flows[nFlow]) - 1;
    if (nLast < 0) {
        return 1;
    }
    // current is read again on every pass: an immediate command moves it on within the sub-step.
    // A command that starts this flow again leaves it at its first command with every done flag
    // cleared; the command's own run is then over, so it is marked done in the new run and later
    // runs pass over it.
    for (int i = 0; i <= owner.FlowState().flows[nFlow].current; ++i) {
        FLOWINSTANCE& flow = owner.FlowState().flows[nFlow];
        if (i > nLast || flow.commands[i].done != 0) {
            continue;
        }
        COMMANDINSTANCE& inst = flow.commands[i];
        const bool bImmediate = IsImmediate(inst) != 0;
        const bool bPlainMessage = inst.command != nullptr && IsPlainMessage(*inst.command) != 0;
        // A command is reset only when it begins, and remain is 0 only then: while it runs, remain
        // stays above 0.
        if (inst.remain == 0) {
            ResetCommand(inst);
            // Any command that is neither immediate nor a plain message clears afterMessage, so
            // the flag only survives across immediate commands and further plain messages.
            if (!bImmediate && !bPlainMessage) {
                flow.afterMessage = 0;
            }
        }
        const int nOver = RunCommandFrame(FLOWCONTEXT{&owner, nFlow, i});
        // When the command removed or moved this flow, the flow cannot be stepped further and 0 is
        // returned; nothing is ended here.
        if (!SameFlow(owner, nFlow, nSerial)) {
            return 0;
        }
        FLOWINSTANCE& after = owner.FlowState().flows[nFlow];
        // An immediate command moves current past itself in the frame it begins, even if it is not
        // finished, so the loop reaches the next command at once; it is still run each frame until
        // it is done.
        if (bImmediate) {
            if (nOver != 0) {
                after.commands[i].done = 1;
                if (i == nLast) return 1;
            }
            if (i == after.current) {
                ++after.current;
            }
            // An immediate command that sets breakStep stops this sub-step; the flow stays at the
            // command current now names.
            if (after.breakStep != 0) return 0;
            continue;
        }
        // A command that is not immediate and not yet over holds the flow: i + 1 is past current,
        // so the loop ends.
        if (nOver == 0) {
            if (after.breakStep != 0) return 0;
            continue;
        }
        after.commands[i].done = 1;
        // afterMessage tells the next command that a plain message has just ended.
        if (bPlainMessage) {
            after.afterMessage = 1;
        }
        if (i == nLast) return 1;
        // The next command first runs on the next sub-step, because of the break.
        ++after.current;
        break;
    }
    FLOWINSTANCE& flow = owner.FlowState().flows[nFlow];
    // The last command can be done already when it was immediate and finished while an earlier
    // command held the flow.
    if (flow.commands[nLast].done != 0) {
        return 1;
    }
    // frame counts only the sub-steps after which the flow is still running; StartFlowAnimations
    // compares against it.
    ++flow.frame;
    return 0;
}

void cFlowRuntime::End(cFlowOwner& owner, FLOWINSTANCE& flow)
{
    // Ending a flow that is not running changes nothing, so End can be called twice.
    if (flow.running == 0) {
        return;
    }
    flow.running = 0;
    StopCommands(flow);
    MarkGroupEnded(owner, flow);
}

void cFlowRuntime::StopForever(cFlowOwner& owner, FLOWINSTANCE& flow)
{
    // stoppedForever is set even on a flow that is not running, which keeps FireTrigger from
    // starting it again.
    flow.stoppedForever = 1;
    if (flow.running != 0) {
        StopCommands(flow);
        MarkGroupEnded(owner, flow);
    }
}

void cFlowRuntime::ResetCommand(COMMANDINSTANCE& command)
{
    // remain starts at the duration: with duration 3, RunCommandFrame returns 0, 0, then 1 on the
    // third frame, and a duration of 0 or 1 takes a single frame.
    command.remain = command.duration;
    command.done = 0;
    command.stepState = 0;
    command.started = 0;
    command.frame = 0;
    for (std::int32_t& word : command.work) {
        word = 0;
    }
}

int cFlowRuntime::RunCommandFrame(const FLOWCONTEXT& ctx)
{
    // A context that no longer names a command counts as finished.
    if (!ctx.IsValid()) {
        return 1;
    }
    if (ctx.Command().command != nullptr) {
        CommandFuncTable::Run(KindOf(ctx.Command()), ctx);
    }
    // The command's handler may remove the flow or the command, so the context is checked again
    // before remain is touched.
    if (!ctx.IsValid()) {
        return 1;
    }
    COMMANDINSTANCE& inst = ctx.Command();
    // A remain that is already 0 or negative drops to 0 or below, so the command is over after
    // this frame and remain is set back to 0.
    inst.remain -= 1;
    if (inst.remain > 0) {
        return 0;
    }
    inst.remain = 0;
    return 1;
}

void cFlowRuntime::RelinkFlows(cFlowOwner& owner)
{
    FLOWSTATE state = owner.FlowState();
    cVector<cEdFlow>& defs = owner.FlowDefinitions();
    for (int i = 0; i < FlowCount(owner); ++i) {
        FLOWINSTANCE& flow = state.flows[i];
        // index is kept equal to the flow's position; RemoveFlow uses it to find the definition.
        flow.index = i;
        // Flow i is paired with definition i; a flow with no definition at its position gets null
        // pointers for itself and for all its commands.
        if (i >= static_cast<int>(defs.size())) {
            flow.flow = nullptr;
            for (COMMANDINSTANCE& inst : flow.commands) inst.command = nullptr;
            continue;
        }
        cEdFlow& def = defs[i];
        flow.flow = &def;
        const int nCommands = static_cast<int>(def.m_Command.size());
        for (int j = 0; j < CommandCount(flow); ++j) {
            // Commands beyond the definition's own command count get a null pointer and run as
            // kind 0.
            flow.commands[j].command = j < nCommands ? &def.m_Command[j] : nullptr;
        }
    }
}

void cFlowRuntime::AppendFlows(cFlowOwner& owner, cVector<FLOWINSTANCE>& instances)
{
    cVector<FLOWINSTANCE>& flows = owner.FlowState().flows;
    // The new flows go at the end, and relinking then points each of them at the definition in the
    // same position.
    flows.insert(flows.end(), instances.begin(), instances.end());
    RelinkFlows(owner);
}

void cFlowRuntime::RemoveFlow(cFlowOwner& owner, int nFlow)
{
    if (nFlow < 0 || nFlow >= FlowCount(owner)) {
        return;
    }
    FLOWSTATE state = owner.FlowState();
    // The flow is ended before it is dropped, which stops its commands.
    End(owner, state.flows[nFlow]);
    // Animations the flow started are keyed by its serial and are removed with it.
    owner.RemoveFlowAnimations(state.flows[nFlow].serial);
    const int nIndex = state.flows[nFlow].index;
    cVector<cEdFlow>& defs = owner.FlowDefinitions();
    if (nIndex >= 0 && nIndex < static_cast<int>(defs.size())) {
        defs.erase(defs.begin() + nIndex);
    }
    if (nIndex >= 0 && nIndex < FlowCount(owner)) {
        state.flows.erase(state.flows.begin() + nIndex);
    }
    RelinkFlows(owner);
}

int cFlowRuntime::RemoveFlowsById(cFlowOwner& owner, std::uint8_t nId)
{
    FLOWSTATE state = owner.FlowState();
    // ID 0 ends every flow and clears both lists; -1 stands for the animations of all flows.
    if (nId == 0) {
        for (FLOWINSTANCE& flow : state.flows) {
            End(owner, flow);
        }
        state.flows.clear();
        owner.FlowDefinitions().clear();
        owner.RemoveFlowAnimations(-1);
        RelinkFlows(owner);
        return 0;
    }
    int nFirst = -1;
    int i = 0;
    while (i < FlowCount(owner)) {
        FLOWINSTANCE& flow = state.flows[i];
        // Only the low byte of the flow ID is compared, so an ID of 257 matches a request for 1.
        if (flow.flow == nullptr || static_cast<std::uint8_t>(flow.flow->m_nFlowID) != nId) {
            ++i;
            continue;
        }
        if (nFirst < 0) {
            nFirst = i;
        }
        // i is not advanced after a removal, because the next flow moves into slot i.
        RemoveFlow(owner, i);
    }
    // The position of the first flow removed is returned, or -1 when no flow had the ID; the
    // flow-change command inserts the new flows there.
    return nFirst;
}

void cFlowRuntime::StartFlowAnimations(cFlowOwner& owner)
{
    for (int i = 0; i < FlowCount(owner); ++i) {
        const FLOWINSTANCE& flow = owner.FlowState().flows[i];
        // Flows that are paused or not running start no animations this frame.
        if (flow.running == 0 || flow.paused != 0) {
            continue;
        }
        for (const FLOWANIMESTART& start : flow.animeStarts) {
            // Each animation starts on the one frame whose count equals its start frame, with the
            // flow's serial as its key.
            if (start.nStartFrame == flow.frame) {
                owner.StartFlowAnimation(start, flow.serial);
            }
        }
    }
}

void cFlowRuntime::CalcMoveSpeedOrTime(COMMANDINSTANCE& inst, const cEdCommand& command, std::int16_t k)
{
    if (!command.m_lpMove) {
        return;
    }
    const cEdMove& move = *command.m_lpMove;
    // The distance grows by its step per k: a distance of 10 with step 2 and k 3 gives 16.
    double fDistance = move.m_nDistanceStep == 0
                           ? move.m_nDistance
                           : static_cast<double>(move.m_nDistance) + static_cast<double>(move.m_nDistanceStep) * k;
    // Any unit other than 1 is scaled by 16, so a distance of 10 becomes 160.
    if (move.m_nDistUnit != 1) {
        fDistance *= 16.0;
    }
    // Mode 1 derives the speed from the duration: 160 over a duration of 8 gives a speed of 20.
    if (move.m_nTimeMode == 1) {
        // A run of duration 0 still lasts one step, which covers the whole distance. A negative
        // duration divides as it is (the run also lasts one step, at that negative speed).
        inst.speed = fDistance / (inst.duration == 0 ? 1 : inst.duration);
    } else if (move.m_nTimeMode == 2) {
        // Mode 2 derives the duration from the speed; a speed of 0, infinity or NaN leaves the
        // duration at 0.
        if (inst.speed == 0.0 || !std::isfinite(inst.speed)) {
            inst.duration = 0;
            return;
        }
        // The time is cut toward zero and held within the int32 range: 160 at a speed of 3 gives
        // 53.
        double fTime = std::trunc(fDistance / inst.speed);
        const double fLimit = static_cast<double>(std::numeric_limits<std::int32_t>::max());
        if (fTime > fLimit) fTime = fLimit;
        if (fTime < -fLimit) fTime = -fLimit;
        std::int32_t nTime = static_cast<std::int32_t>(fTime);
        // A negative time, which comes from a distance and speed of opposite signs, turns positive
        // unless the system setting keeps it.
        if (nTime < 0 && SystemData.bKeepNegativeTime == 0) {
            nTime = -nTime;
        }
        inst.duration = nTime;
    }
}

int cFlowRuntime::IsPlainMessage(const cEdCommand& command)
{
    // A plain message has kind 19 with parameters 15 and 6 at 0; missing parameters read as 0.
    return (command.m_nKind == kMessageKind && ParamOf(command, 15) == 0 && ParamOf(command, 6) == 0) ? 1 : 0;
}
