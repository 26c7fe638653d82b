/*
 * Carries datagrams through one socket and keeps the interface list that Open reads. A broadcast
 * fans out over that list, and LocalAddresses answers from it unless one address was bound, so
 * both see the interfaces as they were when Open ran. A failed socket call leaves its text in
 * m_Error.
 */
#include "net/UdpLink.h"

#include "platform/os/Time.h"

#include <algorithm>

bool CUdpLink::Open(uint32_t address, uint16_t port)
{
    m_uBound = address;
    m_Interfaces = ksos::LocalIPv4Addresses();
    if (!m_Socket.Open(address, port))
    {
        m_Error = m_Socket.GetError();
        return false;
    }
    return true;
}

bool CUdpLink::Send(uint32_t address, uint16_t port, std::span<const uint8_t> bytes)
{
    if (address != BROADCAST)
    {
        if (m_Socket.SendTo(address, port, bytes.data(), bytes.size()))
            return true;
        m_Error = m_Socket.GetError();
        return false;
    }
    // One accepted copy counts as success. The |= does not short-circuit, so the remaining sends
    // still go out after an early one succeeds.
    bool sent = false;
    for (const ksos::SInterfaceAddress& entry : m_Interfaces)
        if (m_uBound == 0 || m_uBound == entry.m_uAddress)
            sent |= m_Socket.SendTo(entry.m_uBroadcast, port, bytes.data(), bytes.size());
    sent |= m_Socket.SendTo(BROADCAST, port, bytes.data(), bytes.size());
    if (!sent)
        m_Error = m_Socket.GetError();
    return sent;
}

IDatagramLink::EReceive CUdpLink::Receive(SDatagram& datagram)
{
    datagram.m_Bytes.resize(RECEIVE_CAPACITY);
    size_t length = 0;
    bool got = false;
    if (!m_Socket.ReceiveFrom(datagram.m_Bytes.data(), RECEIVE_CAPACITY, length, datagram.m_bTruncated,
                              datagram.m_uSource, datagram.m_uSourcePort, got))
    {
        m_Error = m_Socket.GetError();
        datagram.m_Bytes.clear();
        return EReceive::FAILED;
    }
    // No datagram waiting is not a failure: with got false the buffer is emptied and NONE is
    // returned.
    datagram.m_Bytes.resize(got ? std::min(length, RECEIVE_CAPACITY) : 0);
    return got ? EReceive::GOT : EReceive::NONE;
}

std::vector<uint32_t> CUdpLink::LocalAddresses() const
{
    if (m_uBound != 0)
        return {m_uBound};
    std::vector<uint32_t> addresses;
    for (const ksos::SInterfaceAddress& entry : m_Interfaces)
        addresses.push_back(entry.m_uAddress);
    return addresses;
}

uint32_t CUdpLink::Now() const { return ksos::TickCount(); }
