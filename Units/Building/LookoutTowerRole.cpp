/*
 * Runs a tower that waits for its worker and then looks for enemy soldiers at its updates. Init
 * starts the waiting state, OnWorkerArrived ends it, and LogicUpdate drives the cycle and calls
 * Watch while the worker is present. The alarm flag carries over from one update to the next and
 * is saved, so a loaded game does not ring again for the same enemy.
 */
#include "Units/Building/LookoutTowerRole.h"

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/ServiceSlot.h"
#include "Pathing/BlockQueries.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingDialogHeader.h"
#include "Units/Building/BuildingInfo.h"
#include "WorldCore/IGameMessages.h"
#include "WorldCore/IGameSession.h"
#include "Units/Building/BuildingTypes.h"
#include "WorldCore/InfoRecords/BuildingInfoEx.h"
#include "WorldCore/PlayerTables.h"

uint32_t CLookoutTowerRole::s_uClassID = CPersistence::NO_CLASS_ID;

CLookoutTowerRole::CLookoutTowerRole(std::istream& stream) : IWorkerBuildingRole(stream)
{
    CFieldReader reader(stream);
    reader.Version(OWN_VERSION);
    reader.Field(m_byAlarm, FIELD.InRange(0, 1));
}

void CLookoutTowerRole::Store(std::ostream& stream) const
{
    IBuildingRole::Store(stream);
    // The version goes before the alarm, in the order the stream constructor reads them.
    CFieldWriter writer(stream);
    writer.Version(OWN_VERSION);
    writer.Field(m_byAlarm);
}

void CLookoutTowerRole::Init(CBuilding& building)
{
    InitBase(building);
    m_byState = WAIT_FOR_WORKER;
    building.ScheduleUpdate(FIRST_UPDATE_TICKS);
    m_byAlarm = 0;
    if (building.HasStateFlags(BuildingFlag::SELECTED))
        FillDialogInfo(building, false);
}

bool CLookoutTowerRole::OnWorkerArrived(CBuilding& building, int)
{
    m_bWorkerPresent = true;
    m_byState = READY;
    StartDelay(building);
    return true;
}

void CLookoutTowerRole::LogicUpdate(CBuilding& building)
{
    if (building.HasStateFlags(BuildingFlag::SELECTED))
        FillDialogInfo(building, true);
    if (!m_pInfo)
        BindInfo(building);
    // A tower type whose data names no worker asks the sector for nobody:
    // a carrier would be turned into settler type 0.
    if (m_byState == WAIT_FOR_WORKER && m_pInfo->m_byInhabitant == 0)
    {
        building.ScheduleUpdate(WAIT_TICKS);
        return;
    }
    // On false this update ends here, without watching and without the scheduling below.
    if (!StepCycle(building))
        return;
    if (m_bWorkerPresent)
        Watch(building);
    building.ScheduleUpdate(WAIT_TICKS);
}

void CLookoutTowerRole::Watch(CBuilding& building)
{
    const int player = building.GetPlayer();
    if (!IsEnemyInRadius(building.GetX(), building.GetY(), WATCH_RADIUS, SettlerCategory::SOLDIERS, player))
    {
        m_byAlarm = 0;
        return;
    }
    // An enemy staying for five checks rings once, at the first. Only a check that finds nobody
    // clears the flag and allows the next alarm.
    if (m_byAlarm != 0)
        return;
    ActivateTrigger(building, TRIGGER_BELL);
    // Only the message depends on the local player; the bell and the flag are set for every owner.
    if (player == LocalPlayer)
        Service<IGameMessages>().ShowWarningMessageAt(TEXT_ENEMY_NEAR, player, building.GetX(), building.GetY());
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
    CBuildingInfoEx& record = CBuildingDialogHeader::Begin(building);
    record.m_byOccupied = m_bWorkerPresent ? 1 : 0;
    // m_pInfo can still be null here, because LogicUpdate fills the dialog before it binds the
    // info.
    if (m_bWorkerPresent && m_pInfo)
        record.m_byWorkerType = m_pInfo->m_byInhabitant;
    CBuildingDialogHeader::Send(refresh);
}
