/*
 * Checks cGameObject's per-object rules: flight kinds, Init, scaling, clamping to the stage by
 * mode, speed limits, view and off-screen-limit tests, block hits at the corners, aim velocities,
 * wave and impact speeds, span overlap, and the nearest-character search. Each test builds objects
 * with MakeObject or the fixture's helpers. It sets the shared field, Stage or SystemData state
 * that the ObjectsTest fixture exposes, calls one method, and checks the fields that method writes
 * back. Several expected values come from the stage sizes stated in the tests' own comments, so
 * changing those limits changes the tables.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "ObjectsTestSupport.h"
#include "definitions/cEdOffScreenLimit.h"
#include "objects/StageSpeed.h"
#include "objects/cGameObject.h"

namespace {

using objectstest::ObjectsTest;

// Counts the hooks a size change calls.
class CountingObject : public cGameObject {
public:
    // Both counters start at 0 and are raised only by the overridden hooks, so the scale test can
    // tell whether SetScale called each hook and how often.
    int scaleChanged = 0;
    int scaleShifted = 0;
    void OnScaleChanged(int) override { ++scaleChanged; }
    void OnScaleShift(int, int) override { ++scaleShifted; }
};

// Builds an object with equal hit and graphic sizes, then places it. right and bottom are
// inclusive edges, x + w - 1, so a 16-wide object at x 0 spans 0..15. Position is written after
// Init, so Init cannot overwrite it.
cGameObject MakeObject(double x, double y, int w, int h)
{
    cGameObject o;
    o.Init(cGameObject::INITVALUES{.nSource = 7,
                                   .nValue2 = 1,
                                   .nFaction = 1,
                                   .nHitWidth = w,
                                   .nHitHeight = h,
                                   .nGfxWidth = w,
                                   .nGfxHeight = h,
                                   .nFacing = 1});
    o.x = x;
    o.y = y;
    o.right = x + w - 1;
    o.bottom = y + h - 1;
    return o;
}

using GameObjectTest = ObjectsTest;

TEST_F(GameObjectTest, FlightKindsGiveGravityAndBlockModes)
{
    struct Case {
        int kind;
        int noGravity;
        int blockMode;
    };
    // Each case is {kind, expected noGravity, expected blockMode}. For example, kind 0 keeps
    // gravity with block mode 1, and kind 3 flies with block mode 2.
    const Case cases[] = {{0, 0, 1}, {1, 1, 0}, {2, 1, 1}, {3, 1, 2}};
    for (const Case& c : cases) {
        cGameObject o = MakeObject(0, 0, 16, 16);
        o.SetFlightKind(c.kind);
        EXPECT_EQ(o.noGravity, c.noGravity) << c.kind;
        EXPECT_EQ(o.blockMode, c.blockMode) << c.kind;
    }
    // Kinds outside 0..3 are ignored: after kind 3, setting 4 and then -1 leaves the kind-3 values
    // noGravity 1 and blockMode 2 in place.
    cGameObject o = MakeObject(0, 0, 16, 16);
    o.SetFlightKind(3);
    o.SetFlightKind(4);
    o.SetFlightKind(-1);
    EXPECT_EQ(o.noGravity, 1);
    EXPECT_EQ(o.blockMode, 2);
}

TEST_F(GameObjectTest, InitStoresSizesAsBaseAndCurrent)
{
    cGameObject o;
    // vx and active are set before Init so the test can show that Init clears them to 0.
    o.vx = 3;
    o.active = 1;
    o.Init(cGameObject::INITVALUES{.nSource = 12,
                                   .nFaction = 2,
                                   .nPicture = 55,
                                   .nGfxOffsetX = 4,
                                   .nGfxOffsetY = 6,
                                   .nHitWidth = 24,
                                   .nHitHeight = 26,
                                   .nGfxWidth = 32,
                                   .nGfxHeight = 32,
                                   .nFlightKind = 2,
                                   .nMemberIndex = 3});
    // Init stores each INITVALUES size as both the base and the current value. It puts 2147483647
    // in reserved. Flight kind 2 gives the same noGravity 1 and blockMode 1 as SetFlightKind(2).
    EXPECT_EQ(o.source, 12);
    EXPECT_EQ(o.reserved, 2147483647);
    EXPECT_EQ(o.baseGfxOffsetX, 4);
    EXPECT_EQ(o.gfxOffsetY, 6);
    EXPECT_EQ(o.baseHitWidth, 24);
    EXPECT_EQ(o.hitHeight, 26);
    EXPECT_EQ(o.memberIndex, 3);
    EXPECT_EQ(o.vx, 0.0);
    EXPECT_EQ(o.active, 0);
    EXPECT_EQ(o.noGravity, 1);
    EXPECT_EQ(o.blockMode, 1);
}

TEST_F(GameObjectTest, SetScaleKeepsTheObjectCentredAndEqualFactorsDoNothing)
{
    CountingObject o;
    o.Init(cGameObject::INITVALUES{.nSource = 1,
                                   .nValue2 = 1,
                                   .nFaction = 1,
                                   .nHitWidth = 32,
                                   .nHitHeight = 32,
                                   .nGfxWidth = 32,
                                   .nGfxHeight = 32,
                                   .nFacing = 1});
    o.x = 640;
    // A call whose factors are equal changes nothing and calls neither hook.
    o.SetScale(1, 1);
    EXPECT_EQ(o.x, 640);
    EXPECT_EQ(o.scaleChanged + o.scaleShifted, 0);
    // Factor 2 doubles the 32-pixel sizes to 64. x moves left by half the growth, 640 - 16 = 624,
    // so the inclusive span 624..687 keeps the old centre 655.5. Each hook runs exactly once.
    o.SetScale(2, 1);
    EXPECT_EQ(o.x, 624);
    EXPECT_EQ(o.right, 624 + 64 - 1);
    EXPECT_EQ(o.hitWidth, 64);
    EXPECT_EQ(o.gfxHeight, 64);
    EXPECT_EQ(o.scaleChanged, 1);
    EXPECT_EQ(o.scaleShifted, 1);
}

// One clamp case: the mode, the start position on the tested axis, the position expected after the
// clamp, and the code the clamp should return.
struct ClampCase {
    int mode;
    double start;
    double expected;
    int result;
};

TEST_F(GameObjectTest, ClampToStageXByMode)
{
    // Stage 40 tiles: field 0..1919, stage 320..1599, scroll area 480..1311.
    field.m_ScrollX.SetLimit(5, 30, 1, 1);
    // Mode 0 clamps to the scroll area, with the right limit 1311 - 15 = 1296, and returns 0. Mode
    // 1 clamps to the stage, right limit 1599 - 15 = 1584, and returns 1 when the object lies
    // inside the stage but outside the scroll area. Mode 2 clamps to the field (1919 - 15 = 1904)
    // and returns 3 when clamped, 2 outside the stage, 1 outside the scroll area and 0 inside.
    // Mode 7 leaves the position alone and returns 0.
    const ClampCase cases[] = {
        {0, 400, 480, 0}, {0, 1300, 1296, 0}, {0, 600, 600, 0}, {1, 300, 320, 0}, {1, 1590, 1584, 0},
        {1, 400, 400, 1}, {1, 1300, 1300, 1}, {1, 600, 600, 0}, {2, -0.5, 0, 3},  {2, 1910, 1904, 3},
        {2, 300, 300, 2}, {2, 1590, 1590, 2}, {2, 400, 400, 1}, {2, 600, 600, 0}, {7, -5, -5, 0},
    };
    for (const ClampCase& c : cases) {
        cGameObject o = MakeObject(c.start, 500, 16, 16);
        EXPECT_EQ(o.ClampToStageX(c.mode), c.result) << c.mode << " " << c.start;
        EXPECT_EQ(o.x, c.expected) << c.mode << " " << c.start;
        EXPECT_EQ(o.right, c.expected + 15);
        // Cells are 32 pixels wide, so leftCell is x >> 5: for example, 480 >> 5 = 15.
        EXPECT_EQ(o.leftCell, static_cast<int>(c.expected) >> 5);
    }
}

TEST_F(GameObjectTest, ClampToStageYByMode)
{
    // Stage 30 tiles: field 0..1599, stage 320..1279, scroll area 384..991. Height 24.
    field.m_ScrollY.SetLimit(2, 20, 1, 1);
    // The vertical codes tell the two edges apart: 1, 2 and 3 mean above the scroll area, stage
    // and field, and 4, 5 and 6 mean below them. The lower limits subtract the height 24: for
    // example, 1279 - 23 = 1256 for the stage.
    const ClampCase cases[] = {
        {0, 100, 384, 0},   {1, 350, 350, 1}, {1, 980, 980, 4},   {1, 300, 320, 0},
        {1, 1270, 1256, 0}, {2, -1, 0, 3},    {2, 1590, 1576, 6}, {2, 300, 300, 2},
        {2, 1270, 1270, 5}, {2, 350, 350, 1}, {2, 980, 980, 4},   {2, 500, 500, 0},
    };
    for (const ClampCase& c : cases) {
        cGameObject o = MakeObject(600, c.start, 16, 24);
        EXPECT_EQ(o.ClampToStageY(c.mode), c.result) << c.mode << " " << c.start;
        EXPECT_EQ(o.y, c.expected) << c.mode << " " << c.start;
        EXPECT_EQ(o.bottom, c.expected + 23);
        // bottomCell comes from the inclusive bottom edge, (y + 23) >> 5, not from y.
        EXPECT_EQ(o.bottomCell, static_cast<int>(c.expected + 23) >> 5);
    }
}

// An object beyond the int range with a hit size of -2^31 is set back against the far edge at the
// 32-bit difference of edge and size, on either axis.
TEST_F(GameObjectTest, ClampWithTheSmallestHitSizeWrapsThePlacement)
{
    field.m_ScrollX.SetLimit(5, 30, 1, 1);  // as ClampToStageXByMode
    field.m_ScrollY.SetLimit(2, 20, 1, 1);  // as ClampToStageYByMode
    const struct {
        int mode;
        double x, y;  // after the clamp of each axis
        int result;
    } cases[] = {
        {0, 1312.0 - 2147483648.0, 992.0 - 2147483648.0, 0},
        {1, 1600.0 - 2147483648.0, 1280.0 - 2147483648.0, 0},
        {2, 1920.0 - 2147483648.0, 1600.0 - 2147483648.0, 3},
    };
    for (const auto& c : cases) {
        // A position of 2^32 is beyond the int range on both axes, and INT_MIN as the hit size
        // makes the far-edge subtraction wrap.
        cGameObject o = MakeObject(4294967296.0, 4294967296.0, INT_MIN, INT_MIN);
        EXPECT_EQ(o.ClampToStageX(c.mode), c.result) << c.mode;
        EXPECT_EQ(o.x, c.x) << c.mode;
        EXPECT_EQ(o.leftCell, static_cast<int>(c.x) >> 5);
        // The vertical clamp returns 6 in mode 2 where the horizontal one returns 3, because the
        // object is past the lower field edge.
        EXPECT_EQ(o.ClampToStageY(c.mode), c.mode == 2 ? 6 : c.result) << c.mode;
        EXPECT_EQ(o.y, c.y) << c.mode;
        EXPECT_EQ(o.topCell, static_cast<int>(c.y) >> 5);
    }
}

TEST_F(GameObjectTest, MoveKeepsToTheStageSpeedLimit)
{
    SetSpeed(15, 0.5);  // 5 sub-steps, 60 / 5 = 12 pixels per sub-step at most
    cGameObject o = MakeObject(800, 600, 16, 16);
    o.vx = 20;
    o.vy = -13;
    // Both moves return 0, and each speed is capped to 12 pixels in magnitude before the position
    // moves by it: 800 + 12 and 600 - 12.
    EXPECT_EQ(o.MoveX(2), 0);
    EXPECT_EQ(o.MoveY(2), 0);
    EXPECT_EQ(o.vx, 12);
    EXPECT_EQ(o.x, 812);
    EXPECT_EQ(o.vy, -12);
    EXPECT_EQ(o.y, 588);
    // Gravity 0.5 is added divided by the square of the 5 sub-steps, 0.5 / 25 = 0.02. With
    // noGravity set, the next call adds nothing.
    o.ApplyGravity();
    EXPECT_DOUBLE_EQ(o.vy, -12 + 0.5 / 25);
    o.noGravity = 1;
    o.ApplyGravity();
    EXPECT_DOUBLE_EQ(o.vy, -12 + 0.5 / 25);
}

TEST_F(GameObjectTest, DecaySpeedStopsAtZero)
{
    cGameObject o = MakeObject(0, 0, 16, 16);
    o.decel = 0.3;
    // Each row is {speed, flag, result}. The decel of 0.3 is taken off towards zero, a speed
    // smaller than decel stops at 0 instead of changing sign, and flag 0 leaves the speed
    // untouched.
    const double cases[][3] = {{1.0, 1, 0.7},  {0.2, 1, 0.0}, {-1.0, 1, -0.7},
                               {-0.1, 1, 0.0}, {0.0, 1, 0.0}, {1.0, 0, 1.0}};
    for (const auto& c : cases) {
        double speed = c[0];
        o.DecaySpeed(speed, static_cast<int>(c[1]));
        EXPECT_DOUBLE_EQ(speed, c[2]) << c[0];
    }
}

TEST_F(GameObjectTest, ScreenRectAndViewTests)
{
    field.m_ScrollX.dPos = 320.7;
    field.m_ScrollY.dPos = 400.2;
    cGameObject o = MakeObject(400.9, 500.5, 16, 16);
    o.gfxOffsetX = 8;
    o.gfxOffsetY = 16;
    o.gfxWidth = 32;
    o.gfxHeight = 32;
    o.CalcScreenRect();
    EXPECT_EQ(o.screenLeft, static_cast<int>(400.9 - 8 - 320));
    // screenRight is screenLeft + gfxWidth - 1, with the graphic offsets taken off the position.
    EXPECT_EQ(o.screenRight, o.screenLeft + 31);
    EXPECT_EQ(o.screenTop, static_cast<int>(500.5 - 16 - 400));
    EXPECT_TRUE(o.IsInView());

    cGameObject left = MakeObject(300, 500, 16, 16);  // right = 315 < 320.7
    EXPECT_FALSE(left.IsInView());
    // Each of these objects lies outside the view on one axis only. It counts as in view when the
    // flag for that axis is set.
    EXPECT_TRUE(left.IsInViewAxes(1, 0));
    // The view is 480 pixels tall here, so y at the view top + 480 is the first row below it.
    cGameObject below = MakeObject(400, 880.2, 16, 16);  // y = view top + 480
    EXPECT_FALSE(below.IsInView());
    EXPECT_TRUE(below.IsInViewAxes(0, 1));

    // The object at x 300 fails the mode-0 stage test but passes mode 1.
    EXPECT_TRUE(o.IsInsideStage(0));
    EXPECT_FALSE(left.IsInsideStage(0));
    EXPECT_TRUE(left.IsInsideStage(1));
    // OverlapsRect uses inclusive edges: the object's right edge 400.9 + 15 = 415.9 touches the
    // rectangle at 415.9, while 416 misses it.
    EXPECT_TRUE(o.OverlapsRect(415.9, 515.5, 500, 600));  // touching corners overlap
    EXPECT_FALSE(o.OverlapsRect(416, 400, 500, 600));
}

TEST_F(GameObjectTest, OutOfLimitsNeverInViewAndAtTheFieldEdge)
{
    cEdOffScreenLimit limits;
    // The margin counts 32-pixel cells. With 2 cells and the view at 320, an object is out when
    // its right edge is at most 320 - 64 = 256: x 241 is out and x 242 is in.
    limits.m_bLeft = 1;
    limits.m_nLeft = 2;
    field.m_ScrollX.dPos = 320;
    cGameObject beyond = MakeObject(241, 500, 16, 16);  // right = 256 = 320 - 64
    EXPECT_TRUE(beyond.IsOutOfLimits(limits));
    cGameObject inside = MakeObject(242, 500, 16, 16);
    EXPECT_FALSE(inside.IsOutOfLimits(limits));
    // With no limit flags at all, an object at the field's left edge counts as out while it is not
    // in view.
    cGameObject edge = MakeObject(0, 500, 16, 16);
    edge.inView = 0;
    EXPECT_TRUE(edge.IsOutOfLimits(cEdOffScreenLimit{}));
    // Once inView is set, the object is not out of limits even at -5000, far past the left margin.
    edge.inView = 1;
    edge.x = -5000;
    EXPECT_FALSE(edge.IsOutOfLimits(limits));
}

// Margins at the ends of the int range put the limit beyond the int range, where it counts as
// INT_MIN: a right or lower limit there holds every object out, a left or upper one none.
TEST_F(GameObjectTest, LimitsBeyondTheIntRangeCountAsIntMin)
{
    field.m_ScrollX.dPos = 320;
    field.m_ScrollY.dPos = 320;
    // The member pointers let one loop set the flag and the margin of each side in turn, with the
    // other sides left at their defaults.
    const struct {
        const char* name;
        std::int32_t cEdOffScreenLimit::*flag;
        std::int32_t cEdOffScreenLimit::*margin;
        int value;
        bool out;
    } cases[] = {
        {"left", &cEdOffScreenLimit::m_bLeft, &cEdOffScreenLimit::m_nLeft, INT_MAX, false},
        {"right", &cEdOffScreenLimit::m_bRight, &cEdOffScreenLimit::m_nRight, INT_MIN, true},
        {"top", &cEdOffScreenLimit::m_bTop, &cEdOffScreenLimit::m_nTop, INT_MAX, false},
        {"bottom", &cEdOffScreenLimit::m_bBottom, &cEdOffScreenLimit::m_nBottom, INT_MIN, true},
    };
    for (const auto& c : cases) {
        cEdOffScreenLimit limits;
        limits.*c.flag = 1;
        limits.*c.margin = c.value;
        const cGameObject o = MakeObject(500, 500, 16, 16);
        EXPECT_EQ(o.IsOutOfLimits(limits), c.out) << c.name;
    }
}

TEST_F(GameObjectTest, CornerBlocksFollowFactionAndConditions)
{
    // The object sits 4 pixels inside cell (20, 15). The mode-2 clamps change no position here but
    // fill in the cell fields that the corner test reads, which MakeObject does not set.
    cGameObject o = MakeObject(20 * 32 + 4, 15 * 32 + 4, 16, 16);
    o.faction = 3;
    o.ClampToStageX(2);
    o.ClampToStageY(2);
    EXPECT_FALSE(o.HitsBlockAtCorners());
    PutSolidBlock(20, 15);
    EXPECT_TRUE(o.HitsBlockAtCorners());
    MAPCELL* cell = MapCellAt(20, 15);
    // A block whose pass faction equals the object's faction 3 lets it through. 255 matches no
    // faction here, so the block is solid again.
    cell->m_nPassFaction = 3;
    EXPECT_FALSE(o.HitsBlockAtCorners());
    cell->m_nPassFaction = 255;
    // With a condition on the cell, the block is solid only while field.blockCondHolds is set.
    cell->m_Condition.resize(1);
    field.blockCondHolds = 0;
    EXPECT_FALSE(o.HitsBlockAtCorners());
    field.blockCondHolds = 1;
    EXPECT_TRUE(o.HitsBlockAtCorners());
    cell->m_nHitKind = 2;
    // The block's hit kind 2 is what IsBlockSolidFor returns for faction 3.
    EXPECT_EQ(IsBlockSolidFor(*cell, 3), 2);
}

// An aim from (fromX, fromY) to (toX, toY) at a speed, at nothing in particular.
AimRequest Aim(double fromX, double fromY, double toX, double toY, double speed, const cGameObject* target = nullptr)
{
    // Every other AimRequest field keeps its default, so noFlee, arrival and moverSync stay off
    // unless a test sets them.
    AimRequest aim;
    aim.target = target;
    aim.fromX = fromX;
    aim.fromY = fromY;
    aim.toX = toX;
    aim.toY = toY;
    aim.speed = speed;
    return aim;
}

TEST_F(GameObjectTest, AimAtAPointStraightFleeingAndArriving)
{
    // At the target with a positive speed the velocity is zero and dir is 0. arrived stays false
    // because arrival was not requested.
    AimVelocity v = cGameObject::CalcAimVelocity(Aim(10, 10, 10, 10, 2.0));
    EXPECT_EQ(v.vx, 0.0);
    EXPECT_EQ(v.vy, 0.0);
    EXPECT_EQ(v.dir, 0);
    EXPECT_FALSE(v.arrived);

    // A negative speed at the target flees diagonally at the full speed, 2 / sqrt(2) on each axis,
    // with dir 2.
    v = cGameObject::CalcAimVelocity(Aim(10, 10, 10, 10, -2.0));
    EXPECT_DOUBLE_EQ(v.vx, 2.0 * InvSqrt2);
    EXPECT_DOUBLE_EQ(v.vy, 2.0 * InvSqrt2);
    EXPECT_EQ(v.dir, 2);
    // Without fleeing a negative speed aims backwards along the line.
    AimRequest noFlee = Aim(0, 0, 3, 4, -5.0);
    noFlee.noFlee = true;
    v = cGameObject::CalcAimVelocity(noFlee);
    EXPECT_DOUBLE_EQ(v.vx, -3.0);
    EXPECT_DOUBLE_EQ(v.vy, -4.0);

    // On a 3-4-5 line the speed 5 splits as -30 / 50 × 5 = -3 and 40 / 50 × 5 = 4. The distance of
    // 50 is more than one step, so the aim has not arrived.
    AimRequest far = Aim(0, 0, -30, 40, 5.0);
    far.arrival = true;
    v = cGameObject::CalcAimVelocity(far);
    EXPECT_FALSE(v.arrived);
    EXPECT_DOUBLE_EQ(v.vx, -3.0);
    EXPECT_DOUBLE_EQ(v.vy, 4.0);
    EXPECT_EQ(v.dir, 1);
    // At distance 5 with speed 5 the target is reached within one step, but arrived is reported
    // only when arrival is requested.
    AimRequest near = Aim(0, 0, 3, 4, 5.0);
    near.arrival = true;
    EXPECT_TRUE(cGameObject::CalcAimVelocity(near).arrived);
    near.arrival = false;
    EXPECT_FALSE(cGameObject::CalcAimVelocity(near).arrived);
}

TEST_F(GameObjectTest, AimCorrectsForTheAutoScroll)
{
    field.m_ScrollX.dSpeed = 1.0;
    field.m_ScrollX.bAtLimit = 0;
    cGameObject still = MakeObject(0, 0, 16, 16);
    cGameObject riding = MakeObject(0, 0, 16, 16);
    riding.syncScroll = 1;
    // A point that stays put: the mover, carried by nothing, subtracts the scroll.
    EXPECT_DOUBLE_EQ(cGameObject::CalcAimVelocity(Aim(0, 0, 100, 0, 2.0, &still)).vx, 1.0);
    // A point riding the scroll, met by a mover that does not: it leaves at 1 pixel per sub-step
    // and is met after 100 sub-steps at speed 2.
    AimVelocity v = cGameObject::CalcAimVelocity(Aim(0, 0, 100, 0, 2.0, &riding));
    EXPECT_DOUBLE_EQ(v.vx, 2.0);
    EXPECT_DOUBLE_EQ(v.vy, 0.0);
    EXPECT_EQ(v.dir, 2);
    // Both riding: no correction.
    AimRequest bothRiding = Aim(0, 0, 100, 0, 2.0, &riding);
    bothRiding.moverSync = 1;
    EXPECT_DOUBLE_EQ(cGameObject::CalcAimVelocity(bothRiding).vx, 2.0);
    // A scroll that outruns the mover has no meeting point: the straight velocity stays, finite.
    field.m_ScrollX.dSpeed = 3.0;
    AimRequest outrun = Aim(0, 0, 100, 100, 1.0, &riding);
    outrun.arrival = true;
    v = cGameObject::CalcAimVelocity(outrun);
    EXPECT_DOUBLE_EQ(v.vx, InvSqrt2);
    EXPECT_DOUBLE_EQ(v.vy, InvSqrt2);
    EXPECT_EQ(v.dir, 0);
    EXPECT_FALSE(v.arrived);
    // At its limit the scroll does not count.
    field.m_ScrollX.bAtLimit = 1;
    EXPECT_DOUBLE_EQ(cGameObject::CalcAimVelocity(Aim(0, 0, 100, 0, 2.0, &still)).vx, 2.0);
    // With the commands-use-the-scroll switch the scroll is added.
    field.m_ScrollX.bAtLimit = 0;
    field.m_ScrollX.dSpeed = 1.0;
    SystemData.bScrollSyncVariant = 1;
    EXPECT_DOUBLE_EQ(cGameObject::CalcAimVelocity(Aim(0, 0, 100, 0, 2.0, &still)).vx, 3.0);
}

TEST_F(GameObjectTest, OneAxisAimAndArrival)
{
    // On the one-axis aim, equal x with arrival requested reports arrived yet still returns the
    // full speed -3 with dir 1. From 40 towards 50 the aim gives +3 with dir 2.
    AimRequest aim = Aim(50, 0, 50, 0, 3.0);
    aim.arrival = true;
    AimVelocity v = cGameObject::CalcAimVelocityX(aim);
    EXPECT_TRUE(v.arrived);
    EXPECT_EQ(v.vx, -3.0);
    EXPECT_EQ(v.vy, 0.0);
    EXPECT_EQ(v.dir, 1);
    aim.fromX = 40;
    v = cGameObject::CalcAimVelocityX(aim);
    EXPECT_FALSE(v.arrived);
    EXPECT_EQ(v.vx, 3.0);
    EXPECT_EQ(v.dir, 2);
    // The vertical aim reads only the vertical points (the horizontal ones are still apart).
    aim.fromY = 50;
    aim.toY = 48;
    // From 50 to 48 the gap of 2 is less than the speed 3, so the vertical aim arrives with vy -3.
    v = cGameObject::CalcAimVelocityY(aim);
    EXPECT_TRUE(v.arrived);
    EXPECT_EQ(v.vy, -3.0);
    EXPECT_EQ(v.vx, 0.0);
    EXPECT_EQ(v.dir, 0);
}

TEST_F(GameObjectTest, WaveMotionAndItsPhase)
{
    SetSpeed(2, 0.5);  // u = 2
    // k is 90 degrees in radians. With u 2, WaveSpeed divides by u and WaveAccel by u squared, and
    // both read the phase divided by u.
    const double k = 90 * 0.017453292519943295;
    double phase = 2.0;
    EXPECT_DOUBLE_EQ(cGameObject::WaveSpeed(10, 90, phase, 1.5, 0.5), 10 * k * std::cos(k * (2.0 / 2 + 0.5)) / 2);
    // WaveSpeed advances the phase by its step: 2.0 + 1.5 = 3.5.
    EXPECT_DOUBLE_EQ(phase, 3.5);
    phase = 719.5;
    EXPECT_DOUBLE_EQ(cGameObject::WaveAccel(10, 90, phase, 1.0, 0.0), -(10 * k * k * std::sin(k * (719.5 / 2))) / 4);
    // The phase wraps at 360 × u = 720: 719.5 + 1.0 gives 0.5.
    EXPECT_DOUBLE_EQ(phase, 0.5);
    EXPECT_DOUBLE_EQ(SpeedPerFrame(120), 1.0);
}

TEST_F(GameObjectTest, ImpactToSpeed)
{
    SetSpeed(2, 0.5);
    const double u = 2;
    // The expected speed for an impact g comes from the square-root formula with u 2. A negative g
    // gives the same size with the opposite sign.
    const auto speed = [u](double g) {
        return g > 0 ? (std::sqrt(1 + 128 * u * g) - 1) / (2 * u) : -((std::sqrt(1 - 128 * u * g) - 1) / (2 * u));
    };
    double vx = 7;
    double vy = 8;
    // A zero impact leaves both speeds as they were.
    cGameObject::ImpactToSpeed(vx, vy, 0, 1, 0);
    EXPECT_EQ(vx, 7);
    EXPECT_EQ(vy, 8);
    // The impact is split by the direction over the sum of its absolute parts: 10 × 3 / 4 across
    // and 10 × -1 / 4 down, each then turned into a speed.
    cGameObject::ImpactToSpeed(vx, vy, 10, 3, -1);
    EXPECT_DOUBLE_EQ(vx, speed(10 * 3 / 4.0));
    EXPECT_DOUBLE_EQ(vy, speed(10 * -1 / 4.0));
    cGameObject::ImpactToSpeed(vx, vy, -6, 2, 0);
    EXPECT_DOUBLE_EQ(vx, speed(-6.0));
    EXPECT_DOUBLE_EQ(vy, 0.0);
    // A zero direction sets both speeds to 0 whatever the impact.
    cGameObject::ImpactToSpeed(vx, vy, 5, 0, 0);
    EXPECT_EQ(vx, 0.0);
    EXPECT_EQ(vy, 0.0);
}

TEST_F(GameObjectTest, SpanOverlaps)
{
    struct Case {
        double pos;
        int width;
        double lo;
        double hi;
        double margin;
        double extLeft;
        double extRight;
        int whole;
        bool expected;
    };
    // pos 100, width 32: centre 116, whole span 100..132.
    const Case cases[] = {
        {100, 32, 110, 120, 0, 0, 0, 0, true},   {100, 32, 117, 120, 0, 0, 0, 0, false},
        {100, 32, 130, 140, 0, 0, 0, 1, true},   {100, 32, 133, 140, 0, 0, 0, 1, false},
        {100, 32, 110, 120, 5, 0, 0, 0, false},  {100, 32, 70, 85, 0, 20, 0, 0, true},
        {100, 32, 117, 120, 0, 20, 0, 0, false}, {100, 32, 140, 150, 0, 0, 10, 0, true},
        {100, 32, 60, 70, 0, 40, 10, 0, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cGameObject::SpanOverlaps(c.pos, c.width, c.lo, c.hi, c.margin, c.extLeft, c.extRight, c.whole),
                  c.expected)
            << c.lo << " " << c.hi;
    }
}

class NearestCharaTest : public ObjectsTest {
protected:
    cChara charas[4];
    CHARAGROUP group;

    // The screen rectangle is centred on (screenX, screenY) with a 32-pixel graphic. Each source
    // is 10 + index, so source 11 picks out charas[1].
    void Place(int i, int screenX, int screenY, int inView)
    {
        cChara& c = charas[i];
        c.source = 10 + i;
        c.active = 1;
        c.inView = inView;
        c.gfxWidth = 32;
        c.gfxHeight = 32;
        c.screenLeft = screenX - 16;
        c.screenTop = screenY - 16;
        group.push_back(&c);
    }
};

TEST_F(NearestCharaTest, ModeZeroFallsBackToCharactersOutOfView)
{
    Place(0, 300, 200, 1);  // distance 200 + 0
    Place(1, 110, 200, 0);  // distance 10, out of view
    Place(2, 500, 200, 1);  // distance 400
    // In-view-first prefers the in-view charas[0] at distance 200 over the nearer charas[1], which
    // is out of view. NEAREST_ANY takes charas[1].
    EXPECT_EQ(FindNearestCharaEx(100, 200, group, NEAREST_IN_VIEW_FIRST, CHARAFILTER{}), &charas[0]);
    EXPECT_EQ(FindNearestCharaEx(100, 200, group, NEAREST_ANY, CHARAFILTER{}), &charas[1]);
    charas[0].def.m_nInvincible = 2;
    charas[2].dying = 1;
    // charas[0] is now excluded by the invincible-2 filter and the dying charas[2] is skipped, so
    // in-view-first falls back to the out-of-view charas[1]. The in-view-only mode finds nothing.
    EXPECT_EQ(FindNearestCharaEx(100, 200, group, NEAREST_IN_VIEW_FIRST, CHARAFILTER{.excludeInvincible2 = 1}),
              &charas[1]);
    EXPECT_EQ(FindNearestCharaEx(100, 200, group, NEAREST_IN_VIEW, CHARAFILTER{.excludeInvincible2 = 1}), nullptr);
    // Excluding source 11 drops charas[1]. The dying charas[2] stays skipped, which leaves
    // charas[0].
    EXPECT_EQ(FindNearestCharaEx(100, 200, group, NEAREST_ANY, CHARAFILTER{.excludeSource = 1, .nSource = 11}),
              &charas[0]);
    charas[1].def.m_nCharaId = 4;
    EXPECT_EQ(FindNearestCharaEx(100, 200, group, NEAREST_ANY, CHARAFILTER{.byId = 1, .id = 4}), &charas[1]);
    // FindFirstChara returns the first character in list order that passes the filter, without
    // measuring distance.
    EXPECT_EQ(FindFirstChara(group, CHARAFILTER{.byId = 1, .id = 4}), &charas[1]);
    EXPECT_EQ(FindFirstChara(group, CHARAFILTER{}), &charas[0]);
}

TEST_F(NearestCharaTest, TiesKeepTheFirstInListOrder)
{
    Place(0, 150, 200, 1);
    Place(1, 50, 200, 1);
    // Both characters are 50 pixels away. The first in the list wins, and after the list is
    // reversed the other one does.
    EXPECT_EQ(FindNearestCharaEx(100, 200, group, NEAREST_IN_VIEW, CHARAFILTER{}), &charas[0]);
    group.reverse();
    EXPECT_EQ(FindNearestCharaEx(100, 200, group, NEAREST_IN_VIEW, CHARAFILTER{}), &charas[1]);
    // The stage's on-screen targeting setting chooses mode 2 or 0.
    group.clear();
    Place(2, 110, 200, 0);
    Stage.m_nContactFlag = 1;
    // With the contact flag set, only characters in view count, so the out-of-view charas[2] is
    // not found. With the flag cleared the search falls back to it.
    EXPECT_EQ(FindNearestCharaAt(100, 200, group), nullptr);
    Stage.m_nContactFlag = 0;
    EXPECT_EQ(FindNearestCharaAt(100, 200, group), &charas[2]);
}

}  // namespace
