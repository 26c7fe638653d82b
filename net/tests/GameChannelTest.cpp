// The game's reports to the game channel, through a client that records
// what it is asked.

#include "net/GameChannel.h"

#include "libs/gamechannel/Parleybridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Logs each call as text in arrival order and answers with the values a test sets beforehand.
// Release only counts and frees nothing, because the client is a fixture member whose log is read
// after the channel is gone.
class CRecordingClient final : public IParleybridge
{
public:
    void Release() override { m_Calls.push_back("Release"); ++m_iReleased; }
    bool Connect(const char* server, int32_t port) override
    {
        m_Calls.push_back("Connect " + std::string(server) + " " + std::to_string(port));
        return m_bConnect;
    }
    bool EnterSession(const char* session) override
    {
        m_Calls.push_back("EnterSession " + std::string(session));
        return m_bEnter;
    }
    bool CallProcedure(const char* call, int32_t* result) override
    {
        // The result is written even when m_bCall makes the call fail, so a test can check that a
        // failed call's number is not used.
        m_Calls.push_back(call);
        *result = m_iResult;
        return m_bCall;
    }

    std::vector<std::string> m_Calls;
    int m_iReleased = 0;
    bool m_bConnect = true, m_bEnter = true, m_bCall = true;
    int32_t m_iResult = 0;
};

struct SChannelFixture
{
    CRecordingClient client;
    std::vector<std::string> traces;
    // The channel holds a pointer to client and a callback into this fixture, so the fixture must
    // outlive it.
    CGameChannel Channel(bool shipped = false)
    {
        return CGameChannel(&client, shipped, [this](const std::string& line) { traces.push_back(line); });
    }
};

TEST(GameChannel, CallsInOrderWithTheirValues)
{
    SChannelFixture f;
    f.client.m_iResult = 42;
    {
        CGameChannel channel = f.Channel();
        std::string session = "abc-secret";
        ASSERT_TRUE(channel.Open("channel.example", 6667, session));
        EXPECT_TRUE(session.empty());
        EXPECT_EQ(channel.RegisterGame("Bram's 'best' game", true, false, 0xDEADBEEFu), 42u);
        // Only the registration needed a number; ReportResult below must succeed although the
        // procedure now yields 0.
        f.client.m_iResult = 0;
        channel.ReportStart(42, 1001, 2, 5);
        channel.ReportJoin(42, 1002, 0, 3);
        channel.ReportDeparture(42, 1002);
        EXPECT_TRUE(channel.ReportResult(42, 1001, -1));
        EXPECT_FALSE(channel.HasClient());
        // After the result nothing reaches the released client.
        channel.ReportDeparture(42, 1001);
    }
    // The apostrophes inside the name arrive as double quotes, since apostrophes delimit the
    // argument; the flags become 1 and 0, and 0xDEADBEEF is printed unsigned as 3735928559.
    const std::vector<std::string> expected = {
        "Connect channel.example 6667",
        "EnterSession abc-secret",
        "register('Bram\"s \"best\" game',1,0,3735928559)",
        "start(42,1001,2,5)",
        "join(42,1002,0,3)",
        "leave(42,1002)",
        "result(42,1001,1001,-1)",
        "Release",
    };
    EXPECT_EQ(f.client.m_Calls, expected);
    // ReportResult already released the client, so the channel's destruction must not release it a
    // second time.
    EXPECT_EQ(f.client.m_iReleased, 1);
    // The session text passed to Open must not show up in a trace.
    for (const std::string& line : f.traces) EXPECT_EQ(line.find("secret"), std::string::npos) << line;
}

TEST(GameChannel, RegistrationWithoutANumber)
{
    struct SCase
    {
        const char* name;
        bool connect, enter, call;
        // The 9 in the last three cases would be a valid game number, so a 0 from RegisterGame
        // there can only come from the failed step.
        int32_t result;
    } const cases[] = {
        {"result 0", true, true, true, 0},
        {"negative result", true, true, true, -3},
        {"failed call", true, true, false, 9},
        {"no session", true, false, true, 9},
        {"no connection", false, true, true, 9},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SChannelFixture f;
        f.client.m_bConnect = c.connect;
        f.client.m_bEnter = c.enter;
        f.client.m_bCall = c.call;
        f.client.m_iResult = c.result;
        CGameChannel channel = f.Channel();
        std::string session = "s";
        EXPECT_EQ(channel.Open("h", 1, session), c.connect && c.enter);
        EXPECT_EQ(channel.RegisterGame("g", false, false, 1), 0u);
        EXPECT_FALSE(f.traces.empty());  // each way of failing says so
    }
}

TEST(GameChannel, ResultNeedsAGameNumberAndSuccess)
{
    SChannelFixture f;
    {
        CGameChannel channel = f.Channel();
        std::string session = "s";
        channel.Open("h", 1, session);
        EXPECT_FALSE(channel.ReportResult(0, 7, 1));  // no game number: no call
        // The refusal above happened while calls still succeeded, so it came from game number 0
        // alone. From here the procedure itself fails.
        f.client.m_bCall = false;
        EXPECT_FALSE(channel.ReportResult(5, 7, 1));  // failed: the client stays
        EXPECT_TRUE(channel.HasClient());
    }
    // The inner block has ended, so the log's last entry comes from the channel's destructor. The
    // count of 1 shows that the failed result had not released the client.
    EXPECT_EQ(f.client.m_Calls.back(), "Release");  // freed with the channel
    EXPECT_EQ(f.client.m_iReleased, 1);
}

TEST(GameChannel, ShippedClientSaysItIsAStub)
{
    std::vector<std::string> traces;
    CGameChannel channel = CGameChannel::CreateShipped([&traces](const std::string& line) { traces.push_back(line); });
    ASSERT_TRUE(channel.HasClient());
    std::string session = "secret-id";
    EXPECT_TRUE(channel.Open("", 0, session));
    EXPECT_EQ(channel.RegisterGame("g", false, true, 3), 0u);  // the stub's 0 is no game number
    ASSERT_FALSE(traces.empty());
    // The stub lets Open succeed, so this first trace is what tells a reader of the log that no
    // connection exists.
    EXPECT_EQ(traces.front(), "game channel: stub, nothing connected");
    for (const std::string& line : traces) EXPECT_EQ(line.find("secret"), std::string::npos) << line;
}

TEST(GameChannel, RegisteredNameIsCut)
{
    // One input covers both rules: 2000 apostrophes are cut to 1024 characters, and each one left
    // is a double quote. The replacement is one for one, so it does not change the length.
    EXPECT_EQ(CGameChannel::RegisteredName(std::string(2000, '\'')), std::string(1024, '"'));
}
}  // namespace
