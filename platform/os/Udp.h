#pragma once
// A non-blocking IPv4 datagram socket and the machine's own IPv4 addresses.
// Addresses are 32-bit values in network byte order (the bytes of a.b.c.d
// in memory order), ports in host byte order. Error texts name the step and
// carry the system's error number.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ksos
{
struct SInterfaceAddress
{
    uint32_t m_uAddress = 0;
    uint32_t m_uBroadcast = 0;
};

// The addresses of the interfaces that are up, IPv4 and have a broadcast
// address, in the system's order; the host name is not asked (it often
// names a loopback alias).
std::vector<SInterfaceAddress> LocalIPv4Addresses();

class CUdpSocket
{
public:
    CUdpSocket() = default;
    ~CUdpSocket() { Close(); }
    CUdpSocket(const CUdpSocket&) = delete;
    CUdpSocket& operator=(const CUdpSocket&) = delete;

    // Binds to address:port (0 for any address), broadcast allowed, no
    // sharing of the address: a second socket on the same address and
    // port is refused. False with the error text.
    bool Open(uint32_t address, uint16_t port);
    bool IsOpen() const { return m_iHandle >= 0; }
    bool SendTo(uint32_t address, uint16_t port, const uint8_t* data, size_t length);
    // One waiting datagram into buffer: its whole length (which may exceed
    // capacity: truncated), and its source. False on an error or when
    // nothing waits (got false then, no error).
    bool ReceiveFrom(uint8_t* buffer, size_t capacity, size_t& length, bool& truncated, uint32_t& source,
                     uint16_t& sourcePort, bool& got);
    // Whether a datagram waits, without waiting.
    bool Readable();
    void Close();
    // The bound address and port.
    bool LocalName(uint32_t& address, uint16_t& port) const;
    const std::string& GetError() const { return m_Error; }

private:
    bool Fail(const char* step);

    int m_iHandle = -1;
    std::string m_Error;
};

// Dotted text of an address, and back (false for anything else).
std::string AddressText(uint32_t address);
bool ParseAddress(const char* text, uint32_t& address);
}  // namespace ksos
