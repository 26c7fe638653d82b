// Settling the far island of TwoIslands, commanded only through player 1's
// commands: a cart at home turns foundation cart and gathers its pioneers,
// carriers and goods; the ferry takes it and the soldiers that reach the
// shore in time across the sea; on the east island they land apart and
// the cart founds a village on land no other player holds. The run is the same every time
// and goes on the same after a save and a load in the middle of the sea.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "BaseLib/GoodTypes.h"
#include "Main/HeadlessView.h"
#include "platform/Lumenforge/HeadlessLumenforge.h"
#include "Units/Vehicle/Cart.h"
#include "Units/Vehicle/FerryShip.h"
#include "Units/Vehicle/VehicleMgr.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/LinkKinds.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/UnitTypes.h"
#include "WorldCore/WorldManager.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "logic/InputProcessor.h"
#include "logic/LogicRingBuffer.h"
#include "logic/PlayerCommand.h"
#include "logic/tests/MapFixture.h"
#include "logic/tests/RoundTripFixture.h"

namespace
{
using namespace PlayerCommand;

constexpr int PLAYER = 1;
constexpr int MAX_TICKS = 6000;
// Home: the cart by the storage, the pioneers and soldiers around it; the
// last soldier far in the west. The ferry lies off the west island's east
// shore; it lands off the east island's west shore, which the home
// castle's reach across the sea has made the player's, far from the east
// player's fortress.
constexpr int CART_X = 36, CART_Y = 68;
constexpr int FERRY_X = 60, FERRY_Y = 64;
constexpr int LANDING_X = 68, LANDING_Y = 64;
constexpr int VILLAGE_X = 78, VILLAGE_Y = 64;
constexpr int LATE_X = 12, LATE_Y = 64;
constexpr int SOLDIERS = 6;

std::vector<std::pair<int, int>> SoldierCells()
{
    std::vector<std::pair<int, int>> cells;
    for (int i = 0; i < SOLDIERS; ++i)
        cells.emplace_back(44 + 2 * (i % 3), 58 + 3 * (i / 3));
    cells.emplace_back(LATE_X, LATE_Y);
    return cells;
}

std::string IslandsSource()
{
    std::ifstream in(std::string(KS_SOURCE_DIR) + "/data/Map/TwoIslands.txt");
    std::stringstream source;
    source << in.rdbuf();
    const auto settler = [&](int x, int y, int type) {
        source << "settler " << x << " " << y << " " << type << " " << PLAYER << "\n";
    };
    settler(CART_X, CART_Y, 200 + VEHICLE_CART);
    settler(FERRY_X, FERRY_Y, 200 + VEHICLE_FERRY);
    for (int i = 0; i < 8; ++i)
        settler(24 + 2 * (i % 4), 66 + 2 * (i / 4), SETTLER_PIONEER);
    for (const auto& [x, y] : SoldierCells())
        settler(x, y, SETTLER_SWORDSMAN_01);
    return source.str();
}

// What the player has ordered so far: each order goes out once, when the
// game shows what it waits for. The player is outside the game, so a
// loaded game goes on with the same memory.
struct SScript
{
    bool bMorphed = false;
    bool bBoarding = false;
    bool bSoldiers = false;
    bool bSailed = false;
    bool bUnloaded = false;
    bool bDriven = false;
    bool bFounded = false;
    // What the player saw when ordering the ferry off.
    int iSoldiersBooked = 0;
    bool bLateOnFoot = false;
};

// The tick at which each step was first seen; -1 when never.
struct SMilestones
{
    int iGathered = -1;
    int iCartAboard = -1;
    int iSoldiersAboard = -1;
    int iSailed = -1;
    int iArrived = -1;
    int iLanded = -1;
    int iFounded = -1;
    // What the cart had gathered, what the ferry carried.
    int iPioneers = 0, iCarriers = 0, iGoods = 0;
    int iVehiclesAboard = 0, iSettlersAboard = 0;
    bool operator==(const SMilestones&) const = default;
};

struct SRun
{
    SScript script;
    SMilestones at;
    std::vector<uint32_t> sync;
    // Where each passenger stood when it was back on the map.
    std::map<int, int32_t> landedAt;
    std::vector<int> pioneers;
};

class IslandsCrossingTest : public RoundTripFixture
{
protected:
    void StartIslands()
    {
        StartGame(m_Map);
        FindUnits();
    }

    void FindUnits()
    {
        CVehicleMgr& vehicles = CVehicleMgr::GetInstance();
        m_iCart = vehicles.GetListHead(PLAYER, VEHICLE_CART);
        m_iFerry = vehicles.GetListHead(PLAYER, VEHICLE_FERRY);
        // The soldiers of the map's settler records, not the castle's.
        m_Soldiers.clear();
        for (const auto& [x, y] : SoldierCells())
            m_Soldiers.push_back(g_WorldManager.GetMovingEntityId(g_WorldManager.GetCellIndex(x, y)));
    }

    // The map's soldiers the castle has not called in.
    std::vector<uint16_t> FreeSoldiers() const
    {
        std::vector<uint16_t> free;
        for (const uint16_t id : m_Soldiers)
            if (const IEntity* soldier = g_pMapObjectMgr->GetEntity(id); soldier && soldier->GetLink(LinkKind::HOME) == 0)
                free.push_back(id);
        return free;
    }

    CCart* Cart() const { return dynamic_cast<CCart*>(g_pMapObjectMgr->GetEntity(m_iCart)); }
    CFerryShip* Ferry() const { return dynamic_cast<CFerryShip*>(g_pMapObjectMgr->GetEntity(m_iFerry)); }
    uint16_t Late() const { return m_Soldiers.back(); }

    int SoldiersAboard() const
    {
        int n = 0;
        if (const CFerryShip* ferry = Ferry())
            for (const SFerryBooking& booking : ferry->GetBookings())
                n += booking.m_byAboard && booking.m_iKind == EntityKind::SETTLER;
        return n;
    }
    int SoldierBookings() const
    {
        int n = 0;
        if (const CFerryShip* ferry = Ferry())
            for (const SFerryBooking& booking : ferry->GetBookings())
                n += booking.m_iKind == EntityKind::SETTLER;
        return n;
    }
    bool CartAboard() const
    {
        if (const CFerryShip* ferry = Ferry())
            for (const SFerryBooking& booking : ferry->GetBookings())
                if (booking.m_iId == m_iCart)
                    return booking.m_byAboard != 0;
        return false;
    }

    static void Command(uint32_t kind, int32_t first, int32_t second, const std::vector<uint16_t>& ids = {})
    {
        g_pLogicRingBuffer->Push(Make(kind, first, second, PLAYER, ids.empty() ? nullptr : ids.data(), ids.size()));
    }

    // The player's next order, if the game shows what it waits for.
    void Play(SScript& s) const
    {
        CCart* cart = Cart();
        CFerryShip* ferry = Ferry();
        if (!s.bMorphed)
        {
            s.bMorphed = true;
            Command(MORPH_TO_FOUNDATION_CART, m_iCart, 0);
        }
        else if (!s.bBoarding && cart && cart->IsFoundationComplete())
        {
            s.bBoarding = true;
            Command(MOVE_UNITS, PackPosition(FERRY_X, FERRY_Y), 0, {uint16_t(m_iCart)});
        }
        else if (!s.bSoldiers && CartAboard())
        {
            s.bSoldiers = true;
            Command(MOVE_UNITS, PackPosition(FERRY_X, FERRY_Y), 0, FreeSoldiers());
        }
        else if (!s.bSailed && CartAboard() && SoldiersAboard() == SOLDIERS - 1)
        {
            s.bSailed = true;
            s.iSoldiersBooked = SoldierBookings();
            const IEntity* late = g_pMapObjectMgr->GetEntity(Late());
            s.bLateOnFoot = late && !late->HasStateFlags(EntityFlag::OFF_MAP) && ferry && ferry->IsBooked(Late());
            Command(MOVE_UNITS, PackPosition(LANDING_X, LANDING_Y), 0, {uint16_t(m_iFerry)});
        }
        else if (s.bSailed && !s.bUnloaded && ferry && ferry->GetX() == LANDING_X && ferry->GetY() == LANDING_Y)
        {
            s.bUnloaded = true;
            Command(VEHICLE_OWN_COMMAND, m_iFerry, 0);
        }
        else if (s.bUnloaded && !s.bDriven && cart && !cart->HasStateFlags(EntityFlag::OFF_MAP))
        {
            s.bDriven = true;
            Command(MOVE_UNITS, PackPosition(VILLAGE_X, VILLAGE_Y), 0, {uint16_t(m_iCart)});
        }
        else if (s.bDriven && !s.bFounded && cart && cart->GetX() == VILLAGE_X && cart->GetY() == VILLAGE_Y)
        {
            s.bFounded = true;
            Command(BUILD_VILLAGE, m_iCart, 0);
        }
    }

    // Notes the steps the game has reached in this tick.
    void Observe(SRun& run) const
    {
        const int tick = int(m_pClock->m_uTick);
        const CCart* cart = Cart();
        const CFerryShip* ferry = Ferry();
        SMilestones& at = run.at;
        const auto mark = [tick](int& milestone, bool reached) {
            if (milestone < 0 && reached)
                milestone = tick;
        };
        mark(at.iGathered, cart && cart->IsFoundationCart() && cart->IsFoundationComplete() &&
                               cart->GetCarriersAboard() == 2 && cart->GetPioneersAboard() == 8);
        mark(at.iCartAboard, CartAboard());
        mark(at.iSoldiersAboard, SoldiersAboard() == SOLDIERS - 1);
        mark(at.iSailed, run.script.bSailed && ferry && ferry->GetX() != FERRY_X);
        mark(at.iArrived, run.script.bSailed && ferry && ferry->GetX() == LANDING_X && ferry->GetY() == LANDING_Y);
        mark(at.iLanded, run.script.bUnloaded && ferry && ferry->GetBookings().empty() && cart &&
                             !cart->HasStateFlags(EntityFlag::OFF_MAP));
        mark(at.iFounded, run.script.bFounded && !cart);
        if (at.iGathered == tick)
        {
            at.iPioneers = cart->GetPioneersAboard();
            at.iCarriers = cart->GetCarriersAboard();
            at.iGoods = cart->GetGoodsDelivered();
            for (const SCartSettler& settler : cart->GetSettlers())
                if (settler.m_iType == SETTLER_PIONEER)
                    run.pioneers.push_back(settler.m_iId);
        }
        if (at.iArrived == tick)
            for (const SFerryBooking& booking : ferry->GetBookings())
                (booking.m_iKind == EntityKind::SETTLER ? at.iSettlersAboard : at.iVehiclesAboard) += booking.m_byAboard;
        if (run.script.bUnloaded)
        {
            std::vector<uint16_t> passengers = m_Soldiers;
            passengers.push_back(uint16_t(m_iCart));
            for (const uint16_t id : passengers)
                if (const IEntity* unit = g_pMapObjectMgr->GetEntity(id);
                    unit && !unit->HasStateFlags(EntityFlag::OFF_MAP) && unit->GetX() > LANDING_X)
                    run.landedAt.emplace(id, unit->GetPosition());
        }
    }

    // Draws the home island and the sea in two views and picks the cart
    // and the ferry as the local player does; the game must not notice.
    void LookAround()
    {
        CHeadlessLumenforge& screen = *m_Graphics.GetLumenforge();
        screen.SetMapSize(g_WorldManager.GetWidth(), g_WorldManager.GetWidth());
        CHeadlessView view(screen);
        for (const auto& [x, y] : {std::pair{28, 52}, std::pair{48, 56}})
        {
            view.MoveTo(x, y);
            view.Draw();
        }
        CInputProcessor& input = GetInputProcessor();
        const uint32_t t = m_pClock->m_uTick;
        if (t % 40 == 0)
            input.ClearSelection();
        else if (t % 40 == 5)
            input.AddToSelection(uint16_t(t % 80 < 40 ? m_iCart : m_iFerry));
    }

    // Plays on from where the game stands to the founding or to `stop`.
    void Run(SRun& run, int stop, bool lookAround)
    {
        while (int(m_pClock->m_uTick) < stop && run.at.iFounded < 0)
        {
            Play(run.script);
            Tick();
            if (lookAround)
                LookAround();
            run.sync.push_back(g_pMapObjectMgr->GetSyncValue());
            Observe(run);
        }
    }

    SRun Straight(bool lookAround = false)
    {
        StartIslands();
        SRun run;
        Run(run, MAX_TICKS, lookAround);
        return run;
    }

    const std::string m_Map = WriteTestMap("islands_crossing", IslandsSource());
    int m_iCart = 0;
    int m_iFerry = 0;
    std::vector<uint16_t> m_Soldiers;
};

TEST_F(IslandsCrossingTest, TheFarIslandIsSettledTheSameWayEveryRun)
{
    const SRun first = Straight();
    const SMilestones& at = first.at;
    ASSERT_EQ(m_Soldiers.size(), size_t(SOLDIERS + 1));
    // At home the cart gathered all it needs.
    EXPECT_EQ(at.iPioneers, 8);
    EXPECT_EQ(at.iCarriers, 2);
    EXPECT_EQ(at.iGoods, 14);
    // Six soldiers booked, the last still on foot when the ferry left; the
    // ferry carried the cart and the other five.
    EXPECT_EQ(first.script.iSoldiersBooked, SOLDIERS);
    EXPECT_TRUE(first.script.bLateOnFoot);
    EXPECT_EQ(at.iVehiclesAboard, 1);
    EXPECT_EQ(at.iSettlersAboard, SOLDIERS - 1);
    const IEntity* late = g_pMapObjectMgr->GetEntity(Late());
    ASSERT_NE(late, nullptr);
    EXPECT_LT(late->GetX(), FERRY_X) << "left behind at home";
    // On the east island each passenger stands where its neighbourhood
    // touches no other's.
    ASSERT_EQ(first.landedAt.size(), size_t(SOLDIERS));
    for (auto a = first.landedAt.begin(); a != first.landedAt.end(); ++a)
        for (auto b = std::next(a); b != first.landedAt.end(); ++b)
        {
            const uint32_t p = uint32_t(a->second), q = uint32_t(b->second);
            EXPECT_GE(GetHexDistance(MapPosX(p) - MapPosX(q), MapPosY(p) - MapPosY(q)), 3) << a->first << " and " << b->first;
        }
    // The village: the land is the player's, the cart a pile of boards,
    // the pioneers out on the new land.
    EXPECT_EQ(Cart(), nullptr);
    const int village = g_WorldManager.GetCellIndex(VILLAGE_X, VILLAGE_Y);
    EXPECT_EQ(g_WorldManager.GetCellOwner(village), PLAYER);
    const CPile* boards = PileMgr::GetPile(g_WorldManager.GetPileAt(village));
    ASSERT_NE(boards, nullptr);
    EXPECT_EQ(boards->GetGoodType(), GOOD_BOARD);
    EXPECT_EQ(boards->GetAmount(), 5);
    ASSERT_EQ(first.pioneers.size(), 8u);
    for (const int id : first.pioneers)
    {
        const IEntity* pioneer = g_pMapObjectMgr->GetEntity(id);
        ASSERT_NE(pioneer, nullptr);
        EXPECT_FALSE(pioneer->HasStateFlags(EntityFlag::OFF_MAP)) << id;
        EXPECT_GT(pioneer->GetX(), LANDING_X) << id << " on the east island";
    }

    // The golden ticks of each step; they move only with a change of the
    // rules, the data or the orders.
    EXPECT_EQ(at.iGathered, 556);
    EXPECT_EQ(at.iCartAboard, 729);
    EXPECT_EQ(at.iSoldiersAboard, 802);
    EXPECT_EQ(at.iSailed, 803);
    EXPECT_EQ(at.iArrived, 852);
    EXPECT_EQ(at.iLanded, 857);
    EXPECT_EQ(at.iFounded, 913);

    EndGame();
    const SRun second = Straight();
    EXPECT_TRUE(second.at == first.at);
    EXPECT_EQ(second.sync, first.sync);
    EXPECT_EQ(second.landedAt, first.landedAt);
}

// Saved at each step, with the soldiers on their way to the ferry and
// halfway across the sea, loaded, and played on.
TEST_F(IslandsCrossingTest, ACrossingSavedAndLoadedGoesOnAsTheOneThatNeverStopped)
{
    const SRun straight = Straight();
    const SMilestones& at = straight.at;
    ASSERT_GT(at.iArrived, at.iSailed + 2);
    EndGame();
    for (const int stop : {at.iGathered, at.iCartAboard, (at.iCartAboard + at.iSoldiersAboard) / 2,
                           (at.iSailed + at.iArrived) / 2, at.iArrived, at.iLanded})
    {
        SCOPED_TRACE("saved after tick " + std::to_string(stop));
        StartIslands();
        SRun resumed;
        Run(resumed, stop, false);
        ASSERT_EQ(int(m_pClock->m_uTick), stop);
        const bool aboard = CartAboard();
        const int soldiers = SoldiersAboard();
        ASSERT_NO_FATAL_FAILURE(StoreAndStartAgain());
        EXPECT_EQ(CartAboard(), aboard);
        EXPECT_EQ(SoldiersAboard(), soldiers);
        Run(resumed, MAX_TICKS, false);
        EXPECT_TRUE(resumed.at == straight.at);
        EXPECT_EQ(resumed.sync, straight.sync);
        EXPECT_EQ(resumed.landedAt, straight.landedAt);
        EndGame();
    }
}

TEST_F(IslandsCrossingTest, DrawingAndTheLocalSelectionChangeNothing)
{
    constexpr uint16_t VEHICLES_CHUNK = 166;
    const int stop = 830;  // at sea
    StartIslands();
    SRun plain;
    Run(plain, stop, false);
    const SChunkBytes plainChunks = StoredChunks(std::span(&VEHICLES_CHUNK, 1));
    EndGame();
    StartIslands();
    SRun watched;
    Run(watched, stop, true);
    GetInputProcessor().ClearSelection();
    const SChunkBytes watchedChunks = StoredChunks(std::span(&VEHICLES_CHUNK, 1));
    EXPECT_EQ(watched.sync, plain.sync);
    EXPECT_TRUE(watched.at == plain.at);
    ASSERT_EQ(watchedChunks.count(VEHICLES_CHUNK), 1u);
    EXPECT_TRUE(watchedChunks.at(VEHICLES_CHUNK) == plainChunks.at(VEHICLES_CHUNK)) << "the vehicles' chunk differs";
}
}  // namespace
