/*
 * Sets up a stage character from its template and runs its steps: appearance, start, movement on
 * each axis, flows and jumps, plus its removal from the character list. InitFromTemplate sizes the
 * hit, body and shot boxes from the stage's settings; CheckAppearance and then CheckStartAction
 * decide when the character begins to act. EraseChara unlinks targets, aiming shots and the
 * faction layer before the list node goes. While a cCharaEraseHold is open on the stage field,
 * removed nodes are moved into a hold instead of destroyed, so code walking the list keeps valid
 * iterators until that hold ends.
 */
#include "objects/chara/cChara.h"

#include <iterator>

#include "core/Int32Math.h"
#include "definitions/cEdStage.h"
#include "objects/ObjectSounds.h"
#include "objects/StageObjects.h"
#include "objects/chara/cCharaFlowOwner.h"
#include "objects/commands/FlowInsertion.h"
#include "objects/shot/cShot.h"
#include "project/cSystemData.h"

namespace {

// Offset of a box of size w x h in the 32 x 32 cell relative to the hit box at (ox, oy):
// centred, or standing on the cell's bottom.
bool IsLinkIndex(int n)
{
    // Guards every index into the link flags with the stage field's flag count.
    return n >= 0 && n < cStageField::kLinkFlagCount;
}

}  // namespace

cChara::~cChara() = default;

void cChara::InitFromTemplate(int nSource, cEdChara& d, const cItem* heldItemTemplate, double dSpawnX, double dSpawnY,
                              int nMemberIndex)
{
    // The template itself is changed, since d is not const, so later spawns from it also see 1.
    if (d.m_nScale == 0) {
        d.m_nScale = 1;
    }
    // The object number first, so that the hero learns of this character by it.
    source = nSource;
    Init(&d, dSpawnX, dSpawnY, nMemberIndex);

    const bool flying = def.m_nFlying != 0;
    int w = 32;
    int h = 32;
    int ox = 0;
    int oy = 0;
    // A body smaller than the cell is centred horizontally and centred or bottom-aligned
    // vertically; 24 x 20 gives ox = 4 and oy = 12 bottom-aligned, or oy = 6 centred.
    if (!def.m_bFullCell) {
        w = flying ? Stage.m_nCharaBodyFlyW : Stage.m_nCharaBodyW;
        h = flying ? Stage.m_nCharaBodyFlyH : Stage.m_nCharaBodyH;
        const int bottomAligned = flying ? Stage.m_nCharaBodyFlyAlign : Stage.m_nCharaBodyAlign;
        ox = WrapSub(32, w) >> 1;
        oy = bottomAligned ? WrapSub(32, h) : WrapSub(32, h) >> 1;
    }
    cGameObject::Init(cGameObject::INITVALUES{.nSource = nSource,
                                              .nValue2 = def.m_nController,
                                              .nValue3 = def.m_nCharaOpt26,
                                              .nFaction = def.m_nFaction,
                                              .nPicture = def.m_nGraphic,
                                              .nGfxOffsetX = ox,
                                              .nGfxOffsetY = oy,
                                              .nHitWidth = w,
                                              .nHitHeight = h,
                                              .nGfxWidth = 32,
                                              .nGfxHeight = 32,
                                              .nFacing = def.m_nDirection,
                                              .nFlightKind = def.m_nFlying,
                                              .nMemberIndex = nMemberIndex});

    if (def.m_bFullCell) {
        bodyBox.Set(0, 0, 32, 32);
        shotBox.Set(0, 0, 32, 32);
    } else {
        // The range kind picks which stage size the body box takes; any kind beyond 2 uses the
        // whole graphic size.
        switch (def.m_nRangeKind) {
        case 0:
            if (flying) {
                bodyBox.SetInCell(ox, oy, Stage.m_nCharaCharaRangeFlyW, Stage.m_nCharaCharaRangeFlyH,
                                  Stage.m_nCharaCharaRangeFlyAlign);
            } else {
                bodyBox.SetInCell(ox, oy, Stage.m_nCharaCharaRangeW, Stage.m_nCharaCharaRangeH,
                                  Stage.m_nCharaCharaRangeAlign);
            }
            break;
        case 1: bodyBox.SetInCell(ox, oy, Stage.m_nCharaShotRangeW, Stage.m_nCharaShotRangeH, 0); break;
        case 2: bodyBox.SetInCell(ox, oy, Stage.m_nCharaShotW, Stage.m_nCharaShotH, 0); break;
        default: bodyBox.SetInCell(ox, oy, gfxWidth, gfxHeight, 0); break;
        }
        // The shot box always takes the shot range size, whatever the range kind.
        shotBox.SetInCell(ox, oy, Stage.m_nCharaShotRangeW, Stage.m_nCharaShotRangeH, 0);
    }

    SetScale(def.m_nScale, 1);
    actsThisFrame = 0;
    iconCycle = 0;
    // A character without a held item keeps picture 0.
    if (heldItemTemplate != nullptr) {
        heldItem = *heldItemTemplate;
    } else {
        heldItem.pictureNumber = 0;
    }

    // Active range 1 skips the vertical view test, 2 the horizontal one and 3 both.
    const int mode = def.m_nActiveRange;
    skipViewX = (mode == 2 || mode == 3) ? 1 : 0;
    skipViewY = (mode == 1 || mode == 3) ? 1 : 0;
    started = 0;
    spare4 = 0;
    anime.SetPattern(noGravity ? 0 : 1, 1);
    // The template's flows are inserted last, once the position, boxes and facing they may read
    // are set.
    InsertCharaFlows(*this, def.m_Flow, facing, 0, -1);
}

int cChara::CheckAppearance(cVector<std::uint8_t>& linkFlags)
{
    // In view, the character takes a control slot and, when it appears by switch, sets its link
    // flag so that characters sharing the switch can start.
    if (IsInViewAxes(skipViewX, skipViewY)) {
        controlSlot = 1;
        if (def.m_bSwitchAppear && IsLinkIndex(def.m_nSwitch)) {
            linkFlags[def.m_nSwitch] = 1;
        }
        return 1;
    }
    controlSlot = 0;
    return 0;
}

int cChara::CheckStartAction(const cVector<std::uint8_t>& linkFlags)
{
    const bool linked = def.m_bSwitchAppear && IsLinkIndex(def.m_nSwitch) && linkFlags[def.m_nSwitch] != 0;
    // A gravity character still jumping or falling keeps acting even after leaving view.
    const bool stillInAir = !noGravity && (jumped || (started && airborne));
    if (!controlSlot && !linked && !stillInAir) {
        return 0;
    }
    started = 1;
    // Presence mode 1 turns off both view tests once the character has started.
    if (def.m_nPresenceMode == 1) {
        skipViewX = skipViewY = 1;
    }
    CalcScreenRect();
    return 1;
}

void cChara::OnScaleChanged(int nNewFactor)
{
    // A full-cell character's boxes follow the scaled hit size instead of being scaled themselves.
    if (def.m_bFullCell) {
        bodyBox.offsetX = bodyBox.offsetY = 0;
        bodyBox.width = hitWidth;
        bodyBox.height = hitHeight;
        shotBox.offsetX = shotBox.offsetY = 0;
        shotBox.width = hitWidth;
        shotBox.height = hitHeight;
        return;
    }
    bodyBox.Scale(nNewFactor);
    shotBox.Scale(nNewFactor);
}

void cChara::AfterClampX()
{
    bodyBox.PlaceX(x);
    shotBox.PlaceX(x);
}

void cChara::AfterClampY()
{
    bodyBox.PlaceY(y);
    shotBox.PlaceY(y);
}

int cChara::AdjustPosX()
{
    return ClampToStageX(2);
}

int cChara::AdjustPosY()
{
    return ClampToStageY(2);
}

int cChara::MoveStepX()
{
    // Knockback replaces the speed outright; otherwise the acceleration decays before it is added.
    if (knockX != 0.0) {
        vx = knockX;
    } else if (ax != 0.0) {
        DecaySpeed(ax, decayX);
        vx += ax;
    }
    const int r = MoveX(2);
    AdjustPosX();
    // A result of 3 from MoveX is reported as 4; every other result passes through.
    return r == 3 ? 4 : r;
}

int cChara::MoveStepY()
{
    ApplyImpactY();
    if (knockY == 0.0 && noGravity && ay != 0.0) {
        DecaySpeed(ay, decayY);
        vy += ay;
    }
    const int r = MoveY(2);
    AdjustPosY();
    if (noGravity) {
        // Without gravity, results 3 and 6 become 8; with gravity, 5 and 6 become 7.
        return (r == 3 || r == 6) ? 8 : r;
    }
    return (r == 5 || r == 6) ? 7 : r;
}

int cChara::RunFlows(int deathOnly)
{
    if (lpStageField != nullptr) {
        lpStageField->m_pCurrentObject = this;
        lpStageField->m_bHpCheck = 0;
    }
    // The speed is reset before the flows run, so the flows set this frame's movement afresh;
    // scroll-synced characters start from the camera's speed.
    if (SystemData.bScrollSyncVariant) {
        vx = 0.0;
        if (noGravity) {
            vy = 0.0;
        }
    } else if (syncScroll) {
        vx = CameraX().SyncSpeed();
        if (noGravity) {
            vy = CameraY().SyncSpeed();
        }
    } else {
        vx = 0.0;
        if (noGravity) {
            vy = 0.0;
        }
    }
    ResetForFlowRun();
    // A flow after which the character vanished, or (outside the death flows) has no HP left,
    // ends the run at once.
    const int stopped = StepCharaFlows(*this, deathOnly);
    if (lpStageField != nullptr) {
        lpStageField->m_pCurrentObject = nullptr;
    }
    if (stopped) {
        return 1;
    }
    SetIdlePattern();
    // Even when no flow stopped the run, a character with no HP left reports 1.
    return hp <= 0 ? 1 : 0;
}

void cChara::Jump(COMMANDINSTANCE* instance)
{
    if (instance == nullptr) {
        return;
    }
    LaunchJump(instance->speed, instance->command != nullptr ? instance->command->m_nSound : 0);
}

void cChara::LaunchJump(double jumpSpeed, int nSound)
{
    // Only one jump at a time: any airborne, rising, jumped or locked state ignores the request.
    if (airborne || jumpRiseOver || jumped || jumpLocked) {
        return;
    }
    PlayObjectSound(nSound);
    vy = jumpSpeed;
    jumpRiseOver = 1;
    jumped = 1;
    onFoothold = 0;
}

std::list<cChara>::iterator EraseChara(std::list<cChara>& list, std::list<cChara>::iterator pos)
{
    // Everything that refers to the character is unlinked first, while c still names a live node.
    cChara& c = *pos;
    const OBJECTREF self = CharaRef(c.source);
    const OBJECTREF aim = c.target;
    for (const std::int32_t follower : c.targetedBy) {
        cCharaBase* other = FindCharaBySource(follower);
        if (other != nullptr && other->target == self) {
            other->target = OBJECTREF{};
        }
    }
    ReleaseAimingShots(c);
    if (cCharaBase* aimedAt = FindChara(aim)) {
        aimedAt->targetedBy.Remove(c.source);
    }
    // Removes only the first matching entry in its faction's layer.
    if (lpStageField != nullptr && c.faction >= 0 && c.faction < cStageField::kFactionCount) {
        CHARAGROUP& group = lpStageField->m_CharaLayer[c.faction];
        for (auto it = group.begin(); it != group.end(); ++it) {
            if (*it == &c) {
                group.erase(it);
                break;
            }
        }
    }
    if (lpStageField == nullptr) {
        return list.erase(pos);
    }
    // Counts list edits, so code walking the list can tell that it changed.
    ++lpStageField->m_nCharaListEdits;
    cCharaEraseHold* hold = lpStageField->m_pHold;
    return hold != nullptr ? hold->Remove(list, pos) : list.erase(pos);
}

// m_Before remembers the node before pos (end when pos is first), so Next can still find the
// following node after pos is removed. The hold joins the front of the stage field's chain.
cCharaEraseHold::cCharaEraseHold(std::list<cChara>& list, std::list<cChara>::iterator pos)
    : m_List(list), m_Held(pos), m_Before(pos == list.begin() ? list.end() : std::prev(pos))
{
    if (lpStageField != nullptr) {
        m_pField = lpStageField;
        m_pOuter = m_pField->m_pHold;
        m_pField->m_pHold = this;
    }
}

// A hold made this way keeps every node removed while it is open.
cCharaEraseHold::cCharaEraseHold(std::list<cChara>& list) : cCharaEraseHold(list, list.end())
{
    m_bKeepAll = true;
}

cCharaEraseHold::~cCharaEraseHold()
{
    if (m_pField == nullptr) {
        return;
    }
    // The chain runs from the latest hold outwards: the holds met before this one were made
    // after it, and the last of them on this list is the nearest.
    cCharaEraseHold** link = &m_pField->m_pHold;
    cCharaEraseHold* later = nullptr;
    while (*link != nullptr && *link != this) {
        if (&(*link)->m_List == &m_List) {
            later = *link;
        }
        link = &(*link)->m_pOuter;
    }
    if (*link == this) {
        *link = m_pOuter;
    }
    // Kept nodes go to the nearest later hold on the same list so that they outlive any iteration
    // it guards; with none they are destroyed along with m_Kept.
    if (later != nullptr) {
        later->m_Kept.splice(later->m_Kept.end(), m_Kept);
    }
}

std::list<cChara>::iterator cCharaEraseHold::Next() const
{
    // Continues after m_Before, or from the start of the list when the held node was first.
    return m_Before == m_List.end() ? m_List.begin() : std::next(m_Before);
}

bool cCharaEraseHold::Keeps(std::list<cChara>::iterator pos)
{
    // When the node before the held one is removed, m_Before steps back so it always names a node
    // still in the list.
    if (pos == m_Before) {
        m_Before = pos == m_List.begin() ? m_List.end() : std::prev(pos);
    }
    // The held node is kept only once.
    const bool held = !m_bLeft && pos == m_Held;
    if (held) {
        m_bLeft = true;
    }
    return held || m_bKeepAll;
}

std::list<cChara>::iterator cCharaEraseHold::Remove(std::list<cChara>& list, std::list<cChara>::iterator pos)
{
    // next is taken before the splice, which moves pos out of the list.
    const auto next = std::next(pos);
    // Every hold on this list takes note; the outermost that keeps the node keeps it, as that
    // one ends last.
    cCharaEraseHold* keeper = nullptr;
    for (cCharaEraseHold* hold = this; hold != nullptr; hold = hold->m_pOuter) {
        if (&hold->m_List == &list && hold->Keeps(pos)) {
            keeper = hold;
        }
    }
    if (keeper == nullptr) {
        return list.erase(pos);
    }
    // The splice moves the node without destroying it, so iterators to it stay valid until its
    // keeper ends.
    keeper->m_Kept.splice(keeper->m_Kept.end(), list, pos);
    return next;
}
