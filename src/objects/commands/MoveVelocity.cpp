/*
 * Turns a move command's settings into a per-step velocity on the command instance, plus a turn
 * request that ApplyMove turns into facing. Direction codes are resolved against facing and input
 * first. Each velocity builder then writes inst.velocityX/Y and returns a request. Aiming helpers
 * build an AimRequest from the character, the instance and a target point, and snap the character
 * on arrival. ApplyMove is the shared last step: it sets facing, then either accumulates inertial
 * speed or adds the velocity, and picks the walk or fly pattern.
 */
#include "objects/commands/MoveVelocity.h"

#include <cmath>
#include <cstdint>

#include "core/Int32Math.h"
#include "definitions/InputDirection.h"
#include "definitions/cEdMove.h"
#include "objects/MapCell.h"
#include "objects/StageObjects.h"
#include "objects/chara/cCharaBase.h"
#include "objects/flow/CommandInstance.h"

namespace {

constexpr double kDegreeToRadian = 0.017453292519943278;
// An x speed within ±1e-8 counts as zero, so a point straight above or below asks for no turn.
constexpr double kSignEpsilon = 0.00000001;

// The stored codes 0, 1, 4 and 5 name the front and the back of the character.
int ResolveRelative(int nCode, int nFacing)
{
    const bool right = nFacing == 1;
    // Facing right (1), code 0 gives right, 1 gives left, 4 gives down and 5 gives up. Facing left
    // swaps each pair. Any other code is taken as an absolute direction.
    switch (nCode) {
    case 0: return right ? DIR_RIGHT : DIR_LEFT;
    case 1: return right ? DIR_LEFT : DIR_RIGHT;
    case 4: return right ? DIR_DOWN : DIR_UP;
    case 5: return right ? DIR_UP : DIR_DOWN;
    default: return nCode;
    }
}

// Characters whose facing is fixed never ask to turn.
int RequestFor(const cCharaBase& chara, int nRequest)
{
    return IsFacingFixed(chara) ? REQUEST_NONE : nRequest;
}

// The limit of an int from a double that may be huge (a tiny speed divides a long distance).
std::int32_t LimitToInt(double f)
{
    // NaN fails the first test and yields the upper limit. The lower limit is -2147483647, not the
    // int minimum.
    if (!(f < 2147483647.0)) return 2147483647;
    if (!(f > -2147483647.0)) return -2147483647;
    return static_cast<std::int32_t>(f);
}

int SolidBelow(double fEdge, int nRow, int nFaction)
{
    // Shifting by 5 gives the 32-pixel cell column; an edge at x 70 reads column 2. A missing cell
    // counts as not solid.
    MAPCELL* cell = MapCellAt(static_cast<int>(fEdge) >> 5, nRow);
    return (cell != nullptr && IsBlockSolidFor(*cell, nFaction) != 0) ? 1 : 0;
}

// One axis of the inertial speed of an accelerating move.
void Accelerate(double& impact, std::int32_t& decay, double v, double fTurnFactor, double fMax)
{
    // If the built-up speed opposes v, the step is scaled by the turn factor and decay is left
    // alone. Otherwise decay restarts and the full step is added. Either way the result is clamped
    // to ±fMax.
    if ((impact < 0.0 && v > 0.0) || (impact > 0.0 && v < 0.0)) {
        impact += SpeedPerFrame(v) * fTurnFactor;
    } else {
        decay = 0;
        impact += SpeedPerFrame(v);
    }
    if (impact > fMax) impact = fMax;
    if (impact < -fMax) impact = -fMax;
}

}  // namespace

int IsFacingFixed(const cCharaBase& chara)
{
    return chara.def.m_nDirectionFix != 0 ? 1 : 0;
}

int ResolveDirection(const cCharaBase& chara, int nCode, int nInputDir, int nFacing)
{
    // Only DIR_INPUT reads the input. Grounded characters have diagonal input folded to plain left
    // or right, so they never get an up or down component from it.
    if (nCode != DIR_INPUT) {
        return ResolveRelative(nCode, nFacing);
    }
    int nDir = InputDirToDirection(nInputDir, nFacing);
    if (!chara.noGravity) {
        if (nDir == DIR_LEFT_UP || nDir == DIR_LEFT_DOWN) nDir = DIR_LEFT;
        if (nDir == DIR_RIGHT_UP || nDir == DIR_RIGHT_DOWN) nDir = DIR_RIGHT;
    }
    return nDir;
}

int ResolveDirection(const cCharaBase& chara, int nCode, int nInputDir)
{
    return ResolveDirection(chara, nCode, nInputDir, chara.facing);
}

// Axis moves use s. Diagonals use s/√2 on each axis so the total stays s; s 4 gives about 2.83 per
// axis. Grounded characters get no vertical part, so up or down leaves them still. Up and down ask
// for no turn.
int DirectionVelocity(const cCharaBase& chara, COMMANDINSTANCE& inst, double s, int nCode, int nInputDir)
{
    inst.velocityX = inst.velocityY = 0.0;
    const bool vertical = chara.noGravity != 0;
    const double d = s * InvSqrt2;
    int nRequest = REQUEST_NONE;
    switch (ResolveDirection(chara, nCode, nInputDir)) {
    case DIR_LEFT:
        inst.velocityX = -s;
        nRequest = REQUEST_LEFT;
        break;
    case DIR_RIGHT:
        inst.velocityX = s;
        nRequest = REQUEST_RIGHT;
        break;
    case DIR_UP:
        if (vertical) inst.velocityY = -s;
        break;
    case DIR_DOWN:
        if (vertical) inst.velocityY = s;
        break;
    case DIR_LEFT_UP:
        inst.velocityX = -d;
        if (vertical) inst.velocityY = -d;
        nRequest = REQUEST_LEFT;
        break;
    case DIR_LEFT_DOWN:
        inst.velocityX = -d;
        if (vertical) inst.velocityY = d;
        nRequest = REQUEST_LEFT;
        break;
    case DIR_RIGHT_UP:
        inst.velocityX = d;
        if (vertical) inst.velocityY = -d;
        nRequest = REQUEST_RIGHT;
        break;
    case DIR_RIGHT_DOWN:
        inst.velocityX = d;
        if (vertical) inst.velocityY = d;
        nRequest = REQUEST_RIGHT;
        break;
    default: break;
    }
    return RequestFor(chara, nRequest);
}

// Angles are measured so 0 points left: vx = -cos·s and vy = -sin·s, which makes 90 point up. The
// angle is cut to 16 bits and added to the base. Example: right (180) plus 30 gives 210, so vx ≈
// 0.87s and vy = 0.5s (down) when flying. The request follows the base direction, not the final
// heading.
int AngleVelocity(const cCharaBase& chara, COMMANDINSTANCE& inst, double s, int nCode, int nAngle, int nInputDir)
{
    int nBase = 0;
    int nRequest = REQUEST_NONE;
    switch (ResolveDirection(chara, nCode, nInputDir)) {
    case DIR_LEFT:
        nBase = 0;
        nRequest = REQUEST_LEFT;
        break;
    case DIR_RIGHT:
        nBase = 180;
        nRequest = REQUEST_RIGHT;
        break;
    case DIR_UP: nBase = 90; break;
    case DIR_DOWN: nBase = 270; break;
    case DIR_LEFT_UP:
        nBase = 45;
        nRequest = REQUEST_LEFT;
        break;
    case DIR_LEFT_DOWN:
        nBase = 315;
        nRequest = REQUEST_LEFT;
        break;
    case DIR_RIGHT_UP:
        nBase = 135;
        nRequest = REQUEST_RIGHT;
        break;
    case DIR_RIGHT_DOWN:
        nBase = 225;
        nRequest = REQUEST_RIGHT;
        break;
    default: break;
    }
    const double a = (static_cast<std::int16_t>(nAngle) + nBase) * kDegreeToRadian;
    inst.velocityX = -std::cos(a) * s;
    inst.velocityY = chara.noGravity ? -std::sin(a) * s : 0.0;
    return RequestFor(chara, nRequest);
}

// Kind 0 is an offset from the spawn point and kind 1 is a raw offset. Kind 2 is a map position
// past the scroll margin, and kind 3 is a screen position; both add 16. Kinds 0 and 2 subtract the
// character's world centre, which is its screen centre plus the camera. The distance is then
// scaled to speed s: dx 30, dy 40 gives d 50, and s 2 gives (1.2, 1.6).
int PointVelocity(const cCharaBase& chara, COMMANDINSTANCE& inst, double s, int ox, int oy, const cEdMove& move)
{
    const double cx = chara.ScreenCentreX();
    const double cy = chara.ScreenCentreY();
    const double sx = CameraX().dPos;
    const double sy = CameraY().dPos;
    const double fMargin = 32.0 * cScroll::kMargin;
    double dx = 0.0;
    double dy = 0.0;
    switch (move.m_nCoordKind) {
    case 0:
        dx = ox + chara.spawnX - (cx + sx);
        dy = oy + chara.spawnY - (cy + sy);
        break;
    case 1:
        dx = ox;
        dy = oy;
        break;
    case 2:
        dx = fMargin + ox + 16 - (cx + sx);
        dy = fMargin + oy + 16 - (cy + sy);
        break;
    case 3:
        dx = ox + 16 - cx;
        dy = oy + 16 - cy;
        break;
    default: break;
    }
    if (!move.m_bUseX) dx = 0.0;
    if (!move.m_bUseY) dy = 0.0;
    const double d = std::sqrt(dx * dx + dy * dy);
    inst.velocityX = inst.velocityY = 0.0;
    if (d != 0.0) {
        if (!move.m_bFreezeX) inst.velocityX = dx / d * s;
        if (!move.m_bFreezeY) inst.velocityY = dy / d * s;
    }
    int nRequest = REQUEST_NONE;
    if (!IsFacingFixed(chara)) {
        if (inst.velocityX < -kSignEpsilon)
            nRequest = REQUEST_LEFT;
        else if (inst.velocityX > kSignEpsilon)
            nRequest = REQUEST_RIGHT;
    }
    // The frames left are the distance over the speed, truncated: 50/2 gives 25. When that is 0,
    // i.e. d < s as in 1.5/2, the used and free axes stop.
    if (move.m_bArriveEnds && s != 0.0) {
        inst.remain = LimitToInt(std::fabs(d) / std::fabs(s));
        if (move.m_bStopOnArrival && inst.remain <= 0) {
            if (move.m_bUseX && !move.m_bFreezeX) {
                inst.velocityX = 0.0;
                nRequest = REQUEST_NONE;
            }
            if (move.m_bUseY && !move.m_bFreezeY) {
                inst.velocityY = 0.0;
            }
        }
    }
    return nRequest;
}

// When the character has left a foothold, it turns back and asks for the opposite facing. The
// speed is then corrected by how far the first character whose source is footholdKey sits from
// footholdBox[0]. The correction is doubled when that difference points against the current
// facing. leftFoothold is cleared so this happens once.
int PatrolVelocity(cCharaBase& chara, COMMANDINSTANCE& inst)
{
    inst.velocityX = chara.DirSign() * inst.speed;
    inst.velocityY = 0.0;
    int nRequest = REQUEST_NONE;
    if (chara.leftFoothold) {
        nRequest = chara.facing == 0 ? REQUEST_RIGHT : REQUEST_LEFT;
        inst.velocityX = -inst.velocityX;
        for (const cChara& other : CharaList) {
            if (other.source != chara.footholdKey) continue;
            const double diff = other.x - chara.footholdBox[0];
            if ((chara.facing == 1 && diff < 0.0) || (chara.facing == 0 && diff > 0.0)) {
                inst.velocityX += 2.0 * diff;
            } else {
                inst.velocityX += diff;
            }
            break;
        }
        chara.leftFoothold = 0;
        return nRequest;
    }
    // The ledge test looks one pixel below the feet and only asks to turn; this step still
    // moves the way the character faces.
    int nRow = LimitToInt(chara.bottom + 1.1) / 32;
    const int nLastRow = CameraY().nCells - 1;
    if (nRow > nLastRow) nRow = nLastRow;
    const int leftSolid = SolidBelow(chara.x, nRow, chara.faction);
    const int rightSolid = SolidBelow(chara.right, nRow, chara.faction);
    if (leftSolid && !rightSolid) nRequest = REQUEST_LEFT;
    if (!leftSolid && rightSolid) nRequest = REQUEST_RIGHT;
    return nRequest;
}

int StayOnScreenVelocity(const cCharaBase& chara, COMMANDINSTANCE& inst, int nInputDir)
{
    inst.velocityX = inst.velocityY = 0.0;
    // Input mode takes code 0 as it is, without ResolveDirection, and the tests below compare that
    // against the direction constants.
    const int nCode = inst.direction == DIR_INPUT ? 0 : ResolveDirection(chara, inst.direction, nInputDir);
    const bool left = nCode == DIR_LEFT || nCode == DIR_LEFT_UP || nCode == DIR_LEFT_DOWN;
    const bool right = nCode == DIR_RIGHT || nCode == DIR_RIGHT_UP || nCode == DIR_RIGHT_DOWN;
    const bool up = nCode == DIR_UP || nCode == DIR_LEFT_UP || nCode == DIR_RIGHT_UP;
    const bool down = nCode == DIR_DOWN || nCode == DIR_LEFT_DOWN || nCode == DIR_RIGHT_DOWN;
    const double s = inst.speed;

    const cScroll& camX = CameraX();
    const double vX = camX.dSpeed;
    // With a still camera, or one at its limit, the character moves at s only when it is inside 32
    // pixels of the far edge of the 640×480 view. While scrolling, the camera speed is added so
    // the character keeps pace. The edge band widens by |speed + 1|, and nothing is added once the
    // camera is at position 0 or at the field end.
    if (vX == 0.0 || camX.bAtLimit) {
        if (left && chara.screenLeft > 608) inst.velocityX = -s;
        if (right && chara.screenRight < 32) inst.velocityX = s;
    } else {
        const double fFar = camX.nFieldSize - 640.0;
        const double fReach = std::fabs(vX + 1.0);
        if (left && chara.screenLeft > 608 - fReach && camX.dPos > 0.0 && vX + camX.dPos <= fFar) {
            inst.velocityX = vX - s;
        }
        if (right && chara.screenRight < fReach + 32 && vX + camX.dPos > 0.0 && camX.dPos < fFar) {
            inst.velocityX = vX + s;
        }
    }
    const cScroll& camY = CameraY();
    const double vY = camY.dSpeed;
    if (vY == 0.0 || camY.bAtLimit) {
        if (up && chara.screenTop > 448) inst.velocityY = -s;
        if (down && chara.screenBottom < 32) inst.velocityY = s;
    } else {
        const double fFar = camY.nFieldSize - 480.0;
        const double fReach = std::fabs(vY + 1.0);
        if (up && chara.screenTop > 448 - fReach && camY.dPos > 0.0 && vY + camY.dPos <= fFar) {
            inst.velocityY = vY - s;
        }
        if (down && chara.screenBottom < fReach + 32 && vY + camY.dPos > 0.0 && camY.dPos < fFar) {
            inst.velocityY = vY + s;
        }
    }
    // Characters under gravity never get vertical speed here.
    if (!chara.noGravity) {
        inst.velocityY = 0.0;
    }
    return REQUEST_NONE;
}

void GetTargetPoint(const cGameObject& target, const COMMANDINSTANCE& inst, double& outX, double& outY)
{
    outX = WrapAdd(target.ScreenCentreX(), inst.targetX);
    outY = WrapAdd(target.ScreenCentreY(), inst.targetY);
}

AimRequest CommandAim(const cCharaBase& chara, const COMMANDINSTANCE& inst, const cGameObject& target, double x,
                      double y, bool bArrival)
{
    AimRequest aim;
    aim.target = &target;
    aim.fromX = chara.ScreenCentreX();
    aim.fromY = chara.ScreenCentreY();
    aim.toX = x;
    aim.toY = y;
    aim.speed = inst.speed;
    aim.moverSync = chara.syncScroll;
    aim.arrival = bArrival;
    return aim;
}

void SetCommandVelocity(COMMANDINSTANCE& inst, const AimVelocity& v)
{
    inst.velocityX = v.vx;
    inst.velocityY = v.vy;
}

int AimAtTargetPoint(cCharaBase& chara, COMMANDINSTANCE& inst, const cEdMove& move, const cGameObject& target, double x,
                     double y)
{
    // Both axes frozen means no movement and no turn.
    if (move.m_bFreezeX && move.m_bFreezeY) {
        inst.velocityX = inst.velocityY = 0.0;
        return REQUEST_NONE;
    }
    const AimRequest aim = CommandAim(chara, inst, target, x, y, move.m_bStopOnArrival != 0);
    // The axis left free is aimed; the velocity is in place before an arrival snaps the character.
    const AimVelocity v = move.m_bFreezeY   ? cGameObject::CalcAimVelocityX(aim)
                          : move.m_bFreezeX ? cGameObject::CalcAimVelocityY(aim)
                                            : cGameObject::CalcAimVelocity(aim);
    SetCommandVelocity(inst, v);
    // The snap uses the aimed axes: x only, y only, or both.
    if (v.arrived) {
        if (move.m_bFreezeY) {
            chara.ArriveX(static_cast<int>(x), &inst);
        } else if (move.m_bFreezeX) {
            chara.ArriveY(static_cast<int>(y), &inst);
        } else {
            chara.ArriveAt(static_cast<int>(x), static_cast<int>(y), &inst);
        }
    }
    return RequestFor(chara, v.dir);
}

int ApplyMove(cCharaBase& chara, double vx, double vy, int nRequest, const COMMANDINSTANCE& inst, const cEdMove& move,
              int bForce)
{
    // Facing changes only when it is not fixed or is forced, and the move does not keep facing.
    if ((!IsFacingFixed(chara) || bForce) && !move.m_bKeepFacing) {
        if (nRequest == REQUEST_LEFT) chara.facing = 0;
        if (nRequest == REQUEST_RIGHT) chara.facing = 1;
    }
    // Inertial moves build up ax/ay through Accelerate, with the brake as the turn factor and
    // maxSpeed as the cap. Otherwise the velocity is added to vx/vy, so several moves in one step
    // add up.
    if (move.m_bInertia) {
        Accelerate(chara.ax, chara.decayX, vx, move.m_fBrake, inst.maxSpeed);
        Accelerate(chara.ay, chara.decayY, vy, move.m_fBrake, inst.maxSpeed);
    } else {
        chara.vx += vx;
        chara.vy += vy;
    }
    // Keeping the animation returns the flag itself and leaves movedThisFrame unset. Otherwise
    // pattern 3 is used when flying and 1 when grounded.
    if (move.m_bKeepAnime) {
        return move.m_bKeepAnime;
    }
    chara.movedThisFrame = 1;
    return chara.anime.ChangePattern(chara.noGravity ? 3 : 1, 1);
}
