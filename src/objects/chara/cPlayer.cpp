/*
 * Sets up and steps the player character: it derives the walking or flying hit size, three contact
 * boxes and a coloured box display from the stage's hero settings, moves the player one axis at a
 * time, and runs its character flows each frame. InitFromTemplate fills the object from a
 * character definition, then sets flight and scale, then inserts the flows. SetFlight rebuilds the
 * hit sizes, then the contact boxes, then the display, in that order, because each step reads what
 * the step before it set. MoveStepX and MoveStepY move the player first; AdjustPos then moves a
 * camera that is not auto-scrolling before clamping the player to the stage. RunFlows points the
 * stage field's current object at the player only while the flows step.
 */
#include "objects/chara/cPlayer.h"

#include <algorithm>

#include "core/Int32Math.h"
#include "definitions/cEdStage.h"
#include "objects/StageObjects.h"
#include "objects/StageSpeed.h"
#include "objects/chara/cCharaFlowOwner.h"
#include "objects/commands/FlowInsertion.h"
#include "objects/item/ItemCommandTable.h"
#include "project/cSystemData.h"

namespace {

// The walking or flying hit size of the player from the stage: offsets, size.
struct HITBOX {
    // ox and oy place the box inside the 32 by 32 graphic cell; w and h are its size.
    int ox;
    int oy;
    int w;
    int h;
};

HITBOX PlayerHitBox(bool flying)
{
    const int w = flying ? Stage.m_nHeroBodyFlyW : Stage.m_nHeroBodyW;
    const int h = flying ? Stage.m_nHeroBodyFlyH : Stage.m_nHeroBodyH;
    const int bottomAligned = flying ? Stage.m_nHeroBodyFlyAlign : Stage.m_nHeroBodyAlign;
    // Width 20 gives ox (32-20)>>1 = 6; height 24 gives oy 8 when bottom-aligned, so the box
    // touches the cell's bottom, or 4 when centred.
    return HITBOX{WrapSub(32, w) >> 1, bottomAligned ? WrapSub(32, h) : WrapSub(32, h) >> 1, w, h};
}

BOXDISPLAY DisplayEntry(int kind, int mode, int colourIndex, int width, int height)
{
    BOXDISPLAY entry;
    entry.kind = kind;
    entry.mode = mode;
    // Any index from the stage picks a colour as 32-bit arithmetic gives it.
    entry.colour = WrapAdd(208, WrapMul(4, colourIndex));
    entry.width = width;
    entry.height = height;
    entry.phase = 0;
    return entry;
}

// The camera position that puts a box of the given size in the middle of the view, kept inside
// the scroll area.
void FollowWith(cScroll& axis, double dPos, int nSize, int nHalfView)
{
    // The offset puts the box's centre at nHalfView: with dPos 500, size 20 and half view 320 the
    // camera goes to 500-310 = 190, and the box's left edge shows at 310.
    axis.dPos = dPos - (nHalfView - nSize / 2);
    if (axis.dPos < axis.nMin) {
        axis.dPos = axis.nMin;
    } else if (axis.dPos + axis.nView > axis.nMax) {
        axis.dPos = axis.nMax - axis.nView;
        // A scroll area smaller than the view shows its start, as the camera's own clamp does.
        if (axis.dPos < axis.nMin) {
            axis.dPos = axis.nMin;
        }
    }
}

}  // namespace

cPlayer::~cPlayer() = default;

void cPlayer::InitFromTemplate(int nSource, cEdChara& d, double dSpawnX, double dSpawnY)
{
    // The zero is replaced in the caller's template d itself, so that definition also reads 1
    // afterwards.
    if (d.m_nScale == 0) {
        d.m_nScale = 1;
    }
    source = nSource;
    Init(&d, dSpawnX, dSpawnY, 0);
    const HITBOX walking = PlayerHitBox(false);
    // The walking hit size goes in first; SetFlight below replaces it with the flying size when
    // the definition flies.
    cGameObject::Init(cGameObject::INITVALUES{.nSource = nSource,
                                              .nValue2 = def.m_nController,
                                              .nValue3 = def.m_nCharaOpt26,
                                              .nFaction = def.m_nFaction,
                                              .nPicture = def.m_nGraphic,
                                              .nGfxOffsetX = walking.ox,
                                              .nGfxOffsetY = walking.oy,
                                              .nHitWidth = walking.w,
                                              .nHitHeight = walking.h,
                                              .nGfxWidth = 32,
                                              .nGfxHeight = 32,
                                              .nFacing = 1});
    // The stage has one input controller; a definition naming another would index past it.
    controlSlot = 0;
    // Flight is set without scaling because SetScale on the next line applies the definition's
    // scale.
    SetFlight(def.m_nFlying, 0);
    SetScale(def.m_nScale, 1);
    facing = def.m_nDirection;
    prevFacing = facing;
    canJump = 1;
    floorNoJump = 0;
    jumpDone = 0;
    floorEffectKind = 0;
    floorEffectValue = 0.0;
    spare5 = 0;
    floorEffectTimer = 0;
    blockItemTimer = 0;
    flowFrames = 0;
    actsThisFrame = 0;
    pendingItemCommands.clear();
    speedFactor = 4.0 / ScrollUnit();
    // The display copies the box sizes, so it is built again once the scale is set.
    BuildBoxDisplay();
    itemContacts.clear();
    // The flows are inserted last, after facing and every counter have their starting values.
    InsertCharaFlows(*this, def.m_Flow, facing, 0, -1);
}

void cPlayer::SetFlight(int nFlightKind, int applyScale)
{
    // Read before SetFlightKind, which can change noGravity, so a change of flight state can be
    // detected.
    const std::int32_t wasFlying = noGravity;
    def.m_nFlying = static_cast<std::int8_t>(nFlightKind);
    SetFlightKind(nFlightKind);
    if (noGravity != wasFlying) {
        frameCountdown = 2;
        if (wasFlying) {
            // Only leaving flight clears the motion, so speed gained while flying does not carry
            // into walking.
            vx = vy = ax = ay = 0.0;
        }
    }
    SetHitBoxForFlight();
    SetContactBoxes();
    if (applyScale) {
        // A scale below 1 counts as 1, so no size is multiplied by zero or a negative factor.
        const int n = def.m_nScale < 1 ? 1 : def.m_nScale;
        // SetHitBoxForFlight has just set every size to its base.
        ScaleSizes(n);
        bodyBox.Scale(n);
        shotBox.Scale(n);
        itemBox.Scale(n);
    }
    BuildBoxDisplay();
}

void cPlayer::SetHitBoxForFlight()
{
    const HITBOX hit = PlayerHitBox(noGravity != 0);
    // Setting both the current and the base value lets a later scale start from the unscaled size.
    hitWidth = baseHitWidth = hit.w;
    hitHeight = baseHitHeight = hit.h;
    gfxOffsetX = baseGfxOffsetX = hit.ox;
    gfxOffsetY = baseGfxOffsetY = hit.oy;
    gfxWidth = baseGfxWidth = 32;
    gfxHeight = baseGfxHeight = 32;
}

void cPlayer::SetContactBoxes()
{
    const bool flying = noGravity != 0;
    const HITBOX hit = PlayerHitBox(flying);
    // Only range kind 0 has a flying variant and an alignment; kinds 1 and 2 use the shot range or
    // shot size, and any other kind uses the full 32 by 32 cell.
    switch (def.m_nRangeKind) {
    case 0:
        if (flying) {
            bodyBox.SetInCell(hit.ox, hit.oy, Stage.m_nHeroCharaRangeFlyW, Stage.m_nHeroCharaRangeFlyH,
                              Stage.m_nHeroCharaRangeFlyAlign);
        } else {
            bodyBox.SetInCell(hit.ox, hit.oy, Stage.m_nHeroCharaRangeW, Stage.m_nHeroCharaRangeH,
                              Stage.m_nHeroCharaRangeAlign);
        }
        break;
    case 1: bodyBox.SetInCell(hit.ox, hit.oy, Stage.m_nHeroShotRangeW, Stage.m_nHeroShotRangeH, 0); break;
    case 2: bodyBox.SetInCell(hit.ox, hit.oy, Stage.m_nHeroShotW, Stage.m_nHeroShotH, 0); break;
    default: bodyBox.SetInCell(hit.ox, hit.oy, 32, 32, 0); break;
    }
    // The shot and item boxes ignore the range kind; only their offsets depend on flight.
    shotBox.SetInCell(hit.ox, hit.oy, Stage.m_nHeroShotRangeW, Stage.m_nHeroShotRangeH, 0);
    itemBox.SetInCell(hit.ox, hit.oy, Stage.m_nHeroRect4W, Stage.m_nHeroRect4H, 0);
}

void cPlayer::BuildBoxDisplay()
{
    boxDisplay.clear();
    boxDisplay.push_back(DisplayEntry(0, Stage.m_nHeroShow0, Stage.m_nHeroColor0, hitWidth, hitHeight));
    boxDisplay.push_back(DisplayEntry(2, Stage.m_nHeroShow3, Stage.m_nHeroColor3, itemBox.width, itemBox.height));
    boxDisplay.push_back(DisplayEntry(1, Stage.m_nHeroShow1, Stage.m_nHeroColor1, bodyBox.width, bodyBox.height));
    boxDisplay.push_back(DisplayEntry(3, Stage.m_nHeroShow2, Stage.m_nHeroColor2, shotBox.width, shotBox.height));
    // Larger boxes move to the front and boxes of equal area keep the order in which they were
    // pushed; the area is multiplied in 64 bits so large stage sizes cannot overflow.
    std::stable_sort(boxDisplay.begin(), boxDisplay.end(), [](const BOXDISPLAY& a, const BOXDISPLAY& b) {
        return static_cast<long long>(a.width) * a.height > static_cast<long long>(b.width) * b.height;
    });
}

void cPlayer::CalcScreenRect()
{
    const cScroll& camX = CameraX();
    const cScroll& camY = CameraY();
    // With an auto-scrolling camera, x and the camera are truncated separately: x 10.3 with camera
    // 0.5 gives 10, while the other branch truncates 9.8 to 9.
    if (camX.bAuto) {
        screenLeft = WrapSub(WrapSub(TruncToInt(x), TruncToInt(camX.dPos)), gfxOffsetX);
    } else {
        screenLeft = TruncToInt(x - camX.dPos - gfxOffsetX);
    }
    // The right and bottom edges are inclusive: left 10 and width 32 give right 41.
    screenRight = WrapSub(WrapAdd(screenLeft, gfxWidth), 1);
    if (camY.bAuto) {
        screenTop = WrapSub(WrapSub(TruncToInt(y), TruncToInt(camY.dPos)), gfxOffsetY);
    } else {
        screenTop = TruncToInt(y - camY.dPos - gfxOffsetY);
    }
    screenBottom = WrapSub(WrapAdd(screenTop, gfxHeight), 1);
}

void cPlayer::OnScaleChanged(int nNewFactor)
{
    // The contact boxes follow the scale factor that the object now has.
    bodyBox.Scale(nNewFactor);
    shotBox.Scale(nNewFactor);
    itemBox.Scale(nNewFactor);
}

void cPlayer::AfterClampX()
{
    // Runs after x has been clamped, so the contact boxes sit at the final position.
    bodyBox.PlaceX(x);
    shotBox.PlaceX(x);
    itemBox.PlaceX(x);
}

void cPlayer::AfterClampY()
{
    bodyBox.PlaceY(y);
    shotBox.PlaceY(y);
    itemBox.PlaceY(y);
}

int cPlayer::AdjustPosX()
{
    cScroll& camera = CameraX();
    if (!camera.bAuto) {
        // An auto-scrolling camera moves by itself, so the player steers only a camera that is not
        // auto-scrolling; the clamp mode is 0 when flying and 1 when walking.
        FollowWith(camera, x, hitWidth, 320);
    }
    return ClampToStageX(noGravity ? 0 : 1);
}

int cPlayer::AdjustPosY()
{
    cScroll& camera = CameraY();
    if (!camera.bAuto) {
        FollowWith(camera, y, hitHeight, 240);
    }
    return ClampToStageY(noGravity ? 0 : 1);
}

int cPlayer::MoveStepX()
{
    // A knock speed replaces the run outright and skips the decay and the floor effect.
    if (knockX != 0.0) {
        vx = knockX;
    } else if (ax != 0.0) {
        DecaySpeed(ax, decayX);
        if (floorEffectTimer != 0 && floorEffectKind == 3) {
            // A floor value of 1.5 adds half a frame speed to the run, while 0.5 takes half of one
            // away, and the clamp stops the run at zero.
            const double change = SpeedPerFrame(speedFactor) * (floorEffectValue - 1.0);
            // The floor scales a run in its own direction; a run that the decay has just
            // stopped stays stopped instead of being pushed to the left.
            if (ax > 0.0) {
                ax += change;
                if (ax < 0.0) {
                    ax = 0.0;
                }
            } else if (ax < 0.0) {
                ax -= change;
                if (ax > 0.0) {
                    ax = 0.0;
                }
            }
        }
        vx += ax;
    }
    // The limit holds for knock speeds too.
    const double limit = SubMaxSpeed();
    if (vx > limit) {
        vx = limit;
    } else if (vx < -limit) {
        vx = -limit;
    }
    x += vx;
    AdjustPosX();
    return 0;
}

int cPlayer::MoveStepY()
{
    ApplyImpactY();
    // Only a flying player that has not been knocked gains vertical acceleration here; walking
    // vertical motion is left to MoveY.
    if (noGravity && knockY == 0.0 && ay != 0.0) {
        DecaySpeed(ay, decayY);
        vy += ay;
    }
    const int r = MoveY(noGravity ? 0 : 2);
    AdjustPosY();
    // For a walking player, results 5 and 6 are both reported as 7.
    if (!noGravity && (r == 5 || r == 6)) {
        return 7;
    }
    return r;
}

int cPlayer::RunFlows(int deathOnly)
{
    // The stage field learns which object runs flows and starts without an HP check; the current
    // object is cleared below even when the run stops early.
    if (lpStageField != nullptr) {
        lpStageField->m_pCurrentObject = this;
        lpStageField->m_bHpCheck = 0;
    }
    // In the sync variant a flying player moves with the camera on both axes, while a walking
    // player loses only its horizontal speed and keeps its falling speed.
    if (SystemData.bScrollSyncVariant) {
        if (noGravity) {
            vx = CameraX().SyncSpeed();
            vy = CameraY().SyncSpeed();
        } else {
            vx = 0.0;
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
    // Cleared so that the flows can mark a jump this frame; if none does, the jump state is reset
    // below.
    jumpDone = 0;
    ResetForFlowRun();
    // A flow after which HP is 0 or below (outside the death flows) ends the run at once.
    // The pending item commands run before the flows marked for deletion are erased and the
    // ended groups released.
    const int stopped = StepCharaFlows(*this, deathOnly, 0);
    if (lpStageField != nullptr) {
        lpStageField->m_pCurrentObject = nullptr;
    }
    // A stopped run returns before the pending item commands and the flow cleanup.
    if (stopped) {
        return 1;
    }
    RunPendingItemCommands(*this);
    FinishCharaFlowStep(*this);
    ++flowFrames;
    SetIdlePattern();
    if (jumpDone == 0) {
        actsThisFrame = 0;
        canJump = 1;
        jumpLocked = 0;
    }
    // HP can also drop during the item commands, so it is checked again after a full run.
    return hp <= 0 ? 1 : 0;
}
