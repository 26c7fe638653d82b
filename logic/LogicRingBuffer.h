#pragma once
// The logic events between two ticks: interface events 401..485 and player
// commands 5001..5050, taken out by the logic tick in arrival order. Saved
// as one chunk (the events still waiting). The events in the ring own
// their id buffers: whatever is still in the ring when it goes is freed
// with it. A push that fails leaves the event, and its ids, with the
// caller.

#include "BaseLib/IKZChunkObject.h"
#include "logic/RingBuffer.h"
#include "platform/Signalry/SgnLogic.h"

class CLogicRingBuffer : public CRingBuffer<CSgn_Logic>, public IKZChunkObject
{
public:
    static constexpr int32_t CAPACITY = 1024;
    static constexpr uint16_t CHUNK_ID = 132;

    CLogicRingBuffer() : CRingBuffer<CSgn_Logic>(CAPACITY) {}
    ~CLogicRingBuffer() override;

    // Whether an event of this type goes into the ring.
    static bool IsLogicEvent(uint32_t type);

    // A count that does not fit beside the waiting events, or a damaged
    // event, throws CKZInvalidMapException with the ring as it was.
    void Load(IKZChunk& chunk) override;
    void Save(IKZChunk& chunk) override;
};

// The logic ring of the running game; null when no game runs.
extern CLogicRingBuffer* g_pLogicRingBuffer;
