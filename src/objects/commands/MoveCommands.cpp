/*
 * Runs one step of each movement command a character's flow can hold. The commands cover straight,
 * patrol, circle, charge, homing and stay-on-screen moves, plus stop, facing, jump and warp. A
 * moving handler takes the character and command instance from the flow context and leaves early
 * when either is missing. It then fills the instance velocity with the MoveVelocity helpers and
 * passes it to ApplyMove. Anything kept between steps lives on the instance: `started` marks that
 * the first step has run, the work words hold the first step's request and the last facing, and
 * `frame` and `trail` drive homing delays.
 */
#include "objects/commands/MoveCommands.h"

#include <cmath>
#include <cstdint>

#include "definitions/cEdCommand.h"
#include "objects/StageObjects.h"
#include "objects/StageSpeed.h"
#include "objects/chara/HeroIdentity.h"
#include "objects/commands/CommandRules.h"
#include "objects/commands/CommandSetup.h"
#include "objects/commands/MoveVelocity.h"
#include "objects/commands/PlayerJump.h"

namespace {

constexpr double kRadianToDegree = 57.29577951308239;
constexpr double kDegreeToRadian = 0.017453292519943295;

// Instance words the movement handlers keep between steps.
constexpr int kWordRequest = 0;     // the facing request of the first step
constexpr int kWordPrevFacing = 1;  // the facing of the previous step

// Null when the instance has no command or that command has no move definition; each handler that
// uses it stops on null before touching the character.
const cEdMove* MoveOf(const COMMANDINSTANCE& inst)
{
    return (inst.command != nullptr && inst.command->m_lpMove) ? inst.command->m_lpMove.get() : nullptr;
}

// Each handler in this file except Facing and Warp calls this once it has passed its own null
// checks, so a step that acts always drops the fixed screen position.
void ClearFixedScreen(cCharaBase& chara)
{
    chara.fixedScreenX = 0;
    chara.fixedScreenY = 0;
}

// The character's target while it is alive, or null.
cCharaBase* LiveTarget(const cCharaBase& chara)
{
    cCharaBase* target = FindChara(chara.target);
    return (target != nullptr && !target->dying) ? target : nullptr;
}

}  // namespace

// The direction or point is resolved on the first step only. Later steps reuse the velocity and
// request stored on the instance, so a changed input direction does not steer a move already under
// way.
int StraightMoveCommand(const FLOWCONTEXT& ctx)
{
    cCharaBase* chara = ctx.Chara();
    COMMANDINSTANCE& inst = ctx.Command();
    const cEdMove* move = MoveOf(inst);
    if (chara == nullptr || move == nullptr) return 0;
    ClearFixedScreen(*chara);
    // Read before `started` is set, so the facing-flip test below skips the first step, when
    // work[kWordPrevFacing] has not been written yet.
    const bool bFirst = inst.started == 0;
    if (bFirst) {
        inst.started = 1;
        const int nInputDir = ctx.Flow().inputDir;
        // Mode 0 moves by direction, turned by `angle` when that is non-zero. Mode 1 heads for a
        // point. Any other mode stands still and asks for no turn.
        if (move->m_nMoveMode == 0) {
            inst.work[kWordRequest] =
                inst.angle == 0 ? DirectionVelocity(*chara, inst, inst.speed, inst.direction, nInputDir)
                                : AngleVelocity(*chara, inst, inst.speed, inst.direction, inst.angle, nInputDir);
        } else if (move->m_nMoveMode == 1) {
            inst.work[kWordRequest] = PointVelocity(*chara, inst, inst.speed, inst.targetX, inst.targetY, *move);
        } else {
            inst.velocityX = inst.velocityY = 0.0;
            inst.work[kWordRequest] = REQUEST_NONE;
        }
    }
    // Vertical speed is cleared every step for characters under gravity, even when an angle or
    // point produced some.
    if (!chara->noGravity) {
        inst.velocityY = 0.0;
    }
    // With follow-facing on a fixed-facing character, a facing change since the last step reverses
    // the stored velocity, e.g. (3, -1) becomes (-3, 1). The reversed value stays on the instance,
    // so it holds on later steps.
    if (!bFirst && move->m_bFollowFacing && IsFacingFixed(*chara) && chara->facing != inst.work[kWordPrevFacing]) {
        inst.velocityX = -inst.velocityX;
        inst.velocityY = -inst.velocityY;
    }
    ApplyMove(*chara, inst.velocityX, inst.velocityY, inst.work[kWordRequest], inst, *move, 0);
    // Written after ApplyMove, so the next step compares against the facing this step ended with.
    inst.work[kWordPrevFacing] = chara->facing;
    return 0;
}

// Only characters under gravity patrol. The trailing 1 forces the turn request through ApplyMove
// even when facing is fixed, unless the move keeps facing.
int PatrolMoveCommand(const FLOWCONTEXT& ctx)
{
    cCharaBase* chara = ctx.Chara();
    COMMANDINSTANCE& inst = ctx.Command();
    const cEdMove* move = MoveOf(inst);
    if (chara == nullptr || move == nullptr || chara->noGravity) return 0;
    ClearFixedScreen(*chara);
    int nRequest = REQUEST_NONE;
    // Knockback skips the ledge and foothold checks in PatrolVelocity: speed follows the current
    // facing and no request is made.
    if (chara->knockX != 0.0 || chara->knockY != 0.0) {
        // No turning while knocked back.
        inst.velocityX = chara->DirSign() * inst.speed;
        inst.velocityY = 0.0;
    } else {
        nRequest = PatrolVelocity(*chara, inst);
    }
    ApplyMove(*chara, inst.velocityX, inst.velocityY, nRequest, inst, *move, 1);
    return 0;
}

// A zero radius does nothing. Both phases start at `startAngle` on the first step. Each axis is
// asked from WaveSpeed with a step of ScrollUnit() times speed, and the result is scaled by speed
// again.
int CircleMoveCommand(const FLOWCONTEXT& ctx)
{
    cCharaBase* chara = ctx.Chara();
    COMMANDINSTANCE& inst = ctx.Command();
    const cEdMove* move = MoveOf(inst);
    if (chara == nullptr || move == nullptr || inst.radius == 0) return 0;
    ClearFixedScreen(*chara);
    if (inst.started == 0) {
        inst.phaseX = inst.phaseY = inst.startAngle;
        inst.started = 1;
    }
    // Codes 2 and 3 take the sense from facing. Code 2 gives sense 1 when facing is 1; code 3
    // gives sense 1 when facing is 0. For example, code 3 with facing 0 gives sense 1, so the
    // vertical wave uses 90.
    int nSense = inst.direction;
    if (nSense == 2) nSense = chara->facing == 1 ? 1 : 0;
    if (nSense == 3) nSense = chara->facing == 0 ? 1 : 0;
    double vx = 0.0;
    double vy = 0.0;
    const double fStep = ScrollUnit() * inst.speed;
    if (!move->m_bFreezeX) {
        vx -= cGameObject::WaveSpeed(inst.radius, 1, inst.phaseX, fStep, 0) * inst.speed;
    }
    // Only flying characters get the vertical wave, so a grounded circle move sways on x alone.
    if (!move->m_bFreezeY && chara->noGravity) {
        vy -= cGameObject::WaveSpeed(inst.radius, 1, inst.phaseY, fStep, nSense == 0 ? 270 : 90) * inst.speed;
    }
    // Recomputed every step, unlike Straight and Charge, which keep the first step's velocity.
    inst.velocityX = vx;
    inst.velocityY = vy;
    ApplyMove(*chara, vx, vy, REQUEST_NONE, inst, *move, 0);
    return 0;
}

// Aims at the target once, on the first step, and then keeps that velocity. Homing, by contrast,
// re-aims each step.
int ChargeMoveCommand(const FLOWCONTEXT& ctx)
{
    cCharaBase* chara = ctx.Chara();
    COMMANDINSTANCE& inst = ctx.Command();
    const cEdMove* move = MoveOf(inst);
    if (chara == nullptr || move == nullptr) return 0;
    ClearFixedScreen(*chara);
    if (inst.started == 0) {
        inst.started = 1;
        cCharaBase* target = FindChara(chara->target);
        // With no target at all, the charge stands still with no turn request on this step and
        // every later one.
        if (target == nullptr) {
            inst.velocityX = inst.velocityY = 0.0;
            inst.work[kWordRequest] = REQUEST_NONE;
            return 0;
        }
        // A dying target leaves velocity and request as they were. Because `started` is already
        // set, later steps apply those values.
        if (target->dying) {
            return 0;
        }
        double tx = 0.0;
        double ty = 0.0;
        GetTargetPoint(*target, inst, tx, ty);
        // Flying characters aim both axes. A grounded character with x frozen gets no horizontal
        // speed. Otherwise only the horizontal aim toward tx is used, and a non-fixed facing turns
        // toward it.
        if (chara->noGravity) {
            inst.work[kWordRequest] = AimAtTargetPoint(*chara, inst, *move, *target, tx, ty);
        } else if (move->m_bFreezeX) {
            inst.velocityX = 0.0;
            inst.work[kWordRequest] = REQUEST_NONE;
        } else {
            const AimVelocity v = cGameObject::CalcAimVelocityX(CommandAim(*chara, inst, *target, tx, 0.0, false));
            SetCommandVelocity(inst, v);
            inst.work[kWordRequest] = IsFacingFixed(*chara) ? REQUEST_NONE : v.dir;
        }
        // A non-zero angle turns the aimed heading. atan2(vx, vy) in degrees plus 90 is truncated
        // to 16 bits, the angle is added, and the velocity is rebuilt at full speed. Example:
        // aimed (0, 2) gives a heading of 90; an angle of 90 gives t 180, so vx = -speed, and vy =
        // 0 when flying.
        if (inst.angle != 0) {
            const double fAim = std::atan2(inst.velocityX, inst.velocityY) * kRadianToDegree + 90.0;
            const int t = static_cast<std::int16_t>(static_cast<int>(fAim)) + inst.angle;
            inst.velocityX = inst.speed * std::cos(t * kDegreeToRadian);
            if (chara->noGravity) {
                inst.velocityY = -(inst.speed * std::sin(t * kDegreeToRadian));
            }
        }
    }
    if (!chara->noGravity) {
        inst.velocityY = 0.0;
    }
    ApplyMove(*chara, inst.velocityX, inst.velocityY, inst.work[kWordRequest], inst, *move, 0);
    return 0;
}

int HomingMoveCommand(const FLOWCONTEXT& ctx)
{
    cCharaBase* chara = ctx.Chara();
    COMMANDINSTANCE& inst = ctx.Command();
    const cEdMove* move = MoveOf(inst);
    if (chara == nullptr || move == nullptr) return 0;
    cCharaBase* target = LiveTarget(*chara);
    // Without a live target the step returns before clearing the fixed screen position or moving.
    if (target == nullptr) return 0;
    ClearFixedScreen(*chara);
    const int n = inst.trailInterval;
    double tx = 0.0;
    double ty = 0.0;
    GetTargetPoint(*target, inst, tx, ty);
    // A grounded homer with x frozen does nothing at all. Otherwise it chases on x only, with the
    // target height zeroed.
    if (!chara->noGravity) {
        if (move->m_bFreezeX) return 0;
        inst.velocityY = 0.0;
        ty = 0.0;
    }
    // Aims at a point: both axes when flying, else the horizontal one alone.
    auto aim = [&](double x, double y) {
        if (chara->noGravity) {
            inst.work[kWordRequest] = AimAtTargetPoint(*chara, inst, *move, *target, x, y);
        } else {
            const AimVelocity v =
                cGameObject::CalcAimVelocityX(CommandAim(*chara, inst, *target, x, y, move->m_bStopOnArrival != 0));
            SetCommandVelocity(inst, v);
            if (v.arrived) {
                chara->ArriveX(static_cast<int>(x), &inst);
            }
            inst.work[kWordRequest] = IsFacingFixed(*chara) ? REQUEST_NONE : v.dir;
        }
    };
    // With interval n, the target point is queued on frame 0 and aimed at directly. Every n-th
    // frame after that, the character aims at the oldest queued point and queues the current one,
    // so it chases where the target was n frames earlier. For n = 4, frame 8 aims at the point
    // from frame 4. Frames between keep the last velocity.
    if (n > 0) {
        if (inst.frame == 0) {
            inst.trail.clear();
            inst.trail.emplace_back(tx, ty);
            aim(tx, ty);
        } else if (inst.frame % n == 0) {
            if (!inst.trail.empty()) {
                aim(inst.trail.front().first, inst.trail.front().second);
                inst.trail.erase(inst.trail.begin());
            }
            inst.trail.emplace_back(tx, ty);
        }
    } else {
        aim(tx, ty);
    }
    ApplyMove(*chara, inst.velocityX, inst.velocityY, inst.work[kWordRequest], inst, *move, 0);
    // Counted after moving, so the first step sees frame 0 and resets the trail.
    ++inst.frame;
    return 0;
}

int StayOnScreenCommand(const FLOWCONTEXT& ctx)
{
    cCharaBase* chara = ctx.Chara();
    COMMANDINSTANCE& inst = ctx.Command();
    const cEdMove* move = MoveOf(inst);
    if (chara == nullptr || move == nullptr) return 0;
    ClearFixedScreen(*chara);
    // Velocity is rebuilt every step from the camera state, and no turn is ever requested.
    StayOnScreenVelocity(*chara, inst, ctx.Flow().inputDir);
    ApplyMove(*chara, inst.velocityX, inst.velocityY, REQUEST_NONE, inst, *move, 0);
    ++inst.frame;
    return 0;
}

int StopMoveCommand(const FLOWCONTEXT& ctx)
{
    cCharaBase* chara = ctx.Chara();
    if (chara == nullptr) return 0;
    // Clears direct velocity, inertial speed and knockback together, and sets `moveStopped`. It
    // needs no command or move definition.
    chara->vx = chara->vy = 0.0;
    chara->ax = chara->ay = 0.0;
    chara->knockX = chara->knockY = 0.0;
    ClearFixedScreen(*chara);
    chara->moveStopped = 1;
    return 0;
}

// Acts only on fixed-facing characters, and only on the steps RepeatActsNow allows. AdvanceRepeat
// runs on every other call. Choice 0 or 1 sets facing directly, 2 or 3 faces toward or away from
// the target, and 4 or 5 faces toward or away from the last wall side.
int FacingCommand(const FLOWCONTEXT& ctx)
{
    cCharaBase* chara = ctx.Chara();
    COMMANDINSTANCE& inst = ctx.Command();
    if (chara == nullptr || !IsFacingFixed(*chara)) return 0;
    if (RepeatActsNow(inst)) {
        const int nChoice = inst.command != nullptr ? CommandParam(*inst.command, 0) : 0;
        int nFacing = -1;
        switch (nChoice) {
        case 0: nFacing = 0; break;
        case 1: nFacing = 1; break;
        case 2:
        case 3: {
            // Centres are compared. Example: a target at x 100 with width 20 has centre 110; self
            // at x 50 with width 40 has centre 70; 110 > 70 gives facing 1, and choice 3 flips it
            // to 0.
            const cCharaBase* target = FindChara(chara->target);
            // Returning here also skips the sound and AdvanceRepeat, so the repeat state is left
            // untouched for the retry.
            if (target == nullptr) {
                // Tried again on the next step.
                return 0;
            }
            const double fTarget = target->x + target->hitWidth / 2;
            const double fSelf = chara->x + chara->hitWidth / 2;
            nFacing = fTarget > fSelf ? 1 : 0;
            if (nChoice == 3) nFacing ^= 1;
            break;
        }
        case 4:
        case 5:
            // Any other wall side leaves nFacing at -1. The sound still plays below, but facing
            // does not change.
            if (chara->lastWallSide == 0 || chara->lastWallSide == 1) {
                nFacing = chara->lastWallSide;
                if (nChoice == 5) nFacing ^= 1;
            }
            break;
        default: break;
        }
        PlayCommandSound(inst, *chara, 0);
        if (nFacing >= 0) {
            chara->facing = nFacing;
        }
    }
    AdvanceRepeat(inst);
    return 0;
}

int JumpCommand(const FLOWCONTEXT& ctx)
{
    cCharaBase* chara = ctx.Chara();
    COMMANDINSTANCE& inst = ctx.Command();
    if (chara == nullptr) return 0;
    ClearFixedScreen(*chara);
    // The hero's jump reads the key conditions of the flow it runs in; every other character
    // jumps through its own jump slot.
    if (IsHero(*chara)) {
        PlayerJump(*Hero(), inst, ctx.Flow());
    } else {
        chara->Jump(&inst);
    }
    // Counted for both kinds of jumper, after the jump has run.
    ++inst.frame;
    return 0;
}

int WarpCommand(const FLOWCONTEXT& ctx)
{
    cCharaBase* chara = ctx.Chara();
    const COMMANDINSTANCE& inst = ctx.Command();
    if (chara == nullptr || inst.command == nullptr) return 0;
    // The only handler here whose return value comes from another call rather than a fixed 0.
    return WarpBody(*chara, *inst.command, ctx.Flow().inputDir);
}
