#pragma once
// The chunk container of map files and saved games: an 8-byte file header
// (whole-file checksum, file type 31) followed by chunks, each a 24-byte
// scrambled header and a packed payload. Chunks are found by type and
// sub-id, unpacked, and kept in a reference-counted cache until Close.
// Every failure of a damaged container throws CKZInvalidMapException.

#include "BaseLib/SaveFile.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class IKZChunkObject;

namespace KZ
{
// What the loader would say of a chunk (set by ListChunks).
enum class EChunkVerdict : uint8_t
{
    INTACT,
    BAD_LENGTH,    // the unpacked length is above the limit or more than the payload can hold
    BAD_CHECKSUM,  // the payload does not match its checksum
    BAD_PAYLOAD,   // the payload does not unpack to exactly the unpacked length
    BAD_RECORDS,   // the element count names more records than the payload holds (the
                   // verdict of the chunk's own reader, not of ListChunks)
};

// One chunk header as stored, with where it lies and whether its payload
// matches its checksum.
struct SChunkInfo
{
    uint16_t m_uType = 0;
    uint16_t m_uSubId = 0;
    uint32_t m_uPackedLength = 0;
    uint32_t m_uUnpackedLength = 0;
    uint32_t m_uChecksum = 0;
    uint32_t m_uReserved = 0;
    uint32_t m_uElementCount = 0;
    uint64_t m_uOffset = 0;       // of the header, from the file start
    bool m_bChecksumOk = false;   // only set by ListChunks
    EChunkVerdict m_eVerdict = EChunkVerdict::INTACT;  // set by ListChunks and the tools
};

class CMapFile
{
public:
    enum : uint32_t
    {
        OPEN_READ = 1,
        OPEN_WRITE = 2,
        OPEN_SAVED_GAME = 4,  // with OPEN_WRITE: a saved game, the stub in front of the container
    };
    static constexpr uint32_t FILE_TYPE = 31;
    static constexpr uint32_t FILE_HEADER_SIZE = 8;
    static constexpr uint32_t CHUNK_HEADER_SIZE = 24;
    // Largest unpacked chunk accepted, far above the largest the game
    // writes (a 1024 by 1024 layer of 4-byte cells is 4 MB).
    static constexpr uint32_t MAX_CHUNK_LENGTH = 256u << 20;

    explicit CMapFile(uint8_t flag = 0);
    virtual ~CMapFile();
    CMapFile(const CMapFile&) = delete;
    CMapFile& operator=(const CMapFile&) = delete;

    // A verified container up to this size is read into memory whole by
    // the check, once; its chunks are then served from there.
    static constexpr uint64_t MAX_WHOLE_READ = 64u << 20;

    // Opens a container for reading (checking the file type and, with
    // verify, the whole-file checksum) or creates one for writing.
    void Open(const std::string& path, uint32_t flags, bool verify);
    // Frees the cache; after writing, stores the whole-file checksum.
    void Close();
    bool IsOpen() const { return m_bOpen; }
    // The flag byte given at construction.
    uint8_t GetFlag() const { return m_byFlag; }

    // From now on LoadChunk serves cached chunks only.
    void SetMemoryOnly() { m_bMemoryOnly = true; }

    // The chunk's unpacked bytes (followed by a zero byte), or null when
    // the container has no such chunk. Each call adds a reference.
    const uint8_t* LoadChunk(uint16_t type, uint16_t subId, uint32_t* pElementCount, uint32_t* pLength);
    // Drops one reference; the last one frees the chunk.
    void ReleaseChunk(uint16_t type, uint16_t subId);

    // Appends a chunk at the end of the file; the element count goes into its header.
    void WriteChunk(uint16_t type, uint16_t subId, uint32_t length, const void* pData, uint32_t elementCount = 0);
    // Appends the text and its terminating zero as a chunk.
    void WriteStringChunk(uint16_t type, uint16_t subId, const std::string& text);

    // Loads the chunk into the object. A missing or empty chunk gives false
    // when optional and throws CKZInvalidMapException otherwise; any error
    // that the object raises while reading arrives as CKZInvalidMapException.
    bool LoadChunkObject(uint16_t type, uint16_t subId, IKZChunkObject& object, bool optional);
    // Saves the object's measured output as one chunk.
    void SaveChunkObject(uint16_t type, uint16_t subId, IKZChunkObject& object);

    // The whole-file checksum word read by Open (0 after Close).
    uint32_t GetStoredChecksum() const { return m_uStoredChecksum; }
    // Computes the whole-file checksum of the open file.
    uint32_t ComputeFileChecksum();
    // Every chunk header in file order, each checked as LoadChunk checks it
    // (lengths, checksum, unpacking); throws CKZInvalidMapException where a
    // header runs past the end.
    std::vector<SChunkInfo> ListChunks();

    static uint32_t MakeKey(uint16_t type, uint16_t subId) { return uint32_t(subId) << 16 | type; }

private:
    struct SCachedChunk
    {
        std::unique_ptr<uint8_t[]> m_pBuffer;
        uint32_t m_uReferences = 0;
        uint32_t m_uElementCount = 0;
        uint32_t m_uLength = 0;
    };

    // Reads and unscrambles the header at pos; false when fewer than 24
    // bytes remain. A payload reaching past the end of the file throws.
    bool ReadHeader(uint64_t pos, uint64_t fileLength, SChunkInfo& info);
    std::vector<uint8_t> ReadPayload(const SChunkInfo& info);
    // The bytes at pos of the file, from memory when it was read whole;
    // false when the file ends first.
    bool ReadAt(uint64_t pos, void* bytes, uint32_t count);
    uint64_t FileLength();
    // Reads the file behind its header into memory, when it is small enough.
    void ReadWhole();
    static bool IsLengthPossible(const SChunkInfo& info);
    void WriteWord(uint32_t value);
    [[noreturn]] void FailOpen();

    uint8_t m_byFlag;
    bool m_bMemoryOnly = false;
    bool m_bOpen = false;
    CSaveFile m_File;
    std::string m_strPath;
    uint64_t m_uBase = 0;
    uint32_t m_uFlags = 0;
    uint32_t m_uStoredChecksum = 0;
    std::map<uint32_t, SCachedChunk> m_Cache;
    // The file from m_uBase on, when read whole.
    std::vector<uint8_t> m_Contents;
    bool m_bInMemory = false;
};
}  // namespace KZ
