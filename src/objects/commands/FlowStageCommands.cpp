/*
 * Carries out the flow and stage commands: operating on the owner's flows, clearing the stage, a
 * game wait with an on-screen timer, choosing a character's target, a second status operation,
 * item get and running a command's code text. Each body takes the character and the command. Small
 * adapters fetch these from a FLOWCONTEXT, and InstallFlowStageCommands registers them in
 * CommandFuncTable, then installs the message and item commands. Parameters are read through
 * Param, so a command with fewer parameters acts as if the rest were 0. When a target changes, the
 * old target loses the character's source from its targetedBy list before the new target gains it
 * once.
 */
#include "objects/commands/FlowStageCommands.h"

#include <algorithm>
#include <cstdint>

#include "core/Int32Math.h"
#include "core/ReportLog.h"
#include "definitions/CommandInfo.h"
#include "definitions/cEdCommand.h"
#include "definitions/cEdCommonPalette.h"
#include "definitions/cEdStage.h"
#include "objects/IStageCommands.h"
#include "objects/TextObjects.h"
#include "objects/cStageField.h"
#include "objects/chara/CharaCodeView.h"
#include "objects/chara/HeroIdentity.h"
#include "objects/code/cCodeEvaluator.h"
#include "objects/commands/MessageCommand.h"
#include "objects/commands/StatusOperation.h"
#include "objects/flow/CommandTable.h"
#include "objects/flow/FlowRuntime.h"
#include "objects/item/ItemCommandTable.h"
#include "project/cSaveData.h"
#include "project/cWorldMap.h"

namespace {

// Values of parameter 0 of the flow-control command; OperateFlow ignores any other value.
enum { FLOWOP_START = 0, FLOWOP_END, FLOWOP_PAUSE, FLOWOP_RESUME, FLOWOP_DELETE, FLOWOP_STOP_FOREVER };
// Parameter 1 of the flow-control command; with SCOPE_BY_ID, parameter 2 gives the flow ID.
enum { SCOPE_THIS = 0, SCOPE_OTHERS = 1, SCOPE_BY_ID = 2 };
// Parameter 0 of the stage clear: which stage comes next.
enum { NEXT_FOLLOWING = 0, NEXT_BY_NUMBER = 1, NEXT_WORLD_CLEAR = 2 };
// Parameter 8 of the stage clear: this value keeps the hero's present facing, and any other value
// is clamped to 0 or 1.
constexpr int kFacingAsNow = 2;
// Parameter 0 of the target command.
enum { TARGET_HERO = 0, TARGET_SELF = 1, TARGET_NEAREST = 2, TARGET_BY_ID = 3 };
// Parameter 0 of the second status operation picks the subject, and parameter 1 picks one of the
// items below.
enum { STATUS2_SELF = 0, STATUS2_TARGET = 1, STATUS2_SYSTEM = 2 };
enum {
    STATUS2_VANISH = 0,
    STATUS2_TRANSPARENT,
    STATUS2_FIXED_FACING,
    STATUS2_FLIGHT,
    STATUS2_INVINCIBLE,
    STATUS2_SIZE,
    STATUS2_SCROLL_SYNC
};
// The operator bytes the vanish reads: the hero dies, a stage character is removed; any other
// kind is left as it is.
enum { KIND_HERO = 0, KIND_STAGE_CHARA = 1 };
// Frames per tenth of a second.
constexpr int kFramesPerTenth = 6;
// First argument of RunCommandWait for the game wait.
constexpr int kGameWaitMode = 0;

// Any index that is negative or past the end reads as 0; for example, Param(c, 5) on a command
// with three parameters is 0.
int Param(const cEdCommand& command, int i)
{
    return i >= 0 && i < static_cast<int>(command.m_Param.size()) ? command.m_Param[i] : 0;
}

// With SCOPE_BY_ID, a flow without a definition or with ID 0 never matches, so an ID of 0 selects
// no flow.
bool Concerns(const FLOWCONTEXT& ctx, int k, int nScope, int nId)
{
    switch (nScope) {
    case SCOPE_THIS: return k == ctx.nFlow;
    case SCOPE_OTHERS: return k != ctx.nFlow;
    case SCOPE_BY_ID: {
        const cEdFlow* flow = ctx.owner->FlowState().flows[k].flow;
        return flow != nullptr && flow->m_nFlowID != 0 && flow->m_nFlowID == nId;
    }
    default: return false;
    }
}

// The serial is read before the operation, so the animations removed are the ones keyed under the
// flow as it was. A start ends the flow first and then starts it again. A delete only marks the
// flow and the state, leaving the removal to the code that reads those marks. A resume returns
// early, so only the other operations set breakStep.
void OperateFlow(cFlowOwner& owner, int k, int nOperation)
{
    FLOWSTATE state = owner.FlowState();
    FLOWINSTANCE& flow = state.flows[k];
    const std::int32_t nSerial = flow.serial;
    switch (nOperation) {
    case FLOWOP_START:
        cFlowRuntime::End(owner, flow);
        owner.RemoveFlowAnimations(nSerial);
        cFlowRuntime::Start(owner, k);
        break;
    case FLOWOP_END:
        cFlowRuntime::End(owner, flow);
        owner.RemoveFlowAnimations(nSerial);
        break;
    case FLOWOP_PAUSE:
        cFlowRuntime::Pause(flow);
        if (cCharaBase* chara = owner.Chara()) {
            chara->EndAnimeByKey(nSerial);
        }
        break;
    case FLOWOP_RESUME:
        cFlowRuntime::Resume(flow);
        if (cCharaBase* chara = owner.Chara()) {
            chara->ResumeAnimeByKey(nSerial);
        }
        return;
    case FLOWOP_DELETE:
        state.flowDeletePending = 1;
        flow.toDelete = 1;
        break;
    case FLOWOP_STOP_FOREVER:
        cFlowRuntime::StopForever(owner, flow);
        owner.RemoveFlowAnimations(nSerial);
        break;
    default: return;
    }
    // A start may have changed the list (a stage-start flow runs commands at once).
    FLOWSTATE after = owner.FlowState();
    // The index is checked again because the list read after the operation may be shorter than
    // before.
    if (k < static_cast<int>(after.flows.size())) {
        after.flows[k].breakStep = 1;
    }
}

// Returns null when there is no stage field or the faction is outside 0 .. kFactionCount-1.
CHARAGROUP* FactionGroup(int nFaction)
{
    if (lpStageField == nullptr || nFaction < 0 || nFaction >= cStageField::kFactionCount) {
        return nullptr;
    }
    return &lpStageField->m_CharaLayer[nFaction];
}

// The filters of the character search commands: parameters 8 and 9 (by ID, the ID as a signed
// byte), 4 .. 7 (exclude the searcher's source, invincibility modes 1 and 2, block characters).
CHARAFILTER SearchFilter(const cCharaBase& chara, const cEdCommand& c)
{
    CHARAFILTER filter;
    filter.byId = Param(c, 8);
    filter.id = static_cast<std::int8_t>(Param(c, 9));
    filter.excludeSource = Param(c, 4);
    filter.excludeInvincible1 = Param(c, 5);
    filter.excludeInvincible2 = Param(c, 6);
    filter.excludeBlockChara = Param(c, 7);
    filter.nSource = chara.source;
    return filter;
}

// Searches from the centre of the searcher's graphic, using parameter 3 as the nearest mode. If
// parameter 2 is 0, only the faction in parameter 1 is searched. Otherwise each non-empty faction
// gives its best match, and those winners are compared again with the same mode and filter.
cCharaBase* FindNearest(cCharaBase& chara, const cEdCommand& c)
{
    const double cx = WrapAdd(chara.screenLeft, chara.gfxWidth / 2);
    const double cy = WrapAdd(chara.screenTop, chara.gfxHeight / 2);
    const CHARAFILTER filter = SearchFilter(chara, c);
    auto search = [&](const CHARAGROUP& list) {
        return FindNearestCharaEx(cx, cy, list, static_cast<NEARESTMODE>(Param(c, 3)), filter);
    };
    if (Param(c, 2) == 0) {
        const CHARAGROUP* list = FactionGroup(Param(c, 1));
        return list != nullptr ? search(*list) : nullptr;
    }
    CHARAGROUP candidates;
    for (int f = 0; f < cStageField::kFactionCount; ++f) {
        const CHARAGROUP* list = FactionGroup(f);
        if (list == nullptr || list->empty()) continue;
        if (cCharaBase* found = search(*list)) candidates.push_back(found);
    }
    return candidates.empty() ? nullptr : search(candidates);
}

// The character of the given ID; bKeep is set (and the old target stays) when the stage has no
// character in any faction list.
cCharaBase* FindById(cCharaBase& chara, const cEdCommand& c, bool& bKeep)
{
    const CHARAFILTER filter = SearchFilter(chara, c);
    auto search = [&](const CHARAGROUP& list) { return FindFirstChara(list, filter); };
    // bKeep stays true only if every faction list is missing or empty.
    bKeep = true;
    for (int f = 0; f < cStageField::kFactionCount; ++f) {
        const CHARAGROUP* list = FactionGroup(f);
        if (list != nullptr && !list->empty()) bKeep = false;
    }
    if (bKeep) return nullptr;
    // Only the factions of the stage are searched: a number beyond them names none (and the walk
    // never counts past the int range).
    const int nFirst = Param(c, 2) != 0 ? 0 : std::max(Param(c, 1), 0);
    const int nLast =
        Param(c, 2) != 0 ? cStageField::kFactionCount - 1 : std::min(Param(c, 1), cStageField::kFactionCount - 1);
    for (int f = nFirst; f <= nLast; ++f) {
        const CHARAGROUP* list = FactionGroup(f);
        if (list == nullptr || list->empty()) continue;
        if (cCharaBase* found = search(*list)) return found;
    }
    return nullptr;
}

// Removes every entry of this character's source from its current target's list. Does nothing if
// the target can't be found.
void RemoveFromTargetedBy(cCharaBase& chara)
{
    cCharaBase* old = FindChara(chara.target);
    if (old == nullptr) return;
    cVector<std::int32_t>& list = old->targetedBy;
    list.erase(std::remove(list.begin(), list.end(), chara.source), list.end());
}

// The flag keeps the value written (a status condition compares it); any non-zero value scrolls.
void SetSystemAutoScroll(int nAxis, int v)
{
    if (nAxis == 0) {
        Stage.m_bAutoScrollX = static_cast<decltype(Stage.m_bAutoScrollX)>(v);
        CameraX().SetAutoScroll(v, Stage.m_nAutoScrollSpeedX);
    } else {
        Stage.m_bAutoScrollY = static_cast<decltype(Stage.m_bAutoScrollY)>(v);
        CameraY().SetAutoScroll(v, Stage.m_nAutoScrollSpeedY);
    }
}

// Only a hero or a stage character is affected. When the subject is not the character running the
// command, the field is also asked to check hp.
void Vanish(cCharaBase& chara, cCharaBase& subject)
{
    if (subject.value2 == KIND_HERO) {
        subject.hp = 0;
    } else if (subject.value2 == KIND_STAGE_CHARA) {
        subject.vanished = 1;
    }
    if (&subject != &chara && lpStageField != nullptr) {
        lpStageField->m_bHpCheck = 1;
    }
}

// Action adapters: the bodies run for the character of the flow.
int StageClearAction(const FLOWCONTEXT& ctx)
{
    // StageClearCommand always returns 1, so each stage clear requests result 1 from the field.
    RequestStageResult(StageClearCommand(*ctx.Chara(), *ctx.Command().command));
    return 0;
}

// Does nothing without a character or a command; the body's return value is dropped and 0 is
// returned.
template <int (*Body)(cCharaBase&, const cEdCommand&)>
int ActionAdapter(const FLOWCONTEXT& ctx)
{
    if (ctx.Chara() == nullptr || ctx.Command().command == nullptr) return 0;
    Body(*ctx.Chara(), *ctx.Command().command);
    return 0;
}

// The item get of a flow: the animations that the item's list starts belong to that flow.
int ItemGetAction(const FLOWCONTEXT& ctx)
{
    if (ctx.Chara() == nullptr || ctx.Command().command == nullptr) return 0;
    // The key scope lasts until the return, so it covers the whole item get.
    cItemAnimeKeyScope key(ctx.Flow().serial);
    ItemGetCommand(*ctx.Chara(), *ctx.Command().command);
    return 0;
}

// The flow operation needs the owner and the flow index as well as the character, so the whole
// context is passed on.
int FlowOperationAction(const FLOWCONTEXT& ctx)
{
    return FlowOperationCommand(ctx);
}

}  // namespace

// Does nothing when there is no stage field.
void RequestStageResult(int nResult)
{
    if (lpStageField != nullptr) {
        lpStageField->RequestResult(nResult);
    }
}

// Does nothing without an owner, a valid context or a command. SCOPE_THIS can end or restart the
// very flow that is running this command.
int FlowOperationCommand(const FLOWCONTEXT& ctx)
{
    if (ctx.owner == nullptr || !ctx.IsValid() || ctx.Command().command == nullptr) return 0;
    const cEdCommand& command = *ctx.Command().command;
    const int nOperation = Param(command, 0);
    const int nScope = Param(command, 1);
    const int nId = Param(command, 2);
    // The count is read again every pass: a start can run commands that change the list.
    for (int k = 0; k < static_cast<int>(ctx.owner->FlowState().flows.size()); ++k) {
        if (Concerns(ctx, k, nScope, nId)) {
            OperateFlow(*ctx.owner, k, nOperation);
        }
    }
    return 0;
}

// Sets the next stage, then optionally a world-map position (parameters 2 .. 4), then the start
// position (parameters 5 .. 8), which is cleared when parameter 5 is 0.
int StageClearCommand(cCharaBase& chara, const cEdCommand& command)
{
    (void)chara;
    IStageCommands* stage = StageCommandService();
    switch (Param(command, 0)) {
    case NEXT_FOLLOWING:
        // The stage after this one within its world (nStageNo numbers the world in a run).
        if (stage != nullptr) stage->SetNextStage(WrapAdd(SaveData.nWorldStage, 1));
        break;
    case NEXT_BY_NUMBER:
        if (stage != nullptr) stage->SetNextStage(Param(command, 1));
        break;
    case NEXT_WORLD_CLEAR:
        if (stage != nullptr) stage->SetNextStage(0);
        break;
    default: break;
    }
    if (Param(command, 2) != 0) {
        // A position outside the map (beyond it or negative) is brought onto its edge.
        SaveData.nMapX = std::clamp(Param(command, 3), 0, std::max(WorldMap.nWidth - 1, 0));
        SaveData.nMapY = std::clamp(Param(command, 4), 0, std::max(WorldMap.nHeight - 1, 0));
        SaveData.nMapEntry = nullptr;
    }
    if (Param(command, 5) != 0) {
        SaveData.bStartPos = 1;
        SaveData.nStartX = Param(command, 6);
        SaveData.nStartY = Param(command, 7);
        const cPlayer* hero = Hero();
        // Example: 2 takes the hero's facing, or 0 when there is no hero; 5 becomes 1 and -1
        // becomes 0.
        SaveData.nStartDir = Param(command, 8) == kFacingAsNow ? (hero != nullptr ? hero->facing : 0)
                                                               : std::clamp(Param(command, 8), 0, 1);
    } else {
        SaveData.bStartPos = 0;
    }
    return 1;
}

// Parameter 0 is in tenths of a second, and a negative value counts as 0; for example, 15 gives 90
// frames. The timer text is added before the wait and erased by its address afterwards. A
// std::list keeps that address valid while other texts are added or removed.
int GameWaitCommand(cCharaBase& chara, const cEdCommand& command)
{
    (void)chara;
    IStageCommands* stage = StageCommandService();
    if (stage == nullptr || lpStageField == nullptr) return 0;
    const int nFrames = WrapMul(std::max(Param(command, 0), 0), kFramesPerTenth);
    std::list<cTextObj>& texts = lpStageField->m_TextList;
    texts.push_back(cTextObj::MakeTimer(nFrames));
    const cTextObj* timer = &texts.back();
    stage->RunCommandWait(kGameWaitMode, 0, nFrames, 0, false);
    EraseTextObject(texts, timer);
    return 0;
}

// Parameter 0 picks the new target. If no hero exists, or no character is found, the target is set
// to an empty reference. An unknown mode, or a by-ID search that keeps the target, leaves the
// target unchanged; it is still removed from the old list and added back below.
int TargetCommand(cCharaBase& chara, const cEdCommand& command)
{
    RemoveFromTargetedBy(chara);
    switch (Param(command, 0)) {
    case TARGET_HERO: chara.target = Hero() != nullptr ? CharaRef(Hero()->source) : OBJECTREF{}; break;
    case TARGET_SELF: chara.target = CharaRef(chara.source); break;
    case TARGET_NEAREST: {
        cCharaBase* found = FindNearest(chara, command);
        chara.target = found != nullptr ? CharaRef(found->source) : OBJECTREF{};
        break;
    }
    case TARGET_BY_ID: {
        bool bKeep = false;
        cCharaBase* found = FindById(chara, command, bKeep);
        if (!bKeep) chara.target = found != nullptr ? CharaRef(found->source) : OBJECTREF{};
        break;
    }
    default: break;
    }
    if (cCharaBase* target = FindChara(chara.target)) {
        cVector<std::int32_t>& list = target->targetedBy;
        // The check for an existing entry means this call never adds a second entry for the same
        // character.
        if (std::find(list.begin(), list.end(), chara.source) == list.end()) {
            list.push_back(chara.source);
        }
    }
    return 0;
}

// Parameter 0 picks the subject, parameter 1 the item and parameter 2 the value. The system
// subject only sets auto-scroll, with item 0 for the x axis and item 1 for the y axis. A target
// that can't be found leaves the call with no effect.
int StatusOperation2Command(cCharaBase& chara, const cEdCommand& command)
{
    const int v = Param(command, 2);
    const int nItem = Param(command, 1);
    const int nSubject = Param(command, 0);
    if (nSubject == STATUS2_SYSTEM) {
        if (nItem == 0 || nItem == 1) SetSystemAutoScroll(nItem, v);
        return 0;
    }
    cCharaBase* subject = nSubject == STATUS2_SELF     ? &chara
                          : nSubject == STATUS2_TARGET ? FindChara(chara.target)
                                                       : nullptr;
    if (subject == nullptr) return 0;
    cEdChara& d = subject->def;
    // The flags keep the byte written (a status condition sees it), the flight kind too: one
    // outside 0..3 leaves gravity and the block mode as they were. Only the size factor, which
    // multiplies sizes, is brought into its range.
    switch (nItem) {
    case STATUS2_VANISH: Vanish(chara, *subject); break;
    case STATUS2_TRANSPARENT: d.m_bTransparent = static_cast<std::int8_t>(v); break;
    case STATUS2_FIXED_FACING: d.m_nDirectionFix = static_cast<std::int8_t>(v); break;
    case STATUS2_FLIGHT:
        // Flight is only applied to the hero; for any other subject it has no effect.
        if (IsHero(*subject)) Hero()->SetFlight(v, 1);
        break;
    case STATUS2_INVINCIBLE: d.m_nInvincible = static_cast<std::int8_t>(v); break;
    case STATUS2_SIZE: {
        // Example: 0 becomes 1 and 15 becomes 10. SetScale gets the new size and the old stored
        // size before the new one is written.
        const int nSize = std::clamp(v, 1, 10);
        subject->SetScale(nSize, d.m_nScale);
        d.m_nScale = static_cast<std::int8_t>(nSize);
        if (IsHero(*subject)) Hero()->BuildBoxDisplay();
        break;
    }
    case STATUS2_SCROLL_SYNC:
        d.m_bScrollSync = static_cast<std::int8_t>(v);
        // The character's flag copies the byte as stored; for example, 300 is stored and copied as
        // 44.
        subject->syncScroll = d.m_bScrollSync;
        break;
    default: break;
    }
    return 0;
}

// Palette 0 is the common palette and 1 is the stage palette; any other number is logged and
// ignored. Nothing runs without a hero, and the result of the item's commands is passed to
// RequestStageResult.
int ItemGetCommand(cCharaBase& chara, const cEdCommand& command)
{
    (void)chara;
    const int nPalette = Param(command, 0);
    const int nIndex = Param(command, 1);
    const cVector<cEdItem>* list = nPalette == 0   ? &CommonPalette.m_PaletteItem
                                   : nPalette == 1 ? &Stage.m_PaletteItem
                                                   : nullptr;
    if (list == nullptr) {
        ReportLog("Item get: there is no palette %d\n", nPalette);
        return 0;
    }
    // An index outside the palette is the checked access's to report; item 0 stands in. The list
    // is copied: its commands may change the palettes it came from.
    const cVector<cEdCommand> commands = (*list)[nIndex].m_Command;
    cPlayer* hero = Hero();
    if (hero == nullptr) return 0;
    RequestStageResult(RunItemCommands(*hero, commands));
    return 0;
}

// Runs the command's text as code, with a view of the character and a stage context built on that
// view.
int CodeCommand(cCharaBase& chara, const cEdCommand& command)
{
    cCharaCodeView view(chara);
    cStageCodeContext context(&view);
    RunCode(command.m_strText, view, context);
    return 0;
}

void InstallFlowStageCommands()
{
    CommandFuncTable::Register(CMD_FLOW_CONTROL, FlowOperationAction);
    CommandFuncTable::Register(CMD_STAGE_CLEAR, StageClearAction);
    CommandFuncTable::Register(18, ActionAdapter<GameWaitCommand>);
    CommandFuncTable::Register(CMD_SET_TARGET, ActionAdapter<TargetCommand>);
    CommandFuncTable::Register(CMD_STATUS, ActionAdapter<StatusOperation>);
    CommandFuncTable::Register(CMD_STATUS2, ActionAdapter<StatusOperation2Command>);
    CommandFuncTable::Register(CMD_GET_ITEM, ItemGetAction);
    CommandFuncTable::Register(36, ActionAdapter<CodeCommand>);
    InstallMessageCommands();
    InstallItemCommands();
}
