// The transport over in-process links: the header and acknowledgement
// layout, what a receiver takes and drops, reliability over a damaged
// link, the limit of packets in flight, whose acknowledgement counts, and
// giving up.

#include "net/SocketTransport.h"

#include "net/FaultyLink.h"
#include "net/MemoryLinkHub.h"
#include "net/NetConfig.h"
#include "BaseLib/PackCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace
{
using TBytes = std::vector<uint8_t>;

constexpr uint32_t Address(int a, int b, int c, int d) { return uint32_t(a | b << 8 | c << 16 | d << 24); }
constexpr uint32_t A = Address(10, 0, 0, 1);
constexpr uint32_t B = Address(10, 0, 0, 2);
constexpr uint32_t C = Address(10, 0, 0, 3);
constexpr uint16_t PORT = IDatagramLink::GAME_PORT;

uint32_t HeaderOf(const TBytes& d) { return uint32_t(d[0] | d[1] << 8 | d[2] << 16 | uint32_t(d[3]) << 24); }

TBytes Message(uint16_t id, size_t dataBytes, uint8_t fill = 0)
{
    TBytes m(2 + dataBytes, fill);
    m[0] = uint8_t(id);
    m[1] = uint8_t(id >> 8);
    return m;
}

class SocketTransportTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(LoadSocketLibrary()); }
    void TearDown() override { FreeSocketLibrary(); }

    std::unique_ptr<CSocketTransport> Transport(IDatagramLink& link)
    {
        auto transport = CreateSocketTransport(link, m_Config);
        EXPECT_NE(transport, nullptr);
        EXPECT_FALSE(transport->HasError()) << transport->GetErrorText();
        return transport;
    }
    // What a raw link at the address received, oldest first.
    static std::vector<SDatagram> Drain(IDatagramLink& link)
    {
        std::vector<SDatagram> all;
        SDatagram d;
        while (link.Receive(d) == IDatagramLink::EReceive::GOT)
            all.push_back(d);
        return all;
    }
    // Every payload the transport hands on until its link is empty.
    static std::vector<TBytes> Pump(CSocketTransport& transport)
    {
        std::vector<TBytes> payloads;
        while (transport.PollReadable(-1))
        {
            const uint8_t* payload = nullptr;
            int32_t length = 0;
            EXPECT_TRUE(transport.Receive(payload, length));
            if (payload)
                payloads.emplace_back(payload, payload + length);
        }
        return payloads;
    }

    SNetConfig m_Config;
    CMemoryLinkHub m_Hub;
};

TEST_F(SocketTransportTest, HeaderAndAcknowledgementLayout)
{
    auto linkA = m_Hub.CreateLink(A);
    auto linkB = m_Hub.CreateLink(B);
    auto a = Transport(*linkA);
    struct SCase
    {
        const char* name;
        TBytes payload;
        bool reliable;
        size_t bytes;
        uint32_t header;  // sequence 0
    };
    const SCase cases[] = {
        {"34 bytes, reliable, raw", TBytes(34, 7), true, 38, 0x08800001},
        {"empty tick, reliable, raw", Message(1055, 5), true, 11, 7u << 22 | 1},
        {"waiting, unreliable, raw", Message(1040, 0), false, 6, 2u << 22},
    };
    uint16_t sequence = 0;
    for (const SCase& c : cases)
    {
        ASSERT_TRUE(a->Send(B, PORT, c.payload.data(), int32_t(c.payload.size()), c.reliable, false)) << c.name;
        const auto got = Drain(*linkB);
        ASSERT_EQ(got.size(), 1u) << c.name;
        EXPECT_EQ(got[0].m_Bytes.size(), c.bytes) << c.name;
        EXPECT_EQ(HeaderOf(got[0].m_Bytes), c.header | uint32_t(sequence) << 2) << c.name;
        EXPECT_EQ(TBytes(got[0].m_Bytes.begin() + 4, got[0].m_Bytes.end()), c.payload) << c.name;
        if (c.reliable)
            ++sequence;
    }
    EXPECT_EQ(a->GetPending().size(), 2u);

    // B's transport answers a reliable datagram with 2 bytes to port 3105.
    auto b = Transport(*linkB);
    auto linkC = m_Hub.CreateLink(C);
    auto c = Transport(*linkC);
    const TBytes ping = Message(1041, 1);
    ASSERT_TRUE(c->Send(B, PORT, ping.data(), int32_t(ping.size()), true, false));
    ASSERT_TRUE(c->Send(B, PORT, ping.data(), int32_t(ping.size()), true, false));
    EXPECT_EQ(Pump(*b).size(), 2u);
    const auto acks = Drain(*linkC);
    ASSERT_EQ(acks.size(), 2u);
    EXPECT_EQ(acks[0].m_Bytes, (TBytes{0x02, 0x00}));
    EXPECT_EQ(acks[1].m_Bytes, (TBytes{0x06, 0x00})) << "bit 1 and sequence 1 in bits 2-11";
}

TEST_F(SocketTransportTest, SequenceNumbersWrapPerDestination)
{
    auto linkA = m_Hub.CreateLink(A);
    auto linkB = m_Hub.CreateLink(B);
    auto linkC = m_Hub.CreateLink(C);
    auto a = Transport(*linkA);
    auto b = Transport(*linkB);
    const TBytes m = Message(1036, 4);
    for (int i = 0; i < 1023; ++i)
    {
        ASSERT_TRUE(a->Send(B, PORT, m.data(), int32_t(m.size()), true, false));
        Pump(*b);
        Pump(*a);  // B's acknowledgement
    }
    EXPECT_TRUE(a->GetPending().empty());
    EXPECT_EQ(a->GetSequenceTo(B), 1023);
    ASSERT_TRUE(a->Send(B, PORT, m.data(), int32_t(m.size()), true, false));
    EXPECT_EQ(a->GetSequenceTo(B), 0) << "after 1023 comes 0";
    ASSERT_TRUE(a->Send(C, PORT, m.data(), int32_t(m.size()), true, false));
    const auto toC = Drain(*linkC);
    ASSERT_EQ(toC.size(), 1u);
    EXPECT_EQ((HeaderOf(toC[0].m_Bytes) >> 2) & 0x3FF, 0u) << "C's own count starts at 0";
    EXPECT_EQ(Pump(*b).size(), 1u) << "1023 wraps into a number the window takes as new";
}

// Each raw datagram from another machine: taken (a payload, or an
// acknowledgement) or dropped and counted.
TEST_F(SocketTransportTest, WhatAReceiverTakes)
{
    const TBytes message = Message(1047, 3, 9);
    std::vector<uint8_t> packed(GetMaxPackedSize(uint32_t(message.size())));
    const uint32_t packedLength =
        PackPayload(packed.data(), uint32_t(packed.size()), message.data(), uint32_t(message.size()));
    packed.resize(packedLength);
    const auto datagram = [](uint32_t header, const TBytes& payload) {
        TBytes d(4 + payload.size());
        for (int i = 0; i < 4; ++i)
            d[size_t(i)] = uint8_t(header >> (8 * i));
        for (size_t i = 0; i < payload.size(); ++i)
            d[4 + i] = payload[i];
        return d;
    };
    const auto raw = [&](const TBytes& p) { return datagram(uint32_t(p.size()) << 22, p); };
    const auto withPacked = [&](uint32_t unpacked, const TBytes& p) {
        return datagram(unpacked << 12 | uint32_t(p.size()) << 22, p);
    };
    TBytes packedLong = packed;
    packedLong.push_back(0);
    struct SCase
    {
        const char* name;
        TBytes bytes;
        bool truncated;
        bool taken;
    };
    const SCase cases[] = {
        {"empty", {}, false, false},
        {"1 byte", {0x02}, false, false},
        {"2 bytes, an acknowledgement", {0x02, 0x00}, false, true},
        {"2 bytes without bit 1", {0x01, 0x00}, false, false},
        {"3 bytes", {0x02, 0x00, 0x00}, false, false},
        {"4 bytes: a header alone", raw({}), false, false},
        {"5 bytes", raw({1}), false, false},
        {"6 bytes, a bare message", raw(Message(1040, 0)), false, true},
        {"a message", raw(message), false, true},
        {"truncated", raw(message), true, false},
        {"sent length one more", datagram(uint32_t(message.size() + 1) << 22, message), false, false},
        {"sent length one less", datagram(uint32_t(message.size() - 1) << 22, message), false, false},
        {"bit 1 on a long datagram", datagram(2 | uint32_t(message.size()) << 22, message), false, false},
        {"packed", withPacked(uint32_t(message.size()), packed), false, true},
        {"packed, unpacks short of its length", withPacked(uint32_t(message.size() + 1), packed), false, false},
        {"packed, unpacks beyond its length", withPacked(uint32_t(message.size() - 1), packed), false, false},
        {"packed, a byte left over", withPacked(uint32_t(message.size()), packedLong), false, false},
        {"packed, damaged", withPacked(uint32_t(message.size()), TBytes(packed.size(), 0xFF)), false, false},
    };
    for (const SCase& c : cases)
    {
        CMemoryLinkHub hub;
        auto link = hub.CreateLink(B);
        auto sender = hub.CreateLink(A);
        auto b = Transport(*link);
        if (c.truncated)
        {
            // A datagram longer than the receive buffer arrives cut.
            TBytes longer = c.bytes;
            longer.resize(IDatagramLink::RECEIVE_CAPACITY + 1);
            sender->Send(B, PORT, longer);
        }
        else
        {
            sender->Send(B, PORT, c.bytes);
        }
        const uint8_t* payload = nullptr;
        int32_t length = -1;
        ASSERT_TRUE(b->Receive(payload, length)) << c.name;
        const bool taken = b->GetDroppedCount() == 0;
        EXPECT_EQ(taken, c.taken) << c.name;
        if (taken && c.bytes.size() > 2)
        {
            ASSERT_NE(payload, nullptr) << c.name;
            EXPECT_EQ(TBytes(payload, payload + length), c.name == std::string("6 bytes, a bare message")
                                                              ? Message(1040, 0)
                                                              : message)
                << c.name;
            EXPECT_EQ(b->GetLastPayloadLength(), length);
            EXPECT_EQ(b->GetLastSenderAddress(), A);
        }
        else
        {
            EXPECT_EQ(payload, nullptr) << c.name;
        }
    }
}

// Packed only where the packed form fits the 10-bit length.
TEST_F(SocketTransportTest, APayloadIsPackedOnlyWhenThePackedFormFits)
{
    auto linkA = m_Hub.CreateLink(A);
    auto linkB = m_Hub.CreateLink(B);
    auto a = Transport(*linkA);
    auto b = Transport(*linkB);
    TBytes noise(1023);
    uint32_t x = 12345;
    for (uint8_t& byte : noise)
    {
        x = x * 1103515245u + 12345u;
        byte = uint8_t(x >> 24);
    }
    const TBytes repetitive = Message(1043, 772, 0x55);
    struct SCase
    {
        const TBytes* payload;
        bool packed;
    };
    for (const SCase& c : {SCase{&repetitive, true}, SCase{&noise, false}})
    {
        ASSERT_TRUE(a->Send(B, PORT, c.payload->data(), int32_t(c.payload->size()), false, true));
        auto linkCopy = Drain(*linkB);
        ASSERT_EQ(linkCopy.size(), 1u);
        const uint32_t header = HeaderOf(linkCopy[0].m_Bytes);
        EXPECT_EQ(((header >> 12) & 0x3FF) != 0, c.packed);
        EXPECT_EQ(header >> 22, linkCopy[0].m_Bytes.size() - 4);
        // The same datagram handed to B's transport arrives whole.
        linkA->Send(B, PORT, linkCopy[0].m_Bytes);
        const auto got = Pump(*b);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0], *c.payload);
    }
    const TBytes tooLong(1024, 1);
    EXPECT_FALSE(a->Send(B, PORT, tooLong.data(), 1024, true, true)) << "no datagram holds 1024 bytes";
    EXPECT_FALSE(a->HasError());
    EXPECT_TRUE(a->GetPending().empty());
}

// Over 20 % loss, 5 % duplicates, replays and jitter every reliable
// message reaches the session exactly once.
TEST_F(SocketTransportTest, EveryReliableMessageArrivesOnceOverADamagedLink)
{
    SLinkFaults faults;
    std::string problem;
    ASSERT_TRUE(SLinkFaults::Parse("loss=20,dup=5,replay=3,jitter=300,delay=20,seed=11", faults, problem)) << problem;
    auto rawA = m_Hub.CreateLink(A);
    auto rawB = m_Hub.CreateLink(B);
    CFaultyLink linkA(*rawA, faults);
    faults.m_uSeed = 12;
    CFaultyLink linkB(*rawB, faults);
    auto a = Transport(linkA);
    auto b = Transport(linkB);
    constexpr int MESSAGES = 400;
    std::map<int, int> arrivals;
    int sent = 0;
    for (int step = 0; step < 20000 && (sent < MESSAGES || !a->GetPending().empty()); ++step)
    {
        if (sent < MESSAGES)
        {
            TBytes m = Message(1036, 4);
            m[2] = uint8_t(sent);
            m[3] = uint8_t(sent >> 8);
            if (a->Send(B, PORT, m.data(), int32_t(m.size()), true, step % 2 == 0))
                ++sent;
        }
        for (const TBytes& got : Pump(*b))
            ++arrivals[got[2] | got[3] << 8];
        Pump(*a);
        ASSERT_TRUE(a->ResendUnacknowledged());
        m_Hub.Advance(50);
    }
    // The replays still held go out.
    for (int step = 0; step < 200; ++step)
    {
        m_Hub.Advance(50);
        for (const TBytes& got : Pump(*b))
            ++arrivals[got[2] | got[3] << 8];
    }
    ASSERT_EQ(sent, MESSAGES);
    EXPECT_TRUE(a->GetPending().empty());
    ASSERT_EQ(arrivals.size(), size_t(MESSAGES));
    for (const auto& [index, count] : arrivals)
        EXPECT_EQ(count, 1) << "message " << index;
    EXPECT_GT(linkA.GetDroppedCount(), 0u);
}

TEST_F(SocketTransportTest, TheSenderWaitsAt512InFlight)
{
    auto linkA = m_Hub.CreateLink(A);
    auto linkB = m_Hub.CreateLink(B);
    auto a = Transport(*linkA);
    auto b = Transport(*linkB);
    int sent = 0, received = 0, refusals = 0;
    while (sent < 2000)
    {
        TBytes m = Message(1054, 2);
        m[2] = uint8_t(sent);
        m[3] = uint8_t(sent >> 8);
        if (a->Send(B, PORT, m.data(), int32_t(m.size()), true, false))
        {
            ++sent;
            continue;
        }
        ++refusals;
        EXPECT_TRUE(a->IsWaitingFor(B));
        EXPECT_EQ(a->GetPending().size(), 512u);
        EXPECT_FALSE(a->IsWaitingFor(C)) << "other machines are not held up";
        for (const TBytes& got : Pump(*b))
        {
            EXPECT_EQ(got[2] | got[3] << 8, received & 0xFFFF) << "in order over a clean link";
            ++received;
        }
        Pump(*a);
    }
    received += int(Pump(*b).size());
    EXPECT_EQ(received, 2000);
    EXPECT_EQ(refusals, 3) << "512, 1024 and 1536 in flight";
}

TEST_F(SocketTransportTest, OnlyTheDestinationsAcknowledgementCounts)
{
    auto linkA = m_Hub.CreateLink(A);
    auto linkB = m_Hub.CreateLink(B);
    auto linkC = m_Hub.CreateLink(C);
    auto a = Transport(*linkA);
    auto b = Transport(*linkB);
    const TBytes m = Message(1018, 0);
    ASSERT_TRUE(a->Send(B, PORT, m.data(), int32_t(m.size()), true, false));
    ASSERT_TRUE(a->Send(C, PORT, m.data(), int32_t(m.size()), true, false));
    // C acknowledges sequence 0 twice: only the packet to C goes.
    const TBytes ack = {0x02, 0x00};
    linkC->Send(A, PORT, ack);
    linkC->Send(A, PORT, ack);
    Pump(*a);
    ASSERT_EQ(a->GetPending().size(), 1u);
    EXPECT_EQ(a->GetPending().front().m_uAddress, B);
    Pump(*b);
    Pump(*a);
    EXPECT_TRUE(a->GetPending().empty());
}

TEST_F(SocketTransportTest, RepeatsAreAcknowledgedAndHandedOnOnce)
{
    auto linkA = m_Hub.CreateLink(A);
    auto linkB = m_Hub.CreateLink(B);
    auto a = Transport(*linkA);
    auto b = Transport(*linkB);
    const TBytes m = Message(1032, 95);
    ASSERT_TRUE(a->Send(B, PORT, m.data(), int32_t(m.size()), true, true));
    const auto datagrams = Drain(*linkB);
    ASSERT_EQ(datagrams.size(), 1u);
    const TBytes copy = datagrams[0].m_Bytes;
    for (int i = 0; i < 3; ++i)
        linkA->Send(B, PORT, copy);
    EXPECT_EQ(Pump(*b).size(), 1u);
    EXPECT_EQ(Drain(*linkA).size(), 3u) << "every copy acknowledged";

    // After DropPendingTo the window is forgotten: the number is new again.
    b->DropPendingTo(A);
    linkA->Send(B, PORT, copy);
    EXPECT_EQ(Pump(*b).size(), 1u);
    // After PeerTimeout of silence too: a restarted machine counts from 0.
    m_Hub.Advance(uint32_t(m_Config.m_iPeerTimeout));
    linkA->Send(B, PORT, copy);
    EXPECT_EQ(Pump(*b).size(), 0u) << "not yet silent long enough";
    m_Hub.Advance(uint32_t(m_Config.m_iPeerTimeout) + 1);
    linkA->Send(B, PORT, copy);
    EXPECT_EQ(Pump(*b).size(), 1u);
}

TEST_F(SocketTransportTest, ResendsComeAfterTheIntervalAndStopAfter120Seconds)
{
    auto linkA = m_Hub.CreateLink(A);
    auto linkB = m_Hub.CreateLink(B);
    auto a = Transport(*linkA);
    const TBytes m = Message(1019, 0);
    ASSERT_TRUE(a->Send(B, PORT, m.data(), int32_t(m.size()), true, false));
    Drain(*linkB);
    m_Hub.Advance(uint32_t(m_Config.m_iResendInterval));
    ASSERT_TRUE(a->ResendUnacknowledged());
    EXPECT_TRUE(Drain(*linkB).empty()) << "not before the interval has passed";
    m_Hub.Advance(1);
    ASSERT_TRUE(a->ResendUnacknowledged());
    EXPECT_EQ(Drain(*linkB).size(), 1u);
    EXPECT_EQ(a->GetPending().front().m_uResendCount, 1u);
    while (!a->GetPending().empty())
    {
        m_Hub.Advance(1000);
        ASSERT_TRUE(a->ResendUnacknowledged());
    }
    EXPECT_GE(m_Hub.Now(), 1u + CSocketTransport::GIVE_UP_MS);
    EXPECT_LE(m_Hub.Now(), 1u + CSocketTransport::GIVE_UP_MS + 1000);
    const auto events = a->TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].m_eKind, STransportEvent::GIVEN_UP);
    EXPECT_EQ(events[0].m_uAddress, B);
}

// A link with no address at all.
class CSilentLink final : public IDatagramLink
{
public:
    bool Send(uint32_t, uint16_t, std::span<const uint8_t>) override
    {
        ++m_iSent;
        return true;
    }
    EReceive Receive(SDatagram&) override { return EReceive::NONE; }
    bool Readable() override { return false; }
    std::vector<uint32_t> LocalAddresses() const override { return m_Addresses; }
    uint32_t Now() const override { return 0; }
    std::string GetError() const override { return "no interface"; }
    std::vector<uint32_t> m_Addresses;
    int m_iSent = 0;
};

TEST_F(SocketTransportTest, AddressesLibraryAndStart)
{
    CSilentLink none;
    auto transport = CreateSocketTransport(none, m_Config);
    ASSERT_NE(transport, nullptr);
    EXPECT_TRUE(transport->HasError()) << "no address to receive on";
    const TBytes m = Message(1000, 0);
    EXPECT_FALSE(transport->Send(IDatagramLink::BROADCAST, PORT, m.data(), 2, false, true))
        << "a broadcast with no local address sends nothing";
    EXPECT_EQ(none.m_iSent, 0);

    CSilentLink two;
    two.m_Addresses = {Address(192, 168, 1, 5), Address(31, 0, 0, 1), 0};
    auto named = CreateSocketTransport(two, m_Config);
    EXPECT_FALSE(named->HasError());
    EXPECT_EQ(named->GetLocalAddresses().size(), 2u) << "address 0 is skipped";
    EXPECT_EQ(named->GetLocalAddress(), Address(192, 168, 1, 5)) << "31.0.0.1 never becomes the primary";
    EXPECT_EQ(named->GetLocalAddressText(), "192.168.1.5");
    EXPECT_TRUE(named->IsLocalAddress(Address(31, 0, 0, 1)));
    EXPECT_FALSE(named->IsLocalAddress(Address(192, 168, 1, 6)));
    EXPECT_EQ(named->GetCounter(), 0);
    EXPECT_EQ(named->TextToAddress("10.0.0.2"), B);
    EXPECT_EQ(named->TextToAddress("no address"), 0xFFFFFFFFu);
    EXPECT_EQ(named->TextToAddress("10.0.0.256"), 0xFFFFFFFFu);
    EXPECT_EQ(ParseAddress("10.0.0.1"), A);
    EXPECT_EQ(named->AddressToText(C), "10.0.0.3");
    EXPECT_TRUE(named->Send(IDatagramLink::BROADCAST, PORT, m.data(), 2, true, true));
    EXPECT_TRUE(named->GetPending().empty()) << "a broadcast is never waited for";

    FreeSocketLibrary();
    SetNetworkDisabled(true);
    EXPECT_FALSE(LoadSocketLibrary());
    EXPECT_EQ(CreateSocketTransport(two, m_Config), nullptr);
    SetNetworkDisabled(false);
    EXPECT_TRUE(LoadSocketLibrary());
}

TEST(LinkFaultsTest, ATextIsTakenWholeOrRefusedNamingTheItem)
{
    SLinkFaults faults;
    std::string problem;
    ASSERT_TRUE(SLinkFaults::Parse("loss=5,dup=1,jitter=50,delay=20,replay=1,seed=7", faults, problem));
    EXPECT_EQ(faults.m_uLoss, 5u);
    EXPECT_EQ(faults.m_uDuplicate, 1u);
    EXPECT_EQ(faults.m_uJitter, 50u);
    EXPECT_EQ(faults.m_uDelay, 20u);
    EXPECT_EQ(faults.m_uReplay, 1u);
    EXPECT_EQ(faults.m_uSeed, 7u);
    struct SCase
    {
        const char* text;
        const char* named;
    };
    const SCase refused[] = {
        {"loss=5,lose=1", "lose=1"}, {"loss=101", "loss=101"}, {"loss=-1", "loss=-1"},
        {"loss=5,,dup=1", "\"\""},   {"dup", "dup"},           {"delay=2x", "delay=2x"},
        {"", "\"\""},
    };
    for (const SCase& c : refused)
    {
        SLinkFaults kept = faults;
        problem.clear();
        EXPECT_FALSE(SLinkFaults::Parse(c.text, kept, problem)) << c.text;
        EXPECT_NE(problem.find(c.named), std::string::npos) << problem;
        EXPECT_EQ(kept.m_uLoss, 5u) << "nothing of a refused text is taken";
    }
}
}  // namespace
