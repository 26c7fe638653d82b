#include "Units/Settler/tests/RoleFixture.h"

#include <algorithm>
#include <functional>
#include <tuple>

#include "Units/Settler/CarrierRole.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "Units/Settler/WorkerRole.h"
#include "WorldCore/UnitTypes.h"
#include "WorldCore/WorldManager.h"

// Every role's work runs to its end whatever frame counts the graphics
// tables give: none (a damaged table), one (a missing animation), two (the
// shortest real one) and those of our sets. A part that counted in half
// frames or waited for a frame that never comes would stall its settler.
namespace
{
constexpr int LOG = 22;
constexpr int MEAT = 24;
constexpr int BOARD = 7;
constexpr int SAWMILL_WORK = 150;
constexpr uint32_t SITE_WORKING = 0x1000;
constexpr uint32_t ANIMAL_ALIVE = 0x1000000;
// Negative so that it cannot be mistaken for one of the tested counts 0, 1 and 2.
constexpr int OUR_SETS = -1;  // the fixture's table of our graphics sets
// Upper bound in ticks for a whole job, walking included. A stalled settler shows up as this limit
// running out.
constexpr int LIMIT = 1200;

// Builds an entry as the site log spells it: the word, then the entity's id, then the settler's.
// The order matters, since the tests compare whole strings.
std::string Line(const char* what, const IEntity* a, const CSettler* s)
{
    return std::string(what) + " " + std::to_string(a->GetId()) + " " + std::to_string(s->GetId());
}

// The values index NAMES in CaseName, so both must keep the same order: CARRIER is 0 and gives
// "Carrier", DOOR_GUARD is 7 and gives the last name.
enum class ERole
{
    CARRIER,
    BUILDER,
    DIGGER,
    FREE_WORKER,
    HOUSE_WORKER,
    HUNTER,
    FLEE,
    DOOR_GUARD,
};

class FrameCountRoleTest : public RoleFixture, public testing::WithParamInterface<std::tuple<ERole, int>>
{
protected:
    // Player 1's land, a strip of no one's and player 2's.
    std::vector<std::string> MapRows() const override
    {
        // Eight rows of 32 + 4 + 28 = 64 cells: x 0 to 31 is player 1's, 32 to 35 no one's, 36 to
        // 63 player 2's. Flee relies on these borders, starting at x = 40 and expecting to end
        // below 32.
        return std::vector<std::string>(8, std::string(32, '1') + std::string(4, '.') + std::string(28, '2'));
    }

    void SetUp() override
    {
        RoleFixture::SetUp();
        // Set after the base set-up and before the job data is built, so that the lists are made
        // with this case's frame count and not with the fixture's own.
        m_Frames.m_iOverride = std::get<1>(GetParam());
        BuildJobData();
    }

    // Each case sets its settler to work and says when the work is done.
    std::function<bool()> Carrier()
    {
        CSettler* s = Create(3, 3, 1, SETTLER_CARRIER);
        CPile* source = NewPile(6, 3, LOG, 3);
        CPile* destination = NewPile(9, 3, LOG, 0);
        // Both ends of the trip are reserved before the event names the two piles. The predicate
        // later wants both request counts back at 0, which shows that each reservation was used
        // up.
        EXPECT_TRUE(source->RequestPickup(s->GetId(), 1, 2));
        EXPECT_TRUE(destination->RequestDelivery(s->GetId()));
        s->ClearStateFlags(SettlerFlag::SECTOR_LISTED);
        s->HandleEvent(CEntityEvent(10, 0, 0, source->GetId(), destination->GetId()));
        // The log changed hands once at each pile.
        return [this, s, source, destination] {
            // Three logs at the start must be three at the end, 2 + 1, so a log lost or doubled on
            // the way keeps this false. The carrier must also be waiting again and reported as
            // free.
            return source->GetAmount() == 2 && source->GetRequestCount() == 0 && destination->GetAmount() == 1 &&
                   destination->GetRequestCount() == 0 && Lying(LOG) == 3 && s->GetRole()->GetTaskCode() == TaskCode::WAIT &&
                   Has(m_Eco.m_Log, "free 1 1 " + std::to_string(s->GetId()));
        };
    }

    std::function<bool()> Builder()
    {
        // The site's material and the builder's place at (9, 4) are given before the event that
        // sends the builder off.
        m_Sites.m_iMaterial = 2;
        m_Sites.m_iBuilderX = 9;
        m_Sites.m_iBuilderY = 4;
        CSettler* s = Create(3, 3, 1, SETTLER_BUILDER);
        CProbeEntity* site = Probe(EntityKind::BUILDING, 10, 3);
        site->SetStateFlags(SITE_WORKING);
        s->GetRole()->SetHomeBuilding(site->GetId());
        s->HandleEvent(CEntityEvent(1, 0, site->GetId()));
        // Some progress alone is not enough: the builder must also have been removed from the site
        // and have let go of its home building, which shows that the job was closed and not just
        // begun.
        return [this, s, site] {
            return m_Sites.m_iProgress > 0 && Has(m_Sites.m_Log, Line("remove", site, s)) &&
                   s->GetRole()->GetHomeBuilding() == 0;
        };
    }

    std::function<bool()> Digger()
    {
        // Level ground at 10 makes the later height of 12 at one cell a sure sign of digging.
        for (int cell = 0; cell < g_WorldManager.GetCellCount(); ++cell)
            (*g_WorldManager.GetRenderLayer())[size_t(cell)].m_byHeight = 10;
        CProbeEntity* site = Probe(EntityKind::BUILDING, 8, 4);
        site->SetStateFlags(SITE_WORKING);
        // Asks for height 12 one cell beside the site: the site stands at (8, 4), so the cell to
        // change is (9, 4), the one the predicate reads.
        m_Sites.Entry(1, 0, 1, 0) = 12;
        CSettler* s = Create(3, 3, 1, SETTLER_DIGGER);
        s->GetRole()->SetHomeBuilding(site->GetId());
        s->HandleEvent(CEntityEvent(1, 0, site->GetId()));
        const std::string end = "end digging " + std::to_string(site->GetId()) + " 1";
        // The string is captured by value because the predicate is called after this method has
        // returned.
        return [this, end] {
            return Has(m_Sites.m_Log, end) &&
                   (*g_WorldManager.GetRenderLayer())[size_t(g_WorldManager.GetCellIndex(9, 4))].m_byHeight == 12;
        };
    }

    // A woodcutter fells a tree and brings the log home.
    std::function<bool()> FreeWorker()
    {
        CSettler* s = Create(3, 3, 1, SETTLER_WOODCUTTER);
        CProbeEntity* home = Probe(EntityKind::BUILDING, 2, 2);
        const CPile* pile = NewPile(5, 5, LOG, 0);
        m_Sites.m_iDoor = Pos(4, 3);
        m_Sites.m_aiPileForGood[LOG] = pile->GetId();
        CProbeEntity* tree = Probe(EntityKind::DECORATION, 9, 4, LOG);
        // The tree must also stand in the static-object layer. A worker whose target is not the
        // object found there gives up and goes home without a log.
        g_WorldManager.SetStaticObjectId(g_WorldManager.GetCellIndex(9, 4), tree->GetId());
        s->HandleEvent(CEntityEvent(1, 0, home->GetId()));
        // The predicate also drives the case: on the first arrival at home it posts the tree as
        // target, and the flag, kept in the lambda between calls, stops it from posting again on
        // later ticks.
        return [this, s, home, tree, pile, started = false]() mutable {
            if (!started && Has(m_Sites.m_Log, Line("arrived", home, s)))
            {
                started = true;
                // The woodcutter stands its first search entry's offset away from the tree.
                const SSearchEntry* entry = GetSettlerSearchEntry(0, SETTLER_WOODCUTTER, 0);
                s->PostEvent(CEntityEvent(5, 0, 0, tree->GetId(), Pos(9 + entry->m_cDx, 4 + entry->m_cDy)));
            }
            // The first arrival is the check-in and the second the return after felling, so a
            // count of 2 together with one log on the pile marks the full round.
            return pile->GetAmount() == 1 &&
                   std::count(m_Sites.m_Log.begin(), m_Sites.m_Log.end(), Line("arrived", home, s)) == 2;
        };
    }

    // A sawmill worker takes a log inside and puts a board out.
    std::function<bool()> HouseWorker()
    {
        CSettler* s = Create(3, 3, 1, SETTLER_SAWMILLWORKER);
        CProbeEntity* home = Probe(EntityKind::BUILDING, 8, 3);
        m_Sites.m_iDoor = Pos(7, 4);
        const CPile* logs = NewPile(12, 6, LOG, 3);
        const CPile* boards = NewPile(13, 6, BOARD, 0);
        m_Sites.m_aiPileForGood[LOG] = logs->GetId();
        m_Sites.m_aiPileForGood[BOARD] = boards->GetId();
        s->GetRole()->SetHomeBuilding(home->GetId());
        s->HandleEvent(CEntityEvent(1, 0, home->GetId()));
        // As with the woodcutter, the work event waits until the worker has arrived, and the flag
        // lets it go out once.
        return [this, s, home, logs, boards, started = false]() mutable {
            if (!started && Has(m_Sites.m_Log, Line("arrived", home, s)))
            {
                started = true;
                s->PostEvent(CEntityEvent(3, 0, 0, SAWMILL_WORK, 0));
            }
            // One log of three is used and one board is made: 3 to 2 and 0 to 1. Waiting for the
            // WAIT task as well makes sure that the worker has finished its list after putting the
            // board down.
            return started && logs->GetAmount() == 2 && boards->GetAmount() == 1 && s->GetRole()->GetTaskCode() == TaskCode::WAIT;
        };
    }

    // A hunter shoots a deer and brings the meat home.
    std::function<bool()> Hunter()
    {
        CSettler* s = Create(3, 3, 1, SETTLER_HUNTER);
        CProbeEntity* home = Probe(EntityKind::BUILDING, 2, 2);
        const CPile* pile = NewPile(5, 5, MEAT, 0);
        m_Sites.m_iDoor = Pos(2, 3);
        m_Sites.m_aiPileForGood[MEAT] = pile->GetId();
        CProbeEntity* deer = Probe(EntityKind::ANIMAL, 12, 3, MEAT);
        deer->SetStateFlags(ANIMAL_ALIVE);
        s->GetRole()->SetHomeBuilding(home->GetId());
        s->HandleEvent(CEntityEvent(1, 0, home->GetId()));
        // Posted straight after the check-in event, without waiting for the arrival as the
        // woodcutter's case does. The two arrivals counted below are again the check-in and the
        // return with the meat.
        s->PostEvent(CEntityEvent(5, 0, 0, deer->GetId(), deer->GetPosition()));
        return [this, s, home, pile] {
            return pile->GetAmount() == 1 &&
                   std::count(m_Sites.m_Log.begin(), m_Sites.m_Log.end(), Line("arrived", home, s)) == 2;
        };
    }

    // A worker released on player 2's land flees home and works again.
    std::function<bool()> Flee()
    {
        CSettler* s = Create(40, 3, 1, SETTLER_WOODCUTTER);
        // Released on foreign land, the worker takes the flee role and Release answers true.
        EXPECT_TRUE(s->GetRole()->Release(*s, -1));
        EXPECT_EQ(s->GetRole()->GetRoleType(), RoleKind::FLEE);
        // The role is asked for anew at each check, since the settler has the flee role now and
        // must be a free worker again at the end.
        return [s] {
            return s->GetRole()->GetRoleType() == RoleKind::FREE_WORKER && s->GetX() < 32 &&
                   s->GetRole()->GetTaskCode() == TaskCode::WAIT;
        };
    }

    // The guard of a tower door heals the door's blows.
    std::function<bool()> DoorGuard()
    {
        CSettler* guard = Settler(m_pSettlers->CreateDoorGuard(8, 5, 1));
        EXPECT_NE(guard->GetJobList(), nullptr);
        guard->Damage(10);
        // Full health is not the whole condition: the guard must also have left the schedule, so
        // one that heals but goes on updating for ever would fail.
        return [guard] { return guard->GetHealth() == 50 && !guard->HasStateFlags(EntityFlag::SCHEDULED); };
    }
};

TEST_P(FrameCountRoleTest, EveryRoleFinishesItsWork)
{
    // The lambda is called on the spot, so the chosen case sets up its world here, before the
    // first tick, and only its predicate is kept.
    const std::function<bool()> done = [this]() -> std::function<bool()> {
        switch (std::get<0>(GetParam()))
        {
        case ERole::CARRIER: return Carrier();
        case ERole::BUILDER: return Builder();
        case ERole::DIGGER: return Digger();
        case ERole::FREE_WORKER: return FreeWorker();
        case ERole::HOUSE_WORKER: return HouseWorker();
        case ERole::HUNTER: return Hunter();
        case ERole::FLEE: return Flee();
        case ERole::DOOR_GUARD: return DoorGuard();
        }
        // Reached only by a value outside the enum. A predicate that stays false makes such a case
        // fail at the limit.
        return [] { return false; };
    }();
    EXPECT_GE(TicksUntil(done, LIMIT), 0);
}

// Test names may hold only letters, digits and underscores, so -1 needs a word of its own: a
// hunter with count 2 becomes "HunterFrames2", with -1 "HunterOurSets".
std::string CaseName(const testing::TestParamInfo<std::tuple<ERole, int>>& info)
{
    static const char* const NAMES[] = {"Carrier", "Builder", "Digger", "FreeWorker", "HouseWorker", "Hunter", "Flee", "DoorGuard"};
    const int frames = std::get<1>(info.param);
    return std::string(NAMES[int(std::get<0>(info.param))]) + (frames == OUR_SETS ? "OurSets" : "Frames" + std::to_string(frames));
}

// A free worker's pickup, which no list of our data uses: with one frame
// or none the good is taken once at the first wake-up (set from outside an
// update, it comes on the second tick) and the part ends a tick later.
class FreeWorkerPickupTest : public RoleFixture
{
};

TEST_F(FreeWorkerPickupTest, OneFrameOrNoneTakesTheGoodOnceAndEnds)
{
    const uint8_t GET_GOOD_VIRTUAL = 5;
    const uint8_t GET_GOOD = 22;
    CProbeEntity* home = Probe(EntityKind::BUILDING, 2, 2);
    int row = 3;
    for (const uint8_t task : {GET_GOOD, GET_GOOD_VIRTUAL})
    {
        for (const int frames : {1, 0})
        {
            CSettler* s = Create(6, row++, 1, SETTLER_WOODCUTTER);
            // Each of the four passes has a new tree, so its id makes the damage entry unique and
            // hits from earlier passes are not counted.
            CProbeEntity* tree = Probe(EntityKind::DECORATION, 9, 4, LOG);
            s->GetRole()->SetHomeBuilding(home->GetId());
            s->GetRole()->SetTarget(tree->GetId());
            // Part 0 is the pickup under test and part 1 a wait, so a job part of 1 means that the
            // pickup has ended.
            const CJobList list = {CJobInfoMgr::MakePart(task, 0, 255, 0, frames, 0, 0, 0, 124, true, true),
                                   CJobInfoMgr::MakePart(TaskCode::WAIT, 0, 255, 1, frames, 0, 0, 0, 4, true, true)};
            s->SetJobList(&list, 0);
            const std::string damage = "damage " + std::to_string(tree->GetId()) + " 1";
            EXPECT_EQ(TicksUntil([&] { return Has(m_Unlinks, damage); }, 10), 2) << int(task) << " " << frames;
            EXPECT_EQ(TicksUntil([&] { return s->GetJobPart() == 1; }, 10), 1) << int(task) << " " << frames;
            // Five more ticks give a repeated hit time to show before the count is taken.
            Ticks(5);
            EXPECT_EQ(std::count(m_Unlinks.begin(), m_Unlinks.end(), damage), 1) << int(task) << " " << frames;
            // The settler was given the address of a list that lives for this pass only, so it is
            // killed, and a tick run, while the list still exists.
            m_pSettlers->KillSettler(s->GetId());
            Ticks(1);
        }
    }
}

// A world built without graphics sets: the nulls answer sprite 1 and one
// frame for everything, so every type still has its built-in lists and a
// digger called to a site starts, digs and ends.
class NoGraphicsSetsTest : public RoleFixture
{
protected:
    void SetUp() override
    {
        RoleFixture::SetUp();
        // Both services go after the base set-up, and the job data is then built again so that its
        // lists come from the null services.
        TServiceSlot<IGfxFrameCounts>::Remove(&m_Frames);
        TServiceSlot<IGfxSpriteIndex>::Remove(&m_Sprites);
        BuildJobData();
    }
};

TEST_F(NoGraphicsSetsTest, EveryTypeHasItsBuiltInListsAndADiggerStarts)
{
    for (int race = 0; race < CJobInfoMgr::RACE_COUNT; ++race)
    {
        // Types count from 1 and the last one is included. That last type is checked for its wait
        // list only, as the loop leaves it before the check-in list.
        for (int type = 1; type <= CJobInfoMgr::SETTLER_TYPES; ++type)
        {
            const CJobList* wait = m_pJobs->GetJobList(race, type);
            ASSERT_NE(wait, nullptr) << race << " " << type;
            ASSERT_EQ(wait->size(), 1u);
            EXPECT_EQ(wait->front().m_byTask, TaskCode::WAIT);
            EXPECT_EQ(wait->front().m_sJob, 1);
            EXPECT_EQ(wait->front().m_byFrameCount, 1);
            if (type == CJobInfoMgr::SETTLER_TYPES)
                continue;
            const CJobList* checkIn = m_pJobs->GetJobList(race, CJobInfoMgr::CHECKIN_LIST_BASE + type);
            ASSERT_NE(checkIn, nullptr) << race << " " << type;
            ASSERT_EQ(checkIn->size(), 2u);
            EXPECT_EQ(checkIn->back().m_byTask, TaskCode::CHECKIN);
        }
    }
    for (int cell = 0; cell < g_WorldManager.GetCellCount(); ++cell)
        (*g_WorldManager.GetRenderLayer())[size_t(cell)].m_byHeight = 10;
    CProbeEntity* site = Probe(EntityKind::BUILDING, 8, 4);
    site->SetStateFlags(SITE_WORKING);
    m_Sites.Entry(1, 0, 1, 0) = 12;
    CSettler* s = Create(3, 3, 1, SETTLER_DIGGER);
    EXPECT_EQ(s->GetRole()->GetTaskCode(), TaskCode::WAIT);
    s->GetRole()->SetHomeBuilding(site->GetId());
    s->HandleEvent(CEntityEvent(1, 0, site->GetId()));
    EXPECT_GE(TicksUntil([&] { return Has(m_Sites.m_Log, Line("arrived", site, s)); }), 0);
    EXPECT_GE(TicksUntil([&] { return Has(m_Sites.m_Log, "end digging " + std::to_string(site->GetId()) + " 1"); }), 0);
    EXPECT_EQ((*g_WorldManager.GetRenderLayer())[size_t(g_WorldManager.GetCellIndex(9, 4))].m_byHeight, 12);
}

// Eight roles by four counts give 32 cases.
INSTANTIATE_TEST_SUITE_P(Roles, FrameCountRoleTest,
                         testing::Combine(testing::Values(ERole::CARRIER, ERole::BUILDER, ERole::DIGGER, ERole::FREE_WORKER,
                                                          ERole::HOUSE_WORKER, ERole::HUNTER, ERole::FLEE, ERole::DOOR_GUARD),
                                          testing::Values(0, 1, 2, OUR_SETS)),
                         CaseName);
}  // namespace
