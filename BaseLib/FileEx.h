#pragma once
// A game file: a disk file, or when none is on disk the member of a mounted
// pack archive with the same path, optionally opened as a read-only memory
// image (a mapping of the disk file, or the archive member's bytes).

#include "BaseLib/File.h"
#include "BaseLib/FileMapping.h"
#include "BaseLib/IFileEx.h"

class CFileEx : public CFile, public IFileEx
{
public:
    CFileEx() = default;
    CFileEx(const char* pszPath, int iFlags, uint8_t uImage);
    CFileEx(const std::string& sPath, int iFlags, uint8_t uImage);
    ~CFileEx() override;

    // Throws CVHFileException cause 2 with the path when the path is neither
    // on disk nor in a mounted archive. Only a read-only open falls back to
    // an archive member: a file opened for writing is never a member.
    void Open(const char* pszPath, int iFlags, uint8_t uImage, const char* pszSource, int iLine) override;
    void Open(const std::string& sPath, int iFlags, uint8_t uImage, const char* pszSource, int iLine) override;
    bool OpenImage(const char* pszPath, const char* pszSource, int iLine) override;
    const uint8_t* GetImageData() const override { return m_pImageData; }
    size_t Read(void* pBuffer, size_t iItemSize, size_t iCount, const char* pszSource, int iLine) override;
    size_t Write(const void* pData, size_t iItemSize, size_t iCount, const char* pszSource, int iLine) override;
    int Seek(int32_t iOffset, int iOrigin, const char* pszSource, int iLine) override;
    int32_t GetSize() override;
    int Close(const char* pszSource, int iLine) override;

    bool IsArchiveMember() const { return m_bArchive; }
    bool IsImage() const { return m_bImage; }

private:
    size_t ReadImage(void* pBuffer, size_t iItemSize, size_t iCount, const char* pszSource, int iLine);
    size_t ReadMember(void* pBuffer, size_t iItemSize, size_t iCount);
    int SeekImage(int32_t iOffset, int iOrigin, const char* pszSource, int iLine);

    int32_t m_iImagePosition = 0;
    bool m_bArchive = false;
    bool m_bImage = false;
    int32_t m_iMemberHandle = 0;
    std::string m_sMemberPath;  // what a failed member read names
    int32_t m_iSize = 0;
    CFileMapping m_mapping;
    const uint8_t* m_pImageData = nullptr;
};
