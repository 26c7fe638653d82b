// The session: its state table over every state and event, the peer list,
// the receive filter against hostile datagrams on an in-process hub, the
// bound on a pass, the messages one implies for another, and the timers.

#include "net/NetSession.h"

#include "BaseLib/ServiceSlot.h"
#include "WorldCore/GameType.h"
#include "net/FaultyLink.h"
#include "net/MemoryLinkHub.h"
#include "net/NetConfig.h"
#include "net/NetGame.h"
#include "net/SessionStates.h"
#include "net/SocketTransport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
using TBytes = std::vector<uint8_t>;

// Puts 10 in the lowest byte and d in the highest, which is 10.0.0.d as a little-endian machine
// holds it in network byte order. Address(2) is 0x0200000A.
constexpr uint32_t Address(int d) { return uint32_t(10 | 0 << 8 | 0 << 16 | d << 24); }
constexpr uint32_t HOST = Address(1);
constexpr uint32_t SELF = Address(2);
constexpr uint32_t THIRD = Address(3);
// Has a link on the hub but no slot in the game's description, so what it sends tests the filter
// for senders outside the game.
constexpr uint32_t STRANGER = Address(9);
constexpr uint16_t PORT = IDatagramLink::GAME_PORT;

// ---- The table ------------------------------------------------------------

// What an owner saw: the actions run, the events no row took.
class CRecordingOwner final : public IStateMachineOwner
{
public:
    bool HandleDefaultEvent(int32_t event) override
    {
        m_Defaults.push_back(event);
        return true;
    }
    bool RunStateAction(int32_t action, intptr_t) override
    {
        m_Actions.push_back(action);
        return true;
    }
    std::vector<int32_t> m_Defaults;
    std::vector<int32_t> m_Actions;
};

// The transitions as the session's design lists them, state by state:
// "event>next/action".
const std::map<int32_t, std::string> EXPECTED_ROWS = {
    {34, "1007>1/1 1008>2/2 1012>14/50 1016>20/51"},
    {1, "1051>1/60 1000>1/36 1009>3/3"},
    {3, "1000>3/35 1001>3/36 1023>3/39 1027>3/6 1035>3/44 1036>3/45 1050>3/61 1047>3/56 1052>3/62 "
        "1053>3/63 1042>3/52 1029>3/8 1030>15/9"},
    {14, "1009>15/16"},
    {15, "1012>15/36 1013>15/16 1014>18/18"},
    {18, "1020>30/31 1018>18/31"},
    {30, "1018>30/31 1039>30/47 1015>17/19"},
    {2, "1010>55/36"},
    {55, "1046>4/4 1024>40/40"},
    {4, "1022>4/38 1046>4/4 1024>40/40"},
    {40, "1025>5/41 1022>40/36 1038>4/46 1048>4/57"},
    {5, "1026>5/42 1034>5/43 1036>5/45 1049>5/59 1050>5/61 1053>5/64 1043>5/53 1032>20/7"},
    {20, "1032>20/7 1031>10/23 1010>10/23"},
    {10, "1048>10/58 1045>10/23 1033>11/24"},
    {11, "1017>25/26"},
    {25, "1020>27/28 1054>25/65 1055>25/66"},
    {27, "1019>17/29 1040>17/29 1039>27/47"},
    {17, "1054>17/65 1055>17/66 1039>17/47 1040>17/48 1041>17/49"},
};

// Turns the listed text into (state, event) to (next, action). The %n stores how many characters
// were read and is not counted in sscanf's result, so a full row gives 3 and the position moves on
// by that length. A text that does not parse ends its state's list early, and a pair listed twice
// overwrites itself; either way the map falls short of the 65 rows the test asks for first.
std::map<std::pair<int32_t, int32_t>, std::pair<int32_t, int32_t>> ParseExpected()
{
    std::map<std::pair<int32_t, int32_t>, std::pair<int32_t, int32_t>> rows;
    for (const auto& [state, text] : EXPECTED_ROWS)
    {
        size_t at = 0;
        while (at < text.size())
        {
            int event = 0, next = 0, action = 0, used = 0;
            if (std::sscanf(text.c_str() + at, " %d>%d/%d%n", &event, &next, &action, &used) != 3)
                break;
            rows[{state, event}] = {next, action};
            at += size_t(used);
        }
    }
    return rows;
}

// Tries each state with each event number from 1000 to 1055 against the listed rows. A pair with a
// row must move and run exactly that row's action; a pair without one must leave the state alone,
// run no action and reach the owner's default handler once.
TEST(SessionTableTest, EveryStateAndEventMovesAndActsAsListedAndNothingElse)
{
    const auto expected = ParseExpected();
    ASSERT_EQ(expected.size(), 65u);
    ASSERT_EQ(SESSION_TRANSITIONS.size(), 65u);
    int rowsSeen = 0;
    for (const int32_t state : SESSION_STATES)
        for (int32_t event = 1000; event <= 1055; ++event)
        {
            // Owner and machine are made anew for each pair, because an event may move the machine
            // and the owner's lists only grow.
            CRecordingOwner owner;
            CStateMachine machine(&owner, SESSION_MACHINE_CAPACITY, state);
            for (const SSessionTransition& row : SESSION_TRANSITIONS)
                ASSERT_GE(machine.AddTransition(row.m_iState, row.m_iNextState, row.m_iEvent, row.m_iAction), 0);
            machine.HandleEvent(event, 0);
            const auto found = expected.find({state, event});
            if (found == expected.end())
            {
                EXPECT_EQ(machine.GetState(), state) << state << "/" << event;
                EXPECT_TRUE(owner.m_Actions.empty()) << state << "/" << event;
                EXPECT_EQ(owner.m_Defaults, std::vector<int32_t>{event});
                continue;
            }
            ++rowsSeen;
            EXPECT_EQ(machine.GetState(), found->second.first) << state << "/" << event;
            EXPECT_EQ(owner.m_Actions, std::vector<int32_t>{found->second.second}) << state << "/" << event;
            EXPECT_TRUE(owner.m_Defaults.empty());
        }
    // Counts the listed rows the two loops really met. If SESSION_STATES lacked a state that has
    // rows, its rows would never be tried and the checks above would pass without them; the count
    // would then stay under 65.
    EXPECT_EQ(rowsSeen, 65);
}

TEST(SessionTableTest, NoMachineSendsTheTickMarkOrTheSingleEventSoNoRowTakesThem)
{
    for (const SSessionTransition& row : SESSION_TRANSITIONS)
    {
        // These two numbers are also refused when they arrive from the host: the test of hostile
        // datagrams below expects them to be counted as NEVER_SENT.
        EXPECT_NE(row.m_iEvent, 1005);
        EXPECT_NE(row.m_iEvent, 1021);
    }
}

// Every action the table names runs without its data; numbers it does not
// name have no entry.
TEST(SessionTableTest, TheSessionAnswersEveryNamedActionWithoutDataAndNoOther)
{
    CNetSession session(false);
    std::vector<bool> named(CNetSession::ACTION_SLOTS, false);
    // Action 0 stands in no row, yet the session is expected to answer it, so it is marked by
    // hand.
    named[0] = true;
    for (const SSessionTransition& row : SESSION_TRANSITIONS)
        named[size_t(row.m_iAction)] = true;
    // Runs from one below the first number to one past the last, so both ends are tried. The range
    // is tested before the vector is indexed, which keeps -1 and ACTION_SLOTS from reading outside
    // it.
    for (int action = -1; action <= CNetSession::ACTION_SLOTS; ++action)
    {
        const bool inTable = action >= 0 && action < CNetSession::ACTION_SLOTS && named[size_t(action)];
        EXPECT_EQ(session.RunStateAction(action, 0), inTable) << action;
    }
    // The loop above takes its expectation from the table itself, so it would follow a row that
    // began to use one of these numbers. This fixed list would not, and would fail.
    for (const int unused : {5, 10, 11, 12, 13, 14, 15, 17, 20, 21, 22, 25, 27, 30, 32, 33, 34, 37, 54, 55, 67})
        EXPECT_FALSE(session.RunStateAction(unused, 0)) << unused;
    // Data that names no received message is no message: nothing is read
    // through it.
    int junk = 0;
    for (int action = 0; action < CNetSession::ACTION_SLOTS; ++action)
        EXPECT_EQ(session.RunStateAction(action, reinterpret_cast<intptr_t>(&junk)), named[size_t(action)]) << action;
    EXPECT_EQ(junk, 0);
}

// ---- The peer list --------------------------------------------------------

TEST(PeerListTest, OperationsKeepOneEntryAnAddressAndAnswerOutsideTheList)
{
    CPeerList peers;
    EXPECT_TRUE(peers.AllReady());
    EXPECT_EQ(peers.IndexOf(HOST), -1);
    peers.Add(HOST, 0, 5);
    peers.Add(THIRD, 3, 6);
    // Adding a known address again makes no second entry and keeps the first player index: the
    // count stays 2 and HOST keeps index 0, not 7.
    peers.Add(HOST, 7, 9);
    ASSERT_EQ(peers.GetCount(), 2);
    EXPECT_EQ(peers.At(0).m_iPlayerIndex, 0);
    EXPECT_EQ(peers.GetAddress(1), THIRD);
    // Positions past the end or below zero answer with address 0 instead of reading outside the
    // list.
    EXPECT_EQ(peers.GetAddress(2), 0u);
    EXPECT_EQ(peers.GetAddress(-1), 0u);
    EXPECT_FALSE(peers.AllReady());
    EXPECT_TRUE(peers.SetReady(HOST, true));
    EXPECT_FALSE(peers.SetReady(STRANGER, true));
    EXPECT_FALSE(peers.AllReady());
    EXPECT_TRUE(peers.SetReady(THIRD, true));
    EXPECT_TRUE(peers.AllReady());
    EXPECT_FALSE(peers.Remove(STRANGER));
    EXPECT_FALSE(peers.RemoveAt(2));
    EXPECT_FALSE(peers.RemoveAt(-1));
    EXPECT_TRUE(peers.Remove(HOST));
    // Removing an entry closes the gap: THIRD moves from position 1 to 0. An index kept from
    // before a removal may therefore name another peer or none.
    EXPECT_EQ(peers.IndexOf(THIRD), 0);
    EXPECT_FALSE(peers.Contains(HOST));

    peers.At(0).m_uLastSeen = 77;
    // A copied entry keeps the address and the ready mark but not the time last seen: 77 in the
    // list becomes 0 in the copy. Code that needs that time has to read the entry in place.
    const CPeerEntry copy = peers.At(0);
    EXPECT_EQ(copy.m_uLastSeen, 0u);
    EXPECT_EQ(copy.m_uAddress, THIRD);
    EXPECT_EQ(copy.m_byReady, 1);
}

// ---- Sessions on the hub ---------------------------------------------------

class CRecordingSink final : public ISessionEventSink
{
public:
    void SendGameEvent(uint32_t type, int32_t, int32_t) override { m_Events.push_back(type); }
    void ShowMessage(int32_t textId, ESessionScreen next) override { m_Messages.push_back({textId, next}); }
    void SendStateEvent(int32_t event) override { m_StateEvents.push_back(event); }
    // Notes three plain values and then frees the ids, so nothing kept here points into the freed
    // buffer. The sink thus ends the life of the ids it is handed, while a test that sends an
    // event still frees its own.
    void DeliverAtOnce(CSgn_Logic& event) override
    {
        m_AtOnce.emplace_back(event.m_uType, event.m_byPlayer, event.m_uTimeStamp);
        event.FreeIds();
    }
    std::vector<std::tuple<uint32_t, uint8_t, uint32_t>> m_AtOnce;
    std::vector<uint32_t> m_Events;
    std::vector<int32_t> m_StateEvents;
    std::vector<std::pair<int32_t, ESessionScreen>> m_Messages;
};

// Four slots, slot 1 empty: the host's player 1 in slot 0, this machine's
// player 2 in slot 2, the third machine's player 3 in slot 3.
class SessionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadSocketLibrary());
        m_Description.m_uHostAddress = HOST;
        // Counts the players, not the slots: four slots are filled in below, and one of them is
        // empty. Slot, player and queue column therefore differ. The third machine has slot 3,
        // player 3 and column 2, and this machine has slot 2, player 2 and column 1.
        m_Description.m_iPlayerCount = 3;
        const uint32_t addresses[] = {HOST, 0, SELF, THIRD};
        const int kinds[] = {1, 0, 1, 1};
        for (int slot = 0; slot < 4; ++slot)
        {
            m_Description.m_aiSlotKind[slot] = kinds[slot];
            m_Description.m_auSlotAddress[slot] = addresses[slot];
        }
        m_SelfLink = m_Hub.CreateLink(SELF);
        for (const uint32_t address : {HOST, THIRD, STRANGER})
        {
            // The other machines are bare transports without a session, so a test decides byte by
            // byte what they send. This machine gets only a link, because its session makes the
            // transport itself.
            m_RawLinks[address] = m_Hub.CreateLink(address);
            m_Raw[address] = CreateSocketTransport(*m_RawLinks[address], m_Config);
        }
    }
    void TearDown() override
    {
        // The session and the raw transports go first, while the links they were given still exist
        // and the socket library is still loaded. The links are members and are destroyed after
        // this method.
        m_Session.reset();
        m_Raw.clear();
        FreeSocketLibrary();
    }

    // Builds what a session needs from the fixture's parts. It holds pointers to the description,
    // sink, link and config and a clock that captures the fixture, so these must outlive the
    // session. Time comes from the hub, which lets a test pass a timeout by advancing it instead
    // of waiting.
    SSessionContext Context(IDatagramLink* link)
    {
        SSessionContext context;
        context.m_pDescription = &m_Description;
        // Indexed by slot and holding player numbers, with 0 for a slot nobody plays: slot 0 is
        // player 1, slot 1 is empty, slot 2 is player 2 and slot 3 is player 3.
        context.m_abySlotPlayer = {1, 0, 2, 3, 0, 0, 0, 0};
        context.m_pLink = link;
        context.m_pEvents = &m_Sink;
        context.m_Clock = [this] { return m_Hub.Now(); };
        context.m_pConfig = &m_Config;
        return context;
    }
    CNetSession& MakeSession()
    {
        m_Session = std::make_unique<CNetSession>(true, Context(m_SelfLink.get()));
        EXPECT_FALSE(m_Session->HasTransportError());
        return *m_Session;
    }
    // Sends to this machine's address through the named machine's transport. A failed ASSERT in a
    // helper leaves only the helper, so the test that called it goes on and fails at its later
    // checks as well.
    void SendFrom(uint32_t from, const TBytes& message, bool reliable = true)
    {
        ASSERT_TRUE(m_Raw[from]->Send(SELF, PORT, message.data(), int32_t(message.size()), reliable, true));
    }
    static TBytes Bare(uint16_t id)
    {
        TBytes out;
        NetWire::WriteBareMessage(id, out);
        return out;
    }
    static TBytes EmptyTick(uint32_t tick, uint8_t player)
    {
        TBytes out;
        NetWire::WriteEmptyTick({tick, player}, out);
        return out;
    }
    // Makes a tick message with one event. The index is the sender's slot, and the event's own
    // player is left unset: the receiving session fills it in from the sender, as the hostile
    // datagram test checks on the filed event.
    static TBytes TickEvents(uint32_t tick, uint8_t index, uint32_t type)
    {
        NetWire::STickEvents record;
        record.m_uTick = tick;
        record.m_bySenderIndex = index;
        NetWire::SWireEvent event;
        event.m_uType = type;
        event.m_iParam1 = 4;
        event.m_Ids = {17};
        record.m_Events.push_back(event);
        TBytes out;
        EXPECT_TRUE(NetWire::WriteTickEvents(record, out));
        return out;
    }
    // The last word of the default data has a zero high byte, which is the end a chat line needs.
    // The same line ending in 0x2121 has none and is refused as EVENT_KIND.
    static TBytes LogicEvent(uint32_t type, uint8_t player, std::vector<uint16_t> data = {0x6968, 0x0021})
    {
        NetWire::SWireEvent event;
        event.m_uType = type;
        event.m_byPlayer = player;
        event.m_Ids = std::move(data);
        TBytes out;
        EXPECT_TRUE(NetWire::WriteLogicEvent(NetWire::LOGIC_EVENT, event, out));
        return out;
    }
    static TBytes StillHere(uint8_t index)
    {
        TBytes out;
        NetWire::WriteStillHere({index}, out);
        return out;
    }
    // This machine, a direct client, brought to the running game with a
    // queue the loading made: three players, ticks from 0, lead 11.
    CNetSession& RunningClient()
    {
        CNetSession& session = MakeSession();
        session.GetPeers().Add(HOST, 0);
        session.GetPeers().Add(THIRD, 3);
        session.JoinGame(true);
        EXPECT_EQ(session.GetState(), NS_CLIENT_REJOIN);
        SendFrom(HOST, Bare(1017));
        session.Update();
        EXPECT_EQ(session.GetState(), NS_CLIENT_LOADING);
        // Has to come before the host's 1019 is handled. The table leads from the loading state 25
        // to the waiting state 27 on 1020, and 1019 has a row to the running state 17 only from
        // 27, not from 25.
        session.PostEvent(SE_LOCAL_LOADED);
        SendFrom(HOST, Bare(1019));
        session.Update();
        EXPECT_EQ(session.GetState(), NS_RUNNING);
        return session;
    }
    // Which ticks of which columns have their counts, and the commands held.
    static std::vector<int> Announced(CLogicEventQueue& queue)
    {
        // Flattens what the queue knows into one list that is only compared for equality. If the
        // list is the same before and after a datagram, that datagram announced no count and filed
        // no command in the ticks and slots looked at.
        std::vector<int> seen;
        for (int32_t tick = 0; tick < 60; ++tick)
            for (int column = 0; column < queue.GetPlayerCount(); ++column)
                seen.push_back(queue.HasExpectedCount(tick, column) ? 1 : 0);
        for (int row = 0; row < queue.GetRowCount(); ++row)
            for (int column = 0; column < queue.GetPlayerCount(); ++column)
                seen.push_back(queue.GetSlot(row, column)->GetEventCount());
        return seen;
    }

    SNetConfig m_Config;
    CMemoryLinkHub m_Hub;
    CGameType m_Description;
    CRecordingSink m_Sink;
    std::unique_ptr<IDatagramLink> m_SelfLink;
    std::map<uint32_t, std::unique_ptr<IDatagramLink>> m_RawLinks;
    std::map<uint32_t, std::unique_ptr<CSocketTransport>> m_Raw;
    std::unique_ptr<CNetSession> m_Session;
};

TEST_F(SessionTest, WithoutALinkANetworkSessionReportsItsTransportMissing)
{
    CNetSession session(true, Context(nullptr));
    EXPECT_TRUE(session.HasTransportError());
    // Now the link is good but the socket library is gone, and that alone must give a transport
    // error too.
    FreeSocketLibrary();
    CNetSession unloaded(true, Context(m_SelfLink.get()));
    EXPECT_TRUE(unloaded.HasTransportError());
}

TEST_F(SessionTest, DirectStartsTakeHostAndClientToTheirWaitingStates)
{
    CNetSession& client = MakeSession();
    EXPECT_TRUE(client.Update()) << "nothing hosted or joined";
    client.JoinGame(true);
    EXPECT_TRUE(client.IsClient());
    EXPECT_FALSE(client.IsHost());
    EXPECT_EQ(client.GetState(), NS_CLIENT_REJOIN);
    // Update answers false once the session waits for the others, where it answered true before
    // anything was hosted or joined.
    EXPECT_FALSE(client.Update());

    // HOST already has a raw link in the fixture, so this host gets an address of its own,
    // 10.0.0.5.
    auto hostLink = m_Hub.CreateLink(Address(5));
    CNetSession host(true, Context(hostLink.get()));
    host.HostGame(true);
    EXPECT_TRUE(host.IsHost());
    EXPECT_EQ(host.GetState(), NS_HOST_WAIT_JOINS);
    CNetSession lobby(false, Context(nullptr));
    lobby.JoinGame(false);
    EXPECT_EQ(lobby.GetState(), NS_CLIENT_IDLE);
}

TEST_F(SessionTest, AGameStartingThatOvertookTheConfirmationImpliesIt)
{
    CNetSession& session = MakeSession();
    session.JoinGame(true);
    ASSERT_EQ(session.GetPeers().GetCount(), 2) << "the slots' other machines";
    // The same message first comes from a machine outside the game and then from a player who is
    // not the host. Each is counted under its own reason and neither moves the state, so the move
    // further down can come only from the host's message.
    SendFrom(STRANGER, Bare(1017));
    SendFrom(THIRD, Bare(1017));
    session.Update();
    EXPECT_EQ(session.GetState(), NS_CLIENT_REJOIN);
    EXPECT_EQ(session.GetDropCount(ESessionDrop::STRANGER), 1u);
    EXPECT_EQ(session.GetDropCount(ESessionDrop::NOT_FROM_HOST), 1u);
    SendFrom(HOST, Bare(1017));
    session.Update();
    // In the table 1017 has a single row, from state 11 to 25. The session therefore has to supply
    // the missed confirmation itself before this message can move it, or a client whose
    // confirmation came late would hang in the rejoin state.
    EXPECT_EQ(session.GetState(), NS_CLIENT_LOADING);
}

TEST_F(SessionTest, ATickMessageBeforeTheStartImpliesIt)
{
    CNetSession& session = MakeSession();
    session.GetPeers().Add(HOST, 0);
    session.GetPeers().Add(THIRD, 3);
    session.JoinGame(true);
    SendFrom(HOST, Bare(1017));
    session.Update();
    // Another machine may already run while this one still loads. Its tick is taken without a
    // change of state, since the loading state has rows of its own for tick messages, and nothing
    // is counted as dropped.
    SendFrom(THIRD, EmptyTick(2, 3));
    session.Update();
    EXPECT_EQ(session.GetState(), NS_CLIENT_LOADING) << "taken while loading";
    session.PostEvent(SE_LOCAL_LOADED);
    EXPECT_EQ(session.GetState(), NS_CLIENT_START_WAIT);
    // The waiting state has no row for a tick message, so the session has to take it as proof that
    // the game has started and run the missed start first. Only then does the tick find the
    // running state.
    SendFrom(THIRD, EmptyTick(4, 3));
    session.Update();
    EXPECT_EQ(session.GetState(), NS_RUNNING);
    EXPECT_EQ(session.GetDropTotal(), 0u);
}

struct SHostileCase
{
    const char* m_pName;
    uint32_t m_uFrom;
    TBytes m_Message;
    std::optional<ESessionDrop> m_Drop;  // none: taken
};

// Works on its own copy, so one good message can serve several cases. The checked at() throws for
// an offset past the end instead of writing outside the message.
TBytes Patched(TBytes bytes, size_t at, uint8_t value)
{
    bytes.at(at) = value;
    return bytes;
}

TEST_F(SessionTest, HostileDatagramsIntoARunningGameAreDroppedAndCountedAndTheRestTaken)
{
    CNetSession& session = RunningClient();
    CLogicEventQueue& queue = *session.GetQueue();
    const int rows = queue.GetRowCount();
    // 1054: id, repeated id, count word at 4, index at 8, tick, then the
    // event record with its id size at 41.
    const TBytes goodTicks = TickEvents(4, 3, 5014);
    // The order of the cases matters. The first two complete ticks 2 and 4 for the third machine,
    // and later bad messages name tick 2 again yet must be dropped for their own fault, not as
    // TICK_COMPLETE. So sender, player and event kind are judged before completeness. The tick
    // cases mark the bounds: the current tick 0 is refused, and so is the first tick beyond the
    // rows.
    const std::vector<SHostileCase> cases = {
        {"an empty tick of the sender's", THIRD, EmptyTick(2, 3), std::nullopt},
        {"tick events of the sender's", THIRD, goodTicks, std::nullopt},
        {"a forged player", THIRD, EmptyTick(2, 1), ESessionDrop::FORGED_PLAYER},
        {"a forged sender slot", THIRD, TickEvents(2, 0, 5014), ESessionDrop::FORGED_PLAYER},
        {"the tick running now", THIRD, EmptyTick(0, 3), ESessionDrop::TICK_RANGE},
        {"a tick beyond the rows", THIRD, EmptyTick(uint32_t(rows), 3), ESessionDrop::TICK_RANGE},
        {"a tick far beyond", THIRD, EmptyTick(0xFFFFFFF0u, 3), ESessionDrop::TICK_RANGE},
        {"16 events", THIRD, Patched(goodTicks, 4, 16), ESessionDrop::MALFORMED},
        {"an odd id size", THIRD, Patched(goodTicks, 41, 1), ESessionDrop::MALFORMED},
        {"a chat line in a tick", THIRD, TickEvents(2, 3, 4005), ESessionDrop::EVENT_KIND},
        {"the tick mark", HOST, Bare(1005), ESessionDrop::NEVER_SENT},
        {"the single event", HOST, Bare(1021), ESessionDrop::NEVER_SENT},
        {"a ring command at once", THIRD, LogicEvent(5014, 3), ESessionDrop::EVENT_KIND},
        {"a lag report from a client", THIRD, LogicEvent(4007, 3), ESessionDrop::EVENT_KIND},
        {"a lag report from the host", HOST, LogicEvent(4007, 1), std::nullopt},
        {"a chat line of another's", THIRD, LogicEvent(4005, 2), ESessionDrop::FORGED_PLAYER},
        {"a chat line", THIRD, LogicEvent(4005, 3), std::nullopt},
        {"a chat line without its end", THIRD, LogicEvent(4005, 3, {0x6968, 0x2121}), ESessionDrop::EVENT_KIND},
        {"a stranger's empty tick", STRANGER, EmptyTick(2, 3), ESessionDrop::STRANGER},
        {"a stranger's start", STRANGER, Bare(1019), ESessionDrop::STRANGER},
        {"a start from a client", THIRD, Bare(1019), ESessionDrop::NOT_FROM_HOST},
        {"a local event on the wire", HOST, Bare(1015), ESessionDrop::UNKNOWN_ID},
        {"an id nobody uses", HOST, Bare(2000), ESessionDrop::UNKNOWN_ID},
        {"still here for another", THIRD, StillHere(0), ESessionDrop::FORGED_PLAYER},
        {"still here", THIRD, StillHere(3), std::nullopt},
        {"a cut record", THIRD, TBytes{0x1F, 0x04, 2, 0}, ESessionDrop::MALFORMED},
    };
    for (const SHostileCase& test : cases)
    {
        SCOPED_TRACE(test.m_pName);
        const uint64_t taken = session.GetTakenCount();
        // Only the counter of the expected reason is read. A datagram dropped for another reason
        // leaves it unchanged, and the case fails even though the datagram was dropped.
        const uint64_t dropped = test.m_Drop ? session.GetDropCount(*test.m_Drop) : 0;
        const uint64_t total = session.GetDropTotal();
        const std::vector<int> announced = Announced(queue);
        SendFrom(test.m_uFrom, test.m_Message);
        session.Update();
        if (test.m_Drop)
        {
            EXPECT_EQ(session.GetDropCount(*test.m_Drop), dropped + 1);
            EXPECT_EQ(session.GetTakenCount(), taken);
            // Being counted is not enough: the queue must look exactly as it did before, so a
            // message refused halfway has left no part of itself behind.
            EXPECT_EQ(Announced(queue), announced);
        }
        else
        {
            EXPECT_EQ(session.GetDropTotal(), total);
            EXPECT_EQ(session.GetTakenCount(), taken + 1);
        }
        EXPECT_EQ(session.GetState(), NS_RUNNING);
    }
    // What was taken is filed in the sender's column, in its name, unmarked.
    EXPECT_TRUE(queue.HasExpectedCount(2, 2));
    // Column 2 belongs to player 3, because the columns count players and pass over the empty slot
    // 1, although the message itself names slot 3. Column 0, the host's, has heard nothing for
    // tick 4.
    EXPECT_TRUE(queue.HasExpectedCount(4, 2));
    EXPECT_FALSE(queue.HasExpectedCount(4, 0));
    const CLogicEventSlot& filed = *queue.GetSlot(4, 2);
    ASSERT_EQ(filed.GetEventCount(), 1);
    EXPECT_EQ(filed.GetEvent(0).m_uType, 5014u);
    EXPECT_EQ(filed.GetEvent(0).m_byPlayer, 3);
    EXPECT_EQ(filed.GetEvent(0).m_byAfterPlayer, 0);
    EXPECT_EQ(filed.GetEvent(0).m_uTimeStamp, 4u);
    ASSERT_EQ(filed.GetEvent(0).GetIdCount(), 1);
    EXPECT_EQ(filed.GetEvent(0).m_pIds[0], 17);
    EXPECT_EQ(session.GetLagCount(3), 2);
    // The lag report and the chat line went to this machine's player at once.
    using TAtOnce = std::tuple<uint32_t, uint8_t, uint32_t>;
    EXPECT_EQ(m_Sink.m_AtOnce, (std::vector<TAtOnce>{{4007, 1, 0}, {4005, 3, 0}}));
    // The sum of how far ahead the accepted ticks were: 2 and 4 against the current tick 0, so 6
    // over two messages. The dropped ones add nothing to either number.
    EXPECT_EQ(session.GetLagSum(3), 2 + 4);

    // A tick of the sender's already complete: a repeat, or another
    // machine's datagram under its address.
    const std::vector<int> announced = Announced(queue);
    // The first complete word on a tick stands. The empty tick must not wipe out the command filed
    // for tick 4, and the repeat must not file it twice.
    SendFrom(THIRD, EmptyTick(4, 3));
    SendFrom(THIRD, goodTicks);
    session.Update();
    EXPECT_EQ(session.GetDropCount(ESessionDrop::TICK_COMPLETE), 2u);
    EXPECT_EQ(Announced(queue), announced);
}

// Sends 600 datagrams before a single pass. The first pass takes 512 and leaves the other 88 to
// the second, so a flood can hold up one Update only so long and nothing waiting is lost.
TEST_F(SessionTest, AFloodIsTakenAtMost512DatagramsAPass)
{
    CNetSession& session = RunningClient();
    const uint64_t before = session.GetTakenCount();
    for (int i = 0; i < 600; ++i)
        SendFrom(THIRD, Bare(1040), false);
    session.Update();
    EXPECT_EQ(session.GetTakenCount() - before, 512u);
    session.Update();
    EXPECT_EQ(session.GetTakenCount() - before, 600u);
}

TEST_F(SessionTest, WaitingStatesGiveUpAfterTheirTimeouts)
{
    // The limit itself still waits: after exactly 1000 ms the host stays, and at 1001 it goes on.
    // Giving up here means moving ahead without those who are missing: the host starts loading
    // with nobody joined, and the client further down runs without the host's start message.
    m_Config.m_iHostJoinTimeout = 1000;
    m_Config.m_iClientStartTimeout = 500;
    {
        auto hostLink = m_Hub.CreateLink(Address(5));
        CNetSession host(true, Context(hostLink.get()));
        host.HostGame(true);
        host.Update();  // arms the wait
        m_Hub.Advance(1000);
        host.Update();
        EXPECT_EQ(host.GetState(), NS_HOST_WAIT_JOINS);
        m_Hub.Advance(1);
        host.Update();
        EXPECT_EQ(host.GetState(), NS_HOST_LOADING);
    }
    CNetSession& client = MakeSession();
    client.GetPeers().Add(HOST, 0);
    client.JoinGame(true);
    SendFrom(HOST, Bare(1017));
    client.Update();
    client.PostEvent(SE_LOCAL_LOADED);
    // The wait counts from the first Update in the new state, not from the event that led there.
    // Without this pass the 500 ms would begin only at the next one.
    client.Update();
    m_Hub.Advance(500);
    client.Update();
    EXPECT_EQ(client.GetState(), NS_CLIENT_START_WAIT);
    m_Hub.Advance(1);
    client.Update();
    EXPECT_EQ(client.GetState(), NS_RUNNING);
}

TEST_F(SessionTest, ARejoiningClientRetriesOnceASecondThenGivesUpOnce)
{
    m_Config.m_iRejoinTimeout = 2000;
    CNetSession& session = MakeSession();
    session.JoinGame(true);
    session.Update();
    for (int second = 1; second <= 5; ++second)
    {
        m_Hub.Advance(999);
        session.Update();
        m_Hub.Advance(1);
        session.Update();
        // The first Update starts the count. At second 2 exactly 2000 ms have passed, which is not
        // yet over the limit, so the message is there by second 3. It must then stay at one
        // through seconds 4 and 5.
        const size_t expected = second >= 3 ? 1 : 0;
        ASSERT_EQ(m_Sink.m_Messages.size(), expected) << second;
    }
    EXPECT_EQ(m_Sink.m_Messages[0].first, CNetSession::TEXT_REJOIN_FAILED);
    EXPECT_EQ(m_Sink.m_Messages[0].second, ESessionScreen::MAIN_MENU);
}

TEST_F(SessionTest, AJoinRequestUnansweredRaisesTheTimeoutEventEachPeriod)
{
    m_Config.m_iStartTimeout = 3000;
    CNetSession& session = MakeSession();
    session.JoinGame(false);
    session.PostEvent(SE_SEND_JOIN_REQUEST);
    ASSERT_EQ(session.GetState(), NS_CLIENT_JOINING);
    session.Update();
    m_Hub.Advance(3000);
    session.Update();
    EXPECT_TRUE(m_Sink.m_Events.empty());
    m_Hub.Advance(1);
    session.Update();
    EXPECT_EQ(m_Sink.m_Events, std::vector<uint32_t>{CNetSession::JOIN_TIMEOUT_EVENT});
    // The period starts afresh when the event is raised, so a second one needs more than 3000 ms
    // again: the events come at 3001 and 6002.
    m_Hub.Advance(3001);
    session.Update();
    EXPECT_EQ(m_Sink.m_Events.size(), 2u);
}

TEST_F(SessionTest, SlotsAndAddressesAnswerMinusOneForAStranger)
{
    CNetSession& session = MakeSession();
    EXPECT_EQ(session.PlayerIndexOfAddress(HOST), 0);
    EXPECT_EQ(session.PlayerIndexOfAddress(THIRD), 3);
    EXPECT_EQ(session.PlayerIndexOfAddress(STRANGER), -1);
    // Slot 1 holds address 0, so a plain search through the slots would answer 1 here. An empty
    // slot must not be found by its address.
    EXPECT_EQ(session.PlayerIndexOfAddress(0), -1) << "the empty slot's address";
    EXPECT_EQ(session.LocalPlayerIndex(), 2);
    EXPECT_TRUE(session.IsLocalAddress(SELF));
    EXPECT_FALSE(session.IsLocalAddress(HOST));
    CNetSession offline(false, Context(nullptr));
    // A session without network counts even the host's address as its own machine, has no name for
    // it and reaches nobody when it sends.
    EXPECT_TRUE(offline.IsLocalAddress(HOST));
    EXPECT_EQ(offline.GetAddressText(HOST), "Unknown");
    EXPECT_EQ(offline.SendToAllPeers(1040, {}, {}, false), 0);
}

TEST_F(SessionTest, AnEventToPlayersGoesToTheOtherHumansOfTheMaskAndToThisOneAtOnce)
{
    CNetSession& session = MakeSession();
    // Tells the session which player sits at this machine. In the masks bit 0 is player 1, so
    // 0b110 names player 2, who is here, and player 3 at the third machine, and leaves out the
    // host.
    session.GetContext().m_LocalPlayer = [] { return 2; };
    CSgn_Logic line(4005, 0, 0, 2);
    const uint16_t text[] = {0x6968, 0x0000};
    line.SetIds(text, 2);
    // Players 2 and 3: the third machine and this one, not the host.
    session.SendLogicEventToPlayers(line, 0b110);
    const uint8_t* payload = nullptr;
    int32_t length = 0;
    ASSERT_TRUE(m_Raw[THIRD]->Receive(payload, length));
    ASSERT_GT(length, 2);
    const auto read = NetWire::ReadMessage(std::span<const uint8_t>(payload, size_t(length)));
    ASSERT_TRUE(read);
    ASSERT_EQ(read.Value().m_uId, NetWire::LOGIC_EVENT);
    const auto event = NetWire::ReadLogicEvent(NetWire::LOGIC_EVENT, read.Value().m_Data);
    ASSERT_TRUE(event) << event.Reason();
    EXPECT_EQ(event.Value().m_uType, 4005u);
    EXPECT_EQ(event.Value().m_byPlayer, 2);
    EXPECT_EQ(event.Value().m_Ids, (std::vector<uint16_t>{0x6968, 0}));
    EXPECT_FALSE(m_RawLinks[HOST]->Readable()) << "not in the mask";
    ASSERT_EQ(m_Sink.m_AtOnce.size(), 1u);
    EXPECT_EQ(std::get<0>(m_Sink.m_AtOnce[0]), 4005u);

    // A computer player's event stays on this machine.
    line.m_byAfterPlayer = ILogicCommandPort::COMPUTER_PLAYER_MARK;
    // The mask names everybody, yet neither other machine gets a datagram. The sink still gets the
    // event, its second.
    session.SendLogicEventToPlayers(line, 0xFF);
    EXPECT_FALSE(m_RawLinks[THIRD]->Readable());
    EXPECT_FALSE(m_RawLinks[HOST]->Readable());
    EXPECT_EQ(m_Sink.m_AtOnce.size(), 2u);
    // Sending leaves the ids with the caller. The sink has freed the ids of both deliveries by
    // now, and this buffer could still be sent a second time, so each delivery carried a copy.
    line.FreeIds();
}

// The host judges a player's pace on more than 20 tick messages: far
// ahead asks it to slow down (+35), less than 3 ticks ahead to speed up
// (-35), in between nothing; then it counts afresh.
TEST_F(SessionTest, TheHostAsksAPlayerWhoseTicksComeTooEarlyOrLateToChangePace)
{
    struct SCase
    {
        int32_t m_iAhead;
        std::optional<int32_t> m_Step;
    };
    for (const SCase test : {SCase{20, 35}, SCase{1, -35}, SCase{8, std::nullopt}})
    {
        SCOPED_TRACE(test.m_iAhead);
        // A real session takes the host's address in this test, so the fixture's raw link and
        // transport there have to go first.
        m_RawLinks[HOST].reset();
        m_Raw.erase(HOST);
        auto hostLink = m_Hub.CreateLink(HOST);
        CNetSession host(true, Context(hostLink.get()));
        host.HostGame(true);
        host.GetPeers().Add(THIRD, 3);
        // The three events take the host from waiting for joins through loading to the running
        // game without any messages. Their order matters, and the queue used below exists only
        // after loading.
        host.PostEvent(SE_ALL_JOINED);
        host.PostEvent(SE_LOCAL_LOADED);
        host.PostEvent(SE_START_RUNNING);
        ASSERT_EQ(host.GetState(), NS_RUNNING);
        ASSERT_NE(host.GetQueue(), nullptr);
        CLogicEventQueue& queue = *host.GetQueue();
        // The largest lead tried, 20, has to stay below the row count, or the session would drop
        // those ticks as out of range and count no samples.
        ASSERT_EQ(queue.GetRowCount(), 24);
        for (int sample = 0; sample < 21; ++sample)
        {
            // The length is 7: two bytes of id, four of tick and one of player. The temporary
            // message lives until the call returns, so its data stays valid.
            m_Raw[THIRD]->Send(HOST, PORT, EmptyTick(uint32_t(queue.GetCurrentTick() + test.m_iAhead), 3).data(), 7,
                               false, false);
            host.Update();
            // Row and tick number are stepped together by hand after each sample, so the next
            // message is again the same number of ticks ahead.
            queue.AdvanceRow();
            queue.SetCurrentTick(queue.GetCurrentTick() + 1);
            // The 20th sample is only counted. The 21st makes it more than 20, so the host judges
            // the pace and sets the count back to 0.
            if (sample == 19)
            {
                EXPECT_EQ(host.GetLagCount(3), 20);
            }
        }
        EXPECT_EQ(host.GetLagCount(3), 0) << "counted afresh";
        // What the third machine got besides the game starting.
        std::vector<TBytes> events;
        while (m_RawLinks[THIRD]->Readable())
        {
            const uint8_t* payload = nullptr;
            int32_t length = 0;
            ASSERT_TRUE(m_Raw[THIRD]->Receive(payload, length));
            // Picks out the logic events by the id in the first two bytes, low byte first, and
            // passes over the rest, such as the message that the game is starting.
            if (length > 2 && payload[0] == uint8_t(NetWire::LOGIC_EVENT) && payload[1] == NetWire::LOGIC_EVENT >> 8)
                events.emplace_back(payload, payload + length);
        }
        if (!test.m_Step)
        {
            EXPECT_TRUE(events.empty());
            continue;
        }
        ASSERT_EQ(events.size(), 1u);
        const auto read = NetWire::ReadMessage(events[0]);
        ASSERT_TRUE(read);
        const auto event = NetWire::ReadLogicEvent(NetWire::LOGIC_EVENT, read.Value().m_Data);
        ASSERT_TRUE(event);
        EXPECT_EQ(event.Value().m_uType, CNetSession::LAG_EVENT);
        EXPECT_EQ(event.Value().m_iParam1, *test.m_Step);
        EXPECT_EQ(event.Value().m_byPlayer, 1) << "in the host's own name";
    }
}

TEST_F(SessionTest, SendToAllPeersReachesEveryPeerOnce)
{
    CNetSession& session = MakeSession();
    EXPECT_EQ(session.SendToAllPeers(1040, {}, {}, false), 0);
    session.GetPeers().Add(HOST, 0);
    session.GetPeers().Add(THIRD, 3);
    const TBytes data = {1, 2, 3};
    EXPECT_EQ(session.SendToAllPeers(1036, data, data, true), 2);
    for (const uint32_t peer : {HOST, THIRD})
    {
        const uint8_t* payload = nullptr;
        int32_t length = 0;
        ASSERT_TRUE(m_Raw[peer]->Receive(payload, length));
        ASSERT_EQ(length, 8);
        // The id 1036 is 0x040C and goes out low byte first, as 0C 04. The two data parts follow
        // directly one after the other, which makes 2 + 3 + 3 = 8 bytes.
        EXPECT_EQ(TBytes(payload, payload + length), (TBytes{0x0C, 0x04, 1, 2, 3, 1, 2, 3}));
        EXPECT_EQ(m_Raw[peer]->GetLastSenderAddress(), SELF);
    }
    EXPECT_FALSE(m_RawLinks[STRANGER]->Readable());
}
// Three machines start a game whose players they know: the host and two
// clients, slot 1 empty, through joining, loading and the start.
TEST_F(SessionTest, ADirectStartOfThreeReachesTheRunningGameEverywhere)
{
    // Sessions take all three addresses here, so the raw transports go, then their links, then
    // this machine's unused link.
    m_Raw.clear();
    m_RawLinks.clear();
    m_SelfLink.reset();
    const uint32_t addresses[] = {HOST, SELF, THIRD};
    std::vector<std::unique_ptr<IDatagramLink>> links;
    // Sized once and never grown, because each context keeps a pointer to its sink and a growing
    // vector would move them.
    std::vector<CRecordingSink> sinks(3);
    std::vector<std::unique_ptr<CNetSession>> sessions;
    // The description's lead time rules the queue's lead.
    m_Description.m_iTimeDelay = 710;
    for (int i = 0; i < 3; ++i)
    {
        links.push_back(m_Hub.CreateLink(addresses[i]));
        SSessionContext context = Context(links.back().get());
        context.m_pEvents = &sinks[size_t(i)];
        // The same program checks on all three machines. The host refuses a joiner whose version
        // or checksum differs, as the last session test here shows.
        context.m_LocalChecks = {0x10000, 1, 0xC0FFEE, 0, 0};
        sessions.push_back(std::make_unique<CNetSession>(true, std::move(context)));
    }
    CNetSession& host = *sessions[0];
    host.HostGame(true);
    sessions[1]->JoinGame(true);
    sessions[2]->JoinGame(true);
    EXPECT_EQ(sessions[1]->GetPeers().GetCount(), 2) << "the host and the other client";
    EXPECT_EQ(sessions[1]->GetPeers().GetAddress(0), HOST);
    const auto passes = [&](int count, auto&& after) {
        for (int i = 0; i < count; ++i)
        {
            m_Hub.Advance(100);
            for (auto& session : sessions)
                session->Update();
            after();
        }
    };
    // 30 passes of 100 ms are 3 seconds, far below the host's default join timeout of 45000 ms.
    // The host is loading afterwards because everyone joined, not because it gave up waiting.
    passes(30, [] {});
    EXPECT_EQ(host.GetState(), NS_HOST_LOADING);
    EXPECT_EQ(host.GetPeers().GetCount(), 2);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(sinks[size_t(i)].m_StateEvents, std::vector<int32_t>{CNetSession::STATE_EVENT_LOAD}) << i;
        ASSERT_NE(sessions[size_t(i)]->GetQueue(), nullptr) << i;
        EXPECT_EQ(sessions[size_t(i)]->GetQueue()->GetLead(), 10);
        EXPECT_EQ(sessions[size_t(i)]->GetQueue()->GetPlayerCount(), 3);
    }
    EXPECT_EQ(sessions[1]->GetState(), NS_CLIENT_LOADING);
    // The games load one after another, the host's in the middle.
    for (const int i : {2, 0, 1})
    {
        // The third machine finishes before the host and this machine after it, so one client's
        // answer comes while the host still loads and the other when the host is already waiting.
        sessions[size_t(i)]->PostEvent(SE_LOCAL_LOADED);
        passes(3, [] {});
    }
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(sessions[size_t(i)]->GetState(), NS_RUNNING) << i;
        EXPECT_EQ(sinks[size_t(i)].m_StateEvents.back(), CNetSession::STATE_EVENT_RUN) << i;
        EXPECT_EQ(sessions[size_t(i)]->GetDropTotal(), 0u) << i;
    }
}

// After the direct start the three machines run ticks in lock-step: every
// machine runs every player's commands at the same tick in the same order.
// On a link that loses a fifth of the datagrams, delays and repeats some.
TEST_F(SessionTest, ThreeMachinesRunTheSameCommandsAtTheSameTicks)
{
    m_Raw.clear();
    m_RawLinks.clear();
    m_SelfLink.reset();
    // Far below the default of 4000, so that lost datagrams go out again soon enough for the game
    // to keep moving within the passes counted below.
    m_Config.m_iResendInterval = 100;
    const uint32_t addresses[] = {HOST, SELF, THIRD};
    const int players[] = {1, 2, 3};
    // Declared before the faulty links, which refer to these, and before the sessions, which point
    // to the faulty links. Locals are destroyed in reverse order, so each user goes before what it
    // uses.
    std::vector<std::unique_ptr<IDatagramLink>> hubLinks;
    std::vector<std::unique_ptr<IDatagramLink>> links;
    std::vector<CRecordingSink> sinks(3);
    std::vector<uint32_t> stamps(3, 0);
    std::vector<std::unique_ptr<CNetSession>> sessions;
    for (size_t i = 0; i < 3; ++i)
    {
        hubLinks.push_back(m_Hub.CreateLink(addresses[i]));
        SLinkFaults faults;
        std::string problem;
        // Each link gets a seed of its own, 3, 4 and 5, so the three do not share one pattern of
        // faults.
        ASSERT_TRUE(SLinkFaults::Parse("loss=20,dup=5,jitter=30,seed=" + std::to_string(i + 3), faults, problem))
            << problem;
        links.push_back(std::make_unique<CFaultyLink>(*hubLinks.back(), faults));
        SSessionContext context = Context(links.back().get());
        context.m_pEvents = &sinks[i];
        context.m_StampingTick = [&stamps, i] { return stamps[i]; };
        context.m_LocalPlayer = [player = players[i]] { return player; };
        sessions.push_back(std::make_unique<CNetSession>(true, std::move(context)));
    }
    sessions[0]->HostGame(true);
    sessions[1]->JoinGame(true);
    sessions[2]->JoinGame(true);
    for (int pass = 0; pass < 100; ++pass)
    {
        m_Hub.Advance(100);
        for (auto& session : sessions)
            session->Update();
    }
    for (auto& session : sessions)
        session->PostEvent(SE_LOCAL_LOADED);
    for (int pass = 0; pass < 100; ++pass)
    {
        m_Hub.Advance(100);
        for (auto& session : sessions)
            session->Update();
    }
    for (auto& session : sessions)
        ASSERT_EQ(session->GetState(), NS_RUNNING);

    using TRan = std::tuple<int32_t, uint32_t, int32_t, int32_t, uint8_t, uint8_t>;
    std::vector<std::vector<TRan>> ran(3);
    std::vector<int32_t> ticksRun(3, 0);
    constexpr int32_t TICKS = 200;
    // Ends when the slowest machine has run 200 ticks. The bound of 20000 passes, 100 seconds of
    // hub time, keeps a stalled game from looping for ever; the check of ticksRun below then
    // reports the stall.
    for (int pass = 0; pass < 20000 && *std::min_element(ticksRun.begin(), ticksRun.end()) < TICKS; ++pass)
    {
        m_Hub.Advance(5);
        for (size_t i = 0; i < 3; ++i)
        {
            CNetSession& session = *sessions[i];
            if (ticksRun[i] >= TICKS)
            {
                // A machine that is done with its ticks still has to update. The others may miss
                // datagrams it sent, and without its repeats and answers they could be held at a
                // tick for good.
                session.Update();
                continue;
            }
            // Taken before Update, because the session reads the stamp through its context.
            // Commands made in this step carry the same tick number.
            stamps[i] = uint32_t(session.GetSendTick());
            session.Update();
            // Called with false it only asks whether the next tick may run. If a player's commands
            // for that tick are still missing, the machine leaves the rest of the step out and
            // asks again 5 ms later; called with true it moves on.
            if (!session.AdvanceTick(false))
                continue;
            session.AdvanceTick(true);
            const int32_t tick = session.GetCurrentTick();
            ++ticksRun[i];
            // An event whose player is 0 marks that nothing more is due in this tick.
            for (CSgn_Logic due = session.PopDueEvent(); due.m_byPlayer != 0; due = session.PopDueEvent())
            {
                ran[i].emplace_back(tick, due.m_uType, due.m_iParam1, due.m_iParam2, due.m_byPlayer,
                                    uint8_t(due.GetIdCount()));
                due.FreeIds();
            }
            // Each player commands something every few ticks, with ids.
            if (tick % (3 + int32_t(i)) == 0)
            {
                // The parameters hold the tick it was made in and the player who made it, so the
                // checks below can compare them with when and in whose name it ran. The machines
                // command every 3rd, 4th and 5th tick: about 66, 50 and 40 times in 200 ticks,
                // well above the 20 asked for.
                CSgn_Logic command(5014, tick, players[i], uint8_t(players[i]));
                const uint16_t ids[] = {uint16_t(tick), 7};
                command.SetIds(ids, 2);
                command.m_uTimeStamp = stamps[i];
                session.QueueLogicEvent(command, false);
            }
            // Comes after the tick's commands are queued, so that they go out with this tick's
            // message.
            session.SendTickEvents();
        }
    }
    for (size_t i = 0; i < 3; ++i)
        ASSERT_GE(ticksRun[i], TICKS) << i;
    // Compare the ticks every machine ran.
    const auto upTo = [&](const std::vector<TRan>& all, int32_t last) {
        std::vector<TRan> some;
        for (const TRan& entry : all)
            if (std::get<0>(entry) <= last)
                some.push_back(entry);
        return some;
    };
    const int32_t common = *std::min_element(ticksRun.begin(), ticksRun.end());
    const auto reference = upTo(ran[0], common);
    // Indexed by player number, 1 to 3; entry 0 stays unused.
    std::array<int, 4> byPlayer{};
    for (const TRan& entry : reference)
    {
        ++byPlayer[std::get<4>(entry)];
        EXPECT_EQ(std::get<3>(entry), std::get<4>(entry)) << "run in its own player's name";
        EXPECT_EQ(std::get<5>(entry), 2);
        EXPECT_GT(std::get<0>(entry), std::get<2>(entry)) << "run after it was made";
    }
    EXPECT_GT(byPlayer[1], 20);
    EXPECT_GT(byPlayer[2], 20);
    EXPECT_GT(byPlayer[3], 20);
    // Compares whole lists, so a different order within one tick fails just as a missing command
    // or another tick does.
    EXPECT_EQ(upTo(ran[1], common), reference);
    EXPECT_EQ(upTo(ran[2], common), reference);
    // The links repeat and delay datagrams, and a repeated tick that reached the session's filter
    // would count as TICK_COMPLETE. A total of zero means the repeats were caught below it.
    for (auto& session : sessions)
        EXPECT_EQ(session->GetDropTotal(), 0u);
}

TEST_F(SessionTest, AJoinerOfAnotherVersionOrChecksumIsRefusedWithItsMessage)
{
    // The first joiner differs from the host only in the version, 0x10001 against 0x10000, the
    // second only in the checksum, so each check is shown to refuse by itself.
    for (const NetWire::SProgramChecks theirs :
         {NetWire::SProgramChecks{0x10001, 1, 0xC0FFEE, 0, 0}, NetWire::SProgramChecks{0x10000, 1, 0xBAD, 0, 0}})
    {
        m_Sink.m_Messages.clear();
        auto hostLink = m_Hub.CreateLink(Address(11));
        // HOST still has its raw link, so this host uses 10.0.0.11. The description has to name it
        // both as host and in slot 0, where the client looks for it.
        m_Description.m_uHostAddress = Address(11);
        m_Description.m_auSlotAddress[0] = Address(11);
        SSessionContext hostContext = Context(hostLink.get());
        hostContext.m_LocalChecks = {0x10000, 1, 0xC0FFEE, 0, 0};
        CNetSession host(true, std::move(hostContext));
        SSessionContext clientContext = Context(m_SelfLink.get());
        clientContext.m_LocalChecks = theirs;
        CNetSession client(true, std::move(clientContext));
        host.HostGame(true);
        client.JoinGame(true);
        for (int i = 0; i < 35; ++i)
        {
            m_Hub.Advance(100);
            host.Update();
            client.Update();
        }
        EXPECT_EQ(host.GetPeers().GetCount(), 0);
        EXPECT_EQ(host.GetState(), NS_HOST_WAIT_JOINS);
        EXPECT_EQ(client.GetState(), NS_CLIENT_REJOIN);
        // Host and client report to the same sink, so one message in all also means that the host
        // showed none. The 35 passes last 3.5 seconds, too short for the 45000 ms rejoin timeout
        // to add a message.
        ASSERT_EQ(m_Sink.m_Messages.size(), 1u) << "refused once, however often it asked";
        EXPECT_EQ(m_Sink.m_Messages[0].first, CNetSession::TEXT_VERSION_REFUSED);
        EXPECT_EQ(m_Sink.m_Messages[0].second, ESessionScreen::MAIN_MENU);
    }
}
}  // namespace

namespace
{
// While the facade lives, the game set-up asks its session: without a
// transport only 127.0.0.1 is this machine, and a game without network has
// no delay.
TEST(NetSessionQueryTest, TheFacadeAnswersForTheSessionWhileItLives)
{
    constexpr uint32_t OTHER = 0x0200000Au;
    EXPECT_FALSE(Service<INetSessionQuery>().HasNetworkObject());
    {
        CNetGame game(false);
        // Refers to the facade itself, so it is good only inside this block. After the block the
        // service answers again that there is no network object.
        const INetSessionQuery& query = Service<INetSessionQuery>();
        EXPECT_TRUE(query.HasNetworkObject());
        EXPECT_FALSE(query.HasSession());
        game.StartSession(true, true, 0, nullptr);
        EXPECT_TRUE(query.HasSession());
        EXPECT_TRUE(IsLocalMachineAddress(INetSessionQuery::LOCAL_HOST));
        EXPECT_FALSE(IsLocalMachineAddress(OTHER));
        EXPECT_EQ(query.GetTimeDelay(), 0);
    }
    {
        CNetGame game(true);
        // The start fails for lack of a link, yet the facade goes on answering: the delay is the
        // configured lead time, and a foreign address is still not taken for this machine.
        EXPECT_FALSE(game.StartSession(true, true, 0, nullptr)) << "no link, no transport";
        EXPECT_EQ(Service<INetSessionQuery>().GetTimeDelay(), GetNetConfig().m_iLeadTime);
        EXPECT_FALSE(IsLocalMachineAddress(OTHER));
    }
    EXPECT_FALSE(Service<INetSessionQuery>().HasNetworkObject());
}
}  // namespace
