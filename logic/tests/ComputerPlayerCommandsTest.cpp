// The computer players' command road: what it lets through (marked, into
// the ring), what it refuses (counted, ids freed), and how a full ring
// makes commands wait in order, groups whole, stored with the game.

#include "BaseLib/ServiceSlot.h"
#include "logic/ComputerPlayerCommands.h"
#include "logic/IComputerPlayerSteps.h"
#include "logic/ILogicCommandPort.h"
#include "logic/LogicRingBuffer.h"
#include "logic/PlayerCommand.h"
#include "logic/tests/ComputerRunPlayers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <utility>
#include <string>
#include <vector>

using namespace PlayerCommand;

namespace
{
// A road that claims no bound and takes only so many commands.
class CShortPort final : public ILogicCommandPort
{
public:
    bool SendLogicEvent(CSgn_Logic& command, bool computerPlayer) override
    {
        if (m_iTakes == 0)
            return false;
        --m_iTakes;
        EXPECT_TRUE(computerPlayer);
        m_Taken.push_back(command.m_iParam1);
        command.FreeIds();
        return true;
    }
    uint32_t GetSendTick() const override { return 0; }
    int DelayResendTimers() override { return 0; }
    bool IsNetworkGame() const override { return true; }
    std::vector<SWaitingCommand> GetWaitingCommands() const override { return {}; }
    void RestoreWaitingCommands(const std::vector<SWaitingCommand>&) override {}

    int m_iTakes = 0;
    std::vector<int32_t> m_Taken;
};

class ComputerPlayerCommandsTest : public ::testing::Test
{
protected:
    ComputerPlayerCommandsTest() { m_Players.m_uMask = 1u << 2 | 1u << 5; }
    ~ComputerPlayerCommandsTest() override
    {
        m_Commands.Clear();
        g_pLogicRingBuffer = m_pPreviousRing;
    }

    // A walk of player's unit 100 + n to (n, n); n tells the commands apart.
    static CSgn_Logic Walk(int player, int n)
    {
        const uint16_t unit = uint16_t(100 + n);
        return Make(MOVE_UNITS, PackPosition(n, n), 4, player, &unit, 1);
    }

    // The first parameters of what the ring holds, taken out in order; each
    // must bear the computer player's mark.
    std::vector<int32_t> TakeRing()
    {
        std::vector<int32_t> firsts;
        while (m_Ring.NotEmpty())
        {
            CSgn_Logic event = m_Ring.Pop();
            EXPECT_EQ(event.m_byAfterPlayer, ILogicCommandPort::COMPUTER_PLAYER_MARK);
            firsts.push_back(event.m_iParam1);
            event.FreeIds();
        }
        return firsts;
    }

    // Fills the ring with person's events until room are left.
    void FillRingLeaving(int room)
    {
        while (m_Ring.GetCapacity() - 1 - m_Ring.GetCount() > room)
            ASSERT_TRUE(m_Ring.Push(CSgn_Logic(479, -1, 0, 1)));
    }
    void DrainPersonsEvents()
    {
        std::vector<CSgn_Logic> kept;
        while (m_Ring.NotEmpty())
        {
            CSgn_Logic event = m_Ring.Pop();
            if (event.m_uType != 479)
                kept.push_back(event);
        }
        for (const CSgn_Logic& event : kept)
            m_Ring.Push(event);
    }

    CLogicRingBuffer m_Ring;
    CLogicRingBuffer* m_pPreviousRing = std::exchange(g_pLogicRingBuffer, &m_Ring);
    CComputerRunPlayers m_Players;
    TScopedService<IComputerPlayerSteps> m_PlayersSlot{&m_Players};
    TScopedService<ILogicCommandPort> m_PortSlot{&ILogicCommandPort::Null()};
    CComputerPlayerCommands m_Commands;
};

TEST_F(ComputerPlayerCommandsTest, OnlyTheComputerPlayersOwnWellFormedCommandsGoMarkedIntoTheRing)
{
    struct SCase
    {
        const char* m_pWhat;
        int m_iIssuer;
        int m_iPlayer;
        uint32_t m_uKind;
        uint16_t m_uIdBytes;  // with a buffer of that many bytes, unless 0xFFFF: a size without a buffer
        bool m_bSent;
    };
    const SCase cases[] = {
        {"a walk of its own player", 2, 2, MOVE_UNITS, 2, true},
        {"the other computer player's own", 5, 5, CAST_SPELL, 0, true},
        {"the last kind of the table", 2, 2, SET_TRADE_RELATION, 0, true},
        {"one hundred ids", 2, 2, MOVE_UNITS, 200, true},
        {"for another player", 2, 3, MOVE_UNITS, 2, false},
        {"for the other computer player", 2, 5, MOVE_UNITS, 2, false},
        {"from a player no computer player runs", 3, 3, MOVE_UNITS, 2, false},
        {"from player 0", 0, 0, MOVE_UNITS, 2, false},
        {"from player 9", 9, 9, MOVE_UNITS, 2, false},
        {"a kind between the table's kinds", 2, 2, 5015, 0, false},
        {"below the commands", 2, 2, 5000, 0, false},
        {"past the commands", 2, 2, 5051, 0, false},
        {"an interface event", 2, 2, 480, 0, false},
        {"an odd id size", 2, 2, MOVE_UNITS, 3, false},
        {"101 ids", 2, 2, MOVE_UNITS, 202, false},
        {"a size without a buffer", 2, 2, MOVE_UNITS, 0xFFFF, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_pWhat);
        m_Commands.Clear();
        CSgn_Logic command(c.m_uKind, 77, 0, uint8_t(c.m_iPlayer));
        if (c.m_uIdBytes == 0xFFFF)
            command.m_uIdBytes = 2;
        else if (c.m_uIdBytes != 0)
        {
            // SetIds takes at most 100: the buffer is made by hand.
            command.m_pIds = static_cast<uint16_t*>(std::calloc(1, c.m_uIdBytes + 1u));
            command.m_uIdBytes = c.m_uIdBytes;
        }
        const bool sent = m_Commands.Send(c.m_iIssuer, command);
        EXPECT_EQ(sent, c.m_bSent);
        EXPECT_EQ(command.m_pIds, nullptr) << "the road takes the ids whatever becomes of the command";
        const CComputerPlayerCommands::SCounters counters = m_Commands.GetCounters(c.m_iIssuer);
        if (c.m_bSent)
        {
            EXPECT_EQ(TakeRing(), std::vector<int32_t>{77});
            EXPECT_EQ(counters.m_uSent, 1u);
            EXPECT_EQ(m_Commands.GetSentThisTick(c.m_iIssuer), 1u);
        }
        else
        {
            EXPECT_FALSE(m_Ring.NotEmpty());
            // A player outside 1..8 has no counters to read.
            EXPECT_EQ(counters.m_uRefused, c.m_iIssuer >= 1 && c.m_iIssuer <= 8 ? 1u : 0u);
            EXPECT_EQ(counters.m_uSent, 0u);
        }
        if (c.m_uIdBytes == 0xFFFF)
            command.m_uIdBytes = 0;
    }
}

// A group with one bad command is refused whole: nothing of it runs.
TEST_F(ComputerPlayerCommandsTest, AGroupGoesWholeOrIsRefusedWhole)
{
    CSgn_Logic group[] = {Walk(2, 1), Walk(2, 2), Walk(3, 3)};
    EXPECT_FALSE(m_Commands.SendGroup(2, group));
    EXPECT_FALSE(m_Ring.NotEmpty());
    EXPECT_EQ(m_Commands.GetCounters(2).m_uRefused, 3u);
    for (const CSgn_Logic& command : group)
        EXPECT_EQ(command.m_pIds, nullptr);

    std::vector<CSgn_Logic> tooMany;
    for (int n = 0; n <= int(CComputerPlayerCommands::MAX_GROUP); ++n)
        tooMany.push_back(Walk(2, n));
    EXPECT_FALSE(m_Commands.SendGroup(2, tooMany));
    EXPECT_FALSE(m_Ring.NotEmpty());
    tooMany.pop_back();
    EXPECT_TRUE(m_Commands.SendGroup(2, tooMany)) << "a group of the bound goes";
    EXPECT_EQ(TakeRing().size(), CComputerPlayerCommands::MAX_GROUP);
}

// The ring has room for two: a group of three waits whole, the single
// command after it waits behind it, and both go in that order once there
// is room, ahead of the next tick's own commands.
TEST_F(ComputerPlayerCommandsTest, AFullRingMakesCommandsWaitInOrderGroupsWhole)
{
    FillRingLeaving(2);
    CSgn_Logic first = Walk(2, 1);
    ASSERT_TRUE(m_Commands.Send(2, first));
    CSgn_Logic group[] = {Walk(5, 2), Walk(5, 3), Walk(5, 4)};
    ASSERT_TRUE(m_Commands.SendGroup(5, group));
    CSgn_Logic behind = Walk(2, 5);
    ASSERT_TRUE(m_Commands.Send(2, behind)) << "there is room for one, but it waits behind the group";
    EXPECT_EQ(m_Commands.GetHeldCount(), 4u);
    EXPECT_EQ(m_Commands.GetHighWaterMark(), 4u);
    EXPECT_EQ(m_Commands.GetCounters(5).m_uHeld, 3u);
    EXPECT_EQ(m_Commands.GetCounters(2).m_uHeld, 1u);

    m_Commands.StartTick();
    EXPECT_EQ(m_Commands.GetHeldCount(), 4u) << "still no room for the group whole";
    DrainPersonsEvents();
    EXPECT_EQ(TakeRing(), std::vector<int32_t>{PackPosition(1, 1)});

    m_Commands.StartTick();
    CSgn_Logic next = Walk(2, 6);
    ASSERT_TRUE(m_Commands.Send(2, next));
    EXPECT_EQ(TakeRing(), (std::vector<int32_t>{PackPosition(2, 2), PackPosition(3, 3), PackPosition(4, 4),
                                                PackPosition(5, 5), PackPosition(6, 6)}));
    EXPECT_EQ(m_Commands.GetHeldCount(), 0u);
    EXPECT_EQ(m_Commands.GetHighWaterMark(), 4u);
    EXPECT_EQ(m_Commands.GetSentThisTick(5), 3u);
    EXPECT_EQ(m_Commands.GetSentThisTick(2), 2u);
    EXPECT_EQ(m_Commands.GetCounters(2).m_uSent, 3u);
}

// A road that takes fewer than it said: the rest waits at the front, in
// order, and nothing is lost.
TEST_F(ComputerPlayerCommandsTest, WhatTheRoadRefusesMidwayWaitsAtTheFront)
{
    CShortPort port;
    TScopedService<ILogicCommandPort> slot(&port);
    port.m_iTakes = 1;
    CSgn_Logic group[] = {Walk(2, 1), Walk(2, 2), Walk(2, 3)};
    ASSERT_TRUE(m_Commands.SendGroup(2, group));
    CSgn_Logic later = Walk(2, 4);
    ASSERT_TRUE(m_Commands.Send(2, later));
    EXPECT_EQ(port.m_Taken, std::vector<int32_t>{PackPosition(1, 1)});
    EXPECT_EQ(m_Commands.GetHeldCount(), 3u);
    port.m_iTakes = INT_MAX;
    m_Commands.StartTick();
    EXPECT_EQ(port.m_Taken,
              (std::vector<int32_t>{PackPosition(1, 1), PackPosition(2, 2), PackPosition(3, 3), PackPosition(4, 4)}));
}

// Commands of a computer player that stopped while they waited do not go.
TEST_F(ComputerPlayerCommandsTest, AStoppedComputerPlayersWaitingCommandsAreDropped)
{
    FillRingLeaving(0);
    CSgn_Logic two = Walk(2, 1), five = Walk(5, 2);
    ASSERT_TRUE(m_Commands.Send(2, two));
    ASSERT_TRUE(m_Commands.Send(5, five));
    m_Players.m_uMask = 1u << 5;
    DrainPersonsEvents();
    m_Commands.StartTick();
    EXPECT_EQ(TakeRing(), std::vector<int32_t>{PackPosition(2, 2)});
    EXPECT_EQ(m_Commands.GetCounters(2).m_uRefused, 1u);
}

// The outbox stored with the game comes back in order and goes on; bytes
// of another layout leave it empty.
TEST_F(ComputerPlayerCommandsTest, TheOutboxIsStoredAndLoadedBack)
{
    FillRingLeaving(0);
    CSgn_Logic group[] = {Walk(5, 2), Walk(5, 3)};
    CSgn_Logic single(TOGGLE_WORK, 9, 0, 2);
    ASSERT_TRUE(m_Commands.SendGroup(5, group));
    ASSERT_TRUE(m_Commands.Send(2, single));
    std::vector<uint8_t> bytes;
    m_Commands.Store(bytes);
    // Count, then per group its count, then 24 bytes a command and its ids.
    ASSERT_EQ(bytes.size(), 4u + 2 + 2 * (24 + 2) + 2 + 24);

    CComputerPlayerCommands loaded;
    ASSERT_TRUE(loaded.Load(bytes));
    EXPECT_EQ(loaded.GetHeldCount(), 3u);
    std::vector<uint8_t> again;
    loaded.Store(again);
    EXPECT_EQ(again, bytes);
    DrainPersonsEvents();
    loaded.StartTick();
    EXPECT_EQ(TakeRing(), (std::vector<int32_t>{PackPosition(2, 2), PackPosition(3, 3), 9}));

    // The bytes: group count at 0; the first group's count at 4, its
    // commands' headers at 6 and 32 (type first, the id size at 20, the
    // player at 22), each followed by one id; the second group at 58.
    using Bytes = std::vector<uint8_t>;
    const std::pair<const char*, std::function<void(Bytes&)>> damages[] = {
        {"one group more than stored", [](Bytes& b) { b[0] = 3; }},
        {"a group of none", [](Bytes& b) { b[4] = 0; }},
        {"a group of 257", [](Bytes& b) { b[4] = 1, b[5] = 1; }},
        {"a kind the executor lacks", [](Bytes& b) { b[6] = uint8_t(5015 & 0xFF); }},
        {"a player past 8", [](Bytes& b) { b[6 + 22] = 9; }},
        {"a group of two players", [](Bytes& b) { b[32 + 22] = 2; }},
        {"an odd id size", [](Bytes& b) { b[6 + 20] = 3; }},
    };
    ASSERT_EQ(bytes[6] | bytes[7] << 8, int(MOVE_UNITS)) << "the layout the damages assume";
    for (const auto& [what, damage] : damages)
    {
        SCOPED_TRACE(what);
        Bytes damaged = bytes;
        damage(damaged);
        CComputerPlayerCommands target;
        EXPECT_FALSE(target.Load(damaged));
        EXPECT_EQ(target.GetHeldCount(), 0u);
    }
    for (size_t cut = 0; cut < bytes.size(); ++cut)
    {
        CComputerPlayerCommands target;
        EXPECT_FALSE(target.Load(std::span(bytes).first(cut))) << "cut at " << cut;
        EXPECT_EQ(target.GetHeldCount(), 0u);
    }
    std::vector<uint8_t> longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(CComputerPlayerCommands().Load(longer)) << "a byte left over";
}
}  // namespace
