/*
 * Serves one read interface from three sources: a disk stream, an archive member read through its
 * handle, or a memory image. Opening tries the disk first and falls back to the archive manager,
 * and the archive and image flags record which source was found. Read, Seek, GetSize and Close
 * then branch on those flags, with size and position for images kept here rather than in a stream.
 */
#include "BaseLib/FileEx.h"

#include "BaseLib/ArchiveManager.h"
#include "BaseLib/HostPath.h"
#include "BaseLib/OpenFileTable.h"

#include "libs/support/VHFileException.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

CFileEx::CFileEx(const char* pszPath, int iFlags, uint8_t uImage)
{
    if (iFlags)
        Open(pszPath, iFlags, uImage, __FILE__, __LINE__);
}

CFileEx::CFileEx(const std::string& sPath, int iFlags, uint8_t uImage) : CFileEx(sPath.c_str(), iFlags, uImage) {}

CFileEx::~CFileEx()
{
    // The first call lets go of a member or image, the second of a disk stream; for a plain disk
    // file the second finds nothing open.
    Close(__FILE__, __LINE__);
    CFile::Close(__FILE__, __LINE__);
}

void CFileEx::Open(const char* pszPath, int iFlags, uint8_t uImage, const char* pszSource, int iLine)
{
    if (uImage)
    {
        OpenImage(pszPath, pszSource, iLine);
        return;
    }
    Close(pszSource, iLine);
    CFile::Close(pszSource, iLine);
    m_bArchive = false;
    // OpenStream is used instead of CFile::Open because a file absent from disk must not throw
    // before the archives have been tried.
    m_pStream = OpenStream(pszPath, iFlags, pszSource, iLine);
    if (m_pStream)
        return;
    // A member is read-only: a write never silently lands in nowhere.
    const int32_t iHandle = IsReadOnlyFileMode(iFlags) ? CArchiveManager::GetInstance().OpenMember(pszPath, 0) : -1;
    if (iHandle == -1)
        throw CVHFileException(2, pszPath);
    m_bArchive = true;
    m_sMemberPath = pszPath ? pszPath : "";
    m_iMemberHandle = iHandle;
    m_iSize = CArchiveManager::GetInstance().GetMemberSize(iHandle);
}

void CFileEx::Open(const std::string& sPath, int iFlags, uint8_t uImage, const char* pszSource, int iLine)
{
    Open(sPath.c_str(), iFlags, uImage, pszSource, iLine);
}

bool CFileEx::OpenImage(const char* pszPath, const char* pszSource, int iLine)
{
    Close(pszSource, iLine);
    CFile::Close(pszSource, iLine);
    m_bArchive = false;
    m_iImagePosition = 0;
    const std::string sHostPath = ResolveGamePath(pszPath);
    // The disk file takes precedence here too, so a loose file overrides a packed one of the same
    // path.
    if (!GameFileExists(pszPath))
    {
        CArchiveManager& archives = CArchiveManager::GetInstance();
        const int32_t iHandle = archives.OpenMember(pszPath, 0);
        if (iHandle == -1)
        {
            FileTrace("image \"%s\" not found", pszSource, iLine, pszPath ? pszPath : "");
            throw CVHFileException(2, pszPath);
        }
        m_iSize = archives.GetMemberSize(iHandle);
        // The image is fetched while the handle is open, and the handle is closed at once. From
        // then on only the data pointer stands for the member, and Close gives it back by that
        // pointer.
        m_pImageData = archives.GetMemberImage(iHandle);
        archives.CloseMember(iHandle);
        m_bArchive = true;
        m_bImage = m_pImageData != nullptr;
        return m_bImage;
    }
    std::string sError;
    if (!m_mapping.Map(sHostPath, sError))
    {
        char acText[128];
        std::snprintf(acText, sizeof(acText), "cannot map image \"%s\": %s", pszPath, sError.c_str());
        FileTrace("%s", pszSource, iLine, acText);
        // A file that exists but cannot be mapped, an empty one included, gives false instead of
        // an exception. Open drops this result, so its callers learn of it from IsImage.
        return false;
    }
    // Sizes and positions are 32-bit signed, so a larger mapping is readable only up to 2^31 - 1
    // bytes.
    m_iSize = static_cast<int32_t>(std::min<size_t>(m_mapping.GetSize(), std::numeric_limits<int32_t>::max()));
    m_pImageData = m_mapping.GetData();
    m_bImage = true;
    return true;
}

size_t CFileEx::Read(void* pBuffer, size_t iItemSize, size_t iCount, const char* pszSource, int iLine)
{
    // The image test must come first: an archive image has both flags set, but its member handle
    // is already closed.
    if (m_bImage)
        return ReadImage(pBuffer, iItemSize, iCount, pszSource, iLine);
    if (m_bArchive)
        return ReadMember(pBuffer, iItemSize, iCount);
    return CFile::Read(pBuffer, iItemSize, iCount);
}

// The byte count is taken in 64 bits, so that a product of item size and
// count beyond 32 bits is cut to what is there instead of wrapping around.
size_t CFileEx::ReadImage(void* pBuffer, size_t iItemSize, size_t iCount, const char* pszSource, int iLine)
{
    if (iItemSize == 0 || iCount == 0 || !pBuffer)
        return 0;
    // A relative seek may have left the position past the end; this test also keeps the
    // subtraction below positive.
    if (m_iImagePosition < 0 || m_iImagePosition >= m_iSize)
        return 0;
    const uint64_t uLeft = static_cast<uint64_t>(m_iSize - m_iImagePosition);
    // Dividing first detects a product that would overflow even 64 bits.
    uint64_t uWanted = iCount > std::numeric_limits<uint64_t>::max() / iItemSize
                           ? std::numeric_limits<uint64_t>::max()
                           : static_cast<uint64_t>(iItemSize) * iCount;
    if (uWanted > uLeft)
    {
        FileTrace("image read of %llu bytes at %d runs past its size %d", pszSource, iLine,
                  static_cast<unsigned long long>(uWanted), m_iImagePosition, m_iSize);
        uWanted = uLeft;
        // Only whole items are counted, yet the leftover bytes are copied and skipped too: with 10
        // bytes left, 3 items of 4 copy 10 bytes, move the position by 10 and return 2.
        iCount = static_cast<size_t>(uWanted / iItemSize);
    }
    std::memcpy(pBuffer, m_pImageData + m_iImagePosition, static_cast<size_t>(uWanted));
    m_iImagePosition += static_cast<int32_t>(uWanted);
    return iCount;
}

size_t CFileEx::ReadMember(void* pBuffer, size_t iItemSize, size_t iCount)
{
    if (iItemSize == 0 || iCount == 0)
        return 0;
    // No member holds more than 2^31 - 1 bytes, so a larger request keeps
    // its meaning (more than is left) when cut to that.
    const uint64_t uLimit = std::numeric_limits<int32_t>::max();
    // For items of 4 bytes the cut starts above a count of 536870911.
    const bool bCut = iCount > uLimit / iItemSize;
    const uint64_t uWanted = bCut ? uLimit : static_cast<uint64_t>(iItemSize) * iCount;
    const int32_t iRead =
        CArchiveManager::GetInstance().ReadMember(m_iMemberHandle, pBuffer, static_cast<int32_t>(uWanted));
    // The manager's -1 becomes an exception naming the member, while its -2 reads as nothing.
    if (iRead == -1)
        throw CVHFileException(3, m_sMemberPath.c_str());
    if (iRead == -2)
        return 0;
    if (!bCut && static_cast<uint64_t>(iRead) == uWanted)
        return iCount;
    // A short read counts whole items: 10 bytes of 4-byte items give 2.
    return static_cast<size_t>(iRead) / iItemSize;
}

size_t CFileEx::Write(const void* pData, size_t iItemSize, size_t iCount, const char* /*pszSource*/, int /*iLine*/)
{
    if (m_bArchive || m_bImage)
        return 0;
    return CFile::Write(pData, iItemSize, iCount);
}

int CFileEx::Seek(int32_t iOffset, int iOrigin, const char* pszSource, int iLine)
{
    if (m_bImage)
        return SeekImage(iOffset, iOrigin, pszSource, iLine);
    if (m_bArchive)
        return CArchiveManager::GetInstance().SeekMember(m_iMemberHandle, iOffset, iOrigin);
    return CFile::Seek(iOffset, iOrigin, pszSource, iLine);
}

// A target before the start is refused and leaves the position where it was;
// a target past the end is refused too but, as for every origin but the
// start, the moved position stays.
int CFileEx::SeekImage(int32_t iOffset, int iOrigin, const char* pszSource, int iLine)
{
    int64_t iTarget = 0;
    switch (iOrigin)
    {
    case SEEK_SET:
        iTarget = iOffset;
        break;
    case SEEK_CUR:
        iTarget = static_cast<int64_t>(m_iImagePosition) + iOffset;
        break;
    case SEEK_END:
        // The end origin is the last byte: with size 100, offset 0 gives 99 and offset 1 is
        // already past the end.
        iTarget = static_cast<int64_t>(iOffset) + m_iSize - 1;
        break;
    default:
        FileTrace("image seek with unknown origin %d", pszSource, iLine, iOrigin);
        return 1;
    }
    if (iTarget < 0)
    {
        FileTrace("image seek to %lld lies before the start", pszSource, iLine, static_cast<long long>(iTarget));
        return 1;
    }
    if (iTarget >= m_iSize)
    {
        FileTrace("image seek to %lld lies past the end %d", pszSource, iLine, static_cast<long long>(iTarget), m_iSize);
        // With size 100 and position 90, moving by 20 from the current position stores 110 and
        // returns 1, and the next read gives 0. An absolute seek to 110 leaves 90.
        if (iOrigin != SEEK_SET)
            m_iImagePosition = static_cast<int32_t>(std::min<int64_t>(iTarget, std::numeric_limits<int32_t>::max()));
        return 1;
    }
    m_iImagePosition = static_cast<int32_t>(iTarget);
    return 0;
}

int32_t CFileEx::GetSize()
{
    return m_bArchive || m_bImage ? m_iSize : CFile::GetSize();
}

int CFileEx::Close(const char* pszSource, int iLine)
{
    if (!m_bImage)
    {
        if (m_bArchive)
        {
            CArchiveManager::GetInstance().CloseMember(m_iMemberHandle);
            return 0;
        }
        return CFile::Close(pszSource, iLine);
    }
    // The archive flag tells who owns the image bytes, so each kind goes back to its own source
    // before the pointer is cleared.
    if (m_bArchive)
        CArchiveManager::GetInstance().ReleaseMemberImage(m_pImageData);
    else
        m_mapping.Unmap();
    m_pImageData = nullptr;
    m_bImage = false;
    return 0;
}
