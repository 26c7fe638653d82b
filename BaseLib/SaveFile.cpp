#include "BaseLib/SaveFile.h"

#include "libs/support/VHFileException.h"

#include <cerrno>

namespace
{
constexpr int CAUSE_TOO_MANY_OPEN_FILES = 1;
}

void CSaveFile::Open(const std::string& path, uint32_t mode)
{
    Close();
    m_strName = path;
    // Write mode reads back too: closing a container checksums what it wrote.
    const unsigned flags = (mode & MODE_WRITE) ? ksos::FILE_READ | ksos::FILE_WRITE | ksos::FILE_CREATE | ksos::FILE_TRUNCATE
                                               : ksos::FILE_READ;
    if (m_File.Open(path.c_str(), flags))
        return;
    if (!(mode & MODE_WRITE) && !ksos::FileExists(path.c_str()))
        Fail(CVHFileException::CAUSE_FILE_NOT_FOUND);
    Fail(errno == EMFILE || errno == ENFILE ? CAUSE_TOO_MANY_OPEN_FILES : CVHFileException::CAUSE_GENERIC);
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
