/*
 * Holds the shared machinery of every character: contact boxes kept as base values and rescaled or
 * placed on demand, the common set-up that resets movement, links the character to the hero and
 * reloads the definition, the build of the pattern table from the animation database, and centre
 * snapping. Init must run before SetAnimeSet is useful, since the table is read from def. Snaps
 * and scale shifts finish by calling the virtual AdjustPosX/AdjustPosY, so a derived class's
 * fix-up can still move the result. The remaining virtual slots are empty defaults.
 */
#include "objects/chara/cCharaBase.h"

#include "core/Int32Math.h"
#include "objects/StageObjects.h"
#include "objects/StageSpeed.h"
#include "objects/flow/CommandInstance.h"
#include "project/cDatabase.h"
#include "project/cSystemData.h"

void BOXRECT::Set(int nOffsetX, int nOffsetY, int nWidth, int nHeight)
{
    offsetX = baseOffsetX = nOffsetX;
    offsetY = baseOffsetY = nOffsetY;
    width = baseWidth = nWidth;
    height = baseHeight = nHeight;
}

void BOXRECT::SetInCell(int nHitX, int nHitY, int nWidth, int nHeight, int bBottomAligned)
{
    // Example: hit box at x 8, width 16: 16 - 8 - 8 = 0. Bottom-aligned, hit y 4, height 24: 32 -
    // 4 - 24 = 4.
    const int x = WrapSub(WrapSub(16, nHitX), nWidth / 2);
    const int y = bBottomAligned ? WrapSub(WrapSub(32, nHitY), nHeight) : WrapSub(WrapSub(16, nHitY), nHeight / 2);
    Set(x, y, nWidth, nHeight);
}

void BOXRECT::Scale(int nFactor)
{
    // Always from the base values, so scaling twice never compounds: base width 10, factor 2 gives
    // 20 each time.
    offsetX = WrapMul(baseOffsetX, nFactor);
    offsetY = WrapMul(baseOffsetY, nFactor);
    width = WrapMul(baseWidth, nFactor);
    height = WrapMul(baseHeight, nFactor);
}

void BOXRECT::PlaceX(double dX)
{
    // Edges are inclusive: left 10 with width 16 gives right 25.
    left = WrapAdd(TruncToInt(dX), offsetX);
    right = left + width - 1;
}

void BOXRECT::PlaceY(double dY)
{
    top = WrapAdd(TruncToInt(dY), offsetY);
    bottom = top + height - 1;
}

cCharaBase::cCharaBase()
{
    // Sized here so that group indexes are valid before Init runs.
    flowGroupRunning.Reset(kFlowGroups);
    flowGroupEnded.Reset(kFlowGroups);
    flowGroupStartedNow.Reset(kFlowGroups);
    charaVars.Reset(kCharaVars);
}

cCharaBase::~cCharaBase() = default;

void cCharaBase::Init(const cEdChara* d, double dSpawnX, double dSpawnY, int nMemberIndex)
{
    memberIndex = static_cast<std::int16_t>(nMemberIndex);
    targetedBy.clear();
    aimingShots.clear();

    // Every character aims at the hero to begin with and is known to it by its object number.
    if (!Player.empty()) {
        cPlayer& hero = Player[P1];
        target = CharaRef(hero.source);
        // The count test keeps the source from being listed twice when Init runs again for the
        // same character.
        if (hero.targetedBy.Count(source) == 0) {
            hero.targetedBy.push_back(source);
        }
    } else {
        target = OBJECTREF{};
    }

    flowSerial = 0;
    flowGroupRunning.Reset(kFlowGroups);
    flowGroupEnded.Reset(kFlowGroups);
    flowGroupStartedNow.Reset(kFlowGroups);
    flowGroupChanged = 0;
    flowDeletePending = 0;
    spawnX = dSpawnX;
    spawnY = dSpawnY;

    knockX = knockY = 0.0;
    knockedBack = 0;
    knockYPrev = 0.0;
    moveStopped = 0;
    lastWallSide = -1;
    airborne = 1;
    jumpRiseOver = jumped = 0;
    spare3 = 0;
    jumpLocked = 0;
    noFloorCount = 0;
    floorCell = lastFloorCell = prevFloorCell = kNoCell;
    frameCountdown = 0;
    fixedScreenX = fixedScreenY = 0;
    fixedScreenPosX = fixedScreenPosY = 0;
    dying = 0;
    dyingFrames = 0;
    ClearLRUD();
    leftFoothold = 0;
    onFoothold = 0;
    footholdKey = 0;
    hp = sp = 0;
    hpGauge = GAUGE{};
    spGauge = GAUGE{};
    charaVars.Reset(kCharaVars);

    if (d != nullptr) {
        // Skips the self-copy when the character is re-initialised from its own definition.
        if (d != &def) {
            def = *d;
        }
        hp = def.m_nMaxHp;
        sp = def.m_nMaxSp;
    }
    // With a null d these read the copy already held, while HP and SP stay 0.
    syncScroll = def.m_bScrollSync;
    vanished = 0;
    hiddenThisFrame = 0;
    // A range of 5 gives 80 pixels.
    viewRange = def.m_nViewRange * 16;
    decel = StopToDecel(def.m_nBrake);
    charaEffect.Clear();
    if (def.m_nCharaEffect != 0) {
        charaEffect.Start(def.m_nCharaEffect, def.m_nCharaEffectValue1, def.m_nCharaEffectValue2);
    }
    invincibleTime = 0;
    attackerInvincible.clear();
    // Forced, because def.m_nAnimeSet already equals the argument and the unforced call would
    // return early.
    SetAnimeSet(def.m_nAnimeSet, 1);
    extraAnimes.clear();
}

void cCharaBase::SetAnimeSet(int n, int force)
{
    if (!force && n == def.m_nAnimeSet) {
        return;
    }
    def.m_nAnimeSet = static_cast<std::int16_t>(n);
    const cDbAnimeSet& set = Database.AnimeSet[n];
    PatternTable table;
    table.resize(set.MotionList.size());
    for (std::size_t i = 0; i < set.MotionList.size(); ++i) {
        cVector<PATTERNSTEP>& steps = table.data()[i];
        for (const cDbAnimeFrame& frame : set.MotionList.data()[i].FrameList) {
            // Frame time 5 becomes 30; the loop marker pushed after the frames makes each motion
            // restart.
            steps.push_back(PATTERNSTEP{frame.nCell, WrapMul(frame.nTime, 6), 1});
        }
        steps.push_back(PATTERNSTEP{kPatternLoop, 0, 1});
    }
    anime.SetPatterns(&table);
}

void cCharaBase::OnScaleShift(int nNewFactor, int nOldFactor)
{
    const int d = nNewFactor - nOldFactor;
    if (d == 0) {
        return;
    }
    if (SystemData.bResizeVariant) {
        // Growing from factor 1 to 2 with a base hit height of 32 moves y up by 32; shrinking
        // moves it down by the same amount.
        y -= static_cast<double>(d) * baseHitHeight;
    } else {
        y = y - static_cast<double>(d) * baseGfxHeight + static_cast<double>(d) * baseGfxOffsetY;
    }
    AdjustPosY();
}

void cCharaBase::SnapTo(double dX, double dY)
{
    SnapCentreX(dX);
    SnapCentreY(dY);
}

void cCharaBase::SnapCentreX(double dX)
{
    // Moves by the gap between the wanted point and the current centre; the clamp that follows can
    // leave the centre short of the point.
    x += dX - ScreenCentreX();
    AdjustPosX();
}

void cCharaBase::SnapCentreY(double dY)
{
    y += dY - ScreenCentreY();
    AdjustPosY();
}

namespace {

void StopCommandVelocity(COMMANDINSTANCE* instance)
{
    // A null instance is allowed and only the snap happens.
    if (instance != nullptr) {
        instance->velocityX = 0.0;
        instance->velocityY = 0.0;
    }
}

}  // namespace

void cCharaBase::ArriveAt(double dX, double dY, COMMANDINSTANCE* instance)
{
    SnapTo(dX, dY);
    StopCommandVelocity(instance);
}

void cCharaBase::ArriveX(double dX, COMMANDINSTANCE* instance)
{
    SnapCentreX(dX);
    StopCommandVelocity(instance);
}

void cCharaBase::ArriveY(double dY, COMMANDINSTANCE* instance)
{
    SnapCentreY(dY);
    StopCommandVelocity(instance);
}

void cCharaBase::CopyFrom(const cCharaBase& src)
{
    // The qualified call copies the base part alone, so the fields of cChara or cPlayer keep their
    // values.
    cCharaBase::operator=(src);
}

cItem* cCharaBase::GetHeldItem()
{
    return nullptr;
}

int cCharaBase::AdjustPosX()
{
    return 0;
}

int cCharaBase::AdjustPosY()
{
    return 0;
}

int cCharaBase::MoveStepX()
{
    return 0;
}

int cCharaBase::MoveStepY()
{
    return 0;
}

int cCharaBase::RunFlows(int)
{
    return 0;
}

void cCharaBase::Jump(COMMANDINSTANCE*)
{}

void cCharaBase::ResetForFlowRun()
{
    moveStopped = 0;
    decayX = decayY = 1;
    hiddenThisFrame = 0;
    movedThisFrame = 0;
    // Counts down to 0 and stops there.
    if (frameCountdown > 0) {
        --frameCountdown;
    }
    // The flows' animation schedules start with the flow step that follows.
}

void cCharaBase::SetIdlePattern()
{
    // Only when no movement command ran and there is no acceleration, so a pattern set by a move
    // is kept.
    if (movedThisFrame == 0 && ax == 0.0 && ay == 0.0) {
        anime.ChangePattern(noGravity ? 2 : 0, 1);
    }
}
