/*
 * Reads the chunk container from front to back: ReadHeader unscrambles one header, and the caller
 * then moves over its payload with ReadPayload or SkipPayload before asking for the next. The
 * file's present position is the only thing that links one call to the next.
 */
#include "libs/mapreader/MapChunkReader.h"

#include "BaseLib/LfsrCipher.h"
#include "BaseLib/LittleEndian.h"
#include "BaseLib/PackCodec.h"

bool CMapChunkReader::Open(const char* path)
{
    return m_File.Open(path, ksos::FILE_READ);
}

bool CMapChunkReader::Read(void* buffer, uint32_t count)
{
    return m_File.Read(buffer, count) == int64_t(count);
}

bool CMapChunkReader::SeekTo(int64_t position)
{
    return m_File.Seek(position, ksos::ESeekOrigin::Begin) == position;
}

bool CMapChunkReader::ReadHeader(SMapChunkHeader& header)
{
    uint8_t raw[CHUNK_HEADER_SIZE];
    if (!Read(raw, CHUNK_HEADER_SIZE))
        return false;
    // Each header has a keystream of its own.
    CLfsrCipher cipher(LfsrConstants::CONTAINER_KEY);
    cipher.Process(raw, CHUNK_HEADER_SIZE);
    header.m_uType = LittleEndian::Load16(raw);
    header.m_uSubId = LittleEndian::Load16(raw + 2);
    header.m_uPackedLength = LittleEndian::Load32(raw + 4);
    header.m_uUnpackedLength = LittleEndian::Load32(raw + 8);
    header.m_uElementCount = LittleEndian::Load32(raw + 20);
    return true;
}

bool CMapChunkReader::SkipPayload(const SMapChunkHeader& header)
{
    const int64_t here = m_File.Seek(0, ksos::ESeekOrigin::Current);
    const int64_t size = m_File.Size();
    // Seeking past the end of a file can succeed, so the length is compared first: at position 32
    // of 100 bytes, a payload of 68 is accepted and one of 69 refused.
    if (here < 0 || size < 0 || int64_t(header.m_uPackedLength) > size - here)
        return false;
    return SeekTo(here + header.m_uPackedLength);
}

bool CMapChunkReader::ReadPayload(const SMapChunkHeader& header, std::vector<uint8_t>& work, uint8_t* out,
                                  uint32_t capacity)
{
    if (header.m_uPackedLength > work.size() || header.m_uUnpackedLength > capacity)
        return false;
    if (!Read(work.data(), header.m_uPackedLength))
        return false;
    TPackDecoderPtr decoder(CreatePackDecoder());
    if (!decoder)
        return false;
    uint32_t outLeft = header.m_uUnpackedLength;
    uint32_t inLeft = header.m_uPackedLength;
    while (inLeft > 0)
    {
        uint8_t* to = out + (header.m_uUnpackedLength - outLeft);
        const uint8_t* from = work.data() + (header.m_uPackedLength - inLeft);
        // Each round lowers outLeft and inLeft, from which the next pointers follow: with 100
        // bytes due and 40 left, output goes on at out + 60.
        if (!UnpackBlocks(decoder.get(), to, outLeft, from, inLeft))
            return false;
    }
    // Input that runs out while output is still due is a failure.
    return outLeft == 0;
}
