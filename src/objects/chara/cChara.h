// cChara: a character placed in the stage. It is spawned from the stage data for each member of
// a placed group (or summoned), shows up when the camera reaches it and then acts in every play
// sub-step. The stage keeps them in CharaList and removes one with EraseChara. Game thread.
//
// It may carry an item (heldItem), which it gives up when it dies.
#pragma once

#include <cstdint>
#include <list>

#include "objects/StageSpeed.h"
#include "objects/chara/cCharaBase.h"
#include "objects/item/cItem.h"

class cStageField;

class cChara : public cCharaBase {
public:
    std::int32_t iconCycle = 0;  // frame counter of the held-item icon (0..95)
    std::int32_t skipViewX = 0;  // the appearance test ignores the horizontal view test
    std::int32_t skipViewY = 0;  // ... the vertical one
    std::int32_t started = 0;    // 1 once it has started acting
    std::int32_t spare4 = 0;     // 0 after set-up
    cItem heldItem;              // the item it carries (in use when its held flag is set)
    // Sub-steps left of a summoned character's limited lifetime; kUnlimitedLife: none. Erased
    // by the play step when it falls below 0.
    std::int32_t lifeLeft = kUnlimitedLife;

    cChara() = default;
    ~cChara() override;
    cChara(const cChara&) = default;
    cChara& operator=(const cChara&) = default;

    // Set-up from a definition (its size factor 0 is stored back as 1): the hit box from the
    // stage's character sizes, the contact boxes, the scale, the activation mode and the first
    // pattern. heldItemTemplate: the item it carries, or null.
    void InitFromTemplate(int nSource, cEdChara& d, const cItem* heldItemTemplate, double dSpawnX, double dSpawnY,
                          int nMemberIndex);
    // cCharaBase::SetGridPos.
    void SetGridPos(int nColumn, int nRow) { cCharaBase::SetGridPos(nColumn, nRow); }
    // In view on the axes its activation mode tests: appeared (and its link flag raised), 1.
    int CheckAppearance(cVector<std::uint8_t>& linkFlags);
    // It acts when it appeared, its link flag is up, or it is a walker still in the air from
    // acting: started, made permanent by the stay-active flag, screen rectangle; 1.
    int CheckStartAction(const cVector<std::uint8_t>& linkFlags);

    void OnScaleChanged(int nNewFactor) override;
    void AfterClampX() override;
    void AfterClampY() override;
    // Slot 14: heldItem.
    cItem* GetHeldItem() override { return &heldItem; }
    // The held item's 16 x 16 icon above the character in frames 64..95 of every 96 drawn
    // (CharaItemMark.cpp).
    void DrawItemMark(DDSURFACEDATA* target);
    // ClampToStageX (2) / ClampToStageY (2).
    int AdjustPosX() override;
    int AdjustPosY() override;
    // Knock-back or inertia into vx, MoveX (2), fix-up; 4 when it reached the field's edge.
    int MoveStepX() override;
    // Vertical twin: 8 (flying) at the field's edge, 7 (walking) fallen out of the stage.
    int MoveStepY() override;
    // The flow run of a sub-step: 1 when HP is 0 or below or it vanished.
    int RunFlows(int deathOnly) override;
    // Slot 20, the jump command: LaunchJump with the instance's jump speed and the command's sound.
    void Jump(COMMANDINSTANCE* instance) override;
    // The jump body of the jump command: nothing while in the air, rising, after a jump or
    // locked; otherwise the sound, vy = jumpSpeed and the jump flags.
    void LaunchJump(double jumpSpeed, int nSound);
};

// Erases the character at pos: the links to it and from it are cleared, it leaves its faction
// group and the list. The next position. A character a cCharaEraseHold keeps leaves everything
// in the same way, but its node lives on until the hold ends.
std::list<cChara>::iterator EraseChara(std::list<cChara>& list, std::list<cChara>::iterator pos);

// Keeps the nodes of characters erased from a list for the length of a call that may erase
// characters of that list while a walk holds iterators or pointers into it: the death check a
// stepped character's flows asked for, whose death flows may vanish or kill the stepped one, or
// a death flow or an item inside the collision walks, whose nested wait draws the frozen stage
// and so lets a dying character go. An erase meanwhile does all an erase does at that moment
// (links, faction group, list), so the rest of the call sees the character gone; only freeing
// its node waits for the end of the hold, so that the walk never touches freed memory and no
// character made meanwhile takes the address of one that left.
// A step hold keeps one character, the one its walk is stepping; the walk then goes on with
// Next() instead of moving it once it Left(). A walk hold keeps every character erased.
// Registered with the running stage (none: no effect). Holds made while others live stand in
// for them: an erase is noted by all, and the node is kept by the outermost one that keeps it.
// Holds are meant to end in the reverse order of their making; one that ends before a hold made
// after it leaves the chain where it stands and hands the nodes it keeps to the nearest later
// hold on the same list, so the chain never names an ended hold and no node goes early.
// A hold is never const: the erases change it through the stage's chain.
class cCharaEraseHold {
public:
    // A step hold of the character at pos.
    cCharaEraseHold(std::list<cChara>& list, std::list<cChara>::iterator pos);
    // A walk hold.
    explicit cCharaEraseHold(std::list<cChara>& list);
    ~cCharaEraseHold();
    cCharaEraseHold(const cCharaEraseHold&) = delete;
    cCharaEraseHold& operator=(const cCharaEraseHold&) = delete;

    // Whether the held character has left the list (a step hold).
    bool Left() const { return m_bLeft; }
    // Once it left: where the walk goes on, the character after the last one before it that is
    // still there (one that joined the list's end meanwhile included); the list's end when none
    // is left.
    std::list<cChara>::iterator Next() const;
    // The last part of EraseChara, after the unlinking, for the innermost hold: a node one of
    // the holds keeps is put aside, any other is freed. The next position in list.
    std::list<cChara>::iterator Remove(std::list<cChara>& list, std::list<cChara>::iterator pos);

private:
    // Notes the erase of pos, still in the list; whether this hold keeps its node.
    bool Keeps(std::list<cChara>::iterator pos);

    std::list<cChara>& m_List;
    cStageField* m_pField = nullptr;       // the stage it is registered with; null: none
    std::list<cChara>::iterator m_Held;    // the list's end for a walk hold
    std::list<cChara>::iterator m_Before;  // the last character before the held one still there; the end: none
    std::list<cChara> m_Kept;              // the nodes put aside
    cCharaEraseHold* m_pOuter = nullptr;
    bool m_bKeepAll = false;
    bool m_bLeft = false;
};
