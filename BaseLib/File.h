#pragma once
// A file on disk over a buffered standard-library stream. Opens go through
// the open-file table, which tracks every open stream; failures the caller
// must see are thrown as CVHFileException.

#include "BaseLib/IFSNode.h"
#include "BaseLib/FileMode.h"

#include <cstdio>
#include <string>

class CFile : public IFSNode
{
public:
    CFile() = default;
    CFile(const char* pszPath, int iFlags);
    CFile(const std::string& sPath, int iFlags);
    ~CFile() override;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    const char* GetName() const override { return m_sName.c_str(); }
    int32_t GetSize() override;
    void Accept(IFSVisitor& visitor) override { visitor.VisitNode(*this); }

    // Throws CVHFileException cause 2 with the path when the file cannot be
    // opened, cause 1 when the open-file table is full.
    void Open(const char* pszPath, int iFlags, const char* pszSource, int iLine);
    void Open(const std::string& sPath, int iFlags, const char* pszSource, int iLine);
    size_t Read(void* pBuffer, size_t iItemSize, size_t iCount);
    size_t Write(const void* pData, size_t iItemSize, size_t iCount);
    int Seek(int32_t iOffset, int iOrigin, const char* pszSource, int iLine);
    int32_t Tell(const char* pszSource, int iLine);
    bool IsEof() const;
    bool IsError() const;
    int Close(const char* pszSource, int iLine);

    bool IsOpen() const { return m_pStream != nullptr; }
    bool IsText() const { return m_iText != 0; }

protected:
    // Opens the disk file; a null result when it cannot be opened.
    FILE* OpenStream(const char* pszPath, int iFlags, const char* pszSource, int iLine);

    std::string m_sName = "test";
    int32_t m_iText = 1;
    std::string m_sSeparators = " /\n\r\t";
    FILE* m_pStream = nullptr;
};
