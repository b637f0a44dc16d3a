/*
 * Fills a command instance from its definition for one member of a character. SetupCommandInstance
 * takes the duration, direction and speeds from base values plus a per-member step times
 * memberIndex, then finds the command kind in a constant table and runs that kind's setup. The
 * kind setups read and overwrite what the common part left: InitCircle uses its duration or speed
 * and may flip its direction, and InitJump replaces its duration. So the common part must come
 * first. Durations are counted as the definition's time x 6 x SubStepCount().
 */
#include "objects/commands/CommandSetup.h"

#include <array>
#include <cstdint>

#include "core/Int32Math.h"
#include "definitions/cEdCommand.h"
#include "objects/StageSpeed.h"
#include "objects/chara/cCharaBase.h"
#include "objects/flow/CommandInstance.h"
#include "objects/flow/FlowRuntime.h"

namespace {

// Command kinds with an entry in the init table; every other kind keeps only what
// SetupCommandInstance sets.
constexpr int kKindStraight = 2;
constexpr int kKindPatrol = 3;
constexpr int kKindCircle = 4;
constexpr int kKindCharge = 5;
constexpr int kKindHoming = 6;
constexpr int kKindStayOnScreen = 7;
constexpr int kKindJump = 10;
constexpr int kMaxCircleRadius = 20;

// A value computed in 64 bits from 16-bit fields of untrusted files, limited to int32.
std::int32_t ClampInt(std::int64_t n)
{
    return n > INT32_MAX ? INT32_MAX : (n < INT32_MIN ? INT32_MIN : static_cast<std::int32_t>(n));
}

const cEdMove* MoveOf(const COMMANDINSTANCE& inst)
{
    return (inst.command != nullptr && inst.command->m_lpMove) ? inst.command->m_lpMove.get() : nullptr;
}

// The goal offsets in pixels, mirrored for a character facing right when the move asks.
void SetTargetOffsets(COMMANDINSTANCE& inst, const cEdMove& move, int nFacing)
{
    // 32 per whole unit plus the extra pixels: m_nTargetX 2 with m_nTargetDotX 5 gives 69, or -69
    // when mirrored for facing 1.
    inst.targetX = move.m_nTargetDotX + 32 * move.m_nTargetX;
    inst.targetY = move.m_nTargetDotY + 32 * move.m_nTargetY;
    if (nFacing == 1) {
        if (move.m_bMirrorX) inst.targetX = -inst.targetX;
        if (move.m_bMirrorY) inst.targetY = -inst.targetY;
    }
}

void SpeedOrTime(COMMANDINSTANCE& inst, const cCharaBase& chara)
{
    const cEdMove* move = MoveOf(inst);
    // With time mode 0 the speed and duration set by SetupCommandInstance stand as they are.
    if (move != nullptr && move->m_nTimeMode != 0) {
        cFlowRuntime::CalcMoveSpeedOrTime(inst, *inst.command, chara.memberIndex);
    }
}

// The angle of a straight or charge move: base + step x member, mirrored for facing right when
// asked, brought below 360 (a negative angle stays as it is).
void SetAngle(COMMANDINSTANCE& inst, const cEdMove& move, const cCharaBase& chara, int nFacing)
{
    // Example: angle 30, step 15, memberIndex 2 gives 60; mirrored for facing 1 it becomes 300,
    // and 400 would become 40.
    int nAngle = move.m_nAngle + move.m_nAngleStep * chara.memberIndex;
    if (move.m_bMirrorAngle && nFacing == 1) {
        nAngle = 360 - nAngle;
    }
    if (nAngle >= 360) {
        nAngle %= 360;
    }
    inst.angle = nAngle;
}

void InitStraight(COMMANDINSTANCE& inst, cCharaBase& chara, int nFacing)
{
    const cEdMove* move = MoveOf(inst);
    if (move == nullptr) return;
    SetAngle(inst, *move, chara, nFacing);
    if (move->m_nMoveMode == 1) {
        SetTargetOffsets(inst, *move, nFacing);
    }
    SpeedOrTime(inst, chara);
}

void InitCharge(COMMANDINSTANCE& inst, cCharaBase& chara, int nFacing)
{
    const cEdMove* move = MoveOf(inst);
    if (move == nullptr) return;
    SetAngle(inst, *move, chara, nFacing);
    SetTargetOffsets(inst, *move, nFacing);
    SpeedOrTime(inst, chara);
}

void InitHoming(COMMANDINSTANCE& inst, cCharaBase& chara, int nFacing)
{
    const cEdMove* move = MoveOf(inst);
    if (move == nullptr) return;
    SetTargetOffsets(inst, *move, nFacing);
    // The radius fields of a homing move give its trail interval, scaled by the substep count.
    inst.trailInterval = WrapMul(move->m_nRadius + move->m_nRadiusStep * chara.memberIndex, SubStepCount());
    SpeedOrTime(inst, chara);
}

// Patrol and stay-on-screen: only the time or speed from the distance.
void InitSpeedOrTimeOnly(COMMANDINSTANCE& inst, cCharaBase& chara, int)
{
    SpeedOrTime(inst, chara);
}

void InitCircle(COMMANDINSTANCE& inst, cCharaBase& chara, int nFacing)
{
    const cEdMove* move = MoveOf(inst);
    if (move == nullptr) return;
    const int m = chara.memberIndex;
    const int b = SubStepCount();
    int nOffset = 0;
    // A mirror in X reverses a direction of 0 or 1 and starts both angles 180 further on; a mirror
    // in Y reverses it again, so both together keep the direction but keep the offset.
    if (nFacing == 1) {
        if (move->m_bMirrorX) {
            if (inst.direction <= 1) inst.direction ^= 1;
            nOffset = 180;
        }
        if (move->m_bMirrorY && inst.direction <= 1) {
            inst.direction ^= 1;
        }
    }
    int nRadius = move->m_nRadius + move->m_nRadiusStep * m;
    // Example: radius 5, step 10, memberIndex 2 gives 25, clamped to 20, so with 2 substeps the
    // radius is 20 x 16 x 2 = 640.
    nRadius = nRadius < 0 ? 0 : (nRadius > kMaxCircleRadius ? kMaxCircleRadius : nRadius);
    inst.radius = nRadius * 16 * b;
    // The second angle of a circle is kept in the distance fields of the movement record.
    inst.startAngle = ClampInt((static_cast<std::int64_t>(nOffset) + move->m_nAngle + move->m_nAngleStep * m) * b);
    inst.endAngle = ClampInt((static_cast<std::int64_t>(nOffset) + move->m_nDistance + move->m_nDistanceStep * m) * b);
    // The sign is chosen from the raw angle and distance fields, without steps or offset, so
    // per-member steps can still make the span negative.
    const std::int64_t nSpan = move->m_nDistance > move->m_nAngle
                                   ? static_cast<std::int64_t>(inst.endAngle) - inst.startAngle
                                   : static_cast<std::int64_t>(inst.startAngle) - inst.endAngle;
    const double fUnit = ScrollUnit();
    // Mode 0 keeps the duration and derives the angular speed, mode 1 keeps the speed and derives
    // the duration, other modes change neither; example: span 180 over duration 60 with unit 1
    // gives speed 3.
    if (move->m_nTimeMode == 0) {
        // A run lasts at least one step, so a zero duration turns the whole span in that step.
        const int nSteps = inst.duration < 1 ? 1 : inst.duration;
        inst.speed = static_cast<double>(nSpan) / nSteps / fUnit;
    } else if (move->m_nTimeMode == 1) {
        if (inst.speed == 0.0) {
            // No angular speed: the circle ends at once instead of dividing by zero.
            inst.duration = 0;
            return;
        }
        double fTime = static_cast<double>(nSpan) / inst.speed / fUnit;
        if (fTime < 0.0) fTime = -fTime;
        inst.duration = fTime >= 2147483647.0 ? 2147483647 : static_cast<std::int32_t>(fTime);
    }
}

void InitJump(COMMANDINSTANCE& inst, cCharaBase& chara, int)
{
    cEdCommand& command = *inst.command;
    const int b = SubStepCount();
    inst.speed = chara.CalcJumpSpeed(CommandParam(command, 2));
    // Example: jump time 100 with 2 substeps gives 100 / 2 / 6 + 1 = 9, written back into the
    // definition's m_nTime, so later setups of this command read it, and a duration of 9 x 2 x 6 =
    // 108.
    const int nTenths = chara.CalcJumpTime(inst.speed) / b / 6 + 1;
    command.m_nTime = static_cast<std::int16_t>(nTenths > 32767 ? 32767 : nTenths);
    inst.duration = command.m_nTime * b * 6;
}

constexpr std::array<CommandInitFunc, CommandInitTable::kKindCount> MakeInitTable()
{
    // Entries left unset stay null, so those kinds run no setup.
    std::array<CommandInitFunc, CommandInitTable::kKindCount> table{};
    table[kKindStraight] = InitStraight;
    table[kKindPatrol] = InitSpeedOrTimeOnly;
    table[kKindCircle] = InitCircle;
    table[kKindCharge] = InitCharge;
    table[kKindHoming] = InitHoming;
    table[kKindStayOnScreen] = InitSpeedOrTimeOnly;
    table[kKindJump] = InitJump;
    return table;
}

constexpr std::array<CommandInitFunc, CommandInitTable::kKindCount> kInitTable = MakeInitTable();

}  // namespace

CommandInitFunc CommandInitTable::Find(int nKind)
{
    if (nKind < 0 || nKind >= kKindCount) {
        return nullptr;
    }
    return kInitTable[nKind];
}

std::int32_t CommandParam(const cEdCommand& command, int i)
{
    // An index outside the parameter list reads as 0.
    return (i >= 0 && i < static_cast<int>(command.m_Param.size())) ? command.m_Param[i] : 0;
}

void SetupCommandInstance(COMMANDINSTANCE& inst, cEdCommand& command, cCharaBase& chara, int nFacing)
{
    const int m = chara.memberIndex;
    const int b = SubStepCount();
    inst.command = &command;
    // Example: time 10, step 2, memberIndex 3 and 2 substeps give (10 + 6) x 2 x 6 = 192.
    inst.duration = ClampInt((static_cast<std::int64_t>(command.m_nTime) + command.m_nTimeStep * m) * b * 6);
    if (command.m_lpMove) {
        const cEdMove& move = *command.m_lpMove;
        const double fUnit = ScrollUnit();
        inst.direction = static_cast<std::uint8_t>(move.m_nDirection);
        inst.speed = (move.m_nSpeed + move.m_nSpeedStep * m) * 0.1 / fUnit;
        // The maximum speed is set only for inertia moves; otherwise the instance keeps what it
        // held.
        if (move.m_bInertia) {
            inst.maxSpeed = move.m_nMaxSpeed * 0.1 / fUnit;
        }
    }
    if (CommandInitFunc init = CommandInitTable::Find(command.m_nKind)) {
        init(inst, chara, nFacing);
    }
}
