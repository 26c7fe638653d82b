/*
 * Passes datagrams between links of one process: Send hands the bytes to the hub, whose Deliver
 * copies them into the waiting queue of each link addressed, and Receive takes them from the
 * front.
 */
#include "net/MemoryLinkHub.h"

std::unique_ptr<IDatagramLink> CMemoryLinkHub::CreateLink(uint32_t address)
{
    if (address == 0 || address == IDatagramLink::BROADCAST || m_Links.count(address))
        return nullptr;
    auto link = std::make_unique<CLink>(*this, address);
    // The map only borrows the pointer: the caller owns the link, and the link's destructor takes
    // the entry out again, so the hub must outlive its links.
    m_Links[address] = link.get();
    return link;
}

void CMemoryLinkHub::Deliver(uint32_t from, uint32_t to, std::span<const uint8_t> bytes)
{
    ++m_uSent;
    const auto put = [&](CLink& link) {
        SDatagram datagram;
        datagram.m_uSource = from;
        datagram.m_uSourcePort = IDatagramLink::GAME_PORT;
        // Longer datagrams keep their first RECEIVE_CAPACITY bytes and are marked truncated;
        // exactly that many bytes count as whole.
        const size_t kept = bytes.size() < IDatagramLink::RECEIVE_CAPACITY ? bytes.size() : IDatagramLink::RECEIVE_CAPACITY;
        datagram.m_Bytes.assign(bytes.begin(), bytes.begin() + std::ptrdiff_t(kept));
        datagram.m_bTruncated = kept < bytes.size();
        link.m_Waiting.push_back(std::move(datagram));
    };
    if (to == IDatagramLink::BROADCAST)
    {
        for (auto& [address, link] : m_Links)
            if (address != from)
                put(*link);
        return;
    }
    const auto found = m_Links.find(to);
    if (found != m_Links.end())
        put(*found->second);
}

bool CMemoryLinkHub::CLink::Send(uint32_t address, uint16_t, std::span<const uint8_t> bytes)
{
    m_Hub.Deliver(m_uAddress, address, bytes);
    return true;
}

IDatagramLink::EReceive CMemoryLinkHub::CLink::Receive(SDatagram& datagram)
{
    if (m_Waiting.empty())
        return EReceive::NONE;
    datagram = std::move(m_Waiting.front());
    m_Waiting.pop_front();
    return EReceive::GOT;
}
