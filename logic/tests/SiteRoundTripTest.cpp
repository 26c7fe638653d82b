// A game stored and loaded while a construction site is being levelled,
// supplied and built goes on exactly as the game that never stopped: the
// same sync value every tick, the same finishing tick, and the same stored
// buildings, sectors and piles at the end.

#include "BaseLib/ServiceSlot.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/BuildingSiteRole.h"
#include "Units/Building/BuildingTypes.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "Units/Settler/CarrierRole.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "economy/ESMgr.h"
#include "economy/EcoSector.h"
#include "logic/LogicRingBuffer.h"
#include "logic/PlayerCommand.h"
#include "logic/tests/RoundTripFixture.h"
#include "WorldCore/MovingEntity.h"
#include "Pathing/WalkingBase.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int EYECATCHER = 64;
constexpr int BIG_EYECATCHER = 67;
constexpr int PLAYER = 1;
constexpr int TICK_LIMIT = 6000;
// Long enough after the finishing tick for the workers to walk off and
// land on their sector's free lists.
constexpr uint32_t RUN_ON = 200;

constexpr uint16_t DIGEST_CHUNKS[] = {CBuildingMgr::CHUNK_BUILDINGS, CBuildingMgr::CHUNK_DIGGERTABS,
                                      CESMgr::CHUNK_ID, PileMgr::CHUNK_ID};

// What one tick of the uninterrupted run shows of the site.
struct STick
{
    uint32_t m_uTick = 0;
    uint32_t m_uSync = 0;
    bool m_bSite = false;  // the building is still a construction site
    int m_iState = 0, m_iDiggers = 0, m_iWork = 0, m_iLying = 0, m_iUsed = 0, m_iCarried = 0;
    int m_iNeeds = 0;   // the site's entries in its sector's need queues of boards and stone
    int m_iQueued = 0;  // all entries in those queues
};

// The eye-catcher's place, whether its ground is levelled first, and a
// second site placed in the same tick (type 0 for none) that asks the same
// sector for the same goods.
struct SVariant
{
    const char* m_pName;
    int m_iX, m_iY;
    bool m_bLevelled;
    int m_iSecondType = 0, m_iSecondX = 0, m_iSecondY = 0;
};
constexpr SVariant FLAT{"flat ground", 32, 32, false};
constexpr SVariant MOUND{"a mound levelled first", 40, 22, true};
constexpr SVariant TWO_SITES{"beside a second site", 32, 32, false, BIG_EYECATCHER, 28, 44};

// A phase of the construction and how a tick of the uninterrupted run
// shows it; the stop falls in the middle of the phase's ticks.
struct SPhase
{
    const char* m_pName;
    std::function<bool(const STick&)> m_Holds;
};

bool PastLevelling(const STick& t)
{
    return t.m_bSite && t.m_iState != CBuildingSiteRole::LEVELLING &&
           t.m_iState != CBuildingSiteRole::LEVELLING_SUPPLIED;
}

const SPhase LEVELLING{"levelling", [](const STick& t) {
                           return t.m_bSite && !PastLevelling(t) && t.m_iDiggers > 0;
                       }};
const SPhase BUILDING_PHASES[] = {
    {"goods on their way", [](const STick& t) { return PastLevelling(t) && t.m_iLying + t.m_iUsed == 0 && t.m_iCarried > 0; }},
    {"goods lying at the site", [](const STick& t) { return PastLevelling(t) && t.m_iLying > 0 && t.m_iWork == 0; }},
    {"builders at work", [](const STick& t) { return PastLevelling(t) && t.m_iWork > 0; }},
    // Between a request and the distribution pass that serves it.
    {"a need waiting in the sector's queue", [](const STick& t) { return t.m_bSite && t.m_iNeeds > 0; }},
};
const SPhase BOTH_SITES_WAITING{"needs of both sites waiting in the sector's queue", [](const STick& t) {
                                    return t.m_bSite && t.m_iNeeds > 0 && t.m_iQueued > t.m_iNeeds;
                                }};

class SiteRoundTripTest : public RoundTripFixture
{
protected:
    static CBuildingSiteRole* Site(int id)
    {
        CBuilding* b = GetBuilding(id);
        return b ? dynamic_cast<CBuildingSiteRole*>(b->GetRole()) : nullptr;
    }
    static int Amount(int pileId)
    {
        const CPile* pile = PileMgr::GetPile(pileId);
        return pile && !pile->IsKilled() ? pile->GetAmount() : 0;
    }
    // Boards and stone in the carriers' hands.
    static int Carried()
    {
        int carried = 0;
        for (int id = 1; id < ENTITY_TABLE_SIZE; ++id)
        {
            const CSettler* settler = dynamic_cast<const CSettler*>(g_pMapObjectMgr->GetEntity(id));
            if (!settler || !settler->GetRole() || settler->GetRole()->GetRoleType() != SettlerType::CARRIER)
                continue;
            const int good = static_cast<const CCarrierRole*>(settler->GetRole())->GetCarriedGood();
            carried += good == BuildingGood::BOARD || good == BuildingGood::STONE;
        }
        return carried;
    }

    STick Observe(int id) const
    {
        STick t;
        t.m_uTick = m_pClock->m_uTick;
        t.m_uSync = g_pMapObjectMgr->GetSyncValue() ^ m_pClock->m_uRandomState;
        t.m_iCarried = Carried();
        if (const CBuildingSiteRole* site = Site(id))
        {
            t.m_bSite = true;
            t.m_iState = site->GetSiteState();
            t.m_iDiggers = site->GetDiggers();
            t.m_iWork = site->GetWorkDone();
            for (const int good : {BuildingGood::BOARD, BuildingGood::STONE})
            {
                t.m_iLying += Amount(site->GetPile(good));
                t.m_iUsed += site->GetUsed(good);
                if (const CEcoSector* sector = g_ESMgr.GetSector(site->GetEcoSectorId()))
                {
                    const std::vector<uint16_t>& queue = sector->GetNeedQueue(good);
                    t.m_iNeeds += int(std::count(queue.begin(), queue.end(), uint16_t(id)));
                    t.m_iQueued += int(queue.size());
                }
            }
        }
        return t;
    }

    // What happens to the game after the stop tick.
    // Runs the game with the site placed at tick 1 up to the end tick (or
    // until RUN_ON ticks after the site is finished when end is 0), with
    // the stop after the stop tick when it is not 0. The ticks from the
    // site's placement on.
    std::vector<STick> Run(const SVariant& variant, uint32_t stop, uint32_t end)
    {
        StartGame(BundledMapPath("Homestead"));
        EXPECT_TRUE(g_pLogicRingBuffer->Push(PlayerCommand::Make(
            PlayerCommand::PLACE_BUILDING, EYECATCHER, PlayerCommand::PackPosition(variant.m_iX, variant.m_iY), PLAYER)));
        if (variant.m_iSecondType)
        {
            EXPECT_TRUE(g_pLogicRingBuffer->Push(
                PlayerCommand::Make(PlayerCommand::PLACE_BUILDING, variant.m_iSecondType,
                                    PlayerCommand::PackPosition(variant.m_iSecondX, variant.m_iSecondY), PLAYER)));
        }
        Tick();
        m_iSite = GetBuildingMgr().GetFirstBuildingId(PLAYER, EYECATCHER);
        EXPECT_GT(m_iSite, 0);
        if (variant.m_iSecondType)
        {
            EXPECT_GT(GetBuildingMgr().GetFirstBuildingId(PLAYER, variant.m_iSecondType), 0) << "second site";
        }
        std::vector<STick> ticks{Observe(m_iSite)};
        uint32_t finished = 0;
        while (end ? m_pClock->m_uTick < end : (finished == 0 || m_pClock->m_uTick < finished + RUN_ON))
        {
            if (m_pClock->m_uTick == stop)
                StoreAndCheckTheLoadedWorld();
            Tick();
            ticks.push_back(Observe(m_iSite));
            if (finished == 0 && !ticks.back().m_bSite && GetBuilding(m_iSite))
                finished = m_pClock->m_uTick;
            if (m_pClock->m_uTick >= TICK_LIMIT)
            {
                ADD_FAILURE() << "the site was not finished by tick " << TICK_LIMIT;
                break;
            }
        }
        return ticks;
    }

    // The cell route each walker under way would take if it planned again
    // now, towards its target.
    static std::map<int, std::vector<uint8_t>> PlansAgain()
    {
        std::map<int, std::vector<uint8_t>> plans;
        for (int id = 1; id < ENTITY_TABLE_SIZE; ++id)
        {
            const IMovingEntity* unit = dynamic_cast<const IMovingEntity*>(g_pMapObjectMgr->GetEntity(id));
            CWalkingBase* walker = unit && unit->GetWalker() ? unit->GetWalker()->AsWalkingBase() : nullptr;
            if (!walker || walker->GetWalkState() != WalkState::FOLLOWING)
                continue;
            SDirPath route;
            std::vector<uint8_t>& plan = plans[id];
            if (walker->FindCellPath(unit->GetPosition(), walker->GetTarget(), route))
                while (!route.IsEmpty())
                    plan.push_back(route.Pop());
        }
        return plans;
    }

    // A loaded world stores what the stored world stored, and its walkers
    // plan the routes the stored world's walkers would plan.
    void StoreAndCheckTheLoadedWorld()
    {
        static constexpr uint16_t STORED[] = {
            CSettlerMgr::CHUNK_ID, CBuildingMgr::CHUNK_BUILDINGS, CBuildingMgr::CHUNK_DIGGERTABS, CESMgr::CHUNK_ID,
            PileMgr::CHUNK_ID};
        const SChunkBytes before = StoredChunks(STORED);
        const std::map<int, std::vector<uint8_t>> plans = PlansAgain();
        StoreAndStartAgain();
        ExpectSameChunks(before, StoredChunks(STORED), "stored again after the load");
        EXPECT_EQ(PlansAgain(), plans) << "the loaded walkers plan other routes";
    }

    static uint32_t FinishingTick(const std::vector<STick>& ticks)
    {
        for (size_t i = 1; i < ticks.size(); ++i)
            if (ticks[i - 1].m_bSite && !ticks[i].m_bSite)
                return ticks[i].m_uTick;
        return 0;
    }

    // Stops the game once in each phase and compares the runs.
    void CheckEveryPhase(const SVariant& variant)
    {
        SCOPED_TRACE(variant.m_pName);
        const std::vector<STick> straight = Run(variant, 0, 0);
        const SChunkBytes straightEnd = StoredChunks(DIGEST_CHUNKS);
        const uint32_t finished = FinishingTick(straight);
        ASSERT_NE(finished, 0u);
        const uint32_t end = straight.back().m_uTick;

        struct SStop
        {
            std::string m_Name;
            uint32_t m_uTick;
        };
        std::vector<SStop> stops;
        std::vector<SPhase> phases(std::begin(BUILDING_PHASES), std::end(BUILDING_PHASES));
        if (variant.m_bLevelled)
            phases.insert(phases.begin(), LEVELLING);
        if (variant.m_iSecondType)
            phases.push_back(BOTH_SITES_WAITING);
        for (const SPhase& phase : phases)
        {
            std::vector<uint32_t> in;
            for (const STick& t : straight)
                if (phase.m_Holds(t))
                    in.push_back(t.m_uTick);
            ASSERT_FALSE(in.empty()) << "no tick of the run is in the phase: " << phase.m_pName;
            stops.push_back({phase.m_pName, in[in.size() / 2]});
        }
        stops.push_back({"just before finishing", finished - 1});
        stops.push_back({"just after finishing", finished});

        for (const SStop& stop : stops)
        {
            SCOPED_TRACE(stop.m_Name + " (stored after tick " + std::to_string(stop.m_uTick) + ")");
            // The walkers' routes travel with the saved game: the loaded
            // game goes on as the one that never stopped.
            const std::vector<STick> resumed = Run(variant, stop.m_uTick, end);
            ASSERT_EQ(resumed.size(), straight.size());
            for (size_t i = 0; i < straight.size(); ++i)
                ASSERT_EQ(resumed[i].m_uSync, straight[i].m_uSync) << "tick " << straight[i].m_uTick;
            EXPECT_EQ(FinishingTick(resumed), finished);
            ExpectSameChunks(straightEnd, StoredChunks(DIGEST_CHUNKS), "at the end");
        }
    }

    int m_iSite = 0;
};
}  // namespace

TEST_F(SiteRoundTripTest, AnEyeCatcherStoredInEveryPhaseGoesOnAsTheUninterruptedGame)
{
    CheckEveryPhase(FLAT);
}

TEST_F(SiteRoundTripTest, AnEyeCatcherBesideASecondSiteStoredInEveryPhaseGoesOnAsTheUninterruptedGame)
{
    CheckEveryPhase(TWO_SITES);
}

TEST_F(SiteRoundTripTest, AMoundLevelledByDiggersStoredInEveryPhaseGoesOnAsTheUninterruptedGame)
{
    CheckEveryPhase(MOUND);
}
