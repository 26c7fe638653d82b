/*
 * Runs one chunk over memory in one of three ways: reading from a caller's buffer, counting the
 * bytes of a save, or writing into a buffer of the counted size. The integer and tag calls all go
 * through Read and Write, so bounds and mode are checked there. A save needs BeginMeasure, a first
 * Save, BeginWrite and a second Save in that order, as SaveChunkObjectToMemory does.
 */
#include "BaseLib/KZMemChunk.h"

#include "BaseLib/IKZChunkObject.h"
#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/LittleEndian.h"

#include <cstring>

void CKZMemChunk::BeginRead(const void* pBuffer, uint32_t size)
{
    Reset();
    m_eMode = MODE_READ;
    m_uSize = size;
    // Read mode never writes through the pointer.
    m_pBuffer = static_cast<uint8_t*>(const_cast<void*>(pBuffer));
    m_pCursor = m_pBuffer;
}

void CKZMemChunk::BeginMeasure()
{
    Reset();
    m_eMode = MODE_MEASURE;
}

void CKZMemChunk::BeginWrite(bool owned)
{
    // The count must be taken before Reset clears it. Without a measure pass before it the
    // capacity is 0, and the first write of a byte throws.
    const uint32_t size = m_eMode == MODE_MEASURE ? m_uSize : 0;
    Reset();
    m_pStorage = std::make_unique<uint8_t[]>(size);
    m_eMode = owned ? MODE_WRITE_OWNED : MODE_WRITE_HANDED;
    m_uSize = size;
    m_pBuffer = m_pStorage.get();
    m_pCursor = m_pBuffer;
}

void CKZMemChunk::Reset()
{
    m_pStorage.reset();
    m_eMode = MODE_IDLE;
    m_uSize = 0;
    m_pBuffer = nullptr;
    m_pCursor = nullptr;
}

std::unique_ptr<uint8_t[]> CKZMemChunk::TakeBuffer()
{
    // Ownership moves out, but m_pBuffer still points at the bytes, so later use of it relies on
    // the taker keeping them.
    return m_eMode == MODE_WRITE_HANDED ? std::move(m_pStorage) : nullptr;
}

uint32_t CKZMemChunk::GetAdler32(uint32_t start) const
{
    constexpr uint32_t MOD = 65521;
    constexpr uint32_t BLOCK = 5552;  // largest run whose sums cannot overflow 32 bits
    // The low half sums the bytes and the high half sums those sums. From start 1, the single byte
    // 97 makes both 98, giving 0x00620062.
    uint32_t a = start & 0xFFFF;
    uint32_t b = start >> 16;
    const uint8_t* p = m_pBuffer;
    for (uint32_t left = p ? m_uSize : 0; left > 0;)
    {
        const uint32_t n = left < BLOCK ? left : BLOCK;
        for (uint32_t i = 0; i < n; ++i)
        {
            a += p[i];
            b += a;
        }
        a %= MOD;
        b %= MOD;
        p += n;
        left -= n;
    }
    return (b << 16) | a;
}

void CKZMemChunk::Read(void* pBuffer, size_t count)
{
    // Comparing with the bytes left cannot wrap as position plus count could. With size 10 and
    // position 8, a count of 3 exceeds 2 and throws before the cursor moves.
    if (m_eMode != MODE_READ || count > m_uSize - GetPosition())
        throw CKZInvalidMapException();
    if (count)
        std::memcpy(pBuffer, m_pCursor, count);
    m_pCursor += count;
}

uint32_t CKZMemChunk::ReadInt()
{
    uint8_t bytes[4];
    Read(bytes, 4);
    return LittleEndian::Load32(bytes);
}

uint32_t CKZMemChunk::ReadIntInRange(uint32_t min, uint32_t max)
{
    // Both bounds are allowed values. The cursor has already passed the word when the value is
    // refused.
    const uint32_t value = ReadInt();
    if (value < min || value > max)
        throw CKZInvalidMapException();
    return value;
}

uint32_t CKZMemChunk::ReadTag(uint32_t tag)
{
    const uint32_t value = ReadInt();
    if (value != tag)
        throw CKZInvalidMapException();
    return value;
}

uint8_t* CKZMemChunk::Claim(size_t count)
{
    // A write pass that goes beyond what the measure pass counted is the
    // saving object's fault; refuse it instead of overrunning the buffer.
    if (count > m_uSize - GetPosition())
        throw CKZInvalidMapException();
    uint8_t* p = m_pCursor;
    m_pCursor += count;
    return p;
}

void CKZMemChunk::Write(const void* pBuffer, size_t count)
{
    switch (m_eMode)
    {
    case MODE_MEASURE:
        // Keeps the 32-bit total from wrapping, which would make the later allocation too small.
        if (count > UINT32_MAX - m_uSize)
            throw CKZInvalidMapException();
        m_uSize += static_cast<uint32_t>(count);
        break;
    case MODE_WRITE_HANDED:
    case MODE_WRITE_OWNED:
        if (count)
            std::memcpy(Claim(count), pBuffer, count);
        break;
    // Idle and read mode ignore writes.
    default:
        break;
    }
}

void CKZMemChunk::WriteInt(uint32_t value)
{
    uint8_t bytes[4];
    LittleEndian::Store32(bytes, value);
    Write(bytes, 4);
}

void CKZMemChunk::WriteTag(uint32_t tag)
{
    WriteInt(tag);
}

void LoadChunkObjectFromMemory(const void* pBuffer, uint32_t size, IKZChunkObject& object)
{
    CKZMemChunk chunk;
    chunk.BeginRead(pBuffer, size);
    object.Load(chunk);
}

std::unique_ptr<uint8_t[]> SaveChunkObjectToMemory(IKZChunkObject& object, uint32_t& size)
{
    CKZMemChunk chunk;
    chunk.BeginMeasure();
    object.Save(chunk);
    chunk.BeginWrite(false);
    object.Save(chunk);
    // A second pass that wrote less than the first counted is as wrong as one
    // that wrote more: the buffer would end in bytes nobody wrote.
    if (chunk.GetPosition() != chunk.GetSize())
        throw CKZInvalidMapException();
    // Set only after both passes agree, so a throwing save leaves the caller's size untouched.
    size = chunk.GetSize();
    return chunk.TakeBuffer();
}
