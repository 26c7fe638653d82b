#pragma once
// The library's own reader of the chunk container: the chunks one after
// another in file order, each a scrambled 24-byte header and a packed
// payload that is either unpacked into a caller's buffer or skipped. It
// reports failures as false; it never throws.

#include "platform/os/File.h"

#include <cstdint>
#include <vector>

struct SMapChunkHeader
{
    uint16_t m_uType = 0;
    uint16_t m_uSubId = 0;
    uint32_t m_uPackedLength = 0;
    uint32_t m_uUnpackedLength = 0;
    uint32_t m_uElementCount = 0;
};

class CMapChunkReader
{
public:
    static constexpr uint32_t CHUNK_HEADER_SIZE = 24;
    static constexpr uint32_t FILE_HEADER_SIZE = 8;

    bool Open(const char* path);
    void Close() { m_File.Close(); }
    int64_t GetSize() const { return m_File.Size(); }

    // Exactly count bytes at the present position.
    bool Read(void* buffer, uint32_t count);
    bool SeekTo(int64_t position);
    // The next header, unscrambled; false when 24 bytes cannot be read.
    bool ReadHeader(SMapChunkHeader& header);
    // Moves past the payload; false when it would pass the end of the file.
    bool SkipPayload(const SMapChunkHeader& header);
    // Reads the packed payload into work (which must hold it) and unpacks
    // it into out (which must hold the unpacked length); false when a
    // length does not fit, the read fails or the payload does not unpack
    // to exactly its unpacked length.
    bool ReadPayload(const SMapChunkHeader& header, std::vector<uint8_t>& work, uint8_t* out, uint32_t capacity);

private:
    ksos::CFile m_File;
};
