// A military building's defence: the soldier that steps out to meet an
// attacker at the door, the enemy sent in to capture it, and the guard
// shown at the door.

#include "Units/Building/MilitaryBuildingRole.h"

#include <algorithm>

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/ServiceSlot.h"
#include "BaseLib/TraceF.h"
#include "Pathing/BlockQueries.h"
#include "Pathing/Tiling.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/MilitaryUnitFlags.h"
#include "WorldCore/IGameMessages.h"
#include "WorldCore/IGameSession.h"
#include "Units/Building/BuildingTypes.h"
#include "Units/Building/IBuildingDialogs.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "Units/Settler/SettlerWorld.h"
#include "Units/Settler/TowerSoldier.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/EntityGrid.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/IGfxFrameCounts.h"
#include "WorldCore/IStatistic.h"
#include "WorldCore/InfoRecords/MilitaryBuildingInfo.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/UnitTypes.h"
#include "WorldCore/WorldManager.h"

using namespace MilitaryUnitFlag;

namespace
{
// The inside test comes first, so no cell index is computed for a position off the map.
bool IsBlockedCell(int x, int y)
{
    return !g_WorldManager.IsInside(x, y) || g_WorldManager.HasFlag(g_WorldManager.GetCellIndex(x, y), CellFlag::BLOCKED);
}
}  // namespace

// Takes soldiers from the low places first and from the top ones only when no low place is held,
// each time from the highest index down. With low places 1 and 2 held, place 2 gives the defender.
// With nobody left, the building counts as unmanned and an enemy is sent in.
void CMilitaryBuildingRole::ChooseDefender(CBuilding& building)
{
    auto lastHolding = [&](bool top) {
        for (int i = int(m_vPlaces.size()) - 1; i >= 0; --i)
            if (m_vPlaces[size_t(i)] != 0 && IsTopPlace(i) == top)
                return i;
        return -1;
    };
    int place = lastHolding(false);
    if (place < 0)
    {
        m_byLowPresent = 0;
        place = lastHolding(true);
        if (place < 0)
            m_byTopPresent = 0;
    }
    if (place < 0)
    {
        m_bWorkerPresent = false;
        SendEnemyToCapture(building);
        return;
    }
    const int id = m_vPlaces[size_t(place)];
    CSettler* soldier = SettlerWorld::LookUpSettler(id);
    if (soldier == nullptr)
        return;
    m_wDefender = uint16_t(id);
    // Takes the first open neighbour of the door, from direction 5 down to 0. Direction 2 remains
    // when all six are blocked.
    int direction = 2;
    for (const int d : {5, 4, 3, 2, 1, 0})
    {
        if (!IsBlockedCell(GetNeighbourX(DoorX(building), d), GetNeighbourY(DoorY(building), d)))
        {
            direction = d;
            break;
        }
    }
    // Old events and the old schedule are dropped before the soldier goes on the map, so the
    // default job list starts without leftovers.
    soldier->ClearEvents();
    soldier->Unschedule();
    soldier->ClearStateFlags(DEFENDER_CLEARED);
    soldier->SetStateFlags(DEFENDER_SET);
    soldier->PlaceOnMap(building.GetDoorPos());
    soldier->StartDefaultJobList();
    PlaceSoldier(id, place, direction, true);
}

// Searches outward from the door and sends the first fitting enemy, so one at most per call. When
// none is found, the building gets a visible guard instead.
void CMilitaryBuildingRole::SendEnemyToCapture(CBuilding& building)
{
    const int owner = building.GetPlayer();
    // Player n has bit n - 1: player 3 is tested with 1 << 2 = 4. An owner outside 1 to
    // MAX_PLAYERS gets an empty mask, so nobody counts as hostile.
    const uint32_t hostile = owner >= 1 && owner <= MAX_PLAYERS ? PlayerAllianceTables.m_auHostileMask[owner] : 0;
    const CSpiralTable& spiral = CSpiralTable::Get();
    const int last = spiral.GetRingLast(CAPTURE_RING);
    for (int i = 0; i <= last; ++i)
    {
        const int x = DoorX(building) + spiral[i].m_cDx;
        const int y = DoorY(building) + spiral[i].m_cDy;
        if (!g_WorldManager.IsInside(x, y))
            continue;
        CSettler* enemy = SettlerWorld::LookUpSettler(g_WorldManager.GetMovingEntityId(g_WorldManager.GetCellIndex(x, y)));
        if (enemy == nullptr)
            continue;
        const int category = Category(*enemy);
        const int player = enemy->GetPlayer();
        if ((category != LOW_CATEGORY && category != TOP_CATEGORY) || !enemy->HasStateFlags(EntityFlag::BOX_SELECTABLE) ||
            enemy->HasStateFlags(HOME_LINKED) || player < 1 || player > MAX_PLAYERS || (hostile & (1u << (player - 1))) == 0)
            continue;
        // The guard stays hidden while an enemy is on the way in. The owner's called soldiers are
        // cancelled and both wanted counts cleared before a place is asked for in the enemy's
        // category.
        CreateDoorGuard(building, true);
        CancelCalledSoldiers(building);
        m_byTopWanted = m_byLowWanted = 0;
        CanReserveSoldierPlace(category, false);
        if (g_pSettlerMgr != nullptr)
            g_pSettlerMgr->AssignSettlerToBuilding(building.GetId(), enemy->GetId());
        return;
    }
    CreateDoorGuard(building, false);
}

// Undoes what ChooseDefender did. m_wDefender is cleared even when the settler no longer exists;
// the id is copied first because PlaceSoldier still needs it.
void CMilitaryBuildingRole::TakeBackDefender(CBuilding& building, bool newGuard)
{
    CSettler* defender = SettlerWorld::LookUpSettler(m_wDefender);
    const int id = m_wDefender;
    m_wDefender = 0;
    if (defender != nullptr)
    {
        defender->RemoveFromMap();
        defender->ClearEvents();
        defender->Unschedule();
        defender->StartDefaultJobList();
        defender->ClearStateFlags(FIGHTER);
        PlaceSoldier(id, -1, -1, false);
    }
    if (newGuard)
        CreateDoorGuard(building, false);
}

// Does nothing without info or with a slot number outside m_aSlots. A stored animation of 0 leaves
// the slot inactive even when switched on. Each call starts again at frame 0.
void CMilitaryBuildingRole::SetGuardAnimation(bool on)
{
    if (m_pInfo == nullptr || m_pInfo->m_byPatchSettlerSlot >= SLOT_COUNT)
        return;
    SAnimSlot& slot = m_aSlots[m_pInfo->m_byPatchSettlerSlot];
    slot.m_bActive = on && slot.m_byStoredAnim != 0;
    slot.m_iAnim = on ? slot.m_byStoredAnim : 0;
    slot.m_iFrame = 0;
    ShowLogicSlots();
}

// A hidden guard exists as a settler with the building as its home, but lacks the FIGHTER flag and
// the door animation. ShowDoorGuard can turn it visible later.
void CMilitaryBuildingRole::CreateDoorGuard(CBuilding& building, bool hidden)
{
    if (g_pSettlerMgr == nullptr)
        return;
    m_wDoorGuard = uint16_t(g_pSettlerMgr->CreateDoorGuard(DoorX(building), DoorY(building), building.GetPlayer()));
    CSettler* guard = SettlerWorld::LookUpSettler(m_wDoorGuard);
    if (guard == nullptr)
        return;
    guard->GetRole()->SetHomeBuilding(building.GetId());
    if (hidden)
    {
        guard->ClearStateFlags(FIGHTER);
        SetGuardAnimation(false);
    }
    else
    {
        guard->SetStateFlags(FIGHTER_PRESENT);
        SetGuardAnimation(true);
    }
}

// The member is cleared and the home link cut before KillEntity, so by then neither the building
// nor the guard refers to the other.
void CMilitaryBuildingRole::RemoveDoorGuard()
{
    SetGuardAnimation(false);
    const int id = m_wDoorGuard;
    m_wDoorGuard = 0;
    CSettler* guard = SettlerWorld::LookUpSettler(id);
    if (guard == nullptr)
        return;
    guard->ClearStateFlags(EntityFlag::VISIBLE);
    guard->GetRole()->SetHomeBuilding(0);
    RequireMapObjectMgr().KillEntity(id, 0);
}

// Gives the existing guard the same flags and animation as a visible one from CreateDoorGuard,
// without creating another settler.
void CMilitaryBuildingRole::ShowDoorGuard()
{
    if (CSettler* guard = SettlerWorld::LookUpSettler(m_wDoorGuard))
        guard->SetStateFlags(FIGHTER_PRESENT);
    SetGuardAnimation(true);
}
