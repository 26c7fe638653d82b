/*
 * Turns a list of unpacked chunks into a map file: eight bytes of file header, then for each chunk
 * an enciphered 24-byte header and its packed payload. Add collects the chunks, Bytes encodes
 * them, and Write and WriteBytes put the result on disk. Encoding leaves the writer unchanged, so
 * a test can alter a field and write the same map again.
 */
#pragma once
// Builds chunk containers byte by byte for the reader's tests, so a test
// can damage exactly one field: a header length, an element count, the
// file type, the end chunk.

#include "BaseLib/Crc16.h"
#include "BaseLib/LfsrCipher.h"
#include "BaseLib/LittleEndian.h"
#include "BaseLib/PackCodec.h"
#include "tests/RemovedAtExit.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

struct SRawChunk
{
    uint16_t m_uType = 0;
    uint16_t m_uSubId = 0;
    std::vector<uint8_t> m_Payload;  // unpacked
    // The number of players in a players chunk, or the edge of a preview picture.
    uint32_t m_uElementCount = 0;
    int64_t m_iUnpackedLengthDelta = 0;  // written into the header beside the true length
};

inline std::vector<uint8_t> U32s(std::initializer_list<uint32_t> words)
{
    std::vector<uint8_t> out(words.size() * 4);
    size_t i = 0;
    for (uint32_t w : words)
        LittleEndian::Store32(out.data() + 4 * i++, w);
    return out;
}

class CRawMapWriter
{
public:
    uint32_t m_uFileType = 31;
    bool m_bEndChunk = true;

    CRawMapWriter& Add(SRawChunk chunk)
    {
        m_Chunks.push_back(std::move(chunk));
        return *this;
    }
    CRawMapWriter& Add(uint16_t type, uint16_t subId, std::vector<uint8_t> payload, uint32_t count = 0)
    {
        return Add(SRawChunk{type, subId, std::move(payload), count, 0});
    }

    std::vector<uint8_t> Bytes() const
    {
        // Bytes 0 to 3 take the file checksum, which can only be filled in once everything else is
        // in place.
        std::vector<uint8_t> file(8, 0);
        LittleEndian::Store32(file.data() + 4, m_uFileType);
        std::vector<SRawChunk> chunks = m_Chunks;
        // The end chunk is a header of type 0 with no payload. It goes into the copy, so repeated
        // calls do not pile up end chunks.
        if (m_bEndChunk)
            chunks.push_back(SRawChunk{});
        for (const SRawChunk& chunk : chunks)
        {
            std::vector<uint8_t> packed(GetMaxPackedSize(uint32_t(chunk.m_Payload.size())));
            const uint32_t packedLength = chunk.m_Payload.empty()
                                              ? 0
                                              : PackPayload(packed.data(), uint32_t(packed.size()),
                                                            chunk.m_Payload.data(), uint32_t(chunk.m_Payload.size()));
            uint8_t header[24] = {};
            LittleEndian::Store16(header, chunk.m_uType);
            LittleEndian::Store16(header + 2, chunk.m_uSubId);
            LittleEndian::Store32(header + 4, packedLength);
            // Added in signed 64-bit arithmetic, so a delta of -1 on 24 bytes gives 23.
            LittleEndian::Store32(header + 8, uint32_t(int64_t(chunk.m_Payload.size()) + chunk.m_iUnpackedLengthDelta));
            LittleEndian::Store32(header + 12, ComputeContainerChecksum(packed.data(), packedLength));
            LittleEndian::Store32(header + 20, chunk.m_uElementCount);
            // Enciphering must come after the last field is stored. Bytes 16 to 19 stay zero
            // beforehand.
            CLfsrCipher(LfsrConstants::CONTAINER_KEY).Process(header, 24);
            file.insert(file.end(), header, header + 24);
            file.insert(file.end(), packed.begin(), packed.begin() + packedLength);
        }
        // Covers everything from byte 8 on, so changing the file type does not alter the checksum.
        LittleEndian::Store32(file.data(), ComputeContainerChecksum(file.data() + 8, file.size() - 8));
        return file;
    }

    // Writes the container under the test's temporary folder; returns its path.
    std::string Write(const std::string& name) const { return WriteBytes(name, Bytes()); }

    static std::string WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        const std::filesystem::path path = std::filesystem::temp_directory_path() / ("ck_" + std::to_string(::getpid()) + "_" + name + ".map");
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its path is returned.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return RemovedAtExit(path.string());
    }

private:
    std::vector<SRawChunk> m_Chunks;
};
