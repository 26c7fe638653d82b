// The icon layer as chunk 204: 12-byte records {value, 3 spare bytes,
// column u32, row u32}, row by row in column order, closed by a record of
// value 0.

#include <vector>

#include "BaseLib/ByteFieldReader.h"
#include "BaseLib/ByteFieldWriter.h"
#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/MapFile.h"
#include "WorldCore/ChunkHold.h"
#include "WorldCore/SparseMap.h"

namespace
{
struct SIconRecord
{
    static constexpr size_t SIZE = 12;

    uint8_t m_byValue = 0;
    uint32_t m_uColumn = 0;
    uint32_t m_uRow = 0;

    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v)
    {
        v.Field(self.m_byValue);
        v.Padding(3);
        v.Field(self.m_uColumn);
        v.Field(self.m_uRow);
    }
};

void Append(std::vector<uint8_t>& bytes, const SIconRecord& record)
{
    uint8_t stored[SIconRecord::SIZE];
    CByteFieldWriter writer(stored, sizeof(stored));
    SIconRecord::Fields(record, writer);
    bytes.insert(bytes.end(), stored, stored + sizeof(stored));
}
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
            Append(bytes, SIconRecord{uint8_t(m_aPool[node].m_Value), m_aPool[node].m_uColumn, uint32_t(row)});
        }
    }
    Append(bytes, SIconRecord{});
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

    // Every record is checked before the layer is touched. The closing
    // record counts by its value byte alone.
    std::vector<SIconRecord> records;
    for (size_t pos = 0;; pos += SIconRecord::SIZE)
    {
        if (pos >= length)
            throw CKZInvalidMapException();  // no closing record
        if (data[pos] == 0)
            break;
        CByteFieldReader reader(data + pos, length - pos);
        SIconRecord record;
        SIconRecord::Fields(record, reader);
        if (record.m_uColumn >= uint32_t(m_iWidth) || record.m_uRow >= uint32_t(m_iRows))
            throw CKZInvalidMapException();
        records.push_back(record);
    }
    ClearAll();
    for (const SIconRecord& record : records)
        Insert(int(record.m_uColumn), int(record.m_uRow), T(record.m_byValue));
}

template void TSparseMap<uint8_t>::Save(KZ::CMapFile&, int) const;
template void TSparseMap<uint8_t>::Load(KZ::CMapFile&, int);
