/*
 * Dispatches the commands of an item's list through a handler table indexed by item kind, and
 * holds the item commands' shared state in one function-local static. RunItemCommands registers
 * the handlers again on each call, runs the list in order on a copy, and tracks how deeply item
 * gets nest so that it can refuse lists past the limit. The flow-change command is deferred while
 * the hero is the object the stage is processing; RunPendingItemCommands replays it later with
 * runNow 1. cItemAnimeKeyScope sets the key that ItemAnimeKey reports and puts the previous one
 * back, so nested scopes restore in order.
 */
#include "objects/item/ItemCommandTable.h"

#include <array>

#include "core/ReportLog.h"
#include "definitions/CommandInfo.h"
#include "objects/cStageField.h"
#include "objects/chara/HeroIdentity.h"
#include "objects/chara/cCharaFlowOwner.h"
#include "objects/chara/cPlayer.h"
#include "objects/commands/FlowInsertion.h"
#include "objects/commands/FlowStageCommands.h"
#include "objects/commands/MoveCommands.h"
#include "objects/commands/StatusOperation.h"
#include "objects/flow/FlowRuntime.h"
#include "objects/item/ItemGraphicsCommands.h"

namespace {

// The values of the flow-change command's parameter 0; any other value does nothing.
enum { FLOWCHANGE_ADD = 0, FLOWCHANGE_CHANGE = 1, FLOWCHANGE_DELETE = 2 };
// The animation key while no flow runs an item list.
constexpr std::int32_t kNoFlowAnimeKey = -1;

// The item commands' state: handlers by kind, the out-of-range kinds already reported, the
// nesting of item lists, the item-message flag and the key of the animations the lists start.
// Game thread only.
struct ITEMCOMMANDSTATE {
    // A null slot makes its kind do nothing and return 0.
    std::array<ItemCommandHandler, ItemCommandFuncTable::kKindCount> handlers{};
    // Indexed by the kind's low byte, so two out-of-range kinds that share it (22 and 278, say)
    // are reported only once between them.
    std::array<bool, 256> reported{};
    // The number of item lists running right now, counting lists started by item gets inside other
    // lists.
    int nDepth = 0;
    int bItemMessage = 0;
    // Once set, this flag is not cleared by any code in this file, so the depth message is logged
    // at most once.
    bool bDepthReported = false;
    std::int32_t nAnimeKey = kNoFlowAnimeKey;
};

ITEMCOMMANDSTATE& State()
{
    // Built on first use and kept for the life of the program.
    static ITEMCOMMANDSTATE state;
    return state;
}

// A parameter past the end of the list reads as 0.
int Param(const cEdCommand& command, int i)
{
    return i < static_cast<int>(command.m_Param.size()) ? command.m_Param[i] : 0;
}

// runNow 0 lets the command defer itself while the hero's flows run.
int FlowChangeNow(cPlayer& player, const cEdCommand& command)
{
    return FlowChangeCommand(player, command, 0);
}

int StageClearItem(cPlayer& player, const cEdCommand& command)
{
    return StageClearCommand(player, command);
}

int GameWaitItem(cPlayer& player, const cEdCommand& command)
{
    // This handler returns 0 whatever the wait does, so it never ends the list.
    GameWaitCommand(player, command);
    return 0;
}

int WarpItem(cPlayer& player, const cEdCommand& command)
{
    WarpBody(player, command, 0);
    return 0;
}

int TargetItem(cPlayer& player, const cEdCommand& command)
{
    TargetCommand(player, command);
    return 0;
}

int StatusItem(cPlayer& player, const cEdCommand& command)
{
    StatusOperation(player, command);
    return 0;
}

int Status2Item(cPlayer& player, const cEdCommand& command)
{
    StatusOperation2Command(player, command);
    return 0;
}

int ItemGetItem(cPlayer& player, const cEdCommand& command)
{
    ItemGetCommand(player, command);
    return 0;
}

int CodeItem(cPlayer& player, const cEdCommand& command)
{
    CodeCommand(player, command);
    return 0;
}

}  // namespace

int ItemCommandFuncTable::Register(int nKind, ItemCommandHandler handler)
{
    if (nKind < 0 || nKind >= kKindCount) {
        return 0;
    }
    // Registering a kind again replaces its handler.
    State().handlers[nKind] = handler;
    return 1;
}

int ItemCommandFuncTable::Run(int nKind, cPlayer& player, const cEdCommand& command)
{
    ITEMCOMMANDSTATE& state = State();
    if (nKind < 0 || nKind >= kKindCount) {
        // The kind's low byte picks the report slot; a negative kind such as -1 uses slot 255.
        if (!state.reported[nKind & 0xFF]) {
            state.reported[nKind & 0xFF] = true;
            ReportLog("Item command kind %d is unknown; it does nothing\n", nKind);
        }
        // An out-of-range kind falls back to the handler of kind 0, which does nothing unless one
        // is registered there.
        nKind = 0;
    }
    return state.handlers[nKind] != nullptr ? state.handlers[nKind](player, command) : 0;
}

void ItemCommandFuncTable::Clear()
{
    // Clears every handler; the next RunItemCommands registers the built-in ones again.
    State().handlers.fill(nullptr);
}

void InstallItemCommands()
{
    // Each action kind's body is registered at that kind minus kItemKindOffset.
    ItemCommandFuncTable::Register(kItemCmdFlowChange, FlowChangeNow);
    ItemCommandFuncTable::Register(CMD_STAGE_CLEAR - kItemKindOffset, StageClearItem);
    ItemCommandFuncTable::Register(18 - kItemKindOffset, GameWaitItem);
    // The message (item kind 4) is registered with the text objects (MessageCommands).
    ItemCommandFuncTable::Register(20 - kItemKindOffset, WarpItem);
    ItemCommandFuncTable::Register(CMD_SET_TARGET - kItemKindOffset, TargetItem);
    ItemCommandFuncTable::Register(CMD_STATUS - kItemKindOffset, StatusItem);
    ItemCommandFuncTable::Register(CMD_STATUS2 - kItemKindOffset, Status2Item);
    ItemCommandFuncTable::Register(CMD_GET_ITEM - kItemKindOffset, ItemGetItem);
    InstallItemGraphicsCommands();
    ItemCommandFuncTable::Register(36 - kItemKindOffset, CodeItem);
}

int RunItemCommands(cPlayer& player, const cVector<cEdCommand>& commands)
{
    ITEMCOMMANDSTATE& state = State();
    // The depth is checked before anything is registered or changed, so a refused list leaves the
    // state alone.
    if (state.nDepth >= kMaxItemGetDepth) {
        if (!state.bDepthReported) {
            state.bDepthReported = true;
            ReportLog("Item commands nested deeper than %d are not run\n", kMaxItemGetDepth);
        }
        return 0;
    }
    // Registering on every call refills the table after a Clear; the same pointers simply
    // overwrite themselves.
    InstallItemCommands();
    ++state.nDepth;
    // Each list starts with the item-message flag cleared, so its first message opens with the
    // window animation.
    state.bItemMessage = 0;
    // The list is walked over a copy: a command may change the definitions it came from.
    const cVector<cEdCommand> list = commands;
    int nResult = 0;
    for (const cEdCommand& command : list) {
        nResult = ItemCommandFuncTable::Run(command.m_nKind, player, command);
        // A command that took the last HP ends the list at once: what follows it (a stage
        // clear, say) never runs for a dead hero.
        if (player.hp < 1) {
            // Death outranks the handler's result: a command that returns 1 but leaves HP below 1
            // yields 2.
            nResult = 2;
        }
        if (nResult != 0) {
            break;
        }
    }
    --state.nDepth;
    // This catches an empty list run on a player whose HP is already below 1, which yields 2.
    if (nResult == 0 && player.hp < 1) {
        nResult = 2;
    }
    return nResult;
}

int FlowChangeCommand(cPlayer& player, const cEdCommand& command, int runNow)
{
    // Deferral happens only when the stage's current object is the hero, so that the hero's flow
    // list does not change while those flows are being stepped.
    if (runNow == 0 && lpStageField != nullptr && lpStageField->m_pCurrentObject == Hero() && Hero() != nullptr) {
        player.pendingItemCommands.push_back(command);
        return 0;
    }
    const int nFacing = player.def.m_nDirection;
    // Only parameter 0 chooses the operation; an unknown value leaves the flows unchanged and
    // still returns 0.
    switch (Param(command, 0)) {
    case FLOWCHANGE_ADD: InsertCharaFlows(player, command.m_Flow, nFacing, 1, -1); break;
    case FLOWCHANGE_CHANGE: {
        cCharaFlowOwner owner(player);
        // The ID is cut to its low byte, so a parameter of 256 becomes 0 and removes every flow;
        // the new flows go where the first removed flow was.
        const int nAt = cFlowRuntime::RemoveFlowsById(owner, static_cast<std::uint8_t>(Param(command, 1)));
        InsertCharaFlows(player, command.m_Flow, nFacing, 1, nAt);
        break;
    }
    case FLOWCHANGE_DELETE: {
        cCharaFlowOwner owner(player);
        cFlowRuntime::RemoveFlowsById(owner, static_cast<std::uint8_t>(Param(command, 1)));
        break;
    }
    default: break;
    }
    return 0;
}

void RunPendingItemCommands(cPlayer& player)
{
    if (player.pendingItemCommands.empty()) {
        return;
    }
    // The list is copied and cleared before the commands run; with runNow 1 none of them is
    // deferred again.
    const cVector<cEdCommand> pending = player.pendingItemCommands;
    player.pendingItemCommands.clear();
    for (const cEdCommand& command : pending) {
        FlowChangeCommand(player, command, 1);
    }
}

int ItemMessageFlag()
{
    return State().bItemMessage;
}

void SetItemMessageFlag(int bFlag)
{
    State().bItemMessage = bFlag;
}

std::int32_t ItemAnimeKey()
{
    return State().nAnimeKey;
}

// The previous key is saved so that nested scopes restore in order.
cItemAnimeKeyScope::cItemAnimeKeyScope(std::int32_t nFlowSerial) : m_nPrevious(State().nAnimeKey)
{
    State().nAnimeKey = nFlowSerial;
}

cItemAnimeKeyScope::~cItemAnimeKeyScope()
{
    State().nAnimeKey = m_nPrevious;
}
