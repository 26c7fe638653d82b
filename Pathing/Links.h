#pragma once
// The link arena: every tile's list of linked tiles packed into one fixed
// array of 16-bit words, so a path search reads a tile's neighbours as one
// short run. Lists start at even words: a header word (count in the low
// byte, marker in the high byte), the owner tile id, then the linked ids.
// Free space is written as 0xFF00 words, so every free pair shows marker
// 0xFF; ids are at most 32766, so no list body can look like a marker.

#include <cstdint>

class CLinks
{
public:
    static constexpr uint32_t ARENA_WORDS = 0x40000;
    static constexpr uint32_t END_MARK = 0x3FFFE;   // pair holding marker 0xFE
    static constexpr uint32_t EMPTY_LIST = 0;       // the shared empty list
    static constexpr uint8_t MARK_EMPTY = 0xFC;
    static constexpr uint8_t MARK_USED = 0xFD;
    static constexpr uint8_t MARK_END = 0xFE;
    static constexpr uint8_t MARK_FREE = 0xFF;
    static constexpr uint16_t FREE_WORD = 0xFF00;
    static constexpr int MAX_LINKS = 255;           // the count is one byte
    static constexpr int UNLIMITED = 0x7FFFFFFF;

    // A list being gathered before it is written.
    struct STempList
    {
        int m_iCount = 0;
        uint16_t m_wOwner = 0;
        uint16_t m_awIds[MAX_LINKS];
        bool Contains(uint16_t id) const;
        bool Add(uint16_t id);  // false when full or already there
    };

    CLinks() = default;
    virtual ~CLinks() = default;

    void ResetLinks();
    bool AppendLinkList(const STempList& temp, uint32_t& list);  // bulk build only
    void EndBulkLinks();
    uint32_t AllocLinks(int n);
    uint32_t FindLinkSpace(uint32_t words);
    uint32_t CreateLinkList(const STempList& temp);
    void FreeLinkList(uint32_t list);
    bool RemoveLink(uint32_t list, uint16_t other);
    bool ReplaceLink(uint32_t list, uint16_t oldId, uint16_t newId);
    void CompactLinks(int budget);

    int GetLinkCount(uint32_t list) const { return m_awLinks[list] & 0xFF; }
    uint16_t GetLinkOwner(uint32_t list) const { return m_awLinks[list + 1]; }
    uint16_t GetLink(uint32_t list, int i) const { return m_awLinks[list + 2 + uint32_t(i)]; }
    bool HasLink(uint32_t list, uint16_t other) const;
    uint8_t GetMarker(uint32_t word) const { return uint8_t(m_awLinks[word] >> 8); }
    uint32_t GetFirstFree() const { return m_uFirstFree; }
    uint32_t GetHighWater() const { return m_uHighWater; }
    bool IsBulk() const { return m_bBulk; }
    // Checks the arena invariants; used by tests and debug checks.
    bool CheckArena() const;

    static uint32_t ListWords(int n) { return uint32_t(n + 3) & ~1u; }

protected:
    // The owner tile's reference must follow a list that was moved.
    virtual void OnLinkListMoved(uint16_t owner, uint32_t list) = 0;
    // Raised when even a full compaction leaves no room.
    virtual void OnOutOfLinks();

    bool IsFreePair(uint32_t word) const { return GetMarker(word) == MARK_FREE; }
    void MoveList(uint32_t from, uint32_t to);
    void LowerHighWater();
    void TakeSpace(uint32_t list, uint32_t words);

    uint16_t m_awLinks[ARENA_WORDS] = {};
    uint32_t m_uFirstFree = 2;
    uint32_t m_uHighWater = 2;
    bool m_bBulk = false;
};
