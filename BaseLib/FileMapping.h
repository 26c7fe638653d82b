#pragma once
// A read-only mapping of a whole file into memory.

#include <cstddef>
#include <cstdint>
#include <string>

class CFileMapping
{
public:
    CFileMapping() = default;
    ~CFileMapping() { Unmap(); }
    CFileMapping(const CFileMapping&) = delete;
    CFileMapping& operator=(const CFileMapping&) = delete;

    // Maps the whole host file; false (with an error text) when it cannot be
    // opened or mapped. An empty file cannot be mapped.
    bool Map(const std::string& sHostPath, std::string& sError);
    void Unmap();

    const uint8_t* GetData() const { return m_pData; }
    size_t GetSize() const { return m_iSize; }
    bool Holds(const void* p) const;

private:
    const uint8_t* m_pData = nullptr;
    size_t m_iSize = 0;
};
