// The volley loop of the shot command, the summon launches, aiming, the placement around the owner
// and the spawn of one formation member. The six launch kinds are in ShotLaunchKinds.cpp.
#include "objects/shot/ShotLaunch.h"

#include <cmath>

#include "core/Int32Math.h"
#include "definitions/InputDirection.h"
#include "definitions/cEdCommand.h"
#include "definitions/cEdCommonPalette.h"
#include "definitions/cEdStage.h"
#include "objects/ISummonStage.h"
#include "objects/StageObjects.h"
#include "objects/StageSpeed.h"
#include "objects/cStageField.h"
#include "objects/flow/CommandInstance.h"
#include "objects/item/ItemPickup.h"
#include "objects/shot/cShot.h"
#include "platform/win/Random.h"

namespace {

// Degrees to radians, and radians to degrees on the next line.
constexpr double kDegree = 0.017453292519943295;
constexpr double kRadianToDegree = 57.29577951308232;

// The angle of a volley: mirrored for a right-facing owner when asked, then the jitter -j..j.
int VolleyAngle(const cEdShot& def, int nAngle, int nFacing)
{
    int a = nAngle;
    // Mirroring reflects the angle for a right-facing owner: 30 becomes 330.
    if (def.m_bMirrorAngle && nFacing == 1) {
        a = 360 - a;
    }
    // The generator's value is never negative, so a negative jitter j (2j + 1 is never 0) only
    // turns the angle upward, by |j| .. 3|j| - 2.
    const int j = def.m_nAngleRandom;
    if (j != 0) {
        // With j = 2 the jitter is Rand() % 5 - 2, so it lies between -2 and 2.
        a += Rand() % (2 * j + 1) - j;
    }
    return a;
}

// The summon's palette entry, or null when it does not exist.
template <class T>
const T* PaletteEntry(const cVector<T>& common, const cVector<T>& stage, const cEdShot& def)
{
    // Palette 0 picks the common palette and any other value the stage's; a negative or too large
    // index gives null.
    const cVector<T>& list = def.m_nSummonPalette == 0 ? common : stage;
    const int n = def.m_nSummonIndex;
    return (n >= 0 && static_cast<std::size_t>(n) < list.size()) ? &list.data()[n] : nullptr;
}

ISummonStage* SummonStage()
{
    return StageSummonService();
}

// The summon launch shared by the three summon kinds: objects of w x h, speed 1, one volley.
void LaunchSummon(cCharaBase& owner, const COMMANDINSTANCE& inst, cEdShot& def, int nInputDir, int w, int h)
{
    // Summons launch a single volley at speed 1, with the offsets of volley 0.
    SHOTLAUNCH launch;
    launch.speed = 1.0;
    launch.width = w;
    launch.height = h;
    launch.direction = ResolveLaunchDirection(static_cast<std::uint8_t>(def.m_nDirection), owner.facing, nInputDir);
    owner.CalcScreenRect();
    launch.offsetX = TruncPos(def.GetOffsetX(0, owner.facing));
    launch.offsetY = TruncPos(def.GetOffsetY(0, owner.facing));
    // A null list is passed, so the shot case of SpawnLaunchObject places nothing for a summon.
    FindLaunchFunc(static_cast<std::uint8_t>(def.m_nShotKind))(nullptr, owner, inst, def, launch);
}

// A new shot's target link: kept and registered with the target for the homing kinds that follow
// it (3 and 6), cleared otherwise.
void LinkTarget(cShot& shot)
{
    const int kind = shot.def.m_nAimKind;
    // Only aim kinds 3 and 6 keep a target, and only while FindChara still finds it.
    cCharaBase* target = (kind == 3 || kind == 6) ? FindChara(shot.target) : nullptr;
    if (target == nullptr) {
        shot.target = OBJECTREF{};
        return;
    }
    AimShot(shot, *target);
}

}  // namespace

int TruncPos(double d)
{
    // NaN and values at or beyond ±1e9 are clamped: 2.5e9 gives 1000000000 and NaN gives
    // -1000000000; anything else is cut toward zero, so -3.7 gives -3.
    if (!(d > -1.0e9 && d < 1.0e9)) {
        return d > 0.0 ? 1000000000 : -1000000000;
    }
    return static_cast<int>(d);
}

LAUNCHTERMS LaunchTerms(const cCharaBase& owner, const cEdShot& def, const SHOTLAUNCH& launch)
{
    LAUNCHTERMS t;
    t.L = owner.screenLeft;
    t.T = owner.screenTop;
    t.R = owner.screenRight;
    t.B = owner.screenBottom;
    t.W = owner.gfxWidth;
    t.H = owner.gfxHeight;
    t.sx = CameraX().dPos;
    t.sy = CameraY().dPos;
    // The owner's centre in stage coordinates: camera position plus left edge plus half the width;
    // with the camera at 0, L 100 and W 33 this is 116.
    t.cx = WrapToInt(std::int64_t{TruncPos(t.sx)} + t.L + (t.W >> 1));
    t.cy = WrapToInt(std::int64_t{TruncPos(t.sy)} + t.T + (t.H >> 1));
    t.w = launch.width;
    t.h = launch.height;
    t.n = static_cast<std::uint8_t>(def.m_nCount);
    t.p1 = def.m_nKindParam[0];
    t.p2 = def.m_nKindParam[1];
    t.p3 = def.m_nKindParam[2];
    // s and g are 16 and 8 times the first kind parameter.
    t.s = 16 * t.p1;
    t.g = 8 * t.p1;
    t.v = launch.speed;
    t.k = InvSqrt2;
    t.ox = launch.offsetX;
    t.oy = launch.offsetY;
    return t;
}

int ResolveLaunchDirection(int nStored, int nFacing, int nInputDir)
{
    const bool right = nFacing == 1;
    switch (nStored) {
    // Stored directions 0 and 1, and 4 and 5, depend on facing: stored 0 gives 2 for a left-facing
    // owner and 3 for a right-facing one, and 1 gives the other. Stored 12 follows the input
    // direction, and any other value passes through unchanged.
    case 0: return right ? 3 : 2;
    case 1: return right ? 2 : 3;
    case 4: return right ? 7 : 6;
    case 5: return right ? 6 : 7;
    case 12: return InputDirToDirection(nInputDir, nFacing);
    default: return nStored;
    }
}

int DirectionAngle(int nDirection)
{
    // Direction 3 points right (180), 6 up (90) and 7 down (270), following VelocityFromAngle; any
    // direction not listed, including 2, gives 0 (left).
    switch (nDirection) {
    case 3: return 180;
    case 6: return 90;
    case 7: return 270;
    case 8: return 45;
    case 9: return 315;
    case 10: return 135;
    case 11: return 225;
    default: return 0;
    }
}

void VelocityFromAngle(SHOTLAUNCH& launch, double dAngle)
{
    // Angle 0 moves left at full speed (vx = -speed) and angle 90 moves up (vy = -speed).
    launch.vx = -std::cos(dAngle * kDegree) * launch.speed;
    launch.vy = -std::sin(dAngle * kDegree) * launch.speed;
}

void LaunchShots(SHOTLIST& list, cCharaBase& owner, const COMMANDINSTANCE& inst, cEdShot& def, int nInputDir)
{
    SHOTLAUNCH launch;
    // The shot's size is given in units of 16: a size of 2 gives 32 x 32.
    launch.width = launch.height = 16 * def.m_nSize;
    launch.direction = ResolveLaunchDirection(static_cast<std::uint8_t>(def.m_nDirection), owner.facing, nInputDir);
    // The screen rectangles of computer-operated objects may be stale here; the placement and the
    // aim read them.
    if (owner.IsComputer()) {
        owner.CalcScreenRect();
    }
    cCharaBase* target = FindChara(owner.target);
    if (target != nullptr && target->IsComputer()) {
        target->CalcScreenRect();
    }
    // Speed is stored in tenths: 25 gives 2.5.
    launch.speed = def.m_nSpeed * 0.1;
    launch.angle = VolleyAngle(def, def.m_nAngle, owner.facing);
    launch.range = def.m_nRange;
    launch.lifetime = def.m_nLifeTime;
    // The repeat byte is read unsigned, so 255 gives 256 volleys.
    const int volleys = static_cast<std::uint8_t>(def.m_nRepeat) + 1;
    const LaunchFunc handler = FindLaunchFunc(static_cast<std::uint8_t>(def.m_nShotKind));
    for (int i = 0; i < volleys; ++i) {
        launch.volleyIndex = static_cast<std::int16_t>(i);
        launch.offsetX = TruncPos(def.GetOffsetX(i, owner.facing));
        launch.offsetY = TruncPos(def.GetOffsetY(i, owner.facing));
        handler(&list, owner, inst, def, launch);
        launch.speed += def.m_nSpeedStep * 0.1;
        // Each volley's angle is worked out from the base angle plus (i + 1) steps, so the jitter
        // of one volley does not carry into the next.
        launch.angle = VolleyAngle(def, def.m_nAngle + def.m_nAngleStep * (i + 1), owner.facing);
        launch.range += def.m_nRangeStep;
        launch.lifetime += def.m_nLifeTimeStep;
    }
}

void LaunchBlockSummon(cCharaBase& owner, const COMMANDINSTANCE& inst, cEdShot& def, int nInputDir)
{
    if (PaletteEntry(CommonPalette.m_PaletteBlock, Stage.m_PaletteBlock, def) == nullptr) {
        return;
    }
    // Block-summon mode 2 tells the stage before the summon is launched.
    if (def.m_nBlockSummon == 2) {
        if (ISummonStage* stage = SummonStage()) {
            stage->BeginBlockSummon();
        }
    }
    LaunchSummon(owner, inst, def, nInputDir, 32, 32);
}

void LaunchCharaSummon(cCharaBase& owner, const COMMANDINSTANCE& inst, cEdShot& def, int nInputDir)
{
    const cEdChara* chara = PaletteEntry(CommonPalette.m_PaletteChara, Stage.m_PaletteChara, def);
    // Only a palette character of operator byte 1 is summoned: every character on the stage is
    // then of kind 1, as placement makes them, and only the hero is of kind 0.
    if (chara == nullptr || chara->m_nController != 1) {
        return;
    }
    // The summon's size is its palette scale times 32.
    const int size = chara->m_nScale * 32;
    LaunchSummon(owner, inst, def, nInputDir, size, size);
}

void LaunchItemSummon(cCharaBase& owner, const COMMANDINSTANCE& inst, cEdShot& def, int nInputDir)
{
    const cEdItem* item = PaletteEntry(CommonPalette.m_PaletteItem, Stage.m_PaletteItem, def);
    if (item == nullptr) {
        return;
    }
    const int size = item->m_nScale * 32;
    LaunchSummon(owner, inst, def, nInputDir, size, size);
}

int AimAngleAtTarget(int x, int y, const cCharaBase& owner, cEdShot& def, SHOTLAUNCH& launch)
{
    const cCharaBase* target = FindChara(owner.target);
    if (target == nullptr) {
        // With no target, the shot fires the way the owner faces: 180 (right) for facing 1, else 0
        // (left).
        return owner.facing == 1 ? 180 : 0;
    }
    const cScroll& camX = CameraX();
    const cScroll& camY = CameraY();
    const double sx = camX.dPos;
    const double sy = camY.dPos;
    const bool autoScrolls = (camX.dSpeed != 0.0 && !camX.bAtLimit) || (camY.dSpeed != 0.0 && !camY.bAtLimit);
    if (autoScrolls && !def.m_bScrollSync && target->syncScroll) {
        // The target rides the camera: aim on the course that meets it.
        const double u = ScrollUnit();
        // The speed is converted into scroll units for the intercept course, then turned back into
        // a launch speed from the velocity that comes out.
        const double sp = (def.m_nSpeed + launch.volleyIndex * def.m_nSpeedStep) * 0.1 / u;
        AimRequest aim;
        aim.target = target;
        aim.fromX = WrapSub(x, TruncPos(sx));
        aim.fromY = WrapSub(y, TruncPos(sy));
        aim.toX = target->ScreenCentreX();
        aim.toY = target->ScreenCentreY();
        aim.speed = sp;
        aim.noFlee = true;
        const AimVelocity v = cGameObject::CalcAimVelocity(aim);
        launch.speed = std::sqrt(v.vx * v.vx + v.vy * v.vy) * u;
        return TruncPos(std::atan2(v.vy, v.vx) * kRadianToDegree + 180.0);
    }
    const double dx = WrapToInt(std::int64_t{TruncPos(sx)} + (target->gfxWidth >> 1) + target->screenLeft - x);
    const double dy = WrapToInt(std::int64_t{TruncPos(sy)} + (target->gfxHeight >> 1) + target->screenTop - y);
    // atan2 plus 180 maps the target's bearing into the angle convention of VelocityFromAngle, and
    // the 0.5 rounds it: a target straight to the right gives 180, which moves right.
    return TruncPos(std::atan2(dy, dx) * kRadianToDegree + 180.0 + 0.5);
}

void PlaceAroundOwner(SHOTLAUNCH& launch, const cCharaBase& owner, double a)
{
    const double k = InvSqrt2;
    const int w = launch.width;
    const int h = launch.height;
    const int L = owner.screenLeft;
    const int T = owner.screenTop;
    const int W = owner.gfxWidth;
    const int H = owner.gfxHeight;
    // r and t combine half the owner's extent and half the object's, scaled by InvSqrt2; the
    // result is the object's top-left corner.
    const double r = k * WrapToInt(std::int64_t{owner.screenBottom} + (h >> 1) - T - (H >> 1) + 1);
    const double t = k * WrapToInt(std::int64_t{w >> 1} + owner.screenRight - L - (W >> 1) + 1);
    // b turns the angle by 225 degrees: at a = 135, b is 360, so the object sits t to the right of
    // and r above the owner's centre, the up-right way that angle fires.
    const double b = (a + 225.0) * kDegree;
    launch.baseX = TruncPos(WrapAdd(L, W >> 1) + CameraX().dPos + (r * std::sin(b) + t * std::cos(b)) - (w >> 1));
    launch.baseY = TruncPos(WrapAdd(T, H >> 1) + CameraY().dPos + (t * std::sin(b) - r * std::cos(b)) - (h >> 1));
}

void SpawnLaunchObject(SHOTLIST* list, SHOTLAUNCH& launch, cCharaBase& owner, const COMMANDINSTANCE& inst, cEdShot& def)
{
    // Without a command or a stage field, nothing is spawned.
    if (inst.command == nullptr || lpStageField == nullptr) {
        return;
    }
    switch (inst.command->m_nKind) {
    case SHOTCMD_SHOT: {
        // Only the shot kind needs a list; launches without one (summons) spawn no shot.
        if (list == nullptr) {
            return;
        }
        cShot shot;
        shot.Init(lpStageField->m_nShotSerial, owner, SHOTCMD_SHOT, def, launch);
        cShot& stored = AddShotObject(*list, shot);
        // The serial moves on only after the shot is stored, so each stored shot takes the next
        // serial.
        ++lpStageField->m_nShotSerial;
        // The target is linked on the stored shot, not on the local copy.
        LinkTarget(stored);
        break;
    }
    case 13: {
        const cEdBlock* block = PaletteEntry(CommonPalette.m_PaletteBlock, Stage.m_PaletteBlock, def);
        ISummonStage* stage = SummonStage();
        if (block != nullptr && stage != nullptr) {
            stage->SummonBlockAt(launch.x, launch.y, owner.facing, def, *block);
        }
        break;
    }
    case 14: {
        const cEdChara* chara = PaletteEntry(CommonPalette.m_PaletteChara, Stage.m_PaletteChara, def);
        ISummonStage* stage = SummonStage();
        if (chara == nullptr || stage == nullptr) {
            return;
        }
        // Reverse summons face away from the owner: facing 0 becomes 1.
        const int facing = def.m_bSummonReverse ? 1 - owner.facing : owner.facing;
        // A faction mode outside 0..2 keeps the character's own faction.
        int faction = chara->m_nFaction;
        if (def.m_nSummonFaction == 1) {
            faction = owner.faction;
        } else if (def.m_nSummonFaction == 2) {
            faction = def.m_nFaction;
        }
        stage->SummonCharaAt(launch.x, launch.y, faction, facing, owner.facing, def, *chara);
        break;
    }
    case 15:
        if (const cEdItem* item = PaletteEntry(CommonPalette.m_PaletteItem, Stage.m_PaletteItem, def)) {
            // The item's lifetime comes from the shot's time-limit setting and its lifetime.
            SummonItem(launch.x, launch.y, *item, SummonLifetime(def.m_bLimitTime, def.m_nLifeTime));
        }
        break;
    default: break;
    }
}
