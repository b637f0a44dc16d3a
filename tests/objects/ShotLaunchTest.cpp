// The launch kinds of the shot command: per kind a table of (settings, expected volley: count,
// positions, velocities), the expected values computed from the placement formulas with the
// owner's screen rectangle; the volley loop (angles, speeds, mirroring, jitter, offsets), aiming
// and the summon launches.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "ShotTestSupport.h"
#include "definitions/cEdCommonPalette.h"
#include "objects/ISummonStage.h"
#include "objects/StageSpeed.h"
#include "objects/shot/ShotLaunch.h"
#include "platform/win/Random.h"

namespace {

using shottest::kDeg;
using shottest::kK;
using shottest::kSx;
using shottest::kSy;
using shottest::ShotTest;

// The owner: a 32 x 32 character at world (640, 480), so its screen rectangle is (320, 160) ..
// (351, 191) and its graphic centre in world pixels (656, 496). The shots are 16 x 16.
constexpr double kOwnerX = 640;
constexpr double kOwnerY = 480;
// R and B are inclusive edges (R = L + W - 1, B = T + H - 1), so a place just right of or below
// the owner is R + 1 or B + 1, and one just left of or above it is L - w + 1 or T - h.
constexpr int L = 320;
constexpr int T = 160;
constexpr int R = 351;
constexpr int B = 191;
constexpr int W = 32;
constexpr int H = 32;
// The owner's graphic centre in world pixels, as the screen centre plus the scroll offsets kSx and
// kSy; aim angles and several placements start from this point.
constexpr int CX = kSx + L + (W >> 1);
constexpr int CY = kSy + T + (H >> 1);
// The size of every shot in these launches; only half of each, w >> 1 and h >> 1, appears in the
// centring formulas.
constexpr int w = 16;
constexpr int h = 16;

// Truncates toward zero, like the placement code's conversion to int, so negative places round up:
// Tr(-31.5) is -31, not -32.
int Tr(double d)
{
    return static_cast<int>(d);
}

// One expected shot: its world position in whole pixels and its velocity in pixels per frame. Run
// compares that velocity with stepVx and stepVy multiplied by the scroll unit.
struct LAUNCHPOINT {
    int x;
    int y;
    double vx;
    double vy;
};

// One launch setting and its expected volley, in Run's shot order; an empty expected list means
// the launch must make no shots.
struct LAUNCHCASE {
    const char* szName;
    int nKind;
    int nDirection;  // stored code
    // 0 for a left-facing owner, 1 for a right-facing one, as the case names use it.
    int nFacing;
    int nCount;
    int p1, p2, p3;
    int nAngle;
    int bRotate;
    std::vector<LAUNCHPOINT> expected;
};

// A line of n points from (x0, y0) by (dx, dy), all with one velocity.
std::vector<LAUNCHPOINT> Line(int n, int x0, int y0, int dx, int dy, double vx, double vy)
{
    // Each point is offset from (x0, y0) by i times (dx, dy), so dx and dy are the full pitch
    // between neighbours, shot size plus gap.
    std::vector<LAUNCHPOINT> out;
    for (int i = 0; i < n; ++i) {
        out.push_back({x0 + i * dx, y0 + i * dy, vx, vy});
    }
    return out;
}

// n points at one place with the velocities of the given angles at speed v.
std::vector<LAUNCHPOINT> Fan(int x, int y, const std::vector<double>& angles, double v)
{
    // Angles run so that 0 moves left and 90 moves up (screen y grows downward): angle 0 gives
    // (-v, 0), 90 gives (0, -v), 180 gives (v, 0).
    std::vector<LAUNCHPOINT> out;
    for (double a : angles) {
        out.push_back({x, y, -std::cos(a * kDeg) * v, -std::sin(a * kDeg) * v});
    }
    return out;
}

// Runs table cases against the fixture's shared definition from ShotTest and compares each
// resulting shot with the table.
class ShotLaunchTest : public ShotTest {
protected:
    // Run sets only the fields in the case; any other definition field set earlier in the same
    // test (origin, aim) stays in force for every case run after it.
    void Run(const LAUNCHCASE& c)
    {
        SCOPED_TRACE(c.szName);
        // Both lists are emptied first, so the shots found afterwards are exactly this launch's
        // volley and the owner is the only character.
        ClearShots();
        CharaList.clear();
        // The owner gets source 100 and faction 1; only its facing changes between cases.
        cChara& owner = AddChara(100, kOwnerX, kOwnerY, c.nFacing, 1);
        Def().m_nShotKind = static_cast<std::int8_t>(c.nKind);
        Def().m_nDirection = static_cast<std::int8_t>(c.nDirection);
        Def().m_nCount = static_cast<std::int8_t>(c.nCount);
        Def().m_nKindParam[0] = static_cast<std::int16_t>(c.p1);
        Def().m_nKindParam[1] = static_cast<std::int16_t>(c.p2);
        Def().m_nKindParam[2] = static_cast<std::int16_t>(c.p3);
        Def().m_nAngle = static_cast<std::int16_t>(c.nAngle);
        // The rotate flag of the cases lives in the first shot option byte.
        Def().m_nShotOptA = static_cast<std::int8_t>(c.bRotate);
        LaunchShots(field.m_ShotList, owner, inst, Def(), 0);
        const double u = ScrollUnit();
        const std::vector<cShot*> shots = Shots();
        // ASSERT rather than EXPECT, so a wrong count stops the case before the loop indexes past
        // the end of the expected list.
        ASSERT_EQ(shots.size(), c.expected.size());
        for (std::size_t i = 0; i < shots.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(shots[i]->x, c.expected[i].x);
            EXPECT_EQ(shots[i]->y, c.expected[i].y);
            // Velocities are compared to 1e-9 because the expected ones come from sin and cos,
            // while positions are whole pixels and compared exactly.
            EXPECT_NEAR(shots[i]->stepVx * u, c.expected[i].vx, 1e-9);
            EXPECT_NEAR(shots[i]->stepVy * u, c.expected[i].vy, 1e-9);
        }
    }
};

TEST_F(ShotLaunchTest, StraightAPlacesALineBesideTheOwner)
{
    const double v = 2.0;
    // Both components of a diagonal velocity are expected as kK times the launch speed.
    const double kv = kK * v;
    // Base corners for the diagonal cases, spelled as the placement formulas with the owner's
    // rectangle; the diagonal lines then step back by kK times a shot width plus half a gap.
    const int X8 = Tr(CX + (1 - (W >> 1) - (w >> 1)) * kK - (w >> 1));
    const int Y8 = Tr(CY - kK * ((H >> 1) + (h >> 1)) - (h >> 1));
    const int X10 = Tr(CX + kK * (R + (w >> 1) - (W >> 1) - L + 1) - (w >> 1));
    const int Y9 = Tr(CY + kK * (B + (h >> 1) - T - (H >> 1) + 1) - (h >> 1));
    // Rotated about the owner at 90 degrees with a gap of 1 for two shots.
    const double r = kK * (B + (h >> 1) - T - (H >> 1) + 1);
    const double t = kK * ((w >> 1) + R - L - (W >> 1) + 1);
    const double b = (90 + 225) * kDeg;
    const int rx = Tr(L + (W >> 1) + kSx + (r * std::sin(b) + t * std::cos(b)) - (w >> 1));
    const int ry = Tr(T + (H >> 1) + kSy + (t * std::sin(b) - r * std::cos(b)) - (h >> 1));
    const double si = std::sin(90 * kDeg);
    const double co = std::cos(90 * kDeg);
    // Columns: name, kind, direction, facing, count, three kind parameters, angle, rotate,
    // expected. First case: three 16-pixel shots with a 16-pixel gap span 3 x 16 + 2 x 16 = 80, so
    // the first sits 40 = 16 + 24 above the owner's centre row and each next one 32 lower.
    const LAUNCHCASE cases[] = {
        {"left, three with gap 1: centred on the owner", 0, 2, 0, 3, 1, 0, 0, 0, 0,
         Line(3, L + kSx + 1 - w, CY - 16 - 24, 0, 32, -v, 0)},
        {"front of a right-facing owner is right", 0, 0, 1, 3, 1, 0, 0, 0, 0,
         Line(3, kSx + R + 1, CY - 16 - 24, 0, 32, v, 0)},
        {"back of a right-facing owner is left", 0, 1, 1, 1, 0, 0, 0, 0, 0,
         Line(1, L + kSx + 1 - w, CY - 8, 0, 0, -v, 0)},
        {"up, two with gap 2", 0, 6, 0, 2, 2, 0, 0, 0, 0, Line(2, CX - 16 - 16, kSy + T - h, 48, 0, 0, -v)},
        {"down, two without gap", 0, 7, 0, 2, 0, 0, 0, 0, 0, Line(2, CX - 16, kSy + B + 1, 16, 0, 0, v)},
        {"front-Y of a left-facing owner is up", 0, 4, 0, 1, 0, 0, 0, 0, 0, Line(1, CX - 8, kSy + T - h, 0, 0, 0, -v)},
        {"up-left diagonal", 0, 8, 0, 2, 1, 0, 0, 0, 0,
         Line(2, Tr(X8 - kK * (8 + 8)), Tr((8 + 8) * kK + Y8), 32, -32, -kv, -kv)},
        {"down-right diagonal", 0, 11, 0, 2, 1, 0, 0, 0, 0,
         Line(2, Tr(X10 - kK * (8 + 8)), Tr((8 + 8) * kK + Y9), 32, -32, kv, kv)},
        {"angle 30 keeps the unrotated place", 0, 2, 0, 1, 0, 0, 0, 30, 0,
         Line(1, L + kSx + 1 - w, CY - 8, 0, 0, -std::cos(30 * kDeg) * v, -std::sin(30 * kDeg) * v)},
        {"rotated to 90 degrees around the owner", 0, 2, 0, 2, 1, 0, 0, 90, 1,
         Line(2, Tr(rx - si * (8 + 8) * 1), Tr(co * (8 + 8) * 1 + ry), Tr(si * (16 + 16)), Tr(co * (-16 - 16)),
              -std::cos(90 * kDeg) * v, -std::sin(90 * kDeg) * v)},
    };
    for (const LAUNCHCASE& c : cases) Run(c);
}

TEST_F(ShotLaunchTest, StraightBStacksAColumnFromTheOwnersBottom)
{
    // Unlike straight A, the column does not centre on the owner: the first shot's bottom lines up
    // with the owner's bottom edge and each next one sits higher.
    const double v = 2.0;
    const double kv = kK * v;
    // The shot covers rows B - h + 1 .. B, so its bottom row is the owner's bottom row B.
    const int bottomY = kSy + B - h + 1;
    // With no gap the column steps by one shot height (16), with gap 1 by 32. Direction right is
    // the 180-degree course here, so angle 90 makes the expected course 270.
    const LAUNCHCASE cases[] = {
        {"left, three with gap 1", 1, 2, 0, 3, 1, 0, 0, 0, 0, Line(3, L + kSx + 1 - w, bottomY, 0, -32, -v, 0)},
        {"up from a right-facing owner rises on its right", 1, 6, 1, 2, 0, 0, 0, 0, 0,
         Line(2, kSx + R + 1, bottomY, 0, -16, 0, -v)},
        {"up from a left-facing owner rises on its left", 1, 6, 0, 1, 0, 0, 0, 0, 0,
         Line(1, L + kSx + 1 - w, bottomY, 0, 0, 0, -v)},
        {"down-left", 1, 9, 0, 1, 0, 0, 0, 0, 0, Line(1, L + kSx + 1 - w, bottomY, 0, 0, -kv, kv)},
        {"right with angle 90 turns up", 1, 3, 0, 1, 0, 0, 0, 90, 0,
         Line(1, kSx + R + 1, bottomY, 0, 0, -std::cos(270 * kDeg) * v, -std::sin(270 * kDeg) * v)},
    };
    for (const LAUNCHCASE& c : cases) Run(c);
}

// Every shot of a spread starts at one point; angles fan out evenly from the direction by the
// first kind parameter.
TEST_F(ShotLaunchTest, SpreadFansAroundTheDirectionFromOnePoint)
{
    const double v = 2.0;
    // The point around the owner at 90 degrees (above it).
    const double r = kK * (B + (h >> 1) - T - (H >> 1) + 1);
    const double t = kK * ((w >> 1) + R - L - (W >> 1) + 1);
    const double b = (90 + 225) * kDeg;
    const int rx = Tr(L + (W >> 1) + kSx + (r * std::sin(b) + t * std::cos(b)) - (w >> 1));
    const int ry = Tr(T + (H >> 1) + kSy + (t * std::sin(b) - r * std::cos(b)) - (h >> 1));
    // The first shot sits (n - 1) x step / 2 before the direction's angle: four at 10 apart around
    // 0 start at -15, and two at 90 apart around down (270) give 225 and 315.
    const LAUNCHCASE cases[] = {
        {"four 10 degrees apart around 0 (345, 355, 5, 15)", 2, 2, 0, 4, 10, 0, 0, 0, 0,
         Fan(kSx + L - w + 1, CY - 8, {-15, -5, 5, 15}, v)},
        {"three 20 degrees apart around right", 2, 3, 0, 3, 20, 0, 0, 0, 0,
         Fan(kSx + R + 1, CY - 8, {160, 180, 200}, v)},
        {"down", 2, 7, 0, 2, 90, 0, 0, 0, 0, Fan(CX - 8, kSy + B + 1, {225, 315}, v)},
        {"rotated to 90 degrees: from above the owner", 2, 2, 0, 2, 20, 0, 0, 90, 1, Fan(rx, ry, {80, 100}, v)},
    };
    for (const LAUNCHCASE& c : cases) Run(c);
}

TEST_F(ShotLaunchTest, LightningEntersFromTheScreenEdgeInCentredRows)
{
    const double v = 2.0;
    const double kv = kK * v;
    // Three rows 16 pixels apart, centred on the owner (f = 16); columns 32 apart (gap 1).
    std::vector<LAUNCHPOINT> rows;
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 3; ++j) {
            rows.push_back({Tr(kSx + 640 - w) - 32 * i, kSy + (H >> 1) + T - (h >> 1) - 16 + 16 * j, -v, 0});
        }
    }
    // Two rows along the direction down: f = 0 + 8, rows 16 apart across it.
    const int x7 = kSx + (W >> 1) + L - (w >> 1) - 8;
    const std::vector<LAUNCHPOINT> down = {{x7, kSy, 0, v}, {x7 + 16, kSy, 0, v}};
    // Down-right from the owner's centre (336, 176): the top edge is nearer than the left edge.
    const int mx = L + (W >> 1);
    const int my = T + (H >> 1);
    const LAUNCHCASE cases[] = {
        {"left, two columns of three rows", 3, 2, 0, 2, 1, 3, 1, 0, 0, rows},
        {"down, one column of two rows", 3, 7, 0, 1, 1, 2, 1, 0, 0, down},
        {"down-right", 3, 11, 0, 1, 1, 1, 0, 0, 0, {{Tr(kSx + mx - my), kSy, kv, kv}}},
    };
    // Run leaves the origin alone, so origin 2 holds for every case here; the reference test shows
    // kinds 3 and 5 launch nothing with origin 0, 3 or -1 and no target.
    Def().m_nOrigin = 2;
    for (const LAUNCHCASE& c : cases) Run(c);
}

TEST_F(ShotLaunchTest, OldLightningLinesUpWithoutTheGap)
{
    // With the placement variant set, the second shot sits 16 pixels behind the first along the
    // course, and the gap parameter no longer spaces the columns.
    SystemData.bPlacementVariant = 1;
    Def().m_nOrigin = 2;
    Run({"left, gap 1 ignored", 3, 2, 0, 2, 1, 1, 0, 0, 0,
         Line(2, Tr(kSx + 640 - w), kSy + (H >> 1) + T - (h >> 1), -16, 0, -2.0, 0)});
}

TEST_F(ShotLaunchTest, ExplosionAndSurroundSpreadEvenlyAroundACentre)
{
    const double v = 2.0;
    // The top-left that puts a shot's centre on the owner's centre, the point explosion and
    // surround shots spread from.
    const int ex = Tr(L + (W >> 1) + kSx - (w >> 1));
    const int ey = Tr(T + (H >> 1) + kSy - (h >> 1));
    std::vector<LAUNCHPOINT> ring;
    for (double a : {0.0, 90.0, 180.0, 270.0}) {
        // Surround places each shot at radius 32 (2 half-blocks of 16) and rounds by adding 0.5
        // and truncating, so the leftmost shot gets Tr(-32 + 0.5) = -31, and the near-zero 32 cos
        // 90 becomes 0.
        ring.push_back({Tr(32 * std::cos(a * kDeg) + 0.5) + ex, Tr(32 * std::sin(a * kDeg) + 0.5) + ey,
                        -std::cos(a * kDeg) * v, -std::sin(a * kDeg) * v});
    }
    // An explosion's n shots sit 360 / n apart: three turned by 45 expect 225, 345 and 465 (the
    // course of 105), each 120 apart.
    const LAUNCHCASE cases[] = {
        {"explosion of four", 4, 2, 0, 4, 0, 0, 0, 0, 0, Fan(ex, ey, {0, 90, 180, 270}, v)},
        {"explosion of three turned by 45", 4, 3, 0, 3, 0, 0, 0, 45, 0, Fan(ex, ey, {225, 345, 465}, v)},
        {"surround of four at radius 2", 5, 2, 0, 4, 2, 0, 0, 0, 0, ring},
    };
    Def().m_nOrigin = 2;
    for (const LAUNCHCASE& c : cases) Run(c);
    // These two checks pin the ring itself: the velocity is the negated direction, so each
    // surround shot moves toward the centre.
    EXPECT_EQ(ring[0].x, ex + 32);  // right of the centre, moving left towards it
    EXPECT_EQ(ring[1].y, ey + 32);  // below
}

// The launch makes exactly 50 shots, so a row count of 30000 is capped at the top of the editor's
// range.
TEST_F(ShotLaunchTest, LightningRowsStayWithinTheEditorsRange)
{
    cChara& owner = AddChara(100, kOwnerX, kOwnerY, 0, 1);
    Def().m_nOrigin = 2;
    Def().m_nShotKind = 3;
    Def().m_nDirection = 7;
    Def().m_nKindParam[1] = 30000;  // rows "列の数": 1..50 in the editor
    LaunchShots(field.m_ShotList, owner, inst, Def(), 0);
    EXPECT_EQ(field.m_ShotList.size(), 50u);
}

TEST_F(ShotLaunchTest, LightningAndSurroundNeedTheirReference)
{
    // Both kinds, three origins each; the origin set in the loop stays in the definition after
    // this test's last Run.
    for (int kind : {3, 5}) {
        for (int origin : {0, 3, -1}) {
            Def().m_nOrigin = static_cast<std::int8_t>(origin);
            Run({"no target, or an origin outside 0..2", kind, 2, 0, 2, 1, 1, 0, 0, 0, {}});
        }
    }
}

TEST_F(ShotLaunchTest, AimTurnsTheVolleyTowardTheTargetOrTheFacing)
{
    // With aiming, placement still follows the stored direction but the course follows the facing:
    // direction right with a left-facing owner places the shot at the right edge, moving left.
    Def().m_bAim = 1;
    // Without a target the angle follows the owner's facing, whatever the direction says.
    Run({"no target, facing left", 0, 3, 0, 1, 0, 0, 0, 0, 0, Line(1, kSx + R + 1, CY - 8, 0, 0, -2.0, 0)});
    Run({"no target, facing right", 0, 2, 1, 1, 0, 0, 0, 0, 0, Line(1, L + kSx + 1 - w, CY - 8, 0, 0, 2.0, 0)});
    // A target level with the launch point on the right: 180 degrees.
    ClearShots();
    CharaList.clear();
    cChara& owner = AddChara(100, kOwnerX, kOwnerY, 0, 1);
    cChara& target = AddChara(101, kOwnerX + 160, kOwnerY, 0, 2);
    owner.target = CharaRef(target.source);
    // The target sits 160 pixels right of the owner, so its centre is (CX + 160, CY); angle 0
    // points left, so a target to the right is 180.
    SHOTLAUNCH launch;
    launch.speed = 2.0;
    EXPECT_EQ(AimAngleAtTarget(CX, CY, owner, Def(), launch), 180);
    // Straight below the launch point: 270; above and to the left: 45.
    EXPECT_EQ(AimAngleAtTarget(CX + 160, CY - 100, owner, Def(), launch), 270);
    EXPECT_EQ(AimAngleAtTarget(CX + 260, CY + 100, owner, Def(), launch), 45);
    // The general case: the target's centre minus the launch point, turned into degrees plus 180
    // and rounded by adding 0.5 before truncating.
    const double dx = (kSx + 16 + (L + 160)) - (CX - 30);
    const double dy = (kSy + 16 + T) - (CY + 7);
    EXPECT_EQ(AimAngleAtTarget(CX - 30, CY + 7, owner, Def(), launch),
              Tr(std::atan2(dy, dx) * 57.29577951308232 + 180 + 0.5));
}

TEST_F(ShotLaunchTest, AimLeadsATargetThatRidesTheAutoScroll)
{
    cChara& owner = AddChara(100, kOwnerX, kOwnerY, 0, 1);
    cChara& target = AddChara(101, kOwnerX + 160, kOwnerY - 96, 0, 2);
    owner.target = CharaRef(target.source);
    // A target that rides a scroll of 0.4 moves with the screen, so the aim uses the intercept
    // course instead of the straight line.
    target.syncScroll = 1;
    field.m_ScrollX.dSpeed = 0.4;
    const double u = ScrollUnit();
    // The speed of volley 1: base speed plus one speed step, in tenths of a pixel per frame,
    // divided by the scroll unit to give pixels per sub-step.
    const double sp = (Def().m_nSpeed + 1 * Def().m_nSpeedStep) * 0.1 / u;
    // The intercept course of the moving-target rule, from the launch point on the screen.
    AimRequest aim;
    aim.target = &target;
    // The intercept is computed on the screen, so the launch point loses the scroll offsets here
    // too.
    aim.fromX = CX - kSx;
    aim.fromY = CY - kSy;
    aim.toX = target.ScreenCentreX();
    aim.toY = target.ScreenCentreY();
    aim.speed = sp;
    aim.noFlee = true;
    const AimVelocity course = cGameObject::CalcAimVelocity(aim);
    const double vx = course.vx;
    const double vy = course.vy;
    SHOTLAUNCH launch;
    launch.volleyIndex = 1;
    launch.speed = 2.0;
    // Here the angle is truncated without the 0.5 rounding, and the launch speed is rewritten to
    // the intercept course's speed times the scroll unit.
    EXPECT_EQ(AimAngleAtTarget(CX, CY, owner, Def(), launch), Tr(std::atan2(vy, vx) * 57.29577951308232 + 180));
    EXPECT_DOUBLE_EQ(launch.speed, std::sqrt(vx * vx + vy * vy) * u);
    EXPECT_NE(std::atan2(vy, vx), std::atan2(-96.0, 160.0)) << "the course leads the target";
    // A launch point near INT_MIN (beside an owner whose edge is there) is put on the screen in
    // 32 bits: INT_MIN + 5 - 320 wraps to 2147483341.
    aim.fromX = 2147483341;
    // The course from the wrapped screen point is what the launch must use for the point beside
    // INT_MIN.
    const AimVelocity wrapped = cGameObject::CalcAimVelocity(aim);
    launch.speed = 2.0;
    EXPECT_EQ(AimAngleAtTarget(INT_MIN + 5, CY, owner, Def(), launch),
              Tr(std::atan2(wrapped.vy, wrapped.vx) * 57.29577951308232 + 180));
    // A shot that rides the scroll itself aims straight at the target.
    Def().m_bScrollSync = 1;
    launch.speed = 2.0;
    EXPECT_EQ(AimAngleAtTarget(CX, CY, owner, Def(), launch), Tr(std::atan2(-96.0, 160.0) * 57.29577951308232 + 180.5));
    EXPECT_EQ(launch.speed, 2.0);
}

TEST_F(ShotLaunchTest, VolleysStepAngleSpeedAndOffset)
{
    // Each case gives the owner's facing, the mirror flag and the expected angle of each of the
    // three volleys.
    struct VOLLEYCASE {
        const char* szName;
        int nFacing;
        int bMirror;
        std::vector<int> angles;
    };
    const VOLLEYCASE cases[] = {
        {"three volleys at 10, 25 and 40", 0, 0, {10, 25, 40}},
        {"mirrored for a right-facing owner", 1, 1, {350, 335, 320}},
        {"the mirror flag does nothing facing left", 0, 1, {10, 25, 40}},
    };
    for (const VOLLEYCASE& c : cases) {
        SCOPED_TRACE(c.szName);
        ClearShots();
        CharaList.clear();
        cChara& owner = AddChara(100, kOwnerX, kOwnerY, c.nFacing, 1);
        Def().m_nDirection = 2;
        // A repeat of 2 makes three volleys of one shot each; volley i flies at 10 + 15i degrees,
        // at 2.0 + 0.5i pixels per frame (a speed step of 5 tenths), and starts 4 + 2i pixels
        // right of the base place.
        Def().m_nRepeat = 2;
        Def().m_nAngle = 10;
        Def().m_nAngleStep = 15;
        Def().m_bMirrorAngle = static_cast<std::int8_t>(c.bMirror);
        Def().m_nSpeedStep = 5;
        Def().m_nOffsetX = 4;
        Def().m_nOffsetXStep = 2;
        LaunchShots(field.m_ShotList, owner, inst, Def(), 0);
        const std::vector<cShot*> shots = Shots();
        ASSERT_EQ(shots.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            const double v = 2.0 + 0.5 * i;
            const double a = c.angles[i] * kDeg;
            // With one shot per volley, a shot's member index equals its volley index.
            EXPECT_EQ(shots[i]->memberIndex, i);
            EXPECT_EQ(shots[i]->x, L + kSx + 1 - w + 4 + 2 * i);
            EXPECT_NEAR(shots[i]->stepVx * ScrollUnit(), -std::cos(a) * v, 1e-9);
            EXPECT_NEAR(shots[i]->stepVy * ScrollUnit(), -std::sin(a) * v, 1e-9);
        }
    }
}

TEST_F(ShotLaunchTest, JitterDrawsEachVolleysAngleFromTheGenerator)
{
    cChara& owner = AddChara(100, kOwnerX, kOwnerY, 0, 1);
    Def().m_nDirection = 2;
    Def().m_nRepeat = 1;
    Def().m_nAngle = 20;
    Def().m_nAngleStep = 30;
    // (jitter, the remainder's divisor 2j + 1): a negative jitter keeps its negative divisor, so
    // the angle only turns upward, by 3 .. 7 for -3.
    const int cases[][2] = {{3, 7}, {-3, -5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        ClearShots();
        Def().m_nAngleRandom = static_cast<std::int16_t>(c[0]);
        // The model draws the two numbers first, then the seed is restored so the launch draws the
        // same ones, one per volley in volley order (angles 20 and 50 before jitter).
        SRand(77);
        const int a0 = 20 + Rand() % c[1] - c[0];
        const int a1 = 50 + Rand() % c[1] - c[0];
        SRand(77);
        LaunchShots(field.m_ShotList, owner, inst, Def(), 0);
        const std::vector<cShot*> shots = Shots();
        ASSERT_EQ(shots.size(), 2u);
        EXPECT_NEAR(shots[0]->stepVy * ScrollUnit(), -std::sin(a0 * kDeg) * 2.0, 1e-9);
        EXPECT_NEAR(shots[1]->stepVy * ScrollUnit(), -std::sin(a1 * kDeg) * 2.0, 1e-9);
    }
}

TEST_F(ShotLaunchTest, UnknownLaunchKindActsAsStraightA)
{
    Run({"kind 6", 6, 2, 0, 1, 0, 0, 0, 0, 0, Line(1, L + kSx + 1 - w, CY - 8, 0, 0, -2.0, 0)});
    // Kind 200 is stored in a signed byte, so the launch sees -56; both unknown kinds give the
    // single straight-A shot.
    Run({"kind byte 200", 200, 2, 0, 1, 0, 0, 0, 0, 0, Line(1, L + kSx + 1 - w, CY - 8, 0, 0, -2.0, 0)});
}

TEST_F(ShotLaunchTest, EveryShotTakesTheNextObjectNumber)
{
    cChara& owner = AddChara(100, kOwnerX, kOwnerY, 0, 1);
    Def().m_nCount = 3;
    // Numbering starts from the field's shot serial, so the three shots take 40, 41 and 42 and
    // leave the serial at 43.
    field.m_nShotSerial = 40;
    LaunchShots(field.m_ShotList, owner, inst, Def(), 0);
    const std::vector<cShot*> shots = Shots();
    ASSERT_EQ(shots.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(shots[i]->source, 40 + i);
        EXPECT_EQ(shots[i]->ownerSource, 100);
    }
    EXPECT_EQ(field.m_nShotSerial, 43);
    EXPECT_EQ(field.m_ShotLayer[Def().m_nFaction].size(), 3u);
}

// The summon requests a launch makes of the stage.
class RecordingField : public objectstest::TestStageField, public ISummonStage {
public:
    // Registering itself as the summon service routes every summon a launch makes to the recording
    // overrides below.
    RecordingField() { m_Services.summon = this; }
    // One recorded request: which call, the position, and for characters the faction and facing;
    // begin and block calls record zeros for the fields they do not have.
    struct CALL {
        std::string what;
        double x;
        double y;
        int faction;
        int facing;
    };
    std::vector<CALL> calls;
    void BeginBlockSummon() override { calls.push_back({"begin", 0, 0, 0, 0}); }
    void SummonBlockAt(double x, double y, int, const cEdShot&, const cEdBlock&) override
    {
        calls.push_back({"block", x, y, 0, 0});
    }
    void SummonCharaAt(double x, double y, int nFaction, int nFacing, int, const cEdShot&, const cEdChara&) override
    {
        calls.push_back({"chara", x, y, nFaction, nFacing});
    }
};

class SummonLaunchTest : public ShotTest {
protected:
    // The recording field stands in as the stage field for each test; the palettes are saved
    // because SetUp resizes and edits them.
    RecordingField rec;
    cVector<cEdChara> savedCharas;
    cVector<cEdBlock> savedBlocks;

    void SetUp() override
    {
        ShotTest::SetUp();
        savedCharas = CommonPalette.m_PaletteChara;
        savedBlocks = CommonPalette.m_PaletteBlock;
        // The recording field gets field's scroll, the one the expected positions are written
        // against.
        rec.m_ScrollX = field.m_ScrollX;
        rec.m_ScrollY = field.m_ScrollY;
        lpStageField = &rec;
        // Palette entry 1 is the summoned template, of faction 3; entry 0 stays as it was resized,
        // and any index of 2 or more lies past the end.
        CommonPalette.m_PaletteChara.resize(2);
        CommonPalette.m_PaletteChara[1].m_nFaction = 3;
        CommonPalette.m_PaletteChara[1].m_nScale = 1;
        CommonPalette.m_PaletteBlock.resize(2);
        Def().m_nSummonPalette = 0;
        Def().m_nSummonIndex = 1;
        Def().m_nShotKind = 4;  // explosion: every member at the owner's centre
        Def().m_nCount = 2;
    }
    void TearDown() override
    {
        CommonPalette.m_PaletteChara = savedCharas;
        CommonPalette.m_PaletteBlock = savedBlocks;
        lpStageField = &field;
        ShotTest::TearDown();
    }
};

TEST_F(SummonLaunchTest, CharacterSummonByFactionModeAndFacing)
{
    struct Case {
        const char* szName;
        int controller;
        int index;
        int factionMode;
        int reverse;
        int expectedCalls;
        int expectedFaction;
        int expectedFacing;
    };
    // Only operator byte 1 summons. Faction mode 0 keeps the template's 3, 1 takes the owner's 1,
    // 2 takes the definition's 5, anything else keeps 3. The right-facing owner's facing of 1
    // passes on unless reversed.
    const Case cases[] = {
        {"its own faction", 1, 1, 0, 0, 2, 3, 1},
        {"the owner's faction", 1, 1, 1, 0, 2, 1, 1},
        {"the definition's faction", 1, 1, 2, 0, 2, 5, 1},
        {"a mode outside 0..2 keeps its own", 1, 1, 7, 0, 2, 3, 1},
        {"reversed facing", 1, 1, 0, 1, 2, 3, 0},
        {"a player-operated template summons nothing", 0, 1, 0, 0, 0, 0, 0},
        {"an operator byte of 2 summons nothing", 2, 1, 0, 0, 0, 0, 0},
        {"a negative operator byte summons nothing", -1, 1, 0, 0, 0, 0, 0},
        {"a missing palette entry summons nothing", 1, 5, 0, 0, 0, 0, 0},
    };
    // Kind 14 is set before the character summons here, kind 13 before the block summons.
    SetKind(14);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        rec.calls.clear();
        CharaList.clear();
        cChara& owner = AddChara(100, kOwnerX, kOwnerY, 1, 1);
        CommonPalette.m_PaletteChara[1].m_nController = static_cast<std::int8_t>(c.controller);
        Def().m_nSummonIndex = static_cast<std::int16_t>(c.index);
        Def().m_nSummonFaction = static_cast<std::int8_t>(c.factionMode);
        Def().m_nFaction = 5;
        Def().m_bSummonReverse = static_cast<std::int8_t>(c.reverse);
        LaunchCharaSummon(owner, inst, Def(), 0);
        // Count 2 makes two calls whenever a summon happens, none otherwise.
        ASSERT_EQ(static_cast<int>(rec.calls.size()), c.expectedCalls);
        for (const RecordingField::CALL& call : rec.calls) {
            EXPECT_EQ(call.what, "chara");
            // 32 x 32 members at the owner's centre.
            EXPECT_EQ(call.x, Tr(L + (W >> 1) + kSx - 16));
            EXPECT_EQ(call.y, Tr(T + (H >> 1) + kSy - 16));
            EXPECT_EQ(call.faction, c.expectedFaction);
            EXPECT_EQ(call.facing, c.expectedFacing);
        }
    }
    // A summon launch adds no shot to the stage field's list.
    EXPECT_TRUE(rec.m_ShotList.empty());
}

TEST_F(SummonLaunchTest, ToggleBlockSummonStartsAFreshLaunch)
{
    SetKind(13);
    cChara& owner = AddChara(100, kOwnerX, kOwnerY, 1, 1);
    // Mode 2 first asks the stage to begin a fresh block summon, then places both members; mode 0
    // only places them.
    for (int mode : {0, 2}) {
        rec.calls.clear();
        Def().m_nBlockSummon = static_cast<std::int8_t>(mode);
        LaunchBlockSummon(owner, inst, Def(), 0);
        ASSERT_EQ(rec.calls.size(), mode == 2 ? 3u : 2u);
        EXPECT_EQ(rec.calls[0].what, mode == 2 ? "begin" : "block");
        EXPECT_EQ(rec.calls.back().what, "block");
    }
    rec.calls.clear();
    // Index 9 lies past the two-entry block palette, so nothing is requested, not even a begin.
    Def().m_nSummonIndex = 9;
    LaunchBlockSummon(owner, inst, Def(), 0);
    EXPECT_TRUE(rec.calls.empty());
}

// An owner whose graphic reaches the int limits (game data may scale it to any size and offset)
// has its screen edges there; the placements add to those edges in 32-bit arithmetic and wrap,
// and a position beyond the range of trunc() is kept at +-1e9. The summons show the positions as
// placed (a shot would be clamped into the field). Members are 32 x 32; the owner faces left and
// has no target, so an aimed launch aims left.
TEST_F(SummonLaunchTest, OwnersWithEdgesAtTheIntLimitsPlaceIn32Bits)
{
    // Applied as the owner's graphic offset and size, which set its screen edges.
    struct SHAPE {
        int offsetX, offsetY, width, height;
    };
    struct POINT {
        int x, y;
        bool operator==(const POINT&) const = default;
    };
    // n points from (x0, y0) by (dx, dy), each coordinate reduced to 32 bits.
    auto line = [](int n, std::int64_t x0, std::int64_t y0, int dx, int dy) {
        // Only the upper wrap is applied (subtracting 2^32 above INT_MAX), so every value passed
        // in must be at least INT_MIN.
        auto to32 = [](std::int64_t v) { return static_cast<int>(v > INT_MAX ? v - 4294967296 : v); };
        std::vector<POINT> out;
        for (int i = 0; i < n; ++i) {
            out.push_back({to32(x0 + std::int64_t{dx} * i), to32(y0 + std::int64_t{dy} * i)});
        }
        return out;
    };
    // Right and bottom edges at INT_MAX: (L, T) (320, 160), graphic centre (1073742304, 1073742224).
    const SHAPE farEdges{0, 0, INT_MAX - L + 1, INT_MAX - T + 1};
    const int cxA = 1073742304;
    const int cyA = 1073742224;
    // Left and top edges at INT_MAX - 31, a 32 x 32 graphic: right and bottom at INT_MAX, graphic
    // centre 320 + INT_MAX - 31 + 16 wrapped to -2147483344 on both axes.
    const SHAPE farCorner{L - (INT_MAX - 31), T - (INT_MAX - 31), 32, 32};
    const int cB = -2147483344;
    // Left and top edges at INT_MAX - 31, a graphic of 2^30: its centre on the screen,
    // INT_MAX - 31 + 2^29, wraps to -1610612768 on both axes.
    const SHAPE farHuge{L - (INT_MAX - 31), T - (INT_MAX - 31), 1 << 30, 1 << 30};
    const int mC = -1610612768;
    // Left and top edges at 320 - INT_MAX, a 32 x 32 graphic: its centre on the screen is
    // -2147483311, so 640 - mx wraps to -2147483345 and 480 - my to -2147483505.
    const SHAPE nearMin{INT_MAX, INT_MAX - (L - T), 32, 32};
    // Unset fields default to one straight-A shot leftward, unaimed and unrotated. First case: R +
    // 1 is INT_MAX + 1, which wraps to INT_MIN before kSx is added; expected values of exactly
    // +-1e9 are places beyond trunc's range.
    const struct {
        const char* szName;
        SHAPE shape;
        int nKind = 0, nDirection = 2, nCount = 1, p1 = 0, p2 = 0, p3 = 0;
        int bAim = 0, bRotate = 0;
        int ox = 0, oy = 0;
        std::vector<POINT> expected;
    } cases[] = {
        {.szName = "spread right: trunc(sx) + R + 1",
         .shape = farEdges,
         .nKind = 2,
         .nDirection = 3,
         .expected = {{INT_MIN + kSx, cyA - 16}}},
        {.szName = "spread right, aimed, 330 to the left: wraps to INT_MAX - 9",
         .shape = farEdges,
         .nKind = 2,
         .nDirection = 3,
         .bAim = 1,
         .ox = -330,
         .expected = {{INT_MAX - 9, cyA - 16}}},
        {.szName = "spread down: trunc(sy) + B + 1",
         .shape = farEdges,
         .nKind = 2,
         .nDirection = 7,
         .expected = {{cxA - 16, INT_MIN + kSy}}},
        {.szName = "straight A down: trunc(sy) + B + 1",
         .shape = farEdges,
         .nDirection = 7,
         .expected = {{cxA - 16, INT_MIN + kSy}}},
        {.szName = "straight B, aimed, 300 up: trunc(sy) + B - h + 1 + oy",
         .shape = farEdges,
         .nKind = 1,
         .bAim = 1,
         .oy = -300,
         .expected = {{L + kSx + 1 - 32, INT_MAX - 11}}},
        {.szName = "spread down-right: k (R + (w >> 1) - (W >> 1) - L + 1) beyond 1e9",
         .shape = farEdges,
         .nKind = 2,
         .nDirection = 11,
         .expected = {{1000000000, 1000000000}}},
        {.szName = "lightning of 32767 rows 32767 half-blocks apart: e wraps to -786416",
         .shape = farEdges,
         .nKind = 3,
         .p2 = 32767,
         .p3 = 32767,
         .expected = line(50, kSx + 640 - 32, cyA - 16 + 786416, 0, 524272)},
        {.szName = "spread left: trunc(sx) + L - w + 1",
         .shape = farCorner,
         .nKind = 2,
         .expected = {{-2147483391, cB - 16}}},
        {.szName = "spread up: cx - (w >> 1), trunc(sy) + T - h",
         .shape = farCorner,
         .nKind = 2,
         .nDirection = 6,
         .expected = {{cB - 16, -2147483392}}},
        {.szName = "spread rotated and aimed, 400 to the left: cx + ox",
         .shape = farCorner,
         .nKind = 2,
         .bAim = 1,
         .bRotate = 1,
         .ox = -400,
         .expected = {{1000000000 - 400, 1000000000}}},
        {.szName = "straight A up, twenty with gap 1, aimed, 160 to the right",
         .shape = farCorner,
         .nDirection = 6,
         .nCount = 20,
         .p1 = 1,
         .bAim = 1,
         .ox = 160,
         .expected = line(20, std::int64_t{cB} - 19 * 8 - 20 * 16 + 4294967296 + 160, -2147483392, 48, 0)},
        {.szName = "straight A left, twenty with gap 1",
         .shape = farCorner,
         .nCount = 20,
         .p1 = 1,
         .expected = line(20, 1000000000, std::int64_t{cB} - 19 * 8 - 20 * 16 + 4294967296, 0, 48)},
        {.szName = "straight A rotated and aimed, 400 to the left: cx + ox",
         .shape = farCorner,
         .bAim = 1,
         .bRotate = 1,
         .ox = -400,
         .expected = {{1000000000 - 400, 1000000000}}},
        {.szName = "spread down-left: beyond -1e9",
         .shape = farCorner,
         .nKind = 2,
         .nDirection = 9,
         .expected = {{-1000000000, -1000000000}}},
        {.szName = "lightning left in 8191 rows: trunc(sy) + (H >> 1) + T - (h >> 1) - f",
         .shape = farCorner,
         .nKind = 3,
         .p2 = 8191,
         .p3 = 32767,
         .expected = line(50, kSx + 640 - 32, std::int64_t{-2147483360} - 2146893840 + 4294967296, 0, 524272)},
        {.szName = "lightning down in 50 rows: trunc(sx) + (W >> 1) + L - (w >> 1) - f, the rows wrapping",
         .shape = farCorner,
         .nKind = 3,
         .nDirection = 7,
         .p2 = 50,
         .p3 = 32767,
         .expected = line(50, std::int64_t{-2147483360} - 12844664 + 4294967296, kSy, 524272, 0)},
        {.szName = "explosion: L + (W >> 1) wraps",
         .shape = farHuge,
         .nKind = 4,
         .expected = {{-1000000000, -1000000000}}},
        {.szName = "spread rotated around the owner",
         .shape = farHuge,
         .nKind = 2,
         .bAim = 1,
         .bRotate = 1,
         .expected = {{-1000000000, -1000000000}}},
        {.szName = "lightning down: trunc(sx) + (W >> 1) + L - (w >> 1)",
         .shape = farHuge,
         .nKind = 3,
         .nDirection = 7,
         .p2 = 1,
         .expected = {{mC + kSx - 16, kSy}}},
        {.szName = "lightning down-right from the wrapped centre",
         .shape = farHuge,
         .nKind = 3,
         .nDirection = 11,
         .p2 = 1,
         .expected = {{kSx, kSy}}},
        {.szName = "lightning up-left: G and D wrap, G < D fails",
         .shape = nearMin,
         .nKind = 3,
         .nDirection = 8,
         .p2 = 1,
         .expected = {{-1000000000, kSy + 480 - 32}}},
        {.szName = "lightning down-left: G wraps below D",
         .shape = nearMin,
         .nKind = 3,
         .nDirection = 9,
         .p2 = 1,
         .expected = {{kSx + 640 - 32, kSy + 34}}},
        {.szName = "lightning up-right: D wraps below G",
         .shape = nearMin,
         .nKind = 3,
         .nDirection = 10,
         .p2 = 1,
         .expected = {{kSx + 194, kSy + 480 - 32}}},
    };
    // Controller 1 makes every case summon; origin 2 lets the lightning cases launch although the
    // owner has no target.
    SetKind(14);
    CommonPalette.m_PaletteChara[1].m_nController = 1;
    Def().m_nOrigin = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        rec.calls.clear();
        CharaList.clear();
        // A fresh left-facing owner per case, so an aimed launch without a target aims left.
        cChara& owner = AddChara(100, kOwnerX, kOwnerY, 0, 1);
        owner.gfxOffsetX = c.shape.offsetX;
        owner.gfxOffsetY = c.shape.offsetY;
        owner.gfxWidth = c.shape.width;
        owner.gfxHeight = c.shape.height;
        Def().m_nShotKind = static_cast<std::int8_t>(c.nKind);
        Def().m_nDirection = static_cast<std::int8_t>(c.nDirection);
        Def().m_nCount = static_cast<std::int8_t>(c.nCount);
        Def().m_nKindParam[0] = static_cast<std::int16_t>(c.p1);
        Def().m_nKindParam[1] = static_cast<std::int16_t>(c.p2);
        Def().m_nKindParam[2] = static_cast<std::int16_t>(c.p3);
        Def().m_bAim = static_cast<std::int8_t>(c.bAim);
        Def().m_nShotOptA = static_cast<std::int8_t>(c.bRotate);
        Def().m_nOffsetX = static_cast<std::int16_t>(c.ox);
        Def().m_nOffsetY = static_cast<std::int16_t>(c.oy);
        LaunchCharaSummon(owner, inst, Def(), 0);
        std::vector<POINT> placed;
        for (const RecordingField::CALL& call : rec.calls) {
            // Summon positions arrive as doubles; they hold whole values here, so the int
            // conversion compares them exactly.
            placed.push_back({static_cast<int>(call.x), static_cast<int>(call.y)});
        }
        EXPECT_EQ(placed, c.expected);
    }
}

}  // namespace
