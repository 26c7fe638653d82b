#pragma once
// A fresh running game for map-object tests: a clock record, the
// map-object manager with its placeholders, the entity position grid, and
// a small entity class whose updates are logged.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "BaseLib/Persistence.h"
#include "MapObjects/EntityGrid.h"
#include "MapObjects/EntityServices.h"
#include "MapObjects/MapObjectMgr.h"
#include "MapObjects/MovingEntity.h"
#include "logic/GameInfoRecord.h"
#include "logic/PlayerTables.h"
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

class EntityTestFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterPersistentClasses();
        CPersistence::RegisterClass(&CProbeEntity::s_uClassID, &CPersistence::Create<CProbeEntity>,
                                    CProbeEntity::CLASS_ID);
        ResetPlayerTables();
        m_pClock = std::make_unique<CGameInfoRecord>();
        g_pGameInfoRecord = m_pClock.get();
        ResetEntityGrid();
        m_pMgr = std::make_unique<CMapObjectMgr>();
        CProbeEntity::s_pWakeLog = &m_WakeLog;
    }

    void TearDown() override
    {
        CProbeEntity::s_pWakeLog = nullptr;
        m_pMgr.reset();
        ShutdownEntityGrid();
        g_pGameInfoRecord = nullptr;
        g_EntityServices = SEntityServices{};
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
    std::unique_ptr<CMapObjectMgr> m_pMgr;
    std::vector<int> m_WakeLog;
};
