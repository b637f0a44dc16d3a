// The six launch kinds: "直進A", "直進B", "拡散", "落雷", "爆発", "包囲". Each places its formation
// (baseX, baseY and the steps between its members), gives the velocity and spawns every member.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "core/Int32Math.h"
#include "core/ReportLog.h"
#include "definitions/ShotKindTables.h"
#include "definitions/cEdShot.h"
#include "objects/StageObjects.h"
#include "objects/chara/HeroIdentity.h"
#include "objects/shot/ShotLaunch.h"
#include "project/cSystemData.h"

namespace {

// Radians per degree: angles here are held in degrees and converted just before std::sin and
// std::cos.
constexpr double kDegree = 0.017453292519943295;
// Index of LaunchLightning in kLaunchTable, also used to read that kind's row-count limit from
// ShotKindTable.
constexpr int kLightningKind = 3;

void SetVelocity(SHOTLAUNCH& launch, double vx, double vy)
{
    launch.vx = vx;
    launch.vy = vy;
}

// Shifts the whole formation by the launch's offsets once each placement has chosen its base, so
// every member moves with it.
void AddOffsets(SHOTLAUNCH& launch)
{
    launch.baseX = WrapAdd(launch.baseX, launch.offsetX);
    launch.baseY = WrapAdd(launch.baseY, launch.offsetY);
}

// The rows just above and just below the owner for objects of height h: trunc(sy) + T - h and
// trunc(sy) + B + 1. Like every sum below that holds the owner's screen edges or graphic size,
// they wrap in 32 bits, as games were made against: an owner whose graphic reaches the int limits
// has its edges there. Sums of trunc() results (within +-1e9) and of the bounded sizes, gaps and
// offsets of the definition stay far inside the int range and are written plainly.
int AboveOwner(const LAUNCHTERMS& t)
{
    return WrapToInt(std::int64_t{TruncPos(t.sy)} + t.T - t.h);
}

int BelowOwner(const LAUNCHTERMS& t)
{
    return WrapToInt(std::int64_t{TruncPos(t.sy)} + t.B + 1);
}

// The diagonal start terms shared by straight A and spread.
struct DIAGONAL {
    // Start corners by case number: X8 is the x for 8 and 9 (negative x velocity), X10 for 10 and
    // 11, Y8 the y for 8 and 10 (negative y velocity), Y9 for 9 and 11.
    int X8 = 0, X10 = 0, Y8 = 0, Y9 = 0;
};

DIAGONAL Diagonal(const LAUNCHTERMS& t)
{
    DIAGONAL d;
    // E.g. cx 100, W 32, w 16, k 0.5: (1 - 16 - 8) * 0.5 = -11.5, minus 8 gives 80.5, truncated to
    // 80.
    d.X8 = TruncPos(t.cx + (1 - (t.W >> 1) - (t.w >> 1)) * t.k - (t.w >> 1));
    d.X10 = TruncPos(t.cx + t.k * WrapToInt(std::int64_t{t.R} + (t.w >> 1) - (t.W >> 1) - t.L + 1) - (t.w >> 1));
    d.Y8 = TruncPos(t.cy - t.k * ((t.H >> 1) + (t.h >> 1)) - (t.h >> 1));
    d.Y9 = TruncPos(t.cy + t.k * WrapToInt(std::int64_t{t.B} + (t.h >> 1) - t.T - (t.H >> 1) + 1) - (t.h >> 1));
    return d;
}

// A line of n objects beside the owner, across the direction of motion.
void PlaceStraightA(SHOTLAUNCH& launch, const LAUNCHTERMS& t)
{
    const DIAGONAL d = Diagonal(t);
    const int n1 = t.n - 1;
    const double kv = t.k * t.v;
    // Start of a column near cy: e.g. n 3, g 4, h 16 gives cy - 8 - 24 = cy - 32.
    const int columnY = WrapToInt(std::int64_t{t.cy} - n1 * t.g - t.n * (t.h >> 1));
    const int rowX = WrapToInt(std::int64_t{t.cx} - n1 * t.g - t.n * (t.w >> 1));
    // Diagonal shift of the first member back by n - 1 places, so the line spreads over both sides
    // of the corner start; scaled by k like the start.
    const double alongX = t.k * n1 * (t.g + (t.w >> 1));
    const double alongY = n1 * ((t.h >> 1) + t.g) * t.k;
    // Directions by their velocity: 2 negative x, 3 positive x, 6 negative y, 7 positive y, 8 to
    // 11 the diagonals. Any other value leaves base, steps and velocity as they were, and only the
    // offsets are added.
    switch (launch.direction) {
    case 2:
    case 3:
        // The column sits beside the owner's left edge L or right edge R, and its members step
        // along y.
        launch.baseX = launch.direction == 2 ? TruncPos(t.L + t.sx + 1 - t.w) : TruncPos(t.sx + t.R + 1);
        launch.baseY = columnY;
        launch.stepX = 0;
        launch.stepY = t.s + t.h;
        SetVelocity(launch, launch.direction == 2 ? -t.v : t.v, 0.0);
        break;
    case 6:
    case 7:
        launch.baseX = rowX;
        launch.baseY = launch.direction == 6 ? AboveOwner(t) : BelowOwner(t);
        launch.stepX = t.s + t.w;
        launch.stepY = 0;
        SetVelocity(launch, 0.0, launch.direction == 6 ? -t.v : t.v);
        break;
    case 8:
        // Members step (+x, -y), across the motion (-x, -y); 11 steps the same way and 9 and 10
        // step (+x, +y), so each line lies perpendicular to its velocity.
        launch.baseX = TruncPos(d.X8 - alongX);
        launch.baseY = TruncPos(alongY + d.Y8);
        launch.stepX = t.s + t.w;
        launch.stepY = -t.s - t.h;
        SetVelocity(launch, -kv, -kv);
        break;
    case 9:
        launch.baseX = TruncPos(d.X8 - alongX);
        launch.baseY = TruncPos(d.Y9 - alongY);
        launch.stepX = t.s + t.w;
        launch.stepY = t.s + t.h;
        SetVelocity(launch, -kv, kv);
        break;
    case 10:
        launch.baseX = TruncPos(d.X10 - alongX);
        launch.baseY = TruncPos(d.Y8 - alongY);
        launch.stepX = t.s + t.w;
        launch.stepY = t.s + t.h;
        SetVelocity(launch, kv, -kv);
        break;
    case 11:
        launch.baseX = TruncPos(d.X10 - alongX);
        launch.baseY = TruncPos(alongY + d.Y9);
        launch.stepX = t.s + t.w;
        launch.stepY = -t.h - t.s;
        SetVelocity(launch, kv, kv);
        break;
    default: break;
    }
    AddOffsets(launch);
}

void PlaceStraightARotated(SHOTLAUNCH& launch, const LAUNCHTERMS& t, const cCharaBase& owner, cEdShot& def)
{
    // Without option A only the velocity turns: the line keeps the unrotated placement, and aiming
    // measures from the first member's centre.
    if (!def.m_nShotOptA) {
        PlaceStraightA(launch, t);
        const int c = def.m_bAim ? AimAngleAtTarget(WrapAdd(launch.baseX, t.w >> 1), WrapAdd(launch.baseY, t.h >> 1),
                                                    owner, def, launch)
                                 : DirectionAngle(launch.direction);
        VelocityFromAngle(launch, c + launch.angle);
        return;
    }
    // With option A the start is placed around the owner at the final angle, aimed from the
    // owner's centre moved by its offsets.
    int c = (def.m_bAim ? AimAngleAtTarget(WrapAdd(t.cx, t.ox), WrapAdd(t.cy, t.oy), owner, def, launch)
                        : DirectionAngle(launch.direction)) +
            launch.angle;
    PlaceAroundOwner(launch, owner, c);
    // Aiming is measured again from the placed member's centre, so the velocity and the line
    // follow from where it stands.
    if (def.m_bAim) {
        c = AimAngleAtTarget(t.ox + (t.w >> 1) + launch.baseX, t.oy + (t.h >> 1) + launch.baseY, owner, def, launch) +
            launch.angle;
    }
    const double si = std::sin(c * kDegree);
    const double co = std::cos(c * kDegree);
    const int n1 = t.n - 1;
    // Both branches step along plus or minus (sin c, -cos c), across the angle, starting n - 1
    // places back; the sign test picks which end starts. At c 90 the double cosine is a tiny
    // positive, so the first branch runs, stepX is s + w and stepY truncates to 0.
    if ((si >= 0.0) == (co >= 0.0)) {
        launch.baseX = TruncPos(launch.baseX - si * (t.g + (t.w >> 1)) * n1);
        launch.stepX = TruncPos(si * (t.s + t.w));
        launch.baseY = TruncPos(co * (t.g + (t.h >> 1)) * n1 + launch.baseY);
        launch.stepY = TruncPos(co * (-t.s - t.h));
    } else {
        launch.baseX = TruncPos(si * (t.g + (t.w >> 1)) * n1 + launch.baseX);
        launch.stepX = TruncPos(si * (-t.s - t.w));
        launch.baseY = TruncPos(launch.baseY - co * (t.g + (t.h >> 1)) * n1);
        launch.stepY = TruncPos(co * (t.s + t.h));
    }
    AddOffsets(launch);
    VelocityFromAngle(launch, c);
}

// A column of n objects stacked upwards from the owner's bottom on one side.
void PlaceStraightB(SHOTLAUNCH& launch, const LAUNCHTERMS& t, const cCharaBase& owner)
{
    const int leftX = TruncPos(t.L + t.sx + 1 - t.w);
    const int rightX = TruncPos(t.sx + t.R + 1);
    const double kv = t.k * t.v;
    switch (launch.direction) {
    case 2:
        launch.baseX = leftX;
        SetVelocity(launch, -t.v, 0.0);
        break;
    case 8:
        launch.baseX = leftX;
        SetVelocity(launch, -kv, -kv);
        break;
    case 9:
        launch.baseX = leftX;
        SetVelocity(launch, -kv, kv);
        break;
    case 3:
        launch.baseX = rightX;
        SetVelocity(launch, t.v, 0.0);
        break;
    case 10:
        launch.baseX = rightX;
        SetVelocity(launch, kv, -kv);
        break;
    case 11:
        launch.baseX = rightX;
        SetVelocity(launch, kv, kv);
        break;
    case 6:
    case 7:
        // Vertical motion takes the side the owner faces: facing 1 uses the right edge, any other
        // value the left.
        launch.baseX = owner.facing == 1 ? rightX : leftX;
        SetVelocity(launch, 0.0, launch.direction == 6 ? -t.v : t.v);
        break;
    default: break;
    }
    // Stacked upwards from the owner's bottom row B for every direction, including one outside the
    // cases, which keeps its old baseX and velocity.
    launch.baseY = WrapToInt(std::int64_t{TruncPos(t.sy)} + t.B - t.h + 1);
    launch.stepX = 0;
    launch.stepY = -t.s - t.h;
    AddOffsets(launch);
}

void PlaceStraightBRotated(SHOTLAUNCH& launch, const LAUNCHTERMS& t, const cCharaBase& owner, cEdShot& def)
{
    PlaceStraightB(launch, t, owner);
    const int c = def.m_bAim ? AimAngleAtTarget(WrapAdd(launch.baseX, t.w >> 1), WrapAdd(launch.baseY, t.h >> 1), owner,
                                                def, launch)
                             : DirectionAngle(launch.direction);
    VelocityFromAngle(launch, c + launch.angle);
}

// n objects from (baseX, baseY) along (stepX, stepY).
void SpawnLine(SHOTLIST* list, cCharaBase& owner, const COMMANDINSTANCE& inst, cEdShot& def, SHOTLAUNCH& launch, int n)
{
    // Writes positions into launch itself; after the loop x and y are one step past the last
    // member, and n of 0 or less spawns nothing.
    launch.x = launch.baseX;
    launch.y = launch.baseY;
    for (int i = 0; i < n; ++i) {
        SpawnLaunchObject(list, launch, owner, inst, def);
        launch.x = WrapAdd(launch.x, launch.stepX);
        launch.y = WrapAdd(launch.y, launch.stepY);
    }
}

void LaunchStraightA(SHOTLIST* list, cCharaBase& owner, const COMMANDINSTANCE& inst, cEdShot& def, SHOTLAUNCH& launch)
{
    const LAUNCHTERMS t = LaunchTerms(owner, def, launch);
    // The plain placement is used only with no angle and no aiming; otherwise the rotated path
    // sets the velocity even when option A is off.
    if (launch.angle == 0 && !def.m_bAim) {
        PlaceStraightA(launch, t);
    } else {
        PlaceStraightARotated(launch, t, owner, def);
    }
    SpawnLine(list, owner, inst, def, launch, t.n);
}

void LaunchStraightB(SHOTLIST* list, cCharaBase& owner, const COMMANDINSTANCE& inst, cEdShot& def, SHOTLAUNCH& launch)
{
    const LAUNCHTERMS t = LaunchTerms(owner, def, launch);
    if (launch.angle == 0 && !def.m_bAim) {
        PlaceStraightB(launch, t, owner);
    } else {
        PlaceStraightBRotated(launch, t, owner, def);
    }
    SpawnLine(list, owner, inst, def, launch, t.n);
}

// One point touching the owner on the side of the direction.
void PlaceSpread(SHOTLAUNCH& launch, const LAUNCHTERMS& t)
{
    const DIAGONAL d = Diagonal(t);
    switch (launch.direction) {
    case 2:
        launch.baseX = WrapToInt(std::int64_t{TruncPos(t.sx)} + t.L - t.w + 1);
        launch.baseY = WrapSub(t.cy, t.h >> 1);
        break;
    case 3:
        launch.baseX = WrapToInt(std::int64_t{TruncPos(t.sx)} + t.R + 1);
        launch.baseY = WrapSub(t.cy, t.h >> 1);
        break;
    case 6:
        launch.baseX = WrapSub(t.cx, t.w >> 1);
        launch.baseY = AboveOwner(t);
        break;
    case 7:
        launch.baseX = WrapSub(t.cx, t.w >> 1);
        launch.baseY = BelowOwner(t);
        break;
    case 8:
        launch.baseX = d.X8;
        launch.baseY = d.Y8;
        break;
    case 9:
        launch.baseX = d.X8;
        launch.baseY = d.Y9;
        break;
    case 10:
        launch.baseX = d.X10;
        launch.baseY = d.Y8;
        break;
    case 11:
        launch.baseX = d.X10;
        launch.baseY = d.Y9;
        break;
    default: break;
    }
    AddOffsets(launch);
}

void LaunchSpread(SHOTLIST* list, cCharaBase& owner, const COMMANDINSTANCE& inst, cEdShot& def, SHOTLAUNCH& launch)
{
    const LAUNCHTERMS t = LaunchTerms(owner, def, launch);
    // Placement around the owner happens only when option A is set and an angle or aiming is
    // present; otherwise the fixed side point is used.
    if ((launch.angle == 0 && !def.m_bAim) || !def.m_nShotOptA) {
        PlaceSpread(launch, t);
    } else {
        const int a = (def.m_bAim ? AimAngleAtTarget(WrapAdd(t.cx, t.ox), WrapAdd(t.cy, t.oy), owner, def, launch)
                                  : DirectionAngle(launch.direction)) +
                      launch.angle;
        PlaceAroundOwner(launch, owner, a);
        AddOffsets(launch);
    }
    double c = def.m_bAim ? AimAngleAtTarget(WrapAdd(launch.baseX, t.w >> 1), WrapAdd(launch.baseY, t.h >> 1), owner,
                                             def, launch)
                          : DirectionAngle(launch.direction);
    c += launch.angle;
    // Centres the fan on c with p1 degrees between members. E.g. n 3, p1 10: start c - 10, giving
    // c - 10, c, c + 10; n 4: start c - 15, giving -15, -5, 5, 15 around c.
    c -= (t.n % 2 == 1) ? (t.n >> 1) * t.p1 : ((t.n >> 1) - 0.5) * t.p1;
    launch.x = launch.baseX;
    launch.y = launch.baseY;
    for (int i = 0; i < t.n; ++i) {
        VelocityFromAngle(launch, c);
        SpawnLaunchObject(list, launch, owner, inst, def);
        c += t.p1;
    }
}

// The reference object of the lightning and surround kinds by the definition's origin, or null.
const cCharaBase* Reference(const cCharaBase& owner, const cEdShot& def)
{
    // 0 is the owner's target looked up by FindChara, 1 Hero(), 2 the owner itself; any other
    // origin gives null and the caller spawns nothing.
    switch (def.m_nOrigin) {
    case 0: return FindChara(owner.target);
    case 1: return Hero();
    case 2: return &owner;
    default: return nullptr;
    }
}

// Objects entering from the screen edge opposite to their motion, in rows around the reference.
void PlaceLightning(SHOTLAUNCH& launch, const LAUNCHTERMS& t, const cCharaBase& ref)
{
    // Edges and graphic size come from the reference, not the owner, so the formation lines up
    // with the reference.
    const int L = ref.screenLeft;
    const int T = ref.screenTop;
    const int W = ref.gfxWidth;
    const int H = ref.gfxHeight;
    // When this system flag is set, members in a line touch with no gap s between them.
    const bool q = SystemData.bPlacementVariant != 0;
    // c spaces parallel rows and f is the shift that centres p2 rows. E.g. p3 2, p2 3: c 32, f 32,
    // rows at -32, 0, +32; p2 4: e 32, f 48, rows at -48, -16, 16, 48.
    const int c = 16 * t.p3;
    const int e = WrapMul((t.p2 - 1) >> 1, c);
    const int f = (t.p2 % 2 != 0) ? e : WrapAdd(e, 8 * t.p3);
    const bool rows = t.p2 >= 2;
    const double k = t.k;
    const double kv = k * t.v;
    launch.rowStepX = launch.rowStepY = 0;
    const int mx = WrapAdd(L, W >> 1);
    const int my = WrapAdd(T, H >> 1);
    switch (launch.direction) {
    case 2:
    case 3:
        // Horizontal motion starts at the side it moves away from: x at sx + 640 - w for 2, at sx
        // for 3, in the reference's centre row.
        launch.baseX = launch.direction == 2 ? TruncPos(t.sx + 640 - t.w) : TruncPos(t.sx);
        launch.baseY = WrapToInt(std::int64_t{TruncPos(t.sy)} + (H >> 1) + T - (t.h >> 1));
        launch.stepX = launch.direction == 2 ? (q ? -t.w : -t.w - t.s) : (q ? t.w : t.s + t.w);
        launch.stepY = 0;
        SetVelocity(launch, launch.direction == 2 ? -t.v : t.v, 0.0);
        if (rows) {
            launch.rowStepY = c;
            launch.baseY = WrapSub(launch.baseY, f);
        }
        break;
    case 6:
    case 7:
        launch.baseX = WrapToInt(std::int64_t{TruncPos(t.sx)} + (W >> 1) + L - (t.w >> 1));
        launch.baseY = launch.direction == 6 ? TruncPos(t.sy + 480 - t.h) : TruncPos(t.sy);
        launch.stepX = 0;
        launch.stepY = launch.direction == 6 ? (q ? -t.h : -t.s - t.h) : (q ? t.h : t.s + t.h);
        SetVelocity(launch, 0.0, launch.direction == 6 ? -t.v : t.v);
        if (rows) {
            launch.rowStepX = c;
            launch.baseX = WrapSub(launch.baseX, f);
        }
        break;
    case 8: {
        // The start lies on the diagonal through (mx, my) where it first meets an edge; the
        // smaller of G and D decides. E.g. mx 500, my 200: G 140, D 280, so x is 640 - w and y is
        // 200 + 140 - h, both plus sx and sy.
        const int G = WrapSub(640, mx);
        const int D = WrapSub(480, my);
        launch.baseX = G < D ? TruncPos(t.sx + 640 - t.w) : TruncPos(t.sx + mx + D - t.w);
        launch.baseY = G < D ? TruncPos(t.sy + my + G - t.h) : TruncPos(t.sy + 480 - t.h);
        launch.stepX = TruncPos(k * (q ? -t.w : -t.w - t.s));
        launch.stepY = TruncPos(k * (q ? -t.h : -t.s - t.h));
        SetVelocity(launch, -kv, -kv);
        break;
    }
    case 9: {
        const int G = WrapSub(640, mx);
        const int D = my;
        launch.baseX = G < D ? TruncPos(t.sx + 640 - t.w) : TruncPos(t.sx + mx + D - t.w);
        launch.baseY = G < D ? TruncPos(t.sy + my - G) : TruncPos(t.sy);
        launch.stepX = TruncPos(k * (q ? -t.w : -t.s - t.w));
        launch.stepY = TruncPos(k * (q ? t.h : t.s + t.h));
        SetVelocity(launch, -kv, kv);
        break;
    }
    case 10: {
        const int G = mx;
        const int D = WrapSub(480, my);
        launch.baseX = G < D ? TruncPos(t.sx) : TruncPos(t.sx + G - D);
        launch.baseY = G < D ? TruncPos(t.sy + my + G - t.h) : TruncPos(t.sy + 480 - t.h);
        launch.stepX = TruncPos(k * (q ? t.w : t.s + t.w));
        launch.stepY = TruncPos(k * (q ? -t.h : -t.s - t.h));
        SetVelocity(launch, kv, -kv);
        break;
    }
    case 11: {
        const int G = mx;
        const int D = my;
        launch.baseX = G < D ? TruncPos(t.sx) : TruncPos(t.sx + G - D);
        launch.baseY = G < D ? TruncPos(t.sy + my - G) : TruncPos(t.sy);
        launch.stepX = TruncPos(k * (q ? t.w : t.s + t.w));
        launch.stepY = TruncPos(k * (q ? t.h : t.s + t.h));
        SetVelocity(launch, kv, kv);
        break;
    }
    default: break;
    }
    // Diagonal rows lie across the motion: the row step is (ck, -ck) for 8 and 11 and (ck, ck) for
    // 9 and 10, and the base moves back by k * f to centre them.
    if (rows && launch.direction >= 8 && launch.direction <= 11) {
        const int ck = TruncPos(c * k);
        const int kf = TruncPos(k * f);
        const bool falling = launch.direction == 8 || launch.direction == 11;
        launch.rowStepX = ck;
        launch.rowStepY = falling ? -ck : ck;
        launch.baseX -= kf;
        launch.baseY += falling ? kf : -kf;
    }
    AddOffsets(launch);
}

void LaunchLightning(SHOTLIST* list, cCharaBase& owner, const COMMANDINSTANCE& inst, cEdShot& def, SHOTLAUNCH& launch)
{
    const cCharaBase* ref = Reference(owner, def);
    if (ref == nullptr) {
        return;
    }
    const LAUNCHTERMS t = LaunchTerms(owner, def, launch);
    PlaceLightning(launch, t, *ref);
    // A nonzero angle turns only the velocity; the placement above is kept.
    if (launch.angle != 0) {
        VelocityFromAngle(launch, launch.angle + DirectionAngle(launch.direction));
    }
    // A stored row count beyond the editor's range would spawn without bound.
    const int rows = std::min(t.p2, static_cast<int>(ShotKindTable()[kLightningKind].Param[1].nMax));
    int x = launch.baseX;
    int y = launch.baseY;
    // t.n lines along (stepX, stepY), each spawning rows members along the row step: n 3 and rows
    // 2 give 6 objects. Each line works on a copy, so launch's own x and y are not written.
    for (int i = 0; i < t.n; ++i) {
        SHOTLAUNCH row = launch;
        row.x = x;
        row.y = y;
        for (int j = 0; j < rows; ++j) {
            SpawnLaunchObject(list, row, owner, inst, def);
            row.x = WrapAdd(row.x, row.rowStepX);
            row.y = WrapAdd(row.y, row.rowStepY);
        }
        x += launch.stepX;
        y += launch.stepY;
    }
}

void LaunchExplosion(SHOTLIST* list, cCharaBase& owner, const COMMANDINSTANCE& inst, cEdShot& def, SHOTLAUNCH& launch)
{
    const LAUNCHTERMS t = LaunchTerms(owner, def, launch);
    // All members start at the owner's graphic centre, moved by the offsets added after
    // truncation.
    launch.baseX = TruncPos(WrapAdd(t.L, t.W >> 1) + t.sx - (t.w >> 1)) + t.ox;
    launch.baseY = TruncPos(WrapAdd(t.T, t.H >> 1) + t.sy - (t.h >> 1)) + t.oy;
    // Angles are 360 / n apart from the direction angle plus the launch angle: n 4 gives +0, +90,
    // +180, +270. The division sits inside the loop, so n of 0 or less never reaches it.
    double c = DirectionAngle(launch.direction) + launch.angle;
    for (int i = 0; i < t.n; ++i) {
        VelocityFromAngle(launch, c);
        launch.x = launch.baseX;
        launch.y = launch.baseY;
        SpawnLaunchObject(list, launch, owner, inst, def);
        c += 360.0 / t.n;
    }
}

void LaunchSurround(SHOTLIST* list, cCharaBase& owner, const COMMANDINSTANCE& inst, cEdShot& def, SHOTLAUNCH& launch)
{
    const cCharaBase* ref = Reference(owner, def);
    if (ref == nullptr) {
        return;
    }
    const LAUNCHTERMS t = LaunchTerms(owner, def, launch);
    const double r = 16.0 * t.p1;
    const int x0 = TruncPos(ref->ScreenCentreX() + t.sx - (t.w >> 1) + t.ox);
    const int y0 = TruncPos(ref->ScreenCentreY() + t.sy - (t.h >> 1) + t.oy);
    double c = DirectionAngle(launch.direction) + launch.angle;
    for (int i = 0; i < t.n; ++i) {
        // E.g. p1 2, c 0: x0 + trunc(32.5) = x0 + 32; at c 90 the cosine term is near zero and 0.5
        // truncates to 0.
        launch.x = TruncPos(r * std::cos(c * kDegree) + 0.5) + x0;
        launch.y = TruncPos(r * std::sin(c * kDegree) + 0.5) + y0;
        VelocityFromAngle(launch, c);
        SpawnLaunchObject(list, launch, owner, inst, def);
        c += 360.0 / t.n;
    }
}

// Index is the launch kind: 0 straight A, 1 straight B, 2 spread, 3 lightning, 4 explosion, 5
// surround.
const std::array<LaunchFunc, kLaunchKindCount> kLaunchTable = {
    LaunchStraightA, LaunchStraightB, LaunchSpread, LaunchLightning, LaunchExplosion, LaunchSurround,
};

}  // namespace

LaunchFunc FindLaunchFunc(int nKind)
{
    // Out-of-range kinds fall back to kind 0 and are logged once per low byte, so 6 and 262 share
    // a slot and only the first is reported; -1 and 255 share slot 255.
    if (nKind < 0 || nKind >= kLaunchKindCount) {
        static std::array<bool, 256> reported{};
        if (!reported[nKind & 0xFF]) {
            reported[nKind & 0xFF] = true;
            ReportLog("Shot launch kind %d is unknown; it launches as kind 0\n", nKind);
        }
        nKind = 0;
    }
    return kLaunchTable[nKind];
}
