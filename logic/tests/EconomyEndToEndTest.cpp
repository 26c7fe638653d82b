// The whole construction chain of a running game, headless: a game made
// from the bundled Homestead map, a site placed by player command, the
// sector's distribution sending carriers with stone and boards, builders
// called and building, and the finished building with its counts and the
// computer players' events. Every milestone is checked tick by tick.

#include "BaseLib/ServiceSlot.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingMgr.h"
#include "WorldCore/IGameSession.h"
#include "Units/Building/BuildingSiteRole.h"
#include "Units/Building/BuildingTypes.h"
#include "WorldCore/IStatistic.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "Units/Settler/CarrierRole.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Settler/SettlerServices.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "WorldCore/WorldManager.h"
#include "economy/ESMgr.h"
#include "logic/GameSession.h"
#include "logic/LogicRingBuffer.h"
#include "logic/PlayerCommand.h"
#include "logic/Statistic.h"
#include "logic/tests/GameFixture.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr int EYECATCHER = 64;       // one board, three stone, two builders
constexpr int BIG_EYECATCHER = 67;   // two boards, three stone
constexpr int SITE_X = 32;
constexpr int SITE_Y = 32;
constexpr int MOUND_X = 40;  // on the mound's western slope
constexpr int MOUND_Y = 22;
constexpr int BOARDS_X = 26, BOARDS_Y = 38;
constexpr int STONE_X = 38, STONE_Y = 38;
constexpr int PLAYER = 1;
constexpr int TICK_LIMIT = 6000;
// What the game tells the computer players of the buildings.
constexpr int AI_SITE_PLACED = 5;
constexpr int AI_BUILDING_FINISHED = 6;
constexpr int AI_SECTOR_CREATED = 13;
constexpr int EYECATCHER_ROLE_KIND = 19;
// The tick at which the eye-catcher placed at tick 1 stands finished: six
// carriers (one between the piles), two builders, materials 7 to 13 cells
// from the site, the frame counts of the bundled graphics sets (the same
// as the table the test carried before for every job this run uses). A
// change of this value is a change of the simulation: say here why it
// changed. 647 became 632 when the castle's map record came to man it:
// its soldiers' look-out pauses draw from the game's random generator and
// its door guard stands in the castle's door.
constexpr uint32_t EYECATCHER_FINISHED_TICK = 632;

// Stands in for the computer players and the statistics that the
// buildings report to: every call recorded with the tick it came in. The
// economy's sector events (cell changed, sector created, deleted, merged,
// split) that reach the computer players the same way are kept apart.
class CRecordingBuildingGame final : public CGameSession, public IStatistic
{
public:
    struct SEvent
    {
        uint32_t m_uTick;
        int m_iEvent, m_iPlayer, m_iId;
    };
    struct SCount
    {
        uint32_t m_uTick;
        int m_iType, m_iPlayer, m_iCount;
    };
    int AddEffect(EBuildingEffect, int, int) override { return 1; }
    void AddBuildings(int player, int type, int count) override { m_Added.push_back({Now(), type, player, count}); }
    void RemoveBuildings(int player, int type, int count) override { m_Removed.push_back({Now(), type, player, count}); }
    void CountBuildingBuilt(int player, int type, int count) override { m_Built.push_back({Now(), type, player, count}); }
    // The rest of the statistics go on to the game's.
    void AddGoods(int player, int good, int amount) override { g_cStatistic.AddGoods(player, good, amount); }
    void RemoveGoods(int player, int good, int amount) override { g_cStatistic.RemoveGoods(player, good, amount); }
    void AddGoodsProduced(int player, int good, int amount) override { g_cStatistic.AddGoodsProduced(player, good, amount); }
    void CountSettlerMade(int player, int type) override { g_cStatistic.CountSettlerMade(player, type); }
    void CountSettlerKill(int attacker, int owner, int type) override { g_cStatistic.CountSettlerKill(attacker, owner, type); }
    void CountVehicleKill(int attacker, int owner, int type) override { g_cStatistic.CountVehicleKill(attacker, owner, type); }
    void OnAIEvent(int event, int player, int id, int) override
    {
        (event >= SECTOR_EVENTS_FIRST && event <= SECTOR_EVENTS_LAST ? m_Sectors : m_AI).push_back({Now(), event, player, id});
    }
    void PlaceDecoration(int, int, int) override {}
    void PlaySoundAtPosition(int, int, int) override {}

    static uint32_t Now() { return g_pGameInfoRecord ? g_pGameInfoRecord->m_uTick : 0; }
    static constexpr int SECTOR_EVENTS_FIRST = 12;
    static constexpr int SECTOR_EVENTS_LAST = 16;
    std::vector<SEvent> m_AI, m_Sectors;
    std::vector<SCount> m_Added, m_Removed, m_Built;
};
}  // namespace

class EconomyEndToEndTest : public GameFixture
{
public:
    using GameFixture::m_pClock;
    using GameFixture::Tick;

    void SetUp() override { StartGame(BundledMapPath("Homestead")); }

    void Send(uint32_t type, int32_t first, int32_t second, int player = PLAYER)
    {
        ASSERT_TRUE(g_pLogicRingBuffer->Push(PlayerCommand::Make(type, first, second, player)));
    }

    // Places the site by command; its building id, 0 when none stands.
    int PlaceSite(int type, int x, int y, int player = PLAYER)
    {
        Send(PlayerCommand::PLACE_BUILDING, type, PlayerCommand::PackPosition(x, y), player);
        Tick();
        return GetBuildingMgr().GetFirstBuildingId(PLAYER, type);
    }

    static CBuilding* Building(int id) { return GetBuilding(id); }
    static CBuildingSiteRole* Site(int id)
    {
        CBuilding* b = GetBuilding(id);
        return b ? dynamic_cast<CBuildingSiteRole*>(b->GetRole()) : nullptr;
    }
    static int Amount(int pileId)
    {
        const CPile* pile = PileMgr::GetPile(pileId);
        return pile ? pile->GetAmount() : -1;
    }
    static bool Gone(int pileId)
    {
        const CPile* pile = PileMgr::GetPile(pileId);
        return !pile || pile->IsKilled();
    }
    // Boards on piles other than a site's, and in the carriers' hands.
    static int WorldBoards()
    {
        int boards = 0;
        for (int id = 1; id < 4000; ++id)
        {
            if (const CPile* pile = PileMgr::GetPile(id);
                pile && !pile->IsKilled() && pile->GetGood() == BuildingGood::BOARD &&
                pile->GetRoleKind() != PileKind::BUILDING_SITE)
                boards += pile->GetAmount();
            if (const CSettler* settler = Settler(id); settler && settler->GetRole() &&
                settler->GetRole()->GetRoleType() == SettlerType::CARRIER &&
                static_cast<const CCarrierRole*>(settler->GetRole())->GetCarriedGood() == BuildingGood::BOARD)
                ++boards;
        }
        return boards;
    }
    static CEcoSector& Sector() { return *g_ESMgr.GetSector(g_ESMgr.FindFirstSectorOfPlayer(PLAYER)); }
    uint32_t Sync() const { return g_pMapObjectMgr->GetSyncValue() ^ m_pClock->m_uRandomState; }
    static CSettler* Settler(int id) { return dynamic_cast<CSettler*>(g_pMapObjectMgr->GetEntity(id)); }

    // The carrier whose request stands on the pile, 0 for none.
    static int Requester(int pileId)
    {
        const CPile* pile = PileMgr::GetPile(pileId);
        for (int i = 0; pile && i < pile->GetRequestCount(); ++i)
            if (pile->GetRequest(i).m_cAmount < 0)
                return pile->GetRequest(i).m_wEntityId;
        return 0;
    }

    // What a site shows after one tick.
    struct SSiteTick
    {
        uint32_t m_uTick = 0;
        int m_iState = 0, m_iWork = 0, m_iBuilders = 0, m_iDiggers = 0;
        int m_iBoardsUsed = 0, m_iStoneUsed = 0, m_iBoardsLying = 0, m_iStoneLying = 0;
    };

    // The site's states in the order they came, one entry per change.
    void NoteState(int id)
    {
        if (const CBuildingSiteRole* site = Site(id))
            if (m_States.empty() || m_States.back() != site->GetSiteState())
                m_States.push_back(site->GetSiteState());
    }
    std::vector<int> m_States;

    // Ticks until the site is a finished building or the limit passes;
    // every tick of the site recorded. The finishing tick, 0 when none.
    uint32_t RunToFinish(int id, std::vector<SSiteTick>& ticks, uint32_t limit = TICK_LIMIT)
    {
        while (m_pClock->m_uTick < limit)
        {
            Tick();
            const CBuildingSiteRole* site = Site(id);
            if (!site)
                return Building(id) ? m_pClock->m_uTick : 0;
            NoteState(id);
            ticks.push_back({m_pClock->m_uTick, site->GetSiteState(), site->GetWorkDone(), site->GetBuilders(),
                             site->GetDiggers(), site->GetUsed(BuildingGood::BOARD), site->GetUsed(BuildingGood::STONE),
                             Amount(site->GetPile(BuildingGood::BOARD)), Amount(site->GetPile(BuildingGood::STONE))});
        }
        return 0;
    }

    void TickUntil(uint32_t tick)
    {
        while (m_pClock->m_uTick < tick)
            Tick();
    }

    CRecordingBuildingGame m_Game;
    TScopedService<IGameSession> m_GameSlot{&m_Game};
    TScopedService<IStatistic> m_StatisticSlot{&m_Game};
};


// From the command to the finished building: the site's states, the
// transports in the transport priority's order, builders only once a good
// lies at the site, the goods built in from the site's piles, and the
// finished building with its counts and the computer players' events.
TEST_F(EconomyEndToEndTest, AnEyeCatcherIsBuiltFromTheCommandToTheFinishedBuilding)
{
    const int boardsSource = Sector().GetFirstPileOfGood(BuildingGood::BOARD);
    const int stoneSource = Sector().GetFirstPileOfGood(BuildingGood::STONE);
    ASSERT_EQ(Amount(boardsSource), 8);
    ASSERT_EQ(Amount(stoneSource), 8);
    ASSERT_EQ(GetBuildingMgr().GetBuildingAmount(PLAYER, EYECATCHER, 0), 0);
    // The map's castle stands and holds the land.
    ASSERT_EQ(GetBuildingMgr().GetBuildingAmount(PLAYER, BuildingType::CASTLE, 1), 1);

    const int id = PlaceSite(EYECATCHER, SITE_X, SITE_Y);
    ASSERT_GT(id, 0);
    ASSERT_NE(Site(id), nullptr);
    NoteState(id);
    EXPECT_EQ(Building(id)->GetX(), SITE_X);
    EXPECT_EQ(Building(id)->GetY(), SITE_Y);
    EXPECT_EQ(GetBuildingMgr().GetBuildingAmount(PLAYER, EYECATCHER, 0), 1);
    ASSERT_EQ(m_Game.m_AI.size(), 1u);
    EXPECT_EQ(m_Game.m_AI[0].m_iEvent, AI_SITE_PLACED);
    EXPECT_TRUE(std::any_of(m_Game.m_Sectors.begin(), m_Game.m_Sectors.end(), [](const auto& e) {
        return e.m_iEvent == AI_SECTOR_CREATED && e.m_iPlayer == PLAYER;
    })) << "the computer players hear of the castle's sector";
    EXPECT_EQ(m_Game.m_AI[0].m_iId, id);
    const int boardsPile = Site(id)->GetPile(BuildingGood::BOARD);
    const int stonePile = Site(id)->GetPile(BuildingGood::STONE);
    ASSERT_GT(boardsPile, 0);
    ASSERT_GT(stonePile, 0);

    // The first pass that serves the site: both goods in one pass, stone
    // first. The carrier nearest to the boards is also the nearest to the
    // stone, so only the stone's turn before the boards' gives it the stone.
    std::vector<std::pair<int, int>> freeCarriers;  // id, position before the pass
    uint32_t firstPass = 0;
    while (firstPass == 0 && m_pClock->m_uTick < 200)
    {
        freeCarriers.clear();
        for (int c = Sector().GetFirstFreeSettler(SettlerType::CARRIER); c != 0;)
        {
            const CSettler* carrier = Settler(c);
            ASSERT_NE(carrier, nullptr);
            freeCarriers.push_back({c, carrier->GetPosition()});
            c = carrier->m_awAnimWords[1];
        }
        Tick();
        NoteState(id);
        if (Requester(stoneSource) != 0 || Requester(boardsSource) != 0)
            firstPass = m_pClock->m_uTick;
    }
    ASSERT_NE(firstPass, 0u);
    EXPECT_EQ(firstPass % 16, 15u);
    const auto nearest = [&](int x, int y, int except) {
        int best = 0, bestDistance = INT32_MAX;
        for (const auto& [c, position] : freeCarriers)
        {
            const int d = GetHexDistance(MapPosX(uint32_t(position)) - x, MapPosY(uint32_t(position)) - y);
            if (c != except && d < bestDistance)
            {
                best = c;
                bestDistance = d;
            }
        }
        return best;
    };
    const int stoneCarrier = nearest(STONE_X, STONE_Y, 0);
    ASSERT_EQ(nearest(BOARDS_X, BOARDS_Y, 0), stoneCarrier) << "the map no longer shows the order";
    EXPECT_EQ(Requester(stoneSource), stoneCarrier);
    EXPECT_EQ(Requester(boardsSource), nearest(BOARDS_X, BOARDS_Y, stoneCarrier));

    std::vector<SSiteTick> ticks;
    const uint32_t finished = RunToFinish(id, ticks);
    ASSERT_NE(finished, 0u) << "the site was not finished by tick " << TICK_LIMIT;
    EXPECT_EQ(finished, EYECATCHER_FINISHED_TICK);

    // States: levelling (nothing to level on flat land), foundation, building.
    EXPECT_EQ(m_States, (std::vector<int>{CBuildingSiteRole::LEVELLING, CBuildingSiteRole::FOUNDATION,
                                        CBuildingSiteRole::BUILDING}));

    bool goodLay = false;
    SSiteTick before;
    for (const SSiteTick& t : ticks)
    {
        SCOPED_TRACE(t.m_uTick);
        // Builders come only for a good lying at the site, and work only then.
        if (t.m_iBuilders > before.m_iBuilders)
        {
            EXPECT_GT(t.m_iBoardsLying + t.m_iStoneLying, 0);
        }
        EXPECT_TRUE(t.m_iWork == 0 || goodLay) << "work before any good lay at the site";
        goodLay = goodLay || t.m_iBoardsLying + t.m_iStoneLying > 0;
        // A good built in leaves its pile in the same tick; goods are never lost.
        EXPECT_GE(t.m_iBoardsUsed, before.m_iBoardsUsed);
        EXPECT_GE(t.m_iStoneUsed, before.m_iStoneUsed);
        EXPECT_GE(t.m_iBoardsUsed + t.m_iBoardsLying, before.m_iBoardsUsed + before.m_iBoardsLying);
        EXPECT_GE(t.m_iStoneUsed + t.m_iStoneLying, before.m_iStoneUsed + before.m_iStoneLying);
        if (t.m_iStoneUsed > before.m_iStoneUsed)
        {
            EXPECT_EQ(t.m_iStoneLying + 1, before.m_iStoneLying) << "stone built in without leaving its pile";
        }
        // One unit per 200 work, the first at 200.
        EXPECT_LE(t.m_iBoardsUsed + t.m_iStoneUsed, t.m_iWork / 200);
        before = t;
    }
    EXPECT_EQ(before.m_iBoardsUsed, 1);
    EXPECT_EQ(before.m_iStoneUsed, 3);
    EXPECT_EQ(Amount(boardsSource), 7);
    EXPECT_EQ(Amount(stoneSource), 5);

    // The finished building: its role, flags, counts, statistics and events.
    const CBuilding* b = Building(id);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetRole()->GetRoleKind(), EYECATCHER_ROLE_KIND);
    EXPECT_TRUE(b->HasStateFlags(BuildingFlag::IN_OPERATION));
    EXPECT_FALSE(b->HasStateFlags(BuildingFlag::SITE_LAID_OUT));
    EXPECT_EQ(GetBuildingMgr().GetBuildingAmount(PLAYER, EYECATCHER, 0), 0);
    EXPECT_EQ(GetBuildingMgr().GetBuildingAmount(PLAYER, EYECATCHER, 1), 1);
    EXPECT_TRUE(Gone(boardsPile));
    EXPECT_TRUE(Gone(stonePile));
    // A site is not in the statistics' building count; the finished
    // building is (after the map's castle, counted when the map was built).
    ASSERT_EQ(m_Game.m_Added.size(), 2u);
    EXPECT_EQ(m_Game.m_Added[0].m_iType, BuildingType::CASTLE);
    EXPECT_EQ(m_Game.m_Added[1].m_uTick, finished);
    EXPECT_EQ(m_Game.m_Added[1].m_iType, EYECATCHER);
    ASSERT_EQ(m_Game.m_Built.size(), 1u);
    EXPECT_EQ(m_Game.m_Built[0].m_uTick, finished);
    EXPECT_EQ(m_Game.m_Built[0].m_iType, EYECATCHER);
    EXPECT_EQ(m_Game.m_Built[0].m_iCount, 1);
    EXPECT_EQ(m_Game.m_Built[0].m_iPlayer, PLAYER);
    // The workers are free again once they have walked off: every carrier
    // and both builders on their sector's free lists.
    TickUntil(finished + 200);
    for (const int type : {int(SettlerType::CARRIER), int(SettlerType::BUILDER)})
    {
        int free = 0;
        for (int c = Sector().GetFirstFreeSettler(type); c != 0 && free < 100; c = Settler(c)->m_awAnimWords[1])
            ++free;
        EXPECT_EQ(free, type == SettlerType::CARRIER ? 6 : 2) << type;
    }
    ASSERT_EQ(m_Game.m_AI.size(), 2u);
    EXPECT_EQ(m_Game.m_AI[1].m_iEvent, AI_BUILDING_FINISHED);
    EXPECT_EQ(m_Game.m_AI[1].m_uTick, finished);
    EXPECT_EQ(m_Game.m_AI[1].m_iPlayer, PLAYER);
    EXPECT_EQ(m_Game.m_AI[1].m_iId, id);
}

// The same commands at the same ticks give the same world every tick.
TEST_F(EconomyEndToEndTest, TwoRunsGiveTheSameSyncValueEveryTick)
{
    std::vector<uint32_t> runs[2];
    for (std::vector<uint32_t>& run : runs)
    {
        StartGame(BundledMapPath("Homestead"));
        PlaceSite(EYECATCHER, SITE_X, SITE_Y);
        while (m_pClock->m_uTick < EYECATCHER_FINISHED_TICK + 50)
        {
            Tick();
            run.push_back(Sync());
        }
    }
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (size_t i = 0; i < runs[0].size(); ++i)
        ASSERT_EQ(runs[0][i], runs[1][i]) << "tick " << i + 2;
    // The world did change along the way.
    EXPECT_NE(runs[0].front(), runs[0].back());
}

// The player's other commands on a running site, a command that names no
// player of the game, and a site on a mound that diggers level first.
TEST_F(EconomyEndToEndTest, SiteVariants)
{
    struct SCase
    {
        const char* m_pName;
        int m_iType, m_iX, m_iY;
        void (*m_pRun)(EconomyEndToEndTest& test, int id);
    };
    static const SCase CASES[] = {
        {"stopped and restarted", EYECATCHER, SITE_X, SITE_Y,
         [](EconomyEndToEndTest& t, int id) {
             while (Site(id)->GetWorkDone() == 0 && t.m_pClock->m_uTick < TICK_LIMIT)
                 t.Tick();
             t.Send(PlayerCommand::TOGGLE_WORK, id, 0);
             t.Tick();
             EXPECT_FALSE(Building(id)->HasStateFlags(BuildingFlag::WORK));
             EXPECT_EQ(Site(id)->GetBuilders(), 0);
             const int work = Site(id)->GetWorkDone();
             const uint32_t stopped = t.m_pClock->m_uTick;
             t.TickUntil(stopped + 400);
             EXPECT_EQ(Site(id)->GetWorkDone(), work);
             EXPECT_EQ(Site(id)->GetBuilders(), 0);
             for (const int good : {BuildingGood::BOARD, BuildingGood::STONE})
             {
                 const std::vector<uint16_t>& queue = Sector().GetNeedQueue(good);
                 EXPECT_EQ(std::count(queue.begin(), queue.end(), uint16_t(id)), 0) << good;
             }
             t.Send(PlayerCommand::TOGGLE_WORK, id, 0);
             std::vector<SSiteTick> ticks;
             const uint32_t finished = t.RunToFinish(id, ticks);
             EXPECT_GT(finished, EYECATCHER_FINISHED_TICK + 400);
             EXPECT_EQ(Building(id)->GetRole()->GetRoleKind(), EYECATCHER_ROLE_KIND);
         }},
        {"marked urgent", EYECATCHER, SITE_X, SITE_Y,
         [](EconomyEndToEndTest& t, int id) {
             t.Send(PlayerCommand::TOGGLE_URGENT, id, 0);
             t.Tick();
             EXPECT_TRUE(Site(id)->IsUrgent());
             const SUrgentSiteCounters& c = Sector().SiteCounters();
             EXPECT_EQ(c.m_iUrgentSites, 1);
             EXPECT_EQ(c.m_iUrgentBuilderSites, 1);
             EXPECT_EQ(c.m_iBuildersReserved, 2);
             EXPECT_EQ(c.m_iUrgentBoardSites, 1);
             EXPECT_EQ(c.m_iUrgentStoneSites, 1);
             EXPECT_EQ(c.m_iUrgentDiggerSites, 0);
             std::vector<SSiteTick> ticks;
             EXPECT_NE(t.RunToFinish(id, ticks), 0u);
             const SUrgentSiteCounters& after = Sector().SiteCounters();
             EXPECT_EQ(after.m_iUrgentSites, 0);
             EXPECT_EQ(after.m_iBuildersReserved, 0);
             EXPECT_EQ(after.m_iUrgentBoardSites + after.m_iUrgentStoneSites + after.m_iUrgentBuilderSites, 0);
         }},
        {"crushed with two boards built in", BIG_EYECATCHER, SITE_X, SITE_Y,
         [](EconomyEndToEndTest& t, int id) {
             while (Site(id)->GetUsed(BuildingGood::BOARD) < 2 && t.m_pClock->m_uTick < TICK_LIMIT)
                 t.Tick();
             ASSERT_EQ(Site(id)->GetUsed(BuildingGood::BOARD), 2);
             const int boardsPile = Site(id)->GetPile(BuildingGood::BOARD);
             const int stonePile = Site(id)->GetPile(BuildingGood::STONE);
             const int before = WorldBoards();
             t.Send(PlayerCommand::CRUSH_BUILDING, id, 0);
             t.Tick();
             const CBuilding* b = Building(id);
             EXPECT_TRUE(!b || b->IsKilled());
             // The site's piles are no site piles any more: gone when
             // empty, loose goods of nobody's building when not.
             for (const int pile : {boardsPile, stonePile})
             {
                 const CPile* left = PileMgr::GetPile(pile);
                 if (Gone(pile))
                     continue;
                 EXPECT_EQ(left->GetRoleKind(), PileKind::ANYWHERE) << pile;
                 EXPECT_EQ(left->GetBuilding(), 0) << pile;
                 EXPECT_GT(left->GetAmount(), 0) << pile;
             }
             EXPECT_EQ(GetBuildingMgr().GetBuildingAmount(PLAYER, BIG_EYECATCHER, 0), 0);
             // Half of the two boards built in comes back: one more board
             // lies about than before, beside those carried or on the piles.
             EXPECT_EQ(WorldBoards(), before + 1);
         }},
        {"sloped ground levelled first", EYECATCHER, MOUND_X, MOUND_Y,
         [](EconomyEndToEndTest& t, int id) {
             EXPECT_GT(Site(id)->GetCellsToDig(), 0);
             EXPECT_GT(Site(id)->GetWantedDiggers(), 0);
             int mostDiggers = 0;
             std::vector<SSiteTick> ticks;
             const uint32_t finished = t.RunToFinish(id, ticks);
             for (const SSiteTick& s : ticks)
                 mostDiggers = std::max(mostDiggers, s.m_iDiggers);
             EXPECT_GT(mostDiggers, 0);
             EXPECT_NE(finished, 0u);
             EXPECT_EQ(t.m_States.front(), CBuildingSiteRole::LEVELLING);
             // The eye-catcher's levelling cells stand at one height.
             static constexpr int LEVELLED[][2] = {{-1, -1}, {0, -1}, {-1, 0}, {0, 0}, {1, 0}, {0, 1}, {1, 1}};
             const int height = g_WorldManager.GetRenderLayer()->At(MOUND_X, MOUND_Y).m_byHeight;
             for (const auto& d : LEVELLED)
                 EXPECT_EQ(g_WorldManager.GetRenderLayer()->At(MOUND_X + d[0], MOUND_Y + d[1]).m_byHeight, height)
                     << d[0] << " " << d[1];
             EXPECT_NE(std::find(t.m_States.begin(), t.m_States.end(), CBuildingSiteRole::FOUNDATION), t.m_States.end());
         }},
    };
    for (const SCase& c : CASES)
    {
        SCOPED_TRACE(c.m_pName);
        StartGame(BundledMapPath("Homestead"));
        m_States.clear();
        const int id = PlaceSite(c.m_iType, c.m_iX, c.m_iY);
        ASSERT_GT(id, 0);
        NoteState(id);
        c.m_pRun(*this, id);
    }
}

// Only a player of the game places buildings: a command whose player byte
// names nobody changes nothing.
TEST_F(EconomyEndToEndTest, ACommandOfNoPlayerPlacesNothing)
{
    const int before = GetBuildingMgr().GetBuildingCount();
    for (const int player : {0, 2, 8, 9, 255})
        Send(PlayerCommand::PLACE_BUILDING, EYECATCHER, PlayerCommand::PackPosition(SITE_X, SITE_Y), player);
    Tick();
    EXPECT_EQ(GetBuildingMgr().GetBuildingCount(), before);
    for (int player = 0; player <= 8; ++player)
        EXPECT_EQ(GetBuildingMgr().GetBuildingAmount(player, EYECATCHER, 2), 0) << player;
    EXPECT_TRUE(m_Game.m_AI.empty());
    // The same command of the game's player does place it.
    EXPECT_GT(PlaceSite(EYECATCHER, SITE_X, SITE_Y), 0);
}

// With a hammer lying about the game's set-up orders a third builder: a
// carrier fetches the hammer, becomes a builder and the sector's count of
// conversions under way comes back to nothing.
TEST_F(EconomyEndToEndTest, ACarrierBecomesABuilderWithAHammer)
{
    std::ifstream in(std::string(KS_SOURCE_DIR) + "/data/Map/Homestead.txt");
    std::stringstream source;
    source << in.rdbuf() << "pile 30 30 18 1 anywhere\n";
    StartGame(WriteTestMap("homestead_hammer", source.str()));
    const int hammer = Sector().GetFirstPileOfGood(18);
    ASSERT_GT(hammer, 0);
    EXPECT_EQ(Sector().GetSettlerAmount(SettlerType::BUILDER), 2);
    TickUntil(600);
    EXPECT_EQ(Sector().GetSettlerAmount(SettlerType::BUILDER), 3);
    EXPECT_EQ(Sector().GetSettlerAmount(SettlerType::CARRIER), 5);
    EXPECT_EQ(Sector().GetConversions(), 0);
    EXPECT_TRUE(Gone(hammer) || Amount(hammer) == 0);
}
