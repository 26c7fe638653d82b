/*
 * Wraps one buffered stream: the flags become a mode string, the game path is resolved to a host
 * path, and the open-file table opens the stream. Reads, writes and seeks need that stream and
 * report failure by their return value when there is none, while a failed open throws.
 */
#include "BaseLib/File.h"

#include "BaseLib/HostPath.h"
#include "BaseLib/OpenFileTable.h"

#include "libs/support/VHFileException.h"

#include <algorithm>

// The access letter has to come first, so the tests run in this order: read with binary gives
// "rb", write with update and binary gives "w+b".
const char* BuildFileModeText(int iFlags, char (&acBuffer)[16])
{
    std::string sMode;
    if (iFlags & FILE_MODE_APPEND)
        sMode += "a";
    if (iFlags & FILE_MODE_READ)
        sMode += "r";
    if (iFlags & FILE_MODE_WRITE)
        sMode += "w";
    if (iFlags & FILE_MODE_UPDATE)
        sMode += "+";
    if (iFlags & FILE_MODE_TEXT)
        sMode += "t";
    if (iFlags & FILE_MODE_BINARY)
        sMode += "b";
    // string::copy adds no terminator, so the next line sets it.
    sMode.copy(acBuffer, sizeof(acBuffer) - 1);
    acBuffer[std::min(sMode.size(), sizeof(acBuffer) - 1)] = '\0';
    return acBuffer;
}

CFile::CFile(const char* pszPath, int iFlags)
{
    // Zero flags leave the object closed, to be opened later.
    if (iFlags)
        Open(pszPath, iFlags, __FILE__, __LINE__);
}

CFile::CFile(const std::string& sPath, int iFlags) : CFile(sPath.c_str(), iFlags) {}

CFile::~CFile()
{
    Close(__FILE__, __LINE__);
}

FILE* CFile::OpenStream(const char* pszPath, int iFlags, const char* pszSource, int iLine)
{
    // With neither flag the earlier setting stays; with both, binary wins.
    if (iFlags & FILE_MODE_TEXT)
        m_iText = 1;
    if (iFlags & FILE_MODE_BINARY)
        m_iText = 0;
    char acMode[16];
    BuildFileModeText(iFlags, acMode);
    const std::string sHostPath = ResolveGamePath(pszPath);
    return TrackedFileOpen(pszPath, sHostPath.c_str(), acMode, pszSource, iLine);
}

void CFile::Open(const char* pszPath, int iFlags, const char* pszSource, int iLine)
{
    Close(pszSource, iLine);
    m_pStream = OpenStream(pszPath, iFlags, pszSource, iLine);
    if (!m_pStream)
        throw CVHFileException(2, pszPath);
}

void CFile::Open(const std::string& sPath, int iFlags, const char* pszSource, int iLine)
{
    Open(sPath.c_str(), iFlags, pszSource, iLine);
}

size_t CFile::Read(void* pBuffer, size_t iItemSize, size_t iCount)
{
    return m_pStream && pBuffer ? std::fread(pBuffer, iItemSize, iCount, m_pStream) : 0;
}

size_t CFile::Write(const void* pData, size_t iItemSize, size_t iCount)
{
    return m_pStream && pData ? std::fwrite(pData, iItemSize, iCount, m_pStream) : 0;
}

int CFile::Seek(int32_t iOffset, int iOrigin, const char* /*pszSource*/, int /*iLine*/)
{
    return m_pStream ? std::fseek(m_pStream, iOffset, iOrigin) : -1;
}

int32_t CFile::Tell(const char* /*pszSource*/, int /*iLine*/)
{
    return m_pStream ? static_cast<int32_t>(std::ftell(m_pStream)) : -1;
}

int32_t CFile::GetSize()
{
    if (!m_pStream)
        return 0;
    // The size is found by seeking to the end, so the position is saved and restored around it.
    const long lPosition = std::ftell(m_pStream);
    std::fseek(m_pStream, 0, SEEK_END);
    const long lSize = std::ftell(m_pStream);
    std::fseek(m_pStream, lPosition, SEEK_SET);
    return static_cast<int32_t>(lSize);
}

bool CFile::IsEof() const
{
    return m_pStream && std::feof(m_pStream);
}

bool CFile::IsError() const
{
    return m_pStream && std::ferror(m_pStream);
}

int CFile::Close(const char* pszSource, int iLine)
{
    if (!m_pStream)
        return 0;
    // The table is told first, while the stream pointer is still valid; the null below makes a
    // second Close do nothing.
    TrackedFileClose(m_pStream, pszSource, iLine);
    const int iResult = std::fclose(m_pStream);
    m_pStream = nullptr;
    return iResult;
}
