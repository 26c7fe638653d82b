#pragma once
// A datagram link that damages what it sends, for tests and for trying a
// game over a bad network: seeded loss, duplicates, delay with jitter
// (which reorders), late replays of earlier datagrams, truncation and bit
// flips. Set by a text of comma-separated items, percentages and
// milliseconds:
//
//     loss=5,dup=1,jitter=50,delay=20,replay=1,trunc=1,flip=1,seed=7
//
// A malformed text is refused whole, naming the item. Held datagrams go
// out when their time comes, at the next call on the link.

#include "net/IDatagramLink.h"

#include <cstdint>
#include <string>
#include <vector>

struct SLinkFaults
{
    uint32_t m_uLoss = 0;     // % of datagrams dropped
    uint32_t m_uDuplicate = 0;  // % sent twice
    uint32_t m_uDelay = 0;    // ms every datagram is held
    uint32_t m_uJitter = 0;   // up to this many ms more
    uint32_t m_uReplay = 0;   // % sent again 1 to 5 s later
    uint32_t m_uTruncate = 0;  // % cut short
    uint32_t m_uFlip = 0;     // % with one bit flipped
    uint32_t m_uSeed = 1;

    // False with problem naming the item; faults unchanged then.
    static bool Parse(const std::string& text, SLinkFaults& faults, std::string& problem);
};

class CFaultyLink final : public IDatagramLink
{
public:
    CFaultyLink(IDatagramLink& inner, const SLinkFaults& faults);

    bool Send(uint32_t address, uint16_t port, std::span<const uint8_t> bytes) override;
    EReceive Receive(SDatagram& datagram) override;
    bool Readable() override;
    std::vector<uint32_t> LocalAddresses() const override { return m_Inner.LocalAddresses(); }
    uint32_t Now() const override { return m_Inner.Now(); }
    std::string GetError() const override { return m_Inner.GetError(); }

    uint64_t GetDroppedCount() const { return m_uDropped; }

private:
    struct SHeld
    {
        uint32_t m_uDue;
        uint64_t m_uOrder;
        uint32_t m_uAddress;
        uint16_t m_uPort;
        std::vector<uint8_t> m_Bytes;
    };
    // 0 to 99.
    uint32_t Roll() { return uint32_t(Next() % 100); }
    uint64_t Next();
    void Hold(uint32_t due, uint32_t address, uint16_t port, std::vector<uint8_t> bytes);
    void Damage(std::vector<uint8_t>& bytes);
    void ReleaseDue();

    IDatagramLink& m_Inner;
    SLinkFaults m_Faults;
    uint64_t m_uState;
    uint64_t m_uOrder = 0;
    uint64_t m_uDropped = 0;
    std::vector<SHeld> m_Held;
};
