#include "Units/Building/LookoutTowerRole.h"

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/ServiceSlot.h"
#include "Pathing/BlockQueries.h"
#include "Units/Building/Building.h"
#include "Units/Building/IBuildingDialogs.h"
#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingServices.h"
#include "Units/Building/BuildingTypes.h"
#include "WorldCore/PlayerTables.h"

uint32_t CLookoutTowerRole::s_uClassID = CPersistence::NO_CLASS_ID;

namespace
{
constexpr int FIRST_TICKS = 2;
constexpr int IDLE_TICKS = 31;
constexpr int PAUSE_TICKS = 14;
}  // namespace

CLookoutTowerRole::CLookoutTowerRole(std::istream& stream) : IBuildingRole(stream)
{
    CFieldReader reader(stream);
    reader.Version(OWN_VERSION);
    reader.Field(m_byAlarm, FIELD.InRange(0, 1));
}

void CLookoutTowerRole::Store(std::ostream& stream) const
{
    IBuildingRole::Store(stream);
    CFieldWriter writer(stream);
    writer.Version(OWN_VERSION);
    writer.Field(m_byAlarm);
}

void CLookoutTowerRole::Init(CBuilding& building)
{
    InitBase(building);
    m_byState = WAITING_FOR_WORKER;
    building.ScheduleUpdate(FIRST_TICKS);
    m_byAlarm = 0;
    if (building.HasStateFlags(BuildingFlag::SELECTED))
        FillDialogInfo(building, false);
}

bool CLookoutTowerRole::OnWorkerArrived(CBuilding& building, int)
{
    m_bWorkerPresent = true;
    if (m_pInfo && m_pInfo->m_byProductionDelay > 0)
    {
        m_byCounter = 0;
        m_byState = RESTING;
        building.ScheduleUpdate(PAUSE_TICKS);
    }
    else
    {
        m_byState = WATCHING;
        building.ScheduleUpdate(IDLE_TICKS);
    }
    return true;
}

void CLookoutTowerRole::LogicUpdate(CBuilding& building)
{
    if (building.HasStateFlags(BuildingFlag::SELECTED))
        FillDialogInfo(building, true);
    if (!m_pInfo)
        BindInfo(building);
    switch (m_byState)
    {
    case WAITING_FOR_WORKER:
        // The worker's arrival wakes the tower again.
        if (RequestWorker(building))
            m_byState = WATCHING;
        else
            building.ScheduleUpdate(IDLE_TICKS);
        break;
    case RESTING:
        if (int(m_byCounter) > int(m_pInfo->m_byProductionDelay))
        {
            m_byCounter = 0;
            m_byState = WATCHING;
            building.ScheduleUpdate(1);
        }
        else
        {
            ++m_byCounter;
            building.ScheduleUpdate(PAUSE_TICKS);
        }
        break;
    case WATCHING:
        if (m_bWorkerPresent)
            Watch(building);
        building.ScheduleUpdate(IDLE_TICKS);
        break;
    default:
        break;
    }
}

void CLookoutTowerRole::Watch(CBuilding& building)
{
    const int player = building.GetPlayer();
    if (!IsEnemyInRadius(building.GetX(), building.GetY(), WATCH_RADIUS, WATCHED_CATEGORIES, player))
    {
        m_byAlarm = 0;
        return;
    }
    if (m_byAlarm != 0)
        return;
    ActivateTrigger(building, TRIGGER_BELL);
    if (player == LocalPlayer)
        Service<IBuildingGameService>().ShowWarningMessageAt(TEXT_ENEMY_NEAR, player, building.GetX(), building.GetY());
    m_byAlarm = 1;
}

void CLookoutTowerRole::GetDrawInfo(CBuilding& building, SBuildingDrawInfo& record)
{
    record.m_byVariant = 1;
    record.m_byPlayer = uint8_t(building.GetPlayer());
    GetFlagDrawInfo(building, record);
}

void CLookoutTowerRole::FillDialogInfo(CBuilding& building, bool refresh)
{
    SBuildingDialogHeader header = SBuildingDialogHeader::Of(building);
    header.m_byOccupied = m_bWorkerPresent ? 1 : 0;
    if (m_bWorkerPresent && m_pInfo)
        header.m_byWorkerType = m_pInfo->m_byInhabitant;
    Service<IBuildingDialogs>().ShowBuildingInfo(header, refresh);
}
