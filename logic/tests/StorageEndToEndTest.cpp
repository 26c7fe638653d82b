// A storage area in a running game, headless, on the bundled Homestead
// map: the loose boards wait until the player switches boards on, then the
// carriers bring them into the storage; a site placed later takes its board
// out of the storage; switching boards off frees the empty places and keeps
// the piles with goods. No board is made or lost on the way. A game saved
// with one storage stopped and one working goes on as the one that never
// stopped.

#include "Units/Building/Building.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/BuildingSiteRole.h"
#include "Units/Building/BuildingTypes.h"
#include "Units/Building/StorageBuildingRole.h"
#include "Units/Settler/CarrierRole.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "WorldObjects/Pile/TradePileRole.h"
#include "logic/LogicRingBuffer.h"
#include "logic/PlayerCommand.h"
#include "logic/tests/GameFixture.h"
#include "logic/tests/RoundTripFixture.h"
#include "logic/tests/WorldGoods.h"

#include <vector>

namespace
{
constexpr int PLAYER = 1;
constexpr int STORAGEAREA = 34;
constexpr int EYECATCHER = 64;  // one board, three stone
constexpr int BOARD = BuildingGood::BOARD;
constexpr int MAP_BOARDS = 8;
// Boards are switched on at tick 100; the first board lies on a storage
// pile at tick 282: the loose pile's next storage request (every 31 ticks),
// a carrier's walk there and on to the storage, in the frame counts of the
// bundled graphics. A change of this tick is a change of the simulation:
// say here why it changed.
constexpr uint32_t SWITCHED_ON_TICK = 100;
constexpr uint32_t FIRST_STORED_TICK = 282;
constexpr uint32_t TICK_LIMIT = 6000;

class StorageEndToEndTest : public GameFixture
{
protected:
    void SetUp() override { StartGame(BundledMapPath("Homestead")); }

    void Send(uint32_t type, int32_t first, int32_t second)
    {
        ASSERT_TRUE(g_pLogicRingBuffer->Push(PlayerCommand::Make(type, first, second, PLAYER)));
    }

    // A finished storage area on the first cell of the scan where one fits.
    int AddStorage(int x0, int y0)
    {
        CBuildingMgr& mgr = GetBuildingMgr();
        for (int y = y0; y < y0 + 16; ++y)
            for (int x = x0; x < x0 + 16; ++x)
                if (mgr.CanPlaceBuilding(x, y, PLAYER, STORAGEAREA, EPlacementMode::TEST) > 0)
                    return mgr.AddBuilding(x, y, PLAYER, STORAGEAREA, false);
        return 0;
    }

    CStorageBuildingRole& Storage() { return *CStorageBuildingRole::Of(m_iStorage); }

    int Stored() const
    {
        int goods = 0;
        for (uint16_t id : CStorageBuildingRole::Of(m_iStorage)->GetPiles())
            if (const CPile* pile = PileMgr::GetPile(id); pile && pile->GetGood() == BOARD)
                goods += pile->GetAmount();
        return goods;
    }

    // Ticks on while the condition is false; the tick it held, 0 when the
    // limit came first. Every good is counted every tick: storing makes
    // and loses none.
    template <class TCondition>
    uint32_t RunUntil(TCondition condition)
    {
        while (m_pClock->m_uTick < TICK_LIMIT)
        {
            Tick();
            EXPECT_EQ(CountWorldGoods(), m_Goods) << "tick " << m_pClock->m_uTick;
            if (condition())
                return m_pClock->m_uTick;
        }
        return 0;
    }

    int m_iStorage = 0;
    std::vector<int> m_Goods;
};
}  // namespace

TEST_F(StorageEndToEndTest, SurplusBoardsGoIntoStorageAndOutToASite)
{
    m_iStorage = AddStorage(20, 28);
    ASSERT_NE(m_iStorage, 0);
    m_Goods = CountWorldGoods();
    ASSERT_EQ(m_Goods[BOARD], MAP_BOARDS);

    // Nothing is stored while the storage takes no boards.
    EXPECT_EQ(RunUntil([&] { return m_pClock->m_uTick >= SWITCHED_ON_TICK; }), SWITCHED_ON_TICK);
    EXPECT_EQ(Stored(), 0);

    Send(PlayerCommand::SET_GOOD_STORED, PlayerCommand::Pack(m_iStorage, BOARD), 1);
    const uint32_t first = RunUntil([&] { return Stored() > 0; });
    ASSERT_NE(first, 0u);
    EXPECT_EQ(first, FIRST_STORED_TICK);
    ASSERT_NE(RunUntil([&] { return Stored() == MAP_BOARDS; }), 0u);
    // Each board went to the first pile of boards with room: all on one.
    EXPECT_EQ(PileMgr::GetPile(Storage().GetPiles()[0])->GetAmount(), MAP_BOARDS);
    EXPECT_EQ(Storage().GetPileForGood(BOARD), 0) << "a full pile takes no more";

    // A site takes its board out of the storage.
    Send(PlayerCommand::PLACE_BUILDING, EYECATCHER, PlayerCommand::PackPosition(32, 32));
    ASSERT_NE(RunUntil([&] { return Stored() < MAP_BOARDS; }), 0u);
    EXPECT_EQ(Stored(), MAP_BOARDS - 1);

    // Switched off: the pile with boards keeps them, every empty pile is a
    // free place.
    Send(PlayerCommand::SET_GOOD_STORED, PlayerCommand::Pack(m_iStorage, BOARD), 0);
    RunUntil([&] { return !Storage().IsGoodStored(BOARD); });
    for (uint16_t id : Storage().GetPiles())
    {
        const CPile* pile = PileMgr::GetPile(id);
        ASSERT_NE(pile, nullptr);
        const int state = static_cast<const CTradePileRole*>(pile->GetRole())->GetState();
        if (pile->GetAmount() == 0)
        {
            EXPECT_EQ(state, CTradePileRole::FREE);
            EXPECT_EQ(pile->GetGood(), 0);
        }
        else
        {
            EXPECT_EQ(pile->GetGood(), BOARD);
        }
    }
    EXPECT_EQ(Stored(), MAP_BOARDS - 1);
}

namespace
{
constexpr int STONE = BuildingGood::STONE;

// Two storages: the first takes boards and is stopped while carriers are
// on their way to it, the second takes stone and works. The save comes one
// tick after the stop, while the stop's notices to the piles still wait.
class StorageContinuationTest : public RoundTripFixture
{
protected:
    static constexpr uint32_t STOP_AT = 400;
    static constexpr uint32_t SAVE_AT = 401;
    static constexpr uint32_t END = 1600;

    static int AddStorage(int x0, int y0)
    {
        CBuildingMgr& mgr = GetBuildingMgr();
        for (int y = y0; y < y0 + 16; ++y)
            for (int x = x0; x < x0 + 16; ++x)
                if (mgr.CanPlaceBuilding(x, y, PLAYER, STORAGEAREA, EPlacementMode::TEST) > 0)
                    return mgr.AddBuilding(x, y, PLAYER, STORAGEAREA, false);
        return 0;
    }

    void NewGame()
    {
        StartGame(BundledMapPath("Homestead"));
        m_iStopped = AddStorage(20, 28);
        m_iWorking = AddStorage(34, 26);
        ASSERT_NE(m_iStopped, 0);
        ASSERT_NE(m_iWorking, 0);
    }

    void Queue() const
    {
        const uint32_t t = m_pClock->m_uTick;
        const auto send = [](uint32_t type, int32_t first, int32_t second) {
            g_pLogicRingBuffer->Push(PlayerCommand::Make(type, first, second, PLAYER));
        };
        if (t == 1)
        {
            send(PlayerCommand::SET_GOOD_STORED, PlayerCommand::Pack(m_iStopped, BOARD), 1);
            send(PlayerCommand::SET_GOOD_STORED, PlayerCommand::Pack(m_iWorking, STONE), 1);
        }
        if (t == STOP_AT)
            send(PlayerCommand::TOGGLE_WORK, m_iStopped, 0);
    }

    // Runs to the tick, saving after saveAt when it is not 0; the sync
    // values of every 256th tick.
    std::vector<uint32_t> RunTo(uint32_t end, uint32_t saveAt)
    {
        std::vector<uint32_t> syncs;
        while (m_pClock->m_uTick < end)
        {
            Queue();
            Tick();
            if (m_pClock->m_uTick % 256 == 0)
                syncs.push_back(g_pMapObjectMgr->GetSyncValue() ^ m_pClock->m_uRandomState);
            if (m_pClock->m_uTick == saveAt)
            {
                EXPECT_TRUE(CGame::SaveGame("Storages.exe"));
            }
        }
        return syncs;
    }

    static int Goods(int storage, int good)
    {
        int goods = 0;
        for (uint16_t id : CStorageBuildingRole::Of(storage)->GetPiles())
            if (const CPile* pile = PileMgr::GetPile(id); pile && pile->GetGood() == good)
                goods += pile->GetAmount();
        return goods;
    }

    int m_iStopped = 0;
    int m_iWorking = 0;
};
}  // namespace

TEST_F(StorageContinuationTest, AGameSavedWithAStoppedAndAWorkingStorageGoesOnAsBefore)
{
    NewGame();
    const std::vector<uint32_t> straight = RunTo(END, 0);
    const int stoppedBoards = Goods(m_iStopped, BOARD);
    const int workingStone = Goods(m_iWorking, STONE);
    EXPECT_GT(workingStone, 0);
    EndGame();

    NewGame();
    const std::vector<uint32_t> before = RunTo(SAVE_AT, SAVE_AT);
    // Goods under way to both at the save: announced, not yet lying.
    EXPECT_LT(CStorageBuildingRole::Of(m_iStopped)->GetFreeSpaceForGood(BOARD), 6 * 8 - Goods(m_iStopped, BOARD));
    EXPECT_LT(CStorageBuildingRole::Of(m_iWorking)->GetFreeSpaceForGood(STONE), 6 * 8 - Goods(m_iWorking, STONE));
    EndGame();
    StartSavedGame(BundledMapPath("Homestead"), "Storages.exe");
    ASSERT_TRUE(m_bCreated);
    ASSERT_EQ(m_pClock->m_uTick, SAVE_AT);
    ASSERT_FALSE(CStorageBuildingRole::Of(m_iStopped)->GetPiles().empty());
    const std::vector<uint32_t> after = RunTo(END, 0);
    std::vector<uint32_t> resumed = before;
    resumed.insert(resumed.end(), after.begin(), after.end());
    EXPECT_EQ(resumed, straight);
    // The stopped storage took nothing after the load beyond what was on
    // its way; the working one took in as before.
    EXPECT_EQ(Goods(m_iStopped, BOARD), stoppedBoards);
    EXPECT_EQ(Goods(m_iWorking, STONE), workingStone);
    EXPECT_TRUE(CStorageBuildingRole::Of(m_iStopped)->IsGoodStored(BOARD));
}
