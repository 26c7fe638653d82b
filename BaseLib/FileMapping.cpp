/*
 * Maps a whole host file read-only into memory and keeps the view until Unmap or the next Map;
 * failure leaves no view and fills the error text.
 */
#include "BaseLib/FileMapping.h"
#include "platform/os/File.h"
#include "platform/os/FileProblem.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

bool CFileMapping::Map(const std::string& sHostPath, std::string& sError)
{
    Unmap();
    const int iFd = ksos::OpenHostDescriptor(sHostPath, ksos::FILE_READ);
    if (iFd < 0)
    {
        sError = ksos::DescribeError(errno);
        return false;
    }
    struct stat st {};
    // mmap refuses a length of zero, so an empty file is turned away beforehand.
    bool bOk = ::fstat(iFd, &st) == 0 && st.st_size > 0;
    if (!bOk)
        sError = st.st_size == 0 ? "empty file" : std::strerror(errno);
    else
    {
        // The view outlives its descriptor, which is therefore closed on success and failure
        // alike.
        void* pView = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, iFd, 0);
        bOk = pView != MAP_FAILED;
        if (bOk)
        {
            m_pData = static_cast<const uint8_t*>(pView);
            m_iSize = static_cast<size_t>(st.st_size);
        }
        else
            sError = std::strerror(errno);
    }
    ::close(iFd);
    return bOk;
}

void CFileMapping::Unmap()
{
    if (m_pData)
        ::munmap(const_cast<uint8_t*>(m_pData), m_iSize);
    m_pData = nullptr;
    m_iSize = 0;
}

bool CFileMapping::Holds(const void* p) const
{
    const auto* pByte = static_cast<const uint8_t*>(p);
    // The end is exclusive: of 100 bytes, offset 99 is held and 100 is not.
    return m_pData && pByte >= m_pData && pByte < m_pData + m_iSize;
}
