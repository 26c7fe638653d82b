/*
 * Carries the logo files through a saved game as one run of bytes between two tags: a version,
 * then for each file its length and contents. Saving streams each file from disk into the chunk,
 * while loading first gathers them all in memory, so that tags, lengths and contents are checked
 * before Replace touches the disk. The order of EXTENSIONS ties the two together, since the chunk
 * stores no file names.
 */
#include "logic/UserLogoChunk.h"

#include "BaseLib/IKZChunk.h"
#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/LittleEndian.h"
#include "libs/support/VHFileException.h"
#include "platform/os/File.h"
#include "platform/os/ReplaceOnCommit.h"

const std::array<const char*, CUserLogoChunk::FILE_COUNT> CUserLogoChunk::EXTENSIONS = {
    ".gfx", ".gil", ".p24", ".p25", ".p26", ".p44", ".p45", ".p46", ".pi2", ".pi4"};

namespace
{
constexpr size_t GRAPHICS_HEADER = 20;
constexpr size_t HEADER_VALUE_AT = 16;
constexpr size_t GRAPHICS_DATA = 0;
constexpr size_t GROUP_TABLE = 1;

std::vector<uint8_t> ReadWhole(const std::string& path)
{
    ksos::CFile file;
    if (!file.Open(path.c_str(), ksos::FILE_READ))
        throw CVHFileException(ksos::FileExists(path.c_str()) ? CVHFileException::CAUSE_GENERIC
                                                              : CVHFileException::CAUSE_FILE_NOT_FOUND,
                               path.c_str());
    // The size limit is the one Load applies to stored lengths, so Save cannot write a file that
    // Load would turn down for its length. A short read counts as an error; an empty file gives an
    // empty vector.
    const int64_t size = file.Size();
    if (size < 0 || size > int64_t(CUserLogoChunk::MAX_FILE_LENGTH))
        throw CVHFileException(CVHFileException::CAUSE_READ_ERROR, path.c_str());
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (size > 0 && file.Read(bytes.data(), bytes.size()) != size)
        throw CVHFileException(CVHFileException::CAUSE_READ_ERROR, path.c_str());
    return bytes;
}
}  // namespace

std::string CUserLogoChunk::GetFilePath(size_t index) const
{
    return m_strFolder + "/Logo/1" + EXTENSIONS[index];
}

void CUserLogoChunk::CheckFiles() const
{
    // The bytes are dropped; what counts is that an unreadable file throws.
    for (size_t i = 0; i < FILE_COUNT; ++i)
        ReadWhole(GetFilePath(i));
}

void CUserLogoChunk::Save(IKZChunk& chunk)
{
    chunk.WriteTag(BEGIN_TAG);
    const uint32_t version = VERSION;
    chunk.Write(&version, sizeof version);
    for (size_t i = 0; i < FILE_COUNT; ++i)
    {
        const std::vector<uint8_t> bytes = ReadWhole(GetFilePath(i));
        // An empty file still writes its length of 0, which keeps the later files in their places.
        chunk.WriteInt(uint32_t(bytes.size()));
        if (!bytes.empty())
            chunk.Write(bytes.data(), bytes.size());
    }
    chunk.WriteTag(END_TAG);
}

void CUserLogoChunk::Load(IKZChunk& chunk)
{
    chunk.ReadTag(BEGIN_TAG);
    uint8_t version[4];
    chunk.Read(version, sizeof version);
    if (LittleEndian::Load32(version) != VERSION)
        throw CKZInvalidMapException();
    TFiles files;
    for (std::vector<uint8_t>& file : files)
    {
        file.resize(chunk.ReadIntInRange(0, MAX_FILE_LENGTH));
        if (!file.empty())
            chunk.Read(file.data(), file.size());
    }
    chunk.ReadTag(END_TAG);
    if (!IsUsableLogo(files))
        throw CKZInvalidMapException();
    Replace(files);
}

bool CUserLogoChunk::IsUsableLogo(const TFiles& files)
{
    bool haveValue = false;
    uint32_t headerValue = 0;
    for (const std::vector<uint8_t>& file : files)
    {
        if (file.empty())
            continue;
        if (file.size() < GRAPHICS_HEADER)
            return false;
        const uint32_t value = LittleEndian::Load32(file.data() + HEADER_VALUE_AT);
        if (haveValue && value != headerValue)
            return false;
        haveValue = true;
        headerValue = value;
    }
    const std::vector<uint8_t>& groups = files[GROUP_TABLE];
    const size_t dataSize = files[GRAPHICS_DATA].size();
    if (groups.empty())
        return true;
    // The loop above has already turned down a table shorter than its header, so the subtraction
    // cannot wrap. A table of 28 bytes holds two entries, at 20 and 24; with 100 bytes of data
    // each may be 0 to 99.
    if ((groups.size() - GRAPHICS_HEADER) % 4 != 0)
        return false;
    for (size_t at = GRAPHICS_HEADER; at < groups.size(); at += 4)
        if (LittleEndian::Load32(groups.data() + at) >= dataSize)
            return false;
    return true;
}

void CUserLogoChunk::Replace(const TFiles& files) const
{
    const std::string folder = m_strFolder + "/Logo";
    if (!ksos::DirectoryExists(folder.c_str()) && !ksos::CreateDirectory(folder.c_str()))
        throw CVHFileException(CVHFileException::CAUSE_GENERIC, folder.c_str());
    for (size_t i = 0; i < FILE_COUNT; ++i)
    {
        ksos::CReplaceOnCommit writer(GetFilePath(i));
        ksos::CFile file;
        // An empty part skips the write, but opening with create and truncate still leaves a file
        // of length 0, so it takes the place of an old one.
        const bool written =
            writer.IsCreated() && file.Open(writer.TemporaryPath().c_str(), ksos::FILE_WRITE | ksos::FILE_CREATE | ksos::FILE_TRUNCATE) &&
            (files[i].empty() || file.Write(files[i].data(), files[i].size()) == int64_t(files[i].size()));
        file.Close();
        if (!written || !writer.Commit())
            throw CVHFileException(CVHFileException::CAUSE_GENERIC, GetFilePath(i).c_str());
    }
}
