/*
 * Runs a finished temple as a two-state timer driven by the building's scheduled updates. Init
 * grants the mana, enters READY and books the first LogicUpdate. A READY update tries to put one
 * settler on the door cell, and WAITING then counts updates until the next try. Each step has to
 * book its successor through ScheduleUpdate, so a path that returns without doing so ends the
 * cycle. The settler count is saved with the role so that the limit holds across loading.
 */
#include "Units/Building/BigTempleRole.h"

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/ServiceSlot.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingTypes.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Settler/SettlerMgr.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/IGameMessages.h"
#include "WorldCore/IMagicService.h"
#include "WorldCore/InfoRecords/InfoRecords.h"
#include "WorldCore/WorldManager.h"

uint32_t CBigTempleRole::s_uClassID = CPersistence::NO_CLASS_ID;

namespace
{
constexpr int WAIT_TICKS = 31;
constexpr int DELAY_PERIOD_TICKS = 14;
constexpr int READY_TICKS = 1;
constexpr uint8_t FLAG_BLOCKED = 0x01;
}  // namespace

CBigTempleRole::CBigTempleRole(std::istream& stream) : IBuildingRole(stream)
{
    CFieldReader reader(stream);
    reader.Version(OWN_VERSION, uint32_t(1));
    // Version 1 streams carry no count, so the member keeps its initial 0 for them.
    if (reader.GetVersion() >= 2)
        reader.Field(m_bySettlersCreated, FIELD.InRange(0, MOST_SETTLERS));
}

void CBigTempleRole::Store(std::ostream& stream) const
{
    IBuildingRole::Store(stream);
    CFieldWriter writer(stream);
    writer.Version(OWN_VERSION);
    writer.Field(m_bySettlersCreated);
}

int CBigTempleRole::GetProductionDelay() const { return m_pInfo ? int(m_pInfo->m_byProductionDelay) : 0; }

void CBigTempleRole::Init(CBuilding& building)
{
    InitBase(building);
    m_byState = READY;
    m_byCounter = 0;
    m_bySettlersCreated = 0;
    // Granted here and not in AfterLoad, so loading a finished temple does not give the mana a
    // second time.
    Service<IMagicService>().AddManaForBigTemple(building.GetPlayer());
    if (building.HasStateFlags(BuildingFlag::SELECTED))
        FillDialogInfo(building, false);
    building.ScheduleUpdate(WAIT_TICKS);
}

void CBigTempleRole::LogicUpdate(CBuilding& building)
{
    if (building.HasStateFlags(BuildingFlag::SELECTED))
        FillDialogInfo(building, true);
    switch (m_byState)
    {
    // With a delay of 2 the counter goes 0, 1, 2, 3 and the fourth update finds 3 > 2. Adding
    // READY_TICKS, the next try comes 4 * 14 + 1 = 57 ticks after the last one.
    case WAITING:
        // In int: a counter byte at its top must still compare as larger.
        if (int(m_byCounter) > GetProductionDelay())
        {
            m_byCounter = 0;
            m_byState = READY;
            building.ScheduleUpdate(READY_TICKS);
        }
        else
        {
            ++m_byCounter;
            building.ScheduleUpdate(DELAY_PERIOD_TICKS);
        }
        return;
    case READY:
    {
        const int door = building.GetDoorPos();
        const int x = MapPosX(uint32_t(door));
        const int y = MapPosY(uint32_t(door));
        if (building.HasStateFlags(BuildingFlag::WORK) && g_WorldManager.IsInside(x, y) && g_pSettlerMgr)
        {
            const int cell = g_WorldManager.GetCellIndex(x, y);
            // A settler still standing on the door cell makes this try fail. Only a positive
            // result counts, so a failed try uses up none of the ten, yet it waits as long as a
            // successful one.
            if (!g_WorldManager.HasFlag(cell, FLAG_BLOCKED) && g_WorldManager.GetMovingEntityId(cell) == 0 &&
                g_pSettlerMgr->CreateSettler(x, y, building.GetPlayer(), m_pInfo->m_byInhabitant, 0) > 0)
                ++m_bySettlersCreated;
        }
        // No update is booked once the limit is reached, which stops the production.
        if (m_bySettlersCreated >= MOST_SETTLERS)
            return;
        if (GetProductionDelay() > 0)
        {
            m_byCounter = 0;
            m_byState = WAITING;
            building.ScheduleUpdate(DELAY_PERIOD_TICKS);
        }
        else
        {
            building.ScheduleUpdate(WAIT_TICKS);
        }
        return;
    }
    default:
        return;
    }
}

void CBigTempleRole::FillDialogInfo(CBuilding& building, bool refresh)
{
    CBuildingInfoEx& record = g_cInfoRecords.m_BuildingInfoEx;
    record.Clear();
    record.m_iKind = CBuildingInfoEx::KIND;
    // The header comes first so that the two fields set below stand whatever it wrote.
    FillDialogHeader(building, record, CBuildingInfo::NO_SLIDER);
    // The temple cannot be stopped: no button, always at work.
    record.m_byStopButton = 0;
    record.m_byWorking = 1;
    Service<IGameMessages>().Publish(InfoEvent::Dialog(refresh), record);
}

void CBigTempleRole::GetDrawInfo(CBuilding& building, SBuildingDrawInfo& record)
{
    UpdateAnimationSlots(building);
    record.m_byVariant = 1;
    record.m_byPlayer = uint8_t(building.GetPlayer());
}
