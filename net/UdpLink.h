#pragma once
// The datagram link over a real socket: one socket on port 3105 of any
// address, or of the one address given, which every datagram leaves from,
// so several games share one machine on 127.0.0.1, 127.0.0.2 … A broadcast
// goes to each interface's broadcast address and to 255.255.255.255.

#include "net/IDatagramLink.h"
#include "platform/os/Udp.h"

class CUdpLink final : public IDatagramLink
{
public:
    // 0: any address. False (and the error) when the socket cannot be had.
    bool Open(uint32_t address, uint16_t port = GAME_PORT);

    bool Send(uint32_t address, uint16_t port, std::span<const uint8_t> bytes) override;
    EReceive Receive(SDatagram& datagram) override;
    bool Readable() override { return m_Socket.Readable(); }
    std::vector<uint32_t> LocalAddresses() const override;
    uint32_t Now() const override;
    std::string GetError() const override { return m_Error; }

private:
    ksos::CUdpSocket m_Socket;
    uint32_t m_uBound = 0;
    std::vector<ksos::SInterfaceAddress> m_Interfaces;
    std::string m_Error;
};
