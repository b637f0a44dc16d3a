// cShot: one flying shot or one sword swing of the running stage. A shot is made by the shot
// command's launch, flies on its own velocity with its homing kind, acceleration, range and
// lifetime; a sword is made by the sword command, stays glued to its owner and steps through the
// steps of its SwordType entry. The stage owns every shot by value in cStageField::m_ShotList and
// lists it by faction in m_ShotLayer; each shot keeps its places in those lists and in its
// target's aiming shots (SHOTPLACES), and leaves the lists that name it when it is destroyed.
// EraseShot is the one way out of the shot list. Game thread, inside the play step; drawing is in
// ShotDraw.h.
//
// Units: positions in world pixels; every counter counts play sub-steps (u per frame); speeds
// are pixels per sub-step.
#pragma once

#include <cstdint>
#include <functional>
#include <list>

#include "core/cVector.h"
#include "definitions/cEdShot.h"
#include "objects/ObjectRef.h"
#include "objects/cGameObject.h"
#include "objects/shot/ShotPlaces.h"

class cCharaBase;
class cDbSwordFrame;
class cStageField;
class cDbSwordType;
struct SHOTLAUNCH;

// Command kinds that make a shot (launched) or a sword.
constexpr int SHOTCMD_SHOT = 11;
constexpr int SHOTCMD_SWORD = 12;

class cShot : public cGameObject {
public:
    std::int32_t ownerSource = 0;  // the owner's object number; a sword finds its owner by it
    std::int32_t isShot = 1;       // 1 a shot, 0 a sword
    std::int32_t rangeLeft = 0;    // sub-steps until the range ends (with the range flag)
    std::int32_t lifeLeft = 0;     // sub-steps of lifetime left (with the lifetime flag)
    std::int32_t counter = 0;      // sword: sub-steps in the current step; shot: sub-steps of homing
    std::int32_t swordStep = 0;    // sword: index of the current step
    double accelMagnitude = 0.0;   // acceleration along the motion, per sub-step
    double homingSpeed = 0.0;      // speed of the homing kinds, per sub-step
    double stepVx = 0.0;           // the shot's own velocity per sub-step
    double stepVy = 0.0;
    std::int32_t accelOn = 0;
    std::int32_t homingStart = 0;  // sub-step counts at which steering starts and ends
    std::int32_t homingEnd = 0;
    std::int32_t homingDone = 0;
    double wavePhase = 0.0;  // the wave kind's phase, degrees x u
    double waveSin = 0.0;    // sine and cosine of the wave's cross direction
    double waveCos = 0.0;
    double attackLeft = 0.0;  // attack box in world pixels, edges inclusive
    double attackTop = 0.0;
    double attackRight = 0.0;
    double attackBottom = 0.0;
    std::int32_t attackOffsetX = 0;  // attack box relative to (x, y), current size factor
    std::int32_t attackOffsetY = 0;
    std::int32_t attackWidth = 0;
    std::int32_t attackHeight = 0;
    std::int32_t baseAttackOffsetX = 0;  // the same at size factor 1
    std::int32_t baseAttackOffsetY = 0;
    std::int32_t baseAttackWidth = 0;
    std::int32_t baseAttackHeight = 0;
    cVector<OBJECTREF> hitList;  // characters already hit (filled and read by the group collision)
    cEdShot def;                 // private copy of the definition
    OBJECTREF target;            // the character aimed at, or none
    SHOTPLACES places;           // its entries in the stage's lists; a copy has none

    // Game-object base, zero attack box, empty hit list, a default definition.
    cShot();
    // Leaves its faction group and its target's aiming shots.
    ~cShot() override;
    cShot(const cShot&) = default;
    cShot& operator=(const cShot&) = default;

    // Sets the object up for commandKind SHOTCMD_SHOT or SHOTCMD_SWORD from the definition (its
    // size factor 0 is stored back as 1) and the launch record of this object.
    void Init(int nSerial, const cCharaBase& owner, int commandKind, cEdShot& definition, const SHOTLAUNCH& launch);

    // Slot 3: the attack box's current values = base x factor.
    void OnScaleChanged(int nNewFactor) override;
    // Slot 4: keeps the centre in place vertically when the size factor changes.
    void OnScaleShift(int nNewFactor, int nOldFactor) override;
    // Slots 5 and 6: the attack box's edges from the truncated position.
    void AfterClampX() override;
    void AfterClampY() override;

    // One sub-step of bookkeeping (camera share, homing, acceleration, lifetime, facing, range);
    // a sword runs UpdateSword. 1 asks the play step to erase it.
    int Update();
    // A sword's sub-step: follows its owner through its steps. 1 once the owner is gone or the
    // last step has run (also for an entry without steps).
    int UpdateSword();
    // Move by this sub-step's displacement (limited to the stage's speed); both 0.
    int MoveX();
    int MoveY();
    // Keeps the box inside the field horizontally: 3 when clamped, else 0; then right, the
    // attack box and the cells.
    int ClampToFieldX();
    // The shot touches a cell solid for its faction (never with the block-pass byte 1): the
    // corner cells of a shot up to 32 pixels wide, else AnyWideBoxCell.
    bool HitsBlock() const;
    // The map cells the block test of a shot wider than 32 pixels asks, row by row: for the
    // offsets dy = 0, 32, 64 ... with the last one hitHeight - 1 and, inside, dx alike up to
    // hitWidth - 1, the cell (column, row) = ((x + dx) >> 5, (y + dy) >> 5) of the truncated
    // position, in 32-bit arithmetic. test is called for each of them that lies on the map (a
    // cell off the map holds no block) until it answers true, which is then the answer; so it is
    // called at most (columns + 1) x (rows + 1) times however far the box reaches.
    bool AnyWideBoxCell(const std::function<bool(int nColumn, int nRow)>& test) const;
    // Acceleration per sub-step along (vx, vy) with accelMagnitude.
    void SetAccelAlong(double& outAx, double& outAy, double dVx, double dVy) const;
    // Homing correction toward an object's graphic centre (see ShotHoming.cpp).
    void SteerToward(const cGameObject& goal);
    // The homing aim from the shot's graphic centre to the goal's at the homing speed; a
    // negative speed aims backwards, never flees.
    AimRequest HomingAim(const cGameObject& goal) const;

    // The sword's SwordType entry (the definition's homing kind) through the checked access: an
    // index outside the database is reported, the program is asked to close, and entry 0 stands
    // in.
    const cDbSwordType& SwordEntry() const;
    // The current step of the sword's entry (also through the checked access), or null when the
    // entry has no steps: such a sword has nothing to swing.
    const cDbSwordFrame* SwordFrame() const;
    const cDbSwordFrame* SwordStepOf(const cDbSwordType& entry) const;
};

// The shot pattern table: pattern 0 the sword's (never stepped), pattern 1 the shots' two cells.
const PatternTable& ShotPatterns();

// Appends a copy of shot to list and a pointer to that copy to its faction's group of the running
// stage (a faction beyond the groups is reported, the program is asked to close, and group 0
// lists the shot until its erase). Returns the copy, which knows both places (not yet aimed at
// anyone: see AimShot).
cShot& AddShotObject(std::list<cShot>& list, const cShot& shot);
// The one erase of a shot or sword: it leaves its faction group and its target's list of aiming
// shots, and the list. Returns the next position. Costs the same however many shots the lists
// hold.
std::list<cShot>::iterator EraseShot(std::list<cShot>& list, std::list<cShot>::iterator pos);
// The same for a shot known by its address: erased from the list AddShotObject put it in
// (nothing when it was never added to one).
void EraseShot(cShot& shot);
// Erases every shot of the running stage (stage set-up); the groups are emptied too.
void ClearShots();
// The same for the given field.
void ClearShots(cStageField& field);
// The shot aims at target from now on: its target becomes the character and it is listed last
// among the character's aiming shots, having left the list of the one it aimed at before. Aiming
// again at the same character keeps its place.
void AimShot(cShot& shot, cCharaBase& target);
// A character leaves the stage: the shots aimed at it lose their target and fly on; its list of
// aiming shots is empty afterwards.
void ReleaseAimingShots(cCharaBase& chara);
