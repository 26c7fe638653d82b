#pragma once
// The game events waiting for one player or sector AI: appended as they
// are reported, taken in order at the AI's next update. Taking the last
// one empties the queue.

#include "BaseLib/IKZChunkObject.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct SAIEvent
{
    int32_t m_iType = 0;
    int32_t m_iA = 0;
    int32_t m_iB = 0;
    int32_t m_iC = 0;

    bool operator==(const SAIEvent&) const = default;
};

class CAIEventQueue final : public IKZChunkObject
{
public:
    static constexpr uint32_t BEGIN_TAG = 0x221AE300;
    static constexpr uint32_t END_TAG = 0x221AE301;
    static constexpr uint32_t RECORD_BYTES = 16;

    CAIEventQueue() { m_Events.reserve(8); }

    void Append(const SAIEvent& event) { m_Events.push_back(event); }
    // The event at the read position; false at the end. With take the
    // position moves on, and taking the last event empties the queue.
    bool Get(SAIEvent& out, bool take);
    void DiscardAll();

    size_t GetCount() const { return m_Events.size(); }
    size_t GetReadPosition() const { return m_uRead; }

    // Begin tag, record size, read position, count, the records, end tag.
    // A record size other than 16, a count beyond the bytes left or a read
    // position past the count throws CKZInvalidMapException, the queue
    // left empty.
    void Load(IKZChunk& chunk) override;
    void Save(IKZChunk& chunk) override;

private:
    std::vector<SAIEvent> m_Events;
    size_t m_uRead = 0;
};
