/*
 * Moves a map layer between its cell array and one chunk of the map file, cell by cell through the
 * element's codec, so the stored bytes don't depend on the machine's byte order.
 */
#include "WorldCore/MapLayer.h"

#include <vector>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/MapFile.h"
#include "WorldCore/ChunkHold.h"


template <typename T>
void TMap<T>::Load(KZ::CMapFile& file, int chunkId)
{
    using Codec = TLayerElementCodec<T>;
    CChunkHold chunk(file, chunkId);
    const size_t cells = GetCellCount();
    // A layer of another size belongs to another map: the file is damaged.
    if (!chunk.GetData() || chunk.GetLength() != cells * Codec::SIZE)
        throw CKZInvalidMapException();
    for (size_t i = 0; i < cells; ++i)
        m_pCells[i] = Codec::Get(chunk.GetData() + i * Codec::SIZE);
}

template <typename T>
void TMap<T>::Save(KZ::CMapFile& file, int chunkId) const
{
    using Codec = TLayerElementCodec<T>;
    const size_t cells = GetCellCount();
    std::vector<uint8_t> bytes(cells * Codec::SIZE);
    for (size_t i = 0; i < cells; ++i)
        Codec::Put(bytes.data() + i * Codec::SIZE, m_pCells[i]);
    file.WriteChunk(uint16_t(chunkId), 0, uint32_t(bytes.size()), bytes.data());
}

// The bodies of Load and Save are visible only here, so a layer of another element type needs its
// own line or fails to link.
template class TMap<uint8_t>;
template class TMap<uint16_t>;
template class TMap<T_GFX_MAP_ELEMENT>;
