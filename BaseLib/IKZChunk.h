#pragma once
// The byte stream of one chunk: every part of the game saved as a chunk
// reads and writes itself through it. All values are little-endian 32-bit
// words; every read failure throws CKZInvalidMapException.

#include <cstddef>
#include <cstdint>

class IKZChunk
{
public:
    // Copies count bytes from the cursor.
    virtual void Read(void* pBuffer, size_t count) = 0;
    // Reads a 32-bit value and returns it when min <= value <= max, compared as unsigned numbers.
    virtual uint32_t ReadIntInRange(uint32_t min, uint32_t max) = 0;
    virtual uint32_t ReadInt() = 0;
    // Reads a 32-bit value and returns it when it equals tag.
    virtual uint32_t ReadTag(uint32_t tag) = 0;
    virtual void Write(const void* pBuffer, size_t count) = 0;
    virtual void WriteInt(uint32_t value) = 0;
    virtual void WriteTag(uint32_t tag) = 0;

protected:
    // Chunks are never deleted through this interface; keeping the
    // destructor out of the table keeps the seven operations its only slots.
    ~IKZChunk() = default;
};
