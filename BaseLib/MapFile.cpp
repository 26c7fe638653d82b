/*
 * Reads and writes a container: a checksum and a type word, then packed chunks in a row, each
 * behind a scrambled header with its ids, lengths and checksum. Loading walks the headers from the
 * first chunk, checks and unpacks the match and keeps it in a reference-counted cache. Writing
 * appends packed chunks, and Close stores the file checksum, so a written container is complete
 * only after Close. Chunk reads go through ReadAt, which uses memory when a verifying Open has
 * loaded the container. Positions count from the start of the file, and m_uBase marks where the
 * container begins in it.
 */
#include "BaseLib/MapFile.h"

#include "BaseLib/Crc16.h"
#include "BaseLib/IKZChunkObject.h"
#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/KZMemChunk.h"
#include "BaseLib/LfsrCipher.h"
#include "BaseLib/LittleEndian.h"
#include "BaseLib/PackCodec.h"
#include "BaseLib/PackSymbolModel.h"
#include "BaseLib/TraceF.h"

#include <algorithm>
#include <exception>

namespace KZ
{
namespace
{
// A fresh keystream per header: scrambling and unscrambling are one step.
void ScrambleHeader(uint8_t* pHeader)
{
    CLfsrCipher cipher(LfsrConstants::CONTAINER_KEY);
    cipher.Process(pHeader, CMapFile::CHUNK_HEADER_SIZE);
}

// The most bytes a payload of this size can unpack to: the cheapest match
// (a 4-bit code and a 12-bit distance) yields at most 521 bytes per 2 bytes.
uint64_t MaxUnpackedLength(uint32_t packedLength)
{
    // The added 1 covers the odd byte that the division drops: 11 packed bytes allow 6 matches,
    // not 5. The 64-bit product cannot overflow for any 32-bit length.
    return (uint64_t(packedLength) / 2 + 1) * PackFormat::MAX_MATCH;
}
}  // namespace

CMapFile::CMapFile(uint8_t flag) : m_byFlag(flag) {}

CMapFile::~CMapFile()
{
    try
    {
        Close();
    }
    catch (const CVHException&)
    {
        // A destructor must not throw; a caller that needs to know closes first.
        TraceF("CMapFile: closing %s failed", m_strPath.c_str());
    }
}

void CMapFile::FailOpen()
{
    // The file is closed and m_bOpen cleared before the throw, so a refused container does not
    // count as open.
    m_File.Close();
    m_bOpen = false;
    throw CKZInvalidMapException();
}

void CMapFile::Open(const std::string& path, uint32_t flags, bool verify)
{
    if (m_bOpen)
        Close();
    m_strPath = path;
    m_uFlags = flags;
    if (flags & OPEN_READ)
    {
        m_File.Open(path, CSaveFile::MODE_READ);
        m_bOpen = true;
        // The container starts where the file stands after opening, which need not be position 0.
        m_uBase = m_File.GetPosition();
        uint8_t header[FILE_HEADER_SIZE];
        if (m_File.Read(header, FILE_HEADER_SIZE) != static_cast<int32_t>(FILE_HEADER_SIZE))
            FailOpen();
        m_uStoredChecksum = LittleEndian::Load32(header);
        const uint32_t type = LittleEndian::Load32(header + 4);
        if (type != FILE_TYPE)
        {
            TraceF("LOAD: Invalid filetype %i %i", static_cast<int>(type), static_cast<int>(FILE_TYPE));
            FailOpen();
        }
        // Without verify a wrong file checksum goes unnoticed here, and damage shows only when an
        // affected chunk is read.
        if (verify)
        {
            ReadWhole();
            if (ComputeFileChecksum() != m_uStoredChecksum)
                FailOpen();
        }
    }
    else if (flags & OPEN_WRITE)
    {
        m_File.Open(path, (flags & OPEN_SAVED_GAME) ? CSaveFile::MODE_WRITE | CSaveFile::MODE_SAVED_GAME
                                                    : CSaveFile::MODE_WRITE);
        m_bOpen = true;
        // A new container goes behind whatever the opened file already holds; later positions and
        // the checksum count from here.
        m_uBase = m_File.GetLength();
        m_File.Seek(static_cast<int64_t>(m_uBase), CSaveFile::SEEK_FROM_START);
        // This word only holds the place until Close writes the real checksum over it. The
        // checksum leaves out the file header, so the value written here does not affect it.
        WriteWord(m_uStoredChecksum);
        WriteWord(FILE_TYPE);
    }
}

void CMapFile::Close()
{
    // Every pointer that LoadChunk returned ends here, whatever its reference count.
    m_Cache.clear();
    m_Contents = std::vector<uint8_t>();
    // Must come before the checksum below, which would otherwise be computed from memory instead
    // of the file.
    m_bInMemory = false;
    // The container ends closed even when storing the checksum fails.
    struct SCloseAtEnd
    {
        CMapFile& m_File;
        ~SCloseAtEnd()
        {
            m_File.m_File.Close();
            m_File.m_bMemoryOnly = false;
            m_File.m_uStoredChecksum = 0;
            m_File.m_bOpen = false;
        }
    } closeAtEnd{*this};
    // Only a container opened purely for writing gets its checksum stored; one opened for reading
    // keeps its file as it is.
    if (m_bOpen && !(m_uFlags & OPEN_READ) && (m_uFlags & OPEN_WRITE))
    {
        const uint32_t checksum = ComputeFileChecksum();
        m_File.Seek(static_cast<int64_t>(m_uBase), CSaveFile::SEEK_FROM_START);
        WriteWord(checksum);
    }
}

void CMapFile::WriteWord(uint32_t value)
{
    uint8_t bytes[4];
    LittleEndian::Store32(bytes, value);
    m_File.Write(bytes, 4);
}

void CMapFile::ReadWhole()
{
    const uint64_t length = m_File.GetLength();
    // A container over the limit is not an error: m_bInMemory stays false, and the checksum and
    // chunk reads go to the file instead.
    if (length < m_uBase || length - m_uBase > MAX_WHOLE_READ)
        return;
    std::vector<uint8_t> contents(length - m_uBase);
    m_File.Seek(static_cast<int64_t>(m_uBase), CSaveFile::SEEK_FROM_START);
    for (size_t at = 0; at < contents.size();)
    {
        // Read reports its count as a signed 32-bit number, so one request stays at 1 GiB, well
        // inside that range.
        const uint32_t n = static_cast<uint32_t>(std::min<size_t>(contents.size() - at, 1u << 30));
        if (m_File.Read(contents.data() + at, n) != static_cast<int32_t>(n))
            FailOpen();
        at += n;
    }
    m_Contents = std::move(contents);
    // Set only when every byte has arrived, since ReadAt and FileLength trust the copy from then
    // on.
    m_bInMemory = true;
}

uint64_t CMapFile::FileLength() { return m_bInMemory ? m_uBase + m_Contents.size() : m_File.GetLength(); }

bool CMapFile::ReadAt(uint64_t pos, void* bytes, uint32_t count)
{
    if (m_bInMemory)
    {
        // Each test makes the next subtraction valid, so nothing wraps. With base 100 and 50 bytes
        // held, a read of 20 at position 140 finds only 10 left and returns false.
        if (pos < m_uBase || pos - m_uBase > m_Contents.size() || m_Contents.size() - (pos - m_uBase) < count)
            return false;
        std::copy_n(m_Contents.data() + (pos - m_uBase), count, static_cast<uint8_t*>(bytes));
        return true;
    }
    m_File.Seek(static_cast<int64_t>(pos), CSaveFile::SEEK_FROM_START);
    return m_File.Read(bytes, count) == static_cast<int32_t>(count);
}

uint32_t CMapFile::ComputeFileChecksum()
{
    CCrc16 crc;
    if (m_bInMemory)
    {
        // The header is left out because it contains the checksum itself. A container without
        // chunks yields the value of a checksum over no bytes.
        if (m_Contents.size() > FILE_HEADER_SIZE)
            crc.Update(m_Contents.data() + FILE_HEADER_SIZE, m_Contents.size() - FILE_HEADER_SIZE);
        return crc.GetSwappedValue();
    }
    const uint64_t length = m_File.GetLength();
    if (length > m_uBase + FILE_HEADER_SIZE)
    {
        m_File.Seek(static_cast<int64_t>(m_uBase + FILE_HEADER_SIZE), CSaveFile::SEEK_FROM_START);
        // Works in blocks of 64 KiB, so memory use does not grow with the file. The result must
        // equal that of the in-memory branch for the same bytes.
        std::vector<uint8_t> block(1 << 16);
        for (uint64_t left = length - m_uBase - FILE_HEADER_SIZE; left > 0;)
        {
            const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(left, block.size()));
            if (m_File.Read(block.data(), n) != static_cast<int32_t>(n))
                throw CKZInvalidMapException();
            crc.Update(block.data(), n);
            left -= n;
        }
    }
    return crc.GetSwappedValue();
}

bool CMapFile::ReadHeader(uint64_t pos, uint64_t fileLength, SChunkInfo& info)
{
    // Too few bytes for another header is the normal end of the chunk list, so the walks stop here
    // without an error.
    if (pos + CHUNK_HEADER_SIZE > fileLength)
        return false;
    uint8_t header[CHUNK_HEADER_SIZE];
    if (!ReadAt(pos, header, CHUNK_HEADER_SIZE))
        return false;
    // The fields mean nothing until the header is unscrambled. Their offsets must match those in
    // WriteChunk.
    ScrambleHeader(header);
    info.m_uType = LittleEndian::Load16(header);
    info.m_uSubId = LittleEndian::Load16(header + 2);
    info.m_uPackedLength = LittleEndian::Load32(header + 4);
    info.m_uUnpackedLength = LittleEndian::Load32(header + 8);
    info.m_uChecksum = LittleEndian::Load32(header + 12);
    info.m_uReserved = LittleEndian::Load32(header + 16);
    info.m_uElementCount = LittleEndian::Load32(header + 20);
    info.m_uOffset = pos;
    // A payload that runs past the end of the file is damage, not absence:
    // the chunks behind it cannot be found either. No chunk the writer
    // accepts packs to more than the bound of its largest length.
    if (info.m_uPackedLength > fileLength - pos - CHUNK_HEADER_SIZE ||
        info.m_uPackedLength > GetMaxPackedSize(MAX_CHUNK_LENGTH))
        throw CKZInvalidMapException();
    return true;
}

std::vector<uint8_t> CMapFile::ReadPayload(const SChunkInfo& info)
{
    std::vector<uint8_t> packed(info.m_uPackedLength);
    if (!ReadAt(info.m_uOffset + CHUNK_HEADER_SIZE, packed.data(), info.m_uPackedLength))
        throw CKZInvalidMapException();
    return packed;
}

// Trust no length before it is checked against what the payload can hold.
bool CMapFile::IsLengthPossible(const SChunkInfo& info)
{
    // The last test is needed because the bound for an empty payload is still one full match, so a
    // claimed length of 5 with no packed bytes would otherwise pass.
    return info.m_uUnpackedLength <= MAX_CHUNK_LENGTH && info.m_uUnpackedLength <= MaxUnpackedLength(info.m_uPackedLength) &&
           !(info.m_uUnpackedLength > 0 && info.m_uPackedLength == 0);
}

const uint8_t* CMapFile::LoadChunk(uint16_t type, uint16_t subId, uint32_t* pElementCount, uint32_t* pLength)
{
    const uint32_t key = MakeKey(type, subId);
    auto cached = m_Cache.find(key);
    if (cached != m_Cache.end())
    {
        SCachedChunk& chunk = cached->second;
        // Each successful call adds a reference that ReleaseChunk takes back; the buffer stays at
        // the same address in between.
        ++chunk.m_uReferences;
        if (pElementCount)
            *pElementCount = chunk.m_uElementCount;
        if (pLength)
            *pLength = chunk.m_uLength;
        return chunk.m_pBuffer.get();
    }
    // A chunk that is not cached cannot be fetched without an open file, so it is reported as not
    // found rather than as damage.
    if (m_bMemoryOnly || !m_bOpen)
        return nullptr;

    const uint64_t fileLength = FileLength();
    SChunkInfo info;
    bool found = false;
    // The headers are linked only by their lengths: a chunk with 100 packed bytes puts the next
    // header CHUNK_HEADER_SIZE + 100 further on. The first match ends the walk, so it hides a
    // later chunk with the same ids.
    for (uint64_t pos = m_uBase + FILE_HEADER_SIZE; ReadHeader(pos, fileLength, info);
         pos += CHUNK_HEADER_SIZE + info.m_uPackedLength)
    {
        if (MakeKey(info.m_uType, info.m_uSubId) == key)
        {
            found = true;
            break;
        }
    }
    if (!found)
        return nullptr;

    // Must precede the allocation below, which takes its size from the header.
    if (!IsLengthPossible(info))
        throw CKZInvalidMapException();
    const std::vector<uint8_t> packed = ReadPayload(info);
    // The checksum covers the packed bytes, so damage is found before the unpacker sees them.
    if (ComputeContainerChecksum(packed.data(), packed.size()) != info.m_uChecksum)
        throw CKZInvalidMapException();
    TraceF("LoadChunk - Checksum ok!");

    SCachedChunk chunk;
    // The extra byte holds a closing zero that is not part of the length, so text can be read as a
    // C string. It also gives an empty chunk a buffer, which keeps null for chunks that were not
    // found.
    chunk.m_pBuffer = std::make_unique<uint8_t[]>(size_t(info.m_uUnpackedLength) + 1);
    UnpackPayload(chunk.m_pBuffer.get(), info.m_uUnpackedLength, packed.data(), info.m_uPackedLength);
    chunk.m_pBuffer[info.m_uUnpackedLength] = 0;
    chunk.m_uReferences = 1;
    chunk.m_uElementCount = info.m_uElementCount;
    chunk.m_uLength = info.m_uUnpackedLength;
    if (pElementCount)
        *pElementCount = chunk.m_uElementCount;
    if (pLength)
        *pLength = chunk.m_uLength;
    // Moving the entry into the map hands over the allocation without moving the bytes.
    return m_Cache.emplace(key, std::move(chunk)).first->second.m_pBuffer.get();
}

void CMapFile::ReleaseChunk(uint16_t type, uint16_t subId)
{
    auto cached = m_Cache.find(MakeKey(type, subId));
    // Dropping the last reference frees the buffer, and the pointers to it end with it. Releasing
    // a chunk that is not cached does nothing.
    if (cached != m_Cache.end() && --cached->second.m_uReferences == 0)
        m_Cache.erase(cached);
}

void CMapFile::WriteChunk(uint16_t type, uint16_t subId, uint32_t length, const void* pData, uint32_t elementCount)
{
    // The same length limit applies on loading, so a longer chunk is refused here rather than
    // written and then rejected.
    if (!m_bOpen || !(m_uFlags & OPEN_WRITE) || length > MAX_CHUNK_LENGTH)
        throw CKZInvalidMapException();
    // Room for the worst case; only the packedLength bytes actually produced reach the file.
    std::vector<uint8_t> packed(GetMaxPackedSize(length));
    const uint32_t packedLength =
        PackPayload(packed.data(), static_cast<uint32_t>(packed.size()), static_cast<const uint8_t*>(pData), length);

    // Zeroed first, so the reserved word at offset 16, which nothing below sets, is stored as 0.
    uint8_t header[CHUNK_HEADER_SIZE] = {};
    LittleEndian::Store16(header, type);
    LittleEndian::Store16(header + 2, subId);
    LittleEndian::Store32(header + 4, packedLength);
    LittleEndian::Store32(header + 8, length);
    LittleEndian::Store32(header + 12, ComputeContainerChecksum(packed.data(), packedLength));
    LittleEndian::Store32(header + 20, elementCount);
    // Scrambling comes last, once all fields are in place.
    ScrambleHeader(header);
    // Other calls move the file position, so each chunk seeks to the end before it is appended.
    m_File.Seek(0, CSaveFile::SEEK_FROM_END);
    m_File.Write(header, CHUNK_HEADER_SIZE);
    m_File.Write(packed.data(), packedLength);
}

void CMapFile::WriteStringChunk(uint16_t type, uint16_t subId, const std::string& text)
{
    // The closing zero is stored too: "abc" takes 4 bytes, and an empty text still makes a chunk
    // of 1 byte.
    WriteChunk(type, subId, static_cast<uint32_t>(text.size() + 1), text.c_str());
}

bool CMapFile::LoadChunkObject(uint16_t type, uint16_t subId, IKZChunkObject& object, bool optional)
{
    uint32_t length = 0;
    const uint8_t* buffer = LoadChunk(type, subId, nullptr, &length);
    // An empty chunk counts as missing. The optional flag excuses only this case; a damaged chunk
    // throws either way.
    if (!buffer || length == 0)
    {
        if (optional)
            return false;
        throw CKZInvalidMapException();
    }
    try
    {
        LoadChunkObjectFromMemory(buffer, length, object);
    }
    catch (const CKZInvalidMapException&)
    {
        throw;
    }
    catch (const std::exception&)
    {
        // Counts and indices read from a damaged chunk can make containers
        // throw (length errors, out-of-range, allocation failures); they all
        // mean the same to the loader: the file is damaged.
        throw CKZInvalidMapException();
    }
    return true;
}

void CMapFile::SaveChunkObject(uint16_t type, uint16_t subId, IKZChunkObject& object)
{
    uint32_t size = 0;
    // The object is saved to memory in full first, so a Save that throws leaves the container
    // unchanged.
    const std::unique_ptr<uint8_t[]> buffer = SaveChunkObjectToMemory(object, size);
    WriteChunk(type, subId, size, buffer.get());
}

std::vector<SChunkInfo> CMapFile::ListChunks()
{
    std::vector<SChunkInfo> chunks;
    if (!m_bOpen)
        return chunks;
    const uint64_t fileLength = FileLength();
    SChunkInfo info;
    // The headers are collected before any payload is examined. A payload length that cannot fit
    // still throws from ReadHeader, because no further chunk can be located.
    for (uint64_t pos = m_uBase + FILE_HEADER_SIZE; ReadHeader(pos, fileLength, info);
         pos += CHUNK_HEADER_SIZE + info.m_uPackedLength)
        chunks.push_back(info);
    for (SChunkInfo& chunk : chunks)
    {
        const std::vector<uint8_t> packed = ReadPayload(chunk);
        chunk.m_bChecksumOk = ComputeContainerChecksum(packed.data(), packed.size()) == chunk.m_uChecksum;
        // The length is judged first because the allocation below relies on it; a chunk that fails
        // both tests is therefore listed as BAD_LENGTH.
        if (!IsLengthPossible(chunk))
            chunk.m_eVerdict = EChunkVerdict::BAD_LENGTH;
        else if (!chunk.m_bChecksumOk)
            chunk.m_eVerdict = EChunkVerdict::BAD_CHECKSUM;
        else
        {
            std::vector<uint8_t> unpacked(size_t(chunk.m_uUnpackedLength) + 1);
            try
            {
                // Unpacked only as a test and then discarded. A failure marks this one chunk, and
                // the listing goes on with the next.
                UnpackPayload(unpacked.data(), chunk.m_uUnpackedLength, packed.data(), chunk.m_uPackedLength);
            }
            catch (const CKZInvalidMapException&)
            {
                chunk.m_eVerdict = EChunkVerdict::BAD_PAYLOAD;
            }
        }
    }
    return chunks;
}
}  // namespace KZ
