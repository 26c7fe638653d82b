/*
 * Wraps a non-blocking IPv4 datagram socket and lists the broadcast-capable interfaces. Open must
 * succeed before data can be sent or received; on failure it closes the half-made socket, so the
 * handle is either fully set up or -1. Addresses pass through unchanged in network order, while
 * ports are swapped on the way in and out. Error text is kept in the object and is meaningful
 * after a call that returned false.
 */
#include "platform/os/Udp.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ksos
{
namespace
{
sockaddr_in SocketAddress(uint32_t address, uint16_t port)
{
    sockaddr_in name{};
    name.sin_family = AF_INET;
    name.sin_addr.s_addr = address;
    name.sin_port = htons(port);
    return name;
}
}  // namespace

std::vector<SInterfaceAddress> LocalIPv4Addresses()
{
    std::vector<SInterfaceAddress> addresses;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return addresses;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next)
    {
        // An entry may carry no address at all, so the null test must come before the family is
        // read.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !(entry->ifa_flags & IFF_UP) ||
            !(entry->ifa_flags & IFF_BROADCAST) || !entry->ifa_broadaddr)
            continue;
        SInterfaceAddress address;
        address.m_uAddress = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr;
        address.m_uBroadcast = reinterpret_cast<const sockaddr_in*>(entry->ifa_broadaddr)->sin_addr.s_addr;
        addresses.push_back(address);
    }
    freeifaddrs(list);
    return addresses;
}

bool CUdpSocket::Fail(const char* step)
{
    // Reads errno, so it has to run before any cleanup that could change it; Open therefore calls
    // Fail first and Close second.
    m_Error = std::string(step) + " failed, error " + std::to_string(errno) + " (" + std::strerror(errno) + ")";
    return false;
}

bool CUdpSocket::Open(uint32_t address, uint16_t port)
{
    // Reopening drops the previous socket first, so its descriptor does not leak and its port is
    // free to bind again.
    Close();
    m_iHandle = socket(AF_INET, SOCK_DGRAM, 0);
    if (m_iHandle < 0)
        return Fail("creating a datagram socket");
    const int on = 1;
    if (setsockopt(m_iHandle, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0)
    {
        Fail("allowing broadcasts");
        Close();
        return false;
    }
    // Keeps the flags already set and adds O_NONBLOCK; without it ReceiveFrom would block when
    // nothing waits.
    const int flags = fcntl(m_iHandle, F_GETFL, 0);
    if (flags < 0 || fcntl(m_iHandle, F_SETFL, flags | O_NONBLOCK) != 0)
    {
        Fail("making the socket non-blocking");
        Close();
        return false;
    }
    const sockaddr_in name = SocketAddress(address, port);
    if (bind(m_iHandle, reinterpret_cast<const sockaddr*>(&name), sizeof name) != 0)
    {
        Fail(("binding to " + AddressText(address) + ":" + std::to_string(port)).c_str());
        Close();
        return false;
    }
    m_Error.clear();
    return true;
}

bool CUdpSocket::SendTo(uint32_t address, uint16_t port, const uint8_t* data, size_t length)
{
    if (m_iHandle < 0)
    {
        m_Error = "sending on a closed socket";
        return false;
    }
    const sockaddr_in name = SocketAddress(address, port);
    const ssize_t sent = sendto(m_iHandle, data, length, 0, reinterpret_cast<const sockaddr*>(&name), sizeof name);
    if (sent < 0)
        return Fail(("sending to " + AddressText(address) + ":" + std::to_string(port)).c_str());
    // A datagram goes out as one unit, so a short count is treated as an error and not continued
    // with a second send.
    if (size_t(sent) != length)
    {
        m_Error = "sending to " + AddressText(address) + " sent a part of the datagram";
        return false;
    }
    return true;
}

bool CUdpSocket::ReceiveFrom(uint8_t* buffer, size_t capacity, size_t& length, bool& truncated, uint32_t& source,
                             uint16_t& sourcePort, bool& got)
{
    // Set before the first return, so callers can test these outputs after a failure too. The
    // source address and port are written only when a datagram arrived.
    got = false;
    length = 0;
    truncated = false;
    if (m_iHandle < 0)
    {
        m_Error = "receiving on a closed socket";
        return false;
    }
    sockaddr_in name{};
    socklen_t nameLength = sizeof name;
    // MSG_TRUNC answers the datagram's whole length.
    const ssize_t received =
        recvfrom(m_iHandle, buffer, capacity, MSG_TRUNC, reinterpret_cast<sockaddr*>(&name), &nameLength);
    if (received < 0)
    {
        // An empty queue is no error: the call returns true with got false, so callers must check
        // got before using the buffer.
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return true;
        return Fail("receiving");
    }
    got = true;
    length = size_t(received);
    // A 10-byte datagram read with capacity 4 gives length 10 and truncated true, with just 4
    // bytes in the buffer. Never read length bytes without checking truncated.
    truncated = length > capacity;
    source = name.sin_addr.s_addr;
    sourcePort = ntohs(name.sin_port);
    return true;
}

bool CUdpSocket::Readable()
{
    if (m_iHandle < 0)
        return false;
    // A timeout of 0 makes poll report the present state and return at once.
    pollfd entry{m_iHandle, POLLIN, 0};
    return poll(&entry, 1, 0) > 0 && (entry.revents & POLLIN);
}

void CUdpSocket::Close()
{
    if (m_iHandle >= 0)
        close(m_iHandle);
    // Marks the socket closed, so a second Close, or the destructor after it, does not close a
    // descriptor number that was since reused.
    m_iHandle = -1;
}

// Asks the system for the bound name, which also reveals the port it picked when Open was given
// port 0.
bool CUdpSocket::LocalName(uint32_t& address, uint16_t& port) const
{
    sockaddr_in name{};
    socklen_t length = sizeof name;
    if (m_iHandle < 0 || getsockname(m_iHandle, reinterpret_cast<sockaddr*>(&name), &length) != 0)
        return false;
    address = name.sin_addr.s_addr;
    port = ntohs(name.sin_port);
    return true;
}

std::string AddressText(uint32_t address)
{
    in_addr value{};
    value.s_addr = address;
    char text[INET_ADDRSTRLEN] = {};
    return inet_ntop(AF_INET, &value, text, sizeof text) ? text : "?";
}

bool ParseAddress(const char* text, uint32_t& address)
{
    in_addr value{};
    // Only a result of 1 is a parsed address; on failure the caller's value stays untouched.
    if (!text || inet_pton(AF_INET, text, &value) != 1)
        return false;
    address = value.s_addr;
    return true;
}
}  // namespace ksos
