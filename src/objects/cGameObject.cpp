/*
 * Gives every stage object its shared geometry. Init stores each size as a base value and a
 * current value. SetScale rebuilds the current sizes from the base values and re-centres the hit
 * box. MoveX and MoveY limit the speed, move, and clamp against the running stage's camera axes,
 * which recomputes right or bottom and the 32-pixel cell indices. The view, stage, limit and block
 * tests read those edges and cells, so a clamp must follow any change of x, y or the hit size
 * before they are used. With no stage running, the camera axes are placeholders.
 */
#include "objects/cGameObject.h"

#include <cmath>
#include <cstdlib>

#include "core/Int32Math.h"
#include "definitions/cEdOffScreenLimit.h"
#include "objects/MapCell.h"
#include "objects/StageObjects.h"
#include "objects/StageSpeed.h"

const double InvSqrt2 = 0.7071067811865476;

namespace {

// Cell of a world coordinate: truncated toward zero, then shifted right arithmetically.
int CellOf(double dPos)
{
    // 70.9 truncates to 70, giving cell 2. -5.5 truncates to -5, and the shift gives cell -1.
    return TruncToInt(dPos) >> 5;
}

cScroll& EmptyAxis(int nAxis)
{
    // The axis is reset on every call, so anything a caller wrote through the last reference does
    // not carry over. Only the view size is set: 640 horizontally, 480 vertically.
    static cScroll axes[2];
    axes[nAxis] = cScroll{};
    axes[nAxis].nAxis = nAxis;
    axes[nAxis].nView = nAxis == 0 ? 640 : 480;
    return axes[nAxis];
}

}  // namespace

cScroll& CameraX()
{
    // lpStageField is read on each call, so the axis follows whichever stage is running.
    return lpStageField != nullptr ? lpStageField->m_ScrollX : EmptyAxis(0);
}

cScroll& CameraY()
{
    return lpStageField != nullptr ? lpStageField->m_ScrollY : EmptyAxis(1);
}

cGameObject::cGameObject()
{
    // Only the base vertical graphic offset is left as the members give it (0 as well).
}

cGameObject::~cGameObject() = default;

void cGameObject::Init(const INITVALUES& v)
{
    source = v.nSource;
    value2 = v.nValue2;
    value3 = v.nValue3;
    faction = v.nFaction;
    pictureNumber = v.nPicture;
    // Base and current values start equal, which is the state of size factor 1 that ScaleSizes
    // multiplies from.
    gfxOffsetX = baseGfxOffsetX = v.nGfxOffsetX;
    gfxOffsetY = baseGfxOffsetY = v.nGfxOffsetY;
    hitWidth = baseHitWidth = v.nHitWidth;
    hitHeight = baseHitHeight = v.nHitHeight;
    gfxWidth = baseGfxWidth = v.nGfxWidth;
    gfxHeight = baseGfxHeight = v.nGfxHeight;
    facing = v.nFacing;
    memberIndex = static_cast<std::int16_t>(v.nMemberIndex);
    reserved = 2147483647;
    if (v.patternTable != nullptr) {
        anime.SetPatterns(v.patternTable);
        anime.SetPattern(v.nFirstPattern, 1);
    }
    vx = vy = ax = ay = 0.0;
    active = 0;
    inView = 0;
    flagC = 0;
    SetFlightKind(v.nFlightKind);
}

void cGameObject::SetFlightKind(int nFlightKind)
{
    static constexpr struct {
        std::int32_t noGravity;
        std::uint8_t blockMode;
    } kFlight[] = {{0, 1}, {1, 0}, {1, 1}, {1, 2}};
    // An out-of-range kind keeps the previous noGravity and blockMode.
    if (nFlightKind < 0 || nFlightKind > 3) {
        return;
    }
    noGravity = kFlight[nFlightKind].noGravity;
    blockMode = kFlight[nFlightKind].blockMode;
}

void cGameObject::CopyCommon(const cGameObject& src)
{
    // Only the cGameObject part of src is assigned; members of derived classes stay as they are.
    cGameObject::operator=(src);
}

void cGameObject::SetScale(int nNewFactor, int nOldFactor)
{
    if (nNewFactor == nOldFactor) {
        return;
    }
    // Sizes come first because the shift and the hook read the new sizes. For baseHitWidth 32
    // going from factor 1 to 2, hitWidth becomes 64.
    ScaleSizes(nNewFactor);
    ApplyScaleShift(nNewFactor, nOldFactor);
    OnScaleChanged(nNewFactor);
}

void cGameObject::ScaleSizes(int nFactor)
{
    gfxOffsetX = WrapMul(baseGfxOffsetX, nFactor);
    gfxOffsetY = WrapMul(baseGfxOffsetY, nFactor);
    gfxWidth = WrapMul(baseGfxWidth, nFactor);
    gfxHeight = WrapMul(baseGfxHeight, nFactor);
    hitWidth = WrapMul(baseHitWidth, nFactor);
    hitHeight = WrapMul(baseHitHeight, nFactor);
}

void cGameObject::OnScaleChanged(int)
{}
void cGameObject::OnScaleShift(int, int)
{}
void cGameObject::AfterClampX()
{}
void cGameObject::AfterClampY()
{}
void cGameObject::SnapTo(double, double)
{}
void cGameObject::ArriveAt(double, double, COMMANDINSTANCE*)
{}
void cGameObject::SnapCentreX(double)
{}
void cGameObject::ArriveX(double, COMMANDINSTANCE*)
{}
void cGameObject::SnapCentreY(double)
{}
void cGameObject::ArriveY(double, COMMANDINSTANCE*)
{}

int cGameObject::MoveX(int m)
{
    // The speed itself is clamped to ±SubMaxSpeed before it is added, so the stored vx stays
    // clamped.
    const double limit = SubMaxSpeed();
    if (vx > limit) {
        vx = limit;
    } else if (vx < -limit) {
        vx = -limit;
    }
    x += vx;
    const int r = ClampToStageX(m);
    // Results outside 1 to 3 are reported as 0.
    return (r >= 1 && r <= 3) ? r : 0;
}

int cGameObject::MoveY(int m)
{
    const double limit = SubMaxSpeed();
    if (vy > limit) {
        vy = limit;
    } else if (vy < -limit) {
        vy = -limit;
    }
    y += vy;
    const int r = ClampToStageY(m);
    return (r >= 1 && r <= 6) ? r : 0;
}

int cGameObject::ClampToStageX(int m)
{
    const cScroll& axis = CameraX();
    const int w = hitWidth;
    int result = 0;
    // This tests the unclamped box against the scroll area, reported only when the stage or field
    // did not clamp it.
    const auto outsideScroll = [&] { return x < axis.nMin || x + w - 1 >= axis.nMax; };
    switch (m) {
    // Mode 0 clamps and always reports 0.
    case 0:
        if (x < axis.nMin) {
            x = axis.nMin;
        } else if (x + w - 1 >= axis.nMax) {
            // This puts right at nMax - 1. With nMax 640, w 32 and x 620, the box ends at 651, so
            // x becomes 608 and right 639.
            x = WrapSub(axis.nMax, w);
        }
        break;
    case 1:
        if (x < axis.nStageMin) {
            x = axis.nStageMin;
        } else if (x + w - 1 >= axis.nStageMax) {
            x = WrapSub(axis.nStageMax, w);
        } else {
            result = outsideScroll() ? 1 : 0;
        }
        break;
    case 2:
        // Mode 2 clamps only to the whole field, from 0 to nFieldSize. Inside the field it reports
        // the stage first, then the scroll area.
        if (x < 0) {
            x = 0;
            result = 3;
        } else if (x + w - 1 >= axis.nFieldSize) {
            x = WrapSub(axis.nFieldSize, w);
            result = 3;
        } else if (x < axis.nStageMin || x + w - 1 >= axis.nStageMax) {
            result = 2;
        } else {
            result = outsideScroll() ? 1 : 0;
        }
        break;
    default: break;
    }
    // right is rebuilt from the final x. AfterClampX sees it before the cells are computed.
    right = x + w - 1;
    AfterClampX();
    leftCell = CellOf(x);
    rightCell = CellOf(right);
    return result;
}

int cGameObject::ClampToStageY(int m)
{
    const cScroll& axis = CameraY();
    const int h = hitHeight;
    int result = 0;
    switch (m) {
    case 0:
        if (y < axis.nMin) {
            y = axis.nMin;
        } else if (y + h - 1 >= axis.nMax) {
            y = WrapSub(axis.nMax, h);
        }
        break;
    // Unlike X, mode 1 here tells above (1) from below (4).
    case 1:
        if (y < axis.nStageMin) {
            y = axis.nStageMin;
        } else if (y + h - 1 >= axis.nStageMax) {
            y = WrapSub(axis.nStageMax, h);
        } else if (y < axis.nMin) {
            result = 1;
        } else if (y + h - 1 >= axis.nMax) {
            result = 4;
        }
        break;
    case 2:
        if (y < 0) {
            y = 0;
            result = 3;
        } else if (y + h - 1 >= axis.nFieldSize) {
            y = WrapSub(axis.nFieldSize, h);
            result = 6;
        } else if (y < axis.nStageMin) {
            result = 2;
        } else if (y + h - 1 >= axis.nStageMax) {
            result = 5;
        } else if (y < axis.nMin) {
            result = 1;
        } else if (y + h - 1 >= axis.nMax) {
            result = 4;
        }
        break;
    default: break;
    }
    bottom = y + h - 1;
    AfterClampY();
    topCell = CellOf(y);
    bottomCell = CellOf(bottom);
    return result;
}

void cGameObject::ApplyScaleShift(int nNewFactor, int nOldFactor)
{
    if (nNewFactor == nOldFactor) {
        return;
    }
    RecentreXOnScale(nNewFactor, nOldFactor);
    OnScaleShift(nNewFactor, nOldFactor);
}

void cGameObject::RecentreXOnScale(int nNewFactor, int nOldFactor)
{
    // For baseHitWidth 32 and factor 1 to 2, x moves 16 left. The centre stays at old x + 16,
    // since the new width is 64.
    x -= static_cast<double>(nNewFactor - nOldFactor) * (baseHitWidth >> 1);
    // Mode 2 keeps the re-centred box inside the field.
    ClampToStageX(2);
}

void cGameObject::ApplyGravity()
{
    if (!noGravity) {
        vy += SubGravity();
    }
}

void cGameObject::DecaySpeed(double& speed, int enabled) const
{
    if (!enabled) {
        return;
    }
    // The speed moves toward 0 without crossing it: speed 0.3 with decel 0.5 becomes 0, not -0.2.
    if (speed > 0.0) {
        speed -= decel;
        if (speed < 0.0) {
            speed = 0.0;
        }
    } else if (speed < 0.0) {
        speed += decel;
        if (speed > 0.0) {
            speed = 0.0;
        }
    }
}

void cGameObject::CalcScreenRect()
{
    // The camera positions are truncated to whole pixels before subtracting. Right and bottom are
    // inclusive, hence the - 1.
    const int sx = static_cast<int>(CameraX().dPos);
    const int sy = static_cast<int>(CameraY().dPos);
    screenLeft = TruncToInt(x - gfxOffsetX - sx);
    screenRight = WrapSub(WrapAdd(screenLeft, gfxWidth), 1);
    screenTop = TruncToInt(y - gfxOffsetY - sy);
    screenBottom = WrapSub(WrapAdd(screenTop, gfxHeight), 1);
}

bool cGameObject::IsInView() const
{
    return IsInViewAxes(0, 0);
}

bool cGameObject::IsInViewAxes(int skipX, int skipY) const
{
    const double sx = CameraX().dPos;
    const double sy = CameraY().dPos;
    // The view is a fixed 640 × 480 here, not the axis's nView. With sx 100, the box is visible
    // when right >= 100 and x < 740.
    if (!skipX && !(right >= sx && x < sx + 640)) {
        return false;
    }
    if (!skipY && !(bottom >= sy && y < sy + 480)) {
        return false;
    }
    return true;
}

bool cGameObject::IsInsideStage(int whole) const
{
    const cScroll& ax = CameraX();
    const cScroll& ay = CameraY();
    if (whole) {
        // whole tests the field from 0; otherwise the stage bounds are used.
        return x >= 0 && right < ax.nFieldSize && y >= 0 && bottom < ay.nFieldSize;
    }
    return x >= ax.nStageMin && right < ax.nStageMax && y >= ay.nStageMin && bottom < ay.nStageMax;
}

bool cGameObject::OverlapsRect(double dLeft, double dTop, double dRight, double dBottom) const
{
    return x <= dRight && right >= dLeft && y <= dBottom && bottom >= dTop;
}

bool cGameObject::IsOutOfLimits(const cEdOffScreenLimit& limits) const
{
    // The margins count in 32-pixel cells beyond the screen edges.
    if (inView) {
        return false;
    }
    const cScroll& ax = CameraX();
    const cScroll& ay = CameraY();
    const double sx = ax.dPos;
    const double sy = ay.dPos;
    // m_nLeft 2 with sx 320 gives 256, so a box whose right edge is at or left of 256 is out.
    if (limits.m_bLeft && TruncToInt(sx - 32.0 * limits.m_nLeft) >= right) {
        return true;
    }
    if (limits.m_bRight && TruncToInt(sx + 32.0 * limits.m_nRight + 640) <= x) {
        return true;
    }
    if (limits.m_bBottom && TruncToInt(sy + 32.0 * limits.m_nBottom + 480) <= y) {
        return true;
    }
    if (limits.m_bTop && TruncToInt(sy - 32.0 * limits.m_nTop) >= bottom) {
        return true;
    }
    // Even with no margin enabled, a box touching or beyond a field edge counts as out.
    return x <= 0 || right >= ax.nFieldSize - 1 || y <= 0 || bottom >= ay.nFieldSize - 1;
}

bool cGameObject::HitsBlockAtCorners() const
{
    // The corners come from the cell indices of the last clamps, so they reflect x and y as of
    // those clamps. A corner with no map cell does not block.
    const int corners[4][2] = {
        {leftCell, topCell}, {leftCell, bottomCell}, {rightCell, topCell}, {rightCell, bottomCell}};
    for (const auto& corner : corners) {
        MAPCELL* cell = MapCellAt(corner[0], corner[1]);
        if (cell != nullptr && IsBlockSolidFor(*cell, faction) != 0) {
            return true;
        }
    }
    return false;
}
