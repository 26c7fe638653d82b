// 5,000 carriers at work on a 512 by 512 map: 625 pairs of piles 30 cells
// apart, 8 carriers a pair, each handed its next transport as soon as it is
// free again. The piles never run dry (they stand for piles refilled as they
// empty). Reported: ticks per second and the time per carrier and tick, and
// the transports finished per second.

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BaseLib/ConfigManager.h"
#include "BaseLib/ServiceSlot.h"
#include "BaseLib/SymbolTables.h"
#include "Main/HeadlessGraphics.h"
#include "WorldCore/Entity.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/MapObjectMgr.h"
#include "Units/Settler/JobInfoMgr.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Settler/SettlerServices.h"
#include "Units/Settler/SettlerSymbols.h"
#include "Pathing/tests/PathMapFixture.h"
#include "WorldCore/tests/QuietEcoSectors.h"
#include "logic/GameWorld.h"

namespace
{
constexpr int MAP_SIZE = 512;
constexpr int PAIRS = 625;
constexpr int CARRIERS_PER_PAIR = 8;
constexpr int DISTANCE = 30;
constexpr int LOG = 22;

// A pile as the carriers see it: a position and a good.
class CBenchPile final : public IEntity
{
public:
    CBenchPile(int id, int x, int y) : IEntity(id)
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
class CBenchSector final : public CQuietEcoSectors, public ISettlerPileService
{
public:
    void AddFreeSettler(int, int, int id) override { m_Free.push_back(id); }
    void RemoveFreeSettler(int, int) override {}
    void ChangeSettlerAmount(int, int, int) override {}
    void CompleteRequest(int, int) override { ++m_iRequests; }
    void DropGoods(int, int, int, int) override {}

    std::vector<int> m_Free;
    std::vector<int> m_aiPairOf = std::vector<int>(65536, -1);
    int64_t m_iRequests = 0;
};

class CQuietSession final : public ISettlerSessionService
{
public:
    void OnAIEvent(int, int, int, int) override {}
    void OnSettlerCountChanged(int, int, int) override {}
    void RemoveFromSelection(int) override {}
    void CreateSettlerAnimation(int, int, int, int, int, int) override {}
    void PlaySoundAtPosition(int, int, int) override {}
    void SetCombatActivity() override {}
};

std::string ReadData(const char* name)
{
    std::ifstream in(std::string(KS_SOURCE_DIR "/data/GameData/") + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct SCarrierWorld
{
    SCarrierWorld()
    {
        static CConfigManager* s_pSymbols = [] {
            auto* manager = new CConfigManager();
            manager->AddDefines(g_aGoodDefines, GOOD_DEFINE_COUNT);
            manager->AddDefines(g_aSoundDefines, SOUND_DEFINE_COUNT);
            AddSettlerDefines(*manager);
            return manager;
        }();
        CGameWorld::Create(SWorldMap::Data(WORLD_DATA_NONE), &m_Clock);
        m_pMap = std::make_unique<CPathMap>(MAP_SIZE, std::vector<std::string>(MAP_SIZE, std::string(MAP_SIZE, '1')));
        const std::string jobs = ReadData("JobInfo.xml");
        const std::string sounds = ReadData("jobSoundList.xml");
        const std::string values = ReadData("settlerValues.xml");
        m_pJobs = std::make_unique<CJobInfoMgr>(*s_pSymbols, jobs.data(), jobs.size(), sounds.data(), sounds.size());
        g_pJobInfoMgr = m_pJobs.get();
        CSettlerMgr::LoadSettlerValues(*s_pSymbols, values.data(), values.size());
        m_pSettlers = std::make_unique<CSettlerMgr>();
        // Nine pairs a row, 50 cells apart; rows 7 cells apart.
        for (int pair = 0; pair < PAIRS; ++pair)
        {
            const int x = 10 + pair % 9 * 50;
            const int y = 10 + pair / 9 * 7;
            m_Sources.push_back((new CBenchPile(g_pMapObjectMgr->GetFreeEntityId(), x, y))->GetId());
            m_Destinations.push_back((new CBenchPile(g_pMapObjectMgr->GetFreeEntityId(), x + DISTANCE, y))->GetId());
            for (int i = 0; i < CARRIERS_PER_PAIR; ++i)
            {
                const int id = m_pSettlers->CreateSettler(x + 1 + i % 4, y + 1 + i / 4, 1, 1, 0);
                if (id == 0)
                    continue;
                m_Sector.m_aiPairOf[size_t(id)] = pair;
                // A new carrier is not listed as free by its sector: it
                // gets its first transport as soon as it stands.
                m_Sector.m_Free.push_back(id);
            }
        }
    }
    ~SCarrierWorld()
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
            carrier->PostEvent(CEntityEvent(10, 0, 0, m_Sources[size_t(pair)], m_Destinations[size_t(pair)]));
            carrier->ScheduleUpdate(1);
        }
    }
    void Tick()
    {
        HandOutTransports();
        ++m_Clock.m_uTick;
        g_pMapObjectMgr->LogicUpdate();
    }

    CBenchSector m_Sector;
    CQuietSession m_Session;
    TScopedService<IEcoSectorService> m_EcoSlot{&m_Sector};
    TScopedService<ISettlerPileService> m_PileSlot{&m_Sector};
    TScopedService<ISettlerSessionService> m_SessionSlot{&m_Session};
    CGameInfoRecord m_Clock;
    std::unique_ptr<CPathMap> m_pMap;
    std::unique_ptr<CJobInfoMgr> m_pJobs;
    std::unique_ptr<CSettlerMgr> m_pSettlers;
    std::vector<int> m_Sources;
    std::vector<int> m_Destinations;
};

void BM_CarriersAtWork(benchmark::State& state)
{
    // The carriers walk and pick up in the frames of the bundled sets.
    CHeadlessGraphics graphics(KS_GAME_DIR);
    if (!graphics.IsReady())
    {
        state.SkipWithError(graphics.GetError().c_str());
        return;
    }
    SCarrierWorld world;
    for (int i = 0; i < 200; ++i)  // every carrier under way
        world.Tick();
    const int64_t requestsBefore = world.m_Sector.m_iRequests;
    for (auto _ : state)
        world.Tick();
    const int carriers = world.m_pSettlers->GetAliveCount();
    state.SetItemsProcessed(state.iterations() * carriers);
    state.counters["ticks"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // Two completed requests (pickup and put-down) make one transport.
    state.counters["transports"] =
        benchmark::Counter(double(world.m_Sector.m_iRequests - requestsBefore) / 2, benchmark::Counter::kIsRate);
    state.counters["carriers"] = carriers;
}
BENCHMARK(BM_CarriersAtWork)->Unit(benchmark::kMicrosecond);
}  // namespace
