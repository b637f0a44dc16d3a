/*
 * Unlinks shots from the lists naming them: destroying or clearing an aiming list nulls each
 * shot's aimedAt, and Leave erases the stored entries through their kept positions.
 */
#include "objects/shot/ShotPlaces.h"

#include "objects/shot/cShot.h"

cAimingShots::~cAimingShots()
{
    clear();
}

void cAimingShots::clear()
{
    for (cShot* shot : m_Shots) {
        shot->places.aimedAt = nullptr;
    }
    m_Shots.clear();
}

void SHOTPLACES::Leave()
{
    if (group != nullptr) {
        group->erase(groupPos);
        group = nullptr;
    }
    LeaveAim();
}

void SHOTPLACES::LeaveAim()
{
    if (aimedAt != nullptr) {
        aimedAt->m_Shots.erase(aimPos);
        aimedAt = nullptr;
    }
}
