#pragma once
// A fresh running game for map-object tests, built by the world's life
// cycle (no map), and a small entity class whose updates are logged.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "BaseLib/Persistence.h"
#include "BaseLib/ServiceSlot.h"
#include "WorldCore/EntityGrid.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/IEntityGroups.h"
#include "WorldCore/IGameSelection.h"
#include "WorldCore/IStatistic.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/MovingEntity.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/tests/PassOnSelection.h"
#include "logic/GameWorld.h"
#include "platform/Lumenforge/ILumenforge.h"

// A moving entity that logs its id on every wake-up, handles its events,
// may schedule another entity, and, unless its delay is 0, schedules itself
// again. The delay is kept in the job value, so it survives a store and load.
class CProbeEntity : public IMovingEntity
{
public:
    static constexpr const char* CLASS_NAME = "CProbeEntity";
    static constexpr uint32_t CLASS_ID = 4000;
    static uint32_t s_uClassID;
    static std::vector<int>* s_pWakeLog;

    explicit CProbeEntity(int id, int rescheduleDelay = 0) : IMovingEntity(id)
    {
        m_byKind = EntityKind::SETTLER;
        m_iJobValue = rescheduleDelay;
    }
    explicit CProbeEntity(std::istream& stream) : IMovingEntity(stream) {}

    uint32_t GetClassID() const override { return s_uClassID; }
    SGfxObjectInfo* GetDrawInfo() override { return &m_DrawInfo; }
    void LogicUpdate() override
    {
        if (s_pWakeLog)
            s_pWakeLog->push_back(m_wId);
        ProcessEvents();
        if (m_pWakeOther)
            m_pWakeOther->ScheduleUpdate(m_iOtherDelay);
        if (m_iJobValue > 0 && !HasStateFlags(EntityFlag::KILLED))
            ScheduleUpdate(m_iJobValue);
    }
    void HandleEvent(const CEntityEvent& event) override
    {
        m_Handled.push_back(event);
        if (event.m_iType == m_iRefusedType)
            SetStateFlags(EntityFlag::EVENT_REFUSED);
    }
    void OnKilled() override { ++m_iKilledCalls; }
    uint32_t GetGroupMask() const override { return m_uGroupMask; }

    IAnimatedEntity* m_pWakeOther = nullptr;
    int m_iOtherDelay = 1;
    int m_iRefusedType = -1;
    int m_iKilledCalls = 0;
    uint32_t m_uGroupMask = 0;
    std::vector<CEntityEvent> m_Handled;

private:
    SGfxObjectInfo m_DrawInfo;
};

// Records what a dying entity tells the selection, the unit groups and the
// statistics, for as long as it exists.
class CRecordingEntityServices final : public CPassOnSelection, public IEntityGroups, public IStatistic
{
public:
    struct SCount
    {
        char m_cWhat;  // 'K' kill or 'L' loss, of 'S' settler or 'V' vehicle: "SK", "VL" ...
        char m_cKind;
        int m_iPlayer;
        int m_iType;
        bool operator==(const SCount&) const = default;
    };

    void RemoveFromSelection(int entityId) override { m_Unselected.push_back(entityId); }
    bool IsSelectionEmpty() override { return true; }
    bool IsSelectionConvertingInto(int) override { return false; }
    void AddToSelection(int) override {}
    void RemoveFromAllGroups(int entityId) override { m_Ungrouped.push_back(entityId); }
    // A kill counts for the attacker and, as the statistics do, a loss for the owner.
    void CountSettlerKill(int attacker, int owner, int type) override
    {
        m_Counts.push_back({'S', 'K', attacker, type});
        m_Counts.push_back({'S', 'L', owner, type});
    }
    void CountVehicleKill(int attacker, int owner, int type) override
    {
        m_Counts.push_back({'V', 'K', attacker, type});
        m_Counts.push_back({'V', 'L', owner, type});
    }
    void AddGoods(int, int, int) override {}
    void RemoveGoods(int, int, int) override {}
    void AddGoodsProduced(int, int, int) override {}
    void CountSettlerMade(int, int) override {}
    void AddBuildings(int, int, int) override {}
    void RemoveBuildings(int, int, int) override {}
    void CountBuildingBuilt(int, int, int) override {}

    std::vector<int> m_Unselected;
    std::vector<int> m_Ungrouped;
    std::vector<SCount> m_Counts;

private:
    TScopedService<IGameSelection> m_Selection{this};
    TScopedService<IEntityGroups> m_Groups{this};
    TScopedService<IStatistic> m_Statistics{this};
};

class EntityTestFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        m_pClock = std::make_unique<CGameInfoRecord>();
        CGameWorld::Create(SWorldMap::Data(WORLD_DATA_NONE), m_pClock.get());
        CPersistence::RegisterClass(&CProbeEntity::s_uClassID, &CPersistence::Create<CProbeEntity>,
                                    CProbeEntity::CLASS_ID);
        m_pMgr = g_pMapObjectMgr;
        CProbeEntity::s_pWakeLog = &m_WakeLog;
    }

    void TearDown() override
    {
        CProbeEntity::s_pWakeLog = nullptr;
        CGameWorld::Destroy();
        m_pMgr = nullptr;
    }

    // A fresh game in place of the current one, on a fresh clock record.
    void ResetWorld()
    {
        *m_pClock = CGameInfoRecord();
        CGameWorld::Reset();
        m_pMgr = g_pMapObjectMgr;
    }

    // A new probe under the next free id.
    CProbeEntity* NewProbe(int rescheduleDelay = 0)
    {
        return new CProbeEntity(m_pMgr->GetFreeEntityId(), rescheduleDelay);
    }

    void Ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            m_pMgr->LogicUpdate();
    }

    std::unique_ptr<CGameInfoRecord> m_pClock;
    CMapObjectMgr* m_pMgr = nullptr;
    std::vector<int> m_WakeLog;
};
