/*
 * Carries out player commands on buildings given by number. Each working command looks the
 * building up afresh and passes the change to the building or its role; a number without a
 * building is ignored. Commands for trade, workshop, storage and dark temple roles only leave a
 * trace line, once per group, with the group's flag kept in the shared instance.
 */
#include "logic/BuildingCommands.h"

#include "BaseLib/TraceF.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/BuildingRole.h"
#include "Units/Building/BuildingSiteRole.h"

namespace
{
// The HOUSE_KIND_ values of the roles the executor asks for by class.
constexpr int KIND_WORKSHOP = 5;
constexpr int KIND_STORAGE = 12;
constexpr int KIND_TRADE = 13;
constexpr int KIND_DARK_TEMPLE = 18;

// Null means either no such building or a building without a role; callers cannot tell the two
// apart.
IBuildingRole* RoleOf(int building)
{
    const CBuilding* b = GetBuilding(building);
    return b ? b->GetRole() : nullptr;
}
}  // namespace

CBuildingCommands& GetBuildingCommands()
{
    // Created at the first call and kept until the program ends, so the trace flags are not reset
    // between games.
    static CBuildingCommands s_Commands;
    return s_Commands;
}

IBuildingCommands::ERoleClass CBuildingCommands::GetRoleClass(int building) const
{
    const IBuildingRole* role = RoleOf(building);
    if (!role)
        return ROLE_NONE;
    // The site test comes before the kind, so a building under construction is ROLE_SITE whatever
    // kind its role reports. For a finished one, kind 13 gives ROLE_TRADING and a kind not listed
    // gives ROLE_OTHER.
    if (dynamic_cast<const CBuildingSiteRole*>(role))
        return ROLE_SITE;
    // A finished building's role class follows its kind, whether the class
    // of that kind is built yet or its stand-in keeps the building.
    switch (role->GetRoleKind())
    {
    case KIND_TRADE: return ROLE_TRADING;
    case KIND_WORKSHOP: return ROLE_WORKSHOP;
    case KIND_STORAGE: return ROLE_STORAGE;
    case KIND_DARK_TEMPLE: return ROLE_DARK_TEMPLE;
    default: return ROLE_OTHER;
    }
}

int CBuildingCommands::GetRoleKind(int building) const
{
    const IBuildingRole* role = RoleOf(building);
    // -1 stands for a missing building as well as a missing role.
    return role ? role->GetRoleKind() : -1;
}

void CBuildingCommands::SetWorkArea(int building, int32_t position)
{
    CBuilding* b = GetBuilding(building);
    if (!b)
        return;
    // The position is stored even when the building has no role; the cursors are reset after it,
    // so the role never restarts with the old area.
    b->SetWorkAreaPos(position);
    if (IBuildingRole* role = b->GetRole())
        role->ResetSearchCursors();
}

void CBuildingCommands::Crush(int building)
{
    if (CBuilding* b = GetBuilding(building))
        b->Crush();
}

void CBuildingCommands::ToggleWork(int building)
{
    CBuilding* b = GetBuilding(building);
    if (b && b->GetRole())
        b->GetRole()->ToggleWork(*b);
}

void CBuildingCommands::ToggleUrgent(int building)
{
    CBuilding* b = GetBuilding(building);
    if (b && b->GetRole())
        b->GetRole()->ToggleUrgent(*b);
}

// The flag is passed by reference and belongs to the caller's group. SetTradeDestination followed
// by SetTradeAmount writes one line, while a CancelVehicle after them writes a second, because it
// uses the workshop flag.
void CBuildingCommands::TraceMissingRole(bool& done, const char* text)
{
    if (done)
        return;
    done = true;
    TraceF("%s\n", text);
}

void CBuildingCommands::SetTradeDestination(int, int)
{
    TraceMissingRole(m_bTradeTraced, "no trading building role: trade commands change nothing");
}

void CBuildingCommands::SetTradeAmount(int, int, int32_t)
{
    TraceMissingRole(m_bTradeTraced, "no trading building role: trade commands change nothing");
}

void CBuildingCommands::ToggleTradeRelation(int, int32_t)
{
    TraceMissingRole(m_bTradeTraced, "no trading building role: trade commands change nothing");
}

void CBuildingCommands::CycleOfferState(int, int32_t)
{
    TraceMissingRole(m_bTradeTraced, "no trading building role: trade commands change nothing");
}

void CBuildingCommands::SetTradeRelation(int, int, bool)
{
    TraceMissingRole(m_bTradeTraced, "no trading building role: trade commands change nothing");
}

// Reached even for a building that GetRoleClass reports as ROLE_WORKSHOP, since that answer rests
// on the kind number alone.
void CBuildingCommands::CancelVehicle(int)
{
    TraceMissingRole(m_bWorkshopTraced, "no workshop role: vehicle orders change nothing");
}

void CBuildingCommands::ChangeVehicleOrder(int, int, int32_t)
{
    TraceMissingRole(m_bWorkshopTraced, "no workshop role: vehicle orders change nothing");
}

void CBuildingCommands::SetGoodStored(int, int, int32_t)
{
    TraceMissingRole(m_bStorageTraced, "no storage area role: storage settings change nothing");
}

void CBuildingCommands::ChangeDarkTempleOrder(int, int, int32_t)
{
    TraceMissingRole(m_bDarkTempleTraced, "no dark temple role: its orders change nothing");
}

bool CBuildingCommands::PlaceBuilding(int x, int y, int player, int type)
{
    // The manager checks the type, the player and the cell.
    return GetBuildingMgr().PlaceBuilding(x, y, player, type) > 0;
}
