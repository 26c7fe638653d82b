// Chunk 180: the sector manager and every sector, as one text.

#include <algorithm>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/MapFile.h"
#include "BaseLib/PersistStream.h"
#include "BaseLib/ServiceSlot.h"
#include "MapObjects/ChunkHold.h"
#include "MapObjects/WorldManager.h"
#include "Pathing/Tiling.h"
#include "economy/ESMgr.h"

namespace
{
constexpr int BLOCK_SIZE = 16;
}  // namespace

// Visits the tiling's blocks row by row, each block's tiles in list order:
// the first tile of a sector gives its reference cell, from which a load
// re-derives the id even when the tiling numbers the areas differently.
void CESMgr::SetReferenceCells()
{
    for (int id = 1; id <= m_iHighestId; ++id)
        if (m_apSectors[size_t(id)])
            m_apSectors[size_t(id)]->SetReferenceCell(-1);
    const int width = g_WorldManager.GetWidth();
    const int columns = (width + BLOCK_SIZE - 1) / BLOCK_SIZE;
    const int rows = (g_WorldManager.GetHeight() + BLOCK_SIZE - 1) / BLOCK_SIZE;
    for (int by = 0; by < rows && by < CTilesEx::BLOCK_ROWS - 2; ++by)
    {
        for (int bx = 0; bx < columns && bx < CTilesEx::BLOCK_COLUMNS; ++bx)
        {
            for (uint16_t tile = g_Tiling.GetBlockFirstTile(CTilesEx::BlockIndex(bx, by)); tile != 0;
                 tile = g_Tiling.GetTile(tile).m_wNext)
            {
                const STile& record = g_Tiling.GetTile(tile);
                CEcoSector* sector = GetSector(CTiles::EcoSector(record.m_uSector));
                if (!g_Tiling.IsRealTile(tile) || !sector || sector->GetReferenceCell() >= 0)
                    continue;
                sector->SetReferenceCell(MapPosX(record.m_uPosition) + MapPosY(record.m_uPosition) * width);
            }
        }
    }
}

std::string CESMgr::StoreText()
{
    SetReferenceCells();
    CPersistOutStream stream;
    WriteUInt32(stream, CHUNK_VERSION);
    WriteInt32(stream, m_iMergePending);
    WriteInt32(stream, m_iSearchStart);
    WriteInt32(stream, m_iHighestId);
    WriteInt32(stream, m_iHighestIdEver);
    WriteInt32(stream, m_iNextSerial);
    WriteInt32(stream, GetSectorCount());
    for (int id = 1; id <= m_iHighestId; ++id)
        if (m_apSectors[size_t(id)])
            m_apSectors[size_t(id)]->Store(stream);
    WriteInt32(stream, m_iBalanceTicks);
    WriteUInt32(stream, 4);
    WriteUInt32(stream, PLAYERS);
    for (int32_t capacity : m_aiBaseCapacity)
        WriteInt32(stream, capacity);
    WriteInt32(stream, PLAYERS);
    for (const std::vector<uint16_t>& list : m_aInactive)
    {
        WriteInt32(stream, int32_t(list.size()));
        for (uint16_t id : list)
            WriteUInt16(stream, id);
    }
    if (stream.fail())
        throw CKZInvalidMapException();
    return stream.str();
}

void CESMgr::Store(KZ::CMapFile& file)
{
    file.WriteStringChunk(CHUNK_ID, 0, StoreText());
}

void CESMgr::Load(KZ::CMapFile& file)
{
    CChunkHold chunk(file, CHUNK_ID);
    if (!chunk.GetData())
        return;
    const char* text = reinterpret_cast<const char*>(chunk.GetData());
    size_t length = 0;
    while (length < chunk.GetLength() && text[length] != '\0')
        ++length;
    LoadText(std::string(text, length));
}

namespace
{
// Reads the inactive lists; a text that breaks off here keeps what was
// read. Ids that cannot name an entity are dropped.
void ReadInactiveLists(std::istream& stream, std::array<std::vector<uint16_t>, CESMgr::PLAYERS>& lists)
{
    try
    {
        const int32_t count = ReadInt32(stream);
        for (int32_t player = 0; player < count; ++player)
        {
            const int32_t size = ReadInt32(stream);
            for (int32_t i = 0; i < size; ++i)
            {
                const uint16_t id = ReadUInt16(stream);
                if (player < CESMgr::PLAYERS && id != 0 && id != 0xFFFF)
                    lists[size_t(player)].push_back(id);
            }
        }
    }
    catch (const CPersistence::SerialError&)
    {
    }
}
}  // namespace

// Everything is read into a fresh table first: a damaged chunk throws
// before the manager has changed.
void CESMgr::LoadText(const std::string& text)
{
    CPersistInStream stream(text);
    std::vector<std::unique_ptr<CEcoSector>> sectors(MAX_SECTORS);
    int32_t pending = 0, start = 0, highestEver = 0, serial = 0, ticks = 0;
    std::array<int32_t, PLAYERS> capacity{};
    std::array<std::vector<uint16_t>, PLAYERS> inactive;
    try
    {
        if (ReadUInt32(stream) != CHUNK_VERSION)
            throw CKZInvalidMapException();
        pending = ReadInt32(stream);
        start = ReadInt32(stream);
        ReadInt32(stream);  // highest id in use: recounted from the table below
        highestEver = ReadInt32(stream);
        serial = ReadInt32(stream);
        const int32_t count = ReadInt32(stream);
        if (count < 0 || count >= MAX_SECTORS)
            throw CKZInvalidMapException();
        for (int32_t i = 0; i < count; ++i)
        {
            // Only sectors stand here: a damaged class id must not build
            // another kind of object (a pile would enter the entity table).
            if (ReadUInt32(stream) != CEcoSector::s_uClassID)
                throw CKZInvalidMapException();
            auto sector = std::make_unique<CEcoSector>(stream);
            const int id = sector->GetId();
            if (id == 0)
                continue;
            if (sectors[size_t(id)])
                throw CKZInvalidMapException();
            sectors[size_t(id)] = std::move(sector);
        }
        ticks = ReadInt32(stream);
        ReadUInt32(stream);  // element width
        const uint32_t capacities = ReadUInt32(stream);
        for (uint32_t i = 0; i < capacities; ++i)
        {
            const int32_t value = ReadInt32(stream);
            if (i < uint32_t(PLAYERS))
                capacity[i] = value;
        }
    }
    catch (const CPersistence::SerialError&)
    {
        throw CKZInvalidMapException();
    }
    ReadInactiveLists(stream, inactive);

    Clear();
    m_apSectors.swap(sectors);
    m_iMergePending = pending != 0 ? 1 : 0;
    m_iHighestId = 0;
    for (int id = 1; id < MAX_SECTORS; ++id)
        if (m_apSectors[size_t(id)])
            m_iHighestId = id;
    int lowestFree = 1;
    while (lowestFree < MAX_SECTORS && m_apSectors[size_t(lowestFree)])
        ++lowestFree;
    m_iSearchStart = std::clamp(start, 1, lowestFree);
    m_iHighestIdEver = std::clamp(highestEver, m_iHighestId, MAX_SECTORS - 1);
    m_iNextSerial = serial;
    m_iBalanceTicks = std::clamp(ticks, 0, 31);
    m_aiBaseCapacity = capacity;
    m_aInactive.swap(inactive);
    // The loaded sectors join their players' lists in id order, the order
    // in which the players' load rebuilds the lists from the table.
    for (int id = 1; id <= m_iHighestId; ++id)
        if (m_apSectors[size_t(id)])
            Service<IEcoWorld>().AddPlayerSector(m_apSectors[size_t(id)]->GetPlayer(), id);
}
