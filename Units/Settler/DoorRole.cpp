/*
 * Keeps a settler as a target whose health refills by itself. Init enters it in the entity grid
 * and sets the start health, ModifyDamage starts a timer when a blow lands, and LogicUpdate adds a
 * point and rearms that timer until the full health is reached.
 */
#include "Units/Settler/DoorRole.h"

#include <algorithm>
#include <istream>

#include "BaseLib/ServiceSlot.h"
#include "Units/Settler/IBuildingWorkService.h"
#include "WorldCore/EntityGrid.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerServices.h"
#include "Units/Settler/SettlerWorld.h"

namespace
{
// Bound while the program starts, before any file gives the key a value.
CStaticConfigVarInt s_MaxTowerDoorHealth("Logic", "MaxTowerDoorHealth", 50);
}  // namespace

CStaticConfigVarInt& CDoorRole::MaxTowerDoorHealth() { return s_MaxTowerDoorHealth; }

int CDoorRole::GetStartHealth()
{
    // The mask is applied before the lower bound: 50 stays 50, 256 becomes 0 and then 1, 300
    // becomes 44.
    const int health = MaxTowerDoorHealth().GetInt() & 0xFF;
    // A door of health 0 would fall to the first blow that was never struck.
    return health == 0 ? 1 : health;
}

int CDoorRole::GetFullHealth()
{
    return std::clamp(MaxTowerDoorHealth().GetInt(), 0, 255);
}

CDoorRole::CDoorRole(std::istream& stream)
    : TPersistentRole(stream)
{
    LoadOwnFields(stream);
}

void CDoorRole::Init(CSettler& settler)
{
    m_wOwnerId = settler.GetId();
    UpdateEntityGridPos(&settler);
    settler.SetHealth(GetStartHealth());
}

void CDoorRole::AfterLoad(CSettler& settler)
{
    UpdateEntityGridPos(&settler);
}

void CDoorRole::LogicUpdate(CSettler& settler)
{
    // Returning without a new schedule ends the chain of updates; ModifyDamage begins it again.
    if (settler.GetHealth() >= GetFullHealth())
        return;
    settler.SetHealth(settler.GetHealth() + 1);
    settler.ScheduleUpdate(REGENERATION_TICKS);
}

int CDoorRole::ModifyDamage(int amount)
{
    if (amount > 0)
    {
        CSettler* guard = SettlerWorld::LookUpSettler(m_wOwnerId);
        // A pending update is left alone, so a quick series of blows does not put off the next
        // point.
        if (guard != nullptr && !guard->HasStateFlags(EntityFlag::SCHEDULED))
            guard->ScheduleUpdate(REGENERATION_TICKS);
    }
    return amount;
}

bool CDoorRole::Release(CSettler& settler, int)
{
    if (m_wHomeBuilding != 0)
        Service<IBuildingWorkService>().OnWorkerLost(m_wHomeBuilding, settler.GetId());
    return false;
}
