#include "net/FaultyLink.h"

#include <algorithm>
#include <charconv>

bool SLinkFaults::Parse(const std::string& text, SLinkFaults& faults, std::string& problem)
{
    struct SItem
    {
        const char* m_pName;
        uint32_t SLinkFaults::*m_pField;
        uint32_t m_uMax;
    };
    static const SItem ITEMS[] = {
        {"loss", &SLinkFaults::m_uLoss, 100},       {"dup", &SLinkFaults::m_uDuplicate, 100},
        {"delay", &SLinkFaults::m_uDelay, 60000},   {"jitter", &SLinkFaults::m_uJitter, 60000},
        {"replay", &SLinkFaults::m_uReplay, 100},   {"trunc", &SLinkFaults::m_uTruncate, 100},
        {"flip", &SLinkFaults::m_uFlip, 100},       {"seed", &SLinkFaults::m_uSeed, UINT32_MAX},
    };
    SLinkFaults parsed;
    size_t at = 0;
    while (at <= text.size())
    {
        const size_t comma = std::min(text.find(',', at), text.size());
        const std::string item = text.substr(at, comma - at);
        at = comma + 1;
        const size_t equals = item.find('=');
        const std::string name = item.substr(0, equals);
        const SItem* known = std::find_if(std::begin(ITEMS), std::end(ITEMS),
                                          [&](const SItem& i) { return name == i.m_pName; });
        if (equals == std::string::npos || known == std::end(ITEMS))
        {
            problem = "the fault item \"" + item + "\" is none of loss, dup, delay, jitter, replay, trunc, flip, seed "
                      "with =value";
            return false;
        }
        const std::string value = item.substr(equals + 1);
        uint64_t number = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
        if (value.empty() || error != std::errc() || end != value.data() + value.size() || number > known->m_uMax)
        {
            problem = "the fault item \"" + item + "\" needs a whole number from 0 to " + std::to_string(known->m_uMax);
            return false;
        }
        parsed.*(known->m_pField) = uint32_t(number);
    }
    faults = parsed;
    return true;
}

CFaultyLink::CFaultyLink(IDatagramLink& inner, const SLinkFaults& faults)
    : m_Inner(inner), m_Faults(faults), m_uState(faults.m_uSeed * 0x9E3779B97F4A7C15ull + 1)
{
}

uint64_t CFaultyLink::Next()
{
    // splitmix64
    uint64_t z = (m_uState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void CFaultyLink::Hold(uint32_t due, uint32_t address, uint16_t port, std::vector<uint8_t> bytes)
{
    m_Held.push_back(SHeld{due, m_uOrder++, address, port, std::move(bytes)});
}

void CFaultyLink::Damage(std::vector<uint8_t>& bytes)
{
    if (bytes.empty())
        return;
    if (m_Faults.m_uTruncate && Roll() < m_Faults.m_uTruncate)
        bytes.resize(size_t(Next() % bytes.size()));
    if (!bytes.empty() && m_Faults.m_uFlip && Roll() < m_Faults.m_uFlip)
    {
        const uint64_t bit = Next() % (bytes.size() * 8);
        bytes[size_t(bit / 8)] ^= uint8_t(1u << (bit % 8));
    }
}

bool CFaultyLink::Send(uint32_t address, uint16_t port, std::span<const uint8_t> bytes)
{
    ReleaseDue();
    if (m_Faults.m_uLoss && Roll() < m_Faults.m_uLoss)
    {
        ++m_uDropped;
        return true;
    }
    const uint32_t now = Now();
    const int copies = m_Faults.m_uDuplicate && Roll() < m_Faults.m_uDuplicate ? 2 : 1;
    for (int copy = 0; copy < copies; ++copy)
    {
        std::vector<uint8_t> sent(bytes.begin(), bytes.end());
        Damage(sent);
        const uint32_t jitter = m_Faults.m_uJitter ? uint32_t(Next() % (m_Faults.m_uJitter + 1)) : 0;
        Hold(now + m_Faults.m_uDelay + jitter, address, port, std::move(sent));
    }
    if (m_Faults.m_uReplay && Roll() < m_Faults.m_uReplay)
        Hold(now + 1000 + uint32_t(Next() % 4001), address, port, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    ReleaseDue();
    return true;
}

void CFaultyLink::ReleaseDue()
{
    const uint32_t now = Now();
    // Oldest due time first, then in holding order: jitter reorders.
    std::stable_sort(m_Held.begin(), m_Held.end(), [](const SHeld& a, const SHeld& b) {
        return a.m_uDue != b.m_uDue ? a.m_uDue < b.m_uDue : a.m_uOrder < b.m_uOrder;
    });
    size_t released = 0;
    while (released < m_Held.size() && int32_t(now - m_Held[released].m_uDue) >= 0)
    {
        const SHeld& held = m_Held[released++];
        m_Inner.Send(held.m_uAddress, held.m_uPort, held.m_Bytes);
    }
    m_Held.erase(m_Held.begin(), m_Held.begin() + std::ptrdiff_t(released));
}

IDatagramLink::EReceive CFaultyLink::Receive(SDatagram& datagram)
{
    ReleaseDue();
    return m_Inner.Receive(datagram);
}

bool CFaultyLink::Readable()
{
    ReleaseDue();
    return m_Inner.Readable();
}
