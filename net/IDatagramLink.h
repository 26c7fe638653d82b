#pragma once
// What the transport sends its datagrams through: real sockets, an
// in-process hub for tests, or a wrapper that damages traffic. Addresses
// are IPv4 in network byte order, ports in host byte order; 255.255.255.255
// sends a broadcast. Every datagram leaves from the game's port, so an
// answer to port 3105 of its source reaches the sender.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct SDatagram
{
    uint32_t m_uSource = 0;
    uint16_t m_uSourcePort = 0;
    // The bytes that fitted; a longer datagram is cut and marked.
    std::vector<uint8_t> m_Bytes;
    bool m_bTruncated = false;
};

class IDatagramLink
{
public:
    static constexpr uint16_t GAME_PORT = 3105;
    static constexpr uint32_t BROADCAST = 0xFFFFFFFFu;
    // The largest datagram the transport takes: header and 2048 bytes.
    static constexpr size_t RECEIVE_CAPACITY = 2052;

    enum class EReceive
    {
        NONE,
        GOT,
        FAILED,
    };

    virtual ~IDatagramLink() = default;
    virtual bool Send(uint32_t address, uint16_t port, std::span<const uint8_t> bytes) = 0;
    virtual EReceive Receive(SDatagram& datagram) = 0;
    virtual bool Readable() = 0;
    // The addresses this link receives on, in order.
    virtual std::vector<uint32_t> LocalAddresses() const = 0;
    // Milliseconds; wraps.
    virtual uint32_t Now() const = 0;
    virtual std::string GetError() const = 0;
};
