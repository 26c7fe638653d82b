#include "BaseLib/SaveFile.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/LittleEndian.h"
#include "BaseLib/PeSection.h"
#include "libs/support/VHFileException.h"

namespace
{
constexpr int CAUSE_TOO_MANY_OPEN_FILES = 1;

std::string& StubPath()
{
    static std::string path = "gamedata\\map.dat";
    return path;
}

int OpenFailureCause(const std::string& path, bool reading)
{
    if (reading && !ksos::FileExists(path.c_str()))
        return CVHFileException::CAUSE_FILE_NOT_FOUND;
    return errno == EMFILE || errno == ENFILE ? CAUSE_TOO_MANY_OPEN_FILES : CVHFileException::CAUSE_GENERIC;
}

// The stub whole, with the end of the copy recorded in its section.
std::vector<uint8_t> ReadStub()
{
    const std::string& path = StubPath();
    ksos::CFile stub;
    if (!stub.Open(path.c_str(), ksos::FILE_READ))
        throw CVHFileException(OpenFailureCause(path, true), path.c_str());
    const int64_t length = stub.Size();
    if (length <= 0 || length > int64_t(CSaveFile::MAX_STUB_LENGTH))
        throw CVHFileException(CVHFileException::CAUSE_GENERIC, path.c_str());
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    if (stub.Read(bytes.data(), bytes.size()) != length)
        throw CVHFileException(CVHFileException::CAUSE_READ_ERROR, path.c_str());
    // Without a usable section nothing could record where the container
    // starts, and the file would never load: refuse it.
    const uint32_t section = FindPeSection(bytes.data(), bytes.size(), CSaveFile::STUB_SECTION);
    if (section == 0 || uint64_t(section) + 4 > bytes.size())
        throw CVHFileException(CVHFileException::CAUSE_GENERIC, path.c_str());
    LittleEndian::Store32(bytes.data() + section, uint32_t(bytes.size()));
    return bytes;
}
}  // namespace

void CSaveFile::SetStubPath(const std::string& path) { StubPath() = path; }

const std::string& CSaveFile::GetStubPath() { return StubPath(); }

void CSaveFile::CheckStub() { ReadStub(); }

void CSaveFile::Open(const std::string& path, uint32_t mode)
{
    Close();
    m_strName = path;
    const bool writing = (mode & MODE_WRITE) != 0;
    // The stub is read before the target is touched: a missing stub leaves
    // no empty file behind.
    std::vector<uint8_t> stub;
    if (writing && (mode & MODE_SAVED_GAME))
        stub = ReadStub();
    // Write mode reads back too: closing a container checksums what it wrote.
    unsigned flags = writing ? ksos::FILE_READ | ksos::FILE_WRITE | ksos::FILE_CREATE | ksos::FILE_TRUNCATE
                             : ksos::FILE_READ;
    // A saved game is written to a temporary file made for it: a link at
    // its name is someone else's.
    if (writing && (mode & MODE_SAVED_GAME))
        flags |= ksos::FILE_NO_FOLLOW;
    if (!m_File.Open(path.c_str(), flags))
        Fail(OpenFailureCause(path, !writing));
    if (writing)
    {
        if (!stub.empty())
            Write(stub.data(), uint32_t(stub.size()));
        return;
    }
    SkipStub();
}

void CSaveFile::SkipStub()
{
    const uint64_t length = GetLength();
    std::vector<uint8_t> head(static_cast<size_t>(std::min<uint64_t>(length, MAX_STUB_LENGTH)));
    if (!head.empty() && Read(head.data(), uint32_t(head.size())) != int32_t(head.size()))
        Fail(CVHFileException::CAUSE_READ_ERROR);
    const uint32_t section = FindPeSection(head.data(), head.size(), STUB_SECTION);
    uint64_t start = 0;
    if (section != 0)
    {
        // The stored start comes with the file: it must lie behind the
        // section's own four bytes and leave room for a container header.
        start = LittleEndian::Load32(head.data() + section);
        if (start < uint64_t(section) + 4 || start + CONTAINER_HEADER > length)
            throw CKZInvalidMapException();
    }
    Seek(int64_t(start), SEEK_FROM_START);
}

void CSaveFile::Close()
{
    m_File.Close();
}

int32_t CSaveFile::Read(void* pBuffer, uint32_t size)
{
    const int64_t count = m_File.IsOpen() ? m_File.Read(pBuffer, size) : -1;
    return count < 0 ? -1 : static_cast<int32_t>(count);
}

void CSaveFile::Write(const void* pBuffer, uint32_t size)
{
    if (!m_File.IsOpen() || m_File.Write(pBuffer, size) != static_cast<int64_t>(size))
        Fail(CVHFileException::CAUSE_GENERIC);
}

void CSaveFile::Seek(int64_t offset, int origin)
{
    const ksos::ESeekOrigin from = origin == SEEK_FROM_CURRENT ? ksos::ESeekOrigin::Current
                                   : origin == SEEK_FROM_END   ? ksos::ESeekOrigin::End
                                                               : ksos::ESeekOrigin::Begin;
    if (!m_File.IsOpen() || m_File.Seek(offset, from) < 0)
        Fail(CVHFileException::CAUSE_READ_ERROR);
}

uint64_t CSaveFile::GetPosition()
{
    // Seeking by 0 from the current position reports it without moving.
    const int64_t position = m_File.IsOpen() ? m_File.Seek(0, ksos::ESeekOrigin::Current) : -1;
    return position < 0 ? 0 : static_cast<uint64_t>(position);
}

uint64_t CSaveFile::GetLength() const
{
    const int64_t length = m_File.Size();
    return length < 0 ? 0 : static_cast<uint64_t>(length);
}

bool CSaveFile::IsEof()
{
    return !m_File.IsOpen() || GetPosition() >= GetLength();
}

void CSaveFile::Fail(int cause) const
{
    throw CVHFileException(cause, m_strName.c_str());
}
