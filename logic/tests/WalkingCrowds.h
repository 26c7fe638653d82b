#pragma once
// Two crowds of walking settlers, shared by the walking benchmarks and the
// tests that hold the fast cell search to the plain one: carriers born on
// another player's land fleeing home on a 256 by 256 map, and carriers
// moving goods between pairs of piles on a 512 by 512 map. Both run on the
// bundled job data; the steps last as the loaded graphics sets say.

#include <memory>
#include <string>
#include <vector>

#include "BaseLib/ServiceSlot.h"
#include "WorldCore/Entity.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/IEcoSectorService.h"
#include "WorldCore/IGameSession.h"
#include "WorldCore/MapObjectMgr.h"
#include "Units/Settler/JobInfoMgr.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Settler/SettlerServices.h"
#include "Units/Settler/tests/SettlerData.h"
#include "Pathing/tests/PathMapFixture.h"
#include "WorldCore/tests/QuietEcoSectors.h"
#include "logic/GameWorld.h"

namespace WalkingCrowds
{
class CQuietEco final : public CQuietEcoSectors
{
};

class CQuietSession final : public CNullGameSession
{
public:
    void OnAIEvent(int, int, int, int) override {}
    void OnSettlerCountChanged(int, int, int) override {}
    void CreateSettlerAnimation(int, int, int, int, int, int) override {}
    void PlaySoundAtPosition(int, int, int) override {}
    void SetCombatActivity() override {}
};

// A 256 by 256 map, player 1's land in the west half, player 2's in the east.
struct SFleeingCrowd
{
    SFleeingCrowd()
    {
        CGameWorld::Create(SWorldMap::Data(WORLD_DATA_NONE), &m_Clock);
        std::vector<std::string> rows(256, std::string(128, '1') + std::string(128, '2'));
        m_pMap = std::make_unique<CPathMap>(256, rows);
        m_pJobs = LoadBundledJobData();
        m_pSettlers = std::make_unique<CSettlerMgr>();
    }
    ~SFleeingCrowd()
    {
        m_pSettlers.reset();
        g_pJobInfoMgr = nullptr;
        m_pJobs.reset();
        m_pMap.reset();
        CGameWorld::Destroy();
    }
    // count settlers of player 1, row by row from the east edge.
    void Populate(int count, int type)
    {
        for (int i = 0; i < count; ++i)
            m_Ids.push_back(m_pSettlers->CreateSettler(255 - i / 256 % 128, i % 256, 1, type, 0));
    }
    void Tick()
    {
        ++m_Clock.m_uTick;
        g_pMapObjectMgr->LogicUpdate();
    }

    CQuietEco m_Eco;
    CQuietSession m_Session;
    TScopedService<IEcoSectorService> m_EcoSlot{&m_Eco};
    TScopedService<IGameSession> m_SessionSlot{&m_Session};
    CGameInfoRecord m_Clock;
    std::unique_ptr<CPathMap> m_pMap;
    std::unique_ptr<CJobInfoMgr> m_pJobs;
    std::unique_ptr<CSettlerMgr> m_pSettlers;
    std::vector<int> m_Ids;
};

// A pile as the carriers see it: a position and a good.
class CCrowdPile final : public IEntity
{
public:
    static constexpr int LOG = 22;

    CCrowdPile(int id, int x, int y) : IEntity(id)
    {
        m_byKind = EntityKind::PILE;
        m_iPosition = int32_t(PackMapPos(x, y));
    }
    uint32_t GetClassID() const override { return 0; }
    SGfxObjectInfo* GetDrawInfo() override { return &m_Draw; }
    int GetGoodType() const override { return LOG; }

private:
    SGfxObjectInfo m_Draw;
};

// The sector's side: free carriers queue up and get their next transport.
class CCarrierSector final : public CQuietEcoSectors
{
public:
    void AddFreeSettler(int, int, int id) override { m_Free.push_back(id); }
    void RemoveFreeSettler(int, int) override {}
    void ChangeSettlerAmount(int, int, int) override {}

    std::vector<int> m_Free;
    std::vector<int> m_aiPairOf = std::vector<int>(65536, -1);
};

// Pairs of piles 30 cells apart on a 512 by 512 map, nine pairs a row 50
// cells apart, rows 7 cells apart, 8 carriers a pair, each handed its next
// transport as soon as it is free again. The piles never run dry (they stand
// for piles refilled as they empty).
struct SCarrierCrowd
{
    static constexpr int MAP_SIZE = 512;
    static constexpr int DISTANCE = 30;
    static constexpr int CARRIERS_PER_PAIR = 8;

    explicit SCarrierCrowd(int pairs)
    {
        CGameWorld::Create(SWorldMap::Data(WORLD_DATA_NONE), &m_Clock);
        m_pMap = std::make_unique<CPathMap>(MAP_SIZE, std::vector<std::string>(MAP_SIZE, std::string(MAP_SIZE, '1')));
        m_pJobs = LoadBundledJobData();
        m_pSettlers = std::make_unique<CSettlerMgr>();
        for (int pair = 0; pair < pairs; ++pair)
        {
            const int x = 10 + pair % 9 * 50;
            const int y = 10 + pair / 9 * 7;
            m_Sources.push_back((new CCrowdPile(g_pMapObjectMgr->GetFreeEntityId(), x, y))->GetId());
            m_Destinations.push_back((new CCrowdPile(g_pMapObjectMgr->GetFreeEntityId(), x + DISTANCE, y))->GetId());
            for (int i = 0; i < CARRIERS_PER_PAIR; ++i)
            {
                const int id = m_pSettlers->CreateSettler(x + 1 + i % 4, y + 1 + i / 4, 1, 1, 0);
                if (id == 0)
                    continue;
                m_Ids.push_back(id);
                m_Sector.m_aiPairOf[size_t(id)] = pair;
                // A new carrier is not listed as free by its sector: it
                // gets its first transport as soon as it stands.
                m_Sector.m_Free.push_back(id);
            }
        }
    }
    ~SCarrierCrowd()
    {
        m_pSettlers.reset();
        g_pJobInfoMgr = nullptr;
        m_pJobs.reset();
        m_pMap.reset();
        CGameWorld::Destroy();
    }
    // The sector's turn: every free carrier gets the transport of its pair.
    void HandOutTransports()
    {
        std::vector<int> free;
        free.swap(m_Sector.m_Free);
        for (const int id : free)
        {
            auto* carrier = dynamic_cast<CSettler*>(g_pMapObjectMgr->GetEntity(id));
            const int pair = m_Sector.m_aiPairOf[size_t(id)];
            if (carrier == nullptr || pair < 0)
                continue;
            carrier->ClearStateFlags(SettlerFlag::SECTOR_LISTED);
            carrier->SetLink(2, m_Sources[size_t(pair)]);
            carrier->SetLink(1, m_Destinations[size_t(pair)]);
            carrier->PostEvent(CEntityEvent::Carry(m_Sources[size_t(pair)], m_Destinations[size_t(pair)]));
            carrier->ScheduleUpdate(1);
        }
    }
    void Tick()
    {
        HandOutTransports();
        ++m_Clock.m_uTick;
        g_pMapObjectMgr->LogicUpdate();
    }

    CCarrierSector m_Sector;
    CQuietSession m_Session;
    TScopedService<IEcoSectorService> m_EcoSlot{&m_Sector};
    TScopedService<IGameSession> m_SessionSlot{&m_Session};
    CGameInfoRecord m_Clock;
    std::unique_ptr<CPathMap> m_pMap;
    std::unique_ptr<CJobInfoMgr> m_pJobs;
    std::unique_ptr<CSettlerMgr> m_pSettlers;
    std::vector<int> m_Ids;
    std::vector<int> m_Sources;
    std::vector<int> m_Destinations;
};
}  // namespace WalkingCrowds
