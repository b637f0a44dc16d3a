// Collision of the player and the stage characters with the block map: probes along the edges of
// the hit box, push-out to the cell boundary, the contact flags, the floor stood on, the block
// triggers, the airborne delay, the screen clamps and the place test of summons and warps.
//
// A point outside the map (the padding columns of the row pitch, or beyond the field) reads as a
// passable cell without an index, so no probe ever reads past the map.
#include "core/Int32Math.h"
#include "objects/StageObjects.h"
#include "objects/StageSpeed.h"
#include "objects/chara/cCharaFlowOwner.h"
#include "objects/chara/cPlayer.h"
#include "objects/flow/FlowRuntime.h"
#include "project/cSystemData.h"
#include "stage/cSceneStage.h"

namespace {

// Cells are 32 pixels square: a shift by 5 turns a pixel into a cell coordinate and the mask gives
// the offset inside the cell, so pixel 70 is column 2, offset 6.
constexpr int kCellShift = 5;
constexpr int kCellMask = 31;
constexpr int kCellSize = 32;
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
// Counted in sub-steps, not frames: with 2 sub-steps per frame a character needs 16 probes in a
// row without a floor before it turns airborne.
constexpr int kAirborneFrames = 8;

// The best cell a probe has found so far; kind starts at -1, below the 0 of a passable cell or a
// point off the map, so the first point probed always replaces it.
struct PROBE {
    int cell = cCharaBase::kNoCell;
    int kind = -1;
};

// Block modes only apply to characters without gravity: mode 0 goes through blocks, 1 is stopped
// by them and 2 is killed by them. A character with gravity always collides.
bool PassesBlocks(const cCharaBase& obj)
{
    return obj.noGravity && obj.blockMode == 0;
}

bool KilledByBlocks(const cCharaBase& obj)
{
    return obj.noGravity && obj.blockMode == 2;
}

bool FliesStopped(const cCharaBase& obj)
{
    return obj.noGravity && obj.blockMode == 1;
}

// Never below 1, so every edge probe tests at least two points.
int ScaleOf(const cCharaBase& obj)
{
    return obj.def.m_nScale < 1 ? 1 : obj.def.m_nScale;
}

// Index of the cell under a world pixel, or kNoCell outside the map.
int CellIndexAt(int px, int py)
{
    // The index packs the row above the column by the row pitch's shift, so it matches the index
    // FindCornerCell builds.
    const cScroll& axis = CameraX();
    const int column = px >> kCellShift;
    const int row = py >> kCellShift;
    return MapCellAt(column, row) != nullptr ? column + (row << axis.nPitchShift) : cCharaBase::kNoCell;
}

int KindOf(int nCell, int nFaction)
{
    MAPCELL* cell = MapCellByIndex(nCell);
    return cell != nullptr ? IsBlockSolidFor(*cell, nFaction) : 0;
}

// Horizontal probe: a point replaces the best when more solid, or equally solid and nearer the
// middle.
void ProbeRowPoint(PROBE& best, int& bestDist, int px, int py, int middle, int nFaction)
{
    const int cell = CellIndexAt(px, py);
    const int kind = KindOf(cell, nFaction);
    // The distance from the middle of the row, taken either way round so it is never negative.
    const int dist = px > middle ? WrapSub(px, middle) : WrapSub(middle, px);
    // Equal kinds go to the point nearer the middle: with middle 48, points 40 and 63 give
    // distances 8 and 15, so 40 wins.
    if (kind > best.kind || (kind == best.kind && dist < bestDist)) {
        best.cell = cell;
        best.kind = kind;
        bestDist = dist;
    }
}

// Rising and not allowed to land while rising: the floor is left alone.
bool RisesPastFloor(const cCharaBase& obj)
{
    // A negative vy means rising, since the floor is probed at the bottom edge.
    return SystemData.bLandWhileRising == 0 && !obj.noGravity && obj.vy < 0.0;
}

void SetPlayerCanJump(cCharaBase& obj)
{
    // Only a player has canJump; any other character is left as it is.
    if (auto* player = dynamic_cast<cPlayer*>(&obj)) {
        player->canJump = 1;
    }
}

}  // namespace

int cSceneStage::FindEdgeCell(const cCharaBase& obj, int x1, int y1, int x2, int y2)
{
    // Along the edge the points are scale × (hit size − 1) apart in all: with scale 2 and a base
    // hit height of 32, the points are y1, y1 + 31 and y1 + 62.
    const int points = ScaleOf(obj) + 1;
    PROBE best;
    if (x1 == x2) {
        const int step = WrapSub(obj.baseHitHeight, 1);
        for (int i = 0; i < points; ++i) {
            const int cell = CellIndexAt(x1, WrapAdd(y1, WrapMul(i, step)));
            const int kind = KindOf(cell, obj.faction);
            // Along a column a tie keeps the earliest point, the topmost.
            if (kind > best.kind) {
                best.cell = cell;
                best.kind = kind;
            }
        }
        return best.cell;
    }
    if (y1 == y2) {
        const int step = WrapSub(obj.baseHitWidth, 1);
        const int middle = WrapAdd(x1, x2) >> 1;
        int bestDist = 0;
        for (int i = 0; i < points; ++i) {
            ProbeRowPoint(best, bestDist, WrapAdd(x1, WrapMul(i, step)), y1, middle, obj.faction);
        }
        return best.cell;
    }
    return 0;
}

int cSceneStage::FindFloorCellCentred(const cCharaBase& obj)
{
    const int scale = ScaleOf(obj);
    // The count is always odd, so one point falls near the middle: scale 1 or 2 gives 3 points,
    // scale 3 or 4 gives 5.
    const int count = (scale & 1) ? scale + 2 : scale + 1;
    const int step = obj.hitWidth / (count - 1);
    const int left = TruncToInt(obj.x);
    const int rightEdge = TruncToInt(obj.right);
    const int row = TruncToInt(obj.bottom);
    const int middle = WrapAdd(left, rightEdge) >> 1;
    PROBE best;
    int bestDist = 0;
    for (int i = 0; i < count; ++i) {
        // The last point is put on the right edge itself, because the integer step can fall short
        // of it: with hitWidth 32 and left 100, the points are 100, 116 and the right edge.
        const int px = i == count - 1 ? rightEdge : WrapAdd(left, WrapMul(i, step));
        ProbeRowPoint(best, bestDist, px, row, middle, obj.faction);
    }
    return best.cell;
}

int cSceneStage::FindCornerCell(int nLeft, int nTop, int nRight, int nBottom, int nFaction)
{
    // Takes cell coordinates, not pixels. Ties keep the earlier corner in the order top-left,
    // top-right, bottom-left, bottom-right.
    const int corners[4][2] = {{nLeft, nTop}, {nRight, nTop}, {nLeft, nBottom}, {nRight, nBottom}};
    PROBE best;
    for (const auto& corner : corners) {
        const int cell = MapCellAt(corner[0], corner[1]) != nullptr ? corner[0] + (corner[1] << m_ScrollX.nPitchShift)
                                                                    : cCharaBase::kNoCell;
        const int kind = KindOf(cell, nFaction);
        if (kind > best.kind) {
            best.cell = cell;
            best.kind = kind;
        }
    }
    return best.cell;
}

int cSceneStage::CollideLeft(cCharaBase& obj)
{
    if (PassesBlocks(obj)) {
        return 0;
    }
    const int left = TruncToInt(obj.x);
    const int kind = KindOf(FindEdgeCell(obj, left, TruncToInt(obj.y), left, TruncToInt(obj.bottom)), obj.faction);
    if (kind == 0) {
        return 0;
    }
    // Result 2 is passed up when a kind-2 block touches a character that is not
    // computer-controlled, or when the character is killed by blocks. Either way there is no
    // push-out.
    if ((kind == 2 && !obj.IsComputer()) || KilledByBlocks(obj)) {
        return 2;
    }
    obj.LRUD[0] = 1;
    obj.ax = 0.0;
    // This pushes the left edge to the start of the next cell: a left edge at 70 (offset 6) moves
    // by 26, to 96.
    obj.x += kCellSize - (left & kCellMask);
    obj.AdjustPosX();
    obj.lastWallSide = 0;
    FireCharaTrigger(obj, TRIGGER_BLOCK);
    FireCharaTrigger(obj, TRIGGER_BLOCK_SIDES);
    FireCharaTrigger(obj, TRIGGER_BLOCK_LEFT);
    return 0;
}

int cSceneStage::CollideRight(cCharaBase& obj)
{
    if (PassesBlocks(obj)) {
        return 0;
    }
    const int rightEdge = TruncToInt(obj.right);
    const int kind =
        KindOf(FindEdgeCell(obj, rightEdge, TruncToInt(obj.y), rightEdge, TruncToInt(obj.bottom)), obj.faction);
    if (kind == 0) {
        return 0;
    }
    if ((kind == 2 && !obj.IsComputer()) || KilledByBlocks(obj)) {
        return 2;
    }
    obj.LRUD[1] = 1;
    obj.ax = 0.0;
    // This pulls the right edge back to the last pixel of the cell before: a right edge at 100
    // (offset 4) moves by 5, to 95.
    obj.x -= (rightEdge & kCellMask) + 1;
    obj.AdjustPosX();
    obj.lastWallSide = 1;
    FireCharaTrigger(obj, TRIGGER_BLOCK);
    FireCharaTrigger(obj, TRIGGER_BLOCK_SIDES);
    FireCharaTrigger(obj, TRIGGER_BLOCK_RIGHT);
    return 0;
}

int cSceneStage::CollideFloor(cCharaBase& obj)
{
    if (PassesBlocks(obj)) {
        return 0;
    }
    const int bottomEdge = TruncToInt(obj.bottom);
    obj.floorCell = FindEdgeCell(obj, TruncToInt(obj.x), bottomEdge, TruncToInt(obj.right), bottomEdge);
    const int kind = KindOf(obj.floorCell, obj.faction);
    if (kind == 0) {
        ++obj.noFloorCount;
        obj.floorCell = cCharaBase::kNoCell;
        // While no floor is found, noFloorCount keeps growing here. A character that is not
        // computer-controlled and stands on a foothold stays grounded.
        if (obj.noFloorCount >= kAirborneFrames * SubStepCount()) {
            if (obj.IsComputer()) {
                obj.airborne = 1;
            } else if (!obj.onFoothold) {
                SetPlayerCanJump(obj);
                obj.airborne = 1;
            }
        }
        return 0;
    }
    if (kind == 2) {
        // The kind-2 cell is recorded as the last floor even when 2 is returned. A computer
        // character goes on and lands on it.
        obj.lastFloorCell = obj.floorCell;
        if (!obj.IsComputer()) {
            return 2;
        }
    }
    if (KilledByBlocks(obj)) {
        return 2;
    }
    // A character rising past a floor keeps its floorCell but does not land.
    if (RisesPastFloor(obj)) {
        return 0;
    }
    if (kind == 1) {
        if (!obj.IsComputer()) {
            // A character that is not computer-controlled takes the solid cell nearest its middle
            // over the first cell found at the edge.
            obj.floorCell = FindFloorCellCentred(obj);
        }
        obj.lastFloorCell = obj.floorCell;
    }
    obj.LandOnFloor();
    return 0;
}

int cSceneStage::CollideCeiling(cCharaBase& obj)
{
    if (PassesBlocks(obj)) {
        return 0;
    }
    const int top = TruncToInt(obj.y);
    const int kind = KindOf(FindEdgeCell(obj, TruncToInt(obj.x), top, TruncToInt(obj.right), top), obj.faction);
    if (kind == 0) {
        return 0;
    }
    if ((kind == 2 && !obj.IsComputer()) || KilledByBlocks(obj)) {
        return 2;
    }
    obj.HitCeiling();
    return 0;
}

int cSceneStage::CollideMapX(cCharaBase& obj)
{
    if (PassesBlocks(obj)) {
        return 0;
    }
    // The side it moves toward is probed first, because that push-out moves x before the other
    // side is probed. A result of 2 skips the second side.
    const bool rightFirst = FliesStopped(obj) || obj.vx > 0.0;
    if (rightFirst) {
        return CollideRight(obj) == 2 ? 2 : CollideLeft(obj);
    }
    return CollideLeft(obj) == 2 ? 2 : CollideRight(obj);
}

int cSceneStage::CollideMapY(cCharaBase& obj)
{
    if (PassesBlocks(obj)) {
        return 0;
    }
    // Cleared first, so a ceiling result of 2 leaves no floor cell behind.
    obj.floorCell = cCharaBase::kNoCell;
    const bool floorFirst = FliesStopped(obj) || obj.vy > 0.0;
    if (floorFirst) {
        return CollideFloor(obj) == 2 ? 2 : CollideCeiling(obj);
    }
    return CollideCeiling(obj) == 2 ? 2 : CollideFloor(obj);
}

int cSceneStage::CollideMapXBoth(cCharaBase& obj)
{
    if (PassesBlocks(obj)) {
        return 0;
    }
    return CollideRight(obj) == 2 ? 2 : CollideLeft(obj);
}

int cSceneStage::CollideMapYBoth(cCharaBase& obj)
{
    if (PassesBlocks(obj)) {
        return 0;
    }
    const int bottomEdge = TruncToInt(obj.bottom);
    const int cell = FindEdgeCell(obj, TruncToInt(obj.x), bottomEdge, TruncToInt(obj.right), bottomEdge);
    const int kind = KindOf(cell, obj.faction);
    if (kind != 0) {
        // A kind-1 floor returns here before floorCell is set, and a character rising past it also
        // skips the ceiling probe.
        if (kind == 1 && KilledByBlocks(obj)) {
            return 2;
        }
        if (kind == 1 && RisesPastFloor(obj)) {
            return 0;
        }
        // Kind-2 floors also get a floor cell before 2 is returned below. A computer character
        // takes the edge cell, any other the centred one.
        obj.floorCell = obj.IsComputer() ? cell : FindFloorCellCentred(obj);
        obj.lastFloorCell = obj.floorCell;
        if (kind == 2 && (!obj.IsComputer() || KilledByBlocks(obj))) {
            return 2;
        }
        // Reached with kind 2 only by a computer character that is not killed by blocks. After
        // landing, the ceiling is probed as well.
        if (RisesPastFloor(obj)) {
            return 0;
        }
        obj.LandOnFloor();
    }
    return CollideCeiling(obj);
}

void cSceneStage::ClampPlayerToScreenX(cPlayer& player)
{
    // Clamping applies only while this axis scrolls automatically or the player has no gravity.
    if (!m_ScrollX.bAuto && !player.noGravity) {
        return;
    }
    player.CalcScreenRect();
    if (WrapAdd(player.screenLeft, player.gfxOffsetX) < 0) {
        player.LRUD[0] = 1;
        player.x = m_ScrollX.dPos;
        player.AdjustPosX();
    } else if (WrapAdd(WrapSub(player.screenRight, player.gfxOffsetX), 1) >= kScreenWidth) {
        player.LRUD[1] = 1;
        // The hit box is set against the screen's right edge: with dPos 1000 and hitWidth 32, x
        // becomes 1607.
        player.x = m_ScrollX.dPos + kScreenWidth - player.hitWidth - 1;
        player.AdjustPosX();
    }
}

int cSceneStage::ClampPlayerToScreenY(cPlayer& player)
{
    if (!m_ScrollY.bAuto && !player.noGravity) {
        return 0;
    }
    player.CalcScreenRect();
    if (WrapAdd(player.screenTop, player.gfxOffsetY) < 0) {
        player.LRUD[2] = 1;
        player.y = m_ScrollY.dPos;
        player.AdjustPosY();
        return 0;
    }
    if (WrapAdd(WrapSub(player.screenBottom, player.gfxOffsetY), 1) >= kScreenHeight) {
        player.LRUD[3] = 1;
        player.y = m_ScrollY.dPos + kScreenHeight - player.hitHeight - 1;
        player.AdjustPosY();
        // Leaving at the bottom reports 2 for a player with gravity; a player without gravity is
        // only held inside the screen.
        return player.noGravity ? 0 : 2;
    }
    return 0;
}

int cSceneStage::IsPlaceBlocked(cCharaBase& chara)
{
    if (PassesBlocks(chara)) {
        return 0;
    }
    // The box corners are turned into cell coordinates first. Any non-passable corner cell, or an
    // overlap with a block character, marks the place as blocked.
    const int cell =
        FindCornerCell(TruncToInt(chara.x) >> kCellShift, TruncToInt(chara.y) >> kCellShift,
                       TruncToInt(chara.right) >> kCellShift, TruncToInt(chara.bottom) >> kCellShift, chara.faction);
    if (KindOf(cell, chara.faction) != 0) {
        return 1;
    }
    return OverlapsBlockChara(chara, CharaList);
}

int cSceneStage::OverlapsBlockChara(const cCharaBase& chara, std::list<cChara>& list)
{
    if (PassesBlocks(chara)) {
        return 0;
    }
    for (const cChara& other : list) {
        // Told apart by object number: two members of one placed group are two objects.
        if (other.def.m_bFullCell == 0 || other.dying || !other.active || other.source == chara.source) {
            continue;
        }
        // Edges that only touch count as overlapping.
        if (other.x <= chara.right && other.right >= chara.x && other.y <= chara.bottom && other.bottom >= chara.y) {
            return 1;
        }
    }
    return 0;
}
