// Where a shot or sword stands in the lists of the running stage that name it: the stage's shot
// list that owns it, its faction's group that the collision walks, and the list of shots aimed at
// the character it homes in on. The shot keeps the position of its entry in each of them, so it
// leaves each list in constant time however long the list is, and the others keep their order.
// Game thread.
#pragma once

#include <cstddef>
#include <list>

class cCharaBase;
class cShot;

// One faction's shots and swords, in the order they joined; the group does not own them.
using SHOTGROUP = std::list<cShot*>;

// The homing shots aimed at one character, in the order they were aimed at it. A shot joins with
// AimShot and leaves when it is erased or aims elsewhere; ReleaseAimingShots lets them all go. A
// copy of a character is aimed at by no shot, and assigning one keeps the list of the assigned
// one: the shots aim at the object they joined, never at a copy of it. When the character is
// destroyed, the shots still listed forget their place here (they keep its object number, which
// then names nothing).
class cAimingShots {
public:
    cAimingShots() = default;
    cAimingShots(const cAimingShots&) noexcept {}
    cAimingShots& operator=(const cAimingShots&) noexcept { return *this; }
    ~cAimingShots();

    std::size_t size() const { return m_Shots.size(); }
    bool empty() const { return m_Shots.empty(); }
    std::list<cShot*>::const_iterator begin() const { return m_Shots.begin(); }
    std::list<cShot*>::const_iterator end() const { return m_Shots.end(); }

    // Every shot listed forgets its place here; the list is then empty. The shots keep their
    // target.
    void clear();

private:
    friend void AimShot(cShot& shot, cCharaBase& target);
    friend struct SHOTPLACES;

    std::list<cShot*> m_Shots;
};

// A shot's places: the positions of its entries in the list that owns it, in its faction group
// and in its target's aiming shots, each with the list it lies in (null: it lies in none). A copy
// of a shot stands in no list, and assigning one keeps the places of the assigned one, so that
// every entry names the one object whose places point at it. The shot's destructor calls Leave.
struct SHOTPLACES {
    std::list<cShot>* list = nullptr;
    std::list<cShot>::iterator listPos;
    SHOTGROUP* group = nullptr;
    SHOTGROUP::iterator groupPos;
    cAimingShots* aimedAt = nullptr;
    std::list<cShot*>::iterator aimPos;

    SHOTPLACES() = default;
    SHOTPLACES(const SHOTPLACES&) noexcept {}
    SHOTPLACES& operator=(const SHOTPLACES&) noexcept { return *this; }

    // Leaves the faction group and the target's aiming shots (not the owning list: the shot is
    // being erased from it, or was never in one).
    void Leave();
    // Leaves the target's aiming shots only.
    void LeaveAim();
};
