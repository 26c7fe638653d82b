#pragma once
// The other machines a session talks to. On a client the first entry is
// the host.

#include <cstddef>
#include <cstdint>
#include <vector>

class CPeerEntry
{
public:
    CPeerEntry(uint32_t address, int32_t playerIndex, uint32_t now)
        : m_uAddress(address), m_uCreated(now), m_uCreatedAgain(now), m_iPlayerIndex(playerIndex)
    {
    }
    virtual ~CPeerEntry() = default;
    // A copy has not been seen yet.
    CPeerEntry(const CPeerEntry& other)
        : m_byReady(other.m_byReady),
          m_uAddress(other.m_uAddress),
          m_uCreated(other.m_uCreated),
          m_uCreatedAgain(other.m_uCreatedAgain),
          m_iPlayerIndex(other.m_iPlayerIndex)
    {
    }
    CPeerEntry& operator=(const CPeerEntry& other)
    {
        if (this != &other)
        {
            m_byReady = other.m_byReady;
            m_uAddress = other.m_uAddress;
            m_uLastSeen = 0;
            m_uCreated = other.m_uCreated;
            m_uCreatedAgain = other.m_uCreatedAgain;
            m_iPlayerIndex = other.m_iPlayerIndex;
        }
        return *this;
    }

    uint8_t m_byReady = 0;
    uint32_t m_uAddress = 0;
    // Milliseconds; 0 = not seen yet.
    uint32_t m_uLastSeen = 0;
    uint32_t m_uCreated = 0;
    uint32_t m_uCreatedAgain = 0;
    int32_t m_iPlayerIndex = -1;
};

class CPeerList
{
public:
    // Nothing when the address is listed already.
    void Add(uint32_t address, int32_t playerIndex, uint32_t now = 0);
    bool Contains(uint32_t address) const { return IndexOf(address) >= 0; }
    // -1 when absent.
    int32_t IndexOf(uint32_t address) const;
    // False when absent.
    bool SetReady(uint32_t address, bool ready);
    // True when every entry is ready, an empty list too.
    bool AllReady() const;
    bool Remove(uint32_t address);
    bool RemoveAt(int32_t position);
    // 0 for a position out of range.
    uint32_t GetAddress(int32_t position) const;
    int32_t GetCount() const { return int32_t(m_Entries.size()); }
    CPeerEntry* Find(uint32_t address);
    CPeerEntry& At(int32_t position) { return m_Entries.at(size_t(position)); }

private:
    std::vector<CPeerEntry> m_Entries;
};
