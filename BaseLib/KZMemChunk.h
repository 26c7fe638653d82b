#pragma once
// The memory chunk: the program's implementation of IKZChunk over a buffer
// in memory. It reads a loaded chunk, measures how many bytes a save will
// produce, or writes them into a buffer of exactly that size.

#include "BaseLib/IKZChunk.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class IKZChunkObject;

class CKZMemChunk : public IKZChunk
{
public:
    enum EMode : int32_t
    {
        MODE_IDLE = 0,
        MODE_READ = 1,
        MODE_MEASURE = 2,
        MODE_WRITE_HANDED = 3,  // the buffer goes to the caller (TakeBuffer)
        MODE_WRITE_OWNED = 4,   // the buffer is freed by Reset
    };

    CKZMemChunk() = default;
    ~CKZMemChunk() { Reset(); }
    CKZMemChunk(const CKZMemChunk&) = delete;
    CKZMemChunk& operator=(const CKZMemChunk&) = delete;

    // Reads from a buffer that the caller keeps alive.
    void BeginRead(const void* pBuffer, uint32_t size);
    // Counts the bytes of the writes that follow.
    void BeginMeasure();
    // Allocates the measured number of bytes and writes into them. Writing
    // more than was measured throws CKZInvalidMapException.
    void BeginWrite(bool owned);
    // Frees an owned buffer, leaves a handed one to its taker, and goes idle.
    void Reset();

    // In write mode 3: hands the buffer to the caller.
    std::unique_ptr<uint8_t[]> TakeBuffer();

    EMode GetMode() const { return m_eMode; }
    // Read mode: readable bytes; measure mode: bytes counted; write mode: capacity.
    uint32_t GetSize() const { return m_uSize; }
    const uint8_t* GetBuffer() const { return m_pBuffer; }
    // Bytes read or written so far.
    uint32_t GetPosition() const { return static_cast<uint32_t>(m_pCursor - m_pBuffer); }
    // Adler-32 of the size bytes from the buffer start, continuing from start.
    uint32_t GetAdler32(uint32_t start) const;

    void Read(void* pBuffer, size_t count) override;
    uint32_t ReadIntInRange(uint32_t min, uint32_t max) override;
    uint32_t ReadInt() override;
    uint32_t ReadTag(uint32_t tag) override;
    void Write(const void* pBuffer, size_t count) override;
    void WriteInt(uint32_t value) override;
    void WriteTag(uint32_t tag) override;

private:
    uint8_t* Claim(size_t count);

    EMode m_eMode = MODE_IDLE;
    uint32_t m_uSize = 0;
    uint8_t* m_pBuffer = nullptr;   // start of the memory (read-only in read mode)
    uint8_t* m_pCursor = nullptr;
    std::unique_ptr<uint8_t[]> m_pStorage;  // the allocation of the write modes
};

// Runs the object's Load over a read-mode memory chunk on the buffer.
void LoadChunkObjectFromMemory(const void* pBuffer, uint32_t size, IKZChunkObject& object);

// Measures and writes the object's Save; returns the filled buffer and its size.
std::unique_ptr<uint8_t[]> SaveChunkObjectToMemory(IKZChunkObject& object, uint32_t& size);
