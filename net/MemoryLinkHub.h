#pragma once
// Datagram links inside one process: each link has a virtual address and
// the hub a virtual clock that the test moves on. A datagram sent reaches
// the link of its address (a broadcast every other link) at once, in
// sending order; a link of no address swallows it.

#include "net/IDatagramLink.h"

#include <deque>
#include <map>
#include <memory>

class CMemoryLinkHub
{
public:
    class CLink;

    // A new link at address (network byte order); null when taken.
    std::unique_ptr<IDatagramLink> CreateLink(uint32_t address);
    uint32_t Now() const { return m_uNow; }
    void Advance(uint32_t milliseconds) { m_uNow += milliseconds; }
    uint64_t GetSentCount() const { return m_uSent; }

private:
    friend class CLink;
    void Deliver(uint32_t from, uint32_t to, std::span<const uint8_t> bytes);
    void Remove(uint32_t address) { m_Links.erase(address); }

    std::map<uint32_t, CLink*> m_Links;
    uint32_t m_uNow = 1;
    uint64_t m_uSent = 0;
};

class CMemoryLinkHub::CLink final : public IDatagramLink
{
public:
    CLink(CMemoryLinkHub& hub, uint32_t address) : m_Hub(hub), m_uAddress(address) {}
    ~CLink() override { m_Hub.Remove(m_uAddress); }

    bool Send(uint32_t address, uint16_t port, std::span<const uint8_t> bytes) override;
    EReceive Receive(SDatagram& datagram) override;
    bool Readable() override { return !m_Waiting.empty(); }
    std::vector<uint32_t> LocalAddresses() const override { return {m_uAddress}; }
    uint32_t Now() const override { return m_Hub.Now(); }
    std::string GetError() const override { return std::string(); }

private:
    friend class CMemoryLinkHub;
    CMemoryLinkHub& m_Hub;
    uint32_t m_uAddress;
    std::deque<SDatagram> m_Waiting;
};
