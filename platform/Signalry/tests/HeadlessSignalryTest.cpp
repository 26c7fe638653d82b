/*
 * Exercises message delivery, recording, time stamps and the stop signals of the headless event
 * library. Small handles append their letter to a shared string, so the order of delivery can be
 * read as text. The time stamp test works through the global library pointer, while the others
 * call their own object directly. The signal test runs in child processes, because the handlers
 * and the stop flag last as long as the process.
 */
#include "platform/Signalry/HeadlessSignalry.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// Appends its letter to a shared log and answers with its "used" setting.
class CLogHandle : public ISgn_Handle
{
public:
    // The log is held by reference, so the string must outlive the handle.
    CLogHandle(char letter, bool used, std::string& log) : m_cLetter(letter), m_bUsed(used), m_Log(log) {}
    bool HandleEvent(const CSgn_Event&) override
    {
        // Logged before answering, so a handle that does not use the message shows up too.
        m_Log += m_cLetter;
        return m_bUsed;
    }

private:
    char m_cLetter;
    bool m_bUsed;
    std::string& m_Log;
};

TEST(HeadlessSignalryTest, LastRegisteredSeesFirstAndUsedStopsDelivery)
{
    std::string log;
    CHeadlessSignalry signalry;
    CLogHandle a('a', false, log), b('b', true, log), c('c', false, log);
    EXPECT_TRUE(signalry.RegisterHandle(&a));
    EXPECT_TRUE(signalry.RegisterHandle(&b));
    EXPECT_TRUE(signalry.RegisterHandle(&c));
    EXPECT_TRUE(signalry.RegisterHandle(&c));  // kept once
    EXPECT_EQ(signalry.GetHandleCount(), 3u);

    // Delivery runs c, b, a; c declines, b answers true and ends it.
    EXPECT_TRUE(signalry.SendAMessage(CSgn_Event(602, 0, 1234)));
    EXPECT_EQ(log, "cb");  // b used it, a never saw it

    log.clear();
    EXPECT_TRUE(signalry.UnRegisterHandle(&b));
    EXPECT_FALSE(signalry.UnRegisterHandle(&b));
    // With b gone, c and a both decline, so the send reports that no handle used the message.
    EXPECT_FALSE(signalry.SendAMessage(CSgn_Event(604, 0, 0)));
    EXPECT_EQ(log, "ca");

    ASSERT_EQ(signalry.GetSentMessages().size(), 2u);
    EXPECT_EQ(signalry.GetSentMessages()[0].m_uType, 602u);
    EXPECT_EQ(signalry.GetSentMessages()[0].m_iParam2, 1234);
}

TEST(HeadlessSignalryTest, BlockingHoldsMessagesBackButRecordsThem)
{
    std::string log;
    CHeadlessSignalry signalry;
    CLogHandle a('a', true, log);
    signalry.RegisterHandle(&a);
    // The handle would answer true, so a false result and an empty log can only come from the
    // blocking flag.
    signalry.m_byBlocking = 1;
    EXPECT_FALSE(signalry.SendAMessage(CSgn_Event(606, 1, 2)));
    EXPECT_EQ(log, "");
    EXPECT_EQ(signalry.GetSentMessages().size(), 1u);
}

TEST(HeadlessSignalryTest, EventsTakeTheirTimeStampFromTheTimeSource)
{
    CHeadlessSignalry signalry;
    uint32_t sendTick = 77;
    // The event constructor looks at the global pointer, not at any particular library object.
    g_pSignalry = &signalry;
    EXPECT_EQ(CSgn_Event(1, 0, 0).m_uTimeStamp, 0u);
    signalry.m_pTimeSource = &sendTick;
    EXPECT_EQ(CSgn_Event(1, 0, 0).m_uTimeStamp, 77u);
    // The library is a local object, so the global pointer must be cleared before it goes away.
    // The time source is still set, which shows that a null library alone gives stamp 0.
    g_pSignalry = nullptr;
    EXPECT_EQ(CSgn_Event(1, 0, 0).m_uTimeStamp, 0u);
}

// A logic event is kept whole: its player, flags and ids, not only the
// event part of it.
TEST(HeadlessSignalryTest, ALogicEventIsRecordedWhole)
{
    CHeadlessSignalry signalry;
    CSgn_Logic command(5014, 1, 2, 3);
    command.m_byAfterPlayer = 1;
    const uint16_t ids[] = {40, 41};
    command.SetIds(ids, 2);
    signalry.SendAMessage(command);
    signalry.SendAMessage(CSgn_Event(24, 0, 0));
    // Freed before the checks, so the recorded ids must be a copy of their own.
    command.FreeIds();
    ASSERT_EQ(signalry.GetSentLogicEvents().size(), 1u);
    const auto& sent = signalry.GetSentLogicEvents()[0];
    EXPECT_EQ(sent.m_Event.m_byPlayer, 3);
    EXPECT_EQ(sent.m_Event.m_byAfterPlayer, 1);
    // The size still says 4 bytes for 2 ids, although the recorded pointer is null.
    EXPECT_EQ(sent.m_Event.m_uIdBytes, 4);
    EXPECT_EQ(sent.m_Event.m_pIds, nullptr);
    EXPECT_EQ(sent.m_Ids, (std::vector<uint16_t>{40, 41}));
    // The plain event counts here but not among the logic events, so the two lists have different
    // lengths.
    EXPECT_EQ(signalry.GetSentMessages().size(), 2u);
    signalry.ClearSentMessages();
    EXPECT_TRUE(signalry.GetSentLogicEvents().empty());
}

// In a child process: the loop goes on until SIGTERM or SIGINT arrives.
TEST(HeadlessSignalryDeathTest, DispatchingEndsWhenTheProcessIsAskedToStop)
{
    // Each signal gets a fresh child, since the stop flag is not reset. The first dispatch must
    // come before the raise: it installs the handler, without which the signal's default action
    // would end the child. Exit code 0 means the first call answered true and the second false.
    for (const int signal : {SIGTERM, SIGINT})
        EXPECT_EXIT(
            {
                CHeadlessSignalry signalry;
                const bool before = signalry.DispatchSystemMessages();
                std::raise(signal);
                std::exit(before && !signalry.DispatchSystemMessages() ? 0 : 1);
            },
            testing::ExitedWithCode(0), "");
}
}  // namespace
