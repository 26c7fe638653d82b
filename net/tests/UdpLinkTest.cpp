// Real sockets on loopback addresses of this test's own block
// (127.58.0.x), never any address: two games on one machine exchange
// datagrams from port 3105, and a port in use is refused by name.

#include "net/UdpLink.h"

#include "net/NetConfig.h"
#include "net/SocketTransport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace
{
constexpr uint32_t Loopback(int d) { return uint32_t(127 | 58 << 8 | 0 << 16 | d << 24); }

// Waits (a bounded number of short polls) for the link to have a datagram.
bool WaitReadable(IDatagramLink& link)
{
    for (int attempt = 0; attempt < 2000; ++attempt)
    {
        if (link.Readable())
            return true;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return link.Readable();
}

TEST(UdpLinkTest, TwoLoopbackAddressesExchangeDatagramsFromTheGamePort)
{
    CUdpLink first, second;
    ASSERT_TRUE(first.Open(Loopback(1))) << first.GetError();
    ASSERT_TRUE(second.Open(Loopback(2))) << second.GetError();
    EXPECT_EQ(first.LocalAddresses(), std::vector<uint32_t>{Loopback(1)});
    const std::vector<uint8_t> hello = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(first.Send(Loopback(2), IDatagramLink::GAME_PORT, hello)) << first.GetError();
    ASSERT_TRUE(WaitReadable(second));
    SDatagram got;
    ASSERT_EQ(second.Receive(got), IDatagramLink::EReceive::GOT) << second.GetError();
    EXPECT_EQ(got.m_Bytes, hello);
    EXPECT_EQ(got.m_uSource, Loopback(1));
    EXPECT_EQ(got.m_uSourcePort, IDatagramLink::GAME_PORT) << "sent from the game's port, so answers find it";
    EXPECT_FALSE(got.m_bTruncated);
    EXPECT_EQ(second.Receive(got), IDatagramLink::EReceive::NONE);

    // A datagram above the receive buffer arrives cut and marked.
    const std::vector<uint8_t> big(IDatagramLink::RECEIVE_CAPACITY + 10, 7);
    ASSERT_TRUE(second.Send(Loopback(1), IDatagramLink::GAME_PORT, big));
    ASSERT_TRUE(WaitReadable(first));
    ASSERT_EQ(first.Receive(got), IDatagramLink::EReceive::GOT);
    EXPECT_TRUE(got.m_bTruncated);
    EXPECT_EQ(got.m_Bytes.size(), IDatagramLink::RECEIVE_CAPACITY);
}

TEST(UdpLinkTest, APortInUseIsRefusedByName)
{
    CUdpLink first, second;
    ASSERT_TRUE(first.Open(Loopback(3))) << first.GetError();
    EXPECT_FALSE(second.Open(Loopback(3)));
    EXPECT_NE(second.GetError().find("127.58.0.3:3105"), std::string::npos) << second.GetError();
    EXPECT_NE(second.GetError().find("error "), std::string::npos) << "with the error number: " << second.GetError();
}

// The transport over two real links: a reliable message and its
// acknowledgement.
TEST(UdpLinkTest, TheTransportRunsOverRealSockets)
{
    ASSERT_TRUE(LoadSocketLibrary());
    SNetConfig config;
    CUdpLink linkA, linkB;
    ASSERT_TRUE(linkA.Open(Loopback(4)));
    ASSERT_TRUE(linkB.Open(Loopback(5)));
    auto a = CreateSocketTransport(linkA, config);
    auto b = CreateSocketTransport(linkB, config);
    ASSERT_FALSE(a->HasError()) << a->GetErrorText();
    EXPECT_EQ(a->GetLocalAddressText(), "127.58.0.4");
    const uint8_t message[] = {0x1E, 0x04, 1, 0, 0, 0, 0, 9, 0, 0, 0};
    ASSERT_TRUE(a->Send(Loopback(5), IDatagramLink::GAME_PORT, message, sizeof message, true, true));
    ASSERT_TRUE(WaitReadable(linkB));
    const uint8_t* payload = nullptr;
    int32_t length = 0;
    ASSERT_TRUE(b->Receive(payload, length)) << b->GetErrorText();
    ASSERT_EQ(length, int32_t(sizeof message));
    EXPECT_EQ(std::vector<uint8_t>(payload, payload + length), std::vector<uint8_t>(message, message + length));
    ASSERT_TRUE(WaitReadable(linkA));
    ASSERT_TRUE(a->Receive(payload, length));
    EXPECT_TRUE(a->GetPending().empty()) << "acknowledged";
    FreeSocketLibrary();
}
// The interface list, not the host name: only interfaces with a broadcast
// address, so never the loopback one.
TEST(UdpLinkTest, LocalAddressesComeFromInterfacesWithABroadcastAddress)
{
    for (const ksos::SInterfaceAddress& entry : ksos::LocalIPv4Addresses())
    {
        EXPECT_NE(entry.m_uAddress, 0u);
        EXPECT_NE(entry.m_uAddress & 0xFF, 127u) << ksos::AddressText(entry.m_uAddress);
        EXPECT_NE(entry.m_uBroadcast, 0u) << ksos::AddressText(entry.m_uAddress);
    }
    uint32_t address = 0;
    EXPECT_TRUE(ksos::ParseAddress("127.58.0.9", address));
    EXPECT_EQ(address, Loopback(9));
    EXPECT_EQ(ksos::AddressText(Loopback(9)), "127.58.0.9");
    EXPECT_FALSE(ksos::ParseAddress("127.58.0", address));
    EXPECT_FALSE(ksos::ParseAddress(nullptr, address));
}
}  // namespace
