// The icon layer as chunk 204: 12-byte records {value, 3 spare bytes,
// column u32, row u32}, row by row in column order, closed by a record of
// value 0.

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/LittleEndian.h"
#include "BaseLib/MapFile.h"
#include "MapObjects/ChunkHold.h"
#include "MapObjects/SparseMap.h"

namespace
{
constexpr size_t RECORD = 12;
}  // namespace

template <typename T>
void TSparseMap<T>::Save(KZ::CMapFile& file, int chunkId) const
{
    std::vector<uint8_t> bytes;
    for (int row = 0; row < m_iRows; ++row)
    {
        for (uint32_t node = m_aPool[m_auRowHeads[size_t(row)]].m_uNext; m_aPool[node].m_uNext != NONE;
             node = m_aPool[node].m_uNext)
        {
            // A node holding the default reads as absent; written out it
            // would end the list early and lose every icon after it.
            if (m_aPool[node].m_Value == 0)
                continue;
            uint8_t record[RECORD] = {};
            record[0] = uint8_t(m_aPool[node].m_Value);
            LittleEndian::Store32(record + 4, m_aPool[node].m_uColumn);
            LittleEndian::Store32(record + 8, uint32_t(row));
            bytes.insert(bytes.end(), record, record + RECORD);
        }
    }
    bytes.insert(bytes.end(), RECORD, 0);
    file.WriteChunk(uint16_t(chunkId), 0, uint32_t(bytes.size()), bytes.data());
}

template <typename T>
void TSparseMap<T>::Load(KZ::CMapFile& file, int chunkId)
{
    CChunkHold chunk(file, chunkId);
    const uint8_t* data = chunk.GetData();
    const size_t length = chunk.GetLength();
    if (!data)
        throw CKZInvalidMapException();

    // Check every record before the layer is touched.
    size_t end = 0;
    for (;; end += RECORD)
    {
        if (end >= length)
            throw CKZInvalidMapException();  // no closing record
        if (data[end] == 0)
            break;
        if (end + RECORD > length)
            throw CKZInvalidMapException();
        const uint32_t column = LittleEndian::Load32(data + end + 4);
        const uint32_t row = LittleEndian::Load32(data + end + 8);
        if (column >= uint32_t(m_iWidth) || row >= uint32_t(m_iRows))
            throw CKZInvalidMapException();
    }
    ClearAll();
    for (size_t pos = 0; pos < end; pos += RECORD)
        Insert(int(LittleEndian::Load32(data + pos + 4)), int(LittleEndian::Load32(data + pos + 8)), T(data[pos]));
}

template void TSparseMap<uint8_t>::Save(KZ::CMapFile&, int) const;
template void TSparseMap<uint8_t>::Load(KZ::CMapFile&, int);
