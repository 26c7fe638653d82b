// The first conquest on a small map of its own, commanded only through the
// players' commands: player 1's barracks recruits from goods its carriers
// bring from the map's piles, its soldiers are sent onto player 2's small
// tower, fight the door guard and the tower's bowman, and one of them takes
// the tower in: the land changes hands. The siege is the same every run,
// goes on the same after a save and a load, and two machines, one of them
// drawing with the dialogs open, stay alike.

#include "BaseLib/ServiceSlot.h"
#include "Units/Building/BarrackRole.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/MilitaryBuildingRole.h"
#include "Units/Building/WorkshopBuildingRole.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "WorldCore/Entity.h"
#include "WorldCore/EntityTypes.h"
#include "WorldCore/IEcoSectorService.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/UnitTypes.h"
#include "WorldCore/WorldManager.h"
#include "logic/Game.h"
#include "logic/InputProcessor.h"
#include "logic/LogicRingBuffer.h"
#include "logic/PlayerCommand.h"
#include "logic/Statistic.h"
#include "logic/tests/MapFixture.h"
#include "logic/tests/RoundTripFixture.h"
#include "platform/Signalry/ISignalry.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using namespace PlayerCommand;

constexpr int MAX_TICKS = 1500;
constexpr int SMALL_TOWER = 46;
constexpr int BARRACKS = 24;
constexpr int VEHICLE_HALL = 23;
constexpr int TOWER_X = 44;
constexpr int TOWER_Y = 32;
// The orders come once the carriers have brought the goods in.
constexpr int ORDER_TICK = 300;
struct SOrder
{
    int m_iType;
    int m_iAmount;
};
constexpr SOrder ORDERS[] = {{SETTLER_SWORDSMAN_01, 3}, {SETTLER_BOWMAN_02, 1}};
// The seventh soldier of player 1 stands ready a few ticks before.
constexpr int ATTACK_TICK = 440;
constexpr int ARMY = 7;
constexpr uint32_t RECORD_CAPTURED = CMilitaryBuildingRole::RECORD_CAPTURED;

// Player 1 (Romans) in the west: a barracks and a vehicle hall, ten
// carriers, three swordsmen and the goods for four recruits lying about;
// player 2 (Romans) in the east: a small tower manned by one bowman.
std::string SiegeMap()
{
    std::string source = R"(
size 64
players 2
fill ground 16
rect owner 0 0 27 63 1
player 1 roman 6 32 "West"
player 2 roman 58 32 "East"
setup 0 "Siege" human:0 human:1
building 44 32 46 2 manned 0 0 0 1 0 0 0 0 0
building 14 32 24 1
building 14 22 23 1
pile 20 36 34 3 anywhere
pile 22 36 8 1 anywhere
pile 20 38 14 1 anywhere
)";
    for (int i = 0; i < 10; ++i)
        source += "settler " + std::to_string(16 + i) + " 42 " + std::to_string(SETTLER_CARRIER) + " 1\n";
    for (int i = 0; i < 3; ++i)
        source += "settler " + std::to_string(22 + i) + " 28 " + std::to_string(SETTLER_SWORDSMAN_01) + " 1\n";
    return source;
}

struct SSiege
{
    std::vector<uint32_t> m_Sync;
    std::vector<int> m_Recruited;  // the types in the order the barracks took them
    size_t m_uArmy = 0;
    int m_iGuardFell = -1;
    int m_iDefenderDied = -1;
    int m_iCaptured = -1;
    int m_iEnteredPlayer = 0;
    int32_t m_iSerialBefore = 0;
    int32_t m_iSerialAfter = 0;
    int m_iCellOwnerBefore = 0;
    int m_iCellOwnerAfter = 0;
    int m_iLandOfTwoBefore = 0;
    int m_iLandOfTwoAfter = 0;
    int m_iConquered = 0;
};

// The interface's records of this machine: the tower's capture.
std::vector<int> g_CaptureRecords;
void RecordCapture(const CSgn_Event& event)
{
    if (event.m_uType == RECORD_CAPTURED)
        g_CaptureRecords.push_back(int(event.m_iParam1));
}

class ConquestEndToEndTest : public RoundTripFixture
{
protected:
    void TearDown() override
    {
        CGame::SetGuiEventObserver(nullptr);
        RoundTripFixture::TearDown();
    }

    // Player 1's soldiers alive, in id order.
    static std::vector<uint16_t> Soldiers()
    {
        std::vector<uint16_t> ids;
        for (int id = FIRST_ENTITY_ID; id <= g_pMapObjectMgr->GetUpperMark(); ++id)
            if (const IEntity* e = g_pMapObjectMgr->GetEntity(id); e != nullptr && !e->IsKilled() &&
                e->GetKind() == EntityKind::SETTLER && e->GetPlayer() == 1 && e->GetType() >= SETTLER_SWORDSMAN_01 &&
                e->GetType() <= SETTLER_SQUADLEADER)
                ids.push_back(uint16_t(id));
        return ids;
    }
    static int LandOf(int player)
    {
        int cells = 0;
        for (int cell = 0; cell < g_WorldManager.GetWidth() * g_WorldManager.GetWidth(); ++cell)
            cells += g_WorldManager.GetCellOwner(cell) == player;
        return cells;
    }
    static int TowerCellOwner() { return g_WorldManager.GetCellOwner(g_WorldManager.GetCellIndex(TOWER_X, TOWER_Y)); }
    CBuilding* Tower() const { return GetBuilding(m_iTower); }
    CMilitaryBuildingRole& TowerRole() const { return dynamic_cast<CMilitaryBuildingRole&>(*Tower()->GetRole()); }

    void StartSiege(bool peerOfPlayer2 = false)
    {
        if (peerOfPlayer2)
            StartGame(m_Map, {1, 0});
        else
            StartGame(m_Map);
        FindBuildings();
        g_CaptureRecords.clear();
        CGame::SetGuiEventObserver(RecordCapture);
    }
    void FindBuildings()
    {
        m_iTower = GetBuildingMgr().GetFirstBuildingId(2, SMALL_TOWER);
        m_iBarracks = GetBuildingMgr().GetFirstBuildingId(1, BARRACKS);
        m_iHall = GetBuildingMgr().GetFirstBuildingId(1, VEHICLE_HALL);
    }

    // The players' orders: four recruits (three swordsmen, a bowman of the
    // second level), then every soldier of player 1 onto the tower.
    void QueueCommands(SSiege& out)
    {
        const uint32_t t = m_pClock->m_uTick;
        if (t == ORDER_TICK)
            for (const SOrder& order : ORDERS)
                g_pLogicRingBuffer->Push(Make(CHANGE_SOLDIER_ORDER, (m_iBarracks << 16) | order.m_iType, order.m_iAmount, 1));
        if (t == ATTACK_TICK)
        {
            const std::vector<uint16_t> army = Soldiers();
            out.m_uArmy = army.size();
            g_pLogicRingBuffer->Push(Make(MOVE_UNITS, PackPosition(TOWER_X, TOWER_Y), 0, 1, army.data(), army.size()));
        }
    }

    // What a player watching the siege does without changing it: the view
    // drawn, the barracks', tower's and vehicle hall's dialogs kept open
    // and refreshed, each building selected in turn.
    void Watch() const
    {
        for (int y = 16; y < 48; ++y)
            for (int x = 8; x < 56; ++x)
            {
                const int cell = g_WorldManager.GetCellIndex(x, y);
                for (const int id : {g_WorldManager.GetMovingEntityId(cell), g_WorldManager.GetStaticObjectId(cell)})
                    if (id != 0)
                        GetEntityDrawInfoById(id, 0);
            }
        const int open[] = {m_iBarracks, m_iTower, m_iHall};
        for (const int id : open)
            if (CBuilding* building = GetBuilding(id))
                building->GetRole()->FillDialogInfo(*building, true);
        CInputProcessor& input = GetInputProcessor();
        const uint32_t t = m_pClock->m_uTick;
        if (t % 40 == 0)
        {
            input.ClearSelection();
            input.AddToSelection(open[t / 40 % 3]);
        }
    }

    // Runs the siege on from where the game stands to `stop` or a few
    // ticks past the capture, adding to the outcome; saves after tick
    // `saveAt`.
    void Run(SSiege& out, int stop, int saveAt = 0, bool watch = false)
    {
        int guard = TowerRole().GetDoorGuard();
        int defender = TowerRole().GetDefender();
        if (out.m_iSerialBefore == 0)
        {
            out.m_iSerialBefore = Tower()->GetSerial();
            out.m_iCellOwnerBefore = TowerCellOwner();
            out.m_iLandOfTwoBefore = LandOf(2);
        }
        while (int(m_pClock->m_uTick) < stop && (out.m_iCaptured < 0 || int(m_pClock->m_uTick) < out.m_iCaptured + 20))
        {
            QueueCommands(out);
            Tick();
            if (watch)
                Watch();
            const int tick = int(m_pClock->m_uTick);
            out.m_Sync.push_back(g_pMapObjectMgr->GetSyncValue());
            // What the barracks took of each order: the ordered amount less
            // what is still open (an order can be taken in its own tick).
            if (tick > ORDER_TICK)
                for (const SOrder& order : ORDERS)
                {
                    const int open = Service<IEcoSectorService>().GetSoldierOrder(GetBuilding(m_iBarracks)->GetEcoSectorId(),
                                                                                GetSoldierOrderSlot(order.m_iType));
                    for (int taken = int(std::count(out.m_Recruited.begin(), out.m_Recruited.end(), order.m_iType));
                         taken < order.m_iAmount - open; ++taken)
                        out.m_Recruited.push_back(order.m_iType);
                }
            const CMilitaryBuildingRole& role = TowerRole();
            if (out.m_iCaptured < 0)
            {
                if (guard != 0 && role.GetDoorGuard() == 0 && out.m_iGuardFell < 0)
                    out.m_iGuardFell = tick;
                if (defender != 0 && role.GetDefender() == 0 && out.m_iDefenderDied < 0)
                    out.m_iDefenderDied = tick;
            }
            guard = role.GetDoorGuard();
            defender = role.GetDefender();
            if (out.m_iCaptured < 0 && Tower()->GetPlayer() == 1)
            {
                out.m_iCaptured = tick;
                out.m_iSerialAfter = Tower()->GetSerial();
                out.m_iCellOwnerAfter = TowerCellOwner();
                out.m_iLandOfTwoAfter = LandOf(2);
                out.m_iConquered = g_cStatistic.Get(1, StatPos::BUILDINGS_CONQUERED + SMALL_TOWER);
                for (const uint16_t id : role.GetPlaces())
                    if (const IEntity* soldier = g_pMapObjectMgr->GetEntity(id))
                        out.m_iEnteredPlayer = soldier->GetPlayer();
            }
            if (tick == saveAt)
            {
                ASSERT_TRUE(CGame::SaveGame("Siege.exe"));
            }
        }
    }

    SSiege Siege(bool watch = false, bool peerOfPlayer2 = false)
    {
        StartSiege(peerOfPlayer2);
        SSiege out;
        Run(out, MAX_TICKS, 0, watch);
        return out;
    }

    const std::string m_Map = WriteTestMap("siege", SiegeMap());
    int m_iTower = 0;
    int m_iBarracks = 0;
    int m_iHall = 0;
};

TEST_F(ConquestEndToEndTest, TheTowerFallsTheSameWayEveryRun)
{
    const SSiege first = Siege();
    ASSERT_NE(m_iTower, 0);
    ASSERT_NE(m_iBarracks, 0);
    EndGame();
    const SSiege second = Siege();
    EXPECT_EQ(first.m_Sync, second.m_Sync);
    EXPECT_EQ(first.m_iCaptured, second.m_iCaptured);

    // Level first: the bowman of the second level, then the swordsmen.
    EXPECT_EQ(first.m_Recruited, (std::vector<int>{SETTLER_BOWMAN_02, SETTLER_SWORDSMAN_01, SETTLER_SWORDSMAN_01,
                                                     SETTLER_SWORDSMAN_01}));
    EXPECT_EQ(first.m_uArmy, size_t(ARMY));
    // The door guard falls first, then the bowman who came out to defend.
    EXPECT_GT(first.m_iGuardFell, ATTACK_TICK);
    EXPECT_GT(first.m_iDefenderDied, first.m_iGuardFell);
    EXPECT_GT(first.m_iCaptured, first.m_iDefenderDied);
    // The golden ticks: they move only with a change of the rules, the data
    // or the commands of the siege.
    EXPECT_EQ(first.m_iGuardFell, 750);
    EXPECT_EQ(first.m_iDefenderDied, 820);
    EXPECT_EQ(first.m_iCaptured, 839);

    // The tower is player 1's, under a new serial, with a player-1 soldier
    // in it; the land around it changed hands and the conquest is counted.
    EXPECT_EQ(Tower()->GetPlayer(), 1);
    EXPECT_EQ(first.m_iEnteredPlayer, 1);
    EXPECT_NE(first.m_iSerialAfter, first.m_iSerialBefore);
    EXPECT_EQ(first.m_iCellOwnerBefore, 2);
    EXPECT_EQ(first.m_iCellOwnerAfter, 1);
    EXPECT_GT(first.m_iLandOfTwoBefore, 0);
    EXPECT_EQ(first.m_iLandOfTwoAfter, 0);
    EXPECT_EQ(first.m_iConquered, 1);
    EXPECT_TRUE(g_CaptureRecords.empty()) << "the loss is told to the machine of the player who lost";
}

TEST_F(ConquestEndToEndTest, ASiegeSavedAndLoadedGoesOnAsTheOneThatNeverStopped)
{
    const SSiege straight = Siege();
    ASSERT_GT(straight.m_iCaptured, 0);
    EndGame();
    // Before the orders, on the march, at the door, with the defender out.
    for (const int stop : {250, 520, 700, 790})
    {
        SCOPED_TRACE("saved after tick " + std::to_string(stop));
        StartSiege();
        SSiege resumed;
        Run(resumed, stop, stop);
        ASSERT_EQ(int(m_pClock->m_uTick), stop);
        EndGame();
        StartSavedGame(m_Map, "Siege.exe");
        ASSERT_TRUE(m_bCreated);
        ASSERT_EQ(int(m_pClock->m_uTick), stop);
        FindBuildings();
        Run(resumed, MAX_TICKS);
        EXPECT_EQ(resumed.m_Sync, straight.m_Sync);
        EXPECT_EQ(resumed.m_iCaptured, straight.m_iCaptured);
        EXPECT_EQ(Tower()->GetPlayer(), 1);
        EndGame();
    }
}

// Two machines of one game: player 1's draws every tick and keeps the
// barracks', tower's and vehicle hall's dialogs open; player 2's never
// draws. They keep equal states, store the same settlers, buildings and
// vehicles, and only player 2's machine notes that its tower was taken.
TEST_F(ConquestEndToEndTest, TwoMachinesOneWatchingStayAlike)
{
    constexpr uint16_t CHUNKS[] = {161, 162, 166};
    constexpr int COMPARE_TICK = 790;
    StartSiege(true);
    SSiege quiet;
    Run(quiet, COMPARE_TICK);
    const SChunkBytes quietChunks = StoredChunks(CHUNKS);
    Run(quiet, MAX_TICKS);
    const std::vector<int> records = g_CaptureRecords;
    EndGame();

    StartSiege();
    SSiege watched;
    Run(watched, COMPARE_TICK, 0, true);
    const SChunkBytes watchedChunks = StoredChunks(CHUNKS);
    Run(watched, MAX_TICKS, 0, true);

    ASSERT_EQ(watched.m_Sync.size(), quiet.m_Sync.size());
    for (size_t i = 255; i < quiet.m_Sync.size(); i += 256)
        EXPECT_EQ(watched.m_Sync[i], quiet.m_Sync[i]) << "tick " << i + 1;
    EXPECT_EQ(watched.m_Sync, quiet.m_Sync);
    EXPECT_EQ(watched.m_iCaptured, quiet.m_iCaptured);
    for (const uint16_t id : CHUNKS)
    {
        ASSERT_EQ(quietChunks.count(id), 1u) << id;
        ASSERT_EQ(watchedChunks.count(id), 1u) << id;
        EXPECT_TRUE(watchedChunks.at(id) == quietChunks.at(id)) << "chunk " << id << " differs";
    }
    EXPECT_EQ(records, std::vector<int>{m_iTower}) << "noted once, on the loser's machine";
    EXPECT_TRUE(g_CaptureRecords.empty());
}
}  // namespace
