/*
 * Turns a finished house into a timed source of settlers. Init adds the house's settler number to
 * the resident count, writes off those that inactive settlers already cover and books the first
 * update; OnRemove takes the number back. LogicUpdate then switches between RELEASING, which tries
 * to make one settler through ReleaseOne, and PAUSING, which counts updates. m_byReleased is the
 * progress mark they share, and once it reaches the settler number no further update is booked.
 */
#include "Units/Building/ResidenceBuildingRole.h"

#include <algorithm>

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/ServiceSlot.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingDialogHeader.h"
#include "Units/Building/BuildingInfo.h"
#include "WorldCore/IGameSession.h"
#include "Units/Building/BuildingTypes.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "WorldCore/IEcoSectorService.h"
#include "WorldCore/IStatistic.h"
#include "WorldCore/WorldManager.h"

uint32_t CResidenceBuildingRole::s_uClassID = CPersistence::NO_CLASS_ID;

namespace
{
constexpr int IDLE_TICKS = 31;
constexpr int PAUSE_TICKS = 14;
// The released settlers are counted as carriers made, whatever the type.
constexpr int COUNTED_TYPE = SettlerType::CARRIER;
// The most settlers a residence's byte counter can hold with the mark one
// past them that says "nothing left to release".
constexpr int MAX_SETTLERS = 254;

void Schedule(CBuilding& building, int ticks) { building.ScheduleUpdate(ticks); }
}  // namespace

CResidenceBuildingRole::CResidenceBuildingRole(std::istream& stream) : IBuildingRole(stream)
{
    CFieldReader reader(stream);
    reader.Version(OWN_VERSION);
    reader.Field(m_byReleased);
}

void CResidenceBuildingRole::Store(std::ostream& stream) const
{
    IBuildingRole::Store(stream);
    CFieldWriter writer(stream);
    writer.Version(OWN_VERSION);
    writer.Field(m_byReleased);
}

// The upper clamp leaves room for the "one past" mark in the byte m_byReleased: 254 settlers give
// a mark of 255. While no info is bound the house counts as having none.
int CResidenceBuildingRole::Settlers() const
{
    return m_pInfo ? std::clamp(int(m_pInfo->m_iDummyValue), 0, MAX_SETTLERS) : 0;
}

int CResidenceBuildingRole::Delay() const { return m_pInfo ? int(m_pInfo->m_byProductionDelay) : 0; }

int CResidenceBuildingRole::GetRemainingSettlers() const { return std::max(0, Settlers() - int(m_byReleased)); }

void CResidenceBuildingRole::Init(CBuilding& building)
{
    InitBase(building);
    m_byState = RELEASING;
    m_byReleased = 0;
    const int player = building.GetPlayer();
    const int settlers = Settlers();
    Service<IStatistic>().AddResidentCount(player, settlers);
    IEcoSectorService& eco = Service<IEcoSectorService>();
    // Taken before the balancing call further down, which may change how many settlers are
    // inactive. With 10 settlers and 3 inactive, 3 count as released and 7 are still to come.
    const int inactive = eco.GetInactiveSettlerCount(player);
    if (inactive > 0)
    {
        if (inactive < settlers)
        {
            m_byReleased = uint8_t(inactive);
        }
        else
        {
            // With 10 settlers and 12 inactive the mark becomes 11, so nothing remains and the
            // check at the end books no update.
            m_byReleased = uint8_t(settlers + 1);
            Service<IGameSession>().OnAIEvent(AI_RESIDENCE_DONE, player, building.GetId(), 0);
        }
    }
    eco.BalanceSettlersToCapacity();
    if (building.HasStateFlags(BuildingFlag::SELECTED))
        FillDialogInfo(building, false);
    if (int(m_byReleased) < settlers)
        Schedule(building, IDLE_TICKS);
}

void CResidenceBuildingRole::OnRemove(CBuilding& building)
{
    Service<IStatistic>().AddResidentCount(building.GetPlayer(), -Settlers());
}

// False stands for a failed attempt as well as for a success with more to come. m_pInfo must be
// bound, which LogicUpdate sees to before it calls this.
bool CResidenceBuildingRole::ReleaseOne(CBuilding& building)
{
    if (!g_pSettlerMgr || !g_WorldManager.HasLayers())
        return false;
    int x = MapPosX(uint32_t(building.GetDoorPos()));
    int y = MapPosY(uint32_t(building.GetDoorPos()));
    if (!g_WorldManager.IsInside(x, y) ||
        !g_pSettlerMgr->FindFreeTileInSector(x, y, GetCellEcoSector(building.GetDoorCellIndex())))
        return false;
    const int player = building.GetPlayer();
    if (g_pSettlerMgr->CreateSettler(x, y, player, m_pInfo->m_byInhabitant, 0) <= 0)
        return false;
    Service<IStatistic>().CountSettlerMade(player, COUNTED_TYPE);
    // Counted after the settler exists, so a failed attempt leaves the mark alone and the same
    // settler is tried again later.
    ++m_byReleased;
    if (int(m_byReleased) < Settlers())
        return false;
    Service<IGameSession>().OnAIEvent(AI_RESIDENCE_DONE, player, building.GetId(), 0);
    return true;
}

void CResidenceBuildingRole::LogicUpdate(CBuilding& building)
{
    if (building.HasStateFlags(BuildingFlag::SELECTED))
        FillDialogInfo(building, true);
    if (!m_pInfo)
        BindInfo(building);
    const int delay = Delay();
    if (m_byState == RELEASING)
    {
        // Returning here ends the cycle, because no update is booked. The mark is tested first, so
        // a finished house makes no extra settler.
        if (int(m_byReleased) >= Settlers() || ReleaseOne(building))
            return;
        // A failed attempt (no free cell, the settler limit) waits as long
        // as a success does.
        if (delay > 0)
        {
            m_byCounter = 0;
            m_byState = PAUSING;
            Schedule(building, PAUSE_TICKS);
        }
        else
        {
            Schedule(building, IDLE_TICKS);
        }
    }
    else if (m_byState == PAUSING)
    {
        // The counter runs from 0 through the delay: a delay of 2 takes three counting updates,
        // and the fourth finds 3 and goes back to RELEASING.
        if (int(m_byCounter) <= delay)
        {
            ++m_byCounter;
            Schedule(building, PAUSE_TICKS);
        }
        else if (int(m_byReleased) < Settlers())
        {
            m_byCounter = 0;
            m_byState = RELEASING;
            Schedule(building, 1);
        }
    }
}

void CResidenceBuildingRole::GetDrawInfo(CBuilding& building, SBuildingDrawInfo& record)
{
    record.m_byVariant = 1;
    record.m_byPlayer = uint8_t(building.GetPlayer());
}

void CResidenceBuildingRole::FillDialogInfo(CBuilding& building, bool refresh)
{
    CBuildingDialogHeader::ShowWithoutWork(building, refresh);
}
