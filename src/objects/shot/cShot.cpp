#include "objects/shot/cShot.h"

#include <cmath>
#include <cstdlib>
#include <iterator>

#include "core/Int32Math.h"
#include "definitions/cEdStage.h"
#include "objects/StageObjects.h"
#include "objects/StageSpeed.h"
#include "objects/shot/ShotHoming.h"
#include "objects/shot/ShotLaunch.h"
#include "project/cDatabase.h"
#include "project/cSystemData.h"

namespace {

// The shot cell of the shot sheet.
constexpr int kShotCell = 16;

int CellOf(double dPos)
{
    return TruncToInt(dPos) >> 5;
}

PatternTable BuildShotPatterns()
{
    PatternTable table(2);
    table[0] = cVector<PATTERNSTEP>{{0, 7, 0}, {1, 7, 0}, {2, 7, 0}, {kPatternEnd, 0, 0}};
    table[1] = cVector<PATTERNSTEP>{{0, 8, 0}, {1, 8, 0}, {kPatternLoop, 0, 0}};
    return table;
}

// One dimension of a wide shot's block test: the offsets 0, 32, 64 ... below size - 1, then
// size - 1, in that order, each naming the cell (origin + offset) >> 5 in 32-bit arithmetic, of
// which only the nCells cells from 0 are on the map. A size of 1 or less gives the one offset
// size - 1, which for a size of 0 or less lies before the origin (a height of -100 tests the row
// of origin - 101). The last offset wraps like the size's own arithmetic (an INT_MIN size walks
// to INT_MAX). Offsets whose cell is off the map are passed over without a test (there is no
// block there), so the walk costs at most nCells + 1 tests however far a size near the int
// limits reaches.
template <class F>
bool AnyOffsetOnMap(int nOrigin, int nSize, int nCells, F test)
{
    const int last = WrapSub(nSize, 1);
    const std::int64_t mapEnd = std::int64_t{nCells} * 32;
    // The offsets 0 <= d < last whose cell is on the map: 0 <= origin + d < mapEnd. Such a sum of
    // an int and a non-negative int never falls below INT_MIN, so it wraps only past INT_MAX,
    // into the negative, off the map: the plain sum decides.
    const std::int64_t lo = -std::int64_t{nOrigin};
    const std::int64_t hi = mapEnd - nOrigin;
    const std::int64_t first = lo <= 0 ? 0 : (lo + 31) / 32 * 32;
    for (std::int64_t d = first; d < last && d < hi; d += 32) {
        if (test(static_cast<int>(d))) {
            return true;
        }
    }
    // The last offset may be negative and wrap below INT_MIN onto the map.
    const int at = WrapAdd(nOrigin, last);
    return at >= 0 && at < mapEnd && test(last);
}

}  // namespace

const PatternTable& ShotPatterns()
{
    static const PatternTable table = BuildShotPatterns();
    return table;
}

cShot::cShot() = default;

cShot::~cShot()
{
    places.Leave();
}

const cDbSwordType& cShot::SwordEntry() const
{
    return Database.SwordType[def.m_nAimKind];
}

const cDbSwordFrame* cShot::SwordStepOf(const cDbSwordType& entry) const
{
    return entry.FrameList.empty() ? nullptr : &entry.FrameList[swordStep];
}

const cDbSwordFrame* cShot::SwordFrame() const
{
    return SwordStepOf(SwordEntry());
}

void cShot::Init(int nSerial, const cCharaBase& owner, int commandKind, cEdShot& definition, const SHOTLAUNCH& launch)
{
    if (definition.m_nSize == 0) {
        definition.m_nSize = 1;
    }
    def = definition;
    int nFacing = owner.facing;
    if (launch.vx > 0.0) {
        nFacing = 1;
    } else if (launch.vx < 0.0) {
        nFacing = 0;
    }
    isShot = commandKind == SHOTCMD_SWORD ? 0 : 1;
    int w = kShotCell;
    int h = kShotCell;
    if (!isShot) {
        const cDbSwordFrame* first = SwordFrame();
        w = first != nullptr ? first->nWidth : 0;
        h = first != nullptr ? first->nHeight : 0;
    }
    ownerSource = owner.source;
    cGameObject::Init(cGameObject::INITVALUES{.nSource = nSerial,
                                              .nValue2 = owner.value2,
                                              .nValue3 = owner.value3,
                                              .nFaction = def.m_nFaction,
                                              .nPicture = def.m_nShotGraphic,
                                              .patternTable = &ShotPatterns(),
                                              .nFirstPattern = isShot ? 1 : 0,
                                              .nHitWidth = w,
                                              .nHitHeight = h,
                                              .nGfxWidth = kShotCell,
                                              .nGfxHeight = kShotCell,
                                              .nFacing = nFacing,
                                              .nFlightKind = 1,
                                              .nMemberIndex = launch.volleyIndex});
    if (def.m_bOwnerFaction) {
        def.m_nFaction = owner.def.m_nFaction;
        faction = def.m_nFaction;
    }
    if (isShot) {
        const int aw = owner.value2 == 0 ? Stage.m_nHeroShotW : Stage.m_nCharaShotW;
        const int ah = owner.value2 == 0 ? Stage.m_nHeroShotH : Stage.m_nCharaShotH;
        baseAttackOffsetX = kShotCell / 2 - (aw >> 1);
        baseAttackOffsetY = kShotCell / 2 - (ah >> 1);
        baseAttackWidth = aw;
        baseAttackHeight = ah;
    } else {
        baseAttackOffsetX = baseAttackOffsetY = 0;
        baseAttackWidth = w;
        baseAttackHeight = h;
    }
    attackOffsetX = baseAttackOffsetX;
    attackOffsetY = baseAttackOffsetY;
    attackWidth = baseAttackWidth;
    attackHeight = baseAttackHeight;
    SetScale(def.m_nSize, 1);
    x = launch.x;
    ClampToFieldX();
    y = launch.y;
    ClampToStageY(2);
    const double u = ScrollUnit();
    stepVx = launch.vx / u;
    stepVy = launch.vy / u;
    if (def.m_bAccel) {
        accelOn = 1;
        accelMagnitude = (def.m_nAccel + def.m_nAccelStep * memberIndex) * 0.1 / u;
        SetAccelAlong(ax, ay, launch.vx, launch.vy);
    } else {
        accelOn = 0;
        accelMagnitude = ax = ay = 0.0;
    }
    vx = vy = 0.0;
    syncScroll = def.m_bScrollSync;
    if (def.m_bLimitTime) {
        lifeLeft = TruncToInt(launch.lifetime * u * 6);
    }
    if (def.m_bLimitRange) {
        double a = launch.range * 16.0 - hitWidth;
        a = a < 0.0 ? 0.0 : a;
        const double d = std::fabs(launch.speed / u);
        if (a > 0.0 && d > 0.0) {
            rangeLeft = TruncToInt(a / d);
        } else {
            rangeLeft = static_cast<int>(u);
            if (TruncToInt(u * d) > hitWidth) {
                rangeLeft = TruncToInt(hitWidth / d);
            }
        }
        const double sum = std::fabs(launch.vx) + std::fabs(launch.vy);
        // A range covered within one frame: the whole range is spread over the frame's sub-steps
        // (a shot standing still has no direction to spread it along).
        if (rangeLeft < u) {
            if (sum > 0.0) {
                stepVx = (a / u) * launch.vx / sum;
                stepVy = (a / u) * launch.vy / sum;
            }
            rangeLeft = static_cast<int>(u);
        }
    }
    counter = swordStep = 0;
    homingStart = homingEnd = homingDone = 0;
    target = owner.target;
}

void cShot::OnScaleChanged(int nNewFactor)
{
    attackOffsetX = WrapMul(baseAttackOffsetX, nNewFactor);
    attackOffsetY = WrapMul(baseAttackOffsetY, nNewFactor);
    attackWidth = WrapMul(baseAttackWidth, nNewFactor);
    attackHeight = WrapMul(baseAttackHeight, nNewFactor);
}

void cShot::OnScaleShift(int nNewFactor, int nOldFactor)
{
    if (nNewFactor == nOldFactor) {
        return;
    }
    y -= WrapMul(WrapSub(nNewFactor, nOldFactor), baseHitHeight >> 1);
    ClampToStageY(2);
}

void cShot::AfterClampX()
{
    attackLeft = WrapAdd(TruncToInt(x), attackOffsetX);
    attackRight = WrapSub(WrapAdd(attackLeft, attackWidth), 1);
}

void cShot::AfterClampY()
{
    attackTop = WrapAdd(TruncToInt(y), attackOffsetY);
    attackBottom = WrapSub(WrapAdd(attackTop, attackHeight), 1);
}

void cShot::SetAccelAlong(double& outAx, double& outAy, double dVx, double dVy) const
{
    const double m = accelMagnitude;
    if (dVx == 0.0 && dVy == 0.0) {
        outAx = outAy = 0.0;
    } else if (dVx == 0.0) {
        outAx = 0.0;
        outAy = dVy < 0.0 ? -SpeedPerFrame(m) : SpeedPerFrame(m);
    } else if (dVy == 0.0) {
        outAx = dVx < 0.0 ? -SpeedPerFrame(m) : SpeedPerFrame(m);
        outAy = 0.0;
    } else {
        const double l = std::sqrt(dVx * dVx + dVy * dVy);
        outAx = SpeedPerFrame(dVx / l * m);
        outAy = SpeedPerFrame(dVy / l * m);
    }
}

int cShot::Update()
{
    if (!isShot) {
        return UpdateSword();
    }
    const cScroll& camX = CameraX();
    const cScroll& camY = CameraY();
    if (!SystemData.bScrollSyncVariant && syncScroll) {
        vx = camX.SyncSpeed();
        if (noGravity) {
            vy = camY.SyncSpeed();
        }
    } else {
        vx = 0.0;
        if (noGravity) {
            vy = 0.0;
        }
    }
    RunShotHoming(*this);
    if (accelOn) {
        stepVx += ax;
        if (noGravity) {
            stepVy += ay;
        } else {
            vy += ay;
        }
    }
    vx += stepVx;
    if (noGravity) {
        vy += stepVy;
    }
    if (def.m_bLimitTime) {
        if (lifeLeft <= 0) {
            return 1;
        }
        --lifeLeft;
    }
    if (vx > 0.0) {
        facing = 1;
    } else if (vx < 0.0) {
        facing = 0;
    }
    if (def.m_bLimitRange) {
        if (rangeLeft > 0) {
            --rangeLeft;
            return 0;
        }
        if (!def.m_bStopAtRange) {
            return 1;
        }
        stepVx = stepVy = 0.0;
        def.m_nAimKind = 0;
        if (syncScroll) {
            if (!camX.bAtLimit) {
                vx = camX.dSpeed;
            }
            if (noGravity && !camY.bAtLimit) {
                vy = camY.dSpeed;
            }
        } else {
            vx = vy = 0.0;
        }
    }
    return 0;
}

int cShot::UpdateSword()
{
    cCharaBase* owner = FindCharaBySource(ownerSource);
    if (owner == nullptr) {
        return 1;
    }
    const cDbSwordType& entry = SwordEntry();
    const cDbSwordFrame* p = SwordStepOf(entry);
    if (p == nullptr) {
        return 1;
    }
    owner->CalcScreenRect();
    facing = owner->facing;
    const int k = def.m_nSize;
    if (counter == 0) {
        gfxWidth = hitWidth = attackWidth = WrapMul(k, p->nWidth);
        gfxHeight = hitHeight = attackHeight = WrapMul(k, p->nHeight);
        baseGfxWidth = baseHitWidth = baseAttackWidth = p->nWidth;
        baseGfxHeight = baseHitHeight = baseAttackHeight = p->nHeight;
    }
    const double sx = CameraX().dPos;
    const double sy = CameraY().dPos;
    const int w = gfxWidth;
    const int h = gfxHeight;
    const int L = owner->screenLeft;
    const int T = owner->screenTop;
    const int R = owner->screenRight;
    const int B = owner->screenBottom;
    switch (p->nPlace) {
    case 0:
        x = owner->facing == 0 ? L + sx - w : R + sx + 1;
        y = WrapAdd(T, owner->gfxHeight >> 1) + sy - (h >> 1);
        break;
    case 1:
        facing = owner->facing == 0 ? 1 : 0;
        x = owner->facing == 0 ? R + sx + 1 : L + sx - w;
        y = WrapAdd(T, owner->gfxHeight >> 1) + sy - (h >> 1);
        break;
    case 2:
        x = WrapAdd(L, owner->gfxWidth >> 1) + sx - (w >> 1);
        y = T + sy - h;
        break;
    case 3:
        x = WrapAdd(L, owner->gfxWidth >> 1) + sx - (w >> 1);
        y = B + sy + 1;
        break;
    default: break;
    }
    if (owner->facing == 0) {
        x += WrapMul(k, p->nOffsetX);
        y += WrapMul(k, p->nOffsetY);
    } else {
        x += p->bMirrorX ? WrapMul(-k, p->nOffsetX) : WrapMul(k, p->nOffsetX);
        y += p->bMirrorY ? WrapMul(-k, p->nOffsetY) : WrapMul(k, p->nOffsetY);
    }
    ClampToFieldX();
    ClampToStageY(2);
    ++counter;
    if (counter > WrapMul(WrapMul(p->nTime, SubStepCount()), 6)) {
        counter = 0;
        ++swordStep;
        if (static_cast<std::size_t>(swordStep) >= entry.FrameList.size()) {
            return 1;
        }
    }
    return 0;
}

int cShot::MoveX()
{
    if (ax != 0.0) {
        vx += ax;
    }
    if (vx != 0.0) {
        const double limit = SubMaxSpeed();
        if (vx > limit) {
            vx = limit;
        } else if (vx < -limit) {
            vx = -limit;
        }
        x += vx;
        ClampToFieldX();
    }
    return 0;
}

int cShot::MoveY()
{
    if (ay != 0.0) {
        vy += ay;
    }
    if (vy != 0.0) {
        cGameObject::MoveY(2);
        ClampToStageY(2);
    }
    return 0;
}

int cShot::ClampToFieldX()
{
    const int field = CameraX().nFieldSize;
    int result = 0;
    if (x < 0.0) {
        x = 0.0;
        result = 3;
    } else if (x + hitWidth - 1 >= field) {
        x = field - hitWidth;
        result = 3;
    }
    right = x + hitWidth - 1;
    AfterClampX();
    leftCell = CellOf(x);
    rightCell = CellOf(right);
    return result;
}

bool cShot::HitsBlock() const
{
    if (def.m_nBlockMode == 1) {
        return false;
    }
    if (hitWidth <= 32) {
        return HitsBlockAtCorners();
    }
    return AnyWideBoxCell([this](int nColumn, int nRow) {
        MAPCELL* cell = MapCellAt(nColumn, nRow);
        return cell != nullptr && IsBlockSolidFor(*cell, faction) != 0;
    });
}

bool cShot::AnyWideBoxCell(const std::function<bool(int nColumn, int nRow)>& test) const
{
    const int left = TruncToInt(x);
    const int top = TruncToInt(y);
    return AnyOffsetOnMap(top, hitHeight, CameraY().nCells, [&](int dy) {
        return AnyOffsetOnMap(left, hitWidth, CameraX().nPitch,
                              [&](int dx) { return test(WrapAdd(left, dx) >> 5, WrapAdd(top, dy) >> 5); });
    });
}

namespace {

// The group that lists a shot of the running stage: its faction's. A faction beyond the groups
// goes through the checked access, which reports it and asks the program to close, and group 0
// stands in. The shot keeps the group it joined, so it leaves that one whatever its faction
// becomes.
SHOTGROUP& GroupOf(cStageField& field, const cShot& shot)
{
    return field.m_ShotLayer[shot.faction];
}

}  // namespace

cShot& AddShotObject(std::list<cShot>& list, const cShot& shot)
{
    cShot& stored = list.emplace_back(shot);
    stored.places.list = &list;
    stored.places.listPos = std::prev(list.end());
    if (lpStageField != nullptr) {
        SHOTGROUP& group = GroupOf(*lpStageField, stored);
        stored.places.group = &group;
        stored.places.groupPos = group.insert(group.end(), &stored);
    }
    return stored;
}

std::list<cShot>::iterator EraseShot(std::list<cShot>& list, std::list<cShot>::iterator pos)
{
    // The shot's destructor takes it out of its group and its target's aiming shots.
    return list.erase(pos);
}

void EraseShot(cShot& shot)
{
    if (shot.places.list != nullptr) {
        std::list<cShot>& list = *shot.places.list;
        EraseShot(list, shot.places.listPos);
    }
}

void ClearShots()
{
    if (lpStageField != nullptr) {
        ClearShots(*lpStageField);
    }
}

void ClearShots(cStageField& field)
{
    // The shots leave their groups as they go. A group may still name a shot kept in another
    // list; that one forgets its place in the group.
    field.m_ShotList.clear();
    for (std::size_t i = 0; i < field.m_ShotLayer.size(); ++i) {
        for (cShot* shot : field.m_ShotLayer.data()[i]) {
            shot->places.group = nullptr;
        }
        field.m_ShotLayer.data()[i].clear();
    }
}

void AimShot(cShot& shot, cCharaBase& target)
{
    shot.target = CharaRef(target.source);
    if (shot.places.aimedAt == &target.aimingShots) {
        return;
    }
    shot.places.LeaveAim();
    std::list<cShot*>& aiming = target.aimingShots.m_Shots;
    shot.places.aimPos = aiming.insert(aiming.end(), &shot);
    shot.places.aimedAt = &target.aimingShots;
}

void ReleaseAimingShots(cCharaBase& chara)
{
    const OBJECTREF self = CharaRef(chara.source);
    for (cShot* shot : chara.aimingShots) {
        if (shot->target == self) {
            shot->target = OBJECTREF{};
        }
    }
    chara.aimingShots.clear();
}
