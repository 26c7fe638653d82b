// Chunk 180: the sector manager and every sector, as one text.

#include <algorithm>
#include <memory>
#include <utility>

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/MapFile.h"
#include "BaseLib/PersistStream.h"
#include "BaseLib/ServiceSlot.h"
#include "WorldCore/ChunkHold.h"
#include "WorldCore/WorldManager.h"
#include "Pathing/Tiling.h"
#include "economy/ESMgr.h"
#include "economy/EcoFieldBlocks.h"
#include "economy/IPlayerSectorList.h"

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
    CFieldWriter writer(stream);
    Fields(std::as_const(*this), writer);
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
// The number of sectors, then each by its own store, class id first. Only
// sectors stand here: a damaged class id must not build another kind of
// object (a pile would enter the entity table). A sector whose reference
// cell names no sector is dropped; the same id twice is damage.
template <class TTable, class TVisitor>
void SectorTableFields(TTable& table, int highestId, TVisitor& v)
{
    if constexpr (TVisitor::LOADING)
    {
        const int32_t count = v.template Read<int32_t>(FIELD.InRange(0, CESMgr::MAX_SECTORS - 1));
        for (int32_t i = 0; i < count; ++i)
        {
            if (v.template Read<uint32_t>() != CEcoSector::s_uClassID)
                throw CKZInvalidMapException();
            auto sector = std::make_unique<CEcoSector>(v.GetStream());
            const int id = sector->GetId();
            if (id == 0)
                continue;
            if (table[size_t(id)])
                throw CKZInvalidMapException();
            table[size_t(id)] = std::move(sector);
        }
    }
    else
    {
        int32_t count = 0;
        for (int id = 1; id <= highestId; ++id)
            count += table[size_t(id)] ? 1 : 0;
        v.Field(count);
        for (int id = 1; id <= highestId; ++id)
            if (table[size_t(id)])
                table[size_t(id)]->Store(v.GetStream());
    }
}

// The number of lists, then per player its length and its ids. A text
// that breaks off here keeps what was read; ids that cannot name an
// entity and lists beyond the players are dropped.
template <class TLists, class TVisitor>
void InactiveListFields(TLists& lists, TVisitor& v)
{
    if constexpr (TVisitor::LOADING)
    {
        try
        {
            const int32_t count = v.template Read<int32_t>();
            for (int32_t player = 0; player < count; ++player)
            {
                const int32_t size = v.template Read<int32_t>();
                for (int32_t i = 0; i < size; ++i)
                {
                    const uint16_t id = v.template Read<uint16_t>();
                    // Checked access: a list one past the table must fail
                    // loudly, never land in the member behind it.
                    if (player < CESMgr::PLAYERS && id != 0 && id != 0xFFFF)
                        lists.at(size_t(player)).push_back(id);
                }
            }
        }
        catch (const CPersistence::SerialError&)
        {
        }
    }
    else
    {
        v.template Sequence<int32_t>(lists, FIELD, [](auto& e, const auto& list) {
            e.template Sequence<int32_t>(list, FIELD, [](auto& element, uint16_t id) { element.Field(id); });
        });
    }
}
}  // namespace

template <class TSelf, class TVisitor>
void CESMgr::Fields(TSelf& self, TVisitor& v)
{
    v.Version(CHUNK_VERSION);
    v.Field(self.m_iMergePending);
    v.Field(self.m_iSearchStart);
    v.Field(self.m_iHighestId);  // a reader recounts it from the table
    v.Field(self.m_iHighestIdEver);
    v.Field(self.m_iNextSerial);
    SectorTableFields(self.m_apSectors, self.m_iHighestId, v);
    v.Field(self.m_iBalanceTicks);
    EcoFields::Block(v, self.m_aiBaseCapacity);
    InactiveListFields(self.m_aInactive, v);
}

// Everything is read into a fresh manager first: a damaged chunk throws
// before this one has changed.
void CESMgr::LoadText(const std::string& text)
{
    CPersistInStream stream(text);
    CESMgr loaded;
    try
    {
        CFieldReader reader(stream);
        Fields(loaded, reader);
    }
    catch (const CPersistence::SerialError&)
    {
        throw CKZInvalidMapException();
    }

    Clear();
    m_apSectors.swap(loaded.m_apSectors);
    m_iMergePending = loaded.m_iMergePending != 0 ? 1 : 0;
    m_iHighestId = 0;
    for (int id = 1; id < MAX_SECTORS; ++id)
        if (m_apSectors[size_t(id)])
            m_iHighestId = id;
    int lowestFree = 1;
    while (lowestFree < MAX_SECTORS && m_apSectors[size_t(lowestFree)])
        ++lowestFree;
    m_iSearchStart = std::clamp(loaded.m_iSearchStart, 1, lowestFree);
    m_iHighestIdEver = std::clamp(loaded.m_iHighestIdEver, m_iHighestId, MAX_SECTORS - 1);
    m_iNextSerial = loaded.m_iNextSerial;
    m_iBalanceTicks = std::clamp(loaded.m_iBalanceTicks, 0, 31);
    m_aiBaseCapacity = loaded.m_aiBaseCapacity;
    m_aInactive.swap(loaded.m_aInactive);
    // The loaded sectors join their players' lists in id order, the order
    // in which the players' load rebuilds the lists from the table.
    for (int id = 1; id <= m_iHighestId; ++id)
        if (m_apSectors[size_t(id)])
            Service<IPlayerSectorList>().AddSector(m_apSectors[size_t(id)]->GetPlayer(), id);
}
