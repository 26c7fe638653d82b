// The facade and the command road of a game without network: the port it
// installs, the lead-0 queue, and the step order the running game follows
// (publish the send tick, deliver, ask and advance, run the tick, send the
// tick's commands), on the game's own players, ring and event library.

#include "net/LogicDeliveryHandle.h"
#include "net/NetGame.h"

#include "BaseLib/ServiceSlot.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/GameType.h"
#include "logic/LogicRingBuffer.h"
#include "logic/tests/TestPlayers.h"
#include "net/NetConfig.h"
#include "platform/Signalry/HeadlessSignalry.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace
{
constexpr uint32_t MOVE = 5014;
constexpr uint32_t TOGGLE = 5003;

class NetGameTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetTestPlayers({{0, 0, u"Ada", 1}, {1, 1, u"Bo", 2}, {2, 2, u"Cy", 3}});
        g_pSignalry = &m_Signalry;
        g_pLogicRingBuffer = &m_Ring;
        g_pGameInfoRecord = &m_Clock;
        m_Signalry.m_pTimeSource = &m_Clock.m_uSendTick;
        m_Signalry.RegisterHandle(&m_Delivery);
        m_Description.m_iStartingTick = 0;
        g_pGameType = &m_Description;
    }
    void TearDown() override
    {
        while (m_Ring.NotEmpty())
            m_Ring.Pop().FreeIds();
        g_pGameType = nullptr;
        g_pGameInfoRecord = nullptr;
        g_pLogicRingBuffer = nullptr;
        g_pSignalry = nullptr;
        ClearTestPlayers();
    }

    // One step of the running game; false while the gate holds the tick.
    // The tick that runs is the queue's current one after the advance; it
    // runs the commands delivered before it.
    bool Step(CNetGame& game)
    {
        CNetSession& session = *game.GetSession();
        m_Clock.m_uSendTick = uint32_t(session.GetSendTick());
        game.DeliverLogicEvents();
        if (!session.AdvanceTick(false))
            return false;
        session.AdvanceTick(true);
        m_Clock.m_uTick = uint32_t(session.GetCurrentTick());
        m_TicksRun.push_back(m_Clock.m_uTick);
        while (m_Ring.NotEmpty())
        {
            CSgn_Logic ran = m_Ring.Pop();
            m_RanIds.emplace_back(ran.m_pIds, ran.m_pIds + ran.GetIdCount());
            m_Ran.push_back({m_Clock.m_uTick, ran});
            m_Ran.back().second.m_pIds = nullptr;
            ran.FreeIds();
        }
        if (m_DuringTick)
            m_DuringTick(m_Clock.m_uTick);
        session.SendTickEvents();
        return true;
    }
    // Runs ticks until the one given has run (at most a bounded number of steps).
    void RunThrough(CNetGame& game, uint32_t last)
    {
        for (int step = 0; step < 100 && m_Clock.m_uTick < last; ++step)
            Step(game);
    }

    CHeadlessSignalry m_Signalry;
    CLogicRingBuffer m_Ring;
    CGameInfoRecord m_Clock;
    CGameType m_Description;
    CLogicDeliveryHandle m_Delivery;
    // What ran, by tick (the record without its freed buffer), and its ids.
    std::vector<std::pair<uint32_t, CSgn_Logic>> m_Ran;
    std::vector<std::vector<uint16_t>> m_RanIds;
    std::function<void(uint32_t)> m_DuringTick;
    std::vector<uint32_t> m_TicksRun;
};

TEST_F(NetGameTest, TheFacadeIsThePortWhileItLives)
{
    EXPECT_EQ(&Service<ILogicCommandPort>(), &ILogicCommandPort::Null());
    {
        CNetGame game(false);
        EXPECT_EQ(&Service<ILogicCommandPort>(), &game);
        EXPECT_FALSE(game.IsNetworkGame());
        CSgn_Logic early(MOVE, 0, 0, 1);
        EXPECT_FALSE(game.SendLogicEvent(early, false)) << "no session yet: the caller keeps it";
        EXPECT_TRUE(game.Update()) << "no network work without network";
        EXPECT_EQ(game.DelayResendTimers(), 0) << "nothing to delay without a session";
    }
    EXPECT_EQ(&Service<ILogicCommandPort>(), &ILogicCommandPort::Null());
}

TEST_F(NetGameTest, StartingTwiceKeepsTheSessionAndItsQueue)
{
    CNetGame game(false);
    ASSERT_TRUE(game.StartSession(true, false, 3, nullptr));
    EXPECT_TRUE(game.IsHost());
    CNetSession* session = game.GetSession();
    CLogicEventQueue* queue = session->GetQueue();
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(queue->GetPlayerCount(), 3);
    EXPECT_EQ(queue->GetLead(), 0);
    EXPECT_EQ(queue->GetCurrentTick(), 0) << "the description's start tick";
    EXPECT_EQ(queue->GetSendTick(), 1);
    ASSERT_TRUE(game.StartSession(false, false, 5, nullptr));
    EXPECT_EQ(game.GetSession(), session);
    EXPECT_EQ(session->GetQueue(), queue) << "an installed queue stays";
    EXPECT_EQ(game.DelayResendTimers(), GetNetConfig().m_iResendPause);
    EXPECT_TRUE(game.Update());

    CNetGame networked(true);
    EXPECT_FALSE(networked.StartSession(true, true, 0, nullptr)) << "this build has no networked session";
}

// d = 2 without network: a command made while tick T runs is stamped with
// the send tick T + 1, filed for it after the tick, delivered before tick
// T + 2 and run in it; the person's and a computer player's alike.
TEST_F(NetGameTest, ACommandMadeInTickTRunsInTickTPlusTwo)
{
    CNetGame game(false);
    ASSERT_TRUE(game.StartSession(true, false, 3, nullptr));
    m_DuringTick = [&](uint32_t tick) {
        if (tick == 5)
        {
            CSgn_Logic person(MOVE, 1, 2, 1);
            const uint16_t ids[] = {31, 32};
            person.SetIds(ids, 2);
            ASSERT_TRUE(Service<ILogicCommandPort>().SendLogicEvent(person, false));
            EXPECT_EQ(person.m_pIds, nullptr) << "the queue holds the buffer";
            EXPECT_EQ(person.m_uTimeStamp, 6u);
        }
        if (tick == 6)
        {
            CSgn_Logic computer(TOGGLE, 3, 0, 2);
            ASSERT_TRUE(Service<ILogicCommandPort>().SendLogicEvent(computer, true));
        }
    };
    RunThrough(game, 10);
    ASSERT_EQ(m_Ran.size(), 2u);
    EXPECT_EQ(m_Ran[0].first, 7u);
    EXPECT_EQ(m_Ran[0].second.m_uType, MOVE);
    EXPECT_EQ(m_Ran[0].second.m_byPlayer, 1);
    EXPECT_EQ(m_Ran[0].second.m_uTimeStamp, 6u);
    EXPECT_EQ(m_Ran[0].second.m_byAfterPlayer, 0);
    EXPECT_EQ(m_RanIds[0], (std::vector<uint16_t>{31, 32}));
    EXPECT_EQ(m_Ran[1].first, 8u);
    EXPECT_EQ(m_Ran[1].second.m_uType, TOGGLE);
    EXPECT_EQ(m_Ran[1].second.m_byPlayer, 2);
    EXPECT_EQ(m_Ran[1].second.m_byAfterPlayer, ILogicCommandPort::COMPUTER_PLAYER_MARK)
        << "the computer player's mark reaches the ring";
    // Every tick from the start tick on ran once, in order.
    EXPECT_EQ(m_TicksRun, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_F(NetGameTest, OnlyPlayersWhoTakePartCommandButARemovalAlwaysGoes)
{
    CNetGame game(false);
    ASSERT_TRUE(game.StartSession(true, false, 3, nullptr));
    g_cPlayerManager.GetInfo(2).m_byActive = 0;
    m_DuringTick = [&](uint32_t tick) {
        if (tick != 2)
            return;
        CSgn_Logic gone(MOVE, 0, 0, 2);
        const uint16_t ids[] = {5};
        gone.SetIds(ids, 1);
        EXPECT_TRUE(game.SendLogicEvent(gone, false)) << "dropped, still taken";
        EXPECT_EQ(gone.m_pIds, nullptr) << "its ids freed";
        CSgn_Logic removal(CNetGame::PLAYER_REMOVAL, 2, 0, 2);
        EXPECT_TRUE(game.SendLogicEvent(removal, false));
        EXPECT_TRUE(game.SendLogicCommand(TOGGLE, 1, 2, 3));
        EXPECT_TRUE(game.SendLogicCommand(TOGGLE, 1, 2, 2)) << "dropped";
    };
    RunThrough(game, 6);
    std::vector<std::pair<uint32_t, uint8_t>> ran;
    for (const auto& [tick, command] : m_Ran)
        ran.emplace_back(command.m_uType, command.m_byPlayer);
    // The removal goes to the ring's other takers (the running game), not
    // into the ring: only player commands and interface events go there.
    EXPECT_EQ(ran, (std::vector<std::pair<uint32_t, uint8_t>>{{TOGGLE, 3}}));
    bool removalDelivered = false;
    for (const auto& sent : m_Signalry.GetSentLogicEvents())
        removalDelivered |= sent.m_Event.m_uType == CNetGame::PLAYER_REMOVAL && sent.m_Event.m_byPlayer == 2;
    EXPECT_TRUE(removalDelivered);
}

// 16 commands of one tick: 15 go with it, the 16th with the next tick.
TEST_F(NetGameTest, ATickCarriesFifteenCommands)
{
    CNetGame game(false);
    ASSERT_TRUE(game.StartSession(true, false, 3, nullptr));
    m_DuringTick = [&](uint32_t tick) {
        if (tick != 3)
            return;
        for (int i = 0; i < 16; ++i)
            EXPECT_TRUE(game.SendLogicCommand(TOGGLE, uint32_t(i), 0, 1));
    };
    RunThrough(game, 8);
    std::vector<uint32_t> ticks;
    for (const auto& [tick, command] : m_Ran)
        ticks.push_back(tick);
    std::vector<uint32_t> expected(15, 5);
    expected.push_back(6);
    EXPECT_EQ(ticks, expected);
    EXPECT_EQ(m_Ran.back().second.m_iParam1, 15) << "in the order they were made";
}
// What a save carries: the commands waiting for their ticks, with their
// stamps and ids; a loaded game's facade files them back once its queue
// exists, and they run at the ticks they would have run at.
TEST_F(NetGameTest, WaitingCommandsGoIntoASaveAndBackAtTheirTicks)
{
    std::vector<ILogicCommandPort::SWaitingCommand> waiting;
    {
        CNetGame game(false);
        ASSERT_TRUE(game.StartSession(true, false, 3, nullptr));
        m_DuringTick = [&](uint32_t tick) {
            if (tick != 5)
                return;
            CSgn_Logic person(MOVE, 1, 2, 1);
            const uint16_t ids[] = {31, 32};
            person.SetIds(ids, 2);
            ASSERT_TRUE(game.SendLogicEvent(person, false));
            CSgn_Logic computer(TOGGLE, 3, 0, 3);
            ASSERT_TRUE(game.SendLogicEvent(computer, true));
        };
        RunThrough(game, 5);
        waiting = game.GetWaitingCommands();
        CNetGame networked(true);
        EXPECT_TRUE(networked.GetWaitingCommands().empty()) << "a network game's queue stays unsaved";
    }
    ASSERT_EQ(waiting.size(), 2u);
    EXPECT_EQ(waiting[0].m_Command.m_uType, MOVE) << "player by player, as they will run";
    EXPECT_EQ(waiting[0].m_Command.m_uTimeStamp, 6u);
    EXPECT_EQ(waiting[0].m_Command.m_pIds, nullptr);
    EXPECT_EQ(waiting[0].m_Ids, (std::vector<uint16_t>{31, 32}));
    EXPECT_EQ(waiting[1].m_Command.m_uType, TOGGLE);
    EXPECT_EQ(waiting[1].m_Command.m_byPlayer, 3);

    // The loaded game: its clock at the saved tick, the commands restored
    // while it is made, before its session starts.
    m_Ran.clear();
    m_RanIds.clear();
    m_TicksRun.clear();
    m_DuringTick = nullptr;
    m_Description.m_iStartingTick = 5;
    CNetGame loaded(false);
    loaded.RestoreWaitingCommands(waiting);
    ASSERT_TRUE(loaded.StartSession(true, false, 3, nullptr));
    RunThrough(loaded, 9);
    ASSERT_EQ(m_Ran.size(), 2u);
    EXPECT_EQ(m_Ran[0].first, 7u);
    EXPECT_EQ(m_Ran[0].second.m_uType, MOVE);
    EXPECT_EQ(m_RanIds[0], (std::vector<uint16_t>{31, 32}));
    EXPECT_EQ(m_Ran[1].first, 7u);
    EXPECT_EQ(m_Ran[1].second.m_uType, TOGGLE);
    EXPECT_EQ(m_TicksRun.front(), 6u);
}
// Immediate delivery: this machine's player gets it at once when the mask
// names it, with its own copy of the ids; otherwise nothing is sent here.
TEST_F(NetGameTest, AnEventForThePlayersOfAMaskReachesTheLocalPlayerAtOnce)
{
    CNetGame game(false);
    ASSERT_TRUE(game.StartSession(true, false, 3, nullptr));
    CSgn_Logic event(MOVE, 4, 5, 2);
    const uint16_t ids[] = {70};
    event.SetIds(ids, 1);
    EXPECT_TRUE(game.SendLogicEventToPlayers(event, 0x06));  // players 2 and 3
    EXPECT_FALSE(m_Ring.NotEmpty());
    EXPECT_TRUE(game.SendLogicEventToPlayers(event, 0x01));
    ASSERT_TRUE(m_Ring.NotEmpty()) << "into the ring through the delivery handle, before the call returns";
    CSgn_Logic delivered = m_Ring.Pop();
    EXPECT_EQ(delivered.m_uType, MOVE);
    ASSERT_NE(delivered.m_pIds, event.m_pIds) << "a copy of the ids";
    EXPECT_EQ(delivered.m_pIds[0], 70);
    delivered.FreeIds();
    event.FreeIds();
}
}  // namespace
