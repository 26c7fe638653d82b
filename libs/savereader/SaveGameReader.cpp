#include "libs/savereader/SaveGameReader.h"

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/LfsrCipher.h"
#include "BaseLib/LittleEndian.h"
#include "BaseLib/PackCodec.h"
#include "BaseLib/PeSection.h"
#include "BaseLib/SaveFile.h"
#include "platform/os/File.h"

#include <algorithm>
#include <memory>
#include <new>

namespace SaveGameReader
{
namespace
{
constexpr uint32_t FILE_TYPE = 31;
constexpr uint32_t FILE_HEADER_SIZE = 8;
constexpr uint32_t CHUNK_HEADER_SIZE = 24;

struct SChunkHeader
{
    uint16_t m_uType = 0;
    uint32_t m_uPackedLength = 0;
    uint32_t m_uUnpackedLength = 0;
};

// A fresh buffer of count bytes, null when memory is short. Not cleared:
// only the bytes a read or the decoder delivered into it are ever looked at.
std::unique_ptr<uint8_t[]> NewBuffer(size_t count)
{
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[count]);
}

class CWalk
{
public:
    int32_t Run(const std::string& path, SSaveGameRecord& record);

private:
    // Bytes delivered at the present position (fewer only at the end of
    // the file), -1 after a read error.
    int64_t ReadAt(uint64_t position, void* pBuffer, uint32_t count);
    // The container's start as the stub's section records it; 0 for a
    // file without the section. Error 3 when it cannot be read.
    int32_t FindContainer(uint64_t& start);
    int32_t ReadDescription(uint64_t payload, const SChunkHeader& header, SSaveGameRecord& record);

    ksos::CFile m_File;
    uint64_t m_uSize = 0;
    std::unique_ptr<uint8_t[]> m_pPacked;
    std::unique_ptr<uint8_t[]> m_pUnpacked;
};

int64_t CWalk::ReadAt(uint64_t position, void* pBuffer, uint32_t count)
{
    if (m_File.Seek(int64_t(position), ksos::ESeekOrigin::Begin) != int64_t(position))
        return -1;
    return m_File.Read(pBuffer, count);
}

int32_t CWalk::FindContainer(uint64_t& start)
{
    // As the game's loader does: only the head of the file, where every
    // stub's section lies, is searched.
    const uint32_t headLength = uint32_t(std::min<uint64_t>(m_uSize, CSaveFile::MAX_STUB_LENGTH));
    uint32_t section = 0;
    {
        const std::unique_ptr<uint8_t[]> head = NewBuffer(std::max<uint32_t>(headLength, 1));
        if (!head)
            return ERROR_MEMORY;
        const int64_t delivered = ReadAt(0, head.get(), headLength);
        if (delivered < 0)
            return ERROR_READ;
        section = FindPeSection(head.get(), uint64_t(delivered), CSaveFile::STUB_SECTION);
    }
    uint8_t word[4] = {};
    if (ReadAt(section, word, 4) != 4)
        return ERROR_READ;
    start = LittleEndian::Load32(word);
    return ERROR_NONE;
}

int32_t CWalk::Run(const std::string& path, SSaveGameRecord& record)
{
    m_pPacked = NewBuffer(WORK_BUFFER_SIZE);
    m_pUnpacked = NewBuffer(WORK_BUFFER_SIZE);
    if (!m_pPacked || !m_pUnpacked)
        return ERROR_MEMORY;
    // A regular file only: a pipe or device could block the open or never end.
    if (!ksos::FileExists(path.c_str()) || !m_File.Open(path.c_str(), ksos::FILE_READ))
        return ERROR_OPEN;
    const int64_t size = m_File.Size();
    if (size < 0)
        return ERROR_READ;
    m_uSize = uint64_t(size);

    uint64_t position = 0;
    if (const int32_t found = FindContainer(position); found != ERROR_NONE)
        return found;
    uint8_t fileHeader[FILE_HEADER_SIZE] = {};
    const int64_t delivered = ReadAt(position, fileHeader, FILE_HEADER_SIZE);
    if (delivered < 0)
        return ERROR_READ;
    // Only the type is looked at; the whole-file checksum is the game's to verify.
    if (delivered < FILE_HEADER_SIZE || LittleEndian::Load32(fileHeader + 4) != FILE_TYPE)
        return ERROR_CONTAINER;
    position += FILE_HEADER_SIZE;

    // Every chunk moves the position on by its header at least, and a
    // header must lie whole inside the file: the walk ends.
    for (;;)
    {
        uint8_t raw[CHUNK_HEADER_SIZE] = {};
        if (ReadAt(position, raw, CHUNK_HEADER_SIZE) != CHUNK_HEADER_SIZE)
            return ERROR_READ;
        CLfsrCipher(LfsrConstants::CONTAINER_KEY).Process(raw, CHUNK_HEADER_SIZE);
        SChunkHeader header;
        header.m_uType = LittleEndian::Load16(raw);
        header.m_uPackedLength = LittleEndian::Load32(raw + 4);
        header.m_uUnpackedLength = LittleEndian::Load32(raw + 8);
        position += CHUNK_HEADER_SIZE;
        // Against the size the open began with, even where the file grew since.
        if (position > m_uSize || header.m_uPackedLength > m_uSize - position)
            return ERROR_CONTAINER;
        if (header.m_uType == DESCRIPTION_CHUNK)
            return ReadDescription(position, header, record);
        position += header.m_uPackedLength;
    }
}

int32_t CWalk::ReadDescription(uint64_t payload, const SChunkHeader& header, SSaveGameRecord& record)
{
    if (header.m_uPackedLength > WORK_BUFFER_SIZE || header.m_uUnpackedLength > WORK_BUFFER_SIZE)
        return ERROR_CONTAINER;
    if (ReadAt(payload, m_pPacked.get(), header.m_uPackedLength) != int64_t(header.m_uPackedLength))
        return ERROR_CONTAINER;
    try
    {
        // Never writes past the unpacked length, which fits the buffer.
        UnpackPayload(m_pUnpacked.get(), header.m_uUnpackedLength, m_pPacked.get(), header.m_uPackedLength);
    }
    catch (const CKZInvalidMapException&)
    {
        return ERROR_CONTAINER;
    }
    catch (const std::bad_alloc&)
    {
        return ERROR_MEMORY;
    }
    return ParseSaveGameRecord(m_pUnpacked.get(), header.m_uUnpackedLength, record) ? ERROR_NONE : ERROR_RECORD;
}
}  // namespace

int32_t Read(const std::string& path, SSaveGameRecord& record)
{
    CWalk walk;
    return walk.Run(path, record);
}
}  // namespace SaveGameReader
