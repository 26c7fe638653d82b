/*
 * Holds one loaded chunk for a scope: the constructor loads it, the destructor releases it, and
 * readers get null and length 0 when loading failed.
 */
#pragma once
// A chunk loaded from a container and released again on every way out.

#include <cstdint>

#include "BaseLib/MapFile.h"

class CChunkHold
{
public:
    CChunkHold(KZ::CMapFile& file, int id) : m_File(file), m_wId(uint16_t(id))
    {
        m_pData = file.LoadChunk(m_wId, 0, nullptr, &m_uLength);
    }
    ~CChunkHold()
    {
        if (m_pData)
            m_File.ReleaseChunk(m_wId, 0);
    }
    // A copy would release the same chunk a second time.
    CChunkHold(const CChunkHold&) = delete;
    CChunkHold& operator=(const CChunkHold&) = delete;

    const uint8_t* GetData() const { return m_pData; }
    uint32_t GetLength() const { return m_pData ? m_uLength : 0; }

private:
    KZ::CMapFile& m_File;
    uint16_t m_wId;
    const uint8_t* m_pData = nullptr;
    uint32_t m_uLength = 0;
};
