#pragma once
// The interface of game files that may live on disk or in a pack archive
// and may be opened as read-only memory images.

#include <cstddef>
#include <cstdint>
#include <string>

class IFile
{
public:
    virtual ~IFile() = default;
};

class IFileEx : public IFile
{
public:
    virtual void Open(const char* pszPath, int iFlags, uint8_t uImage, const char* pszSource, int iLine) = 0;
    virtual void Open(const std::string& sPath, int iFlags, uint8_t uImage, const char* pszSource, int iLine) = 0;
    virtual bool OpenImage(const char* pszPath, const char* pszSource, int iLine) = 0;
    virtual const uint8_t* GetImageData() const = 0;
    virtual size_t Read(void* pBuffer, size_t iItemSize, size_t iCount, const char* pszSource, int iLine) = 0;
    virtual size_t Write(const void* pData, size_t iItemSize, size_t iCount, const char* pszSource, int iLine) = 0;
    virtual int Seek(int32_t iOffset, int iOrigin, const char* pszSource, int iLine) = 0;
    virtual int32_t GetSize() = 0;
    virtual int Close(const char* pszSource, int iLine) = 0;
};
