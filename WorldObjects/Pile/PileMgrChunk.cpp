// The piles in files: the start piles of map chunk 9 and all piles of a
// game as the text of chunk 163.

#include <string>
#include <vector>

#include "BaseLib/LittleEndian.h"
#include "BaseLib/MapFile.h"
#include "BaseLib/PersistStream.h"
#include "BaseLib/TraceF.h"
#include "WorldCore/ChunkHold.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "WorldCore/WorldManager.h"

void PileMgr::LoadMapPiles(KZ::CMapFile& file)
{
    uint32_t elements = 0;
    uint32_t length = 0;
    const uint8_t* data = file.LoadChunk(uint16_t(MAP_CHUNK_ID), 0, &elements, &length);
    // A map without this chunk simply has no start piles.
    if (!data)
        return;
    LoadMapPiles(data, length, elements);
    // The chunk is released only after the records are read, because data points into it.
    file.ReleaseChunk(uint16_t(MAP_CHUNK_ID), 0);
}

bool PileMgr::MapRecordsFit(uint32_t length, uint32_t elementCount)
{
    // The product is formed in 64 bits. In 32 bits, 536870913 records of 8 bytes would wrap round
    // to 8 and seem to fit a tiny chunk.
    return uint64_t(elementCount) * MAP_RECORD_SIZE <= length;
}

void PileMgr::LoadMapPiles(const uint8_t* data, uint32_t length, uint32_t elementCount)
{
    // A count that does not fit rejects the whole map, before any record is read. A bad single
    // record further down only costs that record.
    if (!MapRecordsFit(length, elementCount))
    {
        TraceF("map piles: %u records do not fit a chunk of %u bytes\n", elementCount, length);
        throw CKZInvalidMapException();
    }
    for (uint32_t i = 0; i < elementCount; ++i)
    {
        // A record holds x and y as 16-bit values, then one byte each for good, amount and kind;
        // the eighth byte is not read.
        const uint8_t* record = data + size_t(i) * MAP_RECORD_SIZE;
        const int x = LittleEndian::Load16(record);
        const int y = LittleEndian::Load16(record + 2);
        const int good = record[4];
        const int amount = record[5];
        // Any mark other than 0xFE makes a storage pile.
        const int kind = record[6] == MAP_ANYWHERE_MARK ? PileKind::ANYWHERE : PileKind::STORAGE;
        // The position is tested before GetCellIndex turns it into a cell. An amount of 0 is
        // refused as well, so no start pile begins empty.
        if (!g_WorldManager.HasLayers() || !g_WorldManager.IsInside(x, y) || good < 1 || good > Good::LAST ||
            amount < 1 || amount > CPile::MAX_AMOUNT)
        {
            TraceWarningF("map piles: record %u (%d, %d, good %d, amount %d) skipped\n", i, x, y, good, amount);
            continue;
        }
        const int cell = g_WorldManager.GetCellIndex(x, y);
        // Since each pile is created before the next record is examined, the test also sees what
        // earlier records put on the map.
        if (g_WorldManager.GetStaticObjectId(cell) != 0 || g_WorldManager.GetMovingEntityId(cell) != 0)
        {
            TraceWarningF("map piles: record %u skipped: cell (%d, %d) is taken\n", i, x, y);
            continue;
        }
        CreatePile(x, y, good, amount, kind, 0, 0, 0, 0);
    }
}

std::string PileMgr::StoreText() const
{
    CPersistOutStream stream;
    WriteUInt32(stream, CHUNK_VERSION);
    // The number of piles is written in front of them, so they are collected before any is stored.
    // Walking the ids upwards, the upper mark included, gives a fixed order.
    std::vector<const CPile*> piles;
    if (g_pMapObjectMgr)
        for (int id = 0; id <= g_pMapObjectMgr->GetUpperMark(); ++id)
            if (const CPile* pile = GetPile(id))
                piles.push_back(pile);
    WriteUInt32(stream, uint32_t(piles.size()));
    for (const CPile* pile : piles)
        pile->Store(stream);
    // A failed stream throws instead of handing back a shortened text.
    if (stream.fail())
        throw CKZInvalidMapException();
    return stream.str();
}

void PileMgr::Store(KZ::CMapFile& file) const
{
    file.WriteStringChunk(uint16_t(CHUNK_ID), 0, StoreText());
}

void PileMgr::Load(KZ::CMapFile& file)
{
    CChunkHold chunk(file, CHUNK_ID);
    // A saved game without this chunk loads no piles and is not an error.
    if (chunk.GetData())
        LoadText(reinterpret_cast<const char*>(chunk.GetData()), chunk.GetLength());
}

void PileMgr::LoadText(const char* text, std::size_t size)
{
    size_t length = 0;
    // The text ends at the first zero byte or at size, whichever comes first, so a missing
    // terminator cannot lead the scan past the data.
    while (length < size && text[length] != '\0')
        ++length;
    CPersistInStream stream(std::string(text, length));
    std::vector<int> loaded;
    try
    {
        if (ReadUInt32(stream) != CHUNK_VERSION)
            throw CKZInvalidMapException();
        const int32_t count = ReadInt32(stream);
        // The limit covers the piles already counted: with 19990 present, at most 10 more are
        // accepted. The subtraction also avoids adding an unchecked number to the count.
        if (count < 0 || count > MAX_PILES - m_iPileCount)
            throw CKZInvalidMapException();
        for (int32_t i = 0; i < count; ++i)
        {
            // Only piles are read here: any other class would enter the
            // entity table under a stored id.
            const uint32_t classId = ReadULong(stream);
            if (classId != CPile::s_uClassID || classId == CPersistence::NO_CLASS_ID)
                throw CKZInvalidMapException();
            const CPile* pile = new CPile(stream);
            // The id is noted only after the constructor has finished, so the list names just the
            // piles that were fully read.
            loaded.push_back(pile->GetId());
        }
    }
    catch (const CKZInvalidMapException&)
    {
        // DeleteEntity is used and not DeletePile, which would lower a count that has not been
        // raised for these piles yet.
        for (int id : loaded)
            g_pMapObjectMgr->DeleteEntity(id);
        throw;
    }
    catch (const std::exception&)
    {
        for (int id : loaded)
            g_pMapObjectMgr->DeleteEntity(id);
        // Other standard exceptions, such as a failed allocation, reach the caller as a damaged
        // map too, after the same clean-up.
        throw CKZInvalidMapException();
    }
    // The count grows in one step once every pile has been read.
    m_iPileCount += int32_t(loaded.size());
}
