// A game stored between two ticks and created again from what was stored
// goes on exactly as the game that never stopped.

#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/WorldManager.h"
#include "logic/LogicRingBuffer.h"
#include "logic/PlayerCommand.h"
#include "logic/tests/RoundTripFixture.h"

#include <vector>

namespace
{
constexpr int TICKS = 2000;
constexpr int STOP_AT = 1000;

// Two players beside a pond whose fish (resource kind 0) move about.
const char* const POND = R"(
size 64
players 2
fill ground 16
disc ground 32 32 12 5
disc resource 32 32 11 0x04
player 1 roman 10 10 "A"
player 2 viking 54 54 "B"
setup 0 "s" human:0 computer:1
rect owner 2 2 18 18 1
rect owner 46 46 60 60 2
)";

class GameRoundTripTest : public RoundTripFixture
{
protected:
    // Commands of both players every few ticks, as a running game gets them.
    void QueueCommands()
    {
        const uint32_t t = m_pClock->m_uTick;
        if (t % 7 == 0)
        {
            const uint16_t ids[] = {uint16_t(1 + t % 6), uint16_t(t % 65536)};
            g_pLogicRingBuffer->Push(PlayerCommand::Make(PlayerCommand::MOVE_UNITS,
                                                         PlayerCommand::PackPosition(int(t % 64), 5), 0, 1, ids, 2));
        }
        if (t % 11 == 0)
            g_pLogicRingBuffer->Push(PlayerCommand::Make(PlayerCommand::CRUSH_BUILDING, int32_t(t), 0, 2));
    }

    // The map objects' sync value, the random state and the fish of the pond.
    uint32_t Sync() const
    {
        uint32_t value = g_pMapObjectMgr->GetSyncValue() ^ m_pClock->m_uRandomState;
        for (int cell = 0; cell < g_WorldManager.GetCellCount(); ++cell)
            value = value * 31 + g_WorldManager.GetResource(cell);
        return value;
    }

    std::vector<uint32_t> Run(bool stop)
    {
        StartGame(WriteTestMap("roundtrip", POND));
        std::vector<uint32_t> syncs;
        for (int i = 0; i < TICKS; ++i)
        {
            if (stop && i == STOP_AT)
                StoreAndStartAgain();
            QueueCommands();
            Tick();
            syncs.push_back(Sync());
        }
        return syncs;
    }
};
}  // namespace

TEST_F(GameRoundTripTest, StoredAndCreatedAgainTheGameGoesOnTickForTick)
{
    const std::vector<uint32_t> straight = Run(false);
    const std::vector<uint32_t> resumed = Run(true);
    ASSERT_EQ(straight.size(), resumed.size());
    for (size_t i = 0; i < straight.size(); ++i)
        ASSERT_EQ(straight[i], resumed[i]) << "tick " << i + 1;
    // The run was not idle: fish moved after the stop.
    EXPECT_NE(straight[STOP_AT], straight[TICKS - 1]);
}
